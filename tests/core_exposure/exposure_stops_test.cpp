// The exposure difference measured on pixels: exact on frames that differ by a gain under a 1/2.2
// response, blind to clipped and too dark pixels, and silent where too little is left to measure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exposure/ExposureStops.h"

namespace exposure_stops_test
{
// A frame of a scene whose linear radiance rises from left to right over several decades, exposed
// with 2^ev and encoded with a 1/2.2 response into 16 bits (clipped at full scale).
std::vector<unsigned short> Frame(int width, int height, double ev)
{
    std::vector<unsigned short> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double radiance = std::pow(10.0, -3.0 + 3.0 * x / (width - 1)) * (1.0 + 0.2 * (y % 3));
            const double tint[3] = {0.9, 1.0, 0.7};
            for (int c = 0; c < 3; ++c)
            {
                const double v = std::pow(std::min(1.0, radiance * tint[c] * std::ldexp(0.5, static_cast<int>(ev))), 1.0 / 2.2);
                pixels[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<unsigned short>(std::lround(v * 65535.0));
            }
        }
    return pixels;
}

TEST(ExposureStops, MeasuresTheGainBetweenFramesWhateverIsClipped)
{
    const int w = 400, h = 30;
    const std::vector<unsigned short> base = Frame(w, h, 0);
    const struct
    {
        int ev;
    } cases[] = {{-4}, {-2}, {-1}, {1}, {2}, {3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ev);
        const std::vector<unsigned short> other = Frame(w, h, c.ev);
        // 16-bit rounding alone: far below a tenth of a stop.
        EXPECT_NEAR(ExposureStops::Between(other.data(), base.data(), w, h), c.ev, 0.01);
        EXPECT_NEAR(ExposureStops::Between(base.data(), other.data(), w, h), -c.ev, 0.01);
    }
    EXPECT_NEAR(ExposureStops::Between(base.data(), base.data(), w, h), 0.0, 1e-6);
}

TEST(ExposureStops, NothingToMeasureGivesNoValue)
{
    const int w = 64, h = 64;
    const std::vector<unsigned short> white(static_cast<size_t>(w) * h * 3, 65535);
    const std::vector<unsigned short> black(static_cast<size_t>(w) * h * 3, 0);
    const std::vector<unsigned short> grey(static_cast<size_t>(w) * h * 3, 30000);
    // Every pixel clipped, or too dark, in one of the two frames; a missing buffer; an empty size.
    EXPECT_TRUE(std::isnan(ExposureStops::Between(white.data(), grey.data(), w, h)));
    EXPECT_TRUE(std::isnan(ExposureStops::Between(grey.data(), black.data(), w, h)));
    EXPECT_TRUE(std::isnan(ExposureStops::Between(nullptr, grey.data(), w, h)));
    EXPECT_TRUE(std::isnan(ExposureStops::Between(grey.data(), grey.data(), 0, h)));
    // Fewer pixels than the measure needs.
    EXPECT_TRUE(std::isnan(ExposureStops::Between(grey.data(), grey.data(), 10, 10)));
    EXPECT_NEAR(ExposureStops::Between(grey.data(), grey.data(), w, h), 0.0, 1e-9);
}
} // namespace exposure_stops_test
