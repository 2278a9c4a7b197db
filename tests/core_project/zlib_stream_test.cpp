#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include <zlib.h>

#include "series/CExposureSeries.h"
#include "project/CZlibChunkedStream.h"
#include "MP_calc.h"

namespace zlib_stream_test
{
constexpr qint64 kChunk = CZlibChunkedStream::kChunkBytes;

// A 5,000-byte random block repeated (so matches reach back across every chunk border), with a
// stretch of fresh noise every 700,000 bytes that no earlier input predicts.
QByteArray RepeatingInput(qint64 n)
{
    QByteArray block(5000, Qt::Uninitialized);
    quint32 seed = 12345u;
    for (char& c : block)
    {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    QByteArray out(static_cast<qsizetype>(n), Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
    {
        if (i % 700000 < 3000)
        {
            seed = seed * 1664525u + 1013904223u;
            out[i] = static_cast<char>(seed >> 24);
        }
        else
            out[i] = block[static_cast<qsizetype>(i % 5000)];
    }
    return out;
}

quint32 BigEndian(const QByteArray& b, qsizetype at)
{
    const auto* u = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

QByteArray Pack(const QByteArray& in, int level, qint64 chunk = kChunk)
{
    CZlibChunkedStream s;
    EXPECT_TRUE(s.Make(in.constData(), in.size(), level, chunk));
    const QByteArray out = s.ToByteArray();
    EXPECT_EQ(out.size(), s.Size());
    return out;
}

// Inflates the stream after the length prefix with one Z_FINISH call, as a reader that trusts the
// prefix would; the stream must end exactly there, with the input's Adler-32.
void ExpectOneWholeStream(const QByteArray& packed, const QByteArray& in)
{
    ASSERT_GE(packed.size(), 4 + 2 + 4);
    EXPECT_EQ(BigEndian(packed, 0), quint32(in.size()));
    std::vector<unsigned char> out(static_cast<size_t>(in.size()) + 1);
    z_stream z{};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData() + 4));
    z.avail_in = static_cast<uInt>(packed.size() - 4);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream's end";
    EXPECT_EQ(qint64(z.total_out), qint64(in.size()));
    const uLong adler = adler32(1, reinterpret_cast<const Bytef*>(in.constData()), static_cast<uInt>(in.size()));
    EXPECT_EQ(z.adler, adler);
    EXPECT_EQ(BigEndian(packed, packed.size() - 4), quint32(adler));
    inflateEnd(&z);
    EXPECT_EQ(std::memcmp(out.data(), in.constData(), static_cast<size_t>(in.size())), 0);
}

TEST(ZlibChunkedStream, ReadsBackThroughQUncompressAndOneInflateAtEverySizeAndLevel)
{
    const QByteArray all = RepeatingInput(4 * kChunk + 777);
    for (qint64 n : {qint64(0), qint64(1), kChunk - 1, kChunk, kChunk + 1, 4 * kChunk + 777})
        for (int level : {0, 1, 6, 9})
        {
            SCOPED_TRACE(testing::Message() << "size " << n << " level " << level);
            const QByteArray in = all.left(static_cast<qsizetype>(n));
            const QByteArray packed = Pack(in, level);
            // The reader of older versions.
            EXPECT_EQ(qUncompress(packed), in);
            ExpectOneWholeStream(packed, in);
            // The header is the one zlib writes for the level.
            EXPECT_EQ(packed.mid(4, 2), qCompress(QByteArray("x"), level).mid(4, 2));
        }
}

TEST(ZlibChunkedStream, SameBytesOnAnyNumberOfThreadsAndChunksPrimedWithTheInputBefore)
{
    // Small chunks: many of them, each beginning inside the repeated block.
    const QByteArray in = RepeatingInput(300000);
    const int saved = MP_UI_GetIdealThreadCount();
    MP_UI_SetIdealThreadCount(1);
    const QByteArray one = Pack(in, 1, 4096);
    MP_UI_SetIdealThreadCount(7);
    const QByteArray seven = Pack(in, 1, 4096);
    MP_UI_SetIdealThreadCount(saved);
    EXPECT_EQ(one, seven);
    EXPECT_EQ(qUncompress(seven), in);
    ExpectOneWholeStream(seven, in);
    // Primed chunks find the block in the chunk before: about as small as one stream over all of it.
    // Unprimed, each of the 74 chunks would carry the random block's 5,000 bytes again.
    const qsizetype whole = qCompress(in, 1).size();
    EXPECT_LT(seven.size(), whole + 74 * 64) << "one stream: " << whole;
}

TEST(ZlibChunkedStream, RefusesWhatThePrefixCannotNameAndMissingInput)
{
    CZlibChunkedStream s;
    EXPECT_FALSE(s.Make(nullptr, 10, 1));
    EXPECT_FALSE(s.Make("x", -1, 1));
    EXPECT_FALSE(s.Make("x", qint64(0xFFFFFFFFu) + 1, 1));
    EXPECT_EQ(s.ToByteArray(), QByteArray());
}

// The project's own reader takes files of the new writer (several chunks, fanned out over the pool)
// and those written by qCompress before it alike.
TEST(ZlibChunkedStream, ProjectBufferFilesOfTheNewWriterAndOfQCompressLoad)
{
    QTemporaryDir dir;
    const QByteArray in = RepeatingInput(2 * kChunk + 4321);
    const int savedLevel = MP_UI_GetCompressionLevel();
    MP_UI_SetCompressionLevel(1);
    const QString written = dir.filePath(QStringLiteral("new.dat"));
    ASSERT_FALSE(CExposureSeries::WriteDataBuffer(in.constData(), in.size(), written, true));
    MP_UI_SetCompressionLevel(savedLevel);
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    EXPECT_LT(file.size(), in.size() / 4);
    EXPECT_EQ(qUncompress(file), in);

    const QString old = dir.filePath(QStringLiteral("old.dat"));
    QFile o(old);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(qCompress(in, 6));
    o.close();
    for (const QString& path : {written, old})
    {
        QByteArray back(in.size(), '\x55');
        EXPECT_EQ(CExposureSeries::LoadDataBuffer(back.data(), back.size(), path), CExposureSeries::eDataCompressed)
            << path.toStdString();
        EXPECT_EQ(back, in) << path.toStdString();
    }
}
} // namespace zlib_stream_test
