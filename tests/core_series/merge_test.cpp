// The merge of a series: routing of the weight and finishing kernels, passes, messages, refusals.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "series/CAlignmentThread.h"
#include "host/COptions.h"
#include "exposure/ExposureKernels.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "load/MP_stage.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
struct Run
{
    std::string name;
    unsigned w;
    float p00, p20, p50;
};
std::vector<Run> g_runs;
bool g_cancelOnRun = false;

bool Record(const char* name, unsigned w, unsigned, const MP_Params* p)
{
    g_runs.push_back({name, w, p->p[0][0], p->p[2][0], p->p[5][0]});
    if (g_cancelOnRun)
        MP_UI_SetIsCalculatingCancelRequest(1);
    return false; // the routing is the point; no kernel runs
}

// Band jobs of one kind as the workers start them: result, master image and rows.
struct Band
{
    const unsigned short* result;
    const unsigned short* master;
    int first, last;
};
std::mutex g_bandsMutex;
std::vector<Band> g_bands;

void RecordBands(EAlignmentType type)
{
    g_bands.clear();
    CAlignmentThread::sm_testHook = [type](CAlignmentThread* job) {
        if (job->m_eType != type)
            return;
        std::lock_guard<std::mutex> lock(g_bandsMutex);
        g_bands.push_back({job->m_pHDRData->hdrpicture, job->m_pHDRData->masterpicture, job->m_iFirstRow,
                           job->m_iLastRow});
    };
}

class Merge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        g_runs.clear();
        SetExposureKernelHook(Record);
        m_iTiming = MP_UI_GetShowExexcuteKernelOutput();
        MP_UI_SetShowExexcuteKernelOutput(0); // the engine starts with it on; the closing message is bare
    }
    void TearDown() override
    {
        SetExposureKernelHook(nullptr);
        CAlignmentThread::sm_testHook = nullptr;
        MP_UI_SetHeatmapMode(0);
        MP_UI_SetShowExexcuteKernelOutput(m_iTiming);
        g_cancelOnRun = false;
        MP_UI_SetIsCalculatingCancelRequest(0);
        ResetHost();
    }

    // n exposures 12 x 8 (preview 6 x 4), luminances 0.2, 0.4, ...; the middle one is the master.
    std::unique_ptr<CExposureSeries> MakeSeries(int n, const char* kernel)
    {
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        for (int i = 0; i < n; ++i)
        {
            CExposure* e = MakeExposure(12, 8, 6, 4, 0.2f * float(i + 1), i + 1);
            e->m_fGlobalWeight = 0.25f * float(i + 1);
            s->AddExposure(e);
        }
        s->SetMaster(s->m_vecExposures[n / 2]);
        s->m_strKernelName = kernel;
        for (int r = 0; r < 10; ++r)
            s->m_fParameters[r][0] = 0.3f;
        return s;
    }
    int m_iTiming = 0;

    static std::vector<std::string> Names()
    {
        std::vector<std::string> v;
        for (auto& r : g_runs)
            v.push_back(r.name);
        return v;
    }
};

TEST_F(Merge, WeightKernelParametersPerExposure)
{
    auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
    ASSERT_TRUE(s->HDR(true, true));
    ASSERT_GE(g_runs.size(), 3u);
    const float mL = s->m_pMaster->m_fAvgLuminance;
    for (int k = 0; k < 3; ++k)
    {
        const CExposure* e = s->m_vecExposures[k];
        EXPECT_EQ(g_runs[k].name, "MP_calcPixelFastHDRentropy");
        EXPECT_EQ(g_runs[k].p20, 0.75f * e->m_fGlobalWeight + 0.25f);
        EXPECT_EQ(g_runs[k].p50, std::max(0.1f, mL / ((1.0f + e->m_fAvgLuminance) * 0.5f)));
    }
    // preview mode on: one pass, sharpened once
    const auto names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("MP_calcPixelSharpen")), 1);
}

TEST_F(Merge, OneActiveExposureAveragesAndDetailRemovalRunsNoKernel)
{
    auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
    s->m_vecExposures[0]->m_bActive = false;
    s->m_vecExposures[2]->m_bActive = false;
    ASSERT_TRUE(s->HDR(true, true));
    EXPECT_EQ(g_runs[0].name, "MP_calcPixelHDRaverage");

    g_runs.clear();
    auto d = MakeSeries(3, "MP_calcPixelDetailMedian");
    ASSERT_TRUE(d->HDR(true, true));
    for (auto& n : Names())
        EXPECT_TRUE(n == "MP_calcPixelDeNoiseMinMax" || n == "MP_calcPixelbwpoint" || n == "MP_calcPixelSharpen") << n;
    // the detail maps hold only 0 or 0xFFFF before the normalisation and smoothing; the result is filled
    EXPECT_NE(d->m_pusPreviewBuffer, nullptr);
}

TEST_F(Merge, DenoiseThresholdAndSharpenOnlyInThePreviewPass)
{
    struct Case
    {
        float denoise;
        bool preview;
        long denoiseRuns, sharpenRuns, bwRuns;
    };
    for (const Case& c : {Case{0.005f, true, 2, 1, 1}, Case{0.004f, true, 0, 1, 1}, Case{0.005f, false, 4, 1, 2}})
    {
        g_runs.clear();
        auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
        s->m_fParameters[2][0] = c.denoise;
        COptions::getInstance()->m_bPreviewMode = c.preview;
        ASSERT_TRUE(s->HDR(true, true));
        const auto n = Names();
        EXPECT_EQ(std::count(n.begin(), n.end(), std::string("MP_calcPixelDeNoiseMinMax")), c.denoiseRuns);
        EXPECT_EQ(std::count(n.begin(), n.end(), std::string("MP_calcPixelSharpen")), c.sharpenRuns);
        EXPECT_EQ(std::count(n.begin(), n.end(), std::string("MP_calcPixelbwpoint")), c.bwRuns);
        for (auto& r : g_runs)
        {
            if (r.name == "MP_calcPixelSharpen")
            {
                EXPECT_EQ(r.w, s->m_uiPreviewWidth); // the preview size
            }
        }
        EXPECT_EQ(COptions::getInstance()->m_bPreviewMode, c.preview);
    }
}

TEST_F(Merge, MessagesOfTheReportingPassInOrder)
{
    auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
    COptions::getInstance()->m_bPreviewMode = false;
    ASSERT_TRUE(s->HDR(true, true));
    const QStringList want = {"Berechne HDR-Bild",           "Erzeuge Gewichtungsmaps",
                              "Normalisiere Gewichtungsmaps", "Glätte Gewichtungsmaps",
                              "Fusioniere Belichtungsreihe", "Entrausche HDR-Bild",
                              "Automatischer Schwarz/Weißpunkt", "HDR-Berechnung abgeschlossen"};
    EXPECT_EQ(Messages(3), want); // two passes, messages from the second only
}

TEST_F(Merge, RefusalsChangeNothing)
{
    auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
    s->RememberState();
    const int panorama = MP_UI_GetPanoramaMode();
    EXPECT_FALSE(s->HDR(false, true));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(g_runs.empty());
    EXPECT_EQ(MP_UI_GetPanoramaMode(), panorama);
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
    EXPECT_EQ(HeadlessHostServices()->ChangeCount(), 0);

    for (CExposure* e : s->m_vecExposures)
        e->m_bActive = false;
    EXPECT_FALSE(s->HDR(true, true)); // no active exposure: nothing runs
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(g_runs.empty());
}

TEST_F(Merge, RealRunFillsTheResultAlikeForAnyThreading)
{
    SetExposureKernelHook(nullptr);
    std::vector<std::vector<unsigned short>> results;
    for (int mode : {1, 0})
    {
        MP_UI_SetUseMultithreadingMode(mode);
        auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
        COptions::getInstance()->m_bPreviewMode = false;
        ASSERT_TRUE(s->HDR(true, true));
        ASSERT_NE(s->m_pusBuffer, nullptr);
        std::vector<unsigned short> full(s->m_pusBuffer, s->m_pusBuffer + 12 * 8 * 3);
        EXPECT_NE(*std::max_element(full.begin(), full.end()), 0);
        results.push_back(full);
    }
    EXPECT_EQ(results[0], results[1]);
}

// A full-size manual map known to hold only zeros is not read: the merge takes one shared zero block
// instead, with the same result. The flag is what decides, so a map written behind its back (which every
// writer must reset) would be ignored, and a map whose flag is reset is merged as written.
TEST_F(Merge, ManualMapsKnownToBeZeroAreMergedFromOneSharedBlock)
{
    SetExposureKernelHook(nullptr);
    COptions::getInstance()->m_bPreviewMode = false;
    const size_t pixels = 12 * 8;
    auto run = [&](bool known, short painted)
    {
        auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
        s->ClearManualWeightmaps();
        for (CExposure* e : s->m_vecExposures)
        {
            EXPECT_TRUE(e->m_bManualMapZero);
            e->m_bManualMapZero = known;
        }
        std::fill(s->m_vecExposures[0]->m_psManualWeightMap,
                  s->m_vecExposures[0]->m_psManualWeightMap + pixels / 2, painted);
        EXPECT_TRUE(s->HDR(true, true));
        return std::vector<unsigned short>(s->m_pusBuffer, s->m_pusBuffer + pixels * 3);
    };
    const std::vector<unsigned short> shared = run(true, 0);
    EXPECT_EQ(run(false, 0), shared);
    EXPECT_EQ(run(true, -32768), shared);
    EXPECT_NE(run(false, -32768), shared);
}

// Fresh maps arrive cleared; loading a swapped-out map writes it.
TEST_F(Merge, FreshManualMapsAreKnownZeroAndLoadingOneIsNot)
{
    CExposure* e = MakeExposure(12, 8, 6, 4, 0.4f, 1);
    EXPECT_FALSE(e->m_bManualMapZero) << "the helper paints its maps";
    CExposure fresh;
    fresh.m_uiWidth = 12;
    fresh.m_uiHeight = 8;
    fresh.m_uiPreviewWidth = 6;
    fresh.m_uiPreviewHeight = 4;
    ASSERT_TRUE(fresh.CreateBuffer());
    EXPECT_TRUE(fresh.m_bManualMapZero);
    {
        CAlignmentScheduler sched(0);
        sched.Enqueue(eLOAD_BUFFERS)->m_pExposure = &fresh;
        sched.Process();
    }
    EXPECT_FALSE(fresh.m_bManualMapZero);
    delete e;
}

TEST_F(Merge, NoMemoryForTheResultAbandonsTheMergeAndKeepsTheSeries)
{
    auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
    s->m_uiWidth = 1u << 30;
    s->m_uiHeight = 1u << 30;
    EXPECT_FALSE(s->HDR(true, true));
    EXPECT_EQ(s->m_vecExposures.size(), 2);
    EXPECT_EQ(LevelOf("Arbeitsspeicher"), 2);
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
}

TEST_F(Merge, CancelDuringTheMergeIsNoResult)
{
    auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
    s->RememberState();
    ASSERT_FALSE(s->HasStateChanged(false));
    g_cancelOnRun = true;
    EXPECT_FALSE(s->HDR(true, true));
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_TRUE(s->HasStateChanged(false)); // the snapshot is empty: the next merge runs
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
}

TEST_F(Merge, FusionBandsCoverEveryRowOnce)
{
    // 4 x 1000, previews of the same size: one pass fuses 1000 rows
    struct Case
    {
        int fusion, stages;
        float divisor;
    };
    for (const Case& c : {Case{1, 8, 256.0f}, Case{0, 2, 64.0f}})
    {
        SCOPED_TRACE(c.fusion);
        SMergeSettings merge;
        merge.iFusionIndex = c.fusion;
        DocumentSettings()->SetMerge(merge);
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        for (int i = 0; i < 2; ++i)
            s->AddExposure(MakeExposure(4, 1000, 4, 1000, 0.3f + 0.3f * float(i), i + 1));
        s->SetMaster(s->m_vecExposures[0]);
        s->m_strKernelName = "MP_calcPixelFastHDRentropy";
        RecordBands(eFUSION);
        ASSERT_TRUE(s->HDR(true, true));
        DocumentSettings()->SetMerge(SMergeSettings());

        std::vector<Band> full;
        for (const Band& b : g_bands)
            if (b.result == s->m_pusPreviewBuffer)
                full.push_back(b);
        ASSERT_EQ(full.size(), size_t(32 * c.stages));
        // the bands of all stages run side by side in one wave; their limits stay those of the stages
        std::sort(full.begin(), full.end(), [](const Band& a, const Band& b) { return a.first < b.first; });
        int prev = 0;
        for (int r = 0; r < c.stages; ++r)
        {
            const float f = float(r) / float(c.stages);
            for (int j = 1; j <= 32; ++j)
            {
                const Band& b = full[size_t(r * 32 + j - 1)];
                const int end = std::min(1000, int(f * 1000.0f + 1000.0f * float(j) / c.divisor));
                EXPECT_EQ(b.first, prev) << r << " " << j;
                EXPECT_EQ(b.last, end) << r << " " << j;
                prev = b.last;
            }
        }
        EXPECT_EQ(prev, 1000);
        if (c.fusion == 1)
        {
            EXPECT_EQ(full[0].first, 0);
            EXPECT_EQ(full[0].last, 3);
            EXPECT_EQ(full[31].last, 125);
            EXPECT_EQ(full[32].first, 125);
            EXPECT_EQ(full[32].last, 128);
        }
    }
}

TEST_F(Merge, MasterImageFallsBackWhenTheMasterIsInactive)
{
    // luminances of three exposures, the master (index 1) inactive; which image the fusion takes as master
    struct Case
    {
        float lum[3];
        int want;
    };
    for (const Case& c : {Case{{0.2f, 0.4f, 0.45f}, 2}, // the last active one below 0.5
                          Case{{0.3f, 0.4f, 0.9f}, 0},   // only the first is below 0.5
                          Case{{0.6f, 0.7f, 0.9f}, 2}})  // none below 0.5: active slot n / 2 = 1
    {
        g_runs.clear();
        auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
        for (int i = 0; i < 3; ++i)
            s->m_vecExposures[i]->m_fAvgLuminance = c.lum[i];
        s->m_vecExposures[1]->m_bActive = false;
        RecordBands(eFUSION);
        ASSERT_TRUE(s->HDR(true, true));
        ASSERT_FALSE(g_bands.empty());
        EXPECT_EQ(g_bands[0].master, s->m_vecExposures[c.want]->m_pusPreviewBuffer) << c.want;
        // the master luminance is still the inactive master's own
        ASSERT_GE(g_runs.size(), 2u);
        EXPECT_EQ(g_runs[1].p50, std::max(0.1f, c.lum[1] / ((1.0f + c.lum[2]) * 0.5f)));
    }
    // an active master is the master image
    auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
    RecordBands(eFUSION);
    ASSERT_TRUE(s->HDR(true, true));
    ASSERT_FALSE(g_bands.empty());
    EXPECT_EQ(g_bands[0].master, s->m_vecExposures[1]->m_pusPreviewBuffer);
}

TEST_F(Merge, HeatMapReplacesTheResultWithTheMeanLuminanceRamp)
{
    auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
    s->m_vecExposures[1]->m_bActive = false; // only the active images count
    MP_UI_SetHeatmapMode(1);
    ASSERT_TRUE(s->HDR(true, true));
    EXPECT_TRUE(Messages(3).contains("Erzeuge Luminanz-Karte"));

    // magenta, blue, cyan, green, yellow, red; 256 entries over the five steps
    const float keys[6][3] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const CExposure* a = s->m_vecExposures[0];
    const CExposure* b = s->m_vecExposures[2];
    const unsigned pixels = s->m_uiPreviewWidth * s->m_uiPreviewHeight;
    ASSERT_EQ(a->m_uiPreviewWidth * a->m_uiPreviewHeight, pixels);
    const int32_t c = 65536 / 2;
    for (unsigned i = 0; i < pixels; ++i)
    {
        int32_t sum = 0;
        for (int k = 0; k < 3; ++k)
            sum += a->m_pusPreviewBuffer[i * 3 + k] + b->m_pusPreviewBuffer[i * 3 + k];
        const int index = std::min(255, std::max(0, (((sum / 3) >> 8) * c) >> 16));
        const float t = float(index) * (1.0f / 256.0f) * 5.0f;
        const int j = int(std::floor(t));
        const float f = t - float(j);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(s->m_pusPreviewBuffer[i * 3 + k],
                      static_cast<unsigned short>(((1.0f - f) * keys[j][k] + f * keys[j + 1][k]) * 65535.0f))
                << i << " " << k;
    }
}

TEST_F(Merge, EveryMergeCountsAChangeAndTheThirdUnselectsTheTimeline)
{
    auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
    for (int merge = 1; merge <= 3; ++merge)
    {
        ASSERT_TRUE(s->HDR(true, true));
        EXPECT_EQ(HeadlessHostServices()->ChangeCount(), merge);
        EXPECT_EQ(HeadlessHostServices()->Notifications().count("unselect"), merge > 2 ? 1 : 0) << merge;
    }
    // the document-changed notification comes before the merge fits the preview to the screen
    const QStringList n = HeadlessHostServices()->Notifications();
    EXPECT_LT(n.indexOf("changed"), n.indexOf("fit"));
    s->RememberState();
    EXPECT_FALSE(s->HDR(false, true));
    EXPECT_EQ(HeadlessHostServices()->ChangeCount(), 3);
}

TEST_F(Merge, TimingLinesOnlyWithTheTimingOutput)
{
    auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
    MP_UI_SetShowExexcuteKernelOutput(1);
    ::testing::internal::CaptureStdout();
    const bool ok = s->HDR(true, true);
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    ASSERT_TRUE(ok);
    const QString ms = QStringLiteral(" *\\d+\\.\\d{4} ms ");
    const QStringList lines = {
        QString(61, '_'),
        ms + "Time since last HDR - MP_buffer_size: \\d+",
        QStringLiteral("Resolution \\(%1,%2\\) - Megapixel: \\d+\\.\\d+ - Preview scaling: \\d+\\.\\d+")
            .arg(s->m_uiPreviewWidth)
            .arg(s->m_uiPreviewHeight),
        ms + "normalize weightmaps",
        ms + "HDR Glättung",
        ms + "HDR fusion",
        ms + "Luminance Correction", // the manual maps hold de-ghosting weights
        ms + "get black/white point: Min:-?\\d+\\.\\d+ Max:-?\\d+\\.\\d+",
        ms + "HDR calculation time - MP_buffer_size: \\d+ \\( *\\d+\\.\\d\\d Megapixel/s\\)"};
    int from = 0;
    for (const QString& line : lines)
    {
        const QRegularExpression re("^" + line + "$", QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = re.match(out, from);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString() << "\n" << out.toStdString();
        from = int(m.capturedEnd());
    }
    // the closing message carries the throughput
    const QStringList msg = Messages(3);
    ASSERT_FALSE(msg.isEmpty());
    EXPECT_TRUE(QRegularExpression("^HDR-Berechnung abgeschlossen \\( *\\d+\\.\\d\\d Megapixel/s\\)$")
                    .match(msg.last())
                    .hasMatch())
        << msg.last().toStdString();

    // with the heat map the luminance-map line is the last one
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    MP_UI_SetHeatmapMode(1);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(s->HDR(true, true));
    EXPECT_TRUE(QString::fromStdString(::testing::internal::GetCapturedStdout()).contains(" ms Luminance Map\n"));
    EXPECT_TRUE(QRegularExpression("^HDR-Berechnung abgeschlossen *\\d+\\.\\d{4} ms Luminance Map$")
                    .match(Messages(3).last())
                    .hasMatch());

    // a detail-removal method times itself
    auto d = MakeSeries(2, "MP_calcPixelDetailMedian");
    MP_UI_SetHeatmapMode(0);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(d->HDR(true, true));
    EXPECT_TRUE(QString::fromStdString(::testing::internal::GetCapturedStdout()).contains(" ms DetailRemove\n"));

    // without the timing output: nothing written, the bare text
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    MP_UI_SetHeatmapMode(0);
    MP_UI_SetShowExexcuteKernelOutput(0);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(s->HDR(true, true));
    const QString quiet = QString::fromStdString(::testing::internal::GetCapturedStdout());
    EXPECT_FALSE(quiet.contains(" ms ")) << quiet.toStdString();
    EXPECT_EQ(Messages(3).last(), "HDR-Berechnung abgeschlossen");
}

TEST_F(Merge, SyntheticImagesAreRedoneWhenMadeInTheOtherPreviewMode)
{
    // made with preview mode on or off; the merge with preview mode on (one pass) or off (preview pass,
    // then full size): the passes that re-expose it, in order
    struct Case
    {
        bool madeInPreview, mergePreview;
        std::string passes;
    };
    for (const Case& c : {Case{true, true, ""}, Case{false, true, "0"}, Case{true, false, "1"},
                          Case{false, false, "01"}})
    {
        SCOPED_TRACE(std::to_string(c.madeInPreview) + " " + std::to_string(c.mergePreview));
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        s->AddExposure(MakeExposure(24, 16, 12, 8, 0.4f, 1));
        s->AddExposure(MakeExposure(24, 16, 12, 8, 0.6f, 2));
        s->SetMaster(s->m_vecExposures[0]);
        s->m_strKernelName = "MP_calcPixelFastHDRentropy";
        CExposure* synthetic = s->m_vecExposures[1];
        synthetic->m_bSynthetic = true;
        synthetic->m_fExposureValue = 0.7f;
        synthetic->m_bSyntheticPreviewOnly = c.madeInPreview;
        synthetic->m_bActive = false; // inactive ones are redone too
        s->RecalcPreviewSeries();     // previews at the size the engine gives, before counting
        g_runs.clear();
        COptions::getInstance()->m_bPreviewMode = c.mergePreview;
        ASSERT_TRUE(s->HDR(true, true));
        std::string passes;
        int pass = 0; // one black/white point per pass
        for (const auto& r : g_runs)
        {
            if (r.name == "MP_calcPixelReExposePicture")
            {
                passes += char('0' + pass);
                EXPECT_EQ(r.p00, 0.5f);
            }
            pass += r.name == "MP_calcPixelbwpoint" ? 1 : 0;
        }
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(synthetic->m_bSyntheticPreviewOnly, c.mergePreview);
        EXPECT_EQ(synthetic->m_fExposureValue, 0.7f);
    }
}

TEST_F(Merge, ManualWeightTableFollowsTheDeGhostingIntensity)
{
    for (float intensity : {0.2f, 1.0f})
    {
        MP_Pre_calcPixelMWtable(intensity);
        const std::vector<int16_t> want(MP_mwtemp_table, MP_mwtemp_table + MP_TABLE_SIZE);
        MP_Pre_calcPixelMWtable(0.5f);
        ASSERT_NE(std::vector<int16_t>(MP_mwtemp_table, MP_mwtemp_table + MP_TABLE_SIZE), want);

        SRawDevSettings raw = SRawDevSettings::WindowDefaults();
        raw.fDeGhostBlend = intensity;
        DocumentSettings()->SetRawDev(raw);
        auto s = MakeSeries(2, "MP_calcPixelFastHDRentropy");
        ASSERT_TRUE(s->HDR(true, true));
        EXPECT_EQ(std::vector<int16_t>(MP_mwtemp_table, MP_mwtemp_table + MP_TABLE_SIZE), want) << intensity;
    }
}
} // namespace

// A merge joins the rows as the document's panorama mode says, whatever the engine held before, and
// leaves the engine with the document's mode.
TEST_F(Merge, PanoramaModeComesFromTheDocumentSettings)
{
    SetExposureKernelHook(nullptr);
    COptions::getInstance()->m_bPreviewMode = true;
    auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
    s->m_fParameters[4][0] = 1.0f; // smoothing radius of a few pixels on the 12 x 8 maps
    const auto merged = [&](bool panorama)
    {
        SPostProcessingModes modes = DocumentSettings()->PostProcessingModes();
        modes.bPanorama = panorama;
        DocumentSettings()->SetPostProcessingModes(modes);
        MP_UI_SetPanoramaMode(panorama ? 0 : 1);
        EXPECT_TRUE(s->HDR(true, true));
        EXPECT_EQ(MP_UI_GetPanoramaMode(), panorama ? 1 : 0);
        return std::vector<unsigned short>(s->m_pusPreviewBuffer, s->m_pusPreviewBuffer + 6 * 4 * 3);
    };
    const std::vector<unsigned short> apart = merged(false);
    const std::vector<unsigned short> joined = merged(true);
    EXPECT_NE(apart, joined);
    EXPECT_EQ(merged(false), apart);
}

// The painter's panorama mode makes a merge smooth its weight maps with joined rows, exactly as the
// engine's panorama setting does, but the setting itself never changes: a thread reading it a thousand
// times while merges run only ever sees the user's value.
TEST_F(Merge, PainterPanoramaMergeJoinsRowsWithoutSwitchingTheEngineSetting)
{
    SetExposureKernelHook(nullptr);
    COptions::getInstance()->m_bPreviewMode = true;
    auto s = MakeSeries(3, "MP_calcPixelFastHDRentropy");
    s->m_fParameters[4][0] = 1.0f; // smoothing radius of a few pixels on the 12 x 8 maps
    auto merged = [&]
    {
        EXPECT_TRUE(s->HDR(true, true));
        return std::vector<unsigned short>(s->m_pusPreviewBuffer, s->m_pusPreviewBuffer + 6 * 4 * 3);
    };
    // The reference: the painter's mode with the document's panorama mode on as well.
    const auto setPanorama = [](bool on)
    {
        SPostProcessingModes modes = DocumentSettings()->PostProcessingModes();
        modes.bPanorama = on;
        DocumentSettings()->SetPostProcessingModes(modes);
    };
    MP_UI_SetPainterPanoramaMode(1);
    setPanorama(false);
    s->m_fParameters[4][0] = 0.0f;
    const std::vector<unsigned short> unsmoothed = merged();
    s->m_fParameters[4][0] = 1.0f;
    setPanorama(true);
    const std::vector<unsigned short> panorama = merged();
    setPanorama(false);
    ASSERT_NE(unsmoothed, panorama) << "the fixture must show the smoothing";
    // The reference merge left the engine's setting on; a merge with the document's mode off puts it
    // back before the watch begins.
    ASSERT_EQ(merged(), panorama);
    ASSERT_EQ(MP_UI_GetPanoramaMode(), 0);

    std::atomic<bool> done{false};
    std::atomic<int> switched{0};
    std::thread reader(
        [&]
        {
            for (int round = 0; round < 1000; ++round)
            {
                if (MP_UI_GetPanoramaMode() != 0)
                    ++switched;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            done = true;
        });
    int merges = 0, mismatches = 0;
    while (!done.load() || merges == 0)
    {
        if (merged() != panorama)
            ++mismatches;
        ++merges;
    }
    reader.join();
    MP_UI_SetPainterPanoramaMode(0);
    EXPECT_EQ(switched.load(), 0) << "over " << merges << " merges";
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
}

// A merge told that it is the last reader of the full-size frames gives their memory back behind its
// fusion: the result is the same, bit for bit, for either fusion and any threading, and the frames,
// weight maps and manual maps are freed after it. Where a step after the fusion reads them (painted
// weights call for the luminance balance, the luminance map) or no full-size pass runs, nothing is
// given back or freed. The request holds for one merge.
TEST_F(Merge, LastReaderOfTheFullSizeFramesGivesThemBackWithTheSameResult)
{
    SetExposureKernelHook(nullptr);
    struct Case
    {
        int fusion, threading;
        bool painted, heat, previewOnly;
    };
    const Case cases[] = {
        {1, 1, false, false, false}, {1, 0, false, false, false}, {0, 1, false, false, false},
        {1, 1, true, false, false},  {1, 1, false, true, false},  {1, 1, false, false, true},
    };
    // 600 x 200 frames: a round of the fusion spans whole pages of every frame and weight map.
    const unsigned w = 600, h = 200, pw = 150, ph = 50;
    auto merge = [&](const Case& c, bool lastRead)
    {
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        for (int i = 0; i < 3; ++i)
            s->AddExposure(MakeExposure(w, h, pw, ph, 0.2f + 0.25f * float(i), i + 1));
        s->SetMaster(s->m_vecExposures[1]);
        s->m_strKernelName = "MP_calcPixelFastHDRentropy";
        for (int r = 0; r < 10; ++r)
            s->m_fParameters[r][0] = 0.3f;
        s->ClearManualWeightmaps();
        if (c.painted)
        {
            std::fill(s->m_vecExposures[0]->m_psManualWeightMap,
                      s->m_vecExposures[0]->m_psManualWeightMap + size_t(w) * h / 3, short(-20000));
            s->m_vecExposures[0]->m_bManualMapZero = false;
        }
        SMergeSettings settings;
        settings.iFusionIndex = c.fusion;
        DocumentSettings()->SetMerge(settings);
        MP_UI_SetUseMultithreadingMode(c.threading);
        MP_UI_SetHeatmapMode(c.heat ? 1 : 0);
        COptions::getInstance()->m_bPreviewMode = c.previewOnly;
        s->m_bFullSizeFramesLastRead = lastRead;
        EXPECT_TRUE(s->HDR(true, true));
        EXPECT_FALSE(s->m_bFullSizeFramesLastRead);
        DocumentSettings()->SetMerge(SMergeSettings());
        MP_UI_SetUseMultithreadingMode(1);
        return s;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "fusion " << c.fusion << " threading " << c.threading << " painted "
                                        << c.painted << " heat " << c.heat << " preview only " << c.previewOnly);
        const auto kept = merge(c, false);
        const auto given = merge(c, true);
        const bool full = !c.previewOnly;
        const unsigned short* a = full ? kept->m_pusBuffer : kept->m_pusPreviewBuffer;
        const unsigned short* b = full ? given->m_pusBuffer : given->m_pusPreviewBuffer;
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const size_t samples = size_t(full ? w * h : pw * ph) * 3;
        EXPECT_NE(*std::max_element(a, a + samples), 0);
        EXPECT_TRUE(std::equal(a, a + samples, b));
        const bool freed = !c.painted && !c.heat && !c.previewOnly;
        for (const CExposure* e : given->m_vecExposures)
        {
            EXPECT_EQ(e->m_pusBuffer == nullptr, freed);
            EXPECT_EQ(e->m_pusWeightMap == nullptr, freed);
            EXPECT_EQ(e->m_psManualWeightMap == nullptr, freed);
            // The previews stay in every case.
            EXPECT_NE(e->m_pusPreviewBuffer, nullptr);
        }
        if (!freed)
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(std::equal(kept->m_vecExposures[i]->m_pusBuffer,
                                       kept->m_vecExposures[i]->m_pusBuffer + size_t(w) * h * 3,
                                       given->m_vecExposures[i]->m_pusBuffer));
        }
    }
    COptions::getInstance()->m_bPreviewMode = false;
}
