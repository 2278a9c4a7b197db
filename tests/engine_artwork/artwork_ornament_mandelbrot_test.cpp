// Ornament and Mandelbrot against references written from their formulas, and the Mandelbrot picture
// of engine start.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filter_support.h"
#include "artwork_sprites.h"

namespace artwork_ornament_mandelbrot_test
{
using namespace ftest;

namespace
{
// Checks two picture kernels by computing the expected picture again in plain sequential code and
// demanding equality to the bit. One case struct feeds both the reference and the parameter
// builder, so kernel and reference work from the same slider values. The ornament reference also
// takes the thread count, because the slice borders change which dots are drawn; the Mandelbrot
// reference has no such input. The thread count is therefore set before the kernel runs. Beside
// the comparisons, single tests pin down exact blending, symmetry, progress posts and the picture
// rendered at engine start.
size_t At(int x, int y, int w)
{
    return (static_cast<size_t>(y) * w + x) * 3;
}

// Single precision on purpose of equality: the products below are rounded as floats, and a double
// here would change the last bits.
constexpr float kPi = 3.14159265358979f;

// Slider values of one ornament run; p[i] goes to entry 0 of row i, and psf scales the dot radius
// but not the path.
struct OrnamentCase
{
    float p[7];
    float colour[3];
    float psf;
};

// The ornament at a given thread count, written sequentially: the slices only decide where each ray
// restarts, and a maximum does not depend on the order of the writes.
Image RefOrnament(const Image& src, int w, int h, const OrnamentCase& c, int threads)
{
    // From 1 to 50 pixels before scaling: slider 1 at factor 0.4 gives a radius of 20.
    const float dotRadius = (1.0f + 49.0f * c.p[1]) * c.psf;
    // Enters both the path length and the amplitude, so a zero here collapses the path to one
    // step.
    const float ext = 1.5f * c.p[2];
    // The extra 0.1 keeps the truncation off the whole number: 0.75 gives 30.35, hence 30 rays.
    const int rays = static_cast<int>(39.0f * c.p[3] + 1.1f);
    const float phi = (2.0f * c.p[4] + 0.05f) * 2.0f;
    const float alpha = c.p[5];
    atest::Lcg rng(0x87654321u);
    // Runs at least once, even for slider 0, so the start value is not used directly for the
    // rates.
    for (int i = 0; i < static_cast<int>(10000.0f * c.p[6]) + 1; ++i)
    {
        // Two statements fix which draw becomes the high half; inside one expression the order of
        // the two calls would be unspecified.
        const uint32_t q1 = static_cast<uint32_t>(rng.Next());
        const uint32_t q2 = static_cast<uint32_t>(rng.Next());
        rng.state = (q1 << 16) + q2;
    }
    // Pairs belong together: even entries drive X and odd ones Y. A draw of 0 gives the lift
    // alone, a draw of 32767 lift plus scale, both times phi.
    const float scale[6] = {0.75f, 0.75f, 1.5f, 1.5f, 2.0f, 2.0f},
                lift[6] = {0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 1.0f};
    float rate[6];
    for (int k = 0; k < 6; ++k)
        rate[k] = (static_cast<float>(rng.Next()) / 32767.0f * scale[k] + lift[k]) * phi;
    // At least 1, so the table has an entry and the reciprocal is finite. Length 0.02 with extent
    // 0.35 gives about 526 steps.
    const float cLen = 1.0f + c.p[0] * 50000.0f * ext;
    const int n = static_cast<int>(cLen);
    std::vector<float> radius(n), attraction(n);
    for (int s = 0; s < n; ++s)
    {
        // Divides by the unrounded length, so u starts at 0 and stays below 1. The dots taper to
        // both ends, and the very first has radius 0. The attraction starts at 1 and sinks towards
        // 1 - alpha: with alpha 0.5 and u = 1/16 it is 0.75.
        const float u = static_cast<float>(s) * (1.0f / cLen);
        radius[s] = dotRadius * std::sqrt(std::max(0.0f, std::sin(kPi * u)));
        attraction[s] = (1.0f - alpha) + (1.0f - std::pow(u, 0.25f)) * alpha;
    }
    // Brightness looked up by squared distance, with 65535 standing for the squared radius; entry
    // 0, the dot's middle, is full.
    std::vector<int> profile(65536);
    profile[0] = 65535;
    for (int k = 1; k < 65536; ++k)
        profile[k] = static_cast<int>(
            std::sqrt(std::max(0.0f, 1.0f - std::sqrt(static_cast<float>(k) * kInv))) * 65535.0f);
    std::vector<unsigned short> plane(static_cast<size_t>(w) * h, 0);
    // Expects 0 <= i < h and 0 <= j < w, which both callers test. Overlapping dots keep the
    // brighter value and do not add up.
    auto put = [&](int i, int j, int v)
    {
        // In a 40 x 30 picture row 2, column 5 also sets column 34 and row 27. On a middle line
        // two targets coincide, which a maximum tolerates.
        for (size_t idx :
             {static_cast<size_t>(i) * w + j, static_cast<size_t>(i) * w + (w - 1 - j),
              static_cast<size_t>(h - 1 - i) * w + j, static_cast<size_t>(h - 1 - i) * w + (w - 1 - j)})
            plane[idx] = static_cast<unsigned short>(std::max<int>(plane[idx], v));
    };
    const float fn = static_cast<float>(n), fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int q = 0; q < 4; ++q)
        for (int sl = 0; sl < threads; ++sl)
        {
            // Each quarter is cut into one slice per thread. For n = 526, three threads and q = 1
            // the slices are 131..175, 175..219 and 219..263, the end excluded. A slice ends where
            // the next starts because both come from the same expression.
            const float base = static_cast<float>(q) * 0.25f * fn;
            const int start =
                static_cast<int>(base + static_cast<float>(sl) * fn / (4.0f * static_cast<float>(threads)));
            const int end = std::min(n, static_cast<int>(base + static_cast<float>(sl + 1) * fn /
                                                                    (4.0f * static_cast<float>(threads))));
            for (int t = 0; t < rays; ++t)
            {
                // C grows from 0 to just below 1 over the rays and makes later rays faster and
                // wider: ray 10 of 40 has C = 0.25 and D = 2.725.
                const float C = static_cast<float>(t) / static_cast<float>(rays);
                const float D = (0.5f * static_cast<float>(t) + 1.9f) * C + 1.0f;
                float om[6];
                for (int k = 0; k < 6; ++k)
                    om[k] = rate[k] * D * 0.00002f * kPi;
                const float sigma = (0.5f + C) * ext;
                // Far outside any picture, so the first step of every slice and ray passes the
                // distance test. This is what makes the result depend on the thread count.
                float lx = -1.0e8f, ly = -1.0e8f;
                for (int s = start; s < end; ++s)
                {
                    const float fs = static_cast<float>(s);
                    // The small term linear in fs lets X drift along the path; Y has no drift and
                    // is pulled in by the attraction instead.
                    const float X = (0.00002f * fs + 0.4f * std::sin(om[0] * fs) +
                                     0.2f * std::sin(om[2] * fs) + 0.1f * std::sin(om[4] * fs)) *
                                    0.5f * sigma * fw;
                    const float Y = (0.4f * std::sin(om[1] * fs) + 0.2f * std::sin(om[3] * fs) +
                                     0.1f * std::sin(om[5] * fs)) *
                                    0.25f * sigma * attraction[s] * fh;
                    // Compares with the last drawn point, not the last computed one, so slow
                    // movement adds up until it exceeds half a pixel on one axis.
                    if (!(std::fabs(X - lx) > 0.5f || std::fabs(Y - ly) > 0.5f))
                        continue;
                    lx = X;
                    ly = Y;
                    const float R = radius[s], R2 = R * R;
                    const int rho = static_cast<int>(R + 0.5f);
                    // The lower bounds are clamped, the upper ones are not: a point outside the
                    // picture may still fit when transposed. At 40 x 30, row 35 and column 10 miss
                    // directly, but row 10 and column 35 fit.
                    for (int i = std::max(0, static_cast<int>(Y) - rho); i <= static_cast<int>(Y) + rho; ++i)
                        for (int j = std::max(0, static_cast<int>(X) - rho); j <= static_cast<int>(X) + rho;
                             ++j)
                        {
                            const float d2 = (static_cast<float>(j) - X) * (static_cast<float>(j) - X) +
                                             (static_cast<float>(i) - Y) * (static_cast<float>(i) - Y);
                            // Strict, so a dot of radius 0 paints nothing and the division by R2
                            // below is not reached. It also keeps the table index within 65535.
                            if (!(d2 < R2))
                                continue;
                            const int v = profile[static_cast<int>(d2 * 65535.0f / R2)];
                            if (j < w && i < h)
                                put(i, j, v);
                            // The copy across the diagonal has swapped bounds and needs its own
                            // test.
                            if (j < h && i < w)
                                put(j, i, v);
                        }
                }
            }
        }
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // A 14-bit weight of at most 16383, so the source keeps at least one part in 16384.
            // With m = 0 the blend returns the source value exactly.
            const int m = plane[static_cast<size_t>(y) * w + x] >> 2;
            for (int ch = 0; ch < 3; ++ch)
            {
                const int K = static_cast<int>(c.colour[ch] * 65535.0f);
                out[At(x, y, w) + ch] =
                    static_cast<unsigned short>((src[At(x, y, w) + ch] * (16384 - m) + K * m) >> 14);
            }
        }
    return out;
}

// Rows 0..6 take the sliders in entry 0, while the colour sits in entries 2..4 of row 7.
ParamsPtr OrnamentParams(const OrnamentCase& c)
{
    ParamsPtr P = MakeParams();
    for (int i = 0; i < 7; ++i)
        P->p[i][0] = c.p[i];
    for (int ch = 0; ch < 3; ++ch)
        P->p[7][2 + ch] = c.colour[ch];
    P->previewscalingfactor = c.psf;
    return P;
}

// Base for the tests that change one slider and keep the rest.
const OrnamentCase kDefaultish{{0.02f, 0.4f, 0.35f, 0.75f, 0.5f, 0.5f, 0.0005f}, {1.0f, 0.8f, 0.3f}, 1.0f};

struct MandelCase
{
    // x and y are positions in the full view: 0.5 and 0.5 stand for the point (-0.65, 0).
    float iterations, zoom, offset, x, y;
    float colour[3];
};

// Takes no thread count, since no pixel depends on another.
Image RefMandelbrot(int w, int h, const MandelCase& c)
{
    // Slider 0 gives 16 steps, 1 gives 10,000 and the default 0.0241 gives 256.
    const int n = static_cast<int>(9984.0f * c.iterations + 16.0f);
    const float Z = (9900.0f * c.zoom + 100.0f) / 100.0f;
    const float o = 2.0f * c.offset;
    const float cx = 3.3f * c.x - 2.3f, cy = 2.6f * c.y - 1.3f;
    float rgb[3];
    // The small addition turns a black colour into three equal channels, which after division by
    // the largest become a full grey ramp.
    for (int ch = 0; ch < 3; ++ch)
        rgb[ch] = c.colour[ch] + 0.001f;
    float top = std::max(rgb[0], std::max(rgb[1], rgb[2]));
    if (!(top > 0.0f))
        top = 0.001f;
    const float dx = 3.3f / (Z * static_cast<float>(w)), dy = 2.6f / (Z * static_cast<float>(h));
    Image out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Column 0 lies on the left edge of the view and column w / 2 on its centre; the edge
            // moves towards the centre as Z grows.
            const float re = cx - 1.65f / Z + static_cast<float>(x) * dx;
            float im = cy - 1.3f / Z + static_cast<float>(y) * dy;
            // Rounding may leave the middle row slightly off the real axis. Snapping it to 0 keeps
            // the imaginary part exactly 0 through the whole orbit.
            if (std::fabs(im) < dy / 2.0f)
                im = 0.0f;
            float zr = 0.0f, zi = 0.0f, kr = 1.0f, ki = 1.0f;
            int period = 1, since = 0, k = 0, escapedAt = -1;
            // The order of the tests matters: repetition first, then the limit, then escape. A
            // point that leaves the circle only on step n therefore still counts as inside.
            while (true)
            {
                // The new real part waits in t, because the imaginary part still needs the old
                // one.
                const float t = zr * zr - zi * zi + re;
                zi = 2.0f * zr * zi + im;
                zr = t;
                if (std::fabs(zr - kr) < 1e-8f && std::fabs(zi - ki) < 1e-8f)
                    break;
                since += 1;
                // The remembered point is renewed after steps 1, 3, 6, 10 and so on. The growing
                // gap lets longer cycles be found: one of length L is caught once the gap reaches
                // L.
                if (since == period)
                {
                    kr = zr;
                    ki = zi;
                    since = 0;
                    period += 1;
                }
                k += 1;
                if (k == n)
                    break;
                if (zr * zr + zi * zi >= 4.0f)
                {
                    escapedAt = k;
                    break;
                }
            }
            for (int ch = 0; ch < 3; ++ch)
            {
                unsigned short v = 0;
                if (escapedAt >= 0)
                {
                    // A triangle wave with a period of 512 steps. With offset 0.25, escapes at
                    // step 64 and at step 192 both give a brightness of 0.25, one on the falling
                    // side and one on the rising side.
                    float L = std::fmod(static_cast<float>(escapedAt) / 256.0f + o, 2.0f);
                    if (L > 1.0f)
                        L = 2.0f - L;
                    v = static_cast<unsigned short>(static_cast<int>(rgb[ch] / top * (1.0f - L) * 65535.0f));
                }
                out[At(x, y, w) + ch] = v;
            }
        }
    return out;
}

// The picker position goes to entries 0 and 1 of row 3, the colour to entries 2..4 of row 4.
ParamsPtr MandelParams(const MandelCase& c)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.iterations, c.zoom, c.offset});
    P->p[3][0] = c.x;
    P->p[3][1] = c.y;
    for (int ch = 0; ch < 3; ++ch)
        P->p[4][2 + ch] = c.colour[ch];
    return P;
}

const MandelCase kMandelDefaults{0.0241f, 0.0f, 0.25f, 0.5f, 0.5f, {0.5f, 0.7f, 0.7f}};
} // namespace

using Ornament = FilterTest;
using Mandelbrot = FilterTest;

// The reference is computed anew for each thread count, since the expected pictures may differ
// between them.
TEST_F(Ornament, MatchesTheReferenceAtEachThreadCount)
{
    // "Strahlen" 0 and 1 give 1 and 40 rays; a non-square picture sends part of the diagonal copy
    // outside; large dots at a small preview factor.
    const OrnamentCase cases[] = {kDefaultish,
                                  {{0.03f, 0.2f, 0.6f, 0.0f, 0.9f, 0.1f, 0.0f}, {0.2f, 1.0f, 0.6f}, 1.0f},
                                  {{0.01f, 1.0f, 1.0f, 1.0f, 0.2f, 0.9f, 0.001f}, {1.0f, 1.0f, 1.0f}, 0.4f}};
    // The square lets the whole diagonal copy land inside; at 3 x 9 the largest dots are wider
    // than the picture.
    const int shapes[][2] = {{40, 30}, {25, 25}, {3, 9}};
    for (const auto& shape : shapes)
        for (const OrnamentCase& c : cases)
            for (int threads : {1, 3, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = shape[0], h = shape[1];
                const Image src = Noise(w, h, static_cast<unsigned>(w * 11 + h));
                ParamsPtr P = OrnamentParams(c);
                Image in = src, dst(src.size(), 4);
                ASSERT_EQ(RunKernel("MP_calcPixelOrnament", in, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, RefOrnament(src, w, h, c, threads))
                    << w << "x" << h << " rays " << c.p[3] << " threads " << threads;
            }
}

// Either zero leaves a path of one step, whose dot has radius 0, so the coverage stays empty and
// the blend returns the source.
TEST_F(Ornament, NoLengthOrNoExtentLeavesThePictureExactly)
{
    const int w = 17, h = 13;
    const Image src = Noise(w, h, 21);
    for (int row : {0, 2})
    {
        OrnamentCase c = kDefaultish;
        c.p[row] = 0.0f;
        ParamsPtr P = OrnamentParams(c);
        Image in = src, dst(src.size(), 1);
        ASSERT_EQ(RunKernel("MP_calcPixelOrnament", in, dst, w, h, P.get()), 0);
        EXPECT_EQ(dst, src) << "row " << row;
    }
}

TEST_F(Ornament, WhiteAtFullCoverageAndMirrorSymmetry)
{
    // Dense large dots: some dot centre lies on a pixel, where the plane is full.
    const int w = 30, h = 30;
    // Radius 50 and about 3751 steps on 40 rays.
    OrnamentCase c{{0.1f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f};
    MP_UI_SetIdealThreadCount(8);
    ParamsPtr P = OrnamentParams(c);
    Image black = Constant(w, h, 0, 0, 0), white = Constant(w, h, 65535, 65535, 65535);
    const Image whiteBefore = white;
    // Source and target are one buffer here, so the kernel must also work in place.
    ASSERT_EQ(RunKernel("MP_calcPixelOrnament", black, black, w, h, P.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelOrnament", white, white, w, h, P.get()), 0);
    EXPECT_EQ(white, whiteBefore);
    // Not 65535: the weight ends at 16383, and 65535 * 16383 >> 14 is 65531.
    EXPECT_EQ(*std::max_element(black.begin(), black.end()), 65531);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short v = black[At(x, y, w)];
            ASSERT_EQ(v, black[At(w - 1 - x, y, w)]) << x << "," << y;
            ASSERT_EQ(v, black[At(x, h - 1 - y, w)]) << x << "," << y;
            // Holds only because the picture is square.
            ASSERT_EQ(v, black[At(y, x, w)]) << x << "," << y;
        }
}

TEST_F(Ornament, ChanceChangesThePatternAndDotsPostProgressPerPass)
{
    const int w = 24, h = 20;
    const Image src = Constant(w, h, 30000, 30000, 30000);
    OrnamentCase a = kDefaultish, b = kDefaultish;
    a.p[6] = 0.0f;
    b.p[6] = 0.0002f; // three reseeds instead of one
    ParamsPtr Pa = OrnamentParams(a), Pb = OrnamentParams(b);
    Image ia = src, ib = src;
    // The last three arguments are the progress category, its start and its span; four passes over
    // a span of 1 post 0.25, 0.5, 0.75 and 1.
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelOrnament", w, h, ia.data(), ia.data(), 6, 6, Pa.get(), 4, 0.0f,
                                  1.0f),
              0);
    ASSERT_EQ(RunKernel("MP_calcPixelOrnament", ib, ib, w, h, Pb.get()), 0);
    EXPECT_NE(ia, ib);
    EXPECT_NE(ia, src);
    // Counted after both runs, so the second one must not add posts.
    ASSERT_EQ(Posts().size(), 4u);
    for (int q = 0; q < 4; ++q)
        EXPECT_FLOAT_EQ(Posts()[q].value, 0.25f * static_cast<float>(q + 1));
}

TEST_F(Mandelbrot, MatchesTheReferenceAtEveryThreadCount)
{
    // "Iterationen" 0 and 1 (16 and 10,000 steps), a zoomed view off the centre, a colour with an
    // empty channel.
    const MandelCase cases[] = {kMandelDefaults,
                                {0.0f, 0.0f, 0.6f, 0.5f, 0.5f, {1.0f, 0.2f, 0.0f}},
                                {1.0f, 0.3f, 0.1f, 0.2f, 0.7f, {0.3f, 0.9f, 0.5f}},
                                {0.05f, 0.01f, 0.9f, 0.45f, 0.55f, {0.0f, 0.0f, 0.0f}}};
    const int shapes[][2] = {{24, 18}, {7, 40}, {1, 1}};
    for (const auto& shape : shapes)
        for (const MandelCase& c : cases)
        {
            const int w = shape[0], h = shape[1];
            // One expected picture serves all thread counts, and the noise source, different for
            // each count, must not show in it.
            const Image expected = RefMandelbrot(w, h, c);
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MandelParams(c);
                Image src = Noise(w, h, static_cast<unsigned>(threads)), dst(src.size(), 3);
                ASSERT_EQ(RunKernel("MP_calcPixelMandelbrot", src, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, expected)
                    << w << "x" << h << " iterations " << c.iterations << " threads " << threads;
            }
        }
}

TEST_F(Mandelbrot, IterationLimitCentreAndSource)
{
    // c = (0.26, 0), just outside the cusp, escapes after some dozens of steps: inside at 16, out at
    // 10,000.
    // A 1 x 2 picture: its second row lies on the real axis.
    MandelCase c = kMandelDefaults;
    // Solves the view formula for column 0 without zoom: 3.3 * x - 2.3 - 1.65 = 0.26. The result,
    // about 1.28, lies outside the usual 0..1.
    c.x = (0.26f + 1.65f + 2.3f) / 3.3f;
    Image two(6, 777);
    c.iterations = 0.0f;
    ParamsPtr P0 = MandelParams(c);
    ASSERT_EQ(RunKernel("MP_calcPixelMandelbrot", two, two, 1, 2, P0.get()), 0);
    // Values 3..5 are the second row. Unsigned values sum to 0 only if each is 0.
    EXPECT_EQ(two[3] + two[4] + two[5], 0);
    c.iterations = 1.0f;
    ParamsPtr P1 = MandelParams(c);
    ASSERT_EQ(RunKernel("MP_calcPixelMandelbrot", two, two, 1, 2, P1.get()), 0);
    EXPECT_GT(two[4], 0);

    // The default centre (-0.65, 0) is inside; any source gives the same picture.
    const int w = 24, h = 18;
    ParamsPtr P = MandelParams(kMandelDefaults);
    Image a = Noise(w, h, 1), b = Constant(w, h, 65535, 0, 9), da(a.size(), 1), db(b.size(), 2);
    ASSERT_EQ(RunKernel("MP_calcPixelMandelbrot", a, da, w, h, P.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelMandelbrot", b, db, w, h, P.get()), 0);
    EXPECT_EQ(da, db);
    // Column 12 of 24 and row 9 of 18 hit the view's centre.
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(da[At(12, 9, w) + ch], 0);
}

TEST_F(Mandelbrot, TheOrbitTestStartsFromTheRememberedPointOneOne)
{
    // Pixel (1, 0) of this 2 x 2 view is c = (1, 1) exactly. Its first step lands on the remembered
    // point (1, 1), so it counts as inside, although its next step (1, 3) would escape.
    MandelCase c = kMandelDefaults;
    c.x = 1.0f;
    // 2.6 * 1.38461542 - 1.3 is 2.3, and row 0 lies 1.3 above that, at 1.
    c.y = 1.38461542f;
    ParamsPtr P = MandelParams(c);
    Image img(12, 5);
    ASSERT_EQ(RunKernel("MP_calcPixelMandelbrot", img, img, 2, 2, P.get()), 0);
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(img[At(1, 0, 2) + ch], 0);
    EXPECT_GT(img[At(0, 0, 2) + 1], 0); // c = (-0.65, 1) escapes
    EXPECT_EQ(img, RefMandelbrot(2, 2, c));
}

TEST_F(Mandelbrot, ProgressAfterEveryBand)
{
    ParamsPtr P = MandelParams(kMandelDefaults);
    const int w = 4, h = 192; // three bands of 64 rows on one thread
    Image img(static_cast<size_t>(w) * h * 3);
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelMandelbrot", w, h, img.data(), img.data(), 6, 6, P.get(), 5,
                                  0.5f, 0.25f),
              0);
    ASSERT_EQ(Posts().size(), 3u);
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_EQ(Posts()[b].category, 5u);
        // Bands done over all bands, scaled into the span: 0.5833, 0.6667 and 0.75.
        EXPECT_FLOAT_EQ(Posts()[b].value, 0.5f + static_cast<float>(b + 1) / 3.0f * 0.25f);
    }
}

TEST_F(Mandelbrot, EngineStartRendersThePickerPicture)
{
    // Rendered by engine start with the catalogue defaults, the colour read from entries 2..4.
    const Image atStart(MP_pic_mandelbrot, MP_pic_mandelbrot + 250 * 250 * 3);
    const int n = 250;
    ParamsPtr P = MandelParams(kMandelDefaults);
    Image src(atStart.size(), 1), dst(atStart.size(), 2);
    ASSERT_EQ(RunKernel("MP_calcPixelMandelbrot", src, dst, n, n, P.get()), 0);
    EXPECT_EQ(atStart, dst);
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(atStart[At(125, 125, n) + ch], 0);
    // The corners lie well outside the set and escape within a few steps, so they show about half
    // brightness.
    for (const auto& corner : {std::pair<int, int>{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
    {
        const unsigned short* p = &atStart[At(corner.first, corner.second, n)];
        EXPECT_GT(p[1], 0);
        EXPECT_EQ(p[1], p[2]); // 0.701 for green and blue
        EXPECT_LT(p[0], p[1]); // 0.501 for red
    }
}
} // namespace artwork_ornament_mandelbrot_test
