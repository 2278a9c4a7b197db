// Magnet, twirl, the two mirrors, the glass pane, lens correction and the chromatic shift: local
// distortions about a centre, blends with a mirror image, and radial scalings about the image centre.
// Each builds its result in the scratch buffer and copies it to dest at the end, so source and
// destination may be the same buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/geometry/MP_filter_geometry.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_interpol.h"

namespace
{
using MP::kInv65535;
using MP::geo::CosineIndex;
using MP::geo::Inside;
using MP::geo::SineIndex;

TaskFuncParams TaskParams;

struct Vars
{
    int W, H;
    float fw, fh;
    float cx, cy;
    float strength, radius, invZoom; // Magnet
    float twist, q;                  // Twirl (radius in `radius`)
    float m;                         // mirror weight
    int axis;                        // mirror column or row
    float kx, ky, lx, ly, refraction; // GlasStruct
    const unsigned short* texture;
    int tw, th;
    float kappa, zeta; // LensCorrection
    int sigma;
    float offset[3]; // ChromaticMove: (channel offset + 10) - K
    float ux, uy;    // optical centre, relative
    const unsigned short* src;
    unsigned short* out;
};
Vars TaskParamsV;

inline unsigned short* RowOut(const Vars& v, int y)
{
    return v.out + static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
}

inline const unsigned short* RowIn(const Vars& v, int y)
{
    return v.src + static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
}

inline void FetchOrBlack(const Vars& v, float sx, float sy, unsigned short* o)
{
    if (Inside(sx, sy, v.fw, v.fh))
        MP_tex2D16intBilinearToUShort(v.W, v.H, v.src, &o[0], &o[1], &o[2], sx, sy);
    else
        o[0] = o[1] = o[2] = 0;
}

// ---- Magnet -----------------------------------------------------------------------------------------

void MP_Task_calcPixelMagnetReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float R = v.radius;
    const float A = R * v.strength;
    const float R2 = R * R;
    const float invR = 1.0f / R;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float fy = static_cast<float>(y);
        const float dy = v.cy - fy;
        for (int x = 0; x < v.W; ++x, o += 3)
        {
            const float fx = static_cast<float>(x);
            const float dx = v.cx - fx;
            const float e = dx * dx + dy * dy;
            float X = fx, Y = fy;
            // The centre itself has no direction and is never displaced; testing it here also keeps
            // a zero radius (0 * 1/R) from turning the centre pixel into NaN.
            if (e <= R2 && e > 0.0f)
            {
                const float d = sqrtf(e);
                const float ux = dx / d, uy = dy / d;
                const float u = std::fabs((d * invR - 0.5f) * 2.0f);
                float u8 = u * u;
                u8 *= u8;
                u8 *= u8;
                const float g = (1.0f - u8) * A;
                X = fx + ux * g;
                Y = fy + uy * g;
            }
            FetchOrBlack(v, (X - v.cx) * v.invZoom + v.cx, (Y - v.cy) * v.invZoom + v.cy, o);
        }
    }
}

// ---- Twirl ------------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelTwirl(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = sinf(static_cast<float>(i) * 1.5259022e-5f * 2.0f * 3.1415927f);
}

void MP_Task_calcPixelTwirlReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float L = v.radius;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float dy = static_cast<float>(y) - v.cy;
        for (int x = 0; x < v.W; ++x, o += 3)
        {
            const float dx = static_cast<float>(x) - v.cx;
            float theta = atan2f(dy, dx) - 1.5707964f;
            const float r = sqrtf(dx * dx + dy * dy);
            if (L > r)
            {
                const float t = 1.0f - r / L;
                theta = theta + v.twist * r * t * t;
            }
            const int k = SineIndex(theta);
            const float sx = -MP_temp_table[k] * r * v.q + v.cx;
            const float sy = MP_temp_table[CosineIndex(k)] * r * v.q + v.cy;
            FetchOrBlack(v, sx, sy, o);
        }
    }
}

// ---- mirrors ----------------------------------------------------------------------------------------

inline void Blend(const unsigned short* own, const unsigned short* mirror, float wOwn, float wMirror,
                  unsigned short* o)
{
    for (int c = 0; c < 3; ++c)
    {
        const float a = static_cast<float>(own[c]) * kInv65535;
        const float b = static_cast<float>(mirror[c]) * kInv65535;
        o[c] = static_cast<unsigned short>(static_cast<int>((a * wOwn + b * wMirror) * 65535.0f));
    }
}

// The float round trip of an unblended pixel: 512 of the 65536 values come back one lower.
inline void Keep(const unsigned short* own, unsigned short* o)
{
    for (int c = 0; c < 3; ++c)
        o[c] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(own[c]) * kInv65535 * 65535.0f));
}

void MP_Task_calcPixelHorMirrorReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const int a = v.axis;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* in = RowIn(v, y);
        unsigned short* o = RowOut(v, y);
        for (int x = 0; x < v.W; ++x)
        {
            const int j = 2 * a - x;
            if (v.m < 0.0f && x < a && j < v.W)
                Blend(in + 3 * x, in + 3 * j, v.m + 1.0f, -v.m, o + 3 * x);
            else if (v.m > 0.0f && x > a && j >= 0)
                Blend(in + 3 * x, in + 3 * j, 1.0f - v.m, v.m, o + 3 * x);
            else
                Keep(in + 3 * x, o + 3 * x);
        }
    }
}

void MP_Task_calcPixelVerMirrorReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const int a = v.axis;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* in = RowIn(v, y);
        unsigned short* o = RowOut(v, y);
        const int j = 2 * a - y;
        const bool above = v.m < 0.0f && y < a && j < v.H;
        const bool below = v.m > 0.0f && y > a && j >= 0;
        const unsigned short* mirror = above || below ? RowIn(v, j) : nullptr;
        for (int x = 0; x < v.W; ++x)
        {
            if (above)
                Blend(in + 3 * x, mirror + 3 * x, v.m + 1.0f, -v.m, o + 3 * x);
            else if (below)
                Blend(in + 3 * x, mirror + 3 * x, 1.0f - v.m, v.m, o + 3 * x);
            else
                Keep(in + 3 * x, o + 3 * x);
        }
    }
}

// ---- GlasStruct -------------------------------------------------------------------------------------

void MP_Task_calcPixelGlasStructReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float offx = 0.5f * v.fw * v.kx, offy = 0.5f * v.fh * v.ky;
    const float n = v.lx * v.lx + v.ly * v.ly + 1.0f;
    const float b2 = v.refraction * v.refraction;
    const float dxs = v.fw * 0.05f * v.refraction, dys = v.fh * 0.05f * v.refraction;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float fy = static_cast<float>(y);
        const float ty = fy * v.ky - offy;
        for (int x = 0; x < v.W; ++x, o += 3)
        {
            const float fx = static_cast<float>(x);
            const MP_float3 t = MP_tex2D16intBilinearSeemless(v.tw, v.th, v.texture, fx * v.kx - offx, ty);
            const float nx = -(4.0f * t.x - 2.0f), ny = -(4.0f * t.z - 2.0f);
            const float c = v.lx * nx + v.ly * ny + 1.0f;
            const float f = c > 0.0f ? c / sqrtf((nx * nx + ny * ny + 1.0f) * n) - 0.5f : -0.5f;
            const MP_float3 colour =
                MP_tex2D16intBilinear(v.W, v.H, v.src, fx + (t.x - 0.5f) * dxs, fy + (t.z - 0.5f) * dys);
            const float k = b2 * f + 1.0f;
            o[0] = MP::ToSample(k * colour.x);
            o[1] = MP::ToSample(k * colour.y);
            o[2] = MP::ToSample(k * colour.z);
        }
    }
}

// ---- LensCorrection and ChromaticMove ----------------------------------------------------------------

// One channel at (sx, sy) with 14-bit fractions, vertical first; x0, y0 inside the image.
inline int Bilinear14(const Vars& v, int x0, int y0, float sx, float sy, int c)
{
    const int x1 = std::min(x0 + 1, v.W - 1), y1 = std::min(y0 + 1, v.H - 1);
    const int fx = static_cast<int>((sx - static_cast<float>(x0)) * 16384.0f);
    const int fy = static_cast<int>((sy - static_cast<float>(y0)) * 16384.0f);
    const unsigned short* r0 = RowIn(v, y0);
    const unsigned short* r1 = RowIn(v, y1);
    const int left = (fy * r1[3 * x0 + c] + (16384 - fy) * r0[3 * x0 + c]) >> 14;
    const int right = (fy * r1[3 * x1 + c] + (16384 - fy) * r0[3 * x1 + c]) >> 14;
    return (fx * right + (16384 - fx) * left) >> 14;
}

void MP_Task_calcPixelLensCorrectionReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float W = v.fw, H = v.fh;
    const float M = std::min(W, H);
    const float invW = 1.0f / W, invH = 1.0f / H;
    const float sxn = W / M, syn = H / M;
    const float kappa2 = v.kappa * v.kappa;
    const float hw = W / 2.0f, hh = H / 2.0f;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float yn = (static_cast<float>(y) * invH - v.uy) * syn;
        float xn = (0.0f * invW - v.ux) * sxn;
        const float xstep = invW * sxn;
        for (int x = 0; x < v.W; ++x, o += 3, xn += xstep)
        {
            float f = 1.0f;
            if (v.sigma != 0)
            {
                const float rho = sqrtf(xn * xn + yn * yn + kappa2);
                f = v.sigma > 0 ? v.kappa / rho : rho / v.kappa;
            }
            f = f * v.zeta;
            const float sx = (static_cast<float>(x) - hw) * f + hw;
            const float sy = f * (static_cast<float>(y) - hh) + hh;
            // The last column and row are valid positions: the neutral setting copies exactly.
            if (!(sx >= 0.0f && sx <= W - 1.0f && sy >= 0.0f && sy <= H - 1.0f))
            {
                o[0] = o[1] = o[2] = 0;
                continue;
            }
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<unsigned short>(Bilinear14(v, x0, y0, sx, sy, c));
        }
    }
}

void MP_Task_calcPixelChromaticMoveReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float W = v.fw, H = v.fh;
    const float M = std::min(W, H);
    const float invW = 1.0f / W, invH = 1.0f / H;
    const float sxn = W / M, syn = H / M;
    const float hw = W / 2.0f, hh = H / 2.0f;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* o = RowOut(v, y);
        const float yn = (static_cast<float>(y) * invH - v.uy) * syn;
        for (int x = 0; x < v.W; ++x, o += 3)
        {
            const float xn = (static_cast<float>(x) * invW - v.ux) * sxn;
            const float d2 = xn * xn + yn * yn;
            for (int c = 0; c < 3; ++c)
            {
                const float a = v.offset[c];
                const float f = a / sqrtf(a * a + d2);
                const float sx = (static_cast<float>(x) - hw) * f + hw;
                const float sy = (static_cast<float>(y) - hh) * f + hh;
                if (!(sx > -1.0f && sx < W && sy > -1.0f && sy < H))
                {
                    o[c] = 0;
                    continue;
                }
                const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                if (x0 < 0 || x0 >= v.W || y0 < 0 || y0 >= v.H)
                    o[c] = 0;
                else
                    o[c] = static_cast<unsigned short>(Bilinear14(v, x0, y0, sx, sy, c));
            }
        }
    }
}

// ---- the common driver ------------------------------------------------------------------------------

inline size_t ImageBytes(unsigned width, unsigned height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
}

void Begin(unsigned width, unsigned height, const unsigned short* src, unsigned short* out)
{
    Vars& v = TaskParamsV;
    v = Vars{};
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    v.fw = static_cast<float>(v.W);
    v.fh = static_cast<float>(v.H);
    v.src = src;
    v.out = out;
}

void Centre(const MP_Params* params, int row)
{
    TaskParamsV.cx = TaskParamsV.fw * MP::Slider(params->p[row][0]);
    TaskParamsV.cy = TaskParamsV.fh * MP::Slider(params->p[row][1]);
}

// Table phase (when given), the band phase with a post after every `interval`-th band, and the copy
// into dest, which a cancel skips (dropped bands leave the scratch image incomplete).
void Finish(MP_Params* params, unsigned short* dst, size_t bytes, TaskFunc pre, TaskFunc band, int interval)
{
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    if (pre)
        MP::RunLutSlices(pre, TaskParams);
    MP::RunPacks(band, TaskParams, TaskParamsV.H, interval);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, TaskParamsV.out, bytes);
}

template <typename Setup>
int RunMapping(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* params,
               TaskFunc pre, TaskFunc band, Setup setup)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    Begin(width, height, src, out);
    setup(TaskParamsV);
    Finish(params, dst, bytes, pre, band, 8);
    return 0;
}

int Mirror(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* params,
           bool horizontal)
{
    return RunMapping(width, height, src, dst, params, nullptr,
                      horizontal ? MP_Task_calcPixelHorMirrorReduced : MP_Task_calcPixelVerMirrorReduced,
                      [&](Vars& v)
                      {
                          v.m = MP::SliderRow(params, 0) * 2.0f - 1.0f;
                          v.axis = horizontal ? static_cast<int>(v.fw * MP::Slider(params->p[1][0]))
                                              : static_cast<int>(v.fh * MP::Slider(params->p[1][1]));
                      });
}
} // namespace

int MP_calcPixelMagnet(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                       unsigned, MP_Params* params)
{
    return RunMapping(width, height, src, dst, params, nullptr, MP_Task_calcPixelMagnetReduced,
                      [&](Vars& v)
                      {
                          v.strength = (MP::SliderRow(params, 0) * 2.0f - 1.0f) * 0.05f;
                          v.radius = std::min(v.fw, v.fh) * MP::SliderRow(params, 1);
                          v.invZoom = 1.0f / (1.0f + MP::SliderRow(params, 2));
                          Centre(params, 3);
                      });
}

int MP_calcPixelTwirl(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    return RunMapping(width, height, src, dst, params, MP_TaskPre1_calcPixelTwirl, MP_Task_calcPixelTwirlReduced,
                      [&](Vars& v)
                      {
                          v.radius = std::min(v.fw, v.fh) * (MP::SliderRow(params, 0) + 0.001f) * 0.5f;
                          v.twist = (1.0f - MP::SliderRow(params, 1) - 0.5f) * 0.01f / params->previewscalingfactor;
                          v.q = (1.0f / (1.0f + MP::SliderRow(params, 2))) * 0.9995f;
                          Centre(params, 3);
                      });
}

int MP_calcPixelHorMirror(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    return Mirror(width, height, src, dst, params, true);
}

int MP_calcPixelVerMirror(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    return Mirror(width, height, src, dst, params, false);
}

int MP_calcPixelGlasStruct(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                           unsigned, MP_Params* params)
{
    MP::EngineLock lock;
    const size_t bytes = ImageBytes(width, height);
    unsigned short* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;
    // The pane is an RGB16 picture; an empty slot or another pixel layout cannot be read as one.
    const void* texture = MP_UI_GetTexturePointer(2);
    const int tw = MP_UI_GetTextureSizeX(2), th = MP_UI_GetTextureSizeY(2);
    if (!texture || tw < 1 || th < 1 || MP_UI_GetTextureItemsize(2) != 6)
        return -1;
    Begin(width, height, src, out);
    Vars& v = TaskParamsV;
    const float S = MP::SliderRow(params, 0) * 2.5f + 0.1f;
    v.texture = static_cast<const unsigned short*>(texture);
    v.tw = tw;
    v.th = th;
    v.kx = static_cast<float>(tw) * S / v.fw;
    v.ky = static_cast<float>(th) * S / v.fh;
    v.refraction = MP::SliderRow(params, 1);
    v.lx = MP::Slider(params->p[2][0]) - 0.5f;
    v.ly = MP::Slider(params->p[2][1]) - 0.5f;
    Finish(params, dst, bytes, nullptr, MP_Task_calcPixelGlasStructReduced, 4);
    return 0;
}

int MP_calcPixelLensCorrection(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    return RunMapping(width, height, src, dst, params, nullptr, MP_Task_calcPixelLensCorrectionReduced,
                      [&](Vars& v)
                      {
                          const float p0 = MP::SliderRow(params, 0);
                          const float d = p0 - 0.5f;
                          v.sigma = d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
                          const float s = static_cast<float>(v.sigma);
                          const float D =
                              9.5f * powf(std::fabs(s * powf(std::fabs(d) * 2.0f, 0.5f) * 0.5f + 0.5f - 0.5f) * 2.0f,
                                          0.25f);
                          v.kappa = 10.0f - D;
                          const float t = 1.0f / (0.4f * powf(2.0f * std::fabs(d), 4.0f) + 1.0f);
                          v.zeta = p0 > 0.5f ? 1.0f / t : t;
                          v.ux = MP::Slider(params->p[1][0]);
                          v.uy = MP::Slider(params->p[1][1]);
                      });
}

int MP_calcPixelChromaticMove(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    return RunMapping(width, height, src, dst, params, nullptr, MP_Task_calcPixelChromaticMoveReduced,
                      [&](Vars& v)
                      {
                          const float K = powf(MP::SliderRow(params, 0) + 0.001f, 0.125f) * 8.0f;
                          for (int c = 0; c < 3; ++c)
                          {
                              const float offset = MP::SliderRow(params, 1 + c) * 0.25f / (K * 0.125f);
                              v.offset[c] = (offset + 10.0f) - K;
                          }
                          v.ux = MP::Slider(params->p[4][0]);
                          v.uy = MP::Slider(params->p[4][1]);
                      });
}
