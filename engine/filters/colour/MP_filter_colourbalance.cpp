// Colour balance between the channels: opposed-colour exponents, pairwise channel exchange, gains from
// a picked white and the red-eye pull toward the green-blue mean.
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Shifts colour by four separate methods that share one static record and the same row layout.
// Each entry point binds image and preset, converts its settings into the weights, exponents or
// threshold its tasks read, and hands the rows out in slices. Only the exponent method needs a
// table phase first, and its rows must wait for it; the others compute directly from the samples.
// Since record and tables are static, only one run may be active at a time.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    float e[3];       // ColorBalance exponents
    float c, d, x;    // ColorExchange weights (red-green, red-blue, green-blue)
    float pick[3];    // Whitebalance colour
    float threshold;  // RedEyes
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Covers only the common fields; each entry point adds its own values before it dispatches tasks.
void Bind(MP_Params* params, unsigned width, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// NaN carries no arithmetic and counts as 0; other values keep theirs (callers pass values beyond 0..1).
inline float Raw(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

inline unsigned short Saturated(float v)
{
    // The negated test also turns NaN into 0, and limiting comes before the cast because an
    // out-of-range float to int conversion is undefined.
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// Sample offset of a row, widened before the multiplication so that it cannot overflow int on
// large images.
inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// ---- ColorBalance ---------------------------------------------------------------------------------

// The output sample of every input level by channel, made from the power tables: a pixel then costs
// three lookups in tables half the size of the float ones, which matters when every core looks up.
unsigned short g_BalanceLevels[3][65536];

void MP_TaskPre1_calcPixelColorBalance(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // The exponents arrive limited to 0..4, so pow stays finite at level 0. Exponent 0 makes
        // pow(0, 0) equal 1, and then even level 0 maps to 65535.
        const float x = static_cast<float>(i) * kInv65535;
        MP_temp_table[i] = std::pow(x, v->e[0]);
        MP_temp2_table[i] = std::pow(x, v->e[1]);
        MP_temp3_table[i] = std::pow(x, v->e[2]);
        g_BalanceLevels[0][i] = Saturated(MP_temp_table[i] * 65535.0f);
        g_BalanceLevels[1][i] = Saturated(MP_temp2_table[i] * 65535.0f);
        g_BalanceLevels[2][i] = Saturated(MP_temp3_table[i] * 65535.0f);
    }
}

void MP_Task_calcPixelColorBalanceReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const unsigned short* R = g_BalanceLevels[0];
    const unsigned short* G = g_BalanceLevels[1];
    const unsigned short* B = g_BalanceLevels[2];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            // The lookups finish before the first write, so the rows can be processed in place.
            const unsigned short r = R[s[0]], g = G[s[1]], b = B[s[2]];
            d[0] = r;
            d[1] = g;
            d[2] = b;
        }
    }
}

// ---- ColorExchange --------------------------------------------------------------------------------

void MP_Task_calcPixelColorExchangeReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float c = v->c, dd = v->d, e = v->x;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float R = s[0], G = s[1], B = s[2];
            // Three pairwise mixes in a fixed order: red-green, then red-blue on the mixed red,
            // then green-blue on the mixed green and blue; another order gives other colours. Each
            // mix keeps the sum of its pair. With 60000, 20000, 10000 and weights 0.25, 0.25, 0,
            // red-green gives 50000 and 30000, and the result is 40000, 30000, 20000.
            const float R1 = (1.0f - c) * R + c * G;
            const float G1 = (1.0f - c) * G + c * R;
            const float B1 = (1.0f - dd) * B + dd * R1;
            // Takes the original B, not B1: B1 already contains red, and using it would break the
            // even exchange.
            const float Ro = (1.0f - dd) * R1 + dd * B;
            const float Go = (1.0f - e) * G1 + e * B1;
            const float Bo = (1.0f - e) * B1 + e * G1;
            d[0] = Saturated(Ro);
            d[1] = Saturated(Go);
            d[2] = Saturated(Bo);
        }
    }
}

// ---- Whitebalance ---------------------------------------------------------------------------------

// One row of white balance: ToSample(s * kInv65535 * k) for every sample, k by channel. With SSE2, four
// pixels (twelve samples) a step in the same float operations and order, so the same results.
void WhitebalanceRow(const unsigned short* s, unsigned short* d, int n, const float* k)
{
    // Shared by both loops: the vector loop leaves it at a multiple of 12, and the scalar loop
    // finishes the row or, without SSE2, does all of it.
    int j = 0;
#if defined(__SSE2__)
    // The gains repeat every three samples: three registers of four cover twelve.
    const __m128 g0 = _mm_setr_ps(k[0], k[1], k[2], k[0]);
    const __m128 g1 = _mm_setr_ps(k[1], k[2], k[0], k[1]);
    const __m128 g2 = _mm_setr_ps(k[2], k[0], k[1], k[2]);
    const __m128 inv = _mm_set1_ps(kInv65535), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(),
                 scale = _mm_set1_ps(65535.0f);
    const __m128i top = _mm_set1_epi32(65535), half = _mm_set1_epi32(32768), sign = _mm_set1_epi16(-32768),
                  nil = _mm_setzero_si128();
    // ToSample on four values: 0 below 0 and for NaN, 65535 above 1, else truncated; minus 32768 so
    // that the signed pack keeps all sixteen bits.
    const auto level = [&](__m128i samples, __m128 gain)
    {
        // Multiplies by inv and then by the gain, as the scalar loop does; combining the two
        // factors first could round differently.
        const __m128 c = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(samples), inv), gain);
        const __m128i above = _mm_castps_si128(_mm_cmpgt_ps(c, one));
        // An ordered comparison is false for NaN, so its lane is masked to 0 together with the
        // negative ones.
        const __m128i inside = _mm_castps_si128(_mm_cmpge_ps(c, zero));
        __m128i v = _mm_cvttps_epi32(_mm_mul_ps(c, scale));
        v = _mm_or_si128(_mm_and_si128(above, top), _mm_andnot_si128(above, v));
        // Shifts 0..65535 to -32768..32767, which the signed pack passes without saturating. The
        // caller's XOR with the sign bit undoes it: 65535 becomes 32767 and then 0xFFFF again.
        return _mm_sub_epi32(_mm_and_si128(inside, v), half);
    };
    // A step reads eight samples and then four, exactly the twelve the condition guarantees, and
    // loads both before storing, so s and d may be the same row. Steps of twelve also keep g0
    // starting on a red sample.
    for (; j + 12 <= n; j += 12)
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + j + 8));
        const __m128i lo = _mm_packs_epi32(level(_mm_unpacklo_epi16(a, nil), g0),
                                           level(_mm_unpackhi_epi16(a, nil), g1));
        const __m128i hi = level(_mm_unpacklo_epi16(b, nil), g2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), _mm_xor_si128(lo, sign));
        // Only four samples are left in hi; it is packed with itself and just the lower half is
        // stored.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + j + 8), _mm_xor_si128(_mm_packs_epi32(hi, hi), sign));
    }
#endif
    // Since j starts at a multiple of 3, j % 3 still selects the right channel's gain.
    for (; j < n; ++j)
        d[j] = MP::ToSample(static_cast<float>(s[j]) * kInv65535 * k[j % 3]);
}

void MP_Task_calcPixelWhitebalanceReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float r = v->pick[0], g = v->pick[1], b = v->pick[2];
    // A channel below the picked colour's mean is raised and one above it lowered. A pick of 0.6,
    // 0.5, 0.4 gives m of about 1.5 and gains 0.81, 1 and 1.21; a grey pick gives gains of about
    // 1.
    const float m = (r + g + b) * 0.33333f + 1.0f;
    const float k[3] = {(m - r) * (m - r), (m - g) * (m - g), (m - b) * (m - b)};
    for (int y = tp.y_start; y < tp.y_end; ++y)
        WhitebalanceRow(v->src + RowStart(v, y), v->dst + RowStart(v, y), v->width * 3, k);
}

// ---- RedEyes --------------------------------------------------------------------------------------

void MP_Task_calcPixelRedEyesReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float t = v->threshold;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float R = s[0];
            const unsigned short G = s[1], B = s[2];
            // Only red is changed; the mean of green and blue is both the yardstick for the ratio
            // and the value red is pulled toward.
            const float a = (static_cast<float>(G) + static_cast<float>(B)) * 0.5f;
            // The substitute divisor avoids dividing by zero: with green and blue at 0, a red of 1
            // already gives ratio 1000.
            const float ratio = R / (a > 0.0f ? a : 0.001f);
            float out = R;
            if (ratio > t)
            {
                // The pull grows with the excess over the threshold and is complete from 4/3 above
                // it, without a jump. Threshold 2.5 with red 30000 and mean 10000 gives ratio 3
                // and m = 0.375, so red becomes 22500.
                const float m = (ratio - t) * 0.75f;
                out = m > 1.0f ? a : R * (1.0f - m) + m * a;
            }
            d[0] = Saturated(out);
            d[1] = G;
            d[2] = B;
        }
    }
}
} // namespace

int MP_calcPixelColorBalance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    float g[3], a[3];
    for (int c = 0; c < 3; ++c)
    {
        // Setting 0.5 gives g = 1, the neutral exponent; a holds how far the channel lies from
        // neutral in either direction.
        g[c] = (1.0f - Raw(params->p[c][0])) * 1.99f + 0.005f;
        a[c] = std::fabs(1.0f - g[c]);
    }
    // Each exponent is also moved by half the difference between the other two distances. Red at 1
    // with the others at 0.5 gives g[0] = 0.005 and a[0] = 0.995, hence exponents 0.005, 0.5025,
    // 0.5025: green and blue brighten along with red.
    const float e[3] = {g[0] - 0.5f * (a[1] - a[2]), g[1] - 0.5f * (a[0] - a[2]), g[2] - 0.5f * (a[0] - a[1])};
    for (int c = 0; c < 3; ++c)
        TaskParamsV.e[c] = e[c] < 0.0f ? 0.0f : (e[c] > 4.0f ? 4.0f : e[c]);
    // Fills g_BalanceLevels, which the row tasks read, so it has to finish before they are
    // dispatched.
    MP::RunLutSlices(MP_TaskPre1_calcPixelColorBalance, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelColorBalanceReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelColorExchange(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    // The weights are not limited: 0 leaves a pair alone, 0.5 averages it, 1 swaps it, and results
    // beyond the sample range are cut in the row task.
    TaskParamsV.c = Raw(params->p[0][0]);
    TaskParamsV.d = Raw(params->p[1][0]);
    TaskParamsV.x = Raw(params->p[2][0]);
    MP::RunPacksBalanced(MP_Task_calcPixelColorExchangeReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelWhitebalance(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    // The picked colour lies in elements 2 to 4 of the first parameter row, in the order red,
    // green, blue.
    for (int c = 0; c < 3; ++c)
        TaskParamsV.pick[c] = Raw(params->p[0][2 + c]);
    MP::RunPacksBalanced(MP_Task_calcPixelWhitebalanceReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelRedEyes(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    // A higher setting reacts sooner: 0 needs red above five times the green-blue mean, 0.5 above
    // 2.5 times.
    TaskParamsV.threshold = (1.0f - Raw(params->p[0][0])) * 5.0f;
    MP::RunPacksBalanced(MP_Task_calcPixelRedEyesReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
