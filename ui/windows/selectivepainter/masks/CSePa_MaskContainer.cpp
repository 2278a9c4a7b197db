/*
 * Keeps the 16-bit masks of the selective painter with their parameters, and turns the selected
 * mask and the overlay into coloured pictures for display. tCreateMasks makes the sample buffers,
 * and tInit then adds the display buffers that editing and drawing need. An edit changes the
 * samples of the selected mask, marks it occupied or empty and renews its picture, either whole or
 * just under the brush. Clipboard and undo each pair a buffer with the description of the mask it
 * was copied from, and that description decides whether the copy may be used. Geometric tasks and
 * project storage walk the enabled kinds through one table, so both cover the same masks.
 */
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"

#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sampling/MP_zoom.h"
#include "windows/selectivepainter/masks/ISePa_MaskFileHost.h"
#include "windows/selectivepainter/masks/SePa_Log.h"

const QString CSePa_MaskContainer::ID_RESOLUTION = QStringLiteral("MaskResolution");
const QString CSePa_MaskContainer::ID_STANDARD_MASK = QStringLiteral("StandardMask");
const QString CSePa_MaskContainer::ID_COMPOSITE_MASK = QStringLiteral("CompositeMask");
const QString CSePa_MaskContainer::ID_TEXTURE_MASK = QStringLiteral("TextureMask");

namespace
{
using MaskDesc = CSePa_MaskDescription;

// Names the two codes handled here and leaves the rest to the common table of names.
const char* MaskContainerResultName(int result)
{
    switch (result)
    {
    case -7:
        return "MP_NORESOLUTION";
    case -8:
        return "MP_NOPATH";
    default:
        return SePa_ResultName(result);
    }
}

// What each mask type is stored as: the buffer record's kind, the parameters' kind and the file
// identifier.
struct SMaskContainerKind
{
    MaskDesc::EType type;
    // Bounds the index in ForEachEnabledKind, so it has to equal the length of the member arrays
    // of this type.
    int count;
    SSePa_ParamBase::EType maskKind;
    SSePa_ParamBase::EType paramKind;
    // A pointer to the static string, so the table does not depend on when that string is
    // constructed.
    const QString* id;
};

// The order here is the order in which ForEachEnabledKind visits the masks, and with it the order
// of task lists and queued files.
const SMaskContainerKind kMaskContainerKinds[3] = {
    {MaskDesc::eSTANDARD, CSePa_MaskContainer::kStandard, SSePa_ParamBase::eMASK_STANDARD,
     SSePa_ParamBase::eTYPE_STANDARD, &CSePa_MaskContainer::ID_STANDARD_MASK},
    {MaskDesc::eCOMPOSITE, CSePa_MaskContainer::kComposite, SSePa_ParamBase::eMASK_COMPOSITE,
     SSePa_ParamBase::eTYPE_COMPOSITE, &CSePa_MaskContainer::ID_COMPOSITE_MASK},
    {MaskDesc::eTEXTURE, CSePa_MaskContainer::kTexture, SSePa_ParamBase::eMASK_TEXTURE,
     SSePa_ParamBase::eTYPE_TEXTURE, &CSePa_MaskContainer::ID_TEXTURE_MASK}};

// A kind's entry in the container's three per-type tables; null for an invalid kind or index.
template <class T, int Standard, int Composite, int Texture>
T* MaskContainerKindEntry(const CSePa_MaskDescription& kind, T* const (&standard)[Standard],
                          T* const (&composite)[Composite], T* const (&texture)[Texture])
{
    if (!kind.IsValid())
        return nullptr;
    // The array lengths are deduced from the arguments, so each index is checked against the table
    // of its own type.
    const int i = kind.SubTypeIdx();
    switch (kind.Type())
    {
    case MaskDesc::eSTANDARD:
        return i >= 0 && i < Standard ? standard[i] : nullptr;
    case MaskDesc::eCOMPOSITE:
        return i >= 0 && i < Composite ? composite[i] : nullptr;
    case MaskDesc::eTEXTURE:
        return i >= 0 && i < Texture ? texture[i] : nullptr;
    default:
        return nullptr;
    }
}
// Whether n samples are all zero; looks at blocks of 4096 so that a painted mask ends the scan early.
bool MaskContainerIsZero(const unsigned short* data, size_t n)
{
    // With 10000 samples the blocks are 0 to 4095, 4096 to 8191 and 8192 to 9999, the last one cut
    // by the minimum. No samples at all count as zero.
    for (size_t start = 0; start < n; start += 4096)
    {
        const size_t end = std::min(n, start + 4096);
        // Samples are gathered with OR and tested once per block, which keeps the inner loop free
        // of branches.
        unsigned any = 0;
        for (size_t i = start; i < end; ++i)
            any |= data[i];
        if (any != 0)
            return false;
    }
    return true;
}
} // namespace

CSePa_MaskContainer::CSePa_MaskContainer(CSelectivePainter* painter, QObject* parent)
    : QObject(parent), CSePa_BufferContainer<CSePa_MaskBuffer>(painter), m_pSelectivePainter(painter)
{
    CreateStructures();
    Reset();
}

CSePa_MaskContainer::~CSePa_MaskContainer()
{
    // Must run before DestroyStructures, as it works through the buffer and parameter objects
    // deleted there.
    DestroyMasks();
    DestroyStructures();
}

void CSePa_MaskContainer::CreateStructures()
{
    // These five objects carry no mask kind, so KindMask and KindParam never return them; they are
    // reached through their own members.
    m_pSpareMask = new CSePa_MaskBuffer(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    m_pSpareParam = new SSePa_MaskParam(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    m_pClipboard = new CSePa_MaskBuffer(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    m_pUndo = new CSePa_MaskBuffer(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    m_pOverlay = new CSePa_MaskBuffer(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    for (unsigned i = 0; i < kStandard; ++i)
    {
        // Each mask has two records: the one inside its buffer, which holds the occupied flag, and
        // the separate mask parameters, stored under a kind of their own.
        m_apStandardMask[i] = new CSePa_MaskBuffer(SSePa_ParamBase::eMASK_STANDARD, i);
        m_apStandardParam[i] = new SSePa_MaskParam(SSePa_ParamBase::eTYPE_STANDARD, i);
    }
    for (unsigned i = 0; i < kComposite; ++i)
    {
        m_apCompositeMask[i] = new CSePa_MaskBuffer(SSePa_ParamBase::eMASK_COMPOSITE, i);
        m_apCompositeParam[i] = new SSePa_MaskParam(SSePa_ParamBase::eTYPE_COMPOSITE, i);
    }
    for (unsigned i = 0; i < kTexture; ++i)
    {
        m_apTextureMask[i] = new CSePa_MaskBuffer(SSePa_ParamBase::eMASK_TEXTURE, i);
        m_apTextureParam[i] = new SSePa_MaskParam(SSePa_ParamBase::eTYPE_TEXTURE, i);
    }
}

void CSePa_MaskContainer::DestroyStructures()
{
    // Takes the pointer by reference, so that the member itself becomes null and not a copy of it.
    auto drop = [](auto*& p)
    {
        delete p;
        p = nullptr;
    };
    drop(m_pSpareMask);
    drop(m_pSpareParam);
    drop(m_pClipboard);
    drop(m_pUndo);
    drop(m_pOverlay);
    for (auto*& p : m_apStandardMask)
        drop(p);
    for (auto*& p : m_apCompositeMask)
        drop(p);
    for (auto*& p : m_apTextureMask)
        drop(p);
    for (auto*& p : m_apStandardParam)
        drop(p);
    for (auto*& p : m_apCompositeParam)
        drop(p);
    for (auto*& p : m_apTextureParam)
        drop(p);
}

// f(kind table entry, index, mask, parameters) for every enabled kind: standard, composite, texture.
template <typename F> void CSePa_MaskContainer::ForEachEnabledKind(F&& f) const
{
    // Although const, this hands out writable masks and parameters: the constness covers the
    // pointers, not what they point to. tCreateMasks and tQueueLoad rely on that.
    for (const SMaskContainerKind& k : kMaskContainerKinds)
        for (int i = 0; i < k.count; ++i)
        {
            if (!MaskDesc::sIsEnabled(k.type, static_cast<unsigned>(i)))
                continue;
            const MaskDesc kind(k.type, static_cast<unsigned>(i));
            f(k, static_cast<unsigned>(i), KindMask(kind), KindParam(kind));
        }
}

// Looks at the tables alone, whether or not the masks have pixels. AccessMask adds the test for
// creation.
CSePa_MaskBuffer* CSePa_MaskContainer::KindMask(const CSePa_MaskDescription& kind) const
{
    return MaskContainerKindEntry(kind, m_apStandardMask, m_apCompositeMask, m_apTextureMask);
}

SSePa_MaskParam* CSePa_MaskContainer::KindParam(const CSePa_MaskDescription& kind) const
{
    return MaskContainerKindEntry(kind, m_apStandardParam, m_apCompositeParam, m_apTextureParam);
}

// ---- life cycle ---------------------------------------------------------------------------------------

void CSePa_MaskContainer::tCreateMasks(const Helper::CSize& size)
{
    if (m_bCreated)
    {
        // The three working buffers must have the size of the masks as well, since undo and
        // clipboard copies are refused when the capacities differ.
        bool fits = IsBufferValid(*m_pClipboard, size) && IsBufferValid(*m_pUndo, size) &&
                    IsBufferValid(*m_pOverlay, size);
        // The walk cannot stop early; once fits is false the remaining masks are passed over
        // without a check.
        if (fits)
            ForEachEnabledKind([&](const SMaskContainerKind&, unsigned, CSePa_MaskBuffer* mask,
                                   SSePa_MaskParam*) { fits = fits && IsBufferValid(*mask, size); });
        if (!fits)
            DestroyMasks();
        // Still created means that each buffer fitted, and the masks keep their samples.
        if (m_bCreated)
            return;
    }
    BeginCreate();
    CreateBuffer(*m_pClipboard, size);
    CreateBuffer(*m_pUndo, size);
    CreateBuffer(*m_pOverlay, size);
    ForEachEnabledKind([&](const SMaskContainerKind&, unsigned, CSePa_MaskBuffer* mask, SSePa_MaskParam*)
                       { CreateBuffer(*mask, size); });
    SetCreated(size);
}

void CSePa_MaskContainer::DestroyMasks()
{
    BeginDestroy();
    DestroyBuffer(*m_pClipboard);
    DestroyBuffer(*m_pUndo);
    DestroyBuffer(*m_pOverlay);
    // Covers disabled kinds too and resets the parameters, so that no settings of the old masks
    // reach the next set.
    for (int i = 0; i < kStandard; ++i)
    {
        DestroyBuffer(*m_apStandardMask[i]);
        m_apStandardParam[i]->Reset();
    }
    for (int i = 0; i < kComposite; ++i)
    {
        DestroyBuffer(*m_apCompositeMask[i]);
        m_apCompositeParam[i]->Reset();
    }
    for (int i = 0; i < kTexture; ++i)
    {
        DestroyBuffer(*m_apTextureMask[i]);
        m_apTextureParam[i]->Reset();
    }
    CommitDestroy();
}

void CSePa_MaskContainer::tInit()
{
    // Begins from an empty state, so it may be called again after the size has changed. The
    // initialised flag is set last, and a throw leaves it false.
    Exit();
    Reset();
    if (!m_bCreated)
        throw CSePa_ExceptionMasksNotAvailable();
    if (m_Size.width() < 1 || m_Size.height() < 1)
        throw Helper::CExceptionInvalidParameter();
    CreateSelectedMaskBuffer();
    m_OverlayMaskBuffer.Create(m_Size);
    m_bInitialised = true;
}

void CSePa_MaskContainer::Exit()
{
    // The pictures are built on the memory of the display buffers and do not own it, so they go
    // before the buffers are destroyed.
    m_SelectedMaskImage = QImage();
    m_OverlayMaskImage = QImage();
    m_SelectedMaskBuffer.Destroy();
    m_OverlayMaskBuffer.Destroy();
    m_BrushAreaBuffer.Destroy();
    m_bInitialised = false;
}

void CSePa_MaskContainer::Reset()
{
    // Clipboard and undo keep their samples; without a valid description they simply count as
    // unavailable.
    m_bInitialised = false;
    m_bSelectedMaskImageValid = false;
    m_bOverlayMaskImageValid = false;
    m_SelectedMask.Reset();
    m_ClipboardMask.Reset();
    m_UndoMask.Reset();
}

// ---- access -------------------------------------------------------------------------------------------

CSePa_MaskBuffer* CSePa_MaskContainer::AccessMask(const CSePa_MaskDescription& kind)
{
    // Returns the spare instead of null for an invalid kind or while no masks exist. The spare is
    // shared and emptied by each such call, so nothing written to it lasts.
    CSePa_MaskBuffer* mask = m_bCreated ? KindMask(kind) : nullptr;
    if (mask)
        return mask;
    m_pSpareMask->Destroy();
    m_pSpareMask->GetParam()->Reset();
    return m_pSpareMask;
}

const CSePa_MaskBuffer* CSePa_MaskContainer::AccessMask(const CSePa_MaskDescription& kind) const
{
    // The const form may still empty the spare; the masks themselves are not changed by it.
    return const_cast<CSePa_MaskContainer*>(this)->AccessMask(kind);
}

SSePa_MaskParam* CSePa_MaskContainer::GetParam(const CSePa_MaskDescription& kind)
{
    // As with AccessMask, changes made through the spare are lost at the next call that falls back
    // to it.
    SSePa_MaskParam* param = m_bCreated ? KindParam(kind) : nullptr;
    if (param)
        return param;
    m_pSpareParam->Reset();
    return m_pSpareParam;
}

const SSePa_MaskParam* CSePa_MaskContainer::GetParam(const CSePa_MaskDescription& kind) const
{
    return const_cast<CSePa_MaskContainer*>(this)->GetParam(kind);
}

void CSePa_MaskContainer::SetParam(const CSePa_MaskDescription& kind, const SSePa_MaskParam& param)
{
    // Asks for an initialised container, where GetParam asks only for created masks. An invalid
    // kind is ignored and does not write to the spare.
    if (!m_bInitialised)
        return;
    if (SSePa_MaskParam* target = KindParam(kind))
        *target = param;
}

QImage CSePa_MaskContainer::GetSelectedMaskImage() const
{
    // The picture returned shares the memory of the display buffer. A caller must not use it after
    // Exit, or after FitDisplayBuffers has replaced the buffer.
    return IsMaskSelected() && m_bSelectedMaskImageValid ? m_SelectedMaskImage : m_EmptyImage;
}

QImage CSePa_MaskContainer::GetOverlayMaskImage() const
{
    return m_bOverlayMaskImageValid ? m_OverlayMaskImage : m_EmptyImage;
}

// ---- editing ------------------------------------------------------------------------------------------

bool CSePa_MaskContainer::CopyMaskData(CSePa_MaskBuffer& to, const CSePa_MaskBuffer& from)
{
    if (!to.IsValid() || !from.IsValid() || to.GetCapacity() != from.GetCapacity())
        return false;
    // The capacity counts samples of two bytes: a 4000 x 3000 mask has 12,000,000 samples and
    // copies 24,000,000 bytes. The cast comes before the product, so it is not computed in 32
    // bits.
    std::memcpy(to.Data(), from.Data(), static_cast<size_t>(from.GetCapacity()) * 2);
    return true;
}

void CSePa_MaskContainer::CopySelectedMaskToUndo()
{
    if (!IsMaskSelected())
        return;
    const CSePa_MaskBuffer* selected = AccessSelectedMask();
    if (!CopyMaskData(*m_pUndo, *selected))
        return;
    // Noted only after the copy has succeeded, so that the description never names a mask whose
    // samples were not taken.
    m_UndoMask = m_SelectedMask;
}

bool CSePa_MaskContainer::IsUndoAvailable() const
{
    // An undo copy belongs to one mask. With mask A copied and mask B selected it is unavailable,
    // so the samples of A cannot land in B.
    return IsMaskSelected() && m_UndoMask.IsValid() && m_UndoMask == m_SelectedMask;
}

bool CSePa_MaskContainer::CopyUndoToSelectedMask()
{
    if (!IsMaskSelected() || !IsUndoAvailable())
        return false;
    CSePa_MaskBuffer* selected = AccessSelectedMask();
    if (!CopyMaskData(*selected, *m_pUndo))
        return false;
    // The mask may have been cleared since the copy was taken, and ClearSelectedMask removes the
    // occupied flag. Without setting it again, a save would leave the restored samples out.
    selected->SetOccupied(true);
    // There is a single undo step, and it is used up here. This has to follow the copy, which
    // depends on the undo being available.
    ClearUndo();
    RefreshSelectedMaskImage();
    return true;
}

void CSePa_MaskContainer::CopySelectedMaskToClipboard()
{
    if (!IsMaskSelected())
        return;
    const CSePa_MaskBuffer* selected = AccessSelectedMask();
    if (!CopyMaskData(*m_pClipboard, *selected))
        return;
    m_ClipboardMask = m_SelectedMask;
}

bool CSePa_MaskContainer::IsClipboardAvailable() const
{
    // Unlike undo, the source need not be the selected mask: a copy of one mask may be pasted into
    // another.
    return IsMaskSelected() && m_ClipboardMask.IsValid();
}

bool CSePa_MaskContainer::CopyClipboardToSelectedMask()
{
    if (!IsClipboardAvailable())
        return false;
    CSePa_MaskBuffer* selected = AccessSelectedMask();
    if (!CopyMaskData(*selected, *m_pClipboard))
        return false;
    selected->SetOccupied(true);
    // Pasting also switches the mask on, whereas undo leaves its active state as it is.
    GetSelectedMaskParam()->bActive = true;
    RefreshSelectedMaskImage();
    return true;
}

bool CSePa_MaskContainer::ClearSelectedMask()
{
    if (!IsMaskSelected())
        return false;
    CSePa_MaskBuffer* selected = AccessSelectedMask();
    if (!selected->IsValid())
        return false;
    // Unoccupied masks get no file in a save. The samples are zeroed as well, because the picture
    // is made from them and not from the flag.
    selected->SetOccupied(false);
    std::memset(selected->Data(), 0, static_cast<size_t>(selected->GetCapacity()) * 2);
    RefreshSelectedMaskImage();
    return true;
}

bool CSePa_MaskContainer::InvertSelectedMask()
{
    if (!IsMaskSelected())
        return false;
    CSePa_MaskBuffer* selected = AccessSelectedMask();
    if (!selected->IsValid())
        return false;
    // Inverting an empty mask fills it, so the result counts as occupied whatever was there
    // before.
    selected->SetOccupied(true);
    unsigned short* p = selected->Data();
    const std::uint32_t n = selected->GetCapacity();
    // 0 becomes 65535, 1000 becomes 64535, and a second inversion brings the old samples back.
    for (std::uint32_t i = 0; i < n; ++i)
        p[i] = static_cast<unsigned short>(65535u - p[i]);
    RefreshSelectedMaskImage();
    return true;
}

// To be called after samples have been painted into the selected mask: it marks the mask as used
// and redraws, just around the brush if a valid one is given.
bool CSePa_MaskContainer::UtilizeSelectedMask(const SSePa_Brush& brush)
{
    if (!IsMaskSelected())
        return false;
    CSePa_MaskBuffer* selected = AccessSelectedMask();
    if (!selected->IsValid())
        return false;
    selected->SetOccupied(true);
    GetSelectedMaskParam()->bActive = true;
    GenerateSelectedMaskImage(brush);
    return true;
}

// ---- rendering ----------------------------------------------------------------------------------------

QColor CSePa_MaskContainer::MaskColour() const
{
    // The colour is asked for at each conversion, so a changed colour shows the next time a
    // picture is made. Without a callback or a valid colour the mask is white.
    if (m_fnMaskColour)
    {
        const QColor c = m_fnMaskColour();
        if (c.isValid())
            return c;
    }
    return QColor(Qt::white);
}

void CSePa_MaskContainer::CreateSelectedMaskBuffer()
{
    // A new block comes cleared; a block kept keeps its pixels.
    const unsigned* before = m_SelectedMaskBuffer.GetBuffer();
    m_SelectedMaskBuffer.Create(m_Size);
    // A changed address is taken as the sign of a new, cleared block. The flag lets
    // GenerateSelectedMaskImage skip the conversion of an empty mask.
    if (m_SelectedMaskBuffer.GetBuffer() != before)
        m_bSelectedMaskBufferBlank = true;
}

void CSePa_MaskContainer::FitDisplayBuffers()
{
    if (!m_bInitialised || m_Size.width() < 1 || m_Size.height() < 1)
        return;
    const auto fit = [&](Helper::CARGB32Buffer& buffer, QImage& image, bool& valid)
    {
        // A buffer that still fits keeps its block, its picture and its valid flag.
        if (buffer.GetSize() == m_Size && buffer.IsValid())
            return;
        // The picture points into the buffer: it goes before the buffer may move.
        image = QImage();
        valid = false;
        // The selected mask's buffer takes its own route, because it alone has a blank flag to
        // keep up to date.
        if (&buffer == &m_SelectedMaskBuffer)
            CreateSelectedMaskBuffer();
        else
            buffer.Create(m_Size);
    };
    fit(m_SelectedMaskBuffer, m_SelectedMaskImage, m_bSelectedMaskImageValid);
    fit(m_OverlayMaskBuffer, m_OverlayMaskImage, m_bOverlayMaskImageValid);
}

void CSePa_MaskContainer::ConvertMask(const CSePa_MaskBuffer& mask, int x0, int y0, int x1, int y1,
                                      Helper::CARGB32Buffer& dst, int dstPitch, int dstHeight) const
{
    // x1 and y1 lie one past the last column and row, so callers with inclusive bounds add 1. The
    // area is written from the origin of the destination, whose pitch is counted in pixels.
    const QColor c = MaskColour();
    MP_MT_ConvertGrey16toARGB8888(mask.Width(), mask.Height(), x0, y0, x1, y1, 1.0f, dstPitch, dstHeight,
                                  mask.Data(), dst.GetBuffer(), 1, c.red(), c.green(), c.blue());
}

void CSePa_MaskContainer::GenerateSelectedMaskImage(const SSePa_Brush& brush)
{
    if (!m_bInitialised)
        return;
    FitDisplayBuffers();
    const CSePa_MaskBuffer* mask = AccessSelectedMask();
    // Only a picture that is already valid can be patched. Otherwise, or without a valid brush,
    // the whole mask is converted further down.
    if (m_bSelectedMaskImageValid && brush.IsValid())
    {
        if (!mask->IsValid())
            return;
        const int s = brush.iSize;
        // Size 20 at (100, 50) gives c = 10, so left is 88, right 111, top 38 and bottom 61. That
        // is the brush's 90 to 109 by 40 to 59 with two pixels more on each side, clipped to the
        // mask.
        const int c = Helper::MathRound(static_cast<float>(s) * 0.5f);
        const int x = brush.ImagePos.x();
        const int y = brush.ImagePos.y();
        const int left = std::max(x - c - 2, 0);
        const int top = std::max(y - c - 2, 0);
        const int right = std::min(x - c + s + 1, mask->Width() - 1);
        const int bottom = std::min(y - c + s + 1, mask->Height() - 1);
        // The brush lies wholly outside the mask: at x = -50 with size 20, right is -39 and left
        // is 0. The picture stays valid as it is.
        if (right < left || bottom < top)
            return;
        const int w = right - left + 1;
        const int h = bottom - top + 1;
        // The area is converted into a small buffer of its own and then copied by rows into the
        // full picture.
        m_BrushAreaBuffer.Create(Helper::CSize(w, h));
        ConvertMask(*mask, left, top, right + 1, bottom + 1, m_BrushAreaBuffer, w, h);
        const unsigned* src = m_BrushAreaBuffer.GetBuffer();
        unsigned* dst = m_SelectedMaskBuffer.GetBuffer();
        const int pitch = m_SelectedMaskBuffer.GetSize().width();
        // Row 0 of the patch goes to top x pitch + left: with top 38, left 88 and a pitch of 1000
        // that is pixel 38088. The picture lies on this memory, so it need not be built again.
        for (int row = 0; row < h; ++row)
            std::memcpy(dst + static_cast<size_t>(top + row) * pitch + left,
                        src + static_cast<size_t>(row) * w, static_cast<size_t>(w) * sizeof(unsigned));
        // The patch may have put colour into the buffer. Even if the brush erased, the next full
        // run decides afresh by scanning the mask.
        m_bSelectedMaskBufferBlank = false;
        return;
    }
    // Cleared first, so that each early return leaves GetSelectedMaskImage with the empty picture
    // instead of that of a former mask.
    m_bSelectedMaskImageValid = false;
    if (!m_SelectedMask.IsValid() || !mask->IsValid())
        return;
    const int w = mask->Width();
    const int h = mask->Height();
    // The conversion gives each channel colour x weight / 256 under the weight as alpha: a
    // premultiplied pixel, drawn as such so that a soft edge keeps the mask's colour. A mask of zeros
    // gives zeros, which a cleared buffer already holds (an opened window's masks are empty: their
    // 24-MP picture is neither converted nor drawn).
    const bool blank = MaskContainerIsZero(mask->Data(), static_cast<size_t>(w) * static_cast<size_t>(h));
    // Skipped only if mask and buffer are both zero. An empty mask selected after a painted one is
    // converted, as its zeros have to wipe the old picture.
    if (!blank || !m_bSelectedMaskBufferBlank)
        ConvertMask(*mask, 0, 0, w, h, m_SelectedMaskBuffer, w, h);
    m_bSelectedMaskBufferBlank = blank;
    m_SelectedMaskImage = QImage(reinterpret_cast<uchar*>(m_SelectedMaskBuffer.GetBuffer()), w, h, w * 4,
                                 QImage::Format_ARGB32_Premultiplied);
    m_bSelectedMaskImageValid = true;
}

void CSePa_MaskContainer::GenerateOverlayMaskImage()
{
    // The overlay is converted whole each time, without the brush area or the blank test of the
    // selected mask.
    m_bOverlayMaskImageValid = false;
    if (!m_bInitialised || !m_pOverlay->IsValid())
        return;
    FitDisplayBuffers();
    const int w = m_pOverlay->Width();
    const int h = m_pOverlay->Height();
    ConvertMask(*m_pOverlay, 0, 0, w, h, m_OverlayMaskBuffer, w, h);
    m_OverlayMaskImage = QImage(reinterpret_cast<uchar*>(m_OverlayMaskBuffer.GetBuffer()), w, h, w * 4,
                                QImage::Format_ARGB32_Premultiplied);
    m_bOverlayMaskImageValid = true;
}

// The counterpart of UtilizeSelectedMask, to be called once the overlay samples have been written.
void CSePa_MaskContainer::UtilizeOverlayMask()
{
    if (!m_pOverlay->IsValid())
        return;
    m_pOverlay->SetOccupied(true);
    GenerateOverlayMaskImage();
}

void CSePa_MaskContainer::ClearOverlayMask()
{
    // An overlay not marked as occupied is left alone, which saves clearing and converting a
    // full-size buffer.
    if (!m_pOverlay->IsValid() || !m_pOverlay->IsOccupied())
        return;
    m_pOverlay->SetOccupied(false);
    std::memset(m_pOverlay->Data(), 0, static_cast<size_t>(m_pOverlay->GetCapacity()) * 2);
    GenerateOverlayMaskImage();
    SePa_LogLine("CSePa_MaskContainer::ClearOverlayMask() -> Done.");
}

void CSePa_MaskContainer::OnSelectMask(const CSePa_MaskDescription& rMask)
{
    if (!m_bInitialised)
        return;
    // The selection changes before the recalculation and the signal, so whoever asks for the
    // selected mask during either gets the new one.
    m_SelectedMask = rMask;
    RefreshSelectedMaskImage();
    if (m_fnRecalculate)
        m_fnRecalculate();
    emit SigUpdate(1);
}

// ---- mask files of the user ---------------------------------------------------------------------------

bool CSePa_MaskContainer::LoadToSelectedMask()
{
    if (!IsMaskSelected())
        return false;
    CSePa_MaskBuffer* mask = AccessSelectedMask();
    if (!mask->IsValid() || !m_pFileHost)
        return false;
    // An empty path means no file was chosen: the mask stays as it was and the result is false.
    const QString path = m_pFileHost->ImageFileDialog();
    if (path.isEmpty())
        return false;
    // The host gets the mask's own size and writes straight into its samples, without a buffer in
    // between.
    const int result =
        m_pFileHost->LoadImageToGrey16Buffer(path, mask->Width(), mask->Height(), mask->Data());
    // Zero is the one result taken as success. With another one the flags and the picture are left
    // alone and the result is only printed.
    if (result == 0)
    {
        mask->SetOccupied(true);
        GetSelectedMaskParam()->bActive = true;
        RefreshSelectedMaskImage();
    }
    std::printf("CSePa_MaskContainer::LoadToSelectedMask() -> Resolution: %d/%d    Result: %s\n",
                mask->Width(), mask->Height(), MaskContainerResultName(result));
    // Makes the line appear at once even where the output is buffered.
    std::fflush(stdout);
    return result == 0;
}

void CSePa_MaskContainer::SaveSelectedMask() const
{
    if (!IsMaskSelected())
        return;
    const CSePa_MaskBuffer* mask = AccessSelectedMask();
    // The occupied flag is not asked for, so an empty mask can be exported too.
    if (!mask->IsValid() || !m_pFileHost)
        return;
    std::printf("CSePa_MaskContainer::SaveSelectedMask() -> Resolution: %d/%d\n", mask->Width(),
                mask->Height());
    std::fflush(stdout);
    m_pFileHost->SaveGrey16BufferToImage(mask->Width(), mask->Height(), mask->Data());
}

// ---- tasks --------------------------------------------------------------------------------------------

void CSePa_MaskContainer::tPerformTask(ETask task, const Helper::CRect& rect, CSePa_MaskBuffer& work)
{
    // Copies taken before the task have the old geometry and would no longer match the transformed
    // masks.
    ClearUndo();
    m_ClipboardMask.Reset();
    for (CSePa_MaskBuffer* own : {m_pClipboard, m_pUndo, m_pOverlay})
    {
        if (!own->IsValid())
            continue;
        // The work buffer must already have the size of the result, because the three working
        // buffers are made anew from it.
        if (work.Width() < 1 || work.Height() < 1)
            throw Helper::CExceptionInvalidParameter();
        // Computed in 64 bits, so that large sides cannot overflow the product.
        const std::uint64_t need =
            static_cast<std::uint64_t>(work.Width()) * static_cast<std::uint64_t>(work.Height());
        // Turning 6000 x 4000 into 4000 x 6000 needs 24,000,000 samples either way, so a rotation
        // can keep the block; a smaller crop cannot.
        if (own->GetCapacity() == need)
        {
            // Dropped, not transformed: a block of the right size is cleared where it is.
            own->Create(work.GetSize());
            MP_UI_SPClearBuffer(own->Data(), need);
            continue;
        }
        // The old block is given back before the new one is requested, so the two need not exist
        // together.
        own->Destroy();
        own->Create(work.GetSize());
    }
    ForEachEnabledKind(
        [&](const SMaskContainerKind& k, unsigned, CSePa_MaskBuffer* mask, SSePa_MaskParam* param)
        {
            CSePa_BufferContainer<CSePa_MaskBuffer>::tPerformTask(task, rect, work, *mask);
            // A quarter turn exchanges the sides, so a noted original size of 300 x 200 becomes
            // 200 x 300. Mirror, flip and crop leave it as it is.
            if (k.type == MaskDesc::eCOMPOSITE && (task == eROTATE_LEFT || task == eROTATE_RIGHT))
                std::swap(param->iCOM_OriginalWidth, param->iCOM_OriginalHeight);
        });
}

void CSePa_MaskContainer::CollectTaskBuffers(QVarLengthArray<CSePa_MaskBuffer*, 64>& list)
{
    // Clipboard, undo and overlay are not in the list, as tPerformTask recreates them instead of
    // transforming them.
    ForEachEnabledKind([&](const SMaskContainerKind&, unsigned, CSePa_MaskBuffer* mask, SSePa_MaskParam*)
                       { list.append(mask); });
}

void CSePa_MaskContainer::tPerformCrop(const Helper::CRect& rect, CSePa_MaskBuffer& work)
{
    SePa_LogLine("CSePa_MaskContainer::tPerformCrop()");
    // The one task that passes on a rectangle; the following ones hand over an empty one.
    tPerformTask(eCROP, rect, work);
}

void CSePa_MaskContainer::tPerformMirror(CSePa_MaskBuffer& work)
{
    SePa_LogLine("CSePa_MaskContainer::tPerformMirror()");
    tPerformTask(eMIRROR, Helper::CRect(), work);
}

void CSePa_MaskContainer::tPerformFlip(CSePa_MaskBuffer& work)
{
    SePa_LogLine("CSePa_MaskContainer::tPerformFlip()");
    tPerformTask(eFLIP, Helper::CRect(), work);
}

void CSePa_MaskContainer::tPerformRotateLeft(CSePa_MaskBuffer& work)
{
    SePa_LogLine("CSePa_MaskContainer::tPerformRotateLeft()");
    // Left and right turns are the two tasks after which tPerformTask also exchanges the original
    // sides of the composite masks.
    tPerformTask(eROTATE_LEFT, Helper::CRect(), work);
}

void CSePa_MaskContainer::tPerformRotateRight(CSePa_MaskBuffer& work)
{
    SePa_LogLine("CSePa_MaskContainer::tPerformRotateRight()");
    tPerformTask(eROTATE_RIGHT, Helper::CRect(), work);
}

// ---- project ------------------------------------------------------------------------------------------

QString CSePa_MaskContainer::FilePath(const QString& folder, const QString& id, unsigned index) const
{
    // The identifier keeps the types apart and the index has two digits: folder "p",
    // "StandardMask" and index 3 give "p/StandardMask03.dat".
    return QStringLiteral("%1/%2%3.dat").arg(folder, id).arg(index, 2, 10, QLatin1Char('0'));
}

void CSePa_MaskContainer::tSave(QSettings& settings, const QString& folder) const
{
    Helper::CImageBufferIOBatch batch;
    // All settings are written and all files queued before the batch writes the first samples.
    tQueueSave(settings, folder, batch);
    batch.tSave();
}

void CSePa_MaskContainer::tLoad(QSettings& settings, const QString& folder)
{
    // Has to precede tQueueLoad, which destroys the present masks before it reads anything else.
    tCheckLoad(settings, folder);
    Helper::CImageBufferIOBatch batch;
    tQueueLoad(settings, folder, batch);
    batch.tLoad();
}

void CSePa_MaskContainer::tQueueSave(QSettings& settings, const QString& folder,
                                     Helper::CImageBufferIOBatch& batch) const
{
    SePa_LogLine("CSePa_MaskContainer::Save()");
    if (!m_bCreated)
    {
        SePa_LogLine("CSePa_MaskContainer::Save() -> There is nothing to save...");
        return;
    }
    settings.setValue(ID_RESOLUTION, QSize(m_Size));
    ForEachEnabledKind(
        [&](const SMaskContainerKind& k, unsigned i, CSePa_MaskBuffer* mask, SSePa_MaskParam* param)
        {
            // Both records are saved for empty masks as well, since a load needs the occupied flag
            // to know whether a file belongs to the mask.
            param->Save(settings);
            mask->GetParam()->Save(settings);
            if (mask->IsOccupied())
                batch.Add(FilePath(folder, *k.id, i), mask);
        });
}

void CSePa_MaskContainer::tCheckLoad(QSettings& settings, const QString& folder) const
{
    // A missing resolution reads as 0 x 0: there are no masks in the project, and the check
    // passes.
    const Helper::CSize size(settings.value(ID_RESOLUTION, QSize(0, 0)).toSize());
    if (size.width() < 1 || size.height() < 1)
        return;
    SePa_CheckStoredSize(size);
    ForEachEnabledKind(
        [&](const SMaskContainerKind& k, unsigned i, CSePa_MaskBuffer*, SSePa_MaskParam*)
        {
            // Uses the same kind and index that CreateStructures gave the buffer, so it reads the
            // same record, but into a temporary that leaves the mask untouched.
            SSePa_BufferParam flag(k.maskKind, i);
            flag.Load(settings);
            if (flag.bOccupied)
                SePa_CheckBufferFile(FilePath(folder, *k.id, i), size, CSePa_MaskBuffer::kBytesPerPixel);
        });
}

void CSePa_MaskContainer::tQueueLoad(QSettings& settings, const QString& folder, Helper::CImageBufferIOBatch& batch)
{
    SePa_LogLine("CSePa_MaskContainer::tLoad()");
    const Helper::CSize size(settings.value(ID_RESOLUTION, QSize(0, 0)).toSize());
    // Done even if the project holds no masks, so that none of the former ones remain.
    DestroyMasks();
    if (size.width() < 1 || size.height() < 1)
    {
        SePa_LogLine("CSePa_MaskContainer::tLoad() -> There is nothing to load...");
        return;
    }
    tCreateMasks(size);
    if (!m_bCreated)
        throw CSePa_ExceptionMasksNotAvailable();
    ForEachEnabledKind(
        [&](const SMaskContainerKind& k, unsigned i, CSePa_MaskBuffer* mask, SSePa_MaskParam* param)
        {
            // Must follow DestroyMasks, which resets the parameters. The samples arrive when the
            // caller runs the batch, and no display picture is made here.
            param->Load(settings);
            mask->GetParam()->Load(settings);
            if (mask->IsOccupied())
                batch.Add(FilePath(folder, *k.id, i), mask);
        });
}
