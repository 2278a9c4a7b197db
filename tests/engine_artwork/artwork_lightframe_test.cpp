// Light frame and exposure fault against a reference written from their course (turned texture,
// tables, placed layer, sharp pass, blurred aura pass), and the cases that show the light: black layer
// pixels, a zero mask, zero strengths, the untouched first layer row and column, progress.
#include <cmath>
#include <vector>

#include "artwork_tonelooks_support.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"

using namespace ftest;
using arttone::Pixel;

namespace
{
// What sets the two kernels apart in these tests: the name to run, the first of ten picture slots,
// and whether the placed layer also leaves out columns at the texture's left and right ends.
struct Op
{
    const char* name;
    int first;
    bool lightFrame;
};
const Op kLightFrame{"MP_calcPixelLightBorder", 630, true};
const Op kFault{"MP_calcPixelFaultExposure", 680, false};

class ArtLightFrame : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        // A different picture in every slot, so that a wrong slot shows.
        for (int slot = 630; slot <= 639; ++slot)
            arttone::Put8(slot, 16, 12,
                          [slot](int x, int y, int c)
                          { return (x * 31 + y * 17 + c * 89 + slot * 5) % 256; });
        for (int slot = 680; slot <= 689; ++slot)
            arttone::Put8(slot, 10, 14,
                          [slot](int x, int y, int c)
                          { return (x * 41 + y * 13 + c * 57 + slot * 3) % 256; });
    }
    void TearDown() override
    {
        arttone::FreeSlots(630, 639);
        arttone::FreeSlots(680, 689);
        FilterTest::TearDown();
    }
};

struct Light
{
    float type, size, angle, intensity, aura, hue, sat;
    // Twelve floats that form six interleaved pairs. The struct only points to them, so they must
    // outlive every run that uses it.
    const float* mask;
};

void SetLight(MP_Params* P, const Light& l)
{
    Sliders(P, {l.type, l.size, l.angle, l.intensity, l.aura, l.hue, l.sat});
    std::memcpy(P->p[7], l.mask, 12 * sizeof(float));
}

// One blend pass of the layer into the picture, from the per-pixel steps.
void RefBlend(const std::vector<unsigned short>& from, std::vector<unsigned short>& to,
              const std::vector<unsigned short>& layer, float k, float h, float s, float gamma,
              const std::vector<float>& mask, const MP_Params* P)
{
    for (size_t i = 0; i < from.size(); i += 3)
    {
        const float l[3] = {layer[i] * kInv, layer[i + 1] * kInv, layer[i + 2] * kInv};
        float rc[3] = {0.0f, 0.0f, 0.0f};
        // A black layer pixel keeps rc at 0, which makes Lc 0 and gives back the picture's own
        // value whatever the mask says. The condition also keeps mx above 0 for the divisions
        // below.
        if (l[0] > 0.0f || l[1] > 0.0f || l[2] > 0.0f)
        {
            const float mx = std::max(l[0], std::max(l[1], l[2]));
            float d = mx - std::min(l[0], std::min(l[1], l[2]));
            // A grey layer pixel has no spread, and 0 / 0 would spoil the hue. With 0.001 the hue
            // becomes 0 and the saturation 0.001 / mx.
            if (d <= 0.0f)
                d = 0.001f;
            const float S = d / mx;
            // The strongest channel picks the part of the colour circle: red gives -1 to 1, green
            // 1 to 3, blue 3 to 5. On a tie red goes before green and green before blue.
            float g = l[0] == mx ? (l[1] - l[2]) / d
                                 : (l[1] == mx ? (l[2] - l[0]) / d + 2.0f : (l[0] - l[1]) / d + 4.0f);
            float H = 60.0f * g;
            if (H < 0.0f)
                H += 360.0f;
            const float V = std::min(1.0f, mx);
            const float S2 = std::min(1.0f, std::max(0.001f, s + S));
            // h lies between -0.5 and 0.5, so the hue moves by at most half a turn and one
            // correction brings it back: 300 with h = 0.3 gives 408, then 48. The sector number
            // below picks one of six rows and depends on this.
            float H2 = H + 360.0f * h;
            if (H2 >= 360.0f)
                H2 -= 360.0f;
            else if (H2 < 0.0f)
                H2 += 360.0f;
            const int n = static_cast<int>(std::floor(H2 / 60.0f));
            const float f = H2 / 60.0f - static_cast<float>(n);
            const float p = V * (1.0f - S2), q = V * (1.0f - S2 * f), t = V * (1.0f - S2 * (1.0f - f));
            const float sectors[6][3] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
            for (int c = 0; c < 3; ++c)
                rc[c] = sectors[n][c];
            // When the saturation is raised, layer pixels fall back towards their own colour in
            // step with their brightness m, so near white hardly anything of the shifted colour is
            // left.
            if (s > 0.0f)
            {
                const float m = (l[0] + l[1] + l[2]) * 0.33333f;
                for (int c = 0; c < 3; ++c)
                    rc[c] = rc[c] * (1.0f - m) + l[c] * m;
            }
        }
        const float pc[3] = {from[i] * kInv, from[i + 1] * kInv, from[i + 2] * kInv};
        // The mask is looked up at the luminance of the incoming picture, not of the layer. In the
        // second pass that picture is the result of the first, so light already added changes how
        // much more gets in.
        const float a =
            mask[static_cast<int>((P->lumr * pc[0] + P->lumg * pc[1] + P->lumb * pc[2]) * 65535.0f) & 0xFFFF];
        for (int c = 0; c < 3; ++c)
        {
            const float Lc = k * rc[c];
            // For pc = 0.5, Lc = 0.2, a = 1 and gamma 2.2 the curve is about 0.218, and out
            // becomes 0.4 + 0.044 + 0.2 = 0.644. With gamma 1 the light is simply added, which
            // gives 0.7.
            const float curve =
                std::pow(static_cast<float>(static_cast<int>(pc[c] * 65535.0f)) * kInv, gamma);
            const float out = pc[c] * (1.0f - a) + ((1.0f - Lc) * pc[c] + Lc * curve + Lc) * a;
            // The part with Lc equals pc + Lc * (1 - pc + curve), which is not negative, so for a
            // mask value from 0 to 1 an upper limit is enough.
            to[i + c] = out > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(out * 65535.0f));
        }
    }
}

// The second pass starts from the output of the first, and the layer is blurred in place between
// them, so these steps cannot change places. With blur set to false the aura pass uses the sharp
// layer at the same strength.
Image RefLight(const Op& op, const Image& in, int W, int H, const MP_Params* P, bool blur = true)
{
    // Type 0.5 gives 4.55 and so offset 4, type 1 gives 9.05 and offset 9. The 0.05 keeps a
    // product just under a whole number from falling back a slot.
    const int slot = op.first + static_cast<int>(9.0f * P->p[0][0] + 0.05f);
    const int tw = MP_UI_GetTextureSizeX(slot), th = MP_UI_GetTextureSizeY(slot);
    const auto* t8 = static_cast<const unsigned char*>(MP_UI_GetTexturePointer(slot));
    std::vector<unsigned short> tex(static_cast<size_t>(tw) * th * 3);
    for (size_t i = 0; i < tex.size(); ++i)
        tex[i] = static_cast<unsigned short>(t8[i] * 256);
    EXPECT_EQ(MP_UI_RotateBuffer(tw, th, tex.data(), tex.data(), 0, 1.0f - (0.5f + P->p[2][0]), 0.5f, 0.0f,
                                 0.5f, 0.5f),
              0);
    std::vector<float> mask(65536);
    const float* m = P->p[7];
    MP_cubicSplineTable(0, 65536, mask.data(), m[0], m[2], m[4], m[6], m[8], m[10], m[1], m[3], m[5], m[7],
                        m[9], m[11]);
    const float gamma = 1.2f * P->p[3][0] + 1.0f;

    const float fW = static_cast<float>(W), fH = static_cast<float>(H);
    const float s = 1.0f + 0.5f * P->p[1][0];
    const float fx = fW * s / static_cast<float>(tw), fy = fH * s / static_cast<float>(th);
    // The rectangle is centred and may reach past the picture: a width of 40 at size 1 gives 60
    // columns, from -10 to 50. Picture column 0 then reads a 16-wide texture at u = 10 * 16 / 60 =
    // 2.67.
    const int x0 = static_cast<int>(0.5f * fW - 0.5f * static_cast<float>(tw) * fx);
    const int x1 = static_cast<int>(0.5f * fW + 0.5f * static_cast<float>(tw) * fx);
    const int y0 = static_cast<int>(0.5f * fH - 0.5f * static_cast<float>(th) * fy);
    const int y1 = static_cast<int>(0.5f * fH + 0.5f * static_cast<float>(th) * fy);
    std::vector<unsigned short> layer(in.size(), 0);
    for (int k = std::max(0, y0); k < std::min(H, y1); ++k)
    {
        // Divides before it multiplies, while u multiplies first. The tests compare exact samples,
        // so writing one in the form of the other may change a last bit and break the match.
        const float v = static_cast<float>(k - y0) / static_cast<float>(y1 - y0) * static_cast<float>(th);
        if (!(v > 0.0f && v < static_cast<float>(th - 1)))
            continue;
        for (int l = std::max(0, x0); l < std::min(W, x1); ++l)
        {
            const float u = static_cast<float>(l - x0) * static_cast<float>(tw) / static_cast<float>(x1 - x0);
            if (op.lightFrame && !(u > 0.0f && u < static_cast<float>(tw - 1)))
                continue;
            unsigned short* p = layer.data() + (static_cast<size_t>(k) * W + l) * 3;
            MP_tex2D16intBilinearToUShort(tw, th, tex.data(), p, p + 1, p + 2, u, v);
        }
    }
    const float h = P->p[5][0] - 0.5f, sat = 2.0f * P->p[6][0] - 1.0f;
    std::vector<unsigned short> S(in.size());
    RefBlend(in, S, layer, P->p[3][0], h, sat, gamma, mask, P);
    // The factors make 0.45 of the shorter side at full aura: 40 x 31 at aura 0.5 gives 6.975, cut
    // to 6. The blur has to follow the first blend, which needs the sharp layer.
    if (blur)
        MP_MT_BlurUnsignedShort3BufferKernelSize(
            static_cast<int>(std::min(fW, fH) * 0.3f * 0.5f * 3.0f * P->p[4][0]), 4, W, H, layer.data(),
            layer.data(), 6, 6);
    std::vector<unsigned short> S2(in.size());
    RefBlend(S, S2, layer, 3.0f * P->p[4][0], h, sat, gamma, mask, P);
    return S2;
}

Image RunLight(const Op& op, const Image& in, int w, int h, const Light& l)
{
    ParamsPtr P = MakeParams();
    SetLight(P.get(), l);
    Image src = in, dst(in.size(), 1);
    EXPECT_EQ(RunKernel(op.name, src, dst, w, h, P.get()), 0) << op.name;
    return dst;
}

void ExpectNoLight(const Image& out, const Image& in, const std::string& what)
{
    // The blend cuts to whole numbers instead of rounding, so an unlit sample may come back one
    // lower, but it may not rise. A failed ASSERT leaves this helper alone; the calling test goes
    // on.
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_LE(out[i], in[i]) << what << " sample " << i;
        ASSERT_GE(out[i] + 1, in[i]) << what << " sample " << i;
    }
}
} // namespace

TEST_F(ArtLightFrame, MatchesTheReference)
{
    const int shapes[][2] = {{1, 1}, {9, 7}, {40, 31}, {23, 64}};
    // Types 0, 0.5 and 1 reach the slots at offsets 0, 4 and 9. The hue is kept, turned back and
    // turned forward, the saturation kept, raised and lowered.
    const Light lights[] = {
        {0.0f, 0.0f, 0.0f, 0.75f, 0.5f, 0.5f, 0.5f, kFlatOne},
        {0.5f, 0.6f, 0.25f, 0.4f, 0.1f, 0.3f, 0.9f, kBumpy},
        {1.0f, 1.0f, 0.7f, 1.0f, 0.8f, 0.8f, 0.2f, kDiagonal},
    };
    for (const Op* op : {&kLightFrame, &kFault})
        for (const auto& shape : shapes)
            for (int threads : {1, 3})
                for (const Light& l : lights)
                {
                    MP_UI_SetIdealThreadCount(threads);
                    const int w = shape[0], h = shape[1];
                    const Image in = Noise(w, h, static_cast<unsigned>(w * 7 + h));
                    ParamsPtr P = MakeParams();
                    SetLight(P.get(), l);
                    const Image ref = RefLight(*op, in, w, h, P.get());
                    EXPECT_EQ(RunLight(*op, in, w, h, l), ref)
                        << op->name << " " << w << "x" << h << " threads " << threads << " type " << l.type;
                }
}

// Light only comes from lit layer pixels and only where the mask lets it in.
TEST_F(ArtLightFrame, NoLightFromBlackLayerZeroMaskOrZeroStrengths)
{
    const int w = 30, h = 24;
    const Image in = Noise(w, h, 5);
    for (const Op* op : {&kLightFrame, &kFault})
    {
        // A black picture in the slot: the layer stays black.
        arttone::Put8(op->first, 8, 8, [](int, int, int) { return 0; });
        ExpectNoLight(RunLight(*op, in, w, h, {0.0f, 0.3f, 0.1f, 1.0f, 1.0f, 0.2f, 0.9f, kFlatOne}), in,
                      std::string(op->name) + " black layer");
        // Puts a pattern back into the slot, so that the next two runs stay dark through the mask
        // and the strengths and not through a black layer.
        arttone::PutPattern8(op->first, 16, 16);
        ExpectNoLight(RunLight(*op, in, w, h, {0.0f, 0.3f, 0.1f, 1.0f, 1.0f, 0.2f, 0.9f, kFlatZero}), in,
                      std::string(op->name) + " mask 0");
        ExpectNoLight(RunLight(*op, in, w, h, {0.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.2f, 0.9f, kFlatOne}), in,
                      std::string(op->name) + " strengths 0");
    }
}

// "Größe" 0 lays the texture exactly over the picture: the first layer row (texture row 0) stays
// black, and so does the first column for the light frame; the exposure fault samples every column.
TEST_F(ArtLightFrame, FirstRowAndColumnOfTheLayer)
{
    const int w = 32, h = 32;
    const Image in = Constant(w, h, 8000, 8000, 8000);
    for (const Op* op : {&kLightFrame, &kFault})
    {
        arttone::Put8(op->first, 8, 8, [](int, int, int) { return 255; });
        // Aura 0 gives the second pass strength 0, so no glow spreads over the dark first row and
        // column and hides them.
        const Image out = RunLight(*op, in, w, h, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, kFlatOne});
        for (int x = 0; x < w; ++x)
            EXPECT_LE(Pixel(out, w, x, 0)[0], 8000) << op->name << " top row, column " << x;
        EXPECT_GT(Pixel(out, w, w / 2, h / 2)[0], 8000 + 1000) << op->name << " inside";
        if (op->lightFrame)
            EXPECT_LE(Pixel(out, w, 0, h / 2)[0], 8000) << "light frame, first column";
        else
            EXPECT_GT(Pixel(out, w, 0, h / 2)[0], 8000 + 1000) << "exposure fault, first column";
    }
}

TEST_F(ArtLightFrame, ProgressAtTheQuartersOfTheSpan)
{
    for (const Op* op : {&kLightFrame, &kFault})
    {
        ParamsPtr P = MakeParams();
        SetLight(P.get(), {0.2f, 0.1f, 0.3f, 0.6f, 0.6f, 0.4f, 0.6f, kBumpy});
        Image src = Noise(40, 30), dst(src.size(), 0);
        Posts().clear();
        ASSERT_EQ(MP_UI_executeKernel(op->name, 40, 30, src.data(), dst.data(), 6, 6, P.get(), 2, 0.2f, 0.4f),
                  0);
        ASSERT_EQ(Posts().size(), 4u) << op->name;
        const float fractions[] = {0.25f, 0.5f, 0.75f, 1.0f};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(Posts()[i].category, 2u);
            EXPECT_FLOAT_EQ(Posts()[i].value, 0.2f + fractions[i] * 0.4f) << op->name << " post " << i;
        }
    }
}

// The aura is blurred in four passes of radius / 4: below a radius of 4 the second pass takes the
// sharp layer.
TEST_F(ArtLightFrame, AuraBelowFourPixelsIsNotBlurred)
{
    const int w = 20, h = 20;
    const Image in = Noise(w, h, 9);
    for (const Op* op : {&kLightFrame, &kFault})
    {
        // radius (int)(20 * 0.45 * aura): 3 at 0.4, 4 at 0.5
        const Light sharp{0.0f, 0.2f, 0.1f, 0.6f, 0.4f, 0.4f, 0.6f, kFlatOne};
        const Light blurred{0.0f, 0.2f, 0.1f, 0.6f, 0.5f, 0.4f, 0.6f, kFlatOne};
        ParamsPtr P = MakeParams();
        SetLight(P.get(), sharp);
        EXPECT_EQ(RunLight(*op, in, w, h, sharp), RefLight(*op, in, w, h, P.get(), false)) << op->name;
        SetLight(P.get(), blurred);
        const Image out = RunLight(*op, in, w, h, blurred);
        EXPECT_EQ(out, RefLight(*op, in, w, h, P.get(), true)) << op->name;
        // Shows that radius 4 really changes the picture. Without it the two equalities above
        // would say nothing about where the blur sets in.
        EXPECT_NE(out, RefLight(*op, in, w, h, P.get(), false)) << op->name;
    }
}
