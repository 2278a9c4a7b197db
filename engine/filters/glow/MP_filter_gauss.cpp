// Gaussian smoothing and aura: four repeated box passes stand in for a Gaussian. The aura screens the
// blur over a darkened copy and stretches the result between its darkest and brightest luminance.
// Also the glow blurs and the bloom's luminance plane, which the other glow filters share.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "filters/glow/MP_filter_glow.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "views/MP_stats.h"

using MP::kInv65535;

namespace MP
{
namespace
{
std::atomic<bool> g_blurFails{false};
}

void SetGlowBlurFailure(bool fail)
{
    g_blurFails.store(fail, std::memory_order_relaxed);
}

int GlowBlurRGB(int kernelSize, int passes, int width, int height, uint16_t* image)
{
    if (g_blurFails.load(std::memory_order_relaxed))
        return -1;
    if (width < 1 || height < 1)
        return 0;
    return MP_MT_BlurUnsignedShort3BufferKernelSize(kernelSize, passes, width, height, image, image, 6, 6) ==
                   -1
               ? -1
               : 0;
}

int GlowBlurRB(int kernelSize, int passes, int width, int height, uint16_t* image)
{
    if (g_blurFails.load(std::memory_order_relaxed))
        return -1;
    if (width < 1 || height < 1)
        return 0;
    return MP_MT_BlurUnsignedShort3RBBufferKernelSize(kernelSize, passes, width, height, image, image, 6,
                                                      6) == -1
               ? -1
               : 0;
}

int GlowBlurLayer(int kernelSize, int passes, int width, int height, int16_t* layer, bool panorama)
{
    if (g_blurFails.load(std::memory_order_relaxed))
        return -1;
    if (width < 1 || height < 1)
        return 0;
    if (!panorama)
        return MP_MT_BlurSignedShortBufferKernelSize(kernelSize, passes, width, height, layer, layer, 2, 2) ==
                       -1
                   ? -1
                   : 0;
    // The wrapping blur reads its size and pass count from a block of its own.
    MP_Params* block = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    if (!block)
        return -1;
    block->p[0][0] = static_cast<float>(kernelSize);
    block->p[1][0] = static_cast<float>(passes);
    const int rc = MP_BlurSignedShortBufferNoClip(width, height, layer, layer, 2, 2, block);
    std::free(block);
    return rc == -1 ? -1 : 0;
}
} // namespace MP

void MP_TaskPre2_calcPixelBloom(TaskFuncParams tp)
{
    const MP::BloomPlaneVars* v = static_cast<const MP::BloomPlaneVars*>(tp.vars);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    const bool adaptive = MP_UI_GetAdaptiveLumPerPixelMode() > 0 && v->colmap;
    const MP::LumWeights w = MP::QWeights(params, 16384.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        unsigned short* out = v->plane + row;
        if (adaptive)
        {
            const unsigned short* c = v->colmap + row * 3;
            for (int x = 0; x < v->width; ++x, s += 3, c += 3)
            {
                // A 32-bit sum as the map's weights (at most 32768 together) keep it; wrapped, not
                // undefined, for a map that does not.
                const int64_t sum = static_cast<int64_t>(c[0]) * s[0] + static_cast<int64_t>(c[1]) * s[1] +
                                    static_cast<int64_t>(c[2]) * s[2];
                out[x] = static_cast<unsigned short>(static_cast<int32_t>(static_cast<uint32_t>(sum)) >> 15);
            }
        }
        else
        {
            for (int x = 0; x < v->width; ++x, s += 3)
                out[x] = static_cast<unsigned short>((static_cast<int64_t>(s[0]) * w.r +
                                                      static_cast<int64_t>(s[1]) * w.g +
                                                      static_cast<int64_t>(s[2]) * w.b) >>
                                                     14);
        }
    }
}

namespace
{
struct GaussVars
{
    int width = 0;
    int height = 0;
    float intensity = 0.0f; // aura: glow weight c
    float gamma = 1.0f;     // aura: darkening exponent
    float lummin = 0.0f;
    float lummax = 0.0f;
    const unsigned short* src = nullptr;
    unsigned short* work = nullptr;
    unsigned short* dst = nullptr;
};

TaskFuncParams TaskParams;
GaussVars TaskParamsV;

const GaussVars* Vars(const TaskFuncParams& tp)
{
    return static_cast<const GaussVars*>(tp.vars);
}

size_t RowSpan(const GaussVars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// Radius of both operators: (int)(p^1.3 M 0.48), M the shorter side; at most half the shorter side.
int GaussRadius(const MP_Params* params, int w, int h)
{
    const float M = static_cast<float>(std::min(w, h));
    return static_cast<int>(std::pow(MP::SliderRow(params, 0), 1.3f) * M * 0.48f);
}

// The working copy: the source, blurred by four box passes of r / 4. False when memory is missing
// (for the copy or inside the blur).
unsigned short* BlurredCopy(const unsigned short* src, int w, int h, int r)
{
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 6;
    unsigned short* work = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    if (!work)
        return nullptr;
    std::memcpy(work, src, bytes);
    if (r / 4 > 0 && MP::GlowBlurRGB(r, 4, w, h, work) != 0)
    {
        std::free(work);
        return nullptr;
    }
    return work;
}
} // namespace

void MP_Task_calcPixelGaussSmoothReduced(TaskFuncParams tp)
{
    const GaussVars* v = Vars(tp);
    for (size_t i = RowSpan(v, tp.y_start), end = RowSpan(v, tp.y_end); i < end; ++i)
        v->dst[i] = static_cast<unsigned short>(
            static_cast<int>(static_cast<float>(v->work[i]) * kInv65535 * 65535.0f));
}

void MP_TaskPre1_calcPixelGaussAura(TaskFuncParams tp)
{
    const float g = Vars(tp)->gamma;
    for (int k = tp.y_start; k < tp.y_end; ++k)
        MP_temp_table[k] = std::pow(static_cast<float>(k) * kInv65535, g);
}

// The screen blend goes back into the working copy: each sample reads only its own blurred value.
void MP_Task_calcPixelGaussAuraReduced(TaskFuncParams tp)
{
    const GaussVars* v = Vars(tp);
    const float c = v->intensity;
    for (size_t i = RowSpan(v, tp.y_start), end = RowSpan(v, tp.y_end); i < end; ++i)
    {
        const float a = MP_temp_table[v->src[i]];
        const float b = static_cast<float>(v->work[i]);
        const float screen = 1.0f - (1.0f - a) * (b * -kInv65535 + 1.0f);
        v->work[i] = MP::ToSample((screen - a) * c + a);
    }
}

// The automatic black and white point, table in MP_itemp_table.
void MP_TaskPre3_calcPixelGaussAura(TaskFuncParams tp)
{
    const GaussVars* v = Vars(tp);
    const float d = v->lummax - v->lummin;
    const float f = d > 0.0f ? 1.0f / d : 1.0f;
    for (int k = tp.y_start; k < tp.y_end; ++k)
    {
        const float x = (static_cast<float>(k) * kInv65535 - v->lummin) * f;
        MP_itemp_table[k] = x < 0.0f ? 0 : (x > 1.0f ? 65535 : static_cast<int>(x * 65535.0f));
    }
}

void MP_TaskStretch_calcPixelGaussAura(TaskFuncParams tp)
{
    const GaussVars* v = Vars(tp);
    for (size_t i = RowSpan(v, tp.y_start), end = RowSpan(v, tp.y_end); i < end; ++i)
        v->dst[i] = static_cast<unsigned short>(MP_itemp_table[v->work[i]]);
}

int MP_calcPixelGaussSmooth(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    unsigned short* work = BlurredCopy(src, w, h, GaussRadius(params, w, h));
    if (!work)
        return -1;
    GaussVars& v = TaskParamsV;
    v.width = w;
    v.height = h;
    v.work = work;
    v.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunPacks(MP_Task_calcPixelGaussSmoothReduced, TaskParams, h, 1);
    std::free(work);
    return 0;
}

int MP_calcPixelGaussAura(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                          unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    GaussVars& v = TaskParamsV;
    v.width = w;
    v.height = h;
    v.intensity = MP::SliderRow(params, 1);
    v.gamma = MP::SliderRow(params, 2) * 3.0f + 1.0f;
    unsigned short* work = BlurredCopy(src, w, h, GaussRadius(params, w, h));
    if (!work)
        return -1;
    v.src = src;
    v.work = work;
    v.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunLutSlices(MP_TaskPre1_calcPixelGaussAura, TaskParams);
    MP::RunPacks(MP_Task_calcPixelGaussAuraReduced, TaskParams, h, 4);
    // The blend stays in the working copy until the stretch, so dest is written once, at the end, and
    // nothing after the blend can fail.
    std::memset(params->p, 0, sizeof(params->p));
    MP_UI_GetMinMaxLuminance(work, &params->lummin, &params->lummax, static_cast<float>(w),
                             static_cast<float>(h));
    v.lummin = params->lummin;
    v.lummax = params->lummax;
    MP::RunLutSlices(MP_TaskPre3_calcPixelGaussAura, TaskParams);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        MP::RunOnePack(MP_TaskStretch_calcPixelGaussAura, TaskParams, h);
    std::free(work);
    return 0;
}
