// Window weight metrics: weight maps that judge a pixel by its neighbourhood (bilateral measures and
// the two detail sums), with a four-neighbour path at radius 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_frame.h"
#include "kernels/MP_kernels.h"
#include "runtime/kernelthreads.h"

namespace
{
// One entry per pixel, laid over a float scratch plane: L is the pixel's fixed-point luminance, C
// a quarter of its summed channel distances from L. The struct must stay 8 bytes, because the
// plane is allocated as 8 bytes per pixel.
struct LC // luminance-RGB plane entry
{
    int32_t L;
    float C;
};
// E is the luminance after the exponent curve, Lg its base-2 logarithm, which is minus infinity
// for a black pixel under a positive exponent. It must stay 8 bytes, like LC, to fit its plane.
struct EL // logarithmic plane entry
{
    float E;
    float Lg;
};

// Everything a metric's tasks need besides their slice bounds. fillVars sets the common fields and
// each entry function then adds the planes it uses, so a plane pointer the current metric did not
// set may still hold a previous run's address.
struct HDRWindowVars
{
    int width;
    int height;
    int radius;
    int loopstep;
    float daynight;
    float weightfactor;
    float bilateral;
    float lumexp;
    float spatial;
    unsigned short* src;
    unsigned short* dst;
    unsigned short* lumplane;
    // Two values per pixel: the largest channel at 2*i, and the smallest-to-largest ratio scaled
    // to 65535 at 2*i + 1.
    int32_t* pairplane;
    float* longtable;
    // Holds LC or EL entries in the luminance-RGB and logarithmic metrics, and plain per-pixel
    // detail values in the two detail metrics.
    float* fplane1;
    // Second half of the detail metrics' block, handed to the row-sum and window-sum helpers when
    // the radius is above 1.
    float* fplane2;
    MP_Params* params;
};

// One shared instance, rewritten by each metric, as are the global lookup tables. Two metrics must
// therefore not run at the same time, and a metric must finish its tasks before it returns.
HDRWindowVars TaskParamsV;
TaskFuncParams TaskParams;

constexpr float u = MP_HDR_INV65535;
// A difference of two 16-bit values runs from -65535 to 65535, so M plus that difference runs from
// 1 to 131071 and never goes negative.
constexpr int M = 65536; // centre of the mirrored tables
// A power of two (2^19), which lets longIndex wrap an index with a simple mask.
constexpr int kLongTable = 524288;

// Spatial factor for an offset from the window's centre. Row and column 500 stand for offset 0, so
// offsets down to -500 stay inside the table.
inline float LE(int dy, int dx)
{
    return localexp[static_cast<size_t>(500 + dy) * MP_LOCALEXP_SIDE + 500 + dx];
}

// Clamped neighbour indices of pixel (x, y): above, left, right, below.
struct N4
{
    size_t up, left, right, down;
};
inline N4 neighbours(int x, int y, int w, int h)
{
    const size_t row = static_cast<size_t>(y) * w;
    N4 n;
    // At an image edge the clamped neighbour is the pixel itself. For y = 0, up equals the pixel's
    // own index, so that neighbour shows a difference of 0 instead of reading outside the plane.
    n.up = static_cast<size_t>(y > 0 ? y - 1 : 0) * w + x;
    n.down = static_cast<size_t>(y < h - 1 ? y + 1 : h - 1) * w + x;
    n.left = row + (x > 0 ? x - 1 : 0);
    n.right = row + (x < w - 1 ? x + 1 : w - 1);
    return n;
}

// Stores v for both signs of a difference, so the inner loops can index by a signed difference
// without taking its absolute value. For i = 0 both writes hit the centre cell; for other i the
// cells are distinct, so parallel slices never write the same one.
inline void mirrored(float* table, int i, float v)
{
    table[M + i] = v;
    table[M - i] = v;
}

// The metric's parameters, already converted: radius data, overall weight W, range exponent b,
// preferred brightness d and luminance exponent g.
struct Setup
{
    MP_HDRRadius rad;
    float W, b, d, g;
};

// Turns the user parameters into factors and exponents. bilateralSpan sets the largest exponent
// the metric can get.
Setup readParams(MP_Params* P, float bilateralSpan)
{
    Setup s;
    s.rad = MP_HDRcalcRadius(P);
    // The parameter runs against the exponent: with a span of 1.99, a value of 0 gives 1.991 and a
    // value of 1 gives 0.001. The small addend keeps the exponent above zero, so a zero difference
    // still maps to 0 in the power tables.
    s.b = (1.0f - P->p[1][0]) * bilateralSpan + 0.001f;
    // A parameter of 0.5 is neutral: the base is then 1, and 1 to any power leaves the weight
    // unscaled.
    s.W = powf(2.0f * P->p[2][0], HDR_WEIGHT_POWER);
    s.d = P->p[3][0];
    s.g = P->p[5][0];
    return s;
}

// Loads the shared block and points TaskParams at it. It leaves the plane and long-table pointers
// alone, so callers set those afterwards and before they start the first task.
void fillVars(const Setup& s, unsigned w, unsigned h, unsigned short* src, unsigned short* dst, MP_Params* P)
{
    HDRWindowVars& V = TaskParamsV;
    V.width = static_cast<int>(w);
    V.height = static_cast<int>(h);
    V.radius = s.rad.r;
    V.loopstep = s.rad.t;
    V.daynight = s.d;
    V.weightfactor = s.W;
    V.bilateral = s.b;
    V.lumexp = s.g;
    V.spatial = s.rad.s;
    V.src = src;
    V.dst = dst;
    V.params = P;
    TaskParams.ptr_c = P;
    TaskParams.vars = &TaskParamsV;
}

// For these tasks y_start and y_end are table indices, not image rows.
inline void tables(TaskFunc f)
{
    MP::RunTableSlices(f, TaskParams);
}
inline void planes(TaskFunc f)
{
    MP::RunRowSlices(f, TaskParams, TaskParamsV.height);
}
// Picks the four-neighbour task when the radius is 1 and the general window task otherwise. Both
// need the tables and planes filled beforehand.
inline void weights(TaskFunc general, TaskFunc size1)
{
    MP::RunBands(TaskParamsV.radius == 1 ? size1 : general, TaskParams, TaskParamsV.height);
}
// Needed before the weight pass of every metric whose tasks read LE. The linear and detail metrics
// do not read it and skip this step.
inline void spatial()
{
    MP_HDRfillSpatialTable(TaskParamsV.params, TaskParamsV.radius, TaskParamsV.spatial);
}

// Opens each task by reaching the shared block through tp.vars. The void casts silence
// unused-variable warnings in tasks that need neither w nor h.
#define HDR_TASK_VARS                                                                                        \
    const HDRWindowVars& V = *static_cast<HDRWindowVars*>(tp.vars);                                          \
    const int w = V.width;                                                                                   \
    const int h = V.height;                                                                                  \
    (void)w;                                                                                                 \
    (void)h

} // namespace

// ---------------------------------------------------------------------------------------------------
// Luminance entropy

void MP_TaskPre1_calcPixelHDRlumentropy(TaskFuncParams tp)
{
    // Each index i stands for the value i / 65535. A slice writes only cells derived from its own
    // indices, so the slices need no lock.
    HDR_TASK_VARS;
    const float g = V.lumexp, b = V.bilateral, d = V.daynight, W = V.weightfactor;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        // Exponent curve for the luminance plane, stored as an integer so that its result can
        // index the other tables.
        MP_itemp_table[i] = static_cast<int>(powf(x, g) * 65535.0f);
        // Contrast term of entropyTerm: the absolute difference to the power 0.1, which rises
        // steeply, so even small differences count. Equal pixels give 0.
        mirrored(MP_temp_table, i, powf(x, 0.1f));
        // The entropy term -x * log2(x), 0.6931472 being ln 2. Mixing in 0.001 keeps the logarithm
        // finite at x = 0, where the product is then 0.
        MP_temp2_table[i] = -x * logf(0.999f * x + 0.001f) / 0.6931472f;
        // Covers arguments from 0 to 2: index j stands for 2 * j / 65535, the inverse of the
        // scaling in entropyTerm.
        MP_temp3_table[i] = powf(2.0f * x, b);
        // Closeness in brightness: 1000 for equal pixels, falling to about 1 for a full-scale
        // difference. The 0.001 prevents a division by zero.
        mirrored(MP_temp4_table, i, 1.0f / (x + 0.001f));
        // Preference for centres near brightness d, with the overall weight folded in. For d = 0.5
        // a centre at 0.5 gets W and one at 0 or 1 gets half of it.
        MP_temp5_table[i] = (1.0f - fabsf(d - x)) * W;
    }
}

// Stores the luminance after the exponent curve, so MP_itemp_table must be complete before this
// pass starts.
void MP_TaskPre2_calcPixelHDRlumentropy(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (size_t i = static_cast<size_t>(y) * w, e = i + w; i < e; ++i)
            V.lumplane[i] = static_cast<unsigned short>(MP_itemp_table[MP_HDRlum(k, V.src + 3 * i)]);
}

// Adds the neighbour's entropy to its contrast with the centre c and raises the sum to the
// bilateral exponent by table. A sum of 1 gives index 32767, which stands for almost exactly 1, so
// the result is about 1 for any exponent. The cap at 65535 bounds the index.
static inline float entropyTerm(int c, int n)
{
    const float q = MP_temp2_table[n] + MP_temp_table[M + c - n];
    const int j = q > 2.0f ? 65535 : static_cast<int>(q * 32767.5f);
    return MP_temp3_table[j];
}

// The weight is a mean of the entropy terms, each weighted by spatial factor times closeness in
// brightness, then scaled by how near the centre lies to the preferred brightness. Dividing by sw
// makes the result independent of the window's size.
void MP_Task_calcPixelHDRlumentropy(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    const int D = static_cast<int>(65535.0f * V.daynight);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int c = lum[static_cast<size_t>(y) * w + x];
            float sw = 0.0f, swt = 0.0f;
            MP_HDRforWindow(V.params, w, h, x, y, V.radius, V.loopstep, [&](size_t q, int dy, int dx) {
                const int n = lum[q];
                const float om = LE(dy, dx) * MP_temp4_table[M + c - n];
                swt += om * entropyTerm(c, n);
                sw += om;
            });
            const float wgt = (1.0f - static_cast<float>(std::abs(D - c)) * u) * (swt / sw) * V.weightfactor;
            V.dst[static_cast<size_t>(y) * w + x] = MP_HDRencode(wgt);
        }
}

// Same mean over the pixel and its four direct neighbours. All four lie at distance 1, so a single
// spatial factor s1 serves them, and the centre's whole weight s0 is constant because its
// difference is always 0.
void MP_Task_calcPixelHDRlumentropy_size1(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    const float s0 = LE(0, 0) * MP_temp4_table[M], s1 = LE(0, 1);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            const int c = lum[i];
            float sw = 0.0f, swt = 0.0f;
            const size_t order[5] = {nb.up, nb.left, i, nb.right, nb.down};
            for (int k = 0; k < 5; ++k)
            {
                const int n = lum[order[k]];
                const float om = (k == 2) ? s0 : s1 * MP_temp4_table[M + c - n];
                swt += om * entropyTerm(c, n);
                sw += om;
            }
            // MP_temp5_table already contains both the brightness preference and the overall
            // weight, so neither is applied again here.
            V.dst[i] = MP_HDRencode(MP_temp5_table[c] * (swt / sw));
        }
}

int MP_calcPixelHDRlumentropy(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                              unsigned, MP_Params* P)
{
    const Setup s = readParams(P, 1.99f);
    // The 2ull factor makes the size a 64-bit product, where unsigned arithmetic alone could wrap
    // for large images. The entry functions here never free a block from HDRScratch, unlike those
    // from HDRAlloc.
    auto* lum = static_cast<unsigned short*>(MP::HDRScratch(2ull * width * height));
    if (!lum)
        return -1;
    fillVars(s, width, height, src, dst, P);
    TaskParamsV.lumplane = lum;
    // The order matters: the plane pass reads the exponent table, and the weight pass reads the
    // tables, the plane and the spatial factors.
    tables(MP_TaskPre1_calcPixelHDRlumentropy);
    planes(MP_TaskPre2_calcPixelHDRlumentropy);
    spatial();
    weights(MP_Task_calcPixelHDRlumentropy, MP_Task_calcPixelHDRlumentropy_size1);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Linear luminance (a plain mean, no spatial factor)

void MP_TaskPre2_calcPixelHDRlinear(TaskFuncParams tp)
{
    // Keeps the plain luminance. The exponent is applied by table in the weight tasks instead, so
    // this pass does not depend on the table pass.
    HDR_TASK_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16383.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (size_t i = static_cast<size_t>(y) * w, e = i + w; i < e; ++i)
            V.lumplane[i] = static_cast<unsigned short>(MP_HDRlum(k, V.src + 3 * i));
}

// Fills two kinds of table: those indexed by luminance (MP_itemp2_table and MP_temp2_table) and
// one indexed by the signed difference of two curved values (MP_itemp_table).
void MP_TaskPre1_calcPixelHDRlinear(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const float g = V.lumexp, b = V.bilateral, d = V.daynight, W = V.weightfactor;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        MP_itemp2_table[i] = static_cast<int>(powf(x, g) * 65535.0f);
        // Integer form of the difference raised to b, so the weight tasks can add it up exactly
        // and without rounding.
        const int a = static_cast<int>(powf(x, b) * 65535.0f);
        MP_itemp_table[M + i] = a;
        MP_itemp_table[M - i] = a;
        // Looks at the curved value but is indexed by the plain one, because the radius-1 task has
        // the plain luminance at hand. The entry it reads was written just above for the same i,
        // so no other slice is involved.
        MP_temp2_table[i] = (1.0f - fabsf(d - static_cast<float>(MP_itemp2_table[i]) * u)) * W;
    }
}

void MP_Task_calcPixelHDRlinear(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int t0 = MP_itemp2_table[lum[static_cast<size_t>(y) * w + x]];
            // Each sample adds up to 65535, so a 32-bit sum could overflow beyond about 32768
            // samples; hence the 64-bit type.
            long long sum = 0;
            int N = 0;
            MP_HDRforWindow(V.params, w, h, x, y, V.radius, V.loopstep, [&](size_t q, int, int) {
                // The table is mirrored, so subtracting the centre from the neighbour gives the
                // same entry as the reverse.
                sum += MP_itemp_table[M + MP_itemp2_table[lum[q]] - t0];
                ++N;
            });
            const float wgt = (1.0f - fabsf(V.daynight - static_cast<float>(t0) * u)) *
                              (static_cast<float>(sum) * u) / static_cast<float>(N) * V.weightfactor;
            V.dst[static_cast<size_t>(y) * w + x] = MP_HDRencode(wgt);
        }
}

// Sums the four neighbours only. The centre would add nothing, as its difference to itself is 0.
void MP_Task_calcPixelHDRlinear_size1(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            const int c = lum[i];
            const int t0 = MP_itemp2_table[c];
            const int sum = MP_itemp_table[M + MP_itemp2_table[lum[nb.up]] - t0] +
                            MP_itemp_table[M + MP_itemp2_table[lum[nb.left]] - t0] +
                            MP_itemp_table[M + MP_itemp2_table[lum[nb.right]] - t0] +
                            MP_itemp_table[M + MP_itemp2_table[lum[nb.down]] - t0];
            // Four full-scale differences sum to 4 * 65535 = 262140, which this divisor turns into
            // about 16 before the brightness factor is applied.
            V.dst[i] = MP_HDRencode(static_cast<float>(sum) / 16383.0f * MP_temp2_table[c]);
        }
}

// Every sample counts equally in this metric, so no spatial table is built. Both preparation
// passes must be done before the weights, but neither needs the other.
int MP_calcPixelHDRlinear(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* P)
{
    const Setup s = readParams(P, 1.99f);
    auto* lum = static_cast<unsigned short*>(MP::HDRScratch(2ull * width * height));
    if (!lum)
        return -1;
    fillVars(s, width, height, src, dst, P);
    TaskParamsV.lumplane = lum;
    planes(MP_TaskPre2_calcPixelHDRlinear);
    tables(MP_TaskPre1_calcPixelHDRlinear);
    weights(MP_Task_calcPixelHDRlinear, MP_Task_calcPixelHDRlinear_size1);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Luminance RGB: colour spread relative to the centre's luminance

void MP_TaskPre2_calcPixelHDRlumrgb(TaskFuncParams tp)
{
    // Stores luminance and colour spread side by side, so a window sample needs only one place in
    // memory.
    HDR_TASK_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16384.0f);
    LC* plane = reinterpret_cast<LC*>(V.fplane1);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (size_t i = static_cast<size_t>(y) * w, e = i + w; i < e; ++i)
        {
            const unsigned short* p = V.src + 3 * i;
            const int L = MP_HDRlum(k, p);
            plane[i].L = L;
            // The shift quarters the sum, bringing it from at most 196605 down to at most 49151.
            // For channels 30000, 20000, 10000 and L = 20000 the distances sum to 20000 and C is
            // 5000. The table pass multiplies by 4 to undo this.
            plane[i].C = static_cast<float>((std::abs(p[0] - L) + std::abs(p[1] - L) + std::abs(p[2] - L)) >> 2);
        }
}

void MP_TaskPre1_calcPixelHDRlumrgb(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const float b = V.bilateral, d = V.daynight, W = V.weightfactor;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        // Indexed by a spread that is never negative, so this table starts at 0 and is not
        // mirrored, unlike in the other metrics.
        MP_temp_table[i] = powf(4.0f * x, b);
        mirrored(MP_temp4_table, i, 1.0f / (x + 0.001f));
        MP_temp5_table[i] = (1.0f - fabsf(d - x)) * W;
    }
}

// Caps the relative spread at the table's end. Dividing by a dark centre can push it far beyond: C
// = 5000 over 0.001 is 5000000. The comparison comes before the cast because converting an
// out-of-range float to int is undefined.
static inline int spreadIndex(float v)
{
    return v >= 65535.0f ? 65535 : static_cast<int>(v);
}

// Each sample's colour spread is divided by the centre's luminance, so the same spread counts for
// more around a dark pixel. The centre's luminance is recomputed from the source in floating point
// instead of being taken from the plane.
void MP_Task_calcPixelHDRlumrgb(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const LC* plane = reinterpret_cast<const LC*>(V.fplane1);
    const MP_Params* P = V.params;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const unsigned short* p = V.src + 3 * i;
            const float l0 = static_cast<float>(p[0]) * u * P->lumr + static_cast<float>(p[1]) * u * P->lumg +
                             static_cast<float>(p[2]) * u * P->lumb;
            const float li = l0 * 65535.0f;
            // Clamps the luminance for use as an index, since the channel factors may take it
            // outside 0 to 65535. The unclamped l0 still serves the division and the brightness
            // factor.
            const int i0 = li >= 65535.0f ? 65535 : (li > 0.0f ? static_cast<int>(li) : 0);
            float sw = 0.0f, swt = 0.0f;
            MP_HDRforWindow(P, w, h, x, y, V.radius, V.loopstep, [&](size_t q, int dy, int dx) {
                const float om = LE(dy, dx) * MP_temp4_table[i0 + M - plane[q].L];
                swt += om * MP_temp_table[spreadIndex(plane[q].C / (l0 + 0.001f))];
                sw += om;
            });
            const float wgt = (1.0f - fabsf(V.daynight - l0)) * (swt / sw) * V.weightfactor;
            V.dst[i] = MP_HDRencode(wgt);
        }
}

// The four neighbours are equally far away, so their common spatial factor would cancel in swt /
// sw and is left out. The centre's own spread does not enter the result.
void MP_Task_calcPixelHDRlumrgb_size1(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const LC* plane = reinterpret_cast<const LC*>(V.fplane1);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            const int L0 = plane[i].L;
            // The entry at distance L0 from the table's centre is 1 / (L0 / 65535 + 0.001), so
            // multiplying by m replaces the division by the centre's luminance.
            const float m = MP_temp4_table[M + L0];
            float sw = 0.0f, swt = 0.0f;
            const size_t order[4] = {nb.up, nb.left, nb.right, nb.down};
            for (size_t q : order)
            {
                const float om = MP_temp4_table[M + L0 - plane[q].L];
                swt += om * MP_temp_table[spreadIndex(m * plane[q].C)];
                sw += om;
            }
            V.dst[i] = MP_HDRencode(MP_temp5_table[L0] * (swt / sw));
        }
}

int MP_calcPixelHDRlumrgb(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* P)
{
    const Setup s = readParams(P, 1.99f);
    auto* plane = static_cast<float*>(MP::HDRScratch(8ull * width * height));
    if (!plane)
        return -1;
    fillVars(s, width, height, src, dst, P);
    TaskParamsV.fplane1 = plane;
    planes(MP_TaskPre2_calcPixelHDRlumrgb);
    spatial();
    tables(MP_TaskPre1_calcPixelHDRlumrgb);
    weights(MP_Task_calcPixelHDRlumrgb, MP_Task_calcPixelHDRlumrgb_size1);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Logarithmic luminance

void MP_TaskPre1_calcPixelHDRloglinear(TaskFuncParams tp)
{
    // Index 0 takes the logarithm of 0 under a positive exponent and stores minus infinity. The
    // weight tasks depend on this value and handle it in longIndex and encodeRoot4.
    HDR_TASK_VARS;
    const float g = V.lumexp;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        MP_temp2_table[i] = powf(x, g);
        MP_temp3_table[i] = logf(MP_temp2_table[i]) / 0.6931472f;
    }
}

// Index k stands for a log difference of k / 524287, and the entry is that difference to the power
// 2 * b. Near b = 1 a plain square replaces the costly powf. The slice bounds are indices of the
// long table here.
void MP_TaskPre3_calcPixelHDRloglinear(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const float b = V.bilateral;
    const bool square = fabsf(1.0f - b) <= 0.001f;
    for (int k = tp.y_start; k < tp.y_end; ++k)
    {
        const float q = static_cast<float>(k) * (1.0f / 524287.0f);
        V.longtable[k] = square ? q * q : powf(q * q, b);
    }
}

// Copies the curve and its logarithm out of the tables, so the table pass must have finished.
void MP_TaskPre2_calcPixelHDRloglinear(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16383.0f);
    EL* plane = reinterpret_cast<EL*>(V.fplane1);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (size_t i = static_cast<size_t>(y) * w, e = i + w; i < e; ++i)
        {
            const int L = MP_HDRlum(k, V.src + 3 * i);
            plane[i].E = MP_temp2_table[L];
            plane[i].Lg = MP_temp3_table[L];
        }
}

// Long-table index of a log difference: its low 19 bits; 0 when the difference is not finite.
static inline int longIndex(float delta)
{
    // Covers a black pixel next to a brighter one (infinite difference) and two black pixels
    // (infinity minus infinity, not a number). Without this test the cast below would be
    // undefined.
    if (!std::isfinite(delta))
        return 0;
    // A difference of 1 reaches the last entry, 524287. Larger ones wrap: 1.5 gives 786430, whose
    // low 19 bits are 262142, about the middle of the table.
    const long long v = static_cast<long long>(delta * 524287.0f);
    return static_cast<int>((v < 0 ? -v : v) & (kLongTable - 1));
}

// A weight that is not a number (all samples black) stores 1.
static inline unsigned short encodeRoot4(float wgt)
{
    if (std::isnan(wgt))
        return 1;
    // The fourth root spreads small weights over the output range: 0.0001 is stored as 0.1.
    // Clamping first keeps negative values away from the square root.
    return MP_HDRencode(sqrtf(sqrtf(std::min(std::max(wgt, 0.0f), 1.0f))));
}

// Works on differences of logarithms, so it responds to brightness ratios. Beside a non-black
// centre a black sample has an infinite difference and therefore weight 0, which drops it from
// both sums. Two black pixels make the sums not a number, which encodeRoot4 catches.
void MP_Task_calcPixelHDRloglinear(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const EL* plane = reinterpret_cast<const EL*>(V.fplane1);
    const float* T = V.longtable;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float E0 = plane[i].E, L0 = plane[i].Lg;
            float sw = 0.0f, swt = 0.0f;
            MP_HDRforWindow(V.params, w, h, x, y, V.radius, V.loopstep, [&](size_t q, int dy, int dx) {
                const float delta = plane[q].Lg - L0;
                // The closeness is computed directly, because the differences are floating-point
                // logarithms and cannot index the 16-bit tables.
                const float om = LE(dy, dx) / (fabsf(delta) + 0.001f);
                swt += om * T[longIndex(delta)];
                sw += om;
            });
            const float wgt = (1.0f - fabsf(V.daynight - E0)) * (swt / sw) * V.weightfactor * 150.0f;
            V.dst[i] = encodeRoot4(wgt);
        }
}

// Four-neighbour mean without the spatial factor, which is the same for all four and would cancel.
// If every neighbour's difference is infinite, both sums are 0 and the quotient is not a number,
// so the pixel is stored as 1.
void MP_Task_calcPixelHDRloglinear_size1(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const EL* plane = reinterpret_cast<const EL*>(V.fplane1);
    const float* T = V.longtable;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            const float E0 = plane[i].E, L0 = plane[i].Lg;
            float sw = 0.0f, swt = 0.0f;
            const size_t order[4] = {nb.up, nb.left, nb.right, nb.down};
            for (size_t q : order)
            {
                const float delta = fabsf(plane[q].Lg - L0);
                const float om = 1.0f / (delta + 0.001f);
                swt += om * T[longIndex(delta)];
                sw += om;
            }
            // The brightness factor drops only for centres darker than V.daynight: with 0.5, a
            // centre at 0.3 gets 0.8 and one at 0.9 gets 1. The gain of 150 lifts the small means
            // before encodeRoot4 clamps them.
            const float wgt =
                150.0f * V.weightfactor * (1.0f - std::max(0.0f, V.daynight - E0)) * (swt / sw);
            V.dst[i] = encodeRoot4(wgt);
        }
}

int MP_calcPixelHDRloglinear(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* P)
{
    const Setup s = readParams(P, 1.999f);
    auto* plane = static_cast<float*>(MP::HDRScratch(8ull * width * height));
    if (!plane)
        return -1;
    // Allocated only after the plane, so the earlier failure exit has nothing to release.
    auto* longtable = static_cast<float*>(MP::HDRAlloc(sizeof(float) * kLongTable));
    if (!longtable)
        return -1;
    fillVars(s, width, height, src, dst, P);
    TaskParamsV.fplane1 = plane;
    TaskParamsV.longtable = longtable;
    tables(MP_TaskPre1_calcPixelHDRloglinear);
    {
        // At least one slice is needed, or the long table would stay unfilled and the division
        // below would be by zero.
        const int n = std::max(1, MP_idealThreadCount.load());
        int first = 0;
        for (int i = 1; i <= n; ++i)
        {
            // Cuts the table into n adjoining slices, each starting where the last one ended. For
            // n = 3 the ends are 174762, 349525 and 524288, so rounding leaves neither a gap nor
            // an overlap.
            const int end = std::min(kLongTable, static_cast<int>(static_cast<float>(i) * 524288.0f /
                                                                   static_cast<float>(n)));
            TaskParams.y_start = first;
            TaskParams.y_end = end;
            C_AddTask(MP_TaskPre3_calcPixelHDRloglinear, TaskParams);
            first = end;
        }
        // The weight tasks read the long table, so all its slices must be finished before going
        // on.
        C_WaitTasks();
    }
    planes(MP_TaskPre2_calcPixelHDRloglinear);
    spatial();
    weights(MP_Task_calcPixelHDRloglinear, MP_Task_calcPixelHDRloglinear_size1);
    // Only after the weight pass, whose tasks read the table through TaskParamsV.longtable. The
    // pointer there is stale from here on, until the next run sets it.
    std::free(longtable);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Quadric luminance

void MP_TaskPre1_calcPixelHDRquadriclinear(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const float g = V.lumexp, b = V.bilateral, d = V.daynight, W = V.weightfactor;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        mirrored(MP_temp4_table, i, 1.0f / (x + 0.001f));
        // The closeness factor is already multiplied in, so the weight tasks add this entry to the
        // numerator and the matching MP_temp4_table entry to the denominator.
        mirrored(MP_temp_table, i, powf(x, 4.0f * b) / (x + 0.001f));
        MP_temp5_table[i] = (1.0f - fabsf(d - x)) * W * 150.0f;
        MP_itemp_table[i] = static_cast<int>(powf(x, g) * 65535.0f);
    }
}

// Can share the entropy metric's pass because both table passes store the exponent curve at the
// same place, MP_itemp_table from index 0. Changing that layout in one of them would break the
// other.
void MP_TaskPre2_calcPixelHDRquadriclinear(TaskFuncParams tp)
{
    MP_TaskPre2_calcPixelHDRlumentropy(tp);
}

// The eighth root compresses harder than encodeRoot4, to suit the very small values that fourth
// powers of differences give: a weight of 0.00000001 becomes 0.1. A value that is not a number is
// stored as 1.
static inline unsigned short encodeRoot8(float wgt)
{
    if (std::isnan(wgt))
        return 1;
    return MP_HDRencode(sqrtf(sqrtf(sqrtf(std::min(std::max(wgt, 0.0f), 1.0f)))));
}

// Quotient of two window sums: the difference raised to 4 * b, averaged with spatial factor and
// closeness as weights. Both lookups use the same signed difference.
void MP_Task_calcPixelHDRquadriclinear(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int c = lum[static_cast<size_t>(y) * w + x];
            float num = 0.0f, den = 0.0f;
            MP_HDRforWindow(V.params, w, h, x, y, V.radius, V.loopstep, [&](size_t q, int dy, int dx) {
                const float s = LE(dy, dx);
                num += s * MP_temp_table[M + c - lum[q]];
                den += s * MP_temp4_table[M + c - lum[q]];
            });
            V.dst[static_cast<size_t>(y) * w + x] = encodeRoot8(MP_temp5_table[c] * (num / den));
        }
}

// Leaves out the centre: its difference of 0 would add nothing to num but 1000 to den, pulling the
// mean strongly toward 0. The neighbours' equal spatial factor cancels and is omitted too.
void MP_Task_calcPixelHDRquadriclinear_size1(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            const int c = lum[i];
            float num = 0.0f, den = 0.0f;
            const size_t order[4] = {nb.up, nb.left, nb.right, nb.down};
            for (size_t q : order)
            {
                num += MP_temp_table[M + c - lum[q]];
                den += MP_temp4_table[M + c - lum[q]];
            }
            V.dst[i] = encodeRoot8(MP_temp5_table[c] * (num / den));
        }
}

int MP_calcPixelHDRquadriclinear(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned, MP_Params* P)
{
    const Setup s = readParams(P, 1.99f);
    auto* lum = static_cast<unsigned short*>(MP::HDRScratch(2ull * width * height));
    if (!lum)
        return -1;
    fillVars(s, width, height, src, dst, P);
    TaskParamsV.lumplane = lum;
    // Must come before the plane pass, which reads the exponent curve written here.
    tables(MP_TaskPre1_calcPixelHDRquadriclinear);
    planes(MP_TaskPre2_calcPixelHDRquadriclinear);
    spatial();
    weights(MP_Task_calcPixelHDRquadriclinear, MP_Task_calcPixelHDRquadriclinear_size1);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Saturation and value

void MP_TaskPre2_calcPixelHDRsatlig(TaskFuncParams tp)
{
    // Prepares three values per pixel: luminance for the closeness weight, and the pair whose
    // differences the metric measures.
    HDR_TASK_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (size_t i = static_cast<size_t>(y) * w, e = i + w; i < e; ++i)
        {
            const unsigned short* p = V.src + 3 * i;
            V.lumplane[i] = static_cast<unsigned short>(MP_HDRlum(k, p));
            const int mx = std::max(p[0], std::max(p[1], p[2]));
            const int mn = std::min(p[0], std::min(p[1], p[2]));
            V.pairplane[2 * i] = mx;
            // The ratio falls as saturation rises: channels 40000, 20000, 10000 give 0.25, stored
            // as 16383, while any non-black grey gives 65535. Black has no ratio and takes 0,
            // which also avoids dividing by zero.
            V.pairplane[2 * i + 1] =
                mx > 0 ? static_cast<int>(static_cast<float>(mn) / static_cast<float>(mx) * 65535.0f) : 0;
        }
}

void MP_TaskPre1_calcPixelHDRsatlig(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const float b = V.bilateral, d = V.daynight, W = V.weightfactor;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        mirrored(MP_temp_table, i, powf(x, b));
        mirrored(MP_temp4_table, i, 1.0f / (x + 0.001f));
        // The same brightness preference as in the other metrics, with a gain of 10 applied before
        // the root and the clamp.
        MP_temp5_table[i] = (1.0f - fabsf(d - x)) * W * 10.0f;
    }
}

// A square root lifts small weights (0.01 becomes 0.1) after clamping to 0..1; not a number is
// stored as 1.
static inline unsigned short encodeRoot2(float wgt)
{
    if (std::isnan(wgt))
        return 1;
    return MP_HDRencode(sqrtf(std::min(std::max(wgt, 0.0f), 1.0f)));
}

// Adds the contrast in value and the contrast in the channel ratio for each sample, weighting both
// by spatial factor and closeness in luminance. Each term reaches at most 1, so the mean lies
// between 0 and 2.
void MP_Task_calcPixelHDRsatlig(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    const int32_t* vs = V.pairplane;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const int L0 = lum[i], V0 = vs[2 * i], S0 = vs[2 * i + 1];
            float sw = 0.0f, swt = 0.0f;
            MP_HDRforWindow(V.params, w, h, x, y, V.radius, V.loopstep, [&](size_t q, int dy, int dx) {
                const float om = LE(dy, dx) * MP_temp4_table[M + L0 - lum[q]];
                swt += om * (MP_temp_table[M + vs[2 * q] - V0] + MP_temp_table[M + vs[2 * q + 1] - S0]);
                sw += om;
            });
            V.dst[i] = encodeRoot2(MP_temp5_table[L0] * (swt / sw));
        }
}

void MP_Task_calcPixelHDRsatlig_size1(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* lum = V.lumplane;
    const int32_t* vs = V.pairplane;
    const float s0 = LE(0, 0) * MP_temp4_table[M], s1 = LE(0, 1);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            const int L0 = lum[i], V0 = vs[2 * i], S0 = vs[2 * i + 1];
            float sw = 0.0f, swt = 0.0f;
            const size_t order[5] = {nb.up, nb.left, i, nb.right, nb.down};
            for (int k = 0; k < 5; ++k)
            {
                const size_t q = order[k];
                // The centre's two differences are 0 and so are their table entries, so only its
                // weight is added. It still matters, since it lowers the mean in smooth areas.
                if (k == 2)
                {
                    sw += s0;
                    continue;
                }
                const float om = s1 * MP_temp4_table[M + L0 - lum[q]];
                swt += om * (MP_temp_table[M + vs[2 * q] - V0] + MP_temp_table[M + vs[2 * q + 1] - S0]);
                sw += om;
            }
            V.dst[i] = encodeRoot2(MP_temp5_table[L0] * (swt / sw));
        }
}

int MP_calcPixelHDRsatlig(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* P)
{
    const Setup s = readParams(P, 1.99f);
    // Two 32-bit values per pixel, hence 8 bytes. The luminance needs its own block, which this
    // function frees itself.
    auto* pairs = static_cast<int32_t*>(MP::HDRScratch(8ull * width * height));
    if (!pairs)
        return -1;
    auto* lum = static_cast<unsigned short*>(MP::HDRAlloc(2ull * width * height));
    if (!lum)
        return -1;
    fillVars(s, width, height, src, dst, P);
    TaskParamsV.pairplane = pairs;
    TaskParamsV.lumplane = lum;
    planes(MP_TaskPre2_calcPixelHDRsatlig);
    spatial();
    tables(MP_TaskPre1_calcPixelHDRsatlig);
    weights(MP_Task_calcPixelHDRsatlig, MP_Task_calcPixelHDRsatlig_size1);
    // The weight tasks read this plane, so it can be released only after they have run.
    std::free(lum);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Detail sums (luminance and colour)

void MP_TaskPre1_calcPixelHDRdetail(TaskFuncParams tp)
{
    // Here the luminance exponent enters as its square root. The curve is kept in floating point
    // because it is used only for differences, never as an index.
    HDR_TASK_VARS;
    const float e = sqrtf(V.lumexp), d = V.daynight, W = V.weightfactor;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        MP_temp_table[i] = powf(x, e) * 65535.0f;
        MP_temp5_table[i] = (1.0f - fabsf(d - x)) * 0.2f * W;
    }
}

// Gives each pixel the sum of its squared differences to the four neighbours. Neighbours are read
// from the source image and not from a plane, so a slice needs no results from the rows of
// another.
void MP_TaskPre2_calcPixelHDRdetail(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const MP_HDRlumK k = MP_HDRlumWeights(V.params, 16383.0f);
    auto T = [&](size_t q) { return MP_temp_table[MP_HDRlum(k, V.src + 3 * q)]; };
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            const float t = T(i);
            const float a = T(nb.up) - t, b = T(nb.left) - t, c = T(nb.right) - t, e = T(nb.down) - t;
            V.fplane1[i] = a * a + b * b + c * c + e * e;
        }
        // Runs once row y of fplane1 is complete. At radius 1 the weight task adds single cells
        // itself and needs no row sums.
        if (V.radius > 1)
            MP_HDRrowSums4(V.fplane1, V.fplane2, w, y);
    }
}

// Counterpart of the luminance version for single channels, with the exponent raised to 1.5.
// Entries are integers, since the plane pass compares them with integer arithmetic.
void MP_TaskPre1_calcPixelHDRrgbdetail(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const float e = powf(V.lumexp, 1.5f), d = V.daynight, W = V.weightfactor;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * u;
        MP_itemp_table[i] = static_cast<int>(powf(x, e) * 65535.0f);
        MP_temp5_table[i] = (1.0f - fabsf(d - x)) * 0.2f * W;
    }
}

// Measures detail per channel, so an edge between two colours of equal luminance still counts.
void MP_TaskPre2_calcPixelHDRrgbdetail(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const unsigned short* s = V.src;
    auto diff = [&](size_t p, size_t n) {
        int m = 0;
        // Takes the channel that differs most, so a strong change in one channel is not diluted by
        // the others.
        for (int c = 0; c < 3; ++c)
            m = std::max(m, std::abs(MP_itemp_table[s[3 * n + c]] - MP_itemp_table[s[3 * p + c]]));
        return m;
    };
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            // Adds the absolute differences unsquared, so the value is at most 4 * 65535 = 262140.
            V.fplane1[i] = static_cast<float>(diff(i, nb.up) + diff(i, nb.left) + diff(i, nb.right) + diff(i, nb.down));
        }
        if (V.radius > 1)
            MP_HDRrowSums4(V.fplane1, V.fplane2, w, y);
    }
}

static inline unsigned short detailWeight(float S, const unsigned short* p)
{
    // The factor u * u brings a squared 16-bit difference back to unit scale: one full-scale step
    // gives a root of 1. The index is the mean of the channels, with 5461 / 16384 standing for one
    // third. Three channels of 65535 give 1073659905, which still fits an int, and index 65531,
    // inside the table.
    const float wgt = sqrtf(S * (u * u)) * MP_temp5_table[((p[0] + p[1] + p[2]) * 5461) >> 14];
    return MP_HDRencode(wgt);
}

// Needs both planes filled, so it is used only when the plane pass has also produced the row sums.
// The result is a sum over the window, not a mean, so it grows with the radius.
void MP_Task_calcPixelHDRdetail(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float S = MP_HDRwindowSum4(V.params, V.fplane1, V.fplane2, w, h, x, y, V.radius);
            V.dst[i] = detailWeight(S, V.src + 3 * i);
        }
}

void MP_Task_calcPixelHDRdetail_size1(TaskFuncParams tp)
{
    HDR_TASK_VARS;
    const float* D = V.fplane1;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const N4 nb = neighbours(x, y, w, h);
            // Sums the cross of five cells. At the edges clamping counts the pixel's own cell
            // again: in the top left corner D[i] enters three times.
            const float S = D[nb.up] + D[nb.left] + D[i] + D[nb.right] + D[nb.down];
            V.dst[i] = detailWeight(S, V.src + 3 * i);
        }
}

// The two detail metrics differ only in how their tables and planes are made; from there on the
// weight step is the same.
void MP_Task_calcPixelHDRrgbdetail(TaskFuncParams tp)
{
    MP_Task_calcPixelHDRdetail(tp);
}

void MP_Task_calcPixelHDRrgbdetail_size1(TaskFuncParams tp)
{
    MP_Task_calcPixelHDRdetail_size1(tp);
}

// Common course of both detail metrics, with the passes given as arguments. No spatial table is
// built, because the window sums do not use one.
static int runDetail(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* P,
                     TaskFunc table, TaskFunc plane, TaskFunc general, TaskFunc size1)
{
    const Setup s = readParams(P, 1.99f);
    // Room for two float planes in one block, fplane1 first and fplane2 directly after its width *
    // height entries.
    auto* planes2 = static_cast<float*>(MP::HDRScratch(8ull * width * height));
    if (!planes2)
        return -1;
    fillVars(s, width, height, src, dst, P);
    TaskParamsV.fplane1 = planes2;
    TaskParamsV.fplane2 = planes2 + static_cast<size_t>(width) * height;
    // The table pass has to precede the plane pass in both metrics, because the differences are
    // taken between table values.
    tables(table);
    planes(plane);
    weights(general, size1);
    return 0;
}

// Detail measured on luminance, from squared differences.
int MP_calcPixelHDRdetail(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* P)
{
    return runDetail(width, height, src, dst, P, MP_TaskPre1_calcPixelHDRdetail, MP_TaskPre2_calcPixelHDRdetail,
                     MP_Task_calcPixelHDRdetail, MP_Task_calcPixelHDRdetail_size1);
}

// Detail measured on the strongest channel, from absolute differences.
int MP_calcPixelHDRrgbdetail(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* P)
{
    return runDetail(width, height, src, dst, P, MP_TaskPre1_calcPixelHDRrgbdetail,
                     MP_TaskPre2_calcPixelHDRrgbdetail, MP_Task_calcPixelHDRrgbdetail,
                     MP_Task_calcPixelHDRrgbdetail_size1);
}
