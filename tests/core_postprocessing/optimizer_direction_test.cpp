// The optimisation assistant's tonal value slider is labelled "dunkel" at its low end and "hell" at its
// high end: the tonal value it sets from the user's trend must darken the picture at the one end and
// lighten it at the other.
#include <gtest/gtest.h>

#include <QSize>

#include <vector>

#include "postprocessing/CPostProcessing.h"
#include "settings/SOptimizerSettings.h"

#include "picture_measures.h"
#include "pp_support.h"

using namespace PictureMeasures;

namespace optimizer_direction_test
{
constexpr int kW = 96, kH = 64;

TEST(OptimizerDirection, TheTonalValueSliderDarkensAtItsLowEndAndLightensAtItsHighEnd)
{
    PPTest::CHostScope scope;
    const std::vector<unsigned short> chart = Chart(kW, kH);
    double at[2];
    for (int end = 0; end < 2; ++end)
    {
        // The trend is the slider's distance from the measured optimum: a trend of a whole slider's
        // length puts the tonal value at the slider's end whatever the optimum.
        SOptimizerSettings settings;
        settings.abOn[SOptimizerSettings::eGamma] = true;
        settings.afTrend[SOptimizerSettings::eGamma] = end ? 1.0f : -1.0f;
        CPostProcessing pp;
        pp.SetOptimizerSettings(settings);
        std::vector<unsigned short> buffer = chart;
        pp.ProcessOptimizerPass2(kW, kH, buffer.data(), QSize(kW, kH));
        ASSERT_TRUE(pp.m_OptimizerEstimate.bValid);
        at[end] = Measured(EMeasure::Luminance, ERegion::Whole, chart, buffer, kW, kH);
    }
    EXPECT_GE(at[1] - at[0], Visible(EMeasure::Luminance)) << "luminance " << at[0] << " at \"dunkel\", " << at[1]
                                                            << " at \"hell\"";
}
} // namespace optimizer_direction_test
