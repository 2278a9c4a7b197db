// The selective painter's overview: the whole source picture small, with a white frame around the part
// the painting view shows. A click or drag asks the view to centre there, the wheel zooms it.
//
// The overview does not know the window: it reads the source picture through a provider the window
// hands in, and it talks to the painting view through its signals (SigSetZoomCenter to the view's
// OnSetZoomCenter, SigWheel to its OnWheel, the view's SigSetZoomAera to OnSetZoomAera).
#pragma once

#include <QPointF>
#include <QRect>

#include <functional>

#include "kit/GUIBaseWidgets.h"
#include "kit/support/Helper.h"

class CSePa_Radar : public GUI::iCBaseLabel
{
    Q_OBJECT

public:
    using SourceProvider = std::function<Helper::SImageMetric()>;

    explicit CSePa_Radar(QWidget* parent = nullptr);

    // Where the picture comes from (the window's source picture); without one nothing is built.
    void SetSourceProvider(SourceProvider provider) { m_SourceProvider = std::move(provider); }

    void Init();
    void Exit();
    void Reset();
    // Flag 2 rebuilds the picture; every call schedules a repaint. Throws
    // Helper::CExceptionInvalidParameter when the picture would have a side below 1.
    void Update(unsigned flags);
    void UpdateImage();
    void CalcParam();

    QPoint iMapToImageAera(const QPointF& rel) const;
    QRect iMapToImageAera(const Helper::CRectF& rel) const;
    QPointF GetImagePosRel(const Helper::CPoint& pos) const;

    QRect GetImageRect() const { return m_ImageRect; }
    Helper::CRectF GetZoomAeraRel() const { return m_fRectZoomAeraRel; }
    bool IsDragging() const { return m_bDragging; }

signals:
    void SigUpdate(quint32 flags);
    void SigSetZoomCenter(QPointF center);
    void SigWheel(int delta);

public slots:
    void OnSetZoomAera(Helper::CRectF fRectZoomAeraRel);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SourceProvider m_SourceProvider;
    bool m_bDragging = false;
    QRect m_ImageRect;
    Helper::CRectF m_fRectZoomAeraRel{0.0, 0.0, 1.0, 1.0};
};
