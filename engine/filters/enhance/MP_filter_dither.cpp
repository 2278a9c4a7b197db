// Error diffusion: Floyd-Steinberg dithering to a number of levels, and the artefact removal that
// smooths flat areas with a multi-scale mean and then dithers with shares weighted by a per-pixel
// confidence. Both read their image from dest and write their result into dest.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Tasks get their settings through the vars pointer of this block, which the artefact removal
// points at TaskParamsV. Both are single instances, so runs of that filter must not overlap.
TaskFuncParams TaskParams;

constexpr int kMaxLevels = 10;

struct Vars
{
    int W, H;
    int n;                     // spread: highest level
    float weights[kMaxLevels]; // level weights W0 .. Wn
    const unsigned short* in;
    unsigned short* work;
    unsigned short* confidence;
};
Vars TaskParamsV;

// Adds f * weight * e / 2048 to a sample and caps the sum at 65535 so that the cast cannot wrap.
// With E = 128 and f = 65535 this is about weight / 16 of the error, the Floyd-Steinberg share; a
// smaller f shrinks it. For f = 16384, weight 7 and an error of 0.02 at E = 512, e is 10 and the
// share is 1146880 >> 11 = 560.
inline void AddShare(unsigned short* sample, int f, int weight, int e)
{
    const int v = *sample + ((f * weight * e) >> 11);
    *sample = static_cast<unsigned short>(std::min(65535, v));
}

// The dither pass from `work` into dest, in scan order. The neighbour's factor is either its own sample
// of dest as it was before the pass (factors == nullptr) or its confidence value.
void DitherPass(unsigned short* dest, unsigned short* work, const unsigned short* factors, int W, int H,
                float levels, int E, const MP::FilterProgress& progress)
{
    const float inv = 1.0f / levels;
    // The rows cannot be split among tasks: a pixel may be quantised only after its left neighbour
    // and the row above have added their shares to work.
    for (int y = 0; y < H; ++y)
    {
        if ((y & 1023) == 0)
            C_AddMessage(progress.category,
                         (static_cast<float>(y) / static_cast<float>(H) * 0.3f + 0.7f) * progress.delta +
                             progress.start);
        const bool lastRow = y == H - 1;
        for (int x = 0; x < W; ++x)
        {
            const size_t at = static_cast<size_t>(y) * W + x;
            for (int c = 0; c < 3; ++c)
            {
                const float x0 = static_cast<float>(work[at * 3 + c]) * kInv65535;
                // Truncation picks the level at or below x0, so the error left over is not
                // negative and shares brighten the neighbours. With 32 levels, x0 = 0.51 gives
                // level 16, q = 0.5 and an error of 0.01.
                const float q = static_cast<float>(static_cast<int>(levels * x0)) * inv;
                // e counts the error in units of 1 / E, and anything below one unit is dropped.
                // Once levels exceeds E the error stays below a unit and the pass is plain
                // quantisation.
                const int e = static_cast<int>((x0 - q) * static_cast<float>(E));
                // The neighbours asked for lie later in scan order, so dest still holds their
                // input samples; another visiting order would change the factors.
                auto factor = [&](size_t i) { return factors ? factors[i] : dest[i * 3 + c]; };
                if (x < W - 1)
                    AddShare(&work[(at + 1) * 3 + c], factor(at + 1), 7, e);
                if (!lastRow)
                {
                    const size_t below = at + W;
                    if (x >= 1)
                        AddShare(&work[(below - 1) * 3 + c], factor(below - 1), 3, e);
                    AddShare(&work[below * 3 + c], factor(below), 5, e);
                    if (x < W - 1)
                        AddShare(&work[(below + 1) * 3 + c], factor(below + 1), 1, e);
                }
                dest[at * 3 + c] = static_cast<unsigned short>(static_cast<int>(q * 65535.0f));
            }
        }
    }
}

// Sample spacing of a level of radius d.
inline int LevelStep(int d)
{
    // Level radii are 2^k - 1, and the spacing grows with them so that a level takes at most 8
    // samples a side: radius 7 at spacing 2 gives 14 / 2 + 1 = 8, radius 255 at 64 gives 510 / 64
    // + 1 = 8.
    if (d <= 3)
        return 1;
    if (d <= 7)
        return 2;
    if (d <= 15)
        return 4;
    if (d <= 31)
        return 8;
    if (d <= 63)
        return 16;
    if (d <= 127)
        return 32;
    if (d <= 255)
        return 64;
    if (d < 512)
        return 128;
    return 256;
}

// Writes the smoothed image and the confidence for its own rows, but reads dest far above and
// below them. Row ranges can therefore run side by side as long as nothing writes dest before all
// are done.
void MP_TaskLayer_calcPixelRemoveArtifacts(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    constexpr float kThird = 5.085832e-6f;
    // The levels depend on the width and the spread only.
    int levelCount = 1;
    while (levelCount <= v.n)
    {
        // A radius that reaches the width ends the list: at W = 5 and n = 5 the radii 0, 1 and 3
        // stay and 7 is refused. As n is at most 9, k stays inside weights.
        const int next = (1 << levelCount) - 1;
        if (next > (1 << v.n) || next >= v.W)
            break;
        ++levelCount;
    }
    float weightSum = 0.0f;
    int sampleCount = 0;
    for (int k = 0; k < levelCount; ++k)
    {
        weightSum += v.weights[k];
        const int d = (1 << k) - 1;
        const int hk = (2 * d) / LevelStep(d) + 1;
        // The clamped coordinates below repeat edge pixels instead of skipping them, so the sample
        // count is the same for every pixel and is worked out once.
        sampleCount += hk * hk;
    }
    const float invWeights = 1.0f / weightSum;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        for (int x = 0; x < v.W; ++x)
        {
            const size_t at = static_cast<size_t>(y) * v.W + x;
            const unsigned short* p = v.in + at * 3;
            const float own = static_cast<float>(p[0] + p[1] + p[2]) * kThird;
            float mean[3] = {0.0f, 0.0f, 0.0f};
            float V = 0.0f;
            for (int k = 0; k < levelCount; ++k)
            {
                const int d = (1 << k) - 1;
                const int step = LevelStep(d);
                const int hk = (2 * d) / step + 1;
                int sum[3] = {0, 0, 0};
                for (int iy = 0, dy = -d; iy < hk; ++iy, dy += step)
                {
                    const int yy = std::clamp(y + dy, 0, v.H - 1);
                    const unsigned short* r = v.in + static_cast<size_t>(yy) * v.W * 3;
                    for (int ix = 0, dx = -d; ix < hk; ++ix, dx += step)
                    {
                        const unsigned short* s = r + static_cast<size_t>(std::clamp(x + dx, 0, v.W - 1)) * 3;
                        sum[0] += s[0];
                        sum[1] += s[1];
                        sum[2] += s[2];
                        const float diff = static_cast<float>(s[0] + s[1] + s[2]) * kThird - own;
                        V += diff * diff;
                    }
                }
                const float area = static_cast<float>(hk * hk);
                for (int c = 0; c < 3; ++c)
                    mean[c] += v.weights[k] * static_cast<float>(sum[c]) / area;
            }
            const float t = V / static_cast<float>(sampleCount);
            // t is the mean squared brightness difference over all levels, near 0 in flat areas.
            // Flat pixels thus get a confidence near 65535 and later receive almost full dither
            // shares.
            v.confidence[at] = static_cast<unsigned short>(static_cast<int>((1.0f - t) * 65535.0f));
            // d is the share of the pixel's own value. t = 0.01 gives 0.15, so 85 % comes from the
            // weighted mean; from about t = 0.44 on the pixel is kept unsmoothed.
            float d = 1.5f * sqrtf(t);
            if (d > 1.0f)
                d = 1.0f;
            for (int c = 0; c < 3; ++c)
                v.work[at * 3 + c] = static_cast<unsigned short>(
                    static_cast<int>(static_cast<float>(p[c]) * d + mean[c] * invWeights * (1.0f - d)));
        }
    }
}
} // namespace

int MP_calcPixelDitherFS(unsigned width, unsigned height, unsigned short*, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const size_t bytes = static_cast<size_t>(W) * static_cast<size_t>(H) * 6;
    unsigned short* work = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!work)
        return -1;
    // The pass alters its input as it goes and also needs the unaltered dest for its factors,
    // hence the copy.
    std::memcpy(work, dst, bytes);
    // A slider at 1 gives 32 levels, at 0.5 about 77 and at 0 all 65535.
    const float g = (1.0f - powf(MP::SliderRow(params, 0), 0.001f)) * 65503.0f + 32.0f;
    DitherPass(dst, work, nullptr, W, H, g, 512, MP::CurrentProgress());
    return 0;
}

int MP_calcPixelRemoveArtifacts(unsigned width, unsigned height, unsigned short*, unsigned short* dst,
                                unsigned, unsigned, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    const size_t pixels = static_cast<size_t>(W) * static_cast<size_t>(H);
    unsigned short* work = static_cast<unsigned short*>(MP::FilterMalloc(pixels * 6));
    // Confidence stays null if either allocation fails, so one test covers both, and free accepts
    // a null work.
    unsigned short* confidence = work ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2)) : nullptr;
    if (!confidence)
    {
        std::free(work);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    Vars v{};
    v.W = W;
    v.H = H;
    v.n = std::clamp(static_cast<int>(1.0f + 8.0f * MP::SliderRow(params, 1)), 1, kMaxLevels - 1);
    // A higher slider gives a smaller exponent and more say to the coarse levels: for n = 4 the
    // weight of level 4 is 0.556 at exponent 1 and about 0.005 at exponent 9. Level 0 has weight
    // 1, so the sum of weights cannot be zero.
    const float exponent = 1.0f + 8.0f * (1.0f - MP::SliderRow(params, 0));
    for (int k = 0; k <= v.n; ++k)
        v.weights[k] = powf(1.0f - static_cast<float>(k) / static_cast<float>(2 * v.n + 1), exponent);
    v.in = dst;
    v.work = work;
    v.confidence = confidence;
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;

    // Layer pass in packs; every pack reports its end row over the first 70 % of the span.
    const int n = MP::FilterThreads();
    const int P = MP::PackCount(n, H);
    int start = 0;
    for (int j = 0; j < P; ++j)
    {
        for (int k = 1; k <= n; ++k)
        {
            const int end = MP::PackSliceEnd(j, P, k, n, H);
            // start moves on only when a slice is queued, so empty slices leave no gap between the
            // row ranges.
            if (end <= start)
                continue;
            TaskParams.y_start = start;
            TaskParams.y_end = end;
            C_AddTask(MP_TaskLayer_calcPixelRemoveArtifacts, TaskParams);
            start = end;
        }
        C_WaitTasks();
        if (H > 0)
            C_AddMessage(progress.category,
                         static_cast<float>(start) / static_cast<float>(H) * 0.7f * progress.delta +
                             progress.start);
    }
    // A cancel drops layer tasks: the work image is then unfilled and must not be dithered into dest.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
    {
        const float m = (1.0f - powf(MP::SliderRow(params, 2), 0.001f)) * 65521.0f + 14.0f;
        DitherPass(dst, work, confidence, W, H, m, 128, progress);
    }
    std::free(work);
    std::free(confidence);
    return 0;
}
