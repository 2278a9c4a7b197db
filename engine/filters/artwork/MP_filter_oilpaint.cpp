// Oil painting: a sparse window (every d-th row and column) around each pixel is sampled; a pixel in
// the brightest or darkest quarter of its samples (by R + G + B) takes the window mean, the others
// keep their colour, so flat patches form while edges between them stay. The result collects in the
// engine scratch buffer and is copied to dst after the last pack.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "scheme/MP_filter_window.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
struct OilVars
{
    MP::Window win;
    const unsigned short* src = nullptr;
    unsigned short* out = nullptr;
};

TaskFuncParams TaskParams;
OilVars TaskParamsV;

struct OilSums
{
    int C; // R + G + B of the centre
    int n, darker;
    int64_t r, g, b;
};

struct OilOp
{
    const OilVars* v;

    OilSums Start(size_t at) const
    {
        const unsigned short* px = v->src + at * 3;
        return {px[0] + px[1] + px[2], 0, 0, 0, 0, 0};
    }
    void Sample(OilSums& a, int, int, size_t q) const
    {
        const unsigned short* px = v->src + q * 3;
        ++a.n;
        a.r += px[0];
        a.g += px[1];
        a.b += px[2];
        if (px[0] + px[1] + px[2] < a.C)
            ++a.darker;
    }
    void RowDone(OilSums&, int, int) const {}
    void Finish(const OilSums& a, size_t at) const
    {
        unsigned short* out = v->out + at * 3;
        if (a.n == 0)
        {
            out[0] = out[1] = out[2] = 0;
            return;
        }
        if ((a.n >> 2) < a.darker && a.darker < ((3 * a.n) >> 2))
        {
            std::memcpy(out, v->src + at * 3, 3 * sizeof(unsigned short));
            return;
        }
        const float inv = 1.0f / static_cast<float>(a.n);
        out[0] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(a.r) * inv));
        out[1] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(a.g) * inv));
        out[2] = static_cast<unsigned short>(static_cast<int>(static_cast<float>(a.b) * inv));
    }
};

void MP_Task_calcPixelOilpaintReduced(TaskFuncParams tp)
{
    const OilVars* v = static_cast<const OilVars*>(tp.vars);
    OilOp op{v};
    MP::WalkRows(v->win, op, tp.y_start, tp.y_end);
}
} // namespace

int MP_calcPixelOilpaint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const float scaled =
        500.0f * MP::SliderRow(params, 0) * params->previewscalingfactor * params->unit_kernel_multiplier;
    const int R0 = scaled >= static_cast<float>(MP::kWindowLimit) ? MP::kWindowLimit
                   : scaled > 0.0f                                ? static_cast<int>(scaled)
                                                                  : 0;
    const int d = std::max(1, MP_calcLoopstep(params->loopstep, R0, params));
    int e = R0 - R0 % d;
    if (e <= 0)
        e = 1;
    const size_t pixels = static_cast<size_t>(width) * height;
    OilVars& v = TaskParamsV;
    v.out = static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(pixels) * 6));
    MP::LoadWindow(&v.win, params, w, h, e, d);
    MP::WrapTable wrap;
    if (!v.out || !MP::BuildWindowWrap(&v.win, &wrap, MP::KernelPanorama()))
        return -1;
    v.src = src;
    TaskParams.ptr_c = params;
    TaskParams.vars = &v;
    MP::RunPacks(MP_Task_calcPixelOilpaintReduced, TaskParams, h, 1);
    // Rows of dropped tasks hold another operation's data: a cancelled run leaves dest as it was.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, v.out, pixels * 6);
    MP::FreeWrapTable(&wrap);
    return 0;
}
