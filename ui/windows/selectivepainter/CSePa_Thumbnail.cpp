/*
 * Draws button icons lazily: Set and Clear record what should be shown, and SetIcon draws when the
 * wanted kind differs from m_eShownKind. Setting m_eShownKind to eICON_NONE is how new parameters
 * or a new size force a redraw of the same kind. The two SePa helpers that fit and scale 16-bit
 * pictures also serve the radar.
 */
#include "windows/selectivepainter/CSePa_Thumbnail.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <vector>

#include "services/HDRPixmapCreator.h"
#include "sampling/MP_zoom.h"
#include "views/MP_views.h"

namespace SePa
{
// Keeps the full height when the target is wider than the source's aspect, the full width when it
// is narrower, and both when they agree. 400 x 200 into 100 x 100 has aspects 2 and 1, so the
// height becomes floor(50 + 0.5) = 50. Input with a side below 1 gives 0 x 0.
Helper::CSize FitSize(const QSize& src, const QSize& into)
{
    int fw = into.width();
    int fh = into.height();
    if (src.width() < 1 || src.height() < 1 || fw < 1 || fh < 1)
        return Helper::CSize(0, 0);
    const float a = static_cast<float>(src.width()) / static_cast<float>(src.height());
    const float ia = static_cast<float>(fw) / static_cast<float>(fh);
    if (ia > a)
        fw = static_cast<int>(std::floor(a * static_cast<float>(fh) + 0.5f));
    else if (ia < a)
        fh = static_cast<int>(std::floor(static_cast<float>(fw) / a + 0.5f));
    return Helper::CSize(fw, fh);
}

QPixmap ScaledPicturePixmap(const Helper::SImageMetric& image, const Helper::CSize& fitted)
{
    const int fw = fitted.width();
    const int fh = fitted.height();
    // Three 16-bit channels per pixel. The sizes are not checked here; both callers reject a side
    // below 1 beforehand.
    std::vector<std::uint16_t> scaled(static_cast<size_t>(fw) * static_cast<size_t>(fh) * 3u);
    MP_MT_zoomPreviewPicture(image.buffer, scaled.data(), static_cast<float>(fw), static_cast<float>(fh),
                             static_cast<float>(fw), static_cast<float>(image.size.width()),
                             static_cast<float>(image.size.height()), 0.0f, 0.0f,
                             static_cast<float>(image.size.width()), static_cast<float>(image.size.height()));
    std::vector<std::uint32_t> argb(static_cast<size_t>(fw) * static_cast<size_t>(fh));
    MP_UI_ConvertRGB48toARGB8888(fw, fh, scaled.data(), argb.data());
    // This QImage borrows the pixels of argb without copying them, so the pixmap has to be created
    // while the vector still exists.
    QImage wrapped(reinterpret_cast<const uchar*>(argb.data()), fw, fh, 4 * fw, QImage::Format_ARGB32);
    HDRPixmapCreator creator(&wrapped);
    return creator.m_Pixmap;
}
} // namespace SePa

CSePa_Thumbnail::CSePa_Thumbnail(bool checkerboard, QWidget* parent)
    : QPushButton(parent), m_bCheckerboard(checkerboard)
{
    // No icon is drawn yet: the kind stays eICON_NONE until Set or Clear is called, for a
    // checkerboard button too.
    setFixedSize(20, 20);
}

void CSePa_Thumbnail::Set(int textureIdx, bool selected)
{
    if (textureIdx < 0)
    {
        Clear();
        return;
    }
    const SIconParam param(textureIdx, selected);
    if (param == m_IconParam)
        return;
    m_IconParam = param;
    m_eIconKind = eICON_TEXTURE;
    m_eShownKind = eICON_NONE;
    SetIcon();
}

void CSePa_Thumbnail::Set(const Helper::SImageMetric& image)
{
    if (!image.IsValid())
    {
        Clear();
        return;
    }
    const SIconParam param(image);
    if (param == m_IconParam)
        return;
    // SetImage reads this metric's buffer again after each size change, so the pixels must stay
    // readable as long as the picture is set.
    m_IconParam = param;
    m_eIconKind = eICON_IMAGE;
    m_eShownKind = eICON_NONE;
    SetIcon();
}

void CSePa_Thumbnail::Clear()
{
    m_IconParam.Clear();
    m_eIconKind = m_bCheckerboard ? eICON_CHECKERBOARD : eICON_EMPTY;
    // m_eShownKind is left alone on purpose here: the empty and checkerboard icons have no
    // parameters, so one already shown need not be drawn again.
    SetIcon();
}

void CSePa_Thumbnail::SetFixedSize(const Helper::CSize& size)
{
    if (size.width() < 1 || size.height() < 1)
        return;
    const int w = std::max(size.width(), 20);
    const int h = std::max(size.height(), 20);
    setFixedSize(w, h);
    // The minimum of 20 leaves an icon of 10, just above the limit of 9 below which the drawing
    // methods give up.
    setIconSize(QSize(w - 10, h - 10));
    m_eShownKind = eICON_NONE;
    SetIcon();
}

void CSePa_Thumbnail::SetIcon()
{
    if (m_eIconKind == m_eShownKind)
        return;
    switch (m_eIconKind)
    {
    case eICON_NONE:
        break;
    case eICON_EMPTY:
        if (!icon().isNull())
            setIcon(QIcon());
        break;
    case eICON_CHECKERBOARD:
        SetCheckerboard();
        break;
    case eICON_IMAGE:
        SetImage();
        break;
    case eICON_TEXTURE:
        SetTexture();
        break;
    }
    // Reached as well when a drawing method returned early; the next attempt comes with new
    // parameters or a new size. An exception from SetImage skips it.
    m_eShownKind = m_eIconKind;
}

void CSePa_Thumbnail::SetCheckerboard()
{
    const QSize s = iconSize();
    if (s.width() <= 9 || s.height() <= 9)
        return;
    QImage image(s, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), QColor(88, 88, 88, 255));
    // An eighth of the longer side keeps the cells square: a 40 x 40 icon has cells of 5. On an
    // icon that is not square the surplus cells fall outside.
    const double cell = static_cast<double>(std::max(s.width(), s.height())) * 0.125;
    const QColor light(168, 168, 168, 255);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
        {
            if (((i + j) & 1) == 0)
                continue;
            // The last column and row are one pixel larger so that rounding leaves no dark strip
            // at the edge.
            painter.fillRect(
                QRectF(j * cell, i * cell, cell + (j == 7 ? 1.0 : 0.0), cell + (i == 7 ? 1.0 : 0.0)), light);
        }
    // The painter must let go of the image before the pixmap is made from it.
    painter.end();
    HDRPixmapCreator creator(&image);
    setIcon(QIcon(creator.m_Pixmap));
}

void CSePa_Thumbnail::SetImage()
{
    const QSize s = iconSize();
    if (s.width() <= 9 || s.height() <= 9 || !m_IconParam.ImageMetric.IsValid())
        return;
    const Helper::CSize f = SePa::FitSize(m_IconParam.ImageMetric.size, s);
    if (f.width() < 1 || f.height() < 1)
        throw Helper::CExceptionInvalidParameter();
    setIcon(QIcon(SePa::ScaledPicturePixmap(m_IconParam.ImageMetric, f)));
}

void CSePa_Thumbnail::SetTexture()
{
    const QSize s = iconSize();
    if (s.width() <= 9 || s.height() <= 9 || m_IconParam.iTextureIdx < 0)
        return;
    const int w = s.width();
    const int h = s.height();
    QImage image(w, h, QImage::Format_ARGB32);
    // The engine writes straight into the image's 32-bit pixels. On a result other than 1 the
    // button keeps its previous icon.
    if (MP_UI_previewTextureView(w, h, reinterpret_cast<std::uint32_t*>(image.bits()),
                                 m_IconParam.iTextureIdx) != 1)
        return;
    if (m_IconParam.bSelected)
    {
        QPainter painter(&image);
        // drawRect paints one pixel past the size, so ending at w - 2 puts the outline on the
        // outermost pixels. Two red rings and a dark one inside them make up the frame.
        const QRect outer(QPoint(0, 0), QPoint(w - 2, h - 2));
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.drawRect(outer);
        painter.drawRect(outer.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(QColor(46, 46, 46), 1));
        painter.drawRect(outer.adjusted(2, 2, -2, -2));
    }
    HDRPixmapCreator creator(&image);
    setIcon(QIcon(creator.m_Pixmap));
}
