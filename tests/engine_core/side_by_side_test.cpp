// Several pictures worked side by side on one fan-out of the task pool (the frames of a bracket being
// prepared): every row of every picture once, and each picture's result bit for bit the one-picture
// form's, at any thread count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include <FreeImage.h>

#include "MP_calc.h"
#include "load/MP_bitmap.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_zoom.h"
#include "views/MP_stats.h"

namespace
{
// Checks that handing several pictures to one call gives what separate calls give. The first test
// drives the row splitter directly and logs the rows it hands out; the others run frame
// conversion, preview scaling and luminance averaging on a whole list and compare each entry with
// a reference for that picture alone. Tests repeat with 1, 3 and 8 threads. Because the thread
// count is a setting shared by the whole process, the fixture saves it before each test and puts
// it back afterwards.
class SideBySide : public ::testing::Test
{
protected:
    void SetUp() override { m_threads = MP_UI_GetIdealThreadCount(); }
    // GoogleTest runs this even when an ASSERT left the test body early, so a failed test does not
    // pass its thread count on to the next one.
    void TearDown() override { MP_UI_SetIdealThreadCount(m_threads); }

private:
    int m_threads = 1;
};

// The log keeps a multiset rather than a set, so a row handed out twice stays visible as two
// entries. The mutex guards the rows while bands are being noted.
struct SRowLog
{
    std::mutex mutex;
    std::multiset<std::tuple<int, int>> rows; // (picture, row)
};

// Row callback that receives the log through the untyped context pointer. The range is half open:
// y0 = 16 and y1 = 32 notes rows 16 to 31. The lock is held for the whole band because bands may
// arrive on several threads at once.
void NoteRows(void* context, int picture, int y0, int y1)
{
    SRowLog& log = *static_cast<SRowLog*>(context);
    std::lock_guard<std::mutex> lock(log.mutex);
    for (int y = y0; y < y1; ++y)
        log.rows.insert({picture, y});
}

TEST_F(SideBySide, EveryRowOfEveryPictureIsHandedOutOnce)
{
    // Together 302 rows. The empty picture lies between others, so skipping it must not shift the
    // picture numbers after it, and a grain of 500 is larger than everything put together.
    const std::vector<int> heights = {37, 0, 1, 200, 64};
    for (int threads : {1, 3, 8})
        for (int grain : {1, 16, 500})
        {
            SCOPED_TRACE(testing::Message() << threads << " threads, grain " << grain);
            MP_UI_SetIdealThreadCount(threads);
            SRowLog log;
            {
                MP::EngineLock lock;
                MP::RunPictureRows(NoteRows, &log, heights.data(), static_cast<int>(heights.size()), grain);
            }
            std::multiset<std::tuple<int, int>> expected;
            for (int k = 0; k < static_cast<int>(heights.size()); ++k)
                for (int y = 0; y < heights[k]; ++y)
                    expected.insert({k, y});
            // The rows are read here without the mutex, which relies on every callback having
            // finished when RunPictureRows returns. Comparing multisets catches a missing row, a
            // repeated one and one credited to the wrong picture.
            EXPECT_EQ(log.rows, expected);
        }
    // Nothing to do: no task, no call.
    SRowLog log;
    const int none = 0;
    MP::RunPictureRows(NoteRows, &log, &none, 1, 8);
    // The heights are real here and only the count is zero, so the count alone has to stop the
    // work.
    MP::RunPictureRows(NoteRows, &log, heights.data(), 0, 8);
    EXPECT_TRUE(log.rows.empty());
}

struct BitmapDeleter
{
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// A w x h bitmap of the type (bpp for standard bitmaps) with every byte of its scan lines set from the
// seed, padding included.
Bitmap Filled(FREE_IMAGE_TYPE type, int w, int h, int bpp, unsigned seed)
{
    Bitmap b(FreeImage_AllocateT(type, w, h, bpp));
    if (!b)
        return b;
    // The pitch is the length of a scan line in bytes, rounded up to a multiple of four: 131
    // pixels of 24 bits take 393 bytes and get a pitch of 396. A conversion that stepped by width
    // instead of pitch would drift by three bytes a row.
    const unsigned pitch = FreeImage_GetPitch(b.get());
    for (int y = 0; y < h; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(b.get(), y);
        for (unsigned i = 0; i < pitch; ++i)
            line[i] = static_cast<BYTE>((i * 131u + static_cast<unsigned>(y) * 7u + seed * 29u) ^ (i >> 3));
    }
    return b;
}

TEST_F(SideBySide, FramesConvertAsEachAloneAndUnconvertibleOnesAreLeftAlone)
{
    // One input frame together with the answer expected from the convertibility check. That flag
    // also decides whether a reference is computed and how many frames the joint call should
    // report.
    struct SFrame
    {
        FREE_IMAGE_TYPE type;
        int bpp;
        int w, h;
        bool convertible;
    };
    const SFrame frames[] = {
        {FIT_BITMAP, 24, 131, 77, true}, {FIT_BITMAP, 32, 64, 300, true}, {FIT_RGB16, 48, 33, 45, true},
        {FIT_RGBA16, 64, 50, 20, true},  {FIT_UINT16, 16, 17, 129, true}, {FIT_BITMAP, 8, 40, 40, false},
        {FIT_FLOAT, 32, 20, 20, false},  {FIT_RGBF, 96, 20, 20, false},   {FIT_BITMAP, 24, 1, 1, true},
    };
    const size_t count = sizeof frames / sizeof frames[0];
    std::vector<Bitmap> bitmaps;
    for (size_t k = 0; k < count; ++k)
    {
        bitmaps.push_back(
            Filled(frames[k].type, frames[k].w, frames[k].h, frames[k].bpp, static_cast<unsigned>(k)));
        // Stops the test if the allocation failed, since the calls below use the bitmap without a
        // check.
        ASSERT_TRUE(bitmaps.back());
        EXPECT_EQ(MP_own_FreeImage_FrameConvertible(bitmaps.back().get()), frames[k].convertible) << k;
    }
    // Each convertible frame alone: the pooled one-frame conversions where there are some, the
    // one-thread copy of the other integer types.
    std::vector<std::vector<uint16_t>> alone(count);
    for (size_t k = 0; k < count; ++k)
    {
        const SFrame& f = frames[k];
        std::vector<uint16_t>& out = alone[k];
        // The marker value stays in the buffers of unconvertible frames, so the later comparison
        // also proves that the joint call wrote nothing there.
        out.assign(static_cast<size_t>(f.w) * f.h * 3, 0xBEEF);
        FIBITMAP* b = bitmaps[k].get();
        const int pitch = static_cast<int>(FreeImage_GetPitch(b));
        if (!f.convertible)
            continue;
        if (f.type == FIT_BITMAP)
            MP_own_FreeImage_frombitmap(f.w, f.h, b, pitch, out.data());
        else if (f.type == FIT_RGB16)
            MP_own_FreeImage_fromrgb16(f.w, f.h, b, pitch, out.data());
        else
            for (int y = 0; y < f.h; ++y)
            {
                const BYTE* line = FreeImage_GetScanLine(b, y);
                uint16_t* d = out.data() + static_cast<size_t>(f.h - 1 - y) * f.w * 3;
                for (int x = 0; x < f.w; ++x, d += 3)
                {
                    // A grey sample is repeated in all three channels.
                    if (f.type == FIT_UINT16)
                        d[0] = d[1] = d[2] = reinterpret_cast<const WORD*>(line)[x];
                    else
                    {
                        // The fourth channel, alpha, is dropped, as the output holds three samples
                        // per pixel.
                        const FIRGBA16& p = reinterpret_cast<const FIRGBA16*>(line)[x];
                        d[0] = p.red;
                        d[1] = p.green;
                        d[2] = p.blue;
                    }
                }
            }
    }
    for (int threads : {1, 3, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        MP_UI_SetIdealThreadCount(threads);
        std::vector<std::vector<uint16_t>> together(count);
        std::vector<MP_BitmapFrame> list;
        for (size_t k = 0; k < count; ++k)
        {
            together[k].assign(static_cast<size_t>(frames[k].w) * frames[k].h * 3, 0xBEEF);
            list.push_back({bitmaps[k].get(), together[k].data()});
        }
        // A frame without a buffer is passed over too.
        list.push_back({bitmaps[0].get(), nullptr});
        // Counted from the table, this gives 6 of the 9 frames. The extra entry with the null
        // buffer has a convertible bitmap but must not raise the count.
        int convertible = 0;
        for (const SFrame& f : frames)
            convertible += f.convertible ? 1 : 0;
        EXPECT_EQ(MP_own_FreeImage_fromframes(list.data(), static_cast<int>(list.size())), convertible);
        for (size_t k = 0; k < count; ++k)
            EXPECT_TRUE(together[k] == alone[k]) << "frame " << k;
    }
    EXPECT_EQ(MP_own_FreeImage_fromframes(nullptr, 3), 0);
}

// Repeatable 16-bit test samples. Only the low 16 bits are kept and the multiplier is odd, so
// values repeat only after 65536 samples; seed 0 starts 0, 31153, 62306, 27923. Neighbours differ
// strongly, which makes a misplaced sample show.
std::vector<uint16_t> Picture(int w, int h, unsigned seed)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint16_t>(i * 2654435761u + seed * 40503u);
    return p;
}

TEST_F(SideBySide, PreviewsScaleAsEachAlone)
{
    // Box averages, bilinear reductions and enlargements, a copy, a rectangle inside the source and a
    // destination pitch wider than its rows; and one picture refused for its size.
    struct SCase
    {
        // The destination pitch is counted in pixels, not bytes, as the buffer size below shows.
        // The last four values are the source rectangle's corners.
        int srcW, srcH;
        float dstW, dstH, dstPitch, x0, y0, x1, y1;
    };
    const SCase cases[] = {
        {300, 200, 61, 40, 61, 0, 0, 300, 200},  {120, 90, 80, 60, 80, 0, 0, 120, 90},
        {50, 40, 90, 70, 90, 0, 0, 50, 40},      {64, 48, 64, 48, 64, 0, 0, 64, 48},
        {200, 150, 30, 20, 33, 10, 5, 190, 145}, {100, 100, 0, 10, 10, 0, 0, 100, 100},
    };
    const size_t count = sizeof cases / sizeof cases[0];
    std::vector<std::vector<uint16_t>> sources, alone(count);
    for (size_t k = 0; k < count; ++k)
    {
        const SCase& c = cases[k];
        sources.push_back(Picture(c.srcW, c.srcH, static_cast<unsigned>(k)));
        // Sized by pitch, plus one spare pixel. The fifth case has rows of 30 pixels at a pitch of
        // 33, so three marked pixels follow each row; a stray write there, or into the spare
        // pixel, by only one of the two forms makes the buffers differ.
        alone[k].assign(static_cast<size_t>(c.dstPitch) * static_cast<size_t>(c.dstH) * 3 + 3, 0xBEEF);
        MP_MT_zoomPreviewPicture(sources[k].data(), alone[k].data(), c.dstW, c.dstH, c.dstPitch,
                                 static_cast<float>(c.srcW), static_cast<float>(c.srcH), c.x0, c.y0, c.x1,
                                 c.y1);
    }
    for (int threads : {1, 3, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        MP_UI_SetIdealThreadCount(threads);
        std::vector<std::vector<uint16_t>> together(count);
        std::vector<MP_ZoomPicture> list;
        for (size_t k = 0; k < count; ++k)
        {
            const SCase& c = cases[k];
            // Starts from the same marker as the reference, so samples that neither form writes
            // compare equal.
            together[k].assign(alone[k].size(), 0xBEEF);
            list.push_back({sources[k].data(), together[k].data(), c.dstW, c.dstH, c.dstPitch,
                            static_cast<float>(c.srcW), static_cast<float>(c.srcH), c.x0, c.y0, c.x1, c.y1});
        }
        MP_MT_zoomPreviewPictures(list.data(), static_cast<int>(list.size()));
        for (size_t k = 0; k < count; ++k)
            EXPECT_TRUE(together[k] == alone[k]) << "picture " << k;
    }
}

TEST_F(SideBySide, AverageLuminancesSampledAndFullAreEachPicturesBitForBit)
{
    // From 750 x 498 down to a single pixel, with widths and heights that are not multiples of
    // four among them.
    const struct
    {
        int w, h;
    } sizes[] = {{6000 / 8, 3984 / 8}, {3, 2}, {5, 9}, {1, 1}, {401, 333}};
    std::vector<std::vector<uint16_t>> pictures;
    // These are plain pointers into the buffers owned by pictures, which must therefore outlive
    // the calls below. The three lists run in parallel, one entry per picture.
    std::vector<const uint16_t*> images;
    std::vector<float> widths, heights;
    for (const auto& s : sizes)
    {
        pictures.push_back(Picture(s.w, s.h, static_cast<unsigned>(pictures.size())));
        widths.push_back(static_cast<float>(s.w));
        heights.push_back(static_cast<float>(s.h));
    }
    for (const auto& p : pictures)
        images.push_back(p.data());
    // No image, and a size below one: 0 as the one-picture walk gives.
    images.push_back(nullptr);
    widths.push_back(10.0f);
    heights.push_back(10.0f);
    images.push_back(pictures[0].data());
    widths.push_back(0.0f);
    heights.push_back(10.0f);
    for (int threads : {1, 3, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        MP_UI_SetIdealThreadCount(threads);
        // Starting at -1 exposes a result slot that was never written, because the two degenerate
        // entries are expected to give 0.
        std::vector<float> averages(images.size(), -1.0f);
        MP_UI_GetAverageLuminances(images.data(), widths.data(), heights.data(),
                                   static_cast<int>(images.size()), averages.data());
        std::vector<float> full(images.size(), -1.0f);
        MP_UI_GetAverageLuminancesFull(images.data(), widths.data(), heights.data(),
                                       static_cast<int>(images.size()), full.data());
        for (size_t k = 0; k < images.size(); ++k)
        {
            // The single-picture values are computed again for each thread count, so both forms
            // run under the same setting.
            const float alone[2] = {MP_UI_GetAverageLuminance(images[k], widths[k], heights[k]),
                                    MP_UI_GetAverageLuminanceFull(images[k], widths[k], heights[k])};
            const float together[2] = {averages[k], full[k]};
            for (int m = 0; m < 2; ++m)
            {
                // The bit patterns are compared instead of the floats, so not even a difference in
                // the last bit or in the sign of zero passes.
                uint32_t a = 0, b = 0;
                std::memcpy(&a, &alone[m], 4);
                std::memcpy(&b, &together[m], 4);
                EXPECT_EQ(a, b) << (m ? "full, " : "sampled, ") << "picture " << k << ": " << alone[m]
                                << " against " << together[m];
            }
        }
    }
}
} // namespace
