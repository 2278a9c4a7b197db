// Fitting the preview size to the preview area and rebuilding the previews.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "series/CAlignmentThread.h"
#include "series/CExposureSeries.h"
#include "exposure/ExposureKernels.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
// The expected size is worked out with the same float steps as the fitting, so the results can be
// compared exactly rather than within a tolerance.
TEST(MergePreview, FittingToTheArea)
{
    int w = 0, h = 0;
    // shrinks by 0.999 until the size is below the area minus 10 on both sides
    float W = 6000.0f, H = 4000.0f;
    // The limits are the area 1210 x 810 less 10 on each side. Both sides shrink by the same
    // factor, which keeps 3:2, and the loop stops at 1199 x 799, about 0.958 megapixels.
    while (int(W) >= 1200 || int(H) >= 800)
        W *= 0.999f, H *= 0.999f;
    const float want = float(int(H)) * float(int(W)) / 1000000.0f;
    EXPECT_EQ(CExposureSeries::FitPreviewMegapixels(6000, 4000, 1210, 810, 1, &w, &h), want);
    EXPECT_EQ(w, 1199);
    EXPECT_EQ(h, 799);
    EXPECT_NEAR(want, 0.96f, 0.005f);
    // too narrow an area, or scale mode 0: no fitting
    EXPECT_LT(CExposureSeries::FitPreviewMegapixels(6000, 4000, 150, 1000, 1, &w, &h), 0.0f);
    // A negative return value means that nothing was fitted.
    EXPECT_LT(CExposureSeries::FitPreviewMegapixels(6000, 4000, 1210, 810, 0, &w, &h), 0.0f);
    // clamped to 0.3 .. 2.5
    EXPECT_EQ(CExposureSeries::FitPreviewMegapixels(6000, 4000, 300, 200, 1, &w, &h), 0.3f);
    // The width limit of 4990 leaves roughly 16 megapixels here, far above the upper bound; the
    // 300 x 200 area leaves about 0.05, below the lower one.
    EXPECT_EQ(CExposureSeries::FitPreviewMegapixels(6000, 4000, 5000, 4000, 1, &w, &h), 2.5f);
}

TEST(MergePreview, UnchangedSizeTouchesNoImage)
{
    ResetHost();
    // the preview size the engine's setting gives for 12 x 8
    float pw = 0, ph = 0, f = 0;
    // Read before the size calculation and written back after it, so the last check compares
    // against the factor that held at the start.
    const float factor = MP_UI_GetPreviewScalingFactor();
    MP_UI_calcPreviewResolution(&pw, &ph, &f, 12.0f, 8.0f, MP_UI_GetPreviewSize());
    MP_UI_SetPreviewScalingFactor(factor);
    std::unique_ptr<CExposureSeries> s(new CExposureSeries());
    // The preview already has the computed size, so rebuilding has no reason to touch it.
    s->AddExposure(MakeExposure(12, 8, unsigned(pw), unsigned(ph), 0.3f, 1));
    const SPixels before = Pixels(s->m_vecExposures[0]);
    s->RecalcPreviewSeries();
    EXPECT_TRUE(Pixels(s->m_vecExposures[0]) == before);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), factor);
    ResetHost();
}

struct ReExposure
{
    unsigned w, h;
    float p00, p10;
};
std::vector<ReExposure> g_reExposures;

bool RecordReExposure(const char* name, unsigned w, unsigned h, const MP_Params* p)
{
    if (std::strcmp(name, "MP_calcPixelReExposePicture") == 0)
        g_reExposures.push_back({w, h, p->p[0][0], p->p[1][0]});
    // Returning true lets the kernel really run; the preview job must find re-exposed pixels, not
    // just a recorded call.
    return true; // runs
}

TEST(MergePreview, SyntheticExposuresReExposedBeforeTheirPreviewsAreBuilt)
{
    for (bool withMaster : {true, false})
    {
        SCOPED_TRACE(withMaster);
        ResetHost();
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        s->AddExposure(MakeExposure(12, 8, 6, 4, 0.4f, 1)); // previews not of the size the engine gives
        s->AddExposure(MakeExposure(12, 8, 6, 4, 0.6f, 2));
        CExposure* master = s->m_vecExposures[0];
        CExposure* synthetic = s->m_vecExposures[1];
        if (withMaster)
            s->SetMaster(master);
        else
            master->m_bMaster = false;
        synthetic->m_bSynthetic = true;
        synthetic->m_fExposureValue = 0.7f;

        // what the synthetic's preview job must find: the master re-exposed, or its own image
        std::vector<unsigned short> want(synthetic->m_pusBuffer, synthetic->m_pusBuffer + 12 * 8 * 3);
        if (withMaster)
        {
            // The kernel reads a copy, so the series' own images stay as they were until the
            // rebuild.
            std::vector<unsigned short> source(master->m_pusBuffer, master->m_pusBuffer + 12 * 8 * 3);
            MP_Params p;
            InitExposureParams(&p);
            // Every parameter but the two set below is zero: 0.5 in row 0 and the synthetic's
            // exposure value in row 1.
            std::memset(p.p, 0, sizeof p.p);
            p.p[0][0] = 0.5f;
            p.p[1][0] = 0.7f;
            ASSERT_EQ(RunExposureKernel("MP_calcPixelReExposePicture", 12, 8, source.data(), want.data(), &p), 0);
            // If re-exposing gave the synthetic's own pixels, the later comparison could not tell
            // whether it had happened.
            ASSERT_NE(want, std::vector<unsigned short>(synthetic->m_pusBuffer, synthetic->m_pusBuffer + 12 * 8 * 3));
        }

        std::mutex mutex;
        std::vector<unsigned short> seen;
        int previewJobs = 0;
        CAlignmentThread::sm_testHook = [&](CAlignmentThread* job) {
            if (job->m_eType != ePREVIEW)
                return;
            // Preview jobs may run on several worker threads at once, and they share the counter
            // and the copy.
            std::lock_guard<std::mutex> lock(mutex);
            ++previewJobs;
            // The full-size image is copied as the job starts, which shows whether the re-exposure
            // came before it.
            if (job->m_pExposure == synthetic)
                seen.assign(synthetic->m_pusBuffer, synthetic->m_pusBuffer + 12 * 8 * 3);
        };
        g_reExposures.clear();
        // Set only after the reference run above, so that run is not counted among the recorded
        // calls.
        SetExposureKernelHook(RecordReExposure);
        s->RecalcPreviewSeries();
        SetExposureKernelHook(nullptr);
        // The hook captures locals of this round by reference and must be gone before they are.
        CAlignmentThread::sm_testHook = nullptr;

        EXPECT_EQ(previewJobs, 2);
        EXPECT_EQ(seen, want);
        ASSERT_EQ(g_reExposures.size(), withMaster ? 1u : 0u);
        if (withMaster)
        {
            // The re-exposure works on the full-size 12 x 8 image, not on the 6 x 4 preview.
            EXPECT_EQ(g_reExposures[0].w, 12u);
            EXPECT_EQ(g_reExposures[0].h, 8u);
            EXPECT_EQ(g_reExposures[0].p00, 0.5f);
            EXPECT_EQ(g_reExposures[0].p10, 0.7f);
        }
    }
    ResetHost();
}
} // namespace
