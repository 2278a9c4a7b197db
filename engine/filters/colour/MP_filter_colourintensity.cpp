// Colour intensity: a logarithmic power curve on the channels that keeps their sum (raising or lowering
// saturation) under a mask over luminance, the same curve split into highlights and shadows, and the
// graduated colour laid over the image by the distance from a line.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// One static argument block and one static variable set serve the three filters, so a run has to
// end before the next one binds. An entry point calls Bind, derives its own curve or line values,
// has table tasks fill the engine-wide lookup tables where it needs them, then runs a band task
// over the rows. The band tasks only read these variables and tables and write just the
// destination rows y_start to y_end - 1, so bands do not depend on each other.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    float lumr, lumg, lumb;
    float P, k;        // ColorIntensity curve
    float PH, PS;      // ColorLightShadow curves
    float kH, kS;
    // Borrowed from the parameter block, which must therefore outlive the table task that reads
    // it.
    const float* maskRow;
    MP::LumWeights q;  // ColorLightShadow Q14 weights
    float x1, y1, x2, y2, width4, e; // TiltColor
    float colour[3];
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Fills what the three filters share. Fields of a single filter are not reset here and keep the
// values of an earlier run, so an entry point must set each one its tasks read before starting
// them.
void Bind(MP_Params* params, unsigned width, unsigned height, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// NaN carries no arithmetic and counts as 0; other values keep theirs (styles pass values beyond 0..1).
inline float Raw(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

// Truncates instead of rounding: 1234.9 gives 1234. Both limits are tested before the cast because
// converting an out-of-range float to int is undefined, and the negated test sends NaN to 0
// together with the negatives.
inline unsigned short Saturated(float v)
{
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// A luminance in 0..1 as a table index; weights summing above 1 must not reach past the table.
inline int LumIndex(float y)
{
    if (!(y >= 0.0f))
        return 0;
    if (y >= 1.0f)
        return 65535;
    return std::min(65535, static_cast<int>(y * 65535.0f));
}

// Counts samples, not pixels or bytes: rows follow each other without padding, three samples per
// pixel. Widening before the multiplication keeps large images from overflowing int.
inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// ---- ColorIntensity -------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelColorIntensity(TaskFuncParams tp)
{
    // y_start and y_end are table indices here, not rows. Entry i holds ln(1 + i/65535)^P * k;
    // since k is 1 / ln(2)^P, the last entry comes out at 1 whatever P is.
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = std::pow(std::log(static_cast<float>(i) * kInv65535 + 1.0f), v->P) * v->k;
}

void MP_TaskPre2_calcPixelColorIntensity(TaskFuncParams tp)
{
    // Tabulating the mask by luminance leaves one lookup per pixel in the band task.
    const Vars* v = static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v->maskRow);
}

void MP_Task_calcPixelColorIntensityReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            float xc[3], F[3];
            for (int c = 0; c < 3; ++c)
            {
                // Lifts black to 0.001 while white stays at about 1. A black sample thus reads
                // entry 65 rather than entry 0, where the curve is zero, so the sum of the three
                // curve values does not vanish for a black pixel.
                xc[c] = static_cast<float>(s[c]) * kInv65535 * 0.999f + 0.001f;
                F[c] = MP_temp_table[static_cast<int>(xc[c] * 65535.0f)];
            }
            const float den = F[0] + F[1] + F[2];
            // Rescales the curve values to the sum of the inputs. Inputs 0.6, 0.3, 0.3 with curve
            // values 0.5, 0.2, 0.2 give A = 1.2 / 0.9 = 1.333 and results 0.667, 0.267, 0.267,
            // which again add up to 1.2 but lie further apart.
            const float A = den > 0.0f ? (xc[0] + xc[1] + xc[2]) / den : 1.0f;
            const float m = MP_temp2_table[LumIndex(v->lumr * xc[0] + v->lumg * xc[1] + v->lumb * xc[2])];
            // A channel pushed past 1 is cut before the mask blend, so the sum is kept only while
            // no channel reaches that limit.
            for (int c = 0; c < 3; ++c)
                d[c] = Saturated((xc[c] * (1.0f - m) + std::min(1.0f, A * F[c]) * m) * 65535.0f);
        }
    }
}

// ---- ColorLightShadow -----------------------------------------------------------------------------

void MP_TaskPre1_calcPixelColorLightShadow(TaskFuncParams tp)
{
    // Highlights go to MP_temp_table and shadows to MP_temp2_table, the one that holds the mask in
    // ColorIntensity. The tables are shared between filters, so each run has to rebuild them.
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = v->kH * std::pow(std::log(static_cast<float>(i) * kInv65535 + 1.0f), v->PH);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp2_table[i] = v->kS * std::pow(std::log(static_cast<float>(i) * kInv65535 + 1.0f), v->PS);
}

void MP_Task_calcPixelColorLightShadowReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            // 64-bit sum: weights summing above 1 would overflow 32 bits.
            const int64_t sum = static_cast<int64_t>(s[0]) * v->q.r + static_cast<int64_t>(s[1]) * v->q.g +
                                static_cast<int64_t>(s[2]) * v->q.b;
            // The shift removes the Q14 scale: weights adding up to 16384 map a white pixel to
            // exactly 65535. The clamp catches other weight sums, as L decides the table and the
            // blend.
            const int L = static_cast<int>(std::clamp<int64_t>(sum >> 14, 0, 65535));
            const float* T;
            float w;
            // Each half has its own curve, and its weight falls to about 0 at mid luminance, so
            // changing tables there leaves no visible edge. The weight reaches 1 at black and at
            // white; L = 49151 gives (0.75 - 0.5) * 2 = 0.5.
            if (L >= 32767)
            {
                T = MP_temp_table;
                w = (static_cast<float>(L) * kInv65535 - 0.5f) * 2.0f;
            }
            else
            {
                T = MP_temp2_table;
                w = (0.5f - static_cast<float>(L) * kInv65535) * 2.0f;
            }
            float xc[3], F[3];
            for (int c = 0; c < 3; ++c)
            {
                xc[c] = static_cast<float>(s[c]) * kInv65535;
                F[c] = T[s[c]];
            }
            const float den = F[0] + F[1] + F[2];
            // Samples are not lifted off zero here, so a black pixel has three zero curve values;
            // the fallback avoids 0 / 0 and the pixel stays black.
            const float A = den > 0.0f ? (xc[0] + xc[1] + xc[2]) / den : 1.0f;
            for (int c = 0; c < 3; ++c)
                d[c] = MP::ToSample(xc[c] * (1.0f - w) + F[c] * A * w);
        }
    }
}

// ---- TiltColor ------------------------------------------------------------------------------------

void MP_Task_calcPixelTiltColorReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float dx = v->x2 - v->x1, dy = v->y2 - v->y1;
    const float D = dx * dx + dy * dy;
    // When both points coincide, dx and dy are 0 and t must become 0, which needs a finite nu
    // because 0 times infinity is NaN. The distance is then measured from the single point, making
    // the gradient circular.
    const float nu = D > 0.0f || std::isnan(D) ? 1.0f / D : 999.99994f;
    const float C[3] = {v->colour[0] * 65535.0f, v->colour[1] * 65535.0f, v->colour[2] * 65535.0f};
    const float lr = v->lumr * kInv65535, lg = v->lumg * kInv65535, lb = v->lumb * kInv65535;
    // x and y are both fractions of their own image side, so the distance is not in pixels: 0.1
    // spans 400 columns of a 4000 wide image but 300 rows of a 3000 high one.
    const float step = 1.0f / static_cast<float>(v->width);
    for (int row = tp.y_start; row < tp.y_end; ++row)
    {
        const unsigned short* s = v->src + RowStart(v, row);
        unsigned short* d = v->dst + RowStart(v, row);
        const float yy = static_cast<float>(row) / static_cast<float>(v->height) - v->y1;
        float xx = 0.0f;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3, xx += step)
        {
            // t is the foot of the pixel on the line through both points, not limited to the
            // stretch between them. What remains after subtracting t times the direction is the
            // perpendicular offset.
            const float t = ((xx - v->x1) * dx + yy * dy) * nu;
            const float qx = (xx - v->x1) - t * dx, qy = yy - t * dy;
            // The colour share is 0 on the line and grows with distance until it is full at 1 /
            // width4. With width4 = 2, a distance of 0.25 gives 0.5.
            float W = std::sqrt(qx * qx + qy * qy) * v->width4;
            float H;
            if (W > 1.0f)
            {
                W = 1.0f;
                H = 0.0f;
            }
            else
                H = 1.0f - W;
            // The laid-over colour is multiplied by the source luminance, so dark pixels take a
            // dark version of it.
            const float Y = lr * s[0] + lg * s[1] + lb * s[2];
            float M[3];
            for (int c = 0; c < 3; ++c)
                M[c] = static_cast<float>(s[c]) * H + C[c] * W * Y;
            const float Z = lr * M[0] + lg * M[1] + lb * M[2] + 0.001f;
            // Moves the luminance of the mix back towards that of the source by the share e: Y =
            // 0.5, Z = 0.25 and e = 0.5 give 2 * 0.5 + 0.5 = 1.5. The 0.001 in Z prevents a
            // division by zero on black.
            const float factor = (Y / Z) * v->e + (1.0f - v->e);
            for (int c = 0; c < 3; ++c)
                d[c] = Saturated(M[c] * factor);
        }
    }
}

// The exponent of a light or shadow slider.
float LightShadowExponent(float p)
{
    // Two straight pieces that meet at 1.25 when g = 0.5: p = 0 gives 0.025, p = 0.5 gives 1.3 and
    // p = 1 gives 6.25. The 0.01 offset keeps the exponent above zero at p = 0, so the curve still
    // starts at 0 for black.
    float g = 0.99f * p + 0.01f;
    if (g < 0.5f)
        g *= 0.25f;
    return g >= 0.5f ? (g - 0.375f) * 10.0f : g * 10.0f;
}
} // namespace

int MP_calcPixelColorIntensity(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, height, src, dst);
    const float v = Raw(params->p[0][0]);
    // Both pieces give 1.25 at v = 0.5, but the upper one climbs four times as fast: 0.4 gives 1
    // and 1 gives 6.25.
    const float P = v < 0.5f ? 2.5f * v : (v - 0.375f) * 10.0f;
    TaskParamsV.P = P;
    TaskParamsV.k = 1.0f / static_cast<float>(std::pow(std::log(2.0), static_cast<double>(P)));
    TaskParamsV.maskRow = params->p[1];
    MP::RunLutSlices(MP_TaskPre1_calcPixelColorIntensity, TaskParams);
    MP::RunLutSlices(MP_TaskPre2_calcPixelColorIntensity, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelColorIntensityReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelColorLightShadow(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, height, src, dst);
    TaskParamsV.PH = LightShadowExponent(Raw(params->p[0][0]));
    TaskParamsV.PS = LightShadowExponent(Raw(params->p[1][0]));
    const float ln2 = 0.6931472f;
    TaskParamsV.kH = 1.0f / std::pow(ln2, TaskParamsV.PH);
    TaskParamsV.kS = 1.0f / std::pow(ln2, TaskParamsV.PS);
    // 16384 is 2^14 and has to match the shift by 14 in the band task.
    TaskParamsV.q = MP::QWeights(params, 16384.0f);
    MP::RunLutSlices(MP_TaskPre1_calcPixelColorLightShadow, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelColorLightShadowReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelTiltColor(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    Bind(params, width, height, src, dst);
    TaskParamsV.width4 = 4.0f * Raw(params->p[0][0]);
    TaskParamsV.e = Raw(params->p[1][0]);
    TaskParamsV.x1 = Raw(params->p[2][0]);
    TaskParamsV.y1 = Raw(params->p[2][1]);
    TaskParamsV.x2 = Raw(params->p[2][2]);
    TaskParamsV.y2 = Raw(params->p[2][3]);
    // The colour sits in entries 2 to 4 of its parameter row.
    for (int c = 0; c < 3; ++c)
        TaskParamsV.colour[c] = Raw(params->p[3][2 + c]);
    MP::RunPacksBalanced(MP_Task_calcPixelTiltColorReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
