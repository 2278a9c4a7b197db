// The engine values the document sets for its own time: the stage view, and RAW development on load
// for the time of a load only.
#include <gtest/gtest.h>

#include <QImage>
#include <QVector>

#include <vector>

#include "MP_calc.h"
#include "document/CDocument.h"
#include "engine_held_elsewhere.h"
#include "exposure/CExposure.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_enginewrites.h"
#include "series/CExposureSeries.h"
#include "settings/CDocumentSettings.h"

namespace
{
TEST(DocumentSwitches, TheStageViewReachesTheEngine)
{
    const int before = MP_UI_GetDisplayGammaHDRMode();
    CDocument document;
    for (const bool hdrStage : {true, false, true})
    {
        document.SetHDRStageView(hdrStage);
        EXPECT_EQ(document.IsHDRStageView(), hdrStage);
        EXPECT_EQ(MP_UI_GetDisplayGammaHDRMode(), hdrStage ? 1 : 0);
    }
    MP_UI_SetDisplayGammaHDRMode(before);
}

TEST(DocumentSwitches, ALoadDevelopsAsTheDocumentSaysAndRestoresTheEngine)
{
    const int before = MP_UI_GetRawDevOnLoadMode();
    struct SCase
    {
        bool develop;
        int engineBefore;
    };
    for (const SCase c : {SCase{false, 1}, SCase{true, 0}, SCase{false, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.develop << " over " << c.engineBefore);
        MP_UI_SetRawDevOnLoadMode(c.engineBefore);
        CDocument document;
        document.SetRawDevelopmentOnLoad(c.develop);
        // The progress window opens while the load runs: it sees the load's value.
        int seenDuringLoad = -1;
        document.SetProgressFactory(
            [&](quint32, unsigned int)
            {
                seenDuringLoad = MP_UI_GetRawDevOnLoadMode();
                return std::shared_ptr<void>();
            });
        QVector<SExposure> nothing;
        EXPECT_FALSE(document.AddImages(nothing, 1));
        EXPECT_EQ(seenDuringLoad, c.develop ? 1 : 0);
        EXPECT_EQ(MP_UI_GetRawDevOnLoadMode(), c.engineBefore);
        EXPECT_EQ(document.Series(), nullptr);
    }
    MP_UI_SetRawDevOnLoadMode(before);
}

// A render holds the engine while the user switches the stage: the switch returns at once, the running
// render keeps its value, pictures made meanwhile and the next render use the new one.
TEST(DocumentSwitches, AStageSwitchDuringARenderWaitsForNothing)
{
    const int before = MP_UI_GetDisplayGammaHDRMode();
    const bool gammaViewBefore = DocumentSettings()->HDRGammaView();
    DocumentSettings()->SetHDRGammaView(true);
    CDocument document;
    // Mid grey and a dark tone: the gamma view shows both brighter.
    std::vector<unsigned short> pixels = {0x2000, 0x2000, 0x2000, 0x0400, 0x0400, 0x0400,
                                          0x2000, 0x2000, 0x2000, 0x0400, 0x0400, 0x0400};
    const auto picture = [&] { return CExposure::CreatePixmap(pixels.data(), 2, 2, 2, 2); };
    QImage shown[2];
    for (const bool hdrStage : {false, true})
    {
        document.SetHDRStageView(hdrStage);
        shown[hdrStage ? 1 : 0] = picture();
    }
    ASSERT_FALSE(shown[0].isNull());
    ASSERT_NE(shown[0], shown[1]);

    for (const std::vector<bool>& switches :
         std::vector<std::vector<bool>>{{false}, {false, true}, {true, false, true}})
    {
        document.SetHDRStageView(true);
        ASSERT_EQ(MP_UI_GetDisplayGammaHDRMode(), 1);
        const bool last = switches.back();
        int seenByTheRender = -1;
        {
            CEngineHeldElsewhere render([&] { seenByTheRender = MP_UI_GetDisplayGammaHDRMode(); });
            for (const bool hdrStage : switches)
                document.SetHDRStageView(hdrStage);
            EXPECT_EQ(document.IsHDRStageView(), last);
            EXPECT_EQ(picture(), shown[last ? 1 : 0]);
        }
        EXPECT_EQ(seenByTheRender, 1);
        const MP::EngineLock nextRender;
        EXPECT_EQ(MP_UI_GetDisplayGammaHDRMode(), last ? 1 : 0);
    }
    DocumentSettings()->SetHDRGammaView(gammaViewBefore);
    MP_UI_SetDisplayGammaHDRMode(before);
}

// A load while a render holds the engine: setting and restoring the engine's value wait for nothing,
// the load sees the document's value, the engine ends with the former one.
TEST(DocumentSwitches, ALoadDuringARenderWaitsForNothingAndStillDevelopsAsTheDocumentSays)
{
    const int before = MP_UI_GetRawDevOnLoadMode();
    for (const bool renderEndsDuringTheLoad : {false, true})
    {
        SCOPED_TRACE(renderEndsDuringTheLoad);
        MP_UI_SetRawDevOnLoadMode(1);
        CDocument document;
        document.SetRawDevelopmentOnLoad(false);
        CEngineHeldElsewhere render;
        int seenByTheLoad = -1;
        document.SetProgressFactory(
            [&](quint32, unsigned int)
            {
                if (renderEndsDuringTheLoad)
                {
                    render.Release();
                    const MP::EngineLock loadStep;
                    seenByTheLoad = MP_UI_GetRawDevOnLoadMode();
                }
                else
                    seenByTheLoad =
                        MP::EngineValueSeenHere(&MP_UI_SetRawDevOnLoadMode, &MP_UI_GetRawDevOnLoadMode);
                return std::shared_ptr<void>();
            });
        QVector<SExposure> nothing;
        EXPECT_FALSE(document.AddImages(nothing, 1));
        EXPECT_EQ(seenByTheLoad, 0);
        render.Release();
        const MP::EngineLock next;
        EXPECT_EQ(MP_UI_GetRawDevOnLoadMode(), 1);
    }
    MP_UI_SetRawDevOnLoadMode(before);
}
} // namespace
