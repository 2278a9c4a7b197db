/*
 * Works out where and how large a crop caption stands in its rectangle and paints it there.
 * DrawCropCaption passes the size of the painter's device to CalcCropCaptionLayout, which returns
 * point size, margin, text box and alignment, and paints nothing unless that layout is valid. The
 * optional box comes first and the text over it, both placed by the same layout and font.
 */
#include "kit/crop/CCropCaption.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include "kit/crop/SCropData.h"

namespace GUI {

SCropCaptionLayout CalcCropCaptionLayout(const Helper::SRangedRect<int>& rect, unsigned int uiTextSize,
                                         bool bTextBottom, const QSize& device)
{
    SCropCaptionLayout out;
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0)
        return out;
    static const float kDivisors[3] = {40.0f, 30.0f, 20.0f};
    if (uiTextSize > 2)
        return out;
    // The shorter side sets the size: a 400 x 300 rectangle at size index 1 gives 300 / 30 = 10
    // points.
    out.fPointSize = Helper::MathMax(static_cast<float>(Helper::MathMin(w, h)) / kDivisors[uiTextSize], 0.01f);
    // A twentieth of the height, at least one pixel, is kept free above and below: height 300
    // gives 15 and leaves 270 for the text. At height 1 or 2 nothing is left, so bValid stays
    // false.
    out.iMargin = Helper::MathMax(h / 20, 1);
    out.rcText = QRect(rect.Left(), rect.Top() + out.iMargin, Helper::MathMin(w, device.width()),
                       Helper::MathMin(h - 2 * out.iMargin, device.height()));
    out.iAlignment = bTextBottom ? (Qt::AlignHCenter | Qt::AlignBottom) : (Qt::AlignHCenter | Qt::AlignTop);
    out.bValid = out.rcText.width() > 0 && out.rcText.height() > 0;
    return out;
}

void DrawCropCaption(QPainter& painter, const Helper::SRangedRect<int>& rect, const SCropData& data,
                     bool bBackground)
{
    QPaintDevice* device = painter.device();
    if (!device)
        return;
    const SCropCaptionLayout layout =
        CalcCropCaptionLayout(rect, data.uiTextSize, data.bTextBottom, QSize(device->width(), device->height()));
    if (!layout.bValid)
        return;
    painter.save();
    QFont font(data.strFont);
    font.setPointSizeF(static_cast<double>(layout.fPointSize));
    // Whole pixels only: the save path takes every pixel that is not black for caption.
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (bBackground && !data.strText.isEmpty() && data.bTextBackground)
    {
        const QFontMetrics metrics(font, device);
        QRect box = metrics.boundingRect(layout.rcText, layout.iAlignment, data.strText);
        const float s = layout.fPointSize;
        // The box outgrows the text by fractions of the point size and is cut at the rectangle's
        // edges: at 20 points by 7 pixels left, 5 right, 4 up and 3 down.
        box.setLeft(Helper::MathMax(box.left() - Helper::MathRound(0.35f * s), rect.Left()));
        box.setRight(Helper::MathMin(box.right() + Helper::MathRound(0.25f * s), rect.Right()));
        box.setTop(Helper::MathMax(box.top() - Helper::MathRound(0.2f * s), rect.Top()));
        box.setBottom(Helper::MathMin(box.bottom() + Helper::MathRound(0.15f * s), rect.Bottom()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(QColor(64, 64, 64, 128), Qt::SolidPattern));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawRect(box);
    }
    if (!data.strText.isEmpty())
    {
        painter.setPen(QColor(255, 255, 255, 255));
        painter.setBrush(Qt::NoBrush);
        // Source mode replaces pixels instead of blending, so the text is opaque white over the
        // translucent box too.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawText(layout.rcText, layout.iAlignment, data.strText);
    }
    painter.restore();
}

} // namespace GUI
