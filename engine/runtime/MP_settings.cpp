// The engine's process-wide settings. They are written from the GUI thread and read by engine code on
// any thread, so each one is a relaxed atomic: a reader sees the old or the new value, never a torn one.
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Relaxed order makes each setting whole on its own but ties no two together: a reader that sees
// one new value may still see the old value of another setting stored before it.
constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

template <typename T>
T Load(const std::atomic<T>& a)
{
    return a.load(kRelaxed);
}

template <typename T>
void Store(std::atomic<T>& a, T v)
{
    a.store(v, kRelaxed);
}

// A NaN fails both comparisons and comes back unchanged, so the clamped setters that use this
// limit ordinary numbers and infinities but let a NaN through.
float ClampF(float v, float lo, float hi)
{
    return v < lo ? lo : (hi < v ? hi : v);
}
} // namespace

// A setting without rules: the setter stores its argument, the getter returns it.
#define MP_PLAIN_SETTING(Name, global, Type, start)                                                     \
    std::atomic<Type> global{start};                                                                    \
    void MP_UI_Set##Name(Type value)                                                                    \
    {                                                                                                   \
        Store(global, value);                                                                           \
    }                                                                                                   \
    Type MP_UI_Get##Name()                                                                              \
    {                                                                                                   \
        return Load(global);                                                                            \
    }

// ---------------------------------------------------------------------------------------------------
// Calculation and threads

std::atomic<int> MP_calcmode{0};
// Indexed by the same mode numbers as MP_UI_SetCalcMode. That setter takes entries 2 and 3 above
// zero as the sign that the device for the mode exists, so with the zeros here modes 2 and 3 both
// fall back to 1.
std::atomic<double> MP_maxmemallocsize[4] = {{0.0}, {0.0}, {0.0}, {0.0}};

// Falls back from 3 to 2 to 1 until a mode has its device: with entry 3 at 0 and entry 2 at 2e9, a
// request for 3 stores 2. The sizes must be set before the mode, because a later change of size
// does not choose again.
void MP_UI_SetCalcMode(int mode)
{
    const bool cpuDevice = Load(MP_maxmemallocsize[2]) > 0.0;
    const bool gpuDevice = Load(MP_maxmemallocsize[3]) > 0.0;
    switch (mode)
    {
    case 1:
        Store(MP_calcmode, 1);
        break;
    case 2:
        Store(MP_calcmode, cpuDevice ? 2 : 1);
        break;
    case 3:
        Store(MP_calcmode, gpuDevice ? 3 : (cpuDevice ? 2 : 1));
        break;
    // Other numbers, 0 among them, leave the mode as it was, so the starting value 0 cannot be
    // brought back through this setter.
    default:
        break;
    }
}

int MP_UI_GetCalcMode()
{
    return Load(MP_calcmode);
}

MP_PLAIN_SETTING(CalcForceMode, MP_calcforcemode, int, 0)

std::atomic<int> MP_idealThreadCount{32};

// Zero and negative counts are stored as 1, so a caller may divide work by the count; there is no
// upper limit.
void MP_UI_SetIdealThreadCount(int count)
{
    Store(MP_idealThreadCount, count <= 0 ? 1 : count);
}

int MP_UI_GetIdealThreadCount()
{
    return Load(MP_idealThreadCount);
}

// A mode outside 0..3 is ignored. The size itself is not checked, and zero or less makes
// MP_UI_SetCalcMode treat the device of mode 2 or 3 as absent.
void MP_UI_SetMaxMemAllocSize(int mode, double bytes)
{
    if (mode >= 0 && mode < 4)
        Store(MP_maxmemallocsize[mode], bytes);
}

// The 0.0 for a mode out of range looks the same as a size that was never set.
double MP_UI_GetMaxMemAllocSize(int mode)
{
    if (mode >= 0 && mode < 4)
        return Load(MP_maxmemallocsize[mode]);
    return 0.0;
}

// Counts 12 bytes to a pixel and a million pixels to a megapixel: 1,200,000,000 bytes give 100.
double MP_UI_GetMegapixelMaxMemAllocSize(int mode)
{
    return MP_UI_GetMaxMemAllocSize(mode) / 12.0 / 1000000.0;
}

MP_PLAIN_SETTING(PixelPerKernelPack, MP_pixelperkernelpack, int, 8192)
MP_PLAIN_SETTING(Loopstep, MP_loopstep, int, 0)
MP_PLAIN_SETTING(KernelExponent, MP_kernel_exponent, float, 1.0f)
MP_PLAIN_SETTING(KernelSampleRate, MP_kernelsamplerate, float, 0.5f)
MP_PLAIN_SETTING(CalculationQuality, MP_calculationquality, float, 0.0f)
MP_PLAIN_SETTING(ShowExexcuteKernelOutput, MP_show_executeKernel_output, int, 0)
MP_PLAIN_SETTING(BlurMode, MP_blurmode, int, 0)
MP_PLAIN_SETTING(UseMultithreadingMode, MP_useMultithreadingMode, int, 0)

std::atomic<uint32_t> MP_testmode{0};

// Bits are only added here; clearing one takes MP_UI_SetTestModeAbsolut. The atomic OR matters
// when two threads set different bits at once, as a separate load and store could lose one of
// them.
void MP_UI_SetTestMode(int bit)
{
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, hence the range
    // check before the shift.
    if (bit >= 0 && bit < 32)
        MP_testmode.fetch_or(1u << bit, kRelaxed);
}

// Replaces all 32 bits at once: 0 clears every bit and -1 sets every bit.
void MP_UI_SetTestModeAbsolut(int value)
{
    Store(MP_testmode, static_cast<uint32_t>(value));
}

// The result is the bit in its place, not 1: bit 3 gives 8, and bit 31 gives a negative number.
// Callers have to compare with zero for inequality rather than test for 1 or for a positive value.
int MP_UI_GetTestMode(int bit)
{
    if (bit < 0 || bit >= 32)
        return 0;
    return static_cast<int>(Load(MP_testmode) & (1u << bit));
}

// ---------------------------------------------------------------------------------------------------
// Preview and display

std::atomic<float> MP_PreviewSize{0.0f};

// Raises anything below 0.1 to 0.1. The starting value 0.0 lies under that floor, so a getter can
// return it until the first call here.
void MP_UI_SetPreviewSize(float value)
{
    Store(MP_PreviewSize, value < 0.1f ? 0.1f : value);
}

float MP_UI_GetPreviewSize()
{
    return Load(MP_PreviewSize);
}

MP_PLAIN_SETTING(PreviewScaleMode, MP_PreviewScaleMode, int, 0)

std::atomic<float> MP_previewscalefactor{1.0f};

void MP_UI_SetPreviewScalingFactor(float value)
{
    Store(MP_previewscalefactor, ClampF(value, 0.0f, 1.0f));
}

float MP_UI_GetPreviewScalingFactor()
{
    return Load(MP_previewscalefactor);
}

MP_PLAIN_SETTING(DisplayQualityMode, MP_displayqualitymode, int, 0)
MP_PLAIN_SETTING(LimitPixelMode, MP_limitpixelmode, int, 0)
MP_PLAIN_SETTING(HeatmapMode, MP_heatmapmode, int, 0)
MP_PLAIN_SETTING(RadiusDisplayMode, MP_radiusdisplaymode, int, 0)
MP_PLAIN_SETTING(ImageSizeMode, MP_imagesizemode, int, 1)
MP_PLAIN_SETTING(DisplayGammaHDRMode, MP_displayHDRGammaMode, int, 0)
MP_PLAIN_SETTING(ActualRadiusSize, MP_actualradiussize, float, 1.0f)
MP_PLAIN_SETTING(BlockUserMode, MP_blockUserMode, int, 0)
MP_PLAIN_SETTING(KeyPressedMode, MP_keyPressedMode, int, 0)
MP_PLAIN_SETTING(ShowNoiseAreaMode, MP_ShowNoiseAreaMode, int, 0)
MP_PLAIN_SETTING(ShowSmartNoiseTextMode, MP_ShowSmartNoiseTextMode, int, 0)
MP_PLAIN_SETTING(ShowPreviewGenerationMode, MP_ShowPreviewGenerationMode, int, 0)
MP_PLAIN_SETTING(PreviewGenerationProgress, MP_PreviewGenerationProgress, float, 0.0f)
MP_PLAIN_SETTING(PreviewGenerationProgressTime, MP_PreviewGenerationProgressTime, float, 0.0f)

namespace
{
// Halves both sides until they fit the picture limits; from 500 pixels on either side every halving
// doubles the image size mode (which starts again at 1).
template <typename T>
void CalcImageSize(T width, T height, T* newWidth, T* newHeight)
{
    // Decided from the size before any halving, so an image that shrinks below 500 on the way
    // still counts. With both sides under 500 the stored mode is left alone.
    const bool counting = width >= 500 || height >= 500;
    int mode = counting ? 1 : Load(MP_imagesizemode);
    // An image of 40000 x 20000 passes twice, to 20000 x 10000 and then 10000 x 5000, and the mode
    // goes 1, 2, 4.
    while (width > 16383 || height > 16383 ||
           static_cast<double>(width) * static_cast<double>(height) > 536870911.0)
    {
        if (counting)
            mode *= 2;
        // Both sides are halved together to keep the proportions; integer division drops the odd
        // pixel, so 20001 becomes 10000.
        width /= 2;
        height /= 2;
    }
    // Stored once after the loop, so other threads never read a mode from halfway through. The
    // value is the factor by which both sides were divided.
    if (counting)
        Store(MP_imagesizemode, mode);
    // Either output may be null. The mode above is updated even then, so a call is never a pure
    // query for a large image.
    if (newWidth)
        *newWidth = width;
    if (newHeight)
        *newHeight = height;
}
} // namespace

// Shares the image size mode with the signed form below: whichever ran last with a side of 500 or
// more decides what MP_UI_GetImageSizeMode returns.
void MP_UI_CalcImageSize(unsigned int width, unsigned int height, unsigned int* newWidth,
                         unsigned int* newHeight)
{
    CalcImageSize(width, height, newWidth, newHeight);
}

void MP_UI_CalcImageSizeSigned(int width, int height, int* newWidth, int* newHeight)
{
    CalcImageSize(width, height, newWidth, newHeight);
}

// ---------------------------------------------------------------------------------------------------
// Merge, alignment and brushes

MP_PLAIN_SETTING(AlignMeshSmooth, MP_alignmeshsmooth, int, 0)
MP_PLAIN_SETTING(AlignMultiPassMode, MP_alignmultipassmode, int, 0)
MP_PLAIN_SETTING(LatitudeOptimizeExponent, MP_latitude_optimize_exponent, float, 0.0f)
MP_PLAIN_SETTING(DeGhostLocalMode, MP_deghostlocalmode, int, 0)

std::atomic<int> MP_deghostlocalmethod{0};

void MP_UI_SetDeGhostLocalMethod(int value)
{
    Store(MP_deghostlocalmethod, value);
    printf("DeGhostLocalMethod: %d\n", value);
}

int MP_UI_GetDeGhostLocalMethod()
{
    return Load(MP_deghostlocalmethod);
}

MP_PLAIN_SETTING(HDRNormalizeMode, MP_hdrnormalizemode, int, 0)

std::atomic<float> MP_hdrgammavalue{1.0f};

// The lower bound keeps ordinary values above zero, so a gamma of 0 is stored as 0.01 and its
// reciprocal stays finite.
void MP_UI_SetHDRGammaValue(float value)
{
    Store(MP_hdrgammavalue, ClampF(value, 0.01f, 9.99f));
}

float MP_UI_GetHDRGammaValue()
{
    return Load(MP_hdrgammavalue);
}

MP_PLAIN_SETTING(LoadedIsHDRMode, MP_loadedishdrmode, int, 1)
MP_PLAIN_SETTING(IsHDRLuminanceBalanceNeeded, MP_isHDRLuminanceBalanceNeeded, int, 0)

std::atomic<float> MP_IntegralHDRMultiplier{1.0f};

void MP_UI_SetIntegralHDRMultiplier(float value)
{
    Store(MP_IntegralHDRMultiplier, ClampF(value, 0.0f, 31.0f));
}

float MP_UI_GetIntegralHDRMultiplier()
{
    return Load(MP_IntegralHDRMultiplier);
}

MP_PLAIN_SETTING(IntegralHDRFusionMetric, MP_IntegralHDRFusionMetric, int, 0)
MP_PLAIN_SETTING(SuppressAutoSyntheticsMode, MP_suppressAutoSyntheticsMode, int, 0)
MP_PLAIN_SETTING(BrushTypeMode, MP_BrushTypeMode, int, 0)
MP_PLAIN_SETTING(PainterPanoramaMode, MP_PainterPanoramaMode, int, 0)

// ---------------------------------------------------------------------------------------------------
// Tone mapping and post-processing

std::atomic<int> MP_tm3diterations{0};

// Returns what was really stored, so the caller can take over the corrected number: -3 stores and
// returns 0. Large values are not limited.
int MP_UI_SetTM3dIterations(int value)
{
    const int stored = value < 0 ? 0 : value;
    Store(MP_tm3diterations, stored);
    return stored;
}

int MP_UI_GetTM3dIterations()
{
    return Load(MP_tm3diterations);
}

MP_PLAIN_SETTING(TonemappingMultipleMode, MP_TonemappingMultipleMode, int, 0)
MP_PLAIN_SETTING(TMEdgeProtectExponent, MP_TMEdgeProtectExponent, float, 1.0f)

std::atomic<float> MP_TMEdgeProtectExponentSlider{0.0f};

// Records the slider position alone and leaves the exponent as it is;
// MP_UI_SetTMEdgeProtectExponentBySliderValue changes both.
void MP_UI_SetTMEdgeProtectExponentSliderValue(float value)
{
    Store(MP_TMEdgeProtectExponentSlider, value);
}

float MP_UI_GetTMEdgeProtectExponentSlider()
{
    return Load(MP_TMEdgeProtectExponentSlider);
}

// Maps the slider to a falling exponent: 0 gives 1.0, 0.5 about 0.47 and 1 gives 0.3. The power
// 0.4 makes the drop steepest near 0. The value of s should not be negative, since powf of a
// negative base with a fractional power is NaN.
void MP_UI_SetTMEdgeProtectExponentBySliderValue(float s)
{
    Store(MP_TMEdgeProtectExponentSlider, s);
    Store(MP_TMEdgeProtectExponent, 1.0f - 0.7f * powf(s, 0.4f));
}

MP_PLAIN_SETTING(AdaptiveLumPerPixelMode, MP_AdaptiveLumPerPixelMode, int, 0)
MP_PLAIN_SETTING(PanoramaMode, MP_panoramamode, int, 0)
MP_PLAIN_SETTING(FilmTypeAfterPPMode, MP_filmTypeAfterPPMode, int, 0)
MP_PLAIN_SETTING(PPStencilCopyMode, MP_PPStencilCopyMode, int, 0)
MP_PLAIN_SETTING(PPSelectiveCalcMode, MP_PPSelectiveCalcMode, int, 0)
MP_PLAIN_SETTING(PPFinishedMode, MP_ppFinishedMode, int, 0)
MP_PLAIN_SETTING(POIAllowMode, MP_POIAllowMode, int, 0)

std::atomic<int> MP_POIactive{0};
std::atomic<float> MP_POIposx{0.5f};
std::atomic<float> MP_POIposy{0.5f};
std::atomic<float> MP_POIsize{0.1f};

// Position and size are limited to 0..1, while active is stored as given. These are four separate
// stores, so a reader on another thread may get a new x with an old y.
void MP_UI_SetPOIData(int active, float x, float y, float size)
{
    Store(MP_POIactive, active);
    Store(MP_POIposx, ClampF(x, 0.0f, 1.0f));
    Store(MP_POIposy, ClampF(y, 0.0f, 1.0f));
    Store(MP_POIsize, ClampF(size, 0.0f, 1.0f));
}

// Any pointer may be null when the caller does not need that part.
void MP_UI_GetPOIData(int* active, float* x, float* y, float* size)
{
    if (active)
        *active = Load(MP_POIactive);
    if (x)
        *x = Load(MP_POIposx);
    if (y)
        *y = Load(MP_POIposy);
    if (size)
        *size = Load(MP_POIsize);
}

// ---------------------------------------------------------------------------------------------------
// Workflow and state

std::atomic<int> MP_compressionLevel{0};

// Levels outside 0..5 move to the nearer end: 9 is stored as 5.
void MP_UI_SetCompressionLevel(int value)
{
    Store(MP_compressionLevel, value < 0 ? 0 : (value > 5 ? 5 : value));
}

int MP_UI_GetCompressionLevel()
{
    return Load(MP_compressionLevel);
}

MP_PLAIN_SETTING(RawDevOnLoadMode, MP_showRawDevOnLoad, int, 0)
MP_PLAIN_SETTING(AskForSaveProjectMode, MP_askForSaveProjectMode, int, 0)
MP_PLAIN_SETTING(BufferCompressionMode, MP_bufferCompressionMode, int, 0)
MP_PLAIN_SETTING(SaveTimeLineMode, MP_SaveTimeLineMode, int, 0)
MP_PLAIN_SETTING(CreateHistoryMode, MP_CreateHistoryMode, int, 1)
MP_PLAIN_SETTING(AnimMode, MP_animMode, int, 0)
MP_PLAIN_SETTING(AnimCount, MP_animcount, float, 0.0f)
MP_PLAIN_SETTING(AnimModeFrameTime, MP_lastAnimModeTime, float, 0.0f)
MP_PLAIN_SETTING(IsBatchMode, MP_isBatchMode, int, 0)
MP_PLAIN_SETTING(IsCalculatingMode, MP_isCalculatingMode, int, 0)

// The interactive work's stop request. A job that runs with a cancel token of its own (a batch run, a
// queued render) is asked through its token instead: this flag never stops it.
std::atomic<int> MP_isCalculatingCancelRequest{0};

void MP_UI_SetIsCalculatingCancelRequest(int value)
{
    Store(MP_isCalculatingCancelRequest, value);
}

int MP_UI_GetIsCalculatingCancelRequest()
{
    // A running token answers alone: with the flag at 1 and a token that is not cancelled the
    // result is 0. Without a token the flag is returned just as it was set.
    if (const MP::CancelToken* token = MP::RunningCancelToken())
        return token->IsCancelled() ? 1 : 0;
    return Load(MP_isCalculatingCancelRequest);
}

std::atomic<float> MP_GlobalCalculationProgress{0.0f};

// Needed before a new calculation, because the setter below only raises the value and would
// otherwise hold the bar at the previous run's progress.
void MP_UI_ResetGlobalCalculationProgress()
{
    Store(MP_GlobalCalculationProgress, 0.0f);
}

void MP_UI_SetGlobalCalculationProgress(float value)
{
    // Keeps the larger value; a NaN never compares larger and is dropped.
    const float v = ClampF(value, 0.0f, 1.0f);
    float stored = Load(MP_GlobalCalculationProgress);
    // A failed exchange reloads stored, so the comparison is repeated against the current value.
    // If this thread offers 0.4 while another stores 0.6, the exchange fails, stored becomes 0.6
    // and the loop ends without lowering it. The weak form may also fail for no reason, which the
    // loop simply retries.
    while (v > stored && !MP_GlobalCalculationProgress.compare_exchange_weak(stored, v, kRelaxed))
    {
    }
}

float MP_UI_GetGlobalCalculationProgress()
{
    return ClampF(Load(MP_GlobalCalculationProgress), 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------------
// Colours

MP_PLAIN_SETTING(BackgroundColor, MP_backgroundcolor, int, 0)
MP_PLAIN_SETTING(HighlightColor, MP_highlightcolor, int, 0)
MP_PLAIN_SETTING(HighlightOpacity, MP_highlightopacity, float, 0.0f)

std::atomic<int> MP_sliderischangedcolor{0xFF8528};
std::atomic<int> MP_linecolor{0x8F8F8F};
std::atomic<int> MP_fillcolor{0x9F9F9F};
std::atomic<int> MP_bordercolor{0x3F3F3F};

namespace
{
// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; bits above these are dropped. The
// function f must return 0..255, because the results are joined without masking and a larger one
// would spill into the next channel.
template <typename F>
int MapChannels(int color, F f)
{
    const int r = f((color >> 16) & 0xFF);
    const int g = f((color >> 8) & 0xFF);
    const int b = f(color & 0xFF);
    return (r << 16) | (g << 8) | b;
}

int Halved(int color)
{
    return MapChannels(color, [](int c) { return c >> 1; });
}

// Multiplies by 48/32, that is 1.5, rounded down: 0x8F (143) becomes 214. Channels from 171 on
// would pass 255 and are held there.
int Brightened(int color)
{
    return MapChannels(color, [](int c) { return std::min(255, (c * 48) >> 5); });
}

// The limit takes effect from 86 on, as 3 * 85 is exactly 255.
int Tripled(int color)
{
    return MapChannels(color, [](int c) { return std::min(255, 3 * c); });
}

// Type 0 is the darker form and 2 the brighter one; every other type, 3 included, gets the stored
// colour untouched, with any bits above the three channels.
int FillOrBorderByType(int color, int type)
{
    if (type == 0)
        return Halved(color);
    if (type == 2)
        return Brightened(color);
    return color;
}
} // namespace

// Mixes seven parts of the colour with three parts of the background, channel by channel. With the
// starting colours 0xFF8528 and 0 the result is 178, 93, 28. The weighted sum is at most 2550, so
// no channel can exceed 255 and no limit is needed.
int MP_UI_GetSliderIsChangedColor()
{
    const int s = Load(MP_sliderischangedcolor);
    const int bg = Load(MP_backgroundcolor);
    const int r = (7 * ((s >> 16) & 0xFF) + 3 * ((bg >> 16) & 0xFF)) / 10;
    const int g = (7 * ((s >> 8) & 0xFF) + 3 * ((bg >> 8) & 0xFF)) / 10;
    const int b = (7 * (s & 0xFF) + 3 * (bg & 0xFF)) / 10;
    return (r << 16) | (g << 8) | b;
}

void MP_UI_SetLineColor(int color)
{
    Store(MP_linecolor, color);
}

// Has one form more than the fill and border getters: type 3 triples the channels, which turns the
// starting grey 0x8F8F8F into white.
int MP_UI_GetLineColor(int type)
{
    const int color = Load(MP_linecolor);
    switch (type)
    {
    case 0:
        return Halved(color);
    case 2:
        return Brightened(color);
    case 3:
        return Tripled(color);
    default:
        return color;
    }
}

void MP_UI_SetFillColor(int color)
{
    Store(MP_fillcolor, color);
}

int MP_UI_GetFillColor(int type)
{
    return FillOrBorderByType(Load(MP_fillcolor), type);
}

void MP_UI_SetBorderColor(int color)
{
    Store(MP_bordercolor, color);
}

int MP_UI_GetBorderColor(int type)
{
    return FillOrBorderByType(Load(MP_bordercolor), type);
}

// ---------------------------------------------------------------------------------------------------
// Luminance weights

std::atomic<float> MP_LuminanzConv[3] = {{0.2125f}, {0.7154f}, {0.0721f}};

namespace
{
// Three separate stores: a thread computing luminance during a change may briefly combine old and
// new weights.
void StoreLuminance(float r, float g, float b)
{
    Store(MP_LuminanzConv[0], r);
    Store(MP_LuminanzConv[1], g);
    Store(MP_LuminanzConv[2], b);
}
} // namespace

// Each preset adds up to 1, which is why green takes 0.3334 in the even one. An unknown type keeps
// the current weights.
void MP_UI_SetLuminanzConv(int type)
{
    switch (type)
    {
    case 1:
        StoreLuminance(0.3333f, 0.3334f, 0.3333f);
        break;
    case 2:
        StoreLuminance(0.2125f, 0.7154f, 0.0721f);
        break;
    case 3:
        StoreLuminance(0.299f, 0.587f, 0.114f);
        break;
    default:
        break;
    }
}

// Looks up a preset without reading or changing the weights in use.
void MP_UI_GetLuminanzConvFromType(int type, float* r, float* g, float* b)
{
    float w[3];
    switch (type)
    {
    case 1:
        w[0] = 0.3333f;
        w[1] = 0.3333f;
        w[2] = 0.3333f;
        break;
    case 2:
        w[0] = 0.2125f;
        w[1] = 0.7154f;
        w[2] = 0.0721f;
        break;
    case 3:
        w[0] = 0.299f;
        w[1] = 0.587f;
        w[2] = 0.114f;
        break;
    // The outputs stay unwritten for an unknown type, so callers need to give them a value
    // beforehand.
    default:
        return;
    }
    if (r)
        *r = w[0];
    if (g)
        *g = w[1];
    if (b)
        *b = w[2];
}

// Scales the weights to a sum of 1, so that 1, 2, 1 is stored as 0.25, 0.5, 0.25 and the
// brightness of grey is kept. When the sum is zero, negative or NaN the division is skipped and
// the weights are stored as given.
void MP_UI_SetLuminanzConvRGB(float r, float g, float b)
{
    const float sum = r + g + b;
    if (sum > 0.0f)
    {
        r /= sum;
        g /= sum;
        b /= sum;
    }
    StoreLuminance(r, g, b);
}

void MP_UI_GetLuminanzConvRGB(float* r, float* g, float* b)
{
    if (r)
        *r = Load(MP_LuminanzConv[0]);
    if (g)
        *g = Load(MP_LuminanzConv[1]);
    if (b)
        *b = Load(MP_LuminanzConv[2]);
}

// Reads the weights anew on every call, so a change takes effect in the middle of a running loop.
// With weights that add up to 1, a grey pixel returns its own level apart from rounding.
float MP_dotLum(float r, float g, float b)
{
    return r * Load(MP_LuminanzConv[0]) + g * Load(MP_LuminanzConv[1]) + b * Load(MP_LuminanzConv[2]);
}

// ---------------------------------------------------------------------------------------------------
// Pseudo-random generators: 32-bit wrap-around arithmetic done on unsigned values.

std::atomic<int> MP_randomseed{2134756169};
// All slots start at 0, so slots that were never seeded produce the same sequence.
std::atomic<int> MP_arrayrandomseed[MP_ARRAY_RANDOM_SLOTS] = {};

namespace
{
// A linear congruential step: the whole 32-bit state is kept, and bits 16 to 30 are returned as
// 0..32767. From state 0 the new state is 2531011 and the result 38. Load and store are two steps,
// so two threads drawing from one state can get the same number; a repeatable sequence needs one
// thread per state.
int NextRandom(std::atomic<int>& state)
{
    const uint32_t s = static_cast<uint32_t>(Load(state)) * 214013u + 2531011u;
    Store(state, static_cast<int>(s));
    return static_cast<int>((s >> 16) & 0x7FFFu);
}

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < MP_ARRAY_RANDOM_SLOTS;
}
} // namespace

void MP_UI_SetRandomSeed(int seed)
{
    Store(MP_randomseed, seed);
}

int MP_UI_GetRandomSeed()
{
    return Load(MP_randomseed);
}

int MP_rand()
{
    return NextRandom(MP_randomseed);
}

// MP_rand first advances the seed, then its result replaces it. The new seed therefore lies in
// 0..32767 and follows entirely from the old one.
void MP_UI_SetNewRandomSeed()
{
    Store(MP_randomseed, MP_rand());
}

// A slot out of range is ignored here, and the getter and MP_ArrayRand return 0 for it, which is
// also a value that a valid slot can give.
void MP_UI_SetArrayRandomSeed(int slot, int seed)
{
    if (ValidSlot(slot))
        Store(MP_arrayrandomseed[slot], seed);
}

int MP_UI_GetArrayRandomSeed(int slot)
{
    return ValidSlot(slot) ? Load(MP_arrayrandomseed[slot]) : 0;
}

int MP_ArrayRand(int slot)
{
    return ValidSlot(slot) ? NextRandom(MP_arrayrandomseed[slot]) : 0;
}

// Hashes the position with the current seed and does not advance it, so pixels get the same value
// in any order and on any thread as long as the seed stands. A call to MP_rand in between changes
// the pattern. For x = 0, y = 0 and seed 0, v is 236 * 12639234 = 2982859224 and the result 12746.
int MP_randXY(int x, int y)
{
    // Negative coordinates become large unsigned values with defined wrap-around; the same
    // products on signed ints could overflow, which is undefined.
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uy = static_cast<uint32_t>(y);
    const uint32_t seed = static_cast<uint32_t>(Load(MP_randomseed));
    const uint32_t v = ((uy + 17u) * (ux + 7u) + 117u) * ((uy + 11u) * (ux * 51379u + 667927u) + 5292037u) +
                       seed * 2134756169u;
    return static_cast<int>((v >> 16) & 0x7FFFu);
}
