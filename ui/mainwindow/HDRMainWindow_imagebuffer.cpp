// The selective painter's pictures loaded for it: a mask file into a 16-bit grey buffer, a composite
// picture into a 16-bit RGB buffer, each behind the "Bild einladen" progress window.
#include <QCoreApplication>

#include "kit/HDRProgressThread.h"
#include "mainwindow/HDRMainWindow.h"
#include "windows/selectivepainter/masks/SePa_CompositeImageFile.h"
#include "windows/selectivepainter/masks/SePa_MaskImageFiles.h"

namespace
{
// The loaders' common checks and progress window: -2 without a buffer, -7 for a size below 1 x 1,
// -8 without a path; otherwise the load's own result.
template <class F> int ImageBufferLoad(const void* buffer, int width, int height, const QString& path, F load)
{
    if (!buffer)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    if (path.isEmpty())
        return -8;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild einladen"));
    const int result = load();
    progress.Quit();
    return result;
}
} // namespace

int HDRMainWindow::LoadImageToGrey16Buffer(const QString& path, int width, int height, unsigned short* buffer)
{
    return ImageBufferLoad(buffer, width, height, path,
                           [&] { return SePaMaskImage::LoadGrey16(this, path, width, height, buffer); });
}

int HDRMainWindow::LoadImageToRGB48Buffer(const QString& path, int width, int height, unsigned short* pixels,
                                          int* originalWidth, int* originalHeight, QString* reason)
{
    return ImageBufferLoad(pixels, width, height, path,
                           [&] {
                               return SePaCompositeImage::LoadRGB48(path, width, height, pixels, originalWidth,
                                                                    originalHeight, reason);
                           });
}
