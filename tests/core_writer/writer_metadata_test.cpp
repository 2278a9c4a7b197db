// The master's metadata, its resolution and the program tags, as exiftool reads them; and the
// formats and sources that carry none.
#include <QDir>
#include <QFile>

#include "series/CExposureSeries.h"
#include "io/CResultWriter.h"
#include "writer_support.h"
#include "settings/CDocumentSettings.h"

using namespace WriterTest;

namespace
{
QString Master()
{
    return QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/DSC_0094.jpg");
}

// A bracket whose master is the street bracket's DSC_0094.jpg with its EXIF read (94 dpi).
class CMetadataTest : public CWriterTest
{
protected:
    void SetUp() override
    {
        CWriterTest::SetUp();
        // LoadExif takes no path, so the file has to be set first. The exposure then stands both
        // in the series' list and as its master, the two places pointing at one object.
        auto* master = new CExposure();
        master->SetFilePath(Master());
        master->LoadExif();
        master->m_bMaster = true;
        m_series.m_vecExposures.append(master);
        m_series.m_pMaster = master;
    }
    CExposureSeries m_series;
};
} // namespace

TEST_F(CMetadataTest, TheMastersMetadataResolutionAndProgramTags)
{
    // The resolution checks below build on this 94; if the picture's EXIF gave another value, the
    // test would stop here and not in one format after another.
    ASSERT_EQ(m_series.m_pMaster->m_iDestDPIValue, 94);
    // The order counts: m.tif32 lands on m.tif and replaces the 8-bit picture saved there, so the
    // m.tif checks further down read the float file.
    for (const char* name : {"m.jpg", "m.tif", "m.tiff", "m.tif32", "m.png"})
        ASSERT_TRUE(
            CResultWriter::SaveImageFile(Path(name), m_image.data(), 100, false, kWidth, kHeight, Master(), nullptr, 0,
                                         &m_series))
            << name;

    const QString jpg = Path("m.jpg");
    EXPECT_EQ(Exif(jpg, QStringLiteral("IPTC:OriginatingProgram")), QStringLiteral("Lumivex Halvero"));
    EXPECT_EQ(Exif(jpg, QStringLiteral("IPTC:ProgramVersion")),
              QStringLiteral("Lumivex Halvero Pro V1.15.02593"));
    EXPECT_EQ(Exif(jpg, QStringLiteral("EXIF:Make")), QStringLiteral("Testcam"));
    EXPECT_EQ(Exif(jpg, QStringLiteral("EXIF:Model")), QStringLiteral("Bracket 1"));
    EXPECT_EQ(Exif(jpg, QStringLiteral("EXIF:ISO")), QStringLiteral("100"));
    EXPECT_EQ(Exif(jpg, QStringLiteral("JFIF:XResolution")), QStringLiteral("94"));
    EXPECT_EQ(Exif(jpg, QStringLiteral("ICC_Profile:ProfileDescription")), QString());

    // PNG stores pixels per metre in whole numbers: 94 / 0.0254 = 3700.79, cut to 3700 and not
    // rounded up.
    EXPECT_EQ(Exif(Path("m.png"), QStringLiteral("PNG:PixelsPerUnitX"), true), QStringLiteral("3700"));
    EXPECT_EQ(Exif(Path("m.png"), QStringLiteral("PNG:PixelsPerUnitY"), true), QStringLiteral("3700"));

    for (const char* name : {"m.tif", "m.tiff", "m.tif"})
    {
        SCOPED_TRACE(name);
        const QString tif = Path(name);
        EXPECT_EQ(Exif(tif, QStringLiteral("IFD0:XResolution"), true).toDouble(), 94.0);
        // Unit 2 is the inch; with another unit the same 94 would mean a different resolution.
        EXPECT_EQ(Exif(tif, QStringLiteral("IFD0:ResolutionUnit"), true), QStringLiteral("2"));
        EXPECT_EQ(Exif(tif, QStringLiteral("IPTC:OriginatingProgram")), QStringLiteral("Lumivex Halvero"));
        EXPECT_EQ(Exif(tif, QStringLiteral("IPTC:ProgramVersion")),
                  QStringLiteral("Lumivex Halvero Pro V1.15.02593"));
    }
    // The float TIFF (written as m.tif above, then again here alone).
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("f.tif32"), m_image.data(), 100, false, kWidth, kHeight, Master(), nullptr, 0,
                                     &m_series));
    EXPECT_EQ(Exif(Path("f.tif"), QStringLiteral("IFD0:XResolution"), true).toDouble(), 94.0);
    EXPECT_EQ(Exif(Path("f.tif"), QStringLiteral("IPTC:OriginatingProgram")),
              QStringLiteral("Lumivex Halvero"));
}

TEST_F(CMetadataTest, FormatsWithoutMetadataAndMissingSources)
{
    // The master given here has a camera make, as the JPEG test above shows, so an empty answer
    // comes from the format and not from the source.
    for (const char* name : {"n.hdr", "n.exr", "n.pfm", "n.ppm"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(
            CResultWriter::SaveImageFile(Path(name), m_image.data(), 100, false, kWidth, kHeight, Master()));
        EXPECT_EQ(Exif(Path(name), QStringLiteral("IPTC:All")), QString());
        EXPECT_EQ(Exif(Path(name), QStringLiteral("EXIF:Make")), QString());
    }
    // A source that is missing, a folder or no picture: no metadata, tags or resolution, no message.
    QFile text(Path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    // None of these may make the save fail: a path with no file, a folder, a file that is no
    // picture, and a bare name without a folder.
    for (const QString& source :
         {Path("missing.jpg"), m_dir.path(), Path("notes.txt"), QStringLiteral("MyImage")})
    {
        SCOPED_TRACE(source.toStdString());
        m_host.Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        ASSERT_TRUE(
            CResultWriter::SaveImageFile(Path("s.tif"), m_image.data(), 100, false, kWidth, kHeight, source));
        EXPECT_EQ(Exif(Path("s.tif"), QStringLiteral("IPTC:All")), QString());
        // Only the master's 94 is ruled out, not a resolution as such; a missing tag reads as 0
        // and passes.
        EXPECT_NE(Exif(Path("s.tif"), QStringLiteral("IFD0:XResolution"), true).toDouble(), 94.0);
        // Level 0 is what the success message carries as well, so a bad source must not post
        // anything at another level.
        for (const SProgressPost& p : m_host.Posts())
            EXPECT_EQ(p.iLevel, 0) << p.strText.toStdString();
    }
}

// A batch result carries the resolution of the series it was made from, not the document's.
TEST_F(CMetadataTest, AGivenResolutionWinsOverTheDocumentsMaster)
{
    ASSERT_EQ(m_series.m_pMaster->m_iDestDPIValue, 94);
    // The 240 is passed along with a series whose master says 94, so both are on offer and the
    // argument has to win.
    for (const char* name : {"r.jpg", "r.tif"})
        ASSERT_TRUE(CResultWriter::SaveImageFile(Path(name), m_image.data(), 100, false, kWidth, kHeight, Master(),
                                                 nullptr, 240, &m_series))
            << name;
    EXPECT_EQ(Exif(Path("r.jpg"), QStringLiteral("JFIF:XResolution")), QStringLiteral("240"));
    EXPECT_EQ(Exif(Path("r.tif"), QStringLiteral("IFD0:XResolution"), true).toDouble(), 240.0);
    // Without a series and without a given resolution: 300.
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("n.jpg"), m_image.data(), 100, false, kWidth, kHeight, Master()));
    // The metadata source is still the 94 dpi street picture, so the 300 shows that the resolution
    // is not taken straight from the source file.
    EXPECT_EQ(Exif(Path("n.jpg"), QStringLiteral("JFIF:XResolution")), QStringLiteral("300"));
}
