// The road's results do not change by a single sample when its steps get faster: the decoded samples
// of its outputs (16-bit TIFF with and without tone mapping, float EXR) on the street bracket and on
// the generated sample bracket hash to the values the road gave before the speed work.
//
// How the expected hashes were made: halvero-road and halvero-sample built from commit 0db1748
// (RelWithDebInfo with the sanitizers, as CI builds them; a Release build gives the same hashes),
// run with exactly the arguments below; each output decoded with FreeImage and its samples hashed
// with Fnv1a() over the sample values, top row first, R G B (16-bit values as two little-endian
// bytes, floats by their four bytes). The merge's noise floor (dark frames' weights scaled down where
// their pixels hold only noise) changed every result on purpose: the hashes were made again with it.
#include <cstdint>
#include <cstring>
#include <string>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "road_support.h"

namespace
{
using RoadTest::SRun;

void Fnv1a(uint64_t* h, const void* data, size_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
    {
        *h ^= p[i];
        *h *= 0x100000001b3ull;
    }
}

// "WxH type hash" of the decoded samples; "unreadable" when FreeImage cannot read the file.
std::string SampleHash(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    FIBITMAP* bm = fif == FIF_UNKNOWN ? nullptr : FreeImage_Load(fif, name.constData(), 0);
    if (!bm)
        return "unreadable";
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bm);
    const unsigned w = FreeImage_GetWidth(bm), h = FreeImage_GetHeight(bm);
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned y = 0; y < h; ++y)
    {
        const BYTE* line = FreeImage_GetScanLine(bm, static_cast<int>(h - 1 - y));
        for (unsigned x = 0; x < w; ++x)
        {
            if (type == FIT_RGB16)
            {
                const FIRGB16* p = reinterpret_cast<const FIRGB16*>(line) + x;
                for (uint16_t v : {p->red, p->green, p->blue})
                {
                    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF),
                                                static_cast<unsigned char>(v >> 8)};
                    Fnv1a(&hash, b, 2);
                }
            }
            else if (type == FIT_RGBF)
            {
                const FIRGBF* p = reinterpret_cast<const FIRGBF*>(line) + x;
                for (float v : {p->red, p->green, p->blue})
                {
                    uint32_t bits;
                    std::memcpy(&bits, &v, 4);
                    const unsigned char b[4] = {
                        static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
                    Fnv1a(&hash, b, 4);
                }
            }
        }
    }
    FreeImage_Unload(bm);
    char text[80];
    std::snprintf(text, sizeof text, "%ux%u %s %016llx", w, h,
                  type == FIT_RGB16  ? "rgb16"
                  : type == FIT_RGBF ? "rgbf"
                                     : "other",
                  static_cast<unsigned long long>(hash));
    return text;
}

struct SBracketCase
{
    const char* name;
    const char* mergedTiff;     // plain merge, 16-bit TIFF
    const char* floatExr;       // --float, half EXR
    const char* toneMappedTiff; // --tonemap MP_calcPixelTMmeanlog, 16-bit TIFF
};

void RunAndCompare(const SBracketCase& c, const QStringList& files, const QTemporaryDir& dir)
{
    SCOPED_TRACE(c.name);
    const QString merged = dir.filePath(QStringLiteral("merged.tiff"));
    const QString exr = dir.filePath(QStringLiteral("merged.exr"));
    const QString tm = dir.filePath(QStringLiteral("tonemapped.tiff"));
    const SRun plain =
        RoadTest::Run(QStringLiteral(HALVERO_ROAD_EXE),
                      QStringList{QStringLiteral("-o"), merged, QStringLiteral("--float"), exr} + files);
    ASSERT_EQ(0, plain.exitCode) << plain.err.toStdString() << plain.out.toStdString();
    const SRun mapped =
        RoadTest::Run(QStringLiteral(HALVERO_ROAD_EXE),
                      QStringList{QStringLiteral("--tonemap"), QStringLiteral("MP_calcPixelTMmeanlog"),
                                  QStringLiteral("-o"), tm} +
                          files);
    ASSERT_EQ(0, mapped.exitCode) << mapped.err.toStdString() << mapped.out.toStdString();
    EXPECT_EQ(c.mergedTiff, SampleHash(merged));
    EXPECT_EQ(c.floatExr, SampleHash(exr));
    EXPECT_EQ(c.toneMappedTiff, SampleHash(tm));
}
} // namespace

TEST(RoadSamplesGuard, StreetBracketOutputsKeepTheirSamples)
{
    const QString folder = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-png");
    ASSERT_TRUE(QDir(folder).exists()) << folder.toStdString();
    QStringList files;
    for (const char* n : {"DSC_0092", "DSC_0096", "DSC_0102"})
        files << QDir(folder).filePath(QString::fromLatin1(n) + QStringLiteral(".png"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RunAndCompare({"street", "1024x680 rgb16 d60776422df734ae", "1024x680 rgbf 62273d20bd1e268a",
                   "1024x680 rgb16 7a345f1bebcd37ae"},
                  files, dir);
}

TEST(RoadSamplesGuard, SampleBracketOutputsKeepTheirSamples)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        SBracketCase expected;
        QStringList sampleArgs;
    } cases[] = {
        {{"sample jpeg 1024x680", "1024x680 rgb16 40c1a5e2c647683c", "1024x680 rgbf 43200001b189815c",
          "1024x680 rgb16 1103359a14a52323"},
         {}},
        // 16-bit TIFF frames; the series comes out at an odd width (767 x 500).
        {{"sample tiff 333x217", "767x500 rgb16 7782c66d736bd1bf", "767x500 rgbf 437597ce137f4617",
          "767x500 rgb16 0809ea142ad89da6"},
         {QStringLiteral("--tiff"), QStringLiteral("--size"), QStringLiteral("333x217")}},
    };
    for (const auto& c : cases)
    {
        QTemporaryDir bracket;
        ASSERT_TRUE(bracket.isValid());
        const SRun made =
            RoadTest::Run(QStringLiteral(HALVERO_SAMPLE_EXE), c.sampleArgs + QStringList{bracket.path()});
        ASSERT_EQ(0, made.exitCode) << made.err.toStdString();
        const QString ext =
            c.sampleArgs.contains(QStringLiteral("--tiff")) ? QStringLiteral(".tif") : QStringLiteral(".jpg");
        QStringList files;
        for (const char* n : {"sample_ev-2", "sample_ev+0", "sample_ev+2"})
            files << bracket.filePath(QString::fromLatin1(n) + ext);
        RunAndCompare(c.expected, files, dir);
    }
}
