// Box blurs with running window sums, so a pass costs the same for every radius. The vertical stage
// keeps one sum per column and walks the image row by row.
#include "sampling/MP_blur.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "kernels/MP_params.h"
#include "runtime/kernelthreads.h"

static_assert((-1 >> 1) == -1, "the signed blurs round with an arithmetic right shift");

namespace
{
// Channel masks: one channel, three, or the first and third of three.
constexpr int kMask1 = 1;
constexpr int kMask3 = 7;
constexpr int kMaskRB = 5;

// Radii from which 32-bit window sums of 16-bit samples could overflow.
constexpr int kWideRadius = 16384;
// Largest radius or pass count taken from a parameter block (keeps the conversion defined; the
// radius is clipped to the width anyway).
constexpr float kMaxCount = 1073741824.0f;

// 16-bit stage result: ((S >> 8) * c) >> 8, c = 65536 / (2r + 1).
template <typename T>
struct FixedRule
{
    int c;
    explicit FixedRule(int r) : c(65536 / (2 * r + 1)) {}
    template <typename Acc>
    T hor(Acc s) const
    {
        return static_cast<T>(((s >> 8) * c) >> 8);
    }
    template <typename Acc>
    T ver(Acc s) const
    {
        return static_cast<T>(((s >> 8) * c) >> 8);
    }
};

// Float members on the caller's thread: each stage times 1 / (2r + 1), the final stage at least 0.
struct FloatWholeRule
{
    float c;
    explicit FloatWholeRule(int r) : c(static_cast<float>(1.0 / (r + r + 1.0))) {}
    float hor(float s) const { return s * c; }
    float ver(float s) const
    {
        const float v = s * c;
        return v < 0.0f ? 0.0f : v;
    }
};

// The pool's float triple: raw sums after the horizontal stage, one combined factor at the end.
struct FloatRawRule
{
    float c;
    explicit FloatRawRule(int r) : c(static_cast<float>((1.0 / (2 * r + 1)) / (2 * r + 1))) {}
    float hor(float s) const { return s; }
    float ver(float s) const { return s * c; }
};

// Horizontal stage, clamped edges, rows [y0, y1). Running sum: r times the first sample plus samples
// 0 .. r - 1, then add the entering sample, emit, subtract the leaving one. One accumulator per channel
// keeps the three dependency chains apart.
template <typename T, typename Acc, int P, int Mask, typename Rule>
void horClamp(const T* src, T* dst, int w, int y0, int y1, int r, const Rule& rule)
{
    constexpr bool use0 = (Mask & 1) != 0;
    constexpr bool use1 = P > 1 && (Mask & 2) != 0;
    constexpr bool use2 = P > 2 && (Mask & 4) != 0;
    for (int y = y0; y < y1; ++y)
    {
        const T* s = src + static_cast<size_t>(y) * w * P;
        T* d = dst + static_cast<size_t>(y) * w * P;
        Acc a0 = 0, a1 = 0, a2 = 0;
        if constexpr (use0)
            a0 = static_cast<Acc>(r) * static_cast<Acc>(s[0]);
        if constexpr (use1)
            a1 = static_cast<Acc>(r) * static_cast<Acc>(s[1]);
        if constexpr (use2)
            a2 = static_cast<Acc>(r) * static_cast<Acc>(s[2]);
        for (int i = 0; i < r; ++i)
        {
            if constexpr (use0)
                a0 += static_cast<Acc>(s[i * P]);
            if constexpr (use1)
                a1 += static_cast<Acc>(s[i * P + 1]);
            if constexpr (use2)
                a2 += static_cast<Acc>(s[i * P + 2]);
        }
        auto step = [&](const T* add, const T* sub, T* out) __attribute__((always_inline)) {
            if constexpr (use0)
            {
                a0 += static_cast<Acc>(add[0]);
                out[0] = rule.hor(a0);
                a0 -= static_cast<Acc>(sub[0]);
            }
            if constexpr (use1)
            {
                a1 += static_cast<Acc>(add[1]);
                out[1] = rule.hor(a1);
                a1 -= static_cast<Acc>(sub[1]);
            }
            if constexpr (use2)
            {
                a2 += static_cast<Acc>(add[2]);
                out[2] = rule.hor(a2);
                a2 -= static_cast<Acc>(sub[2]);
            }
        };
        if (2 * r < w)
        {
            int x = 0;
            for (; x < r; ++x)
                step(s + (x + r) * P, s, d + x * P);
            for (; x < w - r; ++x)
                step(s + (x + r) * P, s + (x - r) * P, d + x * P);
            for (; x < w; ++x)
                step(s + (w - 1) * P, s + (x - r) * P, d + x * P);
        }
        else
        {
            for (int x = 0; x < w; ++x)
                step(s + (x + r < w - 1 ? x + r : w - 1) * P, s + (x - r > 0 ? x - r : 0) * P, d + x * P);
        }
    }
}

// Vertical stage, clamped edges, columns [x0, x1), all rows. colsum holds P entries per column of the
// whole width; only this range is touched.
template <typename T, typename Acc, int P, int Mask, typename Rule>
void verClamp(const T* src, T* dst, Acc* colsum, int w, int h, int x0, int x1, int r, const Rule& rule)
{
    if (x1 <= x0)
        return;
    const size_t stride = static_cast<size_t>(w) * P;
    const int k0 = x0 * P;
    const int k1 = x1 * P;
    {
        const T* row0 = src;
        for (int k = k0; k < k1; ++k)
            if ((Mask >> (k % P)) & 1)
                colsum[k] = static_cast<Acc>(r) * static_cast<Acc>(row0[k]);
        for (int i = 0; i <= r; ++i)
        {
            const T* row = src + static_cast<size_t>(i < h - 1 ? i : h - 1) * stride;
            for (int k = k0; k < k1; ++k)
                if ((Mask >> (k % P)) & 1)
                    colsum[k] += static_cast<Acc>(row[k]);
        }
    }
    for (int y = 0; y < h; ++y)
    {
        T* d = dst + static_cast<size_t>(y) * stride;
        const int ya = y + r + 1 < h - 1 ? y + r + 1 : h - 1;
        const int ys = y - r > 0 ? y - r : 0;
        const T* add = src + static_cast<size_t>(ya) * stride;
        const T* sub = src + static_cast<size_t>(ys) * stride;
        if constexpr (Mask == (1 << P) - 1)
        {
            for (int k = k0; k < k1; ++k)
            {
                Acc s = colsum[k];
                d[k] = rule.ver(s);
                s += static_cast<Acc>(add[k]);
                s -= static_cast<Acc>(sub[k]);
                colsum[k] = s;
            }
        }
        else
        {
            for (int x = x0; x < x1; ++x)
            {
                for (int ch = 0; ch < P; ++ch)
                {
                    if (!((Mask >> ch) & 1))
                        continue;
                    const int k = x * P + ch;
                    Acc s = colsum[k];
                    d[k] = rule.ver(s);
                    s += static_cast<Acc>(add[k]);
                    s -= static_cast<Acc>(sub[k]);
                    colsum[k] = s;
                }
            }
        }
    }
}

inline int wrapIndex(long long i, int n)
{
    long long m = i % n;
    return static_cast<int>(m < 0 ? m + n : m);
}

// Wrap-around stages of the one-channel members: every index outside the image is taken modulo the
// width or height.
template <typename T, typename Acc, typename Rule>
void horWrap(const T* src, T* dst, int w, int h, int r, const Rule& rule)
{
    for (int y = 0; y < h; ++y)
    {
        const T* s = src + static_cast<size_t>(y) * w;
        T* d = dst + static_cast<size_t>(y) * w;
        Acc sum = 0;
        for (int i = -r; i <= r - 1; ++i)
            sum += static_cast<Acc>(s[wrapIndex(i, w)]);
        for (int x = 0; x < w; ++x)
        {
            sum += static_cast<Acc>(s[wrapIndex(static_cast<long long>(x) + r, w)]);
            d[x] = rule.hor(sum);
            sum -= static_cast<Acc>(s[wrapIndex(static_cast<long long>(x) - r, w)]);
        }
    }
}

template <typename T, typename Acc, typename Rule>
void verWrap(const T* src, T* dst, Acc* colsum, int w, int h, int r, const Rule& rule)
{
    for (int x = 0; x < w; ++x)
        colsum[x] = 0;
    for (long long i = -r; i <= r; ++i)
    {
        const T* row = src + static_cast<size_t>(wrapIndex(i, h)) * w;
        for (int x = 0; x < w; ++x)
            colsum[x] += static_cast<Acc>(row[x]);
    }
    for (int y = 0; y < h; ++y)
    {
        T* d = dst + static_cast<size_t>(y) * w;
        const T* add = src + static_cast<size_t>(wrapIndex(static_cast<long long>(y) + r + 1, h)) * w;
        const T* sub = src + static_cast<size_t>(wrapIndex(static_cast<long long>(y) - r, h)) * w;
        for (int x = 0; x < w; ++x)
        {
            Acc s = colsum[x];
            d[x] = rule.ver(s);
            s += static_cast<Acc>(add[x]);
            s -= static_cast<Acc>(sub[x]);
            colsum[x] = s;
        }
    }
}

// One element type, channel layout and rule: the pieces a member is made of.
enum class Kind
{
    U16x1,
    S16x1,
    U16x3,
    U16RB,
    F32x3Raw,
    F32x1Whole,
    F32x3Whole
};

template <Kind K>
struct Traits;
template <>
struct Traits<Kind::U16x1>
{
    using T = uint16_t;
    static constexpr int P = 1, Mask = kMask1;
};
template <>
struct Traits<Kind::S16x1>
{
    using T = int16_t;
    static constexpr int P = 1, Mask = kMask1;
};
template <>
struct Traits<Kind::U16x3>
{
    using T = uint16_t;
    static constexpr int P = 3, Mask = kMask3;
};
template <>
struct Traits<Kind::U16RB>
{
    using T = uint16_t;
    static constexpr int P = 3, Mask = kMaskRB;
};
template <>
struct Traits<Kind::F32x3Raw>
{
    using T = float;
    static constexpr int P = 3, Mask = kMask3;
};
template <>
struct Traits<Kind::F32x1Whole>
{
    using T = float;
    static constexpr int P = 1, Mask = kMask1;
};
template <>
struct Traits<Kind::F32x3Whole>
{
    using T = float;
    static constexpr int P = 3, Mask = kMask3;
};

// Column sums: 8 bytes per entry hold every accumulator type.
constexpr size_t kColsumBytes = 8;

template <Kind K>
void runHor(const void* src, void* dst, int w, int y0, int y1, int r)
{
    using Tr = Traits<K>;
    using T = typename Tr::T;
    const T* s = static_cast<const T*>(src);
    T* d = static_cast<T*>(dst);
    if constexpr (std::is_same_v<T, float>)
    {
        if constexpr (K == Kind::F32x3Raw)
            horClamp<T, float, Tr::P, Tr::Mask>(s, d, w, y0, y1, r, FloatRawRule(r));
        else
            horClamp<T, float, Tr::P, Tr::Mask>(s, d, w, y0, y1, r, FloatWholeRule(r));
    }
    else
    {
        if (r < kWideRadius)
            horClamp<T, int32_t, Tr::P, Tr::Mask>(s, d, w, y0, y1, r, FixedRule<T>(r));
        else
            horClamp<T, int64_t, Tr::P, Tr::Mask>(s, d, w, y0, y1, r, FixedRule<T>(r));
    }
}

template <Kind K>
void runVer(const void* src, void* dst, void* colsum, int w, int h, int x0, int x1, int r)
{
    using Tr = Traits<K>;
    using T = typename Tr::T;
    const T* s = static_cast<const T*>(src);
    T* d = static_cast<T*>(dst);
    if constexpr (std::is_same_v<T, float>)
    {
        if constexpr (K == Kind::F32x3Raw)
            verClamp<T, float, Tr::P, Tr::Mask>(s, d, static_cast<float*>(colsum), w, h, x0, x1, r,
                                                FloatRawRule(r));
        else
            verClamp<T, float, Tr::P, Tr::Mask>(s, d, static_cast<float*>(colsum), w, h, x0, x1, r,
                                                FloatWholeRule(r));
    }
    else
    {
        if (r < kWideRadius)
            verClamp<T, int32_t, Tr::P, Tr::Mask>(s, d, static_cast<int32_t*>(colsum), w, h, x0, x1, r,
                                                  FixedRule<T>(r));
        else
            verClamp<T, int64_t, Tr::P, Tr::Mask>(s, d, static_cast<int64_t*>(colsum), w, h, x0, x1, r,
                                                  FixedRule<T>(r));
    }
}

// Shared by the drivers and tasks of this file; set between waves only.
struct BlurVars
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t radius = 0;
    const void* src = nullptr; // 16-bit or float, by member
    void* dst = nullptr;
    void* colsum = nullptr; // kColsumBytes per entry, P entries per column
};

TaskFuncParams TaskParams;
BlurVars TaskParamsV;

template <Kind K>
void horTask(TaskFuncParams tp)
{
    const BlurVars& v = *static_cast<const BlurVars*>(tp.vars);
    runHor<K>(v.src, v.dst, v.width, tp.y_start, tp.y_end, v.radius);
}

template <Kind K>
void verTask(TaskFuncParams tp)
{
    const BlurVars& v = *static_cast<const BlurVars*>(tp.vars);
    int x0 = 0, x1 = 0;
    MP::ColumnSliceRange(v.width, tp.slice_index, tp.slice_count, &x0, &x1);
    runVer<K>(v.src, v.dst, v.colsum, v.width, v.height, x0, x1, v.radius);
}

int checkBuffers(const void* src, const void* dst, int width, int height)
{
    if (!src || !dst)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    return 0;
}

template <Kind K>
size_t imageBytes(int width, int height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * Traits<K>::P * sizeof(typename Traits<K>::T);
}

// The intermediate image of a large blur: on Linux in 2 MB pages where the system offers them, so that
// its first touch costs a few dozen page faults instead of tens of thousands. Freed with std::free.
void* allocImage(size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kHuge = size_t(2) << 20;
    if (bytes >= 2 * kHuge)
    {
        if (bytes > SIZE_MAX - kHuge)
            return nullptr;
        const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
        void* p = std::aligned_alloc(kHuge, rounded);
        if (p)
            madvise(p, rounded, MADV_HUGEPAGE);
        return p;
    }
#endif
    return std::malloc(bytes);
}

template <Kind K>
void* allocColsum(int width)
{
    return std::malloc(static_cast<size_t>(width) * Traits<K>::P * kColsumBytes);
}

// The passes of a pool member; the scratch memory is already there.
template <Kind K>
void poolPasses(int r, int passes, int width, int height, const void* src, void* dst, void* mid, void* colsum,
                TaskFunc hor, TaskFunc ver)
{
    for (int pass = 0; pass < passes; ++pass)
    {
        if (r >= width)
            r = width - 1;
        TaskParamsV.width = width;
        TaskParamsV.height = height;
        TaskParamsV.radius = r;
        TaskParamsV.src = src;
        TaskParamsV.dst = mid;
        TaskParamsV.colsum = colsum;
        TaskParams.vars = &TaskParamsV;
        TaskParams.y_start = 0;
        MP::RunRowSlices(hor, TaskParams, height);
        TaskParamsV.src = mid;
        TaskParamsV.dst = dst;
        MP::RunColumnSlices(ver, TaskParams, height);
    }
}

// Pool member: the intermediate image and the column sums are had before the first pass, so the only
// failure is -1 with the buffer untouched.
template <Kind K>
int poolBlur(int kernelSize, int passes, int width, int height, const void* src, void* dst, TaskFunc hor,
             TaskFunc ver)
{
    const int bad = checkBuffers(src, dst, width, height);
    if (bad)
        return bad;
    MP::EngineLock lock;
    void* mid = allocImage(imageBytes<K>(width, height));
    void* colsum = allocColsum<K>(width);
    if (!mid || !colsum)
    {
        std::free(mid);
        std::free(colsum);
        return -1;
    }
    if (passes > 0 && kernelSize / passes > 0)
        poolPasses<K>(kernelSize / passes, passes, width, height, src, dst, mid, colsum, hor, ver);
    std::free(mid);
    std::free(colsum);
    return 0;
}

// Single-thread member: whole rows, then whole columns, on the caller's thread.
template <Kind K>
int threadBlur(int r, int passes, int width, int height, const void* src, void* dst)
{
    const int bad = checkBuffers(src, dst, width, height);
    if (bad)
        return bad;
    if (passes <= 0 || r <= 0)
        return 0;
    void* colsum = allocColsum<K>(width);
    void* mid = allocImage(imageBytes<K>(width, height));
    if (!mid || !colsum)
    {
        std::free(mid);
        std::free(colsum);
        return -1;
    }
    for (int pass = 0; pass < passes; ++pass)
    {
        if (r >= width)
            r = width - 1;
        runHor<K>(src, mid, width, 0, height, r);
        runVer<K>(mid, dst, colsum, width, height, 0, width, r);
    }
    std::free(mid);
    std::free(colsum);
    return 0;
}

template <Kind K>
int wrapBlur(int r, int passes, int width, int height, const void* src, void* dst)
{
    using T = typename Traits<K>::T;
    const int bad = checkBuffers(src, dst, width, height);
    if (bad)
        return bad;
    if (passes <= 0 || r <= 0)
        return 0;
    void* colsum = allocColsum<K>(width);
    void* mid = allocImage(imageBytes<K>(width, height));
    if (!mid || !colsum)
    {
        std::free(mid);
        std::free(colsum);
        return -1;
    }
    const T* s = static_cast<const T*>(src);
    T* m = static_cast<T*>(mid);
    T* d = static_cast<T*>(dst);
    for (int pass = 0; pass < passes; ++pass)
    {
        if (r >= width)
            r = width - 1;
        const FixedRule<T> rule(r);
        if (r < kWideRadius)
        {
            horWrap<T, int32_t>(s, m, width, height, r, rule);
            verWrap<T, int32_t>(m, d, static_cast<int32_t*>(colsum), width, height, r, rule);
        }
        else
        {
            horWrap<T, int64_t>(s, m, width, height, r, rule);
            verWrap<T, int64_t>(m, d, static_cast<int64_t*>(colsum), width, height, r, rule);
        }
    }
    std::free(mid);
    std::free(colsum);
    return 0;
}

// Radius and pass count of the parameter shape; false (nothing to do) when either is below 1. The pass
// count is tested before it divides.
bool paramShape(const MP_Params* params, int* r, int* passes)
{
    const float n = params->p[1][0];
    if (!(n >= 1.0f))
        return false;
    const float q = params->p[0][0] / n;
    if (!(q >= 1.0f))
        return false;
    *r = q >= kMaxCount ? static_cast<int>(kMaxCount) : static_cast<int>(q);
    *passes = n >= kMaxCount ? static_cast<int>(kMaxCount) : static_cast<int>(n);
    return true;
}

template <Kind K>
int paramBlur(int width, int height, const void* src, void* dst, const MP_Params* params, bool wrap)
{
    if (!params)
        return -2;
    const int bad = checkBuffers(src, dst, width, height);
    if (bad)
        return bad;
    int r = 0, passes = 0;
    if (!paramShape(params, &r, &passes))
        return 0;
    return wrap ? wrapBlur<K>(r, passes, width, height, src, dst) : threadBlur<K>(r, passes, width, height, src, dst);
}

inline int kernelRadius(int kernelSize, int passes)
{
    return passes > 0 ? kernelSize / passes : 0;
}

// Vertical stage in place over the columns [x0, x1) of one map. A row is overwritten as soon as its
// result is known, so the rows the window still has to take out again are kept, as they were, in a
// ring of min(r + 1, h) rows of the strip: row y - r is the oldest one the window needs, and the row
// that takes its slot is y + 1. Rows the window takes in lie below y and are still untouched.
template <typename Acc>
void verInPlace(uint16_t* img, Acc* colsum, uint16_t* ring, int w, int h, int x0, int x1, int r,
                const FixedRule<uint16_t>& rule)
{
    const int sw = x1 - x0;
    const size_t stride = static_cast<size_t>(w);
    const int m = r + 1 < h ? r + 1 : h;
    uint16_t* const col = img + x0;
    for (int k = 0; k < sw; ++k)
        colsum[k] = static_cast<Acc>(r) * static_cast<Acc>(col[k]);
    for (int i = 0; i <= r; ++i)
    {
        const uint16_t* row = col + static_cast<size_t>(i < h - 1 ? i : h - 1) * stride;
        for (int k = 0; k < sw; ++k)
            colsum[k] += static_cast<Acc>(row[k]);
    }
    for (int y = 0; y < h; ++y)
    {
        uint16_t* d = col + static_cast<size_t>(y) * stride;
        if (y == h - 1)
        {
            for (int k = 0; k < sw; ++k)
                d[k] = rule.ver(colsum[k]);
            break;
        }
        const int ya = y + r + 1 < h - 1 ? y + r + 1 : h - 1;
        const int ys = y - r > 0 ? y - r : 0;
        const uint16_t* add = col + static_cast<size_t>(ya) * stride;
        const uint16_t* sub = ring + static_cast<size_t>(ys % m) * sw;
        uint16_t* kept = ring + static_cast<size_t>(y % m) * sw;
        // Kept before the result replaces it; at y = 0 the row to take out is this very copy.
        std::memcpy(kept, d, static_cast<size_t>(sw) * sizeof(uint16_t));
        for (int k = 0; k < sw; ++k)
        {
            Acc s = colsum[k];
            d[k] = rule.ver(s);
            s += static_cast<Acc>(add[k]);
            s -= static_cast<Acc>(sub[k]);
            colsum[k] = s;
        }
    }
}

// Columns per piece of the in-place vertical stage: rows of 1 KB keep the hardware prefetch going
// down the strip, as long as the ring of kept rows stays within kRingBytes; wider radii take narrower
// strips (down to a cache line).
constexpr int kStripColumns = 512;
constexpr int kMinStripColumns = 32;
constexpr size_t kRingBytes = size_t(1) << 20;
// Rows per piece of the in-place horizontal stage.
constexpr int kMapRows = 16;

// One stage of the in-place smoothing of several maps: the pieces (rows or column strips of every map)
// are claimed one at a time by the wave's tasks, each with its own scratch.
struct MapsWave
{
    uint16_t* const* maps;
    int count;
    int width;
    int height;
    int radius;
    int strip; // columns of a vertical piece
    int piecesPerMap;
    char* scratch; // taskBytes per task
    size_t taskBytes;
    std::atomic<int> next{0};
};

// The rows of a piece: each row is copied to the task's scratch row and smoothed from there back into
// its place.
void mapsHorTask(TaskFuncParams tp)
{
    MapsWave& v = *static_cast<MapsWave*>(tp.ptr_a);
    uint16_t* line =
        reinterpret_cast<uint16_t*>(v.scratch + static_cast<size_t>(tp.slice_index) * v.taskBytes);
    const FixedRule<uint16_t> rule(v.radius);
    const int total = v.count * v.piecesPerMap;
    for (int p = v.next.fetch_add(1, std::memory_order_relaxed); p < total;
         p = v.next.fetch_add(1, std::memory_order_relaxed))
    {
        // Piece p is piece p / count of map p % count: the maps are worked side by side.
        uint16_t* map = v.maps[p % v.count];
        const int y0 = (p / v.count) * kMapRows;
        const int y1 = y0 + kMapRows < v.height ? y0 + kMapRows : v.height;
        for (int y = y0; y < y1; ++y)
        {
            uint16_t* row = map + static_cast<size_t>(y) * v.width;
            std::memcpy(line, row, static_cast<size_t>(v.width) * sizeof(uint16_t));
            if (v.radius < kWideRadius)
                horClamp<uint16_t, int32_t, 1, kMask1>(line, row, v.width, 0, 1, v.radius, rule);
            else
                horClamp<uint16_t, int64_t, 1, kMask1>(line, row, v.width, 0, 1, v.radius, rule);
        }
    }
}

void mapsVerTask(TaskFuncParams tp)
{
    MapsWave& v = *static_cast<MapsWave*>(tp.ptr_a);
    char* own = v.scratch + static_cast<size_t>(tp.slice_index) * v.taskBytes;
    void* colsum = own;
    uint16_t* ring = reinterpret_cast<uint16_t*>(own + static_cast<size_t>(v.strip) * kColsumBytes);
    const FixedRule<uint16_t> rule(v.radius);
    const int total = v.count * v.piecesPerMap;
    for (int p = v.next.fetch_add(1, std::memory_order_relaxed); p < total;
         p = v.next.fetch_add(1, std::memory_order_relaxed))
    {
        uint16_t* map = v.maps[p % v.count];
        const int x0 = (p / v.count) * v.strip;
        const int x1 = x0 + v.strip < v.width ? x0 + v.strip : v.width;
        if (v.radius < kWideRadius)
            verInPlace(map, static_cast<int32_t*>(colsum), ring, v.width, v.height, x0, x1, v.radius, rule);
        else
            verInPlace(map, static_cast<int64_t*>(colsum), ring, v.width, v.height, x0, x1, v.radius, rule);
    }
}

// One wave: up to `tasks` tasks, task k with scratch slot k, until every piece is claimed.
void runMapsWave(MapsWave& v, TaskFunc func, int pieces, int tasks)
{
    v.piecesPerMap = pieces;
    v.next.store(0, std::memory_order_relaxed);
    TaskFuncParams tp;
    tp.ptr_a = &v;
    const int total = v.count * pieces;
    for (int k = 0; k < tasks && k < total; ++k)
    {
        tp.slice_index = k;
        C_AddTask(func, tp);
    }
    C_WaitTasks();
}
} // namespace

// Task bodies of the pool members.
void MP_hor_BlurUnsignedShortBufferKernelSize(TaskFuncParams tp)
{
    horTask<Kind::U16x1>(tp);
}
void MP_vert_BlurUnsignedShortBufferKernelSize(TaskFuncParams tp)
{
    verTask<Kind::U16x1>(tp);
}
void MP_hor_BlurSignedShortBufferKernelSize(TaskFuncParams tp)
{
    horTask<Kind::S16x1>(tp);
}
void MP_vert_BlurSignedShortBufferKernelSize(TaskFuncParams tp)
{
    verTask<Kind::S16x1>(tp);
}
void MP_hor_BlurUnsignedShort3BufferKernelSize(TaskFuncParams tp)
{
    horTask<Kind::U16x3>(tp);
}
void MP_vert_BlurUnsignedShort3BufferKernelSize(TaskFuncParams tp)
{
    verTask<Kind::U16x3>(tp);
}
void MP_hor_BlurUnsignedShort3RBBufferKernelSize(TaskFuncParams tp)
{
    horTask<Kind::U16RB>(tp);
}
void MP_vert_BlurUnsignedShort3RBBufferKernelSize(TaskFuncParams tp)
{
    verTask<Kind::U16RB>(tp);
}
void MP_hor_BlurFloat3BufferKernelSize(TaskFuncParams tp)
{
    horTask<Kind::F32x3Raw>(tp);
}
void MP_vert_BlurFloat3BufferKernelSize(TaskFuncParams tp)
{
    verTask<Kind::F32x3Raw>(tp);
}

int MP_MT_BlurUnsignedShortBufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                            uint16_t* dst, int, int)
{
    return poolBlur<Kind::U16x1>(kernelSize, passes, width, height, src, dst,
                                 MP_hor_BlurUnsignedShortBufferKernelSize, MP_vert_BlurUnsignedShortBufferKernelSize);
}

int MP_MT_BlurUnsignedShortBufferKernelSizeNoAlloc(int kernelSize, int passes, int width, int height,
                                                   uint16_t* src, uint16_t* dst, int, int)
{
    const int bad = checkBuffers(src, dst, width, height);
    if (bad)
        return bad;
    MP::EngineLock lock;
    void* mid = MP_UpdateBuffer(imageBytes<Kind::U16x1>(width, height));
    if (!mid)
        return -1;
    void* colsum = allocColsum<Kind::U16x1>(width);
    if (!colsum)
        return -1;
    if (passes > 0 && kernelSize / passes > 0)
        poolPasses<Kind::U16x1>(kernelSize / passes, passes, width, height, src, dst, mid, colsum,
                                MP_hor_BlurUnsignedShortBufferKernelSize, MP_vert_BlurUnsignedShortBufferKernelSize);
    std::free(colsum);
    return 0;
}

int MP_MT_BlurSignedShortBufferKernelSize(int kernelSize, int passes, int width, int height, int16_t* src,
                                          int16_t* dst, int, int)
{
    return poolBlur<Kind::S16x1>(kernelSize, passes, width, height, src, dst, MP_hor_BlurSignedShortBufferKernelSize,
                                 MP_vert_BlurSignedShortBufferKernelSize);
}

int MP_MT_BlurUnsignedShort3BufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                             uint16_t* dst, int, int)
{
    return poolBlur<Kind::U16x3>(kernelSize, passes, width, height, src, dst,
                                 MP_hor_BlurUnsignedShort3BufferKernelSize, MP_vert_BlurUnsignedShort3BufferKernelSize);
}

int MP_MT_BlurUnsignedShort3RBBufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                               uint16_t* dst, int, int)
{
    return poolBlur<Kind::U16RB>(kernelSize, passes, width, height, src, dst,
                                 MP_hor_BlurUnsignedShort3RBBufferKernelSize,
                                 MP_vert_BlurUnsignedShort3RBBufferKernelSize);
}

int MP_MT_BlurFloat3BufferKernelSize(int kernelSize, int passes, int width, int height, float* src, float* dst,
                                     int, int)
{
    return poolBlur<Kind::F32x3Raw>(kernelSize, passes, width, height, src, dst, MP_hor_BlurFloat3BufferKernelSize,
                                    MP_vert_BlurFloat3BufferKernelSize);
}

int MP_BlurFloatBufferKernelSize(int kernelSize, int passes, int width, int height, float* src, float* dst, int,
                                 int)
{
    return threadBlur<Kind::F32x1Whole>(kernelRadius(kernelSize, passes), passes, width, height, src, dst);
}

int MP_BlurUnsignedShortBufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                         uint16_t* dst, int, int)
{
    return threadBlur<Kind::U16x1>(kernelRadius(kernelSize, passes), passes, width, height, src, dst);
}

int MP_BlurUnsignedShort3BufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                          uint16_t* dst, int, int)
{
    return threadBlur<Kind::U16x3>(kernelRadius(kernelSize, passes), passes, width, height, src, dst);
}

int MP_BlurFloat3BufferKernelSize(int kernelSize, int passes, int width, int height, float* src, float* dst, int,
                                  int)
{
    return threadBlur<Kind::F32x3Whole>(kernelRadius(kernelSize, passes), passes, width, height, src, dst);
}

int MP_BlurSignedShortBuffer(int width, int height, int16_t* src, int16_t* dst, int, int, const MP_Params* params)
{
    return paramBlur<Kind::S16x1>(width, height, src, dst, params, false);
}

int MP_BlurUnsignedShortBuffer(int width, int height, uint16_t* src, uint16_t* dst, int, int,
                               const MP_Params* params)
{
    return paramBlur<Kind::U16x1>(width, height, src, dst, params, false);
}

int MP_BlurSignedShortBufferNoClip(int width, int height, int16_t* src, int16_t* dst, int, int,
                                   const MP_Params* params)
{
    return paramBlur<Kind::S16x1>(width, height, src, dst, params, true);
}

int MP_BlurUnsignedShortBufferNoClip(int width, int height, uint16_t* src, uint16_t* dst, int, int,
                                     const MP_Params* params)
{
    return paramBlur<Kind::U16x1>(width, height, src, dst, params, true);
}

int MP_MT_CalcSPGrey16Smooth(int mode, int width, int height, uint16_t* buffer)
{
    if (width < 1 || height < 1)
        return -7;
    if (!buffer)
        return -2;
    const int rc = mode != 0 ? MP_MT_BlurUnsignedShortBufferKernelSize(21, 3, width, height, buffer, buffer, 2, 2)
                             : MP_MT_BlurUnsignedShortBufferKernelSize(6, 2, width, height, buffer, buffer, 2, 2);
    // An out-of-memory blur left the map as it was: say so rather than report success.
    return rc == -1 ? -1 : 0;
}

int MP_MT_BlurUnsignedShortMapsInPlace(int kernelSize, int passes, int width, int height,
                                       uint16_t* const* maps, int count)
{
    if (!maps)
        return -2;
    for (int k = 0; k < count; ++k)
        if (!maps[k])
            return -2;
    if (width < 1 || height < 1)
        return -7;
    if (count < 1 || passes <= 0 || kernelSize / passes <= 0)
        return 0;
    int r = kernelSize / passes;
    // A radius of 0 (one-pixel-wide maps) still rounds every stage, as the other members do.
    if (r >= width)
        r = width - 1;
    MP::EngineLock lock;
    const int tasks = std::max(1, MP_UI_GetIdealThreadCount());
    const size_t ringRows = static_cast<size_t>(r + 1 < height ? r + 1 : height);
    int strip = kStripColumns;
    while (strip > kMinStripColumns && ringRows * strip * sizeof(uint16_t) > kRingBytes)
        strip /= 2;
    const size_t verBytes = static_cast<size_t>(strip) * (kColsumBytes + ringRows * sizeof(uint16_t));
    const size_t horBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    // Whole cache lines per task, so that no two tasks write to the same line.
    const size_t taskBytes = (std::max(verBytes, horBytes) + 63) / 64 * 64;
    char* scratch = static_cast<char*>(std::aligned_alloc(64, taskBytes * static_cast<size_t>(tasks)));
    if (!scratch)
        return -1;
    MapsWave wave;
    wave.maps = maps;
    wave.count = count;
    wave.width = width;
    wave.height = height;
    wave.radius = r;
    wave.strip = strip;
    wave.scratch = scratch;
    wave.taskBytes = taskBytes;
    const int rowPieces = (height + kMapRows - 1) / kMapRows;
    const int strips = (width + strip - 1) / strip;
    for (int pass = 0; pass < passes; ++pass)
    {
        runMapsWave(wave, mapsHorTask, rowPieces, tasks);
        runMapsWave(wave, mapsVerTask, strips, tasks);
    }
    std::free(scratch);
    return 0;
}
