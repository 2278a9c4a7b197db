// Film grain: hashed noise blurred to a grain size (AddGrain), octaves of noise enlarged into each
// other (FractalGrain), and a grain texture stamped into seven planes of shrinking size (AnalogGrain).
// All three add their grain to the samples and blend by a mask curve over luminance.
//
// FractalGrain and AnalogGrain reseed the engine generators from a fixed value, and every noise task
// draws from a private copy of its own generator, so the grain depends neither on the thread count
// nor on task timing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filters/exposure/MP_filter_grain.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_blur.h"
#include "sampling/MP_zoom.h"
#include "runtime/MP_enginelock.h"

namespace
{
// The drivers below fill this block and pass it to the task runners. It is shared by the three
// filters, as is TaskParamsV, so two of them must not run at the same time.
TaskFuncParams TaskParams;

// The drivers write these fields before they start the tasks that use them, and the tasks read
// them through a const pointer. A field may change again only after the running tasks have been
// waited for.
struct Vars
{
    int width; // of the image, or of the current octave
    int height;
    // Half the noise range: a draw ends up between about -amplitude and +amplitude.
    int amplitude;
    float amount;    // AnalogGrain: per plane
    int colour[3];   // AnalogGrain: Q14 weights
    float grainSize; // AnalogGrain: g0
    int texW, texH;
    uint32_t seed;     // AddGrain: the engine seed
    // FractalGrain has one generator for each of its eight row slices, AnalogGrain one for each of
    // its seven planes.
    uint32_t seeds[8]; // generator seeds the noise tasks copy
    const float* maskRow;
    unsigned short* src;
    unsigned short* dst;
    // Signed noise, one value per pixel, packed at the current width. During the octaves of
    // FractalGrain only the first width * height entries are in use.
    int16_t* layer;
    // FractalGrain: running sum of the octaves, stored around the zero level 32639.
    unsigned short* map;
    // AnalogGrain: seven interleaved values per pixel, also stored around 32639.
    unsigned short* planes;
    const unsigned short* texture;
    int imageWidth, imageHeight;
};
Vars TaskParamsV;

// A linear congruential step modulo 2^32, where the unsigned wrap is intended. It returns bits 16
// to 30, a value in 0 .. 32767, and advances the caller's state.
inline int NextRandom(uint32_t& state)
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 32767u);
}

// Mask in Q14 after the float table, one task for both.
void MaskPre(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // The float slice has to be filled before the loop converts it. A mask of 1.0 becomes 16384,
    // the value at which Blend takes the grained sample in full.
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp_table, v->maskRow);
    for (int i = tp.y_start; i < tp.y_end; ++i)
        MP_itemp_table[i] = static_cast<int>(MP_temp_table[i] * 16384.0f);
}

void MP_TaskPre1_calcPixelAddGrain(TaskFuncParams tp)
{
    MaskPre(tp);
}
void MP_TaskPre1_calcPixelFractalGrain(TaskFuncParams tp)
{
    MaskPre(tp);
}
void MP_TaskPre1_calcPixelAnalogGrain(TaskFuncParams tp)
{
    MaskPre(tp);
}

// The output rule for one pixel with the grain of each sample.
inline void Blend(const unsigned short* s, unsigned short* d, const MP::LumWeights& w, const int grain[3])
{
    // The weights are Q14, so the shift returns a 16-bit luminance. The & in the table lookup
    // keeps the index within 0 .. 65535 even if the weights add up to more than 1. Luminance is
    // read before anything is written, so s and d may be the same pixel.
    const int L = (w.r * s[0] + w.g * s[1] + w.b * s[2]) >> 14;
    const int m = MP_itemp_table[L & 0xffff];
    for (int i = 0; i < 3; ++i)
    {
        const int v = s[i];
        // The clamp comes before the mix, so the mask fades toward a valid sample. With v = 60000,
        // grain 10000 and m = 8192, t becomes 65535 and the result is 62767. Zero grain gives back
        // v exactly.
        const int t = std::clamp(v + grain[i], 0, 65535);
        d[i] = static_cast<unsigned short>((m * t + (16384 - m) * v) >> 14);
    }
}

// ---- AddGrain -------------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelAddGrain(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int A = v->amplitude;
    // The seed enters as one constant added to the hash product, so it is worked out once per
    // slice. Overflow wraps in unsigned arithmetic.
    const uint32_t seedTerm = v->seed * static_cast<uint32_t>(-12727479);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // The noise depends on x, y and the seed alone, with no state carried between rows. Rows
        // can therefore be split among tasks in any way and give the same layer.
        const uint32_t uy = static_cast<uint32_t>(y);
        int16_t* out = v->layer + static_cast<size_t>(y) * static_cast<size_t>(v->width);
        // The two factors of the position hash, stepped along the row.
        uint32_t f1 = 7u * uy + 236u;
        // Both factors are linear in x for a fixed row, so the loop adds d1 and d2 instead of
        // multiplying. Row 0 has f1 = 236 + 17x and f2 = 12639234 + 565169x, modulo 2^32.
        uint32_t f2 = 667927u * uy + 12639234u;
        const uint32_t d1 = uy + 17u, d2 = 51379u * uy + 565169u;
        for (int x = 0; x < v->width; ++x, f1 += d1, f2 += d2)
        {
            const int n = static_cast<int>(((f1 * f2 + seedTerm) >> 16) & 32767u);
            // Maps 0 .. 32767 to about -A .. A: with A = 1000, n = 0 gives -1000 and n = 32767
            // gives 999. The largest product, 32767 * 2 * 32767, still just fits an int, which is
            // why the amplitude must stay within 32767.
            out[x] = static_cast<int16_t>(((n * 2 * A) >> 15) - A);
        }
    }
}

void MP_Task_calcPixelAddGrainReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16383.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        unsigned short* d = v->dst + row * 3;
        const int16_t* layer = v->layer + row;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            // The same noise value goes to all three samples, so this grain shifts brightness and
            // adds no colour of its own, apart from clamping.
            const int g[3] = {layer[x], layer[x], layer[x]};
            Blend(s, d, w, g);
        }
    }
}

// ---- FractalGrain ---------------------------------------------------------------------------------

void MP_TaskPre2_calcPixelFractalGrain(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int A = v->amplitude;
    // The state is a local copy and seeds stays unchanged, so a slice starts from the same seed in
    // every octave. The octaves lay the same sequence out over different row widths.
    uint32_t state = v->seeds[tp.slice_index];
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // Two times the draw over 32768, minus one, scaled by A: with A = 1000 the values run from
        // -1000 to 999. The draws follow pixel order, so changing the loop order changes the
        // grain.
        int16_t* out = v->layer + static_cast<size_t>(y) * static_cast<size_t>(v->width);
        for (int x = 0; x < v->width; ++x)
            out[x] = static_cast<int16_t>(std::clamp((NextRandom(state) * A >> 14) - A, -32768, 32767));
    }
}

void MP_Task_calcPixelFractalGrainAddToMap(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    // Map and layer are both packed at the octave's width, so a range of rows is one contiguous
    // run of entries and needs no row arithmetic.
    const size_t first = static_cast<size_t>(tp.y_start) * static_cast<size_t>(v->width);
    const size_t end = static_cast<size_t>(tp.y_end) * static_cast<size_t>(v->width);
    for (size_t i = first; i < end; ++i)
        v->map[i] = static_cast<unsigned short>(std::clamp(v->map[i] + v->layer[i], 0, 65535));
}

void MP_Task_calcPixelFractalGrainReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16383.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        unsigned short* d = v->dst + row * 3;
        const unsigned short* map = v->map + row;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            // 32639 is 0x7f7f, the level the map was filled with by bytes of 127. An entry still
            // at that level gives n = 0 and leaves the pixel as it was.
            const int n = map[x] - 32639;
            const int g[3] = {n, n, n};
            Blend(s, d, w, g);
        }
    }
}

// ---- AnalogGrain ----------------------------------------------------------------------------------

inline int Wrap(int i, int n)
{
    // The % operator keeps the sign of i, so -1 % 5 is -1 and needs the correction to 4. Stamps
    // reach beyond the borders, and wrapping them continues the grain on the opposite side. n must
    // be above 0.
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// One task stamps plane k over the whole image. The planes are interleaved, but a task writes only
// the entries at offset k, so the seven tasks can run side by side.
void MP_Task_calcPixelAnalogGrainNoiseMap(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const int k = tp.slice_index;
    const int planes = tp.slice_count;
    const int w = v->width, h = v->height, texW = v->texW, texH = v->texH;
    // Plane k takes k + 1 steps that move the size a tenth of the way toward 1: from 11, plane 0
    // gets 10 and plane 1 gets 9.1. Starting at 1 or more, g stays at 1 or more, which the grid
    // loops need in order to advance.
    float g = v->grainSize;
    for (int i = 0; i <= k; ++i)
        g = g * 0.9f + 0.1f;
    uint32_t state = v->seeds[k];
    // A draw less 16383 lies in -16383 .. 16384, so this factor moves a stamp by up to about g
    // from its grid point in either direction.
    const float jitter = g / 16384.0f;
    // Scaled so that the largest draw on a texel of 65535 adds amount * 32639. With a slider of 1,
    // amount is 1/7 and one plane moves by at most about 4662, so seven planes together span about
    // 32639.
    const float strength = v->amount / 16384.0f * MP::kInv65535 * 32639.0f;
    // Maps the stamp's reach of -g .. g around its centre to the full texture width. The offset is
    // taken as centre minus pixel, so the texture is read mirrored in both directions.
    const float sx = (1.0f / g) * static_cast<float>(texW) * 0.5f;
    const float sy = static_cast<float>(texH) * 0.5f * (1.0f / g);
    const float halfW = static_cast<float>(texW) * 0.5f, halfH = static_cast<float>(texH) * 0.5f;
    // Grid points lie 2g apart, the width of a stamp, and begin and end outside the image so that
    // the borders receive stamps too.
    for (float y0 = -g; y0 < static_cast<float>(h) + g; y0 += 2.0f * g)
        for (float x0 = -g; x0 < static_cast<float>(w) + g; x0 += 2.0f * g)
        {
            // Three draws per stamp, in this order: column, row, strength. Another order or number
            // of draws would change the whole plane after it.
            const int r1 = NextRandom(state), r2 = NextRandom(state), r3 = NextRandom(state);
            const float cx = static_cast<float>(r1 - 16383) * jitter + x0;
            const float cy = static_cast<float>(r2 - 16383) * jitter + y0;
            const float af = static_cast<float>(r3 - 16383) * strength * 16384.0f;
            // The limit keeps the float conversion defined, and 2e9 * 65535 still fits in 64 bits.
            const int64_t a = static_cast<int64_t>(std::clamp(af, -2.0e9f, 2.0e9f));
            const int rowFirst = static_cast<int>(cy - g), rowLast = static_cast<int>(cy + g);
            const int colFirst = static_cast<int>(cx - g), colLast = static_cast<int>(cx + g);
            for (int row = rowFirst; row <= rowLast; ++row)
            {
                // At the rim of the stamp the scaled offset can land on texH or just below 0, so
                // it is clamped to a valid texture row.
                const int ty =
                    std::clamp(static_cast<int>((cy - static_cast<float>(row)) * sy + halfH), 0, texH - 1);
                const unsigned short* texRow =
                    v->texture + static_cast<size_t>(ty) * static_cast<size_t>(texW);
                unsigned short* planeRow =
                    v->planes + static_cast<size_t>(Wrap(row, h)) * static_cast<size_t>(w) * planes;
                for (int col = colFirst; col <= colLast; ++col)
                {
                    const int tx = std::clamp(static_cast<int>((cx - static_cast<float>(col)) * sx + halfW),
                                              0, texW - 1);
                    // Overlapping stamps add up in the same entry, which starts at 32639.
                    unsigned short& entry = planeRow[static_cast<size_t>(Wrap(col, w)) * planes + k];
                    entry = static_cast<unsigned short>(entry + static_cast<int>((a * texRow[tx]) >> 14));
                }
            }
        }
}

void MP_Task_calcPixelAnalogGrainReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const MP::LumWeights w = MP::QWeights(static_cast<const MP_Params*>(tp.ptr_c), 16383.0f);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width);
        const unsigned short* s = v->src + row * 3;
        unsigned short* d = v->dst + row * 3;
        const unsigned short* planes = v->planes + row * MP::kAnalogGrainPlanes;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3, planes += MP::kAnalogGrainPlanes)
        {
            // This is -7 * 32639, the sum of seven untouched planes, so a pixel without grain
            // gives D = 0. It has to change together with the plane count and the fill value.
            int D = -228473;
            for (int k = 0; k < MP::kAnalogGrainPlanes; ++k)
                D += planes[k];
            // Q14 colour weights: 16384 passes D on unchanged, and 8192 turns a D of 1000 into
            // 500.
            const int g[3] = {(v->colour[0] * D) >> 14, (v->colour[1] * D) >> 14, (v->colour[2] * D) >> 14};
            Blend(s, d, w, g);
        }
    }
}

// Reseeds a generator from two draws of another.
template <typename Draw> int SeedFromTwo(Draw draw)
{
    // Two separate statements fix the order of the draws: the first one always becomes the high
    // half.
    const int a = draw() & 32767;
    const int b = draw() & 32767;
    // Both parts have 15 bits, so the sum stays at or below 2147450879 and the result is never
    // negative.
    return static_cast<int>((static_cast<uint32_t>(a) << 16) + static_cast<uint32_t>(b));
}

// Converts by truncation within lo .. hi. The comparison is negated so that NaN also ends at lo;
// converting NaN or an out-of-range float to int is undefined.
inline int ToInt(float v, float lo, float hi)
{
    if (!(v >= lo))
        return static_cast<int>(lo);
    return v > hi ? static_cast<int>(hi) : static_cast<int>(v);
}
} // namespace

namespace MP
{
void SeedGrainGenerators(int count, int reseeds)
{
    // The base seed has to be set before the first MP_rand, because the seeds below are built from
    // its draws.
    MP_UI_SetRandomSeed(kGrainSeed);
    for (int k = 0; k < count; ++k)
    {
        MP_UI_SetArrayRandomSeed(k, SeedFromTwo([] { return MP_rand(); }));
        // A reseed count of 0 or below keeps the first seed. The count is how sliders select
        // another pattern while the base seed stays fixed.
        for (int i = 0; i < reseeds; ++i)
            MP_UI_SetArrayRandomSeed(k, SeedFromTwo([k] { return MP_ArrayRand(k); }));
    }
}

int AddGrainAmplitude(float p0, int width, int height)
{
    // The amplitude follows the longer side, as the blur radius in the filter does. A slider of
    // 0.5 at M = 1000 gives 4096, and NaN ends at the lower limit.
    const float M = static_cast<float>(std::max(width, height));
    return std::min(32767, ToInt(p0 * 32766.0f * M / 4000.0f + 1.0f, -32767.0f, 32767.0f));
}

int FractalGrainOctaves(float p2)
{
    // The result lies in 0 .. 50, and 0 means a single octave at full size.
    return static_cast<int>(Slider(p2) * 50.0f);
}

int FractalGrainBaseAmplitude(float p0)
{
    // Negative sliders are raised to 0 first, since pow of a negative base with a fractional
    // exponent is NaN. A slider of 0 gives amplitude 1, a slider of 1 gives 32767.
    const float a = std::pow(std::max(p0, 0.0f), 0.75f) * 32766.0f + 1.0f;
    return std::min(32767, ToInt(a, 0.0f, 32767.0f));
}

int AnalogGrainSlot(float p0)
{
    // The added 0.05 keeps a slider of n / 17 from falling to slot n - 1 through rounding. The
    // result runs from slot 900 to 917.
    return kAnalogGrainFirstSlot + static_cast<int>(Slider(p0) * 17.0f + 0.05f);
}
} // namespace MP

int MP_calcPixelAddGrain(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                         unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const float M = static_cast<float>(std::max(w, h));
    const int A = MP::AddGrainAmplitude(params->p[0][0], w, h);
    int16_t* layer = static_cast<int16_t*>(MP::FilterMalloc(static_cast<size_t>(width) * height * 2));
    if (!layer)
        return -1;
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.amplitude = A;
    // Unlike the other two filters, this one takes the current engine seed and does not reseed
    // anything.
    TaskParamsV.seed = static_cast<uint32_t>(MP_UI_GetRandomSeed());
    TaskParamsV.maskRow = params->p[2];
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParamsV.layer = layer;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelAddGrain, TaskParams);
    // The noise must be complete before the blur below works on it in place, and the blur must be
    // done before the blend reads the layer.
    MP::RunPacks(MP_TaskPre2_calcPixelAddGrain, TaskParams, h, 0);

    // A failed blur leaves the noise unblurred.
    float G = params->p[1][0] * 0.05f * M * 0.48f - 1.0f;
    // At least 1; the blur caps the radius at the image, so only the conversion needs a bound.
    G = G > 1.0f ? std::min(G, 1.0e8f) : 1.0f;
    // Wider grain gets more blur passes: a radius of 1.4 gets one, 2.5 two, and 95 three.
    const int passes = G >= 3.0f ? 3 : (G >= 2.0f ? 2 : 1);
    if (MP::KernelPanorama())
    {
        // The block keeps its contents between calls, so it is cleared before the radius and the
        // pass count are set.
        static MP_Params block;
        std::memset(&block, 0, sizeof(block));
        block.p[0][0] = G;
        block.p[1][0] = static_cast<float>(passes);
        MP_BlurSignedShortBufferNoClip(w, h, layer, layer, 2, 2, &block);
    }
    else
        MP_MT_BlurSignedShortBufferKernelSize(static_cast<int>(G), passes, w, h, layer, layer, 2, 2);

    MP::RunPacks(MP_Task_calcPixelAddGrainReduced, TaskParams, h, 8);
    // The blend tasks read the layer through TaskParamsV, so it can be freed only after they have
    // run.
    std::free(layer);
    return 0;
}

int MP_calcPixelFractalGrain(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The slider chooses the pattern through 0 to 1000 extra reseeds of the eight generators.
    MP::SeedGrainGenerators(8, static_cast<int>(1000.0f * MP::Slider(params->p[1][0])));
    const size_t pixels = static_cast<size_t>(width) * height;
    int16_t* layer = static_cast<int16_t*>(MP::FilterMalloc(pixels * 2));
    unsigned short* map = layer ? static_cast<unsigned short*>(MP::FilterMalloc(pixels * 2)) : nullptr;
    // Scratch memory is not freed by this function on any path, while layer and map are its own.
    unsigned short* zoom = map ? static_cast<unsigned short*>(MP::FilterScratch(pixels * 6)) : nullptr;
    if (!layer || !map || !zoom)
    {
        std::free(map);
        std::free(layer);
        return -1;
    }
    const MP::FilterProgress progress = MP::CurrentProgress();
    TaskParamsV.maskRow = params->p[3];
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParamsV.layer = layer;
    TaskParamsV.map = map;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelFractalGrain, TaskParams);
    // Bytes of 127 make each 16-bit entry 32639, the zero level that the final task subtracts.
    std::memset(map, 127, pixels * 2);

    const int K = MP::FractalGrainOctaves(params->p[2][0]);
    const int A0 = MP::FractalGrainBaseAmplitude(params->p[0][0]);
    // The more octaves are summed, the weaker each is: K = 0 keeps A0, while K = 4 divides it by
    // 3.
    TaskParamsV.amplitude =
        static_cast<int>(static_cast<float>(A0) / (1.0f + std::sqrt(static_cast<float>(K))));
    for (int j = 0; j < 8; ++j)
        TaskParamsV.seeds[j] = static_cast<uint32_t>(MP_UI_GetArrayRandomSeed(j));
    // Octaves run from coarse to fine. With K = 2, a 600 x 400 image gets noise at 200 x 133, 300
    // x 200 and 600 x 400, with the map enlarged between them.
    for (int k = 0; k <= K; ++k)
    {
        const int d = K - k;
        const int r = w / (d + 1), u = h / (d + 1);
        // An octave of no pixels (an image narrower or lower than K + 1) adds nothing.
        if (r < 1 || u < 1)
            continue;
        // Skipped octaves come first, while the map is still uniform, so leaving out their
        // enlargement loses nothing. From here the tasks use the octave's size as their row
        // stride.
        TaskParamsV.width = r;
        TaskParamsV.height = u;
        TaskParams.ptr_c = params;
        TaskParams.vars = &TaskParamsV;
        for (int j = 0; j < 8; ++j)
        {
            // Always eight slices, whatever the thread count, so that slice j keeps generator j.
            // The end of one slice and the start of the next come from the same expression, so
            // rows neither overlap nor go missing. Octaves under eight rows have empty slices.
            TaskParams.y_start =
                std::max(0, static_cast<int>(static_cast<float>(j) * 0.125f * static_cast<float>(u)));
            TaskParams.y_end =
                std::min(u, static_cast<int>(static_cast<float>(j + 1) * 0.125f * static_cast<float>(u)));
            TaskParams.slice_index = j;
            C_AddTask(MP_TaskPre2_calcPixelFractalGrain, TaskParams);
        }
        // The layer has to be complete before it is added to the map, and the next octave
        // overwrites both the layer and the sizes.
        C_WaitTasks();
        MP::RunPacks(MP_Task_calcPixelFractalGrainAddToMap, TaskParams, u, 0);
        if (k < K)
        {
            // w / d and h / d are exactly the size of the next octave, so the copied map is
            // already packed for it. The test k < K keeps d above 0.
            const int t = w / d, v = h / d;
            MP_MT_zoomWeightBufferInterpolate(map, zoom, static_cast<float>(t), static_cast<float>(v),
                                              static_cast<float>(t), static_cast<float>(r),
                                              static_cast<float>(u), 0.0f, 0.0f, static_cast<float>(r),
                                              static_cast<float>(u));
            std::memcpy(map, zoom, static_cast<size_t>(t) * v * 2);
        }
    }
    C_AddMessage(progress.category, progress.start + progress.delta);

    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunPacks(MP_Task_calcPixelFractalGrainReduced, TaskParams, h, 8, progress, nullptr);
    std::free(map);
    std::free(layer);
    return 0;
}

int MP_calcPixelAnalogGrain(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned, unsigned, MP_Params* params)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int slot = MP::AnalogGrainSlot(params->p[0][0]);
    const unsigned short* texture = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot));
    const int texW = MP_UI_GetTextureSizeX(slot), texH = MP_UI_GetTextureSizeY(slot);
    // Grain textures are 16-bit RGB; anything else in the slot is refused.
    if (!texture || texW < 1 || texH < 1 || MP_UI_GetTextureItemsize(slot) != 6)
        return -1;
    // NaN and negative sliders become 0, which gives no grain. The root makes low settings act
    // more strongly, and the division by 7 shares the strength among the planes.
    float s = params->p[1][0] > 0.0f ? std::sqrt(params->p[1][0]) : 0.0f;
    s = std::min(s, 32767.0f);
    const float amount = s / 7.0f;
    float g0 = 10.0f * std::pow(MP::Slider(params->p[2][0]), 1.5f) * params->previewscalingfactor + 1.0f;
    // The slider gives 1 .. 11 at full size; a scaling factor far beyond 1 (or below 0) must neither
    // stall the grid nor make the stamp loops endless.
    if (!(g0 >= 1.0f))
        g0 = 1.0f;
    g0 = std::min(g0, 4096.0f);
    // Non-finite components are zeroed first, so that the search for the largest and the division
    // get usable numbers. Dividing by the largest turns 0.5, 0.25, 0 into 1, 0.5, 0.
    float cw[3] = {params->p[5][2], params->p[5][3], params->p[5][4]};
    for (float& c : cw)
        if (!std::isfinite(c))
            c = 0.0f;
    const float largest = std::max(cw[0], std::max(cw[1], cw[2]));
    // No colour (or none above 0) gives grey grain; the weights stay within -1 .. 1 as Q14 factors.
    for (float& c : cw)
        c = largest > 0.0f ? std::clamp(c / largest, -1.0f, 1.0f) : 1.0f;

    const size_t texels = static_cast<size_t>(texW) * texH;
    unsigned short* copy = static_cast<unsigned short*>(MP::FilterMalloc(texels * 2));
    // 14 bytes per pixel: seven planes of 16 bits. This scratch memory is not freed here, while
    // copy is.
    unsigned short* planes =
        copy ? static_cast<unsigned short*>(MP::FilterScratch(static_cast<uint64_t>(width) * height * 14))
             : nullptr;
    if (!copy || !planes)
    {
        std::free(copy);
        return -1;
    }
    TaskParamsV.width = w;
    TaskParamsV.height = h;
    TaskParamsV.maskRow = params->p[4];
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelAnalogGrain, TaskParams);
    // Only the middle of the three channels is kept, so the stamp loops read one packed value per
    // texel.
    for (size_t i = 0; i < texels; ++i)
        copy[i] = texture[i * 3 + 1];

    // The strength also counts toward the reseeds, so changing it changes the pattern as well: s =
    // 1 with the other slider at 0 gives 253.
    const int reseeds =
        static_cast<int>(s * 253.0f) + static_cast<int>(MP::Slider(params->p[3][0]) * 1000.0f);
    MP::SeedGrainGenerators(MP::kAnalogGrainPlanes, reseeds);
    std::fill(planes, planes + static_cast<size_t>(width) * height * MP::kAnalogGrainPlanes,
              static_cast<unsigned short>(32639));

    TaskParamsV.amount = amount;
    TaskParamsV.grainSize = g0;
    TaskParamsV.texW = texW;
    TaskParamsV.texH = texH;
    TaskParamsV.texture = copy;
    TaskParamsV.planes = planes;
    // Read after SeedGrainGenerators, which leaves the final seeds in the array generators.
    for (int k = 0; k < MP::kAnalogGrainPlanes; ++k)
        TaskParamsV.seeds[k] = static_cast<uint32_t>(MP_UI_GetArrayRandomSeed(k));
    // A plane is one task over all rows, because its generator is drawn in sequence from the first
    // stamp to the last.
    for (int k = 0; k < MP::kAnalogGrainPlanes; ++k)
    {
        TaskParams.y_start = 0;
        TaskParams.y_end = h;
        TaskParams.slice_index = k;
        TaskParams.slice_count = MP::kAnalogGrainPlanes;
        C_AddTask(MP_Task_calcPixelAnalogGrainNoiseMap, TaskParams);
    }
    // The planes must be finished before they are summed, and the texture copy must outlive the
    // stamping.
    C_WaitTasks();

    for (int i = 0; i < 3; ++i)
        TaskParamsV.colour[i] = static_cast<int>(cw[i] * 16384.0f);
    MP::RunPacks(MP_Task_calcPixelAnalogGrainReduced, TaskParams, h, 8);
    std::free(copy);
    return 0;
}
