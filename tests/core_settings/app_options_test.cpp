// The program's options: records written whole and read whole, change notices naming exactly the
// parts that changed, and the engine's values following the application's record.
#include <QDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "settings/AppOptionsEngine.h"
#include "settings/CAppOptions.h"

namespace
{
// The parts of every notice a holder sends.
struct SNotices
{
    explicit SNotices(CAppOptions& options)
        : connection_(QObject::connect(&options, &CAppOptions::changed, [this](int parts) { parts_.push_back(parts); }))
    {
    }
    ~SNotices() { QObject::disconnect(connection_); }
    QMetaObject::Connection connection_;
    std::vector<int> parts_;
};
} // namespace

TEST(AppOptions, NoticesNameExactlyTheChangedParts)
{
    struct
    {
        const char* name;
        int written;
        std::function<void(SAppOptions&)> change;
        int expected; // 0: no notice
    } const cases[] = {
        {"a path", CAppOptions::eProgram, [](SAppOptions& o) { o.program.astrPaths[1] = QStringLiteral("/x"); },
         CAppOptions::eProgram},
        {"the same path again", CAppOptions::eProgram,
         [](SAppOptions& o) { o.program.astrPaths[1] = QStringLiteral("/x"); }, 0},
        {"the editor slot", CAppOptions::eExport, [](SAppOptions& o) { o.exported.uiEditorIndex = 2; },
         CAppOptions::eExport},
        {"the gamma", CAppOptions::eEngine, [](SAppOptions& o) { o.engine.dHDRGamma = 1.8; }, CAppOptions::eEngine},
        {"safety questions", CAppOptions::eAutomatics,
         [](SAppOptions& o) { o.automatics.bSafetyQuestions = false; }, CAppOptions::eAutomatics},
        {"the heat map", CAppOptions::eDisplay, [](SAppOptions& o) { o.display.bHeatmap = true; },
         CAppOptions::eDisplay},
        {"two parts at once", CAppOptions::eAll,
         [](SAppOptions& o)
         {
             o.engine.iPreviewScaleMode = 2;
             o.display.iLineColor = 0x123456;
         },
         CAppOptions::eEngine | CAppOptions::eDisplay},
        {"nothing", CAppOptions::eAll, [](SAppOptions&) {}, 0},
    };
    CAppOptions options;
    // A part's first write is reported even when it holds the defaults: nobody has handed them on yet.
    {
        SNotices notices(options);
        options.Change(CAppOptions::eProgram | CAppOptions::eExport | CAppOptions::eEngine |
                           CAppOptions::eAutomatics | CAppOptions::eDisplay,
                       [](SAppOptions&) {});
        EXPECT_EQ(notices.parts_, std::vector<int>{CAppOptions::eAll});
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SNotices notices(options);
        options.Change(c.written, c.change);
        EXPECT_EQ(notices.parts_, c.expected ? std::vector<int>{c.expected} : std::vector<int>{});
    }
}

TEST(AppOptions, FirstWriteOfEachPartIsReportedOnce)
{
    CAppOptions options;
    SNotices notices(options);
    options.SetDisplay([](SAppOptions::SDisplay&) {});
    options.SetDisplay([](SAppOptions::SDisplay&) {});
    options.Change(CAppOptions::eEngine, [](SAppOptions&) {});
    EXPECT_EQ(notices.parts_, (std::vector<int>{CAppOptions::eDisplay, CAppOptions::eEngine}));
}

TEST(AppOptions, SnapshotsAreNeverChangedByLaterWrites)
{
    CAppOptions options;
    const CAppOptions::Snapshot before = options.Get();
    options.Change(CAppOptions::eAutomatics, [](SAppOptions& o) { o.automatics.bAutoUndoStencil = true; });
    EXPECT_FALSE(before->automatics.bAutoUndoStencil);
    EXPECT_TRUE(options.Get()->automatics.bAutoUndoStencil);
    // A write that changes nothing keeps the record.
    const CAppOptions::Snapshot same = options.Get();
    options.Change(CAppOptions::eAutomatics, [](SAppOptions& o) { o.automatics.bAutoUndoStencil = true; });
    EXPECT_EQ(options.Get(), same);
}

TEST(AppOptions, FolderAndEditorOptionsAsTheProgramUsesThem)
{
    SAppOptions o;
    EXPECT_TRUE(o.Path(SAppOptions::SProgram::ePathResults).isEmpty());
    o.program.astrPaths[SAppOptions::SProgram::ePathResults] = QStringLiteral("/no/such/folder/anywhere");
    EXPECT_EQ(o.Path(SAppOptions::SProgram::ePathResults), QDir::current().absolutePath());
    o.program.astrPaths[SAppOptions::SProgram::ePathResults] = QDir::tempPath();
    EXPECT_EQ(o.Path(SAppOptions::SProgram::ePathResults), QDir::tempPath());
    // Only an existing executable file is an editor the program may start.
    o.exported.astrEditors[1] = QDir::tempPath();
    EXPECT_TRUE(o.Editor(SAppOptions::SExport::eEditorCS6).isEmpty());
    o.exported.astrEditors[1] = QStringLiteral("/bin/sh");
    EXPECT_EQ(o.Editor(SAppOptions::SExport::eEditorCS6), QStringLiteral("/bin/sh"));
    EXPECT_TRUE(o.Editor(static_cast<SAppOptions::SExport::EEditor>(7)).isEmpty());
}

// The application's record reaches the engine: every value that changed, read back from the engine.
TEST(AppOptionsEngine, EngineValuesFollowTheApplicationsRecord)
{
    AppOptions()->Change(CAppOptions::eAll,
                         [](SAppOptions& o)
                         {
                             o.engine.dHDRGamma = 1.5;
                             o.engine.bOpenCL = false;
                             o.engine.fCompressionLevel = 0.8f;
                             o.engine.dPreviewSize = 3.0;
                             o.engine.iPreviewScaleMode = 2;
                             o.engine.fTM3dPosition = 0.25f;
                             o.display.iBackgroundColor = 0x336699;
                             o.display.iHighlightColor = 0xFFFFFF;
                             o.display.fHighlightOpacity = 0.09f;
                             o.display.bSmoothDisplay = false;
                             o.display.bHeatmap = true;
                             o.display.bPainterPanorama = true;
                         });
    AppOptions()->HandOn(CAppOptions::eEngine); // the OpenCL option reaches the engine in full only
    MP_UI_SetSaveTimeLineMode(1);
    AppOptions()->Change(CAppOptions::eProgram, [](SAppOptions& o) { o.program.bUndoSave = !o.program.bUndoSave; });
    EXPECT_EQ(MP_UI_GetHDRGammaValue(), 1.5f);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 1);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 4);
    EXPECT_EQ(MP_UI_GetPreviewSize(), 3.0f);
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 2);
    EXPECT_EQ(MP_UI_GetTM3dIterations(), 5);
    EXPECT_EQ(MP_UI_GetSaveTimeLineMode(), 0); // undo steps are never kept in projects
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x336699);
    EXPECT_EQ(MP_UI_GetHighlightColor(), 0xFFFFFF);
    EXPECT_EQ(MP_UI_GetHighlightOpacity(), 0.09f);
    EXPECT_EQ(MP_UI_GetDisplayQualityMode(), 0);
    EXPECT_EQ(MP_UI_GetHeatmapMode(), 1);
    EXPECT_EQ(MP_UI_GetPainterPanoramaMode(), 1);

    // A value the model set for its own time (the series fits the preview size) stays when another
    // option of the same part changes.
    MP_UI_SetPreviewSize(0.7f);
    AppOptions()->Change(CAppOptions::eEngine, [](SAppOptions& o) { o.engine.dHDRGamma = 2.0; });
    EXPECT_EQ(MP_UI_GetHDRGammaValue(), 2.0f);
    EXPECT_EQ(MP_UI_GetPreviewSize(), 0.7f);

    AppOptions()->Reset();
    AppOptions()->HandOn(CAppOptions::eEngine);
    EXPECT_EQ(MP_UI_GetHeatmapMode(), 0);
    EXPECT_EQ(MP_UI_GetPainterPanoramaMode(), 0);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 0);
    MP_UI_SetCalcForceMode(0);
}

// An option change never waits for the engine: while another thread holds the engine lock (a render
// runs) the change returns at once, and its values are in place before the next job reads them.
TEST(AppOptionsEngine, AChangeDuringAJobWaitsForTheJobNotTheWriter)
{
    ForgetAppliedAppOptions();
    AppOptions()->Change(CAppOptions::eEngine | CAppOptions::eDisplay,
                         [](SAppOptions& o)
                         {
                             o.engine.dHDRGamma = 2.2;
                             o.display.bHeatmap = false;
                         });
    ASSERT_EQ(MP_UI_GetHDRGammaValue(), 2.2f);

    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    float gammaInJob = 0.0f;
    std::thread job(
        [&]
        {
            const MP::EngineLock lock;
            std::unique_lock<std::mutex> l(m);
            held = true;
            cv.notify_all();
            cv.wait(l, [&] { return release; });
            // The job that held the lock meanwhile keeps the values it started with.
            gammaInJob = MP_UI_GetHDRGammaValue();
        });
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return held; });
    }
    // Two changes while the lock is held: both return without the lock, the newest values win.
    AppOptions()->Change(CAppOptions::eEngine, [](SAppOptions& o) { o.engine.dHDRGamma = 1.6; });
    AppOptions()->Change(CAppOptions::eEngine | CAppOptions::eDisplay,
                         [](SAppOptions& o)
                         {
                             o.engine.dHDRGamma = 1.8;
                             o.display.bHeatmap = true;
                         });
    EXPECT_TRUE(AppOptionsPendingForEngine());
    {
        std::lock_guard<std::mutex> l(m);
        release = true;
    }
    cv.notify_all();
    job.join();
    EXPECT_EQ(gammaInJob, 2.2f);
    {
        // The next job finds them in place.
        const MP::EngineLock lock;
        EXPECT_FALSE(AppOptionsPendingForEngine());
        EXPECT_EQ(MP_UI_GetHDRGammaValue(), 1.8f);
        EXPECT_EQ(MP_UI_GetHeatmapMode(), 1);
    }

    AppOptions()->Reset();
    AppOptions()->HandOn(CAppOptions::eEngine | CAppOptions::eDisplay);
    EXPECT_EQ(MP_UI_GetHeatmapMode(), 0);
    MP_UI_SetCalcForceMode(0);
}
