// Mesh alignment: mesh set-up numbers, smoothing of the mesh, and the detail builders on a locally
// warped exposure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "align/MP_align.h"
#include "MP_calc.h"
#include "align_fixtures.h"

using namespace alignfix;

namespace
{
// Diamond of radius k: rows -k, -k + 4, ... <= k; in row a the columns -q, -q + 4, ... <= q, q = k - |a|.
int DiamondPoints(int k)
{
    // Each row of half width q adds 2 * q / 4 + 1 points. For k = 10 the rows are -10, -6, ... 10,
    // so row 0 is not visited and the count is 1 + 3 + 5 + 5 + 3 + 1 = 18.
    int d = 0;
    for (int a = -k; a <= k; a += 4)
        d += (2 * (k - std::abs(a))) / 4 + 1;
    return d;
}

// The setters take no handle, so a value set by one test is still in force in the next. SetUp
// therefore sets known values before each test, and TearDown undoes the smoothing switch that the
// detail test leaves at 0.
class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetLuminanzConv(1);
        MP_UI_SetAlignQualityValues(1);
        MP_UI_SetAlignMeshSmooth(1);
    }
    void TearDown() override { MP_UI_SetAlignMeshSmooth(1); }
};
} // namespace

TEST(MeshSetup, NumbersFollowTheImageAndTheArguments)
{
    struct Case
    {
        int w, h;
        float q, radius, share;
        int spacing;
        // A limit of -1 means there is no hand-worked value and the formula in the loop is the
        // only check. dxMax and dyMax are W / g / 4 and H / g / 4, capped by the search limit: 64
        // x 32 with g = 3 gives min(5, 4) = 4 and min(2, 4) = 2.
        int g, limit, k, dxMax, dyMax;
    };
    const Case cases[] = {
        // Micro-detail on 4000 x 3000: g = 101, ranges min(9, 4) and min(7, 4).
        {4000, 3000, 0.0f, 0.0f, 0.9f, 10, 101, 4, 10, 4, 4},
        // Detail on 6000 x 4000 at quality 1: g = trunc(sqrt(5859 + 1)) = 76, K = 64, R about 54.
        {6000, 4000, 1.0f, 1.0f, 0.9f, 64, 76, -1, 64, 19, 13},
        // W * H / spacing^2 = 7: g = 2; 8: g = 3.
        {56, 32, 0.5f, 1.0f, 0.9f, 16, 2, 4, 37, 4, 4},
        {64, 32, 0.5f, 1.0f, 0.9f, 16, 3, 4, 37, 4, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " spacing " << c.spacing);
        const MP::AlignMeshSetup s = MP::AlignMeshSetupFor(c.w, c.h, c.q, c.radius, c.share, c.spacing);
        EXPECT_EQ(s.g, c.g);
        // One percent of the mean of width and height, scaled by the radius, plus 4 pixels. 56 x
        // 32 at radius 1 gives trunc(0.44) + 4 = 4; at radius 0 the 4 remain for every image size.
        const int limit = (int)((float)(c.w + c.h) * 0.5f * 0.01f * c.radius) + 4;
        if (c.limit >= 0)
        {
            EXPECT_EQ(limit, c.limit);
        }
        EXPECT_EQ(s.searchLimit, limit);
        EXPECT_EQ(s.patchRadius, c.k);
        EXPECT_EQ(s.diamondPoints, DiamondPoints(c.k));
        EXPECT_EQ(s.requiredMatches, (int)((float)DiamondPoints(c.k) * c.share));
        EXPECT_EQ(s.dxMax, c.dxMax);
        EXPECT_EQ(s.dyMax, c.dyMax);
    }
    const MP::AlignMeshSetup micro = MP::AlignMeshSetupFor(4000, 3000, 0.0f, 0.0f, 0.9f, 10);
    EXPECT_EQ(micro.diamondPoints, 18);
    EXPECT_EQ(micro.requiredMatches, 16);

    // The share is held to 0.8 .. 0.99999988.
    EXPECT_EQ(DiamondPoints(64), 545);
    EXPECT_EQ(MP::AlignMeshSetupFor(200, 200, 1.0f, 1.0f, 0.5f, 10).requiredMatches, (int)(545.0f * 0.8f));
    // 545 * 0.99999988 truncates to 544, so even the largest share lets one point differ.
    EXPECT_EQ(MP::AlignMeshSetupFor(200, 200, 1.0f, 1.0f, 2.0f, 10).requiredMatches, 544);
    // A spacing below one pixel counts as one pixel instead of dividing by zero.
    EXPECT_EQ(MP::AlignMeshSetupFor(50, 50, 0.0f, 1.0f, 0.9f, 0).g, 50);
}

TEST(MeshSetup, SmoothingAveragesTheCentreOfAThreeByThreeMesh)
{
    const int g = 3;
    std::vector<float> base(g * g * 2), moved(g * g * 2);
    const float disp[9][2] = {{1, 0}, {0, 2}, {-1, 1}, {3, 0}, {2, -2}, {0, 0}, {0, 1}, {-2, 0}, {1, 1}};
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j)
        {
            // Nodes are x, y pairs in row order, which puts the centre node (1, 1) at floats 8 and
            // 9.
            const int n = (i * g + j) * 2;
            base[n] = j * 50.0f;
            base[n + 1] = i * 40.0f;
            moved[n] = base[n] + disp[i * g + j][0];
            moved[n + 1] = base[n + 1] + disp[i * g + j][1];
        }
    const std::vector<float> searched = moved;
    MP::SmoothAlignMesh(g, base.data(), moved.data());
    // The weights add up to 20, so the factor 0.05 makes them an average. In y the sum is 4 + 1 -
    // 16 + 1 + 1 = -9, which moves the centre by -0.45.
    const float wts[9] = {1, 2, 1, 2, 8, 2, 1, 2, 1};
    float ex = 0, ey = 0;
    for (int k = 0; k < 9; ++k)
    {
        ex += wts[k] * 0.05f * disp[k][0];
        ey += wts[k] * 0.05f * disp[k][1];
    }
    EXPECT_FLOAT_EQ(moved[8], base[8] + ex);
    EXPECT_FLOAT_EQ(moved[9], base[9] + ey);
    EXPECT_FLOAT_EQ(ex, 0.95f); // (1 + 0 - 1 + 6 + 16 + 0 + 0 - 4 + 1) * 0.05
    for (int n = 0; n < g * g * 2; ++n)
        if (n != 8 && n != 9)
        {
            EXPECT_EQ(moved[n], searched[n]) << n; // border nodes keep their searched positions
        }
}

TEST_F(MeshTest, TwoNodeMeshCannotMove)
{
    const int w = 40, h = 40; // 1600 / 16^2 = 6: g = 2
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    // The exposure is displaced by 2 pixels in x and 1 in y, so an unchanged picture means that no
    // correction was applied. With g = 2 all four nodes are border nodes.
    Image img = Render(w, h,
                       [](double x, double y, double& u, double& v)
                       {
                           u = x - 2;
                           v = y + 1;
                       });
    const Image before = img;
    float c0 = -1, c1 = -1;
    std::vector<unsigned char> work((size_t)w * h * 8);
    EXPECT_EQ(MP_UI_buildAlignmentDetail(work.data(), master.data(), img.data(), w, h, 1, 0.0f, 1.0f, 0.9f,
                                         16, &c0, &c1, ref.data()),
              -5);
    EXPECT_EQ(img, before);
    EXPECT_EQ(c1, c0);
}

namespace
{
// The exposure is the scene displaced by a smooth sinusoidal field of up to 3 pixels.
Image Warped(int w, int h, double amp)
{
    return Render(w, h,
                  [=](double x, double y, double& u, double& v)
                  {
                      // Each component peaks at amp. With amp 3, the point (w / 2, h / 4) has ex =
                      // 3 and ey = 3 * -1 * 0.707 = -2.12; along the top edge both are 0.
                      const double ex = amp * std::sin(2 * M_PI * y / h) * std::sin(M_PI * x / w);
                      const double ey = amp * std::cos(2 * M_PI * x / w) * std::sin(M_PI * y / h);
                      u = x - ex;
                      v = y - ey;
                  });
}
} // namespace

TEST_F(MeshTest, DetailBuilderUndoesASmoothLocalWarp)
{
    // With spacing 32 the set-up rule gives g = trunc(sqrt(36 + 1)) = 6 and a search limit of
    // trunc(1.92) + 4 = 5, which covers the 3 pixel warp.
    const int w = 192, h = 192;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    const Image exposure = Warped(w, h, 3.0);
    std::vector<Image> results;
    for (int smooth : {1, 0})
    {
        MP_UI_SetAlignMeshSmooth(smooth);
        for (int interp : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "smooth " << smooth << " interpolate " << interp);
            Image img = exposure;
            float c0 = -1, c1 = -1;
            std::vector<unsigned char> work((size_t)w * h * 8);
            const int code = MP_UI_buildAlignmentDetail(work.data(), master.data(), img.data(), w, h, interp,
                                                        0.0f, 1.0f, 0.9f, 32, &c0, &c1, ref.data());
            // A failure must end the test here, because the comparisons after the loops index four
            // results.
            ASSERT_EQ(code, 0);
            EXPECT_GT(c1, c0);
            EXPECT_LT(MeanDiff(img, master, w, 8, 8, w - 8, h - 8),
                      MeanDiff(exposure, master, w, 8, 8, w - 8, h - 8));
            // The order is smooth 1 with interp 0 and 1, then smooth 0 with interp 0 and 1, so
            // entries two apart differ in smoothing alone.
            results.push_back(img);
        }
    }
    // Without smoothing the warp follows the searched positions, so the result differs.
    EXPECT_NE(results[0], results[2]);
    EXPECT_NE(results[1], results[3]);
}

TEST_F(MeshTest, MicroDetailBuilderCorrectsSmallDisplacements)
{
    const int w = 160, h = 120;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    const Image exposure = Warped(w, h, 1.5);
    for (int interp : {0, 1})
    {
        SCOPED_TRACE(interp);
        Image img = exposure;
        float c0 = -1, c1 = -1;
        const int code = MP_UI_buildAlignmentMicroDetail(nullptr, master.data(), img.data(), w, h, interp,
                                                         &c0, &c1, ref.data());
        ASSERT_EQ(code, 0);
        EXPECT_GT(c1, c0);
    }
}
