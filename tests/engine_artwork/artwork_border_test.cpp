// The frame against a reference written from its formula, pixel by pixel, and the frame widths,
// square corners and all-frame cases.
#include <cmath>

#include "artwork_tonelooks_support.h"

using namespace ftest;
using arttone::Pixel;

namespace
{
class ArtBorder : public FilterTest
{
};

struct Frame
{
    // round and breadth are slider values; r, g and b are the frame colour, with 1 as full scale.
    float round, breadth, r, g, b;
};

void SetFrame(MP_Params* P, const Frame& f)
{
    Sliders(P, {f.round, f.breadth});
    P->p[2][2] = f.r;
    P->p[2][3] = f.g;
    P->p[2][4] = f.b;
}

Image RefBorder(const Image& in, int w, int h, const Frame& f)
{
    // Over round 0 to 1 the corner exponent q runs from 0.1 to 0.35. The frame width wd is a
    // fraction: breadth 0.05 gives 0.017.
    const float q = 0.25f * f.round + 0.1f, wd = f.breadth * 0.32f + 0.001f;
    const float W = static_cast<float>(w), H = static_cast<float>(h), M = std::min(W, H);
    const float colour[3] = {f.r, f.g, f.b};
    Image out(in.size());
    for (int y = 0; y < h; ++y)
    {
        // Distance to the nearer horizontal edge as a share of the height, less the frame width,
        // so it is negative inside the frame. W / M here and H / M for the columns make the frame
        // equally thick: at 3000 x 2000 and 0.017, 0.0255 of 2000 rows and 0.017 of 3000 columns
        // are both 51 pixels.
        const float by =
            0.5f - std::fabs((1.0f / H) * (H - 1.0f - static_cast<float>(y)) - 0.5f) - wd * W / M;
        for (int x = 0; x < w; ++x)
        {
            const float bx =
                0.5f - std::fabs((1.0f / W) * (W - 1.0f - static_cast<float>(x)) - 0.5f) - wd * H / M;
            const unsigned short* s = Pixel(in, w, x, y);
            unsigned short* d = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c)
            {
                if (by < 0.0f || by > 1.0f || bx < 0.0f || bx > 1.0f)
                    d[c] = static_cast<unsigned short>(static_cast<int>(colour[c] * 65535.0f));
                else if (q <= 0.1f)
                    d[c] = s[c];
                else
                {
                    // bx is cut to an integer step before the power and by is not. The test
                    // compares exact samples, so this asymmetry has to stay.
                    const float t = std::pow(by, q) +
                                    std::pow(static_cast<float>(static_cast<int>(bx * 65535.0f)) * kInv, q);
                    float v = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
                    if (t >= 0.0f && t <= 1.0f)
                    {
                        // Three squarings make t to the eighth. Round 0.4 gives q = 0.2; at by =
                        // bx = 0.01 t is about 0.80 and v about 0.16, mostly frame colour, while t
                        // above 1 keeps the source.
                        v = t * t;
                        v = v * v;
                        v = v * v;
                    }
                    d[c] = static_cast<unsigned short>(
                        static_cast<int>(static_cast<float>(s[c]) * v + colour[c] * 65535.0f * (1.0f - v)));
                }
            }
        }
    }
    return out;
}

Image RunBorder(const Image& in, int w, int h, const Frame& f)
{
    ParamsPtr P = MakeParams();
    SetFrame(P.get(), f);
    // The destination starts at 1 throughout, so pixels the kernel left alone would show against
    // the reference.
    Image src = in, dst(in.size(), 1);
    EXPECT_EQ(RunKernel("MP_calcPixelBorder", src, dst, w, h, P.get()), 0);
    return dst;
}

bool IsFrame(const Image& img, int w, int x, int y, const unsigned short (&c)[3])
{
    const unsigned short* p = Pixel(img, w, x, y);
    return p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
}
} // namespace

TEST_F(ArtBorder, MatchesTheReference)
{
    const int shapes[][2] = {{1, 1}, {2, 9}, {41, 30}, {30, 41}, {120, 16}};
    // Rounded, fully rounded, square (round 0 takes the plain copy branch) and breadth 0, which
    // still leaves a width of 0.001.
    const Frame frames[] = {{0.4f, 0.05f, 1.0f, 1.0f, 1.0f},
                            {1.0f, 0.3f, 0.2f, 0.5f, 0.9f},
                            {0.0f, 0.1f, 0.0f, 0.3f, 0.6f},
                            {0.7f, 0.0f, 0.5f, 0.5f, 0.5f}};
    for (const auto& shape : shapes)
        for (int threads : {1, 8})
            for (const Frame& f : frames)
            {
                // The reference runs on one thread, so equality at both counts also shows that the
                // split into parts leaves no trace.
                MP_UI_SetIdealThreadCount(threads);
                const int w = shape[0], h = shape[1];
                const Image in = Noise(w, h, static_cast<unsigned>(w * 3 + h));
                EXPECT_EQ(RunBorder(in, w, h, f), RefBorder(in, w, h, f))
                    << w << "x" << h << " threads " << threads << " round " << f.round << " breadth "
                    << f.breadth;
            }
}

// 3000 x 2000 with "Breite" 5 % (w = 0.017): 0.017 * 3000 = 51 pixels on every side; with "Rundung" 0
// the corners are square and the inside is the source unchanged.
TEST_F(ArtBorder, EqualFrameOnEverySideAndSquareCornersCopyTheInside)
{
    MP_UI_SetIdealThreadCount(4);
    const int w = 3000, h = 2000;
    const Image in = Constant(w, h, 1000, 2000, 3000);
    const Frame f{0.0f, 0.05f, 1.0f, 0.0f, 0.5f};
    const Image out = RunBorder(in, w, h, f);
    const unsigned short frame[3] = {65535, 0, 32767};
    auto run = [&](int x, int y, int dx, int dy)
    {
        int n = 0;
        // There is no bounds test: the walk ends because the inside has another colour than the
        // frame.
        while (IsFrame(out, w, x, y, frame))
        {
            ++n;
            x += dx;
            y += dy;
        }
        return n;
    };
    // The distance is (y + 1) / H at the top but (H - 1 - y) / H at the bottom, and likewise for
    // columns, so opposite sides can differ by a pixel.
    EXPECT_NEAR(run(0, h / 2, 1, 0), 51, 1) << "left";
    EXPECT_NEAR(run(w - 1, h / 2, -1, 0), 51, 1) << "right";
    EXPECT_NEAR(run(w / 2, 0, 0, 1), 51, 1) << "top";
    EXPECT_NEAR(run(w / 2, h - 1, 0, -1), 51, 1) << "bottom";
    size_t inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (IsFrame(out, w, x, y, frame))
                continue;
            ++inside;
            const unsigned short* p = Pixel(out, w, x, y);
            ASSERT_TRUE(p[0] == 1000 && p[1] == 2000 && p[2] == 3000) << x << "," << y;
        }
    // About 2898 x 1898 pixels should remain. The looser limit rules out a picture that is nearly
    // all frame, where the loop above would have checked little.
    EXPECT_GT(inside, static_cast<size_t>(2800 * 1800));
}

// A frame so wide that it covers every row of a wide picture: all frame colour.
TEST_F(ArtBorder, FrameWiderThanHalfThePictureCoversEverything)
{
    const int w = 320, h = 100;
    // The width is 0.321, and times 320 / 100 that is 1.03 of the height, more than the 0.5 that a
    // row can be away from an edge.
    const Image out = RunBorder(Noise(w, h), w, h, {0.4f, 1.0f, 0.25f, 0.5f, 0.75f});
    const unsigned short frame[3] = {Sample(0.25f), Sample(0.5f), Sample(0.75f)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_TRUE(IsFrame(out, w, x, y, frame)) << x << "," << y;
}

// A frame colour outside 0..1 from a broken preset is stored as the nearest sample, not wrapped.
TEST_F(ArtBorder, FrameColourOutsideTheRangeIsLimited)
{
    // Pixel 0 lies in the frame. RefBorder cannot serve here: a colour of 2.0 becomes 131070,
    // which wraps to 65534 in 16 bits.
    const Image out = RunBorder(Noise(8, 8), 8, 8, {0.5f, 1.0f, 2.0f, -1.0f, std::nanf("")});
    EXPECT_EQ(out[0], 65535);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
}
