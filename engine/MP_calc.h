// The image engine's public interface: start and release, the process-wide settings behind their
// setters and getters, the lookup tables, texture slots, scratch buffer, time stamps, system estimates
// and the small math helpers every engine file uses.
//
// MP_UI_Init must run once before any other engine function; MP_UI_Release gives back the memory the
// engine holds.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

// ---------------------------------------------------------------------------------------------------
// Start and release
// ---------------------------------------------------------------------------------------------------

// Textures folder (8-bit path, kept in MP_texturePath) and the slice count of every task fan-out.
void MP_UI_Init(const char* texturePath, int threadCount);
void MP_UI_Release();

// Holds the textures folder given to MP_UI_Init (zero-terminated; empty when the path was refused).
constexpr int MP_TEXTURE_PATH_SIZE = 2048;
extern char MP_texturePath[MP_TEXTURE_PATH_SIZE];

// Frees the work picture of mask picking (paint/MP_paint.h) if one is held and forgets its size (width
// 0, height -1); harmless when none exists.
void MP_UI_ReleaseCreateMaskBuffer();

// ---------------------------------------------------------------------------------------------------
// Settings: calculation and threads
// ---------------------------------------------------------------------------------------------------

// 0 none, 1 CPU, 2 OpenCL on a CPU device, 3 OpenCL on a GPU device. Modes 2 and 3 fall back when
// their device may not allocate anything; other values change nothing.
void MP_UI_SetCalcMode(int mode);
int MP_UI_GetCalcMode();
void MP_UI_SetCalcForceMode(int mode);
int MP_UI_GetCalcForceMode();

// Slice count of every task fan-out; values below 1 are stored as 1.
void MP_UI_SetIdealThreadCount(int count);
int MP_UI_GetIdealThreadCount();
// Read directly by the drivers; always at least 1.
extern std::atomic<int> MP_idealThreadCount;

// Bytes the device of calculation mode 0 .. 3 may allocate at once; other modes are ignored (0).
void MP_UI_SetMaxMemAllocSize(int mode, double bytes);
double MP_UI_GetMaxMemAllocSize(int mode);
// Megapixels of a float RGB image that fit into that limit.
double MP_UI_GetMegapixelMaxMemAllocSize(int mode);

void MP_UI_SetPixelPerKernelPack(int value);
int MP_UI_GetPixelPerKernelPack();
void MP_UI_SetLoopstep(int value);
int MP_UI_GetLoopstep();
void MP_UI_SetKernelExponent(float value);
float MP_UI_GetKernelExponent();
void MP_UI_SetKernelSampleRate(float value);
float MP_UI_GetKernelSampleRate();
void MP_UI_SetCalculationQuality(float value);
float MP_UI_GetCalculationQuality();
// 1: the engine and the kernels print their diagnostic lines.
void MP_UI_SetShowExexcuteKernelOutput(int value);
int MP_UI_GetShowExexcuteKernelOutput();
void MP_UI_SetBlurMode(int value);
int MP_UI_GetBlurMode();
void MP_UI_SetUseMultithreadingMode(int value);
int MP_UI_GetUseMultithreadingMode();

// Test switches as a bit set: SetTestMode sets one bit (0 .. 31), GetTestMode returns the word masked
// with that bit (0 for bits outside 0 .. 31).
void MP_UI_SetTestMode(int bit);
void MP_UI_SetTestModeAbsolut(int value);
int MP_UI_GetTestMode(int bit);

// ---------------------------------------------------------------------------------------------------
// Settings: preview and display
// ---------------------------------------------------------------------------------------------------

// Megapixels of the preview; at least 0.1.
void MP_UI_SetPreviewSize(float value);
float MP_UI_GetPreviewSize();
void MP_UI_SetPreviewScaleMode(int value);
int MP_UI_GetPreviewScaleMode();
// Size of the rendered image relative to the full image, clamped to [0, 1].
void MP_UI_SetPreviewScalingFactor(float value);
float MP_UI_GetPreviewScalingFactor();
void MP_UI_SetDisplayQualityMode(int value);
int MP_UI_GetDisplayQualityMode();
void MP_UI_SetLimitPixelMode(int value);
int MP_UI_GetLimitPixelMode();
void MP_UI_SetHeatmapMode(int value);
int MP_UI_GetHeatmapMode();
void MP_UI_SetRadiusDisplayMode(int value);
int MP_UI_GetRadiusDisplayMode();
// Reduction factor of loaded images, maintained by MP_UI_CalcImageSize.
void MP_UI_SetImageSizeMode(int value);
int MP_UI_GetImageSizeMode();
void MP_UI_SetDisplayGammaHDRMode(int value);
int MP_UI_GetDisplayGammaHDRMode();
void MP_UI_SetActualRadiusSize(float value);
float MP_UI_GetActualRadiusSize();
void MP_UI_SetBlockUserMode(int value);
int MP_UI_GetBlockUserMode();
void MP_UI_SetKeyPressedMode(int value);
int MP_UI_GetKeyPressedMode();
void MP_UI_SetShowNoiseAreaMode(int value);
int MP_UI_GetShowNoiseAreaMode();
void MP_UI_SetShowSmartNoiseTextMode(int value);
int MP_UI_GetShowSmartNoiseTextMode();
void MP_UI_SetShowPreviewGenerationMode(int value);
int MP_UI_GetShowPreviewGenerationMode();
void MP_UI_SetPreviewGenerationProgress(float value);
float MP_UI_GetPreviewGenerationProgress();
void MP_UI_SetPreviewGenerationProgressTime(float value);
float MP_UI_GetPreviewGenerationProgressTime();

// The size to which a loaded image is reduced: both sides halved until each is at most 16383 and the
// area at most 536870911 pixels. From 500 pixels on either side the halvings set the image size mode.
void MP_UI_CalcImageSize(unsigned int width, unsigned int height, unsigned int* newWidth,
                         unsigned int* newHeight);
void MP_UI_CalcImageSizeSigned(int width, int height, int* newWidth, int* newHeight);

// ---------------------------------------------------------------------------------------------------
// Settings: merge, alignment and brushes
// ---------------------------------------------------------------------------------------------------

void MP_UI_SetAlignMeshSmooth(int value);
int MP_UI_GetAlignMeshSmooth();
void MP_UI_SetAlignMultiPassMode(int value);
int MP_UI_GetAlignMultiPassMode();
void MP_UI_SetLatitudeOptimizeExponent(float value);
float MP_UI_GetLatitudeOptimizeExponent();
void MP_UI_SetDeGhostLocalMode(int value);
int MP_UI_GetDeGhostLocalMode();
void MP_UI_SetDeGhostLocalMethod(int value);
int MP_UI_GetDeGhostLocalMethod();
void MP_UI_SetHDRNormalizeMode(int value);
int MP_UI_GetHDRNormalizeMode();
// Clamped to [0.01, 9.99].
void MP_UI_SetHDRGammaValue(float value);
float MP_UI_GetHDRGammaValue();
void MP_UI_SetLoadedIsHDRMode(int value);
int MP_UI_GetLoadedIsHDRMode();
void MP_UI_SetIsHDRLuminanceBalanceNeeded(int value);
int MP_UI_GetIsHDRLuminanceBalanceNeeded();
// Clamped to [0, 31].
void MP_UI_SetIntegralHDRMultiplier(float value);
float MP_UI_GetIntegralHDRMultiplier();
void MP_UI_SetIntegralHDRFusionMetric(int value);
int MP_UI_GetIntegralHDRFusionMetric();
void MP_UI_SetSuppressAutoSyntheticsMode(int value);
int MP_UI_GetSuppressAutoSyntheticsMode();
void MP_UI_SetBrushTypeMode(int value);
int MP_UI_GetBrushTypeMode();
// 1: brush strokes are repeated one image width to the left and right (they wrap around the sides).
void MP_UI_SetPainterPanoramaMode(int value);
int MP_UI_GetPainterPanoramaMode();

// ---------------------------------------------------------------------------------------------------
// Settings: tone mapping and post-processing
// ---------------------------------------------------------------------------------------------------

// Negative values are stored as 0; returns the stored value.
int MP_UI_SetTM3dIterations(int value);
int MP_UI_GetTM3dIterations();
void MP_UI_SetTonemappingMultipleMode(int value);
int MP_UI_GetTonemappingMultipleMode();
void MP_UI_SetTMEdgeProtectExponent(float value);
float MP_UI_GetTMEdgeProtectExponent();
void MP_UI_SetTMEdgeProtectExponentSliderValue(float value);
float MP_UI_GetTMEdgeProtectExponentSlider();
// Sets the slider to s and the exponent to 1 - 0.7 * s^0.4.
void MP_UI_SetTMEdgeProtectExponentBySliderValue(float s);
void MP_UI_SetAdaptiveLumPerPixelMode(int value);
int MP_UI_GetAdaptiveLumPerPixelMode();
// 1: filters wrap around the left and right image edges.
void MP_UI_SetPanoramaMode(int value);
int MP_UI_GetPanoramaMode();
void MP_UI_SetFilmTypeAfterPPMode(int value);
int MP_UI_GetFilmTypeAfterPPMode();
void MP_UI_SetPPStencilCopyMode(int value);
int MP_UI_GetPPStencilCopyMode();
void MP_UI_SetPPSelectiveCalcMode(int value);
int MP_UI_GetPPSelectiveCalcMode();
void MP_UI_SetPPFinishedMode(int value);
int MP_UI_GetPPFinishedMode();
void MP_UI_SetPOIAllowMode(int value);
int MP_UI_GetPOIAllowMode();
// Point of interest; x, y and size clamped to [0, 1]. Null pointers are skipped by the getter.
void MP_UI_SetPOIData(int active, float x, float y, float size);
void MP_UI_GetPOIData(int* active, float* x, float* y, float* size);

// ---------------------------------------------------------------------------------------------------
// Settings: workflow and state
// ---------------------------------------------------------------------------------------------------

// Compression level of buffer files, clamped to [0, 5].
void MP_UI_SetCompressionLevel(int value);
int MP_UI_GetCompressionLevel();
void MP_UI_SetRawDevOnLoadMode(int value);
int MP_UI_GetRawDevOnLoadMode();
void MP_UI_SetAskForSaveProjectMode(int value);
int MP_UI_GetAskForSaveProjectMode();
void MP_UI_SetBufferCompressionMode(int value);
int MP_UI_GetBufferCompressionMode();
void MP_UI_SetSaveTimeLineMode(int value);
int MP_UI_GetSaveTimeLineMode();
void MP_UI_SetCreateHistoryMode(int value);
int MP_UI_GetCreateHistoryMode();
void MP_UI_SetAnimMode(int value);
int MP_UI_GetAnimMode();
void MP_UI_SetAnimCount(float value);
float MP_UI_GetAnimCount();
void MP_UI_SetAnimModeFrameTime(float value);
float MP_UI_GetAnimModeFrameTime();
void MP_UI_SetIsBatchMode(int value);
int MP_UI_GetIsBatchMode();
// 1 while a merge or post-processing run is in progress.
void MP_UI_SetIsCalculatingMode(int value);
int MP_UI_GetIsCalculatingMode();
// Non-zero: new engine tasks are dropped and the kernel runner returns at once.
void MP_UI_SetIsCalculatingCancelRequest(int value);
int MP_UI_GetIsCalculatingCancelRequest();

// Overall progress 0 .. 1 of the running operation; it never falls until it is reset.
void MP_UI_ResetGlobalCalculationProgress();
void MP_UI_SetGlobalCalculationProgress(float value);
float MP_UI_GetGlobalCalculationProgress();

// ---------------------------------------------------------------------------------------------------
// Settings: colours (0xRRGGBB in an int)
// ---------------------------------------------------------------------------------------------------

void MP_UI_SetBackgroundColor(int color);
int MP_UI_GetBackgroundColor();
void MP_UI_SetHighlightColor(int color);
int MP_UI_GetHighlightColor();
void MP_UI_SetHighlightOpacity(float value);
float MP_UI_GetHighlightOpacity();
// The slider colour mixed 7:3 with the background colour.
int MP_UI_GetSliderIsChangedColor();
// The stored colours are shown darker, brighter or as stored depending on the type.
void MP_UI_SetLineColor(int color);
int MP_UI_GetLineColor(int type);
void MP_UI_SetFillColor(int color);
int MP_UI_GetFillColor(int type);
void MP_UI_SetBorderColor(int color);
int MP_UI_GetBorderColor(int type);

// ---------------------------------------------------------------------------------------------------
// Luminance weights
// ---------------------------------------------------------------------------------------------------

// Type 1 equal weights, 2 and 3 the two broadcast weightings; other types change nothing.
void MP_UI_SetLuminanzConv(int type);
// The weights of a type without selecting them; null pointers are skipped, unknown types write nothing.
void MP_UI_GetLuminanzConvFromType(int type, float* r, float* g, float* b);
// Normalised to a sum of 1 when the sum is positive.
void MP_UI_SetLuminanzConvRGB(float r, float g, float b);
void MP_UI_GetLuminanzConvRGB(float* r, float* g, float* b);

// ---------------------------------------------------------------------------------------------------
// Pseudo-random generators (32-bit arithmetic with wrap-around)
// ---------------------------------------------------------------------------------------------------

constexpr int MP_ARRAY_RANDOM_SLOTS = 64;

void MP_UI_SetRandomSeed(int seed);
int MP_UI_GetRandomSeed();
// 0 .. 32767.
int MP_rand();
void MP_UI_SetNewRandomSeed();
// Independent generators for slots 0 .. 63 (one per parallel task); other slots are ignored.
void MP_UI_SetArrayRandomSeed(int slot, int seed);
int MP_UI_GetArrayRandomSeed(int slot);
int MP_ArrayRand(int slot);
// Stateless hash of a position (reads the seed, does not change it); 0 .. 32767.
int MP_randXY(int x, int y);

// ---------------------------------------------------------------------------------------------------
// Lookup tables and pictures, filled once by MP_UI_Init
// ---------------------------------------------------------------------------------------------------

constexpr int MP_TABLE_SIZE = 65536;
extern float MP_exp_table[MP_TABLE_SIZE];  // expf(i / -65535)
extern float MP_sqrt_table[MP_TABLE_SIZE]; // sqrtf(i / 65535)
extern float MP_qurt_table[MP_TABLE_SIZE]; // sqrtf(sqrtf(i / 65535))
extern float MP_log2_table[MP_TABLE_SIZE]; // log2(1 + i / 65535), 0.001 where not above 0
// Entry i: i - 65536 clamped to [-32767, 32767].
extern int16_t MP_brtemp_table[2 * MP_TABLE_SIZE];

// 16-bit RGB pictures.
constexpr int MP_PIC_COLORCIRCLE_SIZE = 80;
constexpr int MP_PIC_MANDELBROT_SIZE = 250;
extern unsigned short MP_pic_colorcicle[MP_PIC_COLORCIRCLE_SIZE * MP_PIC_COLORCIRCLE_SIZE * 3];
extern unsigned short MP_pic_mandelbrot[MP_PIC_MANDELBROT_SIZE * MP_PIC_MANDELBROT_SIZE * 3];

// ---------------------------------------------------------------------------------------------------
// Shared scratch tables: overwritten by every operation that uses them, one operation at a time.
// ---------------------------------------------------------------------------------------------------

constexpr int MP_TEMP_TABLE_SIZE = 131200;
constexpr int MP_TEMP2_TABLE_SIZE = 65664;
constexpr int MP_LOCALEXP_SIDE = 1001;

extern float MP_temp_table[MP_TEMP_TABLE_SIZE];
extern float MP_temp4_table[MP_TEMP_TABLE_SIZE];
extern int32_t MP_itemp_table[MP_TEMP_TABLE_SIZE];
extern float MP_temp2_table[MP_TEMP2_TABLE_SIZE];
extern float MP_temp3_table[MP_TEMP2_TABLE_SIZE];
extern float MP_temp5_table[MP_TEMP2_TABLE_SIZE];
extern int32_t MP_itemp2_table[MP_TEMP2_TABLE_SIZE];
// Spatial window weights: entry (dy + 500) * 1001 + dx + 500 for the offset (dy, dx).
extern float localexp[MP_LOCALEXP_SIDE * MP_LOCALEXP_SIDE];
// Manual-weight offsets, indexed by manual weight + 32768.
extern int16_t MP_mwtemp_table[MP_TABLE_SIZE];
// Tone-mapping tables.
extern float MP_litemp_table[MP_TABLE_SIZE];
extern float MP_eptemp_table[MP_TABLE_SIZE];

// ---------------------------------------------------------------------------------------------------
// Texture slots: 0 .. 1023; a slot owns its block (malloc'ed, freed with free). Indices outside the
// range are refused: setters do nothing, getters return null, -1 or 0. Allocating, handing over and
// freeing blocks take the engine lock.
// ---------------------------------------------------------------------------------------------------

constexpr int MP_TEXTURE_SLOTS = 1024;
extern void* MP_texturePointer[MP_TEXTURE_SLOTS];
extern int MP_textureSizeX[MP_TEXTURE_SLOTS];
extern int MP_textureSizeY[MP_TEXTURE_SLOTS];
extern int MP_textureTyp[MP_TEXTURE_SLOTS];
extern int MP_textureItemsize[MP_TEXTURE_SLOTS];
extern int MP_textureNeeded[MP_TEXTURE_SLOTS];

// Every slot empty and not needed (does not free).
void MP_UI_InitTexturesData();
// Frees the slot, then allocates sizeX * sizeY * itemSize bytes; negative sizes or a byte count that
// does not fit the address space are refused and leave the slot empty. Sizes, type and item size are
// recorded only when the allocation succeeded.
void MP_UI_AllocTextureData(int index, int sizeX, int sizeY, int itemSize, int type);
// The slot takes ownership of data (the caller frees any previous block first). Refused for an index
// outside the range; the block then stays the caller's.
void MP_UI_SetTextureData(int index, int sizeX, int sizeY, void* data, int itemSize);
void MP_UI_FreeTextureData(int index);
void MP_UI_FreeTexturesData();
void* MP_UI_GetTexturePointer(int index);
int MP_UI_GetTextureSizeX(int index);
int MP_UI_GetTextureSizeY(int index);
int MP_UI_GetTextureTyp(int index);
int MP_UI_GetTextureItemsize(int index);
int MP_UI_GetTextureNeeded(int index);
void MP_UI_SetTextureNeeded(int index, int flag);
// Bytes held by all slots.
double MP_UI_GetTextureMemory();

// ---------------------------------------------------------------------------------------------------
// Scratch buffer: one grow-only block per process for the one driver running at a time.
// ---------------------------------------------------------------------------------------------------

// The block is valid only while the engine lock is held (runtime/MP_enginelock.h); the capacity may
// be read anywhere for reports.
extern void* MP_buffer;
extern std::atomic<uint64_t> MP_buffer_size;

// A block of at least bytes (the current one when it is large enough, contents undefined); null when
// the memory is exhausted. Both take the engine lock themselves; a caller that uses the block holds
// the lock from this call to its last use.
void* MP_UpdateBuffer(uint64_t bytes);
void MP_ClearBuffer();

// ---------------------------------------------------------------------------------------------------
// Time
// ---------------------------------------------------------------------------------------------------

void MP_UI_SetTime();
double MP_UI_GetTimeDifference(); // milliseconds since the last MP_UI_SetTime
double MP_UI_GetActualTime();     // a time stamp, only for MP_UI_CalcTimeDifference
double MP_UI_CalcTimeDifference(double stamp); // milliseconds since the stamp

// ---------------------------------------------------------------------------------------------------
// System estimates
// ---------------------------------------------------------------------------------------------------

// Size and free space in GiB of the volume holding path; both -1 on failure.
void MP_UI_GetDiskSpaceInformationInGB(const char* path, double* totalGB, double* freeGB);
// Physical memory and the share a bracket may use, in MB; null pointers are skipped.
void MP_UI_GetMemoryInformation(float* totalMB, float* availableMB);
// How many images of width x height x bytesPerPixel fit into memory at once, 1 .. 32.
int MP_UI_getPossibleThreadsFromMemorySize(int width, int height, int bytesPerPixel);

// ---------------------------------------------------------------------------------------------------
// Debug counters
// ---------------------------------------------------------------------------------------------------

void MP_C1C9_CLEAR();
void MP_C1C9_PRINT();

// ---------------------------------------------------------------------------------------------------
// Math helpers (single precision)
// ---------------------------------------------------------------------------------------------------

struct MP_float3
{
    float x;
    float y;
    float z;
};

inline float MP_fabs(float x)
{
    return std::fabs(x);
}
// Halves round away from zero.
inline int MP_f2int(float x)
{
    return x >= 0.0f ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f);
}
inline void MP_swapf(float* a, float* b)
{
    const float t = *a;
    *a = *b;
    *b = t;
}
inline float MP_min(float a, float b)
{
    return a <= b ? a : b;
}
inline float MP_max(float a, float b)
{
    return b <= a ? a : b;
}
inline int MP_imin(int a, int b)
{
    return a <= b ? a : b;
}
inline int MP_imax(int a, int b)
{
    return b <= a ? a : b;
}
inline float MP_sign(float x)
{
    return x > 0.0f ? 1.0f : (x == 0.0f ? 0.0f : -1.0f);
}
// Argument order: value, lower, upper.
inline float MP_clamp(float x, float lo, float hi)
{
    return x < lo ? lo : (hi < x ? hi : x);
}
inline int MP_iclamp(int x, int lo, int hi)
{
    return x < lo ? lo : (hi <= x ? hi : x);
}
inline float MP_UI_GetPreviewScalingFactorFromResolution(int w1, int h1, int w2, int h2)
{
    const float a = static_cast<float>(w2 > h2 ? w2 : h2);
    const float b = static_cast<float>(w1 > h1 ? w1 : h1);
    return a / b;
}
inline float MP_length(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}
inline MP_float3 MP_normalize(float x, float y, float z)
{
    const float len = MP_length(x, y, z);
    if (len > 0.0f)
    {
        const float inv = 1.0f / len;
        return {x * inv, y * inv, z * inv};
    }
    return {0.57735f, 0.57735f, 0.57735f};
}
inline float MP_dot(const MP_float3& a, const MP_float3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float MP_dotLum(float r, float g, float b);
// Nearest entry of a row-major array of float triples (or floats) of width trunc(w), coordinates
// clamped to the array.
MP_float3 MP_tex2D(const float* texture, float x, float y, float w, float h);
float MP_val2D(const float* values, float x, float y, float w, float h);

inline float MP_pow(float a, float b)
{
    return std::pow(a, b);
}
inline float MP_sqrt(float x)
{
    return std::sqrt(x);
}
inline float MP_exp(float x)
{
    return std::exp(x);
}
inline float MP_log(float x)
{
    return std::log(x);
}
inline float MP_log10(float x)
{
    return std::log10(x);
}
inline float MP_sin(float x)
{
    return std::sin(x);
}
inline float MP_cos(float x)
{
    return std::cos(x);
}
inline float MP_tan(float x)
{
    return std::tan(x);
}
inline float MP_atan(float x)
{
    return std::atan(x);
}
inline float MP_asin(float x)
{
    return std::asin(x);
}
inline float MP_acos(float x)
{
    return std::acos(x);
}
inline float MP_sinh(float x)
{
    return std::sinh(x);
}
inline float MP_cosh(float x)
{
    return std::cosh(x);
}
inline float MP_tanh(float x)
{
    return std::tanh(x);
}
inline float MP_floor(float x)
{
    return std::floor(x);
}
inline float MP_ceil(float x)
{
    return std::ceil(x);
}
inline float MP_logb(float a, float b)
{
    return std::log(a) / std::log(b);
}
inline float MP_log2(float x)
{
    return std::log(x) / std::log(2.0f);
}

// ---------------------------------------------------------------------------------------------------
// Structure detection: soft class masks of an RGB16 image, their false-colour view and class blends.
// Planes are width x height signed 16-bit samples holding 0 .. 32767. Every driver fans its rows out
// on the task pool and holds the engine lock; nothing happens for a null buffer or a size below 1.
// ---------------------------------------------------------------------------------------------------

// Analyses source into the engine scratch buffer, clears the four planes, classifies by kind (1
// landscape, 2 old town, 3 beach, 4 flowers, 5 forest, 6 desert, 7 snowy mountain, 8 sharpness,
// 9 luminance, 10 saturation; any other kind leaves the planes 0) and blurs each plane with a radius
// of max(width, height) x 0.24 x amount^1.5. target is not touched. Without scratch memory nothing
// happens. The scratch buffer is released afterwards.
void MP_calcStructureDetection(int kind, const uint16_t* source, uint16_t* target, int width, int height,
                               int16_t* plane0, int16_t* plane1, int16_t* plane2, int16_t* plane3,
                               float amount);
// Five 16-bit fields a pixel: luminance (R + 2G + B) / 4, detail (neighbours wrap around the borders),
// and the unit colour direction times 65535 (37836 each for black).
void MP_calcStructureBuffer(const uint16_t* source, int width, int height, uint16_t* records);
// False-colour view: each channel is the sum over the planes of the colour byte (0xRRGGBB) times the
// mask times the weight, 65535 for a full mask at weight 1 and byte 255.
void MP_showStructureDetection(const uint16_t* source, uint16_t* target, int width, int height,
                               const int16_t* plane0, const int16_t* plane1, const int16_t* plane2,
                               const int16_t* plane3, float weight0, float weight1, float weight2,
                               float weight3, int colour0, int colour1, int colour2, int colour3);
// Blends target towards source where the weighted masks are low (all amounts 0: target = source).
void MP_blendStructureDetection(const uint16_t* source, uint16_t* target, int width, int height,
                                const int16_t* plane0, const int16_t* plane1, const int16_t* plane2,
                                const int16_t* plane3, float amount0, float amount1, float amount2,
                                float amount3);
// target = source + amount x (target - source), in 13-bit fixed point.
void MP_blendBufferIntensity(const uint16_t* source, uint16_t* target, int width, int height, float amount);
// One analysis field of the records as an RGB16 image, on the caller's thread (the first argument is
// not read): luminance or detail as grey, the colour direction as the three channels.
void MP_showStructureLuminance(const uint16_t* unused, uint16_t* target, int width, int height,
                               const uint16_t* records);
void MP_showStructureDetail(const uint16_t* unused, uint16_t* target, int width, int height,
                            const uint16_t* records);
void MP_showStructureChrominance(const uint16_t* unused, uint16_t* target, int width, int height,
                                 const uint16_t* records);

// ---------------------------------------------------------------------------------------------------
// Channel operations and frame calibration: whole-image operations on RGB16 buffers, in place on the
// first image unless a target is named. Every entry point fans its rows out on the task pool and holds
// the engine lock; nothing happens for a null image or a size below 1.
// ---------------------------------------------------------------------------------------------------

// Grey from the engine luminance weights, or from one channel.
void MP_UI_ChannelConvertLuminance(uint16_t* image, int width, int height);
void MP_UI_ChannelConvertRedLuminance(uint16_t* image, int width, int height);
void MP_UI_ChannelConvertGreenLuminance(uint16_t* image, int width, int height);
void MP_UI_ChannelConvertBlueLuminance(uint16_t* image, int width, int height);
// Each pixel as its unit colour direction times 65535 (black: 37836 in all three channels).
void MP_UI_ChannelConvertColorMap(uint16_t* image, int width, int height);
// image = 32767 + half the signed difference other - image, shaped by the power 1 - 0.75 amount
// (equal pixels 32767); nothing happens when either image is missing.
void MP_UI_ChannelConvertDifference(uint16_t* image, const uint16_t* other, int width, int height,
                                    float amount);
// Moves target towards a colour made from source and target: 0 hue and saturation of the source with
// the target's green as value, 1 to 4 the source scaled to the target's green, green against the
// source's luminance, squared length or length. Other types change nothing.
void MP_UI_HslBlend(int width, int height, const uint16_t* source, uint16_t* target, int type, float amount);
// Grey image through a six-stop colour filter wheel (0 red, 1 yellow, 2 green, 3 cyan, 4 blue,
// 5 magenta; fractions blend neighbouring stops, the wheel repeats); strength 0 weighs all channels
// alike. The source is not changed.
void MP_UI_calcGreyConversion(const uint16_t* source, uint16_t* target, int width, int height, float position,
                              float strength);
// Sets the engine luminance weights from the colour balance of the image's mid tones (threaded: every
// second pixel of every second row on the pool; else every fourth on the calling thread). A missing
// image or an unusable estimate sets 1/3 each.
void MP_UI_SetLuminanceRGBFromBuffer(const uint16_t* image, int width, int height, int threaded);
// Flat-field correction (vignetting, dust) by the flat frame's mean luminance over each pixel's; amount
// 1 is the plain division. Prints one line; returns that print's result.
int MP_UI_CalibrateFlatFrame(uint16_t* image, const uint16_t* flat, int width, int height, float amount);
// Per-channel flat-field correction.
void MP_UI_CalibrateFlatFrameColored(uint16_t* image, const uint16_t* flat, int width, int height);
// Hot-pixel repair: pixels at or next to a dark-frame sample above sigma take the average of the
// good pixels of their (2s + 1)^2 window (s below 0 counts as 0), bright pixels keeping more of their
// own value; iterations passes (at least one). Without memory for its two buffers the image stays as
// it was. Prints one line; returns that print's result.
int MP_UI_CalibrateDarkFrame(int iterations, uint16_t* image, const uint16_t* darkFrame, int width,
                             int height, int s, int sigma);

// ---------------------------------------------------------------------------------------------------
// Reverse-and-add of long decimal numbers: result = N + reverse(N), least significant digit first.
// Plain form one digit a byte; 4-bit form two digits a byte, the even index in the low nibble. result
// has room for n + 1 digits; digit n is written only when the sum is one digit longer, and then the
// result is 1, else 0. From 3201 digits on the work is split over the task pool.
//
// Pair tables (MP_ADDREVERSE_PAIR_ENTRIES entries) are indexed by a + b + carry, a and b two
// neighbouring digits read as one little-endian 16-bit value (lower digit in the low byte); plain:
// pairResults holds the two sum digits the same way, pairCarries the carry out. 4-bit: two bytes an
// entry, the packed sum byte and its carry. Without tables the digits are added one by one.
// -2 for a null digit or result array or a digit outside 0 .. 9, -7 for n below 1 (result untouched).
// ---------------------------------------------------------------------------------------------------

constexpr int MP_ADDREVERSE_PAIR_ENTRIES = 19 + 18 * 256 + 1;

int MP_MT_AddReverse(const uint8_t* digits, uint8_t* result, int n, const uint16_t* pairResults,
                     const uint8_t* pairCarries);
int MP_MT_AddReverse4Bit(const uint8_t* digits, uint8_t* result, int n, const uint8_t* pairTable);
