// The crop of the series, synthetic exposures, the RAW adjustment and the usage counters of the
// geometry and alignment commands.
#include <QMessageBox>
#include "document/CDocument.h"
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "windows/crop/CCropLabel.h"
#include "windows/crop/CCropWindow.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "kit/crop/SCropData.h"
#include "processing_support.h"
#include "windows/crop/CSeriesCropCommands.h"
#include "windows/geometry/CSeriesGeometryCommands.h"

namespace
{
// Runs the main window's series commands and judges them by what they leave behind: the size of
// the series, the number of merges, the message boxes, the posts to the host and the click
// counters. The base class supplies the window w, the loading and the statistic. The first test
// feeds fractional edges straight into the crop calculation, while the next one drags the handles
// in the real crop window. Merges and boxes are running totals, so a test takes a baseline before
// the command and compares with it. A command that opens a window blocks, so the click that closes
// it is queued beforehand.
class SeriesCommands : public LoadedWindow
{
protected:
    // Every message box is answered at once; its text is kept.
    void CountBoxes()
    {
        // Returning 0 without pressing a button ends the box at once; otherwise a warning in the
        // middle of a command would hold up the test.
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_boxTexts << box->text();
                return 0;
            });
    }
};

// Edges are fractions of the series' width and height, not pixels: a left edge of 0.25 on 4000 px
// is column 1000.
SCropData Selection(float left, float top, float right, float bottom)
{
    SCropData d;
    // Wide limits, so that edges outside the image reach the calculation.
    d.rcSelection.SetRange(Helper::SRange<float>(-2.0f, 3.0f), Helper::SRange<float>(-2.0f, 3.0f));
    // The ranges have to be in place first, or the edges would meet the default limits.
    d.rcSelection.Set(left, top, right, bottom);
    return d;
}

TEST_F(SeriesCommands, CropRectangleIsWidenedToTheMinimumOrTheWholeSide)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        unsigned W, H;
        float l, t, r, b;
        // The result is 0 when the selection is used as it is and -9 when a side had to be
        // widened. The x and y pairs are the expected pixel edges.
        int result, x1, x2, y1, y2;
    };
    // 0.4625 x 4000 = 1850 and 0.5375 x 4000 = 2150: 300 px in the middle.
    const Case cases[] = {
        {"inside, large enough", 4000, 3000, 0.25f, 0.25f, 0.75f, 0.75f, 0, 1000, 3000, 750, 2250},
        {"300 px in the middle", 4000, 3000, 0.4625f, 0.0f, 0.5375f, 1.0f, -9, 1750, 2250, 0, 3000},
        {"300 px at the left edge", 4000, 3000, 0.0f, 0.0f, 0.075f, 1.0f, -9, 0, 500, 0, 3000},
        {"300 px at the right edge", 4000, 3000, 0.925f, 0.0f, 1.0f, 1.0f, -9, 3500, 4000, 0, 3000},
        {"edges outside the image", 4000, 3000, -0.5f, -0.25f, 1.5f, 2.0f, 0, 0, 4000, 0, 3000},
        {"both sides short", 4000, 3000, 0.5f, 0.5f, 0.5f, 0.5f, -9, 1750, 2250, 1250, 1750},
        {"series smaller than the minimum", 400, 300, 0.25f, 0.25f, 0.5f, 0.5f, -9, 0, 400, 0, 300},
        {"not a number", 4000, 3000, nan, 0.0f, 1.0f, nan, -9, 0, 4000, 0, 500},
    };
    // The calculation needs only the two sizes, so the series holds no pictures. It is a local
    // object lent to the document: the checks up to TakeSeries are EXPECTs, so that a failure
    // cannot leave the test early with the document still pointing at it.
    CExposureSeries series;
    w->Document()->AdoptSeries(&series);
    for (const Case& c : cases)
    {
        series.m_uiWidth = c.W;
        series.m_uiHeight = c.H;
        SCropData d = Selection(c.l, c.t, c.r, c.b);
        // No case expects -1, so an output the call forgot to write shows up.
        int x1 = -1, x2 = -1, y1 = -1, y2 = -1;
        const int r = w->CropCommands().CalcCropRectCoordsFromCropData(&d, &x1, &x2, &y1, &y2);
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(x1, c.x1) << c.name;
        EXPECT_EQ(x2, c.x2) << c.name;
        EXPECT_EQ(y1, c.y1) << c.name;
        EXPECT_EQ(y2, c.y2) << c.name;
    }
    // A missing out-value is skipped.
    SCropData d = Selection(0.1f, 0.1f, 0.2f, 0.2f);
    int x2 = -1;
    // The series still has the 4000 x 3000 of the last case, so the selection is 400 x 300 px,
    // below the 500 px minimum on both sides, and gives -9.
    EXPECT_EQ(w->CropCommands().CalcCropRectCoordsFromCropData(&d, nullptr, &x2, nullptr, nullptr), -9);
    w->Document()->TakeSeries();

    // Without crop data or without a series.
    for (SCropData* data : {static_cast<SCropData*>(nullptr), &d})
    {
        int v[4] = {-1, -1, -1, -1};
        // The series was taken back above, so the first round has neither data nor series and the
        // second has data only. Both give -2, and the outputs are still filled, with a 500 px
        // square at the origin.
        EXPECT_EQ(w->CropCommands().CalcCropRectCoordsFromCropData(data, &v[0], &v[1], &v[2], &v[3]), -2);
        EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{0, 500, 0, 500}));
    }
}

TEST_F(SeriesCommands, AcceptedCropCutsTheSeriesWithOneWarningAndMergesOnce)
{
    Load({"DSC_0092", "DSC_0100"});
    CountBoxes();
    CExposureSeries* s = w->Document()->Series();
    ASSERT_EQ(s->m_uiWidth, 1024u);
    const unsigned H = s->m_uiHeight;
    const int merges = Merges();
    CCropWindow* crop = w->m_pCropWindowES;

    // Cancelled in the shown window: nothing runs.
    bool shown = false;
    // Queued before the command because OnImageCrop returns only once the window is closed; the
    // click runs in the window's own event loop.
    QTimer::singleShot(0, crop, [&] {
        shown = crop->isVisible() && !crop->m_pLabel->pixmap().isNull();
        QTest::mouseClick(crop->m_pRejectButton, Qt::LeftButton);
    });
    w->CropCommands().OnImageCrop();
    EXPECT_TRUE(shown) << "the series crop window over the merged bracket";
    EXPECT_EQ(s->m_uiWidth, 1024u);
    EXPECT_EQ(Merges(), merges);
    EXPECT_TRUE(m_boxTexts.isEmpty());

    // The left edge dragged to a quarter, the right one to the middle of the image: 256 .. 512 is
    // widened to 500 px.
    QTimer::singleShot(0, crop, [&] {
        CCropLabel* label = crop->m_pLabel;
        CCropSelection* sel = label->m_pSelection;
        const auto drag = [label](const QPoint& from, const QPoint& to) {
            // The hover move straight to the label: QTest would only move the cursor.
            QMouseEvent hover(QEvent::MouseMove, QPointF(from), QPointF(label->mapToGlobal(from)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(label, &hover);
            QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(label, to);
            QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, to);
        };
        // The frame is measured in label coordinates, so a quarter of its width stands for a
        // quarter of the 1024 px image: column 256, and the half for column 512.
        const int left = sel->m_Frame.Left(), width = sel->m_Frame.Width();
        const QPoint l = sel->m_pHandles[6]->GetPos();
        drag(l, QPoint(left + width / 4, l.y()));
        // Read only after the first drag, so that the second one starts where the handle is now.
        const QPoint r = sel->m_pHandles[7]->GetPos();
        drag(r, QPoint(left + width / 2, r.y()));
        QTest::mouseClick(crop->m_pApplyButton, Qt::LeftButton);
    });
    // This is the other crop window, not the one being operated. It is put out of its reset state
    // first, or the reset check below would pass without the command doing anything.
    UnsettleCropWindow(w->m_pCropWindow);
    w->CropCommands().OnImageCrop();
    EXPECT_EQ(s->m_uiWidth, 500u);
    EXPECT_EQ(s->m_uiHeight, H);
    for (CExposure* e : s->m_vecExposures)
        EXPECT_EQ(e->m_uiWidth, 500u);
    // One merge and one box for the whole series, although two exposures were cut.
    EXPECT_EQ(Merges(), merges + 1);
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(m_boxTexts[0].contains(QStringLiteral("Mindestgröße")));
    EXPECT_TRUE(CropWindowIsReset(w->m_pCropWindow)) << "the crop frames are forgotten";
    EXPECT_FALSE(crop->m_pLabel->HasSelection());
    // The counter goes up on opening, so the cancelled run counts as well.
    EXPECT_EQ(m_statistic.m_counts.value(QStringLiteral("m_iOriginalImageCropOpened")), 2);

    // The whole image: no warning, the series stays.
    SCropData whole;
    // The series is now exactly 500 px wide, so the whole image just meets the minimum and brings
    // no second box.
    w->CropCommands().CropExposureSeriesFromCropData(&whole);
    EXPECT_EQ(s->m_uiWidth, 500u);
    EXPECT_EQ(m_boxTexts.size(), 1);
}

TEST_F(SeriesCommands, ExposureMadeSyntheticAndBackIsReloadedWithThePostLoadSteps)
{
    CHeadlessHostServices host;
    // Loaded without alignment: an aligned bracket is cropped, and a file reloaded into it no longer
    // fits. The reload then runs with the alignment on.
    IHostServices* previous = HostServices();
    // The settings outlive the test, so they are kept here and put back at the end, as is the
    // host.
    const SRawDevSettings before = DocumentSettings()->RawDev();
    SRawDevSettings raw = before;
    raw.bAlignmentGroup = false;
    raw.bOptimizeGroup = false;
    raw.bDeGhostGroup = false;
    DocumentSettings()->SetRawDev(raw);
    SetHostServices(&host);
    Load();
    // Switched on only after loading, so the alignment recorded later can come only from the
    // commands.
    raw.bAlignmentGroup = true;
    raw.bAlignmentDisplacement = true;
    DocumentSettings()->SetRawDev(raw);
    std::vector<CExposureSeries::SAlignCall> aligns;
    CExposureSeries::sm_alignForTesting = [&](const CExposureSeries::SAlignCall& c) { aligns.push_back(c); };
    std::vector<std::pair<quint32, quint32>> services;
    HDRProgressThread::sm_startedForTesting = [&](quint32 n, quint32 d) { services.emplace_back(n, d); };

    CExposureSeries* s = w->Document()->Series();
    CExposure* e = nullptr;
    // The loop does not stop at the first hit: the last exposure other than the master is taken,
    // and e stays null if there is none.
    for (CExposure* x : s->m_vecExposures)
        if (x != s->m_pMaster)
            e = x;
    ASSERT_TRUE(e);

    w->syntheticExposure(e);
    // The pointer is looked up in the series before it is read again, since the command could have
    // replaced the exposure.
    ASSERT_TRUE(s->Exists(e));
    EXPECT_TRUE(e->m_bSynthetic);
    EXPECT_TRUE(aligns.empty()) << "a new synthetic exposure runs no post-load steps";
    // Drops the posts of the first switch, so that the loop below sees only those of the way back.
    host.Clear();
    ASSERT_FALSE(services.empty());
    EXPECT_EQ(services.front().first, 1u);

    services.clear();
    // The same command switches back when the exposure is already synthetic.
    w->syntheticExposure(e);
    ASSERT_TRUE(s->Exists(e));
    EXPECT_FALSE(e->m_bSynthetic);
    bool reloaded = false;
    for (const SProgressPost& p : host.Posts())
    {
        EXPECT_LT(p.iLevel, 2) << qPrintable(p.strText);
        reloaded = reloaded || p.strText == QStringLiteral("Ladevorgang");
    }
    EXPECT_TRUE(reloaded) << "reloaded from its file";
    // Only the reloaded exposure is aligned, not the whole bracket, and the shift comes from
    // bAlignmentDisplacement set above.
    ASSERT_EQ(aligns.size(), 1u);
    EXPECT_EQ(aligns[0].pExposure, e);
    EXPECT_TRUE(aligns[0].bScroll);
    ASSERT_FALSE(services.empty());
    // 2 categories + 1 alignment = 3 steps, with 0 as the delay; the way to synthetic above
    // announced just 1.
    EXPECT_EQ(services.front(), std::make_pair(3u, 0u)) << "two categories and the alignment, shown at once";
    SetHostServices(previous);
    DocumentSettings()->SetRawDev(before);
}

TEST_F(SeriesCommands, RawAdjustmentDevelopsTheSeriesThenMerges)
{
    MP_RAWADJUST_DATA data{};
    w->UpdateRAWAdjust(data);
    EXPECT_EQ(Merges(), 0) << "without a series nothing runs";
    Load();
    // Taken after loading, which may merge by itself.
    const int merges = Merges();
    w->UpdateRAWAdjust(data);
    EXPECT_EQ(w->Document()->Series()->m_iRawAdjustCalls, 1);
    EXPECT_EQ(Merges(), merges + 1);
}

TEST_F(SeriesCommands, TurnAndAlignmentCommandsCountTheirClicks)
{
    // An empty series: the commands count and re-merge without turning pictures.
    ASSERT_TRUE(w->prepareExposureSeries());
    CExposureSeries::sm_alignForTesting = [](const CExposureSeries::SAlignCall&) {};
    // A lambda cannot capture the member w on its own, so the pointer is copied to a local.
    HDRMainWindow* win = w;
    const std::vector<std::pair<std::function<void()>, const char*>> commands = {
        {[win] { win->GeometryCommands().RotateLeft(); }, "m_iRotateLeftClicked"},
        {[win] { win->GeometryCommands().RotateRight(); }, "m_iRotateRightClicked"},
        {[win] { win->GeometryCommands().Flip(); }, "m_iVMirrorClicked"},
        {[win] { win->GeometryCommands().Mirror(); }, "m_iHMirrorClicked"},
        {[win] { win->GeometryCommands().AlignShift(); }, "m_iAlignScrollClicked"},
        {[win] { win->GeometryCommands().AlignRotation(); }, "m_iAlignRotateClicked"},
        {[win] { win->GeometryCommands().AlignZoom(); }, "m_iAlignZoomClicked"},
        {[win] { win->GeometryCommands().AlignDetail(); }, "m_iAlignDetailClicked"},
        {[win] { win->GeometryCommands().AlignMicroDetail(); }, "m_iAlignMikroDetailClicked"},
    };
    for (const auto& [run, counter] : commands)
    {
        run();
        // The counter names do not always follow the method names: AlignShift counts as scroll,
        // Flip as the vertical mirror. A misspelt key reads as 0. Checking for exactly 1 also
        // catches an earlier command that raised the wrong counter.
        EXPECT_EQ(m_statistic.m_counts.value(QLatin1String(counter)), 1) << counter;
    }
}

TEST_F(SeriesCommands, WithoutASeriesTheCommandsReturnAtOnce)
{
    SCropData d;
    // The lambdas refer to d and the fixture, so the list must not outlive this test. No click is
    // queued for OnImageCrop: if it opened its window, nothing here would close it.
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"CropExposureSeriesFromCropData", [&] { w->CropCommands().CropExposureSeriesFromCropData(&d); }},
        {"OnImageCrop", [&] { w->CropCommands().OnImageCrop(); }},
        {"UpdateRAWAdjust", [&] { w->UpdateRAWAdjust(MP_RAWADJUST_DATA{}); }},
        {"syntheticExposure", [&] { w->syntheticExposure(nullptr); }},
        {"RotateLeft", [&] { w->GeometryCommands().RotateLeft(); }},
        {"alignScrollClicked", [&] { w->GeometryCommands().AlignShift(); }},
        {"showHistogram", [&] { w->showHistogram(); }},
        {"updateHistogram", [&] { w->updateHistogram(); }},
        {"updatePostProcessing", [&] { w->updatePostProcessing(nullptr, nullptr); }},
        {"updateCurrentPostProcessing", [&] { w->updateCurrentPostProcessing(); }},
    };
    // Baselines, because building the window may already have drawn the preview.
    const int draws = preview->m_iSetPixmapCalls;
    const int refreshes = preview->m_iRefreshButtonCalls;
    const int cropRenders = w->m_pCropWindowES->m_iRenderCount;
    for (const auto& [name, run] : ops)
    {
        run();
        // Also makes sure that no command creates a series on the quiet.
        EXPECT_EQ(w->Document()->Series(), nullptr) << name;
        EXPECT_EQ(Merges(), 0) << name;
        EXPECT_EQ(preview->m_iSetPixmapCalls, draws) << name;
        EXPECT_EQ(preview->m_iRefreshButtonCalls, refreshes) << name;
    }
    EXPECT_EQ(w->m_pCropWindowES->m_iRenderCount, cropRenders) << "the crop window is not shown";
    // Unlike with the empty series of the test before, a click without any series is not counted.
    EXPECT_TRUE(m_statistic.m_counts.isEmpty());
}
} // namespace
