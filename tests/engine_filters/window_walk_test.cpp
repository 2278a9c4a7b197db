// The shared window walk: the run-split band tasks against a naive walk that clips (or wraps) every
// pixel, bit for bit, over radii, loop steps, shapes and panorama modes; and the walk's own rules
// seen through the filters (grids, the centre sample, the mirrored range tables, the panorama rows).
#include <string>

#include "filter_support.h"
#include "window_reference.h"

using namespace ftest;
using wref::Op;

namespace
{
// A block whose radius slider gives exactly r before the step rounding, with a loop step that does
// not grow with the radius, and lx built for r as the dispatcher builds it.
ParamsPtr WindowParams(int r, int loopstep, float strength = 0.7f, const float (&curve)[12] = kBumpy)
{
    ParamsPtr P = MakeParams();
    P->loopstep = loopstep;
    P->cpu_loopstep_mulitplier = 1000.0f;
    P->p[0][0] = (static_cast<float>(r) + 0.5f) / 500.0f;
    P->p[1][0] = strength;
    SetCurve(P.get(), 2, curve);
    MP_setKernelSuperquadricTable(r, P.get());
    return P;
}

Image RunOp(Op op, const Image& src, int w, int h, MP_Params* P)
{
    Image in = src, out(src.size(), 31337);
    EXPECT_EQ(RunKernel(wref::NameOf(op), in, out, w, h, P), 0);
    return out;
}

class WindowWalk : public FilterTest
{
};
} // namespace

TEST_F(WindowWalk, RunSplitWalkEqualsTheNaiveWalkBitForBit)
{
    struct Case
    {
        int w, h, r;
    };
    // 25 x 20 at r = 15: narrower than 2 lx_max, the edge runs overlap; 5 x 9 at r = 6: lx_max above
    // the width.
    const Case cases[] = {{37, 29, 1}, {37, 29, 6},  {37, 29, 15}, {9, 200, 1},
                          {9, 200, 3}, {25, 20, 15}, {5, 9, 6}};
    for (Op op : {wref::ImageSmooth, wref::ColorContrast})
        for (const Case& c : cases)
            for (int step : {1, 2, 3})
                for (int pano : {0, 1})
                {
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(2);
                    const Image src = Noise(c.w, c.h, static_cast<unsigned>(c.w * 131 + c.h + c.r));
                    ParamsPtr P = WindowParams(c.r, step, op == wref::ImageSmooth ? 0.3f : 0.8f);
                    const Image out = RunOp(op, src, c.w, c.h, P.get());
                    EXPECT_EQ(out, wref::Reference(op, src, c.w, c.h, P.get(), pano != 0))
                        << wref::NameOf(op) << " " << c.w << "x" << c.h << " r " << c.r << " step " << step
                        << " pano " << pano;
                }
}

TEST_F(WindowWalk, EveryBilateralFilterEqualsItsReference)
{
    struct Case
    {
        Op op;
        void (*setup)(MP_Params*);
    };
    const Case cases[] = {
        {wref::ChannelSmooth,
         [](MP_Params* P) {
             Sliders(P, {P->p[0][0], 0.3f, 1.0f, 0.7f});
         }},
        {wref::ColorSmooth,
         [](MP_Params* P)
         {
             P->p[1][0] = 0.5f;
             P->p[2][2] = 0.8f, P->p[2][3] = 0.6f, P->p[2][4] = 0.5f;
         }},
        {wref::SkySmooth,
         [](MP_Params* P)
         {
             P->p[1][0] = 0.5f;
             P->p[2][2] = 0.39f, P->p[2][3] = 0.5f, P->p[2][4] = 0.74f;
         }},
        {wref::LocalWhitebalance, [](MP_Params* P) { P->p[1][0] = 0.9f; }},
        {wref::ChromaticAberration,
         [](MP_Params* P)
         {
             P->p[0][0] = 0.2f; // r = 6
             P->p[1][0] = 0.5f;
             MP_setKernelSuperquadricTable(6, P);
         }},
    };
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int step : {1, 2})
            {
                MP_UI_SetPanoramaMode(pano);
                MP_UI_SetIdealThreadCount(3);
                // A smooth colour field with noise, so that neighbourhoods have a colour direction.
                const int w = 23, h = 17;
                Image src = Noise(w, h, 5);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                    {
                        unsigned short* p = &src[(static_cast<size_t>(y) * w + x) * 3];
                        p[0] = static_cast<unsigned short>(p[0] / 4 + x * 1500);
                        p[2] = static_cast<unsigned short>(p[2] / 4 + y * 2000);
                    }
                ParamsPtr P = WindowParams(5, step);
                c.setup(P.get());
                EXPECT_EQ(RunOp(c.op, src, w, h, P.get()),
                          wref::Reference(c.op, src, w, h, P.get(), pano != 0))
                    << wref::NameOf(c.op) << " pano " << pano << " step " << step;
            }
}

TEST_F(WindowWalk, RadiusAtZeroWithStepTwoSamplesRowsPlusMinusOneAndOddColumnsOnly)
{
    ParamsPtr P = WindowParams(0, 2, 0.5f, kFlatOne);
    P->p[0][0] = 0.0f;
    MP_setKernelSuperquadricTable(1, P.get());
    const wref::Rule rule = wref::SliderRule(P.get());
    EXPECT_EQ(rule.r, 1);
    EXPECT_EQ(rule.u, 32767.5f);
    const int w = 7, h = 7;
    std::vector<std::pair<int, int>> taken;
    wref::ForWindow(3, 3, w, h, 1, 2, P.get(), false, [&](int K, int M, size_t) { taken.push_back({K, M}); });
    EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}));
    // Channel smoothing at full shares: the centre and its cross are red, the diagonals grey, so the
    // centre becomes grey exactly when neither it nor the cross is sampled.
    Image src = Constant(w, h, 10000, 10000, 10000);
    for (const auto& xy : {std::pair<int, int>{3, 3}, {2, 3}, {4, 3}, {3, 2}, {3, 4}})
    {
        unsigned short* p = &src[(static_cast<size_t>(xy.second) * w + xy.first) * 3];
        p[0] = 60000, p[1] = 1000, p[2] = 1000;
    }
    Sliders(P.get(), {0.0f, 1.0f, 1.0f, 1.0f});
    const Image two = RunOp(wref::ChannelSmooth, src, w, h, P.get());
    const unsigned short* c = &two[(3 * w + 3) * 3];
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_NEAR(c[ch], 10000, 1) << ch;
    EXPECT_EQ(two, wref::Reference(wref::ChannelSmooth, src, w, h, P.get(), false));
    P->loopstep = 1;
    const Image one = RunOp(wref::ChannelSmooth, src, w, h, P.get());
    EXPECT_GT(one[(3 * w + 3) * 3], 20000);
}

TEST_F(WindowWalk, OneLevelDarkerReadsTheRangeWeightOfEqual)
{
    for (Op op : {wref::ImageSmooth, wref::ColorContrast, wref::LocalWhitebalance, wref::ChromaticAberration})
    {
        std::fill(MP_temp_table, MP_temp_table + MP_TEMP_TABLE_SIZE, -1.0f);
        std::fill(MP_temp4_table, MP_temp4_table + MP_TEMP_TABLE_SIZE, -1.0f);
        ParamsPtr P = WindowParams(2, 1);
        const Image src = Noise(4, 4);
        RunOp(op, src, 4, 4, P.get());
        const float* range =
            op == wref::ColorContrast || op == wref::ChromaticAberration ? MP_temp_table : MP_temp4_table;
        // Darker by k reads f(k - 1): entry 65536 - k holds what 65536 + k - 1 holds.
        for (int k : {1, 2, 100, 65535})
            EXPECT_EQ(range[65536 - k], range[65536 + k - 1]) << wref::NameOf(op) << " " << k;
        const float equal = op == wref::ColorContrast       ? 100.0f
                            : op == wref::LocalWhitebalance ? 1000.0f
                                                            : 20.0f;
        EXPECT_FLOAT_EQ(range[65536], equal) << wref::NameOf(op);
        EXPECT_EQ(range[65535], range[65536]) << wref::NameOf(op);
    }
    // The written constants: the single-precision 1/65535 and the range offsets.
    EXPECT_EQ(MP_temp_table[65536 + 65535], 1.0f / (65535.0f * 1.52590219e-05f + 0.0500000007f));
}

TEST_F(WindowWalk, PanoramaColumnZeroAveragesTheLastColumnsAndRowZeroNeverTheLastRow)
{
    // Grey image, the last column bright red, the last row bright blue: in panorama mode column 0
    // turns toward red, row 0 never toward blue.
    const int w = 16, h = 10;
    Image src = Constant(w, h, 20000, 20000, 20000);
    for (int y = 0; y < h; ++y)
    {
        unsigned short* p = &src[(static_cast<size_t>(y) * w + w - 1) * 3];
        p[0] = 60000, p[1] = 10000, p[2] = 10000;
    }
    for (int x = 0; x < w - 1; ++x)
    {
        unsigned short* p = &src[(static_cast<size_t>(h - 1) * w + x) * 3];
        p[0] = 10000, p[1] = 10000, p[2] = 60000;
    }
    Image noBlue = src;
    for (int x = 0; x < w - 1; ++x)
        for (int ch = 0; ch < 3; ++ch)
            noBlue[(static_cast<size_t>(h - 1) * w + x) * 3 + ch] = 20000;
    ParamsPtr P = WindowParams(3, 1, 0.99f, kFlatOne);
    MP_UI_SetPanoramaMode(0);
    const Image flat = RunOp(wref::ImageSmooth, src, w, h, P.get());
    MP_UI_SetPanoramaMode(1);
    const Image pano = RunOp(wref::ImageSmooth, src, w, h, P.get());
    const Image panoNoBlue = RunOp(wref::ImageSmooth, noBlue, w, h, P.get());
    EXPECT_EQ(flat[0], 20000);
    EXPECT_GT(pano[0], 20000); // red from column w - 1
    // Row 0 does not see the last row: the same with or without the blue row.
    EXPECT_TRUE(std::equal(pano.begin(), pano.begin() + 3 * w, panoNoBlue.begin()));
    EXPECT_EQ(pano, wref::Reference(wref::ImageSmooth, src, w, h, P.get(), true));
}

TEST_F(WindowWalk, OffGridTopInPanoramaAndLeftGridKeptAtTheLastColumn)
{
    // Step 3, r = 6: row 1 starts at -1 in panorama mode (off the grid), at 0 without it; the last
    // column keeps the left grid from -L and stops at 0.
    const int w = 11, h = 8;
    const Image src = Noise(w, h, 77);
    ParamsPtr P = WindowParams(6, 3, 0.4f, kFlatOne);
    std::vector<std::pair<int, int>> rows[2];
    for (int pano : {0, 1})
        wref::ForWindow(w - 1, 1, w, h, 6, 3, P.get(), pano != 0,
                        [&](int K, int M, size_t) {
                            rows[pano].push_back({K, M});
                        });
    EXPECT_EQ(rows[0].front().first, 0);
    EXPECT_EQ(rows[1].front().first, -1);
    for (const auto& km : rows[0])
        EXPECT_LE(km.second, 0);
    EXPECT_EQ(rows[0].front().second, -P->lx[500]);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        EXPECT_EQ(RunOp(wref::ImageSmooth, src, w, h, P.get()),
                  wref::Reference(wref::ImageSmooth, src, w, h, P.get(), pano != 0))
            << pano;
    }
}

TEST_F(WindowWalk, SpatialWeightsReachTheWidestRowWhateverTheTableHeld)
{
    // The dispatcher's lx comes from the radius before the step rounding (r = 7 -> 6 with step 2, but
    // half-widths of 7): columns +-7 must read weights written by this run, not left-overs.
    const int w = 30, h = 12;
    const Image src = Noise(w, h, 3);
    ParamsPtr P = WindowParams(7, 2, 0.4f, kFlatOne);
    std::fill(localexp, localexp + MP_LOCALEXP_SIDE * MP_LOCALEXP_SIDE, 1e6f);
    const Image a = RunOp(wref::ImageSmooth, src, w, h, P.get());
    std::fill(localexp, localexp + MP_LOCALEXP_SIDE * MP_LOCALEXP_SIDE, 0.0f);
    const Image b = RunOp(wref::ImageSmooth, src, w, h, P.get());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, wref::Reference(wref::ImageSmooth, src, w, h, P.get(), false));
}

TEST_F(WindowWalk, OutOfRangeWindowsAreLimited)
{
    // lx entries above 500, lx_max above the width, a radius slider above 1 and NaN: no read outside
    // the tables, and the result of a NaN radius is that of 0.
    const int w = 12, h = 9;
    const Image src = Noise(w, h, 8);
    ParamsPtr P = WindowParams(3, 1);
    for (int i = 0; i < 1001; ++i)
        P->lx[i] = 30000;
    P->lx_max = 30000;
    P->p[0][0] = 7.0f;
    for (Op op : {wref::ImageSmooth, wref::ColorContrast, wref::ChromaticAberration})
        RunOp(op, src, w, h, P.get());
    ParamsPtr A = WindowParams(3, 1), B = WindowParams(3, 1);
    A->p[0][0] = std::nanf("");
    B->p[0][0] = 0.0f;
    EXPECT_EQ(RunOp(wref::ColorContrast, src, w, h, A.get()), RunOp(wref::ColorContrast, src, w, h, B.get()));

    // Luminance weights summing to 3: the plane saturates at 65535 instead of wrapping, so a white
    // image at neutral contrast stays white (c' Y / (Y + 0.001) with Y = 1).
    ParamsPtr C = WindowParams(3, 1, 0.25f, kFlatOne);
    C->lumr = C->lumg = C->lumb = 1.0f;
    const Image white = Constant(w, h, 60000, 60000, 60000);
    const Image o = RunOp(wref::ColorContrast, white, w, h, C.get());
    for (unsigned short v : o)
        ASSERT_EQ(v, static_cast<int>((60000 * kInv) * (1.0f / 1.001f) * 65535.0f));
}
