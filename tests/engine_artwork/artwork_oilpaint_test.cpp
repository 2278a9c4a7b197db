// Oil painting: bit for bit against the reference sparse walk over shapes, loop steps, thread counts and
// panorama modes, and the keep-or-replace rule at its strict bounds.
#include "artwork_pencil_support.h"

using namespace ftest;

namespace
{
class ArtworkOilpaint : public FilterTest
{
};

// A radius slider giving R0 = r at full scale, a loop step that does not grow with the radius, and lx
// as the dispatcher builds it.
ParamsPtr OilParams(int r, int loopstep)
{
    ParamsPtr P = MakeParams(std::max(1, r));
    P->p[0][0] = (static_cast<float>(r) + 0.5f) / 500.0f;
    P->loopstep = loopstep;
    P->cpu_loopstep_mulitplier = 1000.0f;
    return P;
}
} // namespace

TEST_F(ArtworkOilpaint, EqualsTheTestedSparseWalkBitForBit)
{
    struct Case
    {
        int w, h, r, step;
    };
    // 6 x 11 at r = 7: lx_max passes the width; 1 x 9 at r = 3, step 4: no sample in some windows.
    const Case cases[] = {{31, 23, 4, 1}, {31, 23, 9, 2}, {31, 23, 9, 3}, {6, 11, 7, 1},
                          {1, 9, 3, 4},   {64, 3, 5, 2},  {7, 1, 2, 1},   {1, 1, 3, 1}};
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 3})
            {
                MP_UI_SetPanoramaMode(pano);
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = OilParams(c.r, c.step);
                const Image src = Noise(c.w, c.h, static_cast<unsigned>(c.w * 3 + c.h + c.r));
                Image in = src, out(src.size(), 5);
                ASSERT_EQ(RunKernel("MP_calcPixelOilpaint", in, out, c.w, c.h, P.get()), 0);
                int e = c.r - c.r % c.step;
                if (e <= 0)
                    e = 1;
                EXPECT_EQ(out, arttest::Oil(src, c.w, c.h, P.get(), pano != 0, e, c.step))
                    << c.w << "x" << c.h << " r " << c.r << " step " << c.step << " pano " << pano
                    << " threads " << threads;
            }
}

TEST_F(ArtworkOilpaint, KeepsOnlyPixelsStrictlyInsideTheMiddleHalf)
{
    // 3 x 3 picture, radius 1 and lx for it: the centre's window holds 9 samples (itself included),
    // so it is kept for 3..5 darker samples and replaced by the mean for 0..2 or 6..9.
    struct Case
    {
        int darker;
        bool kept;
    };
    const Case cases[] = {{0, false}, {2, false}, {3, true}, {5, true}, {6, false}, {8, false}};
    for (const Case& c : cases)
    {
        Image src = Constant(3, 3, 50000, 50000, 50000);
        // The centre is mid grey; `darker` of the other eight are darker, the rest brighter.
        for (int i = 0, placed = 0; i < 9; ++i)
        {
            if (i == 4)
                continue;
            const unsigned short v = placed++ < c.darker ? 10000 : 60000;
            src[3 * i] = src[3 * i + 1] = src[3 * i + 2] = v;
        }
        src[12] = src[13] = src[14] = 30000;
        ParamsPtr P = OilParams(1, 1);
        MP_setKernelSuperquadricTable(1, P.get());
        P->lx[499] = P->lx[500] = P->lx[501] = 1;
        P->lx_max = 1;
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelOilpaint", in, out, 3, 3, P.get()), 0);
        int sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += src[3 * i];
        const unsigned short mean =
            static_cast<unsigned short>(static_cast<int>(static_cast<float>(sum) * (1.0f / 9.0f)));
        EXPECT_EQ(out[12], c.kept ? 30000 : mean) << "darker " << c.darker;
    }
}

TEST_F(ArtworkOilpaint, AWindowWithoutSamplesIsBlack)
{
    // One row, step 4 and radius 3: the window rows -1 and 3 miss the picture.
    ParamsPtr P = OilParams(3, 4);
    Image src = Noise(6, 1), out(src.size(), 5);
    ASSERT_EQ(RunKernel("MP_calcPixelOilpaint", src, out, 6, 1, P.get()), 0);
    EXPECT_EQ(out, Image(src.size(), 0));
}
