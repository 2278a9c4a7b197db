/*
 * Expands a compact list of slot runs into one row per texture file, and answers lookups by file
 * name from the result. The group rows and the painter's rows are two separate lists, each built
 * on first use and unchanged afterwards, so pointers into them stay valid while the program runs.
 * A name lookup picks one list by the name's prefix. The loader walks the group rows only, after
 * marking the slots a group always wants.
 */
#include "io/CTextureTable.h"

#include <cstdio>
#include <unordered_map>

namespace
{
// A series of files in neighbouring slots that share everything but their number and, where
// `sizes` is set, their dimensions. Both `first` and `last` belong to the run.
struct Run
{
    ETextureGroup group;
    int first;
    int last;
    const char* stem;   // file name up to the number
    int digits;         // digits of the number; 0 for a single file named by stem alone
    int width;          // 0: sizes from `sizes`
    int height;
    int kind;
    bool halve;
    bool eightBit;
    // One {width, height} pair per slot, indexed by the distance from `first` without a bounds
    // check, so it needs at least last - first + 1 pairs. Null when the whole run has one size.
    const int (*sizes)[2];
};

// Seven pairs for slots 33 to 39: slot 34 takes the second, 768 x 1024. Widening the run means
// adding pairs here.
const int kPuzzleSizes[][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024},
                               {1024, 768}, {768, 1024}, {512, 512}};
// Twelve pairs for slots 600 to 611; the last makes slot 611 600 x 600.
const int kGlowSizes[][2] = {{1400, 1400}, {1200, 1200}, {1000, 1000}, {1200, 1200}, {1200, 1200}, {900, 900},
                             {1100, 1100}, {900, 900},   {1200, 1200}, {1100, 1100}, {1300, 1300}, {600, 600}};

// clang-format off
const Run kRuns[] = {
    {eTextures2d, 2, 2, "2d_structure", 0, 993, 993, 0, true, false, nullptr},
    {eTextures2d, 3, 3, "2d_cubes", 0, 512, 512, 0, false, false, nullptr},
    {eTextures2d, 4, 10, "2d_Fabric", 2, 512, 512, 0, true, true, nullptr},
    {eTextures2d, 11, 17, "2d_crack", 2, 512, 512, 0, true, true, nullptr},
    {eTextures2d, 18, 24, "2d_paper", 2, 512, 512, 0, true, true, nullptr},
    {eTextures2d, 25, 31, "2d_metal", 2, 512, 512, 0, true, true, nullptr},
    {eTextures2d, 33, 39, "2d_puzzle", 1, 0, 0, 0, true, true, kPuzzleSizes},
    {eTextures2d, 40, 45, "2d_bubble", 1, 128, 128, 0, false, false, nullptr},
    {eTextures2d, 46, 52, "2d_linen", 2, 512, 512, 0, true, true, nullptr},
    {eTextures2d, 400, 403, "2d_wave", 2, 1024, 1024, 0, true, true, nullptr},
    {eTextures2d, 440, 471, "2d_pbrush", 2, 64, 64, 0, false, false, nullptr},
    {eTextures2d, 510, 513, "2d_chalk", 2, 512, 512, 1, true, true, nullptr},
    {eTextures2d, 540, 543, "2d_theme", 2, 384, 384, 1, true, false, nullptr},
    {eTexturesCd0, 360, 391, "cd0_flag", 2, 1024, 768, 1, true, true, nullptr},
    {eTexturesCd0, 420, 429, "cd0_motiv_", 2, 1024, 768, 1, true, true, nullptr},
    {eTexturesCd2, 480, 497, "cd2_hwmotiv", 2, 1024, 1024, 1, true, true, nullptr},
    {eTexturesAn, 18, 24, "an_paper", 2, 512, 512, 0, true, true, nullptr},
    {eTexturesAn, 61, 67, "an_Staub", 2, 512, 512, 0, false, false, nullptr},
    {eTexturesAn, 68, 99, "an_Bokeh", 2, 64, 64, 0, false, false, nullptr},
    {eTexturesAn, 110, 139, "an_light", 2, 512, 512, 1, true, false, nullptr},
    {eTexturesAn, 140, 171, "an_tone", 2, 128, 128, 1, false, false, nullptr},
    {eTexturesAn, 200, 227, "an_stone", 2, 512, 512, 0, true, true, nullptr},
    {eTexturesAn, 240, 260, "an_vignette", 2, 320, 320, 1, true, true, nullptr},
    {eTexturesAn, 280, 291, "an_double", 2, 768, 768, 2, true, true, nullptr},
    {eTexturesAn, 300, 329, "an_frame", 2, 1024, 1024, 1, true, true, nullptr},
    {eTexturesAn, 340, 345, "an_obscura", 2, 1024, 1024, 3, false, true, nullptr},
    {eTexturesAn, 680, 689, "an_lierr", 2, 1024, 1024, 1, true, true, nullptr},
    {eTexturesNat, 1, 1, "nat_moon", 0, 1000, 1000, 0, true, true, nullptr},
    {eTexturesNat, 32, 32, "nat_snow", 0, 576, 640, 1, false, false, nullptr},
    {eTexturesNat, 520, 527, "nat_fog", 2, 512, 512, 1, true, true, nullptr},
    {eTexturesLi, 600, 611, "li_glow", 2, 0, 0, 1, true, true, kGlowSizes},
    {eTexturesLi, 630, 639, "li_border", 2, 1000, 1000, 1, true, true, nullptr},
    {eTexturesLi, 660, 677, "li_bokeh", 2, 64, 64, 0, false, false, nullptr},
    {eTexturesLi, 680, 689, "li_lierr", 2, 1024, 1024, 1, true, true, nullptr},
    {eTexturesLi, 720, 737, "li_firework", 2, 512, 512, 1, true, true, nullptr},
    {eTexturesLi, 760, 767, "li_spot", 2, 600, 600, 1, false, true, nullptr},
};
// clang-format on

std::vector<STextureEntry> BuildRows()
{
    std::vector<STextureEntry> rows;
    // Groups come out in enum order however the runs are listed, but slot order within a group
    // rests on its runs being listed by ascending slot.
    for (int g = 0; g < eTextureGroups; ++g)
        for (const Run& r : kRuns)
        {
            if (r.group != g)
                continue;
            for (int slot = r.first; slot <= r.last; ++slot)
            {
                // Counts from 0 while file numbers count from 1: slot 10 in the run starting at 4
                // gives 6, hence "2d_Fabric07.dat".
                const int i = slot - r.first;
                char number[16] = "";
                // The digit count is the zero-padded minimum width. With 0 digits the number stays
                // empty and slot 2 becomes "2d_structure.dat".
                if (r.digits > 0)
                    std::snprintf(number, sizeof number, "%0*d", r.digits, i + 1);
                // The entry has no default values, so every field must be set here; a field added
                // to the struct needs a line here and in PainterRows.
                STextureEntry e;
                e.group = r.group;
                e.slot = slot;
                e.fileName = std::string(r.stem) + number + ".dat";
                e.width = r.sizes ? r.sizes[i][0] : r.width;
                e.height = r.sizes ? r.sizes[i][1] : r.height;
                // Three 16-bit samples, also for rows reduced to 8 bits, since this describes the
                // file and not the loaded slot.
                e.itemSize = 6;
                e.kind = r.kind;
                e.halve = r.halve;
                e.eightBit = r.eightBit;
                e.index = i;
                rows.push_back(e);
            }
        }
    return rows;
}
} // namespace

namespace TextureTable
{
const std::vector<STextureEntry>& Rows()
{
    static const std::vector<STextureEntry> rows = BuildRows();
    return rows;
}

// Kept apart from Rows() so that LoadAll never meets these entries.
const std::vector<STextureEntry>& PainterRows()
{
    static const std::vector<STextureEntry> rows = []
    {
        std::vector<STextureEntry> r;
        for (int i = 0; i < 64; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "sp_texture%02d.dat", i + 1);
            STextureEntry e;
            e.group = eTextures2d;
            e.slot = 800 + i;
            e.fileName = name;
            e.width = e.height = i < 32 ? 512 : 256;
            e.itemSize = 6;
            e.kind = 1;
            e.halve = false;
            e.eightBit = true;
            e.index = i;
            r.push_back(e);
        }
        return r;
    }();
    return rows;
}

const STextureEntry* Find(const std::string& fileName)
{
    // A name shorter than the prefix simply compares unequal. A run whose stem began with this
    // prefix could never be found, as this branch does not fall through to the map.
    if (fileName.compare(0, 10, "sp_texture") == 0)
    {
        for (const STextureEntry& e : PainterRows())
            if (e.fileName == fileName)
                return &e;
        return nullptr;
    }
    static const std::unordered_map<std::string, size_t> byName = []
    {
        std::unordered_map<std::string, size_t> m;
        const std::vector<STextureEntry>& rows = Rows();
        // The map holds positions in Rows(); emplace would keep the earlier row if two shared a
        // name.
        for (size_t i = 0; i < rows.size(); ++i)
            m.emplace(rows[i].fileName, i);
        return m;
    }();
    const auto it = byName.find(fileName);
    return it == byName.end() ? nullptr : &Rows()[it->second];
}

const char* GroupKey(ETextureGroup group)
{
    // Indexed by the enum value, so the order must follow ETextureGroup. The range test below also
    // turns away eTextureGroups itself.
    static const char* const keys[eTextureGroups] = {"textures_2d", "textures_cd0", "textures_cd2",
                                                     "textures_an", "textures_nat", "textures_li"};
    return group >= 0 && group < eTextureGroups ? keys[group] : "";
}

std::vector<int> FixedSlots(ETextureGroup group)
{
    if (group == eTextures2d)
        return {2, 3, 40, 41, 42, 43, 44, 45};
    if (group == eTexturesNat)
        return {32, 1};
    // The other groups force nothing: their rows load only into slots already marked as needed.
    return {};
}
} // namespace TextureTable
