// Development of a freshly converted image before its preview is built: brightness match to a RAW
// file's embedded preview and the corrections the RAW development window asks for.
#include "exposure/CExposure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "exposure/ExposureKernels.h"
#include "host/CMachineMemory.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "hdr/MP_estimate.h"
#include "load/MP_stage.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_enginewrites.h"
#include "views/MP_stats.h"
#include "settings/ShownNames.h"

namespace
{
const float kFlatMask[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};

float Clamp(float v, float lo, float hi)
{
    // A NaN fails both comparisons and comes out as hi.
    return v < lo ? lo : (v < hi ? v : hi);
}

// Saves the engine switches the development changes and puts them back on every path.
struct SEngineSwitches
{
    int iForce = MP_UI_GetCalcForceMode();
    int iLog = MP_UI_GetShowExexcuteKernelOutput();
    ~SEngineSwitches()
    {
        MP_UI_SetCalcForceMode(iForce);
        MP_UI_SetShowExexcuteKernelOutput(iLog);
    }
};
} // namespace

// Mirrors a white-balance temperature around 6484.7 K on the normalised scale.
static float MirroredTemperature(float kelvin)
{
    // 1000 to 16500 K become 0 to 1, and c is where 6484.7 K lies. Each side is stretched to the
    // length of the other, so the ends swap: 1000 K gives 16500 K, 16500 K gives 1000 K, and
    // 6484.7 K stays.
    const float c = 0.353851855f;
    const float t = (kelvin - 1000.0f) / 15500.0f;
    const float m = t < c ? c + (c - t) / c * 0.646148145f : c - (t - c) / 0.646148145f * c;
    return m * 15500.0f + 1000.0f;
}

void CExposure::ReExposeRAWPrv(float p)
{
    // Written as a negation so that a NaN is turned away too. A negative luminance means there is
    // no preview to match, and the picture stays as it is.
    if (!(p >= 0.0f))
        return;
    SEngineSwitches saved;
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetShowExexcuteKernelOutput(0);
    m_fExposureValue = 0.5f;
    const float raw =
        MP_UI_GetAverageLuminance(m_pusBuffer, static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight));
    const float d = p - raw;
    const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    // Equal brightness gives 0.5, the slider's middle. The exponent makes small differences count
    // strongly: a preview brighter by 0.01 gives 0.5 + 0.5 * 0.447, about 0.72, a darker one about
    // 0.28. The sign is kept apart because a negative base would give NaN here.
    const float s = Clamp(0.5f + sign * 0.5f * std::pow(std::fabs(d), 0.175f), 0.01f, 1.0f);
    ReExpose(s);
    m_fExposureValue = 0.5f;
    std::printf("Raw:%f, Preview:%f - Slider:%f -> New:%f\n", raw, p, s, m_fAvgLuminance);
}

void CExposure::PrepareOptimizeLights()
{
    const float w = static_cast<float>(m_uiWidth);
    const float h = static_cast<float>(m_uiHeight);
    MP_Params params;
    auto levels = [&]()
    {
        InitExposureParams(&params);
        params.loopstep = MP_UI_GetLoopstep();
        MP_UI_GetMinMaxLuminance(m_pusBuffer, &params.lummin, &params.lummax, w, h);
        RunExposureKernel("MP_calcPixelbwpoint", m_uiWidth, m_uiHeight, m_pusBuffer, m_pusBuffer, &params);
    };
    auto lights = [&]()
    {
        InitExposureParams(&params);
        params.loopstep = MP_UI_GetLoopstep();
        const float a = MP_UI_GetAverageLuminanceFull(m_pusBuffer, w, h);
        params.p[0][0] = 1.0f;
        params.p[1][0] = 0.0f;
        // A darker picture gives a larger value: an average of 0.4 makes 0.3, an average of 1
        // makes 0.
        params.p[2][0] = 0.5f - 0.5f * a;
        params.p[3][0] = 0.5f;
        RunExposureKernel("MP_calcPixelLightShadow", m_uiWidth, m_uiHeight, m_pusBuffer, m_pusBuffer,
                          &params);
    };
    // Each step measures the buffer again before changing it in place, so it builds on the result
    // of the one before, and another order would give another picture.
    levels();
    lights();
    lights();
    levels();
}

bool CExposure::DenoiseWanted()
{
    // Quality 0 is left to the combined pass of EndDevelopRAW, so a picture gets one of the two
    // reductions and not both.
    const SRawDevSettings raw = DocumentSettings()->RawDev(); // kept in range by the record
    return raw.bDenoiseGroup && raw.iDenoiseQuality >= 1;
}

void CExposure::MakeDenoiseBlock(float sigma, float luminance, MP_Params* denoise)
{
    const SRawDevSettings raw = DocumentSettings()->RawDev();
    const float s = raw.fDenoiseSlider;
    // For dark pictures the exponent falls from 0.12 at luminance 1 to 0.08 at 0, which
    // strengthens the reduction for a slider below 1. Slider 0.5, sigma 0.1 and luminance 0.25
    // give 0.5^0.09 * 0.178 = 0.167, against 0.166 in the other branch. A slider at 0 gives 0
    // either way.
    float strength;
    if (raw.bDenoiseDark)
        strength = Clamp(std::pow(s, 0.12f - 0.04f * (1.0f - luminance)) * std::pow(sigma, 0.75f), 0.0f, 1.0f);
    else
        strength = Clamp(std::pow(s, 0.1f) * std::pow(sigma, 0.75f), 0.0f, 1.0f);
    std::printf("DeNoiseLumHD -> sigma: %f -> %f\n", sigma, strength);
    MP_Params& dn = *denoise;
    InitExposureParams(&dn);
    dn.p[0][0] = strength;
    dn.p[1][0] = raw.iDenoiseQuality == 1 ? 0.112f : 0.445f;
    std::memcpy(dn.p[2], kFlatMask, sizeof(kFlatMask));
    dn.p[3][0] = 0.0f;
    dn.p[3][1] = 100.0f;
}

bool CExposure::BeginDevelopRAW(float previewLuminance, MP_Params* denoise)
{
    // The brightness match runs even when no noise reduction is wanted, and comes first so that
    // the noise is measured on the matched samples. On false the block is left untouched and must
    // not be used.
    ReExposeRAWPrv(previewLuminance);
    if (!DenoiseWanted())
        return false;
    SEngineSwitches saved;
    const float sigma =
        MP_UI_CalcOptimizeDeNoiseValue(static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight), m_pusBuffer, 2);
    const float luminance = DocumentSettings()->RawDev().bDenoiseDark
                                ? MP_UI_GetAverageLuminance(m_pusBuffer, static_cast<float>(m_uiWidth),
                                                            static_cast<float>(m_uiHeight))
                                : 0.0f;
    MakeDenoiseBlock(sigma, luminance, denoise);
    return true;
}

void CExposure::EndDevelopRAW()
{
    const float w = static_cast<float>(m_uiWidth);
    const float h = static_cast<float>(m_uiHeight);
    IHostServices* host = HostServices();
    const auto note = [&](const char* text)
    { host->AddMessage(2, ShownNames::Cut(m_strFileName) + QStringLiteral(": ") + tr(text), 0, -1.0f); };
    const SRawDevSettings raw = DocumentSettings()->RawDev(); // kept in range by the record
    const float s = raw.fDenoiseSlider;
    SEngineSwitches saved;

    // The value the document asked for the load, also while a render on another thread still holds
    // the engine and it waits to be written.
    const bool developOnLoad =
        MP::EngineValueSeenHere(&MP_UI_SetRawDevOnLoadMode, &MP_UI_GetRawDevOnLoadMode) != 0;
    // First of the corrections, since the white and luminance measurements further down read the
    // buffer this changes.
    if (developOnLoad && raw.bOptimizeGroup && raw.bOptimizeLights)
        PrepareOptimizeLights();

    MP_Params P;
    InitExposureParams(&P);
    // Collects the corrections still to be made: 1 dark areas, 2 white balance, 4 noise reduction,
    // 8 colour space. Hot pixels have no bit, as their kernel runs at once.
    int mask = 0;

    if (raw.bDenoiseGroup && raw.bDenoiseHotPixel)
    {
        note("Hotpixel werden entfernt");
        P.p[0][0] = 1.0f;
        std::memcpy(P.p[1], kFlatMask, sizeof(kFlatMask));
        // Joined edges for this call only: the panorama setting other threads read stays as it is.
        MP::PanoramaScope joined(true);
        RunExposureKernel("MP_calcPixelDeNoiseMedian", m_uiWidth, m_uiHeight, m_pusBuffer, m_pusBuffer, &P);
    }

    P.p[1][0] = 0.0f;
    if (raw.bOptimizeGroup && raw.bOptimizeDarkGrey)
    {
        note("dunkle Bereiche werden optimiert");
        P.p[1][0] = 1.0f;
        mask += 1;
    }

    P.p[2][0] = P.p[2][1] = P.p[2][2] = 1.0f;
    if (raw.bWhiteBalanceGroup)
    {
        note("Weißabgleich wird berechnet");
        const double t = MP_UI_GetActualTime();
        // A negative temperature (the automatic preset) asks for the picture's own white: mirroring
        // it would turn it into a fixed cast of about 18,300 K.
        const float kelvin = raw.fWhiteBalanceTemperature < 0.0f
                                 ? raw.fWhiteBalanceTemperature
                                 : MirroredTemperature(raw.fWhiteBalanceTemperature);
        MP_UI_GetWhiteValue(m_pusBuffer, &P.p[2][0], &P.p[2][1], &P.p[2][2], kelvin, w, h);
        std::printf("%11.4f ms MP_GetWhiteValue r:%f g:%f b:%f\n", MP_UI_CalcTimeDifference(t), P.p[2][0],
                    P.p[2][1], P.p[2][2]);
        mask += 2;
    }

    // Overwrites the 1 that the hot-pixel step may have left in the same slot. A strength is a
    // square root and so can't be confused with -1.
    P.p[0][0] = -1.0f;
    if (raw.bDenoiseGroup && raw.iDenoiseQuality == 0)
    {
        note("Entrauschen wird berechnet");
        mask += 4;
        P.p[0][0] = std::pow(s, 0.5f);
        if (raw.bDenoiseDark)
        {
            const double t = MP_UI_GetActualTime();
            const float L = MP_UI_GetAverageLuminance(m_pusBuffer, w, h);
            const float q = P.p[0][0];
            // Moves the strength towards 1 the darker the picture is: a slider of 0.25 makes q =
            // 0.5, and a luminance of 0.2 lifts it to 0.5 + 0.8 * 0.5 = 0.9.
            P.p[0][0] = q + (1.0f - L) * (1.0f - q);
            std::printf("%11.4f ms MP_UI_GetAverageLuminance Lum:%f -> Schärfe:%f\n",
                        MP_UI_CalcTimeDifference(t), L, P.p[0][0]);
        }
    }

    // Both matrices start from colour space 0. A chosen space replaces just the way into XYZ, so
    // the way back still leads to space 0.
    std::memcpy(P.p[3], ColorSpacesRGBXYZ[0], sizeof(float) * 9);
    std::memcpy(P.p[4], ColorSpacesXYZRGB[0], sizeof(float) * 9);
    if (raw.bColorspaceGroup && raw.iColorspaceIndex != 0)
    {
        std::memcpy(P.p[3], ColorSpacesRGBXYZ[raw.iColorspaceIndex], sizeof(float) * 9);
        mask += 8;
    }

    // A colour-space change alone has its own kernel; together with another correction it goes
    // through the combined pass. The mask only picks the kernel and isn't handed over: the values
    // travel in P. With 0 no kernel runs.
    if (mask == 8)
        RunExposureKernel("MP_calcPixelColorSpaceConversion", m_uiWidth, m_uiHeight, m_pusBuffer, m_pusBuffer,
                          &P);
    else if (mask > 0)
    {
        MP::PanoramaScope joined(true);
        RunExposureKernel("MP_calcPixelCombinedPrePass", m_uiWidth, m_uiHeight, m_pusBuffer, m_pusBuffer, &P);
    }
}

void CExposure::DevelopRAW(float previewLuminance)
{
    // Filled only if BeginDevelopRAW returns true. EndDevelopRAW follows in both cases and comes
    // last, as its measurements are to see the samples after the noise reduction.
    MP_Params denoise;
    if (BeginDevelopRAW(previewLuminance, &denoise))
    {
        SEngineSwitches saved;
        RunExposureKernel("MP_calcPixelDeNoiseLumHD", m_uiWidth, m_uiHeight, m_pusBuffer, m_pusBuffer, &denoise);
    }
    EndDevelopRAW();
}

int CExposure::DenoiseFramesAtOnce(qint64 available, unsigned width, unsigned height, int count, int threads)
{
    const int most = std::min(count, threads);
    if (most <= 1 || available < 0 || width == 0 || height == 0)
        return 1;
    // A plane of 16 bytes a pixel and two tables of 65536 floats for every frame beyond the first.
    const double perFrame = static_cast<double>(width) * height * 16.0 + 2.0 * 65536.0 * 4.0;
    // Half the free memory is shared out among the extra frames. At 6000 x 4000 a frame takes
    // about 384.5 million bytes, so 2,000,000,000 free allow 2 beyond the first, 3 in all. The
    // minimum is taken in double, before the cast, so a huge quotient can't overflow the int.
    const double beyond = std::floor(static_cast<double>(available) / 2.0 / perFrame);
    return static_cast<int>(std::min(static_cast<double>(most), 1.0 + beyond));
}

void CExposure::DevelopRAWFrames(const QVector<CExposure*>& exposures, const QVector<float>& previewLuminances)
{
    // Same steps for each frame as in DevelopRAW, but the noise reduction of frames of one size
    // goes to the kernel together. A frame without a luminance in the list gets -1 and so no
    // brightness match.
    const int n = exposures.size();
    // Each frame's block, made before any frame's reduction runs: the brightness match and the noise
    // measurement read only the frame's own samples. The measurements (one running sum a frame) and the
    // luminances of all frames side by side on the task pool.
    for (int k = 0; k < n; ++k)
        exposures[k]->ReExposeRAWPrv(previewLuminances.value(k, -1.0f));
    // Made in full size at once, because frames keeps pointers into it and growing the vector
    // would move the blocks.
    std::vector<MP_Params> blocks(static_cast<size_t>(std::max(0, n)));
    std::vector<MP_KernelFrame> frames;
    std::vector<CExposure*> owners;
    if (n > 0 && DenoiseWanted())
    {
        std::vector<int> widths, heights;
        std::vector<float> fwidths, fheights;
        std::vector<const uint16_t*> images;
        for (const CExposure* e : exposures)
        {
            widths.push_back(static_cast<int>(e->m_uiWidth));
            heights.push_back(static_cast<int>(e->m_uiHeight));
            fwidths.push_back(static_cast<float>(e->m_uiWidth));
            fheights.push_back(static_cast<float>(e->m_uiHeight));
            images.push_back(e->m_pusBuffer);
        }
        std::vector<float> sigmas(static_cast<size_t>(n), 0.0f), luminances(static_cast<size_t>(n), 0.0f);
        {
            SEngineSwitches saved;
            MP_UI_CalcOptimizeDeNoiseValues(widths.data(), heights.data(), images.data(), n, 2, sigmas.data());
        }
        if (DocumentSettings()->RawDev().bDenoiseDark)
            MP_UI_GetAverageLuminances(images.data(), fwidths.data(), fheights.data(), n, luminances.data());
        for (int k = 0; k < n; ++k)
        {
            CExposure* e = exposures[k];
            MP_Params* block = &blocks[static_cast<size_t>(k)];
            MakeDenoiseBlock(sigmas[static_cast<size_t>(k)], luminances[static_cast<size_t>(k)], block);
            frames.push_back({e->m_pusBuffer, e->m_pusBuffer, block});
            owners.push_back(e);
        }
    }
    if (!frames.empty())
    {
        SEngineSwitches saved;
        // The call for several frames takes one width and height for all of them, so mixed sizes
        // go one by one through the single-frame call with the same blocks.
        const unsigned w = owners.front()->m_uiWidth, h = owners.front()->m_uiHeight;
        bool oneSize = true;
        for (const CExposure* e : owners)
            oneSize = oneSize && e->m_uiWidth == w && e->m_uiHeight == h;
        const int count = static_cast<int>(frames.size());
        if (oneSize)
        {
            const int atOnce =
                DenoiseFramesAtOnce(MachineMemory::Available(), w, h, count, MP_UI_GetIdealThreadCount());
            const double t = MP_UI_GetActualTime();
            RunExposureKernelFrames("MP_calcPixelDeNoiseLumHD", w, h, frames.data(), count, atOnce);
            std::printf("%11.4f ms MP_calcPixelDeNoiseLumHD, %d frames, up to %d at once\n",
                        MP_UI_CalcTimeDifference(t), count, atOnce);
        }
        else
            for (size_t k = 0; k < owners.size(); ++k)
                RunExposureKernel("MP_calcPixelDeNoiseLumHD", owners[k]->m_uiWidth, owners[k]->m_uiHeight,
                                  frames[k].src, frames[k].dst, frames[k].params);
    }
    // Waits until the reductions of all frames are done, and also runs when none was wanted.
    for (CExposure* e : exposures)
        e->EndDevelopRAW();
}
