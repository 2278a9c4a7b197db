/*
 * Keeps usage counters in memory, mirrors them to an ini file and renders a selection of them as
 * an HTML report. One table ties each counter's key to its member and to the way new amounts are
 * merged; loading, saving, lookup and updating all go through it, while the report names its
 * members directly. The path has to be set before loading or saving does anything, and loading has
 * to come before the first save, or the stored counts are overwritten. One mutex guards the path,
 * the counters and the report text.
 */
#include "services/HDRStatistic.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>

#include <climits>
#include <cmath>

#include "services/HDRVersion.h"
#include "settings/CSettingsFile.h"

namespace
{
// One row of the table that links a counter's text name to its storage, so that code handling
// counters by name or in bulk needs no branch for each one.
struct SCounter
{
    const char* pKey;
    // A pointer to member holds no object; it is applied to an instance with this->*, which lets
    // one constant table serve all instances.
    int HDRStatistic::*pValue;
    // True keeps the larger of the stored and the new amount, false adds the two; HandleValue
    // makes the choice.
    bool bMaximum;
};

// The key is the member's own identifier turned into text, so key and pointer can't drift apart.
// Renaming a member therefore renames its key in the file too, and a count saved under the former
// key is no longer found by FromSettings.
#define HALVERO_SUM(name)                                                                                    \
    {                                                                                                        \
#name, &HDRStatistic::name, false                                                                    \
    }
#define HALVERO_MAX(name)                                                                                    \
    {                                                                                                        \
#name, &HDRStatistic::name, true                                                                     \
    }

// The counters in the file's order; three keep the largest amount, the rest add theirs up.
const SCounter kCounters[] = {
    HALVERO_SUM(m_iProgramStarted),
    HALVERO_SUM(m_iExposureSeriesLoaded),
    HALVERO_SUM(m_iSingleImagesLoaded),
    HALVERO_SUM(m_iLIFImports),
    HALVERO_SUM(m_iLIFImagesLoaded),
    HALVERO_SUM(m_iSCPImports),
    HALVERO_SUM(m_iSCPImagesLoaded),
    HALVERO_SUM(m_iImagesSaved),
    HALVERO_SUM(m_iProjectsLoaded),
    HALVERO_SUM(m_iProjectsSaved),
    HALVERO_SUM(m_iUndoLoaded),
    HALVERO_SUM(m_iUndoSaved),
    HALVERO_SUM(m_iImagesExported),
    HALVERO_SUM(m_iExposureSeriesExported),
    HALVERO_SUM(m_iPanoramaViewerOpened),
    HALVERO_SUM(m_iHDRPainterOpened),
    HALVERO_SUM(m_iImageBrowserOpened),
    HALVERO_SUM(m_iBatchProcessingOpened),
    HALVERO_SUM(m_iDragDropLoadProject),
    HALVERO_SUM(m_iDragDropLoadImage),
    HALVERO_SUM(m_iDragDropLoadSeries),
    HALVERO_SUM(m_iDragDropLoadFolder),
    HALVERO_SUM(m_iImagesFromPlugin),
    HALVERO_SUM(m_iBenchmarkOpened),
    HALVERO_SUM(m_iHomepageOpened),
    HALVERO_SUM(m_iHelpOpened),
    HALVERO_SUM(m_iUpdatepageOpened),
    HALVERO_SUM(m_iAboutOpened),
    HALVERO_SUM(m_iOptionsOpened),
    HALVERO_SUM(m_iWindowsResetted),
    HALVERO_SUM(m_iHMirrorClicked),
    HALVERO_SUM(m_iVMirrorClicked),
    HALVERO_SUM(m_iRotateLeftClicked),
    HALVERO_SUM(m_iRotateRightClicked),
    HALVERO_SUM(m_iAlignScrollClicked),
    HALVERO_SUM(m_iAlignRotateClicked),
    HALVERO_SUM(m_iAlignZoomClicked),
    HALVERO_SUM(m_iAlignDetailClicked),
    HALVERO_SUM(m_iAlignMikroDetailClicked),
    HALVERO_SUM(m_iPresetCombinerOpened),
    HALVERO_SUM(m_iPresetCreated),
    HALVERO_SUM(m_iPresetDeleted),
    HALVERO_SUM(m_iPresetsImported),
    HALVERO_SUM(m_iPresetsExported),
    HALVERO_SUM(m_iExifViewed),
    HALVERO_SUM(m_iBorderPixelViewed),
    HALVERO_SUM(m_iLuminanceMapViewed),
    HALVERO_MAX(m_iLargestImageLoaded),
    HALVERO_SUM(m_iExposureSeriesImagesLoaded),
    HALVERO_MAX(m_iSeriesHighestImageAmount),
    HALVERO_SUM(m_iAnimModeUsed),
    HALVERO_SUM(m_iHDRDynamicHighUsed),
    HALVERO_SUM(m_iHDRDynamicOptimalUsed),
    HALVERO_SUM(m_iHDRDynamicCompressedUsed),
    HALVERO_MAX(m_iHighestPPCalcTime),
    HALVERO_SUM(m_iPresetRenamed),
    HALVERO_SUM(m_iPresetResorted),
    HALVERO_SUM(m_iRawDevMotiv0),
    HALVERO_SUM(m_iRawDevMotiv1),
    HALVERO_SUM(m_iRawDevMotiv2),
    HALVERO_SUM(m_iRawDevMotiv3),
    HALVERO_SUM(m_iRawDevMotiv4),
    HALVERO_SUM(m_iRawDevMotiv5),
    HALVERO_SUM(m_iRawDevMotiv6),
    HALVERO_SUM(m_iRawDevMotiv7),
    HALVERO_SUM(m_iRawDevMotiv8),
    HALVERO_SUM(m_iRawDevMotiv9),
    HALVERO_SUM(m_iWebAnimCreated),
    HALVERO_SUM(m_iVideoCreated),
    HALVERO_SUM(m_iVrmlCreated),
    HALVERO_SUM(m_iRawWindowOpened),
    HALVERO_SUM(m_iStencilWindowOpened),
    HALVERO_SUM(m_iSelectivePaintWindowOpened),
    HALVERO_SUM(m_iHistoryBrowserOpened),
    HALVERO_SUM(m_iOriginalImageCropOpened),
};

#undef HALVERO_SUM
#undef HALVERO_MAX

// Adding or removing a table row stops the build until this number is changed as well. A member
// without a row is neither loaded nor saved, and can't be reached by name.
static_assert(sizeof(kCounters) / sizeof(kCounters[0]) == 75, "75 counters");

const char* const kFileName = "statistic.ini";
// The statistics' own version number, written for support.
constexpr int kStatisticVersion = 300;

// Linear search with an exact, case-sensitive match. Returns null for an unknown name, which
// callers have to test before they use the member pointer.
const SCounter* FindCounter(const QString& name)
{
    for (const SCounter& counter : kCounters)
        if (name == QLatin1String(counter.pKey))
            return &counter;
    return nullptr;
}

// Adds without wrapping around: a count that reaches a limit of int stays there instead of
// changing its sign.
int SaturatingAdd(int a, int b)
{
    int sum = 0;
    // The builtin reports overflow without the undefined behaviour of a plain signed addition.
    // Overflow needs two operands of the same sign, so the sign of b tells which limit was passed:
    // INT_MAX + 1 gives INT_MAX, INT_MIN + (-1) gives INT_MIN.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// Looks the text up at run time. The context has to equal the one in the QT_TRANSLATE_NOOP marks
// below, which only make the literals visible to the translation tools; with another context the
// lookup would miss and return the source text.
QString Label(const char* text)
{
    return QCoreApplication::translate("Statistic", text);
}
} // namespace

HDRStatistic::HDRStatistic() = default;

// The order matters: reading first brings in the stored counts, and writing afterwards completes
// the file with keys it lacked and the current version entries. Writing first would replace the
// stored counts with the initial ones.
HDRStatistic::HDRStatistic(const QString& folder)
{
    SetIniPath(folder);
    FromSettings();
    ToSettings();
}

HDRStatistic::~HDRStatistic() = default;

// Only stores the folder; no counter is loaded or saved here. The file name is appended without a
// separator, so the folder has to end with one: "data/" gives "data/statistic.ini", but "data"
// gives "datastatistic.ini".
void HDRStatistic::SetIniPath(const QString& folder)
{
    QMutexLocker lock(&m_mutex);
    m_sIniPath = folder;
}

// Replaces counters with the values in the file. With no path set, or a file that was not read,
// all of them stay as they are.
void HDRStatistic::FromSettings()
{
    QMutexLocker lock(&m_mutex);
    if (m_sIniPath.isEmpty())
        return;
    // Read through the one reader: a FIFO, a device or a folder in its place is not opened.
    CSettingsFile file(m_sIniPath + QLatin1String(kFileName), CSettingsFile::eRead);
    if (!file.WasRead())
        return;
    const QSettings& settings = *file;
    for (const SCounter& counter : kCounters)
    {
        // A key absent from the file leaves its counter untouched, so a file with fewer counters
        // still loads.
        const QString key = QLatin1String(counter.pKey);
        if (!settings.contains(key))
            continue;
        // Only a whole decimal number within int counts; anything else reads as 0.
        bool ok = false;
        // Going through the text makes the check strict: "12" gives 12, while "12.5" and
        // "3000000000" (beyond int) fail and give 0.
        const int value = settings.value(key).toString().toInt(&ok);
        // The dot binds tighter than ->*, so this selects counter.pValue first and then applies it
        // to this object.
        this->*counter.pValue = ok ? value : 0;
    }
}

void HDRStatistic::ToSettings()
{
    QMutexLocker lock(&m_mutex);
    ToSettingsLocked();
}

// Expects the caller to hold m_mutex already. Both ToSettings and HandleValue come here with the
// lock taken, so an update and its save form one step for other threads.
void HDRStatistic::ToSettingsLocked()
{
    if (m_sIniPath.isEmpty())
        return;
    // Written through the one writer: never through a link out of the folder, never over a FIFO or
    // a device.
    CSettingsFile file(m_sIniPath + QLatin1String(kFileName));
    QSettings& settings = *file;
    // The entries up to the counters are only written: FromSettings looks up the table's keys and
    // ignores these.
    settings.setValue(QStringLiteral("Title"),
                      QStringLiteral("This values are generated for support and debug purposes."));
    settings.setValue(QStringLiteral("VERSION_FAMILY"), QStringLiteral("Lumivex Halvero"));
    settings.setValue(QStringLiteral("VERSION"), kStatisticVersion);
    settings.setValue(QStringLiteral("VERSION_MAJOR"), kVersionMajor);
    settings.setValue(QStringLiteral("VERSION_MINOR"), kVersionMinor);
    settings.setValue(QStringLiteral("VERSION_BUILD"), kVersionBuild);
    for (const SCounter& counter : kCounters)
        settings.setValue(QLatin1String(counter.pKey), this->*counter.pValue);
}

// Merges one amount into the counter of that name and saves at once, so callers need no ToSettings
// afterwards.
void HDRStatistic::HandleValue(const QString& name, int value)
{
    QMutexLocker lock(&m_mutex);
    if (const SCounter* counter = FindCounter(name))
    {
        int& stored = this->*counter->pValue;
        // With 5 stored, an incoming 3 makes a summed counter 8 but leaves a maximum at 5; an
        // incoming 9 gives 14 and 9.
        if (!counter->bMaximum)
            stored = SaturatingAdd(stored, value);
        else if (value > stored)
            stored = value;
    }
    // Reached for an unknown name too: no counter changes then, but the file is still written.
    ToSettingsLocked();
}

int HDRStatistic::AmountFromDouble(double value)
{
    // NaN compares false with both limits and would otherwise reach the cast, whose result is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    // Casting a double outside int's range is undefined, so the limits are tested first; both are
    // exact as doubles. 1e12 gives INT_MAX.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The names come in table order. No lock is taken because the table is constant and no counter is
// read.
QStringList HDRStatistic::Keys()
{
    QStringList keys;
    for (const SCounter& counter : kCounters)
        keys << QLatin1String(counter.pKey);
    return keys;
}

// An unknown name gives 0, the same as a counter that stands at zero; Keys lists the names that
// exist.
int HDRStatistic::Value(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    const SCounter* counter = FindCounter(name);
    return counter ? this->*counter->pValue : 0;
}

// Builds the report under the lock, so all its numbers belong to one moment. Counters get a row
// only where one is written out below; a new table entry does not appear by itself.
const QString& HDRStatistic::CreateText()
{
    QMutexLocker lock(&m_mutex);
    QString& text = m_sText;
    // The text lives in a member, so it is emptied first; otherwise a second call would append
    // another report. A reference kept from an earlier call shows the new text.
    text.clear();
    // The number is filled into its own small pattern before being joined to the label, so a
    // percent sign in a translation is not taken for a placeholder.
    const auto line = [&text](const char* label, int value)
    { text += Label(label) + QStringLiteral(": %1").arg(value) + QStringLiteral("<br/>"); };
    const auto heading = [&text](const char* label)
    { text += QStringLiteral("<b>") + Label(label) + QStringLiteral("</b><br/>"); };
    const auto blank = [&text](int count = 1)
    {
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("<br/>");
    };

    // The centre tag and the second font tag stay open across all sections and are closed at the
    // very end; only the larger title font is closed right after the title.
    text += QStringLiteral("<center>");
    text += QStringLiteral("<font size=\"5\">");
    text += QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX") + QLatin1Char(' ') +
            QCoreApplication::translate("Program", "EDITION_NAME_FULL") + QStringLiteral(" - ") +
            QLatin1String(kVersionText) + QStringLiteral(" - ") +
            Label(QT_TRANSLATE_NOOP("Statistic", "Statistik")) + QStringLiteral("<br/><br/>");
    text += QStringLiteral("</font>");
    text += QStringLiteral("<font size=\"4\">");

    line(QT_TRANSLATE_NOOP("Statistic", "Programmstarts"), m_iProgramStarted);
    blank();

    heading(QT_TRANSLATE_NOOP("Statistic", "Laden & Speichern"));
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder eingeladen"), m_iSingleImagesLoaded);
    line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihen eingeladen"), m_iExposureSeriesLoaded);
    line(QT_TRANSLATE_NOOP("Statistic", "Ergebnisbilder gespeichert"), m_iImagesSaved);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Bestehende Projekte eingeladen"), m_iProjectsLoaded);
    line(QT_TRANSLATE_NOOP("Statistic", "Neue Projekte angelegt"), m_iProjectsSaved);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "In Belichtungsreihen geladene Bilddateien"),
         m_iExposureSeriesImagesLoaded);
    // The average needs at least one series; without any, the row is left out rather than dividing
    // by zero. Seven files in two series give 3.50.
    if (m_iExposureSeriesLoaded > 0)
        text +=
            Label(
                QT_TRANSLATE_NOOP("Statistic", "Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe")) +
            QString::asprintf("%6.2f", static_cast<double>(static_cast<float>(m_iExposureSeriesImagesLoaded) /
                                                           static_cast<float>(m_iExposureSeriesLoaded))) +
            QStringLiteral("<br/>");
    line(QT_TRANSLATE_NOOP("Statistic", "Höchste Anzahl von Bilddateien in einer Belichtungsreihe"),
         m_iSeriesHighestImageAmount);
    // The counter holds single pixels and is shown in millions: 24000000 is printed as 24.00.
    text += Label(QT_TRANSLATE_NOOP("Statistic", "Größte geladene Bilddatei (in Megapixel)")) +
            QString::asprintf(": %6.2f",
                              static_cast<double>(static_cast<float>(m_iLargestImageLoaded) / 1000000.0f)) +
            QStringLiteral("<br/>");
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "An Externe Programme übertragene Bilddateien"), m_iImagesExported);
    line(QT_TRANSLATE_NOOP("Statistic", "Vom Plugin importierte Bilddateien"), m_iImagesFromPlugin);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder per Drag & Drop geladen"), m_iDragDropLoadImage);
    line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihen per Drag & Drop geladen"), m_iDragDropLoadSeries);
    line(QT_TRANSLATE_NOOP("Statistic", "Projekte per Drag & Drop geladen"), m_iDragDropLoadProject);
    line(QT_TRANSLATE_NOOP("Statistic", "Ordner per Drag & Drop geladen"), m_iDragDropLoadFolder);
    blank(2);

    heading(QT_TRANSLATE_NOOP("Statistic", "Post-Processing & Voreinstellungen"));
    blank();
    // The stored time is in milliseconds and shown in seconds: 1530 is printed as 1.53.
    text +=
        Label(QT_TRANSLATE_NOOP("Statistic", "Aufwendigste Berechnung (in Sekunden)")) +
        QString::asprintf(": %.2f", static_cast<double>(static_cast<float>(m_iHighestPPCalcTime) / 1000.0f)) +
        QStringLiteral("<br/>");
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen erzeugt"), m_iPresetCreated);
    line(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen gelöscht"), m_iPresetDeleted);
    line(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen umbenannt"), m_iPresetRenamed);
    blank(3);

    heading(QT_TRANSLATE_NOOP("Statistic", "Modulnutzung"));
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Panoramaviewer geöffnet"), m_iPanoramaViewerOpened);
    line(QT_TRANSLATE_NOOP("Statistic", "EXIF-Informationen geöffnet"), m_iExifViewed);
    line(QT_TRANSLATE_NOOP("Statistic", "RAW-Entwicklung geöffnet"), m_iRawWindowOpened);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "HDR Dynamik Automatik 'Hochkontrast'"), m_iHDRDynamicHighUsed);
    line(QT_TRANSLATE_NOOP("Statistic", "HDR Dynamik Automatik 'Optimal'"), m_iHDRDynamicOptimalUsed);
    line(QT_TRANSLATE_NOOP("Statistic", "HDR Dynamik Automatik 'Komprimiert'"), m_iHDRDynamicCompressedUsed);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Luminance-Map angesehen"), m_iLuminanceMapViewed);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Einstellungen geöffnet"), m_iOptionsOpened);
    line(QT_TRANSLATE_NOOP("Statistic", "Hilfe geöffnet"), m_iHelpOpened);
    line(QT_TRANSLATE_NOOP("Statistic", "Homepage aufgerufen"), m_iHomepageOpened);
    line(QT_TRANSLATE_NOOP("Statistic", "Updatepage aufgerufen"), m_iUpdatepageOpened);
    line(QT_TRANSLATE_NOOP("Statistic", "About Fenster angezeigt"), m_iAboutOpened);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Fenster zurückgesetzt"), m_iWindowsResetted);
    blank(2);

    heading(QT_TRANSLATE_NOOP("Statistic", "Zusatzfunktionen"));
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Eingangsbilddaten zugeschnitten"), m_iOriginalImageCropOpened);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe horizontal gespiegelt"), m_iHMirrorClicked);
    line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe vertikal gespiegelt"), m_iVMirrorClicked);
    line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach links rotiert"), m_iRotateLeftClicked);
    line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach rechts rotiert"), m_iRotateRightClicked);
    blank();
    line(QT_TRANSLATE_NOOP("Statistic", "Verschiebungen nachträglich ausgerichtet"), m_iAlignScrollClicked);
    line(QT_TRANSLATE_NOOP("Statistic", "Rotation nachträglich ausgerichtet"), m_iAlignRotateClicked);
    line(QT_TRANSLATE_NOOP("Statistic", "Zoom nachträglich ausgerichtet"), m_iAlignZoomClicked);
    line(QT_TRANSLATE_NOOP("Statistic", "Mikrodetails nachträglich ausgerichtet"),
         m_iAlignMikroDetailClicked);

    text += QStringLiteral("</font>");
    text += QStringLiteral("</center>");
    return m_sText;
}
