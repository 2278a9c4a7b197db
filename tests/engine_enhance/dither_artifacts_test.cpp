// Floyd-Steinberg dithering and artefact removal against their formulas: error shares, the level
// pyramid, the confidence plane and the progress of both passes.
#include <algorithm>
#include <cmath>
#include <set>

#include "kernels/MP_kernels.h"
#include "filter_support.h"

using namespace ftest;

namespace
{
// Runs the kernels MP_calcPixelDitherFS and MP_calcPixelRemoveArtifacts and compares their output
// with plain serial loops. DitherReference quantises in scan order and spreads the error.
// LayerReference builds a smoothed layer and one confidence value per pixel, and
// RemoveArtifactsReference feeds both into DitherReference. The picture goes in through dst, which
// the kernel overwrites, so expected values come from a copy made before the run. The progress
// tests clear the shared Posts() log first, then check the number and values of the entries.
class DitherArtifacts : public FilterTest
{
};

// The dither pass as written: `factors` null means dest's samples before the pass.
void DitherReference(Image* dest, std::vector<unsigned short> work,
                     const std::vector<unsigned short>* factors, int w, int h, float L, int E)
{
    // Holds the samples as they were before the pass. The work plane cannot serve as factor, since
    // its values grow as shares arrive.
    const Image before = *dest;
    const float inv = 1.0f / L;
    // The factor belongs to the pixel that receives the share, not to the one that sends it. From
    // the confidence plane, one value serves all three channels. The shift divides by 2048 = 16 *
    // 128: with E 128 the weights 7, 3, 5 and 1 pass on the error once, with E 512 four times,
    // each share scaled by its factor. Example: f 30000, weight 5, e 7 gives 1050000 >> 11 = 512.
    auto share = [&](size_t pixel, int c, int weight, int e)
    {
        const int f = factors ? (*factors)[pixel] : before[pixel * 3 + c];
        work[pixel * 3 + c] =
            static_cast<unsigned short>(std::min(65535, work[pixel * 3 + c] + ((f * weight * e) >> 11)));
    };
    // Rows and columns must run in this order, because each pixel is quantised only after the
    // shares from its left and upper neighbours are in work.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const size_t at = static_cast<size_t>(y) * w + x;
                const float x0 = work[at * 3 + c] * kInv;
                // The cast rounds down to a level, so the error is not negative beyond float
                // rounding and share needs only the upper clamp.
                const float q = static_cast<int>(L * x0) * inv;
                // The error becomes a whole number of 1/E units, so one smaller than 1/E is
                // dropped.
                const int e = static_cast<int>((x0 - q) * E);
                if (x < w - 1)
                    share(at + 1, c, 7, e);
                if (y < h - 1)
                {
                    // At x = 0 the index at + w - 1 would be the last pixel of the current row,
                    // not one in the row below.
                    if (x >= 1)
                        share(at + w - 1, c, 3, e);
                    share(at + w, c, 5, e);
                    if (x < w - 1)
                        share(at + w + 1, c, 1, e);
                }
                (*dest)[at * 3 + c] = static_cast<unsigned short>(static_cast<int>(q * 65535));
            }
}

// Maps intensity to a level count that need not be whole: 0 gives 65535, 0.5 about 77 and 1
// exactly 32. The tiny exponent makes the count fall steeply just above 0.
float DitherLevels(float p)
{
    return (1 - powf(p, 0.001f)) * 65503 + 32;
}

TEST_F(DitherArtifacts, DitherFSMatchesTheFormula)
{
    // The one-pixel shapes cover missing neighbours: 1 x 1 has none, 1 x 9 passes shares only down
    // and 9 x 1 only to the right.
    const int shapes[][2] = {{1, 1}, {1, 9}, {9, 1}, {13, 7}, {64, 3}};
    for (const auto& sh : shapes)
        for (float p : {0.5f, 0.01f, 1.0f, 0.9f})
        {
            const int w = sh[0], h = sh[1];
            const Image input = Noise(w, h, 12);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {p});
            Image src = Noise(w, h, 2), dst = input; // the source is not read
            ASSERT_EQ(RunKernel("MP_calcPixelDitherFS", src, dst, w, h, P.get()), 0);
            Image expected = input;
            DitherReference(&expected, input, nullptr, w, h, DitherLevels(p), 512);
            EXPECT_EQ(dst, expected) << w << "x" << h << " p " << p;
        }
}

TEST_F(DitherArtifacts, DitherFSLevelsAtTheEnds)
{
    // Every sample value once: intensity 0 keeps them all but 512, which come out one lower.
    const int w = 256, h = 86;
    Image all(static_cast<size_t>(w) * h * 3);
    // 256 * 86 * 3 is 66048 samples, so the last 512 repeat the values 0 to 511. The check below
    // stops at 65536 to see each value once.
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<unsigned short>(i % 65536);
    ParamsPtr P = MakeParams();
    // With 65535 levels the error stays below 1/65535, and times 512 that truncates to 0. No
    // shares flow, so each sample shows its own rounding alone.
    Sliders(P.get(), {0.0f});
    Image dst = all;
    ASSERT_EQ(RunKernel("MP_calcPixelDitherFS", dst, dst, w, h, P.get()), 0);
    std::set<int> lower;
    for (size_t i = 0; i < 65536; ++i)
    {
        ASSERT_TRUE(dst[i] == all[i] || dst[i] == all[i] - 1) << i;
        if (dst[i] != all[i])
            lower.insert(all[i]);
    }
    EXPECT_EQ(lower.size(), 512u);

    // Intensity 1: 32 levels, every output one of (int)(j / 32 * 65535).
    std::set<int> levels;
    // j runs to 32 inclusive, as a full sample of 65535 lands on q = 1. That makes 33 possible
    // outputs for 32 steps.
    for (int j = 0; j <= 32; ++j)
        levels.insert(static_cast<int>(static_cast<float>(j) * (1.0f / 32.0f) * 65535.0f));
    Sliders(P.get(), {1.0f});
    Image noisy = Noise(40, 20, 1);
    ASSERT_EQ(RunKernel("MP_calcPixelDitherFS", noisy, noisy, 40, 20, P.get()), 0);
    for (unsigned short v : noisy)
        ASSERT_TRUE(levels.count(v)) << v;
}

TEST_F(DitherArtifacts, DitherFSSharesGoWhereTheyMay)
{
    // One bright pixel with an error and otherwise mid grey: the shares reach exactly the four
    // neighbours that exist. Compared sample by sample with the formula on hand-picked spots.
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {1.0f}); // 32 levels: errors up to 1/32
    const int w = 3, h = 2;
    // 1000 is below the first level (2047): everything is error, e = (int)(1000 / 65535 * 512) = 7.
    Image img = Constant(w, h, 30000, 30000, 30000);
    // Last column of the first row: no right and no below-right share.
    img[2 * 3] = 1000;
    Image expected = img;
    DitherReference(&expected, img, nullptr, w, h, 32.0f, 512);
    Image dst = img;
    ASSERT_EQ(RunKernel("MP_calcPixelDitherFS", dst, dst, w, h, P.get()), 0);
    EXPECT_EQ(dst, expected);
    // One pixel wide: the column only passes shares down.
    Image column = Constant(1, 4, 1000, 2000, 3000);
    expected = column;
    DitherReference(&expected, column, nullptr, 1, 4, 32.0f, 512);
    ASSERT_EQ(RunKernel("MP_calcPixelDitherFS", column, column, 1, 4, P.get()), 0);
    EXPECT_EQ(column, expected);
}

TEST_F(DitherArtifacts, DitherFSProgressFromSeventyPercent)
{
    // 2100 rows give posts at rows 0, 1024 and 2048. The pass fills the range 0.7 to 1, which the
    // call scales by 0.5 and shifts by 0.2: row 0 posts 0.55.
    const int w = 2, h = 2100;
    Image img = Noise(w, h, 5);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f});
    Posts().clear();
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDitherFS", w, h, img.data(), img.data(), 6, 6, P.get(), 3,
                                  0.2f, 0.5f),
              0);
    ASSERT_EQ(Posts().size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Posts()[i].category, 3u);
        EXPECT_FLOAT_EQ(Posts()[i].value, (1024.0f * i / h * 0.3f + 0.7f) * 0.5f + 0.2f);
    }
}

// ---- artefact removal ---------------------------------------------------------------------------

int Step(int d)
{
    const int limits[] = {3, 7, 15, 31, 63, 127, 255, 511};
    const int steps[] = {1, 2, 4, 8, 16, 32, 64, 128};
    for (int i = 0; i < 8; ++i)
        if (d <= limits[i])
            return steps[i];
    return 256;
}

// Level k has radius 2^k - 1, which must not exceed 2^n and must be below the width; the height
// plays no part. For n from 1 on, a wide image gets n + 1 levels, so n = 9 ends at radius 511.
int LevelCount(int n, int w)
{
    int k = 0; // levels 0..k
    while ((1 << (k + 1)) - 1 <= (1 << n) && (1 << (k + 1)) - 1 < w)
        ++k;
    return k + 1;
}

// For each pixel, averages windows of growing radius into a weighted mean and measures how far
// brightness strays from the pixel's own. Little variation yields high confidence and a result
// close to the mean; strong variation keeps the pixel.
void LayerReference(const Image& in, int w, int h, float corr, int n, std::vector<unsigned short>* work,
                    std::vector<unsigned short>* conf)
{
    const int levels = LevelCount(n, w);
    // Ten entries are enough only while n is at most 9.
    float Wk[10], wsum = 0;
    int samples = 0;
    for (int k = 0; k < levels; ++k)
    {
        // k never exceeds n, so the base stays above one half. The exponent runs from 9 at corr 0
        // to 1 at corr 1, so a higher corr gives the wide windows more weight.
        Wk[k] = powf(1 - static_cast<float>(k) / (2 * n + 1), 1 + 8 * (1 - corr));
        wsum += Wk[k];
        const int d = (1 << k) - 1, H = 2 * d / Step(d) + 1;
        // Counts the samples of all levels together, so V / samples is one mean over the whole
        // pyramid.
        samples += H * H;
    }
    work->assign(in.size(), 0);
    conf->assign(in.size() / 3, 0);
    // A full channel sum of 3 * 65535 times c3 is just under 1. This keeps t between 0 and 1, and
    // the confidence within 16 bits.
    const float c3 = 5.085832e-6f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short* p = &in[(static_cast<size_t>(y) * w + x) * 3];
            float V = 0, mean[3] = {0, 0, 0};
            for (int k = 0; k < levels; ++k)
            {
                const int d = (1 << k) - 1, s = Step(d), H = 2 * d / s + 1;
                int sum[3] = {0, 0, 0};
                for (int iy = 0; iy < H; ++iy)
                    for (int ix = 0; ix < H; ++ix)
                    {
                        // Coordinates beyond the border repeat the edge pixel, so each window has
                        // H * H samples and the divisor holds everywhere. For d = 15 and step 4
                        // the offsets run from -15 to 13.
                        const int yy = std::clamp(y - d + iy * s, 0, h - 1),
                                  xx = std::clamp(x - d + ix * s, 0, w - 1);
                        const unsigned short* q = &in[(static_cast<size_t>(yy) * w + xx) * 3];
                        for (int c = 0; c < 3; ++c)
                            sum[c] += q[c];
                        const float diff = (q[0] + q[1] + q[2]) * c3 - (p[0] + p[1] + p[2]) * c3;
                        V += diff * diff;
                    }
                for (int c = 0; c < 3; ++c)
                    mean[c] += Wk[k] * sum[c] / static_cast<float>(H * H);
            }
            const float t = V / samples;
            const size_t at = static_cast<size_t>(y) * w + x;
            (*conf)[at] = static_cast<unsigned short>(static_cast<int>((1 - t) * 65535));
            // Share of the pixel's own value: t = 0.04 gives 0.3, leaving 0.7 for the mean. From t
            // = 4/9 on the pixel is kept whole.
            const float d = std::min(1.0f, 1.5f * sqrtf(t));
            for (int c = 0; c < 3; ++c)
                (*work)[at * 3 + c] =
                    static_cast<unsigned short>(static_cast<int>(p[c] * d + mean[c] * (1 / wsum) * (1 - d)));
        }
}

// Chains both passes: spread 0, 0.3 and 1 become n = 1, 3 and 9, and dither 0 to 1 becomes 65535
// down to 14 levels. The initial content of out does not matter, since the factors come from conf
// and each sample is overwritten.
Image RemoveArtifactsReference(const Image& in, int w, int h, float corr, float spread, float dither)
{
    std::vector<unsigned short> work, conf;
    LayerReference(in, w, h, corr, static_cast<int>(1 + 8 * spread), &work, &conf);
    Image out = in;
    DitherReference(&out, work, &conf, w, h, (1 - powf(dither, 0.001f)) * 65521 + 14, 128);
    return out;
}

TEST_F(DitherArtifacts, RemoveArtifactsMatchesTheFormula)
{
    const int shapes[][2] = {{1, 1}, {5, 9}, {9, 5}, {40, 30}, {64, 3}};
    struct S
    {
        float corr, spread, dither;
    };
    // The thread count must not change a sample, even when there are more threads than rows, as
    // with height 1 or 3 and 8 threads.
    for (const auto& sh : shapes)
        for (const S& s : {S{0.3f, 0.3f, 0.0f}, S{0.8f, 1.0f, 0.4f}, S{0.0f, 0.0f, 1.0f}})
            for (int threads : {1, 3, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = sh[0], h = sh[1];
                const Image input = Noise(w, h, 31);
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {s.corr, s.spread, s.dither});
                Image src = Noise(w, h, 1), dst = input;
                ASSERT_EQ(RunKernel("MP_calcPixelRemoveArtifacts", src, dst, w, h, P.get()), 0);
                EXPECT_EQ(dst, RemoveArtifactsReference(input, w, h, s.corr, s.spread, s.dither))
                    << w << "x" << h << " spread " << s.spread << " threads " << threads;
            }
}

TEST_F(DitherArtifacts, RemoveArtifactsLevelsAndFlatAreas)
{
    EXPECT_EQ(LevelCount(1, 100), 2); // the pixel and its 3 x 3 neighbourhood
    EXPECT_EQ(LevelCount(9, 5), 3);   // 7 is not below the width
    EXPECT_EQ(LevelCount(9, 2000), 10);

    // A flat area: confidence 65535, the mean colour, and with Dither 0 the pass writes it back almost
    // unchanged.
    const Image flat = Constant(12, 10, 20000, 40000, 60000);
    std::vector<unsigned short> work, conf;
    LayerReference(flat, 12, 10, 0.3f, 3, &work, &conf);
    for (unsigned short c : conf)
        ASSERT_EQ(c, 65535);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.3f, 0.3f, 0.0f});
    Image dst = flat;
    ASSERT_EQ(RunKernel("MP_calcPixelRemoveArtifacts", dst, dst, 12, 10, P.get()), 0);
    // The weighted mean and the quantiser both truncate, so a sample may come out slightly lower.
    for (size_t i = 0; i < flat.size(); ++i)
        ASSERT_LE(std::abs(dst[i] - flat[i]), 2) << i;

    // A preset spread beyond the slider's range stays at nine levels.
    ParamsPtr Q = MakeParams();
    Sliders(Q.get(), {0.3f, 40.0f, 0.2f});
    const Image noisy = Noise(20, 6, 2);
    Image a = noisy;
    ASSERT_EQ(RunKernel("MP_calcPixelRemoveArtifacts", a, a, 20, 6, Q.get()), 0);
    // Spread 1 gives n = 9. Width 20 already stops the pyramid at radius 15, so the cap shows
    // through the 2 * n + 1 in the level weights.
    EXPECT_EQ(a, RemoveArtifactsReference(noisy, 20, 6, 0.3f, 1.0f, 0.2f));
}

TEST_F(DitherArtifacts, RemoveArtifactsProgressOfBothPasses)
{
    MP_UI_SetIdealThreadCount(2);
    const int w = 2, h = 1100;
    Image img = Noise(w, h, 3);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.3f, 0.0f, 0.3f});
    Posts().clear();
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelRemoveArtifacts", w, h, img.data(), img.data(), 6, 6, P.get(),
                                  2, 0.1f, 0.8f),
              0);
    // P = (int)(1100 / 128) = 8 packs, then the dither rows 0 and 1024.
    const int packs = 8;
    ASSERT_EQ(Posts().size(), static_cast<size_t>(packs + 2));
    // The layer pass fills 0 to 0.7 of the progress, one post per pack, with the value taken from
    // the row bound PackSliceEnd returns.
    for (int j = 0; j < packs; ++j)
    {
        const int end = MP::PackSliceEnd(j, packs, 2, 2, h);
        EXPECT_FLOAT_EQ(Posts()[j].value, static_cast<float>(end) / h * 0.7f * 0.8f + 0.1f) << j;
    }
    // Dither row 0 continues at 0.7, posted as 0.66; row 1024 of 1100 posts about 0.883.
    EXPECT_FLOAT_EQ(Posts()[packs].value, 0.7f * 0.8f + 0.1f);
    EXPECT_FLOAT_EQ(Posts()[packs + 1].value, (1024.0f / h * 0.3f + 0.7f) * 0.8f + 0.1f);
}
} // namespace
