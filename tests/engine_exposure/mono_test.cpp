// Greyscale, black and white, the white correction and the colour gradation it runs, against
// references written from their formulas and against the correction's steps run by hand.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filter_support.h"
#include "kernels/MP_kernels.h"

using namespace ftest;

namespace
{
// Runs the mono kernels through their dispatcher names and compares the pictures with ones
// computed here, mostly sample for sample. The helpers ahead of the tests rebuild each filter's
// arithmetic in plain loops, reading the same MP_Params the kernel was given, so settings must be
// complete before either side runs. The white correction is rebuilt differently: CorrectionByHand
// chains the gradation kernels themselves, feeding each result into the next step, with curves
// shifted by what MedianOffset finds in the source. Several tests repeat with different thread
// counts, which must not change a result.
class Mono : public FilterTest
{
};

// Finds the hue in degrees, blends the weights of the two hue corners around it, and scales the
// mean of the channels by that blend in proportion to the saturation. The weights stand 60 degrees
// apart in the order red, yellow, green, cyan, blue, magenta.
unsigned short GreyOf(float R, float G, float B, const float* wt)
{
    const float v = std::max(R, std::max(G, B));
    if (v <= 0.0f)
        return 0;
    float C = v - std::min(R, std::min(G, B));
    // A grey has no chroma, so a tiny one stands in to keep the division for the hue defined. The
    // hue then comes out as 0 and the saturation near 0, which leaves the weights almost without
    // effect.
    if (C <= 0.0f)
        C = 0.001f;
    const float S = C / v;
    const float D = R == v ? (G - B) / C : (G == v ? (B - R) / C + 2.0f : (R - G) / C + 4.0f);
    float H = 60.0f * D;
    if (H < 0.0f)
        H += 360.0f;
    const int sector = H < 60.0f ? 0 : H < 120.0f ? 1 : H < 180.0f ? 2 : H < 240.0f ? 3 : H < 300.0f ? 4 : 5;
    const float lo = 60.0f * static_cast<float>(sector);
    // W is 60 times the blended weight, which the factor 0.016666668 undoes below. At H = 60 the
    // sector is 1 and W = 60 * wt[1], the pure yellow weight. The modulo lets sector 5 blend back
    // into red.
    const float W = (lo + 60.0f - H) * wt[sector] + (H - lo) * wt[(sector + 1) % 6];
    const float grey = (W * S * 0.016666668f + (1.0f - S)) * ((R + G + B) * 0.3333f);
    if (grey < 0.0f)
        return 0;
    return grey > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(grey));
}

// The window of the black and white filter, written out: rows from the clipped (or exact) top in steps
// of s, columns raised to the image in whole steps or wrapped.
Image BlackWhiteReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    int r = static_cast<int>(500.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    // The step grows with the radius and is fixed before the radius is rounded down to a multiple
    // of it, so that stepping from -r lands on the centre row. With r = 25 and s = 3 the radius
    // becomes 24. A radius below one step would end at 0 and is raised to 1.
    const int s = std::max(1, P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier));
    r -= r % s;
    if (r < 1)
        r = 1;
    // Weights in 14 fractional bits: the shift by 14 below returns to the 16-bit range and the one
    // by 8 leaves a histogram bin of 0 to 255. The largest product, 65535 * 16384, still fits an
    // int.
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    std::vector<int> plane(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = ((src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14) >> 8;
    std::vector<float> mask(65536);
    const float* m = P->p[2];
    MP_cubicSplineTable(0, 65536, mask.data(), m[0], m[2], m[4], m[6], m[8], m[10], m[1], m[3], m[5], m[7],
                        m[9], m[11]);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int hist[256] = {};
            int n = 0;
            int top = -r;
            // With r = 4, s = 2 and y = 1, the plain mode raises the top from -4 to 0 and so keeps
            // to the rows an unclipped window would visit. Panorama mode starts at -1 instead, the
            // exact image border, which shifts the visited rows.
            if (y - r < 0)
            {
                if (pano)
                    top = -y;
                else
                    while (y + top < 0)
                        top += s;
            }
            const int bottom = std::min(r, h - 1 - y);
            for (int dy = top; dy <= bottom; dy += s)
            {
                // The half width of the window at this row offset; the table is centred on index
                // 500, so dy may run from -500 upwards.
                const int hw = P->lx[500 + dy];
                int left = -hw;
                if (!pano)
                    while (x + left < 0)
                        left += s;
                const int right = pano ? hw : std::min(hw, w - 1 - x);
                for (int dx = left; dx <= right; dx += s)
                {
                    // The double modulo also brings columns more than one width outside back into
                    // the image. Without panorama the columns are already inside and stay as they
                    // are.
                    const int col = ((x + dx) % w + w) % w;
                    ++hist[plane[static_cast<size_t>(y + dy) * w + col]];
                    ++n;
                }
            }
            // The threshold is the upper edge of the bin in which the running count first exceeds
            // the share of samples set by the white point. With 9 samples and 0.5 the limit is 4,
            // so the bin b holding the fifth darkest sample gives T = (b + 1) / 256. At 1.0 the
            // count can't exceed the limit, all 256 bins are added and T is 1.
            const int limit = static_cast<int>(static_cast<float>(n) * P->p[1][0]);
            int added = 0, sum = 0;
            while (added < 256)
            {
                sum += hist[added++];
                if (sum > limit)
                    break;
            }
            const float T = static_cast<float>(added) / 256.0f;
            const unsigned short* p = &src[(static_cast<size_t>(y) * w + x) * 3];
            const float c[3] = {p[0] * kInv, p[1] * kInv, p[2] * kInv};
            const float L = P->lumr * c[0] + P->lumg * c[1] + P->lumb * c[2];
            const float k = mask[static_cast<int>(L * 65535.0f) & 0xffff];
            // Together with the blend below, k moves the pixel towards black under the threshold
            // and towards white from it on. At k = 1 nothing of the original colour is left, at k
            // = 0 the pixel is unchanged.
            const float u = L < T ? 0.0f : k;
            for (int i = 0; i < 3; ++i)
                out[(static_cast<size_t>(y) * w + x) * 3 + i] = Sample(c[i] * (1.0f - k) + u);
        }
    return out;
}

// Turns each curve into a table of gains, curve value divided by input value, and multiplies each
// channel by its gain at the pixel's luminance. A curve value of 0.5 at i = 13107, which is 0.2 of
// the range, gives a gain of 2.5. Entry 0 is set to 0 because that division has no value there, so
// a luminance index of 0 gives black.
Image GradationReference(const Image& src, const MP_Params* P)
{
    std::vector<float> t[3];
    for (int c = 0; c < 3; ++c)
    {
        t[c].resize(65536);
        const float* m = P->p[c];
        MP_cubicSplineTable(0, 65536, t[c].data(), m[0], m[2], m[4], m[6], m[8], m[10], m[1], m[3], m[5],
                            m[7], m[9], m[11]);
        t[c][0] = 0.0f;
        for (int i = 1; i < 65536; ++i)
            t[c][i] = t[c][i] * (1.0f / (static_cast<float>(i) * kInv));
    }
    Image out(src.size());
    for (size_t i = 0; i < src.size(); i += 3)
    {
        const int idx =
            static_cast<int>(P->lumr * src[i] + P->lumg * src[i + 1] + P->lumb * src[i + 2]) & 0xffff;
        for (int c = 0; c < 3; ++c)
        {
            const float v = src[i + c] * t[c][idx];
            out[i + c] = v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
        }
    }
    return out;
}

// Writes six points as x, y pairs: fixed ends at (0, 0) and (1, 1), and four inner points lifted
// off the diagonal by k * v. With v = 0 the points lie on the diagonal. The table builder takes
// the x values first and then the y values, which is why its callers pick the even entries before
// the odd ones.
void Curve(float* row, const float (&x)[4], const float (&k)[4], float v)
{
    row[0] = row[1] = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        row[2 + 2 * i] = x[i];
        row[3 + 2 * i] = x[i] + k[i] * v;
    }
    row[10] = row[11] = 1.0f;
}

// Maps a slider to a signed strength that falls as the slider rises: 0.2 gives 0.66, 0.5 gives 0
// and 0.9 gives -0.88.
float Cast(float p)
{
    return ((1.0f - p) * 2.0f - 1.0f) * 1.1f;
}

// The four steps of the white correction run by name, with the dispatcher's progress range.
Image CorrectionByHand(const Image& src, int w, int h, const MP_Params* P, float o, float start, float delta)
{
    const float xw[4] = {0.2f + 0.05f * o, 0.5f + 0.12f * o, 0.65f + 0.09f * o, 0.8f + 0.04f * o};
    const float kw[4] = {0.02f, 0.05f, 0.1f, 0.15f};
    const float xb[4] = {0.2f - 0.04f * o, 0.35f - 0.09f * o, 0.5f - 0.12f * o, 0.8f - 0.05f * o};
    const float kb[4] = {0.15f, 0.1f, 0.05f, 0.02f};
    Image cur = src;
    ParamsPtr L = CopyParams(P);
    // Each step reads the current picture and writes a separate one, which then becomes the input
    // of the next step. The order of the calls therefore matters.
    auto run = [&](const char* name)
    {
        Image next(cur.size());
        EXPECT_EQ(MP_UI_executeKernel(name, w, h, cur.data(), next.data(), 6, 6, L.get(), 2, start, delta),
                  0);
        cur = next;
    };
    // The posts stand outside the conditions of the steps, so a skipped step still reports its
    // progress.
    auto post = [&](float f) { C_AddMessage(2, f * delta + start); };
    const float c1 = Cast(P->p[1][0]), m1 = Cast(P->p[2][0]), y1 = Cast(P->p[3][0]);
    if (std::fabs(c1) > 0.001f || std::fabs(m1) > 0.001f || std::fabs(y1) > 0.001f)
    {
        std::memset(L->p, 0, sizeof(L->p));
        // Each channel's curve takes the mean of the two casts that belong to the other channels.
        // With c1 = 0.66 and the others 0, row 0 stays on the diagonal while rows 1 and 2 are
        // lifted with v = 0.33.
        Curve(L->p[0], xw, kw, (m1 + y1) / 2.0f);
        Curve(L->p[1], xw, kw, (c1 + y1) / 2.0f);
        Curve(L->p[2], xw, kw, (c1 + m1) / 2.0f);
        run("MP_calcPixelColorGradation");
    }
    post(0.3f);
    // This strength rises with its slider, opposite to Cast: 0.7 gives 0.44 here and -0.44 there.
    const float Wb = (2.0f * P->p[0][0] - 1.0f) * 1.1f;
    if (std::fabs(Wb) > 0.001f)
    {
        std::memset(L->p, 0, sizeof(L->p));
        Curve(L->p[0], xw, kw, Wb);
        run("MP_calcPixelGradationLagrange");
    }
    post(0.5f);
    const float c2 = Cast(P->p[5][0]), m2 = Cast(P->p[6][0]), y2 = Cast(P->p[7][0]);
    if (std::fabs(c2) > 0.001f || std::fabs(m2) > 0.001f || std::fabs(y2) > 0.001f)
    {
        std::memset(L->p, 0, sizeof(L->p));
        Curve(L->p[0], xb, kb, (m2 + y2) / 2.0f);
        Curve(L->p[1], xb, kb, (c2 + y2) / 2.0f);
        Curve(L->p[2], xb, kb, (c2 + m2) / 2.0f);
        run("MP_calcPixelColorGradation");
    }
    post(0.8f);
    const float Bb = (2.0f * P->p[4][0] - 1.0f) * 1.1f;
    if (std::fabs(Bb) > 0.001f)
    {
        std::memset(L->p, 0, sizeof(L->p));
        Curve(L->p[0], xb, kb, Bb);
        run("MP_calcPixelGradationLagrange");
    }
    post(0.9f);
    post(1.0f);
    return cur;
}

// Builds a 16384-bin luminance histogram from every third pixel of every third row and maps the
// median bin to -1 up to just under 1. The weights are scaled by 16383, which keeps the largest
// index inside the histogram: 65535 * 16383 >> 16 is 16382.
float MedianOffset(const Image& src, int w, int h, const MP_Params* P)
{
    std::vector<int> H(16384);
    const int wr = static_cast<int>(P->lumr * 16383), wg = static_cast<int>(P->lumg * 16383),
              wb = static_cast<int>(P->lumb * 16383);
    int N = 0;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3)
        {
            const unsigned short* p = &src[(static_cast<size_t>(y) * w + x) * 3];
            ++H[(p[0] * wr + p[1] * wg + p[2] * wb) >> 16];
            ++N;
        }
    int j = 0, cum = H[0];
    // Stops at the first bin where the count reaches half the samples. The total is N, so the loop
    // ends before the bins run out.
    while (cum < N / 2)
        cum += H[++j];
    return (static_cast<float>(j) * 0.00006103515625f - 0.5f) * 2.0f;
}
} // namespace

TEST_F(Mono, GreyscaleWeighsEachHueSector)
{
    const float settings[][6] = {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                                 {1.0f, 0.1f, 0.7f, 0.0f, 0.3f, 0.9f},
                                 {0.2f, 0.8f, 0.4f, 0.6f, 1.0f, 0.05f}};
    for (const auto& set : settings)
        for (int threads : {1, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            float wt[6];
            for (int i = 0; i < 6; ++i)
            {
                P->p[i][0] = set[i];
                // A slider at 0.5 means a weight of 1. With all six at 0.5 the blend cancels out
                // for any hue, which is why that row of settings can also be compared with the
                // plain mean.
                wt[i] = 2.0f * set[i];
            }
            const int w = 17, h = 70;
            Image src = Noise(w, h);
            // Greys, black and the primaries.
            const unsigned short extra[][3] = {
                {0, 0, 0},     {900, 900, 900},   {65535, 0, 0},        {0, 65535, 0},
                {0, 0, 65535}, {65535, 65535, 0}, {30000, 30000, 29999}};
            for (size_t e = 0; e < 7; ++e)
                std::copy(extra[e], extra[e] + 3, &src[e * 3]);
            Image dst(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelGreyscale", src, dst, w, h, P.get()), 0);
            for (size_t i = 0; i < src.size(); i += 3)
            {
                const unsigned short g = GreyOf(src[i], src[i + 1], src[i + 2], wt);
                ASSERT_EQ(dst[i], g) << i;
                ASSERT_EQ(dst[i + 1], g);
                ASSERT_EQ(dst[i + 2], g);
                if (set[0] == 0.5f && set[5] == 0.5f)
                {
                    const float mean = (static_cast<float>(src[i]) + src[i + 1] + src[i + 2]) * 0.3333f;
                    ASSERT_NEAR(dst[i], mean, 1.0f) << "defaults keep the mean";
                }
            }
        }
}

TEST_F(Mono, GreyscaleOfPureRedWithRedAtFull)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    Image img = {65535, 0, 0};
    // Hue 0 and full saturation leave only the red weight, 2 * 1.0. The mean is 65535 * 0.3333 =
    // 21842.8, and twice that truncates to 43685.
    ASSERT_EQ(RunKernel("MP_calcPixelGreyscale", img, img, 1, 1, P.get()), 0);
    EXPECT_EQ(img, (Image{43685, 43685, 43685}));
}

TEST_F(Mono, BlackWhiteThresholdFromEachWindowsHistogram)
{
    struct Case
    {
        int w, h;
        float radius, white;
    };
    // At scale 1 the radii are 2, 25, 5, 5, 4 and 0 pixels, the last raised to 1. The single row
    // and single column clip the window on both sides, and white points 0 and 1 reach the two ends
    // of the threshold search.
    const Case cases[] = {{13, 9, 0.004f, 0.5f}, {30, 20, 0.05f, 0.3f}, {7, 1, 0.01f, 0.0f},
                          {1, 7, 0.01f, 1.0f},   {64, 3, 0.008f, 0.8f}, {5, 5, 0.0f, 0.5f}};
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                MP_UI_SetPanoramaMode(pano);
                ParamsPtr P = MakeParams(static_cast<int>(500.0f * c.radius));
                Sliders(P.get(), {c.radius, c.white});
                SetCurve(P.get(), 2, c.white == 0.3f ? kBumpy : kFlatOne);
                Image src = Noise(c.w, c.h), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelBlackWhite", src, dst, c.w, c.h, P.get()), 0);
                EXPECT_EQ(dst, BlackWhiteReference(src, c.w, c.h, P.get(), pano != 0))
                    << c.w << "x" << c.h << " r " << c.radius << " white " << c.white << " pano " << pano
                    << " threads " << threads;
            }
}

TEST_F(Mono, BlackWhiteAtWhitePointOneKeepsOnlyFullWhite)
{
    ParamsPtr P = MakeParams(2);
    Sliders(P.get(), {0.004f, 1.0f});
    SetCurve(P.get(), 2, kFlatOne);
    Image src = Noise(6, 5);
    // Samples 9 to 11 are pixel 3. A white point of 1 puts the threshold at 1.0, so only a pixel
    // whose luminance isn't below that turns white.
    std::fill(src.begin() + 9, src.begin() + 12, 65535);
    Image dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelBlackWhite", src, dst, 6, 5, P.get()), 0);
    for (size_t i = 0; i < dst.size(); ++i)
        EXPECT_EQ(dst[i], i / 3 == 3 ? 65535 : 0) << i;
}

TEST_F(Mono, BlackWhiteWhitePointBeyondItsRangeCountsEverySample)
{
    // A preset value far beyond 1 adds every bin, as 1 does, instead of overflowing the count.
    ParamsPtr P = MakeParams(2), Q = MakeParams(2);
    // The expected picture comes from a second run at 1.0, as a sample count times 1e30 doesn't
    // fit the int that BlackWhiteReference would cast it to.
    Sliders(P.get(), {0.004f, 1e30f});
    Sliders(Q.get(), {0.004f, 1.0f});
    SetCurve(P.get(), 2, kBumpy);
    SetCurve(Q.get(), 2, kBumpy);
    Image src = Noise(8, 6), a(src.size()), b(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelBlackWhite", src, a, 8, 6, P.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelBlackWhite", src, b, 8, 6, Q.get()), 0);
    EXPECT_EQ(a, b);
}

TEST_F(Mono, ColorGradationMultipliesEachChannelByItsGainAtTheLuminance)
{
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        ParamsPtr P = MakeParams();
        SetCurve(P.get(), 0, kBumpy);
        SetCurve(P.get(), 1, kDiagonal);
        // Rises far above the diagonal, with 0.5 at 0.2, so gains of about 2.5 push brighter
        // samples past 65535 and exercise the clipping.
        const float steep[12] = {0.0f, 0.0f, 0.2f, 0.5f, 0.4f, 0.7f, 0.6f, 0.9f, 0.8f, 1.0f, 1.0f, 1.0f};
        SetCurve(P.get(), 2, steep);
        const int w = 21, h = 140;
        Image src = Noise(w, h), dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelColorGradation", src, dst, w, h, P.get()), 0);
        EXPECT_EQ(dst, GradationReference(src, P.get())) << threads;
    }
}

TEST_F(Mono, ColorGradationBlackWhereTheLuminanceTruncatesToZero)
{
    ParamsPtr P = MakeParams();
    for (int c = 0; c < 3; ++c)
        SetCurve(P.get(), c, kDiagonal);
    // The blue sample of 5 must give a luminance below 1, which truncates to index 0. Only then
    // does the zero gain apply, even though the curve is the diagonal.
    ASSERT_LT(P->lumb * 5.0f, 1.0f);
    Image img = {0, 0, 5, 0, 0, 0};
    ASSERT_EQ(RunKernel("MP_calcPixelColorGradation", img, img, 2, 1, P.get()), 0);
    EXPECT_EQ(img, (Image{0, 0, 0, 0, 0, 0}));
}

TEST_F(Mono, ColorGradationAsksForItsThreeTables)
{
    // Emptied first so that the size read below comes from this run: three tables of 65536 floats
    // are 3 * 65536 * 4 = 786432 bytes.
    MP_ClearBuffer();
    ParamsPtr P = MakeParams();
    Image img = Noise(4, 4);
    ASSERT_EQ(RunKernel("MP_calcPixelColorGradation", img, img, 4, 4, P.get()), 0);
    EXPECT_EQ(MP_buffer_size, 786432u);
}

TEST_F(Mono, WhiteCorrectionAtTheMiddleCopiesTheSource)
{
    ParamsPtr P = MakeParams();
    // At 0.5 each of the eight strengths is 0, so no step runs and the source must still reach
    // dst, which was filled with 3. The five posts become 0.35, 0.45, 0.6, 0.65 and 0.7.
    for (int i = 0; i < 8; ++i)
        P->p[i][0] = 0.5f;
    Image src = Noise(10, 7), dst(src.size(), 3);
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelBWcorrection", 10, 7, src.data(), dst.data(), 6, 6, P.get(), 2,
                                  0.2f, 0.5f),
              0);
    EXPECT_EQ(dst, src);
    const float at[5] = {0.3f, 0.5f, 0.8f, 0.9f, 1.0f};
    ASSERT_EQ(Posts().size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Posts()[i].value, at[i] * 0.5f + 0.2f) << i;
}

TEST_F(Mono, WhiteCorrectionCurvesFollowAMedianOfBin8192)
{
    // Every sampled pixel (every third of every third row) is the grey in bin 8192: o = 0.
    const int w = 16, h = 11;
    Image src = Noise(w, h);
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3)
            std::fill_n(&src[(static_cast<size_t>(y) * w + x) * 3], 3, 32775);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f, 0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.9f});
    // Guards the choice of 32775: the truncated weights must add up to 16381 or 16382, as 32775 *
    // 16382 >> 16 is 8192 while a sum of 16383 would give 8193.
    ASSERT_EQ(MedianOffset(src, w, h, P.get()), 0.0f);
    Image dst(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelBWcorrection", src, dst, w, h, P.get()), 0);

    ParamsPtr L = CopyParams(P.get());
    Image hand = src;
    const float white[4] = {0.2f, 0.5f, 0.65f, 0.8f}, kw[4] = {0.02f, 0.05f, 0.1f, 0.15f};
    const float black[4] = {0.2f, 0.35f, 0.5f, 0.8f}, kb[4] = {0.15f, 0.1f, 0.05f, 0.02f};
    const float c = Cast(0.2f), m = Cast(0.5f), y = Cast(0.5f);
    std::memset(L->p, 0, sizeof(L->p));
    Curve(L->p[0], white, kw, (m + y) / 2.0f);
    Curve(L->p[1], white, kw, (c + y) / 2.0f);
    Curve(L->p[2], white, kw, (c + m) / 2.0f);
    ASSERT_EQ(MP_calcPixelColorGradation(w, h, hand.data(), hand.data(), 6, 6, L.get()), 0);
    const float yb = Cast(0.9f);
    // The second cast has only its last slider off centre, so rows 0 and 1 get -0.44 and row 2
    // stays on the diagonal. The positions in x still use the offset of the source; the median
    // isn't taken again after the first step.
    std::memset(L->p, 0, sizeof(L->p));
    Curve(L->p[0], black, kb, (0.0f + yb) / 2.0f);
    Curve(L->p[1], black, kb, (0.0f + yb) / 2.0f);
    Curve(L->p[2], black, kb, 0.0f);
    ASSERT_EQ(MP_calcPixelColorGradation(w, h, hand.data(), hand.data(), 6, 6, L.get()), 0);
    EXPECT_EQ(dst, hand);
}

TEST_F(Mono, WhiteCorrectionEqualsItsStepsRunByHand)
{
    // The first row runs all four steps, the second only the two brightness steps, and the third
    // only the second colour cast.
    const float settings[][8] = {{0.7f, 0.3f, 0.6f, 0.4f, 0.35f, 0.6f, 0.45f, 0.55f},
                                 {0.9f, 0.5f, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f},
                                 {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 0.2f}};
    for (const auto& set : settings)
        for (int threads : {1, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            for (int i = 0; i < 8; ++i)
                P->p[i][0] = set[i];
            const int w = 25, h = 70;
            Image src = Noise(w, h), dst(src.size());
            Posts().clear();
            ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelBWcorrection", w, h, src.data(), dst.data(), 6, 6,
                                          P.get(), 2, 0.1f, 0.8f),
                      0);
            // Copied before the list is cleared, because the run by hand posts into the same list.
            const std::vector<Post> chain = Posts();
            Posts().clear();
            const Image hand =
                CorrectionByHand(src, w, h, P.get(), MedianOffset(src, w, h, P.get()), 0.1f, 0.8f);
            EXPECT_EQ(dst, hand) << set[0] << " threads " << threads;
            ASSERT_EQ(chain.size(), Posts().size());
            for (size_t i = 0; i < chain.size(); ++i)
                EXPECT_EQ(chain[i].value, Posts()[i].value) << i;
        }
}

TEST_F(Mono, WhiteCorrectionWhoseFirstStepFailsGivesTheSource)
{
    // Only the white cast runs; its gradation cannot get its tables. The result image then holds the
    // source, not uninitialised memory.
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f, 0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    // The fill of 77 tells a copied source from an untouched destination. The kernel still returns
    // 0 although its step failed.
    Image src = Noise(9, 8), dst(src.size(), 77);
    MP::SetFilterAllocFailure(1);
    EXPECT_EQ(RunKernel("MP_calcPixelBWcorrection", src, dst, 9, 8, P.get()), 0);
    MP::SetFilterAllocFailure(-1);
    EXPECT_EQ(dst, src);
}
