/*
 * Turns a picture file into width x height 16-bit RGB samples through a chain of FreeImage
 * bitmaps: find the format, decode, bring to a type the pixel converter takes, scale, convert. One
 * bitmap is carried along; each step that makes a new one unloads its predecessor, and a refusal
 * in between unloads what is held. Bad arguments return their own codes before the file is
 * touched, later failures share one lambda that stores the translated reason and gives -1.
 */
#include "windows/selectivepainter/masks/SePa_CompositeImageFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <FreeImage.h>

#include <cstdio>

#include "exposure/CExposure.h"
#include "exposure/ImageFileGuard.h"

namespace
{
// QT_TRANSLATE_NOOP only marks the text; the lookup happens in CompositeImageText() when a refusal
// occurs. Both must name the same context, or the lookup finds no translation.
const char* const kCompositeImageNoPicture =
    QT_TRANSLATE_NOOP("SePaCompositeImage", "Die Datei ist kein lesbares Bild.");
const char* const kCompositeImageNoMemory =
    QT_TRANSLATE_NOOP("SePaCompositeImage", "Nicht genug Arbeitsspeicher, um das Bild zu laden.");
const char* const kCompositeImageUnsupported =
    QT_TRANSLATE_NOOP("SePaCompositeImage", "Diese Art von Bilddaten wird nicht unterstützt.");

QString CompositeImageText(const char* text)
{
    return QCoreApplication::translate("SePaCompositeImage", text);
}

// Whether the pixel converter takes the bitmap as it is (after scaling, which keeps the type).
bool CompositeImageConvertible(FIBITMAP* bitmap)
{
    switch (FreeImage_GetImageType(bitmap))
    {
    case FIT_BITMAP:
    {
        const FREE_IMAGE_COLOR_TYPE colours = FreeImage_GetColorType(bitmap);
        const unsigned bpp = FreeImage_GetBPP(bitmap);
        // FreeImage also reports 16-bit packed bitmaps as FIC_RGB, so the depth test is what sends
        // them to the 24-bit conversion.
        return (colours == FIC_RGB || colours == FIC_RGBALPHA) && (bpp == 24 || bpp == 32);
    }
    case FIT_UINT16:
    case FIT_RGB16:
    case FIT_RGBA16:
    case FIT_FLOAT:
    case FIT_RGBF:
    case FIT_RGBAF:
        return true;
    default:
        return false;
    }
}
} // namespace

namespace SePaCompositeImage
{
int LoadRGB48(const QString& path, int width, int height, unsigned short* pixels, int* originalWidth,
              int* originalHeight, QString* reason)
{
    if (!pixels)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    if (path.isEmpty())
        return -8;
    const auto refuse = [reason](const QString& why)
    {
        if (reason)
            *reason = why;
        return -1;
    };

    const QByteArray name = ImageGuard::EncodeFileName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    // The file's content decides; its name is asked only when the content gives no known format.
    if (fif == FIF_UNKNOWN)
        fif = ImageGuard::FormatFromFileName(name.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return refuse(CompositeImageText(kCompositeImageNoPicture));
    QString why;
    FIBITMAP* bitmap = ImageGuard::DecodeImageFile(path, fif, fif == FIF_JPEG ? JPEG_ACCURATE : 0, &why);
    if (!bitmap)
        return refuse(why.isEmpty() ? CompositeImageText(kCompositeImageNoPicture) : why);
    const int fileWidth = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int fileHeight = static_cast<int>(FreeImage_GetHeight(bitmap));
    // A bitmap can carry a size without pixels (header only). A size beyond the int range turns
    // negative in the casts above and ends here too.
    if (fileWidth < 1 || fileHeight < 1 || !FreeImage_HasPixels(bitmap))
    {
        FreeImage_Unload(bitmap);
        return refuse(CompositeImageText(kCompositeImageNoPicture));
    }

    // Palettes, grey and packed bitmaps become 24-bit RGB before scaling; other sample types (signed,
    // 32-bit integer, double, complex) are no picture to blend.
    if (FreeImage_GetImageType(bitmap) == FIT_BITMAP && !CompositeImageConvertible(bitmap))
    {
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
        // The source goes whether or not the conversion worked, so the refusal below has nothing
        // left to unload.
        FreeImage_Unload(bitmap);
        if (!rgb)
            return refuse(CompositeImageText(kCompositeImageNoMemory));
        bitmap = rgb;
    }
    if (!CompositeImageConvertible(bitmap))
    {
        FreeImage_Unload(bitmap);
        return refuse(CompositeImageText(kCompositeImageUnsupported));
    }

    // Equal sizes skip resampling and keep the samples as decoded. Otherwise each axis gets its
    // own factor: 6000 x 4000 into 3000 x 3000 shrinks by 0.5 across and 0.75 down.
    if (fileWidth != width || fileHeight != height)
    {
        FIBITMAP* scaled = FreeImage_Rescale(bitmap, width, height, FILTER_CATMULLROM);
        FreeImage_Unload(bitmap);
        if (!scaled)
            return refuse(CompositeImageText(kCompositeImageNoMemory));
        bitmap = scaled;
    }
    std::printf("SePaCompositeImage::LoadRGB48() -> %d x %d scaled to %d x %d\n", fileWidth, fileHeight,
                width, height);
    std::fflush(stdout);

    // The type was checked above, so the converter writes every pixel.
    const bool converted = CExposure::ConvertPixelsToRGB16(bitmap, pixels, true, nullptr);
    FreeImage_Unload(bitmap);
    if (!converted)
        return refuse(CompositeImageText(kCompositeImageUnsupported));
    if (originalWidth)
        *originalWidth = fileWidth;
    if (originalHeight)
        *originalHeight = fileHeight;
    return 0;
}
} // namespace SePaCompositeImage
