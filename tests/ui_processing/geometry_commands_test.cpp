// The series geometry and alignment commands of the main window on a loaded bracket.
#include <QFile>
#include "document/CDocument.h"

#include <gtest/gtest.h>

#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "windows/crop/CCropWindow.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "preview/HDRImagePreview.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "presets_support.h"
#include "processing_support.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "windows/geometry/CSeriesGeometryCommands.h"

namespace
{
// One window for the suite: each test opens the bracket afresh, after the bracket an earlier test left
// (and with it its stage) is dropped.
class GeometryCommands : public FreshHome
{
protected:
    // The options are set before the window is built, so that it starts with them. SetUp sets them
    // again, since they are shared by the whole process and a test may change them.
    static void SetUpTestSuite()
    {
        COptions::getInstance()->m_bPreviewMode = true;
        COptions::getInstance()->m_bRealTimeMode = true;
        s_window.Build()->show();
    }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        // Read before anything changes it, because TearDown hands this value back to the engine.
        m_previewSize = MP_UI_GetPreviewSize();
        COptions::getInstance()->m_bPreviewMode = true;
        COptions::getInstance()->m_bRealTimeMode = true;
        w = s_window.Get();
        ASSERT_TRUE(w);
        ASSERT_TRUE(s_window.DropBracket());
        // After the window: its options hand their own preview size to the engine.
        MP_UI_SetPreviewSize(0.1f);
        // The program's small sample bracket: turns and alignment passes treat any bracket alike.
        QVector<SExposure> entries;
        for (const QString& file : SampleBracket())
        {
            SExposure e;
            e.strFilePath = file;
            entries << e;
        }
        // Creates the series that the next line fills; without it the document has none to add to.
        ASSERT_TRUE(w->prepareExposureSeries());
        w->Document()->Series()->AddSeries(entries);
        w->postLoad(false, false, false);
        // A turn or an alignment of a single picture would prove little, so a bracket that did not
        // load fully stops the test here.
        ASSERT_GE(w->Document()->Series()->m_vecExposures.size(), 2);
    }
    void TearDown() override
    {
        // The hook refers to a vector local to the test, which is gone by now; an alignment
        // started later would write into it.
        CExposureSeries::sm_alignForTesting = nullptr;
        FreshHome::TearDown();
        MP_UI_SetPreviewSize(m_previewSize);
    }
    HDRMainWindow* w = nullptr;
    float m_previewSize = 0.0f;
    static CSharedWindow s_window;
};
CSharedWindow GeometryCommands::s_window;

TEST_F(GeometryCommands, TwoLeftAndTwoRightTurnsRestoreTheSeries)
{
    CExposureSeries* s = w->Document()->Series();
    const unsigned W = s->m_uiWidth, H = s->m_uiHeight;
    // Three 16-bit samples per pixel. The cast comes first, so that the product is not computed in
    // 32 bits.
    const size_t samples = size_t(W) * H * 3;
    const std::vector<unsigned short> master(s->m_pMaster->m_pusBuffer, s->m_pMaster->m_pusBuffer + samples);
    const int merges = w->Document()->ChangeCount();
    // Two left turns make 180 degrees and two right turns take them back, so the samples must
    // match exactly, not just the size.
    for (bool left : {true, true, false, false})
    {
        // Read anew in each round, because every quarter turn swaps the sides: W x H becomes H x
        // W, then W x H again.
        const unsigned before[2] = {s->m_uiWidth, s->m_uiHeight};
        if (left)
            w->GeometryCommands().RotateLeft();
        else
            w->GeometryCommands().RotateRight();
        EXPECT_EQ(s->m_uiWidth, before[1]);
        EXPECT_EQ(s->m_uiHeight, before[0]);
    }
    EXPECT_EQ(w->Document()->ChangeCount(), merges + 4) << "each turn ends with a merge";
    // An ASSERT, since the comparison below reads as many samples as the first size had.
    ASSERT_EQ(s->m_uiWidth, W);
    EXPECT_TRUE(std::equal(master.begin(), master.end(), s->m_pMaster->m_pusBuffer));
}

TEST_F(GeometryCommands, AlignmentPassTakesTheSlidersMappedAndOnePass)
{
    CHeadlessHostServices host;
    IHostServices* previous = HostServices();
    SetHostServices(&host);
    std::vector<CExposureSeries::SAlignCall> calls;
    CExposureSeries::sm_alignForTesting = [&](const CExposureSeries::SAlignCall& c) { calls.push_back(c); };
    CPresetScheduleProbe schedule(w->m_pPresetsDockWidget);
    struct Case
    {
        float slider;
        float passed;
    };
    for (const Case& c : {Case{0.25f, 0.35f}, Case{0.5f, 0.5f}, Case{0.0f, 0.2f}})
    {
        SRawDevSettings raw = SRawDevSettings::WindowDefaults();
        raw.fAlignmentSearchRadius = c.slider;
        raw.fAlignmentAccuracy = c.slider;
        raw.iAlignmentInterpolation = 3;
        DocumentSettings()->SetRawDev(raw);
        // Emptied for each case, so that one call means one pass per command.
        calls.clear();
        w->GeometryCommands().AlignZoom();
        ASSERT_EQ(calls.size(), 1u);
        const CExposureSeries::SAlignCall& a = calls[0];
        EXPECT_EQ(a.iDetailFromPass, 1);
        EXPECT_FLOAT_EQ(a.fRadius, c.passed);
        EXPECT_FLOAT_EQ(a.fQuality, c.passed);
        EXPECT_EQ(a.iInterpolation, 3);
        // Only the zoom may be set, whatever the settings say about the other kinds.
        EXPECT_TRUE(!a.bScroll && !a.bRotate && a.bZoom && !a.bDetail && !a.bMicroDetail);
        EXPECT_FALSE(a.bCrop);
        EXPECT_FALSE(a.bMultiPass);
        // No single exposure is named: the command is meant for the series, not for one reloaded
        // picture.
        EXPECT_EQ(a.pExposure, nullptr);
    }
    // Put back before the second half; host is a local object and must not stay installed after
    // the test.
    SetHostServices(previous);
    DocumentSettings()->SetRawDev(SRawDevSettings());
    // The HDR stage leaves the presets alone; the post-processing stage renders them again.
    EXPECT_EQ(schedule.m_iRestarts, 0);
    w->postProcessing();
    // The stage change itself may restart the previews, so the count is taken after it.
    const int previews = schedule.m_iRestarts;
    CPostProcessing preset;
    // The document now points to a local object. The alignment below makes it let go before the
    // preset goes out of scope.
    w->Document()->SetCurrentPostProcessing(&preset);
    // Put out of its reset state, so that the last check proves the command reset it.
    UnsettleCropWindow(w->m_pCropWindowES);
    w->GeometryCommands().AlignDetail();
    // The former preset is let go; the gallery applies its selected tile again.
    ASSERT_TRUE(w->m_pPresetsDockWidget->GetSelectedPresetGroupBox());
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), w->m_pPresetsDockWidget->GetSelectedPresetGroupBox()->m_pPostProcessing);
    EXPECT_EQ(schedule.m_iRestarts, previews + 1);
    EXPECT_TRUE(CropWindowIsReset(w->m_pCropWindowES));
}
} // namespace
