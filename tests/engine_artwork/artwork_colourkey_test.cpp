// Colour key ("Sin City" and its inverse) against a reference written from the formulas, and the key,
// black and near-key pixels.
#include <cmath>
#include <vector>

#include "artwork_tonelooks_support.h"

namespace artwork_colourkey_test
{
using namespace ftest;

namespace
{
class ArtColourKey : public FilterTest
{
};

struct Key
{
    float r, g, b;
};

void SetKey(MP_Params* P, const float (&curve)[12], Key k)
{
    SetCurve(P, 0, curve);
    P->p[1][2] = k.r;
    P->p[1][3] = k.g;
    P->p[1][4] = k.b;
}

MP_float3 Unit(float x, float y, float z)
{
    const float n = std::sqrt(x * x + y * y + z * z);
    return {x / n, y / n, z / n};
}

Image RefKey(const Image& in, const MP_Params* P, bool inverse)
{
    std::vector<float> grey(65536), boost(65536);
    const float* c = P->p[0];
    MP_cubicSplineTable(0, 65536, grey.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                        c[9], c[11]);
    const float norm = static_cast<float>(1.0 / std::pow(std::log(2.0), 3.0));
    for (int i = 0; i < 65536; ++i)
        boost[i] = std::pow(std::log(static_cast<float>(i) * kInv + 1.0f), 3.0f) * norm;
    const MP_float3 key = Unit(P->p[1][2] + 0.001f, P->p[1][3] + 0.001f, P->p[1][4] + 0.001f);
    Image out(in.size());
    for (size_t i = 0; i < in.size(); i += 3)
    {
        const float v[3] = {in[i] * kInv, in[i + 1] * kInv, in[i + 2] * kInv};
        const float A =
            grey[static_cast<int>((P->lumr * v[0] + P->lumg * v[1] + P->lumb * v[2]) * 65535.0f) & 0xFFFF];
        float B[3];
        for (int ch = 0; ch < 3; ++ch)
            B[ch] = boost[static_cast<int>(v[ch] * 65535.0f) & 0xFFFF];
        const float sum = B[0] + B[1] + B[2];
        const float s = sum > 0.0f ? (v[0] + v[1] + v[2]) / sum : 1.0f;
        const MP_float3 n = Unit(v[0] + 0.001f, v[1] + 0.001f, v[2] + 0.001f);
        const float d = std::fabs(key.x - n.x) + std::fabs(key.y - n.y) + std::fabs(key.z - n.z);
        float keep, greyWeight;
        if (!inverse)
        {
            keep = std::pow(1.0f - d * 0.333333f, 8.0f);
            greyWeight = 1.0f - keep;
        }
        else
        {
            const float q = d * 0.333333f * 1.2f - 0.2f;
            greyWeight = q < 0.0f ? 1.0f : std::pow(1.0f - q, 4.0f);
            keep = 1.0f - greyWeight;
        }
        for (int ch = 0; ch < 3; ++ch)
            out[i + ch] = Sample(std::min(1.0f, B[ch] * s) * keep + A * greyWeight);
    }
    return out;
}

Image RunNamed(const char* name, const Image& in, int w, int h, MP_Params* P)
{
    Image src = in, dst(in.size(), 1);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P), 0) << name;
    return dst;
}
} // namespace

// The powers of the weights are formed by squaring; a reference with powf may differ in the last bit
// of a weight, so the comparison allows one level.
TEST_F(ArtColourKey, MatchesTheReference)
{
    const int shapes[][2] = {{1, 1}, {11, 6}, {4, 70}};
    const Key keys[] = {{0.43f, 0.2f, 0.2f}, {0.1f, 0.7f, 0.3f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& shape : shapes)
        for (int threads : {1, 3})
            for (const Key& k : keys)
                for (bool inverse : {false, true})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    const int w = shape[0], h = shape[1];
                    const Image in = Noise(w, h, static_cast<unsigned>(w * 13 + h));
                    ParamsPtr P = MakeParams();
                    SetKey(P.get(), inverse ? kDiagonal : kBumpy, k);
                    const char* name = inverse ? "MP_calcPixelInvSinCity" : "MP_calcPixelSinCity";
                    const Image out = RunNamed(name, in, w, h, P.get());
                    const Image ref = RefKey(in, P.get(), inverse);
                    for (size_t i = 0; i < out.size(); ++i)
                        ASSERT_NEAR(out[i], ref[i], 1) << name << " " << w << "x" << h << " sample " << i;
                }
}

// The boost curve: ln(x + 1)^3 / ln(2)^3 with the divisor a single-precision constant, 1 at white.
TEST_F(ArtColourKey, BoostTable)
{
    ParamsPtr P = MakeParams();
    SetKey(P.get(), kDiagonal, {0.43f, 0.2f, 0.2f});
    RunNamed("MP_calcPixelSinCity", Constant(1, 1, 1, 2, 3), 1, 1, P.get());
    const float norm = static_cast<float>(1.0 / std::pow(std::log(2.0), 3.0));
    for (int i : {0, 1, 1000, 32768, 50000, 65535})
        EXPECT_EQ(MP_temp2_table[i], std::pow(std::log(static_cast<float>(i) * kInv + 1.0f), 3.0f) * norm)
            << i;
    EXPECT_NEAR(MP_temp2_table[65535], 1.0f, 1e-6f);
}

TEST_F(ArtColourKey, KeyBlackAndNearKeyPixels)
{
    const Key key{0.43f, 0.2f, 0.2f};
    // The key colour itself, a black pixel, and a colour near the key (hue distance below 0.5).
    const Image in = {28180, 13107, 13107, 0, 0, 0, 30000, 17000, 15000};
    ParamsPtr P = MakeParams();
    const float flatHalf[12] = {0.0f, 0.5f, 0.2f, 0.5f, 0.4f, 0.5f, 0.6f, 0.5f, 0.8f, 0.5f, 1.0f, 0.5f};
    SetKey(P.get(), flatHalf, key);
    const Image keep = RunNamed("MP_calcPixelSinCity", in, 3, 1, P.get());
    const Image inv = RunNamed("MP_calcPixelInvSinCity", in, 3, 1, P.get());
    const unsigned short grey = Sample(0.5f);

    // The key pixel keeps its boosted colour (channel sum kept): still red-dominant, not grey.
    EXPECT_GT(keep[0], keep[1] + 10000);
    EXPECT_EQ(keep[1], keep[2]);
    EXPECT_NEAR(keep[0] + keep[1] + keep[2], 28180 + 13107 + 13107, 6);
    // ... and becomes the grey value in the inverse.
    EXPECT_EQ(inv[0], grey);
    EXPECT_EQ(inv[1], grey);
    EXPECT_EQ(inv[2], grey);

    // Black: the kept colour is (0, 0, 0) and its hue the neutral direction, away from the key: both
    // give a grey, the inverse a darker one than its full grey value.
    EXPECT_EQ(keep[3], keep[4]);
    EXPECT_EQ(keep[4], keep[5]);
    EXPECT_LT(inv[3], grey);
    EXPECT_EQ(inv[3], inv[4]);

    // Near the key the inverse is fully grey.
    EXPECT_EQ(inv[6], grey);
    EXPECT_EQ(inv[7], grey);
    EXPECT_EQ(inv[8], grey);
}
} // namespace artwork_colourkey_test
