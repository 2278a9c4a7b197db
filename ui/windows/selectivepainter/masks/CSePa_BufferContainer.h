// The selective painter's buffer containers: the buffer record (an image buffer with its stored
// flag), the batches of buffer files, the container template with the geometric tasks it applies to
// all of its buffers, and the exceptions of the selective painter.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "kit/support/GUIDrawHelpers.h"
#include "kit/support/Helper.h"
#include "kit/support/HelperBuffers.h"
#include "paint/MP_sptransform.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"

class CSelectivePainter;

class CSePa_ExceptionImagesNotAvailable : public std::exception
{
public:
    ~CSePa_ExceptionImagesNotAvailable() override = default;
    const char* what() const noexcept override { return "System error: Images are not available."; }
};

class CSePa_ExceptionMasksNotAvailable : public std::exception
{
public:
    ~CSePa_ExceptionMasksNotAvailable() override = default;
    const char* what() const noexcept override { return "System error: Masks are not available."; }
};

// A buffer file or the stored size that a load refused before it allocated anything; names the file
// (empty for the size) and the reason. Caught as the kit's IO failure like every failed batch.
class CSePa_ExceptionBufferFile : public Helper::CExceptionIOFailure
{
public:
    CSePa_ExceptionBufferFile(const QString& file, const QString& reason);
    ~CSePa_ExceptionBufferFile() override = default;
    const char* what() const noexcept override { return m_text.constData(); }
    QString File() const { return m_strFile; }

private:
    QString m_strFile;
    QByteArray m_text;
};

// Before a load allocates: the stored size may be made (at most ImageGuard::kMaxPixels pixels), and
// each buffer file holds a buffer of that size, raw (exactly w x h x bytes) or compressed (a length
// head equal to that); else CSePa_ExceptionBufferFile.
void SePa_CheckStoredSize(const Helper::CSize& size);
void SePa_CheckBufferFile(const QString& path, const Helper::CSize& size, int bytesPerPixel);

// Samples a pixel of the kit's 16-bit image buffers.
template <class T_IMAGEBUFFER> struct SSePa_BufferSamples;
template <> struct SSePa_BufferSamples<Helper::CMono16Buffer>
{
    static constexpr int value = 1;
};
template <> struct SSePa_BufferSamples<Helper::CRGB48Buffer>
{
    static constexpr int value = 3;
};

// A buffer of the selective painter with its stored record; the record lives as long as the buffer.
template <class T_IMAGEBUFFER> class CSePa_Buffer : public T_IMAGEBUFFER
{
public:
    static constexpr int kSamples = SSePa_BufferSamples<T_IMAGEBUFFER>::value;
    static constexpr int kBytesPerPixel = kSamples * 2;

    CSePa_Buffer(SSePa_ParamBase::EType type, unsigned index) : m_pParam(new SSePa_BufferParam(type, index))
    {
    }
    ~CSePa_Buffer() override { delete m_pParam; }

    SSePa_BufferParam* GetParam() const { return m_pParam; }
    bool IsOccupied() const { return m_pParam->bOccupied; }
    void SetOccupied(bool on) { m_pParam->bOccupied = on; }
    int Width() const { return this->m_iWidth; }
    int Height() const { return this->m_iHeight; }
    unsigned short* Data() const { return this->GetBuffer(); }
    // Samples of the current size (not the capacity).
    std::uint64_t SampleCount() const
    {
        return static_cast<std::uint64_t>(Width()) * static_cast<std::uint64_t>(Height()) * kSamples;
    }
    // The scratch form of Create for a task's destination, which the task writes in full before
    // anything reads it: a new block is not zero-filled, so pages a task never writes are never
    // touched. Size rules and failures as Create.
    void CreateScratch(const Helper::CSize& size)
    {
        if (size.width() < 1 || size.height() < 1)
            throw Helper::CExceptionInvalidParameter();
        const std::uint64_t count = static_cast<std::uint64_t>(size.width()) *
                                    static_cast<std::uint64_t>(size.height()) *
                                    static_cast<std::uint64_t>(kSamples);
        if (count > 0xFFFFFFFFull)
            throw Helper::CExceptionInvalidParameter();
        if (!this->m_pBuffer || this->m_uiSize < count)
        {
            this->Destroy();
            this->m_pBuffer = this->AllocateBlock(count, false);
            this->m_uiSize = static_cast<std::uint32_t>(count);
        }
        this->m_iWidth = size.width();
        this->m_iHeight = size.height();
    }
    // Exchanges blocks and sizes with another buffer of the same kind; the records stay.
    void SwapBlock(CSePa_Buffer& other)
    {
        std::swap(this->m_pBuffer, other.m_pBuffer);
        std::swap(this->m_uiSize, other.m_uiSize);
        std::swap(this->m_iWidth, other.m_iWidth);
        std::swap(this->m_iHeight, other.m_iHeight);
    }

private:
    SSePa_BufferParam* m_pParam;
};

namespace Helper
{

// A batch of buffer files over the selective painter's buffers.
template <class T_BUFFER> class CImageBufferIO : public CImageBufferIOBase
{
public:
    struct SIOParam
    {
        QString strFilePath;
        T_BUFFER* pBuffer = nullptr;
    };

    CImageBufferIO()
    {
        ClrIOBuffer();
        m_listIO.clear();
    }

    void ClrIOParam() { m_listIO.clear(); }
    void AddIOParam(const QString& path, T_BUFFER* buffer) { m_listIO.append(SIOParam{path, buffer}); }
    int IOParamCount() const { return static_cast<int>(m_listIO.size()); }
    // Length of each of the base's five request lists (-1 when they differ).
    int RequestCount() const
    {
        const qsizetype n = m_listFiles.size();
        const bool same = m_listBuffers.size() == n && m_listWidths.size() == n &&
                          m_listHeights.size() == n && m_listBytesPerPixel.size() == n;
        return same ? static_cast<int>(n) : -1;
    }

    // Fills the request lists from the buffers; throws CExceptionIOFailure for an empty batch.
    int tSetUpIOBuffer()
    {
        ClrIOBuffer();
        if (m_listIO.isEmpty())
            throw CExceptionIOFailure();
        for (const SIOParam& p : m_listIO)
        {
            unsigned short* block = p.pBuffer && p.pBuffer->GetCapacity() != 0 ? p.pBuffer->Data() : nullptr;
            const int w = p.pBuffer ? p.pBuffer->Width() : 0;
            const int h = p.pBuffer ? p.pBuffer->Height() : 0;
            m_listFiles.append(p.strFilePath);
            m_listBuffers.append(reinterpret_cast<unsigned char*>(block));
            m_listWidths.append(w);
            m_listHeights.append(h);
            m_listBytesPerPixel.append(T_BUFFER::kBytesPerPixel);
            std::printf("%s  0x%llx   %d   %d   %d\n", p.strFilePath.toLocal8Bit().constData(),
                        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(block)), w, h,
                        T_BUFFER::kBytesPerPixel);
        }
        std::fflush(stdout);
        return static_cast<int>(m_listIO.size());
    }

private:
    QVarLengthArray<SIOParam, kPrealloc> m_listIO;
};

// Buffer files gathered from several containers (the masks and the composite pictures of one
// project) and written or read in one run, so that all of them share the task pool at once.
class CImageBufferIOBatch : public CImageBufferIOBase
{
public:
    template <class T_BUFFER> void Add(const QString& path, T_BUFFER* buffer)
    {
        unsigned char* block =
            buffer && buffer->GetCapacity() != 0 ? reinterpret_cast<unsigned char*>(buffer->Data()) : nullptr;
        const int w = buffer ? buffer->Width() : 0;
        const int h = buffer ? buffer->Height() : 0;
        m_listFiles.append(path);
        m_listBuffers.append(block);
        m_listWidths.append(w);
        m_listHeights.append(h);
        m_listBytesPerPixel.append(T_BUFFER::kBytesPerPixel);
        std::printf("%s  0x%llx   %d   %d   %d\n", path.toLocal8Bit().constData(),
                    static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(block)), w, h,
                    T_BUFFER::kBytesPerPixel);
        std::fflush(stdout);
    }
    int Count() const { return static_cast<int>(m_listFiles.size()); }
    // An empty batch has nothing to do; otherwise as tSaveIOBuffer / tLoadIOBuffer.
    void tSave()
    {
        if (Count() > 0)
            tSaveIOBuffer();
    }
    void tLoad()
    {
        if (Count() > 0)
            tLoadIOBuffer();
    }
};

} // namespace Helper

// Keeps buffers of one kind at a common size and applies the geometric tasks to all of them.
template <class T_BUFFER> class CSePa_BufferContainer
{
public:
    enum ETask
    {
        eCROP = 0,
        eMIRROR = 1,
        eFLIP = 2,
        eROTATE_LEFT = 3,
        eROTATE_RIGHT = 4
    };

    explicit CSePa_BufferContainer(CSelectivePainter* painter)
        : m_pSelectivePainter(painter), m_WorkBuffer(SSePa_ParamBase::eNONE, 0xFFFFFFFFu)
    {
    }
    CSePa_BufferContainer(const CSePa_BufferContainer&) = delete;
    CSePa_BufferContainer& operator=(const CSePa_BufferContainer&) = delete;

    bool IsCreated() const { return m_bCreated; }
    Helper::CSize GetSize() const { return m_Size; }
    std::uint64_t GetBufferCount() const { return m_ulBufferCount; }
    std::uint64_t GetMemorySize() const { return m_ulMemorySize; }
    const T_BUFFER& GetWorkBuffer() const { return m_WorkBuffer; }

    bool IsBufferValid(const T_BUFFER& buffer, const Helper::CSize& size) const
    {
        const bool valid = buffer.Width() == size.width() && buffer.Height() == size.height();
        std::printf(
            "CSePa_BufferContainer< T_BUFFER >::IsBufferValid() -> Buffer size ( %d / %d ) - Requested size: "
            "( %d / %d ) -> %s\n",
            buffer.Width(), buffer.Height(), size.width(), size.height(), valid ? "Valid" : "Invalid");
        std::fflush(stdout);
        return valid;
    }

    void SetCreated(const Helper::CSize& size)
    {
        m_bCreated = true;
        m_Size = size;
        if (m_ulBufferCount != 0)
        {
            std::printf("CSePa_BufferContainer::SetCreated() -> %llu Buffer created (%d/%d = %s).\n",
                        static_cast<unsigned long long>(m_ulBufferCount), size.width(), size.height(),
                        GUI::CreateMemorySizeString(static_cast<unsigned long>(m_ulMemorySize))
                            .toLocal8Bit()
                            .constData());
            std::fflush(stdout);
        }
    }

    // The per-buffer task: the buffer is the source, the work buffer (sized for the result) the
    // destination. Every allocated buffer ends at the work buffer's size, occupied ones transformed,
    // the others blank; a buffer without a block stays without one.
    void tPerformTask(ETask task, const Helper::CRect& rect, T_BUFFER& work, T_BUFFER& buffer)
    {
        bool transformed = false;
        if (buffer.IsOccupied())
        {
            std::printf("CSePa_BufferContainer< T_BUFFER >::tPerformTask() -> Buffer is occupied -> "
                        "Performing task.\n");
            std::fflush(stdout);
            if (buffer.IsValid() && work.IsValid() &&
                MP_SPTransformFits(task, buffer.Width(), buffer.Height(), work.Width(), work.Height(),
                                   rect.left(), rect.top()))
                transformed = MP_UI_SPTransformBuffer(task, buffer.Data(), buffer.Width(), buffer.Height(),
                                                      T_BUFFER::kSamples, work.Data(), work.Width(),
                                                      work.Height(), rect.left(), rect.top()) == 0;
        }
        if (!buffer.IsValid())
            return;
        const Helper::CSize size = work.GetSize();
        if (size.width() < 1 || size.height() < 1)
            throw Helper::CExceptionInvalidParameter();
        const std::uint64_t need =
            static_cast<std::uint64_t>(size.width()) * size.height() * T_BUFFER::kSamples;
        if (transformed && work.GetCapacity() == need)
        {
            // The work block holds exactly the result: it becomes the buffer's block, and the
            // buffer's old block serves as the next work block.
            buffer.SwapBlock(work);
            work.CreateScratch(size);
            return;
        }
        if (!transformed && buffer.GetCapacity() == need)
        {
            // A blank buffer of exactly the new size: its block is cleared in place rather than
            // given back and taken again.
            buffer.Create(size);
            MP_UI_SPClearBuffer(buffer.Data(), need);
            return;
        }
        buffer.Destroy();
        buffer.Create(size);
        if (transformed && buffer.IsValid() && buffer.GetCapacity() >= need && work.GetCapacity() >= need)
            std::memcpy(buffer.Data(), work.Data(), static_cast<size_t>(need) * sizeof(unsigned short));
    }

    void tCrop(const Helper::CRect& rect)
    {
        if (!m_bCreated)
            return;
        // The given rectangle's right and bottom edges are exclusive.
        Helper::CRect crop;
        crop.setTop(rect.top());
        crop.setLeft(rect.left());
        crop.setBottom(rect.bottom() - 1);
        crop.setRight(rect.right() - 1);
        if (!crop.IsGreater(Helper::CSize(0, 0)))
            throw Helper::CExceptionInvalidParameter();
        std::printf("CSePa_BufferContainer::Crop() -> TL = %d/%d   BR = %d/%d\n", crop.top(), crop.left(),
                    crop.bottom(), crop.right());
        std::fflush(stdout);
        const Helper::CSize size(crop.right() - crop.left() + 1, crop.bottom() - crop.top() + 1);
        CheckTask(eCROP, crop, size);
        RunTask(eCROP, crop, size);
    }
    void tRotateRight() { Turn(eROTATE_RIGHT); }
    void tRotateLeft() { Turn(eROTATE_LEFT); }
    void tFlip() { Keep(eFLIP); }
    void tMirror() { Keep(eMIRROR); }

protected:
    ~CSePa_BufferContainer() { m_WorkBuffer.Destroy(); }

    virtual void tPerformCrop(const Helper::CRect& rect, T_BUFFER& work) = 0;
    virtual void tPerformMirror(T_BUFFER& work) = 0;
    virtual void tPerformFlip(T_BUFFER& work) = 0;
    virtual void tPerformRotateLeft(T_BUFFER& work) = 0;
    virtual void tPerformRotateRight(T_BUFFER& work) = 0;
    // The buffers the task loop transforms, for the test that runs before any of them changes.
    virtual void CollectTaskBuffers(QVarLengthArray<T_BUFFER*, 64>& list) = 0;

    // Creation bookkeeping: start, count each buffer made, then SetCreated.
    void BeginCreate()
    {
        m_bCreated = false;
        m_Size = Helper::CSize(0, 0);
        m_ulBufferCount = 0;
        m_ulMemorySize = 0;
    }
    void CountBuffer(const T_BUFFER& buffer)
    {
        ++m_ulBufferCount;
        m_ulMemorySize += static_cast<std::uint64_t>(buffer.GetCapacity()) * 2;
    }
    // Destruction bookkeeping: start, free each buffer, then CommitDestroy.
    void BeginDestroy() { BeginCreate(); }
    void DestroyBuffer(T_BUFFER& buffer)
    {
        if (buffer.GetBuffer() || buffer.GetCapacity() != 0)
        {
            CountBuffer(buffer);
            buffer.Destroy();
        }
        buffer.Destroy();
        buffer.GetParam()->Reset();
    }
    void CommitDestroy()
    {
        if (m_ulBufferCount == 0)
            return;
        std::printf("CSePa_BufferContainer< T_BUFFER >::CommitDestroy() -> %llu Buffer destroyed (%s).\n",
                    static_cast<unsigned long long>(m_ulBufferCount),
                    GUI::CreateMemorySizeString(static_cast<unsigned long>(m_ulMemorySize))
                        .toLocal8Bit()
                        .constData());
        std::fflush(stdout);
    }
    // A buffer made at the size (zero-filled when its block is new), its record reset and counted.
    void CreateBuffer(T_BUFFER& buffer, const Helper::CSize& size)
    {
        if (size.width() < 1 || size.height() < 1)
            throw Helper::CExceptionInvalidParameter();
        buffer.Create(size);
        buffer.GetParam()->Reset();
        CountBuffer(buffer);
    }

    CSelectivePainter* m_pSelectivePainter = nullptr;
    bool m_bCreated = false;
    Helper::CSize m_Size = Helper::CSize(0, 0);
    T_BUFFER m_WorkBuffer;
    std::uint64_t m_ulBufferCount = 0;
    std::uint64_t m_ulMemorySize = 0;

private:
    // Every occupied buffer must pass the task's size test before any buffer changes: a buffer
    // failing it would otherwise lose its content.
    void CheckTask(ETask task, const Helper::CRect& rect, const Helper::CSize& result)
    {
        if (!MP_SPTransformFits(task, m_Size.width(), m_Size.height(), result.width(), result.height(),
                                rect.left(), rect.top()))
            throw Helper::CExceptionInvalidParameter();
        QVarLengthArray<T_BUFFER*, 64> list;
        CollectTaskBuffers(list);
        for (T_BUFFER* b : list)
            if (b && b->IsOccupied() && b->IsValid() &&
                (b->Width() != m_Size.width() || b->Height() != m_Size.height()))
                throw Helper::CExceptionInvalidParameter();
    }
    void RunTask(ETask task, const Helper::CRect& rect, const Helper::CSize& result)
    {
        m_WorkBuffer.CreateScratch(result);
        m_WorkBuffer.GetParam()->Reset();
        try
        {
            switch (task)
            {
            case eCROP:
                tPerformCrop(rect, m_WorkBuffer);
                break;
            case eMIRROR:
                tPerformMirror(m_WorkBuffer);
                break;
            case eFLIP:
                tPerformFlip(m_WorkBuffer);
                break;
            case eROTATE_LEFT:
                tPerformRotateLeft(m_WorkBuffer);
                break;
            case eROTATE_RIGHT:
                tPerformRotateRight(m_WorkBuffer);
                break;
            }
        }
        catch (...)
        {
            m_WorkBuffer.Destroy();
            m_WorkBuffer.GetParam()->Reset();
            throw;
        }
        m_WorkBuffer.Destroy();
        m_WorkBuffer.GetParam()->Reset();
        m_Size = result;
    }
    void Turn(ETask task)
    {
        if (!m_bCreated)
            return;
        if (m_Size.width() < 1 || m_Size.height() < 1)
            throw Helper::CExceptionInvalidParameter();
        const Helper::CSize result(m_Size.height(), m_Size.width());
        CheckTask(task, Helper::CRect(), result);
        RunTask(task, Helper::CRect(), result);
    }
    void Keep(ETask task)
    {
        if (!m_bCreated)
            return;
        if (m_Size.width() < 1 || m_Size.height() < 1)
            throw Helper::CExceptionInvalidParameter();
        CheckTask(task, Helper::CRect(), m_Size);
        RunTask(task, Helper::CRect(), m_Size);
    }
};
