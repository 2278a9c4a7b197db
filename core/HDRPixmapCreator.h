// The request object through which any thread obtains a pixmap of an image: the host makes it on the
// GUI thread while the caller waits; the caller copies m_Pixmap.
#pragma once

#include <QImage>
#include <QPixmap>

class HDRPixmapCreator
{
public:
    explicit HDRPixmapCreator(QImage* image);

    QImage* m_pImage;
    QPixmap m_Pixmap;
};
