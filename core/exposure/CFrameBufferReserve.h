// The 16-bit pixel buffers of a load's frames, taken and first written while the frames still decode.
//
// A fresh block's pages are cleared by the system at their first write, which on a virtual machine
// costs as much as the conversion that writes them. The decoders run one frame per thread, so the
// processors beyond the frames idle meanwhile: the reserve reads each file's header for its size,
// takes a zero-filled block of width x height RGB samples and writes its pages on those processors,
// at the lowest priority, so that it never holds a decoder up. The preparation then takes the block
// of its exposure's size instead of allocating one; pages not written by then are left to the
// conversion, as before. The blocks are the ones the preparation would take a moment later, so the
// load's peak memory stays as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

class CFrameBufferReserve
{
public:
    CFrameBufferReserve() = default;
    ~CFrameBufferReserve();
    CFrameBufferReserve(const CFrameBufferReserve&) = delete;
    CFrameBufferReserve& operator=(const CFrameBufferReserve&) = delete;

    // Starts reading the files' headers and preparing their blocks on `threads` threads (at least one)
    // beside the caller. Files whose size the header does not tell get no block. Once per reserve.
    void Begin(const QStringList& paths, int threads);

    // A zero-filled block of width x height x 3 samples prepared for one of the files, or null when
    // none of that size is left. Ends the preparation (pages not written stay so). The caller owns the
    // block (std::free).
    unsigned short* Take(unsigned width, unsigned height);

    // Ends the preparation and frees the blocks nobody took.
    void Release();

    // The picture size a decoded file will have, from its header (EXIF-turned JPEGs trade width and
    // height); false when the header does not tell.
    static bool DecodedSize(const QString& path, unsigned* width, unsigned* height);

private:
    struct SBlock
    {
        unsigned short* pData = nullptr;
        unsigned uiWidth = 0, uiHeight = 0;
    };

    void Prepare(QStringList paths, int threads);
    void Wait();

    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::vector<SBlock> m_vecBlocks; // written by the preparation until Wait returns
};
