/*
 * Hands kernel runs to the OpenCL manager and turns FreeImage bitmaps upright by their EXIF
 * orientation. Both run functions check their input first, then ask the process-wide hook, and
 * only then call the manager, whose status they return; rejected input gives -2.
 * InitExposureParams clears the whole block, so a caller's own fields have to be set after it. The
 * rotation resets the tag on its result, so a bitmap can pass through it again without a second
 * turn.
 */
#include "exposure/ExposureKernels.h"

#include <atomic>
#include <cstring>
#include <vector>

#include <FreeImage.h>

#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Null means no hook. The pointer is atomic, so it can be swapped while another thread is starting
// a run.
std::atomic<ExposureKernelHook> g_hook{nullptr};
}

void SetExposureKernelHook(ExposureKernelHook hook)
{
    g_hook.store(hook);
}

ExposureKernelHook GetExposureKernelHook()
{
    return g_hook.load();
}

void InitExposureParams(MP_Params* params)
{
    std::memset(params, 0, sizeof(MP_Params));
    params->loopstep = 1;
    params->previewscalingfactor = 1.0f;
    params->kernel_exponent = MP_UI_GetKernelExponent();
    MP_UI_GetLuminanzConvRGB(&params->lumr, &params->lumg, &params->lumb);
}

int RunExposureKernel(const char* name, unsigned width, unsigned height, uint16_t* src, uint16_t* dst,
                      MP_Params* params)
{
    if (!src || !dst || width == 0 || height == 0)
        return -2;
    ExposureKernelHook hook = g_hook.load();
    if (hook && !hook(name, width, height, params))
        return 0;
    return OpenCLManager::getInstance()->executeKernel(name, width, height, reinterpret_cast<float*>(src),
                                                       reinterpret_cast<float*>(dst), 6, 6, params, -1, 0.0f,
                                                       0.0f, true, true);
}

int RunExposureKernelFrames(const char* name, unsigned width, unsigned height, const MP_KernelFrame* frames,
                            int count, int atOnce)
{
    if (width == 0 || height == 0 || count <= 0 || !frames)
        return -2;
    ExposureKernelHook hook = g_hook.load();
    // Collects the frames that have both buffers and that the hook lets through: if it refuses the
    // second of three, the manager gets two.
    std::vector<MP_KernelFrame> run;
    for (int k = 0; k < count; ++k)
    {
        const MP_KernelFrame& f = frames[k];
        if (!f.src || !f.dst)
            continue;
        if (hook && !hook(name, width, height, f.params))
            continue;
        run.push_back(f);
    }
    if (run.empty())
        return 0;
    return OpenCLManager::getInstance()->executeKernelFrames(name, width, height, run.data(),
                                                             static_cast<int>(run.size()), atOnce, -1, 0.0f, 0.0f);
}

void ResetExifOrientation(FIBITMAP* bitmap)
{
    if (!bitmap)
        return;
    FITAG* old = nullptr;
    // A bitmap without the tag is left without one.
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &old) || !old)
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    unsigned short one = 1;
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, 0x0112);
    FreeImage_SetTagType(tag, FIDT_SHORT);
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, sizeof(one));
    // Set last, because FreeImage checks the value against type, count and length: one short is 2
    // bytes, as sizeof(one) gives.
    FreeImage_SetTagValue(tag, &one);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", tag);
    // The bitmap holds its own copy of the tag, so this one must still be freed.
    FreeImage_DeleteTag(tag);
}

FIBITMAP* RotateBitmapByExifOrientation(FIBITMAP* bitmap)
{
    if (!bitmap)
        return bitmap;
    FITAG* tag = nullptr;
    // The value is read as an unsigned short below, so a tag of another type or with no value is
    // refused.
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag ||
        FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1)
        return bitmap;
    const unsigned short orientation = *static_cast<const unsigned short*>(FreeImage_GetTagValue(tag));
    double angle = 0.0;
    if (orientation == 6)
        angle = -90.0; // right side, top: a quarter turn clockwise
    else if (orientation == 8)
        angle = 90.0;
    else if (orientation == 3)
        angle = 180.0;
    else
        return bitmap;
    // FreeImage turns anticlockwise for positive angles, hence -90 for orientation 6.
    FIBITMAP* rotated = FreeImage_Rotate(bitmap, angle, nullptr);
    if (!rotated)
        return bitmap;
    // Must precede the reset, which changes only a tag that is already there, and the unload of
    // the source.
    FreeImage_CloneMetadata(rotated, bitmap);
    ResetExifOrientation(rotated); // a later pass must not turn it again
    FreeImage_Unload(bitmap);
    return rotated;
}

FIBITMAP* IHostServices::RotateFreeImageByExifOrientation(FIBITMAP* bitmap)
{
    if (!bitmap || !DocumentSettings()->RawDev().bAutoRotate)
        return bitmap;
    return RotateBitmapByExifOrientation(bitmap);
}
