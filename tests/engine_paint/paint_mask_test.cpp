// Brush operations on masks, the smoothing brush, picking and the flood fill, against references
// written from their rules.
#include <climits>
#include <cstring>
#include <deque>
#include <regex>

#include "paint_support.h"
#include "sampling/MP_blur.h"

// This file's own names, apart from those of the files it shares a unity batch with.
namespace paint_mask_test
{

using namespace ptest;

namespace
{
// A brush centred at (x, y) puts its column c on mask column x - C + c, and rows work the same
// way. The references below use this mapping, and the edge cases further down (x = -511, x = w +
// 512) hold for C = 512 and S = 1024.
constexpr int S = MP_SP_BRUSH_SIDE;
constexpr int C = MP_SP_BRUSH_CENTRE;

// Overwrites the engine's own brush buffer, which the brush operations then read, so it has to run
// before them. The length copied is that of b: a shorter vector would leave the tail of the
// previous brush in place, which is why callers pass MP_SP_BRUSH_PIXELS values.
void SetBrush(const std::vector<unsigned short>& b)
{
    std::memcpy(MP_UI_GetSPBrushPointer(), b.data(), b.size() * sizeof(unsigned short));
}

// The full 16-bit range is drawn, so weights that shift down to nothing can occur as well.
// Standard libraries may map the generator to different values, so tests must compute their
// expectation from the returned vector and not from stored numbers.
std::vector<unsigned short> RandomBrush(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    std::vector<unsigned short> b(MP_SP_BRUSH_PIXELS);
    for (auto& v : b)
        v = static_cast<unsigned short>(d(rng));
    return b;
}

// One pass of the brush towards target over the mask.
void RefPass(const std::vector<unsigned short>& brush, Mask& m, int x, int y, int w, int h, int target, int dir)
{
    for (int b = 0; b < S; ++b)
        for (int c = 0; c < S; ++c)
        {
            // Brush position to mask position; the part of the brush that hangs over an edge is
            // skipped by the next test, so a centre outside the mask is valid input.
            const long mx = static_cast<long>(x) - C + c, my = static_cast<long>(y) - C + b;
            if (mx < 0 || my < 0 || mx >= w || my >= h)
                continue;
            unsigned short& p = m[my * w + mx];
            // The strict comparisons leave a pixel alone once it is at the target or on its far
            // side. That makes the same code serve as a clip level: raising towards 20000 does not
            // pull a pixel of 30000 down.
            if ((dir == 1 && p < target) || (dir == -1 && p > target))
            {
                // The shift turns a weight of 0..65535 into 0..8191 on a scale of 16384, so one
                // pass covers just under half the distance. The weighted sum is at most 16384 x
                // 65535, which still fits an int. Since the result is cut downwards, a lowering
                // pass with a > 0 moves by at least 1, while a raising pass can stand still close
                // to the target.
                const int a = brush[static_cast<size_t>(b) * S + c] >> 3;
                p = static_cast<unsigned short>(((16384 - a) * p + target * a) >> 14);
            }
        }
}

// Reads its window from m and writes to a copy, so each mean is taken over unsmoothed values.
// Writing into m directly would make the result depend on the order in which pixels are visited.
Mask RefSmooth(const std::vector<unsigned short>& brush, const Mask& m, int x, int y, int w, int h)
{
    const int k = MP_CalcBlurBrushSizeFromImageSize(w, h);
    Mask out = m;
    for (int b = 0; b < S; ++b)
        for (int c = 0; c < S; ++c)
        {
            const int mx = x - C + c, my = y - C + b;
            const int B = brush[static_cast<size_t>(b) * S + c];
            if (mx < 0 || my < 0 || mx >= w || my >= h || B <= 7)
                continue;
            // The window is cut at the mask border and the mean divides by the pixels that remain.
            // With k = 4 a corner pixel averages 5 x 5 = 25 values instead of 81.
            const int r0 = std::max(0, my - k), r1 = std::min(h - 1, my + k);
            const int c0 = std::max(0, mx - k), c1 = std::min(w - 1, mx + k);
            long sum = 0;
            for (int r = r0; r <= r1; ++r)
                for (int cc = c0; cc <= c1; ++cc)
                    sum += m[static_cast<size_t>(r) * w + cc];
            const int avg = static_cast<int>(sum / ((r1 - r0 + 1) * (c1 - c0 + 1)));
            // Same weight scale as in RefPass. Weights up to 7 would give a = 0 and hence the old
            // value, so skipping them above changes no result.
            const int a = B >> 3;
            out[static_cast<size_t>(my) * w + mx] =
                static_cast<unsigned short>((avg * a + (16384 - a) * m[static_cast<size_t>(my) * w + mx]) >> 14);
        }
    return out;
}

// The 4-connected region below the level around the seed (the seed itself whatever its value) set to
// the level.
Mask RefFill(const Mask& m, int w, int h, int sx, int sy, unsigned opacity)
{
    // Only the low 16 bits of the opacity count, then 192 is taken off with a floor of 0: 30192
    // gives 30000, and 0x10000 + 100 gives 0. At level 0 no pixel lies below the level, so the
    // fill ends at its seed. The seed must lie inside the mask, as it is used as an index
    // unchecked.
    const int level = std::max(0, static_cast<int>(opacity & 0xFFFF) - 192);
    Mask out = m;
    std::vector<char> seen(m.size(), 0);
    std::deque<std::pair<int, int>> q{{sx, sy}};
    // Pixels are marked when queued and not when taken out, so one reached from two neighbours
    // enters the queue once.
    seen[static_cast<size_t>(sy) * w + sx] = 1;
    while (!q.empty())
    {
        auto [x, y] = q.front();
        q.pop_front();
        out[static_cast<size_t>(y) * w + x] = static_cast<unsigned short>(level);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            const size_t at = static_cast<size_t>(ny) * w + nx;
            // Walls are judged on the input mask. The seed skips this test, which is how a seed
            // above the level is still set and still spreads.
            if (seen[at] || m[at] >= level)
                continue;
            seen[at] = 1;
            q.push_back({nx, ny});
        }
    }
    return out;
}

// Names the suite and serves as the base of the parameterised fixtures below, which add a case
// type to it.
class PaintMask : public PaintTest
{
};

// Extracts the front size from the captured fill output. Without such a line it returns -1, so a
// caller that expects a value above some bound fails instead of passing unnoticed.
int MaxFrontPrinted(const std::string& out)
{
    std::smatch m;
    return std::regex_search(out, m, std::regex("MaxAm: (\\d+)")) ? std::stoi(m[1]) : -1;
}
} // namespace

// Uses a brush with a single non-zero weight at its centre, so one mask pixel carries the whole
// result and can be worked out by hand.
TEST_F(PaintMask, FullWeightBrushPixelMovesThreeQuartersAPass)
{
    std::vector<unsigned short> brush(MP_SP_BRUSH_PIXELS, 0);
    brush[static_cast<size_t>(C) * S + C] = 65535;
    SetBrush(brush);
    Mask m(16 * 16, 0);
    Mask once = m;
    RefPass(brush, once, 5, 6, 16, 16, 65535, 1);
    // One reference pass: (8191 x 65535) >> 14 = 32763, about half way.
    EXPECT_EQ(once[6 * 16 + 5], 32763);
    MP_UI_AddSPBrushToMask(5, 6, 16, 16, m.data());
    // One engine call has to equal two passes: 0 -> 32763 -> (8193 x 32763 + 8191 x 65535) >> 14 =
    // 49146. This is why the comparisons further down apply RefPass twice.
    EXPECT_EQ(m[6 * 16 + 5], 49146);
    m[6 * 16 + 5] = 65535;
    MP_UI_SubSPBrushToMask(5, 6, 16, 16, m.data());
    EXPECT_EQ(m[6 * 16 + 5], 16387); // 65535 -> (8193 x 65535) >> 14 = 32771 -> 16387
    EXPECT_EQ(std::count(m.begin(), m.end(), 0), 16 * 16 - 1);
}

struct OpCase
{
    // Becomes part of the test name, so it must be unique within the suite and consist of
    // characters GoogleTest accepts there.
    const char* name;
    int x, y, w, h;
    // The pair selects the entry point: 65535 with 1 runs the plain add, 0 with -1 the plain
    // subtract, and other targets go to the clip variant of that direction.
    int target, direction;
    int threads;
};

class PaintMaskOps : public PaintMask, public ::testing::WithParamInterface<OpCase>
{
};

TEST_P(PaintMaskOps, BrushOperationsMatchTheReference)
{
    const OpCase c = GetParam();
    MP_UI_SetIdealThreadCount(c.threads);
    const auto brush = RandomBrush(11);
    SetBrush(brush);
    // The reference starts from the same noise, and a third copy is kept below because the engine
    // changes m in place.
    Mask m = NoiseMask(c.w, c.h, 5);
    Mask ref = m;
    RefPass(brush, ref, c.x, c.y, c.w, c.h, c.target, c.direction);
    RefPass(brush, ref, c.x, c.y, c.w, c.h, c.target, c.direction);
    const Mask before = m;
    if (c.target == 65535 && c.direction == 1)
        MP_UI_AddSPBrushToMask(c.x, c.y, c.w, c.h, m.data());
    else if (c.target == 0 && c.direction == -1)
        MP_UI_SubSPBrushToMask(c.x, c.y, c.w, c.h, m.data());
    else if (c.direction == 1)
        MP_UI_AddSPBrushToMaskClip(c.x, c.y, c.w, c.h, m.data(), static_cast<unsigned short>(c.target));
    else
        MP_UI_SubSPBrushToMaskClip(c.x, c.y, c.w, c.h, m.data(), static_cast<unsigned short>(c.target));
    // Compares the whole mask, so pixels outside the brush are covered too, as is independence
    // from the thread count of the case.
    EXPECT_EQ(FirstDifference(m, ref), -1);
    // The clip variants leave pixels on the far side of the level alone.
    for (size_t i = 0; i < m.size(); ++i)
    {
        const bool beyond = c.direction == 1 ? before[i] >= c.target : before[i] <= c.target;
        if (beyond)
        {
            ASSERT_EQ(m[i], before[i]);
        }
    }
}

// The positions cut the brush in different ways. In "addright" it starts at column 1500 - 512 =
// 988 of 1100, so only the last 112 columns are touched; in "subtop" its last row lands on -500 -
// 512 + 1023 = 11, so rows 0..11 change. The mask of "sub" is larger than the brush.
INSTANTIATE_TEST_SUITE_P(Cases, PaintMaskOps,
                         ::testing::Values(OpCase{"add", 40, 30, 90, 70, 65535, 1, 1},
                                           OpCase{"sub", 600, 500, 1200, 1100, 0, -1, 3},
                                           OpCase{"addclip", 0, 0, 300, 200, 20000, 1, 2},
                                           OpCase{"subclip", 299, 199, 300, 200, 20000, -1, 4},
                                           OpCase{"addright", 1500, 10, 1100, 40, 65535, 1, 2},
                                           OpCase{"subtop", 20, -500, 60, 60, 0, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With full weight everywhere, a pixel that is reached by mistake shows up as a changed value.
TEST_F(PaintMask, OperationsAnywhereChangeNothingOutsideTheMask)
{
    SetBrush(std::vector<unsigned short>(MP_SP_BRUSH_PIXELS, 65535));
    // The mask sits inside a larger block: the guard rows around it must stay as they are.
    const int w = 50, h = 40;
    // Ten guard rows lie before the mask and ten after it. Their value 777 differs from the 0 in
    // the mask, so a stray write in either direction can be seen.
    std::vector<unsigned short> block(static_cast<size_t>(w) * (h + 20), 777);
    unsigned short* mask = block.data() + static_cast<size_t>(w) * 10;
    std::fill(mask, mask + w * h, 0);
    // Centres just out of reach, then the ends of the int range. At x = w + 512 the first brush
    // column falls on w, one past the last column. For INT_MIN and INT_MAX, x - C + c would
    // overflow if it were computed in int.
    const std::pair<int, int> far[] = {{-513, 5},    {w + 512, 5}, {5, h + 512},         {5, -513},
                                       {INT_MAX, 0}, {INT_MIN, 0}, {INT_MAX, INT_MAX},   {0, INT_MIN}};
    for (auto [x, y] : far)
    {
        MP_UI_AddSPBrushToMask(x, y, w, h, mask);
        MP_UI_BlurSPBrushToMask(x, y, w, h, mask);
        MP_UI_ClrSPBrushToMask(x, y, w, h, mask, 1000, 1);
    }
    EXPECT_EQ(std::count(mask, mask + w * h, 0), w * h);
    // A centre 512 beyond the left edge still reaches column 0 with brush column 1023.
    MP_UI_AddSPBrushToMask(-511, 5, w, h, mask);
    // -511 - 512 + 1023 = 0, so the last brush column meets mask column 0 and nothing is left for
    // column 1.
    EXPECT_GT(mask[5 * w], 0);
    EXPECT_EQ(mask[5 * w + 1], 0);
    // Other directions, a null mask and sizes below 1 do nothing.
    MP_UI_ClrSPBrushToMask(5, 5, w, h, mask, 65535, 0);
    MP_UI_ClrSPBrushToMask(5, 5, w, h, mask, 65535, 2);
    MP_UI_AddSPBrushToMask(5, 5, w, h, nullptr);
    MP_UI_AddSPBrushToMask(5, 5, 0, h, mask);
    // The brush is still at full weight and would cover (5, 5), so a 0 here shows that the calls
    // above were ignored.
    EXPECT_EQ(mask[5 * w + 5], 0);
    // Checks both guard areas in one loop, the leading one forwards and the trailing one from the
    // end backwards.
    for (int i = 0; i < w * 10; ++i)
    {
        ASSERT_EQ(block[i], 777);
        ASSERT_EQ(block[block.size() - 1 - i], 777);
    }
}

TEST_F(PaintMask, SmoothingBrushBlendsTowardsTheWindowMean)
{
    // The radius depends on the pixel count and not on the shape: 4 below 8,000,000 pixels, 5 from
    // there, 6 at 33,000,000. The values sit on both sides of the first step; for the second,
    // 32999 x 1000 is still 5.
    EXPECT_EQ(MP_CalcBlurBrushSizeFromImageSize(7999999, 1), 4);
    EXPECT_EQ(MP_CalcBlurBrushSizeFromImageSize(8000000, 1), 5);
    EXPECT_EQ(MP_CalcBlurBrushSizeFromImageSize(4000, 2000), 5);
    EXPECT_EQ(MP_CalcBlurBrushSizeFromImageSize(32999, 1000), 5);
    EXPECT_EQ(MP_CalcBlurBrushSizeFromImageSize(33000000, 1), 6);

    const auto brush = RandomBrush(3);
    SetBrush(brush);
    // One centre inside, one in the bottom left corner, and one right of the mask whose brush
    // still covers columns 520 - 512 = 8 to 199.
    for (auto [x, y, threads] : {std::tuple{30, 20, 1}, {0, 79, 3}, {520, 70, 2}})
    {
        MP_UI_SetIdealThreadCount(threads);
        const int w = 200, h = 80;
        Mask m = NoiseMask(w, h, 9);
        // Has to be computed before the engine call, which smooths m in place.
        const Mask ref = RefSmooth(brush, m, x, y, w, h);
        MP_UI_BlurSPBrushToMask(x, y, w, h, m.data());
        EXPECT_EQ(FirstDifference(m, ref), -1) << x << "," << y;
    }
    // Brush weights 0..7 change nothing; a uniform mask stays uniform.
    std::vector<unsigned short> weak(MP_SP_BRUSH_PIXELS);
    for (size_t i = 0; i < weak.size(); ++i)
        weak[i] = static_cast<unsigned short>(i % 8);
    SetBrush(weak);
    Mask noisy = NoiseMask(100, 100, 4);
    const Mask before = noisy;
    MP_UI_BlurSPBrushToMask(50, 50, 100, 100, noisy.data());
    EXPECT_EQ(FirstDifference(noisy, before), -1);
    SetBrush(std::vector<unsigned short>(MP_SP_BRUSH_PIXELS, 65535));
    // A constant mask exposes a wrong divisor at the border: dividing the cut window by the full
    // window size would darken the edges. With the right one the blend gives (31000 x 16384) >> 14
    // = 31000 exactly.
    Mask flat(100 * 100, 31000);
    MP_UI_BlurSPBrushToMask(50, 50, 100, 100, flat.data());
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 31000), 100 * 100);
}

// ---- picking -------------------------------------------------------------------------------------------

namespace
{
// The reference colour and mask of a pick over the engine's work picture.
Mask RefPick(const unsigned short* pic, const Mask& before, int x, int y, int w, int h, float tol, bool colour,
             bool solid)
{
    // The reference colour is the mean of a 7 x 7 box. Coordinates are clamped, so 49 samples are
    // taken even at an edge, where border pixels count repeatedly. A pick at (-40, 900) in a 120 x
    // 40 picture reads pixel (0, 39) 49 times.
    long sr = 0, sg = 0, sb = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            const int cx = std::min(w - 1, std::max(0, x + dx)), cy = std::min(h - 1, std::max(0, y + dy));
            const unsigned short* p = pic + (static_cast<size_t>(cy) * w + cx) * 3;
            sr += p[0];
            sg += p[1];
            sb += p[2];
        }
    const int R = static_cast<int>(sr / 49), G = static_cast<int>(sg / 49), B = static_cast<int>(sb / 49);
    // The tolerance acts squared: 0.3 gives 0.09 x 16383 = 1474. The floor of 1 avoids a division
    // by zero and keeps distance 0 selectable at tolerance 0.
    const int D = std::max(1, static_cast<int>(tol * tol * 16383.0f));
    Mask out = before;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const unsigned short* p = pic + i * 3;
        // Both distances end at 16383, the same scale as D. The colour sum weighs green twice, so
        // its largest value is 4 x 65535 >> 4; the luminance difference is at most 65535 and is
        // shifted by 2.
        const int d = colour ? (std::abs(R - p[0]) + 2 * std::abs(G - p[1]) + std::abs(B - p[2])) >> 4
                             : std::abs(((R + 2 * G + B) >> 2) - ((p[0] + 2 * p[1] + p[2]) >> 2)) >> 2;
        // Falls off linearly from 65535 at distance 0 to 0 at distance D.
        const int t = d < D ? static_cast<int>((65535L * (D - d)) / D) : 0;
        // A solid pick replaces the mask, writing 0 outside the tolerance. An additive one keeps
        // the larger of old and new value and leaves the pixels outside the tolerance untouched.
        if (solid)
            out[i] = static_cast<unsigned short>(t);
        else if (d < D)
            out[i] = std::max<unsigned short>(out[i], static_cast<unsigned short>(t));
    }
    return out;
}
} // namespace

TEST_F(PaintMask, WorkPictureIsTheBlurredImageOrItsColourDirections)
{
    const Image chart = ColourChart(20);
    const int w = 120, h = 40;
    // A picture kept from an earlier call with the same size and mode would be handed back as it
    // is, so it is dropped before the build is tested.
    MP_UI_ReleaseCreateMaskBuffer();
    Image plain = chart;
    MP_MT_BlurUnsignedShort3BufferKernelSize(2, 2, w, h, plain.data(), plain.data(), 6, 6);
    const unsigned short* pic = MP_UI_AllocCreateMaskBuffer(w, h, chart.data(), 0);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(FirstDifference(Image(pic, pic + chart.size()), plain), -1);

    Image dirs(chart.size());
    for (size_t i = 0; i < chart.size(); i += 3)
    {
        // Squares each channel and scales the three to unit length, which removes brightness:
        // halving a colour divides its squares by 4 and leaves their ratio. The 0.001 keeps the
        // length above 0 for black, which comes out with three equal parts, and shifts dark
        // colours slightly towards grey.
        const float l = (chart[i] / 65535.0f) * (chart[i] / 65535.0f) + 0.001f;
        const float m = (chart[i + 1] / 65535.0f) * (chart[i + 1] / 65535.0f) + 0.001f;
        const float o = (chart[i + 2] / 65535.0f) * (chart[i + 2] / 65535.0f) + 0.001f;
        const float t = std::sqrt(l * l + m * m + o * o);
        dirs[i] = static_cast<unsigned short>(static_cast<int>(l * 65535.0f / t));
        dirs[i + 1] = static_cast<unsigned short>(static_cast<int>(m * 65535.0f / t));
        dirs[i + 2] = static_cast<unsigned short>(static_cast<int>(o * 65535.0f / t));
    }
    // The blur comes after the conversion to directions; the other order gives different values
    // where colours meet.
    MP_MT_BlurUnsignedShort3BufferKernelSize(2, 2, w, h, dirs.data(), dirs.data(), 6, 6);
    MP_UI_SetIdealThreadCount(3);
    // The mode 0 picture of the same size is still held here, so this also checks that a change of
    // mode alone causes a rebuild.
    pic = MP_UI_AllocCreateMaskBuffer(w, h, chart.data(), 1);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(FirstDifference(Image(pic, pic + chart.size()), dirs), -1);
    EXPECT_EQ(MP_SP_CreateMaskBufferMode, 1);
}

struct PickCase
{
    const char* name;
    // source is 0 for luminance and 1 for colour. mode 1 is additive; the test treats other values
    // as solid, which the case with mode 2 covers.
    int source, mode, x, y;
    float tolerance;
};

class PaintPick : public PaintMask, public ::testing::WithParamInterface<PickCase>
{
};

TEST_P(PaintPick, PickMatchesTheReference)
{
    const PickCase c = GetParam();
    const Image chart = ColourChart(20);
    const int w = 120, h = 40;
    MP_UI_SetIdealThreadCount(2);
    // Starts from a filled mask, so that an additive pick has old values to keep and a solid one
    // has values to clear.
    Mask m = NoiseMask(w, h, 2, 0, 30000);
    const Mask before = m;
    ASSERT_EQ(MP_UI_CreateMaskAtPos(c.source, c.mode, c.x, c.y, w, h, c.tolerance, m.data(), chart.data()), 0);
    // Takes the engine's own work picture, which exists only after the call above. This limits the
    // comparison to reference colour, distance and blending; how the picture is built is tested
    // separately.
    const Mask ref = RefPick(MP_SP_CreateMaskBuffer, before, c.x, c.y, w, h, c.tolerance, c.source == 1, c.mode != 1);
    EXPECT_EQ(FirstDifference(m, ref), -1);
    EXPECT_EQ(MP_SP_CreateMaskBufferMode, c.source);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintPick,
                         ::testing::Values(PickCase{"lum_solid", 0, 0, 30, 10, 0.4f},
                                           PickCase{"lum_additive", 0, 1, 70, 30, 0.6f},
                                           PickCase{"colour_solid", 1, 0, 10, 10, 0.3f},
                                           PickCase{"colour_additive", 1, 1, 119, 39, 1.0f},
                                           PickCase{"colour_tolerance0", 1, 2, 50, 10, 0.0f},
                                           PickCase{"lum_outside", 0, 0, -40, 900, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// At tolerance 0 the limit D is 1, so only distance 0 passes, and it gets 65535 x 1 / 1. No values
// in between can arise.
TEST_F(PaintMask, ToleranceZeroPicksOnlyDistanceZero)
{
    const Image chart = ColourChart(20);
    const int w = 120, h = 40;
    Mask solid(w * h, 5000);
    ASSERT_EQ(MP_UI_CreateMaskAtPos(0, 0, 30, 10, w, h, 0.0f, solid.data(), chart.data()), 0);
    // The middle of the patch is exactly the reference; everything else is 0.
    EXPECT_EQ(solid[10 * w + 30], 65535);
    for (unsigned short v : solid)
        ASSERT_TRUE(v == 0 || v == 65535);
    EXPECT_EQ(solid[30 * w + 30], 0);
    Mask additive(w * h, 5000);
    ASSERT_EQ(MP_UI_CreateMaskAtPos(0, 1, 30, 10, w, h, 0.0f, additive.data(), chart.data()), 0);
    // Pixels the solid pick took are raised to 65535, the others keep the 5000 they started with.
    for (size_t i = 0; i < additive.size(); ++i)
        ASSERT_EQ(additive[i], solid[i] == 65535 ? 65535 : 5000);
}

TEST_F(PaintMask, ColourPickingTakesTheHalfBrightnessPatch)
{
    const Image chart = ColourChart(20);
    const int w = 120, h = 40;
    Mask colour(w * h, 0), lum(w * h, 0);
    // Patch 0 (red) at full brightness; its half-brightness twin lies 20 rows below.
    ASSERT_EQ(MP_UI_CreateMaskAtPos(1, 0, 10, 10, w, h, 0.3f, colour.data(), chart.data()), 0);
    ASSERT_EQ(MP_UI_CreateMaskAtPos(0, 0, 10, 10, w, h, 0.3f, lum.data(), chart.data()), 0);
    // Colour picking compares directions, in which a patch and its darker twin nearly coincide,
    // while luminance picking sees two different brightnesses.
    EXPECT_GT(colour[30 * w + 10], 50000);
    EXPECT_EQ(lum[30 * w + 10], 0);
    // Other colours are not taken.
    EXPECT_EQ(colour[10 * w + 50], 0);
    WritePng("pick_colour_red", colour.data(), w, h, 1);
    WritePng("pick_chart", chart.data(), w, h, 3);
}

TEST_F(PaintMask, PickingRefusesBadInputAndKeepsTheMask)
{
    const Image chart = ColourChart(20);
    const int w = 120, h = 40;
    Mask m = NoiseMask(w, h, 8);
    const Mask before = m;
    // Three kinds of refusal are told apart: -99 for an unknown source, -2 for a null pointer or
    // an empty size, -1 for a failed allocation.
    EXPECT_EQ(MP_UI_CreateMaskAtPos(2, 0, 5, 5, w, h, 0.5f, m.data(), chart.data()), -99);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(-1, 0, 5, 5, w, h, 0.5f, m.data(), chart.data()), -99);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(0, 0, 5, 5, w, h, 0.5f, nullptr, chart.data()), -2);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(1, 0, 5, 5, w, h, 0.5f, m.data(), nullptr), -2);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(1, 0, 5, 5, 0, h, 0.5f, m.data(), chart.data()), -2);
    // Out of memory: the scratch request, then the work picture.
    MP_UI_ReleaseCreateMaskBuffer();
    // The argument selects which request fails, counted from 0. The picture was released just
    // before, because a kept one would need no new allocation and the second failure would not
    // occur.
    MP::SetPaintAllocFailure(0);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(1, 0, 5, 5, w, h, 0.5f, m.data(), chart.data()), -1);
    MP::SetPaintAllocFailure(1);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(1, 0, 5, 5, w, h, 0.5f, m.data(), chart.data()), -1);
    EXPECT_EQ(MP_SP_CreateMaskBuffer, nullptr);
    EXPECT_EQ(FirstDifference(m, before), -1);
    // Turns the forced failure off, since the picks below need their memory.
    MP::SetPaintAllocFailure(-1);
    // The additive entries of the interface add.
    Mask zero(w * h, 0);
    EXPECT_EQ(MP_UI_CreateMaskAtPosFromColor(10, 10, w, h, zero.data(), chart.data(), 0.2f), 0);
    EXPECT_EQ(zero[10 * w + 10], 65535);
    EXPECT_EQ(MP_UI_CreateMaskAtPosFromLuminance(50, 10, w, h, zero.data(), chart.data(), 0.2f), 0);
    // The first spot must survive the second pick, although that one uses the other source and
    // therefore another work picture.
    EXPECT_EQ(zero[10 * w + 10], 65535);
    EXPECT_EQ(zero[10 * w + 50], 65535);
}

TEST_F(PaintMask, WorkPictureIsKeptReleasedAndAllocatedAgain)
{
    const Image chart = ColourChart(20);
    const int w = 120, h = 40;
    MP_UI_ReleaseCreateMaskBuffer();
    const unsigned short* first = MP_UI_AllocCreateMaskBuffer(w, h, chart.data(), 1);
    ASSERT_NE(first, nullptr);
    // The returned pointer refers to the engine's buffer, so the contents are copied to be
    // compared after the next call.
    const Image kept(first, first + chart.size());
    // Same size and mode: the same picture, not rebuilt from a changed image.
    const Image other = Flat(w, h, 1, 2, 3);
    // Reuse is decided by size and mode, not by image content. A caller with a new image of the
    // same size must release first, or picks go on using the old picture, as the pick below does.
    EXPECT_EQ(MP_UI_AllocCreateMaskBuffer(w, h, other.data(), 1), first);
    EXPECT_EQ(FirstDifference(Image(first, first + chart.size()), kept), -1);
    Mask m(w * h, 0);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(1, 0, 10, 10, w, h, 0.3f, m.data(), other.data()), 0);
    EXPECT_EQ(MP_SP_CreateMaskBuffer, first);

    MP_UI_SetShowExexcuteKernelOutput(1);
    testing::internal::CaptureStdout();
    // Releasing twice is allowed, and the second call prints its line as well.
    MP_UI_ReleaseCreateMaskBuffer();
    MP_UI_ReleaseCreateMaskBuffer();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "MP ---> MP_UI_ReleaseCreateMaskBuffer \r\nMP ---> MP_UI_ReleaseCreateMaskBuffer \r\n");
    EXPECT_EQ(MP_SP_CreateMaskBuffer, nullptr);
    // After a release the sizes read 0 and -1, while the mode keeps its last value.
    EXPECT_EQ(MP_SP_CreateMaskBufferSizeX, 0);
    EXPECT_EQ(MP_SP_CreateMaskBufferSizeY, -1);
    EXPECT_EQ(MP_SP_CreateMaskBufferMode, 1);

    // Any size next time; the lines with kernel output exactly 1.
    testing::internal::CaptureStdout();
    Mask big(300 * 7, 0);
    const Image wide = Flat(300, 7, 9000, 9000, 9000);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(0, 0, 3, 3, 300, 7, 0.1f, big.data(), wide.data()), 0);
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_NE(lines.find("MP ---> MP_UI_AllocCreateMaskBuffer - Blursize: 2 \r\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("MP_UI_CreateMaskAtPosFromLuminance "), std::string::npos) << lines;
    EXPECT_EQ(MP_SP_CreateMaskBufferSizeX, 300);
    EXPECT_EQ(MP_SP_CreateMaskBufferMode, 0);
    // The image has one colour, so each pixel is at distance 0 from the reference.
    EXPECT_EQ(std::count(big.begin(), big.end(), 65535), 300 * 7);
    MP_UI_SetShowExexcuteKernelOutput(2);
    testing::internal::CaptureStdout();
    MP_UI_ReleaseCreateMaskBuffer();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PaintMask, BlurredColourAtAPosition)
{
    const Image img = Noise(9, 7, 4);
    int r = -1, g = -1, b = -1;
    MP_CreateBlurredRGBFromPos(0, 6, 9, 7, img.data(), 2, &r, &g, &b);
    long s[3] = {0, 0, 0};
    // Radius 2 means 5 x 5 = 25 samples with clamped coordinates. At the corner (0, 6) of a 9 x 7
    // image only the left and bottom sides can be passed, so one min and one max are enough.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            for (int ch = 0; ch < 3; ++ch)
                s[ch] += img[(static_cast<size_t>(std::min(6, 6 + dy)) * 9 + std::max(0, dx)) * 3 + ch];
    EXPECT_EQ(r, s[0] / 25);
    EXPECT_EQ(g, s[1] / 25);
    EXPECT_EQ(b, s[2] / 25);
    // Without an image the colour is reported as 0, and a null output pointer is skipped.
    MP_CreateBlurredRGBFromPos(0, 0, 9, 7, nullptr, 2, &r, &g, nullptr);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
}

// ---- filling -------------------------------------------------------------------------------------------

TEST_F(PaintMask, FillAtOrBelowOpacity192WritesOnlyTheSeed)
{
    Mask m(20 * 10, 0);
    m[3 * 20 + 4] = 900;
    // The level is 192 - 192 = 0, so the seed drops from 900 to 0 and the count of zeros becomes
    // the full 200.
    MP_UI_FillMaskAtPos(4, 3, 20, 10, m.data(), 192);
    EXPECT_EQ(std::count(m.begin(), m.end(), 0), 200);
    m[3 * 20 + 4] = 900;
    // If the upper bits counted, the level would be 65636 - 192 = 65444 and the whole mask would
    // be filled.
    MP_UI_FillMaskAtPos(4, 3, 20, 10, m.data(), 0x10000u + 100); // only the low 16 bits count
    EXPECT_EQ(std::count(m.begin(), m.end(), 0), 200);
}

TEST_F(PaintMask, FillSetsTheSeedDownAndRunsOn)
{
    const int w = 12, h = 6;
    Mask m(w * h, 1000);
    m[2 * w + 5] = 60000; // the seed, above the level
    for (int y = 0; y < h; ++y)
        m[y * w + 8] = 50000; // a wall
    // The level is 30192 - 192 = 30000. The wall at 50000 lies above it and stays, and column 9
    // behind it keeps 1000.
    const Mask ref = RefFill(m, w, h, 5, 2, 30192);
    MP_UI_FillMaskAtPos(5, 2, w, h, m.data(), 30192);
    EXPECT_EQ(FirstDifference(m, ref), -1);
    EXPECT_EQ(m[2 * w + 5], 30000);
    EXPECT_EQ(m[0], 30000);
    EXPECT_EQ(m[2 * w + 8], 50000);
    EXPECT_EQ(m[2 * w + 9], 1000);
}

TEST_F(PaintMask, DiagonalGapStopsTheFill)
{
    // A diagonal wall: its pixels touch only at corners, which a 4-connected fill does not pass.
    const int n = 16;
    Mask m(n * n, 0);
    for (int i = 0; i < n; ++i)
        m[i * n + (n - 1 - i)] = 65535;
    MP_UI_FillMaskAtPos(1, 1, n, n, m.data(), 40192);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // The seed (1, 1) lies on the side where x + y < 15. That side gets 40192 - 192 =
            // 40000, the wall x + y = 15 stays, and the far side keeps 0.
            const int expected = x + y < n - 1 ? 40000 : (x + y == n - 1 ? 65535 : 0);
            ASSERT_EQ(m[y * n + x], expected) << x << "," << y;
        }
}

TEST_F(PaintMask, SeedsOutsideTheMaskDoNothing)
{
    const int w = 10, h = 8;
    // Two guard rows on either side catch writes by rows. The value 4 is far below the fill level,
    // so a fill that started by mistake would spread and change the count.
    std::vector<unsigned short> block(static_cast<size_t>(w) * (h + 4), 4);
    unsigned short* m = block.data() + 2 * w;
    for (auto [x, y] : {std::pair{-1, 0}, {w, 0}, {0, h}, {0, -1}, {INT_MAX, INT_MIN}})
        MP_UI_FillMaskAtPos(x, y, w, h, m, 65535);
    MP_UI_FillMaskAtPos(0, 0, 0, h, m, 65535);
    MP_UI_FillMaskAtPos(0, 0, w, -2, m, 65535);
    MP_UI_FillMaskAtPos(0, 0, w, h, nullptr, 65535);
    EXPECT_EQ(std::count(block.begin(), block.end(), 4), static_cast<long>(block.size()));
    // A failed allocation leaves the mask as it was.
    for (int fail : {0, 1, 2})
    {
        // Fails the first, second and third request in turn. The mask may therefore not be written
        // before these allocations have succeeded.
        MP::SetPaintAllocFailure(fail);
        MP_UI_FillMaskAtPos(3, 3, w, h, m, 65535);
        EXPECT_EQ(std::count(block.begin(), block.end(), 4), static_cast<long>(block.size())) << fail;
    }
}

struct FillCase
{
    const char* name;
    int w, h, threads;
    unsigned seed;
};

class PaintFill : public PaintMask, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(PaintFill, RandomMasksFillLikeTheReference)
{
    const FillCase c = GetParam();
    MP_UI_SetIdealThreadCount(c.threads);
    // One generator supplies the mask first and then the seed point, so the order of the draws is
    // part of the case.
    std::mt19937 rng(c.seed);
    Mask m(static_cast<size_t>(c.w) * c.h);
    for (auto& v : m)
        v = rng() % 100 < 35 ? 60000 : static_cast<unsigned short>(rng() % 20000);
    // May fall on a wall, which also exercises a seed above the level.
    const int sx = static_cast<int>(rng() % c.w), sy = static_cast<int>(rng() % c.h);
    const Mask ref = RefFill(m, c.w, c.h, sx, sy, 30000);
    MP_UI_FillMaskAtPos(sx, sy, c.w, c.h, m.data(), 30000);
    EXPECT_EQ(FirstDifference(m, ref), -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintFill,
                         ::testing::Values(FillCase{"square", 64, 64, 1, 1}, FillCase{"wide", 200, 9, 3, 2},
                                           FillCase{"tall", 7, 150, 2, 3}, FillCase{"single", 1, 1, 4, 4},
                                           FillCase{"column", 1, 90, 2, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace
{
// Draws an H-tree of 1-pixel corridors (value 0) into a wall mask (65535): a segment through the
// centre, then at each end a perpendicular one of the same length, halved every second level.
void HTree(Mask& m, int w, int cx, int cy, int half, bool horizontal, int depth)
{
    // There is no bounds check: the caller picks centre and half so that the tree fits. From 257
    // with half 128 the horizontal reach is 128 + 64 + 32 + 16 + 8 + 4 + 2 = 254, so columns
    // 3..511 of 515 are used.
    if (depth == 0 || half < 2)
        return;
    for (int i = -half; i <= half; ++i)
        m[static_cast<size_t>(horizontal ? cy : cy + i) * w + (horizontal ? cx + i : cx)] = 0;
    // Halves only after a vertical segment, giving 128, 128, 64, 64 and so on; level 13 is
    // horizontal with half 2.
    const int next = horizontal ? half : half / 2;
    if (horizontal)
    {
        HTree(m, w, cx - half, cy, next, false, depth - 1);
        HTree(m, w, cx + half, cy, next, false, depth - 1);
    }
    else
    {
        HTree(m, w, cx, cy - half, next, true, depth - 1);
        HTree(m, w, cx, cy + half, next, true, depth - 1);
    }
}
} // namespace

TEST_F(PaintMask, MazeFrontsBeyondTheirFirstSizeFillCompletely)
{
    // The horizontal segments of the last level are all reached in one pass: thousands of points in a
    // front where the lists start with (w + h + 1) x 4.
    const int n = 515;
    Mask m(static_cast<size_t>(n) * n, 65535);
    HTree(m, n, n / 2, n / 2, 128, true, 13);
    // The paths from the centre to the last segments are equally long. Level 13 has 2^12 = 4096
    // segments, each entered at its middle and followed both ways, so up to 8192 points are active
    // at once, against a first list size of (515 + 515 + 1) x 4 = 4124.
    const Mask ref = RefFill(m, n, n, n / 2, n / 2, 40000);
    MP_UI_SetIdealThreadCount(3);
    // The front size is read from the printed output, so the fill has to run with output on.
    MP_UI_SetShowExexcuteKernelOutput(1);
    testing::internal::CaptureStdout();
    MP_UI_FillMaskAtPos(n / 2, n / 2, n, n, m.data(), 40000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(FirstDifference(m, ref), -1);
    EXPECT_GT(MaxFrontPrinted(out), (n + n + 1) * 4) << out;
    // The text is checked in two pieces because the mask's address is printed between them. The
    // opacity appears as passed, 40000, and not as the level 39808.
    EXPECT_NE(out.find("MP_UI_FillMaskAtPos(ipx=257, ipy=257, isizex=515, isizey=515, *mask="), std::string::npos);
    EXPECT_NE(out.find("opacity=40000) \r\n"), std::string::npos);
    for (const char* line : {"Prepare Buffer.. ", "Flood fill...... ", "Finalize Buffer. ", "Free Memory..... "})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    WritePng("fill_htree", m.data(), n, n, 1);
}
} // namespace paint_mask_test
