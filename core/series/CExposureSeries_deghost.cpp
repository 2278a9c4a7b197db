// Automatic de-ghosting: areas where an exposure disagrees with the master become negative manual
// weights, softened by a blur whose size follows the strength.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "series/CAlignmentThread.h"
#include "series/CExposureSeries.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_deghost.h"
#include "runtime/MP_enginelock.h"

namespace
{
constexpr int kDeghostCategory = 8;

// The strength arrives from the batch and main windows as well as from rawdev.ini: a value outside
// 0..1 would give a negative or oversized blur, a non-finite one takes the slider's default.
float ClampStrength(float strength)
{
    // Has to come before the range check: NaN compares false with everything and would pass
    // through it unchanged. Infinite values get the default too, not the nearest limit.
    if (!std::isfinite(strength))
        return SRawDevSettings().fDeGhostSharpness;
    return strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
}

// Blurs the maps of the exposures in which ghosts were found; one job per map, one shared block.
void BlurMaps(const QVector<CExposure*>& exposures, const std::vector<int>& results, bool preview, int width,
              int height, float f, const char* timingName)
{
    const double t0 = MP_UI_GetActualTime();
    MP_Params params;
    std::memset(&params, 0, sizeof params);
    // Scales with the longer side, so that the full-size and the preview map are softened in
    // nearly the same proportion. At strength 0.5, f is 0.26: 6000 pixels give 6000 * 0.26 * 0.48
    // - 1 = 747.8, a 1500 pixel preview gives 186.2.
    params.p[0][0] = static_cast<float>(width > height ? width : height) * f * 0.48f - 1.0f;
    params.p[1][0] = 2.0f;
    {
        CAlignmentScheduler scheduler(MP_UI_getPossibleThreadsFromMemorySize(width, height, 2));
        for (int i = 0; i < exposures.size(); ++i)
        {
            CExposure* e = exposures[i];
            // Only a result of 1 leads to a blur. Exposures that were not searched kept 0 and are
            // passed over, as is the reference.
            if (!e || results[static_cast<size_t>(i)] != 1)
                continue;
            CAlignmentThread* job = scheduler.Enqueue(eDEGHOST_BLUR);
            // The cast changes only the pointer type; negative weights keep their bit pattern.
            job->m_pWeightMap = reinterpret_cast<unsigned short*>(preview ? e->m_psPreviewManualWeightMap
                                                                          : e->m_psManualWeightMap);
            if (!preview)
                e->m_bManualMapZero = false;
            job->m_iWidth = width;
            job->m_iHeight = height;
            // All jobs point to the one local block, so it must stay unchanged and alive until
            // Process() has returned.
            job->m_pParams = &params;
        }
        scheduler.Process();
    }
    std::printf("%11.4f ms %s\n", MP_UI_CalcTimeDifference(t0), timingName);
}
} // namespace

// Compares the preview of each exposure with that of the master and writes the result into the
// weight maps. The exposures with a result of 1 then have their maps blurred, first at full size
// and then at preview size. The strength is clamped first because both the search and the blur
// depend on it.
void CExposureSeries::CalcDeGhostWeights(float strength)
{
    strength = ClampStrength(strength);
    IHostServices* host = HostServices();
    host->OpenCategory(kDeghostCategory, false);
    host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Geisterbildkorrektur"));
    host->AddMessage(kDeghostCategory, tr("Ermittle Geisterbilder"), 0, 0.0f);

    {
        // Another driver may be using the scratch buffer; the blur jobs take the lock themselves later.
        MP::EngineLock lock;
        // The lock ends with this block. Held any longer, it would block the blur jobs while this
        // thread waits for them.
        MP_ClearBuffer();
    }
    std::printf("_____________________________________________________________\nAutomatic De-Ghosting\n");
    CreateLuminanceRGBFromMaster();

    const SRawDevSettings settings = DocumentSettings()->RawDev();
    // Must be set before the reference bitmap is built, which asks the engine for this mode.
    MP_UI_SetDeGhostLocalMode(settings.bDeGhostLocal ? 1 : 0);
    MP_UI_SetDeGhostLocalMethod(settings.iDeGhostLocalMethod);

    const int width = static_cast<int>(m_uiWidth), height = static_cast<int>(m_uiHeight);
    const int pw = static_cast<int>(m_uiPreviewWidth), ph = static_cast<int>(m_uiPreviewHeight);
    // One byte per preview pixel, as the search runs on the previews. With nothrow a failed
    // allocation gives null, and the method ends with the progress completed and the maps
    // unchanged.
    std::unique_ptr<uint8_t[]> reference(
        new (std::nothrow) uint8_t[static_cast<size_t>(m_uiPreviewWidth) * m_uiPreviewHeight]);
    if (!reference)
    {
        host->AddProgress(kDeghostCategory, 1.0f);
        return;
    }

    const int count = m_vecExposures.size();
    std::vector<int> results(static_cast<size_t>(count), 0);
    // Without a flagged master the first exposure serves as reference; with several flags the last
    // one does.
    int refIndex = 0;
    bool haveReference = false;
    if (count > 0)
    {
        std::printf("Find best exposure:\n");
        for (int i = 0; i < count; ++i)
            if (m_vecExposures[i] && m_vecExposures[i]->m_bMaster)
                refIndex = i;
        std::printf("Best Exposure is %d: %d\n", refIndex, 0);
        const double t0 = MP_UI_GetActualTime();
        const CExposure* ref = m_vecExposures[refIndex];
        // Without the reference image there is nothing to compare against: no exposure is searched.
        haveReference = ref && ref->m_pusPreviewBuffer;
        if (haveReference)
        {
            if (MP_UI_GetDeGhostLocalMode() != 0)
                MP_convertToDeGhostMTBlocal(ref->m_pusPreviewBuffer, reference.get(), pw, ph, nullptr,
                                            nullptr);
            else
                MP_convertToDeGhostMTB(ref->m_pusPreviewBuffer, reference.get(), pw, ph, nullptr, nullptr);
        }
        std::printf("%11.4f ms Reference MTB\n", MP_UI_CalcTimeDifference(t0));
        host->AddProgress(kDeghostCategory, 0.2f);
    }

    {
        const double t0 = MP_UI_GetActualTime();
        const int threads = MP_UI_getPossibleThreadsFromMemorySize(width, height, 1);
        std::printf("Using up to %d threads at 32BIT\n", threads);
        CAlignmentScheduler scheduler(threads);
        for (int i = 0; i < count; ++i)
        {
            CExposure* e = m_vecExposures[i];
            results[static_cast<size_t>(i)] = 0;
            if (!haveReference || !e || e->m_bSynthetic || i == refIndex)
                continue;
            CAlignmentThread* job = scheduler.Enqueue(eDEGHOST);
            // Two sizes travel with the job: the full size belongs to m_pWeightMap, the second one
            // to the preview image, the reference bitmap and m_pWeightMapPreview.
            job->m_iWidth = width;
            job->m_iHeight = height;
            job->m_iWidth2 = pw;
            job->m_iHeight2 = ph;
            job->m_pTarget = e->m_pusPreviewBuffer;
            job->m_pReferenceBitmap = reference.get();
            job->m_pWeightMapPreview = reinterpret_cast<unsigned short*>(e->m_psPreviewManualWeightMap);
            job->m_pWeightMap = reinterpret_cast<unsigned short*>(e->m_psManualWeightMap);
            e->m_bManualMapZero = false;
            job->m_fIntensity = strength;
            job->m_iIndex = i;
        }
        scheduler.Process();
        // The queue skips exposures, so each result is put back by the index stored in the job and
        // not by its place in the queue.
        for (const CAlignmentThread* job : scheduler.m_vecThreads)
            if (job->m_iIndex >= 0 && job->m_iIndex < count)
                results[static_cast<size_t>(job->m_iIndex)] = job->m_iResult;
        // Only after the results have been copied, since they are held by the jobs themselves.
        scheduler.DestroyThreads();
        std::printf("%11.4f ms CalcDeGhostWeights()\n", MP_UI_CalcTimeDifference(t0));
    }

    host->AddMessage(kDeghostCategory, tr("Glätte Geisterbildbereiche"), 0, 0.7f);
    // Falls as the strength rises: 0 gives 0.5, 0.5 gives 0.26 and 1 gives 0.02, so a stronger
    // correction has sharper edges. The clamp keeps the factor positive; a strength of 1.2 would
    // give -0.076.
    const float f = strength * -0.48f + 0.5f;
    BlurMaps(m_vecExposures, results, false, width, height, f, "CalcDeGhostBlur()-Fullsize");
    BlurMaps(m_vecExposures, results, true, pw, ph, f, "CalcDeGhostBlur()-Preview");

    host->AddProgress(kDeghostCategory, 1.0f);
}
