#include "exposure/ExposureStops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "exposure/CExposure.h"

namespace ExposureStops
{
double Between(const unsigned short* a, const unsigned short* b, unsigned width, unsigned height)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (!a || !b || width == 0 || height == 0)
        return none;
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    const unsigned step =
        std::max(1u, static_cast<unsigned>(std::ceil(std::sqrt(pixels / static_cast<double>(kMaxSamples)))));
    const float clipped = kClipped * 65535.0f;
    const float floor = kFloor * 65535.0f;
    std::vector<float> stops;
    stops.reserve(static_cast<size_t>(width / step + 1) * (height / step + 1));
    const auto luminance = [](const unsigned short* p)
    { return 0.2126f * static_cast<float>(p[0]) + 0.7152f * static_cast<float>(p[1]) + 0.0722f * static_cast<float>(p[2]); };
    const auto unclipped = [clipped](const unsigned short* p)
    { return p[0] < clipped && p[1] < clipped && p[2] < clipped; };
    for (unsigned y = 0; y < height; y += step)
    {
        const size_t row = static_cast<size_t>(y) * width * 3;
        for (unsigned x = 0; x < width; x += step)
        {
            const unsigned short* pa = a + row + static_cast<size_t>(x) * 3;
            const unsigned short* pb = b + row + static_cast<size_t>(x) * 3;
            if (!unclipped(pa) || !unclipped(pb))
                continue;
            const float ya = luminance(pa), yb = luminance(pb);
            if (ya < floor || yb < floor)
                continue;
            stops.push_back(2.2f * std::log2(ya / yb));
        }
    }
    if (static_cast<int>(stops.size()) < kMinSamples)
        return none;
    const size_t middle = stops.size() / 2;
    std::nth_element(stops.begin(), stops.begin() + static_cast<std::ptrdiff_t>(middle), stops.end());
    return static_cast<double>(stops[middle]);
}

double Between(const IExposure& a, const IExposure& b)
{
    if (a.m_uiPreviewWidth != b.m_uiPreviewWidth || a.m_uiPreviewHeight != b.m_uiPreviewHeight)
        return std::numeric_limits<double>::quiet_NaN();
    return Between(a.m_pusPreviewBuffer, b.m_pusPreviewBuffer, a.m_uiPreviewWidth, a.m_uiPreviewHeight);
}
} // namespace ExposureStops
