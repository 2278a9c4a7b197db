// Texture and composite overlays of the effects run. A texture slot lays a tiling engine texture over
// the painted area, distorted by the image's blurred luminance, lit by a relief made from the image's
// gradient against the texture's own, and coloured from the texture or the image. A composite slot
// lays in a picture placed by zoom, scroll and aspect, repeated or framed by a grey checkerboard, and
// passed through a luminance curve.
//
// Parameters arrive from outside: a slot with non-finite values is not run, the others are limited to
// their ranges before use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "MP_calc.h"
#include "paint/MP_paint.h"
#include "paint/MP_paintwork.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_interpol.h"

using MP::paint::kInv;
using MP::paint::Limit;
using MP::paint::StoreUnit;

namespace
{
// One set of inputs for the five table, relief and apply tasks below. An entry point fills the
// fields its task reads, and the slices then see them as const through tp.vars, so the rows of a
// run share them without copying.
struct OverlayVars
{
    // Tables.
    float exponent = 1.0f;
    // Texture.
    int tw = 0, th = 0;
    const uint8_t* texels = nullptr;
    uint8_t* relief = nullptr;
    // Region and images.
    int iw = 0, ih = 0;
    int x0 = 0, x1 = 0;
    // Maps from image column to mask column and, below, image row to mask row. They are indexed by
    // absolute image position, not relative to the region, and their values must lie inside mw x
    // mh.
    const int* xmap = nullptr;
    const int* ymap = nullptr;
    const unsigned short* mask = nullptr;
    // Size of the mask. The composite picture is read with this same size, so it must be stored at
    // mask resolution.
    int mw = 0, mh = 0;
    // Slot intensity in 14-bit fixed point, where 16384 is 1.0. The largest product with a mask
    // value, 65535 * 16384 = 1073725440, still fits a 32-bit int.
    int w14 = 0;
    unsigned short* result = nullptr;
    // Holds iw * ih values of blurred luminance, followed by two gradient values per pixel centred
    // on 32768.
    const unsigned short* work = nullptr;
    // Texture apply.
    float su = 0, sv = 0, du = 0, dv = 0;
    float specular = 1, luminance = 1, structure = 0, colourSource = 0;
    // Composite apply.
    const unsigned short* picture = nullptr;
    // Scale about the image centre and scroll, both in fractions of the picture: a scale above 1
    // shows the picture smaller, below 1 larger.
    float sx = 1, sy = 1, sh = 0, svScroll = 0;
    bool tiling = false;
};
TaskFuncParams TaskParams;
// Fields keep their values from one call to the next, so an entry point has to set everything its
// task reads before starting the slices. The engine lock held there keeps a second call from
// changing them midway.
OverlayVars TaskParamsV;

inline const OverlayVars& Vars(const TaskFuncParams& tp)
{
    return *static_cast<const OverlayVars*>(tp.vars);
}

bool Finite(std::initializer_list<float> values)
{
    for (float f : values)
        if (!std::isfinite(f))
            return false;
    return true;
}

bool SlotInRange(const MP_SP_DATA* d, int slot, int count)
{
    // The null test comes first, and callers rely on the slot test before they index the per-slot
    // arrays. Sizes of at least 1 keep the later divisions by image and mask size away from zero.
    return d && slot >= 0 && slot < count && d->iImageWidth >= 1 && d->iImageHeight >= 1 && d->iMaskWidth >= 1 &&
           d->iMaskHeight >= 1;
}

// The slot's texture when it is usable: 8-bit RGB texels, at least 1 x 1.
const uint8_t* Texture(const MP_SP_DATA* d, int slot, int* tw, int* th)
{
    const int idx = d->aiTXT_TextureIdx[slot];
    if (idx < 0 || idx >= MP_TEXTURE_SLOTS)
        return nullptr;
    const auto* texels = static_cast<const uint8_t*>(MP_UI_GetTexturePointer(idx));
    *tw = MP_UI_GetTextureSizeX(idx);
    *th = MP_UI_GetTextureSizeY(idx);
    // The sizes are written before this test, and not at all for a bad index, so callers may use
    // them only when the returned pointer is not null.
    if (!texels || *tw < 1 || *th < 1 || MP_UI_GetTextureItemsize(idx) != 3)
        return nullptr;
    return texels;
}

bool TextureParamsFinite(const MP_SP_DATA* d, int slot)
{
    return Finite({d->afTextureIntensity[slot], d->afTXT_Scale[slot], d->afTXT_Specularity[slot],
                   d->afTXT_Luminance[slot], d->afTXT_ImageStructure[slot], d->afTXT_DistortH[slot],
                   d->afTXT_DistortV[slot], d->afTXT_ColorSource[slot]});
}

bool CompositeParamsFinite(const MP_SP_DATA* d, int slot)
{
    return Finite({d->afCompositeIntensity[slot], d->afCOM_Zoom[slot], d->afCOM_ScrollH[slot],
                   d->afCOM_ScrollV[slot], d->afCOM_Luminance[slot], d->afCOM_Aspect[slot]});
}

// ---- texture --------------------------------------------------------------------------------------------

void SpecularTableTask(TaskFuncParams tp)
{
    const OverlayVars& v = Vars(tp);
    // Entries run from 0.5 at index 0 to 1.5 at 65535. A larger exponent pulls the middle down
    // towards 0.5, which narrows the highlight.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) / 65535.0f, v.exponent) + 0.5f;
}

// Stores the mean of the three channels in byte 1 of each relief triple. Bytes 0 and 2 stay unset
// until the gradient pass, which needs this pass complete because it reads rows outside its own
// slice.
void ReliefLuminanceTask(TaskFuncParams tp)
{
    const OverlayVars& v = Vars(tp);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const uint8_t* t = v.texels + static_cast<size_t>(y) * v.tw * 3;
        uint8_t* r = v.relief + static_cast<size_t>(y) * v.tw * 3;
        for (int x = 0; x < v.tw; ++x)
            r[x * 3 + 1] = static_cast<uint8_t>((t[x * 3] + t[x * 3 + 1] + t[x * 3 + 2]) / 3);
    }
}

inline int Wrap(int i, int n)
{
    // The remainder keeps the sign of i, so negative results are lifted by n: Wrap(-2, 512) gives
    // 510. It also holds when the reach exceeds the texture, as Wrap(-4, 3) gives 2.
    i %= n;
    return i < 0 ? i + n : i;
}

// Horizontal and vertical relief of the luminance (byte 1), wrapping around the texture's edges:
// reach 4 and shift 5 for textures at least 500 texels wide, reach 3 and shift 4 below.
void ReliefGradientTask(TaskFuncParams tp)
{
    const OverlayVars& v = Vars(tp);
    const int reach = v.tw >= 500 ? 4 : 3;
    const int shift = v.tw >= 500 ? 5 : 4;
    const size_t stride = static_cast<size_t>(v.tw) * 3;
    // Nine entries fit the larger reach: 2 * 4 + 1.
    const uint8_t* rows[9];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int dy = -reach; dy <= reach; ++dy)
            rows[dy + reach] = v.relief + static_cast<size_t>(Wrap(y + dy, v.th)) * stride + 1;
        // Works in place: this pass reads byte 1 and writes bytes 0 and 2, so neighbouring slices
        // never overwrite a luminance another one still needs.
        uint8_t* out = v.relief + static_cast<size_t>(y) * stride;
        for (int x = 0; x < v.tw; ++x)
        {
            int cols[9];
            // Columns far enough from both edges skip the modulo in Wrap.
            const bool inside = x >= reach && x + reach < v.tw;
            for (int dx = -reach; dx <= reach; ++dx)
                cols[dx + reach] = (inside ? x + dx : Wrap(x + dx, v.tw)) * 3;
            // Sums of right minus left and below minus above over the whole window. A ramp rising
            // 1 per texel gives 180 >> 5 = 5 at reach 4 and 84 >> 4 = 5 at reach 3, so both
            // settings answer alike to the same slope.
            int gx = 0, gy = 0;
            for (int dy = -reach; dy <= reach; ++dy)
            {
                const uint8_t* r = rows[dy + reach];
                for (int dx = 1; dx <= reach; ++dx)
                    gx += r[cols[reach + dx]] - r[cols[reach - dx]];
            }
            for (int dy = 1; dy <= reach; ++dy)
            {
                const uint8_t* below = rows[reach + dy];
                const uint8_t* above = rows[reach - dy];
                for (int dx = -reach; dx <= reach; ++dx)
                    gy += below[cols[dx + reach]] - above[cols[dx + reach]];
            }
            // The clamp keeps the bytes in 1..255 with 128 for flat. Without it a steep edge would
            // wrap: 36 differences of 255 shift down to 286.
            out[x * 3] = static_cast<uint8_t>(std::min(127, std::max(-127, gx >> shift)) + 128);
            out[x * 3 + 2] = static_cast<uint8_t>(std::min(127, std::max(-127, gy >> shift)) + 128);
        }
    }
}

// Samples texture and relief at a position shifted by the luminance, lights and colours the
// sample, shades it by how well the two reliefs agree, and blends it into the result in place. The
// specular table must already hold this slot's values.
void TextureTask(TaskFuncParams tp)
{
    const OverlayVars& v = Vars(tp);
    const unsigned short* grad = v.work + static_cast<size_t>(v.iw) * v.ih;
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const unsigned short* mrow = v.mask + static_cast<size_t>(v.ymap[row]) * v.mw;
        const size_t base = static_cast<size_t>(row) * v.iw;
        for (int col = v.x0; col < v.x1; ++col)
        {
            const int m = mrow[v.xmap[col]];
            // A zero mask leaves the pixel exactly as it was and saves the sampling.
            if (m == 0)
                continue;
            const size_t i = base + col;
            const float a = static_cast<float>((m * v.w14) >> 14) / 65535.0f;
            const float N = v.work[i];
            float t[3], rel[3] = {0.0f, 0.0f, 0.0f};
            MP_tex2D8intBilinearSeemlessRGBUV(v.tw, v.th, v.texels, v.relief, t, rel,
                                              static_cast<float>(col) * v.su + N * v.du,
                                              static_cast<float>(row) * v.sv + N * v.dv);
            unsigned short* p = v.result + i * 3;
            const float c[3] = {static_cast<float>(p[0]) * kInv, static_cast<float>(p[1]) * kInv,
                                static_cast<float>(p[2]) * kInv};
            // At full luminance the first term adds 1.5, while specularity adds at most 256 / 2048
            // = 0.125. The brightest image channel comes on top, so the texture is brighter over
            // bright areas.
            const float light =
                (N / 65535.0f * 1.5f + v.specular / 2048.0f + std::max(std::max(c[0], c[1]), c[2])) * v.luminance;
            for (float& x : t)
                x *= light;
            // Keeps the division below defined for a black pixel.
            float sum = c[0] + c[1] + c[2];
            if (sum <= 0.0f)
                sum = 0.001f;
            // Scales the image colour to the summed brightness of the lit texture. With
            // colourSource 0, c = (0.2, 0.1, 0.1) and a texture sum of 0.8, x is 2 and the colour
            // becomes (0.4, 0.2, 0.2); with colourSource 1 the image share drops out.
            const float x = (t[0] + t[1] + t[2]) / sum * (1.0f - v.colourSource);
            for (int ch = 0; ch < 3; ++ch)
                t[ch] = t[ch] * v.colourSource + c[ch] * x;
            // Difference between image slope and texture slope, here horizontal and below
            // vertical. At structure 1 a gradient about 66 steps from 32768 counts as 1.0; at
            // structure 0 the texture relief alone remains.
            const float z1 =
                static_cast<float>(grad[i * 2] - 32768) * v.structure * 0.015259022f - (rel[0] * 2.0f - 1.0f);
            const float z2 =
                static_cast<float>(grad[i * 2 + 1] - 32768) * v.structure * 0.015259022f - (rel[2] * 2.0f - 1.0f);
            // Equal slopes give index 65535 and shade 1.5. A difference of 1 in one direction
            // gives index 32767, and large ones fall to index 0 and shade 0.5, so the index stays
            // inside the table.
            const float shade = MP_temp_table[static_cast<int>(65535.0f / (z1 * z1 + z2 * z2 + 1.0f))];
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = StoreUnit(c[ch] * (1.0f - a) + t[ch] * shade * a);
        }
    }
}

// ---- composite ------------------------------------------------------------------------------------------

void CurveTableTask(TaskFuncParams tp)
{
    const OverlayVars& v = Vars(tp);
    // The exponent is positive, so 0 and 65535 map to themselves and only the values between them
    // move.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_itemp_table[i] = static_cast<int32_t>(std::pow(static_cast<float>(i) / 65535.0f, v.exponent) * 65535.0f);
}

void CompositeTask(TaskFuncParams tp)
{
    const OverlayVars& v = Vars(tp);
    const float invW = 1.0f / static_cast<float>(v.iw);
    // The picture reaches to its far edge: positions between its last pixel centre and that edge take
    // the last pixel (the sampler clamps), so at zoom 1 the picture fills the image without a seam of
    // checkerboard along the right and bottom when the image is larger than the picture.
    const float endU = static_cast<float>(v.mw);
    const float endV = static_cast<float>(v.mh);
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const unsigned short* mrow = v.mask + static_cast<size_t>(v.ymap[row]) * v.mw;
        const size_t base = static_cast<size_t>(row) * v.iw;
        // Scales about the centre, then scrolls. With sy = 2 and no scroll, row 250 of 1000 lands
        // on picture row 0 and smaller rows fall outside.
        const float pv = ((static_cast<float>(row) / static_cast<float>(v.ih) - 0.5f) * v.sy + 0.5f - v.svScroll) *
                         static_cast<float>(v.mh);
        const bool rowOutside = pv < 0.0f || pv >= endV;
        for (int col = v.x0; col < v.x1; ++col)
        {
            const int m = mrow[v.xmap[col]];
            if (m == 0)
                continue;
            const float pu = ((static_cast<float>(col) * invW - 0.5f) * v.sx + 0.5f - v.sh) * static_cast<float>(v.mw);
            int pc[3];
            if (v.tiling)
            {
                MP_tex2D16intBilinearSeemlessToInt(v.mw, v.mh, v.picture, &pc[0], &pc[1], &pc[2], pu, pv);
            }
            else if (rowOutside || pu < 0.0f || pu >= endU)
            {
                // Squares of 16 x 16 pixels fixed to the image, so they do not move with zoom or
                // scroll. The greys still pass through the curve and the mask blend below.
                const int grey = ((col >> 4) & 1) == ((row >> 4) & 1) ? 20000 : 40000;
                pc[0] = pc[1] = pc[2] = grey;
            }
            else
            {
                MP_tex2D16intBilinearToInt(v.mw, v.mh, v.picture, &pc[0], &pc[1], &pc[2], pu, pv);
            }
            // Full mask and intensity give 1073725440 >> 16 = 16383, so 16383 - A cannot go
            // negative. The two weights add up to 16383, which keeps the blended sum within a
            // 32-bit int.
            const int A = (m * v.w14) >> 16;
            unsigned short* p = v.result + (base + col) * 3;
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<unsigned short>((p[ch] * (16383 - A) + A * MP_itemp_table[pc[ch]]) >> 14);
        }
    }
}

// Fills the fields both apply tasks share. The bounds must already be clamped by Region; rows are
// not stored here because they go to RunSlices as its range.
void SetRegion(OverlayVars& v, MP_SP_DATA* d, int x0, int x1, const int* xmap, const int* ymap,
               const unsigned short* mask, float intensity)
{
    v.iw = d->iImageWidth;
    v.ih = d->iImageHeight;
    v.x0 = x0;
    v.x1 = x1;
    v.xmap = xmap;
    v.ymap = ymap;
    v.mask = mask;
    v.mw = d->iMaskWidth;
    v.mh = d->iMaskHeight;
    v.w14 = static_cast<int>(16384.0f * MP::paint::Fraction(intensity));
    v.result = d->pResultImage;
    TaskParams.vars = &v;
}

// The region clamped to the image; false when it is empty or the images are missing.
bool Region(const MP_SP_DATA* d, int* x0, int* y0, int* x1, int* y1, const int* xmap, const int* ymap)
{
    if (!d->pResultImage || !xmap || !ymap)
        return false;
    *x0 = std::max(0, *x0);
    *y0 = std::max(0, *y0);
    *x1 = std::min(d->iImageWidth, *x1);
    *y1 = std::min(d->iImageHeight, *y1);
    return *x0 < *x1 && *y0 < *y1;
}
} // namespace

namespace MP
{
namespace paint
{
bool TextureSlotRuns(const MP_SP_DATA* d, int slot)
{
    // The apply function checks neither the active flag nor the intensity, so this is where a
    // switched-off or zero-strength slot is held back. The range test must stay first, since the
    // others index by slot.
    if (!SlotInRange(d, slot, MP_SP_TEXTURE_SLOTS) || !d->apTextureMask[slot] || d->aiTextureActive[slot] != 1 ||
        !TextureParamsFinite(d, slot) || !(d->afTextureIntensity[slot] > 0.0f))
        return false;
    int tw, th;
    return Texture(d, slot, &tw, &th) != nullptr;
}

bool CompositeSlotRuns(const MP_SP_DATA* d, int slot)
{
    return SlotInRange(d, slot, MP_SP_COMPOSITE_SLOTS) && d->apCompositeMask[slot] && d->apCompositeImage[slot] &&
           d->aiCompositeActive[slot] == 1 && CompositeParamsFinite(d, slot) &&
           d->afCompositeIntensity[slot] > 0.0f;
}
} // namespace paint
} // namespace MP

// Builds the specular table that TextureTask reads. There is one table for all texture slots, so
// it has to be built for a slot before that slot is applied.
void MP_Pre_CalcSPEffects_Texture(MP_SP_DATA* pData, int slot)
{
    MP::EngineLock lock;
    if (!SlotInRange(pData, slot, MP_SP_TEXTURE_SLOTS) || !TextureParamsFinite(pData, slot))
        return;
    const float specularity = Limit(pData->afTXT_Specularity[slot], 1.0f, 256.0f);
    // Multiplied as floats, so large images cannot overflow an int. The ratio raises the exponent
    // when the image is larger than the mask.
    const float ratio = static_cast<float>(pData->iImageWidth) * static_cast<float>(pData->iImageHeight) /
                        (static_cast<float>(pData->iMaskWidth) * static_cast<float>(pData->iMaskHeight) + 1.0f);
    OverlayVars& v = TaskParamsV;
    // With a ratio near 1, specularity 1 gives an exponent of about 1.2 and 256 about 52.2. The
    // lower limit of 1 keeps the base of pow from going negative, which would yield NaN.
    v.exponent = ratio * (255.0f * std::pow((specularity - 1.0f) / 255.0f, 1.5f) + 1.0f) * 0.2f + 1.0f;
    TaskParams.vars = &v;
    MP::paint::RunSlices(SpecularTableTask, TaskParams, 0, 65536);
}

// Builds the relief of the slot's texture, tw * th * 3 bytes, and returns it for the caller to
// hand to MP_CalcSPEffects_Texture. Null means the slot, the texture or the memory was not usable.
unsigned char* MPPreUV_CalcSPEffects_Texture(MP_SP_DATA* pData, int slot)
{
    MP::EngineLock lock;
    if (!SlotInRange(pData, slot, MP_SP_TEXTURE_SLOTS))
        return nullptr;
    int tw, th;
    const uint8_t* texels = Texture(pData, slot, &tw, &th);
    if (!texels)
        return nullptr;
    auto* relief = static_cast<uint8_t*>(MP::paint::Scratch(static_cast<uint64_t>(tw) * th * 3));
    if (!relief)
        return nullptr;
    OverlayVars& v = TaskParamsV;
    v.tw = tw;
    v.th = th;
    v.texels = texels;
    v.relief = relief;
    TaskParams.vars = &v;
    // Luminance first, for the whole texture: the gradients of the first rows already read the
    // last ones through the wrap.
    MP::paint::RunSlices(ReliefLuminanceTask, TaskParams, 0, th);
    MP::paint::RunSlices(ReliefGradientTask, TaskParams, 0, th);
    return relief;
}

void MP_CalcSPEffects_Texture(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, int imageWidth,
                              int imageHeight, const int* xmap, const int* ymap, unsigned short* work,
                              unsigned char* relief)
{
    // The relief must come from this slot's current texture, since its size is taken from the
    // texture looked up again here. The passed image size has to match pData because it scales the
    // texture.
    MP::EngineLock lock;
    if (!relief || !work || !SlotInRange(pData, slot, MP_SP_TEXTURE_SLOTS) || !pData->apTextureMask[slot] ||
        !TextureParamsFinite(pData, slot) || imageWidth != pData->iImageWidth ||
        imageHeight != pData->iImageHeight || !Region(pData, &x0, &y0, &x1, &y1, xmap, ymap))
        return;
    int tw, th;
    const uint8_t* texels = Texture(pData, slot, &tw, &th);
    if (!texels)
        return;
    OverlayVars& v = TaskParamsV;
    SetRegion(v, pData, x0, x1, xmap, ymap, pData->apTextureMask[slot], pData->afTextureIntensity[slot]);
    const float S = Limit(pData->afTXT_Scale[slot], 1.0f, 10.0f);
    const float M = static_cast<float>(std::max(imageWidth, imageHeight));
    v.tw = tw;
    v.th = th;
    v.texels = texels;
    v.relief = relief;
    v.work = work;
    // Texels per image pixel. At scale 1 the texture repeats twice along the longer image side:
    // 512 texels over 1024 pixels give 1.0. Using M for both axes makes each repeat cover as many
    // pixels across as down.
    v.su = static_cast<float>(tw) / M * S * 2.0f;
    v.sv = static_cast<float>(th) / M * S * 2.0f;
    // Shift per luminance step. At full luminance, distortion 1 moves the sample by 1.25 texture
    // widths at scale 1 and by 3.5 at scale 10.
    v.du = static_cast<float>(tw) / 65535.0f * Limit(pData->afTXT_DistortH[slot], -1.0f, 1.0f) * (S * 0.25f + 1.0f);
    v.dv = static_cast<float>(th) / 65535.0f * Limit(pData->afTXT_DistortV[slot], -1.0f, 1.0f) * (S * 0.25f + 1.0f);
    v.specular = Limit(pData->afTXT_Specularity[slot], 1.0f, 256.0f);
    v.luminance = Limit(pData->afTXT_Luminance[slot], 0.0f, 2.0f);
    v.structure = Limit(pData->afTXT_ImageStructure[slot], 0.0f, 2.0f);
    v.colourSource = Limit(pData->afTXT_ColorSource[slot], 0.0f, 1.0f);
    MP::paint::RunSlices(TextureTask, TaskParams, y0, y1);
}

void MP_Pre_CalcSPEffects_Composite(MP_SP_DATA* pData, int slot)
{
    MP::EngineLock lock;
    if (!SlotInRange(pData, slot, MP_SP_COMPOSITE_SLOTS) || !CompositeParamsFinite(pData, slot))
        return;
    const float g = 2.0f - Limit(pData->afCOM_Luminance[slot], 0.1f, 1.9f);
    OverlayVars& v = TaskParamsV;
    // Luminance 1 gives exponent 1, an unchanged picture. A setting of 0.1 gives 1.9 squared =
    // 3.61 and darkens, 1.9 gives 0.325 and brightens.
    v.exponent = g > 1.0f ? g * g : (g - 1.0f) * 0.75f + 1.0f;
    TaskParams.vars = &v;
    MP::paint::RunSlices(CurveTableTask, TaskParams, 0, 65536);
}

// Places and blends the slot's picture into the result. MP_Pre_CalcSPEffects_Composite must have
// run for the same slot first, because the curve table is shared between slots.
void MP_CalcSPEffects_Composite(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                const int* ymap)
{
    MP::EngineLock lock;
    if (!SlotInRange(pData, slot, MP_SP_COMPOSITE_SLOTS) || !pData->apCompositeMask[slot] ||
        !pData->apCompositeImage[slot] || !CompositeParamsFinite(pData, slot) ||
        !Region(pData, &x0, &y0, &x1, &y1, xmap, ymap))
        return;
    OverlayVars& v = TaskParamsV;
    SetRegion(v, pData, x0, x1, xmap, ymap, pData->apCompositeMask[slot], pData->afCompositeIntensity[slot]);
    const float zoom = Limit(pData->afCOM_Zoom[slot], 0.5f, 1.5f);
    // The cube makes the control stronger towards its ends: zoom 1.5 shows about 0.3 of the
    // picture's width, zoom 0.5 shrinks it to an eighth of the image.
    const float z = 1.0f / (zoom * zoom * zoom);
    v.sh = Limit(pData->afCOM_ScrollH[slot], -1.0f, 1.0f) / zoom;
    v.svScroll = Limit(pData->afCOM_ScrollV[slot], -1.0f, 1.0f) / zoom;
    float q;
    if (pData->aiCOM_AutoAspect[slot] == 1)
    {
        const float mask = static_cast<float>(std::max(1, pData->iMaskWidth)) /
                           static_cast<float>(std::max(1, pData->iMaskHeight));
        const float picture = static_cast<float>(std::max(1, pData->aiCOM_OriginalWidth[slot])) /
                              static_cast<float>(std::max(1, pData->aiCOM_OriginalHeight[slot]));
        // Undoes the stretch of a picture stored at mask size. For a 2:1 mask and a square
        // original q is 1.414, so sx / sy is 2 and the picture appears square again.
        q = std::sqrt(mask / picture);
    }
    else
    {
        const float aspect = Limit(pData->afCOM_Aspect[slot], 0.1f, 1.9f);
        // Both branches meet at 1, which changes nothing. 1.9 gives 3.61, making the picture
        // narrower and taller; 0.1 gives about 0.316 and does the opposite.
        q = aspect > 1.0f ? aspect * aspect : (aspect < 1.0f ? std::sqrt(aspect) : 1.0f);
    }
    // Multiplying one axis and dividing the other leaves sx * sy at z * z, so the aspect changes
    // the shape but not the area shown.
    v.sx = z * q;
    v.sy = z / q;
    v.picture = pData->apCompositeImage[slot];
    v.tiling = pData->aiCOM_Tiling[slot] == 1;
    MP::paint::RunSlices(CompositeTask, TaskParams, y0, y1);
}
