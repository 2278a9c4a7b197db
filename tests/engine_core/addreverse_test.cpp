// Reverse-and-add on long decimal numbers: both forms against a plain digit-by-digit sum, on the
// calling thread and in chunks on the pool, with carries that cross chunk ends and pass the top digit;
// every chunk task against the chunk sum; the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "engine_test_support.h"
#include "numbers/MP_addreverse.h"

namespace
{
using Digits = std::vector<uint8_t>;

// The pair tables from their definition: two neighbouring digits of each operand as one little-endian
// 16-bit value, index a + b + carry. Every index must be defined once only.
struct PairTables
{
    std::vector<uint16_t> results = std::vector<uint16_t>(MP_ADDREVERSE_PAIR_ENTRIES, 0xFFFF);
    std::vector<uint8_t> carries = std::vector<uint8_t>(MP_ADDREVERSE_PAIR_ENTRIES, 0xFF);
    std::vector<uint8_t> packed = std::vector<uint8_t>(2 * MP_ADDREVERSE_PAIR_ENTRIES, 0xFF);

    PairTables()
    {
        for (int a0 = 0; a0 < 10; ++a0)
            for (int a1 = 0; a1 < 10; ++a1)
                for (int b0 = 0; b0 < 10; ++b0)
                    for (int b1 = 0; b1 < 10; ++b1)
                        for (int c = 0; c < 2; ++c)
                        {
                            const int idx = (a0 | (a1 << 8)) + (b0 | (b1 << 8)) + c;
                            const int s0 = a0 + b0 + c;
                            const int s1 = a1 + b1 + s0 / 10;
                            const uint16_t r = static_cast<uint16_t>((s0 % 10) | ((s1 % 10) << 8));
                            const uint8_t co = static_cast<uint8_t>(s1 / 10);
                            EXPECT_TRUE(results[idx] == 0xFFFF || (results[idx] == r && carries[idx] == co));
                            results[idx] = r;
                            carries[idx] = co;
                            packed[2 * idx] = static_cast<uint8_t>((s0 % 10) | ((s1 % 10) << 4));
                            packed[2 * idx + 1] = co;
                        }
    }
};

const PairTables& Tables()
{
    static const PairTables t;
    return t;
}

// N + reverse(N), n or n + 1 digits.
Digits Reference(const Digits& d)
{
    const size_t n = d.size();
    Digits out(n);
    int c = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const int s = d[i] + d[n - 1 - i] + c;
        out[i] = static_cast<uint8_t>(s % 10);
        c = s / 10;
    }
    if (c)
        out.push_back(1);
    return out;
}

std::vector<uint8_t> Pack(const Digits& d, size_t digitsRoom)
{
    std::vector<uint8_t> p((digitsRoom + 1) / 2, 0);
    for (size_t i = 0; i < d.size(); ++i)
        p[i / 2] |= static_cast<uint8_t>(d[i] << ((i & 1) * 4));
    return p;
}

Digits Unpack(const std::vector<uint8_t>& p, size_t n)
{
    Digits d(n);
    for (size_t i = 0; i < n; ++i)
        d[i] = (p[i / 2] >> ((i & 1) * 4)) & 0x0F;
    return d;
}

Digits RandomDigits(size_t n, uint32_t seed)
{
    Digits d(n);
    for (auto& x : d)
    {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<uint8_t>((seed >> 16) % 10);
    }
    if (d.back() == 0)
        d.back() = 7;
    return d;
}

// Every digit pair of the sum is 9 except the lowest, which carries: the carry ripples through the
// whole number, across every chunk end, and out past the top digit.
Digits RippleDigits(size_t n)
{
    Digits d(n);
    for (size_t i = 0; i < n / 2; ++i)
    {
        d[i] = static_cast<uint8_t>((i * 7 + 3) % 10);
        d[n - 1 - i] = static_cast<uint8_t>(9 - d[i]);
    }
    if (n % 2)
        d[n / 2] = 5; // 5 + 5 carries in the middle
    else
    {
        d[0] = 9;
        d[n - 1] = 9; // 9 + 9 carries at the bottom; the top pair gives 19
    }
    return d;
}

// Both drivers; the digit n slot starts with a marker so an untouched slot shows.
void ExpectBothForms(const Digits& d, bool withTables = true)
{
    const Digits want = Reference(d);
    const int n = static_cast<int>(d.size());
    const int grown = want.size() > d.size() ? 1 : 0;
    const PairTables& t = Tables();

    Digits plain(d.size() + 1, 0xEE);
    EXPECT_EQ(MP_MT_AddReverse(d.data(), plain.data(), n, withTables ? t.results.data() : nullptr,
                               withTables ? t.carries.data() : nullptr),
              grown);
    EXPECT_EQ(Digits(plain.begin(), plain.begin() + want.size()), want);
    if (!grown)
    {
        EXPECT_EQ(plain[d.size()], 0xEE);
    }

    const std::vector<uint8_t> packedIn = Pack(d, d.size());
    std::vector<uint8_t> packedOut((d.size() + 2) / 2, 0);
    if (d.size() % 2 == 0)
        packedOut.back() = 0xEE;
    EXPECT_EQ(
        MP_MT_AddReverse4Bit(packedIn.data(), packedOut.data(), n, withTables ? t.packed.data() : nullptr),
        grown);
    EXPECT_EQ(Unpack(packedOut, want.size()), want);
    if (!grown && d.size() % 2 == 0)
    {
        EXPECT_EQ(packedOut.back(), 0xEE);
    }
}

class ThreadCount
{
public:
    explicit ThreadCount(int n) : m_saved(MP_UI_GetIdealThreadCount()) { MP_UI_SetIdealThreadCount(n); }
    ~ThreadCount() { MP_UI_SetIdealThreadCount(m_saved); }

private:
    int m_saved;
};

struct AddReverseTest : ::testing::Test
{
    void SetUp() override { testsupport::InitEngineOnce(); }
};

TEST_F(AddReverseTest, ShortNumbers)
{
    struct Case
    {
        Digits n;
        Digits sum;
        int grown;
    };
    const Case cases[] = {
        {{0}, {0}, 0},
        {{5}, {0, 1}, 1},
        {{9, 8}, {7, 8, 1}, 1}, // 89 + 98 = 187
        {{2, 1}, {3, 3}, 0},    // 12 + 21 = 33
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.n));
        ASSERT_EQ(Reference(c.n), c.sum);
        EXPECT_EQ(Reference(c.n).size() > c.n.size() ? 1 : 0, c.grown);
        ExpectBothForms(c.n);
    }
}

TEST_F(AddReverseTest, LongNumbersSingleThreadedAndChunked)
{
    // 3200 digits stay on the calling thread, 3201 and more are chunked; odd and even lengths.
    const size_t lengths[] = {9, 33, 3200, 3201, 3202, 5003};
    for (int threads : {1, 2, 8})
    {
        ThreadCount tc(threads);
        for (size_t n : lengths)
        {
            SCOPED_TRACE(::testing::Message() << "n " << n << " threads " << threads);
            ExpectBothForms(RandomDigits(n, static_cast<uint32_t>(n)));
            const Digits ripple = RippleDigits(n);
            ASSERT_EQ(Reference(ripple).size(), n + 1);
            ExpectBothForms(ripple);
        }
    }
}

TEST_F(AddReverseTest, WithoutPairTablesTheDigitsAreTheSame)
{
    for (size_t n : {40u, 3201u})
    {
        ExpectBothForms(RandomDigits(n, 11), false);
        ExpectBothForms(RippleDigits(n), false);
    }
}

// Every chunk task adds its range with no carry coming in and leaves its carry in its slot.
TEST_F(AddReverseTest, EveryChunkTaskGivesTheChunkSum)
{
    struct Task
    {
        TaskFunc f;
        bool packed;
        const char* name;
    };
    const Task tasks[] = {
        {MP_Task_AddReverse0, false, "0"},          {MP_Task_AddReverse1, false, "1"},
        {MP_Task_AddReverse2, false, "2"},          {MP_Task_AddReverse3, false, "3"},
        {MP_Task_AddReverse4, false, "4"},          {MP_Task_AddReverse0_4Bit, true, "0_4Bit"},
        {MP_Task_AddReverse1_4Bit, true, "1_4Bit"}, {MP_Task_AddReverse2_4Bit, true, "2_4Bit"},
        {MP_Task_AddReverse3_4Bit, true, "3_4Bit"}, {MP_Task_AddReverse3Table_4Bit, true, "3Table_4Bit"},
    };
    struct Range
    {
        int start, end;
    };
    // Lengths below, at and past the 8- and 32-digit steps; odd starts only for the plain form.
    const Range ranges[] = {{0, 1}, {0, 8}, {16, 47}, {32, 96}, {100, 171}, {500, 999}, {7, 40}, {993, 999}};
    const PairTables& t = Tables();
    for (const Digits& d : {RandomDigits(999, 5), RippleDigits(999), RippleDigits(998)})
    {
        const int n = static_cast<int>(d.size());
        for (const Task& task : tasks)
            for (const Range& r : ranges)
            {
                if (task.packed && (r.start & 1))
                    continue;
                if (r.end > n)
                    continue;
                SCOPED_TRACE(::testing::Message() << task.name << " [" << r.start << ", " << r.end << ")");
                Digits want(d.size(), 0);
                int c = 0;
                for (int i = r.start; i < r.end; ++i)
                {
                    const int s = d[i] + d[n - 1 - i] + c;
                    want[i] = static_cast<uint8_t>(s % 10);
                    c = s / 10;
                }
                const std::vector<uint8_t> packedIn = Pack(d, d.size());
                Digits plainOut(d.size() + 1, 0);
                std::vector<uint8_t> packedOut((d.size() + 2) / 2, 0);
                MP::AddReverseTask rec;
                MP::AddReverseDigitTable(&rec);
                rec.digits = task.packed ? packedIn.data() : d.data();
                rec.result = task.packed ? packedOut.data() : plainOut.data();
                rec.n = n;
                rec.pairResults = t.results.data();
                rec.pairCarries = t.carries.data();
                rec.pairTable = t.packed.data();
                rec.carries[17] = 0xAA;
                TaskFuncParams tp;
                tp.vars = &rec;
                tp.slice_index = 17;
                tp.y_start = r.start;
                tp.y_end = r.end;
                task.f(tp);
                const Digits got =
                    task.packed ? Unpack(packedOut, d.size()) : Digits(plainOut.begin(), plainOut.end() - 1);
                EXPECT_EQ(got, want);
                EXPECT_EQ(rec.carries[17], c);
            }
    }
}

TEST_F(AddReverseTest, RefusedInputLeavesTheResultAlone)
{
    const PairTables& t = Tables();
    Digits d = {1, 2, 3};
    Digits out(4, 0xEE);
    EXPECT_EQ(MP_MT_AddReverse(nullptr, out.data(), 3, t.results.data(), t.carries.data()), -2);
    EXPECT_EQ(MP_MT_AddReverse(d.data(), nullptr, 3, t.results.data(), t.carries.data()), -2);
    EXPECT_EQ(MP_MT_AddReverse(d.data(), out.data(), 0, t.results.data(), t.carries.data()), -7);
    d[1] = 10; // not a decimal digit: it would index past the tables
    EXPECT_EQ(MP_MT_AddReverse(d.data(), out.data(), 3, t.results.data(), t.carries.data()), -2);
    EXPECT_EQ(out, Digits(4, 0xEE));

    std::vector<uint8_t> packed = {0x21, 0x0C}; // digits 1, 2, 12
    std::vector<uint8_t> packedOut(2, 0xEE);
    EXPECT_EQ(MP_MT_AddReverse4Bit(packed.data(), packedOut.data(), 3, t.packed.data()), -2);
    EXPECT_EQ(MP_MT_AddReverse4Bit(packed.data(), packedOut.data(), -1, t.packed.data()), -7);
    EXPECT_EQ(packedOut, std::vector<uint8_t>(2, 0xEE));
}
} // namespace
