// The aurora, rainbow, water reflection, starry sky and moon: run by name on tiny shapes, their
// failures, and their pictures against references written from the formulas.
#include <cmath>
#include <string>
#include <vector>

#include "artwork_light_support.h"

namespace artwork_sky_test
{
using namespace ftest;
using lighttest::Lcg;
using lighttest::RoundTrip;
using lighttest::Store;

namespace
{
constexpr float kPiF = 3.14159265f;

// The end points of the line go into p[4] as fractions of width and height, x1, y1, x2, y2, and
// the colour into p[5][2] to p[5][4]. ReferencePolar reads the same slots, so a changed layout has
// to change in both places.
void PolarSetup(MP_Params* P)
{
    Sliders(P, {0.5f, 0.25f, 0.7f, 0.3f});
    const float line[4] = {0.1f, 0.15f, 0.9f, 0.35f};
    std::memcpy(P->p[4], line, sizeof(line));
    P->p[5][2] = 0.55f;
    P->p[5][3] = 0.98f;
    P->p[5][4] = 0.69f;
}

void RainbowSetup(MP_Params* P)
{
    Sliders(P, {0.5f, 0.5f, 0.4f, 0.1f, 0.9f});
    P->p[5][0] = 0.5f;
    P->p[5][1] = 0.5f;
}

// The horizon is p[3][1], a fraction of the height measured from the top. ReferenceReflection does
// not read p[3][0].
void ReflectionSetup(MP_Params* P)
{
    Sliders(P, {0.5f, 0.35f, 0.25f});
    P->p[3][0] = 0.5f;
    P->p[3][1] = 0.45f;
}

// p[4][2] to p[4][4] hold the sky colour that decides how strongly a pixel lets the stars through.
// The horizon is p[3][1], and nothing is drawn from that row downwards.
void StarsSetup(MP_Params* P)
{
    Sliders(P, {0.15f, 0.35f, 0.5f});
    P->p[3][0] = 0.5f;
    P->p[3][1] = 0.6f;
    P->p[4][2] = 0.2f;
    P->p[4][3] = 0.3f;
    P->p[4][4] = 0.5f;
}

void MoonSetup(MP_Params* P)
{
    Sliders(P, {0.4f, 0.45f, 0.8f, 0.25f, 0.3f});
    P->p[5][0] = 0.1f;
    P->p[5][1] = 0.3f;
}

// The names are the strings the kernels are run by, and each setup gives its effect something
// visible to draw. The thread-count and allocation tests loop over this table.
const Driver kSkyDrivers[] = {
    {"MP_calcPixelPolarLight", PolarSetup},
    {"MP_calcPixelRegenbogen", RainbowSetup},
    {"MP_calcPixelReflection", ReflectionSetup},
    {"MP_calcPixelStars", StarsSetup},
    {"MP_calcPixelMoon", MoonSetup},
};

class SkyFilters : public FilterTest
{
protected:
    // The moon kernel returns -1 when its texture is missing, so the synthetic one is installed
    // before each test, after the base fixture has set itself up.
    void SetUp() override
    {
        FilterTest::SetUp();
        lighttest::SetMoonTexture();
    }
};

// Index of the first of the three channel values of a pixel: At(2, 1, 10) is (10 + 2) * 3 = 36.
// The cast comes before the multiplication, so the product is formed in size_t.
size_t At(int x, int y, int w)
{
    return (static_cast<size_t>(y) * w + x) * 3;
}

// Starts from fresh parameters on every call, so a test can change single values without affecting
// another parameter set.
ParamsPtr With(void (*setup)(MP_Params*))
{
    ParamsPtr P = MakeParams();
    setup(P.get());
    return P;
}

// ---- aurora reference -------------------------------------------------------------------------------

struct PolarRef
{
    int P = 0, Q = 0; // the rows the filter paints: [max(P, 0), min(H, Q))
    int painted = 0;  // columns painted
};

// The curtain drawn from the formulas on one thread into img (in place).
PolarRef ReferencePolar(Image& img, int W, int H, const MP_Params* p)
{
    // The sliders become working factors: brightness up to 25, height as a share of the picture
    // height, and a frequency factor up to 0.7. var only decides how often the generator is
    // reseeded.
    const float A = 25.0f * p->p[0][0], Hh = p->p[1][0], F = 0.7f * p->p[2][0], var = p->p[3][0];
    const float X1 = p->p[4][0] * W, Y1 = p->p[4][1] * H, X2 = p->p[4][2] * W, Y2 = p->p[4][3] * H;
    const float dX = X2 - X1, dY = Y2 - Y1;
    // Ten samples per pixel of line length. The lower bound of 1 keeps the divisions by N valid
    // for a line of length 0, which then gets exactly one sample.
    const float N = std::max(1.0f, 10.0f * sqrtf(dX * dX + dY * dY));
    Lcg rng(0x12345678u);
    // A variant of 0 skips the loop and 1.0 makes 100 passes. Every pass replaces the generator,
    // so neighbouring variants lead to unrelated frequencies.
    for (int i = 0; 100.0f * var > static_cast<float>(i); ++i)
    {
        // The declarators are evaluated left to right, so a is the earlier draw. Swapping them
        // would change the new seed and with it all nine frequencies.
        const int a = rng.Next(), b = rng.Next();
        rng = Lcg(static_cast<uint32_t>((b & 0xFFFF) * 32768 + (a & 0xFFFF)));
    }
    const float base[9] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};
    float fr[9];
    // Stretches each base value by a factor from 1 to about 2.24 (1 + 32767 / 26384), using one
    // draw per entry in array order.
    for (int i = 0; i < 9; ++i)
        fr[i] = (1.0f + static_cast<float>(rng.Next() & 0x7FFF) / 26384.0f) * base[i];
    // The numbering does not follow the array: entries 4 to 6 shape the brightness and the last
    // two sway the curtain vertically. Reordering the names would hand the draws to the wrong
    // waves.
    const float f1 = fr[0], f2 = fr[1], f3 = fr[2], f4 = fr[3], g1 = fr[4], g2 = fr[5], g3 = fr[6],
                f5 = fr[7], f6 = fr[8];
    const float HH = Hh * H;
    // Gives the column height and its top row for phase S and line row Yc. With H 48, Hh 0.25, Yc
    // 7 and S 0 the height is 0.7 * 12 * (1 - 0.8 * 7 / 48) = 7.42, cut to 7; half is 3, so the
    // column starts at row 4. Both passes call this, so they agree on the rows.
    auto height = [&](float S, int Yc)
    {
        int Hc = static_cast<int>((0.1f * sinf(S * f3) + 0.05f * sinf(S * f4) + 0.7f) * HH *
                                  (static_cast<float>(Yc) / H * (-0.8f) + 1.0f));
        // A height below 1 is raised to 1, which keeps 12 / Hc finite further down and leaves at
        // least one row. Half stays 0 then, so the single row sits on the line itself.
        int half = 0;
        if (Hc < 1)
            Hc = 1;
        else
            half = Hc >> 1;
        const int Yt =
            Yc + static_cast<int>((dY * sinf(S * f5) * 0.05f + sinf(S * f6) * dY * 0.03f) * 0.5f * F) - half;
        return std::pair<int, int>(Hc, Yt);
    };
    PolarRef ref;
    // P and Q start crossed over. If no sample falls inside the picture, start is H and end is 0,
    // and the drawing loop does not run.
    ref.P = H;
    ref.Q = 0;
    // The first pass only collects the rows the curtain can touch. It counts samples the second
    // pass may drop, such as those on the edge columns or too faint to draw.
    for (int k = 0; N > k; ++k)
    {
        const float t = k / N, S = kPiF * t * F;
        // The terms are added in another order than in the drawing pass. Float rounding depends on
        // that order, so making the two expressions alike could move a sample across a column
        // border and change the row range.
        const float x = dX * sinf(S * f1) * 0.05f + sinf(S * f2) * dX * 0.03f + (k * dX / N + X1);
        const int X = static_cast<int>(x);
        if (X < 0 || X >= W)
            continue;
        const auto [Hc, Yt] = height(S, static_cast<int>(k * dY / N + Y1));
        ref.P = std::min(ref.P, Yt);
        ref.Q = std::max(ref.Q, Yt + Hc);
    }
    const int start = std::max(ref.P, 0), end = std::min(H, ref.Q);
    // Vertical brightness profile from the top of a column to its foot, strongest near the lower
    // end. Its 13 entries bound 12 intervals, which is why a column advances by 12 / Hc per row.
    const int T[13] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1};
    const float col[3] = {p->p[5][2], p->p[5][3], p->p[5][4]};
    // Starts beyond every real position on the side the line comes from, so the first sample
    // passes the advance test in either direction.
    float lastX = dX > 0 ? -1e9f : (dX < 0 ? 1e9f : 0.0f);
    for (int k = 0; start < end && N > k; ++k)
    {
        const float t = k / N, S = kPiF * t * F;
        float x = dX * t + X1;
        x += dX * sinf(S * f1) * 0.05f;
        x += sinf(S * f2) * dX * 0.03f;
        // The sway can move x backwards. Such samples are dropped until x passes the last accepted
        // position, so the curtain does not fold over itself. On an upright line dX is 0 and every
        // sample counts.
        if (!((dX > 0 && x > lastX) || (dX < 0 && x < lastX) || dX == 0))
            continue;
        const int X = static_cast<int>(x);
        // Column X + 1 is written as well, so X has to stay below W - 1. Column 0 is refused too,
        // and with it the positions between -1 and 0 that the cast truncates to 0. These samples
        // leave lastX unchanged.
        if (X <= 0 || X >= W - 1)
            continue;
        // q falls from 1 at the start of the line towards -1 at its end, so 1 - q * q fades the
        // curtain out at both ends and is 1 in the middle. A single sample has q = 1 and therefore
        // no brightness.
        const float q = (N / 2 - k) / (N / 2);
        const float a =
            (1.0f - q * q) * (0.15f * sinf(S * g1) + 0.1f * sinf(S * g2) + 0.05f * sinf(S * g3) + 0.4f);
        if (a * A > 0.05f)
        {
            ++ref.painted;
            const auto [Hc, Yt] = height(S, static_cast<int>(dY * t + Y1));
            // f is the fraction of x within its column: column X gets the share 1 - f and column X
            // + 1 the share f, so the curtain moves smoothly between columns.
            const float step = 12.0f / Hc, f = x - X;
            // Starts at the first row inside the picture when the column begins above it, while
            // the profile position still counts from the true top.
            for (int j = std::max(0, start - Yt); j < Hc && Yt + j < end; ++j)
            {
                // Interpolates the profile in 1/256 steps. With Hc 24 the step is 0.5; row 5 gives
                // pos 2.5, idx 2, f256 128 and prof 128 * 18 + 128 * 35 = 6784. Since j < Hc, pos
                // stays below 12 and idx + 1 within the table.
                const float pos = j * step;
                const int idx = static_cast<int>(pos);
                const int f256 = static_cast<int>((pos - idx) * 256.0f);
                const int prof = (256 - f256) * T[idx] + f256 * T[idx + 1];
                for (int c = 0; c < 3; ++c)
                {
                    const float Ac = col[c] * A;
                    // The weight carries a factor 256 and prof another, which the shift by 16
                    // removes again, so the light added is about Ac * a * profile. The truncation
                    // of each weight and the order of the factors decide the last bit.
                    const int w1 = static_cast<int>(Ac * a * 256.0f * f),
                              w0 = static_cast<int>(Ac * a * 256.0f * (1.0f - f));
                    unsigned short& p0 = img[At(X, Yt + j, W) + c];
                    unsigned short& p1 = img[At(X + 1, Yt + j, W) + c];
                    // Samples add to what earlier ones left in img, about ten per column on a
                    // level line, so the cap is needed at every step and not just at the end.
                    p0 = static_cast<unsigned short>(std::min(65535, p0 + ((w0 * prof) >> 16)));
                    p1 = static_cast<unsigned short>(std::min(65535, p1 + ((w1 * prof) >> 16)));
                }
            }
        }
        // Reached by faint samples too: they paint nothing but still move the advance test on.
        lastX = x;
    }
    return ref;
}

// ---- rainbow reference ------------------------------------------------------------------------------

const float kRed[23] = {0,   135, 125, 69,  18,  8,   4,   5,   9,   27,  70, 135,
                        196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0};
const float kGreen[23] = {0,   2,   6,   21,  57,  118, 183, 229, 248, 253, 254, 254,
                          252, 247, 234, 209, 172, 126, 83,  49,  26,  12,  0};
const float kBlue[23] = {0, 127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10,
                         5, 4,   4,   4,   5,   11,  19,  25,  21,  12, 0};

// Pixels of the arc are painted, all others keep their exact values. maxBand: the largest band
// position s met.
Image ReferenceRainbow(const Image& img, int W, int H, const MP_Params* p, float* maxBand)
{
    const float I = p->p[0][0], R = p->p[1][0];
    // The inner edge b runs from 0.99 down to 0.75 as the width slider grows, and k = 2 - b
    // mirrors it around 1. At 64 x 48, size 0.5 and width 0.4, b is 0.894 and k 1.106, giving
    // radii of about 28.6 and 35.4 pixels.
    const float b = 1.0f - (0.24f * p->p[2][0] + 0.01f);
    // Limits of the arc as fractions of the half circle, each between 0 and 0.4. At least 0.2
    // stays open, so the two fades of 0.1 at the ends do not overlap.
    const float aL = 0.4f * p->p[3][0], aR = 0.5f - (0.4f * p->p[4][0] + 0.1f);
    const float M = 0.5f * std::max(W, H), k = 2.0f - b;
    // The centre lies 0.3 of the height below the chosen point, often under the lower edge of the
    // picture.
    const float cx = p->p[5][0] * W, cy = (p->p[5][1] + 0.3f) * H;
    const float Rin2 = (b * M * 2.0f * R) * (b * M * 2.0f * R),
                Rout2 = (k * M * 2.0f * R) * (k * M * 2.0f * R);
    // The fallbacks avoid a division by zero. With size 0 Rout2 is 0, every pixel then meets d2 >=
    // Rout2, and the picture stays as it is.
    const float Qo = Rout2 > 0 ? 1.0f / Rout2 : 1.0f, Qb = k - b > 0 ? 1.0f / (k - b) : 1.0f;
    Image out = img;
    *maxBand = 0.0f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float dy = cy - y, dx = cx - x, d2 = dx * dx + dy * dy;
            if (d2 <= Rin2 || d2 >= Rout2)
                continue;
            // The angle is 0 to the left of the centre, 0.5 straight above it and 1 to the right.
            // Pixels below the centre have a negative dy and so a negative angle, which is under
            // aL, so they are skipped.
            const float a = atan2f(dy, dx) / kPiF;
            if (a < aL || a > 1.0f - aR)
                continue;
            // Turns the distance into a position across the band, 0 at the inner edge and 1 at the
            // outer one.
            const float t = (sqrtf(d2 * Qo) * k - b) * Qb;
            // The exponent varies between 0.94 and 1.06 with the direction, which shifts the
            // colours slightly along the arc. Both halves bend symmetrically, so the edges and the
            // middle t = 0.5 stay where they are.
            const float q = 1.0f + 0.03f * (sinf(6.35f * kPiF * a) + cosf(5.39f * kPiF * a));
            const float v = t > 0.5f ? 0.5f + 0.5f * powf(2 * t - 1, q) : 0.5f - 0.5f * powf(1 - 2 * t, q);
            const float s = 22.0f * v;
            *maxBand = std::max(*maxBand, s);
            // Strength across the band: 1 at s = 11 and 0 at the edges. The value is cut to 16
            // bits before the power, so at s = 5.5 the base is 32767 instead of exactly half,
            // giving about 0.55. Leaving out the cut would change low bits.
            float F = powf(
                static_cast<float>(
                    static_cast<int>((1.0f - std::fabs(s - 11.0f) * (1.0f / 11.0f)) * 65535.0f) & 0xFFFF) *
                    kInv,
                0.85f);
            // Fades the left end in over a tenth of the half circle: halfway, at aL + 0.05, the
            // factor is 0.5 to the power 0.75, about 0.59.
            if (a < aL + 0.1f)
                F *= powf((a - aL) * 10.0f, 0.75f);
            if (a > 0.9f - aR)
                F *= powf(1.0f - (a - (0.9f - aR)) * 10.0f, 0.75f);
            // Linear interpolation between neighbouring colour entries: s = 2.25 takes 0.75 of
            // entry 2 and 0.25 of entry 3. It reads entry i + 1, so s must stay below 22.
            const int i = static_cast<int>(s);
            const float f = s - i;
            const float band[3] = {kRed[i] / 256 * (1 - f) + kRed[i + 1] / 256 * f,
                                   kGreen[i] / 256 * (1 - f) + kGreen[i + 1] / 256 * f,
                                   kBlue[i] / 256 * (1 - f) + kBlue[i + 1] / 256 * f};
            // The share of grey mixed into the colour. The waves move it between 0.01 and 0.59
            // before F scales it, so it stays positive.
            const float alpha = ((sinf(7.31f * kPiF * a) + cosf(5.73f * kPiF * a)) * 0.5f * 0.29f + 0.3f) * F;
            for (int c = 0; c < 3; ++c)
                out[At(x, y, W) + c] =
                    Store(img[At(x, y, W) + c] * kInv + (band[c] * (1 - alpha) + 0.5f * alpha) * F * I);
        }
    return out;
}

// ---- reflection reference ---------------------------------------------------------------------------

Image ReferenceReflection(const Image& img, int W, int H, const MP_Params* p)
{
    // The slider for the scale gives 1 + a from 0.5 to 2.5 source rows per mirrored row; 0.25
    // makes a = 0, a 1:1 mirror.
    const float I = p->p[0][0], a = 2.0f * p->p[1][0] - 0.5f, r = p->p[2][0];
    const float hz = H * p->p[3][1];
    Image out = img;
    for (int t = 0; t < H; ++t)
    {
        if (t < hz)
            continue;
        // The source row lies as far above the horizon as t lies below it, times the scale. With
        // hz 20 and a 0, row 25 reads row 15.
        const float m = hz - (t - hz) * (1.0f + a);
        // The ripple grows with the distance from the horizon, and r drives both its frequency and
        // its size, so r = 0 switches it off. It stays within 0.1 * r of that distance.
        const float w = (sinf(67.73521f * kPiF * t / H * r) + cosf(91.56325f * kPiF * t / H * r)) * 0.05f *
                        H * (std::fabs(hz - t) / H) * r;
        const float v = m + w;
        // Rows whose mirrored position falls outside the picture keep their own pixels. Written as
        // a negation, the test refuses NaN as well.
        if (!(v >= 0 && v < H))
            continue;
        // Near the last row the lower neighbour would lie outside, so it repeats the last row.
        const int v0 = static_cast<int>(v), v1 = std::min(v0 + 1, H - 1);
        const int fy = static_cast<int>((v - v0) * 16384.0f);
        for (int j = 0; j < W; ++j)
            for (int c = 0; c < 3; ++c)
            {
                // The bilinear fetch at a whole column: only the vertical weights count.
                const int s = (fy * img[At(j, v1, W) + c] + (16384 - fy) * img[At(j, v0, W) + c]) >> 14;
                // The sample comes from img and not from out. Just above the horizon v1 can be the
                // horizon row itself, which out may already hold in blended form.
                out[At(j, t, W) + c] = Store(img[At(j, t, W) + c] * kInv * (1 - I) + I * (s * kInv));
            }
    }
    return out;
}

// ---- stars reference --------------------------------------------------------------------------------

struct StarInfo
{
    // X and Y are the star's base pixel, fx and fy an offset within it, R the radius in pixels,
    // and coef the colour at the centre on the 16-bit scale.
    int X, Y;
    float fx, fy, R;
    float coef[3];
};

Image StarLayer(int W, int H, const MP_Params* p, std::vector<StarInfo>* stars)
{
    Image layer(static_cast<size_t>(W) * H * 3, 0);
    // The radius follows the preview scaling, so a star covers the same part of a scaled picture.
    const float d = p->p[0][0], s = p->p[1][0] * p->previewscalingfactor;
    Lcg rng(0x12345678u);
    // The number of stars grows with the square of the slider: 0.5 gives 2500 and 1 gives 10000.
    // At 0 the condition fails at once and the layer stays black.
    for (int j = 0; 10000.0f * d * d > j; ++j)
    {
        const int rx = rng.Next(), ry = rng.Next(), ox = rng.Next(), oy = rng.Next();
        // This draw is thrown away but has to be made. Without it the radius and colour of this
        // star, and everything about the following ones, would come from other draws.
        rng.Next();
        const int rr = rng.Next(), rc = rng.Next();
        StarInfo st;
        // The largest draw divides to exactly 1 and gives X = W, one column too far; the wrap
        // below brings it back to column 0. Y behaves the same way.
        st.X = static_cast<int>((rx & 0x7FFF) / 32767.0f * W);
        st.Y = static_cast<int>((ry & 0x7FFF) / 32767.0f * H);
        st.fx = (ox & 0x7FFF) / 32767.0f;
        st.fy = (oy & 0x7FFF) / 32767.0f;
        // Radii run from 0.001 to just under 40 pixels times s. The small addend keeps R above 0
        // when the size slider is 0.
        st.R = (rr & 0x3FFF) * (1.0f / 16384.0f) * s * 40.0f + 0.001f;
        // c runs from 0 to 2 and w peaks at c = 1, where the star is white; below it leans to
        // blue, above it to red. The factor 131070 is twice full scale, so shares of 0.5 or more
        // are capped: at c = 0 the channels are 26214, 39321 and 65535.
        const float c = (rc & 0x3FFF) / 16383.0f * 2.0f;
        const float w = c < 1 ? c : 2 - c;
        const float fl[3] = {c < 1 ? 0.2f : 0.5f, 0.3f, c < 1 ? 0.5f : 0.2f};
        for (int ch = 0; ch < 3; ++ch)
            st.coef[ch] = std::min(65535.0f, (fl[ch] * (1 - w) + w) * 131070.0f);
        // R + 1 cut to an integer is enough for the whole disc: with offsets from 0 to 1, a pixel
        // at -e - 1 or at e would already be outside the radius.
        const int e = static_cast<int>(st.R + 1);
        for (int dy = -e; dy < e; ++dy)
            for (int dx = -e; dx < e; ++dx)
            {
                const float d2 = (dx + st.fx) * (dx + st.fx) + (dy + st.fy) * (dy + st.fy);
                if (!(d2 < st.R * st.R))
                    continue;
                const float q = 1 - sqrtf(d2) / st.R;
                // The cube makes a sharp core: halfway to the rim an eighth of the brightness is
                // left.
                const float br = q * q * q;
                // The remainder of a negative number is negative in C++, hence the second step.
                // For W 30, column -65 gives -5, then 25, so stars wider than the picture also
                // wrap correctly.
                const int px = ((st.X + dx) % W + W) % W, py = ((st.Y + dy) % H + H) % H;
                for (int ch = 0; ch < 3; ++ch)
                {
                    unsigned short& v = layer[At(px, py, W) + ch];
                    // Keeps the brighter value per channel instead of adding, so overlapping stars
                    // and wrapped parts give the same result in any drawing order.
                    v = std::max<unsigned short>(
                        v, static_cast<unsigned short>(static_cast<int>(st.coef[ch] * br)));
                }
            }
        if (stars)
            stars->push_back(st);
    }
    return layer;
}

// Blends the star layer over the picture above the horizon. The share is largest for dark pixels
// close to the sky colour and falls to nothing towards the horizon.
Image ReferenceStars(const Image& img, const Image& layer, int W, int H, const MP_Params* p)
{
    // The addends keep both vector lengths above 0, so a black sky colour or a black pixel can
    // still be normalised. A black pixel then counts as neutral grey.
    const float sr = p->p[4][2] + 0.001f, sg = p->p[4][3] + 0.001f, sb = p->p[4][4] + 0.001f;
    const float sl = sqrtf(sr * sr + sg * sg + sb * sb);
    const float hz = H * p->p[3][1], e = 1.0f + 46.0f * p->p[2][0];
    Image out = img;
    for (int y = 0; y < H && y < hz; ++y)
        for (int x = 0; x < W; ++x)
        {
            const size_t i = At(x, y, W);
            const float c[3] = {img[i] * kInv, img[i + 1] * kInv, img[i + 2] * kInv};
            const float nr = c[0] + 0.001f, ng = c[1] + 0.001f, nb = c[2] + 0.001f;
            const float nl = sqrtf(nr * nr + ng * ng + nb * nb);
            // Compares the directions of the two colours, not their brightness: a dark and a
            // bright pixel of the same hue both give a difference near 0.
            const float delta =
                (std::fabs(sr / sl - nr / nl) + std::fabs(sg / sl - ng / nl) + std::fabs(sb / sl - nb / nl)) *
                0.33333f;
            // The exponent runs from 1 to 47 with the third slider, so higher settings accept just
            // the pixels very close to the sky colour. As in the rainbow, the base is cut to 16
            // bits first.
            const float sigma = powf((static_cast<int>((1 - delta) * 65535.0f) & 0xFFFF) * kInv, e);
            const float L = p->lumr * c[0] + p->lumg * c[1] + p->lumb * c[2];
            // The division by hz is reached for rows above the horizon, so hz is positive here.
            // Row 0 has the full height factor of 1.
            const float beta = (1 - L * L) * ((hz - y) / hz * sigma);
            for (int ch = 0; ch < 3; ++ch)
            {
                // With luminance weights of 1 each, a white pixel has L = 3 and 1 - L * L = -8.
                // Beta turns negative and v can leave the range, hence the clamp.
                const float v = (c[ch] * (1 - beta) + layer[i + ch] * kInv * beta) * 65535.0f;
                out[i + ch] =
                    v < 0 ? 0 : (v > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v)));
            }
        }
    return out;
}

// ---- moon reference ---------------------------------------------------------------------------------

// Bilinear sample of the synthetic moon on the 16-bit scale, as a value in 0..1.
float MoonTexture(float x, float y, int c)
{
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const int fx = static_cast<int>((x - ix) * 16384.0f), fy = static_cast<int>((y - iy) * 16384.0f);
    // The second neighbour is held at the last texel, so the border repeats instead of reading
    // past the texture.
    const int x0 = std::clamp(ix, 0, lighttest::kMoonTexW - 1),
              x1 = std::min(x0 + 1, lighttest::kMoonTexW - 1);
    const int y0 = std::clamp(iy, 0, lighttest::kMoonTexH - 1),
              y1 = std::min(y0 + 1, lighttest::kMoonTexH - 1);
    using lighttest::MoonTexel;
    // Weights of 14 bits shifted back by only 6 multiply the texel by 256: 200 becomes 51200. The
    // horizontal step then removes its full 14 bits and keeps that scale.
    const int c0 = (fy * MoonTexel(x0, y1, c) + (16384 - fy) * MoonTexel(x0, y0, c)) >> 6;
    const int c1 = (fy * MoonTexel(x1, y1, c) + (16384 - fy) * MoonTexel(x1, y0, c)) >> 6;
    return static_cast<float>((fx * c1 + (16384 - fx) * c0) >> 14) * kInv;
}

Image MoonLayer(int W, int H, const MP_Params* p, bool pano)
{
    Image layer(static_cast<size_t>(W) * H * 3, 0);
    const float p0 = p->p[0][0], p1 = p->p[1][0], p3 = p->p[3][0], p4 = p->p[4][0];
    const float mx = p->p[5][0], my = p->p[5][1];
    // The radius is at least one pixel. With size 0.4 on a side of 40 it is 1 + 0.5 * 0.4 * 40 =
    // 9.
    const float rad = 1.0f + 0.5f * p0 * std::min(W, H);
    const float phi = 2.0f * kPiF * p1;
    // The light circles the moon with the phase. At phase 0 or 1 it points along positive z and no
    // pixel passes the V < 0 test; at 0.5 it points the other way and the whole disc is lit.
    const float L[3] = {2.0f * sinf(phi), -0.4f * sinf(phi), 2.0f * cosf(phi)};
    const float L2 = L[0] * L[0] + L[1] * L[1] + L[2] * L[2];
    const float f = 2.0f * p3;
    float tint[3];
    // The colour runs in two straight parts, white to pale yellow and on to orange-red, meeting at
    // f = 1. At slider 0.25, f is 0.5 and green is (120 + 127.5) / 255, about 0.97.
    if (f < 1)
    {
        tint[0] = 1.0f;
        tint[1] = (240.0f * f + 255.0f * (1 - f)) / 255.0f;
        tint[2] = (96.0f * f + 255.0f * (1 - f)) / 255.0f;
    }
    else
    {
        const float e = f - 1;
        tint[0] = 1.0f;
        tint[1] = (240.0f * (1 - e) + 96.0f * e) / 255.0f;
        tint[2] = (96.0f * (1 - e) + 32.0f * e) / 255.0f;
    }
    const int cy = static_cast<int>(H * my), cx = static_cast<int>(W * mx);
    // Visits the lit pixels of a circle around the moon's centre and hands each to body with its
    // distance and shade. Disc and glow share it, so both follow the same phase and the same edge
    // rules.
    auto walk = [&](float radius, auto&& body)
    {
        const int J = static_cast<int>(1 + radius);
        for (int i = -J; i < J; ++i)
        {
            const int row = i + cy;
            if (row < 0 || row >= H)
                continue;
            for (int k = -J; k < J; ++k)
            {
                int col = k + cx;
                // In panorama mode columns wrap round while rows are still cut. A circle wider
                // than the picture reaches the same pixel several times, and the glow then adds up
                // there.
                if (pano)
                    col = ((col % W) + W) % W;
                else if (col < 0 || col >= W)
                    continue;
                const float d = sqrtf(static_cast<float>(i * i + k * k)) / radius;
                if (!(d < 1))
                    continue;
                // nz uses d and not its square, so the vector (kr, ir, nz) is not of unit length.
                // That is why the shade below divides by its length as well as by that of the
                // light.
                const float nz = sqrtf(1 - d), kr = k / radius, ir = i / radius;
                const float V = L[0] * kr + L[1] * ir + L[2] * nz;
                if (!(V < 0))
                    continue;
                // Cosine between surface and light, darkened again towards the rim by nz. At the
                // centre of a full moon this is 1 * 1 * 0.99 + 0.01 = 1.
                const float S = -V / sqrtf((kr * kr + ir * ir + nz * nz) * L2) * nz * 0.99f + 0.01f;
                body(i, k, J, d, S, &layer[At(col, row, W)]);
            }
        }
    };
    // The disc comes first because it assigns its pixels, while the glow adds to them. In the
    // other order the disc would wipe out the glow beneath it.
    walk(rad,
         [&](int i, int k, int J, float, float S, unsigned short* px)
         {
             for (int c = 0; c < 3; ++c)
             {
                 const float t =
                     MoonTexture(lighttest::kMoonTexW * (static_cast<float>(k) / J * 0.5f + 0.5f),
                                 lighttest::kMoonTexH * (static_cast<float>(i) / J * 0.5f + 0.5f), c);
                 px[c] = static_cast<unsigned short>(
                     std::min(65535, static_cast<int>(tint[c] * 65535.0f * t * S)));
             }
         });
    // v is 0 at new moon and 1.5 at full moon, so the glow follows the phase. Its radius grows up
    // to seven times that of the disc; at slider 0 it still walks the disc but G = 0 adds nothing.
    const float G = 3.0f * p4, v = (1.0f - 2.0f * std::fabs(p1 - 0.5f)) * 1.5f;
    walk((6.0f * p4 + 1.0f) * rad,
         [&](int, int, int, float d, float S, unsigned short* px)
         {
             const float g = (1 - d) * v * S;
             for (int c = 0; c < 3; ++c)
                 px[c] = static_cast<unsigned short>(
                     std::min(65535, px[c] + static_cast<int>(tint[c] * 65535.0f * G * 0.25f * g)));
         });
    return layer;
}

Image ReferenceMoon(const Image& img, int W, int H, const MP_Params* p, bool pano)
{
    const Image layer = MoonLayer(W, H, p, pano);
    const int c = static_cast<int>(16384.0f * p->p[2][0]);
    Image out(img.size());
    // Equals the source plus the share c / 16384 of the layer. The largest sum, 16384 * 131070 =
    // 2147450880, still fits a 32-bit int, so the cap can come after the shift.
    for (size_t i = 0; i < img.size(); ++i)
        out[i] = static_cast<unsigned short>(
            std::min(65535, ((16384 - c) * img[i] + c * (img[i] + layer[i])) >> 14));
    return out;
}

// Compares rows y0 up to but not including y1. y1 may equal the height, and an empty range counts
// as equal.
bool RowsEqual(const Image& a, const Image& b, int W, int y0, int y1)
{
    return std::equal(a.begin() + At(0, y0, W), a.begin() + At(0, y1, W), b.begin() + At(0, y0, W));
}
} // namespace

TEST_F(SkyFilters, SameBytesForEveryThreadCountInPlaceAndApart)
{
    // Single rows and columns leave hardly any room for neighbour reads and edge rules: at width 1
    // the aurora has no column it may paint.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {37, 61}};
    ExpectSameBytesEverywhere(kSkyDrivers, shapes);
}

TEST_F(SkyFilters, FailedAllocationGivesMinusOneAndLeavesDestUntouched)
{
    // The rainbow needs no buffer of its own and always returns 0.
    const char* needsScratch[] = {"MP_calcPixelPolarLight", "MP_calcPixelReflection", "MP_calcPixelStars",
                                  "MP_calcPixelMoon"};
    const int w = 12, h = 9;
    for (const Driver& d : kSkyDrivers)
    {
        const bool scratch =
            std::find_if(std::begin(needsScratch), std::end(needsScratch),
                         [&](const char* n) { return std::string(n) == d.name; }) != std::end(needsScratch);
        ParamsPtr P = With(d.setup);
        // The destination is filled with a recognisable value, so any write made before the
        // failure shows up.
        Image src = Noise(w, h, 3), dst(src.size(), 4321);
        MP::SetFilterAllocFailure(0);
        const int rc = RunKernel(d.name, src, dst, w, h, P.get());
        // The failure setting outlives the call, so it is taken back before anything is checked.
        MP::SetFilterAllocFailure(-1);
        if (scratch)
        {
            EXPECT_EQ(rc, -1) << d.name;
            EXPECT_EQ(dst, Image(src.size(), 4321)) << d.name;
        }
        else
        {
            EXPECT_EQ(rc, 0) << d.name;
        }
    }
}

TEST_F(SkyFilters, PolarLightMatchesTheCurtainDrawnFromTheFormulas)
{
    // The reference draws on its own generator: the reseeding, the nine frequencies in their order and
    // the advance test along the line have to be the filter's to give the same bytes.
    struct Case
    {
        int w, h;
        float sliders[4];
        float line[4];
    };
    const Case cases[] = {
        {60, 48, {0.5f, 0.25f, 0.7f, 0.3f}, {0.1f, 0.15f, 0.9f, 0.35f}},
        {60, 48, {0.9f, 0.6f, 1.0f, 0.07f}, {0.95f, 0.5f, 0.05f, 0.2f}}, // right to left
        {50, 70, {0.7f, 0.4f, 0.5f, 0.55f}, {0.5f, 0.1f, 0.52f, 0.9f}},  // nearly upright
        {40, 40, {1.0f, 1.0f, 1.0f, 1.0f}, {-0.3f, 0.8f, 1.4f, -0.2f}},  // beyond the picture
    };
    for (const Case& c : cases)
        for (int threads : {1, 3, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.sliders[0], c.sliders[1], c.sliders[2], c.sliders[3]});
            std::memcpy(P->p[4], c.line, sizeof(c.line));
            P->p[5][2] = 0.55f;
            P->p[5][3] = 0.98f;
            P->p[5][4] = 0.69f;
            const Image src = Noise(c.w, c.h, 13);
            Image expected = src;
            const PolarRef ref = ReferencePolar(expected, c.w, c.h, P.get());
            // Makes sure the case draws something; otherwise two untouched pictures would match as
            // well.
            EXPECT_GT(ref.painted, 0);
            Image in = src, out(src.size(), 9);
            ASSERT_EQ(RunKernel("MP_calcPixelPolarLight", in, out, c.w, c.h, P.get()), 0);
            EXPECT_EQ(out, expected) << "variant " << c.sliders[3] << " threads " << threads;
            EXPECT_NE(out, src);
        }
}

TEST_F(SkyFilters, PolarLightVariantStepZeroLineEdgeColumnsAndNoProgress)
{
    const int w = 50, h = 40;
    // Draws on black and in place, so every value in the result is light added by the filter. Edit
    // runs after the variant is set and can override the setup.
    auto run = [&](void (*edit)(MP_Params*), float variant)
    {
        ParamsPtr P = With(PolarSetup);
        P->p[3][0] = variant;
        if (edit)
            edit(P.get());
        Image img(static_cast<size_t>(w) * h * 3, 0);
        EXPECT_EQ(MP_UI_executeKernel("MP_calcPixelPolarLight", w, h, img.data(), img.data(), 6, 6, P.get(),
                                      2, 0.0f, 1.0f),
                  0);
        return img;
    };
    // 100 * 0.2 gives 20 reseeding steps, 100 * 0.21 gives 21.
    const Image a = run(nullptr, 0.2f);
    EXPECT_NE(a, Image(a.size(), 0));
    EXPECT_EQ(run(nullptr, 0.2f), a);
    EXPECT_NE(run(nullptr, 0.21f), a);
    // The calls passed a progress range from 0 to 1, and still nothing was reported.
    EXPECT_TRUE(Posts().empty());

    // A line of length 0: one sample whose fade is 0.
    const Image none = run(
        [](MP_Params* P)
        {
            P->p[4][2] = P->p[4][0];
            P->p[4][3] = P->p[4][1];
        },
        0.3f);
    EXPECT_EQ(none, Image(none.size(), 0));

    // A line across and beyond the whole width: samples on the first and last columns are skipped,
    // so column 0 stays dark (the last one only gets the right-hand share of its neighbour).
    const Image wide = run(
        [](MP_Params* P)
        {
            const float line[4] = {-0.2f, 0.3f, 1.2f, 0.3f};
            std::memcpy(P->p[4], line, sizeof(line));
            P->p[0][0] = 1.0f;
        },
        0.3f);
    // Proves that the line did paint next to the edges, without which the dark first column would
    // say nothing.
    bool inner = false;
    for (int y = 0; y < h; ++y)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(wide[At(0, y, w) + c], 0) << "row " << y;
        }
        inner = inner || wide[At(1, y, w) + 1] > 0 || wide[At(w - 2, y, w) + 1] > 0;
    }
    EXPECT_TRUE(inner);
}

TEST_F(SkyFilters, PolarLightApartFromItsSourceStartsFromTheSource)
{
    const int w = 40, h = 30;
    ParamsPtr P = With(PolarSetup);
    // The separate destination starts bright, so a filter that merely added to it would differ
    // from the in-place result.
    Image src = Noise(w, h, 4), inPlace = src, apart(src.size(), 60000);
    ASSERT_EQ(RunKernel("MP_calcPixelPolarLight", src, apart, w, h, P.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelPolarLight", inPlace, inPlace, w, h, P.get()), 0);
    EXPECT_EQ(apart, inPlace);
}

TEST_F(SkyFilters, RainbowMatchesTheArcDrawnFromTheFormulas)
{
    struct Case
    {
        int w, h;
        float sliders[5];
        float x, y;
    };
    const Case cases[] = {
        {64, 48, {0.5f, 0.5f, 0.4f, 0.1f, 0.9f}, 0.5f, 0.5f},
        {64, 48, {1.0f, 0.3f, 1.0f, 1.0f, 0.0f}, 0.5f, 0.6f}, // the 0.2-wide arc, faded at both ends
        {40, 70, {0.8f, 0.9f, 0.0f, 0.0f, 1.0f}, 0.2f, 0.6f}, // the thinnest band
        {50, 50, {0.7f, 0.8f, 0.5f, 0.3f, 0.6f}, 1.1f, 0.1f}, // centre beyond the picture
    };
    for (const Case& c : cases)
        for (int threads : {1, 5})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.sliders[0], c.sliders[1], c.sliders[2], c.sliders[3], c.sliders[4]});
            P->p[5][0] = c.x;
            P->p[5][1] = c.y;
            const Image src = Noise(c.w, c.h, 8);
            float maxBand = 0.0f;
            const Image expected = ReferenceRainbow(src, c.w, c.h, P.get(), &maxBand);
            // At 22 the reference would need a table entry after the last one, so its picture can
            // serve as a comparison only while the position stays below that.
            EXPECT_LT(maxBand, 22.0f);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelRegenbogen", in, out, c.w, c.h, P.get()), 0);
            EXPECT_EQ(out, expected) << c.w << "x" << c.h << " threads " << threads;
            EXPECT_NE(out, src) << c.w << "x" << c.h;
            // Below the centre's horizontal line nothing changes.
            const int below = std::clamp(static_cast<int>((c.y + 0.3f) * c.h) + 1, 0, c.h);
            EXPECT_TRUE(RowsEqual(out, src, c.w, below, c.h));
        }
}

TEST_F(SkyFilters, RainbowShortArcLeavesBothSidesAlone)
{
    // "Bogen links" 1, "Bogen rechts" 0: only directions between 0.4 and 0.6 of the half circle.
    const int w = 80, h = 60;
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {1.0f, 0.3f, 1.0f, 1.0f, 0.0f});
    P->p[5][0] = 0.5f;
    P->p[5][1] = 0.6f;
    const float cx = 0.5f * w, cy = (0.6f + 0.3f) * h;
    Image src(static_cast<size_t>(w) * h * 3, 1000), out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelRegenbogen", src, out, w, h, P.get()), 0);
    int painted = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The same direction measure as in the reference: 0 is left of the centre, 0.5 above,
            // 1 right.
            const float a = atan2f(cy - y, cx - x) / kPiF;
            const bool changed =
                out[At(x, y, w)] != 1000 || out[At(x, y, w) + 1] != 1000 || out[At(x, y, w) + 2] != 1000;
            if (a < 0.4f || a > 0.6f)
            {
                EXPECT_FALSE(changed) << x << "," << y;
            }
            painted += changed;
        }
    EXPECT_GT(painted, 0);
}

TEST_F(SkyFilters, ReflectionMatchesTheMirrorDrawnFromTheFormulas)
{
    struct Case
    {
        int w, h;
        float sliders[3];
        float hy;
    };
    const Case cases[] = {
        {30, 40, {0.5f, 0.25f, 0.25f}, 0.5f},
        {30, 40, {1.0f, 0.6f, 0.9f}, 0.3f},
        {45, 20, {0.3f, 0.0f, 0.5f}, 0.8f},
        {20, 30, {0.8f, 1.0f, 0.1f}, -0.2f},
    };
    for (const Case& c : cases)
        for (int threads : {1, 3})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.sliders[0], c.sliders[1], c.sliders[2]});
            P->p[3][0] = 0.5f;
            P->p[3][1] = c.hy;
            const Image src = Noise(c.w, c.h, 17);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelReflection", in, out, c.w, c.h, P.get()), 0);
            EXPECT_EQ(out, ReferenceReflection(src, c.w, c.h, P.get())) << "horizon " << c.hy;
        }
}

TEST_F(SkyFilters, ReflectionMirrorsAroundTheHorizonAndLeavesAHorizonAtTheBottomAlone)
{
    const int w = 16, h = 40;
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {1.0f, 0.25f, 0.0f}); // full strength, 1:1, no ripple
    P->p[3][1] = 0.5f;
    const Image src = Noise(w, h, 2);
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelReflection", in, out, w, h, P.get()), 0);
    // Starts at 1 because row 20 is the horizon and mirrors onto itself. RoundTrip stands in for
    // the conversion to float and back that the blended rows go through.
    for (int d = 1; d <= 5; ++d)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out[At(x, 20 + d, w) + c], RoundTrip(src[At(x, 20 - d, w) + c])) << d;
    EXPECT_TRUE(RowsEqual(out, src, w, 0, 20));

    // The horizon now equals the height, so no row lies at or below it.
    P->p[3][1] = 1.0f;
    in = src;
    ASSERT_EQ(RunKernel("MP_calcPixelReflection", in, out, w, h, P.get()), 0);
    EXPECT_EQ(out, src);
}

TEST_F(SkyFilters, ReflectionReportsAfterEveryEighthColumnBandAndSkipsItsCopyWhenCancelled)
{
    // 600 rows on one thread give nine bands of the 20 columns: posts after bands 0 and 8.
    const int w = 20, h = 600;
    ParamsPtr P = With(ReflectionSetup);
    Image src = Noise(w, h, 6), out(src.size());
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelReflection", w, h, src.data(), out.data(), 6, 6, P.get(), 1,
                                  0.5f, 0.25f),
              0);
    ASSERT_EQ(Posts().size(), 2u);
    // The first band ends at column 2 of 20, so the range that starts at 0.5 and spans 0.25 has
    // reached 0.525.
    EXPECT_FLOAT_EQ(Posts()[0].value, 0.5f + 2.0f / 20.0f * 0.25f);
    EXPECT_FLOAT_EQ(Posts()[1].value, 0.75f);
    EXPECT_EQ(out, ReferenceReflection(src, w, h, P.get()));

    Image dst(src.size(), 31);
    MP_UI_SetIsCalculatingCancelRequest(1);
    // Cancelling is not an error: the kernel returns 0, but the destination keeps its old
    // contents. The request is global state and is withdrawn right afterwards.
    EXPECT_EQ(RunKernel("MP_calcPixelReflection", src, dst, w, h, P.get()), 0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(dst, Image(src.size(), 31));
}

TEST_F(SkyFilters, StarsMatchTheSkyDrawnFromTheFormulas)
{
    // Few and many stars, stars larger than the picture (wrapping more than once), odd luminance
    // weights that push the blend beyond the range.
    struct Case
    {
        int w, h;
        float sliders[3];
        float hy;
        float lum[3];
    };
    const Case cases[] = {
        {40, 30, {0.15f, 0.35f, 0.5f}, 0.6f, {0.299f, 0.587f, 0.114f}},
        {24, 20, {0.3f, 1.0f, 0.1f}, 0.9f, {0.299f, 0.587f, 0.114f}},
        {9, 7, {0.05f, 1.0f, 0.0f}, 1.0f, {0.299f, 0.587f, 0.114f}},
        {30, 30, {0.2f, 0.5f, 0.3f}, 0.8f, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
        for (int threads : {1, 4})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.sliders[0], c.sliders[1], c.sliders[2]});
            P->p[3][1] = c.hy;
            P->p[4][2] = 0.2f;
            P->p[4][3] = 0.3f;
            P->p[4][4] = 0.5f;
            P->lumr = c.lum[0];
            P->lumg = c.lum[1];
            P->lumb = c.lum[2];
            Image src = Noise(c.w, c.h, 19);
            // Some sky-coloured and some white pixels.
            for (size_t i = 0; i < src.size() / 3; i += 3)
            {
                src[i * 3] = 4000;
                src[i * 3 + 1] = 6000;
                src[i * 3 + 2] = 10000;
            }
            // Runs after the sky-coloured pixels and overwrites some of them, for instance pixel
            // 15. White pixels have the highest luminance and so test the 1 - L * L factor.
            for (size_t i = 1; i < src.size() / 3; i += 7)
                src[i * 3] = src[i * 3 + 1] = src[i * 3 + 2] = 65535;
            const Image layer = StarLayer(c.w, c.h, P.get(), nullptr);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelStars", in, out, c.w, c.h, P.get()), 0);
            EXPECT_EQ(out, ReferenceStars(src, layer, c.w, c.h, P.get())) << c.w << "x" << c.h;
        }
}

TEST_F(SkyFilters, FirstStarAndItsWrapAroundTheEdges)
{
    // One star ("Dichte" 0.005: 0.25 stars, so j = 0 only) on a black sky of its own colour, where
    // the top row takes the star layer in full.
    const int w = 30, h = 24;
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.005f, 0.6f, 0.0f});
    // With the horizon at the bottom edge every row is blended, and row 0 has a height factor of
    // 1.
    P->p[3][1] = 1.0f;
    std::vector<StarInfo> stars;
    const Image layer = StarLayer(w, h, P.get(), &stars);
    ASSERT_EQ(stars.size(), 1u);
    // The seven draws of the first star written out: rx, ry, ox, oy, (discarded), rr, rc.
    Lcg rng(0x12345678u);
    int draw[7];
    for (int& d : draw)
        d = rng.Next();
    EXPECT_EQ(stars[0].X, static_cast<int>((draw[0] & 0x7FFF) / 32767.0f * w));
    EXPECT_EQ(stars[0].Y, static_cast<int>((draw[1] & 0x7FFF) / 32767.0f * h));
    EXPECT_FLOAT_EQ(stars[0].R, (draw[5] & 0x3FFF) / 16384.0f * 0.6f * 40.0f + 0.001f);
    const float cw = (draw[6] & 0x3FFF) / 16383.0f * 2.0f;
    // Green is the convenient channel to check, since its base share is 0.3 on both halves of the
    // colour ramp.
    EXPECT_FLOAT_EQ(
        stars[0].coef[1],
        std::min(65535.0f, (0.3f * (1 - (cw < 1 ? cw : 2 - cw)) + (cw < 1 ? cw : 2 - cw)) * 131070.0f));

    // A black source has luminance 0, so nothing reduces the blend for brightness.
    Image src(static_cast<size_t>(w) * h * 3, 0), out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelStars", src, out, w, h, P.get()), 0);
    const Image expected = ReferenceStars(src, layer, w, h, P.get());
    EXPECT_EQ(out, expected);
    // The top row holds the layer itself.
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[At(x, 0, w) + c], layer[At(x, 0, w) + c], 1);
    // The star is larger than half the picture: it reaches round onto the opposite edges.
    bool left = false, right = false;
    for (int y = 0; y < h; ++y)
    {
        left = left || layer[At(0, y, w) + 1] > 0;
        right = right || layer[At(w - 1, y, w) + 1] > 0;
    }
    EXPECT_TRUE(left && right);
}

TEST_F(SkyFilters, StarsWithoutDensityBlendAnEmptyLayerAndAHorizonAtTheTopChangesNothing)
{
    const int w = 32, h = 24;
    const Image src = Noise(w, h, 23);
    ParamsPtr P = With(StarsSetup);
    P->p[0][0] = 0.0f;
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelStars", in, out, w, h, P.get()), 0);
    // Even without stars the layer is blended in, as black, so matching pixels get darker and the
    // result is not simply the source.
    EXPECT_EQ(out, ReferenceStars(src, Image(src.size(), 0), w, h, P.get()));

    ParamsPtr Q = With(StarsSetup);
    Q->p[3][1] = 0.0f;
    in = src;
    ASSERT_EQ(RunKernel("MP_calcPixelStars", in, in, w, h, Q.get()), 0);
    EXPECT_EQ(in, src);
}

TEST_F(SkyFilters, MoonMatchesTheDiscAndGlowDrawnFromTheFormulas)
{
    struct Case
    {
        int w, h;
        float sliders[5];
        float x, y;
    };
    const Case cases[] = {
        {60, 40, {0.4f, 0.45f, 0.8f, 0.25f, 0.3f}, 0.5f, 0.4f},
        {60, 40, {0.6f, 0.5f, 1.0f, 0.5f, 0.0f}, 0.02f, 0.5f}, // at the left edge
        {50, 50, {0.3f, 0.3f, 0.6f, 1.0f, 1.0f}, 0.7f, 0.05f}, // glow 3.5 x the side: wraps many times
        {20, 16, {1.0f, 0.62f, 0.9f, 0.75f, 0.6f}, 0.9f, 0.9f},
        {24, 200, {0.8f, 0.5f, 0.7f, 0.3f, 0.5f}, 0.5f, 0.5f}, // moon rows cut into several packs
    };
    for (const Case& c : cases)
        for (int pano : {0, 1})
            for (int threads : {1, 3})
            {
                MP_UI_SetPanoramaMode(pano);
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = MakeParams();
                Sliders(P.get(), {c.sliders[0], c.sliders[1], c.sliders[2], c.sliders[3], c.sliders[4]});
                P->p[5][0] = c.x;
                P->p[5][1] = c.y;
                const Image src = Noise(c.w, c.h, 29);
                Image in = src, out(src.size());
                ASSERT_EQ(RunKernel("MP_calcPixelMoon", in, out, c.w, c.h, P.get()), 0);
                // The reference is computed again for each mode, as panorama changes which columns
                // the disc and glow reach. The thread count must not matter.
                EXPECT_EQ(out, ReferenceMoon(src, c.w, c.h, P.get(), pano != 0))
                    << c.w << "x" << c.h << " pano " << pano << " threads " << threads;
                EXPECT_NE(out, src);
            }
}

TEST_F(SkyFilters, MoonPhaseGlowColourIntensityAndSize)
{
    const int w = 40, h = 40;
    const Image black(static_cast<size_t>(w) * h * 3, 0);
    // On the black default source with full intensity the output is the moon layer itself, which
    // later checks rely on.
    auto run = [&](std::initializer_list<float> sliders, float x = 0.5f, const Image* source = nullptr)
    {
        ParamsPtr P = MakeParams();
        Sliders(P.get(), sliders);
        P->p[5][0] = x;
        P->p[5][1] = 0.5f;
        Image in = source ? *source : black, out(in.size());
        EXPECT_EQ(RunKernel("MP_calcPixelMoon", in, out, w, h, P.get()), 0);
        return out;
    };
    auto lit = [&](const Image& img)
    {
        int n = 0;
        for (size_t i = 0; i < img.size(); i += 3)
            n += img[i] > 0 || img[i + 1] > 0 || img[i + 2] > 0;
        return n;
    };
    // Full moon lights every pixel of the disc (radius 9: d < 1 for i^2 + k^2 < 81).
    const Image full = run({0.4f, 0.5f, 1.0f, 0.0f, 0.0f});
    int inDisc = 0;
    for (int i = -9; i <= 9; ++i)
        for (int k = -9; k <= 9; ++k)
            if (i * i + k * k < 81)
            {
                ++inDisc;
                EXPECT_GT(full[At(20 + k, 20 + i, w) + 1], 0) << k << "," << i;
            }
    EXPECT_EQ(lit(full), inDisc); // "Leuchten" 0: no glow beyond the disc
    // New moon at either end of the phase: nothing at all, glow included.
    EXPECT_EQ(run({0.4f, 0.0f, 1.0f, 0.0f, 0.8f}), black);
    EXPECT_EQ(run({0.4f, 1.0f, 1.0f, 0.0f, 0.8f}), black);
    // "Größe" 0: a radius of one pixel lights one pixel at most.
    EXPECT_LE(lit(run({0.0f, 0.5f, 1.0f, 0.0f, 0.0f})), 1);

    // Colour at the disc centre (S = 1): white, pale yellow and orange-red, times the texel.
    struct Tint
    {
        float farbe;
        float rgb[3];
    };
    const Tint tints[] = {{0.0f, {255, 255, 255}}, {0.5f, {255, 240, 96}}, {1.0f, {255, 96, 32}}};
    for (const Tint& t : tints)
    {
        const Image moon = run({0.4f, 0.5f, 1.0f, t.farbe, 0.0f});
        for (int c = 0; c < 3; ++c)
        {
            // Texel at the centre of the picture: (8, 6) exactly.
            const float texel = static_cast<float>(lighttest::MoonTexel(8, 6, c) * 256) * kInv;
            // The factors stand in the order of the reference, with the final 1.0f in place of the
            // shade, because the exact comparison depends on rounding.
            EXPECT_EQ(moon[At(20, 20, w) + c], static_cast<int>(t.rgb[c] / 255.0f * 65535.0f * texel * 1.0f))
                << "colour " << t.farbe << " channel " << c;
        }
    }

    // Intensity 0 returns the source; 1 adds the full layer, capped.
    const Image grey = Constant(w, h, 40000, 40000, 40000);
    EXPECT_EQ(run({0.4f, 0.5f, 0.0f, 0.0f, 0.3f}, 0.5f, &grey), grey);
    const Image capped = run({0.4f, 0.5f, 1.0f, 0.0f, 0.3f}, 0.5f, &grey);
    EXPECT_EQ(capped[At(20, 20, w)], 65535);
    const Image layer = run({0.4f, 0.5f, 1.0f, 0.0f, 0.3f});
    for (size_t i = 0; i < grey.size(); ++i)
        ASSERT_EQ(capped[i], std::min(65535, 40000 + layer[i])) << i;

    // At the left edge: with panorama mode the disc continues at the right edge, without it is cut.
    MP_UI_SetPanoramaMode(1);
    // The centre is column 0, so half of the disc lies left of the picture. Column w - 3 belongs
    // to offset -3 and is lit only if the columns wrap.
    const Image wrapped = run({0.4f, 0.5f, 1.0f, 0.0f, 0.0f}, 0.0f);
    MP_UI_SetPanoramaMode(0);
    const Image cut = run({0.4f, 0.5f, 1.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_GT(wrapped[At(w - 3, 20, w) + 1], 0);
    EXPECT_EQ(cut[At(w - 3, 20, w) + 1], 0);
    EXPECT_GT(cut[At(2, 20, w) + 1], 0);
    // All pixels of the disc are still there once, none lost or laid over another at the seam.
    EXPECT_EQ(lit(wrapped), inDisc);
}

TEST_F(SkyFilters, MoonRefusesAMissingOrWrongTexture)
{
    const int w = 20, h = 16;
    ParamsPtr P = With(MoonSetup);
    const Image src = Noise(w, h, 1);
    Image dst(src.size(), 99), in = src;
    MP_UI_FreeTextureData(1);
    EXPECT_EQ(RunKernel("MP_calcPixelMoon", in, dst, w, h, P.get()), -1);
    // A texture of the same slot now exists but has the wrong format, which must be refused just
    // like a missing one.
    MP_UI_AllocTextureData(1, 8, 8, 6, 0); // 16-bit texels
    EXPECT_EQ(RunKernel("MP_calcPixelMoon", in, dst, w, h, P.get()), -1);
    EXPECT_EQ(dst, Image(src.size(), 99));
    lighttest::SetMoonTexture();
    // With the proper texture back the same call succeeds, so the two refusals came from the
    // texture and not from the parameters.
    EXPECT_EQ(RunKernel("MP_calcPixelMoon", in, dst, w, h, P.get()), 0);
}

TEST_F(SkyFilters, SliderRowsOutsideTheRangeCountAsTheirClampedValues)
{
    // A preset may hold anything: NaN and values below 0 act as 0, values above 1 as 1.
    struct Case
    {
        const char* name;
        void (*setup)(MP_Params*);
        int sliders;
    };
    const Case cases[] = {{"MP_calcPixelPolarLight", PolarSetup, 4},
                          {"MP_calcPixelRegenbogen", RainbowSetup, 5},
                          {"MP_calcPixelReflection", ReflectionSetup, 3},
                          {"MP_calcPixelStars", StarsSetup, 3},
                          {"MP_calcPixelMoon", MoonSetup, 5}};
    // Paired by index with the values below. Each pair goes through the kernel with otherwise
    // equal parameters and must give the same bytes.
    const float wild[] = {std::nanf(""), -3.0f, 7.0f, INFINITY};
    const float tame[] = {0.0f, 0.0f, 1.0f, 1.0f};
    const int w = 24, h = 20;
    const Image src = Noise(w, h, 41);
    for (const Case& c : cases)
        for (int row = 0; row < c.sliders; ++row)
            for (int i = 0; i < 4; ++i)
            {
                ParamsPtr P = With(c.setup), Q = With(c.setup);
                P->p[row][0] = wild[i];
                Q->p[row][0] = tame[i];
                Image a = src, b = src, outA(src.size()), outB(src.size());
                ASSERT_EQ(RunKernel(c.name, a, outA, w, h, P.get()), 0);
                ASSERT_EQ(RunKernel(c.name, b, outB, w, h, Q.get()), 0);
                EXPECT_EQ(outA, outB) << c.name << " row " << row << " value " << wild[i];
            }
}

TEST_F(SkyFilters, ProgressAfterEveryEighthBandAndNoneForTheAurora)
{
    // 600 rows on one thread: nine bands, the first ending at row 66.
    struct Case
    {
        const char* name;
        void (*setup)(MP_Params*);
        std::vector<float> posts;
    };
    // The expected values are fractions of finished rows before scaling. With the range 0.1 plus
    // 0.8 used below, 66 / 600 is reported as 0.188 and the end as 0.9.
    const Case cases[] = {
        {"MP_calcPixelRegenbogen", RainbowSetup, {66.0f / 600.0f, 1.0f}},
        {"MP_calcPixelStars", StarsSetup, {66.0f / 600.0f, 1.0f}},
        {"MP_calcPixelMoon", MoonSetup, {66.0f / 600.0f, 1.0f}},
        {"MP_calcPixelPolarLight", PolarSetup, {}},
    };
    const int w = 6, h = 600;
    for (const Case& c : cases)
    {
        // Reports pile up over the calls, so the list is emptied to count those of this case
        // alone.
        Posts().clear();
        ParamsPtr P = With(c.setup);
        Image src = Noise(w, h, 3), dst(src.size());
        ASSERT_EQ(MP_UI_executeKernel(c.name, w, h, src.data(), dst.data(), 6, 6, P.get(), 4, 0.1f, 0.8f), 0);
        ASSERT_EQ(Posts().size(), c.posts.size()) << c.name;
        for (size_t i = 0; i < c.posts.size(); ++i)
        {
            EXPECT_EQ(Posts()[i].category, 4u);
            EXPECT_FLOAT_EQ(Posts()[i].value, 0.1f + c.posts[i] * 0.8f) << c.name;
        }
    }
}
} // namespace artwork_sky_test
