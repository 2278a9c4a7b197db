// How the tools write: the sample writer replaces its files through a temporary as the road does (a
// hard link at a name is replaced, a kill leaves the old file whole), a name a tool cannot write is
// refused before anything is written, a project whose file or data folder is a link or whose folder is
// missing is refused before the bracket is read, a failure found only while writing is told in one
// line with the file and the system's reason (a batch row's, exiftool's, and a refused argument of the
// information tool likewise with its own reason), and what a killed batch left is removed by the next
// write into its folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fifo_support.h"
#include "folder_snapshot.h"
#include "lib/road.h"
#include "road_support.h"
#include "runtime/MP_files.h"

namespace tool_writes_test
{
using RoadTest::ArgBytes;
using RoadTest::RunRaw;
using RoadTest::SRawRun;

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

using TestSupport::FolderSnapshot;

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ino_t Inode(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The names the writers' temporaries and a batch's hidden results take.
bool IsTemporary(const QString& name)
{
    static const QRegularExpression temporary(QStringLiteral("^\\..*\\.part-|^\\.halvero-batch-"));
    return temporary.match(name).hasMatch();
}

QStringList Temporaries(const QString& folder)
{
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (IsTemporary(name))
            found << name;
    return found;
}

// A process of this machine that has ended and been reaped: its id names a writer that has gone.
pid_t GoneProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return pid;
}

// The three sample files of a folder, as the sample writer names them.
QStringList SampleFiles(const QString& folder, const char* extension = "jpg")
{
    QStringList files;
    for (const char* ev : {"ev-2", "ev+0", "ev+2"})
        files << QDir(folder).filePath(QStringLiteral("sample_%1.%2").arg(QLatin1String(ev), QLatin1String(extension)));
    return files;
}

// The sample writer's old files, each with a content of its own.
void OldSamples(const QString& folder, const char* extension = "jpg")
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& f : SampleFiles(folder, extension))
        Write(f, "old " + QFile::encodeName(QFileInfo(f).fileName()));
}

// Runs the tool so that a file of mode 0444 is no file it may write: as root, without the
// capabilities that let root write and read past a file's permissions (it stays root, so the folders
// of the build and the test stay open to it).
SRawRun RunWithoutOverride(const char* program, const QStringList& args, const QString& runner)
{
    if (::geteuid() != 0)
        return RunRaw(QByteArray(program), ArgBytes(args), runner, 300);
    return RunRaw(QByteArray("/usr/bin/setpriv"),
                  ArgBytes(QStringList{QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                                       QStringLiteral("--"), QString::fromLatin1(program)} +
                           args),
                  runner, 300);
}

// The sample writer replaces each of its files through a temporary: a hard link at a name to a file
// elsewhere is replaced, not written through; a link out of the folder, a folder, a FIFO or a file the
// user may not write at one of its names is refused in one line before any file is written.
TEST(ToolWrites, TheSampleWriterReplacesItsFilesWholeAndRefusesANameItCannotReplaceFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString outsideFile = elsewhere + QStringLiteral("/keep.jpg");
    Write(outsideFile, "a picture of the user's");

    enum class EAt
    {
        HardLink,
        LinkOut,
        Folder,
        Fifo,
        ReadOnly
    };
    const struct
    {
        const char* name;
        EAt at;
        int exitCode;
        QString reason; // of the refusal; empty: written
    } cases[] = {
        {"hard link to a file elsewhere", EAt::HardLink, 0, {}},
        {"symbolic link out of the folder", EAt::LinkOut, 1,
         QStringLiteral("a symbolic link that leads out of its folder (not followed)")},
        {"folder", EAt::Folder, 1, QStringLiteral("a folder, not a file")},
        {"FIFO", EAt::Fifo, 1, QStringLiteral("a FIFO, not a regular file")},
        {"a file its user may not write", EAt::ReadOnly, 1, SystemText(EACCES)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        const QString runner = folder + QStringLiteral("-runner");
        ASSERT_TRUE(QDir().mkpath(runner));
        OldSamples(folder);
        const QString at = SampleFiles(folder)[2];
        ASSERT_TRUE(QFile::remove(at));
        switch (c.at)
        {
        case EAt::HardLink:
            ASSERT_EQ(0, ::link(QFile::encodeName(outsideFile).constData(), QFile::encodeName(at).constData()));
            break;
        case EAt::LinkOut:
            ASSERT_TRUE(QFile::link(outsideFile, at));
            break;
        case EAt::Folder:
            ASSERT_TRUE(QDir().mkdir(at));
            break;
        case EAt::Fifo:
            ASSERT_TRUE(TestSupport::MakeFifo(at));
            break;
        case EAt::ReadOnly:
            Write(at, "old sample_ev+2.jpg");
            ASSERT_EQ(0, ::chmod(QFile::encodeName(at).constData(), 0444));
            break;
        }
        const QMap<QString, QByteArray> before = FolderSnapshot(folder);
        const QStringList args{QStringLiteral("--size"), QStringLiteral("64x48"), folder};
        const SRawRun r = c.at == EAt::ReadOnly ? RunWithoutOverride(HALVERO_SAMPLE_EXE, args, runner)
                                                : RunRaw(QByteArray(HALVERO_SAMPLE_EXE), ArgBytes(args), runner, 300);
        EXPECT_EQ(c.exitCode, r.exitCode) << r.err.toStdString();
        EXPECT_EQ(Read(outsideFile), QByteArray("a picture of the user's"));
        if (c.reason.isEmpty())
        {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            for (const QString& f : SampleFiles(folder))
            {
                SCOPED_TRACE(f.toStdString());
                QFile file(f);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_TRUE(file.read(3) == QByteArray("\xff\xd8\xff", 3)) << "a JPEG file";
            }
            EXPECT_NE(Inode(at), Inode(outsideFile));
            EXPECT_TRUE(Temporaries(folder).isEmpty()) << Temporaries(folder).join(QLatin1Char(' ')).toStdString();
        }
        else
        {
            EXPECT_EQ(QStringLiteral("halvero-sample: cannot write %1: %2\n").arg(at, c.reason).toStdString(),
                      r.err.toStdString());
            EXPECT_EQ(before, FolderSnapshot(folder));
        }
    }
}

// A fake exiftool that tells it runs, then waits to be killed: the sample writer is held in the middle
// of its first file.
QString HoldingExiftool(const QString& folder, const QString& running)
{
    return RoadTest::FakeExiftool(folder, ": > \"" + QFile::encodeName(running) + "\"\nexec sleep 600\n");
}

// Killed while it writes (held in its exiftool step, between its temporary and the name), the sample
// writer leaves every old file whole; the next write into the folder leaves nothing of the killed one.
TEST(ToolWrites, AKilledSampleWriterLeavesTheOldFilesWholeAndTheNextWriteNothingStray)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("bracket"));
    OldSamples(folder, "tif");
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);
    const QString running = dir.filePath(QStringLiteral("exiftool-runs"));
    const QString bin = HoldingExiftool(dir.path(), running);

    const QByteArray program(HALVERO_SAMPLE_EXE);
    const QByteArray folderBytes = QFile::encodeName(folder);
    // Everything made before the fork: the child only redirects and starts the writer.
    std::vector<QByteArray> environment{"PATH=" + QFile::encodeName(bin) + ":/usr/bin:/bin",
                                        "HOME=" + QFile::encodeName(dir.path()),
                                        "XDG_RUNTIME_DIR=" + QFile::encodeName(dir.path())};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PATH=", 5) != 0 && std::strncmp(*e, "HOME=", 5) != 0 &&
            std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
            environment.emplace_back(*e);
    std::vector<char*> envp;
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray log = QFile::encodeName(dir.filePath(QStringLiteral("killed.log")));
    const char* argv[] = {program.constData(), "--tiff", "--size", "64x48", folderBytes.constData(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setpgid(0, 0);
        const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execve(argv[0], const_cast<char* const*>(argv), envp.data());
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Until the writer reaches exiftool (or ends, which the test then reports).
    int status = 0;
    bool ended = false;
    while (!QFile::exists(running) && !ended)
    {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        ::usleep(10000);
    }
    ASSERT_FALSE(ended) << "the sample writer ended before its exiftool step";
    // The writer and its exiftool, at once.
    ASSERT_EQ(0, ::kill(-pid, SIGKILL));
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));

    // Every old file whole; what the killed writer left is its own temporary, nothing else.
    QMap<QString, QByteArray> after = FolderSnapshot(folder);
    const QStringList left = Temporaries(folder);
    EXPECT_FALSE(left.isEmpty());
    for (const QString& name : left)
        after.remove(name);
    EXPECT_EQ(before, after);

    // The next write into the folder (the real exiftool) replaces the files and removes the temporary.
    const SRawRun r = RunRaw(program, {"--tiff", "--size", "64x48", folderBytes}, dir.path(), 300);
    EXPECT_EQ(0, r.exitCode) << r.err.toStdString();
    EXPECT_TRUE(Temporaries(folder).isEmpty()) << Temporaries(folder).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QStringList({QStringLiteral("sample_ev+0.tif"), QStringLiteral("sample_ev+2.tif"),
                           QStringLiteral("sample_ev-2.tif")}),
              QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name));
    for (const QString& f : SampleFiles(folder, "tif"))
        EXPECT_NE(before.value(QFileInfo(f).fileName()), Read(f)) << f.toStdString();
}

// A project whose file or data folder is a symbolic link (its save reaches neither through one), or
// whose folder is missing, is refused in one line with the reason before the bracket is read, and
// nothing is made.
TEST(ToolWrites, AProjectNameTheSaveWouldRefuseIsRefusedBeforeTheBracketIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList bracket = TestSupport::SmallSampleBracket();
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    Write(path("other.lumivexProject"), "[General]\nVersion=300\n");
    ASSERT_TRUE(QDir().mkpath(path("other.lumivexdata")));
    ASSERT_TRUE(QFile::link(QStringLiteral("other.lumivexProject"), path("linked.lumivexProject")));
    ASSERT_TRUE(QFile::link(QStringLiteral("nothing.lumivexProject"), path("dangling.lumivexProject")));
    ASSERT_TRUE(QFile::link(QStringLiteral("other.lumivexdata"), path("data.lumivexdata")));
    const QString linkedFile = QStringLiteral("a symbolic link, not a regular file (not followed)");
    const struct
    {
        QString project;
        QString refusal;
    } cases[] = {
        {path("linked.lumivexProject"), "the project " + path("linked.lumivexProject") + ": " + linkedFile},
        {path("dangling.lumivexProject"), "the project " + path("dangling.lumivexProject") + ": " + linkedFile},
        {path("data.lumivexProject"),
         "the project's data folder " + path("data.lumivexdata") + ": a symbolic link, not a folder (not followed)"},
        {path("missing/new.lumivexProject"), "the project " + path("missing/new.lumivexProject") + ": " + SystemText(ENOENT)},
    };
    const QMap<QString, QByteArray> before = FolderSnapshot(dir.path());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.project.toStdString());
        Road::SOptions options;
        testing::internal::CaptureStderr();
        const int code = Road::ParseArguments(QStringList{QStringLiteral("halvero-road"), QStringLiteral("--project"), c.project} +
                                                  bracket,
                                              &options);
        const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        EXPECT_EQ(1, code);
        EXPECT_EQ(QStringLiteral("halvero-road: cannot write %1\n").arg(c.refusal).toStdString(), err.toStdString());
        EXPECT_EQ(before, FolderSnapshot(dir.path()));
    }
    // Through the program: the exit code and nothing read (no series line), nothing made.
    QTemporaryDir runner;
    const SRawRun r = RunRaw(QByteArray(HALVERO_ROAD_EXE),
                             ArgBytes(QStringList{QStringLiteral("--project"), cases[0].project} + bracket), runner.path(), 300);
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(QStringLiteral("halvero-road: cannot write %1\n").arg(cases[0].refusal).toStdString(), r.err.toStdString());
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(before, FolderSnapshot(dir.path()));
}

// A write that fails only as it is made, past the file size limit: one line that names the file and
// gives the system's reason, the old file whole, no temporary left, and no data folder the failed save
// made.
TEST(ToolWrites, AWriteThatFailsPastTheFileSizeLimitIsToldInOneLineWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList bracket = TestSupport::BatchSampleBracket();
    const QString tooLarge = SystemText(EFBIG);
    const QString result = dir.filePath(QStringLiteral("result.tiff"));
    const QString project = dir.filePath(QStringLiteral("p.lumivexProject"));
    const QString samples = dir.filePath(QStringLiteral("samples"));
    const struct
    {
        const char* name;
        const char* program;
        QStringList args;
        QRegularExpression line;
    } cases[] = {
        {"result", HALVERO_ROAD_EXE, QStringList{QStringLiteral("-o"), result} + bracket,
         QRegularExpression(QStringLiteral("^halvero-road: cannot write %1: %2\\n$")
                                .arg(QRegularExpression::escape(result), QRegularExpression::escape(tooLarge)))},
        {"project", HALVERO_ROAD_EXE, QStringList{QStringLiteral("--project"), project} + bracket,
         QRegularExpression(QStringLiteral("^halvero-road: cannot write the project %1: %2/\\w+\\.dat: %3\\n$")
                                .arg(QRegularExpression::escape(project),
                                     QRegularExpression::escape(dir.filePath(QStringLiteral("p.lumivexdata"))),
                                     QRegularExpression::escape(tooLarge)))},
        {"samples", HALVERO_SAMPLE_EXE, {QStringLiteral("--tiff"), samples},
         QRegularExpression(QStringLiteral("^halvero-sample: cannot write %1: %2\\n$")
                                .arg(QRegularExpression::escape(SampleFiles(samples, "tif")[0]),
                                     QRegularExpression::escape(tooLarge)))},
    };
    Write(result, "the old result");
    OldSamples(samples, "tif");
    const QMap<QString, QByteArray> before = FolderSnapshot(dir.path());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir runner;
        const SRawRun r = RunRaw(QByteArray(c.program), ArgBytes(c.args), runner.path(), 300, 64 * 1024);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(c.line.match(r.err).hasMatch()) << r.err.toStdString();
        EXPECT_EQ(before, FolderSnapshot(dir.path()));
    }
}

// A failure is one line on standard error that names the user's file (or argument) and the failure's
// own reason, and nothing is left behind: a batch row written past the file size limit (not the notes
// of its alignment nor the writer's words on its hidden temporary) or whose frame does not load (the
// loader's reason kept), the sample writer's TIFF files without exiftool or with one that fails (its
// first line that says something), and the information tool's refused arguments.
TEST(ToolWrites, AFailureIsOneLineNamingTheFileAndItsOwnReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList bracket = TestSupport::BatchSampleBracket();
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_TRUE(QDir().mkpath(path("target")));
    ASSERT_TRUE(QDir().mkpath(path("nobin")));
    Write(path("broken.jpg"), QByteArray(4096, 'x'));
    Write(path("afile"), "a file");
    OldSamples(path("samples"), "tif");
    const QString failing = RoadTest::FakeExiftool(
        path("failing"), "for last; do :; done\n"
                         "printf '\\n  \\nError: Not a valid TIFF - %s\\nmore\\n' \"$last\" >&2\n"
                         "exit 1\n");
    const QString silent = RoadTest::FakeExiftool(path("silent"), "exit 2\n");
    const auto on = [](const QString& bin)
    { return std::vector<QByteArray>{"PATH=" + QFile::encodeName(bin) + ":/usr/bin:/bin"}; };
    const QString firstSample = SampleFiles(path("samples"), "tif")[0];
    const QStringList sampleArgs{QStringLiteral("--tiff"), QStringLiteral("--size"), QStringLiteral("64x48"),
                                 path("samples")};
    const QStringList batchArgs{QStringLiteral("--target"), path("target"), QStringLiteral("--format"),
                                QStringLiteral("tif"), QStringLiteral("--row")};
    const QString failedRows = QStringLiteral("halvero-batch: 1 of 1 rows failed\n");
    const auto exactly = [](const QString& text)
    { return QStringLiteral("^") + QRegularExpression::escape(text) + QStringLiteral("$"); };
    const struct
    {
        const char* name;
        const char* program;
        QStringList args;
        std::vector<QByteArray> environment;
        rlim_t fileSizeLimit;
        int exitCode;
        QString err; // a pattern of the whole standard error
    } cases[] = {
        {"batch row past the file size limit", HALVERO_BATCH_EXE,
         batchArgs + QStringList{QStringLiteral("r1")} + bracket, {}, 64 * 1024, 3,
         exactly("halvero-batch: row 0 (r1): failed: r1.tif: " + SystemText(EFBIG) + "\n" + failedRows)},
        // Every part of the line names the frame that did not load; the loader's reason first.
        {"batch row with a frame that does not load", HALVERO_BATCH_EXE,
         batchArgs + QStringList{QStringLiteral("Part"), bracket[0], path("broken.jpg"), bracket[2]}, {}, 0, 3,
         QStringLiteral("^halvero-batch: row 0 \\(Part\\): failed: broken\\.jpg: The file header is damaged"
                        "(; broken\\.jpg: [^;\\n]+)*\\n") +
             QRegularExpression::escape(failedRows) + QStringLiteral("$")},
        {"samples without exiftool", HALVERO_SAMPLE_EXE, sampleArgs, {"PATH=" + QFile::encodeName(path("nobin"))}, 0, 1,
         exactly("halvero-sample: cannot write " + firstSample +
                 ": exiftool is missing (not found on PATH; --tiff writes the EXIF tags with it)\n")},
        {"samples with a failing exiftool", HALVERO_SAMPLE_EXE, sampleArgs, on(failing), 0, 1,
         exactly("halvero-sample: cannot write " + firstSample + ": exiftool failed: Error: Not a valid TIFF - " +
                 firstSample + "\n")},
        {"samples with an exiftool that fails without a word", HALVERO_SAMPLE_EXE, sampleArgs, on(silent), 0, 1,
         exactly("halvero-sample: cannot write " + firstSample + ": exiftool failed (exit status 2)\n")},
        {"info with an unknown option", HALVERO_INFO_EXE, {QStringLiteral("--bogus")}, {}, 0, 1,
         exactly(QStringLiteral("halvero-info: unknown option --bogus (see --help)\n"))},
        {"info with a file as its textures folder", HALVERO_INFO_EXE, {path("afile")}, {}, 0, 1,
         exactly("halvero-info: the textures folder " + path("afile") + ": " + SystemText(ENOTDIR) + " (see --help)\n")},
        {"info with a word as its thread count", HALVERO_INFO_EXE, {dir.path(), QStringLiteral("abc")}, {}, 0, 1,
         exactly(QStringLiteral("halvero-info: THREAD-COUNT takes a whole number 1..4096, not abc (see --help)\n"))},
        {"info with a negative thread count", HALVERO_INFO_EXE, {dir.path(), QStringLiteral("-5")}, {}, 0, 1,
         exactly(QStringLiteral("halvero-info: THREAD-COUNT takes a whole number 1..4096, not -5 (see --help)\n"))},
        {"info with a third argument", HALVERO_INFO_EXE,
         {dir.path(), QStringLiteral("2"), QStringLiteral("more")}, {}, 0, 1,
         exactly(QStringLiteral(
             "halvero-info: one textures folder and one thread count only, not also more (see --help)\n"))},
    };
    const QMap<QString, QByteArray> before = FolderSnapshot(dir.path());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir runner;
        ASSERT_TRUE(runner.isValid());
        const SRawRun r = RunRaw(QByteArray(c.program), ArgBytes(c.args), runner.path(), 300, c.fileSizeLimit,
                                 c.environment);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(c.exitCode, r.exitCode) << r.err.toStdString();
        EXPECT_TRUE(QRegularExpression(c.err).match(r.err).hasMatch()) << r.err.toStdString();
        EXPECT_EQ(before, FolderSnapshot(dir.path()));
    }
}

// What a killed batch left in its target, its hidden result and a writer's temporary, goes with the
// next write into the folder (here the road's result), as long as its writer has gone and nobody
// holds it; a running writer's, another machine's and the user's look-alikes stay.
TEST(ToolWrites, AKilledBatchsHiddenResultGoesWithTheNextWriteIntoItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const pid_t gone = GoneProcess();
    ASSERT_GT(gone, 0);
    const QString tag = QString::fromStdString(MP::WriterTag().substr(0, 8));
    QString otherMachine = tag;
    otherMachine[0] = tag[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const auto hidden = [](const QString& machine, long long pid, const char* rest)
    { return QStringLiteral(".halvero-batch-%1-%2-%3").arg(machine).arg(pid).arg(QLatin1String(rest)); };
    const struct
    {
        QString name;
        bool removed;
    } cases[] = {
        {hidden(tag, gone, "AbC123.tif"), true},
        {hidden(tag, gone, "xYz789"), true},
        {QStringLiteral(".") + hidden(tag, gone, "AbC123.tif") + QStringLiteral(".part-%1-%2-3f").arg(tag).arg(gone), true},
        {hidden(tag, ::getppid(), "AbC123.tif"), false},
        {hidden(otherMachine, gone, "AbC123.tif"), false},
        {hidden(tag, gone, "AbC12.tif"), false},
        {hidden(tag, gone, "AbC1-3.tif"), false},
        {hidden(tag, gone, "AbC123-tif"), false},
        {hidden(tag, gone, "AbC123.tif").mid(1), false},
    };
    for (const auto& c : cases)
        Write(dir.filePath(c.name), QByteArray());
    QTemporaryDir runner;
    const QString result = dir.filePath(QStringLiteral("result.tiff"));
    const SRawRun r = RunRaw(QByteArray(HALVERO_ROAD_EXE),
                             ArgBytes(QStringList{QStringLiteral("-o"), result} + TestSupport::SmallSampleBracket()),
                             runner.path(), 300);
    ASSERT_EQ(0, r.exitCode) << r.err.toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(!c.removed, QFileInfo::exists(dir.filePath(c.name))) << c.name.toStdString();
}
} // namespace tool_writes_test
