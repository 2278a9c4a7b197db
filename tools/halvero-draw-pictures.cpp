// Draws the editor's own pictures: the 16 x 16 icons of the icon theme "silk" that the Silk set has no
// picture for (the logo, the section arrows and the selective painter's modes), the 64 x 64 gradient
// presets, the 32 x 32 cursor pictures, each cursor drawn so that its hot spot lies on the pointing part,
// the heat map's scale, the undo level icons (the Silk set's undo arrow beside a count meter), the
// benchmark's pictures (its test strip of five street views, its gauge dial and the rating stars), and
// the start page's picture among the factory images. The output is committed under ui/resources/ and
// resources/images/; run again after changing a drawing:
//   halvero-draw-pictures ui/resources resources/images
#include <cstring>

#include <QConicalGradient>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QConicalGradient>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>

#include "sample_scene.h"

namespace
{
struct SIcon
{
    const char* pName;
    QRgb colour;
    const char* pGlyph;
};

// The company logo: a rounded tile with a short white mark. Every other icon is a picture of the Silk
// set (ui/resources/icons/silk-icons.txt).
constexpr SIcon kIcons[] = {
    {"Corvana", 0xff3a6ea5, "L"},
};

bool SaveIcon(const QString& folder, const SIcon& icon)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QPen(QColor(icon.colour).darker(150), 1.0));
    p.setBrush(QColor(icon.colour));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15.0, 15.0), 3.0, 3.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qstrlen(icon.pGlyph) > 1 ? 8 : 11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(icon.pGlyph));
    p.end();
    return image.save(folder + QLatin1Char('/') + QLatin1String(icon.pName) + QStringLiteral(".png"));
}

// The logo with news waiting: the logo tile with an orange dot in its upper right corner.
bool SaveNewsIcon(const QString& folder)
{
    QImage image(folder + QStringLiteral("/Corvana.png"));
    if (image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xff8a3d00), 1.0));
    p.setBrush(QColor(0xffff9a1f));
    p.drawEllipse(QPointF(12.0, 4.0), 3.5, 3.5);
    p.end();
    return image.save(folder + QStringLiteral("/CorvanaNews.png"));
}

// The start page's picture, shown on the theme's background colour: three overlapping frames of an
// exposure bracket, dark to bright, over the product's name, all on a transparent ground.
bool SaveStartBackground(const QString& folder)
{
    QImage image(420, 280, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor fills[3] = {QColor(40, 52, 72, 200), QColor(150, 96, 52, 200), QColor(235, 196, 128, 210)};
    for (int i = 0; i < 3; ++i)
    {
        const QRectF frame(70.0 + i * 60.0, 28.0 + i * 22.0, 160.0, 110.0);
        QLinearGradient ground(frame.topLeft(), frame.bottomLeft());
        ground.setColorAt(0.0, fills[i].lighter(125));
        ground.setColorAt(1.0, fills[i]);
        p.setPen(QPen(QColor(255, 255, 255, 150), 2.0));
        p.setBrush(ground);
        p.drawRoundedRect(frame, 8.0, 8.0);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(30);
    p.setFont(font);
    p.setPen(QColor(235, 235, 235, 220));
    p.drawText(QRectF(0, 196, 420, 40), Qt::AlignCenter, QStringLiteral("Lumivex Halvero"));
    font.setBold(false);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(215, 215, 215, 190));
    p.drawText(QRectF(0, 236, 420, 26), Qt::AlignCenter, QStringLiteral("HDR Pro"));
    p.end();
    return image.save(folder + QStringLiteral("/lumivexbackpro.png"));
}

// The arrows of a collapsible section's header: a plain triangle pointing up (open) or down (closed),
// grey, or orange when the section's values were changed.
bool SaveSectionArrow(const QString& folder, const char* name, bool up, bool changed)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour = changed ? QColor(0xe0, 0x8a, 0x2a) : QColor(0x9a, 0x9f, 0xa4);
    p.setPen(QPen(colour.darker(160), 1.0));
    p.setBrush(colour);
    QPolygonF triangle;
    if (up)
        triangle << QPointF(8.0, 3.5) << QPointF(13.5, 11.5) << QPointF(2.5, 11.5);
    else
        triangle << QPointF(2.5, 4.5) << QPointF(13.5, 4.5) << QPointF(8.0, 12.5);
    p.drawPolygon(triangle);
    p.end();
    return image.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The icons of "Undopunkt holen" by the number of undo points: the Silk set's undo arrow, made smaller,
// beside a meter of ten dots in two columns, filled from the bottom for 1 .. 10 points; for more than
// ten every dot is filled red.
bool SaveUndoCountIcon(const QString& folder, const QString& silkFolder, int count, bool more)
{
    const QImage arrow(silkFolder + QStringLiteral("/arrow_undo.png"));
    if (arrow.isNull())
        return false;
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(0, 2, 11, 11), arrow);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor filled = more ? QColor(0xd0, 0x30, 0x20) : QColor(0xe0, 0x8a, 0x2a);
    for (int i = 0; i < 10; ++i)
    {
        // Dot i: column i % 2, row from the bottom i / 2.
        const QRect dot(11 + (i % 2) * 3, 13 - (i / 2) * 3, 2, 2);
        p.fillRect(dot, i < count ? filled : QColor(0x9a, 0x9f, 0xa4, 150));
    }
    p.end();
    const QString name = more ? QStringLiteral("UndoLaden10p") : QString::asprintf("UndoLaden%02d", count);
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Cursors: black outline around a white body, so they show on light and dark images alike.
void Outlined(QPainter& p, const QPainterPath& path)
{
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// An arrow whose tip is at the top-left pixel.
void DrawArrow(QPainter& p)
{
    Outlined(p, Polygon({{0.5, 0.5}, {0.5, 17}, {4.5, 13}, {7.5, 20}, {10, 19}, {7, 12.5}, {12.5, 12.5}}));
}

void DrawHand(QPainter& p, bool closed)
{
    QPainterPath path;
    if (closed)
    {
        path.addRoundedRect(QRectF(2.5, 4.5, 12, 10), 3, 3);
    }
    else
    {
        path.addRoundedRect(QRectF(3.5, 7.5, 10, 8), 3, 3);
        for (int i = 0; i < 4; ++i)
            path.addRoundedRect(QRectF(3.5 + i * 2.6, 1.5, 2.4, 8), 1.2, 1.2);
        path.addRoundedRect(QRectF(0.5, 8.5, 5, 2.4), 1.2, 1.2);
    }
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(path.simplified());
}

// A square picture of side x side on a transparent ground, drawn antialiased, saved as <name>.png.
bool SaveDrawn(const QString& folder, const char* name, int side, const std::function<void(QPainter&)>& draw)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p);
    p.end();
    return image.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

bool SaveCursor(const QString& folder, const char* name, const std::function<void(QPainter&)>& draw)
{
    return SaveDrawn(folder, name, 32, draw);
}

// A round tool outline (brush size) with an arrow at the hot spot (0, 0) and a mark in the middle.
void DrawToolCircle(QPainter& p, const QString& mark, bool stamp)
{
    p.setPen(QPen(Qt::black, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(19, 19), 11, 11);
    p.setPen(QPen(Qt::white, 1.0));
    p.drawEllipse(QPointF(19, 19), 11, 11);
    if (stamp)
    {
        p.setPen(QPen(Qt::black, 1.0, Qt::DotLine));
        p.drawEllipse(QPointF(19, 19), 6, 6);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(9, 9, 20, 20), Qt::AlignCenter, mark);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(Polygon({{0.5, 0.5}, {0.5, 9}, {3, 6.5}, {5.5, 10}, {7, 9}, {5, 5.5}, {8.5, 5.5}}));
}

// The selective painter's pictures: a brush over a round sign (green plus to add, red minus to
// subtract) and, for the clipped modes, a level bar the paint stops at, above the plus or below the
// minus; a tilted bucket for the fill; a soft disc (fill brush), a disc sending out rays (ray-cast
// brush), a colour wheel (pick by colour) and a dark to light disc (pick by luminance).
void DrawSePaBrush(QPainter& p)
{
    p.setPen(QPen(QColor(0x6b, 0x45, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, 1.5), QPointF(8.5, 6.5));
    p.setPen(QPen(QColor(0x8c, 0x90, 0x96), 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8.8, 6.2), QPointF(7.0, 8.0));
    QPainterPath tip;
    tip.moveTo(7.8, 7.2);
    tip.cubicTo(5.5, 6.5, 3.0, 8.5, 1.5, 11.5);
    tip.cubicTo(4.5, 11.0, 6.8, 10.0, 7.8, 7.2);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 0.8));
    p.setBrush(QColor(0x3a, 0x7b, 0xd5));
    p.drawPath(tip);
}

void DrawSePaSign(QPainter& p, bool plus, int bar)
{
    const QColor colour = plus ? QColor(0x2e, 0xa0, 0x3a) : QColor(0xd0, 0x32, 0x2a);
    p.setPen(QPen(colour.darker(150), 0.8));
    p.setBrush(colour);
    p.drawEllipse(QPointF(11.5, 11.5), 4.0, 4.0);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9.3, 11.5), QPointF(13.7, 11.5));
    if (plus)
        p.drawLine(QPointF(11.5, 9.3), QPointF(11.5, 13.7));
    if (bar != 0)
    {
        // The level: a dark bar across the sign's top (up to) or bottom (down to).
        const double y = bar < 0 ? 6.2 : 15.3;
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(7.0, y), QPointF(16.0, y));
    }
}

bool SaveSePaIcon(const QString& folder, const char* name, const std::function<void(QPainter&)>& draw)
{
    return SaveDrawn(folder, name, 16, draw);
}

bool SaveSePaIcons(const QString& folder)
{
    bool ok = true;
    const struct
    {
        const char* pName;
        bool bPlus;
        int iBar;
    } modes[] = {{"SP_paint_add", true, 0},
                 {"SP_paint_add_clip", true, -1},
                 {"SP_paint_sub", false, 0},
                 {"SP_paint_sub_clip", false, 1}};
    for (const auto& mode : modes)
        ok = SaveSePaIcon(folder, mode.pName,
                          [&mode](QPainter& p)
                          {
                              DrawSePaBrush(p);
                              DrawSePaSign(p, mode.bPlus, mode.iBar);
                          }) &&
             ok;
    ok = SaveSePaIcon(folder, "SP_fill_mask",
                      [](QPainter& p)
                      {
                          p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
                          p.setBrush(QColor(0xd8, 0xdc, 0xe0));
                          p.drawPolygon(QPolygonF({{5.5, 4.0}, {12.5, 1.5}, {15.0, 8.5}, {8.0, 11.0}}));
                          p.setBrush(QColor(0x3a, 0x7b, 0xd5));
                          QPainterPath drop;
                          drop.moveTo(4.0, 15.0);
                          drop.cubicTo(0.5, 12.0, 2.0, 8.0, 5.5, 5.5);
                          drop.cubicTo(7.0, 9.0, 7.0, 12.5, 4.0, 15.0);
                          p.drawPath(drop);
                      }) &&
         ok;
    ok = SaveSePaIcon(folder, "SP_mode_fill",
                      [](QPainter& p)
                      {
                          QRadialGradient soft(QPointF(8.0, 8.0), 7.0);
                          soft.setColorAt(0.0, QColor(0x3a, 0x7b, 0xd5));
                          soft.setColorAt(0.6, QColor(0x3a, 0x7b, 0xd5));
                          soft.setColorAt(1.0, QColor(0x3a, 0x7b, 0xd5, 0));
                          p.setPen(Qt::NoPen);
                          p.setBrush(soft);
                          p.drawEllipse(QPointF(8.0, 8.0), 7.0, 7.0);
                      }) &&
         ok;
    ok = SaveSePaIcon(folder, "SP_mode_raycast",
                      [](QPainter& p)
                      {
                          p.setPen(QPen(QColor(0x3a, 0x7b, 0xd5), 1.2, Qt::SolidLine, Qt::RoundCap));
                          for (int i = 0; i < 8; ++i)
                          {
                              const double a = i * 3.14159265358979 / 4.0;
                              p.drawLine(QPointF(8.0 + 3.8 * std::cos(a), 8.0 + 3.8 * std::sin(a)),
                                         QPointF(8.0 + 7.0 * std::cos(a), 8.0 + 7.0 * std::sin(a)));
                          }
                          p.setPen(QPen(QColor(0x1f, 0x4f, 0x94), 0.8));
                          p.setBrush(QColor(0x3a, 0x7b, 0xd5));
                          p.drawEllipse(QPointF(8.0, 8.0), 2.6, 2.6);
                      }) &&
         ok;
    ok = SaveSePaIcon(folder, "SP_create_fromcolor",
                      [](QPainter& p)
                      {
                          QConicalGradient wheel(QPointF(8.0, 8.0), 90.0);
                          const QColor hues[] = {Qt::red,  Qt::yellow, Qt::green,
                                                 Qt::cyan, Qt::blue,   Qt::magenta};
                          for (int i = 0; i < 6; ++i)
                              wheel.setColorAt(i / 6.0, hues[i]);
                          wheel.setColorAt(1.0, Qt::red);
                          p.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
                          p.setBrush(wheel);
                          p.drawEllipse(QPointF(8.0, 8.0), 7.0, 7.0);
                      }) &&
         ok;
    ok = SaveSePaIcon(folder, "SP_create_fromluminance",
                      [](QPainter& p)
                      {
                          QLinearGradient grey(QPointF(1.0, 8.0), QPointF(15.0, 8.0));
                          grey.setColorAt(0.0, Qt::black);
                          grey.setColorAt(1.0, Qt::white);
                          p.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8));
                          p.setBrush(grey);
                          p.drawEllipse(QPointF(8.0, 8.0), 7.0, 7.0);
                      }) &&
         ok;
    return ok;
}
} // namespace

// The gradient presets "Gradient01" .. "Gradient56", 64 x 64: seven shapes (rows of the chooser) in
// eight colour pairs (its columns). Index i has the shape i / 8 and the colours i % 8.
bool SaveGradients(const QString& folder)
{
    struct SPair
    {
        QRgb from;
        QRgb to;
    };
    const SPair pairs[8] = {
        {0xff000000, 0xffffffff}, {0xff1a2a6c, 0xfffdbb2d}, {0xff0b486b, 0xfff56217}, {0xff134e5e, 0xff71b280},
        {0xff5f2c82, 0xff49a09d}, {0xff7b0000, 0xffff9a8b}, {0xff2c3e50, 0xff4ca1af}, {0xff3a1c71, 0xffffaf7b},
    };
    bool ok = true;
    for (int i = 0; i < 56; ++i)
    {
        const int shape = i / 8;
        const QColor from(pairs[i % 8].from);
        const QColor to(pairs[i % 8].to);
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF area(0.5, 0.5, 63.0, 63.0);
        QBrush brush;
        switch (shape)
        {
        case 0: // left to right
        case 1: // top to bottom
        case 2: // diagonal
        {
            const QPointF end = shape == 0 ? QPointF(64, 0) : shape == 1 ? QPointF(0, 64) : QPointF(64, 64);
            QLinearGradient g(QPointF(0, 0), end);
            g.setColorAt(0.0, from);
            g.setColorAt(1.0, to);
            brush = QBrush(g);
            break;
        }
        case 3: // from the middle outwards
        {
            QRadialGradient g(QPointF(32, 32), 45.0);
            g.setColorAt(0.0, to);
            g.setColorAt(1.0, from);
            brush = QBrush(g);
            break;
        }
        case 4: // a band across the middle
        case 5: // a band down the middle
        {
            QLinearGradient g(QPointF(0, 0), shape == 4 ? QPointF(0, 64) : QPointF(64, 0));
            g.setColorAt(0.0, from);
            g.setColorAt(0.5, to);
            g.setColorAt(1.0, from);
            brush = QBrush(g);
            break;
        }
        default: // around the middle
        {
            QConicalGradient g(QPointF(32, 32), 90.0);
            g.setColorAt(0.0, from);
            g.setColorAt(0.5, to);
            g.setColorAt(1.0, from);
            brush = QBrush(g);
            break;
        }
        }
        p.setPen(QPen(QColor(30, 30, 30), 1.0));
        p.setBrush(brush);
        p.drawRoundedRect(area, 4.0, 4.0);
        p.end();
        ok = image.save(folder + QStringLiteral("/Gradient%1.png").arg(i + 1, 2, 10, QLatin1Char('0'))) && ok;
    }
    return ok;
}

// The heat map's scale, 46 x 217 on a transparent ground: a vertical bar from red at the top through
// yellow, green, cyan and blue to violet, ticks beside it and three light bulbs, large at the top,
// middle-sized in the middle and small at the bottom.
bool SaveHeatMapScale(const QString& folder)
{
    QImage image(46, 217, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QRect bar(4, 4, 12, 209);
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    const QColor stops[] = {QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0),
                            QColor(0, 255, 255), QColor(0, 0, 255),  QColor(160, 0, 255)};
    for (int i = 0; i < 6; ++i)
        gradient.setColorAt(i / 5.0, stops[i]);
    p.fillRect(bar, gradient);
    p.setPen(QPen(QColor(20, 20, 20), 1.0));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(230, 230, 230), 1.0));
    for (int i = 0; i <= 10; ++i)
    {
        const int y = bar.top() + i * (bar.height() - 1) / 10;
        p.drawLine(bar.right() + 2, y, bar.right() + (i % 5 == 0 ? 7 : 4), y);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    auto bulb = [&p](QPointF centre, double radius)
    {
        p.setPen(QPen(QColor(40, 40, 40), 1.0));
        p.setBrush(QColor(255, 240, 150));
        p.drawEllipse(centre, radius, radius);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(centre.x() - radius * 0.45, centre.y() + radius * 0.8, radius * 0.9, radius * 0.6));
    };
    bulb(QPointF(33, 20), 9.0);
    bulb(QPointF(33, 108), 6.0);
    bulb(QPointF(33, 196), 3.5);
    p.end();
    return image.save(folder + QStringLiteral("/HeatMapSkala.png"));
}

// The benchmark's test strip, 2560 x 512: five 512 x 512 views of the sample street scene, each from
// another place and exposure, so that every phase of the run works on a picture of its own.
bool SaveBenchmarkStrip(const QString& folder)
{
    struct SView
    {
        float x0;   // left edge in the scene, in image heights
        float zoom; // scene heights per panel
        float y0;   // top edge in the scene
        float ev;   // exposure
    };
    const SView views[5] = {{3.35f, 1.0f, 0.0f, 0.0f},
                            {0.2f, 0.8f, 0.12f, 0.7f},
                            {1.4f, 0.55f, 0.3f, 1.0f},
                            {2.3f, 1.0f, 0.0f, -0.6f},
                            {4.2f, 0.7f, 0.25f, 0.4f}};
    QImage image(2560, 512, QImage::Format_RGB32);
    const auto response = [](float v, float gain)
    { return static_cast<int>(std::pow(std::min(1.0f, std::max(0.0f, v * gain)), 1.0f / 2.2f) * 255.0f + 0.5f); };
    for (int k = 0; k < 5; ++k)
    {
        const SView& v = views[k];
        const float gain = 0.35f * std::exp2(v.ev);
        for (int y = 0; y < 512; ++y)
        {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y)) + 512 * k;
            for (int x = 0; x < 512; ++x)
            {
                SampleScene::SRgb sum = {0, 0, 0};
                for (int j = 0; j < 4; ++j)
                {
                    const float px = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(j & 1)) / 512.0f;
                    const float py = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(j >> 1)) / 512.0f;
                    const SampleScene::SRgb c = SampleScene::Scene(v.x0 + px * v.zoom, v.y0 + py * v.zoom, 5.0f);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
                line[x] = qRgb(response(sum.r * 0.25f, gain), response(sum.g * 0.25f, gain),
                               response(sum.b * 0.25f, gain));
            }
        }
    }
    return image.save(folder + QStringLiteral("/Benchmark1.png"));
}

// The benchmark's gauge, 63 x 63 on a transparent ground: a dark dial with a scale from -120 to +120
// degrees (0 straight up), coloured red through yellow to green, with a tick every 20 degrees.
bool SaveTacho(const QString& folder)
{
    QImage image(63, 63, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(31.5, 31.5);
    p.setPen(QPen(QColor(200, 200, 200), 1.5));
    p.setBrush(QColor(24, 24, 28, 215));
    p.drawEllipse(centre, 30.0, 30.0);
    // Qt's angles run counter-clockwise from three o'clock: -120 .. +120 from the top is 210 .. -30.
    QConicalGradient scale(centre, 90.0);
    scale.setColorAt(0.0, QColor(255, 255, 0));
    scale.setColorAt(1.0 / 3.0, QColor(255, 0, 0));
    scale.setColorAt(2.0 / 3.0, QColor(0, 255, 0));
    scale.setColorAt(1.0, QColor(255, 255, 0));
    p.setPen(QPen(QBrush(scale), 4.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - 25.0, centre.y() - 25.0, 50.0, 50.0), -30 * 16, 240 * 16);
    p.setPen(QPen(QColor(235, 235, 235), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int a = -120; a <= 120; a += 20)
    {
        const double r = a * 3.14159265358979 / 180.0;
        const QPointF dir(std::sin(r), -std::cos(r));
        const double inner = a % 60 == 0 ? 17.0 : 19.5;
        p.drawLine(centre + dir * inner, centre + dir * 22.5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(centre, 3.0, 3.0);
    p.end();
    return image.save(folder + QStringLiteral("/Tacho.png"));
}

// The rating stars, 16 x 16: a five-pointed star filled gold from the left by the given quarters, the
// rest grey ("Star000" to "Star100").
bool SaveStar(const QString& folder, int quarters)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF star;
    for (int i = 0; i < 10; ++i)
    {
        const double r = (i % 2 == 0) ? 7.6 : 3.2;
        const double a = (-90.0 + 36.0 * i) * 3.14159265358979 / 180.0;
        star << QPointF(8.0 + r * std::cos(a), 8.4 + r * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(star);
    path.closeSubpath();
    p.fillPath(path, QColor(150, 150, 150));
    // The quarters are measured across the star's body, where most of its area lies.
    const double filled = quarters == 0 ? 0.0 : quarters == 4 ? 16.0 : 3.5 + 9.0 * quarters / 4.0;
    p.save();
    p.setClipRect(QRectF(0.0, 0.0, filled, 16.0));
    p.fillPath(path, QColor(250, 196, 30));
    p.restore();
    p.setPen(QPen(QColor(90, 70, 20), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.end();
    return image.save(folder + QStringLiteral("/Star%1.png").arg(quarters * 25, 3, 10, QLatin1Char('0')));
}

int main(int argc, char** argv)
{
    static const char* const usage =
        "Usage: halvero-draw-pictures RESOURCES-FOLDER [FACTORY-IMAGES-FOLDER]\n"
        "Draws the editor's own icons, gradients, cursors and benchmark pictures under\n"
        "RESOURCES-FOLDER (and the start page's picture into FACTORY-IMAGES-FOLDER).\n"
        "\n"
        "  -h, --help   this text\n";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("%s", usage);
            return 0;
        }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString icons = root + QStringLiteral("/icons/silk/16x16");
    const QString gradients = root + QStringLiteral("/icons/silk/64x64");
    const QString cursors = root + QStringLiteral("/cursor");
    if (!QDir().mkpath(icons) || !QDir().mkpath(gradients) || !QDir().mkpath(cursors))
    {
        std::fprintf(stderr, "cannot create the output folders under %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const SIcon& icon : kIcons)
        ok = SaveIcon(icons, icon) && ok;
    ok = SaveNewsIcon(icons) && ok;
    // The factory images beside the program folder (resources/images).
    if (argc == 3)
    {
        const QString images = QString::fromLocal8Bit(argv[2]);
        ok = QDir().mkpath(images) && SaveStartBackground(images) && ok;
    }
    // The Silk set's pictures (Debian package famfamfam-silk), or HALVERO_SILK_DIR.
    const QString silk = qEnvironmentVariableIsSet("HALVERO_SILK_DIR") ? qEnvironmentVariable("HALVERO_SILK_DIR")
                                                                         : QStringLiteral("/usr/share/icons/silk/16x16");
    for (int count = 1; count <= 10; ++count)
        ok = SaveUndoCountIcon(icons, silk, count, false) && ok;
    ok = SaveUndoCountIcon(icons, silk, 10, true) && ok;
    ok = SaveSectionArrow(icons, "CollapsableArrowUp", true, false) && ok;
    ok = SaveSectionArrow(icons, "CollapsableArrowDown", false, false) && ok;
    ok = SaveSectionArrow(icons, "CollapsableArrowUp_Changed", true, true) && ok;
    ok = SaveSectionArrow(icons, "CollapsableArrowDown_Changed", false, true) && ok;
    ok = SaveSePaIcons(icons) && ok;

    ok = SaveGradients(gradients) && ok;

    ok = SaveCursor(cursors, "Cursor_Arrow", DrawArrow) && ok;
    // The pipette's tip is at the lower left pixel (0, 31).
    ok = SaveCursor(cursors, "Cursor_Pipette",
                    [](QPainter& p)
                    {
                        Outlined(p, Polygon({{0.5, 31.5}, {2, 25}, {17, 10}, {22, 15}, {7, 30}}));
                        p.setBrush(Qt::black);
                        p.drawRoundedRect(QRectF(18, 3, 8, 12), 2, 2);
                        p.drawEllipse(QPointF(25, 7), 5, 5);
                    }) &&
         ok;
    // Hands: the hot spot (8, 8) lies in the palm.
    ok = SaveCursor(cursors, "Cursor_ClosedHand", [](QPainter& p) { DrawHand(p, true); }) && ok;
    ok = SaveCursor(cursors, "Cursor_OpenHand", [](QPainter& p) { DrawHand(p, false); }) && ok;
    // The cross's centre is the picture's centre (16, 16).
    ok = SaveCursor(cursors, "Cursor_Cross",
                    [](QPainter& p)
                    {
                        p.setRenderHint(QPainter::Antialiasing, false);
                        p.fillRect(QRect(15, 2, 3, 29), Qt::black);
                        p.fillRect(QRect(2, 15, 29, 3), Qt::black);
                        p.fillRect(QRect(16, 3, 1, 27), Qt::white);
                        p.fillRect(QRect(3, 16, 27, 1), Qt::white);
                        p.fillRect(QRect(14, 14, 5, 5), Qt::transparent);
                        p.setCompositionMode(QPainter::CompositionMode_Source);
                        p.fillRect(QRect(15, 15, 3, 3), Qt::transparent);
                        p.fillRect(QRect(16, 16, 1, 1), Qt::black);
                    }) &&
         ok;
    ok = SaveCursor(cursors, "Cursor_Paint",
                    [](QPainter& p) { DrawToolCircle(p, QStringLiteral("+"), false); }) &&
         ok;
    ok = SaveCursor(cursors, "Cursor_PaintStamp",
                    [](QPainter& p) { DrawToolCircle(p, QStringLiteral("+"), true); }) &&
         ok;
    ok = SaveCursor(cursors, "Cursor_Smooth",
                    [](QPainter& p) { DrawToolCircle(p, QStringLiteral("~"), false); }) &&
         ok;
    ok = SaveCursor(cursors, "Cursor_SmoothStamp",
                    [](QPainter& p) { DrawToolCircle(p, QStringLiteral("~"), true); }) &&
         ok;
    ok = SaveCursor(cursors, "Cursor_DeGhost",
                    [](QPainter& p) { DrawToolCircle(p, QStringLiteral("G"), false); }) &&
         ok;
    ok = SaveCursor(cursors, "Cursor_Clear",
                    [](QPainter& p) { DrawToolCircle(p, QStringLiteral("-"), false); }) &&
         ok;
    ok = SaveCursor(cursors, "Cursor_ClearStamp",
                    [](QPainter& p) { DrawToolCircle(p, QStringLiteral("-"), true); }) &&
         ok;
    // Four arrow heads around the hot spot (8, 8).
    ok = SaveCursor(
             cursors, "Cursor_DragDirection",
             [](QPainter& p)
             {
                 Outlined(p, Polygon({{8, 0.5},  {12, 5},    {10, 5},    {10, 6.5},   {14.5, 6.5}, {14.5, 4},
                                      {15.5, 4}, {15.5, 12}, {14.5, 12}, {14.5, 9.5}, {10, 9.5},   {10, 11},
                                      {12, 11},  {8, 15.5},  {4, 11},    {6, 11},     {6, 9.5},    {1.5, 9.5},
                                      {1.5, 12}, {0.5, 12},  {0.5, 4},   {1.5, 4},    {1.5, 6.5},  {6, 6.5},
                                      {6, 5},    {4, 5}}));
                 p.fillRect(QRectF(7.5, 7.5, 1, 1), Qt::black);
             }) &&
         ok;
    // A tilted bucket pouring to the left; the drop's lower tip is the hot spot (10, 21).
    ok = SaveCursor(cursors, "Cursor_Fill",
                    [](QPainter& p)
                    {
                        Outlined(p, Polygon({{13, 8}, {24, 3}, {30, 15}, {19, 20}}));
                        p.setPen(QPen(Qt::black, 1.0));
                        p.setBrush(QColor(40, 90, 200));
                        QPainterPath drop;
                        drop.moveTo(10.5, 21.5);
                        drop.cubicTo(6, 17, 8, 12, 13, 9);
                        drop.cubicTo(15, 14, 14, 18, 10.5, 21.5);
                        p.drawPath(drop);
                    }) &&
         ok;
    const QString images = root + QStringLiteral("/images");
    ok = QDir().mkpath(images) && SaveHeatMapScale(images) && ok;
    ok = SaveBenchmarkStrip(images) && ok;
    ok = SaveTacho(images) && ok;
    for (int quarters = 0; quarters <= 4; ++quarters)
        ok = SaveStar(images, quarters) && ok;
    if (!ok)
    {
        std::fprintf(stderr, "some pictures could not be written\n");
        return 1;
    }
    std::printf("pictures written under %s\n", argv[1]);
    return 0;
}
