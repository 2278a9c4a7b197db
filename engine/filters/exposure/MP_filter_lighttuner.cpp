// Light tuner: reads the luminance as a relief, takes its local slope in x and y with a signed
// Gaussian derivative over the row window, and scales each pixel by a power of the cosine between
// the surface normal and a light direction placed by the user.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "filters/exposure/MP_filter_lighttuner.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;

// The phases of a run talk through this block and the one below: the luminance plane comes first,
// then the kernel rows and the power table, and the main pass reads all three.
// MP_calcPixelLightTuner fills in each field before the phase that reads it. Both blocks are
// file-level, so two runs must not overlap.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    int height;
    int radius;
    float lx, ly, lz;
    float e;
    const float* k;    // k(j) at k[j], j = -(r + 1) .. r + 1
    const float* kabs; // |k(j)|
    const int* wrap;   // panorama column map, null outside panorama mode
    unsigned short* src;
    unsigned short* dst;
    float* plane;
};
Vars TaskParamsV;

// Fills the plane that the main pass takes its slopes from. The weights are integers scaled by
// 16384 = 2^14, which the shift by 14 undoes.
void MP_TaskPre2_calcPixelLightTuner(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        float* out = v->plane + row;
        for (int x = 0; x < v->width; ++x, s += 3)
            out[x] = static_cast<float>((s[0] * w.r + s[1] * w.g + s[2] * w.b) >> 14) * kInv65535;
    }
}

// The task range counts table entries here, not image rows. Entry i holds (i / 65535)^e * (1 + e /
// 2), so the power darkens steep cosines while the gain lifts those near 1: with e = 1.001 the
// last entry is about 1.5.
void MP_TaskPre1_calcPixelLightTuner(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float gain = v->e * 0.5f + 1.0f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = std::pow(static_cast<float>(i) * kInv65535, v->e) * gain;
}

void MP_Task_calcPixelLightTunerReduced_split(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    const int w = v->width, h = v->height, r = v->radius;
    const float* k = v->k;
    const float* kabs = v->kabs;
    const float norm = std::sqrt(v->lx * v->lx + v->ly * v->ly + v->lz * v->lz);
    // Half-widths of the caller's window, limited to the kernel table (r + 1 for an even r).
    int half[2 * MP::kLightTunerMaxRadius + 1];
    int widest = 0;
    for (int dy = -r; dy <= r; ++dy)
    {
        // The kernel rows end at offset r + 1, so a wider caller window has to be cut here or
        // k[dx] would read past them.
        half[dy + r] = std::min(MP::WindowHalfWidth(params, dy), r + 1);
        widest = std::max(widest, half[dy + r]);
    }
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // Rows are cut at the top and bottom edge in panorama mode too; only columns wrap. With r
        // = 5 and h = 100, row 98 gets the offsets -5 .. 1.
        const int top = y - r < 0 ? -y : -r;
        const int bottom = y + r < h - 1 ? r : h - 1 - y;
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        const float* centre = v->plane + row;
        const unsigned short* s = v->src + row * 3;
        unsigned short* d = v->dst + row * 3;
        for (int x = 0; x < w; ++x, s += 3, d += 3)
        {
            const float c = centre[x];
            // Interior columns are neither cut nor wrapped; the border ones are, as the mode says.
            const bool inside = x >= widest && x + widest < w;
            float Gx = 0.0f, Ax = 0.0f, Gy = 0.0f, Ay = 0.0f;
            for (int dy = top; dy <= bottom; ++dy)
            {
                const int hw = half[dy + r];
                const float* prow = v->plane + static_cast<size_t>(y + dy) * static_cast<size_t>(w);
                float D = 0.0f;
                int n = 0;
                // A pixel in the interior takes this branch in panorama mode as well, since none
                // of its columns leave the row.
                if (inside || !v->wrap)
                {
                    const int lo = inside ? -hw : std::max(-hw, -x);
                    const int hi = inside ? hw : std::min(hw, w - 1 - x);
                    for (int dx = lo; dx <= hi; ++dx)
                    {
                        // Centre minus neighbour, with k positive to the right: Gx is negative
                        // where the luminance rises to the right, as the x part of a surface
                        // normal is.
                        const float delta = c - prow[x + dx];
                        Gx += delta * k[dx];
                        Ax += kabs[dx];
                        D += delta;
                    }
                    n = hi >= lo ? hi - lo + 1 : 0;
                }
                else
                {
                    for (int dx = -hw; dx <= hw; ++dx)
                    {
                        const float delta = c - prow[v->wrap[x + dx]];
                        Gx += delta * k[dx];
                        Ax += kabs[dx];
                        D += delta;
                    }
                    n = 2 * hw + 1;
                }
                // k(dy) is constant along a row, so the row's plain sum D is enough for the y
                // slope, and n equal weights go into Ay. The y slope thus costs no second pass
                // over the window.
                Gy += D * k[dy];
                Ay += static_cast<float>(n) * kabs[dy];
            }
            // Dividing by the summed magnitudes keeps the slope comparable where the border cuts
            // the window. A window one column wide has only k(0) = 0, so Ax is 0 and Gx stays 0.
            if (Ax > 0.0f)
                Gx = Gx / Ax;
            if (Ay > 0.0f)
                Gy = Gy / Ay;
            // Dot product of the normal (Gx, Gy, 1) and the light, over both lengths. lz is 0.1,
            // so norm cannot be 0.
            const float cosv =
                (v->lx * Gx + v->ly * Gy + v->lz) / (std::sqrt(Gy * Gy + Gx * Gx + 1.0f) * norm);
            // The absolute value lights a slope turned away from the light like one facing it.
            // Rounding can push the cosine to 1 or just above, hence the cap at the last table
            // entry.
            const float a = std::fabs(cosv) * 65535.0f;
            const int index = a < 65535.0f ? static_cast<int>(a) : 65535;
            const float f = MP_temp_table[index];
            for (int i = 0; i < 3; ++i)
            {
                const float out = s[i] * f;
                d[i] = out > 65535.0f ? 65535
                                      : (out > 0.0f ? static_cast<unsigned short>(static_cast<int>(out)) : 0);
            }
        }
    }
}
} // namespace

namespace MP
{
int LightTunerRadius(const MP_Params* params)
{
    // For example p[0][0] = 0.5 with both scales at 1 gives 25. The negated test below also sends
    // NaN to 1, and the upper limit is tested before the cast so that a huge size is never
    // converted to int.
    const float size =
        50.0f * params->p[0][0] * params->previewscalingfactor * params->unit_kernel_multiplier;
    if (!(size >= 1.0f))
        return 1;
    return size >= static_cast<float>(kLightTunerMaxRadius) ? kLightTunerMaxRadius : static_cast<int>(size);
}

float LightTunerKernel(int j, int r)
{
    // r must be at least 1, as t is a divisor; LightTunerRadius sees to that. The factor 1 / (t
    // pi) cancels in the main pass, where Gx and Ax both carry it.
    const float t = static_cast<float>(r * r);
    const float sign = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
    return (sign / (t * 3.1415927f)) * std::exp(-static_cast<float>(j * j) / t);
}
} // namespace MP

int MP_calcPixelLightTuner(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int r = MP::LightTunerRadius(params);
    float* plane = static_cast<float*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 4));
    if (!plane)
        return -1;
    MP::WrapTable wrap;
    const bool pano = MP::KernelPanorama();
    // The margin is r + 1, the largest half-width the main pass lets through.
    if (pano && !MP::BuildWrapTable(&wrap, w, r + 1))
        return -1;
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.radius = r;
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParamsV.plane = plane;
    TaskParamsV.wrap = pano ? wrap.at : nullptr;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunOnePack(MP_TaskPre2_calcPixelLightTuner, TaskParams, h);

    // The kernel and its magnitudes as two rows of the weight table, filled out to the widest
    // half-width the window reads (r + 1 for an even r), with room for offsets -51 .. 51.
    float* k = localexp + MP::kLightTunerMaxRadius + 1;
    float* kabs = localexp + MP_LOCALEXP_SIDE + MP::kLightTunerMaxRadius + 1;
    for (int j = -(r + 1); j <= r + 1; ++j)
    {
        k[j] = MP::LightTunerKernel(j, r);
        kabs[j] = std::fabs(k[j]);
    }
    TaskParamsV.k = k;
    TaskParamsV.kabs = kabs;

    const float p1 = params->p[1][0];
    // The small offset keeps the exponent above 0 at slider 0, where the table is close to 1
    // except for its lowest entries. e must be set before the table run below.
    TaskParamsV.e = p1 + p1 + 0.001f;
    MP::RunLutSlices(MP_TaskPre1_calcPixelLightTuner, TaskParams);
    // Sliders at 0.5 put the light straight above, so flat areas get the full gain. At p[2][0] = 1
    // and p[2][1] = 0.5 the light is (0.25, 0, 0.1), and a flat pixel has a cosine of about 0.37.
    TaskParamsV.lx = (params->p[2][0] - 0.5f) * 0.5f;
    TaskParamsV.ly = 0.5f * (params->p[2][1] - 0.5f);
    TaskParamsV.lz = 0.1f;
    MP::RunPacks(MP_Task_calcPixelLightTunerReduced_split, TaskParams, h, 1);
    if (pano)
        MP::FreeWrapTable(&wrap);
    return 0;
}
