// Colour filters with a neutral rule: at a neutral setting the registry reports them as not needed
// (the post-processing run then skips them), just outside it as needed; a direct call still runs.
#include "filter_support.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_registry.h"

using namespace ftest;

namespace
{
class ColourNeutral : public FilterTest
{
};
} // namespace

TEST_F(ColourNeutral, NeutralSettingsAreNotNeededButDirectCallsRun)
{
    struct Case
    {
        const char* name;
        MP_KernelFunction* f;
        void (*setup)(MP_Params*);
    };
    const Case cases[] = {
        {"MP_calcPixelColorBalance", MP_calcPixelColorBalance, [](MP_Params* P) { Sliders(P, {0.5f, 0.4995f, 0.5008f}); }},
        {"MP_calcPixelColorPalette", MP_calcPixelColorPalette,
         [](MP_Params* P) { Sliders(P, {0.5f, 0.5f, 0.4995f, 0.5f, 0.5f, 0.5008f, 0.5f, 0.5f}); }},
        {"MP_calcPixelColorSpectrum", MP_calcPixelColorSpectrum,
         [](MP_Params* P) { Sliders(P, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}); }},
        {"MP_calcPixelColorTemperature", MP_calcPixelColorTemperature,
         [](MP_Params* P)
         {
             Sliders(P, {0.3545f});
             SetCurve(P, 1, kFlatOne);
         }},
    };
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        c.setup(P.get());
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(c.name, P.get()), 0) << c.name;
        ParamsPtr Q = CopyParams(P.get());
        Q->p[0][0] += 0.01f;
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(c.name, Q.get()), 1) << c.name;
        Image src = Noise(5, 4, 1), dst(src.size(), 12345);
        const Image before = dst;
        // Called directly, the filter runs.
        ASSERT_EQ(c.f(5, 4, src.data(), dst.data(), 6, 6, P.get()), 0);
        EXPECT_NE(dst, before) << c.name;
    }
}
