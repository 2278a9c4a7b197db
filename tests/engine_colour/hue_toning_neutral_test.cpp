// Run by name through the execution entry at a neutral setting, the hue, HSL, tint and mix filters
// are skipped: the destination keeps its bytes. Called directly at the same setting they run.
#include "hue_toning_support.h"
#include "kernels/MP_kernels.h"
#include "opencl/openclmanager.h"

using namespace htest;

namespace
{
// Feeds one noise picture and one parameter block to each filter twice, through executeKernel and
// then as a plain function call. Both results are held against a copy of the prefilled
// destination, which places the skip in the entry by name and not in the filter.
class HueToningNeutral : public FilterTest
{
};
} // namespace

TEST_F(HueToningNeutral, RunByNameAtANeutralSettingLeavesDestUntouched)
{
    struct Case
    {
        const char* name;
        MP_KernelFunction* f;
        void (*setup)(MP_Params*);
    };
    const Case cases[] = {
        {"MP_calcPixelHueShift", MP_calcPixelHueShift,
         [](MP_Params* P) {
             Sliders(P, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
         }},
        {"MP_calcPixelHueExpose", MP_calcPixelHueExpose,
         [](MP_Params* P) {
             // Sliders 0.0005 either side of the middle must still count as neutral, so an exact
             // comparison with 0.5 would not be enough.
             Sliders(P, {0.5f, 0.5005f, 0.5f, 0.5f, 0.4995f, 0.5f});
         }},
        {"MP_calcPixelHSL", MP_calcPixelHSL,
         [](MP_Params* P)
         {
             Sliders(P, {0.5f, 0.5f, 0.5f});
             SetCurve(P, 3, kFlatOne);
         }},
        {"MP_calcPixelColorTint", MP_calcPixelColorTint,
         [](MP_Params* P)
         {
             Sliders(P, {0.0f});
             SetCurve(P, 1, kFlatOne);
         }},
        {"MP_calcPixelColorMix", MP_calcPixelColorMix,
         [](MP_Params* P)
         {
             Sliders(P, {0.0f});
             // The slider at 0 has to be enough for the skip, even with this field at 0.9.
             P->p[1][2] = 0.9f;
         }},
    };
    OpenCLManager* m = OpenCLManager::getInstance();
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        c.setup(P.get());
        Image src = Noise(6, 5, 3), dst(src.size(), 12345);
        const Image before = dst;
        EXPECT_EQ(m->executeKernel(c.name, 6, 5, reinterpret_cast<float*>(src.data()),
                                   reinterpret_cast<float*>(dst.data()), 6, 6, P.get(), -1, 0.0f, 1.0f),
                  0)
            << c.name;
        EXPECT_EQ(dst, before) << c.name;
        // This call has to come second, because it overwrites the destination that the run by name
        // must leave alone.
        ASSERT_EQ(c.f(6, 5, src.data(), dst.data(), 6, 6, P.get()), 0) << c.name;
        EXPECT_NE(dst, before) << c.name;
    }
}
