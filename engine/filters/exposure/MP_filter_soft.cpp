// Soft contrast, detail, contour and border light: a one-channel layer at half the 16-bit scale,
// blurred with the box blur, then a per-pixel gain from the pixel's luminance and the blurred layer.
//
// All four read and write `dest` and ignore their source argument: the polarising filter hands its
// untouched input as source and its working copy as destination and relies on that.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filters/exposure/MP_filter_colmap.h"
#include "scheme/MP_filter_scheme.h"
#include "filters/exposure/MP_filter_soft.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;
// 1 / 32767: brings the layer, and the colour map's weights, to a scale where 32767 is 1.
constexpr float kInv32767 = 0.00003051851f;

// Shared by all four filters through RunSoft, so only one of them may run at a time.
TaskFuncParams TaskParams;

// src and dst hold the same pointer. The layer pass must therefore be finished for the whole image
// before the main pass changes the first pixel.
struct Vars
{
    int width;
    int height;
    float lumr, lumg, lumb;
    float strength;
    float edges[4]; // SoftBorderlight: 1 - left, 1 - right, 1 - top, 1 - bottom
    const float* maskRow;
    unsigned short* src; // dest, as the main pass reads it
    unsigned short* dst;
    unsigned short* colmap; // null unless the luminance comes from the colour map
    int16_t* layer;
};
Vars TaskParamsV;

// b = 0.5 returns A unchanged, which makes it the neutral layer value; higher b brightens, lower b
// darkens. A = 0.25 with b = 0.8 gives 0.4, A = 0.75 with b = 0.8 gives 0.9.
inline float Overlay(float A, float b)
{
    return A < 0.5f ? 2.0f * A * b : 1.0f - 2.0f * (1.0f - A) * (1.0f - b);
}

// Takes a luminance where 1 is white. Negative values and NaN fail the first test and use entry 0;
// values from 1 up use the last entry.
inline int MaskIndex(float A)
{
    const float i = A * 65535.0f;
    if (!(i > 0.0f))
        return 0;
    return i >= 65535.0f ? 65535 : static_cast<int>(i);
}

// Truncates to a sample. A negative gain result or a NaN ends at 0, so callers need not test for
// either.
inline unsigned short Scaled(float v)
{
    if (v > 65535.0f)
        return 65535;
    return v > 0.0f ? static_cast<unsigned short>(static_cast<int>(v)) : 0;
}

// The y range counts table entries here, not image rows.
void MaskPre(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

void MP_TaskPre1_calcPixelSoftContrast(TaskFuncParams tp)
{
    MaskPre(tp);
}
void MP_TaskPre1_calcPixelSoftDetail(TaskFuncParams tp)
{
    MaskPre(tp);
}
void MP_TaskPre1_calcPixelSoftContour(TaskFuncParams tp)
{
    MaskPre(tp);
}
void MP_TaskPre1_calcPixelSoftBorderlight(TaskFuncParams tp)
{
    MaskPre(tp);
}

// Half the luminance, 0..32767, inverted when asked.
void HalfLumRows(const TaskFuncParams& tp, bool invert)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // Weights scaled by 16384 but shifted by 15 give half the luminance: 65535 becomes 32767, the
    // largest value an int16_t holds.
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        const unsigned short* c = v->colmap ? v->colmap + row * 3 : nullptr;
        int16_t* out = v->layer + row;
        for (int x = 0; x < v->width; ++x, s += 3)
        {
            int H;
            if (c)
            {
                // Each product is halved before the sum to leave headroom in 32 bits: a weight of
                // 32767 times a sample of 65535 is 2147385345, just inside an int.
                H = (((c[0] * s[0]) >> 1) + ((c[1] * s[1]) >> 1) + ((c[2] * s[2]) >> 1)) >> 15;
                c += 3;
            }
            else
                H = (w.r * s[0] + w.g * s[1] + w.b * s[2]) >> 15;
            // Clamping before the inversion keeps both forms within 0..32767.
            H = std::clamp(H, 0, 32767);
            out[x] = static_cast<int16_t>(invert ? 32767 - H : H);
        }
    }
}

void MP_TaskPre2_calcPixelSoftContrast(TaskFuncParams tp)
{
    // The sign of the strength acts only here, by inverting the layer; the main pass uses the
    // magnitude.
    HalfLumRows(tp, static_cast<const Vars*>(tp.vars)->strength < 0.0f);
}

// Not inverted for a negative strength, because the detail main pass uses the signed value itself.
void MP_TaskPre2_calcPixelSoftDetail(TaskFuncParams tp)
{
    HalfLumRows(tp, false);
}

// Marks each pixel as brighter than, darker than or equal to the mean of its neighbours in a 7 x 7
// window. Only the direction is stored, not the amount; the later blur turns the marks into a
// smooth layer.
void MP_TaskPre2_calcPixelSoftContour(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const bool negative = v->strength < 0.0f;
    // Fixed 1-2-1 weights instead of the parameter block's; the contour main pass computes its
    // luminance with the same ones.
    auto Y = [&](int x, int y)
    {
        const unsigned short* p = v->src + (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 3;
        return (p[0] + 2 * p[1] + p[2]) >> 2;
    };
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int16_t* out = v->layer + static_cast<size_t>(y) * static_cast<size_t>(w);
        // At the borders the window shrinks instead of repeating pixels, so count can be below 48.
        const int y0 = std::max(0, y - 3), y1 = std::min(h - 1, y + 3);
        for (int x = 0; x < w; ++x)
        {
            const int x0 = std::max(0, x - 3), x1 = std::min(w - 1, x + 3);
            const int c = Y(x, y);
            int sum = 0, count = 0;
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx)
                {
                    if (xx == x && yy == y)
                        continue;
                    sum += c - Y(xx, yy);
                    ++count;
                }
            // Integer division drops small differences: a sum of 40 over 48 neighbours gives 0 and
            // counts as flat. count is 0 only for an image of a single pixel.
            const int mean = count > 0 ? sum / count : sum;
            const int g = mean > 0 ? 16383 : (mean < 0 ? -16383 : 0);
            // Positive strength stores 32767, 16384 or 1 for brighter, flat or darker; negative
            // stores 0, 16383 or 32766. Flat is about 0.5 in both cases, the neutral value of
            // Overlay.
            out[x] = static_cast<int16_t>(negative ? 16383 - g : 16384 + g);
        }
    }
}

// Lights only the outermost pixel frame and leaves the inside at the neutral 16384; the blur
// afterwards carries the edge values inwards.
void MP_TaskPre2_calcPixelSoftBorderlight(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const bool negative = v->strength < 0.0f;
    auto E = [&](float value)
    {
        // Edge sliders beyond their range must not wrap the 16-bit layer.
        const float f = value * 32767.0f;
        // Truncates within 0..32767: an edge value of 0.75 becomes 24575, or 8192 when the
        // strength is negative.
        const int e = f >= 32767.0f ? 32767 : (f > 0.0f ? static_cast<int>(f) : 0);
        return static_cast<int16_t>(negative ? 32767 - e : e);
    };
    const int16_t left = E(v->edges[0]), right = E(v->edges[1]), top = E(v->edges[2]),
                  bottom = E(v->edges[3]);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        int16_t* out = v->layer + static_cast<size_t>(y) * static_cast<size_t>(w);
        // The top and bottom rows own the corners. In an image one row high the top value is used.
        if (y == 0)
            std::fill(out, out + w, top);
        else if (y == h - 1)
            std::fill(out, out + w, bottom);
        else
        {
            std::fill(out, out + w, static_cast<int16_t>(16384));
            out[0] = left;
            // Written after the left value, so in an image one column wide the right value stays.
            out[w - 1] = right;
        }
    }
}

// Works in place: each pixel reads only itself, its layer value and the mask, so packs do not
// depend on each other's order.
void MP_TaskLayer_calcPixelSoftContrastReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float as = std::fabs(v->strength);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        unsigned short* p = v->dst + row * 3;
        const int16_t* layer = v->layer + row;
        const unsigned short* c = v->colmap ? v->colmap + row * 3 : nullptr;
        for (int x = 0; x < v->width; ++x, p += 3)
        {
            const float R = p[0], G = p[1], B = p[2];
            float A;
            // The luminance must come from the same source as in the layer pass, map or weights,
            // or pixel and layer would not be comparable.
            if (c)
            {
                A = (c[0] * kInv32767 * R + c[1] * kInv32767 * G + c[2] * kInv32767 * B) * kInv65535;
                c += 3;
            }
            else
                A = (R * v->lumr + G * v->lumg + B * v->lumb) * kInv65535;
            const float m = MP_temp2_table[MaskIndex(A)];
            const float b = layer[x] * kInv32767;
            // Overlay divided by A turns the overlay result into a gain, and 0.001 keeps black
            // from dividing by zero. A = 0.25, b = 0.8 and as = 1 give 0.4 / 0.251, about 1.59.
            // Above 1, as extrapolates: as = 4 gives about 3.37.
            const float E = (1.0f - as) + Overlay(A, b) * as / (0.001f + A);
            // Extrapolation can drive E below zero, so it is floored before the mask mixes it with
            // a gain of 1. One gain for all three channels keeps the hue until a channel clips.
            const float k = (1.0f - m) + m * std::max(E, 0.0f);
            p[0] = Scaled(R * k);
            p[1] = Scaled(G * k);
            p[2] = Scaled(B * k);
        }
    }
}

// The gain follows the root of the pixel's luminance over its blurred surroundings, so positive
// strength widens local differences and negative strength narrows them.
void MP_TaskLayer_calcPixelSoftDetailReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float s = v->strength;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        unsigned short* p = v->dst + row * 3;
        const int16_t* layer = v->layer + row;
        const unsigned short* c = v->colmap ? v->colmap + row * 3 : nullptr;
        for (int x = 0; x < v->width; ++x, p += 3)
        {
            const float R = p[0], G = p[1], B = p[2];
            float L;
            if (c)
            {
                L = c[0] * kInv32767 * R + c[1] * kInv32767 * G + c[2] * kInv32767 * B;
                c += 3;
            }
            else
                L = R * v->lumr + G * v->lumg + B * v->lumb;
            // L is on the 0..65535 scale here, so it indexes the table directly instead of going
            // through MaskIndex.
            const float m = MP_temp2_table[L > 0.0f ? (L >= 65535.0f ? 65535 : static_cast<int>(L)) : 0];
            const float b = layer[x] * kInv32767;
            // L at 0.36 of full scale over b = 0.25 has a root of about 1.198: s = 0.5 gives a
            // gain of 1.099, s = -0.5 gives 0.901. k may turn negative; Scaled then writes 0.
            const float k = (1.0f - m) + ((1.0f - s) + std::sqrt(L * kInv65535 / (b + 0.001f)) * s) * m;
            p[0] = Scaled(R * k);
            p[1] = Scaled(G * k);
            p[2] = Scaled(B * k);
        }
    }
}

void MP_TaskLayer_calcPixelSoftContourReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float as = std::fabs(v->strength);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        unsigned short* p = v->dst + row * 3;
        const int16_t* layer = v->layer + row;
        for (int x = 0; x < v->width; ++x, p += 3)
        {
            const float xr = p[0] * kInv65535, xg = p[1] * kInv65535, xb = p[2] * kInv65535;
            // The same 1-2-1 weights as the layer pass; this filter takes no colour map.
            const float A = (xr + xg + xg + xb) * 0.25f;
            const float m = MP_temp2_table[MaskIndex(A)];
            const float b = layer[x] * kInv32767;
            const float g = std::max((1.0f - as) + Overlay(A, b) / (A + 0.001f) * as, 0.0f);
            // The brightened channel is limited to 1 before the mask mixes it in. With xr = 0.8, g
            // = 1.5 and m = 0.5 the result is 0.9; limiting after the mix would give 1.
            p[0] = MP::ToSample(xr * (1.0f - m) + std::min(1.0f, g * xr) * m);
            p[1] = MP::ToSample(xg * (1.0f - m) + std::min(1.0f, g * xg) * m);
            p[2] = MP::ToSample(xb * (1.0f - m) + std::min(1.0f, g * xb) * m);
        }
    }
}

void MP_TaskLayer_calcPixelSoftBorderlightReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float as = std::fabs(v->strength);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        unsigned short* p = v->dst + row * 3;
        const int16_t* layer = v->layer + row;
        for (int x = 0; x < v->width; ++x, p += 3)
        {
            const float R = p[0], G = p[1], B = p[2];
            // A plain channel mean. The layer holds only edge light and no luminance, so there is
            // nothing it has to match.
            const float A = (R + G + B) * 0.33333f * kInv65535;
            const float m = MP_temp2_table[MaskIndex(A)];
            const float b = layer[x] * kInv32767;
            const float g = (1.0f - as) + Overlay(A, b) / (A + 0.001f) * as;
            const float k = (1.0f - m) + m * std::max(g, 0.0f);
            p[0] = Scaled(R * k);
            p[1] = Scaled(G * k);
            p[2] = Scaled(B * k);
        }
    }
}

// The values go to SoftBlurSize as 0..3, so the order must stay in step with the cases there.
enum class Soft
{
    Contrast,
    Detail,
    Contour,
    Borderlight
};

// KindOf fills this by position, so fields must not be reordered without changing all four
// entries; the three flags would swap without an error.
struct Kind
{
    TaskFunc pre1, pre2, main;
    bool colmap;   // takes a colour map on every run
    bool scratch;  // layer in the engine block instead of malloc
    bool wrapBlur; // wraps the blur in panorama mode
    int maskRow;
};

Kind KindOf(Soft soft)
{
    switch (soft)
    {
    case Soft::Contrast:
        return {MP_TaskPre1_calcPixelSoftContrast,
                MP_TaskPre2_calcPixelSoftContrast,
                MP_TaskLayer_calcPixelSoftContrastReduced,
                true,
                false,
                true,
                2};
    case Soft::Detail:
        return {MP_TaskPre1_calcPixelSoftDetail,
                MP_TaskPre2_calcPixelSoftDetail,
                MP_TaskLayer_calcPixelSoftDetailReduced,
                true,
                false,
                true,
                2};
    case Soft::Contour:
        return {MP_TaskPre1_calcPixelSoftContour,
                MP_TaskPre2_calcPixelSoftContour,
                MP_TaskLayer_calcPixelSoftContourReduced,
                false,
                false,
                true,
                2};
    case Soft::Borderlight:
    default:
        // Rows 2 to 5 hold the four edge sliders of this filter, so its mask curve is in row 6
        // rather than 2.
        return {MP_TaskPre1_calcPixelSoftBorderlight,
                MP_TaskPre2_calcPixelSoftBorderlight,
                MP_TaskLayer_calcPixelSoftBorderlightReduced,
                false,
                true,
                false,
                6};
    }
}

// A slider at 0.5 gives 0, which leaves the image unchanged apart from rounding. 0.75 gives 2 for
// contrast and border light, 0.5 for detail and 1.5 for contour.
float Strength(Soft soft, float p1)
{
    switch (soft)
    {
    case Soft::Contrast:
    case Soft::Borderlight:
        return p1 * 8.0f - 4.0f;
    case Soft::Detail:
        return p1 * 2.0f - 1.0f;
    case Soft::Contour:
    default:
        return p1 * 6.0f - 3.0f;
    }
}

// Common driver: allocate, fill the colour map if used, build mask table and layer, blur the
// layer, then apply it to dst.
int RunSoft(Soft soft, unsigned width, unsigned height, unsigned short* dst, unsigned srcPixelBytes,
            unsigned dstPixelBytes, MP_Params* params)
{
    const Kind kind = KindOf(soft);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    int16_t* layer =
        static_cast<int16_t*>(kind.scratch ? MP::FilterScratch(pixels * 2) : MP::FilterMalloc(pixels * 2));
    unsigned short* colmap = nullptr;
    if (layer && kind.colmap)
        colmap = MP::TakeColmap(w, h);
    // Reached before dst is changed. free accepts the null layer, and a scratch layer belongs to
    // the engine block, so it is not freed here.
    if (!layer || (kind.colmap && !colmap))
    {
        if (!kind.scratch)
            std::free(layer);
        return -1;
    }
    // The map buffer is taken for every contrast and detail run, but the tasks see it only if it
    // was filled; otherwise they use the luminance weights.
    const bool useMap =
        kind.colmap && MP::FillColmapIfMode(dst, colmap, w, h, static_cast<int>(srcPixelBytes),
                                            static_cast<int>(dstPixelBytes), params->p[0][0]);
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.strength = Strength(soft, params->p[1][0]);
    // Done for every kind, although only the border light tasks read the edges.
    for (int i = 0; i < 4; ++i)
        TaskParamsV.edges[i] = 1.0f - params->p[2 + i][0];
    TaskParamsV.maskRow = params->p[kind.maskRow];
    TaskParamsV.src = dst;
    TaskParamsV.dst = dst;
    TaskParamsV.colmap = useMap ? colmap : nullptr;
    TaskParamsV.layer = layer;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(kind.pre1, TaskParams);
    // Must cover all rows before the blur starts, since the blur mixes values across rows.
    MP::RunPacks(kind.pre2, TaskParams, h, 0);

    // A failed blur leaves the layer unblurred.
    const int R = MP::SoftBlurSize(static_cast<int>(soft), params->p[0][0], w, h);
    if (kind.wrapBlur && MP::KernelPanorama())
    {
        static MP_Params block;
        // The block is static, so values from an earlier run are cleared first.
        std::memset(&block, 0, sizeof(block));
        block.p[0][0] = static_cast<float>(R);
        block.p[1][0] = 2.0f;
        MP_BlurSignedShortBufferNoClip(w, h, layer, layer, 2, 2, &block);
    }
    else
        MP_MT_BlurSignedShortBufferKernelSize(R, 2, w, h, layer, layer, 2, 2);

    // Reads the mask table, the blurred layer and the map, so all three must be ready, and the
    // buffers are released only after it.
    MP::RunPacks(kind.main, TaskParams, h, 8);
    std::free(colmap);
    if (!kind.scratch)
        std::free(layer);
    return 0;
}
} // namespace

namespace MP
{
// Takes a share of the longer side, so the look does not depend on the resolution, and returns an
// even number. Contrast with p0 = 0.5 at 4000 x 3000 has half = 250 and returns 500; contour with
// the same input returns 300. Only contrast reaches 0 at p0 = 0, the others keep a minimum share.
int SoftBlurSize(int which, float p0, int width, int height)
{
    const float M = static_cast<float>(std::max(width, height));
    float half;
    switch (which)
    {
    case 0:
        half = p0 * 0.25f * M * 0.5f;
        break;
    case 1:
        half = M * (p0 * 0.25f + 0.01f) * 0.5f;
        break;
    case 2:
        half = M * (0.05f + p0 * 0.05f) * 0.5f;
        break;
    default:
        half = M * (p0 * 0.25f + 0.05f) * 0.5f;
        break;
    }
    // The blur caps its radius at the width; only keep the conversion defined.
    if (!(half > 0.0f))
        return 0;
    // Capping half at 1e8 keeps the doubled result, at most 200000000, inside an int.
    return 2 * static_cast<int>(std::min(half, 1.0e8f));
}
} // namespace MP

int MP_calcPixelSoftContrast(unsigned width, unsigned height, unsigned short*, unsigned short* dst,
                             unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    return RunSoft(Soft::Contrast, width, height, dst, srcPixelBytes, dstPixelBytes, params);
}

int MP_calcPixelSoftDetail(unsigned width, unsigned height, unsigned short*, unsigned short* dst,
                           unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    return RunSoft(Soft::Detail, width, height, dst, srcPixelBytes, dstPixelBytes, params);
}

int MP_calcPixelSoftContour(unsigned width, unsigned height, unsigned short*, unsigned short* dst,
                            unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    return RunSoft(Soft::Contour, width, height, dst, srcPixelBytes, dstPixelBytes, params);
}

int MP_calcPixelSoftBorderlight(unsigned width, unsigned height, unsigned short*, unsigned short* dst,
                                unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    return RunSoft(Soft::Borderlight, width, height, dst, srcPixelBytes, dstPixelBytes, params);
}
