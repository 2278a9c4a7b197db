// What the engine knows about a pixel kernel before it runs it, looked up by the kernel's full name
// ("MP_calcPixelLocalContrast"). Names match whole and case-sensitively; a name that is only the
// beginning of a kernel name (or empty) selects nothing and gets every default.
#pragma once

#include <cstdint>

#include "kernels/MP_params.h"

// Radius in pixels of the rendered image (before unit_kernel_multiplier); 500 for unknown names.
int MP_UI_getKernelSize(const char* name, MP_Params* params);
// Parameter row whose six points become the block's spline coefficients, or -1.
int MP_UI_getKernelSplineIndex(const char* name);
// Parameter row holding the kernel's geometry sets, or -1.
int MP_UI_getKernelGeometryIndex(const char* name);
// 1 .. 3 (3 for unknown names).
int MP_UI_getKernelImportance(const char* name);
// 0.9 for eight tone-mapping kernels, 1.0 for every other name.
float MP_UI_getSpecificKernelMultiplier(const char* name);
// 1: the kernel runs on the processor only (now); 0: OpenCL is allowed.
int MP_UI_checkKernelForcesCPU(const char* name);
// 1: the kernel must see the whole image at once (no stripes).
int MP_UI_checkKernelNeedFullSize(const char* name);
int MP_UI_checkKernelAllowsScaling(const char* name);
int MP_UI_checkKernelIsTonemapping(const char* name);
int MP_UI_checkKernelIsFocusStacking(const char* name);
int MP_UI_checkKernelIsOriginalBlend(const char* name);
int MP_UI_checkKernelIsDetailRemove(const char* name);
// 0 when the parameters stand at their neutral values and the kernel can be skipped, else 1.
int MP_UI_isKernelExecutionNeeded(const char* name, MP_Params* params);
// Work packs forced for the slow OpenCL kernels, 0 for no override.
int MP_UI_checkKernelForcesSlowGPUExecution(const char* name, MP_Params* params);
// Pixels one OpenCL work pack may take.
int MP_UI_getMaxPixelPerKernel(const char* name, MP_Params* params);

// Per-kernel speed flags: non-zero runs that kernel on the processor. Zero at start; only the kernel
// speed table sets them (in this order).
// The start counter of the speed table file (0 .. 19).
extern int forceCPU_MP_loaded;
extern int forceCPU_MP_calcPixelReExposePicture;
extern int forceCPU_MP_calcPixelSyntheticExposePicture;
extern int forceCPU_MP_calcPixelColorIntensity;
extern int forceCPU_MP_calcPixelDeNoiseMedian;
extern int forceCPU_MP_calcPixelSharpen;
extern int forceCPU_MP_calcPixelColorSpaceConversion;
extern int forceCPU_MP_calcPixelDeNoiseLumHD;
extern int forceCPU_MP_calcPixelHDLumSharpen;
extern int forceCPU_MP_calcPixelHDRlumentropy;
extern int forceCPU_MP_calcPixelHDRlumrgb;
extern int forceCPU_MP_calcPixelHDRlinear;
extern int forceCPU_MP_calcPixelHDRloglinear;
extern int forceCPU_MP_calcPixelHDRquadriclinear;
extern int forceCPU_MP_calcPixelHDRsatlig;

namespace MP
{
// How a row's radius follows from its constant K and the block.
enum KernelSizeRule : uint8_t
{
    S_C,   // K
    S_S,   // (int)(K * previewscalingfactor)
    S_PS,  // (int)((K * p[0][0]) * previewscalingfactor)
    S_P3S, // (int)(((K * p[0][0]) / 3) * previewscalingfactor)
    S_P    // (int)p[0][0]
};

// Where the kernel may run.
enum KernelCpuRule : uint8_t
{
    C_CL,   // OpenCL allowed
    C_ONE,  // processor only
    C_FLAG, // processor while the row's speed flag is non-zero
    C_ADAPT // processor while the adaptive-luminance mode is above 0
};

enum KernelMark : uint8_t
{
    M_TM = 1,   // tone mapping
    M_FS = 2,   // focus stacking
    M_OB = 4,   // blends with the chain's input image
    M_09 = 8,   // specific kernel multiplier 0.9
    M_HD = 16,  // slow on OpenCL, packs by quality level
    M_UHD = 32, // slow on OpenCL, 2 packs
    M_DR = 64   // detail removal (run by the merge stage itself)
};

// When a kernel's parameters are neutral (the kernel can be skipped).
enum KernelNeutralRule : uint8_t
{
    N_NONE,
    N_P0Low,             // p[0][0] <= 0.001
    N_P0Zero,            // p[0][0] <= 0
    N_P1Low,             // p[1][0] <= 0.001
    N_ManualBW,          // p[0][0] <= 0.001 and p[1][0] >= 0.999
    N_LightShadow,       // p[0][0] >= 0.999, p[1][0] <= 0.001, p[2][0] and p[3][0] centred
    N_RadialBlur,        // p[0][0] <= 0.001, p[1][0] centred
    N_Centred2,          // p[0..1][0] centred
    N_Centred3,          // p[0..2][0] centred
    N_Centred6,          // p[0..5][0] centred
    N_Centred8,          // p[0..7][0] centred
    N_Tight8,            // p[0..7][0] within 0.4999 .. 0.5001
    N_GreyColour,        // the colour p[0][2..4] is grey
    N_ColourTemperature, // |p[0][0] - 0.35385185| <= 0.001
    N_IdentityCurve,     // the six points of row 0 lie on the diagonal
    N_P1Half,            // |p[1][0] - 0.5| <= 0.001
    N_P1Quarter,         // |p[1][0] - 0.25| <= 0.001
    N_P1Zero             // |p[1][0]| <= 0.001
};

// One kernel name with everything the registry answers for it and, for the rows the dispatcher
// runs, the kernel function (null until the kernel is built).
struct KernelRow
{
    const char* name;
    MP_KernelFunc kernel;
    int8_t subsystem; // 0: a name the dispatcher does not run
    KernelSizeRule sizeRule;
    int16_t sizeK;
    int8_t spline;
    int8_t geometry;
    int8_t importance;
    KernelCpuRule cpu;
    int* speedFlag;
    uint8_t fullSize;
    uint8_t noScaling;
    uint8_t marks;
    KernelNeutralRule neutral;
};

// The dispatcher's 256 rows in run order, then the detail-removal and 3-D names.
constexpr int kDispatcherRows = 256;
constexpr int kKernelTableRows = kDispatcherRows + 5 + 11;
const KernelRow* KernelTable();

// The row whose name equals name exactly, or null (also for a null name).
const KernelRow* FindKernelRow(const char* name);

// float -> int truncating toward zero; NaN gives 0 and values beyond the int range saturate, so a
// corrupt parameter never makes the conversion undefined.
int TruncToInt(float v);
} // namespace MP
