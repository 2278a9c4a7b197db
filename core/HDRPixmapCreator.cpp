#include "HDRPixmapCreator.h"

#include "IHostServices.h"

HDRPixmapCreator::HDRPixmapCreator(QImage* image) : m_pImage(image)
{
    if (image && !image->isNull())
        m_Pixmap = HostServices()->CreatePixmapThreadSafe(*image);
}
