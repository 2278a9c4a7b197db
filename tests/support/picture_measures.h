// Measures of a small 16-bit RGB picture against the one it was made from, for tests that check which
// way a slider moves the picture (lighter, warmer, sharper, turned, shifted, ...), and the two test
// pictures they measure: a chart of every hue and lightness with fine detail, and a grey picture with
// one bright spot right of the centre.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace PictureMeasures
{
// What a direction is measured by.
enum class EMeasure
{
    Luminance,  // mean luminance (Rec. 601 weights) of the region
    Warmth,     // mean red minus blue
    Red,        // mean red against the mean of green and blue
    Green,      // mean green against red and blue
    Blue,       // mean blue against red and green
    Saturation, // mean largest minus smallest channel
    Sharpness,  // mean absolute Laplacian of the luminance
    HueTurn,    // mean change of the hue angle (red 0°, yellow 60°, green 120°) against the input
    Clockwise,  // vertical centre of the spot right of the centre (down: clockwise on screen)
    Downward,   // vertical centre of the spot
    SpotRight,  // horizontal centre of the spot
    Rightward,  // horizontal centre of what the filter changed
    Outward,    // distance of the spot from the centre
};

inline const char* Name(EMeasure m)
{
    switch (m)
    {
    case EMeasure::Luminance: return "luminance";
    case EMeasure::Warmth: return "warmth";
    case EMeasure::Red: return "red";
    case EMeasure::Green: return "green";
    case EMeasure::Blue: return "blue";
    case EMeasure::Saturation: return "saturation";
    case EMeasure::Sharpness: return "sharpness";
    case EMeasure::HueTurn: return "hue turn";
    case EMeasure::Clockwise: return "clockwise turn";
    case EMeasure::Downward: return "downward shift";
    case EMeasure::SpotRight: return "rightward shift";
    case EMeasure::Rightward: return "rightward drift";
    case EMeasure::Outward: return "outward shift";
    }
    return "";
}

// The smallest change from one end to the other that counts as seen.
inline double Visible(EMeasure m)
{
    switch (m)
    {
    case EMeasure::HueTurn: return 1.0; // degrees
    // Of the picture's width or height: a twirl moves the spot by a tenth of a pixel, which its
    // interpolated edge shows in the weighted centre.
    case EMeasure::Clockwise: return 0.001;
    case EMeasure::Downward:
    case EMeasure::SpotRight:
    case EMeasure::Rightward:
    case EMeasure::Outward: return 0.002;
    case EMeasure::Sharpness: return 0.0005;
    default: return 0.002; // of the full scale
    }
}

// Whether the measure is taken on the spot picture (else on the chart).
inline bool OfTheSpot(EMeasure m)
{
    return m == EMeasure::Clockwise || m == EMeasure::Downward || m == EMeasure::SpotRight ||
           m == EMeasure::Outward;
}

// Where in the picture a measure is taken.
enum class ERegion
{
    Whole,
    Highlights, // pixels whose input luminance lies in the chart's top quarter
    Shadows,    // pixels whose input luminance lies in the chart's bottom quarter
    Centre,     // within a quarter of the shorter side from the centre
    Borders,    // beyond 0.45 of the shorter side from the centre
    Left,       // the outer fifth of the picture on that side
    Right,
    Top,
    Bottom,
};

inline double Luma(const unsigned short* px)
{
    return (0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]) / 65535.0;
}

// A chart of every hue across and every lightness down (HSV, saturation 0.65, value 0.08..0.92), with
// fine detail: seeded noise and a 4-pixel check.
inline std::vector<unsigned short> Chart(int w, int h)
{
    std::vector<unsigned short> v(static_cast<size_t>(w) * h * 3);
    unsigned state = 777u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float hue = 6.0f * x / w, value = 0.08f + 0.84f * y / (h - 1), c = value * 0.65f;
            const float k = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f)), m = value - c;
            const int sector = static_cast<int>(hue);
            const float rgb[6][3] = {{c, k, 0}, {k, c, 0}, {0, c, k}, {0, k, c}, {k, 0, c}, {c, 0, k}};
            state = state * 1103515245u + 12345u;
            const float detail = 1.0f + 0.12f * (static_cast<float>((state >> 16) & 0xFF) / 255.0f - 0.5f) +
                                 (((x / 4) + (y / 4)) % 2 ? 0.05f : -0.05f);
            for (int ch = 0; ch < 3; ++ch)
                v[(static_cast<size_t>(y) * w + x) * 3 + ch] = static_cast<unsigned short>(
                    std::clamp((rgb[sector][ch] + m) * detail * 65535.0f, 0.0f, 65535.0f));
        }
    return v;
}

// A grey picture with one bright spot of radius 3 right of the centre, for the turns and shifts.
inline std::vector<unsigned short> Spot(int w, int h)
{
    std::vector<unsigned short> v(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = x - 0.6f * w, dy = y - 0.5f * h;
            for (int ch = 0; ch < 3; ++ch)
                v[(static_cast<size_t>(y) * w + x) * 3 + ch] = dx * dx + dy * dy < 9.0f ? 60000 : 9000;
        }
    return v;
}

inline double HueOf(const unsigned short* px, double* spread)
{
    const double r = px[0], g = px[1], b = px[2];
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    *spread = (hi - lo) / 65535.0;
    if (hi - lo < 1.0)
        return 0.0;
    const double h = hi == r   ? std::fmod((g - b) / (hi - lo) + 6.0, 6.0)
                     : hi == g ? (b - r) / (hi - lo) + 2.0
                               : (r - g) / (hi - lo) + 4.0;
    return h * 60.0;
}

inline bool InRegion(ERegion region, int x, int y, int w, int h, double inputLuma)
{
    const double dx = (x + 0.5) - w / 2.0, dy = (y + 0.5) - h / 2.0;
    const double r = std::sqrt(dx * dx + dy * dy) / std::min(w, h);
    switch (region)
    {
    case ERegion::Whole: return true;
    case ERegion::Highlights: return inputLuma >= 0.75 * 0.92;
    case ERegion::Shadows: return inputLuma <= 0.08 + 0.25 * 0.84;
    case ERegion::Centre: return r < 0.25;
    case ERegion::Borders: return r > 0.45;
    case ERegion::Left: return x < w / 5;
    case ERegion::Right: return x >= w - w / 5;
    case ERegion::Top: return y < h / 5;
    case ERegion::Bottom: return y >= h - h / 5;
    }
    return false;
}

// The measure of the output (w x h) against its input.
inline double Measured(EMeasure m, ERegion region, const std::vector<unsigned short>& in,
                       const std::vector<unsigned short>& out, int w, int h)
{
    double sum = 0.0, weight = 0.0, sx = 0.0, sy = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            if (!InRegion(region, x, y, w, h, Luma(&in[i])))
                continue;
            const double r = out[i] / 65535.0, g = out[i + 1] / 65535.0, b = out[i + 2] / 65535.0;
            double value = 0.0;
            switch (m)
            {
            case EMeasure::Luminance: value = Luma(&out[i]); break;
            case EMeasure::Warmth: value = r - b; break;
            case EMeasure::Red: value = r - (g + b) / 2; break;
            case EMeasure::Green: value = g - (r + b) / 2; break;
            case EMeasure::Blue: value = b - (r + g) / 2; break;
            case EMeasure::Saturation: value = std::max({r, g, b}) - std::min({r, g, b}); break;
            case EMeasure::Sharpness:
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    continue;
                value = std::fabs(4 * Luma(&out[i]) - Luma(&out[i - 3]) - Luma(&out[i + 3]) -
                                  Luma(&out[i - 3 * static_cast<size_t>(w)]) -
                                  Luma(&out[i + 3 * static_cast<size_t>(w)]));
                break;
            case EMeasure::HueTurn:
            {
                double s0, s1;
                const double h0 = HueOf(&in[i], &s0), h1 = HueOf(&out[i], &s1);
                if (s0 < 0.05 || s1 < 0.05)
                    continue;
                value = std::remainder(h1 - h0, 360.0);
                break;
            }
            default:
            {
                // A centre weighted by the change for a drift, else by brightness above the grey.
                const double cw = m == EMeasure::Rightward ? std::fabs(Luma(&out[i]) - Luma(&in[i]))
                                                           : std::pow(std::max(0.0, Luma(&out[i]) - 0.3), 2.0);
                sx += cw * (x + 0.5) / w;
                sy += cw * (y + 0.5) / h;
                weight += cw;
                continue;
            }
            }
            sum += value;
            weight += 1.0;
        }
    if (weight <= 0.0)
        return 0.0;
    switch (m)
    {
    case EMeasure::Clockwise:
    case EMeasure::Downward: return sy / weight;
    case EMeasure::SpotRight:
    case EMeasure::Rightward: return sx / weight;
    case EMeasure::Outward: return std::hypot(sx / weight - 0.5, (sy / weight - 0.5) * h / w);
    default: return sum / weight;
    }
}

// What a label pair claims: the measure rises (+1) or falls (-1) from the low end to the high end.
struct Claim
{
    const char* low;
    const char* high;
    EMeasure measure;
    int sign;
};
} // namespace PictureMeasures
