/*
 * Keeps the bracket's exposures in one list that owns them, picks the master among the real ones
 * and derives the synthetic ones from it. Changes pass along a chain: removing an exposure picks
 * the master anew and asks for a merge, and a new master rebuilds the synthetics. A snapshot of
 * the merge inputs tells whether anything has changed since it was taken. Turning and cropping run
 * one job per exposure and wait for them, after which the series brings its own sizes into line.
 */
#include "series/CExposureSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "series/CAlignmentThread.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"
#include "sampling/MP_zoom.h"

bool CExposureSeries::sm_bFailReserveForTesting = false;

namespace
{
// The load's memory reserve is never written: it is mapped straight from the system, the request the
// C library makes for a block this large, and unmapped again. Through malloc a sanitizer build would
// write the block's shadow at both ends and hold its 168 MB in the freed-memory quarantine, whose
// overflow then recycles every small block freed before it (about a second of each bracket load).
void* MapReserve(size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, which is not null; the callers test for null.
    return p == MAP_FAILED ? nullptr : p;
}

// The size has to be the one that was mapped, since munmap, unlike free, does not know it.
void UnmapReserve(void* p, size_t bytes)
{
    if (p)
        munmap(p, bytes);
}

// Ascending by average luminance; equal values keep their order.
void BubbleSort(QVector<CExposure*>& list)
{
    const int n = list.size();
    for (int pass = 0; pass < n; ++pass)
    {
        for (int j = 0; j + 1 < n; ++j)
        {
            // The strict comparison leaves equal neighbours in place, which is what keeps their
            // order. With 0.5, 0.2, 0.3 the first pass carries 0.5 to the end and the later passes
            // change nothing.
            if (list[j]->m_fAvgLuminance > list[j + 1]->m_fAvgLuminance)
                std::swap(list[j], list[j + 1]);
        }
    }
}

// Equal as floats; an unordered pair counts as different.
bool Same(float a, float b)
{
    return a == b;
}
} // namespace

// Null pointers in the slots make an empty snapshot differ from a series that holds at least one
// exposure.
void CExposureSeries::SState::Clear()
{
    for (int i = 0; i < kMaxExposures; ++i)
    {
        m_pExposures[i] = nullptr;
        m_fAvgLuminance[i] = 0.0f;
        m_fGlobalWeight[i] = 0.0f;
        m_bActive[i] = false;
        m_bMaster[i] = false;
        m_bSynthetic[i] = false;
        m_fExposureValue[i] = 0.0f;
    }
    m_strKernelName.clear();
    std::memset(m_fParameters, 0, sizeof(m_fParameters));
}

CExposureSeries::CExposureSeries()
{
    m_vecExposures.reserve(kMaxExposures);
    std::memset(m_fParameters, 0, sizeof(m_fParameters));
}

CExposureSeries::CExposureSeries(SDetached) : m_bDetached(true)
{
    m_vecExposures.reserve(kMaxExposures);
    std::memset(m_fParameters, 0, sizeof(m_fParameters));
}

CExposureSeries::~CExposureSeries()
{
    // The list owns its exposures. The master is a second pointer to one of them, so it is dropped
    // and not deleted.
    for (CExposure* e : m_vecExposures)
        delete e;
    m_vecExposures.clear();
    m_pMaster = nullptr;
    std::free(m_pDepthMap);
    m_pDepthMap = nullptr;
    // Unmapped whatever the reference count says, because no holder can outlast the series.
    UnmapReserve(m_pDummyBuffer, kReserveBytes);
    m_pDummyBuffer = nullptr;
}

// Clearing first leaves null in the slots past the last exposure. The exposure pointers are kept
// for comparison only and are not followed later, so an exposure may be deleted while the snapshot
// stands.
void CExposureSeries::RememberState()
{
    m_State.Clear();
    const int n = std::min(static_cast<int>(m_vecExposures.size()), static_cast<int>(kMaxExposures));
    for (int i = 0; i < n; ++i)
    {
        const CExposure* e = m_vecExposures[i];
        m_State.m_pExposures[i] = m_vecExposures[i];
        m_State.m_fAvgLuminance[i] = e->m_fAvgLuminance;
        m_State.m_fGlobalWeight[i] = e->m_fGlobalWeight;
        m_State.m_bActive[i] = e->m_bActive;
        m_State.m_bMaster[i] = e->m_bMaster;
        m_State.m_bSynthetic[i] = e->m_bSynthetic;
        m_State.m_fExposureValue[i] = e->m_fExposureValue;
    }
    m_State.m_strKernelName = m_strKernelName;
    std::memcpy(m_State.m_fParameters, m_fParameters, sizeof(m_fParameters));
}

bool CExposureSeries::HasStateChanged(bool clearAfter)
{
    bool changed = false;
    const int n = std::min(static_cast<int>(m_vecExposures.size()), static_cast<int>(kMaxExposures));
    // Order counts as well: two exposures that changed places differ at both slots, and an added
    // one meets a null slot. The search ends at the first difference.
    for (int i = 0; i < n && !changed; ++i)
    {
        const CExposure* e = m_vecExposures[i];
        changed = m_State.m_pExposures[i] != e || !Same(m_State.m_fAvgLuminance[i], e->m_fAvgLuminance) ||
                  !Same(m_State.m_fGlobalWeight[i], e->m_fGlobalWeight) || m_State.m_bActive[i] != e->m_bActive ||
                  m_State.m_bMaster[i] != e->m_bMaster || m_State.m_bSynthetic[i] != e->m_bSynthetic ||
                  !Same(m_State.m_fExposureValue[i], e->m_fExposureValue);
    }
    if (!changed)
        changed = m_State.m_strKernelName != m_strKernelName;
    for (int r = 0; r < 10 && !changed; ++r)
    {
        for (int c = 0; c < 256 && !changed; ++c)
            changed = !Same(m_State.m_fParameters[r][c], m_fParameters[r][c]);
    }
    // Cleared after the comparison, so for a series with exposures the next call reports a change
    // unless RememberState has run in between.
    if (clearAfter)
        m_State.Clear();
    return changed;
}

// Picks as master the real exposure whose luminance is nearest to a target between the darkest and
// brightest usable frames. Synthetic exposures are no candidates, since they are derived from the
// master. Without a real exposure the present master stays.
void CExposureSeries::UpdateMaster()
{
    QVector<CExposure*> candidates;
    for (CExposure* e : m_vecExposures)
    {
        if (!e->m_bSynthetic)
        {
            e->m_bMaster = false;
            candidates.append(e);
        }
    }
    std::printf("UpdateMaster()\n");
    if (candidates.isEmpty())
    {
        return;
    }
    BubbleSort(candidates);
    // The middle of the sorted candidates is the fallback, kept when none lies closer than 1.0 to
    // the target.
    int index = candidates.size() / 2;
    bool any = false;
    float minLum = 0.0f, maxLum = 0.0f;
    for (const CExposure* e : candidates)
    {
        const float l = e->m_fAvgLuminance;
        // Very dark and very bright frames do not shape the target, but they can still be chosen
        // below if they are nearest to it.
        const bool inRange = l >= 0.07f && l <= 0.9f;
        std::printf("%s%f\n", inRange ? "->Exposure: " : "  Exposure: ", l);
        if (!inRange)
            continue;
        if (!any || l < minLum)
            minLum = l;
        if (!any || l > maxLum)
            maxLum = l;
        any = true;
    }
    // The target leans towards the dark end. Luminances 0.1, 0.4 and 0.8 give 0.07 + 0.24 = 0.31;
    // the distances are 0.21, 0.09 and 0.49, so index 1 wins. With no frame in range the target is
    // 0.25.
    const float base = any ? 0.7f * minLum + 0.3f * maxLum : 0.25f;
    std::printf("MinLum: %f - MaxLum: %f -> BaseLum: %f\n", minLum, maxLum, base);
    float best = 1.0f;
    for (int i = 0; i < candidates.size(); ++i)
    {
        const float d = std::fabs(candidates[i]->m_fAvgLuminance - base);
        // On a tie the earlier candidate stays, which is the darker one.
        if (d < best)
        {
            best = d;
            index = i;
        }
    }
    std::printf("Masterindex: %d - Lum: %f\n", index, candidates[index]->m_fAvgLuminance);
    SetMaster(candidates[index]);
}

void CExposureSeries::SetMaster(CExposure* exposure)
{
    if (!exposure)
        return;
    CExposure* previous = m_pMaster;
    if (previous)
        previous->m_bMaster = false;
    // Set before UpdateSynthetics, which reads the master from this member. Choosing the same
    // master again only renews its flag and spares the rebuild.
    m_pMaster = exposure;
    exposure->m_bMaster = true;
    if (previous != exposure)
    {
        UpdateSynthetics();
        exposure->GetExif();
    }
}

void CExposureSeries::Sort()
{
    BubbleSort(m_vecExposures);
}

// Both indices must lie inside the list; nothing is checked here. The new order lasts until the
// next Sort.
void CExposureSeries::ExchangeExposures(int a, int b)
{
    std::swap(m_vecExposures[a], m_vecExposures[b]);
}

// The first exposure gives the series its full and preview sizes. No master is chosen here, so the
// caller has to follow with UpdateMaster. An exposure offered to a full series is not taken and
// stays with the caller.
void CExposureSeries::AddExposure(CExposure* exposure)
{
    if (!exposure)
        return;
    if (m_vecExposures.isEmpty())
    {
        m_uiWidth = exposure->m_uiWidth;
        m_uiHeight = exposure->m_uiHeight;
        m_uiPreviewWidth = exposure->m_uiPreviewWidth;
        m_uiPreviewHeight = exposure->m_uiPreviewHeight;
    }
    if (m_vecExposures.size() < kMaxExposures)
    {
        m_vecExposures.append(exposure);
        Sort();
    }
}

void CExposureSeries::Remove(CExposure* exposure, bool deleteIt, bool force)
{
    const int index = m_vecExposures.indexOf(exposure);
    if (index < 0)
        return;
    // The master goes only when forced, as the synthetic exposures depend on it.
    if (exposure == m_pMaster && !force)
        return;
    m_vecExposures.removeAt(index);
    // Dropped before the deletion, because UpdateMaster below ends in SetMaster, which writes to
    // the previous master. As there is then no previous master, the synthetics are rebuilt for
    // whichever exposure is chosen.
    if (exposure == m_pMaster)
        m_pMaster = nullptr;
    if (deleteIt)
        delete exposure;
    // A series left empty has no master to pick and nothing to merge.
    if (!m_vecExposures.isEmpty())
    {
        UpdateMaster();
        Remerge();
    }
}

void CExposureSeries::Remerge()
{
    ++m_iMergeRequests;
    HDR(false, true);
}

// With an exposure, works on that member of the series; without one, creates a new synthetic
// exposure from the master at the given value. The return value tells whether the series is full,
// not whether the call succeeded.
bool CExposureSeries::AddSynthetic(CExposure* exposure, float value, bool append, bool remerge)
{
    if (exposure)
    {
        // The master cannot be derived from itself, and an exposure outside the list is left
        // alone.
        if (exposure == m_pMaster || !Exists(exposure))
            return m_vecExposures.size() >= kMaxExposures;
        if (exposure->m_bSynthetic)
        {
            if (!exposure->Synthetic(nullptr, -1.0f))
            {
                Remove(exposure, true, false);
            }
            else
            {
                UpdateMaster();
                Sort();
            }
        }
        else if (!exposure->Synthetic(m_pMaster, -1.0f))
        {
            // An exposure whose conversion failed is taken out and deleted. It cannot be the
            // master here, so no force is needed.
            Remove(exposure, true, false);
        }
    }
    else
    {
        if (m_vecExposures.size() >= kMaxExposures)
            return true;
        // The reserve is held while the new exposure is built and released right after it. The
        // failing path releases too, because the request counts even when it fails.
        if (!CreateDummyBuffer())
        {
            HostServices()->AddMessage(2, IExposure::tr("Es steht nicht genug Arbeitsspeicher zur Verfügung."), 2,
                                       -1.0f);
            ClearDummyBuffer();
            return false;
        }
        CExposure* created = new CExposure();
        // Without a master there is nothing to derive from, and the new object is deleted like one
        // whose derivation failed.
        const bool ok = m_pMaster && created->Synthetic(m_pMaster, value);
        ClearDummyBuffer();
        if (!ok)
        {
            delete created;
            return m_vecExposures.size() >= kMaxExposures;
        }
        // The caller decides on the end of the list; no sort follows here.
        if (append)
            m_vecExposures.append(created);
        else
            m_vecExposures.prepend(created);
    }
    if (remerge && COptions::getInstance()->m_bRealTimeMode)
        Remerge();
    return m_vecExposures.size() >= kMaxExposures;
}

void CExposureSeries::UpdateSynthetics()
{
    if (!m_pMaster)
        return;
    for (CExposure* e : m_vecExposures)
    {
        // Each synthetic exposure keeps its own exposure value and is computed afresh from the new
        // master. The master is left out because it would be both source and target.
        if (e->m_bSynthetic && e != m_pMaster)
            e->Synthetic(m_pMaster, e->m_fExposureValue);
    }
}

bool CExposureSeries::Exists(CExposure* exposure) const
{
    return m_vecExposures.contains(exposure);
}

QString CExposureSeries::GetFileName(int index) const
{
    if (m_vecExposures.isEmpty())
        return QString();
    return m_vecExposures[std::clamp(index, 0, static_cast<int>(m_vecExposures.size()) - 1)]->m_strFileName;
}

// The pointer still belongs to the exposure and holds only until that buffer is freed or renewed.
// Outside preview mode it is null once FreeExposuresFullSizeData has run.
unsigned short* CExposureSeries::GetExposureBuffer(int index) const
{
    if (m_vecExposures.isEmpty())
        return nullptr;
    const CExposure* e = m_vecExposures[std::clamp(index, 0, static_cast<int>(m_vecExposures.size()) - 1)];
    return COptions::getInstance()->m_bPreviewMode ? e->m_pusPreviewBuffer : e->m_pusBuffer;
}

unsigned short* CExposureSeries::GetAWeightBuffer(int index) const
{
    if (m_vecExposures.isEmpty())
        return nullptr;
    const CExposure* e = m_vecExposures[std::clamp(index, 0, static_cast<int>(m_vecExposures.size()) - 1)];
    return COptions::getInstance()->m_bPreviewMode ? e->m_pusPreviewWeightMap : e->m_pusWeightMap;
}

short* CExposureSeries::GetMWeightBuffer(int index) const
{
    if (m_vecExposures.isEmpty())
        return nullptr;
    const CExposure* e = m_vecExposures[std::clamp(index, 0, static_cast<int>(m_vecExposures.size()) - 1)];
    return COptions::getInstance()->m_bPreviewMode ? e->m_psPreviewManualWeightMap : e->m_psManualWeightMap;
}

int CExposureSeries::GetNumActive() const
{
    int n = 0;
    for (const CExposure* e : m_vecExposures)
        n += e->m_bActive ? 1 : 0;
    return n;
}

bool CExposureSeries::CreateDummyBuffer()
{
    if (!m_pDummyBuffer && !sm_bFailReserveForTesting)
        m_pDummyBuffer = MapReserve(kReserveBytes);
    // Counted even when the mapping failed, so each call needs one ClearDummyBuffer. Nested
    // holders share one block: two requests map it once, and the second release unmaps it.
    ++m_iDummyBufferRefs;
    return m_pDummyBuffer != nullptr;
}

void CExposureSeries::ClearDummyBuffer()
{
    // A release without a matching request is ignored, which keeps the count from going negative.
    if (m_iDummyBufferRefs <= 0)
        return;
    if (--m_iDummyBufferRefs == 0)
    {
        UnmapReserve(m_pDummyBuffer, kReserveBytes);
        m_pDummyBuffer = nullptr;
    }
}

void CExposureSeries::RemoveFullSizeBuffer()
{
    if (!COptions::getInstance()->m_bPreviewMode)
        return;
    std::free(m_pusBuffer);
    m_pusBuffer = nullptr;
}

void CExposureSeries::FreeExposuresFullSizeData()
{
    MP::EngineLock lock;
    for (CExposure* e : m_vecExposures)
    {
        std::free(e->m_pusBuffer);
        // Set to null so that a second call, or the exposure's later clean-up, does not free the
        // block again.
        e->m_pusBuffer = nullptr;
        std::free(e->m_pusWeightMap);
        e->m_pusWeightMap = nullptr;
        std::free(e->m_psManualWeightMap);
        e->m_psManualWeightMap = nullptr;
    }
}

void CExposureSeries::RecalcPreview()
{
    float pw = 0.0f, ph = 0.0f, factor = 0.0f;
    MP_UI_calcPreviewResolution(&pw, &ph, &factor, static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight),
                                MP_UI_GetPreviewSize());
    const unsigned newWidth = static_cast<unsigned>(pw);
    const unsigned newHeight = static_cast<unsigned>(ph);
    const unsigned oldWidth = m_uiPreviewWidth;
    const unsigned oldHeight = m_uiPreviewHeight;
    // The new result buffer comes first: without it the series and its exposures keep their preview
    // size, so no merge ever reads or writes a buffer of another size.
    unsigned short* buffer = nullptr;
    if (m_pusPreviewBuffer)
    {
        // Three 16-bit channels make 6 bytes per pixel, with one pixel to spare: 400 x 300 needs
        // 720006 bytes. The cast comes first so that the product is formed in size_t.
        buffer = static_cast<unsigned short*>(std::malloc(static_cast<size_t>(newWidth) * newHeight * 6 + 6));
        if (!buffer)
        {
            SendOutOfMemMessage();
            return;
        }
    }
    bool renewed = true;
    for (CExposure* e : m_vecExposures)
        if (!e->RecalcPreview())
        {
            renewed = false;
            break;
        }
    if (!renewed)
    {
        // One exposure could not take the new size: every exposure goes back to the old one, so the
        // series never holds previews of two sizes.
        std::free(buffer);
        for (CExposure* e : m_vecExposures)
            if (e->m_uiPreviewWidth != oldWidth || e->m_uiPreviewHeight != oldHeight)
                e->AllocatePreview(oldWidth, oldHeight);
        return;
    }
    if (buffer)
    {
        // The old result goes only after every exposure has taken the new size; until then each
        // failure can leave the series as it was.
        std::free(m_pusPreviewBuffer);
        m_pusPreviewBuffer = buffer;
    }
    m_uiPreviewWidth = newWidth;
    m_uiPreviewHeight = newHeight;
}

// Zero means no manual change to the weight. Maps hold one 16-bit value per pixel, hence the
// factor 2, and an exposure without a map is passed over.
void CExposureSeries::ClearManualWeightmaps()
{
    for (CExposure* e : m_vecExposures)
    {
        if (e->m_psManualWeightMap)
        {
            std::memset(e->m_psManualWeightMap, 0, static_cast<size_t>(e->m_uiWidth) * e->m_uiHeight * 2);
            e->m_bManualMapZero = true;
        }
        if (e->m_psPreviewManualWeightMap)
            std::memset(e->m_psPreviewManualWeightMap, 0,
                        static_cast<size_t>(e->m_uiPreviewWidth) * e->m_uiPreviewHeight * 2);
    }
}

void CExposureSeries::CreateLuminanceRGBFromMaster()
{
    HostServices()->SetLuminanceRGBBySliderValues();
}

// ---------------------------------------------------------------------------------------------------
// Geometry

int CExposureSeries::Turn(int type, const char* name, bool swapSizes)
{
    const double t0 = MP_UI_GetActualTime();
    MP_ClearBuffer();
    const int n = MP_UI_getPossibleThreadsFromMemorySize(static_cast<int>(m_uiWidth) + 20,
                                                         static_cast<int>(m_uiHeight) + 20, 6);
    std::printf("Using up to %d threads at 32BIT\n", n);
    {
        // The inner block ends the scheduler's life before the series' sizes change.
        CAlignmentScheduler scheduler(n);
        for (CExposure* e : m_vecExposures)
            scheduler.Enqueue(static_cast<EAlignmentType>(type))->m_pExposure = e;
        scheduler.Process();
    }
    // Quarter turns exchange the sides, so 6000 x 4000 becomes 4000 x 6000; mirroring and flipping
    // keep them. This has to follow the jobs, since the series must describe exposures that are
    // already turned.
    if (swapSizes)
    {
        std::swap(m_uiWidth, m_uiHeight);
        std::swap(m_uiPreviewWidth, m_uiPreviewHeight);
    }
    std::printf("%11.4f ms %s\n", MP_UI_CalcTimeDifference(t0), name);
    return 0;
}

int CExposureSeries::RotateRight()
{
    return Turn(eROTATE_RIGHT, "RotateRight", true);
}

int CExposureSeries::RotateLeft()
{
    return Turn(eROTATE_LEFT, "RotateLeft", true);
}

int CExposureSeries::Flip()
{
    return Turn(eFLIP, "Flip", false);
}

int CExposureSeries::Mirror()
{
    return Turn(eMIRROR, "Mirror", false);
}

// The right and lower edges are exclusive: columns 100 to 500 and rows 50 to 350 leave 400 x 300
// pixels. The rectangle is checked before anything is touched, so a refusal changes nothing.
int CExposureSeries::Resize(int x1, int y1, int x2, int y2, bool bRebuildPreviews)
{
    // A rectangle outside the image would cut nothing sensible; refused as the exposures refuse it.
    if (x1 < 0 || y1 < 0 || x1 >= x2 || y1 >= y2 || static_cast<unsigned>(x2) > m_uiWidth ||
        static_cast<unsigned>(y2) > m_uiHeight)
        return -1;
    const double t0 = MP_UI_GetActualTime();
    MP_ClearBuffer();
    const int n = MP_UI_getPossibleThreadsFromMemorySize(static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight), 6);
    CAlignmentScheduler scheduler(n);
    for (CExposure* e : m_vecExposures)
    {
        CAlignmentThread* job = scheduler.Enqueue(bRebuildPreviews ? eCROP_AND_PREVIEW : eCROP);
        job->m_pExposure = e;
        job->m_iX1 = x1;
        job->m_iY1 = y1;
        job->m_iX2 = x2;
        job->m_iY2 = y2;
    }
    scheduler.Process();
    // The new size is taken from the rectangle once the jobs have ended; the buffers below are all
    // measured by it.
    m_uiWidth = static_cast<unsigned>(x2 - x1);
    m_uiHeight = static_cast<unsigned>(y2 - y1);
    const size_t pixels = static_cast<size_t>(m_uiWidth) * m_uiHeight;
    // A merged result is renewed only if there was one, and its pixels are not carried over, so it
    // has to be merged again.
    if (m_pusBuffer)
    {
        std::free(m_pusBuffer);
        m_pusBuffer = static_cast<unsigned short*>(MP::AdviseHugePages(std::malloc(pixels * 6), pixels * 6));
    }
    std::free(sm_pbRGBA);
    sm_pbRGBA = nullptr;
    // The byte count is reset along with the pointer, so that it does not claim room that has been
    // freed before the buffer is requested at 4 bytes per pixel.
    sm_uiRGBABytes = 0;
    RGBABuffer(pixels * 4);
    float pw = 0.0f, ph = 0.0f, factor = 0.0f;
    MP_UI_calcPreviewResolution(&pw, &ph, &factor, static_cast<float>(m_uiWidth), static_cast<float>(m_uiHeight),
                                MP_UI_GetPreviewSize());
    m_uiPreviewWidth = static_cast<unsigned>(pw);
    m_uiPreviewHeight = static_cast<unsigned>(ph);
    // As with the full-size result, only an existing preview result is replaced, at the size
    // fitted to the cropped image.
    if (m_pusPreviewBuffer)
    {
        std::free(m_pusPreviewBuffer);
        m_pusPreviewBuffer =
            static_cast<unsigned short*>(std::malloc(static_cast<size_t>(m_uiPreviewWidth) * m_uiPreviewHeight * 6 + 6));
    }
    scheduler.DestroyThreads();
    std::printf("CExposureSeries::Resize: %f ms\n", MP_UI_CalcTimeDifference(t0));
    return 0;
}
