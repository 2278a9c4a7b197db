// A camera RAW file as the metadata source: only its embedded preview is loaded, and the result gets
// the program tags and resolution as from any other source; the pixels stay the caller's.
#include <QDir>

#include <string>

#include "io/CResultWriter.h"
#include "dng_fixture.h"
#include "writer_support.h"

using namespace WriterTest;

TEST_F(CWriterTest, ARawSourceLendsItsPreviewsMetadata)
{
    const QString raw = Path("frame.dng");
    ASSERT_TRUE(WriteDng(raw, 64, 48, 90));
    for (const char* name : {"r.jpg", "r.tif", "r.tiff"})
    {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(
            CResultWriter::SaveImageFile(Path(name), m_image.data(), 100, false, kWidth, kHeight, raw));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Load Master to CloneMetaData: " + raw.toStdString()), std::string::npos);
        EXPECT_EQ(Exif(Path(name), QStringLiteral("IPTC:OriginatingProgram")),
                  QStringLiteral("Lumivex Halvero"));
        EXPECT_EQ(Exif(Path(name), QStringLiteral("IPTC:ProgramVersion")),
                  QStringLiteral("Lumivex Halvero Pro V1.15.02593"));
        // No bracket: the writer's own 300 dpi.
        EXPECT_EQ(Exif(Path(name), QStringLiteral("XResolution"), true).toDouble(), 300.0);
        // The picture is the caller's, not the source's preview.
        EXPECT_EQ(Identify(Path(name), QStringLiteral("%wx%h")), QStringLiteral("64x48"));
    }
    const SPixels tiff = ReadWithMagick(Path("r.tiff"));
    ASSERT_EQ(tiff.width, kWidth);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(tiff.at(0, 0, c), kMark[c]);
        EXPECT_EQ(tiff.at(kWidth - 1, kHeight - 1, c), kBackground[c]);
    }

    // Float targets never read it.
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("r.exr"), m_image.data(), 100, false, kWidth, kHeight, raw));
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("Load Master"), std::string::npos);
    EXPECT_EQ(Exif(Path("r.exr"), QStringLiteral("IPTC:All")), QString());
}
