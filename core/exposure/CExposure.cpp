/*
 * Allocates, clears and frees the 16-bit RGB images and their weight maps, and keeps the one RGBA
 * display buffer that the images share. The derived CreateBuffer forms make the weight maps first
 * and then call IExposure::CreateBuffer for the image buffers, so the sizes must be set before.
 * Image buffers and automatic maps are replaced without a look at the old pointers, so callers
 * free them first; manual maps are kept and reused. Blocks come from the C heap and go back with
 * free, which is what lets a block made elsewhere be handed in. A count of living images decides
 * when the display buffer is released.
 */
#include "exposure/CExposure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <new>

#include "host/COptions.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "runtime/MP_system.h"
#include "sampling/MP_zoom.h"

unsigned int IExposure::m_uiInstances = 0;
unsigned char* IExposure::sm_pbRGBA = nullptr;
unsigned char IExposure::sm_pbBackgroundColor[3] = {0, 0, 0};
size_t IExposure::sm_uiRGBABytes = 0;

namespace
{
// Zero-filled: large blocks come straight from the system already cleared, so no pass over them
// is needed before the first write (and are backed by huge pages where the system has them).
template <typename T> T* AllocPixels(unsigned width, unsigned height, unsigned samples)
{
    // Widened before multiplying: 40000 x 40000 x 3 is 4.8 billion samples, more than a 32-bit
    // unsigned can hold.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * samples;
    // calloc may return null for zero bytes, which the callers would report as out of memory.
    if (n == 0)
        return static_cast<T*>(std::calloc(1, sizeof(T))); // a valid block for an empty preview
    return static_cast<T*>(MP::AdviseHugePages(std::calloc(n, sizeof(T)), n * sizeof(T)));
}

// A null block is skipped, so ClearBuffer also works on an exposure that holds the buffers of one
// mode only.
template <typename T> void Zero(T* p, unsigned width, unsigned height, unsigned samples)
{
    if (p)
        std::memset(p, 0, static_cast<size_t>(width) * height * samples * sizeof(T));
}
} // namespace

// The sizes hold the largest unsigned value until a step such as Load writes the real ones;
// CreateBuffer must come after that.
IExposure::IExposure()
    : m_uiWidth(~0u), m_uiHeight(~0u), m_pusBuffer(nullptr), m_uiPreviewWidth(~0u), m_uiPreviewHeight(~0u),
      m_pusPreviewBuffer(nullptr)
{
    ++m_uiInstances;
}

IExposure::~IExposure()
{
    // Counted down before the test below, so the last image to go sees zero and releases the
    // shared buffer.
    --m_uiInstances;
    std::free(m_pusBuffer);
    std::free(m_pusPreviewBuffer);
    std::free(m_pusAdoptedBuffer);
    if (m_uiInstances == 0)
    {
        // Pointer and size are reset together because RGBABuffer tests both; a later image then
        // allocates afresh.
        std::free(sm_pbRGBA);
        sm_pbRGBA = nullptr;
        sm_uiRGBABytes = 0;
    }
}

// The buffer grows and does not shrink while images exist. Growing moves it, so a pointer got from
// an earlier call must not be used after a larger request.
unsigned char* IExposure::RGBABuffer(size_t bytes)
{
    if (sm_pbRGBA && sm_uiRGBABytes >= bytes)
        return sm_pbRGBA;
    // The new block is had before the old one is freed: on failure the old buffer and its size
    // stay valid. A request for 0 bytes takes 4, so null means a failed allocation.
    unsigned char* grown = static_cast<unsigned char*>(std::malloc(bytes ? bytes : 4));
    if (!grown)
        return nullptr;
    std::free(sm_pbRGBA);
    sm_pbRGBA = grown;
    sm_uiRGBABytes = bytes ? bytes : 4;
    return sm_pbRGBA;
}

void IExposure::AdoptPixelBuffer(unsigned short* block, unsigned width, unsigned height)
{
    // A block offered before and not taken yet is released, so the image holds one at most;
    // passing null withdraws it. The block must come from malloc or calloc.
    std::free(m_pusAdoptedBuffer);
    m_pusAdoptedBuffer = block;
    m_uiAdoptedWidth = width;
    m_uiAdoptedHeight = height;
}

bool IExposure::CreateBuffer()
{
    // Width and height must both match: a 6000 x 4000 block is not taken for a 4000 x 6000 image,
    // though the sample count is equal. The exchange leaves the member null, so the free below
    // does not release the buffer now in use.
    if (m_pusAdoptedBuffer && m_uiAdoptedWidth == m_uiWidth && m_uiAdoptedHeight == m_uiHeight)
        m_pusBuffer = std::exchange(m_pusAdoptedBuffer, nullptr);
    else
        m_pusBuffer = AllocPixels<unsigned short>(m_uiWidth, m_uiHeight, 3);
    // A block of another size is not kept beside the new one.
    std::free(m_pusAdoptedBuffer);
    m_pusAdoptedBuffer = nullptr;
    if (!m_pusBuffer)
    {
        SendOutOfMemMessage();
        return false;
    }
    m_pusPreviewBuffer = AllocPixels<unsigned short>(m_uiPreviewWidth, m_uiPreviewHeight, 3);
    // After a failure the blocks made so far stay in their members, where the destructor or the
    // next FreeImageBuffers releases them.
    if (!m_pusPreviewBuffer)
    {
        SendOutOfMemMessage();
        return false;
    }
    // Made only when there is none yet. An existing smaller buffer is left alone, since the
    // drawing asks RGBABuffer for the size it needs.
    if (!sm_pbRGBA && !RGBABuffer(static_cast<size_t>(m_uiWidth) * m_uiHeight * 4))
    {
        SendOutOfMemMessage();
        return false;
    }
    return true; // both buffers are fresh and cleared
}

void IExposure::ClearBuffer()
{
    Zero(m_pusBuffer, m_uiWidth, m_uiHeight, 3);
    Zero(m_pusPreviewBuffer, m_uiPreviewWidth, m_uiPreviewHeight, 3);
}

// A missing width gives the reference size, and the return value then tells whether a height was
// asked for: (-1, -1) returns false. A side beyond the reference, or a missing height, gives the
// reference size and true. Other requests are treated as a box to fit into.
bool IExposure::GetScaledSize(int& w, int& h, unsigned int rw, unsigned int rh)
{
    if (w <= 0)
    {
        const bool result = h > 0;
        w = static_cast<int>(rw);
        h = static_cast<int>(rh);
        return result;
    }
    if (w > static_cast<int>(rw) || h <= 0 || h > static_cast<int>(rh))
    {
        w = static_cast<int>(rw);
        h = static_cast<int>(rh);
        return true;
    }
    // The side that is too long for the aspect is cut. With a 600 x 400 reference, 300 x 100 has
    // ratio 3 against 1.5 and becomes 150 x 100; 300 x 300 has ratio 1 and becomes 300 x 200.
    const float request = static_cast<float>(w) / static_cast<float>(h);
    const float reference = static_cast<float>(rw) / static_cast<float>(rh);
    if (request >= reference)
        w = static_cast<int>(static_cast<float>(rw) * (static_cast<float>(h) / static_cast<float>(rh)));
    else
        h = static_cast<int>(static_cast<float>(rh) * (static_cast<float>(w) / static_cast<float>(rw)));
    return true;
}

bool IExposure::GetScaledSize(int& w, int& h) const
{
    if (COptions::getInstance()->m_bPreviewMode)
        return GetScaledSize(w, h, m_uiPreviewWidth, m_uiPreviewHeight);
    return GetScaledSize(w, h, m_uiWidth, m_uiHeight);
}

void IExposure::SendOutOfMemMessage()
{
    HostServices()->AddMessage(0, tr("Es steht nicht genügend Arbeitsspeicher zur Verfügung."), 2, -1.0f);
}

// ---------------------------------------------------------------------------------------------------

CExposure::CExposure() = default;

CExposure::~CExposure()
{
    std::free(m_pusWeightMap);
    std::free(m_psManualWeightMap);
    std::free(m_pusPreviewWeightMap);
    std::free(m_psPreviewManualWeightMap);
}

bool CExposure::CreateBuffer()
{
    // Manual maps that are kept from before are cleared once, like ClearBuffer does; new blocks
    // arrive cleared.
    const bool keptManual = m_psManualWeightMap != nullptr;
    const bool keptPreviewManual = m_psPreviewManualWeightMap != nullptr;
    m_pusWeightMap = AllocPixels<unsigned short>(m_uiWidth, m_uiHeight, 1);
    if (!m_pusWeightMap)
    {
        SendOutOfMemMessage();
        return false;
    }
    // A manual map from before is reused as it is, so the image size must not have changed since
    // it was allocated.
    if (!m_psManualWeightMap && !(m_psManualWeightMap = AllocPixels<short>(m_uiWidth, m_uiHeight, 1)))
    {
        SendOutOfMemMessage();
        return false;
    }
    m_pusPreviewWeightMap = AllocPixels<unsigned short>(m_uiPreviewWidth, m_uiPreviewHeight, 1);
    if (!m_pusPreviewWeightMap)
    {
        SendOutOfMemMessage();
        return false;
    }
    if (!m_psPreviewManualWeightMap &&
        !(m_psPreviewManualWeightMap = AllocPixels<short>(m_uiPreviewWidth, m_uiPreviewHeight, 1)))
    {
        SendOutOfMemMessage();
        return false;
    }
    if (!IExposure::CreateBuffer())
        return false;
    // Kept maps are cleared on the first successful pass only; with the flag set, a later call, as
    // from Reload, leaves the weights in them alone.
    if (!m_bManualMapsCleared)
    {
        if (keptManual)
            Zero(m_psManualWeightMap, m_uiWidth, m_uiHeight, 1);
        if (keptPreviewManual)
            Zero(m_psPreviewManualWeightMap, m_uiPreviewWidth, m_uiPreviewHeight, 1);
    }
    // A new block arrives cleared; a kept one was cleared just now unless it had been before.
    if (!keptManual || !m_bManualMapsCleared)
        m_bManualMapZero = true;
    // Reached only when every block was had. After a failure the flag stays as it was, so the next
    // call still clears maps that were kept uncleared.
    m_bManualMapsCleared = true;
    return true;
}

void CExposure::ClearBuffer()
{
    Zero(m_pusWeightMap, m_uiWidth, m_uiHeight, 1);
    if (!m_bManualMapsCleared)
    {
        Zero(m_psManualWeightMap, m_uiWidth, m_uiHeight, 1);
        m_bManualMapZero = true;
    }
    Zero(m_pusPreviewWeightMap, m_uiPreviewWidth, m_uiPreviewHeight, 1);
    if (!m_bManualMapsCleared)
        Zero(m_psPreviewManualWeightMap, m_uiPreviewWidth, m_uiPreviewHeight, 1);
    // Set after both manual maps, because both tests above read it.
    m_bManualMapsCleared = true;
    IExposure::ClearBuffer();
}

// The pointers are nulled so that a later free, by the destructor for instance, does not release a
// block twice.
void CExposure::FreeImageBuffers()
{
    std::free(m_pusBuffer);
    m_pusBuffer = nullptr;
    std::free(m_pusPreviewBuffer);
    m_pusPreviewBuffer = nullptr;
}

void CExposure::FreeAutomaticWeightMaps()
{
    std::free(m_pusWeightMap);
    m_pusWeightMap = nullptr;
    std::free(m_pusPreviewWeightMap);
    m_pusPreviewWeightMap = nullptr;
}

// The buffer stays the exposure's own, and it is null when that mode's buffer has been freed.
unsigned short* CExposure::ModeBuffer(unsigned* width, unsigned* height) const
{
    if (COptions::getInstance()->m_bPreviewMode)
    {
        *width = m_uiPreviewWidth;
        *height = m_uiPreviewHeight;
        return m_pusPreviewBuffer;
    }
    *width = m_uiWidth;
    *height = m_uiHeight;
    return m_pusBuffer;
}

// ---------------------------------------------------------------------------------------------------

bool CExposureBatch::CreateBuffer()
{
    // New blocks arrive cleared; a kept manual map is cleared as ClearBuffer does.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    // Looked at before the allocation, since afterwards a kept map and a new one can't be told
    // apart.
    const bool keptManual = (preview ? m_psPreviewManualWeightMap : m_psManualWeightMap) != nullptr;
    if (preview)
    {
        // Two bytes a sample, and two more so that an empty preview still gets a block rather than
        // a possible null.
        m_pusPreviewWeightMap = static_cast<unsigned short*>(
            std::calloc(static_cast<size_t>(m_uiPreviewWidth) * m_uiPreviewHeight * 2 + 2, 1));
        if (!m_pusPreviewWeightMap)
        {
            SendOutOfMemMessage();
            return false;
        }
        if (!m_psPreviewManualWeightMap &&
            !(m_psPreviewManualWeightMap = static_cast<short*>(
                  std::calloc(static_cast<size_t>(m_uiPreviewWidth) * m_uiPreviewHeight * 2 + 2, 1))))
        {
            SendOutOfMemMessage();
            return false;
        }
    }
    else
    {
        m_pusWeightMap =
            static_cast<unsigned short*>(std::calloc(static_cast<size_t>(m_uiWidth) * m_uiHeight * 2 + 2, 1));
        if (!m_pusWeightMap)
        {
            SendOutOfMemMessage();
            return false;
        }
        if (!m_psManualWeightMap && !(m_psManualWeightMap = static_cast<short*>(
                                          std::calloc(static_cast<size_t>(m_uiWidth) * m_uiHeight * 2 + 2, 1))))
        {
            SendOutOfMemMessage();
            return false;
        }
    }
    // This makes the full-size image in preview mode too: the conversion writes there and the
    // preview is zoomed from it.
    if (!IExposure::CreateBuffer())
        return false;
    if (keptManual)
    {
        if (preview)
            Zero(m_psPreviewManualWeightMap, m_uiPreviewWidth, m_uiPreviewHeight, 1);
        else
            Zero(m_psManualWeightMap, m_uiWidth, m_uiHeight, 1);
    }
    // The full-size manual map is new or cleared: a merge may read the shared zero block for it.
    if (!preview)
        m_bManualMapZero = true;
    return true;
}

void CExposureBatch::ClearBuffer()
{
    if (COptions::getInstance()->m_bPreviewMode)
    {
        Zero(m_pusPreviewWeightMap, m_uiPreviewWidth, m_uiPreviewHeight, 1);
        Zero(m_psPreviewManualWeightMap, m_uiPreviewWidth, m_uiPreviewHeight, 1);
    }
    else
    {
        Zero(m_pusWeightMap, m_uiWidth, m_uiHeight, 1);
        Zero(m_psManualWeightMap, m_uiWidth, m_uiHeight, 1);
        if (m_psManualWeightMap)
            m_bManualMapZero = true;
    }
    IExposure::ClearBuffer();
}

CSharedZeroManualMap::~CSharedZeroManualMap()
{
    std::free(m_psZeros);
}

// The block is shared between exposures, so the merge may only read it. A null exposure gives
// null.
short* CSharedZeroManualMap::For(const CExposure* e)
{
    if (!e || !e->m_psManualWeightMap || !e->m_bManualMapZero)
        return e ? e->m_psManualWeightMap : nullptr;
    const size_t n = static_cast<size_t>(e->m_uiWidth) * e->m_uiHeight;
    // The first exposure sets the block's size. If the allocation fails the pointer stays null,
    // and the next call tries again.
    if (!m_psZeros)
    {
        m_psZeros = AllocPixels<short>(e->m_uiWidth, e->m_uiHeight, 1);
        m_uiSamples = n;
    }
    // An exposure with another number of pixels gets its own map, since the merge would otherwise
    // read past the block or use a wrong size.
    return m_psZeros && m_uiSamples == n ? m_psZeros : e->m_psManualWeightMap;
}
