/*
 * Shows a wall of picture variants in a dialog and lets the user pan, zoom and pick one by double
 * click. The scroll area turns mouse input into signals, and these and the shortcut methods only
 * move target values for zoom and position. A timer started in showEvent runs calcView, which
 * eases the current values towards the targets, paints the whole wall into one QImage and hands it
 * to the label as a pixmap. calcView also writes back state that the input methods use: the grid
 * size, the pan margins, the largest zoom and the picture under the mouse. The result index, set
 * by a double click or by CloseControlled, tells how the dialog ended.
 */
#include "windows/browser/HDRAlgorithmBrowser.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "services/HDRPixmapCreator.h"
#include "kit/CKitClock.h"
#include "kit/support/HDRCursor.h"
#include "theme/HDRTheme.h"

namespace
{
struct SGridRow
{
    int iFrom; // the row holds for n >= iFrom (rows are read from the top)
    int iColumns;
    int iRows;
};

// Rows must stay in descending iFrom order, because GridFor takes the first one that fits. Each
// grid must also hold every count up to the next larger iFrom: 55 gives 10 x 6 = 60 cells, and 61
// starts the next grid. The top row ends at 32 x 16 = 512 cells; calcView draws no picture beyond
// the grid.
constexpr SGridRow kLandscape[] = {
    {451, 32, 16}, {393, 30, 15}, {379, 28, 14}, {352, 27, 14}, {339, 27, 13}, {313, 26, 13}, {301, 26, 12},
    {254, 25, 12}, {243, 23, 11}, {221, 22, 11}, {211, 22, 10}, {181, 21, 10}, {163, 20, 9},  {129, 18, 9},
    {121, 16, 8},  {99, 15, 8},   {85, 14, 7},   {73, 12, 7},   {67, 12, 6},   {61, 11, 6},   {55, 10, 6},
    {46, 9, 6},    {41, 9, 5},    {31, 8, 5},    {25, 6, 5},    {19, 6, 4},    {16, 6, 3},    {13, 5, 3},
    {9, 4, 3},     {7, 4, 2},     {5, 3, 2},     {3, 2, 2},     {2, 2, 1},
};

// Same order and capacity rules as the landscape table, with more columns per row because the
// cells are narrow. For example, 50 pictures get 14 x 4 = 56 cells here but 9 x 6 = 54 in
// landscape.
constexpr SGridRow kPortrait[] = {
    {481, 42, 13}, {441, 40, 12}, {401, 40, 11}, {351, 40, 10}, {316, 35, 10}, {271, 35, 9}, {201, 30, 9},
    {176, 25, 8},  {121, 25, 7},  {91, 20, 6},   {81, 18, 5},   {76, 16, 5},   {61, 15, 5}, {57, 15, 4},
    {49, 14, 4},   {41, 12, 4},   {31, 10, 4},   {28, 10, 3},   {25, 9, 3},    {22, 8, 3},  {15, 7, 3},
    {13, 7, 2},    {11, 6, 2},    {9, 5, 2},     {5, 4, 2},     {4, 4, 1},     {3, 3, 1},   {2, 2, 1},
};

// Draws an 8-bit RGB picture of pw x ph into the rectangle target of the frame, each target pixel the
// nearest picture pixel (as an unsmoothed painter draws it), clipped to the frame.
void CopyScaled(const unsigned char* picture, int pw, int ph, const QRect& target, QImage* frame,
                std::vector<int>* sourceColumns)
{
    // Only the visible part is written, yet the steps below come from the full target size, so a
    // picture cut by the view's edge keeps its scale and position.
    const QRect visible = target.intersected(frame->rect());
    if (visible.isEmpty() || target.width() <= 0 || target.height() <= 0)
        return;
    const double stepX = static_cast<double>(pw) / target.width();
    const double stepY = static_cast<double>(ph) / target.height();
    // The byte offset of each source column is worked out once and reused for every row. The
    // caller owns the vector, so its memory is kept from picture to picture.
    sourceColumns->resize(static_cast<size_t>(visible.width()));
    for (int x = visible.left(); x <= visible.right(); ++x)
    {
        // The 0.5 samples at the centre of the target pixel: a picture 100 wide in a target 50
        // wide has a step of 2, so the first pixel reads column 1, at byte offset 3. The min below
        // keeps rounding from going past the last column.
        const int sx = static_cast<int>((x - target.left() + 0.5) * stepX);
        (*sourceColumns)[static_cast<size_t>(x - visible.left())] = 3 * std::min(sx, pw - 1);
    }
    const int* columns = sourceColumns->data();
    const int width = visible.width();
    for (int y = visible.top(); y <= visible.bottom(); ++y)
    {
        const int sy = std::min(static_cast<int>((y - target.top() + 0.5) * stepY), ph - 1);
        // Rows are taken as tightly packed, 3 bytes per pixel without padding at the row end.
        const unsigned char* row = picture + static_cast<size_t>(sy) * static_cast<size_t>(pw) * 3;
        // Writing QRgb values directly needs a 32-bit frame format, which is why calcView creates
        // the image as Format_RGB32.
        QRgb* out = reinterpret_cast<QRgb*>(frame->scanLine(y)) + visible.left();
        for (int i = 0; i < width; ++i)
        {
            const unsigned char* p = row + columns[i];
            out[i] = qRgb(p[0], p[1], p[2]);
        }
    }
}

// A theme code resolved to its colour; fallback when the text is no hexadecimal number.
QColor ThemeColour(const QString& code, QColor fallback)
{
    bool ok = false;
    const uint rgb = Theme::ResolveCurrent(code).trimmed().toUInt(&ok, 16);
    return ok ? QColor::fromRgb(QRgb(rgb)) : fallback;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// The mouse over the wall
// ---------------------------------------------------------------------------------------------------

algorithmviewQScrollArea::algorithmviewQScrollArea(QWidget* parent) : QScrollArea(parent) {}

// Records where the drag starts, so that the first move sends only the distance since the press.
// Other buttons start no drag.
void algorithmviewQScrollArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_LastPos = event->position().toPoint();
    m_bDragging = true;
}

void algorithmviewQScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bDragging = false;
}

// Tracks the position with or without a button down, since calcView reads m_CurrentPos for its
// hover test. The drag delta is old minus new position, so a move to the right is negative;
// cursorDrag relies on that sign.
void algorithmviewQScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    m_CurrentPos = position;
    if (m_bDragging)
        emit cursorDrag(m_LastPos.x() - position.x(), m_LastPos.y() - position.y());
    m_LastPos = position;
}

void algorithmviewQScrollArea::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClick();
}

// The event is not passed on to QScrollArea, so the wheel zooms the wall and does not scroll the
// area.
void algorithmviewQScrollArea::wheelEvent(QWheelEvent* event)
{
    // A turn while the wall is held is no zoom.
    if (event->buttons() & Qt::LeftButton)
        return;
    emit wheelZoom(event->angleDelta().y());
}

// Replaces the label's own painting: the frame is stretched to the widget and, in source mode,
// overwrites what is there without blending.
void algorithmviewQLabel::paintEvent(QPaintEvent*)
{
    const QPixmap frame = pixmap();
    if (frame.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(rect(), frame, frame.rect());
}

// ---------------------------------------------------------------------------------------------------
// The browser
// ---------------------------------------------------------------------------------------------------

QSize HDRAlgorithmBrowser::ViewSizeForScreen(int screenWidth, int screenHeight)
{
    // f in hundredths: 90, 85, ... 10, so that 0.1 x 1000 is 100 and not 99.
    int width = 0, height = 0;
    // Takes the largest width share whose half, the height of the 2:1 view, is below the screen
    // height. 1920 x 1080 stops at once with 1728 x 864; 3440 x 1440 fails at 90 and 85 percent
    // and gets 2752 x 1376. If no share fits, the 10 percent size remains.
    for (int percent = 90; percent >= 10; percent -= 5)
    {
        width = static_cast<int>(static_cast<qint64>(percent) * screenWidth / 100);
        height = static_cast<int>(static_cast<qint64>(percent) * screenWidth / 200);
        if (height < screenHeight)
            break;
    }
    return QSize(width, height);
}

QSize HDRAlgorithmBrowser::GridFor(int n, bool portrait)
{
    if (portrait)
    {
        for (const SGridRow& row : kPortrait)
            if (n >= row.iFrom)
                return QSize(row.iColumns, row.iRows);
    }
    else
    {
        for (const SGridRow& row : kLandscape)
            if (n >= row.iFrom)
                return QSize(row.iColumns, row.iRows);
    }
    // Reached for counts below 2, including 0, so callers can divide by the columns and rows.
    return QSize(1, 1);
}

// Rounds a measured time in milliseconds up to a fixed frame interval, so 20 becomes 33.33.
// Anything from 65 on gets 100, however slow the machine is.
float HDRAlgorithmBrowser::QuantiseFrameTime(float t)
{
    if (t < 16.0f)
        return 16.66f;
    if (t < 32.0f)
        return 33.33f;
    if (t < 49.0f)
        return 50.0f;
    if (t < 65.0f)
        return 66.66f;
    return 100.0f;
}

HDRAlgorithmBrowser::HDRAlgorithmBrowser(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("HDRalgorithmbrowser"));
    m_fFrameTime = 1.0f;
    m_fMaxZoom = 2.2f;
    m_fMarginX = m_fMarginY = 0.1f;

    // Used when there is no primary screen.
    QSize view(720, 360);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        view = ViewSizeForScreen(screen->geometry().width(), screen->geometry().height());

    setWindowTitle(tr("Varianten-Browser"));

    QVBoxLayout* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->insertLayout(-1, column);

    m_pScrollArea = new algorithmviewQScrollArea(this);
    column->addWidget(m_pScrollArea);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    // Without a frame the viewport is the view: mouse positions are view pixels.
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setCursor(HDRCursor::OpenHand);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setMouseTracking(true);
    // Without tracking on the area, the viewport and the view, moves would arrive only while a
    // button is down, and hovering would not be noticed.
    m_pScrollArea->viewport()->setMouseTracking(true);
    connect(m_pScrollArea, &algorithmviewQScrollArea::doubleClick, this, &HDRAlgorithmBrowser::doubleClick);
    connect(m_pScrollArea, &algorithmviewQScrollArea::wheelZoom, this, &HDRAlgorithmBrowser::wheelZoom);
    connect(m_pScrollArea, &algorithmviewQScrollArea::cursorDrag, this, &HDRAlgorithmBrowser::cursorDrag);

    m_pView = new algorithmviewQLabel(m_pScrollArea);
    m_pScrollArea->setWidget(m_pView);
    m_pView->setScaledContents(true);
    m_pView->setMouseTracking(true);

    QHBoxLayout* buttons = new QHBoxLayout();
    column->insertLayout(-1, buttons);
    m_pCloseButton = new QPushButton(tr("Browser schließen"), this);
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pCloseButton->setFixedSize(136, 34);
    m_pCloseButton->setToolTip(QStringLiteral("<H3><p>") + tr("tooltip VariantenBrowser schließen") +
                               QStringLiteral("</p></H3><p></p>"));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRAlgorithmBrowser::exitClicked);

    // Has to come after the scroll area and the view are created, because it sets the size of
    // both.
    SetViewSize(view.width(), view.height());
}

void HDRAlgorithmBrowser::SetViewSize(int width, int height)
{
    m_iViewWidth = std::max(1, width);
    m_iViewHeight = std::max(1, height);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pView->setFixedSize(m_iViewWidth, m_iViewHeight);
    // Drops the old frame; the next calcView allocates one of the new size.
    m_FrameImage = QImage();
}

// Keeps the pointer and does not copy the pixels, so the buffer must stay valid for as long as
// calcView may run. An index out of range or a null buffer leaves the slot as it was, including an
// earlier picture. The item scale restarts at 0.05 so that the new picture grows into place.
void HDRAlgorithmBrowser::SetImageBufferPointer(unsigned char* buffer, int index, int width, int height)
{
    if (index < 0 || index >= kSlots || !buffer)
        return;
    m_apBuffers[index] = buffer;
    m_aiWidth[index] = width;
    m_aiHeight[index] = height;
    m_afItemScale[index] = 0.05f;
}

// Closes with result -2, which sets this case apart from -1, no choice, and from a variant index
// of 0 or more.
void HDRAlgorithmBrowser::CloseControlled()
{
    m_iResultIndex = -2;
    reject();
}

// Resets choice and view, measures the drawing speed and starts the animation timer, on each show
// event.
void HDRAlgorithmBrowser::showEvent(QShowEvent* event)
{
    m_iHoverIndex = m_iResultIndex = -1;
    m_fMaxZoom = 2.2f;
    m_fTargetZoom = m_fZoom = 1.0f;
    m_fTargetX = m_fX = 0.5f;
    m_fTargetY = m_fY = 0.5f;

    // How long a frame takes here, measured over five, with half again as reserve.
    calcView();
    double sum = 0.0;
    for (int i = 0; i < 5; ++i)
    {
        const double start = GUI::CKitClock::Now();
        calcView();
        sum += GUI::CKitClock::Now() - start;
    }
    const float measured = static_cast<float>(sum / 5.0 * 1.5);
    m_fFrameTime = QuantiseFrameTime(measured);
    std::cout << "Synctime " << measured << " to " << m_fFrameTime << std::endl;

    // A timer can still exist if the dialog is shown again without done having run; deleting it
    // keeps two from driving calcView.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRAlgorithmBrowser::calcView);
    // The interval is cut to whole milliseconds, so 16.66 starts a 16 ms timer.
    m_pTimer->start(static_cast<int>(m_fFrameTime));

    QDialog::showEvent(event);
}

// Stops the animation before the dialog ends. The null pointer matters because showEvent deletes
// m_pTimer again on the next show.
void HDRAlgorithmBrowser::done(int r)
{
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(r);
}

void HDRAlgorithmBrowser::exitClicked()
{
    close();
}

// Takes the picture that the last calcView found under the mouse. Over an empty spot the index is
// -1 and the dialog stays open.
void HDRAlgorithmBrowser::doubleClick()
{
    m_iResultIndex = m_iHoverIndex;
    if (m_iResultIndex >= 0)
        close();
}

void HDRAlgorithmBrowser::shortcutSelect()
{
    doubleClick();
}

// Keeps the targets in range after each input. The inner max calls keep the upper bound from
// falling below the lower one, which std::clamp does not allow; m_fMaxZoom, for instance, drops
// below 1 when pictures are smaller than their cells. The margins are half a cell, so an outermost
// cell can be brought to the centre of the view but no further: 10 columns give 0.05 to 0.95, a
// single column pins X at 0.5.
void HDRAlgorithmBrowser::ClampTargets()
{
    m_fTargetZoom = std::clamp(m_fTargetZoom, 1.0f, std::max(1.0f, m_fMaxZoom));
    m_fTargetX = std::clamp(m_fTargetX, m_fMarginX, std::max(m_fMarginX, 1.0f - m_fMarginX));
    m_fTargetY = std::clamp(m_fTargetY, m_fMarginY, std::max(m_fMarginY, 1.0f - m_fMarginY));
}

// Half of the zoom range up to 150 pictures, a quarter above that. With a maximum of 2.2 the steps
// are 0.6 and 0.3.
float HDRAlgorithmBrowser::ZoomStep() const
{
    return (m_fMaxZoom - 1.0f) * (m_iCount <= 150 ? 0.5f : 0.25f);
}

// Dividing by view size and zoom makes the wall follow the pointer. Dragging 100 pixels to the
// right in a view 1000 wide at zoom 2 arrives as -100 and adds 0.05 to the target, which calcView
// turns into 1000 x 2 x 0.05 = 100 pixels.
void HDRAlgorithmBrowser::cursorDrag(qint32 iDeltaX, qint32 iDeltaY)
{
    m_fTargetX -= static_cast<float>(iDeltaX) / static_cast<float>(m_iViewWidth) / m_fZoom;
    m_fTargetY -= static_cast<float>(iDeltaY) / static_cast<float>(m_iViewHeight) / m_fZoom;
    ClampTargets();
}

void HDRAlgorithmBrowser::wheelZoom(qint32 iDelta)
{
    // A common wheel notch of 120 at a frame time of 16.66 changes the target by about 0.2.
    m_fTargetZoom += static_cast<float>(iDelta) * m_fFrameTime * 0.0001f;
    ClampTargets();
}

void HDRAlgorithmBrowser::shortcutZoomIn()
{
    m_fTargetZoom += ZoomStep();
    ClampTargets();
}

void HDRAlgorithmBrowser::shortcutZoomOut()
{
    m_fTargetZoom -= ZoomStep();
    ClampTargets();
}

// A larger X shifts the wall to the right, which brings the column on the left into view. The step
// is one column, whatever the zoom.
void HDRAlgorithmBrowser::shortcutMoveLeft()
{
    m_fTargetX += 1.0f / static_cast<float>(std::max(1, m_iColumns));
    ClampTargets();
}

void HDRAlgorithmBrowser::shortcutMoveRight()
{
    m_fTargetX -= 1.0f / static_cast<float>(std::max(1, m_iColumns));
    ClampTargets();
}

void HDRAlgorithmBrowser::shortcutMoveUp()
{
    m_fTargetY += 1.0f / static_cast<float>(std::max(1, m_iRows));
    ClampTargets();
}

void HDRAlgorithmBrowser::shortcutMoveDown()
{
    m_fTargetY -= 1.0f / static_cast<float>(std::max(1, m_iRows));
    ClampTargets();
}

// Needs no clamping, as zoom 1 and centre 0.5 lie within the limits for every grid.
void HDRAlgorithmBrowser::shortcutToStart()
{
    m_fTargetZoom = 1.0f;
    m_fTargetX = m_fTargetY = 0.5f;
}

void HDRAlgorithmBrowser::shortcutToCenter()
{
    m_fTargetX = m_fTargetY = 0.5f;
}

// Computes and paints one frame: it moves the animation on, picks the grid, draws each cell with
// its frame and label, and publishes the hover index and the pixmap at the end. It runs from the
// timer and, for measuring, from showEvent.
void HDRAlgorithmBrowser::calcView()
{
    const int W = m_iViewWidth;
    const int H = m_iViewHeight;
    const int N = m_iCount;
    const float fW = static_cast<float>(W);
    const float fH = static_cast<float>(H);

    // Each frame covers a share of the remaining distance that grows with the frame time, so
    // slower machines take fewer but larger steps. At 16.66 the zoom closes about 17 percent of
    // the gap and the position about 27 percent.
    m_fZoom += (m_fTargetZoom - m_fZoom) * m_fFrameTime * 0.005f * 2.0f;
    m_fX += (m_fTargetX - m_fX) * m_fFrameTime * 0.008f * 2.0f;
    m_fY += (m_fTargetY - m_fY) * m_fFrameTime * 0.008f * 2.0f;

    if (m_FrameImage.width() != W || m_FrameImage.height() != H)
        m_FrameImage = QImage(W, H, QImage::Format_RGB32);
    if (m_FrameImage.isNull())
        return;
    m_FrameImage.fill(ThemeColour(QStringLiteral("STYLE_BACKGROUND+1"), QColor(46, 46, 46)));
    const QColor outline = ThemeColour(QStringLiteral("STYLE_BORDERCOLOR"), QColor(46, 46, 46));
    const QColor currentFrame = ThemeColour(QStringLiteral("STYLE_MAINCOLOR"), QColor(220, 140, 40));

    // The wall's shape follows the first picture: portrait pictures get wider grids.
    bool portrait = false;
    // The first filled slot decides for all pictures; a square one counts as landscape.
    for (int k = 0; k < std::min(N, static_cast<int>(kSlots)); ++k)
        if (m_apBuffers[k])
        {
            portrait = m_aiWidth[k] < m_aiHeight[k];
            break;
        }
    const QSize grid = GridFor(N, portrait);
    const int C = grid.width();
    const int R = grid.height();
    m_iColumns = C;
    m_iRows = R;
    // Half a cell, the limit ClampTargets applies to the next input.
    m_fMarginX = 0.5f / static_cast<float>(std::max(1, C));
    m_fMarginY = 0.5f / static_cast<float>(std::max(1, R));

    const int labelLeft = static_cast<int>(0.4f * fW);
    const int labelTop = static_cast<int>(0.05f * fH);
    const int labelWidth = static_cast<int>(0.8f * fW);
    const int labelHeight = static_cast<int>(0.1f * fH);
    const int cellWidth = W / C;
    const int cellHeight = H / R;
    const QPoint mouse = m_pScrollArea->m_CurrentPos;

    // Empty cells before any thumbnail take the cell's thumbnail size.
    int lastWidth = static_cast<int>(static_cast<float>(cellWidth) * 0.95f * m_fZoom);
    int lastHeight = static_cast<int>(static_cast<float>(cellHeight) * 0.95f * m_fZoom);
    int hover = -1;

    QPainter painter(&m_FrameImage);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(std::max(1, W / 240));
    painter.setFont(font);
    for (int k = 0; k < C * R; ++k)
    {
        const int c = k % C;
        const int r = k / C;
        // Maps the cell's centre, as a fraction of the wall, to view pixels around the middle of
        // the view. In a view 1000 wide with 10 columns and m_fX at 0.5, the first column's centre
        // is at 50 for zoom 1 and at -400 for zoom 2.
        const float x = fW * (0.5f + m_fZoom * ((static_cast<float>(c) + 0.5f) / static_cast<float>(C) - (1.0f - m_fX)));
        const float y = fH * (0.5f + m_fZoom * ((static_cast<float>(r) + 0.5f) / static_cast<float>(R) - (1.0f - m_fY)));

        // Also guards all the array accesses below, since k can exceed both the number of pictures
        // and the number of slots when the grid has spare cells.
        const bool thumbnail = k < N && k < kSlots && m_apBuffers[k] && m_aiWidth[k] > 0 && m_aiHeight[k] > 0;
        if (!thumbnail)
        {
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // An empty cell takes the size of the last thumbnail before it, so it matches its
            // neighbours while they grow and zoom.
            const QRect cell(static_cast<int>(x - 0.5f * static_cast<float>(lastWidth)),
                             static_cast<int>(y - 0.5f * static_cast<float>(lastHeight)), lastWidth, lastHeight);
            painter.setOpacity(0.1);
            painter.fillRect(cell, Qt::black);
            painter.setOpacity(1.0);
            painter.setPen(outline);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
            continue;
        }

        const int pw = m_aiWidth[k];
        const int ph = m_aiHeight[k];
        const float fit = std::min(static_cast<float>(cellWidth) / static_cast<float>(pw),
                                   static_cast<float>(cellHeight) / static_cast<float>(ph));
        // The zoom at which this picture reaches its own pixel size: a fit of 0.5 gives 1 / 0.5 /
        // 0.95, about 2.1. The value of the last thumbnail in the loop is the one that stays for
        // ClampTargets and ZoomStep.
        m_fMaxZoom = 1.0f / fit / 0.95f;
        // Capped at 1, so a picture is not enlarged beyond its own size.
        const float s = std::clamp(fit * 0.95f * m_fZoom, 0.0f, 1.0f);
        // Earlier pictures grow faster. At 16.66 the first gains about 0.05 per frame and is full
        // size after some 20 frames; the last of 100 gains about 0.02 and needs about 48. N is at
        // least 1 here, because only k below N gets this far.
        const float growth = 0.002f * m_fFrameTime * 1.5f *
                             std::pow(static_cast<float>(N - k) / static_cast<float>(N), 0.2f);
        m_afItemScale[k] = std::clamp(m_afItemScale[k] + growth, 0.05f, 1.0f);
        const float scale = m_afItemScale[k];

        const int w = static_cast<int>(static_cast<float>(pw) * scale * s);
        const int h = static_cast<int>(static_cast<float>(ph) * scale * s);
        lastWidth = w;
        lastHeight = h;
        const int x0 = static_cast<int>(x - 0.5f * static_cast<float>(w));
        const int x1 = static_cast<int>(x + 0.5f * static_cast<float>(w));
        const int y0 = static_cast<int>(y - 0.5f * static_cast<float>(h));
        const int y1 = static_cast<int>(y + 0.5f * static_cast<float>(h));
        if (x0 <= mouse.x() && mouse.x() < x1 && y0 <= mouse.y() && mouse.y() < y1)
            hover = k;
        // Pictures outside the view skip the drawing only. Their growth is already updated above,
        // so they have the right size when panned into view.
        if (x1 < 0 || x0 > W || y1 < 0 || y0 > H)
            continue;

        // Copied (source mode, full opacity) straight from the caller's picture.
        CopyScaled(m_apBuffers[k], pw, ph, QRect(x0, y0, w, h), &m_FrameImage, &m_vSourceColumns);

        int extra = 0;
        int grey = 0;
        if (hover == k)
        {
            painter.setPen(QPen(Qt::white, 2, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            painter.setOpacity(0.75);
            painter.drawRect(QRect(x0, y0, w, h));
            painter.setOpacity(1.0);
            // Label text grows with the thumbnail, one point per 70 pixels of width. A hovered
            // picture may gain 14 points instead of 12, which shows only from a width of 910 on.
            extra = std::min(14, w / 70);
            grey = 255;
        }
        else
        {
            extra = std::min(12, w / 70);
            grey = 176;
        }
        if (k == m_iCurrentIndex && hover != k)
        {
            // The caller's current choice: a frame in the main colour just outside the picture.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setPen(QPen(currentFrame, 3, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            // The 3 pixel pen is centred on this rectangle, so on the left it covers x0 - 3 to x0
            // - 1 and on the right it starts at x0 + w, leaving the picture's own pixels
            // uncovered.
            painter.drawRect(QRect(x0 - 2, y0 - 2, w + 3, h + 3));
            grey = 255;
        }

        // A caller may hand fewer labels than variants: the rest stay blank.
        if (k >= m_slLabels.size() || m_slLabels.at(k).isEmpty())
            continue;
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        const int pointSize = std::max(1, W / 240 + extra);
        if (font.pointSize() != pointSize)
        {
            font.setPointSize(pointSize);
            painter.setFont(font);
        }
        // The label's layout is kept from frame to frame while its text and size stay.
        SLabelText& text = m_aLabelTexts[k];
        // Laying out text is costly compared with drawing it, so it is redone only on a change.
        // The size changes while a picture grows or the wall zooms.
        if (text.iPointSize != pointSize || text.sText != m_slLabels.at(k))
        {
            text.sText = m_slLabels.at(k);
            text.iPointSize = pointSize;
            text.Text.setText(text.sText);
            text.Text.setTextFormat(Qt::PlainText);
            text.Text.prepare(QTransform(), font);
        }
        // Centred in the label box, whose centre lies 0.45 h above the thumbnail's.
        const QRect box(static_cast<int>(x) - labelLeft, static_cast<int>(y - 0.45f * static_cast<float>(h)) - labelTop,
                        labelWidth, labelHeight);
        const QSizeF size = text.Text.size();
        const QPointF topLeft(box.left() + (box.width() - size.width()) / 2.0,
                              box.top() + (box.height() - size.height()) / 2.0);
        painter.setPen(QColor(16, 16, 16));
        // A dark copy two pixels down and to the right goes first, so that the label stays
        // readable on bright pictures.
        painter.drawStaticText(topLeft + QPointF(2.0, 2.0), text.Text);
        painter.setPen(QColor(grey, grey, grey));
        painter.drawStaticText(topLeft, text.Text);
    }
    // Painting must be finished before the image is turned into a pixmap.
    painter.end();

    // Set only after the whole loop, so doubleClick sees the result of a complete frame.
    m_iHoverIndex = hover;
    HDRPixmapCreator creator(&m_FrameImage);
    // If no pixmap could be made, the view keeps showing the previous frame.
    if (!creator.m_Pixmap.isNull())
        m_pView->setPixmap(creator.m_Pixmap);
}
