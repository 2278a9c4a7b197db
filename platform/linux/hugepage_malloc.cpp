// Large blocks ask the kernel for transparent huge pages before anything writes them.
//
// Where the system gives huge pages only to memory that asks for them ("[madvise]" in
// /sys/kernel/mm/transparent_hugepage/enabled), a frame, a weight map or a bitmap of tens of megabytes
// otherwise faults in 4 KB at a time, and the kernel's work on those faults is a good part of a
// merge's processor time. The C library can ask for us (its glibc.malloc.hugetlb=1 tunable), but it
// reads the setting from the environment before main, so the program had to start itself a second
// time to get it. Instead the program's own malloc and calloc hand every block of 32 MB and more (the
// largest size the C library may still take from its heap rather than from a mapping of its own; a
// fresh mapping has not been written yet) to the C library's and mark its whole 2 MB pages. Every
// library of the process allocates through these two, FreeImage's bitmaps too; free, realloc and the
// aligned forms stay the C library's.
//
// HALVERO_HUGEPAGES=0 in the environment leaves every block as the C library gives it. Either way
// the calling thread's large-block watch hears of the block (MP::CLargeBlockWatch).
//
// When another allocator was preloaded into the process, the calls go to it instead, so that its free
// gets its own blocks back. Not built into the sanitizer builds, whose runtimes bring their own
// allocator.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "runtime/MP_system.h"

extern "C" {
void* __libc_malloc(size_t bytes);
void* __libc_calloc(size_t count, size_t size);
void __libc_free(void* block);
void free(void* block) noexcept;
}

namespace
{
constexpr size_t kLarge = size_t{32} << 20;

using MallocFunction = void* (*)(size_t);
using CallocFunction = void* (*)(size_t, size_t);

struct SAllocator
{
    MallocFunction pMalloc;
    CallocFunction pCalloc;
};

const SAllocator kLibc{__libc_malloc, __libc_calloc};
SAllocator g_preloaded{nullptr, nullptr};
std::once_flag g_decided;
std::atomic<bool> g_bDecided{false};
bool g_bPreloaded = false; // written before g_bDecided
bool g_bAdvise = true;     // likewise
thread_local bool t_bDeciding = false;

void Advise(void* block, size_t bytes)
{
    if (bytes < kLarge)
        return;
    if (g_bAdvise)
        MP::AdviseHugePages(block, bytes);
    MP::NoteLargeBlock(block, bytes);
}

// The C library's allocator unless the free this program calls is another one's. dlsym may allocate:
// while it runs, the deciding thread's calls go to the C library.
void Decide()
{
    const char* setting = getenv("HALVERO_HUGEPAGES");
    g_bAdvise = !(setting && setting[0] == '0' && setting[1] == 0);
    if (reinterpret_cast<void*>(&free) == reinterpret_cast<void*>(&__libc_free))
    {
        g_bDecided.store(true, std::memory_order_release);
        return;
    }
    t_bDeciding = true;
    const SAllocator next{reinterpret_cast<MallocFunction>(dlsym(RTLD_NEXT, "malloc")),
                          reinterpret_cast<CallocFunction>(dlsym(RTLD_NEXT, "calloc"))};
    t_bDeciding = false;
    if (next.pMalloc && next.pCalloc)
    {
        g_preloaded = next;
        g_bPreloaded = true;
    }
    g_bDecided.store(true, std::memory_order_release);
}

const SAllocator& Next()
{
    if (!g_bDecided.load(std::memory_order_acquire))
    {
        if (t_bDeciding)
            return kLibc;
        std::call_once(g_decided, Decide);
    }
    return g_bPreloaded ? g_preloaded : kLibc;
}
} // namespace

extern "C" void* malloc(size_t bytes) noexcept
{
    void* block = Next().pMalloc(bytes);
    Advise(block, bytes);
    return block;
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    void* block = Next().pCalloc(count, size);
    size_t bytes = 0;
    if (!__builtin_mul_overflow(count, size, &bytes))
        Advise(block, bytes);
    return block;
}

#endif
