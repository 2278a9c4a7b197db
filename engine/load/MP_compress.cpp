// Buffer file transform: row delta, byte planes and two block-DCT layouts over an RGB16 buffer.
#include "load/MP_compress.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
// Rearranges an RGB16 buffer in place by the stages named in the flag bits, and takes them back in
// the reverse order. Both entry points first go through Prepare, which checks the arguments and
// takes one working block the size of the buffer, so a refused call has changed nothing. Each
// stage reads the buffer as interleaved RGB, whatever the stage before left there. All but the row
// delta need the working block, either as the copy to read from while the buffer is overwritten or
// as the place where planes are built. Samples outside whole 8 x 8 blocks pass the DCT stages
// unchanged.
MP::CompressScratchAlloc g_scratchAlloc = nullptr;

// Both entry points release the block with std::free, so a substituted allocator has to return
// memory that std::free accepts, or null to report failure.
void* AllocScratch(std::size_t bytes)
{
    return g_scratchAlloc ? g_scratchAlloc(bytes) : std::malloc(bytes);
}

// JPEG zigzag scan: position k holds the coefficient at column kZigX[k], row kZigY[k] of a block.
struct ZigZag
{
    int x[64];
    int y[64];
    ZigZag()
    {
        int k = 0;
        // s is column plus row and so numbers the 15 diagonals; lo and hi keep both within 0 .. 7.
        // Diagonal 1 gives (column 1, row 0) and (0, 1), diagonal 2 gives (0, 2), (1, 1), (2, 0),
        // and diagonal 14 just the corner (7, 7) at k = 63.
        for (int s = 0; s < 15; ++s)
        {
            // Odd diagonals run down-left from the top row, even ones up-right from the left column.
            const int lo = s < 8 ? 0 : s - 7;
            const int hi = s < 8 ? s : 7;
            for (int i = lo; i <= hi; ++i)
            {
                const int row = (s & 1) ? i : s - i;
                x[k] = s - row;
                y[k] = row;
                ++k;
            }
        }
    }
};
const ZigZag kZig;

// Cosine tables indexed by i x j for odd i = 1 .. 15 and j = 0 .. 7 (largest index 105).
struct CosTables
{
    // Cosines times 2048, truncated, which keeps the row passes of both transforms in integer
    // sums; cf and cg take the 2048 out again.
    int32_t ci[106];
    float cf[106]; // forward column factors, c / 524288
    float cg[106]; // inverse column factors, c / 128, cg[0] scaled by 1/sqrt(2)
    CosTables()
    {
        std::memset(ci, 0, sizeof(ci));
        std::memset(cf, 0, sizeof(cf));
        std::memset(cg, 0, sizeof(cg));
        for (int i = 1; i < 16; i += 2)
            for (int j = 0; j < 8; ++j)
            {
                // Pairs with the same product share an entry, because the angle depends on the
                // product alone: 3 x 5 and 15 x 1 both mean cos(15 pi / 16).
                const int k = i * j;
                const float c = cosf(static_cast<float>(j * i) * 3.1415927f * 0.0625f);
                ci[k] = static_cast<int32_t>(2048.0f * c);
                // 1/4 is the usual scale of an 8 x 8 DCT, 1/2048 undoes ci, and 1/64 makes the
                // coefficients fit 16 bits: a flat block of 65535 has a DC term of 524280, which
                // becomes about 8192. cg multiplies by 64 to undo that last step.
                cf[k] = c * 0.25f * 0.015625f * 0.00048828125f;
                cg[k] = c * 0.00048828125f * 0.25f * 64.0f;
            }
        // Index 0 occurs only for j = 0, the vertical DC term, and the loops rewrite it for every
        // i, so the factor goes in once afterwards. The forward side has its 1/sqrt(2) in the
        // array a of Dct instead, so cf[0] stays plain.
        cg[0] *= 0.70710677f;
    }
};

void SplitPlanes(const uint16_t* rgb, uint16_t* planes, std::size_t n)
{
    uint16_t* r = planes;
    uint16_t* g = planes + n;
    uint16_t* b = planes + 2 * n;
    for (std::size_t i = 0; i < n; ++i)
    {
        r[i] = rgb[3 * i];
        g[i] = rgb[3 * i + 1];
        b[i] = rgb[3 * i + 2];
    }
}

void JoinPlanes(const uint16_t* planes, uint16_t* rgb, std::size_t n)
{
    const uint16_t* r = planes;
    const uint16_t* g = planes + n;
    const uint16_t* b = planes + 2 * n;
    for (std::size_t i = 0; i < n; ++i)
    {
        rgb[3 * i] = r[i];
        rgb[3 * i + 1] = g[i];
        rgb[3 * i + 2] = b[i];
    }
}

// Stores half of each sample minus half of its left neighbour, centred on 32768. Halving first
// keeps the result within 1 .. 65535, so it cannot wrap: left 1000 and current 1007 give 503 +
// 32768 - 500 = 32771. The first pixel of a row stays as it is and is the anchor for the inverse.
void RowDeltaForward(uint16_t* buf, int width, int height)
{
    for (int y = 0; y < height; ++y)
    {
        uint16_t* row = buf + static_cast<std::size_t>(y) * width * 3;
        // Right to left, so each step still sees its left neighbour's old value.
        for (int x = width - 1; x >= 1; --x)
            for (int c = 0; c < 3; ++c)
            {
                const unsigned cur = row[3 * x + c];
                const unsigned left = row[3 * (x - 1) + c];
                row[3 * x + c] = static_cast<uint16_t>(((cur >> 1) + 32768u - (left >> 1)) & 0xFFFFu);
            }
    }
}

// Running sum along each row and channel. Doubling turns the 32768 offset into 65536, which the
// mask removes: 1000 + 2 x 32771 = 66542 becomes 1006. The loss does not build up along the row,
// since the halves cancel in the sum; every restored sample just takes its low bit from the row's
// first sample.
void RowDeltaInverse(uint16_t* buf, int width, int height)
{
    for (int y = 0; y < height; ++y)
    {
        uint16_t* row = buf + static_cast<std::size_t>(y) * width * 3;
        for (int c = 0; c < 3; ++c)
        {
            unsigned acc = row[c];
            for (int x = 1; x < width; ++x)
            {
                acc = (acc + 2u * row[3 * x + c]) & 0xFFFFu;
                row[3 * x + c] = static_cast<uint16_t>(acc);
            }
        }
    }
}

// Writes six planes of n bytes each: the low bytes of red, green and blue, then their high bytes.
// The smoother high bytes thus lie together, apart from the noisier low ones.
void BytePlanesForward(uint16_t* buf, uint16_t* scratch, std::size_t n)
{
    // The planes land on samples that have not been read yet, so the reading is done from a copy.
    std::memcpy(scratch, buf, n * 6);
    uint8_t* out = reinterpret_cast<uint8_t*>(buf);
    for (int c = 0; c < 3; ++c)
    {
        uint8_t* lo = out + c * n;
        uint8_t* hi = out + (3 + c) * n;
        for (std::size_t i = 0; i < n; ++i)
        {
            const uint16_t s = scratch[3 * i + c];
            lo[i] = static_cast<uint8_t>(s & 0xFF);
            hi[i] = static_cast<uint8_t>(s >> 8);
        }
    }
}

// Joins byte i of plane c with byte i of plane 3 + c into one sample again, so the plane order has
// to match BytePlanesForward.
void BytePlanesInverse(uint16_t* buf, uint16_t* scratch, std::size_t n)
{
    std::memcpy(scratch, buf, n * 6);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(scratch);
    for (int c = 0; c < 3; ++c)
    {
        const uint8_t* lo = in + c * n;
        const uint8_t* hi = in + (3 + c) * n;
        for (std::size_t i = 0; i < n; ++i)
            buf[3 * i + c] = static_cast<uint16_t>(lo[i] | (hi[i] << 8));
    }
}

// Forward DCT of the three planes: buffer holds the planes with coefficients in place of whole
// blocks afterwards; scratch holds the untransformed planes.
void DctPlanesForward(uint16_t* buf, uint16_t* scratch, int width, int height, std::size_t n)
{
    SplitPlanes(buf, scratch, n);
    // Dct writes whole blocks only. With the planes already in buf, the right and bottom edges, or
    // an entire image below 8 in either direction, are present there as plain samples.
    std::memcpy(buf, scratch, n * 6);
    for (int c = 0; c < 3; ++c)
        Dct(scratch + c * n, buf + c * n, width, height);
}

// Inverse of the above from coefficient planes held in scratch (strips already in place there).
void DctPlanesInverseFromScratchCopy(uint16_t* buf, uint16_t* scratch, int width, int height, std::size_t n)
{
    // On entry scratch has to hold the same planes as buf: IDct overwrites the whole blocks, and
    // JoinPlanes then takes the edge samples from what the caller copied there.
    for (int c = 0; c < 3; ++c)
        IDct(buf + c * n, scratch + c * n, width, height);
    JoinPlanes(scratch, buf, n);
}

// Collects, for each plane, one coefficient position at a time over all blocks, low frequencies
// first, then the strip right of the blocks and last the rows below them. A 20 x 10 plane has 2
// blocks: 64 bands of 2 values, 4 x 8 strip samples and 2 x 20 tail samples, together 200.
void BandsForward(uint16_t* buf, uint16_t* scratch, int width, int height, std::size_t n)
{
    DctPlanesForward(buf, scratch, width, height, n);
    std::memcpy(scratch, buf, n * 6);
    const int w8 = width & ~7;
    const int h8 = height & ~7;
    for (int c = 0; c < 3; ++c)
    {
        const uint16_t* src = scratch + c * n;
        uint16_t* dst = buf + c * n;
        std::size_t w = 0;
        // With a width or height below 8 this loop copies nothing, and the two edge copies below
        // move the whole plane in its old order.
        for (int k = 0; k < 64; ++k)
            for (int by = 0; by < h8; by += 8)
            {
                const uint16_t* row = src + static_cast<std::size_t>(by + kZig.y[k]) * width + kZig.x[k];
                for (int bx = 0; bx < w8; bx += 8)
                    dst[w++] = row[bx];
            }
        for (int y = 0; y < h8; ++y)
            for (int x = w8; x < width; ++x)
                dst[w++] = src[static_cast<std::size_t>(y) * width + x];
        const std::size_t tail = static_cast<std::size_t>(height - h8) * width;
        std::memcpy(dst + w, src + static_cast<std::size_t>(h8) * width, tail * 2);
    }
}

// Puts the values back by the same walk as BandsForward, with the read position r taking the place
// of the write position w; a change to the order in one must be made in both.
void BandsInverse(uint16_t* buf, uint16_t* scratch, int width, int height, std::size_t n)
{
    const int w8 = width & ~7;
    const int h8 = height & ~7;
    for (int c = 0; c < 3; ++c)
    {
        const uint16_t* src = buf + c * n;
        uint16_t* dst = scratch + c * n;
        std::size_t r = 0;
        for (int k = 0; k < 64; ++k)
            for (int by = 0; by < h8; by += 8)
            {
                uint16_t* row = dst + static_cast<std::size_t>(by + kZig.y[k]) * width + kZig.x[k];
                for (int bx = 0; bx < w8; bx += 8)
                    row[bx] = src[r++];
            }
        for (int y = 0; y < h8; ++y)
            for (int x = w8; x < width; ++x)
                dst[static_cast<std::size_t>(y) * width + x] = src[r++];
        const std::size_t tail = static_cast<std::size_t>(height - h8) * width;
        std::memcpy(dst + static_cast<std::size_t>(h8) * width, src + r, tail * 2);
    }
    // The planes are built in scratch but IDct reads buf, so both must be equal before the inverse
    // transform starts.
    std::memcpy(buf, scratch, n * 6);
    DctPlanesInverseFromScratchCopy(buf, scratch, width, height, n);
}

// Validates the call and takes the working block when a requested stage needs one.
int Prepare(uint16_t* buffer, int width, int height, int flags, uint16_t** scratch)
{
    *scratch = nullptr;
    if (!buffer)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    // The row delta works in place, so alone, or with no flags at all, it runs without a working
    // block; the null pointer is harmless to std::free later.
    if ((flags & (MP_COMPRESS_BYTEPLANES | MP_COMPRESS_DCT | MP_COMPRESS_DCTBANDS)) == 0)
        return 0;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Bounds the pixel count so that the byte size, six times as large, still fits a ptrdiff_t and
    // the cast to size_t below loses nothing.
    if (pixels > static_cast<uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 6u)
        return -1;
    *scratch = static_cast<uint16_t*>(AllocScratch(static_cast<std::size_t>(pixels * 6u)));
    return *scratch ? 0 : -1;
}
} // namespace

namespace MP
{
void SetCompressScratchAllocForTesting(CompressScratchAlloc alloc)
{
    g_scratchAlloc = alloc;
}
} // namespace MP

int MP_UI_ConvertToCompress(uint16_t* buffer, int width, int height, int flags)
{
    uint16_t* scratch = nullptr;
    const int status = Prepare(buffer, width, height, flags, &scratch);
    if (status != 0)
        return status;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (flags & MP_COMPRESS_ROWDELTA)
        RowDeltaForward(buffer, width, height);
    if (flags & MP_COMPRESS_BYTEPLANES)
        BytePlanesForward(buffer, scratch, n);
    if (flags & MP_COMPRESS_DCT)
        DctPlanesForward(buffer, scratch, width, height, n);
    if (flags & MP_COMPRESS_DCTBANDS)
        BandsForward(buffer, scratch, width, height, n);
    std::free(scratch);
    return 0;
}

int MP_UI_ConvertFromCompress(uint16_t* buffer, int width, int height, int flags)
{
    uint16_t* scratch = nullptr;
    const int status = Prepare(buffer, width, height, flags, &scratch);
    if (status != 0)
        return status;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (flags & MP_COMPRESS_DCTBANDS)
        BandsInverse(buffer, scratch, width, height, n);
    if (flags & MP_COMPRESS_DCT)
    {
        // IDct leaves samples outside whole blocks alone, so the edges must already be in scratch
        // when the planes are joined. BandsInverse fills scratch itself and needs no such copy
        // here.
        std::memcpy(scratch, buffer, n * 6);
        DctPlanesInverseFromScratchCopy(buffer, scratch, width, height, n);
    }
    if (flags & MP_COMPRESS_BYTEPLANES)
        BytePlanesInverse(buffer, scratch, n);
    if (flags & MP_COMPRESS_ROWDELTA)
        RowDeltaInverse(buffer, width, height);
    std::free(scratch);
    return 0;
}

// Separable transform: a pass along the rows fills T with integer sums, and a pass down the
// columns scales and rounds them. src and dst must be different planes or dst would overwrite
// samples still to be read.
void Dct(const uint16_t* src, uint16_t* dst, int width, int height)
{
    if (!src || !dst || width < 8 || height < 8)
        return;
    const CosTables t; // tiny; rebuilt per call
    const float a[8] = {0.70710677f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const int w8 = width & ~7;
    const int h8 = height & ~7;
    const std::size_t stride = static_cast<std::size_t>(width);
    float T[8][8]; // T[y][u]
    for (int by = 0; by < h8; by += 8)
        for (int bx = 0; bx < w8; bx += 8)
        {
            for (int y = 0; y < 8; ++y)
            {
                const uint16_t* s = src + (by + y) * stride + bx;
                for (int u = 0; u < 8; ++u)
                {
                    // Fits 32 bits: at most 8 x 65535 x 2048 = 1073725440.
                    int32_t sum = 0;
                    for (int x = 0; x < 8; ++x)
                        sum += static_cast<int32_t>(s[x]) * t.ci[(2 * x + 1) * u];
                    T[y][u] = static_cast<float>(sum);
                }
            }
            for (int v = 0; v < 8; ++v)
            {
                uint16_t* d = dst + (by + v) * stride + bx;
                for (int u = 0; u < 8; ++u)
                {
                    float sum = 0.0f;
                    for (int y = 0; y < 8; ++y)
                        sum += t.cf[(2 * y + 1) * v] * T[y][u];
                    const float F = sum * a[v] * a[u];
                    // Coefficients are stored with 32767 standing for zero, and the extra 0.5
                    // rounds to the nearest step. A flat block of 8000 has F = 1000 and is stored
                    // as 33767.
                    uint16_t q;
                    if (F < -32767.0f)
                        q = 0;
                    else if (F > 32767.0f)
                        q = 65534;
                    else
                        q = static_cast<uint16_t>(F + 32767.5f);
                    d[u] = q;
                }
            }
        }
}

void IDct(const uint16_t* src, uint16_t* dst, int width, int height)
{
    if (!src || !dst || width < 8 || height < 8)
        return;
    const CosTables t;
    const int w8 = width & ~7;
    const int h8 = height & ~7;
    const std::size_t stride = static_cast<std::size_t>(width);
    float T[8][8]; // T[v][x]
    for (int by = 0; by < h8; by += 8)
        for (int bx = 0; bx < w8; bx += 8)
        {
            for (int v = 0; v < 8; ++v)
            {
                const uint16_t* q = src + (by + v) * stride + bx;
                // The horizontal DC term carries the factor 1/sqrt(2), which ci cannot hold
                // exactly, so it is computed in float and left out of the integer sum. The
                // vertical one is already in cg[0].
                const float dc =
                    static_cast<float>((static_cast<int32_t>(q[0]) - 32767) * 2048) * 0.70710677f;
                for (int x = 0; x < 8; ++x)
                {
                    int32_t sum = 0;
                    for (int u = 1; u < 8; ++u)
                        sum += (static_cast<int32_t>(q[u]) - 32767) * t.ci[(2 * x + 1) * u];
                    T[v][x] = dc + static_cast<float>(sum);
                }
            }
            for (int y = 0; y < 8; ++y)
            {
                uint16_t* d = dst + (by + y) * stride + bx;
                for (int x = 0; x < 8; ++x)
                {
                    float p = 0.0f;
                    for (int v = 0; v < 8; ++v)
                        p += t.cg[(2 * y + 1) * v] * T[v][x];
                    // Rounded coefficients can overshoot, so the pixel is clamped before the cast:
                    // a flat block of 65535 comes back as about 65536.
                    uint16_t out;
                    if (p < 0.0f)
                        out = 0;
                    else if (p > 65535.0f)
                        out = 65535;
                    else
                        out = static_cast<uint16_t>(p);
                    d[x] = out;
                }
            }
        }
}
