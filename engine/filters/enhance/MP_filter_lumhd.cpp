// HD luminance denoise and sharpening: every pixel against the average of the colours in a diamond
// search window, each candidate weighted by how well the luminance of a small diamond patch around it
// matches the pixel's own patch. The denoisers blend towards that average, the sharpeners push away
// from it. Work is cut into column blocks, each task a run of neighbouring columns. Several pictures of
// one size can go side by side (the frames of a bracket being loaded): each with its own planes and
// tables, the same column block of all of them on one fan-out.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_simd.h"
#include "runtime/MP_system.h"

namespace
{
using MP::kInv65535;

constexpr int kMaxSearch = 40;
constexpr int kMaxCandidates = 2 * kMaxSearch * (kMaxSearch + 1) + 1; // 3281

enum Mode
{
    Denoise,
    ClassDenoise,
    Sharpen
};

TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    float a; // patch width
    float h; // strength
    int maskRow;
    int K; // patch radius
    int L; // search radius
    int tau; // class test limit
    const unsigned short* src;
    unsigned short* dst;
    float* rgbl;                   // the RGBL plane, or null where the copy below stands in for it
    const unsigned short* samples; // a copy of the picture's samples taken before any is written
    unsigned short* classMap;
    const MP_Params* params;
    float* table;     // the patch-distance weights, 65536 entries
    float* maskTable; // the mask curve, 65536 entries
};

// The patch of radius K: offsets with |dx| + |dy| <= K, rows top to bottom, columns left to right.
struct Patch
{
    int n;
    int dx[13];
    int dy[13];
    float g[13];
};

Patch MakePatch(int K, float a)
{
    Patch p{};
    for (int dy = -K; dy <= K; ++dy)
        for (int dx = -K; dx <= K; ++dx)
            if (std::abs(dx) + std::abs(dy) <= K)
            {
                p.dx[p.n] = dx;
                p.dy[p.n] = dy;
                p.g[p.n] = std::exp(-static_cast<float>(dx * dx + dy * dy) / (a * a));
                ++p.n;
            }
    return p;
}

inline int DistanceIndex(float d)
{
    if (!(d > 0.0f))
        return 0;
    return d >= 65535.0f ? 65535 : static_cast<int>(d);
}

// ---- pre-passes ---------------------------------------------------------------------------------------

void TableSlice(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float c = kInv65535;
    const float invH2 = 1.0f / (v->h * v->h);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i);
        v->table[i] = std::exp(-(x * (x * c)) * c * invH2);
    }
    MP::MaskTableSlice(tp.y_start, tp.y_end, v->maskTable, v->params->p[v->maskRow]);
}

void RgblRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* P = v->params;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        float* out = v->rgbl + row * 4;
        for (int x = 0; x < v->width; ++x, s += 3, out += 4)
        {
            const float R = s[0] * kInv65535, G = s[1] * kInv65535, B = s[2] * kInv65535;
            out[0] = R;
            out[1] = G;
            out[2] = B;
            out[3] = P->lumr * R + P->lumg * G + P->lumb * B;
        }
    }
}

// The copy of the picture's samples that stands in for the RGBL plane (the result may be the picture).
void SampleRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const size_t row = static_cast<size_t>(v->width) * 3;
    std::memcpy(const_cast<unsigned short*>(v->samples) + static_cast<size_t>(tp.y_start) * row,
                v->src + static_cast<size_t>(tp.y_start) * row,
                static_cast<size_t>(tp.y_end - tp.y_start) * row * sizeof(unsigned short));
}

void MP_TaskPre2_calcPixelDeNoiseLumHD(TaskFuncParams tp)
{
    TableSlice(tp);
}
void MP_TaskPre1_calcPixelDeNoiseLumHD(TaskFuncParams tp)
{
    RgblRows(tp);
}
void MP_TaskPre2_calcPixelHDLumSharpen(TaskFuncParams tp)
{
    TableSlice(tp);
}
void MP_TaskPre1_calcPixelHDLumSharpen(TaskFuncParams tp)
{
    RgblRows(tp);
}

// Range and mean of the 13 luminance samples of the radius-2 diamond, coordinates clamped.
void MP_TaskPre1_calcPixelDeNoiseLumClassHD(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int w = v->width, h = v->height;
    const Patch p = MakePatch(2, 1.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < w; ++x)
        {
            int lo = 65535 * 2, hi = -1, sum = 0;
            for (int o = 0; o < p.n; ++o)
            {
                const int sx = std::clamp(x + p.dx[o], 0, w - 1);
                const int sy = std::clamp(y + p.dy[o], 0, h - 1);
                const int s = static_cast<int>(v->rgbl[(static_cast<size_t>(sy) * w + sx) * 4 + 3] * 65535.0f);
                lo = std::min(lo, s);
                hi = std::max(hi, s);
                sum += s;
            }
            unsigned short* out = v->classMap + (static_cast<size_t>(y) * w + x) * 2;
            out[0] = static_cast<unsigned short>(std::clamp(hi - lo, 0, 65535));
            out[1] = static_cast<unsigned short>(std::clamp(sum / 13, 0, 65535));
        }
}

// ---- main pass ------------------------------------------------------------------------------------------

// The pre-pass values of pixel i (R, G, B as channels 0 to 2, the luminance), read from the RGBL plane
// or worked out again from the copy of the samples with RgblRows' own arithmetic: the same floats.
struct PlaneValues
{
    const float* p;
    explicit PlaneValues(const Vars* v) : p(v->rgbl) {}
    float Channel(size_t i, int c) const { return p[i * 4 + static_cast<size_t>(c)]; }
    float Lum(size_t i) const { return p[i * 4 + 3]; }
};

struct SampleValues
{
    const unsigned short* s;
    float lumr, lumg, lumb;
    explicit SampleValues(const Vars* v)
        : s(v->samples), lumr(v->params->lumr), lumg(v->params->lumg), lumb(v->params->lumb)
    {
    }
    float Channel(size_t i, int c) const { return s[i * 3 + static_cast<size_t>(c)] * kInv65535; }
    float Lum(size_t i) const
    {
        const float R = Channel(i, 0), G = Channel(i, 1), B = Channel(i, 2);
        return lumr * R + lumg * G + lumb * B;
    }
};

struct Task
{
    const Vars* v;
    Patch patch;
    float gFull[13]; // patch weights times 65535 / their sum
    int off[13];     // pixel offsets of the patch samples
    int idx[kMaxCandidates];
    int pos[kMaxCandidates];
};

template <Mode M, typename Values>
inline void Finish(const Vars* v, const Values& values, int x, int y, float sw, float sr, float sg, float sb)
{
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x);
    const float C[4] = {values.Channel(at, 0), values.Channel(at, 1), values.Channel(at, 2), values.Lum(at)};
    const float mu = v->maskTable[static_cast<int>(C[3] * 65535.0f) & 0xFFFF];
    const float A[3] = {sr / sw, sg / sw, sb / sw};
    unsigned short* out = v->dst + at * 3;
    for (int c = 0; c < 3; ++c)
    {
        if (M == Sharpen)
        {
            const float E = 2.0f * C[c] - A[c];
            const float S = E + 0.2f * (E - C[c]);
            const float o = C[c] * (1.0f - mu) + S * mu;
            out[c] = o < 0.0f ? 0 : (o > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(o * 65535.0f)));
        }
        else
        {
            const float o = 65535.0f * (A[c] * mu + C[c] * (1.0f - mu));
            out[c] = static_cast<unsigned short>(std::clamp(static_cast<int>(o), 0, 65535));
        }
    }
}

// Any pixel: patch and search window clipped to the image, no class test.
template <Mode M, typename Values>
void ClippedPixel(Task& t, const Values& P, int x, int y)
{
    const Vars* v = t.v;
    const int w = v->width, h = v->height, K = v->K, L = v->L;
    const int Ky0 = std::max(0, y - K) - y, Ky1 = std::min(h - 1, y + K) - y;
    const int Kx0 = std::max(0, x - K) - x, Kx1 = std::min(w - 1, x + K) - x;
    int n = 0;
    int dx[13], dy[13];
    float g[13], own[13];
    float gsum = 0.0f;
    for (int o = 0; o < t.patch.n; ++o)
        if (t.patch.dy[o] >= Ky0 && t.patch.dy[o] <= Ky1 && t.patch.dx[o] >= Kx0 && t.patch.dx[o] <= Kx1)
        {
            dx[n] = t.patch.dx[o];
            dy[n] = t.patch.dy[o];
            g[n] = t.patch.g[o];
            gsum += g[n];
            ++n;
        }
    const float scale = 65535.0f / gsum;
    for (int o = 0; o < n; ++o)
    {
        g[o] *= scale;
        own[o] = P.Lum(static_cast<size_t>(y + dy[o]) * w + (x + dx[o]));
    }
    float sw = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
    const int cy0 = std::max(0, y + Ky0 - L) - Ky0, cy1 = std::min(h - 1, y + Ky1 + L) - Ky1;
    for (int cy = cy0; cy <= cy1; ++cy)
    {
        const int r = L - std::abs(cy - y);
        const int cx0 = std::max(0, x + Kx0 - r) - Kx0, cx1 = std::min(w - 1, x + Kx1 + r) - Kx1;
        for (int cx = cx0; cx <= cx1; ++cx)
        {
            float d = 0.0f;
            for (int o = 0; o < n; ++o)
            {
                const float D = P.Lum(static_cast<size_t>(cy + dy[o]) * w + (cx + dx[o])) - own[o];
                d += g[o] * (D * D);
            }
            const float wt = v->table[DistanceIndex(d)];
            const size_t C = static_cast<size_t>(cy) * w + cx;
            sw += wt;
            sr += wt * P.Channel(C, 0);
            sg += wt * P.Channel(C, 1);
            sb += wt * P.Channel(C, 2);
        }
    }
    Finish<M>(v, P, x, y, sw, sr, sg, sb);
}

// A pixel whose patch and search window lie inside the image: distances first, then the weights.
template <Mode M, int K, typename Values>
void InteriorPixel(Task& t, const Values& P, int x, int y)
{
    const Vars* v = t.v;
    const int w = v->width, L = v->L;
    constexpr int n = K == 1 ? 5 : 13;
    const size_t centre = static_cast<size_t>(y) * w + x;
    float own[n];
    for (int o = 0; o < n; ++o)
        own[o] = P.Lum(centre + t.off[o]);
    const unsigned short* cm = v->classMap;
    int rangeC = 0, meanC = 0;
    if (M == ClassDenoise)
    {
        rangeC = cm[(static_cast<size_t>(y) * w + x) * 2];
        meanC = cm[(static_cast<size_t>(y) * w + x) * 2 + 1];
    }
    int count = 0;
    for (int cy = y - L; cy <= y + L; ++cy)
    {
        const int r = L - std::abs(cy - y);
        for (int cx = x - r; cx <= x + r; ++cx)
        {
            const size_t cp = static_cast<size_t>(cy) * w + cx;
            if (M == ClassDenoise)
            {
                if (std::abs(rangeC - cm[cp * 2]) >= v->tau || std::abs(meanC - cm[cp * 2 + 1]) >= v->tau)
                    continue;
            }
            float d = 0.0f;
            for (int o = 0; o < n; ++o)
            {
                const float D = P.Lum(cp + t.off[o]) - own[o];
                d += t.gFull[o] * (D * D);
            }
            t.idx[count] = DistanceIndex(d);
            t.pos[count] = static_cast<int>(cp);
            ++count;
        }
    }
    float sw = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float wt = v->table[t.idx[i]];
        const size_t C = static_cast<size_t>(t.pos[i]);
        sw += wt;
        sr += wt * P.Channel(C, 0);
        sg += wt * P.Channel(C, 1);
        sb += wt * P.Channel(C, 2);
    }
    Finish<M>(v, P, x, y, sw, sr, sg, sb);
}

// `count` pixels' pre-pass values from `at` on into planar rows.
template <typename Values>
void PlanarValues(const Values& values, size_t at, int count, float* r, float* g, float* b, float* l)
{
    for (int i = 0; i < count; ++i)
    {
        r[i] = values.Channel(at + static_cast<size_t>(i), 0);
        g[i] = values.Channel(at + static_cast<size_t>(i), 1);
        b[i] = values.Channel(at + static_cast<size_t>(i), 2);
        l[i] = values.Lum(at + static_cast<size_t>(i));
    }
}

// The same from the samples, eight pixels at a time: each value with SampleValues' own operations.
__attribute__((target("avx2"))) int PlanarSamplesAvx2(const SampleValues& values, size_t at, int count, float* r,
                                                      float* g, float* b, float* l)
{
    using MP::simd::F8;
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        F8 c[3];
        MP::simd::LoadRgb16(values.s + (at + static_cast<size_t>(i)) * 3, kInv65535, c);
        MP::simd::Store(r + i, c[0]);
        MP::simd::Store(g + i, c[1]);
        MP::simd::Store(b + i, c[2]);
        MP::simd::Store(l + i, values.lumr * c[0] + values.lumg * c[1] + values.lumb * c[2]);
    }
    return i;
}

void PlanarValues(const SampleValues& values, size_t at, int count, float* r, float* g, float* b, float* l)
{
    const int done = PlanarSamplesAvx2(values, at, count, r, g, b, l);
    PlanarValues<SampleValues>(values, at + static_cast<size_t>(done), count - done, r + done, g + done, b + done,
                               l + done);
}

// The R, G, B and luminance rows a task's interior pixels read, each channel a plane of its own so that
// eight neighbouring pixels are one load: a ring of 2 * reach + 1 rows over the task's interior columns
// widened by the reach, filled row by row as the task walks down. One per pool thread, grown as needed
// and kept, so a task takes no memory of its own.
struct Strip
{
    std::vector<float> planes;
    int x0 = 0;     // image column of strip index 0
    int width = 0;  // columns per row
    int rows = 0;   // rows in the ring
    int filled = 0; // one past the last image row copied in
    // The paired form's weights: for every candidate of the later half of the search window, the weight
    // of each pixel against it, a ring of L + 1 rows in the strip's columns.
    std::vector<float> weights;
    int halves = 0;      // candidates in the later half
    int weightRows = 0;  // rows in the weights' ring
    int weighted = 0;    // one past the last image row whose weights are in

    void Begin(int firstColumn, int columns, int reach, int L, bool paired)
    {
        x0 = firstColumn;
        width = columns;
        rows = 2 * reach + 1;
        filled = -1;
        const size_t need = static_cast<size_t>(4) * static_cast<size_t>(rows) * static_cast<size_t>(width);
        if (planes.size() < need)
            planes.resize(need);
        halves = paired ? L * (L + 1) : 0;
        weightRows = L + 1;
        weighted = -1;
        const size_t weightsNeed =
            static_cast<size_t>(halves) * static_cast<size_t>(weightRows) * static_cast<size_t>(width);
        if (weights.size() < weightsNeed)
            weights.resize(weightsNeed);
    }
    float* Weights(int half, int y)
    {
        return weights.data() +
               (static_cast<size_t>(half) * weightRows + static_cast<size_t>(y % weightRows)) * width;
    }
    const float* Weights(int half, int y) const
    {
        return weights.data() +
               (static_cast<size_t>(half) * weightRows + static_cast<size_t>(y % weightRows)) * width;
    }
    float* Row(int channel, int y)
    {
        return planes.data() + (static_cast<size_t>(channel) * rows + static_cast<size_t>(y % rows)) * width;
    }
    const float* Row(int channel, int y) const
    {
        return planes.data() + (static_cast<size_t>(channel) * rows + static_cast<size_t>(y % rows)) * width;
    }
    // Copies in the rows up to `last` not yet in the ring (at most a ring's worth, ending at `last`).
    template <typename Values>
    void FillTo(const Vars* v, const Values& values, int last)
    {
        const int first = std::max(filled, last - rows + 1);
        for (int y = first; y <= last; ++y)
        {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x0);
            PlanarValues(values, at, width, Row(0, y), Row(1, y), Row(2, y), Row(3, y));
        }
        filled = last + 1;
    }
};

// The weights of eight neighbouring pixels against their candidates `at` columns on: each pixel's patch
// (mine, eight lanes a patch sample) against the candidates' patches (them, one row pointer a patch
// sample), the differences squared, scaled by the patch's gains and summed in the patch's order, then
// looked up in the weight table.
template <int n>
__attribute__((target("avx2"), always_inline)) inline MP::simd::F8
CandidateWeightsAvx2(const float* const* them, int at, const MP::simd::F8* mine, const MP::simd::F8* g,
                     const float* table)
{
    using MP::simd::F8;
    using MP::simd::I8;
    using MP::simd::Load;
    F8 d = MP::simd::Splat(0.0f);
    for (int o = 0; o < n; ++o)
    {
        const F8 D = Load(them[o] + at) - mine[o];
        d = d + g[o] * (D * D);
    }
    // DistanceIndex lane by lane: 0 for d <= 0 (and NaN), 65535 from 65535 on, else truncated.
    const I8 idx = MP::simd::Levels(d);
    return reinterpret_cast<F8>(_mm256_i32gather_ps(table, reinterpret_cast<__m256i>(idx), 4));
}

// InteriorPixel<Denoise, K> for eight neighbouring pixels at once, lane by lane the same operations in
// the same order, so every sample is the one the single-pixel form gives. Pixels x0 .. x1 - 1 of row y
// (at least eight, all interior, their rows in the strip). A run that is no multiple of eight ends with
// the last eight pixels: the ones done twice get the same samples again (the result reads only the
// strip).
template <int K>
__attribute__((target("avx2"))) void DenoiseRunAvx2(const Task& t, const Strip& s, int y, int x0, int x1)
{
    using MP::simd::F8;
    using MP::simd::I8;
    using MP::simd::Load;
    using MP::simd::Splat;
    constexpr int n = K == 1 ? 5 : 13;
    const Vars* v = t.v;
    const int L = v->L;
    // Strip indices: the pixel's column less s.x0, plus the patch and candidate offsets (never below 0).
    const float* own[n];
    int ownAt[n];
    F8 g[n];
    for (int o = 0; o < n; ++o)
    {
        own[o] = s.Row(3, y + t.patch.dy[o]);
        ownAt[o] = t.patch.dx[o] - s.x0;
        g[o] = Splat(t.gFull[o]);
    }
    const float* centre[4] = {s.Row(0, y), s.Row(1, y), s.Row(2, y), s.Row(3, y)};
    for (int from = x0; from < x1; from += 8)
    {
        const int x = std::min(from, x1 - 8);
        const int cx = x - s.x0;
        F8 mine[n];
        for (int o = 0; o < n; ++o)
            mine[o] = Load(own[o] + (x + ownAt[o]));
        F8 sw = Splat(0.0f), sr = sw, sg = sw, sb = sw;
        for (int ky = -L; ky <= L; ++ky)
        {
            const int r = L - std::abs(ky);
            const float* them[n];
            for (int o = 0; o < n; ++o)
                them[o] = s.Row(3, y + ky + t.patch.dy[o]) + (cx + t.patch.dx[o]);
            const float* cr = s.Row(0, y + ky) + cx;
            const float* cg = s.Row(1, y + ky) + cx;
            const float* cb = s.Row(2, y + ky) + cx;
            for (int kx = -r; kx <= r; ++kx)
            {
                const F8 wt = CandidateWeightsAvx2<n>(them, kx, mine, g, v->table);
                sw = sw + wt;
                sr = sr + wt * Load(cr + kx);
                sg = sg + wt * Load(cg + kx);
                sb = sb + wt * Load(cb + kx);
            }
        }
        // Finish<Denoise> lane by lane.
        const F8 C3 = Load(centre[3] + cx);
        const I8 maskAt = __builtin_convertvector(C3 * 65535.0f, I8) & 0xFFFF;
        const F8 mu =
            reinterpret_cast<F8>(_mm256_i32gather_ps(v->maskTable, reinterpret_cast<__m256i>(maskAt), 4));
        const F8 keep = 1.0f - mu;
        const F8 sums[3] = {sr, sg, sb};
        I8 out[3];
        for (int c = 0; c < 3; ++c)
        {
            const F8 A = sums[c] / sw;
            const F8 o = 65535.0f * (A * mu + Load(centre[c] + cx) * keep);
            const __m256i level = reinterpret_cast<__m256i>(__builtin_convertvector(o, I8));
            out[c] = reinterpret_cast<I8>(
                _mm256_min_epi32(_mm256_max_epi32(level, _mm256_setzero_si256()), _mm256_set1_epi32(65535)));
        }
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x);
        MP::simd::StoreRgb16(v->dst + at * 3, out[0], out[1], out[2]);
    }
}

// The paired form, for search radii up to kMaxPairedSearch. The patch distance of pixel p to candidate
// p + e is, bit for bit, the distance of pixel p + e to candidate p (each difference only changes its
// sign before it is squared, and the patch is summed in the same order), and so is the weight. The
// weights of the later half of the window (after the centre, in the window's order) are worked out once
// per pixel and kept; the earlier half of every pixel's window reads them where its candidate stored
// them; the centre's distance is 0. The sums still add the candidates in the window's order: the same
// samples as InteriorPixel<Denoise, K>, with half the distances.
constexpr int kMaxPairedSearch = 5;

// Index of the later-half candidate (ex, ey): row 0 right of the centre (ex 1 .. L), then the rows below.
int LaterHalfIndex(int L, int ex, int ey)
{
    if (ey == 0)
        return ex - 1;
    int e = L;
    for (int j = 1; j < ey; ++j)
        e += 2 * (L - j) + 1;
    return e + ex + (L - ey);
}

// Row y's later-half weights of the pixels x0 .. x1 - 1 (at least eight; their patches and candidates'
// patches inside the strip), eight at a time, the last step overlapping as in DenoiseRunAvx2.
template <int K>
__attribute__((target("avx2"))) void PairedWeightsRowAvx2(const Task& t, Strip& s, int y, int x0, int x1)
{
    using MP::simd::F8;
    using MP::simd::Load;
    using MP::simd::Splat;
    constexpr int n = K == 1 ? 5 : 13;
    const Vars* v = t.v;
    const int L = v->L;
    const float* own[n];
    F8 g[n];
    for (int o = 0; o < n; ++o)
    {
        own[o] = s.Row(3, y + t.patch.dy[o]);
        g[o] = Splat(t.gFull[o]);
    }
    // Row y of every later-half candidate's weights: the first candidate's row, then a ring apart.
    float* weights = s.Weights(0, y);
    const size_t stride = static_cast<size_t>(s.weightRows) * static_cast<size_t>(s.width);
    for (int from = x0; from < x1; from += 8)
    {
        const int x = std::min(from, x1 - 8);
        const int cx = x - s.x0;
        F8 mine[n];
        for (int o = 0; o < n; ++o)
            mine[o] = Load(own[o] + (cx + t.patch.dx[o]));
        int e = 0;
        for (int ey = 0; ey <= L; ++ey)
        {
            const int r = L - ey;
            const float* them[n];
            for (int o = 0; o < n; ++o)
                them[o] = s.Row(3, y + ey + t.patch.dy[o]) + (cx + t.patch.dx[o]);
            for (int ex = ey == 0 ? 1 : -r; ex <= r; ++ex, ++e)
            {
                float* kept = weights + static_cast<size_t>(e) * stride;
                MP::simd::Store(kept + cx, CandidateWeightsAvx2<n>(them, ex, mine, g, v->table));
            }
        }
    }
}

// The search window of a row of the paired form in its order: each candidate's weight row and column
// offset (null: the centre, whose weight is the table's first) and its colour rows and column offset.
struct PairedWindow
{
    static constexpr int kMost = 2 * kMaxPairedSearch * (kMaxPairedSearch + 1) + 1;
    const float* weightRow[kMost];
    int weightAt[kMost];
    const float* colour[3][kMost];
    int colourAt[kMost];
    int count = 0;
};

// G neighbouring steps of eight pixels from x on, worked in lockstep so that their sums' chains of
// additions overlap.
template <int G>
__attribute__((target("avx2"))) inline void PairedSumsSteps(const Vars* v, const Strip& s, const PairedWindow& win,
                                                            int y, int x)
{
    using MP::simd::F8;
    using MP::simd::I8;
    using MP::simd::Load;
    using MP::simd::Splat;
    const F8 centreWeight = Splat(v->table[0]);
    const int cx = x - s.x0;
    F8 sw[G], sr[G], sg[G], sb[G];
    for (int g = 0; g < G; ++g)
        sw[g] = sr[g] = sg[g] = sb[g] = Splat(0.0f);
    for (int k = 0; k < win.count; ++k)
        for (int g = 0; g < G; ++g)
        {
            const int c = cx + 8 * g;
            const F8 wt = win.weightRow[k] ? Load(win.weightRow[k] + (c + win.weightAt[k])) : centreWeight;
            const int at = c + win.colourAt[k];
            sw[g] = sw[g] + wt;
            sr[g] = sr[g] + wt * Load(win.colour[0][k] + at);
            sg[g] = sg[g] + wt * Load(win.colour[1][k] + at);
            sb[g] = sb[g] + wt * Load(win.colour[2][k] + at);
        }
    for (int g = 0; g < G; ++g)
    {
        const int c = cx + 8 * g;
        const F8 C3 = Load(s.Row(3, y) + c);
        const I8 maskAt = __builtin_convertvector(C3 * 65535.0f, I8) & 0xFFFF;
        const F8 mu =
            reinterpret_cast<F8>(_mm256_i32gather_ps(v->maskTable, reinterpret_cast<__m256i>(maskAt), 4));
        const F8 keep = 1.0f - mu;
        const F8 sums[3] = {sr[g], sg[g], sb[g]};
        I8 out[3];
        for (int ch = 0; ch < 3; ++ch)
        {
            const F8 A = sums[ch] / sw[g];
            const F8 o = 65535.0f * (A * mu + Load(s.Row(ch, y) + c) * keep);
            const __m256i level = reinterpret_cast<__m256i>(__builtin_convertvector(o, I8));
            out[ch] = reinterpret_cast<I8>(
                _mm256_min_epi32(_mm256_max_epi32(level, _mm256_setzero_si256()), _mm256_set1_epi32(65535)));
        }
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(v->width) + static_cast<size_t>(x + 8 * g);
        MP::simd::StoreRgb16(v->dst + at * 3, out[0], out[1], out[2]);
    }
}

// Pixels x0 .. x1 - 1 of row y (at least eight, interior) from the kept weights of rows y - L .. y,
// sixteen at a time, then eight (the last step overlapping as in DenoiseRunAvx2).
__attribute__((target("avx2"))) void PairedSumsRowAvx2(const Task& t, const Strip& s, int y, int x0, int x1)
{
    const Vars* v = t.v;
    const int L = v->L;
    PairedWindow win;
    int& m = win.count;
    for (int ky = -L; ky <= L; ++ky)
    {
        const int r = L - std::abs(ky);
        for (int kx = -r; kx <= r; ++kx, ++m)
        {
            if (ky < 0 || (ky == 0 && kx < 0))
            {
                win.weightRow[m] = s.Weights(LaterHalfIndex(L, -kx, -ky), y + ky);
                win.weightAt[m] = kx;
            }
            else if (ky == 0 && kx == 0)
                win.weightRow[m] = nullptr;
            else
            {
                win.weightRow[m] = s.Weights(LaterHalfIndex(L, kx, ky), y);
                win.weightAt[m] = 0;
            }
            for (int c = 0; c < 3; ++c)
                win.colour[c][m] = s.Row(c, y + ky);
            win.colourAt[m] = kx;
        }
    }
    int from = x0;
    for (; from + 16 <= x1; from += 16)
        PairedSumsSteps<2>(v, s, win, y, from);
    for (; from < x1; from += 8)
        PairedSumsSteps<1>(v, s, win, y, std::min(from, x1 - 8));
}

const bool kLumHdAvx2 = MP::CpuHasAvx2();

template <Mode M, int K, typename Values = PlaneValues>
void MainColumns(TaskFuncParams tp)
{
    static thread_local Task t;
    t.v = static_cast<const Vars*>(tp.vars);
    const Vars* v = t.v;
    const Values values(v);
    t.patch = MakePatch(K, v->a);
    float gsum = 0.0f;
    for (int o = 0; o < t.patch.n; ++o)
        gsum += t.patch.g[o];
    const float scale = 65535.0f / gsum;
    for (int o = 0; o < t.patch.n; ++o)
    {
        t.gFull[o] = t.patch.g[o] * scale;
        t.off[o] = t.patch.dy[o] * v->width + t.patch.dx[o];
    }
    const int reach = K + v->L;
    const int step = std::max(1, tp.slice_count);
    // The interior columns of the task, eight at a time where the processor has AVX2 (denoising only).
    const int ix0 = std::max(tp.x_start, reach), ix1 = std::min(tp.x_end, v->width - reach);
    static thread_local Strip strip;
    const bool wide = M == Denoise && kLumHdAvx2 && step == 1 && ix1 - ix0 >= 8;
    // The paired form's pixels: their weights are kept for pixels up to L columns either side, whose
    // candidates reach L columns further (so the strip, too, is L columns wider each side).
    const int L = v->L;
    const int px0 = std::max(tp.x_start, reach + L), px1 = std::min(tp.x_end, v->width - reach - L);
    const bool paired = wide && L <= kMaxPairedSearch && px1 - px0 >= 8;
    if (paired)
        strip.Begin(px0 - reach - L, px1 - px0 + 2 * (reach + L), reach, L, true);
    else if (wide)
        strip.Begin(ix0 - reach, ix1 - ix0 + 2 * reach, reach, L, false);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const bool rowInside = y - reach >= 0 && y + reach <= v->height - 1;
        if (wide && rowInside)
        {
            strip.FillTo(v, values, y + reach);
            for (int x = tp.x_start; x < ix0; ++x)
                ClippedPixel<M>(t, values, x, y);
            if (paired)
            {
                // The weights of the rows above (first interior row) and of this one, at every pixel
                // that is a candidate of this row's pixels in the earlier half of their windows.
                for (int r = std::max(strip.weighted, y - L); r <= y; ++r)
                    PairedWeightsRowAvx2<K>(t, strip, r, px0 - L, px1 + L - 1);
                strip.weighted = y + 1;
                for (int x = ix0; x < px0; ++x)
                    InteriorPixel<M, K>(t, values, x, y);
                PairedSumsRowAvx2(t, strip, y, px0, px1);
                for (int x = px1; x < ix1; ++x)
                    InteriorPixel<M, K>(t, values, x, y);
            }
            else
                DenoiseRunAvx2<K>(t, strip, y, ix0, ix1);
            for (int x = ix1; x < tp.x_end; ++x)
                ClippedPixel<M>(t, values, x, y);
            continue;
        }
        for (int x = tp.x_start; x < tp.x_end; x += step)
        {
            if (rowInside && x - reach >= 0 && x + reach <= v->width - 1)
                InteriorPixel<M, K>(t, values, x, y);
            else
                ClippedPixel<M>(t, values, x, y);
        }
    }
}

void MP_Task_calcPixelDeNoiseLumHDk1Reduced(TaskFuncParams tp)
{
    MainColumns<Denoise, 1>(tp);
}
void MP_Task_calcPixelDeNoiseLumHDk2Reduced(TaskFuncParams tp)
{
    MainColumns<Denoise, 2>(tp);
}
void MP_Task_calcPixelDeNoiseLumHDk1FromSamples(TaskFuncParams tp)
{
    MainColumns<Denoise, 1, SampleValues>(tp);
}
void MP_Task_calcPixelDeNoiseLumHDk2FromSamples(TaskFuncParams tp)
{
    MainColumns<Denoise, 2, SampleValues>(tp);
}
void MP_Task_calcPixelDeNoiseLumClassHDk2Reduced(TaskFuncParams tp)
{
    MainColumns<ClassDenoise, 2>(tp);
}
void MP_Task_calcPixelHDLumSharpenk1Reduced(TaskFuncParams tp)
{
    MainColumns<Sharpen, 1>(tp);
}
void MP_Task_calcPixelHDLumSharpenk2Reduced(TaskFuncParams tp)
{
    MainColumns<Sharpen, 2>(tp);
}

// ---- drivers ----------------------------------------------------------------------------------------------

enum class Variant
{
    HD,
    ClassHD,
    UHD,
    IterHD,
    SharpenHD,
    SharpenUHD
};

// The picture-dependent part of a run: strength, patch and search radii, the tables' and planes' homes.
void SetUpVars(Variant var, int w, int ht, unsigned short* src, unsigned short* dst, MP_Params* params, Vars* v)
{
    const float s = MP::SliderRow(params, 0);
    const float f = MP::Slider(params->previewscalingfactor);
    const float h = (1.0f - std::pow(1.0f - f, 0.5f)) * (s * s * f * 0.09f) + 0.000001f;
    // The quality slider comes from presets: its index stays in 0..9.
    const int qi = std::clamp(static_cast<int>(MP::SliderRow(params, 1) * 9.0f + 0.1f), 0, 9);
    int K = qi < 2 ? 1 : 2, L = qi + 1, maskRow = 2;
    switch (var)
    {
    case Variant::UHD:
        K = 2;
        L = qi + 11;
        break;
    case Variant::IterHD:
        K = 1;
        maskRow = 3;
        break;
    case Variant::SharpenUHD:
        K = 2;
        L = qi + 11;
        break;
    default:
        break;
    }
    v->width = w;
    v->height = ht;
    v->a = 1.0f;
    v->h = h;
    v->maskRow = maskRow;
    v->K = K;
    v->L = std::min(L, kMaxSearch);
    v->tau = static_cast<int>((h + 0.02f) * 65535.0f);
    v->src = src;
    v->dst = dst;
    v->params = params;
}

// Column blocks of the main pass: w / (64 T), five times as many for the wide-window variants.
int BlockCount(Variant var, int w, int T)
{
    const int B = static_cast<int>(static_cast<float>(w) / static_cast<float>(64 * T));
    return var == Variant::UHD || var == Variant::IterHD ? std::max(1, 5 * B) : std::max(1, B);
}

// Working memory of one picture at a time: its RGBL plane (or the copy of its samples that stands in for
// it), its class map and its two tables. The first slot is the engine's scratch block and tables (as for
// one picture alone); further slots are taken for the run and given back at its end.
struct Slot
{
    void* plane = nullptr;
    unsigned short* classMap = nullptr;
    float* tables = nullptr; // further slots: both tables in one block
};

constexpr size_t kTableEntries = 65536;

// Runs the filter over `count` pictures of one size, up to atOnce of them side by side: the table, plane
// and class-map pre-passes of a group on one fan-out each, then each column block of all of the group on
// one fan-out. Every picture gets the samples it gets alone, at any thread count.
int RunFilter(Variant var, unsigned width, unsigned height, const MP_KernelFrame* pictures, int count, int atOnce)
{
    if (count <= 0)
        return 0;
    const int w = static_cast<int>(width), ht = static_cast<int>(height);
    const int T = MP::FilterThreads();
    const int N = BlockCount(var, w, T);
    const bool sharpen = var == Variant::SharpenHD || var == Variant::SharpenUHD;
    const bool classTest = var == Variant::ClassHD;
    // Where the denoisers run eight pixels at a time, the few pixels left to the one-pixel forms work out
    // their values from a copy of the samples (6 bytes a pixel) instead of the RGBL plane (16): far less
    // fresh memory for every picture, the same samples.
    const bool fromSamples = !sharpen && !classTest && kLumHdAvx2;
    const uint64_t planeBytes = static_cast<uint64_t>(width) * height * (fromSamples ? 6 : 16);

    // The first slot must be had; further ones as far as memory gives them (fewer side by side).
    std::vector<Slot> slots(1);
    slots[0].plane = MP::FilterScratch(planeBytes);
    if (slots[0].plane && classTest)
        slots[0].classMap = static_cast<unsigned short*>(MP::FilterMalloc(static_cast<size_t>(width) * height * 4));
    if (!slots[0].plane || (classTest && !slots[0].classMap))
    {
        std::free(slots[0].classMap);
        return -1;
    }
    const int wanted = std::clamp(atOnce, 1, count);
    while (static_cast<int>(slots.size()) < wanted)
    {
        Slot extra;
        extra.tables = static_cast<float*>(MP::FilterMalloc(2 * kTableEntries * sizeof(float)));
        extra.plane = extra.tables ? MP::FilterMalloc(static_cast<size_t>(planeBytes)) : nullptr;
        if (extra.plane && classTest)
            extra.classMap = static_cast<unsigned short*>(MP::FilterMalloc(static_cast<size_t>(width) * height * 4));
        if (!extra.plane || (classTest && !extra.classMap))
        {
            std::free(extra.classMap);
            std::free(extra.plane);
            std::free(extra.tables);
            break;
        }
        slots.push_back(extra);
    }
    const int together = static_cast<int>(slots.size());
    const int groups = (count + together - 1) / together;

    std::vector<Vars> vars(static_cast<size_t>(together));
    std::vector<TaskFunc> mains(static_cast<size_t>(together));
    const MP::FilterProgress progress = MP::CurrentProgress();
    const float fw = static_cast<float>(w), fN = static_cast<float>(N);
    const float posts = static_cast<float>(groups) * fN;
    for (int g = 0; g < groups; ++g)
    {
        const int first = g * together;
        const int n = std::min(together, count - first);
        for (int k = 0; k < n; ++k)
        {
            const MP_KernelFrame& p = pictures[first + k];
            Vars& v = vars[static_cast<size_t>(k)];
            SetUpVars(var, w, ht, p.src, p.dst, p.params, &v);
            const Slot& slot = slots[static_cast<size_t>(k)];
            v.rgbl = fromSamples ? nullptr : static_cast<float*>(slot.plane);
            v.samples = fromSamples ? static_cast<const unsigned short*>(slot.plane) : nullptr;
            v.classMap = slot.classMap;
            v.table = slot.tables ? slot.tables : MP_temp_table;
            v.maskTable = slot.tables ? slot.tables + kTableEntries : MP_temp2_table;
            TaskFunc main;
            if (sharpen)
                main = v.K == 1 ? MP_Task_calcPixelHDLumSharpenk1Reduced : MP_Task_calcPixelHDLumSharpenk2Reduced;
            else if (fromSamples)
                main = v.K == 1 ? MP_Task_calcPixelDeNoiseLumHDk1FromSamples : MP_Task_calcPixelDeNoiseLumHDk2FromSamples;
            else if (v.K == 1)
                main = MP_Task_calcPixelDeNoiseLumHDk1Reduced;
            else
                main = classTest ? MP_Task_calcPixelDeNoiseLumClassHDk2Reduced : MP_Task_calcPixelDeNoiseLumHDk2Reduced;
            mains[static_cast<size_t>(k)] = main;
        }
        auto record = [&](int k)
        {
            TaskParams.ptr_c = pictures[first + k].params;
            TaskParams.vars = &vars[static_cast<size_t>(k)];
        };

        // The tables: T slices of 0..65536 each.
        for (int k = 0; k < n; ++k)
        {
            record(k);
            int start = 0;
            for (int i = 1; i <= T; ++i)
            {
                const int end = std::min(65536, static_cast<int>(static_cast<float>(i) * 65536.0f / static_cast<float>(T)));
                TaskParams.y_start = start;
                TaskParams.y_end = end;
                C_AddTask(sharpen ? MP_TaskPre2_calcPixelHDLumSharpen : MP_TaskPre2_calcPixelDeNoiseLumHD, TaskParams);
                start = end;
            }
        }
        C_WaitTasks();
        // The RGBL planes (and the class maps, which read them): T row slices each.
        const auto rowSlices = [&](TaskFunc func)
        {
            for (int k = 0; k < n; ++k)
            {
                record(k);
                int start = 0;
                for (int i = 1; i <= T; ++i)
                {
                    const int end = std::max(start, MP::OnePackEnd(i, T, ht));
                    TaskParams.y_start = start;
                    TaskParams.y_end = end;
                    if (end > start)
                        C_AddTask(func, TaskParams);
                    start = end;
                }
            }
            C_WaitTasks();
        };
        if (fromSamples)
            rowSlices(SampleRows);
        else
            rowSlices(sharpen ? MP_TaskPre1_calcPixelHDLumSharpen : MP_TaskPre1_calcPixelDeNoiseLumHD);
        if (classTest)
            rowSlices(MP_TaskPre1_calcPixelDeNoiseLumClassHD);

        for (int b = 0; b < N; ++b)
        {
            const int x0 = std::max(0, static_cast<int>(fw * (static_cast<float>(b) / fN)));
            const int x1 = std::min(w, static_cast<int>(fw * (static_cast<float>(b + 1) / fN)));
            if (x1 > x0)
            {
                // Each task a run of neighbouring columns (step 1): with every T-th column each, all runners
                // would write into the same cache lines of the result and keep taking them from each other.
                // Every pixel depends on the pre-pass planes only, so the split does not change a sample.
                for (int k = 0; k < n; ++k)
                {
                    record(k);
                    for (int j = 0; j < T; ++j)
                    {
                        const int c0 = x0 + static_cast<int>(static_cast<long long>(x1 - x0) * j / T);
                        const int c1 = x0 + static_cast<int>(static_cast<long long>(x1 - x0) * (j + 1) / T);
                        if (c1 <= c0)
                            continue;
                        TaskParams.x_start = c0;
                        TaskParams.x_end = c1;
                        TaskParams.slice_index = j;
                        TaskParams.slice_count = 1;
                        TaskParams.y_start = 0;
                        TaskParams.y_end = ht;
                        C_AddTask(mains[static_cast<size_t>(k)], TaskParams);
                    }
                }
                C_WaitTasks();
            }
            C_AddMessage(progress.category,
                         progress.start + static_cast<float>(g * N + b + 1) / posts * progress.delta);
        }
    }
    for (Slot& slot : slots)
    {
        std::free(slot.classMap);
        if (slot.tables)
        {
            std::free(slot.plane);
            std::free(slot.tables);
        }
    }
    return 0;
}

int RunFilter(Variant var, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
              MP_Params* params)
{
    const MP_KernelFrame picture{src, dst, params};
    return RunFilter(var, width, height, &picture, 1, 1);
}
} // namespace

int MP_calcPixelDeNoiseLumHD(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* params)
{
    return RunFilter(Variant::HD, width, height, src, dst, params);
}

int MP_calcPixelDeNoiseLumHDFrames(unsigned width, unsigned height, const MP_KernelFrame* frames, int count,
                                   int atOnce)
{
    return RunFilter(Variant::HD, width, height, frames, count, atOnce);
}

int MP_calcPixelDeNoiseLumClassHD(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned, unsigned, MP_Params* params)
{
    return RunFilter(Variant::ClassHD, width, height, src, dst, params);
}

int MP_calcPixelDeNoiseLumUHD(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                              unsigned, MP_Params* params)
{
    return RunFilter(Variant::UHD, width, height, src, dst, params);
}

int MP_calcPixelDeNoiseLumIterHD(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned, MP_Params* params)
{
    return RunFilter(Variant::IterHD, width, height, src, dst, params);
}

int MP_calcPixelHDLumSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* params)
{
    return RunFilter(Variant::SharpenHD, width, height, src, dst, params);
}

int MP_calcPixelUHDLumSharpen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                              unsigned, MP_Params* params)
{
    return RunFilter(Variant::SharpenUHD, width, height, src, dst, params);
}
