// The engine values the document sets for its own time: the stage view, and RAW development on load
// for the time of a load only.
#include <gtest/gtest.h>

#include <QVector>

#include "MP_calc.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"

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
} // namespace
