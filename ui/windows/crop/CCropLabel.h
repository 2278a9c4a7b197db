// The image area of the crop window: the rendered preview, the frame where the image lies in it, and
// the crop selection the user shapes through nine handles (four corners, four sides and the centre).
// The selection never leaves the frame, keeps at least 40 pixels in each direction and follows the
// window's locked aspect; the composition guides are drawn inside it.
#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>

#include <vector>

#include "kit/GUIBaseWidgets.h"
#include "kit/support/Helper.h"
#include "kit/crop/SCropData.h"

class QEvent;
class QMouseEvent;
class QPainter;
class CCropSelection;

class CCropHandle
{
public:
    enum EAlignment
    {
        eALIGN_LEFT = 1,
        eALIGN_TOP = 2,
        eALIGN_RIGHT = 4,
        eALIGN_BOTTOM = 8,
        eALIGN_CENTER = 16
    };
    static constexpr float fHIT_RADIUS = 9.0f;

    explicit CCropHandle(CCropSelection* selection) : m_pSelection(selection) {}

    void Reset();
    void SetEnable(bool enable) { m_bEnabled = enable; }
    void SetAlignment(unsigned alignment) { m_uiAlignment = alignment; }
    unsigned GetAlignment() const { return m_uiAlignment; }
    void SetPos(const QPoint& pos) { m_Pos = pos; }
    const QPoint& GetPos() const { return m_Pos; }
    const QPoint& GetOffset() const { return m_Offset; }
    bool IsActive() const { return m_bEnabled && m_bActive; }
    bool IsHitting(const QPoint& point, float* distance = nullptr) const;
    void OnMousePressEvent(const QMouseEvent* event);
    void OnMouseMoveEvent(const QMouseEvent* event);
    void OnMouseReleaseEvent(const QMouseEvent* event);
    void OnLeaveEvent(const QEvent* event);
    void OnPaint(QPainter& painter) const;
    void DrawCorner(QPainter& painter, int signX, int signY) const;
    void DrawSide(QPainter& painter, bool horizontal) const;

    CCropSelection* m_pSelection;
    bool m_bEnabled = false;
    bool m_bHover = false;
    bool m_bActive = false;
    unsigned m_uiAlignment = 0;
    QPoint m_Pos;
    QPoint m_Offset;

private:
    void TestHover(const QPoint& point);
};

// One stroke of a composition guide, recorded when a sink is set (tests read what was drawn).
struct SCropGuideStroke
{
    enum EKind
    {
        eLINE = 0,  // a guide line
        eARC = 1,   // a quarter arc of the spiral: rcRect is the part it runs through
        eFRAME = 2  // one edge of a spiral segment's frame
    };
    EKind eKind = eLINE;
    QLine line;
    QRect rcRect;
    int iQuadrant = 0;
    int iStartAngle = 0;
};

class CCropSelection
{
public:
    static constexpr int iHANDLE_COUNT = 9;
    static constexpr int iMIN_SIZE = 40;
    static constexpr unsigned uiNO_HANDLE = static_cast<unsigned>(-1);

    explicit CCropSelection(class CCropLabel* label);
    ~CCropSelection();
    CCropSelection(const CCropSelection&) = delete;
    CCropSelection& operator=(const CCropSelection&) = delete;

    void Reset();
    void SetFrame(const Helper::SRangedRect<int>& rect);
    void Update();
    Helper::SRangedRectRel GetRel() const;
    bool HasSelection() const;
    bool HasDefaultSelection() const;
    bool IsKeepAspectPossible() const;
    bool KeepAspect() const;
    bool IsHitting(const QPoint& point) const;
    unsigned GetActiveHandle() const;
    bool IsHandleActive() const { return GetActiveHandle() != uiNO_HANDLE; }
    void OnMousePressEvent(const QMouseEvent* event);
    void OnMouseMoveEvent(const QMouseEvent* event);
    void OnMouseReleaseEvent(const QMouseEvent* event);
    void OnLeaveEvent(const QEvent* event);
    void OnPaint(QPainter& painter);
    Helper::SRangedRect<int> GetDefaultSelection(const Helper::SRangedRect<int>& frame) const;
    void AdjustAspect(CCropHandle::EAlignment alignment, const QPoint& centre, QRect& rect) const;

    // Composition guides.
    void DrawHelper(QPainter& painter);
    void DrawHelpLines(QPainter& painter, const SCropData& data) const;
    void DrawHelpSpiral(QPainter& painter, const SCropData& data);
    void DrawSpiralSegment(int type, QPainter& painter, const QRect& rect, const SCropData& data, unsigned int depth);
    void DrawSpiralArc(QPainter& painter, const QRect& rect, int quadrant) const;
    void DrawSegmentFrame(QPainter& painter, const QRect& rect);
    QRect GetVerticalPortion(const QRect& rect, float fraction, bool first) const;
    QRect GetHorizontalPortion(const QRect& rect, float fraction, bool first) const;

    const SCropData& CropData() const;

    class CCropLabel* m_pLabel;
    Helper::SRangedRect<int> m_Frame;
    Helper::SRangedRect<int> m_DefaultSelection;
    Helper::SRangedRect<int> m_Selection;
    CCropHandle* m_pHandles[iHANDLE_COUNT] = {};
    float m_fMinRatio = 1.0f;
    float m_fMaxRatio = 1.0f;
    int m_iSpiralOrientation = -1;
    QVector<int> m_DrawnX;
    QVector<int> m_DrawnY;
    // When set, every guide stroke is appended here as it is drawn.
    std::vector<SCropGuideStroke>* m_pGuideSink = nullptr;

private:
    void RecordGuide(const SCropGuideStroke& stroke) const;
};

class CCropLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    static constexpr int iMARGIN = 6;

    // The parent must be the crop window: the label reads its crop record there. A record handed in
    // (tests) is read instead.
    explicit CCropLabel(QWidget* parent, const SCropData* data = nullptr);
    ~CCropLabel() override;

    const SCropData& GetCropData() const;
    void Reset();
    void Update();
    void SetImageFrameRel(const Helper::SRangedRectRel& rel);
    Helper::SRangedRectRel GetSelectionRel() const;
    bool HasSelection() const;
    bool HasDefaultSelection() const;
    bool IsMouseInRange(const QMouseEvent*) const { return true; }
    void DrawText(QPainter& painter, const Helper::SRangedRect<int>& rect, const SCropData& data,
                  bool bBackground) const;
    // The part of the label that differs from what it showed when this was last asked: the whole
    // label when `whole` is set, the first time and after a change of size or image frame. Else, while
    // a guide or a caption is drawn inside the selection, both selections whole; while the handles
    // change (shown, lit, enabled), the band round both selections' edges; otherwise the bands of the
    // edges that moved and the border between the old and the new selection, whose dimming changed.
    // The picture and selection of now count as shown afterwards.
    QRegion TakeChangedRegion(bool whole);

    CCropSelection* m_pSelection = nullptr;
    Helper::SRangedRect<int> m_Frame;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasPreview() const;
    const SCropData* m_pData;
    // What the last changed region was taken for.
    bool m_bShownValid = false;
    bool m_bShownInside = false;
    bool m_bShownSelection = false;
    bool m_bShownHandles = false;
    unsigned m_uiShownHandleStates = 0;
    QRect m_rcShownLabel;
    QRect m_rcShownFrame;
    QRect m_rcShownSelection;
};
