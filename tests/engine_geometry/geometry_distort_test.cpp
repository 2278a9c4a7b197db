// Magnet, twirl, the mirrors, the glass pane, lens correction and the chromatic shift against
// references written from their formulas, with the cases that show each one's behaviour: exact copies
// at neutral settings, the magnet's largest push, the mirror blend and its float round trip, the pane
// that clamps instead of going black, lens correction about the image centre, fringes from unequal
// channel factors and the photo styles' direct call.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geometry_support.h"

using namespace gtest_geo;

namespace
{
// Fixture for the formula tests. Slot 2 must hold the pane's texture before a test starts, because
// both the glass filter and GlassRef read it.
class GeometryDistort : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        FillGlassTexture();
    }
};

// The float round trip of a sample: (int)(v * (1/65535) * 65535).
unsigned short RoundTrip(unsigned short v)
{
    // The product can land just under the whole number, and the cast cuts instead of rounding, so
    // some values come back one lower. Filters that compute in floats lose that unit even where
    // they change nothing, so their expected copies go through here.
    return static_cast<unsigned short>(static_cast<int>(static_cast<float>(v) * kInv * 65535.0f));
}

// Runs one filter on a copy of the input with a fresh block. A non-zero return is recorded with
// EXPECT, so the image still comes back and the caller's comparison fails as well.
Image RunFilter(const char* name, const Image& input, int w, int h, const std::function<void(MP_Params*)>& setup)
{
    ParamsPtr P = MakeParams();
    setup(P.get());
    Image src = input, dst(input.size(), 1);
    EXPECT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0) << name;
    return dst;
}

// Sets the first two floats of the position row. It has to come after any code that fills column 0
// of the same row, since p[row][0] is shared with the slider layout.
void DistortPosition(MP_Params* P, int row, float x, float y)
{
    P->p[row][0] = x;
    P->p[row][1] = y;
}

// Strength 0.5 gives s = 0, and the ends give -0.05 and 0.05. The radius R is the size slider
// times the shorter side. The returned function keeps a reference to the image, so the image must
// outlive it; the derived numbers are copied.
PixelRef MagnetRef(const Image& in, int w, int h, float p0, float p1, float p2, float ux, float uy)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float s = (p0 * 2.0f - 1.0f) * 0.05f, R = std::min(W, H) * p1, iz = 1.0f / (1.0f + p2);
    const float cx = W * ux, cy = H * uy;
    return [&in, w, h, s, R, iz, cx, cy](int x, int y, unsigned short* o)
    {
        const float dx = cx - x, dy = cy - y, e = dx * dx + dy * dy;
        float X = static_cast<float>(x), Y = static_cast<float>(y);
        // The test for e > 0 keeps the centre out of the division by d. It also covers R = 0: then
        // no e satisfies both conditions and 1 / R is not evaluated.
        if (e <= R * R && e > 0.0f)
        {
            const float d = sqrtf(e);
            // u is 1 at the centre, 0 at half the radius and 1 again at the rim. With the eighth
            // power the push is zero at both ends and nearly flat between them, with its peak R *
            // s at d = R / 2, so the picture has no seam at the rim.
            const float u = std::fabs((d * (1.0f / R) - 0.5f) * 2.0f);
            const float u8 = ((u * u) * (u * u)) * ((u * u) * (u * u));
            const float g = (1.0f - u8) * (R * s);
            // dx and dy point from the pixel to the centre. A positive s therefore samples nearer
            // to the centre, which enlarges the content, and a negative s samples farther out.
            X = x + dx / d * g;
            Y = y + dy / d * g;
        }
        // The zoom is applied to the pushed position, about the chosen centre and not the image
        // centre. Positions that leave the picture give black.
        FetchOrBlack(in, w, h, (X - cx) * iz + cx, (Y - cy) * iz + cy, o);
    };
}

// The added 0.001 keeps the radius L above zero at slider 0. Slider p1 = 0.5 gives no twist and
// the two ends turn in opposite directions. The factor 0.9995 in q shrinks the sampling radius
// slightly even without zoom, so this filter has no setting that is an exact copy by formula.
PixelRef TwirlRef(const Image& in, int w, int h, float p0, float p1, float p2, float ux, float uy)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float L = std::min(W, H) * (p0 + 0.001f) * 0.5f, tau = (1.0f - p1 - 0.5f) * 0.01f;
    const float q = (1.0f / (1.0f + p2)) * 0.9995f, cx = W * ux, cy = H * uy;
    return [&in, w, h, L, tau, q, cx, cy](int x, int y, unsigned short* o)
    {
        const float dx = x - cx, dy = y - cy;
        float theta = atan2f(dy, dx) - 1.5707964f;
        const float r = sqrtf(dx * dx + dy * dy);
        // The added angle is zero at the centre and fades to zero with the square of 1 - r / L at
        // the rim, so the twisted disc joins the rest smoothly. It is largest at r = L / 3. Pixels
        // at r >= L are not turned.
        if (L > r)
            theta = theta + tau * r * (1.0f - r / L) * (1.0f - r / L);
        // The angle becomes one of 65536 table steps, so the reference has to use the same table
        // as the filter: sinf and cosf would differ in the last bits. Adding 16384 is a quarter
        // turn, with the mask wrapping the index. As theta was reduced by a quarter turn, -sine
        // gives the x part and cosine the y part.
        const int k = Index16(theta);
        const std::vector<float>& T = HorizonSine();
        FetchOrBlack(in, w, h, -T[k] * r * q + cx, T[(k + 16384) & 0xFFFF] * r * q + cy, o);
    };
}

// HorMirror (horizontal = true) or VerMirror.
PixelRef MirrorRef(const Image& in, int w, int h, float p0, float axisPos, bool horizontal)
{
    // m runs from -1 to 1 and its sign picks the side that is overwritten. The axis is cut to a
    // whole column or row: width 20 at 0.25 gives a = 5.
    const float m = p0 * 2.0f - 1.0f;
    const int a = horizontal ? static_cast<int>(w * axisPos) : static_cast<int>(h * axisPos);
    return [&in, w, h, m, a, horizontal](int x, int y, unsigned short* o)
    {
        const int t = horizontal ? x : y, size = horizontal ? w : h;
        // The position mirrored at the axis: with a = 5, column 8 reads column 2. It can fall
        // outside the picture on either side.
        const int j = 2 * a - t;
        const unsigned short* own = At(in, w, x, y);
        float wo = 1.0f, wm = 0.0f;
        // A negative m blends into the part before the axis and needs j below the size; a positive
        // m blends into the part after it and needs j at least 0. The axis itself meets neither
        // condition and keeps its own pixel. The two weights add up to 1.
        if (m < 0.0f && t < a && j < size)
        {
            wo = m + 1.0f;
            wm = -m;
        }
        else if (m > 0.0f && t > a && j >= 0)
        {
            wo = 1.0f - m;
            wm = m;
        }
        for (int c = 0; c < 3; ++c)
        {
            float v = own[c] * kInv;
            // With no mirror weight j may lie outside the image, so the mirrored sample must not
            // be looked up at all.
            if (wm != 0.0f)
            {
                const unsigned short* mir = horizontal ? At(in, w, j, y) : At(in, w, x, j);
                v = own[c] * kInv * wo + mir[c] * kInv * wm;
            }
            o[c] = static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
        }
    };
}

// Texture size and pointer are taken when the reference is built, so slot 2 has to stay as it is
// until the reference has been evaluated. S lets between 0.1 and 2.6 texture widths span the
// picture, laid out from the picture's centre.
PixelRef GlassRef(const Image& in, int w, int h, float p0, float b, float lxp, float lyp)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const int tw = MP_UI_GetTextureSizeX(2), th = MP_UI_GetTextureSizeY(2);
    const uint16_t* tex = static_cast<const uint16_t*>(MP_UI_GetTexturePointer(2));
    const float S = p0 * 2.5f + 0.1f, kx = tw * S / W, ky = th * S / H;
    const float lx = lxp - 0.5f, ly = lyp - 0.5f;
    return [&in, w, h, W, H, tw, th, tex, kx, ky, b, lx, ly](int x, int y, unsigned short* o)
    {
        const MP_float3 t = MP_tex2D16intBilinearSeemless(tw, th, tex, x * kx - 0.5f * W * kx, y * ky - 0.5f * H * ky);
        // The first and third texture channels serve as the slope of the pane. A value of 0.5
        // gives slope 0, and the ends 0 and 1 give 2 and -2.
        const float nx = -(4.0f * t.x - 2.0f), ny = -(4.0f * t.z - 2.0f);
        const float c = lx * nx + ly * ny + 1.0f;
        const float n = lx * lx + ly * ly + 1.0f;
        // c is the dot product of the light (lx, ly, 1) and the normal (nx, ny, 1); divided by
        // both lengths it is the cosine between them. Less 0.5, f stays between -0.5 and 0.5, and
        // a surface turned away from the light gets the lowest value.
        const float f = c > 0.0f ? c / sqrtf((nx * nx + ny * ny + 1.0f) * n) - 0.5f : -0.5f;
        unsigned short col[3];
        // The shift is at most 2.5 percent of the width or height at b = 1, because the texture
        // value is centred on 0.5. With b = 0 the pixel reads its own position.
        Fetch14(in, w, h, x + (t.x - 0.5f) * (W * 0.05f * b), y + (t.z - 0.5f) * (H * 0.05f * b), col);
        // The shading grows with the square of b: at b = 1 the factor lies between 0.5 and 1.5, at
        // b = 0 it is exactly 1.
        const float k = b * b * f + 1.0f;
        for (int ch = 0; ch < 3; ++ch)
            o[ch] = Sample(k * (col[ch] * kInv));
    };
}

// What the lens slider turns into: sigma is the sign of its offset from 0.5 (0 means neutral),
// kappa the strength of the curvature, where smaller bends more, and zeta the zoom applied on top.
struct LensValues
{
    int sigma;
    float kappa, zeta;
};

// Worked at p0 = 1: d = 0.5, sigma = 1, D = 9.5, so kappa = 0.5, and t = 1 / 1.4, so zeta = 1.4.
// At p0 = 0 kappa is the same and zeta is 1 / 1.4. At 0.5 D is 0, so kappa = 10 and zeta = 1.
LensValues Lens(float p0)
{
    const float d = p0 - 0.5f;
    LensValues v{};
    v.sigma = d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
    // Adding and subtracting 0.5 cancels only in exact arithmetic. In floats it rounds, and the
    // comparison is bit for bit, so the expression must not be simplified.
    const float D = 9.5f * powf(std::fabs(v.sigma * powf(std::fabs(d) * 2.0f, 0.5f) * 0.5f + 0.5f - 0.5f) * 2.0f,
                                0.25f);
    v.kappa = 10.0f - D;
    const float t = 1.0f / (0.4f * powf(2.0f * std::fabs(d), 4.0f) + 1.0f);
    v.zeta = p0 > 0.5f ? 1.0f / t : t;
    return v;
}

PixelRef LensRef(const Image& in, int w, int h, float p0, float ux, float uy)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h), M = std::min(W, H);
    const LensValues L = Lens(p0);
    return [&in, w, h, W, H, M, L, ux, uy](int x, int y, unsigned short* o)
    {
        // xn is built by repeated addition, unlike yn, which is computed directly. The rounding
        // errors add up along the row, so x times the step would not give the same bits.
        float xn = (0.0f * (1.0f / W) - ux) * (W / M);
        for (int i = 0; i < x; ++i)
            xn += (1.0f / W) * (W / M);
        const float yn = (y * (1.0f / H) - uy) * (H / M);
        float f = 1.0f;
        if (L.sigma != 0)
        {
            // At the optical centre rho equals kappa and the factor is 1. Farther out it falls
            // below 1 for a positive sigma and rises above 1 for a negative one. Skipping this for
            // sigma = 0 keeps the neutral factor at exactly 1.
            const float rho = sqrtf(xn * xn + yn * yn + L.kappa * L.kappa);
            f = L.sigma > 0 ? L.kappa / rho : rho / L.kappa;
        }
        f *= L.zeta;
        // The distance that decides the factor is measured from the chosen optical centre, but the
        // scaling itself is about the image centre.
        const float sx = (x - W / 2.0f) * f + W / 2.0f, sy = f * (y - H / 2.0f) + H / 2.0f;
        // The upper limits are inclusive: at factor 1 the last column lands exactly on W - 1 and
        // must still be sampled instead of turning black.
        if (sx < 0.0f || sx > W - 1.0f || sy < 0.0f || sy > H - 1.0f)
            o[0] = o[1] = o[2] = 0;
        else
            Fetch14(in, w, h, sx, sy, o);
    };
}

// The chromatic shift with the three channel values a = (offset + 10) - K given directly.
PixelRef ChromaticRef(const Image& in, int w, int h, const float (&a)[3], float ux, float uy)
{
    const float W = static_cast<float>(w), H = static_cast<float>(h), M = std::min(W, H);
    // The three values are copied out of the array, because the returned function can outlive it:
    // the formula test fills an array in an inner block and evaluates the reference after that
    // block has ended.
    const float ar = a[0], ag = a[1], ab = a[2];
    return [&in, w, h, W, H, M, ar, ag, ab, ux, uy](int x, int y, unsigned short* o)
    {
        const float xn = (x * (1.0f / W) - ux) * (W / M), yn = (y * (1.0f / H) - uy) * (H / M);
        const float as[3] = {ar, ag, ab};
        for (int c = 0; c < 3; ++c)
        {
            // The factor is 1 at the optical centre and drops with distance, the faster the
            // smaller the channel value is. Channels with different values therefore read
            // different positions, which makes the colour fringes.
            const float f = as[c] / sqrtf(as[c] * as[c] + (xn * xn + yn * yn));
            const float sx = (x - W / 2.0f) * f + W / 2.0f, sy = (y - H / 2.0f) * f + H / 2.0f;
            // The casts cut toward zero, so a position of -0.4 counts as column 0 and is still
            // sampled. This differs from the lens reference, which turns any negative position
            // black.
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            unsigned short px[3];
            if (x0 < 0 || x0 >= w || y0 < 0 || y0 >= h)
                o[c] = 0;
            else
            {
                // The fetch yields all three channels, but only one is kept, as each channel has
                // its own position.
                Fetch14(in, w, h, sx, sy, px);
                o[c] = px[c];
            }
        }
    };
}

// Example: p0 = 1 gives K = 8.0010, so a slider at 1 becomes 0.24997 + 10 - 8.0010 = 2.24897 and
// one at 0 becomes 1.99900. The added 0.001 keeps K above zero, which the division needs at p0 =
// 0.
void ChromaticValues(float p0, float r, float g, float b, float (&a)[3])
{
    const float K = powf(p0 + 0.001f, 0.125f) * 8.0f;
    const float s[3] = {r, g, b};
    for (int c = 0; c < 3; ++c)
        a[c] = (s[c] * 0.25f / (K * 0.125f) + 10.0f) - K;
}
} // namespace

TEST_F(GeometryDistort, EveryFilterMatchesItsFormulaBitForBit)
{
    struct Case
    {
        const char* name;
        // Sliders left out of an entry are zero. The loop below writes all four to the block
        // whether or not the filter reads them.
        float v[4];
        float ux, uy;
    };
    // Slider values, then the position row.
    const Case cases[] = {
        {"MP_calcPixelMagnet", {0.9f, 0.6f, 0.2f}, 0.5f, 0.5f},
        {"MP_calcPixelMagnet", {0.0f, 1.0f, 0.0f}, 0.3f, 0.7f},
        {"MP_calcPixelTwirl", {0.7f, 0.9f, 0.1f}, 0.6f, 0.4f},
        {"MP_calcPixelTwirl", {1.0f, 0.0f, 0.0f}, 0.5f, 0.5f},
        {"MP_calcPixelHorMirror", {0.2f}, 0.6f, 0.3f},
        {"MP_calcPixelHorMirror", {1.0f}, 0.25f, 0.0f},
        {"MP_calcPixelVerMirror", {0.7f}, 0.0f, 0.45f},
        {"MP_calcPixelVerMirror", {0.0f}, 0.0f, 0.75f},
        {"MP_calcPixelGlasStruct", {0.2f, 0.5f}, 0.9f, 0.1f},
        {"MP_calcPixelGlasStruct", {1.0f, 1.0f}, 0.1f, 0.8f},
        {"MP_calcPixelLensCorrection", {1.0f}, 0.5f, 0.5f},
        {"MP_calcPixelLensCorrection", {0.1f}, 0.2f, 0.9f},
        {"MP_calcPixelLensCorrection", {0.65f}, 0.0f, 0.0f},
        {"MP_calcPixelChromaticMove", {0.3f, 1.0f, 0.0f, 0.0f}, 0.5f, 0.5f},
        {"MP_calcPixelChromaticMove", {0.9f, 0.2f, 0.6f, 1.0f}, 0.8f, 0.3f},
    };
    for (const Case& c : cases)
        for (const auto& size : {std::pair<int, int>{23, 17}, std::pair<int, int>{16, 30}})
        {
            const int w = size.first, h = size.second;
            const Image input = Noise(w, h, static_cast<unsigned>(w + 3 * h));
            const std::string name = c.name;
            PixelRef ref;
            // Row 3 fits the filters with three sliders, magnet and twirl; the other branches
            // replace it.
            int posRow = 3;
            if (name == "MP_calcPixelMagnet")
                ref = MagnetRef(input, w, h, c.v[0], c.v[1], c.v[2], c.ux, c.uy);
            else if (name == "MP_calcPixelTwirl")
                ref = TwirlRef(input, w, h, c.v[0], c.v[1], c.v[2], c.ux, c.uy);
            else if (name == "MP_calcPixelHorMirror" || name == "MP_calcPixelVerMirror")
            {
                const bool hor = name == "MP_calcPixelHorMirror";
                // Each mirror uses one coordinate only. The other is still written to the block
                // and must have no effect.
                ref = MirrorRef(input, w, h, c.v[0], hor ? c.ux : c.uy, hor);
                posRow = 1;
            }
            else if (name == "MP_calcPixelGlasStruct")
            {
                ref = GlassRef(input, w, h, c.v[0], c.v[1], c.ux, c.uy);
                posRow = 2;
            }
            else if (name == "MP_calcPixelLensCorrection")
            {
                ref = LensRef(input, w, h, c.v[0], c.ux, c.uy);
                posRow = 1;
            }
            else
            {
                float a[3];
                ChromaticValues(c.v[0], c.v[1], c.v[2], c.v[3], a);
                ref = ChromaticRef(input, w, h, a, c.ux, c.uy);
                posRow = 4;
            }
            const Image expected = Expected(w, h, ref);
            ExpectFilter(
                c.name,
                [&c, posRow](MP_Params* P)
                {
                    for (int i = 0; i < 4; ++i)
                        P->p[i][0] = c.v[i];
                    // This has to follow the loop: for the mirrors and the lens, for example,
                    // p[1][0] has just been set to an unused slider's 0 and now receives the
                    // position.
                    DistortPosition(P, posRow, c.ux, c.uy);
                },
                input, w, h, expected, std::to_string(w) + "x" + std::to_string(h));
        }
}

TEST_F(GeometryDistort, MagnetNeutralStrengthCopiesAndZeroSizeOnlyZooms)
{
    const int w = 20, h = 12;
    const Image input = Noise(w, h, 21);
    // At strength 0.5 the push is R * 0 at each size and the zoom is 1, so the output has to equal
    // the input exactly, without even the loss of a float round trip. The centre (10, 6) is a
    // whole pixel, which keeps the arithmetic exact.
    for (float size : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(RunFilter("MP_calcPixelMagnet", input, w, h,
                      [size](MP_Params* P)
                      {
                          Sliders(P, {0.5f, size, 0.0f});
                          DistortPosition(P, 3, 0.5f, 0.5f);
                      }),
                  input)
            << "size " << size;
    // "Größe" 0 at full strength: the centre pixel (10, 6) is no special case, only the zoom acts.
    for (float zoom : {0.0f, 0.6f})
    {
        const Image out = RunFilter("MP_calcPixelMagnet", input, w, h,
                              [zoom](MP_Params* P)
                              {
                                  Sliders(P, {1.0f, 0.0f, zoom});
                                  DistortPosition(P, 3, 0.5f, 0.5f);
                              });
        const float iz = 1.0f / (1.0f + zoom);
        EXPECT_EQ(out, Expected(w, h,
                                [&](int x, int y, unsigned short* o)
                                { FetchOrBlack(input, w, h, (x - 10.0f) * iz + 10.0f, (y - 6.0f) * iz + 6.0f, o); }))
            << "zoom " << zoom;
        // The zoom leaves its own centre where it is, so this pixel must keep its value. A
        // division by its zero distance would show up here.
        EXPECT_EQ(std::vector<unsigned short>(At(out, w, 10, 6), At(out, w, 10, 6) + 3),
                  std::vector<unsigned short>(At(input, w, 10, 6), At(input, w, 10, 6) + 3));
    }
}

TEST_F(GeometryDistort, MagnetAtFullStrengthAndSizePushesFortyPixelsAtHalfTheRadius)
{
    const int w = 1000, h = 800;
    // The ramp stores 60 times the column in red and 60 times the row in green, so an output
    // sample tells which position was read. The largest value, 60 * 999 = 59940, fits in 16 bits.
    const Image ramp = Ramp(w, h);
    const Image out = RunFilter("MP_calcPixelMagnet", ramp, w, h,
                          [](MP_Params* P)
                          {
                              Sliders(P, {1.0f, 1.0f, 0.0f});
                              DistortPosition(P, 3, 0.5f, 0.5f);
                          });
    // R = 800; at distance 400 left of the centre (500, 400) the pixel samples 40 pixels nearer.
    EXPECT_EQ(At(out, w, 100, 400)[0], 60 * 140);
    EXPECT_EQ(At(out, w, 900, 400)[0], 60 * 860);
    EXPECT_EQ(At(out, w, 500, 0)[1], 60 * 40);
    EXPECT_EQ(At(out, w, 500, 400)[0], 60 * 500) << "the centre stays";
}

TEST_F(GeometryDistort, MirrorWeightZeroOnlyLosesOneUnitOnFiveHundredTwelveValues)
{
    // Every 16-bit value once.
    const int w = 256, h = 86;
    Image all(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<unsigned short>(i & 0xFFFF);
    for (const char* name : {"MP_calcPixelHorMirror", "MP_calcPixelVerMirror"})
    {
        const Image out = RunFilter(name, all, w, h,
                              [](MP_Params* P)
                              {
                                  Sliders(P, {0.5f});
                                  DistortPosition(P, 1, 0.4f, 0.4f);
                              });
        // The image has 66048 samples, so the values 0 to 511 occur twice. Marking values instead
        // of counting samples keeps such repeats from being counted double.
        std::vector<bool> lower(65536, false);
        for (size_t i = 0; i < out.size(); ++i)
        {
            // The subtraction is done in int, so a result above the input gives a negative
            // difference and is caught by the second check.
            ASSERT_LE(all[i] - out[i], 1) << name << " sample " << i;
            ASSERT_GE(all[i] - out[i], 0) << name << " sample " << i;
            if (out[i] != all[i])
                lower[all[i]] = true;
        }
        EXPECT_EQ(std::count(lower.begin(), lower.end(), true), 512) << name;
    }
}

TEST_F(GeometryDistort, MirrorAtFullWeightCopiesTheQuarterUpToTwiceTheAxis)
{
    const int w = 20, h = 16;
    const Image input = Noise(w, h, 22);
    // HorMirror, m = 1, axis column 5: columns 6..10 show columns 4..0, the rest keep their own.
    Image out = RunFilter("MP_calcPixelHorMirror", input, w, h,
                    [](MP_Params* P)
                    {
                        Sliders(P, {1.0f});
                        DistortPosition(P, 1, 0.25f, 0.9f);
                    });
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // At column 11 the mirrored column would be -1, so the blend ends at column 10, twice
            // the axis. Untouched pixels go through the round trip too.
            const int from = x > 5 && x <= 10 ? 10 - x : x;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(At(out, w, x, y)[c], RoundTrip(At(input, w, from, y)[c])) << x << ", " << y;
        }
    // VerMirror, m = -1, axis row 12: rows 9..11 show rows 15..13; rows whose mirror lies below the
    // picture keep their own.
    out = RunFilter("MP_calcPixelVerMirror", input, w, h,
              [](MP_Params* P)
              {
                  Sliders(P, {0.0f});
                  DistortPosition(P, 1, 0.9f, 0.75f);
              });
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Row 9 reads row 15, the last one; row 8 would need row 16 and therefore keeps its
            // own.
            const int from = y < 12 && 24 - y < h ? 24 - y : y;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(At(out, w, x, y)[c], RoundTrip(At(input, w, x, from)[c])) << x << ", " << y;
        }
}

TEST_F(GeometryDistort, GlassPaneWithoutRefractionIsTheRoundTripAndNeverBlack)
{
    const int w = 23, h = 17;
    const Image input = Noise(w, h, 23);
    const Image flat = RunFilter("MP_calcPixelGlasStruct", input, w, h,
                           [](MP_Params* P)
                           {
                               Sliders(P, {0.6f, 0.0f});
                               DistortPosition(P, 2, 0.9f, 0.1f);
                           });
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(flat[i], RoundTrip(input[i])) << i;
    // Full refraction on a grey picture: positions near the edges clamp into the picture.
    const Image grey = Constant(w, h, 30000, 30000, 30000);
    const Image out = RunFilter("MP_calcPixelGlasStruct", grey, w, h,
                          [](MP_Params* P)
                          {
                              Sliders(P, {0.05f, 1.0f});
                              DistortPosition(P, 2, 0.0f, 1.0f);
                          });
    for (size_t i = 0; i < out.size(); ++i)
    {
        // At b = 1 the factor lies between 0.5 and 1.5, which gives 15000 to 45000; the margin of
        // 2 leaves room for float rounding and the cut to whole numbers.
        ASSERT_GT(out[i], 30000 / 2 - 2) << i; // shading changes the brightness by at most half
        ASSERT_LT(out[i], 30000 * 3 / 2 + 2) << i;
    }
}

TEST_F(GeometryDistort, LensCorrectionNeutralCopiesEveryPixelIncludingTheLastColumnAndRow)
{
    for (const auto& size : {std::pair<int, int>{23, 17}, std::pair<int, int>{1, 1}, std::pair<int, int>{64, 3}})
    {
        const int w = size.first, h = size.second;
        const Image input = Noise(w, h, 24);
        EXPECT_EQ(RunFilter("MP_calcPixelLensCorrection", input, w, h,
                      [](MP_Params* P)
                      {
                          // Slider 0.5 gives sigma 0 and zeta 1, so each position comes back as
                          // itself and the off-centre optical centre set next must not matter.
                          Sliders(P, {0.5f});
                          DistortPosition(P, 1, 0.3f, 0.8f);
                      }),
                  input)
            << w << "x" << h;
    }
}

TEST_F(GeometryDistort, LensCorrectionScalesAboutTheImageCentre)
{
    const LensValues full = Lens(1.0f);
    EXPECT_EQ(full.kappa, 0.5f);
    EXPECT_NEAR(full.zeta, 1.4f, 1e-6f);
    const int w = 40, h = 20;
    const Image ramp = Ramp(w, h);
    Image out = RunFilter("MP_calcPixelLensCorrection", ramp, w, h,
                    [](MP_Params* P)
                    {
                        Sliders(P, {1.0f});
                        DistortPosition(P, 1, 0.5f, 0.5f);
                    });
    EXPECT_EQ(At(out, w, 20, 10)[0], At(ramp, w, 20, 10)[0]) << "the centre samples itself";
    // Normalised distance 0.5 (column 30, M = 20): f = 1.4 * 0.5 / sqrt(0.5), about 0.99.
    EXPECT_NEAR(At(out, w, 30, 10)[0] / 60.0f, 20.0f + 10.0f * 1.4f * 0.5f / std::sqrt(0.5f), 0.02f);
    // Optical centre in the top left corner: the image centre still samples itself, the corner is
    // scaled by the full zoom (and falls outside).
    out = RunFilter("MP_calcPixelLensCorrection", ramp, w, h,
              [](MP_Params* P)
              {
                  Sliders(P, {1.0f});
                  DistortPosition(P, 1, 0.0f, 0.0f);
              });
    EXPECT_EQ(At(out, w, 20, 10)[0], At(ramp, w, 20, 10)[0]);
    EXPECT_EQ(At(out, w, 0, 0)[0], 0);
}

TEST_F(GeometryDistort, ChromaticShiftWithEqualChannelsHasNoFringes)
{
    const int w = 31, h = 19;
    Image grey(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                grey[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned short>(1000 * x + 500 * y);
    for (float v : {0.0f, 0.4f, 1.0f})
    {
        const Image out = RunFilter("MP_calcPixelChromaticMove", grey, w, h,
                              [v](MP_Params* P)
                              {
                                  Sliders(P, {0.7f, v, v, v});
                                  DistortPosition(P, 4, 0.2f, 0.7f);
                              });
        for (size_t i = 0; i < out.size(); i += 3)
        {
            ASSERT_EQ(out[i], out[i + 1]) << v << " pixel " << i / 3;
            ASSERT_EQ(out[i], out[i + 2]) << v << " pixel " << i / 3;
        }
        // Guards the checks above: a filter that copied its input would also have equal channels.
        EXPECT_NE(out, grey) << "scaled toward the centre";
    }
}

TEST_F(GeometryDistort, ChromaticShiftCalledDirectlyReadsOnlyItsRows)
{
    float a[3];
    ChromaticValues(1.0f, 1.0f, 0.0f, 0.0f, a);
    EXPECT_NEAR(powf(1.001f, 0.125f) * 8.0f, 8.0010f, 1e-4f);
    EXPECT_NEAR(a[0], 2.24897f, 2e-5f);
    EXPECT_NEAR(a[1], 1.99900f, 2e-5f);
    EXPECT_NEAR(a[2], 1.99900f, 2e-5f);

    const int w = 29, h = 21;
    const Image input = Noise(w, h, 25);
    // A block with nothing but the rows the photo styles set: no scaling factor, no weights.
    MP_Params* P = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    P->p[0][0] = 1.0f;
    P->p[1][0] = 1.0f;
    P->p[4][0] = 0.35f;
    P->p[4][1] = 0.6f;
    MP::_category = -1;
    Image src = input, dst(input.size(), 3);
    // Calls the function itself instead of going through the kernel name, with a block that
    // MakeParams has not prepared.
    EXPECT_EQ(MP_calcPixelChromaticMove(w, h, src.data(), dst.data(), 6, 6, P), 0);
    std::free(P);
    EXPECT_EQ(dst, Expected(w, h, ChromaticRef(input, w, h, a, 0.35f, 0.6f)));
    // Red is scaled less than green and blue: against one common factor only red moves.
    const float same[3] = {a[1], a[1], a[1]};
    const Image common = Expected(w, h, ChromaticRef(input, w, h, same, 0.35f, 0.6f));
    int redMoved = 0;
    for (size_t i = 0; i < dst.size(); i += 3)
    {
        redMoved += dst[i] != common[i];
        ASSERT_EQ(dst[i + 1], common[i + 1]);
        ASSERT_EQ(dst[i + 2], common[i + 2]);
    }
    // More than half of the pixels suffices, because near the image centre the two scaled
    // positions are so close that red can come out the same.
    EXPECT_GT(redMoved, w * h / 2);
}
