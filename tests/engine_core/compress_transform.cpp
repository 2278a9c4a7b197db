// Buffer file transform: stage layouts, the block DCT's arithmetic and the round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "load/MP_compress.h"

namespace
{
// JPEG natural order of the zigzag scan: entry k is the row-major index (y * 8 + x) of coefficient k.
const int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                          12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                          35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                          58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The DCT basis cos(i * j * pi / 16), where callers pass 2 * x + 1 for the sample and the
// frequency as j. It stays in single precision because the results are compared for exact
// equality.
float Cos(int i, int j)
{
    return cosf(static_cast<float>(j * i) * 3.1415927f * 0.0625f);
}

// One block's coefficients, written out from the transform's formulas: s is 8 x 8 row-major samples.
void RefDctBlock(const uint16_t* s, int stride, uint16_t out[64])
{
    // Rows are transformed first into T[u][y], with integer weights, then columns in float.
    // Swapping the passes or merging the constants would round differently and break the exact
    // comparison.
    float T[8][8];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u)
        {
            // The weights are cosines scaled by 2048 and truncated. The largest sum, 8 * 65535 *
            // 2048, is about 1.07 billion and still fits 32 bits.
            int32_t sum = 0;
            for (int x = 0; x < 8; ++x)
                sum += static_cast<int32_t>(s[y * stride + x]) *
                       static_cast<int32_t>(2048.0f * Cos(2 * x + 1, u));
            T[u][y] = static_cast<float>(sum);
        }
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u)
        {
            float sum = 0.0f;
            // 0.00048828125 is 1 / 2048 and removes the integer weight scale, 0.25 is the usual 8
            // x 8 DCT factor, and 0.015625 is 1 / 64, which brings coefficients of 16-bit samples
            // into the storable range.
            for (int y = 0; y < 8; ++y)
                sum += Cos(2 * y + 1, v) * 0.25f * 0.015625f * 0.00048828125f * T[u][y];
            const float F = sum * (v == 0 ? 0.70710677f : 1.0f) * (u == 0 ? 0.70710677f : 1.0f);
            // Coefficients are signed, so they are stored with an offset of 32767; the extra 0.5
            // rounds to nearest when the cast truncates. Zero is stored as 32767, and the limits
            // keep the result within 0 .. 65534.
            out[v * 8 + u] = F < -32767.0f ? 0 : F > 32767.0f ? 65534 : static_cast<uint16_t>(F + 32767.5f);
        }
}

void RefIDctBlock(const uint16_t* q, uint16_t out[64])
{
    float T[8][8]; // [v][x]
    for (int v = 0; v < 8; ++v)
        for (int x = 0; x < 8; ++x)
        {
            int32_t sum = 0;
            // Starts at 1 because the u = 0 term carries the factor 0.70710677 and is added in
            // float afterwards. The offset 32767 is removed before multiplying, so the products
            // are signed.
            for (int u = 1; u < 8; ++u)
                sum += (q[v * 8 + u] - 32767) * static_cast<int32_t>(2048.0f * Cos(2 * x + 1, u));
            T[v][x] = static_cast<float>((q[v * 8] - 32767) * 2048) * 0.70710677f + static_cast<float>(sum);
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            float p = 0.0f;
            for (int v = 0; v < 8; ++v)
            {
                // The factor 64 undoes the 1 / 64 of the forward transform, and 0.00048828125
                // again removes the 2048 of the weights.
                float cg = Cos(2 * y + 1, v) * 0.00048828125f * 0.25f * 64.0f;
                if (v == 0)
                    cg *= 0.70710677f;
                p += cg * T[v][x];
            }
            // Truncated, not rounded, unlike the forward direction, so a sample can come back
            // slightly low. The limits are needed because rounded coefficients can overshoot the
            // 16-bit range.
            out[y * 8 + x] = p < 0.0f ? 0 : p > 65535.0f ? 65535 : static_cast<uint16_t>(p);
        }
}

std::vector<uint16_t> RandomBuffer(int w, int h, uint32_t seed)
{
    // The mt19937 sequence is fixed by the C++ standard, and masking its output avoids the
    // distributions, whose results differ between libraries. A given seed therefore yields the
    // same buffer everywhere.
    std::mt19937 rng(seed);
    std::vector<uint16_t> v(static_cast<size_t>(w) * h * 3);
    for (auto& s : v)
        s = static_cast<uint16_t>(rng() & 0xFFFF);
    return v;
}

// A smooth gradient with some texture, as photographs mostly are.
std::vector<uint16_t> SmoothBuffer(int w, int h)
{
    // The values stay between 5000 and 36200, well inside 16 bits, and c shifts the wave so that
    // the three channels differ.
    std::vector<uint16_t> v(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                v[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(
                    20000 + 15000 * std::sin(0.07 * x + 0.05 * y + c) + 300 * ((x * 7 + y * 3) % 5));
    return v;
}
} // namespace

TEST(compress_Dct, BlocksMatchTheFormulaAndLeaveStripsAlone)
{
    const int w = 21, h = 19; // two block columns, two block rows, strips on the right and bottom
    std::vector<uint16_t> src(static_cast<size_t>(w) * h);
    std::mt19937 rng(7);
    for (auto& s : src)
        s = static_cast<uint16_t>(rng() & 0xFFFF);
    // The marker value shows whether Dct writes outside the whole blocks.
    std::vector<uint16_t> dst(src.size(), 0xABCD);
    Dct(src.data(), dst.data(), w, h);
    for (int by = 0; by < 16; by += 8)
        for (int bx = 0; bx < 16; bx += 8)
        {
            uint16_t ref[64];
            RefDctBlock(&src[static_cast<size_t>(by) * w + bx], w, ref);
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u)
                    ASSERT_EQ(dst[static_cast<size_t>(by + v) * w + bx + u], ref[v * 8 + u])
                        << bx << "," << by;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x >= 16 || y >= 16)
            {
                ASSERT_EQ(dst[static_cast<size_t>(y) * w + x], 0xABCD);
            }

    // A different marker from the one above: had IDct copied the strips from its source, they
    // would hold 0xABCD here.
    std::vector<uint16_t> back(src.size(), 0x1234);
    IDct(dst.data(), back.data(), w, h);
    for (int by = 0; by < 16; by += 8)
        for (int bx = 0; bx < 16; bx += 8)
        {
            uint16_t q[64], ref[64];
            // The reference inverse gets the engine's own coefficients, so this half checks IDct
            // alone and adds no error from the forward step.
            for (int i = 0; i < 64; ++i)
                q[i] = dst[static_cast<size_t>(by + i / 8) * w + bx + i % 8];
            RefIDctBlock(q, ref);
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(back[static_cast<size_t>(by + i / 8) * w + bx + i % 8], ref[i]);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x >= 16 || y >= 16)
            {
                ASSERT_EQ(back[static_cast<size_t>(y) * w + x], 0x1234);
            }
}

TEST(compress_Bands, FlatBuffersStoreTheirDcAndReadBack)
{
    struct Case
    {
        uint16_t value;
        uint16_t dc;
        uint16_t readBack;
    };
    // For 12345 the DC is 12345 / 8 = 1543.125, stored as 32767 + 1543 = 34310, and 1543 * 8 reads
    // back as 12344. For 65535 it is 8191.875, rounded to 8192 and stored as 40959; 8192 * 8 would
    // be 65536 and ends at 65535.
    const Case cases[] = {{0, 32767, 0}, {65535, 40959, 65535}, {12345, 34310, 12344}};
    const int w = 24, h = 16; // 3 x 2 blocks, no strips
    const size_t n = static_cast<size_t>(w) * h;
    const size_t blocks = 6;
    for (const Case& c : cases)
    {
        std::vector<uint16_t> buf(n * 3, c.value);
        ASSERT_EQ(MP_UI_ConvertToCompress(buf.data(), w, h, 8), 0);
        // The layout is one plane after another, and within a plane one band after another. The
        // first six values are the DCs of the six blocks, and the rest are zero coefficients,
        // stored as 32767.
        for (int p = 0; p < 3; ++p)
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(buf[p * n + i], i < blocks ? c.dc : 32767)
                    << c.value << " plane " << p << " at " << i;
        ASSERT_EQ(MP_UI_ConvertFromCompress(buf.data(), w, h, 8), 0);
        for (uint16_t s : buf)
            ASSERT_EQ(s, c.readBack) << c.value;
    }
}

TEST(compress_Bands, ThirteenByTenLayout)
{
    // Each plane holds one whole block, a strip 5 wide beside it and 2 full rows below: 64 + 40 +
    // 26 = 130 = 13 * 10 values.
    const int w = 13, h = 10;
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<uint16_t> orig = RandomBuffer(w, h, 3);
    std::vector<uint16_t> buf = orig;
    ASSERT_EQ(MP_UI_ConvertToCompress(buf.data(), w, h, 8), 0);
    for (int p = 0; p < 3; ++p)
    {
        std::vector<uint16_t> plane(n);
        for (size_t i = 0; i < n; ++i)
            plane[i] = orig[i * 3 + p];
        uint16_t coeff[64];
        RefDctBlock(plane.data(), w, coeff);
        const uint16_t* out = &buf[p * n];
        size_t k = 0;
        // k runs on through all three parts, so each part must begin right where the previous one
        // ended.
        for (; k < 64; ++k) // one block: 64 single-value bands in zigzag order
            ASSERT_EQ(out[k], coeff[kNatural[k]]) << "band " << k;
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 13; ++x)
                ASSERT_EQ(out[k++], plane[static_cast<size_t>(y) * w + x]);
        for (int y = 8; y < 10; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(out[k++], plane[static_cast<size_t>(y) * w + x]);
        // Confirms that the three parts fill the plane with no gap and no overlap.
        ASSERT_EQ(k, n);
    }
    // Reading back restores the strips exactly and the block as its inverse DCT.
    ASSERT_EQ(MP_UI_ConvertFromCompress(buf.data(), w, h, 8), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x >= 8 || y >= 8)
            {
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(buf[(static_cast<size_t>(y) * w + x) * 3 + c],
                              orig[(static_cast<size_t>(y) * w + x) * 3 + c]);
            }
}

TEST(compress_Planes, InPlaceDctLayout)
{
    const int w = 10, h = 9;
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<uint16_t> orig = RandomBuffer(w, h, 11);
    std::vector<uint16_t> buf = orig;
    ASSERT_EQ(MP_UI_ConvertToCompress(buf.data(), w, h, 4), 0);
    for (int p = 0; p < 3; ++p)
    {
        std::vector<uint16_t> plane(n);
        for (size_t i = 0; i < n; ++i)
            plane[i] = orig[i * 3 + p];
        uint16_t coeff[64];
        RefDctBlock(plane.data(), w, coeff);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // With flag 4 the coefficients keep their block's place in the plane, in row-major
                // order, so strips and blocks stay where the samples were.
                const uint16_t want =
                    (x < 8 && y < 8) ? coeff[y * 8 + x] : plane[static_cast<size_t>(y) * w + x];
                ASSERT_EQ(buf[p * n + static_cast<size_t>(y) * w + x], want);
            }
    }
}

TEST(compress_Lossless, RowDeltaAndBytePlanesLoseOnlyTheLowBits)
{
    const int w = 17, h = 5;
    const std::vector<uint16_t> orig = RandomBuffer(w, h, 5);
    std::vector<uint16_t> buf = orig;
    ASSERT_EQ(MP_UI_ConvertToCompress(buf.data(), w, h, 3), 0);
    // Without this, two conversions that both did nothing would pass most of the checks below.
    EXPECT_NE(buf, orig);
    ASSERT_EQ(MP_UI_ConvertFromCompress(buf.data(), w, h, 3), 0);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
        {
            const uint16_t first = orig[static_cast<size_t>(y) * w * 3 + c];
            for (int x = 0; x < w; ++x)
            {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3 + c;
                // The first sample of a row returns exactly, while later ones take over its lowest
                // bit for the same channel. With a first sample of 5, an 8 comes back as 9.
                const uint16_t want = x == 0 ? first : static_cast<uint16_t>((orig[i] & ~1u) | (first & 1u));
                ASSERT_EQ(buf[i], want) << x << "," << y;
            }
        }

    // Byte planes alone: low bytes of red, green, blue, then the high bytes.
    buf = orig;
    ASSERT_EQ(MP_UI_ConvertToCompress(buf.data(), w, h, 1), 0);
    // Each byte plane has 17 * 5 = 85 bytes, an odd number, so some planes start in the middle of
    // a 16-bit element and have to be read through a byte pointer.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(buf.data());
    const size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
        {
            ASSERT_EQ(bytes[c * n + i], orig[i * 3 + c] & 0xFF);
            ASSERT_EQ(bytes[(3 + c) * n + i], orig[i * 3 + c] >> 8);
        }
    ASSERT_EQ(MP_UI_ConvertFromCompress(buf.data(), w, h, 1), 0);
    EXPECT_EQ(buf, orig);
}

TEST(compress_Lossless, NoWholeBlockMeansExactRoundTrip)
{
    // Each size has a side shorter than 8, so both DCT layouts find no block and treat all samples
    // as strips.
    const int sizes[][2] = {{7, 20}, {20, 7}, {1, 1}, {3, 2}};
    // None of these sets contains flag 2, the row delta, which would cost the lowest bit and spoil
    // the exact comparison.
    for (const auto& s : sizes)
        for (int flags : {4, 8, 12, 13, 9})
        {
            const std::vector<uint16_t> orig = RandomBuffer(s[0], s[1], 9);
            std::vector<uint16_t> buf = orig;
            ASSERT_EQ(MP_UI_ConvertToCompress(buf.data(), s[0], s[1], flags), 0);
            ASSERT_EQ(MP_UI_ConvertFromCompress(buf.data(), s[0], s[1], flags), 0);
            EXPECT_EQ(buf, orig) << s[0] << "x" << s[1] << " flags " << flags;
        }
}

TEST(compress_Lossless, FlagsZeroTouchNothing)
{
    const std::vector<uint16_t> orig = RandomBuffer(16, 16, 1);
    std::vector<uint16_t> buf = orig;
    EXPECT_EQ(MP_UI_ConvertToCompress(buf.data(), 16, 16, 0), 0);
    EXPECT_EQ(buf, orig);
    EXPECT_EQ(MP_UI_ConvertFromCompress(buf.data(), 16, 16, 0), 0);
    EXPECT_EQ(buf, orig);
}

TEST(compress_Lossy, SmoothImageComesBackClose)
{
    // Five blocks across and three down, plus a strip of 3 rows, so both the lossy blocks and the
    // exact strips are covered.
    const int w = 40, h = 27;
    const std::vector<uint16_t> orig = SmoothBuffer(w, h);
    for (int flags : {4, 8})
    {
        std::vector<uint16_t> buf = orig;
        ASSERT_EQ(MP_UI_ConvertToCompress(buf.data(), w, h, flags), 0);
        ASSERT_EQ(MP_UI_ConvertFromCompress(buf.data(), w, h, flags), 0);
        int worst = 0;
        for (size_t i = 0; i < buf.size(); ++i)
            worst = std::max(worst, std::abs(int(buf[i]) - int(orig[i])));
        // Coefficients are rounded to 1/64 of the JPEG scale: 64 errors of at most 32 / 4 each.
        EXPECT_LE(worst, 512) << "flags " << flags;
    }
}

TEST(compress_Status, RefusalsLeaveTheBufferUntouched)
{
    // The buffer has only 256 pixels, so a refused call must return before it touches samples
    // according to the size it was given.
    std::vector<uint16_t> buf = RandomBuffer(16, 16, 2);
    const std::vector<uint16_t> orig = buf;
    EXPECT_EQ(MP_UI_ConvertToCompress(nullptr, 16, 16, 8), -2);
    EXPECT_EQ(MP_UI_ConvertFromCompress(nullptr, 16, 16, 8), -2);
    const int bad[][2] = {{0, 16}, {16, 0}, {-3, 16}, {16, -1}};
    for (const auto& s : bad)
    {
        EXPECT_EQ(MP_UI_ConvertToCompress(buf.data(), s[0], s[1], 8), -7);
        EXPECT_EQ(MP_UI_ConvertFromCompress(buf.data(), s[0], s[1], 8), -7);
    }
    // A size whose working block cannot exist is an allocation failure, not an overflow.
    EXPECT_EQ(MP_UI_ConvertToCompress(buf.data(), 2147483647, 2147483647, 8), -1);

    // From here on each request for a working block fails, which drives the flag sets that need
    // one into their failure path.
    MP::SetCompressScratchAllocForTesting([](size_t) -> void* { return nullptr; });
    // Sets 3 and 11 also contain the row delta. As the buffer must be unchanged at the end, the
    // working block has to be obtained before the delta rewrites any row.
    for (int flags : {1, 3, 4, 8, 11})
    {
        EXPECT_EQ(MP_UI_ConvertToCompress(buf.data(), 16, 16, flags), -1) << flags;
        EXPECT_EQ(MP_UI_ConvertFromCompress(buf.data(), 16, 16, flags), -1) << flags;
    }
    // The row delta needs no working block and still runs.
    std::vector<uint16_t> delta = orig;
    EXPECT_EQ(MP_UI_ConvertToCompress(delta.data(), 16, 16, 2), 0);
    // The hook is global and would otherwise stay in force for tests that run later in the same
    // process.
    MP::SetCompressScratchAllocForTesting(nullptr);
    EXPECT_EQ(buf, orig);
    // The delta works in place, so a changed buffer proves that it ran and did not merely return
    // 0.
    EXPECT_NE(delta, orig);
}
