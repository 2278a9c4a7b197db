/*
 * Checks turns, flips and cuts of an exposure series against pixel copies taken beforehand. The
 * fixture sets the series to 8 x 6 with a 4 x 3 preview, and Fill adds three matching exposures
 * whose contents follow from their seeds. A test copies them with All, runs the operation, then
 * compares sizes, buffers and pixels with that copy. The host reset runs on both sides of each
 * test because options and engine modes are shared by the whole process.
 */
#include <gtest/gtest.h>

#include "host/IHostServices.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
// GoogleTest builds a new fixture object for each test, so the series starts fresh, while the
// global state does not and needs ResetHost.
class SeriesGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        s.m_uiWidth = 8;
        s.m_uiHeight = 6;
        s.m_uiPreviewWidth = 4;
        s.m_uiPreviewHeight = 3;
    }
    void TearDown() override { ResetHost(); }
    // The luminances are 0.2, 0.4 and 0.6 with seeds 1 to 3, so no two exposures hold the same
    // pattern. One exposure is synthetic and another is the master, so the geometry is checked on
    // those kinds too.
    void Fill()
    {
        for (int i = 0; i < 3; ++i)
            s.m_vecExposures.append(MakeExposure(8, 6, 4, 3, 0.2f * float(i + 1), i + 1));
        s.m_vecExposures[0]->m_bSynthetic = true;
        s.m_pMaster = s.m_vecExposures[1];
    }
    // Copies the pixels instead of keeping pointers, since the operations under test may replace
    // the buffers.
    std::vector<SPixels> All() const
    {
        std::vector<SPixels> out;
        for (const CExposure* e : s.m_vecExposures)
            out.push_back(Pixels(e));
        return out;
    }
    CExposureSeries s;
};
} // namespace

TEST_F(SeriesGeometry, TurnsRestoreSizesAndPixels)
{
    Fill();
    const std::vector<SPixels> before = All();
    EXPECT_EQ(s.RotateRight(), 0);
    EXPECT_EQ(s.m_uiWidth, 6u);
    EXPECT_EQ(s.m_uiHeight, 8u);
    EXPECT_EQ(s.m_uiPreviewWidth, 3u);
    EXPECT_EQ(s.m_uiPreviewHeight, 4u);
    for (const CExposure* e : s.m_vecExposures)
    {
        EXPECT_EQ(e->m_uiWidth, 6u);
        EXPECT_EQ(e->m_uiPreviewHeight, 4u);
    }
    // Clockwise: the new first row is the old first column read bottom-up.
    const CExposure* e = s.m_vecExposures[2];
    // For c = 0 the index is (5 * 8 + 0) * 3 = 120, the first value of the bottom row in the old
    // 8-wide image.
    const SPixels& old = before[2];
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(e->m_pusBuffer[c], old.image[(5 * 8 + 0) * 3 + c]);
    EXPECT_EQ(s.RotateLeft(), 0);
    EXPECT_EQ(s.m_uiWidth, 8u);
    EXPECT_EQ(s.m_uiPreviewHeight, 3u);
    EXPECT_TRUE(All() == before);

    // Four quarter turns make a full one, so sizes, images and both manual maps must come back
    // exactly.
    for (int i = 0; i < 4; ++i)
        s.RotateRight();
    EXPECT_TRUE(All() == before);
    EXPECT_EQ(s.m_uiWidth, 8u);

    // Flip and mirror together make a half turn: width and height stay while the pixels move. Each
    // is its own inverse, so doing both again restores the start.
    s.Flip();
    s.Mirror();
    EXPECT_EQ(s.m_uiWidth, 8u);
    EXPECT_FALSE(All() == before);
    s.Mirror();
    s.Flip();
    EXPECT_TRUE(All() == before);
}

// With no exposures there is nothing to turn, yet the series must still swap its own sizes and
// must not create result buffers.
TEST_F(SeriesGeometry, EmptySeriesTurnChangesOnlySizes)
{
    s.RotateLeft();
    EXPECT_EQ(s.m_uiWidth, 6u);
    EXPECT_EQ(s.m_uiHeight, 8u);
    EXPECT_EQ(s.m_uiPreviewWidth, 3u);
    EXPECT_EQ(s.m_pusBuffer, nullptr);
    EXPECT_EQ(s.m_pusPreviewBuffer, nullptr);
}

TEST_F(SeriesGeometry, CutToWholeImageKeepsPixelsAndRenewsBuffers)
{
    Fill();
    ASSERT_TRUE(s.CreateBuffer());
    const std::vector<SPixels> before = All();
    // The rectangle is left, top, right, bottom, with right and bottom exclusive, so 0, 0, 8, 6 is
    // the whole image.
    EXPECT_EQ(s.Resize(0, 0, 8, 6, false), 0);
    EXPECT_EQ(s.m_uiWidth, 8u);
    EXPECT_EQ(s.m_uiHeight, 6u);
    EXPECT_NE(s.m_pusBuffer, nullptr);
    EXPECT_NE(s.m_pusPreviewBuffer, nullptr);
    // The RGBA buffer is static and so shared by all exposures. It must match the size after the
    // cut, here 8 * 6 * 4 = 192 bytes.
    EXPECT_NE(IExposure::sm_pbRGBA, nullptr);
    EXPECT_EQ(IExposure::RGBABufferSize(), size_t(8 * 6 * 4));
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(Pixels(s.m_vecExposures[int(i)]).image, before[i].image);
        EXPECT_EQ(Pixels(s.m_vecExposures[int(i)]).manual, before[i].manual);
    }
}

TEST_F(SeriesGeometry, CutTakesTheRectangle)
{
    Fill();
    const std::vector<SPixels> before = All();
    // The new width is 7 - 2 = 5 and the new height 5 - 1 = 4.
    EXPECT_EQ(s.Resize(2, 1, 7, 5, true), 0);
    EXPECT_EQ(s.m_uiWidth, 5u);
    EXPECT_EQ(s.m_uiHeight, 4u);
    EXPECT_EQ(s.m_pusBuffer, nullptr) << "an absent result stays absent";
    EXPECT_EQ(IExposure::RGBABufferSize(), size_t(5 * 4 * 4));
    for (size_t i = 0; i < before.size(); ++i)
    {
        const CExposure* e = s.m_vecExposures[int(i)];
        // These are assertions because the loops below index the buffers with a width of 5 and a
        // height of 4.
        ASSERT_EQ(e->m_uiWidth, 5u);
        ASSERT_EQ(e->m_uiHeight, 4u);
        EXPECT_EQ(e->m_uiPreviewWidth, s.m_uiPreviewWidth);
        EXPECT_EQ(e->m_uiPreviewHeight, s.m_uiPreviewHeight);
        for (int y = 0; y < 4; ++y)
        {
            for (int x = 0; x < 5; ++x)
            {
                // Cut pixel (0, 0) comes from old column 2, row 1, which is index 1 * 8 + 2 = 10.
                // The manual map must move with the image, or weights would land on other pixels.
                EXPECT_EQ(e->m_psManualWeightMap[y * 5 + x], before[i].manual[(y + 1) * 8 + x + 2]);
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(e->m_pusBuffer[(y * 5 + x) * 3 + c], before[i].image[((y + 1) * 8 + x + 2) * 3 + c]);
            }
        }
    }
}

TEST_F(SeriesGeometry, CutOfEmptySeriesAndRefusedRectangles)
{
    // The result buffer exists before this cut, so it must exist afterwards, unlike in a series
    // that never had one.
    ASSERT_TRUE(s.CreateBuffer());
    EXPECT_EQ(s.Resize(0, 0, 4, 2, true), 0);
    EXPECT_EQ(s.m_uiWidth, 4u);
    EXPECT_EQ(s.m_uiHeight, 2u);
    EXPECT_NE(s.m_pusBuffer, nullptr);

    // Against the current 4 x 2 these are: negative left, right past 4, bottom past 2, zero width,
    // zero height, and right before left. A refusal must leave the size alone, which also keeps
    // the next row's limits valid.
    const int bad[][4] = {{-1, 0, 2, 2}, {0, 0, 5, 2}, {0, 0, 4, 3}, {2, 0, 2, 2}, {0, 1, 4, 1}, {3, 0, 1, 2}};
    for (const auto& r : bad)
    {
        EXPECT_EQ(s.Resize(r[0], r[1], r[2], r[3], true), -1) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
        EXPECT_EQ(s.m_uiWidth, 4u);
        EXPECT_EQ(s.m_uiHeight, 2u);
    }
}
