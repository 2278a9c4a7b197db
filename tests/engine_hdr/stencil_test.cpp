// Stencil retouch: the soft-edged copy, the forbidden discs, the source search and its driver, and the
// variation view.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "hdr/MP_stencil.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_params.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_zoom.h"
#include "views/MP_stats.h"

namespace stencil_test
{
namespace
{
typedef std::vector<uint16_t> Image;

Image Noise(int w, int h, uint32_t seed)
{
    Image im(static_cast<size_t>(w) * h * 3);
    for (uint16_t& s : im)
    {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<uint16_t>(seed >> 16);
    }
    return im;
}

uint16_t* Px(Image& im, int w, int x, int y)
{
    return &im[(static_cast<size_t>(y) * w + x) * 3];
}

// The blend weight of offset (dx, dy) in a disc of radius R, as the copy computes it.
int Weight(float R, int dx, int dy)
{
    float g = 999999.9f, f = 1.0000001e-6f;
    if (R > 0.0f)
    {
        g = 1.0f / (R * R);
        f = R * R;
    }
    const float A = static_cast<float>(dx * dx + dy * dy);
    if (!(A < f))
        return -1;
    const float ag = A * g;
    return static_cast<int>((1.0f - ag * ag * ag) * 4096.0f);
}

class Stencil : public testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init("", 2); }
    void SetUp() override
    {
        m_threads = MP_idealThreadCount;
        MP_idealThreadCount = 4;
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
    void TearDown() override
    {
        MP_idealThreadCount = m_threads;
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
    int m_threads = 2;
};

// Expected copy of one stencil, straight from the arithmetic.
void ExpectCopied(const Image& before, const Image& src, const Image& after, int w, int h, float dx0, float dy0,
                  float radius, float sx0, float sy0)
{
    const float R = static_cast<float>(std::min(w, h)) * radius;
    const int dcx = static_cast<int>(dx0 * w), dcy = static_cast<int>(dy0 * h);
    const int scx = static_cast<int>(sx0 * w), scy = static_cast<int>(sy0 * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int dx = x - dcx, dy = y - dcy;
            const int sx = scx + dx, sy = scy + dy;
            const int b = (sx >= 0 && sx < w && sy >= 0 && sy < h) ? Weight(R, dx, dy) : -1;
            for (int c = 0; c < 3; ++c)
            {
                const size_t k = (static_cast<size_t>(y) * w + x) * 3 + c;
                const unsigned expected =
                    b < 0 ? before[k]
                          : (before[k] * (4096u - b) + src[(static_cast<size_t>(sy) * w + sx) * 3 + c] * b) >> 12;
                ASSERT_EQ(after[k], expected) << x << "," << y << " c" << c;
            }
        }
}
} // namespace

TEST_F(Stencil, CopyCases)
{
    const int w = 20, h = 10;
    struct Case
    {
        float dx, dy, radius, sx, sy;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.0f, 0.2f, 0.3f},  // radius 0: the centre pixel alone, fully
        {0.5f, 0.5f, 0.25f, 0.2f, 0.4f}, // soft disc of radius 2.5
        {0.0f, 0.5f, 0.4f, 0.6f, 0.5f},  // destination disc partly outside
        {0.5f, 0.5f, 2.0f, 0.25f, 0.5f}, // radius 2 x min(w, h): clipped to both images
    };
    for (const Case& c : cases)
    {
        const Image src = Noise(w, h, 1);
        Image dst = Noise(w, h, 2);
        const Image before = dst;
        ASSERT_EQ(MP_UI_StencilCopy(w, h, dst.data(), src.data(), c.dx, c.dy, c.radius, c.sx, c.sy), 0);
        SCOPED_TRACE(c.radius);
        ExpectCopied(before, src, dst, w, h, c.dx, c.dy, c.radius, c.sx, c.sy);
    }
    // Radius 0 writes exactly one pixel, equal to the source.
    const Image src = Noise(w, h, 3);
    Image dst = Noise(w, h, 4);
    const Image before = dst;
    ASSERT_EQ(MP_UI_StencilCopy(w, h, dst.data(), src.data(), 0.5f, 0.5f, 0.0f, 0.2f, 0.3f), 0);
    int changed = 0;
    for (size_t i = 0; i < dst.size(); ++i)
        changed += dst[i] != before[i];
    EXPECT_LE(changed, 3);
    EXPECT_EQ(*Px(dst, w, 10, 5), src[(3 * w + 4) * 3]);
    EXPECT_EQ(MP_UI_StencilCopy(w, h, nullptr, src.data(), 0.5f, 0.5f, 0.1f, 0.2f, 0.3f), -2);
}

TEST_F(Stencil, CopyAllSkipsBadRecordsAndClampsTheCount)
{
    const int w = 16, h = 12;
    const Image src = Noise(w, h, 5);
    std::vector<float> dx(200, 0.5f), dy(200, 0.5f), r(200, 0.1f), sx(200, 1.2f), sy(200, 0.5f);
    sx[3] = 0.25f; // the only valid stencil
    r[4] = std::nanf("");
    sx[4] = 0.25f; // radius not a number: skipped
    dx[5] = INFINITY;
    sx[5] = 0.25f;
    Image dst = Noise(w, h, 6);
    const Image before = dst;
    // A count beyond the 200 entries of a record is clamped (the sanitizer would see a read past them).
    MP_UI_StencilCopyAll(100000, dx.data(), dy.data(), r.data(), sx.data(), sy.data(), w, h, dst.data(), src.data());
    Image expected = before;
    MP_UI_StencilCopy(w, h, expected.data(), src.data(), 0.5f, 0.5f, 0.1f, 0.25f, 0.5f);
    EXPECT_EQ(dst, expected);
    // A huge radius finishes at once and covers the overlap only.
    dst = before;
    r[3] = 1.0e30f;
    MP_UI_StencilCopyAll(4, dx.data(), dy.data(), r.data(), sx.data(), sy.data(), w, h, dst.data(), src.data());
    EXPECT_EQ(*Px(dst, w, 8, 6), src[(6 * w + 4) * 3]);
    EXPECT_EQ(*Px(dst, w, 15, 6), src[(6 * w + 11) * 3]);
    EXPECT_EQ(*Px(dst, w, 2, 6), before[(6 * w + 2) * 3]); // its source column -2 lies outside
    MP_UI_StencilCopyAll(4, nullptr, dy.data(), r.data(), sx.data(), sy.data(), w, h, dst.data(), src.data());
}

// The pool splits the copies into row bands; overlapping discs still blend in stencil order, the same as
// one stencil after another over the whole image, and a copy within one image keeps reading what the
// earlier stencils wrote.
TEST_F(Stencil, CopyAllInBandsEqualsStencilsOneAfterAnother)
{
    const int w = 97, h = 131;
    const Image src = Noise(w, h, 11);
    std::vector<float> dx, dy, r, sx, sy;
    for (int i = 0; i < 60; ++i)
    {
        dx.push_back(0.05f + 0.015f * static_cast<float>(i % 60));
        dy.push_back(0.02f + 0.016f * static_cast<float>((i * 7) % 60));
        r.push_back(0.05f + 0.004f * static_cast<float>(i % 13));
        sx.push_back(0.9f - 0.013f * static_cast<float>(i % 60));
        sy.push_back(0.1f + 0.013f * static_cast<float>((i * 11) % 60));
    }
    const int n = static_cast<int>(dx.size());
    for (int threads : {1, 3, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        Image dst = Noise(w, h, 12), expected = dst;
        MP_UI_StencilCopyAll(n, dx.data(), dy.data(), r.data(), sx.data(), sy.data(), w, h, dst.data(), src.data());
        for (int i = 0; i < n; ++i)
            MP_UI_StencilCopy(w, h, expected.data(), src.data(), dx[i], dy[i], r[i], sx[i], sy[i]);
        EXPECT_EQ(dst, expected) << threads << " threads";

        Image inPlace = src, chained = src;
        MP_UI_StencilCopyAll(n, dx.data(), dy.data(), r.data(), sx.data(), sy.data(), w, h, inPlace.data(),
                             inPlace.data());
        for (int i = 0; i < n; ++i)
            MP_UI_StencilCopy(w, h, chained.data(), chained.data(), dx[i], dy[i], r[i], sx[i], sy[i]);
        EXPECT_EQ(inPlace, chained) << threads << " threads";

        Image copy(src.size(), 0);
        MP_UI_CopyRGB48(w, h, src.data(), copy.data());
        EXPECT_EQ(copy, src) << threads << " threads";
    }
}

TEST_F(Stencil, ForbiddenDiscIsClippedToTheImage)
{
    const int w = 12, h = 10;
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
    ASSERT_EQ(MP_StencilSetForbidden(w, h, mask.data(), 0.0f, 0.5f, 0.3f), 0); // R = 3 around (0, 5)
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int dx = x, dy = y - 5;
            EXPECT_EQ(mask[y * w + x], (dx * dx < 9.0f - dy * dy) ? 1 : 0) << x << "," << y;
        }
    std::fill(mask.begin(), mask.end(), 0);
    ASSERT_EQ(MP_StencilSetForbidden(w, h, mask.data(), 0.5f, 0.5f, 1.0e30f), 0);
    for (uint8_t m : mask)
        ASSERT_EQ(m, 1);
    EXPECT_EQ(MP_StencilSetForbidden(w, h, nullptr, 0.5f, 0.5f, 0.1f), -2);
}

namespace
{
const int kW = 64, kH = 48;

// Copies the square of half-size 7 around (fromX, fromY) to around (toX, toY), where both lie inside.
void Plant(Image& im, int fromX, int fromY, int toX, int toY)
{
    const Image copy = im;
    for (int dy = -7; dy <= 7; ++dy)
        for (int dx = -7; dx <= 7; ++dx)
        {
            const int ax = fromX + dx, ay = fromY + dy, bx = toX + dx, by = toY + dy;
            if (ax < 0 || ax >= kW || ay < 0 || ay >= kH || bx < 0 || bx >= kW || by < 0 || by >= kH)
                continue;
            for (int c = 0; c < 3; ++c)
                im[(static_cast<size_t>(by) * kW + bx) * 3 + c] = copy[(static_cast<size_t>(ay) * kW + ax) * 3 + c];
        }
}

struct Search
{
    int result = 99;
    float x = 7.0f, y = 7.0f;
    std::string log;
};

Search Find(const Image& im, std::vector<float> dx, std::vector<float> dy, std::vector<float> r, int index,
           float scale = 1.0f, int count = -1)
{
    Search s;
    testing::internal::CaptureStdout();
    s.result = MP_MT_StencilFindBestMatch(count < 0 ? static_cast<int>(dx.size()) : count, index, dx.data(),
                                          dy.data(), r.data(), kW, kH, im.data(), &s.x, &s.y, scale);
    s.log = testing::internal::GetCapturedStdout();
    return s;
}

bool TimingLine(const std::string& log)
{
    return log.find(" ms - MP_StencilFindBestMatch - ME: ") != std::string::npos && log.back() == '\n';
}
} // namespace

TEST_F(Stencil, SearchFindsAPlantedPatch)
{
    Image im = Noise(kW, kH, 11);
    Plant(im, 16, 24, 44, 20);
    const float radius = 5.0f / 48.0f;
    const Search s = Find(im, {16.0f / kW}, {24.0f / kH}, {radius}, 0);
    EXPECT_EQ(s.result, 0);
    EXPECT_FLOAT_EQ(s.x, 44.0f / kW);
    EXPECT_FLOAT_EQ(s.y, 20.0f / kH);
    EXPECT_TRUE(TimingLine(s.log)) << s.log;
    EXPECT_NE(s.log.find("ME: 0.000000"), std::string::npos) << s.log;
}

TEST_F(Stencil, SearchNearTheBorderComparesItsInsideRays)
{
    Image im = Noise(kW, kH, 12);
    Plant(im, 2, 24, 40, 30);
    const Search s = Find(im, {2.0f / kW}, {24.0f / kH}, {5.0f / 48.0f}, 0);
    EXPECT_EQ(s.result, 0);
    EXPECT_FLOAT_EQ(s.x, 40.0f / kW);
    EXPECT_FLOAT_EQ(s.y, 30.0f / kH);
}

TEST_F(Stencil, TiesGoToTheFirstInScanOrderOfTheLowestSlice)
{
    const Image im(static_cast<size_t>(kW) * kH * 3, 20000);
    const Search s = Find(im, {16.0f / kW}, {24.0f / kH}, {5.0f / 48.0f}, 0);
    EXPECT_EQ(s.result, 0);
    // Four slices: slice 0 takes columns 0, 4, 8, ...; the first row whose disc fits is 5.
    EXPECT_FLOAT_EQ(s.x, 8.0f / kW);
    EXPECT_FLOAT_EQ(s.y, 5.0f / kH);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(stencil_bestdist[slot], 0.0f);
}

TEST_F(Stencil, EverythingForbiddenOrTooLargeReportsNotFound)
{
    const Image im = Noise(kW, kH, 13);
    // A second stencil whose forbidden disc covers the image.
    Search s = Find(im, {0.3f, 0.5f}, {0.5f, 0.5f}, {0.05f, 2.0f}, 0);
    EXPECT_EQ(s.result, -3);
    EXPECT_FLOAT_EQ(s.x, -1.0f / kW);
    EXPECT_FLOAT_EQ(s.y, -1.0f / kH);
    EXPECT_EQ(stencil_bestdist[0], 1.0f);
    EXPECT_FLOAT_EQ(stencil_besty[3], -1.0f / kH);
    EXPECT_NE(s.log.find("ME: 1.000000"), std::string::npos) << s.log;
    // A searched disc whose square cannot fit: refused before any ray table is sized.
    for (float radius : {0.6f, 1.0e30f})
    {
        s = Find(im, {0.5f}, {0.5f}, {radius}, 0);
        EXPECT_EQ(s.result, -3) << radius;
        EXPECT_LT(s.x, 0.0f);
        EXPECT_LT(s.y, 0.0f);
        EXPECT_TRUE(TimingLine(s.log));
    }
}

TEST_F(Stencil, DriverValidation)
{
    const Image im(static_cast<size_t>(kW) * kH * 3, 30000);
    struct Case
    {
        float dx;
        int index, count, result;
        bool resultsMinusOne;
    };
    const Case cases[] = {
        {1.0f, 0, 1, 0, false},           // x 1.0 is valid
        {1.0001f, 0, 1, -3, true},        // just outside
        {std::nanf(""), 0, 1, -3, true},  // not a number
        {0.5f, 1, 1, -2, false},          // index outside the record
        {0.5f, -1, 1, -2, false},
    };
    for (const Case& c : cases)
    {
        const Search s = Find(im, {c.dx}, {0.5f}, {0.05f}, c.index, 1.0f, c.count);
        EXPECT_EQ(s.result, c.result) << c.dx << " " << c.index;
        if (c.resultsMinusOne)
        {
            EXPECT_EQ(s.x, -1.0f);
            EXPECT_EQ(s.y, -1.0f);
        }
        if (c.result == -2)
        {
            EXPECT_EQ(s.x, 7.0f); // nothing written
        }
        EXPECT_TRUE(TimingLine(s.log));
    }
    float x = 7.0f, y = 7.0f;
    const float v = 0.5f;
    testing::internal::CaptureStdout();
    EXPECT_EQ(MP_MT_StencilFindBestMatch(1, 0, &v, nullptr, &v, kW, kH, im.data(), &x, &y, 1.0f), -2);
    EXPECT_EQ(MP_MT_StencilFindBestMatch(1, 0, &v, &v, &v, kW, kH, im.data(), nullptr, &y, 1.0f), -2);
    EXPECT_TRUE(TimingLine(testing::internal::GetCapturedStdout()));
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 7.0f);
}

TEST_F(Stencil, ScaleShrinksTheWorkingImage)
{
    const Image im = Noise(kW, kH, 14);
    // Everything forbidden: the slot reports -1 / w', which reveals the working size.
    for (float scale : {1.0f, 0.5f, 0.0f})
    {
        const Search s = Find(im, {0.3f, 0.5f}, {0.5f, 0.5f}, {0.05f, 2.0f}, 0, scale);
        ASSERT_EQ(s.result, -3);
        const int w = static_cast<int>(std::lround(-1.0f / s.x)), h = static_cast<int>(std::lround(-1.0f / s.y));
        if (scale == 1.0f)
        {
            EXPECT_EQ(w, kW);
            EXPECT_EQ(h, kH);
        }
        else
        {
            const float limit = kW * kH * (0.75f * scale + 0.25f);
            EXPECT_LE(static_cast<float>(w * h), limit) << scale;
            EXPECT_GT(static_cast<float>(w + 2) * (h + 2), limit) << scale; // one 1 % step, not more
        }
    }
}

TEST_F(Stencil, MoreThan32ThreadsStillUse32Tasks)
{
    MP_idealThreadCount = 40;
    const Image im(static_cast<size_t>(kW) * kH * 3, 1000);
    for (int s = 0; s < MP_STENCIL_SLOTS; ++s)
        stencil_bestdist[s] = 5.0f;
    const Search s = Find(im, {0.25f}, {0.5f}, {4.0f / 48.0f}, 0);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(stencil_bestdist[31], 0.0f); // the 32nd task ran
    EXPECT_FLOAT_EQ(s.x, 32.0f / kW);      // 32 slices: slice 0's first column past the border
}

TEST_F(Stencil, CancelledSearchDoesNotReportAnEarlierOne)
{
    const Image im(static_cast<size_t>(kW) * kH * 3, 1000);
    ASSERT_EQ(Find(im, {0.25f}, {0.5f}, {4.0f / 48.0f}, 0).result, 0); // leaves found positions in the slots
    MP_UI_SetIsCalculatingCancelRequest(1);
    const Search s = Find(im, {0.25f}, {0.5f}, {4.0f / 48.0f}, 0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(s.result, -3);
    EXPECT_LT(s.x, 0.0f);
    EXPECT_LT(s.y, 0.0f);
    EXPECT_TRUE(TimingLine(s.log));
}

TEST_F(Stencil, VariationCurveAndMix)
{
    EXPECT_FLOAT_EQ(MP_StencilVariationExponent(0.0f), 1.6f);
    EXPECT_EQ(MP_StencilVariationMix(0.0f), 245);
    EXPECT_FLOAT_EQ(MP_StencilVariationExponent(1.0f), 0.6f);
    EXPECT_EQ(MP_StencilVariationMix(1.0f), 256);

    const int w = 24, h = 16;
    Image im(static_cast<size_t>(w) * h * 3, 0x5000);
    MP_UI_StencilCalcVariationToBuffer(w, h, im.data(), im.data(), 0.0f);
    for (int i : {0, 1000, 32768, 65535})
        EXPECT_FLOAT_EQ(MP_temp_table[i], powf(i * (1.0f / 65535.0f), 1.6f) * 65535.0f) << i;
    for (size_t k = 3; k < im.size(); ++k)
        ASSERT_EQ(im[k], im[k % 3]) << k; // a uniform image stays uniform

    // A single bright dot stands out against its flat surroundings.
    Image dot(static_cast<size_t>(w) * h * 3, 0x2000);
    for (int c = 0; c < 3; ++c)
        Px(dot, w, 12, 8)[c] = 0xFFFF;
    Image out(dot.size(), 0);
    MP_UI_StencilCalcVariationToBuffer(w, h, dot.data(), out.data(), 1.0f);
    EXPECT_GT(Px(out, w, 12, 8)[1], Px(out, w, 2, 2)[1]);
    // Null images do nothing.
    MP_UI_StencilCalcVariationToBuffer(w, h, nullptr, out.data(), 1.0f);
}

namespace
{
// The variation view one step after another on the caller's thread: the luminance plane, the plain
// blur (kernel 6 in 2 passes), the root-mean-square change of the eight neighbours through the curve
// mixed over the image, then the levels stretch between the view's extreme luminances.
Image VariationOneStepAfterAnother(int w, int h, const Image& src, float intensity)
{
    std::vector<int16_t> plane(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = static_cast<int16_t>((src[i * 3] + src[i * 3 + 2] + 2 * src[i * 3 + 1]) >> 3);
    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->p[0][0] = 6.0f;
    params->p[1][0] = 2.0f;
    EXPECT_EQ(MP_BlurSignedShortBuffer(w, h, plane.data(), plane.data(), 2, 2, params.get()), 0);
    const float e = MP_StencilVariationExponent(intensity);
    const int d = MP_StencilVariationMix(intensity);
    Image out(src.size());
    auto at = [&](int x, int y)
    { return static_cast<float>(plane[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float l = at(x, y);
            float sum = 0.0f;
            for (int ky = -1; ky <= 1; ++ky)
                for (int kx = -1; kx <= 1; ++kx)
                    if (kx != 0 || ky != 0)
                    {
                        const float diff = l - at(x + kx, y + ky);
                        sum += diff * diff * 1.1642243e-10f;
                    }
            const int k = std::min(65535, std::max(0, static_cast<int>(std::sqrt(sum) * 65535.0f)));
            const int T = static_cast<int>(powf(static_cast<float>(k) * (1.0f / 65535.0f), e) * 65535.0f);
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c)
                out[i + c] = static_cast<uint16_t>((T * d + src[i + c] * (256 - d)) >> 8);
        }
    std::memset(params.get(), 0, sizeof(MP_Params));
    MP_UI_GetLuminanzConvRGB(&params->lumr, &params->lumg, &params->lumb);
    params->loopstep = MP_UI_GetLoopstep();
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->previewscalingfactor = 1.0f;
    MP_UI_GetMinMaxLuminance(out.data(), &params->lummin, &params->lummax, static_cast<float>(w),
                             static_cast<float>(h));
    params->p[0][1] = 100.0f;
    const int savedThreads = MP_idealThreadCount;
    MP_UI_SetIdealThreadCount(1);
    MP_calcPixelautomaticbwpoint(static_cast<unsigned>(w), static_cast<unsigned>(h), out.data(), out.data(), 6, 6,
                                 params.get());
    MP_UI_SetIdealThreadCount(savedThreads);
    return out;
}

// A noisy picture with a few dust discs and a bright scratch, so the view has spots and a real range.
Image DustyPicture(int w, int h, uint32_t seed)
{
    Image im = Noise(w, h, seed);
    for (uint16_t& v : im)
        v = static_cast<uint16_t>(20000 + (v >> 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int ax = x - w / 3, ay = y - h / 2, bx = x - 2 * w / 3, by = y - h / 4;
            uint16_t* p = Px(im, w, x, y);
            if (ax * ax + ay * ay < 25 || bx * bx + by * by < 9)
                p[0] = p[1] = p[2] = 3000;
            if (x == y / 2 + 3)
                p[0] = p[1] = p[2] = 65535;
        }
    return im;
}
} // namespace

// The view on the task pool equals the steps one after another for every thread count, in place or
// into another image; a smaller picture after a larger one (and the larger again) reads nothing the
// earlier call left behind.
TEST_F(Stencil, VariationOnThePoolEqualsTheStepsOneAfterAnother)
{
    struct Case
    {
        int w, h;
        float intensity;
    };
    const Case cases[] = {{61, 47, 0.5f}, {23, 97, 0.3f}, {9, 5, 0.0f}, {2, 40, 0.6f}, {3, 2, 1.0f}, {1, 1, 0.5f}, {61, 47, 0.8f}};
    for (const Case& c : cases)
    {
        const Image src = DustyPicture(c.w, c.h, static_cast<uint32_t>(c.w * 7 + c.h));
        const Image want = VariationOneStepAfterAnother(c.w, c.h, src, c.intensity);
        for (int threads : {1, 3, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            Image out(src.size(), 0x7777);
            MP_UI_StencilCalcVariationToBuffer(c.w, c.h, src.data(), out.data(), c.intensity);
            EXPECT_EQ(out, want) << c.w << "x" << c.h << ", " << threads << " threads";
            Image inPlace = src;
            MP_UI_StencilCalcVariationToBuffer(c.w, c.h, inPlace.data(), inPlace.data(), c.intensity);
            EXPECT_EQ(inPlace, want) << c.w << "x" << c.h << ", " << threads << " threads, in place";
        }
    }
}

TEST_F(Stencil, OverlayCirclesAndArrow)
{
    const int w = 40, h = 40;
    Image im(static_cast<size_t>(w) * h * 3, 0x1111);
    // Solid circle of radius 10 around (20, 20): 63 points, all drawn.
    MP_paintCircle(0, w, h, im.data(), 255, 0, 0.5f, 0.5f, 0.5f, 0);
    EXPECT_EQ(Px(im, w, 30, 20)[0], 255 * 256);
    EXPECT_EQ(Px(im, w, 30, 20)[1], 0);
    EXPECT_EQ(Px(im, w, 20, 20)[0], 0x1111);
    int solid = 0;
    for (size_t k = 0; k < im.size(); k += 3)
        solid += im[k] == 255 * 256;
    // Dashed with period 9: points 0..4 of every 9 only.
    Image dashed(im.size(), 0x1111);
    MP_paintCircle(9, w, h, dashed.data(), 255, 0, 0.5f, 0.5f, 0.5f, 0);
    int drawn = 0;
    for (size_t k = 0; k < dashed.size(); k += 3)
        drawn += dashed[k] == 255 * 256;
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, solid);
    // A huge circle returns at once and draws nothing inside.
    MP_paintCircle(0, w, h, dashed.data(), 1, 1, 0.5f, 0.5f, 1.0e30f, 1);

    Image pic(im.size(), 0x1111);
    const float dx[1] = {0.75f}, dy[1] = {0.5f}, r[1] = {0.1f}, sx[1] = {0.25f}, sy[1] = {0.5f};
    MP_UI_StencilPaint2BufferAll(1, dx, dy, r, sx, sy, 0.f, 0.f, w, h, pic.data());
    EXPECT_EQ(Px(pic, w, 20, 20)[0], 65535); // the arrow's shaft between the rims
    EXPECT_EQ(Px(pic, w, 34, 20)[0], 65280); // the destination circle's rim: white
    EXPECT_EQ(Px(pic, w, 14, 20)[1], 65280); // the source circle's first dash: green
    EXPECT_EQ(Px(pic, w, 14, 20)[0], 0);
    MP_UI_StencilPaint2BufferAll(1, nullptr, dy, r, sx, sy, 0.f, 0.f, w, h, pic.data());
}
} // namespace stencil_test
