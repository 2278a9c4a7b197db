// The road saves through the editor's result writer: the master's resolution and the program tags in
// the 16-bit TIFF, a half-float uncompressed EXR from the fusion, the 8-bit rows by their extension.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "road_support.h"

namespace
{
using SResult = RoadTest::SRun;

// Returns the bare value of one tag: -s3 drops the tag's name, -n (numeric) turns off exiftool's
// conversion to readable text, and trimmed() takes the closing line break. The exit code is not
// looked at, so a failed call shows only as a value that does not match.
QString ExifValue(const QString& path, const char* tag, bool numeric = false)
{
    QStringList args{QStringLiteral("-s3")};
    if (numeric)
        args << QStringLiteral("-n");
    args << QStringLiteral("-") + QLatin1String(tag) << path;
    return RoadTest::Run(QStringLiteral("/usr/bin/exiftool"), args).out.trimmed();
}
} // namespace

TEST(RoadWriter, StreetJpegsGiveATaggedTiffAndAHalfExr)
{
    // Checked first, as a missing exiftool would otherwise look like a row of wrong tags.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/bin/exiftool")));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    const QStringList files{folder + QStringLiteral("DSC_0094.jpg"), folder + QStringLiteral("DSC_0096.jpg")};
    const QString tiff = dir.filePath(QStringLiteral("x.tiff")), exr = dir.filePath(QStringLiteral("x.exr"));
    // Needs --verbose: the progress texts checked below are not among the road's default lines.
    const SResult r =
        RoadTest::Run(QStringLiteral(HALVERO_ROAD_EXE),
                      QStringList{QStringLiteral("--verbose"), QStringLiteral("-o"), tiff, QStringLiteral("--float"), exr} +
                          files);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The writer's progress texts, in the tools' English.
    EXPECT_TRUE(r.out.contains(tiff + QStringLiteral(" is saved as a 16-bit .tiff."))) << r.out.toStdString();
    // Once for each of the two outputs, -o and --float.
    EXPECT_EQ(r.out.count(QStringLiteral("Saved successfully")), 2);

    EXPECT_EQ(ExifValue(tiff, "BitsPerSample"), QStringLiteral("16 16 16"));
    // Compared as a number, so that 94 and 94.0 are equal; an absent tag gives 0 and fails.
    EXPECT_EQ(ExifValue(tiff, "IFD0:XResolution", true).toDouble(), 94.0);
    EXPECT_EQ(ExifValue(tiff, "IPTC:OriginatingProgram"), QStringLiteral("Lumivex Halvero"));
    EXPECT_EQ(ExifValue(tiff, "IPTC:ProgramVersion"), QStringLiteral("Lumivex Halvero Pro V1.15.02593"));
    EXPECT_EQ(ExifValue(exr, "Compression"), QStringLiteral("None"));
    EXPECT_TRUE(ExifValue(exr, "Channels").contains(QStringLiteral("half")))
        << ExifValue(exr, "Channels").toStdString();
    // Both corners are inclusive: 0..1023 by 0..679 is 1024 x 680 pixels.
    EXPECT_EQ(ExifValue(exr, "DataWindow"), QStringLiteral("0 0 1023 679"));
}
