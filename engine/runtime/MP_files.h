// Files from outside and the files the program writes, on plain system calls, so that every floor of
// the program reads and writes them the same way.
//
// Readers open regular files only and never block: the kind of the path is looked at before it is
// opened (no device is ever opened), the open does not wait (O_NONBLOCK: a FIFO opens at once), the
// open descriptor is looked at again, and a read is bounded by the file's size and the caller's limit.
//
// Writers replace a file whole: the new content goes into a fresh temporary beside the target and is
// renamed over it. The target is the path itself when it is missing or a regular file, or the end of
// a chain of symbolic links when that end lies in the path's own folder and is missing or a regular
// file; a link that leads out of the folder, a folder, a FIFO, a device or a socket is refused. A
// rename replaces a name, so nothing is ever written through to whatever a name points at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace MP
{
enum class EFileCheck
{
    Ok,
    Missing,
    Directory,
    Fifo,
    Device,       // character or block device
    Socket,
    Link,         // a symbolic link where the caller follows none
    LinkOutside,  // a symbolic link whose end lies outside the path's folder
    LinkLoop,     // too many symbolic links
    TooLarge,     // larger than the caller's limit
    Failed        // the system call failed: iErrno says why
};

struct SFileCheck
{
    EFileCheck eResult = EFileCheck::Ok;
    int iErrno = 0;
    uint64_t uiSize = 0; // of a regular file
    bool Ok() const { return eResult == EFileCheck::Ok; }
};

// ---- reading ----

// What stands at the path, without opening it: Ok (with the size) for a regular file. followLinks
// false refuses a symbolic link itself (Link).
SFileCheck CheckRegularFile(const char* path, bool followLinks = true);

// Opens a regular file for reading without blocking (the descriptor keeps O_NONBLOCK, which regular
// files ignore); -1 with the reason otherwise. The caller closes the descriptor.
int OpenRegularFile(const char* path, SFileCheck* check, bool followLinks = true);

// The whole content of a descriptor open on a regular file of at most maxBytes bytes.
SFileCheck ReadDescriptor(int fd, uint64_t maxBytes, std::string* bytes);

// The whole file, when it is a regular file of at most maxBytes bytes.
SFileCheck ReadRegularFile(const char* path, uint64_t maxBytes, std::string* bytes, bool followLinks = true);

// At most `bytes` bytes of a regular file into block; *got says how many were read.
SFileCheck ReadRegularFileInto(const char* path, void* block, uint64_t bytes, uint64_t* got);

// ---- writing ----

// Where a new version of the path goes (see above); *target is empty when refused. The target
// names the real folder of the path.
SFileCheck ResolveWriteTarget(const char* path, std::string* target);

// A fresh, empty temporary file beside the path's write target (".<name>.part-<writer>-<random>",
// <writer> as WriterTag() gives it), with the permissions of the file it will replace (the default
// ones for a new file). Empty when refused or when it could not be made. The process holds a lock on
// the temporary until it gives it a name or removes it (through the functions below, or
// ReleaseTemporary), so that other writers see it is still being written. The temporaries in that
// folder whose writer has gone, of any name, are removed first (RemoveStaleTemporaries), and a file
// size limit is made to fail the writes rather than end the process (IgnoreFileSizeSignal).
std::string ReserveTemporary(const char* path, SFileCheck* check);
// Removes a temporary this process reserved: the name itself, only while it holds a regular file (a
// link put there is not followed), and lets go of its lock.
void RemoveTemporary(const char* temporary);
// Lets go of the lock on a temporary this process reserved (after a rename or removal of its own).
// Locks on temporaries that no longer stand under their name are let go at the next reservation.
void ReleaseTemporary(const char* temporary);

// Who writes a temporary, for its name: "<machine>-<process id>", the machine as 8 hex digits of its
// name's hash (a folder may be shared with other machines, whose processes can't be asked whether
// they still run).
std::string WriterTag();
// Whether the writer named by a tag's two parts has gone for certain: a process of this machine that
// no longer runs, or has ended and waits to be reaped, or (changedAt > 0: when its file last changed,
// in seconds since the epoch) whose id now belongs to a process started after that change. Another
// machine's process, or one that may run, has not.
bool WriterGone(const std::string& machine, long long pid, long long changedAt = 0);
// Whether a file's name is exactly one ReserveTemporary gives, for any target name
// (".<name>.part-<machine>-<process id>-<1 to 10 lowercase hex digits>"), or one under which a batch
// writes a result until it takes its name (".halvero-batch-<machine>-<process id>-<6 letters or
// digits>", then nothing or "." and the result's extension, or what is written beside it, "." + that
// name + ".part..."), and the writer's two parts.
bool TemporaryWriter(const char* fileName, std::string* machine, long long* pid);
// Reads the writer's two parts from a file's name when it names a temporary; false for any other name.
using TemporaryNameReader = bool (*)(const char* fileName, std::string* machine, long long* pid);
// Removes the temporaries in the folder itself whose name tells their writer (readWriter) that nobody
// holds a lock on and whose writer has gone (WriterGone, with the time the file last changed). Regular
// files only: a link, a folder or a FIFO under such a name is neither followed nor removed. One pass
// over the folder, each name read before anything is looked up. Returns the number removed.
int RemoveStaleTemporariesInFolder(const char* folder, TemporaryNameReader readWriter = TemporaryWriter);
// The same in the folder of the path's write target, for the temporaries ReserveTemporary makes there
// of any target name.
int RemoveStaleTemporaries(const char* path);
// Test seam: the time a stale temporary last changed, as the cleaner goes by it (a process id given
// again can't be made on purpose); an empty hook restores the file's own times.
void SetTemporaryChangedAtForTests(std::function<long long(const char* fileName, long long changedAt)> hook);

// A write past the process's file size limit raises SIGXFSZ, which ends the process and leaves its
// temporary behind: while the signal has its default action it is ignored, so that the write fails
// (EFBIG), the writer reports it and removes its temporary.
void IgnoreFileSizeSignal();

// Renames the temporary over the path's write target, resolved again just before; a refused or failed
// replacement removes the temporary. Here and below, a temporary that is no regular file any more (a
// link, a folder or a FIFO under its name) is refused and left as it is.
SFileCheck ReplaceWithTemporary(const char* path, const char* temporary);

// Writes the bytes as the path's whole new content: a temporary beside it, flushed to the disk,
// renamed over the target.
SFileCheck WriteWholeFile(const char* path, const void* data, size_t size);

// A descriptor open for reading and writing on a reserved temporary (emptied with truncate), or -1 with
// the reason: a link under its name is not followed, a FIFO not waited on, only a regular file kept.
int OpenTemporary(const char* temporary, bool truncate, SFileCheck* check);

// The bytes, or the whole content of a regular file, as a temporary's content, flushed to the disk;
// a failure removes the temporary.
SFileCheck FillTemporary(const char* temporary, const void* data, size_t size);
SFileCheck CopyIntoTemporary(const char* source, const char* temporary);

// Gives the temporary the path's name only while no file of any kind (nor a link) holds that name:
// renameat2(RENAME_NOREPLACE), else link() and unlink() where the file system lacks it, else a name
// claimed by an exclusive create and then renamed over. Ok when the temporary now has the name;
// Failed with EEXIST when the name is taken (the temporary stays, for the caller's next name);
// another failure removes the temporary.
SFileCheck CommitWithoutReplacing(const char* temporary, const char* path);

// Which file a name holds: its device and inode (both 0: none).
struct SFileId
{
    uint64_t uiDevice = 0;
    uint64_t uiInode = 0;
    bool Exists() const { return uiDevice != 0 || uiInode != 0; }
    bool operator==(const SFileId& other) const
    {
        return uiDevice == other.uiDevice && uiInode == other.uiInode;
    }
    bool operator!=(const SFileId& other) const { return !(*this == other); }
};
// The regular file at the path's write target; none when the name is free or refused.
SFileId WriteTargetId(const char* path);

// Gives the temporary the path's name, replacing only the file `confirmed` (the regular file the name
// itself held, as WriteTargetId gave it, when the user said to replace it): the temporary and whatever
// the name holds swap places in one step (renameat2 RENAME_EXCHANGE; a link there is not followed), and
// what came out is removed when it is the confirmed file, else swapped back. Without a confirmed file,
// or when it has gone, the name is taken only while free (CommitWithoutReplacing). Failed with EEXIST
// when something else holds the name (the temporary stays, for the caller to ask); another failure
// removes the temporary.
SFileCheck ReplaceConfirmed(const char* temporary, const char* path, SFileId confirmed);

// Makes the folder only when no file of that name exists (mkdir is exclusive): Failed with EEXIST
// when the name is taken.
SFileCheck MakeNewFolder(const char* path);

// Tests: the first of the three ways CommitWithoutReplacing tries (0 the one-step rename, 1 link(),
// 2 the claimed name), as on a file system that lacks the earlier ones.
void SetFirstCommitMethodForTests(int method);
} // namespace MP
