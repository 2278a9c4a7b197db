#include "sampling/MP_scalepicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "runtime/MP_system.h"
#include "runtime/kernelthreads.h"

namespace MP
{
namespace
{
bool Valid(const SPictureScale& s)
{
    return s.src && s.dst && s.srcW > 0 && s.srcH > 0 && s.dstW > 0 && s.dstH > 0 && s.srcStride >= s.srcW &&
           s.dstStride >= s.dstW && std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.w) &&
           std::isfinite(s.h) && s.w > 0.0 && s.h > 0.0;
}

// The destination pixels whose centres lie in [lo, hi), within [clipLo, clipHi) and [0, size).
void Covered(double lo, double hi, int clipLo, int clipHi, int size, int* first, int* end)
{
    const double a = std::max<double>({std::ceil(lo - 0.5), static_cast<double>(clipLo), 0.0});
    const double b =
        std::min<double>({std::ceil(hi - 0.5), static_cast<double>(clipHi), static_cast<double>(size)});
    *first = static_cast<int>(a);
    *end = b > a ? static_cast<int>(b) : *first;
}

// The two source samples and the second one's weight (0 .. 256) for the destination pixel at index
// i along an axis: the picture's `size` samples cover [origin, origin + extent).
struct SAxisSample
{
    int i0;
    int weight;
};

SAxisSample AxisSample(int i, double origin, double extent, int size)
{
    const double u = (i + 0.5 - origin) * (size / extent) - 0.5;
    // 16.16 fixed point, bounded well inside the 64-bit range (positions far outside clamp anyway).
    const double clamped = std::clamp(u, -2.0, size + 1.0);
    const std::int64_t f = static_cast<std::int64_t>(std::floor(clamped * 65536.0));
    const int i0 = static_cast<int>(f >> 16);
    if (i0 < 0)
        return {0, 0};
    if (i0 >= size - 1)
        return {size - 1, 0};
    return {i0, static_cast<int>((f & 0xffff) >> 8)};
}

// The per-thread room of a band: its column table and the blended row pair.
struct SBandScratch
{
    std::vector<int32_t> offsets;  // first sample's place in the blended row, in 16-bit values
    std::vector<uint32_t> weights; // (256 - w) | (w << 16)
    std::vector<uint16_t> blended; // four 15-bit channels per source column, one column of padding
};

SBandScratch& Scratch()
{
    static thread_local SBandScratch scratch;
    return scratch;
}

// The two source rows blended with weight w (0 .. 256) of the second, for source columns [x0, x1):
// (top * (256 - w) + bottom * w) >> 1 per channel.
void BlendRowsScalar(const uint32_t* top, const uint32_t* bottom, int w, int x0, int x1, uint16_t* out)
{
    // Two channels at a time in 16-bit lanes: no lane's sum reaches 2^16, so none carries into the next.
    const uint32_t wt = 256u - static_cast<uint32_t>(w);
    const uint32_t wb = static_cast<uint32_t>(w);
    for (int x = x0; x < x1; ++x)
    {
        const uint32_t t = top[x];
        const uint32_t b = bottom[x];
        const uint32_t even = (((t & 0x00ff00ffu) * wt + (b & 0x00ff00ffu) * wb) >> 1) & 0x7fff7fffu;
        const uint32_t odd = ((((t >> 8) & 0x00ff00ffu) * wt + ((b >> 8) & 0x00ff00ffu) * wb) >> 1) & 0x7fff7fffu;
        out[0] = static_cast<uint16_t>(even);
        out[1] = static_cast<uint16_t>(odd);
        out[2] = static_cast<uint16_t>(even >> 16);
        out[3] = static_cast<uint16_t>(odd >> 16);
        out += 4;
    }
}

// One destination pixel from the blended row: (left * (256 - w) + right * w + 2^14) >> 15 per channel,
// two channels at a time in 32-bit lanes (no lane's sum reaches 2^24).
inline uint32_t BlendColumnsOne(const uint16_t* v, uint32_t weights)
{
    const uint64_t wl = weights & 0xffffu;
    const uint64_t wr = weights >> 16;
    const uint64_t round = (uint64_t{1} << 14) | (uint64_t{1} << 46);
    const uint64_t even =
        ((v[0] | (uint64_t{v[2]} << 32)) * wl + (v[4] | (uint64_t{v[6]} << 32)) * wr + round) >> 15;
    const uint64_t odd =
        ((v[1] | (uint64_t{v[3]} << 32)) * wl + (v[5] | (uint64_t{v[7]} << 32)) * wr + round) >> 15;
    return static_cast<uint32_t>((even & 0xff) | ((odd & 0xff) << 8) | (((even >> 32) & 0xff) << 16) |
                                 (((odd >> 32) & 0xff) << 24));
}

void BlendColumnsScalar(const uint16_t* row, const int32_t* offsets, const uint32_t* weights, int n, uint32_t* dst)
{
    for (int i = 0; i < n; ++i)
        dst[i] = BlendColumnsOne(row + offsets[i], weights[i]);
}

__attribute__((target("avx2"))) void BlendRowsAvx2(const uint32_t* top, const uint32_t* bottom, int w, int x0,
                                                   int x1, uint16_t* out)
{
    const __m256i wt = _mm256_set1_epi16(static_cast<short>(256 - w));
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(w));
    int x = x0;
    for (; x + 4 <= x1; x += 4)
    {
        const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x)));
        // Both products and their sum stay below 2^16: the low 16 bits are exact.
        const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(t, wt), _mm256_mullo_epi16(b, wb));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_srli_epi16(sum, 1));
        out += 16;
    }
    BlendRowsScalar(top, bottom, w, x, x1, out);
}

// Two destination pixels (i and i + 1), one per lane: four 32-bit channels each. A pixel's left and
// right samples (16 bytes) are loaded into its lane and paired channel by channel (left, right) for
// the multiply-add with the pixel's weight pair.
__attribute__((always_inline, target("avx2"))) inline __m256i
TwoPixelsAvx2(const uint16_t* row, const int32_t* offsets, const uint32_t* weights, int i)
{
    const __m256i pairs = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9,
                                           2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i]));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[i + 1]));
    const __m256i v = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), pairs);
    const __m256i w = _mm256_permutevar8x32_epi32(
        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i))),
        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(v, w), _mm256_set1_epi32(1 << 14)), 15);
}

__attribute__((target("avx2"))) void BlendColumnsAvx2(const uint16_t* row, const int32_t* offsets,
                                                      const uint32_t* weights, int n, uint32_t* dst)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        // Pixels 0 and 1, then 2 and 3: packed, the lanes hold (0, 2) and (1, 3).
        const __m256i p = _mm256_packus_epi32(TwoPixelsAvx2(row, offsets, weights, i),
                                              TwoPixelsAvx2(row, offsets, weights, i + 2));
        const __m256i q = _mm256_packus_epi16(p, p);
        const __m256i ordered = _mm256_permutevar8x32_epi32(q, _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(ordered));
    }
    BlendColumnsScalar(row, offsets + i, weights + i, n - i, dst + i);
}

struct SScaleBandJob
{
    const SPictureScale* scale;
    EScalePath path;
};

void ScaleBandTask(TaskFuncParams tp)
{
    const auto* job = static_cast<const SScaleBandJob*>(tp.vars);
    ScalePictureRows(*job->scale, tp.y_start, tp.y_end, job->path);
}
} // namespace

void PictureScaleRows(const SPictureScale& s, int* top, int* bottom)
{
    *top = *bottom = 0;
    if (!Valid(s))
        return;
    int x0 = 0, x1 = 0;
    Covered(s.x, s.x + s.w, s.clipX0, s.clipX1, s.dstW, &x0, &x1);
    if (x1 <= x0)
        return;
    Covered(s.y, s.y + s.h, s.clipY0, s.clipY1, s.dstH, top, bottom);
}

void ScalePictureRows(const SPictureScale& s, int top, int bottom, EScalePath path)
{
    int y0 = 0, y1 = 0, x0 = 0, x1 = 0;
    PictureScaleRows(s, &y0, &y1);
    y0 = std::max(y0, top);
    y1 = std::min(y1, bottom);
    Covered(s.x, s.x + s.w, s.clipX0, s.clipX1, s.dstW, &x0, &x1);
    if (y1 <= y0 || x1 <= x0)
        return;
    const bool vector = path == EScalePath::Fastest && CpuHasAvx2();
    const int n = x1 - x0;
    SBandScratch& scratch = Scratch();
    if (scratch.offsets.size() < static_cast<size_t>(n))
    {
        scratch.offsets.resize(n);
        scratch.weights.resize(n);
    }
    // The columns: the first source column reached and each pixel's sample pair and weights.
    const int first = AxisSample(x0, s.x, s.w, s.srcW).i0;
    const int last = AxisSample(x1 - 1, s.x, s.w, s.srcW).i0;
    for (int i = 0; i < n; ++i)
    {
        const SAxisSample a = AxisSample(x0 + i, s.x, s.w, s.srcW);
        scratch.offsets[i] = 4 * (a.i0 - first);
        scratch.weights[i] = static_cast<uint32_t>(256 - a.weight) | (static_cast<uint32_t>(a.weight) << 16);
    }
    // Source columns [first, end) are blended; one more column keeps the right sample of the last
    // pixel inside the row (its weight is 0 where that column lies beyond the picture).
    const int end = std::min(last + 2, s.srcW);
    const size_t blendedSize = 4 * static_cast<size_t>(last + 2 - first);
    if (scratch.blended.size() < blendedSize)
        scratch.blended.resize(blendedSize);
    uint16_t* blended = scratch.blended.data();
    if (end < last + 2)
        std::memset(blended + 4 * (end - first), 0, 4 * sizeof(uint16_t));
    int blendedRow = -1;
    int blendedWeight = -1;
    for (int y = y0; y < y1; ++y)
    {
        const SAxisSample r = AxisSample(y, s.y, s.h, s.srcH);
        // Rows of an enlargement often share their sample pair and weight.
        if (r.i0 != blendedRow || r.weight != blendedWeight)
        {
            const uint32_t* upper = s.src + static_cast<std::ptrdiff_t>(r.i0) * s.srcStride;
            const uint32_t* lower = r.weight ? upper + s.srcStride : upper;
            if (vector)
                BlendRowsAvx2(upper, lower, r.weight, first, end, blended);
            else
                BlendRowsScalar(upper, lower, r.weight, first, end, blended);
            blendedRow = r.i0;
            blendedWeight = r.weight;
        }
        uint32_t* out = s.dst + static_cast<std::ptrdiff_t>(y) * s.dstStride + x0;
        if (vector)
            BlendColumnsAvx2(blended, scratch.offsets.data(), scratch.weights.data(), n, out);
        else
            BlendColumnsScalar(blended, scratch.offsets.data(), scratch.weights.data(), n, out);
    }
}

void ScalePicture(const SPictureScale& s, int bands, EScalePath path)
{
    int top = 0, bottom = 0;
    PictureScaleRows(s, &top, &bottom);
    const int rows = bottom - top;
    const int n = std::min(bands, rows);
    if (n <= 1)
    {
        ScalePictureRows(s, top, bottom, path);
        return;
    }
    SScaleBandJob job{&s, path};
    TaskFuncParams tp;
    tp.vars = &job;
    for (int i = 0; i < n; ++i)
    {
        tp.y_start = top + static_cast<int>(static_cast<std::int64_t>(rows) * i / n);
        tp.y_end = top + static_cast<int>(static_cast<std::int64_t>(rows) * (i + 1) / n);
        CKernelThreads::AddTask(ScaleBandTask, tp);
    }
    CKernelThreads::WaitTasks();
}
} // namespace MP
