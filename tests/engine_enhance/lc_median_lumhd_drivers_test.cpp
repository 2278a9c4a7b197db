// The windowed filters by name on tiny and odd shapes, panorama on and off, in place and apart, at 1,
// 2 and 8 threads; failing allocations, a missing wrap table and a cancel after the main pass.
#include <string>

#include "filter_support.h"

namespace lc_median_lumhd_drivers_test
{
using namespace ftest;

namespace
{
// Each entry pairs a kernel name with the parameters it needs. The sliders fill rows from 0 and
// the mask curve goes into the row after the last one: row 1 after one slider, row 3 after three.
// The first three kernels also get a superquadric table, built after their sliders are set.
const Driver kDrivers[] = {
    {"MP_calcPixelLocalContrast",
     [](MP_Params* P) { Sliders(P, {0.01f, 0.8f}); SetCurve(P, 2, kBumpy); MP_setKernelSuperquadricTable(5, P); }},
    {"MP_calcPixelLocalContour",
     [](MP_Params* P) { Sliders(P, {0.01f, 0.9f}); SetCurve(P, 2, kBumpy); MP_setKernelSuperquadricTable(5, P); }},
    {"MP_calcPixelVeilingGlare",
     [](MP_Params* P) { Sliders(P, {0.01f, 0.6f}); SetCurve(P, 2, kBumpy); MP_setKernelSuperquadricTable(5, P); }},
    {"MP_calcPixelDeNoiseMedian", [](MP_Params* P) { Sliders(P, {0.7f}); SetCurve(P, 1, kBumpy); }},
    {"MP_calcPixelDeNoiseGapfill", [](MP_Params* P) { Sliders(P, {0.9f, 0.2f, 0.4f}); SetCurve(P, 3, kBumpy); }},
    {"MP_calcPixelDeNoiseLumHD", [](MP_Params* P) { Sliders(P, {0.9f, 0.223f}); SetCurve(P, 2, kBumpy); }},
    {"MP_calcPixelDeNoiseLumClassHD", [](MP_Params* P) { Sliders(P, {0.9f, 0.3f}); SetCurve(P, 2, kBumpy); }},
    {"MP_calcPixelDeNoiseLumUHD", [](MP_Params* P) { Sliders(P, {0.9f, 0.0f}); SetCurve(P, 2, kBumpy); }},
    {"MP_calcPixelDeNoiseLumIterHD",
     [](MP_Params* P) { Sliders(P, {0.9f, 0.2f, 0.5f}); SetCurve(P, 3, kBumpy); }},
    {"MP_calcPixelHDLumSharpen", [](MP_Params* P) { Sliders(P, {0.8f, 0.223f}); SetCurve(P, 2, kBumpy); }},
    {"MP_calcPixelUHDLumSharpen", [](MP_Params* P) { Sliders(P, {0.8f, 0.0f}); SetCurve(P, 2, kBumpy); }},
};

// An unknown name records a failure without stopping the test, so a valid reference still has to
// come back; the first entry serves for that.
const Driver& Find(const char* name)
{
    for (const Driver& d : kDrivers)
        if (std::string(d.name) == name)
            return d;
    ADD_FAILURE() << name;
    return kDrivers[0];
}

class WindowedDrivers : public FilterTest
{
};
} // namespace

TEST_F(WindowedDrivers, SameBytesForEveryThreadCountInPlaceAndApart)
{
    // Sides of 1 make neighbours on that axis fall back on the same pixel, and 64 x 3 is far wider
    // than it is high.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {30, 26}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

TEST_F(WindowedDrivers, FailedAllocationLeavesDestUntouched)
{
    // Result per failing allocation, in the order each driver takes its buffers; panorama mode adds
    // the wrap table as the last one for the windowed filters.
    struct Case
    {
        const char* name;
        int pano;
        // One expected return value per allocation, indexed by the allocation that fails. The
        // length therefore also states how many buffers the driver takes.
        std::vector<int> results;
    };
    const Case cases[] = {
        {"MP_calcPixelLocalContrast", 0, {-1, -1}},
        {"MP_calcPixelLocalContrast", 1, {-1, -1, -1}},
        {"MP_calcPixelLocalContour", 0, {-1}},
        {"MP_calcPixelLocalContour", 1, {-1, -1}},
        {"MP_calcPixelVeilingGlare", 0, {-1, -1}},
        {"MP_calcPixelVeilingGlare", 1, {-1, -1, -1}},
        {"MP_calcPixelDeNoiseMedian", 0, {-1}},
        {"MP_calcPixelDeNoiseMedian", 1, {-1, -1}},
        {"MP_calcPixelDeNoiseGapfill", 0, {-1, -1}},
        {"MP_calcPixelDeNoiseGapfill", 1, {-1, -1, -1}},
        {"MP_calcPixelDeNoiseLumHD", 0, {-1}},
        {"MP_calcPixelDeNoiseLumClassHD", 0, {-1, -1}},
        {"MP_calcPixelDeNoiseLumUHD", 0, {-1}},
        {"MP_calcPixelDeNoiseLumIterHD", 0, {-1}},
        {"MP_calcPixelHDLumSharpen", 0, {-1}},
        {"MP_calcPixelUHDLumSharpen", 0, {-1}},
    };
    const int w = 9, h = 6;
    for (const Case& c : cases)
    {
        const Driver& d = Find(c.name);
        MP_UI_SetPanoramaMode(c.pano);
        for (size_t at = 0; at < c.results.size(); ++at)
        {
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            // The fill value 4242 stands out from a result, so a partial write to dst shows up in
            // the comparison with before.
            Image src = Noise(w, h), dst(src.size(), 4242);
            const Image before = dst;
            Posts().clear();
            // Counts allocations from 0; -1 turns the failure off again. The setting outlives the
            // call, so it is reset right after each run, and the check in between is an EXPECT,
            // which does not leave the test early.
            MP::SetFilterAllocFailure(static_cast<int>(at));
            EXPECT_EQ(MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f),
                      c.results[at])
                << c.name << " pano " << c.pano << " allocation " << at;
            MP::SetFilterAllocFailure(-1);
            EXPECT_EQ(dst, before) << c.name << " allocation " << at;
            // The run was given category 1 and the range 0 to 1, so an empty list means that it
            // failed before reporting any progress.
            EXPECT_TRUE(Posts().empty()) << c.name;
        }
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = Noise(w, h), dst(src.size(), 4242);
        const Image before = dst;
        // An index one past the listed allocations must not be reached. Gapfill in panorama mode
        // lists three, so index 3 lets the run succeed; an extra buffer in the driver would fail
        // here and show that the list is out of date.
        MP::SetFilterAllocFailure(static_cast<int>(c.results.size()));
        EXPECT_EQ(RunKernel(c.name, src, dst, w, h, P.get()), 0) << c.name;
        MP::SetFilterAllocFailure(-1);
        EXPECT_NE(dst, before) << c.name;
    }
}

TEST_F(WindowedDrivers, CancelKeepsDestsInputWhereTheResultWasComputedApart)
{
    for (const char* name : {"MP_calcPixelDeNoiseMedian", "MP_calcPixelDeNoiseGapfill", "MP_calcPixelVeilingGlare"})
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = MakeParams();
            Find(name).setup(P.get());
            // The scratch block holds another operation's data.
            unsigned short* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
            ASSERT_NE(scratch, nullptr);
            std::memset(scratch, 0x5a, 1 << 16);
            Image src = Noise(8, 5), dst(src.size(), 777);
            const Image before = dst;
            // The request is a global flag and must be cleared after the run, or later kernels
            // would see it too. A cancelled run still returns 0.
            MP_UI_SetIsCalculatingCancelRequest(1);
            EXPECT_EQ(RunKernel(name, src, dst, 8, 5, P.get()), 0) << name;
            MP_UI_SetIsCalculatingCancelRequest(0);
            EXPECT_EQ(dst, before) << name;
        }
}

TEST_F(WindowedDrivers, PresetValuesOutOfRangeAreClamped)
{
    // Radius, strength and quality rows far outside 0..1 (and NaN) run as their nearest slider value.
    const float nan = std::nanf("");
    for (const Driver& d : kDrivers)
        for (float bad : {-3.0f, 7.5f, nan})
        {
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            // Copied after setup, so P and Q share curve and tables and differ just in the entries
            // changed below.
            ParamsPtr Q = CopyParams(P.get());
            // Rows 0 and 1 are overwritten for every driver, row 2 only if its first entry is not
            // 0. The loop over Q starts from the same values and so picks the same rows.
            for (int row = 0; row < 3; ++row)
                if (P->p[row][0] != 0.0f || row < 2)
                    P->p[row][0] = bad;
            // A comparison with NaN is false, so NaN is expected to act like 0, as -3 does, while
            // 7.5 acts like 1.
            const float clamped = bad > 1.0f ? 1.0f : 0.0f;
            for (int row = 0; row < 3; ++row)
                if (Q->p[row][0] != 0.0f || row < 2)
                    Q->p[row][0] = clamped;
            // The radius slider of the windowed filters at 1 would mean a 500-pixel window: keep the
            // image small so that the run stays quick.
            Image src = Noise(6, 5, 3), a(src.size(), 1), b(src.size(), 1);
            ASSERT_EQ(RunKernel(d.name, src, a, 6, 5, P.get()), 0) << d.name;
            ASSERT_EQ(RunKernel(d.name, src, b, 6, 5, Q.get()), 0) << d.name;
            EXPECT_EQ(a, b) << d.name << " at " << bad;
        }
}
} // namespace lc_median_lumhd_drivers_test
