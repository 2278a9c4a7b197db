// The kernel table and the registry queries over it.
#include "kernels/MP_registry.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "MP_calc.h"
#include "kernels/MP_kernels.h"

// Answers questions about a pixel kernel from its name: how large its neighbourhood is, where it
// runs, whether it needs the full image, whether it can be skipped and how many pixels go into one
// portion of work. A constant table holds the facts, one row per name, and the MP_UI_ queries look
// up the row and interpret its columns, some of them together with the caller's MP_Params. The
// integers defined first are the only state here that can change; rows point at them, so a new
// value shows in the next query. A name without a row gets a fixed default chosen per query, not
// an error. The portion size comes last in the chain, built on the size query and the
// slow-execution query.
int forceCPU_MP_loaded = 0;
// A C_FLAG row stores the address of its flag, not the value, so writing a flag at run time
// changes the answer of MP_UI_checkKernelForcesCPU while the table stays constant. Starting at 0
// means such a kernel is not held to the processor until its flag is set. The definitions must
// stand above the table, whose initialisers take their addresses.
int forceCPU_MP_calcPixelReExposePicture = 0;
int forceCPU_MP_calcPixelSyntheticExposePicture = 0;
int forceCPU_MP_calcPixelColorIntensity = 0;
int forceCPU_MP_calcPixelDeNoiseMedian = 0;
int forceCPU_MP_calcPixelSharpen = 0;
int forceCPU_MP_calcPixelColorSpaceConversion = 0;
int forceCPU_MP_calcPixelDeNoiseLumHD = 0;
int forceCPU_MP_calcPixelHDLumSharpen = 0;
int forceCPU_MP_calcPixelHDRlumentropy = 0;
int forceCPU_MP_calcPixelHDRlumrgb = 0;
int forceCPU_MP_calcPixelHDRlinear = 0;
int forceCPU_MP_calcPixelHDRloglinear = 0;
int forceCPU_MP_calcPixelHDRquadriclinear = 0;
int forceCPU_MP_calcPixelHDRsatlig = 0;

namespace MP
{
namespace
{
// Columns: name, kernel (bind here: replace nullptr by the function), subsystem, size rule, K, spline
// row, geometry row, importance, where it runs, speed flag, needs the full image, no scaling, marks,
// neutral rule.
// clang-format off
const KernelRow kTable[kKernelTableRows] = {
    {"MP_calcPixelCombinedPrePass", MP_calcPixelCombinedPrePass, 2, S_C, 2, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelRAWGeometry", MP_calcPixelRAWGeometry, 2, S_C, 0, -1, -1, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelEnhance", MP_calcPixelEnhance, 12, S_PS, 500, 3, 5, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorEnhance", MP_calcPixelColorEnhance, 12, S_PS, 500, -1, 5, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelArtworkEnhance", MP_calcPixelArtworkEnhance, 12, S_PS, 500, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelOilpaint", MP_calcPixelOilpaint, 15, S_PS, 500, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelTMmeandiff", MP_calcPixelTMmeandiff, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMmeanlog", MP_calcPixelTMmeanlog, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMmeanlin", MP_calcPixelTMmeanlin, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMmeanexp", MP_calcPixelTMmeanexp, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMfattal", MP_calcPixelTMfattal, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMgradlum", MP_calcPixelTMgradlum, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMconstgradlum", MP_calcPixelTMconstgradlum, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMsigmoid", MP_calcPixelTMsigmoid, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM, N_NONE},
    {"MP_calcPixelTMlummeangrad", MP_calcPixelTMlummeangrad, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM|M_09, N_NONE},
    {"MP_calcPixelTMintense", MP_calcPixelTMintense, 4, S_PS, 500, 5, 7, 3, C_ADAPT, nullptr, 0, 0, M_TM, N_NONE},
    {"MP_calcPixelDeNoiseAverage", MP_calcPixelDeNoiseAverage, 12, S_C, 2, 1, 3, 2, C_ONE, nullptr, 0, 1, 0, N_P0Low},
    {"MP_calcPixelSubDeNoiseAverage", MP_calcPixelSubDeNoiseAverage, 12, S_C, 2, -1, -1, 3, C_ONE, nullptr, 0, 1, 0, N_NONE},
    {"MP_calcPixelDeNoiseMedian", MP_calcPixelDeNoiseMedian, 12, S_C, 1, 1, 3, 1, C_FLAG, &forceCPU_MP_calcPixelDeNoiseMedian, 0, 1, 0, N_P0Low},
    {"MP_calcPixelDeNoiseGapfill", MP_calcPixelDeNoiseGapfill, 12, S_C, 1, 3, 5, 2, C_ONE, nullptr, 0, 1, 0, N_NONE},
    {"MP_calcPixelDeNoiseVariance", MP_calcPixelDeNoiseVariance, 12, S_PS, 50, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDeNoiseMinMax", MP_calcPixelDeNoiseMinMax, 12, S_C, 1, 1, 3, 1, C_ONE, nullptr, 0, 1, 0, N_P0Low},
    {"MP_calcPixelDeNoiseIterative", MP_calcPixelDeNoiseIterative, 12, S_PS, 50, 3, 5, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDeNoiseHD", MP_calcPixelDeNoiseHD, 12, S_C, 80, 2, 4, 2, C_ONE, nullptr, 0, 0, M_HD, N_NONE},
    {"MP_calcPixelDeNoiseLumHD", MP_calcPixelDeNoiseLumHD, 12, S_C, 80, 2, 4, 1, C_FLAG, &forceCPU_MP_calcPixelDeNoiseLumHD, 0, 0, M_HD, N_NONE},
    {"MP_calcPixelDeNoiseLumClassHD", MP_calcPixelDeNoiseLumClassHD, 12, S_C, 80, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDeNoiseLumIterHD", MP_calcPixelDeNoiseLumIterHD, 12, S_C, 80, 3, 5, 2, C_ONE, nullptr, 0, 0, M_HD, N_NONE},
    {"MP_calcPixelDeNoiseLumUHD", MP_calcPixelDeNoiseLumUHD, 12, S_C, 80, 2, 4, 2, C_ONE, nullptr, 0, 0, M_UHD, N_NONE},
    {"MP_calcPixelOriginalBlend", MP_calcPixelOriginalBlend, 13, S_C, 0, 1, 3, 2, C_ONE, nullptr, 0, 0, M_OB, N_NONE},
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, 2, S_C, 0, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelSyntheticExposePicture, 0, 0, 0, N_NONE},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, 2, S_C, 0, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelReExposePicture, 0, 0, 0, N_NONE},
    {"MP_calcPixelLocalWhitebalance", MP_calcPixelLocalWhitebalance, 13, S_PS, 500, -1, 3, 2, C_ONE, nullptr, 0, 0, 0, N_P1Low},
    {"MP_calcPixelColorIntensity", MP_calcPixelColorIntensity, 13, S_C, 0, 1, 3, 1, C_FLAG, &forceCPU_MP_calcPixelColorIntensity, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorMix", MP_calcPixelColorMix, 13, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_P0Zero},
    {"MP_calcPixelColorTemperature", MP_calcPixelColorTemperature, 13, S_C, 0, 1, 3, 1, C_ONE, nullptr, 0, 0, 0, N_ColourTemperature},
    {"MP_calcPixelDaytime", MP_calcPixelDaytime, 13, S_C, 0, 1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelYeartime", MP_calcPixelYeartime, 13, S_C, 0, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelPolfilter", MP_calcPixelPolfilter, 13, S_PS, 500, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelWeighedBW", MP_calcPixelWeighedBW, 11, S_C, 0, -1, 2, 1, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelWeighedRGB", MP_calcPixelWeighedRGB, 13, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelReduceFog", MP_calcPixelReduceFog, 11, S_PS, 500, -1, 2, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorTint", MP_calcPixelColorTint, 13, S_C, 0, 1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_P0Low},
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, 11, S_C, 0, -1, -1, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelmanualbwpoint", MP_calcPixelmanualbwpoint, 11, S_C, 0, -1, 3, 1, C_ONE, nullptr, 0, 0, 0, N_ManualBW},
    {"MP_calcPixelautomaticbwpoint", MP_calcPixelautomaticbwpoint, 11, S_C, 0, -1, 1, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelManualRGBpoint", MP_calcPixelManualRGBpoint, 13, S_C, 0, -1, 7, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelLightShadow", MP_calcPixelLightShadow, 11, S_C, 0, -1, 5, 1, C_ONE, nullptr, 0, 0, 0, N_LightShadow},
    {"MP_calcPixelColorLightShadow", MP_calcPixelColorLightShadow, 13, S_C, 0, -1, 3, 2, C_ONE, nullptr, 0, 0, 0, N_Centred2},
    {"MP_calcPixelChromaticAberration", MP_calcPixelChromaticAberration, 13, S_PS, 30, -1, 3, 2, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelLightPaint", MP_calcPixelLightPaint, 15, S_C, 0, -1, 4, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelComicPaint", MP_calcPixelComicPaint, 15, S_PS, 50, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelPencilPaint", MP_calcPixelPencilPaint, 15, S_S, 25, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorPencilPaint", MP_calcPixelColorPencilPaint, 15, S_S, 25, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelChannelSmooth", MP_calcPixelChannelSmooth, 14, S_PS, 500, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelImageSmooth", MP_calcPixelImageSmooth, 14, S_PS, 500, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_P1Low},
    {"MP_calcPixelGaussSmooth", MP_calcPixelGaussSmooth, 14, S_C, 0, -1, 2, 2, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelGaussAura", MP_calcPixelGaussAura, 14, S_C, 0, -1, 4, 2, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelVeilingGlare", MP_calcPixelVeilingGlare, 11, S_PS, 500, 2, 4, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelLocalContrast", MP_calcPixelLocalContrast, 11, S_PS, 500, 2, 4, 1, C_ADAPT, nullptr, 0, 0, 0, N_P1Quarter},
    {"MP_calcPixelLocalContour", MP_calcPixelLocalContour, 11, S_PS, 500, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_P1Half},
    {"MP_calcPixelColorContrast", MP_calcPixelColorContrast, 13, S_PS, 500, 2, 4, 2, C_ONE, nullptr, 0, 0, 0, N_P1Quarter},
    {"MP_calcPixelColorClouds", MP_calcPixelColorClouds, 12, S_PS, 500, 2, 4, 2, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelBalanceChroma", MP_calcPixelBalanceChroma, 13, S_C, 0, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDeNoiseBanding", MP_calcPixelDeNoiseBanding, 12, S_PS, 500, 2, 4, 1, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDeNoiseColor", MP_calcPixelDeNoiseColor, 12, S_P3S, 50, 2, 4, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDeNoiseFlatten", MP_calcPixelDeNoiseFlatten, 12, S_PS, 50, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDeNoiseRecover", MP_calcPixelDeNoiseRecover, 12, S_PS, 50, 2, 4, 3, C_ONE, nullptr, 0, 0, M_OB, N_NONE},
    {"MP_calcPixelColorSmooth", MP_calcPixelColorSmooth, 14, S_PS, 500, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSkySmooth", MP_calcPixelSkySmooth, 14, S_PS, 500, -1, 4, 1, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelImageBloom", MP_calcPixelImageBloom, 14, S_PS, 500, 3, 5, 2, C_ONE, nullptr, 0, 0, 0, N_P1Low},
    {"MP_calcPixelNeonLight", MP_calcPixelNeonLight, 14, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSharpen", MP_calcPixelSharpen, 12, S_C, 1, 1, 3, 2, C_ONE, nullptr, 0, 0, 0, N_P0Low},
    {"MP_calcPixelHDSharpen", MP_calcPixelHDSharpen, 12, S_C, 80, 2, 4, 2, C_ONE, nullptr, 0, 0, M_HD, N_NONE},
    {"MP_calcPixelHDLumSharpen", MP_calcPixelHDLumSharpen, 12, S_C, 80, 2, 4, 1, C_FLAG, &forceCPU_MP_calcPixelHDLumSharpen, 0, 0, M_HD, N_NONE},
    {"MP_calcPixelUHDLumSharpen", MP_calcPixelUHDLumSharpen, 12, S_C, 80, 2, 4, 3, C_ONE, nullptr, 0, 0, M_UHD, N_NONE},
    {"MP_calcPixelSubSharpen", MP_calcPixelSubSharpen, 12, S_C, 1, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelBasicTools", MP_calcPixelBasicTools, 11, S_C, 0, 3, 5, 1, C_ONE, nullptr, 0, 0, 0, N_Centred3},
    {"MP_calcPixelHighlightProtect", MP_calcPixelHighlightProtect, 11, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHighlightRecover", MP_calcPixelHighlightRecover, 11, S_C, 0, -1, 4, 1, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelAddGrain", MP_calcPixelAddGrain, 11, S_C, 0, -1, 4, 2, C_ONE, nullptr, 0, 0, 0, N_P0Low},
    {"MP_calcPixelFractalGrain", MP_calcPixelFractalGrain, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelAnalogGrain", MP_calcPixelAnalogGrain, 11, S_C, 0, -1, 7, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHSL", MP_calcPixelHSL, 13, S_C, 0, 3, 5, 1, C_ONE, nullptr, 0, 0, 0, N_Centred3},
    {"MP_calcPixelAdjustHSL", MP_calcPixelAdjustHSL, 13, S_C, 0, -1, 6, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHueShift", MP_calcPixelHueShift, 13, S_C, 0, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_Centred6},
    {"MP_calcPixelHueExpose", MP_calcPixelHueExpose, 13, S_C, 0, -1, 7, 2, C_ONE, nullptr, 0, 0, 0, N_Centred6},
    {"MP_calcPixelVignette", MP_calcPixelVignette, 11, S_C, 0, -1, 6, 2, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelCenterLight", MP_calcPixelCenterLight, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelLensCorrection", MP_calcPixelLensCorrection, 14, S_C, 0, -1, 3, 2, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelChromaticMove", MP_calcPixelChromaticMove, 14, S_C, 0, -1, 6, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelFocus", MP_calcPixelFocus, 14, S_PS, 500, -1, 4, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelBokehBlur", MP_calcPixelBokehBlur, 14, S_C, 256, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelBokehLight", MP_calcPixelBokehLight, 14, S_C, 256, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelTiltShift", MP_calcPixelTiltShift, 15, S_PS, 500, -1, 5, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelTiltFog", MP_calcPixelTiltFog, 15, S_C, 0, -1, 7, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelFlash", MP_calcPixelFlash, 15, S_C, 0, -1, 9, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelTiltColor", MP_calcPixelTiltColor, 13, S_C, 0, -1, 5, 2, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelTiltGamma", MP_calcPixelTiltGamma, 11, S_C, 0, -1, 4, 2, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelBWcorrection", MP_calcPixelBWcorrection, 11, S_C, 0, -1, 9, 1, C_ONE, nullptr, 0, 0, 0, N_Tight8},
    {"MP_calcPixelRetinex", MP_calcPixelRetinex, 4, S_C, 0, 5, 7, 3, C_ONE, nullptr, 0, 0, M_TM, N_NONE},
    {"MP_calcPixelLumRetinex", MP_calcPixelLumRetinex, 4, S_C, 0, 5, 7, 3, C_ONE, nullptr, 0, 0, M_TM, N_NONE},
    {"MP_calcPixelHistogramEqualize", MP_calcPixelHistogramEqualize, 11, S_C, 0, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelWhitebalance", MP_calcPixelWhitebalance, 13, S_C, 0, -1, 2, 2, C_ONE, nullptr, 0, 0, 0, N_GreyColour},
    {"MP_calcPixelGradationLagrange", MP_calcPixelGradationLagrange, 11, S_C, 0, 0, 2, 1, C_ONE, nullptr, 0, 0, 0, N_IdentityCurve},
    {"MP_calcPixelAdjustLuminance", MP_calcPixelAdjustLuminance, 11, S_C, 0, -1, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorGradation", MP_calcPixelColorGradation, 13, S_C, 0, 0, 4, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDynamicLuminance", MP_calcPixelDynamicLuminance, 11, S_C, 0, -1, 3, 1, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelBleachBypass", MP_calcPixelBleachBypass, 11, S_C, 0, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelPosterize", MP_calcPixelPosterize, 15, S_C, 0, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelLightTuner", MP_calcPixelLightTuner, 11, S_PS, 50, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelWaxPaint", MP_calcPixelWaxPaint, 15, S_PS, 50, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelGradientHDSharpen", MP_calcPixelGradientHDSharpen, 12, S_PS, 50, 4, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelGradientSoften", MP_calcPixelGradientSoften, 12, S_PS, 50, 4, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelKirlian", MP_calcPixelKirlian, 14, S_S, 25, -1, 9, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelFire", MP_calcPixelFire, 15, S_S, 25, -1, 9, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelSmoke", MP_calcPixelSmoke, 15, S_S, 25, -1, 9, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelSoftKirlian", MP_calcPixelSoftKirlian, 14, S_S, 25, -1, 4, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelFluidKirlian", MP_calcPixelFluidKirlian, 14, S_S, 25, -1, 4, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelSoftRelief", MP_calcPixelSoftRelief, 15, S_PS, 50, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelOelbild", MP_calcPixelOelbild, 15, S_PS, 50, -1, 5, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelPaintbrush", MP_calcPixelPaintbrush, 15, S_S, 5, -1, 8, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelChalkPaint", MP_calcPixelChalkPaint, 15, S_C, 0, -1, 7, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelPlastics", MP_calcPixelPlastics, 15, S_PS, 50, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelAddReflector", MP_calcPixelAddReflector, 13, S_S, 25, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelUnderWater", MP_calcPixelUnderWater, 15, S_C, 0, -1, 2, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelColorSolarize", MP_calcPixelColorSolarize, 15, S_C, 0, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelGreyscale", MP_calcPixelGreyscale, 11, S_C, 0, -1, 7, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorFilter", MP_calcPixelColorFilter, 13, S_C, 0, -1, 4, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelNegative", MP_calcPixelNegative, 13, S_C, 0, -1, 1, 2, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelGammaColor", MP_calcPixelGammaColor, 13, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSigmoidColor", MP_calcPixelSigmoidColor, 13, S_C, 0, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSepia", MP_calcPixelSepia, 13, S_C, 0, 0, 3, 1, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorBalance", MP_calcPixelColorBalance, 13, S_C, 0, -1, 4, 1, C_ONE, nullptr, 0, 0, 0, N_Centred3},
    {"MP_calcPixelColorExchange", MP_calcPixelColorExchange, 13, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelColorPalette", MP_calcPixelColorPalette, 13, S_C, 0, -1, 9, 2, C_ONE, nullptr, 0, 0, 0, N_Centred8},
    {"MP_calcPixelColorSpectrum", MP_calcPixelColorSpectrum, 13, S_C, 0, -1, 9, 3, C_ONE, nullptr, 0, 0, 0, N_Centred8},
    {"MP_calcPixelMandelbrot", MP_calcPixelMandelbrot, 15, S_C, 0, -1, 6, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelC64", MP_calcPixelC64, 13, S_C, 0, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHalftone", MP_calcPixelHalftone, 11, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelPainting", MP_calcPixelPainting, 15, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelBubble", MP_calcPixelBubble, 15, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelAirbag", MP_calcPixelAirbag, 14, S_C, 0, -1, 4, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelRotate", MP_calcPixelRotate, 14, S_C, 0, -1, 5, 2, C_CL, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelKaleidoskop", MP_calcPixelKaleidoskop, 15, S_C, 0, -1, 6, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelAddFrame", MP_calcPixelAddFrame, 14, S_C, 0, -1, 3, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelTrapez", MP_calcPixelTrapez, 14, S_C, 0, -1, 5, 2, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelPerspective", MP_calcPixelPerspective, 14, S_C, 0, -1, 5, 2, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelHorizon", MP_calcPixelHorizon, 14, S_C, 0, -1, 4, 2, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelPointilize", MP_calcPixelPointilize, 15, S_C, 0, -1, 3, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelDissolve", MP_calcPixelDissolve, 14, S_C, 0, -1, 4, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelHorMirror", MP_calcPixelHorMirror, 14, S_C, 0, -1, 3, 2, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelVerMirror", MP_calcPixelVerMirror, 14, S_C, 0, -1, 3, 2, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelTwirl", MP_calcPixelTwirl, 14, S_C, 0, -1, 5, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelMagnet", MP_calcPixelMagnet, 14, S_C, 0, -1, 5, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelWarp", MP_calcPixelWarp, 14, S_PS, 500, 3, 5, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelDirBlur", MP_calcPixelDirBlur, 14, S_S, 500, 2, 4, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelDirSharpen", MP_calcPixelDirSharpen, 12, S_S, 500, 2, 4, 3, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelGradientSharpen", MP_calcPixelGradientSharpen, 12, S_C, 25, -1, 7, 2, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelKernelSharpen", MP_calcPixelKernelSharpen, 12, S_C, 25, -1, 8, 2, C_ONE, nullptr, 1, 1, 0, N_NONE},
    {"MP_calcPixelRadialBlur", MP_calcPixelRadialBlur, 14, S_PS, 200, -1, 3, 3, C_ONE, nullptr, 1, 1, 0, N_RadialBlur},
    {"MP_calcPixelWaveDistort", MP_calcPixelWaveDistort, 15, S_C, 0, 5, 7, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelBorder", MP_calcPixelBorder, 15, S_C, 0, -1, 4, 2, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelColorSpaceConversion", MP_calcPixelColorSpaceConversion, 2, S_C, 0, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelColorSpaceConversion, 0, 0, 0, N_NONE},
    {"MP_calcPixelSinCity", MP_calcPixelSinCity, 15, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelInvSinCity", MP_calcPixelInvSinCity, 15, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStars", MP_calcPixelStars, 15, S_C, 0, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelOrnament", MP_calcPixelOrnament, 15, S_C, 0, -1, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelReflection", MP_calcPixelReflection, 15, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelMoon", MP_calcPixelMoon, 15, S_C, 0, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelGlasStruct", MP_calcPixelGlasStruct, 14, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelCubify", MP_calcPixelCubify, 15, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelLightBorder", MP_calcPixelLightBorder, 15, S_C, 0, 7, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFaultExposure", MP_calcPixelFaultExposure, 15, S_C, 0, 7, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureTone", MP_calcPixelStructureTone, 11, S_C, 0, 7, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureDust", MP_calcPixelStructureDust, 11, S_C, 0, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureLight", MP_calcPixelStructureLight, 11, S_C, 0, 5, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureGlow", MP_calcPixelStructureGlow, 11, S_C, 0, 7, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureSpot", MP_calcPixelStructureSpot, 11, S_C, 0, -1, 8, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureFirework", MP_calcPixelStructureFirework, 11, S_C, 0, -1, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureDouble", MP_calcPixelStructureDouble, 11, S_C, 0, 5, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureFilmframe", MP_calcPixelStructureFilmframe, 15, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureProjection", MP_calcPixelStructureProjection, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureVignette", MP_calcPixelStructureVignette, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureCloth", MP_calcPixelStructureCloth, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureLinen", MP_calcPixelStructureLinen, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureCrack", MP_calcPixelStructureCrack, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureStone", MP_calcPixelStructureStone, 11, S_C, 0, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructurePaper", MP_calcPixelStructurePaper, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureMetal", MP_calcPixelStructureMetal, 11, S_C, 0, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructureWave", MP_calcPixelStructureWave, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStructurePuzzle", MP_calcPixelStructurePuzzle, 11, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFlags", MP_calcPixelFlags, 13, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelMotiv", MP_calcPixelMotiv, 13, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHWMotiv", MP_calcPixelHWMotiv, 13, S_C, 0, -1, 3, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelBlackWhite", MP_calcPixelBlackWhite, 11, S_PS, 500, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelLensFlare", MP_calcPixelLensFlare, 15, S_C, 0, -1, 8, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelLensGlow", MP_calcPixelLensGlow, 15, S_C, 0, -1, 8, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelRain", MP_calcPixelRain, 15, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHatching", MP_calcPixelHatching, 15, S_C, 0, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSnow", MP_calcPixelSnow, 15, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelAirBubbles", MP_calcPixelAirBubbles, 15, S_C, 0, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSoapBubbles", MP_calcPixelSoapBubbles, 15, S_C, 0, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelRegenbogen", MP_calcPixelRegenbogen, 15, S_C, 0, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelPolarLight", MP_calcPixelPolarLight, 15, S_C, 0, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelPopart", MP_calcPixelPopart, 15, S_C, 0, -1, 6, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelPsycho", MP_calcPixelPsycho, 15, S_C, 0, 3, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSoftContrast", MP_calcPixelSoftContrast, 11, S_C, 0, 2, 4, 2, C_ONE, nullptr, 0, 0, 0, N_P1Half},
    {"MP_calcPixelSoftDetail", MP_calcPixelSoftDetail, 11, S_C, 0, 2, 4, 2, C_ONE, nullptr, 0, 0, 0, N_P1Half},
    {"MP_calcPixelSoftContour", MP_calcPixelSoftContour, 11, S_C, 0, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelSoftRGBContrast", MP_calcPixelSoftRGBContrast, 14, S_C, 0, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_P1Zero},
    {"MP_calcPixelSoftBorderlight", MP_calcPixelSoftBorderlight, 11, S_C, 0, 2, 8, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelRemoveArtifacts", MP_calcPixelRemoveArtifacts, 12, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDitherFS", MP_calcPixelDitherFS, 12, S_C, 0, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelPolygonize", MP_calcPixelPolygonize, 15, S_PS, 50, -1, 9, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelpercentbwpoint", MP_calcPixelpercentbwpoint, 11, S_C, 0, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelErode", MP_calcPixelErode, 12, S_C, 10, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDilate", MP_calcPixelDilate, 12, S_C, 10, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelDoppler", MP_calcPixelDoppler, 12, S_C, 10, 2, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelRedEyes", MP_calcPixelRedEyes, 13, S_C, 0, -1, 2, 3, C_ONE, nullptr, 0, 0, 0, N_P0Low},
    {"MP_calcPixelStyleIndianSummer", MP_calcPixelStyleIndianSummer, 13, S_S, 500, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleButtercream", MP_calcPixelStyleButtercream, 13, S_S, 50, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleHolga", MP_calcPixelStyleHolga, 13, S_S, 80, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleOrton", MP_calcPixelStyleOrton, 13, S_S, 100, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleLomo", MP_calcPixelStyleLomo, 13, S_S, 100, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleDragan", MP_calcPixelStyleDragan, 13, S_S, 500, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleLithPrint", MP_calcPixelStyleLithPrint, 13, S_S, 500, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleInfrared", MP_calcPixelStyleInfrared, 13, S_S, 500, -1, 4, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleHighKey", MP_calcPixelStyleHighKey, 13, S_S, 500, -1, 6, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelStyleLowKey", MP_calcPixelStyleLowKey, 13, S_S, 500, -1, 5, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFotoMosaik", MP_calcPixelFotoMosaik, 15, S_C, 0, -1, 4, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelThemeMosaik", MP_calcPixelThemeMosaik, 15, S_C, 0, -1, 4, 3, C_ONE, nullptr, 1, 0, 0, N_NONE},
    {"MP_calcPixelStyleCross", MP_calcPixelStyleCross, 13, S_S, 500, -1, 7, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRaverage", MP_calcPixelHDRaverage, 3, S_C, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFastHDRentropy", MP_calcPixelFastHDRentropy, 3, S_C, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFastHDRdistance", MP_calcPixelFastHDRdistance, 3, S_C, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFastHDRrgrbgb", MP_calcPixelFastHDRrgrbgb, 3, S_C, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRlumentropy", MP_calcPixelHDRlumentropy, 3, S_PS, 50, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelHDRlumentropy, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRlumrgb", MP_calcPixelHDRlumrgb, 3, S_PS, 50, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelHDRlumrgb, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRlinear", MP_calcPixelHDRlinear, 3, S_PS, 50, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelHDRlinear, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRloglinear", MP_calcPixelHDRloglinear, 3, S_PS, 50, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelHDRloglinear, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRquadriclinear", MP_calcPixelHDRquadriclinear, 3, S_PS, 50, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelHDRquadriclinear, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRsatlig", MP_calcPixelHDRsatlig, 3, S_PS, 50, -1, -1, 3, C_FLAG, &forceCPU_MP_calcPixelHDRsatlig, 0, 0, 0, N_NONE},
    {"MP_calcPixelFastHDRabsdist", MP_calcPixelFastHDRabsdist, 3, S_C, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRdetail", MP_calcPixelHDRdetail, 3, S_PS, 50, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRrgbdetail", MP_calcPixelHDRrgbdetail, 3, S_PS, 50, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFastHDRrgbabsdist", MP_calcPixelFastHDRrgbabsdist, 3, S_C, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelFastHDRmaxentropy", MP_calcPixelFastHDRmaxentropy, 3, S_C, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixelHDRfocusstacklin", MP_calcPixelHDRfocusstacklin, 3, S_PS, 50, -1, -1, 3, C_CL, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRfocusstacklum", MP_calcPixelHDRfocusstacklum, 3, S_PS, 50, -1, -1, 3, C_CL, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRfocusstackrgb", MP_calcPixelHDRfocusstackrgb, 3, S_PS, 50, -1, -1, 3, C_CL, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRfocusstackvar", MP_calcPixelHDRfocusstackvar, 3, S_PS, 50, -1, -1, 3, C_CL, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRfocusstackmse", MP_calcPixelHDRfocusstackmse, 3, S_PS, 50, -1, -1, 3, C_CL, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRfocusstackmce", MP_calcPixelHDRfocusstackmce, 3, S_PS, 50, -1, -1, 3, C_CL, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRfocusstackpyramidmse", MP_calcPixelHDRfocusstackpyramidmse, 3, S_PS, 50, -1, -1, 3, C_ONE, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRfocusstackpyramidmce", MP_calcPixelHDRfocusstackpyramidmce, 3, S_PS, 50, -1, -1, 3, C_ONE, nullptr, 0, 0, M_FS, N_NONE},
    {"MP_calcPixelHDRlinBlurHorVer", MP_calcPixelHDRlinBlurHorVer, 3, S_P, 0, -1, -1, 3, C_ONE, nullptr, 0, 0, 0, N_NONE},
    // Detail-removal merge operators: the merge stage runs them itself.
    {"MP_calcPixelDetailMedian", nullptr, 0, S_C, 500, -1, -1, 3, C_CL, nullptr, 0, 0, M_DR, N_NONE},
    {"MP_calcPixelDetailRGBMedian", nullptr, 0, S_C, 500, -1, -1, 3, C_CL, nullptr, 0, 0, M_DR, N_NONE},
    {"MP_calcPixelDetailMultiMedian", nullptr, 0, S_C, 500, -1, -1, 3, C_CL, nullptr, 0, 0, M_DR, N_NONE},
    {"MP_calcPixelDetailLumBubble", nullptr, 0, S_C, 500, -1, -1, 3, C_CL, nullptr, 0, 0, M_DR, N_NONE},
    {"MP_calcPixelDetailCreateLUM", nullptr, 0, S_C, 500, -1, -1, 3, C_CL, nullptr, 0, 0, M_DR, N_NONE},
    // Three-dimensional effects without a kernel: only their geometry row is known.
    {"MP_calcPixel3ddepthfog", nullptr, 0, S_C, 500, -1, 4, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3ddof", nullptr, 0, S_C, 500, -1, 9, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3dfocallength", nullptr, 0, S_C, 500, -1, 4, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3dlight", nullptr, 0, S_C, 500, -1, 6, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3draytrace", nullptr, 0, S_C, 500, -1, 9, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3drotation", nullptr, 0, S_C, 500, -1, 9, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3dshowz", nullptr, 0, S_C, 500, -1, 2, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3dsmooth", nullptr, 0, S_C, 500, -1, 3, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3dsnowcover", nullptr, 0, S_C, 500, -1, 6, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3dstereo", nullptr, 0, S_C, 500, -1, 3, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
    {"MP_calcPixel3dstructure", nullptr, 0, S_C, 500, -1, 7, 3, C_CL, nullptr, 0, 0, 0, N_NONE},
};
// clang-format on

bool Centred(float v)
{
    // The bounds are float literals on purpose: a value stored as 0.501f equals the bound and
    // passes, whereas a double literal could fall on the other side of the stored float. Both ends
    // are included, and NaN fails both comparisons, so it never counts as centred.
    return v >= 0.499f && v <= 0.501f;
}

// Looks only at entry 0 of each row, the entry that holds a plain slider value; the other entries
// of the row do not matter. The value of rows must not exceed MP_MAX_PARAMETER (10), the number of
// rows in p; the largest count passed here is 8.
bool CentredRows(const MP_Params* params, int rows)
{
    // One row off centre is enough to make the kernel run. With rows = 3 and entries 0.5, 0.5 and
    // 0.52, the third fails the upper bound of 0.501 and the answer is false.
    for (int i = 0; i < rows; ++i)
        if (!Centred(params->p[i][0]))
            return false;
    return true;
}

// Tolerant comparison for settings whose neutral value is not the centre, or which are compared
// with each other. Its tolerance is absolute, so it suits values of about slider size and would be
// too fine for large numbers.
bool Near(float v, float target)
{
    // NaN on either side makes the difference NaN and the comparison false, so a broken value is
    // never near anything. The sign of the difference is dropped, hence 0.2495 and 0.2505 both
    // count as near 0.25.
    return std::fabs(v - target) <= 0.001f;
}

// Single precision throughout, as the sliders store their values.
bool IsNeutral(KernelNeutralRule rule, const MP_Params* params)
{
    // Entry 0 of rows 0 and 1 is read up front for every rule, so params must be valid even where
    // a rule looks at neither. The caller sorts out N_NONE before it gets here.
    const float p0 = params->p[0][0];
    const float p1 = params->p[1][0];
    // Each case answers true only when the settings leave the kernel nothing to do. The
    // comparisons are arranged so that NaN gives false in every rule, which means the kernel runs
    // rather than being skipped by mistake. When adding a rule, keep to that direction: a wrong
    // false costs time, a wrong true loses the effect.
    switch (rule)
    {
    // Kernels without a known neutral setting, such as those that change the picture at any slider
    // position, must not be skipped.
    case N_NONE:
        return false;
    // A one-sided test: anything up to 0.001 counts as off, negative values included. A strength
    // of 0.0005 therefore skips the kernel, while 0.002 runs it.
    case N_P0Low:
        return p0 <= 0.001f;
    // Stricter than N_P0Low, with no tolerance above zero: a first value of 0.0005 still runs the
    // kernel here but would be skipped under that rule.
    case N_P0Zero:
        return p0 <= 0.0f;
    case N_P1Low:
        return p1 <= 0.001f;
    // Both ends must sit at their limits, the first value at the bottom and the second at the top.
    // With 0.0 and 0.99 the second test fails and the kernel runs.
    case N_ManualBW:
        return p0 <= 0.001f && p1 >= 0.999f;
    // The neutral position is mixed: the first value at the top, the second at the bottom and the
    // next two in the middle. The order matters, because swapping the first two, 0.0 and 1.0, is
    // not neutral. A zeroed block is not neutral either, as its first value fails at once.
    case N_LightShadow:
        return p0 >= 0.999f && p1 <= 0.001f && Centred(params->p[2][0]) && Centred(params->p[3][0]);
    // The second value has to be centred as well, so a first value of 0 alone does not skip the
    // kernel: 0.0 with 0.8 still runs.
    case N_RadialBlur:
        return p0 <= 0.001f && Centred(p1);
    case N_Centred2:
        return CentredRows(params, 2);
    case N_Centred3:
        return CentredRows(params, 3);
    case N_Centred6:
        return CentredRows(params, 6);
    case N_Centred8:
        return CentredRows(params, 8);
    // A band ten times narrower than Centred, so 0.5005 is neutral under N_Centred8 but not here.
    // This is the reason the loop does not call CentredRows.
    case N_Tight8:
        // The test is written as a negated range, not as two outside comparisons, because NaN
        // fails the range and so leaves through the return of false. With v < low || v > high a
        // NaN would pass as neutral.
        for (int i = 0; i < 8; ++i)
            if (!(params->p[i][0] >= 0.4999f && params->p[i][0] <= 0.5001f))
                return false;
        return true;
    // The colour lies in entries 2, 3 and 4 of row 0, not in entry 0 of three rows. It is neutral
    // when the three are equal, whatever their brightness: 0.2, 0.2, 0.2 passes just as 0.9, 0.9,
    // 0.9 does.
    case N_GreyColour:
    {
        const float r = params->p[0][2];
        const float g = params->p[0][3];
        const float b = params->p[0][4];
        // All three pairs are needed because closeness within a tolerance does not carry over.
        // With r = 0.5, g = 0.5008 and b = 0.4992, g and b are each within 0.001 of r but 0.0016
        // apart, so the last test rejects the colour.
        return Near(r, g) && Near(r, b) && Near(g, b);
    }
    // The neutral position of this slider is off centre. A value of 0.5 is a real change and makes
    // the kernel run; only values within 0.001 of the constant are skipped. The constant has to
    // agree with the setting at which the kernel changes nothing.
    case N_ColourTemperature:
        return Near(p0, 0.35385185f);
    // Row 0 is taken as six pairs in entries 0 to 11, and both members of each pair must agree.
    // For k = 2 it compares entries 4 and 5, so 0.25 with 0.25 passes and 0.25 with 0.30 makes the
    // kernel run. A pair left at zero agrees too, so a zeroed row counts as neutral.
    case N_IdentityCurve:
        for (int k = 0; k < 6; ++k)
            if (!Near(params->p[0][2 * k], params->p[0][2 * k + 1]))
                return false;
        return true;
    // For the rules on the second value the neutral point differs per kernel (0.5, 0.25 or 0), so
    // the table names the point. The first value plays no part, and a kernel may be skipped
    // whatever size it is set to.
    case N_P1Half:
        return Near(p1, 0.5f);
    case N_P1Quarter:
        return Near(p1, 0.25f);
    // Two-sided, unlike N_P1Low: a second value of -0.2 is a real setting here and runs the
    // kernel, while N_P1Low would treat it as off.
    case N_P1Zero:
        return Near(p1, 0.0f);
    }
    // A rule value without a case above ends here and counts as not neutral, so a newly added rule
    // makes its kernels run until its test is written.
    return false;
}

// Gives the number of pixel packs for a radius: the larger the radius, the more samples each pixel
// needs and the fewer pixels go into one portion. The tests run upwards and the first that holds
// decides, so their order must stay ascending. Upper bounds are included: a radius of 20 gives 96,
// a radius of 21 gives 88.
int PacksForRadius(int r)
{
    // Takes in zero and negative radii as well, so a kernel that looks at no neighbours gets the
    // largest count.
    if (r <= 2)
        return 128;
    if (r <= 10)
        return 112;
    if (r <= 20)
        return 96;
    if (r <= 30)
        return 88;
    if (r <= 50)
        return 80;
    if (r <= 70)
        return 72;
    if (r <= 110)
        return 64;
    if (r <= 150)
        return 56;
    if (r <= 250)
        return 48;
    if (r <= 350)
        return 40;
    if (r <= 450)
        return 36;
    // The floor of the staircase, used for every radius above 450, including one that TruncToInt
    // has limited to INT_MAX.
    return 32;
}
} // namespace

// Hands out the address of the first row without a length; the loop bound for a caller is
// kKernelTableRows. The array is constant and lives as long as the program, so the pointer may be
// kept and must not be freed. A caller that walks it must expect rows whose kernel is nullptr, as
// with the detail-removal and three-dimensional entries.
const KernelRow* KernelTable()
{
    return kTable;
}

// The single way from a name to a row, used by all the queries below. Names must match in full and
// in case, including the MP_calcPixel prefix; "Sharpen" alone finds nothing. The returned pointer
// goes into the constant table and stays valid.
const KernelRow* FindKernelRow(const char* name)
{
    // strcmp must not receive a null pointer. Turning null into "not found" here gives every query
    // the same default for a null name as for an unknown one.
    if (!name)
        return nullptr;
    // A linear scan from the top, so the order of the rows has no meaning except that the first of
    // two equal names would hide the second. The cost is one string comparison per row passed,
    // which is fine per kernel run but not per pixel.
    for (const KernelRow& row : kTable)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

// Converting a float outside the range of int is undefined behaviour in C++, and both factors of a
// size come from caller data. This function gives such values a defined result first, then
// truncates towards zero: 12.9 becomes 12 and -0.9 becomes 0.
int TruncToInt(float v)
{
    // NaN has to be caught first, since it fails both range tests below and would reach the cast.
    if (std::isnan(v))
        return 0;
    // The bound is 2 to the power 31 because INT_MAX itself has no exact float; the largest float
    // below the bound is 2147483520, which converts without loss. Hence >= and not >.
    if (v >= 2147483648.0f)
        return INT_MAX;
    // This bound is exactly INT_MIN, so the value at the bound gets the same result either way and
    // only values below it need the limit.
    if (v <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(v);
}
} // namespace MP

using MP::FindKernelRow;
using MP::KernelRow;

// Returns the kernel size in pixels at the current preview scale. The table supplies a constant K
// and a rule saying which fields of the block scale it. params is read only by the rules that need
// it; S_C rows and unknown names do not touch it. The result is not limited to
// MP_MAX_KERNEL_HEIGHT, and negative inputs give a negative size.
int MP_UI_getKernelSize(const char* name, MP_Params* params)
{
    const KernelRow* row = FindKernelRow(name);
    // An unknown kernel is assumed to have the largest K in the table, so that its caller plans
    // for too much neighbourhood and not too little.
    if (!row)
        return 500;
    const float k = static_cast<float>(row->sizeK);
    switch (row->sizeRule)
    {
    // A fixed size does not shrink with the preview: an S_C row with K = 80 reports 80 at every
    // preview scale.
    case MP::S_C:
        return row->sizeK;
    // Scales with the preview but not with a slider: K = 25 at a preview factor of 0.5 gives 12.5,
    // cut to 12.
    case MP::S_S:
        return MP::TruncToInt(k * params->previewscalingfactor);
    // The first slider sets the share of K in use: K = 500, a slider of 0.5 and a preview factor
    // of 0.5 give 250, then 125. The multiplications stay in float and in this order, because
    // truncation makes a tiny rounding difference visible as a whole pixel.
    case MP::S_PS:
        return MP::TruncToInt((k * params->p[0][0]) * params->previewscalingfactor);
    // As S_PS, but with a third of the reach. K = 50 and a slider of 0.75 give 37.5, a third of
    // that is 12.5, and at full preview scale the size is 12.
    case MP::S_P3S:
        return MP::TruncToInt(((k * params->p[0][0]) / 3.0f) * params->previewscalingfactor);
    // Here the first value already is the size in pixels, so neither K nor the preview factor is
    // applied. The caller must have scaled it beforehand if it works on a reduced picture.
    case MP::S_P:
        return MP::TruncToInt(params->p[0][0]);
    }
    return 500;
}

// Returns the row of p that holds the kernel's spline. Row 0 is a valid answer, for example for
// MP_calcPixelSepia, so callers must test for a negative value and not for zero. The -1 stands
// both for a kernel without a spline and for an unknown name.
int MP_UI_getKernelSplineIndex(const char* name)
{
    const KernelRow* row = FindKernelRow(name);
    return row ? row->spline : -1;
}

// Returns the row of p used for geometry, with the same -1 convention as the spline query. It can
// not be worked out from the spline row: MP_calcPixelSepia has 0 and 3, MP_calcPixelTMfattal 5 and
// 7. The highest value in the table is 9, the last row that p has.
int MP_UI_getKernelGeometryIndex(const char* name)
{
    const KernelRow* row = FindKernelRow(name);
    return row ? row->geometry : -1;
}

// The table uses the values 1 to 3; an unknown name is given 3, the same as the rows at the upper
// end.
int MP_UI_getKernelImportance(const char* name)
{
    const KernelRow* row = FindKernelRow(name);
    return row ? row->importance : 3;
}

float MP_UI_getSpecificKernelMultiplier(const char* name)
{
    const KernelRow* row = FindKernelRow(name);
    // The conditional binds more loosely than &&, so the whole test, row found and mark set,
    // selects the value. The mark is separate from the tone-mapping mark: MP_calcPixelTMsigmoid
    // and MP_calcPixelTMintense are tone mappers and still get 1.0.
    return row && (row->marks & MP::M_09) ? 0.9f : 1.0f;
}

// Returns 1 when the kernel has to run on the processor and 0 when it may go to the OpenCL device.
// The answer can change between two calls for C_FLAG and C_ADAPT rows, so it should be asked for
// each run and not stored.
int MP_UI_checkKernelForcesCPU(const char* name)
{
    const KernelRow* row = FindKernelRow(name);
    if (!row)
        return 0;
    switch (row->cpu)
    {
    case MP::C_CL:
        return 0;
    case MP::C_ONE:
        return 1;
    // speedFlag is followed without a null test, so a row marked C_FLAG must name a flag; the rows
    // with other modes hold nullptr there. Any nonzero flag is folded to 1, so a flag of 5 or -1
    // gives the same answer.
    case MP::C_FLAG:
        return *row->speedFlag != 0 ? 1 : 0;
    // These kernels follow a program-wide mode instead of a flag of their own: any mode above 0
    // moves all of them to the processor together, and 0 or less leaves them free for the device.
    case MP::C_ADAPT:
        return MP_UI_GetAdaptiveLumPerPixelMode() > 0 ? 1 : 0;
    }
    return 0;
}

// Says whether the kernel must see the whole picture and not a part of it. This is independent of
// the scaling query: MP_calcPixelVignette needs the full image yet allows scaling, while
// MP_calcPixelDeNoiseMedian is the other way round.
int MP_UI_checkKernelNeedFullSize(const char* name)
{
    const KernelRow* row = FindKernelRow(name);
    return row ? row->fullSize : 0;
}

int MP_UI_checkKernelAllowsScaling(const char* name)
{
    const KernelRow* row = FindKernelRow(name);
    // The column stores the prohibition and the function returns the permission, so the value is
    // turned round here. An unknown name is allowed to scale.
    return row && row->noScaling ? 0 : 1;
}

// Shared by the four mark queries below. It returns exactly 1 or 0 and not the masked bit, so
// callers may compare with 1. The parameter is 8 bits wide: a mark added above that width would be
// cut to 0 and never match.
static int HasMark(const char* name, uint8_t mark)
{
    const KernelRow* row = FindKernelRow(name);
    return row && (row->marks & mark) ? 1 : 0;
}

// Goes by the mark and not by the name, so MP_calcPixelRetinex and MP_calcPixelLumRetinex count
// although they lack the TM prefix.
int MP_UI_checkKernelIsTonemapping(const char* name)
{
    return HasMark(name, MP::M_TM);
}

int MP_UI_checkKernelIsFocusStacking(const char* name)
{
    return HasMark(name, MP::M_FS);
}

// True for MP_calcPixelDeNoiseRecover as well as for MP_calcPixelOriginalBlend, so it must not be
// used to tell which of the two a kernel is.
int MP_UI_checkKernelIsOriginalBlend(const char* name)
{
    return HasMark(name, MP::M_OB);
}

// The rows with this mark have no kernel function, so a positive answer also means that there is
// nothing to call through the table.
int MP_UI_checkKernelIsDetailRemove(const char* name)
{
    return HasMark(name, MP::M_DR);
}

// Lets the caller skip a kernel whose settings would change nothing, and returns 0 only in that
// case. For example MP_calcPixelLocalContrast is skipped when its second value is within 0.001 of
// 0.25, whatever its radius. A caller that skips still has to pass the picture on, since no dst is
// written.
int MP_UI_isKernelExecutionNeeded(const char* name, MP_Params* params)
{
    const KernelRow* row = FindKernelRow(name);
    // Handled before IsNeutral so that params is not read for unknown names or for kernels without
    // a rule. Both run, as nothing is known that would allow skipping them.
    if (!row || row->neutral == MP::N_NONE)
        return 1;
    return MP::IsNeutral(row->neutral, params) ? 0 : 1;
}

// Despite its form as a yes-or-no question it returns a number: 0 for no restriction, otherwise
// the count of packs that MP_UI_getMaxPixelPerKernel uses in place of its own. The count falls as
// the second slider rises, so each portion of a heavier setting stays small.
int MP_UI_checkKernelForcesSlowGPUExecution(const char* name, MP_Params* params)
{
    const KernelRow* row = FindKernelRow(name);
    // The marks decide, not the letters HD in a name: MP_calcPixelDeNoiseLumClassHD carries
    // neither mark and is not restricted. params is read only past this point.
    if (!row || !(row->marks & (MP::M_HD | MP::M_UHD)))
        return 0;
    // Turns the second slider into a whole step. The added 0.1 keeps a setting just under a step
    // from dropping to the one below: 0.4444 gives 3.9996, which becomes 4.0996 and so step 4, not
    // 3. That choice matters, as step 3 means 32 packs and step 4 means 16.
    const int q = MP::TruncToInt(9.0f * params->p[1][0] + 0.1f);
    // Every two steps halve the count. A slider of 0.5 gives 4.6, step 4 and 16 packs; a slider of
    // 1.0 gives step 9 and the lowest count, 4. M_HD is tested first, so it would win on a row
    // with both marks.
    if (row->marks & MP::M_HD)
    {
        if (q <= 1)
            return 64;
        if (q <= 3)
            return 32;
        if (q <= 5)
            return 16;
        if (q <= 7)
            return 8;
        return 4;
    }
    // Only M_UHD rows arrive here. A second value of zero or more gives 2 packs, the smallest
    // count there is. Because truncation goes towards zero, slightly negative values also give
    // step 0; the cases below need 9 times the value plus 0.1 to be -1 or less.
    if (q >= 0)
        return 2;
    if (q >= -4)
        return 4;
    if (q >= -7)
        return 6;
    return 8;
}

// Computes how many pixels one kernel portion may cover: packs by radius, scaled by the block's
// exponent, replaced by the slow-execution count if there is one, limited, then multiplied by the
// pack size. The table is searched twice, once in each query called. params is always read, so it
// must be valid even for an unknown name.
int MP_UI_getMaxPixelPerKernel(const char* name, MP_Params* params)
{
    // The size is weighted by the block's cost factor before the lookup, so a dearer unit moves
    // the kernel down the staircase. A size of 250 with a factor of 1.0 stays at 250 and gives 48
    // packs; with 2.0 it is 500 and gives 32.
    const int r = MP::TruncToInt(static_cast<float>(MP_UI_getKernelSize(name, params)) *
                                 params->unit_kernel_multiplier);
    int n = MP::PacksForRadius(r);
    // An exponent of 1 leaves the count as it is and 0 halves it: 48 packs at an exponent of 0.5
    // become 48 times 0.75, or 36. Radii up to 2 are left out and keep their 128 packs at any
    // exponent.
    if (r > 2)
        n = MP::TruncToInt(static_cast<float>(n) * ((1.0f + params->kernel_exponent) * 0.5f));
    // Replaces the count and is not a minimum, so the radius and the exponent no longer matter for
    // these kernels. MP_calcPixelHDLumSharpen with a size of 80 would get 64 packs, but with its
    // second slider at 0.5 it gets 16.
    const int slow = MP_UI_checkKernelForcesSlowGPUExecution(name, params);
    if (slow > 0)
        n = slow;
    // Needed because the exponent can push the count to zero or below: an exponent of -1, or NaN,
    // gives 0, and a portion of no pixels would make no progress. The slow counts are at least 2
    // and pass unchanged.
    if (n < 2)
        n = 2;
    // Reached only through a large exponent, since the staircase ends at 128 packs. Limiting
    // before the multiplication below also bounds the product to 256 times the pack size.
    if (n > 256)
        n = 256;
    return n * MP_UI_GetPixelPerKernelPack();
}
