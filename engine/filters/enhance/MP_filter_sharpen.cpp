// 3 x 3 sharpening and averaging: the luminance stretch of Sharpen and SubSharpen, and the
// neighbourhood means of DeNoiseAverage and SubDeNoiseAverage.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_simd.h"
#include "runtime/MP_system.h"

namespace
{
using MP::kInv65535;

// Shared by the four filters, whose tasks read it through tp.vars, so two runs must not overlap.
// An entry point calls Bind, sets its own fields, runs the plane and table tasks it has, and then
// the Reduced pass that reads their results.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    float d;    // Sharpen strength
    float c, k; // SubSharpen strength and window weight
    float s;    // DeNoiseAverage softness
    float g, f; // SubDeNoiseAverage strength and averaging weight
    float lumr, lumg, lumb;
    MP::LumWeights q14;
    MP::LumWeights q16383;
    unsigned short* src;
    // The image the main pass writes: the caller's dst for the two sharpeners, the scratch block
    // for the two averages.
    unsigned short* dst;
    // One luminance sample a pixel, rows of width samples without padding. The averages leave it
    // unset, so it may be stale there.
    unsigned short* plane;
    // Comes from params->p[1] and has to stay valid until the mask pass is done.
    const float* maskRow;
};
Vars TaskParamsV;

// Leaves plane, maskRow and the slider values as the last run left them, so an entry point sets
// the ones it needs after this call and before it starts a task.
void Bind(MP_Params* params, unsigned width, unsigned height, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.q14 = MP::QWeights(params, 16384.0f);
    TaskParamsV.q16383 = MP::QWeights(params, 16383.0f);
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// Column neighbours x - 1 and x + 1: clamped, or wrapped in panorama mode.
inline void SideColumns(int x, int width, bool panorama, int* left, int* right)
{
    // With width 100, column 0 has 99 on its left when wrapped and 0 when clamped, so clamping
    // counts the edge column twice. A width of 1 gives column 0 on both sides in either mode.
    if (panorama)
    {
        *left = x == 0 ? width - 1 : x - 1;
        *right = x == width - 1 ? 0 : x + 1;
    }
    else
    {
        *left = x == 0 ? 0 : x - 1;
        *right = x == width - 1 ? width - 1 : x + 1;
    }
}

void PlaneTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::LumPlaneRows(v->src, v->plane, v->width, tp.y_start, tp.y_end, v->q14, nullptr);
}

// The range counts entries of MP_temp2_table here, not image rows. The main passes index that
// table by luminance and take the entry as the share of the filtered value in the output.
void MaskTask(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

// The Pre numbers give neither the order nor a fixed job: Sharpen runs Pre2 before Pre1, and Pre2
// fills the plane here but the mask table in DeNoiseAverage.
void MP_TaskPre2_calcPixelSharpen(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre1_calcPixelSharpen(TaskFuncParams tp)
{
    MaskTask(tp);
}
void MP_TaskPre2_calcPixelSubSharpen(TaskFuncParams tp)
{
    PlaneTask(tp);
}
void MP_TaskPre2_calcPixelDeNoiseAverage(TaskFuncParams tp)
{
    MaskTask(tp);
}

// One pixel of Sharpen; l and r are its side columns.
inline void SharpenPixel(const unsigned short* const* rows, int x, int l, int r, const unsigned short* s,
                         unsigned short* out, float d)
{
    int mx = 0, mn = 65535;
    for (int k = 0; k < 3; ++k)
    {
        const unsigned short* pr = rows[k];
        const int a = pr[l], b = pr[x], c = pr[r];
        mx = std::max(mx, std::max(a, std::max(b, c)));
        mn = std::min(mn, std::min(a, std::min(b, c)));
    }
    const int c = rows[1][x];
    const float m = MP_temp2_table[c];
    const float vv[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
    // Has to come before the black test: a flat window of luminance 0 keeps its pixel, which can
    // still hold a few units of colour, instead of being zeroed.
    if (mx - mn <= 0)
    {
        for (int i = 0; i < 3; ++i)
            out[i] = MP::ToSample(vv[i] * (1.0f - m) + vv[i] * m);
        return;
    }
    // A zero centre is also the window minimum, so mn is 0 and both parts of the quotient g
    // vanish.
    if (c == 0)
    {
        // The gain is 0/0 here; the pixel is black up to a few units.
        out[0] = out[1] = out[2] = 0;
        return;
    }
    // The factor is 1 / 3276.75: a window spanning 3277 units or more gets the full stretch, one
    // spanning 328 about a tenth of it, so faint differences are hardly amplified.
    float a = static_cast<float>(mx - mn) * 0.00030518044f;
    if (a > 1.0f)
        a = 1.0f;
    // New luminance over old, with mn / 2 mapped to 0 and mx / 2 + 32768 to 1. For mn = 20000 and
    // mx = 40000, a centre of 40000 gets 30000 / (0.6104 * 42768) = 1.149 and one of 20000 gets
    // 0.766, so the two move apart. The second factor of the divisor is at least 32768, so a
    // nonzero c is enough to avoid a division by zero.
    const float g = static_cast<float>(c - (mn >> 1)) /
                    ((static_cast<float>(c) * kInv65535) * static_cast<float>((mx >> 1) + 32768 - (mn >> 1)));
    // Strength 0 gives u = 1 and leaves the pixel alone. One gain for the three channels keeps
    // their ratios up to rounding.
    const float u = (g * a + (1.0f - a)) * d + (1.0f - d);
    for (int i = 0; i < 3; ++i)
        out[i] = MP::ToSample(vv[i] * (1.0f - m) + (vv[i] * u) * m);
}

// Eight pixels x .. x + 7 of Sharpen whose side columns lie inside the row, every lane with the scalar
// form's operations in its order. A flat window takes a gain of 1 (v times 1 is v, so v (1 - m) + v m
// comes out as the scalar form's), a black centre 0; the other lanes' quotients there are dropped.
__attribute__((target("avx2"))) void SharpenEight(const unsigned short* const* rows, int x,
                                                  const unsigned short* s, unsigned short* out, float d)
{
    using namespace MP::simd;
    // All bits set is 65535 in an unsigned lane, the start value of the scalar mn. The nine loads
    // cover columns x - 1 .. x + 8, which the caller has to keep inside the row.
    __m128i hi = _mm_setzero_si128(), lo = _mm_set1_epi16(-1);
    for (int k = 0; k < 3; ++k)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x + dx));
            hi = _mm_max_epu16(hi, v);
            lo = _mm_min_epu16(lo, v);
        }
    // Zero extension keeps samples above 32767 positive in the signed 32-bit lanes; the shifts and
    // comparisons below rely on that.
    const I8 mx = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(hi));
    const I8 mn = reinterpret_cast<I8>(_mm256_cvtepu16_epi32(lo));
    const I8 c = reinterpret_cast<I8>(
        _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[1] + x))));
    const F8 m = Lookup(MP_temp2_table, c);
    F8 a = __builtin_convertvector(mx - mn, F8) * 0.00030518044f;
    // A comparison gives one mask per lane and ?: picks lane by lane. No lane can return early, so
    // the flat and black cases are computed like the others and replaced afterwards.
    a = a > 1.0f ? Splat(1.0f) : a;
    const F8 g = __builtin_convertvector(c - (mn >> 1), F8) /
                 ((__builtin_convertvector(c, F8) * kInv65535) *
                  __builtin_convertvector((mx >> 1) + 32768 - (mn >> 1), F8));
    const F8 stretch = (g * a + (1.0f - a)) * d + (1.0f - d);
    const F8 u = mx - mn <= 0 ? Splat(1.0f) : stretch;
    // Flat lanes are left out because SharpenPixel tests for flat before it tests for black.
    const I8 black = (c == 0) & (mx - mn > 0);
    F8 vv[3];
    LoadRgb16(s, kInv65535, vv);
    I8 level[3];
    for (int i = 0; i < 3; ++i)
    {
        // Another grouping, such as v * (u * m), could round differently from SharpenPixel, and a
        // pixel's value would then depend on whether its column fell into a block of eight.
        const F8 e = vv[i] * (1.0f - m) + (vv[i] * u) * m;
        level[i] = black ? I8{} : Levels(e * 65535.0f);
    }
    StoreRgb16(out, level[0], level[1], level[2]);
}

// SharpenEight is compiled for AVX2 and may run only when this is true. Otherwise eightEnd is 1
// and each column goes through SharpenPixel.
const bool kSharpenAvx2 = MP::CpuHasAvx2();

void MP_Task_calcPixelSharpenReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    // pixel(0) below runs without a width test, so an empty row has to leave here.
    if (w < 1)
        return;
    const bool pano = MP::KernelPanorama();
    const float d = v->d;
    // Columns 1 .. eightEnd - 1 go eight at a time: their side columns are x - 1 and x + 1 in either
    // mode, and the last block's right one is at most column w - 1.
    const int eightEnd = kSharpenAvx2 && w >= 10 ? 1 + (w - 2) / 8 * 8 : 1;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // Rows are clamped in panorama mode too; only columns wrap. Neighbours come from the plane
        // and src is read just at the pixels being written, so finished output does not enter a
        // later window.
        const unsigned short* rows[3] = {v->plane + static_cast<size_t>(std::max(0, y - 1)) * w,
                                         v->plane + static_cast<size_t>(y) * w,
                                         v->plane + static_cast<size_t>(std::min(h - 1, y + 1)) * w};
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* out = v->dst + row;
        const auto pixel = [&](int x)
        {
            int l, r;
            SideColumns(x, w, pano, &l, &r);
            SharpenPixel(rows, x, l, r, s + 3 * x, out + 3 * x, d);
        };
        pixel(0);
        int x = 1;
        for (; x < eightEnd; x += 8)
            SharpenEight(rows, x, s + 3 * x, out + 3 * x, d);
        for (; x < w; ++x)
            pixel(x);
    }
}

void MP_Task_calcPixelSubSharpenReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const bool pano = MP::KernelPanorama();
    const float c = v->c;
    // Q14 form of the weight: 0.5 becomes 8192. With k in 0 .. 1 and hl up to 65535, the sums
    // below stay within 16384 * 65535 = 1073725440 and fit an int.
    const int kq = static_cast<int>(v->k * 16384.0f);
    const MP::LumWeights q = v->q14;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* rows[3];
        int nrows = 0;
        // Panorama mode omits a missing row, the other mode repeats the edge row. A minimum and
        // maximum come out the same either way.
        if (pano)
        {
            if (y > 0)
                rows[nrows++] = v->plane + static_cast<size_t>(y - 1) * w;
            rows[nrows++] = v->plane + static_cast<size_t>(y) * w;
            if (y < h - 1)
                rows[nrows++] = v->plane + static_cast<size_t>(y + 1) * w;
        }
        else
        {
            rows[nrows++] = v->plane + static_cast<size_t>(std::max(0, y - 1)) * w;
            rows[nrows++] = v->plane + static_cast<size_t>(y) * w;
            rows[nrows++] = v->plane + static_cast<size_t>(std::min(h - 1, y + 1)) * w;
        }
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* out = v->dst + row;
        for (int x = 0; x < w; ++x, s += 3, out += 3)
        {
            int cols[3];
            int ncols = 0;
            // Columns wrap in panorama mode and are omitted at the edges otherwise, so ncols can
            // be 2, or 1 in a one-pixel-wide image.
            if (pano)
            {
                SideColumns(x, w, true, &cols[0], &cols[2]);
                cols[1] = x;
                ncols = 3;
            }
            else
            {
                if (x > 0)
                    cols[ncols++] = x - 1;
                cols[ncols++] = x;
                if (x < w - 1)
                    cols[ncols++] = x + 1;
            }
            int mx = 0, mn = 65535;
            for (int i = 0; i < nrows; ++i)
                for (int j = 0; j < ncols; ++j)
                {
                    const int val = rows[i][cols[j]];
                    mx = std::max(mx, val);
                    mn = std::min(mn, val);
                }
            const int hl = (s[0] * q.r + s[1] * q.g + s[2] * q.b) >> 14;
            const int qq = (16384 - kq) * hl;
            // The factor is 1 / (2 * 16384 * 65535): lo is half the blend of the pixel's luminance
            // with the window minimum on a 0 .. 1 scale, and hi the same with the maximum, plus
            // 0.5. The shared part qq cancels in hi - lo, which therefore stays at about 0.5 or
            // more.
            const float lo = static_cast<float>(qq + kq * mn) * 4.656684e-10f;
            const float hi = static_cast<float>(qq + kq * mx) * 4.656684e-10f + 0.5f;
            const float hk = static_cast<float>(hl) * kInv65535;
            // For c = k = 1, hl = 30000, mn = 20000 and mx = 40000, lo is 0.1526, hi 0.8052 and hk
            // 0.4578, a gain of about 1.019. The 0.001 keeps the quotient finite for a black
            // pixel, and c = 0 gives a gain of exactly 1.
            const float gain = (1.0f - c) + c * (hk - lo) / ((hi - lo) * (hk + 0.001f));
            for (int i = 0; i < 3; ++i)
            {
                const float val = static_cast<float>(s[i]) * gain;
                out[i] = val > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(val));
            }
        }
    }
}

void MP_TaskPre1_calcPixelDeNoiseAverage(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The 0.005 keeps the exponent above zero at s = 0, so entry 0 is 0 and not pow(0, 0) = 1. A
    // larger s lowers the entries between the ends: a difference of 6553 gives about 0.99 at s = 0
    // and 0.1 at s = 1, which means more averaging.
    const float e = v->s + 0.005f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) * kInv65535, e);
}

void MP_Task_calcPixelDeNoiseAverageReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const bool pano = MP::KernelPanorama();
    const MP::LumWeights q = v->q16383;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // The edge row is repeated in both modes and the side columns are wrapped or repeated, so
        // a window has nine samples everywhere and the constant divisors below hold.
        const unsigned short* rows[3] = {v->src + static_cast<size_t>(std::max(0, y - 1)) * w * 3,
                                         v->src + static_cast<size_t>(y) * w * 3,
                                         v->src + static_cast<size_t>(std::min(h - 1, y + 1)) * w * 3};
        unsigned short* out = v->dst + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x, out += 3)
        {
            int cols[3];
            SideColumns(x, w, pano, &cols[0], &cols[2]);
            cols[1] = x;
            const unsigned short* p = rows[1] + static_cast<size_t>(x) * 3;
            const float vv[3] = {p[0] * kInv65535, p[1] * kInv65535, p[2] * kInv65535};
            const int Lc = static_cast<int>((v->lumr * vv[0] + v->lumg * vv[1] + v->lumb * vv[2]) * 65535.0f);
            float sumW = 0.0f;
            int S[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                {
                    const unsigned short* n = rows[i] + static_cast<size_t>(cols[j]) * 3;
                    S[0] += n[0];
                    S[1] += n[1];
                    S[2] += n[2];
                    // The centre counts in the colour sums but not in sumW, which holds eight
                    // terms of at most 1. So a is at most 8 / 9.
                    if (i == 1 && j == 1)
                        continue;
                    const int Ln = (n[0] * q.r + n[1] * q.g + n[2] * q.b) >> 14;
                    sumW += MP_temp_table[std::min(65535, std::abs(Lc - Ln))];
                }
            const float a = sumW * 0.11111111f;
            // Lc comes from float weights; the clamp keeps a rounding excess inside the table.
            const float m = MP_temp2_table[std::clamp(Lc, 0, 65535)];
            for (int c = 0; c < 3; ++c)
            {
                // 1.69544694e-6 is 1 / (9 * 65535), which turns a sum of nine samples into a mean
                // on the 0 .. 1 scale. Where the differences are 0, a is 0 and dn is that mean;
                // the more the neighbours differ, the more of the pixel's own colour stays, which
                // preserves edges.
                const float dn = vv[c] * a + static_cast<float>(S[c]) * ((1.0f - a) * 1.69544694e-6f);
                out[c] = MP::ToSample(vv[c] * (1.0f - m) + dn * m);
            }
        }
    }
}

void MP_Task_calcPixelSubDeNoiseAverageReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const bool pano = MP::KernelPanorama();
    const MP::LumWeights t = v->q16383;
    const float f = v->f, g = v->g;
    const int kq = static_cast<int>(f * 16384.0f);
    const int W = 16384 - kq;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* rows[3];
        int nrows = 0;
        // Unlike in SubSharpen, the choice changes the result: a repeated row weighs twice in the
        // sums, an omitted one lowers the count J.
        if (pano)
        {
            if (y > 0)
                rows[nrows++] = v->src + static_cast<size_t>(y - 1) * w * 3;
            rows[nrows++] = v->src + static_cast<size_t>(y) * w * 3;
            if (y < h - 1)
                rows[nrows++] = v->src + static_cast<size_t>(y + 1) * w * 3;
        }
        else
        {
            rows[nrows++] = v->src + static_cast<size_t>(std::max(0, y - 1)) * w * 3;
            rows[nrows++] = v->src + static_cast<size_t>(y) * w * 3;
            rows[nrows++] = v->src + static_cast<size_t>(std::min(h - 1, y + 1)) * w * 3;
        }
        // rows[1] would not do: in panorama mode the first image row is rows[0].
        const unsigned short* self = v->src + static_cast<size_t>(y) * w * 3;
        unsigned short* out = v->dst + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x, out += 3)
        {
            int cols[3];
            int ncols = 0;
            if (pano)
            {
                SideColumns(x, w, true, &cols[0], &cols[2]);
                cols[1] = x;
                ncols = 3;
            }
            else
            {
                if (x > 0)
                    cols[ncols++] = x - 1;
                cols[ncols++] = x;
                if (x < w - 1)
                    cols[ncols++] = x + 1;
            }
            int S[3] = {0, 0, 0};
            for (int i = 0; i < nrows; ++i)
                for (int j = 0; j < ncols; ++j)
                {
                    const unsigned short* n = rows[i] + static_cast<size_t>(cols[j]) * 3;
                    S[0] += n[0];
                    S[1] += n[1];
                    S[2] += n[2];
                }
            // 9 inside the image, 6 for instance at the left edge outside panorama mode or in the
            // top row in panorama mode. It cannot be 0, as the pixel's own row and column are
            // listed in both modes.
            const int J = nrows * ncols;
            const unsigned short* p = self + static_cast<size_t>(x) * 3;
            const int E = (p[0] * t.r + p[1] * t.g + p[2] * t.b) >> 14;
            // 64-bit: nine full-scale samples times a Q14 weight exceed 32 bits.
            const int64_t weighted = static_cast<int64_t>(t.g) * S[1] + static_cast<int64_t>(t.r) * S[0] +
                                     static_cast<int64_t>(t.b) * S[2];
            const int mean = static_cast<int>((weighted / J) >> 14);
            const int B = (kq * mean + W * E) >> 14;
            const int diff = E - B / J;
            const float invJ = 1.0f / static_cast<float>(J);
            const float L = static_cast<float>(std::abs(diff)) * invJ * kInv65535;
            // J * M + A is 1 whatever f, g and L are, so a uniform area keeps its level, and with
            // all three in 0 .. 1 the sum below needs no limit. For f = g = 0.5 and L = 0 the
            // window mean gets 0.25 and the pixel 0.75; g = 0 leaves the pixel alone.
            const float M = invJ * f * (1.0f - L) * g;
            const float A = ((1.0f - f) * (1.0f - L) + L) * g + (1.0f - g);
            for (int c = 0; c < 3; ++c)
                out[c] =
                    static_cast<unsigned short>(static_cast<int>(static_cast<float>(S[c]) * M + p[c] * A));
        }
    }
}

// The scratch image goes into dest unless a cancel left it incomplete.
void CopyResult(unsigned short* dst, const unsigned short* scratch, size_t bytes)
{
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, scratch, bytes);
}
} // namespace

int MP_calcPixelSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    unsigned short* plane = static_cast<unsigned short*>(
        MP::FilterScratch(static_cast<uint64_t>(width) * height * sizeof(unsigned short)));
    // Leaves before Bind, with dst untouched.
    if (!plane)
        return -1;
    Bind(params, width, height, src, dst);
    TaskParamsV.plane = plane;
    TaskParamsV.d = MP::SliderRow(params, 0);
    TaskParamsV.maskRow = params->p[1];
    // The plane and the mask table can be filled in either order, but both have to be complete
    // before the main pass, since a row also reads the plane rows above and below it.
    MP::RunOnePack(MP_TaskPre2_calcPixelSharpen, TaskParams, static_cast<int>(height));
    MP::RunLutSlices(MP_TaskPre1_calcPixelSharpen, TaskParams);
    MP::RunPacks(MP_Task_calcPixelSharpenReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelSubSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    unsigned short* plane = static_cast<unsigned short*>(
        MP::FilterScratch(static_cast<uint64_t>(width) * height * sizeof(unsigned short)));
    if (!plane)
        return -1;
    // SubSharpen has no mask: maskRow stays unset and no table pass runs.
    Bind(params, width, height, src, dst);
    TaskParamsV.plane = plane;
    TaskParamsV.c = MP::SliderRow(params, 0);
    TaskParamsV.k = MP::SliderRow(params, 1);
    MP::RunOnePack(MP_TaskPre2_calcPixelSubSharpen, TaskParams, static_cast<int>(height));
    MP::RunPacks(MP_Task_calcPixelSubSharpenReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelDeNoiseAverage(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned dstPixelBytes, MP_Params* params)
{
    const uint64_t bytes = static_cast<uint64_t>(width) * height * dstPixelBytes;
    unsigned short* scratch = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!scratch)
        return -1;
    // The tasks read neighbours from src, so they write to the scratch block; if dst is the same
    // buffer as src, writing there would feed finished pixels into later windows.
    Bind(params, width, height, src, scratch);
    TaskParamsV.s = MP::SliderRow(params, 0);
    TaskParamsV.maskRow = params->p[1];
    MP::RunLutSlices(MP_TaskPre1_calcPixelDeNoiseAverage, TaskParams);
    MP::RunLutSlices(MP_TaskPre2_calcPixelDeNoiseAverage, TaskParams);
    MP::RunPacks(MP_Task_calcPixelDeNoiseAverageReduced, TaskParams, static_cast<int>(height), 4);
    CopyResult(dst, scratch, static_cast<size_t>(bytes));
    return 0;
}

int MP_calcPixelSubDeNoiseAverage(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned, unsigned dstPixelBytes, MP_Params* params)
{
    const uint64_t bytes = static_cast<uint64_t>(width) * height * dstPixelBytes;
    unsigned short* scratch = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!scratch)
        return -1;
    Bind(params, width, height, src, scratch);
    TaskParamsV.g = MP::SliderRow(params, 0);
    TaskParamsV.f = MP::SliderRow(params, 1);
    // The only pass: the task takes its luminances straight from src and uses neither the plane
    // nor a table.
    MP::RunPacks(MP_Task_calcPixelSubDeNoiseAverageReduced, TaskParams, static_cast<int>(height), 8);
    CopyResult(dst, scratch, static_cast<size_t>(bytes));
    return 0;
}
