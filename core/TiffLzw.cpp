#include "TiffLzw.h"

#include <cstring>

namespace TiffLzw
{
namespace
{
constexpr uint32_t kClear = 256, kEnd = 257, kFirst = 258;
constexpr uint32_t kMinBits = 9;
constexpr uint32_t kFullAt = 4094; // the next free code at which the table restarts
constexpr long kCheckGap = 10000;  // input bytes between two looks at the compression ratio

// The string table, looked up by the strings' own bytes rather than string by string: at each string
// start the next two, three and four input bytes are looked up at once, independently of each other,
// so the match length of most strings comes out of a few parallel loads instead of one dependent
// probe per byte and an unpredictable branch at every string's end. Only strings of four bytes and
// more go on a byte at a time.
// - two-byte strings: a direct table on their two bytes;
// - three- and four-byte strings: open addressing on their bytes;
// - longer strings: open addressing on prefix code << 8 | last byte, as a classic encoder does.
// A slot holds the string's code, 0 when empty (no string has code 0); keyOf holds each code's key for
// the hashed tables. Strings are added in prefix order, so a table never holds a string without its
// prefix, and the longest string found is the longest match.
//
// Where strings are short (noise, fine grain) that costs more than it saves, as every string pays for
// all lookups. There the table is kept the classic way, one table on prefix code << 8 | byte probed
// byte after byte. The table starts afresh at each restart, so each table generation can take the way
// that suits the one before it; the codes are the same either way. The classic table is large (128 KB
// for at most 3836 strings): a probe that meets another string's slot costs a mispredicted branch.
constexpr int kBits3 = 13, kBits4 = 13, kBitsLonger = 13, kBitsClassic = 16;

// A generation whose strings averaged under two and a half bytes is followed by a classic one.
inline bool ShortStrings(long bytes, uint32_t codes)
{
    return 2 * bytes < 5 * static_cast<long>(codes);
}

struct Tables
{
    uint16_t pair[1 << 16];
    uint16_t three[1 << kBits3];
    uint16_t four[1 << kBits4];
    uint16_t longer[1 << kBitsLonger];
    uint16_t classic[1 << kBitsClassic];
    uint32_t keyOf[1 << 12];

    // Empties the tables by bytes after a generation of the codes [kFirst, next): the pair entries
    // are the two-byte prefixes of those codes' keys, which is cheaper than the whole pair table.
    // The tables are kept empty between strips.
    void Clear(uint32_t next)
    {
        for (uint32_t c = kFirst; c < next; ++c)
            pair[keyOf[c] & 0xffff] = 0;
        std::memset(three, 0, sizeof three);
        std::memset(four, 0, sizeof four);
        std::memset(longer, 0, sizeof longer);
    }
};

inline uint32_t Hash(uint32_t key, int bits)
{
    return (key * 2654435761u) >> (32 - bits);
}

// The slot of key in the table: its entry, or the empty slot where it belongs.
template <int Bits> inline uint32_t Find(const uint16_t* table, const uint32_t* keyOf, uint32_t key)
{
    uint32_t h = Hash(key, Bits);
    uint32_t s;
    while ((s = table[h]) != 0 && keyOf[s] != key)
        h = (h + 1) & ((1u << Bits) - 1);
    return h;
}

inline uint32_t Load32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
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
struct Ratio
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

// The encoder's state where one table generation hands over to the next.
struct SCoder
{
    unsigned char* op;
    uint64_t acc;
    uint32_t bits;
    uint32_t next; // the next free code
    long base;     // the input count at position p is p - base
    long mark;     // the bits written where the ratio's output count starts
    long due;      // the position at which the ratio test is due
    Ratio ratio;
};

// How a classic generation ended: at the restart before position at, after codes codes, or with the
// input (ended, the last code out).
struct SClassicEnd
{
    size_t at;
    uint32_t codes;
    bool ended;
};

// One classic table generation from position i: on a hit the string goes on, on a miss its code goes
// out. The same packing, restarts and ratio test as the generations by bytes.
__attribute__((noinline)) SClassicEnd RunClassic(Tables& t, const unsigned char* in, size_t n, size_t i,
                                                 SCoder& c, const unsigned char* out)
{
    std::memset(t.classic, 0, sizeof t.classic);
    unsigned char* op = c.op;
    uint64_t acc = c.acc;
    uint32_t bits = c.bits, next = c.next;
    const auto put = [&](uint32_t code, uint32_t width) { PutCode(code, width, &op, &acc, &bits); };
    SClassicEnd end{n, 0, true};
    uint32_t ent = in[i];
    // The byte at p; true when the table restarts there.
    const auto step = [&](size_t p) __attribute__((always_inline))->bool
    {
        const uint32_t key = (ent << 8) | in[p];
        uint32_t h = Hash(key, kBitsClassic);
        uint32_t s;
        while ((s = t.classic[h]) != 0 && t.keyOf[s] != key)
            h = (h + 1) & ((1u << kBitsClassic) - 1);
        if (s != 0)
        {
            ent = s;
            return false;
        }
        put(ent, Width(next));
        t.classic[h] = static_cast<uint16_t>(next);
        t.keyOf[next] = key;
        ent = in[p];
        ++next;
        if (__builtin_expect((next == kFullAt) | (static_cast<long>(p) >= c.due), 0))
        {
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
                end = SClassicEnd{p, next - kFirst, false};
                next = kFirst;
            }
            c.due = c.base + c.ratio.checkpoint;
            return again;
        }
        return false;
    };
    // Bytes at even and odd positions go through separate copies of the step, so that the branch
    // predictor tells their string ends apart: in predicted 16-bit samples a string mostly ends before
    // a low byte and mostly goes on over a high one. Strips start at a sample.
    size_t p = i + 1;
    bool restarted = false;
    if (p < n && (p & 1) != 0)
        restarted = step(p++);
    for (; !restarted && p + 1 < n; p += 2)
        restarted = step(p) || step(p + 1);
    if (!restarted && p < n)
        step(p);
    if (end.ended)
        put(ent, Width(next));
    c.op = op;
    c.acc = acc;
    c.bits = bits;
    c.next = next;
    return end;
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
    static thread_local std::vector<Tables> store(1);
    static thread_local bool shortStrings = false; // how the last strip's last generation went
    Tables& t = store[0];

    unsigned char* op = out;
    uint64_t acc = 0;
    uint32_t bits = 0;
    const auto put = [&](uint32_t code, uint32_t width) { PutCode(code, width, &op, &acc, &bits); };
    const auto written = [&] { return static_cast<long>(op - out) * 8 + static_cast<long>(bits); };

    uint32_t endWidth = kMinBits;
    if (n > 0)
    {
        put(kClear, kMinBits);
        uint32_t next = kFirst; // the next free code
        long base = -1;         // the input count at position p is p - base
        long mark = 0;          // written() where the ratio's output count starts
        Ratio ratio;
        long due = base + ratio.checkpoint; // the position at which the ratio test is due
        size_t i = 0;
        bool ended = false, endedClassic = false;
        // Classic generations from q for as long as the strings stay short; then the next generation by
        // bytes starts at i, or the input has ended.
        const auto classicWhileShort = [&](size_t q)
        {
            SCoder c{op, acc, bits, next, base, mark, due, ratio};
            size_t at = q;
            for (;;)
            {
                const SClassicEnd e = RunClassic(t, in, n, at, c, out);
                ended = e.ended;
                if (!ended)
                    shortStrings = ShortStrings(static_cast<long>(e.at - at), e.codes);
                at = e.at;
                if (ended || !shortStrings)
                    break;
            }
            op = c.op;
            acc = c.acc;
            bits = c.bits;
            next = c.next;
            base = c.base;
            mark = c.mark;
            due = c.due;
            ratio = c.ratio;
            endedClassic = ended;
            i = ended ? n : at;
        };
        // A string's code is out and its table entry in; the new string starts at q. The table
        // restarts when it is full, or when the ratio test (which comes with codes that do not widen
        // the codes) says so.
        const auto advance = [&](size_t q)
        {
            ++next;
            if (__builtin_expect((next == kFullAt) | (static_cast<long>(q) >= due), 0))
            {
                const long incount = static_cast<long>(q) - base;
                if (next == kFullAt || ((next & (next - 1)) != 0 && ratio.Worse(incount, written() - mark)))
                {
                    ratio.ratio = 0;
                    t.Clear(next);
                    shortStrings = ShortStrings(static_cast<long>(q) - base, next - kFirst);
                    base = static_cast<long>(q);
                    mark = written();
                    put(kClear, Width(next));
                    next = kFirst;
                    due = base + ratio.checkpoint;
                    if (shortStrings)
                        classicWhileShort(q);
                }
                due = base + ratio.checkpoint;
            }
        };
        const auto emit = [&](uint32_t code) { put(code, Width(next)); };

        if (shortStrings)
            classicWhileShort(0);
        while (i + 5 <= n)
        {
            const uint32_t k4 = Load32(in + i);
            const uint32_t k3 = k4 & 0xffffff;
            const uint32_t s2 = t.pair[k4 & 0xffff];
            uint32_t h3 = Hash(k3, kBits3), h4 = Hash(k4, kBits4);
            uint32_t s3 = t.three[h3], s4 = t.four[h4];
            const uint32_t clash =
                (static_cast<uint32_t>(s3 != 0) & static_cast<uint32_t>(t.keyOf[s3] != k3)) |
                (static_cast<uint32_t>(s4 != 0) & static_cast<uint32_t>(t.keyOf[s4] != k4));
            if (__builtin_expect(clash, 0))
            {
                // Another string in a first slot: probe on.
                h3 = Find<kBits3>(t.three, t.keyOf, k3);
                h4 = Find<kBits4>(t.four, t.keyOf, k4);
                s3 = t.three[h3];
                s4 = t.four[h4];
            }
            if (__builtin_expect(s4 != 0, 0))
            {
                // Four bytes or more: on along the longer strings.
                uint32_t ent = s4;
                size_t q = i + 4;
                uint32_t h = 0;
                for (; q < n; ++q)
                {
                    h = Find<kBitsLonger>(t.longer, t.keyOf, (ent << 8) | in[q]);
                    if (t.longer[h] == 0)
                        break;
                    ent = t.longer[h];
                }
                emit(ent);
                if (q == n)
                {
                    ended = true;
                    break;
                }
                t.longer[h] = static_cast<uint16_t>(next);
                t.keyOf[next] = (ent << 8) | in[q];
                i = q;
                advance(i);
                continue;
            }
            const uint32_t hit2 = s2 != 0, hit3 = s3 != 0;
            uint32_t code = hit2 ? s2 : (k4 & 0xff);
            code = hit3 ? s3 : code;
            emit(code);
            // The new string is the match and the byte after it: the slot of its length gets the new
            // code, the other two get back what they held.
            const uint32_t as2 = 0u - (hit2 ^ 1u), as3 = 0u - (hit2 & (hit3 ^ 1u)), as4 = 0u - hit3;
            t.pair[k4 & 0xffff] = static_cast<uint16_t>(s2 | (next & as2));
            t.three[h3] = static_cast<uint16_t>(s3 | (next & as3));
            t.four[h4] = static_cast<uint16_t>(next & as4);
            t.keyOf[next] = k4 & (0xffffffu | (as4 << 24));
            i += 1 + hit2 + hit3;
            advance(i);
        }
        // The last few bytes, a string at a time.
        while (!ended)
        {
            const size_t left = n - i;
            uint32_t key = in[i], code = in[i];
            size_t len = 1;
            uint32_t slot = 0;
            for (; len < left; ++len)
            {
                const uint32_t k = key | (static_cast<uint32_t>(in[i + len]) << (8 * len));
                const uint16_t* table = len == 1 ? t.pair : len == 2 ? t.three : t.four;
                slot = len == 1   ? k
                       : len == 2 ? Find<kBits3>(t.three, t.keyOf, k)
                                  : Find<kBits4>(t.four, t.keyOf, k);
                if (table[slot] == 0)
                    break;
                key = k;
                code = table[slot];
            }
            emit(code);
            if (len == left)
                break;
            (len == 1 ? t.pair : len == 2 ? t.three : t.four)[slot] = static_cast<uint16_t>(next);
            t.keyOf[next] = key | (static_cast<uint32_t>(in[i + len]) << (8 * len));
            i += len;
            advance(i);
        }
        if (!endedClassic)
            t.Clear(next);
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
