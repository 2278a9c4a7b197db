// Channel levels: black and white point per channel, a gamma per channel, gamma with an S-curve per
// channel, the negative, and the automatic black point per channel from each channel's histogram.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernels/MP_dispatch.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Remaps the three channels of interleaved 16-bit pixels independently of each other, with one
// entry point per kind of curve. An entry point binds image and preset to the static record, adds
// the values its own tasks read, and then dispatches row slices, after a table phase where the
// curve is tabulated. Most write straight to dst; the automatic black point collects its rows in a
// separate buffer and copies that at the end. The record, the shared float tables and the
// histogram are static, so runs must not overlap.
TaskFuncParams TaskParams;

// One record serves every filter here, so a field outside Bind may still hold a value from an
// earlier run; each entry point sets the ones its tasks read.
struct Vars
{
    int width;
    int height;
    float gamma[3];      // GammaColor / SigmoidColor exponents
    float steep[3];      // SigmoidColor steepness
    unsigned short* lut; // ManualRGBpoint: the table being built (one channel)
    // Three tables of 65536 entries in a row: red, green, blue. The field lut points at the one
    // being filled.
    unsigned short* tables;
    int channel;         // WeighedRGB: the channel of this row phase
    float black, scale;  // WeighedRGB
    unsigned short* result;
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// Sets only what the filters have in common; gamma, steep, tables and the black point fields must
// be set before the phase that reads them is dispatched.
void Bind(MP_Params* params, unsigned width, unsigned height, unsigned short* src, unsigned short* dst)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.height = static_cast<int>(height);
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
}

// A preset value as read: NaN carries no arithmetic and counts as 0; everything else keeps its value
// (photo styles pass settings outside 0..1 on purpose).
inline float Raw(const MP_Params* params, int row)
{
    const float v = params->p[row][0];
    return std::isnan(v) ? 0.0f : v;
}

// A sample from a value already scaled to 0..65535, truncated; values beyond the range (reachable only
// with settings outside the sliders' range) saturate instead of wrapping.
inline unsigned short Saturated(float v)
{
    // Written as a negated test so that NaN also ends at 0; both limits are checked before the
    // cast because converting an out-of-range float to int is undefined.
    if (!(v >= 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v));
}

// Offset in samples, not bytes; widened before multiplying so that large images do not overflow
// int.
inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// ---- ManualRGBpoint -------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelManualRGBpoint(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    // Stretches lummin..lummax linearly to 0..1 and lets ToSample cut the rest. With 0.2495 and
    // 0.7505 the slope is about 1.996, and the middle level stays in the middle: (0.5 - 0.2495) *
    // 1.996 = 0.5.
    const float lo = params->lummin;
    const float span = params->lummax - params->lummin;
    // Settings beyond the sliders can make the two points meet or cross; slope 1 then replaces a
    // division by zero or a reversed ramp.
    const float k = span > 0.0f ? 1.0f / span : 1.0f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
        v->lut[i] = MP::ToSample((static_cast<float>(i) * kInv65535 - lo) * k);
}

void MP_Task_calcPixelManualRGBpointReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The offsets must match the 65536 * c the entry point uses when it builds the tables.
    const unsigned short *tr = v->tables, *tg = v->tables + 65536, *tb = v->tables + 131072;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            // All three samples are looked up before the first write, so src and dst may be the
            // same image.
            const unsigned short r = tr[s[0]], g = tg[s[1]], b = tb[s[2]];
            d[0] = r;
            d[1] = g;
            d[2] = b;
        }
    }
}

// ---- GammaColor -----------------------------------------------------------------------------------

void MP_TaskPre1_calcPixelGammaColor(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // The tables stay float and are scaled in the row task. A negative exponent, reachable
        // with a setting above about 1.0025, makes level 0 infinite, which Saturated turns into
        // 65535.
        const float x = static_cast<float>(i) * kInv65535;
        MP_temp_table[i] = std::pow(x, v->gamma[0]);
        MP_temp2_table[i] = std::pow(x, v->gamma[1]);
        MP_temp3_table[i] = std::pow(x, v->gamma[2]);
    }
}

void MP_Task_calcPixelGammaColorReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float r = MP_temp_table[s[0]] * 65535.0f;
            const float g = MP_temp2_table[s[1]] * 65535.0f;
            const float b = MP_temp3_table[s[2]] * 65535.0f;
            d[0] = Saturated(r);
            d[1] = Saturated(g);
            d[2] = Saturated(b);
        }
    }
}

// ---- SigmoidColor ---------------------------------------------------------------------------------

void MP_Task_calcPixelSigmoidColorReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The sigmoid's values at p = 0 and p = 1 depend on the steepness alone, so they are worked
    // out once per slice instead of per pixel.
    float s0[3], norm[3];
    for (int c = 0; c < 3; ++c)
    {
        const float s = v->steep[c];
        s0[c] = 1.0f / (1.0f + std::exp(s));
        const float s1 = 1.0f / (1.0f + std::exp(-s));
        norm[c] = s1 - s0[c];
    }
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            float out[3];
            for (int c = 0; c < 3; ++c)
            {
                // Gamma first, then the S-curve around p = 0.5, rescaled so that 0 and 1 map to
                // themselves. With steepness 4, p = 0.75 gives S = 0.881, and (0.881 - 0.018) /
                // 0.964 is about 0.895; p = 0.5 stays 0.5.
                const float p = std::pow(static_cast<float>(s[c]) * kInv65535, v->gamma[c]);
                const float S = 1.0f / (1.0f + std::exp(-v->steep[c] * (2.0f * p - 1.0f)));
                out[c] = (S - s0[c]) / norm[c] * 65535.0f;
            }
            d[0] = Saturated(out[0]);
            d[1] = Saturated(out[1]);
            d[2] = Saturated(out[2]);
        }
    }
}

// ---- Negative -------------------------------------------------------------------------------------

void MP_Task_calcPixelNegativeReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->dst + RowStart(v, y);
        // Channels are treated alike, so the row is one run of samples; the difference stays
        // within 0..65535, and a second pass restores the input.
        for (int i = 0; i < v->width * 3; ++i)
            d[i] = static_cast<unsigned short>(65535 - s[i]);
    }
}

// ---- WeighedRGB -----------------------------------------------------------------------------------

void MP_TaskPre_calcPixelWeighedRGB(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int c = v->channel;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->result + RowStart(v, y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
            d[c] = MP::ToSample((static_cast<float>(s[c]) * kInv65535 - v->black) * v->scale);
    }
}

// The histogram of one channel; only one filter runs at a time, so one table serves every run.
uint32_t s_weighedHistogram[65536];
} // namespace

int MP_calcPixelManualRGBpoint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    // 393216 bytes are three tables of 65536 two-byte entries.
    unsigned short* tables = static_cast<unsigned short*>(MP::FilterScratch(393216));
    if (!tables)
        return -1; // nothing done: the caller must not take dest as the result
    Bind(params, width, height, src, dst);
    TaskParamsV.tables = tables;
    for (int c = 0; c < 3; ++c)
    {
        // The table tasks read the pair from the caller's block; it keeps the blue pair afterwards.
        params->lummin = 0.499f * Raw(params, 2 * c);
        // The constants keep the points apart for settings in 0..1: black lies in 0..0.499 and
        // white in 0.501..1.
        params->lummax = 0.501f + 0.499f * Raw(params, 2 * c + 1);
        TaskParamsV.lut = tables + 65536 * c;
        // The next round overwrites lummin, lummax and lut, so each table phase has to be finished
        // before the loop goes on.
        MP::RunLutSlices(MP_TaskPre1_calcPixelManualRGBpoint, TaskParams);
    }
    MP::RunOnePack(MP_Task_calcPixelManualRGBpointReduced, TaskParams, static_cast<int>(height), true);
    return 0;
}

int MP_calcPixelGammaColor(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                           unsigned, MP_Params* params)
{
    Bind(params, width, height, src, dst);
    // Higher settings brighten: 0 gives exponent 1.995, 0.5 gives 1 (unchanged) and 1 gives 0.005.
    for (int c = 0; c < 3; ++c)
        TaskParamsV.gamma[c] = (1.0f - Raw(params, c)) * 1.99f + 0.005f;
    MP::RunLutSlices(MP_TaskPre1_calcPixelGammaColor, TaskParams);
    MP::RunPacks(MP_Task_calcPixelGammaColorReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelSigmoidColor(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    Bind(params, width, height, src, dst);
    for (int c = 0; c < 3; ++c)
    {
        // Setting 0.5 is neutral here with gamma 1; the steepness below runs from 1 to 4 over the
        // slider's range.
        TaskParamsV.gamma[c] = 1.5f - Raw(params, 2 * c);
        TaskParamsV.steep[c] = 1.0f + 3.0f * Raw(params, 2 * c + 1);
    }
    MP::RunPacks(MP_Task_calcPixelSigmoidColorReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

int MP_calcPixelNegative(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    Bind(params, width, height, src, dst);
    MP::RunPacks(MP_Task_calcPixelNegativeReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}

// Returns -1 only when the buffer cannot be had. A cancelled run also returns 0, with dst left as
// it was.
int MP_calcPixelWeighedRGB(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                           unsigned dstPixelBytes, MP_Params* params)
{
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t bytes = pixels * dstPixelBytes;
    // The row tasks write three samples per pixel whatever the caller's pixel size says.
    unsigned short* result = static_cast<unsigned short*>(MP::FilterMalloc(bytes > pixels * 6 ? bytes : pixels * 6));
    if (!result)
        return -1;
    // Taken before the row phases; both progress messages below are computed from this start and
    // delta.
    const MP::FilterProgress progress = MP::CurrentProgress();
    Bind(params, width, height, src, dst);
    TaskParamsV.result = result;
    const float perPixel = 1.0f / static_cast<float>(pixels);
    for (int c = 0; c < 3; ++c)
    {
        const float p = Raw(params, c);
        // Share of the pixels that may fall at or below the black point: setting 0 gives 0.0001,
        // 0.5 about 0.0885, 1 gives 0.2501. A negative setting makes pow return NaN, the test
        // below then fails for every level and black stays 0.
        const float spread = 0.0001f + 0.25f * std::pow(p, 1.5f);
        std::memset(s_weighedHistogram, 0, sizeof(s_weighedHistogram));
        for (size_t i = 0; i < pixels; ++i)
            ++s_weighedHistogram[src[i * 3 + c]];
        uint32_t cum = 0;
        float black = 0.0f;
        // The running count never falls, so black ends as the highest level whose cumulative share
        // is still within spread. For a million pixels at setting 0, that is the last level with
        // no more than about 100 pixels at or below it.
        for (int j = 0; j < 65536; ++j)
        {
            cum += s_weighedHistogram[j];
            if (static_cast<float>(cum) * perPixel <= spread)
                black = static_cast<float>(j) / 65535.0f;
        }
        TaskParamsV.channel = c;
        TaskParamsV.black = black;
        // Black reaches 1 only when spread covers the whole image, as with setting 3 (about 1.3);
        // scale 1 then avoids dividing by zero.
        TaskParamsV.scale = 1.0f - black > 0.0f ? 1.0f / (1.0f - black) : 1.0f;
        // The row tasks read channel, black and scale from the shared record, so this phase must
        // end before the next channel replaces them.
        MP::RunOnePack(MP_TaskPre_calcPixelWeighedRGB, TaskParams, static_cast<int>(height));
    }
    C_AddMessage(progress.category, progress.start + 0.5f * progress.delta);
    // After a cancel the result holds rows nobody wrote: dest keeps its input.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, result, bytes);
    C_AddMessage(progress.category, progress.start + progress.delta);
    std::free(result);
    return 0;
}
