// What the command-line tools check before they read or write anything, and what they say when a
// row fails: an output that is one of the road's inputs (any spelling, a link, a hard link) is
// refused and the input stays as it was; the batch tool checks its arguments and every row's files
// before the first row is merged, takes its format with or without the dot, names each failed row
// with its reason (a frame that does not load, a write past a full disk) and writes into a target
// folder whose name is no UTF-8, and with "--preset none" writes the road's merge; every tool answers
// --help with its usage.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "fifo_support.h"
#include "lib/road.h"
#include "road_support.h"

namespace
{
using RoadTest::RunRaw;
using RoadTest::SRawRun;

QByteArray CliFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool CliWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

std::vector<QByteArray> CliBytes(const QStringList& args)
{
    return RoadTest::ArgBytes(args);
}

// Files of a folder the batch may have written (hidden temporaries included), without the runner's
// own output files.
QStringList CliWritten(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral("child.out"));
    names.removeAll(QStringLiteral("child.err"));
    return names;
}

SRawRun Batch(const QStringList& args, const QString& folder, rlim_t fileSizeLimit = 0)
{
    return RunRaw(QByteArray(HALVERO_BATCH_EXE), CliBytes(args), folder, 300, fileSizeLimit);
}
} // namespace

TEST(RoadOutputs, AnOutputThatIsOneOfTheInputsIsRefusedBeforeAnythingIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RoadTest::WriteSampleBracket(dir.path(), 160, 106);
    const QStringList frames = {dir.filePath(QStringLiteral("sample_ev-2.jpg")),
                                dir.filePath(QStringLiteral("sample_ev+0.jpg")),
                                dir.filePath(QStringLiteral("sample_ev+2.jpg"))};
    QVector<QByteArray> before;
    for (const QString& f : frames)
        before << CliFileBytes(f);
    const auto link = [&](const QString& target, const QString& name, bool hard)
    {
        const QByteArray from = QFile::encodeName(target), to = QFile::encodeName(dir.filePath(name));
        EXPECT_EQ(0, hard ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()))
            << name.toStdString();
        return dir.filePath(name);
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    // A project whose data folder holds one of the frames.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("held.lumivexdata")));
    const QString held = dir.filePath(QStringLiteral("held.lumivexdata/frame.jpg"));
    ASSERT_TRUE(QFile::copy(frames[0], held));
    // An input named .png: "-o NAME.pn8" writes NAME.png.
    const QString png = dir.filePath(QStringLiteral("frame.png"));
    ASSERT_TRUE(QFile::copy(frames[0], png));
    struct SCase
    {
        QStringList args;
        const char* message;
    };
    const SCase cases[] = {
        {{QStringLiteral("-o"), frames[1]}, "is the input file"},
        {{QStringLiteral("-o"), dir.path() + QStringLiteral("/sub/../sample_ev+0.jpg")}, "is the input file"},
        {{QStringLiteral("-o"), link(frames[1], QStringLiteral("link.jpg"), false)}, "is the input file"},
        {{QStringLiteral("-o"), link(frames[1], QStringLiteral("hard.tiff"), true)}, "is the input file"},
        {{QStringLiteral("--float"), link(frames[2], QStringLiteral("frame.exr"), false)}, "is the input file"},
        {{QStringLiteral("--project"), link(frames[0], QStringLiteral("frame.lumivexProject"), false)},
         "is the input file"},
        {{QStringLiteral("--project"), dir.filePath(QStringLiteral("held.lumivexProject")), held}, "data folder"},
        {{QStringLiteral("-o"), dir.filePath(QStringLiteral("frame.pn8")), png}, "is the input file"},
        {{QStringLiteral("--float"), dir.filePath(QStringLiteral("frame.tif32")),
          link(frames[1], QStringLiteral("frame.tif"), true)},
         "is the input file"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        Road::SOptions options;
        testing::internal::CaptureStderr();
        const int code = Road::ParseArguments(QStringList{QStringLiteral("halvero-road")} + c.args + frames, &options);
        const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        EXPECT_EQ(1, code);
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.message))) << err.toStdString();
    }
    // Through the program: an error, and the frames as they were (the first case wrote over the
    // bracket's middle frame before).
    for (const SCase* c : {&cases[0], &cases[2], &cases[5]})
    {
        const SRawRun r = RunRaw(QByteArray(HALVERO_ROAD_EXE), CliBytes(c->args + frames), dir.path());
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(1, r.exitCode) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c->message))) << r.err.toStdString();
    }
    for (int i = 0; i < frames.size(); ++i)
        EXPECT_EQ(before[i], CliFileBytes(frames[i])) << frames[i].toStdString();
    EXPECT_EQ(before[0], CliFileBytes(held));
    EXPECT_EQ(before[0], CliFileBytes(png));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("held.lumivexProject"))));
}

TEST(BatchTool, ArgumentsAndEveryRowsFilesAreCheckedBeforeAnyRowIsMerged)
{
    const QStringList bracket = TestSupport::BatchSampleBracket();
    ASSERT_EQ(3, bracket.size());
    QTemporaryDir dir, target;
    ASSERT_TRUE(dir.isValid() && target.isValid());
    const QString empty = dir.filePath(QStringLiteral("empty.jpg"));
    const QString text = dir.filePath(QStringLiteral("note.txt"));
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    const QString folder = dir.filePath(QStringLiteral("folder.jpg"));
    const QString plain = dir.filePath(QStringLiteral("target-file"));
    ASSERT_TRUE(CliWriteFile(empty, QByteArray()));
    ASSERT_TRUE(CliWriteFile(text, "no image"));
    ASSERT_TRUE(CliWriteFile(plain, "a file"));
    ASSERT_TRUE(TestSupport::MakeFifo(fifo));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.jpg")));
    QStringList many;
    for (int i = 0; i < 34; ++i)
        many << bracket[i % 3];
    // The good row is the last one, which a run merges first.
    const auto rows = [&](const QStringList& bad)
    { return QStringList{QStringLiteral("--row"), QStringLiteral("bad")} + bad + QStringList{QStringLiteral("--row"), QStringLiteral("good")} + bracket; };
    const QStringList to = {QStringLiteral("--target"), target.path()};
    const QStringList jpg = {QStringLiteral("--format"), QStringLiteral("jpg")};
    const QString notADirectory = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    struct SCase
    {
        QStringList args;
        QString message;
    };
    const SCase cases[] = {
        {to + QStringList{QStringLiteral("--format"), QStringLiteral("bmp")} + rows({bracket[0]}), "unknown format bmp"},
        {to + QStringList{QStringLiteral("--format"), QStringLiteral(".ppm")} + rows({bracket[0]}), "unknown format .ppm"},
        {to + QStringList{QStringLiteral("--float"), QStringLiteral("--format"), QStringLiteral("jpg")} + rows({bracket[0]}),
         "unknown format jpg"},
        {to + jpg + rows({bracket[0], dir.filePath(QStringLiteral("sampel_ev+0.jpg"))}), "sampel_ev+0.jpg: not found"},
        {to + jpg + rows({empty}), "empty.jpg: an empty file"},
        {to + jpg + rows({folder}), "folder.jpg: a folder"},
        {to + jpg + rows({fifo}), "pipe.jpg: not a regular file"},
        {to + jpg + rows({text}), "note.txt: not an image file"},
        {to + jpg + rows(many), "34 files; a bracket has at most 33"},
        {to + jpg + rows({}), "no files"},
        {QStringList{QStringLiteral("--target"), plain} + jpg + rows({bracket[0]}),
         "target-file: " + notADirectory},
        {QStringList{QStringLiteral("--target"), fifo} + jpg + rows({bracket[0]}), "pipe.jpg: " + notADirectory},
        {QStringList{QStringLiteral("--target"), bracket[1]} + jpg + rows({bracket[0]}), "is the input file"},
        {QStringList{QStringLiteral("--target"), dir.filePath(QStringLiteral("gone"))} + jpg + rows({bracket[0]}),
         "gone: " + QString::fromLocal8Bit(std::strerror(ENOENT))},
        {to + jpg + QStringList{QStringLiteral("--frobnicate")} + rows({bracket[0]}), "unknown argument --frobnicate"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const SRawRun r = Batch(c.args, dir.path());
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(1, r.exitCode) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(CliWritten(target.path()).isEmpty()) << CliWritten(target.path()).join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(QByteArray("a file"), CliFileBytes(plain));
    // A frame this user may not read (root reads any file: there the case proves nothing).
    if (::geteuid() != 0)
    {
        const QString locked = dir.filePath(QStringLiteral("locked.jpg"));
        ASSERT_TRUE(QFile::copy(bracket[0], locked));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(locked).constData(), 0));
        const SRawRun r = Batch(to + jpg + rows({locked}), dir.path());
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(r.err.contains(QStringLiteral("locked.jpg: not readable"))) << r.err.toStdString();
        EXPECT_TRUE(CliWritten(target.path()).isEmpty());
    }
}

TEST(BatchTool, FailedRowsAreNamedWithTheirReasonAndTheFormatTakesItsDotOrNot)
{
    const QStringList bracket = TestSupport::BatchSampleBracket();
    QTemporaryDir dir, target;
    ASSERT_TRUE(dir.isValid() && target.isValid());
    // A frame that passes the checks by its name and does not load.
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    ASSERT_TRUE(CliWriteFile(broken, QByteArray(4096, 'x')));
    const QStringList rows = QStringList{QStringLiteral("--row"), QStringLiteral("Broken"), broken, QStringLiteral("--row"),
                                         QStringLiteral("Good")} +
                             bracket;
    const SRawRun r = Batch(QStringList{QStringLiteral("--target"), target.path(), QStringLiteral("--format"),
                                        QStringLiteral("jpg")} +
                                rows,
                            dir.path());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(3, r.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 of 2 written"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("row 0 \\(Broken\\): failed: \\S+"))))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("(Good)"))) << r.err.toStdString();
    EXPECT_EQ(QStringList{QStringLiteral("Good.jpg")}, CliWritten(target.path()));

    // The disk full for this run: the write fails, the row is named with the system's reason, and
    // nothing is left in the folder. ".PNG" names the same format as "png". (PNG: the library's JPEG
    // writer keeps a block of memory when a write fails.)
    QTemporaryDir full;
    ASSERT_TRUE(full.isValid());
    const SRawRun f = Batch(QStringList{QStringLiteral("--target"), full.path(), QStringLiteral("--format"),
                                        QStringLiteral(".PNG"), QStringLiteral("--row"), QStringLiteral("Good")} +
                                bracket,
                            dir.path(), 2048);
    ASSERT_TRUE(f.finished);
    EXPECT_EQ(3, f.exitCode) << f.err.toStdString();
    EXPECT_TRUE(f.err.contains(QStringLiteral("row 0 (Good): failed: Good.png: ") +
                               QString::fromLocal8Bit(std::strerror(EFBIG))))
        << f.err.toStdString();
    EXPECT_TRUE(CliWritten(full.path()).isEmpty()) << CliWritten(full.path()).join(QLatin1Char(' ')).toStdString();
}

TEST(BatchTool, ATargetFolderWhoseNameIsNoUtf8IsWritten)
{
    const QStringList bracket = TestSupport::BatchSampleBracket();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + QByteArray("/Ziel-\xe9t\xe9");
    ASSERT_EQ(0, ::mkdir(folder.constData(), 0700));
    std::vector<QByteArray> args = {"--target", folder, "--format", "png", "--row", "Row"};
    for (const QString& f : bracket)
        args.push_back(QFile::encodeName(f));
    const SRawRun r = RunRaw(QByteArray(HALVERO_BATCH_EXE), args, dir.path(), 300);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(0, r.exitCode) << r.err.toStdString() << r.out.toStdString();
    struct stat st;
    EXPECT_EQ(0, ::stat((folder + "/Row.png").constData(), &st)) << r.err.toStdString();
    EXPECT_GT(st.st_size, 1000);
    // The temporary folder cannot name what it holds: the folder goes by its own bytes.
    ::unlink((folder + "/Row.png").constData());
    EXPECT_EQ(0, ::rmdir(folder.constData()));
}

// "--preset none": the batch's result is the merge of the editor's default loading, the road's with
// --editor-defaults and no preset, sample for sample.
TEST(BatchTool, WithPresetNoneTheResultIsTheRoadsMergeOfTheEditorsLoading)
{
    const QStringList bracket = TestSupport::BatchSampleBracket();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString road = dir.filePath(QStringLiteral("road.tiff"));
    const SRawRun r = RunRaw(QByteArray(HALVERO_ROAD_EXE),
                             CliBytes(QStringList{QStringLiteral("--editor-defaults"), QStringLiteral("-o"), road} + bracket),
                             dir.path(), 300);
    ASSERT_EQ(0, r.exitCode) << r.err.toStdString();
    const SRawRun b = Batch(QStringList{QStringLiteral("--target"), dir.path(), QStringLiteral("--format"),
                                        QStringLiteral("tiff"), QStringLiteral("--preset"), QStringLiteral("none"),
                                        QStringLiteral("--row"), QStringLiteral("Row")} +
                                bracket,
                            dir.path());
    ASSERT_EQ(0, b.exitCode) << b.err.toStdString();
    const auto samples = [](const QString& path)
    {
        FIBITMAP* image = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
        std::vector<FIRGB16> all;
        if (image && FreeImage_GetImageType(image) == FIT_RGB16)
            for (unsigned y = 0; y < FreeImage_GetHeight(image); ++y)
            {
                const auto* line = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(image, static_cast<int>(y)));
                all.insert(all.end(), line, line + FreeImage_GetWidth(image));
            }
        if (image)
            FreeImage_Unload(image);
        return all;
    };
    const std::vector<FIRGB16> a = samples(road), c = samples(dir.filePath(QStringLiteral("Row.tiff")));
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), c.size());
    EXPECT_EQ(0, std::memcmp(a.data(), c.data(), a.size() * sizeof(FIRGB16)));
}

TEST(ToolHelp, EveryToolPrintsItsUsageOnStandardOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* program : {HALVERO_ROAD_EXE, HALVERO_BATCH_EXE, HALVERO_SAMPLE_EXE, HALVERO_CLCHECK_EXE,
                                HALVERO_INFO_EXE, HALVERO_TEXTURES_EXE, HALVERO_DRAW_PICTURES_EXE})
    {
        SCOPED_TRACE(program);
        const SRawRun r = RunRaw(QByteArray(program), {QByteArray("--help")}, dir.path());
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(0, r.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: ") + QFileInfo(QString::fromLatin1(program)).fileName()))
            << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}
