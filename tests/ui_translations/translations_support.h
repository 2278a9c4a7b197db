// Shared pieces of the language tests: the shipped catalogues read from their .ts sources, the rule
// that tells a translation key from a German text, every text a window tree shows, and a translator
// that records what the windows asked for and the catalogue lacked.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "windows/info/HDRRawformatWindow.h"

namespace Translations
{
// The three shipped languages.
inline const QStringList& Locales()
{
    static const QStringList locales = {QStringLiteral("de_DE"), QStringLiteral("en_GB"),
                                        QStringLiteral("fr_FR")};
    return locales;
}

inline QString SourceDir()
{
    return QStringLiteral(HALVERO_SOURCE_DIR);
}
inline QString ShippedTs(const QString& locale)
{
    return SourceDir() + QStringLiteral("/resources/translations/hdrhalvero_") + locale +
           QStringLiteral(".ts");
}
inline QString CompiledQmDir()
{
    return QStringLiteral(HALVERO_FACTORY_TRANSLATIONS);
}

// One message of a .ts file.
struct SMessage
{
    QString context;
    QString source;
    QStringList translations; // one text, or the plural forms
    bool numerus = false;
    bool finished = false; // no type attribute: neither unfinished nor obsolete
};

// Reads the messages of a .ts file; obsolete and vanished ones are left out.
inline std::vector<SMessage> ReadTs(const QString& path, QString* error = nullptr)
{
    std::vector<SMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    SMessage current;
    bool skip = false;
    while (!xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement())
        {
            const auto name = xml.name();
            if (name == QLatin1String("name"))
                context = xml.readElementText();
            else if (name == QLatin1String("message"))
            {
                current = SMessage();
                current.context = context;
                current.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            }
            else if (name == QLatin1String("source"))
                current.source = xml.readElementText();
            else if (name == QLatin1String("translation"))
            {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                skip = type == QLatin1String("obsolete") || type == QLatin1String("vanished");
                current.finished = type.isEmpty();
                if (!current.numerus)
                    current.translations << xml.readElementText();
            }
            else if (name == QLatin1String("numerusform"))
                current.translations << xml.readElementText();
        }
        else if (xml.isEndElement() && xml.name() == QLatin1String("message"))
        {
            if (!skip)
                messages.push_back(current);
            skip = false;
        }
    }
    if (xml.hasError() && error)
        *error = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

// Plain text of a text that may be rich text.
inline QString PlainText(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Whether a text reads as a translation key rather than as wording: the prefixes and forms the
// program's keys use ("Tooltip ...", "Blendmode ...", "eSplGradation ...", "[Menu]...", "VERSION_NAME",
// member names, widget words such as "Groupbox" or "Window", class names).
inline bool ReadsAsKey(const QString& anyText)
{
    static const QRegularExpression prefix(
        QStringLiteral(
            "^(tooltip |RAW tooltip |Blendmode |eSpl|Groupbox |Abkürzung |Category |HDR Preset |"
            "Colorspace |png compress |Messagebox |Statistic |Shortcut |Rawformat |RAW [A-Z][A-Za-z]+ |"
            "\\[[A-Za-z]+\\])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression forms(
        QStringLiteral("\\b[A-Z]{2,}_[A-Z_]+\\b|\\bm_p[A-Z]|\\b[a-z]+[A-Z][a-z]|\\b[A-Z][a-z]+[A-Z][a-z]|"
                       "\\bHDR[A-Z][a-z]| lumivex( Topic)?$"));
    static const QRegularExpression words(
        QStringLiteral("\\b(checkbox|combobox|groupbox|listbox|spinbox|slider|button|messagebox|window)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Names of products, formats and libraries written in camel case.
    static const QRegularExpression names(
        QStringLiteral("\\b(ProPhoto|ColorMatch|PackBits|OpenEXR|OpenCL|FreeImage|LibRaw|LibTIFF|OpenJPEG|"
                       "libQt6[A-Za-z]+|libOpenCL|libOpenGL|libGLX)\\b"));
    // The supported cameras' makers and models are names as their makers write them (PowerShot,
    // AgfaPhoto): the words of the camera table are no keys.
    static const QSet<QString> cameraWords = []
    {
        QSet<QString> words;
        for (const QString& entry : HDRRawformatWindow::SupportedCameras())
            for (const QString& word : entry.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                words.insert(word);
        return words;
    }();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString text = PlainText(anyText);
    text.remove(names);
    QStringList kept;
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        if (!cameraWords.contains(word))
            kept << word;
    text = kept.join(QLatin1Char(' '));
    return prefix.match(text).hasMatch() || forms.match(text).hasMatch() || words.match(text).hasMatch();
}

// A text shown by a widget, with where it was found.
struct SShownText
{
    QString where;
    QString text;
};

inline QString Describe(const QObject* object)
{
    QString name = object->objectName();
    return QLatin1String(object->metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" \"") + name + QLatin1Char('"'));
}

inline void AddText(std::vector<SShownText>& out, const QString& where, const QString& text)
{
    if (!text.trimmed().isEmpty())
        out.push_back({where, text});
}

inline void CollectActions(std::vector<SShownText>& out, const QList<QAction*>& actions, const QString& where)
{
    for (QAction* action : actions)
    {
        if (!action->isVisible() || action->isSeparator())
            continue;
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        AddText(out, where + QStringLiteral(" action ") + action->objectName(), text);
        AddText(out, where + QStringLiteral(" action tip ") + action->objectName(), action->toolTip());
        if (QMenu* menu = action->menu())
            CollectActions(out, menu->actions(), where + QStringLiteral(" > ") + text);
    }
}

// Every text a widget tree shows: window titles, labels, button and check-box texts, group-box
// titles, tab texts, combo-box and list entries, place holders, tool tips, menus and their actions.
// Hidden widgets (and what lies below them) are left out unless `hiddenToo` is set.
inline void CollectTexts(QWidget* root, std::vector<SShownText>& out, bool hiddenToo = false)
{
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets)
    {
        if (!hiddenToo && w != root && !w->isVisibleTo(root))
            continue;
        if (qobject_cast<QMenu*>(w))
            continue; // menus are read through the actions that own them
        const QString where = Describe(w);
        if (w->isWindow() || qobject_cast<QDockWidget*>(w))
            AddText(out, where + QStringLiteral(" title"), w->windowTitle());
        AddText(out, where + QStringLiteral(" tip"), w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            AddText(out, where, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            AddText(out, where, QString(button->text()).remove(QLatin1Char('&')));
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            AddText(out, where, group->title());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
        {
            for (int i = 0; i < combo->count(); ++i)
                AddText(out, where + QStringLiteral(" item"), combo->itemText(i));
        }
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
        {
            for (int i = 0; i < tabs->count(); ++i)
            {
                AddText(out, where + QStringLiteral(" tab"), tabs->tabText(i));
                AddText(out, where + QStringLiteral(" tab tip"), tabs->tabToolTip(i));
            }
        }
        else if (auto* list = qobject_cast<QListWidget*>(w))
        {
            for (int i = 0; i < list->count(); ++i)
                AddText(out, where + QStringLiteral(" item"), list->item(i)->text());
        }
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            AddText(out, where + QStringLiteral(" placeholder"), edit->placeholderText());
        else if (auto* text = qobject_cast<QTextEdit*>(w))
            AddText(out, where, text->toPlainText());
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            CollectActions(out, bar->actions(), where);
        else if (!qobject_cast<QAbstractButton*>(w))
            CollectActions(out, w->actions(), where);
    }
}

// Whether a shown text is German: German letters, or one of the German sources of the catalogue
// (the whole text, or a line of it, ignoring a trailing colon and "...") that the English catalogue
// words differently.
class CGermanDetector
{
public:
    CGermanDetector()
    {
        for (const SMessage& m : ReadTs(ShippedTs(QStringLiteral("en_GB"))))
        {
            if (m.translations.isEmpty() || m.translations.first() == m.source)
                continue;
            m_sources.insert(Normal(m.source));
        }
    }
    bool IsGerman(const QString& shown) const
    {
        static const QRegularExpression letters(QStringLiteral("[äöüÄÖÜß]"));
        const QString text = PlainText(shown);
        if (letters.match(text).hasMatch())
            return true;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (m_sources.contains(Normal(line)))
                return true;
        return false;
    }

private:
    static QString Normal(QString text)
    {
        text = text.trimmed();
        while (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    }
    QSet<QString> m_sources;
};

// A translator that answers from a loaded catalogue and records the program's own texts it lacks
// (contexts of Qt's own classes, "Q" followed by a capital, are left out).
class CRecordingTranslator : public QTranslator
{
public:
    bool LoadCatalogue(const QString& locale)
    {
        return m_catalogue.load(QStringLiteral("hdrhalvero_") + locale, CompiledQmDir());
    }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        const QString text = m_catalogue.translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty())
            m_given.insert(text);
        if (text.isEmpty() && context && sourceText && *sourceText)
        {
            // Style values of the operator descriptions ("stop:0 #..."), numbers and blanks pass
            // through the translation too; they are no texts.
            static const QRegularExpression qtOwn(QStringLiteral("^Q[A-Z]"));
            static const QRegularExpression noText(QStringLiteral("^(stop:.*|[^A-Za-zÄÖÜäöüß]*)$"));
            const QString ctx = QString::fromUtf8(context);
            const QString source = QString::fromUtf8(sourceText);
            if (!qtOwn.match(ctx).hasMatch() && !noText.match(source).hasMatch())
                m_missing.insert(ctx + QStringLiteral(": ") + source);
        }
        return text;
    }
    bool isEmpty() const override { return m_catalogue.isEmpty(); }
    // A shown text that ends in dots where a text the catalogue gave is longer: cut short to fit.
    bool IsElided(const QString& shown) const
    {
        QString stem = shown;
        if (stem.endsWith(QChar(0x2026)))
            stem.chop(1);
        else if (stem.endsWith(QStringLiteral("...")))
            stem.chop(3);
        else
            return false;
        if (stem.trimmed().isEmpty() || m_given.contains(shown))
            return false;
        for (const QString& given : m_given)
            if (given.size() > stem.size() && given.startsWith(stem) && given != shown)
                return true;
        return false;
    }
    QStringList Missing() const
    {
        QStringList list(m_missing.begin(), m_missing.end());
        list.sort();
        return list;
    }

private:
    QTranslator m_catalogue;
    mutable QSet<QString> m_missing;
    mutable QSet<QString> m_given;
};
// A bracket of three 160 x 106 exposures from the sample writer, made once per program, in the order
// -2, 0, +2 EV. The windows' texts don't depend on the picture, and a small bracket loads and merges
// for a fraction of a photograph's processor time.
inline QStringList SmallBracket()
{
    static QTemporaryDir folder;
    static QStringList files;
    if (files.isEmpty())
    {
        QProcess sample;
        sample.start(QStringLiteral(HALVERO_SAMPLE_EXE), {QStringLiteral("--size"), QStringLiteral("160x106"), folder.path()});
        EXPECT_TRUE(sample.waitForFinished(120000));
        for (const char* name : {"sample_ev-2.jpg", "sample_ev+0.jpg", "sample_ev+2.jpg"})
            files << folder.filePath(QLatin1String(name));
        for (const QString& file : files)
            EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
    return files;
}
} // namespace Translations
