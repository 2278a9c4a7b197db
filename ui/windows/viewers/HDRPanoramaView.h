// The panorama viewer: the current result seen all round through a virtual camera that the user turns
// by dragging (like a joystick), zooms with the wheel or lets an automatic path swing. A timer renders
// the view through the engine's panorama projection as long as anything moves.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QScrollArea>

#include "kit/dialogs/HDRInfoDialog.h"

class QPushButton;
class QTimer;
class IResultImageHost;

class panoviewQScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit panoviewQScrollArea(QWidget* parent) : QScrollArea(parent) {}

    QPoint m_ptPress;

signals:
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class panoviewQLabel : public QLabel
{
    Q_OBJECT
public:
    explicit panoviewQLabel(QWidget* parent) : QLabel(parent) {}

    // Duration of the last render in milliseconds.
    float m_fRenderTime = 1000.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRPanoramaView : public HDRInfoDialog
{
    Q_OBJECT
public:
    static constexpr float fPITCH_LIMIT = 1.5707963f;

    explicit HDRPanoramaView(QWidget* parent);

    void SetHost(const IResultImageHost* host) { m_pHost = host; }
    void CloseControlled() { reject(); }
    void MouseInvertFromSettings();
    void MouseInvertToSettings() const;
    // "panorama.ini" in the per-user data folder.
    static QString SettingsPath();

    panoviewQScrollArea* m_pScrollArea = nullptr;
    panoviewQLabel* m_pViewLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pMouseVertikalInvertButton = nullptr;
    QPushButton* m_pMouseHorizontalInvertButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fYaw = -1.57f;
    float m_fPitch = 0.0f;
    float m_fYawSpeed = 0.003f;
    float m_fPitchSpeed = 0.0f;
    float m_fZoom = 1.3f;
    float m_fZoomTarget = 1.0f;
    bool m_bForceUpdate = true;
    bool m_bAutomatic = false;
    int m_iAutoStep = 0;
    bool m_bMouseVertikalInvert = false;
    bool m_bMouseHorizontalInvert = false;
    float m_fFrameTime = 1.0f;
    // Rendered frames and frames skipped while another thread held the engine (tests).
    int m_iRenderCount = 0;
    int m_iBusySkips = 0;

public slots:
    void resetClicked();
    void exitClicked();
    void autoClicked();
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void wheelZoom(qint32 iDelta);
    void mouseVertikalInvertClicked();
    void mouseHorizontalInvertClicked();
    void calcView();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const IResultImageHost* m_pHost = nullptr;
};
