// The exposure difference measured on pixels: exact on frames that differ by a gain under the sRGB
// curve, blind to clipped and too dark pixels, and silent where too little is left to measure; a
// bracket's labels along its order of brightness, on the sample scene under camera-like curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "exposure/ExposureStops.h"
#include "sample_scene.h"

namespace exposure_stops_test
{
double Srgb(double l)
{
    l = std::min(1.0, std::max(0.0, l));
    return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

// A frame of a scene whose linear radiance rises from left to right over several decades, exposed
// with 2^ev and encoded with the sRGB curve into 16 bits (clipped at full scale).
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
                const double v = Srgb(radiance * tint[c] * std::ldexp(0.5, static_cast<int>(ev)));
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

// Camera responses of encoded value over linear light, clipping at full scale: the sRGB curve, and a
// filmic one (a soft shoulder under the sRGB curve).
double SrgbResponse(double l)
{
    return Srgb(l);
}
double FilmicResponse(double l)
{
    l = std::max(0.0, l);
    return Srgb(l * (1.0 + l / 4.0) / (1.0 + l));
}

// The sample writer's street scene (an evening scene: light scaled by `light`) exposed at each ev and
// encoded through the response into 8 bits, read as the loader gives 8-bit files (16-bit, x 257).
std::vector<std::vector<unsigned short>> SceneBracket(const std::vector<int>& evs, double light,
                                                      const std::function<double(double)>& response, int w,
                                                      int h)
{
    std::vector<SampleScene::SRgb> radiance(static_cast<size_t>(w) * h);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            radiance[static_cast<size_t>(y) * w + x] =
                SampleScene::Scene(static_cast<float>(x) / h, static_cast<float>(y) / h, aspect);
    std::vector<std::vector<unsigned short>> frames;
    for (int ev : evs)
    {
        std::vector<unsigned short> f(radiance.size() * 3);
        const double gain = 0.35 * light * std::ldexp(1.0, ev);
        for (size_t i = 0; i < radiance.size(); ++i)
        {
            const float c[3] = {radiance[i].r, radiance[i].g, radiance[i].b};
            for (int k = 0; k < 3; ++k)
                f[3 * i + k] = static_cast<unsigned short>(257 * std::lround(255.0 * response(c[k] * gain)));
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

std::vector<const unsigned short*> Pointers(const std::vector<std::vector<unsigned short>>& frames,
                                            const std::vector<int>& order)
{
    std::vector<const unsigned short*> p;
    for (int i : order)
        p.push_back(frames[static_cast<size_t>(i)].data());
    return p;
}

// A 2-stop bracket without exposure times, -4 .. +4 EV, in any file order: each label within half a
// stop of its spacing from the reference, brighter frames never labelled lower; a day and an evening
// scene, under the sRGB and the filmic curve.
TEST(ExposureStops, BracketLabelsFollowTheSpacingAndTheOrderOfBrightness)
{
    const int w = 240, h = 160;
    const std::vector<int> evs = {-4, -2, 0, 2, 4};
    const struct
    {
        const char* name;
        double light;
        std::function<double(double)> response;
    } cases[] = {
        {"day, sRGB", 1.0, SrgbResponse},
        {"day, filmic", 1.0, FilmicResponse},
        {"evening, sRGB", 1.0 / 16.0, SrgbResponse},
        {"evening, filmic", 1.0 / 16.0, FilmicResponse},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto frames = SceneBracket(evs, c.light, c.response, w, h);
        // The files in a shuffled order, the 0 EV frame (index 2 of evs) the reference.
        const std::vector<int> order = {3, 0, 4, 2, 1};
        const size_t reference = static_cast<size_t>(std::find(order.begin(), order.end(), 2) - order.begin());
        const std::vector<double> stops = ExposureStops::Bracket(Pointers(frames, order), w, h, reference);
        ASSERT_EQ(stops.size(), order.size());
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_NEAR(stops[i], evs[static_cast<size_t>(order[i])], 0.5) << "frame at " << evs[order[i]] << " EV";
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = 0; j < order.size(); ++j)
                if (evs[static_cast<size_t>(order[i])] < evs[static_cast<size_t>(order[j])])
                    EXPECT_LT(stops[i], stops[j]);
        EXPECT_EQ(stops[reference], 0.0);
    }
}

// Frames of equal brightness label 0 against each other, black ones as well (nothing to measure, no
// mean to divide by); a missing buffer, an empty size or no such reference give no labels.
TEST(ExposureStops, BracketOfEqualOrBlackFramesLabelsZero)
{
    const int w = 64, h = 64;
    const auto frames = SceneBracket({0, 0, 0}, 1.0, SrgbResponse, w, h);
    const std::vector<unsigned short> black(static_cast<size_t>(w) * h * 3, 0);
    const std::vector<unsigned short> grey(static_cast<size_t>(w) * h * 3, 30000);
    for (const std::vector<const unsigned short*>& bracket :
         {Pointers(frames, {0, 1, 2}), std::vector<const unsigned short*>{black.data(), black.data()},
          std::vector<const unsigned short*>{grey.data(), grey.data(), grey.data()}})
    {
        const std::vector<double> stops = ExposureStops::Bracket(bracket, w, h, 1);
        ASSERT_EQ(stops.size(), bracket.size());
        for (double s : stops)
            EXPECT_EQ(s, 0.0);
    }
    EXPECT_TRUE(ExposureStops::Bracket({grey.data(), nullptr}, w, h, 0).empty());
    EXPECT_TRUE(ExposureStops::Bracket({grey.data(), grey.data()}, 0, h, 0).empty());
    EXPECT_TRUE(ExposureStops::Bracket({grey.data(), grey.data()}, w, h, 2).empty());
}
} // namespace exposure_stops_test
