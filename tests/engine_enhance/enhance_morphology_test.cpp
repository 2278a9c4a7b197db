// Erosion, dilation and Doppler against references written from their formulas, over sizes, thread
// counts and panorama modes; pass counts, radii, the kept pixel and progress.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filter_support.h"

namespace enhance_morphology_test
{
using namespace ftest;

namespace
{
// The row holds six curve points as alternating pairs, while the spline call takes the even
// entries first and then the odd ones, hence the two interleaved runs of arguments. The result has
// one blend factor for each 16-bit luminance.
std::vector<float> Mask(const MP_Params* P)
{
    std::vector<float> mask(65536);
    const float* c = P->p[2];
    MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7],
                        c[9], c[11]);
    return mask;
}

// Integer luminance in 14-bit fixed point: a weight of 0.3 becomes 4915 of 16384 and the sum is
// shifted back down. The truncations can leave a plane value slightly below the float luminance of
// the same pixel, so the two are not interchangeable in the references.
std::vector<int> Plane(const Image& img, const MP_Params* P)
{
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    std::vector<int> L(img.size() / 3);
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = (img[i * 3] * wr + img[i * 3 + 1] * wg + img[i * 3 + 2] * wb) >> 14;
    return L;
}

int Quality(float p)
{
    // Maps 0 .. 1 to 1 .. 10: 0.223 gives int(3.017) = 3 and 1.0 gives int(10.01) = 10. The extra
    // 0.01 keeps exact steps from dropping by one through float rounding.
    return static_cast<int>(p * 9.0f + 1.01f);
}

// Column x + dx, or -1 when it is outside and not wrapped.
int Column(int x, int dx, int w, bool pano)
{
    // A negative column has a remainder of zero or less in C++, so w is added and the remainder
    // taken again. With w = 5, column -7 gives -2 and then 3, so a window wider than the image
    // wraps correctly too.
    const int c = x + dx;
    if (pano)
        return ((c % w) + w) % w;
    return c < 0 || c >= w ? -1 : c;
}

// Each pass averages the neighbours that are darker (erode) or brighter (dilate) than the pixel
// and blends that mean in by the mask. A pass reads M and writes U, so no pixel sees a result of
// its own pass.
Image MorphReference(bool dilate, const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    const std::vector<float> mask = Mask(P);
    // Decay per squared distance, 0.5 to 1.48 over the slider. At 0.5 a side neighbour weighs
    // exp(-0.5) = 0.61 and a corner exp(-1) = 0.37.
    const float c = 0.98f * P->p[1][0] + 0.5f;
    Image M = src;
    Image U(src.size());
    const int passes = Quality(P->p[0][0]);
    for (int pass = 0; pass < passes; ++pass)
    {
        // Rebuilt for each pass, because the pass before has changed the samples the comparison
        // rests on.
        const std::vector<int> L = Plane(M, P);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t at = static_cast<size_t>(y) * w + x;
                const unsigned short* px = &M[at * 3];
                // The pixel's own luminance is computed in float and truncated once, then compared
                // with the integer plane. The centre is not skipped below, so it goes through the
                // same test as its neighbours.
                const int Pv = static_cast<int>(P->lumr * px[0] + P->lumg * px[1] + P->lumb * px[2]);
                float W = 0, S[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy)
                {
                    if (y + dy < 0 || y + dy >= h)
                        continue;
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int col = Column(x, dx, w, pano);
                        if (col < 0)
                            continue;
                        const size_t q = static_cast<size_t>(y + dy) * w + col;
                        if (dilate ? L[q] > Pv : L[q] < Pv)
                        {
                            // The division by 65535 cancels in S / W, but it can change the
                            // rounding on the way, and the comparison is bit for bit.
                            const float wt = std::exp(-static_cast<float>(dx * dx + dy * dy) * c) / 65535.0f;
                            W += wt;
                            for (int ch = 0; ch < 3; ++ch)
                                S[ch] += wt * M[q * 3 + ch];
                        }
                    }
                }
                for (int ch = 0; ch < 3; ++ch)
                {
                    // W stays 0 when no neighbour passes the comparison; the branch then avoids a
                    // division by zero and copies the samples untouched.
                    if (W > 0)
                    {
                        const float a = mask[Pv];
                        U[at * 3 + ch] = static_cast<unsigned short>(
                            static_cast<int>(px[ch] * (1.0f - a) + S[ch] * (a / W)));
                    }
                    else
                        U[at * 3 + ch] = px[ch];
                }
            }
        M = U;
    }
    return U;
}

// A single pass that pulls each pixel towards the neighbours that differ most from it in
// luminance: the weight is the luminance difference times a spatial term. Rows outside the image
// are dropped in both modes; columns wrap in panorama mode.
Image DopplerReference(const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    const std::vector<float> mask = Mask(P);
    const std::vector<int> L = Plane(src, P);
    const int r = Quality(P->p[0][0]);
    const float sh = P->p[1][0];
    // Sigma runs from half the radius at sharpness 0 to the full radius at sharpness 1.
    const float sigma = static_cast<float>(r) * (0.5f * sh + 0.5f);
    // Share of the Gaussian in the spatial weight; the remaining 1 - k is the same at each offset.
    // At sharpness 0 the Gaussian drops out.
    const float k = std::pow(sh, 0.75f);
    Image U(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            float c[3];
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = src[at * 3 + ch] * kInv;
            const int J = static_cast<int>((P->lumr * c[0] + P->lumg * c[1] + P->lumb * c[2]) * 65535.0f);
            float G = 0, S[3] = {0, 0, 0};
            for (int dy = -r; dy <= r; ++dy)
            {
                if (y + dy < 0 || y + dy >= h)
                    continue;
                for (int dx = -r; dx <= r; ++dx)
                {
                    const int col = Column(x, dx, w, pano);
                    if (col < 0)
                        continue;
                    const size_t q = static_cast<size_t>(y + dy) * w + col;
                    // Such a neighbour has a difference of 0 and would add nothing to either sum.
                    if (L[q] == J)
                        continue;
                    const float wt = (k * std::exp(-static_cast<float>(dx * dx + dy * dy) / (sigma * sigma)) +
                                      (1.0f - k)) /
                                     65535.0f;
                    const float g = static_cast<float>(std::abs(L[q] - J)) * wt;
                    G += g;
                    for (int ch = 0; ch < 3; ++ch)
                        S[ch] += g * src[q * 3 + ch];
                }
            }
            // The index is masked to 16 bits so that rounding, or weights adding up to more than
            // 1, cannot read past the 65536 entries.
            const float a = mask[J & 0xFFFF];
            for (int ch = 0; ch < 3; ++ch)
            {
                // G is 0 when all neighbours in the window match the pixel's luminance; the pixel
                // then stands in for the mean. Multiplying by kInv brings the 16-bit sums to the
                // unit scale of c.
                const float m = G > 0 ? S[ch] * (kInv / G) : c[ch];
                U[at * 3 + ch] =
                    static_cast<unsigned short>(static_cast<int>((c[ch] * (1.0f - a) + m * a) * 65535.0f));
            }
        }
    return U;
}

class Morphology : public FilterTest
{
};
} // namespace

TEST_F(Morphology, MatchesTheFormulasBitForBit)
{
    struct Case
    {
        const char* name;
        float quality, sharpness;
    };
    // The qualities give 2, 1, 3 and 1 passes, then radii of 3, 1 and 6. Radius 6 is larger than
    // the 5 x 5 image, so windows there are clipped on all sides or wrap more than once.
    const Case cases[] = {{"MP_calcPixelErode", 0.112f, 0.75f},  {"MP_calcPixelErode", 0.0f, 0.0f},
                          {"MP_calcPixelDilate", 0.3f, 1.0f},    {"MP_calcPixelDilate", 0.0f, 0.5f},
                          {"MP_calcPixelDoppler", 0.223f, 0.3f}, {"MP_calcPixelDoppler", 0.0f, 0.0f},
                          {"MP_calcPixelDoppler", 0.6f, 1.0f}};
    const int sizes[][2] = {{1, 1}, {1, 8}, {8, 1}, {5, 5}, {19, 40}};
    for (const Case& c : cases)
        for (const auto& size : sizes)
            for (int pano : {0, 1})
                for (int threads : {1, 3, 8})
                {
                    const int w = size[0], h = size[1];
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(threads);
                    ParamsPtr P = MakeParams();
                    Sliders(P.get(), {c.quality, c.sharpness});
                    SetCurve(P.get(), 2, kBumpy);
                    // The seed depends on the size alone, so each thread count is measured against
                    // the same expected image.
                    const Image src = Noise(w, h, static_cast<unsigned>(3 * w + h));
                    // The output starts at 3 so that a pixel the kernel leaves unwritten shows up
                    // as a mismatch. The kernel gets a copy of the source, which keeps the
                    // reference's input independent of it.
                    Image in = src, out(src.size(), 3);
                    ASSERT_EQ(RunKernel(c.name, in, out, w, h, P.get()), 0);
                    const std::string n = c.name;
                    const Image want =
                        n == "MP_calcPixelDoppler"
                            ? DopplerReference(src, w, h, P.get(), pano != 0)
                            : MorphReference(n == "MP_calcPixelDilate", src, w, h, P.get(), pano != 0);
                    ASSERT_EQ(out, want) << n << " q " << c.quality << " " << w << "x" << h << " pano "
                                         << pano << " threads " << threads;
                }
}

TEST_F(Morphology, NoPassingNeighbourKeepsThePixelExactly)
{
    // A uniform image: no neighbour is darker or brighter, whatever the mask.
    for (const char* name : {"MP_calcPixelErode", "MP_calcPixelDilate"})
    {
        ParamsPtr P = MakeParams();
        // Quality 1 runs ten passes, so a loss of one unit per pass would add up and break the
        // exact comparison.
        Sliders(P.get(), {1.0f, 0.75f});
        SetCurve(P.get(), 2, kFlatOne);
        Image src = Constant(7, 6, 12345, 23456, 34567), out(src.size());
        ASSERT_EQ(RunKernel(name, src, out, 7, 6, P.get()), 0);
        EXPECT_EQ(out, src) << name;
    }
}

TEST_F(Morphology, QualityGivesPassesAndRadius)
{
    // Progress: Erode posts once per pass; Doppler's radius shows as a dark dot's reach.
    for (float q : {0.0f, 1.0f})
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {q, 0.75f});
        SetCurve(P.get(), 2, kFlatOne);
        Image src = Noise(6, 6), out(src.size());
        // The loop runs the kernel twice; without clearing, the second count would be 11 instead
        // of 10.
        Posts().clear();
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelErode", 6, 6, src.data(), out.data(), 6, 6, P.get(), 1,
                                      0.0f, 1.0f),
                  0);
        ASSERT_EQ(Posts().size(), q == 0.0f ? 1u : 10u);
        EXPECT_FLOAT_EQ(Posts().back().value, 1.0f);
    }
    for (auto qr : {std::pair<float, int>{0.0f, 1}, {1.0f, 10}})
    {
        // With the dot at column 12, radius 10 reaches columns 2 to 22 and leaves two untouched
        // columns at each end to prove the limit.
        const int w = 25;
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {qr.first, 1.0f});
        SetCurve(P.get(), 2, kFlatOne);
        Image src = Constant(w, 1, 40000, 40000, 40000);
        src[12 * 3] = src[12 * 3 + 1] = src[12 * 3 + 2] = 0;
        Image out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDoppler", src, out, w, 1, P.get()), 0);
        for (int x = 0; x < w; ++x)
        {
            // The dot itself is excluded: its neighbours are all 40000, so it takes their mean and
            // ends up bright.
            const bool reached = std::abs(x - 12) <= qr.second && x != 12;
            EXPECT_EQ(out[x * 3] < 39990, reached) << "r " << qr.second << " x " << x;
        }
    }
}

TEST_F(Morphology, DopplerSharpnessZeroWeighsAllOffsetsAlike)
{
    // k = 0: two neighbours of the same luminance difference at distances 1 and 3 weigh the same;
    // with "Schärfe" 1 the Gaussian (sigma = r = 3) favours the nearer one.
    for (float sharp : {0.0f, 1.0f})
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.223f, sharp}); // r = 3
        SetCurve(P.get(), 2, kFlatOne);
        Image src = Constant(7, 1, 30000, 30000, 30000);
        for (int c = 0; c < 3; ++c)
        {
            // The window of pixel 3 covers the whole row. At sharpness 0 the two planted values
            // average to 30000. At sharpness 1 they weigh exp(-1/9) = 0.89 and exp(-1) = 0.37,
            // which gives about 21700.
            src[2 * 3 + c] = 10000;
            src[6 * 3 + c] = 50000;
        }
        Image out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelDoppler", src, out, 7, 1, P.get()), 0);
        // Pixel 3 sees 10000 at distance 1 and 50000 at distance 3, both 20000 away (its equal
        // neighbours differ from its float luminance by a unit or two and weigh next to nothing).
        if (sharp == 0.0f)
            EXPECT_NEAR(out[3 * 3], 30000, 10);
        else
            EXPECT_LT(out[3 * 3], 25000);
    }
}

TEST_F(Morphology, PanoramaColumnZeroSeesTheLastColumn)
{
    Image src = Constant(8, 3, 40000, 40000, 40000);
    for (int y = 0; y < 3; ++y)
        for (int c = 0; c < 3; ++c)
            src[(y * 8 + 7) * 3 + c] = 1000;
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = MakeParams();
        // One pass reaches one column. With seven or more passes the dark edge would travel to
        // column 0 even without wrapping, and the test would prove nothing.
        Sliders(P.get(), {0.0f, 0.75f});
        SetCurve(P.get(), 2, kFlatOne);
        Image out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelErode", src, out, 8, 3, P.get()), 0);
        EXPECT_EQ(out[0] < 40000, pano == 1);
    }
}

TEST_F(Morphology, DopplerPacksOfSixteenRowsReportEveryFourthOrEighth)
{
    // 100 rows, one thread: 6 packs. Radius above 4 posts after packs 0 and 4, else after pack 0 only.
    MP_UI_SetIdealThreadCount(1);
    // Quality 0.223 is radius 3 and expects one post; 0.6 is radius 6 and expects two.
    for (auto qc : {std::pair<float, size_t>{0.223f, 1u}, {0.6f, 2u}})
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {qc.first, 0.3f});
        SetCurve(P.get(), 2, kFlatOne);
        Image src = Noise(3, 100), out(src.size());
        Posts().clear();
        ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelDoppler", 3, 100, src.data(), out.data(), 6, 6, P.get(), 7,
                                      0.0f, 1.0f),
                  0);
        ASSERT_EQ(Posts().size(), qc.second) << qc.first;
        // The first post comes after the first 16 of the 100 rows, hence 0.16.
        EXPECT_FLOAT_EQ(Posts()[0].value, 16.0f / 100.0f);
    }
}
} // namespace enhance_morphology_test
