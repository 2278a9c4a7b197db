// The main window's layout: the factory layout of its tool bars and docks, the layout kept in
// "window.ini" of the per-user data folder (saved at closing, checked and restored at start), and the
// hidden interface of full-screen mode, which remembers the window's geometry and which panels were
// shown. The window hands in its parts once they exist and keeps the actions' locking itself.
#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QString>

class CCompareDockWidget;
class HDRImagePreview;
class HDRInfoDockWidget;
class QAction;
class QDockWidget;
class QMainWindow;
class QToolBar;

class HDRWindowLayout
{
    Q_DECLARE_TR_FUNCTIONS(HDRWindowLayout)

public:
    // The window and the parts the layout places, shows and hides.
    struct SParts
    {
        QMainWindow* pWindow = nullptr;
        QToolBar* pToolBar = nullptr;
        QToolBar* pToolBarImage = nullptr;
        QDockWidget* pExposureDock = nullptr;
        QDockWidget* pOperatorDock = nullptr;
        QDockWidget* pPresetsDock = nullptr;
        QDockWidget* pPostProcessingDock = nullptr;
        QDockWidget* pExifDock = nullptr;
        QDockWidget* pHistogramDock = nullptr;
        QDockWidget* pTimelineDock = nullptr;
        HDRInfoDockWidget* pInfoDock = nullptr;
        HDRInfoDockWidget* pInfoDockStart = nullptr;
        CCompareDockWidget* pCompareDock = nullptr;
        HDRImagePreview* pPreview = nullptr; // may be null
        QAction* pShowInfoAct = nullptr;
        QAction* pShowExifAct = nullptr;
        QAction* pShowHistogramAct = nullptr;
        QAction* pShowHistogramMenuAct = nullptr;
        QAction* pFrameColorAct = nullptr;
        QAction* pCompareWindowAct = nullptr;
        QAction* pTimelineAct = nullptr;
    };

    // userDataPath: the per-user data folder with its trailing "/".
    HDRWindowLayout(const SParts& parts, const QString& userDataPath);

    // The factory layout at 80 % of the primary screen, centred; the information dock takes its fixed
    // size while a document is open.
    void RestoreDefault(bool documentOpen);
    // Writes the geometry, the dock layout, two dock sizes and the panel switches to "window.ini".
    void Save();
    // Restores what Save wrote. A file that would not restore cleanly (a window outside the screens,
    // a damaged layout, or a crash during the last restore) is kept as "window.ini.bad" and the
    // factory layout stays; the reason goes to the start-up problems.
    void Restore();

    // Full screen with every panel hidden, remembering the geometry and the panels shown; and back.
    void HideInterface();
    void ShowInterface();

private:
    SParts m_parts;
    QString m_sUserDataPath;

    // State kept while the interface is hidden.
    QRect m_rectNormalGeometry;
    bool m_bSavedExposureDockVisible = false;
    bool m_bSavedOperatorDockVisible = false;
    bool m_bSavedPostProcessingDockVisible = false;
    bool m_bSavedPresetsDockVisible = false;
    bool m_bSavedInfoDockVisible = false;
    bool m_bSavedHistogramDockVisible = false;
    bool m_bSavedExifDockVisible = false;
    bool m_bSavedToolBarVisible = false;
    bool m_bSavedTimelineDockVisible = false;
    bool m_bSavedWasMaximized = false;
};
