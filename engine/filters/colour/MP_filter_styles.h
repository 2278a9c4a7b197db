// The composite looks (season, polarising filter and the photo styles): each runs a fixed chain of other
// filters on a working copy of the image with a private copy of the parameter block.
#pragma once

#include "kernels/MP_params.h"

// The colour map of the Indian Summer style: greens and yellows turn towards orange, on the calling
// thread. The three shifts are single-precision floats.
void MP_TaskMap_calcPixelStyleIndianSummer(int width, int height, unsigned short* src, unsigned short* dst,
                                           float intensity, float saturationShift, float valueShift,
                                           int srcPixelBytes, int dstPixelBytes);

namespace MP
{
// Test seam: called before every step of a composite with the step's kernel name (or the colour map's
// name) and the private block exactly as the step receives it. Null switches it off.
using CompositeStepRecorder = void (*)(const char* step, const MP_Params* block);
void SetCompositeStepRecorder(CompositeStepRecorder recorder);

// The chain of one composite run: the working image, the private block and the progress share.
class CompositeChain
{
public:
    // styleSteps > 0: a photo style that divides the progress share by it and advances it per step.
    CompositeChain(unsigned width, unsigned height, unsigned short* src, unsigned srcPixelBytes,
                   unsigned dstPixelBytes, const MP_Params* params, int styleSteps);
    ~CompositeChain();
    CompositeChain(const CompositeChain&) = delete;
    CompositeChain& operator=(const CompositeChain&) = delete;

    // False when the working image could not be had (nothing else was touched then).
    bool ok() const { return work_ != nullptr; }
    MP_Params& block() { return block_; }
    unsigned short* work() { return work_; }

    // Refills the private window table for a radius of `radius` pixels at full scale.
    void window(float radius);
    // Runs one step: the first reads the source, later ones the working image in place. A step that
    // fails ends the chain (later steps do nothing).
    void step(const char* name, MP_KernelFunction* fn);
    // The colour map as the first step of Indian Summer.
    void indianSummerMap(float intensity, float saturationShift, float valueShift);
    // A step whose condition is false: only the progress moves on.
    void skip();
    // Copies the result into dst unless a step failed (-1) or a cancel is pending (dst kept, 0).
    int finish(unsigned short* dst);

private:
    void advance();
    unsigned width_, height_;
    unsigned short* src_;
    unsigned srcPixelBytes_, dstPixelBytes_;
    unsigned short* work_ = nullptr;
    MP_Params block_;
    bool first_ = true;
    bool failed_ = false;
    bool style_ = false;
};

// The ten seasonal values (eight palette weights, temperature, highlights) for a "Tag" slider value.
void SeasonRows(float day, float rows[10]);

// Six-point spline rows with the x values 0, 0.2 .. 1.
void SetSplineRow(MP_Params* block, int row, float y0, float y1, float y2, float y3, float y4, float y5);
} // namespace MP
