/*
 * Crops, mirrors, flips and quarter-turns 16-bit buffers of one or three channels, and zeroes such
 * buffers, on the task pool. The transform entry point checks pointers, channel count and geometry
 * before it takes the engine lock, then describes the work in one job record. Slices of
 * destination rows go to the pool, and each task picks the row routine for its channel count and
 * operation. Tasks write disjoint destination rows and read the source without locking, so source
 * and destination must not overlap. The job and the sample count live on the caller's stack, which
 * is why the submitter waits before returning.
 */
#include "paint/MP_sptransform.h"

#include <algorithm>
#include <cstring>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"

namespace
{
// Shared by all slices of one transform and read-only to them; the row range travels separately in
// the task parameters. Widths and offsets are in pixels, and strides are derived by multiplying by
// channels.
struct SSPTransformJob
{
    int task;
    const uint16_t* src;
    int srcWidth;
    int srcHeight;
    int channels;
    uint16_t* dst;
    int dstWidth;
    int dstHeight;
    int left;
    int top;
};

// Square tiles for the turns: the reads of one tile's column walk stay within a few cache lines.
constexpr int kSPTransformTile = 64;

// N is a compile-time count, so the per-pixel loop has a fixed length and needs no run-time
// channel test.
template <int N> inline void SPTransformCopyPixel(uint16_t* d, const uint16_t* s)
{
    for (int c = 0; c < N; ++c)
        d[c] = s[c];
}

// Destination rows [y0, y1) of a turn: destination pixel (dx, dy) takes source pixel
// (x, y) = rotate-left ? (W - 1 - dy, dx) : (dy, H - 1 - dx).
template <int N> void SPTransformTurnRows(const SSPTransformJob& j, int y0, int y1, bool right)
{
    const size_t srcStride = static_cast<size_t>(j.srcWidth) * N;
    const size_t dstStride = static_cast<size_t>(j.dstWidth) * N;
    // Tiles are counted from the slice's own y0, so a slice never writes rows of its neighbour;
    // the last tile in each direction is cut short.
    for (int ty = y0; ty < y1; ty += kSPTransformTile)
    {
        const int tyEnd = std::min(ty + kSPTransformTile, y1);
        for (int tx = 0; tx < j.dstWidth; tx += kSPTransformTile)
        {
            const int txEnd = std::min(tx + kSPTransformTile, j.dstWidth);
            for (int dy = ty; dy < tyEnd; ++dy)
            {
                uint16_t* d = j.dst + static_cast<size_t>(dy) * dstStride + static_cast<size_t>(tx) * N;
                if (right)
                {
                    // Source column dy, rows H - 1 - dx running upwards.
                    const uint16_t* s = j.src + static_cast<size_t>(j.srcHeight - 1 - tx) * srcStride +
                                        static_cast<size_t>(dy) * N;
                    // For a source 2 wide and 3 high, destination row 0 takes column 0 at rows 2,
                    // 1, 0: the bottom left pixel becomes the top left one.
                    for (int dx = tx; dx < txEnd; ++dx, d += N, s -= srcStride)
                        SPTransformCopyPixel<N>(d, s);
                }
                else
                {
                    // Source column W - 1 - dy, rows dx running downwards.
                    const uint16_t* s = j.src + static_cast<size_t>(tx) * srcStride +
                                        static_cast<size_t>(j.srcWidth - 1 - dy) * N;
                    // With the same 2 x 3 source, destination row 0 takes column 1 at rows 0, 1,
                    // 2, so the top right pixel lands at the top left.
                    for (int dx = tx; dx < txEnd; ++dx, d += N, s += srcStride)
                        SPTransformCopyPixel<N>(d, s);
                }
            }
        }
    }
}

// Uses the source stride for both buffers, which holds because a mirror is accepted only when the
// sizes match. The source pointer starts at the row's last pixel and walks back by whole pixels,
// keeping the channel order.
template <int N> void SPTransformMirrorRows(const SSPTransformJob& j, int y0, int y1)
{
    const size_t stride = static_cast<size_t>(j.srcWidth) * N;
    for (int y = y0; y < y1; ++y)
    {
        const uint16_t* s = j.src + static_cast<size_t>(y) * stride + static_cast<size_t>(j.srcWidth - 1) * N;
        uint16_t* d = j.dst + static_cast<size_t>(y) * stride;
        for (int x = 0; x < j.srcWidth; ++x, d += N, s -= N)
            SPTransformCopyPixel<N>(d, s);
    }
}

void SPTransformCopyRows(const SSPTransformJob& j, int y0, int y1)
{
    const size_t rowBytes = static_cast<size_t>(j.dstWidth) * j.channels * sizeof(uint16_t);
    const size_t srcStride = static_cast<size_t>(j.srcWidth) * j.channels;
    const size_t dstStride = static_cast<size_t>(j.dstWidth) * j.channels;
    // Only the crop reads its rectangle; a flip takes whole rows.
    const bool flip = j.task == MP_SP_FLIP;
    const size_t left = flip ? 0 : static_cast<size_t>(j.left) * j.channels;
    for (int y = y0; y < y1; ++y)
    {
        // A flip of 4 rows reads 3, 2, 1, 0; a crop with top 5 reads row 5 for destination row 0.
        const int sy = flip ? j.srcHeight - 1 - y : y + j.top;
        std::memcpy(j.dst + static_cast<size_t>(y) * dstStride, j.src + static_cast<size_t>(sy) * srcStride + left,
                    rowBytes);
    }
}

template <int N> void SPTransformRows(const SSPTransformJob& j, int y0, int y1)
{
    switch (j.task)
    {
    case MP_SP_ROTATE_LEFT:
        SPTransformTurnRows<N>(j, y0, y1, false);
        break;
    case MP_SP_ROTATE_RIGHT:
        SPTransformTurnRows<N>(j, y0, y1, true);
        break;
    case MP_SP_MIRROR:
        SPTransformMirrorRows<N>(j, y0, y1);
        break;
    // Crop and flip both arrive here; other task values were already refused by
    // MP_SPTransformFits.
    default:
        SPTransformCopyRows(j, y0, y1);
        break;
    }
}

void MP_task_SPClearBuffer(TaskFuncParams tp)
{
    // Rows of 64 Ki samples: slice y covers samples [y << 16, (y + 1) << 16) up to the count.
    uint16_t* dst = static_cast<uint16_t*>(tp.ptr_a);
    const uint64_t count = *static_cast<const uint64_t*>(tp.ptr_b);
    const uint64_t first = static_cast<uint64_t>(tp.y_start) << 16;
    // The last row is usually partial: 100000 samples make 2 rows, whose end of 131072 is cut to
    // 100000 so that nothing past the buffer is written.
    const uint64_t last = std::min<uint64_t>(static_cast<uint64_t>(tp.y_end) << 16, count);
    if (last > first)
        std::memset(dst + first, 0, static_cast<size_t>(last - first) * sizeof(uint16_t));
}

// Submits rows [0, rows) in one slice per pool thread and waits. Not through the cancelling
// submission: a pending cancel request must not leave part of a buffer unwritten.
void SPTransformRunSlices(TaskFunc task, TaskFuncParams& tp, int rows)
{
    // Never more slices than rows, and at least one so that the division below is defined.
    const int n = std::max(1, std::min(MP_UI_GetIdealThreadCount(), rows));
    int start = 0;
    for (int i = 1; i <= n; ++i)
    {
        // The product is taken in 64 bits because rows times i can exceed an int. At i = n the
        // result is exactly rows, so no row is left over.
        const int end = static_cast<int>(static_cast<long long>(rows) * i / n);
        if (end > start)
        {
            tp.y_start = start;
            tp.y_end = end;
            CKernelThreads::AddTask(task, tp);
            start = end;
        }
    }
    // The tasks hold pointers to the caller's locals, so returning earlier would leave them
    // dangling.
    CKernelThreads::WaitTasks();
}

void MP_task_SPTransformBuffer(TaskFuncParams tp)
{
    const SSPTransformJob& j = *static_cast<const SSPTransformJob*>(tp.ptr_a);
    if (j.channels == 3)
        SPTransformRows<3>(j, tp.y_start, tp.y_end);
    else
        SPTransformRows<1>(j, tp.y_start, tp.y_end);
}
} // namespace

bool MP_SPTransformFits(int task, int srcWidth, int srcHeight, int dstWidth, int dstHeight, int left, int top)
{
    if (srcWidth < 1 || srcHeight < 1 || dstWidth < 1 || dstHeight < 1)
        return false;
    switch (task)
    {
    case MP_SP_CROP:
        // Subtracting from the source size, after left and top are known not to be negative,
        // avoids the overflow that left + dstWidth could cause. A source 100 wide with left 90
        // admits widths up to 10.
        return left >= 0 && top >= 0 && dstWidth <= srcWidth - left && dstHeight <= srcHeight - top;
    case MP_SP_MIRROR:
    case MP_SP_FLIP:
        return dstWidth == srcWidth && dstHeight == srcHeight;
    case MP_SP_ROTATE_LEFT:
    case MP_SP_ROTATE_RIGHT:
        // A quarter-turn swaps width and height.
        return dstWidth == srcHeight && dstHeight == srcWidth;
    default:
        return false;
    }
}

int MP_UI_SPTransformBuffer(int task, const uint16_t* src, int srcWidth, int srcHeight, int channels,
                            uint16_t* dst, int dstWidth, int dstHeight, int left, int top)
{
    if (!src || !dst)
        return -2;
    // Rejected requests return before the lock is taken and leave the destination untouched. The
    // row routines do no bounds checks of their own and rely on this test.
    if ((channels != 1 && channels != 3) ||
        !MP_SPTransformFits(task, srcWidth, srcHeight, dstWidth, dstHeight, left, top))
        return -7;
    MP::EngineLock lock;
    SSPTransformJob job{task, src, srcWidth, srcHeight, channels, dst, dstWidth, dstHeight, left, top};
    TaskFuncParams tp;
    tp.ptr_a = &job;
    SPTransformRunSlices(MP_task_SPTransformBuffer, tp, dstHeight);
    return 0;
}

void MP_UI_SPClearBuffer(uint16_t* dst, uint64_t count)
{
    if (!dst || count == 0)
        return;
    MP::EngineLock lock;
    TaskFuncParams tp;
    tp.ptr_a = dst;
    tp.ptr_b = &count;
    // Rounds up to whole rows: 65536 samples give 1 row, 65537 give 2.
    const uint64_t rows = (count + 0xFFFF) >> 16;
    SPTransformRunSlices(MP_task_SPClearBuffer, tp, static_cast<int>(std::min<uint64_t>(rows, 0x7FFFFFFF)));
}
