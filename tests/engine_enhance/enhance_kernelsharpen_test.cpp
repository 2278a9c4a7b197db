// PSF kernel sharpening against a reference written from the formulas (sample grid, threshold search,
// integer PSF, per-pixel gain), chained over its levels, over sizes and thread counts; the level radii,
// strength 0, thin and uniform images, progress.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filter_support.h"
#include "filters/enhance/MP_filter_kernelsharpen.h"

namespace enhance_kernelsharpen_test
{
using namespace ftest;

namespace
{
// Lists the radii from coarse to fine. The first level is taken even if f1 is below 1.4; later
// ones stop there. It ends only for a rho below 1, which Reference provides with 0.2 to 0.8 for
// sliders in 0..1.
std::vector<int> Levels(float f1, float rho, int w, int h)
{
    std::vector<int> radii;
    float f = f1;
    int prev = -1;
    for (int k = 0;; ++k)
    {
        if (k > 0)
        {
            f *= rho;
            if (f < 1.4f)
                break;
        }
        // Duplicates are judged on the truncated value before the size limit. From 3 with rho 0.8
        // the values 3, 2.4, 1.92 and 1.536 give 3, 2, 1. Radii made equal by the limit all stay,
        // and an image under 4 pixels wide or high gets radius 0.
        if (static_cast<int>(f) != prev)
            radii.push_back(std::min(std::max(1, static_cast<int>(f)), std::min(w / 4, h / 4)));
        prev = static_cast<int>(f);
    }
    return radii;
}

// One sharpening pass: it measures a PSF from the image itself, thins it to integer weights, and
// uses the weighted blur to find a gain per pixel. With R = 0 the only weight ends up 0, so the
// input is returned.
Image Level(const Image& in, int w, int h, int R, const MP_Params* P, float Y)
{
    const float d = P->p[1][0];
    // A d of 0 gives 3 and a d of 1 gives 1.5. On the next line phi, the share of PSF entries to
    // keep, runs from 0.05 to 0.25.
    const float gamma = 1.0f + (1.0f + (1.0f - d) * 3.0f) * 0.5f;
    const float phi = 0.2f * P->p[4][0] * P->p[4][0] + 0.05f;
    const float pi = P->p[5][0], c = P->p[6][0];
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    std::vector<int> L(static_cast<size_t>(w) * h), E(L.size());
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = (in[i * 3] * wr + in[i * 3 + 1] * wg + in[i * 3 + 2] * wb) >> 14;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int s = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                {
                    const int yy = std::clamp(y + j, 0, h - 1), xx = std::clamp(x + i, 0, w - 1);
                    s += std::abs(L[y * w + x] - L[yy * w + xx]);
                }
            // Nine differences are summed but the centre one is 0, so the shift by 3 is the mean
            // over eight neighbours. Positions past the border repeat the edge pixel.
            E[y * w + x] = s >> 3;
        }
    const int e = std::max(1, std::min(w, h) / 53);
    // The sample grid stays R + 1 away from the borders so that each shifted position is still
    // inside. For w = 40, R = 4 and step 1, x runs from 5 to 35 and reaches 39 at most. A negative
    // half width means no samples.
    const int hx = w / 2 - R - 1, hy = h / 2 - R - 1;
    const int nx = hx < 0 ? 0 : 2 * hx / e + 1, ny = hy < 0 ? 0 : 2 * hy / e + 1;
    const int side = 2 * R + 1;
    std::vector<float> v(side * side);
    for (int dy = -R; dy <= R; ++dy)
        for (int dx = -R; dx <= R; ++dx)
        {
            float sum = 0;
            for (int b = 0; b < ny; ++b)
                for (int a = 0; a < nx; ++a)
                {
                    const int o = (R + 1 + b * e) * w + R + 1 + a * e, q = o + dy * w + dx;
                    const float dl = (L[q] - L[o]) * kInv, de = (E[q] - E[o]) * kInv;
                    const float D = d < 0.001f ? dl : d > 0.999f ? de : (1.0f - d) * dl + d * de;
                    // A float sum depends on the order of its terms, so swapping the two grid
                    // loops could alter the last bits that the exact comparison sees.
                    sum += D * D;
                }
            const float n = static_cast<float>(nx) * static_cast<float>(ny);
            // Similarity is 1 minus the root mean square difference at this offset. The centre
            // compares with itself and gets 1, as do all entries when the grid is empty.
            v[(dy + R) * side + dx + R] = n > 0 ? 1.0f - std::sqrt(sum / n) : 1.0f;
        }
    float vmin = 1.0f, vmax = 0.0f;
    bool pos = false;
    for (float x : v)
    {
        if (x > 0 && (!pos || x < vmin))
        {
            vmin = x;
            pos = true;
        }
        vmax = std::max(vmax, x);
    }
    // When all entries are equal, as for a uniform image, the span is 0. Using 1 instead avoids
    // the division by zero and maps each entry to 0.
    float span = vmax - vmin;
    if (span <= 0)
        span = 1;
    for (float& x : v)
        x = std::pow(std::max(0.0f, (x - vmin) / span), gamma);
    // Lowers the threshold by 5% at a time until enough entries reach it. For a 3x3 PSF and phi
    // 0.1, the centre alone is 1/9 = 0.111 and stops the search at 0.95. The 200 steps bound it
    // when all entries are 0.
    float theta = 1.0f;
    for (int j = 1; j <= 200; ++j)
    {
        theta *= 0.95f;
        const auto above = std::count_if(v.begin(), v.end(), [&](float x) { return x >= theta; });
        if (static_cast<float>(above) / (static_cast<float>(side) * static_cast<float>(side)) >= phi)
            break;
    }
    std::vector<int> wt(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        wt[i] = v[i] < theta ? 0 : static_cast<int>(255.0f * v[i]);
    Image out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float B = 0, S = 0;
            for (int dy = -R; dy <= R; ++dy)
            {
                if (y + dy < 0 || y + dy >= h)
                    continue;
                // Rows are summed as integers and only then added as floats, which fixes the
                // rounding. For R = 50 and 16-bit luminance a row is at most 101 * 255 * 65535,
                // about 1.69 billion, and fits in 32 bits. Pixels outside the image add neither
                // value nor weight.
                uint32_t rb = 0, rs = 0;
                for (int dx = -R; dx <= R; ++dx)
                    if (x + dx >= 0 && x + dx < w)
                    {
                        rb += static_cast<uint32_t>(wt[(dy + R) * side + dx + R]) * L[(y + dy) * w + x + dx];
                        rs += static_cast<uint32_t>(wt[(dy + R) * side + dx + R]);
                    }
                B += static_cast<float>(rb);
                S += static_cast<float>(rs);
            }
            const size_t at = static_cast<size_t>(y) * w + x;
            // No usable weight, from an all-zero PSF, means the pixel is copied instead of divided
            // by zero.
            if (S <= 0)
            {
                std::copy(&in[at * 3], &in[at * 3] + 3, &out[at * 3]);
                continue;
            }
            // Relative distance from the blurred value; the + 1 keeps black pixels from dividing
            // by zero. With L = 9999, a blur of 8000 and Y = 2, a is -0.4, so for T = 1 the gain g
            // is 1.4.
            const float a = (B / (S * static_cast<float>(L[at] + 1)) - 1.0f) * Y;
            const float T = (1.0f - c) + c * std::sqrt(static_cast<float>(E[at]) / 65535.0f);
            const float g = 1.0f - T + T * (1.0f - a);
            // Estimates how much the gain would move the luminance and damps big moves by the 16th
            // power. A change of 0.1 leaves 0.9^16, about 0.185, when pi is 1; a pi of 0 switches
            // the damping off.
            const float q = 1.0f - std::fabs(static_cast<float>(L[at]) * kInv * (g - 1.0f));
            const float q2 = q * q, q4 = q2 * q2, q8 = q4 * q4;
            const float u = (1.0f - pi) + pi * (q8 * q8);
            const float F = std::max(0.0f, 1.0f - u + u * g);
            for (int ch = 0; ch < 3; ++ch)
                out[at * 3 + ch] =
                    static_cast<unsigned short>(std::min(65535, static_cast<int>(in[at * 3 + ch] * F)));
        }
    return out;
}

// The total strength is divided among the levels, and each level takes the previous result as
// input, so luminance, edges and PSF are measured anew each time.
Image Reference(const Image& src, int w, int h, const MP_Params* P)
{
    const std::vector<int> radii =
        Levels(1.0f + 49.0f * P->p[0][0] * P->previewscalingfactor, 0.6f * P->p[3][0] + 0.2f, w, h);
    const float Y = 15.0f * P->p[2][0] / static_cast<float>(radii.size());
    Image img = src;
    for (int R : radii)
        img = Level(img, w, h, R, P, Y);
    return img;
}

// Blurred blocks and lines: edges for the PSF to measure.
Image Scene(int w, int h, unsigned seed)
{
    Image img = Noise(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                unsigned short& v = img[(static_cast<size_t>(y) * w + x) * 3 + c];
                // Blocks of 6 by 5 pixels alternate between two levels, with up to 4095 of noise
                // on top. The highest value is 45000 + 4000 + 4095 = 53095, so the cast loses
                // nothing.
                const int base = ((x / 6 + y / 5) % 2) ? 45000 : 15000;
                v = static_cast<unsigned short>(base + c * 2000 + (v & 0xfff));
            }
    return img;
}

ParamsPtr Params(std::initializer_list<float> rows)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), rows);
    return P;
}

class KernelSharpen : public FilterTest
{
};
} // namespace

TEST_F(KernelSharpen, LevelRadii)
{
    int radii[16];
    ASSERT_EQ(MP::KernelSharpenLevels(50.0f, 0.5f, 400, 400, radii, 16), 6);
    const int want[] = {50, 25, 12, 6, 3, 1};
    EXPECT_TRUE(std::equal(want, want + 6, radii));
    // p[0][0] = 0: f1 = 1, one level of radius 1.
    ASSERT_EQ(MP::KernelSharpenLevels(1.0f, 0.8f, 400, 400, radii, 16), 1);
    EXPECT_EQ(radii[0], 1);
    // 8 wide: at most 2.
    ASSERT_EQ(MP::KernelSharpenLevels(50.0f, 0.5f, 8, 400, radii, 16), 6);
    // Five of the six radii are cut to 8 / 4 = 2 and still count as separate levels.
    EXPECT_EQ(*std::max_element(radii, radii + 6), 2);
}

TEST_F(KernelSharpen, MatchesTheFormulasBitForBit)
{
    struct Case
    {
        float p[7];
    };
    // The second and third cases put most sliders at opposite ends, which covers pure luminance
    // and pure edge PSFs as well as both limiters fully on and fully off.
    const Case cases[] = {{{0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
                          {{0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f}},
                          {{0.3f, 1.0f, 0.7f, 1.0f, 0.0f, 1.0f, 0.0f}},
                          {{0.05f, 0.3f, 0.9f, 0.2f, 0.3f, 0.2f, 0.8f}}};
    const int sizes[][2] = {{2, 2}, {3, 3}, {9, 4}, {8, 30}, {40, 33}};
    for (const Case& c : cases)
        for (const auto& size : sizes)
            for (int threads : {1, 3, 8})
            {
                const int w = size[0], h = size[1];
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MakeParams();
                for (int i = 0; i < 7; ++i)
                    P->p[i][0] = c.p[i];
                const Image src = Scene(w, h, static_cast<unsigned>(w + 3 * h));
                Image in = src, out(src.size(), 6);
                ASSERT_EQ(RunKernel("MP_calcPixelKernelSharpen", in, out, w, h, P.get()), 0);
                ASSERT_EQ(out, Reference(src, w, h, P.get()))
                    << "p0 " << c.p[0] << " " << w << "x" << h << " threads " << threads;
                // Guards against a kernel and reference that agree only because both return the
                // source.
                if (w >= 8 && h >= 8 && c.p[2] > 0.0f)
                {
                    EXPECT_NE(out, src) << "p0 " << c.p[0] << " " << w << "x" << h << ": nothing sharpened";
                }
            }
}

TEST_F(KernelSharpen, StrengthZeroUniformAndThinImagesComeBackExactly)
{
    struct Case
    {
        int w, h;
        bool uniform;
        float strength;
    };
    // The unchanged results have different causes: strength 0 gives a gain of 1, sides under 4
    // pixels give radius 0, and the uniform image gives a PSF without weight.
    const Case cases[] = {{30, 20, false, 0.0f},
                          {1, 9, false, 1.0f},
                          {9, 1, false, 1.0f},
                          {3, 3, false, 1.0f},
                          {12, 12, true, 1.0f}};
    for (const Case& c : cases)
    {
        ParamsPtr P = Params({0.4f, 0.5f, c.strength, 0.5f, 0.5f, 0.5f, 0.5f});
        const Image src = c.uniform ? Constant(c.w, c.h, 30000, 20000, 10000) : Scene(c.w, c.h, 3);
        Image in = src, out(src.size(), 1);
        ASSERT_EQ(RunKernel("MP_calcPixelKernelSharpen", in, out, c.w, c.h, P.get()), 0);
        EXPECT_EQ(out, src) << c.w << "x" << c.h;
    }
}

TEST_F(KernelSharpen, ProgressSpreadsOverTheLevels)
{
    MP_UI_SetIdealThreadCount(1);
    // f1 = 1 + 49 * 0.2 = 10.8, rho 0.5: 10.8, 5.4, 2.7 -> three levels, one pack each (40 rows).
    ParamsPtr P = Params({0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    Image src = Scene(48, 40, 8), out(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelKernelSharpen", 48, 40, src.data(), out.data(), 6, 6, P.get(),
                                  6, 0.0f, 1.0f),
              0);
    // The next value would be 1.35, below the 1.4 limit, so there is no fourth post.
    ASSERT_EQ(Posts().size(), 3u);
    EXPECT_FLOAT_EQ(Posts()[0].value, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Posts()[1].value, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Posts()[2].value, 1.0f);
}
} // namespace enhance_kernelsharpen_test
