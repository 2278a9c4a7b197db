// De-ghosting.
#include "hdr/MP_calc_hdr_deghost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_brush.h"
#include "align/MP_calc_hdr_mtb.h"
#include "runtime/MP_enginelock.h"
#include "hdr/MP_hdrdata.h"
#include "kernels/MP_params.h"
#include "runtime/kernelthreads.h"

namespace
{
// Finds the areas where an exposure differs from the master and evens out the merged brightness
// there. MP_CalcDeGhost turns a preview into a three-level bitmap, global or local, compares it
// with the reference from large tiles to small ones and paints a negative stroke where too many
// pixels disagree. MP_CalcDeGhostLuminanceBalance folds the manual maps into one blurred sum and
// scales hdrpicture toward masterpicture by it; its two band tasks read TaskParamsV, filled under
// the engine lock. MP_UI_calcMotionMap stands apart and colours pixels by their brightness range
// across the pictures.
constexpr int kBins = 16384;
constexpr int kTopBin = kBins - 1;
constexpr float kInvTopBin = (float)(1.0 / 16383.0);
const float k65535 = 1.5259022e-05f;

inline uint32_t LumIndex(const MP::LumWeights14& lw, const uint16_t* p)
{
    const uint32_t l = (p[0] * lw.r + p[1] * lw.g + p[2] * lw.b) >> 16;
    return std::min<uint32_t>(l, kTopBin);
}

int LocalMethod()
{
    const int m = MP_UI_GetDeGhostLocalMethod();
    return m >= 0 && m <= 3 ? m : 0;
}

// The result must stay within 0 .. 255 because it indexes the histogram of the local bitmap. In
// case 1 the largest sum is 4 * 65535 = 262140, which gives 255 after the shift; the default case
// is clamped because its sum depends on the weights.
inline int LocalValue(int method, const MP::LumWeights14& lw, const uint16_t* p)
{
    switch (method)
    {
    case 1:
        return (p[0] + 2 * p[1] + p[2]) >> 10;
    case 2:
        return std::max({p[0], p[1], p[2]}) >> 8;
    case 3:
        return (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]})) >> 8;
    default:
        return static_cast<int>(std::min<uint32_t>((p[0] * lw.r + p[1] * lw.g + p[2] * lw.b) >> 22, 255));
    }
}

// Balance task record.
struct
{
    int width = 0;
    int height = 0;
    int16_t* sum = nullptr;
    MP_HDR_DATA* data = nullptr;
    uint16_t* result = nullptr;
    const uint16_t* reference = nullptr;
} TaskParamsV;
TaskFuncParams TaskParams;
} // namespace

void MP_convertToDeGhostMTB(const uint16_t* image, uint8_t* bitmap, int W, int H, float* low, float* high)
{
    if (!image || !bitmap || W < 1 || H < 1)
        return;
    const MP::LumWeights14 lw = MP::GetLumWeights14();
    std::unique_ptr<int32_t[]> hist(new int32_t[kBins]());
    // Percentiles do not need every pixel: a width of 2000 is sampled in steps of 5, and below 800
    // every column counts.
    const int sx = std::max(1, W / 400), sy = std::max(1, H / 400);
    int64_t n = 0;
    for (int y = 0; y < H; y += sy)
        for (int x = 0; x < W; x += sx)
        {
            ++hist[LumIndex(lw, image + (static_cast<int64_t>(y) * W + x) * 3)];
            ++n;
        }
    const int64_t t45 = n * 45 / 100, t55 = n * 55 / 100;
    float lo = 0.0f, hi = 1.0f;
    // A limit is the last bin whose cumulative count is still below the target, so the crossing
    // happens in i + 1. With 160000 samples the targets are 72000 and 88000. If bin 0 alone
    // reaches a target, that limit keeps its start value of 0 or 1, which MP_CalcDeGhost rejects.
    int64_t cum = hist[0];
    for (int i = 0; i < kTopBin; ++i)
    {
        const int64_t next = cum + hist[i + 1];
        if (cum < t45 && t45 <= next)
            lo = static_cast<float>(i) / 16383.0f;
        if (cum < t55 && t55 <= next)
            hi = static_cast<float>(i) / 16383.0f;
        cum = next;
    }
    const int bl = static_cast<int>(lo * 16383.0f), bh = static_cast<int>(16383.0f * hi);
    uint8_t table[kBins];
    for (int i = 0; i < kBins; ++i)
        table[i] = i > bh ? 1 : i >= bl ? 2 : 0;
    const int64_t total = static_cast<int64_t>(W) * H;
    for (int64_t i = 0; i < total; ++i)
        bitmap[i] = table[LumIndex(lw, image + i * 3)];
    if (low)
        *low = lo;
    if (high)
        *high = hi;
}

void MP_convertToDeGhostMTBlocal(const uint16_t* image, uint8_t* bitmap, int W, int H, float* low,
                                 float* high)
{
    if (low)
        *low = 0.45f;
    if (high)
        *high = 0.55f;
    if (!image || !bitmap || W < 1 || H < 1)
        return;
    const int method = LocalMethod();
    // A diamond of radius r covers 2 * r * r + 2 * r + 1 pixels: 85 for 6, 61 for 5 and 41 for 4.
    // Radius 11 would cover 265 and overflow the byte counts below.
    const int r = method == 1 ? 6 : method == 2 ? 5 : 4;
    const MP::LumWeights14 lw = MP::GetLumWeights14();
    const int64_t total = static_cast<int64_t>(W) * H;
    // Without memory for this cache valueAt works out each value again at every access, which is
    // slower but gives the same bitmap.
    std::unique_ptr<uint16_t[]> values(new (std::nothrow) uint16_t[total]);
    if (values)
        for (int64_t i = 0; i < total; ++i)
            values[i] = static_cast<uint16_t>(LocalValue(method, lw, image + i * 3));
    auto valueAt = [&](int64_t i)
    { return values ? static_cast<int>(values[i]) : LocalValue(method, lw, image + i * 3); };
    // Sliding diamond histogram: moving one column right drops the left end of every window row and
    // adds the right end. Counts fit bytes (at most 85 pixels); the 16 coarse bins cut the search.
    uint8_t fine[256];
    uint8_t coarse[16];
    auto put = [&](int value, int d)
    {
        fine[value] = static_cast<uint8_t>(fine[value] + d);
        coarse[value >> 4] = static_cast<uint8_t>(coarse[value >> 4] + d);
    };
    // The first value whose cumulative count exceeds target, from bin on; cum counts the values below
    // bin. On return bin is the value found and cum still counts only the values below it.
    auto find = [&](int target, int& bin, int& cum)
    {
        while (bin < 255)
        {
            // A group of 16 may be skipped only from its first bin, since coarse counts the whole
            // group. The second search can start in mid-group and then walks bin by bin.
            if ((bin & 15) == 0 && cum + coarse[bin >> 4] <= target)
            {
                cum += coarse[bin >> 4];
                bin += 16;
                continue;
            }
            if (cum + fine[bin] > target)
                break;
            cum += fine[bin];
            ++bin;
        }
        return std::min(bin, 255);
    };
    for (int y = 0; y < H; ++y)
    {
        std::memset(fine, 0, sizeof(fine));
        std::memset(coarse, 0, sizeof(coarse));
        // Counts the pixels in the window. It is smaller near the borders, where the diamond is
        // cut off, so the percentiles stay relative to the pixels really there.
        int c = 0;
        for (int a = -r; a <= r; ++a)
        {
            const int yy = y + a;
            if (yy < 0 || yy >= H)
                continue;
            const int span = r - std::abs(a);
            for (int xx = 0; xx <= std::min(W - 1, span); ++xx, ++c)
                put(valueAt(static_cast<int64_t>(yy) * W + xx), 1);
        }
        for (int x = 0; x < W; ++x)
        {
            if (x > 0)
            {
                for (int a = -r; a <= r; ++a)
                {
                    const int yy = y + a;
                    if (yy < 0 || yy >= H)
                        continue;
                    const int span = r - std::abs(a);
                    const int64_t rowBase = static_cast<int64_t>(yy) * W;
                    if (x - 1 - span >= 0)
                    {
                        put(valueAt(rowBase + x - 1 - span), -1);
                        --c;
                    }
                    if (x + span < W)
                    {
                        put(valueAt(rowBase + x + span), 1);
                        ++c;
                    }
                }
            }
            // A full window of 41 pixels gives 18 and 22, so lo is the 19th smallest value and hi
            // the 23rd, either side of the median. As p is never below o, the second search goes
            // on where the first one stopped.
            const int o = c * 45 / 100, p = c * 55 / 100;
            int bin = 0, cum = 0;
            const int lo = find(o, bin, cum);
            const int hi = find(p, bin, cum);
            const int v = valueAt(static_cast<int64_t>(y) * W + x);
            uint8_t level;
            // Method 0 never calls a value above 247 bright, and values up to 8 are uncertain
            // unless they exceed hi. With lo 100 and hi 110, 120 gives 1, 60 gives 0, and 105, 250
            // and 5 give 2.
            if (method == 0)
                level = v > hi && v <= 247 ? 1 : (v >= lo || v <= 8) ? 2 : 0;
            else
                level = v > hi ? 1 : v < lo ? 0 : 2;
            bitmap[static_cast<int64_t>(y) * W + x] = level;
        }
    }
}

int MP_CalcDeGhost(int Wp, int Hp, int W, int H, const uint16_t* preview, const uint8_t* reference,
                   float strength, int16_t* previewMap, int16_t* fullMap)
{
    if (!preview || !reference || Wp < 1 || Hp < 1)
        return 0;
    const int64_t count = static_cast<int64_t>(Wp) * Hp;
    std::unique_ptr<uint8_t[]> mine(new (std::nothrow) uint8_t[count]);
    if (!mine)
        return -1;
    float lo = 0.0f, hi = 1.0f;
    const bool local = MP_UI_GetDeGhostLocalMode() != 0;
    if (local)
        MP_convertToDeGhostMTBlocal(preview, mine.get(), Wp, Hp, &lo, &hi);
    else
        MP_convertToDeGhostMTB(preview, mine.get(), Wp, Hp, &lo, &hi);
    // A higher strength lowers the share of differing pixels a tile needs: strength 1 gives 0.08
    // for the global bitmap and 0.12 for the local one.
    const float eMin = (local ? 0.18f : 0.14f) - 0.06f * strength;
    std::printf("DeGhost MinError: %f - mtb45: %f / mtb55: %f \r\n", eMin, lo, hi);
    // Limits this close to the ends come from a preview with much of its area near black or white,
    // and nothing is painted then. The local limits of 0.45 and 0.55 pass.
    if (lo <= 0.02f || lo >= 0.98f || hi <= 0.02f || hi >= 0.98f)
        return 0;

    // Strokes always use the soft disc; the shape setting belongs to the user and other threads.
    const int shape = 0;
    const bool panorama = MP_UI_GetPainterPanoramaMode() == 1;
    const float factor = MP_UI_GetPreviewScalingFactor();
    const int passes = LocalMethod() == 3 ? 9 : 7;
    const int sizes[9] = {16, 14, 12, 10, 8, 6, 4, 2, 1};
    int painted = 0;
    uint8_t* E = mine.get();
    for (int pass = 0; pass < passes; ++pass)
    {
        const int s = sizes[pass];
        // The radius shrinks more slowly than the tile: 66 for size 16, about 38 for 8 and about
        // 22 for 4. Strokes therefore reach well past their tile and overlap.
        const float rho = 66.0f * std::pow(static_cast<float>(s) * 0.0625f, 0.8f);
        for (int y0 = 0; y0 < Hp; y0 += s)
            for (int x0 = 0; x0 < Wp; x0 += s)
            {
                const int y1 = std::min(y0 + s, Hp), x1 = std::min(x0 + s, Wp);
                int uncertain = 0, different = 0;
                const int t = (y1 - y0) * (x1 - x0);
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        const int64_t i = static_cast<int64_t>(y) * Wp + x;
                        if (E[i] == 2 || reference[i] == 2)
                            ++uncertain;
                        else if (E[i] != reference[i])
                            ++different;
                    }
                if (t <= 0)
                    continue;
                const float share = static_cast<float>(different) / static_cast<float>(t);
                // With strength 1 and the global bitmap, a full 16 x 16 tile needs at least 21
                // differing pixels, since 20 / 256 is only 0.078, and may hold at most 166
                // uncertain ones.
                if (!(share > eMin && static_cast<float>(uncertain) / static_cast<float>(t) < 0.65f))
                    continue;
                // The painted tile turns uncertain, so the finer passes over the same bitmap do
                // not count its pixels as different again.
                for (int y = y0; y < y1; ++y)
                    std::memset(E + static_cast<int64_t>(y) * Wp + x0, 2, static_cast<size_t>(x1 - x0));
                // The fourth root keeps strokes of weak tiles strong: at strength 1 a share of
                // 0.13 still gives about -0.6, and 0.41 gives about -0.8.
                const float sigma = -strength * std::pow(share, 0.25f);
                const float cx = static_cast<float>(x0 + s / 2), cy = static_cast<float>(y0 + s / 2);
                MP_BrushPaintShape(shape, Wp, Hp, previewMap, cx, cy, rho, sigma);
                if (panorama)
                {
                    // The left and right edges of a panorama meet, so the stroke is repeated one
                    // width to either side and the part running over one edge appears at the
                    // other.
                    MP_BrushPaintShape(shape, Wp, Hp, previewMap, cx - static_cast<float>(Wp), cy, rho,
                                       sigma);
                    MP_BrushPaintShape(shape, Wp, Hp, previewMap, cx + static_cast<float>(Wp), cy, rho,
                                       sigma);
                }
                // A scaling factor of 0 gives no full-size position; those strokes are left out.
                if (factor > 0.0f && fullMap && W > 0 && H > 0)
                {
                    // Dividing by the scaling factor leads back to full-size pixels: at 0.25 a
                    // preview position of 100 becomes 400.
                    const float fx = cx / factor, fy = cy / factor, fr = rho / factor;
                    MP_BrushPaintShape(shape, W, H, fullMap, fx, fy, fr, sigma);
                    if (panorama)
                    {
                        MP_BrushPaintShape(shape, W, H, fullMap, fx - static_cast<float>(W), fy, fr, sigma);
                        MP_BrushPaintShape(shape, W, H, fullMap, fx + static_cast<float>(W), fy, fr, sigma);
                    }
                }
                painted = 1;
            }
    }
    return painted;
}

void MP_task_CalcDeGhostSumManualWeights(TaskFuncParams tp)
{
    const auto* v = static_cast<const decltype(TaskParamsV)*>(tp.vars);
    const MP_HDR_DATA* data = v->data;
    const int width = v->width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int64_t i = static_cast<int64_t>(y) * width + x;
            int32_t positive = 0, negative = 0;
            for (int k = 0; k < MP_HDR_MAX_SLOTS; ++k)
            {
                const int16_t* map = data->manualweightmap[k];
                if (!map)
                    continue;
                const int32_t u = MP_mwtemp_table[map[i] + 32768];
                if (u >= 0)
                    positive = std::max(positive, u);
                else
                    negative += (-u) >> 1;
            }
            // Only the largest positive weight counts, while the halved negatives add up. Table
            // values of -20000, -10000 and 4000 give 10000 + 5000 - 4000 = 11000. The limits keep
            // the sum within 0 .. 32767, so it fits int16.
            v->sum[i] = static_cast<int16_t>(std::max(0, std::min(negative, 32767) - positive));
        }
}

void MP_task_CalcDeGhostLuminanceBalance(TaskFuncParams tp)
{
    const auto* v = static_cast<const decltype(TaskParamsV)*>(tp.vars);
    const int width = v->width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int64_t i = static_cast<int64_t>(y) * width + x;
            uint16_t* p = v->result + i * 3;
            const int32_t S = p[0] + p[1] + p[2];
            // A black pixel has no ratio and would divide by zero; it stays black.
            if (S <= 0)
                continue;
            const uint16_t* r = v->reference + i * 3;
            const float l = static_cast<float>(v->sum[i]) / 16383.0f;
            const float ratio = static_cast<float>(r[0] + r[1] + r[2]) / static_cast<float>(S);
            // Fades from no change at l = 0 to the master's brightness at l = 1: ratio 0.5 with l
            // 0.5 gives 0.75. A sum above 16383 counts as full. The channels share one factor, so
            // apart from rounding the colour shifts only where a channel is cut at 65535.
            const float factor = l > 1.0f ? ratio : ratio * l + (1.0f - l);
            for (int c = 0; c < 3; ++c)
            {
                const float q = static_cast<float>(p[c]) * factor;
                p[c] = q > 65535.0f ? 65535 : static_cast<uint16_t>(q);
            }
        }
}

int MP_CalcDeGhostLuminanceBalance(MP_HDR_DATA* data, int W, int H)
{
    if (!data || !data->masterpicture || !data->hdrpicture || W < 1 || H < 1)
        return -1;
    // The task record is shared by the whole file, so the lock has to span both band runs and the
    // blur between them.
    MP::EngineLock lock;
    std::unique_ptr<int16_t[]> sum(new (std::nothrow) int16_t[static_cast<size_t>(W) * H]);
    if (!sum)
        return -1;
    TaskParamsV.width = W;
    TaskParamsV.height = H;
    TaskParamsV.sum = sum.get();
    TaskParamsV.data = data;
    TaskParamsV.result = data->hdrpicture;
    TaskParamsV.reference = data->masterpicture;
    TaskParams.vars = &TaskParamsV;
    MP::RunBands(MP_task_CalcDeGhostSumManualWeights, TaskParams, H);
    // A tenth of the longer side, 400 for 4000 x 3000, so the correction fades out softly around a
    // stroke. The blur comes before the balance pass, and if it fails hdrpicture is still
    // unchanged.
    const int radius = std::max(W, H) / 10;
    if (MP_UI_GetPainterPanoramaMode() == 1)
    {
        std::unique_ptr<MP_Params> block(new (std::nothrow) MP_Params());
        if (!block)
            return -1;
        block->p[0][0] = static_cast<float>(radius);
        block->p[1][0] = 1.0f;
        if (MP_BlurSignedShortBufferNoClip(W, H, sum.get(), sum.get(), 2, 2, block.get()) != 0)
            return -1;
    }
    else if (MP_MT_BlurSignedShortBufferKernelSize(radius, 1, W, H, sum.get(), sum.get(), 2, 2) != 0)
        return -1;
    TaskParams.vars = &TaskParamsV;
    MP::RunBands(MP_task_CalcDeGhostLuminanceBalance, TaskParams, H);
    return 0;
}

void MP_UI_calcMotionMap(MP_HDR_DATA* data, int firstRow, int endRow)
{
    if (!data || !data->hdrpicture || data->width < 1)
        return;
    static const float kStops[6][3] = {{0.7f, 0.5f, 0.7f}, {0.4f, 0.4f, 0.8f}, {0.3f, 0.9f, 0.9f},
                                       {0.2f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.1f}, {1.0f, 0.0f, 0.0f}};
    uint16_t ramp[256][3];
    for (int i = 0; i < 256; ++i)
    {
        // Six stops make five segments: i = 128 gives 2.5, halfway between stops 2 and 3, or
        // (0.25, 0.95, 0.45). The last entry reaches 4.98, so seg + 1 stays a valid stop.
        const float pos = static_cast<float>(i) * 5.0f / 256.0f;
        const int seg = std::min(4, static_cast<int>(pos));
        const float f = pos - static_cast<float>(seg);
        for (int c = 0; c < 3; ++c)
        {
            const float v = kStops[seg][c] + (kStops[seg + 1][c] - kStops[seg][c]) * f;
            ramp[i][c] = static_cast<uint16_t>(v * 65535.0f);
        }
    }
    const int width = data->width;
    firstRow = std::max(0, firstRow);
    endRow = std::min(endRow, data->height);
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int64_t i = (static_cast<int64_t>(y) * width + x) * 3;
            int32_t lo = 196605, hi = 0;
            bool any = false;
            for (int k = 0; k < MP_HDR_MAX_SLOTS; ++k)
            {
                const uint16_t* pic = data->picture[k];
                if (!pic)
                    continue;
                const int32_t s = pic[i] + pic[i + 1] + pic[i + 2];
                lo = std::min(lo, s);
                hi = std::max(hi, s);
                any = true;
            }
            // With one picture or none the range is 0 and the pixel gets the first ramp colour.
            // The square root lifts small differences: 1 % of the full range gives index 25
            // instead of 2.
            const float g = any ? static_cast<float>(hi - lo) * k65535 * 0.33333f : 0.0f;
            const int idx = std::clamp(static_cast<int>(std::sqrt(g) * 255.0f), 0, 255);
            uint16_t* out = data->hdrpicture + i;
            out[0] = ramp[idx][0];
            out[1] = ramp[idx][1];
            out[2] = ramp[idx][2];
        }
}
