// FreeImage bitmap <-> RGB16 buffer conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <atomic>
#include <chrono>
#include <vector>

#include "load/MP_bitmap.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"

namespace
{
struct BitmapDeleter
{
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The bitmap comes back zero-filled, which later checks on untouched samples rely on. The returned
// pointer owns it and stays empty if the allocation fails.
Bitmap Make(FREE_IMAGE_TYPE type, int w, int h, int bpp)
{
    return Bitmap(FreeImage_AllocateT(type, w, h, bpp));
}

// The pointer leads into the bitmap's own memory, so it must not outlive the bitmap.
float* FloatLine(FIBITMAP* b, int scanline)
{
    return reinterpret_cast<float*>(FreeImage_GetScanLine(b, scanline));
}

// Keeps the engine settings a test changes and puts them back afterwards.
class BitmapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_gamma = MP_UI_GetHDRGammaValue();
        m_threads = MP_UI_GetIdealThreadCount();
    }
    void TearDown() override
    {
        MP_UI_SetHDRGammaValue(m_gamma);
        MP_UI_SetIdealThreadCount(m_threads);
    }

    // Runs the float loader, returning the buffer and the printed line.
    std::vector<uint16_t> LoadFloat(FIBITMAP* b, int w, int h, std::string* line)
    {
        // The fill value makes a sample the loader skipped stand out, since a leftover zero could
        // pass for black.
        std::vector<uint16_t> buf(static_cast<size_t>(w) * h * 3, 0xBEEF);
        testing::internal::CaptureStdout();
        MP_own_FreeImage_fromrgbf(w, h, b, static_cast<int>(FreeImage_GetPitch(b)), buf.data());
        *line = testing::internal::GetCapturedStdout();
        return buf;
    }

private:
    float m_gamma = 0.0f;
    int m_threads = 1;
};

using bitmap_Loaders = BitmapTest;
using bitmap_FloatLoader = BitmapTest;
using bitmap_Writer = BitmapTest;
} // namespace

TEST_F(bitmap_Loaders, EightBitPixelsFlipAndScale)
{
    // Three pixels take 9 bytes at 24 bits and are padded to 12, while at 32 bits they take
    // exactly 12. The first depth therefore needs a loader that steps by the pitch.
    for (int bpp : {24, 32})
    {
        const int w = 3, h = 5;
        Bitmap b = Make(FIT_BITMAP, w, h, bpp);
        ASSERT_TRUE(b);
        const int step = bpp / 8;
        for (int i = 0; i < h; ++i)
        {
            BYTE* s = FreeImage_GetScanLine(b.get(), i);
            for (int x = 0; x < w; ++x)
            {
                BYTE* p = s + x * step;
                p[0] = static_cast<BYTE>(10 * i + x); // blue
                p[1] = 128;                           // green
                p[2] = static_cast<BYTE>(255 - x);    // red
                if (step == 4)
                    p[3] = 77; // ignored
            }
        }
        // The pixel (blue 0, green 128, red 255) sits at scan line 0, column 0.
        std::vector<uint16_t> buf(static_cast<size_t>(w) * h * 3, 1);
        MP_own_FreeImage_frombitmap(w, h, b.get(), static_cast<int>(FreeImage_GetPitch(b.get())), buf.data());
        for (int i = 0; i < h; ++i)
            for (int x = 0; x < w; ++x)
            {
                const uint16_t* d = &buf[(static_cast<size_t>(h - 1 - i) * w + x) * 3];
                // An 8-bit value is multiplied by 256, not stretched to the full range, so 255
                // becomes 65280. Red comes first in the buffer although blue comes first in the
                // bitmap.
                EXPECT_EQ(d[0], (255 - x) * 256) << bpp;
                EXPECT_EQ(d[1], 32768);
                EXPECT_EQ(d[2], (10 * i + x) * 256);
            }
        const uint16_t* bottomLeft = &buf[static_cast<size_t>(h - 1) * w * 3];
        EXPECT_EQ(bottomLeft[0], 65280);
        EXPECT_EQ(bottomLeft[1], 32768);
        EXPECT_EQ(bottomLeft[2], 0);
    }
}

TEST_F(bitmap_Loaders, Rgb16CopiesEachScanLineFlipped)
{
    const int w = 4, h = 70; // more rows than slices, so every slice has work
    Bitmap b = Make(FIT_RGB16, w, h, 48);
    ASSERT_TRUE(b);
    for (int i = 0; i < h; ++i)
    {
        FIRGB16* s = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b.get(), i));
        for (int x = 0; x < w; ++x)
            s[x] = FIRGB16{static_cast<WORD>(i * 100 + x), static_cast<WORD>(65535 - i),
                           static_cast<WORD>(x * 7)};
    }
    // The thread count must not change the result. The buffer is made afresh for each run, so no
    // run can pass on the output of an earlier one.
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        std::vector<uint16_t> buf(static_cast<size_t>(w) * h * 3, 1);
        MP_own_FreeImage_fromrgb16(w, h, b.get(), static_cast<int>(FreeImage_GetPitch(b.get())), buf.data());
        for (int i = 0; i < h; ++i)
            for (int x = 0; x < w; ++x)
            {
                const uint16_t* d = &buf[(static_cast<size_t>(h - 1 - i) * w + x) * 3];
                ASSERT_EQ(d[0], i * 100 + x);
                ASSERT_EQ(d[1], 65535 - i);
                ASSERT_EQ(d[2], x * 7);
            }
    }
}

TEST_F(bitmap_Loaders, EmptySizesAndNarrowBitmapsWriteNothing)
{
    Bitmap b8 = Make(FIT_BITMAP, 4, 4, 24);
    Bitmap b16 = Make(FIT_RGB16, 4, 4, 48);
    Bitmap bf = Make(FIT_RGBF, 4, 4, 96);
    Bitmap grey = Make(FIT_BITMAP, 4, 4, 8);
    const std::vector<uint16_t> sentinel(4 * 4 * 3, 4321);
    const int sizes[][2] = {{0, 4}, {4, 0}, {-1, 4}, {4, -2}};
    for (const auto& s : sizes)
    {
        std::vector<uint16_t> buf = sentinel;
        // The pitches are the exact ones for 4 pixels: 4 * 3 = 12, 4 * 6 = 24 and 4 * 12 = 48
        // bytes. Only the sizes are bad, so they alone have to stop the call.
        MP_own_FreeImage_frombitmap(s[0], s[1], b8.get(), 12, buf.data());
        MP_own_FreeImage_fromrgb16(s[0], s[1], b16.get(), 24, buf.data());
        testing::internal::CaptureStdout();
        MP_own_FreeImage_fromrgbf(s[0], s[1], bf.get(), 48, buf.data());
        testing::internal::GetCapturedStdout();
        // Here the buffer is the source and the bitmap the target, so the buffer check says
        // nothing about this call. The zero check after the loop covers it.
        MP_own_FreeImage_torgbf(s[0], s[1], bf.get(), buf.data());
        EXPECT_EQ(buf, sentinel) << s[0] << "x" << s[1];
    }
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(FloatLine(bf.get(), i)[k], 0.0f);
    // One byte a pixel is not a colour bitmap: reading three would run past the line.
    std::vector<uint16_t> buf = sentinel;
    MP_own_FreeImage_frombitmap(4, 4, grey.get(), static_cast<int>(FreeImage_GetPitch(grey.get())),
                                buf.data());
    EXPECT_EQ(buf, sentinel);
}

TEST_F(bitmap_FloatLoader, RangeAndGamma)
{
    MP_UI_SetHDRGammaValue(2.2f);
    const int w = 3, h = 2;
    struct Case
    {
        const char* name;
        float values[6 * 3];
    };
    // Values listed scan line by scan line.
    const Case cases[] = {
        {"unit",
         {0.25f, 0.5f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f, 0.35f, 0.45f, 0.55f, 0.65f,
          0.75f, 0.85f, 0.95f}},
        {"wide",
         {0.0f, 1.0f, 10.0f, 100.0f, 1000.0f, 3.0f, 7.0f, 0.5f, 2.0f, 50.0f, 500.0f, 999.0f, 20.0f, 30.0f,
          40.0f, 60.0f, 70.0f, 80.0f}},
    };
    for (const Case& c : cases)
    {
        Bitmap b = Make(FIT_RGBF, w, h, 96);
        for (int i = 0; i < h; ++i)
            std::memcpy(FloatLine(b.get(), i), &c.values[i * w * 3], sizeof(float) * w * 3);
        float lo = 1e8f, hi = 0.0f;
        for (float v : c.values)
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const float range = hi - lo;
        // A range above 1 raises the gamma. In the wide case the range is 1000, its natural
        // logarithm 6.908, and log(7.908) = 2.068, so the exponent is 1 / 4.268 = 0.234. The unit
        // case spans 0.9, adds nothing and uses 1 / 2.2.
        const float add = range <= 1.0f ? 0.0f : logf(logf(range) + 1.0f);
        const float e = 1.0f / (2.2f + add);
        std::string line;
        const std::vector<uint16_t> buf = LoadFloat(b.get(), w, h, &line);
        char want[128];
        std::snprintf(want, sizeof(want), "Min: %f | Max: %f -> add: %f\r\n", lo, hi, add);
        EXPECT_EQ(line, want) << c.name;
        for (int i = 0; i < h; ++i)
            for (int k = 0; k < w * 3; ++k)
            {
                // The lowest sample maps to 0 and the highest to 1 before the curve lifts what
                // lies between: 1.0 in the wide case is 0.001 of the range and comes out near
                // 0.198. The cast below drops the fraction instead of rounding.
                const float s = powf((c.values[i * w * 3 + k] - lo) / (hi - lo), e) * 65535.0f;
                const uint16_t expect = s < 0 ? 0 : s > 65535 ? 65535 : static_cast<uint16_t>(s);
                EXPECT_EQ(buf[static_cast<size_t>(h - 1 - i) * w * 3 + k], expect)
                    << c.name << " " << i << "," << k;
            }
        EXPECT_EQ(*std::min_element(buf.begin(), buf.end()), 0) << c.name;
        EXPECT_EQ(*std::max_element(buf.begin(), buf.end()), 65535) << c.name;
        if (std::string(c.name) == "wide")
        {
            EXPECT_NEAR(add, 2.07f, 0.005f);
        }
    }
}

TEST_F(bitmap_FloatLoader, FlatImageIsBlackAndNegativesAreMended)
{
    MP_UI_SetHDRGammaValue(2.2f);
    Bitmap flat = Make(FIT_RGBF, 2, 2, 96);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 6; ++k)
            FloatLine(flat.get(), i)[k] = 3.5f;
    std::string line;
    std::vector<uint16_t> buf = LoadFloat(flat.get(), 2, 2, &line);
    for (uint16_t s : buf)
        EXPECT_EQ(s, 0);
    // With equal minimum and maximum the scaling would be 0 / 0. The loader puts the maximum 0.001
    // above the minimum, so each sample sits at the bottom of the range and becomes 0.
    EXPECT_EQ(line, "Min: 3.500000 | Max: 3.501000 -> add: 0.000000\r\n");

    Bitmap neg = Make(FIT_RGBF, 2, 1, 96);
    const float values[6] = {-2.0f, 0.5f, 1.0f, -0.25f, 0.75f, 0.25f};
    std::memcpy(FloatLine(neg.get(), 0), values, sizeof(values));
    buf = LoadFloat(neg.get(), 2, 1, &line);
    EXPECT_EQ(line, "Min: 0.000000 | Max: 1.000000 -> add: 0.000000\r\n");
    // The mending happens in the bitmap itself: -2.0 and -0.25 now read 0, and the other samples
    // keep their values.
    const float* after = FloatLine(neg.get(), 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(after[k], values[k] < 0 ? 0.0f : values[k]);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[2], 65535);
}

TEST_F(bitmap_FloatLoader, NonFiniteSamplesAreMendedBeforeTheRange)
{
    MP_UI_SetHDRGammaValue(1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Bitmap b = Make(FIT_RGBF, 3, 1, 96);
    // NaN and minus infinity become 0, and plus infinity becomes the largest finite sample, here
    // 0.75. If infinity stayed in, it would be the maximum and the finite samples would scale to
    // 0.
    const float values[9] = {nan, 0.5f, -inf, inf, 0.25f, 0.75f, 0.0f, nan, inf};
    std::memcpy(FloatLine(b.get(), 0), values, sizeof(values));
    std::string line;
    const std::vector<uint16_t> buf = LoadFloat(b.get(), 3, 1, &line);
    EXPECT_EQ(line, "Min: 0.000000 | Max: 0.750000 -> add: 0.000000\r\n");
    const float mended[9] = {0.0f, 0.5f, 0.0f, 0.75f, 0.25f, 0.75f, 0.0f, 0.0f, 0.75f};
    const float* after = FloatLine(b.get(), 0);
    for (int k = 0; k < 9; ++k)
    {
        // A NaN left in the bitmap fails here, since NaN compares unequal to everything.
        EXPECT_EQ(after[k], mended[k]) << k;
        const float s = powf(mended[k] / 0.75f, 1.0f) * 65535.0f;
        EXPECT_EQ(buf[k], s > 65535.0f ? 65535 : static_cast<uint16_t>(s)) << k;
    }
    EXPECT_EQ(buf[3], 65535);
    EXPECT_EQ(buf[0], 0);
}

TEST_F(bitmap_Writer, GammaCurveAndFlip)
{
    const int w = 2, h = 3;
    const uint16_t samples[] = {0, 65535, 32768, 1, 1000, 60000};
    for (float gamma : {1.0f, 2.2f, 0.5f})
    {
        MP_UI_SetHDRGammaValue(gamma);
        std::vector<uint16_t> buf(static_cast<size_t>(w) * h * 3);
        for (size_t k = 0; k < buf.size(); ++k)
            buf[k] = samples[k % 6];
        Bitmap b = Make(FIT_RGBF, w, h, 96);
        MP_own_FreeImage_torgbf(w, h, b.get(), buf.data());
        // The same values with the rows the other way round (the top row on scan line 0).
        Bitmap t = Make(FIT_RGBF, w, h, 96);
        MP_own_FreeImage_torgbf(w, h, t.get(), buf.data(), true);
        for (int i = 0; i < h; ++i)
            for (int k = 0; k < w * 3; ++k)
                EXPECT_EQ(FloatLine(t.get(), i)[k], FloatLine(b.get(), h - 1 - i)[k]);
        for (int i = 0; i < h; ++i)
            for (int k = 0; k < w * 3; ++k)
            {
                const uint16_t s = buf[static_cast<size_t>(h - 1 - i) * w * 3 + k];
                // The writer raises to gamma itself, where the float loader uses a reciprocal:
                // with 2.2, 32768 becomes about 0.218. The comparison is exact, so dividing by
                // 65535 instead of multiplying by its reciprocal could already fail it.
                EXPECT_EQ(FloatLine(b.get(), i)[k], powf(static_cast<float>(s) * (1.0f / 65535.0f), gamma));
                if (s == 65535)
                {
                    EXPECT_EQ(FloatLine(b.get(), i)[k], 1.0f);
                }
                if (s == 0)
                {
                    EXPECT_EQ(FloatLine(b.get(), i)[k], 0.0f);
                }
            }
    }
}

TEST_F(bitmap_Loaders, WaitForTheEngineLock)
{
    Bitmap b = Make(FIT_RGB16, 2, 2, 48);
    FreeImage_GetScanLine(b.get(), 0)[0] = 7;
    std::vector<uint16_t> buf(12, 1);
    std::atomic<bool> done{false};
    // Declared outside the block so that it can be joined after the lock is released. A join
    // inside would never return, because the loader waits for the lock held there.
    std::thread loader;
    {
        MP::EngineLock held;
        loader = std::thread(
            [&]
            {
                MP_own_FreeImage_fromrgb16(2, 2, b.get(), static_cast<int>(FreeImage_GetPitch(b.get())),
                                           buf.data());
                done = true;
            });
        // The pause gives the loader time to reach the lock. It has to block before its first
        // write, so the buffer must still hold only ones.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done.load());
        EXPECT_EQ(buf, std::vector<uint16_t>(12, 1));
    }
    loader.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(buf[6], 7); // scan line 0 is the bottom row
}
