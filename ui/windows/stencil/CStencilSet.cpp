/*
 * Keeps up to 200 clone stencils in slots and turns pointer actions, additions and deletions into
 * records for the engine. Each slot owns a record and two handles, which hold only hover,
 * selection and grab state and read or write their positions through the slot. A changed stencil
 * goes through UpdateStencilData: its source is searched, stencils whose source touches its
 * destination are searched again, and the set may then be sorted. The search uses a slot number as
 * an index into the packed engine record, so the used slots must lie at the front without gaps.
 * Image, template and view geometry come from the host.
 */
#include "windows/stencil/CStencilSet.h"

#include <cmath>
#include <cstring>
#include <algorithm>
#include <utility>
#include <vector>

#include "hdr/MP_stencil.h"

namespace
{
float StencilSetClamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------

void SStencilData::Reset()
{
    bBestMatch = true;
    fRadiusRel = kStencilRadiusDefault;
    fDstPosRel = QPointF(0.5, 0.5);
    fSrcPosRel = QPointF(0.5, 0.5);
}

// Maps the radius to 0 .. 1, not 0 .. 100: 0.0295 gives (0.0295 - 0.009) / 0.041 = 0.5. Radii
// outside the allowed range end at 0 or 1.
float SStencilData::RadiusRelToPercent(float r)
{
    r = StencilSetClamp(r, kStencilRadiusMin, kStencilRadiusMax);
    return StencilSetClamp((r - kStencilRadiusMin) / kStencilRadiusRange, 0.0f, 1.0f);
}

float SStencilData::PercentToRadiusRel(float p)
{
    p = StencilSetClamp(p, 0.0f, 1.0f);
    return StencilSetClamp(p * kStencilRadiusRange + kStencilRadiusMin, kStencilRadiusMin, kStencilRadiusMax);
}

void SStencilRawData::Reset()
{
    // Zeroing the bytes is valid because the record holds only integers and floats; a member with
    // its own constructor would rule this out. The cast avoids the compiler warning about memset
    // on a type with a constructor.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

// ---------------------------------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------------------------------

void CStencilElement::Reset()
{
    m_bMouseOver = false;
    m_bSelected = false;
    m_fGrabOffsetRel = QPointF();
}

QPointF CStencilElement::PosRel() const
{
    const SStencilData& d = m_pOwner->GetData();
    return m_eType == eDESTINATION ? d.fDstPosRel : d.fSrcPosRel;
}

// Moving the source by hand also clears bBestMatch in the slot, so later searches leave it where
// the user put it; moving the destination keeps the flag.
void CStencilElement::SetPosRel(const QPointF& p)
{
    if (m_eType == eDESTINATION)
        m_pOwner->SetDstPosRel(p);
    else
        m_pOwner->SetSrcPosRel(p);
}

QPointF CStencilElement::Pos() const
{
    return m_eType == eDESTINATION ? m_pOwner->DstPos() : m_pOwner->SrcPos();
}

float CStencilElement::Radius() const
{
    return m_pOwner->Radius();
}

// A press beside the handle drops its selection, while a hovered handle without bAction keeps its
// state. It relies on the hover flag set by the last OnMouseMove.
void CStencilElement::OnMousePress(const QPointF& rel, bool bAction)
{
    if (!m_bMouseOver)
    {
        m_bSelected = false;
        m_fGrabOffsetRel = QPointF();
    }
    else if (bAction)
    {
        m_bSelected = true;
        // Keeps the distance from centre to pointer so the circle does not jump when dragged:
        // grabbed at 0.52 with the centre at 0.50 stores 0.02, and a move to 0.60 puts the centre
        // at 0.58.
        m_fGrabOffsetRel = rel - PosRel();
    }
}

void CStencilElement::OnMouseMove(const QPointF& point, const CImagePosRel& rel, bool bAction)
{
    const IStencilSetHost* host = m_pOwner->Owner()->Host();
    // A destination can be hovered while the pointer is over the image; a source only while
    // sources are shown or its stencil is selected. Otherwise the hover flag keeps the value the
    // set cleared beforehand.
    if ((rel.IsHittingImage() && m_eType == eDESTINATION) || (host && host->StencilShowSources()) ||
        m_pOwner->IsSelected())
    {
        const QPointF d = point - Pos();
        m_bMouseOver = std::sqrt(d.x() * d.x() + d.y() * d.y()) <= static_cast<double>(Radius());
    }
    // Dragging does not depend on the hover test, so a fast move that leaves the circle still
    // carries it along. No limit applies here; CStencil::Update brings the position back into the
    // image.
    if (m_bSelected && bAction)
        SetPosRel(rel.Pos() - m_fGrabOffsetRel);
}

// ---------------------------------------------------------------------------------------------------
// One slot
// ---------------------------------------------------------------------------------------------------

CStencil::CStencil(CStencilSet* owner)
    : m_pOwner(owner), m_pDestination(std::make_unique<CStencilElement>(this, CStencilElement::eDESTINATION)),
      m_pSource(std::make_unique<CStencilElement>(this, CStencilElement::eSOURCE))
{
}

void CStencil::Reset()
{
    m_bValid = false;
    m_sData.Reset();
    m_pDestination->Reset();
    m_pSource->Reset();
}

// Leaves hover and selection alone, so a stencil stays selected when a search writes its record
// back.
void CStencil::SetData(const SStencilData& d)
{
    m_sData = d;
    m_bValid = true;
}

// Takes over the record but not hover or selection. The other slot must be a different one, since
// Reset runs before the copy.
void CStencil::CopyData(const CStencil& other)
{
    Reset();
    m_sData = other.m_sData;
    m_bValid = other.m_bValid;
}

bool CStencil::Select(bool b)
{
    if (!m_bValid)
        return false;
    // Selecting by index always picks the destination handle; a source becomes selected only
    // through a mouse press.
    m_pDestination->m_bSelected = b;
    m_pSource->m_bSelected = false;
    return true;
}

bool CStencil::IsSelected() const
{
    return m_bValid && (m_pDestination->m_bSelected || m_pSource->m_bSelected);
}

int CStencil::MouseOverElement() const
{
    if (!m_bValid)
        return 0;
    if (m_pSource->m_bMouseOver)
        return 2;
    return m_pDestination->m_bMouseOver ? 1 : 0;
}

void CStencil::ClrMouseOver()
{
    if (!m_bValid)
        return;
    m_pDestination->m_bMouseOver = false;
    m_pSource->m_bMouseOver = false;
}

void CStencil::Update(unsigned w, unsigned h)
{
    if (!m_bValid || w == 0 || h == 0)
        return;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float r = StencilSetClamp(m_sData.fRadiusRel, kStencilRadiusMin, kStencilRadiusMax);
    m_sData.fRadiusRel = r;
    m_sData.fDstPosRel = QPointF(StencilSetClamp(static_cast<float>(m_sData.fDstPosRel.x()), 0.0f, (W - 1.0f) / W),
                                 StencilSetClamp(static_cast<float>(m_sData.fDstPosRel.y()), 0.0f, (H - 1.0f) / H));
    // The radius refers to the shorter side, so it shrinks along the longer one: at 6000 x 4000, r
    // = 0.03 is 120 pixels, giving rx = 0.02 and ry = 0.03. The source centre then stays within
    // 0.02 .. 0.98 across, which keeps its whole circle in the image, while a destination may
    // reach the edge.
    float rx = r, ry = r;
    if (H > W)
        ry = r * W / H;
    else
        rx = r * H / W;
    m_sData.fSrcPosRel = QPointF(StencilSetClamp(static_cast<float>(m_sData.fSrcPosRel.x()), rx, 1.0f - rx),
                                 StencilSetClamp(static_cast<float>(m_sData.fSrcPosRel.y()), ry, 1.0f - ry));
}

bool CStencil::DetectCollision(const CStencil& other, unsigned w, unsigned h) const
{
    if (!m_bValid || !other.m_bValid || w == 0 || h == 0)
        return false;
    // Compares in pixels because relative x and y have different scales. At 6000 x 4000, centres
    // 0.03 apart in x are 180 pixels apart; two radii of 0.025 reach 200, so they collide.
    const double W = w, H = h, S = w < h ? w : h;
    const double dx = (other.m_sData.fDstPosRel.x() - m_sData.fSrcPosRel.x()) * W;
    const double dy = (other.m_sData.fDstPosRel.y() - m_sData.fSrcPosRel.y()) * H;
    const double reach = (static_cast<double>(other.m_sData.fRadiusRel) + m_sData.fRadiusRel) * S;
    return std::sqrt(dx * dx + dy * dy) <= reach;
}

// Has an effect only while nothing in the whole set is selected, so an old selection must be
// dropped first. The second test sees a selection the destination has just made and keeps one
// press from grabbing both handles.
void CStencil::OnMousePress(const QPointF& rel, bool bAction)
{
    if (!m_bValid)
        return;
    if (!m_pOwner->IsSelected())
        m_pDestination->OnMousePress(rel, bAction);
    if (!m_pOwner->IsSelected())
        m_pSource->OnMousePress(rel, bAction);
}

void CStencil::OnMouseMove(const QPointF& point, const CImagePosRel& rel, bool bAction)
{
    if (!m_bValid)
        return;
    m_pDestination->OnMouseMove(point, rel, bAction);
    m_pSource->OnMouseMove(point, rel, bAction);
}

QPointF CStencil::DstPos() const
{
    const IStencilSetHost* host = m_pOwner->Host();
    return host ? host->StencilViewPos(m_sData.fDstPosRel) : QPointF();
}

QPointF CStencil::SrcPos() const
{
    const IStencilSetHost* host = m_pOwner->Host();
    return host ? host->StencilViewPos(m_sData.fSrcPosRel) : QPointF();
}

float CStencil::Radius() const
{
    const IStencilSetHost* host = m_pOwner->Host();
    return host ? host->StencilViewRadius(m_sData.fRadiusRel) : 0.0f;
}

// ---------------------------------------------------------------------------------------------------
// The set
// ---------------------------------------------------------------------------------------------------

CStencilSet::CStencilSet(IStencilSetHost* host) : m_pHost(host)
{
    // Every slot gets its object here and an empty one is only marked invalid, so the other
    // methods use the pointers without a null test.
    for (auto& slot : m_aSlots)
        slot = std::make_unique<CStencil>(this);
}

CStencilSet::~CStencilSet() = default;

unsigned CStencilSet::GetNumStencils() const
{
    unsigned n = 0;
    for (const auto& slot : m_aSlots)
        n += slot->IsValid() ? 1u : 0u;
    return n;
}

// An invalid index yields a scratch record with default values, which the next such call resets.
const SStencilData& CStencilSet::GetStencilData(unsigned i)
{
    if (IsStencilValid(i))
        return m_aSlots[i]->GetData();
    m_sScratch.Reset();
    return m_sScratch;
}

void CStencilSet::SetStencilData(unsigned i, const SStencilData& d)
{
    if (i < kStencilSlots)
        m_aSlots[i]->SetData(d);
}

void CStencilSet::Clear()
{
    for (auto& slot : m_aSlots)
        slot->Reset();
}

void CStencilSet::Deselect()
{
    for (auto& slot : m_aSlots)
        slot->Select(false);
}

// Deselects first, so a bad index or an empty slot leaves nothing selected.
bool CStencilSet::Select(unsigned i)
{
    Deselect();
    return i < kStencilSlots && m_aSlots[i]->Select(true);
}

// Tries at most 200 slots with wrap-around, ending at the start slot, so a lone stencil is found
// again. From kStencilNone, forward overflows to slot 0 and backward starts at slot 199.
void CStencilSet::SelectOther(unsigned i, bool bForward)
{
    for (unsigned step = 0; step < kStencilSlots; ++step)
    {
        if (bForward)
            i = i + 1 >= kStencilSlots ? 0 : i + 1;
        else
            i = i == 0 || i > kStencilSlots ? kStencilSlots - 1 : i - 1;
        if (Select(i))
            return;
    }
}

unsigned CStencilSet::SelectedIdx() const
{
    for (unsigned i = 0; i < kStencilSlots; ++i)
        if (m_aSlots[i]->IsSelected())
            return i;
    return kStencilNone;
}

unsigned CStencilSet::MouseOverIdx() const
{
    for (unsigned i = 0; i < kStencilSlots; ++i)
        if (m_aSlots[i]->IsMouseOver())
            return i;
    return kStencilNone;
}

// Returns the index after sorting, or 200 when the set is full. The count serves as the first free
// slot.
unsigned CStencilSet::AddStencil(const QPointF& p)
{
    const unsigned n = GetNumStencils();
    if (n >= kStencilSlots)
        return n;
    SStencilData record = m_pHost ? m_pHost->StencilTemplate() : SStencilData();
    record.fDstPosRel = p;
    CStencil* added = m_aSlots[n].get();
    added->SetData(record);
    UpdateStencilData(n, true);
    // Sorting moves the slot pointers but not the objects, so the address still identifies the new
    // stencil.
    for (unsigned i = 0; i < kStencilSlots; ++i)
        if (m_aSlots[i].get() == added)
            return i;
    return n;
}

void CStencilSet::DeleteSelected()
{
    const unsigned k = SelectedIdx();
    if (k >= kStencilSlots)
        return;
    // Closes the gap, since adding and searching need the used slots at the front.
    for (unsigned j = k; j + 1 < kStencilSlots; ++j)
        m_aSlots[j]->CopyData(*m_aSlots[j + 1]);
    m_aSlots[kStencilSlots - 1]->Reset();
    // Selects the stencil before the deleted one; after deleting slot 0 this wraps to the last
    // used slot.
    SelectOther(k, false);
    if (m_pHost)
        m_pHost->StencilImageOutdated();
}

void CStencilSet::SortStencils()
{
    // Largest first; stencils of equal radius keep their order among themselves (a plain exchange sort
    // would swap two equal ones past a larger one), so their blending order stays the user's.
    std::vector<unsigned> used;
    std::vector<std::unique_ptr<CStencil>> stencils;
    for (unsigned i = 0; i < kStencilSlots; ++i)
        if (m_aSlots[i]->IsValid())
        {
            used.push_back(i);
            stencils.push_back(std::move(m_aSlots[i]));
        }
    std::stable_sort(stencils.begin(), stencils.end(),
                     [](const std::unique_ptr<CStencil>& a, const std::unique_ptr<CStencil>& b)
                     { return a->GetData().fRadiusRel > b->GetData().fRadiusRel; });
    for (size_t k = 0; k < used.size(); ++k)
        m_aSlots[used[k]] = std::move(stencils[k]);
}

void CStencilSet::FindBestMatch(unsigned i)
{
    if (!IsStencilValid(i) || !m_pHost)
        return;
    const SStencilImage image = m_pHost->StencilImage();
    if (!image.IsValid() || !m_aSlots[i]->GetData().bBestMatch)
        return;
    const SStencilRawData& raw = GetStencilRawData();
    if (i >= raw.uiNumStencils)
        return;
    ++m_iSearches;
    float x = 0.0f, y = 0.0f;
    const int result = MP_MT_StencilFindBestMatch(static_cast<int>(raw.uiNumStencils), static_cast<int>(i),
                                                  raw.fDstPosX, raw.fDstPosY, raw.fRadiusRel,
                                                  static_cast<int>(image.uiWidth), static_cast<int>(image.uiHeight),
                                                  image.pusBuffer, &x, &y, 1.0f);
    SStencilData record = m_aSlots[i]->GetData();
    // A failed search or a non-finite position keeps the old source and turns the automatic search
    // off for this stencil.
    if (result == 0 && std::isfinite(x) && std::isfinite(y))
        record.fSrcPosRel = QPointF(x, y);
    else
        record.bBestMatch = false;
    SetStencilData(i, record);
    m_pHost->StencilImageOutdated();
}

// One pass is enough: a search moves only a source, and collisions are tested against
// destinations.
void CStencilSet::DetectCollisions(unsigned k)
{
    if (!IsStencilValid(k) || !m_pHost)
        return;
    const SStencilImage image = m_pHost->StencilImage();
    for (unsigned i = 0; i < kStencilSlots; ++i)
        if (i != k && m_aSlots[i]->DetectCollision(*m_aSlots[k], image.uiWidth, image.uiHeight))
            FindBestMatch(i);
}

bool CStencilSet::UpdateStencilData(unsigned i, bool bSort)
{
    if (!IsStencilValid(i))
        return false;
    FindBestMatch(i);
    DetectCollisions(i);
    // Sorting comes last because it can move the stencil away from index i, which both calls above
    // still use.
    if (bSort)
        SortStencils();
    return true;
}

// Empty slots are skipped, so with slots 0 and 2 in use, slot 2 becomes entry 1. The returned
// reference is refilled by the next call, including the one inside FindBestMatch.
const SStencilRawData& CStencilSet::GetStencilRawData()
{
    m_sRawData.Reset();
    for (const auto& slot : m_aSlots)
    {
        if (!slot->IsValid())
            continue;
        const SStencilData& d = slot->GetData();
        const std::uint32_t n = m_sRawData.uiNumStencils++;
        m_sRawData.fDstPosX[n] = static_cast<float>(d.fDstPosRel.x());
        m_sRawData.fDstPosY[n] = static_cast<float>(d.fDstPosRel.y());
        m_sRawData.fSrcPosX[n] = static_cast<float>(d.fSrcPosRel.x());
        m_sRawData.fSrcPosY[n] = static_cast<float>(d.fSrcPosRel.y());
        m_sRawData.fRadiusRel[n] = d.fRadiusRel;
    }
    return m_sRawData;
}

void CStencilSet::UpdateStencils()
{
    const SStencilImage image = m_pHost ? m_pHost->StencilImage() : SStencilImage();
    if (!image.IsValid())
        return;
    for (auto& slot : m_aSlots)
        slot->Update(image.uiWidth, image.uiHeight);
}

void CStencilSet::OnMouseMove(const QPointF& point, const CImagePosRel& rel, bool bAction)
{
    for (auto& slot : m_aSlots)
        slot->ClrMouseOver();
    // The selected stencil goes first, so a drag is not taken over by another circle it passes.
    const unsigned selected = SelectedIdx();
    if (selected < kStencilSlots)
        m_aSlots[selected]->OnMouseMove(point, rel, bAction);
    // Runs backwards until something is hovered: after a sort the smaller stencils come last, so a
    // small circle on top of a large one stays reachable.
    for (unsigned i = kStencilSlots; i-- > 0 && !IsMouseOver();)
        m_aSlots[i]->OnMouseMove(point, rel, bAction);
}
