#include "runtime/MP_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MP
{
namespace
{
constexpr int kMaxLinkHops = 40;

SFileCheck Result(EFileCheck result, int error = 0)
{
    SFileCheck c;
    c.eResult = result;
    c.iErrno = error;
    return c;
}

SFileCheck FromErrno(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return Result(EFileCheck::Missing, error);
    if (error == ELOOP)
        return Result(EFileCheck::LinkLoop, error);
    return Result(EFileCheck::Failed, error);
}

// The kind of a file that is not a regular one.
SFileCheck FromMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return Result(EFileCheck::Directory);
    if (S_ISFIFO(mode))
        return Result(EFileCheck::Fifo);
    if (S_ISLNK(mode))
        return Result(EFileCheck::Link);
    if (S_ISSOCK(mode))
        return Result(EFileCheck::Socket);
    return Result(EFileCheck::Device);
}

void SplitPath(const std::string& path, std::string* folder, std::string* name)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        *folder = ".";
        *name = path;
    }
    else
    {
        *folder = slash == 0 ? std::string("/") : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

bool RealFolder(const std::string& folder, std::string* real, int* error)
{
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (!resolved)
    {
        *error = errno;
        return false;
    }
    *real = resolved;
    std::free(resolved);
    return true;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? folder + name : folder + "/" + name;
}

bool IsFolderName(const std::string& name)
{
    return name.empty() || name == "." || name == "..";
}

void CloseKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}
} // namespace

SFileCheck CheckRegularFile(const char* path, bool followLinks)
{
    if (!path || !*path)
        return Result(EFileCheck::Missing, ENOENT);
    struct stat st;
    const int r = followLinks ? ::stat(path, &st) : ::lstat(path, &st);
    if (r != 0)
        return FromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return FromMode(st.st_mode);
    SFileCheck c;
    c.uiSize = static_cast<uint64_t>(st.st_size);
    return c;
}

int OpenRegularFile(const char* path, SFileCheck* check, bool followLinks)
{
    SFileCheck local;
    SFileCheck& c = check ? *check : local;
    // Looked at first, so that no device is ever opened (opening one may do something).
    c = CheckRegularFile(path, followLinks);
    if (!c.Ok())
        return -1;
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (!followLinks)
        flags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(path, flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        c = (!followLinks && errno == ELOOP) ? Result(EFileCheck::Link, errno) : FromErrno(errno);
        return -1;
    }
    // Whatever was swapped in after the look above is refused by what the descriptor is.
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        c = Result(EFileCheck::Failed, errno);
        CloseKeepingErrno(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode))
    {
        c = FromMode(st.st_mode);
        ::close(fd);
        return -1;
    }
    c = SFileCheck();
    c.uiSize = static_cast<uint64_t>(st.st_size);
    return fd;
}

namespace
{
// Reads up to `bytes` bytes; fewer when the file ends early.
bool ReadAll(int fd, char* block, uint64_t bytes, uint64_t* got, int* error)
{
    uint64_t done = 0;
    while (done < bytes)
    {
        const uint64_t want = bytes - done;
        const ssize_t n = ::read(fd, block + done, static_cast<size_t>(want > (1u << 30) ? (1u << 30) : want));
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            *error = errno;
            *got = done;
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<uint64_t>(n);
    }
    *got = done;
    return true;
}
} // namespace

SFileCheck ReadDescriptor(int fd, uint64_t maxBytes, std::string* bytes)
{
    if (bytes)
        bytes->clear();
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Result(EFileCheck::Failed, errno);
    if (!S_ISREG(st.st_mode))
        return FromMode(st.st_mode);
    SFileCheck c;
    c.uiSize = static_cast<uint64_t>(st.st_size);
    if (c.uiSize > maxBytes || c.uiSize > static_cast<uint64_t>(SIZE_MAX / 2))
    {
        c.eResult = EFileCheck::TooLarge;
        return c;
    }
    std::string content;
    content.resize(static_cast<size_t>(c.uiSize));
    uint64_t got = 0;
    int error = 0;
    // Bounded by the size the descriptor has: a file that grows meanwhile is read to that size.
    if (!ReadAll(fd, &content[0], c.uiSize, &got, &error))
        return Result(EFileCheck::Failed, error);
    content.resize(static_cast<size_t>(got));
    if (bytes)
        bytes->swap(content);
    return c;
}

SFileCheck ReadRegularFile(const char* path, uint64_t maxBytes, std::string* bytes, bool followLinks)
{
    if (bytes)
        bytes->clear();
    SFileCheck c;
    const int fd = OpenRegularFile(path, &c, followLinks);
    if (fd < 0)
        return c;
    c = ReadDescriptor(fd, maxBytes, bytes);
    ::close(fd);
    return c;
}

SFileCheck ReadRegularFileInto(const char* path, void* block, uint64_t bytes, uint64_t* got)
{
    *got = 0;
    SFileCheck c;
    const int fd = OpenRegularFile(path, &c, true);
    if (fd < 0)
        return c;
    const uint64_t want = bytes < c.uiSize ? bytes : c.uiSize;
    int error = 0;
    const bool ok = ReadAll(fd, static_cast<char*>(block), want, got, &error);
    ::close(fd);
    return ok ? c : Result(EFileCheck::Failed, error);
}

SFileCheck ResolveWriteTarget(const char* path, std::string* target)
{
    target->clear();
    if (!path || !*path)
        return Result(EFileCheck::Missing, ENOENT);
    std::string folder, name;
    SplitPath(path, &folder, &name);
    if (IsFolderName(name))
        return Result(EFileCheck::Directory);
    std::string realFolder;
    int error = 0;
    // No folder to write into: the system's reason.
    if (!RealFolder(folder, &realFolder, &error))
        return Result(EFileCheck::Failed, error);
    std::string current = Join(realFolder, name);
    for (int hop = 0; hop < kMaxLinkHops; ++hop)
    {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0)
        {
            if (errno != ENOENT)
                return Result(EFileCheck::Failed, errno);
            *target = current;
            return SFileCheck();
        }
        if (S_ISREG(st.st_mode))
        {
            *target = current;
            SFileCheck c;
            c.uiSize = static_cast<uint64_t>(st.st_size);
            return c;
        }
        if (!S_ISLNK(st.st_mode))
            return FromMode(st.st_mode);
        // One link further: its text names a path relative to the link's own folder.
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), &text[0], text.size());
        if (n < 0)
            return FromErrno(errno);
        if (static_cast<size_t>(n) >= text.size())
            return Result(EFileCheck::Failed, ENAMETOOLONG);
        text.resize(static_cast<size_t>(n));
        const std::string next = text[0] == '/' ? text : Join(realFolder, text);
        std::string nextFolder, nextName;
        SplitPath(next, &nextFolder, &nextName);
        if (IsFolderName(nextName))
            return Result(EFileCheck::LinkOutside);
        std::string realNext;
        // A link into a folder that does not exist leads nowhere inside.
        if (!RealFolder(nextFolder, &realNext, &error) || realNext != realFolder)
            return Result(EFileCheck::LinkOutside);
        current = Join(realFolder, nextName);
    }
    return Result(EFileCheck::LinkLoop, ELOOP);
}

namespace
{
std::atomic<int> g_firstCommitMethod{0};

// The machine part of a writer's tag: FNV-1a of the machine's name, 8 hex digits.
const std::string& MachineTag()
{
    static const std::string tag = []
    {
        char host[256] = {};
        if (::gethostname(host, sizeof(host) - 1) != 0)
            host[0] = 0;
        uint32_t hash = 2166136261u;
        for (const char* p = host; *p; ++p)
            hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
        char text[16];
        std::snprintf(text, sizeof(text), "%08x", hash);
        return std::string(text);
    }();
    return tag;
}

// "<8 hex digits>-<digits>-" at the start of text: the writer's two parts, and where the rest begins.
bool ParseWriterTag(const char* text, std::string* machine, long long* pid, const char** rest)
{
    for (int i = 0; i < 8; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || std::isupper(static_cast<unsigned char>(text[i])))
            return false;
    if (text[8] != '-' || text[9] < '1' || text[9] > '9')
        return false;
    long long value = 0;
    int i = 9;
    for (; text[i] >= '0' && text[i] <= '9'; ++i)
    {
        if (i - 9 >= 10)
            return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[i] != '-')
        return false;
    machine->assign(text, 8);
    *pid = value;
    *rest = text + i + 1;
    return true;
}

// The temporaries this process reserved, each with a descriptor that holds the writer's lock.
std::mutex g_heldMutex;
std::map<std::string, int> g_held;

// Lets go of the locks on temporaries that no longer stand under their name (renamed or removed by
// their writer without telling).
void ReleaseMovedTemporaries()
{
    std::lock_guard<std::mutex> lock(g_heldMutex);
    for (auto it = g_held.begin(); it != g_held.end();)
    {
        struct stat held, named;
        if (::fstat(it->second, &held) == 0 && ::lstat(it->first.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        {
            ++it;
            continue;
        }
        ::close(it->second);
        it = g_held.erase(it);
    }
}

// When a process started, in seconds since the epoch, and whether it has ended (its remains wait to
// be reaped); false when /proc does not say.
bool ProcessStart(long long pid, long long* startedAt, bool* ended)
{
    static const long long bootTime = []
    {
        long long seconds = -1;
        if (FILE* f = std::fopen("/proc/stat", "re"))
        {
            char line[256];
            while (seconds < 0 && std::fgets(line, sizeof(line), f))
                if (std::sscanf(line, "btime %lld", &seconds) != 1)
                    seconds = -1;
            std::fclose(f);
        }
        return seconds;
    }();
    // Files of /proc tell no size: read up to the end.
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::string stat(4096, '\0');
    FILE* f = std::fopen(path.c_str(), "re");
    if (!f)
        return false;
    stat.resize(std::fread(&stat[0], 1, stat.size() - 1, f));
    std::fclose(f);
    // The name in parentheses may hold anything: the fields follow the last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return false;
    const char state = stat[close + 2];
    *ended = state == 'Z' || state == 'X' || state == 'x';
    // The start time is the 22nd field; the state is the 3rd.
    const char* p = stat.c_str() + close + 2;
    for (int field = 3; field < 22; ++field)
    {
        p = std::strchr(p, ' ');
        if (!p)
            return false;
        ++p;
    }
    const long long ticks = std::strtoll(p, nullptr, 10);
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (bootTime < 0 || hz <= 0)
        return false;
    *startedAt = bootTime + ticks / hz;
    return true;
}

std::mutex g_changedAtMutex;
std::function<long long(const char*, long long)> g_changedAtHook;

long long ChangedAt(const char* fileName, const struct stat& st)
{
    // The change time too: a writer may set the modification time of what it writes.
    const long long changedAt = std::max<long long>(st.st_mtime, st.st_ctime);
    std::lock_guard<std::mutex> lock(g_changedAtMutex);
    return g_changedAtHook ? g_changedAtHook(fileName, changedAt) : changedAt;
}
} // namespace

std::string WriterTag()
{
    return MachineTag() + "-" + std::to_string(static_cast<long long>(::getpid()));
}

bool WriterGone(const std::string& machine, long long pid, long long changedAt)
{
    if (machine != MachineTag() || pid <= 0 || pid > 0x3fffffff || pid == static_cast<long long>(::getpid()))
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    // A process of that id: the writer, its remains waiting to be reaped, or another process that got
    // the id after the writer ended, and so started after the writer's file last changed (a second of
    // leeway for the rounding of the start time).
    long long startedAt = 0;
    bool ended = false;
    if (!ProcessStart(pid, &startedAt, &ended))
        return false;
    return ended || (changedAt > 0 && startedAt > changedAt + 1);
}

void RemoveTemporary(const char* temporary)
{
    if (!temporary)
        return;
    // The name itself, and only a regular file: a link put under it is not followed.
    struct stat st;
    if (::lstat(temporary, &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(temporary);
    ReleaseTemporary(temporary);
}

void ReleaseTemporary(const char* temporary)
{
    if (!temporary)
        return;
    std::lock_guard<std::mutex> lock(g_heldMutex);
    const auto it = g_held.find(temporary);
    if (it == g_held.end())
        return;
    ::close(it->second);
    g_held.erase(it);
}

namespace
{
// The name under which a batch writes a result until it takes its free name:
// ".halvero-batch-<machine>-<process id>-<6 letters or digits>", then the result's extension (".tif"),
// and the names of what is written beside it ("." + that name + ".part...").
bool BatchResultWriter(const char* fileName, std::string* machine, long long* pid)
{
    static constexpr char kPrefix[] = "halvero-batch-";
    const char* name = fileName + (fileName[1] == '.' ? 2 : 1);
    if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0)
        return false;
    const char* rest = nullptr;
    if (!ParseWriterTag(name + sizeof kPrefix - 1, machine, pid, &rest))
        return false;
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(rest[i])))
            return false;
    return rest[6] == '\0' || rest[6] == '.';
}
} // namespace

bool TemporaryWriter(const char* fileName, std::string* machine, long long* pid)
{
    if (!fileName || fileName[0] != '.')
        return false;
    if (BatchResultWriter(fileName, machine, pid))
        return true;
    // Neither the writer's part nor the random one holds a '.': the last one begins ".part-".
    const char* part = std::strrchr(fileName, '.');
    if (part - fileName < 2 || std::strncmp(part, ".part-", 6) != 0)
        return false;
    // The target's name between: neither "." nor "..".
    const long nameLength = static_cast<long>(part - fileName) - 1;
    if (fileName[1] == '.' && (nameLength == 1 || (nameLength == 2 && fileName[2] == '.')))
        return false;
    const char* rest = nullptr;
    if (!ParseWriterTag(part + 6, machine, pid, &rest))
        return false;
    size_t digits = 0;
    for (; rest[digits]; ++digits)
        if (digits == 10 || !std::isxdigit(static_cast<unsigned char>(rest[digits])) ||
            std::isupper(static_cast<unsigned char>(rest[digits])))
            return false;
    return digits > 0;
}

// Each candidate is opened without following a link or waiting on a FIFO and locked before it is
// looked at, so that a writer that still runs keeps it, and it is removed only while its name still
// holds the file looked at. Every reservation lists the folder: names are sorted out before any call.
int RemoveStaleTemporariesInFolder(const char* folder, TemporaryNameReader readWriter)
{
    if (!folder || !*folder || !readWriter)
        return 0;
    const int dirFd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir)
    {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    std::string machine;
    while (const struct dirent* entry = ::readdir(dir))
    {
        long long pid = 0;
        if ((entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) ||
            !readWriter(entry->d_name, &machine, &pid) || machine != MachineTag())
            continue;
        struct stat named;
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
            continue;
        const int fd =
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened;
        const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                          opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
        // A lock held means a writer still writes it.
        if (same && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            WriterGone(machine, pid, ChangedAt(entry->d_name, opened)) &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
            ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

int RemoveStaleTemporaries(const char* path)
{
    std::string target;
    if (!ResolveWriteTarget(path, &target).Ok())
        return 0;
    std::string folder, name;
    SplitPath(target, &folder, &name);
    return RemoveStaleTemporariesInFolder(folder.c_str());
}

void SetTemporaryChangedAtForTests(std::function<long long(const char* fileName, long long changedAt)> hook)
{
    std::lock_guard<std::mutex> lock(g_changedAtMutex);
    g_changedAtHook = std::move(hook);
}

void IgnoreFileSizeSignal()
{
    struct sigaction current;
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0)
        return;
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL)
    {
        struct sigaction ignore;
        std::memset(&ignore, 0, sizeof(ignore));
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

std::string ReserveTemporary(const char* path, SFileCheck* check)
{
    SFileCheck local;
    SFileCheck& c = check ? *check : local;
    std::string target;
    c = ResolveWriteTarget(path, &target);
    if (!c.Ok())
        return std::string();
    IgnoreFileSizeSignal();
    std::string folder, name;
    SplitPath(target, &folder, &name);
    // What writers into this folder left when they were killed (or the machine went down) while
    // writing, whatever they wrote.
    ReleaseMovedTemporaries();
    RemoveStaleTemporariesInFolder(folder.c_str());
    mode_t mode = 0666;
    bool keepMode = false;
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    {
        mode = st.st_mode & 07777;
        keepMode = true;
    }
    static std::atomic<uint64_t> counter{0};
    const std::string writer = WriterTag();
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const uint64_t salt = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), "-%llx", static_cast<unsigned long long>(salt & 0xFFFFFFFFFFull));
        const std::string candidate = Join(folder, "." + name + ".part-" + writer + suffix);
        const int fd = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0)
        {
            if (keepMode)
                ::fchmod(fd, mode);
            // Held until the temporary is named or removed: the sign that its writer still writes it.
            // Without the lock (a cleaner holds it this instant) the running writer's id keeps it.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            {
                ::close(fd);
                return candidate;
            }
            std::lock_guard<std::mutex> lock(g_heldMutex);
            g_held[candidate] = fd;
            return candidate;
        }
        if (errno != EEXIST)
        {
            c = Result(EFileCheck::Failed, errno);
            return std::string();
        }
    }
    c = Result(EFileCheck::Failed, EEXIST);
    return std::string();
}

namespace
{
// A temporary that is no regular file any more (a link, a folder, a FIFO put under its name) is
// neither named nor removed.
bool TemporaryStillAFile(const char* temporary, SFileCheck* c)
{
    *c = CheckRegularFile(temporary, false);
    if (!c->Ok())
        ReleaseTemporary(temporary);
    return c->Ok();
}
} // namespace

SFileCheck ReplaceWithTemporary(const char* path, const char* temporary)
{
    std::string target;
    SFileCheck c;
    if (!TemporaryStillAFile(temporary, &c))
        return c;
    c = ResolveWriteTarget(path, &target);
    if (c.Ok() && ::rename(temporary, target.c_str()) != 0)
        c = Result(EFileCheck::Failed, errno);
    if (!c.Ok())
        RemoveTemporary(temporary);
    ReleaseTemporary(temporary);
    return c;
}

namespace
{
// Writes all of bytes to fd, past interrupted calls; false with the system's reason otherwise.
bool WriteAll(int fd, const char* bytes, size_t size, int* error)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            *error = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Ends a temporary's write: its bytes on the disk and the descriptor closed, or, where anything of
// the write failed, the temporary removed and the reason returned.
SFileCheck FinishTemporary(const char* temporary, int fd, bool ok, int error)
{
    if (ok && ::fsync(fd) != 0)
    {
        error = errno;
        ok = false;
    }
    if (fd >= 0 && ::close(fd) != 0 && ok)
    {
        error = errno;
        ok = false;
    }
    if (!ok)
    {
        RemoveTemporary(temporary);
        return Result(EFileCheck::Failed, error);
    }
    return SFileCheck();
}
} // namespace

int OpenTemporary(const char* temporary, bool truncate, SFileCheck* check)
{
    SFileCheck local;
    SFileCheck& c = check ? *check : local;
    int fd;
    do
        fd = ::open(temporary, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (truncate ? O_TRUNC : 0));
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        c = errno == ELOOP ? Result(EFileCheck::Link, errno) : FromErrno(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        c = Result(EFileCheck::Failed, errno);
    else if (!S_ISREG(st.st_mode))
        c = FromMode(st.st_mode);
    else
    {
        c = SFileCheck();
        return fd;
    }
    CloseKeepingErrno(fd);
    return -1;
}

SFileCheck FillTemporary(const char* temporary, const void* data, size_t size)
{
    SFileCheck c;
    const int fd = OpenTemporary(temporary, true, &c);
    int error = fd >= 0 ? 0 : (c.iErrno ? c.iErrno : EINVAL);
    const bool ok = fd >= 0 && WriteAll(fd, static_cast<const char*>(data), size, &error);
    return FinishTemporary(temporary, fd, ok, error);
}

SFileCheck CopyIntoTemporary(const char* source, const char* temporary)
{
    SFileCheck c;
    const int in = OpenRegularFile(source, &c, true);
    if (in < 0)
    {
        RemoveTemporary(temporary);
        return c;
    }
    const int out = OpenTemporary(temporary, true, &c);
    bool ok = out >= 0;
    int error = ok ? 0 : (c.iErrno ? c.iErrno : EINVAL);
    std::string block(1 << 20, '\0');
    while (ok)
    {
        const ssize_t n = ::read(in, &block[0], block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = errno;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        ok = WriteAll(out, block.data(), static_cast<size_t>(n), &error);
    }
    ::close(in);
    return FinishTemporary(temporary, out, ok, error);
}

SFileCheck WriteWholeFile(const char* path, const void* data, size_t size)
{
    SFileCheck c;
    const std::string temporary = ReserveTemporary(path, &c);
    if (temporary.empty())
        return c;
    c = FillTemporary(temporary.c_str(), data, size);
    if (!c.Ok())
        return c;
    return ReplaceWithTemporary(path, temporary.c_str());
}

void SetFirstCommitMethodForTests(int method)
{
    g_firstCommitMethod.store(method);
}

namespace
{
SFileCheck CommitOnce(const char* temporary, const char* path)
{
    if (!path || !*path || !temporary || !*temporary)
        return Result(EFileCheck::Missing, ENOENT);
    const int first = g_firstCommitMethod.load();
    // 1: one step that fails when the name is taken.
    if (first <= 0)
    {
        if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_NOREPLACE) == 0)
            return SFileCheck();
        const int error = errno;
        if (error == EEXIST)
            return Result(EFileCheck::Failed, EEXIST);
        // Any other answer than "not supported here" is the commit's failure.
        if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        {
            RemoveTemporary(temporary);
            return FromErrno(error);
        }
    }
    // 2: a second name for the temporary, which link() gives only when it is free.
    if (first <= 1)
    {
        if (::link(temporary, path) == 0)
        {
            RemoveTemporary(temporary);
            return SFileCheck();
        }
        const int error = errno;
        if (error == EEXIST)
            return Result(EFileCheck::Failed, EEXIST);
        if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK)
        {
            RemoveTemporary(temporary);
            return FromErrno(error);
        }
    }
    // 3: no hard links here: the name is claimed by an exclusive create, then the temporary takes
    // the place of the claim, which nobody else replaces.
    const int fd = ::open(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        const int error = errno;
        if (error == EEXIST)
            return Result(EFileCheck::Failed, EEXIST);
        RemoveTemporary(temporary);
        return FromErrno(error);
    }
    ::close(fd);
    if (::rename(temporary, path) != 0)
    {
        const int error = errno;
        ::unlink(path);
        RemoveTemporary(temporary);
        return FromErrno(error);
    }
    return SFileCheck();
}

// The regular file a name holds itself (a link is not followed); none when there is none. Only a
// regular file has an identity here: a link, a folder or a FIFO that took a freed file's inode number
// is never that file.
SFileId IdOf(const char* path)
{
    SFileId id;
    struct stat st;
    if (::lstat(path, &st) == 0 && S_ISREG(st.st_mode))
    {
        id.uiDevice = static_cast<uint64_t>(st.st_dev);
        id.uiInode = static_cast<uint64_t>(st.st_ino);
    }
    return id;
}

bool IsTaken(const SFileCheck& c)
{
    return c.eResult == EFileCheck::Failed && c.iErrno == EEXIST;
}

// Swaps the contents of two names in one step, or says why not.
int ExchangeNames(const char* a, const char* b)
{
    return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) == 0 ? 0 : errno;
}

SFileCheck ReplaceConfirmedOnce(const char* temporary, const char* path, SFileId confirmed)
{
    if (!confirmed.Exists())
        return CommitOnce(temporary, path);
    // The name itself is swapped, never what a link there leads to: the confirmed file is the one the
    // name held, and a link, a folder or a FIFO that took its place comes out and is put back.
    const std::string target(path);
    const SFileId ours = IdOf(temporary);
    const int error = ExchangeNames(temporary, target.c_str());
    if (error == ENOENT && ours.Exists())
        // The confirmed file went: nothing of the user's is replaced, and nothing that came since.
        return CommitOnce(temporary, target.c_str());
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
    {
        // No swapping here: the name is looked at just before the rename.
        if (IdOf(target.c_str()) != confirmed)
            return Result(EFileCheck::Failed, EEXIST);
        if (::rename(temporary, target.c_str()) == 0)
            return SFileCheck();
        const int renameError = errno;
        RemoveTemporary(temporary);
        return FromErrno(renameError);
    }
    if (error != 0)
    {
        RemoveTemporary(temporary);
        return FromErrno(error);
    }
    // The temporary's name now holds what stood at the target.
    if (IdOf(temporary) == confirmed)
    {
        RemoveTemporary(temporary);
        return SFileCheck();
    }
    // Another file came meanwhile: it gets its name back and is kept; the caller asks.
    const int back = ExchangeNames(temporary, target.c_str());
    if (back != 0)
    {
        // The target's name went meanwhile: the other file takes it again where it is free.
        if (IdOf(temporary) != ours)
            ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        return Result(EFileCheck::Failed, back);
    }
    return Result(EFileCheck::Failed, EEXIST);
}
} // namespace

SFileCheck CommitWithoutReplacing(const char* temporary, const char* path)
{
    SFileCheck c;
    if (temporary && *temporary && !TemporaryStillAFile(temporary, &c))
        return c;
    c = CommitOnce(temporary, path);
    if (!IsTaken(c))
        ReleaseTemporary(temporary);
    return c;
}

SFileId WriteTargetId(const char* path)
{
    std::string target;
    return ResolveWriteTarget(path, &target).Ok() ? IdOf(target.c_str()) : SFileId();
}

SFileCheck ReplaceConfirmed(const char* temporary, const char* path, SFileId confirmed)
{
    if (!path || !*path || !temporary || !*temporary)
        return Result(EFileCheck::Missing, ENOENT);
    SFileCheck c;
    if (!TemporaryStillAFile(temporary, &c))
        return c;
    c = ReplaceConfirmedOnce(temporary, path, confirmed);
    if (!IsTaken(c))
        ReleaseTemporary(temporary);
    return c;
}

SFileCheck MakeNewFolder(const char* path)
{
    if (!path || !*path)
        return Result(EFileCheck::Missing, ENOENT);
    if (::mkdir(path, 0777) == 0)
        return SFileCheck();
    return errno == EEXIST ? Result(EFileCheck::Failed, EEXIST) : FromErrno(errno);
}
} // namespace MP
