/*
 * Searches for a de-ghosting setting by changing one working record, having the steps object merge
 * it and measuring the brightness that results. Each trial is a pair: setIntensity merges, then
 * measure reads that merge, so this order must stay. The scene kind loop leaves its last two end
 * measurements behind, and the bisection takes them as its limits. CSeriesDeGhostSteps carries out
 * the trials on an exposure series and passes the record through the document settings.
 */
#include "series/DeGhostOptimiser.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "series/CExposureSeries.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "settings/CDocumentSettings.h"
#include "views/MP_stats.h"
#include "runtime/MP_enginelock.h"

namespace
{
constexpr int kOptimiserCategory = 9;
// Two measurements per scene kind, the start of the bisection and its seven steps.
constexpr float kMaxMeasurements = 2 * kDeGhostSceneKinds + 1 + 7;

bool LogOn()
{
    return MP::KernelOutput() != 0;
}

} // namespace

float DeGhostIntensityPosition(float x)
{
    x = std::min(1.0f, std::max(0.0f, x));
    // The cast drops the fraction: x = 0.25 gives 50.25, so position 50 and 0.25 again, while x =
    // 1 gives 201 and is held at 200.
    const int position =
        std::min(kDeGhostIntensitySteps, static_cast<int>(static_cast<float>(kDeGhostIntensitySteps + 1) * x));
    return static_cast<float>(position) / static_cast<float>(kDeGhostIntensitySteps);
}

SRawDevSettings OptimiseDeGhost(const SRawDevSettings& start, IDeGhostSteps& steps)
{
    IHostServices* host = HostServices();
    host->OpenCategory(kOptimiserCategory, true);
    host->SetTitle(
        QCoreApplication::translate("ProgressWindowTitle", "Automatische Geisterbild-Optimierung"));
    host->AddMessage(kOptimiserCategory,
                     QCoreApplication::translate("ProgressWindowTitle", "Suche Szenentyp und Intensität"), 0,
                     0.0f);

    SRawDevSettings raw = start;
    // Full may run before the loop sets a kind, so an index such as 7 is brought to 3 first.
    raw.iDeGhostLocalMethod = std::min(kDeGhostSceneKinds - 1, std::max(0, raw.iDeGhostLocalMethod));
    int measured = 0;
    const auto measure = [&]
    {
        const float l = steps.MeanLuminance();
        host->AddProgress(kOptimiserCategory, static_cast<float>(++measured) / kMaxMeasurements);
        return l;
    };
    const auto setIntensity = [&](float x)
    {
        raw.fDeGhostBlend = DeGhostIntensityPosition(x);
        steps.Merge(raw);
    };

    // The scene kinds only apply to the local method.
    if (!raw.bDeGhostLocal)
    {
        raw.bDeGhostLocal = true;
        steps.Full(raw);
    }

    // The first scene kind whose result reacts to the intensity by at least a tenth.
    float l0 = 0.0f;
    float l1 = 0.0f;
    float diff = 0.0f;
    for (int i = 0; i < kDeGhostSceneKinds; ++i)
    {
        // The kinds can match only at 0, and then no new weights are computed: the weight maps at
        // hand must already belong to the record.
        if (raw.iDeGhostLocalMethod != i)
        {
            raw.iDeGhostLocalMethod = i;
            steps.Full(raw);
        }
        setIntensity(1.0f);
        l1 = measure();
        setIntensity(0.0f);
        l0 = measure();
        diff = l0 - l1;
        const float span = std::fabs(diff);
        if (LogOn())
            std::cout << "Auto DeGhost: " << l0 << "/" << l1 << " -> span: " << span << std::endl;
        // With l0 = 0.5 and l1 = 0.44 the span 0.06 passes the limit 0.05. If no kind passes, the
        // loop runs out with kind 3, and the bisection goes on with its measurements.
        if (span >= 0.1f * l0)
            break;
    }

    // Bisection towards 20 % of the way from the strong end to the weak one.
    float x = 0.5f;
    setIntensity(x);
    float c = measure();
    const float target = 0.8f * l1 + 0.2f * l0;
    const float tolerance = 0.025f * std::fabs(diff);
    float lo = 0.0f;
    float hi = 1.0f;
    float aLo = l0;
    float aHi = l1;
    const auto log = [&](int k)
    {
        if (LogOn())
            std::cout << " Iteration: " << k << " | " << aLo << " - " << aHi << " -> " << c << "/" << target
                      << std::endl;
    };
    int k = 0;
    for (; k < 7 && std::fabs(c - target) > tolerance; ++k)
    {
        log(k);
        // Which end moves depends on whether the result gets brighter or darker with the
        // intensity. With 0.5 at the weak end, 0.4 at the strong one and 0.45 measured at x = 0.5,
        // the result is still above the target 0.42, so the lower end moves to 0.5 and x becomes
        // 0.75.
        const bool upperMoves = aHi > aLo ? (target >= aLo && c > target) : !(target >= aHi && c > target);
        if (upperMoves)
        {
            aHi = c;
            hi = x;
        }
        else
        {
            aLo = c;
            lo = x;
        }
        x = (lo + hi) / 2.0f;
        setIntensity(x);
        c = measure();
    }
    log(k);
    // The search may stop after as few as 3 of the 16 possible measurements, so the bar is filled
    // here.
    host->AddProgress(kOptimiserCategory, 1.0f);
    // The record carries the intensity of the last trial, so it matches the merge that was
    // measured last.
    return raw;
}

CSeriesDeGhostSteps::CSeriesDeGhostSteps(CExposureSeries* series, bool merge, bool preview)
    : m_pSeries(series)
    , m_bMerge(merge)
    , m_bPreview(preview)
{
}

void CSeriesDeGhostSteps::Full(const SRawDevSettings& raw)
{
    if (!m_pSeries)
        return;
    DocumentSettings()->SetRawDev(raw);
    m_pSeries->ClearManualWeightmaps();
    m_pSeries->CalcDeGhostWeights(raw.fDeGhostSharpness);
    RunMerge();
}

void CSeriesDeGhostSteps::Merge(const SRawDevSettings& raw)
{
    if (!m_pSeries)
        return;
    DocumentSettings()->SetRawDev(raw);
    RunMerge();
}

void CSeriesDeGhostSteps::RunMerge()
{
    if (!m_bMerge)
        return;
    m_pSeries->RememberState();
    m_pSeries->HDR(true, true);
}

float CSeriesDeGhostSteps::MeanLuminance()
{
    if (!m_pSeries)
        return 0.0f;
    const unsigned short* buffer = m_bPreview ? m_pSeries->m_pusPreviewBuffer : m_pSeries->m_pusBuffer;
    const int width = static_cast<int>(m_bPreview ? m_pSeries->m_uiPreviewWidth : m_pSeries->m_uiWidth);
    const int height = static_cast<int>(m_bPreview ? m_pSeries->m_uiPreviewHeight : m_pSeries->m_uiHeight);
    if (!buffer || width <= 0 || height <= 0)
        return 0.0f;
    const float l =
        MP_UI_GetAverageLuminanceFull(buffer, static_cast<float>(width), static_cast<float>(height));
    // Kept in 0..1, as every measurement of the result is.
    return std::isfinite(l) ? std::min(1.0f, std::max(0.0f, l)) : 0.0f;
}
