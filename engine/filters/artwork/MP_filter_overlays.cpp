// Picture overlays of the artwork family, each laying a picture from the effect textures (8-bit RGB
// slots) over the photograph:
//  - film frame: the picture multiplied by a frame texture stretched over it;
//  - light frame and exposure fault: a light texture turned, scaled and centred into a light layer,
//    recoloured and added as light under a luminance mask, once sharp and once blurred as an aura;
//  - fog: a band of textured fog along a picked line.
// Film frame and the two light operators collect their result in the engine scratch block and copy it
// into dest at the end; fog works pixel by pixel straight into dest.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "filters/artwork/MP_filter_tonelooks.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"

namespace
{
using MP::kInv65535;

// A driver fetches its texture, fills the shared Vars block, points TaskParams at it and lets
// tasks work through ranges of rows or table entries. The tasks take the block as const and write
// only through its buffer pointers. The light operators run a chain on it: turn the texture, build
// the tables, fill the layer, blend it sharp, blur the layer in place, blend again. They rewrite
// fields between passes, so a pass has to be finished before the next is set up, and two operators
// cannot run at once.
TaskFuncParams TaskParams;

struct Vars
{
    // Picture size in pixels, then texture size in texels; the texture size is set anew for each
    // run.
    int W, H;
    int tx, ty;
    // light operators: pass strength, hue shift in turns, saturation shift, exponent of the light curve
    float strength, hue, sat, gamma;
    const float* curve;
    // placement of the light texture: the unclipped rectangle
    int x0, x1, y0, y1;
    // film frame intensity; fog width factor, density, structure, line and colour
    float intensity;
    float c, density, structure;
    float lx1, ly1, lx2, ly2;
    float fr, fg, fb;
    const unsigned char* tex8;
    const unsigned short* copy; // the turned 16-bit texture copy
    // Both names point at one buffer: layerOut while the layer is filled, layer while it is
    // blended.
    const unsigned short* layer;
    unsigned short* layerOut;
    // Source and target of the current pass. The aura pass sets both to the scratch block and so
    // works in place.
    const unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

inline size_t RowOffset(int width, int y)
{
    // Counts samples, not bytes. The casts come before the product because int would overflow on
    // large pictures: width 40000 and row 20000 give 2,400,000,000.
    return static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
}

// ---- light frame and exposure fault -------------------------------------------------------------

void LightTables(const TaskFuncParams& tp)
{
    // The y range of this task counts table entries, not picture rows.
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v.curve);
    // With gamma 2.2, entry 32768 holds about 0.218. Gamma 1 gives a straight line from 0 to 1.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) * kInv65535, v.gamma);
}

void MP_TaskPre1_calcPixelLightBorder(TaskFuncParams tp)
{
    LightTables(tp);
}

void MP_TaskPre1_calcPixelFaultExposure(TaskFuncParams tp)
{
    LightTables(tp);
}

// One layer row k of the placed texture over the columns [xa, xb); a row on or beyond the texture's
// first or last texel row gets nothing.
inline void LayerRow(const Vars& v, int k, int xa, int xb, bool testColumns)
{
    const float fty = static_cast<float>(v.ty), ftx = static_cast<float>(v.tx);
    // Measured from the unclipped top edge, so clipping at the picture border does not shift the
    // texture. With y0 = -100, y1 = 1100 and 512 texel rows, picture row 500 reads texel row 256.
    const float tv = static_cast<float>(k - v.y0) / static_cast<float>(v.y1 - v.y0) * fty;
    if (!(tv > 0.0f && tv < fty - 1.0f))
        return;
    unsigned short* out = v.layerOut + RowOffset(v.W, k);
    const float spanX = static_cast<float>(v.x1 - v.x0);
    for (int l = xa; l < xb; ++l)
    {
        const float tu = static_cast<float>(l - v.x0) * ftx / spanX;
        // Skipped columns keep the zero of the cleared layer and add no light. At size 0 the
        // texture starts at column 0, so tu is 0 there and the column is skipped.
        if (testColumns && !(tu > 0.0f && tu < ftx - 1.0f))
            continue;
        unsigned short* p = out + 3 * static_cast<size_t>(l);
        MP_tex2D16intBilinearToUShort(v.tx, v.ty, v.copy, p, p + 1, p + 2, tu, tv);
    }
}

void MP_TaskPre2_calcPixelFaultExposure(TaskFuncParams tp)
{
    // Bands of different tasks share no rows, so they can fill the one layer side by side.
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    for (int k = tp.y_start; k < tp.y_end; ++k)
        LayerRow(v, k, tp.x_start, tp.x_end, false);
}

void LightRows(const TaskFuncParams& tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const float lumr = P->lumr, lumg = P->lumg, lumb = P->lumb;
    // The hue shift becomes degrees. A slider in 0..1 gives -180..180, which is why a single wrap
    // is enough further down.
    const float k = v.strength, hs = v.sat, turn = 360.0f * v.hue;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = RowOffset(v.W, y);
        // Source and target may be the same row: the three samples of a pixel are read into pc
        // before any of them is written.
        const unsigned short* s = v.src + row;
        const unsigned short* L = v.layer + row;
        unsigned short* d = v.dst + row;
        for (int x = 0; x < v.W; ++x, s += 3, L += 3, d += 3)
        {
            const float lr = L[0] * kInv65535, lg = L[1] * kInv65535, lb = L[2] * kInv65535;
            float cr = 0.0f, cg = 0.0f, cb = 0.0f;
            // Black layer pixels skip the recolouring, which would divide by their maximum of 0.
            // Their light stays 0 and the picture keeps its value there.
            if (lr > 0.0f || lg > 0.0f || lb > 0.0f)
            {
                const float mx = std::max(lr, std::max(lg, lb));
                float dd = mx - std::min(lr, std::min(lg, lb));
                // A grey has no spread between its channels. The small value avoids 0 / 0 and
                // gives hue 0, since the channel difference above it is 0.
                if (dd <= 0.0f)
                    dd = 0.001f;
                const float S = dd / mx;
                float g;
                // The largest channel picks the third of the colour circle. Levels 0.2, 0.8, 0.4
                // have a spread of 0.6, so g = 0.2 / 0.6 + 2 = 2.333 and the hue is 140 degrees.
                // The equality test is exact because mx is a copy of one of the three.
                if (lr == mx)
                    g = (lg - lb) / dd;
                else if (lg == mx)
                    g = (lb - lr) / dd + 2.0f;
                else
                    g = (lr - lg) / dd + 4.0f;
                float H = 60.0f * g;
                // Happens when red is largest and blue exceeds green: g then lies between -1 and
                // 0, and -60 degrees becomes 300.
                if (H < 0.0f)
                    H += 360.0f;
                const float V = std::clamp(mx, 0.0f, 1.0f);
                const float S2 = std::clamp(hs + S, 0.001f, 1.0f);
                float H2 = H + turn;
                // For example, hue 300 turned by 90 gives 390 and wraps to 30.
                if (H2 >= 360.0f)
                    H2 -= 360.0f;
                else if (H2 < 0.0f)
                    H2 += 360.0f;
                // Splits the hue into a sector and the position within it. The 140 degrees from
                // above give sector 2 and f = 0.333; with V = 0.8 and S2 = 0.75 this yields p =
                // 0.2 and t = 0.4, the levels it started from.
                const float h60 = H2 / 60.0f;
                const float fl = std::floor(h60);
                // The layer's own colour is the fallback when the sector is not in 0..5. A tiny
                // negative hue plus 360 can round to exactly 360, which would be sector 6.
                cr = lr;
                cg = lg;
                cb = lb;
                if (fl >= 0.0f && fl <= 5.0f)
                {
                    const int n = static_cast<int>(fl);
                    const float f = h60 - fl;
                    const float p = V * (1.0f - S2), q = V * (1.0f - S2 * f),
                                t = V * (1.0f - S2 * (1.0f - f));
                    float c[3];
                    MP::SectorRgb(n, V, p, q, t, c);
                    cr = c[0];
                    cg = c[1];
                    cb = c[2];
                }
                // When saturation is raised, bright light is drawn back to its own colour: levels
                // 0.9, 0.9, 0.6 have a mean of about 0.8 and keep about 80 percent of the
                // original.
                if (hs > 0.0f)
                {
                    const float m = (lr + lg + lb) * 0.33333f;
                    cr = cr * (1.0f - m) + lr * m;
                    cg = cg * (1.0f - m) + lg * m;
                    cb = cb * (1.0f - m) + lb * m;
                }
            }
            const float pc[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            // The mask follows the luminance of the picture, not of the light. In the aura pass
            // that is the picture already lit by the sharp pass.
            const float a =
                MP_temp2_table[MP::LowIndex16((lumr * pc[0] + lumg * pc[1] + lumb * pc[2]) * 65535.0f)];
            const float light[3] = {k * cr, k * cg, k * cb};
            for (int ch = 0; ch < 3; ++ch)
            {
                const float c = pc[ch], Lc = light[ch];
                // Equals c + a * Lc * (curve(c) + 1 - c). With c = 0.5, Lc = 0.4, a = 1 and a
                // curve value of 0.218 the result is about 0.787. Bright pixels can pass 1, so the
                // conversion has to cope with that.
                const float out =
                    c * (1.0f - a) +
                    ((1.0f - Lc) * c + Lc * MP_temp_table[static_cast<int>(c * 65535.0f)] + Lc) * a;
                d[ch] = MP::ToSample(out);
            }
        }
    }
}

void MP_Task_calcPixelLightBorderReduced(TaskFuncParams tp)
{
    LightRows(tp);
}

void MP_Task_calcPixelFaultExposureReduced(TaskFuncParams tp)
{
    LightRows(tp);
}

struct LightKind
{
    // Inclusive range of texture ids from which the first slider selects.
    int first, last;
    TaskFunc tables, blend;
    bool lightFrame; // the light frame fills its layer on the calling thread and tests the columns
};

void Post(float fraction)
{
    // The fraction is relative to this filter's own share: with start 0.4 and delta 0.2, Post(0.5)
    // reports 0.5.
    const MP::FilterProgress p = MP::CurrentProgress();
    C_AddMessage(p.category, p.start + fraction * p.delta);
}

// A turn slider for the texture: any finite value turns as its fraction of a full turn would; values
// in 0..1 pass unchanged, and NaN or infinities count as 0.
float TurnSlider(float v)
{
    if (!std::isfinite(v))
        return 0.0f;
    if (v >= 0.0f && v <= 1.0f)
        return v;
    // Works for negative values too: -0.25 becomes 0.75, and 2.3 becomes 0.3.
    return v - std::floor(v);
}

// Returns -1 when the texture, memory, the turn or the blur fails, and 0 otherwise, also after a
// cancel. Because dst is written only by the final copy, a failed run leaves it untouched.
int RunLight(const LightKind& kind, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
             MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), kind.first, kind.last, MP::kTexel8, &tex))
        return -1;
    const size_t bytes = static_cast<size_t>(W) * static_cast<size_t>(H) * 6;
    const size_t texSamples = static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 3;
    unsigned short* S = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    // Each allocation is tried only if the one before succeeded, so testing the last pointer
    // covers all three. The layer and the copy are freed here; the scratch block belongs to the
    // engine and is not.
    unsigned short* layer = S ? static_cast<unsigned short*>(MP::FilterMalloc(bytes)) : nullptr;
    unsigned short* copy = layer ? static_cast<unsigned short*>(MP::FilterMalloc(texSamples * 2)) : nullptr;
    auto fail = [&]()
    {
        std::free(layer);
        std::free(copy);
        return -1;
    };
    if (!copy)
        return fail();

    const unsigned char* t8 = tex.t8();
    // Black stays exactly 0 and therefore adds no light; 255 becomes 65280, just under full scale.
    for (size_t i = 0; i < texSamples; ++i)
        copy[i] = static_cast<unsigned short>(t8[i] << 8);
    // The turn refills MP_temp_table with its sine table: it runs before this filter's tables.
    const float turn = TurnSlider(params->p[2][0]);
    // The texture is turned in place. The angle argument is 0.5 minus the slider, so the middle
    // position passes 0 and the ends pass 0.5 and -0.5.
    if (MP_UI_RotateBuffer(tex.tw, tex.th, copy, copy, 0, 1.0f - (0.5f + turn), 0.5f, 0.0f, 0.5f, 0.5f) != 0)
        return fail();

    // Scale and aura are sliders too: limited to 0..1, so the placement and the blur radius stay sane.
    const float size = MP::SliderRow(params, 1);
    const float aura = MP::SliderRow(params, 4);
    Vars& v = TaskParamsV;
    v.W = W;
    v.H = H;
    v.tx = tex.tw;
    v.ty = tex.th;
    // The strength slider also bends the light curve: 0 gives exponent 1, and 1 gives 2.2.
    v.gamma = 1.2f * params->p[3][0] + 1.0f;
    v.curve = params->p[7];
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // Gamma and curve must be set before this call. Both blend passes read these tables, so
    // nothing may refill them until the aura pass is done.
    MP::RunLutSlices(kind.tables, TaskParams);

    // Placement: the texture covers (1 + 0.5 size) times the picture, centred.
    const float fW = static_cast<float>(W), fH = static_cast<float>(H);
    const float s = 1.0f + 0.5f * size;
    const float fx = fW * s / static_cast<float>(tex.tw), fy = fH * s / static_cast<float>(tex.th);
    // Each axis is scaled by itself, so the texture takes the picture's proportions. For a width
    // of 1000 and size 0.5, s is 1.25 and the columns run from -125 to 1125.
    v.x0 = static_cast<int>(0.5f * fW - 0.5f * static_cast<float>(tex.tw) * fx);
    v.x1 = static_cast<int>(0.5f * fW + 0.5f * static_cast<float>(tex.tw) * fx);
    v.y0 = static_cast<int>(0.5f * fH - 0.5f * static_cast<float>(tex.th) * fy);
    v.y1 = static_cast<int>(0.5f * fH + 0.5f * static_cast<float>(tex.th) * fy);
    // The clipped edges only bound the loops; the unclipped ones stay in v for the texture
    // coordinates.
    const int x0c = std::clamp(v.x0, 0, W), x1c = std::clamp(v.x1, 0, W);
    const int y0c = std::clamp(v.y0, 0, H), y1c = std::clamp(v.y1, 0, H);
    v.copy = copy;
    v.layerOut = layer;
    // LayerRow leaves out rows and columns at the texture's edge, and what it leaves out must be
    // zero to add no light.
    std::memset(layer, 0, bytes);
    if (kind.lightFrame)
    {
        for (int k = y0c; k < y1c; ++k)
            LayerRow(v, k, x0c, x1c, true);
    }
    else if (y1c > y0c && x1c > x0c)
    {
        const int n = MP::FilterThreads();
        const float rows = static_cast<float>(y1c - y0c);
        TaskFuncParams tp = TaskParams;
        tp.x_start = x0c;
        tp.x_end = x1c;
        for (int j = 0; j < n; ++j)
        {
            // The start of a band uses the same expression as the end of the one before, so no row
            // is lost or done twice: 1000 rows on 3 threads give 0..333, 333..666 and 666..1000.
            const int a =
                std::max(y0c, static_cast<int>(static_cast<float>(j) * rows / static_cast<float>(n) +
                                               static_cast<float>(y0c)));
            const int b =
                std::min(y1c, static_cast<int>(static_cast<float>(j + 1) * rows / static_cast<float>(n) +
                                               static_cast<float>(y0c)));
            // With more threads than rows some bands are empty: the first of 8 bands over 4 rows
            // runs from 0 to 0.
            if (b <= a)
                continue;
            tp.y_start = a;
            tp.y_end = b;
            C_AddTask(MP_TaskPre2_calcPixelFaultExposure, tp);
        }
        // The blend reads the layer next, so every band must be complete.
        C_WaitTasks();
    }
    Post(0.25f);

    // Both colour sliders are neutral at 0.5: hue then covers -0.5..0.5 turns, and saturation
    // -1..1.
    v.hue = params->p[5][0] - 0.5f;
    v.sat = 2.0f * params->p[6][0] - 1.0f;
    v.strength = params->p[3][0];
    v.src = src;
    v.dst = S;
    v.layer = layer;
    // The sharp pass, from the source into scratch. It must come before the blur, which overwrites
    // the layer.
    MP::RunPacks(kind.blend, TaskParams, H, 0);
    Post(0.5f);

    // Four passes of radius / 4: below 4 there is no pass and nothing to blur (nor to allocate).
    const int radius = static_cast<int>(std::min(fW, fH) * 0.3f * 0.5f * 3.0f * aura);
    if (radius / 4 > 0 && MP_MT_BlurUnsignedShort3BufferKernelSize(radius, 4, W, H, layer, layer, 6, 6) != 0)
        return fail();
    Post(0.75f);

    // Hue and saturation carry over from the sharp pass; only strength and source change. At aura
    // 0 the light is 0 and the pass adds nothing.
    v.strength = 3.0f * aura;
    v.src = S;
    MP::RunPacks(kind.blend, TaskParams, H, 0);
    Post(1.0f);

    // After a cancel the passes left rows of another operation in the block: dest keeps its input.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, S, bytes);
    std::free(layer);
    std::free(copy);
    return 0;
}

// ---- film frame -------------------------------------------------------------------------------------

void MP_Task_calcPixelStructureFilmframeReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float l = v.intensity;
    const float sx = static_cast<float>(v.tx) / static_cast<float>(v.W);
    const float fH = static_cast<float>(v.H), fty = static_cast<float>(v.ty);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = RowOffset(v.W, y);
        const unsigned short* s = v.src + row;
        unsigned short* d = v.dst + row;
        // Row and column are scaled separately, so the whole frame texture covers the picture
        // whatever its proportions.
        const float ty = (static_cast<float>(y) / fH) * fty;
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            const MP_float3 t = MP_tex2D8intBilinear(v.tx, v.ty, v.tex8, static_cast<float>(x) * sx, ty);
            const float c[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            const float tc[3] = {t.x, t.y, t.z};
            // Equals c * (1 - l * (1 - t)), so a texel of 1 changes nothing and darker ones
            // darken. With c = 0.8, t = 0.5 and l = 0.4 the result is 0.64.
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = MP::ToSample((1.0f - l) * c[ch] + c[ch] * tc[ch] * l);
        }
    }
}

// ---- fog --------------------------------------------------------------------------------------------

void MP_Task_calcPixelTiltFogReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const MP_Params* P = static_cast<const MP_Params*>(tp.ptr_c);
    const float lumr = P->lumr, lumg = P->lumg, lumb = P->lumb;
    const float fW = static_cast<float>(v.W), fH = static_cast<float>(v.H);
    const float sx = static_cast<float>(v.tx) / fW, sy = static_cast<float>(v.ty) / fH;
    const float dx = v.lx2 - v.lx1, dy = v.ly2 - v.ly1;
    // If both ends of the line coincide, q would be 0. With the small value lambda becomes 0,
    // distances are taken from that one point, and the band turns into a round patch in picture
    // fractions.
    float q = dx * dx + dy * dy;
    if (q <= 0.0f)
        q = 0.001f;
    const float base = v.lx1 * dx + v.ly1 * dy;
    const float fog[3] = {v.fr * 65535.0f, v.fg * 65535.0f, v.fb * 65535.0f};
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = RowOffset(v.W, y);
        const unsigned short* s = v.src + row;
        unsigned short* d = v.dst + row;
        const float fy = static_cast<float>(y);
        const float vv = fy / fH;
        for (int x = 0; x < v.W; ++x, s += 3, d += 3)
        {
            const float fx = static_cast<float>(x);
            const float u = fx / fW;
            // Position of the nearest point on the line, as a fraction of its length. It is not
            // limited to 0..1, so the band runs on past both ends. For a line from (0, 0.5) to (1,
            // 0.5), the pixel at (0.3, 0.7) has lambda 0.3 and distance 0.2.
            const float lambda = (dx * u + dy * vv - base) / q;
            const float px = v.lx1 + lambda * dx - u, py = v.ly1 + lambda * dy - vv;
            const float r = 2.0f * v.c * std::sqrt(px * px + py * py);
            // The fog is full on the line and fades to nothing at distance 1 / (2c). With c = 1
            // and distance 0.2, r is 0.4 and B is 0.84.
            const float B = r > 1.0f ? 0.0f : 1.0f - r * r;
            const unsigned short R = s[0], G = s[1], Bl = s[2];
            const float L = (lumr * static_cast<float>(R) + lumg * static_cast<float>(G) +
                             lumb * static_cast<float>(Bl)) *
                            kInv65535;
            const float g = MP_tex2D8intBilinearSeemlessG(v.tx, v.ty, v.tex8, fx * sx, fy * sy);
            // Structure thins the fog over bright pixels. B = 0.84, density 0.5, L = 0.5,
            // structure 0.4 and g = 0.5 give an alpha of 0.168.
            const float alpha = B * v.density * (1.0f - L * v.structure) * g;
            const unsigned short in[3] = {R, G, Bl};
            // Clamped: odd luminance weights (one negative) can push the mix outside the sample range.
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = MP::ClampLevel(static_cast<float>(in[ch]) * (1.0f - alpha) + fog[ch] * alpha);
        }
    }
}
} // namespace

int MP_calcPixelLightBorder(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    // The flag makes RunLight fill the layer on the calling thread and test the columns; otherwise
    // the two light operators share all their steps.
    const LightKind kind{630, 639, MP_TaskPre1_calcPixelLightBorder, MP_Task_calcPixelLightBorderReduced,
                         true};
    return RunLight(kind, width, height, src, dst, params);
}

int MP_calcPixelFaultExposure(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    const LightKind kind{680, 689, MP_TaskPre1_calcPixelFaultExposure, MP_Task_calcPixelFaultExposureReduced,
                         false};
    return RunLight(kind, width, height, src, dst, params);
}

int MP_calcPixelStructureFilmframe(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                   unsigned, unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 300, 329, MP::kTexel8, &tex))
        return -1;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    // The frame is rendered here first, so dst stays whole until the pass is known to have run to
    // its end.
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Vars& v = TaskParamsV;
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    v.tx = tex.tw;
    v.ty = tex.th;
    v.tex8 = tex.t8();
    v.intensity = MP::SliderRow(params, 1);
    v.src = src;
    v.dst = out;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunPacks(MP_Task_calcPixelStructureFilmframeReduced, TaskParams, v.H, 4);
    // A cancelled pass may leave the scratch block incomplete; dst then keeps its content and the
    // call still returns 0.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, bytes);
    return 0;
}

int MP_calcPixelTiltFog(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    // Without a usable fog sheet there is nothing to paint: dest stays as it was.
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 520, 527, MP::kTexel8, &tex))
        return 0;
    Vars& v = TaskParamsV;
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    v.tx = tex.tw;
    v.ty = tex.th;
    v.tex8 = tex.t8();
    // A wider band means a smaller factor: slider 0 gives c = 4 and a half width of 0.125, 0.75
    // gives c = 1 and 0.5, and 1 gives c = 0, which fogs the whole picture evenly.
    v.c = 4.0f - 4.0f * params->p[1][0];
    v.density = params->p[2][0];
    v.structure = params->p[3][0];
    // The line's end points are fractions of width and height, the same units as u and vv in the
    // task.
    v.lx1 = params->p[4][0];
    v.ly1 = params->p[4][1];
    v.lx2 = params->p[4][2];
    v.ly2 = params->p[4][3];
    v.fr = params->p[5][2];
    v.fg = params->p[5][3];
    v.fb = params->p[5][4];
    v.src = src;
    // No scratch block is needed: a pixel depends only on its own source sample, which is read
    // before it is written, so src and dst may be the same buffer.
    v.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunPacks(MP_Task_calcPixelTiltFogReduced, TaskParams, v.H, 8);
    return 0;
}
