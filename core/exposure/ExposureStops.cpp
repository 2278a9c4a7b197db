/*
 * Measures exposure differences in stops between 16-bit RGB images, on a sparse grid of pixels.
 * Between gives the median of the per-pixel log2 ratios for one pair, or NaN when it can't
 * measure. Bracket sorts its frames by mean linear luminance, calls Between on neighbours in that
 * order, falls back on the means where it gets NaN, and adds the steps up. The overloads for
 * IExposure check the preview sizes and pass the preview buffers on. A lookup table shared by all
 * calls turns levels into linear light.
 */
#include "exposure/ExposureStops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "exposure/CExposure.h"

namespace ExposureStops
{
namespace
{
// Linear light of every 16-bit level, through the sRGB curve's inverse.
const std::array<float, 65536>& LinearTable()
{
    // Built once, on the first call. With one entry for each unsigned short value, a lookup needs
    // no range check. Level 65535 gives 1.0 and level 32768, half of full scale, about 0.214.
    static const std::array<float, 65536> table = []
    {
        std::array<float, 65536> t{};
        for (size_t i = 0; i < t.size(); ++i)
        {
            const double v = static_cast<double>(i) / 65535.0;
            t[i] = static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

inline float EncodedLuminance(const unsigned short* p)
{
    // The weights add up to 1, so the result stays on the 0..65535 scale and can be compared with
    // the floor.
    return 0.2126f * static_cast<float>(p[0]) + 0.7152f * static_cast<float>(p[1]) +
           0.0722f * static_cast<float>(p[2]);
}

inline float LinearLuminance(const std::array<float, 65536>& lin, const unsigned short* p)
{
    return 0.2126f * lin[p[0]] + 0.7152f * lin[p[1]] + 0.0722f * lin[p[2]];
}

// The grid's step: about kMaxSamples pixels.
unsigned SampleStep(unsigned width, unsigned height)
{
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    // Rounded up so that the grid doesn't exceed the limit by much: 6000 x 4000 pixels give
    // sqrt(366.2) = 19.1, so step 20 and 300 x 200 = 60000 samples. The minimum of 1 keeps the
    // loops moving.
    return std::max(1u, static_cast<unsigned>(std::ceil(std::sqrt(pixels / static_cast<double>(kMaxSamples)))));
}

// Mean linear luminance over the grid.
double MeanLinear(const unsigned short* a, unsigned width, unsigned height)
{
    const std::array<float, 65536>& lin = LinearTable();
    const unsigned step = SampleStep(width, height);
    double sum = 0.0;
    size_t count = 0;
    for (unsigned y = 0; y < height; y += step)
    {
        const unsigned short* row = a + static_cast<size_t>(y) * width * 3;
        for (unsigned x = 0; x < width; x += step, ++count)
            sum += LinearLuminance(lin, row + static_cast<size_t>(x) * 3);
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}
} // namespace

double Between(const unsigned short* a, const unsigned short* b, unsigned width, unsigned height)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (!a || !b || width == 0 || height == 0)
        return none;
    const std::array<float, 65536>& lin = LinearTable();
    const unsigned step = SampleStep(width, height);
    // The limits are scaled to 16-bit levels: a channel of 62913 still counts as unclipped, 62914
    // doesn't, and the floor lies at about 3932.
    const float clipped = kClipped * 65535.0f;
    const float floor = kFloor * 65535.0f;
    std::vector<float> stops;
    stops.reserve(static_cast<size_t>(width / step + 1) * (height / step + 1));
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
            // The floor also guarantees a channel above zero in both pixels, so the ratio below
            // never divides by zero and its logarithm is finite.
            if (EncodedLuminance(pa) < floor || EncodedLuminance(pb) < floor)
                continue;
            stops.push_back(std::log2(LinearLuminance(lin, pa) / LinearLuminance(lin, pb)));
        }
    }
    if (static_cast<int>(stops.size()) < kMinSamples)
        return none;
    const size_t middle = stops.size() / 2;
    // Only the middle element has to be in its sorted place, so a full sort isn't needed. With an
    // even count this is the upper of the two middle values.
    std::nth_element(stops.begin(), stops.begin() + static_cast<std::ptrdiff_t>(middle), stops.end());
    return static_cast<double>(stops[middle]);
}

double Between(const IExposure& a, const IExposure& b)
{
    if (a.m_uiPreviewWidth != b.m_uiPreviewWidth || a.m_uiPreviewHeight != b.m_uiPreviewHeight)
        return std::numeric_limits<double>::quiet_NaN();
    return Between(a.m_pusPreviewBuffer, b.m_pusPreviewBuffer, a.m_uiPreviewWidth, a.m_uiPreviewHeight);
}

std::vector<double> Bracket(const std::vector<const unsigned short*>& frames, unsigned width, unsigned height,
                            size_t reference)
{
    // MeanLinear reads its buffer unchecked, so null frames must be turned away here.
    if (reference >= frames.size() || width == 0 || height == 0 ||
        std::find(frames.begin(), frames.end(), nullptr) != frames.end())
        return {};
    const size_t n = frames.size();
    std::vector<double> mean(n);
    for (size_t i = 0; i < n; ++i)
        mean[i] = MeanLinear(frames[i], width, height);
    // Darkest first; frames of equal mean keep their order.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&mean](size_t a, size_t b) { return mean[a] < mean[b]; });
    // Each frame's stops above the darkest, step by step.
    std::vector<double> above(n, 0.0);
    for (size_t k = 1; k < n; ++k)
    {
        const size_t darker = order[k - 1], brighter = order[k];
        double step = Between(frames[brighter], frames[darker], width, height);
        // Too few shared pixels gave NaN, so the means decide: 0.02 and 0.08 are log2(4) = 2 stops
        // apart. A black frame has mean 0 and no usable ratio, so its step is 0.
        if (!std::isfinite(step))
            step = mean[darker] > 0.0 && mean[brighter] > 0.0 ? std::log2(mean[brighter] / mean[darker]) : 0.0;
        // The median can be negative although the mean rose; clamping it keeps the sums from
        // falling along the order. Steps of 1.5 and -0.1 give 0, 1.5 and 1.5.
        above[brighter] = above[darker] + std::max(0.0, step);
    }
    std::vector<double> stops(n);
    // Moves the zero from the darkest frame to the reference: 0, 2 and 4 with the middle frame as
    // reference become -2, 0 and 2. The results are in the order of the input, not of brightness.
    for (size_t i = 0; i < n; ++i)
        stops[i] = above[i] - above[reference];
    return stops;
}

std::vector<double> Bracket(const std::vector<const IExposure*>& frames, size_t reference)
{
    // The reference is checked before the loop because every frame's size is compared with it.
    if (reference >= frames.size() || !frames[reference])
        return {};
    std::vector<const unsigned short*> buffers;
    for (const IExposure* e : frames)
    {
        if (!e || e->m_uiPreviewWidth != frames[reference]->m_uiPreviewWidth ||
            e->m_uiPreviewHeight != frames[reference]->m_uiPreviewHeight)
            return {};
        // One buffer per frame, in order, so the reference index still fits. A null buffer is
        // caught by the other overload.
        buffers.push_back(e->m_pusPreviewBuffer);
    }
    return Bracket(buffers, frames[reference]->m_uiPreviewWidth, frames[reference]->m_uiPreviewHeight, reference);
}
} // namespace ExposureStops
