// Bokeh blur and bokeh light against a reference written from their formulas (turned aperture,
// point-mirrored mask with its extents, 16.16 mask columns, working copy scaled down and back up),
// and how they treat their aperture slots.
#include <cmath>
#include <cstring>
#include <vector>

#include "glow_support.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"
#include "sampling/MP_zoom.h"

using namespace gtestglow;

namespace
{
// Compares the two bokeh kernels sample by sample with a slow reference that repeats their
// arithmetic, integer truncations included. BokehReference turns the aperture, builds the mask
// with its row extents, shrinks the source, takes a weighted mean in the small copy and scales
// that back up; Highlights supplies the input for it. The other tests pin the mask layout, the
// neutral settings, the posted progress values and the refusal of unfit apertures. The thread
// count is shared state, so where it matters a test sets it before the kernel runs.
class Bokeh : public GlowTest
{
};

TEST_F(Bokeh, MaskIsPointMirroredWithExtentsAtIntensityNine)
{
    // 4 x 3 aperture; intensities (high byte of green) by row: row 0: 0 8 9 0, row 1: 200 0 0 12,
    // row 2: all 8. The mask turns it by 180 degrees.
    const int tw = 4, th = 3;
    const unsigned char level[3][4] = {{0, 8, 9, 0}, {200, 0, 0, 12}, {8, 8, 8, 8}};
    std::vector<unsigned short> tex(tw * th * 3, 0);
    // The low byte is filled with 0xFF so that a mask taken from anything but the high byte would
    // give other numbers.
    for (int i = 0; i < th; ++i)
        for (int j = 0; j < tw; ++j)
            tex[(i * tw + j) * 3 + 1] = static_cast<unsigned short>(level[i][j] << 8 | 0xFF);
    // The buffer holds tw * th mask bytes, then th left extents, then th right extents. The filler
    // 77 here and 1 in the second buffer differ, so a byte that a prepare call leaves unwritten
    // shows up in a comparison.
    std::vector<unsigned char> mask(tw * th + 2 * th, 77);
    MP_prepare_calcPixelBokehBlur(tex.data(), mask.data(), tw, th);
    // Mask row 0 is all 8, below the threshold of 9, so it keeps the empty mark: left = 4 (the
    // width) and right = 0. Row 2 reads 0 9 8 0, where only column 1 reaches 9, so both its
    // extents are 1.
    const unsigned char expect[] = {8, 8, 8, 8, 12, 0, 0, 200, 0, 9, 8, 0, /* left */ 4, 0, 1, /* right */ 0,
                                    3, 1};
    EXPECT_EQ(std::vector<unsigned char>(mask.begin(), mask.end()),
              std::vector<unsigned char>(std::begin(expect), std::end(expect)));
    std::vector<unsigned char> other(mask.size(), 1);
    MP_prepare_calcPixelBokehLight(tex.data(), other.data(), tw, th);
    EXPECT_EQ(other, mask);
}

Image BokehReference(const Image& src, int w, int h, const MP_Params* P, bool light, int slot)
{
    // Precision sets the size of the working copy: 0.5 gives a scale of 0.4, so a 90 x 60 image is
    // worked on at 36 x 24. The blur size b carries the same factor, which keeps the blur's extent
    // in the full picture independent of precision.
    const float s = std::clamp(0.2f * P->p[5][0] + 0.3f, 0.01f, 1.0f);
    const int D = std::max(1, static_cast<int>(s * static_cast<float>(w)));
    const int F = std::max(1, static_cast<int>(s * static_cast<float>(h)));
    const float b = P->p[1][0] * P->previewscalingfactor * 5.0f * s;
    // Slider 0.5 gives q = 0 and leaves colours alone, 0 gives q = 1 and plain grey, and values
    // above 0.5 make q negative, which pushes channels away from grey.
    const float q = 1.0f - 2.0f * P->p[4][0];
    const float L = P->p[3][0];
    const float e = (light ? 4.0f : 2.0f) * L;
    const int tw = MP_UI_GetTextureSizeX(slot), th = MP_UI_GetTextureSizeY(slot);
    std::vector<unsigned short> turned(static_cast<size_t>(tw) * th * 3);
    EXPECT_EQ(MP_UI_RotateBuffer(tw, th, static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot)),
                                 turned.data(), 0, 1.0f - P->p[2][0] - 0.0166f, 0.0f, 0.0f, 0.5f, 0.5f),
              0);
    std::vector<unsigned char> mask(static_cast<size_t>(tw) * th);
    // A row without a texel of at least 9 keeps left = tw, and the loop below skips it by that
    // mark.
    std::vector<int> left(th, tw), right(th, 0);
    for (int i = 0; i < th; ++i)
        for (int j = 0; j < tw; ++j)
            mask[tw * th - 1 - (i * tw + j)] = static_cast<unsigned char>(turned[(i * tw + j) * 3 + 1] >> 8);
    for (int t = 0; t < th; ++t)
        for (int j = 0; j < tw; ++j)
            if (mask[t * tw + j] >= 9)
            {
                left[t] = std::min(left[t], j);
                right[t] = j;
            }
    Image work(static_cast<size_t>(D) * F * 3), result(work.size());
    MP_MT_zoomPreviewPicture(src.data(), work.data(), static_cast<float>(D), static_cast<float>(F),
                             static_cast<float>(D), static_cast<float>(w), static_cast<float>(h), 0.0f, 0.0f,
                             static_cast<float>(w), static_cast<float>(h));
    const int kr = static_cast<int>(P->lumr * 16384.0f), kg = static_cast<int>(P->lumg * 16384.0f),
              kb = static_cast<int>(P->lumb * 16384.0f);
    // Brightness raised to e is computed once per working pixel, so bright pixels dominate the
    // mean. With the glow slider at 0 the exponent is 0 and each weight is 1, which leaves a mean
    // weighted by the mask alone.
    std::vector<float> weight(static_cast<size_t>(D) * F);
    for (size_t i = 0; i < weight.size(); ++i)
        weight[i] = std::pow(
            static_cast<float>((work[i * 3] * kr + work[i * 3 + 1] * kg + work[i * 3 + 2] * kb) >> 14) * kInv,
            e);
    // K is the kernel's side in working pixels. For tw = 64 and K = 16, step is 262144, or 4 mask
    // columns per kernel column in 16.16, and inv is 8192, or a quarter kernel column per mask
    // column in 15 fractional bits. K = 0 must not reach the division.
    const int K = static_cast<int>(b * static_cast<float>(tw)), hk = K >> 1;
    const long long step = K > 0 ? (static_cast<long long>(tw) * 65536) / K : 0;
    const long long inv = step > 0 ? 2147483648LL / step : 0;
    auto back = [](float v)
    { return static_cast<unsigned short>(std::min(65535, static_cast<int>(v * kInv * 65535.0f))); };
    for (int y = 0; y < F; ++y)
        for (int x = 0; x < D; ++x)
        {
            float S = 0.0f, C[3] = {0.0f, 0.0f, 0.0f};
            // Kernel column kx reads working column x - hk + kx, so these limits keep it within
            // 0..D-1. With hk = 5 and x = 2 the walk starts at kx = 3, which is column 0.
            const int kx0 = std::max(0, hk - x), kx1 = std::min(K, D - x + hk);
            for (int ky = std::max(0, hk - y); ky < std::min(K, F - y + hk); ++ky)
            {
                const int ty = ky * th / K;
                if (left[ty] >= tw)
                    continue;
                int kxs = kx0, kxe = kx1;
                // Skips kernel columns that fall outside the row's extents. With inv = 8192 and
                // left = 12, a walk from 0 starts at (12 * 8192) >> 15 = 3. The shift truncates,
                // so a few texels beyond an extent may still be read.
                if (kx0 * tw / K < left[ty])
                    kxs = kx0 + static_cast<int>(((left[ty] - kx0 * tw / K) * inv) >> 15);
                if (kx1 * tw / K > right[ty])
                    kxe = kx1 - static_cast<int>(((kx1 * tw / K - right[ty]) * inv) >> 15);
                // The start is a whole mask column and only the steps carry a fraction. With tw =
                // 64, K = 10 and a start at kx = 1, kx = 3 reads column 18, whereas 3 * 64 / 10
                // would give 19. Recomputing the column per tap would therefore break the exact
                // match.
                long long tx = static_cast<long long>(kxs * tw / K) << 16;
                for (int kx = kxs; kx < kxe; ++kx, tx += step)
                {
                    const size_t n = static_cast<size_t>(y - hk + ky) * D + (x - hk + kx);
                    const float wgt = static_cast<float>(mask[ty * tw + (tx >> 16)]) * weight[n];
                    S += wgt;
                    for (int c = 0; c < 3; ++c)
                        C[c] += wgt * static_cast<float>(work[n * 3 + c]);
                }
            }
            const size_t at = (static_cast<size_t>(y) * D + x) * 3;
            // S is 0 when no tap was taken or each tap weighed nothing, as in a black window. The
            // working pixel is then kept instead of dividing by zero.
            for (int c = 0; c < 3; ++c)
                result[at + c] = S > 0.0f ? back(C[c] / S) : back(static_cast<float>(work[at + c]));
        }
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The two axes group their factors differently. Float rounding depends on that
            // grouping and the images are compared exactly, so keep both forms as they are.
            const MP_float3 c = MP_tex2D16intBilinear(
                D, F, result.data(), static_cast<float>(x) * (static_cast<float>(D) / static_cast<float>(w)),
                static_cast<float>(y) * static_cast<float>(F) / static_cast<float>(h));
            const float grey = (c.x + c.y + c.z) * 0.3333f * q;
            const float cc[3] = {c.x * (1.0f - q) + grey, c.y * (1.0f - q) + grey, c.z * (1.0f - q) + grey};
            for (int ch = 0; ch < 3; ++ch)
            {
                const size_t at = (static_cast<size_t>(y) * w + x) * 3 + ch;
                float o = cc[ch];
                if (light)
                {
                    const float sv = static_cast<float>(src[at]) * kInv;
                    const float boost =
                        std::pow(static_cast<float>(static_cast<int>(sv * 65535.0f)) * kInv, 9.0f * L + 1.0f);
                    // Screens the blur over the source, adds the blur times a steep power of the
                    // source, and mixes the sum in by L. With source and blur both at 1 the sum is
                    // 1 + L, hence the limit; with L = 0 only the source remains.
                    o = std::min(1.0f,
                                 (1.0f - L) * sv + L * (cc[ch] + (1.0f - cc[ch]) * sv + cc[ch] * boost));
                }
                out[at] = Sample(o);
            }
        }
    return out;
}

// Bright spots on a dark ground: the highlights spread into the aperture's shape.
Image Highlights(int w, int h)
{
    Image img = Noise(w, h, 31);
    // Divides the ground down to at most 8191, so the full-scale spots stand far above it.
    for (auto& v : img)
        v = static_cast<unsigned short>(v / 8);
    for (int i = 0; i < 9; ++i)
    {
        // The modulo keeps the spots inside whatever size is asked for: at 90 x 60, spot 2 lands
        // on row 14, column 16.
        const size_t at = (static_cast<size_t>((i * 37) % h) * w + (i * 53) % w) * 3;
        img[at] = img[at + 1] = img[at + 2] = 65535;
    }
    return img;
}

TEST_F(Bokeh, BothMatchTheReference)
{
    const struct
    {
        const char* name;
        bool light;
        // Must name the aperture that type selects, since the reference reads this slot directly:
        // for the blur, 0 goes with 68 and 1/31 with 69; for the light, 0 goes with 660 and 1/17
        // with 661.
        int slot;
        float type, blur, angle, glow, saturation, precision;
        int w, h;
    } cases[] = {
        {"MP_calcPixelBokehBlur", false, 68, 0.0f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f, 90, 60},
        {"MP_calcPixelBokehBlur", false, 69, 1.0f / 31.0f, 0.9f, 0.2f, 0.8f, 0.1f, 1.0f, 57, 83},
        {"MP_calcPixelBokehBlur", false, 68, 0.0f, 0.7f, 0.9f, 0.0f, 0.9f, 0.0f, 70, 40}, // plain mean
        {"MP_calcPixelBokehBlur", false, 68, 0.0f, 0.0f, 0.5f, 0.5f, 0.3f, 0.5f, 41, 29}, // no taps
        {"MP_calcPixelBokehLight", true, 660, 0.0f, 0.6f, 0.4f, 0.625f, 0.5f, 0.5f, 90, 60},
        {"MP_calcPixelBokehLight", true, 661, 1.0f / 17.0f, 1.0f, 0.0f, 0.3f, 0.8f, 0.7f, 64, 64},
    };
    for (const auto& c : cases)
        for (int threads : {1, 3})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.type, c.blur, c.angle, c.glow, c.saturation, c.precision});
            const Image input = Highlights(c.w, c.h);
            Image src = input, dst(input.size());
            ASSERT_EQ(RunKernel(c.name, src, dst, c.w, c.h, P.get()), 0) << c.name;
            // The reference reads the sliders from P after the run, so a match also needs the
            // kernel to leave them unchanged.
            ASSERT_EQ(dst, BokehReference(input, c.w, c.h, P.get(), c.light, c.slot))
                << c.name << " slot " << c.slot << " threads " << threads;
        }
}

TEST_F(Bokeh, NeutralCases)
{
    // An all-black window keeps its working pixel: black stays black whatever the exponent.
    {
        ParamsPtr P = MakeParams();
        // Glow 0.9 makes the exponent 1.8, so black pixels weigh 0 and the zero-sum branch is the
        // one under test.
        Sliders(P.get(), {0.0f, 0.8f, 0.5f, 0.9f, 0.5f, 0.5f});
        Image img = Constant(40, 30, 0, 0, 0);
        ASSERT_EQ(RunKernel("MP_calcPixelBokehBlur", img, img, 40, 30, P.get()), 0);
        for (unsigned short v : img)
            ASSERT_EQ(v, 0);
    }
    // Bokeh light with "Leuchten" 0 gives the source back up to the float conversion.
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {0.0f, 0.8f, 0.5f, 0.0f, 0.2f, 0.5f});
        const Image input = Noise(40, 30);
        Image img = input;
        ASSERT_EQ(RunKernel("MP_calcPixelBokehLight", img, img, 40, 30, P.get()), 0);
        for (size_t i = 0; i < img.size(); ++i)
            ASSERT_LE(std::abs(input[i] - img[i]), 1);
    }
}

TEST_F(Bokeh, ProgressRunsTwiceOverTheSpan)
{
    // A single thread makes the order of the posted values predictable.
    MP_UI_SetIdealThreadCount(1);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f, 0.3f, 0.5f, 0.25f, 0.5f, 0.5f});
    const int w = 10, h = 300; // working image 4 x 120: one band, then four on the full height
    Image img = Noise(w, h);
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelBokehBlur", w, h, img.data(), img.data(), 6, 6, P.get(), 2,
                                  0.2f, 0.5f),
              0);
    std::vector<float> values;
    for (const Post& p : Posts())
        values.push_back(p.value);
    // The span starts at 0.2 and is 0.5 long. The working image's single band posts its end, 0.7,
    // at once; the full-height phase then starts over and posts after each 75 of 300 rows: 0.325,
    // 0.45, 0.575, 0.7.
    const std::vector<float> expect = {0.7f, 0.2f + 75.0f / 300.0f * 0.5f, 0.2f + 150.0f / 300.0f * 0.5f,
                                       0.2f + 225.0f / 300.0f * 0.5f, 0.7f};
    ASSERT_EQ(values.size(), expect.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_FLOAT_EQ(values[i], expect[i]) << i;
}

TEST_F(Bokeh, UnreadableAperturesAreRefused)
{
    const struct
    {
        // In turn: no texels at all, too few bytes per texel, one column too wide, and too many
        // bytes per texel. The width of 256 fails although its 6-byte texels are right, because
        // the extents are bytes.
        int w, h, itemSize;
    } apertures[] = {{0, 0, 0}, {64, 64, 3}, {256, 8, 6}, {64, 64, 8}};
    for (const auto& s : apertures)
    {
        if (s.itemSize == 0)
            MP_UI_AllocTextureData(70, 0, 0, 6, 0);
        else
            MP_UI_AllocTextureData(70, s.w, s.h, s.itemSize, 0);
        ParamsPtr P = MakeParams();
        // Type 2/31 selects slot 70, the one filled above.
        Sliders(P.get(), {2.0f / 31.0f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f});
        Image src = Noise(20, 20), dst(src.size(), 31);
        const Image before = dst;
        EXPECT_EQ(RunKernel("MP_calcPixelBokehBlur", src, dst, 20, 20, P.get()), -1)
            << s.w << " " << s.itemSize;
        EXPECT_EQ(dst, before);
    }
    // 255 texels wide is the widest aperture the byte extents can hold.
    PutAperture(70, Shape::Disc, 255);
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {2.0f / 31.0f, 0.2f, 0.5f, 0.25f, 0.5f, 0.5f});
    Image img = Noise(20, 20);
    EXPECT_EQ(RunKernel("MP_calcPixelBokehBlur", img, img, 20, 20, P.get()), 0);
}
} // namespace
