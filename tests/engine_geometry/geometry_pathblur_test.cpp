// The circular, directional and zoom blurs and the dissolve against references written from their
// formulas, bit for bit over a table of settings and shapes, with the cases that show the one-sided
// arc, the thinned long line whose weights pass 1, the panorama wrap, the warp centre and the dissolve's
// generator (seeded with 0x12345678, slot seeds scrambled in order, sixteen fixed slices).
#include <cmath>
#include <cstdint>
#include <string>

#include "geometry_support.h"

using namespace gtest_geo;

namespace
{
// Runs the radial, directional, warp and dissolve kernels on noise and flat pictures and compares
// the result, mostly sample for sample, with references computed here. RadialRef, DirRef and
// WarpRef return a function for one pixel, which Expected calls over the whole picture;
// DissolveRef builds the whole picture itself, because each of its iterations reads the result of
// the one before. The comparison is exact, so the order of float operations and the points where
// values are cut to integers belong to the reference. The returned functions hold the input
// picture by reference, so it has to outlive them.
class GeometryPathBlur : public FilterTest
{
};

// What a sample becomes when a kernel only scales it to float and back: the last cast cuts instead
// of rounding, so the result can land one level below v.
unsigned short PathBlurRoundTrip(unsigned short v)
{
    return static_cast<unsigned short>(static_cast<int>(static_cast<float>(v) * kInv * 65535.0f));
}

// Runs a kernel once on a copy of the input and hands back the output, for tests that look at
// single pixels. The return code is checked with EXPECT because ASSERT can't be used in a function
// that returns a value.
Image RunPathBlurFilter(const char* name, const Image& input, int w, int h,
                        const std::function<void(MP_Params*)>& setup)
{
    ParamsPtr P = MakeParams();
    setup(P.get());
    Image src = input, dst(input.size(), 1);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0) << name;
    return dst;
}

// Expands a curve into its 65536 mask entries by way of a throwaway parameter set. The table comes
// from the engine's own MaskTableSlice, so these tests check how the mask is applied, not the
// spline behind it.
std::vector<float> MaskTable(const float (&curve)[12])
{
    std::vector<float> t(65536);
    ParamsPtr P = MakeParams();
    SetCurve(P.get(), 0, curve);
    MP::MaskTableSlice(0, 65536, t.data(), P->p[0]);
    return t;
}

// ---- references -------------------------------------------------------------------------------------

PixelRef RadialRef(const Image& in, int w, int h, float p0, float p1, float ps)
{
    // The returned function is called after this one has ended, so it shares ownership of the sine
    // table; copies of the function then share the table too.
    auto T = std::make_shared<std::vector<float>>(65536);
    for (int i = 0; i < 65536; ++i)
        (*T)[i] = sinf(static_cast<float>(i) / 65535.0f * 2.0f * 3.1415927f);
    // A smaller preview takes fewer samples but turns further between them: at ps 0.5 n halves and
    // K doubles, so the arc covers about the same angle.
    const int n = static_cast<int>(p0 * 200.0f * ps);
    // p1 = 0.5 gives no turn at all, 0 gives +pi and 1 gives -pi.
    const float alpha = ((1.0f - p1) - 0.5f) * 2.0f * 3.1415927f;
    // Angles are table indices with 8 fraction bits: 2670136 per radian is 65535 * 256 / (2 pi).
    // For p1 = 0 and ps = 1 this is pi * 0.002 * 2670136, cut to 16776, about 0.36 degrees per
    // sample.
    const int K = static_cast<int>(alpha * ((1.0f / ps) * 0.002f) * 2670136.0f);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    return [&in, w, h, W, H, T, n, K](int x, int y, unsigned short* o)
    {
        const float cx = W * 0.5f, cy = H * 0.5f;
        const float F = sqrtf((x - cx) * (x - cx) + (y - cy) * (y - cy));
        const float theta = atan2f(y - cy, x - cx);
        // Within this radius a turned sample stays about 5 pixels from the nearest border and
        // needs no bounds test. On a 9 x 40 picture it is -0.5, so there every sample is tested.
        const float ri = std::min(W - 10.0f, H - 10.0f) * 0.5f;
        // The quarter turn taken off here makes the first sample land on the pixel itself: cx -
        // sin(theta - pi/2) * F is cx + cos(theta) * F, which is x, apart from what the cuts to
        // integers lose.
        int a = static_cast<int>((theta - 1.5707964f) * 2670136.0f);
        long sum[3] = {0, 0, 0};
        int k = 0;
        for (int i = 0; i < n; ++i, a += K)
        {
            // Drops the fraction bits; the mask below then wraps indices that are negative or past
            // a full turn. Adding 16384, a quarter of the table, turns the sine into a cosine.
            const int e = a >> 8;
            const int px = static_cast<int>(cx - (*T)[e & 0xFFFF] * F);
            const int py = static_cast<int>(F * (*T)[(e + 16384) & 0xFFFF] + cy);
            if (ri > F || (px >= 0 && px < w && py >= 0 && py < h))
            {
                for (int c = 0; c < 3; ++c)
                    sum[c] += At(in, w, px, py)[c];
                // Only samples inside the picture count, so an arc that leaves it is averaged over
                // fewer samples instead of being darkened.
                ++k;
            }
        }
        for (int c = 0; c < 3; ++c)
        {
            const float c0 = At(in, w, x, y)[c] * kInv;
            // With p0 = 0 there are no samples, and the pixel's own colour stands in for the
            // average, which also avoids a division by zero.
            const float r = k > 0 ? static_cast<float>(sum[c]) * kInv / static_cast<float>(k) : c0;
            o[c] = static_cast<unsigned short>(static_cast<int>(r * 65535.0f));
        }
    };
}

// The glow mix with the luminance weights MakeParams sets.
void GlowOut(const unsigned short* own, const float* a, float glow, const std::vector<float>& M, unsigned short* o)
{
    const float lumr = 0.299f, lumg = 0.587f, lumb = 0.114f;
    float c0[3];
    for (int c = 0; c < 3; ++c)
        c0[c] = own[c] * kInv;
    const float L0 = lumr * c0[0] + lumg * c0[1] + lumb * c0[2];
    // The mask is looked up by the luminance of the pixel itself, not by that of the average.
    const float m = M[static_cast<uint16_t>(static_cast<int>(L0 * 65535.0f))];
    for (int c = 0; c < 3; ++c)
    {
        // Squaring darkens mid tones and lifts bright ones: c0 = a = 0.5 gives 0.354, while c0 = a
        // = 1 gives 1.414 and is held at 1.
        const float gl = std::min(1.0f, (c0[c] * c0[c] + a[c] * a[c]) * 0.707f);
        o[c] = Sample(c0[c] * (1.0f - m) + (a[c] * (1.0f - glow) + gl * glow) * m);
    }
}

// Averages samples on a straight path centred on the pixel, parallel to the drawn line and a
// quarter as long. The line holds its start and end points as fractions of the picture size.
PixelRef DirRef(const Image& in, int w, int h, float glow, const float (&line)[4], const float (&curve)[12],
                float ps, bool pano)
{
    auto M = std::make_shared<std::vector<float>>(MaskTable(curve));
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float dx = line[2] * W - line[0] * W, dy = line[3] * H - line[1] * H;
    // The path runs from -1/8 to +1/8 of the line, so v is a quarter of d.
    const float vx = dx * 0.125f - dx * -0.125f, vy = dy * 0.125f - dy * -0.125f;
    const int len = static_cast<int>(sqrtf(vx * vx + vy * vy));
    // Paths longer than 1000 pixels are thinned by the eighth root of the excess. The step becomes
    // 2 once that excess reaches 256, since 256^(1/8) = 2; below that it stays 1.
    const int step = std::max(1, static_cast<int>(powf(static_cast<float>(std::max(len - 1000, 0)), 0.125f)));
    // At most 500 * ps positions are used, and at least one, so a line of zero length still reads
    // the pixel and nothing is divided by zero.
    const int L = std::max(1, std::min(static_cast<int>(ps * 500.0f), len));
    return [&in, w, h, M, glow, dx, dy, vx, vy, step, L, pano](int x, int y, unsigned short* o)
    {
        const float sx = x - dx / 8.0f, sy = y - dy / 8.0f;
        const int ex = static_cast<int>(x + dx / 8.0f), ey = static_cast<int>(y + dy / 8.0f);
        // If both ends lie at least two pixels inside the picture, everything between them does
        // too, and the positions are used without wrapping or clamping.
        const bool inside = static_cast<int>(sx) > 1 && static_cast<int>(sx) < w - 2 && ex > 1 && ex < w - 2 &&
                            static_cast<int>(sy) > 1 && static_cast<int>(sy) < h - 2 && ey > 1 && ey < h - 2;
        long sum[3] = {0, 0, 0};
        float px = sx, py = sy;
        for (int k = 0; k < L; k += step)
        {
            int u = static_cast<int>(px), v = static_cast<int>(py);
            if (!inside)
            {
                // Panorama joins the left and right borders only, so rows are still clamped. One
                // wrap is enough for a line drawn within the picture, as the path reaches at most
                // w / 8 to either side: with w = 37, column -2 becomes 35.
                if (pano)
                    u = u < 0 ? u + w : (u >= w ? u - w : u);
                u = std::clamp(u, 0, w - 1);
                v = std::clamp(v, 0, h - 1);
            }
            for (int c = 0; c < 3; ++c)
                sum[c] += At(in, w, u, v)[c];
            // The stride grows with the step, so a thinned path still covers its full length with
            // fewer samples.
            px += vx * static_cast<float>(step) / static_cast<float>(L);
            py += vy * static_cast<float>(step) / static_cast<float>(L);
        }
        float a[3];
        for (int c = 0; c < 3; ++c)
            a[c] = static_cast<float>(sum[c]) * (static_cast<float>(step) / static_cast<float>(L)) * kInv;
        GlowOut(At(in, w, x, y), a, glow, *M, o);
    };
}

// Averages samples on the way from the pixel toward a chosen centre, more of them the further away
// the pixel is.
PixelRef WarpRef(const Image& in, int w, int h, float p0, float glow, float ux, float uy, const float (&curve)[12])
{
    auto M = std::make_shared<std::vector<float>>(MaskTable(curve));
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // The sample count for a pixel one full diagonal away: 251 for p0 = 0.5, and still 1 for p0 =
    // 0.
    const int lmax = std::max(1, static_cast<int>(p0 * 500.0f + 1.0f));
    float cx = std::clamp(ux, 0.0f, 1.0f) * W, cy = std::clamp(uy, 0.0f, 1.0f) * H;
    // A centre on the far border would be one column outside the picture. The samples are read
    // without a bounds test, so it has to move to the last column, and likewise to the last row.
    if (cx >= W)
        cx = W - 1.0f;
    if (cy >= H)
        cy = H - 1.0f;
    // Taken together with the power 0.3 of the squared distance, the count is (distance /
    // diagonal)^0.6 * lmax.
    const float A = powf(1.0f / sqrtf(W * W + H * H), 0.6f) * static_cast<float>(lmax);
    return [&in, w, M, glow, lmax, cx, cy, A](int x, int y, unsigned short* o)
    {
        const int count = static_cast<int>(powf((cx - x) * (cx - x) + (cy - y) * (cy - y), 0.3f) * A);
        float a[3];
        const unsigned short* own = At(in, w, x, y);
        // At the centre, and near it when lmax is small, the count is 0. The pixel's own colour is
        // then the average, and the division by count below is not reached.
        if (count < 1)
            for (int c = 0; c < 3; ++c)
                a[c] = own[c] * kInv;
        else
        {
            // Each step closes this share of the remaining way to the centre. All steps together
            // leave about exp(-0.003 * lmax) of it, or 47 % for lmax = 251, whatever the count is.
            // With two or more samples N stays below 1 for p0 up to 1, so no sample passes the
            // centre.
            const float N = static_cast<float>(lmax) * 0.003f / static_cast<float>(count);
            float px = static_cast<float>(x), py = static_cast<float>(y);
            long sum[3] = {0, 0, 0};
            for (int k = 0; k < count; ++k)
            {
                for (int c = 0; c < 3; ++c)
                    sum[c] += At(in, w, static_cast<int>(px), static_cast<int>(py))[c];
                px = px + (cx - px) * N;
                py = py + (cy - py) * N;
            }
            for (int c = 0; c < 3; ++c)
                a[c] = static_cast<float>(sum[c]) * kInv / static_cast<float>(count);
        }
        GlowOut(own, a, glow, *M, o);
    };
}

// Advances the state and returns its bits 16 to 30, a number of 15 bits. The caller's state
// changes, so the order of the calls matters.
uint32_t Lcg(uint32_t& s)
{
    s = s * 214013u + 2531011u;
    return (s >> 16) & 0x7FFFu;
}

// Replaces every pixel by one up to three columns and rows away, c times over, and blends in a
// share of the old value. Offsets come from 16 generators, one per horizontal slice, so the result
// doesn't depend on how threads share the slices.
Image DissolveRef(const Image& input, int w, int h, float p0, float p1, float p2, float ps = 1.0f)
{
    // Zero appears twice, so with three random bits an axis stays put in two of eight cases.
    static const int O[8] = {-3, -2, -1, 0, 0, 1, 2, 3};
    const int c = static_cast<int>(p0 * 49.0f * ps + 1.0f);
    const int reseeds = static_cast<int>(100.0f * p1);
    // The share of the old value in 256ths: p2 = 1 gives 64, a quarter, and anything below 1/64
    // gives 0.
    const int g = static_cast<int>(0.25f * p2 * 256.0f);
    // Set once before the iterations and never reset between them, so every iteration gets new
    // slot seeds.
    uint32_t global = 0x12345678u;
    Image cur = input, next(input.size());
    for (int i = 0; i < c; ++i)
    {
        uint32_t seed[16];
        for (int j = 0; j < 16; ++j)
        {
            // The first draw becomes the high half of the seed, so a must be drawn before b.
            uint32_t a = Lcg(global), b = Lcg(global);
            seed[j] = (a << 16) + b;
            // Further scrambling draws from the slot's own seed and leaves the global generator
            // alone, so p1 doesn't shift the seeds of later slots.
            for (int k = 0; k < reseeds; ++k)
            {
                a = Lcg(seed[j]);
                b = Lcg(seed[j]);
                seed[j] = (a << 16) + b;
            }
        }
        int start = 0;
        for (int j = 0; j < 16; ++j)
        {
            // Slices may be empty: with h = 7 the first two end at row 0. Their seeds have been
            // drawn all the same, which keeps the later slots in place. The factor is exactly
            // 1/16, so the last slice ends at h.
            const int end = std::min(h, static_cast<int>((j + 1) * h * 0.0625));
            uint32_t s = seed[j];
            for (int y = start; y < end; ++y)
                for (int x = 0; x < w; ++x)
                {
                    // Each pixel takes two steps of the slice's generator, first for the column
                    // and then for the row. Swapping them, or walking the rows in another order,
                    // would change every offset that follows.
                    s = s * 214013u + 2531011u;
                    const int xs = std::clamp(x + O[(static_cast<int32_t>(s) >> 16) & 7], 0, w - 1);
                    s = s * 214013u + 2531011u;
                    const int ys = std::clamp(y + O[(static_cast<int32_t>(s) >> 16) & 7], 0, h - 1);
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        // Both values come from the picture of the previous iteration; results go
                        // to next, so a pixel already done can't feed its neighbours in the same
                        // pass.
                        const int d = At(cur, w, xs, ys)[ch], own = At(cur, w, x, y)[ch];
                        next[(static_cast<size_t>(y) * w + x) * 3 + ch] =
                            static_cast<unsigned short>(g == 0 ? d : (d * (256 - g) + own * g) >> 8);
                    }
                }
            start = std::max(start, end);
        }
        std::swap(cur, next);
    }
    return cur;
}
} // namespace

// Besides plain arcs in both directions the cases cover p1 = 0.5, where the samples all fall on
// one spot, and p0 = 0, where there are none.
TEST_F(GeometryPathBlur, RadialBlurMatchesItsFormula)
{
    struct Case
    {
        float p0, p1, ps;
    };
    const Case cases[] = {{0.3f, 0.55f, 1.0f}, {1.0f, 0.0f, 1.0f}, {0.6f, 1.0f, 0.5f}, {0.2f, 0.5f, 1.0f},
                          {1.0f, 0.9f, 0.05f}, {0.0f, 0.3f, 1.0f}};
    for (const Case& c : cases)
        for (const auto& size : {std::pair<int, int>{31, 23}, std::pair<int, int>{9, 40}})
        {
            const int w = size.first, h = size.second;
            const Image input = Noise(w, h, static_cast<unsigned>(w + h));
            ExpectFilter(
                "MP_calcPixelRadialBlur",
                [&c](MP_Params* P)
                {
                    Sliders(P, {c.p0, c.p1});
                    P->previewscalingfactor = c.ps;
                },
                input, w, h, Expected(w, h, RadialRef(input, w, h, c.p0, c.p1, c.ps)),
                std::to_string(c.p0) + " " + std::to_string(c.p1) + " " + std::to_string(c.ps));
        }
}

// Checks two ends of the averaging rule: no samples at all, and arcs on which only the first
// sample lies in the picture.
TEST_F(GeometryPathBlur, RadialBlurWithoutLengthKeepsColoursAndCornerArcsKeepTheirOwn)
{
    const int w = 31, h = 23;
    const Image input = Noise(w, h, 31);
    const Image out = RunPathBlurFilter("MP_calcPixelRadialBlur", input, w, h,
                                        [](MP_Params* P) {
                                            Sliders(P, {0.0f, 0.2f});
                                        });
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], PathBlurRoundTrip(input[i])) << i;
    // A long step on a small preview: from a corner every turned sample leaves the picture, so only
    // the first one counts: the pixel itself or, by the truncation of the table's angle, the
    // neighbour toward the centre.
    const Image arc = RunPathBlurFilter("MP_calcPixelRadialBlur", input, w, h,
                                        [](MP_Params* P)
                                        {
                                            Sliders(P, {1.0f, 1.0f});
                                            // Gives n = 4 samples, 18 degrees apart.
                                            P->previewscalingfactor = 0.02f;
                                        });
    for (const auto& corner : {std::pair<int, int>{0, 0}, std::pair<int, int>{w - 1, 0},
                               std::pair<int, int>{0, h - 1}, std::pair<int, int>{w - 1, h - 1}})
    {
        const int x = corner.first, y = corner.second;
        // The neighbour one column and one row toward the centre; with the corner itself that
        // makes four candidates, and the output has to match one of them in all three channels.
        const int ix = x == 0 ? 1 : x - 1, iy = y == 0 ? 1 : y - 1;
        bool found = false;
        for (const auto& p : {std::pair<int, int>{x, y}, std::pair<int, int>{ix, y}, std::pair<int, int>{x, iy},
                              std::pair<int, int>{ix, iy}})
        {
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && At(arc, w, x, y)[c] == PathBlurRoundTrip(At(input, w, p.first, p.second)[c]);
            found = found || same;
        }
        EXPECT_TRUE(found) << x << ", " << y;
    }
}

// The longest path here, a quarter of the full diagonal of 37 x 25, has 11 positions, so the step
// is 1 in every case; thinning has its own test.
TEST_F(GeometryPathBlur, DirectionalBlurMatchesItsFormulaWithAndWithoutPanorama)
{
    struct Case
    {
        float glow;
        float line[4];
        float ps;
    };
    const Case cases[] = {{0.8f, {0.4f, 0.55f, 0.6f, 0.45f}, 1.0f},
                          {0.0f, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
                          {1.0f, {0.9f, 0.2f, 0.1f, 0.3f}, 0.3f},
                          {0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 1.0f}};
    for (int pano : {0, 1})
        for (const Case& c : cases)
        {
            const int w = 37, h = 25;
            const Image input = Noise(w, h, 41);
            // The panorama mode is set through a call and not through MP_Params, so it must be in
            // place before the kernel runs.
            MP_UI_SetPanoramaMode(pano);
            ExpectFilter(
                "MP_calcPixelDirBlur",
                [&c](MP_Params* P)
                {
                    Sliders(P, {c.glow});
                    std::memcpy(P->p[1], c.line, sizeof(c.line));
                    SetCurve(P, 2, kBumpy);
                    P->previewscalingfactor = c.ps;
                },
                input, w, h, Expected(w, h, DirRef(input, w, h, c.glow, c.line, kBumpy, c.ps, pano != 0)),
                "pano " + std::to_string(pano) + " glow " + std::to_string(c.glow));
        }
}

// Start and end of the line coincide, so L is 1 and the single sample has weight 1. The tolerance
// of one level covers the conversion to float and back.
TEST_F(GeometryPathBlur, DirectionalBlurOfZeroLengthIsOneSampleAtThePixel)
{
    const int w = 17, h = 9;
    const Image input = Noise(w, h, 42);
    const Image out = RunPathBlurFilter("MP_calcPixelDirBlur", input, w, h,
                                        [](MP_Params* P)
                                        {
                                            Sliders(P, {0.0f});
                                            const float line[4] = {0.3f, 0.3f, 0.3f, 0.3f};
                                            std::memcpy(P->p[1], line, sizeof(line));
                                            SetCurve(P, 2, kFlatOne);
                                        });
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], input[i], 1) << i;
}

TEST_F(GeometryPathBlur, DirectionalBlurThinsLinesAboveFiveThousandPixelsAndClampsTheSum)
{
    // A line across 5040 columns: a quarter of it is 1260 > 1256, so every second sample is taken;
    // 499 is no multiple of 2, so 250 weights of 2/499 add up to more than 1.
    const int w = 5040, h = 3;
    const float line[4] = {0.0f, 0.5f, 1.0f, 0.5f};
    // The weights add up to 500/499, so 65535 would pass the top of the range and has to be
    // clamped, while 60000 rises to about 60120 and shows the excess itself.
    for (unsigned short level : {65535, 60000})
    {
        const Image input = Constant(w, h, level, level, 1000);
        auto setup = [&line](MP_Params* P)
        {
            Sliders(P, {0.0f});
            std::memcpy(P->p[1], line, sizeof(line));
            SetCurve(P, 2, kFlatOne);
            // Makes the cap int(0.998 * 500) = 499, the odd length that a step of 2 doesn't
            // divide.
            P->previewscalingfactor = 0.998f;
        };
        const Image out = RunPathBlurFilter("MP_calcPixelDirBlur", input, w, h, setup);
        EXPECT_EQ(out, Expected(w, h, DirRef(input, w, h, 0.0f, line, kFlatOne, 0.998f, false))) << level;
        if (level == 65535)
            EXPECT_EQ(At(out, w, 2500, 1)[0], 65535) << "clamped, not wrapped";
        else
            EXPECT_EQ(At(out, w, 2500, 1)[0], Sample(60000.0f * 250.0f * (2.0f / 499.0f) * kInv));
        EXPECT_GT(At(out, w, 2500, 1)[2], 1000) << "the weights pass 1";
    }
}

// The centres include corners and borders. With p0 = 0 lmax is 1 and every count is cut to 0, so
// that case tests the glow mix alone.
TEST_F(GeometryPathBlur, WarpMatchesItsFormula)
{
    struct Case
    {
        float p0, glow, ux, uy;
        const float* curve;
    };
    const Case cases[] = {{0.5f, 0.8f, 0.5f, 0.5f, kBumpy},  {1.0f, 0.0f, 0.2f, 0.7f, kDiagonal},
                          {0.1f, 1.0f, 1.0f, 1.0f, kFlatOne}, {0.7f, 0.5f, 0.0f, 1.0f, kBumpy},
                          {0.0f, 0.3f, 0.9f, 0.0f, kBumpy}};
    for (const Case& c : cases)
        for (const auto& size :
             {std::pair<int, int>{29, 21}, std::pair<int, int>{6, 50}, std::pair<int, int>{133, 37}})
        {
            const int w = size.first, h = size.second;
            const Image input = Noise(w, h, 51);
            // WarpRef takes a reference to an array of 12 floats, which a pointer can't bind to,
            // so the curve is copied first.
            float curve[12];
            std::memcpy(curve, c.curve, sizeof(curve));
            ExpectFilter(
                "MP_calcPixelWarp",
                [&c, &curve](MP_Params* P)
                {
                    Sliders(P, {c.p0, c.glow});
                    P->p[2][0] = c.ux;
                    P->p[2][1] = c.uy;
                    SetCurve(P, 3, curve);
                },
                input, w, h, Expected(w, h, WarpRef(input, w, h, c.p0, c.glow, c.ux, c.uy, curve)),
                "centre " + std::to_string(c.ux) + ", " + std::to_string(c.uy));
        }
}

TEST_F(GeometryPathBlur, WarpCentreOnTheBorderMovesInsideAndTheCentrePixelStillGlows)
{
    const int w = 20, h = 14;
    const Image input = Noise(w, h, 52);
    // Builds a setup for a given centre. The coordinates are captured by value because the inner
    // function is used after this one has returned.
    auto at = [](float x, float y)
    {
        return [x, y](MP_Params* P)
        {
            Sliders(P, {0.6f, 1.0f});
            P->p[2][0] = x;
            P->p[2][1] = y;
            SetCurve(P, 3, kFlatOne);
        };
    };
    // The border centre (20, 14) works as (19, 13); a negative one as the top left corner.
    EXPECT_EQ(RunPathBlurFilter("MP_calcPixelWarp", input, w, h, at(1.0f, 1.0f)),
              RunPathBlurFilter("MP_calcPixelWarp", input, w, h, at(19.0f / 20.0f, 13.0f / 14.0f)));
    EXPECT_EQ(RunPathBlurFilter("MP_calcPixelWarp", input, w, h, at(-0.5f, -2.0f)),
              RunPathBlurFilter("MP_calcPixelWarp", input, w, h, at(0.0f, 0.0f)));
    // Glow 100 % with a full mask: the centre pixel's average is itself, glowing to 1.414 c0^2.
    const Image out = RunPathBlurFilter("MP_calcPixelWarp", input, w, h, at(0.5f, 0.5f));
    for (int c = 0; c < 3; ++c)
    {
        // The centre (0.5, 0.5) of a 20 x 14 picture is pixel (10, 7), where the count is 0.
        const float c0 = At(input, w, 10, 7)[c] * kInv;
        EXPECT_EQ(At(out, w, 10, 7)[c], Sample(std::min(1.0f, (c0 * c0 + c0 * c0) * 0.707f))) << c;
    }
}

// The cases run 8, 1, 3 and 5 iterations with 50, 0, 100 and 3 reseeds. Heights 7 and 1 leave
// slices empty, and on 1 x 1 every offset is clamped back to the only pixel.
TEST_F(GeometryPathBlur, DissolveMatchesItsGeneratorOnEveryShape)
{
    struct Case
    {
        float p0, p1, p2, ps;
    };
    const Case cases[] = {{0.505f, 0.5f, 0.25f, 0.3f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.05f, 1.0f, 1.0f, 1.0f},
                          {0.1f, 0.03f, 0.06f, 1.0f}};
    for (const Case& c : cases)
        for (const auto& size : {std::pair<int, int>{13, 40}, std::pair<int, int>{9, 7}, std::pair<int, int>{1, 1}})
        {
            const int w = size.first, h = size.second;
            const Image input = Noise(w, h, 61);
            ExpectFilter(
                "MP_calcPixelDissolve",
                [&c](MP_Params* P)
                {
                    Sliders(P, {c.p0, c.p1, c.p2});
                    P->previewscalingfactor = c.ps;
                },
                input, w, h, DissolveRef(input, w, h, c.p0, c.p1, c.p2, c.ps),
                std::to_string(w) + "x" + std::to_string(h) + " radius " + std::to_string(c.p0));
        }
}

// Works out one pixel by hand from the seed, independently of DissolveRef, then bounds how far any
// pixel can have come.
TEST_F(GeometryPathBlur, DissolveFirstOffsetsComeFromTheSeededGenerator)
{
    // "Radius" 0: one iteration; "Glättung" below 1/64: no blend; "Zufall" 0: slot 0's seed is built
    // from the first two draws after 0x12345678, and pixel (0, 0) takes the first two steps.
    uint32_t g = 0x12345678u;
    const uint32_t a = Lcg(g), b = Lcg(g);
    uint32_t s = (a << 16) + b;
    static const int O[8] = {-3, -2, -1, 0, 0, 1, 2, 3};
    s = s * 214013u + 2531011u;
    const int ox = O[(s >> 16) & 7];
    s = s * 214013u + 2531011u;
    const int oy = O[(s >> 16) & 7];
    // With 32 rows each slice has two, so pixel (0, 0) belongs to slot 0. Below 16 rows slot 0
    // would be empty and another seed would apply.
    const int w = 11, h = 32, y = 0;
    const Image input = Noise(w, h, 62);
    const Image out = RunPathBlurFilter("MP_calcPixelDissolve", input, w, h,
                                        [](MP_Params* P) {
                                            Sliders(P, {0.0f, 0.0f, 0.015f});
                                        });
    // An offset can point left of or above the picture; it is then clamped to the border.
    const unsigned short* want = At(input, w, std::clamp(ox, 0, w - 1), std::clamp(oy, 0, h - 1));
    EXPECT_EQ(std::vector<unsigned short>(At(out, w, 0, y), At(out, w, 0, y) + 3),
              std::vector<unsigned short>(want, want + 3));
    // Every output pixel is an input pixel at most three columns and rows away.
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
        {
            bool found = false;
            for (int dy = -3; dy <= 3 && !found; ++dy)
                for (int dx = -3; dx <= 3 && !found; ++dx)
                {
                    const int u = std::clamp(xx + dx, 0, w - 1), v = std::clamp(yy + dy, 0, h - 1);
                    found = std::equal(At(out, w, xx, yy), At(out, w, xx, yy) + 3, At(input, w, u, v));
                }
            EXPECT_TRUE(found) << xx << ", " << yy;
        }
}
