// The writer's own LZW encoder against libtiff's: for the same strip, predictor included, the same
// bytes, so every reader that takes libtiff's LZW files takes ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <tiffio.h>

#include "io/TiffLzw.h"

namespace
{
struct Picture
{
    std::string name;
    int width, rows;
    bool eightBit;
    std::vector<uint16_t> samples; // 16-bit, or 8-bit in the low byte
};

// A TIFF file in memory for libtiff: the strips written and read back without a file in the file
// system, which costs a file's creation, mapping and removal for every strip compared.
struct SMemoryFile
{
    std::vector<unsigned char> bytes;
    size_t at = 0;
};

tmsize_t MemoryRead(thandle_t h, void* buffer, tmsize_t size)
{
    auto* f = static_cast<SMemoryFile*>(h);
    const size_t n = std::min(static_cast<size_t>(size), f->at < f->bytes.size() ? f->bytes.size() - f->at : 0);
    if (n > 0)
        std::memcpy(buffer, f->bytes.data() + f->at, n);
    f->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t MemoryWrite(thandle_t h, void* buffer, tmsize_t size)
{
    auto* f = static_cast<SMemoryFile*>(h);
    const size_t n = static_cast<size_t>(size);
    if (f->at + n > f->bytes.size())
        f->bytes.resize(f->at + n);
    if (n > 0)
        std::memcpy(f->bytes.data() + f->at, buffer, n);
    f->at += n;
    return size;
}

toff_t MemorySeek(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<SMemoryFile*>(h);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(f->at)
                                                                      : static_cast<int64_t>(f->bytes.size());
    const int64_t to = base + static_cast<int64_t>(offset);
    if (to < 0)
        return static_cast<toff_t>(-1);
    f->at = static_cast<size_t>(to);
    return static_cast<toff_t>(to);
}

int MemoryClose(thandle_t)
{
    return 0;
}

toff_t MemorySize(thandle_t h)
{
    return static_cast<toff_t>(static_cast<SMemoryFile*>(h)->bytes.size());
}

int NoMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

TIFF* OpenMemory(SMemoryFile* f, const char* mode)
{
    f->at = 0;
    return TIFFClientOpen("memory", mode, f, MemoryRead, MemoryWrite, MemorySeek, MemoryClose, MemorySize, NoMap,
                          NoUnmap);
}

// libtiff's strip for the picture: an LZW TIFF with predictor 2 written and read back raw.
std::vector<unsigned char> LibtiffStrip(const Picture& p)
{
    SMemoryFile file;
    TIFF* t = OpenMemory(&file, "w");
    EXPECT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(p.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(p.rows));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, p.eightBit ? 8 : 16);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(p.rows));
    std::vector<unsigned char> bytes;
    if (p.eightBit)
        for (uint16_t v : p.samples)
            bytes.push_back(static_cast<unsigned char>(v));
    else
    {
        bytes.resize(p.samples.size() * 2);
        std::memcpy(bytes.data(), p.samples.data(), bytes.size());
    }
    EXPECT_GE(TIFFWriteEncodedStrip(t, 0, bytes.data(), static_cast<tmsize_t>(bytes.size())), 0);
    TIFFClose(t);
    t = OpenMemory(&file, "r");
    EXPECT_NE(t, nullptr);
    std::vector<unsigned char> raw(static_cast<size_t>(TIFFRawStripSize(t, 0)));
    EXPECT_EQ(TIFFReadRawStrip(t, 0, raw.data(), static_cast<tmsize_t>(raw.size())),
              static_cast<tmsize_t>(raw.size()));
    TIFFClose(t);
    return raw;
}

std::vector<unsigned char> OurStrip(const Picture& p)
{
    std::vector<unsigned char> bytes, out;
    if (p.eightBit)
    {
        for (uint16_t v : p.samples)
            bytes.push_back(static_cast<unsigned char>(v));
        TiffLzw::PredictRows8(bytes.data(), p.width, p.rows);
    }
    else
    {
        std::vector<uint16_t> s(p.samples.size());
        TiffLzw::PredictRows16(p.samples.data(), s.data(), p.width, p.rows);
        bytes.resize(s.size() * 2);
        std::memcpy(bytes.data(), s.data(), bytes.size());
    }
    TiffLzw::Encode(bytes.data(), bytes.size(), &out);
    return out;
}

Picture Make(const std::string& name, int width, int rows, bool eightBit, int kind)
{
    Picture p{name, width, rows, eightBit, std::vector<uint16_t>(static_cast<size_t>(width) * rows * 3)};
    std::mt19937 rng(static_cast<unsigned>(width * 7 + rows));
    const uint16_t top = eightBit ? 255 : 65535;
    for (size_t i = 0; i < p.samples.size(); ++i)
    {
        const size_t px = i / 3, x = px % static_cast<size_t>(width), y = px / static_cast<size_t>(width);
        uint16_t v = 0;
        switch (kind)
        {
        case 0:
            v = static_cast<uint16_t>(rng() % (top + 1u));
            break; // noise
        case 1:
            v = static_cast<uint16_t>((x * 37 + y * 11 + i % 3 * 5000) % (top + 1u));
            break; // ramps
        case 2:
            v = static_cast<uint16_t>(top / 3);
            break; // flat
        case 4:    // flat up to byte 38500, then noise: the test at byte 40000 sees the ratio fall
            v = i * (eightBit ? 1 : 2) < 38500 ? top / 3 : static_cast<uint16_t>(rng() % (top + 1u));
            break;
        case 5: // bands of noise, flat and ramps: table generations of short and of long strings
            v = y / 10 % 2 == 0   ? static_cast<uint16_t>(rng() % (top + 1u))
                : y / 10 % 4 == 1 ? static_cast<uint16_t>(top / 3)
                                  : static_cast<uint16_t>((x * 3 + i % 3) % (top + 1u));
            break;
        default:
            v = static_cast<uint16_t>(((x / 9 + y / 5) % 2 ? top / 2 : top / 5) + rng() % 4); // tiles
        }
        p.samples[i] = v;
    }
    return p;
}
} // namespace

TEST(WriterLzw, StripsAreLibtiffsBytes)
{
    // Noise fills the table again and again; ramps, flat areas and noisy tiles make long strings,
    // which reach the ratio test between fills; a flat run that turns to noise just before a test
    // makes the ratio fall and the table restart; bands of noise and smooth rows change between short
    // and long strings from one table to the next; the small ones end with the table nearly empty, on
    // every code width.
    const struct
    {
        int width, rows;
        bool eightBit;
        int kind;
    } shapes[] = {{1, 1, false, 0},     {2, 1, true, 0},     {1, 1, false, 2},     {5, 3, false, 1},
                  {170, 1, true, 0},    {171, 1, false, 0},  {341, 1, false, 0},   {682, 1, false, 0},
                  {300, 40, false, 0},  {300, 40, true, 0},  {640, 64, false, 1},  {640, 64, true, 1},
                  {1000, 50, false, 2}, {1000, 50, true, 2}, {777, 33, false, 3},  {777, 33, true, 3},
                  {1000, 7, false, 4},  {1000, 14, true, 4}, {1000, 60, false, 5}, {2000, 60, true, 5}};
    for (const auto& s : shapes)
    {
        const Picture p = Make(std::to_string(s.width) + "x" + std::to_string(s.rows) +
                                   (s.eightBit ? " 8" : " 16") + " kind " + std::to_string(s.kind),
                               s.width, s.rows, s.eightBit, s.kind);
        const std::vector<unsigned char> ours = OurStrip(p), theirs = LibtiffStrip(p);
        ASSERT_EQ(ours.size(), theirs.size()) << p.name;
        EXPECT_TRUE(ours == theirs) << p.name;
    }
}

// Every strip length around the ends of the code widths: the last string's code and the end code
// take the width the next table entry would need.
TEST(WriterLzw, EndCodeWidthsMatchAtEveryLength)
{
    std::mt19937 rng(5);
    for (int pixels = 1; pixels <= 1400; ++pixels)
    {
        Picture p{"noise " + std::to_string(pixels), pixels, 1, true,
                  std::vector<uint16_t>(static_cast<size_t>(pixels) * 3)};
        for (uint16_t& v : p.samples)
            v = static_cast<uint16_t>(rng() % 256);
        const std::vector<unsigned char> ours = OurStrip(p), theirs = LibtiffStrip(p);
        ASSERT_TRUE(ours == theirs) << p.name;
    }
}

// Runs and short periods make strings of every length, and at every strip length one of them ends
// with the strip: within the first bytes, in the last few, and after a long string.
TEST(WriterLzw, LongStringsEndWithTheStripAtEveryLength)
{
    const struct
    {
        const char* name;
        uint16_t (*sample)(size_t i);
    } patterns[] = {
        {"run", [](size_t i) { return static_cast<uint16_t>(i * 5); }},
        {"period 7", [](size_t i) { return static_cast<uint16_t>(i % 7 * 40); }},
        {"period 11 of 3", [](size_t i) { return static_cast<uint16_t>(i / 3 % 11 == 4 ? 200 : 10); }},
    };
    for (const auto& pattern : patterns)
        for (int pixels = 1; pixels <= 500; ++pixels)
        {
            Picture p{std::string(pattern.name) + " " + std::to_string(pixels), pixels, 1, true,
                      std::vector<uint16_t>(static_cast<size_t>(pixels) * 3)};
            for (size_t i = 0; i < p.samples.size(); ++i)
                p.samples[i] = static_cast<uint16_t>(pattern.sample(i) & 0xff);
            const std::vector<unsigned char> ours = OurStrip(p), theirs = LibtiffStrip(p);
            ASSERT_TRUE(ours == theirs) << p.name;
        }
}

TEST(WriterLzw, NoBytesGiveTheEndCodeAlone)
{
    std::vector<unsigned char> out{1, 2, 3};
    TiffLzw::Encode(nullptr, 0, &out);
    // 257 in nine bits, padded: 1000 0000 1(000 0000).
    EXPECT_EQ(out, (std::vector<unsigned char>{0x80, 0x80}));
}
