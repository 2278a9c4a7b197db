// Heap buffers that tool windows keep for their views and calculations, and a batch of buffer files
// saved or loaded at once by worker jobs while the calling GUI thread waits. Header-only, on Qt Core
// and the core's buffer jobs.
#pragma once

#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "series/CDataBufferJobs.h"
#include "kit/support/Helper.h"

namespace Helper {

// Elements that only grow: asking for a size the buffer already has keeps the memory and its contents.
template <typename T> class CGrowingBuffer
{
public:
    CGrowingBuffer() = default;
    virtual ~CGrowingBuffer() { Release(); }
    CGrowingBuffer(const CGrowingBuffer&) = delete;
    CGrowingBuffer& operator=(const CGrowingBuffer&) = delete;

    // A count beyond 32 bits cannot be held and throws CExceptionInvalidParameter, leaving the buffer
    // as it was; a new array is zero-filled.
    void Allocate(std::uint64_t count)
    {
        if (count > 0xFFFFFFFFull)
            throw CExceptionInvalidParameter();
        if (m_pBuffer && m_uiSize >= count)
            return;
        Destroy();
        m_pBuffer = AllocateBlock(count, true);
        m_uiSize = static_cast<std::uint32_t>(count);
    }
    T* GetBuffer() const { return m_pBuffer && m_uiSize != 0 ? m_pBuffer : nullptr; }
    std::uint32_t GetCapacity() const { return m_uiSize; }
    virtual void Destroy() { Release(); }

protected:
    static_assert(std::is_trivial<T>::value, "the blocks hold plain samples");
    // A block of count elements; zeroed asks the C library for cleared memory, which for a large
    // block comes as fresh pages the system clears on first touch, so pages never used are never
    // written. Throws std::bad_alloc when there is no memory.
    static T* AllocateBlock(std::uint64_t count, bool zeroed)
    {
        const size_t n = count > 0 ? static_cast<size_t>(count) : 1;
        void* block = zeroed ? std::calloc(n, sizeof(T)) : std::malloc(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void Release()
    {
        if (m_pBuffer || m_uiSize)
        {
            m_uiSize = 0;
            std::free(m_pBuffer);
            m_pBuffer = nullptr;
        }
    }

    std::uint32_t m_uiSize = 0;
    T* m_pBuffer = nullptr;
};

// A growing buffer holding an image of N elements per pixel, rows without gaps, top row first.
template <typename T, int N> class CImageBuffer : public CGrowingBuffer<T>
{
public:
    // Throws CExceptionInvalidParameter for a size below 1 x 1 or one of more than 2^32 elements; the
    // buffer is then unchanged.
    void Create(const CSize& size)
    {
        if (size.width() < 1 || size.height() < 1)
            throw CExceptionInvalidParameter();
        this->Allocate(static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) *
                       static_cast<std::uint64_t>(N));
        m_iWidth = size.width();
        m_iHeight = size.height();
    }
    bool IsValid() const { return this->m_pBuffer && this->m_uiSize != 0 && m_iWidth > 0 && m_iHeight > 0; }
    CSize GetSize() const { return CSize(m_iWidth, m_iHeight); }
    void Destroy() override
    {
        m_iWidth = 0;
        m_iHeight = 0;
        CGrowingBuffer<T>::Destroy();
    }

protected:
    int m_iWidth = 0;
    int m_iHeight = 0;
};

class CMono16Buffer : public CImageBuffer<unsigned short, 1>
{
};
class CRGB48Buffer : public CImageBuffer<unsigned short, 3>
{
};
class CARGB32Buffer : public CImageBuffer<unsigned int, 1>
{
};

// A batch of buffer files: the owner fills the five lists in step, one entry per buffer, and saves or
// loads them all at once. The lists are not cleared by either call.
class CImageBufferIOBase
{
public:
    virtual ~CImageBufferIOBase() = default;

    void ClrIOBuffer()
    {
        m_listFiles.clear();
        m_listBuffers.clear();
        m_listWidths.clear();
        m_listHeights.clear();
        m_listBytesPerPixel.clear();
    }
    // Throw CExceptionIOFailure for a malformed batch (nothing is touched then) or when any file could
    // not be written or read in full.
    void tSaveIOBuffer() { Run(&MT_SaveDataBuffer); }
    void tLoadIOBuffer() { Run(&MT_LoadDataBuffer); }

protected:
    static constexpr int kPrealloc = 256;
    QVarLengthArray<QString, kPrealloc> m_listFiles;
    QVarLengthArray<unsigned char*, kPrealloc> m_listBuffers;
    QVarLengthArray<int, kPrealloc> m_listWidths;
    QVarLengthArray<int, kPrealloc> m_listHeights;
    QVarLengthArray<int, kPrealloc> m_listBytesPerPixel;

private:
    using Executor = int (*)(int, const QString*, unsigned char* const*, const int*, const int*, const int*);
    bool IsWellFormed() const
    {
        const qsizetype n = m_listFiles.size();
        return n > 0 && n <= 0x7FFFFFFF && m_listBuffers.size() == n && m_listWidths.size() == n &&
               m_listHeights.size() == n && m_listBytesPerPixel.size() == n;
    }
    void Run(Executor executor)
    {
        if (!IsWellFormed())
            throw CExceptionIOFailure();
        if (executor(static_cast<int>(m_listFiles.size()), m_listFiles.constData(), m_listBuffers.constData(),
                     m_listWidths.constData(), m_listHeights.constData(), m_listBytesPerPixel.constData()) != 0)
            throw CExceptionIOFailure();
    }
};

} // namespace Helper
