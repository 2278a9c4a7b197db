/*
 * Paints a picture stretched over the whole label and lays the navigator, the heat map scale and
 * the progress messages on top, in that order. Two coordinate systems meet here: overlays are
 * placed in viewport coordinates and pass through FromViewport, while mouse and wheel positions
 * are scaled from label to picture pixels before they are emitted. Drag state is read from the
 * owning scroll area, and the MP_UI_ getters are queried again on every paint, so a change there
 * shows only after a repaint.
 */
#include "preview/HDRPreviewLabel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <new>

#include "exposure/CExposure.h"
#include "preview/HDRPositionPicker.h"
#include "preview/HDRPreviewScrollArea.h"
#include "MP_calc.h"
#include "views/MP_views.h"

_QPreviewLabel* g_pPreviewImage = nullptr;

namespace
{
// 105 / 7 gives 15 screen pixels per magnified cell. The odd cell count leaves a true centre pixel
// with three neighbours on each side.
constexpr int kMagnifierSize = 105;
constexpr int kMagnifierCells = 7;
constexpr int kScaleMargin = 20;

// Both conditions must hold: the picking mode alone does not count while no override cursor is
// set.
bool ColourBeingPicked()
{
    return QApplication::overrideCursor() && HDRPositionPicker::s_ePickingMode == HDRPositionPicker::eColour;
}
} // namespace

// With a parent that is not a _QScrollArea the cast yields null; the label then still paints the
// picture, but no navigator and no messages. Mouse tracking is needed so that moves arrive without
// a pressed button.
_QPreviewLabel::_QPreviewLabel(QWidget* parent) : QLabel(parent)
{
    m_pOwnerScrollArea = qobject_cast<_QScrollArea*>(parent);
    setMouseTracking(true);
    m_pMagnifier = new QLabel(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    m_pMagnifier->setFixedSize(kMagnifierSize, kMagnifierSize);
    m_pMagnifier->hide();
    m_HeatmapScale.load(QStringLiteral(":/images/HeatMapSkala.png"));
}

// The magnifier is a top-level window without a parent, so Qt would not delete it along with the
// label. The global pointer is cleared only if it still names this label, which leaves a
// successor's registration intact.
_QPreviewLabel::~_QPreviewLabel()
{
    delete m_pMagnifier;
    if (g_pPreviewImage == this)
        g_pPreviewImage = nullptr;
}

QString _QPreviewLabel::GenerationTitle(int mode, float progress)
{
    QString text;
    if (mode == 1)
        text = tr("Vorschaubilder werden erzeugt");
    else if (mode == 2)
        text = tr("Galerie wird erstellt");
    else
        return QString();
    // The percentage is padded to three places and, unlike the dots of the subtitle, not clamped:
    // 0.42 ends in " 42%".
    return text + QString::asprintf(" ... %3.0f%%", static_cast<double>(100.0f * progress));
}

QString _QPreviewLabel::GenerationSubtitle(int mode, float progress)
{
    QString text;
    if (mode == 1)
        text = tr("Bitte einen Moment Geduld");
    else if (mode == 2)
        text = tr("ESC zum abbrechen");
    // One pair of dots per tenth of progress; a progress outside 0..1 draws at most ten.
    const int pairs = std::clamp(static_cast<int>(10.0f * progress), 0, 10);
    // A progress of 0.35 gives three pairs, one dot of each pair on either side of the text.
    for (int i = 0; i < pairs; ++i)
        text = QStringLiteral(". ") + text + QStringLiteral(" .");
    return text;
}

QString _QPreviewLabel::RemainingTimeText(float progress, float milliseconds)
{
    // Written as negated comparisons so that NaN is rejected too; a zero progress would otherwise
    // divide by zero below.
    if (!(progress > 0.0f) || !(milliseconds > 0.0f))
        return QString();
    // The elapsed time is taken as ten percent longer than measured.
    const int seconds = static_cast<int>(milliseconds * 1.1f / 1000.0f * (1.0f - progress) / progress) + 1;
    // For example, 30000 ms at progress 0.25 count as 33 s, times 0.75 / 0.25 makes 99, plus 1
    // makes 100: one minute and 40 seconds. The added second keeps the text from showing zero when
    // the run is nearly done.
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    QString text = tr("verbleibende Berechnungszeit") + QStringLiteral(": ");
    if (minutes >= 2)
        text += QString::asprintf("%d", minutes) + QLatin1Char(' ') + tr("Minuten") + QLatin1Char(' ');
    else if (minutes == 1)
        text += QString::asprintf("%d", 1) + QLatin1Char(' ') + tr("Minute") + QLatin1Char(' ');
    text += QString::asprintf("%d", rest) + QLatin1Char(' ') + tr("Sekunden");
    return text;
}

// Subtracts the label's position in its parent, which is negative once the picture is scrolled:
// with the label at x = -300, viewport x 20 becomes label x 320.
QPoint _QPreviewLabel::FromViewport(int x, int y) const
{
    return mapFromParent(QPoint(x, y));
}

// The black copy, shifted by two pixels each way, must be drawn first so that the coloured text
// lies over it. The text is centred in a box starting at viewport y 30, so a larger height moves
// it down by half the increase.
void _QPreviewLabel::DrawShadowedText(QPainter& p, const QString& text, int pointSize, int height,
                                      const QColor& colour)
{
    if (!m_pOwnerScrollArea)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    p.setFont(font);
    const int width = m_pOwnerScrollArea->width();
    p.setPen(QColor(0, 0, 0, 255));
    p.drawText(QRect(FromViewport(2, 32), QSize(width, height)), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(QRect(FromViewport(0, 30), QSize(width, height)), Qt::AlignCenter, text);
}

// Without a picture nothing is painted at all, not even the messages.
void _QPreviewLabel::paintEvent(QPaintEvent*)
{
    const QPixmap pm = pixmap();
    if (pm.isNull())
        return;
    const int PW = pm.width(), PH = pm.height();
    const int LW = width(), LH = height();
    const int AW = m_pOwnerScrollArea ? m_pOwnerScrollArea->width() : LW;
    const int AH = m_pOwnerScrollArea ? m_pOwnerScrollArea->height() : LH;

    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform, MP_UI_GetDisplayQualityMode() == 1);
    p.drawPixmap(QRect(0, 0, LW, LH), pm, QRect(0, 0, PW, PH));

    // Navigator: an overview of the whole picture with the visible part marked, while it is dragged.
    const _QScrollArea* area = m_pOwnerScrollArea;
    const bool larger = AW < LW || LH > AH;
    // Once shown, the navigator stays for the rest of the press even if the drag distance drops
    // back to 24 or less. Releasing, or a picture that fits the area, takes the else branch and
    // resets the flag.
    if (area && area->m_bPressed && larger &&
        (m_bNavigatorShown || area->m_bLeftPressed || area->m_iDragDistanceSq > 24))
    {
        m_bNavigatorShown = true;
        int nw = std::clamp(static_cast<int>(static_cast<float>(AW) * 0.35f), 0, PW);
        int nh = std::clamp(static_cast<int>(static_cast<float>(AH) * 0.35f), 0, PH);
        IExposure::GetScaledSize(nw, nh, static_cast<unsigned>(PW), static_cast<unsigned>(PH));
        if (nw <= 0 || nh <= 0)
        {
            nw = PW;
            nh = PH;
        }
        // Aims at 20 pixels from the lower left corner of the viewport. The two checks below pull
        // the box back into a label smaller than the viewport: with LH 400 and nh 200, a y0 above
        // 183 becomes 180.
        QPoint origin = FromViewport(20, AH - nh - 20);
        int x0 = origin.x(), y0 = origin.y();
        if (x0 < 0)
            x0 = 20;
        if (y0 > LH - nh - 17)
            y0 = LH - nh - 20;
        // The fast pass to twice the target size keeps the smooth pass small, since this runs on
        // every paint of a drag.
        const QPixmap thumb = pm.scaled(2 * nw, 2 * nh, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                  .scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(QRect(x0, y0, nw, nh), thumb);
        p.setPen(QPen(QBrush(QColor(31, 31, 31, 255)), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // The half transparent black has to be blended to dim the thumbnail; in Source mode it
        // would replace the pixels instead.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillRect(QRect(x0, y0, nw, nh), QColor(0, 0, 0, 128));
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x0 - 1, y0 - 1, nw, nh));

        // The visible part is clipped to the label and then scaled to the thumbnail. With LW 2000,
        // nw 350 and a 1000 wide viewport scrolled by 500, the range 500 to 1500 becomes 87 to
        // 262.
        QPoint v0 = FromViewport(0, 0);
        QPoint v1 = FromViewport(AW, AH);
        const float vx0 = static_cast<float>(std::max(v0.x(), 0)),
                    vy0 = static_cast<float>(std::max(v0.y(), 0));
        const float vx1 = static_cast<float>(std::min(v1.x(), LW)),
                    vy1 = static_cast<float>(std::min(v1.y(), LH));
        const float lw = static_cast<float>(LW), lh = static_cast<float>(LH);
        const int ax = static_cast<int>(vx0 / lw * static_cast<float>(nw));
        const int ay = static_cast<int>(vy0 / lh * static_cast<float>(nh));
        const int bx = static_cast<int>(static_cast<float>(nw) * vx1 / lw);
        const int by = static_cast<int>(static_cast<float>(nh) * vy1 / lh);
        p.setPen(QPen(QBrush(QColor(224, 224, 255, 255)), 2.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Redraws the visible part from the undimmed thumbnail, so it stands out against the
        // darkened rest.
        p.drawPixmap(QRect(x0 + ax, y0 + ay, bx - ax, by - ay), thumb, QRect(ax, ay, bx - ax, by - ay));
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawRect(QRect(x0 + ax, y0 + ay, bx - ax - 1, by - ay - 1));
    }
    else
        m_bNavigatorShown = false;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // The heat map's scale sits inside the lower right corner of the visible part of the picture.
    if (MP_UI_GetHeatmapMode() != 0 && !m_HeatmapScale.isNull())
    {
        // A label narrower or lower than the area is taken as centred in it: with AW 1000 and LW
        // 600, X becomes 800, the label's right edge.
        int X = AW, Y = AH;
        if (AW > LW)
            X -= (AW - LW) / 2;
        if (AH > LH)
            Y -= (AH - LH) / 2;
        const QPoint c = FromViewport(X, Y);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(c.x() - kScaleMargin - m_HeatmapScale.width(),
                           c.y() - kScaleMargin - m_HeatmapScale.height()),
                    m_HeatmapScale);
    }

    // Compensates for the centring of a low label. With AH 800 and LH 600, e is 200 and the label
    // starts at y 100; a box of height 30 + 200 then starts at label y -70 and has its middle at
    // 45, just as it would with e = 0.
    const int e = std::max(AH - LH, 0);
    const int block = MP_UI_GetBlockUserMode();
    if (block > 0)
    {
        // Block modes above 1 pass an empty string and so draw no text.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        DrawShadowedText(p, block == 1 ? tr("Geisterbild Optimierung wird durchgeführt") : QString(), 18,
                         30 + e, QColor(255, 255, 255, 255));
    }
    const int generation = MP_UI_GetShowPreviewGenerationMode();
    if (generation > 0)
    {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const float progress = MP_UI_GetPreviewGenerationProgress();
        // The heights 30, 72 and 114 grow by 42, which places the three centred rows 21 pixels
        // apart.
        DrawShadowedText(p, GenerationTitle(generation, progress), 18, 30 + e, QColor(255, 255, 255, 255));
        DrawShadowedText(p, GenerationSubtitle(generation, progress), 12, 72 + e, QColor(255, 255, 192, 255));
        const QString remaining = RemainingTimeText(progress, MP_UI_GetPreviewGenerationProgressTime());
        if (!remaining.isEmpty())
            DrawShadowedText(p, remaining, 11, 114 + e, QColor(255, 255, 255, 255));
    }
}

void _QPreviewLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
}

void _QPreviewLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
}

void _QPreviewLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPixmap pm = pixmap();
    if (!pm.isNull() && width() > 0)
    {
        // The ratio of the widths serves both axes, which relies on the label keeping the
        // picture's aspect ratio. A 3000 pixel wide picture in a 1500 pixel label gives 2, so x
        // 100 reports 200.
        const float r = static_cast<float>(pm.width()) / static_cast<float>(width());
        const QPointF at = event->position();
        const int px = static_cast<int>(static_cast<float>(at.x()) * r);
        const int py = static_cast<int>(static_cast<float>(at.y()) * r);
        QRgb colour = 0;
        // Only one pixel is copied, which avoids converting the whole picture on every move.
        // Outside the picture the signal still goes out, with colour 0.
        if (px >= 0 && py >= 0 && px < pm.width() && py < pm.height())
            colour = pm.copy(px, py, 1, 1).toImage().pixel(0, 0);
        emit moveSignal(QPoint(px, py), colour);
        if (ColourBeingPicked())
            UpdateMagnifier(pm, px, py, event->globalPosition().toPoint());
        else
            m_pMagnifier->hide();
    }
    QLabel::mouseMoveEvent(event);
}

void _QPreviewLabel::UpdateMagnifier(const QPixmap& pm, int px, int py, const QPoint& globalPos)
{
    const int PW = pm.width(), PH = pm.height();
    // The block stays inside the picture: its centre keeps three pixels from every edge.
    const int cx = std::max(3, std::min(px, PW - 4));
    // In a picture 100 pixels high, py 99 gives 96, so rows 93 to 99 are read. Taking the maximum
    // last makes the block start at 0 in pictures smaller than seven pixels.
    const int cy = std::max(3, std::min(py, PH - 4));
    // A failed allocation yields null: the magnifier then keeps its former content but still
    // follows the pointer, and delete[] accepts the null.
    uint32_t* block = new (std::nothrow) uint32_t[kMagnifierCells * kMagnifierCells];
    uint32_t* out = new (std::nothrow) uint32_t[kMagnifierSize * kMagnifierSize];
    if (block && out)
    {
        const QImage source = pm.copy(cx - 3, cy - 3, kMagnifierCells, kMagnifierCells).toImage();
        for (int y = 0; y < kMagnifierCells; ++y)
            for (int x = 0; x < kMagnifierCells; ++x)
            {
                const int sx = cx - 3 + x, sy = cy - 3 + y;
                // Pictures smaller than the block show black beyond their edges.
                block[y * kMagnifierCells + x] =
                    sx >= 0 && sy >= 0 && sx < PW && sy < PH ? source.pixel(x, y) : 0xff000000u;
            }
        MP_UI_previewPixelGrid(kMagnifierSize, kMagnifierSize, kMagnifierCells, kMagnifierCells, block, out);
        // The image only wraps the buffer, so out may be freed only after the pixmap has been made
        // from it.
        const QImage grid(reinterpret_cast<const uchar*>(out), kMagnifierSize, kMagnifierSize,
                          kMagnifierSize * 4, QImage::Format_ARGB32);
        m_pMagnifier->setPixmap(QPixmap::fromImage(grid));
    }
    delete[] block;
    delete[] out;
    m_pMagnifier->move(globalPos + QPoint(10, 10));
}

void _QPreviewLabel::wheelEvent(QWheelEvent* event)
{
    const QPixmap pm = pixmap();
    // Without a picture or width the ratio falls back to 1, and the zoom request is still emitted
    // with the plain label position.
    const float r =
        width() > 0 && !pm.isNull() ? static_cast<float>(pm.width()) / static_cast<float>(width()) : 1.0f;
    const QPointF at = event->position();
    emit wheelZoom(event->angleDelta().y(), QPoint(static_cast<int>(static_cast<float>(at.x()) * r),
                                                   static_cast<int>(static_cast<float>(at.y()) * r)));
    // The view never scrolls by the wheel.
    event->accept();
}

void _QPreviewLabel::enterEvent(QEnterEvent* event)
{
    // This is where the magnifier becomes visible; mouse moves only refresh, shift or hide it.
    m_pMagnifier->setVisible(ColourBeingPicked());
    QLabel::enterEvent(event);
}

void _QPreviewLabel::leaveEvent(QEvent* event)
{
    emit leaveSignal();
    // Being a window of its own, the magnifier would otherwise stay on screen after the pointer
    // has left.
    m_pMagnifier->hide();
    QLabel::leaveEvent(event);
}
