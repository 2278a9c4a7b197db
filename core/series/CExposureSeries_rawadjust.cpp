// The RAW adjustment of a series: the chain of up to 25 kernel runs that develops one 16-bit RGB
// buffer, the development of every real exposure in place, the smallest preview size and the camera
// name under which profiles are kept.
#include "series/CExposureSeries.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "exposure/SRawModuleData.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "runtime/MP_finalrows.h"
#include "sampling/MP_zoom.h"
#include "views/MP_stats.h"

namespace
{
using V = SRawModuleData;

// A value as it stands in the block, not clamped.
float Raw(const MP_RAWADJUST_DATA& d, V::EValueFloat e)
{
    // The block holds its values in two arrays that share one index: 0 to 62 lie in fValuesA, and
    // 63 onwards in fValuesB counted from 0, so index 65 reads fValuesB[2].
    return e < 63 ? d.fValuesA[e] : d.fValuesB[e - 63];
}

// Decides whether a stage runs. A value closer than 0.001 to its neutral position counts as
// untouched, so 0.5004 against 0.5 leaves the stage out and saves its kernel run. NaN compares
// false and also reads as inactive.
bool Active(float value, float neutral)
{
    return std::fabs(value - neutral) >= 0.001f;
}

float Clamp01(float x)
{
    return MP_clamp(x, 0.0f, 1.0f);
}

// A curve in row r: positions 0, 0.2 .. 1 in the even cells, heights in the odd ones.
void Curve(MP_Params& P, int r, float y0, float y1, float y2, float y3, float y4, float y5)
{
    const float y[6] = {y0, y1, y2, y3, y4, y5};
    for (int i = 0; i < 6; ++i)
    {
        P.p[r][2 * i] = 0.2f * static_cast<float>(i);
        P.p[r][2 * i + 1] = y[i];
    }
}

// Height 1 at all six positions. The stages share one parameter block, so a stage that wants no
// curve must still write this row, or the kernel would get the cells of an earlier stage.
void FlatCurve(MP_Params& P, int r)
{
    Curve(P, r, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

// Spreads three zone values over the six positions; each inner point adds a quarter of a
// neighbouring zone, and the clamp keeps the sum within 0 to 1. With S = 1, M = 0 and L = 0 the
// heights are 1, 1, 0.25, 0, 0, 0.
void ZoneCurve(MP_Params& P, int r, float S, float M, float L)
{
    Curve(P, r, Clamp01(S), Clamp01(S + M / 4.0f), Clamp01(M + S / 4.0f), Clamp01(M + L / 4.0f),
          Clamp01(L + M / 4.0f), Clamp01(L));
}

// The brilliance blend over a slice of samples: (copy x (16384 - k) + result x k) >> 14.
struct SBlendSlice
{
    const uint16_t* pCopy;
    uint16_t* pResult;
    size_t uiBegin;
    size_t uiEnd;
    uint32_t uiK;
};

// Blends one slice in fixed point. It needs k between 0 and 16384: both weights then add up to
// 16384, the largest sum is 65535 x 16384, which fits 32 bits, and the shifted result fits 16 bits
// again.
void BlendTask(TaskFuncParams params)
{
    const SBlendSlice& s = *static_cast<const SBlendSlice*>(params.ptr_a);
    const uint32_t k = s.uiK;
    const uint32_t j = 16384u - k;
    for (size_t i = s.uiBegin; i < s.uiEnd; ++i)
        s.pResult[i] = static_cast<uint16_t>(
            (static_cast<uint32_t>(s.pCopy[i]) * j + static_cast<uint32_t>(s.pResult[i]) * k) >> 14);
}

// The kernels whose last pass writes their whole result in place through RunPacks or
// RunPacksBalanced, once per row: the chain's 8-bit picture can be made inside that pass.
bool ConvertsInLastPass(const char* kernel)
{
    // A kernel may be listed here only if no row changes after it has been reported. The row count
    // checked in the chain finds missing rows, but not rows that are altered later.
    return std::strcmp(kernel, "MP_calcPixelColorTemperature") == 0 ||
           std::strcmp(kernel, "MP_calcPixelBasicTools") == 0;
}

// The rows of the result converted into the picture inside a kernel's last pass, and how many.
struct SPictureRows
{
    int width;
    const uint16_t* result;
    uint32_t* picture;
    // Atomic, so that row blocks finished on different threads can be added without losing any.
    std::atomic<int> rows{0};
};

// Called for finished rows y0 up to, but not including, y1. Relaxed order is enough because only
// the total matters, and it is read after the kernel call has returned.
void ConvertPictureRows(void* context, int y0, int y1)
{
    auto* s = static_cast<SPictureRows*>(context);
    MP_UI_ConvertRGB48toARGB8888Rows(s->width, y0, y1, s->result, s->picture);
    s->rows.fetch_add(y1 - y0, std::memory_order_relaxed);
}

// Mixes the kernel's result with the copy taken before it, in up to 64 parallel slices. The slices
// cover separate ranges, so the tasks need no locking.
void Blend(const uint16_t* copy, uint16_t* result, size_t samples, uint32_t k)
{
    constexpr int kSlices = 64;
    SBlendSlice slices[kSlices];
    // Rounded up so that 64 slices reach the last sample. With 100 samples the step is 2: slices 0
    // to 49 take two samples each, and the rest start at the end and are skipped as empty.
    const size_t step = (samples + kSlices - 1) / kSlices;
    for (int i = 0; i < kSlices; ++i)
    {
        const size_t b = std::min(samples, step * static_cast<size_t>(i));
        const size_t e = std::min(samples, b + step);
        slices[i] = {copy, result, b, e, k};
        if (b >= e)
            continue;
        TaskFuncParams params;
        params.ptr_a = &slices[i];
        CKernelThreads::AddTask(BlendTask, params);
    }
    // The tasks point into the local slices array and into the caller's copy, so all of them must
    // be finished before this function returns.
    CKernelThreads::WaitTasks();
}
} // namespace

// Tells whether the geometry stage has to run. The vignette is not part of it, as it has a stage
// and a test of its own.
bool CExposureSeries::IsRAWAdjustDistortionActive(MP_RAWADJUST_DATA data)
{
    const auto off = [&](V::EValueFloat e, float by) { return std::fabs(Raw(data, e) - 0.5f) >= by; };
    // Lens and rotation react ten times more finely than the other values: a rotation of 0.5005
    // switches the stage on, while a zoom of 0.5005 does not.
    if (off(V::eDISTORTION_LENS, 0.0001f) || off(V::eDISTORTION_ROTATE, 0.0001f))
        return true;
    for (V::EValueFloat e :
         {V::eDISTORTION_VERTICAL, V::eDISTORTION_HORIZONTAL, V::eDISTORTION_ZOOM, V::eDISTORTION_ASPECT,
          V::eDISTORTION_SCROLLH, V::eDISTORTION_SCROLLV, V::eDISTORTION_TRAPEZH, V::eDISTORTION_TRAPEZV,
          V::eDISTORTION_STRETCHH, V::eDISTORTION_STRETCHV})
    {
        if (off(e, 0.001f))
            return true;
    }
    return false;
}

// Copies the source to the destination and then runs each active stage in place there, so each
// kernel works on the output of the one before and the order of the blocks is part of the result.
// Passing the same pointer twice develops in place. With a null buffer it returns early and leaves
// the picture untouched. The three progress values map this run into a larger one.
void CExposureSeries::CalcRAWAdjustOnBuffer(MP_RAWADJUST_DATA data, unsigned width, unsigned height,
                                            unsigned short* source, unsigned short* destination, int category,
                                            float progressStart, float progressSpan, float progressDivisor,
                                            std::uint32_t* picture)
{
    // The chain switches engine-wide settings for its run: no other operation may see them.
    MP::EngineLock lock;
    MP_UI_ResetGlobalCalculationProgress();
    if (!source || !destination)
        return;
    const double startTime = MP_UI_GetActualTime();
    // The chain is quiet and takes the development's panorama choice for its own run only.
    const MP::KernelOutputScope quiet;
    // Widened before the multiplication: 40000 x 40000 x 3 samples would overflow 32 bits.
    const size_t samples = static_cast<size_t>(width) * height * 3;
    // memmove, because the two buffers may overlap without being equal.
    if (source != destination && samples > 0)
        std::memmove(destination, source, samples * sizeof(unsigned short));
    const MP::PanoramaScope edges(data.iPanoramaMode != 0 ? MP::EPanoramaEdges::Joined
                                                         : MP::EPanoramaEdges::Apart);

    const auto v = [&](V::EValueFloat e) { return Raw(data, e); };
    const float quality = v(V::eDENOISE_QUALITY);
    // Scales the estimated cost of noise reduction and sharpening with the quality: q runs from
    // 0.1 at quality 0 to 3.1 at quality 1, which puts Cn between about 100 and 3087.
    const float q = 3.0f * quality + 0.1f;
    const float Cn = 995.8f * q;
    const float Cs = 678.6f * q;
    // Lifted by 0.001 so that quality 0 still passes a value above zero, and capped so that
    // quality 1 stays at 1.
    const float qualityCell = MP_min(quality + 0.001f, 1.0f);

    const bool noise = Active(v(V::eDENOISE_NOISE), 0.0f);
    const bool clouds = Active(v(V::eDENOISE_COLORCLOUDS), 0.0f);
    const bool banding = Active(v(V::eDENOISE_BANDING), 0.0f);
    const bool smooth = Active(v(V::eDENOISE_SMOOTH), 0.0f);
    const bool hotPixel = Active(v(V::eDENOISE_HOTPIXEL), 0.0f);
    const bool temperature = Active(v(V::eWHITEBALANCE_TEMPERATURE), 0.34814814f);
    const float R = v(V::eWHITEBALANCE_RED), G = v(V::eWHITEBALANCE_GREEN), B = v(V::eWHITEBALANCE_BLUE);
    // Only differences between the channels count, so 0.7 for all three leaves the stage off. The
    // third comparison catches small steps that add up: 0.5, 0.5006 and 0.5012 differ enough only
    // between red and blue.
    const bool whiteBalance = Active(R, G) || Active(G, B) || Active(R, B);
    const bool aberration = Active(v(V::eCOLOR_ABERRATION), 0.0f);
    const bool colourBalance = Active(v(V::eCOLORBALANCE_CR), 0.5f) || Active(v(V::eCOLORBALANCE_MG), 0.5f) ||
                               Active(v(V::eCOLORBALANCE_YB), 0.5f);
    bool tint = false;
    // Walks the enum by number, so the values from eCOLORBALANCE_WHITE to eCOLORBALANCE_BLACK_YB
    // must stay consecutive. The palette loop below depends on its enum range in the same way.
    for (int e = V::eCOLORBALANCE_WHITE; e <= V::eCOLORBALANCE_BLACK_YB; ++e)
        tint = tint || Active(v(static_cast<V::EValueFloat>(e)), 0.5f);
    const bool brilliance = Active(v(V::eEXPOSE_BRILLIANCE), 0.0f);
    const bool basic = Active(v(V::eEXPOSE_GAMMA), 0.5f) || Active(v(V::eEXPOSE_CONTRAST), 0.5f);
    const bool dynamic = Active(v(V::eEXPOSE_DYN_BRIGHTNESS), 0.5f);
    const bool lightShadow = Active(v(V::eEXPOSE_LIGHTS), 0.5f) || Active(v(V::eEXPOSE_SHADOWS), 0.5f);
    const bool bwPoint = Active(v(V::eEXPOSE_BLACKPOINT), 0.0f) || Active(v(V::eEXPOSE_WHITEPOINT), 1.0f);
    // Only the main value switches the stage on. The shadow, midtone and light values shape its
    // curve and have no effect while clarity is at 0.25; micro detail works alike.
    const bool clarity = Active(v(V::eDETAIL_CLARITY), 0.25f);
    const bool microDetail = Active(v(V::eDETAIL_MICRODETAIL), 0.25f);
    const bool intensity = Active(v(V::eCOLOR_INTENSITY), 0.5f);
    bool palette = false;
    for (int e = V::ePALETTE_RED; e <= V::ePALETTE_MAGENTA; ++e)
        palette = palette || Active(v(static_cast<V::EValueFloat>(e)), 0.5f);
    const bool colourLightShadow = Active(v(V::eCOLOR_LIGHTS), 0.5f) || Active(v(V::eCOLOR_SHADOWS), 0.5f);
    const bool vignette = Active(v(V::eDISTORTION_VIGNETTE), 0.5f);
    const bool geometry = IsRAWAdjustDistortionActive(data);
    const bool sharpen = Active(v(V::eDENOISE_SHARPEN), 0.0f);

    // The costs spread the progress; the effect values count although no stage applies them.
    double T = 0.0;
    // Each flag here must guard the same cost that its stage later hands to run, or the progress
    // would not add up. T is the divisor there, and it is above zero whenever a stage runs, since
    // that stage's own cost is in it.
    T += noise ? Cn : 0.0;
    T += clouds ? 1285.4 : 0.0;
    T += banding ? 1360.8 : 0.0;
    T += smooth ? 1050.1 : 0.0;
    T += hotPixel ? 208.7 : 0.0;
    T += temperature ? 24.7 : 0.0;
    T += whiteBalance ? 14.5 : 0.0;
    T += aberration ? 660.1 : 0.0;
    T += colourBalance ? 17.7 : 0.0;
    T += tint ? 138.6 : 0.0;
    T += brilliance ? 16.8 : 0.0;
    T += basic ? 72.9 : 0.0;
    T += dynamic ? 110.5 : 0.0;
    T += lightShadow ? 62.4 : 0.0;
    T += bwPoint ? 9.4 : 0.0;
    T += clarity ? 845.1 : 0.0;
    T += microDetail ? 496.2 : 0.0;
    T += intensity ? 35.4 : 0.0;
    T += palette ? 149.1 : 0.0;
    T += colourLightShadow ? 32.8 : 0.0;
    T += vignette ? 68.4 : 0.0;
    T += geometry ? 361.2 : 0.0;
    T += sharpen ? Cs : 0.0;
    T += Active(v(V::eFX_FOG), 0.0f) ? 219.5 : 0.0;
    T += Active(v(V::eFX_HIGHLIGHTS), 0.0f) ? 131.0 : 0.0;
    T += Active(v(V::eFX_SEPIA), 0.0f) ? 10.2 : 0.0;
    T += Active(v(V::eFX_GRAIN), 0.0f) ? 41.9 : 0.0;
    for (V::EValueFloat e : {V::eFX_ND_TOP, V::eFX_ND_BOTTOM, V::eFX_ND_LEFT, V::eFX_ND_RIGHT})
        T += Active(v(e), 0.5f) ? 37.3 : 0.0;

    MP_Params P;
    // Cleared once and then shared by all stages without another reset. Cells that a stage does
    // not write keep what an earlier stage left, so a new stage has to set all the cells its
    // kernel reads.
    std::memset(&P, 0, sizeof P);
    const int seriesW = static_cast<int>(m_uiWidth), seriesH = static_cast<int>(m_uiHeight);
    // A series without a size (a buffer developed on its own) counts as full size.
    P.previewscalingfactor = seriesW > 0 || seriesH > 0
                                 ? MP_UI_GetPreviewScalingFactorFromResolution(
                                       seriesW, seriesH, static_cast<int>(width), static_cast<int>(height))
                                 : 1.0f;
    MP_UI_GetLuminanzConvRGB(&P.lumr, &P.lumg, &P.lumb);
    P.kernel_exponent = MP_UI_GetKernelExponent();
    P.loopstep = MP_UI_GetLoopstep();
    HostServices()->SetLuminanceRGBBySliderValues();
    // Weakens noise reduction and sharpening on reduced pictures. A scaling factor of 0.25 halves
    // their strength, and full size with factor 1 leaves it unchanged.
    const float scale = std::sqrt(P.previewscalingfactor);

    // The picture is made inside the last kernel's last pass where that kernel allows it: then every
    // row has been converted exactly once after its last change.
    int runsLeft = 2 * noise + clouds + banding + 2 * smooth + hotPixel + temperature + whiteBalance + aberration +
                   colourBalance + tint + brilliance + basic + dynamic + lightShadow + bwPoint + clarity +
                   microDetail + intensity + palette + colourLightShadow + vignette + geometry + sharpen;
    // Points at the destination itself, so the rows are converted from what the last kernel has
    // just written in place. The picture may be null; the hook is then not installed.
    SPictureRows pictureRows{static_cast<int>(width), destination, picture};
    bool pictureMade = false;

    double done = 0.0;
    // Runs one kernel in place over the destination with the current P, and keeps the progress and
    // the state of the picture up to date. The stage must fill its cells before the call.
    const auto run = [&](const char* kernel, double cost)
    {
        // Example for the second of four exposures, with start 0.25, span 0.25 and divisor 4: when
        // half of the cost is done, this kernel starts at 0.5 / 4 + 0.25 = 0.375, and a kernel
        // with a tenth of the cost covers 0.025.
        const float start = static_cast<float>(done / T / progressDivisor + progressStart);
        const float span = static_cast<float>(cost / T * progressSpan);
        // Reaches zero in the last call, provided the sum above counts each call to run; noise and
        // smooth count twice for their two passes. After a miscount the picture is still correct,
        // but it is made by the full conversion at the end.
        --runsLeft;
        // Any further kernel changes the destination, which would make an earlier picture out of
        // date.
        pictureMade = false;
        if (picture && runsLeft == 0 && ConvertsInLastPass(kernel))
        {
            pictureRows.rows.store(0, std::memory_order_relaxed);
            // Lives only for this block, so the row hook is gone again once this kernel has
            // finished.
            const MP::FinalRowsScope rows(ConvertPictureRows, &pictureRows);
            RunPostProcessingKernel(kernel, width, height, destination, destination, &P, category, start, span,
                                    true, true);
            // Fewer rows than the height, as after a cancelled kernel, leave the flag false, and
            // the whole picture is converted at the end.
            pictureMade = pictureRows.rows.load(std::memory_order_relaxed) == static_cast<int>(height);
        }
        else
        {
            RunPostProcessingKernel(kernel, width, height, destination, destination, &P, category, start, span,
                                    true, true);
        }
        done += cost;
    };

    if (noise)
    {
        // Two passes of the same kernel: a strong one, then one with a third of the strength and
        // half the quality value. A setting of 0.5 gives n = 0.435 and about 0.145 in the second
        // pass, both before scaling. The shares 0.75 and 0.25 add up to Cn.
        const float n = std::pow(v(V::eDENOISE_NOISE), 1.2f);
        P.p[0][0] = n * scale;
        P.p[1][0] = qualityCell;
        FlatCurve(P, 2);
        run("MP_calcPixelDeNoiseLumHD", 0.75 * Cn);
        P.p[0][0] = n * 0.33333f * scale;
        P.p[1][0] = 0.5f * qualityCell;
        FlatCurve(P, 2);
        run("MP_calcPixelDeNoiseLumHD", 0.25 * Cn);
    }
    if (clouds)
    {
        P.p[0][0] = 0.5f;
        P.p[1][0] = v(V::eDENOISE_COLORCLOUDS);
        FlatCurve(P, 2);
        run("MP_calcPixelColorClouds", 1285.4);
    }
    if (banding)
    {
        P.p[0][0] = 1.0f;
        P.p[1][0] = v(V::eDENOISE_BANDING);
        FlatCurve(P, 2);
        run("MP_calcPixelDeNoiseBanding", 1360.8);
    }
    if (smooth)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            P.p[0][0] = 0.1f;
            // Uses the local contrast kernel below its neutral 0.25, where its strength is
            // negative and so flattens detail. At the full setting of 1 the cell is 0.0625, a
            // strength of (0.0625 - 0.25) x 5 = -0.94, applied twice.
            P.p[1][0] = 0.25f - 0.1875f * std::pow(v(V::eDENOISE_SMOOTH), 0.75f);
            FlatCurve(P, 2);
            run("MP_calcPixelLocalContrast", 525.05);
        }
    }
    if (hotPixel)
    {
        P.p[0][0] = v(V::eDENOISE_HOTPIXEL);
        // Zero at both ends and full in the middle, unlike the flat curve of the stages around it.
        Curve(P, 1, 0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f);
        run("MP_calcPixelDeNoiseMedian", 208.7);
    }
    if (temperature)
    {
        P.p[0][0] = v(V::eWHITEBALANCE_TEMPERATURE);
        FlatCurve(P, 1);
        run("MP_calcPixelColorTemperature", 24.7);
    }
    if (whiteBalance)
    {
        P.p[0][2] = R;
        P.p[0][3] = G;
        P.p[0][4] = B;
        run("MP_calcPixelWhitebalance", 14.5);
    }
    if (aberration)
    {
        P.p[0][0] = 0.4f;
        P.p[1][0] = v(V::eCOLOR_ABERRATION);
        run("MP_calcPixelChromaticAberration", 660.1);
    }
    if (colourBalance)
    {
        // Halves the distance from the neutral 0.5 on each axis, so the full range 0 to 1 reaches
        // the kernel as 0.25 to 0.75; a setting of 0.9 becomes 0.7.
        P.p[0][0] = 0.5f + 0.5f * (v(V::eCOLORBALANCE_CR) - 0.5f);
        P.p[1][0] = 0.5f + 0.5f * (v(V::eCOLORBALANCE_MG) - 0.5f);
        P.p[2][0] = 0.5f + 0.5f * (v(V::eCOLORBALANCE_YB) - 0.5f);
        run("MP_calcPixelColorBalance", 17.7);
    }
    if (tint)
    {
        // Fills rows 0 to 7 in enum order. Reordering the enum would send values to the wrong
        // rows.
        for (int i = 0; i < 8; ++i)
            P.p[i][0] = v(static_cast<V::EValueFloat>(V::eCOLORBALANCE_WHITE + i));
        run("MP_calcPixelBWcorrection", 138.6);
    }
    if (brilliance)
    {
        const float b = v(V::eEXPOSE_BRILLIANCE);
        // Measured on the destination as the earlier stages left it, so moving this block would
        // change its strength.
        const float a =
            MP_UI_GetAverageLuminance(destination, static_cast<float>(width), static_cast<float>(height));
        // With an average of 0.25 and a setting of 0.25 the cell is 0.125 x 0.25 = 0.03125. The
        // blend weight below is then 0.5 x 16384 = 8192, an even mix of the copy and the result.
        P.p[0][0] = std::pow(a, 1.5f) * b;
        // Without memory for the copy the kernel's result stays unblended.
        auto* copy = static_cast<uint16_t*>(std::malloc(samples * sizeof(uint16_t)));
        // Has to happen before the run, because the kernel overwrites the destination.
        if (copy)
            std::memcpy(copy, destination, samples * sizeof(uint16_t));
        run("MP_calcPixelWeighedBW", 16.8);
        if (copy)
        {
            Blend(copy, destination, samples, static_cast<uint32_t>(std::sqrt(b) * 16384.0f));
            std::free(copy);
            // The blend changed the pixels after the kernel's last pass, so a picture made inside
            // that pass would no longer match.
            pictureMade = false;
        }
    }
    if (basic)
    {
        P.p[0][0] = 0.5f;
        P.p[1][0] = v(V::eEXPOSE_CONTRAST);
        // Gamma is passed at half its distance from 0.5, so 0.8 becomes 0.65, while contrast goes
        // in unchanged.
        P.p[2][0] = 0.5f + 0.5f * (v(V::eEXPOSE_GAMMA) - 0.5f);
        FlatCurve(P, 3);
        run("MP_calcPixelBasicTools", 72.9);
    }
    if (dynamic)
    {
        P.p[0][0] = v(V::eEXPOSE_DYN_BRIGHTNESS);
        P.p[1][0] = 0.0f;
        run("MP_calcPixelDynamicLuminance", 110.5);
    }
    if (lightShadow)
    {
        P.p[0][0] = 1.0f;
        P.p[1][0] = 0.0f;
        P.p[2][0] = v(V::eEXPOSE_LIGHTS);
        P.p[3][0] = v(V::eEXPOSE_SHADOWS);
        run("MP_calcPixelLightShadow", 62.4);
    }
    if (bwPoint)
    {
        P.p[0][0] = v(V::eEXPOSE_BLACKPOINT);
        P.p[1][0] = v(V::eEXPOSE_WHITEPOINT);
        run("MP_calcPixelmanualbwpoint", 9.4);
    }
    HostServices()->SetLuminanceRGBBySliderValues();
    // Clarity and micro detail pass their value unchanged on both sides of the neutral 0.25: the
    // kernel's strength (p - 0.25) x 5 then rises steadily from -1.25 through 0 to 3.75.
    if (clarity)
    {
        P.p[0][0] = 1.0f;
        P.p[1][0] = v(V::eDETAIL_CLARITY);
        ZoneCurve(P, 2, v(V::eDETAIL_CLARITY_SHADOWS), v(V::eDETAIL_CLARITY_MIDTONES),
                  v(V::eDETAIL_CLARITY_LIGHTS));
        run("MP_calcPixelLocalContrast", 845.1);
    }
    if (microDetail)
    {
        // The same kernel as for clarity; 0.1 instead of 1.0 in the first cell is what sets the
        // two stages apart, besides their values.
        P.p[0][0] = 0.1f;
        P.p[1][0] = v(V::eDETAIL_MICRODETAIL);
        ZoneCurve(P, 2, v(V::eDETAIL_MICRODETAIL_SHADOWS), v(V::eDETAIL_MICRODETAIL_MIDTONES),
                  v(V::eDETAIL_MICRODETAIL_LIGHTS));
        run("MP_calcPixelLocalContrast", 496.2);
    }
    if (intensity)
    {
        P.p[0][0] = v(V::eCOLOR_INTENSITY);
        FlatCurve(P, 1);
        run("MP_calcPixelColorIntensity", 35.4);
    }
    if (palette)
    {
        for (int i = 0; i < 8; ++i)
            P.p[i][0] = v(static_cast<V::EValueFloat>(V::ePALETTE_RED + i));
        run("MP_calcPixelColorPalette", 149.1);
    }
    if (colourLightShadow)
    {
        P.p[0][0] = v(V::eCOLOR_LIGHTS);
        P.p[1][0] = v(V::eCOLOR_SHADOWS);
        run("MP_calcPixelColorLightShadow", 32.8);
    }
    if (vignette)
    {
        // Turns the setting into a signed strength from -1 to 1, with 0 as neutral.
        const float s = 2.0f * (v(V::eDISTORTION_VIGNETTE) - 0.5f);
        // The power is taken of the absolute value, since a negative base with exponent 1.5 gives
        // NaN, and the sign is multiplied back in. A setting of 0.75 gives s = 0.5 and a cell of
        // about 0.624; the extremes give 0.15 and 0.85.
        P.p[0][0] = 0.5f + 0.5f * 0.7f * MP_sign(s) * std::pow(std::fabs(s), 1.5f);
        P.p[1][0] = 0.0f;
        P.p[2][0] = 1.0f;
        P.p[3][0] = 0.5f;
        P.p[3][1] = 0.5f;
        P.p[4][2] = 1.0f;
        P.p[4][3] = 1.0f;
        P.p[4][4] = 1.0f;
        run("MP_calcPixelVignette", 68.4);
    }
    if (geometry)
    {
        P.p[0][0] = v(V::eDISTORTION_LENS);
        P.p[1][0] = v(V::eDISTORTION_VERTICAL);
        P.p[2][0] = v(V::eDISTORTION_HORIZONTAL);
        P.p[3][0] = v(V::eDISTORTION_ROTATE);
        // Passed as an offset, so neutral is 0 here, while the neighbouring cells keep 0.5 as
        // neutral.
        P.p[4][0] = v(V::eDISTORTION_ZOOM) - 0.5f;
        P.p[5][0] = v(V::eDISTORTION_ASPECT);
        P.p[6][0] = v(V::eDISTORTION_SCROLLH);
        P.p[6][1] = v(V::eDISTORTION_SCROLLV);
        P.p[7][0] = 0.5f;
        P.p[7][1] = 0.5f;
        // Autofit only modifies a geometry run. It does not switch the stage on by itself.
        P.p[8][0] = data.iDistortionAutofit != 0 ? 1.0f : 0.0f;
        // Trapezoid and stretch are mirrored around 0.5, so 0.7 becomes 0.3 and neutral stays
        // neutral. The stretch pair is stored vertical first, the reverse of the trapezoid pair.
        P.p[9][0] = 1.0f - v(V::eDISTORTION_TRAPEZH);
        P.p[9][1] = 1.0f - v(V::eDISTORTION_TRAPEZV);
        P.p[9][2] = 1.0f - v(V::eDISTORTION_STRETCHV);
        P.p[9][3] = 1.0f - v(V::eDISTORTION_STRETCHH);
        run("MP_calcPixelRAWGeometry", 361.2);
    }
    HostServices()->SetLuminanceRGBBySliderValues();
    // Runs last, so it sharpens the pixels that the geometry stage has already resampled.
    if (sharpen)
    {
        P.p[0][0] = scale * v(V::eDENOISE_SHARPEN);
        P.p[1][0] = qualityCell;
        FlatCurve(P, 2);
        run("MP_calcPixelHDLumSharpen", Cs);
    }

    // No kernel made the picture (none ran, the last one cannot, it ran elsewhere or was cancelled).
    if (picture && !pictureMade)
        MP_UI_ConvertRGB48toARGB8888(static_cast<int>(width), static_cast<int>(height), destination, picture);
    MP_UI_SetGlobalCalculationProgress(1.0f);
    std::printf("CalcRAWAdjustOnBuffer: %d ms\n", static_cast<int>(MP_UI_CalcTimeDifference(startTime)));
    std::fflush(stdout);
}

// Develops each real exposure over its own buffer, refreshes its preview, and then has the
// synthetic exposures updated. The undeveloped pixels are not kept: a second call works on the
// output of the first unless the buffers have been filled again.
void CExposureSeries::CalcRAWAdjust(MP_RAWADJUST_DATA data)
{
    ++m_iRawAdjustCalls;
    const MP::KernelOutputScope quiet;
    int n = 0;
    // Counts real exposures even if they have no buffer; the loop below steps over those in the
    // same way, so the progress still ends at 1.
    for (const CExposure* e : m_vecExposures)
        n += e->m_bSynthetic ? 0 : 1;
    if (n == 0)
        n = 1;
    MP_UI_ResetGlobalCalculationProgress();
    const QString title = QCoreApplication::translate("ProgressWindowTitle", "RAW-Entwicklung");
    int developed = 0;
    for (CExposure* e : m_vecExposures)
    {
        if (e->m_bSynthetic)
            continue;
        const int k = developed + 1;
        QElapsedTimer timer;
        timer.start();
        const QString line = title + QString::asprintf(" %d/%d", k, n);
        HostServices()->SetTitle(line);
        if (e->m_pusBuffer)
        {
            // For the second of four exposures the call gets start 0.25, span 0.25 and divisor 4,
            // which places the chain in the second quarter of the progress.
            const float fn = static_cast<float>(n);
            // The exposure's own size, which is the series' size in every loaded bracket.
            CalcRAWAdjustOnBuffer(data, e->m_uiWidth, e->m_uiHeight, e->m_pusBuffer, e->m_pusBuffer, 22,
                                  static_cast<float>(k - 1) / fn, 1.0f / fn, fn);
            // Rebuilt from the developed buffer. Otherwise the preview, and the weights computed
            // from it, would still show the exposure before its development.
            if (e->m_pusPreviewBuffer && e->m_uiPreviewWidth > 0 && e->m_uiPreviewHeight > 0)
            {
                const float pw = static_cast<float>(e->m_uiPreviewWidth);
                const float ph = static_cast<float>(e->m_uiPreviewHeight);
                MP_MT_zoomPreviewPicture(e->m_pusBuffer, e->m_pusPreviewBuffer, pw, ph, pw,
                                         static_cast<float>(e->m_uiWidth), static_cast<float>(e->m_uiHeight),
                                         0.0f, 0.0f, static_cast<float>(e->m_uiWidth),
                                         static_cast<float>(e->m_uiHeight));
            }
        }
        HostServices()->SetTitle(line);
        HostServices()->AddProgress(22, static_cast<float>(k) / static_cast<float>(n));
        std::printf("RAW-Adjust %d/%d: %lld ms\n", k, n, static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
        ++developed;
    }
    // Comes after the loop, when all real exposures are developed.
    UpdateSynthetics();
}

// Shrinks both sides by the same factor until one reaches its limit of 160 or 120, which keeps the
// aspect ratio. 8000 x 1000 stops at the height and gives about 960 x 120.
void CExposureSeries::CalcRAWAdjustMinimumSize(unsigned width, unsigned height, unsigned* minWidth,
                                               unsigned* minHeight)
{
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    int steps = 0;
    // The step limit is only a backstop: even the largest unsigned size gets below the limits in
    // about 17,100 steps.
    while (w > 160.0f && h > 120.0f && steps < 1000000)
    {
        w *= 0.999f;
        h *= 0.999f;
        ++steps;
    }
    // Goes back one step to the last size that was still above both limits. A picture that starts
    // at or below either limit took no step and is returned unchanged.
    if (steps > 0)
    {
        w /= 0.999f;
        h /= 0.999f;
    }
    if (minWidth)
        *minWidth = static_cast<unsigned>(w);
    if (minHeight)
        *minHeight = static_cast<unsigned>(h);
}

// Builds maker, model and ISO speed from the first exposure flagged as master, and returns
// "Unknown" if that yields nothing. Profiles are found by this text, so a change in its format
// would separate existing profiles from their camera.
QString CExposureSeries::GetProfileName(bool sanitize) const
{
    static const char* const makers[] = {
        "Canon",         "Fujifilm",       "Leica",           "Nikon",  "Olympus", "Panasonic", "Pentax",
        "Ricoh",         "Samsung",        "Sigma",           "Sony",   "Apple",   "Asus",      "BenQ",
        "Casio",         "Epson",          "Hewlett Packard", "HTC",    "JVC",     "Kodak",     "Konica",
        "Kyocera",       "LG Electronics", "Maxell",          "Medion", "Minolta", "Motorola",  "Sanyo",
        "Sony Ericsson", "Toshiba"};
    const CExposure* master = nullptr;
    for (const CExposure* e : m_vecExposures)
    {
        if (e->m_bMaster)
        {
            master = e;
            break;
        }
    }
    QString result;
    if (master)
    {
        QString model = master->m_strCameraModel.trimmed();
        const QString makerText = master->m_strCameraMaker.trimmed();
        QString maker = makerText;
        // Against the text as read, so that a later, longer name wins ("Sony Ericsson" over "Sony").
        for (const char* m : makers)
        {
            if (makerText.contains(QLatin1String(m), Qt::CaseInsensitive))
                maker = QLatin1String(m);
        }
        // Drops the maker if the model text already contains a known maker name, so that the name
        // does not appear twice.
        for (const char* m : makers)
        {
            if (model.contains(QLatin1String(m), Qt::CaseInsensitive))
                maker.clear();
        }
        // Cut only now, because the searches above need the full text.
        model.truncate(25);
        maker.truncate(20);
        // Texts of a single character are ignored. The ISO speed is added only together with a
        // model.
        if (maker.size() > 1)
            result = maker + QLatin1Char(' ');
        if (model.size() > 1)
        {
            result += model;
            if (master->m_iISOSpeedRatings > 0)
                result += QStringLiteral(" - ISO ") + QString::number(master->m_iISOSpeedRatings);
        }
        // Brings names in capitals to the spelling of the table: an entry "Abc" turns "ABC X1"
        // into "Abc X1". Other spellings are left as they are.
        for (const char* m : makers)
            result.replace(QString::fromLatin1(m).toUpper(), QLatin1String(m), Qt::CaseSensitive);
    }
    if (result.isEmpty())
        return QStringLiteral("Unknown");
    if (sanitize)
    {
        static const QString allowed =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ ");
        // Replaces each character outside the list with an underscore, so different names can end
        // up the same. The trim below also removes the space that follows a maker without a model.
        for (QChar& c : result)
        {
            if (!allowed.contains(c))
                c = QLatin1Char('_');
        }
        result = result.trimmed();
    }
    return result;
}
