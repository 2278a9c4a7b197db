// Chalk drawing: bit for bit against a reference of its passes written from the formulas (on the
// min-max smoothing as the denoise gives it), the board on flat pictures, bleaching, the papers and
// their scales, and the failures that end it with -1.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "artwork_chalk_support.h"
#include "artwork_pencil_support.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

using namespace ftest;

namespace
{
// Each test gets all four papers registered afresh, so a test may free or replace a slot. TearDown
// runs in reverse: the papers go before the base class closes down.
class ArtworkChalk : public FilterTest
{
protected:
    // After the engine start, which empties every texture slot.
    void SetUp() override
    {
        FilterTest::SetUp();
        papers = std::make_unique<arttest::Papers>();
    }
    void TearDown() override
    {
        papers.reset();
        FilterTest::TearDown();
    }
    // Held by pointer so that the papers can be built after FilterTest::SetUp; a plain member
    // would be built with the fixture, before it.
    std::unique_ptr<arttest::Papers> papers;
};

// Reference reads the sliders back from p[0][0] to p[4][0] in this order. The board colour sits in
// p[5][2] to p[5][4] as fractions of 65535.
ParamsPtr ChalkParams(float paper, float details = 0.75f, float fine = 0.5f, float bleach = 0.4f,
                      float blend = 0.3f)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {paper, details, fine, bleach, blend});
    P->p[5][2] = 0.05f;
    P->p[5][3] = 0.25f;
    P->p[5][4] = 0.2f;
    return P;
}

// The whole pipeline from the formulas; the smoothing is the min-max denoise at full strength with a
// mask of 1, run on its own.
Image Reference(const Image& src, int w, int h, const MP_Params* P)
{
    const float c = 1.5259022e-5f;
    // A copy, because p[0][0] is the paper slider in P but the strength for the smoothing.
    ParamsPtr S = CopyParams(P);
    S->p[0][0] = 1.0f;
    SetCurve(S.get(), 1, kFlatOne);
    Image A(src.size()), in = src;
    EXPECT_EQ(MP_calcPixelDeNoiseMinMax(w, h, in.data(), A.data(), 6, 6, S.get()), 0);

    const float p1 = P->p[1][0], p2 = P->p[2][0], p3 = P->p[3][0], g = P->p[4][0];
    // The 0.05 keeps truncation from landing one paper too low: 1/3 gives int(1.05) = 1, slot 511,
    // and 1 gives int(3.05) = 3, slot 513.
    const int t = static_cast<int>(3.0f * P->p[0][0] + 0.05f);
    const int slot = arttest::kPaperSlot + t;
    const int n = w * h;
    // Colour map.
    Image C(src.size());
    // Bleaching mixes towards white in 14-bit fixed point: 0.4 becomes 6553 of 16384, and the
    // largest product, 16384 * 65535, still fits an int. The 1 added after the shift keeps a black
    // pixel's vector from having length zero, which the normalising divides by.
    const int k = static_cast<int>(16384.0f * p3);
    for (int i = 0; i < n; ++i)
    {
        float v[3];
        for (int ch = 0; ch < 3; ++ch)
            v[ch] = static_cast<float>((((k * 65535) + A[3 * i + ch] * (16384 - k)) >> 14) + 1) * c;
        const float inv = 1.0f / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // Stretches the largest channel to full scale, so only the ratio of the channels survives;
        // the min catches rounding past 65535.
        const float m = 65535.0f / std::max({v[0] * inv, v[1] * inv, v[2] * inv});
        for (int ch = 0; ch < 3; ++ch)
            C[3 * i + ch] = static_cast<unsigned short>(std::min(65535, static_cast<int>(v[ch] * inv * m)));
    }
    // Detail map.
    const float wexp = (1.0f - std::sqrt(p1)) * 0.65f + 0.25f;
    // A power curve cut off below 0.2 and stretched back to 0..65535. At p1 = 1 the exponent is
    // 0.25 and only differences under about 105 vanish; at p1 = 0 it is 0.9 and the cut lies near
    // 10960.
    auto T = [wexp, c](int i)
    {
        const float x = std::pow(static_cast<float>(i) * c, wexp) - 0.2f;
        return x < 0.0f ? 0.0f : x / 0.8f * 65535.0f;
    };
    auto S3 = [&](int x, int y)
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const unsigned short* q = &A[(y * w + x) * 3];
        return q[0] + q[1] + q[2];
    };
    std::vector<int> D(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The centre adds nothing, so the shift by 3 averages eight neighbours, and the
            // division by 3 turns the channel sum back into one channel's range.
            int spread = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    spread += std::abs(S3(x, y) - S3(x + dx, y + dy));
            D[y * w + x] = static_cast<int>(T((spread >> 3) / 3));
        }
    // Cones, in any order: the maximum.
    std::vector<int> K(n, 0);
    // Longest cone radius: 7 pixels or 2% of the longer side, halved as p2 goes to 1. A 40 x 3
    // picture with p2 = 0.3 gets 0.85 * 7 = 5.95, so full detail draws with R = 5.
    const float C0 = ((1.0f - p2) * 0.5f + 0.5f) * std::max(7.0f, static_cast<float>(std::max(w, h)) * 0.02f);
    for (int qy = 0; qy < h; ++qy)
        for (int qx = 0; qx < w; ++qx)
        {
            const int d = D[qy * w + qx];
            const int R = static_cast<int>(static_cast<float>(d) * c * C0);
            for (int y = std::max(0, qy - R); R > 0 && y <= std::min(h - 1, qy + R); ++y)
                for (int x = std::max(0, qx - R); x <= std::min(w - 1, qx + R); ++x)
                {
                    const int d2 = (x - qx) * (x - qx) + (y - qy) * (y - qy);
                    if (d2 < R * R)
                        K[y * w + x] = std::max(
                            K[y * w + x],
                            static_cast<int>(
                                (1.0f - static_cast<float>(d2) * (1.0f / static_cast<float>(R * R))) * d));
                }
        }
    // Paper.
    const int tw = MP_UI_GetTextureSizeX(slot), th = MP_UI_GetTextureSizeY(slot);
    const uint8_t* tex = static_cast<const uint8_t*>(MP_UI_GetTexturePointer(slot));
    // The paper repeats s times along the longer side, centred on the picture: p2 = 0.3 gives 8
    // repeats, or 3.2 on papers 1 and 2.
    float s = 20.0f * p2 + 2.0f;
    if (t == 1 || t == 2)
        s *= 0.4f;
    const float M = static_cast<float>(std::max(w, h));
    for (int y = 0; y < h; ++y)
    {
        // u grows by repeated addition; computing it as x times a step could round differently and
        // break the exact comparison.
        float u = (0.0f / M - 0.5f) * tw * s;
        for (int x = 0; x < w; ++x, u += (1.0f / M) * tw * s)
        {
            const int G = MP_tex2D8intBilinearSeemlessGToInt(tw, th, tex, u,
                                                             (static_cast<float>(y) / M - 0.5f) * th * s);
            K[y * w + x] = ((G >> 2) * K[y * w + x]) >> 14;
        }
    }
    const int top = *std::max_element(K.begin(), K.end());
    // Scales the strongest mark to full coverage. Without any mark every K is 0, so the substitute
    // factor only has to be finite.
    const float N = static_cast<float>(top) * c <= 0.0f ? 999.99994f : 1.0f / (static_cast<float>(top) * c);
    Image out(src.size());
    for (int i = 0; i < n; ++i)
    {
        const float kk = static_cast<float>(static_cast<int>(static_cast<float>(K[i]) * N)) * c;
        for (int ch = 0; ch < 3; ++ch)
            out[3 * i + ch] = arttest::Clamp16(
                C[3 * i + ch] * kk +
                (1.0f - kk) * (src[3 * i + ch] * g + P->p[5][2 + ch] * 65535.0f * (1.0f - g)));
    }
    return out;
}

// A picture with detail: noise in one half, a flat area in the other.
Image Detailed(int w, int h, unsigned seed)
{
    Image img = Noise(w, h, seed);
    for (size_t i = img.size() / 2; i < img.size(); ++i)
        img[i] = 30000;
    return img;
}
} // namespace

TEST_F(ArtworkChalk, EqualsItsReferenceOnEveryPaperAndThreadCount)
{
    struct Shape
    {
        int w, h;
    };
    for (const Shape& sh : {Shape{23, 17}, Shape{1, 7}, Shape{7, 1}, Shape{40, 3}, Shape{12, 90}})
        for (int paper = 0; paper < 4; ++paper)
        {
            const Image src = Detailed(sh.w, sh.h, static_cast<unsigned>(sh.w + sh.h + paper));
            ParamsPtr P = ChalkParams(static_cast<float>(paper) / 3.0f, 0.9f, 0.3f, 0.4f, 0.25f);
            const Image expect = Reference(src, sh.w, sh.h, P.get());
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                Image in = src, out(src.size(), 17);
                ASSERT_EQ(RunKernel("MP_calcPixelChalkPaint", in, out, sh.w, sh.h, P.get()), 0);
                EXPECT_EQ(out, expect) << sh.w << "x" << sh.h << " paper " << paper << " threads " << threads;
            }
        }
}

TEST_F(ArtworkChalk, FlatPictureShowsTheBoard)
{
    const int w = 9, h = 6;
    // Equal pixels have no spread, so T(0) gives no detail and no cone, and src * g + board * (1 -
    // g) remains: the board at blend 0, the source at 1.
    const Image flat = Constant(w, h, 12345, 54321, 777);
    for (float blend : {0.0f, 1.0f})
    {
        ParamsPtr P = ChalkParams(0.0f, 0.75f, 0.5f, 1.0f, blend);
        Image in = flat, out(flat.size());
        ASSERT_EQ(RunKernel("MP_calcPixelChalkPaint", in, out, w, h, P.get()), 0);
        for (int i = 0; i < w * h; ++i)
            for (int ch = 0; ch < 3; ++ch)
            {
                const unsigned short board =
                    static_cast<unsigned short>(static_cast<int>(P->p[5][2 + ch] * 65535.0f));
                ASSERT_EQ(out[3 * i + ch], blend == 0.0f ? board : flat[3 * i + ch])
                    << "blend " << blend << " at " << i;
            }
    }
}

TEST_F(ArtworkChalk, FullBleachingGivesWhiteChalk)
{
    const int w = 24, h = 16;
    const Image src = Detailed(w, h, 21);
    // Full bleaching makes the three channels equal before the stretch, and blend 0 keeps the
    // source out, so each pixel is a grey set by its chalk amount. The strongest mark is scaled to
    // full; the bound of 65530 leaves room for rounding.
    ParamsPtr P = ChalkParams(0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    P->p[5][2] = P->p[5][3] = P->p[5][4] = 0.0f; // black board: the chalk alone shows
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelChalkPaint", in, out, w, h, P.get()), 0);
    size_t brightest = 0;
    for (size_t i = 0; i < out.size(); i += 3)
    {
        EXPECT_EQ(out[i], out[i + 1]) << i / 3;
        EXPECT_EQ(out[i], out[i + 2]) << i / 3;
        if (out[i] > out[brightest])
            brightest = i;
    }
    EXPECT_GE(out[brightest], 65530);
}

TEST_F(ArtworkChalk, FailuresEndTheDrawingWithMinusOne)
{
    const int w = 8, h = 6;
    const Image src = Detailed(w, h, 2);
    auto expectRefused = [&](const char* what, MP_Params* P)
    {
        Image in = src, out(src.size(), 4321);
        const Image before = out;
        EXPECT_EQ(RunKernel("MP_calcPixelChalkPaint", in, out, w, h, P), -1) << what;
        // Switches the forced failure off, so that it cannot reach into the next case.
        MP::SetFilterAllocFailure(-1);
        EXPECT_EQ(out, before) << what;
        EXPECT_EQ(in, src) << what;
    };
    // The four working buffers, then the smoothing's plane.
    for (int at = 0; at <= 4; ++at)
    {
        ParamsPtr P = ChalkParams(0.0f);
        MP::SetFilterAllocFailure(at);
        expectRefused(at == 4 ? "smoothing plane" : "working buffer", P.get());
    }
    // A paper slot without pixels, and one still holding 16-bit texels.
    MP_UI_FreeTextureData(arttest::kPaperSlot + 1);
    ParamsPtr P = ChalkParams(1.0f / 3.0f);
    expectRefused("empty paper slot", P.get());
    MP_UI_AllocTextureData(arttest::kPaperSlot + 1, 4, 4, 6, 0);
    // The slot now has pixels, so the refusal has to come from the item size of 6 instead of 3.
    std::memset(MP_UI_GetTexturePointer(arttest::kPaperSlot + 1), 0x40, 4 * 4 * 6);
    expectRefused("16-bit paper slot", P.get());
    // The slot slider is held to 0..1: far out of range picks the last paper, not slot 520.
    ParamsPtr Q = ChalkParams(7.0f);
    Image in = src, out(src.size());
    EXPECT_EQ(RunKernel("MP_calcPixelChalkPaint", in, out, w, h, Q.get()), 0);
    // Reference does not limit the slider itself, so it is given exactly 1, which selects slot
    // 513.
    ParamsPtr last = ChalkParams(1.0f);
    EXPECT_EQ(out, Reference(src, w, h, last.get()));
}
