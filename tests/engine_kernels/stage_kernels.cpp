// Stage kernels: colour space, pre-pass, exposure kernels, RAW geometry and the table builders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "load/MP_stage.h"
#include "runtime/kernelthreads.h"

namespace
{
using Image = std::vector<uint16_t>;
using Kernel = int (*)(unsigned, unsigned, unsigned short*, unsigned short*, unsigned, unsigned, MP_Params*);

// Every field starts at zero, so a test sets only the switches it cares about. The three weights
// are exact in binary and sum to 1, which lets a grey pixel weigh out to its own value. The caller
// owns the block; ParamsHolder deletes it.
MP_Params* NewParams()
{
    MP_Params* p = new MP_Params;
    std::memset(p, 0, sizeof(MP_Params));
    p->lumr = 0.25f;
    p->lumg = 0.5f;
    p->lumb = 0.25f;
    return p;
}

// Owns one parameter block for the length of a scope. Kernels get the raw pointer as p.p, while
// p->p[row][col] reaches the value table through operator->. Keep to one holder per block and
// don't copy it, because the destructor deletes p.
struct ParamsHolder
{
    MP_Params* p = NewParams();
    ~ParamsHolder() { delete p; }
    MP_Params* operator->() { return p; }
};

// Row 3 takes the first matrix to be applied and row 4 the second, both row-major: usually source
// RGB to XYZ, then XYZ to destination RGB. The geometry tests fill the same rows with settings of
// their own, so use this only for kernels that read matrices.
void SetMatrices(MP_Params* p, const float* a, const float* b)
{
    for (int i = 0; i < 9; ++i)
    {
        p->p[3][i] = a[i];
        p->p[4][i] = b[i];
    }
}

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Both bounds are inclusive. The seed is fixed by the caller, so a failing sample can be
// reproduced by running the test again.
Image RandomImage(int w, int h, uint32_t seed, int lo = 0, int hi = 65535)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(lo, hi);
    Image img(static_cast<size_t>(w) * h * 3);
    for (auto& s : img)
        s = static_cast<uint16_t>(dist(rng));
    return img;
}

// A smooth scene with some texture and no black pixel.
Image SceneImage(int w, int h)
{
    // The smallest possible sample is 2000, so a zero in a geometry result can't have come from
    // the scene. The values grow with the size: 40 x 150 peaks below 36700, and a much larger
    // image would wrap in the cast to 16 bits.
    Image img(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint16_t>(2000 + 300 * x + 150 * y + 40 * c + 500 * ((x / 3 + y / 5) % 2));
    return img;
}

// The negated comparison sends NaN to 0 together with the negatives, and it does so before the
// cast, which would be undefined for them. Fractions are cut off, not rounded: 99.9 gives 99.
// Exact comparisons in the tests depend on that.
uint16_t ClampSample(float v)
{
    return !(v >= 0.0f) ? 0 : v > 65535.0f ? 65535 : static_cast<uint16_t>(v);
}

// Fixture shared by all the stage suites through the aliases below; each alias gives its tests a
// suite name of their own. Thread count, panorama mode and progress sink are process-wide, so the
// fixture puts them back after each test to keep the tests independent of their order.
class StageTest : public ::testing::Test
{
protected:
    // Tests that call a kernel directly run with 2 threads unless they choose otherwise. Run
    // changes the count and leaves it at 8, so a direct call after Run no longer has 2.
    void SetUp() override
    {
        m_threads = MP_UI_GetIdealThreadCount();
        m_panorama = MP_UI_GetPanoramaMode();
        MP_UI_SetIdealThreadCount(2);
    }
    void TearDown() override
    {
        MP_UI_SetIdealThreadCount(m_threads);
        MP_UI_SetPanoramaMode(m_panorama);
        // The progress test installs a sink that writes to its own vector; without this reset
        // later kernels would go on posting there.
        MP::SetProgressSink(nullptr);
    }

    // Runs the kernel on a copy of src with 1, 2 and 8 pool threads; all three results must agree.
    Image Run(Kernel k, const Image& src, int w, int h, MP_Params* p, int expectStatus = 0)
    {
        // Holds the single-threaded result, the reference for the runs with 2 and 8 threads.
        // Emptiness marks the first pass, so src must not be empty.
        Image first;
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            // A fresh buffer with a fixed non-zero pattern for each run: samples the kernel fails
            // to write keep the pattern and show up when the caller compares with its expected
            // values, instead of passing as black or as leftovers of the previous run.
            Image dst(src.size(), 0x5A5A);
            Image in = src;
            // Non-fatal checks are needed here, since the fatal ASSERT macros only work in
            // functions returning void.
            EXPECT_EQ(k(w, h, in.data(), dst.data(), 6, 6, p), expectStatus);
            EXPECT_EQ(in, src) << "the source changed";
            if (first.empty())
                first = dst;
            else
                EXPECT_EQ(dst, first) << threads << " threads";
        }
        return first;
    }

private:
    int m_threads = 1;
    int m_panorama = 0;
};

using stage_ColorSpace = StageTest;
using stage_PrePass = StageTest;
using stage_Exposure = StageTest;
using stage_RawGeometry = StageTest;
using stage_Tables = StageTest;
using stage_Dispatch = StageTest;

// ---------------------------------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------------------------------

struct Space
{
    // CIE xy chromaticities of the three primaries. Each y must be non-zero because SpaceMatrix
    // divides by it.
    double xr, yr, xg, yg, xb, yb;
    char white; // '5' D50, '6' D65, 'C', 'E'
};

// All whites are scaled to Y = 1, which is why the middle row of each matrix built from them sums
// to 1. Any letter without a case of its own, 'E' included, gets the equal-energy white.
void WhiteXYZ(char white, double out[3])
{
    switch (white)
    {
    case '5':
        out[0] = 0.96422;
        out[1] = 1.0;
        out[2] = 0.82521;
        break;
    case '6':
        out[0] = 0.95047;
        out[1] = 1.0;
        out[2] = 1.08883;
        break;
    case 'C':
        out[0] = 0.98074;
        out[1] = 1.0;
        out[2] = 1.18232;
        break;
    default:
        out[0] = 1.0;
        out[1] = 1.0;
        out[2] = 1.0;
        break;
    }
}

// Row-major out = a x b, so b acts first on a column vector. out must be a different array from a
// and b, whose elements are still read after the first results are stored.
void Mul3(const double a[9], const double b[9], double out[9])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
}

// Adjugate divided by the determinant. The matrix must not be singular; for primaries that means
// they may not lie on one line in the xy plane. out must not be m, as later elements still need
// the original values.
void Inv3(const double m[9], double out[9])
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    out[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    out[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    out[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    out[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    out[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    out[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    out[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    out[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    out[8] = (m[0] * m[4] - m[1] * m[3]) / det;
}

// RGB -> XYZ of a space from its primaries and white, optionally Bradford-adapted to D50.
void SpaceMatrix(const Space& s, bool toD50, double out[9])
{
    const double xs[3] = {s.xr, s.xg, s.xb}, ys[3] = {s.yr, s.yg, s.yb};
    double P[9];
    for (int c = 0; c < 3; ++c)
    {
        // Column c is the XYZ of primary c scaled to Y = 1: X = x / y and Z = (1 - x - y) / y. For
        // x = 0.64, y = 0.33 that gives about 1.939, 1 and 0.091.
        P[c] = xs[c] / ys[c];
        P[3 + c] = 1.0;
        P[6 + c] = (1.0 - xs[c] - ys[c]) / ys[c];
    }
    double Pi[9], w[3];
    Inv3(P, Pi);
    WhiteXYZ(s.white, w);
    // S solves P x S = white, giving the amount of each primary that makes RGB (1, 1, 1) land on
    // the white point. Scaling column c of P by S[c] then yields the finished matrix; i % 3 is the
    // column of element i.
    double S[3];
    for (int i = 0; i < 3; ++i)
        S[i] = Pi[i * 3] * w[0] + Pi[i * 3 + 1] * w[1] + Pi[i * 3 + 2] * w[2];
    double M[9];
    for (int i = 0; i < 9; ++i)
        M[i] = P[i] * S[i % 3];
    // A space whose white is already D50 needs no adaptation, so its matrix is the same with
    // either value of toD50.
    if (!toD50 || s.white == '5')
    {
        std::memcpy(out, M, sizeof(M));
        return;
    }
    // Bradford cone-response matrix. Adaptation takes XYZ into this cone space, scales each cone
    // by the ratio of target white to source white, and goes back.
    const double B[9] = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
    double Bi[9], d50[3];
    Inv3(B, Bi);
    WhiteXYZ('5', d50);
    double coneSrc[3], coneDst[3];
    for (int i = 0; i < 3; ++i)
    {
        coneSrc[i] = B[i * 3] * w[0] + B[i * 3 + 1] * w[1] + B[i * 3 + 2] * w[2];
        coneDst[i] = B[i * 3] * d50[0] + B[i * 3 + 1] * d50[1] + B[i * 3 + 2] * d50[2];
    }
    // The gains sit on the diagonal. The product built below is Bi x D x B x M, read from the
    // right: RGB to XYZ, to cones, scaled, back to XYZ. Changing the order of the factors would
    // scale the wrong quantities.
    double D[9] = {coneDst[0] / coneSrc[0], 0, 0, 0, coneDst[1] / coneSrc[1], 0, 0, 0,
                   coneDst[2] / coneSrc[2]};
    double T1[9], T2[9];
    Mul3(Bi, D, T1);
    Mul3(T1, B, T2);
    Mul3(T2, M, out);
}
} // namespace

TEST(stage_Matrices, FirstRowsGiven)
{
    // Literal first rows, independent of SpaceMatrix, to anchor the table order: entry 0 is
    // adapted to D50 and entry 16 keeps D65. They sum to the X of their white, 0.96422 and
    // 0.95047.
    const float d50[3] = {0.436075f, 0.385065f, 0.143080f};
    const float d65[3] = {0.412456f, 0.357576f, 0.180438f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(ColorSpacesRGBXYZ[0][i], d50[i], 1e-6);
        EXPECT_NEAR(ColorSpacesRGBXYZ[16][i], d65[i], 1e-6);
    }
}

// Rebuilds each matrix in double precision from chromaticities and compares it with the table. It
// then checks that the table of inverses really inverts the same entry, so an entry changed in one
// table only is caught.
TEST(stage_Matrices, EveryEntryFromItsPrimariesAndItsInverse)
{
    // The position in this list is the table index and must stay in step with ColorSpacesRGBXYZ.
    // Entries 10 and 12 share their primaries and differ only in the white.
    const Space spaces[16] = {{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, '6'},
                              {0.64, 0.33, 0.21, 0.71, 0.15, 0.06, '6'},
                              {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, '5'},
                              {0.625, 0.34, 0.28, 0.595, 0.155, 0.07, '6'},
                              {0.7347, 0.2653, 0.215, 0.775, 0.13, 0.035, '5'},
                              {0.6888, 0.3112, 0.1986, 0.7551, 0.1265, 0.0352, '5'},
                              {0.64, 0.33, 0.28, 0.65, 0.15, 0.06, '6'},
                              {0.735, 0.265, 0.274, 0.717, 0.167, 0.009, 'E'},
                              {0.63, 0.34, 0.295, 0.605, 0.15, 0.075, '5'},
                              {0.696, 0.30, 0.215, 0.765, 0.13, 0.035, '5'},
                              {0.67, 0.33, 0.21, 0.71, 0.14, 0.08, '5'},
                              {0.695, 0.305, 0.26, 0.70, 0.11, 0.005, '5'},
                              {0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 'C'},
                              {0.64, 0.33, 0.29, 0.60, 0.15, 0.06, '6'},
                              {0.63, 0.34, 0.31, 0.595, 0.155, 0.07, '6'},
                              {0.735, 0.265, 0.115, 0.826, 0.157, 0.018, '5'}};
    // Entries 16 .. 23 are these spaces with their own white.
    const int own[8] = {0, 1, 3, 6, 13, 14, 12, 7};
    // The first 16 entries are checked as adapted to D50, the other 8 unadapted. For k = 22,
    // own[6] = 12 selects the space with white C. The spaces listed in own are exactly those whose
    // white isn't D50.
    for (int k = 0; k < 24; ++k)
    {
        double want[9];
        if (k < 16)
            SpaceMatrix(spaces[k], true, want);
        else
            SpaceMatrix(spaces[own[k - 16]], false, want);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(ColorSpacesRGBXYZ[k][i], want[i], 2e-6) << "entry " << k << " [" << i << "]";
        // White of the space maps to Y = 1.
        EXPECT_NEAR(ColorSpacesRGBXYZ[k][3] + ColorSpacesRGBXYZ[k][4] + ColorSpacesRGBXYZ[k][5], 1.0, 1e-5);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                // Element (i, j) of XYZ-to-RGB times RGB-to-XYZ, which must be the identity. The
                // tolerance is wider than for the entries because the rounding of both float
                // tables adds up in the sum.
                double s = 0;
                for (int m = 0; m < 3; ++m)
                    s += double(ColorSpacesXYZRGB[k][i * 3 + m]) * ColorSpacesRGBXYZ[k][m * 3 + j];
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-4) << "entry " << k;
            }
    }
    // D50 entries map white to D50.
    for (int k = 0; k < 16; ++k)
    {
        // RGB (1, 1, 1) gives the sum of a row, so the X row must sum to the X of D50 and, below,
        // the Z row to its Z. The Y row was checked in the loop above.
        EXPECT_NEAR(ColorSpacesRGBXYZ[k][0] + ColorSpacesRGBXYZ[k][1] + ColorSpacesRGBXYZ[k][2], 0.96422,
                    2e-5)
            << k;
        EXPECT_NEAR(ColorSpacesRGBXYZ[k][6] + ColorSpacesRGBXYZ[k][7] + ColorSpacesRGBXYZ[k][8], 0.82521,
                    2e-5)
            << k;
    }
}

// ---------------------------------------------------------------------------------------------------
// Colour-space conversion
// ---------------------------------------------------------------------------------------------------

namespace
{
// The Q10 formula, in 32-bit integers as written for the kernel.
void Q10Pixel(const float* A, const float* B, const uint16_t* in, uint16_t* out)
{
    // Coefficients become integers in units of 1/1024, cut towards zero. The first shift by 8
    // leaves XYZ with 2 fraction bits; the second product adds 10 more, and the shift by 12
    // removes them all. With identity matrices, 100 becomes 102400 >> 8 = 400, then 409600 >> 12 =
    // 100.
    int32_t a[9], b[9];
    for (int i = 0; i < 9; ++i)
    {
        a[i] = static_cast<int32_t>(A[i] * 1024.0f);
        b[i] = static_cast<int32_t>(B[i] * 1024.0f);
    }
    const int32_t r = in[0], g = in[1], bl = in[2];
    const int32_t X = (r * a[0] + g * a[1] + bl * a[2]) >> 8;
    const int32_t Y = (r * a[3] + g * a[4] + bl * a[5]) >> 8;
    const int32_t Z = (r * a[6] + g * a[7] + bl * a[8]) >> 8;
    for (int c = 0; c < 3; ++c)
    {
        const int32_t v = X * b[3 * c] + Y * b[3 * c + 1] + Z * b[3 * c + 2];
        // 268435455 is 2^28 - 1, the largest sum that still shifts down to 65535. Both limits are
        // tested before the shift, as the cast would wrap anything outside the 16-bit range.
        out[c] = v < 0 ? 0 : v > 268435455 ? 65535 : static_cast<uint16_t>(v >> 12);
    }
}
} // namespace

TEST_F(stage_ColorSpace, BitExactAgainstTheQ10Formula)
{
    const int w = 23, h = 140;
    const Image src = RandomImage(w, h, 42);
    // A selection from both halves of the table, each converted to space 0. Entry 0 itself is the
    // round trip, which must match the formula's truncation and not simply return the input.
    for (int k : {0, 3, 7, 16, 23})
    {
        ParamsHolder p;
        SetMatrices(p.p, ColorSpacesRGBXYZ[k], ColorSpacesXYZRGB[0]);
        const Image out = Run(MP_calcPixelColorSpaceConversion, src, w, h, p.p);
        for (size_t i = 0; i < src.size(); i += 3)
        {
            uint16_t want[3];
            Q10Pixel(ColorSpacesRGBXYZ[k], ColorSpacesXYZRGB[0], &src[i], want);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out[i + c], want[c]) << "space " << k << " sample " << i + c;
        }
    }
}

TEST_F(stage_ColorSpace, InverseMatricesGiveTheInputBack)
{
    const int w = 16, h = 16;
    // Stopping at 60000 leaves headroom, so the small error of the round trip isn't hidden or
    // enlarged by clipping at 65535.
    const Image src = RandomImage(w, h, 3, 0, 60000);
    for (int k : {0, 2, 16, 22})
    {
        ParamsHolder p;
        SetMatrices(p.p, ColorSpacesRGBXYZ[k], ColorSpacesXYZRGB[k]);
        Image out(src.size());
        Image in = src;
        ASSERT_EQ(MP_calcPixelColorSpaceConversion(w, h, in.data(), out.data(), 6, 6, p.p), 0);
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_NEAR(out[i], src[i], 0.01 * 65535) << "space " << k; // truncated Q10 coefficients
        // In place gives the same.
        ASSERT_EQ(MP_calcPixelColorSpaceConversion(w, h, in.data(), in.data(), 6, 6, p.p), 0);
        EXPECT_EQ(in, out);
    }
}

TEST_F(stage_ColorSpace, SaturatesAboveTwoToTheTwentyEightAndClipsNegatives)
{
    // A = identity, B = 4 x identity: output sum = 16384 x sample, so the limit lies at 16383 / 16384.
    struct Case
    {
        uint16_t in;
        uint16_t out;
        float b;
    };
    // At 4.0 the sample 16383 gives 65532 x 4096 = 268419072, just inside the limit, and comes out
    // as 65532. One step more gives 65536 x 4096 = 2^28 and saturates. The -1.0 rows cover the
    // clip to zero, and the last row passes a value through unchanged.
    const Case cases[] = {{16383, 65532, 4.0f}, {16384, 65535, 4.0f}, {65535, 65535, 4.0f},
                          {100, 0, -1.0f},      {0, 0, -1.0f},        {40000, 40000, 1.0f}};
    for (const Case& c : cases)
    {
        ParamsHolder p;
        const float B[9] = {c.b, 0, 0, 0, c.b, 0, 0, 0, c.b};
        SetMatrices(p.p, kIdentity, B);
        Image px = {c.in, c.in, c.in};
        ASSERT_EQ(MP_calcPixelColorSpaceConversion(1, 1, px.data(), px.data(), 6, 6, p.p), 0);
        EXPECT_EQ(px, Image(3, c.out)) << c.in << " x " << c.b;
    }
}

// ---------------------------------------------------------------------------------------------------
// Combined pre-pass
// ---------------------------------------------------------------------------------------------------

TEST_F(stage_PrePass, OffSwitchesLeaveTheMatricesTimesWhiteFactor)
{
    const int w = 19, h = 150;
    const Image src = RandomImage(w, h, 8);
    ParamsHolder p;
    // -1 switches the smoothing off and 0 the dark-area step, leaving the white factors and the
    // matrices as the only work.
    p->p[0][0] = -1.0f;
    p->p[1][0] = 0.0f;
    p->p[2][0] = p->p[2][1] = p->p[2][2] = 1.0f;
    const float* A = ColorSpacesRGBXYZ[5];
    const float* B = ColorSpacesXYZRGB[0];
    SetMatrices(p.p, A, B);
    const Image out = Run(MP_calcPixelCombinedPrePass, src, w, h, p.p);
    // The detour through + 1 and - 1 is deliberate: it rounds the factor in single precision, and
    // the samples below are compared exactly. Simplifying it to the literal 0.99999f could change
    // low bits and so a truncated sample.
    const float O = (1.0f + 1.0f + 1.0f) * 0.33333f + 1.0f;
    EXPECT_NEAR(O - 1.0f, 0.99999f, 1e-7);
    for (size_t i = 0; i < src.size(); i += 3)
    {
        float x[3];
        for (int c = 0; c < 3; ++c)
            x[c] = static_cast<float>(src[i + c]) * (O - 1.0f);
        const float X = A[0] * x[0] + A[1] * x[1] + A[2] * x[2];
        const float Y = A[3] * x[0] + A[4] * x[1] + A[5] * x[2];
        const float Z = A[6] * x[0] + A[7] * x[1] + A[8] * x[2];
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(out[i + c], ClampSample(B[3 * c] * X + B[3 * c + 1] * Y + B[3 * c + 2] * Z)) << i;
    }
}

TEST_F(stage_PrePass, DarkAreaPullsColoursToTheirGreyAndKeepsGreys)
{
    // Two blocks that differ only in the dark-area switch, so any difference between the two
    // outputs comes from that step.
    ParamsHolder off, on;
    for (MP_Params* p : {off.p, on.p})
    {
        p->p[0][0] = -1.0f;
        p->p[2][0] = p->p[2][1] = p->p[2][2] = 1.0f;
        SetMatrices(p, kIdentity, kIdentity);
    }
    on->p[1][0] = 1.0f;
    // Weights 0.25, 0.5, 0.25 sum to 1: greys, a dark colour and a bright colour.
    const Image src = {1000, 1000,  1000, 20000, 20000, 20000, 32000, 32000, 32000,
                       4000, 12000, 2000, 50000, 20000, 60000, 0,     0,     0};
    const Image a = Run(MP_calcPixelCombinedPrePass, src, 6, 1, off.p);
    const Image b = Run(MP_calcPixelCombinedPrePass, src, 6, 1, on.p);
    for (int px : {0, 1, 2, 5})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(b[px * 3 + c], a[px * 3 + c], 1) << "grey pixel " << px;
    // Dark colour (N about 0.115): q = ((0.5 - N) * 2)^2, most of the way to grey.
    const int spreadBefore = a[9 + 1] - a[9 + 2];
    const int spreadAfter = b[9 + 1] - b[9 + 2];
    EXPECT_LT(spreadAfter, spreadBefore / 2);
    EXPECT_GT(spreadAfter, 0);
    // Bright colour (N >= 0.5) stays.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(b[12 + c], a[12 + c]);
}

TEST_F(stage_PrePass, PanoramaSmoothingWrapsTheSides)
{
    const int w = 9, h = 7;
    const Image src = RandomImage(w, h, 21, 30000, 30600); // low contrast: smoothing acts
    ParamsHolder p;
    p->p[0][0] = 0.5f;
    p->p[2][0] = p->p[2][1] = p->p[2][2] = 1.0f;
    SetMatrices(p.p, kIdentity, kIdentity);
    // Rotating the columns of the input rotates the output when the sides wrap.
    auto rotate = [&](const Image& img, int k)
    {
        Image out(img.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    out[(static_cast<size_t>(y) * w + (x + k) % w) * 3 + c] =
                        img[(static_cast<size_t>(y) * w + x) * 3 + c];
        return out;
    };
    // With wrapping, each pixel has the same neighbours before and after the rotation, so
    // filtering and rotating can be swapped. Without it, columns that were at the edge gain new
    // neighbours, and the two results must differ. The second case shows that the mode really has
    // an effect.
    for (int pano : {1, 0})
    {
        MP_UI_SetPanoramaMode(pano);
        const Image out = Run(MP_calcPixelCombinedPrePass, src, w, h, p.p);
        const Image outRot = Run(MP_calcPixelCombinedPrePass, rotate(src, 3), w, h, p.p);
        if (pano)
        {
            EXPECT_EQ(outRot, rotate(out, 3));
        }
        else
        {
            EXPECT_NE(outRot, rotate(out, 3));
        }
    }
    // Smoothing does something at all.
    MP_UI_SetPanoramaMode(0);
    // Only the smoothing switch changes between these two runs; if they were equal, the rotation
    // check above would prove nothing.
    p->p[0][0] = -1.0f;
    const Image plain = Run(MP_calcPixelCombinedPrePass, src, w, h, p.p);
    p->p[0][0] = 0.5f;
    EXPECT_NE(Run(MP_calcPixelCombinedPrePass, src, w, h, p.p), plain);
}

// ---------------------------------------------------------------------------------------------------
// Re-exposure and synthetic exposure
// ---------------------------------------------------------------------------------------------------

namespace
{
// Every 16-bit value once, as 256 x 256 grey-ish pixels (three consecutive values a pixel).
Image AllValues()
{
    Image img(65536 * 3);
    // 7919 is odd, so multiplying by it modulo 65536 permutes the 16-bit values: each run of 65536
    // samples contains every value exactly once. The image holds three such runs, with
    // neighbouring samples far apart in value.
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<uint16_t>((i * 7919) % 65536);
    return img;
}
} // namespace

TEST_F(stage_Exposure, ReExposeEqualValuesAreTheIdentity)
{
    const Image src = AllValues();
    // Equal settings make the exponent a quotient of two equal powers, exactly 1. Even then the
    // path through floating point and truncation may not lose a single unit for any 16-bit value.
    for (float v : {0.2f, 0.5f, 0.9f})
    {
        ParamsHolder p;
        p->p[0][0] = v;
        p->p[1][0] = v;
        Image out(src.size());
        Image in = src;
        ASSERT_EQ(MP_calcPixelReExposePicture(256, 256, in.data(), out.data(), 6, 6, p.p), 0);
        EXPECT_EQ(out, src) << v;
    }
}

TEST_F(stage_Exposure, ReExposeTableInDoublePrecision)
{
    const Image src = AllValues();
    ParamsHolder p;
    p->p[0][0] = 0.5f;
    p->p[1][0] = 1.0f;
    volatile float a = 0.5f, b = 1.0f; // keep the compiler from folding powf
    // The powers are taken in single precision but divided in double. Here that is 0.5^1.3 /
    // 1^1.3, about 0.406. An exponent below 1 brightens: a sample at a quarter of full scale rises
    // to about 0.57 of it.
    const double e = static_cast<double>(powf(1.0f - b + 0.5f, 1.3f)) / powf(1.0f - a + 0.5f, 1.3f);
    EXPECT_NEAR(e, 0.406, 0.001);
    const Image out = Run(MP_calcPixelReExposePicture, src, 256, 256, p.p);
    for (size_t i = 0; i < src.size(); ++i)
    {
        const uint16_t want = static_cast<uint16_t>(std::pow(src[i] / 65535.0, e) * 65535.0);
        ASSERT_EQ(out[i], want) << src[i];
    }
    // Sample 3 holds 3 x 7919 = 23757. Sample 0 would not do, because it holds 0 and stays 0 under
    // any positive exponent.
    EXPECT_GT(out[3], src[3]); // brightens
}

TEST_F(stage_Exposure, SyntheticExposureFormula)
{
    const int w = 17, h = 130;
    Image src = RandomImage(w, h, 5);
    src[0] = src[1] = src[2] = 65535; // white: L x 65535 >= 65535 reads the last entry
    for (float v : {0.5f, 0.8f, 0.2f, 1.0f, 0.0f})
    {
        ParamsHolder p;
        p->p[0][0] = v;
        const bool brighten = v > 0.5f;
        // t is the distance from the neutral 0.5, scaled to 0 .. 1. For v = 0.2, t = 0.6, the
        // exponent is 2.2 and the offset -0.075; for v = 1, the exponent is 1/3 and the offset
        // 0.5. At 0.5 the exponent is 1 and the offset 0.
        const float t = brighten ? (v - 0.5f) * 2.0f : (0.5f - v) * 2.0f;
        const float e = brighten ? 1.0f / (2.0f * t + 1.0f) : 2.0f * t + 1.0f;
        const float off = brighten ? 0.5f * t : -0.125f * t;
        const Image out = Run(MP_calcPixelSyntheticExposePicture, src, w, h, p.p);
        for (size_t i = 0; i < src.size(); i += 3)
        {
            float x[3];
            for (int c = 0; c < 3; ++c)
                x[c] = src[i + c] * 1.5259022e-05f;
            // The added 0.001 keeps black off table entry 0: its index is 65. When brightening, e
            // - 1 is negative, and a power of zero would be infinite.
            const float L = 0.25f * x[0] + 0.5f * x[1] + 0.25f * x[2] + 0.001f;
            const int idx = std::min(static_cast<int>(L * 65535.0f), 65535);
            // One factor from the luminance serves all three channels, so their ratios hold until
            // the offset and the clamp. The table index is truncated first, and the expected value
            // has to repeat that step to match exactly.
            const float f = powf(static_cast<float>(idx) * (1.0f / 65535.0f), e - 1.0f);
            for (int c = 0; c < 3; ++c)
            {
                const float o = (x[c] * f + off) * 65535.0f;
                ASSERT_EQ(out[i + c], ClampSample(o)) << "v " << v << " sample " << i + c;
                if (v == 0.5f)
                {
                    ASSERT_NEAR(out[i + c], src[i + c], 1);
                }
            }
        }
        if (v == 0.2f) // white reads entry 65535 = 1: (1 - 0.075) x 65535
        {
            // Entry 65535 has the factor 1, so only the offset acts on white and the result is
            // about 0.925 x 65535, or 60619. A read of any lower entry would darken it further.
            EXPECT_EQ(out[0], ClampSample((src[0] * 1.5259022e-05f - 0.075f) * 65535.0f));
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// RAW geometry
// ---------------------------------------------------------------------------------------------------

namespace
{
// Most settings have their neutral point in the middle of the range, but p[4][0] has it at zero.
// Tests start from here and then move single settings, so this must be called before they do.
void NeutralGeometry(MP_Params* p)
{
    for (int r = 0; r < 10; ++r)
        for (int j = 0; j < 4; ++j)
            p->p[r][j] = 0.5f;
    p->p[4][0] = 0.0f;
}

// Bilinear sample on the 16-bit scale, written out from the sampler's rule.
int Bilinear(const Image& img, int w, int h, float x, float y, int c)
{
    // Weights have 14 fraction bits: x = 2.25 gives fx = 4096, a quarter of column 3 and three
    // quarters of column 2. Rows are blended first, then columns, and each shift truncates, so
    // swapping the passes could change the result by a unit. At the last column or row both
    // neighbours are the same sample.
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const int fx = static_cast<int>((x - ix) * 16384.0f), fy = static_cast<int>((y - iy) * 16384.0f);
    const int x0 = std::clamp(ix, 0, w - 1), x1 = std::min(x0 + 1, w - 1);
    const int y0 = std::clamp(iy, 0, h - 1), y1 = std::min(y0 + 1, h - 1);
    auto P = [&](int yy, int xx)
    { return static_cast<int>(img[(static_cast<size_t>(yy) * w + xx) * 3 + c]); };
    const int c0 = (fy * P(y1, x0) + (16384 - fy) * P(y0, x0)) >> 14;
    const int c1 = (fy * P(y1, x1) + (16384 - fy) * P(y0, x1)) >> 14;
    return (fx * c1 + (16384 - fx) * c0) >> 14;
}

// Black means all three channels are zero. With SceneImage as input, whose samples start at 2000,
// such a pixel marks a spot the mapping took from outside the source.
bool BorderHasBlack(const Image& img, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y == 0 || y == h - 1 || x == 0 || x == w - 1)
            {
                const uint16_t* px = &img[(static_cast<size_t>(y) * w + x) * 3];
                if (px[0] == 0 && px[1] == 0 && px[2] == 0)
                    return true;
            }
    return false;
}
} // namespace

TEST_F(stage_RawGeometry, NeutralMagnifiesAboutTheCentre)
{
    const int w = 40, h = 150;
    const Image src = SceneImage(w, h);
    ParamsHolder p;
    NeutralGeometry(p.p);
    const Image out = Run(MP_calcPixelRAWGeometry, src, w, h, p.p);
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const uint16_t got = out[(static_cast<size_t>(y) * w + x) * 3 + c];
                // Since 0.9995 pulls each position towards the centre, column 0 reads from x =
                // 0.01 and row 0 from y = 0.0375. Everything stays inside the source, so no zero
                // may appear.
                ASSERT_NE(got, 0) << x << "," << y;
                const int want = Bilinear(src, w, h, cx + (x - cx) * 0.9995f, cy + (y - cy) * 0.9995f, c);
                // The mapping goes through atan2, sine and cosine: a few units of the 16-bit scale.
                ASSERT_NEAR(got, want, 4) << x << "," << y;
            }
}

TEST_F(stage_RawGeometry, AutoZoomLeavesNoBlackBorder)
{
    const int w = 48, h = 36;
    const Image src = SceneImage(w, h);
    ParamsHolder p;
    NeutralGeometry(p.p);
    p->p[0][0] = 0.1f; // strong distortion
    p->p[1][0] = 0.8f; // vertical tilt
    p->p[2][0] = 0.3f; // horizontal tilt
    p->p[3][0] = 0.8f; // some rotation
    // 0 keeps the zoom fixed, 1 turns on the automatic zoom. The fixed run comes first to prove
    // that these settings do expose the border; otherwise the second run would pass without the
    // zoom doing anything.
    p->p[8][0] = 0.0f;
    const Image fixedZoom = Run(MP_calcPixelRAWGeometry, src, w, h, p.p);
    EXPECT_TRUE(BorderHasBlack(fixedZoom, w, h)) << "the case must need the zoom";
    p->p[8][0] = 1.0f;
    const Image autoZoom = Run(MP_calcPixelRAWGeometry, src, w, h, p.p);
    EXPECT_FALSE(BorderHasBlack(autoZoom, w, h));
    // Goes further than the border check: no single channel may be zero anywhere, inside the
    // picture or at its edge.
    for (uint16_t s : autoZoom)
        ASSERT_NE(s, 0);
}

TEST_F(stage_RawGeometry, ProgressAfterEachBandOfTheFinalPass)
{
    // Static because the sink is a lambda without captures and can reach only such storage. It
    // outlives the test body, hence the clear before use when the test is repeated.
    static std::vector<std::pair<unsigned, float>> posts;
    posts.clear();
    MP::SetProgressSink([](unsigned cat, float v) { posts.emplace_back(cat, v); });
    MP_UI_SetIdealThreadCount(1);
    const int w = 8, h = 200; // one slice a band, three bands of 66, 67 and 67 rows
    const Image src = SceneImage(w, h);
    Image dst(src.size());
    Image in = src;
    ParamsHolder p;
    NeutralGeometry(p.p);
    p->p[8][0] = 1.0f; // the zoom search posts nothing
    // These globals tell the kernel which category to post and which part of the progress range is
    // its own. They must be set before the call; here the range runs from 0.25 to 0.75.
    MP::_category = 4;
    MP::_progressstart = 0.25f;
    MP::_progressdelta = 0.5f;
    ASSERT_EQ(MP_calcPixelRAWGeometry(w, h, in.data(), dst.data(), 6, 6, p.p), 0);
    const int bands = 3;
    ASSERT_EQ(posts.size(), static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b)
    {
        // Repeats the split of rows into bands in single precision, including the truncation: the
        // ends are 66, 133 and 200. The first post should therefore be 0.25 + 66 / 200 x 0.5 =
        // 0.415, and the last exactly the end of the range.
        const int end = std::min(h, static_cast<int>(1.0f * h / (1.0f * bands) + (float(b) / bands) * h));
        EXPECT_EQ(posts[b].first, 4u);
        EXPECT_FLOAT_EQ(posts[b].second, 0.25f + (static_cast<float>(end) / h) * 0.5f);
    }
    EXPECT_FLOAT_EQ(posts.back().second, 0.75f);
}

// ---------------------------------------------------------------------------------------------------
// Table builders
// ---------------------------------------------------------------------------------------------------

TEST_F(stage_Tables, ManualWeightTable)
{
    // A blend setting with the table entry expected for e, the signed index scaled to -1 .. just
    // under 1. For e = 0.5 the four cases give 0, 16383, 32767 and 9741.
    struct Case
    {
        float blend;
        std::function<int(float)> entry; // from e
    };
    const Case cases[] = {
        {0.0f, [](float) { return 0; }},
        {0.5f, [](float e) { return static_cast<int>(e * 32767.0f); }},
        {1.0f, [](float e) { return static_cast<int>(std::clamp(2.0f * e, -1.0f, 1.0f) * 32767.0f); }},
        {0.25f,
         [](float e)
         {
             // The power is taken of the magnitude and the sign put back afterwards, as powf of a
             // negative base with a fractional exponent is NaN.
             const float s = e > 0 ? 1.0f : e == 0 ? 0.0f : -1.0f;
             return static_cast<int>(0.5f * s * powf(std::fabs(e), 0.75f) * 32767.0f);
         }},
    };
    for (int threads : {1, 8})
        for (const Case& c : cases)
        {
            MP_UI_SetIdealThreadCount(threads);
            MP_Pre_calcPixelMWtable(c.blend);
            for (int i = 0; i < 65536; ++i)
                ASSERT_EQ(MP_mwtemp_table[i], c.entry(static_cast<float>(i - 32768) * (1.0f / 32768.0f)))
                    << "blend " << c.blend << " entry " << i;
        }
    // The loop above ended with blend 0.25, so the table has to be rebuilt before its fixed points
    // are checked. The lower end is -32767, not -32768, because the scale is 32767 on both sides.
    MP_Pre_calcPixelMWtable(1.0f);
    EXPECT_EQ(MP_mwtemp_table[0], -32767);
    EXPECT_EQ(MP_mwtemp_table[16384], -32767); // e = -0.5 saturates
    EXPECT_EQ(MP_mwtemp_table[32768], 0);
    EXPECT_EQ(MP_mwtemp_table[65535], 32767);
}

TEST_F(stage_Tables, ToneMappingTables)
{
    MP_Pre_calcPixelLItable(0.3f);
    // The exponent, about 1.3007, is added up in this order because the entries are compared for
    // exact equality, and a regrouped float sum may round differently.
    const float li = 0.3f * 0.999f + 1.0f + 0.001f;
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(MP_litemp_table[i], powf(static_cast<float>(i) * (1.0f / 65535.0f), li)) << i;

    volatile float two = 2.0f; // powf, not a folded square
    MP_Pre_calcPixelEPtable(two, 0.5f);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(MP_eptemp_table[i], 1.0f - powf(static_cast<float>(i) * (1.0f / 65535.0f), two) * 0.5f)
            << i;
    // A snapshot to show that a strength of 0.0005 leaves the old table in place, while 0.001
    // already rebuilds it. Whoever calls the builder with a tiny strength must expect the entries
    // of the previous call.
    std::vector<float> before(MP_eptemp_table, MP_eptemp_table + 65536);
    MP_Pre_calcPixelEPtable(3.0f, 0.0005f);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), MP_eptemp_table));
    MP_Pre_calcPixelEPtable(3.0f, 0.001f);
    EXPECT_FALSE(std::equal(before.begin(), before.end(), MP_eptemp_table));
}

// ---------------------------------------------------------------------------------------------------
// Through the dispatcher
// ---------------------------------------------------------------------------------------------------

namespace
{
// One kernel reachable in two ways, by name through the dispatcher and by direct call. setup must
// choose settings that visibly alter SceneImage, because the dispatch test also requires the
// output to differ from the input.
struct NamedRun
{
    const char* name;
    Kernel direct;
    std::function<void(MP_Params*)> setup;
};

// The order matters: the two-thread test picks entries 0 and 1 by index, so new kernels belong at
// the end.
const NamedRun kRuns[] = {
    {"MP_calcPixelCombinedPrePass", MP_calcPixelCombinedPrePass,
     [](MP_Params* p)
     {
         p->p[0][0] = 0.4f;
         p->p[1][0] = 1.0f;
         p->p[2][0] = 0.9f;
         p->p[2][1] = 1.0f;
         p->p[2][2] = 1.1f;
         SetMatrices(p, ColorSpacesRGBXYZ[1], ColorSpacesXYZRGB[0]);
     }},
    {"MP_calcPixelRAWGeometry", MP_calcPixelRAWGeometry,
     [](MP_Params* p)
     {
         NeutralGeometry(p);
         p->p[0][0] = 0.7f;
         p->p[8][0] = 1.0f;
     }},
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture,
     [](MP_Params* p) { p->p[0][0] = 0.7f; }},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture,
     [](MP_Params* p)
     {
         p->p[0][0] = 0.4f;
         p->p[1][0] = 0.7f;
     }},
    {"MP_calcPixelColorSpaceConversion", MP_calcPixelColorSpaceConversion,
     [](MP_Params* p) { SetMatrices(p, ColorSpacesRGBXYZ[2], ColorSpacesXYZRGB[0]); }},
};
} // namespace

TEST_F(stage_Dispatch, NamesRunTheirKernels)
{
    const int w = 21, h = 33;
    const Image src = SceneImage(w, h);
    for (const NamedRun& r : kRuns)
    {
        ParamsHolder p;
        r.setup(p.p);
        Image viaName(src.size()), direct(src.size());
        Image in = src;
        ASSERT_EQ(MP_UI_executeKernel(r.name, w, h, in.data(), viaName.data(), 6, 6, p.p, -1, 0.0f, 0.0f), 0);
        ASSERT_EQ(r.direct(w, h, in.data(), direct.data(), 6, 6, p.p), 0);
        EXPECT_EQ(viaName, direct) << r.name;
        // Without this check, a pair of calls that both merely copied the picture would count as a
        // match.
        EXPECT_NE(viaName, src) << r.name;
    }
}

TEST_F(stage_Dispatch, TwoThreadsGetTheirOneAfterTheOtherResults)
{
    // The two jobs differ in kernel, picture and parameters, so any mix-up of state between
    // concurrent calls should show in the pixels. Each thread has its own source, destination and
    // parameter block.
    const int w = 30, h = 140;
    const Image srcA = SceneImage(w, h);
    const Image srcB = RandomImage(w, h, 77, 500, 65000);
    const NamedRun& a = kRuns[0];
    const NamedRun& b = kRuns[1];
    ParamsHolder pa, pb;
    a.setup(pa.p);
    b.setup(pb.p);
    // Reference results from calls made one after the other, before any thread starts. The input
    // copies are reused by all later rounds.
    Image wantA(srcA.size()), wantB(srcB.size());
    Image inA = srcA, inB = srcB;
    ASSERT_EQ(MP_UI_executeKernel(a.name, w, h, inA.data(), wantA.data(), 6, 6, pa.p, -1, 0, 0), 0);
    ASSERT_EQ(MP_UI_executeKernel(b.name, w, h, inB.data(), wantB.data(), 6, 6, pb.p, -1, 0, 0), 0);
    for (int round = 0; round < 4; ++round)
    {
        Image gotA(srcA.size()), gotB(srcB.size());
        // Starts at a value other than the expected 0, so a status that was never written can't
        // pass for success. Each thread keeps only the status of its last call.
        int sa = -9, sb = -9;
        std::thread ta(
            [&]
            {
                for (int k = 0; k < 3; ++k)
                    sa = MP_UI_executeKernel(a.name, w, h, inA.data(), gotA.data(), 6, 6, pa.p, -1, 0, 0);
            });
        std::thread tb(
            [&]
            {
                for (int k = 0; k < 3; ++k)
                    sb = MP_UI_executeKernel(b.name, w, h, inB.data(), gotB.data(), 6, 6, pb.p, -1, 0, 0);
            });
        // Both threads must have ended before the statuses and buffers are read, since they write
        // these through references without any lock.
        ta.join();
        tb.join();
        EXPECT_EQ(sa, 0);
        EXPECT_EQ(sb, 0);
        ASSERT_EQ(gotA, wantA);
        ASSERT_EQ(gotB, wantB);
    }
}
