// References for the pencil, colour-pencil, comic, relief and oil-painting tests, written from the
// formulas: every pixel walks its whole window with the edge tests (columns clipped to the picture, or
// taken modulo the width in panorama mode), with its own tables; no run splitting, no shared code with
// the filters beyond the engine's spline and normalisation helpers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filter_support.h"
#include "kernels/MP_kernelhelpers.h"

namespace arttest
{
using ftest::Image;
// Scales a 16-bit sample to 0..1, about 1 / 65535, so 65535 becomes 1.
constexpr float kC = 1.5259022e-5f;

inline unsigned short Clamp16(float v)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // 0 and does not reach the integer cast.
    if (!(v > 0.0f))
        return 0;
    if (v >= 65535.0f)
        return 65535;
    // Truncates and does not round: 299.9 becomes 299.
    return static_cast<unsigned short>(static_cast<int>(v));
}

inline int HalfWidth(const MP_Params* P, int K, int limit = 500)
{
    // Entry 500 of lx belongs to the centre row and row K reads 500 + K. A negative entry becomes
    // 0, so such a row still offers its centre column.
    return std::min(limit, std::max(0, static_cast<int>(P->lx[500 + K])));
}

inline int Wrap(int x, int w)
{
    // The remainder in C++ keeps the sign of x, hence the second step: for w = 5, x = -7 gives -2,
    // then 3. w must be above 0.
    return ((x % w) + w) % w;
}

inline std::vector<unsigned short> LumPlane(const Image& src, const MP_Params* P)
{
    // The weights are 14-bit fixed point, each truncated on its own. Three weights of 1/3 become
    // 5461 each, 16383 in sum, so white yields 65531 and not 65535.
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    std::vector<unsigned short> L(src.size() / 3);
    for (size_t i = 0; i < L.size(); ++i)
        L[i] =
            static_cast<unsigned short>((src[3 * i] * wr + src[3 * i + 1] * wg + src[3 * i + 2] * wb) >> 14);
    return L;
}

// D[65536 + k] for neighbour minus centre k: (k c)^e for k >= 0, ((-k - 1) c)^e below.
inline float Difference(int k, float e)
{
    // Negative differences are shifted by one, so k = -1 gives the same result as k = 0, and k =
    // -65535 uses 65534.
    const int i = k >= 0 ? k : -k - 1;
    return std::pow(static_cast<float>(i) * kC, e);
}

// ---- pencil and colour pencil --------------------------------------------------------------------------

inline Image Pencil(bool colour, const Image& src, int w, int h, const MP_Params* P, bool pano, int R)
{
    // The slider at 0 gives e = 0.261 and at 1 gives 0.101; a smaller exponent lifts small
    // differences more.
    const float e = (1.0f - (0.16f * P->p[0][0] + 0.74f)) + 0.001f;
    // Runs from 0.9 with the slider at 0 down to 0.4 at 1.
    const float kappa = (1.0f - P->p[1][0]) * 0.5f + 0.4f;
    std::vector<float> mask(65536);
    // The row holds its twelve spline values interleaved: the call passes the six even entries
    // first, then the six odd ones. The table has one entry per 16-bit luminance, so mask[c]
    // cannot run out of range.
    const float* m = P->p[2];
    MP_cubicSplineTable(0, 65536, mask.data(), m[0], m[2], m[4], m[6], m[8], m[10], m[1], m[3], m[5], m[7],
                        m[9], m[11]);
    const std::vector<unsigned short> L = LumPlane(src, P);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int c = L[y * w + x];
            float total = 0.0f;
            int n = 0;
            // Rows are clipped to the picture in both modes; panorama wraps columns only.
            for (int K = std::max(-R, -y); K <= std::min(R, h - 1 - y); ++K)
            {
                const int hw = HalfWidth(P, K);
                // When a row's window is wider than a panorama picture, the same column is visited
                // and counted more than once, and n grows with it.
                for (int M = -hw; M <= hw; ++M)
                {
                    int col = x + M;
                    if (pano)
                        col = Wrap(col, w);
                    else if (col < 0 || col >= w)
                        continue;
                    total += Difference(L[(y + K) * w + col] - c, e);
                    ++n;
                }
            }
            // Stretches a mean of 0.4..1 to about 0..1. With R at least 0 the pixel itself is in
            // the window, so n is not 0.
            const float s = (total / static_cast<float>(n) - 0.4f) * 1.66666f;
            // The test keeps a negative base out of pow. The stretched mean is first cut to a
            // whole 16-bit step, so the power is that of a table entry, not of the exact float.
            const float Pd =
                s < 0.0f ? 0.0f : std::pow(static_cast<float>(static_cast<int>(s * 65535.0f)) * kC, kappa);
            const float t = mask[c];
            for (int ch = 0; ch < 3; ++ch)
            {
                const float v = src[(y * w + x) * 3 + ch];
                float o;
                // The mask value t blends from the source (t = 0) to the stroke (t = 1). A stroke
                // is white where Pd is 0, as on a flat area, and black where Pd is 1.
                if (!colour)
                    o = v * (1.0f - t) + (s < 0.0f ? 65535.0f : (1.0f - Pd) * 65535.0f) * t;
                else
                {
                    // F and G split 65535 by the mask. The stroke runs from white at Pd = 0 to the
                    // pixel's own colour at Pd = 1: q = 0.5 and Pd = 0.5 give 0.75, which is 49151
                    // at t = 1.
                    const float q = v * kC, F = 65535.0f * t, G = 65535.0f - F;
                    o = q * G + (q * Pd + (1.0f - Pd)) * F;
                }
                out[(y * w + x) * 3 + ch] = Clamp16(o);
            }
        }
    return out;
}

// ---- comic ----------------------------------------------------------------------------------------------

inline Image Comic(const Image& src, int w, int h, const MP_Params* P, bool pano, int R)
{
    const float e = (1.0f - (0.08f * P->p[1][0] + 0.82f)) + 0.001f;
    // Runs from 1 to 3 and sets how often the brightness folds below.
    const float f = 2.0f * P->p[2][0] + 1.0f;
    // The luminance step runs from 0.302 with the slider at 0 to 0.005 at 1. The added 0.005 keeps
    // it above 0, since fmod by 0 gives NaN.
    const float step = (-0.3f * P->p[3][0] + 0.3f) * 0.99f + 0.005f;
    const std::vector<unsigned short> L = LumPlane(src, P);
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int c = L[y * w + x];
            int n = 0;
            float sd = 0.0f;
            int64_t sum[3] = {0, 0, 0};
            // Every second row is taken, counted from the clipped start, so the picked rows change
            // near the top edge. With R = 3, y = 5 takes -3, -1, 1, 3 and misses the centre row,
            // while y = 2 takes -2, 0, 2.
            for (int K = std::max(-R, -y); K <= std::min(R, h - 1 - y); K += 2)
            {
                const int hw = HalfWidth(P, K);
                // Columns are also counted from the clipped start, so near the left edge the
                // picked columns shift. In panorama the start stays at -hw.
                const int first = pano ? -hw : std::max(-hw, -x);
                const int last = pano ? hw : std::min(hw, w - 1 - x);
                for (int M = first; M <= last; M += 2)
                {
                    const int col = pano ? Wrap(x + M, w) : x + M;
                    const int q = (y + K) * w + col;
                    ++n;
                    sd += Difference(L[q] - c, e);
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += src[q * 3 + ch];
                }
            }
            // A negative edge value means no ink, which is what stays if nothing was sampled.
            float edge = -1.0f, m[3] = {0.0f, 0.0f, 0.0f};
            if (n > 0)
            {
                const float inv = 1.0f / static_cast<float>(n);
                // A mean difference of 0.5 is the threshold and maps to 0; a mean of 1 maps to 1.
                edge = (sd * inv - 0.5f) * 2.0f;
                for (int ch = 0; ch < 3; ++ch)
                    m[ch] = static_cast<float>(sum[ch]) * (kC * inv);
            }
            const float xc = static_cast<float>(c) * kC;
            // Folds the scaled luminance into a triangle wave between 0 and 1: with f = 3, a
            // luminance of 0.5 gives 1.5 and folds back to 0.5. With f = 1 it stays the luminance.
            float g = std::fmod(xc * f, 2.0f);
            const float a = g <= 1.0f ? g : 2.0f - g;
            // Rescales the mean colour so that its largest channel equals a, keeping the ratios
            // between channels. At a = 0 the plain mean is left as it is.
            if (a > 0.0f && c > 0)
            {
                const MP_float3 u = MP_normalize(m[0], m[1], m[2]);
                const float k = std::max(u.x, std::max(u.y, u.z));
                m[0] = u.x * (a / k);
                m[1] = u.y * (a / k);
                m[2] = u.z * (a / k);
            }
            // The share of ink rises steeply from the threshold: edge = 1/16 has the fourth root
            // 0.5, so keep is 0.25 and ink 0.75.
            float keep = 1.0f, ink = 0.0f;
            if (edge >= 0.0f)
            {
                keep = (1.0f - std::sqrt(std::sqrt(edge))) * (1.0f - std::sqrt(std::sqrt(edge)));
                ink = 1.0f - keep;
            }
            // Ratio of the luminance cut down to a whole step to the luminance itself: 0.5 with
            // step 0.302 gives 0.302 / 0.5 = 0.604. The 0.001 floors avoid 0 / 0, so black gets 1.
            const float Q = std::max(0.001f, xc - std::fmod(xc, step)) / std::max(0.001f, xc);
            for (int ch = 0; ch < 3; ++ch)
            {
                // This is log2(1 + m) on a value first cut to 16 bits; it keeps 0 and 1 and lifts
                // the middle, 0.5 to about 0.585.
                const float lg =
                    std::log(static_cast<float>(static_cast<int>(m[ch] * 65535.0f)) * kC + 1.0f) *
                    (1.0f / std::log(2.0f));
                out[(y * w + x) * 3 + ch] = Clamp16((P->p[4][2 + ch] * ink + keep * lg) * (65535.0f * Q));
            }
        }
    return out;
}

// ---- relief ---------------------------------------------------------------------------------------------

enum class Relief
{
    Wax,
    Plastics,
    Soft
};

// The relief of a given float plane; the soft relief's centre is the pixel's own luminance.
inline Image ReliefOf(Relief kind, const Image& src, const std::vector<float>& plane, int w, int h,
                      const MP_Params* P, bool pano, int r)
{
    // Odd gradient weight that falls off with distance and is 0 at the centre and beyond r. For r
    // = 3, k = 1 gives 1.5 and k = -2 gives -1.
    auto weight = [r](int k)
    {
        return std::abs(k) > r || k == 0
                   ? 0.0f
                   : (k < 0 ? -1.0f : 1.0f) * static_cast<float>(r) / static_cast<float>(std::abs(k) + 1);
    };
    float Lx, Ly, e, F;
    // Sliders at 0.5 put the light straight above the picture; soft has its own parameter rows,
    // gain and exponent range, while wax and plastics share theirs.
    if (kind == Relief::Soft)
    {
        Lx = 0.95f * (P->p[4][0] - 0.5f);
        Ly = 0.95f * (P->p[4][1] - 0.5f);
        e = 0.001f + 1.5f * P->p[1][0];
        F = 40.0f;
    }
    else
    {
        Lx = P->p[2][0] - 0.5f;
        Ly = P->p[2][1] - 0.5f;
        e = 2.0f * P->p[1][0] + 0.001f;
        F = 10.0f;
    }
    // A fixed height keeps the light vector from having length 0 when both sliders are at 0.5,
    // which would divide by 0 below.
    const float Lz = 0.1f;
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short* px = &src[(y * w + x) * 3];
            const float c = kind == Relief::Soft
                                ? P->lumr * (px[0] * kC) + P->lumg * (px[1] * kC) + P->lumb * (px[2] * kC)
                                : plane[y * w + x];
            float gx = 0.0f, ax = 0.0f, gy = 0.0f, ay = 0.0f;
            for (int K = std::max(-r, -y); K <= std::min(r, h - 1 - y); ++K)
            {
                // Columns farther out than r add nothing to gx, but they still count towards gy
                // and its weight sum.
                const int hw = HalfWidth(P, K, 50);
                int taps = 0;
                for (int M = -hw; M <= hw; ++M)
                {
                    int col = x + M;
                    if (pano)
                        col = Wrap(col, w);
                    else if (col < 0 || col >= w)
                        continue;
                    const float d = c - plane[(y + K) * w + col];
                    gx += d * weight(M);
                    ax += std::fabs(weight(M));
                    gy += d * weight(K);
                    ++taps;
                }
                ay += static_cast<float>(taps) * std::fabs(weight(K));
            }
            // A clipped picture one pixel wide has only M = 0, whose weight is 0, so ax is 0 and
            // the gradient stays 0; a picture one pixel high does the same to ay.
            if (ax > 0.0f)
                gx = gx * F / ax;
            if (ay > 0.0f)
                gy = gy * F / ay;
            // Cosine between the surface normal (gx, gy, 1) and the light. A flat spot gives Lz
            // over the light's length, which is 1 with the light straight above.
            const float a = (gx * Lx + gy * Ly + Lz) /
                            (std::sqrt(gx * gx + gy * gy + 1.0f) * std::sqrt(Lx * Lx + Ly * Ly + Lz * Lz));
            // The absolute value lights slopes facing away as strongly as those facing the light,
            // and keeps pow's base from being negative.
            const int s = std::abs(static_cast<int>(a * 65535.0f));
            // The second factor makes up for the darkening of a larger exponent; at e = 1 a fully
            // lit spot reaches 1.5.
            const float k = std::pow(static_cast<float>(s) * kC, e) * (e * 0.5f + 1.0f);
            unsigned short* o = &out[(y * w + x) * 3];
            // Wax multiplies the source by the shade and caps it, so 50000 at k = 1.5 becomes
            // 65535; plastics takes the brighter of source and shade.
            if (kind == Relief::Wax)
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = static_cast<unsigned short>(std::min(65535, static_cast<int>(px[ch] * k)));
            else if (kind == Relief::Plastics)
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = ftest::Sample(std::max(px[ch] * kC, k));
            else
            {
                const float t = P->p[3][0];
                const float* T = &P->p[5][2];
                float m[3];
                for (int ch = 0; ch < 3; ++ch)
                    m[ch] = px[ch] * kC * k;
                auto Y = [P](float a0, float a1, float a2)
                { return P->lumr * a0 + P->lumg * a1 + P->lumb * a2; };
                // Tints by adding T, then gives the direction the luminance it had before and
                // mixes it in by t. The 0.001 guards the division against a black direction.
                const MP_float3 u1 = MP_normalize(T[0] + m[0], T[1] + m[1], T[2] + m[2]);
                const float a1 = Y(m[0], m[1], m[2]) / (Y(u1.x, u1.y, u1.z) + 0.001f) * t;
                const float c1[3] = {u1.x * a1 + (1.0f - t) * m[0], u1.y * a1 + (1.0f - t) * m[1],
                                     u1.z * a1 + (1.0f - t) * m[2]};
                // The second round starts from the tinted c1, yet mixes with the untinted m again,
                // not with c1. At t = 0 both rounds return m.
                const MP_float3 u2 = MP_normalize(T[0] + c1[0], T[1] + c1[1], T[2] + c1[2]);
                const float a2 = Y(c1[0], c1[1], c1[2]) / (Y(u2.x, u2.y, u2.z) + 0.001f) * t;
                o[0] = ftest::Sample(u2.x * a2 + (1.0f - t) * m[0]);
                o[1] = ftest::Sample(u2.y * a2 + (1.0f - t) * m[1]);
                o[2] = ftest::Sample(u2.z * a2 + (1.0f - t) * m[2]);
            }
        }
    return out;
}

// The wax plane: the red weight on R + G + B, in 64 bits.
inline std::vector<float> WaxPlane(const Image& src, const MP_Params* P)
{
    // The channel sum reaches 196605, which times a weight of up to 16384 exceeds 32 bits, hence
    // the 64-bit weight.
    const int64_t wr = static_cast<int>(16384.0f * P->lumr);
    std::vector<float> plane(src.size() / 3);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = static_cast<float>(((src[3 * i] + src[3 * i + 1] + src[3 * i + 2]) * wr) >> 14) * kC;
    return plane;
}

// The weighted luminance scaled to 0..1, with all three channel weights, unlike the wax plane.
inline std::vector<float> FilmPlane(const Image& src, const MP_Params* P)
{
    const std::vector<unsigned short> L = LumPlane(src, P);
    std::vector<float> plane(L.size());
    for (size_t i = 0; i < L.size(); ++i)
        plane[i] = static_cast<float>(L[i]) * kC;
    return plane;
}

// Two box passes of radius b over a signed plane, wrapping on all four edges: horizontal, then vertical,
// each window sum s becoming ((s >> 8) * (65536 / (2b + 1))) >> 8.
inline void WrapBox(std::vector<int16_t>& plane, int w, int h, int b)
{
    if (b < 1)
        return;
    // The radius is limited by the width alone and used for the columns too, where a small height
    // just counts rows repeatedly. A picture one pixel wide is therefore not blurred at all, even
    // vertically.
    const int r = std::min(b, w - 1);
    if (r < 1)
        return;
    const int c = 65536 / (2 * r + 1);
    std::vector<int16_t> mid(plane.size());
    // The horizontal step writes to mid and the vertical one back to plane, so no window reads
    // values already replaced in its own step. Truncation darkens a little: a flat 1000 at r = 1
    // sums to 3000, then 11 * 21845 >> 8 = 938.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                int s = 0;
                for (int i = -r; i <= r; ++i)
                    s += plane[y * w + Wrap(x + i, w)];
                mid[y * w + x] = static_cast<int16_t>(((s >> 8) * c) >> 8);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                int s = 0;
                for (int i = -r; i <= r; ++i)
                    s += mid[Wrap(y + i, h) * w + x];
                plane[y * w + x] = static_cast<int16_t>(((s >> 8) * c) >> 8);
            }
    }
}

inline std::vector<float> SoftPlane(const Image& src, int w, int h, const MP_Params* P)
{
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    // One more bit is shifted out than in LumPlane, so that white becomes at most 32767 and fits a
    // signed 16-bit sample.
    std::vector<int16_t> half(src.size() / 3);
    for (size_t i = 0; i < half.size(); ++i)
        half[i] = static_cast<int16_t>((src[3 * i] * wr + src[3 * i + 1] * wg + src[3 * i + 2] * wb) >> 15);
    // The radius follows the longer side: at 1000 pixels it is 0 (no blur) with the slider at 0
    // and 25 with it at 1.
    const int b = static_cast<int>(static_cast<float>(std::max(w, h)) * (0.001f + P->p[2][0] * 0.05f) * 0.5f);
    WrapBox(half, w, h, b);
    std::vector<float> plane(half.size());
    for (size_t i = 0; i < half.size(); ++i)
        plane[i] = static_cast<float>(half[i]) * (1.0f / 32768.0f);
    return plane;
}

// ---- oil painting ---------------------------------------------------------------------------------------

inline Image Oil(const Image& src, int w, int h, const MP_Params* P, bool pano, int e, int d)
{
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short* px = &src[(y * w + x) * 3];
            const int C = px[0] + px[1] + px[2];
            // Without panorama the start moves in whole steps of d, so the rows stay on the grid
            // of the full window; in panorama it is cut to the top edge. For e = 4, d = 3, y = 2
            // the first row is -1 or -2. d must be above 0.
            int first = -e;
            if (pano)
                first = std::max(-e, -y);
            else
                while (y + first < 0)
                    first += d;
            int n = 0, darker = 0;
            int64_t sum[3] = {0, 0, 0};
            for (int K = first; K <= std::min(e, h - 1 - y); K += d)
            {
                const int hw = HalfWidth(P, K);
                // The grid starts at each row's own -hw, so rows of different width sample
                // different columns and may miss the centre.
                for (int M = -hw; M <= hw; M += d)
                {
                    int col = x + M;
                    if (pano)
                        col = Wrap(col, w);
                    else if (col < 0)
                        continue;
                    else if (col >= w)
                        break;
                    const unsigned short* q = &src[((y + K) * w + col) * 3];
                    ++n;
                    for (int ch = 0; ch < 3; ++ch)
                        sum[ch] += q[ch];
                    if (q[0] + q[1] + q[2] < C)
                        ++darker;
                }
            }
            unsigned short* o = &out[(y * w + x) * 3];
            for (int ch = 0; ch < 3; ++ch)
            {
                // The grid can miss the picture altogether, as with h = 1, e = 1, d = 2 outside
                // panorama, and the pixel is then black. Otherwise a pixel of middling rank keeps
                // its colour and the rest take the mean: for n = 9, 3 to 5 darker samples keep it.
                // In a flat area darker is 0, so the mean is used.
                if (n == 0)
                    o[ch] = 0;
                else if ((n >> 2) < darker && darker < ((3 * n) >> 2))
                    o[ch] = px[ch];
                else
                    o[ch] = static_cast<unsigned short>(
                        static_cast<int>(static_cast<float>(sum[ch]) * (1.0f / static_cast<float>(n))));
            }
        }
    return out;
}
} // namespace arttest
