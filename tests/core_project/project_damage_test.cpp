// Damaged project files and data folders: each is refused by the check and by the load with a
// message naming the file and the reason, within a time guard and without allocating what the
// header claims.
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "host/CMachineMemory.h"
#include "project/CProjectFile.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "project_support.h"
#include "series_support.h"

using namespace ProjectTest;

namespace project_damage_test
{
// Runs fn in a child process (optionally under an address-space limit of the child's present size
// plus extraMB) and returns its exit code; -1 when it did not end within 10 s (it is killed).
int InChild(const std::function<int()>& fn, long extraMB = -1)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (extraMB >= 0)
        {
            QFile status("/proc/self/status");
            qint64 vm = 0;
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray& line : status.readAll().split('\n'))
                    if (line.startsWith("VmSize:"))
                        vm = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
            struct rlimit lim;
            lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(vm + extraMB * (qint64(1) << 20));
            setrlimit(RLIMIT_AS, &lim);
        }
        _exit(fn());
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10))
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

QByteArray Utf16(const QByteArray& text)
{
    QByteArray out("\xFF\xFE", 2);
    for (char ch : text)
    {
        out += ch;
        out += '\0';
    }
    return out;
}

// qCompress's form: the length as four big-endian bytes, then a zlib stream of `raw`.
QByteArray Packed(qint64 declared, const QByteArray& raw)
{
    uLongf bound = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<int>(bound) + 4, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data() + 4), &bound, reinterpret_cast<const Bytef*>(raw.constData()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(static_cast<int>(bound) + 4);
    for (int k = 0; k < 4; ++k)
        out[k] = char((declared >> (24 - 8 * k)) & 0xFF);
    return out;
}

// A project file of n exposures w x h (preview w/2 x h/2) whose data files are sparse files of
// the right length: nothing but the header says how large the pictures are.
void WriteHeaderOnlyProject(const QString& path, const QString& data, int n, qint64 w, qint64 h)
{
    QDir().mkpath(data);
    QByteArray text = "[General]\nVersion=300\nSaveMode=8\n\n[ExposureSeries]\nSize=" + QByteArray::number(n) +
                      "\nWidth=" + QByteArray::number(w) + "\nHeight=" + QByteArray::number(h) +
                      "\nWidthPrev=" + QByteArray::number(w / 2) + "\nHeightPrev=" + QByteArray::number(h / 2) + "\n";
    for (int i = 0; i < n; ++i)
    {
        text += QString::asprintf("\n[Exposure%04i]\n", i).toLatin1();
        text += "Active=true\nMaster=" + QByteArray(i == 0 ? "true" : "false") +
                "\nSynthetic=false\nExposureValue=0.5\nGlobalWeight=0.5\n";
        for (const auto& [pattern, bytes] : {std::pair<const char*, qint64>{"/CMap%04i.dat", 6},
                                             std::pair<const char*, qint64>{"/MWMap%04i.dat", 2}})
        {
            QFile f(data + QString::asprintf(pattern, i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(w * h * bytes));
        }
    }
    WriteAll(path, text);
}

class ProjectDamage : public ProjectFolderTest
{
protected:
    void Save(int n = 2)
    {
        auto s = MakeSeries(n, 3);
        ASSERT_EQ(CProjectFile::Save(path, WithSeries(*s)), CProjectFile::ESave::Saved);
    }
};
} // namespace project_damage_test

using namespace project_damage_test;

TEST_F(ProjectDamage, DamagedProjectsAreRefusedWithFileAndReason)
{
    Save();
    const QByteArray good = ReadAll(path);
    auto replaced = [&](const char* from, const char* to) { return QByteArray(good).replace(from, to); };
    auto makeAllSynthetic = [&] {
        QByteArray t = good;
        t.replace("Synthetic=false", "Synthetic=true");
        return t;
    };
    const QString map1 = data + "/CMap0001.dat";
    struct SCase
    {
        const char* name;
        std::function<void()> damage;
        QString file;
        const char* reason; // a word of the refusal's reason
    } cases[] = {
        {"empty", [&] { WriteAll(path, QByteArray()); }, path, "leer"},
        {"garbage", [&] {
             QByteArray g;
             for (int i = 0; i < 4000; ++i)
                 g += char((i * 7919 + (i >> 3)) & 0xFF);
             WriteAll(path, g + '\n');
         }, path, "Textdatei"},
        {"UTF-16", [&] { WriteAll(path, Utf16(good)); }, path, "UTF-16"},
        {"symlink loop", [&] {
             QFile::remove(path);
             ASSERT_EQ(symlink(QFile::encodeName(path).constData(), QFile::encodeName(path).constData()), 0);
         }, path, "Schleife"},
        {"directory", [&] { QFile::remove(path); QDir().mkdir(path); }, path, "Ordner"},
        {"FIFO", [&] { QFile::remove(path); ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, path,
         "FIFO"},
        {"size -1", [&] { WriteAll(path, replaced("Size=2", "Size=-1")); }, path, "Zahl von Belichtungen"},
        {"size 0 with groups", [&] { WriteAll(path, replaced("Size=2", "Size=0")); }, path, "Zahl von Belichtungen"},
        {"size 1e308", [&] { WriteAll(path, replaced("Size=2", "Size=1e308")); }, path, "Belichtungsreihe"},
        {"size 2.5", [&] { WriteAll(path, replaced("Size=2", "Size=2.5")); }, path, "Belichtungsreihe"},
        {"width -1", [&] { WriteAll(path, replaced("\nWidth=24", "\nWidth=-1")); }, path, "Bildgröße"},
        {"width 4294967295", [&] { WriteAll(path, replaced("\nWidth=24", "\nWidth=4294967295")); }, path,
         "Bildgröße"},
        {"height 1e308", [&] { WriteAll(path, replaced("\nHeight=16", "\nHeight=1e308")); }, path, "Bildgröße"},
        {"all synthetic", [&] { WriteAll(path, makeAllSynthetic()); }, path, "synthetisch"},
        {"FIFO among the data files", [&] {
             QFile::remove(map1);
             ASSERT_EQ(mkfifo(QFile::encodeName(map1).constData(), 0600), 0);
         }, map1, "FIFO"},
        {"directory among the data files", [&] { QFile::remove(map1); QDir().mkdir(map1); }, map1, "Ordner"},
        {"compressed data that expands far past its length", [&] {
             // 4 MB of zeros pack into about 4 KB, longer than any packing of the 2304 bytes it claims.
             WriteAll(map1, Packed(24 * 16 * 6, QByteArray(1 << 22, '\0')));
         }, map1, "Länge"},
    };
    // The good project's files, put back before each case.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(data).entryList(QDir::Files))
        files.insert(data + "/" + name, ReadAll(data + "/" + name));
    auto restore = [&] {
        for (const QString& p : {path, map1})
        {
            QFile::remove(p);
            QDir().rmdir(p);
        }
        WriteAll(path, good);
        WriteAll(map1, files.value(map1));
    };
    // One child runs the whole table under the time guard (a FIFO opened for reading blocks); it
    // prints each case that fails and exits with their number.
    const int failures = InChild([&] {
        int failed = 0;
        for (const SCase& c : cases)
        {
            restore();
            c.damage();
            const CProjectFile::SCheck check = CProjectFile::Check(path);
            bool ok = check.eResult == CProjectFile::ECheck::Damaged && check.strFile == c.file &&
                      check.strProblem.contains(QString::fromUtf8(c.reason));
            HeadlessHostServices()->Clear();
            CExposureSeries* loaded = nullptr;
            const bool complete = CProjectFile::Load(path, &loaded);
            ok = ok && !complete && loaded && loaded->m_vecExposures.isEmpty();
            delete loaded;
            // The load says why, naming the file.
            ok = ok && SeriesTest::LevelOf(QString::fromUtf8(c.reason)) == 2 &&
                 SeriesTest::LevelOf(QDir::toNativeSeparators(c.file)) == 2;
            if (!ok)
            {
                std::fprintf(stderr, "case \"%s\" failed: %d %s: %s\n", c.name, int(check.eResult),
                             qPrintable(check.strFile), qPrintable(check.strProblem));
                ++failed;
            }
        }
        restore();
        return failed;
    });
    EXPECT_EQ(failures, 0);
}

// Root reads files of mode 000; the case is only meaningful for other users.
TEST_F(ProjectDamage, UnreadableProjectFileIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files of mode 000";
    Save();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0), 0);
    const CProjectFile::SCheck check = CProjectFile::Check(path);
    chmod(QFile::encodeName(path).constData(), 0644);
    EXPECT_EQ(check.eResult, CProjectFile::ECheck::Damaged);
    EXPECT_TRUE(check.strProblem.contains("lesbar")) << check.strProblem.toStdString();
}

// A compressed buffer file is held against the length in its head before the load: a stream that
// expands past it or ends short of it is refused by the check (naming the file), and the loader itself
// inflates into its buffer and no further.
TEST_F(ProjectDamage, CompressedDataIsInflatedOnlyToItsLength)
{
    MP_UI_SetBufferCompressionMode(1);
    Save();
    const qint64 raw = 24 * 16 * 2;
    // 4 MB of zeros pack into about 4 KB; the head claims the map's length.
    const QByteArray bomb = Packed(raw, QByteArray(1 << 22, '\0'));
    struct
    {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"expands past its length", Packed(raw, QByteArray(int(raw) * 3, '\0'))},
        {"ends short of its length", Packed(raw, QByteArray(int(raw) - 10, '\0'))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteAll(data + "/MWMap0001.dat", c.file);
        const CProjectFile::SCheck check = CProjectFile::Check(path);
        EXPECT_EQ(check.eResult, CProjectFile::ECheck::Damaged);
        EXPECT_EQ(check.strFile, data + "/MWMap0001.dat");
        HeadlessHostServices()->Clear();
        CExposureSeries* loaded = nullptr;
        EXPECT_FALSE(CProjectFile::Load(path, &loaded));
        delete loaded;
        EXPECT_EQ(SeriesTest::LevelOf("MWMap0001.dat"), 2);
    }
    // Read directly, past the check, the 4 MB stream fills the buffer and is refused there.
    std::vector<char> buffer(static_cast<size_t>(raw), 'x');
    WriteAll(data + "/MWMap0001.dat", bomb);
    EXPECT_EQ(CExposureSeries::LoadDataBuffer(buffer.data(), raw, data + "/MWMap0001.dat"),
              CExposureSeries::eDataMissing);
}

// A compressed data file cut anywhere after its length head, or with anything after its stream, is
// refused by the open check with its name; the whole file passes. The check reads the file as it is,
// through a small buffer.
TEST_F(ProjectDamage, CutCompressedDataFailsTheOpenCheck)
{
    MP_UI_SetBufferCompressionMode(1);
    auto s = MakeSeries(2, 3, 96, 64);
    ASSERT_EQ(CProjectFile::Save(path, WithSeries(*s)), CProjectFile::ESave::Saved);
    const QString file = data + "/CMap0001.dat";
    const QByteArray whole = ReadAll(file);
    ASSERT_GT(whole.size(), 40);
    ASSERT_NE(whole.size(), 96 * 64 * 6); // compressed
    ASSERT_EQ(CProjectFile::Check(path).eResult, CProjectFile::ECheck::Ok);
    struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"head and two bytes", whole.left(6)},
        {"half", whole.left(whole.size() / 2)},
        {"last byte of the check sum missing", whole.left(whole.size() - 1)},
        {"a byte after the stream", whole + QByteArray(1, '\0')},
        {"check sum wrong", QByteArray(whole).replace(whole.size() - 1, 1, QByteArray(1, char(whole.back() ^ 1)))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteAll(file, c.bytes);
        const CProjectFile::SCheck check = CProjectFile::Check(path);
        EXPECT_EQ(check.eResult, CProjectFile::ECheck::Damaged);
        EXPECT_EQ(check.strFile, file);
    }
    WriteAll(file, whole);
    EXPECT_EQ(CProjectFile::Check(path).eResult, CProjectFile::ECheck::Ok);
    CExposureSeries* loaded = nullptr;
    EXPECT_TRUE(CProjectFile::Load(path, &loaded));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(DataOf(*loaded) == DataOf(*s));
    delete loaded;
}

// Declared sizes are held against the memory there is before anything is allocated: sparse data
// files of the right lengths do not make a project loadable.
TEST_F(ProjectDamage, DeclaredSizesAreHeldAgainstMemory)
{
    // 33 exposures of 12000 x 12000 need about 60 GB.
    WriteHeaderOnlyProject(path, data, 33, 12000, 12000);
    CProjectFile::SCheck check = CProjectFile::Check(path);
    EXPECT_EQ(check.eResult, CProjectFile::ECheck::Damaged);
    EXPECT_TRUE(check.strProblem.contains("Speicher")) << check.strProblem.toStdString();
    QDir(data).removeRecursively();

    // 4 exposures of 4000 x 4000 (800 MB) fit in the machine, not in an address space of 256 MB more.
    WriteHeaderOnlyProject(path, data, 4, 4000, 4000);
    const int rc = InChild(
        [&] {
            const CProjectFile::SCheck c = CProjectFile::Check(path);
            if (c.eResult != CProjectFile::ECheck::Damaged || !c.strProblem.contains("Speicher"))
                return 1;
            CExposureSeries* loaded = nullptr;
            const bool ok = CProjectFile::Load(path, &loaded);
            delete loaded;
            return ok ? 2 : 0;
        },
        256);
    EXPECT_EQ(rc, 0);
}

// What the machine has, as the sources tell it inside a container or on a machine with much swap: a
// project that needs more than the room under the control group's limit, or more than the physical
// memory, is refused before anything is allocated, with what it needs and what there is.
TEST_F(ProjectDamage, DeclaredSizesAreHeldAgainstWhatTheMachineHas)
{
    // Four exposures of 8000 x 6000 (previews 4000 x 3000): 10 bytes a pixel each, 12 for the results;
    // 2.9 GiB.
    WriteHeaderOnlyProject(path, data, 4, 8000, 6000);
    const qint64 need = (4 * 10 + 12) * (qint64(8000) * 6000 + qint64(4000) * 3000);
    const qint64 GiB = qint64(1) << 30;
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    auto put = [&](const QString& relative, const QByteArray& text) {
        const QString file = sources.filePath(relative);
        QDir().mkpath(QFileInfo(file).path());
        WriteAll(file, text);
    };
    struct
    {
        const char* name;
        std::function<void()> fixture;
        qint64 physical;
        qint64 room; // -1: the project is taken
    } cases[] = {
        // A container sees the host's 60 GiB; its own group allows 3 GiB, of which 1 GiB is used.
        {"cgroup v2 limit",
         [&] {
             put("proc/self/cgroup", "0::/box\n");
             put("sys/fs/cgroup/box/memory.max", QByteArray::number(3 * GiB) + "\n");
             put("sys/fs/cgroup/box/memory.current", QByteArray::number(GiB) + "\n");
         },
         64 * GiB, 2 * GiB},
        {"cgroup v2 without a limit",
         [&] {
             put("proc/self/cgroup", "0::/box\n");
             put("sys/fs/cgroup/box/memory.max", "max\n");
             put("sys/fs/cgroup/box/memory.current", QByteArray::number(GiB) + "\n");
         },
         64 * GiB, -1},
        // A v1 container sees its own group as the root of the memory hierarchy.
        {"cgroup v1 limit at the container's root",
         [&] {
             put("proc/self/cgroup", "5:memory:/docker/abc\n4:cpu:/docker/abc\n");
             put("sys/fs/cgroup/memory/memory.limit_in_bytes", QByteArray::number(2 * GiB) + "\n");
             put("sys/fs/cgroup/memory/memory.usage_in_bytes", "0\n");
         },
         64 * GiB, 2 * GiB},
        // 200 GiB of swap do not make a machine of 2 GiB one that can work on the project.
        {"swap beyond the physical memory", [&] { put("proc/self/cgroup", "0::/\n"); }, 2 * GiB, 2 * GiB},
        {"a machine with room", [&] { put("proc/self/cgroup", "0::/\n"); }, 64 * GiB, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QDir(sources.path()).removeRecursively();
        QDir().mkpath(sources.path());
        put("proc/meminfo", "MemTotal:       67108864 kB\nMemFree:        60000000 kB\n"
                            "MemAvailable:   62914560 kB\nSwapTotal:     209715200 kB\n"
                            "SwapFree:      209715200 kB\n");
        c.fixture();
        MachineMemory::SetSourcesForTesting(sources.path(), c.physical);
        const CProjectFile::SCheck check = CProjectFile::Check(path);
        MachineMemory::SetSourcesForTesting(QString(), -1);
        if (c.room < 0)
        {
            EXPECT_EQ(check.eResult, CProjectFile::ECheck::Ok) << check.strProblem.toStdString();
            continue;
        }
        EXPECT_EQ(check.eResult, CProjectFile::ECheck::Damaged);
        EXPECT_TRUE(check.strProblem.contains(QStringLiteral("%1 MB nötig, %2 MB frei").arg(need >> 20).arg(c.room >> 20)))
            << check.strProblem.toStdString();
    }
    QDir(data).removeRecursively();

    // 20000 pixels wide with the data files missing: found before anything is allocated, also in an
    // address space of 256 MB more than the process has.
    WriteHeaderOnlyProject(path, data, 33, 20000, 20000);
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    const int rc = InChild(
        [&] {
            const CProjectFile::SCheck c = CProjectFile::Check(path);
            if (c.eResult != CProjectFile::ECheck::Damaged || !c.strProblem.contains("fehlt"))
                return 1;
            CExposureSeries* loaded = nullptr;
            const bool ok = CProjectFile::Load(path, &loaded);
            const bool empty = loaded && loaded->m_vecExposures.isEmpty();
            delete loaded;
            return ok || !empty ? 2 : 0;
        },
        256);
    EXPECT_EQ(rc, 0);
}
