// A test-only neighbourhood window written straight from the walk's rules (every pixel clipped or
// wrapped, no column runs, weights from their formulas) and reference filters on it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "filter_support.h"

namespace wref
{
using ftest::Image;
using ftest::kInv;

// The factor u turns a squared distance into a Spatial table index: with u = 65535 / (2 r r) the
// corner K = M = r lands on the last entry. For r = 10, u is 327.675 and 200 * u gives 65535.
struct Rule
{
    int r, s;
    float u;
};

// Radius slider rule: r = (int)(500 p psf ukm), s = loopstep + r / (int)multiplier, r down to a
// multiple of s, at least 1 (then u = 32767.5).
inline Rule SliderRule(const MP_Params* P)
{
    int r = static_cast<int>(500.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    // The step comes from the radius before rounding, and the multiplier must still be at least 1
    // once truncated, since it divides. With r = 50, loopstep 1 and multiplier 10, s is 6 and r
    // then drops to 48. A multiple of s puts offset 0, the centre, on the unclipped grid.
    const int s = P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier);
    r -= r % s;
    if (r < 1)
        return {1, s, 32767.5f};
    return {r, s, 65535.0f / (static_cast<float>(r) * (2.0f * static_cast<float>(r)))};
}

inline std::vector<int> Plane(const Image& src, const MP_Params* P)
{
    // Weights become 14-bit integers, truncated, so 0.3 counts as 4915. The result must stay
    // within 0..65535 because Lc later indexes the mask; weights that are non-negative and sum to
    // at most 1 ensure that and keep the sum inside an int.
    const int wr = static_cast<int>(P->lumr * 16384), wg = static_cast<int>(P->lumg * 16384),
              wb = static_cast<int>(P->lumb * 16384);
    std::vector<int> lum(src.size() / 3);
    for (size_t i = 0; i < lum.size(); ++i)
        lum[i] = (src[i * 3] * wr + src[i * 3 + 1] * wg + src[i * 3 + 2] * wb) >> 14;
    return lum;
}

// Every sample of the window of (x, y): rows from the top (the first grid row inside, or -y itself
// in panorama mode), columns clipped to the image or wrapped.
template <class F>
void ForWindow(int x, int y, int w, int h, int r, int s, const MP_Params* P, bool pano, F f)
{
    // Clipping advances by whole steps, so the surviving rows keep their grid phase: r = 6, s = 3,
    // y = 4 starts at -3. Panorama mode starts at -4 instead and visits -4, -1, 2, 5, which skips
    // the centre row.
    int K0 = -r;
    if (pano)
        K0 = y >= r ? -r : -y;
    else
        while (y + K0 < 0)
            K0 += s;
    const int K1 = std::min(r, h - 1 - y);
    for (int K = K0; K <= K1; K += s)
    {
        // The half-width table is centred on entry 500, so r must not exceed 500 or the first row
        // would index below zero.
        const int L = P->lx[500 + K];
        int M0 = -L;
        int M1 = L;
        if (!pano)
        {
            while (x + M0 < 0)
                M0 += s;
            M1 = std::min(L, w - 1 - x);
        }
        // Only columns wrap; rows are clipped in both modes. C++ % keeps the sign of a negative
        // operand, hence the second modulo: x = 2, M = -5, w = 10 gives -3, then 7.
        for (int M = M0; M <= M1; M += s)
            f(K, M, static_cast<size_t>(y + K) * w + static_cast<size_t>(((x + M) % w + w) % w));
    }
}

inline float Spatial(int K, int M, float u)
{
    return MP_exp_table[std::min(65535, static_cast<int>(static_cast<float>(K * K + M * M) * u))];
}

// A range function of |difference| k as the mirrored table gives it for Ln - Lc = d.
template <class F> float Mirrored(F f, int d)
{
    // A negative difference is shifted by one, so -1 reads f(0) while +1 reads f(1), and -5 reads
    // f(4). The argument is never negative, which pow in the edge function relies on.
    return d >= 0 ? f(d) : f(-d - 1);
}

inline std::vector<float> Mask(const float (&c)[12])
{
    std::vector<float> t(65536);
    // The curve's values are interleaved in c: the even entries are passed first, then the odd
    // ones. The table has one entry for each 16-bit luminance.
    MP_cubicSplineTable(0, 65536, t.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                        c[11]);
    return t;
}

enum Op
{
    ImageSmooth,
    ChannelSmooth,
    ColorSmooth,
    SkySmooth,
    ColorContrast,
    LocalWhitebalance,
    ChromaticAberration
};

inline const char* NameOf(Op op)
{
    // The order must match Op, whose value is the index; a new operator needs its name at the same
    // position.
    static const char* const names[] = {"MP_calcPixelImageSmooth",        "MP_calcPixelChannelSmooth",
                                        "MP_calcPixelColorSmooth",        "MP_calcPixelSkySmooth",
                                        "MP_calcPixelColorContrast",      "MP_calcPixelLocalWhitebalance",
                                        "MP_calcPixelChromaticAberration"};
    return names[op];
}

inline unsigned short Trunc16(float v)
{
    // Fractions are dropped and nothing is clamped: 65536 wraps to 0 and -1 to 65535. Going
    // through int keeps that wrap defined, as converting an out-of-range float straight to
    // unsigned short is not.
    return static_cast<unsigned short>(static_cast<int>(v));
}

// The operator over the whole image, pixel by pixel. The mask curve is row 2's (image smoothing and
// colour contrast).
inline Image Reference(Op op, const Image& src, int w, int h, const MP_Params* P, bool pano)
{
    Rule rule = SliderRule(P);
    if (op == ChromaticAberration)
    {
        // This operator replaces the slider rule with a smaller radius and a step of 1, so it
        // samples densely whatever the loopstep is.
        int r = static_cast<int>(30.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
        r = std::max(r, 1);
        rule = {r, 1, 1.0f / (static_cast<float>(r) * static_cast<float>(r))};
    }
    const std::vector<int> lum = Plane(src, P);
    std::vector<float> mask(65536, 0.0f);
    if (op == ImageSmooth || op == ColorContrast)
    {
        float c[12];
        std::copy(P->p[2], P->p[2] + 12, c);
        mask = Mask(c);
    }
    // For a slider in 0..1 the exponent runs from 0.002 to 2. It stays above zero, so equal
    // luminances give an edge value of 0 rather than pow(0, 0) = 1.
    const float P1 = (0.999f * P->p[1][0] + 0.001f) * 2.0f;
    // This term keeps the range weight finite at k = 0 and sets its peak: 20 by default, 100 for
    // colour contrast, 1000 for local white balance. A smaller value favours neighbours of similar
    // luminance more strongly.
    float range0 = 0.05f;
    if (op == ColorContrast)
        range0 = 0.0100000007f;
    else if (op == LocalWhitebalance)
        range0 = 0.00100000005f;
    auto range = [range0](int k) { return 1.0f / (static_cast<float>(k) * kInv + range0); };
    auto edge = [P1](int k) { return std::pow(static_cast<float>(k) * kInv, P1); };
    const float S = (P->p[1][0] - 0.25f) * 8.0f;
    // Results go to a separate image, so later windows still read unfiltered neighbours.
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t at = static_cast<size_t>(y) * w + x;
            const int Lc = lum[at];
            const unsigned short* c = &src[at * 3];
            float W = 0, E = 0, R = 0, G = 0, B = 0, D = 0;
            ForWindow(x, y, w, h, rule.r, rule.s, P, pano,
                      [&](int K, int M, size_t n)
                      {
                          const int d = lum[n] - Lc;
                          const float a = Spatial(K, M, rule.u) * Mirrored(range, d);
                          const unsigned short* q = &src[n * 3];
                          W += a;
                          E += a * Mirrored(edge, d);
                          R += a * q[0];
                          G += a * q[1];
                          B += a * q[2];
                          D += a * static_cast<float>(std::abs(c[0] - q[0]) + std::abs(c[1] - q[1]) +
                                                      std::abs(c[2] - q[2]));
                      });
            // A coarse step on a thin image can miss every sample: the window is the centre alone.
            if (!(W > 0.0f))
            {
                // For example, r = 1 with s = 3 at y = 0 moves the first row from -1 to 2, past
                // the last row 1. These values make every mean equal the centre pixel and keep the
                // divisions by W defined.
                W = 1.0f;
                E = 0.0f;
                R = c[0], G = c[1], B = c[2];
            }
            unsigned short* o = &out[at * 3];
            const float sum[3] = {R, G, B};
            switch (op)
            {
            case ImageSmooth:
            {
                // Here d is the mean edge value, and the weights of centre and window mean add up
                // to 1. With m = 1 and d = 0.25 the result is a quarter centre and three quarters
                // mean; m = 0 keeps the pixel.
                const float d = (1.0f / W) * E, g = (1.0f / W) * (1.0f - d), m = mask[Lc];
                const float ks = 1.0f - m + d * m, km = g * m;
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = Trunc16(c[ch] * ks + sum[ch] * km);
                break;
            }
            case ChannelSmooth:
                for (int ch = 0; ch < 3; ++ch)
                {
                    const float k = P->p[1 + ch][0];
                    o[ch] = Trunc16(c[ch] * (1.0f - k) + sum[ch] * (1.0f / W) * k);
                }
                break;
            case ColorSmooth:
            case SkySmooth:
            {
                const float e = E * (1.0f / W), f = (1.0f / W) * kInv * (1.0f - e);
                const MP_float3 ref =
                    MP_normalize(P->p[2][2] + 0.001f, P->p[2][3] + 0.001f, P->p[2][4] + 0.001f);
                const float vR = R + 0.001f, vG = G + 0.001f, vB = B + 0.001f;
                const float n = 1.0f / std::sqrt(vB * vB + (vG * vG + vR * vR));
                const float dist =
                    std::fabs(ref.x - vR * n) + std::fabs(ref.y - vG * n) + std::fabs(ref.z - vB * n);
                // Both forms fall from 65535 at distance 0 to 0 at distance 3, but they round
                // differently, so each operator keeps its own.
                const int index = op == ColorSmooth ? static_cast<int>((dist * -0.33333f + 1.0f) * 65535.0f)
                                                    : static_cast<int>((3.0f - dist) * 21845.0f);
                // The high power confines the effect to window colours near the reference: a
                // distance of 0.3 leaves 0.9 of full scale, and 0.9 to the 24th is about 0.08.
                const float wc = std::pow(static_cast<float>(index & 0xFFFF) * kInv, 24.0f);
                for (int ch = 0; ch < 3; ++ch)
                {
                    const float s = c[ch] * kInv;
                    o[ch] = Trunc16(((1.0f - wc) * s + (s * e + sum[ch] * f) * wc) * 65535.0f);
                }
                break;
            }
            case ColorContrast:
            {
                const float Y = Lc * kInv, t = S / 7.0f, K = 65535.0f * mask[Lc];
                for (int ch = 0; ch < 3; ++ch)
                {
                    const float m = (sum[ch] * (1.0f / W)) * kInv, cc = c[ch] * kInv;
                    // t moves v from the centre's luminance (0) to the window mean (1), and goes
                    // negative when S does, below a slider of 0.25.
                    float v = t * m + (1.0f - t) * Y;
                    const float d = cc - m;
                    // The difference is cut to whole 16-bit steps before the power. The exponent
                    // grows with it, from 1 at q = 0 to 2 at q = 0.25.
                    const int k = static_cast<int>(std::fabs(d) * 65535.0f);
                    const float q = static_cast<float>(k) * kInv;
                    const float boost = S * std::pow(q, 4.0f * q + 1.0f);
                    v = d < 0.0f ? v - boost : v + boost;
                    const float e = std::clamp((v * cc) * (1.0f / (0.001f + Y)), 0.0f, 1.0f);
                    o[ch] = Trunc16(cc * (65535.0f - K) + e * K);
                }
                break;
            }
            case LocalWhitebalance:
            {
                const float lambda = 0.45f * P->p[1][0];
                float q[3];
                for (int ch = 0; ch < 3; ++ch)
                {
                    const float v = static_cast<float>(static_cast<int>(sum[ch] * (1.0f / W))) * kInv;
                    q[ch] = v * v;
                }
                const float M = std::max(q[0], std::max(q[1], q[2]));
                // An all-black mean leaves n at zero and a at 1, so every gain is 1 and the pixel
                // keeps its colour.
                const float hh = M > 0.0f ? 1.0f / M : 0.0f;
                const float n[3] = {q[0] * hh, q[1] * hh, q[2] * hh};
                // The strongest channel has n = 1 and gets the lowest gain. For n = (1, 0.5, 0), a
                // is about 1.5; with lambda 0.45 red is scaled by about 0.66 and blue by about
                // 1.56.
                const float a = (n[0] + n[1] + n[2]) * 0.33333f + 1.0f;
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] =
                        ftest::Sample(c[ch] * kInv * ((a - n[ch]) * (a - n[ch]) * lambda + (1.0f - lambda)));
                break;
            }
            case ChromaticAberration:
            {
                const float Pw = 20.0f * P->p[1][0];
                // Scaled differences up to 0.02 leave the pixel alone. Above that it fades to its
                // own luminance, fully grey from 0.07 when the slider is 1.
                const float v = std::clamp(((5.08583207e-06f * D) / W - 0.02f) * Pw, 0.0f, 1.0f);
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = Trunc16(c[ch] * (1.0f - v) + static_cast<float>(Lc) * v);
                break;
            }
            }
        }
    return out;
}
} // namespace wref
