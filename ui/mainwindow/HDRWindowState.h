// The main window's working state beside its layout (HDRWindowLayout): which stage the four stage
// docks show (the bracket and merge docks of the HDR stage, the presets and post-processing docks of
// the post-processing stage), the panels the view menu switches and their actions kept in step, and
// the hidden interface. It is handed the docks and actions it switches and knows no main window.
#pragma once

#include <QObject>

class HDRDockWidget;
class HDRWindowLayout;
class QAction;
class QDockWidget;
class QToolBar;
class QWidget;

class HDRWindowState : public QObject
{
    Q_OBJECT
public:
    // The working stage, by the dock that leads it.
    enum EStage
    {
        eStageNone = 0,
        eStageExposureSeries = 1,
        eStageHDROperator = 2,
        eStagePresets = 3,
        eStagePostProcessing = 4
    };
    struct SParts
    {
        HDRDockWidget* pExposureDock = nullptr;
        HDRDockWidget* pOperatorDock = nullptr;
        HDRDockWidget* pPresetsDock = nullptr;
        HDRDockWidget* pPostProcessingDock = nullptr;
        QDockWidget* pExifDock = nullptr;
        QDockWidget* pHistogramDock = nullptr;
        QDockWidget* pCompareDock = nullptr;
        QDockWidget* pTimelineDock = nullptr;
        QWidget* pPreview = nullptr;
        QToolBar* pImageToolBar = nullptr;
        HDRWindowLayout* pLayout = nullptr;
        // "Belichtungsreihe bearbeiten" is checked in the bracket's stage.
        QAction* pEditExposuresAct = nullptr;
        QAction* pPostProcessingAct = nullptr;
        QAction* pShowInfoAct = nullptr;
        QAction* pShowExifAct = nullptr;
        // The histogram's toolbar button and its menu entry, checked together.
        QAction* pShowHistogramAct = nullptr;
        QAction* pShowHistogramMenuAct = nullptr;
        QAction* pCompareAct = nullptr;
        QAction* pTimelineAct = nullptr;
        QAction* pFullscreenAct = nullptr;
        QAction* pRestoreLayoutAct = nullptr;
        // The information panel and its action.
        QDockWidget* pInfoDock = nullptr;
    };

    explicit HDRWindowState(QObject* parent = nullptr);
    void SetParts(const SParts& parts) { m_parts = parts; }

    // Shows the stage's two docks, hides the other stage's, highlights and raises the leading dock.
    // Without all four docks nothing changes; false then.
    bool ShowStage(EStage stage);
    // The stage a stage dock leads; eStageNone for any other object.
    EStage StageOfDock(const QObject* dock) const;
    // Hides every panel of a document (the stage docks, the picture panels, the preview and its
    // toolbar); the actions' check states stay.
    void HidePanels();

    // The view menu's panels: each action shows or hides its panel, a panel closed by hand unchecks
    // its action. ShowExif is true when the panel was switched on.
    bool ShowExif();
    // from: the histogram's toolbar action or its menu entry; the other follows it.
    void ShowHistogramFrom(const QAction* from);
    void ShowCompare();
    void ShowTimeline();
    void ExifClosed();
    void HistogramClosed();
    void CompareClosed();
    // The timeline's entry follows the dock both ways: hidden by any means, shown (also again after it
    // was made floating or docked, which hides and shows it).
    void TimelineClosed();
    void TimelineShown();
    // The information panel follows its action; the action can be set from outside as well (the
    // dialogs' information button), silently, and the panel follows it then too.
    void ShowInfo();
    void SetInfoChecked(bool checked);
    void InfoClosed();

    // The hidden interface after the full-screen action's check state: the picture alone fills the
    // window, and the actions that would show a panel are disabled meanwhile.
    void ApplyFullscreen();

private:
    SParts m_parts;
};
