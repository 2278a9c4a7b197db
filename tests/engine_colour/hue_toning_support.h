// Shared by the toning, motif, hue, HSL and chroma-balance tests: a per-pixel comparison against a
// reference written from the formulas, the mask table of a curve, progress posts of a tall run and the
// HSV conversion of the colour filters.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filter_support.h"

namespace htest
{
using namespace ftest;

// A reference for one pixel: input (R, G, B), output three samples.
using PixelRef = std::function<void(unsigned short, unsigned short, unsigned short, unsigned short*)>;

// Runs `name` apart at 1, 2 and 8 threads on noise with the `extra` pixels in front and compares every
// pixel with the reference.
inline void ExpectPixels(const char* name, const std::function<void(MP_Params*)>& setup, const PixelRef& ref,
                         const Image& extra = {}, const std::string& label = "")
{
    const int w = 23, h = 19;
    Image input = Noise(w, h, 3);
    for (size_t i = 0; i < extra.size() && i < input.size(); ++i)
        input[i] = extra[i];
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        ParamsPtr P = MakeParams();
        setup(P.get());
        Image src = input, dst(input.size(), 1);
        ASSERT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0) << name;
        int bad = 0;
        for (size_t i = 0; i < input.size(); i += 3)
        {
            unsigned short want[3];
            ref(input[i], input[i + 1], input[i + 2], want);
            for (int c = 0; c < 3; ++c)
                if (dst[i + c] != want[c] && bad++ < 3)
                    ADD_FAILURE() << name << " " << label << " pixel " << i / 3 << " (" << input[i] << ", "
                                  << input[i + 1] << ", " << input[i + 2] << ") channel " << c << " got "
                                  << dst[i + c] << " want " << want[c];
        }
        EXPECT_EQ(bad, 0) << name << " " << label << " threads " << threads;
    }
}

// One pixel through the filter by name (single thread).
inline Image RunPixels(const char* name, const std::function<void(MP_Params*)>& setup, Image pixels)
{
    ParamsPtr P = MakeParams();
    setup(P.get());
    Image dst(pixels.size(), 7);
    EXPECT_EQ(RunKernel(name, pixels, dst, static_cast<int>(pixels.size() / 3), 1, P.get()), 0) << name;
    return dst;
}

// The mask table of a curve row, as the entries fill it.
inline std::vector<float> MaskTable(const float (&c)[12])
{
    std::vector<float> M(65536);
    MP_cubicSplineTable(0, 65536, M.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                        c[11]);
    return M;
}

// Saturating float-to-sample of a value on the 16-bit scale.
inline unsigned short Level(float v)
{
    if (!(v >= 0.0f))
        return 0;
    return v >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v));
}

// Progress values of one run by name on a 1 x h column at 8 threads, category 2, start 0.1, span 0.8.
inline std::vector<float> PostsOfTallRun(const char* name, const std::function<void(MP_Params*)>& setup,
                                         int h)
{
    MP_UI_SetIdealThreadCount(8);
    ParamsPtr P = MakeParams();
    setup(P.get());
    Image src = Noise(1, h, 5), dst(src.size());
    Posts().clear();
    EXPECT_EQ(MP_UI_executeKernel(name, 1, static_cast<unsigned>(h), src.data(), dst.data(), 6, 6, P.get(), 2,
                                  0.1f, 0.8f),
              0)
        << name;
    std::vector<float> values;
    for (const auto& p : Posts())
    {
        EXPECT_EQ(p.category, 2u) << name;
        values.push_back(p.value);
    }
    return values;
}

// The expected posts of a band run: after pack j when j % interval == 0.
inline std::vector<float> PackPosts(int h, int interval)
{
    const int n = 8;
    const int P = MP::PackCount(n, h);
    std::vector<float> v;
    for (int j = 0; j < P; ++j)
        if (j % interval == 0)
            v.push_back(static_cast<float>(MP::PackSliceEnd(j, P, n, n, h)) / static_cast<float>(h) * 0.8f +
                        0.1f);
    return v;
}

struct Hsv
{
    float h, s, v;
};

// HSV of the colour filters, written from its description: grey reads as hue 0 with S = 0.001/V.
inline Hsv RefHsv(float r, float g, float b)
{
    const float V = std::max(r, std::max(g, b));
    float d = V - std::min(r, std::min(g, b));
    if (d <= 0.0f)
        d = 0.001f;
    if (V == 0.0f)
        return {0.0f, 0.0f, 0.0f};
    float h = r == V ? (g - b) / d : (g == V ? (b - r) / d + 2.0f : (r - g) / d + 4.0f);
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    return {h, d / V, V};
}

// Back from HSV; false (and rgb left alone) for a sector outside 0..5.
inline bool RefRgb(float H, float S, float V, float* rgb)
{
    const float x = H / 60.0f;
    const float fi = std::floor(x);
    if (!(fi >= 0.0f && fi < 6.0f))
        return false;
    const int i = static_cast<int>(fi);
    const float f = x - fi;
    const float p = V * (1.0f - S), q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
    const float table[6][3] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
    for (int c = 0; c < 3; ++c)
        rgb[c] = table[i][c];
    return true;
}
} // namespace htest
