// Shared kernel helpers: loop step, gradation spline, superquadric table, fetchers, colour-map blur.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_kernelhelpers.h"

namespace
{
// Quiet, so it flows through arithmetic without trapping; any ordered comparison with it is false,
// which the range checks on spline tables use to catch it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Starts each test from an all-zero parameter block, so a field the test does not set reads as 0.
// The memset relies on MP_Params being plain data with no constructor work to preserve.
struct ZeroedParams
{
    ZeroedParams() { std::memset(&block, 0, sizeof(block)); }
    MP_Params block;
};

// Natural cubic spline in double precision through n points, solved for the second derivatives.
struct ReferenceSpline
{
    // Sets up one linear equation per point for the second derivatives m and solves the
    // tridiagonal system by forward elimination and back substitution. It needs n of at least 2
    // and strictly rising xs, because the interval widths are divisors. The members are
    // initialised from the inputs first, so the body can already read x and y.
    ReferenceSpline(const double* xs, const double* ys, int n) : x(xs, xs + n), y(ys, ys + n), m(n, 0.0)
    {
        // The defaults are the natural end conditions: rows 0 and n-1 keep diagonal 1 and zeros
        // elsewhere, which forces m[0] and m[n-1] to 0. The loop over inner points must therefore
        // skip both ends.
        std::vector<double> h(n - 1), diag(n, 1.0), rhs(n, 0.0), upper(n, 0.0), lower(n, 0.0);
        for (int i = 0; i < n - 1; ++i)
            h[i] = x[i + 1] - x[i];
        // Each inner row demands that the slopes of the two neighbouring cubics agree at point i;
        // the right side is six times the change in chord slope there.
        for (int i = 1; i < n - 1; ++i)
        {
            lower[i] = h[i - 1];
            diag[i] = 2.0 * (h[i - 1] + h[i]);
            upper[i] = h[i];
            rhs[i] = 6.0 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
        }
        // Elimination runs upward because row i needs the already reduced diagonal and right side
        // of row i-1. The last row has lower = 0, so its end condition passes through unchanged.
        for (int i = 1; i < n; ++i)
        {
            const double f = lower[i] / diag[i - 1];
            diag[i] -= f * upper[i - 1];
            rhs[i] -= f * rhs[i - 1];
        }
        // Goes downward since m[i] depends on m[i+1]; the last row has no successor and uses 0
        // instead.
        for (int i = n - 1; i >= 0; --i)
            m[i] = (rhs[i] - (i + 1 < n ? upper[i] * m[i + 1] : 0.0)) / diag[i];
    }
    double operator()(double t) const
    {
        // Finds the segment holding t, with a knot belonging to the segment on its right. The
        // search stops at the last segment and never goes below the first, so a t outside the
        // points extends the nearest end cubic instead of failing.
        int i = 0;
        while (i + 2 < static_cast<int>(x.size()) && t >= x[i + 1])
            ++i;
        const double h = x[i + 1] - x[i];
        const double a = x[i + 1] - t;
        const double b = t - x[i];
        // At t = x[i], b is 0 and a is h, so the two m[i] terms cancel and y[i] remains; the right
        // end works the same way with y[i+1].
        return m[i] * a * a * a / (6 * h) + m[i + 1] * b * b * b / (6 * h) + (y[i] / h - m[i] * h / 6) * a +
               (y[i + 1] / h - m[i + 1] * h / 6) * b;
    }
    std::vector<double> x, y, m;
};

// Sentinel contents so untouched entries can be told from written ones.
void FillLx(MP_Params& p)
{
    // Entries run from -7 down to -1007, all different and negative. A computed half-width is odd
    // and positive, so it cannot be mistaken for an untouched entry, and a misplaced copy shows up
    // too.
    for (int i = 0; i < 1001; ++i)
        p.lx[i] = static_cast<int16_t>(-7 - i);
    p.lx_max = -3;
}
} // namespace

// The expected step is loopstep + kernelsize / divisor in integer arithmetic, raised to 1 when it
// falls below. For example, kernel size -500 with divisor 11 gives 1 - 45 = -44, hence 1.
TEST(HelpersLoopstep, DividesByTheTruncatedMultiplierAtLeastOne)
{
    struct Case
    {
        float multiplier;
        int loopstep;
        int kernelsize;
        int expected;
    };
    // The execution layer's divisor at the start sample rate: 17.5 * 0.65 * specific multiplier.
    const float divisorOne = 17.5f * 0.65f * 1.0f;
    // 17.5 * 0.65 is 11.375 and the 0.9 variant is 10.2375. The two asserts after it pin the
    // truncated divisors, because the expected values in the case table are written with the
    // integers 11 and 10.
    const float divisorTm = 17.5f * 0.65f * 0.9f;
    ASSERT_EQ(static_cast<int>(divisorOne), 11);
    ASSERT_EQ(static_cast<int>(divisorTm), 10);
    const Case cases[] = {
        {divisorOne, 1, 110, 1 + 110 / 11},
        {divisorTm, 1, 110, 1 + 110 / 10},
        {divisorOne, 2, 10, 2},
        {divisorTm, 4, 500, 4 + 50},
        // A zeroed block, a tiny sample rate or a corrupt value divide by 1.
        {0.0f, 1, 37, 38},
        {0.99f, 2, 37, 39},
        {-5.0f, 1, 37, 38},
        {kNaN, 1, 37, 38},
        {1.0e30f, 3, 1000, 3},
        // The step is at least 1.
        {divisorOne, 0, 5, 1},
        {0.0f, 0, 0, 1},
        {divisorOne, 1, -500, 1},
    };
    for (const Case& c : cases)
    {
        ZeroedParams zp;
        zp.block.cpu_loopstep_mulitplier = c.multiplier;
        // Reading this field by mistake would turn the first case into 1 + 110 / 1 = 111 instead
        // of 11.
        zp.block.gpu_loopstep_mulitplier = 1.0f; // the device's divisor is not the processor's
        EXPECT_EQ(MP_calcLoopstep(c.loopstep, c.kernelsize, &zp.block), c.expected)
            << c.multiplier << " " << c.loopstep << " " << c.kernelsize;
    }
}

TEST(HelpersSpline, IdentityPointsGiveTheNaturalSplineThroughTheWidenedEnds)
{
    // The first and last abscissae are used as -0.01 and 1.01.
    const double xs[6] = {-0.01, 0.2, 0.4, 0.6, 0.8, 1.01};
    // Only the abscissae are widened; the end ordinates stay 0 and 1, so the end segments are
    // slightly flatter than the diagonal.
    const double ys[6] = {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
    const ReferenceSpline ref(xs, ys, 6);
    // Filled with a value outside [0, 1], so an entry the call skipped fails the comparison.
    std::vector<float> table(65536, -5.0f);
    MP_cubicSplineTable(0, 65536, table.data(), 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f,
                        0.8f, 1.0f);
    // Sampling every 97th entry ends at 65475, so the last entry is checked separately after the
    // loop.
    for (int i = 0; i < 65536; i += 97)
    {
        // Index 0 stands for x = 0 and index 65535 for x = 1, so the divisor is one less than the
        // table length.
        const double x = i / 65535.0;
        EXPECT_NEAR(table[i], ref(x), 2e-6) << i;
        // The widened first point (-0.01, 0) lifts the curve off the diagonal near 0 by under 0.01.
        EXPECT_NEAR(table[i], x, 0.01) << i;
    }
    // The table is limited to 1 while the reference is not, so the reference gets the same limit
    // before comparing.
    EXPECT_NEAR(table[65535], std::min(1.0, ref(1.0)), 2e-6);

    ZeroedParams zp;
    // The 9s prove that the zeros expected below are written by the call and not left over from
    // the cleared block.
    for (int i = 0; i < 7; ++i)
        zp.block.a[i] = zp.block.b[i] = zp.block.c[i] = zp.block.d[i] = zp.block.xp[i] = 9.0f;
    MP_cubicSplineCoefficients(&zp.block, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f,
                               1.0f);
    // Piece 0 is a zero piece placed just left of the first widened point, with its start at
    // -0.02. The five real cubics occupy pieces 1 to 5 and start at the points themselves.
    EXPECT_EQ(zp.block.a[0], 0.0f);
    EXPECT_EQ(zp.block.b[0], 0.0f);
    EXPECT_EQ(zp.block.c[0], 0.0f);
    EXPECT_EQ(zp.block.d[0], 0.0f);
    EXPECT_EQ(zp.block.xp[0], -0.02f);
    EXPECT_EQ(zp.block.xp[1], -0.01f);
    EXPECT_EQ(zp.block.xp[2], 0.2f);
    EXPECT_EQ(zp.block.xp[5], 0.8f);
    EXPECT_EQ(zp.block.xp[6], 1.01f);
    // Piece 6 is constant at the last ordinate, so evaluation at or beyond 1.01 yields 1 with no
    // slope.
    EXPECT_EQ(zp.block.a[6], 1.0f);
    EXPECT_EQ(zp.block.b[6], 0.0f);
    EXPECT_EQ(zp.block.c[6], 0.0f);
    EXPECT_EQ(zp.block.d[6], 0.0f);
    // The device evaluation of the stored pieces gives the table's curve.
    for (float x : {0.0f, 0.1f, 0.33f, 0.5f, 0.77f, 0.95f})
    {
        // Picks the last piece whose start is not greater than x. For x = 0.33 the starts 0.2 and
        // 0.4 give k = 2, and the polynomial is evaluated at the local offset 0.13, not at x.
        int k = 1;
        for (int i = 1; i <= 6; ++i)
            if (x >= zp.block.xp[i])
                k = i;
        const float t = x - zp.block.xp[k];
        const float v = zp.block.a[k] + zp.block.b[k] * t + zp.block.c[k] * t * t + zp.block.d[k] * t * t * t;
        EXPECT_NEAR(v, ref(x), 2e-6) << x;
    }
}

TEST(HelpersSpline, TableSliceAndSinglePointAgreeWithTheReference)
{
    const float px[6] = {0.0f, 0.1f, 0.35f, 0.5f, 0.9f, 1.0f};
    // The ordinates jump up and down on purpose: a smooth curve through them overshoots [0, 1],
    // which the clamping checks below depend on.
    const float py[6] = {0.1f, 0.9f, 0.2f, 0.95f, 0.05f, 0.6f};
    // The inner points go through the same floats the function receives, so rounding of the
    // literals does not count as a difference.
    const double xs[6] = {-0.01, px[1], px[2], px[3], px[4], 1.01};
    const double ys[6] = {py[0], py[1], py[2], py[3], py[4], py[5]};
    const ReferenceSpline ref(xs, ys, 6);

    // Only [first, end) is written.
    std::vector<float> table(65536, -5.0f);
    MP_cubicSplineTable(1000, 40000, table.data(), px[0], px[1], px[2], px[3], px[4], px[5], py[0], py[1],
                        py[2], py[3], py[4], py[5]);
    // Index 999 and index 40000 are the neighbours just outside the half-open range, so an
    // off-by-one at either end overwrites a -5.
    EXPECT_EQ(table[999], -5.0f);
    EXPECT_EQ(table[40000], -5.0f);
    bool clamped = false;
    for (int i = 1000; i < 40000; i += 13)
    {
        const double v = ref(i / 65535.0);
        // Records whether the unclamped reference ever left [0, 1]. Without that the loop would
        // also pass for a table that does no clamping.
        clamped = clamped || v > 1.0 || v < 0.0;
        EXPECT_NEAR(table[i], std::min(1.0, std::max(0.0, v)), 1e-5) << i;
    }
    EXPECT_TRUE(clamped) << "the fixture should overshoot somewhere";

    // -0.5 lies left of the first point, where the reference extends its first cubic; the function
    // has to do the same there.
    for (float x : {-0.5f, 0.0f, 0.05f, 0.2f, 0.42f, 0.7f, 0.95f, 1.0f})
    {
        const double v = ref(x);
        // A first argument of 0 returns the raw curve value, which may lie outside [0, 1]. The
        // call after it passes 1 and expects the same value limited to that range.
        EXPECT_NEAR(MP_cubicSpline(0, x, px[0], px[1], px[2], px[3], px[4], px[5], py[0], py[1], py[2], py[3],
                                   py[4], py[5]),
                    v, 2e-5)
            << x;
        EXPECT_NEAR(MP_cubicSpline(1, x, px[0], px[1], px[2], px[3], px[4], px[5], py[0], py[1], py[2], py[3],
                                   py[4], py[5]),
                    std::min(1.0, std::max(0.0, v)), 2e-5)
            << x;
    }
    // Beyond 1.01 the curve stays at the last ordinate.
    EXPECT_EQ(MP_cubicSpline(0, 3.0f, px[0], px[1], px[2], px[3], px[4], px[5], py[0], py[1], py[2], py[3],
                             py[4], py[5]),
              py[5]);
}

TEST(HelpersSpline, EqualOrdinatesReturnAtOnceUnclamped)
{
    for (float x : {-2.0f, 0.0f, 0.5f, 7.0f})
    {
        EXPECT_EQ(
            MP_cubicSpline(1, x, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f),
            0.5f);
        // 1.7 comes back although clamping is requested, so the test for equal ordinates has to
        // come before the clamp as well as before the spline is solved.
        EXPECT_EQ(
            MP_cubicSpline(1, x, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.7f, 1.7f, 1.7f, 1.7f, 1.7f, 1.7f),
            1.7f);
        // Coincident abscissae do not matter when there is nothing to interpolate.
        EXPECT_EQ(
            MP_cubicSpline(0, x, 0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f),
            0.5f);
    }
}

TEST(HelpersSpline, CoincidentKnotsGiveAFiniteCurve)
{
    // Two curve points dragged onto one abscissa: the zero interval counts as 0.001 and the curve
    // stays a number everywhere (without the guard the whole table was NaN).
    std::vector<float> table(65536);
    MP_cubicSplineTable(0, 65536, table.data(), 0.0f, 0.3f, 0.5f, 0.5f, 0.7f, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f,
                        0.8f, 1.0f);
    // Checks all entries because a NaN could sit in one segment only; both comparisons are false
    // for NaN, so the assertion also rejects it.
    for (int i = 0; i < 65536; ++i)
        ASSERT_TRUE(table[i] >= 0.0f && table[i] <= 1.0f) << i << " " << table[i];
    ZeroedParams zp;
    MP_cubicSplineCoefficients(&zp.block, 0.0f, 0.3f, 0.5f, 0.5f, 0.7f, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f,
                               1.0f);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_TRUE(std::isfinite(zp.block.b[i])) << i;
        EXPECT_TRUE(std::isfinite(zp.block.c[i])) << i;
        EXPECT_TRUE(std::isfinite(zp.block.d[i])) << i;
    }
    // 0.6 lies in the segment that starts at the doubled point 0.5, so this evaluates a cubic next
    // to the zero-width interval.
    const float v =
        MP_cubicSpline(0, 0.6f, 0.0f, 0.3f, 0.5f, 0.5f, 0.7f, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f);
    EXPECT_TRUE(std::isfinite(v));
}

TEST(HelpersSpline, CorruptPointsClampToZero)
{
    // A NaN from a damaged preset must not leave NaN in a table that kernels index with.
    std::vector<float> table(65536, -1.0f);
    MP_cubicSplineTable(0, 65536, table.data(), 0.0f, kNaN, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f,
                        0.8f, 1.0f);
    for (int i = 0; i < 65536; ++i)
        ASSERT_TRUE(table[i] >= 0.0f && table[i] <= 1.0f) << i << " " << table[i];
    // Here the NaN is an ordinate instead of an abscissa, and the single-point path with clamping
    // on has to turn it into exactly 0.
    EXPECT_EQ(MP_cubicSpline(1, 0.5f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, kNaN, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f),
              0.0f);
}

TEST(HelpersSuperquadric, TableOfHalfWidths)
{
    struct Case
    {
        int radius;
        float exponent;
        std::vector<int> halfWidths; // offsets 0 .. radius
        int max;
    };
    // An even width is raised by one, so 4 becomes 5 and 0 becomes 1. The exponent 2 rows match
    // radius minus offset: radius 6 gives 6, 5, 4, 3, 2, 1, 0 and so 7, 5, 5, 3, 3, 1, 1.
    const Case cases[] = {
        {0, 1.0f, {1}, 1},
        {1, 1.0f, {1, 1}, 1},
        {1, 2.0f, {1, 1}, 1},
        {3, 2.0f, {3, 3, 1, 1}, 3},
        // A disc of radius 4: trunc(4 * sqrt(1 - (i/4)^2)) made odd.
        {4, 1.0f, {5, 3, 3, 3, 1}, 5},
        {6, 2.0f, {7, 5, 5, 3, 3, 1, 1}, 7},
    };
    for (const Case& c : cases)
    {
        ZeroedParams zp;
        FillLx(zp.block);
        zp.block.kernel_exponent = c.exponent;
        MP_setKernelSuperquadricTable(c.radius, &zp.block);
        SCOPED_TRACE(c.radius);
        for (int i = 0; i <= c.radius; ++i)
        {
            // The centre row sits at index 500 and rows at equal distance on both sides must
            // match; at i = 0 both checks read the centre.
            EXPECT_EQ(zp.block.lx[500 + i], c.halfWidths[i]) << i;
            EXPECT_EQ(zp.block.lx[500 - i], c.halfWidths[i]) << i;
        }
        // Rows beyond the radius keep their contents.
        EXPECT_EQ(zp.block.lx[500 + c.radius + 1], -7 - (500 + c.radius + 1));
        EXPECT_EQ(zp.block.lx[500 - c.radius - 1], -7 - (500 - c.radius - 1));
        EXPECT_EQ(zp.block.lx_max, c.max);
    }
}

TEST(HelpersSuperquadric, LargeRadiusEveryRowOddAndSymmetric)
{
    ZeroedParams zp;
    zp.block.kernel_exponent = 0.5f;
    // Radius 500 is the largest that fits: it fills indices 0 to 1000, the whole table.
    MP_setKernelSuperquadricTable(500, &zp.block);
    int widest = 0;
    for (int i = 0; i <= 500; ++i)
    {
        // The remainder must be +1, so this rejects negative odd values as well as even ones,
        // since C++ gives -1 for those.
        EXPECT_EQ(zp.block.lx[500 + i] % 2, 1) << i;
        EXPECT_EQ(zp.block.lx[500 + i], zp.block.lx[500 - i]) << i;
        // The centre has no inner neighbour on its own arm, so the comparison that widths never
        // grow outward starts at 1.
        if (i > 0)
        {
            EXPECT_LE(zp.block.lx[500 + i], zp.block.lx[500 + i - 1]) << i;
        }
        widest = std::max<int>(widest, zp.block.lx[500 + i]);
    }
    EXPECT_EQ(zp.block.lx[500], 501);
    EXPECT_EQ(zp.block.lx_max, widest);
}

TEST(HelpersSuperquadric, RadiusOutOfRangeOnlySetsTheMaximum)
{
    // 501 and -1 are the first values outside either end. With -500, 500 + radius would still be a
    // valid index, so the bounds must be checked on the radius itself.
    for (int radius : {501, 100000, -1, -500})
    {
        ZeroedParams zp;
        FillLx(zp.block);
        zp.block.kernel_exponent = 1.0f;
        ZeroedParams before;
        // The copy is taken after FillLx and before the call, so it holds the sentinels the table
        // must still contain afterwards.
        std::memcpy(&before.block, &zp.block, sizeof(MP_Params));
        MP_setKernelSuperquadricTable(radius, &zp.block);
        EXPECT_EQ(std::memcmp(zp.block.lx, before.block.lx, sizeof(zp.block.lx)), 0) << radius;
        // FillLx left -3 here, so both 501 and 0 prove that the maximum is written even when the
        // table is not.
        EXPECT_EQ(zp.block.lx_max, radius > 500 ? 501 : 0) << radius;
    }
}

TEST(HelpersFetch, NearestPixelClampedAndWrapped)
{
    // 3 x 2 image, every sample distinct.
    unsigned short img16[18];
    unsigned char img8[18];
    for (int i = 0; i < 18; ++i)
    {
        // Both fillings keep the samples distinct within their type: the largest are 18000 and
        // 180. A swapped channel, row or column therefore gives a different number.
        img16[i] = static_cast<unsigned short>(1000 * (i + 1));
        img8[i] = static_cast<unsigned char>(10 * (i + 1));
    }
    struct Case
    {
        float x;
        float y;
        int clampCol;
        int clampRow;
        int wrapCol;
        int wrapRow;
    };
    // Coordinates are truncated toward zero before clamping or wrapping, so -0.7 is column 0 in
    // both modes. -1.2 becomes -1, which clamps to 0 but wraps to 2 in a width of 3; 7.5 becomes 7
    // and wraps to 1.
    const Case cases[] = {
        {0.0f, 0.0f, 0, 0, 0, 0},   {2.9f, 1.9f, 2, 1, 2, 1}, {-0.7f, 0.5f, 0, 0, 0, 0},
        {-1.2f, -1.5f, 0, 0, 2, 1}, {3.0f, 2.0f, 2, 1, 0, 0}, {7.5f, 5.2f, 2, 1, 1, 1},
        {-4.0f, -3.0f, 0, 0, 2, 1}, {1.5f, 1.0f, 1, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        int r = 0, g = 0, b = 0;
        const int at = (c.clampRow * 3 + c.clampCol) * 3;
        MP_tex2D16intToInt(3, 2, img16, &r, &g, &b, c.x, c.y);
        EXPECT_EQ(r, img16[at]);
        EXPECT_EQ(g, img16[at + 1]);
        EXPECT_EQ(b, img16[at + 2]);
        MP_tex2D8intToInt(3, 2, img8, &r, &g, &b, c.x, c.y);
        // 8-bit samples are scaled by 256 to the 16-bit range, so the largest here, 180, reads as
        // 46080.
        EXPECT_EQ(r, img8[at] * 256);
        EXPECT_EQ(g, img8[at + 1] * 256);
        EXPECT_EQ(b, img8[at + 2] * 256);
        EXPECT_EQ(MP_tex2D16intGreenToInt(3, 2, img16, c.x, c.y), img16[at + 1]);

        const int wat = (c.wrapRow * 3 + c.wrapCol) * 3;
        const MP_float3 w = MP_tex2D16intSeemless(3, 2, img16, c.x, c.y);
        // The factor is 1 / 65535, which maps full scale to 1. One float multiplication on either
        // side permits an exact comparison.
        EXPECT_EQ(w.x, img16[wat] * 1.5259022e-05f);
        EXPECT_EQ(w.y, img16[wat + 1] * 1.5259022e-05f);
        EXPECT_EQ(w.z, img16[wat + 2] * 1.5259022e-05f);
    }

    // Column 5 -> 2, row -2 -> 0.
    const MP_float3 clip = MP_tex2D16intClip(5, -2, 3, 2, img16);
    // Unlike the wrapping fetch, this one returns the raw sample values as floats, without scaling
    // to [0, 1].
    EXPECT_EQ(clip.x, 7000.0f);
    EXPECT_EQ(clip.y, 8000.0f);
    EXPECT_EQ(clip.z, 9000.0f);
    const float mean = 0.1f;
    // Position (9, 9) clamps to the last pixel. Its channel average is 51000 / 65535 * 0.3333,
    // about 0.2594, so the squared distance from the mean 0.1 is about 0.0254. The factor 0.3333
    // has to be repeated as it is for the exact comparison.
    const float dev = static_cast<float>(16000 + 17000 + 18000) * 1.5259022e-05f * 0.3333f - mean;
    EXPECT_EQ(MP_tex2D16intClipAddVar(9, 9, 3, 2, img16, mean), dev * dev);
}

TEST(HelpersPolynomials, LagrangeAndParabolas)
{
    // Points on y = x^2: every Lagrange polynomial and every parabola through them is x^2.
    float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    float ys[6];
    for (int i = 0; i < 6; ++i)
        ys[i] = xs[i] * xs[i];
    for (float x : {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f})
    {
        EXPECT_NEAR(MP_NptLagrangePolynom(6, xs, ys, x), x * x, 1e-5f) << x;
        // Three points already fix a parabola, so the points 0.4, 0.6 and 0.8 must reproduce x * x
        // even at 0 and 1, outside their own span.
        EXPECT_NEAR(MP_NptLagrangePolynom(3, xs + 2, ys + 2, x), x * x, 1e-5f) << x;
        EXPECT_NEAR(MP_lagrangePolynom(x, xs[0], xs[1], xs[2], xs[3], xs[4], xs[5], ys[0], ys[1], ys[2],
                                       ys[3], ys[4], ys[5]),
                    x * x, 1e-5f)
            << x;
        EXPECT_NEAR(MP_parabelPolynom(x, xs[0], xs[1], xs[2], xs[3], xs[4], xs[5], ys[0], ys[1], ys[2], ys[3],
                                      ys[4], ys[5]),
                    x * x, 1e-5f)
            << x;
    }
    // A count of zero or less returns 0, the empty sum.
    EXPECT_EQ(MP_NptLagrangePolynom(0, xs, ys, 0.5f), 0.0f);
    EXPECT_EQ(MP_NptLagrangePolynom(-3, xs, ys, 0.5f), 0.0f);
    // Outside [x0, x5] the parabolas give 0; the six-point polynomial is clamped to [0, 1].
    EXPECT_EQ(MP_parabelPolynom(1.5f, xs[0], xs[1], xs[2], xs[3], xs[4], xs[5], ys[0], ys[1], ys[2], ys[3],
                                ys[4], ys[5]),
              0.0f);
    // x = 1.5 would give 2.25 on the parabola, so the result shows the upper clamp.
    EXPECT_EQ(MP_lagrangePolynom(1.5f, xs[0], xs[1], xs[2], xs[3], xs[4], xs[5], ys[0], ys[1], ys[2], ys[3],
                                 ys[4], ys[5]),
              1.0f);
    // Between two knots the parabolas of a zigzag are blended by the distance from the left knot.
    const float zx[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float zy[6] = {0.2f, 0.8f, 0.2f, 0.8f, 0.2f, 0.8f};
    const float x = 0.3f;
    float q0[3] = {zy[0], zy[1], zy[2]};
    float q1[3] = {zy[1], zy[2], zy[3]};
    float k0[3] = {zx[0], zx[1], zx[2]};
    float k1[3] = {zx[1], zx[2], zx[3]};
    // The weights are the plain distance, not a fraction of the knot spacing: at x = 0.3 they are
    // 0.9 and 0.1, although x is midway. With parabola values 0.65 and 0.35 the blend is 0.62.
    // Both parabolas pass through both knots, so the curve still meets the points there.
    const float expected = (1.0f - (x - zx[1])) * MP_NptLagrangePolynom(3, k0, q0, x) +
                           (x - zx[1]) * MP_NptLagrangePolynom(3, k1, q1, x);
    EXPECT_NEAR(MP_parabelPolynom(x, zx[0], zx[1], zx[2], zx[3], zx[4], zx[5], zy[0], zy[1], zy[2], zy[3],
                                  zy[4], zy[5]),
                std::min(1.0f, std::max(0.0f, expected)), 1e-6f);
}

namespace
{
// One pass of the colour-map blur written out directly: the 2r samples -r+1 .. r with clamped
// indices, ((S >> 8) * (65536 / 2r)) >> 8, rows then columns.
std::vector<unsigned short> ReferenceColmapPass(const std::vector<unsigned short>& in, int w, int h, int r)
{
    auto clampi = [](int v, int n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : v); };
    // Integer division is part of the expected result: r = 3 gives 10922, not 10922.67, so the
    // output drifts slightly darker.
    const int c = 65536 / (2 * r);
    std::vector<unsigned short> mid(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
            {
                int s = 0;
                // The window is even and therefore lopsided: r = 2 reads offsets -1, 0, 1 and 2,
                // one further toward higher indices.
                for (int k = -r + 1; k <= r; ++k)
                    s += in[(y * w + clampi(x + k, w)) * 3 + ch];
                // Shifting before multiplying keeps the product within int, and the result cannot
                // exceed 65535, so the cast loses nothing.
                mid[(y * w + x) * 3 + ch] = static_cast<unsigned short>(((s >> 8) * c) >> 8);
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
            {
                // The column stage sums the finished row stage, already rounded, so swapping the
                // two stages could change the low bits.
                int s = 0;
                for (int k = -r + 1; k <= r; ++k)
                    s += mid[(clampi(y + k, h) * w + x) * 3 + ch];
                out[(y * w + x) * 3 + ch] = static_cast<unsigned short>(((s >> 8) * c) >> 8);
            }
    return out;
}

std::vector<unsigned short> Pattern(int w, int h)
{
    std::vector<unsigned short> img(static_cast<size_t>(w) * h * 3);
    // A fixed formula, so repeated calls return identical images; the blur tests rely on that to
    // get a fresh copy after each in-place run.
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>((i * 7919u + (i / 3) * 104729u) % 65536u);
    return img;
}

// The thread count is process-wide, so it is put back in the destructor, which also runs when a
// test leaves early.
struct ThreadCount
{
    ThreadCount() : saved(MP_UI_GetIdealThreadCount()) {}
    ~ThreadCount() { MP_UI_SetIdealThreadCount(saved); }
    int saved;
};
} // namespace

TEST(HelpersBlurColmap, MatchesTheWindowFormulaForEveryThreadCount)
{
    ThreadCount restore;
    const int w = 9;
    const int h = 7;
    struct Case
    {
        int kernelSize;
        int passes;
        int radius;
    };
    // The radius is kernelSize / passes in integers, limited to width - 1: 7 / 3 gives 2, and 40 /
    // 2 = 20 becomes 8 for width 9. With radius 8 the vertical window of 16 samples also exceeds
    // the 7 rows, so clamping acts at both edges.
    const Case cases[] = {{2, 1, 2}, {7, 3, 2}, {3, 1, 3}, {40, 2, 8}};
    for (const Case& c : cases)
    {
        std::vector<unsigned short> expected = Pattern(w, h);
        for (int pass = 0; pass < c.passes; ++pass)
            expected = ReferenceColmapPass(expected, w, h, c.radius);
        // Eight threads are more than the 7 rows, which covers splits that leave a thread with
        // nothing to do.
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            std::vector<unsigned short> img = Pattern(w, h);
            // Source and destination are the same buffer, so the result must not depend on pixels
            // that were already overwritten.
            EXPECT_EQ(MP_MT_BlurColmap(c.kernelSize, c.passes, w, h, img.data(), img.data(), 0, 6), 0);
            EXPECT_EQ(img, expected) << "K " << c.kernelSize << " n " << c.passes << " threads " << threads;
        }
    }
}

TEST(HelpersBlurColmap, FlatFieldLosesTheLowBits)
{
    // r = 2: S = 4 * 1000, ((4000 >> 8) * 16384) >> 8 = 960 after each stage.
    std::vector<unsigned short> img(5 * 4 * 3, 1000);
    // The second stage repeats the value: 4 * 960 = 3840 also shifts to 15, and 15 * 16384 >> 8 is
    // 960 again.
    EXPECT_EQ(MP_MT_BlurColmap(2, 1, 5, 4, img.data(), img.data(), 0, 6), 0);
    for (unsigned short v : img)
        EXPECT_EQ(v, 960);
}

TEST(HelpersBlurColmap, RadiusBelowOneLeavesTheImageUntouched)
{
    struct Case
    {
        int kernelSize;
        int passes;
        int width;
    };
    // K < n, K = 0, negative K, no passes, negative passes, and a one-pixel-wide image (r clipped to 0).
    const Case cases[] = {{1, 2, 4}, {0, 1, 4}, {-6, 2, 4}, {5, 0, 4}, {5, -1, 4}, {6, 2, 1}};
    // 1 / 2 truncates to 0 and -6 / 2 is -3. The row with zero passes must be caught before the
    // division, and all rows still report success with 0.
    for (const Case& c : cases)
    {
        std::vector<unsigned short> img = Pattern(c.width, 3);
        const std::vector<unsigned short> before = img;
        EXPECT_EQ(MP_MT_BlurColmap(c.kernelSize, c.passes, c.width, 3, img.data(), img.data(), 0, 6), 0);
        EXPECT_EQ(img, before) << c.kernelSize << " " << c.passes << " " << c.width;
    }
}

TEST(HelpersBlurColmap, RadiusIsClippedToTheWidth)
{
    // Width 3: r = 10 becomes 2.
    std::vector<unsigned short> img = Pattern(3, 4);
    // Must be computed before the call, because the blur overwrites img.
    const std::vector<unsigned short> expected = ReferenceColmapPass(img, 3, 4, 2);
    EXPECT_EQ(MP_MT_BlurColmap(10, 1, 3, 4, img.data(), img.data(), 0, 2), 0);
    EXPECT_EQ(img, expected);
}
