// Threshold bitmaps: every pixel replaced by the luminance band it falls in, the bands cut at
// percentiles of the image's own histogram, so differently exposed shots of one scene give nearly
// the same bitmap. Congruence is the share of pixels on which two bitmaps agree.
//
// All functions are pure functions of their arguments and the engine's luminance weights; they keep
// their tables in their own frame and never use the task pool, so worker threads may call them at
// the same time on different buffers.
#pragma once

// Bitmap builders: W x H bytes out, one level per pixel. The three threshold out-pointers are each
// optional and receive normalised thresholds (bin / 16383).
void MP_convertToMTB(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                     float* high);
void MP_convertToMTB4(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                      float* high);
void MP_convertToMTB6(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                      float* high);
void MP_convertToMTB12(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                       float* high);
void MP_convertToMTB2(const unsigned short* src, unsigned char* mtb, int w, int h, float* low, float* median,
                      float* high);

// In-place smoothing; scratch is caller-owned, W x H bytes.
void MP_smoothMTB(int size, int w, int h, unsigned char* mtb, unsigned char* scratch);
void MP_smoothMTB4x4(int w, int h, unsigned char* mtb, unsigned char* scratch);
void MP_smoothMTBNxN(int size, int w, int h, unsigned char* mtb, unsigned char* scratch);
unsigned char* MP_smoothmedianMTB3x3(int w, int h, unsigned char* mtb, unsigned char* scratch);

// Congruence of two bitmaps; 0 when either is null.
float MP_calcMTBcongruence(const unsigned char* a, const unsigned char* b, int w, int h);
float MP_calcMTBcongruenceFull(const unsigned char* a, const unsigned char* b, int w, int h);

// Builds the smoothed four-level bitmap of src into mtbOut (scratch for the smoothing) and returns its
// full congruence with the reference bitmap, which must have been made the same way.
float MP_UI_CalcImageCongruenceConstantSrc(const unsigned char* reference, unsigned char* scratch,
                                           unsigned char* mtbOut, const unsigned short* src, int w, int h);
float MP_UI_CalcImageCongruence(const unsigned short* a, const unsigned short* b, int w, int h);
int MP_UI_CalcImageCongruencePossible(const unsigned short* src, int w, int h);
float MP_calcRGBcongruenceFull(const unsigned short* a, const unsigned short* b, int w, int h);

#include <cstdint>

namespace MP
{
// The engine's luminance weights in 14-bit fixed point, each held to 0..16384 so that a luminance
// index built from them stays inside a 16384-bin histogram.
struct LumWeights14
{
    uint32_t r, g, b;
};
LumWeights14 GetLumWeights14();
} // namespace MP
