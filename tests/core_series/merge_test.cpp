// The merge of a series: routing of the weight and finishing kernels, passes, messages, refusals.
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "COptions.h"
#include "ExposureKernels.h"
#include "IHostServices.h"
#include "MP_calc.h"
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

class Merge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        g_runs.clear();
        SetExposureKernelHook(Record);
    }
    void TearDown() override
    {
        SetExposureKernelHook(nullptr);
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
} // namespace
