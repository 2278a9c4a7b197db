// Rebuilding the series' previews when the preview size changes.
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

#include "series/CAlignmentThread.h"
#include "series/CExposureSeries.h"
#include "exposure/ExposureKernels.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"

// Shrinks the image size until it fits the preview area and returns the megapixels of that size
// divided by m on each side, kept within 0.3 to 2.5. A result of -1 means no usable input; fitW
// and fitH, which may be null, are then left untouched.
float CExposureSeries::FitPreviewMegapixels(int w0, int h0, int areaW, int areaH, int m, int* fitW, int* fitH)
{
    if (m <= 0 || areaW <= 150 || areaH <= 150 || w0 <= 0 || h0 <= 0)
        return -1.0f;
    float W = static_cast<float>(w0), H = static_cast<float>(h0);
    // Both sides shrink by the same 0.1 % per step, which keeps the proportions. An image that
    // already fits with the 10 pixel margin is not enlarged.
    while (static_cast<int>(W) >= areaW - 10 || static_cast<int>(H) >= areaH - 10)
    {
        W *= 0.999f;
        H *= 0.999f;
    }
    if (fitW)
        *fitW = static_cast<int>(W);
    if (fitH)
        *fitH = static_cast<int>(H);
    // A fitted size of 1500 x 1000 gives 1.5 for m = 1 and 750 * 500 = 0.375 for m = 2. For m = 3
    // it gives 500 * 333, about 0.17, which is raised to 0.3.
    float s = static_cast<float>(static_cast<int>(H / m)) * static_cast<float>(static_cast<int>(W / m)) / 1000000.0f;
    return s < 0.3f ? 0.3f : (s > 2.5f ? 2.5f : s);
}

void CExposureSeries::RecalcPreviewSeries()
{
    if (m_vecExposures.isEmpty())
        return;
    // Checked before any global preview setting is touched: one exposure without its full-size
    // buffer leaves everything as it was.
    for (CExposure* e : m_vecExposures)
        if (!e || !e->m_pusBuffer)
            return;
    const unsigned oldW = m_uiPreviewWidth, oldH = m_uiPreviewHeight;
    const int w0 = static_cast<int>(m_uiWidth), h0 = static_cast<int>(m_uiHeight);
    // Kept so that it can be set again after the resolution has been calculated; the scaling
    // factor is thus the same before and after that step.
    const float factor = MP_UI_GetPreviewScalingFactor();

    int areaW = 0, areaH = 0;
    HostServices()->GetPreviewAreaSize(&areaW, &areaH);
    int fitW = 0, fitH = 0;
    const float mp = FitPreviewMegapixels(w0, h0, areaW, areaH, MP_UI_GetPreviewScaleMode(), &fitW, &fitH);
    if (mp > 0.0f)
    {
        MP_UI_SetPreviewSize(mp);
        std::printf("%d,%d -> %d,%d\n", areaW, areaH, fitW, fitH);
    }
    float pw = 0.0f, ph = 0.0f, f = 0.0f;
    MP_UI_calcPreviewResolution(&pw, &ph, &f, static_cast<float>(w0), static_cast<float>(h0), MP_UI_GetPreviewSize());
    MP_UI_SetPreviewScalingFactor(factor);
    if (static_cast<unsigned>(pw) == oldW && static_cast<unsigned>(ph) == oldH)
        return;

    std::printf("_____________________________________________________________\n");
    std::printf("Previews neu erzeugen: %u,%u -> %u,%u\n", oldW, oldH, static_cast<unsigned>(pw),
                static_cast<unsigned>(ph));
    QElapsedTimer timer;
    timer.start();
    RecalcPreview();

    MP_Params params;
    InitExposureParams(&params);
    std::memset(params.p, 0, sizeof params.p);
    // If several exposures carry the master flag, the last one is used.
    const CExposure* master = nullptr;
    for (CExposure* e : m_vecExposures)
        if (e->m_bMaster)
            master = e;
    const int threads = MP_UI_getPossibleThreadsFromMemorySize(w0, h0, 0);
    std::printf("Using up to %d threads at 32BIT\n", threads);
    CAlignmentScheduler sched(threads);
    for (CExposure* e : m_vecExposures)
    {
        // The synthetic image is calculated anew from the master before the preview jobs run, so
        // its preview shows the new pixels. The master is excluded because it would be source and
        // target at once.
        if (e->m_bSynthetic && master && master != e)
        {
            params.p[0][0] = 0.5f;
            params.p[1][0] = e->m_fExposureValue;
            RunExposureKernel("MP_calcPixelReExposePicture", static_cast<unsigned>(w0), static_cast<unsigned>(h0),
                              master->m_pusBuffer, e->m_pusBuffer, &params);
        }
        CAlignmentThread* t = sched.Enqueue(ePREVIEW);
        t->m_pExposure = e;
    }
    sched.Process();
    std::printf("%11.4f ms build Preview exposure\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
}
