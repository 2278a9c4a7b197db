// Stacking into a 32-bit accumulator, the geometry-mask border and clearing the mask.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "sampling/MP_rotate.h"

namespace
{
// Exercises three pixel routines on small images with three 16-bit samples per pixel and, where
// needed, a mask of one short per pixel. Expected values are worked out in plain loops from the
// inputs. Every call must return 0 before its output is examined.
TEST(StackBorder, StackingTwiceDoublesAndWraps)
{
    const int w = 5, h = 70; // more rows than one slice per core
    std::vector<unsigned short> img(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>((i * 7919u) & 0xFFFF);
    std::vector<unsigned int> acc(img.size(), 0u);
    // The sample added here is 4 * 7919 = 31676, so the accumulator goes from 4294967285 to 31665
    // and then to 63341, wrapping modulo 2^32 without saturating.
    acc[4] = 0xFFFFFFFFu - 10u; // wraps on the first add
    ASSERT_EQ(MP_UI_calcAddToStack(w, h, acc.data(), img.data()), 0);
    ASSERT_EQ(MP_UI_calcAddToStack(w, h, acc.data(), img.data()), 0);
    for (size_t i = 0; i < img.size(); ++i)
    {
        const unsigned int expected =
            i == 4 ? 0xFFFFFFFFu - 10u + 2u * img[i] : 2u * static_cast<unsigned int>(img[i]);
        ASSERT_EQ(acc[i], expected) << i;
    }
}

TEST(StackBorder, OneMaskPixelBrightensItsThirteenNeighbours)
{
    // The mask pixel sits at least two pixels from every edge, so no clamping plays a part.
    const int w = 9, h = 8, cx = 4, cy = 3;
    std::vector<unsigned short> img(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>(i * 811u);
    const std::vector<unsigned short> before = img;
    std::vector<short> mask(static_cast<size_t>(w) * h, 0);
    mask[cy * w + cx] = 7;
    ASSERT_EQ(MP_UI_calcPixelGeomtriesBorder(w, h, img.data(), mask.data()), 0);
    int changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const size_t k = (static_cast<size_t>(y) * w + x) * 3 + c;
                const bool near = std::abs(x - cx) + std::abs(y - cy) <= 2;
                // Halfway to white, rounded down: a sample of 811 becomes (811 + 65535) >> 1 =
                // 33173.
                const unsigned expected = near ? (before[k] + 65535u) >> 1 : before[k];
                ASSERT_EQ(img[k], expected) << x << "," << y;
                changed += near && c == 0;
            }
    // The diamond has rows of 1, 3, 5, 3 and 1 pixels, the mask pixel itself included.
    EXPECT_EQ(changed, 13);
    EXPECT_EQ(mask[cy * w + cx], 7); // read only
}

TEST(StackBorder, UniformMaskChangesNothingAndClearingZeroes)
{
    const int w = 6, h = 5;
    std::vector<unsigned short> img(static_cast<size_t>(w) * h * 3, 1234);
    // The pass with -3 is the one that proves the clearing, since a mask of zeros would look
    // cleared anyway.
    for (short fill : {short(0), short(-3)})
    {
        std::vector<short> mask(static_cast<size_t>(w) * h, fill);
        ASSERT_EQ(MP_UI_calcPixelGeomtriesBorder(w, h, img.data(), mask.data()), 0);
        for (unsigned short v : img)
            ASSERT_EQ(v, 1234);
        // With no image and three zero parameters, the call only has to reset the mask.
        ASSERT_EQ(MP_UI_calcPixelGeomtries(w, h, nullptr, mask.data(), 0.f, 0.f, 0.f), 0);
        for (short m : mask)
            ASSERT_EQ(m, 0);
    }
}

TEST(StackBorder, BorderNearTheImageEdgeClampsCoordinates)
{
    // An inside pixel in the corner: clamped positions repeat it, the outside ones still make a border.
    const int w = 4, h = 4;
    std::vector<unsigned short> img(static_cast<size_t>(w) * h * 3, 0);
    std::vector<short> mask(static_cast<size_t>(w) * h, 0);
    mask[0] = 1;
    ASSERT_EQ(MP_UI_calcPixelGeomtriesBorder(w, h, img.data(), mask.data()), 0);
    // Six pixels satisfy x + y <= 2. Black moves to 65535 >> 1 = 32767, and only the first channel
    // is checked.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(img[(static_cast<size_t>(y) * w + x) * 3], x + y <= 2 ? 32767 : 0) << x << "," << y;
}
} // namespace
