// Sky and water effects: the aurora curtain along a picked line, the rainbow arc, the water
// reflection below a horizon, the starry sky above one and the textured moon with its glow.
//
// Random elements (the curtain's frequencies, the stars) are drawn on the calling thread from the
// engine generator, seeded with a fixed value, before any task starts; the tasks only read them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "runtime/MP_enginelock.h"

namespace
{
using MP::kInv65535;
using MP::ToSample;

constexpr float kPi = 3.14159265f;

// One parameter block serves the whole file: an entry point sets ptr_c and vars, then rewrites
// only the row or column bounds before queuing a slice. Calls of these filters must therefore not
// overlap.
TaskFuncParams TaskParams;

// Offset counted in 16-bit samples, not bytes. Widening to size_t before multiplying keeps large
// pictures from overflowing int. For x = 2, y = 1, W = 10 it gives (10 + 2) * 3 = 36.
size_t PixelOffset(int x, int y, int W)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3;
}

// x brought into 0 .. n - 1, however far outside it lies.
inline int Wrap(long long x, int n)
{
    // The C++ remainder takes the sign of the dividend, so a negative one is lifted by n: x = -3
    // with n = 10 gives -3, then 7. n must be above 0.
    long long r = x % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

// ---- polar light ----------------------------------------------------------------------------------

struct PolarVars
{
    int W, H;
    unsigned short* dst;
    // Number of samples along the line, ten per pixel of its length and at least 1, so dividing by
    // it is defined.
    float N;
    // Wave frequencies: f1 and f2 bend the line sideways, f3 and f4 vary the curtain height, f5
    // and f6 move it up and down, g1 to g3 modulate the brightness.
    float f1, f2, f3, f4, g1, g2, g3, f5, f6;
    // F stretches the phase of all the waves, height is a fraction of the picture height and A is
    // the gain on the colour.
    float F, height, A;
    float X1, Y1, X2, Y2;
    float col[3];
};
PolarVars PolarTaskVars;

// Curtain profile from its top to its bottom: brightest just above the lower edge.
constexpr int kCurtain[13] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1};

// Curtain height and top row at a sample; Hc is at least 1.
struct CurtainSpan
{
    // Yt may lie above row 0 or below the last row; the drawing loop clips it.
    int Hc, half, Yt;
};

// Used both by the entry point, to find the rows the curtain touches, and by the tasks that draw
// it. A change here thus moves the row range and the drawing together.
inline CurtainSpan Span(const PolarVars& v, float S, int Yc, float dY, float HH)
{
    CurtainSpan c{};
    // The waves keep the first factor within 0.55 to 0.85, and the second shrinks the curtain the
    // lower it hangs, from 1 at the top row to 0.2 at the bottom. With H = 1000, HH = 500, Yc =
    // 500 and both sines at 0 the height is about 0.7 * 500 * 0.6 = 210 rows.
    c.Hc = static_cast<int>((0.1f * sinf(S * v.f3) + 0.05f * sinf(S * v.f4) + 0.7f) * HH *
                            (static_cast<float>(Yc) / static_cast<float>(v.H) * (-0.8f) + 1.0f));
    // A zero height slider, or a line running far below the picture, gives zero or a negative
    // height. The caller divides by Hc, so it is raised to one row.
    if (c.Hc < 1)
    {
        c.Hc = 1;
        c.half = 0;
    }
    else
        c.half = c.Hc >> 1;
    // The curtain is centred on Yc plus a sway proportional to dY, so a horizontal line gets no
    // vertical sway.
    c.Yt = Yc + static_cast<int>((dY * sinf(S * v.f5) * 0.05f + sinf(S * v.f6) * dY * 0.03f) * 0.5f * v.F) -
           c.half;
    return c;
}

// Each task walks the entire line and draws only the part of a column that falls into its own
// rows. The choice of samples does not depend on the rows, so neighbouring slices join without a
// seam and no two tasks write the same row.
void MP_Task_calcPixelPolarLight(TaskFuncParams tp)
{
    const PolarVars& v = *static_cast<const PolarVars*>(tp.vars);
    const int rs = tp.y_start, re = tp.y_end;
    const float dX = v.X2 - v.X1, dY = v.Y2 - v.Y1;
    const float HH = v.height * static_cast<float>(v.H);
    // Starts far behind the first sample, seen in the direction of the line, so that this sample
    // counts as advancing.
    float lastX = dX > 0.0f ? -1e9f : (dX < 0.0f ? 1e9f : 0.0f);
    const float Ac[3] = {v.col[0] * v.A, v.col[1] * v.A, v.col[2] * v.A};
    const float halfN = v.N / 2.0f;
    for (int k = 0; v.N > static_cast<float>(k); ++k)
    {
        const float fk = static_cast<float>(k);
        const float t = fk / v.N;
        // Phase shared by all the waves; the frequencies only multiply it, so a larger F packs
        // more folds into the same line.
        const float S = kPi * t * v.F;
        float x = dX * t + v.X1;
        x += dX * sinf(S * v.f1) * 0.05f;
        x += sinf(S * v.f2) * dX * 0.03f;
        // The sideways bends can turn x back over columns already lit. Those samples are dropped,
        // otherwise their light would be added a second time. On a vertical line x does not move,
        // so all samples pass.
        const bool advances = (dX > 0.0f && x > lastX) || (dX < 0.0f && x < lastX) || dX == 0.0f;
        if (!advances)
            continue;
        // Converting a float beyond the int range is undefined, so the value is bounded first. The
        // negated test also rejects a NaN.
        if (!(x > -1.0e9f && x < 1.0e9f))
            continue;
        const int X = static_cast<int>(x);
        // Column X + 1 is written as well, hence the stop one column before the right edge. Column
        // 0 is left out because values between -1 and 0 also truncate to it and would give a
        // negative fraction.
        if (X <= 0 || X >= v.W - 1)
            continue;
        // Runs from 1 at the start of the line to -1 at its end, so 1 - fade * fade vanishes at
        // both ends. For N = 100 and k = 25 fade is 0.5 and the factor 0.75.
        const float fade = (halfN - fk) / halfN;
        const float a = (1.0f - fade * fade) *
                        (0.15f * sinf(S * v.g1) + 0.1f * sinf(S * v.g2) + 0.05f * sinf(S * v.g3) + 0.4f);
        // Samples too faint to matter skip the column work but still reach the update of lastX
        // below.
        if (a * v.A > 0.05f)
        {
            const int Yc = static_cast<int>(dY * t + v.Y1);
            const CurtainSpan c = Span(v, S, Yc, dY, HH);
            // Spreads the 12 intervals between the 13 profile entries over the height. With Hc =
            // 24 the step is 0.5: row 3 lands at 1.5, halfway between entries 1 and 2, and P
            // becomes 128 * 7 + 128 * 18 = 3200.
            const float step = 12.0f / static_cast<float>(c.Hc);
            // The fraction shares the light between columns X and X + 1, which keeps a slanted
            // curtain smooth.
            const float fr = x - static_cast<float>(X);
            int w0[3], w1[3];
            for (int ch = 0; ch < 3; ++ch)
            {
                // Weights carry 8 fractional bits and P another 8, which the shift by 16 removes.
                // With A = 25, colour 1 and a = 0.7 a weight reaches about 4480 and P at most
                // 38912, so the product stays near 174 million and fits an int.
                w1[ch] = static_cast<int>(Ac[ch] * a * 256.0f * fr);
                w0[ch] = static_cast<int>(Ac[ch] * a * 256.0f * (1.0f - fr));
            }
            // Starts at the first curtain row inside the slice, which also skips the part above
            // the picture when Yt is negative, and stops at the end of the curtain or of the
            // slice.
            for (long long j = std::max(0LL, static_cast<long long>(rs) - c.Yt); j < c.Hc && c.Yt + j < re;
                 ++j)
            {
                const float pos = static_cast<float>(j) * step;
                // j < Hc keeps pos below 12; the bound only guards against rounding up to it.
                const int idx = std::min(static_cast<int>(pos), 11);
                const int f256 = static_cast<int>((pos - static_cast<float>(idx)) * 256.0f);
                const int P = (256 - f256) * kCurtain[idx] + f256 * kCurtain[idx + 1];
                unsigned short* px = v.dst + PixelOffset(X, static_cast<int>(c.Yt + j), v.W);
                for (int ch = 0; ch < 3; ++ch)
                {
                    // Light is added to what is already there and clipped at white. With ten
                    // samples per pixel of line, several of them add up in the same column.
                    px[ch] = static_cast<unsigned short>(std::min(65535, px[ch] + ((w0[ch] * P) >> 16)));
                    px[3 + ch] =
                        static_cast<unsigned short>(std::min(65535, px[3 + ch] + ((w1[ch] * P) >> 16)));
                }
            }
        }
        // Only samples inside the picture get here, so those cut at its sides leave the direction
        // test unchanged.
        lastX = x;
    }
}

// ---- rainbow --------------------------------------------------------------------------------------

struct RainbowVars
{
    int W, H;
    const unsigned short* src;
    unsigned short* dst;
    float I, R, b, aL, aR, x, y;
};
RainbowVars RainbowTaskVars;

// The three tables share one index and must keep 23 entries: the band position runs from 0 to 22
// and interpolation reads entry i + 1 with i up to 21.
constexpr float kRainbowRed[23] = {0,   135, 125, 69,  18,  8,   4,   5,   9,   27,  70, 135,
                                   196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0};
constexpr float kRainbowGreen[23] = {0,   2,   6,   21,  57,  118, 183, 229, 248, 253, 254, 254,
                                     252, 247, 234, 209, 172, 126, 83,  49,  26,  12,  0};
constexpr float kRainbowBlue[23] = {0, 127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10,
                                    5, 4,   4,   4,   5,   11,  19,  25,  21,  12, 0};

// Tabulates the 0.85 power for 16-bit arguments. The starry sky fills the same table with another
// exponent, so it has to be rebuilt on each call before the pixels are processed.
void MP_TaskPre1_calcPixelRegenbogen(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp2_table[i] = powf(static_cast<float>(i) * kInv65535, 0.85f);
}

void MP_Task_calcPixelRegenbogenReduced(TaskFuncParams tp)
{
    const RainbowVars& v = *static_cast<const RainbowVars*>(tp.vars);
    const float W = static_cast<float>(v.W), H = static_cast<float>(v.H);
    const float M = 0.5f * std::max(W, H);
    // The band lies symmetrically around 1. With b = 0.87 k is 1.13; for a longer side of 1000 and
    // R = 0.5 the ring runs from radius 435 to 565.
    const float k = 2.0f - v.b;
    // The centre of the circle sits 0.3 of the height below the picked position.
    const float cx = v.x * W, cy = (v.y + 0.3f) * H;
    const float rin = v.b * M * 2.0f * v.R, rout = k * M * 2.0f * v.R;
    const float Rin2 = rin * rin, Rout2 = rout * rout;
    // A zero radius would divide by zero. The substitute has no effect, since no pixel then passes
    // the ring test.
    const float Qo = Rout2 > 0.0f ? 1.0f / Rout2 : 1.0f;
    const float Qb = k - v.b > 0.0f ? 1.0f / (k - v.b) : 1.0f;
    // Angles count in units of pi from the left foot: 0 is left of the centre, 0.5 straight above
    // it and 1 to the right.
    const float aL = v.aL, aRp = 1.0f - v.aR;
    const float fadeIn = aL + 0.1f, fadeOut = 0.9f - v.aR;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t base = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + base;
        unsigned short* o = v.dst + base;
        const float dy = cy - static_cast<float>(y);
        for (int x = 0; x < v.W; ++x, s += 3, o += 3)
        {
            const float dx = cx - static_cast<float>(x);
            const float d2 = dx * dx + dy * dy;
            float a = 0.0f;
            bool inside = d2 > Rin2 && d2 < Rout2;
            if (inside)
            {
                // Pixels below the centre get a negative angle and fall to the aL test, which
                // leaves only the upper arc.
                a = atan2f(dy, dx) / kPi;
                inside = !(a < aL || a > aRp);
            }
            if (!inside)
            {
                // Outside the arc the pixel keeps its exact value.
                o[0] = s[0];
                o[1] = s[1];
                o[2] = s[2];
                continue;
            }
            // Position across the band, 0 at the inner edge and 1 at the outer. With b = 0.87 and
            // an outer radius of 565, a distance of 500 gives 500 / 565 * 1.13 = 1, then (1 -
            // 0.87) / 0.26 = 0.5.
            const float t = (sqrtf(d2 * Qo) * k - v.b) * Qb;
            // An exponent between 0.94 and 1.06 that drifts along the arc and slightly shifts the
            // colours towards or away from the middle. Splitting at 0.5 keeps the base of powf
            // from going negative.
            const float q = 1.0f + 0.03f * (sinf(6.35f * kPi * a) + cosf(5.39f * kPi * a));
            const float vv =
                t > 0.5f ? 0.5f + 0.5f * powf(2.0f * t - 1.0f, q) : 0.5f - 0.5f * powf(1.0f - 2.0f * t, q);
            // Scales the position to the 22 intervals between the table entries.
            const float sp = 22.0f * vv;
            // Strength across the band: 1 in the middle, 0 at both edges, shaped by the table. At
            // sp = 5.5 the argument is 0.5 and the result about 0.55. The mask keeps the index
            // inside 65536 entries.
            float F =
                MP_temp2_table[static_cast<int>((1.0f - std::fabs(sp - 11.0f) * (1.0f / 11.0f)) * 65535.0f) &
                               0xFFFF];
            // The first tenth of the angle above aL ramps up from 0; a is at least aL here, so the
            // base is not negative.
            if (a < fadeIn)
                F *= powf((a - aL) * 10.0f, 0.75f);
            // The last tenth before the right cut ramps down the same way; halfway through it the
            // factor is about 0.59.
            if (a > fadeOut)
                F *= powf(1.0f - (a - fadeOut) * 10.0f, 0.75f);
            // d < Rout keeps the band below 22; the bounds only guard against rounding.
            const int i = std::clamp(static_cast<int>(sp), 0, 21);
            const float f = sp - static_cast<float>(i);
            const float band[3] = {(kRainbowRed[i] * (1.0f - f) + kRainbowRed[i + 1] * f) / 256.0f,
                                   (kRainbowGreen[i] * (1.0f - f) + kRainbowGreen[i + 1] * f) / 256.0f,
                                   (kRainbowBlue[i] * (1.0f - f) + kRainbowBlue[i + 1] * f) / 256.0f};
            // Share of neutral 0.5 mixed into the colour, between 0.01 and 0.59 times F and
            // varying along the arc, so the band looks uneven.
            const float alpha = ((sinf(7.31f * kPi * a) + cosf(5.73f * kPi * a)) * 0.5f * 0.29f + 0.3f) * F;
            for (int c = 0; c < 3; ++c)
            {
                // The bow is added to the picture as light and does not cover it. F enters twice,
                // through alpha and as the overall weight.
                const float out = static_cast<float>(s[c]) * kInv65535 +
                                  (band[c] * (1.0f - alpha) + 0.5f * alpha) * F * v.I;
                o[c] = ToSample(out);
            }
        }
    }
}

// ---- reflection -----------------------------------------------------------------------------------

struct ReflectionVars
{
    int W, H;
    float I, a, r, hy;
    const unsigned short* src;
    // Points to the scratch block, not to the final picture: mirrored rows are fetched from src
    // while others are being written, which would go wrong if both were the same memory.
    unsigned short* dst;
};
ReflectionVars ReflectionTaskVars;

// Columns [x_start, x_end) of every row.
void MP_Task_calcPixelReflectionReduced(TaskFuncParams tp)
{
    const ReflectionVars& v = *static_cast<const ReflectionVars*>(tp.vars);
    const float H = static_cast<float>(v.H);
    const float hz = H * v.hy;
    // A task visits all rows but writes only its own columns, so the slices stay separate.
    for (int row = 0; row < v.H; ++row)
    {
        const float t = static_cast<float>(row);
        if (t < hz)
            continue; // above the horizon the copy of the source stays
        // Row mirrored at the horizon, with the distance stretched by 1 + a. With hz = 600, row
        // 700 reads row 500 for a = 0 and row 450 for a = 0.5.
        const float m = hz - (t - hz) * (1.0f + v.a);
        // Ripple offset in rows. It is zero at the horizon and grows with the distance, to at most
        // a tenth of that distance for r = 1. r sets both the frequency and the size, so r = 0
        // gives a still surface.
        const float w = (sinf(67.73521f * kPi * t / H * v.r) + cosf(91.56325f * kPi * t / H * v.r)) * 0.05f *
                        H * (std::fabs(hz - t) / H) * v.r;
        const float sv = m + w;
        // A source row outside the picture leaves the pixel as the copy of the source it already
        // is.
        if (!(sv >= 0.0f && sv < H))
            continue;
        for (int j = tp.x_start; j < tp.x_end; ++j)
        {
            const size_t at = PixelOffset(j, row, v.W);
            // Only the row is displaced; the column stays the same, so the ripples move the
            // picture vertically.
            const MP_float3 f = MP_tex2D16intBilinear(v.W, v.H, v.src, static_cast<float>(j), sv);
            const float fetched[3] = {f.x, f.y, f.z};
            for (int c = 0; c < 3; ++c)
                v.dst[at + c] =
                    ToSample(static_cast<float>(v.src[at + c]) * kInv65535 * (1.0f - v.I) + v.I * fetched[c]);
        }
    }
}

// ---- stars ----------------------------------------------------------------------------------------

struct StarsVars
{
    int W, H;
    float hy;
    // Picked sky colour; pixels close to it in hue receive the stars.
    float sky[3];
    float lumr, lumg, lumb;
    const unsigned short* src;
    unsigned short* dst;
    // Stars drawn beforehand by the calling thread on black; the tasks only read it.
    const unsigned short* layer;
};
StarsVars StarsTaskVars;

// Read directly by the table task, not through vars, so it has to be set before the table is
// built. A larger value demands a closer match with the sky colour.
float g_skyExponent = 1.0f;

void MP_TaskPre1_calcPixelStars(TaskFuncParams tp)
{
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_temp2_table[i] = powf(static_cast<float>(i) * kInv65535, g_skyExponent);
}

void MP_Task_calcPixelStarsReduced(TaskFuncParams tp)
{
    const StarsVars& v = *static_cast<const StarsVars*>(tp.vars);
    // The small offset keeps a black colour from dividing by zero and makes it count as neutral
    // grey. Scaling to length 1 leaves hue to be compared, not brightness.
    const float sr = v.sky[0] + 0.001f, sg = v.sky[1] + 0.001f, sb = v.sky[2] + 0.001f;
    const float sl = sqrtf(sr * sr + sg * sg + sb * sb);
    const float ns[3] = {sr / sl, sg / sl, sb / sl};
    const float hz = static_cast<float>(v.H) * v.hy;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t base = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + base;
        const unsigned short* m = v.layer + base;
        unsigned short* o = v.dst + base;
        const float fy = static_cast<float>(y);
        // This test also catches a horizon at row 0, so the division by hz below is reached only
        // with a positive value.
        if (!(hz > fy))
        {
            // At and below the horizon the picture keeps its exact values.
            if (o != s)
                std::memcpy(o, s, static_cast<size_t>(v.W) * 3 * sizeof(unsigned short));
            continue;
        }
        // Weight by height: 1 at the top row, 0 at the horizon. For hz = 500, row 100 gets 0.8.
        const float wy = (hz - fy) / hz;
        for (int x = 0; x < v.W; ++x, s += 3, m += 3, o += 3)
        {
            const float c[3] = {static_cast<float>(s[0]) * kInv65535, static_cast<float>(s[1]) * kInv65535,
                                static_cast<float>(s[2]) * kInv65535};
            const float nr = c[0] + 0.001f, ng = c[1] + 0.001f, nb = c[2] + 0.001f;
            const float nl = sqrtf(nr * nr + ng * ng + nb * nb);
            // Mean difference of two unit vectors without negative parts, which stays below 1, so
            // the table argument stays positive.
            const float delta =
                (std::fabs(ns[0] - nr / nl) + std::fabs(ns[1] - ng / nl) + std::fabs(ns[2] - nb / nl)) *
                0.33333f;
            // Similarity raised to the sky exponent. For delta = 0.1 it is about 0.9 with exponent
            // 1 but only 0.007 with exponent 47.
            const float sigma = MP_temp2_table[static_cast<int>((1.0f - delta) * 65535.0f) & 0xFFFF];
            const float kappa = wy * sigma;
            const float L = v.lumr * c[0] + v.lumg * c[1] + v.lumb * c[2];
            // Bright pixels take less of the sky: at L = 0.5 the factor is 0.75, and it reaches 0
            // at L = 1.
            const float beta = (1.0f - L * L) * kappa;
            for (int ch = 0; ch < 3; ++ch)
            {
                // A mix, not an addition: where the layer is black the picture darkens by beta,
                // which is what turns the sky to night.
                const float out =
                    (c[ch] * (1.0f - beta) + static_cast<float>(m[ch]) * kInv65535 * beta) * 65535.0f;
                // Luminance weights summing above 1 push beta below 0 and the value beyond the range.
                o[ch] = !(out >= 0.0f)
                            ? 0
                            : (out > 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(out)));
            }
        }
    }
}

// ---- moon -----------------------------------------------------------------------------------------

struct MoonVars
{
    int W, H;
    float x, y;
    float rad; // disc radius, or the glow radius in the glow pass
    // Half the side of the square walked around the centre, the radius plus 1 cut to a whole
    // number; rows and columns run from -J to J - 1.
    int J;
    // Light vector and its squared length; a surface point is lit when its product with L is
    // negative.
    float L[3], L2;
    float tint[3];
    int tx, ty;
    const unsigned char* texture;
    unsigned short* layer;
    float G, glowWeight;
    int intensity; // Q14
    bool panorama;
    const unsigned short* src;
    unsigned short* dst;
};
// Used by the disc, the glow and the final pass in turn. rad and J change between the first two,
// so the tasks of one pass must have finished before the next is set up.
MoonVars MoonTaskVars;

// Picture column of moon column k, or -1 when it is cut.
inline int MoonColumn(const MoonVars& v, int k, int centre)
{
    const long long l = static_cast<long long>(k) + centre;
    // A panorama continues at the opposite side, so a column beyond one edge reappears at the
    // other.
    if (v.panorama)
        return Wrap(l, v.W);
    return (l < 0 || l >= v.W) ? -1 : static_cast<int>(l);
}

// Without the wrap only the columns inside the picture are walked: the glow reaches 3.5 times the
// shorter side, far beyond the picture on either side.
inline void ClipMoonColumns(const MoonVars& v, int centre, int* k0, int* k1)
{
    // Wrapped columns all land in the picture, so nothing can be cut. Otherwise, with W = 1000,
    // centre 900 and J = 350, the range -350 to 350 shrinks to -350 to 100.
    if (v.panorama)
        return;
    *k0 = static_cast<int>(std::max<long long>(*k0, -static_cast<long long>(centre)));
    *k1 = static_cast<int>(std::min<long long>(*k1, static_cast<long long>(v.W) - centre));
}

// Shade of the surface point (kr, ir, nz) lit by L; false on the side turned away from the light.
inline bool MoonShade(const MoonVars& v, float kr, float ir, float nz, float* S)
{
    // The point is not of unit length, so the result is divided by both lengths. Multiplying by nz
    // as well darkens the rim, and the floor of 0.01 keeps lit points from going fully black. V
    // below 0 rules out a zero length.
    const float V = v.L[0] * kr + v.L[1] * ir + v.L[2] * nz;
    if (!(V < 0.0f))
        return false;
    *S = -V / sqrtf((kr * kr + ir * ir + nz * nz) * v.L2) * nz * 0.99f + 0.01f;
    return true;
}

// Paints the textured disc into the layer. i and k count from the centre of the moon, and pixels
// are overwritten, not added to, so this pass has to come before the glow.
void MP_Task_calcPixelMoonBase(TaskFuncParams tp)
{
    const MoonVars& v = *static_cast<const MoonVars*>(tp.vars);
    const int cy = static_cast<int>(static_cast<float>(v.H) * v.y);
    const int cx = static_cast<int>(static_cast<float>(v.W) * v.x);
    const float Jf = static_cast<float>(v.J);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // Rows are cut at the top and bottom even in a panorama; only columns wrap.
        const long long j = static_cast<long long>(i) + cy;
        if (j < 0 || j >= v.H)
            continue;
        unsigned short* row = v.layer + static_cast<size_t>(j) * static_cast<size_t>(v.W) * 3;
        int k0 = -v.J, k1 = v.J;
        ClipMoonColumns(v, cx, &k0, &k1);
        for (int k = k0; k < k1; ++k)
        {
            const int l = MoonColumn(v, k, cx);
            if (l < 0)
                continue;
            const float d = sqrtf(static_cast<float>(i * i + k * k)) / v.rad;
            if (!(d < 1.0f))
                continue;
            // Height of the surface above the disc, 1 at the centre and 0 at the rim; at d = 0.75
            // it is 0.5.
            const float nz = sqrtf(1.0f - d);
            const float kr = static_cast<float>(k) / v.rad, ir = static_cast<float>(i) / v.rad;
            float S;
            if (!MoonShade(v, kr, ir, nz, &S))
                continue;
            // Lays the texture flat over the square of side 2J: k = -J maps to texture column 0
            // and k = 0 to its middle.
            const MP_float3 t = MP_tex2D8intBilinear(
                v.tx, v.ty, v.texture, static_cast<float>(v.tx) * (static_cast<float>(k) / Jf * 0.5f + 0.5f),
                static_cast<float>(v.ty) * (static_cast<float>(i) / Jf * 0.5f + 0.5f));
            const float tc[3] = {t.x, t.y, t.z};
            unsigned short* px = row + static_cast<size_t>(l) * 3;
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<unsigned short>(
                    std::min(65535, static_cast<int>(v.tint[c] * 65535.0f * tc[c] * S)));
        }
    }
}

// Adds a halo around the disc with the same light vector, so it appears only on the lit side. It
// relies on the disc already being in the layer.
void MP_Task_calcPixelMoonGlow(TaskFuncParams tp)
{
    const MoonVars& v = *static_cast<const MoonVars*>(tp.vars);
    const int cy = static_cast<int>(static_cast<float>(v.H) * v.y);
    const int cx = static_cast<int>(static_cast<float>(v.W) * v.x);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const long long j = static_cast<long long>(i) + cy;
        if (j < 0 || j >= v.H)
            continue;
        unsigned short* row = v.layer + static_cast<size_t>(j) * static_cast<size_t>(v.W) * 3;
        int k0 = -v.J, k1 = v.J;
        ClipMoonColumns(v, cx, &k0, &k1);
        for (int k = k0; k < k1; ++k)
        {
            const int l = MoonColumn(v, k, cx);
            if (l < 0)
                continue;
            // The squares are formed in 64 bits because the glow radius can be seven times that of
            // the disc: an offset of 70000 squared already exceeds an int.
            const float d =
                sqrtf(static_cast<float>(static_cast<long long>(i) * i + static_cast<long long>(k) * k)) /
                v.rad;
            if (!(d < 1.0f))
                continue;
            const float m = 1.0f - d;
            const float nz = sqrtf(m);
            float S;
            if (!MoonShade(v, static_cast<float>(k) / v.rad, static_cast<float>(i) / v.rad, nz, &S))
                continue;
            // Fades linearly towards the glow radius, and further by the phase weight and the
            // shade.
            const float g = m * v.glowWeight * S;
            unsigned short* px = row + static_cast<size_t>(l) * 3;
            // In a panorama narrower than the glow several k reach the same column, and their
            // light adds up. They belong to one row and so to one task.
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<unsigned short>(
                    std::min(65535, px[c] + static_cast<int>(v.tint[c] * 65535.0f * v.G * 0.25f * g)));
        }
    }
}

void MP_Task_calcPixelMoonReduced(TaskFuncParams tp)
{
    const MoonVars& v = *static_cast<const MoonVars*>(tp.vars);
    const int c = v.intensity;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t base = static_cast<size_t>(y) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + base;
        const unsigned short* m = v.layer + base;
        unsigned short* o = v.dst + base;
        // The weights reduce to s + c * m / 16384, so the moon is added as light and black parts
        // of the layer change nothing. With c = 8192, s = 20000 and m = 30000 the result is 35000.
        for (int i = 0; i < v.W * 3; ++i)
        {
            // c <= 16384 keeps the sum within 32 bits.
            const int val = ((16384 - c) * s[i] + c * (s[i] + m[i])) >> 14;
            o[i] = static_cast<unsigned short>(std::min(val, 65535));
        }
    }
}

// Moon rows -J .. J - 1 in packs as for a picture of height H: slice j of pack p ends at
// (int)(j 2J / (packs n) + p / packs 2J) - J, all in single precision.
void RunMoonRows(TaskFunc func, int J, int H)
{
    const int n = MP::FilterThreads();
    const int packs = MP::PackCount(n, H);
    const float span = 2.0f * static_cast<float>(J);
    int start = -J;
    for (int p = 0; p < packs; ++p)
    {
        for (int j = 1; j <= n; ++j)
        {
            // With J = 100, n = 4 and 2 packs a slice covers 25 rows: the first ends at -75, the
            // last of pack 0 at 0 and the last of pack 1 at 100.
            int end =
                std::min(J, static_cast<int>(static_cast<float>(j) * span / static_cast<float>(packs * n) +
                                             static_cast<float>(p) / static_cast<float>(packs) * span) -
                                J);
            // The sum can round just below 2J; the last slice still has to reach the last row.
            if (p == packs - 1 && j == n)
                end = J;
            // With fewer rows than slices some are empty. start stays put, so the next slice takes
            // over the rows.
            if (end <= start)
                continue;
            TaskParams.y_start = start;
            TaskParams.y_end = end;
            C_AddTask(func, TaskParams);
            start = end;
        }
        // Waiting after each pack, the last included, is what lets the caller change the shared
        // moon values once this returns.
        C_WaitTasks();
    }
}
} // namespace

// Fills the shared values, finds the rows the curtain covers and splits only those among the
// tasks. When no scratch block is available it returns -1 before touching the destination.
int MP_calcPixelPolarLight(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned dstPixelBytes, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const size_t picture = static_cast<size_t>(W) * static_cast<size_t>(H) * 3 * sizeof(unsigned short);
    // Taken and filled as the filter always has; nothing reads the copy.
    void* scratch =
        MP::FilterScratch(static_cast<uint64_t>(W) * static_cast<uint64_t>(H) * std::max(6u, dstPixelBytes));
    if (!scratch)
        return -1;
    std::memcpy(scratch, src, picture);
    // The curtain is added to what the destination holds: apart from the source that has to be the
    // picture too.
    if (dst != src)
        std::memcpy(dst, src, picture);

    PolarVars& v = PolarTaskVars;
    v.W = W;
    v.H = H;
    v.dst = dst;
    v.A = 25.0f * MP::SliderRow(params, 0);
    v.height = MP::SliderRow(params, 1);
    v.F = 0.7f * MP::SliderRow(params, 2);
    const float variante = MP::SliderRow(params, 3);
    v.X1 = MP::PresetPosition(params->p[4][0]) * static_cast<float>(W);
    v.Y1 = MP::PresetPosition(params->p[4][1]) * static_cast<float>(H);
    v.X2 = MP::PresetPosition(params->p[4][2]) * static_cast<float>(W);
    v.Y2 = MP::PresetPosition(params->p[4][3]) * static_cast<float>(H);
    for (int c = 0; c < 3; ++c)
        v.col[c] = MP::Slider(params->p[5][2 + c]);
    const float dX = v.X2 - v.X1, dY = v.Y2 - v.Y1;
    // Ten samples per pixel: a line spanning 300 by 400 pixels is 500 long and gets 5000.
    // Identical end points still leave one sample.
    v.N = std::max(1.0f, 10.0f * sqrtf(dX * dX + dY * dY));

    // The fixed seed makes the same settings give the same curtain on every run.
    MP_UI_SetRandomSeed(0x12345678);
    // The slider picks a variant by reseeding from the generator's own output: 0.25 runs 25
    // rounds, 0 keeps the first sequence.
    for (int i = 0; 100.0f * variante > static_cast<float>(i); ++i)
    {
        const int a = MP_rand();
        const int b = MP_rand();
        MP_UI_SetRandomSeed((b & 0xFFFF) * 32768 + (a & 0xFFFF));
    }
    // Multiplies the base frequency by a random factor between 1 and about 2.24.
    auto frequency = [](float base)
    { return (1.0f + static_cast<float>(MP_rand() & 0x7FFF) / 26384.0f) * base; };
    // The order of these calls decides which random number each frequency gets; swapping two lines
    // changes the picture.
    v.f1 = frequency(2.97f);
    v.f2 = frequency(5.77f);
    v.f3 = frequency(1.79f);
    v.f4 = frequency(7.53f);
    v.g1 = frequency(5.34f);
    v.g2 = frequency(13.97f);
    v.g3 = frequency(37.33f);
    v.f5 = frequency(3.75f);
    v.f6 = frequency(11.11f);

    const float HH = v.height * static_cast<float>(H);
    // Starts as an empty range, so a curtain entirely beside the picture ends in the early return
    // with the destination a plain copy.
    int P = H, Q = 0;
    for (int k = 0; v.N > static_cast<float>(k); ++k)
    {
        const float fk = static_cast<float>(k);
        const float t = fk / v.N;
        const float S = kPi * t * v.F;
        // Follows the same path as the tasks, but also counts samples they drop as faint, turned
        // back or on the edge columns. The range may thus be taller than what is finally painted.
        const float x = dX * sinf(S * v.f1) * 0.05f + sinf(S * v.f2) * dX * 0.03f + (fk * dX / v.N + v.X1);
        if (!(x > -1.0e9f && x < 1.0e9f))
            continue;
        const int X = static_cast<int>(x);
        if (X < 0 || X >= W)
            continue;
        const int Yc = static_cast<int>(fk * dY / v.N + v.Y1);
        const CurtainSpan c = Span(v, S, Yc, dY, HH);
        P = std::min(P, c.Yt);
        Q = std::max(Q, c.Yt + c.Hc);
    }
    const int start = std::max(P, 0), end = std::min(H, Q);
    if (start >= end)
        return 0;
    const int n = MP::FilterThreads();
    TaskParams.ptr_c = params;
    TaskParams.vars = &PolarTaskVars;
    int from = start;
    for (int i = 1; i <= n; ++i)
    {
        // Bounds are measured from start, so rounding does not build up: rows 100 to 500 with n =
        // 4 end at 200, 300, 400 and 500.
        const int to = std::min(end, start + static_cast<int>(static_cast<float>(i) / static_cast<float>(n) *
                                                              static_cast<float>(end - start)));
        if (to <= from)
            continue;
        TaskParams.y_start = from;
        TaskParams.y_end = to;
        C_AddTask(MP_Task_calcPixelPolarLight, TaskParams);
        from = to;
    }
    C_WaitTasks();
    return 0;
}

// Needs no scratch block: a pixel depends only on its own source value, so source and destination
// may be the same memory.
int MP_calcPixelRegenbogen(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned, MP_Params* params)
{
    TaskParams.ptr_c = params;
    // The pixel tasks read this table, so it must be complete before they start.
    MP::RunLutSlices(MP_TaskPre1_calcPixelRegenbogen, TaskParams);
    RainbowVars& v = RainbowTaskVars;
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    v.src = src;
    v.dst = dst;
    v.I = MP::SliderRow(params, 0);
    v.R = MP::SliderRow(params, 1);
    // For a slider of 0 to 1 the inner edge moves from 0.99 down to 0.75, so the band keeps some
    // width even at 0.
    v.b = 1.0f - (0.24f * MP::SliderRow(params, 2) + 0.01f);
    v.aL = 0.4f * MP::SliderRow(params, 3);
    // Runs from 0.4 at slider 0 to 0 at slider 1, against aL above: raising this slider lengthens
    // the right side, raising the other shortens the left.
    v.aR = 0.5f - (0.4f * MP::SliderRow(params, 4) + 0.1f);
    v.x = MP::PresetPosition(params->p[5][0]);
    v.y = MP::PresetPosition(params->p[5][1]);
    TaskParams.vars = &RainbowTaskVars;
    MP::RunPacks(MP_Task_calcPixelRegenbogenReduced, TaskParams, v.H, 8);
    return 0;
}

int MP_calcPixelReflection(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned, unsigned dstPixelBytes, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const size_t picture = static_cast<size_t>(W) * static_cast<size_t>(H) * 3 * sizeof(unsigned short);
    // The tasks write RGB16 pixels into the block, whatever the destination's pixel size says.
    unsigned short* scratch = static_cast<unsigned short*>(
        MP::FilterScratch(static_cast<uint64_t>(W) * static_cast<uint64_t>(H) * std::max(6u, dstPixelBytes)));
    if (!scratch)
        return -1;
    // Rows above the horizon and those whose mirrored row falls outside are not written by the
    // tasks; this copy supplies them.
    std::memcpy(scratch, src, picture);
    ReflectionVars& v = ReflectionTaskVars;
    v.W = W;
    v.H = H;
    v.I = MP::SliderRow(params, 0);
    // Slider 0.25 gives a = 0, a mirror image at true height. Lower values stretch the reflection,
    // higher ones compress it.
    v.a = 2.0f * MP::SliderRow(params, 1) - 0.5f;
    v.r = MP::SliderRow(params, 2);
    v.hy = MP::PresetPosition(params->p[3][1]);
    v.src = src;
    v.dst = scratch;
    TaskParams.ptr_c = params;
    TaskParams.vars = &ReflectionTaskVars;

    // Bands counted from the height, cut across the width.
    const MP::FilterProgress progress = MP::CurrentProgress();
    const int n = MP::FilterThreads();
    const int bands = MP::PackCount(n, H);
    // Not reset between bands: the columns run on from one band to the next until W is reached.
    int start = 0;
    for (int l = 0; l < bands; ++l)
    {
        for (int m = 1; m <= n; ++m)
        {
            const int end = MP::PackSliceEnd(l, bands, m, n, W);
            if (end <= start)
                continue;
            TaskParams.x_start = start;
            TaskParams.x_end = end;
            C_AddTask(MP_Task_calcPixelReflectionReduced, TaskParams);
            start = end;
        }
        C_WaitTasks();
        // Progress is reported on every eighth band as the share of columns done; the width test
        // avoids a division by zero.
        if (l % 8 == 0 && W > 0)
            C_AddMessage(progress.category,
                         progress.start + static_cast<float>(start) / static_cast<float>(W) * progress.delta);
    }
    // A cancelled run dropped its tasks: leave the destination as it is.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, scratch,
                    static_cast<size_t>(W) * static_cast<size_t>(H) * 3 * sizeof(unsigned short));
    return 0;
}

// Draws the stars into the scratch layer on the calling thread, then lets the tasks blend that
// layer into the sky above the horizon.
int MP_calcPixelStars(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned dstPixelBytes, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const uint64_t bytes = static_cast<uint64_t>(W) * static_cast<uint64_t>(H) * std::max(6u, dstPixelBytes);
    unsigned short* layer = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!layer)
        return -1;
    // Has to precede the table build, which reads it. The slider spans exponents 1 to 47.
    g_skyExponent = 1.0f + 46.0f * MP::SliderRow(params, 2);
    TaskParams.ptr_c = params;
    MP::RunLutSlices(MP_TaskPre1_calcPixelStars, TaskParams);
    // Stars are merged by maximum, so the layer must start out black.
    std::memset(layer, 0, static_cast<size_t>(W) * static_cast<size_t>(H) * 3 * sizeof(unsigned short));

    const float density = MP::SliderRow(params, 0);
    // The preview scale enters the radius, so stars keep their size relative to a reduced picture.
    const float s = MP::SliderRow(params, 1) * params->previewscalingfactor;
    MP_UI_SetRandomSeed(0x12345678);
    // Density acts by its square: 0.5 gives 2500 stars, 1 gives 10000.
    const float count = 10000.0f * density * density;
    for (int j = 0; count > static_cast<float>(j); ++j)
    {
        // All seven numbers are drawn before a star can be skipped, and the unused fifth is drawn
        // too. Leaving one out would shift the sequence and move the stars that follow.
        const int rx = MP_rand(), ry = MP_rand(), ox = MP_rand(), oy = MP_rand();
        (void)MP_rand();
        const int rr = MP_rand(), rc = MP_rand();
        const int X = static_cast<int>(static_cast<float>(rx & 0x7FFF) / 32767.0f * static_cast<float>(W));
        const int Y = static_cast<int>(static_cast<float>(ry & 0x7FFF) / 32767.0f * static_cast<float>(H));
        const float fx = static_cast<float>(ox & 0x7FFF) / 32767.0f;
        const float fy = static_cast<float>(oy & 0x7FFF) / 32767.0f;
        // The small constant keeps the radius above 0, since it is divided by below. A half-range
        // draw with s = 0.1 gives 0.5 * 0.1 * 40 = 2 pixels.
        const float R = static_cast<float>(rr & 0x3FFF) * (1.0f / 16384.0f) * s * 40.0f + 0.001f;
        if (!(R < 1.0e4f))
            continue; // only a preview scale far beyond any picture gets here
        const int e = static_cast<int>(R + 1.0f);
        const float c = static_cast<float>(rc & 0x3FFF) / 16383.0f * 2.0f;
        const bool bluish = c < 1.0f;
        // 1 in the middle of the range, where the star is white, and 0 at both ends, where the
        // floors alone give the bluish or reddish tone.
        const float w = bluish ? c : 2.0f - c;
        const float floors[3] = {bluish ? 0.2f : 0.5f, 0.3f, bluish ? 0.5f : 0.2f};
        float coef[3];
        // The factor is twice the full range, so shares from 0.5 up saturate. At c = 0 the floors
        // 0.2, 0.3 and 0.5 become 26214, 39321 and 65535.
        for (int ch = 0; ch < 3; ++ch)
            coef[ch] = std::min(65535.0f, (floors[ch] * (1.0f - w) + w) * 131070.0f);
        const float R2 = R * R;
        for (int dy = -e; dy < e; ++dy)
            for (int dx = -e; dx < e; ++dx)
            {
                const float ddx = static_cast<float>(dx) + fx, ddy = static_cast<float>(dy) + fy;
                const float d2 = ddx * ddx + ddy * ddy;
                if (!(d2 < R2))
                    continue;
                // The cube makes a small bright core: halfway out only an eighth of the brightness
                // is left.
                const float b0 = 1.0f - sqrtf(d2) / R;
                const float b = b0 * b0 * b0;
                // A star may reach further than the picture is wide: wrap as often as it takes.
                unsigned short* px = layer + PixelOffset(Wrap(static_cast<long long>(X) + dx, W),
                                                         Wrap(static_cast<long long>(Y) + dy, H), W);
                // Overlapping stars keep the brighter value, so the result does not depend on the
                // order in which they are drawn.
                for (int ch = 0; ch < 3; ++ch)
                    px[ch] = std::max<unsigned short>(
                        px[ch], static_cast<unsigned short>(static_cast<int>(coef[ch] * b)));
            }
    }

    StarsVars& v = StarsTaskVars;
    v.W = W;
    v.H = H;
    v.hy = MP::PresetPosition(params->p[3][1]);
    for (int c = 0; c < 3; ++c)
        v.sky[c] = MP::Slider(params->p[4][2 + c]);
    v.lumr = params->lumr;
    v.lumg = params->lumg;
    v.lumb = params->lumb;
    v.src = src;
    v.dst = dst;
    v.layer = layer;
    TaskParams.vars = &StarsTaskVars;
    MP::RunPacks(MP_Task_calcPixelStarsReduced, TaskParams, H, 8);
    return 0;
}

// Builds the moon in a black layer, first the disc, then the glow over it, and finally adds the
// layer to the picture. Without a usable texture or scratch block it returns -1 and leaves the
// destination alone.
int MP_calcPixelMoon(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                     unsigned, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const unsigned char* texture = static_cast<const unsigned char*>(MP_UI_GetTexturePointer(1));
    const int tx = MP_UI_GetTextureSizeX(1), ty = MP_UI_GetTextureSizeY(1);
    // The disc reads three bytes per texel: a slot of another layout would be read out of bounds.
    if (!texture || tx < 1 || ty < 1 || MP_UI_GetTextureItemsize(1) != 3)
        return -1;
    const size_t layerBytes = static_cast<size_t>(W) * static_cast<size_t>(H) * 3 * sizeof(unsigned short);
    unsigned short* layer = static_cast<unsigned short*>(MP::FilterScratch(layerBytes));
    if (!layer)
        return -1;
    // The final pass adds the layer to the whole picture and the glow adds to the layer, so
    // untouched pixels have to be 0.
    std::memset(layer, 0, layerBytes);

    const float p0 = MP::SliderRow(params, 0), p1 = MP::SliderRow(params, 1), p2 = MP::SliderRow(params, 2);
    const float p3 = MP::SliderRow(params, 3), p4 = MP::SliderRow(params, 4);
    MoonVars& v = MoonTaskVars;
    v.W = W;
    v.H = H;
    v.x = MP::PresetPosition(params->p[5][0]);
    v.y = MP::PresetPosition(params->p[5][1]);
    v.panorama = MP::KernelPanorama();
    v.tx = tx;
    v.ty = ty;
    v.texture = texture;
    v.layer = layer;
    // The added 1 keeps the radius above 0 for the divisions in the tasks. p0 = 0.5 with a shorter
    // side of 1000 gives 251.
    const float rad = 1.0f + 0.5f * p0 * static_cast<float>(std::min(W, H));
    // Phase of the moon as a full turn. At p1 = 0.5 the light points straight at the visible side
    // and the disc is full; at 0 or 1 it comes from behind and the disc stays dark.
    const float phi = 2.0f * kPi * p1;
    v.L[0] = 2.0f * sinf(phi);
    v.L[1] = -0.4f * sinf(phi);
    v.L[2] = 2.0f * cosf(phi);
    v.L2 = v.L[0] * v.L[0] + v.L[1] * v.L[1] + v.L[2] * v.L[2];
    const float f = 2.0f * p3;
    // The tint runs from white through yellow at p3 = 0.5 to red-orange at 1. For p3 = 0.25 f is
    // 0.5, with green at 247.5 / 255 and blue at 175.5 / 255.
    if (f < 1.0f)
    {
        v.tint[0] = 255.0f / 255.0f;
        v.tint[1] = (240.0f * f + 255.0f * (1.0f - f)) / 255.0f;
        v.tint[2] = (96.0f * f + 255.0f * (1.0f - f)) / 255.0f;
    }
    else
    {
        const float e = f - 1.0f;
        v.tint[0] = 255.0f / 255.0f;
        v.tint[1] = (240.0f * (1.0f - e) + 96.0f * e) / 255.0f;
        v.tint[2] = (96.0f * (1.0f - e) + 32.0f * e) / 255.0f;
    }
    TaskParams.ptr_c = params;
    TaskParams.vars = &MoonTaskVars;

    v.rad = rad;
    v.J = static_cast<int>(1.0f + rad);
    RunMoonRows(MP_Task_calcPixelMoonBase, v.J, H);

    // The glow reaches from one to seven times the radius of the disc; rad and J are replaced only
    // after the disc pass has finished.
    const float Rg = (6.0f * p4 + 1.0f) * rad;
    v.rad = Rg;
    v.J = static_cast<int>(1.0f + Rg);
    // At p4 = 0 the gain is 0, so the pass still runs but adds nothing.
    v.G = 3.0f * p4;
    // Follows the phase: 1.5 at full moon, falling to 0 at p1 = 0 or 1.
    v.glowWeight = (1.0f - 2.0f * std::fabs(p1 - 0.5f)) * 1.5f;
    RunMoonRows(MP_Task_calcPixelMoonGlow, v.J, H);

    v.intensity = static_cast<int>(16384.0f * p2);
    v.src = src;
    v.dst = dst;
    // Unlike the two moon passes this one covers all rows of the picture, since pixels outside the
    // moon must reach the destination too.
    MP::RunPacks(MP_Task_calcPixelMoonReduced, TaskParams, H, 8);
    return 0;
}
