/*
 * Compresses a block of memory in pieces that several threads work on at once, and checks a file
 * of the same form by inflating it. Make() gives each chunk a record with its own input range,
 * dictionary and output room, and tasks draw chunk numbers from a shared atomic counter until none
 * is left. It then joins the chunks' check sums in input order and builds the head and tail.
 * WriteTo() and ToByteArray() walk the finished records, so they yield data only after a Make()
 * that succeeded. HoldsWhole() needs no object, just a descriptor.
 */
#include "project/CZlibChunkedStream.h"

#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include <cerrno>
#include <unistd.h>
#include <zlib.h>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"

namespace
{
// Deflate's window: a chunk is primed with this much of the input before it.
constexpr uInt kZlibChunkedWindow = 32768;

// One raw deflater per thread, reset for every chunk: making one allocates about 300 KB.
class ZlibChunkedDeflater
{
public:
    ~ZlibChunkedDeflater()
    {
        if (m_bReady)
            deflateEnd(&m_z);
    }
    // Gives this thread's stream ready for a new chunk, or null when zlib refuses. The same level
    // needs just a reset; another level ends the old stream first, or its memory would leak. After
    // a failed init m_bReady is false, so the next call tries again from nothing.
    z_stream* Begin(int level)
    {
        if (m_bReady && m_iLevel == level)
            return deflateReset(&m_z) == Z_OK ? &m_z : nullptr;
        if (m_bReady)
            deflateEnd(&m_z);
        m_z = z_stream{};
        // Negative window bits select raw deflate with a 32 KiB window: no header or trailer,
        // which would otherwise land in the middle of the joined stream.
        m_bReady = deflateInit2(&m_z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        m_iLevel = level;
        return m_bReady ? &m_z : nullptr;
    }

private:
    z_stream m_z{};
    int m_iLevel = -1;
    bool m_bReady = false;
};

// Leaves the outcome in the chunk: an early return keeps bOk false, and Make() then drops the
// whole stream.
void ZlibChunkedDeflate(CZlibChunkedStream::SChunk& c, int level)
{
    static thread_local ZlibChunkedDeflater deflater;
    // Raw deflate keeps no check sum of the input, so each chunk's is computed here, from the
    // start value 1, and combined in Make().
    c.uAdler = adler32_z(1, c.pIn, static_cast<z_size_t>(c.iIn));
    z_stream* z = deflater.Begin(level);
    if (!z)
        return;
    // The dictionary must be set after the reset and before the first deflate() call. It lets
    // matches reach back into the previous input, which an inflater reading the joined stream has
    // in its window by then.
    if (c.uDictionary > 0 && deflateSetDictionary(z, c.pDictionary, c.uDictionary) != Z_OK)
        return;
    z->next_in = const_cast<Bytef*>(c.pIn);
    z->avail_in = static_cast<uInt>(c.iIn);
    z->next_out = c.pOut;
    z->avail_out = static_cast<uInt>(c.iRoom);
    // All input and all output fit in one call: the room holds deflate's bound.
    const int rc = deflate(z, c.bLast ? Z_FINISH : Z_SYNC_FLUSH);
    c.iUsed = c.iRoom - static_cast<qint64>(z->avail_out);
    // A sync flush is complete only if output room is left over; with avail_out at 0 zlib may
    // still hold bytes back. The last chunk must report the stream's end instead.
    c.bOk = c.bLast ? rc == Z_STREAM_END : rc == Z_OK && z->avail_in == 0 && z->avail_out > 0;
}

struct ZlibChunkedWork
{
    CZlibChunkedStream::SChunk* pChunks = nullptr;
    int iCount = 0;
    int iLevel = 0;
    std::atomic<int> next{0};
};

// Takes chunks until none is left.
void ZlibChunkedTask(TaskFuncParams p)
{
    ZlibChunkedWork& w = *static_cast<ZlibChunkedWork*>(p.ptr_a);
    // Relaxed order is enough: the counter only has to hand out each number once. Each task draws
    // one number too many before it stops, so 3 chunks and 2 tasks leave the counter at 5.
    for (int i = w.next.fetch_add(1, std::memory_order_relaxed); i < w.iCount;
         i = w.next.fetch_add(1, std::memory_order_relaxed))
        ZlibChunkedDeflate(w.pChunks[i], w.iLevel);
}

void ZlibChunkedPutBigEndian(unsigned char* at, quint32 v)
{
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
}
} // namespace

CZlibChunkedStream::~CZlibChunkedStream() = default;

void CZlibChunkedStream::Clear()
{
    m_pChunks.reset();
    m_pOutput.reset();
    m_iChunks = 0;
    m_iLength = 0;
    m_iSize = 0;
}

bool CZlibChunkedStream::Make(const char* data, qint64 length, int level, qint64 chunkBytes)
{
    Clear();
    if (length < 0 || length > static_cast<qint64>(0xFFFFFFFFu) || (!data && length > 0))
        return false;
    level = std::clamp(level, 0, 9);
    // The upper limit of 1 GiB keeps a chunk's input and its output room within zlib's 32-bit
    // counters.
    chunkBytes = std::clamp<qint64>(chunkBytes, 1, qint64(1) << 30);
    // Rounds up, and empty input still gets one chunk to close the stream. For 2.5 MiB in chunks
    // of 1 MiB the count is 3, the last one holding 0.5 MiB.
    const qint64 count = std::max<qint64>(1, (length + chunkBytes - 1) / chunkBytes);

    // Every chunk's room is deflate's bound for its input plus the sync flush's few bytes.
    const uLong fullRoom = compressBound(static_cast<uLong>(std::min(length, chunkBytes))) + 64;
    const qint64 totalRoom = count * static_cast<qint64>(fullRoom);
    m_pChunks.reset(new (std::nothrow) SChunk[static_cast<size_t>(count)]);
    // Left uninitialised: the pages of the room deflate never reaches are never touched.
    m_pOutput.reset(new (std::nothrow) unsigned char[static_cast<size_t>(totalRoom)]);
    if (!m_pChunks || !m_pOutput)
    {
        Clear();
        return false;
    }
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
    for (qint64 i = 0; i < count; ++i)
    {
        SChunk& c = m_pChunks[i];
        const qint64 start = i * chunkBytes;
        c.pIn = in ? in + start : nullptr;
        c.iIn = std::min(chunkBytes, length - start);
        // The first chunk has no dictionary, and a later one never reaches before the input's
        // start. With chunks of 10000 bytes, the one starting at 30000 gets 30000 bytes and the
        // one at 40000 gets 32768.
        c.uDictionary = static_cast<uInt>(std::min<qint64>(start, kZlibChunkedWindow));
        c.pDictionary = c.pIn ? c.pIn - c.uDictionary : nullptr;
        c.pOut = m_pOutput.get() + i * static_cast<qint64>(fullRoom);
        c.iRoom = static_cast<qint64>(fullRoom);
        c.bLast = i == count - 1;
    }

    ZlibChunkedWork work;
    work.pChunks = m_pChunks.get();
    work.iCount = static_cast<int>(count);
    work.iLevel = level;
    const int tasks = static_cast<int>(std::min<qint64>(count, std::max(1, MP_UI_GetIdealThreadCount())));
    if (tasks <= 1)
    {
        TaskFuncParams p;
        p.ptr_a = &work;
        ZlibChunkedTask(p);
    }
    else
    {
        // Every task added runs: a pending cancel request (which C_AddTask honours) must not leave
        // holes in a file.
        MP::EngineLock lock;
        TaskFuncParams p;
        p.ptr_a = &work;
        for (int k = 0; k < tasks; ++k)
            CKernelThreads::AddTask(ZlibChunkedTask, p);
        // The tasks use work and the chunk records, and work lives on this stack, so nothing may
        // return before they have ended.
        CKernelThreads::WaitTasks();
    }

    uLong adler = adler32(0, nullptr, 0);
    qint64 body = 0;
    for (qint64 i = 0; i < count; ++i)
    {
        const SChunk& c = m_pChunks[i];
        if (!c.bOk)
        {
            Clear();
            return false;
        }
        // Combining depends on order and needs the length of the chunk being appended, so this
        // runs over the chunks from first to last.
        adler = adler32_combine(adler, c.uAdler, static_cast<z_off_t>(c.iIn));
        body += c.iUsed;
    }
    ZlibChunkedPutBigEndian(m_Head, static_cast<quint32>(length));
    // The header deflateInit writes for this level: 32 KiB window, the level's class, no dictionary.
    const unsigned levelFlags = level < 2 ? 0u : level < 6 ? 1u : level == 6 ? 2u : 3u;
    unsigned header = (0x78u << 8) | (levelFlags << 6);
    // Zlib wants the two header bytes, read as a big-endian number, to be a multiple of 31. Level
    // 6 gives 0x7880, remainder 3, so 28 is added and the header becomes 0x789C.
    header += 31u - header % 31u;
    m_Head[4] = static_cast<unsigned char>(header >> 8);
    m_Head[5] = static_cast<unsigned char>(header);
    ZlibChunkedPutBigEndian(m_Tail, static_cast<quint32>(adler));
    m_iChunks = static_cast<int>(count);
    m_iLength = length;
    m_iSize = static_cast<qint64>(sizeof(m_Head)) + body + static_cast<qint64>(sizeof(m_Tail));
    return true;
}

bool CZlibChunkedStream::WriteTo(QIODevice& device) const
{
    if (!m_pChunks)
        return false;
    if (device.write(reinterpret_cast<const char*>(m_Head), sizeof(m_Head)) != qint64(sizeof(m_Head)))
        return false;
    for (int i = 0; i < m_iChunks; ++i)
    {
        const SChunk& c = m_pChunks[i];
        if (device.write(reinterpret_cast<const char*>(c.pOut), c.iUsed) != c.iUsed)
            return false;
    }
    return device.write(reinterpret_cast<const char*>(m_Tail), sizeof(m_Tail)) == qint64(sizeof(m_Tail));
}

QByteArray CZlibChunkedStream::ToByteArray() const
{
    QByteArray out;
    if (!m_pChunks)
        return out;
    out.reserve(static_cast<qsizetype>(m_iSize));
    out.append(reinterpret_cast<const char*>(m_Head), sizeof(m_Head));
    for (int i = 0; i < m_iChunks; ++i)
        out.append(reinterpret_cast<const char*>(m_pChunks[i].pOut), static_cast<qsizetype>(m_pChunks[i].iUsed));
    out.append(reinterpret_cast<const char*>(m_Tail), sizeof(m_Tail));
    return out;
}

bool CZlibChunkedStream::HoldsWhole(int fd, qint64 raw)
{
    if (fd < 0 || raw < 0 || raw > static_cast<qint64>(0xFFFFFFFFu))
        return false;
    constexpr size_t kScratch = size_t(1) << 18;
    std::vector<unsigned char> in, out;
    try
    {
        in.resize(kScratch);
        out.resize(kScratch);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Retries a read that a signal interrupted; 0 means the end of the file and a negative value
    // an error.
    auto readSome = [fd](unsigned char* to, size_t room) -> ssize_t {
        for (;;)
        {
            const ssize_t n = ::read(fd, to, room);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    };
    // The head: exactly four bytes naming the length.
    unsigned char head[4];
    size_t got = 0;
    while (got < sizeof(head))
    {
        const ssize_t n = readSome(head + got, sizeof(head) - got);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    const quint32 count = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | quint32(head[3]);
    if (static_cast<qint64>(count) != raw)
        return false;

    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    qint64 produced = 0;
    int rc = Z_OK;
    bool ok = true;
    while (ok && rc != Z_STREAM_END)
    {
        if (z.avail_in == 0)
        {
            const ssize_t n = readSome(in.data(), in.size());
            if (n <= 0)
            {
                ok = false; // cut before the stream's end
                break;
            }
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        rc = inflate(&z, Z_NO_FLUSH);
        produced += static_cast<qint64>(out.size() - z.avail_out);
        // Stopping once more than raw bytes came out bounds the work on a stream longer than
        // promised. A wrong check sum or a demand for a preset dictionary ends the loop as a
        // failure too.
        ok = (rc == Z_OK || rc == Z_STREAM_END || (rc == Z_BUF_ERROR && z.avail_in == 0)) && produced <= raw;
    }
    // Nothing may follow the stream.
    bool trailing = z.avail_in > 0;
    inflateEnd(&z);
    if (!ok || produced != raw || trailing)
        return false;
    unsigned char probe;
    // The scratch buffer may have ended exactly with the stream, so the file itself is asked for
    // one more byte; only a clean end of file counts.
    return readSome(&probe, 1) == 0;
}
