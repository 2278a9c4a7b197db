// Posterize, solarize and underwater against references written from their formulas, pixel by pixel,
// and the cases that show the arithmetic: steps, folds and absorptions.
#include <cmath>

#include "artwork_tonelooks_support.h"
#include "filters/artwork/MP_filter_tonelooks.h"

namespace artwork_posterize_test
{
using namespace ftest;
using arttone::Pixel;
using arttone::StaircaseFactor;

namespace
{
class ArtPosterize : public FilterTest
{
};

float PosterizeStep(float p0)
{
    return (0.3f - 0.3f * p0) * 0.99f + 0.005f;
}

Image RefPosterize(const Image& in, float p0, const MP_Params* P)
{
    const float q = PosterizeStep(p0);
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    Image out(in.size());
    for (size_t i = 0; i < in.size(); i += 3)
    {
        const int L = (wr * in[i] + wg * in[i + 1] + wb * in[i + 2]) >> 14;
        const float A = StaircaseFactor(L, q);
        for (int c = 0; c < 3; ++c)
        {
            const float v = static_cast<float>(in[i + c]) * A;
            out[i + c] = v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
        }
    }
    return out;
}

Image RefSolarize(const Image& in, float p0, const MP_Params* P)
{
    const float k = 5.0f * p0 + 0.999f;
    Image out(in.size());
    for (size_t i = 0; i < in.size(); i += 3)
    {
        float c[3] = {in[i] * kInv, in[i + 1] * kInv, in[i + 2] * kInv};
        const float L = P->lumr * c[0] + P->lumg * c[1] + P->lumb * c[2];
        float w = L * k;
        for (int fold = 0; fold < 2 && w >= 2.0f; ++fold)
            w -= 2.0f;
        if (w > 0.0f && L > 0.0f)
        {
            const float t = w <= 1.0f ? w : 2.0f - w;
            const float n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + 0.001f);
            for (float& v : c)
                v /= n;
            const float m = std::max(c[0], std::max(c[1], c[2]));
            for (float& v : c)
                v *= t / m;
        }
        for (int ch = 0; ch < 3; ++ch)
            out[i + ch] = Sample(c[ch]);
    }
    return out;
}

Image RefUnderWater(const Image& in, int w, int h, float d)
{
    Image out(in.size());
    auto q14 = [](float a) { return static_cast<int>(std::min(1.0f, std::max(0.0f, a)) * 16384.0f); };
    for (int y = 0; y < h; ++y)
    {
        const float g = (static_cast<float>(y) / static_cast<float>(h)) * 0.2f + d;
        const int k[3] = {q14(1.5f * g), q14((g - 0.25f) * 1.5f), q14((g - 0.5f) * 1.5f)};
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const size_t at = (static_cast<size_t>(y) * w + x) * 3 + c;
                out[at] = static_cast<unsigned short>((in[at] * (16384 - k[c])) >> 14);
            }
    }
    return out;
}

Image RunNamed(const char* name, const Image& in, int w, int h, MP_Params* P)
{
    Image src = in, dst(in.size(), 1);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P), 0) << name;
    return dst;
}

const int kShapes[][2] = {{1, 1}, {9, 4}, {40, 33}, {3, 200}};
} // namespace

TEST_F(ArtPosterize, MatchesTheReferencesOverSizesThreadsAndSettings)
{
    for (const auto& shape : kShapes)
        for (int threads : {1, 3, 8})
            for (float p0 : {0.0f, 0.2f, 0.48f, 0.9f, 1.0f})
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = shape[0], h = shape[1];
                const Image in = Noise(w, h, static_cast<unsigned>(w + 7 * h));
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {p0});
                EXPECT_EQ(RunNamed("MP_calcPixelPosterize", in, w, h, P.get()), RefPosterize(in, p0, P.get()))
                    << w << "x" << h << " threads " << threads << " p0 " << p0;
                EXPECT_EQ(RunNamed("MP_calcPixelColorSolarize", in, w, h, P.get()),
                          RefSolarize(in, p0, P.get()))
                    << w << "x" << h << " threads " << threads << " p0 " << p0;
                EXPECT_EQ(RunNamed("MP_calcPixelUnderWater", in, w, h, P.get()), RefUnderWater(in, w, h, p0))
                    << w << "x" << h << " threads " << threads << " p0 " << p0;
            }
}

// The step at the ends and the default, and the staircase the run leaves in the factor table.
TEST_F(ArtPosterize, StepAndStaircaseTable)
{
    const struct
    {
        float p0, step;
    } cases[] = {{0.0f, 0.302f}, {0.48f, 0.1594f}, {1.0f, 0.005f}};
    for (const auto& c : cases)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {c.p0});
        RunNamed("MP_calcPixelPosterize", Constant(2, 2, 1, 2, 3), 2, 2, P.get());
        const float q = PosterizeStep(c.p0);
        EXPECT_NEAR(q, c.step, 1e-4f);
        EXPECT_EQ(MP_temp_table[0], 0.0f);
        for (int i = 1; i < 65536; ++i)
            ASSERT_EQ(MP_temp_table[i], StaircaseFactor(i, q)) << "entry " << i << " p0 " << c.p0;
    }
    // A luminance on an exact multiple of the step keeps 0.995 of its value.
    MP::PosterizeTableSlice(0, 2001, 1000 * kInv);
    EXPECT_EQ(MP_temp_table[1000], 0.99f + 0.005f);
    EXPECT_EQ(MP_temp_table[0], 0.0f);
}

TEST_F(ArtPosterize, PosterizeCases)
{
    ParamsPtr P = MakeParams();
    // Step 0.302: a grey at 0.2 lies below the first step and keeps 0.5 %.
    Sliders(P.get(), {0.0f});
    EXPECT_EQ(RunNamed("MP_calcPixelPosterize", Constant(1, 1, 13107, 13107, 13107), 1, 1, P.get())[0], 65);
    // Step 0.005: mid-grey keeps about 0.995 (weights exact in Q14, so its luminance is 32768 itself).
    Sliders(P.get(), {1.0f});
    ParamsPtr exact = MakeParams();
    exact->lumr = 0.25f;
    exact->lumg = 0.5f;
    exact->lumb = 0.25f;
    Sliders(exact.get(), {1.0f});
    EXPECT_NEAR(RunNamed("MP_calcPixelPosterize", Constant(1, 1, 32768, 32768, 32768), 1, 1, exact.get())[0],
                32603, 1);
    // The default lowers white to its top step.
    Sliders(P.get(), {0.48f});
    const Image white = RunNamed("MP_calcPixelPosterize", Constant(1, 1, 65535, 65535, 65535), 1, 1, P.get());
    EXPECT_NEAR(white[0], 62390, 15);
    // Black stays black.
    EXPECT_EQ(RunNamed("MP_calcPixelPosterize", Constant(1, 1, 0, 0, 0), 1, 1, P.get()), Image(3, 0));
}

// Luminance weights from a broken setting (one negative, or far above 1) give indices outside the
// table: they are limited to it, so such pixels read its first or last entry.
TEST_F(ArtPosterize, OddLuminanceWeightsStayInsideTheTable)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.3f});
    P->lumr = 3.0f;
    P->lumg = -1.5f;
    P->lumb = -0.5f;
    const Image in = {0, 65535, 0, 65535, 0, 0, 65535, 65535, 65535};
    const Image out = RunNamed("MP_calcPixelPosterize", in, 3, 1, P.get());
    EXPECT_EQ(out[1], 0) << "a negative luminance reads entry 0";
    const float top = StaircaseFactor(65535, PosterizeStep(0.3f));
    EXPECT_EQ(out[3], Sample(top)) << "a luminance above white reads the last entry";
}

TEST_F(ArtPosterize, SolarizeCases)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.2f}); // k = 1.999
    const Image out =
        RunNamed("MP_calcPixelColorSolarize",
                 {32768, 32768, 32768, 65535, 65535, 65535, 0, 0, 0, 40000, 20000, 10000}, 4, 1, P.get());
    EXPECT_NEAR(out[0], 0.9995f * 65535.0f, 4.0f) << "luminance 0.5 becomes almost full brightness";
    EXPECT_NEAR(out[3], 0.001f * 65535.0f, 2.0f) << "white becomes nearly black";
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(out[8], 0);
    // Hue and saturation stay: the channel ratios of a coloured pixel are kept.
    EXPECT_NEAR(static_cast<float>(out[10]) / out[9], 0.5f, 0.002f);
    EXPECT_NEAR(static_cast<float>(out[11]) / out[9], 0.25f, 0.002f);

    // The strongest setting folds white twice: w = 5.999 - 4 gives 1.999, the brightest channel 0.001.
    Sliders(P.get(), {1.0f});
    EXPECT_NEAR(RunNamed("MP_calcPixelColorSolarize", Constant(1, 1, 65535, 65535, 65535), 1, 1, P.get())[0],
                65, 2);
    // Weights summing far above 1 leave w above 2 after two folds: the negative level is stored as 0,
    // not wrapped round to a bright one.
    P->lumr = 3.0f;
    P->lumg = -1.0f;
    P->lumb = -1.0f;
    EXPECT_EQ(RunNamed("MP_calcPixelColorSolarize", Constant(1, 1, 65535, 0, 0), 1, 1, P.get())[0], 0);
}

TEST_F(ArtPosterize, UnderWaterDepths)
{
    const int w = 4, h = 60;
    const Image in = Constant(w, h, 50000, 40000, 30000);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f});
    const Image shallow = RunNamed("MP_calcPixelUnderWater", in, w, h, P.get());
    for (int x = 0; x < w; ++x)
    {
        const unsigned short* top = Pixel(shallow, w, x, 0);
        EXPECT_EQ(top[0], 50000);
        EXPECT_EQ(top[1], 40000);
        EXPECT_EQ(top[2], 30000);
        const unsigned short* bottom = Pixel(shallow, w, x, h - 1);
        EXPECT_NEAR(bottom[0] / 50000.0f, 0.7f, 0.01f) << "the bottom row loses about 30 % of its red";
        EXPECT_EQ(bottom[1], 40000);
        EXPECT_EQ(bottom[2], 30000);
    }
    Sliders(P.get(), {1.0f});
    const Image deep = RunNamed("MP_calcPixelUnderWater", in, w, h, P.get());
    for (int y = 0; y < h; ++y)
    {
        const unsigned short* p = Pixel(deep, w, 1, y);
        EXPECT_EQ(p[0], 0) << y;
        EXPECT_EQ(p[1], 0) << y;
        if (y == 0)
        {
            EXPECT_EQ(p[2], 30000 / 4);
        }
        // From 5/6 of the height down the blue is gone (the row at 5/6 itself sits on the edge).
        if (y > h * 5 / 6)
        {
            EXPECT_EQ(p[2], 0) << y;
        }
        else if (y < h * 5 / 6)
        {
            EXPECT_GT(p[2], 0) << y;
        }
    }
}
} // namespace artwork_posterize_test
