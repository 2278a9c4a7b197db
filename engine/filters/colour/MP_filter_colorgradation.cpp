// Colour gradation: three curves (red, green, blue) applied through the pixel's luminance, each as a
// gain curve(x) / x, so equal curves keep hue and saturation and different ones shift the balance
// with the brightness.
#include <cstdlib>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Tints an image by brightness with one gain table per channel, all three indexed by the same
// luminance. The entry point places the tables in the scratch block and stores their addresses in
// the static record; the table phase fills them from the preset's curves, and the row phase
// multiplies each sample by its channel's gain. Rows may start only after the tables are complete,
// and the static record allows one run at a time.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    float lumr, lumg, lumb;
    const float* rows[3];
    float* gain[3];
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

void MP_TaskPre1_calcPixelColorGradation(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The curve is written into the gain table first and then divided by its level in place,
    // within the task's own slice.
    for (int c = 0; c < 3; ++c)
        MP::MaskTableSlice(tp.y_start, tp.y_end, v->gain[c], v->rows[c]);
    // Level 0 would divide by zero and gets gain 0. At level 32768 a curve value of 0.75 gives a
    // gain of about 1.5.
    for (int k = tp.y_start; k < tp.y_end; ++k)
        for (int c = 0; c < 3; ++c)
            v->gain[c][k] = k == 0 ? 0.0f : v->gain[c][k] * (1.0f / (static_cast<float>(k) * kInv65535));
}

// NaN fails both comparisons and becomes 0.
inline unsigned short Scaled(float v)
{
    if (v > 65535.0f)
        return 65535;
    return v > 0.0f ? static_cast<unsigned short>(static_cast<int>(v)) : 0;
}

void MP_Task_calcPixelColorGradationReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float *tr = v->gain[0], *tg = v->gain[1], *tb = v->gain[2];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* s = v->src + row;
        unsigned short* d = v->dst + row;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float R = s[0], G = s[1], B = s[2];
            // Weights apply to raw 0..65535 samples, so the sum is already a table index; the mask
            // confines it to the 65536 entries.
            const int index = static_cast<int>(v->lumr * R + v->lumg * G + v->lumb * B) & 0xffff;
            d[0] = Scaled(R * tr[index]);
            d[1] = Scaled(G * tg[index]);
            d[2] = Scaled(B * tb[index]);
        }
    }
}
} // namespace

int MP_calcPixelColorGradation(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned, unsigned, MP_Params* params)
{
    // 786432 bytes hold three tables of 65536 floats; if the block is refused, dst is not touched.
    float* tables = static_cast<float*>(MP::FilterScratch(786432));
    if (!tables)
        return -1;
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.lumr = params->lumr;
    TaskParamsV.lumg = params->lumg;
    TaskParamsV.lumb = params->lumb;
    for (int c = 0; c < 3; ++c)
    {
        TaskParamsV.rows[c] = params->p[c];
        TaskParamsV.gain[c] = tables + 65536 * c;
    }
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelColorGradation, TaskParams);
    MP::RunPacks(MP_Task_calcPixelColorGradationReduced, TaskParams, static_cast<int>(height), 8);
    return 0;
}
