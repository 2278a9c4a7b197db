// Multiscale Retinex: scales, recursive Gaussian, colour restoration, window, masking blend, progress
// and missing memory.
#include <atomic>

#include "tm_support.h"

using namespace tmtest;

namespace
{
// Empty on purpose: the subclass gives the suite its own name and inherits the set-up and
// tear-down of TMTest, so a thread count or allocation hook left behind by one test does not reach
// the next.
class TMRetinex : public TMTest
{
};

// Builds the shared block first and writes the sliders afterwards. The kernel table inside
// makeParams is therefore built for size 1 whatever p0 is; a test that needed the table to follow
// p0 could not use this helper.
ParamsPtr retinexParams(float p0, float p1, float p2, float maskY)
{
    ParamsPtr P = makeParams(0.0f, 0.0f, 0.0f, 1.0f);
    P->p[0][0] = p0;
    P->p[1][0] = p1;
    P->p[2][0] = p2;
    // Six x, y pairs with the same y make a flat curve, so the masking weight is maskY at any
    // luminance and the blend depends on the strength alone.
    const float curve[12] = {0.0f, maskY, 0.2f, maskY, 0.4f, maskY, 0.6f, maskY, 0.8f, maskY, 1.0f, maskY};
    setMaskingCurve(P.get(), curve);
    return P;
}

// Coefficients of the recursive Gaussian, in single precision from their formulas.
struct Coefs
{
    float B, b0, b1, b2, b3;
};
// Picks q from sigma and expands it into the four polynomial coefficients. The golden tests
// compare images sample for sample, so the mix of float and double here matters: the square root
// is taken in double and narrowed before the multiplication.
Coefs refCoefs(float sigma)
{
    Coefs c{};
    float q;
    // The square root of the middle range turns imaginary above a sigma of about 3.72, so large
    // scales need this linear form. Sigma 27 gives q = 26.652 - 0.963 = 25.689.
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f)
        q = 3.97156f - 4.14554f * static_cast<float>(std::sqrt(1.0 - 0.26891 * sigma));
    else
    {
        // Close to what the polynomials give at sigma 0.5, where q is about 0.1148, b0 about 1.878
        // and b1 about 0.320. Smaller sigmas thus all smooth like 0.5; the formula itself would
        // drift to a negative q, about -0.174 at sigma 0.
        c.b0 = 1.8782136f;
        c.b1 = 0.3200514f;
        c.b2 = -0.020726161f;
        c.b3 = 0.0006382844f;
        c.B = 1.0f - (c.b1 + c.b2 + c.b3) / c.b0;
        return c;
    }
    const float q2 = q * q, q3 = q * q * q;
    c.b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    c.b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    c.b2 = -(1.4281f * q2 + 1.26661f * q3);
    c.b3 = 0.422205f * q3;
    // Makes the gain one: B plus (b1 + b2 + b3) / b0 is 1, so a constant line passes unchanged.
    // The three terms sum to b0 less about 1.578, which leaves B near 1.578 / b0, a small
    // difference of nearly equal numbers at large scales.
    c.B = 1.0f - (c.b1 + c.b2 + c.b3) / c.b0;
    return c;
}

// One line: forward from three copies of x[0], backward from three copies of w[n - 1].
template <class T>
std::vector<T> refLine(const std::vector<T>& x, T B, T b0, T b1, T b2, T b3)
{
    // T selects the use: float reproduces the engine's rounding for whole images, double serves as
    // the accurate yardstick for the recursion. The line must hold at least one sample, since x[0]
    // is read unconditionally.
    const int n = static_cast<int>(x.size());
    const T ib0 = T(1) / b0;
    std::vector<T> w(n + 3), y(n + 3);
    // w is shifted by three, so w[j + 3] is the forward result of x[j] and slots 0 to 2 are its
    // history. This lets lines shorter than the three-sample history run through the same loop.
    w[0] = w[1] = w[2] = x[0];
    for (int j = 0; j < n; ++j)
        w[j + 3] = B * x[j] + (b1 * w[j + 2] + b2 * w[j + 1] + b3 * w[j]) * ib0;
    // w[n + 2] is the last forward result because of the shift. y is not shifted; its history sits
    // behind the end instead. With n = 1 and x = {v}, w is v throughout and y[0] comes out as v
    // again.
    y[n] = y[n + 1] = y[n + 2] = w[n + 2];
    for (int j = n - 1; j >= 0; --j)
        y[j] = B * w[j + 3] + (b1 * y[j + 1] + b2 * y[j + 2] + b3 * y[j + 3]) * ib0;
    y.resize(n);
    return y;
}

// The whole Retinex image from the formulas (single precision).
Image refRetinexImage(const Image& src, int w, int h, bool luminance, float p0, float p2, const MP_Params* P)
{
    // The luminance variant has two scales whatever p0 is. Per channel the count is truncated: p0
    // = 0.25 gives 2, 0.5 gives 3 and 1 gives 5.
    const int n = luminance ? 2 : std::clamp(static_cast<int>(4.0f * p0 + 1.0f), 1, 16);
    int M;
    if (luminance)
        M = std::clamp(static_cast<int>(static_cast<float>(std::max(w, h)) *
                                        (1.75f * std::pow(p0, 1.5f) + 0.25f) / 20.0f),
                       20, 250);
    else
        M = std::clamp(std::max(w, h) / 20, 20, 250);
    // Half the window width in units of three: the output window is centred on 20 and runs from 20
    // - 3d to 20 + 3d. Per channel, p2 = 0.5 gives d = 1.75 and a window of 14.75 to 25.25.
    const float d = luminance ? 1.25f + 2.25f * p2 : 1.0f + 1.5f * p2;
    const size_t N = static_cast<size_t>(w) * h;
    // Three slots a pixel even for the luminance variant, because the same array later receives
    // the three restored channel values.
    std::vector<float> sum(N * 3, 0.0f);
    const int passes = luminance ? 1 : 3;
    for (int pass = 0; pass < passes; ++pass)
    {
        std::vector<float> plane(N);
        for (size_t i = 0; i < N; ++i)
        {
            const unsigned short* s = &src[i * 3];
            const float l = luminance ? (s[0] * P->lumr + s[1] * P->lumg + s[2] * P->lumb)
                                      : static_cast<float>(s[pass]);
            // Maps a sample to 1 .. about 257. The added one keeps black away from log(0).
            plane[i] = l / 256.0f + 1.0f;
        }
        // The plane is filtered in place and not reset between scales, so each scale smooths the
        // output of the one before it. The order of k therefore affects the result.
        for (int k = 1; k <= n; ++k)
        {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            // Grows with the square of k / n and ends at M / 2 + 2. For n = 2 and M = 20 the
            // scales are 0.25 * 10 + 2 = 4.5 and 12.
            const float sigma = t * t * (static_cast<float>(M) * 0.5f) + 2.0f;
            const Coefs c = refCoefs(sigma);
            for (int y = 0; y < h; ++y)
            {
                std::vector<float> line(plane.begin() + static_cast<long>(y) * w,
                                        plane.begin() + static_cast<long>(y + 1) * w);
                const std::vector<float> out = refLine(line, c.B, c.b0, c.b1, c.b2, c.b3);
                std::copy(out.begin(), out.end(), plane.begin() + static_cast<long>(y) * w);
            }
            // Columns read what the row pass has just written. Swapping the two passes would
            // change the rounding, and the comparison with the engine is exact.
            for (int x = 0; x < w; ++x)
            {
                std::vector<float> line(h);
                for (int y = 0; y < h; ++y)
                    line[y] = plane[static_cast<size_t>(y) * w + x];
                const std::vector<float> out = refLine(line, c.B, c.b0, c.b1, c.b2, c.b3);
                for (int y = 0; y < h; ++y)
                    plane[static_cast<size_t>(y) * w + x] = out[y];
            }
            // The luminance sum goes to the last slot; the restoration loop below copies it out
            // before blue's result overwrites that slot.
            const int slot = luminance ? 2 : pass;
            for (size_t i = 0; i < N; ++i)
            {
                if (k == 1)
                    sum[i * 3 + slot] = std::log(plane[i]);
                else
                    sum[i * 3 + slot] += std::log(plane[i]);
            }
        }
    }
    for (size_t i = 0; i < N; ++i)
    {
        const unsigned short* s = &src[i * 3];
        // The 3 adds one for each channel, matching the s[c] + 1 used below, so a black pixel
        // gives log(3) and not minus infinity.
        const float L = std::log(static_cast<float>(s[0] + s[1] + s[2] + 3));
        const float lumSum = sum[i * 3 + 2];
        for (int c = 0; c < 3; ++c)
        {
            float x = static_cast<float>(s[c] + 1);
            // Samples 0 to 6 are lifted to the value that sample 7 reaches by itself, so 0 .. 7
            // look alike to the luminance variant.
            if (luminance && s[c] + 1 <= 7)
                x = 8.0f;
            const float own = luminance ? lumSum : sum[i * 3 + c];
            // Colour restoration times the log ratio of the sample to its smoothed surroundings,
            // averaged over the scales. For a grey pixel with x in each channel the first factor
            // is log(128x) - log(3x) = log(42.67), about 3.75, at any brightness.
            sum[i * 3 + c] = (std::log(128.0f * x) - L) * (std::log(x) - (1.0f / static_cast<float>(n)) * own);
        }
    }
    const float lo = 20.0f - 3.0f * d;
    float range = 6.0f * d;
    // d is 0 for a p2 of about -2/3 per channel or -5/9 for luminance; the division below then
    // still has a usable divisor.
    if (range == 0.0f)
        range = 1.0f;
    Image out(N * 3);
    for (size_t i = 0; i < N * 3; ++i)
    {
        // Maps lo to 0 and lo + range to 65535. The clamp comes before the cast because converting
        // a float outside the target's range is undefined. With d = 1, a value of 20 gives 10922.5
        // * 3 = 32767.5, truncated to 32767.
        const float u = (65535.0f / range) * (sum[i] - lo);
        out[i] = u < 0.0f ? 0 : (u > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(u)));
    }
    return out;
}

// Mixes source and Retinex image by the masking curve at the pixel's mean brightness, scaled by
// strength f. Both images need the same size, a multiple of three. A weight of 0 returns the
// source exactly and a weight of 1 the Retinex image.
Image refBlend(const Image& src, const Image& rx, float f, const MP_Params* P)
{
    std::vector<float> mask(65536);
    const float* c = P->p[5];
    // The block stores the curve as x, y pairs, while the spline takes the six x values first and
    // then the six y values.
    MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                        c[11]);
    Image out(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
    {
        // The index is a truncated mean. The factor 0.33333 falls short of a third, so white gives
        // 196605 * 0.33333 = 65534.3 and reads entry 65534, inside the table.
        const float m = mask[static_cast<unsigned short>(
                            static_cast<int>(static_cast<float>(src[i] + src[i + 1] + src[i + 2]) * 0.33333f))] *
                        f;
        for (int k = 0; k < 3; ++k)
            out[i + k] = static_cast<unsigned short>(
                static_cast<int>(static_cast<float>(src[i + k]) * (1.0f - m) + static_cast<float>(rx[i + k]) * m));
    }
    return out;
}

// The hook receives nothing but the buffer kind, so the kind to fail travels through this global.
// Being atomic, it can be read from another thread without a data race. -1 is the idle value.
std::atomic<int> g_retinexFailKind{-1};
// Returning true makes the engine treat that one allocation as failed; other kinds proceed
// normally.
bool retinexFailKind(MP::TMBuffer what)
{
    return static_cast<int>(what) == g_retinexFailKind.load();
}
} // namespace

TEST_F(TMRetinex, ScalesFollowTheImageSizeAndTheSlider)
{
    // The longer side alone enters M, so images one or three pixels thin reach the large-size
    // cases at little cost.
    struct Row
    {
        const char* kernel;
        int w, h;
        float p0;
        std::vector<float> scales;
    };
    const Row rows[] = {
        // 1000 x 800: M = 50, one scale of 25 + 2
        {"MP_calcPixelRetinex", 1000, 1, 0.0f, {27.0f}},
        // M clamped to 20, three scales (k / 3)^2 * 10 + 2
        {"MP_calcPixelRetinex", 60, 3, 0.5f, {10.0f / 9.0f + 2.0f, 40.0f / 9.0f + 2.0f, 12.0f}},
        // 4000 wide at p0 = 1: M = 250, scales 33.25 and 127
        {"MP_calcPixelLumRetinex", 4000, 1, 1.0f, {33.25f, 127.0f}},
        // 200 wide at p0 = 0: M = floor(200 * 0.25 / 20) = 2, clamped to 20
        {"MP_calcPixelLumRetinex", 1, 200, 0.0f, {4.5f, 12.0f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.kernel) + " " + std::to_string(row.w));
        Image img = randomImage(row.w, row.h, 3);
        ParamsPtr P = retinexParams(row.p0, 1.0f, 0.5f, 1.0f);
        // The engine writes the scales it used into this global array. Filling it with -1 first
        // keeps values of the preceding row from satisfying the comparison.
        std::fill(std::begin(RetinexScales), std::end(RetinexScales), -1.0f);
        ASSERT_EQ(0, MP_UI_executeKernel(row.kernel, row.w, row.h, img.data(), img.data(), 6, 6, P.get(), -1, 0, 1));
        for (size_t k = 0; k < row.scales.size(); ++k)
            EXPECT_FLOAT_EQ(row.scales[k], RetinexScales[k]) << "scale " << k;
    }
}

TEST_F(TMRetinex, CoefficientsOfEachSigmaRange)
{
    // 0.5 and 2.5 are exact in single precision and belong to the upper branch of their limits;
    // 2.49 probes the other side.
    for (float sigma : {0.3f, 0.5f, 1.5f, 2.49f, 2.5f, 27.0f, 127.0f})
    {
        MP_RX_Coefs c{};
        MP_RX_compute_coefs3(&c, sigma);
        double q = 0.0, b0, b1, b2, b3;
        if (sigma < 0.5f)
        {
            b0 = 1.8782136;
            b1 = 0.3200514;
            b2 = -0.020726161;
            b3 = 0.0006382844;
        }
        else
        {
            q = sigma >= 2.5f ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * sigma);
            b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
            b1 = 2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q;
            b2 = -(1.4281 * q * q + 1.26661 * q * q * q);
            b3 = 0.422205 * q * q * q;
        }
        const double B = 1.0 - (b1 + b2 + b3) / b0;
        SCOPED_TRACE(sigma);
        EXPECT_NEAR(b0, c.b0, 1e-5 * std::fabs(b0));
        // The tolerance is relative because the coefficients grow with the cube of q: at sigma
        // 127, q is 124.4 and b0 exceeds 800000. The small absolute part covers values near zero
        // such as b3.
        EXPECT_NEAR(b1, c.b1, 1e-5 * std::fabs(b1) + 1e-7);
        EXPECT_NEAR(b2, c.b2, 1e-5 * std::fabs(b2) + 1e-7);
        EXPECT_NEAR(b3, c.b3, 1e-5 * std::fabs(b3) + 1e-7);
        EXPECT_NEAR(B, c.B, 1e-5);
    }
}

TEST_F(TMRetinex, RecursionMatchesADoublePrecisionReference)
{
    std::mt19937 rng(5);
    // The same range that l / 256 + 1 yields for 16-bit samples, so the recursion is exercised on
    // realistic inputs.
    std::uniform_real_distribution<float> d(1.0f, 257.0f);
    for (float sigma : {0.4f, 1.2f, 6.0f, 60.0f})
        for (int n : {1, 2, 5, 300})
        {
            SCOPED_TRACE("sigma " + std::to_string(sigma) + " n " + std::to_string(n));
            std::vector<float> x(n);
            for (float& v : x)
                v = d(rng);
            MP_RX_Coefs c{};
            MP_RX_compute_coefs3(&c, sigma);
            // Room for two lines of n + 3, the size of the two work arrays in refLine.
            std::vector<float> y(n), scratch(2 * (n + 3));
            MP_RX_gausssmooth(x.data(), y.data(), n, 1, &c, scratch.data());
            const std::vector<double> xd(x.begin(), x.end());
            // The reference receives the engine's own single-precision coefficients, so the
            // difference measures the rounding of the recursion and not that of the coefficients.
            const std::vector<double> yd = refLine<double>(xd, c.B, c.b0, c.b1, c.b2, c.b3);
            // the recursion's poles near 1 amplify single-precision rounding at large scales
            const double tol = sigma > 10.0f ? 0.5 : 1e-3;
            for (int j = 0; j < n; ++j)
                ASSERT_NEAR(yd[j], y[j], tol) << j;
            // a constant line stays constant: the edge starts are copies of the first and last values
            std::vector<float> flat(n, 42.0f), yf(n);
            MP_RX_gausssmooth(flat.data(), yf.data(), n, 1, &c, scratch.data());
            for (int j = 0; j < n; ++j)
                ASSERT_NEAR(42.0f, yf[j], 1e-3) << j;
        }
}

TEST_F(TMRetinex, StridedLinesSmoothLikePackedOnes)
{
    const int n = 37, step = 5;
    // The fillers -7 and -9 act as markers: reading a gap in the input would shift the result, and
    // writing one in the output would erase its -9.
    std::vector<float> packed(n), strided(n * step, -7.0f), out1(n), out2(n * step, -9.0f), scratch(2 * (n + 3));
    for (int j = 0; j < n; ++j)
        packed[j] = strided[j * step] = static_cast<float>((j * 37) % 101) + 1.0f;
    MP_RX_Coefs c{};
    MP_RX_compute_coefs3(&c, 4.0f);
    MP_RX_gausssmooth(packed.data(), out1.data(), n, 1, &c, scratch.data());
    MP_RX_gausssmooth(strided.data(), out2.data(), n, step, &c, scratch.data());
    for (int j = 0; j < n; ++j)
    {
        // Exact equality is right here, because both calls do the same arithmetic on the same
        // values and differ just in addressing.
        EXPECT_EQ(out1[j], out2[j * step]);
        if (j + 1 < n)
        {
            EXPECT_EQ(-9.0f, out2[j * step + 1]); // samples between the line's stay untouched
        }
    }
}

TEST_F(TMRetinex, GoldenRetinexImageAndBlend)
{
    struct Case
    {
        bool luminance;
        float p0, p1, p2;
        float maskY;
        int w, h;
    };
    const Case cases[] = {
        {false, 0.0f, 1.0f, 0.0f, 1.0f, 23, 17},  // one scale, window 17 .. 23
        {false, 0.5f, 0.7f, 0.5f, 0.8f, 19, 21},  // three scales, each smoothing the last
        {true, 0.0f, 1.0f, 0.0f, 1.0f, 21, 16},   // window 16.25 .. 23.75
        {true, 0.6f, 0.5f, 1.0f, 0.9f, 18, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.luminance ? "lum" : "channel") + " p0 " + std::to_string(c.p0));
        const Image src = randomImage(c.w, c.h, 77);
        ParamsPtr P = retinexParams(c.p0, c.p1, c.p2, c.maskY);
        Image in = src, out(src.size());
        auto fn = c.luminance ? MP_calcPixelLumRetinex : MP_calcPixelRetinex;
        // The two sixes are the bytes per pixel of source and destination: three samples of two
        // bytes.
        ASSERT_EQ(0, fn(c.w, c.h, in.data(), out.data(), 6, 6, P.get()));
        EXPECT_EQ(src, in);
        const Image rx = refRetinexImage(src, c.w, c.h, c.luminance, c.p0, c.p2, P.get());
        // The luminance kernel bends the strength slider: 0.5 becomes 0.5^0.8, about 0.574. A
        // slider of 1 stays 1 in both kernels.
        const float f = c.luminance ? std::pow(c.p1, 0.8f) : c.p1;
        EXPECT_TRUE(sameImage(refBlend(src, rx, f, P.get()), out));
    }
}

TEST_F(TMRetinex, MaskingZeroKeepsTheSourceAndOneGivesTheRetinexImage)
{
    const int w = 16, h = 14;
    const Image src = randomImage(w, h, 91);
    for (bool luminance : {false, true})
    {
        auto fn = luminance ? MP_calcPixelLumRetinex : MP_calcPixelRetinex;
        ParamsPtr zero = retinexParams(0.3f, 1.0f, 0.2f, 0.0f);
        Image in = src, out(src.size());
        ASSERT_EQ(0, fn(w, h, in.data(), out.data(), 6, 6, zero.get()));
        EXPECT_EQ(src, out);

        ParamsPtr one = retinexParams(0.3f, 1.0f, 0.2f, 1.0f);
        std::vector<float> mask(65536);
        MP_cubicSplineTable(0, 65536, mask.data(), 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1, 1, 1, 1, 1, 1);
        // Checks the premise of the next comparison. If the spline gave 0.9999 at some entry, the
        // blend would mix in source and the plain Retinex image would be the wrong expectation.
        ASSERT_TRUE(std::all_of(mask.begin(), mask.end(), [](float v) { return v == 1.0f; }));
        ASSERT_EQ(0, fn(w, h, in.data(), out.data(), 6, 6, one.get()));
        EXPECT_TRUE(sameImage(refRetinexImage(src, w, h, luminance, 0.3f, 0.2f, one.get()), out));
    }
}

TEST_F(TMRetinex, DarkChannelsAreRaisedOnlyInTheLuminanceKernel)
{
    // One pixel whose red and green (both below 7) swap places; with equal red and green weights its
    // luminance and channel sum stay the same, so the luminance kernel, which takes both as 7, gives
    // the same pixel, while the per-channel kernel does not.
    const int w = 9, h = 9;
    Image a = flatImage(w, h, 3000, 2000, 1000);
    Image b = a;
    // Pixel 40 of the 9 x 9 image is row 4, column 4, the centre.
    const size_t i = 40 * 3;
    a[i] = 2;
    a[i + 1] = 5;
    b[i] = 5;
    b[i + 1] = 2;
    for (bool luminance : {false, true})
    {
        SCOPED_TRACE(luminance ? "lum" : "channel");
        ParamsPtr P = retinexParams(0.0f, 1.0f, 0.5f, 1.0f);
        // The default weights differ for red and green, so a swap would alter the pixel's
        // luminance and, through the smoothing, its surroundings.
        P->lumr = 0.4f;
        P->lumg = 0.4f;
        P->lumb = 0.2f;
        Image oa(a.size()), ob(b.size()), ia = a, ib = b;
        auto fn = luminance ? MP_calcPixelLumRetinex : MP_calcPixelRetinex;
        ASSERT_EQ(0, fn(w, h, ia.data(), oa.data(), 6, 6, P.get()));
        ASSERT_EQ(0, fn(w, h, ib.data(), ob.data(), 6, 6, P.get()));
        const Image ra = refRetinexImage(a, w, h, luminance, 0.0f, 0.5f, P.get());
        EXPECT_TRUE(sameImage(refBlend(a, ra, 1.0f, P.get()), oa));
        // The direct comparison holds for luminance alone: 2 and 5 both become x = 8 there, while
        // per channel they enter as 3 and 6.
        if (luminance)
        {
            EXPECT_EQ(oa[i], ob[i]);
            EXPECT_EQ(oa[i + 1], ob[i + 1]);
        }
    }
}

TEST_F(TMRetinex, ProgressPerScaleThenFixedSteps)
{
    const int w = 12, h = 10;
    for (bool luminance : {false, true})
    {
        // Both kernels record into the same list, so it must be emptied before each run for the
        // count to be meaningful.
        posts().clear();
        Image img = randomImage(w, h, 1);
        ParamsPtr P = retinexParams(0.25f, 1.0f, 0.5f, 1.0f); // two scales in both kernels
        const char* name = luminance ? "MP_calcPixelLumRetinex" : "MP_calcPixelRetinex";
        ASSERT_EQ(0, MP_UI_executeKernel(name, w, h, img.data(), img.data(), 6, 6, P.get(), 4, 0.1f, 0.6f));
        const int passes = luminance ? 1 : 3;
        std::vector<float> expected;
        // Each scale of each pass posts once, and together they cover 70 % of the span. With six
        // posts per channel run, the third is 0.1 + 3 * 0.7 * 0.6 / 6 = 0.31.
        for (int done = 1; done <= 2 * passes; ++done)
            expected.push_back(0.1f + static_cast<float>(done) * 0.7f * 0.6f / static_cast<float>(2 * passes));
        // The step at 0.7 repeats the value of the last scale, 0.52, so two equal posts in a row
        // are expected.
        for (float f : {0.7f, 0.8f, 0.9f})
            expected.push_back(0.1f + f * 0.6f);
        expected.push_back(0.1f + 0.6f);
        ASSERT_EQ(expected.size(), posts().size()) << name;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(4u, posts()[i].category);
            EXPECT_FLOAT_EQ(expected[i], posts()[i].value) << name << " post " << i;
        }
    }
}

TEST_F(TMRetinex, MissingMemory)
{
    MP::SetTMAllocFailHook(retinexFailKind);
    const int w = 10, h = 8;
    const Image src = randomImage(w, h, 55);
    const MP::TMBuffer core[] = {MP::TMBuffer::RetinexPlanes, MP::TMBuffer::RetinexLines, MP::TMBuffer::Scratch};
    for (bool luminance : {false, true})
    {
        auto fn = luminance ? MP_calcPixelLumRetinex : MP_calcPixelRetinex;
        const char* name = luminance ? "MP_calcPixelLumRetinex" : "MP_calcPixelRetinex";
        // the core without working memory: destination = source, -1, progress finished
        for (MP::TMBuffer kind : core)
        {
            SCOPED_TRACE(std::string(name) + " kind " + std::to_string(static_cast<int>(kind)));
            g_retinexFailKind = static_cast<int>(kind);
            ParamsPtr P = retinexParams(0.3f, 1.0f, 0.5f, 1.0f);
            // The marker value proves that the source was really copied over: an untouched
            // destination would differ from src.
            Image in = src, out(src.size(), 0xBEEF);
            posts().clear();
            EXPECT_EQ(-1, MP_UI_executeKernel(name, w, h, in.data(), out.data(), 6, 6, P.get(), 2, 0.0f, 0.5f));
            EXPECT_EQ(src, out);
            ASSERT_FALSE(posts().empty());
            EXPECT_FLOAT_EQ(0.5f, posts().back().value);
            // In place the fallback copy has source and destination identical; the image must
            // survive that, too.
            Image inplace = src;
            EXPECT_EQ(-1, fn(w, h, inplace.data(), inplace.data(), 6, 6, P.get()));
            EXPECT_EQ(src, inplace);
        }
        // the Retinex image (or the colour map) missing
        for (MP::TMBuffer kind : {MP::TMBuffer::RetinexImage, MP::TMBuffer::ColourMap})
        {
            // A per-channel run is not expected to fail on the colour map, so that combination has
            // nothing to check.
            if (kind == MP::TMBuffer::ColourMap && !luminance)
                continue;
            g_retinexFailKind = static_cast<int>(kind);
            ParamsPtr P = retinexParams(0.3f, 1.0f, 0.5f, 1.0f);
            Image in = src, out(src.size(), 0xBEEF);
            posts().clear();
            EXPECT_EQ(-1, MP_UI_executeKernel(name, w, h, in.data(), out.data(), 6, 6, P.get(), 2, 0.0f, 0.5f));
            // A single post means that the run gave up before any scale reported, yet still moved
            // the bar to its end.
            ASSERT_EQ(1u, posts().size());
            EXPECT_FLOAT_EQ(0.5f, posts().back().value);
        }
    }
    // TearDown removes the hook but does not know this variable.
    g_retinexFailKind = -1;
}

TEST_F(TMRetinex, ThreadsInPlaceAndBrokenSliders)
{
    const int w = 31, h = 27;
    const Image src = randomImage(w, h, 66);
    for (bool luminance : {false, true})
    {
        auto fn = luminance ? MP_calcPixelLumRetinex : MP_calcPixelRetinex;
        ParamsPtr P = retinexParams(0.4f, 0.8f, 0.5f, 0.9f);
        Image first;
        for (int threads : {1, 3, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            Image in = src, out(src.size());
            ASSERT_EQ(0, fn(w, h, in.data(), out.data(), 6, 6, P.get()));
            // The single-threaded run, first in the list, becomes the yardstick; splitting the 27
            // rows among 3 or 8 threads must not change a sample.
            if (first.empty())
                first = out;
            else
                EXPECT_EQ(first, out) << threads;
        }
        Image inplace = src;
        ASSERT_EQ(0, fn(w, h, inplace.data(), inplace.data(), 6, 6, P.get()));
        EXPECT_EQ(first, inplace);

        ParamsPtr Z = retinexParams(0.0f, 0.8f, 0.5f, 0.9f);
        Image zero(src.size()), in = src;
        ASSERT_EQ(0, fn(w, h, in.data(), zero.data(), 6, 6, Z.get()));
        // Infinity is expected to count as 0 like the other two, not to be clamped to the top of
        // the slider's range.
        for (float bad : {-2.0f, std::nanf(""), INFINITY})
        {
            Z->p[0][0] = bad;
            Image out(src.size());
            ASSERT_EQ(0, fn(w, h, in.data(), out.data(), 6, 6, Z.get()));
            EXPECT_EQ(zero, out) << bad;
        }
    }
}

TEST_F(TMRetinex, BlendStrengthIsClampedToOneAndBrokenValuesCountAsZero)
{
    const int w = 12, h = 9;
    const Image src = randomImage(w, h, 12);
    for (bool luminance : {false, true})
    {
        auto fn = luminance ? MP_calcPixelLumRetinex : MP_calcPixelRetinex;
        for (float bad : {5.0f, std::nanf(""), -3.0f})
        {
            // NaN compares false with 1 and so lands at 0 together with -3. At strength 0 the
            // expected image is the source.
            const float counts = bad > 1.0f ? 1.0f : 0.0f;
            ParamsPtr P = retinexParams(0.2f, counts, 0.5f, 0.9f);
            Image in = src, expected(src.size()), out(src.size());
            ASSERT_EQ(0, fn(w, h, in.data(), expected.data(), 6, 6, P.get()));
            // Reuses the block of the expected run, so the slider is the one thing that differs
            // between both calls.
            P->p[1][0] = bad;
            ASSERT_EQ(0, fn(w, h, in.data(), out.data(), 6, 6, P.get()));
            EXPECT_EQ(expected, out) << bad;
        }
    }
}

TEST_F(TMRetinex, SmallDestinationPixelSizeStillHoldsThreeSamples)
{
    // the Retinex image is sized for three samples a pixel even when the caller passes fewer bytes
    const int w = 11, h = 7;
    const Image src = randomImage(w, h, 15);
    for (bool luminance : {false, true})
    {
        auto fn = luminance ? MP_calcPixelLumRetinex : MP_calcPixelRetinex;
        ParamsPtr P = retinexParams(0.2f, 0.9f, 0.5f, 0.9f);
        Image in = src, a(src.size()), b(src.size());
        ASSERT_EQ(0, fn(w, h, in.data(), a.data(), 6, 6, P.get()));
        // Two bytes a pixel cannot hold three samples, but the buffer b has full size and the
        // result must equal that of the regular call.
        ASSERT_EQ(0, fn(w, h, in.data(), b.data(), 6, 2, P.get()));
        EXPECT_EQ(a, b);
    }
}
