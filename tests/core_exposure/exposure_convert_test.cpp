// Decoded bitmaps of every FreeImage type into 16-bit RGB, top row first; load, prepare, file names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "views/MP_stats.h"
#include "sampling/MP_zoom.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
// A bitmap of the type, 2 x 2, whose top row (scanline 1) and bottom row (scanline 0) are filled by
// the writer: writer(scanline bytes, top row?).
FIBITMAP* Make(FREE_IMAGE_TYPE type, int bpp, unsigned w, unsigned h,
               const std::function<void(BYTE*, unsigned y)>& fill, unsigned red = 0, unsigned green = 0,
               unsigned blue = 0)
{
    // The caller owns the returned bitmap and has to unload it or hand it on. The three masks
    // matter only for 16-bit FIT_BITMAP cases; the other cases leave them at 0.
    FIBITMAP* b = FreeImage_AllocateT(type, static_cast<int>(w), static_cast<int>(h), bpp, red, green, blue);
    // FreeImage keeps the bottom row in scanline 0, so the index is flipped: with h = 2, y = 0
    // writes scanline 1 and y = 1 writes scanline 0.
    for (unsigned y = 0; y < h; ++y)
        fill(FreeImage_GetScanLine(b, static_cast<int>(h - 1 - y)), y); // y = 0 is the top row
    return b;
}

// Runs the public conversion into a buffer of width * height * 3 samples. The buffer starts at 7,
// not 0, so a sample the conversion skips differs from an expected 0. The bitmap stays with the
// caller, and ok may be null when only the pixels matter.
std::vector<unsigned short> Convert(FIBITMAP* b, bool mt, bool* ok = nullptr)
{
    std::vector<unsigned short> out(static_cast<size_t>(FreeImage_GetWidth(b)) * FreeImage_GetHeight(b) * 3,
                                    7);
    const bool r = CExposure::own_FreeImage_ConvertToRGB16(b, out.data(), mt);
    if (ok)
        *ok = r;
    return out;
}

// Expected value of a range-scaled float sample: v is normalised by minimum m and range r, raised
// to 1 / (g + a), then scaled and truncated to 16 bits. v = m gives 0 and v = m + r gives 65535,
// whatever the gamma. Needs r > 0 and v >= m, since a negative base with a fractional exponent
// yields NaN, which neither comparison below catches.
unsigned short Scaled(float v, float m, float r, float g, float a)
{
    const float f = std::pow((v - m) / r, 1.0f / (g + a)) * 65535.0f;
    return f < 0.0f ? 0 : f > 65535.0f ? 65535 : static_cast<unsigned short>(f);
}
} // namespace

// One row of the conversion table. make allocates a new bitmap that the loop unloads, and expected
// lists interleaved red, green, blue samples with the top row first.
struct SConvertCase
{
    const char* name;
    std::function<FIBITMAP*()> make;
    std::vector<unsigned short> expected; // 2 x 1 pixels, or 2 x 2 where the case needs rows
    // Value the loaded-is-HDR flag must have after the conversion: 1 for the float types in the
    // table, 0 for the integer ones.
    int hdr;
};

// Covers three rules at once. 8-bit samples are shifted left by 8, so 255 becomes 65280 and not
// 65535; 16-bit samples pass unchanged; float samples are stretched over the range found in the
// image. Comparison is exact, so a change in rounding or row order fails here.
TEST(ExposureConvert, EveryTypeBitExactTopRowFirst)
{
    ResetHost();
    // Read from the engine after the reset, so the expected float values follow the gamma the
    // conversion itself uses.
    const float g = MP_UI_GetHDRGammaValue();
    // Amount added to the gamma when the range is 10: ln(10) = 2.3026, plus 1 is 3.3026, and ln of
    // that is 1.1947. For a range of 1 the same formula gives ln(0 + 1) = 0, which is why the
    // RGBAF case passes 0.
    const float add10 = std::log(std::log(10.0f) + 1.0f);
    EXPECT_NEAR(add10, 1.1947f, 1e-4f);
    std::vector<SConvertCase> cases = {
        {"rgb24",
         []
         {
             return Make(FIT_BITMAP, 24, 2, 2,
                         [](BYTE* s, unsigned y)
                         {
                             // The bottom row is filled with 9, which becomes 9 * 256 = 2304. With
                             // the rows swapped, the 2304 samples would come first.
                             const BYTE px[2][3] = {{255, 128, 0}, {1, 2, 3}};
                             for (int x = 0; x < 2; ++x)
                             {
                                 // The FI_RGBA_ constants give the byte position of each channel,
                                 // which depends on the platform's colour order, so the test data
                                 // stays right for both orders.
                                 s[x * 3 + FI_RGBA_RED] = y ? 9 : px[x][0];
                                 s[x * 3 + FI_RGBA_GREEN] = y ? 9 : px[x][1];
                                 s[x * 3 + FI_RGBA_BLUE] = y ? 9 : px[x][2];
                             }
                         });
         },
         {65280, 32768, 0, 256, 512, 768, 2304, 2304, 2304, 2304, 2304, 2304},
         0},
        {"rgba32",
         []
         {
             return Make(FIT_BITMAP, 32, 2, 1,
                         [](BYTE* s, unsigned)
                         {
                             s[FI_RGBA_RED] = 255, s[FI_RGBA_GREEN] = 128, s[FI_RGBA_BLUE] = 0,
                             s[FI_RGBA_ALPHA] = 17;
                             // Alpha 0 must not darken or drop the pixel: 10, 20, 30 still come
                             // out as 2560, 5120, 7680.
                             s[4 + FI_RGBA_RED] = 10, s[4 + FI_RGBA_GREEN] = 20, s[4 + FI_RGBA_BLUE] = 30,
                                   s[4 + FI_RGBA_ALPHA] = 0;
                         });
         },
         {65280, 32768, 0, 2560, 5120, 7680},
         0},
        {"palette8",
         []
         {
             // The indices run 1, 0, against the palette order, so copying palette entries in
             // sequence instead of looking them up would swap the two expected pixels.
             FIBITMAP* b = Make(FIT_BITMAP, 8, 2, 1, [](BYTE* s, unsigned) { s[0] = 1, s[1] = 0; });
             RGBQUAD* pal = FreeImage_GetPalette(b);
             pal[0] = RGBQUAD{3, 2, 1, 0}; // blue, green, red
             pal[1] = RGBQUAD{0, 128, 255, 0};
             return b;
         },
         {65280, 32768, 0, 256, 512, 768},
         0},
        {"bw1",
         []
         {
             // The highest bit of a byte is the leftmost pixel, so 0x80 gives index 1 followed by
             // index 0.
             FIBITMAP* b =
                 Make(FIT_BITMAP, 1, 2, 1, [](BYTE* s, unsigned) { s[0] = 0x80; }); // first pixel set
             RGBQUAD* pal = FreeImage_GetPalette(b);
             // Both entries are set here so the result does not depend on the palette a new 1-bit
             // bitmap starts with.
             pal[0] = RGBQUAD{0, 0, 0, 0};
             pal[1] = RGBQUAD{255, 255, 255, 0};
             return b;
         },
         {65280, 65280, 65280, 0, 0, 0},
         0},
        {"rgb565",
         []
         {
             return Make(
                 FIT_BITMAP, 16, 2, 1,
                 [](BYTE* s, unsigned)
                 {
                     // Full 5-bit red (31) and full 6-bit green (63) must both widen to 255 and so
                     // to 65280. A plain shift of 31 by 3 would give only 248, or 63488.
                     const unsigned short px[2] = {0xF800, 0x07E0}; // pure red, pure green
                     std::memcpy(s, px, sizeof(px));
                 },
                 FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK);
         },
         {65280, 0, 0, 0, 65280, 0},
         0},
        {"grey16",
         []
         {
             return Make(FIT_UINT16, 16, 2, 1,
                         [](BYTE* s, unsigned)
                         {
                             // The grey value goes to all three channels without a shift, as it
                             // already has 16 bits.
                             const unsigned short px[2] = {1000, 65535};
                             std::memcpy(s, px, sizeof(px));
                         });
         },
         {1000, 1000, 1000, 65535, 65535, 65535},
         0},
        {"rgb16",
         []
         {
             return Make(FIT_RGB16, 48, 2, 2,
                         [](BYTE* s, unsigned y)
                         {
                             FIRGB16* p = reinterpret_cast<FIRGB16*>(s);
                             // Only the first red and the last blue sample differ between the
                             // rows, which is enough to show their order. The casts are needed
                             // because braces do not allow narrowing from int.
                             p[0] = FIRGB16{static_cast<WORD>(y ? 5 : 1), 2, 3};
                             p[1] = FIRGB16{65535, 0, static_cast<WORD>(y ? 6 : 40000)};
                         });
         },
         {1, 2, 3, 65535, 0, 40000, 5, 2, 3, 65535, 0, 6},
         0},
        {"rgba16",
         []
         {
             return Make(FIT_RGBA16, 64, 2, 1,
                         [](BYTE* s, unsigned)
                         {
                             FIRGBA16* p = reinterpret_cast<FIRGBA16*>(s);
                             // The opaque and the fully transparent pixel both keep their colours:
                             // alpha is dropped, not multiplied in.
                             p[0] = FIRGBA16{100, 200, 300, 65535};
                             p[1] = FIRGBA16{7, 8, 9, 0};
                         });
         },
         {100, 200, 300, 7, 8, 9},
         0},
        {"float_all_two",
         []
         {
             return Make(FIT_FLOAT, 32, 2, 1,
                         [](BYTE* s, unsigned)
                         {
                             float* p = reinterpret_cast<float*>(s);
                             // Equal samples leave a range of 0, which cannot be divided by. The
                             // expected result is black, and the image still counts as HDR.
                             p[0] = p[1] = 2.0f;
                         });
         },
         {0, 0, 0, 0, 0, 0},
         1},
        {"float_0_10",
         []
         {
             return Make(FIT_FLOAT, 32, 2, 1,
                         [](BYTE* s, unsigned)
                         {
                             float* p = reinterpret_cast<float*>(s);
                             // The two ends of the range are independent of gamma: the minimum
                             // gives 0 and the maximum 65535.
                             p[0] = 0.0f, p[1] = 10.0f;
                         });
         },
         {0, 0, 0, 65535, 65535, 65535},
         1},
        {"float_0_10_mid",
         []
         {
             return Make(FIT_FLOAT, 32, 2, 2,
                         [](BYTE* s, unsigned y)
                         {
                             float* p = reinterpret_cast<float*>(s);
                             // The -3 must not become the minimum either. With a range of -3..10
                             // the 0.0 in the bottom row would map to 3/13 before gamma instead of
                             // to 0. With 0..10 the 2.5 normalises to 0.25.
                             p[0] = y ? 0.0f : 2.5f, p[1] = y ? 10.0f : -3.0f; // negative -> 0
                         });
         },
         {Scaled(2.5f, 0, 10, g, add10), Scaled(2.5f, 0, 10, g, add10), Scaled(2.5f, 0, 10, g, add10), 0, 0,
          0, 0, 0, 0, 65535, 65535, 65535},
         1},
        {"rgbaf_alpha_ignored",
         []
         {
             return Make(FIT_RGBAF, 128, 2, 1,
                         [](BYTE* s, unsigned)
                         {
                             FIRGBAF* p = reinterpret_cast<FIRGBAF*>(s);
                             // An alpha of 1000 would stretch the range to 0..1000 if it were
                             // counted. The three colours share one range, 0..1: red peaks at 0.25
                             // and is still not raised to 65535.
                             p[0] = FIRGBAF{0.0f, 0.5f, 1.0f, 1000.0f};
                             p[1] = FIRGBAF{0.25f, 0.0f, 1.0f, 1000.0f};
                         });
         },
         {0, Scaled(0.5f, 0, 1, g, 0), 65535, Scaled(0.25f, 0, 1, g, 0), 0, 65535},
         1},
    };
    for (const SConvertCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from the opposite of the expected flag, so the conversion has to write it in both
        // directions; a value left from the previous case cannot pass.
        MP_UI_SetLoadedIsHDRMode(c.hdr ? 0 : 1);
        FIBITMAP* b = c.make();
        ASSERT_NE(b, nullptr);
        bool ok = false;
        const std::vector<unsigned short> out = Convert(b, false, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(MP_UI_GetLoadedIsHDRMode(), c.hdr);
        FreeImage_Unload(b);
    }
}

// For FIT_RGBF the boolean argument changes the result, not just the way it is computed: false
// applies gamma to each sample and clips above 1, true scales by the image's range as for the
// other float types.
TEST(ExposureConvert, RgbFloatWithoutSwitchIsPlainGammaWithSwitchIsScaled)
{
    ResetHost();
    const float g = MP_UI_GetHDRGammaValue();
    auto make = []
    {
        return Make(FIT_RGBF, 96, 2, 1,
                    [](BYTE* s, unsigned)
                    {
                        FIRGBF* p = reinterpret_cast<FIRGBF*>(s);
                        p[0] = FIRGBF{0.25f, 1.0f, 3.0f};
                        p[1] = FIRGBF{0.0f, 0.5f, 0.75f};
                    });
    };
    // Expected value without scaling. 1.0 gives 65535 and 3.0 is clipped to the same value, so
    // highlights above 1 are lost on this path.
    auto plain = [g](float c)
    {
        const float f = std::pow(c, 1.0f / g) * 65535.0f;
        return f > 65535.0f ? static_cast<unsigned short>(65535) : static_cast<unsigned short>(f);
    };
    FIBITMAP* b = make();
    EXPECT_EQ(Convert(b, false),
              (std::vector<unsigned short>{plain(0.25f), 65535, 65535, 0, plain(0.5f), plain(0.75f)}));
    FreeImage_Unload(b);

    // The samples run from 0 to 3, so the gamma addition is ln(ln(3) + 1) = ln(2.0986) = 0.741.
    // Here 1.0 lands below 65535 and only the 3.0 reaches it.
    const float m = 0.0f, r = 3.0f, a = std::log(std::log(3.0f) + 1.0f);
    b = make();
    EXPECT_EQ(Convert(b, true),
              (std::vector<unsigned short>{Scaled(0.25f, m, r, g, a), Scaled(1.0f, m, r, g, a), 65535, 0,
                                           Scaled(0.5f, m, r, g, a), Scaled(0.75f, m, r, g, a)}));
    FreeImage_Unload(b);
}

// For 24-bit and 48-bit input, unlike FIT_RGBF, the switch must leave every sample the same.
TEST(ExposureConvert, MultithreadedSwitchGivesIdenticalBuffers)
{
    ResetHost();
    // A width of 67 gives rows of 201 and 402 bytes, which FreeImage pads to 204 and 404. Code
    // that steps by width instead of pitch would drift from row to row.
    const unsigned w = 67, h = 45;
    FIBITMAP* b24 = MakeRGB24(w, h,
                              [](unsigned x, unsigned y, unsigned c)
                              { return static_cast<unsigned char>((x * 7 + y * 13 + c * 61) & 255); });
    EXPECT_EQ(Convert(b24, false), Convert(b24, true));
    FreeImage_Unload(b24);
    FIBITMAP* b48 = Make(FIT_RGB16, 48, w, h,
                         [w](BYTE* s, unsigned y)
                         {
                             // The largest values are 66 * 977 + 44 = 64526 and 44 * 1311 = 57684,
                             // so the casts to WORD lose nothing.
                             FIRGB16* p = reinterpret_cast<FIRGB16*>(s);
                             for (unsigned x = 0; x < w; ++x)
                                 p[x] = FIRGB16{static_cast<WORD>(x * 977 + y), static_cast<WORD>(y * 1311),
                                                static_cast<WORD>(x ^ y)};
                         });
    EXPECT_EQ(Convert(b48, false), Convert(b48, true));
    FreeImage_Unload(b48);
}

TEST(ExposureConvert, NonFiniteFloatSamplesGetDefinedValues)
{
    ResetHost();
    const float g = MP_UI_GetHDRGammaValue();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    FIBITMAP* b = Make(FIT_FLOAT, 32, 4, 1,
                       [=](BYTE* s, unsigned)
                       {
                           float* p = reinterpret_cast<float*>(s);
                           p[0] = nan, p[1] = inf, p[2] = -inf, p[3] = 0.5f;
                       });
    // NaN and -inf count as 0, +inf as the largest finite sample (0.5): range 0..0.5.
    const unsigned short half = Scaled(0.5f, 0.0f, 0.5f, g, 0.0f);
    // half is 65535 here, because 0.5 is the top of the range; the infinite sample has to match
    // it.
    EXPECT_EQ(Convert(b, false),
              (std::vector<unsigned short>{0, 0, 0, half, half, half, 0, 0, 0, half, half, half}));
    FreeImage_Unload(b);
    FIBITMAP* f = Make(FIT_RGBF, 96, 1, 1,
                       [=](BYTE* s, unsigned)
                       {
                           FIRGBF* p = reinterpret_cast<FIRGBF*>(s);
                           // On the plain gamma path no range is involved: NaN and the negative
                           // sample give 0, and infinity clips to 65535.
                           p[0] = FIRGBF{nan, inf, -1.0f};
                       });
    EXPECT_EQ(Convert(f, false), (std::vector<unsigned short>{0, 65535, 0}));
    FreeImage_Unload(f);
}

// ConvertPixelsToRGB16 reports HDR only through its pointer and leaves the engine's flag and
// luminance weights alone, while own_FreeImage_ConvertToRGB16 sets both. Code that must not
// disturb the engine's state depends on this split.
TEST(ExposureConvert, SideEffectsOnlyThroughThePublicConversion)
{
    ResetHost();
    FIBITMAP* f = Make(FIT_FLOAT, 32, 1, 1, [](BYTE* s, unsigned) { *reinterpret_cast<float*>(s) = 1.0f; });
    std::vector<unsigned short> out(3);
    MP_UI_SetLoadedIsHDRMode(0);
    // Uneven weights, so that the later reset to three equal ones can be seen.
    MP_UI_SetLuminanzConvRGB(0.2f, 0.7f, 0.1f);
    bool hdr = false;
    EXPECT_TRUE(CExposure::ConvertPixelsToRGB16(f, out.data(), false, &hdr));
    EXPECT_TRUE(hdr);
    EXPECT_EQ(MP_UI_GetLoadedIsHDRMode(), 0);
    float r, gr, bl;
    MP_UI_GetLuminanzConvRGB(&r, &gr, &bl);
    EXPECT_FLOAT_EQ(gr, 0.7f);
    EXPECT_TRUE(CExposure::own_FreeImage_ConvertToRGB16(f, out.data(), false));
    EXPECT_EQ(MP_UI_GetLoadedIsHDRMode(), 1);
    MP_UI_GetLuminanzConvRGB(&r, &gr, &bl);
    // The headless options window's sliders: 0.33 each, normalised by the engine.
    EXPECT_FLOAT_EQ(r, gr);
    EXPECT_FLOAT_EQ(gr, bl);
    FreeImage_Unload(f);
    // The flag is engine-wide state, so it is put back before the next test.
    MP_UI_SetLoadedIsHDRMode(0);
}

TEST(ExposureConvert, UnconvertibleTypesWriteNothingAndFailPrepare)
{
    ResetHost();
    // None of these types has a 16-bit RGB conversion. The refusal must come before the first
    // write, which the untouched 7s show.
    for (FREE_IMAGE_TYPE t : {FIT_INT16, FIT_UINT32, FIT_INT32, FIT_DOUBLE, FIT_COMPLEX})
    {
        SCOPED_TRACE(static_cast<int>(t));
        FIBITMAP* b = FreeImage_AllocateT(t, 8, 8, 0);
        ASSERT_NE(b, nullptr);
        std::vector<unsigned short> out(3, 7);
        FIBITMAP* small = FreeImage_AllocateT(t, 1, 1, 0);
        EXPECT_FALSE(CExposure::own_FreeImage_ConvertToRGB16(small, out.data(), false));
        EXPECT_EQ(out, std::vector<unsigned short>(3, 7));
        FreeImage_Unload(small);
        CExposure e;
        // Load still succeeds for such a bitmap; the type is refused only in Prepare.
        ASSERT_TRUE(e.Load(QStringLiteral("/x/odd.tif"), b));
        // Drops earlier posts, so the last one read below comes from Prepare.
        HeadlessHostServices()->Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        EXPECT_FALSE(e.Prepare(b, -1.0f)); // takes the bitmap over and releases it
        const QVector<SProgressPost> posts = HeadlessHostServices()->Posts();
        ASSERT_FALSE(posts.isEmpty());
        EXPECT_EQ(posts.last().strText, QStringLiteral("odd.tif: Datei konnte nicht geladen werden."));
        EXPECT_EQ(posts.last().iLevel, 2);
    }
}

// Both slash kinds separate folders on every platform, and the last one of either kind wins:
// /dir\sub/long\d.tif gives d.tif. A path that ends in a separator gives an empty name.
TEST(ExposureConvert, FileNames)
{
    struct
    {
        const char* path;
        const char* name;
    } cases[] = {{"C:\\images\\a.tif", "a.tif"},
                 {"/Users/x/b.tif", "b.tif"},
                 {"C:\\dir/sub\\c.tif", "c.tif"},
                 {"/dir\\sub/long\\d.tif", "d.tif"},
                 {"/a\\bb/x.tif", "x.tif"},
                 {"plain.jpg", "plain.jpg"},
                 {"/ends/with/", ""}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CExposure::ExtractFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
        CExposure e;
        e.SetFilePath(QString::fromUtf8(c.path));
        // The path is stored as given, without turning its separators round.
        EXPECT_EQ(e.m_strFilePath, QString::fromUtf8(c.path));
        EXPECT_EQ(e.m_strFileName, QString::fromUtf8(c.name));
    }
}

TEST(ExposureConvert, LoadRecordsSizesAndNullBitmapReports)
{
    ResetHost();
    MP_UI_SetPreviewSize(0.1f);
    CExposure e;
    EXPECT_FALSE(e.Load(QStringLiteral("/p/missing.jpg"), nullptr));
    // A failed load marks the width with all bits set, and posts exactly one message. The same
    // object can then load a valid bitmap, as below.
    EXPECT_EQ(e.m_uiWidth, ~0u);
    const QVector<SProgressPost> posts = HeadlessHostServices()->Posts();
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].iCategory, 1);
    EXPECT_EQ(posts[0].strText, QStringLiteral("missing.jpg: Datei konnte nicht geladen werden."));

    FIBITMAP* b = MakeRGB24(
        640, 480, [](unsigned x, unsigned, unsigned c) { return static_cast<unsigned char>(x + c); });
    ASSERT_TRUE(e.Load(QStringLiteral("/p/img.jpg"), b));
    float pw, ph, f;
    // Uses the 0.1 set at the start of the test; the results are floats, and the exposure stores
    // them truncated.
    MP_UI_calcPreviewResolution(&pw, &ph, &f, 640.0f, 480.0f, 0.1f);
    EXPECT_EQ(e.m_uiWidth, 640u);
    EXPECT_EQ(e.m_uiHeight, 480u);
    EXPECT_EQ(e.m_uiPreviewWidth, static_cast<unsigned>(pw));
    EXPECT_EQ(e.m_uiPreviewHeight, static_cast<unsigned>(ph));
    EXPECT_EQ(e.m_strFileName, QStringLiteral("img.jpg"));
    // Load records only sizes and names. The pixel buffers appear in Prepare, which also takes
    // over the bitmap, so this test does not unload it.
    EXPECT_EQ(e.m_pusBuffer, nullptr);

    ASSERT_TRUE(e.Prepare(b, -1.0f));
    EXPECT_EQ(e.m_pusBuffer[0], 0);
    // Red of the last pixel in the top row: x = 639 wraps to 127 in a byte, and 127 << 8 = 32512.
    EXPECT_EQ(e.m_pusBuffer[3 * 639], static_cast<unsigned short>(((639 & 255)) << 8));
    EXPECT_FLOAT_EQ(e.m_fAvgLuminance, MP_UI_GetAverageLuminance(e.m_pusBuffer, 640.0f, 480.0f));
    // The preview was built from the full-size image.
    std::vector<unsigned short> preview(static_cast<size_t>(e.m_uiPreviewWidth) * e.m_uiPreviewHeight * 3);
    MP_UI_zoomPreviewPicture(e.m_pusBuffer, preview.data(), pw, ph, pw, 640.0f, 480.0f, 0, 0, 640, 480);
    // memcmp counts bytes, and each sample has two.
    EXPECT_EQ(0, std::memcmp(preview.data(), e.m_pusPreviewBuffer, preview.size() * 2));
}

TEST(ExposureConvert, BatchExposureKeepsOnlyItsModesBuffersAndAlwaysHasAPreview)
{
    for (bool preview : {true, false})
    {
        SCOPED_TRACE(preview);
        ResetHost();
        COptions::getInstance()->m_bPreviewMode = preview;
        FIBITMAP* b = MakeRGB24(
            600, 520, [](unsigned x, unsigned y, unsigned) { return static_cast<unsigned char>(x ^ y); });
        CExposureBatch e;
        ASSERT_TRUE(e.Load(QStringLiteral("b.jpg"), b));
        float pw, ph, f;
        MP_UI_calcPreviewResolution(&pw, &ph, &f, 600.0f, 520.0f, 0.1f);
        EXPECT_EQ(e.m_uiPreviewWidth, static_cast<unsigned>(pw));
        ASSERT_TRUE(e.Prepare(b, -1.0f));
        // Each comparison reads "is null exactly when": preview mode has no full-size weight map
        // or buffer, full-size mode has no preview weight map.
        EXPECT_EQ(e.m_pusWeightMap == nullptr, preview);
        EXPECT_EQ(e.m_pusPreviewWeightMap == nullptr, !preview);
        EXPECT_EQ(e.m_pusBuffer == nullptr, preview);
        ASSERT_NE(e.m_pusPreviewBuffer, nullptr);
        EXPECT_GT(e.m_fAvgLuminance, 0.0f); // measured on a built preview in both modes
        FreeImage_Unload(b);                // the batch window keeps and releases the bitmap
    }
    ResetHost();
}

// Load accepts the bitmap and Prepare refuses it for its width of 499. Area does not decide: the
// 600 x 520 bitmap above has fewer pixels and is accepted.
TEST(ExposureConvert, BatchRefusesSmallBitmaps)
{
    ResetHost();
    FIBITMAP* b =
        MakeRGB24(499, 800, [](unsigned, unsigned, unsigned) { return static_cast<unsigned char>(1); });
    CExposureBatch e;
    ASSERT_TRUE(e.Load(QStringLiteral("s.jpg"), b));
    EXPECT_FALSE(e.Prepare(b, -1.0f));
    // CExposureBatch leaves the bitmap to its caller even when Prepare fails, whereas
    // CExposure::Prepare releases it on failure too.
    FreeImage_Unload(b);
}

TEST(ExposureConvert, BatchPreviewIsTheOneThreadZoomAndItsFullSizeZeroMapIsShared)
{
    ResetHost();
    COptions::getInstance()->m_bPreviewMode = false;
    // Uneven sizes and a pattern that changes from pixel to pixel make even a small difference in
    // the zoom's sampling show up in the byte comparison.
    FIBITMAP* b = MakeRGB24(1203, 777,
                            [](unsigned x, unsigned y, unsigned c)
                            { return static_cast<unsigned char>((x * 7 + y * 3 + c * 40) ^ (x * y)); });
    CExposureBatch e;
    ASSERT_TRUE(e.Load(QStringLiteral("z.jpg"), b));
    ASSERT_TRUE(e.Prepare(b, -1.0f));
    const float pw = static_cast<float>(e.m_uiPreviewWidth), ph = static_cast<float>(e.m_uiPreviewHeight);
    std::vector<unsigned short> preview(static_cast<size_t>(e.m_uiPreviewWidth) * e.m_uiPreviewHeight * 3);
    MP_UI_zoomPreviewPicture(e.m_pusBuffer, preview.data(), pw, ph, pw, 1203.0f, 777.0f, 0, 0, 1203, 777);
    EXPECT_EQ(0, std::memcmp(preview.data(), e.m_pusPreviewBuffer, preview.size() * 2));
    // A full-size merge reads the shared zero block for the batch exposure's cleared manual map.
    EXPECT_TRUE(e.m_bManualMapZero);
    CSharedZeroManualMap zeros;
    // For must return a block other than the exposure's own map, although both would read as
    // zeros.
    short* map = zeros.For(&e);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map, e.m_psManualWeightMap);
    FreeImage_Unload(b);
    // The options object is shared by the tests, so the changed preview mode must not leak into
    // the next one.
    ResetHost();
}
