// The effect texture table: which raw texture file fills which engine texture slot, at which size and
// in which memory layout, grouped by the add-on texture flag that switches the file on.
#pragma once

#include <string>
#include <vector>

// The six texture groups in load order; a later group's file wins a slot that two groups share.
enum ETextureGroup
{
    eTextures2d = 0,
    eTexturesCd0,
    eTexturesCd2,
    eTexturesAn,
    eTexturesNat,
    eTexturesLi,
    eTextureGroups
};

struct STextureEntry
{
    ETextureGroup group;
    int slot;
    std::string fileName; // without folder, ending in ".dat"
    int width;
    int height;
    int itemSize; // bytes per pixel in the file: 6
    int kind;     // 0..3, read by the texture preview
    bool halve;   // kept for the table's completeness; this build never halves
    bool eightBit; // reduced to 8-bit RGB after loading
    int index;     // 0-based position of the file within its run ("..01" is 0)
};

namespace TextureTable
{
// The 455 rows, grouped and in slot order within each group.
const std::vector<STextureEntry>& Rows();
// The selective painter's own 64 textures for slots 800 to 863, "sp_texture01.dat" to "sp_texture64.dat":
// 800..831 at 512 x 512, 832..863 at 256 x 256, kind 1, reduced to 8 bits. They belong to no add-on
// group (their group field is unused): the painter loads them itself, one at a time.
const std::vector<STextureEntry>& PainterRows();
// The row of a file name (the table's or the painter's); null when neither has it.
const STextureEntry* Find(const std::string& fileName);
// The add-on key of a group ("textures_2d" ...).
const char* GroupKey(ETextureGroup group);
// The slots a group marks as needed itself, in marking order (2d: 2, 3, 40..45; nat: 32, 1).
std::vector<int> FixedSlots(ETextureGroup group);
} // namespace TextureTable
