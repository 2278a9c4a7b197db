// The engine's lookup tables, shared scratch tables, texture slots and scratch buffer.
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_system.h"

#include <cstdio>
#include <cstdlib>

// Defines the process-wide storage that the engine's calculations share, with the routines that
// manage the parts whose size changes. The tables are fixed arrays, zero at program start and not
// filled here. Texture slots are parallel arrays joined by one index: a slot is initialised, given
// a block by allocation or by adoption, queried, then freed. The scratch buffer is a single block
// that grows on demand and stays until it is cleared. Routines that change a block's pointer take
// the engine lock, except the initialiser; the getters read without it.
float MP_exp_table[MP_TABLE_SIZE];
float MP_sqrt_table[MP_TABLE_SIZE];
float MP_qurt_table[MP_TABLE_SIZE];
float MP_log2_table[MP_TABLE_SIZE];
int16_t MP_brtemp_table[2 * MP_TABLE_SIZE];

unsigned short MP_pic_colorcicle[MP_PIC_COLORCIRCLE_SIZE * MP_PIC_COLORCIRCLE_SIZE * 3];
unsigned short MP_pic_mandelbrot[MP_PIC_MANDELBROT_SIZE * MP_PIC_MANDELBROT_SIZE * 3];

// One copy serves the whole process, so two users at once would overwrite each other's
// intermediate values.
float MP_temp_table[MP_TEMP_TABLE_SIZE];
float MP_temp4_table[MP_TEMP_TABLE_SIZE];
int32_t MP_itemp_table[MP_TEMP_TABLE_SIZE];
float MP_temp2_table[MP_TEMP2_TABLE_SIZE];
float MP_temp3_table[MP_TEMP2_TABLE_SIZE];
float MP_temp5_table[MP_TEMP2_TABLE_SIZE];
int32_t MP_itemp2_table[MP_TEMP2_TABLE_SIZE];
float localexp[MP_LOCALEXP_SIDE * MP_LOCALEXP_SIDE];
int16_t MP_mwtemp_table[MP_TABLE_SIZE];
float MP_litemp_table[MP_TABLE_SIZE];
float MP_eptemp_table[MP_TABLE_SIZE];

// ---------------------------------------------------------------------------------------------------
// Texture slots

void* MP_texturePointer[MP_TEXTURE_SLOTS];
int MP_textureSizeX[MP_TEXTURE_SLOTS];
int MP_textureSizeY[MP_TEXTURE_SLOTS];
int MP_textureTyp[MP_TEXTURE_SLOTS];
int MP_textureItemsize[MP_TEXTURE_SLOTS];
int MP_textureNeeded[MP_TEXTURE_SLOTS];

namespace
{
bool ValidTexture(int index)
{
    return index >= 0 && index < MP_TEXTURE_SLOTS;
}
} // namespace

// Clears the pointers without freeing them and without the lock, so it belongs before any slot
// owns a block.
void MP_UI_InitTexturesData()
{
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
    {
        MP_texturePointer[i] = nullptr;
        MP_textureNeeded[i] = 0;
        MP_textureSizeX[i] = -1;
        MP_textureSizeY[i] = -1;
    }
}

// The slot routines that free or replace a block hold the engine lock: a filter reads the blocks
// while it runs, and a block freed under it would be read after its release.
void MP_UI_AllocTextureData(int index, int sizeX, int sizeY, int itemSize, int type)
{
    if (!ValidTexture(index))
        return;
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_UI_AllocTextureData");
    // Runs before the size checks, so a refused request still empties the slot, and old and new
    // blocks never exist together. The callee takes the engine lock again on this thread, so that
    // lock has to be re-entrant.
    MP_UI_FreeTextureData(index);
    // The byte count is formed in 64 bits; negative sizes and counts beyond the address space are
    // refused, leaving the slot empty like a failed allocation.
    if (sizeX < 0 || sizeY < 0 || itemSize < 0)
        return;
    uint64_t bytes = 0;
    // For example, 65536 x 65536 x 6 would wrap in 32 bits but gives 25769803776 here.
    if (__builtin_mul_overflow(static_cast<uint64_t>(sizeX), static_cast<uint64_t>(sizeY), &bytes) ||
        __builtin_mul_overflow(bytes, static_cast<uint64_t>(itemSize), &bytes) ||
        bytes > static_cast<uint64_t>(PTRDIFF_MAX))
        return;
    void* block = malloc(static_cast<size_t>(bytes));
    MP_texturePointer[index] = block;
    // Recorded only for a real block, so a failed malloc does not give an empty slot new
    // dimensions.
    if (block)
    {
        MP_textureSizeX[index] = sizeX;
        MP_textureSizeY[index] = sizeY;
        MP_textureTyp[index] = type;
        MP_textureItemsize[index] = itemSize;
    }
}

// Adopts the caller's block rather than copying it. The slot later passes the pointer to free(),
// so it must come from the malloc family and must not be freed elsewhere.
void MP_UI_SetTextureData(int index, int sizeX, int sizeY, void* data, int itemSize)
{
    if (!ValidTexture(index))
        return;
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_UI_SetTextureData");
    MP_texturePointer[index] = data;
    MP_textureSizeX[index] = sizeX;
    MP_textureSizeY[index] = sizeY;
    MP_textureItemsize[index] = itemSize;
}

void MP_UI_FreeTextureData(int index)
{
    if (!ValidTexture(index))
        return;
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_UI_FreeTextureData");
    // An empty slot returns early, which makes a repeated call harmless. The needed flag survives
    // a free.
    if (!MP_texturePointer[index])
        return;
    free(MP_texturePointer[index]);
    MP_texturePointer[index] = nullptr;
    MP_textureSizeX[index] = -1;
    MP_textureSizeY[index] = -1;
    MP_textureTyp[index] = -1;
    MP_textureItemsize[index] = 0;
}

void MP_UI_FreeTexturesData()
{
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_UI_FreeTexturesData");
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
    {
        free(MP_texturePointer[i]);
        MP_texturePointer[i] = nullptr;
        MP_textureSizeX[i] = -1;
        MP_textureSizeY[i] = -1;
    }
}

// The slot keeps ownership: the pointer dangles once the slot is freed or allocated anew.
void* MP_UI_GetTexturePointer(int index)
{
    return ValidTexture(index) ? MP_texturePointer[index] : nullptr;
}

int MP_UI_GetTextureSizeX(int index)
{
    return ValidTexture(index) ? MP_textureSizeX[index] : -1;
}

int MP_UI_GetTextureSizeY(int index)
{
    return ValidTexture(index) ? MP_textureSizeY[index] : -1;
}

int MP_UI_GetTextureTyp(int index)
{
    return ValidTexture(index) ? MP_textureTyp[index] : -1;
}

int MP_UI_GetTextureItemsize(int index)
{
    return ValidTexture(index) ? MP_textureItemsize[index] : -1;
}

// A bad index yields 0, the same value an initialised slot starts with, not the -1 of the size
// getters.
int MP_UI_GetTextureNeeded(int index)
{
    return ValidTexture(index) ? MP_textureNeeded[index] : 0;
}

void MP_UI_SetTextureNeeded(int index, int flag)
{
    if (ValidTexture(index))
        MP_textureNeeded[index] = flag;
}

// Sums bytes in double, so the product cannot overflow int: a 6000 x 4000 slot with 6-byte items
// adds 144000000.
double MP_UI_GetTextureMemory()
{
    double total = 0.0;
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
    {
        // Empty slots must be skipped: their sizes of -1 x -1 would multiply to a positive area.
        if (MP_texturePointer[i])
            total += static_cast<double>(MP_textureSizeY[i]) * static_cast<double>(MP_textureSizeX[i]) *
                     static_cast<double>(MP_textureItemsize[i]);
    }
    return total;
}

// ---------------------------------------------------------------------------------------------------
// Scratch buffer

// Both routines hold the engine lock, so a clear from one thread waits until the operation that uses
// the block on another thread has finished. The capacity is an atomic for the timing lines that read
// it without the lock.
void* MP_buffer = nullptr;
// Zero exactly when MP_buffer is null.
std::atomic<uint64_t> MP_buffer_size{0};

// Returns a block of at least the requested size, or null on failure. Growing discards the old
// contents and invalidates pointers from earlier calls.
void* MP_UpdateBuffer(uint64_t bytes)
{
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_UpdateBuffer");
    // The block never shrinks here: with 100 MB held, a 60 MB request reuses it and a 150 MB
    // request replaces it.
    if (MP_buffer_size.load(std::memory_order_relaxed) >= bytes)
        return MP_buffer;
    // Freed before the new malloc, so the peak is one block, not two.
    free(MP_buffer);
    MP_buffer = bytes <= static_cast<uint64_t>(PTRDIFF_MAX)
                    ? MP::AdviseHugePages(malloc(static_cast<size_t>(bytes)), static_cast<size_t>(bytes))
                    : nullptr;
    // Storing 0 after a failure makes the next non-zero request try again instead of returning
    // null as if it fitted.
    MP_buffer_size.store(MP_buffer ? bytes : 0, std::memory_order_relaxed);
    return MP_buffer;
}

void MP_ClearBuffer()
{
    MP::EngineLock lock;
    MP::ProbeEngineLock("MP_ClearBuffer");
    free(MP_buffer);
    MP_buffer = nullptr;
    // Must be reset along with the pointer, or the next MP_UpdateBuffer would take the old
    // capacity as still present.
    MP_buffer_size.store(0, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------------
// Array lookups

MP_float3 MP_tex2D(const float* texture, float x, float y, float w, float h)
{
    // Coordinates truncate toward zero and clamp to the edges, without interpolation. With w = 100
    // and h = 50, x = 120.7 and y = 2.9 give column 99, row 2 and float offset (2 * 100 + 99) * 3
    // = 897. Both w and h must be at least 1, otherwise the upper bound becomes negative.
    const int iw = static_cast<int>(w);
    const int row = MP_imin(MP_imax(static_cast<int>(y), 0), static_cast<int>(h) - 1);
    const int col = MP_imin(MP_imax(static_cast<int>(x), 0), iw - 1);
    const float* p = texture + (static_cast<int64_t>(row) * iw + col) * 3;
    return {p[0], p[1], p[2]};
}

float MP_val2D(const float* values, float x, float y, float w, float h)
{
    const int iw = static_cast<int>(w);
    const int row = MP_imin(MP_imax(static_cast<int>(y), 0), static_cast<int>(h) - 1);
    const int col = MP_imin(MP_imax(static_cast<int>(x), 0), iw - 1);
    // One float per cell, so the index has no factor of 3; the 64-bit product keeps large arrays
    // from overflowing int.
    return values[static_cast<int64_t>(row) * iw + col];
}

// ---------------------------------------------------------------------------------------------------
// Debug counters

namespace
{
long long c1, c2, c3, c4, c5, c6, c7, c8, c9;
}

void MP_C1C9_CLEAR()
{
    c1 = c2 = c3 = c4 = c5 = c6 = c7 = c8 = c9 = 0;
}

// Printing leaves the values as they are; only MP_C1C9_CLEAR sets them back to 0.
void MP_C1C9_PRINT()
{
    printf("c1:%lld\r\n", c1);
    printf("c2:%lld\r\n", c2);
    printf("c3:%lld\r\n", c3);
    printf("c4:%lld\r\n", c4);
    printf("c5:%lld\r\n", c5);
    printf("c6:%lld\r\n", c6);
    printf("c7:%lld\r\n", c7);
    printf("c8:%lld\r\n", c8);
    printf("c9:%lld\r\n", c9);
}
