// One reverse-and-add step, N + reverse(N), on decimal numbers of any length. Short numbers are added
// on the calling thread; from 3201 digits on the number is cut into 200 chunks that the pool adds as
// if no carry came in, and the stored chunk carries are rippled upwards afterwards.
//
// Digit i of the sum is digits[i] + digits[n - 1 - i] + carry, the carry moving towards higher
// indices. Pair tables are indexed by a + b + carry, a and b being two neighbouring digits as one
// little-endian 16-bit value (lower digit in the low byte): low digit sum + 256 x high digit sum,
// 0 .. 19 + 256 x 18. The packed form spreads its two nibbles into the same index, because packed
// bytes added as they stand let a low-nibble sum of 16 .. 19 run into the high nibble and the index
// would no longer tell the two digits apart.
#include "numbers/MP_addreverse.h"

#include <algorithm>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::AddReverseTask;

// Numbers shorter than this are added on the calling thread.
constexpr int kChunkedFrom = 3201;

MP::AddReverseTask TaskParamsV;

// ---- plain form: one digit a byte -------------------------------------------------------------------

struct Plain
{
    static int Get(const uint8_t* p, int i) { return p[i]; }
    static void Set(uint8_t* p, int i, int d) { p[i] = static_cast<uint8_t>(d); }

    static int Single(const AddReverseTask& t, int i, int c)
    {
        const int s = t.digits[i] + t.digits[t.n - 1 - i] + c;
        t.result[i] = t.digitOf[s];
        return t.carryOf[s];
    }
    // Digits i and i + 1 through the pair tables.
    static int Pair(const AddReverseTask& t, int i, int c)
    {
        const int a = t.digits[i] | (t.digits[i + 1] << 8);
        const int b = t.digits[t.n - 1 - i] | (t.digits[t.n - 2 - i] << 8);
        const int idx = a + b + c;
        const uint16_t r = t.pairResults[idx];
        t.result[i] = static_cast<uint8_t>(r & 0xFF);
        t.result[i + 1] = static_cast<uint8_t>(r >> 8);
        return t.pairCarries[idx];
    }
    static bool PairAt(int) { return true; }
};

// ---- packed form: two digits a byte, the even index in the low nibble ---------------------------

struct Packed
{
    static int Get(const uint8_t* p, int i) { return (p[i >> 1] >> ((i & 1) * 4)) & 0x0F; }
    static void Set(uint8_t* p, int i, int d)
    {
        uint8_t& b = p[i >> 1];
        b = (i & 1) ? static_cast<uint8_t>((b & 0x0F) | (d << 4)) : static_cast<uint8_t>((b & 0xF0) | d);
    }

    static int Single(const AddReverseTask& t, int i, int c)
    {
        const int s = Get(t.digits, i) + Get(t.digits, t.n - 1 - i) + c;
        Set(t.result, i, t.digitOf[s]);
        return t.carryOf[s];
    }
    // Digits i and i + 1 (i even: one whole result byte) through the pair table.
    static int Pair(const AddReverseTask& t, int i, int c)
    {
        const uint8_t own = t.digits[i >> 1];
        const int a = (own & 0x0F) | ((own >> 4) << 8);
        const int b = Get(t.digits, t.n - 1 - i) | (Get(t.digits, t.n - 2 - i) << 8);
        const int idx = a + b + c;
        t.result[i >> 1] = t.pairTable[2 * idx];
        return t.pairTable[2 * idx + 1];
    }
    static bool PairAt(int i) { return (i & 1) == 0; }
};

// Adds digits [first, end) with no incoming carry, `step` digits a step while that many remain (in
// pairs through the tables when `table`), the rest digit by digit; returns the outgoing carry.
template <class Form, int step, bool table> int AddRange(const AddReverseTask& t, int first, int end)
{
    int c = 0;
    int i = first;
    if (table && !Form::PairAt(i) && i < end)
        c = Form::Single(t, i++, c);
    for (; end - i >= step; i += step)
    {
        if (table)
            for (int j = 0; j < step; j += 2)
                c = Form::Pair(t, i + j, c);
        else
            for (int j = 0; j < step; ++j)
                c = Form::Single(t, i + j, c);
    }
    for (; i < end; ++i)
        c = Form::Single(t, i, c);
    return c;
}

template <class Form, int step, bool table> void ChunkTask(const TaskFuncParams& tp)
{
    AddReverseTask& t = *static_cast<AddReverseTask*>(tp.vars);
    t.carries[tp.slice_index] = static_cast<uint8_t>(AddRange<Form, step, table>(t, tp.y_start, tp.y_end));
}

// Refuses digits outside 0 .. 9: they would index past the digit and pair tables.
template <class Form> bool DigitsValid(const uint8_t* digits, int n)
{
    for (int i = 0; i < n; ++i)
        if (Form::Get(digits, i) > 9)
            return false;
    return true;
}

// Chunk k of 200 ends at min(n, trunc((k + 1) n 0.005)), in the packed form on a multiple of 16 so
// that no two chunks share a byte; the last one ends at n.
int ChunkEnd(int k, int n, bool packed)
{
    if (k == MP::kAddReverseChunks - 1)
        return n;
    int end = std::min(n, static_cast<int>(static_cast<float>(k + 1) * static_cast<float>(n) * 0.005f));
    if (packed)
        end &= ~15;
    return end;
}

template <class Form>
int AddReverse(const uint8_t* digits, uint8_t* result, int n, const uint16_t* pairResults,
               const uint8_t* pairCarries, const uint8_t* pairTable, TaskFunc chunkTask)
{
    if (!digits || !result)
        return -2;
    if (n < 1)
        return -7;
    if (!DigitsValid<Form>(digits, n))
        return -2;
    const bool packed = chunkTask == MP_Task_AddReverse3Table_4Bit;
    const bool haveTables = packed ? pairTable != nullptr : (pairResults && pairCarries);

    MP::EngineLock lock;
    if (n < kChunkedFrom)
    {
        AddReverseTask t;
        MP::AddReverseDigitTable(&t);
        t.digits = digits;
        t.result = result;
        t.n = n;
        t.pairResults = pairResults;
        t.pairCarries = pairCarries;
        t.pairTable = pairTable;
        // Plain: 8 digits a step through the pair tables; packed: digit by digit.
        const int carry =
            (!packed && haveTables) ? AddRange<Form, 8, true>(t, 0, n) : AddRange<Form, 1, false>(t, 0, n);
        if (carry)
            Form::Set(result, n, 1);
        return carry;
    }

    AddReverseTask& t = TaskParamsV;
    MP::AddReverseDigitTable(&t);
    t.digits = digits;
    t.result = result;
    t.n = n;
    t.pairResults = pairResults;
    t.pairCarries = pairCarries;
    t.pairTable = pairTable;
    std::fill(std::begin(t.carries), std::end(t.carries), uint8_t{0});
    // Without the caller's tables the single-digit task gives the same digits.
    const TaskFunc task = haveTables ? chunkTask : (packed ? MP_Task_AddReverse0_4Bit : MP_Task_AddReverse0);

    int ends[MP::kAddReverseChunks];
    TaskFuncParams tp;
    tp.vars = &t;
    int start = 0;
    for (int k = 0; k < MP::kAddReverseChunks; ++k)
    {
        const int end = ChunkEnd(k, n, packed);
        ends[k] = std::max(start, end);
        if (end > start)
        {
            tp.slice_index = k;
            tp.y_start = start;
            tp.y_end = end;
            C_AddTask(task, tp);
            start = end;
        }
    }
    C_WaitTasks();

    // Highest chunk first; a carry ripples until a digit absorbs it or it passes the top digit.
    int grown = 0;
    for (int k = MP::kAddReverseChunks - 1; k >= 0; --k)
    {
        if (!t.carries[k])
            continue;
        int pos = ends[k];
        for (; pos < n; ++pos)
        {
            const int d = Form::Get(result, pos) + 1;
            if (d < 10)
            {
                Form::Set(result, pos, d);
                break;
            }
            Form::Set(result, pos, 0);
        }
        if (pos >= n)
        {
            Form::Set(result, n, 1);
            grown = 1;
        }
    }
    return grown;
}
} // namespace

namespace MP
{
void AddReverseDigitTable(AddReverseTask* task)
{
    for (int s = 0; s < 20; ++s)
    {
        task->digitOf[s] = static_cast<uint8_t>(s % 10);
        task->carryOf[s] = s >= 10 ? 1 : 0;
    }
}
} // namespace MP

void MP_Task_AddReverse0(TaskFuncParams tp)
{
    ChunkTask<Plain, 1, false>(tp);
}
void MP_Task_AddReverse1(TaskFuncParams tp)
{
    ChunkTask<Plain, 32, true>(tp);
}
void MP_Task_AddReverse2(TaskFuncParams tp)
{
    ChunkTask<Plain, 8, true>(tp);
}
void MP_Task_AddReverse3(TaskFuncParams tp)
{
    ChunkTask<Plain, 8, false>(tp);
}
void MP_Task_AddReverse4(TaskFuncParams tp)
{
    ChunkTask<Plain, 32, false>(tp);
}

void MP_Task_AddReverse0_4Bit(TaskFuncParams tp)
{
    ChunkTask<Packed, 1, false>(tp);
}
void MP_Task_AddReverse1_4Bit(TaskFuncParams tp)
{
    ChunkTask<Packed, 8, false>(tp);
}
void MP_Task_AddReverse2_4Bit(TaskFuncParams tp)
{
    ChunkTask<Packed, 32, false>(tp);
}
void MP_Task_AddReverse3_4Bit(TaskFuncParams tp)
{
    ChunkTask<Packed, 8, true>(tp);
}
void MP_Task_AddReverse3Table_4Bit(TaskFuncParams tp)
{
    ChunkTask<Packed, 32, true>(tp);
}

int MP_MT_AddReverse(const uint8_t* digits, uint8_t* result, int n, const uint16_t* pairResults,
                     const uint8_t* pairCarries)
{
    return AddReverse<Plain>(digits, result, n, pairResults, pairCarries, nullptr, MP_Task_AddReverse1);
}

int MP_MT_AddReverse4Bit(const uint8_t* digits, uint8_t* result, int n, const uint8_t* pairTable)
{
    return AddReverse<Packed>(digits, result, n, nullptr, nullptr, pairTable, MP_Task_AddReverse3Table_4Bit);
}
