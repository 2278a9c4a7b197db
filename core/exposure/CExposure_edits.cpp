// In-place edits of an exposure: re-exposure, synthetic exposures, quarter turns, flips, cuts and
// rebuilt previews. Geometry treats the image and the manual weight maps alike.
#include "exposure/CExposure.h"

#include <cstdlib>
#include <cstring>

#include "host/COptions.h"
#include "exposure/ExposureKernels.h"
#include "MP_calc.h"
#include "views/MP_stats.h"
#include "sampling/MP_zoom.h"

namespace
{
// Alters the brightness, orientation or extent of an exposure by overwriting the buffers it holds.
// Brightness changes go through one named kernel that is given an old and a new exposure value,
// after which the average luminance is measured again. Turns and flips run one template over four
// buffers with a shared scratch block, and the stored sizes are swapped last. A cut packs the kept
// rows at the front of the same allocation, then fits the preview to the new size. The size fields
// describe how the buffers are laid out, so pixels and sizes must change together.
enum class EGeometry
{
    Flip,
    Mirror,
    Right,
    Left
};

// Transforms one buffer of w x h pixels of `samples` elements of type T through the temporary.
template <typename T>
void Transform(T* buffer, unsigned w, unsigned h, unsigned samples, void* temp, EGeometry g)
{
    if (!buffer || w == 0 || h == 0 || w == ~0u || h == ~0u)
        return;
    T* t = static_cast<T*>(temp);
    const size_t n = static_cast<size_t>(w) * h * samples;
    // Each target pixel may still be an unread source pixel, so reading has to come from a full
    // copy. The scratch block must hold at least n elements of T.
    std::memcpy(t, buffer, n * sizeof(T));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            // Counts pixels, not elements; it is multiplied by samples only when the target
            // address is formed.
            size_t dst = 0;
            switch (g)
            {
            case EGeometry::Flip:
                dst = static_cast<size_t>(h - 1 - y) * w + x;
                break;
            case EGeometry::Mirror:
                dst = static_cast<size_t>(y) * w + (w - 1 - x);
                break;
            // The result is h pixels wide, so rows are stepped by h. With w = 3 and h = 2, the top
            // left pixel (0,0) lands at index 1, the top right of the 2 x 3 result.
            case EGeometry::Right:
                dst = static_cast<size_t>(x) * h + (h - 1 - y);
                break;
            // With w = 3 and h = 2, pixel (0,0) lands at 2 * 2 + 0 = 4, the bottom left of the 2 x
            // 3 result.
            case EGeometry::Left:
                dst = static_cast<size_t>(w - 1 - x) * h + y;
                break;
            }
            const T* s = t + (static_cast<size_t>(y) * w + x) * samples;
            T* d = buffer + dst * samples;
            for (unsigned c = 0; c < samples; ++c)
                d[c] = s[c];
        }
}

// Keeps columns x1 to x2 - 1 and rows y1 to y2 - 1. The rectangle must lie inside the buffer,
// which Resize checks first; the allocation keeps its old size.
template <typename T> void Cut(T* buffer, unsigned width, unsigned samples, int x1, int y1, int x2, int y2)
{
    if (!buffer)
        return;
    const size_t W = static_cast<size_t>(x2 - x1);
    // Rows must go upwards, because a target row never reaches a source row that is still to be
    // read. With width 4 and a cut from (1,1) to (3,3), row 1 moves from pixel 5 to 0 and row 2
    // from 9 to 2. A row can overlap its own target, hence memmove.
    for (int y = y1; y < y2; ++y)
        std::memmove(buffer + static_cast<size_t>(y - y1) * W * samples,
                     buffer + (static_cast<size_t>(y) * width + static_cast<size_t>(x1)) * samples,
                     W * samples * sizeof(T));
}
} // namespace

void CExposure::ReExpose(float value)
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = m_fExposureValue;
    params.p[1][0] = value;
    RunExposureKernel("MP_calcPixelReExposePicture", m_uiPreviewWidth, m_uiPreviewHeight, m_pusPreviewBuffer,
                      m_pusPreviewBuffer, &params);
    params.p[0][0] = m_fExposureValue;
    params.p[1][0] = value;
    RunExposureKernel("MP_calcPixelReExposePicture", m_uiWidth, m_uiHeight, m_pusBuffer, m_pusBuffer,
                      &params);
    // Stored only after both kernel runs, since each needs the old value as its starting point.
    m_fExposureValue = value;
    m_fAvgLuminance =
        MP_UI_GetAverageLuminance(m_pusBuffer, static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight));
}

bool CExposure::Synthetic(const CExposure* source, float value)
{
    return Synthetic(source, value, COptions::getInstance()->m_bPreviewMode);
}

bool CExposure::Synthetic(const CExposure* source, float value, bool preview)
{
    // A null source turns the exposure back into one loaded from its file, which needs a stored
    // path.
    if (!source)
    {
        if (m_strFilePath.isEmpty())
            return false;
        m_bSynthetic = false;
        return Reload();
    }
    // CreateBuffer takes no arguments, so the sizes are set before it runs. Later calls keep the
    // existing buffers and sizes, and the source has to match them.
    if (!m_pusBuffer)
    {
        m_uiWidth = source->m_uiWidth;
        m_uiHeight = source->m_uiHeight;
        m_uiPreviewWidth = source->m_uiPreviewWidth;
        m_uiPreviewHeight = source->m_uiPreviewHeight;
        if (!CreateBuffer())
            return false;
    }
    m_bSynthetic = true;
    // A negative value selects 0.5, which makes the old and new values passed to the kernel equal.
    m_fExposureValue = value < 0.0f ? 0.5f : value;
    m_bSyntheticPreviewOnly = preview;
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
    params.p[0][0] = 0.5f;
    params.p[1][0] = m_fExposureValue;
    // Only the chosen resolution is written and measured; the other buffer keeps its earlier
    // content, and m_bSyntheticPreviewOnly records which case applied.
    if (preview)
    {
        RunExposureKernel("MP_calcPixelReExposePicture", m_uiPreviewWidth, m_uiPreviewHeight,
                          source->m_pusPreviewBuffer, m_pusPreviewBuffer, &params);
        m_fAvgLuminance = MP_UI_GetAverageLuminance(m_pusPreviewBuffer, static_cast<float>(m_uiPreviewWidth),
                                                    static_cast<float>(m_uiPreviewHeight));
    }
    else
    {
        RunExposureKernel("MP_calcPixelReExposePicture", m_uiWidth, m_uiHeight, source->m_pusBuffer,
                          m_pusBuffer, &params);
        m_fAvgLuminance = MP_UI_GetAverageLuminance(m_pusBuffer, static_cast<float>(m_uiWidth),
                                                    static_cast<float>(m_uiHeight));
    }
    return true;
}

static void RunGeometry(CExposure* e, EGeometry g)
{
    if (e->m_uiWidth == ~0u || e->m_uiHeight == ~0u)
        return;
    // Sized for the image at three 16-bit samples a pixel. The preview passes reuse it, so they
    // rely on the preview having no more pixels than the image. If the allocation fails, nothing
    // has been changed.
    void* temp = std::malloc(static_cast<size_t>(e->m_uiWidth) * e->m_uiHeight * 6 + 6);
    if (!temp)
        return;
    Transform(e->m_pusBuffer, e->m_uiWidth, e->m_uiHeight, 3, temp, g);
    Transform(e->m_psManualWeightMap, e->m_uiWidth, e->m_uiHeight, 1, temp, g);
    Transform(e->m_pusPreviewBuffer, e->m_uiPreviewWidth, e->m_uiPreviewHeight, 3, temp, g);
    Transform(e->m_psPreviewManualWeightMap, e->m_uiPreviewWidth, e->m_uiPreviewHeight, 1, temp, g);
    std::free(temp);
    // Has to follow all four transforms, which read the sizes from before the turn. A 6000 x 4000
    // image is then recorded as 4000 x 6000.
    if (g == EGeometry::Right || g == EGeometry::Left)
    {
        std::swap(e->m_uiWidth, e->m_uiHeight);
        std::swap(e->m_uiPreviewWidth, e->m_uiPreviewHeight);
    }
}

void CExposure::Flip()
{
    RunGeometry(this, EGeometry::Flip);
}

void CExposure::Mirror()
{
    RunGeometry(this, EGeometry::Mirror);
}

void CExposure::RotateRight()
{
    RunGeometry(this, EGeometry::Right);
}

// Exactly undoes RotateRight, as both only move pixels and swap the sizes.
void CExposure::RotateLeft()
{
    RunGeometry(this, EGeometry::Left);
}

bool CExposure::Resize(int x1, int y1, int x2, int y2, bool bRebuildPreviews)
{
    // The signed tests come first, so x2 and y2 are known to be positive when they are cast to
    // unsigned.
    if (m_uiWidth == ~0u || m_uiHeight == ~0u || x1 < 0 || y1 < 0 || x1 >= x2 || y1 >= y2 ||
        static_cast<unsigned>(x2) > m_uiWidth || static_cast<unsigned>(y2) > m_uiHeight)
        return false;
    const unsigned W = static_cast<unsigned>(x2 - x1);
    const unsigned H = static_cast<unsigned>(y2 - y1);
    float pw = 0.0f, ph = 0.0f, factor = 0.0f;
    MP_UI_calcPreviewResolution(&pw, &ph, &factor, static_cast<float>(W), static_cast<float>(H),
                                MP_UI_GetPreviewSize());
    const unsigned npw = static_cast<unsigned>(pw);
    const unsigned nph = static_cast<unsigned>(ph);
    // Compares pixel counts, not sides: going from 300 x 200 to 200 x 250 needs 50000 pixels
    // instead of 60000, so the old buffers are reused.
    const bool grow =
        static_cast<size_t>(npw) * nph > static_cast<size_t>(m_uiPreviewWidth) * m_uiPreviewHeight;
    unsigned short* newPreview = nullptr;
    unsigned short* newPreviewWeight = nullptr;
    short* newPreviewManual = nullptr;
    if (grow)
    {
        // Allocated before anything changes, so that a shortage leaves the exposure as it was.
        const size_t n = static_cast<size_t>(npw) * nph;
        newPreview = static_cast<unsigned short*>(std::malloc(n * 6));
        newPreviewWeight = static_cast<unsigned short*>(std::malloc(n * 2));
        newPreviewManual = static_cast<short*>(std::malloc(n * 2));
        if (!newPreview || !newPreviewWeight || !newPreviewManual)
        {
            std::free(newPreview);
            std::free(newPreviewWeight);
            std::free(newPreviewManual);
            SendOutOfMemMessage();
            return false;
        }
    }
    // Both cuts use the old m_uiWidth as the row stride, so the size fields may change only
    // afterwards.
    Cut(m_pusBuffer, m_uiWidth, 3, x1, y1, x2, y2);
    Cut(m_psManualWeightMap, m_uiWidth, 1, x1, y1, x2, y2);
    m_uiWidth = W;
    m_uiHeight = H;
    if (grow)
    {
        std::free(m_pusPreviewBuffer);
        std::free(m_pusPreviewWeightMap);
        std::free(m_psPreviewManualWeightMap);
        m_pusPreviewBuffer = newPreview;
        m_pusPreviewWeightMap = newPreviewWeight;
        m_psPreviewManualWeightMap = newPreviewManual;
    }
    m_uiPreviewWidth = npw;
    m_uiPreviewHeight = nph;
    // The old preview weights were laid out for the previous size. Zeros remain if no rebuild is
    // asked for or there is no full-size manual map.
    if (m_psPreviewManualWeightMap)
        std::memset(m_psPreviewManualWeightMap, 0, static_cast<size_t>(npw) * nph * 2);
    // Without a rebuild, the preview pixels are left for the caller to fill.
    if (bRebuildPreviews)
    {
        if (m_pusBuffer && m_pusPreviewBuffer)
            MP_UI_zoomPreviewPicture(m_pusBuffer, m_pusPreviewBuffer, static_cast<float>(npw),
                                     static_cast<float>(nph), static_cast<float>(npw), static_cast<float>(W),
                                     static_cast<float>(H), 0.0f, 0.0f, static_cast<float>(W),
                                     static_cast<float>(H));
        if (m_psManualWeightMap && m_psPreviewManualWeightMap)
            MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(
                m_psManualWeightMap, m_psPreviewManualWeightMap, static_cast<float>(npw),
                static_cast<float>(nph), static_cast<float>(npw), static_cast<float>(W),
                static_cast<float>(H), 0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H));
    }
    return true;
}

// Fits the preview buffers to the current image size without filling in the picture.
bool CExposure::RecalcPreview()
{
    float pw = 0.0f, ph = 0.0f, factor = 0.0f;
    MP_UI_calcPreviewResolution(&pw, &ph, &factor, static_cast<float>(m_uiWidth),
                                static_cast<float>(m_uiHeight), MP_UI_GetPreviewSize());
    return AllocatePreview(static_cast<unsigned>(pw), static_cast<unsigned>(ph));
}

// Replaces all three preview buffers or none: the old ones are freed only once every allocation
// has succeeded. Afterwards the manual weights are zero, while the pixels and the other weight map
// are uninitialised.
bool CExposure::AllocatePreview(unsigned npw, unsigned nph)
{
    // The extra element keeps the request above zero bytes even for an empty preview, so a null
    // result always means a shortage.
    const size_t n = static_cast<size_t>(npw) * nph + 1;
    unsigned short* preview = static_cast<unsigned short*>(std::malloc(n * 6));
    unsigned short* weight = static_cast<unsigned short*>(std::malloc(n * 2));
    short* manual = static_cast<short*>(std::calloc(n, 2));
    if (!preview || !weight || !manual)
    {
        std::free(preview);
        std::free(weight);
        std::free(manual);
        SendOutOfMemMessage();
        return false;
    }
    std::free(m_pusPreviewBuffer);
    std::free(m_pusPreviewWeightMap);
    std::free(m_psPreviewManualWeightMap);
    m_pusPreviewBuffer = preview;
    m_pusPreviewWeightMap = weight;
    m_psPreviewManualWeightMap = manual;
    m_uiPreviewWidth = npw;
    m_uiPreviewHeight = nph;
    return true;
}
