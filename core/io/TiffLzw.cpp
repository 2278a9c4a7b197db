#include "io/TiffLzw.h"

#include <algorithm>
#include <cstring>

namespace TiffLzw
{
namespace
{
constexpr uint32_t kClear = 256, kEnd = 257, kFirst = 258;
constexpr uint32_t kMinBits = 9;
constexpr uint32_t kFullAt = 4094; // the next free code at which the table restarts
constexpr long kCheckGap = 10000;  // input bytes between two looks at the compression ratio

// The string table: open addressing on prefix code << 8 | byte. A slot holds the string's code, 0
// when empty (no string has code 0); keyOf holds each code's key. The table has 64 K slots for at
// most 3836 strings, so that a probe rarely meets another string's slot: each meeting costs a
// mispredicted branch.
//
// Each byte's lookup waits for the one before it (its key holds the code found there), so the home
// slot is cheap to reach from the prefix code: the code xor the byte spread over the index, which
// the input gives ahead of time. Codes made one after another would fill runs of neighbouring slots,
// so probes go on in strides across the table.
constexpr uint32_t kSlotBits = 16, kStride = 0x1235;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

struct STable
{
    uint16_t slot[1 << kSlotBits];
    uint32_t keyOf[1 << 12];
};

inline uint32_t Home(uint32_t prefix, uint32_t byte)
{
    return prefix ^ (byte * 0x1010u & kSlotMask);
}

inline void StoreBigEndian32(unsigned char* p, uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    std::memcpy(p, b, 4);
}

// Codes packed most significant bit first into acc, bits of them not yet out. The next four bytes are
// stored with every code, and the output moves on by four once 32 bits are complete, so that the
// packing takes no branch.
inline void PutCode(uint32_t code, uint32_t width, unsigned char** op, uint64_t* acc, uint32_t* bits)
{
    *acc = (*acc << width) | code;
    *bits += width;
    StoreBigEndian32(*op, static_cast<uint32_t>(*acc >> ((*bits - 32) & 63)));
    *op += 4 * (*bits >> 5);
    *bits &= 31;
}

// The code width while next is the next free code.
inline uint32_t Width(uint32_t next)
{
    return 32u - static_cast<uint32_t>(__builtin_clz(next));
}

// The compression ratio test: input to output (24.8 fixed point); when it stops improving the table
// restarts.
struct SRatio
{
    long checkpoint = kCheckGap, ratio = 0;

    __attribute__((noinline)) bool Worse(long incount, long outcount)
    {
        checkpoint = incount + kCheckGap;
        long rat;
        if (incount > 0x007fffff)
        {
            rat = outcount >> 8;
            rat = rat == 0 ? 0x7fffffff : incount / rat;
        }
        else
            rat = (incount << 8) / outcount;
        if (rat <= ratio)
            return true;
        ratio = rat;
        return false;
    }
};

// The encoder's state from one table generation to the next.
struct SCoder
{
    unsigned char* op;
    uint64_t acc;
    uint32_t bits;
    uint32_t next; // the next free code
    long base;     // the input count at position p is p - base
    long mark;     // the bits written where the ratio's output count starts
    long due;      // the position at which the ratio test is due
    SRatio ratio;
};

// One table generation, whose first string starts at position i. Returns the position at which the
// table restarted, the byte there starting the next generation's first string, or n when the input
// ended with the last string's code out.
__attribute__((noinline)) size_t RunGeneration(STable& t, const unsigned char* in, size_t n, size_t i,
                                               SCoder& c, const unsigned char* out)
{
    std::memset(t.slot, 0, sizeof t.slot);
    unsigned char* op = c.op;
    uint64_t acc = c.acc;
    uint32_t bits = c.bits, next = c.next;
    const auto put = [&](uint32_t code, uint32_t width) { PutCode(code, width, &op, &acc, &bits); };
    size_t restart = n;
    uint32_t ent = in[i]; // the code of the string so far
    // The code width held from one widening to the next rather than worked out for every code: the
    // string end's path is the one the processor takes most often, and its own test for a full
    // table or a due ratio test also catches the next power of two.
    uint32_t width = Width(next), widen = std::min(1u << width, kFullAt);
    // The byte at p: the string goes on, or its code goes out and the byte starts the next one. True
    // when the table restarts there: when it is full, or when the ratio test (which comes with codes
    // that do not widen the codes) says so. A code that widens the codes only renews width.
    const auto step = [&](size_t p) __attribute__((always_inline))->bool
    {
        const uint32_t byte = in[p], key = (ent << 8) | byte;
        uint32_t h = Home(ent, byte), s;
        while ((s = t.slot[h]) != 0 && t.keyOf[s] != key)
            h = (h + kStride) & kSlotMask;
        if (s != 0)
        {
            ent = s;
            return false;
        }
        put(ent, width);
        t.slot[h] = static_cast<uint16_t>(next);
        t.keyOf[next] = key;
        ent = byte;
        ++next;
        if (__builtin_expect((next == widen) | (static_cast<long>(p) >= c.due), 0))
        {
            if (next != kFullAt && static_cast<long>(p) < c.due)
            {
                width = Width(next);
                widen = std::min(1u << width, kFullAt);
                return false;
            }
            const long incount = static_cast<long>(p) - c.base;
            const long written = static_cast<long>(op - out) * 8 + static_cast<long>(bits);
            const bool again =
                next == kFullAt || ((next & (next - 1)) != 0 && c.ratio.Worse(incount, written - c.mark));
            if (again)
            {
                c.ratio.ratio = 0;
                c.base = static_cast<long>(p);
                c.mark = written;
                put(kClear, Width(next));
                next = kFirst;
                restart = p;
            }
            c.due = c.base + c.ratio.checkpoint;
            width = Width(next);
            widen = std::min(1u << width, kFullAt);
            return again;
        }
        return false;
    };
    // Each of the six byte positions of a 16-bit RGB pixel (of two 8-bit ones) goes through its own
    // copy of the step, so that the branch predictor tells their string ends apart: in predicted
    // samples a string mostly ends before a low byte and mostly goes on over a high one, and the
    // channels differ. Strips start at a pixel.
    size_t p = i + 1;
    bool restarted = false;
    while (!restarted && p < n && p % 6 != 0)
        restarted = step(p++);
    for (; !restarted && p + 6 <= n; p += 6)
        restarted = step(p) || step(p + 1) || step(p + 2) || step(p + 3) || step(p + 4) || step(p + 5);
    while (!restarted && p < n)
        restarted = step(p++);
    if (restart == n)
        put(ent, Width(next));
    c.op = op;
    c.acc = acc;
    c.bits = bits;
    c.next = next;
    return restart;
}
} // namespace

size_t EncodedBound(size_t n)
{
    // Every byte costs at most one code of 12 bits, plus a clear every few thousand codes, the first
    // clear, the end code, the flush and the four bytes the code packing writes ahead.
    return n + n / 2 + n / 256 + 16;
}

void Encode(const unsigned char* in, size_t n, std::vector<unsigned char>* out)
{
    out->resize(EncodedBound(n));
    out->resize(Encode(in, n, out->data()));
}

size_t Encode(const unsigned char* in, size_t n, unsigned char* out)
{
    static thread_local std::vector<STable> store(1);
    STable& t = store[0];

    unsigned char* op = out;
    uint64_t acc = 0;
    uint32_t bits = 0;
    const auto put = [&](uint32_t code, uint32_t width) { PutCode(code, width, &op, &acc, &bits); };

    uint32_t endWidth = kMinBits;
    if (n > 0)
    {
        put(kClear, kMinBits);
        SCoder c{op, acc, bits, kFirst, -1, 0, 0, SRatio()};
        c.due = c.base + c.ratio.checkpoint;
        for (size_t at = 0; at < n;)
            at = RunGeneration(t, in, n, at, c, out);
        op = c.op;
        acc = c.acc;
        bits = c.bits;
        uint32_t next = c.next;
        // The end code takes the width the last string's table entry would need.
        ++next;
        endWidth = Width(next);
        if (next == kFullAt)
        {
            put(kClear, Width(next - 1));
            endWidth = kMinBits;
        }
    }
    put(kEnd, endWidth);
    while (bits >= 8)
    {
        bits -= 8;
        *op++ = static_cast<unsigned char>(acc >> bits);
    }
    if (bits > 0)
        *op++ = static_cast<unsigned char>(acc << (8 - bits));
    return static_cast<size_t>(op - out);
}

void PredictRows8(unsigned char* samples, int width, int rows)
{
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < rows; ++y)
    {
        unsigned char* r = samples + static_cast<size_t>(y) * row;
        for (size_t i = row; i-- > 3;)
            r[i] = static_cast<unsigned char>(r[i] - r[i - 3]);
    }
}

void PredictRows16(const uint16_t* samples, uint16_t* predicted, int width, int rows)
{
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < rows; ++y)
    {
        const uint16_t* __restrict r = samples + static_cast<size_t>(y) * row;
        uint16_t* __restrict d = predicted + static_cast<size_t>(y) * row;
        for (size_t i = 0; i < row && i < 3; ++i)
            d[i] = r[i];
        for (size_t i = 3; i < row; ++i)
            d[i] = static_cast<uint16_t>(r[i] - r[i - 3]);
    }
}
} // namespace TiffLzw
