// The variants browser: a modal wall of up to 512 caller-rendered thumbnails laid out in a grid and
// redrawn by a timer, so that zoom and pan glide, new thumbnails grow into view and the one under the
// mouse is framed, as is, in the theme's main colour, the one the caller marks as current. A double click (or the select key) on a thumbnail closes it with that thumbnail's
// index in m_iResultIndex: -1 when closed without a choice, -2 when closed under program control.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QSize>
#include <QStaticText>
#include <QStringList>

#include <vector>

#include "docks/presets/IVariantsBrowser.h"
#include "kit/dialogs/HDRInfoDialog.h"

class CShortcutHelper;
class QPushButton;
class QShortcut;
class QTimer;

// The scroll area that catches the mouse over the wall: drags, double clicks and wheel turns become
// signals; the latest mouse position is where the hover is looked for.
class algorithmviewQScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit algorithmviewQScrollArea(QWidget* parent);

    QPoint m_CurrentPos;
    QPoint m_LastPos;
    bool m_bDragging = false;

signals:
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// The label that shows each frame: its pixmap copied stretched over the whole label.
class algorithmviewQLabel : public QLabel
{
    Q_OBJECT
public:
    explicit algorithmviewQLabel(QWidget* parent) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRAlgorithmBrowser : public HDRInfoDialog, public IVariantsBrowser
{
    Q_OBJECT
public:
    static constexpr int kShortcuts = 9;

    explicit HDRAlgorithmBrowser(QWidget* parent);
    void SetImageBufferPointer(unsigned char* buffer, int index, int width, int height) override;
    int exec() override { return HDRInfoDialog::exec(); }

    // Creates the nine shortcuts of the category "HDRAlgorithmBrowser"; nothing without a registry.
    void CreateShortcuts(CShortcutHelper* registry);
    // Closes the browser under program control: the result is -2.
    void CloseControlled();

    // The view size for a screen: 0.9 of its width by half of that, shrunk in steps of 0.05 until it
    // is lower than the screen (at most 17 tries, the last at 0.1).
    static QSize ViewSizeForScreen(int screenWidth, int screenHeight);
    // Columns x rows of the wall for n variants, from the landscape or the portrait table.
    static QSize GridFor(int n, bool portrait);
    // The refresh interval for a measured frame time t (ms): 16.66, 33.33, 50, 66.66 or 100.
    static float QuantiseFrameTime(float t);

    // Gives the view a new fixed size (the constructor takes it from the screen).
    void SetViewSize(int width, int height);
    // The last frame as it was drawn (before it became the label's pixmap).
    const QImage& Frame() const { return m_FrameImage; }

    // Members in the order the windows of this family declare them.
    algorithmviewQScrollArea* m_pScrollArea = nullptr;
    algorithmviewQLabel* m_pView = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    int m_iColumns = 1;
    int m_iRows = 1;
    float m_fFrameTime = 1.0f;
    float m_afItemScale[kSlots] = {};
    int m_iHoverIndex = -1;
    float m_fTargetZoom = 1.0f;
    float m_fTargetX = 0.5f;
    float m_fTargetY = 0.5f;
    float m_fZoom = 1.0f;
    float m_fX = 0.5f;
    float m_fY = 0.5f;
    float m_fMaxZoom = 2.2f;
    float m_fMarginX = 0.1f;
    float m_fMarginY = 0.1f;
    QShortcut* m_apShortcuts[kShortcuts] = {};

public slots:
    void calcView();
    void exitClicked();
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void shortcutZoomIn();
    void shortcutZoomOut();
    void shortcutMoveLeft();
    void shortcutMoveRight();
    void shortcutMoveUp();
    void shortcutMoveDown();
    void shortcutToStart();
    void shortcutToCenter();
    void shortcutSelect();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ClampTargets();
    float ZoomStep() const;

    // The browser's own frame, reused from frame to frame (engine calls made while the browser is
    // open must not pull it away).
    QImage m_FrameImage;
    std::vector<int> m_vSourceColumns;
    // Each thumbnail's label laid out once for its text and size.
    struct SLabelText
    {
        QString sText;
        int iPointSize = 0;
        QStaticText Text;
    };
    SLabelText m_aLabelTexts[kSlots];
};
