// Colour map of the adaptive-luminance mode: each pixel's colour shares raised to a power chosen by the
// mode bits (summing to about 32767), then blurred in place with the pooled RGB box blur.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "kernels/MP_kernelhelpers.h"
#include "runtime/kernelthreads.h"

namespace
{
// Filled once before the rows are sliced; the tasks reach it through tp.vars and only read it.
struct ColmapVars
{
    int width;
    int height;
    unsigned short* src;
    unsigned short* dst;
    int srcStep; // samples per source pixel
    int dstStep; // samples per destination pixel
    int mode;    // adaptive-luminance mode bits
};

// One shared copy for the whole program, so both blocks are filled and used while
// MP_calcTMcalcColmap holds the engine lock.
TaskFuncParams TaskParams;
ColmapVars TaskParamsV;
} // namespace

// Returns false and leaves out untouched when mode has none of the four power bits. All three
// inputs are read before out is written, so in and out may be the same pixel.
bool MP::ColmapShares(const unsigned short* in, unsigned short* out, int mode)
{
    static constexpr int kBits[4] = {0x100, 0x200, 0x400, 0x800};
    // The 0.001 offset keeps the sum above zero: a black pixel gets three equal shares of 10922
    // instead of 0 / 0.
    const float r = in[0] * 1.5259022e-05f + 0.001f;
    const float g = in[1] * 1.5259022e-05f + 0.001f;
    const float b = in[2] * 1.5259022e-05f + 0.001f;
    bool written = false;
    // A later bit overwrites an earlier one.
    for (int q = 1; q <= 4; ++q)
    {
        if (!(mode & kBits[q - 1]))
            continue;
        const float rq = std::pow(r, static_cast<float>(q));
        const float gq = std::pow(g, static_cast<float>(q));
        const float bq = std::pow(b, static_cast<float>(q));
        // Shares 0.5, 0.25, 0.25 with q = 2 become 21844, 5461, 5461; truncation is why the sum
        // can fall just short of 32767.
        const float k = 32767.0f / (rq + gq + bq);
        out[0] = static_cast<unsigned short>(static_cast<int>(rq * k));
        out[1] = static_cast<unsigned short>(static_cast<int>(gq * k));
        out[2] = static_cast<unsigned short>(static_cast<int>(bq * k));
        written = true;
    }
    return written;
}

extern "C" void MP_task_calcTMcalcColmap(TaskFuncParams tp)
{
    const ColmapVars& v = *static_cast<const ColmapVars*>(tp.vars);
    if ((v.mode & 0xF00) == 0)
        return;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // Widening to size_t before the multiplications keeps the row offset of a large image from
        // overflowing int.
        const unsigned short* s = v.src + static_cast<size_t>(y) * v.width * v.srcStep;
        unsigned short* d = v.dst + static_cast<size_t>(y) * v.width * v.dstStep;
        for (int x = 0; x < v.width; ++x, s += v.srcStep, d += v.dstStep)
            MP::ColmapShares(s, d, v.mode);
    }
}

extern "C" void MP_calcTMcalcColmap(unsigned short* src, unsigned short* dst, int width, int height,
                                    int srcPixelBytes, int pixelBytes, float scale)
{
    if (!src || !dst || width < 1 || height < 1)
        return;
    MP::EngineLock lock;
    const int mode = MP_UI_GetAdaptiveLumPerPixelMode();
    // The highest set bit wins, because the tests run upwards: 0x20 together with 0x80 gives 4
    // passes.
    int passes = 1;
    if (mode & 0x20)
        passes = 2;
    if (mode & 0x40)
        passes = 3;
    if (mode & 0x80)
        passes = 4;
    float f = 0.2f;
    if (mode & 0x1000)
        f = 0.05f;
    if (mode & 0x2000)
        f = 0.1f;

    // Bytes become 16-bit samples, so 8 bytes per pixel is a step of 4; the floor of 3 matches the
    // three samples ColmapShares touches.
    TaskParamsV = {width, height, src, dst, std::max(3, srcPixelBytes / 2), std::max(3, pixelBytes / 2),
                   mode};
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
    MP::RunRowSlices(MP_task_calcTMcalcColmap, TaskParams, height);

    // An 800-pixel short side with f = 0.2 and scale 1 gives a kernel of 160. The 1.0e9 cap keeps
    // the int cast in range, a non-finite side counts as 0, and the floor of `passes` keeps the
    // blur radius K / n at 1 or more.
    const float side = static_cast<float>(std::min(width, height)) * (f * scale);
    const int kernel = std::max(passes, std::isfinite(side) ? static_cast<int>(std::min(side, 1.0e9f)) : 0);
    MP_MT_BlurUnsignedShort3BufferKernelSize(kernel, passes, width, height, dst, dst, srcPixelBytes,
                                             pixelBytes);
}
