#include "TiffLzw.h"

#include <cstring>

namespace TiffLzw
{
namespace
{
constexpr uint32_t kClear = 256, kEnd = 257, kFirst = 258;
constexpr int kMinBits = 9, kMaxBits = 12;
constexpr int kFullAt = (1 << kMaxBits) - 2; // the next free code at which the table restarts
constexpr long kCheckGap = 10000;            // input bytes between two looks at the compression ratio

// Open addressing on key = prefix code << 8 | byte: 2^14 slots for at most 3838 strings, so a probe
// rarely goes past its first slot. A slot holds the string's code, 0 when empty (no string has code 0),
// and a second table the key of each code. The slots take 32 KB, which stay in the first-level cache,
// and a hit hands on the code from the slot itself while its key is checked beside it.
constexpr int kSlotBits = 14;
constexpr uint32_t kSlots = 1u << kSlotBits;

// Codes packed most significant bit first, written out four bytes at a time.
struct BitWriter
{
    unsigned char* op;
    uint64_t acc = 0;
    int bits = 0;
    int width = kMinBits;

    void Put(uint32_t code)
    {
        acc = (acc << width) | code;
        bits += width;
        if (bits >= 32)
        {
            bits -= 32;
            const uint32_t v = static_cast<uint32_t>(acc >> bits);
            op[0] = static_cast<unsigned char>(v >> 24);
            op[1] = static_cast<unsigned char>(v >> 16);
            op[2] = static_cast<unsigned char>(v >> 8);
            op[3] = static_cast<unsigned char>(v);
            op += 4;
        }
    }

    // The remaining bits, the last byte padded with zeros.
    void Flush()
    {
        while (bits >= 8)
        {
            bits -= 8;
            *op++ = static_cast<unsigned char>(acc >> bits);
        }
        if (bits > 0)
            *op++ = static_cast<unsigned char>(acc << (8 - bits));
        bits = 0;
    }
};
} // namespace

size_t EncodedBound(size_t n)
{
    // Every byte costs at most one code of 12 bits, plus a clear every few thousand codes, the first
    // clear, the end code and the flush.
    return n + n / 2 + n / 256 + 16;
}

void Encode(const unsigned char* in, size_t n, std::vector<unsigned char>* out)
{
    out->resize(EncodedBound(n));
    out->resize(Encode(in, n, out->data()));
}

size_t Encode(const unsigned char* in, size_t n, unsigned char* out)
{
    static thread_local std::vector<uint16_t> table(kSlots);
    static thread_local std::vector<uint32_t> keyTable(1u << kMaxBits);
    uint16_t* slots = table.data();
    uint32_t* keyOf = keyTable.data();
    std::memset(slots, 0, kSlots * sizeof(uint16_t));

    BitWriter w{out};
    if (n > 0)
    {
        w.Put(kClear);
        uint32_t next = kFirst; // the next free code
        uint32_t maxCode = 511; // the largest code of the present width
        long incount = 1, outcount = kMinBits, checkpoint = kCheckGap, ratio = 0;
        uint32_t ent = in[0];
        const auto restart = [&]
        {
            std::memset(slots, 0, kSlots * sizeof(uint16_t));
            ratio = 0;
            incount = 0;
            outcount = 0;
            next = kFirst;
            w.Put(kClear);
            outcount += w.width;
            w.width = kMinBits;
            maxCode = 511;
        };
        for (size_t i = 1; i < n; ++i)
        {
            const uint32_t c = in[i];
            ++incount;
            const uint32_t key = (ent << 8) | c;
            uint32_t h = (key * 2654435761u) >> (32 - kSlotBits);
            uint32_t s;
            while ((s = slots[h]) != 0 && keyOf[s] != key)
                h = (h + 1) & (kSlots - 1);
            if (s != 0)
            {
                ent = s;
                continue;
            }
            w.Put(ent);
            outcount += w.width;
            ent = c;
            slots[h] = static_cast<uint16_t>(next);
            keyOf[next] = key;
            ++next;
            if (next == kFullAt)
                restart();
            else if (next > maxCode)
            {
                ++w.width;
                maxCode = (1u << w.width) - 1;
            }
            else if (incount >= checkpoint)
            {
                // The ratio of input to output (24.8 fixed point); when it stops improving the table
                // restarts.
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
                    restart();
                else
                    ratio = rat;
            }
        }
        // The last string; the end code then takes the width the string's table entry would need.
        w.Put(ent);
        ++next;
        if (next == kFullAt)
        {
            w.Put(kClear);
            w.width = kMinBits;
        }
        else if (next > maxCode)
            ++w.width;
    }
    w.Put(kEnd);
    w.Flush();
    return static_cast<size_t>(w.op - out);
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

void PredictRows16(uint16_t* samples, int width, int rows)
{
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < rows; ++y)
    {
        uint16_t* r = samples + static_cast<size_t>(y) * row;
        for (size_t i = row; i-- > 3;)
            r[i] = static_cast<uint16_t>(r[i] - r[i - 3]);
    }
}
} // namespace TiffLzw
