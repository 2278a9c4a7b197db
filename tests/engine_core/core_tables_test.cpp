// Lookup tables, texture slots, the scratch buffer and the math helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "MP_calc.h"

namespace
{
// Checks the engine's global tables, texture slots and scratch buffer, then its small math helpers
// and debug counters. The fixture initialises the engine once for the suite, and after each test
// it frees every texture block and the scratch buffer, so a test starts without blocks left by the
// one before. Type, item size and needed marks of a slot are not cleared by that, so a test must
// set what it reads. The math and counter tests use no fixture. Most float checks compare exactly,
// so each expected value repeats the operations in the order that gives the same rounding.
class EngineTables : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init("", 2); }
    void TearDown() override
    {
        MP_UI_FreeTexturesData();
        MP_ClearBuffer();
    }
};

TEST_F(EngineTables, LookupTablesHoldTheirFormulasAtTheEndsAndInside)
{
    // Both ends, their neighbours and the two entries around the middle.
    for (int i : {0, 1, 2, 255, 32767, 32768, 65534, 65535})
    {
        SCOPED_TRACE(i);
        const float f = static_cast<float>(i);
        EXPECT_EQ(MP_exp_table[i], expf(f / -65535.0f));
        EXPECT_EQ(MP_sqrt_table[i], sqrtf(f / 65535.0f));
        EXPECT_EQ(MP_qurt_table[i], sqrtf(sqrtf(f / 65535.0f)));
        // This is log2(1 + i/65535), which is 0 at index 0; the table stores 0.001 there instead.
        // Index 1 keeps its true value of about 0.000022, so the table does not rise steadily at
        // its start.
        const float v = logf(1.0f + f / 65535.0f) / logf(2.0f);
        EXPECT_EQ(MP_log2_table[i], v > 0.0f ? v : 0.001f);
    }
    EXPECT_EQ(MP_log2_table[0], 0.001f);
    EXPECT_EQ(MP_log2_table[65535], 1.0f);
    EXPECT_EQ(MP_exp_table[0], 1.0f);
    EXPECT_EQ(MP_exp_table[65535], expf(-1.0f));
    EXPECT_EQ(MP_sqrt_table[65535], 1.0f);
    EXPECT_EQ(MP_qurt_table[65535], 1.0f);
}

TEST_F(EngineTables, ClampingTableCoversTheSigned17BitRange)
{
    // An entry is its index minus 65536, held within -32767 to 32767. Index 32770 gives -32766,
    // while 32768 would give -32768 and is raised to -32767; at the top, 98304 would give 32768
    // and is cut to 32767.
    const int cases[][2] = {{0, -32767},     {1, -32767},     {32768, -32767}, {32769, -32767},
                            {32770, -32766}, {65535, -1},     {65536, 0},      {65537, 1},
                            {98302, 32766},  {98303, 32767},  {98304, 32767},  {131071, 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(MP_brtemp_table[c[0]], c[1]) << c[0];
}

TEST_F(EngineTables, ScratchTablesHaveTheirSizes)
{
    // sizeof sees the element count only while these are true arrays; turned into pointers, they
    // would fail here. 131200 is 131072 + 128 and 65664 is 65536 + 128.
    EXPECT_EQ(sizeof(MP_temp_table) / sizeof(float), 131200u);
    EXPECT_EQ(sizeof(MP_temp4_table) / sizeof(float), 131200u);
    EXPECT_EQ(sizeof(MP_itemp_table) / sizeof(int32_t), 131200u);
    EXPECT_EQ(sizeof(MP_temp2_table) / sizeof(float), 65664u);
    EXPECT_EQ(sizeof(MP_temp3_table) / sizeof(float), 65664u);
    EXPECT_EQ(sizeof(MP_temp5_table) / sizeof(float), 65664u);
    EXPECT_EQ(sizeof(MP_itemp2_table) / sizeof(int32_t), 65664u);
    EXPECT_EQ(sizeof(localexp) / sizeof(float), 1001u * 1001u);
    EXPECT_EQ(sizeof(MP_mwtemp_table) / sizeof(int16_t), 65536u);
    EXPECT_EQ(sizeof(MP_litemp_table) / sizeof(float), 65536u);
    EXPECT_EQ(sizeof(MP_eptemp_table) / sizeof(float), 65536u);
}

TEST_F(EngineTables, ScratchBufferOnlyGrows)
{
    void* a = MP_UpdateBuffer(1000);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(MP_buffer_size, 1000u);
    EXPECT_EQ(MP_UpdateBuffer(100), a); // large enough: the same block
    EXPECT_EQ(MP_UpdateBuffer(1000), a);
    EXPECT_EQ(MP_buffer_size, 1000u);
    void* b = MP_UpdateBuffer(5000);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MP_buffer_size, 5000u);
    // Touches the last byte, so a block shorter than the reported capacity shows up under a memory
    // checker.
    static_cast<char*>(b)[4999] = 1; // the whole block is usable

    MP_ClearBuffer();
    EXPECT_EQ(MP_buffer, nullptr);
    EXPECT_EQ(MP_buffer_size, 0u);
    EXPECT_NE(MP_UpdateBuffer(100), nullptr); // allocates again
    // The capacity is the size just asked for, not the earlier 5000, so clearing really forgets
    // the old block.
    EXPECT_EQ(MP_buffer_size, 100u);
    MP_ClearBuffer();
    MP_ClearBuffer(); // harmless without a block
}

TEST_F(EngineTables, ScratchBufferReportsExhaustedMemoryAsNull)
{
    ASSERT_NE(MP_UpdateBuffer(64), nullptr);
    // More than the address space: the old block is given up and the capacity is 0.
    EXPECT_EQ(MP_UpdateBuffer(UINT64_MAX), nullptr);
    EXPECT_EQ(MP_buffer, nullptr);
    EXPECT_EQ(MP_buffer_size, 0u);
    // A failed request leaves no lasting error: pointer and capacity are back in the empty state,
    // from which a normal request works.
    EXPECT_NE(MP_UpdateBuffer(64), nullptr);
}

TEST_F(EngineTables, TextureSlotsAllocateFreeAndCount)
{
    MP_UI_AllocTextureData(5, 4, 3, 6, 2);
    ASSERT_NE(MP_UI_GetTexturePointer(5), nullptr);
    EXPECT_EQ(MP_UI_GetTextureSizeX(5), 4);
    EXPECT_EQ(MP_UI_GetTextureSizeY(5), 3);
    EXPECT_EQ(MP_UI_GetTextureItemsize(5), 6);
    EXPECT_EQ(MP_UI_GetTextureTyp(5), 2);
    // Last byte of the block: 4 x 3 x 6 = 72 bytes, so index 71.
    static_cast<unsigned char*>(MP_UI_GetTexturePointer(5))[4 * 3 * 6 - 1] = 7;

    MP_UI_AllocTextureData(1023, 10, 10, 3, 1);
    // 1023 is the last valid slot. The total is in bytes over all slots: 72 + 300 = 372.
    EXPECT_EQ(MP_UI_GetTextureMemory(), 4.0 * 3 * 6 + 10.0 * 10 * 3);

    // Allocating again frees the old block first.
    MP_UI_AllocTextureData(5, 2, 2, 3, 4);
    EXPECT_EQ(MP_UI_GetTextureSizeX(5), 2);
    EXPECT_EQ(MP_UI_GetTextureTyp(5), 4);
    // Slot 5 now counts 12 bytes instead of 72, giving 312; a sum that kept the old block would
    // give 384.
    EXPECT_EQ(MP_UI_GetTextureMemory(), 2.0 * 2 * 3 + 10.0 * 10 * 3);

    // Freeing one slot resets all its fields.
    MP_UI_FreeTextureData(5);
    EXPECT_EQ(MP_UI_GetTexturePointer(5), nullptr);
    EXPECT_EQ(MP_UI_GetTextureSizeX(5), -1);
    EXPECT_EQ(MP_UI_GetTextureSizeY(5), -1);
    EXPECT_EQ(MP_UI_GetTextureTyp(5), -1);
    // An emptied slot reports item size 0, whereas an index outside the slots reports -1.
    EXPECT_EQ(MP_UI_GetTextureItemsize(5), 0);
    MP_UI_FreeTextureData(5); // an empty slot is not touched

    // Freeing all slots keeps type and item size.
    MP_UI_FreeTexturesData();
    EXPECT_EQ(MP_UI_GetTexturePointer(1023), nullptr);
    EXPECT_EQ(MP_UI_GetTextureSizeX(1023), -1);
    EXPECT_EQ(MP_UI_GetTextureSizeY(1023), -1);
    EXPECT_EQ(MP_UI_GetTextureTyp(1023), 1);
    EXPECT_EQ(MP_UI_GetTextureItemsize(1023), 3);
    // Slot 1023 still has item size 3 and sizes of -1, whose plain product would be 3, so the
    // total must not count empty slots that way.
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
}

TEST_F(EngineTables, SetTextureDataHandsTheBlockToTheSlot)
{
    MP_UI_AllocTextureData(9, 1, 1, 6, 5);
    // The caller frees the old block before it hands over a new one.
    free(MP_UI_GetTexturePointer(9));
    // Ownership passes to the slot with the next call, so the test must not free this block
    // itself. It comes from malloc, the counterpart of the free used on the old block above.
    void* block = malloc(8 * 8 * 3);
    MP_UI_SetTextureData(9, 8, 8, block, 3);
    EXPECT_EQ(MP_UI_GetTexturePointer(9), block);
    EXPECT_EQ(MP_UI_GetTextureSizeX(9), 8);
    EXPECT_EQ(MP_UI_GetTextureSizeY(9), 8);
    EXPECT_EQ(MP_UI_GetTextureItemsize(9), 3);
    EXPECT_EQ(MP_UI_GetTextureTyp(9), 5); // the kind stays
    // TearDown frees the block through the slot; a leak or a double free fails under the sanitizers.
}

TEST_F(EngineTables, TextureIndicesOutsideTheSlotsAreRefused)
{
    // The nearest invalid index on each side, plus the int limits, where arithmetic on the index
    // before the range check could overflow.
    for (int index : {-1, 1024, INT_MIN, INT_MAX})
    {
        SCOPED_TRACE(index);
        MP_UI_AllocTextureData(index, 4, 4, 6, 1);
        MP_UI_SetTextureNeeded(index, 1);
        void* block = malloc(16);
        MP_UI_SetTextureData(index, 2, 2, block, 4); // refused: the block stays ours
        free(block);
        MP_UI_FreeTextureData(index);
        EXPECT_EQ(MP_UI_GetTexturePointer(index), nullptr);
        EXPECT_EQ(MP_UI_GetTextureSizeX(index), -1);
        EXPECT_EQ(MP_UI_GetTextureSizeY(index), -1);
        EXPECT_EQ(MP_UI_GetTextureTyp(index), -1);
        EXPECT_EQ(MP_UI_GetTextureItemsize(index), -1);
        // The needed mark reads as 0 for a bad index, even after the attempt to set it to 1; the
        // other getters give -1 or null.
        EXPECT_EQ(MP_UI_GetTextureNeeded(index), 0);
    }
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
}

TEST_F(EngineTables, TextureSizesThatDoNotFitAreRefused)
{
    struct SizeCase
    {
        int x, y, item;
    };
    // The first would wrap to a small 32-bit product; the others exceed the address space or are
    // negative.
    const SizeCase cases[] = {
        {1 << 30, 1 << 30, 8},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, 4},
        {-4, 4, 6},
        {4, -4, 6},
        {4, 4, -6},
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.item);
        // Fills the slot first, so the checks below show that a refused request also gives up the
        // block already there.
        MP_UI_AllocTextureData(7, 2, 2, 6, 3);
        ASSERT_NE(MP_UI_GetTexturePointer(7), nullptr);
        MP_UI_AllocTextureData(7, c.x, c.y, c.item, 8);
        EXPECT_EQ(MP_UI_GetTexturePointer(7), nullptr);
        EXPECT_EQ(MP_UI_GetTextureSizeX(7), -1);
        EXPECT_EQ(MP_UI_GetTextureSizeY(7), -1);
        // Only requires that the refused type 8 was not stored; whether the slot keeps 3 or resets
        // to -1 is left open.
        EXPECT_NE(MP_UI_GetTextureTyp(7), 8);
    }
}

TEST_F(EngineTables, TextureNeededFlagsAndReset)
{
    // The mark is set before the slot has a block, so it does not depend on an allocation.
    MP_UI_SetTextureNeeded(3, 1);
    EXPECT_EQ(MP_UI_GetTextureNeeded(3), 1);
    MP_UI_AllocTextureData(3, 1, 1, 1, 0);
    MP_UI_FreeTexturesData(); // frees, keeps the needed mark
    EXPECT_EQ(MP_UI_GetTextureNeeded(3), 1);
    // Runs after the blocks are freed, so the test does not depend on what a reset does with a
    // block still held. Unlike freeing, it also clears the needed marks.
    MP_UI_InitTexturesData();
    for (int i : {0, 3, 1023})
    {
        EXPECT_EQ(MP_UI_GetTextureNeeded(i), 0);
        EXPECT_EQ(MP_UI_GetTexturePointer(i), nullptr);
        EXPECT_EQ(MP_UI_GetTextureSizeX(i), -1);
        EXPECT_EQ(MP_UI_GetTextureSizeY(i), -1);
    }
}

TEST(MathHelpers, RoundingClampingAndSigns)
{
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3; adding 0.5 and truncating
    // would turn -2.5 into -2.
    const float roundCases[][2] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {-0.4f, 0}, {0.0f, 0}, {7.0f, 7}};
    for (const auto& c : roundCases)
        EXPECT_EQ(MP_f2int(c[0]), static_cast<int>(c[1])) << c[0];

    EXPECT_EQ(MP_clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(MP_clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(MP_clamp(0.3f, 0.0f, 1.0f), 0.3f);
    // Both bounds are inclusive, as needed for clamping an index to 0..7 in an array of eight.
    EXPECT_EQ(MP_iclamp(7, 0, 7), 7);
    EXPECT_EQ(MP_iclamp(8, 0, 7), 7);
    EXPECT_EQ(MP_iclamp(-1, 0, 7), 0);
    EXPECT_EQ(MP_sign(-0.1f), -1.0f);
    EXPECT_EQ(MP_sign(0.0f), 0.0f);
    EXPECT_EQ(MP_sign(3.0f), 1.0f);
    EXPECT_EQ(MP_imin(3, -2), -2);
    EXPECT_EQ(MP_imax(3, -2), 3);

    float a = 1, b = 2;
    MP_swapf(&a, &b);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST(MathHelpers, VectorsAndScaling)
{
    // A zero vector has no direction; the result is about 1/sqrt(3) on each axis, a vector of
    // nearly unit length, instead of a division by zero.
    const MP_float3 z = MP_normalize(0, 0, 0);
    EXPECT_EQ(z.x, 0.57735f);
    EXPECT_EQ(z.y, 0.57735f);
    EXPECT_EQ(z.z, 0.57735f);
    const MP_float3 n = MP_normalize(3, 0, 4);
    // Written as a product with the reciprocal because 3.0f / 5.0f may round differently and the
    // comparison is exact.
    EXPECT_EQ(n.x, 3.0f * (1.0f / 5.0f));
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 4.0f * (1.0f / 5.0f));
    EXPECT_EQ(MP_length(3, 0, 4), 5.0f);
    EXPECT_EQ(MP_dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    // The longer sides decide: 1000 / 4000 = 0.25, although 500 / 3000 is only 0.17. The scaled
    // height of 750 therefore exceeds the 500 given.
    EXPECT_EQ(MP_UI_GetPreviewScalingFactorFromResolution(4000, 3000, 1000, 500), 0.25f);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactorFromResolution(3000, 4000, 600, 1000), 0.25f);
    EXPECT_EQ(MP_log2(8.0f), logf(8.0f) / logf(2.0f));
    EXPECT_EQ(MP_logb(100.0f, 10.0f), logf(100.0f) / logf(10.0f));
}

TEST(MathHelpers, ArrayLookupsClampToTheArray)
{
    // 3 x 2 array of triples and of single values.
    const float triples[] = {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52};
    const float values[] = {0, 1, 2, 3, 4, 5};
    struct LookupCase
    {
        float x, y;
        int index;
    };
    // The index is row x 3 + column, with fractions dropped and both coordinates clamped: (1.5,
    // 1.9) is row 1, column 1, so 4, and (99, 99) ends at row 1, column 2, so 5.
    const LookupCase cases[] = {{0, 0, 0},      {2.9f, 0, 2},  {1.5f, 1.9f, 4}, {-3, -3, 0},
                                {99, 99, 5},    {-0.5f, 1, 3}, {2, -1, 2}};
    for (const LookupCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        const MP_float3 t = MP_tex2D(triples, c.x, c.y, 3.0f, 2.0f);
        // Each triple starts at three times the index of its single value, so one expected index
        // serves both lookups.
        EXPECT_EQ(t.x, triples[c.index * 3]);
        EXPECT_EQ(t.y, triples[c.index * 3 + 1]);
        EXPECT_EQ(t.z, triples[c.index * 3 + 2]);
        EXPECT_EQ(MP_val2D(values, c.x, c.y, 3.0f, 2.0f), values[c.index]);
    }
}

TEST(DebugCounters, ClearAndPrint)
{
    // The counters are global, so they are cleared before their output is compared with zeros.
    MP_C1C9_CLEAR();
    testing::internal::CaptureStdout();
    MP_C1C9_PRINT();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "c1:0\r\nc2:0\r\nc3:0\r\nc4:0\r\nc5:0\r\nc6:0\r\nc7:0\r\nc8:0\r\nc9:0\r\n");
}
} // namespace
