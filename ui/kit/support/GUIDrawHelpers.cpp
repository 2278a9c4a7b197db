/*
 * Copies file trees, paints shapes and text with a shadow, shortens strings and adapts sizes for
 * the user interface. The shadowed painters share one scheme: they save the painter, draw one
 * pixel right and down with a dark copy of the caller's pen, draw again in place with the caller's
 * own pen, and restore the painter. The string helpers build on each other too, TruncateString
 * measuring the candidates that SplitString makes.
 */
#include "kit/support/GUIDrawHelpers.h"

#include "kit/support/Helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QVBoxLayout>

namespace Helper {
const char* const pcUNKNOWN = "___UNKNOWN___";
const char* const pcEMPTY = "___EMPTY___";

bool CopyPath(const QString& source, const QString& destination, bool overwrite)
{
    // A folder is merged into an existing destination entry by entry, each through this same
    // function. The first failure ends the copy, and what was copied until then stays.
    const QFileInfo info(source);
    if (info.isDir()) {
        const QFileInfo dest(destination);
        if (!dest.exists()) {
            QDir parent = dest.absoluteDir();
            // mkdir creates a single level, so the folder that is to hold the destination must
            // already exist.
            if (!parent.mkdir(dest.fileName()))
                return false;
        }
        const QDir dir(source);
        // Hidden entries are listed only on request, and the dot entries must stay out, or the
        // recursion would enter the same folder again and again.
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& name : entries)
            if (!CopyPath(source + "/" + name, destination + "/" + name, overwrite))
                return false;
        return true;
    }
    if (QFileInfo::exists(destination)) {
        // A file already there counts as success when overwrite is off, so a repeated copy only
        // adds what is absent.
        if (!overwrite)
            return true;
        // QFile::copy does not replace an existing file, so the old one has to go first.
        if (!QFile::remove(destination))
            return false;
    }
    return QFile::copy(source, destination);
}

QString GetAppDataPath() { return QString(); }
} // namespace Helper

namespace GUI {
const char* const pcUTF8_PER_MILL = "\xE2\x80\xB0";

namespace {
const QColor kShadow(0x2E, 0x2E, 0x2E);

QPen ShadowPen(const QPainter& painter, int width)
{
    QPen pen = painter.pen();
    pen.setColor(kShadow);
    // A width of 0 or less keeps the width of the caller's pen.
    if (width > 0)
        pen.setWidth(width);
    return pen;
}
} // namespace

void DrawEllipse(QPainter& painter, const QPoint& c, int r)
{
    if (r < 1)
        return;
    // A QRect made from two corners includes both, so the box is 2 * r + 1 wide with c in its
    // middle: r = 5 gives 11.
    painter.drawEllipse(QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r)));
}

void DrawArc(QPainter& painter, const QPoint& c, int r, int start, int span)
{
    if (r < 1)
        return;
    // start and span are whole degrees, while QPainter counts in sixteenths of a degree: 90
    // becomes 1440. Positive angles run counter-clockwise.
    painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1), start * 16, span * 16);
}

void DrawCross(QPainter& painter, const QPointF& centre, float s)
{
    const float h = s / 2.0f;
    const float x = static_cast<float>(centre.x());
    const float y = static_cast<float>(centre.y());
    using Helper::MathRound;
    // s is the side of the square whose diagonals are drawn: s = 6 round (10, 10) runs from (7, 7)
    // to (13, 13) and from (13, 7) to (7, 13).
    painter.drawLine(QPoint(MathRound(x - h), MathRound(y - h)), QPoint(MathRound(x + h), MathRound(y + h)));
    painter.drawLine(QPoint(MathRound(x + h), MathRound(y - h)), QPoint(MathRound(x - h), MathRound(y + h)));
}

void DrawShadowedEllipse(QPainter& painter, const QPoint& c, int r, int w)
{
    painter.save();
    const QPen pen = painter.pen();
    // w applies to the shadow alone; the shape itself keeps the caller's pen width.
    painter.setPen(ShadowPen(painter, w));
    DrawEllipse(painter, c + QPoint(1, 1), r);
    painter.setPen(pen);
    DrawEllipse(painter, c, r);
    painter.restore();
}

void DrawShadowedArc(QPainter& painter, const QPoint& c, int r, int start, int span, int w)
{
    painter.save();
    const QPen pen = painter.pen();
    painter.setPen(ShadowPen(painter, w));
    DrawArc(painter, c + QPoint(1, 1), r, start, span);
    painter.setPen(pen);
    DrawArc(painter, c, r, start, span);
    painter.restore();
}

void DrawShadowedArc(QPainter& painter, const QRect& rect, int start, int span, int w)
{
    painter.save();
    const QPen pen = painter.pen();
    // QRect's bottomRight is the last pixel inside, so this QRectF is one smaller each way: 11
    // pixels across become 10.0.
    const QRectF r = QRectF(QPointF(rect.topLeft()), QPointF(rect.bottomRight()));
    painter.setPen(ShadowPen(painter, w));
    painter.drawArc(r.translated(1, 1), start * 16, span * 16);
    painter.setPen(pen);
    painter.drawArc(r, start * 16, span * 16);
    painter.restore();
}

void DrawShadowedLine(QPainter& painter, const QLine& line, int w)
{
    painter.save();
    const QPen pen = painter.pen();
    painter.setPen(ShadowPen(painter, w));
    painter.drawLine(line.translated(1, 1));
    painter.setPen(pen);
    painter.drawLine(line);
    painter.restore();
}

void DrawShadowedCross(QPainter& painter, const QPointF& centre, float size, int w)
{
    painter.save();
    const QPen pen = painter.pen();
    painter.setPen(ShadowPen(painter, w));
    DrawCross(painter, centre + QPointF(1, 1), size);
    painter.setPen(pen);
    DrawCross(painter, centre, size);
    painter.restore();
}

void DrawShadowedText(QPainter& painter, int x, int y, const QString& text)
{
    painter.save();
    const QPen pen = painter.pen();
    QPen shadow = pen;
    shadow.setColor(kShadow);
    painter.setPen(shadow);
    // As in QPainter::drawText, x and y give the left end of the baseline, not a top corner.
    painter.drawText(x + 1, y + 1, text);
    painter.setPen(pen);
    painter.drawText(x, y, text);
    painter.restore();
}

void DrawPolygon(QPainter& painter, const QPoint* points, int count)
{
    if (count <= 0 || !points)
        return;
    QPolygon outline(count);
    for (int i = 0; i < count; ++i)
        outline[i] = points[i];
    painter.save();
    const QPen pen = painter.pen();
    // The fill sits one pixel right and down, but never outside the outline.
    QPolygon fill = outline.translated(1, 1);
    // Each corner is tested on its own. For the square (0,0), (10,0), (10,10), (0,10) only the
    // first moves, to (1,1); the other three would land outside and stay put.
    for (int i = 0; i < count; ++i)
        if (!outline.containsPoint(fill[i], Qt::OddEvenFill))
            fill[i] = outline[i];
    painter.setPen(Qt::NoPen);
    // Filled with the brush the caller has set, which is cleared below so that the outline does
    // not paint over it.
    painter.drawPolygon(fill, Qt::OddEvenFill);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline, Qt::OddEvenFill);
    painter.restore();
}

QString SplitString(const QString& text, const QString& separator, int n)
{
    if (n >= text.length())
        return text;
    if (n <= 1)
        return QString();
    // n counts the characters kept, without the separator, and an odd one goes to the tail:
    // "abcdefgh" with "..." and n = 5 gives "ab...fgh".
    const int head = n / 2;
    return text.left(head) + separator + text.right(n - head);
}

QString TruncateString(const QString& text, const QString& separator, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    // Two average characters are held back from the width as a reserve.
    const int available = width - 2 * metrics.averageCharWidth();
    if (available <= 0)
        return QString();
    // Counting down from the full length makes the first fit the longest one. Below n = 2 the
    // candidate is empty and fits, so a text too wide even with two characters kept comes out
    // empty.
    for (int n = text.length(); n >= 0; --n) {
        const QString candidate = SplitString(text, separator, n);
        if (metrics.horizontalAdvance(candidate) <= available)
            return candidate;
    }
    return QString();
}

QString CreateMemorySizeString(unsigned long bytes)
{
    float m = static_cast<float>(bytes) / 1048576.0f;
    QString unit = "MB";
    // The unit is chosen before rounding, so 999.96 MB reads "1000 MB".
    if (m >= 1000.0f) {
        // GB begins at 1000 MB but divides by 1024, so exactly 1000 MB becomes 0.977 and reads "1
        // GB".
        m /= 1024.0f;
        unit = "GB";
    }
    return QString("%1 %2").arg(static_cast<double>(Helper::MathRound(m, 1)), 0, 'g', 6).arg(unit);
}

bool IsActionButton(Qt::MouseButton button) { return button == Qt::LeftButton; }
bool IsContextButton(Qt::MouseButton button) { return button == Qt::RightButton; }
bool IsActionButtonPressed(Qt::MouseButtons buttons) { return buttons.testFlag(Qt::LeftButton); }
bool IsPixmapValid(const QPixmap* pixmap) { return pixmap && !pixmap->isNull(); }

// The Linux build follows the rules for the larger default fonts of the desktop platforms.
int AdjustHeight(int h) { return Helper::MathRound(static_cast<float>(h) * 1.3f); }
// Widths also get six pixels on top of the scaling: 100 becomes 136, where AdjustHeight gives 130.
int AdjustWidth(int w) { return Helper::MathRound(static_cast<float>(w) * 1.3f) + 6; }
void AdjustLayout(QGridLayout* layout) { if (layout) layout->setSpacing(20); }
void AdjustLayout(QHBoxLayout* layout) { if (layout) layout->setSpacing(20); }
void AdjustLayout(QVBoxLayout* layout) { if (layout) layout->setSpacing(4); }

} // namespace GUI
