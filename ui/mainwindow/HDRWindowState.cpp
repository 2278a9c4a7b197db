// The main window's working state: the stage docks, the view menu's panels and the hidden interface.
#include "mainwindow/HDRWindowState.h"

#include <QAction>
#include <QToolBar>

#include "docks/HDRTimelineDockWidget.h"
#include "kit/HDRDockWidget.h"
#include "mainwindow/HDRWindowLayout.h"

// Keeps the docks, the panels and their actions in agreement, in both directions. A request to
// show something reads an action's check state and passes it to the panel, while a panel that was
// closed or shown reports back and its action is set to match. The stage docks are switched as
// pairs from a single stage value, and full screen is delegated to the layout object. All methods
// work on the one set of pointers given to SetParts, which must come first; parts left null are
// skipped or make the call do nothing.
HDRWindowState::HDRWindowState(QObject* parent) : QObject(parent) {}

// The stage value alone decides everything, so repeated calls give the same result.
// eStageHDROperator, for example, shows the exposure and merge docks but highlights and raises
// only merge. eStageNone belongs to neither pair: it hides all four docks and still returns true.
bool HDRWindowState::ShowStage(EStage stage)
{
    HDRDockWidget* const exposure = m_parts.pExposureDock;
    HDRDockWidget* const merge = m_parts.pOperatorDock;
    HDRDockWidget* const presets = m_parts.pPresetsDock;
    HDRDockWidget* const postProcessing = m_parts.pPostProcessingDock;
    if (!exposure || !merge || !presets || !postProcessing)
        return false;
    // Blocked, so that the docks' visibility changes do not come back as a change of stage.
    const QSignalBlocker b1(exposure);
    const QSignalBlocker b2(merge);
    const QSignalBlocker b3(presets);
    const QSignalBlocker b4(postProcessing);
    const bool hdrStage = stage == eStageExposureSeries || stage == eStageHDROperator;
    const bool postStage = stage == eStagePresets || stage == eStagePostProcessing;
    exposure->setVisible(hdrStage);
    merge->setVisible(hdrStage);
    presets->setVisible(postStage);
    postProcessing->setVisible(postStage);

    exposure->SetHighlighted(stage == eStageExposureSeries);
    if (stage == eStageExposureSeries)
        exposure->raise();
    // Only the docks are blocked, not this action: a change of its check mark is still signalled
    // to whatever is connected to it.
    if (m_parts.pEditExposuresAct)
        m_parts.pEditExposuresAct->setChecked(stage == eStageExposureSeries);
    merge->SetHighlighted(stage == eStageHDROperator);
    if (stage == eStageHDROperator)
        merge->raise();
    presets->SetHighlighted(stage == eStagePresets);
    if (stage == eStagePresets)
        presets->raise();
    return true;
}

HDRWindowState::EStage HDRWindowState::StageOfDock(const QObject* dock) const
{
    // Answered first, because a null pointer would otherwise equal the first stage dock that was
    // not handed in and be taken for its stage.
    if (!dock)
        return eStageNone;
    if (dock == m_parts.pExposureDock)
        return eStageExposureSeries;
    if (dock == m_parts.pOperatorDock)
        return eStageHDROperator;
    if (dock == m_parts.pPresetsDock)
        return eStagePresets;
    if (dock == m_parts.pPostProcessingDock)
        return eStagePostProcessing;
    return eStageNone;
}

// Unlike ShowStage, this blocks no signals, so the docks' visibility changes are reported as
// usual. The information dock is not among the panels hidden here.
void HDRWindowState::HidePanels()
{
    if (m_parts.pExposureDock)
    {
        m_parts.pExposureDock->raise();
        m_parts.pExposureDock->hide();
    }
    if (m_parts.pOperatorDock)
        m_parts.pOperatorDock->hide();
    if (m_parts.pPresetsDock)
    {
        m_parts.pPresetsDock->raise();
        m_parts.pPresetsDock->hide();
    }
    for (QWidget* panel :
         {static_cast<QWidget*>(m_parts.pPostProcessingDock), static_cast<QWidget*>(m_parts.pExifDock),
          static_cast<QWidget*>(m_parts.pHistogramDock), m_parts.pPreview,
          static_cast<QWidget*>(m_parts.pImageToolBar), static_cast<QWidget*>(m_parts.pCompareDock),
          static_cast<QWidget*>(m_parts.pTimelineDock)})
        if (panel)
            panel->hide();
}

// False means either that the panel was switched off or that a part is missing.
bool HDRWindowState::ShowExif()
{
    if (!m_parts.pShowExifAct || !m_parts.pExifDock)
        return false;
    const bool on = m_parts.pShowExifAct->isChecked();
    m_parts.pExifDock->setVisible(on);
    return on;
}

// The explicit tests of from keep a null pointer from matching an action that was not handed in.
// Any other action is ignored. Setting the other action emits toggled only when its state really
// changes, so a nested call through that signal finds both equal and goes no further.
void HDRWindowState::ShowHistogramFrom(const QAction* from)
{
    QAction* other = nullptr;
    if (from && from == m_parts.pShowHistogramAct)
        other = m_parts.pShowHistogramMenuAct;
    else if (from && from == m_parts.pShowHistogramMenuAct)
        other = m_parts.pShowHistogramAct;
    if (!other)
        return;
    const bool checked = from->isChecked();
    other->setChecked(checked);
    if (m_parts.pHistogramDock)
        m_parts.pHistogramDock->setVisible(checked);
}

void HDRWindowState::ShowCompare()
{
    if (m_parts.pCompareDock && m_parts.pCompareAct)
        m_parts.pCompareDock->setVisible(m_parts.pCompareAct->isChecked());
}

void HDRWindowState::ShowTimeline()
{
    if (!m_parts.pTimelineDock || !m_parts.pTimelineAct)
        return;
    // The list is refreshed before the dock appears and only when it is being switched on. A dock
    // of another class fails the cast and is simply shown.
    if (m_parts.pTimelineAct->isChecked())
        if (auto* timeline = qobject_cast<HDRTimelineDockWidget*>(m_parts.pTimelineDock))
            timeline->ListHostPoints();
    m_parts.pTimelineDock->setVisible(m_parts.pTimelineAct->isChecked());
}

void HDRWindowState::ExifClosed()
{
    if (m_parts.pShowExifAct)
        m_parts.pShowExifAct->setChecked(false);
}

// Both actions are cleared directly, since either may be missing and ShowHistogramFrom would need
// one of them as its source.
void HDRWindowState::HistogramClosed()
{
    for (QAction* action : {m_parts.pShowHistogramAct, m_parts.pShowHistogramMenuAct})
        if (action)
            action->setChecked(false);
}

void HDRWindowState::ShowInfo()
{
    if (m_parts.pInfoDock && m_parts.pShowInfoAct)
        m_parts.pInfoDock->setVisible(m_parts.pShowInfoAct->isChecked());
}

void HDRWindowState::SetInfoChecked(bool checked)
{
    if (!m_parts.pShowInfoAct)
        return;
    {
        // The inner scope ends the blocking before the panel is switched. With the signal
        // suppressed nothing else moves the panel, which is why ShowInfo is called by hand below.
        const QSignalBlocker block(m_parts.pShowInfoAct);
        m_parts.pShowInfoAct->setChecked(checked);
    }
    ShowInfo();
}

void HDRWindowState::InfoClosed()
{
    if (m_parts.pShowInfoAct)
        m_parts.pShowInfoAct->setChecked(false);
}

void HDRWindowState::CompareClosed()
{
    if (m_parts.pCompareAct)
        m_parts.pCompareAct->setChecked(false);
}

void HDRWindowState::TimelineClosed()
{
    if (m_parts.pTimelineAct)
        m_parts.pTimelineAct->setChecked(false);
}

void HDRWindowState::TimelineShown()
{
    if (m_parts.pTimelineAct)
        m_parts.pTimelineAct->setChecked(true);
}

// Reads the action's state instead of flipping a flag, so it belongs after each change of that
// state. Calling it again while the action stays checked would repeat HideInterface and overwrite
// what that remembered. Without a layout only the actions are locked or released.
void HDRWindowState::ApplyFullscreen()
{
    if (!m_parts.pFullscreenAct)
        return;
    QAction* const locked[] = {m_parts.pEditExposuresAct, m_parts.pPostProcessingAct,
                               m_parts.pShowInfoAct,      m_parts.pShowExifAct,
                               m_parts.pShowHistogramAct, m_parts.pShowHistogramMenuAct,
                               m_parts.pRestoreLayoutAct};
    const bool hide = m_parts.pFullscreenAct->isChecked();
    if (m_parts.pLayout)
    {
        if (hide)
            m_parts.pLayout->HideInterface();
        else
            m_parts.pLayout->ShowInterface();
    }
    for (QAction* action : locked)
        if (action)
            action->setEnabled(!hide);
}
