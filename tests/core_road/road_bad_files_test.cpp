// Damaged image files through halvero-road as a child process: no crash, no hang (a 30 s bound), no
// runaway memory (1 GB), a message naming each refused file, a bracket holding one refused as today,
// and file names that are no UTF-8 open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bad_image_fixtures.h"
#include "road_support.h"

namespace
{
using SChild = RoadTest::SRawRun;

// Runs the road with arguments as raw bytes (names need not be UTF-8); killed after `seconds`.
SChild RunRoad(const std::vector<QByteArray>& args, const QTemporaryDir& dir, int seconds = 30)
{
    return RoadTest::RunRaw(QByteArray(HALVERO_ROAD_EXE), args, dir.path(), seconds);
}

// A synthetic bracket of three JPEGs of 800 x 600.
QStringList SampleBracket(const QTemporaryDir& dir)
{
    RoadTest::WriteSampleBracket(dir.path(), 800, 600);
    QStringList files;
    for (const char* n : {"sample_ev-2.jpg", "sample_ev+0.jpg", "sample_ev+2.jpg"})
        files << dir.filePath(QString::fromLatin1(n));
    return files;
}
} // namespace

TEST(RoadBadFiles, EveryFixtureInOneRunRefusedByName)
{
    QTemporaryDir dir;
    std::vector<QByteArray> args;
    const QVector<BadImages::SFixture> fixtures = BadImages::All();
    for (const BadImages::SFixture& f : fixtures)
    {
        ASSERT_TRUE(BadImages::Write(dir.filePath(f.name), f.bytes));
        args.push_back(QFile::encodeName(dir.filePath(f.name)));
    }
    const SChild r = RunRoad(args, dir);
    ASSERT_TRUE(r.finished) << "the road did not end within 30 s";
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_LT(r.peakKilobytes, 1024L * 1024L);
    // The valid ones load (the small ones scaled up to the series' least size), the others are named.
    int valid = 0;
    for (const BadImages::SFixture& f : fixtures)
    {
        if (f.valid)
        {
            ++valid;
            continue;
        }
        EXPECT_TRUE(r.err.contains(QStringLiteral("halvero-road: error: ") + f.name + QStringLiteral(": ")))
            << f.name.toStdString();
    }
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("only %1 of %2 files could be loaded").arg(valid).arg(fixtures.size())))
        << r.err.toStdString();
}

TEST(RoadBadFiles, NothingLoadedShowsNoSeries)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pfm")), b = dir.filePath(QStringLiteral("b.psd"));
    ASSERT_TRUE(BadImages::Write(a, QByteArray("PF\n-1 -1\n-1.0\n") + QByteArray(12, '\0')));
    ASSERT_TRUE(BadImages::Write(b, BadImages::PsdRleRunaway()));
    const SChild r = RunRoad({QFile::encodeName(a), QFile::encodeName(b)}, dir);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no image could be loaded"))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("4294967295")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("Series:")));
}

TEST(RoadBadFiles, BracketWithARefusedFile)
{
    QTemporaryDir dir;
    QStringList files = SampleBracket(dir);
    const QString bad = dir.filePath(QStringLiteral("frame.hdr"));
    ASSERT_TRUE(BadImages::Write(bad, BadImages::Hdr("-Y -510 +X -768")));
    files.insert(1, bad);
    std::vector<QByteArray> args;
    for (const QString& f : files)
        args.push_back(QFile::encodeName(f));
    const SChild r = RunRoad(args, dir, 120);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("only 3 of 4 files could be loaded"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("halvero-road: error: frame.hdr: The image size in the file header is invalid")))
        << r.err.toStdString();
}

TEST(RoadBadFiles, NamesThatAreNoUtf8Open)
{
    QTemporaryDir dir;
    const QStringList files = SampleBracket(dir);
    std::vector<QByteArray> args;
    int i = 0;
    for (const QString& f : files)
    {
        const QByteArray renamed =
            QFile::encodeName(dir.path()) + QByteArray("/b\xe4r") + QByteArray::number(i++) + ".jpg";
        ASSERT_EQ(0, std::rename(QFile::encodeName(f).constData(), renamed.constData()));
        args.push_back(renamed);
    }
    const SChild r = RunRoad(args, dir, 300);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Series: 800 x 600"))) << r.out.toStdString();
}
