// The unattended run: one press of "Starten" writes every checked row at full size under a free name,
// the last row first, with progress per row and overall, and ends with the window at its defaults (the
// format kept) and a summary line; a cancel stops inside the row in hand and writes nothing for it; a
// row whose file went bad after the scan is skipped with a warning; the run works from its own copies
// of the settings.
#include <QDirIterator>
#include <QMutex>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include "batch/CBatchFiles.h"
#include "host/CAppPaths.h"
#include "settings/SRawDevSettings.h"
#include "batch/CBatchRun.h"
#include "runtime/MP_enginelock.h"
#include "io/CResultWriter.h"
#include "host/IHostServices.h"
#include "services/CDialogAnswerer.h"
#include "kit/HDRProgressThread.h"
#include "batch_support.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "settings/CDocumentSettings.h"

namespace run_test
{
using namespace BatchTest;

class BatchRunWindow : public BatchWindowTest
{
protected:
    void TearDown() override
    {
        B()->m_fnRunStageForTesting = nullptr;
        B()->m_fnPreviewHandledForTesting = nullptr;
        CDialogAnswerer::SetFileAnswerer(nullptr);
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        BatchWindowTest::TearDown();
    }

    // A source folder with the named brackets, scanned in groups of three.
    void ScanBrackets(const QString& source, std::initializer_list<const char*> brackets)
    {
        for (const char* b : brackets)
            for (const QString& file : Bracket(b))
                CopyInto(source, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
        ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
        TypeSource(source);
        ASSERT_TRUE(WaitForScan());
    }

    void ChooseFormat(const QString& extension)
    {
        const int index = B()->m_pFormatComboBox->findData(extension);
        ASSERT_GE(index, 0);
        B()->m_pFormatComboBox->setCurrentIndex(index);
    }

    // Presses "Starten" and records the run's messages until it has ended.
    struct SRecord
    {
        QStringList texts;
        std::vector<float> overall;
        int maxBar = 0;
    };
    SRecord RunToEnd(int ms = 300000, const std::function<void()>& started = nullptr)
    {
        SRecord record;
        QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
        if (started)
            started();
        if (B()->m_pProgressThread)
            QObject::connect(B()->m_pProgressThread, &HDRProgressThread::sendMessage, B(),
                             [&record](SMessage m, f32 overall)
                             {
                                 if (!m.sText.isEmpty())
                                     record.texts << m.sText;
                                 record.overall.push_back(overall);
                                 // The window has taken the same message in already.
                                 if (B()->m_pProgressThread && B()->m_pProgressThread->m_pWindow &&
                                     m.sText.startsWith(QStringLiteral("1/")))
                                     Grab(B()->m_pProgressThread->m_pWindow, QStringLiteral("run-progress-after-row-1"));
                                 if (B()->m_pProgressThread && B()->m_pProgressThread->m_pWindow)
                                     record.maxBar = std::max(record.maxBar,
                                                              B()->m_pProgressThread->m_pWindow->m_pProgressBar->value());
                             });
        QElapsedTimer timer;
        timer.start();
        while ((B()->m_pProcessThread || B()->m_pProgressThread) && timer.elapsed() < ms)
        {
            if (B()->m_pProgressThread && B()->m_pProgressThread->m_pWindow)
            {
                HDRProgressWindow* w = B()->m_pProgressThread->m_pWindow;
                record.maxBar = std::max(record.maxBar, w->m_pProgressBar->value());
                // An error waits for the user's continue.
                if (w->m_pContinueButton && w->m_pContinueButton->isVisible())
                    QTest::mouseClick(w->m_pContinueButton, Qt::LeftButton);
            }
            QTest::qWait(10);
        }
        EXPECT_EQ(B()->m_pProcessThread, nullptr);
        return record;
    }

    static QStringList FilesIn(const QString& folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    static QString Titles(int i) { return B()->m_BatchExposures[i]->title(); }
};

TEST_F(BatchRunWindow, OneStartWritesEveryRowLastFirstUnderFreeNamesAndEndsAtTheDefaults)
{
    Show(0, 0);
    const QString target = Folder(QStringLiteral("out"));
    ScanBrackets(Folder(QStringLiteral("src")), {"a", "b", "c"});
    ASSERT_EQ(Rows(), 3);
    ChooseFormat(QStringLiteral(".tiff"));
    B()->m_pTargetLineEdit->setText(target);
    const QString title0 = Titles(0), title1 = Titles(1), title2 = Titles(2);
    // A file of the first row's name stands in the folder already, and its first free name too.
    WriteInto(target, title0 + QStringLiteral(".tiff"), "older");
    WriteInto(target, title0 + QStringLiteral("_0.tiff"), "older too");
    std::vector<int> order;
    std::vector<float> shares;
    std::atomic<int> batchMode{0};
    std::atomic<int> tonemappingPasses{-1};
    const int formerPasses = MP_UI_GetTonemappingMultipleMode();
    MP_UI_SetTonemappingMultipleMode(2);
    QMutex lock;
    B()->m_fnRunStageForTesting = [&](int row, BatchCalc::EStage stage)
    {
        QMutexLocker l(&lock);
        if (stage == BatchCalc::eStageLoad)
            order.push_back(row);
        shares.push_back(BatchCalc::StageShare(stage));
        // The run works in the batch's engine modes.
        batchMode = MP_UI_GetIsBatchMode();
        tonemappingPasses = MP_UI_GetTonemappingMultipleMode();
    };
    const SRecord record = RunToEnd();

    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    // Each row's own share runs from 0 on.
    EXPECT_EQ(shares, (std::vector<float>{0.0f, 0.35f, 0.5f, 0.8f, 0.0f, 0.35f, 0.5f, 0.8f, 0.0f, 0.35f, 0.5f, 0.8f}));
    EXPECT_EQ(batchMode.load(), 1);
    EXPECT_EQ(tonemappingPasses.load(), 0);
    // The modes of the document are back once the run is over.
    EXPECT_EQ(MP_UI_GetIsBatchMode(), 0);
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 2);
    MP_UI_SetTonemappingMultipleMode(formerPasses);
    // "k/3 abgeschlossen" in order; the overall share never goes back and ends full.
    QStringList done;
    for (const QString& t : record.texts)
        if (t.contains(QStringLiteral("abgeschlossen")))
            done << t.left(4);
    EXPECT_EQ(done, (QStringList{QStringLiteral("1/3 "), QStringLiteral("2/3 "), QStringLiteral("3/3 ")}));
    ASSERT_FALSE(record.overall.empty());
    for (size_t i = 1; i < record.overall.size(); ++i)
        EXPECT_GE(record.overall[i], record.overall[i - 1]) << i;
    EXPECT_FLOAT_EQ(record.overall.back(), 1.0f);
    EXPECT_EQ(record.maxBar, 100);

    QStringList expected{title0 + QStringLiteral(".tiff"), title0 + QStringLiteral("_0.tiff"),
                         title0 + QStringLiteral("_1.tiff"), title1 + QStringLiteral(".tiff"),
                         title2 + QStringLiteral(".tiff")};
    expected.sort();
    EXPECT_EQ(FilesIn(target), expected);
    QFile older(target + QLatin1Char('/') + title0 + QStringLiteral(".tiff"));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    for (const QString& name : {title0 + QStringLiteral("_1.tiff"), title1 + QStringLiteral(".tiff")})
    {
        FIBITMAP* image = FreeImage_Load(FIF_TIFF, QFile::encodeName(target + QLatin1Char('/') + name).constData(), 0);
        ASSERT_NE(image, nullptr) << name.toStdString();
        EXPECT_EQ(FreeImage_GetImageType(image), FIT_RGB16);
        EXPECT_EQ(FreeImage_GetWidth(image), 640u);
        EXPECT_EQ(FreeImage_GetHeight(image), 512u);
        FreeImage_Unload(image);
    }
    // The window is back at its defaults but for the chosen format, and says what the run did; the
    // engine's cancel request is clear.
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(B()->m_pSourceLineEdit->text().isEmpty());
    EXPECT_EQ(B()->m_pFormatComboBox->currentData().toString(), QStringLiteral(".tiff"));
    EXPECT_EQ(B()->m_pStatusLabel->text(),
              QStringLiteral("Stapelverarbeitung beendet: 3 gespeichert, 0 übersprungen, 0 fehlgeschlagen"));
    Grab(B(), QStringLiteral("run-summary"));
    EXPECT_EQ(B()->m_pStartButton->text(), QStringLiteral("Starten"));
    EXPECT_TRUE(B()->m_pStartButton->isEnabled());
    EXPECT_FALSE(B()->m_bStartRequested);
    EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
}

TEST_F(BatchRunWindow, InTheFloatModeATif32IsWrittenAsTifUnderAFreeName)
{
    Show(0, 1);
    const QString target = Folder(QStringLiteral("out32"));
    ScanBrackets(Folder(QStringLiteral("src32")), {"b"});
    ASSERT_EQ(Rows(), 1);
    ChooseFormat(QStringLiteral(".tif32"));
    B()->m_pTargetLineEdit->setText(target);
    const QString title = Titles(0);
    WriteInto(target, title + QStringLiteral(".tif"), "older");
    RunToEnd();
    EXPECT_EQ(FilesIn(target), (QStringList{title + QStringLiteral(".tif"), title + QStringLiteral("_0.tif")}));
    FIBITMAP* image =
        FreeImage_Load(FIF_TIFF, QFile::encodeName(target + QLatin1Char('/') + title + QStringLiteral("_0.tif")).constData(), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(image), FIT_RGBF);
    FreeImage_Unload(image);
}

// Runs each command (program first), at most `atOnce` at a time; false when one fails.
bool RunAll(const QList<QStringList>& commands, int atOnce)
{
    bool ok = true;
    for (int first = 0; first < commands.size(); first += atOnce)
    {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = first; i < std::min<int>(first + atOnce, commands.size()); ++i)
        {
            auto p = std::make_unique<QProcess>();
            p->start(commands[i].first(), commands[i].mid(1));
            running.push_back(std::move(p));
        }
        for (auto& p : running)
        {
            ok = p->waitForFinished(300000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && ok;
            if (p->exitCode() != 0)
                ADD_FAILURE() << p->program().toStdString() << ": " << p->readAllStandardError().constData();
        }
    }
    return ok;
}

// Samples of two 16-bit RGB TIFFs that differ; -1 when either does not load as one or their sizes differ.
long DifferingSamples(const QString& a, const QString& b)
{
    FIBITMAP* x = FreeImage_Load(FIF_TIFF, QFile::encodeName(a).constData(), 0);
    FIBITMAP* y = FreeImage_Load(FIF_TIFF, QFile::encodeName(b).constData(), 0);
    long differing = -1;
    if (x && y && FreeImage_GetImageType(x) == FIT_RGB16 && FreeImage_GetImageType(y) == FIT_RGB16 &&
        FreeImage_GetWidth(x) == FreeImage_GetWidth(y) && FreeImage_GetHeight(x) == FreeImage_GetHeight(y))
    {
        differing = 0;
        for (unsigned r = 0; r < FreeImage_GetHeight(x); ++r)
        {
            const auto* p = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(x, static_cast<int>(r)));
            const auto* q = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(y, static_cast<int>(r)));
            // A row of equal bytes has no differing sample; only the others are counted one by one.
            if (std::memcmp(p, q, sizeof(FIRGB16) * FreeImage_GetWidth(x)) == 0)
                continue;
            for (unsigned c = 0; c < FreeImage_GetWidth(x); ++c)
                differing += p[c].red != q[c].red || p[c].green != q[c].green || p[c].blue != q[c].blue;
        }
    }
    if (x)
        FreeImage_Unload(x);
    if (y)
        FreeImage_Unload(y);
    return differing;
}

// Forty brackets in one folder, each of its own size, as small as the batch takes (no side under
// 500 pixels; the grouping joins only frames of one size, so a pixel more in width or height apart
// keeps the brackets apart): automatic
// grouping finds forty rows of three, fixed groups of three the same rows; one press of "Starten"
// writes forty 16-bit TIFFs, the last row first, each the road's result on its bracket with the
// gallery's preset, sample for sample. The brackets are written in this process by the sample
// writer's code, without a program start for each.
TEST_F(BatchRunWindow, FortyBracketsOfTheirOwnSizesGroupIntoFortyRowsAndRunToFortyResults)
{
    constexpr int kBrackets = 40;
    const QString source = Folder(QStringLiteral("forty"));
    for (int i = 0; i < kBrackets && !HasFatalFailure(); ++i)
        WriteSample(source, QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')), 500 + i % 8, 500 + i / 8);
    if (HasFatalFailure())
        return;
    Show(0, 0);
    ChooseMatchMode(QStringLiteral("Automatische Zuordnung"));
    TypeSource(source);
    // The automatic grouping's rows stand once its files are loaded; its previews are not looked at,
    // and the change of grouping below stops them.
    QElapsedTimer loading;
    loading.start();
    while (B()->m_bLoading && loading.elapsed() < 600000)
        QTest::qWait(20);
    ASSERT_FALSE(B()->m_bLoading);
    ASSERT_EQ(Rows(), kBrackets);
    QStringList automatic;
    for (HDRBatchExposureWidget* row : B()->m_BatchExposures)
    {
        EXPECT_EQ(row->NumImages(), 3) << row->title().toStdString();
        EXPECT_TRUE(row->title().endsWith(QStringLiteral("_jpg"))) << row->title().toStdString();
        automatic << row->title().chopped(4);
    }
    EXPECT_EQ(B()->m_pSeriesGroupBox->title(), QStringLiteral("Belichtungsreihen: 40"));
    ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
    ASSERT_TRUE(WaitForScan(600000));
    ASSERT_EQ(Rows(), kBrackets);
    QStringList fixed;
    QList<QStringList> rowFiles;
    for (HDRBatchExposureWidget* row : B()->m_BatchExposures)
    {
        fixed << row->title();
        row->RememberFilePaths();
        QStringList files;
        for (const SExposure& e : row->m_FilePaths)
            files << e.strFilePath;
        rowFiles << files;
    }
    EXPECT_EQ(fixed, automatic);

    // The gallery's chosen tile is the run's preset: here a factory preset, read as the road reads it
    // (the test installation's own preset is an empty stack, which the road does not take).
    ASSERT_NE(B()->m_pPPPresetComboBox->currentIndex(), -1);
    HDRPresetGroupBox* tile = Main()->m_pPresetsDockWidget->GetPresetGroupBox(HDRBatchWindow::s_uiCurrentPPPresetIdx);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->m_pPostProcessing, nullptr);
    const QString preset = QString::fromUtf8(kRoadPreset);
    CPostProcessing stack;
    ReadRoadPreset(&stack);
    if (HasFatalFailure())
        return;
    struct SPutBack
    {
        HDRPresetGroupBox* tile;
        CPostProcessing* own;
        ~SPutBack() { tile->m_pPostProcessing = own; }
    } putBack{tile, tile->m_pPostProcessing};
    tile->m_pPostProcessing = &stack;
    const QString target = Folder(QStringLiteral("fortyout"));
    ChooseFormat(QStringLiteral(".tiff"));
    B()->m_pTargetLineEdit->setText(target);
    std::vector<int> order;
    std::vector<float> shares;
    std::atomic<int> batchMode{1};
    QMutex lock;
    B()->m_fnRunStageForTesting = [&](int row, BatchCalc::EStage stage)
    {
        QMutexLocker l(&lock);
        if (stage == BatchCalc::eStageLoad)
            order.push_back(row);
        shares.push_back(BatchCalc::StageShare(stage));
        batchMode = std::min(batchMode.load(), MP_UI_GetIsBatchMode());
    };
    // Each row disappears from the window once it is done, the last row first.
    std::vector<int> removed;
    bool hidden = true;
    const SRecord record = RunToEnd(900000,
                                    [&]
                                    {
                                        ASSERT_NE(B()->m_pProcessThread, nullptr);
                                        QObject::connect(B()->m_pProcessThread, &HDRBatchProcessThread::removeBatchExposure, B(),
                                                         [&](quint32 i)
                                                         {
                                                             removed.push_back(static_cast<int>(i));
                                                             hidden = hidden && !B()->m_BatchExposures[static_cast<int>(i)]->isVisible();
                                                         });
                                    });
    std::vector<int> lastFirst;
    for (int i = kBrackets - 1; i >= 0; --i)
        lastFirst.push_back(i);
    EXPECT_EQ(order, lastFirst);
    EXPECT_EQ(removed, lastFirst);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(batchMode.load(), 1);
    EXPECT_EQ(MP_UI_GetIsBatchMode(), 0);
    ASSERT_EQ(shares.size(), static_cast<size_t>(4 * kBrackets));
    for (size_t i = 0; i < shares.size(); ++i)
        EXPECT_EQ(shares[i], BatchCalc::StageShare(static_cast<BatchCalc::EStage>(i % 4))) << i;
    QStringList done, expectedDone;
    for (const QString& t : record.texts)
        if (QRegularExpression(QStringLiteral("^\\d+/\\d+ abgeschlossen")).match(t).hasMatch())
            done << t.section(QLatin1Char(' '), 0, 0);
    for (int k = 1; k <= kBrackets; ++k)
        expectedDone << QStringLiteral("%1/40").arg(k);
    EXPECT_EQ(done, expectedDone);
    ASSERT_FALSE(record.overall.empty());
    for (size_t i = 1; i < record.overall.size(); ++i)
        EXPECT_GE(record.overall[i], record.overall[i - 1]) << i;
    EXPECT_FLOAT_EQ(record.overall.back(), 1.0f);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(B()->m_pSourceLineEdit->text().isEmpty());
    EXPECT_EQ(B()->m_pStartButton->text(), QStringLiteral("Starten"));

    // Forty results, each the road's on its bracket.
    QStringList expected;
    for (const QString& title : fixed)
        expected << BatchFiles::SafeFileStem(title) + QStringLiteral(".tiff");
    expected.sort();
    ASSERT_EQ(FilesIn(target), expected);
    const QString roads = Folder(QStringLiteral("fortyroad"));
    // The road runs as its own program, one process a bracket: a result that depends on what the
    // batch left in this process cannot then agree with it by sharing that state.
    QList<QStringList> road;
    for (int i = 0; i < kBrackets; ++i)
        road << (QStringList{QStringLiteral(HALVERO_ROAD_EXE), QStringLiteral("--preset"), preset, QStringLiteral("-o"),
                             roads + QStringLiteral("/%1.tiff").arg(i)} +
                 rowFiles[i]);
    ASSERT_TRUE(RunAll(road, 4));
    for (int i = 0; i < kBrackets; ++i)
        EXPECT_EQ(DifferingSamples(target + QLatin1Char('/') + BatchFiles::SafeFileStem(fixed[i]) + QStringLiteral(".tiff"),
                                   roads + QStringLiteral("/%1.tiff").arg(i)),
                  0)
            << fixed[i].toStdString();
}

// Where the run is cancelled, by a click on the progress window's stop button: the rows finished
// before keep their files, the row in hand writes nothing and no temporary is left.
TEST_F(BatchRunWindow, ACancelInsideARowWritesNothingForItAndTheNextRunIsComplete)
{
    struct SCase
    {
        const char* name;
        int row;
        BatchCalc::EStage stage;
        int filesBefore;
    };
    const SCase cases[] = {
        {"before the first row", 1, BatchCalc::eStageLoad, 0},
        {"at the second row's load", 0, BatchCalc::eStageLoad, 1},
        {"at its merge", 0, BatchCalc::eStageMerge, 1},
        {"at its post-processing", 0, BatchCalc::eStagePostProcessing, 1},
        {"at its save", 0, BatchCalc::eStageSave, 1},
    };
    Show(0, 0);
    ChooseFormat(QStringLiteral(".jpg"));
    int n = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString target = Folder(QStringLiteral("cancel%1").arg(n));
        ScanBrackets(Folder(QStringLiteral("csrc%1").arg(n++)), {"a", "b"});
        ASSERT_EQ(Rows(), 2);
        ChooseFormat(QStringLiteral(".jpg"));
        B()->m_pTargetLineEdit->setText(target);
        std::atomic<bool> reached{false};
        QSemaphore go;
        B()->m_fnRunStageForTesting = [&](int row, BatchCalc::EStage stage)
        {
            if (row == c.row && stage == c.stage)
            {
                reached = true;
                go.acquire();
            }
        };
        QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
        ASSERT_NE(B()->m_pProgressThread, nullptr);
        QElapsedTimer timer;
        timer.start();
        while (!reached && timer.elapsed() < 120000)
            QTest::qWait(10);
        ASSERT_TRUE(reached);
        QPushButton* stop = B()->m_pProgressThread->m_pWindow->m_pCancelButton;
        ASSERT_NE(stop, nullptr);
        QTest::mouseClick(stop, Qt::LeftButton);
        EXPECT_TRUE(B()->m_bCancelRequested.load());
        // The run's own token stops it; the engine's interactive flag stays untouched.
        ASSERT_TRUE(B()->m_pRunJob && B()->m_pRunJob->pCancel);
        EXPECT_TRUE(B()->m_pRunJob->pCancel->IsCancelled());
        EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
        go.release();
        while (B()->m_pProcessThread && timer.elapsed() < 120000)
            QTest::qWait(10);
        ASSERT_EQ(B()->m_pProcessThread, nullptr);
        EXPECT_EQ(FilesIn(target).size(), c.filesBefore) << FilesIn(target).join(QLatin1Char(' ')).toStdString();
        // The row in hand and the rows after it count as skipped.
        EXPECT_EQ(B()->m_pStatusLabel->text(),
                  QStringLiteral("Stapelverarbeitung beendet: %1 gespeichert, %2 übersprungen, 0 fehlgeschlagen")
                      .arg(c.filesBefore)
                      .arg(2 - c.filesBefore));
        EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
        EXPECT_EQ(Rows(), 0);
        B()->m_fnRunStageForTesting = nullptr;
    }
    // The next run is complete.
    const QString target = Folder(QStringLiteral("after"));
    ScanBrackets(Folder(QStringLiteral("asrc")), {"a", "b"});
    ChooseFormat(QStringLiteral(".jpg"));
    B()->m_pTargetLineEdit->setText(target);
    RunToEnd();
    EXPECT_EQ(FilesIn(target).size(), 2);
}

TEST_F(BatchRunWindow, ARowWhoseFileWentBadAfterTheScanIsSkippedWithAWarningAndTheOthersAreWritten)
{
    Show(0, 0);
    const QString source = Folder(QStringLiteral("bad"));
    const QString target = Folder(QStringLiteral("badout"));
    ScanBrackets(source, {"a", "b", "c"});
    ASSERT_EQ(Rows(), 3);
    ChooseFormat(QStringLiteral(".jpg"));
    B()->m_pTargetLineEdit->setText(target);
    const QString title0 = Titles(0), title2 = Titles(2);
    // The middle row's first file is cut off.
    B()->m_BatchExposures[1]->RememberFilePaths();
    const QString cut = B()->m_BatchExposures[1]->m_FilePaths.first().strFilePath;
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 3));
    }
    const SRecord record = RunToEnd();
    QStringList expected{title0 + QStringLiteral(".jpg"), title2 + QStringLiteral(".jpg")};
    expected.sort();
    EXPECT_EQ(FilesIn(target), expected);
    bool named = false;
    for (const QString& t : record.texts)
        named = named || (t.contains(CExposure::ExtractFileName(cut)) && t.contains(QStringLiteral("nicht geladen")));
    EXPECT_TRUE(named) << record.texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(B()->m_pStatusLabel->text(),
              QStringLiteral("Stapelverarbeitung beendet: 2 gespeichert, 0 übersprungen, 1 fehlgeschlagen"));
}

TEST_F(BatchRunWindow, TheRunReadsItsOwnCopiesWhateverIsEditedMeanwhile)
{
    Show(0, 0);
    const QString target = Folder(QStringLiteral("copies"));
    ScanBrackets(Folder(QStringLiteral("copysrc")), {"a", "b"});
    ChooseFormat(QStringLiteral(".png"));
    B()->m_pTargetLineEdit->setText(target);
    const SRawDevSettings before = DocumentSettings()->RawDev();
    SRawDevSettings halved = before;
    halved.dScalePercent = 50.0;
    bool edited = false;
    B()->m_fnRunStageForTesting = [&](int row, BatchCalc::EStage stage)
    {
        if (row == 0 && stage == BatchCalc::eStageLoad && !edited)
        {
            edited = true;
            QMetaObject::invokeMethod(
                B(),
                [&]
                {
                    DocumentSettings()->SetRawDev(halved);
                    B()->m_pFormatComboBox->setCurrentIndex(B()->m_pFormatComboBox->findData(QStringLiteral(".jpg")));
                    B()->m_pTargetLineEdit->setText(QStringLiteral("/nonexistent"));
                },
                Qt::BlockingQueuedConnection);
        }
    };
    RunToEnd();
    EXPECT_TRUE(edited);
    const QStringList files = FilesIn(target);
    ASSERT_EQ(files.size(), 2);
    for (const QString& name : files)
    {
        EXPECT_TRUE(name.endsWith(QStringLiteral(".png")));
        FIBITMAP* image = FreeImage_Load(FIF_PNG, QFile::encodeName(target + QLatin1Char('/') + name).constData(), 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(image), 640u);
        FreeImage_Unload(image);
    }
    DocumentSettings()->SetRawDev(before);
}

TEST_F(BatchRunWindow, StartWithoutFoldersAsksForThemAndACancelledDialogStartsNothing)
{
    Show(0, 0);
    QStringList asked;
    CDialogAnswerer::SetFileAnswerer(
        [&](const CDialogAnswerer::SFileDialogRequest& r)
        {
            asked << r.sCaption;
            return QStringList();
        });
    QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Quellpfad auswählen")});
    EXPECT_EQ(B()->m_pProgressThread, nullptr);
    // With rows and a relative target: the target dialog, then nothing.
    ScanBrackets(Folder(QStringLiteral("asksrc")), {"a"});
    B()->m_pTargetLineEdit->setText(QStringLiteral("relative/folder"));
    asked.clear();
    QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Zielpfad auswählen")});
    EXPECT_EQ(B()->m_pProgressThread, nullptr);
    EXPECT_FALSE(B()->m_bStartRequested);
    EXPECT_EQ(Rows(), 1);
}

// "Starten" pressed while previews run: before their first request is handled, or just after the
// last one, before the previews' end is handled. Either way the button waits ("starte...") and the run
// starts once, after the last preview.
TEST_F(BatchRunWindow, StartDuringThePreviewsWaitsAndRunsOnceAfterTheLastOne)
{
    Show(0, 0);
    for (const bool inLast : {false, true})
    {
        SCOPED_TRACE(inLast ? "pressed inside the last request" : "pressed before the first");
        const QString target = Folder(QStringLiteral("waits%1").arg(inLast));
        ScanBrackets(Folder(QStringLiteral("waitsrc%1").arg(inLast)), {"a", "b"});
        ASSERT_EQ(Rows(), 2);
        ChooseFormat(QStringLiteral(".jpg"));
        B()->m_pTargetLineEdit->setText(target);
        // A new preset starts a round of previews.
        B()->startPreviewCalculation(-1, -1, true);
        ASSERT_FALSE(B()->m_bPreviewsDone);
        const int before = B()->m_iPreviewRequests;
        bool pressed = false, waited = false;
        const auto press = [&]
        {
            pressed = true;
            QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
            waited = B()->m_pStartButton->text() == QStringLiteral("starte...") && !B()->m_pStartButton->isEnabled() &&
                     B()->m_pProgressThread == nullptr;
        };
        if (inLast)
            // Pressed as the last request is handled, before the previews' end.
            B()->m_fnPreviewHandledForTesting = [&](quint32 i)
            {
                if (i == 1)
                {
                    EXPECT_EQ(B()->m_iPreviewRequests - before, 2);
                    EXPECT_FALSE(B()->m_bPreviewsDone);
                    press();
                }
            };
        else
        {
            press();
            Grab(B(), QStringLiteral("run-waiting-for-previews"));
        }
        int starts = 0;
        QElapsedTimer timer;
        timer.start();
        HDRProgressThread* seen = nullptr;
        while (timer.elapsed() < 300000 && (starts == 0 || B()->m_pProcessThread) && (pressed || !B()->m_bPreviewsDone))
        {
            if (B()->m_pProgressThread && B()->m_pProgressThread != seen)
            {
                seen = B()->m_pProgressThread;
                ++starts;
                EXPECT_EQ(B()->m_iPreviewRequests - before, 2);
                if (seen->m_pWindow && !inLast)
                    Grab(seen->m_pWindow, QStringLiteral("run-progress"));
            }
            QTest::qWait(10);
        }
        B()->m_fnPreviewHandledForTesting = nullptr;
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(waited);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(FilesIn(target).size(), 2);
    }
}
// halvero-batch against the window's run on the same folder and settings, sample for sample: by
// default both load as the editor loads by default and post-process with the gallery's first preset;
// with --preset the tool takes the preset chosen in the window's list.
TEST_F(BatchRunWindow, TheToolWritesTheWindowsPictureByDefaultAndWithTheChosenPreset)
{
    // The gallery of the factory presets, as the editor shows it (the program's own holds one test
    // preset), in the window's hands for this test. Its tiles read their presets with every operator
    // the engine runs, as the editor with its factory add-on does (these tests start without it).
    const QString formerInstallation = CAppPaths::InstallationFolder();
    HDRPresetsDockWidget* const formerGallery = B()->m_pPresetsDock;
    HDRPresetsDockWidget* const formerGlobal = g_pHDRPresetsDockWidget;
    CAppPaths::SetInstallationFolder(QFileInfo(QStringLiteral(HALVERO_FACTORY_SETTINGS_DIR)).absolutePath());
    IHostServices* const host = HostServices();
    SetHostServices(nullptr);
    auto gallery = std::make_unique<HDRPresetsDockWidget>(QStringLiteral("Voreinstellungen"), nullptr);
    SetHostServices(host);
    B()->m_pPresetsDock = gallery.get();
    const auto restore = qScopeGuard(
        [&]
        {
            B()->m_pPresetsDock = formerGallery;
            gallery.reset();
            g_pHDRPresetsDockWidget = formerGlobal;
            CAppPaths::SetInstallationFolder(formerInstallation);
        });
    // The loading the editor starts with: the RAW development window at its defaults publishes them.
    DocumentSettings()->SetRawDev(SRawDevSettings::WindowDefaults());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Folder(QStringLiteral("home")));
    const QString runtime = Folder(QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    struct SCase
    {
        const char* name;
        int listIndex; // the window's post-processing list
    };
    for (const SCase& c : {SCase{"default", 0}, SCase{"preset", 3}})
    {
        SCOPED_TRACE(c.name);
        const QString source = Folder(QStringLiteral("src-%1").arg(QLatin1String(c.name)));
        for (const QString& file : Bracket("a", 500, 500))
            CopyInto(source, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
        Show(0, 0);
        ASSERT_GT(B()->m_pPPPresetComboBox->count(), c.listIndex);
        B()->m_pPPPresetComboBox->setCurrentIndex(c.listIndex);
        ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
        TypeSource(source);
        ASSERT_TRUE(WaitForScan());
        ASSERT_EQ(Rows(), 1);
        ChooseFormat(QStringLiteral(".tiff"));
        const QString window = Folder(QStringLiteral("window-%1").arg(QLatin1String(c.name)));
        B()->m_pTargetLineEdit->setText(window);
        const QString title = Titles(0);
        const HDRPresetGroupBox* tile = gallery->GetPresetGroupBox(HDRBatchWindow::s_uiCurrentPPPresetIdx);
        ASSERT_NE(tile, nullptr);
        const QString preset = tile->m_pPostProcessing->m_sSettingsPath;
        if (c.listIndex == 0)
            EXPECT_TRUE(preset.endsWith(QStringLiteral("/lumivexpp_v3_01_natural_balanced.ini"))) << preset.toStdString();
        RunToEnd();
        ASSERT_EQ(FilesIn(window), QStringList{title + QStringLiteral(".tiff")});

        const QString tool = Folder(QStringLiteral("tool-%1").arg(QLatin1String(c.name)));
        QStringList args{QStringLiteral("--target"), tool, QStringLiteral("--format"), QStringLiteral("tiff")};
        if (c.listIndex != 0)
            args << QStringLiteral("--preset") << preset;
        args << QStringLiteral("--row") << title << Bracket("a", 500, 500);
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(HALVERO_BATCH_EXE), args);
        ASSERT_TRUE(run.waitForFinished(300000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
        EXPECT_EQ(DifferingSamples(window + QLatin1Char('/') + title + QStringLiteral(".tiff"),
                                   tool + QLatin1Char('/') + title + QStringLiteral(".tiff")),
                  0);
    }
}

} // namespace run_test
