/*
 * Freezes the retouch tools' state into private copies and later replays it on a rendered picture.
 * SetStencils and SetPainting fill the object first; Apply then only reads it. Apply runs the
 * stencils and then the painted effects under the engine lock, copying the picture before each of
 * the two steps, because the engine reads from that copy while it writes the picture in place. The
 * kept record holds no picture pointers or sizes of its own: Apply fills them in per render.
 */
#include "postprocessing/CResultFinish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "hdr/MP_stencil.h"
#include "paint/MP_paint.h"
#include "paint/MP_paintwork.h"
#include "postprocessing/CPostProcessing.h"
#include "runtime/MP_enginelock.h"

namespace
{
bool AnySet(const unsigned short* mask, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (mask[i] != 0)
            return true;
    return false;
}

// The active flag must be exactly 1. A NaN intensity already fails the comparison with 0, so
// isfinite is there to turn away infinity.
bool StandardSlotRuns(const MP_SP_DATA& d, int slot)
{
    const float intensity = d.afStandardIntensity[slot];
    return d.apStandardMask[slot] && d.aiStandardActive[slot] == 1 && intensity > 0.0f && std::isfinite(intensity);
}

std::unique_ptr<CSampleBuffer> CopyOf(const CSampleBuffer& picture)
{
    auto copy = std::make_unique<CSampleBuffer>();
    if (!copy->Assign(picture.Data(), picture.Size()))
        return nullptr;
    return copy;
}
} // namespace

void CResultFinish::SetStencils(SStencils stencils)
{
    // Apply passes the engine a single count, taken from dstX, so the five arrays must be equally
    // long. Lengths of 5, 5, 4, 5 and 5 leave 4 stencils.
    const size_t n = std::min({stencils.dstX.size(), stencils.dstY.size(), stencils.srcX.size(),
                               stencils.srcY.size(), stencils.radius.size()});
    for (std::vector<float>* v : {&stencils.dstX, &stencils.dstY, &stencils.srcX, &stencils.srcY, &stencils.radius})
        v->resize(n);
    m_Stencils = std::move(stencils);
}

// The count is in samples, not bytes or pixels. The returned pointer stays valid while m_Buffers
// grows, since only the owning pointers move, not the arrays; clearing m_Buffers ends it.
const unsigned short* CResultFinish::Keep(const unsigned short* samples, size_t count, bool* ok)
{
    std::unique_ptr<unsigned short[]> copy(new (std::nothrow) unsigned short[count]);
    if (!copy)
    {
        *ok = false;
        return nullptr;
    }
    std::memcpy(copy.get(), samples, count * sizeof(unsigned short));
    m_Buffers.push_back(std::move(copy));
    return m_Buffers.back().get();
}

bool CResultFinish::SetPainting(const MP_SP_DATA& record)
{
    // The old painting goes first, so every early return leaves a finish without painting and no
    // record pointing into freed buffers.
    m_bPainting = false;
    m_Buffers.clear();
    m_Record = MP_SP_DATA();
    if (record.iMaskWidth < 1 || record.iMaskHeight < 1)
        return true;
    MP_SP_DATA kept = record;
    kept.iBrushX = kept.iBrushY = -1;
    kept.iImageWidth = kept.iImageHeight = 0;
    kept.pHDRImage = kept.pSourceImage = nullptr;
    kept.pResultImage = nullptr;
    const size_t pixels = static_cast<size_t>(record.iMaskWidth) * static_cast<size_t>(record.iMaskHeight);
    bool ok = true;
    bool any = false;
    // A mask that takes part is copied; every other slot is left out of the kept record.
    const auto keepMask = [&](const unsigned short* mask, bool runs) -> const unsigned short*
    {
        if (!runs || !mask || !AnySet(mask, pixels))
            return nullptr;
        const unsigned short* copy = Keep(mask, pixels, &ok);
        any = any || copy;
        return copy;
    };
    for (int i = 0; i < MP_SP_STANDARD_SLOTS; ++i)
        kept.apStandardMask[i] = keepMask(record.apStandardMask[i], StandardSlotRuns(record, i));
    for (int i = 0; i < MP_SP_TEXTURE_SLOTS; ++i)
        kept.apTextureMask[i] = keepMask(record.apTextureMask[i], MP::paint::TextureSlotRuns(&record, i));
    for (int i = 0; i < MP_SP_COMPOSITE_SLOTS; ++i)
    {
        kept.apCompositeMask[i] = keepMask(record.apCompositeMask[i], MP::paint::CompositeSlotRuns(&record, i));
        // A composite picture has the mask's dimensions with three samples per pixel. The slot
        // keeps its mask and picture together or neither.
        kept.apCompositeImage[i] =
            kept.apCompositeMask[i] ? Keep(record.apCompositeImage[i], pixels * 3, &ok) : nullptr;
        if (!kept.apCompositeImage[i])
            kept.apCompositeMask[i] = nullptr;
    }
    // One failed copy gives up the whole painting. m_Record is still the empty one here, so
    // dropping the buffers leaves nothing dangling.
    if (!ok)
    {
        m_Buffers.clear();
        return false;
    }
    if (any)
    {
        m_Record = kept;
        m_bPainting = true;
    }
    return true;
}

bool CResultFinish::PaintingFits(const QSize& picture) const
{
    if (!m_bPainting || picture.width() < 1 || picture.height() < 1)
        return false;
    // mask width / mask height against picture width / picture height, cross-multiplied: one pixel of
    // rounding at the larger of the two sizes is allowed.
    const long long mw = m_Record.iMaskWidth, mh = m_Record.iMaskHeight;
    const long long pw = picture.width(), ph = picture.height();
    // For a 300 x 200 mask and a 6000 x 4020 picture the skew is |1206000 - 1200000| = 6000, just
    // within the limit of 6000; a height of 4021 gives 6300 and is refused.
    const long long skew = std::llabs(mw * ph - mh * pw);
    return skew <= std::max({mw, mh, pw, ph});
}

bool CResultFinish::Apply(CSampleBuffer& picture, const unsigned short* hdr, SStages* stages, QString* problem) const
{
    const QSize size = picture.Size();
    if (IsEmpty() || size.isEmpty())
        return true;
    MP::EngineLock lock;
    SStages own;
    // The copies are needed as engine input even when the caller wants no stages, so they then
    // live in a local that ends with the call.
    SStages& keep = stages ? *stages : own;
    if (HasStencils())
    {
        // Every stencil takes its pixels from the picture as the stack left it.
        keep.beforeRetouch = CopyOf(picture);
        if (!keep.beforeRetouch)
            return false;
        MP_UI_StencilCopyAll(static_cast<int>(m_Stencils.dstX.size()), m_Stencils.dstX.data(), m_Stencils.dstY.data(),
                             m_Stencils.radius.data(), m_Stencils.srcX.data(), m_Stencils.srcY.data(), size.width(),
                             size.height(), picture.Data(), keep.beforeRetouch->Data());
    }
    if (!HasPainting())
        return true;
    if (!hdr || !PaintingFits(size))
    {
        const QString text = QStringLiteral("The painted masks (%1 x %2) do not fit the picture (%3 x %4); they are left out.")
                                 .arg(m_Record.iMaskWidth)
                                 .arg(m_Record.iMaskHeight)
                                 .arg(size.width())
                                 .arg(size.height());
        std::printf("CResultFinish::Apply() -> %s\n", qPrintable(text));
        std::fflush(stdout);
        if (problem)
            *problem = text;
        return true;
    }
    // The effects read the picture they start from and write the result, as in the painter's window.
    keep.beforePaint = CopyOf(picture);
    if (!keep.beforePaint)
        return false;
    // The shared record stays untouched: the picture's size and pointers go into a local copy,
    // whose mask pointers still refer to m_Buffers.
    MP_SP_DATA run = m_Record;
    run.iImageWidth = size.width();
    run.iImageHeight = size.height();
    run.pHDRImage = hdr;
    run.pSourceImage = keep.beforePaint->Data();
    run.pResultImage = picture.Data();
    return MP_UI_CalcSPEffects(&run) == 0;
}
