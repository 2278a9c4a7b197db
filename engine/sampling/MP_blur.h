// Separable box blurs: every pass is a horizontal box of 2r + 1 taps followed by a vertical one, with
// r = K / n for kernel size K and n passes. 16-bit members round each stage as ((S >> 8) * c) >> 8
// with c = 65536 / (2r + 1); float members scale by 1 / (2r + 1).
//
// Callers pass the same buffer as source and destination (in place); each pass reads the source and
// writes the destination. Results: 0 done (also when r or n is 0 or less, buffer untouched), -1 no
// scratch memory (buffer untouched), -2 a null buffer or parameter block, -7 a width or height below 1.
//
// The MP_MT_ members split each stage over the task pool and take the engine lock; the others run on
// the caller's thread, keep no shared state and may run on several threads at once.
#pragma once

#include <cstdint>

struct MP_Params;

// Kernel-size shape: (K, n, width, height, source, destination, source pixel bytes (ignored), pixel
// bytes). The intermediate image is sized by the member's own pixel type.
int MP_MT_BlurUnsignedShortBufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                            uint16_t* dst, int srcPixelBytes, int pixelBytes);
// Intermediate image in the engine scratch buffer (MP_UpdateBuffer), neither allocated nor freed here.
int MP_MT_BlurUnsignedShortBufferKernelSizeNoAlloc(int kernelSize, int passes, int width, int height,
                                                   uint16_t* src, uint16_t* dst, int srcPixelBytes,
                                                   int pixelBytes);
int MP_MT_BlurSignedShortBufferKernelSize(int kernelSize, int passes, int width, int height, int16_t* src,
                                          int16_t* dst, int srcPixelBytes, int pixelBytes);
int MP_MT_BlurUnsignedShort3BufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                             uint16_t* dst, int srcPixelBytes, int pixelBytes);
// Channels 0 and 2 of three; channel 1 is neither read nor written.
int MP_MT_BlurUnsignedShort3RBBufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                               uint16_t* dst, int srcPixelBytes, int pixelBytes);
// Raw window sums after the horizontal stage, vertical sum times 1 / (2r + 1)^2; no clamp.
int MP_MT_BlurFloat3BufferKernelSize(int kernelSize, int passes, int width, int height, float* src, float* dst,
                                     int srcPixelBytes, int pixelBytes);

// Smooths `count` one-channel maps of one size in place, each as MP_MT_BlurUnsignedShortBufferKernelSize
// would, bit for bit, but all of them in the same waves of pool tasks and without an intermediate
// image: a task's scratch is one row, or the column sums and min(r + 1, height) kept rows of a strip of
// columns. Results: 0 done (also for a count or r below 1), -1 no scratch memory (maps untouched), -2 a
// null list or map, -7 a width or height below 1.
int MP_MT_BlurUnsignedShortMapsInPlace(int kernelSize, int passes, int width, int height,
                                       uint16_t* const* maps, int count);

// Caller's thread, clamped edges. The float members clamp the final result to at least 0.
int MP_BlurFloatBufferKernelSize(int kernelSize, int passes, int width, int height, float* src, float* dst,
                                 int srcPixelBytes, int pixelBytes);
int MP_BlurUnsignedShortBufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                         uint16_t* dst, int srcPixelBytes, int pixelBytes);
int MP_BlurUnsignedShort3BufferKernelSize(int kernelSize, int passes, int width, int height, uint16_t* src,
                                          uint16_t* dst, int srcPixelBytes, int pixelBytes);
int MP_BlurFloat3BufferKernelSize(int kernelSize, int passes, int width, int height, float* src, float* dst,
                                  int srcPixelBytes, int pixelBytes);

// Parameter shape: K = p[0][0], n = p[1][0]; radius trunc(K / n), pass count trunc(n).
int MP_BlurSignedShortBuffer(int width, int height, int16_t* src, int16_t* dst, int unused, int pixelBytes,
                             const MP_Params* params);
int MP_BlurUnsignedShortBuffer(int width, int height, uint16_t* src, uint16_t* dst, int unused, int pixelBytes,
                               const MP_Params* params);
// Wrap around all four edges (panoramas).
int MP_BlurSignedShortBufferNoClip(int width, int height, int16_t* src, int16_t* dst, int unused,
                                   int pixelBytes, const MP_Params* params);
int MP_BlurUnsignedShortBufferNoClip(int width, int height, uint16_t* src, uint16_t* dst, int unused,
                                     int pixelBytes, const MP_Params* params);

// Smooths a 16-bit grey map in place: K = 21, n = 3 when mode is non-zero, else K = 6, n = 2.
// -7 for a width or height below 1, -2 for a null buffer, else 0.
int MP_MT_CalcSPGrey16Smooth(int mode, int width, int height, uint16_t* buffer);
