// How the series model runs engine kernels on its images: in place, 6 bytes a pixel, no progress,
// through the OpenCL manager (which falls back to the processor). A hook sees every run first; the
// tests record kernel sequences through it.
#pragma once

#include <FreeImage.h>

#include "kernels/MP_params.h"

#include <cstdint>

// Called with the kernel name, the size and the block before the run; false skips the run (result 0).
typedef bool (*ExposureKernelHook)(const char* name, unsigned width, unsigned height,
                                   const MP_Params* params);
void SetExposureKernelHook(ExposureKernelHook hook);
ExposureKernelHook GetExposureKernelHook();

// A cleared block with loop step 1, preview scaling factor 1, the engine's kernel exponent and
// luminance weights.
void InitExposureParams(MP_Params* params);

// Runs the kernel from src into dst (the same buffer for in place).
int RunExposureKernel(const char* name, unsigned width, unsigned height, uint16_t* src, uint16_t* dst,
                      MP_Params* params);

// Runs the kernel on several images of one size, each with its own block, with the samples one
// RunExposureKernel call each would give: the hook sees every image first, in order (an image it skips
// is left alone), then up to atOnce of the others go side by side where the engine has a form of the
// kernel for that and runs it on the processor. Returns the last status.
int RunExposureKernelFrames(const char* name, unsigned width, unsigned height, const MP_KernelFrame* frames,
                            int count, int atOnce);

// Sets an EXIF main "Orientation" of 1 (pixels already upright).
void ResetExifOrientation(FIBITMAP* bitmap);
// Rotates a bitmap by its EXIF main "Orientation" (6: 90, 8: -90, 3: 180 degrees); returns the rotated
// copy and unloads the argument, or the argument unchanged.
FIBITMAP* RotateBitmapByExifOrientation(FIBITMAP* bitmap);
