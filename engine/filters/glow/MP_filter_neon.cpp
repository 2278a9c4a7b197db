// Neon light and soft RGB contrast: a layer of signed 16-bit values is blurred by two box passes and
// mixed back into the image.
//
// Neon light: pixels whose colour direction lies near the glow colour form a mask; the blurred mask
// adds the glow colour over a darkened copy of the image.
// Soft RGB contrast: each channel is overlaid with its own blurred half-value plane; the ratio of the
// overlay to the pixel is applied with the glow strength, in the share of a mask over the channel mean.
//
// Both report -1 with the destination as it was when a layer or its blur cannot get memory.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "filters/glow/MP_filter_glow.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

using MP::kInv65535;

namespace
{
// The single-precision value of 1/32767.
constexpr float kInv32767 = 3.051851e-5f;

struct NeonVars
{
    int width = 0;
    int height = 0;
    float k = 0.0f;      // neon strength; soft contrast: glow l
    float darken = 1.0f; // neon exponent D
    float col[3] = {};   // neon glow colour
    const unsigned short* src = nullptr;
    unsigned short* dst = nullptr;
    int16_t* layer = nullptr; // neon mask; soft contrast: red, green and blue planes in a row
};

TaskFuncParams TaskParams;
NeonVars TaskParamsV;

const NeonVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const NeonVars*>(tp.vars);
}

size_t Pixels(const NeonVars* v)
{
    return static_cast<size_t>(v->width) * static_cast<size_t>(v->height);
}
} // namespace

void MP_pre2Task_calcPixelNeonLight(TaskFuncParams tp)
{
    const float D = Vars(tp)->darken;
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = std::pow(static_cast<float>(k) * kInv65535, D);
}

void MP_pre1Task_calcPixelNeonLight(TaskFuncParams tp)
{
    const NeonVars* v = Vars(tp);
    const MP_float3 ref = MP_normalize(v->col[0] + 0.001f, v->col[1] + 0.001f, v->col[2] + 0.001f);
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width);
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width);
    for (size_t i = first; i < end; ++i)
    {
        const unsigned short* s = v->src + i * 3;
        const float r = static_cast<float>(s[0]) * kInv65535 + 0.001f;
        const float g = static_cast<float>(s[1]) * kInv65535 + 0.001f;
        const float b = static_cast<float>(s[2]) * kInv65535 + 0.001f;
        const float n = 1.0f / std::sqrt(r * r + g * g + b * b);
        const float d =
            std::max(std::max(std::fabs(ref.x - r * n), std::fabs(ref.y - g * n)), std::fabs(ref.z - b * n));
        const float t = (1.0f - d) - 0.4f;
        int16_t mask = 0;
        if (t >= 0.0f)
        {
            const float t1 = t / 0.6f;
            const float p = ((t1 * t1) * t1) * t1;
            mask = p > 1.0f ? 32767 : static_cast<int16_t>(static_cast<int>(p * 32767.0f));
        }
        v->layer[i] = mask;
    }
}

void MP_Task_calcPixelNeonLightReduced(TaskFuncParams tp)
{
    const NeonVars* v = Vars(tp);
    const float ok = kInv32767 * v->k;
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width);
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width);
    for (size_t i = first; i < end; ++i)
    {
        const float o = ok * static_cast<float>(v->layer[i]);
        const unsigned short* s = v->src + i * 3;
        unsigned short* d = v->dst + i * 3;
        for (int ch = 0; ch < 3; ++ch)
        {
            const float x = v->col[ch] * o + MP_temp_table[s[ch]];
            d[ch] = x > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x * 65535.0f));
        }
    }
}

void MP_TaskPre1_calcPixelSoftRGBContrast(TaskFuncParams tp)
{
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, static_cast<const MP_Params*>(tp.ptr_c)->p[2]);
}

void MP_TaskPre2_calcPixelSoftRGBContrast(TaskFuncParams tp)
{
    const NeonVars* v = Vars(tp);
    const size_t N = Pixels(v);
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width);
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width);
    for (size_t i = first; i < end; ++i)
        for (int ch = 0; ch < 3; ++ch)
            v->layer[ch * N + i] = static_cast<int16_t>(v->src[i * 3 + ch] >> 1);
}

void MP_TaskLayer_calcPixelSoftRGBContrastReduced(TaskFuncParams tp)
{
    const NeonVars* v = Vars(tp);
    const size_t N = Pixels(v);
    const float l = v->k;
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width);
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width);
    for (size_t i = first; i < end; ++i)
    {
        unsigned short* d = v->dst + i * 3;
        const float s[3] = {static_cast<float>(d[0]) * kInv65535, static_cast<float>(d[1]) * kInv65535,
                            static_cast<float>(d[2]) * kInv65535};
        const int index = static_cast<int>(((s[0] + s[1]) + s[2]) * 0.3333f * 65535.0f);
        const float C = MP_temp2_table[index & 0xFFFF];
        for (int ch = 0; ch < 3; ++ch)
        {
            const float b = static_cast<float>(v->layer[ch * N + i]) * kInv32767;
            const float o = s[ch] < 0.5f ? 2.0f * s[ch] * b : (1.0f - s[ch]) * -2.0f * (1.0f - b) + 1.0f;
            const float G = (o / (s[ch] + 0.001f)) * l + (1.0f - l);
            const float E = std::min(1.0f, std::max(0.0f, G) * s[ch]);
            d[ch] = static_cast<unsigned short>(static_cast<int>((s[ch] * (1.0f - C) + E * C) * 65535.0f));
        }
    }
}

int MP_calcPixelNeonLight(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    int16_t* mask = static_cast<int16_t*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 6));
    if (!mask)
        return -1;
    NeonVars& v = TaskParamsV;
    v.width = w;
    v.height = h;
    v.k = 5.0f * MP::SliderRow(params, 0);
    const float p2 = MP::SliderRow(params, 2);
    v.darken = p2 * p2 * 10.0f + 1.0f;
    for (int c = 0; c < 3; ++c)
        v.col[c] = MP::Slider(params->p[3][2 + c]);
    v.src = src;
    v.dst = dst;
    v.layer = mask;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunLutSlices(MP_pre2Task_calcPixelNeonLight, TaskParams);
    MP::RunPacks(MP_pre1Task_calcPixelNeonLight, TaskParams, h, 0);
    const float T = std::max(
        static_cast<float>(std::max(w, h)) * (0.1f * MP::SliderRow(params, 1) + 0.025f) * 0.48f - 1.0f, 2.0f);
    if (MP::GlowBlurLayer(static_cast<int>(T), 2, w, h, mask, MP::KernelPanorama()) != 0)
        return -1;
    MP::RunPacks(MP_Task_calcPixelNeonLightReduced, TaskParams, h, 8);
    return 0;
}

int MP_calcPixelSoftRGBContrast(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(width) * height;
    int16_t* planes = static_cast<int16_t*>(MP::FilterMalloc(pixels * 6));
    if (!planes)
        return -1;
    NeonVars& v = TaskParamsV;
    v.width = w;
    v.height = h;
    v.k = std::fabs(2.0f * MP::SliderRow(params, 1));
    // The layer comes from src; dst takes src only once nothing can fail any more, so a failed run
    // leaves it as it was.
    v.src = src;
    v.dst = dst;
    v.layer = planes;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunLutSlices(MP_TaskPre1_calcPixelSoftRGBContrast, TaskParams);
    MP::RunPacks(MP_TaskPre2_calcPixelSoftRGBContrast, TaskParams, h, 0);
    const int K = 2 * static_cast<int>(static_cast<float>(std::max(w, h)) *
                                       (0.025f * MP::SliderRow(params, 0) + 0.005f) * 0.5f);
    const bool pano = MP::KernelPanorama();
    for (int c = 0; c < 3; ++c)
        if (MP::GlowBlurLayer(K, 2, w, h, planes + c * pixels, pano) != 0)
        {
            std::free(planes);
            return -1;
        }
    if (src != dst)
        std::memcpy(dst, src, pixels * 6);
    MP::RunPacks(MP_TaskLayer_calcPixelSoftRGBContrastReduced, TaskParams, h, 8);
    std::free(planes);
    return 0;
}
