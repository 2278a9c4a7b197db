// The luminance bar of the compare dock: a grey ramp with two draggable threshold handles that bound
// the luminance range the dock marks in the bar and in the split view.
#pragma once

#include <QColor>
#include <QRect>

#include "kit/GUIBaseWidgets.h"
#include "kit/support/Helper.h"
#include "kit/support/HelperBuffers.h"

class QMouseEvent;
class QPainter;
class CLuminanceLabel;

class CLuminanceHandle
{
public:
    explicit CLuminanceHandle(CLuminanceLabel* label);

    // Not over, not dragging, offset 0, position 0.
    void Reset();
    void SetPosRel(const Helper::SRangedValueRel& pos) { m_PosRel = pos; }
    const Helper::SRangedValueRel& GetPosRel() const { return m_PosRel; }
    int GetPos() const;
    bool IsHitting(int x) const;

    void OnMousePressEvent(const QMouseEvent* event);
    void OnMouseMoveEvent(const QMouseEvent* event);
    void OnMouseReleaseEvent(const QMouseEvent* event);
    void OnMouseMove(int x, bool hover);
    void OnLeaveEvent(const QEvent* event);

    void OnPaint(QPainter& painter);
    void DrawGrip(QPainter& painter, const QPoint& p);

    CLuminanceLabel* m_pLabel = nullptr;
    Helper::SRangedValueRel m_PosRel;
    bool m_bMouseOver = false;
    bool m_bDragging = false;
    int m_iGrabOffset = 0;
};

class CLuminanceLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    static constexpr float fDEFAULT_LOW = 1.0f / 22.0f;
    static constexpr float fDEFAULT_HIGH = 21.0f / 22.0f;
    static constexpr float fMIN_GAP = 0.05f;
    static constexpr int iNO_HANDLE = -1;

    explicit CLuminanceLabel(QWidget* parent = nullptr);
    ~CLuminanceLabel() override;

    // Both handles back to 1/22 and 21/22.
    void Reset();
    // Renders the ramp for render mode 0..3.
    void Update(unsigned mode);
    Helper::SRangedValueRel GetPosRel(unsigned index) const;
    // Moves one handle (clamped to 0..1) and pushes the other to keep the gap.
    void SetHandlePos(unsigned index, float value);
    // The ramp's rectangle: left 4, top 1, right w - 5, bottom h - 12.
    QRect GetGradientRect() const;
    int GetPos(const Helper::SRangedValueRel& rel) const;
    float GetXPosRel(int x) const;
    int GetMouseOverHandle() const;
    int GetActiveHandle() const;
    QColor AdjustColor(const QColor& color) const;

    CLuminanceHandle* m_apHandles[2] = {nullptr, nullptr};
    Helper::CGrowingBuffer<unsigned int> m_BarBuffer;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPicture() const;
};
