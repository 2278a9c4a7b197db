// Light structures: a light texture over the whole image, and a glow, a firework and a spotlight, each
// a picture turned, scaled and placed at a position and then added to the image. Also the HSV
// recolouring the light and toning structures share. Results go through the engine scratch block, so
// source and destination may be the same buffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"
#include "views/MP_stats.h"

namespace
{
using MP::kInv65535;
using MP::ToSample;

// The drivers share this parameter block and TaskParamsV. A driver fills a local Vars, copies it
// to TaskParamsV and points TaskParams.vars there, so a change between two passes must go to
// TaskParamsV, not to the local copy. Both are file-wide, so only one of these filters may run at
// a time.
TaskFuncParams TaskParams;

// The values of one filter run, read by the tasks through tp.vars. The drivers start from Vars
// v{}, so fields a filter does not use stay zero or null.
struct Vars
{
    int W, H;
    // Size of the loaded texture. The spot leaves both at zero because it places its own canvas
    // instead.
    int tw, th;
    float a;          // intensity
    float phi, sigma; // hue and saturation shifts
    float x, y;       // position
    float colour[3];  // spot tint
    float gamma;      // spot exponent
    bool masked;      // glow: the mask curve weighs the pass
    // Luminance weights, copied from the parameter block by BindCommon.
    float lumr, lumg, lumb;
    // Points into params->p rather than to a copy, so that row must stay unchanged until the mask
    // table is filled.
    const float* maskRow;
    // Source of the current pass: first the caller's image, then the pass's own output for the
    // follow-up blends of glow and firework.
    const unsigned short* in;
    unsigned short* out;
    // The placed picture at image size, three samples per pixel, black where the picture does not
    // reach.
    const unsigned short* layer;
    const unsigned short* tex16;
};
Vars TaskParamsV;

inline float Lum(const Vars& v, float r, float g, float b)
{
    return v.lumr * r + v.lumg * g + v.lumb * b;
}

// Looks up the mask weight of a luminance; 0.5 reads entry 32767. The cast to unsigned short keeps
// the index in 0..65535, but a luminance above 1 wraps round to the low entries, so lum is
// expected in 0..1.
inline float MaskAt(float lum)
{
    return MP_temp2_table[static_cast<unsigned short>(static_cast<int>(lum * 65535.0f))];
}

// Fills the mask table that MaskAt reads, so it has to finish before the image pass. The y range
// counts table entries here, not image rows.
void MP_TaskPre1_calcPixelStructureLight(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v.maskRow);
}

// Adds the recoloured texture to each pixel, scaled by the intensity and by the mask weight of the
// source pixel's own luminance.
void MP_Task_calcPixelStructureLightReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float fW = static_cast<float>(v.W), fH = static_cast<float>(v.H);
    const float ftw = static_cast<float>(v.tw), fth = static_cast<float>(v.th);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const size_t row = static_cast<size_t>(i) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.in + row;
        unsigned short* o = v.out + row;
        // The image spans half the texture in each direction, and the window slides so that the
        // texture centre lands on the chosen position. With y = 0.5 and th = 1000, the middle row
        // gives (0.25 + 0.25) * 1000 = 500; with y = 0 the window covers the lower half, 500 to
        // 1000.
        const float ty = (static_cast<float>(i) / fH * 0.5f + 0.5f * (1.0f - v.y)) * fth;
        for (int j = 0; j < v.W; ++j, s += 3, o += 3)
        {
            const float tx = (static_cast<float>(j) * (0.5f / fW) + 0.5f * (1.0f - v.x)) * ftw;
            MP_float3 t = MP_tex2D16intBilinear(v.tw, v.th, v.tex16, MP::ClampedTexel(tx, v.tw),
                                                MP::ClampedTexel(ty, v.th));
            MP::HsvRecolour(&t.x, &t.y, &t.z, v.phi, v.sigma, true);
            const float R = s[0] * kInv65535, G = s[1] * kInv65535, B = s[2] * kInv65535;
            const float U = MaskAt(Lum(v, R, G, B));
            o[0] = ToSample(R + U * v.a * t.x);
            o[1] = ToSample(G + U * v.a * t.y);
            o[2] = ToSample(B + U * v.a * t.z);
        }
    }
}

// Glow and firework: a screen blend of the layer with an extra lift of the lighter samples, weighed by
// the mask curve for the glow.
void GlowRows(const TaskFuncParams& tp)
{
    // Reads MP_temp_table for the lift and, when masked is set, MP_temp2_table, so the matching
    // Pre1 task must have run with the same intensity. A pixel depends only on the same pixel of
    // in and layer, which is why in and out may be one buffer.
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const size_t row = static_cast<size_t>(i) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.in + row;
        const unsigned short* l = v.layer + row;
        unsigned short* o = v.out + row;
        for (int j = 0; j < v.W; ++j, s += 3, l += 3, o += 3)
        {
            float L[3] = {l[0] * kInv65535, l[1] * kInv65535, l[2] * kInv65535};
            // Recolouring black gives black again, as its value is 0, so skipping it only saves
            // time over the empty parts of the layer.
            if (l[0] > 0 || l[1] > 0 || l[2] > 0)
                MP::HsvRecolour(&L[0], &L[1], &L[2], v.phi, v.sigma, true);
            const float vin[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            // The weight comes from the input of this pass, so the second glow pass is masked by
            // the result of the first.
            const float J = v.masked ? MaskAt(Lum(v, vin[0], vin[1], vin[2])) : 1.0f;
            for (int ch = 0; ch < 3; ++ch)
            {
                const float x = vin[ch];
                const float e = v.a * L[ch];
                const float P = MP_temp_table[static_cast<int>(x * 65535.0f)];
                // (1 - e) * x + e is the screen blend and e * P the extra lift; J fades between
                // the untouched sample and the result. With a = 1, x = 0.5, L = 0.2 and J = 1, P
                // is 0.5^2.2 = 0.218 and r = 0.4 + 0.044 + 0.2 = 0.644. A layer sample of 0 leaves
                // x as it is.
                const float r = x * (1.0f - J) + ((1.0f - e) * x + e * P + e) * J;
                // The lift can push the sum past 1: x = 1 gives 1 + e at full weight. Such values
                // are set to full white.
                o[ch] = r > 1.0f ? 65535 : ToSample(r);
            }
        }
    }
}

// Fills both tables in one go, since each has an entry per 16-bit sample value. The exponent grows
// with the intensity, from 1 at a = 0 to 2.2 at a = 1, which keeps the lift of a strong glow away
// from the darker samples.
void MP_TaskPre1_calcPixelStructureGlow(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v.maskRow);
    const float e = 1.2f * v.a + 1.0f;
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = powf(static_cast<float>(k) * kInv65535, e);
}

void MP_Task_calcPixelStructureGlowReduced(TaskFuncParams tp)
{
    GlowRows(tp);
}

// Fills only the lift table: the firework runs with masked off, so GlowRows takes a weight of 1
// and does not look at the mask table.
void MP_TaskPre1_calcPixelStructureFirework(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float e = 1.2f * v.a + 1.0f;
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = powf(static_cast<float>(k) * kInv65535, e);
}

void MP_Task_calcPixelStructureFireworkReduced(TaskFuncParams tp)
{
    GlowRows(tp);
}

// Builds the tone curve for the spot picture, not for the image. With gamma = 2, entry 32768
// becomes 16384, so a higher exponent darkens the soft edge of the spot and leaves full white in
// place.
void MP_TaskPre1_calcPixelStructureSpot(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_itemp_table[k] = static_cast<int>(powf(static_cast<float>(k) * kInv65535, v.gamma) * 65535.0f);
}

// Adds the tinted layer sample by sample, without mask or recolouring; j % 3 picks the channel of
// the tint. A sample of 0.8 with a layer of 0.5, a tint of 1 and a = 1 reaches 1.3 and is cut to
// 65535.
void MP_Task_calcPixelStructureSpotReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const size_t row = static_cast<size_t>(i) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.in + row;
        const unsigned short* l = v.layer + row;
        unsigned short* o = v.out + row;
        for (int j = 0; j < v.W * 3; ++j)
        {
            const float r = s[j] * kInv65535 + l[j] * kInv65535 * v.colour[j % 3] * v.a;
            o[j] = r > 1.0f ? 65535 : ToSample(r);
        }
    }
}

// Places a pw x ph picture centred on (W x, H y) at k image pixels per texel into the cleared layer.
// With a jitter field each read is displaced by the field's two samples (up to 5 texels).
void PlacePicture(unsigned short* layer, int W, int H, const unsigned short* pic, int pw, int ph, float x,
                  float y, float k, const unsigned short* jitter)
{
    const float cx = static_cast<float>(W) * x, cy = static_cast<float>(H) * y;
    const float halfW = 0.5f * static_cast<float>(pw) * k, halfH = 0.5f * static_cast<float>(ph) * k;
    // Edges of the whole placed picture, which may lie outside the image. They stay unclipped
    // because the texel positions below are measured from them. With W = 1000, x = 0.5, pw = 200
    // and k = 2, the picture spans columns 300 to 700, and column 400 reads texel 50.
    const int J = static_cast<int>(cx - halfW), K = static_cast<int>(cx + halfW);
    const int T = static_cast<int>(cy - halfH), B = static_cast<int>(cy + halfH);
    // Both ends are limited to the image, so a picture wholly outside gives an empty range: T =
    // -50 and B = -10 make r0 = r1 = 0. A row or column is visited only if B > T and K > J, which
    // also keeps the divisions below away from zero.
    const int r0 = std::min(H, std::max(T, 0)), r1 = std::min(H, std::max(B, 0));
    const int c0 = std::min(W, std::max(J, 0)), c1 = std::min(W, std::max(K, 0));
    const float fpw = static_cast<float>(pw), fph = static_cast<float>(ph);
    for (int row = r0; row < r1; ++row)
    {
        const float v = static_cast<float>(row - T) / static_cast<float>(B - T) * fph;
        // Keeps the position strictly inside the picture so that the bilinear read has a next
        // texel on both axes. Skipped pixels keep the layer's black, and the negated form also
        // rejects a NaN.
        if (!(v > 0.0f && v < fph - 1.0f))
            continue;
        unsigned short* o = layer + static_cast<size_t>(row) * static_cast<size_t>(W) * 3;
        for (int col = c0; col < c1; ++col)
        {
            const float u = static_cast<float>(col - J) * (fpw / static_cast<float>(K - J));
            if (!(u > 0.0f && u < fpw - 1.0f))
                continue;
            float su = u, sv = v;
            if (jitter)
            {
                unsigned short s1, s2, s3;
                MP_tex2D16intBilinearToUShort(pw, ph, jitter, &s1, &s2, &s3, u, v);
                // Maps the field sample 0..32767 to a shift of -5..5 texels. The neutral 16384
                // gives nearly 0 and 32767 gives +5.
                su = static_cast<float>(s1) * 0.000030518509f * 10.0f - 5.0f + u;
                sv = static_cast<float>(s2) * 0.000030518509f * 10.0f - 5.0f + v;
                // The shift can carry the read over the picture's edge even though u and v were
                // inside, so the same limits are tested again.
                if (!(su > 0.0f && su < fpw - 1.0f && sv > 0.0f && sv < fph - 1.0f))
                    continue;
            }
            unsigned short* p = o + static_cast<size_t>(col) * 3;
            MP_tex2D16intBilinearToUShort(pw, ph, pic, &p[0], &p[1], &p[2], su, sv);
        }
    }
}

// An 8-bit picture as 16-bit samples (v x 256).
void Widen(const MP::StructureTexture& tex, unsigned short* out)
{
    // The output must hold tw * th * 3 samples. A byte of 255 becomes 65280, so white in the
    // picture stays slightly below full scale.
    const size_t n = static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 3;
    const unsigned char* t = tex.t8();
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned short>(t[i] * 256);
}

// Reports a fraction of this filter's share of the progress range: with start 20 and delta 40, at
// = 0.25 posts 30.
void Post(const MP::FilterProgress& p, float at)
{
    C_AddMessage(p.category, p.start + at * p.delta);
}

// The drivers ask this just before copying to dst. A cancelled run therefore leaves dst as it was
// but still returns 0, like a finished one.
bool Cancelled()
{
    return MP_UI_GetIsCalculatingCancelRequest() != 0;
}

void BindCommon(Vars* v, unsigned width, unsigned height, const MP_Params* params)
{
    v->W = static_cast<int>(width);
    v->H = static_cast<int>(height);
    v->lumr = params->lumr;
    v->lumg = params->lumg;
    v->lumb = params->lumb;
}

// Three 16-bit samples per pixel with no row padding; the drivers ignore their pixel-size
// arguments. The casts come before the product, as 30000 x 30000 pixels need 5.4 billion bytes,
// more than 32 bits hold.
size_t ImageBytes(unsigned width, unsigned height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
}
} // namespace

namespace MP
{
// Turns the hue by phi degrees and shifts the saturation by sigma, in place, through HSV and back.
// Hue is wrapped once in each direction, so phi has to stay within -360..360. For example (0.2,
// 0.6, 0.4) has hue 150; with phi = 60 and sigma = 0 it moves to 210 and comes back as (0.2, 0.4,
// 0.6).
void HsvRecolour(float* r, float* g, float* b, float phi, float sigma, bool blendBack)
{
    const float R = *r, G = *g, B = *b;
    const float M = std::max(R, std::max(G, B));
    const float m = std::min(R, std::min(G, B));
    float d = M - m;
    if (d <= 0.0f)
        d = 0.001f;
    float H = 0.0f, S = 0.0f, V = 0.0f;
    // Black skips this block, which would divide by M, and keeps a value of 0, so it stays black
    // whatever the shifts.
    if (M != 0.0f)
    {
        S = d / M;
        float h;
        // The largest channel picks the third of the colour circle, and the difference of the
        // other two places the hue within it. Only the red case can go below zero, which the wrap
        // after it corrects.
        if (R == M)
            h = (G - B) / d;
        else if (G == M)
            h = (B - R) / d + 2.0f;
        else
            h = (R - G) / d + 4.0f;
        H = 60.0f * h;
        if (H < 0.0f)
            H += 360.0f;
        V = std::clamp(M, 0.0f, 1.0f);
    }
    // The upper limit also catches very dark greys, where 0.001 / M alone can exceed 1.
    const float S2 = std::clamp(S + sigma, 0.001f, 1.0f);
    float H2 = H + phi;
    if (H2 < 0.0f)
        H2 += 360.0f;
    if (H2 >= 360.0f)
        H2 -= 360.0f;
    const float hh = H2 * 0.016666666f;
    const float sector = std::floor(hh);
    if (!(sector >= 0.0f && sector < 6.0f))
        return; // not a number: the colour stays
    const float f = hh - sector;
    // Within a sector one channel stays at V, one at the lowest level p, and the third moves
    // between them: q falls and t rises as f grows.
    const float p = (1.0f - S2) * V;
    const float q = (1.0f - S2 * f) * V;
    const float t = (1.0f - (1.0f - f) * S2) * V;
    float nr, ng, nb;
    switch (static_cast<int>(sector))
    {
    case 0:
        nr = V, ng = t, nb = p;
        break;
    case 1:
        nr = q, ng = V, nb = p;
        break;
    case 2:
        nr = p, ng = V, nb = t;
        break;
    case 3:
        nr = p, ng = q, nb = V;
        break;
    case 4:
        nr = t, ng = p, nb = V;
        break;
    default:
        nr = V, ng = p, nb = q;
        break;
    }
    // When saturation is raised, the original colour is mixed back in by brightness, so light
    // colours change little: at a mean of 0.8, about 80 percent of the original returns. This
    // weakens the hue turn in the lights too. With sigma at 0 or below the full recolouring
    // stands.
    if (blendBack && sigma > 0.0f)
    {
        const float N = (R + G + B) * 0.33333f;
        nr = nr * (1.0f - N) + R * N;
        ng = ng * (1.0f - N) + G * N;
        nb = nb * (1.0f - N) + B * N;
    }
    *r = nr;
    *g = ng;
    *b = nb;
}
} // namespace MP

// Blends the texture over the image in one masked pass, then stretches the luminance range of the
// result in place. A finished run leaves params->p cleared, so the caller's slider values are gone
// afterwards. On -1 dst has not been written.
int MP_calcPixelStructureLight(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 110, 139, MP::kTexel16, &tex))
        return -1;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Vars v{};
    BindCommon(&v, width, height, params);
    v.tw = tex.tw;
    v.th = tex.th;
    v.a = MP::SliderRow(params, 1);
    // The middle of each slider is neutral: 0.5 gives no hue turn and no saturation shift, while 0
    // and 1 give -180 and 180 degrees, and -1 and 1 in saturation.
    v.phi = 360.0f * (MP::SliderRow(params, 2) - 0.5f);
    v.sigma = 2.0f * MP::SliderRow(params, 3) - 1.0f;
    v.x = MP::PresetPosition(params->p[4][0]);
    v.y = MP::PresetPosition(params->p[4][1]);
    // Only a pointer is kept, so params->p may be cleared only after the mask table has been built
    // from this row.
    v.maskRow = params->p[5];
    v.in = src;
    v.out = out;
    v.tex16 = tex.t16();
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelStructureLight, TaskParams);
    MP::RunPacks(MP_Task_calcPixelStructureLightReduced, TaskParams, v.H, 4);
    if (Cancelled())
        return 0;
    std::memcpy(dst, out, bytes);
    // The stretch runs with the caller's block, its rows cleared and the image's luminance range set.
    std::memset(params->p, 0, sizeof(params->p));
    float lmin = 0.0f, lmax = 0.0f;
    // Measures the blended result, not the source, so the copy into dst has to come first; the
    // stretch then works from this range.
    MP_UI_GetMinMaxLuminance(dst, &lmin, &lmax, static_cast<float>(width), static_cast<float>(height));
    params->lummin = lmin;
    params->lummax = lmax;
    MP_calcPixelautomaticbwpoint(width, height, dst, dst, 6, 6, params);
    return 0;
}

// Blends the placed picture in twice: first sharp, then blurred widely, which gives a core with a
// broad halo. The layer keeps its raw colours, and GlowRows recolours them in each pass.
int MP_calcPixelStructureGlow(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 600, 611, MP::kTexel8, &tex))
        return -1;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    // Each allocation depends on the one before, so testing the last pointer covers them all, and
    // freeing a null pointer does nothing. The scratch block in out belongs to the engine and is
    // not freed here.
    unsigned short* layer = out ? static_cast<unsigned short*>(MP::FilterMalloc(bytes)) : nullptr;
    unsigned short* pic = layer ? static_cast<unsigned short*>(MP::FilterMalloc(
                                      static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 6))
                                : nullptr;
    if (!pic)
    {
        std::free(layer);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    Vars v{};
    BindCommon(&v, width, height, params);
    const float d = MP::SliderRow(params, 1);
    const float w = MP::SliderRow(params, 2);
    v.tw = tex.tw;
    v.th = tex.th;
    v.a = MP::SliderRow(params, 3);
    v.phi = 360.0f * (MP::SliderRow(params, 4) - 0.5f);
    v.sigma = 2.0f * MP::SliderRow(params, 5) - 1.0f;
    v.x = MP::PresetPosition(params->p[6][0]);
    v.y = MP::PresetPosition(params->p[6][1]);
    v.maskRow = params->p[7];
    v.masked = true;

    // A turn without memory leaves the picture unturned; the glow goes on.
    Widen(tex, pic);
    MP_UI_RotateBuffer(tex.tw, tex.th, pic, pic, 0, 1.0f - w, 0.5f, 0.0f, 0.5f, 0.5f);
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // The tables depend on the intensity and the mask row, so TaskParamsV has to be set before
    // this. The image pointers are still null here and are filled in before the first blend.
    MP::RunLutSlices(MP_TaskPre1_calcPixelStructureGlow, TaskParams);

    std::memset(layer, 0, bytes);
    // Scales the picture's width to between 0.01 and 2 times the longer image side. With a side of
    // 4000, d = 0.5 and tw = 1000, the width is 4020 pixels and k = 4.02.
    const float k = static_cast<float>(std::max(v.W, v.H)) * (d * 1.99f + 0.01f) / static_cast<float>(tex.tw);
    PlacePicture(layer, v.W, v.H, pic, tex.tw, tex.th, v.x, v.y, k, nullptr);
    Post(progress, 0.25f);

    TaskParamsV.in = src;
    TaskParamsV.out = out;
    TaskParamsV.layer = layer;
    MP::RunPacks(MP_Task_calcPixelStructureGlowReduced, TaskParams, v.H, 0);
    Post(progress, 0.5f);
    // Blurs the layer over itself, so the sharp pass has to be done before this.
    MP_MT_BlurUnsignedShort3BufferKernelSize(static_cast<int>(0.48f * static_cast<float>(std::min(v.W, v.H))),
                                             4, v.W, v.H, layer, layer, 6, 6);
    Post(progress, 0.75f);
    // The second pass adds the halo on top of the first result, reading and writing out in place.
    TaskParamsV.in = out;
    MP::RunPacks(MP_Task_calcPixelStructureGlowReduced, TaskParams, v.H, 0);
    Post(progress, 1.0f);
    if (!Cancelled())
        std::memcpy(dst, out, bytes);
    std::free(layer);
    std::free(pic);
    return 0;
}

// Scatters the picture's texels with a seeded jitter field, then blends the layer three times:
// sharp, slightly blurred and blurred further. The mask curve plays no part.
int MP_calcPixelStructureFirework(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned, unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 720, 737, MP::kTexel8, &tex))
        return -1;
    const size_t bytes = ImageBytes(width, height);
    const size_t texBytes = static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 6;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    unsigned short* layer = out ? static_cast<unsigned short*>(MP::FilterMalloc(bytes)) : nullptr;
    unsigned short* pic = layer ? static_cast<unsigned short*>(MP::FilterMalloc(texBytes)) : nullptr;
    unsigned short* jitter = pic ? static_cast<unsigned short*>(MP::FilterMalloc(texBytes)) : nullptr;
    if (!jitter)
    {
        std::free(layer);
        std::free(pic);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    Vars v{};
    BindCommon(&v, width, height, params);
    const float d = MP::SliderRow(params, 1);
    const float w = MP::SliderRow(params, 2);
    v.tw = tex.tw;
    v.th = tex.th;
    v.a = 1.9f * MP::SliderRow(params, 3);
    v.phi = 360.0f * (MP::SliderRow(params, 4) - 0.5f);
    v.sigma = 2.0f * MP::SliderRow(params, 5) - 1.0f;
    // Spark scatter on a scale of 0 to 1000. It sets both the size of the shifts and the number of
    // reseeding rounds below.
    const int z = static_cast<int>(MP::SliderRow(params, 6) * 1000.0f);
    v.x = MP::PresetPosition(params->p[7][0]);
    v.y = MP::PresetPosition(params->p[7][1]);
    v.masked = false;

    Widen(tex, pic);
    MP_UI_RotateBuffer(tex.tw, tex.th, pic, pic, 0, 1.0f - w, 0.5f, 0.0f, 0.5f, 0.5f);
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelStructureFirework, TaskParams);

    // Seeded jitter: equal parameters give equal sparks.
    MP_UI_SetRandomSeed(305419896);
    // Each round makes the next seed from two draws, so the pattern changes with z as well as the
    // shift size. The draws are separate statements because their order within one expression
    // would not be fixed.
    for (int i = 0; i < z; ++i)
    {
        const int r1 = MP_rand();
        const int r2 = MP_rand();
        MP_UI_SetRandomSeed((r2 << 15) + r1);
    }
    const size_t texels = static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th);
    for (size_t i = 0; i < texels; ++i)
    {
        // The field has the picture's size because PlacePicture samples both at the same texel
        // position.
        unsigned short* j = jitter + i * 3;
        for (int c = 0; c < 2; ++c)
        {
            // Scales a draw of 0..16383 by z / 1000, and a second draw sets the sign. At z = 500
            // the largest shift is 8191, stored as 24575 and read back as about 2.5 texels. Up to
            // z = 1000 the stored value stays in 1..32767, so it fits the sample.
            int m = z * (MP_rand() & 0x3fff) / 1000;
            if (MP_rand() & 1)
                m = -m;
            j[c] = static_cast<unsigned short>(m + 0x4000);
        }
        j[2] = 0; // not used; kept defined for the sampler's third read
    }

    std::memset(layer, 0, bytes);
    // The picture's width runs from 0.01 to 0.3 of the longer image side. The jitter is counted in
    // texels, so its reach on the image grows with k.
    const float k = static_cast<float>(std::max(v.W, v.H)) * (0.29f * d + 0.01f) / static_cast<float>(tex.tw);
    PlacePicture(layer, v.W, v.H, pic, tex.tw, tex.th, v.x, v.y, k, jitter);
    Post(progress, 0.25f);

    const int minSide = std::min(v.W, v.H);
    TaskParamsV.in = src;
    TaskParamsV.out = out;
    TaskParamsV.layer = layer;
    MP::RunPacks(MP_Task_calcPixelStructureFireworkReduced, TaskParams, v.H, 0);
    MP_MT_BlurUnsignedShort3BufferKernelSize(static_cast<int>(0.02f * static_cast<float>(minSide)), 4, v.W,
                                             v.H, layer, layer, 6, 6);
    Post(progress, 0.5f);
    // Stays set for the third pass too, so each blend builds on the one before.
    TaskParamsV.in = out;
    MP::RunPacks(MP_Task_calcPixelStructureFireworkReduced, TaskParams, v.H, 0);
    // Works on the layer that is already blurred, so the two blurs add up and the last halo is the
    // softest.
    MP_MT_BlurUnsignedShort3BufferKernelSize(static_cast<int>(0.06f * static_cast<float>(minSide)), 4, v.W,
                                             v.H, layer, layer, 6, 6);
    Post(progress, 0.75f);
    MP::RunPacks(MP_Task_calcPixelStructureFireworkReduced, TaskParams, v.H, 0);
    Post(progress, 1.0f);
    if (!Cancelled())
        std::memcpy(dst, out, bytes);
    std::free(layer);
    std::free(pic);
    std::free(jitter);
    return 0;
}

// Adds a tinted spotlight in one pass. The picture first goes onto a square canvas that brings its
// texel (tw - 512, th - 512) to the centre, so that this texel is the point the turn leaves in
// place and the one placed at the chosen position.
int MP_calcPixelStructureSpot(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    constexpr int kCanvas = 1174;
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 760, 767, MP::kTexel8, &tex))
        return -1;
    const size_t bytes = ImageBytes(width, height);
    const size_t canvasBytes = static_cast<size_t>(kCanvas) * kCanvas * 6;
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    unsigned short* layer = out ? static_cast<unsigned short*>(MP::FilterMalloc(bytes)) : nullptr;
    unsigned short* canvas = layer ? static_cast<unsigned short*>(MP::FilterMalloc(canvasBytes)) : nullptr;
    if (!canvas)
    {
        std::free(layer);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    Vars v{};
    BindCommon(&v, width, height, params);
    const float d = MP::SliderRow(params, 1);
    const float w = MP::SliderRow(params, 2);
    v.a = MP::SliderRow(params, 3);
    v.gamma = 1.0f + 2.0f * MP::SliderRow(params, 4);
    v.x = MP::PresetPosition(params->p[5][0]);
    v.y = MP::PresetPosition(params->p[5][1]);
    // The tint sits in columns 2 to 4 of the row.
    for (int c = 0; c < 3; ++c)
        v.colour[c] = MP::Slider(params->p[6][2 + c]);
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelStructureSpot, TaskParams);

    // The picture's texel (tw - 512, th - 512) lands on the canvas centre; texels a larger picture would
    // put outside the canvas are left out.
    std::memset(canvas, 0, canvasBytes);
    // With tw = 1024, ox is 75 and texel 512 lands on 587, half of the canvas. The last texel
    // lands on 1098 for any width, so only pictures wider than 1099 lose texels, at their left
    // edge; the rows work the same way.
    const int ox = 1099 - tex.tw, oy = 1099 - tex.th;
    const unsigned char* t = tex.t8();
    for (int r = std::max(0, -oy); r < tex.th && r + oy < kCanvas; ++r)
        for (int c = std::max(0, -ox); c < tex.tw && c + ox < kCanvas; ++c)
        {
            const unsigned char* s = t + (static_cast<size_t>(r) * tex.tw + c) * 3;
            unsigned short* o = canvas + (static_cast<size_t>(r + oy) * kCanvas + (c + ox)) * 3;
            for (int ch = 0; ch < 3; ++ch)
                o[ch] = static_cast<unsigned short>(MP_itemp_table[s[ch] * 256]);
        }
    MP_UI_RotateBuffer(kCanvas, kCanvas, canvas, canvas, 0, 1.0f - (w + 0.125f), 0.5f, 0.0f, 0.5f, 0.5f);

    std::memset(layer, 0, bytes);
    // The canvas, not the picture, is scaled to between 0.01 and 3 times the longer image side, so
    // the visible spot is smaller than that.
    const float k =
        static_cast<float>(std::max(v.W, v.H)) * (d * 2.99f + 0.01f) / static_cast<float>(kCanvas);
    PlacePicture(layer, v.W, v.H, canvas, kCanvas, kCanvas, v.x, v.y, k, nullptr);
    Post(progress, 0.4f);

    TaskParamsV.in = src;
    TaskParamsV.out = out;
    TaskParamsV.layer = layer;
    MP::RunPacks(MP_Task_calcPixelStructureSpotReduced, TaskParams, v.H, 0);
    Post(progress, 0.9f);
    if (!Cancelled())
        std::memcpy(dst, out, bytes);
    Post(progress, 1.0f);
    std::free(layer);
    std::free(canvas);
    return 0;
}
