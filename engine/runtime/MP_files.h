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

// A fresh, empty temporary file beside the path's write target (".<name>.part<random>"), with the
// permissions of the file it will replace (the default ones for a new file). Empty when refused or
// when it could not be made.
std::string ReserveTemporary(const char* path, SFileCheck* check);

// Renames the temporary over the path's write target, resolved again just before; a refused or failed
// replacement removes the temporary.
SFileCheck ReplaceWithTemporary(const char* path, const char* temporary);

// Writes the bytes as the path's whole new content: a temporary beside it, flushed to the disk,
// renamed over the target.
SFileCheck WriteWholeFile(const char* path, const void* data, size_t size);
} // namespace MP
