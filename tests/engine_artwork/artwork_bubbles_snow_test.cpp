// Soap bubbles, air bubbles and snow against references written from their draws, on small synthetic
// sprites in the texture slots.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "filter_support.h"
#include "artwork_sprites.h"

namespace artwork_bubbles_snow_test
{
using namespace ftest;

namespace
{
// Index of a pixel's first sample: x = 2, y = 1 at width 40 gives (40 + 2) * 3 = 126.
size_t At(int x, int y, int w)
{
    return (static_cast<size_t>(y) * w + x) * 3;
}

// Remainder that stays in 0 to n - 1 for negative v too, where % alone would not: Mod(-1, 60) is
// 59.
int Mod(int v, int n)
{
    return ((v % n) + n) % n;
}

struct BubbleCase
{
    // Four slider values, then the emitter centre as fractions of width and height, and the
    // preview scaling factor that multiplies the radii.
    float density, size, intensity, emitter, px, py, psf;
};

const unsigned short* Slot(int slot)
{
    return static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot));
}

// Draws into its own copy of the source and returns it. The random numbers must be taken in just
// this order and number, seven for an air bubble and four for a soap bubble, because one more or
// less would shift the draws of the bubbles that follow.
Image RefBubbles(Image img, int W, int H, const BubbleCase& c, bool air, bool pano)
{
    const int tw = MP_UI_GetTextureSizeX(atest::kBubbleSlot), th = MP_UI_GetTextureSizeY(atest::kBubbleSlot);
    // Density 0 still gives 10 bubbles; 0.495 gives 500.
    const int n = static_cast<int>((0.01f + 0.99f * c.density) * 1000.0f);
    const float s = 0.01f + 0.99f * c.size;
    // A weight in steps of 1/16384: intensity 0.5 gives 8191, so a texel of 40000 adds 19997.
    const int k = static_cast<int>(c.intensity * 16383.0f);
    const float e = air ? 0.5f * c.emitter : c.emitter;
    atest::Lcg rng(air ? 0x12345678u : 0x86315279u);
    auto spread = [](int r) { return static_cast<float>(r % 2048) / 2047.0f - 0.5f; };
    for (int b = 0; b < n; ++b)
    {
        int R, bx, by;
        if (air)
        {
            // Separate variables fix the order of the draws; calls inside one expression could be
            // evaluated in another order.
            const int r1 = rng.Next(), r2 = rng.Next(), r3 = rng.Next(), r4 = rng.Next(), r5 = rng.Next();
            float x = spread(r1) * e + c.px, y = spread(r2) * e + c.py;
            float dx = spread(r3) * 0.002f, dy = (static_cast<float>(r4 % 2048) / 2047.0f + 0.1f) * 0.001f;
            // r5 % 256 is the bubble's age in steps. The sideways drift shrinks by 1 % a step
            // while the rise grows by 0.0001, so after 255 steps y has fallen by more than 3.2
            // picture heights.
            for (int i = 0; i < r5 % 256; ++i)
            {
                x += dx;
                y -= dy;
                dx *= 0.99f;
                dy += 0.0001f;
            }
            R = static_cast<int>(static_cast<float>(rng.Next() % 256) / 256.0f * s * c.psf *
                                 static_cast<float>(tw));
            bx = static_cast<int>(static_cast<float>(W) * x);
            by = static_cast<int>(static_cast<float>(H) * y);
        }
        else
        {
            const int r1 = rng.Next(), r2 = rng.Next(), r3 = rng.Next();
            // Twice the air bubble's radius for the same draw: 128 with s = 1, a factor of 1 and
            // 16 texels gives 16 here and 8 there.
            R = static_cast<int>(static_cast<float>(r3 % 256) / 256.0f * s * c.psf * static_cast<float>(tw) *
                                 2.0f);
            bx = static_cast<int>((spread(r1) * e + c.px) * static_cast<float>(W));
            by = static_cast<int>((spread(r2) * e + c.py) * static_cast<float>(H));
        }
        // Drawn before the skip below, so a bubble too small to show still uses its full number of
        // draws.
        const unsigned short* tex = Slot(atest::kBubbleSlot + rng.Next() % 6);
        // A zero radius would also be a division by zero in the two scales.
        if (R == 0)
            continue;
        const float sx = static_cast<float>(tw / 2 - 1) / static_cast<float>(R);
        const float sy = static_cast<float>(th / 2 - 1) / static_cast<float>(R);
        for (int y = by - R; y <= by + R; ++y)
        {
            if (y < 0 || y >= H)
                continue;
            const int off = static_cast<int>(static_cast<float>(y - by) * sy);
            // Soap sprites are read upside down: with th = 16, offsets -7 to 7 give rows 14 to 0,
            // against 1 to 15 for air.
            const int ty = air ? th / 2 + off : (th - 1 - th / 2) - off;
            if (ty < 0 || ty >= th)
                continue;
            for (int x = bx - R; x <= bx + R; ++x)
            {
                // Only columns wrap; rows outside the picture were dropped above. In panorama mode
                // a bubble wider than the picture meets the same column more than once and adds to
                // it each time.
                const int px = pano ? Mod(x, W) : x;
                if (px < 0 || px >= W)
                    continue;
                const int tx = tw / 2 + static_cast<int>(static_cast<float>(x - bx) * sx);
                if (tx < 0 || tx >= tw)
                    continue;
                const unsigned short* t = tex + (static_cast<size_t>(ty) * tw + tx) * 3;
                unsigned short* p = &img[At(px, y, W)];
                const int grey = (t[0] + 2 * t[1] + t[2]) >> 2;
                // Texels this dark count as empty for air bubbles, which add one grey to the three
                // channels. Soap bubbles add the sprite's own colours and have no such limit.
                if (air && grey <= 128)
                    continue;
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = static_cast<unsigned short>(
                        std::min(65535, p[ch] + ((air ? grey : t[ch]) * k >> 14)));
            }
        }
    }
    return img;
}

ParamsPtr BubbleParams(const BubbleCase& c)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.density, c.size, c.intensity, c.emitter});
    // The emitter centre is not among the sliders but in row 4 of the parameters.
    P->p[4][0] = c.px;
    P->p[4][1] = c.py;
    P->previewscalingfactor = c.psf;
    return P;
}

struct SnowCase
{
    float density, size, intensity, psf;
};

int SnowFlakesPerLayer(const SnowCase& c)
{
    // The preview factor scales the count as well: density 0 gives 400 flakes at factor 1, and 1
    // flake (1.2 cut off) at 0.003.
    return static_cast<int>((0.01f + 0.99f * c.density) * 40000.0f * c.psf);
}

// Draws ten layers with twelve random numbers per flake. A flake is the sum of three products,
// each of a pattern from cell column 8 and a shape from columns 0 to 7 in the row of its size
// class, with a drawn weight. That needs a sheet of 9 x 10 cells of 64 texels.
Image RefSnow(Image img, int W, int H, const SnowCase& c)
{
    const unsigned short* sheet = Slot(atest::kSnowSlot);
    const int tw = MP_UI_GetTextureSizeX(atest::kSnowSlot);
    // Only the green sample is read, halved to 15 bits so that the product of two fits in an int.
    auto G = [&](int cellX, int cellY, int kx, int ky)
    { return sheet[((static_cast<size_t>(cellY) * 64 + ky) * tw + cellX * 64 + kx) * 3 + 1] >> 1; };
    const int flakes = SnowFlakesPerLayer(c);
    const float s = 0.01f + 0.99f * c.size, f = c.intensity * 5.065918e-6f;
    atest::Lcg rng(0x12345678u);
    for (int t = 0; t < 10; ++t)
        for (int i = 0; i < flakes; ++i)
        {
            // Index 0 stays unused, so that the indices are the draw numbers.
            int r[13];
            for (int j = 1; j <= 12; ++j)
                r[j] = rng.Next();
            // Layer 0 stays in class 9, the smallest flakes; later layers can reach lower classes.
            // With t = 9, factor 1.5, a fraction of 0.9 and s = 1 the result would be 9 - 12, and
            // it is held at 0 to stay on the sheet.
            const int K = std::min(
                9, std::max(0, 9 - static_cast<int>(static_cast<float>(t) * c.psf *
                                                    static_cast<float>(r[1] % 32768) / 32768.0f * s)));
            // Margin cut from the cell: class 9 keeps texels 27 to 36, ten pixels across, and
            // class 0 the full 64.
            const int o = 3 * K;
            const int shape[3] = {r[2] % 8, r[3] % 8, r[4] % 8}, mod[3] = {r[5] % 10, r[6] % 10, r[7] % 10};
            // A draw of 32767 at intensity 1 weighs 2719 out of 16384, about a sixth.
            const int wt[3] = {static_cast<int>(static_cast<float>(r[8]) * f * 16384.0f),
                               static_cast<int>(static_cast<float>(r[9]) * f * 16384.0f),
                               static_cast<int>(static_cast<float>(r[10]) * f * 16384.0f)};
            // The 64-bit product cannot overflow on wide pictures. A draw of 16384 at width 70
            // gives column 35.
            const int x0 = static_cast<int>(static_cast<long long>(r[11]) * W / 32768);
            const int y0 = static_cast<int>(static_cast<long long>(r[12]) * H / 32768);
            for (int ky = o; ky <= 63 - o; ++ky)
                for (int kx = o; kx <= 63 - o; ++kx)
                {
                    int add = 0;
                    for (int q = 0; q < 3; ++q)
                        add += (((G(8, mod[q], kx, ky) * G(shape[q], K, kx, ky)) >> 14) * wt[q]) >> 14;
                    // Flakes wrap at both edges, whatever the panorama mode. On a 1 x 1 picture
                    // the whole flake lands on one pixel, so the sum is limited at each addition.
                    unsigned short* p = &img[At(Mod(x0 + kx, W), Mod(y0 + ky, H), W)];
                    for (int ch = 0; ch < 3; ++ch)
                        p[ch] = static_cast<unsigned short>(std::min(65535, p[ch] + add));
                }
        }
    return img;
}

ParamsPtr SnowParams(const SnowCase& c)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.density, c.size, c.intensity});
    P->previewscalingfactor = c.psf;
    return P;
}

// Installs the sprites after the base set-up and frees them before the base tear-down, so that
// they live within its span.
class Sprites : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        atest::InstallBubbleSprites();
        atest::InstallSnowSheet();
    }
    void TearDown() override
    {
        atest::FreeSpriteSlots();
        FilterTest::TearDown();
    }
};

const char* Name(bool air)
{
    return air ? "MP_calcPixelAirBubbles" : "MP_calcPixelSoapBubbles";
}
} // namespace

TEST_F(Sprites, BubblesMatchTheGeneratorReference)
{
    // Centred and corner emitters, bubbles larger than the picture, panorama on and off.
    const BubbleCase cases[] = {{0.495f, 0.8f, 0.5f, 0.85f, 0.5f, 0.5f, 1.0f},
                                {0.1f, 1.0f, 1.0f, 0.3f, 0.02f, 0.9f, 0.7f},
                                {0.05f, 0.5f, 0.7f, 1.0f, 0.95f, 0.1f, 1.0f}};
    const int shapes[][2] = {{40, 30}, {9, 50}, {1, 1}};
    for (bool air : {false, true})
        for (int pano : {0, 1})
            for (const auto& shape : shapes)
                for (const BubbleCase& c : cases)
                {
                    MP_UI_SetPanoramaMode(pano);
                    const int w = shape[0], h = shape[1];
                    const Image src = Noise(w, h, static_cast<unsigned>(w * 3 + h));
                    ParamsPtr P = BubbleParams(c);
                    // The kernel writes to a separate picture filled with 8, so that a pixel it
                    // skipped would differ from the reference.
                    Image in = src, dst(src.size(), 8);
                    ASSERT_EQ(RunKernel(Name(air), in, dst, w, h, P.get()), 0);
                    EXPECT_EQ(dst, RefBubbles(src, w, h, c, air, pano != 0))
                        << Name(air) << " " << w << "x" << h << " pano " << pano << " x " << c.px;
                }
}

TEST_F(Sprites, ZeroDensityDrawsTenBubblesAndZeroSizeDrawsNothing)
{
    for (bool air : {false, true})
    {
        ParamsPtr P = BubbleParams({0.0f, 0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f});
        Image img = Noise(20, 20);
        ASSERT_EQ(RunKernel(Name(air), img, img, 20, 20, P.get()), 0);
        atest::Lcg rng(air ? 0x12345678u : 0x86315279u);
        // Ten bubbles at four or seven draws each. Equal states at the end show that the kernel
        // took just as many, also for a bubble whose radius came out as 0.
        for (int i = 0; i < 10 * (air ? 7 : 4); ++i)
            rng.Next();
        EXPECT_EQ(static_cast<uint32_t>(MP_UI_GetRandomSeed()), rng.state) << Name(air);

        // Size 0 on 16-texel sprites: every radius truncates to 0.
        ParamsPtr Q = BubbleParams({1.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f});
        const Image src = Noise(20, 20, 3);
        Image dst = src;
        ASSERT_EQ(RunKernel(Name(air), dst, dst, 20, 20, Q.get()), 0);
        EXPECT_EQ(dst, src) << Name(air);
    }
}

TEST_F(Sprites, PanoramaWrapsBubbleColumnsToTheOtherSide)
{
    // Every soap bubble sits on the left edge (no spread); only panorama mode lights the right edge.
    const int w = 60, h = 20;
    const Image src = Constant(w, h, 1000, 1000, 1000);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        // Emitter 0 and px 0 put the centres in column 0. The radius is at most 31 on 16-texel
        // sprites, so column 59 can only be reached by wrapping x = -1.
        ParamsPtr P = BubbleParams({0.2f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f});
        Image img = src;
        ASSERT_EQ(RunKernel(Name(false), img, img, w, h, P.get()), 0);
        bool rightLit = false;
        for (int y = 0; y < h; ++y)
            rightLit |= img[At(w - 1, y, w) + 1] != 1000;
        EXPECT_EQ(rightLit, pano != 0);
    }
}

TEST_F(Sprites, SaturatedPixelsStayAtFullScale)
{
    const int w = 16, h = 12;
    const Image white = Constant(w, h, 65535, 65535, 65535);
    for (const char* name : {"MP_calcPixelSoapBubbles", "MP_calcPixelAirBubbles", "MP_calcPixelSnow"})
    {
        // Snow at a small preview factor: a few hundred flakes.
        const bool snow = std::string(name) == "MP_calcPixelSnow";
        // Density, size and intensity stand in the same slider places as in SnowParams, so one
        // parameter builder serves the three kernels.
        ParamsPtr P = BubbleParams({0.8f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, snow ? 0.05f : 1.0f});
        Image img = white;
        ASSERT_EQ(RunKernel(name, img, img, w, h, P.get()), 0);
        // An addition that wrapped in 16 bits instead of stopping at 65535 would leave dark pixels
        // here.
        EXPECT_EQ(img, white) << name;
    }
}

TEST_F(Sprites, SnowMatchesTheGeneratorReferenceAndWrapsBothWays)
{
    // One flake per layer (its twelve draws checked through the picture), bigger flakes in later
    // layers, pictures smaller than a flake, and preview factors that would ask for size classes
    // beyond the sheet (held to the largest).
    const SnowCase cases[] = {{0.0f, 0.5f, 0.75f, 0.003f},
                              {0.3f, 0.8f, 0.9f, 0.01f},
                              {0.0f, 1.0f, 1.0f, 0.3f},
                              {0.0f, 1.0f, 0.4f, 1.5f}};
    const int shapes[][2] = {{70, 40}, {8, 6}, {1, 1}};
    for (const auto& shape : shapes)
        for (const SnowCase& c : cases)
        {
            const int w = shape[0], h = shape[1];
            // The large-class case costs the same on any picture: once is enough.
            if (c.psf > 1.0f && w != 8)
                continue;
            const Image src = Noise(w, h, static_cast<unsigned>(w + h));
            ParamsPtr P = SnowParams(c);
            Image in = src, dst(src.size(), 2);
            ASSERT_EQ(RunKernel("MP_calcPixelSnow", in, dst, w, h, P.get()), 0);
            EXPECT_EQ(dst, RefSnow(src, w, h, c)) << w << "x" << h << " psf " << c.psf;
            atest::Lcg rng(0x12345678u);
            // Ten layers of twelve draws: the second case has 122 flakes a layer, so 14640 draws
            // in all.
            for (int i = 0; i < 10 * 12 * SnowFlakesPerLayer(c); ++i)
                rng.Next();
            EXPECT_EQ(static_cast<uint32_t>(MP_UI_GetRandomSeed()), rng.state);
        }
}

TEST_F(Sprites, SnowPostsProgressAfterEachLayer)
{
    ParamsPtr P = SnowParams({0.0f, 0.5f, 0.75f, 0.003f});
    Image img = Noise(10, 10);
    ASSERT_EQ(
        MP_UI_executeKernel("MP_calcPixelSnow", 10, 10, img.data(), img.data(), 6, 6, P.get(), 2, 0.1f, 0.9f),
        0);
    // ASSERT, because the loop below indexes ten posts.
    ASSERT_EQ(Posts().size(), 10u);
    // The steps run evenly from the start 0.1 over the span 0.9: 0.1 after the first layer, 0.4
    // after the fourth, 1.0 after the last.
    for (int t = 0; t < 10; ++t)
        EXPECT_FLOAT_EQ(Posts()[t].value, 0.1f + static_cast<float>(t) / 9.0f * 0.9f);
}

TEST_F(Sprites, MismatchedOrMissingTexturesPassTheSourceOn)
{
    const int w = 20, h = 15;
    const Image src = Noise(w, h, 6);
    struct Case
    {
        const char* what;
        // A plain function pointer is enough since the lambdas capture nothing. A null name fills
        // the second place where only the snow kernel is concerned.
        void (*spoil)();
        const char* names[2];
    };
    // One unfit slot of the six is enough to stop the bubbles. The sheet sizes 575 and 639 are one
    // texel short of the 9 x 64 and 10 x 64 that the cells need.
    const Case cases[] = {
        {"bubble slot 43 of another size",
         [] { atest::FillSlot16(43, 17, 16, 5); },
         {"MP_calcPixelSoapBubbles", "MP_calcPixelAirBubbles"}},
        {"bubble slot 41 of 8-bit texels",
         [] { MP_UI_AllocTextureData(41, 16, 16, 3, 0); },
         {"MP_calcPixelSoapBubbles", "MP_calcPixelAirBubbles"}},
        {"bubble slot 45 empty",
         [] { MP_UI_FreeTextureData(45); },
         {"MP_calcPixelSoapBubbles", "MP_calcPixelAirBubbles"}},
        {"snow sheet too narrow", [] { atest::InstallSnowSheet(575, 640); }, {"MP_calcPixelSnow", nullptr}},
        {"snow sheet too low", [] { atest::InstallSnowSheet(576, 639); }, {"MP_calcPixelSnow", nullptr}},
        {"snow sheet of 8-bit texels",
         [] { atest::InstallSnowSheet(576, 640, 3); },
         {"MP_calcPixelSnow", nullptr}},
        {"snow sheet empty", [] { MP_UI_FreeTextureData(atest::kSnowSlot); }, {"MP_calcPixelSnow", nullptr}},
    };
    for (const Case& c : cases)
    {
        // Both sets are installed again for each case, since the case before has spoiled one of
        // them.
        atest::InstallBubbleSprites();
        atest::InstallSnowSheet();
        c.spoil();
        for (const char* name : c.names)
        {
            if (!name)
                continue;
            const bool snow = std::string(name) == "MP_calcPixelSnow";
            ParamsPtr P = BubbleParams({0.5f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, snow ? 0.05f : 1.0f});
            // The fill of 77 tells a real copy of the source from a destination that was left
            // alone.
            Image in = src, dst(src.size(), 77);
            ASSERT_EQ(RunKernel(name, in, dst, w, h, P.get()), 0) << c.what;
            EXPECT_EQ(dst, src) << name << ": " << c.what;
            EXPECT_EQ(in, src) << name << ": " << c.what;
        }
    }
}
} // namespace artwork_bubbles_snow_test
