// The work picture of mask picking: the source image (luminance picking) or its colour directions
// (colour picking), blurred, kept between picks while size and mode stay. A changed image of the same
// size is not noticed until the picture is released (the painter releases it when it stops, the
// engine at shutdown).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "paint/MP_paint.h"
#include "paint/MP_paintwork.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_blur.h"

unsigned short* MP_SP_CreateMaskBuffer = nullptr;
int MP_SP_CreateMaskBufferSizeX = 0;
int MP_SP_CreateMaskBufferSizeY = 0;
int MP_SP_CreateMaskBufferMode = -1;

namespace
{
struct MaskBufferVars
{
    int width = 0;
    const unsigned short* image = nullptr;
    unsigned short* picture = nullptr;
};
TaskFuncParams TaskParams;
MaskBufferVars TaskParamsV;

// Blur size of the picture by its pixel count: per-pass radius 1, 2 or 3 over two passes.
int PickBlurSize(int w, int h)
{
    const double pixels = static_cast<double>(w) * static_cast<double>(h);
    if (pixels < 3000000.0)
        return 2;
    if (pixels < 18000000.0)
        return 4;
    return 6;
}
} // namespace

// Rows of the colour directions: each channel squared (plus 0.001), the triple scaled to length 65535.
void MP_task_CreateMaskBuffer(TaskFuncParams tp)
{
    const MaskBufferVars& v = *static_cast<const MaskBufferVars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * v.width * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * v.width * 3;
    for (size_t i = first; i < end; i += 3)
    {
        const float r = static_cast<float>(v.image[i]) / 65535.0f;
        const float g = static_cast<float>(v.image[i + 1]) / 65535.0f;
        const float b = static_cast<float>(v.image[i + 2]) / 65535.0f;
        const float l = r * r + 0.001f;
        const float m = g * g + 0.001f;
        const float o = b * b + 0.001f;
        const float t = std::sqrt(l * l + m * m + o * o);
        v.picture[i] = static_cast<unsigned short>(static_cast<int>(l * 65535.0f / t));
        v.picture[i + 1] = static_cast<unsigned short>(static_cast<int>(m * 65535.0f / t));
        v.picture[i + 2] = static_cast<unsigned short>(static_cast<int>(o * 65535.0f / t));
    }
}

namespace
{
void CopyRows(TaskFuncParams tp)
{
    const MaskBufferVars& v = *static_cast<const MaskBufferVars*>(tp.vars);
    const size_t first = static_cast<size_t>(tp.y_start) * v.width * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * v.width * 3;
    std::memcpy(v.picture + first, v.image + first, (end - first) * sizeof(unsigned short));
}
} // namespace

unsigned short* MP_UI_AllocCreateMaskBuffer(int w, int h, const unsigned short* image, int mode)
{
    if (w < 1 || h < 1)
        return nullptr;
    MP::EngineLock lock;
    if (MP_SP_CreateMaskBuffer && w == MP_SP_CreateMaskBufferSizeX && h == MP_SP_CreateMaskBufferSizeY &&
        mode == MP_SP_CreateMaskBufferMode)
        return MP_SP_CreateMaskBuffer;
    if (!image)
        return nullptr;
    MP_UI_ReleaseCreateMaskBuffer();
    const uint64_t samples = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 3u;
    if (samples > SIZE_MAX / sizeof(unsigned short))
        return nullptr;
    auto* picture = static_cast<unsigned short*>(MP::paint::Malloc(samples * sizeof(unsigned short)));
    if (!picture)
        return nullptr;

    TaskParamsV.width = w;
    TaskParamsV.image = image;
    TaskParamsV.picture = picture;
    TaskParams.vars = &TaskParamsV;
    MP::paint::RunSlices(mode == 1 ? MP_task_CreateMaskBuffer : CopyRows, TaskParams, 0, h);

    const int blur = PickBlurSize(w, h);
    MP_MT_BlurUnsignedShort3BufferKernelSize(blur, 2, w, h, picture, picture, 6, 6);
    if (MP::paint::VerboseExactly1())
        printf("MP ---> MP_UI_AllocCreateMaskBuffer - Blursize: %d \r\n", blur);

    MP_SP_CreateMaskBuffer = picture;
    MP_SP_CreateMaskBufferSizeX = w;
    MP_SP_CreateMaskBufferSizeY = h;
    MP_SP_CreateMaskBufferMode = mode;
    return picture;
}

void MP_UI_ReleaseCreateMaskBuffer()
{
    MP::EngineLock lock;
    std::free(MP_SP_CreateMaskBuffer);
    MP_SP_CreateMaskBuffer = nullptr;
    MP_SP_CreateMaskBufferSizeX = 0;
    MP_SP_CreateMaskBufferSizeY = -1;
    if (MP::paint::VerboseExactly1())
        printf("MP ---> MP_UI_ReleaseCreateMaskBuffer \r\n");
}
