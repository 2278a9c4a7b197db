// The frame buffer reserve: the sizes it reads from headers match the decoded pictures, each block is
// handed out once, zero-filled, and the blocks nobody takes are freed.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

#include "exposure/CFrameBufferReserve.h"
#include "exposure/CImageLoader.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
// Expects a non-null block of w x h pixels with three 16-bit values each, 28800 values for 120 x
// 80.
bool AllZero(const unsigned short* block, unsigned w, unsigned h)
{
    const size_t n = static_cast<size_t>(w) * h * 3;
    for (size_t i = 0; i < n; ++i)
        if (block[i] != 0)
            return false;
    return true;
}

// Files of every kind the reserve meets, written once for the suite.
class FrameReserve : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that TearDownTestSuite decides when the directory goes: deleting the
        // object removes the files with it.
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(WriteJpeg(Path("a.jpg"), 120, 80, 1));
        ASSERT_TRUE(WriteJpeg(Path("b.jpg"), 120, 80, 2));
        // Odd sizes; the EXIF orientation turns the second a quarter.
        ASSERT_TRUE(WriteJpeg(Path("odd.jpg"), 37, 53, 3));
        ASSERT_TRUE(WriteJpeg(Path("turned.jpg"), 37, 53, 4));
        // With -n exiftool takes the orientation as the number 6 instead of its text form. The
        // stored picture stays 37 x 53, and a decoder that applies the tag gives 53 x 37.
        ASSERT_TRUE(ExifTool({QStringLiteral("-n"), QStringLiteral("-Orientation=6"),
                              QStringLiteral("-overwrite_original"), Path("turned.jpg")}));
        FIBITMAP* png = MakeRGB24(30, 20, [](unsigned x, unsigned y, unsigned c)
                                  { return static_cast<unsigned char>(x + y + c); });
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, png, Path("picture.png").toUtf8().constData(), 0));
        FreeImage_Unload(png);
        // A JPEG by name but not by content, so the extension alone must not yield a size. The
        // text reaches the disk when the QFile closes at the end of this function, before a test
        // reads it.
        QFile text(Path("text.jpg"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("no picture here");
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString Path(const char* name) { return s_dir->filePath(QString::fromLatin1(name)); }

    static QTemporaryDir* s_dir;
};
QTemporaryDir* FrameReserve::s_dir = nullptr;

// Checks the size promised from the header against the table and then against a real decode. A
// block is asked for by width and height, so a size that ignored the orientation would leave
// turned.jpg's block unclaimed. The PNG is a valid picture and still counts as unknown, like the
// text and the missing file.
TEST_F(FrameReserve, HeaderSizesAreTheDecodedPicturesSizes)
{
    struct SCase
    {
        const char* name;
        bool known;
        unsigned width, height;
    };
    const SCase cases[] = {
        {"a.jpg", true, 120, 80},      {"odd.jpg", true, 37, 53},       {"turned.jpg", true, 53, 37},
        {"picture.png", false, 0, 0},  {"text.jpg", false, 0, 0},      {"missing.jpg", false, 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        unsigned w = 0, h = 0;
        ASSERT_EQ(CFrameBufferReserve::DecodedSize(Path(c.name), &w, &h), c.known);
        if (!c.known)
            continue;
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // What the loader decodes has that size.
        FIBITMAP* decoded = LoadImageToFiBitmap(Path(c.name), nullptr);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(decoded), w);
        EXPECT_EQ(FreeImage_GetHeight(decoded), h);
        FreeImage_Unload(decoded);
    }
}

TEST_F(FrameReserve, EachBlockGoesOutOnceZeroFilledAndTheRestIsFreed)
{
    for (int threads : {1, 3})
    {
        SCOPED_TRACE(threads);
        CFrameBufferReserve reserve;
        // Files without a known size are mixed in among the JPEGs, so they must not stop the ones
        // after them from getting a block.
        reserve.Begin({Path("a.jpg"), Path("b.jpg"), Path("turned.jpg"), Path("picture.png"),
                       Path("missing.jpg"), Path("odd.jpg")},
                      threads);
        std::vector<unsigned short*> taken;
        taken.push_back(reserve.Take(120, 80));
        taken.push_back(reserve.Take(120, 80));
        EXPECT_EQ(reserve.Take(120, 80), nullptr) << "two files of 120 x 80, two blocks";
        taken.push_back(reserve.Take(53, 37));
        EXPECT_EQ(reserve.Take(30, 20), nullptr) << "no block for a PNG";
        // These stop the test before AllZero would read through a null pointer.
        ASSERT_NE(taken[0], nullptr);
        ASSERT_NE(taken[1], nullptr);
        ASSERT_NE(taken[2], nullptr);
        // Two requests of one size must give two blocks; the same one twice would be freed twice
        // below.
        EXPECT_NE(taken[0], taken[1]);
        EXPECT_TRUE(AllZero(taken[0], 120, 80));
        EXPECT_TRUE(AllZero(taken[1], 120, 80));
        EXPECT_TRUE(AllZero(taken[2], 53, 37));
        // A taken block belongs to the caller, who releases it with std::free; the reserve must
        // not free it again.
        for (unsigned short* b : taken)
            std::free(b);
        // odd.jpg's block is never taken: the reserve frees it (the leak check sees it otherwise).
    }
}

TEST_F(FrameReserve, WithoutABeginOrAfterReleaseNothingIsHandedOut)
{
    CFrameBufferReserve idle;
    EXPECT_EQ(idle.Take(120, 80), nullptr);
    // Release has to cope with a reserve that was never begun and holds nothing.
    idle.Release();

    CFrameBufferReserve reserve;
    reserve.Begin({Path("a.jpg")}, 2);
    // Nobody has taken a.jpg's block yet, so Release has to drop it, and the Take that follows
    // gets null although the size matches.
    reserve.Release();
    EXPECT_EQ(reserve.Take(120, 80), nullptr);
    // A released reserve may begin again.
    reserve.Begin({Path("a.jpg")}, 2);
    // The second Begin must prepare a fresh zeroed block, with nothing left over from the released
    // round.
    unsigned short* block = reserve.Take(120, 80);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllZero(block, 120, 80));
    std::free(block);
}
} // namespace
