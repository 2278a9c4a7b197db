// Luminance statistics and the histogram view.
#include "views/MP_stats.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_simd.h"
#include "runtime/MP_system.h"
#include "runtime/kernelthreads.h"
#include "views/MP_painters.h"

namespace
{
// Measures pictures of three interleaved samples a pixel (averages, extremes, percentiles, white
// value), averages the border of an ARGB picture and draws a histogram. Luminance mostly uses the
// weights of MP_UI_GetLuminanzConvRGB, fetched again in each call, as floats or as integers scaled
// by 256 or 16384. Float sizes pass through Dimensions, and unusable input ends in a fixed
// fallback value. The batch averages run under the engine lock through RunPictureRows and keep the
// float order of the single-picture functions, so both give equal results.
const float k16 = 1.52587890625e-05f;   // 1 / 65536
const float k65535 = 1.5259022e-05f;    // nearest float to 1 / 65535
// The largest sum 14-bit weights can give when they total 16384; at about 1.07 billion it still
// fits a signed 32-bit integer.
const float kL14Scale = 1073725440.0f;  // 65535 * 16384

struct Weights14
{
    int r, g, b;
};

// Truncation can leave the total slightly under 16384: 0.3, 0.6 and 0.1 become 4915, 9830 and
// 1638, together 16383, so pure white then measures 16383/16384.
Weights14 GetWeights14()
{
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    return {static_cast<int>(wr * 16384.0f), static_cast<int>(wg * 16384.0f), static_cast<int>(wb * 16384.0f)};
}

// Truncates the sizes, so 99.9 counts as 99 and 0.5 as 0, which fails. Both outputs are written
// even when the result is false.
bool Dimensions(const void* image, float width, float height, int* w, int* h)
{
    *w = static_cast<int>(width);
    *h = static_cast<int>(height);
    return image != nullptr && *w > 0 && *h > 0;
}

// Shared walk of the min/max family: keep(L) decides which values may lower the minimum or raise
// the maximum.
template <typename LumFn, typename MinOk, typename MaxOk>
void MinMaxWalk(const uint16_t* image, float width, float height, float* minValue, float* maxValue,
                float scale, LumFn lum, MinOk minOk, MaxOk maxOk)
{
    // If no pixel is accepted these starts go out as they are: the minimum is then about 2.0 on
    // the 14-bit scale and the maximum 0, so a minimum above the maximum means that nothing was
    // measured.
    int32_t lo = 2147483647;
    int32_t hi = 0;
    int w, h;
    if (Dimensions(image, width, height, &w, &h))
    {
        const int64_t n = static_cast<int64_t>(w) * h;
        for (int64_t i = 0; i < n; ++i)
        {
            const uint16_t* p = image + i * 3;
            const int32_t l = lum(p[0], p[1], p[2]);
            // The two tests are independent, since the first accepted pixel may be both minimum
            // and maximum.
            if (l < lo && minOk(l))
                lo = l;
            if (l > hi && maxOk(l))
                hi = l;
        }
    }
    if (minValue)
        *minValue = static_cast<float>(lo) / scale;
    if (maxValue)
        *maxValue = static_cast<float>(hi) / scale;
}

// The plain walk of the minimum and maximum luminance (integer weights of 14 bits) over n pixels,
// eight at a time: the same values as the one-pixel walk, as minimum and maximum do not depend on the
// order. lo and hi come in as the walk's start and go out as its result.
__attribute__((target("avx2"))) void MinMaxEight(const uint16_t* image, int64_t n, const Weights14& wt,
                                                 int32_t* lo, int32_t* hi)
{
    using namespace MP::simd;
    // The function is built for AVX2, so a caller must check MP::CpuHasAvx2 first.
    const I8 wr = SplatI(wt.r), wg = SplatI(wt.g), wb = SplatI(wt.b);
    I8 vlo = SplatI(*lo), vhi = SplatI(*hi);
    int64_t i = 0;
    // LoadRgb16 reads 24 samples from the start of each group of eight pixels.
    for (; i + 8 <= n; i += 8)
    {
        I8 c[3];
        LoadRgb16(image + i * 3, c);
        const I8 l = wr * c[0] + wg * c[1] + wb * c[2];
        // Works lane by lane: each of the eight lanes keeps its own minimum and maximum until they
        // are folded together after the loop.
        vlo = l < vlo ? l : vlo;
        vhi = l > vhi ? l : vhi;
    }
    int32_t a = *lo, b = *hi;
    for (int k = 0; k < 8; ++k)
    {
        a = std::min(a, vlo[k]);
        b = std::max(b, vhi[k]);
    }
    // Takes the up to seven pixels left over: with n = 19 the groups cover 0 to 15 and this loop
    // 16 to 18.
    for (; i < n; ++i)
    {
        const uint16_t* p = image + i * 3;
        const int32_t l = wt.r * p[0] + wt.g * p[1] + wt.b * p[2];
        a = std::min(a, l);
        b = std::max(b, l);
    }
    *lo = a;
    *hi = b;
}

// Divisor of the sampled statistics: whole groups of four; smaller images divide by the samples taken.
float SampleDivisor(int w, int h)
{
    const int groups = (h >> 2) * (w >> 2);
    if (groups > 0)
        return static_cast<float>(groups);
    // Reached when a side is under 4. A 3 x 9 picture has no whole group, but the walks read rows
    // 0, 4 and 8 at column 0, so the divisor is 3; it cannot be 0 for sizes that passed
    // Dimensions.
    return static_cast<float>(((h + 3) / 4) * ((w + 3) / 4));
}
} // namespace

// Averages every fourth pixel along bands at the four edges. Pixels where two bands cross can
// count twice.
void MP_UI_GetBorderColorFromBuffer(int width, int height, const uint32_t* pixels, unsigned char* red,
                                    unsigned char* green, unsigned char* blue)
{
    uint32_t sr = 0, sg = 0, sb = 0, count = 0;
    if (pixels && width > 0 && height > 0)
    {
        // A band is a 25th of the side, at most 10 lines: 200 x 100 gives 4 rows and 8 columns at
        // each edge. A side under 25 gives no band.
        const int br = std::min(10, height / 25);
        const int bc = std::min(10, width / 25);
        auto add = [&](int x, int y) {
            const uint32_t c = pixels[static_cast<int64_t>(y) * width + x];
            sr += (c >> 16) & 0xFF;
            sg += (c >> 8) & 0xFF;
            sb += c & 0xFF;
            ++count;
        };
        for (int k = 0; k < br; ++k)
        {
            for (int x = 0; x < width; x += 4)
                add(x, k);
            for (int x = 0; x < width; x += 4)
                add(x, height - 1 - k);
        }
        for (int k = 0; k < bc; ++k)
        {
            for (int y = 0; y < height; y += 4)
                add(k, y);
            for (int y = 0; y < height; y += 4)
                add(width - 1 - k, y);
        }
    }
    if (count == 0)
    {
        // Nothing sampled: the views keep the engine's background colour.
        const uint32_t bg = static_cast<uint32_t>(MP_UI_GetBackgroundColor());
        sr = (bg >> 16) & 0xFF;
        sg = (bg >> 8) & 0xFF;
        sb = bg & 0xFF;
        count = 1;
    }
    if (red)
        *red = static_cast<unsigned char>(sr / count);
    if (green)
        *green = static_cast<unsigned char>(sg / count);
    if (blue)
        *blue = static_cast<unsigned char>(sb / count);
}

// Samples every fourth pixel of every fourth row with 8-bit weights and returns the mean in 0 to
// 1, or 0 for unusable input. LuminanceRows repeats this arithmetic, so the two must change
// together.
float MP_UI_GetAverageLuminance(const uint16_t* image, float width, float height)
{
    int w, h;
    if (!Dimensions(image, width, height, &w, &h))
        return 0.0f;
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    const int32_t w8r = static_cast<int32_t>(wr * 256.0f);
    const int32_t w8g = static_cast<int32_t>(wg * 256.0f);
    const int32_t w8b = static_cast<int32_t>(wb * 256.0f);
    float total = 0.0f;
    for (int y = 0; y < h; y += 4)
    {
        const uint16_t* row = image + static_cast<int64_t>(y) * w * 3;
        // With weights totalling at most 1 a term is at most 65535, so 32 bits hold 32768 samples,
        // a row of 131072 pixels.
        int32_t rowSum = 0;
        for (int x = 0; x < w; x += 4)
        {
            const uint16_t* p = row + x * 3;
            rowSum += (w8r * p[0] + w8g * p[1] + w8b * p[2]) >> 8;
        }
        total += static_cast<float>(rowSum) * k16;
    }
    return MP_clamp(total / SampleDivisor(w, h), 0.0f, 1.0f);
}

namespace
{
// One picture of MP_UI_GetAverageLuminances: its sampled rows' sums, added up in row order afterwards.
struct SLuminanceJob
{
    const uint16_t* image;
    int w, h;
    int32_t w8r, w8g, w8b;
    std::vector<int32_t> rowSums; // one per sampled row (every fourth)
};

// Row j is a sampled row, that is image row 4 * j. Each call writes just the rowSums entries of
// its own range, so pieces of one picture can run side by side without sharing a total.
void LuminanceRows(void* context, int picture, int j0, int j1)
{
    SLuminanceJob& job = static_cast<SLuminanceJob*>(context)[picture];
    for (int j = j0; j < j1; ++j)
    {
        const uint16_t* row = job.image + static_cast<int64_t>(j) * 4 * job.w * 3;
        int32_t rowSum = 0;
        for (int x = 0; x < job.w; x += 4)
        {
            const uint16_t* p = row + x * 3;
            rowSum += (job.w8r * p[0] + job.w8g * p[1] + job.w8b * p[2]) >> 8;
        }
        job.rowSums[static_cast<size_t>(j)] = rowSum;
    }
}
} // namespace

// Gives each picture the value MP_UI_GetAverageLuminance would give. The integer row sums are made
// in parallel; the floats are added afterwards on the calling thread, because float addition
// depends on order.
void MP_UI_GetAverageLuminances(const uint16_t* const* images, const float* widths, const float* heights,
                                int count, float* averages)
{
    if (!images || !widths || !heights || !averages || count <= 0)
        return;
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    std::vector<SLuminanceJob> jobs(static_cast<size_t>(count));
    std::vector<int> rows(static_cast<size_t>(count), 0);
    for (int k = 0; k < count; ++k)
    {
        SLuminanceJob& job = jobs[static_cast<size_t>(k)];
        job.image = images[k];
        if (!Dimensions(images[k], widths[k], heights[k], &job.w, &job.h))
        {
            // A null image marks the rejected picture for the last loop; its row count stays 0, so
            // it brings no work, and its average becomes 0.
            job.image = nullptr;
            continue;
        }
        job.w8r = static_cast<int32_t>(wr * 256.0f);
        job.w8g = static_cast<int32_t>(wg * 256.0f);
        job.w8b = static_cast<int32_t>(wb * 256.0f);
        // Rounds up to match a walk in steps of 4: height 10 reads rows 0, 4 and 8, which makes 3.
        rows[static_cast<size_t>(k)] = (job.h + 3) / 4;
        job.rowSums.assign(static_cast<size_t>(rows[static_cast<size_t>(k)]), 0);
    }
    {
        // The lock covers just the parallel part and is released before the totals are added.
        MP::EngineLock lock;
        MP::RunPictureRows(LuminanceRows, jobs.data(), rows.data(), count, 64);
    }
    for (int k = 0; k < count; ++k)
    {
        const SLuminanceJob& job = jobs[static_cast<size_t>(k)];
        if (!job.image)
        {
            averages[k] = 0.0f;
            continue;
        }
        // In row order, as the one-picture walk adds them.
        float total = 0.0f;
        for (const int32_t rowSum : job.rowSums)
            total += static_cast<float>(rowSum) * k16;
        averages[k] = MP_clamp(total / SampleDivisor(job.w, job.h), 0.0f, 1.0f);
    }
}

namespace
{
// Borrows the caller's arrays; the struct itself lives on the stack of
// MP_UI_GetAverageLuminancesFull while the pieces run.
struct SFullLuminances
{
    const uint16_t* const* images;
    const float* widths;
    const float* heights;
    float* averages;
};

// Ignores the row range, because each picture is handed out as a single piece, and writes just its
// own entry of averages.
void FullLuminancePicture(void* context, int picture, int, int)
{
    const SFullLuminances& c = *static_cast<const SFullLuminances*>(context);
    c.averages[picture] =
        MP_UI_GetAverageLuminanceFull(c.images[picture], c.widths[picture], c.heights[picture]);
}
} // namespace

void MP_UI_GetAverageLuminancesFull(const uint16_t* const* images, const float* widths, const float* heights,
                                    int count, float* averages)
{
    if (!images || !widths || !heights || !averages || count <= 0)
        return;
    // One piece a picture: the walk adds its floats in its own order.
    const std::vector<int> one(static_cast<size_t>(count), 1);
    SFullLuminances context{images, widths, heights, averages};
    MP::EngineLock lock;
    MP::RunPictureRows(FullLuminancePicture, &context, one.data(), count, 1);
}

// Reads every pixel, unlike MP_UI_GetAverageLuminance. Four neighbours are added as integers
// before weighting, which cuts the number of rounded float additions; another grouping could
// change the last digits of the result.
float MP_UI_GetAverageLuminanceFull(const uint16_t* image, float width, float height)
{
    int w, h;
    if (!Dimensions(image, width, height, &w, &h))
        return 0.0f;
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    float sum = 0.0f;
    for (int y = 0; y < h; ++y)
    {
        const uint16_t* row = image + static_cast<int64_t>(y) * w * 3;
        int x = 0;
        for (; x + 4 <= w; x += 4)
        {
            const uint16_t* p = row + x * 3;
            // Four samples reach at most 262140, which a float holds exactly.
            const int32_t r = p[0] + p[3] + p[6] + p[9];
            const int32_t g = p[1] + p[4] + p[7] + p[10];
            const int32_t b = p[2] + p[5] + p[8] + p[11];
            sum += wr * static_cast<float>(r) + wg * static_cast<float>(g) + wb * static_cast<float>(b);
        }
        // The last one to three pixels of a row whose width is not a multiple of 4.
        for (; x < w; ++x)
        {
            const uint16_t* p = row + x * 3;
            sum += wr * static_cast<float>(p[0]) + wg * static_cast<float>(p[1]) + wb * static_cast<float>(p[2]);
        }
    }
    return MP_clamp(sum * k65535 / (static_cast<float>(w) * static_cast<float>(h)), 0.0f, 1.0f);
}

// Averages each channel separately over all pixels, without luminance weights. Unusable input
// gives 0 for all three, and null outputs are skipped.
void MP_UI_GetAverageRGBFull(const uint16_t* image, float* red, float* green, float* blue, float width,
                             float height)
{
    float s[3] = {0.0f, 0.0f, 0.0f};
    int w, h;
    if (Dimensions(image, width, height, &w, &h))
    {
        const int64_t n = static_cast<int64_t>(w) * h;
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                s[c] += static_cast<float>(image[i * 3 + c]);
        const float area = static_cast<float>(w) * static_cast<float>(h);
        for (int c = 0; c < 3; ++c)
            s[c] = MP_clamp(s[c] * k65535 / area, 0.0f, 1.0f);
    }
    if (red)
        *red = s[0];
    if (green)
        *green = s[1];
    if (blue)
        *blue = s[2];
}

void MP_UI_GetMinMaxLuminance(const uint16_t* image, float* minValue, float* maxValue, float width,
                              float height)
{
    const Weights14 wt = GetWeights14();
    int w, h;
    // If Dimensions fails here, the call falls through to MinMaxWalk, which fails the same test
    // and writes its values for an empty picture.
    if (MP::CpuHasAvx2() && Dimensions(image, width, height, &w, &h))
    {
        // The same starts as in MinMaxWalk, so both ways give the same result.
        int32_t lo = 2147483647, hi = 0;
        MinMaxEight(image, static_cast<int64_t>(w) * h, wt, &lo, &hi);
        if (minValue)
            *minValue = static_cast<float>(lo) / kL14Scale;
        if (maxValue)
            *maxValue = static_cast<float>(hi) / kL14Scale;
        return;
    }
    MinMaxWalk(
        image, width, height, minValue, maxValue, kL14Scale,
        [wt](int32_t r, int32_t g, int32_t b) { return wt.r * r + wt.g * g + wt.b * b; },
        [](int32_t) { return true; }, [](int32_t) { return true; });
}

// Pixels whose weighted sum is 0 cannot lower the minimum. A wholly black picture therefore keeps
// the start value, about 2.0, as its minimum, with a maximum of 0.
void MP_UI_GetMinMaxLuminanceNoBlack(const uint16_t* image, float* minValue, float* maxValue, float width,
                                     float height)
{
    const Weights14 wt = GetWeights14();
    MinMaxWalk(
        image, width, height, minValue, maxValue, kL14Scale,
        [wt](int32_t r, int32_t g, int32_t b) { return wt.r * r + wt.g * g + wt.b * b; },
        [](int32_t l) { return l > 0; }, [](int32_t) { return true; });
}

// The fraction is a part of the luminance range, not of the pixel count. With 0.01, values below
// 0.01 cannot lower the minimum and values above 0.99 cannot raise the maximum; neither bound
// affects the other result.
void MP_UI_GetMinMaxLuminancePercent(const uint16_t* image, float* minValue, float* maxValue, float fraction,
                                     float width, float height)
{
    const Weights14 wt = GetWeights14();
    const int32_t lo = static_cast<int32_t>(fraction * 16384.0f * 65535.0f);
    const int32_t hi = static_cast<int32_t>((1.0f - fraction) * 16384.0f * 65535.0f);
    MinMaxWalk(
        image, width, height, minValue, maxValue, kL14Scale,
        [wt](int32_t r, int32_t g, int32_t b) { return wt.r * r + wt.g * g + wt.b * b; },
        [lo](int32_t l) { return l >= lo; }, [hi](int32_t l) { return l <= hi; });
}

// Skips the weights and takes the plain channel sum over 3 * 65535, so pure red measures a third
// whatever the luminance weights are.
void MP_UI_EstimateMinMaxLuminance(const uint16_t* image, float* minValue, float* maxValue, float width,
                                   float height)
{
    MinMaxWalk(
        image, width, height, minValue, maxValue, 196605.0f,
        [](int32_t r, int32_t g, int32_t b) { return r + g + b; }, [](int32_t) { return true; },
        [](int32_t) { return true; });
}

// Works on float samples and does not scale them. Returns 1e8 for unusable input; a NaN pixel
// fails the comparison and is passed over.
float MP_GetMinLuminance(const float* image, float width, float height)
{
    float m = 1e8f;
    int w, h;
    if (!Dimensions(image, width, height, &w, &h))
        return m;
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    const int64_t n = static_cast<int64_t>(w) * h;
    for (int64_t i = 0; i < n; ++i)
    {
        const float* p = image + i * 3;
        const float l = wr * p[0] + wg * p[1] + wb * p[2];
        if (l < m)
            m = l;
    }
    return m;
}

// The search starts at 0, so a picture with only negative luminances yields 0, as does unusable
// input.
float MP_GetMaxLuminance(const float* image, float width, float height)
{
    float m = 0.0f;
    int w, h;
    if (!Dimensions(image, width, height, &w, &h))
        return m;
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    const int64_t n = static_cast<int64_t>(w) * h;
    for (int64_t i = 0; i < n; ++i)
    {
        const float* p = image + i * 3;
        const float l = wr * p[0] + wg * p[1] + wb * p[2];
        if (l > m)
            m = l;
    }
    return m;
}

// Root of the mean squared difference between the sampled luminances and the reference, both on
// the 0 to 1 scale. An 8 x 8 picture at 0.5 throughout with reference 0.7 gives 0.2.
float MP_UI_GetAverageLuminanceDistance(const uint16_t* image, float width, float height, float reference)
{
    int w, h;
    if (!Dimensions(image, width, height, &w, &h))
        return 0.0f;
    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    float sum = 0.0f;
    for (int y = 0; y < h; y += 4)
    {
        const uint16_t* row = image + static_cast<int64_t>(y) * w * 3;
        for (int x = 0; x < w; x += 4)
        {
            const uint16_t* p = row + x * 3;
            const float d = reference - (wr * static_cast<float>(p[0]) + wg * static_cast<float>(p[1]) +
                                         wb * static_cast<float>(p[2])) *
                                            k65535;
            sum += d * d;
        }
    }
    return std::sqrt(sum / SampleDivisor(w, h));
}

// Counts all pixels into 16384 luminance bins, then adds the bins up from dark to bright until
// each fraction of the pixel count is reached. If the counters cannot be allocated, the three
// results are 0.
void MP_UI_CalcHistogramPercentil(const uint16_t* image, int width, int height, float* percentil1,
                                  float* percentil2, float* percentil3, float fraction1, float fraction2,
                                  float fraction3)
{
    float result[3] = {0.0f, 0.0f, 0.0f};
    if (image && width > 0 && height > 0)
    {
        uint32_t* hist = new (std::nothrow) uint32_t[16384]();
        if (hist)
        {
            const Weights14 wt = GetWeights14();
            const int64_t n = static_cast<int64_t>(width) * height;
            for (int64_t i = 0; i < n; ++i)
            {
                const uint16_t* p = image + i * 3;
                const uint32_t l = static_cast<uint32_t>(wt.r * p[0] + wt.g * p[1] + wt.b * p[2]);
                // The weighted sum has 30 bits, so the shift leaves a 14-bit bin: white at full
                // weights gives 16383. The mask keeps the index inside the array even if negative
                // weights wrap the unsigned value.
                ++hist[(l >> 16) & 16383];
            }
            const float total = static_cast<float>(width) * static_cast<float>(height);
            const float fractions[3] = {fraction1, fraction2, fraction3};
            int64_t threshold[3];
            // Turns a fraction into a pixel count: 0.25 of 1000 pixels is 250, and the result is
            // taken from the bin where the running count gets there.
            for (int k = 0; k < 3; ++k)
                threshold[k] = static_cast<int64_t>(fractions[k] * total);
            int64_t count = 0;
            for (int bin = 0; bin < 16384; ++bin)
            {
                count += hist[bin];
                for (int k = 0; k < 3; ++k)
                    if (result[k] == 0.0f && count >= threshold[k])
                        result[k] = static_cast<float>(bin) / 16384.0f;
            }
            delete[] hist;
        }
    }
    if (percentil1)
        *percentil1 = result[0];
    if (percentil2)
        *percentil2 = result[1];
    if (percentil3)
        *percentil3 = result[2];
}

// Takes the mean of each channel over every fourth pixel of every fourth row. It divides by the
// samples it counted, not by SampleDivisor.
void MP_GetWhiteValueFromPicture(const uint16_t* image, float* red, float* green, float* blue, float width,
                                 float height)
{
    float total[3] = {0.0f, 0.0f, 0.0f};
    int64_t count = 0;
    int w, h;
    if (Dimensions(image, width, height, &w, &h))
    {
        for (int y = 0; y < h; y += 4)
        {
            const uint16_t* row = image + static_cast<int64_t>(y) * w * 3;
            int32_t s[3] = {0, 0, 0};
            for (int x = 0; x < w; x += 4)
            {
                for (int c = 0; c < 3; ++c)
                    s[c] += row[x * 3 + c];
                ++count;
            }
            for (int c = 0; c < 3; ++c)
                total[c] += static_cast<float>(s[c]);
        }
    }
    float out[3];
    for (int c = 0; c < 3; ++c)
        // Without a sample the picture is taken as neutral, so white-balance factors stay 1.
        out[c] = count > 0 ? total[c] * k65535 / static_cast<float>(count) : 1.0f;
    if (red)
        *red = out[0];
    if (green)
        *green = out[1];
    if (blue)
        *blue = out[2];
}

// A negative temperature asks for the white value to be measured from the picture; 0 and above,
// and also NaN, use the colour of the given temperature and ignore the image.
void MP_UI_GetWhiteValue(const uint16_t* image, float* red, float* green, float* blue, float temperature,
                         float width, float height)
{
    if (!(temperature < 0.0f))
    {
        MP_UI_GetRGBFromTemperatur(red, green, blue, temperature);
        return;
    }
    float c[3];
    MP_GetWhiteValueFromPicture(image, &c[0], &c[1], &c[2], width, height);
    float* out[3] = {red, green, blue};
    // The measured means are squared before they go out: 0.5 becomes 0.25. Null outputs are
    // skipped on this path.
    for (int k = 0; k < 3; ++k)
        if (out[k])
            *out[k] = static_cast<float>(static_cast<double>(c[k]) * static_cast<double>(c[k]));
}

namespace
{
// Draws dotted lines a fifth of the view apart. Grid mode 1 shows each line; other modes keep just
// those that fall on the outer edges.
void HistogramGrid(uint32_t* view, int pitch, int bins, int viewHeight, int gridMode)
{
    const uint32_t grey = 0xFF606060u;
    const int s = static_cast<int>(viewHeight / 5.0);
    const int t = static_cast<int>(bins / 5.0);
    // Steps up from the bottom row: height 101 gives rows 100, 80, 60, 40, 20 and 0, while height
    // 100 ends at 19 and never touches row 0.
    for (int y = viewHeight - 1; y >= 0; y -= s)
    {
        if (gridMode == 1 || y == viewHeight - 1 || y == 0)
            for (int x = 0; x < bins; x += 2)
                view[static_cast<int64_t>(y) * pitch + x] = grey;
        if (s <= 0) // a view under 5 rows has one line
            break;
    }
    for (int x = 0; x < bins; x += t)
    {
        if (gridMode == 1 || x == 0 || x == bins - 1)
            for (int y = 0; y < viewHeight; y += 2)
                view[static_cast<int64_t>(y) * pitch + x] = grey;
        // Under 5 bins the step is 0, and without this exit the loop would never end.
        if (t <= 0)
            break;
    }
}
} // namespace

// Returns 0 on success, -2 for a null buffer, -7 for unusable sizes and -1 when the counters
// cannot be allocated. The view holds ARGB pixels, one column a bin, with its pitch in pixels.
int MP_UI_calcHistogram(const uint16_t* image, uint32_t* view, int pitch, int imageWidth, int imageHeight,
                        int bins, int viewHeight, int luminance, int red, int green, int blue, int cumulative,
                        int gridMode)
{
    if (!view)
        return -2;
    if (bins < 1 || viewHeight < 1 || pitch < bins)
        return -7;

    // Background and grid come before the image checks, so a call without a usable image still
    // leaves an empty, valid view.
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < bins; ++x)
            view[static_cast<int64_t>(y) * pitch + x] = 0xFF202020u;
    HistogramGrid(view, pitch, bins, viewHeight, gridMode);

    if (!image)
        return -2;
    if (imageWidth < 1 || imageHeight < 1)
        return -7;

    int32_t* hist[5];
    bool ok = true;
    for (int k = 0; k < 5; ++k)
    {
        // The extra counter takes luminance indices that binIndex limits to bins. It also keeps
        // the search for the maximum inside the array when there is one bin, as that search then
        // reads index 1.
        hist[k] = new (std::nothrow) int32_t[bins + 1]();
        // The loop goes on after a failure so that all five pointers are set; deleting a null one
        // does nothing.
        ok = ok && hist[k] != nullptr;
    }
    if (!ok)
    {
        for (int k = 0; k < 5; ++k)
            delete[] hist[k];
        return -1;
    }
    int32_t* hl = hist[0];
    int32_t* hr = hist[1];
    int32_t* hg = hist[2];
    int32_t* hb = hist[3];
    int32_t* scratch = hist[4];

    float wr, wg, wb;
    MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
    const int32_t w8r = static_cast<int32_t>(wr * 256.0f);
    const int32_t w8g = static_cast<int32_t>(wg * 256.0f);
    const int32_t w8b = static_cast<int32_t>(wb * 256.0f);
    // Odd luminance weights (negative ones) must not index outside the counters.
    auto binIndex = [bins](int32_t v) { return v < 0 ? 0 : (v > bins ? bins : v); };

    // Keeps the cost nearly independent of the image size: a width of 6000 gives a step of 40 and
    // 150 sampled columns.
    const int colStep = std::max(4, imageWidth / 150);
    const int rowStep = std::max(4, imageHeight / 150);
    for (int y = 0; y < imageHeight; y += rowStep)
    {
        const uint16_t* row = image + static_cast<int64_t>(y) * imageWidth * 3;
        for (int x = 0; x < imageWidth; x += colStep)
        {
            const int32_t R = row[x * 3], G = row[x * 3 + 1], B = row[x * 3 + 2];
            // Up to 16383 bins, bins * 65535 stays near 1.07 billion and fits 32 bits; larger
            // counts go through floats. With 256 bins a sample of 32768 falls into bin 128.
            if (bins <= 16383)
            {
                if (red)
                    ++hr[(bins * R) >> 16];
                if (green)
                    ++hg[(bins * G) >> 16];
                if (blue)
                    ++hb[(bins * B) >> 16];
                if (luminance)
                {
                    const int32_t l8 = (w8r * R + w8g * G + w8b * B) >> 8;
                    ++hl[binIndex((bins * l8) >> 16)];
                }
            }
            else
            {
                const float r = static_cast<float>(R) * k16;
                const float g = static_cast<float>(G) * k16;
                const float b = static_cast<float>(B) * k16;
                const float fb = static_cast<float>(bins);
                if (red)
                    ++hr[static_cast<int32_t>(r * fb)];
                if (green)
                    ++hg[static_cast<int32_t>(g * fb)];
                if (blue)
                    ++hb[static_cast<int32_t>(b * fb)];
                if (luminance)
                    ++hl[binIndex(static_cast<int32_t>((wr * r + wg * g + wb * b) * fb))];
            }
        }
    }

    int m = 0;
    if (bins >= 50)
    {
        // The smoothing radius grows with the bins: 256 give 1, 600 give 4. Views under 50 bins
        // are not smoothed.
        m = std::max(1, bins / 150);
        int32_t* order[4] = {hr, hg, hb, hl};
        for (int32_t* h : order)
        {
            // The raw counts are copied first, because h is overwritten while its old neighbours
            // are still needed.
            for (int i = 0; i < bins; ++i)
                scratch[i] = h[i];
            for (int i = 0; i < bins; ++i)
            {
                int32_t sum = 0;
                for (int j = i - m; j <= i + m; ++j)
                    sum += scratch[j < 0 ? 0 : (j > bins - 1 ? bins - 1 : j)];
                // The factor 64 keeps fractions of the mean in integers: counts 0, 3 and 6 give 64
                // * 9 / 3 = 192. It cancels out later, as the maximum carries it too.
                h[i] = (64 * sum) / (2 * m + 1);
            }
        }
    }

    // Runs after the smoothing, so each bin becomes the sum of the smoothed bins up to it.
    if (cumulative)
    {
        int32_t* order[4] = {hr, hg, hb, hl};
        for (int32_t* h : order)
            for (int i = 1; i < bins; ++i)
                h[i] += h[i - 1];
    }

    // Just the channels that are shown decide the vertical scale.
    const int32_t* enabled[4];
    int nEnabled = 0;
    if (red)
        enabled[nEnabled++] = hr;
    if (green)
        enabled[nEnabled++] = hg;
    if (blue)
        enabled[nEnabled++] = hb;
    if (luminance)
        enabled[nEnabled++] = hl;
    // Leaves the outermost bins out of the maximum, so a spike of clipped black or white does not
    // flatten the rest. With 256 bins and m = 1 the search covers 2 to 253.
    int first = m + 1;
    int last = bins - m - 2;
    if (last < first)
        last = first;
    // Starting at 1 avoids a division by zero when the searched bins are empty.
    int32_t M = 1;
    for (int e = 0; e < nEnabled; ++e)
        for (int i = first; i <= last; ++i)
            if (enabled[e][i] > M)
                M = enabled[e][i];

    const float fM = static_cast<float>(M);
    const float fH = static_cast<float>(viewHeight);
    // First row of a bar, counted from the top: a count of 50 with M = 200 in a view 100 high
    // gives 75. Bins outside the searched range may exceed M and give a negative row, hence the
    // limits at 0 below.
    auto top = [&](const int32_t* h, int i) {
        return viewHeight - static_cast<int>(static_cast<float>(h[i]) / fM * fH);
    };
    for (int i = 0; i < bins; ++i)
    {
        // Brightness grows from left to right like the tone the bin stands for: bin 128 of 256
        // gives 127.
        const uint32_t shade =
            static_cast<uint32_t>(static_cast<int>(static_cast<float>(i) / static_cast<float>(bins) * 255.0));
        const int tr = red ? top(hr, i) : viewHeight;
        const int tg = green ? top(hg, i) : viewHeight;
        const int tb = blue ? top(hb, i) : viewHeight;
        const int tl = luminance ? top(hl, i) : viewHeight;
        // Rows j to k lie above the luminance bar and get the channel colours added to what is
        // there; from k down the grey bar replaces everything. Without luminance k is viewHeight
        // and there is no grey bar.
        const int j = std::max(0, std::min(std::min(tr, tg), std::min(tb, tl)));
        const int k = std::max(0, tl);
        for (int y = j; y < k && y < viewHeight; ++y)
        {
            uint32_t& px = view[static_cast<int64_t>(y) * pitch + i];
            uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            if (tr < y)
                r = std::min(255u, r + shade);
            if (tg < y)
                g = std::min(255u, g + shade);
            if (tb < y)
                b = std::min(255u, b + shade);
            px = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
        // The product copies the shade into all three channels: 127 becomes 0x7F7F7F.
        for (int y = k; y < viewHeight; ++y)
            view[static_cast<int64_t>(y) * pitch + i] = 0xFF000000u | shade * 0x010101u;
    }

    // Taking off 0.9 before truncating sets the line up to a row lower than the bar's top. An
    // empty bin gives viewHeight, one row below the view, so the drawing relies on the line
    // routine keeping to the size it is given.
    auto curveY = [&](const int32_t* h, int i) {
        return static_cast<float>(viewHeight -
                                  static_cast<int>(static_cast<float>(h[i]) / fM * fH - 0.9f));
    };
    // Joins neighbouring bins, so a single bin draws no curve. Luminance comes last and lies over
    // the colours.
    for (int i = 0; i + 1 < bins; ++i)
    {
        if (red)
            MP_lineToArgbPitchBuffer(view, pitch, bins, viewHeight, 255, 0, static_cast<float>(i), curveY(hr, i),
                                     static_cast<float>(i + 1), curveY(hr, i + 1), 0);
        if (green)
            MP_lineToArgbPitchBuffer(view, pitch, bins, viewHeight, 0, 255, static_cast<float>(i), curveY(hg, i),
                                     static_cast<float>(i + 1), curveY(hg, i + 1), 0);
        if (blue)
            MP_lineToArgbPitchBuffer(view, pitch, bins, viewHeight, 0, 0, static_cast<float>(i), curveY(hb, i),
                                     static_cast<float>(i + 1), curveY(hb, i + 1), 255);
        if (luminance)
            MP_lineToArgbPitchBuffer(view, pitch, bins, viewHeight, 255, 255, static_cast<float>(i),
                                     curveY(hl, i), static_cast<float>(i + 1), curveY(hl, i + 1), 255);
    }

    // Drawn a second time because the bars and curves have covered the first grid.
    HistogramGrid(view, pitch, bins, viewHeight, gridMode);
    for (int k = 0; k < 5; ++k)
        delete[] hist[k];
    return 0;
}
