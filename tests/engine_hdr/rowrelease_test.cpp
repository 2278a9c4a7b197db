// The row release behind a pass in rounds: pages go back only once every round above them is done,
// never a byte of a row still to be read, and the partial pages at a picture's ends stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "hdr/MP_rowrelease.h"

namespace
{
constexpr unsigned char kFill = 0xAB;

// An anonymous mapping of whole pages filled with kFill, unmapped at the end.
struct SPages
{
    size_t bytes;
    unsigned char* p;
    explicit SPages(size_t pages) : bytes(pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)))
    {
        void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        p = m == MAP_FAILED ? nullptr : static_cast<unsigned char*>(m);
        if (p)
            std::memset(p, kFill, bytes);
    }
    ~SPages()
    {
        if (p)
            munmap(p, bytes);
    }
};

// Every byte of the picture: rows at and below `kept` hold kFill; bytes above it are kFill or zero, and
// zero on every whole page that lies above it.
void ExpectReleasedAbove(const unsigned char* picture, size_t rowBytes, int rows, int kept)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(picture);
    const uintptr_t line = start + rowBytes * static_cast<size_t>(kept);
    const uintptr_t firstWhole = (start + page - 1) & ~(page - 1);
    const uintptr_t lastWhole = line & ~(page - 1);
    size_t zeros = 0;
    for (size_t i = 0; i < rowBytes * static_cast<size_t>(rows); ++i)
    {
        const uintptr_t a = start + i;
        if (a >= line)
            ASSERT_EQ(picture[i], kFill) << "byte " << i << " of a row still to be read";
        else if (a >= firstWhole && a < lastWhole)
            ASSERT_EQ(picture[i], 0) << "byte " << i << " of a page that should be back";
        else
            ASSERT_TRUE(picture[i] == kFill || picture[i] == 0) << i;
        zeros += picture[i] == 0 ? 1 : 0;
    }
    EXPECT_EQ(zeros, lastWhole > firstWhole ? lastWhole - firstWhole : 0);
}
} // namespace

TEST(RowRelease, PagesGoBackOnlyBehindTheFinishedRoundsAtTheTop)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    struct Case
    {
        size_t offset;   // of the picture's start from a page start
        size_t rowBytes; // a quarter page, or a width that runs across page ends
    };
    for (const Case c : {Case{0, page / 4}, Case{100, page / 4}, Case{0, 1000}, Case{4000, 1000}})
    {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.rowBytes);
        const int rows = 64;
        SPages mem((c.offset + c.rowBytes * rows) / page + 2);
        ASSERT_NE(mem.p, nullptr);
        unsigned char* picture = mem.p + c.offset;
        // Four rounds of 16 rows, two bands each.
        MP::CRowRelease release(4);
        release.AddPicture(picture, c.rowBytes, rows);
        for (int r = 0; r < 4; ++r)
            release.SetRound(r, 16 * (r + 1), 2);

        // A later round done first gives nothing back.
        release.BandDone(1);
        release.BandDone(1);
        release.BandDone(0);
        EXPECT_EQ(release.ReleasedRows(), 0);
        ExpectReleasedAbove(picture, c.rowBytes, rows, 0);
        // The first round's last band frees both rounds' rows.
        release.BandDone(0);
        EXPECT_EQ(release.ReleasedRows(), 32);
        ExpectReleasedAbove(picture, c.rowBytes, rows, 32);
        release.BandDone(3);
        release.BandDone(3);
        EXPECT_EQ(release.ReleasedRows(), 32);
        release.BandDone(2);
        release.BandDone(2);
        EXPECT_EQ(release.ReleasedRows(), rows);
        ExpectReleasedAbove(picture, c.rowBytes, rows, rows);
        // The bytes after the picture are never touched.
        for (size_t i = c.offset + c.rowBytes * rows; i < mem.bytes; ++i)
            ASSERT_EQ(mem.p[i], kFill) << i;
    }
}

TEST(RowRelease, RoundsWithoutBandsCountAsDoneAndStrayCallsChangeNothing)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    SPages mem(9);
    ASSERT_NE(mem.p, nullptr);
    MP::CRowRelease release(3);
    release.AddPicture(mem.p, page, 8);
    release.AddPicture(nullptr, page, 8); // left out
    release.SetRound(0, 4, 0);
    release.SetRound(1, 4, 1);
    release.SetRound(2, 8, 1);
    release.SetRound(7, 8, 1); // no such round
    release.BandDone(-1);
    release.BandDone(3);
    EXPECT_EQ(release.ReleasedRows(), 0);
    release.BandDone(1);
    EXPECT_EQ(release.ReleasedRows(), 4);
    ExpectReleasedAbove(mem.p, page, 8, 4);
    release.BandDone(2);
    EXPECT_EQ(release.ReleasedRows(), 8);
    ExpectReleasedAbove(mem.p, page, 8, 8);
}
