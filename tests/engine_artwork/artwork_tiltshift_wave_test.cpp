// Tilt-shift and wave distortion against references written from their formulas: the tilt-shift
// window on the loop-step grid with a plain mean and three mixes, the wave's one-period tables read
// through the low 16 bits of the phase.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "filter_support.h"
#include "sampling/MP_interpol.h"

namespace artwork_tiltshift_wave_test
{
using namespace ftest;

namespace
{
// Index of the first of a pixel's three channels: (2, 1) in a picture 5 wide gives (5 + 2) * 3 =
// 21. The cast comes first so that the product is formed in size_t.
size_t At(int x, int y, int w)
{
    return (static_cast<size_t>(y) * w + x) * 3;
}

// Truncates instead of rounding, so 0.5 gives 32767. Only the top is clamped; callers have to pass
// values that are not negative.
unsigned short Out(float o)
{
    return o > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o * 65535.0f));
}

// The three sliders go to rows 0 to 2. The line holds two points as x, y, x, y in fractions of the
// picture, and SetTilt stores it in row 3.
struct TiltCase
{
    float radius, width, colour;
    float line[4];
};

// The block P is the one the dispatcher filled (its lx rows are the window's half-widths).
Image RefTilt(const Image& src, int w, int h, const TiltCase& c, const MP_Params* P)
{
    // The radius and step are cut to integers exactly here, since the tests compare bytes.
    // Rounding r down to a multiple of s makes the grid pass through offset 0, except when r is
    // then raised to 1: with s = 2 the row offsets are -1 and 1, and with s = 3 only -1.
    int r = static_cast<int>(500.0f * c.radius * P->previewscalingfactor * P->unit_kernel_multiplier);
    int s = P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier);
    s = std::max(1, s);
    r -= r % s;
    r = std::max(1, r);
    const float beta = c.width * 3.99f + 0.001f;
    float g = c.colour;
    // The two branches never both apply, because a value below 0.5 ends below 0.125. They meet at
    // the middle: 0.5 gives 0.125 and kappa 1.25, 0.3 gives 0.075 and kappa 0.75, and 1 gives
    // 0.625 and kappa 6.25.
    if (g < 0.5f)
        g *= 0.25f;
    if (g >= 0.5f)
        g -= 0.375f;
    const float kappa = g * 10.0f;
    std::vector<float> T(65536), T2(65536);
    for (int j = 0; j < 65536; ++j)
    {
        const float x = static_cast<float>(j) * kInv;
        // Dividing by the value at x = 1 pins the top of the curve to 1. With kappa 0 even entry 0
        // is 1, since powf(0, 0) is 1; with a positive kappa it is 0.
        T[j] = powf(logf(x + 1.0f), kappa) / powf(logf(2.0f), kappa);
        T2[j] = powf(x, beta);
    }
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float dx = c.line[2] - c.line[0], dy = c.line[3] - c.line[1];
    float D = dx * dx + dy * dy;
    // When both points coincide, dx and dy are 0 and this avoids 0 / 0. lam then becomes 0 and d
    // is the distance from that one point.
    if (D <= 0.0f)
        D = 0.001f;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float col[3];
            for (int ch = 0; ch < 3; ++ch)
                col[ch] = static_cast<float>(src[At(x, y, w) + ch]) * kInv;
            // u multiplies by a reciprocal while v divides. The two forms can differ in the last
            // bit, so they must stay as written for the byte comparison to hold.
            const float u = static_cast<float>(x) * (1.0f / W), v = static_cast<float>(y) / H;
            // lam is not limited to 0..1, so d measures the distance to the endless line through
            // both points, not to the segment between them.
            const float lam = ((u - c.line[0]) * dx + (v - c.line[1]) * dy) / D;
            const float ex = u - (dx * lam + c.line[0]), ey = v - (lam * dy + c.line[1]);
            const float d = sqrtf(ex * ex + ey * ey);
            // Distances above half a picture share the last table entry. For d = 0.195 the index
            // is 0.39 * 65535, cut to 25558.
            const int i = 2.0f * d > 1.0f ? 65535 : static_cast<int>(2.0f * d * 65535.0f);
            const float k = T2[i];
            if (k > 0.025f)
            {
                int64_t sum[3] = {0, 0, 0};
                int n = 0;
                for (int K = -r; K <= r; K += s)
                {
                    // Samples outside the picture are dropped, not moved to the edge, so n counts
                    // only those inside and the mean near a border stays unbiased by repeats.
                    if (y + K < 0 || y + K >= h)
                        continue;
                    // Each row starts at its own -L, so the sampled columns can shift from row to
                    // row when L is not a multiple of s.
                    const int L = MP::WindowHalfWidth(P, K);
                    for (int M = -L; M <= L; M += s)
                    {
                        if (x + M < 0 || x + M >= w)
                            continue;
                        for (int ch = 0; ch < 3; ++ch)
                            sum[ch] += src[At(x + M, y + K, w) + ch];
                        ++n;
                    }
                }
                // Without any sample the colour stays as it was, which also avoids a division by
                // 0.
                if (n > 0)
                    for (int ch = 0; ch < 3; ++ch)
                    {
                        const float a = static_cast<float>(sum[ch]) * (kInv / static_cast<float>(n));
                        // Mixing three times leaves (1 - k)^3 of the original colour: at k = 0.5
                        // that is 0.125, with 0.875 from the mean.
                        for (int t = 0; t < 3; ++t)
                            col[ch] = col[ch] * (1.0f - k) + a * k;
                    }
            }
            float t[3];
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = T[static_cast<int>(col[ch] * 65535.0f) & 0xffff];
            const float den = t[0] + t[1] + t[2];
            // f restores the channel sum after the curve, before Out clamps. With kappa 0 every t
            // is 1 and f is the mean of the channels, so the pixel turns grey. If den is 0, as for
            // black with a positive kappa, f = 1 keeps the result 0.
            const float f = den > 0.0f ? (col[0] + col[1] + col[2]) / den : 1.0f;
            for (int ch = 0; ch < 3; ++ch)
                out[At(x, y, w) + ch] = Out(f * t[ch]);
        }
    return out;
}

void SetTilt(MP_Params* P, const TiltCase& c)
{
    Sliders(P, {c.radius, c.width, c.colour});
    for (int i = 0; i < 4; ++i)
        P->p[3][i] = c.line[i];
}

class TiltShiftTest : public FilterTest
{
};

TEST_F(TiltShiftTest, MatchesTheWindowMeanReference)
{
    const TiltCase cases[] = {
        {0.35f, 0.5f, 0.5f, {0.1f, 0.4f, 0.9f, 0.6f}}, // defaults: kappa 1.25
        {0.02f, 0.0f, 0.0f, {0.3f, 0.3f, 0.3f, 0.3f}}, // one point: a sharp disc; kappa 0
        {0.0f, 1.0f, 1.0f, {0.0f, 0.5f, 1.0f, 0.5f}},  // radius 0 -> r 1; kappa 6.25
        {0.1f, 0.2f, 0.3f, {0.9f, 0.1f, 0.2f, 0.95f}},
    };
    const int shapes[][2] = {{37, 29}, {8, 40}, {50, 3}};
    for (const auto& c : cases)
        for (const auto& sh : shapes)
            for (int threads : {1, 3})
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = sh[0], h = sh[1];
                ParamsPtr P = MakeParams();
                SetTilt(P.get(), c);
                // Set before the run because both the filter and RefTilt derive their grid from
                // it.
                P->loopstep = 2;
                Image src = Noise(w, h, static_cast<unsigned>(w + h)), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelTiltShift", src, dst, w, h, P.get()), 0);
                // Has to follow RunKernel: the half-widths that WindowHalfWidth reads are filled
                // in during dispatch.
                const Image ref = RefTilt(src, w, h, c, P.get());
                EXPECT_EQ(dst, ref) << w << "x" << h << " radius " << c.radius << " colour " << c.colour;
            }
}

TEST_F(TiltShiftTest, GreyStaysGreyAndWideZoneStaysSharp)
{
    const int w = 40, h = 40;
    ParamsPtr P = MakeParams();
    SetTilt(P.get(), {0.1f, 1.0f, 1.0f, {0.0f, 0.5f, 1.0f, 0.5f}});
    Image grey = Constant(w, h, 30000, 30000, 30000), out(grey.size());
    ASSERT_EQ(RunKernel("MP_calcPixelTiltShift", grey, out, w, h, P.get()), 0);
    for (size_t i = 0; i < out.size(); i += 3)
    {
        ASSERT_EQ(out[i], out[i + 1]);
        ASSERT_EQ(out[i], out[i + 2]);
        // The mean of a constant picture is the same constant, and equal channels give f * t = c.
        // The tolerance covers only float rounding and truncation.
        ASSERT_NEAR(out[i], 30000, 2);
    }
    // "Breite" 1 (beta 3.991): the blur stays below 0.025 out to about 0.2 of the picture.
    Image noise = Noise(w, h, 3), a(noise.size());
    ASSERT_EQ(RunKernel("MP_calcPixelTiltShift", noise, a, w, h, P.get()), 0);
    EXPECT_EQ(a, RefTilt(noise, w, h, {0.1f, 1.0f, 1.0f, {0.0f, 0.5f, 1.0f, 0.5f}}, P.get()));
    // Both checks read the table left by the run just made. 0.39^3.991 is about 0.0233 and
    // 0.42^3.991 about 0.0314, on either side of the 0.025 threshold.
    EXPECT_LT(MP_temp2_table[static_cast<int>(0.39f * 65535.0f)], 0.025f); // d = 0.195
    EXPECT_GT(MP_temp2_table[static_cast<int>(0.42f * 65535.0f)], 0.025f); // d = 0.21
}

TEST_F(TiltShiftTest, PictureLowerThanTheLoopStepKeepsItsColours)
{
    // r 1 with a loop step of 3: the window of the one row holds no sample.
    const int w = 9, h = 1;
    ParamsPtr P = MakeParams();
    SetTilt(P.get(), {0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}});
    // Radius 0 gives s = 3 and r = 1, so the only row offset is -1, which lies above the single
    // row, and n stays 0. Colour 0 means kappa 0, so each pixel then turns grey at its own
    // unblurred mean.
    P->loopstep = 3;
    Image src = Noise(w, h, 5), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelTiltShift", src, dst, w, h, P.get()), 0);
    EXPECT_EQ(dst, RefTilt(src, w, h, {0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}}, P.get()));
}

TEST_F(TiltShiftTest, KappaZeroTableIsOneAndKappaValues)
{
    // kappa 0 turns every pixel grey at its mean: the curve table is 1 everywhere.
    const int w = 16, h = 16;
    ParamsPtr P = MakeParams();
    SetTilt(P.get(), {0.0f, 0.5f, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}});
    Image src = Noise(w, h, 9), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelTiltShift", src, dst, w, h, P.get()), 0);
    // Steps through 66 entries spread over the table, starting at entry 0, where the value rests
    // on powf(0, 0) being 1.
    for (int j = 0; j < 65536; j += 997)
        ASSERT_EQ(MP_temp_table[j], 1.0f) << j;
    for (size_t i = 0; i < dst.size(); i += 3)
    {
        ASSERT_EQ(dst[i], dst[i + 1]);
        ASSERT_EQ(dst[i], dst[i + 2]);
    }
    // kappa 1.25 at the middle: the table is ln(x + 1)^1.25 / ln(2)^1.25.
    SetTilt(P.get(), {0.0f, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}});
    ASSERT_EQ(RunKernel("MP_calcPixelTiltShift", src, dst, w, h, P.get()), 0);
    // Exact equality works because the expression has the same form and order as in RefTilt; an
    // algebraically equal rewrite could differ in the last bit.
    EXPECT_EQ(MP_temp_table[30000], powf(logf(30000 * kInv + 1.0f), 1.25f) / powf(logf(2.0f), 1.25f));
    EXPECT_EQ(MP_temp2_table[30000], powf(30000 * kInv, 0.5f * 3.99f + 0.001f));
}

// ---- WaveDistort -------------------------------------------------------------------------------------

struct WaveCase
{
    // The first five are slider values for rows 0 to 4, scaled inside RefWave; anim goes to
    // anim_count and may be negative.
    float fx, fy, ax, ay, zoom, anim;
};

// Phase pi/2 gives 16383.75, cut to 16383; -pi/2 gives -16383, which the mask turns into 49153,
// three quarters through the table. A full turn is 65535 steps while the mask wraps at 65536, so 2
// pi reads entry 65535 rather than 0, and each further turn lands one entry lower.
float Tab(const std::vector<float>& t, float phase)
{
    return t[static_cast<uint64_t>(static_cast<int64_t>(phase / 6.2831855f * 65535.0f)) & 0xffffu];
}

// Each pixel is shifted by a first wave and sampled there; the sample's luminance shifts a second
// wave, whose position feeds a third that sets the brightening. If samples is given, it receives u
// and v for every pixel in row order, including those that fall outside the picture.
Image RefWave(const Image& src, int w, int h, const WaveCase& c, const MP_Params* P,
              std::vector<float>* samples)
{
    std::vector<float> S(65536), C(65536), T(65536);
    for (int j = 0; j < 65536; ++j)
    {
        S[j] = sinf(static_cast<float>(j) * 1.5259022e-5f * 3.1415927f * 2.0f);
        C[j] = cosf(static_cast<float>(j) * 1.5259022e-5f * 3.1415927f * 2.0f);
    }
    // The spline takes the even columns of row 5 first and then the odd ones.
    MP_cubicSplineTable(0, 65536, T.data(), P->p[5][0], P->p[5][2], P->p[5][4], P->p[5][6], P->p[5][8],
                        P->p[5][10], P->p[5][1], P->p[5][3], P->p[5][5], P->p[5][7], P->p[5][9], P->p[5][11]);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // A slider at 1 gives three full periods over the picture's width or height; 0.3 gives 0.9 of
    // one.
    const float fx = c.fx * 3.0f * 2.0f * 3.1415927f, fy = c.fy * 3.0f * 2.0f * 3.1415927f;
    const float kx = fx / W, ky = fy / H, AX = W * (c.ax * 0.1f), AY = H * (0.1f * c.ay);
    // Positions shrink towards the centre by z: zoom 0 leaves them alone, and zoom 1 maps the
    // range 0..1 to 0.25..0.75.
    const float z = 1.0f / (c.zoom + 1.0f), a = c.anim;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float X = static_cast<float>(x), Y = static_cast<float>(y);
            const float u = (((AX * Tab(S, kx * (X + Y + 5.0f * a)) + X) / W - 0.5f) * z + 0.5f) * W;
            const float v = (((AY * Tab(C, ky * (Y - X - 6.7f * a)) + Y) / H - 0.5f) * z + 0.5f) * H;
            if (samples)
            {
                samples->push_back(u);
                samples->push_back(v);
            }
            // Written as a negated test so that a NaN position also ends up black instead of
            // reaching the sampler.
            if (!(u >= 0.0f && u < W && v >= 0.0f && v < H))
            {
                out[At(x, y, w)] = out[At(x, y, w) + 1] = out[At(x, y, w) + 2] = 0;
                continue;
            }
            const MP_float3 col = MP_tex2D16intBilinear(w, h, src.data(), u, v);
            const float L = P->lumr * col.x + P->lumg * col.y + P->lumb * col.z;
            // A brighter sample moves further right and up, by a tenth of the picture at L = 1.
            // The positions derived from it serve only as phases, so they need no range check.
            const float px = X + 0.1f * W * L, py = Y - 0.1f * H * L;
            const float qx =
                (((1.5f * AX * Tab(S, 3.0f * kx * (px + py + 2.1f * a)) + px) / W - 0.5f) * z + 0.5f) * W;
            const float qy =
                (((1.5f * AY * Tab(C, 3.0f * ky * (py - px - 2.5f * a)) + py) / H - 0.5f) * z + 0.5f) * H;
            // The sum of both waves lies within -2..2, so e stays in 0..1 and R in 0..0.5, with
            // the peak where the waves cancel.
            const float e = 1.0f - 0.5f * std::fabs(Tab(S, 1.7f * kx * (qx + qy - 1.3f * a)) +
                                                    Tab(C, 2.1f * ky * (qy - qx + 1.9f * a)));
            const float R = 0.5f * (e * e * e * e);
            const float m = T[std::min(65535, static_cast<int>(L * 65535.0f))];
            const float ch[3] = {col.x, col.y, col.z};
            // The curve value m blends between the sample and its brightened copy: m = 0 keeps it,
            // while m = 1 with R = 0.5 multiplies it by 1.501. All channels share the factor, so
            // the hue holds until Out clamps.
            for (int k = 0; k < 3; ++k)
                out[At(x, y, w) + k] = Out(ch[k] * (1.0f - m) + ch[k] * (1.001f + R) * m);
        }
    return out;
}

class WaveDistortTest : public FilterTest
{
};

TEST_F(WaveDistortTest, MatchesTheTableReference)
{
    const WaveCase cases[] = {
        {0.3f, 0.3f, 0.3f, 0.3f, 0.0f, 0.0f}, // defaults: black where the wave leaves the picture
        {0.8f, 0.1f, 1.0f, 0.6f, 1.0f, 3.0f},
        {0.5f, 0.9f, 0.2f, 0.9f, 0.3f, -7.5f}, // negative phases wrap through the low 16 bits
        {0.3f, 0.3f, 0.0f, 0.0f, 0.0f, 2.0f},  // no amplitude: samples at the pixels themselves
    };
    for (const auto& c : cases)
        for (int threads : {1, 2})
        {
            MP_UI_SetIdealThreadCount(threads);
            const int w = 41, h = 27;
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.fx, c.fy, c.ax, c.ay, c.zoom});
            SetCurve(P.get(), 5, kBumpy);
            P->anim_count = c.anim;
            Image src = Noise(w, h, 11), dst(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelWaveDistort", src, dst, w, h, P.get()), 0);
            std::vector<float> samples;
            EXPECT_EQ(dst, RefWave(src, w, h, c, P.get(), &samples)) << c.fx << " " << c.anim;
            // With no amplitude and zoom 0 the formula reduces to X / W * W, which may miss the
            // pixel by rounding, hence the small tolerance.
            if (c.ax == 0.0f && c.ay == 0.0f)
                for (size_t i = 0; i < samples.size(); i += 2)
                {
                    // Two entries belong to each pixel: with w = 41, i = 84 is pixel 42, at x = 1,
                    // y = 1.
                    const int x = static_cast<int>((i / 2) % w), y = static_cast<int>((i / 2) / w);
                    ASSERT_NEAR(samples[i], static_cast<float>(x), 1e-3f);
                    ASSERT_NEAR(samples[i + 1], static_cast<float>(y), 1e-3f);
                }
        }
}

TEST_F(WaveDistortTest, DoubleZoomLeavesNoBlackPixelAndTablesHoldOnePeriod)
{
    const int w = 60, h = 45;
    ParamsPtr P = MakeParams();
    // Full amplitude moves a position by at most 0.1 of the picture, giving -0.1..1.1. Zoom 1
    // halves that around the centre to 0.2..0.8, so every sample falls inside.
    Sliders(P.get(), {1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    SetCurve(P.get(), 5, kFlatOne);
    Image src = Constant(w, h, 40000, 20000, 10000), dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelWaveDistort", src, dst, w, h, P.get()), 0);
    for (size_t i = 0; i < dst.size(); i += 3)
        ASSERT_GT(dst[i] + dst[i + 1] + dst[i + 2], 0) << i / 3;
    // After a run the second table holds the sine and the third the cosine. The factor is about 1
    // / 65535, so entry 65535 completes the period and entry 16384 lies near a quarter turn.
    EXPECT_EQ(MP_temp2_table[0], 0.0f);
    EXPECT_EQ(MP_temp3_table[0], 1.0f);
    EXPECT_EQ(MP_temp2_table[16384], sinf(16384.0f * 1.5259022e-5f * 3.1415927f * 2.0f));
    EXPECT_EQ(MP_temp3_table[65535], cosf(65535.0f * 1.5259022e-5f * 3.1415927f * 2.0f));
}

// ---- both ---------------------------------------------------------------------------------------------

void TiltSetup(MP_Params* P)
{
    SetTilt(P, {0.05f, 0.3f, 0.7f, {0.2f, 0.2f, 0.8f, 0.7f}});
}
void WaveSetup(MP_Params* P)
{
    Sliders(P, {0.4f, 0.6f, 0.5f, 0.4f, 0.2f});
    SetCurve(P, 5, kBumpy);
    P->anim_count = 1.0f;
}

const Driver kDrivers[] = {{"MP_calcPixelTiltShift", TiltSetup}, {"MP_calcPixelWaveDistort", WaveSetup}};
const int kShapes[][2] = {{1, 1}, {12, 5}, {37, 29}, {3, 70}};

TEST_F(TiltShiftTest, BothFiltersGiveTheSameBytesEverywhere)
{
    ExpectSameBytesEverywhere(kDrivers, kShapes);
}

TEST_F(TiltShiftTest, FailedScratchAndCancelLeaveDestUntouched)
{
    for (const Driver& d : kDrivers)
    {
        const int w = 20, h = 12;
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = Noise(w, h, 2), dst(src.size(), 777);
        // Index 0 makes the first allocation fail. It must be back at -1 before the cancel run,
        // which expects a return of 0.
        MP::SetFilterAllocFailure(0);
        EXPECT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), -1) << d.name;
        MP::SetFilterAllocFailure(-1);
        EXPECT_EQ(dst, Image(src.size(), 777)) << d.name;
        // Cancel set: the tasks are dropped and the final copy skipped.
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(RunKernel(d.name, src, dst, w, h, P.get()), 0) << d.name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        // The same dest serves both runs, so its 777 fill has to survive the failed one and the
        // cancelled one.
        EXPECT_EQ(dst, Image(src.size(), 777)) << d.name;
    }
}

TEST_F(TiltShiftTest, ProgressAfterEveryBandForTiltAndEveryFourthForWave)
{
    const int w = 8, h = 600; // 600 rows at one thread: 9 bands
    for (const Driver& d : kDrivers)
    {
        // Cleared for each driver, as the count below would otherwise include the posts of the
        // previous filter.
        Posts().clear();
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = Noise(w, h, 4), dst(src.size());
        ASSERT_EQ(MP_UI_executeKernel(d.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 3, 0.0f, 1.0f), 0);
        const size_t expected = std::string(d.name) == "MP_calcPixelTiltShift" ? 9u : 3u; // bands 0, 4, 8
        EXPECT_EQ(Posts().size(), expected) << d.name;
    }
}
} // namespace
} // namespace artwork_tiltshift_wave_test
