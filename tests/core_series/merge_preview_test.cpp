// Fitting the preview size to the preview area and rebuilding the previews.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CExposureSeries.h"
#include "MP_calc.h"
#include "MP_zoom.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
TEST(MergePreview, FittingToTheArea)
{
    int w = 0, h = 0;
    // shrinks by 0.999 until the size is below the area minus 10 on both sides
    float W = 6000.0f, H = 4000.0f;
    while (int(W) >= 1200 || int(H) >= 800)
        W *= 0.999f, H *= 0.999f;
    const float want = float(int(H)) * float(int(W)) / 1000000.0f;
    EXPECT_EQ(CExposureSeries::FitPreviewMegapixels(6000, 4000, 1210, 810, 1, &w, &h), want);
    EXPECT_EQ(w, 1199);
    EXPECT_EQ(h, 799);
    EXPECT_NEAR(want, 0.96f, 0.005f);
    // too narrow an area, or scale mode 0: no fitting
    EXPECT_LT(CExposureSeries::FitPreviewMegapixels(6000, 4000, 150, 1000, 1, &w, &h), 0.0f);
    EXPECT_LT(CExposureSeries::FitPreviewMegapixels(6000, 4000, 1210, 810, 0, &w, &h), 0.0f);
    // clamped to 0.3 .. 2.5
    EXPECT_EQ(CExposureSeries::FitPreviewMegapixels(6000, 4000, 300, 200, 1, &w, &h), 0.3f);
    EXPECT_EQ(CExposureSeries::FitPreviewMegapixels(6000, 4000, 5000, 4000, 1, &w, &h), 2.5f);
}

TEST(MergePreview, UnchangedSizeTouchesNoImage)
{
    ResetHost();
    // the preview size the engine's setting gives for 12 x 8
    float pw = 0, ph = 0, f = 0;
    const float factor = MP_UI_GetPreviewScalingFactor();
    MP_UI_calcPreviewResolution(&pw, &ph, &f, 12.0f, 8.0f, MP_UI_GetPreviewSize());
    MP_UI_SetPreviewScalingFactor(factor);
    std::unique_ptr<CExposureSeries> s(new CExposureSeries());
    s->AddExposure(MakeExposure(12, 8, unsigned(pw), unsigned(ph), 0.3f, 1));
    const SPixels before = Pixels(s->m_vecExposures[0]);
    s->RecalcPreviewSeries();
    EXPECT_TRUE(Pixels(s->m_vecExposures[0]) == before);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), factor);
    ResetHost();
}
} // namespace
