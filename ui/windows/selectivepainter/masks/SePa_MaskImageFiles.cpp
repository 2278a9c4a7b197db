/*
 * Chooses the start folders of the mask dialogs and moves masks between grey 16-bit buffers and
 * image files. Loading tests the cheap things first: arguments, format, the size in the header,
 * then the decoded bitmap, and only at the end averages the pixels into the caller's buffer. Bad
 * arguments come back as codes without a box. Saving goes the other way, tripling each sample for
 * the result writer, so a sample that is stored without loss survives the round trip unchanged.
 */
#include "windows/selectivepainter/masks/SePa_MaskImageFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <FreeImage.h>

#include <cstdint>
#include <new>

#include "io/CResultWriter.h"
#include "exposure/ImageFileGuard.h"
#include "services/CDialogAnswerer.h"
#include "kit/dialogs/HDRMessageBox.h"

namespace
{
// A folder stands for itself, and a file for the folder that holds it. isDir() is false for a path
// that does not exist, so such a path also gives its parent: /a/b.tif becomes /a.
QString SePaMaskImageFolderOf(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void SePaMaskImageBox(QWidget* parent, const QString& text)
{
    HDRMessageBox box(parent, QMessageBox::Warning,
                      QCoreApplication::translate("CSePa_MaskContainer", "Maske laden"), text, QString(),
                      QCoreApplication::translate("CSePa_MaskContainer", "Ok"));
    CDialogAnswerer::ExecMessageBox(&box);
}
} // namespace

namespace SePaMaskImage
{
// The first non-empty string wins. Only the hand-over path may name a file and is reduced to its
// folder; the other two are returned as given, without a test that they exist.
QString OpenDialogFolder(const QString& sourcePath, const QString& singleFolder, const QString& remembered)
{
    if (!sourcePath.isEmpty())
        return SePaMaskImageFolderOf(sourcePath);
    if (!singleFolder.isEmpty())
        return singleFolder;
    if (!remembered.isEmpty())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// The same ladder as OpenDialogFolder(), with the results folder in second place.
QString SaveDialogFolder(const QString& sourcePath, const QString& resultsFolder, const QString& remembered)
{
    if (!sourcePath.isEmpty())
        return SePaMaskImageFolderOf(sourcePath);
    if (!resultsFolder.isEmpty())
        return resultsFolder;
    if (!remembered.isEmpty())
        return remembered;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

int LoadGrey16(QWidget* boxParent, const QString& path, int width, int height, unsigned short* buffer)
{
    if (!buffer)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    if (path.isEmpty())
        return -8;
    const QByteArray name = ImageGuard::EncodeFileName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = ImageGuard::FormatFromFileName(name.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
    {
        SePaMaskImageBox(boxParent, QCoreApplication::translate("CSePa_MaskContainer",
                                                                "Die Datei %1 ist kein lesbares Bild.")
                                        .arg(QFileInfo(path).fileName()));
        return -1;
    }
    // A mask fits one picture size: the header's size is compared before anything is decoded.
    const ImageGuard::SHeaderCheck header = ImageGuard::CheckImageFile(path, fif);
    // Used for the header's size and again for the decoded one; it returns -1 so that the caller
    // can return its result directly. Each arg() fills the lowest marker left, so the order must
    // stay file width, file height, mask width, mask height.
    const auto wrongSize = [&](unsigned w, unsigned h)
    {
        SePaMaskImageBox(
            boxParent, QCoreApplication::translate("CSePa_MaskContainer",
                                                   "Das Bild hat %1 x %2 Pixel, die Maske %3 x %4 Pixel. Es "
                                                   "kann nur ein Bild in der Größe der Maske geladen werden.")
                           .arg(w)
                           .arg(h)
                           .arg(width)
                           .arg(height));
        return -1;
    };
    // A zero means that the header gave no size, and the check after decoding decides. This test
    // stands before bAllowed, so a picture of another size is reported by its size even when the
    // guard refuses it as well.
    if (header.uiWidth != 0 && header.uiHeight != 0 &&
        (header.uiWidth != static_cast<unsigned>(width) || header.uiHeight != static_cast<unsigned>(height)))
        return wrongSize(header.uiWidth, header.uiHeight);
    if (!header.bAllowed)
    {
        SePaMaskImageBox(boxParent, header.strReason.isEmpty()
                                        ? QCoreApplication::translate("CSePa_MaskContainer",
                                                                      "Die Datei %1 ist kein lesbares Bild.")
                                              .arg(QFileInfo(path).fileName())
                                        : header.strReason);
        return -1;
    }
    QString reason;
    FIBITMAP* bitmap = ImageGuard::DecodeImageFile(path, fif, fif == FIF_JPEG ? JPEG_ACCURATE : 0, &reason);
    if (!bitmap)
    {
        SePaMaskImageBox(boxParent, reason.isEmpty()
                                        ? QCoreApplication::translate("CSePa_MaskContainer",
                                                                      "Die Datei %1 ist kein lesbares Bild.")
                                              .arg(QFileInfo(path).fileName())
                                        : reason);
        return -1;
    }
    const unsigned w = FreeImage_GetWidth(bitmap);
    const unsigned h = FreeImage_GetHeight(bitmap);
    // Needed although the header was compared: the header may have given no size. Beyond this
    // point the loops rely on the bitmap having exactly the mask's size.
    if (w != static_cast<unsigned>(width) || h != static_cast<unsigned>(height))
    {
        FreeImage_Unload(bitmap);
        return wrongSize(w, h);
    }
    // The conversion gives a new bitmap or null, and either differs from the source, which is then
    // unloaded. A bitmap that is RGB16 already keeps its one pointer and is unloaded once, after
    // the loop.
    FIBITMAP* rgb = FreeImage_GetImageType(bitmap) == FIT_RGB16 ? bitmap : FreeImage_ConvertToRGB16(bitmap);
    if (rgb != bitmap)
        FreeImage_Unload(bitmap);
    if (!rgb)
        return -1;
    // FreeImage keeps the bottom row first.
    for (int y = 0; y < height; ++y)
    {
        const FIRGB16* src = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(rgb, height - 1 - y));
        unsigned short* dst = buffer + static_cast<size_t>(y) * static_cast<size_t>(width);
        // The sum is at most 3 x 65535 = 196605 and is formed in unsigned, so it cannot wrap. The
        // division cuts off: 100, 101 and 101 give 302 / 3 = 100.
        for (int x = 0; x < width; ++x)
            dst[x] = static_cast<unsigned short>(
                (static_cast<unsigned>(src[x].red) + src[x].green + src[x].blue) / 3u);
    }
    FreeImage_Unload(rgb);
    return 0;
}

bool SaveGrey16(const QString& path, int width, int height, const unsigned short* mask, bool* memoryShort,
                CResultWriter::EExisting existing, bool* nameTaken, MP::SFileId confirmed)
{
    // Cleared before the argument checks, so the caller can read it after any return.
    if (memoryShort)
        *memoryShort = false;
    if (!mask || width < 1 || height < 1 || path.isEmpty())
        return false;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Three samples a pixel, counted in size_t. The nothrow form gives null instead of an
    // exception, which is how the lack of memory reaches the caller.
    unsigned short* grey = new (std::nothrow) unsigned short[pixels * 3];
    if (!grey)
    {
        if (memoryShort)
            *memoryShort = true;
        return false;
    }
    for (size_t i = 0; i < pixels; ++i)
        grey[3 * i] = grey[3 * i + 1] = grey[3 * i + 2] = mask[i];
    const bool ok = CResultWriter::SaveImageFile(path, grey, 100, false, width, height, QString(), nullptr, 0, nullptr,
                                                 existing, nameTaken, confirmed);
    delete[] grey;
    return ok;
}
} // namespace SePaMaskImage
