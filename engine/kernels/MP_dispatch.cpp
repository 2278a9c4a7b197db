// The processor dispatcher: from a kernel name to the kernel function.
#include "kernels/MP_dispatch.h"

#include <cstdio>
#include <cstring>

#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace MP
{
// Finds a pixel kernel by its exact name and calls it, on one picture or on a batch. Both run
// entries take the engine lock, store the progress range in the three globals below and only then
// check their pointers, so a call that returns -2 has still replaced the range. A batch goes to a
// multi-picture kernel when name, counts and pixel sizes fit; otherwise it loops over the
// single-picture entry. That entry takes the lock again while the batch holds it, so the lock must
// allow nesting on one thread.
int _category = 0;
float _progressstart = 0.0f;
float _progressdelta = 0.0f;

int RunKernelRows(const KernelRow* rows, int count, const char* name, unsigned int width, unsigned int height,
                  unsigned short* src, unsigned short* dst, unsigned int srcPixelBytes,
                  unsigned int dstPixelBytes, MP_Params* params)
{
    int result = 0;
    if (!rows || !name)
        return result;
    // Whole names only: a truncated or empty name from a preset must not run a run of kernels.
    for (int i = 0; i < count; ++i)
    {
        if (std::strcmp(rows[i].name, name) != 0)
            continue;
        if (rows[i].kernel)
        {
            // The loop goes on after a match, so a later row of the same name overwrites this
            // status, even an error.
            result = rows[i].kernel(width, height, src, dst, srcPixelBytes, dstPixelBytes, params);
        }
        else
        {
            std::printf("MP_UI_executeKernel: %s not built\r\n", name);
            std::fflush(stdout);
        }
    }
    return result;
}
} // namespace MP

int MP_UI_executeKernel(const char* name, unsigned int width, unsigned int height, unsigned short* src,
                        unsigned short* dst, unsigned int srcPixelBytes, unsigned int dstPixelBytes,
                        MP_Params* params, int category, float progressStart, float progressDelta)
{
    MP::EngineLock lock;
    // Stored first, also for a call that fails below.
    MP::_category = category;
    MP::_progressstart = progressStart;
    MP::_progressdelta = progressDelta;
    if (!src || !dst || !name)
        return -2;
    return MP::RunKernelRows(MP::KernelTable(), MP::kDispatcherRows, name, width, height, src, dst,
                             srcPixelBytes, dstPixelBytes, params);
}

namespace
{
struct SFramesRow
{
    const char* name;
    MP_KernelFramesFunction* kernel;
    unsigned int dstPixelBytes; // every form reads RGB16
};
const SFramesRow kFramesRows[] = {
    {"MP_calcPixelDeNoiseLumHD", MP_calcPixelDeNoiseLumHDFrames, 6},
    {"MP_calcPixelFastHDRentropy", MP_calcPixelFastHDRentropyFrames, 2},
    {"MP_calcPixelFastHDRmaxentropy", MP_calcPixelFastHDRmaxentropyFrames, 2},
    {"MP_calcPixelFastHDRabsdist", MP_calcPixelFastHDRabsdistFrames, 2},
    {"MP_calcPixelFastHDRrgbabsdist", MP_calcPixelFastHDRrgbabsdistFrames, 2},
    {"MP_calcPixelFastHDRdistance", MP_calcPixelFastHDRdistanceFrames, 2},
};

const SFramesRow* FramesRow(const char* name)
{
    if (!name)
        return nullptr;
    for (const SFramesRow& row : kFramesRows)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}
} // namespace

bool MP_UI_hasKernelFramesForm(const char* name)
{
    return FramesRow(name) != nullptr;
}

int MP_UI_executeKernelFrames(const char* name, unsigned int width, unsigned int height,
                              const MP_KernelFrame* frames, int count, int atOnce, unsigned int srcPixelBytes,
                              unsigned int dstPixelBytes, int category, float progressStart, float progressDelta)
{
    MP::EngineLock lock;
    MP::_category = category;
    MP::_progressstart = progressStart;
    MP::_progressdelta = progressDelta;
    if (!name || (count > 0 && !frames))
        return -2;
    // One frame with a null pointer rules out the side-by-side form for the whole batch. The loop
    // below then still runs the complete frames, and a null src or dst gets its -2 from the single
    // call.
    bool whole = true;
    for (int k = 0; k < count; ++k)
        whole = whole && frames[k].src && frames[k].dst && frames[k].params;
    const SFramesRow* form = FramesRow(name);
    // The form's output size must match too: MP_calcPixelFastHDRentropy asked for 6 output bytes
    // fails against its 2 and takes the loop instead.
    if (form && whole && count > 1 && atOnce > 1 && srcPixelBytes == 6 &&
        dstPixelBytes == form->dstPixelBytes)
        return form->kernel(width, height, frames, count, atOnce);
    // Only the last frame's status survives: -1 followed by 0 returns 0. A count of 0 or less
    // skips the loop and returns 0.
    int result = 0;
    for (int k = 0; k < count; ++k)
        result = MP_UI_executeKernel(name, width, height, frames[k].src, frames[k].dst, srcPixelBytes, dstPixelBytes,
                                     frames[k].params, category, progressStart, progressDelta);
    return result;
}
