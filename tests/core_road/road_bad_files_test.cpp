// Damaged image files through halvero-road as a child process: no crash, no hang (a 30 s bound), no
// runaway memory (1 GB), a message naming each refused file (those the guard refuses by their
// header before anything is loaded, the others as the loader meets them), a bracket holding one
// refused, and file names that are no UTF-8 open.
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

#include <algorithm>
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
    // First the headers: every file the loader's guard refuses by its header is named, one line each,
    // and nothing is loaded.
    const SChild r = RunRoad(args, dir);
    ASSERT_TRUE(r.finished) << "the road did not end within 30 s";
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Series:"))) << r.out.toStdString();
    std::vector<QByteArray> loaded;
    int valid = 0, refusedByHeader = 0;
    for (const BadImages::SFixture& f : fixtures)
    {
        const bool named = r.err.contains(QStringLiteral("halvero-road: cannot read ") + dir.filePath(f.name) +
                                          QStringLiteral(": "));
        EXPECT_FALSE(f.valid && named) << f.name.toStdString();
        refusedByHeader += named ? 1 : 0;
        if (!named)
            loaded.push_back(QFile::encodeName(dir.filePath(f.name)));
        valid += f.valid ? 1 : 0;
    }
    EXPECT_GT(refusedByHeader, 0);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), refusedByHeader) << r.err.toStdString();
    // Then the loader on the others: the valid ones load (the small ones scaled up to the series'
    // least size), the others are named.
    const SChild l = RunRoad(loaded, dir);
    ASSERT_TRUE(l.finished) << "the road did not end within 30 s";
    EXPECT_EQ(l.exitCode, 1) << l.err.toStdString();
    EXPECT_LT(l.peakKilobytes, 1024L * 1024L);
    for (const BadImages::SFixture& f : fixtures)
        if (!f.valid && loaded.end() != std::find(loaded.begin(), loaded.end(), QFile::encodeName(dir.filePath(f.name))))
            EXPECT_TRUE(l.err.contains(QStringLiteral("halvero-road: error: ") + f.name + QStringLiteral(": ")))
                << f.name.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("only %1 of %2 files could be loaded").arg(valid).arg(loaded.size())))
        << l.err.toStdString();
}

TEST(RoadBadFiles, NothingLoadedShowsNoSeries)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pfm")), b = dir.filePath(QStringLiteral("b.psd"));
    ASSERT_TRUE(BadImages::Write(a, QByteArray("PF\n-1 -1\n-1.0\n") + QByteArray(12, '\0')));
    ASSERT_TRUE(BadImages::Write(b, BadImages::PsdRleRunaway()));
    const QString c = dir.filePath(QStringLiteral("c.jpg"));
    ASSERT_TRUE(BadImages::Write(c, BadImages::JpegCutInData()));
    // a.pfm and b.psd are refused by their headers before anything is loaded; c.jpg by the loader.
    for (const QString& files : {a + QLatin1Char('\n') + b, c})
    {
        std::vector<QByteArray> args;
        for (const QString& f : files.split(QLatin1Char('\n')))
            args.push_back(QFile::encodeName(f));
        const SChild r = RunRoad(args, dir);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        if (args.size() == 2)
            EXPECT_TRUE(r.err.contains(QStringLiteral("cannot read ") + a) && r.err.contains(QStringLiteral("cannot read ") + b))
                << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.contains(QStringLiteral("no image could be loaded"))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("4294967295")));
        EXPECT_FALSE(r.out.contains(QStringLiteral("Series:")));
    }
}

// A bracket with a frame whose header is refused: that frame is named and no frame is loaded. One
// that the loader refuses: the others load and the run fails naming it.
TEST(RoadBadFiles, BracketWithARefusedFile)
{
    QTemporaryDir dir;
    const QStringList bracket = SampleBracket(dir);
    const QString hdr = dir.filePath(QStringLiteral("frame.hdr")), cut = dir.filePath(QStringLiteral("frame.jpg"));
    ASSERT_TRUE(BadImages::Write(hdr, BadImages::Hdr("-Y -510 +X -768")));
    ASSERT_TRUE(BadImages::Write(cut, BadImages::JpegCutInData()));
    for (const QString& bad : {hdr, cut})
    {
        SCOPED_TRACE(bad.toStdString());
        QStringList files = bracket;
        files.insert(1, bad);
        std::vector<QByteArray> args;
        for (const QString& f : files)
            args.push_back(QFile::encodeName(f));
        const SChild r = RunRoad(args, dir, 120);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        if (bad == hdr)
        {
            EXPECT_EQ(QStringLiteral("halvero-road: cannot read %1: The image size in the file header is invalid\n").arg(bad),
                      r.err);
            EXPECT_FALSE(r.out.contains(QStringLiteral("Series:"))) << r.out.toStdString();
            continue;
        }
        EXPECT_TRUE(r.err.contains(QStringLiteral("only 3 of 4 files could be loaded"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("halvero-road: error: frame.jpg: "))) << r.err.toStdString();
    }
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
