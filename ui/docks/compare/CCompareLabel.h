// The split view of the compare dock: the picture before the current stage and the one after it,
// fitted into the view and separated by a divider line the user drags across the picture.
#pragma once

#include <QLine>
#include <QLineF>
#include <QPoint>

#include "kit/GUIBaseWidgets.h"
#include "kit/support/Helper.h"
#include "kit/support/HelperBuffers.h"

class QEvent;
class QMouseEvent;
class QPainter;
class CLuminanceLabel;
class ICompareDockHost;

class CCompareDivider
{
public:
    enum EOrientation
    {
        eORIENTATION_NONE = 0,
        eORIENTATION_VERTICAL = 1,
        eORIENTATION_HORIZONTAL = 2,
        eORIENTATION_DIAGONAL1 = 3, // top-right to bottom-left
        eORIENTATION_DIAGONAL2 = 4  // top-left to bottom-right
    };

    CCompareDivider() { Reset(); }

    // A frame of 9 pixels or less in either direction leaves the divider unavailable; else the frame
    // with its right and bottom edges lowered by one becomes the divider's range.
    void SetImageFrame(const Helper::SRangedRect<int>& frame);
    // Also centres the divider.
    void SetOrientation(EOrientation orientation);
    void Reset();
    bool IsAvailable() const { return !m_ImageFrame.IsEmpty(); }

    QLineF GetDividerBase() const;
    float GetDividerRailLen() const;
    QLine GetDividerPoints() const;
    QPoint GetDividerCenterPos() const;
    void GetDividerPointsRel(Helper::SRangedPointRel& p1, Helper::SRangedPointRel& p2) const;
    // The signed distance of p from the divider line; the largest float for a degenerate line.
    float GetDistance(const QPoint& p) const;
    static QLine ClipToRect(const QLine& line, const Helper::SRangedRect<int>& rect);
    bool IsHittingFrame(const QPoint& p) const;
    bool IsHittingDivider(const QPoint& p) const;

    void OnMousePressEvent(const QMouseEvent* event);
    void OnMouseMoveEvent(const QMouseEvent* event);
    void OnMouseReleaseEvent(const QMouseEvent* event);
    void OnMouseMove(const QPoint& p, bool hover);
    void OnLeaveEvent(const QEvent* event);
    bool Activate(const QPoint& p);

    void OnPaint(QPainter& painter);
    void DrawDivider(QPainter& painter);

    bool m_bMouseOver = false;
    bool m_bDragging = false;
    EOrientation m_eOrientation = eORIENTATION_NONE;
    QPoint m_GrabOffset;
    Helper::SRangedValueRel m_Position;
    Helper::SRangedRect<int> m_ImageFrame;

private:
    bool IsDiagonal() const
    {
        return m_eOrientation == eORIENTATION_DIAGONAL1 || m_eOrientation == eORIENTATION_DIAGONAL2;
    }
};

class CCompareLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    explicit CCompareLabel(QWidget* parent = nullptr);
    ~CCompareLabel() override;

    void SetHost(const ICompareDockHost* host) { m_pHost = host; }
    // Renders both buffers split by the divider; missing or differently sized buffers keep the
    // previous picture and frame.
    void Update(unsigned mode, bool flip, const CLuminanceLabel* bar);
    bool IsCompareAvailable() const { return m_pDivider->IsAvailable(); }
    void SetOrientation(CCompareDivider::EOrientation orientation)
    {
        m_pDivider->SetOrientation(orientation);
    }
    void Reset() { m_pDivider->Reset(); }
    void GetDividerPointsRel(Helper::SRangedPointRel& p1, Helper::SRangedPointRel& p2) const
    {
        m_pDivider->GetDividerPointsRel(p1, p2);
    }
    // HDR stage: master left, merged right; post-processing stage: merged left, post-processed right.
    unsigned short* GetLeftBuffer(int& width, int& height) const;
    unsigned short* GetRightBuffer(int& width, int& height) const;
    bool GetLeftShowGamma() const;
    bool GetRightShowGamma() const;

    Helper::CGrowingBuffer<unsigned int> m_ViewBuffer;
    CCompareDivider* m_pDivider = nullptr;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPicture() const;
    const ICompareDockHost* m_pHost = nullptr;
};
