// The programs' own malloc and calloc ask for huge pages for large blocks, before anything writes them,
// leave smaller blocks alone, and tell a thread's large-block watch of its large blocks. The kernel shows the advice as "hg" among a mapping's VmFlags.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/MP_system.h"

namespace
{
#ifdef HALVERO_HUGEPAGE_MALLOC
// The VmFlags of the mapping that holds address, from /proc/self/smaps; empty when none does.
std::string FlagsOfMappingAt(const void* address)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line))
    {
        unsigned long long lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (line.find("VmFlags:") == 0)
        {
            if (inside)
                return line.substr(8) + " ";
            continue;
        }
        if ((head >> std::hex >> lo >> dash >> hi) && dash == '-')
            inside = a >= lo && a < hi;
    }
    return std::string();
}
#endif

TEST(HugePageMalloc, LargeBlocksAskForHugePagesSmallOnesDoNot)
{
#ifndef HALVERO_HUGEPAGE_MALLOC
    GTEST_SKIP() << "the sanitizer builds keep their runtimes' allocator";
#else
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    struct Case
    {
        const char* what;
        size_t bytes;
        bool calloc;
        bool advised;
    };
    // Small ones first: freeing a mapped block raises the C library's threshold for mapping the next.
    const Case cases[] = {
        {"malloc 1 MB", size_t{1} << 20, false, false},
        {"malloc 16 MB", size_t{16} << 20, false, false},
        {"malloc 64 MB", size_t{64} << 20, false, true},
        {"calloc 48 MB", size_t{48} << 20, true, true},
        {"malloc 143 MB (a 24-megapixel 16-bit frame)", size_t{6000} * 3984 * 6, false, true},
    };
    for (const Case& c : cases)
    {
        unsigned char* block = static_cast<unsigned char*>(c.calloc ? std::calloc(c.bytes, 1) : std::malloc(c.bytes));
        ASSERT_NE(block, nullptr) << c.what;
        // The middle of a large block lies in its whole 2 MB pages.
        const std::string flags = FlagsOfMappingAt(block + c.bytes / 2);
        ASSERT_FALSE(flags.empty()) << c.what;
        EXPECT_EQ(flags.find(" hg ") != std::string::npos, c.advised) << c.what << ": VmFlags" << flags;
        if (c.calloc)
        {
            bool zero = true;
            for (size_t i = 0; i < c.bytes; i += 4096)
                zero = zero && block[i] == 0;
            EXPECT_TRUE(zero) << c.what;
        }
        block[0] = 1;
        block[c.bytes - 1] = 2;
        std::free(block);
    }
#endif
}
// A thread's large-block watch hears the large blocks that thread takes, right after they are mapped:
// not small ones, not another thread's, and the innermost of nested watches.
TEST(HugePageMalloc, WatchHearsItsThreadsLargeBlocks)
{
#ifndef HALVERO_HUGEPAGE_MALLOC
    GTEST_SKIP() << "the sanitizer builds keep their runtimes' allocator";
#else
    struct SHeard
    {
        std::vector<std::pair<void*, size_t>> blocks;
    };
    const auto hear = [](void* context, void* block, size_t bytes) {
        static_cast<SHeard*>(context)->blocks.emplace_back(block, bytes);
    };
    SHeard outer, inner;
    void* large = nullptr;
    void* small = nullptr;
    void* zeroed = nullptr;
    void* nested = nullptr;
    void* elsewhere = nullptr;
    {
        const MP::CLargeBlockWatch watch(hear, &outer);
        // Room for what the watch stores, so that storing takes no large block of its own.
        outer.blocks.reserve(8);
        inner.blocks.reserve(8);
        small = std::malloc(size_t{1} << 20);
        large = std::malloc(size_t{64} << 20);
        zeroed = std::calloc(size_t{48} << 20, 1);
        std::thread other([&elsewhere] { elsewhere = std::malloc(size_t{40} << 20); });
        other.join();
        {
            const MP::CLargeBlockWatch innermost(hear, &inner);
            nested = std::malloc(size_t{33} << 20);
        }
    }
    void* after = std::malloc(size_t{36} << 20);
    ASSERT_TRUE(large && small && zeroed && nested && elsewhere && after);
    const std::vector<std::pair<void*, size_t>> outerExpected{{large, size_t{64} << 20},
                                                              {zeroed, size_t{48} << 20}};
    const std::vector<std::pair<void*, size_t>> innerExpected{{nested, size_t{33} << 20}};
    EXPECT_EQ(outer.blocks, outerExpected);
    EXPECT_EQ(inner.blocks, innerExpected);
    for (void* block : {large, small, zeroed, nested, elsewhere, after})
        std::free(block);
#endif
}

} // namespace
