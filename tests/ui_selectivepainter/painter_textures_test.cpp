// The painter's own textures for slots 800 to 863: their rows, the generator's pictures loaded through
// the texture loader (no file anywhere), their properties, and the selector showing them.
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "io/CTextureLoader.h"
#include "io/CTextureTable.h"
#include "MP_calc.h"
#include "painter_support.h"
#include "windows/selectivepainter/CSePa_Selector.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"

namespace painter_textures_test
{
// Checks the 64 textures that belong to the painter, from their table rows to the finished
// pictures and their display in the selector. The rows are tested without loading anything. The
// other tests share one load of all slots, done through the texture loader with folders that hold
// no files, so that each picture has to come from the generator. The pixels are then read straight
// from the engine's memory, which stays valid until the group's teardown frees it.
TEST(SePaTextureRows, SixtyFourRowsOfTheirOwnOutsideTheAddonTable)
{
    const std::vector<STextureEntry>& rows = TextureTable::PainterRows();
    ASSERT_EQ(rows.size(), 64u);
    for (int i = 0; i < 64; ++i)
    {
        const STextureEntry& e = rows[static_cast<size_t>(i)];
        char name[32];
        std::snprintf(name, sizeof name, "sp_texture%02d.dat", i + 1);
        EXPECT_EQ(e.fileName, name);
        EXPECT_EQ(e.slot, 800 + i);
        // File names count from 1 and slots from 800, so i = 31 is sp_texture32.dat in slot 831,
        // the last at 512, and i = 32 is sp_texture33.dat in slot 832, the first at 256.
        EXPECT_EQ(e.width, i < 32 ? 512 : 256) << i;
        EXPECT_EQ(e.height, e.width);
        EXPECT_EQ(e.itemSize, 6);
        EXPECT_EQ(e.kind, 1);
        EXPECT_TRUE(e.eightBit);
        // Compares addresses: the lookup must return the row of the table itself, not an equal
        // copy.
        EXPECT_EQ(TextureTable::Find(name), &e);
    }
    EXPECT_EQ(TextureTable::Find("sp_texture65.dat"), nullptr);
    EXPECT_EQ(TextureTable::Find("sp_texture00.dat"), nullptr);
    // The two tables may not share a slot, or loading one texture would replace the other.
    for (const STextureEntry& e : TextureTable::Rows())
        EXPECT_TRUE(e.slot < 800 || e.slot > 863) << e.fileName;
}

// How far apart two columns (or rows) of an 8-bit RGB picture are on average.
double PainterTexLineDiff(const unsigned char* t, int w, int h, int a, int b, bool columns)
{
    long sum = 0;
    // Two columns are compared over the height, two rows over the width.
    const int n = columns ? h : w;
    for (int i = 0; i < n; ++i)
    {
        // Along a column the pointer moves on by w * 3 bytes per step, along a row by 3.
        const unsigned char* p =
            columns ? t + (static_cast<size_t>(i) * w + a) * 3 : t + (static_cast<size_t>(a) * w + i) * 3;
        const unsigned char* q =
            columns ? t + (static_cast<size_t>(i) * w + b) * 3 : t + (static_cast<size_t>(b) * w + i) * 3;
        for (int c = 0; c < 3; ++c)
            sum += std::abs(p[c] - q[c]);
    }
    return static_cast<double>(sum) / (3.0 * n);
}

// All 64 slots loaded once for the group; freed and unmarked after.
class SePaPainterTextures : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A fresh temporary directory has neither of the two subfolders, so no texture file can be
        // found in them.
        QTemporaryDir empty;
        TextureLoader::SFolders folders{empty.path() + "/addon/", empty.path() + "/program/"};
        TextureLoader::SetGeneratorThreads(4);
        for (const STextureEntry& e : TextureTable::PainterRows())
        {
            // Marked as needed before the load; the teardown goes the other way round, freeing the
            // data first and then taking the mark back.
            MP_UI_SetTextureNeeded(e.slot, 1);
            TextureLoader::LoadOne(e, folders);
        }
    }
    static void TearDownTestSuite()
    {
        for (const STextureEntry& e : TextureTable::PainterRows())
        {
            MP_UI_FreeTextureData(e.slot);
            MP_UI_SetTextureNeeded(e.slot, 0);
        }
    }
};

TEST_F(SePaPainterTextures, EachIsGeneratedEightBitSeamlessAndFreeOfMagenta)
{
    std::vector<double> means;
    for (const STextureEntry& e : TextureTable::PainterRows())
    {
        SCOPED_TRACE(e.fileName);
        const auto* t = static_cast<const unsigned char*>(MP_UI_GetTexturePointer(e.slot));
        ASSERT_NE(t, nullptr);
        const int w = MP_UI_GetTextureSizeX(e.slot);
        const int h = MP_UI_GetTextureSizeY(e.slot);
        ASSERT_EQ(w, e.width);
        ASSERT_EQ(h, e.height);
        // Three bytes per pixel, one for each channel, although the row gives an item size of 6:
        // this is the loaded form of an eight-bit texture.
        EXPECT_EQ(MP_UI_GetTextureItemsize(e.slot), 3);
        EXPECT_EQ(MP_UI_GetTextureTyp(e.slot), 1);

        // A long is enough even where it has 32 bits: 512 * 512 * 3 * 255 is about 200 million.
        long sum = 0;
        int magenta = 0;
        for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        {
            const unsigned char* p = t + i * 3;
            magenta += p[0] == 255 && p[1] == 0 && p[2] == 255;
            sum += p[0] + p[1] + p[2];
        }
        EXPECT_EQ(magenta, 0);
        means.push_back(static_cast<double>(sum) / (3.0 * w * h));

        // Seamless: the step across each wrapped edge is no larger than the largest step between
        // neighbouring lines inside the picture.
        for (bool columns : {true, false})
        {
            const int n = columns ? w : h;
            double inside = 0.0, overall = 0.0;
            // Stops one line early, as each step needs a neighbour; the pair of last and first
            // line is the wrapped edge and is measured apart.
            for (int a = 0; a + 1 < n; ++a)
            {
                const double d = PainterTexLineDiff(t, w, h, a, a + 1, columns);
                inside = std::max(inside, d);
                overall += d;
            }
            const double wrap = PainterTexLineDiff(t, w, h, n - 1, 0, columns);
            EXPECT_LE(wrap, inside + 0.5) << (columns ? "columns" : "rows");
            EXPECT_GT(overall, 0.0); // a picture, not a flat fill
        }
    }
    // Not one picture 64 times: the means spread.
    ASSERT_EQ(means.size(), 64u);
    EXPECT_GT(*std::max_element(means.begin(), means.end()) - *std::min_element(means.begin(), means.end()),
              30.0);
}

TEST_F(SePaPainterTextures, TheSelectorShowsAllSixtyFour)
{
    QWidget host;
    host.resize(900, 700);
    // The host is the parent and deletes the selector, so there is no delete here.
    auto* selector = new CSePa_Selector(&host);
    selector->setGeometry(0, 0, 900, 700);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    // Starts with slot 805, which lies in the painter's range. The thumbnails are numbered from 0,
    // not by slot.
    selector->Init(805);
    for (int i = 0; i < 64; ++i)
        EXPECT_FALSE(selector->Thumbnail(i)->icon().isNull()) << i;
    window_grab_support::GrabInto(QStringLiteral("selectivepainter_grabs"), &host,
                                  QStringLiteral("selector_generated"));
}
} // namespace painter_textures_test
