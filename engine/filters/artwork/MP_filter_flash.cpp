// Light effects painted into the picture: the lightning bolt (a random walk of soft discs with
// branches, drawn into a float plane and added twice, sharp and as a blurred aura), the lens flare
// (twenty ghost elements on the line from a light source through the centre) and the lens glow (two
// elements with rays at the light source).
//
// The bolt is drawn on the calling thread because every step depends on the generator's previous
// draw; only the passes that add the plane to the picture run on the pool.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "filters/artwork/MP_filter_flash.h"
#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"

namespace
{
using MP::kInv65535;
using MP::ToSample;

TaskFuncParams TaskParams;

// ---- lightning bolt -------------------------------------------------------------------------------

MP::FlashAuraBlur g_auraBlur = nullptr;

// Bolts currently being drawn, the main bolt included; branching stops at 300.
int _flashes = 0;

struct FlashVars
{
    int W;
    float factor;
    const unsigned short* src;
    unsigned short* dst;
    const float* plane;
};
FlashVars FlashTaskVars;

struct Bolt
{
    float* plane;
    int W, H;
    float s;    // square root of the preview scale: positions are kept in units of 1/s pixels
    float invS; // 1/s
    float S;    // wobble scale
    float col[3];
};

// One soft disc of brightness k: (1 - d)^4 k colour for d = (i^2 + j^2) / R^2 < 1. The offsets are
// clipped to the picture first, which leaves the same pixels as testing each one.
void Disc(const Bolt& b, int cx, int cy, int ri, float R, float k)
{
    const float R2 = R * R;
    const long long x0 = std::max<long long>(-ri, -static_cast<long long>(cx));
    const long long x1 = std::min<long long>(ri, static_cast<long long>(b.W) - 1 - cx);
    const long long y0 = std::max<long long>(-ri, -static_cast<long long>(cy));
    const long long y1 = std::min<long long>(ri, static_cast<long long>(b.H) - 1 - cy);
    for (long long j = y0; j <= y1; ++j)
    {
        float* row = b.plane + (static_cast<size_t>(cy + j) * static_cast<size_t>(b.W)) * 3;
        for (long long i = x0; i <= x1; ++i)
        {
            const float d = static_cast<float>(i * i + j * j) / R2;
            if (d < 1.0f)
            {
                const float t = 1.0f - d;
                const float t2 = t * t;
                const float w = t2 * t2 * k;
                float* px = row + static_cast<size_t>(cx + i) * 3;
                px[0] += w * b.col[0];
                px[1] += w * b.col[1];
                px[2] += w * b.col[2];
            }
        }
    }
}

// Draws one bolt and, recursively, its branches. The generator is drawn in a fixed order per step
// (u1, u2, branch test, branch factor, then everything the branch draws): it is what makes a seed
// give one picture.
void MP_calcFlash(const Bolt& b, int mainBolt, float R, float E, float decrement, float startChance,
                  float chanceIncrement, float x, float y, float bx, float by)
{
    ++_flashes;
    if (E < 0.001f || !(R > 0.0f))
    {
        --_flashes;
        return;
    }
    const int ri = static_cast<int>(std::min(R, 1.0e6f));
    float e = E;
    float acc = startChance;
    float sx = bx, sy = by;
    while (e >= 0.001f)
    {
        float k = e;
        if (mainBolt && e > 0.95f * E)
            k = (E - e) * e / (0.05f * E);
        const float px = x * b.invS, py = y * b.invS;
        // A walk far outside the picture only draws clipped discs; keep the centre an int.
        if (std::fabs(px) < 1.0e9f && std::fabs(py) < 1.0e9f)
            Disc(b, static_cast<int>(px), static_cast<int>(py), ri, R, k);
        x += sx;
        y += sy;
        const float u1 = static_cast<float>((MP_rand() & 0x7FFF) - 16384) * (1.0f / 16384.0f);
        const float u2 = static_cast<float>((MP_rand() & 0x7FFF) - 16384) * (1.0f / 16384.0f);
        const float amp = 0.5f * e + 0.5f;
        sx = 0.875f * (sx + 0.5f * u1 * amp * b.S * b.s) + 0.125f * bx;
        sy = 0.875f * (sy + 0.5f * u2 * amp * b.S * b.s) + 0.125f * by;
        e -= decrement;
        acc += chanceIncrement;
        if (_flashes <= 299)
        {
            const int r = MP_rand() & 0x7FFF;
            if (r < static_cast<int>(32767.0f * acc))
            {
                const float f = static_cast<float>(MP_rand() & 0x7FFF) / 32767.0f * 0.25f + 0.5f;
                MP_calcFlash(b, 0, R * f, e * f, 0.001f, startChance, chanceIncrement, x, y, (bx + sx) / 2.0f,
                             (by + sy) / 2.0f);
            }
        }
    }
    --_flashes;
}

void MP_TaskAddGlow_calcPixelFlash(TaskFuncParams tp)
{
    const FlashVars& v = *static_cast<const FlashVars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t base = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + base;
        unsigned short* o = v.dst + base;
        const float* p = v.plane + base;
        for (int i = 0; i < v.W * 3; ++i)
        {
            const float val = v.factor * p[i] + static_cast<float>(s[i]) * kInv65535;
            o[i] = val > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(val * 65535.0f));
        }
    }
}

void PrintPhase(double& stamp, const char* what)
{
    std::printf("%8.2f ms %s\r\n", MP_UI_CalcTimeDifference(stamp), what);
    std::fflush(stdout);
    stamp = MP_UI_GetActualTime();
}

// ---- lens flare and lens glow ---------------------------------------------------------------------

struct LensElement
{
    float t, size, r, g, b, rho;
    int type;
};

constexpr LensElement kFlareElements[20] = {
    {-0.72f, 0.11f, 0.12f, 0.12f, 0.26f, 0.5f, 3}, {-0.55f, 0.04f, 0.12f, 0.28f, 0.16f, 0.2f, 2},
    {-0.3f, 0.15f, 0.16f, 0.15f, 0.1f, 0.2f, 1},   {0.0f, 2.0f, 0.8f, 0.8f, 0.8f, 1.0f, 2},
    {0.0f, 2.0f, 0.8f, 0.8f, 0.8f, 0.0f, 5},       {0.0f, 0.43f, 0.08f, 0.04f, 0.04f, 0.3f, 4},
    {0.55f, 0.1f, 0.1f, 0.1f, 0.26f, 0.5f, 3},     {0.6f, 0.2f, 0.12f, 0.12f, 0.26f, 0.5f, 3},
    {0.65f, 0.13f, 0.15f, 0.2f, 0.25f, 0.5f, 3},   {0.9f, 0.11f, 0.18f, 0.17f, 0.12f, 0.5f, 3},
    {1.05f, 0.01f, 0.1f, 0.3f, 0.1f, 0.2f, 2},     {1.2f, 0.02f, 0.1f, 0.2f, 0.1f, 0.2f, 2},
    {1.38f, 0.12f, 0.18f, 0.17f, 0.12f, 0.5f, 3},  {1.53f, 0.17f, 0.18f, 0.17f, 0.12f, 0.5f, 3},
    {1.58f, 0.08f, 0.18f, 0.17f, 0.12f, 0.5f, 3},  {1.82f, 0.09f, 0.08f, 0.14f, 0.06f, 0.5f, 3},
    {1.85f, 0.04f, 0.06f, 0.08f, 0.16f, 0.2f, 2},  {2.3f, 0.28f, 0.19f, 0.17f, 0.04f, 0.5f, 3},
    {2.7f, 0.5f, 0.1f, 0.1f, 0.1f, 0.3f, 4},       {3.3f, 0.9f, 0.09f, 0.05f, 0.03f, 0.3f, 4},
};

constexpr LensElement kGlowElements[2] = {
    {0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2},
    {0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 5},
};

// One element placed in the picture.
struct PlacedElement
{
    float X, Y, S; // centre and size in pixels
    float P, Q, Z; // S^e, its inverse (1 when 0), inner limit (flare rings)
    float w[3];    // colour weights times intensity and colour direction
    float rho;
    int type;
    int xlo, xhi; // column bounds (flare)
};

struct LensVars
{
    int W, H;
    const unsigned short* src;
    unsigned short* dst;
    float e;    // superellipse exponent
    float rays; // ray count
    float strength;
    int count;
    bool flare;
    PlacedElement el[20];
};
LensVars LensTaskVars;

// A column bound as an int: the element's extent may lie far outside the picture.
int ColumnBound(float v)
{
    if (!(v > -1.0e9f))
        return -1000000000;
    if (v > 1.0e9f)
        return 1000000000;
    return static_cast<int>(v);
}

void PlaceElements(LensVars* v, const LensElement* table, int count, float intensity, float size, float form,
                   float lightX, float lightY, const float colour[3])
{
    const float W = static_cast<float>(v->W), H = static_cast<float>(v->H);
    const float px = lightX * W, py = lightY * H;
    const float cx = 0.5f * W - px, cy = 0.5f * H - py;
    const float half = 0.5f * std::min(W, H);
    v->e = (0.5f + (form - 0.5f) * 0.8f) * 4.0f;
    const float cr = colour[0] + 0.001f, cg = colour[1] + 0.001f, cb = colour[2] + 0.001f;
    const float len = sqrtf(cr * cr + cg * cg + cb * cb);
    const float dir[3] = {cr / len, cg / len, cb / len};
    v->count = count;
    for (int k = 0; k < count; ++k)
    {
        const LensElement& t = table[k];
        PlacedElement& p = v->el[k];
        p.X = px + t.t * cx;
        p.Y = py + t.t * cy;
        p.S = half * t.size * 2.0f * size;
        p.P = powf(p.S, v->e);
        p.Q = p.P > 0.0f ? 1.0f / p.P : 1.0f;
        const float weights[3] = {t.r, t.g, t.b};
        for (int c = 0; c < 3; ++c)
            p.w[c] = weights[c] * intensity * dir[c];
        p.rho = t.rho;
        p.type = t.type;
        p.Z = (v->flare && t.type == 4) ? powf(0.85f * p.S, v->e) : 0.0f;
        p.xlo = ColumnBound(p.X - p.S);
        p.xhi = ColumnBound(p.X + p.S);
    }
}

inline float RimWeight(float u)
{
    return u < 0.9f ? u / 0.9f : 1.0f - (u - 0.9f) * 10.0f;
}

// Adds the element's share at the pixel (x, y) to sum; nothing when it does not cover the pixel.
inline void AddElement(const LensVars& v, const PlacedElement& p, int x, int y, float sum[3])
{
    const float dx = p.X - static_cast<float>(x);
    const float dy = p.Y - static_cast<float>(y);
    const float D = powf(std::fabs(dx), v.e) + powf(std::fabs(dy), v.e);
    if (!(D < p.P))
        return;
    if (v.flare && !(D > p.Z))
        return;
    const float f = 1.0f - sqrtf(D * p.Q);
    const float ray = sinf(atan2f(dy, dx) * v.rays);
    const float val = ((v.strength * ray * 0.5f + 0.5f) * p.rho + (1.0f - p.rho)) * f;
    float w;
    switch (p.type)
    {
    case 1:
        w = RimWeight(1.0f - val);
        break;
    case 2:
        w = val * val;
        break;
    case 3:
        w = RimWeight(1.0f - sqrtf(sqrtf(val * val * val)));
        break;
    case 4:
    {
        const float u = 1.0f - val;
        if (u < 0.9f)
            return;
        w = u < 0.95f ? (u - 0.9f) * 20.0f : 1.0f - (u - 0.95f) * 20.0f;
        break;
    }
    case 5:
    {
        const float v2 = val * val;
        w = v2 * v2;
        break;
    }
    default:
        return;
    }
    sum[0] += w * p.w[0];
    sum[1] += w * p.w[1];
    sum[2] += w * p.w[2];
}

void LensRow(const LensVars& v, int y, const int* list, int listed)
{
    const size_t base = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
    const unsigned short* s = v.src + base;
    unsigned short* o = v.dst + base;
    for (int x = 0; x < v.W; ++x, s += 3, o += 3)
    {
        float sum[3] = {static_cast<float>(s[0]) * kInv65535, static_cast<float>(s[1]) * kInv65535,
                        static_cast<float>(s[2]) * kInv65535};
        for (int n = 0; n < listed; ++n)
        {
            const PlacedElement& p = v.el[list[n]];
            if (v.flare && (x < p.xlo || x > p.xhi))
                continue;
            AddElement(v, p, x, y, sum);
        }
        o[0] = ToSample(sum[0]);
        o[1] = ToSample(sum[1]);
        o[2] = ToSample(sum[2]);
    }
}

void MP_Task_calcPixelLensFlare(TaskFuncParams tp)
{
    const LensVars& v = *static_cast<const LensVars*>(tp.vars);
    int list[20];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const float fy = static_cast<float>(y);
        int listed = 0;
        for (int k = 0; k < v.count; ++k)
            if (v.el[k].Y - v.el[k].S <= fy && fy <= v.el[k].Y + v.el[k].S)
                list[listed++] = k;
        LensRow(v, y, list, listed);
    }
}

void MP_Task_calcPixelLensGlow(TaskFuncParams tp)
{
    const LensVars& v = *static_cast<const LensVars*>(tp.vars);
    int list[20];
    int listed = 0;
    for (int k = 0; k < v.count; ++k)
        if (static_cast<float>(tp.y_start) <= v.el[k].Y + v.el[k].S &&
            v.el[k].Y - v.el[k].S < static_cast<float>(tp.y_end))
            list[listed++] = k;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        LensRow(v, y, list, listed);
}

int RunLens(bool flare, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
            unsigned srcPixelBytes, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    // The block is taken and filled as the filter always has; nothing reads the copy.
    void* scratch =
        MP::FilterScratch(static_cast<uint64_t>(W) * static_cast<uint64_t>(H) * std::max(6u, srcPixelBytes));
    if (!scratch)
        return -1;
    std::memcpy(scratch, src, static_cast<size_t>(W) * static_cast<size_t>(H) * 3 * sizeof(unsigned short));

    LensVars& v = LensTaskVars;
    v.W = W;
    v.H = H;
    v.src = src;
    v.dst = dst;
    v.flare = flare;
    const float p0 = MP::SliderRow(params, 0);
    const float p3 = MP::SliderRow(params, 3);
    v.strength = MP::SliderRow(params, 4);
    v.rays = flare ? static_cast<float>(static_cast<int>((p3 + 0.01f) * 47.0f)) + 3.0f : p3 * 47.0f + 3.0f;
    const float colour[3] = {MP::Slider(params->p[6][2]), MP::Slider(params->p[6][3]),
                             MP::Slider(params->p[6][4])};
    PlaceElements(&v, flare ? kFlareElements : kGlowElements, flare ? 20 : 2, flare ? 2.0f * p0 : p0,
                  MP::SliderRow(params, 1), MP::SliderRow(params, 2), MP::PresetPosition(params->p[5][0]),
                  MP::PresetPosition(params->p[5][1]), colour);
    TaskParams.ptr_c = params;
    TaskParams.vars = &LensTaskVars;
    MP::RunPacks(flare ? MP_Task_calcPixelLensFlare : MP_Task_calcPixelLensGlow, TaskParams, H, 1);
    return 0;
}
} // namespace

namespace MP
{
void SetFlashAuraBlur(FlashAuraBlur blur)
{
    g_auraBlur = blur;
}
} // namespace MP

int MP_calcPixelFlash(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const MP::FilterProgress progress = MP::CurrentProgress();
    const size_t pixels = static_cast<size_t>(W) * static_cast<size_t>(H);
    double stamp = MP_UI_GetActualTime();

    float* plane = static_cast<float*>(MP::FilterScratch(static_cast<uint64_t>(pixels) * 3 * sizeof(float)));
    unsigned short* out =
        plane ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 3 * sizeof(unsigned short))) : nullptr;
    if (!plane || !out)
    {
        C_AddMessage(progress.category, progress.start + progress.delta);
        return -1;
    }
    std::memset(plane, 0, pixels * 3 * sizeof(float));
    PrintPhase(stamp, "Clear Buffer");

    const float breite = MP::SliderRow(params, 0);
    const float energy = MP::SliderRow(params, 1);
    const float teilung = MP::SliderRow(params, 2);
    const float aura = MP::SliderRow(params, 3);
    const float dynamik = MP::SliderRow(params, 4);
    const int reseeds = static_cast<int>(1000.0f * MP::SliderRow(params, 5));
    MP_UI_SetRandomSeed(0x12345678);
    for (int i = 0; i < reseeds; ++i)
    {
        const int a = MP_rand();
        const int b = MP_rand();
        MP_UI_SetRandomSeed(((a & 0x7FFF) << 16) + (b & 0x7FFF));
    }
    _flashes = 0;

    const float psf = params->previewscalingfactor;
    const float s = sqrtf(psf);
    auto mapped = [s](float c) { return (1.04f * MP::PresetPosition(c) - 0.02f) * s; };
    const float x1 = mapped(params->p[6][0]), y1 = mapped(params->p[6][1]);
    const float x2 = mapped(params->p[6][2]), y2 = mapped(params->p[6][3]);
    const float x0 = x1 * static_cast<float>(W), y0 = y1 * static_cast<float>(H);
    const float dx = (x2 - x1) * static_cast<float>(W), dy = (y2 - y1) * static_cast<float>(H);
    const float L = sqrtf(dx * dx + dy * dy);
    // A line of length 0 (or a preview scale that is not positive) has no direction to walk.
    if (L > 0.0f && s > 0.0f && std::isfinite(L / s))
    {
        Bolt bolt{};
        bolt.plane = plane;
        bolt.W = W;
        bolt.H = H;
        bolt.s = s;
        bolt.invS = 1.0f / s;
        bolt.S = 2.0f * dynamik;
        for (int c = 0; c < 3; ++c)
            bolt.col[c] = MP::Slider(params->p[7][2 + c]);
        MP_calcFlash(bolt, 1, (1.0f + 15.0f * breite) * psf, energy, 0.5f * s / L, 0.0f,
                     7e-5f * powf(teilung, 1.5f), x0, y0, dx * 0.70710677f * s / L, dy * 0.70710677f * s / L);
    }
    PrintPhase(stamp, "Calc Streaks");
    C_AddMessage(progress.category, progress.start + 0.1f * progress.delta);

    FlashTaskVars = {W, 1.0f, src, out, plane};
    TaskParams.ptr_c = params;
    TaskParams.vars = &FlashTaskVars;
    MP::RunPacks(MP_TaskAddGlow_calcPixelFlash, TaskParams, H, 0);
    PrintPhase(stamp, "Add Streaks to Image");
    C_AddMessage(progress.category, progress.start + 0.2f * progress.delta);

    const int k = static_cast<int>(static_cast<float>(std::min(W, H)) * 0.45f * aura * psf);
    const MP::FlashAuraBlur blur = g_auraBlur ? g_auraBlur : MP_MT_BlurFloat3BufferKernelSize;
    if (blur(k, 8, W, H, plane, plane, 12, 12) != 0)
    {
        // An unblurred aura would be thirteen times the bolt: a wrong picture, not a softer one.
        std::free(out);
        C_AddMessage(progress.category, progress.start + progress.delta);
        return -1;
    }
    PrintPhase(stamp, "gauss-soften Aura");

    FlashTaskVars = {W, 13.0f * aura, out, out, plane};
    MP::RunPacks(MP_TaskAddGlow_calcPixelFlash, TaskParams, H, 0);
    PrintPhase(stamp, "Add Aura to Image");
    C_AddMessage(progress.category, progress.start + 0.9f * progress.delta);

    // A cancelled run dropped its passes: the output holds nothing worth copying.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, pixels * 3 * sizeof(unsigned short));
    std::free(out);
    C_AddMessage(progress.category, progress.start + progress.delta);
    return 0;
}

int MP_calcPixelLensFlare(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                          unsigned srcPixelBytes, unsigned, MP_Params* params)
{
    return RunLens(true, width, height, src, dst, srcPixelBytes, params);
}

int MP_calcPixelLensGlow(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                         unsigned srcPixelBytes, unsigned, MP_Params* params)
{
    return RunLens(false, width, height, src, dst, srcPixelBytes, params);
}
