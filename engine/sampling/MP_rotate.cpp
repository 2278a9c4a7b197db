// The rotation: a sine table over a full turn, then every destination row looks its source position up
// through the table and samples it bilinearly. The result is built in a temporary image, so source and
// destination may be the same buffer.
#include "sampling/MP_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_interpol.h"

namespace
{
TaskFuncParams TaskParams;

struct RotateVars
{
    int width;
    int height;
    const unsigned short* src;
    unsigned short* out;
    float offset;
    float twist;
    float scale;
    float cx;
    float cy;
};
RotateVars TaskParamsV;

void MP_TaskPre1_RotateBuffer(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp_table[i] = sinf(static_cast<float>(i) * (1.0f / 65535.0f) * 2.0f * 3.1415927f);
}

// Table index of the source direction of (dx, dy) at distance r.
inline int DirectionIndex(const RotateVars& v, float dx, float dy, float r)
{
    const float a = (v.twist * r + (atan2f(dy, dx) + v.offset)) * 10430.378f;
    // Angles come from finite sizes; a non-finite one (a NaN argument) looks straight up the table.
    if (!(std::fabs(a) < 2147483520.0f))
        return 0;
    return static_cast<int>(a) & 0xFFFF;
}

template <bool Seamless> void RotateRows(const TaskFuncParams& tp)
{
    const RotateVars& v = *static_cast<const RotateVars*>(tp.vars);
    const float fw = static_cast<float>(v.width), fh = static_cast<float>(v.height);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* out = v.out + static_cast<size_t>(y) * static_cast<size_t>(v.width) * 3;
        const float dy = static_cast<float>(y) - v.cy;
        for (int x = 0; x < v.width; ++x, out += 3)
        {
            const float dx = static_cast<float>(x) - v.cx;
            const float r = sqrtf(dx * dx + dy * dy) * v.scale;
            const int k = DirectionIndex(v, dx, dy, r);
            const float sx = v.cx - MP_temp_table[k] * r;
            const float sy = MP_temp_table[(k + 16384) & 0xFFFF] * r + v.cy;
            MP_float3 c;
            if (Seamless)
                c = MP_tex2D16intBilinearSeemless(v.width, v.height, v.src, sx, sy);
            else if (sx >= 0.0f && sx < fw && sy >= 0.0f && sy < fh)
                c = MP_tex2D16intBilinear(v.width, v.height, v.src, sx, sy);
            else
                c = MP_float3{0.0f, 0.0f, 0.0f};
            out[0] = static_cast<unsigned short>(static_cast<int>(65535.0f * c.x));
            out[1] = static_cast<unsigned short>(static_cast<int>(65535.0f * c.y));
            out[2] = static_cast<unsigned short>(static_cast<int>(65535.0f * c.z));
        }
    }
}

void MP_Task_RotateBuffer(TaskFuncParams tp)
{
    RotateRows<false>(tp);
}

void MP_Task_RotateBufferSeemless(TaskFuncParams tp)
{
    RotateRows<true>(tp);
}
} // namespace

int MP_UI_RotateBuffer(int width, int height, const unsigned short* src, unsigned short* dst, int seamless,
                       float angle, float twirl, float zoom, float centreX, float centreY)
{
    if (!src || !dst)
        return -1;
    if (width < 1 || height < 1)
        return 0;
    MP::EngineLock lock;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    // Taken through the filters' allocation entry so that tests can make it fail like the filters' own.
    unsigned short* temp = static_cast<unsigned short*>(MP::FilterMalloc(bytes));
    if (!temp)
        return -1;
    TaskParams.vars = &TaskParamsV;
    MP::RunTableSlices(MP_TaskPre1_RotateBuffer, TaskParams);

    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.src = src;
    TaskParamsV.out = temp;
    TaskParamsV.offset = (angle - 0.75f) * 2.0f * 3.1415927f;
    TaskParamsV.twist = (1.0f - twirl - 0.5f) * 0.01f;
    TaskParamsV.scale = (1.0f / (1.0f + zoom)) * 0.9995f;
    TaskParamsV.cx = static_cast<float>(width) * centreX;
    TaskParamsV.cy = static_cast<float>(height) * centreY;
    TaskParams.vars = &TaskParamsV;
    MP::RunBands(seamless ? MP_Task_RotateBufferSeemless : MP_Task_RotateBuffer, TaskParams, height);
    // A cancel drops the bands: the temporary image is then not filled and must not reach dst.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, temp, bytes);
    std::free(temp);
    return 0;
}

namespace
{
struct StackVars
{
    int width;
    int height;
    unsigned int* accumulator;
    const unsigned short* image;
};
StackVars StackParamsV;

struct GeometryVars
{
    int width;
    int height;
    unsigned short* image;
    short* mask;
};
GeometryVars GeometryParamsV;

void MP_Task_calcPixelAddToStack(TaskFuncParams tp)
{
    const StackVars& v = *static_cast<const StackVars*>(tp.vars);
    const size_t rowSamples = static_cast<size_t>(v.width) * 3;
    unsigned int* acc = v.accumulator + static_cast<size_t>(tp.y_start) * rowSamples;
    const unsigned short* img = v.image + static_cast<size_t>(tp.y_start) * rowSamples;
    const size_t n = static_cast<size_t>(tp.y_end - tp.y_start) * rowSamples;
    for (size_t i = 0; i < n; ++i)
        acc[i] += img[i];
}

void MP_Task_calcPixelGeomtriesBorder(TaskFuncParams tp)
{
    static const int kOffsets[13][2] = {{0, -2}, {-1, -1}, {0, -1}, {1, -1}, {-2, 0}, {-1, 0}, {0, 0},
                                        {1, 0},  {2, 0},   {-1, 1}, {0, 1},  {1, 1},  {0, 2}};
    const GeometryVars& v = *static_cast<const GeometryVars*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        unsigned short* out = v.image + static_cast<size_t>(y) * static_cast<size_t>(v.width) * 3;
        for (int x = 0; x < v.width; ++x, out += 3)
        {
            bool outside = false, inside = false;
            for (const auto& o : kOffsets)
            {
                const int sx = std::min(v.width - 1, std::max(0, x + o[0]));
                const int sy = std::min(v.height - 1, std::max(0, y + o[1]));
                if (v.mask[static_cast<size_t>(sy) * static_cast<size_t>(v.width) + static_cast<size_t>(sx)] == 0)
                    outside = true;
                else
                    inside = true;
            }
            if (outside && inside)
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<unsigned short>((out[c] + 65535u) >> 1);
        }
    }
}

void MP_Task_calcPixelGeomtries(TaskFuncParams tp)
{
    const GeometryVars& v = *static_cast<const GeometryVars*>(tp.vars);
    const size_t w = static_cast<size_t>(v.width);
    std::memset(v.mask + static_cast<size_t>(tp.y_start) * w, 0,
                static_cast<size_t>(tp.y_end - tp.y_start) * w * sizeof(short));
}
} // namespace

int MP_UI_calcAddToStack(int width, int height, unsigned int* accumulator, const unsigned short* image)
{
    if (!accumulator || !image || width < 1 || height < 1)
        return 0;
    MP::EngineLock lock;
    StackParamsV = StackVars{width, height, accumulator, image};
    TaskFuncParams tp;
    tp.vars = &StackParamsV;
    MP::RunRowSlices(MP_Task_calcPixelAddToStack, tp, height);
    return 0;
}

int MP_UI_calcPixelGeomtriesBorder(int width, int height, unsigned short* image, const short* mask)
{
    if (!image || !mask || width < 1 || height < 1)
        return 0;
    MP::EngineLock lock;
    GeometryParamsV = GeometryVars{width, height, image, const_cast<short*>(mask)};
    TaskFuncParams tp;
    tp.vars = &GeometryParamsV;
    MP::RunBands(MP_Task_calcPixelGeomtriesBorder, tp, height);
    return 0;
}

int MP_UI_calcPixelGeomtries(int width, int height, unsigned short* unusedImage, short* mask, float unusedA,
                             float unusedB, float unusedC)
{
    (void)unusedImage;
    (void)unusedA;
    (void)unusedB;
    (void)unusedC;
    if (!mask || width < 1 || height < 1)
        return 0;
    MP::EngineLock lock;
    GeometryParamsV = GeometryVars{width, height, nullptr, mask};
    TaskFuncParams tp;
    tp.vars = &GeometryParamsV;
    MP::RunBands(MP_Task_calcPixelGeomtries, tp, height);
    return 0;
}
