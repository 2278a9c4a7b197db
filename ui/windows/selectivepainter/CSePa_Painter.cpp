/*
 * Turns gestures on the picture into changes of the selected mask and has the engine calculate the
 * effect result from the masks. A gesture is a block: a Begin method opens it and stores the mask
 * for undo, CommitBrush, Pick or Fill changes the mask, and the matching End method recalculates
 * and closes it. In the draw modes GenerateBrush must run before CommitBrush, because the stamp
 * uses the brush held by the engine. tInit has to make the result picture before a calculation
 * gets any images, and Exit gives the buffers back.
 */
#include "windows/selectivepainter/CSePa_Painter.h"

#include <cstdio>
#include <cstring>

#include "MP_calc.h"
#include "paint/MP_paint.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_zoom.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/masks/SePa_Log.h"

namespace
{
// Side in pixels of the square brush picture. The buffer size, the conversion and the preview's
// row length (1024 * 4 = 4096 bytes) all rest on it and must change together.
constexpr int kPainterBrushSide = 1024;

bool PainterIsInside(const Helper::CPoint& p, const Helper::CSize& size)
{
    // The upper bounds are exclusive: at a width of 100, x may be 0 to 99. An empty size rejects
    // every position.
    return p.x() >= 0 && p.y() >= 0 && p.x() < size.width() && p.y() < size.height();
}

bool PainterMaskUsable(const CSePa_MaskBuffer* mask)
{
    // Null is allowed, so callers can pass on what the container returns without a check of their
    // own.
    return mask && mask->Data() && mask->Width() > 0 && mask->Height() > 0;
}
} // namespace

CSePa_Painter::CSePa_Painter(CSelectivePainter* window) : QObject(nullptr), m_pSelectivePainter(window)
{
    Reset();
}

CSePa_Painter::~CSePa_Painter() = default;

const SSePa_Brush& CSePa_Painter::GetBrush() const
{
    // Outside the draw modes callers get the empty brush, so a brush left over from drawing does
    // not show up there.
    return IsDrawMode() ? m_Brush : m_EmptyBrush;
}

Helper::SImageMetric CSePa_Painter::GetDestImage() const
{
    // The buffer stays the painter's own: Exit and tInit destroy it, so the pointer must not be
    // kept across them.
    return Helper::SImageMetric(m_DestImage.GetBuffer(), m_DestSize);
}

int CSePa_Painter::MinAddDistance() const
{
    const CSePa_PaintParam* param = m_pSelectivePainter->GetPaintParam();
    const int size = param ? param->GetBrushSize() : 0;
    // A quarter of the brush size, held between 1 and 5 pixels: size 2 gives 0 and becomes 1, size
    // 12 gives 3, size 40 gives 10 and becomes 5. The lower limit stops a second stamp on the same
    // pixel.
    return Helper::MathClamp(size / 4, 1, 5);
}

bool CSePa_Painter::IsPositionAvailable(const Helper::CPoint& imagePos) const
{
    // A negative position means that the block has no stamp yet, so its first one is accepted
    // anywhere.
    if (m_LastStampPos.x() < 0 || m_LastStampPos.y() < 0)
        return true;
    const int dx = imagePos.x() - m_LastStampPos.x();
    const int dy = imagePos.y() - m_LastStampPos.y();
    const int d = MinAddDistance();
    // Comparing squares saves the root. With d = 5 an offset of (3, 4) gives 25 and passes, while
    // (3, 3) gives 18 and is too close.
    return dx * dx + dy * dy >= d * d;
}

unsigned short CSePa_Painter::Level() const
{
    const CSePa_PaintParam* param = m_pSelectivePainter->GetPaintParam();
    const float opacity = param ? param->GetParam().fOpacity : 0.0f;
    // Maps the opacity from 0..1 to the 16-bit range of the mask values; without parameters the
    // level is 0.
    return Helper::MathLerp<unsigned short>(0, 65535, opacity);
}

void CSePa_Painter::FitBrushImage()
{
    const std::uint32_t pixels = kPainterBrushSide * kPainterBrushSide;
    // A buffer that is missing or holds fewer than 1024 * 1024 = 1048576 pixels is dropped first,
    // so that Create starts afresh.
    if (!m_BrushImage.GetBuffer() || m_BrushImage.GetCapacity() < pixels)
        m_BrushImage.Destroy();
    // Grows only: once made, the picture the brush previews share stays where it is until Exit.
    m_BrushImage.Create(Helper::CSize(kPainterBrushSide, kPainterBrushSide));
}

void CSePa_Painter::GenerateBrush(const Helper::CPoint& viewPos, const Helper::CPoint& imagePos)
{
    // Cleared before the checks: each early return below leaves no valid brush, and CommitBrush
    // then stamps nothing.
    m_Brush.Reset();
    if (!IsDrawMode())
        return;
    const Helper::SImageMetric source = m_pSelectivePainter->GetSourceImage();
    if (!source.IsValid() || !PainterIsInside(imagePos, source.size))
        return;
    const CSePa_PaintParam* param = m_pSelectivePainter->GetPaintParam();
    if (!param)
        return;
    const CSePa_PaintParam::SParam sp = param->GetParam();
    FitBrushImage();
    const QColor colour = m_pSelectivePainter->GetMaskColor();
    {
        // The brush global is read right after it is made: no other engine user may come between.
        MP::EngineLock lock;
        // The brush is calculated for this one position with the source picture as input, so it
        // has to be made again whenever the position changes.
        MP_UI_CalcSPBrush(sp.iBrushMode, imagePos.x(), imagePos.y(), source.size.width(),
                          source.size.height(), source.buffer, sp.fBrushSizeRel, sp.fOpacity, sp.fEdgeDetect,
                          sp.fSoftness);
        MP_MT_ConvertGrey16toARGB8888(kPainterBrushSide, kPainterBrushSide, 0, 0, kPainterBrushSide,
                                      kPainterBrushSide, 0.25f, kPainterBrushSide, kPainterBrushSide,
                                      MP_UI_GetSPBrushPointer(), m_BrushImage.GetBuffer(), 1, colour.red(),
                                      colour.green(), colour.blue());
    }
    // The converter writes the tint scaled by the weight under the weight as alpha: premultiplied.
    const QImage preview(reinterpret_cast<const uchar*>(m_BrushImage.GetBuffer()), kPainterBrushSide,
                         kPainterBrushSide, kPainterBrushSide * 4, QImage::Format_ARGB32_Premultiplied);
    // QImage does not copy the memory it is given here. The preview's pixels belong to
    // m_BrushImage, and the next GenerateBrush writes over them.
    m_Brush.Set(viewPos, imagePos, sp.iBrushSize, sp.fBrushSizeRel, preview);
}

bool CSePa_Painter::IsSelectedMaskUsable() const
{
    const CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
    return masks && masks->IsMaskSelected() && PainterMaskUsable(masks->AccessSelectedMask());
}

void CSePa_Painter::CommitBrush()
{
    // A stamp needs an open draw block, so that the undo copy exists, and enough distance from the
    // stamp before it. The position comes from m_Brush, which keeps the stamp where the brush was
    // calculated.
    if (!IsDrawMode() || m_eBlock != eBLOCK_DRAW || !IsSelectedMaskUsable() || !m_Brush.IsValid() ||
        !IsPositionAvailable(m_Brush.ImagePos))
        return;
    CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
    CSePa_MaskBuffer* mask = masks->AccessSelectedMask();
    // Only the two clip modes use the level; for the others the opacity is already part of the
    // brush made in GenerateBrush.
    const unsigned short level = Level();
    const int x = m_Brush.ImagePos.x();
    const int y = m_Brush.ImagePos.y();
    const int w = mask->Width();
    const int h = mask->Height();
    {
        // The stamp calls take no brush argument: they work with the engine's shared brush, hence
        // the lock around them.
        MP::EngineLock lock;
        switch (m_eMode)
        {
        case eADD:
            MP_UI_AddSPBrushToMask(x, y, w, h, mask->Data());
            break;
        case eADD_CLIP:
            MP_UI_AddSPBrushToMaskClip(x, y, w, h, mask->Data(), level);
            break;
        case eSUBTRACT:
            MP_UI_SubSPBrushToMask(x, y, w, h, mask->Data());
            break;
        case eSUBTRACT_CLIP:
            MP_UI_SubSPBrushToMaskClip(x, y, w, h, mask->Data(), level);
            break;
        case eSMOOTH:
            MP_UI_BlurSPBrushToMask(x, y, w, h, mask->Data());
            break;
        default:
            break;
        }
    }
    // The container learns which brush changed the mask. Fill and Pick pass the empty brush here,
    // as their change is not bound to a brush area.
    masks->UtilizeSelectedMask(m_Brush);
    // The distance counts from the last stamp, not from the last mouse position, so small moves
    // add up: with a distance of 5 and steps of 2 pixels, 2 and 4 are skipped and 6 is stamped.
    m_LastStampPos = m_Brush.ImagePos;
    ++m_uiCommitted;
}

// Opens the block of a gesture; the mask becomes active with the block's first change.
static void PainterOpenBlock(const char* name, CSelectivePainter* window, bool& maskWasInactive)
{
    SePa_LogLine(name);
    maskWasInactive = false;
    CSePa_MaskContainer* masks = window->m_pMaskContainer;
    if (!masks)
        return;
    const SSePa_MaskParam* param = masks->GetSelectedMaskParam();
    // A mask without parameters counts as inactive too. EndDrawBlock reads the flag to choose
    // between a full and a partial calculation.
    if (!param || !param->bActive)
    {
        std::printf("%s -> Mask needs to be anabled.\n", name);
        std::fflush(stdout);
        maskWasInactive = true;
    }
    // Copied before the block's first change, so that one undo step takes back the whole gesture.
    masks->CopySelectedMaskToUndo();
}

void CSePa_Painter::BeginDrawBlock()
{
    if (!IsDrawMode())
        return;
    m_uiCommitted = 0;
    // Forgetting the last stamp lets a new stroke start right where the previous one ended.
    m_LastStampPos = Helper::CPoint(-1, -1);
    m_eBlock = eBLOCK_DRAW;
    PainterOpenBlock("CSePa_Painter::BeginDrawBlock()", m_pSelectivePainter, m_bMaskWasInactive);
}

void CSePa_Painter::BeginPickBlock()
{
    if (!IsPickMode())
        return;
    m_eBlock = eBLOCK_PICK;
    PainterOpenBlock("CSePa_Painter::BeginPickBlock()", m_pSelectivePainter, m_bMaskWasInactive);
}

void CSePa_Painter::BeginFillBlock()
{
    if (!IsFillMode())
        return;
    m_eBlock = eBLOCK_FILL;
    PainterOpenBlock("CSePa_Painter::BeginFillBlock()", m_pSelectivePainter, m_bMaskWasInactive);
}

bool CSePa_Painter::EndDrawBlock()
{
    // An End call without its Begin, or after a change of mode, does nothing and returns false.
    if (!IsDrawMode() || m_eBlock != eBLOCK_DRAW)
        return false;
    std::printf("CSePa_Painter::EndDrawBlock() -> %u Brush(es) has/have been committed.\n", m_uiCommitted);
    std::fflush(stdout);
    bool result = false;
    // Without a stamp the mask is as it was, so the calculation is saved and the caller gets
    // false.
    if (m_uiCommitted > 0)
    {
        if (CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer)
            masks->RefreshSelectedMaskImage();
        // m_Brush describes a single brush area, so it can limit the calculation only after
        // exactly one stamp. After three stamps, or when the mask was inactive before and its
        // older content is not in the result yet, the empty brush asks for the whole picture.
        if (m_bMaskWasInactive || m_uiCommitted > 1)
            CalcResult(m_EmptyBrush);
        else
            CalcResult(m_Brush);
        result = true;
    }
    m_eBlock = eBLOCK_NONE;
    return result;
}

bool CSePa_Painter::EndPickBlock()
{
    if (!IsPickMode() || m_eBlock != eBLOCK_PICK)
        return false;
    SePa_LogLine("CSePa_Painter::EndPickBlock()");
    // Unlike a draw block, a pick block recalculates even if no pick changed the mask. The empty
    // brush makes it the whole picture, since a pick can reach far from the clicked point.
    CalcResult(m_EmptyBrush);
    m_eBlock = eBLOCK_NONE;
    return true;
}

bool CSePa_Painter::EndFillBlock()
{
    if (!IsFillMode() || m_eBlock != eBLOCK_FILL)
        return false;
    SePa_LogLine("CSePa_Painter::EndFillBlock()");
    CalcResult(m_EmptyBrush);
    m_eBlock = eBLOCK_NONE;
    return true;
}

void CSePa_Painter::Fill(const Helper::CPoint& imagePos)
{
    // Requiring the open block ensures that BeginFillBlock has run before the mask is overwritten.
    if (!IsFillMode() || m_eBlock != eBLOCK_FILL || !IsSelectedMaskUsable())
        return;
    const Helper::SImageMetric source = m_pSelectivePainter->GetSourceImage();
    if (!source.IsValid())
        return;
    if (!PainterIsInside(imagePos, source.size))
    {
        SePa_LogLine("CSePa_Painter::Fill() -> Position isn't within image.");
        return;
    }
    CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
    CSePa_MaskBuffer* mask = masks->AccessSelectedMask();
    // Changes the mask only; the result picture follows in EndFillBlock.
    MP_UI_FillMaskAtPos(imagePos.x(), imagePos.y(), mask->Width(), mask->Height(), mask->Data(), Level());
    masks->UtilizeSelectedMask(m_EmptyBrush);
}

void CSePa_Painter::Pick(const Helper::CPoint& imagePos, bool overlay)
{
    if (!IsPickMode())
        return;
    CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
    if (!masks)
        return;
    // The preview goes to the overlay mask and needs no block, so it can follow the mouse. A real
    // pick needs an open pick block and a selected mask; otherwise the target stays null and the
    // check below ends the call.
    CSePa_MaskBuffer* target = nullptr;
    if (overlay)
        target = masks->AccessOverlayMask();
    else if (m_eBlock == eBLOCK_PICK && masks->IsMaskSelected())
        target = masks->AccessSelectedMask();
    if (!PainterMaskUsable(target))
        return;
    const Helper::SImageMetric source = m_pSelectivePainter->GetSourceImage();
    if (!source.IsValid())
        return;
    // The engine reads the picture at the mask's size: a mask of another size than the picture (a
    // project of another image) is not picked into.
    if (target->Width() != source.size.width() || target->Height() != source.size.height())
        return;
    if (!PainterIsInside(imagePos, source.size))
    {
        // Off the picture the old preview is removed, while a selected mask keeps what was picked
        // before.
        if (overlay)
            masks->ClearOverlayMask();
        return;
    }
    const CSePa_PaintParam* param = m_pSelectivePainter->GetPaintParam();
    if (!param)
        return;
    const CSePa_PaintParam::SParam sp = param->GetParam();
    // Any pick mode other than 1 is treated as 0, so the engine gets one of these two values only.
    const int pickSource = sp.iPickMode == 1 ? 1 : 0;
    const int pickMode = overlay ? 0 : 1;
    MP_UI_CreateMaskAtPos(pickSource, pickMode, imagePos.x(), imagePos.y(), target->Width(), target->Height(),
                          sp.fTolerance, target->Data(), source.buffer);
    if (overlay)
        masks->UtilizeOverlayMask();
    else
        masks->UtilizeSelectedMask(m_EmptyBrush);
}

void CSePa_Painter::CalcResult(const SSePa_Brush& brush)
{
    if (IsDrawMode())
    {
        std::printf("CSePa_Painter::CalcResult() -> Brush area only: %s\n", brush.IsValid() ? "Yes" : "No");
        std::fflush(stdout);
    }
    // Must come before SetBrush: it resets m_Data, which would lose a brush set earlier.
    PrepareData(true);
    m_Data.SetBrush(brush);
    const int result = MP_UI_CalcSPEffects(&m_Data);
    std::printf("CSePa_Painter::CalcResult() -> Calculation: %s\n", SePa_ResultName(result));
    std::fflush(stdout);
}

void CSePa_Painter::PrepareData(bool internal)
{
    using Desc = CSePa_MaskDescription;
    // Starts from cleared data, so that whatever the conditions below leave out does not keep a
    // pointer from an earlier call.
    m_Data.Reset();
    const CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
    const CSePa_ImageContainer* images = m_pSelectivePainter->m_pImageContainer;
    if (masks)
    {
        m_Data.SetMaskResolution(masks->IsCreated() ? masks->GetSize() : Helper::CSize(0, 0));
        const auto maskOf = [&](Desc::EType type, unsigned i) -> const unsigned short*
        {
            // Hands out the container's own memory, not a copy: m_Data has to be prepared again
            // once the masks are made anew. An index without a valid description gives null.
            const Desc kind(type, i);
            return kind.IsValid() ? masks->AccessMask(kind)->Data() : nullptr;
        };
        // Returns a copy of the parameters and relies on GetParam having an entry for each slot of
        // the three types.
        const auto paramOf = [&](Desc::EType type, unsigned i) { return *masks->GetParam(Desc(type, i)); };
        for (unsigned i = 0; i < MP_SP_STANDARD_SLOTS; ++i)
        {
            m_Data.apStandardMask[i] = maskOf(Desc::eSTANDARD, i);
            const SSePa_MaskParam p = paramOf(Desc::eSTANDARD, i);
            // Inactive slots pass their mask and intensity as well; this flag alone marks them as
            // off.
            m_Data.aiStandardActive[i] = p.bActive ? 1 : 0;
            m_Data.afStandardIntensity[i] = p.Intensity();
        }
        for (unsigned i = 0; i < MP_SP_COMPOSITE_SLOTS; ++i)
        {
            m_Data.apCompositeMask[i] = maskOf(Desc::eCOMPOSITE, i);
            const SSePa_MaskParam p = paramOf(Desc::eCOMPOSITE, i);
            m_Data.aiCompositeActive[i] = p.bActive ? 1 : 0;
            m_Data.afCompositeIntensity[i] = p.Intensity();
            m_Data.afCOM_Zoom[i] = p.COM_Zoom();
            m_Data.afCOM_ScrollH[i] = p.COM_ScrollH();
            m_Data.afCOM_ScrollV[i] = p.COM_ScrollV();
            m_Data.aiCOM_Tiling[i] = p.bCOM_Tiling ? 1 : 0;
            m_Data.afCOM_Luminance[i] = p.COM_Luminance();
            m_Data.aiCOM_AutoAspect[i] = p.bCOM_AutoAspect ? 1 : 0;
            m_Data.afCOM_Aspect[i] = p.COM_Aspect();
            m_Data.aiCOM_OriginalWidth[i] = p.iCOM_OriginalWidth;
            m_Data.aiCOM_OriginalHeight[i] = p.iCOM_OriginalHeight;
        }
        for (unsigned i = 0; i < MP_SP_TEXTURE_SLOTS; ++i)
        {
            m_Data.apTextureMask[i] = maskOf(Desc::eTEXTURE, i);
            const SSePa_MaskParam p = paramOf(Desc::eTEXTURE, i);
            m_Data.aiTextureActive[i] = p.bActive ? 1 : 0;
            m_Data.afTextureIntensity[i] = p.Intensity();
            m_Data.aiTXT_TextureIdx[i] = p.iTXT_TextureIdx;
            m_Data.afTXT_Scale[i] = p.TXT_Scale();
            m_Data.afTXT_Specularity[i] = p.TXT_Specularity();
            m_Data.afTXT_Luminance[i] = p.TXT_Luminance();
            m_Data.afTXT_ImageStructure[i] = p.TXT_ImageStructure();
            m_Data.afTXT_DistortH[i] = p.TXT_DistortH();
            m_Data.afTXT_DistortV[i] = p.TXT_DistortV();
            m_Data.afTXT_ColorSource[i] = p.TXT_ColorSource();
        }
    }
    // The effects read a composite picture at the masks' size: pictures of another size (the two
    // containers made apart) are left out rather than read past their end.
    if (images && masks && images->IsCreated() && masks->IsCreated() && images->GetSize() == masks->GetSize())
        for (unsigned i = 0; i < MP_SP_COMPOSITE_SLOTS; ++i)
            m_Data.apCompositeImage[i] =
                const_cast<CSePa_ImageContainer*>(images)->AccessCompositeImage(i)->Data();
    // Only internal use gets the picture pointers. All three pictures share the one resolution set
    // below, so they must match in size, and before tInit there is no result buffer and they stay
    // out.
    if (internal)
    {
        const Helper::SImageMetric hdr = m_pSelectivePainter->GetHDRImage();
        const Helper::SImageMetric source = m_pSelectivePainter->GetSourceImage();
        if (hdr.IsValid() && source.IsValid() && hdr.size == source.size && m_DestImage.GetBuffer() &&
            m_DestSize == source.size)
        {
            m_Data.pHDRImage = hdr.buffer;
            m_Data.pSourceImage = source.buffer;
            m_Data.pResultImage = m_DestImage.GetBuffer();
            m_Data.SetImageResolution(m_DestSize);
        }
    }
    SePa_LogLine(internal ? "CSePa_Painter::PrepareData() -> Prepared for internal use."
                         : "CSePa_Painter::PrepareData() -> Prepared for external use.");
}

void CSePa_Painter::tInit()
{
    // Frees what an earlier run left, so calling tInit again is allowed, and an exception below
    // leaves no old result picture behind.
    Exit();
    Reset();
    const CSePa_MaskContainer* masks = m_pSelectivePainter->m_pMaskContainer;
    // The masks have to be created before the painter is started.
    if (!masks || !masks->IsCreated())
        throw CSePa_ExceptionMasksNotAvailable();
    const Helper::SImageMetric hdr = m_pSelectivePainter->GetHDRImage();
    const Helper::SImageMetric source = m_pSelectivePainter->GetSourceImage();
    if (!hdr.IsValid() || !source.IsValid() || hdr.size != source.size)
        throw Helper::CExceptionInvalidParameter();
    m_DestImage.Create(source.size);
    m_DestSize = source.size;
    // The result starts as a copy of the source, so it holds the unchanged picture until the first
    // calculation. Each pixel has three 16-bit values: 100 x 50 pixels take 100 * 50 * 3 * 2 =
    // 30000 bytes. The casts keep the product from overflowing an int.
    std::memcpy(m_DestImage.GetBuffer(), source.buffer,
                static_cast<size_t>(source.size.width()) * static_cast<size_t>(source.size.height()) * 3 *
                    sizeof(unsigned short));
}

void CSePa_Painter::Exit()
{
    // Refills m_Data without picture pointers before the result buffer goes, so that none is left
    // pointing to freed memory.
    PrepareData(false);
    MP_UI_ReleaseCreateMaskBuffer();
    m_DestImage.Destroy();
    m_DestSize = Helper::CSize(0, 0);
    // The brush preview shares the brush picture: it goes with it.
    m_Brush.Reset();
    // The next GenerateBrush makes this buffer again through FitBrushImage.
    m_BrushImage.Destroy();
}

void CSePa_Painter::Reset()
{
    // Drops an open block without calculating a result, unlike the End methods. With no mode set,
    // the Begin methods, Pick and Fill do nothing until a mode is chosen.
    m_eMode = eNONE;
    m_eBlock = eBLOCK_NONE;
    m_bMaskWasInactive = false;
    m_uiCommitted = 0;
    m_LastStampPos = Helper::CPoint(-1, -1);
    m_Brush.Reset();
    m_EmptyBrush.Reset();
    ResetData();
}
