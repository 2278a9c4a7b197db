// Runs a pixel kernel, given by its full name, on the processor.
#pragma once

#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"

// Returns the kernel's status (0, or -1 when it could not get a working buffer); 0 when no kernel ran
// (a name the dispatcher does not run, or a kernel not built yet); -2 for a null src, dst or name.
// Holds the engine lock for the whole run. The block is passed on as the caller prepared it.
int MP_UI_executeKernel(const char* name, unsigned int width, unsigned int height, unsigned short* src,
                        unsigned short* dst, unsigned int srcPixelBytes, unsigned int dstPixelBytes,
                        MP_Params* params, int category, float progressStart, float progressDelta);

// Whether the kernel has a form for several pictures side by side (the HD luminance noise reduction, the
// table weight metrics).
bool MP_UI_hasKernelFramesForm(const char* name);

// Runs the kernel on `count` pictures of one size, each with its own block, with the samples `count`
// calls of MP_UI_executeKernel in turn would give: up to atOnce of them side by side where the kernel
// has a form for that and the pixel sizes are the form's (RGB16 in; RGB16 out, or one 16-bit weight for
// the weight metrics), else one after the other. Returns the last status of those calls (0 for none;
// -2 for a null name or picture). Holds the engine lock for the whole run.
int MP_UI_executeKernelFrames(const char* name, unsigned int width, unsigned int height,
                              const MP_KernelFrame* frames, int count, int atOnce, unsigned int srcPixelBytes,
                              unsigned int dstPixelBytes, int category, float progressStart, float progressDelta);

namespace MP
{
// Progress range of the running kernel: category (< 0 posts no messages), start and span. Set by each
// dispatcher call; composite kernels split the span among their steps.
extern int _category;
extern float _progressstart;
extern float _progressdelta;

// The dispatcher's walk over `count` rows: runs every bound row whose name equals name, passing the
// arguments unchanged, and returns the last status (0 when nothing ran). A matching row without a
// kernel prints "MP_UI_executeKernel: <name> not built".
int RunKernelRows(const KernelRow* rows, int count, const char* name, unsigned int width, unsigned int height,
                  unsigned short* src, unsigned short* dst, unsigned int srcPixelBytes,
                  unsigned int dstPixelBytes, MP_Params* params);
} // namespace MP
