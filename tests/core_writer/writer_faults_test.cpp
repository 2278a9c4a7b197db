// What goes wrong: names the table does not know, bad sizes, failed saves that must leave an old file
// alone, the float-bitmap twin, and the float fusion from the bracket's exposures.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <vector>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FreeImage.h>

#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "io/CResultWriter.h"
#include "runtime/MP_files.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_hdrdata.h"
#include "writer_support.h"
#include "settings/CDocumentSettings.h"

using namespace WriterTest;

namespace
{
QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The process's open file handles.
int OpenHandles()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                .size());
}

void Write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QString LastMessage(const CRecordingHost& host, int* level)
{
    QString text;
    for (const SProgressPost& p : host.Posts())
        if (p.eKind == SProgressPost::Message)
        {
            text = p.strText;
            *level = p.iLevel;
        }
    return text;
}

FIBITMAP* FloatFixture()
{
    FIBITMAP* bm = FreeImage_AllocateT(FIT_RGBF, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
    {
        FIRGBF* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bm, kHeight - 1 - y));
        for (int x = 0; x < kWidth; ++x)
        {
            const bool mark = x < 8 && y < 8;
            line[x].red = mark ? 1.0f : 0.25f;
            line[x].green = mark ? 0.0f : 0.5f;
            line[x].blue = mark ? 0.125f : 2.0f;
        }
    }
    return bm;
}
} // namespace

TEST_F(CWriterTest, UnknownExtensionsWriteNothingAndSaySo)
{
    for (const char* name : {"x.bmp", "noextension", "x.tif3", "x.gif"})
    {
        SCOPED_TRACE(name);
        m_host.Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        EXPECT_FALSE(
            CResultWriter::SaveImageFile(Path(name), m_image.data(), 100, false, kWidth, kHeight, QString()));
        int level = -1;
        EXPECT_EQ(LastMessage(m_host, &level), QStringLiteral("Dateifehler: ") + Path(name) +
                                                   QStringLiteral(" konnte nicht erstellt werden"));
        EXPECT_EQ(level, 2);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Another letter case is the same row under its own name.
    ASSERT_TRUE(
        CResultWriter::SaveImageFile(Path("U.JPG"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    EXPECT_EQ(Identify(Path("U.JPG"), QStringLiteral("%m")), QStringLiteral("JPEG"));
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("V.TIF32"), m_image.data(), 100, false, kWidth, kHeight,
                                             QString()));
    EXPECT_EQ(Identify(Path("V.tif"), QStringLiteral("%z")), QStringLiteral("32"));
}

TEST_F(CWriterTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    const QByteArray old("the user's old picture");
    Write(Path("keep.jp2"), old);
    // JPEG 2000 refuses a 16 x 16 picture.
    const std::vector<uint16_t> small = Fixture(16, 16);
    m_host.Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    EXPECT_FALSE(CResultWriter::SaveImageFile(Path("keep.jp2"), const_cast<uint16_t*>(small.data()), 100,
                                              false, 16, 16, QString()));
    EXPECT_EQ(Contents(Path("keep.jp2")), old);
    int level = -1;
    EXPECT_TRUE(LastMessage(m_host, &level).startsWith(QStringLiteral("Dateifehler: ")));
    EXPECT_EQ(level, 2);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("keep.jp2")}));

    // No folder, no buffer, no size: nothing written, the file error.
    EXPECT_FALSE(CResultWriter::SaveImageFile(Path("missing/x.tiff"), m_image.data(), 100, false, kWidth,
                                              kHeight, QString()));
    EXPECT_FALSE(
        CResultWriter::SaveImageFile(Path("n.tiff"), nullptr, 100, false, kWidth, kHeight, QString()));
    EXPECT_FALSE(
        CResultWriter::SaveImageFile(Path("z.tiff"), m_image.data(), 100, false, 0, kHeight, QString()));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("keep.jp2")}));

    // A good save replaces the old file whole and keeps its permissions; the handle on the replaced
    // file, let go on a thread of its own, is closed soon after.
    Write(Path("over.tiff"), old);
    QFile::setPermissions(Path("over.tiff"), QFile::ReadOwner | QFile::WriteOwner);
    const int handles = OpenHandles();
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("over.tiff"), m_image.data(), 100, false, kWidth, kHeight,
                                             QString()));
    EXPECT_EQ(Identify(Path("over.tiff"), QStringLiteral("%wx%h %z")), QStringLiteral("64x48 16"));
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(Path("over.tiff")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (int i = 0; i < 200 && OpenHandles() > handles; ++i)
        QThread::msleep(10);
    EXPECT_EQ(OpenHandles(), handles);
}

// A result is never written through a link out of its folder nor over a FIFO or folder: the save
// fails with the file error and leaves them; a link within the folder writes its file.
TEST_F(CWriterTest, ResultsAreRefusedForLinksOutOfTheFolderAndFilesThatAreNoFiles)
{
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath(QStringLiteral("precious.tiff"));
    Write(precious, "precious");
    ASSERT_TRUE(QFile::link(precious, Path("out.tiff")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.tiff")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(Path("folder.tiff")));
    Write(Path("inner.tiff"), "old");
    ASSERT_TRUE(QFile::link(QStringLiteral("inner.tiff"), Path("inner-link.tiff")));
    DocumentSettings()->SetRawDev(SRawDevSettings());
    for (const char* name : {"out.tiff", "fifo.tiff", "folder.tiff"})
    {
        SCOPED_TRACE(name);
        m_host.Clear();
        EXPECT_FALSE(
            CResultWriter::SaveImageFile(Path(name), m_image.data(), 100, false, kWidth, kHeight, QString()));
        int level = -1;
        EXPECT_TRUE(LastMessage(m_host, &level).startsWith(QStringLiteral("Dateifehler: ")));
    }
    EXPECT_EQ(Contents(precious), QByteArray("precious"));
    EXPECT_TRUE(QFileInfo(Path("out.tiff")).isSymLink());
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(Path("fifo.tiff")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(Path("folder.tiff")).isDir());
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("inner-link.tiff"), m_image.data(), 100, false, kWidth, kHeight,
                                             QString()));
    EXPECT_TRUE(QFileInfo(Path("inner-link.tiff")).isSymLink());
    EXPECT_EQ(Identify(Path("inner.tiff"), QStringLiteral("%wx%h")), QStringLiteral("64x48"));
    // No temporary is left.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

// A TIFF whose writing fails half way (here: a file size limit, as a full disk would) is reported as
// failed, and the old file and its folder stay as they were.
TEST_F(CWriterTest, ATiffThatCannotBeWrittenWholeFailsAndKeepsTheOldFile)
{
    const QByteArray old("the user's old picture");
    Write(Path("big.tiff"), old);
    const int w = 600, h = 400;
    std::vector<uint16_t> noise(static_cast<size_t>(w) * h * 3);
    uint32_t seed = 3;
    for (uint16_t& v : noise)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(seed >> 16);
    }
    for (int index : {0, 3}) // uncompressed and LZW
    {
        ChangeFileFormat([&](SFileFormatOptions& o) { o.iTiffCompressionIndex = index; });
        struct rlimit before;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        small.rlim_cur = 200 * 1024; // the picture needs more than a megabyte
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved =
            CResultWriter::SaveImageFile(Path("big.tiff"), noise.data(), 100, false, w, h, QString());
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        EXPECT_FALSE(saved) << index;
        EXPECT_EQ(Contents(Path("big.tiff")), old) << index;
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("big.tiff")}))
            << index;
    }
}

// A save that must not replace (the user was not asked about the name) meets a file that another
// writer put under the name while the picture was written: that file stays, nothing is left, and the
// caller learns the name was taken (no file error); a save the user told to replace replaces it.
TEST_F(CWriterTest, ASaveThatKeepsFilesNeverReplacesOneThatCameMeanwhile)
{
    // The other writer's file comes when the writer tells which row it writes, before the file is done.
    class CLateFileHost : public CRecordingHost
    {
    public:
        void AddMessage(int category, const QString& text, int level, float progress) override
        {
            if (!m_late.isEmpty() && text.startsWith(m_late))
            {
                QFile f(m_late);
                if (f.open(QIODevice::WriteOnly))
                    f.write("the other writer's picture");
                m_late.clear();
            }
            CRecordingHost::AddMessage(category, text, level, progress);
        }
        QString m_late;
    };
    CLateFileHost host;
    SetHostServices(&host);
    DocumentSettings()->SetRawDev(SRawDevSettings());
    for (const char* name : {"late.tiff", "late.jpg", "late.tif32"})
    {
        SCOPED_TRACE(name);
        const QString path = Path(name);
        const QString disk = CResultWriter::DiskPath(path, CResultWriter::FindRow(path));
        host.m_late = disk;
        host.Clear();
        bool taken = false;
        EXPECT_FALSE(CResultWriter::SaveImageFile(path, m_image.data(), 100, false, kWidth, kHeight, QString(), nullptr,
                                                  0, nullptr, CResultWriter::EExisting::Keep, &taken));
        EXPECT_TRUE(taken);
        EXPECT_EQ(Contents(disk), QByteArray("the other writer's picture"));
        for (const SProgressPost& p : host.Posts())
            EXPECT_FALSE(p.strText.startsWith(QStringLiteral("Dateifehler"))) << p.strText.toStdString();
        EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList());
        // Told to replace: the file is replaced whole.
        taken = true;
        ASSERT_TRUE(CResultWriter::SaveImageFile(path, m_image.data(), 100, false, kWidth, kHeight, QString(), nullptr,
                                                 0, nullptr, CResultWriter::EExisting::Replace, &taken));
        EXPECT_FALSE(taken);
        EXPECT_EQ(Identify(disk, QStringLiteral("%wx%h")), QStringLiteral("64x48"));
        // A free name is taken as a replacing save would.
        QFile::remove(disk);
        ASSERT_TRUE(CResultWriter::SaveImageFile(path, m_image.data(), 100, false, kWidth, kHeight, QString(), nullptr,
                                                 0, nullptr, CResultWriter::EExisting::Keep, &taken));
        EXPECT_FALSE(taken);
        EXPECT_EQ(Identify(disk, QStringLiteral("%wx%h")), QStringLiteral("64x48"));
    }
    SetHostServices(&m_host);
}

// A result save cut by a file size limit in a process whose SIGXFSZ has its default action (which
// would end it, leaving its full-size temporary): the write fails instead, the save says so and its
// temporary goes, the old file stays.
TEST_F(CWriterTest, ASaveCutByAFileSizeLimitFailsAndLeavesNoTemporary)
{
    const QByteArray old("the user's old picture");
    Write(Path("out.tiff"), old);
    const int w = 600, h = 400;
    std::vector<uint16_t> noise(static_cast<size_t>(w) * h * 3);
    uint32_t seed = 5;
    for (uint16_t& v : noise)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(seed >> 16);
    }
    for (const char* name : {"out.tiff", "out.png"})
    {
        SCOPED_TRACE(name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit small;
            if (getrlimit(RLIMIT_FSIZE, &small) != 0)
                ::_exit(3);
            small.rlim_cur = 200 * 1024; // the picture needs more than a megabyte
            if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                ::_exit(3);
            const bool saved = CResultWriter::SaveImageFile(Path(QLatin1String(name)), noise.data(), 100, false, w, h,
                                                            QString());
            ::_exit(saved ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        EXPECT_EQ(Contents(Path("out.tiff")), old);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("out.tiff")}));
    }
}

// What a writer that died while saving left beside the result (its temporary, named for its machine
// and process) is removed by the next save of that name, as is a dead writer's of another name; a
// running writer's temporary and another machine's stay.
TEST_F(CWriterTest, TheNextSaveOfANameRemovesTheTemporaryADeadWriterLeft)
{
    const QByteArray target = QFile::encodeName(Path("out.tiff"));
    // A writer that reserves its temporary and dies before it is done.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        MP::SFileCheck c;
        const std::string temporary = MP::ReserveTemporary(target.constData(), &c);
        ::_exit(temporary.empty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList dead = QDir(m_dir.path()).entryList({QStringLiteral(".out.tiff.part-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(dead.size(), 1);
    ASSERT_TRUE(dead.first().contains(QStringLiteral("-%1-").arg(child))) << dead.first().toStdString();
    const QString tag = QString::fromStdString(MP::WriterTag()).section(QLatin1Char('-'), 0, 0);
    QString otherMachine = tag;
    otherMachine[0] = tag[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const QStringList kept{
        QStringLiteral(".out.tiff.part-%1-%2-1f").arg(tag).arg(::getppid()),     // a running writer's
        QStringLiteral(".out.tiff.part-%1-%2-2f").arg(otherMachine).arg(child)}; // another machine's
    for (const QString& name :
         kept + QStringList{QStringLiteral(".other.tiff.part-%1-%2-3f").arg(tag).arg(child)})
        Write(Path(name), "a writer's");
    DocumentSettings()->SetRawDev(SRawDevSettings());
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("out.tiff"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    QStringList present = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    present.sort();
    QStringList expected = kept + QStringList{QStringLiteral("out.tiff")};
    expected.sort();
    EXPECT_EQ(present, expected);
}

namespace
{
// A writer in a child process that stops just before its finished temporary takes the name, as one
// that is killed there would: it tells its temporary through a pipe and waits there to be killed.
struct SHeldWriter
{
    pid_t pid = -1;
    QString temporary;
};

SHeldWriter StartHeldWriter(const QString& path, std::vector<uint16_t>* image)
{
    SHeldWriter writer;
    int told[2];
    if (::pipe(told) != 0)
        return writer;
    writer.pid = ::fork();
    if (writer.pid == 0)
    {
        ::close(told[0]);
        const int out = told[1];
        CResultWriter::SetBeforeNamingForTests(
            [out](const QString&, const QString& temporary)
            {
                const QByteArray line = QFile::encodeName(temporary) + '\n';
                if (::write(out, line.constData(), static_cast<size_t>(line.size())) != line.size())
                    ::_exit(2);
                for (;;)
                    ::pause();
            });
        CResultWriter::SaveImageFile(path, image->data(), 100, false, kWidth, kHeight, QString());
        ::_exit(1);
    }
    ::close(told[1]);
    QByteArray line;
    char c = 0;
    while (writer.pid > 0 && ::read(told[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(told[0]);
    writer.temporary = QFile::decodeName(line);
    return writer;
}

bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A child that ends at once, reaped or (waitReaped false) waiting to be reaped.
pid_t EndedChild(bool reaped)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    if (child > 0 && reaped)
        ::waitpid(child, nullptr, 0);
    else if (child > 0)
    {
        siginfo_t info;
        ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
    }
    return child;
}
} // namespace

// A save killed while it writes leaves its temporary; the next save of that name removes it, whether
// the killed writer was reaped already or not. The temporary of a writer that still writes (held just
// before it names its file) stays, until that writer is killed too. Both ways the writer makes its
// file: the integer TIFF of its own, and the image library's (PNG here: the float formats convert on
// the engine's threads, which a forked child lacks).
TEST_F(CWriterTest, TheNextSaveRemovesAKilledSavesTemporaryButNotARunningOnes)
{
    DocumentSettings()->SetRawDev(SRawDevSettings());
    QStringList expected;
    for (const char* name : {"out.tiff", "out.png"})
    {
        SCOPED_TRACE(name);
        const QString path = Path(QLatin1String(name));
        const SHeldWriter running = StartHeldWriter(path, &m_image);
        const SHeldWriter reaped = StartHeldWriter(path, &m_image);
        const SHeldWriter unreaped = StartHeldWriter(path, &m_image);
        for (const SHeldWriter* writer : {&running, &reaped, &unreaped})
        {
            ASSERT_GT(writer->pid, 0);
            ASSERT_FALSE(writer->temporary.isEmpty());
            ASSERT_TRUE(Exists(writer->temporary));
        }
        ASSERT_EQ(::kill(reaped.pid, SIGKILL), 0);
        ASSERT_EQ(::waitpid(reaped.pid, nullptr, 0), reaped.pid);
        ASSERT_EQ(::kill(unreaped.pid, SIGKILL), 0);
        siginfo_t info;
        ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(unreaped.pid), &info, WEXITED | WNOWAIT), 0);

        ASSERT_TRUE(CResultWriter::SaveImageFile(path, m_image.data(), 100, false, kWidth, kHeight, QString()));
        EXPECT_FALSE(Exists(reaped.temporary));
        EXPECT_FALSE(Exists(unreaped.temporary));
        EXPECT_TRUE(Exists(running.temporary));
        ASSERT_EQ(::waitpid(unreaped.pid, nullptr, 0), unreaped.pid);

        ASSERT_EQ(::kill(running.pid, SIGKILL), 0);
        ASSERT_EQ(::waitpid(running.pid, nullptr, 0), running.pid);
        ASSERT_TRUE(CResultWriter::SaveImageFile(path, m_image.data(), 100, false, kWidth, kHeight, QString()));
        expected << QLatin1String(name);
        expected.sort();
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name),
                  expected);
    }
}

// Whether a temporary's writer has gone, by its process: one that runs has not, unless it started after
// the temporary last changed (its id was given again); one that ended has, reaped or not; this process
// and another machine's never have.
TEST(WriterGone, AWriterHasGoneWhenItsProcessEndedOrItsIdWasGivenAgain)
{
    const std::string machine = MP::WriterTag().substr(0, 8);
    const std::string otherMachine = (machine[0] == '0' ? "1" : "0") + machine.substr(1);
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0)
        for (;;)
            ::pause();
    const pid_t unreaped = EndedChild(false);
    const pid_t reaped = EndedChild(true);
    const long long now = static_cast<long long>(std::time(nullptr));
    const struct
    {
        const char* what;
        std::string machine;
        long long pid;
        long long changedAt;
        bool gone;
    } cases[] = {
        {"a running writer", machine, running, 0, false},
        {"a running writer, its file changed now", machine, running, now, false},
        {"an id given again after the file changed", machine, running, now - 3600, true},
        {"an ended writer not yet reaped", machine, unreaped, now, true},
        {"an ended writer", machine, reaped, now, true},
        {"this process", machine, ::getpid(), now - 3600, false},
        {"another machine's", otherMachine, reaped, now, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MP::WriterGone(c.machine, c.pid, c.changedAt), c.gone) << c.what;
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    ::waitpid(unreaped, nullptr, 0);
}

// Names of a dead writer's temporaries that hold no regular file (a link out of the folder or into it,
// a link to nothing, a folder, a FIFO) are neither followed nor removed by the next save, which
// succeeds and removes the regular one beside them.
TEST_F(CWriterTest, StaleTemporaryNamesThatHoldNoFileAreLeftAsTheyAre)
{
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath(QStringLiteral("precious"));
    Write(precious, "precious");
    Write(Path("inner"), "inner");
    const pid_t dead = EndedChild(true);
    const QString prefix = QStringLiteral(".out.tiff.part-%1-%2-")
                               .arg(QString::fromStdString(MP::WriterTag().substr(0, 8)))
                               .arg(dead);
    enum EKind
    {
        eLink,
        eFolder,
        eFifo,
        eFile
    };
    const struct
    {
        const char* suffix;
        EKind kind;
        QString linkTo;
    } cases[] = {
        {"1f", eLink, precious},           {"2f", eLink, QStringLiteral("inner")},
        {"3f", eLink, Path("nothing")},    {"4f", eFolder, QString()},
        {"5f", eFifo, QString()},          {"6f", eFile, QString()},
    };
    for (const auto& c : cases)
    {
        const QString name = Path(prefix + QLatin1String(c.suffix));
        const QByteArray encoded = QFile::encodeName(name);
        if (c.kind == eLink)
            ASSERT_TRUE(QFile::link(c.linkTo, name));
        else if (c.kind == eFolder)
        {
            ASSERT_TRUE(QDir().mkdir(name));
            Write(name + QStringLiteral("/inside"), "inside");
        }
        else if (c.kind == eFifo)
            ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0);
        else
            Write(name, "a dead writer's");
    }
    DocumentSettings()->SetRawDev(SRawDevSettings());
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("out.tiff"), m_image.data(), 100, false, kWidth, kHeight, QString()));
    EXPECT_EQ(Identify(Path("out.tiff"), QStringLiteral("%wx%h")), QStringLiteral("64x48"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.suffix);
        const QString name = Path(prefix + QLatin1String(c.suffix));
        struct stat st;
        const bool present = ::lstat(QFile::encodeName(name).constData(), &st) == 0;
        EXPECT_EQ(present, c.kind != eFile);
        EXPECT_EQ(present && S_ISLNK(st.st_mode), c.kind == eLink);
        EXPECT_EQ(present && S_ISDIR(st.st_mode), c.kind == eFolder);
        EXPECT_EQ(present && S_ISFIFO(st.st_mode), c.kind == eFifo);
    }
    EXPECT_EQ(Contents(precious), QByteArray("precious"));
    EXPECT_EQ(Contents(Path("inner")), QByteArray("inner"));
    EXPECT_EQ(Contents(Path(prefix + QStringLiteral("4f/inside"))), QByteArray("inside"));
}

namespace
{
// The time the cleaner takes one temporary to have last changed, set back an hour while it lives: a
// process started now then has the id of a writer that was gone before it started.
struct SAgedTemporary
{
    explicit SAgedTemporary(const QString& fileName)
    {
        MP::SetTemporaryChangedAtForTests(
            [name = QFile::encodeName(fileName)](const char* seen, long long changedAt)
            { return name == seen ? changedAt - 3600 : changedAt; });
    }
    ~SAgedTemporary() { MP::SetTemporaryChangedAtForTests({}); }
};

// Children to kill and reap however the test ends (none that was reaped already: its id may be another's).
struct SChildren
{
    std::vector<pid_t> pids;
    ~SChildren()
    {
        for (const pid_t pid : pids)
            if (pid > 0)
            {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
    }
};

pid_t RunningChild()
{
    const pid_t child = ::fork();
    if (child == 0)
        for (;;)
            ::pause();
    return child;
}
} // namespace

// A save removes the temporaries that gone writers of this machine left in its folder, of any name:
// killed and reaped or not, or whose process id another process took later. It keeps those of
// running writers, locked ones, another machine's, names that hold no regular file (not followed) and
// the user's files that only look like temporaries.
TEST_F(CWriterTest, TheNextWriteIntoAFolderRemovesGoneWritersTemporariesOfAnyName)
{
    DocumentSettings()->SetRawDev(SRawDevSettings());
    // Real writers of other names, held just before they name their file; two are killed.
    SChildren children;
    const SHeldWriter running = StartHeldWriter(Path("running.tiff"), &m_image);
    children.pids.push_back(running.pid);
    const SHeldWriter reaped = StartHeldWriter(Path("reaped.tiff"), &m_image);
    const SHeldWriter unreaped = StartHeldWriter(Path("unreaped.png"), &m_image);
    children.pids.push_back(unreaped.pid);
    for (const SHeldWriter* writer : {&running, &reaped, &unreaped})
    {
        ASSERT_GT(writer->pid, 0);
        ASSERT_TRUE(Exists(writer->temporary));
    }
    ASSERT_EQ(::kill(reaped.pid, SIGKILL), 0);
    ASSERT_EQ(::waitpid(reaped.pid, nullptr, 0), reaped.pid);
    ASSERT_EQ(::kill(unreaped.pid, SIGKILL), 0);
    siginfo_t info;
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(unreaped.pid), &info, WEXITED | WNOWAIT), 0);

    const pid_t dead = EndedChild(true);
    const pid_t zombie = EndedChild(false);
    children.pids.push_back(zombie);
    const pid_t alive = RunningChild();
    children.pids.push_back(alive);
    ASSERT_GT(dead, 0);
    ASSERT_GT(zombie, 0);
    ASSERT_GT(alive, 0);
    const QString tag = QString::fromStdString(MP::WriterTag().substr(0, 8));
    QString otherMachine = tag;
    otherMachine[0] = tag[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const auto temporary = [&tag](const char* name, pid_t pid, const char* random)
    {
        return QStringLiteral(".%1.part-%2-%3-%4")
            .arg(QLatin1String(name), tag)
            .arg(pid)
            .arg(QLatin1String(random));
    };
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath(QStringLiteral("precious"));
    Write(precious, "precious");
    Write(Path("inner"), "inner");

    enum EKind
    {
        eFile,
        eLocked,
        eLink,
        eFolder,
        eFifo
    };
    const struct
    {
        QString name;
        EKind kind;
        bool removed;
        QString linkTo;
    } cases[] = {
        {temporary("gone.tiff", dead, "1f"), eFile, true, {}},
        {temporary("zombie.tiff", zombie, "2f"), eFile, true, {}},
        {temporary("reused.tiff", alive, "3f"), eFile, true, {}}, // aged below
        {temporary("a.part-1.tiff", dead, "4f"), eFile, true, {}},
        {temporary("x", dead, "abcdef0123"), eFile, true, {}},
        {temporary("alive.tiff", alive, "5f"), eFile, false, {}},
        {temporary("locked.tiff", dead, "6f"), eLocked, false, {}},
        {QStringLiteral(".far.tiff.part-%1-%2-7f").arg(otherMachine).arg(dead), eFile, false, {}},
        {temporary("out.tiff", dead, "8f"), eLink, false, precious},
        {temporary("link.tiff", dead, "9f"), eLink, false, precious},
        {temporary("inner.tiff", dead, "af"), eLink, false, QStringLiteral("inner")},
        {temporary("dangling.tiff", dead, "bf"), eLink, false, Path("nothing")},
        {temporary("folder.tiff", dead, "cf"), eFolder, false, {}},
        {temporary("fifo.tiff", dead, "df"), eFifo, false, {}},
        // The user's files that only look like temporaries.
        {temporary("shown.tiff", dead, "ef").mid(1), eFile, false, {}},
        {temporary("bak.tiff", dead, "ef") + QStringLiteral(".bak"), eFile, false, {}},
        {temporary("upper.tiff", dead, "EF"), eFile, false, {}},
        {temporary("letter.tiff", dead, "eg"), eFile, false, {}},
        {temporary("dash.tiff", dead, "ef-ef"), eFile, false, {}},
        {temporary("long.tiff", dead, "abcdef01234"), eFile, false, {}},
        {temporary("none.tiff", dead, ""), eFile, false, {}},
        {temporary("none.tiff", dead, "").chopped(1), eFile, false, {}},
        {temporary("", dead, "ef"), eFile, false, {}},
        {temporary(".", dead, "ef"), eFile, false, {}},
        {temporary("..", dead, "ef"), eFile, false, {}},
        {QStringLiteral(".zero.tiff.part-%1-0%2-ef").arg(tag).arg(dead), eFile, false, {}},
        {QStringLiteral(".short.tiff.part-%1-%2-ef").arg(tag.left(7)).arg(dead), eFile, false, {}},
        {QStringLiteral(".under.tiff.part_%1-%2-ef").arg(tag).arg(dead), eFile, false, {}},
        {QStringLiteral("notes.part-1.txt"), eFile, false, {}},
    };
    std::vector<int> locks;
    for (const auto& c : cases)
    {
        const QString path = Path(c.name);
        const QByteArray encoded = QFile::encodeName(path);
        ASSERT_FALSE(Exists(path)) << c.name.toStdString();
        if (c.kind == eLink)
            ASSERT_TRUE(QFile::link(c.linkTo, path));
        else if (c.kind == eFolder)
        {
            ASSERT_TRUE(QDir().mkdir(path));
            Write(path + QStringLiteral("/inside"), "inside");
        }
        else if (c.kind == eFifo)
            ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0);
        else
            Write(path, c.name.toUtf8());
        if (c.kind == eLocked)
        {
            // Held as a writer that runs holds its temporary.
            locks.push_back(::open(encoded.constData(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX | LOCK_NB), 0);
        }
    }
    {
        const SAgedTemporary aged(temporary("reused.tiff", alive, "3f"));
        ASSERT_TRUE(CResultWriter::SaveImageFile(Path("out.tiff"), m_image.data(), 100, false, kWidth,
                                                 kHeight, QString()));
    }
    EXPECT_EQ(Identify(Path("out.tiff"), QStringLiteral("%wx%h")), QStringLiteral("64x48"));
    EXPECT_FALSE(Exists(reaped.temporary));
    EXPECT_FALSE(Exists(unreaped.temporary));
    EXPECT_TRUE(Exists(running.temporary));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name.toStdString());
        struct stat st;
        const bool present = ::lstat(QFile::encodeName(Path(c.name)).constData(), &st) == 0;
        EXPECT_EQ(present, !c.removed);
        EXPECT_EQ(present && S_ISLNK(st.st_mode), c.kind == eLink);
        EXPECT_EQ(present && S_ISDIR(st.st_mode), c.kind == eFolder);
        EXPECT_EQ(present && S_ISFIFO(st.st_mode), c.kind == eFifo);
        if (present && S_ISREG(st.st_mode))
        {
            EXPECT_EQ(Contents(Path(c.name)), c.name.toUtf8());
        }
    }
    EXPECT_EQ(Contents(precious), QByteArray("precious"));
    EXPECT_EQ(Contents(Path("inner")), QByteArray("inner"));
    EXPECT_EQ(Contents(Path(temporary("folder.tiff", dead, "cf") + QStringLiteral("/inside"))),
              QByteArray("inside"));

    for (const int fd : locks)
        ::close(fd);
}

// A temporary that something else takes the place of while the picture is written (a link out of the
// folder, a folder, a FIFO under its name) is neither named nor followed nor removed: the save fails
// with the file error and the file that stood at the name stays, whether the save may replace it or not.
TEST_F(CWriterTest, ATemporaryThatBecameNoFileIsNeitherNamedNorFollowed)
{
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath(QStringLiteral("precious"));
    Write(precious, "precious");
    const QByteArray old("the user's picture");
    Write(Path("out.tiff"), old);
    enum EKind
    {
        eLink,
        eFolder,
        eFifo
    };
    DocumentSettings()->SetRawDev(SRawDevSettings());
    for (const EKind kind : {eLink, eFolder, eFifo})
        for (const CResultWriter::EExisting existing : {CResultWriter::EExisting::Replace, CResultWriter::EExisting::Keep})
        {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", replace " << (existing == CResultWriter::EExisting::Replace));
            QString swapped;
            CResultWriter::SetBeforeNamingForTests(
                [&](const QString&, const QString& temporary)
                {
                    swapped = temporary;
                    const QByteArray encoded = QFile::encodeName(temporary);
                    ::unlink(encoded.constData());
                    if (kind == eLink)
                        QFile::link(precious, temporary);
                    else if (kind == eFolder)
                        ::mkdir(encoded.constData(), 0700);
                    else
                        ::mkfifo(encoded.constData(), 0600);
                });
            m_host.Clear();
            bool taken = false;
            EXPECT_FALSE(CResultWriter::SaveImageFile(Path("out.tiff"), m_image.data(), 100, false, kWidth, kHeight,
                                                      QString(), nullptr, 0, nullptr, existing, &taken));
            CResultWriter::SetBeforeNamingForTests(nullptr);
            EXPECT_FALSE(taken);
            int level = -1;
            EXPECT_TRUE(LastMessage(m_host, &level).startsWith(QStringLiteral("Dateifehler: ")));
            EXPECT_EQ(Contents(Path("out.tiff")), old);
            EXPECT_EQ(Contents(precious), QByteArray("precious"));
            struct stat st;
            ASSERT_EQ(::lstat(QFile::encodeName(swapped).constData(), &st), 0);
            EXPECT_TRUE(kind == eLink ? S_ISLNK(st.st_mode) : kind == eFolder ? S_ISDIR(st.st_mode) : S_ISFIFO(st.st_mode));
            ASSERT_EQ(::remove(QFile::encodeName(swapped).constData()), 0);
        }
}

TEST_F(CWriterTest, FloatBitmapTwin)
{
    FIBITMAP* bm = FloatFixture();
    FIBITMAP* copy = FreeImage_Clone(bm);
    ChangeFileFormat([&](SFileFormatOptions& o) { o.iTiffCompressionIndex = 0; }); // the twin ignores it: always LZW
    for (const char* name : {"b.hdr", "b.exr", "b.tif32", "b.pfm"})
    {
        SCOPED_TRACE(name);
        m_host.Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        ASSERT_TRUE(CResultWriter::SaveImageFileFromFiBitmap(Path(name), kWidth, kHeight, bm));
        const QString disk = CResultWriter::DiskPath(Path(name), CResultWriter::FindRow(Path(name)));
        const SFloatPixels px = ReadWithPfs(disk);
        ASSERT_EQ(px.width, kWidth);
        EXPECT_NEAR(px.at(0, 0, 0), 1.0f, 0.01f);
        EXPECT_NEAR(px.at(0, 0, 2), 0.125f, 0.01f);
        EXPECT_NEAR(px.at(kWidth - 1, kHeight - 1, 2), 2.0f, 0.02f);
        EXPECT_NEAR(px.at(0, kHeight - 1, 0), 0.25f, 0.01f);
        int level = -1;
        EXPECT_EQ(LastMessage(m_host, &level), QStringLiteral("Speichern erfolgreich"));
        // The caller's bitmap is untouched.
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(bm, y), FreeImage_GetScanLine(copy, y),
                                  kWidth * sizeof(FIRGBF)),
                      0);
    }
    EXPECT_EQ(Exif(Path("b.tif"), QStringLiteral("Compression"), true), QStringLiteral("5"));
    EXPECT_EQ(Exif(Path("b.tif"), QStringLiteral("IPTC:All")), QString());

    // Other extensions: nothing at all. No bitmap: the memory message.
    m_host.Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    EXPECT_FALSE(CResultWriter::SaveImageFileFromFiBitmap(Path("b.tiff"), kWidth, kHeight, bm));
    EXPECT_FALSE(CResultWriter::SaveImageFileFromFiBitmap(Path("b.jpg"), kWidth, kHeight, bm));
    EXPECT_TRUE(m_host.Posts().isEmpty());
    EXPECT_FALSE(QFile::exists(Path("b.tiff")));
    EXPECT_FALSE(CResultWriter::SaveImageFileFromFiBitmap(Path("c.exr"), kWidth, kHeight, nullptr));
    int level = -1;
    EXPECT_EQ(LastMessage(m_host, &level),
              QStringLiteral("Nicht genug Arbeitsspeicher zum Speichern verfügbar."));
    EXPECT_EQ(level, 2);
    FreeImage_Unload(copy);
    FreeImage_Unload(bm);
}

namespace
{
// Three exposures of 32 x 24 (preview 16 x 12) with distinct pictures and weight maps.
class CFusionTest : public CWriterTest
{
protected:
    void SetUp() override
    {
        CWriterTest::SetUp();
        for (int i = 0; i < 3; ++i)
        {
            auto* e = new CExposure();
            e->m_uiWidth = 32;
            e->m_uiHeight = 24;
            e->m_uiPreviewWidth = 16;
            e->m_uiPreviewHeight = 12;
            ASSERT_TRUE(e->CreateBuffer());
            Fill(e->m_pusBuffer, e->m_pusWeightMap, e->m_psManualWeightMap, 32 * 24, i);
            e->m_bManualMapZero = false;
            Fill(e->m_pusPreviewBuffer, e->m_pusPreviewWeightMap, e->m_psPreviewManualWeightMap, 16 * 12,
                 i + 7);
            e->m_fExposureValue = 0.25f * static_cast<float>(i + 1);
            m_series.m_vecExposures.append(e);
        }
        m_series.m_uiWidth = 32;
        m_series.m_uiHeight = 24;
        m_series.m_uiPreviewWidth = 16;
        m_series.m_uiPreviewHeight = 12;
        {
            SMergeSettings merge = DocumentSettings()->Merge();
            merge.fHDRDynamic = 0.3f;
            DocumentSettings()->SetMerge(merge);
        }
    }
    static void Fill(unsigned short* image, unsigned short* weight, short* manual, int pixels, int seed)
    {
        for (int p = 0; p < pixels; ++p)
        {
            for (int c = 0; c < 3; ++c)
                image[p * 3 + c] = static_cast<unsigned short>((p * 911 + c * 3001 + seed * 17011) & 0xFFFF);
            if (weight)
                weight[p] = static_cast<unsigned short>((p * 131 + seed * 4099) & 0xFFFF);
            if (manual)
                manual[p] = 0;
        }
    }
    // The fusion the writer must run: the active exposures in order, the given reference.
    std::vector<float> Expected(bool preview, const std::vector<int>& active, int reference)
    {
        const int w = preview ? 16 : 32, h = preview ? 12 : 24;
        MP_HDR_DATA d;
        std::memset(&d, 0, sizeof d);
        d.width = w;
        d.height = h;
        d.hdrdynamic = 0.3f;
        int n = 0;
        for (int i : active)
        {
            CExposure* e = m_series.m_vecExposures[i];
            d.picture[n] = preview ? e->m_pusPreviewBuffer : e->m_pusBuffer;
            d.weightmap[n] = preview ? e->m_pusPreviewWeightMap : e->m_pusWeightMap;
            d.manualweightmap[n] = preview ? e->m_psPreviewManualWeightMap : e->m_psManualWeightMap;
            ++n;
        }
        CExposure* r = m_series.m_vecExposures[reference];
        d.masterpicture = preview ? r->m_pusPreviewBuffer : r->m_pusBuffer;
        d.hdrbitmap = FreeImage_AllocateT(FIT_RGBF, w, h);
        EXPECT_EQ(MP_UI_calcHDRfusionIntegralf32toFiBitmap(&d, 0, h, -1), 0);
        std::vector<float> out(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            std::memcpy(&out[static_cast<size_t>(y) * w * 3], FreeImage_GetScanLine(d.hdrbitmap, h - 1 - y),
                        static_cast<size_t>(w) * 3 * sizeof(float));
        FreeImage_Unload(d.hdrbitmap);
        return out;
    }
    void ExpectFile(const QString& path, const std::vector<float>& expected, int w, int h)
    {
        const SFloatPixels px = ReadWithPfs(path);
        ASSERT_EQ(px.width, w);
        ASSERT_EQ(px.height, h);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(px.samples[i], expected[i], std::max(1e-3f, std::abs(expected[i]) * 1e-3f)) << i;
    }
    CExposureSeries m_series;
};
} // namespace

TEST_F(CFusionTest, TheFloatRowsFuseTheActiveExposuresWithTheReferenceByItsFallbacks)
{
    std::vector<uint16_t> unused(32 * 24 * 3, 0);
    COptions::getInstance()->m_bPreviewMode = false;
    // The master is the reference.
    m_series.m_vecExposures[2]->m_bMaster = true;
    m_series.m_pMaster = m_series.m_vecExposures[2];
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("m.exr"), unused.data(), 100, true, 32, 24, QString(),
                                             nullptr, 0, &m_series));
    ExpectFile(Path("m.exr"), Expected(false, {0, 1, 2}, 2), 32, 24);

    // No active master: the last active one below 0.5, the inactive one left out.
    m_series.m_vecExposures[2]->m_bActive = false;
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("d.pfm"), unused.data(), 100, true, 32, 24, QString(),
                                             nullptr, 0, &m_series));
    ExpectFile(Path("d.pfm"), Expected(false, {0, 1}, 0), 32, 24);

    // None below 0.5: the middle one; preview mode fuses the preview buffers.
    m_series.m_vecExposures[2]->m_bActive = true;
    m_series.m_vecExposures[2]->m_bMaster = false;
    for (CExposure* e : m_series.m_vecExposures)
        e->m_fExposureValue = 0.75f;
    COptions::getInstance()->m_bPreviewMode = true;
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("p.tif32"), unused.data(), 100, true, 16, 12, QString(),
                                             nullptr, 0, &m_series));
    ExpectFile(Path("p.tif"), Expected(true, {0, 1, 2}, 1), 16, 12);

    // A size that is not the bracket's, no active exposure, or no bracket: nothing written.
    EXPECT_FALSE(CResultWriter::SaveImageFile(Path("w.exr"), unused.data(), 100, true, 32, 24, QString(),
                                              nullptr, 0, &m_series));
    for (CExposure* e : m_series.m_vecExposures)
        e->m_bActive = false;
    EXPECT_FALSE(CResultWriter::SaveImageFile(Path("n.exr"), unused.data(), 100, true, 16, 12, QString(),
                                              nullptr, 0, &m_series));
    EXPECT_FALSE(CResultWriter::SaveImageFile(Path("g.exr"), nullptr, 100, true, 16, 12, QString()));
    int level = -1;
    EXPECT_TRUE(LastMessage(m_host, &level).startsWith(QStringLiteral("Dateifehler: ")));
    EXPECT_EQ(level, 2);
    for (const char* name : {"w.exr", "n.exr", "g.exr"})
        EXPECT_FALSE(QFile::exists(Path(name)));
}
