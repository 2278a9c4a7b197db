// Pictures and histograms of image buffers and weight maps, through the shared display buffer (GUI
// thread) or into images of their own (any thread).
#include "exposure/CExposure.h"

#include <cstdio>

#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "views/MP_stats.h"
#include "views/MP_views.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_enginewrites.h"

namespace
{
// A copy of the display buffer as a W x H picture (the buffer is shared and rewritten by the next one).
QImage ImageOfDisplayBuffer(unsigned int W, unsigned int H)
{
    // This QImage only wraps sm_pbRGBA: it neither owns nor copies the pixels, and its rows are W
    // * 4 bytes apart with no padding. The buffer must already hold at least W * H * 4 bytes.
    const QImage image(IExposure::sm_pbRGBA, static_cast<int>(W), static_cast<int>(H),
                       static_cast<int>(W * 4), QImage::Format_ARGB32);
    // Returning the wrapper itself would hand out an image that still points into the shared
    // buffer; copy() gives the result memory of its own.
    return image.copy();
}

// One short side is enough: 1200 x 499 counts as below the limit, 500 x 500 does not. Negative
// sizes count as below it too.
bool BelowPreviewLimit(int W, int H)
{
    return W < 500 || H < 500;
}

// The picture of a W x H view of the buffer as the display shows it; false when the view is empty.
bool PictureSize(unsigned int W, unsigned int H, unsigned int* w, unsigned int* h)
{
    // Both outputs are written even when the result is false, so callers use them only after true.
    MP_UI_CalcImageSize(W, H, w, h);
    return *w != 0 && *h != 0;
}

// The caller provides room for w * h 32-bit pixels in `into`, with rows following each other
// without gaps. The source size and the picture size are independent, so the same call serves the
// full and the preview buffer.
void DrawPicture(const unsigned short* buffer, unsigned int width, unsigned int height, unsigned int w,
                 unsigned int h, int gamma, uint32_t* into)
{
    MP_UI_previewColor(buffer, into, gamma, static_cast<int>(w), static_cast<int>(h), static_cast<int>(w),
                       static_cast<int>(width), 1.0f, 0.0f, 0.0f, static_cast<float>(width),
                       static_cast<float>(height));
}

// True only when the engine's call returns 0; on any other result the callers drop the picture.
// The timing line is printed only while kernel output is switched on.
bool DrawHistogram(const unsigned short* buffer, unsigned int width, unsigned int height, unsigned int w,
                   unsigned int h, bool luminance, bool red, bool green, bool blue, bool cumulative, uint32_t* into)
{
    const double t0 = MP_UI_GetActualTime();
    const int drawn = MP_UI_calcHistogram(buffer, into, static_cast<int>(w), static_cast<int>(width),
                                          static_cast<int>(height), static_cast<int>(w), static_cast<int>(h),
                                          luminance, red, green, blue, cumulative, 1);
    if (MP::KernelOutput())
    {
        std::printf("%11.4f ms MP_UI_calcHistogram\n", MP_UI_CalcTimeDifference(t0));
        std::fflush(stdout);
    }
    return drawn == 0;
}
} // namespace

// Leaves the drawn pixels in sm_pbRGBA after returning. The overload taking only W and H relies on
// this when it reads the border colour, so nothing may draw into the buffer between the two steps.
QImage IExposure::CreatePixmap(unsigned short* buffer, unsigned int width, unsigned int height,
                                unsigned int W, unsigned int H)
{
    unsigned int w = 0;
    unsigned int h = 0;
    if (!buffer || width == 0 || height == 0 || !PictureSize(W, H, &w, &h))
        return QImage();
    // The cast comes first so that the product is formed in size_t: 40000 x 30000 x 4 is
    // 4,800,000,000 bytes, which would wrap in 32 bits. sm_pbRGBA is read only after this call has
    // succeeded.
    if (!RGBABuffer(static_cast<size_t>(w) * h * 4))
        return QImage();
    DrawPicture(buffer, width, height, w, h, PictureGamma(), reinterpret_cast<uint32_t*>(sm_pbRGBA));
    return ImageOfDisplayBuffer(w, h);
}

// Draws the same picture as the static CreatePixmap, but straight into the image it returns, so
// neither sm_pbRGBA nor the display's background colour changes.
QImage IExposure::CreatePicture(const unsigned short* buffer, unsigned int width, unsigned int height,
                                unsigned int W, unsigned int H)
{
    unsigned int w = 0;
    unsigned int h = 0;
    if (!buffer || width == 0 || height == 0 || !PictureSize(W, H, &w, &h))
        return QImage();
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
    // QImage reports a failed allocation as a null image, which has no pixels to draw into.
    if (image.isNull())
        return QImage();
    // 32-bit rows are never padded: the image's rows follow each other as the display buffer's do.
    DrawPicture(buffer, width, height, w, h, PictureGamma(), reinterpret_cast<uint32_t*>(image.bits()));
    return image;
}

int IExposure::PictureGamma()
{
    // A render holding the engine sees the engine's value throughout; any other caller the value last
    // asked for, which may still wait for that render to end.
    const int stageGamma =
        MP::EngineValueSeenHere(&MP_UI_SetDisplayGammaHDRMode, &MP_UI_GetDisplayGammaHDRMode);
    return DocumentSettings()->HDRGammaView() && stageGamma ? 1 : 0;
}

QImage IExposure::CreatePixmap(int W, int H)
{
    // W and H are replaced in place, so this has to run before the buffer is chosen from them. For
    // -1, -1 the size becomes that of the mode's whole buffer and the result is false.
    const bool request = GetScaledSize(W, H);
    // A small picture is drawn from the preview buffer even outside preview mode: 800 x 450 takes
    // it because 450 is under 500.
    const bool preview = COptions::getInstance()->m_bPreviewMode || BelowPreviewLimit(W, H);
    unsigned short* buffer = preview ? m_pusPreviewBuffer : m_pusBuffer;
    const unsigned int bw = preview ? m_uiPreviewWidth : m_uiWidth;
    const unsigned int bh = preview ? m_uiPreviewHeight : m_uiHeight;
    QImage pixmap = CreatePixmap(buffer, bw, bh, static_cast<unsigned int>(W), static_cast<unsigned int>(H));
    if (!request && !pixmap.isNull())
    {
        // The border is read at the size of the mode, not of the buffer drawn from. Outside
        // preview mode a 450 x 300 image is drawn from the preview buffer, yet its picture is laid
        // out at 450 x 300.
        const bool own = COptions::getInstance()->m_bPreviewMode;
        const int w = static_cast<int>(own ? m_uiPreviewWidth : m_uiWidth);
        const int h = static_cast<int>(own ? m_uiPreviewHeight : m_uiHeight);
        // The read covers w * h pixels, so the buffer must be at least that large; otherwise the
        // previous background colour stays.
        if (RGBABufferSize() >= static_cast<size_t>(w) * h * 4)
            MP_UI_GetBorderColorFromBuffer(w, h, reinterpret_cast<const uint32_t*>(sm_pbRGBA),
                                           &sm_pbBackgroundColor[0], &sm_pbBackgroundColor[1],
                                           &sm_pbBackgroundColor[2]);
    }
    return pixmap;
}

QImage IExposure::CreateHistogram(unsigned short* buffer, unsigned int width, unsigned int height,
                                   unsigned int W, unsigned int H, bool luminance, bool red, bool green,
                                   bool blue, bool cumulative)
{
    // The display's frame shows the neutral grey behind a histogram.
    QImage histogram = CreateHistogramPicture(buffer, width, height, W, H, luminance, red, green, blue, cumulative);
    // A histogram that could not be made leaves the background colour as it was.
    if (!histogram.isNull())
        sm_pbBackgroundColor[0] = sm_pbBackgroundColor[1] = sm_pbBackgroundColor[2] = 46;
    return histogram;
}

QImage IExposure::CreateHistogramPicture(const unsigned short* buffer, unsigned int width, unsigned int height,
                                         unsigned int W, unsigned int H, bool luminance, bool red, bool green,
                                         bool blue, bool cumulative)
{
    if (!buffer || width == 0 || height == 0)
        return QImage();
    // A histogram is never asked for larger than its source: 800 x 600 over a 640 x 480 buffer
    // becomes 640 x 480.
    W = W < width ? W : width;
    H = H < height ? H : height;
    unsigned int w = 0;
    unsigned int h = 0;
    if (!PictureSize(W, H, &w, &h))
        return QImage();
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    // A new QImage's pixels are uninitialised, so an image whose drawing failed is discarded
    // rather than returned.
    if (!DrawHistogram(buffer, width, height, w, h, luminance, red, green, blue, cumulative,
                       reinterpret_cast<uint32_t*>(image.bits())))
        return QImage();
    return image;
}

QImage IExposure::CreateHistogram(int W, int H, bool luminance, bool red, bool green, bool blue,
                                   bool cumulative)
{
    // A single negative side is not scaled. W = -1 with H = 600 counts as below the preview limit,
    // then turns into 4294967295 as unsigned and is cut to the preview buffer's width.
    if (W < 0 && H < 0)
        GetScaledSize(W, H);
    const bool preview = COptions::getInstance()->m_bPreviewMode || BelowPreviewLimit(W, H);
    return CreateHistogram(preview ? m_pusPreviewBuffer : m_pusBuffer, preview ? m_uiPreviewWidth : m_uiWidth,
                           preview ? m_uiPreviewHeight : m_uiHeight, static_cast<unsigned int>(W),
                           static_cast<unsigned int>(H), luminance, red, green, blue, cumulative);
}

QImage IExposure::CreateViewPicture(bool previewMode, int gamma, unsigned char* border) const
{
    // As CreatePixmap(-1, -1) with the mode and gamma handed in: the whole buffer of the mode at its
    // own size, and the border colour the display's frame takes from it.
    const unsigned int W = previewMode ? m_uiPreviewWidth : m_uiWidth;
    const unsigned int H = previewMode ? m_uiPreviewHeight : m_uiHeight;
    // The picture keeps the mode's size W x H even when this switches the source to the preview
    // buffer.
    const bool preview = previewMode || BelowPreviewLimit(static_cast<int>(W), static_cast<int>(H));
    const unsigned short* buffer = preview ? m_pusPreviewBuffer : m_pusBuffer;
    const unsigned int bw = preview ? m_uiPreviewWidth : m_uiWidth;
    const unsigned int bh = preview ? m_uiPreviewHeight : m_uiHeight;
    unsigned int w = 0;
    unsigned int h = 0;
    if (!buffer || bw == 0 || bh == 0 || !PictureSize(W, H, &w, &h))
        return QImage();
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    DrawPicture(buffer, bw, bh, w, h, gamma, reinterpret_cast<uint32_t*>(image.bits()));
    // Here w and h are the size just drawn, so the read stays within the image. `border` takes
    // three bytes and may be null; when no picture is made it is left untouched.
    if (border)
        MP_UI_GetBorderColorFromBuffer(static_cast<int>(w), static_cast<int>(h),
                                       reinterpret_cast<const uint32_t*>(image.constBits()), &border[0], &border[1],
                                       &border[2]);
    return image;
}

QImage IExposure::CreateViewHistogram(bool previewMode, int W, int H, bool luminance, bool red, bool green,
                                      bool blue, bool cumulative) const
{
    // The mode's size is handed to GetScaledSize, and the mode comes from the caller instead of
    // COptions. Unlike CreateHistogram, this leaves the display's background colour alone.
    if (W < 0 && H < 0)
        GetScaledSize(W, H, previewMode ? m_uiPreviewWidth : m_uiWidth, previewMode ? m_uiPreviewHeight : m_uiHeight);
    const bool preview = previewMode || BelowPreviewLimit(W, H);
    return CreateHistogramPicture(preview ? m_pusPreviewBuffer : m_pusBuffer, preview ? m_uiPreviewWidth : m_uiWidth,
                                  preview ? m_uiPreviewHeight : m_uiHeight, static_cast<unsigned int>(W),
                                  static_cast<unsigned int>(H), luminance, red, green, blue, cumulative);
}

QImage CExposure::CreatePixmapFromWeightmap(int W, int H)
{
    const bool request = GetScaledSize(W, H);
    MP_UI_CalcImageSizeSigned(W, H, &W, &H);
    // The mode alone picks the maps here; the 500 pixel limit plays no part.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    const unsigned short* weights = preview ? m_pusPreviewWeightMap : m_pusWeightMap;
    const short* manual = preview ? m_psPreviewManualWeightMap : m_psManualWeightMap;
    const unsigned int mw = preview ? m_uiPreviewWidth : m_uiWidth;
    const unsigned int mh = preview ? m_uiPreviewHeight : m_uiHeight;
    // W and H are tested before the cast to size_t, where a negative value would become a huge
    // one; the order of these conditions matters.
    if (W < 1 || H < 1 || mw == 0 || mh == 0 || !RGBABuffer(static_cast<size_t>(W) * H * 4))
        return QImage();
    MP_UI_previewWeightmap(weights, manual, reinterpret_cast<uint32_t*>(sm_pbRGBA), W, H, W,
                           static_cast<int>(mw), 1.0f, 0.0f, 0.0f, static_cast<float>(mw),
                           static_cast<float>(mh));
    // Reads the pixels just drawn, and only when the caller asked for no size of its own, so a
    // picture made to a requested size does not recolour the display's frame.
    if (!request)
        MP_UI_GetBorderColorFromBuffer(W, H, reinterpret_cast<const uint32_t*>(sm_pbRGBA),
                                       &sm_pbBackgroundColor[0], &sm_pbBackgroundColor[1],
                                       &sm_pbBackgroundColor[2]);
    return ImageOfDisplayBuffer(static_cast<unsigned int>(W), static_cast<unsigned int>(H));
}
