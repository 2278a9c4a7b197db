// The painting view of the selective painter: the rendered picture with the selected mask laid over it
// (in pick mode also the pick preview, in a draw mode the brush), zoomed from fitted up to ten view
// pixels per image pixel, panned with the mouse. Mouse input drives the painter's draw, pick and fill
// blocks; what changed is reported through the window's update flags.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include "kit/GUIBaseWidgets.h"
#include "kit/support/Helper.h"
#include "kit/support/HelperBuffers.h"

class CSelectivePainter;
class CShortcutHelper;
class QCursor;

class CSePa_Image : public GUI::iCBaseLabel
{
    Q_OBJECT

public:
    explicit CSePa_Image(CSelectivePainter* window);

    void Init();
    void Exit();
    void Reset();
    void Update(unsigned flags);

    void SetZoomParam(const QPointF& center, float zoomFactor);
    void SetZoom(const QPointF& center, float displayScale);
    float SizeToZoomFactor(float displayScale) const;
    float GetZoomFactorMax() const;
    bool Is1To1Zoom() const;
    float GetZoomStrengthRel() const;
    void SetZoomStrengthRel(float strength);

    QRect iPaintingRect() const;
    QPointF GetImagePosRel(const Helper::CPoint& viewPos) const;
    Helper::CPoint GetImagePos(const Helper::CPoint& viewPos) const;
    bool IsOnImage(const QPointF& rel) const;
    void SetBrushPosition(const Helper::CPoint& viewPos);

    // "zoomIn", "zoomOut", "zoom1To1" of the table's current category; nothing for a null table.
    void CreateShortcuts(CShortcutHelper* shortcuts);

    // State a caller may read (the overview, tests).
    float GetZoomFactor() const { return m_fZoomFactor; }
    float GetDisplayScale() const { return m_fDisplayScale; }
    QPointF GetZoomCenterRel() const { return m_fPntZoomCenterRel; }
    QRect GetPaintingRect() const { return m_PaintingRect; }
    Helper::CRectF GetZoomAeraRel() const { return m_fRectZoomAeraRel; }
    Helper::CPoint GetBrushPosition() const { return m_BrushPos; }
    bool IsPanning() const { return m_bPanning; }
    bool IsPannedAway() const { return m_bPannedAway; }
    bool IsShowingOriginal() const { return m_bShowOriginal; }
    const QImage& GetImage() const { return m_Image; }
    // The union of the brush squares, each grown by 2 pixels; empty when there are none.
    QRect GetPartialRepaintRegion() const;

signals:
    void SigUpdate(quint32 flags);
    void SigSetZoomAera(Helper::CRectF rect);

public slots:
    void OnSetZoomCenter(QPointF rfPntCenterRel);
    void OnDoubleClick(QPointF rfPntImageRel);
    void OnWheel(int iDelta);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoom1To1();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The geometry follows the view's size.
    void resizeEvent(QResizeEvent* event) override;

private:
    void CalcParam();
    void UpdateImage();
    void UpdateCursor();
    void SetCursor(const QCursor& cursor);
    void RestoreCursor();
    void UpdatePartialRepaint();
    void ClearPartialRepaint();
    void StartPan(const QPoint& pos);
    void DrawImage(QPainter& painter);
    void DrawBrush(QPainter& painter);

    CSelectivePainter* m_pSelectivePainter = nullptr;
    bool m_bPanning = false;
    bool m_bPannedAway = false;
    bool m_bShowOriginal = false;
    float m_fZoomFactor = 1.0f;
    float m_fDisplayScale = 1.0f;
    Helper::CPoint m_BrushPos{-1, -1};
    Helper::CPoint m_PressPos{0, 0};
    QPointF m_fPntLastMouseRel{0.0, 0.0};
    QPointF m_fPntZoomCenterRel{0.5, 0.5};
    double m_dViewToFitW = 1.0;
    double m_dViewToFitH = 1.0;
    QRect m_PaintingRect{0, 0, 0, 0};
    Helper::CRectF m_fRectZoomAeraRel{0.0, 0.0, 0.0, 0.0};
    QRect m_PartialRepaint[2];
    QImage m_Image;
    Helper::CARGB32Buffer m_ViewBuffer;
};
