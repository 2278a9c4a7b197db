#include "runtime/MP_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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
bool ParseWriterTag(const char* text, std::string* machine, long long* pid)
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
    return true;
}

// Removes the stale temporaries of one name in a folder that exists.
int RemoveStaleTemporariesIn(const std::string& folder, const std::string& name)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir)
    {
        ::close(dirFd);
        return 0;
    }
    const std::string prefix = "." + name + ".part-";
    int removed = 0;
    while (const struct dirent* entry = ::readdir(dir))
    {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        std::string machine;
        long long pid = 0;
        if (!ParseWriterTag(entry->d_name + prefix.size(), &machine, &pid) || !WriterGone(machine, pid))
            continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}
} // namespace

std::string WriterTag()
{
    return MachineTag() + "-" + std::to_string(static_cast<long long>(::getpid()));
}

bool WriterGone(const std::string& machine, long long pid)
{
    if (machine != MachineTag() || pid <= 0 || pid > 0x3fffffff || pid == static_cast<long long>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int RemoveStaleTemporaries(const char* path)
{
    std::string target;
    if (!ResolveWriteTarget(path, &target).Ok())
        return 0;
    std::string folder, name;
    SplitPath(target, &folder, &name);
    return RemoveStaleTemporariesIn(folder, name);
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
    // What a writer of this name left when it was killed (or its machine went down) while writing.
    RemoveStaleTemporariesIn(folder, name);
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
            ::close(fd);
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

SFileCheck ReplaceWithTemporary(const char* path, const char* temporary)
{
    std::string target;
    SFileCheck c = ResolveWriteTarget(path, &target);
    if (c.Ok() && ::rename(temporary, target.c_str()) != 0)
        c = Result(EFileCheck::Failed, errno);
    if (!c.Ok())
        ::unlink(temporary);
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
        ::unlink(temporary);
        return Result(EFileCheck::Failed, error);
    }
    return SFileCheck();
}
} // namespace

SFileCheck FillTemporary(const char* temporary, const void* data, size_t size)
{
    const int fd = ::open(temporary, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    int error = fd >= 0 ? 0 : errno;
    const bool ok = fd >= 0 && WriteAll(fd, static_cast<const char*>(data), size, &error);
    return FinishTemporary(temporary, fd, ok, error);
}

SFileCheck CopyIntoTemporary(const char* source, const char* temporary)
{
    SFileCheck c;
    const int in = OpenRegularFile(source, &c, true);
    if (in < 0)
    {
        ::unlink(temporary);
        return c;
    }
    const int out = ::open(temporary, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool ok = out >= 0;
    int error = ok ? 0 : errno;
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

SFileCheck CommitWithoutReplacing(const char* temporary, const char* path)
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
            ::unlink(temporary);
            return FromErrno(error);
        }
    }
    // 2: a second name for the temporary, which link() gives only when it is free.
    if (first <= 1)
    {
        if (::link(temporary, path) == 0)
        {
            ::unlink(temporary);
            return SFileCheck();
        }
        const int error = errno;
        if (error == EEXIST)
            return Result(EFileCheck::Failed, EEXIST);
        if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK)
        {
            ::unlink(temporary);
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
        ::unlink(temporary);
        return FromErrno(error);
    }
    ::close(fd);
    if (::rename(temporary, path) != 0)
    {
        const int error = errno;
        ::unlink(path);
        ::unlink(temporary);
        return FromErrno(error);
    }
    return SFileCheck();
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
