// The enhance family's window filters by name on tiny and odd shapes, panorama on and off, in place
// and apart, at 1, 2 and 8 threads: the same bytes everywhere; their failed allocations and a cancel.
#include <string>
#include <vector>

#include "filter_support.h"

using namespace ftest;

namespace
{
// Runs the window filters by kernel name, each with a setup that fills its sliders and, where it
// needs them, a curve and a kernel table. The thread-count test takes the table as a whole, while
// the allocation and cancel tests pick entries through Find, which also knows the recover filter
// kept outside the table. Panorama mode, thread count, the allocation failure and the cancel
// request are process-wide settings, so the tests that arm a failure or a cancel disarm it again
// before the next run.
const Driver kDrivers[] = {
    {"MP_calcPixelColorClouds",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.5f});
         // Two sliders occupy p[0] and p[1], so the curve goes into p[2]. Setups with more sliders
         // move the curve index along with them.
         SetCurve(P, 2, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelDeNoiseBanding",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.5f});
         SetCurve(P, 2, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelDeNoiseFlatten",
     [](MP_Params* P)
     {
         Sliders(P, {0.06f, 0.75f});
         SetCurve(P, 2, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelErode",
     [](MP_Params* P)
     {
         Sliders(P, {0.112f, 0.75f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelDilate",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f, 0.2f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelDoppler",
     [](MP_Params* P)
     {
         Sliders(P, {0.223f, 0.3f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelEnhance",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.6f, 0.1f});
         SetCurve(P, 3, kBumpy);
         // The table size matches the radius slider: 500 * 0.006 = 3 while the scale factors are
         // 1.
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelColorEnhance",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.5f, 0.2f});
         // p[3] holds no curve for this filter. Its slots 2 to 4 are the colour that pixels are
         // compared with.
         P->p[3][2] = 0.9f;
         P->p[3][3] = 0.5f;
         P->p[3][4] = 0.6f;
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelArtworkEnhance",
     [](MP_Params* P)
     {
         Sliders(P, {0.006f, 0.5f});
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelDeNoiseColor",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f, 0.8f});
         SetCurve(P, 2, kBumpy);
         // The radius here is 50 * 0.3 / 3 = 5 before it is rounded to the sampling step, hence a
         // table of 5 instead of 3.
         MP_setKernelSuperquadricTable(5, P);
     }},
    {"MP_calcPixelGradientSoften",
     [](MP_Params* P)
     {
         Sliders(P, {0.06f, 0.5f, 0.75f, 0.223f});
         SetCurve(P, 4, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
    {"MP_calcPixelGradientHDSharpen",
     [](MP_Params* P)
     {
         Sliders(P, {0.04f, 0.3f, 0.6f, 0.223f});
         SetCurve(P, 4, kBumpy);
         MP_setKernelSuperquadricTable(2, P);
     }},
    {"MP_calcPixelGradientSharpen",
     [](MP_Params* P) {
         Sliders(P, {0.3f, 0.5f, 0.1f, 0.6f, 0.4f, 0.5f});
     }},
    {"MP_calcPixelDeNoiseHD",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f, 0.223f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelHDSharpen",
     [](MP_Params* P)
     {
         Sliders(P, {0.5f, 0.223f});
         SetCurve(P, 2, kBumpy);
     }},
    {"MP_calcPixelKernelSharpen",
     [](MP_Params* P) {
         Sliders(P, {0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
     }},
};

// Reads two images (dest is the current result), so it is checked apart from the others.
void RecoverSetup(MP_Params* P)
{
    // 50 * 0.1 = 5 without the division by three that the colour filter has, so the same table
    // size goes with a smaller slider value.
    Sliders(P, {0.1f, 0.6f});
    SetCurve(P, 2, kBumpy);
    MP_setKernelSuperquadricTable(5, P);
}

// Compares names by content and returns a pointer into static storage, so callers must not free
// it. An unknown name gives nullptr, which the tests assert against before they call setup.
const Driver* Find(const char* name)
{
    // Static because its address is returned and has to stay valid after the call.
    static const Driver recover{"MP_calcPixelDeNoiseRecover", RecoverSetup};
    if (std::string(name) == recover.name)
        return &recover;
    for (const Driver& k : kDrivers)
        if (std::string(k.name) == name)
            return &k;
    return nullptr;
}

class EnhanceAllDrivers : public FilterTest
{
};
} // namespace

TEST_F(EnhanceAllDrivers, SameBytesForEveryThreadCountInPlaceAndApart)
{
    // Width comes first. The small shapes have fewer rows than the largest thread count, so some
    // threads can be left without work.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

TEST_F(EnhanceAllDrivers, RecoverSameBytesForEveryThreadCount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    for (const auto& shape : shapes)
        for (int pano : {0, 1})
        {
            const int w = shape[0], h = shape[1];
            MP_UI_SetPanoramaMode(pano);
            // Two seeds, so that the image before and the current result differ and the filter has
            // detail to bring back.
            const Image before = Noise(w, h, 5), current = Noise(w, h, 6);
            // Declared inside the panorama loop: results are compared between thread counts, not
            // between panorama on and off, which may differ.
            Image reference;
            for (int threads : {1, 2, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MakeParams();
                RecoverSetup(P.get());
                // Copied afresh for each thread count, because dst is input and output at once and
                // a second run on it would start from a processed image.
                Image src = before, dst = current;
                ASSERT_EQ(RunKernel("MP_calcPixelDeNoiseRecover", src, dst, w, h, P.get()), 0);
                // The image before is input only and has to come back unchanged.
                EXPECT_EQ(src, before);
                // The single-threaded run comes first and becomes the reference. Each shape has at
                // least one pixel, so empty() is true only before that run.
                if (reference.empty())
                    reference = dst;
                else
                    EXPECT_EQ(dst, reference) << w << "x" << h << " pano " << pano << " threads " << threads;
            }
        }
}

TEST_F(EnhanceAllDrivers, FailedAllocationLeavesDestUntouched)
{
    // Result per failing allocation, in the order each driver takes its buffers; panorama mode adds
    // the wrap table as the last one.
    struct Case
    {
        const char* name;
        std::vector<int> results;
    };
    // The length of each list is the number of allocations the filter makes with panorama on. A
    // filter that gains or loses a buffer needs its list changed.
    const Case cases[] = {
        {"MP_calcPixelColorClouds", {-1, -1, -1}}, {"MP_calcPixelDeNoiseBanding", {-1, -1, -1}},
        {"MP_calcPixelDeNoiseFlatten", {-1, -1}},  {"MP_calcPixelErode", {-1, -1, -1, -1}},
        {"MP_calcPixelDilate", {-1, -1, -1, -1}},  {"MP_calcPixelDoppler", {-1, -1, -1}},
    };
    const int w = 9, h = 6;
    MP_UI_SetPanoramaMode(1);
    for (const Case& c : cases)
    {
        const Driver* d = Find(c.name);
        ASSERT_NE(d, nullptr);
        for (size_t at = 0; at < c.results.size(); ++at)
        {
            ParamsPtr P = MakeParams();
            d->setup(P.get());
            // The constant fill makes even a partial write to dest visible in the comparison
            // below.
            Image src = Noise(w, h), dst(src.size(), 4242);
            const Image before = dst;
            Posts().clear();
            // The index counts from zero: 0 fails the first allocation, 1 lets one through and
            // fails the second.
            MP::SetFilterAllocFailure(static_cast<int>(at));
            EXPECT_EQ(MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f),
                      c.results[at])
                << c.name << " allocation " << at;
            // Disarmed before the next pass, so that building its parameters and images cannot
            // meet the armed failure.
            MP::SetFilterAllocFailure(-1);
            EXPECT_EQ(dst, before) << c.name << " allocation " << at;
            // A run that fails must not have reported progress either.
            EXPECT_TRUE(Posts().empty()) << c.name;
        }
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        Image src = Noise(w, h), dst(src.size(), 4242);
        // An index one past the last listed allocation must never be reached. If the filter made
        // one more allocation than listed, this run would fail instead of returning 0.
        MP::SetFilterAllocFailure(static_cast<int>(c.results.size()));
        EXPECT_EQ(RunKernel(c.name, src, dst, w, h, P.get()), 0) << c.name;
        MP::SetFilterAllocFailure(-1);
    }
}

TEST_F(EnhanceAllDrivers, CancelKeepsDestsInputWhereAScratchResultIsCopied)
{
    for (const char* name :
         {"MP_calcPixelColorClouds", "MP_calcPixelDeNoiseBanding", "MP_calcPixelErode", "MP_calcPixelDilate",
          "MP_calcPixelDoppler", "MP_calcPixelDeNoiseColor", "MP_calcPixelDeNoiseRecover"})
    {
        const Driver* d = Find(name);
        ASSERT_NE(d, nullptr);
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        // The scratch block holds another operation's data.
        unsigned short* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(scratch, nullptr);
        // Each stale sample reads 0x5a5a, which is 23130 and not the 777 in dest. If a cancelled
        // filter copied its unfinished scratch block, the comparison would show it. The 8x5 image
        // needs only 240 bytes of the block.
        std::memset(scratch, 0x5a, 1 << 16);
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        // Set before the run starts, so the filter meets the request from the beginning.
        MP_UI_SetIsCalculatingCancelRequest(1);
        // A cancelled run still returns 0, so the return value does not tell it from a finished
        // one.
        EXPECT_EQ(RunKernel(name, src, dst, 8, 5, P.get()), 0) << name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << name;
    }
}
