// The masked effects run: region, slot selection and order, each standard effect against a reference
// written from its rule (maps and blurs over the whole image, as the rules state them), failures.
#include <cmath>
#include <cstring>
#include <limits>

#include "paint_support.h"
#include "sampling/MP_blur.h"

// This file's own names, apart from those of the files it shares a unity batch with.
namespace paint_effects_test
{

using namespace ptest;

namespace
{
// 1 / 65535 as a float: it takes a 16-bit channel to the range 0 to 1.
constexpr float kInv = 0.000015259022f;

// Turns a 0 to 1 value back into 16 bits by truncation, not rounding: 0.5 gives 32767. The
// comparisons with the results are exact, so rounding here would make them differ by one.
inline unsigned short Store(float x)
{
    // The negated test also catches NaN, which fails every comparison, so NaN is stored as 0 and
    // never reaches the integer cast.
    if (!(x >= 0.0f))
        return 0;
    return x > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
}

inline int Clamp16(int v)
{
    return std::min(65535, std::max(0, v));
}

// Images, masks and a record over them.
struct Scene
{
    int iw, ih, mw, mh;
    Image source, hdr, result;
    std::vector<Mask> masks;
    // Holds raw pointers into the vectors above, so a copied or moved Scene would not get a record
    // pointing at its own images. A test that swaps a buffer must set the pointer here again.
    MP_SP_DATA d;

    // The result starts at 1234 throughout, so a test can tell pixels that were never written from
    // copied or processed ones.
    Scene(int w, int h, int maskW, int maskH, unsigned seed = 1)
        : iw(w), ih(h), mw(maskW), mh(maskH), source(Noise(w, h, seed)), hdr(Noise(w, h, seed + 100)),
          result(static_cast<size_t>(w) * h * 3, 1234)
    {
        d.iImageWidth = w;
        d.iImageHeight = h;
        d.iMaskWidth = maskW;
        d.iMaskHeight = maskH;
        d.pSourceImage = source.data();
        d.pHDRImage = hdr.data();
        d.pResultImage = result.data();
        // Room for all masks a test adds, so that the outer vector does not reallocate while the
        // record holds pointers into its elements.
        masks.reserve(40);
    }
    // Keeps the mask alive for the life of the Scene and returns the pointer that goes into the
    // record.
    const unsigned short* AddMask(Mask m)
    {
        masks.push_back(std::move(m));
        return masks.back().data();
    }
    void Standard(int slot, Mask m, float intensity)
    {
        d.apStandardMask[slot] = AddMask(std::move(m));
        d.aiStandardActive[slot] = 1;
        d.afStandardIntensity[slot] = intensity;
    }
    // Nearest lower mask column for an image column, in float and truncated. With 30 image and 7
    // mask columns, columns 0 to 4 read mask column 0 (4 x 7 / 30 = 0.93) and column 5 reads 1.
    // The clamp keeps the index inside the mask should the float division round up.
    int Xmap(int col) const
    {
        return MP_iclamp(static_cast<int>(static_cast<float>(col) * static_cast<float>(mw) / static_cast<float>(iw)),
                         0, mw - 1);
    }
    int Ymap(int row) const
    {
        return MP_iclamp(static_cast<int>(static_cast<float>(row) * static_cast<float>(mh) / static_cast<float>(ih)),
                         0, mh - 1);
    }
    int MaskAt(const unsigned short* m, int col, int row) const
    {
        return m[static_cast<size_t>(Ymap(row)) * mw + Xmap(col)];
    }
};

// ---- references of the standard effects, whole image ------------------------------------------------

Mask LumMap(const Image& img, int w, int h)
{
    Mask m(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<unsigned short>(((img[i * 3] + img[i * 3 + 1] + img[i * 3 + 2]) * 5461) >> 14);
    return m;
}

// Applies one slot to the whole image in cur. Calls are chained to model several slots, each
// working on what the one before left. Blurs and luminance maps are made before the pixel loop,
// because the loop overwrites cur while it runs.
void RefEffect(int slot, const Scene& s, Image& cur, const unsigned short* mask, float intensity)
{
    const int w14 = static_cast<int>(16384.0f * intensity);
    const int iw = s.iw, ih = s.ih;
    Image blurred;
    Mask map;
    if (slot == 7)
    {
        // The blur starts from the Scene's source and not from cur, so whatever earlier slots did
        // to cur does not enter the blurred copy.
        blurred = s.source;
        MP_MT_BlurUnsignedShort3BufferKernelSize(std::max(iw, ih) / 10, 2, iw, ih, blurred.data(), blurred.data(), 6, 6);
    }
    if (slot == 8 || slot == 9)
    {
        map = LumMap(cur, iw, ih);
        // The kernel is 2 percent of the longer side but at least 3: a 240 pixel side gives 4, a
        // 30 pixel side would give 0 and gets 3.
        const int k = std::max(3, static_cast<int>(static_cast<float>(std::max(iw, ih)) * 0.02f));
        MP_MT_BlurUnsignedShortBufferKernelSize(k, 3, iw, ih, map.data(), map.data(), 2, 2);
    }
    // Sharpening compares a pixel with its neighbours, so it needs their luminance from before
    // this slot; reading cur directly would mix in pixels already changed.
    if (slot == 6)
        map = LumMap(cur, iw, ih);
    for (int row = 0; row < ih; ++row)
        for (int col = 0; col < iw; ++col)
        {
            const int m = s.MaskAt(mask, col, row);
            // A zero mask leaves the pixel bit for bit as it was. Sending it through the float
            // path with weight 0 could still lose a step to truncation in Store.
            if (m == 0)
                continue;
            const size_t i = static_cast<size_t>(row) * iw + col;
            unsigned short* p = cur.data() + i * 3;
            // Two weights from the same mask and intensity. At mask 65535 and intensity 1, w is
            // 65535 x 16384 >> 16 = 16383, just short of the full 16384, whereas a is exactly 1.
            // Integer effects therefore keep a trace of the old value at full strength and float
            // effects do not.
            const int w = (m * w14) >> 16;
            const float a = static_cast<float>((m * w14) >> 14) / 65535.0f;
            // Taken before any channel changes, so the loops below that write p one channel at a
            // time still use the old average.
            const int avg = (p[0] + p[1] + p[2]) / 3;
            switch (slot)
            {
            case 7:
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned short>(((16384 - w) * p[c] + w * blurred[i * 3 + c]) >> 14);
                break;
            case 0:
                if (w > 0)
                    for (int c = 0; c < 3; ++c)
                        p[c] = static_cast<unsigned short>(((16384 - w) * p[c] + w * s.hdr[i * 3 + c]) >> 14);
                break;
            case 1:
                for (int c = 0; c < 3; ++c)
                {
                    const float ch = p[c] * kInv;
                    // The scaling by 0.999 plus 0.001 lifts the table index off zero: black reads
                    // entry 65. The looked-up value is then mixed with the old one by a.
                    p[c] = Store(a * MP_qurt_table[static_cast<int>((0.999f * ch + 0.001f) * 65535.0f)] +
                                 ch * (1.0f - a));
                }
                break;
            case 2:
                for (int c = 0; c < 3; ++c)
                {
                    const float ch = p[c] * kInv;
                    const float t = 0.999f * ch;
                    // The fourth power darkens, and the 0.999 means that white is not kept: at a =
                    // 1 it becomes 0.996006, stored as 65273.
                    p[c] = Store(a * (t * t * t * t) + ch * (1.0f - a));
                }
                break;
            case 3:
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned short>(Clamp16(p[c] + 2 * ((w * (p[c] - avg)) >> 14)));
                break;
            case 4:
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned short>((avg * w + p[c] * (16384 - w)) >> 14);
                break;
            case 10:
            case 11:
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned short>(
                        Clamp16((((p[c] - 32767) * (slot == 10 ? 16384 + w : 16384 - w)) >> 14) + 32767));
                break;
            case 8:
            case 9:
            {
                const bool neg = slot == 9;
                // Channels are raised to at least one 16-bit step, so L stays above zero even for
                // black.
                const float r = std::max(p[0] * kInv, kInv), g = std::max(p[1] * kInv, kInv),
                            b = std::max(p[2] * kInv, kInv);
                // The comparison is exact, so the differing digits of the two constants are part
                // of the rule and must not be unified.
                const float L = (r + g + b) * (neg ? 0.333333f : 0.33333f);
                // Reciprocal of the blurred luminance around the pixel; the 0.001 keeps it finite
                // where the surroundings are black. L x pp is thus above 1 where the pixel is
                // clearly brighter than its surroundings.
                const float pp = 1.0f / (static_cast<float>(map[i]) / 65535.0f + 0.001f);
                // The first factor follows the pixel's contrast to its surroundings for slot 8 and
                // runs against it for slot 9. The next line applies the same step again to the
                // luminance already scaled by t.
                const float t = neg ? (1.0f + a) - L * pp * a : L * pp * a + (1.0f - a);
                const float u = neg ? ((1.0f + a) - t * L * pp * a) * t : (L * t * pp * a + (1.0f - a)) * t;
                const float v = 1.0f - std::fabs(L - std::min(1.0f, u * L));
                const float sv = (1.0f - v) + v * u;
                // Both curves are 1 at L = 0.5 and fall to 0 at L = 0 and L = 1, one as a tent and
                // one as a parabola. The next line uses them to fade the effect out towards black
                // and white.
                const float bell = neg ? 1.0f - 2.0f * std::fabs(0.5f - L) : 1.0f - 4.0f * ((0.5f - L) * (0.5f - L));
                const float f = (1.0f - bell) + bell * sv;
                // The mean of the scaled and clamped channels over the old luminance. The three
                // channels are then multiplied by this single factor, which keeps their ratios
                // unless Store limits one.
                const float q = (MP_clamp(r * f, 0.0f, 1.0f) + MP_clamp(g * f, 0.0f, 1.0f) + MP_clamp(b * f, 0.0f, 1.0f)) *
                                0.33333f / (L + 0.001f);
                p[0] = Store(r * q);
                p[1] = Store(g * q);
                p[2] = Store(b * q);
                break;
            }
            case 6:
            {
                const int l = map[i];
                int hi = 0, lo = 65535;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        // Coordinates are clamped, so a border pixel sees its own row or column
                        // again in place of the missing neighbours.
                        const int n = map[static_cast<size_t>(std::min(ih - 1, std::max(0, row + dy))) * iw +
                                          std::min(iw - 1, std::max(0, col + dx))];
                        hi = std::max(hi, n);
                        lo = std::min(lo, n);
                    }
                float factor = 1.0f;
                // A flat neighbourhood keeps factor 1. This also avoids the division below for an
                // all-black one.
                if (hi != lo)
                {
                    // The slope is 30 x (hi - lo) / 65535, so a spread of 1000 gives about 0.46.
                    // It is capped at 1.5 from a spread of 3277 on, with base then 1 - 1.5 = -0.5.
                    float sh = static_cast<float>(hi - lo) * 0.00045777066f;
                    float base = 1.0f - sh;
                    if (sh > 1.5f)
                    {
                        sh = 1.5f;
                        base = -0.5f;
                    }
                    // With l = 0 beside a brighter neighbour, lo is 0 as well and this is 0 / 0.
                    // The NaN carries through factor, and Store writes 0.
                    const float g = base + static_cast<float>(l - (lo >> 1)) /
                                               (static_cast<float>(((hi >> 1) + 32768) - (lo >> 1)) * (l / 65535.0f)) * sh;
                    factor = 1.0f - a + g * a;
                }
                for (int c = 0; c < 3; ++c)
                    p[c] = Store(p[c] * kInv * factor);
                break;
            }
            case 5:
            {
                const float r = p[0] * kInv, g = p[1] * kInv, b = p[2] * kInv;
                float V = std::max(r, std::max(g, b));
                float dd = V - std::min(r, std::min(g, b));
                if (dd <= 0.0f)
                    dd = 0.001f;
                float h = 0.0f, S = 0.001f;
                if (V != 0.0f)
                {
                    // Hue in degrees, measured from the largest channel: red around 0, green
                    // around 120, blue around 240. Only the red case can go negative, which the
                    // next step wraps.
                    h = r == V ? 60.0f * (g - b) / dd : (g == V ? 60.0f * ((b - r) / dd + 2.0f) : 60.0f * ((r - g) / dd + 4.0f));
                    if (h < 0.0f)
                        h += 360.0f;
                    S = MP_clamp(dd / V, 0.001f, 1.0f);
                }
                // A full mask at intensity 1 turns the hue by 360 degrees, back to where it was.
                // For intensities up to 1 a single subtraction brings the angle below 360, so the
                // sector index stays within the six rows of the table.
                h += 360.0f * a;
                if (h >= 360.0f)
                    h -= 360.0f;
                const float sec = std::floor(h / 60.0f), f = h / 60.0f - sec;
                const float P = V * (1.0f - S), Q = V * (1.0f - S * f), T = V * (1.0f - S * (1.0f - f));
                const float out[6][3] = {{V, T, P}, {Q, V, P}, {P, V, T}, {P, Q, V}, {T, P, V}, {V, P, Q}};
                for (int c = 0; c < 3; ++c)
                    p[c] = Store(out[static_cast<int>(sec)][c]);
                break;
            }
            }
        }
}

class PaintEffects : public PaintTest
{
};
} // namespace

TEST_F(PaintEffects, WithoutActiveSlotsTheRegionIsTheSource)
{
    Scene s(40, 30, 20, 15);
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(FirstDifference(s.result, s.source), -1);

    // A brush region of a larger image: only its square is copied, the rest of the result stays.
    Scene b(40, 32, 10, 8);
    b.d.iBrushX = 5;
    b.d.iBrushY = 4;
    b.d.fBrushSizeRel = 2.0f / 512.0f; // half-width 2 mask pixels: mask columns 3..6, rows 2..5
    ASSERT_EQ(MP_UI_CalcSPEffects(&b.d), 0);
    // Image columns (int)(3 / 10 x 40) = 12 .. (int)(7 / 10 x 40) - 1 = 27, rows 8 .. 23.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const size_t i = (static_cast<size_t>(y) * 40 + x) * 3 + c;
                const bool inside = x >= 12 && x < 28 && y >= 8 && y < 24;
                // Outside the square the 1234 from the constructor must still be there.
                ASSERT_EQ(b.result[i], inside ? b.source[i] : 1234) << x << "," << y;
            }
}

TEST_F(PaintEffects, SkippedSlots)
{
    Scene s(24, 18, 24, 18);
    // Every slot here has its own reason to be skipped: zero intensity, an active value other than
    // 1, a NaN intensity or no mask. The masks are full, so a slot that ran by mistake would show
    // in the result.
    s.Standard(10, Mask(24 * 18, 65535), 0.0f);
    s.Standard(11, Mask(24 * 18, 65535), 1.0f);
    s.d.aiStandardActive[11] = 2;
    s.Standard(3, Mask(24 * 18, 65535), std::numeric_limits<float>::quiet_NaN());
    s.d.aiStandardActive[1] = 1;
    s.d.afStandardIntensity[1] = 1.0f; // no mask
    s.d.apTextureMask[0] = s.AddMask(Mask(24 * 18, 65535));
    s.d.aiTextureActive[0] = 1;
    s.d.afTextureIntensity[0] = 1.0f;
    for (int idx : {-1, 1024, 900}) // 900: an empty engine texture slot
    {
        s.d.aiTXT_TextureIdx[0] = idx;
        // Refilled before each run, so that a copy left by the previous index cannot pass for this
        // one's.
        std::fill(s.result.begin(), s.result.end(), 1);
        ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
        EXPECT_EQ(FirstDifference(s.result, s.source), -1) << idx;
    }
}

TEST_F(PaintEffects, ExposeAndContrastAtFullMask)
{
    Scene s(16, 12, 16, 12);
    s.Standard(1, Mask(16 * 12, 65535), 1.0f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    for (size_t i = 0; i < s.result.size(); ++i)
    {
        const float c = s.source[i] * kInv;
        // At a = 1 the share of the old value vanishes and the expected value is the table entry
        // alone.
        ASSERT_EQ(s.result[i], Store(MP_qurt_table[static_cast<int>((0.999f * c + 0.001f) * 65535.0f)])) << i;
    }
    Scene k(16, 12, 16, 12);
    k.Standard(10, Mask(16 * 12, 65535), 1.0f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&k.d), 0);
    for (size_t i = 0; i < k.result.size(); ++i)
        ASSERT_EQ(k.result[i], Clamp16((((k.source[i] - 32767) * (16384 + 16383)) >> 14) + 32767)) << i;
}

struct EffectCase
{
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    int slot;
    int iw, ih, mw, mh;
    float intensity;
    int threads;
};

class PaintEffect : public PaintEffects, public ::testing::WithParamInterface<EffectCase>
{
};

TEST_P(PaintEffect, MatchesTheReference)
{
    const EffectCase c = GetParam();
    MP_UI_SetIdealThreadCount(c.threads);
    Scene s(c.iw, c.ih, c.mw, c.mh, 3);
    Mask mask = NoiseMask(c.mw, c.mh, 17);
    // Every fifth mask pixel is set to zero to bring in the path that leaves a pixel untouched.
    for (size_t i = 0; i < mask.size(); i += 5)
        mask[i] = 0;
    s.Standard(c.slot, mask, c.intensity);
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    // The result is a separate buffer, so the source still holds the input here and the reference
    // starts from the same pixels.
    Image ref = s.source;
    RefEffect(c.slot, s, ref, s.d.apStandardMask[c.slot], c.intensity);
    EXPECT_EQ(FirstDifference(s.result, ref), -1);
}

// The mask sizes cover equal, coarser and finer grids than the image, and 7 x 5 on 30 x 20 does
// not divide evenly. The 200 pixel wide case is there for the map blur, whose kernel would sit at
// its minimum of 3 on the small images.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaintEffect,
    ::testing::Values(EffectCase{"blur", 7, 60, 40, 60, 40, 0.8f, 3}, EffectCase{"originalblend", 0, 30, 20, 15, 10, 0.7f, 2},
                      EffectCase{"expose", 1, 30, 20, 30, 20, 0.6f, 1}, EffectCase{"expose_neg", 2, 30, 20, 7, 5, 1.0f, 4},
                      EffectCase{"details", 8, 200, 60, 100, 30, 0.9f, 3}, EffectCase{"details_neg", 9, 30, 20, 30, 20, 0.5f, 2},
                      EffectCase{"colorshift", 5, 30, 20, 30, 20, 0.4f, 2}, EffectCase{"colorintensity", 3, 30, 20, 60, 40, 1.0f, 1},
                      EffectCase{"colorintensity_neg", 4, 30, 20, 30, 20, 0.3f, 3}, EffectCase{"contrast", 10, 30, 20, 30, 20, 0.9f, 2},
                      EffectCase{"contrast_neg", 11, 30, 20, 30, 20, 1.0f, 2}, EffectCase{"sharpen", 6, 30, 20, 30, 20, 0.8f, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintEffects, BrushRegionGetsWhatTheWholeImageGets)
{
    // The blurred copy and the blurred luminance maps are made for the band around the region only;
    // inside the region they must equal the whole-image rule. In place, as the maps read the result
    // around the region too.
    for (int slot : {7, 8, 9, 6})
    {
        Scene whole(240, 200, 120, 100, 9);
        whole.Standard(slot, NoiseMask(120, 100, 2), 1.0f);
        whole.result = whole.source;
        // Both pointers go to the result, which makes the run work in place, while the source
        // vector keeps the original for the comparison below.
        whole.d.pSourceImage = whole.d.pResultImage = whole.result.data();
        ASSERT_EQ(MP_UI_CalcSPEffects(&whole.d), 0);
        Scene part(240, 200, 120, 100, 9);
        part.Standard(slot, NoiseMask(120, 100, 2), 1.0f);
        part.result = part.source;
        part.d.pSourceImage = part.d.pResultImage = part.result.data();
        part.d.iBrushX = 70;
        part.d.iBrushY = 50;
        // Half-width 20 mask pixels around (70, 50) covers mask columns 50 to 89 and rows 30 to
        // 69. The image is twice as fine, which gives columns 100 to 179 and rows 60 to 139.
        part.d.fBrushSizeRel = 20.0f / 512.0f;
        MP_UI_SetIdealThreadCount(2);
        ASSERT_EQ(MP_UI_CalcSPEffects(&part.d), 0);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 240; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const size_t i = (static_cast<size_t>(y) * 240 + x) * 3 + c;
                    const bool inside = x >= 100 && x < 180 && y >= 60 && y < 140;
                    ASSERT_EQ(part.result[i], inside ? whole.result[i] : part.source[i])
                        << slot << " at " << x << "," << y;
                }
    }
}

TEST_F(PaintEffects, SeparateResultGetsTheRegionOnly)
{
    // The first integer effect copies the region while it works; a float effect needs the copy made
    // first. Either way only the region of the result is written.
    for (int slot : {10, 1})
    {
        Scene s(40, 32, 40, 32, 12);
        s.Standard(slot, NoiseMask(40, 32, 13), 0.9f);
        s.d.iBrushX = 20;
        s.d.iBrushY = 16;
        s.d.fBrushSizeRel = 6.0f / 512.0f;
        MP_UI_SetIdealThreadCount(3);
        ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
        Image ref = s.source;
        // The reference covers the whole image, but only its part inside the region is compared.
        RefEffect(slot, s, ref, s.d.apStandardMask[slot], 0.9f);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const size_t i = (static_cast<size_t>(y) * 40 + x) * 3 + c;
                    const bool inside = x >= 14 && x < 26 && y >= 10 && y < 22;
                    ASSERT_EQ(s.result[i], inside ? ref[i] : 1234) << slot << " at " << x << "," << y;
                }
    }
}

TEST_F(PaintEffects, SlotsRunInTheirOrder)
{
    // Slot 7 (blur) runs before slot 1 (expose) although its number is higher.
    Scene s(50, 40, 50, 40, 5);
    s.Standard(1, NoiseMask(50, 40, 6), 0.8f);
    s.Standard(7, NoiseMask(50, 40, 7), 0.9f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    Image ref = s.source;
    RefEffect(7, s, ref, s.d.apStandardMask[7], 0.9f);
    RefEffect(1, s, ref, s.d.apStandardMask[1], 0.8f);
    EXPECT_EQ(FirstDifference(s.result, ref), -1);
    Image other = s.source;
    RefEffect(1, s, other, s.d.apStandardMask[1], 0.8f);
    RefEffect(7, s, other, s.d.apStandardMask[7], 0.9f);
    // The reversed order must give another image; otherwise the match above would say nothing
    // about the order.
    EXPECT_NE(FirstDifference(s.result, other), -1);

    // All twelve at once, in the order 7, 0, 1, 2, 8, 9, 5, 3, 4, 10, 11, 6, in place on the source.
    Scene all(48, 36, 24, 18, 8);
    for (int slot = 0; slot < 12; ++slot)
        all.Standard(slot, NoiseMask(24, 18, 30 + slot), 0.3f + 0.05f * slot);
    Image ref2 = all.source;
    for (int slot : {7, 0, 1, 2, 8, 9, 5, 3, 4, 10, 11, 6})
        RefEffect(slot, all, ref2, all.d.apStandardMask[slot], 0.3f + 0.05f * slot);
    // A copy serves as source and result, because the reference still needs the untouched source
    // for its blur.
    Image inPlace = all.source;
    all.d.pResultImage = inPlace.data();
    all.d.pSourceImage = inPlace.data();
    MP_UI_SetIdealThreadCount(3);
    ASSERT_EQ(MP_UI_CalcSPEffects(&all.d), 0);
    EXPECT_EQ(FirstDifference(inPlace, ref2), -1);
    WritePng("effects_all_source", all.source.data(), 48, 36, 3);
    WritePng("effects_all_result", inPlace.data(), 48, 36, 3);
}

TEST_F(PaintEffects, FailuresWriteNothing)
{
    Scene s(20, 10, 20, 10);
    s.Standard(10, Mask(200, 65535), 1.0f);
    EXPECT_EQ(MP_UI_CalcSPEffects(nullptr), -2);
    // Each value lets the call fail at a different allocation; it must report -1 with the result
    // still untouched.
    for (int fail : {0, 1, 2})
    {
        MP::SetPaintAllocFailure(fail);
        EXPECT_EQ(MP_UI_CalcSPEffects(&s.d), -1) << fail;
        EXPECT_EQ(std::count(s.result.begin(), s.result.end(), 1234), static_cast<long>(s.result.size()));
    }
    // Failures are switched off again, since the last call of this test has to succeed.
    MP::SetPaintAllocFailure(-1);
    // The copy is taken afresh before each case, so exactly one field is bad at a time. It shares
    // its pointers with s, which is why s.result shows any write.
    MP_SP_DATA d = s.d;
    // A missing HDR image is refused even though the only active slot, 10, does not read it.
    d.pHDRImage = nullptr;
    EXPECT_EQ(MP_UI_CalcSPEffects(&d), -2);
    d = s.d;
    d.pSourceImage = nullptr;
    EXPECT_EQ(MP_UI_CalcSPEffects(&d), -2);
    d = s.d;
    d.pResultImage = nullptr;
    EXPECT_EQ(MP_UI_CalcSPEffects(&d), -2);
    d = s.d;
    d.iImageHeight = 0;
    EXPECT_EQ(MP_UI_CalcSPEffects(&d), -2);
    EXPECT_EQ(std::count(s.result.begin(), s.result.end(), 1234), static_cast<long>(s.result.size()));
    // A mask resolution below 1 x 1 skips every slot: the region is the source.
    d = s.d;
    d.iMaskWidth = 0;
    EXPECT_EQ(MP_UI_CalcSPEffects(&d), 0);
    EXPECT_EQ(FirstDifference(s.result, s.source), -1);
}

TEST_F(PaintEffects, TimingLinesWithKernelOutput)
{
    Scene s(20, 10, 20, 10);
    s.Standard(0, Mask(200, 30000), 1.0f);
    s.Standard(6, Mask(200, 30000), 1.0f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    // Ends the capture, so it has to come before the checks and before the next capture starts.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" ms - MP_CalcSPEffects_OriginalBlend \r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" ms - MP_CalcSPEffects_Sharpen \r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" ms - MP_UI_CalcSPEffects Full \r\n"), std::string::npos) << out;
    // Slot 0 runs before slot 6, and the lines have to appear in that order.
    EXPECT_LT(out.find("OriginalBlend"), out.find("Sharpen"));
    MP_UI_SetShowExexcuteKernelOutput(0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PaintEffects, EntriesOutsideTheRun)
{
    // OriginalColor: the unprocessed colours at the current brightness, by e = 4 w / 65535.
    Scene s(12, 8, 12, 8, 4);
    s.Standard(0, NoiseMask(12, 8, 3), 0.9f);
    // The entry is called directly and must work from the mask and intensity even with the slot
    // inactive.
    s.d.aiStandardActive[0] = 0;
    // The entry changes the result in place, so it has to hold the source first; where the weight
    // is zero that copy is what must remain.
    s.result = s.source;
    // Mask and image have the same size here, so both coordinate maps are the identity.
    std::vector<int> xmap(12), ymap(8);
    for (int i = 0; i < 12; ++i)
        xmap[i] = i;
    for (int i = 0; i < 8; ++i)
        ymap[i] = i;
    MP_CalcSPEffects_OriginalColor(&s.d, 0, 0, 0, 12, 8, xmap.data(), ymap.data());
    const int w14 = static_cast<int>(16384.0f * 0.9f);
    for (int i = 0; i < 12 * 8; ++i)
    {
        const int w = (s.masks[0][i] * w14) >> 16;
        const unsigned short* p = s.source.data() + i * 3;
        const unsigned short* u = s.hdr.data() + i * 3;
        for (int c = 0; c < 3; ++c)
        {
            int expected = p[c];
            if (s.masks[0][i] != 0 && w > 0)
            {
                const float e = static_cast<float>(w << 2) / 65535.0f;
                // Scales the unprocessed colour to the channel sum of the current pixel and
                // weights it by e. The 0.001 keeps the division defined where the unprocessed
                // pixel is black. At a full mask w is 14744, so e is 58976 / 65535, about 0.9.
                const float f = (static_cast<float>(p[0] + p[1] + p[2]) + 0.001f) /
                                (static_cast<float>(u[0] + u[1] + u[2]) + 0.001f) * e;
                const float x = u[c] * f + p[c] * (1.0f - e);
                // A strongly coloured pixel brought up to a bright sum can exceed the range in one
                // channel, so the upper end is limited before the truncation.
                expected = x > 65535.0f ? 65535 : static_cast<int>(x);
            }
            ASSERT_EQ(s.result[i * 3 + c], expected) << i;
        }
    }
    // The signed luminance map and the edge-preserving smoothing of a map.
    Mask map(12 * 8, 0);
    MP_CalcSPSignedLuminanceMap(&s.d, map.data(), 2, 2, 5, 5, 1);
    EXPECT_EQ(map[0], 0);
    // Pixel (1, 1) starts at channel 39 and lies one pixel outside the corner (2, 2), yet it is
    // filled, while (0, 0) keeps its zero. The value is half the mean, hence the 6: at most 32767,
    // which fits a signed 16-bit number.
    EXPECT_EQ(map[1 * 12 + 1], (s.hdr[39] + s.hdr[40] + s.hdr[41]) / 6);
    Mask flat(12 * 8, 20000);
    MP_CalcSPBlurLuminanceMap(&s.d, flat.data(), 0, 0, 12, 8, 0, 3);
    // Smoothing a constant map must return it exactly, with no loss from rounding in the weights.
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 20000), 12 * 8);
    Mask step(12 * 8, 0);
    for (int i = 0; i < 12 * 8; ++i)
        step[i] = (i % 12) < 6 ? 0 : 65535;
    MP_CalcSPBlurLuminanceMap(&s.d, step.data(), 0, 0, 12, 8, 0, 1);
    // Across the step neighbours weigh 0: the halves stay as they were.
    EXPECT_EQ(step[3 * 12 + 5], 0);
    EXPECT_EQ(step[3 * 12 + 6], 65535);
}
} // namespace paint_effects_test
