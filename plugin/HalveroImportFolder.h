// The import folder through which the host export plug-in hands a document to the editor, and the only
// way either side touches its contents. Plain C++17 and POSIX: the plug-in module links neither Qt nor
// the editor's libraries, and the editor's hand-over reading uses the same rules.
//
// The folder is "$XDG_RUNTIME_DIR/lumivexhalveroimport" when the runtime folder is private to the user,
// else "$TMPDIR/lumivexhalveroimport-<uid>" ("/tmp" when TMPDIR is unset, empty or relative). Private
// means: a folder (not a link to one) owned by the user, which nobody else may enter or list. The import
// folder itself must be private the same way before anything in it is deleted, written or read; files
// inside it are opened without following links, and only plain names (no folder part) are accepted.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace HalveroImport
{
inline constexpr const char* kImportFolderName = "lumivexhalveroimport";
inline constexpr const char* kHandOverFileName = "data.lif";

// The status of an open descriptor or of a path (not following a last link) tells a private folder.
inline bool IsPrivateFolderStatus(const struct stat& st, uid_t uid)
{
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

inline bool IsPrivateFolder(const std::string& path, uid_t uid)
{
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return false;
    return IsPrivateFolderStatus(st, uid);
}

// An environment folder as an absolute path without trailing slashes; empty when unset or relative.
inline std::string EnvironmentFolder(const char* variable)
{
    const char* value = std::getenv(variable);
    std::string folder = value ? value : "";
    if (folder.empty() || folder[0] != '/')
        return std::string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The import folder's path for the user uid; nothing is created or checked beyond the runtime folder.
inline std::string ImportFolderPath(uid_t uid = ::getuid())
{
    const std::string runtime = EnvironmentFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateFolder(runtime, uid))
        return (runtime == "/" ? std::string() : runtime) + "/" + kImportFolderName;
    std::string temp = EnvironmentFolder("TMPDIR");
    if (temp.empty() || temp == "/")
        temp = "/tmp";
    return temp + "/" + kImportFolderName + "-" + std::to_string(static_cast<unsigned long>(uid));
}

// A name of a file directly inside a folder: not empty, no slash, not "." or "..", no zero byte.
inline bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Opens the folder at path (creating it with mode 0700 when asked and missing) without following a link
// in its place, and keeps it only when it is private to uid. Returns the descriptor (close-on-exec) or -1.
inline int OpenImportFolder(const std::string& path, uid_t uid, bool create)
{
    if (path.empty())
        return -1;
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !IsPrivateFolderStatus(st, uid))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Deletes every entry of the open folder that is not a folder; a link is deleted itself, never its
// target. Failures are ignored.
inline void RemovePlainFiles(int folderFd)
{
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir)
    {
        ::close(listFd);
        return;
    }
    ::rewinddir(dir);
    while (const struct dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (!IsPlainName(name))
            continue;
        struct stat st;
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
            ::unlinkat(folderFd, name.c_str(), 0);
    }
    ::closedir(dir);
}

// Opens a plain name inside the open folder for reading; only a regular file, never through a link.
inline int OpenFileForReading(int folderFd, const std::string& name)
{
    if (folderFd < 0 || !IsPlainName(name))
        return -1;
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opens a plain name of the user's import folder for reading (see OpenFileForReading); -1 when the
// folder is not private or the file is not a regular file reached without a link.
inline int OpenImportFile(const std::string& name, uid_t uid = ::getuid())
{
    const int folderFd = OpenImportFolder(ImportFolderPath(uid), uid, false);
    if (folderFd < 0)
        return -1;
    const int fd = OpenFileForReading(folderFd, name);
    ::close(folderFd);
    return fd;
}

// Whether path names a file directly inside the user's import folder (the same folder, not a copy
// under another name); name receives the file's name.
inline bool SplitImportPath(const std::string& path, std::string& name, uid_t uid = ::getuid())
{
    name.clear();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    const std::string folder = path.substr(0, slash);
    const std::string file = path.substr(slash + 1);
    if (!IsPlainName(file))
        return false;
    const int importFd = OpenImportFolder(ImportFolderPath(uid), uid, false);
    if (importFd < 0)
        return false;
    struct stat importStatus;
    struct stat folderStatus;
    const bool same = ::fstat(importFd, &importStatus) == 0 && ::lstat(folder.c_str(), &folderStatus) == 0 &&
                      S_ISDIR(folderStatus.st_mode) && folderStatus.st_dev == importStatus.st_dev &&
                      folderStatus.st_ino == importStatus.st_ino;
    ::close(importFd);
    if (same)
        name = file;
    return same;
}

// Reads the whole file name of the user's import folder into content, at most maxBytes bytes; false when
// the folder is not private, the name not plain, the file no regular file, a link, or larger than that.
inline bool ReadImportFile(const std::string& name, std::string& content, std::size_t maxBytes,
                           uid_t uid = ::getuid())
{
    content.clear();
    const int fd = OpenImportFile(name, uid);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0 && static_cast<unsigned long long>(st.st_size) <= maxBytes;
    if (ok)
    {
        content.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < content.size())
        {
            const ssize_t n = ::read(fd, &content[done], content.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!ok)
        content.clear();
    return ok;
}
} // namespace HalveroImport
