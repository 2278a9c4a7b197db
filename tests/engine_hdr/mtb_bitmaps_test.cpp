// Threshold bitmaps: levels, reported thresholds, smoothing and congruence, checked against models
// written from the definitions (sorted samples for the percentiles, direct window sums for the
// smoothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "align/MP_calc_hdr_mtb.h"

namespace
{
// Turns a luminance bin, 0 to 16383, into a threshold from 0 to 1. The expected values use the
// same single-precision factor because they are compared for exact equality.
const float kInv = (float)(1.0 / 16383.0);

// Engine weights as 14-bit integers, as the bitmap builders use them.
struct IntWeights
{
    int r, g, b;
};
IntWeights CurrentWeights()
{
    float r, g, b;
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    // The conversion truncates, so the three integers may add up to less than 16384. 0.2125,
    // 0.7154 and 0.0721 become 3481, 11721 and 1181, together 16383.
    return {(int)(r * 16384.0f), (int)(g * 16384.0f), (int)(b * 16384.0f)};
}
int LumIndex(const IntWeights& w, const unsigned short* p)
{
    // A 16-bit sample times a 14-bit weight, shifted by 16, leaves a 14-bit bin. With weights
    // adding up to 16384 the largest sum is 65535 * 16384 = 1073725440, which still fits a signed
    // 32-bit int.
    return (p[0] * w.r + p[1] * w.g + p[2] * w.b) >> 16;
}

// The weights are global engine state. Tests that need particular bins set their own weights after
// SetUp; the others read the current ones back through CurrentWeights instead of assuming them.
class MtbTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_SetLuminanzConv(2); }
    void TearDown() override { MP_UI_SetLuminanzConv(1); }
};

std::vector<unsigned short> Uniform(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    std::vector<unsigned short> img((size_t)w * h * 3);
    for (size_t i = 0; i < (size_t)w * h; ++i)
    {
        img[i * 3] = r;
        img[i * 3 + 1] = g;
        img[i * 3 + 2] = b;
    }
    return img;
}

uint32_t Lcg(uint32_t& s)
{
    // The state is advanced in place, so equal seeds replay the same sequence. The shift drops the
    // low 8 bits, which repeat after at most 256 steps in a generator modulo 2^32.
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

typedef void (*MtbFn)(const unsigned short*, unsigned char*, int, int, float*, float*, float*);

// Describes one converter for the model. percents are the targets in rising order, and low, median
// and high are indices into that list, naming the targets reported through the out-pointers. In
// MTB12 the indices 1, 5 and 9 select 17, 50 and 83 percent.
struct Variant
{
    const char* name;
    MtbFn fn;
    std::vector<int> percents;
    // MTB2 has 2 here: its 17 and 50 percent targets are reported but create no level, which
    // leaves levels 0 and 1, split at the 95 percent target.
    size_t firstBoundary; // levels start at the boundaries from this target on
    int low, median, high;
    bool everyPixel;
};

std::vector<Variant> Variants()
{
    return {
        {"MTB", MP_convertToMTB, {17, 50, 83}, 0, 0, 1, 2, false},
        {"MTB4", MP_convertToMTB4, {17, 50, 83}, 0, 0, 1, 2, false},
        {"MTB6", MP_convertToMTB6, {17, 33, 50, 66, 83}, 0, 0, 2, 4, false},
        {"MTB12", MP_convertToMTB12, {8, 17, 25, 33, 42, 50, 58, 66, 74, 83, 92}, 0, 1, 5, 9, false},
        {"MTB2", MP_convertToMTB2, {17, 50, 95}, 2, 0, 1, 2, true},
    };
}
} // namespace

// With a single luminance all targets fall on the same bin. Each pixel reaches all three
// boundaries at once and gets level 3, even for black, where the boundaries are 0 and the
// comparison is "at least".
TEST_F(MtbTest, UniformImagesPutEveryPixelOnTheTopLevel)
{
    struct Case
    {
        unsigned short r, g, b;
        float lr, lg, lb; // weights for this case
    };
    const Case cases[] = {
        {0, 0, 0, 0.2125f, 0.7154f, 0.0721f},             // black: thresholds 0
        {30000, 31000, 29000, 0.2125f, 0.7154f, 0.0721f}, // mid grey
        {65535, 65535, 65535, 0.25f, 0.25f, 0.5f},        // white with weights that reach bin 16383
    };
    for (const Case& c : cases)
    {
        MP_UI_SetLuminanzConvRGB(c.lr, c.lg, c.lb);
        const IntWeights wt = CurrentWeights();
        const int w = 9, h = 7;
        const std::vector<unsigned short> img = Uniform(w, h, c.r, c.g, c.b);
        const unsigned short px[3] = {c.r, c.g, c.b};
        const float expected = (float)LumIndex(wt, px) * kInv;
        // 99 is not a level and -1 is not a threshold, so an output that was not written fails the
        // checks.
        std::vector<unsigned char> mtb(w * h, 99);
        float low = -1, median = -1, high = -1;
        MP_convertToMTB4(img.data(), mtb.data(), w, h, &low, &median, &high);
        EXPECT_EQ(low, expected);
        EXPECT_EQ(median, expected);
        EXPECT_EQ(high, expected);
        for (unsigned char v : mtb)
            ASSERT_EQ(v, 3);
    }
    MP_UI_SetLuminanzConvRGB(0.25f, 0.25f, 0.5f);
    const std::vector<unsigned short> white = Uniform(4, 4, 65535, 65535, 65535);
    std::vector<unsigned char> mtb(16);
    float high = 0;
    MP_convertToMTB4(white.data(), mtb.data(), 4, 4, nullptr, nullptr, &high);
    EXPECT_EQ(high, 1.0f);
}

// Every variant against a model: the bin of a target is the sample at index T of the sorted samples.
TEST_F(MtbTest, VariantsGiveTheirLevelsAndThresholds)
{
    struct Size
    {
        int w, h;
    };
    // 97 x 3 counts every pixel; 1000 x 2 takes every second column (steps 2 and 1).
    const Size sizes[] = {{97, 3}, {1000, 2}};
    for (const Variant& v : Variants())
    {
        for (const Size& sz : sizes)
        {
            SCOPED_TRACE(std::string(v.name) + " " + std::to_string(sz.w) + "x" + std::to_string(sz.h));
            const IntWeights wt = CurrentWeights();
            uint32_t seed = 12345;
            std::vector<unsigned short> img((size_t)sz.w * sz.h * 3);
            for (auto& s : img)
                s = (unsigned short)(Lcg(seed) & 0xffff);

            // The counting step is size / 400 in whole numbers, at least 1. 1000 columns give step
            // 2 and 500 samples per row, while 2 rows give step 1.
            int sx = std::max(1, sz.w / 400), sy = std::max(1, sz.h / 400);
            if (v.everyPixel)
                sx = sy = 1;
            std::vector<int> samples;
            for (int y = 0; y < sz.h; y += sy)
                for (int x = 0; x < sz.w; x += sx)
                    samples.push_back(LumIndex(wt, &img[((size_t)y * sz.w + x) * 3]));
            std::sort(samples.begin(), samples.end());
            const int64_t n = (int64_t)samples.size();
            std::vector<float> thr;
            std::vector<int> bounds;
            for (int p : v.percents)
            {
                // The sample at index T is the lowest bin whose running count exceeds T, which is
                // what a histogram walk finds. For 97 x 3, n is 291 and the 17 percent target is
                // index 4947 / 100 = 49. The targets stay below 100 percent, so the index stays
                // below n.
                const int bin = samples[(size_t)((n * p) / 100)];
                thr.push_back((float)bin * kInv);
                // The boundary is taken from the rounded threshold and not from the bin itself,
                // since the way through single precision can lower it by one.
                bounds.push_back((int)(thr.back() * 16383.0f));
            }

            std::vector<unsigned char> mtb((size_t)sz.w * sz.h);
            float low = -1, median = -1, high = -1;
            v.fn(img.data(), mtb.data(), sz.w, sz.h, &low, &median, &high);
            EXPECT_EQ(low, thr[v.low]);
            EXPECT_EQ(median, thr[v.median]);
            EXPECT_EQ(high, thr[v.high]);
            // The level is the number of boundaries a pixel reaches, and boundaries that coincide
            // count separately. All pixels are checked, including the columns that were skipped
            // when counting.
            for (int i = 0; i < sz.w * sz.h; ++i)
            {
                const int l = LumIndex(wt, &img[(size_t)i * 3]);
                int level = 0;
                for (size_t b = v.firstBoundary; b < bounds.size(); ++b)
                    level += l >= bounds[b];
                ASSERT_EQ(mtb[i], level) << "pixel " << i;
            }
            // Null out-pointers are skipped.
            std::vector<unsigned char> again(mtb.size());
            v.fn(img.data(), again.data(), sz.w, sz.h, nullptr, nullptr, nullptr);
            EXPECT_EQ(again, mtb);
        }
    }
}

// Even columns dark, odd columns bright: counting every pixel puts the 83 % target on the bright bin;
// sampling every second column sees only dark pixels.
TEST_F(MtbTest, SampledPathStartsAt800Columns)
{
    MP_UI_SetLuminanzConvRGB(0.25f, 0.25f, 0.5f); // grey v has index v >> 2
    const unsigned short dark = 4000, bright = 40000;
    for (int w : {799, 800})
    {
        const int h = 3;
        std::vector<unsigned short> img((size_t)w * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    img[((size_t)y * w + x) * 3 + c] = (x % 2) ? bright : dark;
        std::vector<unsigned char> mtb((size_t)w * h);
        float high = -1;
        MP_convertToMTB4(img.data(), mtb.data(), w, h, nullptr, nullptr, &high);
        // At 799 columns the step is 799 / 400 = 1. Of 2397 samples 1200 are dark, so the target
        // index 1989 is bright, bin 10000. At 800 the step is 2, only even columns are counted,
        // and the result is the dark bin 1000.
        const int expectedBin = w == 799 ? bright >> 2 : dark >> 2;
        EXPECT_EQ(high, (float)expectedBin * kInv) << w;
    }
}

// For bins whose boundary trunc(bin / 16383 * 16383) comes out one lower in single precision, a pixel
// in the bin below already reaches the level.
TEST_F(MtbTest, BoundariesAreComputedInSinglePrecision)
{
    MP_UI_SetLuminanzConvRGB(0.25f, 0.25f, 0.5f);
    int b = -1;
    // Finds the first bin that loses one on the way to a threshold and back. It is searched for
    // instead of written down because it depends on float rounding.
    for (int i = 1; i < 16383 && b < 0; ++i)
        if ((int)((float)i * kInv * 16383.0f) == i - 1)
            b = i;
    // b stays -1 if no such bin exists. It also has to exceed 1 so that bin b - 1 is distinct from
    // bin 0, which the first two pixels use.
    ASSERT_GT(b, 1) << "no bin with a lowered boundary";
    // 20 pixels: 2 at bin 0, 1 at bin b - 1, 17 at bin b; all targets land on b.
    const int w = 20, h = 1;
    std::vector<unsigned short> img((size_t)w * 3);
    for (int x = 0; x < w; ++x)
    {
        // A grey of 4 * bin has exactly that bin under these weights. The sorted samples hold bin
        // b from index 3 on, and the targets are at 20 * 17 / 100 = 3, 10 and 16. One more dark
        // pixel would move the lowest target to b - 1.
        const unsigned short v = (unsigned short)(x < 2 ? 0 : (x == 2 ? (b - 1) * 4 : b * 4));
        img[x * 3] = img[x * 3 + 1] = img[x * 3 + 2] = v;
    }
    std::vector<unsigned char> mtb(w);
    float low = -1;
    MP_convertToMTB4(img.data(), mtb.data(), w, h, &low, nullptr, nullptr);
    // The reported threshold still belongs to bin b; only the boundary used for the levels drops
    // to b - 1, which is why pixel 2 gets level 3 below.
    EXPECT_EQ(low, (float)b * kInv);
    EXPECT_EQ(mtb[0], 0);
    EXPECT_EQ(mtb[2], 3);
    EXPECT_EQ(mtb[3], 3);
}

namespace
{
std::vector<unsigned char> RandomBitmap(int w, int h, int levels, uint32_t seed)
{
    std::vector<unsigned char> m((size_t)w * h);
    for (auto& v : m)
        v = (unsigned char)(Lcg(seed) % levels);
    return m;
}

// Direct window sums: offsets [lo, hi] clamped to the edges, each pass stores (sum * mul) >> shift.
std::vector<unsigned char> BoxModel(const std::vector<unsigned char>& in, int w, int h, int lo, int hi,
                                    int mul, int shift)
{
    // The rows are summed into mid first, then the columns of mid. Each pass rounds down to a
    // byte, so one sum over the whole window would not match: a row window of 1, 1, 1, 0 already
    // becomes 3 >> 2 = 0 before the columns are added.
    std::vector<unsigned char> mid(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int s = 0;
            for (int d = lo; d <= hi; ++d)
                s += in[(size_t)y * w + std::clamp(x + d, 0, w - 1)];
            mid[(size_t)y * w + x] = (unsigned char)((s * mul) >> shift);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int s = 0;
            for (int d = lo; d <= hi; ++d)
                s += mid[(size_t)std::clamp(y + d, 0, h - 1) * w + x];
            out[(size_t)y * w + x] = (unsigned char)((s * mul) >> shift);
        }
    return out;
}
} // namespace

TEST(MtbSmooth, FourByFourWindowRepeatsEdges)
{
    const int w = 13, h = 9;
    std::vector<unsigned char> m = RandomBitmap(w, h, 4, 7);
    const std::vector<unsigned char> expected = BoxModel(m, w, h, -1, 2, 1, 2);
    std::vector<unsigned char> scratch(m.size());
    // Smoothing overwrites m, so the inputs of the first pixel are saved beforehand. Afterwards
    // scratch holds the horizontal pass: at x = 0 the offsets -1 and 0 both read b0, hence the
    // factor 2.
    const unsigned char b0 = m[0], b1 = m[1], b2 = m[2];
    MP_smoothMTB4x4(w, h, m.data(), scratch.data());
    EXPECT_EQ(m, expected);
    EXPECT_EQ(scratch[0], (2 * b0 + b1 + b2) >> 2);

    // MP_smoothMTB takes the same path for size 2 above 4 x 4.
    std::vector<unsigned char> m2 = RandomBitmap(w, h, 4, 7);
    MP_smoothMTB(2, w, h, m2.data(), scratch.data());
    EXPECT_EQ(m2, expected);
}

TEST(MtbSmooth, NxNWindowAndSmallBitmaps)
{
    struct Case
    {
        int size, w, h, n; // n: expected half window
    };
    // The 4 x 4 path needs both sides above 4, so a side of exactly 4 already goes to NxN. The
    // half window is also cut on narrow bitmaps: size 5 on three columns gives 2.
    const Case cases[] = {
        {2, 4, 9, 2},  // 4 wide: MP_smoothMTB takes NxN with n = 2
        {2, 9, 4, 2},  // 4 high
        {2, 2, 6, 1},  // W <= 2: n = W - 1
        {3, 11, 7, 3}, // other sizes always NxN
        {5, 3, 3, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " " << c.w << "x" << c.h);
        std::vector<unsigned char> m = RandomBitmap(c.w, c.h, 4, 11 + c.w);
        const std::vector<unsigned char> expected =
            BoxModel(m, c.w, c.h, -c.n + 1, c.n, (1 << 20) / (2 * c.n), 20);
        std::vector<unsigned char> scratch(m.size());
        MP_smoothMTB(c.size, c.w, c.h, m.data(), scratch.data());
        EXPECT_EQ(m, expected);
    }
}

// For one column a half window of W - 1 would be 0, and 2^20 / (2 * n) has no value there. The
// bitmap has to come back as it was, both through the dispatcher and from NxN directly.
TEST(MtbSmooth, OnePixelWideBitmapStaysUnchanged)
{
    for (int size : {2, 1})
    {
        std::vector<unsigned char> m = RandomBitmap(1, 6, 4, 3);
        const std::vector<unsigned char> before = m;
        std::vector<unsigned char> scratch(m.size());
        MP_smoothMTB(size, 1, 6, m.data(), scratch.data());
        EXPECT_EQ(m, before);
        MP_smoothMTBNxN(size, 1, 6, m.data(), scratch.data());
        EXPECT_EQ(m, before);
    }
}

TEST(MtbSmooth, MedianThreeByThree)
{
    const int w = 7, h = 5;
    std::vector<unsigned char> m = RandomBitmap(w, h, 12, 5);
    std::vector<unsigned char> expected(m.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::vector<unsigned char> v;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    v.push_back(m[(size_t)std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)]);
            std::sort(v.begin(), v.end());
            // The fifth of nine sorted values is the median; clamping repeats edge pixels so that
            // corners have nine values too. The model is finished before the call, which replaces
            // m in place and leaves the same result in scratch.
            expected[(size_t)y * w + x] = v[4];
        }
    std::vector<unsigned char> scratch(m.size());
    EXPECT_EQ(MP_smoothmedianMTB3x3(w, h, m.data(), scratch.data()), m.data());
    EXPECT_EQ(m, expected);
    EXPECT_EQ(scratch, expected);
}

TEST(MtbCongruence, SparseAndFull)
{
    const std::vector<unsigned char> a5 = RandomBitmap(5, 5, 4, 1);
    EXPECT_EQ(MP_calcMTBcongruenceFull(a5.data(), a5.data(), 5, 5), 1.0f);
    // The sparse form compares every fourth pixel in both directions but divides by W * H / 16. On
    // 5 x 5 it visits positions 0 and 4, four matches over 1.5625, so equal bitmaps score above 1
    // when a side is not a multiple of 4.
    EXPECT_EQ(MP_calcMTBcongruence(a5.data(), a5.data(), 5, 5), 4.0f / 1.5625f);
    EXPECT_FLOAT_EQ(MP_calcMTBcongruence(a5.data(), a5.data(), 5, 5), 2.56f);

    // 8 x 8 differing at (0, 0), a sampled position, and (1, 1), which is not sampled.
    std::vector<unsigned char> a = RandomBitmap(8, 8, 4, 2), b = a;
    // Flipping the lowest bit changes the value and keeps it within the four levels. On 8 x 8 the
    // sparse form looks at four pixels and finds three equal, 0.75, while the full form counts 62
    // of 64.
    b[0] ^= 1;
    b[9] ^= 1;
    EXPECT_EQ(MP_calcMTBcongruence(a.data(), b.data(), 8, 8), 3.0f / (64.0f * 0.0625f));
    EXPECT_EQ(MP_calcMTBcongruenceFull(a.data(), b.data(), 8, 8), 62.0f / 64.0f);

    EXPECT_EQ(MP_calcMTBcongruence(nullptr, b.data(), 8, 8), 0.0f);
    EXPECT_EQ(MP_calcMTBcongruence(a.data(), nullptr, 8, 8), 0.0f);
    EXPECT_EQ(MP_calcMTBcongruenceFull(nullptr, b.data(), 8, 8), 0.0f);
    EXPECT_EQ(MP_calcMTBcongruenceFull(a.data(), nullptr, 8, 8), 0.0f);
}

namespace
{
std::vector<unsigned short> Textured(int w, int h, uint32_t seed)
{
    std::vector<unsigned short> img((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Blocks of 3 x 2 pixels carry a shared pattern, and the seed changes only the noise
            // of 0 to 4 on top. Two seeds therefore give similar but unequal pictures. The largest
            // value is 16 * 3800 = 60800, within 16 bits.
            const unsigned short v =
                (unsigned short)((((x / 3) * 7 + (y / 2) * 13 + Lcg(seed) % 5) % 17) * 3800);
            for (int c = 0; c < 3; ++c)
                img[((size_t)y * w + x) * 3 + c] = v;
        }
    return img;
}
} // namespace

TEST_F(MtbTest, ImageCongruenceHelpers)
{
    const int w = 24, h = 18;
    const std::vector<unsigned short> a = Textured(w, h, 1), b = Textured(w, h, 2);
    std::vector<unsigned char> ref((size_t)w * h), scratch((size_t)w * h), out((size_t)w * h);
    MP_convertToMTB4(a.data(), ref.data(), w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, ref.data(), scratch.data());
    // The reference is passed as a finished bitmap, converted with MTB4 and smoothed with size 2.
    // The helper has to treat the picture the same way, or out would differ from ref.
    EXPECT_EQ(MP_UI_CalcImageCongruenceConstantSrc(ref.data(), scratch.data(), out.data(), a.data(), w, h),
              1.0f);
    EXPECT_EQ(out, ref);

    std::vector<unsigned char> mb((size_t)w * h);
    MP_convertToMTB4(b.data(), mb.data(), w, h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, w, h, mb.data(), scratch.data());
    const float expected = MP_calcMTBcongruenceFull(ref.data(), mb.data(), w, h);
    EXPECT_LT(expected, 1.0f);
    EXPECT_EQ(MP_UI_CalcImageCongruence(a.data(), b.data(), w, h), expected);
    EXPECT_EQ(MP_UI_CalcImageCongruence(a.data(), a.data(), w, h), 1.0f);
    EXPECT_EQ(MP_UI_CalcImageCongruence(nullptr, a.data(), w, h), 0.0f);
    EXPECT_EQ(MP_UI_CalcImageCongruence(a.data(), nullptr, w, h), 0.0f);
}

// The answer follows the reported thresholds, not the variation in the picture: a flat 3000 (750 /
// 16383 = 0.046) passes, a flat 1000 (250 / 16383 = 0.015) does not, and a low threshold of 1 is
// refused as well.
TEST_F(MtbTest, CongruencePossibleNeedsStructure)
{
    MP_UI_SetLuminanzConvRGB(0.25f, 0.25f, 0.5f);
    const int w = 10, h = 10;
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(Textured(w, h, 3).data(), w, h), 1);
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(Uniform(w, h, 0, 0, 0).data(), w, h), 0); // high 0
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(Uniform(w, h, 65535, 65535, 65535).data(), w, h), 0); // low 1
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(Uniform(w, h, 3000, 3000, 3000).data(), w, h), 1);    // 0.046
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(Uniform(w, h, 1000, 1000, 1000).data(), w, h), 0);    // 0.015
    EXPECT_EQ(MP_UI_CalcImageCongruencePossible(nullptr, w, h), 0);
}

TEST(MtbCongruence, RgbColourDirections)
{
    // Pixel 0: red against green (unit vectors sqrt(2) apart); pixel 1: black against grey (both
    // become the diagonal); pixel 2: the same colour scaled.
    const unsigned short a[] = {65535, 0, 0, 0, 0, 0, 1000, 2000, 3000};
    const unsigned short b[] = {0, 65535, 0, 500, 500, 500, 2000, 4000, 6000};
    const float s = 1.5259022e-05f;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const MP_float3 na = MP_normalize(a[i * 3] * s, a[i * 3 + 1] * s, a[i * 3 + 2] * s);
        const MP_float3 nb = MP_normalize(b[i * 3] * s, b[i * 3 + 1] * s, b[i * 3 + 2] * s);
        // The distances are added in float and in pixel order, as the exact comparison below
        // needs; the hand value sqrt(2) is only checked to a tolerance. Pixel 0 supplies nearly
        // the whole sum, so the result is about 1 - 1.4142 / 3 = 0.529.
        sum += MP_length(na.x - nb.x, na.y - nb.y, na.z - nb.z);
    }
    EXPECT_NEAR(sum, 1.41421356f, 1e-5f);
    EXPECT_EQ(MP_calcRGBcongruenceFull(a, b, 3, 1), 1.0f - sum / 3.0f);
    EXPECT_EQ(MP_calcRGBcongruenceFull(a, a, 3, 1), 1.0f);
    EXPECT_EQ(MP_calcRGBcongruenceFull(nullptr, b, 3, 1), 0.0f);
}
