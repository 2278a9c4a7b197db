/*
 * Does the whole conversion on construction, leaving m_Pixmap null when the image is missing or
 * empty.
 */
#include "HDRPixmapCreator.h"

#include "IHostServices.h"

HDRPixmapCreator::HDRPixmapCreator(QImage* image) : m_pImage(nullptr)
{
    Create(image);
}

void HDRPixmapCreator::Create(QImage* image)
{
    m_pImage = image;
    m_Pixmap = QPixmap();
    if (image && !image->isNull())
        m_Pixmap = HostServices()->CreatePixmapThreadSafe(*image);
}
