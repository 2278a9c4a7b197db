// The painter: stamp spacing, draw, pick and fill blocks driven by the painting view's mouse events,
// the refusals, the engine record and the engine lock.
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "painter_support.h"
#include "runtime/MP_enginelock.h"

namespace painter_test
{
using namespace painter_support;
using P = CSePa_Painter;

// Drives the selective painter in two ways: through mouse events sent to the painting view, and
// through direct calls to its block methods. A stroke runs in a fixed order: set the mode,
// generate a brush at an image position, open a block, commit, end the block. The end of the block
// starts the calculation and returns false if nothing was committed. Results are read back from
// the selected mask, the overlay, the result picture, the engine record and the log lines captured
// from stdout, so a reworded log line makes these tests fail. The last test lets a second thread
// hold the engine lock while the painter works.
class SePaPainter : public CPainterFixture
{
protected:
    // The view position of an image pixel at fit (the view shown alone, 800 x 600: 2 view pixels per
    // image pixel).
    QPoint ViewOf(int x, int y) const { return QPoint(x * 2 + 1, y * 2 + 1); }
};

TEST_F(SePaPainter, StampSpacingFollowsTheBrushSize)
{
    struct SCase
    {
        int size;
        int distance;
    };
    // The expected distance is a quarter of the size in whole numbers, held between 1 and 5. Size
    // 7 gives 1, 8 gives 2, 19 gives 4, and 64 would give 16 but stays at 5; size 2 would give 0
    // and is raised to 1.
    const SCase cases[] = {{2, 1},  {3, 1},  {5, 1},  {7, 1},  {8, 2},
                           {12, 3}, {19, 4}, {20, 5}, {64, 5}, {1024, 5}};
    for (const SCase& c : cases)
    {
        SetBrushSize(c.size);
        EXPECT_EQ(Painter()->MinAddDistance(), c.distance) << c.size;
    }
    // After a stamp at (100, 100) with a distance of 5: a position is free at 5 and more.
    SetBrushSize(20);
    Painter()->SetActive(P::eADD);
    // The second point is the image position the stamp is made for. It needs a draw mode set
    // beforehand, or the brush stays empty.
    Painter()->GenerateBrush(Helper::CPoint(10, 10), Helper::CPoint(100, 100));
    EXPECT_TRUE(Painter()->IsPositionAvailable(Helper::CPoint(100, 100)));
    Painter()->BeginDrawBlock();
    Painter()->CommitBrush();
    // The stamp just laid is now what the next positions are measured from.
    EXPECT_EQ(Painter()->GetCommittedStamps(), 1u);
    // The distance is measured in a straight line, not per axis: (104, 100) is 4 away and refused,
    // (103, 104) is the root of 9 + 16 = 5 away and free, (103, 103) is about 4.24 away and
    // refused.
    EXPECT_FALSE(Painter()->IsPositionAvailable(Helper::CPoint(104, 100)));
    EXPECT_TRUE(Painter()->IsPositionAvailable(Helper::CPoint(105, 100)));
    EXPECT_TRUE(Painter()->IsPositionAvailable(Helper::CPoint(103, 104)));
    EXPECT_FALSE(Painter()->IsPositionAvailable(Helper::CPoint(103, 103)));
    // The same position again is skipped.
    Painter()->CommitBrush();
    EXPECT_EQ(Painter()->GetCommittedStamps(), 1u);
}

TEST_F(SePaPainter, OneClickOnAnActiveMaskRendersTheBrushSquareOnly)
{
    ShowViewAlone(800, 600);
    SetBrushSize(40);
    // With the mask already active, the block may end with a calculation of the brush square
    // alone. Left inactive, the same click renders the whole image, and the check of the untouched
    // outside would no longer test the brush area.
    Masks()->GetSelectedMaskParam()->bActive = true;
    Painter()->SetActive(P::eADD);
    // Taken before the click, as the comparison further down needs the result without the stamp.
    const std::vector<unsigned short> before = ResultCopy();
    const QPoint at = ViewOf(100, 150);

    testing::internal::CaptureStdout();
    // The move gives the painter its brush. A press without it opens a block that commits no
    // stamp.
    Move(View(), at);
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
    const std::string out = testing::internal::GetCapturedStdout();

    // Each count must be exactly 1: a second calculation for a single click, say one on the press
    // and one on the release, would show up here.
    EXPECT_EQ(CountLines(out, "CSePa_Painter::EndDrawBlock() -> 1 Brush(es) has/have been committed."), 1)
        << out;
    EXPECT_EQ(CountLines(out, "CSePa_Painter::CalcResult() -> Brush area only: Yes"), 1) << out;
    EXPECT_EQ(CountLines(out, "CSePa_Painter::CalcResult() -> Calculation: MP_SUCCESS"), 1) << out;
    EXPECT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_NONE);
    // Opacity 0.5: a centre weight of half, laid on twice.
    EXPECT_GT(MaskAt(100, 150), 25000);

    // The brush region: 512 x the relative size around the centre. Outside it nothing changed; the
    // mask outside the brush disc stays blank.
    const int half = static_cast<int>(512.0f * 40.0f / 1024.0f);
    const std::vector<unsigned short> after = ResultCopy();
    int changedInside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            // Size 40 gives a half side of 512 * 40 / 1024 = 20. One pixel more is allowed for
            // rounding, so around (100, 150) the columns 79 to 121 and the rows 129 to 171 may
            // change.
            const bool inside = std::abs(x - 100) <= half + 1 && std::abs(y - 150) <= half + 1;
            for (int c = 0; c < 3; ++c)
            {
                // The result holds three interleaved channels per pixel, while the mask has one
                // sample per pixel and is read through MaskAt.
                const size_t i = (static_cast<size_t>(y) * kW + x) * 3 + c;
                if (!inside)
                {
                    ASSERT_EQ(after[i], before[i]) << x << "," << y;
                }
                else if (after[i] != before[i])
                    ++changedInside;
            }
            if (std::abs(x - 100) > 21 || std::abs(y - 150) > 21)
            {
                ASSERT_EQ(MaskAt(x, y), 0) << x << "," << y;
            }
        }
    // Counts channels, not pixels. Without this lower bound the test would also pass if the click
    // had rendered nothing at all.
    EXPECT_GT(changedInside, 100);
}

TEST_F(SePaPainter, OneClickOnAnInactiveMaskRendersTheWholeImageAndActivatesIt)
{
    ShowViewAlone(800, 600);
    SetBrushSize(20);
    // The precondition of the whole test: if the fixture started with an active mask, the click
    // would take the brush square path instead.
    ASSERT_FALSE(Masks()->GetSelectedMaskParam()->bActive);
    Painter()->SetActive(P::eADD);
    const QPoint at = ViewOf(300, 100);
    testing::internal::CaptureStdout();
    Move(View(), at);
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(out, "CSePa_Painter::BeginDrawBlock() -> Mask needs to be anabled."), 1) << out;
    // Opening the block switches the mask on, and a block that did so ends with a calculation of
    // the whole image, not of the brush square.
    EXPECT_EQ(CountLines(out, "CSePa_Painter::CalcResult() -> Brush area only: No"), 1) << out;
    EXPECT_EQ(CountLines(out, "Calculation: MP_SUCCESS"), 1) << out;
    EXPECT_TRUE(Masks()->GetSelectedMaskParam()->bActive);
}

TEST_F(SePaPainter, AClickWithoutABrushCalculatesNothing)
{
    ShowViewAlone(800, 600);
    Painter()->SetActive(P::eADD);
    const std::vector<unsigned short> mask = MaskCopy();
    const QPoint at = ViewOf(50, 50);
    // The view sends one update for the press and one for the release, and the argument holds the
    // flags. The second one must be 0, as the ended block has changed nothing.
    QSignalSpy flags(View(), &CSePa_Image::SigUpdate);
    testing::internal::CaptureStdout();
    // No move before the press: the painter has no brush yet.
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at);
    // The press inside the picture opens the block even without a brush. That nothing was
    // committed only counts at the release, when the block ends.
    EXPECT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_DRAW);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(out, "0 Brush(es) has/have been committed."), 1) << out;
    EXPECT_EQ(CountLines(out, "CalcResult"), 0) << out;
    ASSERT_EQ(flags.count(), 2);
    EXPECT_EQ(flags.at(1).at(0).toUInt(), 0u);
    EXPECT_EQ(MaskCopy(), mask);
    // Directly: the end of such a block is false.
    Painter()->BeginDrawBlock();
    EXPECT_FALSE(Painter()->EndDrawBlock());
}

TEST_F(SePaPainter, RefusedPositionsAndModes)
{
    SetBrushSize(20);
    // Outside a draw mode, or outside the image, the brush stays empty and nothing is committed.
    const std::vector<unsigned short> mask = MaskCopy();
    for (P::EMode mode : {P::eNONE, P::ePICK, P::eFILL})
    {
        Painter()->SetActive(mode);
        Painter()->GenerateBrush(Helper::CPoint(5, 5), Helper::CPoint(10, 10));
        EXPECT_FALSE(Painter()->GetBrush().IsValid());
    }
    Painter()->SetActive(P::eADD);
    // Valid columns run from 0 to kW - 1 and valid rows from 0 to kH - 1, so kW and kH are the
    // first positions past the edge.
    for (const Helper::CPoint p : {Helper::CPoint(-1, 10), Helper::CPoint(kW, 10), Helper::CPoint(10, kH)})
    {
        Painter()->GenerateBrush(Helper::CPoint(5, 5), p);
        EXPECT_FALSE(Painter()->GetBrush().IsValid());
        // The block itself opens although the brush is empty; the commit then adds no stamp, and
        // the end reports false.
        Painter()->BeginDrawBlock();
        Painter()->CommitBrush();
        EXPECT_FALSE(Painter()->EndDrawBlock());
    }
    EXPECT_EQ(MaskCopy(), mask);

    // Fill outside the image only writes its line.
    Painter()->SetActive(P::eFILL);
    Painter()->BeginFillBlock();
    testing::internal::CaptureStdout();
    Painter()->Fill(Helper::CPoint(kW, 0));
    const std::string out = testing::internal::GetCapturedStdout();
    // Compares the whole captured text, not a count of lines, so Fill may print nothing else here.
    // The block is opened before the capture starts to keep its own output out.
    EXPECT_EQ(out, "CSePa_Painter::Fill() -> Position isn't within image.\n");
    EXPECT_EQ(MaskCopy(), mask);

    // The fill block is not closed in pick mode.
    Painter()->SetActive(P::ePICK);
    EXPECT_FALSE(Painter()->EndFillBlock());
    EXPECT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_FILL);
    // Back in fill mode the block that was left open can still be ended; the refused call did not
    // lose it.
    Painter()->SetActive(P::eFILL);
    EXPECT_TRUE(Painter()->EndFillBlock());
    EXPECT_EQ(Painter()->GetOpenBlock(), P::eBLOCK_NONE);
}

TEST_F(SePaPainter, PickIntoTheOverlayAndClearItOutside)
{
    Painter()->SetActive(P::ePICK);
    // The tolerance has to be set before the pick. At 0.3 the pick takes the side of the edge that
    // was clicked and stops short of the other one.
    Param()->SetToleranceRel(0.3f);
    CSePa_MaskBuffer* overlay = Masks()->AccessOverlayMask();
    Painter()->Pick(Helper::CPoint(50, 50), true);
    // The dark half is picked, the bright half is not.
    EXPECT_GT(overlay->Data()[50 * kW + 50], 60000);
    // Samples lie row by row, so column 350 of row 50 is at 50 * kW + 350, on the bright side of
    // the edge.
    EXPECT_EQ(overlay->Data()[50 * kW + 350], 0);
    EXPECT_FALSE(Masks()->GetOverlayMaskImage().isNull());
    // The selected mask is untouched by the preview.
    EXPECT_EQ(MaskAt(50, 50), 0);
    // A pick outside the image is not ignored: it empties the overlay, so no stale preview stays
    // behind when the cursor leaves the picture.
    Painter()->Pick(Helper::CPoint(-1, -1), true);
    EXPECT_EQ(*std::max_element(overlay->Data(), overlay->Data() + overlay->SampleCount()), 0);

    // A committed pick adds to the selected mask and renders the whole image.
    testing::internal::CaptureStdout();
    Painter()->BeginPickBlock();
    // With false as the last argument the pick goes into the selected mask instead of the overlay.
    // This time the bright side is clicked, so the dark side must stay at 0.
    Painter()->Pick(Helper::CPoint(300, 50), false);
    EXPECT_TRUE(Painter()->EndPickBlock());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_GT(MaskAt(300, 50), 60000);
    EXPECT_EQ(MaskAt(50, 50), 0);
    EXPECT_EQ(CountLines(out, "Calculation: MP_SUCCESS"), 1) << out;
    EXPECT_TRUE(Masks()->GetSelectedMaskParam()->bActive);
}

TEST_F(SePaPainter, StartRefusesMissingOrUnequalPictures)
{
    std::vector<unsigned short> other = EdgePicture(kW + 1, kH, kEdge);
    Window()->HandInImages(Helper::SImageMetric(m_Source.data(), Helper::CSize(kW, kH)),
                           Helper::SImageMetric(other.data(), Helper::CSize(kW + 1, kH)));
    // One column of difference is enough to refuse the start, and the refusal leaves no result
    // picture behind.
    EXPECT_THROW(Painter()->tInit(), Helper::CExceptionInvalidParameter);
    EXPECT_EQ(Painter()->GetDestImage().buffer, nullptr);
    EXPECT_FALSE(Painter()->GetDestImage().IsValid());
    Window()->HandInImages(Helper::SImageMetric(), Helper::SImageMetric());
    EXPECT_THROW(Painter()->tInit(), Helper::CExceptionInvalidParameter);
    EXPECT_EQ(Painter()->GetDestImage().buffer, nullptr);
    Masks()->DestroyMasks();
    // The pictures are still the empty ones handed in above, yet the exception is the one about
    // the masks: the start checks the masks before the pictures.
    EXPECT_THROW(Painter()->tInit(), CSePa_ExceptionMasksNotAvailable);
    EXPECT_EQ(Painter()->GetMode(), P::eNONE);
}

// A mask of another size than the picture (the picture changed under the masks) is not picked into:
// the engine would read the picture at the mask's size.
TEST_F(SePaPainter, PickRefusesAMaskOfAnotherSizeAndExitDropsTheBrush)
{
    std::vector<unsigned short> small = EdgePicture(kW / 2, kH / 2, kEdge / 2);
    Window()->HandInImages(Helper::SImageMetric(small.data(), Helper::CSize(kW / 2, kH / 2)),
                           Helper::SImageMetric(small.data(), Helper::CSize(kW / 2, kH / 2)));
    Painter()->SetActive(P::ePICK);
    Param()->SetToleranceRel(0.3f);
    // The position (10, 10) lies inside both the small picture and the larger mask, so only the
    // difference in size can be the cause of the refusal.
    Painter()->Pick(Helper::CPoint(10, 10), true);
    CSePa_MaskBuffer* overlay = Masks()->AccessOverlayMask();
    EXPECT_EQ(*std::max_element(overlay->Data(), overlay->Data() + overlay->SampleCount()), 0);
    Painter()->BeginPickBlock();
    // The same refusal holds for a committed pick, which would write into the selected mask.
    Painter()->Pick(Helper::CPoint(10, 10), false);
    EXPECT_EQ(*std::max_element(Mask()->Data(), Mask()->Data() + Mask()->SampleCount()), 0);

    // The brush preview shares the painter's brush picture, which Exit frees: the brush goes too.
    Window()->HandInImages(Helper::SImageMetric(m_Source.data(), Helper::CSize(kW, kH)),
                           Helper::SImageMetric(m_HDR.data(), Helper::CSize(kW, kH)));
    SetBrushSize(20);
    Painter()->SetActive(P::eADD);
    Painter()->GenerateBrush(Helper::CPoint(5, 5), Helper::CPoint(20, 20));
    // Has to be valid first, or the check after Exit would prove nothing.
    ASSERT_TRUE(Painter()->GetBrush().IsValid());
    Painter()->Exit();
    EXPECT_FALSE(Painter()->GetBrush().IsValid());
    EXPECT_FALSE(Painter()->GetDestImage().IsValid());
}

TEST_F(SePaPainter, AddClipNeverPassesItsLevel)
{
    SetBrushSize(30);
    Param()->SetOpacityRel(0.5f);
    Painter()->SetActive(P::eADD_CLIP);
    for (int i = 0; i < 12; ++i)
    {
        // Each pass stamps the same position again. That works because each pass has a block of
        // its own: within one block the second stamp would be skipped as too close to the first.
        Painter()->GenerateBrush(Helper::CPoint(5, 5), Helper::CPoint(120, 120));
        Painter()->BeginDrawBlock();
        Painter()->CommitBrush();
        EXPECT_TRUE(Painter()->EndDrawBlock());
    }
    const std::vector<unsigned short> mask = MaskCopy();
    const unsigned short top = *std::max_element(mask.begin(), mask.end());
    // Opacity 0.5 of the full 65535 is 32767.5, so 32768 leaves room for rounding up. The lower
    // bound shows that twelve passes do reach the level and don't stop far below it.
    EXPECT_LE(top, 32768);
    EXPECT_GT(top, 32000);
}

TEST_F(SePaPainter, TheRecordHoldsEveryKindsFlagsAndAbsoluteValues)
{
    // One mask of each kind gets values, each at another index, so that values written to a wrong
    // kind or index show up. The parameters are relative; the record must hold them converted to
    // the engine's ranges.
    SSePa_MaskParam* standard = Masks()->GetParam(D(D::eSTANDARD, 4u));
    standard->bActive = true;
    standard->fIntensityRel = 0.25f;
    SSePa_MaskParam* composite = Masks()->GetParam(D(D::eCOMPOSITE, 2u));
    composite->bActive = true;
    composite->fIntensityRel = 0.5f;
    composite->fCOM_ZoomRel = 1.0f;
    composite->fCOM_ScrollHRel = 0.0f;
    composite->fCOM_ScrollVRel = 0.75f;
    composite->bCOM_Tiling = true;
    composite->fCOM_LuminanceRel = 0.25f;
    composite->bCOM_AutoAspect = true;
    composite->fCOM_AspectRel = 1.0f;
    composite->iCOM_OriginalWidth = 640;
    composite->iCOM_OriginalHeight = 480;
    SSePa_MaskParam* texture = Masks()->GetParam(D(D::eTEXTURE, 7u));
    texture->bActive = true;
    texture->fIntensityRel = 0.75f;
    texture->iTXT_TextureIdx = 12;
    texture->fTXT_ScaleRel = 1.0f;
    texture->fTXT_SpecularityRel = 0.5f;
    texture->fTXT_LuminanceRel = 0.25f;
    texture->fTXT_ImageStructureRel = 1.0f;
    texture->fTXT_DistortHRel = 0.0f;
    texture->fTXT_DistortVRel = 1.0f;
    texture->fTXT_ColorSourceRel = 0.25f;

    Painter()->PrepareData(true);
    const SSePa_Data* d = Window()->GetData();
    // Window and painter give out the same record, and PrepareData fills it in place. That is why
    // the pointer taken here also shows the values of the second call at the end.
    EXPECT_EQ(d, Painter()->GetData());
    EXPECT_EQ(d->MaskResolution(), Helper::CSize(kW, kH));
    EXPECT_EQ(d->ImageResolution(), Helper::CSize(kW, kH));
    EXPECT_EQ(d->pSourceImage, m_Source.data());
    EXPECT_EQ(d->pHDRImage, m_HDR.data());
    EXPECT_EQ(d->pResultImage, Painter()->GetDestImage().buffer);
    // A brush position of -1 means that no brush area is set and the calculation covers the whole
    // image.
    EXPECT_EQ(d->iBrushX, -1);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(d->apStandardMask[i], Masks()->AccessMask(D(D::eSTANDARD, unsigned(i)))->Data());
        // Index 4 is the only one switched on; the others must keep their defaults, inactive with
        // an intensity of 1.
        EXPECT_EQ(d->aiStandardActive[i], i == 4 ? 1 : 0);
        EXPECT_FLOAT_EQ(d->afStandardIntensity[i], i == 4 ? 0.25f : 1.0f);
    }
    EXPECT_EQ(d->aiCompositeActive[2], 1);
    EXPECT_EQ(d->aiCompositeActive[1], 0);
    EXPECT_FLOAT_EQ(d->afCompositeIntensity[2], 0.5f);
    EXPECT_FLOAT_EQ(d->afCOM_Zoom[2], 1.5f);
    EXPECT_FLOAT_EQ(d->afCOM_Zoom[0], 1.0f);
    // Scroll runs from -1 to 1 as 2 * relative - 1: 0 gives -1 and 0.75 gives 0.5.
    EXPECT_FLOAT_EQ(d->afCOM_ScrollH[2], -1.0f);
    EXPECT_FLOAT_EQ(d->afCOM_ScrollV[2], 0.5f);
    EXPECT_EQ(d->aiCOM_Tiling[2], 1);
    // Luminance is converted differently for each kind: a relative 0.25 becomes 0.55 for a
    // composite but 0.5 for a texture further down.
    EXPECT_FLOAT_EQ(d->afCOM_Luminance[2], 0.55f);
    EXPECT_EQ(d->aiCOM_AutoAspect[2], 1);
    EXPECT_FLOAT_EQ(d->afCOM_Aspect[2], 1.9f);
    EXPECT_EQ(d->aiCOM_OriginalWidth[2], 640);
    EXPECT_EQ(d->aiCOM_OriginalHeight[2], 480);
    EXPECT_EQ(d->apCompositeMask[2], Masks()->AccessMask(D(D::eCOMPOSITE, 2u))->Data());
    EXPECT_EQ(d->apCompositeImage[2], Window()->m_pImageContainer->AccessCompositeImage(2)->Data());
    EXPECT_EQ(d->aiTextureActive[7], 1);
    EXPECT_EQ(d->aiTextureActive[6], 0);
    EXPECT_FLOAT_EQ(d->afTextureIntensity[7], 0.75f);
    EXPECT_EQ(d->aiTXT_TextureIdx[7], 12);
    // A texture mask that nobody has set holds -1 as its index, so 0 can't be taken for the
    // default.
    EXPECT_EQ(d->aiTXT_TextureIdx[6], -1);
    EXPECT_FLOAT_EQ(d->afTXT_Scale[7], 10.0f);
    EXPECT_FLOAT_EQ(d->afTXT_Specularity[7], 128.5f);
    EXPECT_FLOAT_EQ(d->afTXT_Luminance[7], 0.5f);
    EXPECT_FLOAT_EQ(d->afTXT_ImageStructure[7], 2.0f);
    EXPECT_FLOAT_EQ(d->afTXT_DistortH[7], -1.0f);
    EXPECT_FLOAT_EQ(d->afTXT_DistortV[7], 1.0f);
    // Mask 6 was not touched, so this is the converted default: 0.5, not 0, although mask 7 shows
    // a range that reaches from -1 to 1.
    EXPECT_FLOAT_EQ(d->afTXT_DistortV[6], 0.5f);
    EXPECT_FLOAT_EQ(d->afTXT_ColorSource[7], 0.25f);
    EXPECT_EQ(d->apTextureMask[7], Masks()->AccessMask(D(D::eTEXTURE, 7u))->Data());

    // For use outside the painter the record keeps masks and values but no pictures.
    Painter()->PrepareData(false);
    EXPECT_EQ(d->pSourceImage, nullptr);
    EXPECT_EQ(d->pResultImage, nullptr);
    EXPECT_EQ(d->ImageResolution(), Helper::CSize(0, 0));
    EXPECT_EQ(d->aiTextureActive[7], 1);
}

TEST_F(SePaPainter, SelectingAMaskRendersTheWholeImage)
{
    // The mask colour hook gives the display colour; a selection recalculates.
    Masks()->GetParam(D(D::eSTANDARD, 1u))->bActive = true;
    testing::internal::CaptureStdout();
    Masks()->OnSelectMask(D(D::eSTANDARD, 1u));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(out, "Prepared for internal use."), 1) << out;
    EXPECT_EQ(CountLines(out, "Calculation: MP_SUCCESS"), 1) << out;
    // A selection calculates without the line about the brush area, which a finished draw block
    // does write, with Yes or No.
    EXPECT_EQ(CountLines(out, "Brush area only"), 0) << out;
    EXPECT_EQ(Window()->GetData()->iBrushX, -1);
}

// A brush and a pick asked while a worker runs engine operations wait for it, and the stamp is the
// one the painter asked for, whole.
TEST_F(SePaPainter, WaitsForAWorkerHoldingTheEngine)
{
    SetBrushSize(60);
    Painter()->SetActive(P::eADD);
    Painter()->GenerateBrush(Helper::CPoint(5, 5), Helper::CPoint(150, 150));
    Painter()->BeginDrawBlock();
    Painter()->CommitBrush();
    // The commit writes the stamp into the mask at once, so the copy can be taken before the block
    // ends. It is the stamp made with no other thread in the engine.
    const std::vector<unsigned short> reference = MaskCopy();
    Masks()->ClearSelectedMask();
    // Closes the block so that the first round opens a new one, in which the same position is free
    // again.
    Painter()->EndDrawBlock();

    for (int round = 0; round < 2; ++round)
    {
        // Set by the worker once it holds the lock. Without waiting for it the painter could take
        // the engine first, and the measured time would show nothing.
        std::atomic<bool> holding{false};
        std::thread worker(
            [&]
            {
                // Held until the end of the lambda, through both the brush calculation and the
                // sleep.
                MP::EngineLock lock;
                holding = true;
                // The worker's own brush, in the engine's globals, while the painter waits.
                std::vector<unsigned short> grey(64 * 64 * 3, 30000);
                // Overwrites the engine's brush state with a brush of another size and place. A
                // painter that did not wait could stamp with these values, and its mask would
                // differ from the reference.
                MP_UI_CalcSPBrush(1, 10, 10, 64, 64, grey.data(), 0.9f, 1.0f, 0.0f, 0.0f);
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            });
        while (!holding)
            std::this_thread::yield();
        QElapsedTimer timer;
        timer.start();
        if (round == 0)
        {
            Masks()->ClearSelectedMask();
            Painter()->GenerateBrush(Helper::CPoint(5, 5), Helper::CPoint(150, 150));
            Painter()->BeginDrawBlock();
            Painter()->CommitBrush();
            // The worker sleeps 250 ms, but the timer starts a little after the lock was taken, so
            // 150 leaves a margin. These checks before the join must not be ASSERTs: returning
            // early would destroy a thread that is still joinable, and that ends the program.
            EXPECT_GE(timer.elapsed(), 150);
            worker.join();
            EXPECT_EQ(MaskCopy(), reference);
            Painter()->EndDrawBlock();
        }
        else
        {
            Painter()->SetActive(P::ePICK);
            Param()->SetToleranceRel(0.3f);
            // The second round asks for a pick instead of a stamp. It has to wait in the same way
            // and still separate the dark half from the bright one.
            Painter()->Pick(Helper::CPoint(50, 50), true);
            EXPECT_GE(timer.elapsed(), 150);
            worker.join();
            EXPECT_GT(Masks()->AccessOverlayMask()->Data()[50 * kW + 50], 60000);
            EXPECT_EQ(Masks()->AccessOverlayMask()->Data()[50 * kW + 350], 0);
        }
    }
}
} // namespace painter_test
