// The effect texture table and the generator that draws its pictures: the table's rows and totals,
// one file of each family (size, its bytes, the same twice and at one and four threads, the 8-bit
// drawing), and every filter that reads a texture run with its defaults on our pictures.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "io/CTextureGenerator.h"
#include "io/CTextureTable.h"
#include "MP_calc.h"
#include "preview/HDRPositionPicker.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"

namespace texture_generator_test
{
// A row is one file, and files of two groups may share a slot: 455 rows fill 438 slots, so 17 rows
// land on a slot that is already taken. The six group counts add up to 455, which leaves no row in
// a further group.
TEST(TextureTable, RowsSlotsAndGroupsAsListed)
{
    const std::vector<STextureEntry>& rows = TextureTable::Rows();
    EXPECT_EQ(rows.size(), 455u);
    std::set<int> slotList;
    std::map<int, int> perGroup;
    std::set<std::string> names;
    for (const STextureEntry& e : rows)
    {
        slotList.insert(e.slot);
        ++perGroup[e.group];
        // The insertion reports false for a name seen before. Names must be unique because Find()
        // looks a row up by its name alone.
        EXPECT_TRUE(names.insert(e.fileName).second) << e.fileName;
        EXPECT_GE(e.slot, 1);
        EXPECT_LE(e.slot, 767);
        EXPECT_EQ(e.itemSize, 6);
        // Compares addresses: Find() has to return the row inside the table, not an equal copy, so
        // callers may keep the pointer.
        EXPECT_EQ(TextureTable::Find(e.fileName), &e);
    }
    EXPECT_EQ(slotList.size(), 438u);
    EXPECT_EQ(perGroup[eTextures2d], 94);
    EXPECT_EQ(perGroup[eTexturesCd0], 42);
    EXPECT_EQ(perGroup[eTexturesCd2], 18);
    EXPECT_EQ(perGroup[eTexturesAn], 215);
    EXPECT_EQ(perGroup[eTexturesNat], 10);
    EXPECT_EQ(perGroup[eTexturesLi], 76);
    // The name must match as a whole; a path in front of a known name finds nothing.
    EXPECT_EQ(TextureTable::Find("../2d_cubes.dat"), nullptr);

    // Spot checks of the runs: numbering, sizes and flags.
    struct Case
    {
        const char* name;
        int slot, w, h, kind;
        bool eightBit;
    };
    const Case cases[] = {{"nat_moon.dat", 1, 1000, 1000, 0, true},     {"2d_structure.dat", 2, 993, 993, 0, false},
                          {"2d_Fabric02.dat", 5, 512, 512, 0, true},     {"2d_puzzle2.dat", 34, 768, 1024, 0, true},
                          {"cd0_motiv_10.dat", 429, 1024, 768, 1, true}, {"2d_theme04.dat", 543, 384, 384, 1, false},
                          {"li_glow01.dat", 600, 1400, 1400, 1, true},   {"li_glow12.dat", 611, 600, 600, 1, true},
                          {"li_spot01.dat", 760, 600, 600, 1, true},     {"an_obscura06.dat", 345, 1024, 1024, 3, true}};
    for (const Case& c : cases)
    {
        const STextureEntry* e = TextureTable::Find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->slot, c.slot) << c.name;
        EXPECT_EQ(e->width, c.w) << c.name;
        EXPECT_EQ(e->height, c.h) << c.name;
        EXPECT_EQ(e->kind, c.kind) << c.name;
        EXPECT_EQ(e->eightBit, c.eightBit) << c.name;
    }

    // Every slot filled, the later group winning a shared slot: 563.846 MiB.
    std::map<int, size_t> bytes;
    // Assigning by slot lets a later row replace an earlier one, so a shared slot counts once. A
    // pixel takes 3 bytes in an 8-bit slot and 6 otherwise: nat_moon.dat gives 1000 * 1000 * 3 =
    // 3000000 bytes, 2d_structure.dat 993 * 993 * 6 = 5916294.
    for (const STextureEntry& e : rows)
        bytes[e.slot] = static_cast<size_t>(e.width) * e.height * (e.eightBit ? 3 : 6);
    size_t total = 0;
    for (const auto& b : bytes)
        total += b.second;
    // The tolerance is half of the last digit given, about 524 bytes. That is less than one row of
    // 384 pixels at 3 bytes (1152), so a small slip in a size or an 8-bit flag already shows.
    EXPECT_NEAR(static_cast<double>(total) / 1048576.0, 563.846, 0.0005);
}

// One file of every family the generator draws.
const char* const kOnePerFamily[] = {
    "nat_moon.dat",     "2d_structure.dat",  "2d_cubes.dat",     "2d_Fabric03.dat",  "2d_crack01.dat",
    "an_paper02.dat",   "2d_metal01.dat",    "nat_snow.dat",     "2d_puzzle1.dat",   "2d_bubble1.dat",
    "2d_linen01.dat",   "an_Staub01.dat",    "an_Bokeh03.dat",   "li_bokeh05.dat",   "an_light01.dat",
    "an_tone01.dat",    "an_stone01.dat",    "an_vignette01.dat", "an_double01.dat", "an_frame02.dat",
    "an_obscura04.dat", "cd0_flag04.dat",    "2d_wave01.dat",    "cd0_motiv_01.dat", "cd2_hwmotiv03.dat",
    "2d_pbrush01.dat",  "2d_chalk01.dat",    "nat_fog01.dat",    "2d_theme01.dat",   "li_glow12.dat",
    "li_border01.dat",  "an_lierr01.dat",    "li_firework02.dat", "li_spot03.dat",
};

// The file bytes of each family's file, as FNV-1a 64: a faster drawing must keep every byte.
const std::map<std::string, uint64_t> kFileChecksums = {
    {"nat_moon.dat", 0x2608650a168c5974ull},
    {"2d_structure.dat", 0xcf8a50007a8a5b7cull},
    {"2d_cubes.dat", 0x3de988b3753fe50full},
    {"2d_Fabric03.dat", 0xa5d64f0532f80c7full},
    {"2d_crack01.dat", 0x402b9e23113666d3ull},
    {"an_paper02.dat", 0xd5275823316ce100ull},
    {"2d_metal01.dat", 0xc81099e7bd1a5327ull},
    {"nat_snow.dat", 0x048e6cd9157052c9ull},
    {"2d_puzzle1.dat", 0x5cf6599f800656e4ull},
    {"2d_bubble1.dat", 0x3e45e0e2533dcb04ull},
    {"2d_linen01.dat", 0xa1fb866fe05451bdull},
    {"an_Staub01.dat", 0x6b6590f3a9d4df2bull},
    {"an_Bokeh03.dat", 0xab739784b7a5de6aull},
    {"li_bokeh05.dat", 0x26b4fe8d9829f705ull},
    {"an_light01.dat", 0x08c28fa45a4b392aull},
    {"an_tone01.dat", 0xcf9ed12853f01f83ull},
    {"an_stone01.dat", 0x6348ee606d85131aull},
    {"an_vignette01.dat", 0xd38382fd082710e1ull},
    {"an_double01.dat", 0x42a67071f67d449bull},
    {"an_frame02.dat", 0x0755ced88853eaa2ull},
    {"an_obscura04.dat", 0xcc76c879428f70f2ull},
    {"cd0_flag04.dat", 0x6828016ae7e1dcc5ull},
    {"2d_wave01.dat", 0x49dd6cef7cf5e8dfull},
    {"cd0_motiv_01.dat", 0x79ab2444dae0a4a5ull},
    {"cd2_hwmotiv03.dat", 0xf8fe34b3030fce85ull},
    {"2d_pbrush01.dat", 0x56a10ebba6ffcab2ull},
    {"2d_chalk01.dat", 0x7ea863bb39f2ff9eull},
    {"nat_fog01.dat", 0x61f85aab8dc41ce0ull},
    {"2d_theme01.dat", 0x1a65011b4ba5bcfbull},
    {"li_glow12.dat", 0x24512ad4eafd1485ull},
    {"li_border01.dat", 0x9bc69bdb6a1a0b96ull},
    {"an_lierr01.dat", 0x4b9df79014e50ae9ull},
    {"li_firework02.dat", 0x7dd2d64665f2a69eull},
    {"li_spot03.dat", 0x0c28e4865d2aa129ull},
};

// Over the raw bytes: the test programs are built unoptimised, where an iterator loop costs a call a
// byte.
uint64_t Fnv1a(const std::vector<unsigned char>& bytes)
{
    // The start value and the factor are those of 64-bit FNV-1a. The product wraps at 64 bits by
    // design, and the order of the bytes counts. Empty input returns the start value.
    uint64_t x = 14695981039346656037ull;
    const unsigned char* p = bytes.data();
    for (size_t i = 0, n = bytes.size(); i < n; ++i)
        x = (x ^ p[i]) * 1099511628211ull;
    return x;
}

// The spread of the samples (largest minus smallest), over the raw samples as above.
int Spread(const std::vector<uint16_t>& samples)
{
    const uint16_t* p = samples.data();
    // Both limits start at the wrong end, so the first sample sets them both.
    uint16_t low = 0xFFFF, high = 0;
    for (size_t i = 0, n = samples.size(); i < n; ++i)
    {
        low = p[i] < low ? p[i] : low;
        high = p[i] > high ? p[i] : high;
    }
    // Without the check an empty picture would give 0 - 65535 = -65535 from the start values.
    return samples.empty() ? 0 : high - low;
}

// Each file is drawn twice at 16 bits and once through the 8-bit path. The first drawing is the
// reference: the second must equal it, its file bytes must match the stored checksum, and its
// reduction must equal the 8-bit drawing. A change that alters a picture on purpose therefore
// needs a new checksum here.
TEST(TextureGenerator, OneFileOfEachFamilyIsExactAndRepeatable)
{
    for (const char* name : kOnePerFamily)
    {
        SCOPED_TRACE(name);
        const STextureEntry* e = TextureTable::Find(name);
        ASSERT_NE(e, nullptr);
        std::vector<uint16_t> one, four;
        int w = 0, h = 0;
        ASSERT_TRUE(TextureGenerator::Generate(name, &one, &w, &h, 1));
        EXPECT_EQ(w, e->width);
        EXPECT_EQ(h, e->height);
        // File bytes are 16-bit with three channels for each row, also for those marked 8-bit,
        // hence 6 bytes a pixel. The 8-bit form exists just in memory.
        const std::vector<unsigned char> fileBytes = TextureGenerator::ToFileBytes(one);
        EXPECT_EQ(fileBytes.size(), static_cast<size_t>(w) * h * 6);
        ASSERT_TRUE(TextureGenerator::Generate(name, &four, &w, &h, 4));
        // Two runs, one on a single thread and one on four, give the same bytes, the bytes drawn before
        // (a faster drawing must keep every one).
        ASSERT_EQ(four.size(), one.size());
        // The sizes were asserted equal just before, since this reads one.size() * 2 bytes from
        // both buffers.
        EXPECT_EQ(std::memcmp(one.data(), four.data(), one.size() * 2), 0) << "the runs differ";
        // at() throws for a name without an entry, so a file added to kOnePerFamily needs its
        // checksum in the map too.
        EXPECT_EQ(Fnv1a(fileBytes), kFileChecksums.at(name));
        // The 8-bit drawing through band buffers equals the reduction of the 16-bit picture.
        std::vector<unsigned char> expected(one.size()), reduced(one.size(), 0x5a);
        TextureGenerator::ReduceTo8(one.data(), one.size(), expected.data());
        // The buffer was filled with 0x5a beforehand: a stretch that the band drawing leaves out
        // keeps that value and shows up in the comparison, where zeros could pass for black.
        TextureGenerator::DrawReduced(*e, reduced.data(), 3);
        EXPECT_EQ(std::memcmp(reduced.data(), expected.data(), reduced.size()), 0) << "the 8-bit drawing differs";
        // A picture, not a flat plane.
        EXPECT_GT(Spread(one), 4000);
    }
    // An unknown name must return false and leave the caller's buffer alone. The size pointers may
    // be null in such a call.
    std::vector<uint16_t> untouched(3, 7);
    EXPECT_FALSE(TextureGenerator::Generate("2d_cubes09.dat", &untouched, nullptr, nullptr, 1));
    EXPECT_EQ(untouched, std::vector<uint16_t>(3, 7));
    // The file order: each sample little-endian.
    EXPECT_EQ(TextureGenerator::ToFileBytes({0x12AB}), (std::vector<unsigned char>{0xAB, 0x12}));
}

// Checks the places in the pictures where content is expected, by probing single pixels rather
// than whole images. The buffer and its size are reused from sheet to sheet, so each block has to
// generate its own sheet before it probes.
TEST(TextureGenerator, PicturesFollowTheirSheetLayouts)
{
    std::vector<uint16_t> t;
    int w = 0, h = 0;
    // Cube sheet: a cube at the top left of each 64-row band, red 0 (transparent) around it.
    ASSERT_TRUE(TextureGenerator::Generate("2d_cubes.dat", &t, &w, &h, 2));
    // Captures by reference, so it reads whichever sheet was generated last, with that sheet's
    // width. Samples lie row by row with three channels together: at width 512, at(5, 2, 1) is (2
    // * 512 + 5) * 3 + 1 = 3088. There is no range check.
    auto at = [&](int x, int y, int c) { return t[(static_cast<size_t>(y) * w + x) * 3 + c]; };
    for (int band = 0; band < 8; ++band)
    {
        // The probe moves inwards as the cubes grow: 3 pixels in band 0, 17 in band 7, where the
        // point is (17, 465). The last column and the last row of the band must be empty there.
        const int r = 2 * (band + 1) + 1;
        EXPECT_GT(at(r, 64 * band + r, 0), 0) << band;
        EXPECT_EQ(at(w - 1, 64 * band + r, 0), 0) << band;
        EXPECT_EQ(at(r, 64 * band + 63, 0), 0) << band;
    }
    // Snow sheet: flakes in green at the centre of the shape cells, none in their corners; the
    // modulation column 8 filled.
    ASSERT_TRUE(TextureGenerator::Generate("nat_snow.dat", &t, &w, &h, 2));
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 9; ++col)
        {
            // Centres lie at 32 plus a multiple of 64; the last one, column 8 and row 9, is (544,
            // 608).
            EXPECT_GT(at(col * 64 + 32, row * 64 + 32, 1), 10000) << col << "," << row;
            if (col < 8)
            {
                // The probe moves three pixels towards the centre with each row: (0, 0) of the
                // cell in row 0, (27, 27) in row 9, five short of the centre on both axes. The
                // room left for a flake thus shrinks down the sheet. Column 8 is filled up to its
                // corners and is left out.
                EXPECT_EQ(at(col * 64 + 3 * row, row * 64 + 3 * row, 1), 0) << col << "," << row;
            }
        }
    // Aperture: the shape in green's high byte, black corners.
    ASSERT_TRUE(TextureGenerator::Generate("an_Bokeh01.dat", &t, &w, &h, 1));
    // The shift keeps the high byte, so any sample from 0xFF00 up passes.
    EXPECT_EQ(at(32, 32, 1) >> 8, 255);
    EXPECT_EQ(at(0, 0, 1), 0);
    // Theme sheet: the 36 tiles differ in their mean colour.
    ASSERT_TRUE(TextureGenerator::Generate("2d_theme02.dat", &t, &w, &h, 1));
    std::set<std::vector<long>> means;
    for (int ty = 0; ty < 6; ++ty)
        for (int tx = 0; tx < 6; ++tx)
        {
            // These are sums, not averages, but each tile has the same 64 * 64 pixels, so they
            // compare alike. The division cuts each sample to 0..15 before it is added, which
            // makes the comparison coarse and limits a sum to 4096 * 15 = 61440.
            std::vector<long> m(3, 0);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    for (int c = 0; c < 3; ++c)
                        m[c] += at(tx * 64 + x, ty * 64 + y, c) / 4096;
            means.insert(m);
        }
    // The set drops equal entries, so two tiles with the same three sums would leave fewer than
    // 36.
    EXPECT_EQ(means.size(), 36u);
    // Tiled structures wrap: the last column continues into the first as a middle column does.
    ASSERT_TRUE(TextureGenerator::Generate("an_stone03.dat", &t, &w, &h, 1));
    // Both add up green steps between neighbouring columns over the whole height: seam across the
    // wrap from the last column to the first, inside between two columns in the middle.
    long seam = 0, inside = 0;
    for (int y = 0; y < h; ++y)
    {
        seam += std::abs(at(w - 1, y, 1) - at(0, y, 1));
        inside += std::abs(at(w / 2, y, 1) - at(w / 2 + 1, y, 1));
    }
    // The added 65535, one full sample range, keeps a very smooth middle from failing the test:
    // with inside at 100000 the limit is 365535, with 0 it is still 65535.
    EXPECT_LT(seam, 3 * inside + 65535L);
}

// ---- every texture filter, with its defaults, on our pictures ---------------------------------------

constexpr int kW = 128;
// The size goes into the parameters, the picture buffer and the kernel call, so all three must
// take it from these constants.
constexpr int kH = 96;

struct ParamsDeleter
{
    // The block comes from calloc in DefaultParams(), so it has to go back through free; the
    // default deleter would use delete.
    void operator()(MP_Params* p) const { std::free(p); }
};
using ParamsPtr = std::unique_ptr<MP_Params, ParamsDeleter>;

// One operator of the effects XML with its controls flattened into a list. The index in rows is
// the index of the parameter row that DefaultParams() fills.
struct Operator
{
    QDomElement e;
    std::string kernel;
    std::vector<std::pair<QString, QDomElement>> rows; // value rows in parameter-row order
};

// Returns an empty list when the XML cannot be opened or parsed. The tests that use it check a
// minimum count at their end, so a missing file fails there and does not pass unnoticed.
std::vector<Operator> LoadOperators()
{
    std::vector<Operator> ops;
    QFile f(QStringLiteral(HALVERO_EFFECTS_XML));
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return ops;
    const QDomNodeList list = doc.elementsByTagName("operator");
    for (int i = 0; i < list.count(); ++i)
    {
        Operator op;
        op.e = list.at(i).toElement();
        op.kernel = op.e.attribute("kernel").toStdString();
        // The order of these kinds sets the row order, whatever the order in the XML: slider,
        // position, slider becomes slider, slider, position. Changing it would hand the kernels
        // their values in the wrong rows.
        for (const char* kind : {"slider", "position", "line", "spline", "color"})
        {
            const QDomNodeList children = op.e.elementsByTagName(kind);
            for (int j = 0; j < children.count(); ++j)
                op.rows.emplace_back(kind, children.at(j).toElement());
        }
        ops.push_back(op);
    }
    return ops;
}

// Builds the parameters a kernel gets when no control has been touched. Calloc leaves whatever is
// not set below at zero. The caller owns the result and needs a new one per operator, because
// leftovers of another operator's rows would be read as values.
ParamsPtr DefaultParams(const Operator& op)
{
    ParamsPtr P(static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params))));
    P->loopstep = 1;
    // The luma weights of Rec. 601, which add up to 1.
    P->lumr = 0.299f;
    P->lumg = 0.587f;
    P->lumb = 0.114f;
    P->previewscalingfactor = 1.0f;
    P->kernel_exponent = 4.0f;
    // 0.65 * 17.5 = 11.375, the same for both paths.
    P->cpu_loopstep_mulitplier = 0.65f * 17.5f;
    P->gpu_loopstep_mulitplier = 0.65f * 17.5f;
    P->unit_kernel_multiplier = 1.0f;
    P->width = kW;
    P->height = kH;
    P->lummin = 0.0f;
    P->lummax = 1.0f;
    int row = 0;
    for (const auto& r : op.rows)
    {
        // Advances for each control, so after the loop row equals the number of controls and names
        // the first free row.
        float* p = P->p[row++];
        const QDomElement& e = r.second;
        if (r.first == "slider")
            p[0] = e.attribute("default").toFloat();
        else if (r.first == "position")
        {
            p[0] = e.attribute("x").toFloat();
            p[1] = e.attribute("y").toFloat();
        }
        else if (r.first == "line")
        {
            p[0] = e.attribute("x1").toFloat();
            p[1] = e.attribute("y1").toFloat();
            p[2] = e.attribute("x2").toFloat();
            p[3] = e.attribute("y2").toFloat();
        }
        else if (r.first == "spline")
        {
            // The attribute counts from 1 and the table from 0. Missing or unreadable text
            // converts to 0 and is lifted to entry 1, index 0; anything above 11 takes the last
            // entry. A category above 1 counts as 1.
            const unsigned mode = std::min(e.attribute("category").toUInt(), 1u);
            const unsigned entry = std::clamp(e.attribute("default").toUInt(), 1u, 11u);
            for (int k = 0; k < 6; ++k)
            {
                // Six pairs laid flat: pair k goes to p[2k] and p[2k + 1], so the last one fills
                // p[10] and p[11].
                p[2 * k] = HDRPositionPicker::s_ppppfSplineDefaults[mode][entry - 1][k][0];
                p[2 * k + 1] = HDRPositionPicker::s_ppppfSplineDefaults[mode][entry - 1][k][1];
            }
        }
        else
        {
            // Colours start at index 2; the first two values of the row stay zero.
            p[2] = e.attribute("r").toFloat();
            p[3] = e.attribute("g").toFloat();
            p[4] = e.attribute("b").toFloat();
        }
    }
    // The row straight after the operator's own, so with three controls this is P->p[3]. The
    // parameter block must have room for one row more than the operator has controls.
    P->p[row][0] = 0.0f;
    P->p[row][1] = 100.0f;
    // Has to come after the rows are filled, since the size is worked out from the parameters.
    const int size = MP::TruncToInt(static_cast<float>(MP_UI_getKernelSize(op.kernel.c_str(), P.get())));
    // The size is held to 1..500 before the table is made, so a kernel that reports 0 still gets a
    // table of size 1.
    MP_setKernelSuperquadricTable(std::max(1, std::min(size, 500)), P.get());
    return P;
}

// Fills a slot from the generator as the texture table does: 16-bit, or the high bytes.
void FillSlot(const STextureEntry& e)
{
    std::vector<uint16_t> samples;
    int w = 0, h = 0;
    ASSERT_TRUE(TextureGenerator::Generate(e.fileName, &samples, &w, &h, 4));
    // The slot must be allocated before its pointer is asked for. The buffer matches what is
    // written below: three samples a pixel, at one byte each after the reduction or two bytes each
    // when copied.
    MP_UI_AllocTextureData(e.slot, w, h, e.eightBit ? 3 : 6, e.kind);
    void* t = MP_UI_GetTexturePointer(e.slot);
    ASSERT_NE(t, nullptr);
    if (e.eightBit)
        TextureGenerator::ReduceTo8(samples.data(), samples.size(), static_cast<unsigned char*>(t));
    else
        std::memcpy(t, samples.data(), samples.size() * 2);
}

// Returns a pointer into the table, or null for a slot that no row has.
const STextureEntry* RowOfSlot(int slot)
{
    const STextureEntry* found = nullptr;
    for (const STextureEntry& e : TextureTable::Rows())
        if (e.slot == slot)
            found = &e; // the later group wins, as in the load
    return found;
}

// Kernels with no texture slider that read fixed slotList.
const std::map<std::string, std::vector<int>> kFixedReaders = {
    {"MP_calcPixelMoon", {1}},        {"MP_calcPixelGlasStruct", {2}},
    {"MP_calcPixelCubify", {3}},      {"MP_calcPixelSnow", {32}},
    {"MP_calcPixelSoapBubbles", {40, 41, 42, 43, 44, 45}}, {"MP_calcPixelAirBubbles", {40, 41, 42, 43, 44, 45}},
};

// The family of a file: its name without the number.
std::string Stem(const std::string& name)
{
    // Cuts the four characters of ".dat", then the digits at the end: "li_glow12.dat" becomes
    // "li_glow". Digits elsewhere stay, so "2d_puzzle2.dat" becomes "2d_puzzle", and
    // "cd0_motiv_10.dat" keeps its last underscore.
    std::string s = name.substr(0, name.size() - 4);
    while (!s.empty() && s.back() >= '0' && s.back() <= '9')
        s.pop_back();
    return s;
}

// Ties the effects XML to the table in both directions: each slot within a texture slider's range
// must have a row, and each slot of the table must be reached by a slider or be listed as an
// exception below.
TEST(TextureTable, TextureSlidersOfOurDescriptionSpanOneFamilyEach)
{
    std::set<int> covered;
    int sliders = 0;
    for (const Operator& op : LoadOperators())
        for (const auto& r : op.rows)
            if (r.first == "slider" && r.second.attribute("hastexture") == "1")
            {
                ++sliders;
                const int first = r.second.attribute("min").toInt(), last = r.second.attribute("max").toInt();
                SCOPED_TRACE(op.kernel + " " + std::to_string(first) + ".." + std::to_string(last));
                std::set<std::string> stems;
                for (int slot = first; slot <= last; ++slot)
                {
                    const STextureEntry* e = RowOfSlot(slot);
                    ASSERT_NE(e, nullptr) << slot;
                    // Looks at all rows of the slot, not just the winner of RowOfSlot(), so a
                    // replaced file has to fit the family too. The group prefix is cut at the
                    // first underscore; a name without one would make substr throw.
                    for (const STextureEntry& row : TextureTable::Rows())
                        if (row.slot == slot)
                            stems.insert(Stem(row.fileName).substr(Stem(row.fileName).find('_')));
                    covered.insert(slot);
                }
                // Shared slots hold the same pictures of two groups ("2d_paper" and "an_paper").
                EXPECT_EQ(stems.size(), 1u);
            }
    EXPECT_GT(sliders, 25);
    std::set<int> expected;
    for (const STextureEntry& e : TextureTable::Rows())
        expected.insert(e.slot);
    // Slots outside the sliders' reach: those listed in kFixedReaders, and 543, which holds
    // 2d_theme04.dat. The sets are compared for equality, so a slider that starts to cover one of
    // these fails the test until the slot is taken out here.
    for (int fixed : {1, 2, 3, 32, 40, 41, 42, 43, 44, 45, 543})
        expected.erase(fixed);
    EXPECT_EQ(covered, expected);
}

// Runs each operator that reads a texture once with its default values on a synthetic picture. It
// passes if the kernel returns 0 and the picture differs afterwards; what the result looks like is
// not judged.
TEST(TextureGenerator, EveryTextureFilterRunsOnItsSlotAndChangesThePicture)
{
    // A static local, so the engine is started once per process even when the test is repeated.
    static const bool engineStarted = []
    {
        MP_UI_Init("", 2);
        return true;
    }();
    ASSERT_TRUE(engineStarted);
    std::vector<unsigned short> image(static_cast<size_t>(kW) * kH * 3);
    // A fixed seed and a generator of its own give the same noise in each run.
    unsigned state = 4711u;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c)
            {
                // The state wraps on overflow as intended. The noise is taken from the upper bits
                // because the low bits of such a generator repeat quickly.
                state = state * 1103515245u + 12345u;
                // A ramp in x, y and channel with noise on top. The largest value is 6000 + 120 *
                // 127 + 90 * 95 + 3000 * 2 + 2999 = 38789, so the cast to 16 bits loses nothing.
                image[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                    static_cast<unsigned short>(6000 + 120 * x + 90 * y + 3000 * c + ((state >> 16) % 3000u));
            }
    // Slots drawn so far, kept across the operators: a picture is generated once however many
    // filters read it, and the set tells at the end what to free.
    std::set<int> filled;
    int ran = 0;
    for (const Operator& op : LoadOperators())
    {
        std::vector<int> slotList;
        const auto fixed = kFixedReaders.find(op.kernel);
        if (fixed != kFixedReaders.end())
            slotList = fixed->second;
        for (const auto& r : op.rows)
            if (r.first == "slider" && r.second.attribute("hastexture") == "1")
            {
                const int first = r.second.attribute("min").toInt(), last = r.second.attribute("max").toInt();
                // Just the slot that the slider's default selects is filled, not the whole range
                // from min to max.
                slotList.push_back(MP::StructureTextureId(r.second.attribute("default").toFloat(), first, last));
            }
        // An operator without a texture is skipped and does not count towards ran.
        if (slotList.empty())
            continue;
        SCOPED_TRACE(op.kernel);
        for (int slot : slotList)
        {
            const STextureEntry* e = RowOfSlot(slot);
            ASSERT_NE(e, nullptr) << "slot " << slot;
            // True the first time a slot comes up, so a slot shared with an earlier operator keeps
            // its picture.
            if (filled.insert(slot).second)
                FillSlot(*e);
        }
        ParamsPtr P = DefaultParams(op);
        // The kernel works in place, with out as both source and target; image stays as it was for
        // the comparison and for the next operator.
        std::vector<unsigned short> out = image;
        EXPECT_EQ(MP_UI_executeKernel(op.kernel.c_str(), kW, kH, out.data(), out.data(), 6, 6, P.get(), -1, 0.0f,
                                      0.0f),
                  0);
        EXPECT_NE(out, image) << "the picture did not change";
        ++ran;
    }
    // Guards against a pass without work, as when the XML yields no operators or the texture
    // attribute is no longer found.
    EXPECT_GE(ran, 30);
    // The slots belong to the engine, not to this test, and would keep their memory and pictures
    // for tests that run later in the process.
    for (int slot : filled)
        MP_UI_FreeTextureData(slot);
}
} // namespace texture_generator_test
