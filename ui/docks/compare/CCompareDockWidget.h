// The compare dock: the picture before the current processing stage beside the one after it in a
// split view, with buttons for the divider's orientation and the swapped sides, and a luminance bar
// whose range can be marked hatched in the bar and in the view. It keeps no image of its own: every
// update fetches the two current buffers from its host and renders them anew.
#pragma once

#include <QDockWidget>
#include <QString>

class QButtonGroup;
class QPushButton;
class QTimer;
class CCompareLabel;
class CLuminanceLabel;
class ICompareDockHost;

class CCompareDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr int iDOCK_SIZE = 312;
    static constexpr int iBUTTON_SIZE = 30;
    static constexpr int iBAR_HEIGHT = 29;
    // While a merge holds the engine the redraw is tried again after this many milliseconds.
    static constexpr int iRETRY_INTERVAL = 40;

    CCompareDockWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetHost(const ICompareDockHost* host);
    // Back to the defaults: vertical divider centred, sides not swapped, marking off, mode 0.
    void Reset();
    // Renders when visible (true); a hidden dock renders nothing (false) until it is shown.
    bool Refresh();
    // Docked a fixed 312 x 312; floating at least that, fitted to the content when adjust is set.
    void SetDefaultSizing(bool adjust);
    // Re-renders the bar and the view and repaints; while the engine is busy it tries again later.
    void Update();

    QString m_strTitle;
    CCompareLabel* m_pCompareLabel = nullptr;
    QPushButton* m_apOrientationButtons[4] = {};
    QButtonGroup* m_pOrientationGroup = nullptr;
    QPushButton* m_pFlipButton = nullptr;
    QPushButton* m_pLuminanceToggleButton = nullptr;
    QPushButton* m_pLuminanceModeButton = nullptr;
    CLuminanceLabel* m_pLuminanceLabel = nullptr;
    QTimer* m_pRetryTimer = nullptr;
    bool m_bFlipSide = false;
    bool m_bLuminanceEnabled = false;
    unsigned m_uiLuminanceMode = 0;
    // Completed renders, for tests and the benchmark.
    int m_iRenderCount = 0;

signals:
    void SigClosed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void OnUpdate();
    void OnOrientationChanged(int iOrientationId);
    void OnFlipSide(bool bChecked);
    void OnLuminanceEnable(bool bChecked);
    void OnLuminanceMode();

private:
    void CreateUpperControls(class QVBoxLayout* layout);
    void CreateImage(class QVBoxLayout* layout);
    void CreateLowerControls(class QVBoxLayout* layout);
    void SetFixedSize();
    void SetDynamicSize();
    void SetOrientationModeIcon();
    void SetLuminanceModeIcon();
    void UpdateTitle();
    void EnableControls();
    unsigned RenderMode() const;
};
