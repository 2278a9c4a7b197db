// A render runs with the post-processing modes its request took when it was made, whatever the
// document settings say by the time it starts.
#include <gtest/gtest.h>

#include "postprocessing/CPostProcessingRender.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "pp_support.h"

using namespace PPTest;

TEST(PostProcessingRenderModes, TheRequestsSnapshotReachesTheEngineNotTheLaterRecord)
{
    CHostScope scope;
    const std::vector<unsigned short> source = Gradient(48, 32);
    CPostProcessing pp;
    AddOperator(pp, "MP_calcPixelColorIntensity", {0.8f});

    SPostProcessingModes taken;
    taken.bFilmTypeAfter = false;
    taken.iToneMappingMultiple = 1;
    taken.fEdgeProtect = 0.25f;
    taken.bPanorama = true;
    taken.bRadiusDisplay = true;
    taken.afLuminance = {{1.0f, 2.0f, 1.0f}};
    DocumentSettings()->SetPostProcessingModes(taken);

    const auto request = [&]
    {
        CPostProcessingRender::SRequest r;
        r.pSource = source.data();
        r.sourceSize = r.targetSize = QSize(48, 32);
        return r;
    };
    CPostProcessingRender::SRequest first = request();
    // The record changes while the request waits.
    DocumentSettings()->SetPostProcessingModes(SPostProcessingModes());
    const QImage withTaken = CPostProcessingRender::Render(pp, first).image;

    EXPECT_EQ(MP_UI_GetFilmTypeAfterPPMode(), 0);
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 1);
    EXPECT_EQ(MP_UI_GetTMEdgeProtectExponentSlider(), 0.25f);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_EQ(MP_UI_GetRadiusDisplayMode(), 1);
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(g, 0.5f);
    EXPECT_EQ(b, 0.25f);

    // The next request takes the record as it is now, and the same snapshot renders the same picture.
    const QImage withDefaults = CPostProcessingRender::Render(pp, request()).image;
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 0);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_UI_GetFilmTypeAfterPPMode(), 1);
    EXPECT_EQ(CPostProcessingRender::Render(pp, first).image, withTaken);
    EXPECT_FALSE(withDefaults.isNull());
    DocumentSettings()->Reset();
}
