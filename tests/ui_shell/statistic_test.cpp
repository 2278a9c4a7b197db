// The usage counters against literal "statistic.ini" files: reading, counting, the maxima, names
// that match nothing, the header keys, the report's lines and numbers, several threads at once and a
// folder that cannot be written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "fifo_support.h"
#include "fresh_ini.h"
#include "services/HDRStatistic.h"

namespace
{
// The counters the report shows, in its order.
const char* const kReportOrder[] = {
    "m_iProgramStarted",
    "m_iSingleImagesLoaded",
    "m_iExposureSeriesLoaded",
    "m_iImagesSaved",
    "m_iProjectsLoaded",
    "m_iProjectsSaved",
    "m_iExposureSeriesImagesLoaded",
    "m_iSeriesHighestImageAmount",
    "m_iImagesExported",
    "m_iImagesFromPlugin",
    "m_iDragDropLoadImage",
    "m_iDragDropLoadSeries",
    "m_iDragDropLoadProject",
    "m_iDragDropLoadFolder",
    "m_iPresetCreated",
    "m_iPresetDeleted",
    "m_iPresetRenamed",
    "m_iPanoramaViewerOpened",
    "m_iExifViewed",
    "m_iRawWindowOpened",
    "m_iHDRDynamicHighUsed",
    "m_iHDRDynamicOptimalUsed",
    "m_iHDRDynamicCompressedUsed",
    "m_iLuminanceMapViewed",
    "m_iOptionsOpened",
    "m_iHelpOpened",
    "m_iHomepageOpened",
    "m_iUpdatepageOpened",
    "m_iAboutOpened",
    "m_iWindowsResetted",
    "m_iOriginalImageCropOpened",
    "m_iHMirrorClicked",
    "m_iVMirrorClicked",
    "m_iRotateLeftClicked",
    "m_iRotateRightClicked",
    "m_iAlignScrollClicked",
    "m_iAlignRotateClicked",
    "m_iAlignZoomClicked",
    "m_iAlignMikroDetailClicked",
};

// Gives each test its own temporary folder, so a "statistic.ini" left by one test is never read by
// another. The folder lives as long as the fixture object, which outlasts the HDRStatistic objects
// that the test bodies create in it.
class Statistic : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // folder that was never created.
        ASSERT_TRUE(m_dir.isValid());
        // The labels stay the German source texts: no translator is installed in this group.
        ASSERT_EQ(QCoreApplication::translate("Statistic", "Statistik"), QStringLiteral("Statistik"));
    }
    // The slash at the end is part of the value: File() and the tests append the bare file name to
    // it.
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString File() const { return Folder() + QStringLiteral("statistic.ini"); }
    // WriteOnly truncates, so the text replaces the whole file. The QFile closes when the function
    // returns, which flushes the bytes before the caller builds an HDRStatistic on them. A failed
    // assertion leaves only this function; the test body runs on.
    void Write(const QByteArray& text) const
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Looks at the file by its path and not through an HDRStatistic, so a test can hold what is on
    // disk against what Value() reports from the object.
    QVariant Stored(const QString& key) const { return FreshIniValue(File(), key); }
    QStringList StoredKeys() const { return FreshIniKeys(File()); }

    QTemporaryDir m_dir;
};

// The 75 counters and the six header keys, 81 in all. The list is sorted because the comparison is
// about which keys exist, not their order; a caller has to sort the stored keys in the same way
// before comparing.
QStringList AllKeys()
{
    QStringList keys = HDRStatistic::Keys();
    keys << QStringLiteral("Title") << QStringLiteral("VERSION_FAMILY") << QStringLiteral("VERSION")
         << QStringLiteral("VERSION_MAJOR") << QStringLiteral("VERSION_MINOR") << QStringLiteral("VERSION_BUILD");
    keys.sort();
    return keys;
}
} // namespace

TEST_F(Statistic, WithoutAFileTheConstructionWritesTheHeaderAndEveryCounterAtZero)
{
    // No count follows in this test, so whatever the file holds was put there by the constructor
    // alone.
    HDRStatistic statistic(Folder());
    ASSERT_TRUE(QFileInfo(File()).isFile());
    QStringList stored = StoredKeys();
    stored.sort();
    EXPECT_EQ(stored, AllKeys());
    // A new counter changes this number and also the literal 81 (75 + 6) that other tests expect
    // as the key count of the file.
    EXPECT_EQ(HDRStatistic::Keys().size(), 75);
    EXPECT_EQ(Stored(QStringLiteral("Title")).toString(),
              QStringLiteral("This values are generated for support and debug purposes."));
    EXPECT_EQ(Stored(QStringLiteral("VERSION_FAMILY")).toString(), QStringLiteral("Lumivex Halvero"));
    EXPECT_EQ(Stored(QStringLiteral("VERSION")).toInt(), 300);
    EXPECT_EQ(Stored(QStringLiteral("VERSION_MAJOR")).toInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("VERSION_MINOR")).toInt(), 15);
    EXPECT_EQ(Stored(QStringLiteral("VERSION_BUILD")).toInt(), 2593);
    for (const QString& key : HDRStatistic::Keys())
    {
        // Compared as text because toInt() would give 0 for a missing key as well; only the string
        // "0" shows that the key was written.
        EXPECT_EQ(Stored(key).toString(), QStringLiteral("0")) << key.toStdString();
        EXPECT_EQ(statistic.Value(key), 0) << key.toStdString();
    }
    // Outside any group: Qt's section "General".
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("[General]\n"));
}

TEST_F(Statistic, AStoredCounterIsReadAndOneCountWritesEveryKey)
{
    // Only one counter is present and the header is missing, so the loop below shows that an
    // absent key reads as 0.
    Write("[General]\nm_iProgramStarted=41\n");
    HDRStatistic statistic(Folder());
    EXPECT_EQ(statistic.m_iProgramStarted, 41);
    for (const QString& key : HDRStatistic::Keys())
    {
        if (key != QLatin1String("m_iProgramStarted"))
        {
            EXPECT_EQ(statistic.Value(key), 0) << key.toStdString();
        }
    }
    // Only the counter key: a hand-edited file is rewritten by the next count.
    Write("[General]\nm_iProgramStarted=41\n");
    statistic.HandleValue(QStringLiteral("m_iProgramStarted"), 1);
    // The object and the rewritten file both hold 41, so 42 follows from either. That the sum
    // starts from the object's own value is shown in the next test, which removes the file before
    // each count.
    EXPECT_EQ(Stored(QStringLiteral("m_iProgramStarted")).toInt(), 42);
    QStringList stored = StoredKeys();
    stored.sort();
    EXPECT_EQ(stored, AllKeys());
}

TEST_F(Statistic, SumsMaximaAndNamesThatMatchNothing)
{
    Write("[General]\nm_iWindowsResetted=3\nm_iSeriesHighestImageAmount=7\nm_iProgramStarted=5\n");
    HDRStatistic statistic(Folder());
    // The steps run in order on one object, so each expected value builds on the step before: 3 +
    // 1 = 4, then 4 - 1 = 3. The maximum starts at 7, ignores 5 and 7, rises to 9 and ignores -20.
    // For the last three names the untouched m_iProgramStarted is looked at and has to stay 5; the
    // capital M shows that case matters.
    struct SStep
    {
        const char* pName;
        int iAmount;
        const char* pKey; // the counter to look at
        int iExpected;
    };
    const SStep steps[] = {
        {"m_iWindowsResetted", 1, "m_iWindowsResetted", 4},
        {"m_iWindowsResetted", -1, "m_iWindowsResetted", 3},
        {"m_iSeriesHighestImageAmount", 5, "m_iSeriesHighestImageAmount", 7},
        {"m_iSeriesHighestImageAmount", 7, "m_iSeriesHighestImageAmount", 7},
        {"m_iSeriesHighestImageAmount", 9, "m_iSeriesHighestImageAmount", 9},
        {"m_iSeriesHighestImageAmount", -20, "m_iSeriesHighestImageAmount", 9},
        {"m_iSequencePlayerOpened", 1, "m_iProgramStarted", 5},
        {"M_iProgramStarted", 1, "m_iProgramStarted", 5},
        {"", 1, "m_iProgramStarted", 5},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(std::string(step.pName) + " " + std::to_string(step.iAmount));
        // Values are kept in the order of Keys() and compared by the same index after the call,
        // which relies on Keys() returning the same order each time.
        QVector<int> before;
        for (const QString& key : HDRStatistic::Keys())
            before << statistic.Value(key);
        // Every call writes the file, whether or not a counter moved.
        ASSERT_TRUE(QFile::remove(File()));
        statistic.HandleValue(QLatin1String(step.pName), step.iAmount);
        ASSERT_TRUE(QFileInfo(File()).isFile());
        EXPECT_EQ(statistic.Value(QLatin1String(step.pKey)), step.iExpected);
        EXPECT_EQ(Stored(QLatin1String(step.pKey)).toInt(), step.iExpected);
        int moved = 0;
        for (int i = 0; i < HDRStatistic::Keys().size(); ++i)
            moved += statistic.Value(HDRStatistic::Keys().at(i)) != before.at(i) ? 1 : 0;
        // At most one counter may differ: a sum moves its own counter, while a maximum that is not
        // exceeded moves none.
        EXPECT_LE(moved, 1);
        // The file was removed just before the call, so one HandleValue() alone has to produce all
        // 81 keys, not just the one it was given.
        EXPECT_EQ(StoredKeys().size(), 81);
    }
}

TEST_F(Statistic, ValuesThatAreNoIntegerReadAsZeroAndUntouchedCountersSurvive)
{
    const char* untouched[] = {"m_iSCPImports",       "m_iSCPImagesLoaded",    "m_iHDRPainterOpened",
                               "m_iBatchProcessingOpened", "m_iHelpOpened", "m_iBorderPixelViewed",
                               "m_iSelectivePaintWindowOpened", "m_iHistoryBrowserOpened"};
    // "abc" is no number, 99999999999 exceeds the int range and 2.5 has a fraction. All three have
    // to read as 0; 2.5 is not cut to 2, unlike the amounts that go through AmountFromDouble().
    QByteArray text = "[General]\nm_iOptionsOpened=abc\nm_iAboutOpened=99999999999\nm_iExifViewed=2.5\n"
                      "m_iHelpOpened=12\nUnknownKey=4\n";
    // m_iHelpOpened is at index 4 and so gets a second line with 104 after the 12 above. The
    // checks below expect 104: of two entries for one key, the later counts.
    for (int i = 0; i < 8; ++i)
        text += QByteArray(untouched[i]) + "=" + QByteArray::number(100 + i) + "\n";
    Write(text);
    HDRStatistic statistic(Folder());
    EXPECT_EQ(statistic.m_iOptionsOpened, 0);
    EXPECT_EQ(statistic.m_iAboutOpened, 0);
    EXPECT_EQ(statistic.m_iExifViewed, 0);
    // Counting a different key forces a write, so the Stored() checks below see what that write
    // leaves of counters it did not change.
    statistic.HandleValue(QStringLiteral("m_iProgramStarted"), 1);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(statistic.Value(QLatin1String(untouched[i])), 100 + i) << untouched[i];
        EXPECT_EQ(Stored(QLatin1String(untouched[i])).toInt(), 100 + i) << untouched[i];
    }
}

TEST_F(Statistic, SumsStopAtTheLimitsOfInt)
{
    // One step inside each limit: INT_MAX - 1 and INT_MIN + 1. Adding 5 or -5 would pass the
    // limit, and signed overflow is undefined in C++, so the sum has to be bounded without ever
    // being formed as an overflowing int.
    Write("[General]\nm_iImagesSaved=2147483646\nm_iWindowsResetted=-2147483647\n");
    HDRStatistic statistic(Folder());
    statistic.HandleValue(QStringLiteral("m_iImagesSaved"), 5);
    EXPECT_EQ(statistic.m_iImagesSaved, INT_MAX);
    statistic.HandleValue(QStringLiteral("m_iImagesSaved"), INT_MAX);
    EXPECT_EQ(statistic.m_iImagesSaved, INT_MAX);
    // A sum held at the limit remembers no excess: after 5 and INT_MAX were added, -1 gives
    // INT_MAX - 1 at once.
    statistic.HandleValue(QStringLiteral("m_iImagesSaved"), -1);
    EXPECT_EQ(statistic.m_iImagesSaved, INT_MAX - 1);
    statistic.HandleValue(QStringLiteral("m_iWindowsResetted"), -5);
    EXPECT_EQ(statistic.m_iWindowsResetted, INT_MIN);
    EXPECT_EQ(Stored(QStringLiteral("m_iWindowsResetted")).toString(), QStringLiteral("-2147483648"));
}

TEST_F(Statistic, FloatingAmountsAreTruncatedAndHeldWithinInt)
{
    // Truncation goes towards zero, so -3.7 becomes -3 and not -4. NaN, the infinities and 1e12
    // need a rule of their own because converting a double that does not fit into int is undefined
    // in C++. The last two rows are the limits themselves, which a double holds exactly.
    const struct
    {
        double dIn;
        int iOut;
    } cases[] = {{12.9, 12},
                 {-3.7, -3},
                 {0.0, 0},
                 {std::nan(""), 0},
                 {1e12, INT_MAX},
                 {-1e12, INT_MIN},
                 {std::numeric_limits<double>::infinity(), INT_MAX},
                 {-std::numeric_limits<double>::infinity(), INT_MIN},
                 {2147483647.0, INT_MAX},
                 {-2147483648.0, INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(HDRStatistic::AmountFromDouble(c.dIn), c.iOut) << c.dIn;
}

TEST_F(Statistic, ThreadsCountingAtOnceKeepExactSumsAndAParsableFile)
{
    // Each count syncs the file to disk; on tmpfs, where there is one, 800 of them stay cheap.
    const bool tmpfs = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    // QTemporaryDir cannot be copied, so the choice between the two constructors is made through a
    // pointer. The X characters are replaced by a unique ending, and the folder is removed with
    // the pointer.
    const auto dir = tmpfs ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/halvero-statistic-XXXXXX"))
                           : std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir->isValid());
    const QString folder = dir->path() + QLatin1Char('/');
    HDRStatistic statistic(folder);
    const char* own[] = {"m_iImagesSaved", "m_iProjectsSaved", "m_iUndoSaved", "m_iAboutOpened"};
    // 200 counts per thread (each a file write of milliseconds, so the four threads overlap all along):
    // half on a shared sum, a quarter on the thread's own, a quarter on a maximum.
    const auto count = [&statistic, &own](int index)
    {
        for (int i = 0; i < 200; ++i)
        {
            // Of every four counts, i % 4 of 0 and 1 go to the shared sum: 100 per thread, 400 for
            // four threads. Remainder 2 gives 50 counts of 2, so 100 on the thread's own counter.
            // Remainder 3 offers index * 1000 + i, whose largest value is 3 * 1000 + 199 = 3199.
            if (i % 4 < 2)
                statistic.HandleValue(QStringLiteral("m_iPresetCreated"), 1);
            else if (i % 4 == 2)
                statistic.HandleValue(QLatin1String(own[index]), 2);
            else
                statistic.HandleValue(QStringLiteral("m_iHighestPPCalcTime"), index * 1000 + i);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= 3; ++t)
        threads.emplace_back(count, t);
    // The test's own thread is the fourth one and takes index 0, so each entry of own has exactly
    // one thread counting on it.
    count(0);
    // The members are read directly below, so all counting has to be over first. The lambda also
    // holds references to locals of this test, and destroying a std::thread that was not joined
    // ends the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(statistic.m_iPresetCreated, 400);
    for (const char* key : own)
        EXPECT_EQ(statistic.Value(QLatin1String(key)), 100) << key;
    EXPECT_EQ(statistic.m_iHighestPPCalcTime, 3199);

    QSettings stored(folder + QStringLiteral("statistic.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.status(), QSettings::NoError);
    EXPECT_EQ(stored.allKeys().size(), 81);
    // The file has to hold the final totals too. If a thread could write an older state after a
    // newer one, the object would be right and the file would lag behind.
    EXPECT_EQ(stored.value(QStringLiteral("m_iPresetCreated")).toInt(), 400);
    EXPECT_EQ(stored.value(QStringLiteral("m_iHighestPPCalcTime")).toInt(), 3199);
    for (const char* key : own)
        EXPECT_EQ(stored.value(QLatin1String(key)).toInt(), 100) << key;
}

TEST_F(Statistic, AnUnwritableFolderKeepsCountingUntilTheFileCanBeWritten)
{
    // A plain file where the folder should be: nothing can be written beneath it.
    const QString blocked = m_dir.path() + QStringLiteral("/blocked");
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = blocked + QLatin1Char('/');
    // Neither the construction nor the two counts may fail because the file cannot be created; the
    // values live on in the object.
    HDRStatistic statistic(folder);
    statistic.HandleValue(QStringLiteral("m_iProgramStarted"), 1);
    statistic.HandleValue(QStringLiteral("m_iImagesSaved"), 3);
    EXPECT_EQ(statistic.m_iProgramStarted, 1);
    EXPECT_EQ(statistic.m_iImagesSaved, 3);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("statistic.ini")));

    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    statistic.HandleValue(QStringLiteral("m_iProgramStarted"), 1);
    QSettings stored(folder + QStringLiteral("statistic.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("m_iProgramStarted")).toInt(), 2);
    // This counter was last changed while the folder was blocked. Its 3 reaches the file because
    // the first write that succeeds stores every counter, not just the one being counted.
    EXPECT_EQ(stored.value(QStringLiteral("m_iImagesSaved")).toInt(), 3);
    EXPECT_EQ(stored.allKeys().size(), 81);
}

// "statistic.ini" as a link to a file outside its folder is read but never written through; as a
// FIFO it is neither waited on nor replaced. The counters still count.
TEST_F(Statistic, AFileThatIsALinkOutOfItsFolderOrAFifoIsNeitherWrittenNorWaitedOn)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/counters.ini");
    const QByteArray stored("[General]\nm_iProgramStarted=5\n");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    ASSERT_TRUE(QFile::link(target, File()));
    {
        // The inner scope ends the object before the target is examined, so a write from its
        // destructor would be noticed as well.
        HDRStatistic statistic(Folder());
        statistic.HandleValue(QStringLiteral("m_iProgramStarted"), 1);
        // The 5 was read through the link, and the count made it 6 in memory only.
        EXPECT_EQ(statistic.m_iProgramStarted, 6);
    }
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), stored);
    // The link itself has to survive as well: replacing it with a regular file would leave the
    // target unchanged but break the user's link.
    EXPECT_TRUE(QFileInfo(File()).isSymLink());

    // Removes the link, not the file it points to, and frees the name for the FIFO.
    ASSERT_TRUE(QFile::remove(File()));
    ASSERT_TRUE(TestSupport::MakeFifo(File()));
    int started = 0;
    // Opening a FIFO for reading normally blocks until a writer appears, and here there is none.
    // The object lives only inside the lambda, so its counter is handed out through started.
    EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({File()}, [&] {
        HDRStatistic statistic(Folder());
        statistic.HandleValue(QStringLiteral("m_iProgramStarted"), 1);
        started = statistic.m_iProgramStarted;
    }));
    // Nothing could be read from the FIFO, so the count starts from 0.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(TestSupport::IsFifo(File()));
}

TEST_F(Statistic, ReportNumbersAndTheAverageLine)
{
    HDRStatistic statistic(Folder());
    // With no exposure series loaded there is nothing to divide by, so the line with the average
    // is left out altogether.
    EXPECT_FALSE(statistic.CreateText().contains(QStringLiteral("Durchschnittliche")));
    statistic.HandleValue(QStringLiteral("m_iExposureSeriesLoaded"), 2);
    statistic.HandleValue(QStringLiteral("m_iExposureSeriesImagesLoaded"), 7);
    statistic.HandleValue(QStringLiteral("m_iLargestImageLoaded"), 24000000);
    statistic.HandleValue(QStringLiteral("m_iHighestPPCalcTime"), 1234);
    // Takes a copy, since CreateText() returns a reference to a member whose content changes with
    // the next call.
    const QString text = statistic.CreateText();
    // 7 images in 2 series give 3.50. The pixel count 24000000 is shown in millions as 24.00, and
    // 1234 is divided by 1000 and cut to two decimals as 1.23.
    EXPECT_TRUE(text.contains(QStringLiteral("<br/>Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe"
                                             "  3.50<br/>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<br/>Größte geladene Bilddatei (in Megapixel):  24.00<br/>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<br/>Aufwendigste Berechnung (in Sekunden): 1.23<br/>")));
    // The returned text is the member, rebuilt by every call.
    EXPECT_EQ(&statistic.CreateText(), &statistic.m_sText);
}

TEST_F(Statistic, ReportShowsExactlyTheLabelledCountersInOrder)
{
    // Each counter gets 1000 plus its index in Keys(), so a number found in the report tells which
    // counter it came from.
    QByteArray text = "[General]\n";
    const QStringList keys = HDRStatistic::Keys();
    for (int i = 0; i < keys.size(); ++i)
        text += keys.at(i).toLatin1() + "=" + QByteArray::number(1000 + i) + "\n";
    Write(text);
    HDRStatistic statistic(Folder());
    const QString report = statistic.CreateText();

    QList<int> shown;
    // Matches a colon, one space and a whole number up to the line break. The average, megapixel
    // and seconds lines drop out because their numbers have a decimal point.
    const QRegularExpression number(QStringLiteral(": (\\d+)<br/>"));
    for (auto it = number.globalMatch(report); it.hasNext();)
        shown << it.next().captured(1).toInt();
    QList<int> expected;
    // A name that is missing from Keys() gives index -1 and so 999, a value no counter was given,
    // which makes the comparison fail.
    for (const char* key : kReportOrder)
        expected << 1000 + static_cast<int>(keys.indexOf(QLatin1String(key)));
    EXPECT_EQ(shown, expected);
    for (int i = 0; i < keys.size(); ++i)
    {
        bool labelled = false;
        for (const char* key : kReportOrder)
            labelled = labelled || keys.at(i) == QLatin1String(key);
        if (!labelled)
        {
            // The largest image and the highest calculation time count as unlabelled here; they do
            // appear, but scaled, so their raw four digits must not.
            EXPECT_FALSE(report.contains(QString::number(1000 + i))) << keys.at(i).toStdString();
        }
    }
}

TEST_F(Statistic, WholeReport)
{
    // m_iLIFImports is set although the expected text has no line for it, and every counter left
    // out here has to show as 0.
    Write("[General]\nm_iProgramStarted=3\nm_iExposureSeriesLoaded=2\nm_iExposureSeriesImagesLoaded=7\n"
          "m_iLargestImageLoaded=24000000\nm_iHighestPPCalcTime=1234\nm_iWindowsResetted=1\nm_iLIFImports=9\n"
          "m_iOptionsOpened=4\nm_iAlignMikroDetailClicked=6\n");
    HDRStatistic statistic(Folder());
    // The build number is padded to five digits, 2593 as 02593. Spacing and the number of line
    // breaks are part of the comparison, so a change in layout has to be repeated here.
    const QString expected = QStringLiteral(
        "<center><font size=\"5\">VERSION_NAME LUMIVEX EDITION_NAME_FULL - V1.15.02593 - Statistik<br/><br/>"
        "</font><font size=\"4\">"
        "Programmstarts: 3<br/><br/>"
        "<b>Laden & Speichern</b><br/><br/>"
        "Einzelbilder eingeladen: 0<br/>"
        "Belichtungsreihen eingeladen: 2<br/>"
        "Ergebnisbilder gespeichert: 0<br/><br/>"
        "Bestehende Projekte eingeladen: 0<br/>"
        "Neue Projekte angelegt: 0<br/><br/>"
        "In Belichtungsreihen geladene Bilddateien: 7<br/>"
        "Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe  3.50<br/>"
        "Höchste Anzahl von Bilddateien in einer Belichtungsreihe: 0<br/>"
        "Größte geladene Bilddatei (in Megapixel):  24.00<br/><br/>"
        "An Externe Programme übertragene Bilddateien: 0<br/>"
        "Vom Plugin importierte Bilddateien: 0<br/><br/>"
        "Einzelbilder per Drag & Drop geladen: 0<br/>"
        "Belichtungsreihen per Drag & Drop geladen: 0<br/>"
        "Projekte per Drag & Drop geladen: 0<br/>"
        "Ordner per Drag & Drop geladen: 0<br/><br/><br/>"
        "<b>Post-Processing & Voreinstellungen</b><br/><br/>"
        "Aufwendigste Berechnung (in Sekunden): 1.23<br/><br/>"
        "Voreinstellungen erzeugt: 0<br/>"
        "Voreinstellungen gelöscht: 0<br/>"
        "Voreinstellungen umbenannt: 0<br/><br/><br/><br/>"
        "<b>Modulnutzung</b><br/><br/>"
        "Panoramaviewer geöffnet: 0<br/>"
        "EXIF-Informationen geöffnet: 0<br/>"
        "RAW-Entwicklung geöffnet: 0<br/><br/>"
        "HDR Dynamik Automatik 'Hochkontrast': 0<br/>"
        "HDR Dynamik Automatik 'Optimal': 0<br/>"
        "HDR Dynamik Automatik 'Komprimiert': 0<br/><br/>"
        "Luminance-Map angesehen: 0<br/><br/>"
        "Einstellungen geöffnet: 4<br/>"
        "Hilfe geöffnet: 0<br/>"
        "Homepage aufgerufen: 0<br/>"
        "Updatepage aufgerufen: 0<br/>"
        "About Fenster angezeigt: 0<br/><br/>"
        "Fenster zurückgesetzt: 1<br/><br/><br/>"
        "<b>Zusatzfunktionen</b><br/><br/>"
        "Eingangsbilddaten zugeschnitten: 0<br/><br/>"
        "Belichtungsreihe horizontal gespiegelt: 0<br/>"
        "Belichtungsreihe vertikal gespiegelt: 0<br/>"
        "Belichtungsreihe nach links rotiert: 0<br/>"
        "Belichtungsreihe nach rechts rotiert: 0<br/><br/>"
        "Verschiebungen nachträglich ausgerichtet: 0<br/>"
        "Rotation nachträglich ausgerichtet: 0<br/>"
        "Zoom nachträglich ausgerichtet: 0<br/>"
        "Mikrodetails nachträglich ausgerichtet: 6<br/>"
        "</font></center>");
    EXPECT_EQ(statistic.CreateText(), expected);
}

TEST(StatisticWithoutFile, SubclassesCountWithoutAFile)
{
    class CInMemory : public HDRStatistic
    {
    };
    const QString before = QDir::currentPath();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file written under a relative name would land in the current folder, so that is switched
    // to an empty one where it would be seen.
    QDir::setCurrent(dir.path());
    {
        CInMemory statistic;
        statistic.HandleValue(QStringLiteral("m_iImagesSaved"), 2);
        EXPECT_EQ(statistic.m_iImagesSaved, 2);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The current folder belongs to the whole process, so it is put back for later tests, and
    // before dir removes the folder it points to.
    QDir::setCurrent(before);
}
