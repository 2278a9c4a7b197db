// The windows as a user meets them in each shipped language: the main window with its menus and docks,
// and every tool window it holds, shown at their default sizes and walked widget by widget.
// English: no text left German, and no text the windows ask for missing from the catalogue.
// German: no text that reads as a translation key. All three: every label, button, check box and
// group title fits its widget, none is cut short, on every page of a window's tabs; each window and
// page is grabbed.
#include <QApplication>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QDialog>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "services/CDialogAnswerer.h"
#include "mainwindow/HDRMainWindow.h"
#include "translations_support.h"

using namespace Translations;

namespace
{
void Grab(QWidget* window, const QString& locale, const QString& name);

class LanguageWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        // The build's translations folder lies in the installation folder beside bin/.
        CAppPaths::SetInstallationFolder(QFileInfo(CompiledQmDir()).absolutePath());
        CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
    }
    void TearDown() override
    {
        m_window.reset();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        COptions::destroy();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CAppPaths::SetInstallationFolder(QString());
        CAppPaths::SetHomeFolder(m_previousHome);
    }

    // Builds and shows the main window with the catalogue of the locale installed.
    HDRMainWindow* Show(const QString& locale)
    {
        m_translator = std::make_unique<CRecordingTranslator>();
        EXPECT_TRUE(m_translator->LoadCatalogue(locale)) << locale.toStdString();
        QCoreApplication::installTranslator(m_translator.get());
        COptions::getInstance()->m_sLocale = locale;
        m_locale = locale;
        ::testing::internal::CaptureStdout();
        // The start message opens the bracket: its rows, weight maps and merge controls show.
        const QStringList bracket = SmallBracket();
        const QString last = QFileInfo(bracket.last()).fileName();
        m_window = std::make_unique<HDRMainWindow>(-1, bracket.join(QChar(0)), QStringLiteral("Linux (x64 Client)"));
        // The size the window takes on a common screen of 1280 x 1024 (four fifths of it).
        m_window->resize(1024, 819);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        EXPECT_TRUE(QTest::qWaitFor(
            [this, last]
            {
                std::vector<SShownText> shown;
                CollectTexts(m_window.get(), shown);
                for (const SShownText& t : shown)
                    if (t.text.contains(last))
                        return true;
                return false;
            },
            60000))
            << "the bracket's rows did not show";
        ::testing::internal::GetCapturedStdout();
        return m_window.get();
    }

    // The tool windows the main window holds (dialogs and other top-level children).
    QList<QWidget*> ToolWindows() const
    {
        QList<QWidget*> windows;
        for (QWidget* w : m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isWindow() && !qobject_cast<QMenu*>(w) && !qobject_cast<QDockWidget*>(w))
                windows << w;
        return windows;
    }

    // Calls `visit` for the main window in the merge stage, for each tool window while it is shown, and
    // for the main window in the post-processing stage (its gallery and effect docks); each is grabbed.
    template <typename Visit> void EveryWindow(Visit visit)
    {
        Grab(m_window.get(), m_locale, QStringLiteral("main-merge-stage"));
        visit(static_cast<QWidget*>(m_window.get()));
        for (QWidget* tool : ToolWindows())
        {
            tool->show();
            QCoreApplication::processEvents();
            const QString name = tool->objectName().isEmpty() ? QLatin1String(tool->metaObject()->className())
                                                              : tool->objectName();
            Grab(tool, m_locale, name);
            visit(tool);
            // The other pages of its tabs, each as the user opens it (the walk sees shown widgets only).
            for (QTabWidget* tabs : tool->findChildren<QTabWidget*>())
            {
                if (!tabs->isVisibleTo(tool))
                    continue;
                const int first = tabs->currentIndex();
                for (int i = 0; i < tabs->count(); ++i)
                {
                    if (i == first || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                        continue;
                    tabs->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    Grab(tool, m_locale, name + QStringLiteral("-tab") + QString::number(i));
                    visit(tool);
                }
                tabs->setCurrentIndex(first);
            }
            tool->hide();
        }
        ::testing::internal::CaptureStdout();
        m_window->postProcessing();
        ::testing::internal::GetCapturedStdout();
        QCoreApplication::processEvents();
        Grab(m_window.get(), m_locale, QStringLiteral("main-post-processing-stage"));
        visit(static_cast<QWidget*>(m_window.get()));
    }

    QTemporaryDir m_home;
    QString m_previousHome;
    QString m_locale;
    std::unique_ptr<CRecordingTranslator> m_translator;
    std::unique_ptr<HDRMainWindow> m_window;
};

QString Line(const SShownText& t)
{
    return t.where + QStringLiteral(": ") + PlainText(t.text).left(120);
}

// The widest line of a text in a font.
int TextWidth(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    int needed = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        needed = qMax(needed, metrics.horizontalAdvance(line));
    return needed;
}

// Texts wider than the room their widget gives them, or cut short to fit: buttons, check boxes and
// radio buttons (their contents area as the style draws it), labels of plain text that do not wrap
// (their contents rectangle) and group box titles (the title's place within the box). The
// translator, when given, tells the texts it gave, so that a text ending in dots where its catalogue
// text is longer counts as cut short.
QStringList ClippedTexts(QWidget* window, const CRecordingTranslator* translator)
{
    QStringList clipped;
    const auto report = [&clipped](const QWidget* w, const QString& text, int needed, int room)
    {
        clipped << Describe(w) + QStringLiteral(" \"") + text + QStringLiteral("\" needs ") + QString::number(needed) +
                       QStringLiteral(" px, has ") + QString::number(room);
    };
    const auto elided = [&clipped, translator](const QWidget* w, const QString& text)
    {
        if (translator && translator->IsElided(text))
            clipped << Describe(w) + QStringLiteral(" \"") + text + QStringLiteral("\" is cut short");
    };
    // A widget that reaches beyond the left or right edge of a widget it lies in (a dock narrower than
    // its contents, a row wider than its group) is cut there, whatever its text. The window's own edge
    // is left out: the test's screen is smaller than a user's, and windows that size themselves by the
    // screen come out smaller than they are.
    const auto cutByParent = [window](QWidget* w) -> QWidget*
    {
        const QPoint origin = w->mapTo(window, QPoint(0, 0));
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        {
            // Scroll areas move their contents: only the viewport's edges count.
            if (qobject_cast<QAbstractScrollArea*>(p))
                continue;
            const QPoint at = p->mapTo(window, QPoint(0, 0));
            if (origin.x() < at.x() || origin.x() + w->width() > at.x() + p->width())
                return p;
        }
        return nullptr;
    };
    for (QWidget* w : window->findChildren<QWidget*>())
    {
        if (!w->isVisibleTo(window) || w->width() <= 0)
            continue;
        const bool shows = qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
                           qobject_cast<QComboBox*>(w) ||
                           (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().trimmed().isEmpty());
        if (shows)
            if (QWidget* edge = cutByParent(w))
            {
                QString text;
                if (auto* b = qobject_cast<QAbstractButton*>(w))
                    text = b->text();
                else if (auto* g = qobject_cast<QGroupBox*>(w))
                    text = g->title();
                else if (auto* c = qobject_cast<QComboBox*>(w))
                    text = c->currentText();
                else if (auto* l = qobject_cast<QLabel*>(w))
                    text = l->text();
                clipped << Describe(w) + QStringLiteral(" \"") + PlainText(text).left(40) +
                               QStringLiteral("\" reaches beyond ") + Describe(edge) + QStringLiteral(" (") +
                               QString::number(w->mapTo(window, QPoint(0, 0)).x()) + QLatin1Char('+') +
                               QString::number(w->width()) + QStringLiteral(" in ") +
                               QString::number(edge->mapTo(window, QPoint(0, 0)).x()) + QLatin1Char('+') +
                               QString::number(edge->width()) + QLatin1Char(')');
            }
        if (auto* b = qobject_cast<QAbstractButton*>(w))
        {
            const QString text = QString(b->text()).remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty())
                continue;
            if (auto* tool = qobject_cast<QToolButton*>(b))
                if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                    continue;
            elided(b, text);
            int needed = TextWidth(b->font(), text);
            int room = 0;
            if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                room = b->width() - b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) -
                       b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
            else if (auto* push = qobject_cast<QPushButton*>(b))
            {
                if (!b->icon().isNull())
                    needed += b->iconSize().width() + 4;
                // The contents area as the style (and a style sheet's padding) leaves it.
                QStyleOptionButton option;
                option.initFrom(push);
                option.text = push->text();
                option.icon = push->icon();
                option.iconSize = push->iconSize();
                if (push->isFlat())
                    option.features |= QStyleOptionButton::Flat;
                room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
            }
            else
            {
                if (!b->icon().isNull())
                    needed += b->iconSize().width() + 4;
                // The label may reach into the frame; beyond the button it is cut.
                room = b->width() - 2;
            }
            if (needed > room)
                report(b, text, needed, room);
        }
        else if (auto* label = qobject_cast<QLabel*>(w))
        {
            const QString text = label->text();
            if (text.trimmed().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            elided(label, text);
            const int needed = TextWidth(label->font(), QString(text).remove(QLatin1Char('&')));
            const int indent = label->indent() > 0 ? label->indent() : 0;
            const int room = label->contentsRect().width() - 2 * label->margin() - indent;
            if (needed > room)
                report(label, text, needed, room);
        }
        else if (auto* combo = qobject_cast<QComboBox*>(w))
        {
            // Every entry, as it shows in the closed box once chosen.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                QStyle::SC_ComboBoxEditField, combo);
            // A box narrower than its arrow's room shows no text (a drop-down button beside a field).
            if (field.width() < 24)
                continue;
            for (int i = 0; i < combo->count(); ++i)
            {
                const QString text = combo->itemText(i);
                if (text.trimmed().isEmpty())
                    continue;
                elided(combo, text);
                int needed = TextWidth(combo->font(), text);
                if (!combo->itemIcon(i).isNull())
                    needed += combo->iconSize().width() + 4;
                if (needed > field.width())
                    report(combo, text, needed, field.width());
            }
        }
        else if (auto* box = qobject_cast<QGroupBox*>(w))
        {
            const QString text = QString(box->title()).remove(QLatin1Char('&'));
            if (text.trimmed().isEmpty())
                continue;
            elided(box, text);
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (box->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            option.textAlignment = box->alignment();
            const QRect place = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            const int needed = TextWidth(box->font(), text);
            const int room = qMin(place.right(), box->rect().right()) - place.left() + 1;
            if (needed > room)
                report(box, text, needed, room);
        }
    }
    return clipped;
}

// Writes a grab of the window beside the test program (looked at by eye).
void Grab(QWidget* window, const QString& locale, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_translations-grabs");
    QDir().mkpath(folder);
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    EXPECT_TRUE(window->grab().save(folder + QLatin1Char('/') + locale + QLatin1Char('-') + file + QStringLiteral(".png")));
}
} // namespace

// English: every shown text is English, the windows asked the catalogue for nothing it lacks, and
// every text fits its widget.
TEST_F(LanguageWalk, EnglishWindowsShowNoGermanTextAndTheirTextsFit)
{
    Show(QStringLiteral("en_GB"));
    const CGermanDetector detector;
    QStringList german;
    QStringList clipped;
    int texts = 0;
    EveryWindow(
        [&](QWidget* window)
        {
            std::vector<SShownText> shown;
            CollectTexts(window, shown);
            texts += static_cast<int>(shown.size());
            for (const SShownText& t : shown)
                if (detector.IsGerman(t.text))
                    german << Line(t);
            for (const QString& c : ClippedTexts(window, m_translator.get()))
                clipped << window->windowTitle() + QStringLiteral(": ") + c;
        });
    EXPECT_GT(texts, 200);
    german.removeDuplicates();
    EXPECT_TRUE(german.isEmpty()) << german.size() << " text(s) still German:\n"
                                  << german.join(QLatin1Char('\n')).toStdString();
    const QStringList missing = m_translator->Missing();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " text(s) asked for but not in the English catalogue:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped text(s):\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
}

// German: no shown text, tool tip or title reads as a translation key, and every text fits.
TEST_F(LanguageWalk, GermanWindowsShowNoKeysAndTheirTextsFit)
{
    Show(QStringLiteral("de_DE"));
    const CGermanDetector detector;
    QStringList keys;
    QStringList clipped;
    int german = 0;
    EveryWindow(
        [&](QWidget* window)
        {
            std::vector<SShownText> shown;
            CollectTexts(window, shown);
            for (const SShownText& t : shown)
            {
                // The main window's title names the open bracket by its path, whose folder names (a
                // temporary folder) are not the program's texts.
                QString text = t.text;
                text.remove(QFileInfo(SmallBracket().first()).absolutePath());
                if (ReadsAsKey(text))
                    keys << Line(t);
                german += detector.IsGerman(t.text) ? 1 : 0;
            }
            for (const QString& c : ClippedTexts(window, m_translator.get()))
                clipped << window->windowTitle() + QStringLiteral(": ") + c;
        });
    // The walk and the detector of the English test see the German windows as German.
    EXPECT_GT(german, 100);
    keys.removeDuplicates();
    EXPECT_TRUE(keys.isEmpty()) << keys.size() << " text(s) read as keys:\n"
                                << keys.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped text(s):\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
}

// French: every text fits (French runs longest), and nothing is missing from the catalogue.
TEST_F(LanguageWalk, FrenchTextsFit)
{
    Show(QStringLiteral("fr_FR"));
    QStringList clipped;
    EveryWindow(
        [&](QWidget* window)
        {
            for (const QString& c : ClippedTexts(window, m_translator.get()))
                clipped << window->windowTitle() + QStringLiteral(": ") + c;
        });
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped text(s):\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
    const QStringList missing = m_translator->Missing();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " text(s) asked for but not in the French catalogue:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}
