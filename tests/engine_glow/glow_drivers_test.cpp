// The glow filters by name on tiny and odd shapes, panorama on and off, in place and apart, at 1, 2
// and 8 threads; and how each of them fails.
#include <cstring>
#include <limits>
#include <string>

#include "filters/glow/MP_filter_glow.h"
#include "glow_support.h"

using namespace gtestglow;

namespace
{
// Runs the filters listed in kGlowDrivers by name and checks what they share, whatever each one
// draws: equal bytes at different thread counts, and a destination left alone when a run fails or
// is cancelled. A driver's setup fills a fresh parameter set before RunKernel is called. Failures
// are provoked through switches that outlive a single run (allocation index, blur failure, cancel
// request), so each is set just before the run and reset right after it.
class GlowDrivers : public GlowTest
{
};

TEST_F(GlowDrivers, SameBytesAtEveryThreadCountInPlaceAndApart)
{
    // Includes a single pixel, a single column and a single row, where splitting into bands or
    // reading neighbours has the least to work with.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {23, 41}};
    ExpectSameBytesEverywhere(kGlowDrivers, shapes);
}

// Every allocation a run makes through the hook, failed one at a time: -1 with dest untouched and the
// source intact, until the index lies past the run's last allocation and the run succeeds.
TEST_F(GlowDrivers, EveryAllocationFailureLeavesDestAndSource)
{
    const int w = 19, h = 13;
    for (const Driver& d : kGlowDrivers)
        for (bool inPlace : {false, true})
        {
            const Image input = Noise(w, h, 3);
            ParamsPtr P0 = MakeParams();
            d.setup(P0.get());
            Image expect = input;
            {
                // A run may change its parameters, as the aura does when it clears its rows, so
                // each run gets its own copy of the prepared set.
                ParamsPtr P = CopyParams(P0.get());
                Image src = input;
                ASSERT_EQ(RunKernel(d.name, src, expect, w, h, P.get()), 0) << d.name;
            }
            bool succeeded = false;
            // The first index that no allocation reaches ends the loop. The limit of 40 keeps it
            // finite; a filter that still fails at index 39 is reported by the check on succeeded.
            for (int index = 0; index < 40 && !succeeded; ++index)
            {
                ParamsPtr P = CopyParams(P0.get());
                Image src = input, dst(input.size(), 4242);
                Image& out = inPlace ? src : dst;
                const Image before = out;
                MP::SetFilterAllocFailure(index);
                const int rc = RunKernel(d.name, src, out, w, h, P.get());
                MP::SetFilterAllocFailure(-1);
                if (rc == 0)
                {
                    succeeded = true;
                    // Success means that the chosen index was never reached, so the result must
                    // equal the undisturbed run.
                    EXPECT_EQ(out, expect) << d.name << " index " << index;
                    continue;
                }
                EXPECT_EQ(rc, -1) << d.name << " index " << index;
                EXPECT_EQ(out, before) << d.name << " wrote dest at failure " << index;
                // In place, source and destination are one image, and the comparison with before
                // has already covered it.
                if (!inPlace)
                {
                    EXPECT_EQ(src, input) << d.name << " wrote its source at failure " << index;
                }
            }
            EXPECT_TRUE(succeeded) << d.name;
        }
}

TEST_F(GlowDrivers, BlurWithoutMemoryIsAFailure)
{
    // Only these filters are expected to fail when the blur does; the loop skips the other
    // drivers. A filter that starts or stops using the blur needs a change here.
    const char* blurred[] = {"MP_calcPixelGaussSmooth", "MP_calcPixelGaussAura",
                             "MP_calcPixelNeonLight",   "MP_calcPixelSoftRGBContrast",
                             "MP_calcPixelKirlian",     "MP_calcPixelSoftKirlian",
                             "MP_calcPixelFluidKirlian"};
    for (const Driver& d : kGlowDrivers)
    {
        bool blurs = false;
        for (const char* n : blurred)
            blurs = blurs || std::string(n) == d.name;
        if (!blurs)
            continue;
        // A failed blur has to come back as -1 with panorama off and on, with both images
        // unchanged.
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            Image src = Noise(40, 30, 5), dst(src.size(), 999);
            const Image input = src, before = dst;
            MP::SetGlowBlurFailure(true);
            EXPECT_EQ(RunKernel(d.name, src, dst, 40, 30, P.get()), -1) << d.name;
            MP::SetGlowBlurFailure(false);
            EXPECT_EQ(dst, before) << d.name;
            EXPECT_EQ(src, input) << d.name;
        }
    }
}

TEST_F(GlowDrivers, CancelAfterTheBandPhaseKeepsDest)
{
    for (const char* name : {"MP_calcPixelImageBloom", "MP_calcPixelFocus"})
    {
        const Driver* d = nullptr;
        for (const Driver& k : kGlowDrivers)
            if (std::string(k.name) == name)
                d = &k;
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        unsigned short* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(scratch, nullptr);
        // Fills the scratch memory with a known pattern. Should its contents reach the
        // destination, they would show as 0x5A5A samples instead of 777.
        std::memset(scratch, 0x5a, 1 << 16);
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        MP_UI_SetIsCalculatingCancelRequest(1);
        // A cancelled run still returns 0, so a caller cannot tell it from a finished one by the
        // return code; only the unchanged destination shows it.
        EXPECT_EQ(RunKernel(name, src, dst, 8, 5, P.get()), 0) << name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << name;
    }
}

// Preset values that size loops, windows and slots: NaN counts as 0 and anything else is limited to
// 0..1, so a run behaves as with the limit itself.
TEST_F(GlowDrivers, PresetValuesOutsideTheRangeActAsTheLimit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        // NaN has a case of its own because comparisons with it are false, so an ordinary clamp
        // can let it through. The value 1e30 would overflow an int if it were converted before
        // being limited.
        float given, acts;
    } cases[] = {{nan, 0.0f}, {-3.0f, 0.0f}, {7.5f, 1.0f}, {1e30f, 1.0f}};
    const int w = 21, h = 17;
    for (const Driver& d : kGlowDrivers)
        for (int row = 0; row < 6; ++row)
            for (const auto& c : cases)
            {
                ParamsPtr A = MakeParams(), B = MakeParams();
                d.setup(A.get());
                d.setup(B.get());
                // Overwrites one slider at a time, so a mismatch points to the row whose value was
                // not limited.
                A->p[row][0] = c.given;
                B->p[row][0] = c.acts;
                const Image input = Noise(w, h, 11);
                Image sa = input, da(input.size()), sb = input, db(input.size());
                // Only equal return codes are asked for: a limit that makes a filter fail must do
                // the same for the value beyond it.
                ASSERT_EQ(RunKernel(d.name, sa, da, w, h, A.get()), RunKernel(d.name, sb, db, w, h, B.get()))
                    << d.name << " row " << row;
                EXPECT_EQ(da, db) << d.name << " row " << row << " value " << c.given;
            }
}
} // namespace
