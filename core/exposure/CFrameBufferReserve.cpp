#include "exposure/CFrameBufferReserve.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <FreeImage.h>

#include "exposure/CImageLoader.h"
#include "exposure/ImageFileGuard.h"
#include "runtime/MP_system.h"

namespace
{
// Pieces of a block written by one thread at a time: large enough that taking one costs nothing,
// small enough that the threads end close together.
constexpr size_t kPieceBytes = size_t{8} << 20;
constexpr size_t kPageBytes = 4096;

// One write per page: the system clears the page (or the huge page around it) and maps it. The block
// is zero-filled already, and stays so. Not MP::PopulatePages: that asks the system for a whole piece
// in one call, and made at the lowest priority such a call held the decoders' own page faults up (load
// steps 247 against 139 ms).
void WritePages(unsigned char* begin, unsigned char* end)
{
    volatile unsigned char* p = begin;
    for (; p < end; p += kPageBytes)
        *p = 0;
    if (end > begin)
        *(static_cast<volatile unsigned char*>(end) - 1) = 0;
}
// The calling thread at the lowest priority: it runs on processors nothing else wants.
void LowestPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}
} // namespace

CFrameBufferReserve::~CFrameBufferReserve()
{
    Release();
}

bool CFrameBufferReserve::DecodedSize(const QString& path, unsigned* width, unsigned* height)
{
    // JPEG only: its decoded picture has the header's size, turned by its EXIF orientation. Other
    // formats may be turned or converted on the way in.
    if (ReadableImageFormat(path) != FIF_JPEG)
        return false;
    FIBITMAP* header = ImageGuard::DecodeImageFile(path, FIF_JPEG, FIF_LOAD_NOPIXELS);
    if (!header)
        return false;
    unsigned w = FreeImage_GetWidth(header), h = FreeImage_GetHeight(header);
    FITAG* tag = nullptr;
    if (FreeImage_GetMetadata(FIMD_EXIF_MAIN, header, "Orientation", &tag) && tag &&
        FreeImage_GetTagType(tag) == FIDT_SHORT && FreeImage_GetTagValue(tag))
    {
        const unsigned short orientation = *static_cast<const unsigned short*>(FreeImage_GetTagValue(tag));
        // 5 to 8 turn the picture a quarter: width and height trade places.
        if (orientation >= 5 && orientation <= 8)
            std::swap(w, h);
    }
    FreeImage_Unload(header);
    if (w == 0 || h == 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

void CFrameBufferReserve::Begin(const QStringList& paths, int threads)
{
    if (m_thread.joinable() || !m_vecBlocks.empty() || paths.isEmpty())
        return;
    m_bStop = false;
    try
    {
        m_thread = std::thread(&CFrameBufferReserve::Prepare, this, paths, std::max(1, threads));
    }
    catch (const std::system_error&)
    {
        // No thread: the preparation allocates its blocks as it always did.
    }
}

void CFrameBufferReserve::Prepare(QStringList paths, int threads)
{
    // The headers and blocks at the caller's priority (a few milliseconds): every block exists when
    // the preparation asks for it. Only the writing of their pages yields to everything else.
    for (const QString& path : paths)
    {
        SBlock block;
        if (!DecodedSize(path, &block.uiWidth, &block.uiHeight))
            continue;
        const size_t bytes = static_cast<size_t>(block.uiWidth) * block.uiHeight * 3 * sizeof(unsigned short);
        block.pData = static_cast<unsigned short*>(MP::AdviseHugePages(std::calloc(1, bytes), bytes));
        if (!block.pData)
            break; // short of memory: the preparation will say so when it allocates
        m_vecBlocks.push_back(block);
    }
    // The blocks' pieces in one sequence, taken by the threads in turn.
    std::vector<std::pair<unsigned char*, unsigned char*>> pieces;
    for (const SBlock& b : m_vecBlocks)
    {
        unsigned char* begin = reinterpret_cast<unsigned char*>(b.pData);
        unsigned char* end = begin + static_cast<size_t>(b.uiWidth) * b.uiHeight * 3 * sizeof(unsigned short);
        for (unsigned char* p = begin; p < end; p += std::min(kPieceBytes, static_cast<size_t>(end - p)))
            pieces.emplace_back(p, p + std::min(kPieceBytes, static_cast<size_t>(end - p)));
    }
    LowestPriority();
    std::atomic<size_t> next{0};
    const auto work = [&]()
    {
        for (size_t i = next++; i < pieces.size() && !m_bStop; i = next++)
            WritePages(pieces[i].first, pieces[i].second);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(pieces.size(), static_cast<size_t>(threads));
    for (size_t k = 1; k < wanted; ++k)
    {
        try
        {
            helpers.emplace_back(
                [&]
                {
                    LowestPriority();
                    work();
                });
        }
        catch (const std::system_error&)
        {
            break; // the threads there are do the rest
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
}

void CFrameBufferReserve::Wait()
{
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
}

unsigned short* CFrameBufferReserve::Take(unsigned width, unsigned height)
{
    Wait();
    for (SBlock& b : m_vecBlocks)
        if (b.pData && b.uiWidth == width && b.uiHeight == height)
        {
            unsigned short* data = b.pData;
            b.pData = nullptr;
            return data;
        }
    return nullptr;
}

void CFrameBufferReserve::Release()
{
    Wait();
    for (SBlock& b : m_vecBlocks)
        std::free(b.pData);
    m_vecBlocks.clear();
}
