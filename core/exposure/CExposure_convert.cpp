// Decoded bitmaps into exposures: type conversion, load, prepare, reload, file names, size rule.
#include "exposure/CExposure.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exposure/CBatchPixels.h"
#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "load/MP_bitmap.h"
#include "MP_calc.h"
#include "views/MP_stats.h"
#include "runtime/MP_system.h"
#include "sampling/MP_previewsize.h"
#include "sampling/MP_zoom.h"

namespace
{
// Negative, NaN and -inf samples become 0, +inf the largest finite sample; min and max over the
// samples taken into account (every `step`-th of `take` per pixel).
void MendAndMeasure(FIBITMAP* bitmap, unsigned channels, unsigned take, float* lo, float* hi)
{
    // The samples are mended in the bitmap itself, so the source changes. With 4 channels and a
    // take of 3, the fourth sample is neither mended nor measured.
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    float mn = 100000000.0f;
    float mx = 0.0f;
    bool anyInfinite = false;
    for (unsigned y = 0; y < height; ++y)
    {
        float* s = reinterpret_cast<float*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
        for (unsigned x = 0; x < width; ++x)
            for (unsigned c = 0; c < take; ++c)
            {
                float& f = s[x * channels + c];
                // Left for a second pass, because the largest finite sample is known only after
                // the whole bitmap has been read.
                if (f == INFINITY)
                {
                    anyInfinite = true;
                    continue;
                }
                // Written as a negation so that NaN is caught too: a comparison with NaN is false.
                if (!(f >= 0.0f))
                    f = 0.0f;
                mn = std::min(mn, f);
                mx = std::max(mx, f);
            }
    }
    if (anyInfinite)
    {
        for (unsigned y = 0; y < height; ++y)
        {
            float* s = reinterpret_cast<float*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
            for (unsigned x = 0; x < width; ++x)
                for (unsigned c = 0; c < take; ++c)
                    if (s[x * channels + c] == INFINITY)
                        s[x * channels + c] = mx;
        }
        // If every sample was infinite, mn is still 100000000 and mx 0. This makes both 0, and
        // ConvertFloat then widens the range.
        mn = std::min(mn, mx);
    }
    *lo = mn;
    *hi = mx;
}

// The limits are tested before the cast, since converting NaN or a value out of range to an
// integer is undefined. Fractions are cut: 127.9 gives 127.
uint16_t ToSample(float f)
{
    return !(f >= 0.0f) ? 0 : f > 65535.0f ? 65535 : static_cast<uint16_t>(f);
}

// The float scaling: range, addend ln(ln r + 1) above a range of 1, then ((v - m) / r)^(1 / (g + a)).
void ConvertFloat(FIBITMAP* bitmap, unsigned short* buffer, unsigned channels, unsigned take)
{
    float m = 0.0f;
    float M = 0.0f;
    MendAndMeasure(bitmap, channels, take, &m, &M);
    // A flat picture has no range to divide by, so a small one is given to it; its samples all
    // equal the minimum and come out black.
    if (M <= m)
        M = m + 0.001f;
    const float r = M - m;
    // At a range of 1 the formula itself gives ln(0 + 1) = 0, so the curve has no jump there. A
    // range of 10 gives ln(2.303 + 1), about 1.195; with a gamma value of 1 the exponent is then
    // about 0.456, which lifts a relative value of 0.01 to about 0.12.
    const float a = r > 1.0f ? std::log(std::log(r) + 1.0f) : 0.0f;
    std::printf("Min: %f | Max: %f -> add: %f\r\n", m, M, a);
    const float e = 1.0f / (MP_UI_GetHDRGammaValue() + a);
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y)
    {
        const float* s = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
        unsigned short* d = buffer + static_cast<size_t>(height - 1 - y) * width * 3;
        for (unsigned x = 0; x < width; ++x, d += 3)
        {
            if (take == 1)
                d[0] = d[1] = d[2] = ToSample(std::pow((s[x * channels] - m) / r, e) * 65535.0f);
            else
                for (unsigned c = 0; c < 3; ++c)
                    d[c] = ToSample(std::pow((s[x * channels + c] - m) / r, e) * 65535.0f);
        }
    }
}

// Copies the red, green and blue samples of a 16-bit RGB or RGBA bitmap, bottom-up rows to top-down.
template <typename Pixel>
void CopyRgb16Rows(FIBITMAP* bitmap, unsigned width, unsigned height, unsigned short* buffer)
{
    // The Pixel type gives the step between pixels; an alpha sample is stepped over because just
    // the three named fields are read.
    for (unsigned y = 0; y < height; ++y)
    {
        const Pixel* s = reinterpret_cast<const Pixel*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
        unsigned short* d = buffer + static_cast<size_t>(height - 1 - y) * width * 3;
        for (unsigned x = 0; x < width; ++x, d += 3)
        {
            d[0] = s[x].red;
            d[1] = s[x].green;
            d[2] = s[x].blue;
        }
    }
}
} // namespace

// Only 24/32-bit, RGB16 and RGBF pixels go to the pooled routines when multithreaded is set; the
// other types run on the calling thread either way. The buffer's size can't be checked here, so
// the caller must have matched it to the bitmap. FIT_FLOAT and FIT_RGBAF sources are altered,
// because their samples are mended in place.
bool CExposure::ConvertPixelsToRGB16(FIBITMAP* bitmap, unsigned short* buffer, bool multithreaded,
                                     bool* isHDR)
{
    if (isHDR)
        *isHDR = false;
    // A bitmap may carry a header without pixels, and then it has no scanlines to read.
    if (!bitmap || !buffer || !FreeImage_HasPixels(bitmap))
        return false;
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    if (width == 0 || height == 0)
        return false;
    const int pitch = static_cast<int>(FreeImage_GetPitch(bitmap));
    switch (FreeImage_GetImageType(bitmap))
    {
    case FIT_BITMAP:
    {
        const FREE_IMAGE_COLOR_TYPE ct = FreeImage_GetColorType(bitmap);
        const unsigned bpp = FreeImage_GetBPP(bitmap);
        FIBITMAP* temp = nullptr;
        FIBITMAP* src = bitmap;
        // 16-bit 5-5-5 / 5-6-5 bitmaps also report RGB; they go through 24 bits like palettes.
        if (!((ct == FIC_RGB || ct == FIC_RGBALPHA) && (bpp == 24 || bpp == 32)))
        {
            // The copy belongs to this function and is unloaded below; the caller keeps its
            // bitmap.
            temp = FreeImage_ConvertTo24Bits(bitmap);
            if (!temp)
                return false;
            src = temp;
        }
        if (multithreaded)
            MP_own_FreeImage_frombitmap(static_cast<int>(width), static_cast<int>(height), src,
                                        static_cast<int>(FreeImage_GetPitch(src)), buffer);
        else
        {
            // 3 or 4 bytes, so the fourth byte of a 32-bit pixel is stepped over. The FI_RGBA
            // constants give the colour positions, as FreeImage's byte order depends on the
            // platform.
            const unsigned stride = FreeImage_GetBPP(src) / 8;
            for (unsigned y = 0; y < height; ++y)
            {
                const BYTE* s = FreeImage_GetScanLine(src, static_cast<int>(y));
                unsigned short* d = buffer + static_cast<size_t>(height - 1 - y) * width * 3;
                for (unsigned x = 0; x < width; ++x, s += stride, d += 3)
                {
                    // The 8-bit value becomes the high byte: 128 gives 32768 and 255 gives 65280,
                    // not 65535.
                    d[0] = static_cast<unsigned short>(s[FI_RGBA_RED] << 8);
                    d[1] = static_cast<unsigned short>(s[FI_RGBA_GREEN] << 8);
                    d[2] = static_cast<unsigned short>(s[FI_RGBA_BLUE] << 8);
                }
            }
        }
        if (temp)
            FreeImage_Unload(temp);
        return true;
    }
    case FIT_UINT16:
        for (unsigned y = 0; y < height; ++y)
        {
            const unsigned short* s =
                reinterpret_cast<const unsigned short*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
            unsigned short* d = buffer + static_cast<size_t>(height - 1 - y) * width * 3;
            for (unsigned x = 0; x < width; ++x, d += 3)
                d[0] = d[1] = d[2] = s[x];
        }
        return true;
    case FIT_RGB16:
        if (multithreaded)
            MP_own_FreeImage_fromrgb16(static_cast<int>(width), static_cast<int>(height), bitmap, pitch,
                                       buffer);
        else
            CopyRgb16Rows<FIRGB16>(bitmap, width, height, buffer);
        return true;
    case FIT_RGBA16:
        CopyRgb16Rows<FIRGBA16>(bitmap, width, height, buffer);
        return true;
    case FIT_FLOAT:
        if (isHDR)
            *isHDR = true;
        // A single channel: ConvertFloat writes the same value to red, green and blue.
        ConvertFloat(bitmap, buffer, 1, 1);
        return true;
    case FIT_RGBAF:
        if (isHDR)
            *isHDR = true;
        ConvertFloat(bitmap, buffer, 4, 3);
        return true;
    case FIT_RGBF:
        std::printf("Image Type: FIT_RGBF - MT: %d\n", multithreaded ? 1 : 0);
        if (isHDR)
            *isHDR = true;
        if (multithreaded)
            MP_own_FreeImage_fromrgbf(static_cast<int>(width), static_cast<int>(height), bitmap, pitch,
                                      buffer);
        else
        {
            // No range is measured here, unlike in ConvertFloat: 1.0 is white and larger values
            // are cut to 65535. With a gamma value of 2.2, a sample of 0.25 gives about 34900.
            const float e = 1.0f / MP_UI_GetHDRGammaValue();
            for (unsigned y = 0; y < height; ++y)
            {
                const float* s =
                    reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
                unsigned short* d = buffer + static_cast<size_t>(height - 1 - y) * width * 3;
                for (unsigned k = 0; k < width * 3; ++k)
                {
                    const float c = s[k];
                    // NaN and negatives are black, +inf white, before the integer conversion.
                    const float v = !(c > 0.0f) ? 0.0f : std::pow(c, e) * 65535.0f;
                    d[k] = ToSample(v);
                }
            }
        }
        return true;
    default:
        return false;
    }
}

// The mode is set only after a successful conversion, so a refused bitmap leaves the engine as it
// was. An integer bitmap switches the mode off again.
bool CExposure::own_FreeImage_ConvertToRGB16(FIBITMAP* bitmap, unsigned short* buffer, bool multithreaded)
{
    bool isHDR = false;
    if (!ConvertPixelsToRGB16(bitmap, buffer, multithreaded, &isHDR))
        return false;
    MP_UI_SetLoadedIsHDRMode(isHDR ? 1 : 0);
    HostServices()->SetLuminanceRGBBySliderValues();
    return true;
}

// Takes the shorter of the two tails, so paths with either separator or with both work:
// "a\b/c.tif" gives "b/c.tif" and "c.tif", and the second is returned. Without a separator
// lastIndexOf is -1 and the whole text is kept.
QString CExposure::ExtractFileName(const QString& path)
{
    const QString back = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    const QString slash = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return back.length() < slash.length() ? back : slash;
}

void CExposure::SetFilePath(const QString& path)
{
    m_strFilePath = path;
    m_strFileName = ExtractFileName(path);
}

// Sets the names and sizes and nothing else: no buffer is allocated, and the bitmap stays the
// caller's. Prepare or BeginPrepare relies on these sizes.
bool CExposure::Load(const QString& path, FIBITMAP* bitmap)
{
    if (!bitmap)
    {
        // The name comes from the path because m_strFileName has not been set yet.
        HostServices()->AddMessage(
            1, ExtractFileName(path) + QStringLiteral(": ") + tr("Datei konnte nicht geladen werden."), 2,
            -1.0f);
        return false;
    }
    SetFilePath(path);
    m_uiWidth = FreeImage_GetWidth(bitmap);
    m_uiHeight = FreeImage_GetHeight(bitmap);
    float pw = 0.0f, ph = 0.0f, factor = 0.0f;
    MP_UI_calcPreviewResolution(&pw, &ph, &factor, static_cast<float>(m_uiWidth),
                                static_cast<float>(m_uiHeight), MP_UI_GetPreviewSize());
    m_uiPreviewWidth = static_cast<unsigned>(pw);
    m_uiPreviewHeight = static_cast<unsigned>(ph);
    return true;
}

// The bitmap is unloaded on success and on failure alike. The pointer is a copy here, so the
// caller's own one does not become null and must not be used again.
bool CExposure::Prepare(FIBITMAP* bitmap, float previewLuminance)
{
    // ConvertToExposure allocates and clears the buffers itself (and releases the bitmap when it
    // cannot); allocating them here as well only cost a second allocation and clearing pass.
    if (!ConvertToExposure(bitmap, previewLuminance))
        return false;
    // Measured after the conversion, so the value includes the RAW development.
    m_fAvgLuminance =
        MP_UI_GetAverageLuminance(m_pusBuffer, static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight));
    return true;
}

bool CExposure::ConvertToExposure(FIBITMAP*& bitmap, float previewLuminance)
{
    // CreateBuffer overwrites these pointers, so the old blocks go first; this also avoids holding
    // two images at once. The manual maps are not freed and pass on to CreateBuffer.
    FreeImageBuffers();
    FreeAutomaticWeightMaps();
    if (!CreateBuffer())
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
        bitmap = nullptr;
        return false;
    }
    // A bitmap of another size than the exposure would overrun its buffers.
    const bool sizeOk =
        bitmap && FreeImage_GetWidth(bitmap) == m_uiWidth && FreeImage_GetHeight(bitmap) == m_uiHeight;
    const double t = MP_UI_GetActualTime();
    // The size test comes first, so nothing is written for a bitmap that does not match. The
    // result is kept and reported only after the bitmap has been released.
    const bool converted = sizeOk && own_FreeImage_ConvertToRGB16(bitmap, m_pusBuffer, true);
    std::printf("%11.4f ms own_FreeImage_ConvertToRGB16\n", MP_UI_CalcTimeDifference(t));
    if (bitmap)
        FreeImage_Unload(bitmap);
    bitmap = nullptr;
    if (!converted)
    {
        HostServices()->AddMessage(
            1, m_strFileName + QStringLiteral(": ") + tr("Datei konnte nicht geladen werden."), 2, -1.0f);
        return false;
    }
    DevelopRAW(previewLuminance);
    const SRawDevSettings raw = DocumentSettings()->RawDev();
    // With the group on and at least one of its three switches set, the preview stays all zeros
    // here and the alignment has to build it.
    if (raw.bAlignmentGroup &&
        (raw.bAlignmentDisplacement || raw.bAlignmentDetail || raw.bAlignmentMicroDetails))
        return true;
    const double t2 = MP_UI_GetActualTime();
    // On every core: the same preview, row for row, as the one-thread form.
    MP_MT_zoomPreviewPicture(m_pusBuffer, m_pusPreviewBuffer, static_cast<float>(m_uiPreviewWidth),
                             static_cast<float>(m_uiPreviewHeight), static_cast<float>(m_uiPreviewWidth),
                             static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight), 0.0f, 0.0f,
                             static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight));
    std::printf("%11.4f ms MP_MT_zoomPreviewPicture(%d,%d) to (%d,%d)\n", MP_UI_CalcTimeDifference(t2),
                static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight), static_cast<int>(m_uiPreviewWidth),
                static_cast<int>(m_uiPreviewHeight));
    return true;
}

namespace
{
// These are the types ConvertPixelsToRGB16 reports as HDR. A floating-point type added there is
// needed here too, or BeginPrepare could refuse it.
bool IsFloatType(FIBITMAP* bitmap)
{
    const FREE_IMAGE_TYPE t = FreeImage_GetImageType(bitmap);
    return t == FIT_FLOAT || t == FIT_RGBAF || t == FIT_RGBF;
}
} // namespace

// On success the caller still owns the bitmap, which may now be a 24-bit copy in place of the one
// passed in, and hands it on in an SPreparation. No pixel of the exposure is made yet: the buffers
// hold zeros until FinishPrepare.
bool CExposure::BeginPrepare(FIBITMAP*& bitmap)
{
    FreeImageBuffers();
    FreeAutomaticWeightMaps();
    if (!CreateBuffer())
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
        bitmap = nullptr;
        return false;
    }
    // The checks of ConvertToExposure and of the conversion, before any pixel is converted: a bitmap of
    // another size would overrun the buffers; colour types other than RGB go through 24 bits.
    bool convertible = false;
    if (bitmap && FreeImage_GetWidth(bitmap) == m_uiWidth && FreeImage_GetHeight(bitmap) == m_uiHeight &&
        FreeImage_HasPixels(bitmap))
    {
        if (FreeImage_GetImageType(bitmap) == FIT_BITMAP && !MP_own_FreeImage_FrameConvertible(bitmap))
        {
            // If the copy can't be made, the old bitmap stays in place, fails the test below and
            // is released there.
            if (FIBITMAP* wide = FreeImage_ConvertTo24Bits(bitmap))
            {
                FreeImage_Unload(bitmap);
                bitmap = wide;
            }
        }
        convertible = MP_own_FreeImage_FrameConvertible(bitmap) || IsFloatType(bitmap);
    }
    if (convertible)
        return true;
    if (bitmap)
        FreeImage_Unload(bitmap);
    bitmap = nullptr;
    HostServices()->AddMessage(
        1, m_strFileName + QStringLiteral(": ") + tr("Datei konnte nicht geladen werden."), 2, -1.0f);
    return false;
}

// Entry k of each list belongs to the same frame. The stages run for all frames in turn:
// conversion, release of the bitmaps, development, preview, luminance. Each stage reads the pixels
// the one before it left, so their order matters.
void CExposure::FinishPrepare(SPreparation& preparation)
{
    QVector<CExposure*>& exposures = preparation.vecExposures;
    QVector<FIBITMAP*>& bitmaps = preparation.vecBitmaps;
    // The shorter list sets the count, so no exposure is paired with a missing bitmap.
    const int n = std::min(exposures.size(), bitmaps.size());
    if (n > 0)
    {
        // The integer bitmaps on one fan-out, the floating-point ones (automatic range first) one after
        // the other; the loaded-is-HDR mode is the last frame's, as when each is converted in turn.
        const double t = MP_UI_GetActualTime();
        // Each entry points to a bitmap and to its exposure's own buffer, so the bitmaps must stay
        // loaded until both conversions are done.
        std::vector<MP_BitmapFrame> frames;
        for (int k = 0; k < n; ++k)
            if (MP_own_FreeImage_FrameConvertible(bitmaps[k]))
                frames.push_back({bitmaps[k], exposures[k]->m_pusBuffer});
        MP_own_FreeImage_fromframes(frames.data(), static_cast<int>(frames.size()));
        bool isHDR = false;
        for (int k = 0; k < n; ++k)
        {
            // Reset in each round so that only the last frame counts: a float frame followed by an
            // 8-bit one leaves the mode off, and the other order leaves it on.
            isHDR = false;
            if (!MP_own_FreeImage_FrameConvertible(bitmaps[k]))
                ConvertPixelsToRGB16(bitmaps[k], exposures[k]->m_pusBuffer, true, &isHDR);
        }
        MP_UI_SetLoadedIsHDRMode(isHDR ? 1 : 0);
        HostServices()->SetLuminanceRGBBySliderValues();
        std::printf("%11.4f ms own_FreeImage_ConvertToRGB16 (%d frames side by side)\n",
                    MP_UI_CalcTimeDifference(t), n);
        for (int k = 0; k < n; ++k)
        {
            // Released before the development, because its noise reduction takes more frames at
            // once the more memory is available.
            if (bitmaps[k])
                FreeImage_Unload(bitmaps[k]);
            bitmaps[k] = nullptr;
        }

        // The development: the luminance noise reduction of the frames side by side, its other filters
        // (each on the whole pool) one frame after the other.
        DevelopRAWFrames(exposures.mid(0, n), preparation.vecPreviewLuminances);

        // The alignment rebuilds the previews afterwards when it runs (see ConvertToExposure).
        const SRawDevSettings raw = DocumentSettings()->RawDev();
        if (!(raw.bAlignmentGroup &&
              (raw.bAlignmentDisplacement || raw.bAlignmentDetail || raw.bAlignmentMicroDetails)))
        {
            const double t2 = MP_UI_GetActualTime();
            std::vector<MP_ZoomPicture> pictures;
            for (int k = 0; k < n; ++k)
            {
                const CExposure* e = exposures[k];
                const float w = static_cast<float>(e->m_uiWidth), h = static_cast<float>(e->m_uiHeight);
                const float pw = static_cast<float>(e->m_uiPreviewWidth),
                            ph = static_cast<float>(e->m_uiPreviewHeight);
                // The values stand in the order of the arguments of MP_MT_zoomPreviewPicture in
                // ConvertToExposure: the whole picture, from 0, 0 to w, h.
                pictures.push_back(
                    {e->m_pusBuffer, e->m_pusPreviewBuffer, pw, ph, pw, w, h, 0.0f, 0.0f, w, h});
            }
            MP_MT_zoomPreviewPictures(pictures.data(), static_cast<int>(pictures.size()));
            std::printf("%11.4f ms MP_MT_zoomPreviewPicture(%d,%d) to (%d,%d), %d frames side by side\n",
                        MP_UI_CalcTimeDifference(t2), static_cast<int>(exposures[0]->m_uiWidth),
                        static_cast<int>(exposures[0]->m_uiHeight),
                        static_cast<int>(exposures[0]->m_uiPreviewWidth),
                        static_cast<int>(exposures[0]->m_uiPreviewHeight), n);
        }

        std::vector<const uint16_t*> images;
        // averages has its full length from the start because the results are written into it; the
        // other lists grow in frame order, so index k is the same frame in all.
        std::vector<float> widths, heights, averages(static_cast<size_t>(n), 0.0f);
        for (int k = 0; k < n; ++k)
        {
            images.push_back(exposures[k]->m_pusBuffer);
            widths.push_back(static_cast<float>(exposures[k]->m_uiWidth));
            heights.push_back(static_cast<float>(exposures[k]->m_uiHeight));
        }
        MP_UI_GetAverageLuminances(images.data(), widths.data(), heights.data(), n, averages.data());
        for (int k = 0; k < n; ++k)
            exposures[k]->m_fAvgLuminance = averages[static_cast<size_t>(k)];
    }
    // Bitmaps beyond the exposures (none when the lists were filled together) are released too.
    for (int k = n; k < bitmaps.size(); ++k)
        if (bitmaps[k])
            FreeImage_Unload(bitmaps[k]);
    // Emptied so that the freed bitmaps can't be reached again; a second call with the same
    // preparation finds no frames.
    exposures.clear();
    bitmaps.clear();
    preparation.vecPreviewLuminances.clear();
}

// Reads the file again and runs the load's own steps on this object. Until ConvertToExposure is
// called the old picture is untouched, so a file that can't be read or has another size leaves it
// in place.
bool CExposure::Reload()
{
    HostServices()->OpenCategory(1, false);
    HostServices()->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));
    CImageLoader loader;
    loader.Enqueue(m_strFilePath, true);
    loader.Load();
    // A failed load may leave the lists empty. The null bitmap then passes through
    // RescaleFreeImage and is reported below.
    FIBITMAP* bitmap = loader.m_vecBitmaps.isEmpty() ? nullptr : loader.m_vecBitmaps.first();
    const float previewLuminance = loader.m_vecLuminances.isEmpty() ? -1.0f : loader.m_vecLuminances.first();
    // No factor and no target size, so the scale comes from the RAW settings.
    bitmap = RescaleFreeImage(bitmap, -1.0f, -1, -1);
    // Reset before the failure returns, so the metadata no longer counts as loaded even when the
    // reload fails.
    m_bExifLoaded = false;
    if (!bitmap)
    {
        HostServices()->AddMessage(
            1, m_strFileName + QStringLiteral(": ") + tr("Die Bilddatei konnte nicht neu geladen werden"), 2,
            -1.0f);
        return false;
    }
    // The size can differ when the file or the scale setting has changed since the load. The
    // manual weight maps are kept at the old size, so such a picture can't be taken.
    if (FreeImage_GetWidth(bitmap) != m_uiWidth || FreeImage_GetHeight(bitmap) != m_uiHeight)
    {
        HostServices()->AddMessage(1,
                                   m_strFileName + QStringLiteral(": ") +
                                       tr("Die neu geladene Bilddatei hat nicht die passene Auflösung"),
                                   2, -1.0f);
        FreeImage_Unload(bitmap);
        return false;
    }
    // From here on the old pixels are gone, so a failure leaves the exposure without its former
    // picture.
    if (!ConvertToExposure(bitmap, previewLuminance))
        return false;
    const double t = MP_UI_GetActualTime();
    m_fAvgLuminance =
        MP_UI_GetAverageLuminance(m_pusBuffer, static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight));
    std::printf("%11.4f ms MP_UI_GetAverageLuminance\n", MP_UI_CalcTimeDifference(t));
    // Back to the default value, since the pixels are fresh from the file.
    m_fExposureValue = 0.5f;
    return true;
}

// ---------------------------------------------------------------------------------------------------

bool CExposureBatch::Load(const QString& path, FIBITMAP* bitmap)
{
    // Refused without a message, unlike in CExposure::Load.
    if (!bitmap)
        return false;
    SetFilePath(path);
    m_uiWidth = FreeImage_GetWidth(bitmap);
    m_uiHeight = FreeImage_GetHeight(bitmap);
    float pw = 0.0f, ph = 0.0f, factor = 0.0f;
    // A fixed 0.1 in place of the user's preview size. BatchPixels::Prepare uses the same number,
    // and Fits compares the two results.
    MP_UI_calcPreviewResolution(&pw, &ph, &factor, static_cast<float>(m_uiWidth),
                                static_cast<float>(m_uiHeight), 0.1f);
    m_uiPreviewWidth = static_cast<unsigned>(pw);
    m_uiPreviewHeight = static_cast<unsigned>(ph);
    return true;
}

bool CExposureBatch::Prepare(FIBITMAP* bitmap, float previewLuminance)
{
    if (!ConvertToExposure(bitmap, previewLuminance))
        return false;
    // Measured on the preview, because in preview mode the full-size buffer has been freed by now.
    m_fAvgLuminance = MP_UI_GetAverageLuminance(m_pusPreviewBuffer, static_cast<float>(m_uiPreviewWidth),
                                                static_cast<float>(m_uiPreviewHeight));
    return true;
}

// Unlike the base class's form, this one does not unload the bitmap or set it to null: it stays
// the caller's on success and on failure.
bool CExposureBatch::ConvertToExposure(FIBITMAP*& bitmap, float previewLuminance)
{
    FreeImageBuffers();
    FreeAutomaticWeightMaps();
    // A side of 500 is accepted and 499 is refused, without a message. The old image is already
    // freed at this point.
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetWidth(bitmap) < 500 ||
        FreeImage_GetHeight(bitmap) < 500)
        return false;
    if (FreeImage_GetWidth(bitmap) != m_uiWidth || FreeImage_GetHeight(bitmap) != m_uiHeight)
        return false;
    if (!CreateBuffer())
        return false;
    // Needs the full-size buffer in preview mode too; it is dropped only after the preview has
    // been zoomed from it.
    if (!own_FreeImage_ConvertToRGB16(bitmap, m_pusBuffer, true))
    {
        HostServices()->AddMessage(
            1, m_strFileName + QStringLiteral(": ") + tr("Datei konnte nicht geladen werden."), 2, -1.0f);
        return false;
    }
    ReExposeRAWPrv(previewLuminance);
    // The preview is built in both modes: the batch window measures it either way. On every core: the
    // same preview, row for row, as the one-thread form.
    MP_MT_zoomPreviewPicture(m_pusBuffer, m_pusPreviewBuffer, static_cast<float>(m_uiPreviewWidth),
                             static_cast<float>(m_uiPreviewHeight), static_cast<float>(m_uiPreviewWidth),
                             static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight), 0.0f, 0.0f,
                             static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight));
    if (COptions::getInstance()->m_bPreviewMode)
    {
        std::free(m_pusBuffer);
        m_pusBuffer = nullptr;
    }
    return true;
}

// Frees what Adopt has not taken; Adopt nulls the pointers it takes over, so no buffer has two
// owners.
SBatchPixels::~SBatchPixels()
{
    std::free(pusBuffer);
    std::free(pusPreviewBuffer);
}

namespace BatchPixels
{
// Works on local blocks and writes to `pixels` only at the end, so a failure leaves its former
// content. The bitmap stays the caller's.
bool Prepare(FIBITMAP* bitmap, bool fullSize, SBatchPixels* pixels)
{
    // The same refusals as CExposureBatch::ConvertToExposure.
    if (!pixels || !bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetWidth(bitmap) < 500 ||
        FreeImage_GetHeight(bitmap) < 500)
        return false;
    // Floating-point RGB is scaled on the task pool, which only Prepare drives.
    if (FreeImage_GetImageType(bitmap) == FIT_RGBF)
        return false;
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    float pw = 0.0f, ph = 0.0f, factor = 0.0f;
    // Must give the size CExposureBatch::Load computes for the same bitmap, or Fits turns the
    // pixels down.
    MP_PreviewResolution(&pw, &ph, &factor, static_cast<float>(width), static_cast<float>(height), 0.1f);
    const unsigned previewWidth = static_cast<unsigned>(pw), previewHeight = static_cast<unsigned>(ph);
    const size_t samples = static_cast<size_t>(width) * height * 3;
    // At least one sample, so that an empty preview is not mistaken for a failed allocation.
    const size_t previewSamples = std::max<size_t>(1, static_cast<size_t>(previewWidth) * previewHeight * 3);
    auto* buffer = static_cast<unsigned short*>(
        MP::AdviseHugePages(std::calloc(samples, sizeof(unsigned short)), samples * sizeof(unsigned short)));
    auto* preview = static_cast<unsigned short*>(std::calloc(previewSamples, sizeof(unsigned short)));
    bool isHDR = false;
    // The one-thread forms give the pooled ones' samples, byte for byte, without the engine lock.
    if (!buffer || !preview || !CExposure::ConvertPixelsToRGB16(bitmap, buffer, false, &isHDR))
    {
        // Either block may be null here, which free accepts.
        std::free(buffer);
        std::free(preview);
        return false;
    }
    MP_UI_zoomPreviewPicture(buffer, preview, pw, ph, pw, static_cast<float>(width), static_cast<float>(height),
                             0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    // The zoom above reads the full-size image, so it can be dropped only now.
    if (!fullSize)
    {
        std::free(buffer);
        buffer = nullptr;
    }
    // An earlier result in the same object is released before it is replaced.
    std::free(pixels->pusBuffer);
    std::free(pixels->pusPreviewBuffer);
    pixels->uiWidth = width;
    pixels->uiHeight = height;
    pixels->uiPreviewWidth = previewWidth;
    pixels->uiPreviewHeight = previewHeight;
    pixels->pusBuffer = buffer;
    pixels->pusPreviewBuffer = preview;
    pixels->bFullSize = fullSize;
    pixels->bHDR = isHDR;
    return true;
}

bool Fits(const CExposureBatch& e, const SBatchPixels& pixels)
{
    // The mode is read now, not when the pixels were made: if the user has switched it in between,
    // bFullSize differs and the pixels are refused.
    const bool fullSize = !COptions::getInstance()->m_bPreviewMode;
    // A fresh exposure: Load has set its sizes, nothing is allocated yet.
    const bool fresh = !e.m_pusBuffer && !e.m_pusPreviewBuffer && !e.m_pusWeightMap && !e.m_pusPreviewWeightMap &&
                       !e.m_psManualWeightMap && !e.m_psPreviewManualWeightMap;
    // The full-size buffer is required in full-size mode only. After Adopt has taken the preview
    // buffer this is false, so the same pixels can't be adopted twice.
    return fresh && pixels.pusPreviewBuffer && pixels.bFullSize == fullSize && (!fullSize || pixels.pusBuffer) &&
           pixels.uiWidth == e.m_uiWidth && pixels.uiHeight == e.m_uiHeight &&
           pixels.uiPreviewWidth == e.m_uiPreviewWidth && pixels.uiPreviewHeight == e.m_uiPreviewHeight;
}

// Neither buffer moves before CreateBuffer has succeeded, so `pixels` is whole after either
// failure. The exposure may hold some blocks by then and no longer counts as fresh.
bool Adopt(CExposureBatch& e, SBatchPixels& pixels)
{
    if (!Fits(e, pixels))
        return false;
    // The weight maps and the shared display buffer as for Prepare; the image buffers it makes give
    // way to the prepared ones (in preview mode the full-size block was never touched).
    if (!e.CreateBuffer())
        return false;
    std::free(e.m_pusBuffer);
    // Null in preview mode, which leaves the exposure as ConvertToExposure does there: a preview
    // and no full-size image.
    e.m_pusBuffer = pixels.pusBuffer;
    pixels.pusBuffer = nullptr;
    std::free(e.m_pusPreviewBuffer);
    e.m_pusPreviewBuffer = pixels.pusPreviewBuffer;
    pixels.pusPreviewBuffer = nullptr;
    // The loader thread only recorded this value; the engine gets it here, when the exposure
    // really takes the pixels.
    MP_UI_SetLoadedIsHDRMode(pixels.bHDR ? 1 : 0);
    HostServices()->SetLuminanceRGBBySliderValues();
    e.m_fAvgLuminance = MP_UI_GetAverageLuminance(e.m_pusPreviewBuffer, static_cast<float>(e.m_uiPreviewWidth),
                                                  static_cast<float>(e.m_uiPreviewHeight));
    return true;
}
} // namespace BatchPixels

// ---------------------------------------------------------------------------------------------------

void RescaleSize(int w, int h, float factor, int targetWidth, int targetHeight, double percent, int* newWidth,
                 int* newHeight)
{
    // A factor scales the sides, while the percentage is of the area, hence the root: 25 percent
    // gives sides of 0.5.
    const double scale = factor > 0.0f ? static_cast<double>(factor) : std::sqrt(percent * 0.01);
    // Cut to whole percent: an area of 50 percent gives 0.7071 and so 70, and 6000 x 4000 becomes
    // 4200 x 2800.
    const int p = static_cast<int>(scale * 100.0);
    double nw = static_cast<double>(static_cast<long long>(w) * p / 100);
    double nh = static_cast<double>(static_cast<long long>(h) * p / 100);
    // Keeps the divisor below from becoming zero when a thin picture scales to nothing.
    nw = std::max(1.0, nw);
    nh = std::max(1.0, nh);
    // Both sides are enlarged by the same ratio until the shorter one is 500.25: 500 x 400 becomes
    // 625.3 x 500.25 and ends as 625 x 500. The extra quarter keeps rounding from cutting the side
    // to 499.
    if (nw < 500.25 || nh < 500.25)
    {
        const double d = std::min(nw / 500.25, nh / 500.25);
        nw /= d;
        nh /= d;
    }
    // At 6 bytes a pixel this limit is just under 4 GiB. Each round takes half a percent off both
    // sides, which keeps the aspect: 30000 x 25000 needs five rounds and ends as 29257 x 24381.
    while (nw * nh / 1000000.0 > 715.827882)
    {
        nw *= 0.995;
        nh *= 0.995;
    }
    // A target size replaces everything computed above, the limits included. Both values must be
    // positive, so -1, -1 means no target.
    if (targetWidth > 0 && targetHeight > 0)
    {
        nw = targetWidth;
        nh = targetHeight;
    }
    *newWidth = static_cast<int>(nw);
    *newHeight = static_cast<int>(nh);
}

// The caller must go on with the returned pointer, as the argument may have been unloaded. Null
// comes back only for null, and an unscaled bitmap can come back too, so the caller still has to
// check the size.
FIBITMAP* RescaleFreeImage(FIBITMAP* bitmap, float factor, int targetWidth, int targetHeight)
{
    const SRawDevSettings raw = DocumentSettings()->RawDev();
    FREE_IMAGE_FILTER filter = FILTER_BILINEAR;
    switch (raw.iScaleFilter)
    {
    case 0:
        filter = FILTER_BOX;
        break;
    case 1:
        filter = FILTER_BILINEAR;
        break;
    case 2:
        filter = FILTER_BSPLINE;
        break;
    case 3:
        filter = FILTER_BICUBIC;
        break;
    case 4:
        filter = FILTER_CATMULLROM;
        break;
    case 5:
        filter = FILTER_LANCZOS3;
        break;
    // An unknown filter number keeps the bilinear filter set above.
    default:
        break;
    }
    if (!bitmap)
        return nullptr;
    const int w = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int h = static_cast<int>(FreeImage_GetHeight(bitmap));
    int nw = 0, nh = 0;
    RescaleSize(w, h, factor, targetWidth, targetHeight, raw.dScalePercent, &nw, &nh);
    // For whole numbers this means equal sizes, so the bitmap comes back without a copy.
    if (std::abs(nw - w) < 1 && std::abs(nh - h) < 1)
        return bitmap;
    // A shape no series takes (under 500 pixels a side after scaling: 1 x 100000 would become
    // 84 x 8,440,744), or a result larger than the memory a bracket may use, is refused by the caller
    // as it stands: nothing is scaled for it.
    float totalMB = 0.0f, availableMB = 0.0f;
    MP_UI_GetMemoryInformation(&totalMB, &availableMB);
    // Counted at the bitmap's own depth: 6000 x 4000 at 24 bits is 72,000,000 bytes. The product
    // is made in double, so it can't overflow an int.
    const double scaledBytes = static_cast<double>(nw) * nh * (FreeImage_GetBPP(bitmap) / 8.0);
    if (nw < 500 || nh < 500 || scaledBytes > static_cast<double>(availableMB) * 1048576.0)
    {
        std::printf("Not rescaling %d,%d to %d,%d\n", w, h, nw, nh);
        return bitmap;
    }
    std::printf("ReScaling Image: %d,%d -> %d,%d\n", w, h, nw, nh);
    const double t = MP_UI_GetActualTime();
    FIBITMAP* scaled = FreeImage_Rescale(bitmap, nw, nh, filter);
    std::printf("ReScaling finsihed - %11.4f ms\n", MP_UI_CalcTimeDifference(t));
    // When the scaling fails the original comes back at its old size, still loaded.
    if (!scaled)
        return bitmap;
    // Copied while the source still exists, so that the metadata can be read from the scaled
    // bitmap.
    FreeImage_CloneMetadata(scaled, bitmap);
    FreeImage_Unload(bitmap);
    return scaled;
}
