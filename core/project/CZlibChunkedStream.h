#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

class QIODevice;

// One zlib stream (header, deflate data, Adler-32 of the input) made on the engine's task pool: the
// input is cut into fixed-size chunks, each deflated on its own as raw data primed with the 32 KiB
// of input before it, every chunk but the last ending on a byte boundary (a sync flush), the last
// closing the stream. The chunks joined are one ordinary stream that any inflater reads in one go, so
// a file written from it reads as one written by qCompress (its four-byte big-endian length first).
//
// Make() drives the pool under the engine lock: the caller must not hold the engine lock while
// another thread waits for it, nor call it from inside a pool task.
class CZlibChunkedStream
{
public:
    static constexpr qint64 kChunkBytes = qint64(1) << 20;

    CZlibChunkedStream() = default;
    CZlibChunkedStream(const CZlibChunkedStream&) = delete;
    CZlibChunkedStream& operator=(const CZlibChunkedStream&) = delete;
    ~CZlibChunkedStream();

    // Compresses `length` bytes at `level` (0..9; clamped). False when zlib fails or memory for the
    // output cannot be had; the object then holds nothing. Lengths above 32 bits are refused (the
    // length prefix cannot name them).
    bool Make(const char* data, qint64 length, int level, qint64 chunkBytes = kChunkBytes);

    // Bytes of the four-byte length prefix and the stream together.
    qint64 Size() const { return m_iSize; }
    // Writes the prefix and the stream; false when the device takes fewer bytes.
    bool WriteTo(QIODevice& device) const;
    // The same bytes in memory (qCompress's form).
    QByteArray ToByteArray() const;

    // Whether the descriptor, from its position to its end, holds what a file in this form promises:
    // the four-byte length head naming `raw`, then one whole zlib stream that inflates to exactly that
    // many bytes (its check sum right) with nothing after it. Inflated through a small scratch
    // buffer, never into memory of the length the head names.
    static bool HoldsWhole(int fd, qint64 raw);

    // One chunk's input, room and result.
    struct SChunk
    {
        const unsigned char* pIn = nullptr;
        qint64 iIn = 0;
        const unsigned char* pDictionary = nullptr; // the input just before pIn
        unsigned uDictionary = 0;
        unsigned char* pOut = nullptr;
        qint64 iRoom = 0;
        qint64 iUsed = 0;
        unsigned long uAdler = 1;
        bool bLast = false;
        bool bOk = false;
    };

private:
    void Clear();

    qint64 m_iLength = 0;
    qint64 m_iSize = 0;
    int m_iChunks = 0;
    unsigned char m_Head[6] = {};  // length prefix and zlib header
    unsigned char m_Tail[4] = {};  // Adler-32 of the input, big-endian
    std::unique_ptr<SChunk[]> m_pChunks;
    std::unique_ptr<unsigned char[]> m_pOutput; // every chunk's room, one after another
};
