// Texture and composite overlays of the effects run against references written from their rules, on
// textures the tests put into engine texture slots.
#include <cmath>
#include <cstring>
#include <limits>

#include "paint_support.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_interpol.h"

// This file's own names, apart from those of the files it shares a unity batch with.
namespace paint_overlays_test
{

using namespace ptest;

namespace
{
// Rounded reciprocal of 65535. Multiplying by it can differ from dividing in the last float bit,
// and the references are compared for exact equality, so keep each formula's choice of one or the
// other.
constexpr float kInv = 0.000015259022f;
constexpr int kFlatSlot = 801, kStripedSlot = 802, kWideSlot = 803;

// Turns a float channel, nominally 0 to 1, into 16 bits by truncation, not rounding: 0.5 gives
// 32767.5 and is stored as 32767.
inline unsigned short Store(float x)
{
    // The negated comparison also catches NaN, which would be undefined to cast to int; NaN and
    // negatives both become 0.
    if (!(x >= 0.0f))
        return 0;
    return x > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
}

// Fills a texture slot and returns a copy of the same bytes, so a reference never reads engine
// memory. A stripe of 0 gives flat grey 128; otherwise it is the stripe width in columns, so with
// 5 columns 0 to 4 are bright and 5 to 9 dark.
std::vector<uint8_t> PutTexture(int slot, int w, int h, int stripe)
{
    // Tests refill one slot with other sizes, so the pointer is fetched after the allocation and
    // not kept between calls.
    MP_UI_AllocTextureData(slot, w, h, 3, 1);
    auto* t = static_cast<uint8_t*>(MP_UI_GetTexturePointer(slot));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = t + (static_cast<size_t>(y) * w + x) * 3;
            if (stripe == 0)
                p[0] = p[1] = p[2] = 128;
            else
            {
                const bool on = (x / stripe) % 2 == 0;
                p[0] = on ? 220 : 40;
                // The row term makes the dark stripes' mean run from 43 to 45, so the vertical
                // slope of the relief is not zero everywhere.
                p[1] = static_cast<uint8_t>(on ? 180 : 60 + y % 7);
                p[2] = on ? 90 : 30;
            }
        }
    return std::vector<uint8_t>(t, t + static_cast<size_t>(w) * h * 3);
}

// Builds three bytes a texel: horizontal slope, luminance, vertical slope. A slope of 0 is stored
// as 128, so a flat grey 128 texture gives 128 in all three.
std::vector<uint8_t> RefRelief(const std::vector<uint8_t>& tex, int w, int h)
{
    std::vector<uint8_t> out(tex.size());
    auto lum = [&](int x, int y) {
        // C++ remainders keep the sign, so the width is added before the second modulo: x = -1
        // with w = 3 gives -1, then 2. This also holds when the reach is larger than the texture.
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
        const uint8_t* p = tex.data() + (static_cast<size_t>(y) * w + x) * 3;
        return (p[0] + p[1] + p[2]) / 3;
    };
    // The width alone picks the window. Reach 3 sums 7 x 3 = 21 pairs and divides by 16; reach 4
    // sums 9 x 4 = 36 pairs and divides by 32.
    const int reach = w >= 500 ? 4 : 3, shift = w >= 500 ? 5 : 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int gx = 0, gy = 0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = 1; dx <= reach; ++dx)
                    gx += lum(x + dx, y + dy) - lum(x - dx, y + dy);
            for (int dy = 1; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    gy += lum(x + dx, y + dy) - lum(x + dx, y - dy);
            uint8_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            // Clamping before the offset keeps the byte within 1 to 255. Between stripes of
            // luminance 43 and 163, 21 pairs of 120 make 2520, shifted to 157, capped at 127 and
            // stored as 255.
            o[0] = static_cast<uint8_t>(std::min(127, std::max(-127, gx >> shift)) + 128);
            o[1] = static_cast<uint8_t>(lum(x, y));
            o[2] = static_cast<uint8_t>(std::min(127, std::max(-127, gy >> shift)) + 128);
        }
    return out;
}

// Owns every buffer of a run while d holds raw pointers into them. Copying a Scene would leave the
// copy's d pointing at the first one's buffers, and replacing a vector invalidates the pointer
// already stored in d.
struct Scene
{
    int iw, ih, mw, mh;
    Image source, hdr, result;
    Mask mask;
    Image picture;
    MP_SP_DATA d;
    // The result starts at 1234 so that pixels left unwritten show up. Source and HDR image get
    // different seeds, so reading the wrong one changes the outcome. The mask starts fully open.
    Scene(int w, int h, int maskW, int maskH, unsigned seed)
        : iw(w), ih(h), mw(maskW), mh(maskH), source(Noise(w, h, seed)), hdr(Noise(w, h, seed + 1)),
          result(static_cast<size_t>(w) * h * 3, 1234), mask(static_cast<size_t>(maskW) * maskH, 65535)
    {
        d.iImageWidth = w;
        d.iImageHeight = h;
        d.iMaskWidth = maskW;
        d.iMaskHeight = maskH;
        d.pSourceImage = source.data();
        d.pHDRImage = hdr.data();
        d.pResultImage = result.data();
    }
    // Switches a texture slot on with plain settings that tests then override. It stores
    // mask.data(), so a test that assigns a new mask must do so before this call.
    void Texture(int slot, int idx, float intensity)
    {
        d.apTextureMask[slot] = mask.data();
        d.aiTextureActive[slot] = 1;
        d.afTextureIntensity[slot] = intensity;
        d.aiTXT_TextureIdx[slot] = idx;
        d.afTXT_Scale[slot] = 1.0f;
        d.afTXT_Specularity[slot] = 1.0f;
        d.afTXT_Luminance[slot] = 1.0f;
        d.afTXT_ImageStructure[slot] = 1.0f;
        d.afTXT_ColorSource[slot] = 1.0f;
    }
    // Switches a composite slot on. A picture the test made beforehand is kept and must measure mw
    // x mh; otherwise noise is created once and shared by all slots. The original size equals the
    // picture's, so automatic aspect would give a factor of 1.
    void Composite(int slot, float intensity)
    {
        if (picture.empty())
            picture = Noise(mw, mh, 77);
        d.apCompositeMask[slot] = mask.data();
        d.apCompositeImage[slot] = picture.data();
        d.aiCompositeActive[slot] = 1;
        d.afCompositeIntensity[slot] = intensity;
        d.afCOM_Zoom[slot] = 1.0f;
        d.afCOM_Luminance[slot] = 1.0f;
        d.afCOM_Aspect[slot] = 1.0f;
        d.aiCOM_OriginalWidth[slot] = mw;
        d.aiCOM_OriginalHeight[slot] = mh;
    }
    // Finds the mask value under an image pixel by truncation: with 40 image columns over 20 mask
    // columns, column 7 maps to 3.5 and reads 3. The clamps keep float rounding from stepping past
    // the edge.
    int MaskAt(int col, int row) const
    {
        const int mx = MP_iclamp(static_cast<int>(static_cast<float>(col) * mw / static_cast<float>(iw)), 0, mw - 1);
        const int my = MP_iclamp(static_cast<int>(static_cast<float>(row) * mh / static_cast<float>(ih)), 0, mh - 1);
        return mask[static_cast<size_t>(my) * mw + mx];
    }
};

// The texture slot over the whole image, from the source.
Image RefTexture(const Scene& s, int slot, const std::vector<uint8_t>& tex, int tw, int th, float fixedShade = -1.0f)
{
    const MP_SP_DATA& d = s.d;
    const int iw = s.iw, ih = s.ih;
    // Pixels are rewritten in place. That works because each one needs only its own old colour,
    // and its neighbours are read from the separate map.
    Image cur = s.source;
    Mask map(static_cast<size_t>(iw) * ih);
    // 5461 / 16384 is just under a third, so this is an integer mean: white gives 65531, not
    // 65535. The largest product, 196605 x 5461, still fits an int.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<unsigned short>(((cur[i * 3] + cur[i * 3 + 1] + cur[i * 3 + 2]) * 5461) >> 14);
    // The kernel is 2 percent of the longer side, truncated: 40 pixels give 0, 60 give 1 and 160
    // give 3.
    const int k = static_cast<int>(static_cast<float>(std::max(iw, ih)) * 0.02f);
    MP_MT_BlurUnsignedShortBufferKernelSize(k, 2, iw, ih, map.data(), map.data(), 2, 2);
    auto at = [&](int x, int y) {
        return static_cast<int>(map[static_cast<size_t>(std::min(ih - 1, std::max(0, y))) * iw + std::min(iw - 1, std::max(0, x))]);
    };
    const float specularity = d.afTXT_Specularity[slot];
    // Exponent of the highlight curve, growing with specularity and with the image area per mask
    // pixel. At specularity 1 and equal sizes it is close to 1.2. Below 1 the inner power would
    // have a negative base and yield NaN.
    const float e = static_cast<float>(iw) * static_cast<float>(ih) / (static_cast<float>(s.mw) * static_cast<float>(s.mh) + 1.0f) *
                        (255.0f * std::pow((specularity - 1.0f) / 255.0f, 1.5f) + 1.0f) * 0.2f + 1.0f;
    const std::vector<uint8_t> relief = RefRelief(tex, tw, th);
    const float S = d.afTXT_Scale[slot];
    const float M = static_cast<float>(std::max(iw, ih));
    // Texels advanced per image pixel. Both axes divide by the longer side, so at scale 1 a tile
    // covers half that side each way: 64 texels over 40 pixels step by 3.2.
    const float su = tw / M * S * 2.0f, sv = th / M * S * 2.0f;
    // Texels of shift per map level, so bright areas move the texture further. At scale 1 and
    // distortion 1, a map value of 65535 shifts by 1.25 texture widths.
    const float du = tw / 65535.0f * d.afTXT_DistortH[slot] * (S * 0.25f + 1.0f);
    const float dv = th / 65535.0f * d.afTXT_DistortV[slot] * (S * 0.25f + 1.0f);
    const int w14 = static_cast<int>(16384.0f * d.afTextureIntensity[slot]);
    const float cs = d.afTXT_ColorSource[slot], lum = d.afTXT_Luminance[slot], st = d.afTXT_ImageStructure[slot];
    for (int row = 0; row < ih; ++row)
        for (int col = 0; col < iw; ++col)
        {
            const int m = s.MaskAt(col, row);
            // Skipping is not the same as blending with weight 0: the trip through float and the
            // truncation in Store could lower the channel by one.
            if (m == 0)
                continue;
            // Mask times intensity in 14-bit fixed point. The product stays below 2^30, and a full
            // mask at intensity 1 gives exactly 1.
            const float a = static_cast<float>((m * w14) >> 14) / 65535.0f;
            const float N = map[static_cast<size_t>(row) * iw + col];
            float t[3], r[3] = {0, 0, 0};
            MP_tex2D8intBilinearSeemlessRGBUV(tw, th, tex.data(), relief.data(), t, r, col * su + N * du, row * sv + N * dv);
            unsigned short* p = cur.data() + (static_cast<size_t>(row) * iw + col) * 3;
            const float c[3] = {p[0] * kInv, p[1] * kInv, p[2] * kInv};
            // The texture is lit by the blurred map and by the pixel's own brightest channel; the
            // slot's luminance scales the whole sum, so 0 turns the texture black.
            const float light = (N / 65535.0f * 1.5f + specularity / 2048.0f + std::max(c[0], std::max(c[1], c[2]))) * lum;
            for (float& x : t)
                x *= light;
            float sum = c[0] + c[1] + c[2];
            // A black pixel would divide by zero below, and its zero channels times infinity would
            // then become NaN.
            if (sum <= 0.0f)
                sum = 0.001f;
            // Factor that brings the pixel's own colour to the texture's brightness. With cs = 0,
            // a texture sum of 1.5 over a pixel sum of 1.0 gives 1.5; with cs = 1 it is 0 and only
            // texture colour remains. It must be taken before the loop overwrites t.
            const float x = (t[0] + t[1] + t[2]) / sum * (1.0f - cs);
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = t[ch] * cs + c[ch] * x;
            // Slope of the blurred map over a 3 x 3 neighbourhood, right column minus left; the
            // next one is lower row minus upper. Edge pixels repeat through at().
            const int gx = ((at(col + 1, row - 1) + at(col + 1, row) + at(col + 1, row + 1)) -
                            (at(col - 1, row - 1) + at(col - 1, row) + at(col - 1, row + 1))) >> 4;
            const int gy = ((at(col - 1, row + 1) + at(col, row + 1) + at(col + 1, row + 1)) -
                            (at(col - 1, row - 1) + at(col, row - 1) + at(col + 1, row - 1))) >> 4;
            // The relief slope, centred on 0, is subtracted from the image slope, so equal slopes
            // cancel and the surface counts as flat.
            const float z1 = static_cast<float>(gx) * st * 0.015259022f - (r[0] * 2.0f - 1.0f);
            const float z2 = static_cast<float>(gy) * st * 0.015259022f - (r[2] * 2.0f - 1.0f);
            // Flat gives the top index 65535 and steeper gives less: z1 = 1 with z2 = 0 yields
            // 32767. The added 1 rules out a division by zero.
            const int idx = static_cast<int>(65535.0f / (z1 * z1 + z2 * z2 + 1.0f));
            // The computed shade runs from 0.5 to 1.5. A fixedShade of 0 or more replaces it,
            // which spares the caller the power function.
            const float shade = fixedShade >= 0.0f ? fixedShade : std::pow(idx / 65535.0f, e) + 0.5f;
            if (fixedShade >= 0.0f)
            {
                // A fixed shade is valid only where both slopes cancel, so this confirms it for
                // each pixel instead of letting the constant hide a wrong slope.
                EXPECT_EQ(idx, 65535);
            }
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = Store(c[ch] * (1.0f - a) + t[ch] * shade * a);
        }
    return cur;
}

// Works backwards: each image pixel finds its place in the picture, samples it, passes the sample
// through a brightness curve and mixes it by mask and intensity.
Image RefComposite(const Scene& s, int slot)
{
    const MP_SP_DATA& d = s.d;
    const float g = 2.0f - d.afCOM_Luminance[slot];
    // Luminance 1 gives exponent 1, the identity. 1.6 gives g = 0.4 and exponent 0.55, which
    // brightens; 0.3 gives g = 1.7 and exponent 2.89, which darkens.
    const float e = g > 1.0f ? g * g : (g - 1.0f) * 0.75f + 1.0f;
    std::vector<int> curve(65536);
    for (int i = 0; i < 65536; ++i)
        curve[i] = static_cast<int>(std::pow(i / 65535.0f, e) * 65535.0f);
    const float zoom = d.afCOM_Zoom[slot];
    // Zoom acts by its cube: 0.5 makes z = 8, so the image spans eight picture widths. Scroll is
    // divided by the plain zoom.
    const float z = 1.0f / (zoom * zoom * zoom), sh = d.afCOM_ScrollH[slot] / zoom, sv = d.afCOM_ScrollV[slot] / zoom;
    float q;
    // Automatic aspect compares the stored picture's proportions with the original's: 35 x 25 from
    // 300 x 120 is 1.4 / 2.5 = 0.56, whose root is about 0.748.
    if (d.aiCOM_AutoAspect[slot] == 1)
        q = std::sqrt((static_cast<float>(s.mw) / s.mh) /
                      (static_cast<float>(d.aiCOM_OriginalWidth[slot]) / d.aiCOM_OriginalHeight[slot]));
    else
    {
        const float asp = d.afCOM_Aspect[slot];
        q = asp > 1.0f ? asp * asp : (asp < 1.0f ? std::sqrt(asp) : 1.0f);
    }
    // One axis is multiplied by q and the other divided by it, so the aspect changes the shape but
    // not the covered area.
    const float sx = z * q, sy = z / q;
    const int w14 = static_cast<int>(16384.0f * d.afCompositeIntensity[slot]);
    Image cur = s.source;
    for (int row = 0; row < s.ih; ++row)
    {
        // Scaling happens around the centre: 0.5 is taken off first and added back after. In row 0
        // with sy = 8, no scroll and a height of 32, v is -3.5 x 32 = -112, outside the picture.
        const float v = ((static_cast<float>(row) / s.ih - 0.5f) * sy + 0.5f - sv) * s.mh;
        for (int col = 0; col < s.iw; ++col)
        {
            const int m = s.MaskAt(col, row);
            if (m == 0)
                continue;
            // The column uses a reciprocal where the row divides. The two can round differently,
            // so making them alike could break the exact comparison.
            const float u = ((col * (1.0f / s.iw) - 0.5f) * sx + 0.5f - sh) * s.mw;
            int pc[3];
            // Tiling is tested first because it accepts coordinates outside the picture. Without
            // it, outside pixels get grey squares of 16 image pixels, dark at the top left corner.
            if (d.aiCOM_Tiling[slot] == 1)
                MP_tex2D16intBilinearSeemlessToInt(s.mw, s.mh, s.picture.data(), &pc[0], &pc[1], &pc[2], u, v);
            else if (v < 0 || v >= s.mh || u < 0 || u >= s.mw)
                pc[0] = pc[1] = pc[2] = ((col >> 4) & 1) == ((row >> 4) & 1) ? 20000 : 40000;
            else
                MP_tex2D16intBilinearToInt(s.mw, s.mh, s.picture.data(), &pc[0], &pc[1], &pc[2], u, v);
            // A full mask at intensity 1 gives 16383, the largest weight, so the source's share
            // falls to exactly 0.
            const int A = (m * w14) >> 16;
            unsigned short* p = cur.data() + (static_cast<size_t>(row) * s.iw + col) * 3;
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<unsigned short>((p[ch] * (16383 - A) + A * curve[pc[ch]]) >> 14);
        }
    }
    return cur;
}

class PaintOverlays : public PaintTest
{
protected:
    // Slots outlive a test, and a failed ASSERT leaves the test body early, so they are freed
    // here, whether the test filled them or not.
    void TearDown() override
    {
        for (int slot : {kFlatSlot, kStripedSlot, kWideSlot})
            MP_UI_FreeTextureData(slot);
        PaintTest::TearDown();
    }
};
} // namespace

TEST_F(PaintOverlays, ReliefPictureOfFlatAndStripedTextures)
{
    Scene s(20, 10, 20, 10, 1);
    PutTexture(kFlatSlot, 40, 24, 0);
    s.Texture(0, kFlatSlot, 1.0f);
    const unsigned char* relief = MPPreUV_CalcSPEffects_Texture(&s.d, 0);
    ASSERT_NE(relief, nullptr);
    for (int i = 0; i < 40 * 24 * 3; ++i)
        ASSERT_EQ(relief[i], 128) << i;
    // The sizes cover the narrow window, the wide one from 500 columns on, and a texture smaller
    // than the window, where neighbours wrap round. The striped slot is filled twice to check that
    // a new size replaces the old relief.
    for (auto [slot, w, h, threads] : {std::tuple{kStripedSlot, 64, 32, 3}, {kWideSlot, 512, 9, 2}, {kStripedSlot, 3, 2, 1}})
    {
        MP_UI_SetIdealThreadCount(threads);
        const auto tex = PutTexture(slot, w, h, 5);
        s.d.aiTXT_TextureIdx[0] = slot;
        relief = MPPreUV_CalcSPEffects_Texture(&s.d, 0);
        ASSERT_NE(relief, nullptr);
        const auto ref = RefRelief(tex, w, h);
        EXPECT_EQ(FirstDifference(std::vector<uint8_t>(relief, relief + ref.size()), ref), -1) << w;
    }
    // The specular table of the slot.
    s.d.afTXT_Specularity[0] = 40.0f;
    MP_Pre_CalcSPEffects_Texture(&s.d, 0);
    // 200 / 201 is the 20 x 10 image area over the mask area plus one; the exponent comes to about
    // 4.23.
    const float e = 200.0f / 201.0f * (255.0f * std::pow(39.0f / 255.0f, 1.5f) + 1.0f) * 0.2f + 1.0f;
    for (int i = 0; i < 65536; i += 97)
        ASSERT_EQ(MP_temp_table[i], std::pow(i / 65535.0f, e) + 0.5f) << i;
    // No texture: no relief.
    s.d.aiTXT_TextureIdx[0] = 950;
    EXPECT_EQ(MPPreUV_CalcSPEffects_Texture(&s.d, 0), nullptr);
}

// With luminance 0 the lit texture is 0 whatever is sampled, so each channel must be the source
// times 1 - a. Intensity 0.6 becomes 9830 in fixed point, and a about 0.59997.
TEST_F(PaintOverlays, TextureWithoutLightIsBlackByTheWeight)
{
    Scene s(30, 20, 30, 20, 2);
    PutTexture(kStripedSlot, 64, 32, 4);
    s.Texture(0, kStripedSlot, 0.6f);
    s.d.afTXT_Luminance[0] = 0.0f;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    const float a = static_cast<float>((65535 * static_cast<int>(16384.0f * 0.6f)) >> 14) / 65535.0f;
    for (size_t i = 0; i < s.result.size(); ++i)
        ASSERT_EQ(s.result[i], Store(s.source[i] * kInv * (1.0f - a))) << i;
}

// Without image structure and on a flat texture both slopes vanish, so every pixel reads the last
// table entry, pow(1, e) + 0.5 = 1.5, and the reference can use that constant.
TEST_F(PaintOverlays, FlatTextureWithoutStructureShadesAtTheTableTop)
{
    Scene s(30, 20, 30, 20, 3);
    const auto tex = PutTexture(kFlatSlot, 40, 24, 0);
    s.Texture(0, kFlatSlot, 0.8f);
    s.d.afTXT_ImageStructure[0] = 0.0f;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(MP_temp_table[65535], 1.5f);
    EXPECT_EQ(FirstDifference(s.result, RefTexture(s, 0, tex, 40, 24, 1.5f)), -1);
}

struct TextureCase
{
    // The cases fill these fields by position, so their order matters. The name becomes part of
    // the test's name and may hold only letters, digits and underscores.
    const char* name;
    int iw, ih, mw, mh;
    int tw, th, stripe;
    float scale, specularity, lum, structure, dh, dv, cs;
    int threads;
};

class PaintTexture : public PaintOverlays, public ::testing::WithParamInterface<TextureCase>
{
};

TEST_P(PaintTexture, MatchesTheReference)
{
    const TextureCase c = GetParam();
    MP_UI_SetIdealThreadCount(c.threads);
    Scene s(c.iw, c.ih, c.mw, c.mh, 4);
    // A new mask means a new buffer, so it is set before Texture() stores its address. Every third
    // value is then zeroed to exercise untouched pixels.
    s.mask = NoiseMask(c.mw, c.mh, 8);
    for (size_t i = 0; i < s.mask.size(); i += 3)
        s.mask[i] = 0;
    const auto tex = PutTexture(kStripedSlot, c.tw, c.th, c.stripe);
    s.Texture(3, kStripedSlot, 0.9f);
    s.d.afTXT_Scale[3] = c.scale;
    s.d.afTXT_Specularity[3] = c.specularity;
    s.d.afTXT_Luminance[3] = c.lum;
    s.d.afTXT_ImageStructure[3] = c.structure;
    s.d.afTXT_DistortH[3] = c.dh;
    s.d.afTXT_DistortV[3] = c.dv;
    s.d.afTXT_ColorSource[3] = c.cs;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(FirstDifference(s.result, RefTexture(s, 3, tex, c.tw, c.th)), -1);
}

// The cases differ in blur kernel (0, 3 and 1), in distortion including negative values, and in
// colour source. The last also has a texture wide enough for the larger relief window.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaintTexture,
    ::testing::Values(TextureCase{"small", 40, 30, 40, 30, 64, 32, 5, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1},
                      TextureCase{"blurred_map", 160, 90, 80, 45, 64, 48, 3, 3.5f, 60.0f, 1.3f, 0.7f, 0.5f, -0.4f, 0.3f, 3},
                      TextureCase{"image_colours", 60, 40, 30, 20, 520, 16, 9, 10.0f, 256.0f, 2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintOverlays, CompositeAtZoomOneIsThePicture)
{
    Scene s(40, 30, 20, 15, 5);
    // A smooth picture: the placement's float rounding moves a sample by a fraction of a pixel at most.
    s.picture.resize(20 * 15 * 3);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            Set(s.picture, 20, x, y, static_cast<unsigned short>(1000 + 300 * x), static_cast<unsigned short>(60000 - 200 * y),
                static_cast<unsigned short>(20000 + 70 * (x + y)));
    // Composite() comes after the picture is filled, since it would put noise into an empty one.
    s.Composite(0, 1.0f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    // Each pixel is the picture sampled at col x maskWidth / imageWidth, scaled by the full weight's
    // 16383 / 16384: within 2, a truncation each from the identity curve and from the weight.
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 40; ++col)
        {
            int pc[3];
            MP_tex2D16intBilinearToInt(20, 15, s.picture.data(), &pc[0], &pc[1], &pc[2], col * 20.0f / 40.0f,
                                       row * 15.0f / 30.0f);
            for (int ch = 0; ch < 3; ++ch)
            {
                const int v = s.result[(static_cast<size_t>(row) * 40 + col) * 3 + ch];
                ASSERT_NEAR(v, (pc[ch] * 16383) >> 14, 2) << col << "," << row << ": from " << pc[ch];
            }
        }
    EXPECT_EQ(FirstDifference(s.result, RefComposite(s, 0)), -1);
}

TEST_F(PaintOverlays, CompositeZoomedOutShowsTheCheckerboardOrRepeats)
{
    Scene s(96, 64, 48, 32, 6);
    s.Composite(1, 1.0f);
    s.d.afCOM_Zoom[1] = 0.5f; // the picture covers an eighth of each side, around the centre
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(FirstDifference(s.result, RefComposite(s, 1)), -1);
    // Corners: the checkerboard at the full weight (16383 / 16384 of the grey).
    EXPECT_EQ(s.result[0], (20000 * 16383) >> 14);
    // Column 16 of row 0 is the first pixel of the next square, so the grey switches from 20000 to
    // 40000.
    EXPECT_EQ(s.result[16 * 3], (40000 * 16383) >> 14);
    WritePng("composite_checker", s.result.data(), 96, 64, 3);

    // Same sizes and seed as the first scene, so tiling is the only difference; the corner must
    // then no longer show the checkerboard grey.
    Scene t(96, 64, 48, 32, 6);
    t.Composite(1, 1.0f);
    t.d.afCOM_Zoom[1] = 0.5f;
    t.d.aiCOM_Tiling[1] = 1;
    ASSERT_EQ(MP_UI_CalcSPEffects(&t.d), 0);
    EXPECT_EQ(FirstDifference(t.result, RefComposite(t, 1)), -1);
    EXPECT_NE(t.result[0], (20000 * 16383) >> 14);
    WritePng("composite_tiled", t.result.data(), 96, 64, 3);
}

TEST_F(PaintOverlays, CompositeWithAspectScrollAndCurve)
{
    MP_UI_SetIdealThreadCount(3);
    Scene s(70, 50, 35, 25, 7);
    s.mask = NoiseMask(35, 25, 9);
    for (size_t i = 0; i < s.mask.size(); i += 4)
        s.mask[i] = 0;
    s.Composite(2, 0.7f);
    s.d.afCOM_Zoom[2] = 1.3f;
    s.d.afCOM_ScrollH[2] = 0.25f;
    s.d.afCOM_ScrollV[2] = -0.4f;
    s.d.afCOM_Luminance[2] = 1.6f;
    s.d.aiCOM_AutoAspect[2] = 1;
    s.d.aiCOM_OriginalWidth[2] = 300;
    s.d.aiCOM_OriginalHeight[2] = 120;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(FirstDifference(s.result, RefComposite(s, 2)), -1);
    // The second run reuses the scene with manual aspect and a darkening curve. It must match a
    // reference that starts from the source again, so nothing of the first run may remain.
    s.d.aiCOM_AutoAspect[2] = 0;
    s.d.afCOM_Aspect[2] = 0.4f;
    s.d.afCOM_Luminance[2] = 0.3f;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(FirstDifference(s.result, RefComposite(s, 2)), -1);
    // Mask value 0 leaves the pixel as the source.
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 70; ++col)
            if (s.MaskAt(col, row) == 0)
            {
                const size_t i = (static_cast<size_t>(row) * 70 + col) * 3;
                ASSERT_EQ(s.result[i], s.source[i]);
            }
}

// Each slot has one unusable value: a NaN distortion, an infinite zoom or a null picture. The call
// must still return 0 and leave the source unchanged.
TEST_F(PaintOverlays, SlotsWithValuesFromNowhereAreSkipped)
{
    Scene s(30, 20, 30, 20, 8);
    PutTexture(kStripedSlot, 16, 16, 2);
    s.Texture(0, kStripedSlot, 1.0f);
    s.d.afTXT_DistortH[0] = std::numeric_limits<float>::quiet_NaN();
    s.Composite(0, 1.0f);
    s.d.afCOM_Zoom[0] = std::numeric_limits<float>::infinity();
    s.Composite(1, 1.0f);
    s.d.apCompositeImage[1] = nullptr;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(FirstDifference(s.result, s.source), -1);
    // A zoom of 0 is taken as the smallest zoom rather than dividing by it.
    s.d.afCOM_Zoom[0] = 0.0f;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    s.d.afCOM_Zoom[0] = 0.5f;
    s.d.afTXT_DistortH[0] = 0.0f;
    s.d.aiTextureActive[0] = 0;
    // Despite its name this holds the result of the run at zoom 0, copied before the next call
    // overwrites it. Equality with the run at 0.5 shows that 0.5 is the smallest zoom.
    Image atHalf = s.result;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(FirstDifference(s.result, atHalf), -1);
}

TEST_F(PaintOverlays, OverlayLinesAndAPictureForLookingAt)
{
    Scene s(120, 80, 60, 40, 9);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            s.mask[static_cast<size_t>(y) * 60 + x] = static_cast<unsigned short>(x < 30 ? 65535 : 0);
    Mask right(60 * 40);
    for (size_t i = 0; i < right.size(); ++i)
        right[i] = static_cast<unsigned short>(65535 - s.mask[i]);
    PutTexture(kStripedSlot, 64, 64, 6);
    s.Texture(5, kStripedSlot, 0.8f);
    s.Composite(3, 0.9f);
    // Composite() pointed the slot at the shared mask, so the complementary one is set afterwards:
    // texture on the left half, picture on the right.
    s.d.apCompositeMask[3] = right.data();
    MP_UI_SetShowExexcuteKernelOutput(1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The text is matched exactly, with six decimals and the carriage return. Index 802 is
    // kStripedSlot, so renumbering that slot changes the expected line.
    for (const char* line : {" ms - Luminance Gradient Table \r\n", " ms - Phongtable \r\n", " ms - Create UV-Map \r\n",
                             " ms - Texturemask: 5 - Index:802 - Scale:1.000000 - Phong:1.000000 \r\n",
                             " ms - Composite create table \r\n",
                             " ms - Compositemask: 3 - Active: 1 - Scale:1.000000 - Scroll H:0.000000 V:0.000000 \r\n",
                             " ms - MP_UI_CalcSPEffects Full \r\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    // Textures must be applied before composites.
    EXPECT_LT(out.find("Texturemask"), out.find("Compositemask"));
    WritePng("overlays_source", s.source.data(), 120, 80, 3);
    WritePng("overlays_result", s.result.data(), 120, 80, 3);
}
} // namespace paint_overlays_test
