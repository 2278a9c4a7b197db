// Stage kernels: RAW colour space, combined pre-pass and geometry, re-exposure, synthetic exposure,
// and the manual-weight and tone-mapping table builders. Every kernel splits its rows over the task
// pool; per-pixel results do not depend on the slicing, so any thread count gives the same image.
#include "load/MP_stage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_interpol.h"
#include "runtime/kernelthreads.h"

namespace
{
// Runs the per-pixel stages and fills the lookup tables that other kernels read. An entry point
// checks its arguments, takes the engine lock, puts its settings into the one shared TaskParamsV
// and hands a row or table function to the pool; the tasks reach the settings through tp.vars.
// That shared block is why the lock must be held from the first write to the end of the last task.
// Stages that look at other pixels than their own write to the engine's work buffer and copy it to
// the destination at the end, while pointwise ones write there directly.
constexpr float kInv65535 = 1.0f / 65535.0f;
// Also the length of TaskVars::hits, so GeometryBands must never hand out a higher slot.
constexpr int kMaxGeometrySlices = 64;

struct Geometry
{
    // w is the shorter image side; cx and cy are the centre in pixels.
    float W, H, w, cx, cy;
    bool distort;
    bool barrelOut; // p[0][0] > 0.5
    // E is the distance term of the lens curve and mu the scale that goes with it.
    float E, mu;
    float ty, tx;
    float rho;
    float scaleBase; // p[4][0]; the zoom is added to it
    float alpha;
    float sx, sy;
    // kv and kh are the vertical and horizontal keystone, vs and hs the one-sided stretches; 0
    // means no change for each of them.
    float kv, kh, vs, hs;
};

struct TaskVars
{
    int32_t width = 0;
    int32_t height = 0;
    const uint16_t* src = nullptr;
    uint16_t* dst = nullptr; // destination or work buffer
    void* table = nullptr;
    const MP_Params* params = nullptr;
    // colour-space conversion (Q10) and pre-pass (float) matrices
    int32_t qa[9] = {};
    int32_t qb[9] = {};
    float fa[9] = {};
    float fb[9] = {};
    // pre-pass
    float smoothing = -1.0f;
    float darkArea = 0.0f;
    float white[3] = {};
    float whiteSum = 0.0f;
    int32_t panorama = 0;
    // synthetic exposure
    float offset = 0.0f;
    // table builders
    float value0 = 0.0f;
    float value1 = 0.0f;
    double exponent = 1.0;
    // RAW geometry
    Geometry geo = {};
    float scale = 1.0f;
    // One flag per geometry slice. Each task writes only its own element, so no lock is needed
    // between them.
    int32_t hits[kMaxGeometrySlices] = {};
};

TaskFuncParams TaskParams;
TaskVars TaskParamsV;

// Sets only what the kernels have in common. The other fields of TaskParamsV keep the values of an
// earlier call, so an entry point has to set each one its tasks read before it starts them.
void Begin(unsigned width, unsigned height, const uint16_t* src, uint16_t* dst, const MP_Params* params)
{
    TaskParamsV.width = static_cast<int32_t>(width);
    TaskParamsV.height = static_cast<int32_t>(height);
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParamsV.params = params;
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
}

// The entry points answer a refusal with 0, the same value as success, and leave dst untouched.
bool SizeRefused(unsigned width, unsigned height, const void* src, const void* dst, const MP_Params* params)
{
    // Sizes beyond int would wrap the row arithmetic; an empty image has nothing to do.
    return !src || !dst || !params || width == 0 || height == 0 || width > 0x7FFFFFFFu ||
           height > 0x7FFFFFFFu;
}

// Truncating float -> sample conversion, NaN and out-of-range values clamped first.
inline uint16_t ToSample(float v)
{
    // Written as a negation so that NaN, for which every comparison is false, ends up here as 0
    // instead of reaching the cast, where it would be undefined.
    if (!(v >= 0.0f))
        return 0;
    if (v > 65535.0f)
        return 65535;
    return static_cast<uint16_t>(v);
}

inline int16_t ToTableWeight(float v)
{
    // The lower limit is -32767 rather than -32768, so that the weights are symmetric around 0.
    if (!(v >= -32767.0f))
        return v != v ? 0 : -32767;
    if (v > 32767.0f)
        return 32767;
    return static_cast<int16_t>(v);
}

// Q10 form of a matrix coefficient; anything beyond +-4096 is no colour matrix and is clamped so the
// 64-bit sums below cannot overflow.
inline int32_t ToQ10(float c)
{
    if (!(c >= -4096.0f))
        return c != c ? 0 : -4096 * 1024;
    if (c > 4096.0f)
        return 4096 * 1024;
    return static_cast<int32_t>(c * 1024.0f);
}

size_t RowSamples(const TaskVars* v, int row)
{
    // Widened before multiplying, because the sample index of a large image can exceed an int.
    return static_cast<size_t>(row) * static_cast<size_t>(v->width) * 3;
}

// ---------------------------------------------------------------------------------------------------
// Colour-space conversion
// ---------------------------------------------------------------------------------------------------

} // namespace

// Two fixed-point matrix steps. Samples times Q10 shifted by 8 leave two fraction bits in X, Y and
// Z; times Q10 again gives 12, which the last shift removes. With identity matrices 1000 becomes
// 4000, then 4096000, then 1000 again. X, Y and Z may be negative or above white, since clamping
// them early would change the result of the second matrix.
void MP_Task_calcPixelColorSpaceConversion(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const int32_t* a = v->qa;
    const int32_t* b = v->qb;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const uint16_t* s = v->src + RowSamples(v, y);
        uint16_t* d = v->dst + RowSamples(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const int64_t r = s[0], g = s[1], bl = s[2];
            const int64_t X = (r * a[0] + g * a[1] + bl * a[2]) >> 8;
            const int64_t Y = (r * a[3] + g * a[4] + bl * a[5]) >> 8;
            const int64_t Z = (r * a[6] + g * a[7] + bl * a[8]) >> 8;
            for (int c = 0; c < 3; ++c)
            {
                const int64_t o = X * b[3 * c] + Y * b[3 * c + 1] + Z * b[3 * c + 2];
                // 268435455 is 65536 x 4096 - 1, the largest value that still shifts down to
                // 65535.
                d[c] = o < 0 ? 0 : o > 268435455 ? 65535 : static_cast<uint16_t>(o >> 12);
            }
        }
    }
}

int MP_calcPixelColorSpaceConversion(unsigned int width, unsigned int height, unsigned short* src,
                                     unsigned short* dst, unsigned int, unsigned int, MP_Params* params)
{
    if (SizeRefused(width, height, src, dst, params))
        return 0;
    MP::EngineLock lock;
    Begin(width, height, src, dst, params);
    for (int i = 0; i < 9; ++i)
    {
        TaskParamsV.qa[i] = ToQ10(params->p[3][i]);
        TaskParamsV.qb[i] = ToQ10(params->p[4][i]);
    }
    MP::RunBands(MP_Task_calcPixelColorSpaceConversion, TaskParams, static_cast<int>(height));
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Combined pre-pass
// ---------------------------------------------------------------------------------------------------

void MP_Task_calcPixelCombinedPrePass(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const MP_Params* p = v->params;
    const int w = v->width;
    const int h = v->height;
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb;
    // Q14 weights for the neighbour luminance. The factor is 16383, so weights that add up to 1
    // give at most 65535 x 16383, which fits 32 bits.
    const int32_t ir = static_cast<int32_t>(lr * 16383.0f);
    const int32_t ig = static_cast<int32_t>(lg * 16383.0f);
    const int32_t ib = static_cast<int32_t>(lb * 16383.0f);
    const float s = v->smoothing;
    const float g = v->darkArea;
    // Each channel is later multiplied by O - white[k], that is 1 plus the mean of the white
    // values minus its own. White values 0.6, 0.5 and 0.4 give gains of about 0.9, 1.0 and 1.1.
    const float O = v->whiteSum * 0.33333f + 1.0f;
    const float* A = v->fa;
    const float* B = v->fb;
    // Smoothing factors that depend on s alone.
    const float edgeGain = 1.0f + (1.0f - s * s * s * s) * 10.0f;
    const float u = s >= 0.0f ? powf(s, 0.25f) : 0.0f;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const uint16_t* srow = v->src + RowSamples(v, y);
        uint16_t* d = v->dst + RowSamples(v, y);
        for (int x = 0; x < w; ++x, d += 3)
        {
            float c[3] = {static_cast<float>(srow[3 * x]), static_cast<float>(srow[3 * x + 1]),
                          static_cast<float>(srow[3 * x + 2])};
            float N = (lr * c[0] + lg * c[1] + lb * c[2]) * kInv65535;
            if (s >= 0.0f)
            {
                // Range and mean of the luminance over the 3 x 3 neighbourhood. The pixel itself
                // always counts, so count is at least 1 when the mean is taken.
                int32_t lmax = 0, lmin = 0, sum = 0, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= h)
                        continue;
                    const uint16_t* nrow = v->src + RowSamples(v, yy);
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        int xx = x + dx;
                        if (xx < 0 || xx >= w)
                        {
                            // At the left and right border a panorama wraps round, so column -1
                            // becomes w - 1 and column w becomes 0. Other images just use fewer
                            // neighbours, as the top and bottom rows do in either case.
                            if (!v->panorama)
                                continue;
                            xx = (xx + w) % w;
                        }
                        const uint16_t* q = nrow + 3 * xx;
                        const int32_t l = (ig * q[1] + ir * q[0] + ib * q[2]) >> 14;
                        if (count == 0)
                            lmax = lmin = l;
                        else
                        {
                            lmax = std::max(lmax, l);
                            lmin = std::min(lmin, l);
                        }
                        sum += l;
                        ++count;
                    }
                }
                // A flat neighbourhood stays exactly as it is; the 0.001 added to own would
                // otherwise darken it slightly.
                if (lmax - lmin > 0)
                {
                    // k is the share of the pixel that is kept. At s = 0.5 the gain is 10.375, so
                    // a luminance range above roughly 6317 counts as an edge and is not smoothed
                    // at all.
                    const float k = std::min(static_cast<float>(lmax - lmin) * kInv65535 * edgeGain, 1.0f);
                    const float own =
                        static_cast<float>(static_cast<int32_t>(N * 65535.0f)) * kInv65535 + 0.001f;
                    // Ratio of the mean luminance to the pixel's own. All three channels are
                    // scaled by it, which moves the brightness but keeps their proportions; the
                    // 0.001 in own prevents a division by zero on black.
                    const float m = (static_cast<float>(sum) / static_cast<float>(count)) * kInv65535 / own;
                    for (float& ch : c)
                        ch = (ch * k + ch * m * (1.0f - k)) * u + (1.0f - u) * ch;
                    // The channels have changed, and the dark-area step below has to judge the
                    // smoothed pixel.
                    N = (lr * c[0] + lg * c[1] + lb * c[2]) * kInv65535;
                }
            }
            // Draws dark pixels towards grey of the same luminance, more strongly the darker they
            // are. At N = 0.25, t is 0.5 and q 0.25, so with g = 1 a channel moves a quarter of
            // the way. The effect reaches 0 at N = 0.5, which leaves no visible step there.
            if (N < 0.5f)
            {
                const float t = (0.5f - N) * 2.0f;
                const float q = t * t;
                for (float& ch : c)
                    ch = (ch * (1.0f - q) + q * N * 65535.0f) * g + (1.0f - g) * ch;
            }
            for (int k = 0; k < 3; ++k)
                c[k] *= O - v->white[k];
            const float X = A[0] * c[0] + A[1] * c[1] + A[2] * c[2];
            const float Y = A[3] * c[0] + A[4] * c[1] + A[5] * c[2];
            const float Z = A[6] * c[0] + A[7] * c[1] + A[8] * c[2];
            for (int k = 0; k < 3; ++k)
                d[k] = ToSample(B[3 * k] * X + B[3 * k + 1] * Y + B[3 * k + 2] * Z);
        }
    }
}

int MP_calcPixelCombinedPrePass(unsigned int width, unsigned int height, unsigned short* src,
                                unsigned short* dst, unsigned int, unsigned int, MP_Params* params)
{
    if (SizeRefused(width, height, src, dst, params))
        return 0;
    MP::EngineLock lock;
    // The pass writes three samples a pixel, whatever pixel size the caller names.
    const uint64_t bytes = static_cast<uint64_t>(width) * height * 6u;
    // The smoothing reads unmodified neighbours from src, so the result may not go straight to a
    // dst that could be the same memory. The work buffer is shared by the engine and is requested
    // only with the lock held.
    uint16_t* work = static_cast<uint16_t*>(MP_UpdateBuffer(bytes));
    if (!work)
        return -1;
    Begin(width, height, src, work, params);
    TaskParamsV.smoothing = params->p[0][0];
    TaskParamsV.darkArea = params->p[1][0];
    for (int k = 0; k < 3; ++k)
        TaskParamsV.white[k] = params->p[2][k];
    TaskParamsV.whiteSum = params->p[2][0] + params->p[2][1] + params->p[2][2];
    for (int i = 0; i < 9; ++i)
    {
        TaskParamsV.fa[i] = params->p[3][i];
        TaskParamsV.fb[i] = params->p[4][i];
    }
    // Read once before the tasks start, so all rows treat the side borders alike.
    TaskParamsV.panorama = MP::KernelPanorama();
    MP::RunBands(MP_Task_calcPixelCombinedPrePass, TaskParams, static_cast<int>(height));
    std::memmove(dst, work, static_cast<size_t>(bytes));
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Re-exposure
// ---------------------------------------------------------------------------------------------------

void MP_TaskPre_calcPixelReExposePicture(TaskFuncParams tp)
{
    // Here y_start and y_end count table entries, not rows.
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    uint16_t* table = static_cast<uint16_t*>(v->table);
    const double e = v->exponent;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // i / 65535 rather than i x (1 / 65535): only the division gives every i back exactly at
        // exponent 1, so equal exposure values really are the identity.
        const double t = std::pow(static_cast<double>(i) / 65535.0, e) * 65535.0;
        table[i] = !(t >= 0.0) ? 0 : t > 65535.0 ? 65535 : static_cast<uint16_t>(t);
    }
}

void MP_Task_calcPixelReExposePicture(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const uint16_t* table = static_cast<const uint16_t*>(v->table);
    // The mapping is the same for every channel, so a slice is walked as one run of samples
    // without regard to pixels.
    const size_t end = RowSamples(v, tp.y_end);
    for (size_t k = RowSamples(v, tp.y_start); k < end; ++k)
        v->dst[k] = table[v->src[k]];
}

int MP_calcPixelReExposePicture(unsigned int width, unsigned int height, unsigned short* src,
                                unsigned short* dst, unsigned int, unsigned int, MP_Params* params)
{
    if (SizeRefused(width, height, src, dst, params))
        return 0;
    MP::EngineLock lock;
    // A table of its own with an entry for every 16-bit value, so the sample can be the index
    // without a check.
    uint16_t* table = static_cast<uint16_t*>(std::malloc(65536 * sizeof(uint16_t)));
    if (!table)
        return -1;
    const float a = params->p[0][0];
    const float b = params->p[1][0];
    // k1 x k2 with k1 = 1 / pa, taken as k2 / pa in double so that equal values give exactly 1.
    const float pa = MP_pow(1.0f - a + 0.5f, 1.3f);
    const float k2 = MP_pow(1.0f - b + 0.5f, 1.3f);
    Begin(width, height, src, dst, params);
    TaskParamsV.table = table;
    // A larger b than a brightens: a = 0.5 and b = 1 give the bases 1 and 0.5, hence k2 of about
    // 0.41 over pa = 1, and an exponent below 1 lifts the values between black and white.
    TaskParamsV.exponent = static_cast<double>(k2) / static_cast<double>(pa);
    // The table has to be complete before the first row task looks anything up, and it can be
    // freed only after the last one has finished.
    MP::RunTableSlices(MP_TaskPre_calcPixelReExposePicture, TaskParams);
    MP::RunRowSlices(MP_Task_calcPixelReExposePicture, TaskParams, static_cast<int>(height));
    std::free(table);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Synthetic exposure
// ---------------------------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelSyntheticExposePicture(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const float e1 = v->value0;
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = powf(static_cast<float>(i) * kInv65535, e1);
}

namespace
{
void SyntheticRows(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const MP_Params* p = v->params;
    const float off = v->offset;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const uint16_t* s = v->src + RowSamples(v, y);
        uint16_t* d = v->dst + RowSamples(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float xr = s[0] * 1.5259022e-05f, xg = s[1] * 1.5259022e-05f, xb = s[2] * 1.5259022e-05f;
            // The 0.001 keeps black away from the start of the table, where a negative exponent
            // gives infinity. With weights that are not negative the lowest index is 65.
            const float L = p->lumr * xr + p->lumg * xg + p->lumb * xb + 0.001f;
            const float li = L * 65535.0f;
            // Weights from a parameter block may be anything: keep the index inside the table.
            const int idx = !(li >= 0.0f) ? 0 : li >= 65535.0f ? 65535 : static_cast<int>(li);
            const float f = MP_temp_table[idx];
            const float ch[3] = {xr, xg, xb};
            for (int c = 0; c < 3; ++c)
            {
                // Brightening is limited at white and darkening at black; a slightly brighter than
                // white luminance can push a darkened sample over 65535 too, so both ends are kept.
                d[c] = ToSample((ch[c] * f + off) * 65535.0f);
            }
        }
    }
}
} // namespace

// Brightening and darkening differ only in the exponent and the sign of the offset, both set by
// the caller, so the two tasks share one loop.
void MP_Task1_calcPixelSyntheticExposePicture(TaskFuncParams tp)
{
    SyntheticRows(tp);
}

void MP_Task2_calcPixelSyntheticExposePicture(TaskFuncParams tp)
{
    SyntheticRows(tp);
}

int MP_calcPixelSyntheticExposePicture(unsigned int width, unsigned int height, unsigned short* src,
                                       unsigned short* dst, unsigned int, unsigned int, MP_Params* params)
{
    if (SizeRefused(width, height, src, dst, params))
        return 0;
    MP::EngineLock lock;
    const float v = params->p[0][0];
    const bool brighten = v > 0.5f;
    float e, offset;
    // 0.5 is neutral, with exponent 1 and offset 0. At 1 the exponent is 1/3 and the offset 0.5;
    // at 0 they are 3 and -0.125. The exponent goes to the table less 1.
    if (brighten)
    {
        const float t = (v - 0.5f) * 2.0f;
        e = 1.0f / (2.0f * t + 1.0f);
        offset = 0.5f * t;
    }
    else
    {
        const float t = (0.5f - v) * 2.0f;
        e = 2.0f * t + 1.0f;
        offset = -0.125f * t;
    }
    Begin(width, height, src, dst, params);
    TaskParamsV.value0 = e - 1.0f;
    TaskParamsV.offset = offset;
    MP::RunTableSlices(MP_TaskPre1_calcPixelSyntheticExposePicture, TaskParams);
    MP::RunRowSlices(brighten ? MP_Task1_calcPixelSyntheticExposePicture
                              : MP_Task2_calcPixelSyntheticExposePicture,
                     TaskParams, static_cast<int>(height));
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// RAW geometry
// ---------------------------------------------------------------------------------------------------

namespace
{
// Turns the parameter block, where 0.5 is neutral for most settings, into signed factors that are
// fixed for the whole image, so that MapPixel need not derive them for each pixel.
Geometry MakeGeometry(unsigned width, unsigned height, const MP_Params* p)
{
    Geometry g;
    g.W = static_cast<float>(width);
    g.H = static_cast<float>(height);
    g.w = std::min(g.W, g.H);
    g.cx = g.W * p->p[7][0];
    g.cy = g.H * p->p[7][1];
    const float p0 = p->p[0][0];
    g.distort = p0 != 0.5f;
    g.barrelOut = p0 > 0.5f;
    // t runs from 0 at the neutral 0.5 to 1 at either end. The eighth root makes E drop quickly at
    // first: 10 at t = 0, about 1.3 at 0.5 and 0.5 at 1. mu is 1 / 1.4 at t = 1, or 1.4 when
    // barrelOut turns it over.
    const float t = 2.0f * std::fabs(p0 - 0.5f);
    const float D = 9.5f * powf(t, 1.0f / 8.0f);
    g.E = 10.0f - D;
    g.mu = 1.0f / (0.4f * (t * t * t * t) + 1.0f);
    if (g.barrelOut)
        g.mu = 1.0f / g.mu;
    g.ty = p->p[1][0] - 0.5f;
    g.tx = p->p[2][0] - 0.5f;
    // Neutral is three quarters of a turn, which the swapped sine and cosine in MapPixel make into
    // no rotation. A setting from 0 to 1 covers 20 degrees, 10 to each side.
    g.rho = (0.75f - (p->p[3][0] - 0.5f) / 18.0f) * 2.0f * 3.14159265f;
    g.scaleBase = p->p[4][0];
    g.alpha = (p->p[5][0] - 0.5f) * 0.4f;
    g.sx = (p->p[6][0] - 0.5f) * 0.4f;
    g.sy = (p->p[6][1] - 0.5f) * 0.4f;
    g.kv = (0.5f - p->p[9][0]) * 2.0f;
    g.kh = (0.5f - p->p[9][1]) * 2.0f;
    g.vs = (0.5f - p->p[9][2]) * 2.0f;
    g.hs = (0.5f - p->p[9][3]) * 2.0f;
    return g;
}

// Source position (column, row) of output pixel (j, i) at scale S.
inline void MapPixel(const Geometry& g, float j, float i, float S, float* column, float* row)
{
    const float W = g.W, H = g.H, cx = g.cx, cy = g.cy;
    float rw = i, cl = j;
    if (g.distort)
    {
        const float a = (j - cx) / g.w;
        const float b = (i - cy) / g.w;
        const float rr = sqrtf(a * a + g.E * g.E + b * b);
        const float phi = g.barrelOut ? g.E / rr : rr / g.E;
        rw = (i - H / 2.0f) * phi * g.mu + H / 2.0f;
        cl = (j - W / 2.0f) * phi * g.mu + W / 2.0f;
    }
    // Vertical tilt scales the distance from the centre by a factor that varies with the row, the
    // horizontal one with the column already corrected. With ty and tx at 0 the logarithms are 0
    // and nothing moves.
    const float o = logf(g.ty * (rw - cy) / H + 1.0f);
    const float cl2 = cl - (cl - cx) * o;
    const float xt = logf(g.tx * (cl2 - cx) / W + 1.0f);
    const float rw2 = rw - (rw - cy) * o;
    const float dy = rw2 - (rw2 - cy) * xt - cy;
    const float dx = cl2 - (cl2 - cx) * xt - cx;

    const float theta = atan2f(dy, dx);
    // A larger S shortens the radius, so the picture is enlarged. The 0.9995 pulls the last column
    // and row just inside the limit that Inside sets, so a neutral setting with a central centre
    // leaves no black edge.
    const float r = (1.0f / S) * 0.9995f * sqrtf(dx * dx + dy * dy);
    float Q = r * cosf(theta + g.rho) + cy;
    float P = cx - r * sinf(theta + g.rho);

    const float kv = g.kv;
    if (kv != 0.0f)
    {
        float m;
        if (kv < 0.0f)
        {
            // Bends the row position but keeps both ends: 0 stays 0, H stays H, and at full
            // strength the middle goes to a third of the height. m is the side margin, W / 4 at
            // the top for kv = -1 and shrinking to 0 at the bottom.
            Q = (2.0f / (2.0f - Q / H) - 1.0f) * (-kv) * H + (kv + 1.0f) * Q;
            m = -kv * W / 4.0f * (1.0f - Q / H);
        }
        else
        {
            // The opposite case: the middle goes to two thirds of the height and the margin grows
            // from 0 at the top to W / 4 at the bottom.
            Q = (1.0f - (2.0f / (Q / H + 1.0f) - 1.0f)) * kv * H + (1.0f - kv) * Q;
            m = Q / H * (W / 4.0f * kv);
        }
        P = m + P / W * (W - 2.0f * m);
    }
    // The same correction with columns and rows exchanged, applied to the position the vertical
    // one has produced.
    const float kh = g.kh;
    if (kh != 0.0f)
    {
        float m;
        if (kh < 0.0f)
        {
            P = (2.0f / (2.0f - P / W) - 1.0f) * (-kh) * W + (kh + 1.0f) * P;
            m = -kh * H / 4.0f * (1.0f - P / W);
        }
        else
        {
            P = (1.0f - (2.0f / (P / W + 1.0f) - 1.0f)) * kh * W + (1.0f - kh) * P;
            m = P / W * (H / 4.0f * kh);
        }
        Q = m + Q / H * (H - 2.0f * m);
    }
    // A negative stretch holds the bottom or right edge and halves the distance to it at -1; a
    // positive one, applied in the results below, holds the top or left edge. The aspect factor
    // divides columns and multiplies rows, and the shift comes last, in fractions of the image
    // size.
    if (g.vs < 0.0f)
        Q = H - (H - Q) * (1.0f + 0.5f * g.vs);
    if (g.hs < 0.0f)
        P = W - (W - P) * (1.0f + 0.5f * g.hs);
    *column = ((g.hs > 0.0f ? P * (1.0f - 0.5f * g.hs) : P) - cx) / (1.0f + g.alpha) + cx - g.sx * W;
    *row = ((g.vs > 0.0f ? Q * (1.0f - 0.5f * g.vs) : Q) - cy) * (1.0f + g.alpha) + cy - g.sy * H;
}

// The written form also rejects NaN positions.
inline bool Inside(const Geometry& g, float column, float row)
{
    // The last column and row are excluded so that a position always has a right and a lower
    // neighbour for the bilinear sample.
    return column >= 0.0f && column < g.W - 1.0f && row >= 0.0f && row < g.H - 1.0f;
}

// The bands of the geometry passes: the usual band rule with at most 64 slices a band. After each band
// `after` gets the band's end row and says whether to go on.
template <typename After> void GeometryBands(TaskFunc func, int h, After after)
{
    const int n = std::max(1, MP_UI_GetIdealThreadCount());
    const int c = std::min(n, kMaxGeometrySlices);
    // Roughly 64 rows for each thread and band: 4000 rows on 8 threads give 7 bands of 8 slices
    // with about 71 rows each.
    const int bands = std::max(1, static_cast<int>(static_cast<float>(h) / static_cast<float>(64 * n)));
    const float fh = static_cast<float>(h);
    int start = 0;
    for (int b = 0; b < bands; ++b)
    {
        const float base = (static_cast<float>(b) / static_cast<float>(bands)) * fh;
        int slot = 0;
        for (int j = 1; j <= c; ++j)
        {
            const int end =
                std::min(h, static_cast<int>(static_cast<float>(j) * fh /
                                                 (static_cast<float>(c) * static_cast<float>(bands)) +
                                             base));
            // With fewer rows than slices some ends coincide and would make empty tasks. Five rows
            // in 8 slices become five tasks with slots 0 .. 4; start moves on only with a task, so
            // no row is skipped or done twice.
            if (end > start)
            {
                TaskParams.y_start = start;
                TaskParams.y_end = end;
                TaskParams.slice_index = slot;
                TaskParams.slice_count = c;
                TaskParamsV.hits[slot] = 0;
                C_AddTask(func, TaskParams);
                ++slot;
                start = end;
            }
        }
        // All flags of the band must be written before after reads them. Stopping between bands
        // lets a search drop a scale without mapping the rest of the image.
        C_WaitTasks();
        if (!after(start, slot))
            return;
    }
}
} // namespace

// Reports whether any border pixel would be read from outside the source. Only the border is
// mapped, so a trial costs little compared with a full pass, and the first miss ends the slice.
void MP_Coord_calcPixelRAWGeometry(TaskFuncParams tp)
{
    TaskVars* v = static_cast<TaskVars*>(tp.vars);
    const Geometry& g = v->geo;
    int32_t& hit = v->hits[tp.slice_index];
    hit = 0;
    const int w = v->width;
    const int last = v->height - 1;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const bool full = i == 0 || i == last;
        // First and last row are walked in full, the others only at columns 0 and w - 1. The lower
        // limit of 1 keeps the loop moving when the image is one pixel wide.
        const int step = full ? 1 : std::max(1, w - 1);
        for (int j = 0; j < w; j += step)
        {
            float col, row;
            MapPixel(g, static_cast<float>(j), static_cast<float>(i), v->scale, &col, &row);
            if (!Inside(g, col, row))
            {
                hit = 1;
                return;
            }
        }
    }
}

void MP_Task_calcPixelRAWGeometry(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const Geometry& g = v->geo;
    const int w = v->width;
    const int h = v->height;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        uint16_t* d = v->dst + RowSamples(v, i);
        for (int j = 0; j < w; ++j, d += 3)
        {
            float col, row;
            MapPixel(g, static_cast<float>(j), static_cast<float>(i), v->scale, &col, &row);
            // Positions outside the source become black instead of repeating the edge.
            if (Inside(g, col, row))
            {
                const MP_float3 s = MP_tex2D16intBilinear(w, h, v->src, col, row);
                d[0] = ToSample(s.x * 65535.0f);
                d[1] = ToSample(s.y * 65535.0f);
                d[2] = ToSample(s.z * 65535.0f);
            }
            else
                d[0] = d[1] = d[2] = 0;
        }
    }
}

int MP_calcPixelRAWGeometry(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                            unsigned int, unsigned int, MP_Params* params)
{
    if (SizeRefused(width, height, src, dst, params))
        return 0;
    MP::EngineLock lock;
    const uint64_t bytes = static_cast<uint64_t>(width) * height * 6u;
    // Pixels are read from anywhere in src, so writing into the same memory would destroy what
    // later pixels need; the result is copied only at the end.
    uint16_t* work = static_cast<uint16_t*>(MP_UpdateBuffer(bytes));
    if (!work)
        return -1;
    Begin(width, height, src, work, params);
    TaskParamsV.geo = MakeGeometry(width, height, params);
    const int h = static_cast<int>(height);

    float zoom = 1.0f;
    if (static_cast<int>(params->p[8][0]) != 0)
    {
        // Halving search for the smallest scale without a black border. If 1.2 is needed, the
        // trials run 5.01 (fits), 0.01 (misses), 2.51 and 1.26 (fit), 0.635 (misses), 0.9475 and
        // so on, down to steps of about 0.00001. Once a scale fits, later trials stay below it, so
        // best is always the smallest fit so far; if none fits it remains 5.01.
        float z = 5.01f, best = 5.01f, d = 5.0f;
        for (int trial = 0; trial < 20; ++trial)
        {
            TaskParamsV.scale = z;
            bool hit = false;
            GeometryBands(MP_Coord_calcPixelRAWGeometry, h,
                          [&](int, int used)
                          {
                              // Only the slots used in this band are read, since the others may
                              // still hold flags from an earlier one.
                              for (int k = 0; k < used; ++k)
                                  hit = hit || TaskParamsV.hits[k] != 0;
                              return !hit;
                          });
            if (!hit)
            {
                best = z;
                z -= d;
            }
            else
                z += d;
            d *= 0.5f;
        }
        zoom = best;
    }
    // The user's scale is added to the zoom, so a setting of 0 means 1 without the automatic zoom
    // and just the fitting scale with it.
    TaskParamsV.scale = TaskParamsV.geo.scaleBase + zoom;

    // Taken before the pass, so that every message uses the same range; the last band brings the
    // progress to start plus delta.
    const int category = MP::_category;
    const float start = MP::_progressstart;
    const float delta = MP::_progressdelta;
    GeometryBands(MP_Task_calcPixelRAWGeometry, h,
                  [&](int end, int)
                  {
                      C_AddMessage(category,
                                   start + (static_cast<float>(end) / static_cast<float>(h)) * delta);
                      return true;
                  });
    std::memmove(dst, work, static_cast<size_t>(bytes));
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Table builders
// ---------------------------------------------------------------------------------------------------

void MP_TaskPre_calcPixelMWtable(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const float c = v->value0;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // The index is a signed difference moved up by 32768, so entry 32768 stands for 0 and e
        // runs from -1 to just below 1.
        const float e = static_cast<float>(i - 32768) * (1.0f / 32768.0f);
        float t;
        // Below 1 the curve is lowered and bent, from 1 on it is a straight line that saturates.
        // Both give plain e at c = 1, so the change is seamless; at c = 2 everything beyond half
        // of the range has full weight.
        if (c < 1.0f)
            t = c * MP_sign(e) * MP_pow(std::fabs(e), 0.5f + 0.5f * c) * 32767.0f;
        else
            t = MP_clamp(c * e, -1.0f, 1.0f) * 32767.0f;
        MP_mwtemp_table[i] = ToTableWeight(t);
    }
}

void MP_TaskPre_calcPixelLItable(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const float e = v->value0;
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_litemp_table[i] = powf(static_cast<float>(i) * kInv65535, e);
}

void MP_TaskPre_calcPixelEPtable(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const float e = v->value0;
    const float m = v->value1;
    // The weight falls from 1 at black to 1 - m at white when e is positive, and e decides how
    // late the fall sets in.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_eptemp_table[i] = 1.0f - powf(static_cast<float>(i) * kInv65535, e) * m;
}

void MP_Pre_calcPixelMWtable(float blend)
{
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_Pre_calcPixelMWtable");
    // Maps a blend of 0.5 to the linear curve, 0 to weights of 0 and 1 to the steepest one. The
    // table is shared, so it is filled under the lock and holds until the next call.
    TaskParamsV.value0 = 2.0f * blend;
    TaskParams.vars = &TaskParamsV;
    MP::RunTableSlices(MP_TaskPre_calcPixelMWtable, TaskParams);
}

void MP_Pre_calcPixelLItable(float x)
{
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_Pre_calcPixelLItable");
    // x from -1 to 1 gives exponents from 0.002 over 1.001 to 2. Staying above 0 keeps entry 0 at
    // 0 rather than 1 or infinity.
    TaskParamsV.value0 = x * 0.999f + 1.0f + 0.001f;
    TaskParams.vars = &TaskParamsV;
    MP::RunTableSlices(MP_TaskPre_calcPixelLItable, TaskParams);
}

void MP_Pre_calcPixelEPtable(float exponent, float multiplier)
{
    // A multiplier this small, or NaN, leaves the table of the last call in place, so the caller
    // must not take the table to match the values passed here.
    if (!(multiplier >= 0.001f))
        return;
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_Pre_calcPixelEPtable");
    TaskParamsV.value0 = exponent;
    TaskParamsV.value1 = multiplier;
    TaskParams.vars = &TaskParamsV;
    MP::RunTableSlices(MP_TaskPre_calcPixelEPtable, TaskParams);
}
