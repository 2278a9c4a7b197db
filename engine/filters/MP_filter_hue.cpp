// Hue exposure and hue shift over six hue sectors (red, yellow, green, cyan, blue, violet), each with
// its own slider. Both measure hue and saturation on the squared channels and weight a pixel by a
// triangle over its distance from its sector's centre, so neighbouring sliders never mix.
#include <cmath>

#include "filters/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Both entry points of the file fill this block and TaskParamsV below before starting their row
// tasks, and the tasks read their inputs through it. The two runs share these objects, so one must
// finish before another is set up.
TaskFuncParams TaskParams;

// Bind sets everything here except w and a. Each entry point fills the one its own row task reads,
// and does so before the workers start, because they treat the struct as constant.
struct Vars
{
    int width;
    float lumr, lumg, lumb;
    float w[6]; // HueExpose weights 2 p - 1
    float a[6]; // HueShift angles 360 p - 180
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Slightly below 1/30, so the triangle ends at about 0.000001 rather than below zero at 30 degrees
// from a centre.
constexpr float kThirtieth = 0.0333333f;

// A NaN slider counts as 0, which is the low end (weight -1, angle -180) and not the neutral 0.5.
// Values outside 0..1 pass through unchanged.
inline float Raw(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

inline unsigned short Saturated(float v)
{
    // Written as a negated comparison so that NaN also lands on 0. Both limits are tested before
    // the cast, since converting an out-of-range float to int is undefined.
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// Same limits as Saturated but returning an int, so any float, NaN included, gives an index within
// 0..65535.
inline int TableIndex(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<int>(v);
}

inline size_t RowStart(const Vars* v, int y)
{
    // Counted in samples, not bytes. The factors are widened before multiplying because 40000 x
    // 30000 x 3 is already beyond a 32-bit int.
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// Hue angle K (0..360) and saturation of the squared channels; V > 0. The first channel equal to V
// decides, red before green before blue.
inline void SquaredHue(float R2, float G2, float B2, float V, float* K, float* S)
{
    float m = R2 < G2 ? R2 : G2;
    m = m < B2 ? m : B2;
    float delta = V - m;
    if (!(delta > 0.0f))
        delta = 0.001f;
    *S = delta / V;
    float h;
    // Exact comparison works because V is a copy of one of the three values. For squares 1, 0, 0.5
    // the result is h = -0.5, so k = -30 and the wrap below gives 330.
    if (R2 == V)
        h = (G2 - B2) / delta;
    else if (G2 == V)
        h = (B2 - R2) / delta + 2.0f;
    else
        h = (R2 - G2) / delta + 4.0f;
    float k = 60.0f * h;
    // A tiny negative k can round to exactly 360 here; Sector still counts that as red.
    if (k < 0.0f)
        k += 360.0f;
    *K = k;
}

// Sector 0..5 and its triangle weight; -1 for a hue in no sector.
inline int Sector(float K, float* I)
{
    // Red straddles the wrap of the hue circle, so it needs two tests: 345 and 15 degrees both get
    // a weight of about 0.5.
    if (K >= 330.0f)
    {
        *I = 1.0f - (360.0f - K) * kThirtieth;
        return 0;
    }
    if (K < 30.0f)
    {
        *I = 1.0f - K * kThirtieth;
        return 0;
    }
    static constexpr float kCentres[6] = {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f};
    // The ranges are half open and adjoin, so a border hue belongs to one sector: 90 is green,
    // with a weight near zero.
    for (int s = 1; s < 6; ++s)
        if (K >= kCentres[s] - 30.0f && K < kCentres[s] + 30.0f)
        {
            *I = 1.0f - std::fabs(kCentres[s] - K) * kThirtieth;
            return s;
        }
    *I = 0.0f;
    // The ranges above cover every ordered value, so this is reached for a NaN hue.
    return -1;
}

// ---- HueExpose ------------------------------------------------------------------------------------

void MP_Task_calcPixelHueExposeReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            // The pixel is copied to locals before d is written, so src and dst may be the same
            // buffer.
            const float r = s[0] * kInv65535, g = s[1] * kInv65535, b = s[2] * kInv65535;
            const float F = v->lumr * r + v->lumg * g + v->lumb * b;
            const float R2 = r * r, G2 = g * g, B2 = b * b;
            float V = R2 > G2 ? R2 : G2;
            V = V > B2 ? V : B2;
            // Defaults for a black pixel: S = 0 cancels the slider term, and the hue division by V
            // is skipped.
            float S = 0.0f, I = 1.0f, w = v->w[0];
            if (V != 0.0f)
            {
                float K;
                SquaredHue(R2, G2, B2, V, &K, &S);
                const int sector = Sector(K, &I);
                w = sector >= 0 ? v->w[sector] : 0.0f;
                // Rounding must not hand the square root below a negative number.
                if (I < 0.0f)
                    I = 0.0f;
            }
            // One gain for all three channels. A saturated pixel at a sector centre gets a factor
            // of 2 for w = 1 and 0 for w = -1. The quotient in F fades the result out near black
            // and stays just under 1 elsewhere: at F = 0.5 it is 0.998, even with a neutral
            // slider.
            const float phi = (std::sqrt(I) * S * w + 1.0f) * F / (F + 0.001f);
            d[0] = MP::ToSample(r * phi);
            d[1] = MP::ToSample(g * phi);
            d[2] = MP::ToSample(b * phi);
        }
    }
}

// ---- HueShift -------------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelHueShift(TaskFuncParams tp)
{
    // The range counts table entries here, not picture rows. MP_temp_table shapes the blend by
    // saturation, the next two shape sector weights, and MP_temp4_table serves both as blue's
    // weight curve and as the square root that undoes the squaring.
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        MP_temp_table[i] = std::pow(x, 0.1f);
        MP_temp2_table[i] = std::pow(x, 0.6f);
        MP_temp3_table[i] = std::pow(x, 0.8f);
        MP_temp4_table[i] = std::sqrt(x);
    }
}

// The shaped weight of the outer sectors from the table of its shape.
inline float Shaped(const float* table, float centre, float K)
{
    // 2184.5 is 65535 / 30, so a distance of 0..30 degrees runs down the table from its last entry
    // to its first. At 15 degrees the index is 32767, and the 0.6 power lifts the plain weight of
    // 0.5 to about 0.66.
    return table[TableIndex(65535.0f - 2184.5f * std::fabs(centre - K))];
}

// Rotates the hue by the sector's full angle, rebuilds the squared channels from it, then blends
// with the original according to sector weight and saturation. The tables must be complete before
// any row runs.
void MP_Task_calcPixelHueShiftReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float c[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            const float R2 = c[0] * c[0], G2 = c[1] * c[1], B2 = c[2] * c[2];
            float V = R2 > G2 ? R2 : G2;
            V = V > B2 ? V : B2;
            float S = 0.0f, weight = 1.0f, K2;
            if (V == 0.0f)
            {
                K2 = v->a[0];
                if (K2 < 0.0f)
                    K2 += 360.0f;
            }
            else
            {
                float K, I;
                SquaredHue(R2, G2, B2, V, &K, &S);
                const int sector = Sector(K, &I);
                switch (sector)
                {
                case 0:
                    weight = I;
                    break;
                case 1:
                    weight = 1.0f - std::fabs(60.0f - K) / 30.0f;
                    break;
                case 2:
                    weight = Shaped(MP_temp3_table, 120.0f, K);
                    break;
                case 3:
                    weight = Shaped(MP_temp2_table, 180.0f, K);
                    break;
                case 4:
                    weight = Shaped(MP_temp4_table, 240.0f, K);
                    break;
                case 5:
                    weight = Shaped(MP_temp2_table, 300.0f, K);
                    break;
                default:
                    weight = 0.0f;
                    break;
                }
                // The weight does not scale the angle; it decides later how much of the rotated
                // colour is mixed in.
                K2 = sector >= 0 ? K + v->a[sector] : K;
            }
            // One turn is enough for sliders within 0..1: 350 + 180 = 530 becomes 170.
            if (K2 < 0.0f)
                K2 += 360.0f;
            else if (K2 >= 360.0f)
                K2 -= 360.0f;

            int index;
            float oneMinus;
            if (S > 1.0f)
            {
                S = 1.0f;
                index = 65535;
                oneMinus = 0.0f;
            }
            else if (S >= 0.001f)
            {
                index = static_cast<int>(S * 65535.0f);
                oneMinus = 1.0f - S;
            }
            else
            {
                // The floor and its index belong together: 0.001 x 65535 truncates to 65. The 0.1
                // power there is still about 0.5.
                S = 0.001f;
                index = 65;
                oneMinus = 0.999f;
            }
            const float sigma = MP_temp_table[index];

            const float hh = K2 / 60.0f;
            const float fi = std::floor(hh);
            float n[3] = {R2, G2, B2};
            // Angles left far outside 0..360 by shifts beyond the slider keep the pixel's squares.
            if (fi >= 0.0f && fi <= 5.0f)
            {
                const int i = static_cast<int>(fi);
                const float f = hh - fi;
                // The lowest, falling and rising channel values within a 60-degree step. With hh =
                // 1.25, V = 1 and S = 0.8 they are 0.2, 0.8 and 0.4, so case 1 yields 0.8, 1, 0.2.
                const float p = V * oneMinus, q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
                switch (i)
                {
                case 0:
                    n[0] = V;
                    n[1] = t;
                    n[2] = p;
                    break;
                case 1:
                    n[0] = q;
                    n[1] = V;
                    n[2] = p;
                    break;
                case 2:
                    n[0] = p;
                    n[1] = V;
                    n[2] = t;
                    break;
                case 3:
                    n[0] = p;
                    n[1] = q;
                    n[2] = V;
                    break;
                case 4:
                    n[0] = t;
                    n[1] = p;
                    n[2] = V;
                    break;
                default:
                    n[0] = V;
                    n[1] = p;
                    n[2] = q;
                    break;
                }
            }
            // O is the share of the new colour on a 0..65535 scale. At half share, a channel of
            // 0.4 with a new square of 0.64 becomes 0.2 + 0.4 = 0.6, about 39321.
            const float O = sigma * weight * 65535.0f;
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = Saturated(c[ch] * (65535.0f - O) + O * MP_temp4_table[TableIndex(n[ch] * 65535.0f)]);
        }
    }
}

void Bind(MP_Params* params, unsigned width, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}
} // namespace

int MP_calcPixelHueExpose(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    for (int k = 0; k < 6; ++k)
        TaskParamsV.w[k] = 2.0f * Raw(params->p[k][0]) - 1.0f;
    MP::RunPacksBalanced(MP_Task_calcPixelHueExposeReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelHueShift(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    for (int k = 0; k < 6; ++k)
        TaskParamsV.a[k] = 360.0f * Raw(params->p[k][0]) - 180.0f;
    // The row task reads all four tables, so they are built first. They are shared temporaries and
    // are therefore refilled on every call.
    MP::RunLutSlices(MP_TaskPre2_calcPixelHueShift, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelHueShiftReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
