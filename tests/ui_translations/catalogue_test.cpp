// The shipped catalogues against the code: lupdate run over the sources into copies of the three .ts
// files must find every message worded (English and French every text, German every key and every
// plural), with the place markers of its source.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "translations_support.h"

using namespace Translations;

namespace
{
// The place markers of a text, sorted: "%1", "%2", "%n".
QStringList Markers(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%(L?\\d+|n)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured(0).remove(QLatin1Char('L'));
    found.sort();
    return found;
}

// What is wrong with one message of a catalogue, or an empty text.
QString Fault(const SMessage& m, const QString& locale)
{
    const bool german = locale == QLatin1String("de_DE");
    const bool needsWording = !german || m.numerus || ReadsAsKey(m.source);
    if (!m.finished)
        return needsWording ? QStringLiteral("unfinished") : QString();
    if (m.numerus && m.translations.size() != 2)
        return QStringLiteral("needs 2 plural forms, has %1").arg(m.translations.size());
    for (const QString& t : m.translations)
    {
        if (t.trimmed().isEmpty() && !m.source.trimmed().isEmpty())
            return QStringLiteral("empty wording");
        // Plural forms may leave the number out of the singular ("one image").
        if (Markers(t) != Markers(m.source) &&
            !(m.numerus && Markers(QString(t).append(QStringLiteral("%n"))) == Markers(m.source)))
            return QStringLiteral("place markers differ: ") + t;
    }
    if (german && ReadsAsKey(m.translations.first()) && m.translations.first() != m.source)
        return QStringLiteral("German wording still reads as a key: ") + m.translations.first();
    return QString();
}
} // namespace

// One lupdate pass over the code: copies of the catalogues are refreshed, then every message must be
// worded. A failure names each message (catalogue, context, source); tools/update-translations brings
// new texts into the catalogues.
TEST(CatalogueTest, EveryShownTextIsWordedInTheShippedLanguages)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const QString& locale : Locales())
        ASSERT_TRUE(QFile::copy(ShippedTs(locale), work.filePath(QFileInfo(ShippedTs(locale)).fileName())))
            << locale.toStdString();

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral("bash"),
                  {SourceDir() + QStringLiteral("/tools/update-translations"), work.path()});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    const QString output = QString::fromUtf8(lupdate.readAll());
    ASSERT_EQ(lupdate.exitCode(), 0) << output.toStdString();

    QStringList faults;
    for (const QString& locale : Locales())
    {
        QString error;
        const std::vector<SMessage> messages =
            ReadTs(work.filePath(QStringLiteral("hdrhalvero_") + locale + QStringLiteral(".ts")), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_GT(messages.size(), 500u) << locale.toStdString();
        for (const SMessage& m : messages)
        {
            const QString fault = Fault(m, locale);
            if (!fault.isEmpty())
                faults << locale + QStringLiteral(" | ") + m.context + QStringLiteral(" | ") + m.source +
                              QStringLiteral(" | ") + fault;
        }
    }
    EXPECT_TRUE(faults.isEmpty())
        << faults.size() << " message(s) need wording (run tools/update-translations, then word them):\n"
        << faults.join(QLatin1Char('\n')).toStdString();
}

// A name whose source is English (the English catalogue words it as its source, up to case, British
// spelling and a verb made a noun, and the French one words it otherwise) reaches a German user
// through the German catalogue's own wording: the filter list read "Local Contrast" in German. Only
// names that read the same in German keep their source there.
TEST(CatalogueTest, GermanWordsEveryNameOfEnglishSource)
{
    // The same in German: German words, the program's German terms, formats and units.
    static const QSet<QString> sameInGerman = {
        QStringLiteral("Banding"), QStringLiteral("Bilinear"), QStringLiteral("bilinear"),
        QStringLiteral("Comic"), QStringLiteral("Detail"), QStringLiteral("Details"), QStringLiteral("Emitter"),
        QStringLiteral("Erosion"), QStringLiteral("horizontal Amplitude"), QStringLiteral("Interpolation:"),
        QStringLiteral("Linear"), QStringLiteral("Magnet"), QStringLiteral("Ornament"), QStringLiteral("Radius"),
        QStringLiteral("Sand"), QStringLiteral("Sepia"), QStringLiteral("Surreal"), QStringLiteral("Trilinear"),
        QStringLiteral("warm"), QStringLiteral("Wind"),
        QStringLiteral("Benchmark"), QStringLiteral("Client Version"), QStringLiteral("Master"),
        QStringLiteral("Post-Processing"), QStringLiteral("Undo"), QStringLiteral("Update-Information"),
        QStringLiteral("Export -> Lightroom"), QStringLiteral("Export -> Photoshop"),
        QStringLiteral("Export -> Photoshop Elements"),
        QStringLiteral("%1 EV"), QStringLiteral(" GB"), QStringLiteral("32-Bit HDR"), QStringLiteral("64-Bit"),
        QStringLiteral("64-Bit ultra HDR"), QStringLiteral("JPEG 2000 16-Bit (*.jp2)"),
        QStringLiteral("Jpeg 8-Bit (*.jpg)"), QStringLiteral("PNG 16-Bit (*.png)"), QStringLiteral("TIF 8-Bit (*.tif)"),
        QStringLiteral("TIFF 16-Bit (*.tiff)"), QStringLiteral("TIFF 32-Bit (*.tif)"),
        QStringLiteral("TIFF 32-Bit (*.tif32)")};
    static const QRegularExpression britishEnding(QStringLiteral("is(e|ed|es|ing|ation)\\b"));
    static const QRegularExpression separators(QStringLiteral("[-\\s]+"));
    auto normal = [](QString text)
    {
        text = text.toCaseFolded();
        text.replace(QStringLiteral("colour"), QStringLiteral("color"));
        text.replace(britishEnding, QStringLiteral("iz\\1"));
        text.replace(separators, QStringLiteral(" "));
        return text.trimmed();
    };
    auto wordings = [](const QString& locale)
    {
        QHash<QString, QString> found;
        for (const SMessage& m : ReadTs(ShippedTs(locale)))
            if (m.finished && !m.numerus && !m.translations.isEmpty())
                found.insert(m.context + QLatin1Char('\n') + m.source, m.translations.first());
        return found;
    };
    const QHash<QString, QString> english = wordings(QStringLiteral("en_GB"));
    const QHash<QString, QString> french = wordings(QStringLiteral("fr_FR"));
    const QHash<QString, QString> german = wordings(QStringLiteral("de_DE"));
    ASSERT_GT(english.size(), 500);
    ASSERT_GT(french.size(), 500);
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2}"));
    QStringList left;
    int englishSourced = 0;
    for (auto it = english.cbegin(); it != english.cend(); ++it)
    {
        const QString source = it.key().section(QLatin1Char('\n'), 1);
        const QString wording = normal(it.value());
        if (!source.contains(letters) ||
            (wording != normal(source) && wording != normal(source) + QStringLiteral("ion")) ||
            normal(french.value(it.key(), source)) == normal(source))
            continue;
        ++englishSourced;
        const QString shownInGerman = german.value(it.key(), source);
        if (shownInGerman == source && !sameInGerman.contains(source))
            left << it.key().section(QLatin1Char('\n'), 0, 0) + QStringLiteral(" | ") + source;
    }
    // The walk found the names of the issue it guards against.
    EXPECT_GT(englishSourced, 50);
    EXPECT_EQ(german.value(QStringLiteral("PPOperators.xml\nLocal Contrast")), QStringLiteral("Lokaler Kontrast"));
    left.sort();
    EXPECT_TRUE(left.isEmpty()) << left.size() << " name(s) of English source shown in English to German users:\n"
                                << left.join(QLatin1Char('\n')).toStdString();
}

// The rule the check above and the window walks use: keys of the program's forms are told from
// German and English wording.
TEST(CatalogueTest, KeysAreToldFromWording)
{
    for (const char* key :
         {"Tooltip DisplayQuality", "tooltip Belichtungsreihenbild", "Groupbox ToolTips",
          "Abkürzung Megapixel", "Blendmode Aufhellen", "eSplGradation custom", "[Menu]exitAct",
          "VERSION_NAME LUMIVEX", "HDR WeightPreset equal", "m_pQualityLabel", "Compare Window",
          "panorama checkbox", "HDROptionsWindow Automatics", "Lumivex Halvero updatePage",
          "RAW Skalierung Groupbox", "HDRExposureDockWidget lumivex"})
        EXPECT_TRUE(ReadsAsKey(QString::fromUtf8(key))) << key;
    for (const char* wording :
         {"Belichtungsreihe laden...", "HDR-Algorithmen zurücksetzen", "Tooltips aktivieren",
          "OpenCL verwenden", "Colour temperature in kelvin", "ProPhoto RGB", "Metrik: Innen & Außen",
          "Export -> Lightroom", "Mein Projekt", "Fenster zurücksetzen", "sample_ev-2.jpg", "1:1 Pixel"})
        EXPECT_FALSE(ReadsAsKey(QString::fromUtf8(wording))) << wording;
}
