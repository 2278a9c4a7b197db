// Photo and theme mosaics against a reference written from their rules: the tile library in five
// gammas (and four orientations for the photo mosaic), the first tile of least difference per block,
// blocks cut at the right and bottom edges, and the toning towards the block's mean colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filter_support.h"
#include "sampling/MP_zoom.h"

using namespace ftest;

namespace
{
using Tile = std::vector<unsigned short>;

// Works on the 0 to 1 scale: half brightness becomes 0.84 at gamma 0.25 and 0.0625 at gamma 4,
// while black stays black. The result is cut, not rounded.
unsigned short Gam(unsigned short v, float g)
{
    return static_cast<unsigned short>(static_cast<int>(powf(static_cast<float>(v) * kInv, g) * 65535.0f));
}

// The four orientations of one gamma: as cut, rows reversed, columns reversed, both.
void AddTiles(std::vector<Tile>& lib, const Tile& base, int tw, int th, bool orientations)
{
    // The order of gammas and orientations fixes each tile's place in the library. Match keeps the
    // first of equally good tiles, so another order could give another picture.
    for (float g : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f})
        for (int o = 0; o < (orientations ? 4 : 1); ++o)
        {
            Tile t(base.size());
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                {
                    const int ty = (o == 1 || o == 3) ? th - 1 - y : y;
                    const int tx = (o == 2 || o == 3) ? tw - 1 - x : x;
                    for (int c = 0; c < 3; ++c)
                        t[(static_cast<size_t>(ty) * tw + tx) * 3 + c] =
                            Gam(base[(static_cast<size_t>(y) * tw + x) * 3 + c], g);
                }
            lib.push_back(t);
        }
}

// Tiles are at least 5 pixels a side. The largest factor used here is 0.03, so a picture needs 167
// pixels along a side before its tiles grow beyond that.
int Side(int s, float g)
{
    const int t = static_cast<int>(static_cast<float>(s) * g);
    return t <= 4 ? 5 : t;
}

Image Match(const Image& src, int w, int h, int tw, int th, const std::vector<Tile>& lib, float f)
{
    Image out(src.size());
    for (int y0 = 0; y0 < h; y0 += th)
        for (int x0 = 0; x0 < w; x0 += tw)
        {
            // Blocks at the right and bottom edges shrink to what lies inside the picture. They
            // are compared with the upper left part of the tile, while the tile is still stepped
            // through at its full width tw.
            const int bw = std::min(tw, w - x0), bh = std::min(th, h - y0);
            int64_t best = INT64_MAX;
            size_t choice = 0;
            for (size_t k = 0; k < lib.size(); ++k)
            {
                int64_t d = 0;
                for (int j = 0; j < bh; ++j)
                {
                    int64_t row = 0;
                    for (int i = 0; i < bw * 3; ++i)
                        row += std::abs(src[(static_cast<size_t>(y0 + j) * w + x0) * 3 + i] -
                                        lib[k][static_cast<size_t>(j) * tw * 3 + i]);
                    // Each row loses its low 8 bits before it is added. Two rows that differ by
                    // 200 count as 0, where a shift of the whole sum of 400 would give 1, and that
                    // can decide which tile wins.
                    d += row >> 8;
                }
                // The strict comparison leaves a tie with the earlier tile.
                if (d < best)
                {
                    best = d;
                    choice = k;
                }
            }
            int64_t sum[3] = {0, 0, 0};
            for (int j = 0; j < bh; ++j)
                for (int i = 0; i < bw; ++i)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += src[(static_cast<size_t>(y0 + j) * w + x0 + i) * 3 + c];
            int mean[3];
            for (int c = 0; c < 3; ++c)
                mean[c] = static_cast<int>(static_cast<float>(sum[c]) / static_cast<float>(bw * bh));
            // The lower limit keeps 1 / E finite for a black block.
            const float E = std::max(0.001f, static_cast<float>(mean[0] + mean[1] + mean[2]) / 3.0f * kInv);
            for (int j = 0; j < bh; ++j)
                for (int i = 0; i < bw; ++i)
                {
                    const unsigned short* t = &lib[choice][(static_cast<size_t>(j) * tw + i) * 3];
                    // The tile pixel's grey relative to the block's grey scales the mean colour.
                    // With a mean of 20000, a pixel twice as bright as the block gives 40000. The
                    // limit of 65535 applies before toning mixes this with the tile's own colour.
                    const float M = static_cast<float>(t[0] + t[1] + t[2]) / 3.0f * kInv;
                    for (int c = 0; c < 3; ++c)
                        out[(static_cast<size_t>(y0 + j) * w + x0 + i) * 3 + c] =
                            static_cast<unsigned short>(static_cast<int>(
                                std::min(65535.0f, static_cast<float>(mean[c]) * M * (1.0f / E)) * f +
                                static_cast<float>(t[c]) * (1.0f - f)));
                }
        }
    return out;
}

// blocks returns the size of the tile library, not the number of blocks in the picture, so that
// the caller can check how many cut-outs were made.
Image RefPhoto(const Image& src, int w, int h, float fine, float cuts, float toning, size_t* blocks)
{
    const float g = (1.0f - fine) * 0.022f + 0.008f;
    const int tw = Side(w, g), th = Side(h, g);
    // Cuts 0 gives 1.009 and so 1, 0.56 gives 6.049 and 6, 1 gives 10.009 and 10. The 0.001 keeps
    // such values clear of the next lower number.
    const int n = std::clamp(static_cast<int>((0.001f + cuts) * 9.0f + 1.0f), 1, 10);
    std::vector<Tile> lib;
    const float W = static_cast<float>(w), H = static_cast<float>(h), fn = static_cast<float>(n);
    for (int u = 0; u < n; ++u)
        for (int i = 0; i < n; ++i)
        {
            Tile base(static_cast<size_t>(tw) * th * 3);
            // Scales one of n x n equal cut-outs down or up to tile size. Their borders may fall
            // between pixels: ten cut-outs across 37 columns are 3.7 wide.
            MP_MT_zoomPreviewPicture(src.data(), base.data(), static_cast<float>(tw), static_cast<float>(th),
                                     static_cast<float>(tw), W, H, W * (static_cast<float>(i) / fn),
                                     H * (static_cast<float>(u) / fn), W * (static_cast<float>(i + 1) / fn),
                                     H * (static_cast<float>(u + 1) / fn));
            AddTiles(lib, base, tw, th, true);
        }
    *blocks = lib.size();
    return Match(src, w, h, tw, th, lib, toning);
}

constexpr int kThemeSlot = 540;

void InstallThemeSheet(int slot, int side = 384, int item = 6)
{
    MP_UI_AllocTextureData(slot, side, side, item, 0);
    unsigned short* t = static_cast<unsigned short*>(MP_UI_GetTexturePointer(slot));
    // Samples are written as three 16-bit values a pixel, so a sheet with another item size is
    // allocated but must not be filled in that layout.
    if (!t || item != 6)
        return;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
            {
                // Each 64 x 64 cell a colour of its own with a gentle ramp.
                const int cell = (y / 64) * 6 + x / 64;
                // The slot number is part of the colour, so reading the wrong one of the three
                // sheets changes the result. Sums above 65535 wrap round.
                t[(static_cast<size_t>(y) * side + x) * 3 + c] = static_cast<unsigned short>(
                    (cell * 1777 * (c + 1) + (x % 64) * 150 + (y % 64) * 90 + slot * 501) % 65536);
            }
}

Image RefTheme(const Image& src, int w, int h, int slot, float fine, float toning)
{
    const unsigned short* sheet = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot));
    const int sw = MP_UI_GetTextureSizeX(slot);
    const float g = (1.0f - fine) * 0.026f + 0.004f;
    const int tw = Side(w, g), th = Side(h, g);
    std::vector<Tile> lib;
    for (int u = 0; u < 6; ++u)
        for (int i = 0; i < 6; ++i)
        {
            // Each cell is copied out before scaling, so the resampling at its borders cannot take
            // in colours of the neighbouring cells.
            Tile cell(64 * 64 * 3), base(static_cast<size_t>(tw) * th * 3);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64 * 3; ++x)
                    cell[static_cast<size_t>(y) * 64 * 3 + x] =
                        sheet[(static_cast<size_t>(64 * u + y) * sw + 64 * i) * 3 + x];
            MP_MT_zoomPreviewPicture(cell.data(), base.data(), static_cast<float>(tw), static_cast<float>(th),
                                     static_cast<float>(tw), 64.0f, 64.0f, 0.0f, 0.0f, 64.0f, 64.0f);
            AddTiles(lib, base, tw, th, false);
        }
    EXPECT_EQ(lib.size(), 180u);
    return Match(src, w, h, tw, th, lib, toning);
}

class MosaicTest : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        for (int s = 0; s < 3; ++s)
            InstallThemeSheet(kThemeSlot + s);
    }
    void TearDown() override
    {
        for (int s = 0; s < 3; ++s)
            MP_UI_FreeTextureData(kThemeSlot + s);
        FilterTest::TearDown();
    }
};

TEST_F(MosaicTest, PhotoMosaicMatchesTheReference)
{
    struct Case
    {
        float fine, cuts, toning;
        size_t blocks;
    };
    // The last column is the expected library size, cut-outs times 20 for five gammas and four
    // orientations: 6 * 6 * 20 = 720.
    const Case cases[] = {
        {0.75f, 0.0f, 0.0f, 20},   // one cut-out; tiles as stored
        {0.75f, 1.0f, 0.5f, 2000}, // 10 x 10 cut-outs
        {0.0f, 0.56f, 1.0f, 720},  // 6 x 6 cut-outs, full toning
    };
    // With tiles of 5 pixels both shapes leave cut blocks: 37 x 29 has 2 columns and 4 rows over,
    // 12 x 61 has 2 columns and 1 row.
    const int shapes[][2] = {{37, 29}, {12, 61}};
    for (const Case& c : cases)
        for (const auto& sh : shapes)
            for (int threads : {1, 3})
            {
                MP_UI_SetIdealThreadCount(threads);
                const int w = sh[0], h = sh[1];
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {c.fine, c.cuts, c.toning});
                Image src = Noise(w, h, 21), dst(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelFotoMosaik", src, dst, w, h, P.get()), 0);
                size_t blocks = 0;
                const Image ref = RefPhoto(src, w, h, c.fine, c.cuts, c.toning, &blocks);
                EXPECT_EQ(blocks, c.blocks);
                EXPECT_EQ(dst, ref) << w << "x" << h << " cuts " << c.cuts << " toning " << c.toning;
            }
}

TEST_F(MosaicTest, ThemeMosaicReadsItsSlotAndMatchesTheReference)
{
    struct Case
    {
        float type, fine, toning;
        int slot;
    };
    const Case cases[] = {{0.0f, 0.75f, 0.5f, 540}, {0.5f, 0.2f, 0.0f, 541}, {1.0f, 1.0f, 1.0f, 542}};
    for (const Case& c : cases)
    {
        const int w = 33, h = 26;
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {c.type, c.fine, c.toning});
        Image src = Noise(w, h, 8), dst(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelThemeMosaik", src, dst, w, h, P.get()), 0);
        EXPECT_EQ(dst, RefTheme(src, w, h, c.slot, c.fine, c.toning)) << "slot " << c.slot;
    }
}

TEST_F(MosaicTest, EdgeBlocksAreMatchedOverTheirInsidePixelsOnly)
{
    // 7 x 7 with 5-pixel tiles: the last block of every row holds the 2 bright columns only, the last
    // block row the 2 bottom rows. Averaging over pixels outside the picture (or the next row's first
    // ones) would darken the bright blocks.
    const int w = 7, h = 7;
    ParamsPtr P = MakeParams();
    // One cut-out and full toning, so the output takes its hue from the block's mean and shows
    // which pixels went into that mean.
    Sliders(P.get(), {0.75f, 0.0f, 1.0f});
    Image src = Constant(w, h, 8000, 9000, 10000);
    for (int y = 0; y < h; ++y)
        for (int x = 5; x < 7; ++x)
        {
            src[(static_cast<size_t>(y) * w + x) * 3] = 60000;
            src[(static_cast<size_t>(y) * w + x) * 3 + 1] = 50000;
            src[(static_cast<size_t>(y) * w + x) * 3 + 2] = 40000;
        }
    Image dst(src.size(), 3);
    ASSERT_EQ(RunKernel("MP_calcPixelFotoMosaik", src, dst, w, h, P.get()), 0);
    size_t blocks = 0;
    EXPECT_EQ(dst, RefPhoto(src, w, h, 0.75f, 0.0f, 1.0f, &blocks));
    // The dark ground has less red than blue and the bright columns have more. Full toning keeps
    // the order of the block's mean, so red above blue means that the bright pixels were averaged
    // on their own.
    for (int y = 0; y < h; ++y)
        for (int x = 5; x < 7; ++x)
            EXPECT_GT(dst[(static_cast<size_t>(y) * w + x) * 3],
                      dst[(static_cast<size_t>(y) * w + x) * 3 + 2]);
}

TEST_F(MosaicTest, RefusedSheetsFailedBuffersAndCancelLeaveDestUntouched)
{
    const int w = 14, h = 11;
    struct Sheet
    {
        int side, item;
    };
    // One pixel too narrow for six cells of 64, the wrong item size, and no sheet at all: each
    // must be refused before anything is written.
    for (const Sheet& s : {Sheet{383, 6}, Sheet{384, 3}, Sheet{0, 6}})
    {
        MP_UI_FreeTextureData(kThemeSlot);
        if (s.side > 0)
            InstallThemeSheet(kThemeSlot, s.side, s.item);
        ParamsPtr P = MakeParams();
        Image src = Noise(w, h, 3), dst(src.size(), 44);
        EXPECT_EQ(RunKernel("MP_calcPixelThemeMosaik", src, dst, w, h, P.get()), -1) << s.side;
        EXPECT_EQ(dst, Image(src.size(), 44));
    }
    // The loop above ends with an empty slot, and the theme mosaic below needs a valid sheet to
    // get as far as its allocations.
    InstallThemeSheet(kThemeSlot);
    for (const char* name : {"MP_calcPixelFotoMosaik", "MP_calcPixelThemeMosaik"})
    {
        const int allocations = std::string(name) == "MP_calcPixelFotoMosaik" ? 3 : 4;
        for (int fail = 0; fail < allocations; ++fail)
        {
            ParamsPtr P = MakeParams();
            Image src = Noise(w, h, 3), dst(src.size(), 44);
            // Lets one allocation after the other fail, counted from 0. The -1 after the run
            // switches this off again, so that later runs get their buffers.
            MP::SetFilterAllocFailure(fail);
            EXPECT_EQ(RunKernel(name, src, dst, w, h, P.get()), -1) << name << " " << fail;
            MP::SetFilterAllocFailure(-1);
            EXPECT_EQ(dst, Image(src.size(), 44)) << name;
        }
        ParamsPtr P = MakeParams();
        Image src = Noise(w, h, 3), dst(src.size(), 44);
        // A cancelled run counts as success and returns 0, yet writes nothing. The request has to
        // be taken back, or it would still stand for the next kernel.
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0) << name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, Image(src.size(), 44)) << name;
    }
}

void PhotoSetup(MP_Params* P)
{
    // Cuts 0.3 makes 3 x 3 cut-outs and so 180 tiles, and toning 0.4 mixes mean colour and tile,
    // so both parts of the result are compared.
    Sliders(P, {0.6f, 0.3f, 0.4f});
}
void ThemeSetup(MP_Params* P)
{
    Sliders(P, {0.5f, 0.7f, 0.6f});
}

TEST_F(MosaicTest, BothMosaicsGiveTheSameBytesEverywhere)
{
    const Driver drivers[] = {{"MP_calcPixelFotoMosaik", PhotoSetup},
                              {"MP_calcPixelThemeMosaik", ThemeSetup}};
    // The 1 x 1 picture is a single block cut to one pixel, and 3 x 70 is narrower than one tile
    // but 14 blocks high.
    const int shapes[][2] = {{1, 1}, {12, 5}, {37, 29}, {3, 70}};
    ExpectSameBytesEverywhere(drivers, shapes);
}
} // namespace
