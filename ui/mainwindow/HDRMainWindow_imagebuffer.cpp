// The selective painter's composite pictures: a picture file loaded into a 16-bit RGB buffer.
#include <QCoreApplication>

#include "app/HDRProgressThread.h"
#include "mainwindow/HDRMainWindow.h"
#include "windows/selectivepainter/SePa_CompositeImageFile.h"

int HDRMainWindow::LoadImageToRGB48Buffer(const QString& path, int width, int height, unsigned short* pixels,
                                          int* originalWidth, int* originalHeight, QString* reason)
{
    if (!pixels)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    if (path.isEmpty())
        return -8;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild einladen"));
    const int result =
        SePaCompositeImage::LoadRGB48(path, width, height, pixels, originalWidth, originalHeight, reason);
    progress.Quit();
    return result;
}
