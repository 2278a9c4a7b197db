// Overlay primitives with a one-pixel dark shadow (visible on any image), text shortening, size texts,
// mouse-button tests, size and layout adjustments and a recursive folder copy.
#pragma once

#include <QFont>
#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

// The functions below take these classes by reference or pointer only, so naming them is enough
// here; a caller that uses their members includes the Qt headers itself.
class QPainter;
class QPixmap;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace Helper {
// A const at namespace scope is private to each source file by default; extern makes all users
// share one definition.
extern const char* const pcUNKNOWN;
extern const char* const pcEMPTY;

bool CopyPath(const QString& source, const QString& destination, bool overwrite);
QString GetAppDataPath();
} // namespace Helper

namespace GUI {
extern const char* const pcUTF8_PER_MILL;

void DrawEllipse(QPainter& painter, const QPoint& centre, int radius);
void DrawArc(QPainter& painter, const QPoint& centre, int radius, int startAngle, int spanAngle);
void DrawCross(QPainter& painter, const QPointF& centre, float size);
void DrawShadowedEllipse(QPainter& painter, const QPoint& centre, int radius, int shadowWidth);
void DrawShadowedArc(QPainter& painter, const QPoint& centre, int radius, int startAngle, int spanAngle,
                     int shadowWidth);
void DrawShadowedArc(QPainter& painter, const QRect& rect, int startAngle, int spanAngle, int shadowWidth);
void DrawShadowedLine(QPainter& painter, const QLine& line, int shadowWidth);
void DrawShadowedCross(QPainter& painter, const QPointF& centre, float size, int shadowWidth);
void DrawShadowedText(QPainter& painter, int x, int y, const QString& text);
void DrawPolygon(QPainter& painter, const QPoint* points, int count);

QString SplitString(const QString& text, const QString& separator, int n);
QString TruncateString(const QString& text, const QString& separator, const QFont& font, int width);
QString CreateMemorySizeString(unsigned long bytes);

bool IsActionButton(Qt::MouseButton button);
bool IsContextButton(Qt::MouseButton button);
// Takes the whole set of buttons held down, as a mouse event's buttons() gives it, while the two
// tests above take the single button from button().
bool IsActionButtonPressed(Qt::MouseButtons buttons);
bool IsPixmapValid(const QPixmap* pixmap);
int AdjustHeight(int h);
int AdjustWidth(int w);
// One overload per concrete layout class: a pointer held as QLayout or QBoxLayout matches none of
// them and has to be cast first.
void AdjustLayout(QGridLayout* layout);
void AdjustLayout(QHBoxLayout* layout);
void AdjustLayout(QVBoxLayout* layout);
} // namespace GUI
