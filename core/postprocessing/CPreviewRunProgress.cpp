/*
 * Keeps a run's clock from the engine's time stamps and mirrors its state into the engine's UI
 * values: construction shows the display and starts the clock, UpdateTime() publishes the elapsed
 * time less the summed pauses, and End() hides it.
 */
#include "postprocessing/CPreviewRunProgress.h"

#include "MP_calc.h"

CPreviewRunProgress::CPreviewRunProgress(EKind kind) : m_eKind(kind)
{
    MP_UI_SetShowPreviewGenerationMode(static_cast<int>(kind));
    if (kind == eCancellable)
        MP_UI_SetKeyPressedMode(0);
    StartClock();
}

CPreviewRunProgress::~CPreviewRunProgress()
{
    End();
}

void CPreviewRunProgress::StartClock()
{
    MP_UI_SetPreviewGenerationProgressTime(0.0f);
    m_dStart = MP_UI_GetActualTime();
    m_dPaused = 0.0;
}

void CPreviewRunProgress::SetShare(float share)
{
    MP_UI_SetPreviewGenerationProgress(share);
}

void CPreviewRunProgress::UpdateTime()
{
    MP_UI_SetPreviewGenerationProgressTime(static_cast<float>(Elapsed() - m_dPaused));
}

double CPreviewRunProgress::Elapsed() const
{
    return MP_UI_CalcTimeDifference(m_dStart);
}

bool CPreviewRunProgress::KeyPressed() const
{
    return MP_UI_GetKeyPressedMode() != 0;
}

void CPreviewRunProgress::Pause()
{
    m_dPausedAt = MP_UI_GetActualTime();
    MP_UI_SetShowPreviewGenerationMode(0);
}

void CPreviewRunProgress::Resume()
{
    MP_UI_SetKeyPressedMode(0);
    MP_UI_SetShowPreviewGenerationMode(static_cast<int>(m_eKind));
    // With 10000 ms elapsed and 3000 ms summed here, UpdateTime() shows 7000. Each Resume() needs
    // its own Pause(), or the same span is added again.
    m_dPaused += MP_UI_CalcTimeDifference(m_dPausedAt);
}

void CPreviewRunProgress::End()
{
    if (!m_bShown)
        return;
    m_bShown = false;
    MP_UI_SetShowPreviewGenerationMode(0);
}
