// Steps run after a bracket has been loaded, as chosen in the RAW development settings: alignment,
// exposure optimisation, synthetic exposures, de-ghosting.
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "series/CAlignmentThread.h"
#include "series/CExposureSeries.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_stats.h"
#include "settings/ShownNames.h"

// When set, this hook is told of an alignment call with the values collected in SAlignCall.
// AlignAndOptimizeFromDialog does not call it itself, because Align reports to it.
std::function<void(const CExposureSeries::SAlignCall&)> CExposureSeries::sm_alignForTesting;
// When set, this hook takes the place of CalcDeGhostWeights: it receives the sharpness and no
// weights are calculated.
std::function<void(float)> CExposureSeries::sm_deGhostForTesting;

// Slider positions below the middle are pulled up: 0 .. 0.5 becomes 0.2 .. 0.5.
float SliderToAlignment(float position)
{
    // Both branches meet at 0.5 (0.5 * 0.6 + 0.2 = 0.5), so the slider has no jump in the middle.
    // A position of 0.25 becomes 0.35, while 0.8 stays 0.8.
    return position < 0.5f ? position * 0.6f + 0.2f : position;
}

namespace
{
// The average luminance (every pixel) of the preview of each non-synthetic exposure that has one, all of
// them side by side on the task pool; 0 for the others.
std::vector<float> MeasuredLuminances(const QVector<CExposure*>& exposures)
{
    std::vector<const uint16_t*> images;
    std::vector<float> widths, heights;
    std::vector<int> indices;
    for (int i = 0; i < exposures.size(); ++i)
    {
        const CExposure* e = exposures[i];
        // Skipped exposures leave no gap in the arrays passed to the measurement. Their place in
        // the result is kept by indices instead.
        if (e->m_bSynthetic || !e->m_pusPreviewBuffer)
            continue;
        images.push_back(e->m_pusPreviewBuffer);
        widths.push_back(static_cast<float>(e->m_uiPreviewWidth));
        heights.push_back(static_cast<float>(e->m_uiPreviewHeight));
        indices.push_back(i);
    }
    std::vector<float> found(images.size(), 0.0f), all(static_cast<size_t>(exposures.size()), 0.0f);
    MP_UI_GetAverageLuminancesFull(images.data(), widths.data(), heights.data(),
                                   static_cast<int>(images.size()), found.data());
    // Puts the compact results back at their series positions. With exposures 0 and 2 measured and
    // 1 synthetic, indices is {0, 2}, so found[1] goes to all[2] and all[1] stays 0.
    for (size_t k = 0; k < indices.size(); ++k)
        all[static_cast<size_t>(indices[k])] = found[k];
    return all;
}
} // namespace

// Runs the chosen steps in a fixed order: alignment, optimisation, update of the synthetics,
// de-ghosting. A non-null exposure is handed on to Align and also suppresses the de-ghosting step;
// null lets the whole sequence run.
void CExposureSeries::AlignAndOptimizeFromDialog(CExposure* exposure, bool unused)
{
    Q_UNUSED(unused);
    IHostServices* host = HostServices();
    host->SetLuminanceRGBBySliderValues();
    // rawdev.ini is outside input: ranges are enforced whatever window implementation answers.
    const SRawDevSettings raw = DocumentSettings()->RawDev();

    bool aligned = false;
    // The group switch alone starts nothing: at least one kind of movement or detail alignment
    // must be chosen as well. Auto crop, interpolation and the genetic option only modify a run
    // and do not count here.
    if (raw.bAlignmentGroup && (raw.bAlignmentDisplacement || raw.bAlignmentRotate || raw.bAlignmentZoom ||
                                raw.bAlignmentDetail || raw.bAlignmentMicroDetails))
    {
        const SAlignCall call{2,
                              raw.bAlignmentDisplacement,
                              raw.bAlignmentRotate,
                              raw.bAlignmentZoom,
                              raw.bAlignmentDetail,
                              raw.bAlignmentMicroDetails,
                              SliderToAlignment(raw.fAlignmentSearchRadius),
                              SliderToAlignment(raw.fAlignmentAccuracy),
                              raw.bAlignmentAutoCrop,
                              raw.iAlignmentInterpolation,
                              raw.bAlignmentGenetic,
                              exposure};
        // Align reports to the test hook itself.
        Align(call.iDetailFromPass, call.bScroll, call.bRotate, call.bZoom, call.bDetail, call.bMicroDetail,
              call.fRadius, call.fQuality, call.bCrop, call.iInterpolation, call.bMultiPass, call.pExposure);
        aligned = true;
    }

    bool optimised = false;
    if (raw.bOptimizeGroup)
    {
        // Set for the group even if bOptimizeExposure is off, so switching on the group is enough
        // to have the synthetics updated below.
        optimised = true;
        if (raw.bOptimizeExposure)
            OptimizeLatitudeExpose();
    }

    // Synthetic exposures are derived from the other images, so they follow once alignment and
    // optimisation have finished with the pixels, and before ghost weights are calculated.
    if (aligned || optimised)
        UpdateSynthetics();

    // After a synthetic exposure was added the ghosts are already in the maps.
    if (raw.bDeGhostGroup && !exposure)
    {
        if (sm_deGhostForTesting)
            sm_deGhostForTesting(raw.fDeGhostSharpness);
        else
            CalcDeGhostWeights(raw.fDeGhostSharpness);
    }
}

void CExposureSeries::OptimizeLatitudeExpose()
{
    // The run is quiet on its own, without switching the log off for other threads; the switch is
    // turned on when it ends.
    {
        // The inner braces end this scope before the switch is set below. Without them the scope
        // would still be active during that call.
        MP::KernelOutputScope quiet;
        OptimizeLatitudeExposeQuietly();
    }
    MP_UI_SetShowExexcuteKernelOutput(1);
}

// Works in two passes. The first finds the darkest and brightest measured luminance and counts the
// images; the second gives each image a target on a power curve between these limits, according to
// its place in the series, and queues a job that brings it there.
void CExposureSeries::OptimizeLatitudeExposeQuietly()
{
    QElapsedTimer timer;
    timer.start();
    IHostServices* host = HostServices();
    host->OpenCategory(7, false);
    host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Belichtungsoptimierung"));
    std::printf("_____________________________________________________________\n");
    std::printf("OptimizeLatitude -> Exponent: %f\n", MP_UI_GetLatitudeOptimizeExponent());
    host->AddMessage(7, tr("Berechne Belichtungsreihen Optimierung"), 0, 0.0f);
    host->AddMessage(7, tr("Belichtungen werden ermittelt"), 0, -1.0f);

    const int count = m_vecExposures.size();
    // The limits start crossed over, so that the first luminance between 0 and 1 sets both.
    // Without a measured image they stay crossed and n stays 0, which skips the second pass.
    float lo = 1.0f, hi = 0.0f;
    int n = 0;
    std::vector<float> measured = MeasuredLuminances(m_vecExposures);
    for (int i = 0; i < count; ++i)
    {
        const CExposure* e = m_vecExposures[i];
        if (!e->m_bSynthetic && e->m_pusPreviewBuffer)
        {
            const float L = measured[static_cast<size_t>(i)];
            lo = std::min(lo, L);
            hi = std::max(hi, L);
            ++n;
        }
        host->AddProgress(7, static_cast<float>(i + 1) * 0.1f / static_cast<float>(count));
    }
    std::printf("Bilder:%d Min: %f Max:%f\n", n, lo, hi);

    // Exposures too close together are spread over a wider range.
    if (hi - lo < 0.1f)
    {
        // For values between 0 and 1 an exponent above 1 lowers and one below 1 raises, so the
        // limits move apart. Limits of 0.40 and 0.45 become about 0.22 and 0.62.
        lo = static_cast<float>(std::pow(static_cast<double>(lo), static_cast<double>(1.6666666f)));
        hi = static_cast<float>(std::pow(static_cast<double>(hi), static_cast<double>(0.6f)));
        std::printf("Belichtungsdistanz vergrößern Min: %f Max:%f\n", lo, hi);
    }

    bool haveScratch = false;
    // Fewer than three measured images are left as they are. This also keeps the divisor n - 1
    // below at 2 or more.
    if (n > 2)
    {
        // The engine lock covers only the buffer request and is released before the jobs are
        // queued and run.
        MP::EngineLock lock;
        // The width is widened to 64 bits before multiplying, so the product cannot wrap in 32
        // bits. The pointer is only tested: if the buffer cannot be had, no image is changed.
        haveScratch =
            MP_UpdateBuffer(static_cast<uint64_t>(m_uiPreviewWidth) * m_uiPreviewHeight * 6) != nullptr;
    }
    if (haveScratch)
    {
        const int threads = MP_UI_getPossibleThreadsFromMemorySize(static_cast<int>(m_uiPreviewWidth),
                                                                   static_cast<int>(m_uiPreviewHeight), 7);
        std::printf("Using up to %d threads at 32BIT\n", threads);
        CAlignmentScheduler sched(threads);
        int k = 0;
        measured = MeasuredLuminances(m_vecExposures);
        for (int i = 0; i < count; ++i)
        {
            CExposure* e = m_vecExposures[i];
            if (!e->m_bSynthetic && e->m_pusPreviewBuffer)
            {
                const float L = measured[static_cast<size_t>(i)];
                // A NaN luminance fails this comparison and gets no job. It is still counted in k,
                // so the remaining images keep their shares of the range.
                if (lo <= L && L <= hi)
                {
                    // The share runs from 0 for the first measured image to 1 for the last. It
                    // follows the order in the series, not the measured brightness, so the order
                    // of m_vecExposures decides which image gets which target.
                    const float share = static_cast<float>(k) / static_cast<float>(n - 1);
                    const float range = hi - lo;
                    const double power = std::pow(static_cast<double>(share),
                                                  static_cast<double>(MP_UI_GetLatitudeOptimizeExponent()));
                    // With limits 0.2 and 0.8 and five images, the third has share 2 / 4 = 0.5. An
                    // exponent of 1 gives the target 0.5, an exponent of 2 gives 0.2 + 0.6 * 0.25
                    // = 0.35.
                    const float target = static_cast<float>(static_cast<double>(lo) + range * power);
                    std::printf("%s: %6.4f dlum: %6.4f\n", qPrintable(ShownNames::Path(e->m_strFilePath)), L, target);
                    CAlignmentThread* job = sched.Enqueue(eOPTIMIZE_EXPOSURE);
                    job->m_iWidth = static_cast<int>(e->m_uiWidth);
                    job->m_iHeight = static_cast<int>(e->m_uiHeight);
                    job->m_iWidth2 = static_cast<int>(e->m_uiPreviewWidth);
                    job->m_iHeight2 = static_cast<int>(e->m_uiPreviewHeight);
                    job->m_pSource = e->m_pusBuffer;
                    // Source and target are the same buffer, so the full-size image is replaced in
                    // place. The exposure must keep this buffer until Process has returned.
                    job->m_pTarget = e->m_pusBuffer;
                    job->m_pSourcePreview = e->m_pusPreviewBuffer;
                    job->m_fLuminance = L;
                    job->m_fTargetLuminance = target;
                }
                ++k;
            }
            // Measuring took the progress up to 0.1; queueing takes it on to 0.8, and the closing
            // message sets 1.0.
            host->AddProgress(7, static_cast<float>(i + 1) * 0.7f / static_cast<float>(count) + 0.1f);
        }
        // The job fields are filled in after Enqueue has returned, so all of them must be set
        // before this call.
        sched.Process();
        sched.DestroyThreads();
    }

    host->AddMessage(7, tr("Belichtungsreihen Optimierung abgeschlossen"), 0, 1.0f);
    std::printf("%6.2f ms OptimizeLatitude Full\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
}
