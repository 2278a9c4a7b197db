// The geometry painter: a modal window that edits the up to 32 soft regions (geometries) of one
// post-processing operator straight in its position picker, on a canvas over the current result image.
// Every finished edit writes all 32 geometries back into the picker, which announces its values so the
// main preview follows while the window is open.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "kit/GUIBaseWidgets.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/support/HelperBuffers.h"
#include "kit/crop/SGeometryData.h"

class CGeometry;
class CGeometryLabel;
class CGeometryPainter;
class CSizeControl;
class HDRPositionPicker;
class HDRSlider;
class IResultImageHost;
class QButtonGroup;
class QLabel;
class QMouseEvent;
class QPainter;
class QPushButton;
class QTimer;

// One of the eight resize handles of a geometry. Alignment bits: 1 left, 2 top, 4 right, 8 bottom.
class CSizeHandle
{
public:
    CSizeHandle(CSizeControl* control, unsigned alignment) : m_pControl(control), m_uiAlignment(alignment) {}

    void Reset();
    bool IsVisible() const { return m_bVisible; }
    bool IsActive() const { return m_bVisible && m_bActive; }
    bool IsMouseOver() const { return m_bVisible && m_bMouseOver; }
    unsigned GetAlignment() const { return m_bVisible ? m_uiAlignment : 0u; }
    QPoint GetPos() const { return m_bVisible ? m_ptPos : QPoint(); }

    void Update();
    int GetHitDistance() const;
    bool IsHitting(const QPoint& pos) const;
    void Draw(QPainter& painter) const;

    void OnMousePressEvent(QMouseEvent* event);
    void OnMouseMoveEvent(QMouseEvent* event);
    void OnMouseReleaseEvent(QMouseEvent* event);
    void OnLeaveEvent() { m_bMouseOver = false; }

private:
    void DrawCorner(QPainter& painter, int fx, int fy) const;
    void DrawSide(QPainter& painter, bool horizontal) const;

    CSizeControl* m_pControl;
    unsigned m_uiAlignment;
    bool m_bVisible = false;
    bool m_bMouseOver = false;
    bool m_bActive = false;
    QPoint m_ptPos;
    QPoint m_ptOffset;
};

// The eight handles of one geometry, in the order top left, top right, bottom right, bottom left, left,
// top, right, bottom.
class CSizeControl
{
public:
    explicit CSizeControl(CGeometry* geometry);
    ~CSizeControl();
    CSizeControl(const CSizeControl&) = delete;
    CSizeControl& operator=(const CSizeControl&) = delete;

    void Reset();
    void Update();
    void Draw(QPainter& painter) const;
    void OnMousePressEvent(QMouseEvent* event);
    void OnMouseMoveEvent(QMouseEvent* event);
    void OnMouseReleaseEvent(QMouseEvent* event);
    void OnLeaveEvent();
    bool IsActive() const;
    bool IsMouseOver() const;
    // The smallest distance from the handle of this alignment to its neighbours (and, for a side
    // handle, to the centre), not below 0; the largest int without any.
    int GetMinHandleDistance(unsigned alignment) const;

    CGeometry* Geometry() const { return m_pGeometry; }
    CSizeHandle* Handle(int i) const { return m_pHandle[i]; }

private:
    static void DetermineMinDistane(unsigned a, unsigned b, const QPoint& pa, const QPoint& pb, int* minimum);

    CGeometry* m_pGeometry;
    CSizeHandle* m_pHandle[8];
};

// One slot of the canvas: a geometry record and its interaction state.
class CGeometry : public QObject
{
    Q_OBJECT
public:
    enum EState
    {
        eIDLE = 0,
        eHOVER = 1,
        eSELECTED = 2,
        eMOVE = 3,
        eRESIZE = 4
    };

    CGeometry(unsigned idx, CGeometryLabel* label);
    ~CGeometry() override;

    bool IsInUse() const { return m_sData.iType != 0; }
    bool IsSelected() const { return m_eState >= eSELECTED; }
    EState GetState() const { return m_eState; }
    const SGeometryData& GetData() const { return m_sData; }
    void Reset();
    void SetDefaults(bool positive);
    void SetDefaultPosition();
    void CopyData(const CGeometry& other);
    void SetData(const SGeometryData& data);
    void SetData(const HDRPositionPicker* picker);
    void GetData(HDRPositionPicker* picker) const;
    void GetData(float* data) const;
    void Select(bool select);
    void Select();
    void Deselect();

    // In canvas pixels.
    QPoint GetCenter() const;
    QPoint GetRadius() const;
    QRect GetDimension() const;
    void SetPos(const QPoint& p);
    void SetRadius(const QPoint& r);
    bool IsCenterHitEnabled() const { return m_eState == eIDLE || m_eState == eHOVER; }
    bool IsHittingCenter(const QPoint& p) const;
    bool IsHittingDimension(const QPoint& p) const;
    bool IsHitting(const QPoint& p) const;
    void Drag(bool drag, const QPoint& p);
    void Resizing(bool resizing);
    int GetMinHandleDistance(unsigned alignment) const;
    void Update();

    void OnMousePressEvent(QMouseEvent* event, bool forced = false);
    void OnMouseMoveEvent(QMouseEvent* event);
    void OnMouseReleaseEvent(QMouseEvent* event);
    void OnLeaveEvent();
    void OnPaint(QPainter& painter) const;
    // The centre marker's colours: the geometry colour while active; an idle marker pulses with the
    // canvas's flash phase.
    QColor CenterFillColor() const;
    QColor CenterRingColor() const;

    CGeometryLabel* Label() const { return m_pLabel; }
    CSizeControl* SizeControl() const { return m_pSizeControl; }
    unsigned Index() const { return m_uiIdx; }

signals:
    void SigUpdateGeometry();
    void SigSelectionChanged();

private:
    QColor LineColor() const;
    void DrawBoundery(QPainter& painter) const;
    void DrawDimension(QPainter& painter) const;
    void DrawCenter(QPainter& painter) const;
    void DrawSizeControls(QPainter& painter) const;

    unsigned m_uiIdx;
    CGeometryLabel* m_pLabel;
    EState m_eState = eIDLE;
    QPoint m_ptOffset;
    CSizeControl* m_pSizeControl;
    SGeometryData m_sData;
};

// The canvas: the result image fitted into the label, with the geometries drawn over it. It owns the
// 32 slots and hands every mouse event to all of them.
class CGeometryLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    static constexpr float fFLASH_TIME = 2000.0f;
    static constexpr unsigned uiNUM_GEOMETRIES = 32;
    static constexpr unsigned uiNONE = 0xFFFFFFFFu;

    explicit CGeometryLabel(CGeometryPainter* parent);
    ~CGeometryLabel() override;

    void Reset();
    void SetWorkingSize(const QSize& size) { m_szWorking = size; }
    QSize GetWorkingSize() const { return m_szWorking; }
    // Inclusive canvas-pixel rectangles; a null QRect() when cleared.
    const QRect& GetFrame() const { return m_rcFrame; }
    const QRect& GetImageFrame() const { return m_rcImageFrame; }
    bool IsHittingFrame(const QPoint& p) const;
    void OnTimer(float dt);
    float FlashTime() const { return m_fFlashTime; }
    // Renders the view and lays out the handles; false when nothing was rendered.
    bool Update();

    bool ShowGeometries() const;
    int DisplayGeometriesMode() const;
    float DisplayGeometriesIntensity() const;

    CGeometry* Geometry(unsigned i) const { return i < uiNUM_GEOMETRIES ? m_pGeometry[i] : nullptr; }
    unsigned GetNumGeometries() const;
    bool IsGeometryInUse() const { return GetNumGeometries() > 0; }
    unsigned GetUnusedGeometry() const;
    bool IsGeometryUnused() const { return GetUnusedGeometry() < uiNUM_GEOMETRIES; }
    unsigned GetHighestUsedGeometry() const;
    unsigned GetSelectedGeometry() const;
    bool IsGeometrySelected() const { return GetSelectedGeometry() < uiNUM_GEOMETRIES; }
    void DeselectGeometries();
    void SelectGeometry(unsigned i);
    void SelectOther(bool forwards);
    void AddGeometry(bool positive);
    void DeleteSelectedGeometry();
    void DuplicateSelectedGeometry();
    void InvertGeometry(unsigned i);
    void InvertSelectedGeometry();
    void InvertAll();
    SGeometryData GetSelectedData() const;
    void SetSelectedData(const SGeometryData& data);
    void SetGeometries(const HDRPositionPicker* picker);
    void GetGeometries(HDRPositionPicker* picker) const;

    // The geometry array of the last render: 256 floats, and 256 when it was handed on, else 0.
    const float* GeometryArray() const { return m_afData; }
    int GeometryArrayCount() const { return m_iDataCount; }
    int m_iRenders = 0;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPixmap() const;

    CGeometryPainter* m_pPainter;
    float m_fFlashTime = 0.0f;
    QSize m_szWorking;
    Helper::CGrowingBuffer<unsigned int> m_bufPreview;
    QRect m_rcFrame;
    QRect m_rcImageFrame;
    CGeometry* m_pGeometry[uiNUM_GEOMETRIES];
    float m_afData[uiNUM_GEOMETRIES * SGeometryData::iFLOATS];
    int m_iDataCount = 0;
};

class CGeometryPainter : public GUI::CDialog
{
    Q_OBJECT
public:
    static constexpr float fWINDOW_SCALE = 0.8f;
    static constexpr float fSLIDER_SPACER_SCALE = 0.026f;

    explicit CGeometryPainter(QWidget* parent);
    ~CGeometryPainter() override;

    void SetHost(const IResultImageHost* host) { m_pHost = host; }
    const IResultImageHost* Host() const { return m_pHost; }

    // Runs the window on the picker; false for a null picker (not opened) and when the program closed
    // the window, true after every close by the user. Edits stay in the picker either way.
    bool Show(HDRPositionPicker* picker, const QString& text);
    bool Refresh();
    bool ShowGeometries() const { return m_bShowGeometries; }
    int DisplayGeometriesMode() const { return m_iDisplayMode; }
    float DisplayGeometriesIntensity() const { return m_fIntensity; }
    void Update();
    void ResetsDialogControls();

    int m_iWidth = 0;
    int m_iHeight = 0;
    QLabel* m_pTitleLabel = nullptr;
    HDRSlider* m_pExponentSlider = nullptr;
    HDRSlider* m_pSharpnessSlider = nullptr;
    HDRSlider* m_pIntensitySlider = nullptr;
    CGeometryLabel* m_pGeometryLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pAddPosButton = nullptr;
    QPushButton* m_pAddNegButton = nullptr;
    QPushButton* m_pInvertButton = nullptr;
    QPushButton* m_pDuplicateButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pInvertAllButton = nullptr;
    GUI::CContextMenuPushButton* m_pDisplayButton[3] = {nullptr, nullptr, nullptr};
    QButtonGroup* m_pDisplayGroup = nullptr;
    QPushButton* m_pNextButton = nullptr;
    QPushButton* m_pPreviousButton = nullptr;
    QPushButton* m_pFinishButton = nullptr;
    QTimer* m_pTimer = nullptr;

public slots:
    void OnUpdate();
    void OnUpdateGeometry();
    void OnSelectionChanged();
    void OnSliderControlUpdated();
    void OnSliderControlFinished();
    void OnAddPos();
    void OnAddNeg();
    void OnInvertSelected();
    void OnDuplicateSelected();
    void OnDeleteSelected();
    void OnInvertAll();
    void OnSelectOther(int iMode);
    void OnDisplayGeometriesChanged(int iButtonId);
    void OnContextmenu(int iId, const QPoint& rPos);
    void OnReset();
    void OnFinish();
    void OnTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void AddGeometry(bool positive);
    void SyncSliderControls(bool toSliders);

    double m_dLastTime = 0.0;
    bool m_bShowGeometries = false;
    float m_fIntensity = 0.5f;
    int m_iDisplayMode = 0;
    HDRPositionPicker* m_pPicker = nullptr;
    const IResultImageHost* m_pHost = nullptr;
};
