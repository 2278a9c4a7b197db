// Colour intensity, coloured lights and shadows and the graduated colour by name, against references
// written from their formulas, with the table cases that show the lift, the masks and the clamps.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filter_support.h"
#include "kernels/MP_kernels.h"

using namespace ftest;

namespace
{
// Runs three colour kernels by name and compares their output with scalar references. A setup
// function fills an MP_Params block; ExpectImage uses one such block for the reference image and a
// fresh one for each kernel run. Setup functions are plain function pointers and can't capture, so
// each test puts the current case in globals or function-local statics before calling ExpectImage.
// Reference tables must be rebuilt at the same point, because the pixel callbacks only read them.
// Hand-calculated pixels then cover results that follow directly from the formulas.
class ColourIntensity : public FilterTest
{
};

const Driver kIntensityDrivers[] = {
    {"MP_calcPixelColorIntensity",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelColorLightShadow", [](MP_Params* P) { Sliders(P, {0.7f, 0.3f}); }},
    {"MP_calcPixelTiltColor",
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.6f});
         const float line[4] = {0.1f, 0.4f, 0.9f, 0.6f};
         std::memcpy(P->p[2], line, sizeof(line));
         P->p[3][2] = 0.9f;
         P->p[3][3] = 0.8f;
         P->p[3][4] = 0.45f;
     }},
};

// Runs `name` with the block `setup` fills on `input` at 1, 2 and 8 threads and compares every pixel
// with the reference.
void ExpectImage(const char* name, void (*setup)(MP_Params*), const Image& input, int w, int h,
                 const std::function<void(const MP_Params*, int, int, const unsigned short*, unsigned short*)>& ref)
{
    ParamsPtr R = MakeParams();
    setup(R.get());
    Image expected(input.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            ref(R.get(), x, y, &input[i], &expected[i]);
        }
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        ParamsPtr P = MakeParams();
        setup(P.get());
        Image src = input, dst(input.size(), 3);
        ASSERT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0);
        int bad = 0;
        for (size_t i = 0; i < dst.size(); ++i)
            if (dst[i] != expected[i] && bad++ < 3)
                ADD_FAILURE() << name << " sample " << i << " in " << input[i] << " got " << dst[i] << " want "
                              << expected[i];
        EXPECT_EQ(bad, 0) << name << " threads " << threads;
    }
}

// Drops the fraction and holds the result to 0..65535. The negated comparison sends NaN to 0 along
// with negative values, and both limits are tested before the cast, which is undefined for a float
// outside the int range.
unsigned short IntensityTrunc(float v)
{
    return !(v >= 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v)));
}

// The intensity reference: the curve table and the mask table rebuilt from the block.
struct IntensityRef
{
    std::vector<float> F, M;
    void Build(const MP_Params* P)
    {
        const float v = P->p[0][0];
        // Exponent from the strength: 0.2 gives 0.5 and 0.8 gives 4.25. Both branches meet at 1.25
        // when v is 0.5, so the curve has no jump there.
        const float e = v < 0.5f ? 2.5f * v : (v - 0.375f) * 10.0f;
        // Normalises the curve: the top level reads log(2) to the power e, which k brings back to
        // 1.
        const float k = 1.0f / static_cast<float>(std::pow(std::log(2.0), static_cast<double>(e)));
        F.resize(65536);
        M.resize(65536);
        for (int i = 0; i < 65536; ++i)
            F[i] = std::pow(std::log(static_cast<float>(i) * kInv + 1.0f), e) * k;
        MP::MaskTableSlice(0, 65536, M.data(), P->p[1]);
    }
    void Pixel(const MP_Params* P, const unsigned short* in, unsigned short* out) const
    {
        float x[3], f[3];
        for (int c = 0; c < 3; ++c)
        {
            // The lift maps 0..1 to 0.001..1, so level 0 reads entry 65 rather than entry 0 and
            // white still reads the last entry.
            x[c] = static_cast<float>(in[c]) * kInv * 0.999f + 0.001f;
            f[c] = F[static_cast<int>(x[c] * 65535.0f)];
        }
        // A rescales the curved channels to the sum of the lifted ones, so the curve changes the
        // spread between channels and not their total, until the limit at 1 below. An all-zero sum
        // would divide by zero and takes 1 instead.
        const float A = f[0] + f[1] + f[2] > 0.0f ? (x[0] + x[1] + x[2]) / (f[0] + f[1] + f[2]) : 1.0f;
        const float lum = P->lumr * x[0] + P->lumg * x[1] + P->lumb * x[2];
        // The mask is looked up by lifted luminance, limited first: white with three weights of
        // 0.9 has luminance 2.7 and reads entry 65535.
        const float m = M[std::min(65535, static_cast<int>(std::min(lum, 1.0f) * 65535.0f))];
        for (int c = 0; c < 3; ++c)
            out[c] = IntensityTrunc((x[c] * (1.0f - m) + std::min(1.0f, A * f[c]) * m) * 65535.0f);
    }
};

// Written by the test before each ExpectImage call and read by the callbacks. g_mask is borrowed
// and must point to 12 floats.
IntensityRef g_ref;
float g_strength;
const float* g_mask;
void IntensitySetup(MP_Params* P)
{
    Sliders(P, {g_strength});
    std::memcpy(P->p[1], g_mask, 12 * sizeof(float));
}
} // namespace

TEST_F(ColourIntensity, EveryDriverGivesTheSameBytesOnEveryShapeAndThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {3, 130}};
    ExpectSameBytesEverywhere(kIntensityDrivers, shapes);
}

TEST_F(ColourIntensity, IntensityFollowsItsCurveAndMaskTwoSettingsBackToBack)
{
    struct Case
    {
        float strength;
        const float* mask;
    };
    // The exponents are 4.25, 0.5, 1.875, 13.25 and 0. Neighbouring cases differ in strength and
    // mask, so tables kept from the previous case would give wrong pixels.
    const Case cases[] = {{0.8f, kBumpy}, {0.2f, kDiagonal}, {0.5625f, kFlatOne}, {1.7f, kBumpy}, {0.0f, kFlatOne}};
    const Image input = Noise(23, 17, 8);
    for (const Case& c : cases)
    {
        g_strength = c.strength;
        g_mask = c.mask;
        ParamsPtr P = MakeParams();
        IntensitySetup(P.get());
        g_ref.Build(P.get());
        ExpectImage("MP_calcPixelColorIntensity", IntensitySetup, input, 23, 17,
                    [](const MP_Params* Q, int, int, const unsigned short* in, unsigned short* out)
                    { g_ref.Pixel(Q, in, out); });
    }
}

TEST_F(ColourIntensity, IntensityTableCases)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.9f});
    SetCurve(P.get(), 1, kFlatZero);
    Image src = {0, 1, 100, 32768, 65534, 65535}, dst(6);
    ASSERT_EQ(RunKernel("MP_calcPixelColorIntensity", src, dst, 2, 1, P.get()), 0);
    // A zero mask leaves only the lift, in levels in * 0.999 + 65.535 with the fraction dropped: 0
    // gives 65, 100 gives 165.435 and so 165, 65535 stays.
    EXPECT_EQ(dst, (Image{65, 66, 165, 32800, 65534, 65535}));

    // Strength 0 under a full mask: every channel the mean of the lifted samples.
    Sliders(P.get(), {0.0f});
    // Exponent 0 makes every curve entry 1, so A becomes a third of the sum and all three channels
    // receive it. The first pixel averages 30333.3, lifted to 30368.5, which gives 30368.
    SetCurve(P.get(), 1, kFlatOne);
    Image col = {60000, 1000, 30000, 5, 0, 65535}, out(6);
    ASSERT_EQ(RunKernel("MP_calcPixelColorIntensity", col, out, 2, 1, P.get()), 0);
    for (int p = 0; p < 2; ++p)
    {
        float sum = 0.0f;
        for (int c = 0; c < 3; ++c)
            sum += static_cast<float>(col[p * 3 + c]) * kInv * 0.999f + 0.001f;
        const unsigned short mean = IntensityTrunc(std::min(1.0f, sum / 3.0f) * 65535.0f);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[p * 3 + c], mean, 1) << p << " " << c;
        EXPECT_EQ(out[p * 3], out[p * 3 + 1]);
        EXPECT_EQ(out[p * 3], out[p * 3 + 2]);
    }

    // A grey stays grey at any strength; luminance weights summing above 1 stay inside the mask table.
    for (float s : {0.1f, 0.5f, 1.0f, 3.0f})
    {
        Sliders(P.get(), {s});
        SetCurve(P.get(), 1, kBumpy);
        // Equal channels share one x and one f and so stay equal; the weights sum to 2.7, and
        // white's luminance would leave the table without the limit.
        P->lumr = P->lumg = P->lumb = 0.9f;
        Image grey = {0, 0, 0, 12345, 12345, 12345, 65535, 65535, 65535}, g(9);
        ASSERT_EQ(RunKernel("MP_calcPixelColorIntensity", grey, g, 3, 1, P.get()), 0);
        for (int p = 0; p < 3; ++p)
        {
            EXPECT_EQ(g[p * 3], g[p * 3 + 1]) << s;
            EXPECT_EQ(g[p * 3], g[p * 3 + 2]) << s;
        }
    }
}

TEST_F(ColourIntensity, LightShadowFollowsItsTwoTables)
{
    static const float settings[][2] = {{0.5f, 0.5f}, {0.9f, 0.1f}, {0.0f, 1.0f}, {1.0f, 0.3f}};
    const Image input = Noise(19, 13, 21);
    for (const auto& set : settings)
    {
        static const float* cur;
        cur = set;
        auto expo = [](float p)
        {
            // The offset keeps the exponent above zero: slider 0 gives 0.01, quartered to 0.0025,
            // so exponent 0.025 and a curve that still starts at 0. Slider 0.9 gives 0.901 and
            // exponent 5.26.
            float g = 0.99f * p + 0.01f;
            if (g < 0.5f)
                g *= 0.25f;
            return g >= 0.5f ? (g - 0.375f) * 10.0f : g * 10.0f;
        };
        static std::vector<float> TH, TS;
        TH.assign(65536, 0.0f);
        TS.assign(65536, 0.0f);
        const float PH = expo(set[0]), PS = expo(set[1]);
        const float kH = 1.0f / std::pow(0.6931472f, PH), kS = 1.0f / std::pow(0.6931472f, PS);
        for (int i = 0; i < 65536; ++i)
        {
            TH[i] = kH * std::pow(std::log(static_cast<float>(i) * kInv + 1.0f), PH);
            TS[i] = kS * std::pow(std::log(static_cast<float>(i) * kInv + 1.0f), PS);
        }
        ExpectImage(
            "MP_calcPixelColorLightShadow", [](MP_Params* P) { Sliders(P, {cur[0], cur[1]}); }, input, 19, 13,
            [](const MP_Params* P, int, int, const unsigned short* in, unsigned short* out)
            {
                const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
                          wb = static_cast<int>(P->lumb * 16384.0f);
                const int L = std::min(65535, (in[0] * wr + in[1] * wg + in[2] * wb) >> 14);
                // Levels from 32767 up use the first slider's table, darker ones the second's. The
                // weight is 1 at black and white and falls to 0 in the middle; at 32767 it is
                // about -0.000015, so the pixel stays practically as it was.
                const bool hi = L >= 32767;
                const std::vector<float>& Tb = hi ? TH : TS;
                const float w = hi ? (L * kInv - 0.5f) * 2.0f : (0.5f - L * kInv) * 2.0f;
                float x[3], f[3];
                for (int c = 0; c < 3; ++c)
                {
                    x[c] = in[c] * kInv;
                    f[c] = Tb[in[c]];
                }
                const float A = f[0] + f[1] + f[2] > 0.0f ? (x[0] + x[1] + x[2]) / (f[0] + f[1] + f[2]) : 1.0f;
                for (int c = 0; c < 3; ++c)
                    out[c] = Sample(x[c] * (1.0f - w) + f[c] * A * w);
            });
    }
    // Grey and black kept (up to the level conversion), level 32767 practically unchanged.
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.9f, 0.2f});
    P->lumr = 0.25f;
    P->lumg = 0.5f;
    P->lumb = 0.25f;
    // The greys fall on either side of the split, and the last pixel is chosen to land on it:
    // (30000 + 2 * 33000 + 35068) / 4 is 32767.
    Image src = {0, 0, 0, 20000, 20000, 20000, 50000, 50000, 50000, 30000, 33000, 35068}, dst(12);
    ASSERT_EQ((src[9] * 4096 + src[10] * 8192 + src[11] * 4096) >> 14, 32767);
    ASSERT_EQ(RunKernel("MP_calcPixelColorLightShadow", src, dst, 4, 1, P.get()), 0);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[1], 0);
    EXPECT_EQ(dst[2], 0);
    for (int p = 1; p < 3; ++p)
    {
        EXPECT_EQ(dst[p * 3], dst[p * 3 + 1]);
        EXPECT_EQ(dst[p * 3], dst[p * 3 + 2]);
        EXPECT_NEAR(dst[p * 3], src[p * 3], 1);
    }
    for (int c = 9; c < 12; ++c)
        EXPECT_NEAR(dst[c], src[c], 1) << c;
    // Luminance weights summing above 1: the index stays in the table.
    P->lumr = P->lumg = P->lumb = 0.9f;
    Image bright = {65535, 65535, 65535}, b(3);
    ASSERT_EQ(RunKernel("MP_calcPixelColorLightShadow", bright, b, 1, 1, P.get()), 0);
}

TEST_F(ColourIntensity, TiltColorLineAndRadialCases)
{
    struct Case
    {
        float line[4];
        float widthSlider, e;
    };
    static const Case cases[] = {{{0.1f, 0.4f, 0.9f, 0.6f}, 0.5f, 0.5f},
                                 {{0.5f, 0.5f, 0.5f, 0.5f}, 0.7f, 1.0f},
                                 {{0.0f, 0.0f, 1.0f, 1.0f}, 0.2f, 0.0f}};
    const int w = 21, h = 15;
    const Image input = Noise(w, h, 31);
    for (const Case& c : cases)
    {
        static const Case* cur;
        cur = &c;
        auto setup = [](MP_Params* P)
        {
            Sliders(P, {cur->widthSlider, cur->e});
            std::memcpy(P->p[2], cur->line, sizeof(cur->line));
            P->p[3][2] = 0.9f;
            P->p[3][3] = 0.8f;
            P->p[3][4] = 0.45f;
        };
        ExpectImage("MP_calcPixelTiltColor", setup, input, w, h,
                    [w, h](const MP_Params* P, int x, int y, const unsigned short* in, unsigned short* out)
                    {
                        const float x1 = P->p[2][0], y1 = P->p[2][1];
                        const float dx = P->p[2][2] - x1, dy = P->p[2][3] - y1;
                        const float D = dx * dx + dy * dy;
                        // Equal end points make dx, dy and D zero; the finite factor keeps t at 0
                        // instead of NaN, and the distance is then measured from the point.
                        const float nu = D > 0.0f ? 1.0f / D : 999.99994f;
                        float X = 0.0f;
                        // The column position is a running sum, because x / w can round
                        // differently and the comparison is exact.
                        for (int i = 0; i < x; ++i)
                            X += 1.0f / static_cast<float>(w);
                        const float Yr = static_cast<float>(y) / static_cast<float>(h) - y1;
                        const float t = ((X - x1) * dx + Yr * dy) * nu;
                        // Removing the part along the line leaves the perpendicular offset. For a
                        // line from (0, 0) to (1, 1) and a pixel at (0.5, 0), t is 0.25 and the
                        // offset (0.25, -0.25).
                        const float qx = (X - x1) - t * dx, qy = Yr - t * dy;
                        // The weight grows by four times the slider per unit of distance: at 0.5
                        // the colour takes over fully from distance 0.5.
                        float W = std::sqrt(qx * qx + qy * qy) * (4.0f * P->p[0][0]), H;
                        if (W > 1.0f)
                        {
                            W = 1.0f;
                            H = 0.0f;
                        }
                        else
                            H = 1.0f - W;
                        const float l[3] = {P->lumr * kInv, P->lumg * kInv, P->lumb * kInv};
                        const float Y = l[0] * in[0] + l[1] * in[1] + l[2] * in[2];
                        float M[3];
                        for (int k = 0; k < 3; ++k)
                            M[k] = in[k] * H + (P->p[3][2 + k] * 65535.0f) * W * Y;
                        // The added 0.001 keeps the division below defined for a black mix. With
                        // p[1][0] at 1 the mix is scaled back to nearly the source luminance, at 0
                        // it is left alone.
                        const float Z = l[0] * M[0] + l[1] * M[1] + l[2] * M[2] + 0.001f;
                        const float f = (Y / Z) * P->p[1][0] + (1.0f - P->p[1][0]);
                        for (int k = 0; k < 3; ++k)
                            out[k] = IntensityTrunc(M[k] * f);
                    });
    }
    // Equal line points: the weight grows with the distance from that point alike in every direction.
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.5f, 0.0f});
    const float point[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    std::memcpy(P->p[2], point, sizeof(point));
    // Pure red leaves green with only 20000 * (1 - W): about 10000 two rows above the point, where
    // W is 0.5, and 0 four rows above.
    P->p[3][2] = 1.0f;
    P->p[3][3] = 0.0f;
    P->p[3][4] = 0.0f;
    Image grey = Constant(8, 8, 20000, 20000, 20000), out(grey.size());
    ASSERT_EQ(RunKernel("MP_calcPixelTiltColor", grey, out, 8, 8, P.get()), 0);
    auto at = [&](int x, int y, int c) { return out[(static_cast<size_t>(y) * 8 + x) * 3 + c]; };
    EXPECT_EQ(at(4, 4, 0), 20000); // the point itself
    EXPECT_EQ(at(4, 2, 0), at(2, 4, 0));
    EXPECT_EQ(at(6, 4, 0), at(4, 6, 0));
    EXPECT_LT(at(4, 2, 1), 20000);
    EXPECT_LT(at(4, 0, 1), at(4, 2, 1));
}
