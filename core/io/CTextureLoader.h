// Fills the engine's texture slots from the effect texture table: for every row of a switched-on
// group whose slot some operator needs, the file from the add-on texture folder, else from the
// program's texture folder, else the generator's picture; each slot is made in a block of its own and
// handed to the engine under the engine lock, so the load may run beside the user interface.
//
// A load in progress is announced through a gate: post-processing runs wait at the gate before they
// take the engine lock, so they always see every slot of the load.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

#include "io/CTextureTable.h"

namespace TextureLoader
{
struct SFolders
{
    QString addonTextures;   // the add-on texture folder, with a closing "/"
    QString programTextures; // the program's texture folder, with a closing "/"
};

// The picture of a row found in neither folder, drawn into w x h x 3 zeroed samples. Null leaves the
// slot black. The default is the texture generator.
using PictureSource = void (*)(const STextureEntry& row, uint16_t* samples);
void SetPictureSource(PictureSource source);
PictureSource DefaultPictureSource();
// Threads the generator works with (at least 1): a load draws that many pictures at once, one thread
// each; a row loaded alone is drawn with all of them.
void SetGeneratorThreads(int threads);

// Marks the group's own slots and loads every row of each switched-on group whose slot is needed at
// its turn in group order; of the rows of one slot only the last (a later group's file wins the slot).
// With the generator as the picture source the rows are drawn on the generator's threads at once,
// else one after the other. Stops between rows once `cancel` is set. Returns false when cancelled.
bool LoadAll(const bool groups[eTextureGroups], const SFolders& folders, const std::atomic<bool>* cancel = nullptr);
// One row: nothing when its slot is not needed. The block is zero-filled first, so a short or missing
// file never leaves undefined memory; at most w x h x 6 bytes of a file are read.
void LoadOne(const STextureEntry& row, const SFolders& folders);
// Every slot emptied; needed marks stay.
void FreeAll();
// Marks the engine's slots first..last (clipped to the table) as needed: a later load fills them.
void MarkNeeded(int first, int last);

// The gate: Begin before a load is started (also on another thread), End when it is over; Wait blocks
// while a load is announced. Begin and End nest.
void BeginLoad();
void EndLoad();
void WaitForLoad();
bool IsLoading();
} // namespace TextureLoader
