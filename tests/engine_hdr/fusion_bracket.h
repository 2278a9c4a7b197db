// A bracket rendered from a linear-light scene (gamma 2.2, clipped), with hat-shaped automatic
// weights and neutral manual weights, bound into a merge record; plus reference formulas of the
// fusion written out in single precision.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_hdrdata.h"

namespace fusiontest
{
// 1 / 65535 in single precision, the factor from 16-bit values to 0..1.
constexpr float kNorm = 1.5259022e-05f;

// Owns all buffers, while data holds raw pointers into them. Moving a Bracket keeps the vectors'
// storage and so the pointers; a copy still points at the source's buffers until bind() is called
// on it.
struct Bracket
{
    int w = 0, h = 0, v = 0;
    std::vector<std::vector<uint16_t>> img;
    std::vector<std::vector<uint16_t>> wmap;
    std::vector<std::vector<int16_t>> mmap;
    std::vector<uint16_t> result;
    MP_HDR_DATA data;

    // Slots 0 .. v-1 compacted; result pre-filled with a sentinel.
    void bind()
    {
        std::memset(&data, 0, sizeof(data));
        data.width = w;
        data.height = h;
        result.assign(static_cast<size_t>(w) * h * 3, 0xABCD);
        for (int i = 0; i < v; ++i)
        {
            data.picture[i] = img[i].data();
            data.weightmap[i] = wmap[i].data();
            data.manualweightmap[i] = mmap[i].data();
        }
        data.hdrpicture = result.data();
        data.hdrdynamic = 0.5f;
        data.previewscalingfactor = 1.0f;
    }
};

// Radiance rises along the rows in reading order, so the darkest sample is the first one; the
// exposures span 8 stops whatever their count.
inline Bracket Render(int w, int h, int v)
{
    Bracket b;
    b.w = w;
    b.h = h;
    b.v = v;
    const double chan[3] = {1.0, 0.75, 0.5};
    const int n = w * h;
    for (int i = 0; i < v; ++i)
    {
        // Three exposures get -4, 0 and +4 stops. A single one is set to 0, which also avoids
        // dividing by v - 1 = 0.
        const double ev = v == 1 ? 0.0 : -4.0 + 8.0 * i / (v - 1);
        std::vector<uint16_t> img(static_cast<size_t>(n) * 3);
        std::vector<uint16_t> wm(n);
        for (int p = 0; p < n; ++p)
        {
            const double t = n > 1 ? static_cast<double>(p) / (n - 1) : 0.0;
            // Radiance spans 11 stops, from 2^-7 to 2^4, so the bright end clips in the longer
            // exposures.
            const double radiance = std::exp2(-7.0 + 11.0 * t);
            double mean = 0.0;
            for (int c = 0; c < 3; ++c)
            {
                const double lin = std::min(1.0, radiance * chan[c] * std::exp2(ev));
                const double s = std::pow(lin, 1.0 / 2.2);
                img[3 * p + c] = static_cast<uint16_t>(s * 65535.0);
                mean += s / 3.0;
            }
            // The hat peaks at mid-grey: a mean of 0.5 stores 65535, a mean of 0 or 1 stores 1.
            // The added 1 keeps each automatic weight above zero.
            const double weight = 1.0 - (2.0 * mean - 1.0) * (2.0 * mean - 1.0);
            wm[p] = static_cast<uint16_t>(static_cast<int>(weight * 65534.0) + 1);
        }
        b.img.push_back(img);
        b.wmap.push_back(wm);
        b.mmap.push_back(std::vector<int16_t>(n, 0));
    }
    b.bind();
    return b;
}

// Every manual weight neutral.
inline void NeutralManualTable()
{
    // The table is global engine state, so the zeros last until something else writes it.
    std::fill(MP_mwtemp_table, MP_mwtemp_table + MP_TABLE_SIZE, int16_t(0));
}

struct Sig
{
    float a, b, low, high, k;
};

// low and high are the curve's values at inputs 0 and 1, and k stretches that span to 0..65535. At
// p = 0.5 the slope a is at its smallest, 0.1, with b = 0.871, and the curve is nearly straight; a
// grows to 0.8 at p = 0 and p = 1.
inline Sig SigmoidRef(float p)
{
    Sig s;
    s.a = std::fabs(p - 0.5f) * 2.0f * 0.7f + 0.1f;
    s.b = p * -1.722f + 1.732f;
    s.low = 1.0f / (s.b * std::exp(5.0f * s.a) + 1.0f);
    s.high = 1.0f / (s.b * std::exp(-5.0f * s.a) + 1.0f);
    // Guards the division when both ends coincide.
    s.k = (s.high - s.low) == 0.0f ? 65535.0f : 65535.0f / (s.high - s.low);
    return s;
}

inline float SRef(const Sig& s, float v)
{
    return 1.0f / (1.0f + s.b * std::exp(-s.a * (10.0f * v - 5.0f)));
}

// Clamps before the cast, since converting an out-of-range float to uint16_t is undefined. The
// fraction is cut off, not rounded.
inline uint16_t Store16(const Sig& s, float S)
{
    const float o = (S - s.low) * s.k;
    if (o < 0.0f)
        return 0;
    if (o > 65535.0f)
        return 65535;
    return static_cast<uint16_t>(o);
}

// The fusion metric with a true square root.
inline float MetricRef(int metric, float r, float g, float b)
{
    const float l = 0.33333f * (r + g + b);
    // The offset keeps h between 0.1 and about 1, so black still gets some weight in metric 4: 0.1
    // + 0.9 * 0.1 = 0.19.
    const float h = std::sqrt(0.99f * l + 0.01f);
    const float rgb = r * g * b;
    switch (metric)
    {
    case 0:
        return 1.0f - 0.33333f * (r + g + b);
    case 1:
        return (1.0f - rgb) * (1.0f - rgb);
    case 2:
        return 1.0f - std::min(std::min(r, g), b);
    case 3:
        return (1.0f - h) * (1.0f - l);
    case 4:
        return 0.1f * (1.0f - l) + 0.9f * h * (1.0f - rgb);
    case 5:
        return 0.1f * (1.0f - l) + 0.9f * l * (1.0f - rgb);
    case 6:
        return (1.0f - l) * (1.0f - l) * h * (1.0f - rgb);
    default:
        return 0.0f;
    }
}

// The closed forms of the metric-weighted 16-bit fusion (0.999 factors, square-root table).
inline bool ClosedRef(int metric, float r, float g, float b, float* mu)
{
    const float l = 0.33333f * (r + g + b);
    // The index is 65535 * (0.99 * l + 0.01), the argument of the root in MetricRef scaled to the
    // table. It runs from 655 at black to 65534 at white.
    const float q = MP_sqrt_table[static_cast<int>(l * 64879.65f + 655.35f)];
    const float rgb = r * g * b;
    // The factor keeps 1 - rgb999 above zero at full white, where metric 1 gives about 0.000001
    // instead of 0.
    const float rgb999 = 0.999f * r * g * b;
    switch (metric)
    {
    case 0:
        *mu = 1.0f - 0.33333f * (r + g + b);
        return true;
    case 1:
        *mu = (1.0f - rgb999) * (1.0f - rgb999);
        return true;
    case 2:
        *mu = 1.0f - 0.999f * std::min(std::min(r, g), b);
        return true;
    case 3:
        *mu = (1.0f - q) * (1.0f - l);
        return true;
    case 4:
        *mu = 0.1f * (1.0f - l) + 0.9f * q * (1.0f - rgb);
        return true;
    case 5:
        *mu = 0.1f * (1.0f - l) + 0.9f * l * (1.0f - rgb);
        return true;
    case 6:
        *mu = (1.0f - l) * (1.0f - l) * q * (1.0f - rgb999);
        return true;
    default:
        // For an unknown metric *mu is left untouched, so callers must check the result before
        // reading it.
        return false;
    }
}

inline int T(int16_t m)
{
    // The offset maps -32768..32767 to the table's indices 0..65535; a weight of 0 reads entry
    // 32768.
    return MP_mwtemp_table[m + 32768];
}
} // namespace fusiontest
