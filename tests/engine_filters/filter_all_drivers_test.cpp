// Every filter of this family by name on tiny and odd shapes, panorama on and off, in place and into
// a separate buffer, at 1, 2 and 8 threads: the same bytes everywhere.
#include <string>

#include "filter_support.h"

using namespace ftest;

namespace
{
const Driver kDrivers[] = {
    {"MP_calcPixelbwpoint",
     [](MP_Params* P)
     {
         P->lummin = 0.1f;
         P->lummax = 0.8f;
     }},
    {"MP_calcPixelmanualbwpoint",
     [](MP_Params* P) {
         Sliders(P, {0.3f, 0.6f});
     }},
    {"MP_calcPixelautomaticbwpoint",
     [](MP_Params* P)
     {
         P->lummin = 0.2f;
         P->lummax = 0.7f;
     }},
    {"MP_calcPixelWeighedBW", [](MP_Params* P) { Sliders(P, {0.4f}); }},
    {"MP_calcPixelpercentbwpoint",
     [](MP_Params* P) {
         Sliders(P, {0.2f, 0.4f, 0.9f});
     }},
    {"MP_calcPixelBasicTools",
     [](MP_Params* P)
     {
         Sliders(P, {0.6f, 0.7f, 0.3f});
         SetCurve(P, 3, kBumpy);
     }},
    {"MP_calcPixelGradationLagrange", [](MP_Params* P) { SetCurve(P, 0, kBumpy); }},
    {"MP_calcPixelAdjustLuminance",
     [](MP_Params* P) {
         Sliders(P, {0.2f, 0.3f, 0.35f, 0.5f, 0.5f, 0.6f, 0.8f, 0.95f});
     }},
    {"MP_calcPixelDynamicLuminance",
     [](MP_Params* P) {
         Sliders(P, {0.8f, 0.5f});
     }},
    {"MP_calcPixelLightShadow",
     [](MP_Params* P) {
         Sliders(P, {0.7f, 0.2f, 0.3f, 0.6f});
     }},
    {"MP_calcPixelTiltGamma",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f, 0.4f});
         const float line[4] = {0.1f, 0.2f, 0.9f, 0.7f};
         std::memcpy(P->p[2], line, sizeof(line));
     }},
    {"MP_calcPixelHistogramEqualize", [](MP_Params* P) { Sliders(P, {0.8f}); }},
    {"MP_calcPixelSharpen",
     [](MP_Params* P)
     {
         Sliders(P, {0.7f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelSubSharpen",
     [](MP_Params* P) {
         Sliders(P, {0.6f, 0.4f});
     }},
    {"MP_calcPixelDeNoiseAverage",
     [](MP_Params* P)
     {
         Sliders(P, {0.3f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelSubDeNoiseAverage",
     [](MP_Params* P) {
         Sliders(P, {0.7f, 0.6f});
     }},
    {"MP_calcPixelDeNoiseVariance",
     [](MP_Params* P)
     {
         Sliders(P, {0.08f, 0.3f});
         SetCurve(P, 2, kBumpy);
         MP_setKernelSuperquadricTable(4, P);
     }},
    {"MP_calcPixelDeNoiseMinMax",
     [](MP_Params* P)
     {
         Sliders(P, {0.8f});
         SetCurve(P, 1, kBumpy);
     }},
    {"MP_calcPixelDeNoiseIterative",
     [](MP_Params* P)
     {
         Sliders(P, {0.06f, 0.2f, 0.6f});
         SetCurve(P, 3, kBumpy);
         MP_setKernelSuperquadricTable(3, P);
     }},
};

class FilterAllDrivers : public FilterTest
{
};
} // namespace

TEST_F(FilterAllDrivers, SameBytesForEveryThreadCountInPlaceAndApart)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

TEST_F(FilterAllDrivers, FailedAllocationLeavesDestUntouched)
{
    // Result per failing allocation, in the order each driver takes its buffers.
    struct Case
    {
        const char* name;
        std::vector<int> results;
    };
    const Case cases[] = {
        {"MP_calcPixelbwpoint", {-1}},
        {"MP_calcPixelautomaticbwpoint", {0}},
        {"MP_calcPixelmanualbwpoint", {0}},
        {"MP_calcPixelWeighedBW", {0}},
        {"MP_calcPixelGradationLagrange", {-1, -1}},
        {"MP_calcPixelAdjustLuminance", {-1, -1}},
        {"MP_calcPixelDynamicLuminance", {-1, -1, -1}},
        {"MP_calcPixelLightShadow", {0}},
        {"MP_calcPixelSharpen", {-1}},
        {"MP_calcPixelSubSharpen", {-1}},
        {"MP_calcPixelDeNoiseAverage", {-1}},
        {"MP_calcPixelSubDeNoiseAverage", {-1}},
        {"MP_calcPixelDeNoiseVariance", {-1, -1}},
        {"MP_calcPixelDeNoiseMinMax", {-1}},
        {"MP_calcPixelDeNoiseIterative", {-1, -1, -1}},
    };
    const int w = 9, h = 6;
    for (const Case& c : cases)
    {
        const Driver* d = nullptr;
        for (const Driver& k : kDrivers)
            if (std::string(k.name) == c.name)
                d = &k;
        ASSERT_NE(d, nullptr);
        for (size_t at = 0; at < c.results.size(); ++at)
        {
            ParamsPtr P = MakeParams();
            d->setup(P.get());
            Image src = Noise(w, h), dst(src.size(), 4242);
            const Image before = dst;
            Posts().clear();
            MP::SetFilterAllocFailure(static_cast<int>(at));
            EXPECT_EQ(MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 1, 0.0f, 1.0f),
                      c.results[at])
                << c.name << " allocation " << at;
            MP::SetFilterAllocFailure(-1);
            EXPECT_EQ(dst, before) << c.name << " allocation " << at;
            EXPECT_TRUE(Posts().empty()) << c.name;
        }
        // One allocation more than the driver takes: it runs.
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        Image src = Noise(w, h), dst(src.size(), 4242);
        MP::SetFilterAllocFailure(static_cast<int>(c.results.size()));
        EXPECT_EQ(RunKernel(c.name, src, dst, w, h, P.get()), 0) << c.name;
        MP::SetFilterAllocFailure(-1);
    }
}

TEST_F(FilterAllDrivers, PanoramaWrapTableMissingFailsTheVarianceDenoise)
{
    MP_UI_SetPanoramaMode(1);
    ParamsPtr P = MakeParams();
    kDrivers[16].setup(P.get());
    Image src = Noise(6, 4), dst(src.size(), 99);
    const Image before = dst;
    // Plane, scratch block, then the wrap table.
    MP::SetFilterAllocFailure(2);
    EXPECT_EQ(RunKernel("MP_calcPixelDeNoiseVariance", src, dst, 6, 4, P.get()), -1);
    EXPECT_EQ(dst, before);
}

TEST_F(FilterAllDrivers, CancelAfterTheMainPassKeepsDestsInput)
{
    for (const char* name : {"MP_calcPixelDeNoiseAverage", "MP_calcPixelSubDeNoiseAverage",
                             "MP_calcPixelDeNoiseVariance", "MP_calcPixelDynamicLuminance"})
    {
        const Driver* d = nullptr;
        for (const Driver& k : kDrivers)
            if (std::string(k.name) == name)
                d = &k;
        ASSERT_NE(d, nullptr);
        ParamsPtr P = MakeParams();
        d->setup(P.get());
        // The scratch block holds another operation's data.
        unsigned short* scratch = static_cast<unsigned short*>(MP_UpdateBuffer(1 << 16));
        ASSERT_NE(scratch, nullptr);
        std::memset(scratch, 0x5a, 1 << 16);
        Image src = Noise(8, 5), dst(src.size(), 777);
        const Image before = dst;
        MP_UI_SetIsCalculatingCancelRequest(1);
        EXPECT_EQ(RunKernel(name, src, dst, 8, 5, P.get()), 0) << name;
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(dst, before) << name;
    }
}
