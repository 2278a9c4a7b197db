// Small functions the processor kernels share: the loop step of a neighbourhood, the six-point
// gradation spline, the superquadric neighbourhood table, the colour map of the adaptive-luminance
// mode, a bilinear line sampler and nearest-pixel fetchers.
#pragma once

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "runtime/kernelthreads.h"

struct MP_float4
{
    float x;
    float y;
    float z;
    float w;
};

// loopstep + kernelsize / (int)cpu_loopstep_mulitplier; a divisor below 1 counts as 1 and the step is
// at least 1.
extern "C" int MP_calcLoopstep(int loopstep, int kernelsize, MP_Params* params);

// Natural cubic spline through six points whose first and last abscissae are replaced by -0.01 and
// 1.01. Coefficients of pieces 1..6 into a, b, c, d and xp of the block (index 0: zeros, xp -0.02).
extern "C" void MP_cubicSplineCoefficients(MP_Params* params, float x0, float x1, float x2, float x3,
                                           float x4, float x5, float y0, float y1, float y2, float y3,
                                           float y4, float y5);
// table[i] = the curve at i / 65535, clamped to [0, 1], for first <= i < end.
extern "C" void MP_cubicSplineTable(int first, int end, float* table, float x0, float x1, float x2, float x3,
                                    float x4, float x5, float y0, float y1, float y2, float y3, float y4,
                                    float y5);
// The curve at x, clamped to [0, 1] when clamp is non-zero; y0 at once when all ordinates are equal.
extern "C" float MP_cubicSpline(int clamp, float x, float x0, float x1, float x2, float x3, float x4,
                                float x5, float y0, float y1, float y2, float y3, float y4, float y5);

// Odd half-widths of the superquadric neighbourhood of the radius into lx[500 +- i], their maximum
// into lx_max. Above 500 only lx_max = 501; below 0 only lx_max = 0.
extern "C" void MP_setKernelSuperquadricTable(int radius, MP_Params* params);

// Per-pixel colour shares (summing to about 32767) of the adaptive-luminance mode, blurred in place.
extern "C" void MP_calcTMcalcColmap(unsigned short* src, unsigned short* dst, int width, int height,
                                    int srcPixelBytes, int pixelBytes, float scale);
extern "C" void MP_task_calcTMcalcColmap(TaskFuncParams tp);

// `width` RGB16 pixels along row y from column x in steps of dx, bilinear with the zoom table weights.
extern "C" void MP_line2D16intAlignToUShort(int width, int height, unsigned short* src, unsigned short* out,
                                            float x, float dx, float y);
// The same, but pixels whose column falls outside the image are left unwritten.
extern "C" void MP_lineclip2D16intAlignToUShort(int width, int height, unsigned short* src,
                                                unsigned short* out, float x, float dx, float y);

// Nearest pixel, coordinates clamped to the image; 8-bit samples come out times 256.
extern "C" void MP_tex2D8intToInt(int width, int height, unsigned char* src, int* r, int* g, int* b, float x,
                                  float y);
extern "C" void MP_tex2D16intToInt(int width, int height, unsigned short* src, int* r, int* g, int* b,
                                   float x, float y);
// Nearest pixel, coordinates wrapped around the image; samples / 65535.
extern "C" MP_float3 MP_tex2D16intSeemless(int width, int height, unsigned short* src, float x, float y);

// Blend of two colours: returns the second colour.
extern "C" MP_float4 MP_calcLayerMethod(MP_float4 c1, MP_float4 c2, int type);
extern "C" MP_float4 MP_calcLayerMethodOpacity(MP_float4 c1, MP_float4 c2, int type, float opacity);
// Green sample of the nearest pixel, clamped.
extern "C" int MP_tex2D16intGreenToInt(int width, int height, unsigned short* src, float x, float y);
// The clamped pixel's samples as floats.
extern "C" MP_float3 MP_tex2D16intClip(int x, int y, int width, int height, unsigned short* src);
// ((r + g + b) / 65535 * 0.3333 - mean)^2 at the clamped pixel.
extern "C" float MP_tex2D16intClipAddVar(int x, int y, int width, int height, unsigned short* src,
                                         float mean);
// Lagrange polynomial through n points at x (0 for n <= 0).
extern "C" float MP_NptLagrangePolynom(int n, float* xs, float* ys, float x);
// Six-point Lagrange polynomial at x, clamped to [0, 1].
extern "C" float MP_lagrangePolynom(float x, float x0, float x1, float x2, float x3, float x4, float x5,
                                    float y0, float y1, float y2, float y3, float y4, float y5);
// Blended parabolas through consecutive point triples, clamped to [0, 1]; 0 outside [x0, x5].
extern "C" float MP_parabelPolynom(float x, float x0, float x1, float x2, float x3, float x4, float x5,
                                   float y0, float y1, float y2, float y3, float y4, float y5);

// Box blur of an RGB16 image with the 2r samples -r+1 .. r (r = kernelSize / passes, at most
// width - 1), `passes` times, on the task pool. 0 when done or when r < 1 (image untouched), -1 when
// the intermediate image cannot be allocated.
extern "C" int MP_MT_BlurColmap(int kernelSize, int passes, int width, int height, unsigned short* src,
                                unsigned short* dst, int ignored, int pixelBytes);
extern "C" void MP_hor_BlurColmap(TaskFuncParams tp);
extern "C" void MP_vert_BlurColmap(TaskFuncParams tp);

namespace MP
{
// The colour shares one colour-map task writes for one pixel (three samples) under the
// adaptive-luminance bits; false (out untouched) when none of the bits 0x100 .. 0x800 is set.
bool ColmapShares(const unsigned short* in, unsigned short* out, int mode);
} // namespace MP
