// The request object through which any thread obtains a pixmap of an image: the application's GUI thread
// makes it while the caller waits; the caller copies m_Pixmap. The model makes images only.
#pragma once

#include <QImage>
#include <QPixmap>

class HDRPixmapCreator
{
public:
    // No image, an empty pixmap; nothing is requested.
    HDRPixmapCreator() : m_pImage(nullptr) {}
    // Stores the image (it must outlive the call) and requests its pixmap at once.
    explicit HDRPixmapCreator(QImage* image);
    // Stores a new image and requests again.
    void Create(QImage* image);

    QImage* m_pImage;
    QPixmap m_Pixmap;
};
