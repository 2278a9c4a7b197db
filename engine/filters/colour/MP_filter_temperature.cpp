// Colour temperature (a power curve per channel from cold to warm under a luminance mask) and time of
// day (light colour and brightness curve of an hour, after normalising the average luminance), the
// latter in Q14 / Q15 integers.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "views/MP_painters.h"
#include "views/MP_stats.h"

namespace
{
using MP::kInv65535;

// Two colour operations on interleaved three-channel 16-bit images, both built as lookup tables
// first and a pass over the rows second. The entry functions at the end turn sliders into
// exponents and light colours, store them in one file-wide block, and start tasks that reach it
// through tp.vars. The row pass reads tables which the table slices fill, so a value must be
// stored before the slices that use it, and the slices must come before the rows. The block and
// the tables are shared, so one operation at a time can use them.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    float lumr, lumg, lumb;
    // In the order red, green, blue, limited to 0..4 before they are stored.
    float e[3];        // ColorTemperature exponents
    const float* maskRow;
    float h, g;        // Daytime brightness and average-luminance exponents
    float light[3];    // Daytime light colour
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Stores what both operations need. The tasks hold a pointer to TaskParamsV, so fields written
// after Bind, such as e or g, still reach tasks started later. The row p[1] is a mask over
// luminance for both operations, though they turn it into tables of different formats.
void Bind(MP_Params* params, unsigned width, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    TaskParamsV.maskRow = params->p[1];
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// Offset in samples, not pixels or bytes: row 2 of an image 100 wide starts at 600. The factors
// are widened before multiplying, so a large image does not overflow int.
inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// ---- ColorTemperature -----------------------------------------------------------------------------

void MP_TaskPre1_calcPixelColorTemperature(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The mask goes into the fourth table because the first three hold the channel curves of the
    // next pass.
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp4_table, v->maskRow);
}

// One power curve per channel, with input and output in 0..1. An exponent below 1 brightens: with
// 0.5 the entry near 16384 (0.25) becomes about 0.5. Exponents above 1 darken, and a positive
// exponent leaves both ends of the range in place.
void MP_TaskPre2_calcPixelColorTemperature(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        MP_temp_table[i] = std::pow(x, v->e[0]);
        MP_temp2_table[i] = std::pow(x, v->e[1]);
        MP_temp3_table[i] = std::pow(x, v->e[2]);
    }
}

void MP_Task_calcPixelColorTemperatureReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float xr = s[0] * kInv65535, xg = s[1] * kInv65535, xb = s[2] * kInv65535;
            // Weights summing above 1 must not index past the table.
            const float lum = (v->lumr * xr + v->lumg * xg + v->lumb * xb) * 65535.0f;
            // The negated comparison is also true for NaN, which would otherwise reach the cast to
            // int, where its result is undefined.
            const int index = !(lum >= 0.0f) ? 0 : (lum >= 65535.0f ? 65535 : static_cast<int>(lum));
            const float m = MP_temp4_table[index];
            // The mask weight comes from the luminance of the source pixel, the curve value from
            // the channel's own sample. With a channel at 0.25, its curve at 0.5 and m = 0.5 the
            // result is 0.375; m = 0 leaves the pixel as it is.
            d[0] = MP::ToSample(xr * (1.0f - m) + m * MP_temp_table[s[0]]);
            d[1] = MP::ToSample(xg * (1.0f - m) + m * MP_temp2_table[s[1]]);
            d[2] = MP::ToSample(xb * (1.0f - m) + m * MP_temp3_table[s[2]]);
        }
    }
}

// ---- Daytime --------------------------------------------------------------------------------------

constexpr float kHourLight[25] = {0.0f,  0.08f, 0.15f, 0.3f,  0.55f, 0.7f,  0.8f,  0.86f, 0.92f,
                                  0.95f, 0.98f, 1.01f, 1.0f,  0.98f, 0.95f, 0.91f, 0.86f, 0.8f,
                                  0.7f,  0.55f, 0.3f,  0.15f, 0.08f, 0.0f,  0.0f};
// 25 entries for 24 hours, so that hour 23 still has a right neighbour to interpolate with. The
// values are fractions, which MP_calcPixelDaytime maps to value * 15500 + 1000: 0.25 gives 4875
// and 0.45 gives 7975.
constexpr float kHourTemperature[25] = {0.25f, 0.25f, 0.26f, 0.28f, 0.32f,   0.38f, 0.43f, 0.42f, 0.41f,
                                        0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f, 0.38f, 0.41f, 0.43f, 0.45f,
                                        0.35f, 0.31f, 0.28f, 0.26f, 0.25f,   0.25f, 0.25f};

void MP_TaskPre1_calcPixelDaytime(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float* r = v->maskRow;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float x = static_cast<float>(i) * kInv65535;
        // Mask weight in Q15, where 32767 stands for full effect; the row task uses 32767 - w as
        // its complement.
        MP_itemp_table[i] = static_cast<int32_t>(
            32767.0f * MP_cubicSpline(1, x, r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5], r[7], r[9], r[11]));
        MP_itemp2_table[i] = static_cast<int32_t>(65535.0f * std::pow(x, v->h));
        MP_temp_table[i] = 65535.0f * std::pow(x, v->g);
    }
}

void MP_Task_calcPixelDaytimeReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int lr = static_cast<int>(v->lumr * 16384.0f), lg = static_cast<int>(v->lumg * 16384.0f),
              lb = static_cast<int>(v->lumb * 16384.0f);
    const int a[3] = {static_cast<int>(v->light[0] * 16384.0f), static_cast<int>(v->light[1] * 16384.0f),
                      static_cast<int>(v->light[2] * 16384.0f)};
    // The factors k are the mean light plus 1 minus the channel's own light, so they average about
    // 1 and shift colour more than brightness. Light 1.0, 0.8, 0.6 has the mean 0.8 and gives 0.8,
    // 1.0, 1.2, here in Q14 where 16384 is 1.
    const int mq = static_cast<int>((v->light[0] + v->light[1] + v->light[2]) / 3.0f * 16384.0f);
    const int k[3] = {mq + 16384 - a[0], mq + 16384 - a[1], mq + 16384 - a[2]};
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            int c1[3], c2[3];
            for (int c = 0; c < 3; ++c)
            {
                c1[c] = static_cast<int>(MP_temp_table[s[c]]);
                // With light values in 0..1 a factor stays below 2, and even 32768 * 65535 =
                // 2147450880 fits a 32-bit int. The clamp keeps c2 a valid index for the
                // brightness table.
                c2[c] = std::clamp((k[c] * c1[c]) >> 14, 0, 65535);
            }
            // 64-bit sum: weights summing above 1 would overflow 32 bits.
            const int64_t sum = static_cast<int64_t>(lr) * c1[0] + static_cast<int64_t>(lg) * c1[1] +
                                static_cast<int64_t>(lb) * c1[2];
            const int L = static_cast<int>(std::clamp<int64_t>(sum >> 14, 0, 65535));
            // The mask is looked up at the luminance after normalising, not at that of the source
            // pixel.
            const int w = MP_itemp_table[L];
            // Mixes the hour's curve of the tinted level with the normalised level. The two
            // weights add up to 32767 while the shift divides by 32768, so 65535 in both terms
            // comes out as 65533.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<unsigned short>((w * MP_itemp2_table[c2[c]] + (32767 - w) * c1[c]) >> 15);
        }
    }
}
} // namespace

int MP_calcPixelColorTemperature(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    // A NaN slider is taken as 0, the cold end of the range, and not as the neutral position.
    const float t = std::isnan(params->p[0][0]) ? 0.0f : params->p[0][0];
    const float P0 = 0.35385185f;
    float A, B, C;
    if (static_cast<double>(t) < 0.353851852)
    {
        // Cold side: at t = 0 the exponents are 1.4, 1.05 and 0.7, which darkens red and brightens
        // blue. At t = P0 all three are 1 and the image keeps its colours.
        const float x = P0 - t;
        A = 1.0f + 0.4f * x / P0;
        B = 1.0f + 0.05f * x / P0;
        C = 1.0f - 0.3f * x / P0;
    }
    else
    {
        // Warm side: 0.64614815 is 1 - P0, so t = 1 gives A = 0.3, B = 0.88 and C = 1.6, which
        // brightens red and darkens blue.
        const float x = t - P0;
        A = 1.0f - 0.7f * x / 0.64614815f;
        B = 1.0f - 0.12f * x / 0.64614815f;
        C = 1.0f + 0.6f * x / 0.64614815f;
    }
    // Corrects each exponent by half the difference between the deviations of the other two from
    // 1. At t = 1 the values 0.3, 0.88, 1.6 become 0.54, 0.83, 1.31.
    const float e[3] = {A - 0.5f * (std::fabs(1.0f - B) - std::fabs(1.0f - C)),
                        B - 0.5f * (std::fabs(1.0f - A) - std::fabs(1.0f - C)),
                        C - 0.5f * (std::fabs(1.0f - A) - std::fabs(1.0f - B))};
    MP::RunLutSlices(MP_TaskPre1_calcPixelColorTemperature, TaskParams);
    // A slider outside 0..1 can drive an exponent below 0, where pow(0, e) is infinite; the clamp
    // prevents that. It must happen before the second table pass, whereas the first pass reads the
    // mask row alone.
    for (int c = 0; c < 3; ++c)
        TaskParamsV.e[c] = std::clamp(e[c], 0.0f, 4.0f);
    MP::RunLutSlices(MP_TaskPre2_calcPixelColorTemperature, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelColorTemperatureReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelDaytime(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    Bind(params, width, src, dst);
    // The hour indexes the tables at i and i + 1: keep it inside the day.
    const float p = MP::Slider(params->p[0][0]);
    // The factor 0.9999 keeps a slider of 1 at 23.9976, so i is 23 and i + 1 is the last table
    // entry.
    const float x = 24.0f * p * 0.9999f;
    const int i = std::min(23, static_cast<int>(x));
    const float e = x - static_cast<float>(i);
    const float Lh = (1.0f - e) * kHourLight[i] + e * kHourLight[i + 1];
    // Turns the hour's light into an exponent: light 0 gives 1.995, squared to about 3.98, a
    // strong darkening; light 1 gives about 1; the peak 1.01 gives 0.99, a slight brightening.
    // Squaring starts at 1, so the curve has no jump there.
    float h = (1.0f - 0.5f * Lh) * 1.99f + 0.005f;
    if (h >= 1.0f)
        h = h * h;
    const float Th = (1.0f - e) * kHourTemperature[i] + e * kHourTemperature[i + 1];
    MP_UI_GetRGBFromTemperatur(&TaskParamsV.light[0], &TaskParamsV.light[1], &TaskParamsV.light[2],
                               Th * 15500.0f + 1000.0f);
    const float a = MP_UI_GetAverageLuminance(src, static_cast<float>(width), static_cast<float>(height));
    TaskParamsV.h = h;
    // Pulls the image towards medium brightness before the hour's curve is applied. An average of
    // 0.5 gives exponent 1 and changes nothing, 0.2 gives 0.49 and brightens, 0.8 gives 1.51 and
    // darkens.
    TaskParamsV.g = (a - 0.5f) * 1.7f + 1.0f;
    MP::RunLutSlices(MP_TaskPre1_calcPixelDaytime, TaskParams);
    MP::RunPacksBalanced(MP_Task_calcPixelDaytimeReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
