// Box blurs: every 16-bit member against a direct window evaluation (the sum of the 2r + 1 clamped or
// wrapped samples, rounded as ((S >> 8) * (65536 / (2r + 1))) >> 8 after each stage), the pool members
// (and the in-place smoothing of several maps) for several slice counts, and the bad inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "kernels/MP_params.h"

namespace blur_test
{
namespace
{
// Checks the box blurs, mostly against a slow reference that adds up each window sample by sample.
// A test makes repeatable pseudo-random integers, gives them to the reference, copies them into a
// buffer of the engine's sample type, blurs that buffer in place and compares the two. The radius
// is K / n in whole numbers, and each of the n passes is a horizontal stage followed by a vertical
// one. Members that use the thread pool are mostly run with 1, 2 and 8 threads, which must not
// change the result. The edge tests pin the return codes and check that buffers stay untouched.
struct Lcg
{
    uint32_t s;
    // The arithmetic wraps at 32 bits, as unsigned integers do. Dropping the low 8 bits removes
    // the least random ones, which matters because the caller takes a remainder.
    uint32_t next()
    {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

// Both bounds can occur, since the remainder is taken by hi - lo + 1; for -32768 to 32767 that is
// 65536. The same seed gives the same image, so a failure repeats. hi must not be below lo.
std::vector<int> randomImage(int count, int lo, int hi, uint32_t seed)
{
    Lcg g{seed};
    std::vector<int> v(count);
    for (int& e : v)
        e = lo + static_cast<int>(g.next() % static_cast<uint32_t>(hi - lo + 1));
    return v;
}

// The reciprocal is cut to a whole number and both shifts drop bits, so a positive mean comes out
// slightly low. For r = 1 and a sum of 196605: 196605 >> 8 = 767, times 21845 = 16755115, >> 8 =
// 65449. Negative values shift towards minus infinity.
long long fixedStage(long long sum, int r)
{
    const long long c = 65536 / (2 * r + 1);
    return ((sum >> 8) * c) >> 8;
}

int clampIdx(int i, int n)
{
    return i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
}

// The % operator keeps the sign of i, so -1 % 10 is -1 and needs n added to become 9. Indices more
// than one image away also land in range: -9 with n = 4 gives 3.
int wrapIdx(int i, int n)
{
    int m = i % n;
    return m < 0 ? m + n : m;
}

// In-place passes of the 16-bit rule over channels in mask of p interleaved channels.
std::vector<int> refBlur16(std::vector<int> img, int w, int h, int p, int mask, int k, int n, bool wrap)
{
    // n is tested first so that the division is not reached with zero. A K smaller than n, such as
    // 2 / 3, gives radius 0 and leaves the image as it is.
    if (n <= 0 || k / n <= 0)
        return img;
    int r = k / n;
    std::vector<int> mid(img.size());
    for (int pass = 0; pass < n; ++pass)
    {
        // Only the width limits the radius: K = 30 on 5 columns becomes 4. The same radius then
        // serves the vertical stage, where it may exceed the height and the index functions handle
        // it. One column gives radius 0, yet each stage still clears the low byte, so 1000 becomes
        // 768.
        if (r >= w)
            r = w - 1;
        mid = img;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int ch = 0; ch < p; ++ch)
                {
                    // Bit ch of the mask selects a channel: 7 takes all three, 5 takes channels 0
                    // and 2 and leaves channel 1 alone.
                    if (!((mask >> ch) & 1))
                        continue;
                    long long s = 0;
                    for (int i = -r; i <= r; ++i)
                        s += img[(y * w + (wrap ? wrapIdx(x + i, w) : clampIdx(x + i, w))) * p + ch];
                    mid[(y * w + x) * p + ch] = static_cast<int>(fixedStage(s, r));
                }
        // The vertical stage reads only mid and writes only img, so no window mixes finished and
        // unfinished rows. It works on values the horizontal stage has already rounded, and the
        // engine must reproduce this double loss.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int ch = 0; ch < p; ++ch)
                {
                    if (!((mask >> ch) & 1))
                        continue;
                    long long s = 0;
                    for (int i = -r; i <= r; ++i)
                        s += mid[((wrap ? wrapIdx(y + i, h) : clampIdx(y + i, h)) * w + x) * p + ch];
                    img[(y * w + x) * p + ch] = static_cast<int>(fixedStage(s, r));
                }
    }
    return img;
}

template <typename T>
std::vector<T> toBuffer(const std::vector<int>& v)
{
    return std::vector<T>(v.begin(), v.end());
}

template <typename T>
std::vector<int> toInts(const std::vector<T>& v)
{
    return std::vector<int>(v.begin(), v.end());
}

// Sets the thread count for one scope and puts the old one back at its end, also when a failed
// ASSERT returns early. The old count has to be read before the new one is set; the initializer
// does this, as it runs before the constructor body.
class ThreadCount
{
public:
    explicit ThreadCount(int n) : m_saved(MP_UI_GetIdealThreadCount()) { MP_UI_SetIdealThreadCount(n); }
    ~ThreadCount() { MP_UI_SetIdealThreadCount(m_saved); }

private:
    int m_saved;
};

// Everything but the two inputs is zero. K goes in p[0][0] and the pass count in p[1][0], both as
// floats, so this path also covers fractions, NaN and values too large for an int.
std::unique_ptr<MP_Params> makeParams(float k, float n)
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->p[0][0] = k;
    p->p[1][0] = n;
    return p;
}

struct Shape
{
    int w, h, k, n;
};

// Small images covering: radius 1, K = 7 / n = 3 (radius 2 three times), 2r >= width, one pixel wide,
// fewer rows than slices, a wide radius against a short image.
const Shape kShapes[] = {{9, 7, 1, 1}, {9, 7, 2, 1}, {11, 6, 7, 3}, {5, 4, 30, 1}, {1, 6, 4, 2},
                         {13, 3, 6, 2}, {17, 2, 9, 1}, {6, 13, 5, 2}};
const int kThreads[] = {1, 2, 8};
} // namespace

TEST(BlurFixedPoint, FlatFieldLosesPrecisionTwicePerPass)
{
    const long long hor = fixedStage(3 * 65535LL, 1);
    // The second stage starts from 65449: 3 * 65449 = 196347, >> 8 = 766, times 21845 = 16733270,
    // >> 8 = 65364. White thus darkens by 171 in one pass.
    const long long ver = fixedStage(3 * hor, 1);
    EXPECT_EQ(hor, 65449);
    EXPECT_EQ(ver, 65364);
    std::vector<uint16_t> img(8 * 5, 65535);
    ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(1, 1, 8, 5, img.data(), img.data(), 2, 2), 0);
    for (uint16_t v : img)
        ASSERT_EQ(v, ver);
    std::vector<uint16_t> small(8 * 5, 1000);
    ASSERT_EQ(MP_BlurUnsignedShortBufferKernelSize(1, 1, 8, 5, small.data(), small.data(), 2, 2), 0);
    // 1000 becomes 938 after the first stage and 853 after the second. Clamped edges repeat the
    // flat value, so any index would expect the same number.
    EXPECT_EQ(small[17], fixedStage(3 * fixedStage(3 * 1000LL, 1), 1));
}

TEST(BlurUnsigned, EveryMemberMatchesTheWindowSumsForEverySliceCount)
{
    for (const Shape& s : kShapes)
    {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " K=" << s.k << " n=" << s.n);
        const std::vector<int> one = randomImage(s.w * s.h, 0, 65535, 11 + s.w);
        const std::vector<int> three = randomImage(s.w * s.h * 3, 0, 65535, 23 + s.h);
        const std::vector<int> want1 = refBlur16(one, s.w, s.h, 1, 1, s.k, s.n, false);
        const std::vector<int> want3 = refBlur16(three, s.w, s.h, 3, 7, s.k, s.n, false);
        const std::vector<int> wantRB = refBlur16(three, s.w, s.h, 3, 5, s.k, s.n, false);

        auto b = toBuffer<uint16_t>(one);
        ASSERT_EQ(MP_BlurUnsignedShortBufferKernelSize(s.k, s.n, s.w, s.h, b.data(), b.data(), 0, 2), 0);
        EXPECT_EQ(toInts(b), want1);
        // The blurs write over their input, so b is filled again before the next call; otherwise
        // that member would start from an already blurred image.
        b = toBuffer<uint16_t>(three);
        ASSERT_EQ(MP_BlurUnsignedShort3BufferKernelSize(s.k, s.n, s.w, s.h, b.data(), b.data(), 0, 6), 0);
        EXPECT_EQ(toInts(b), want3);
        auto params = makeParams(static_cast<float>(s.k), static_cast<float>(s.n));
        b = toBuffer<uint16_t>(one);
        ASSERT_EQ(MP_BlurUnsignedShortBuffer(s.w, s.h, b.data(), b.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(toInts(b), want1);

        for (int t : kThreads)
        {
            SCOPED_TRACE(testing::Message() << "threads " << t);
            ThreadCount tc(t);
            b = toBuffer<uint16_t>(one);
            ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(s.k, s.n, s.w, s.h, b.data(), b.data(), 2, 2), 0);
            EXPECT_EQ(toInts(b), want1);
            b = toBuffer<uint16_t>(one);
            ASSERT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeNoAlloc(s.k, s.n, s.w, s.h, b.data(), b.data(), 2, 2),
                      0);
            EXPECT_EQ(toInts(b), want1);
            b = toBuffer<uint16_t>(three);
            ASSERT_EQ(MP_MT_BlurUnsignedShort3BufferKernelSize(s.k, s.n, s.w, s.h, b.data(), b.data(), 6, 6), 0);
            EXPECT_EQ(toInts(b), want3);
            b = toBuffer<uint16_t>(three);
            ASSERT_EQ(MP_MT_BlurUnsignedShort3RBBufferKernelSize(s.k, s.n, s.w, s.h, b.data(), b.data(), 6, 6), 0);
            EXPECT_EQ(toInts(b), wantRB);
            for (size_t i = 1; i < b.size(); i += 3)
                ASSERT_EQ(b[i], three[i]) << "green sample " << i / 3 << " changed";
        }
    }
}

// Several maps smoothed in place side by side: each equals its own window sums. The shapes add, to a few
// of the small ones, maps over 1024 columns wide (several column strips, the last one partial), several
// pieces of rows, and radii beyond the height or the width.
TEST(BlurMapsInPlace, EveryMapMatchesTheWindowSumsForEverySliceCount)
{
    // Some radii traced: 5 by 4 with K = 30 is cut to 4, which equals the height; 257 by 2 with
    // 600 / 2 = 300 is cut to 256; 1025 by 5 keeps 40, eight times the height.
    const Shape shapes[] = {{9, 7, 2, 1},     {5, 4, 30, 1},    {1, 6, 4, 2},
                            {13, 3, 6, 2},    {1100, 9, 9, 3},  {1030, 37, 21, 1},
                            {1025, 5, 40, 1}, {257, 2, 600, 2}, {129, 41, 21, 1}};
    constexpr int kMaps = 3;
    for (const Shape& s : shapes)
    {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " K=" << s.k << " n=" << s.n);
        std::vector<std::vector<int>> in, want;
        for (int m = 0; m < kMaps; ++m)
        {
            // The last map is dark, so that the low bits the stages drop show.
            in.push_back(randomImage(s.w * s.h, 0, m == kMaps - 1 ? 700 : 65535, 31 * m + s.w + s.h));
            want.push_back(refBlur16(in.back(), s.w, s.h, 1, 1, s.k, s.n, false));
        }
        for (int t : kThreads)
        {
            SCOPED_TRACE(testing::Message() << "threads " << t);
            ThreadCount tc(t);
            std::vector<std::vector<uint16_t>> b;
            uint16_t* maps[kMaps];
            for (int m = 0; m < kMaps; ++m)
                b.push_back(toBuffer<uint16_t>(in[m]));
            for (int m = 0; m < kMaps; ++m)
                maps[m] = b[m].data();
            ASSERT_EQ(MP_MT_BlurUnsignedShortMapsInPlace(s.k, s.n, s.w, s.h, maps, kMaps), 0);
            for (int m = 0; m < kMaps; ++m)
                EXPECT_EQ(toInts(b[m]), want[m]) << "map " << m;
        }
    }
}

TEST(BlurMapsInPlace, BadInputAndNothingToDoLeaveTheMapsAlone)
{
    const std::vector<int> img = randomImage(6 * 4, 0, 65535, 5);
    auto a = toBuffer<uint16_t>(img);
    auto b = toBuffer<uint16_t>(img);
    uint16_t* both[2] = {a.data(), b.data()};
    // The first map is valid and only the second is null. Map a must still be unchanged at the
    // end, so the pointers have to be tested before any blurring begins.
    uint16_t* second[2] = {a.data(), nullptr};
    EXPECT_EQ(MP_MT_BlurUnsignedShortMapsInPlace(3, 1, 6, 4, nullptr, 2), -2);
    EXPECT_EQ(MP_MT_BlurUnsignedShortMapsInPlace(3, 1, 6, 4, second, 2), -2);
    EXPECT_EQ(MP_MT_BlurUnsignedShortMapsInPlace(3, 1, 0, 4, both, 2), -7);
    EXPECT_EQ(MP_MT_BlurUnsignedShortMapsInPlace(3, 1, 6, -1, both, 2), -7);
    EXPECT_EQ(MP_MT_BlurUnsignedShortMapsInPlace(3, 1, 6, 4, both, 0), 0);
    // None of these is an error: 2 / 3 gives radius 0, 5 / 0 asks for no passes, and -4 / 2 gives
    // a negative radius. The call returns 0 and does nothing.
    for (const Shape c : {Shape{6, 4, 2, 3}, Shape{6, 4, 5, 0}, Shape{6, 4, -4, 2}})
        EXPECT_EQ(MP_MT_BlurUnsignedShortMapsInPlace(c.k, c.n, c.w, c.h, both, 2), 0) << c.k << "/" << c.n;
    EXPECT_EQ(toInts(a), img);
    EXPECT_EQ(toInts(b), img);
}

TEST(BlurSigned, PoolAndParameterMembersRoundTowardsMinusInfinity)
{
    for (const Shape& s : kShapes)
    {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " K=" << s.k << " n=" << s.n);
        const std::vector<int> img = randomImage(s.w * s.h, -32768, 32767, 5 + s.k);
        const std::vector<int> want = refBlur16(img, s.w, s.h, 1, 1, s.k, s.n, false);
        auto params = makeParams(static_cast<float>(s.k), static_cast<float>(s.n));
        auto b = toBuffer<int16_t>(img);
        ASSERT_EQ(MP_BlurSignedShortBuffer(s.w, s.h, b.data(), b.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(toInts(b), want);
        for (int t : kThreads)
        {
            ThreadCount tc(t);
            b = toBuffer<int16_t>(img);
            ASSERT_EQ(MP_MT_BlurSignedShortBufferKernelSize(s.k, s.n, s.w, s.h, b.data(), b.data(), 2, 2), 0);
            EXPECT_EQ(toInts(b), want) << "threads " << t;
        }
    }
    // -1 alone over three taps: (-3 >> 8) = -1, times 21845, >> 8 = -86; the next stage keeps going down.
    std::vector<int16_t> flat(4 * 4, -1);
    auto params = makeParams(1.0f, 1.0f);
    ASSERT_EQ(MP_BlurSignedShortBuffer(4, 4, flat.data(), flat.data(), 0, 2, params.get()), 0);
    // The second stage goes on from -86: 3 * -86 = -258, >> 8 = -2, times 21845 = -43690, >> 8 =
    // -171. Cutting towards zero would have given 0 from the start.
    EXPECT_EQ(flat[5], fixedStage(3 * fixedStage(-3, 1), 1));
    EXPECT_LT(flat[5], -1);
}

TEST(BlurWrap, NoClipMembersWrapAroundAllEdges)
{
    const Shape shapes[] = {{10, 8, 2, 1}, {7, 9, 6, 2}, {4, 3, 9, 1}, {1, 5, 3, 1}};
    for (const Shape& s : shapes)
    {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " K=" << s.k << " n=" << s.n);
        auto params = makeParams(static_cast<float>(s.k), static_cast<float>(s.n));
        const std::vector<int> u = randomImage(s.w * s.h, 0, 65535, 3 + s.w);
        auto b = toBuffer<uint16_t>(u);
        ASSERT_EQ(MP_BlurUnsignedShortBufferNoClip(s.w, s.h, b.data(), b.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(toInts(b), refBlur16(u, s.w, s.h, 1, 1, s.k, s.n, true));
        const std::vector<int> v = randomImage(s.w * s.h, -32768, 32767, 9 + s.h);
        auto sb = toBuffer<int16_t>(v);
        ASSERT_EQ(MP_BlurSignedShortBufferNoClip(s.w, s.h, sb.data(), sb.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(toInts(sb), refBlur16(v, s.w, s.h, 1, 1, s.k, s.n, true));
    }

    // A bright column 0 reaches the last r columns, a bright row 0 the last r rows (r = 2).
    const int w = 10, h = 8;
    auto params = makeParams(2.0f, 1.0f);
    std::vector<uint16_t> col(w * h, 0);
    for (int y = 0; y < h; ++y)
        col[y * w] = 65535;
    ASSERT_EQ(MP_BlurUnsignedShortBufferNoClip(w, h, col.data(), col.data(), 0, 2, params.get()), 0);
    for (int x = 0; x < w; ++x)
    {
        // Columns 0, 1, 2, 8 and 9 are lit. With one bright sample in five, the first stage gives
        // 255 * 13107 >> 8 = 13055, far enough from 0 to survive the second.
        const bool lit = x <= 2 || x >= w - 2;
        EXPECT_EQ(col[3 * w + x] != 0, lit) << "column " << x;
    }
    std::vector<uint16_t> row(w * h, 0);
    for (int x = 0; x < w; ++x)
        row[x] = 65535;
    ASSERT_EQ(MP_BlurUnsignedShortBufferNoClip(w, h, row.data(), row.data(), 0, 2, params.get()), 0);
    for (int y = 0; y < h; ++y)
    {
        const bool lit = y <= 2 || y >= h - 2;
        EXPECT_EQ(row[y * w + 4] != 0, lit) << "row " << y;
    }
}

TEST(BlurSingleThreadTwins, EqualTheirPoolMembersOnALargerImage)
{
    const int w = 70, h = 150;
    const std::vector<int> three = randomImage(w * h * 3, 0, 65535, 77);
    for (int t : kThreads)
    {
        ThreadCount tc(t);
        auto a = toBuffer<uint16_t>(three);
        auto b = a;
        // The two results are compared with each other, not with the reference. K = 33 and n = 3
        // give three passes of radius 11.
        ASSERT_EQ(MP_MT_BlurUnsignedShort3BufferKernelSize(33, 3, w, h, a.data(), a.data(), 6, 6), 0);
        ASSERT_EQ(MP_BlurUnsignedShort3BufferKernelSize(33, 3, w, h, b.data(), b.data(), 6, 6), 0);
        EXPECT_EQ(a, b) << "threads " << t;
    }
}

TEST(BlurFloat, PoolTripleKeepsNegativesWholeMembersClampAtZero)
{
    // Integer samples keep every window sum exact, so the raw-sum member is bit-exact:
    // vertical sum of horizontal sums times (1 / (2r + 1)) / (2r + 1).
    const int w = 9, h = 6, k = 4, n = 2;
    const std::vector<int> ints = randomImage(w * h * 3, -300, 300, 41);
    std::vector<float> img(ints.begin(), ints.end());
    for (int t : kThreads)
    {
        ThreadCount tc(t);
        std::vector<float> got = img;
        ASSERT_EQ(MP_MT_BlurFloat3BufferKernelSize(k, n, w, h, got.data(), got.data(), 12, 12), 0);
        // Reference pass by pass from the window definition.
        std::vector<float> cur = img;
        const int r = k / n;
        // The factor is worked out in double and rounded to float once, here 1 / 25 = 0.04.
        // Rounding after each division could change the last bit and break the exact comparison
        // below.
        const float c = static_cast<float>((1.0 / (2 * r + 1)) / (2 * r + 1));
        for (int pass = 0; pass < n; ++pass)
        {
            std::vector<float> mid(cur.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        float s = 0.0f;
                        for (int i = -r; i <= r; ++i)
                            s += cur[(y * w + clampIdx(x + i, w)) * 3 + ch];
                        // The horizontal sum stays unscaled, and one multiplication after the
                        // vertical sum does the whole scaling. In the first pass no sum exceeds 25
                        // * 300 = 7500, which a float holds exactly.
                        mid[(y * w + x) * 3 + ch] = s;
                    }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        float s = 0.0f;
                        for (int i = -r; i <= r; ++i)
                            s += mid[(clampIdx(y + i, h) * w + x) * 3 + ch];
                        cur[(y * w + x) * 3 + ch] = s * c;
                    }
            if (pass == 0)
            {
                // Later passes sum non-integers; only the first is exact in any order.
                std::vector<float> first = img;
                // K = r with n = 1 gives the radius of the full run but stops after one pass, so
                // it can be compared exactly. The result after both passes gets a tolerance of
                // 0.001.
                ASSERT_EQ(MP_MT_BlurFloat3BufferKernelSize(r, 1, w, h, first.data(), first.data(), 12, 12), 0);
                EXPECT_EQ(first, cur) << "threads " << t;
            }
        }
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], cur[i], 1e-3f) << i;
    }

    std::vector<float> neg(8 * 5, -2.0f);
    std::vector<float> pool = neg;
    // 4 by 3 pixels with three channels use 36 of the 40 values. This member keeps negative
    // averages, while the single-channel one below turns them into 0.
    ASSERT_EQ(MP_MT_BlurFloat3BufferKernelSize(3, 1, 4, 3, pool.data(), pool.data(), 12, 12), 0);
    EXPECT_LT(pool[0], 0.0f);
    ASSERT_EQ(MP_BlurFloatBufferKernelSize(3, 1, 8, 5, neg.data(), neg.data(), 4, 4), 0);
    for (float v : neg)
        ASSERT_EQ(v, 0.0f);
}

TEST(BlurFloat, WholeMembersScaleEachStageAndAgreeChannelByChannel)
{
    const int w = 12, h = 7;
    const std::vector<int> ints = randomImage(w * h, 0, 1000, 8);
    std::vector<float> one(ints.begin(), ints.end());
    std::vector<float> three(w * h * 3);
    // All three channels hold the single-channel image, so the three-channel blur must give
    // exactly the same floats as the single-channel one.
    for (int i = 0; i < w * h; ++i)
        three[3 * i] = three[3 * i + 1] = three[3 * i + 2] = one[i];
    ASSERT_EQ(MP_BlurFloatBufferKernelSize(6, 2, w, h, one.data(), one.data(), 4, 4), 0);
    ASSERT_EQ(MP_BlurFloat3BufferKernelSize(6, 2, w, h, three.data(), three.data(), 12, 12), 0);
    for (int i = 0; i < w * h; ++i)
    {
        ASSERT_EQ(three[3 * i], one[i]);
        ASSERT_EQ(three[3 * i + 2], one[i]);
    }
    // A flat field stays flat up to rounding: two stages of sum times 1 / (2r + 1).
    std::vector<float> flat(w * h, 500.0f);
    ASSERT_EQ(MP_BlurFloatBufferKernelSize(3, 1, w, h, flat.data(), flat.data(), 4, 4), 0);
    for (float v : flat)
        ASSERT_NEAR(v, 500.0f, 1e-3f);
}

TEST(BlurEdges, NothingToDoLeavesTheBufferAlone)
{
    const std::vector<int> img = randomImage(6 * 4, 0, 65535, 2);
    struct Case
    {
        int k, n;
    };
    for (const Case c : {Case{2, 3}, Case{0, 1}, Case{5, 0}, Case{5, -1}, Case{-4, 2}})
    {
        SCOPED_TRACE(testing::Message() << "K=" << c.k << " n=" << c.n);
        auto b = toBuffer<uint16_t>(img);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(c.k, c.n, 6, 4, b.data(), b.data(), 2, 2), 0);
        EXPECT_EQ(MP_MT_BlurUnsignedShort3RBBufferKernelSize(c.k, c.n, 2, 4, b.data(), b.data(), 6, 6), 0);
        EXPECT_EQ(MP_BlurUnsignedShortBufferKernelSize(c.k, c.n, 6, 4, b.data(), b.data(), 2, 2), 0);
        EXPECT_EQ(toInts(b), img);
    }
    // Parameter shape: the pass count is tested before it divides; radii below 1 and NaN do nothing.
    struct PCase
    {
        float k, n;
    };
    // Half a pass counts as none, and 0.9 / 1 and 2 / 3 are radii below 1. NaN needs a test of its
    // own because converting it to int is undefined in C++.
    for (const PCase c : {PCase{3.0f, 0.0f}, PCase{3.0f, 0.5f}, PCase{0.9f, 1.0f}, PCase{2.0f, 3.0f},
                          PCase{NAN, 1.0f}, PCase{3.0f, NAN}, PCase{-3.0f, 1.0f}})
    {
        SCOPED_TRACE(testing::Message() << "p00=" << c.k << " p10=" << c.n);
        auto params = makeParams(c.k, c.n);
        auto b = toBuffer<uint16_t>(img);
        auto sb = toBuffer<int16_t>(img);
        EXPECT_EQ(MP_BlurUnsignedShortBuffer(6, 4, b.data(), b.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(MP_BlurUnsignedShortBufferNoClip(6, 4, b.data(), b.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(MP_BlurSignedShortBuffer(6, 4, sb.data(), sb.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(MP_BlurSignedShortBufferNoClip(6, 4, sb.data(), sb.data(), 0, 2, params.get()), 0);
        EXPECT_EQ(toInts(b), img);
        EXPECT_EQ(sb, toBuffer<int16_t>(img));
    }
    // A huge radius from a parameter block is clipped like any other.
    auto huge = makeParams(1e30f, 1.0f);
    auto b = toBuffer<uint16_t>(img);
    EXPECT_EQ(MP_BlurUnsignedShortBuffer(6, 4, b.data(), b.data(), 0, 2, huge.get()), 0);
    // 1e30 does not fit an int, so the radius has to be limited before it is converted. Width 6
    // cuts it to 5, which the reference is given directly.
    EXPECT_EQ(toInts(b), refBlur16(img, 6, 4, 1, 1, 5, 1, false));
}

TEST(BlurEdges, NullBuffersAndEmptySizesWriteNothing)
{
    std::vector<uint16_t> b(16, 1234);
    std::vector<int16_t> sb(16, -5);
    std::vector<float> fb(48, 3.0f);
    auto params = makeParams(3.0f, 1.0f);
    // -2 stands for a null buffer or parameter block and -7 for a width or height of zero or less.
    // The three comparisons at the end confirm that nothing was written before the return.
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(3, 1, 4, 4, nullptr, b.data(), 2, 2), -2);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(3, 1, 4, 4, b.data(), nullptr, 2, 2), -2);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(3, 1, 0, 4, b.data(), b.data(), 2, 2), -7);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeNoAlloc(3, 1, 4, -1, b.data(), b.data(), 2, 2), -7);
    EXPECT_EQ(MP_MT_BlurSignedShortBufferKernelSize(3, 1, 4, 0, sb.data(), sb.data(), 2, 2), -7);
    EXPECT_EQ(MP_MT_BlurUnsignedShort3BufferKernelSize(3, 1, 4, 4, nullptr, nullptr, 6, 6), -2);
    EXPECT_EQ(MP_MT_BlurFloat3BufferKernelSize(3, 1, -4, 4, fb.data(), fb.data(), 12, 12), -7);
    EXPECT_EQ(MP_BlurFloatBufferKernelSize(3, 1, 4, 4, nullptr, fb.data(), 4, 4), -2);
    EXPECT_EQ(MP_BlurUnsignedShortBuffer(4, 4, b.data(), b.data(), 0, 2, nullptr), -2);
    EXPECT_EQ(MP_BlurSignedShortBufferNoClip(0, 0, sb.data(), sb.data(), 0, 2, params.get()), -7);
    EXPECT_EQ(b, std::vector<uint16_t>(16, 1234));
    EXPECT_EQ(sb, std::vector<int16_t>(16, -5));
    EXPECT_EQ(fb, std::vector<float>(48, 3.0f));
}

#if defined(__SANITIZE_ADDRESS__)
#define HALVERO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test needs its own nested #if, because a compiler without __has_feature could not
// parse the call within the #elif line.
#define HALVERO_ASAN 1
#endif
#endif

TEST(BlurEdges, OutOfMemoryReturnsMinusOneBeforeTouchingTheBuffer)
{
#ifdef HALVERO_ASAN
    GTEST_SKIP() << "the sanitizer allocator aborts on impossible sizes";
#else
    // Sizes no allocator can satisfy; the small buffer is never read or written.
    std::vector<uint16_t> b(16, 777);
    // 2^30 by 2^30 is 2^60 pixels, which must be computed in 64 bits: in 32 bits the product would
    // wrap to 0 and the request could seem to succeed. K = 5 with one pass is a valid radius, so
    // the calls do not stop at the early exits.
    const int big = 1 << 30;
    EXPECT_EQ(MP_MT_BlurUnsignedShort3BufferKernelSize(5, 1, big, big, b.data(), b.data(), 6, 6), -1);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSizeNoAlloc(5, 1, big, big, b.data(), b.data(), 2, 2), -1);
    EXPECT_EQ(MP_BlurUnsignedShortBufferKernelSize(5, 1, big, big, b.data(), b.data(), 2, 2), -1);
    EXPECT_EQ(MP_MT_CalcSPGrey16Smooth(1, big, big, b.data()), -1);
    EXPECT_EQ(b, std::vector<uint16_t>(16, 777));
    MP_ClearBuffer();
#endif
}

#undef HALVERO_ASAN

TEST(BlurGreySmooth, ModeChoosesTheKernelAndBadInputIsRefused)
{
    const int w = 23, h = 11;
    const std::vector<int> img = randomImage(w * h, 0, 65535, 99);
    auto b = toBuffer<uint16_t>(img);
    ASSERT_EQ(MP_MT_CalcSPGrey16Smooth(1, w, h, b.data()), 0);
    // Mode 1 means K = 21 and n = 3, radius 7 three times; mode 0 below means K = 6 and n = 2,
    // radius 3 twice.
    EXPECT_EQ(toInts(b), refBlur16(img, w, h, 1, 1, 21, 3, false));
    b = toBuffer<uint16_t>(img);
    ASSERT_EQ(MP_MT_CalcSPGrey16Smooth(0, w, h, b.data()), 0);
    EXPECT_EQ(toInts(b), refBlur16(img, w, h, 1, 1, 6, 2, false));
    EXPECT_EQ(MP_MT_CalcSPGrey16Smooth(1, 0, h, b.data()), -7);
    // The height is zero and the buffer null, and -7 comes back, so the size is tested before the
    // pointer.
    EXPECT_EQ(MP_MT_CalcSPGrey16Smooth(1, w, 0, nullptr), -7);
    EXPECT_EQ(MP_MT_CalcSPGrey16Smooth(1, w, h, nullptr), -2);
}
} // namespace blur_test
