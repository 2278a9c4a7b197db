/*
 * Checks growable image buffers and the batch calls that move their bytes to and from disk.
 * Pattern makes reproducible bytes and CBatch pairs each pointer with a path, a size and a pixel
 * width, so a test can save, overwrite the memory, load and compare. The batch methods report
 * failure by throwing, the MT_ functions by a non-zero result. The compression mode is shared by
 * the whole process, so the tests that depend on it set it first. CStdoutCapture diverts standard
 * output just around the one call whose printed line is checked.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include "series/CDataBufferJobs.h"
#include "MP_calc.h"
#include "kit/support/HelperBuffers.h"
#include "series_support.h"

namespace buffers_test
{
// A batch whose lists the test fills directly, as the tool windows' containers do.
class CBatch : public Helper::CImageBufferIOBase
{
public:
    // Appends to all five lists at once, keeping their indexes aligned. The pointer is stored as
    // given, so the memory must outlive the save or load; null is allowed and marks an entry to be
    // passed over.
    void Add(const QString& file, void* buffer, int w, int h, int bpp)
    {
        m_listFiles.append(file);
        m_listBuffers.append(static_cast<unsigned char*>(buffer));
        m_listWidths.append(w);
        m_listHeights.append(h);
        m_listBytesPerPixel.append(bpp);
    }
    // Leaves the width list one shorter than the others, a mismatch that Add alone cannot produce.
    void DropLastWidth() { m_listWidths.removeLast(); }
};

// The bytes depend on index and seed alone, so a failing run can be repeated. Multiples of 131
// repeat after 256 bytes; the i >> 7 term shifts each block of 128, so a misplaced block shows up.
// With seed 1, byte 0 is 17, byte 1 is 148 and byte 128 is 146.
std::vector<unsigned char> Pattern(size_t n, int seed)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>((i * 131u + unsigned(seed) * 17u + (i >> 7)) & 0xFF);
    return v;
}

// Captures what the jobs print to standard output.
class CStdoutCapture
{
public:
    explicit CStdoutCapture(const QString& path) : m_path(path)
    {
        // Text already buffered must go out to the real output first, or it would end up in the
        // capture file.
        std::fflush(stdout);
        m_saved = dup(1);
        FILE* f = std::fopen(path.toLocal8Bit().constData(), "w");
        dup2(fileno(f), 1);
        // Descriptor 1 is now its own duplicate of the file, so closing the stream leaves the
        // redirection in place.
        std::fclose(f);
    }
    // Must be called once for each object: this is where the real output comes back, and the saved
    // descriptor is closed here. The flush comes before the switch so that the text still buffered
    // reaches the file.
    QString Take()
    {
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
        QFile f(m_path);
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }

private:
    QString m_path;
    int m_saved = -1;
};
} // namespace buffers_test

using namespace buffers_test;

TEST(ImageBuffers, GrowingBufferKeepsWhatItHasAndZeroFillsWhatIsNew)
{
    Helper::CGrowingBuffer<unsigned int> b;
    EXPECT_EQ(b.GetBuffer(), nullptr);
    b.Allocate(200);
    for (unsigned i = 0; i < 200; ++i)
        b.GetBuffer()[i] = i + 1;
    unsigned int* first = b.GetBuffer();
    // A request below the capacity changes nothing: same pointer, still 200 elements, and element
    // 150 still holds 151.
    b.Allocate(100);
    EXPECT_EQ(b.GetBuffer(), first);
    EXPECT_EQ(b.GetCapacity(), 200u);
    EXPECT_EQ(b.GetBuffer()[150], 151u);
    // Growing past the capacity does not carry the old values over: all 300 elements read as zero,
    // the first 200 included.
    b.Allocate(300);
    EXPECT_EQ(b.GetCapacity(), 300u);
    for (unsigned i = 0; i < 300; ++i)
        ASSERT_EQ(b.GetBuffer()[i], 0u) << i;
    b.Destroy();
    EXPECT_EQ(b.GetBuffer(), nullptr);
    EXPECT_EQ(b.GetCapacity(), 0u);
    // A count beyond 32 bits cannot be a capacity: refused, the buffer untouched.
    b.Allocate(4);
    // The value is 2 to the power 32, which would become 0 if it were cut to 32 bits.
    EXPECT_THROW(b.Allocate(0x100000000ull), Helper::CExceptionInvalidParameter);
    EXPECT_EQ(b.GetCapacity(), 4u);
}

TEST(ImageBuffers, CreateChecksTheSize)
{
    Helper::CRGB48Buffer rgb;
    EXPECT_THROW(rgb.Create(Helper::CSize(0, 10)), Helper::CExceptionInvalidParameter);
    EXPECT_FALSE(rgb.IsValid());
    rgb.Create(Helper::CSize(10, 10));
    EXPECT_TRUE(rgb.IsValid());
    // 10 x 10 pixels with three elements each need 300; the capacity counts elements, not bytes,
    // and may be larger.
    EXPECT_GE(rgb.GetCapacity(), 300u);
    EXPECT_EQ(rgb.GetSize(), Helper::CSize(10, 10));
    // 65536 x 65536 x 3 elements overflow 32 bits: refused, the buffer keeps its image.
    EXPECT_THROW(rgb.Create(Helper::CSize(65536, 65536)), Helper::CExceptionInvalidParameter);
    EXPECT_EQ(rgb.GetSize(), Helper::CSize(10, 10));
    rgb.Destroy();
    EXPECT_EQ(rgb.GetSize(), Helper::CSize(0, 0));
    EXPECT_FALSE(rgb.IsValid());
}

TEST(ImageBuffers, MalformedBatchThrowsBeforeAnyFileIsTouched)
{
    QTemporaryDir dir;
    CBatch empty;
    EXPECT_THROW(empty.tSaveIOBuffer(), Helper::CExceptionIOFailure);
    EXPECT_THROW(empty.tLoadIOBuffer(), Helper::CExceptionIOFailure);

    std::vector<unsigned char> a = Pattern(8 * 4 * 2, 1);
    CBatch batch;
    for (int i = 0; i < 3; ++i)
        batch.Add(dir.filePath(QStringLiteral("b%1.dat").arg(i)), a.data(), 8, 4, 2);
    batch.DropLastWidth();
    // Two of the three entries are still complete, so the absence of all three files shows that
    // the list lengths are compared before the first write.
    EXPECT_THROW(batch.tSaveIOBuffer(), Helper::CExceptionIOFailure);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b%1.dat").arg(i))));
}

TEST(ImageBuffers, BatchRoundTripRawAndCompressed)
{
    QTemporaryDir dir;
    for (int compress : {0, 1})
    {
        MP_UI_SetBufferCompressionMode(compress);
        Helper::CMono16Buffer mask;
        Helper::CRGB48Buffer image;
        Helper::CARGB32Buffer view;
        mask.Create(Helper::CSize(33, 7));
        image.Create(Helper::CSize(33, 7));
        view.Create(Helper::CSize(17, 5));
        const std::vector<unsigned char> pm = Pattern(33 * 7 * 2, 1), pi = Pattern(33 * 7 * 6, 2),
                                         pv = Pattern(17 * 5 * 4, 3);
        std::memcpy(mask.GetBuffer(), pm.data(), pm.size());
        std::memcpy(image.GetBuffer(), pi.data(), pi.size());
        std::memcpy(view.GetBuffer(), pv.data(), pv.size());
        CBatch batch;
        batch.Add(dir.filePath("m.dat"), mask.GetBuffer(), 33, 7, 2);
        batch.Add(dir.filePath("i.dat"), image.GetBuffer(), 33, 7, 6);
        // The null entry sits between valid ones, so v.dat also proves that skipping does not
        // shift the later entries.
        batch.Add(dir.filePath("skipped.dat"), nullptr, 33, 7, 6);
        batch.Add(dir.filePath("v.dat"), view.GetBuffer(), 17, 5, 4);
        ASSERT_NO_THROW(batch.tSaveIOBuffer());
        EXPECT_FALSE(QFile::exists(dir.filePath("skipped.dat")));
        // 33 x 7 x 6 is 1386 bytes: the raw file has exactly that size, the compressed one must
        // differ.
        EXPECT_EQ(QFileInfo(dir.filePath("i.dat")).size() == qint64(pi.size()), compress == 0);

        // Overwriting the memory makes sure that the comparison below sees loaded bytes and not
        // the ones left from the save.
        std::memset(mask.GetBuffer(), 0xEE, pm.size());
        std::memset(image.GetBuffer(), 0xEE, pi.size());
        std::memset(view.GetBuffer(), 0xEE, pv.size());
        ASSERT_NO_THROW(batch.tLoadIOBuffer());
        EXPECT_EQ(std::memcmp(mask.GetBuffer(), pm.data(), pm.size()), 0) << compress;
        EXPECT_EQ(std::memcmp(image.GetBuffer(), pi.data(), pi.size()), 0) << compress;
        EXPECT_EQ(std::memcmp(view.GetBuffer(), pv.data(), pv.size()), 0) << compress;
    }
    MP_UI_SetBufferCompressionMode(0);
}

// A file that is missing, short or not a stream fails the load: no zeros are handed on as data.
TEST(ImageBuffers, FailedLoadsAndSavesAreReported)
{
    QTemporaryDir dir;
    MP_UI_SetBufferCompressionMode(0);
    std::vector<unsigned char> data = Pattern(16 * 4 * 2, 4);
    {
        // The image needs 16 x 4 x 2 = 128 bytes and this file gets 100. The inner block closes
        // both files, so their contents are written out before the loads.
        QFile f(dir.filePath("short.dat"));
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(data.data()), 100);
        QFile g(dir.filePath("garbage.dat"));
        g.open(QIODevice::WriteOnly);
        g.write(QByteArray(60, '\x07'));
    }
    for (const char* name : {"missing.dat", "short.dat", "garbage.dat"})
    {
        CBatch batch;
        batch.Add(dir.filePath(name), data.data(), 16, 4, 2);
        EXPECT_THROW(batch.tLoadIOBuffer(), Helper::CExceptionIOFailure) << name;
    }
    CBatch unwritable;
    unwritable.Add(dir.filePath("no/such/folder/x.dat"), data.data(), 16, 4, 2);
    EXPECT_THROW(unwritable.tSaveIOBuffer(), Helper::CExceptionIOFailure);

    // The executor itself: null arrays, a negative size, and the line it prints.
    const QString file = dir.filePath("ok.dat");
    unsigned char* buffers[1] = {data.data()};
    const int w[1] = {16}, h[1] = {4}, bpp[1] = {2}, negative[1] = {-2};
    EXPECT_EQ(MT_SaveDataBuffer(1, nullptr, buffers, w, h, bpp), -2);
    EXPECT_EQ(MT_LoadDataBuffer(1, &file, buffers, w, nullptr, bpp), -2);
    EXPECT_NE(MT_SaveDataBuffer(1, &file, buffers, w, h, negative), 0);
    CStdoutCapture capture(dir.filePath("stdout.txt"));
    const int result = MT_SaveDataBuffer(1, &file, buffers, w, h, bpp);
    // Output is restored before the expectations, so that their failure messages reach the
    // console.
    const QString out = capture.Take();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(out.startsWith(QStringLiteral("MT_SaveDataBuffer - Error:0 - Time: "))) << out.toStdString();
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral(" ms"))) << out.toStdString();
}
