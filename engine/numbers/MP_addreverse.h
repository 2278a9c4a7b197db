// The chunk tasks of the reverse-and-add drivers (MP_MT_AddReverse, MP_MT_AddReverse4Bit in MP_calc.h)
// and the record they read. Every task adds digits [y_start, y_end) of N + reverse(N) into the result
// as if no carry came in from below and stores its outgoing carry in carries[slice_index]; the driver
// ripples the stored carries afterwards. The tasks differ only in how many digits a step handles and
// whether they go through the caller's pair tables; all of them give the same digits and carries.
#pragma once

#include <cstdint>

#include "runtime/kernelthreads.h"

namespace MP
{
constexpr int kAddReverseChunks = 200;

struct AddReverseTask
{
    const uint8_t* digits = nullptr;       // N, least significant digit first (plain or two a byte)
    uint8_t* result = nullptr;             // N + reverse(N), same form, room for n + 1 digits
    int n = 0;                             // digit count of N
    const uint16_t* pairResults = nullptr; // plain form: two sum digits, lower one in the low byte
    const uint8_t* pairCarries = nullptr;  // plain form: carry out of the pair
    const uint8_t* pairTable = nullptr;    // packed form: two bytes an entry, packed digits and carry
    uint8_t digitOf[20] = {};              // single-digit table: s mod 10 for s = a + b + carry
    uint8_t carryOf[20] = {};              // ... and its carry
    uint8_t carries[kAddReverseChunks] = {};
};

// Fills the single-digit table of the record.
void AddReverseDigitTable(AddReverseTask* task);
} // namespace MP

// Plain form (one digit a byte).
void MP_Task_AddReverse0(TaskFuncParams tp); // digit by digit
void MP_Task_AddReverse1(TaskFuncParams tp); // 32 digits a step through the pair tables (the driver's)
void MP_Task_AddReverse2(TaskFuncParams tp); // 8 digits a step through the pair tables
void MP_Task_AddReverse3(TaskFuncParams tp); // 8 digits a step, single digits
void MP_Task_AddReverse4(TaskFuncParams tp); // 32 digits a step, single digits

// Packed form (two digits a byte); chunk starts are even.
void MP_Task_AddReverse0_4Bit(TaskFuncParams tp); // digit by digit
void MP_Task_AddReverse1_4Bit(TaskFuncParams tp); // 8 digits a step, single digits
void MP_Task_AddReverse2_4Bit(TaskFuncParams tp); // 32 digits a step, single digits
void MP_Task_AddReverse3_4Bit(TaskFuncParams tp); // 8 digits a step through the pair table
void MP_Task_AddReverse3Table_4Bit(
    TaskFuncParams tp); // 32 digits a step through the pair table (the driver's)
