// The parameter block every pixel kernel receives, on the processor and on an OpenCL device, and the
// kernel function type. The device source declares the same block as `struct Params`; the execution
// layer copies the host block byte for byte, so the layout below is fixed to the byte and checked.
#pragma once

#include <cstddef>
#include <cstdint>

#define MP_MAX_PARAMETER 10
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_MAX_KERNEL_HEIGHT 500

// Zero the whole block before filling it; it has no constructor on purpose (it is copied as bytes).
//
// Byte layout (little-endian, identical on host and device up to depthmapheight):
//      0 loopstep int32                     4 lumr float        8 lumg float       12 lumb float
//     16 lummin float                      20 lummax float      24 previewscalingfactor float
//     28 kernel_exponent float             32 anim_count float  36 gpu_loopstep_mulitplier float
//     40 cpu_loopstep_mulitplier float     44 unit_kernel_multiplier float
//     48 tmedgeprotectexp float            52 tmedgeprotectmul float
//     56 panoramamode int32                60 geometry_needed int32
//     64 geometry_addidx int32[32]        192 geometry_addam int32
//    196 geometry_subidx int32[32]        324 geometry_subam int32
//    328 width int32  332 height int32    336 y_offset int32
//    340 a float[7]  368 b float[7]  396 c float[7]  424 d float[7]  452 xp float[7]
//    480 p float[10][256]  (entry j of row i at 480 + 1024 i + 4 j)
//  10720 lx int16[1001]                 12722 lx_max int16
//  12724 depthmapwidth int32            12728 depthmapheight int32
//  12732 4 filler bytes (64-bit host)   12736 depthmap host pointer      size 12744
// The device declares depthmap as 8 chars at 12732 (12740 bytes); nobody reads it.
struct MP_Params
{
    int32_t loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    int32_t panoramamode;
    int32_t geometry_needed;
    int32_t geometry_addidx[MP_MAX_GEOMETRYSETS];
    int32_t geometry_addam;
    int32_t geometry_subidx[MP_MAX_GEOMETRYSETS];
    int32_t geometry_subam;
    int32_t width;
    int32_t height;
    int32_t y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    int16_t lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    int16_t lx_max;
    int32_t depthmapwidth;
    int32_t depthmapheight;
    // The natural 8-byte alignment of the pointer puts 4 filler bytes before it.
    void* depthmap;
};

static_assert(sizeof(void*) == 8, "the block layout is fixed for 64-bit hosts");
static_assert(alignof(MP_Params) == 8, "MP_Params alignment");
static_assert(offsetof(MP_Params, loopstep) == 0, "MP_Params layout");
static_assert(offsetof(MP_Params, lumr) == 4, "MP_Params layout");
static_assert(offsetof(MP_Params, lumg) == 8, "MP_Params layout");
static_assert(offsetof(MP_Params, lumb) == 12, "MP_Params layout");
static_assert(offsetof(MP_Params, lummin) == 16, "MP_Params layout");
static_assert(offsetof(MP_Params, lummax) == 20, "MP_Params layout");
static_assert(offsetof(MP_Params, previewscalingfactor) == 24, "MP_Params layout");
static_assert(offsetof(MP_Params, kernel_exponent) == 28, "MP_Params layout");
static_assert(offsetof(MP_Params, anim_count) == 32, "MP_Params layout");
static_assert(offsetof(MP_Params, gpu_loopstep_mulitplier) == 36, "MP_Params layout");
static_assert(offsetof(MP_Params, cpu_loopstep_mulitplier) == 40, "MP_Params layout");
static_assert(offsetof(MP_Params, unit_kernel_multiplier) == 44, "MP_Params layout");
static_assert(offsetof(MP_Params, tmedgeprotectexp) == 48, "MP_Params layout");
static_assert(offsetof(MP_Params, tmedgeprotectmul) == 52, "MP_Params layout");
static_assert(offsetof(MP_Params, panoramamode) == 56, "MP_Params layout");
static_assert(offsetof(MP_Params, geometry_needed) == 60, "MP_Params layout");
static_assert(offsetof(MP_Params, geometry_addidx) == 64, "MP_Params layout");
static_assert(offsetof(MP_Params, geometry_addam) == 192, "MP_Params layout");
static_assert(offsetof(MP_Params, geometry_subidx) == 196, "MP_Params layout");
static_assert(offsetof(MP_Params, geometry_subam) == 324, "MP_Params layout");
static_assert(offsetof(MP_Params, width) == 328, "MP_Params layout");
static_assert(offsetof(MP_Params, height) == 332, "MP_Params layout");
static_assert(offsetof(MP_Params, y_offset) == 336, "MP_Params layout");
static_assert(offsetof(MP_Params, a) == 340, "MP_Params layout");
static_assert(offsetof(MP_Params, b) == 368, "MP_Params layout");
static_assert(offsetof(MP_Params, c) == 396, "MP_Params layout");
static_assert(offsetof(MP_Params, d) == 424, "MP_Params layout");
static_assert(offsetof(MP_Params, xp) == 452, "MP_Params layout");
static_assert(offsetof(MP_Params, p) == 480, "MP_Params layout");
static_assert(offsetof(MP_Params, p[1][0]) == 480 + 1024, "MP_Params layout");
static_assert(offsetof(MP_Params, p[9][255]) == 480 + 1024 * 9 + 4 * 255, "MP_Params layout");
static_assert(offsetof(MP_Params, lx) == 10720, "MP_Params layout");
static_assert(offsetof(MP_Params, lx_max) == 12722, "MP_Params layout");
static_assert(offsetof(MP_Params, depthmapwidth) == 12724, "MP_Params layout");
static_assert(offsetof(MP_Params, depthmapheight) == 12728, "MP_Params layout");
static_assert(offsetof(MP_Params, depthmap) == 12736, "MP_Params layout");
static_assert(sizeof(MP_Params) == 12744, "MP_Params size");

// Every pixel kernel, MP_calcPixel<name>. Returns 0 when dst was written, -1 when a working buffer
// could not be obtained (dst is then undefined). srcPixelBytes/dstPixelBytes: 6 for RGB16, 2 for the
// 16-bit weight maps of the merge operators.
typedef int MP_KernelFunction(unsigned int width, unsigned int height, unsigned short* src,
                              unsigned short* dst, unsigned int srcPixelBytes, unsigned int dstPixelBytes,
                              MP_Params* params);
typedef MP_KernelFunction* MP_KernelFunc;

// One picture of a kernel run over several pictures of one size: its samples (6 bytes a pixel) and
// its own block.
struct MP_KernelFrame
{
    unsigned short* src;
    unsigned short* dst;
    MP_Params* params;
};

// A kernel's form for several pictures of one size, up to atOnce of them side by side (each at once
// needs the working memory of one call). Every picture gets the samples one call of the kernel gives
// it; the return value is the kernel's (-1 when not even the memory for one picture could be had).
typedef int MP_KernelFramesFunction(unsigned int width, unsigned int height, const MP_KernelFrame* frames,
                                    int count, int atOnce);
