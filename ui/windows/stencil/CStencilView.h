// The two image views of the stencil painter: the large view shows the retouched image at its own
// zoom, draws the stencils and turns the mouse into stencil edits, panning and zooming; it owns the
// stencil set. The overview shows the whole untouched image with a frame around the visible part and
// moves and zooms the large view.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "kit/GUIBaseWidgets.h"
#include "windows/stencil/CStencilSet.h"

class CStencilPainter;
class QPainter;

// The set reaches the view only through the privately inherited host interface. It gets that
// pointer in the constructor, before the members below exist, so the callbacks are usable only
// after construction.
class CStencilLabel : public GUI::CBaseLabel, private IStencilSetHost, public CStencilSet
{
    Q_OBJECT
public:
    explicit CStencilLabel(CStencilPainter* painter);

    void Reset();
    void Update();
    // Recalculates the geometry without repainting or updating the stencils; Update does all
    // three.
    void CalcParam();

    QPointF GetImagePos(const QPointF& rel) const;
    QPointF GetImagePosRel(const QPointF& point) const;
    float RadiusRelToRadius(float r) const;
    bool IsStencilEditEnabled() const;
    bool ShowSources() const;

    float GetZoomFactor() const { return m_fZoomFactor; }
    float GetZoomFactorMax() const;
    void SetZoomFactor(float f);
    void Zoom(float x);
    float CalcEnableZoomFactor() const;
    void SetInitialZoom();
    float GetZoomStrengthRel() const;
    void SetZoomStrengthRel(float s);
    QRectF GetZoomRect() const;

    QPointF Centre() const { return m_fCentre; }
    const QRectF& ImageArea() const { return m_fImageArea; }
    bool IsPanning() const { return m_bPanning; }

signals:
    void SigUpdate();
    void SigSetNewStencil(bool bState);
    void SigToggleBestMatch();
    void SigCreatePixmap();

public slots:
    void OnSetZoomCenter(const QPointF& rfPosRel);
    void OnWheel(int iDelta, const QPoint& rPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // IStencilSetHost
    SStencilImage StencilImage() const override;
    SStencilData StencilTemplate() const override;
    // These callbacks depend on the area from the last CalcParam.
    QPointF StencilViewPos(const QPointF& rel) const override { return GetImagePos(rel); }
    float StencilViewRadius(float r) const override { return RadiusRelToRadius(r); }
    bool StencilShowSources() const override { return ShowSources(); }
    // Passes the set's notice on as a signal; the pixmap is not rebuilt here.
    void StencilImageOutdated() override { emit SigCreatePixmap(); }

    void UpdatePointer(const QPointF& point);
    void PaintStencil(QPainter& painter, const CStencil& stencil) const;
    void PaintElement(QPainter& painter, const CStencilElement& element) const;
    void PaintNewStencilCursor(QPainter& painter) const;

    CStencilPainter* m_pPainter;
    float m_fZoomFactor = 1.0f;
    bool m_bPanning = false;
    // Tracks this widget alone and gates the new-stencil cursor; the stencils ask the painter's
    // IsPointerInside instead.
    bool m_bPointerInside = false;
    // Image share shown in the middle of the view. It may be out of range between a change and the
    // next CalcParam.
    QPointF m_fCentre{0.5, 0.5};
    // View size over fitted image size per axis, without the zoom; used for panning.
    QPointF m_fAspect{1.0, 1.0};
    // Both positions are relative to the widget, not to the image, because the image itself moves
    // during a pan.
    QPointF m_fMousePos;
    QPointF m_fLastMousePos;
    QSizeF m_fImageSize;
    // Drawn image in view pixels. It can reach far beyond the widget when zoomed in, and is empty
    // when there is nothing to show.
    QRectF m_fImageArea;
    // On each axis the centre may lie between low and low plus range; a range of 0 fixes it.
    double m_dCentreLowX = 0.0, m_dCentreLowY = 0.0, m_dCentreRangeX = 0.0, m_dCentreRangeY = 0.0;
    CImagePosRel m_sPointer;
};

// Keeps no zoom or centre of its own. It asks the painter for the visible part at paint time, so a
// change in the large view shows here only after a repaint.
class CStencilPainterRadarLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    explicit CStencilPainterRadarLabel(CStencilPainter* painter);

    void Reset();
    void Update();
    void CalcParam();
    QPointF MapToImageAera(const QPointF& p) const;
    QRectF MapToImageAera(const QRectF& r) const;
    QPointF GetImagePosRel(const QPointF& point) const;
    const QRectF& ImageArea() const { return m_fImageArea; }
    // The frame (or, when small, the cross) drawn at the last paint.
    bool m_bCrossDrawn = false;

signals:
    void SigSetZoomCenter(const QPointF& rfPosRel);
    void SigWheel(int iDelta, const QPoint& rPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CStencilPainter* m_pPainter;
    bool m_bDragging = false;
    QRectF m_fContents;
    // The whole image in its own pixels, used as the source when the pixmap is scaled into
    // m_fImageArea.
    QRectF m_fSourceRect;
    QRectF m_fImageArea;
};
