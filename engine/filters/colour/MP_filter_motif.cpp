// A fixed look from outside data: the 16-colour home-computer palette in coarse cells, and the motif
// and flag pictures of the texture slots, multiplied into the image (cover-fitted) or blended over it
// (stretched).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"

namespace
{
using MP::kInv65535;

// ---- C64 ------------------------------------------------------------------------------------------

constexpr int kPalette[16][3] = {{0, 0, 0},       {255, 255, 255}, {104, 55, 43},  {112, 164, 178},
                                 {111, 61, 134},  {88, 141, 67},   {53, 40, 121},  {184, 199, 111},
                                 {111, 79, 37},   {67, 57, 0},     {154, 103, 89}, {68, 68, 68},
                                 {108, 108, 108}, {154, 210, 132}, {108, 94, 181}, {149, 149, 149}};

// The palette entry nearest to an 8-bit colour; a tie keeps the lower index.
int NearestEntry(int r, int g, int b)
{
    int best = 134217727;
    int index = 0;
    for (int i = 0; i < 16; ++i)
    {
        const int dr = r - kPalette[i][0], dg = g - kPalette[i][1], db = b - kPalette[i][2];
        const int dist = dr * dr + dg * dg + db * db;
        if (dist < best)
        {
            best = dist;
            index = i;
        }
    }
    return index;
}

// ---- motifs ---------------------------------------------------------------------------------------

TaskFuncParams TaskParams;

// The values of one overlay run, read by every row task through tp.vars and written only by
// RunOverlay before the tasks start.
struct Vars
{
    int width;
    int height;
    int tw, th;
    const uint8_t* tex;
    float k;      // "Intensität"
    // One of the two is 1 and the other at most 1, so a motif is cropped on a single axis and its
    // sampled range never leaves the texture.
    float sx, sy; // cover fit of the motifs
    float scale;  // stretch of the flags (1.0)
    const unsigned short* src;
    // Points to the scratch block, not to the caller's destination; RunOverlay copies it over at
    // the end.
    unsigned short* out;
};
// The tasks hold a pointer to this one instance, so it has to stay unchanged while rows are being
// worked on.
Vars TaskParamsV;

// Index of a row's first sample, three samples to a pixel and no padding. Both factors are widened
// before the product, which could overflow an int on a large image.
inline size_t RowStart(const Vars* v, int y)
{
    return static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
}

// The motif times the image, blended by k; the texture covers the image, centred.
void MotifRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float k = v->k;
    const float fw = static_cast<float>(v->width), fh = static_cast<float>(v->height);
    const float tw = static_cast<float>(v->tw), th = static_cast<float>(v->th);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->out + RowStart(v, y);
        // The row is taken to -0.5..0.5 about the centre, shrunk by sy and moved back, then scaled
        // to texels. With 900 rows, sy = 0.5625 and a texture 400 high, row 0 reads at 87.5 and
        // row 450 at 200, the middle.
        const float ty = ((static_cast<float>(y) / fh - 0.5f) * v->sy + 0.5f) * th;
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const float tx = ((static_cast<float>(x) / fw - 0.5f) * v->sx + 0.5f) * tw;
            const MP_float3 T = MP_tex2D8intBilinearSeemless(v->tw, v->th, v->tex, tx, ty);
            const float t[3] = {T.x, T.y, T.z};
            for (int c = 0; c < 3; ++c)
            {
                const float xc = static_cast<float>(s[c]) * kInv65535;
                // The texture scales the sample in proportion to k: t = 0.5 with k = 0.5 leaves
                // 0.75 of it, and k = 0 leaves it as it was. A black sample stays black under any
                // motif.
                d[c] = MP::ToSample(xc * t[c] * k + xc * (1.0f - k));
            }
        }
    }
}

void MP_Task_calcPixelHWMotivReduced(TaskFuncParams tp)
{
    MotifRows(tp);
}

void MP_Task_calcPixelMotivReduced(TaskFuncParams tp)
{
    MotifRows(tp);
}

// The flag over the image, alpha k; the flag is stretched to the image's shape.
void MP_Task_calcPixelFlagsReduced(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    const float k = v->k;
    // Texels per image pixel on each axis, worked out separately, so the flag's own proportions
    // are given up. A flag 320 texels wide on 640 columns steps by 0.5, and column 639 reads at
    // 319.5.
    const float stepY = (1.0f / static_cast<float>(v->height)) * v->scale * static_cast<float>(v->th);
    const float stepX = (1.0f / static_cast<float>(v->width)) * v->scale * static_cast<float>(v->tw);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const unsigned short* s = v->src + RowStart(v, y);
        unsigned short* d = v->out + RowStart(v, y);
        const float ty = stepY * static_cast<float>(y);
        for (int x = 0; x < v->width; ++x, s += 3, d += 3)
        {
            const MP_float3 T =
                MP_tex2D8intBilinearSeemless(v->tw, v->th, v->tex, stepX * static_cast<float>(x), ty);
            const float t[3] = {T.x, T.y, T.z};
            for (int c = 0; c < 3; ++c)
                d[c] = MP::ToSample(k * t[c] + static_cast<float>(s[c]) * kInv65535 * (1.0f - k));
        }
    }
}

enum class Overlay
{
    HalloweenMotif,
    FootballMotif,
    Flag,
};

// Renders into scratch memory and copies the result to dst as the last step. A return of -1 comes
// before anything is written to dst; a cancelled run leaves dst alone too but returns 0.
int RunOverlay(Overlay kind, unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
               MP_Params* params)
{
    // The Halloween motifs are the default; the other kinds replace both the slot range and the
    // row task, which have to change together.
    int first = 480, last = 497;
    TaskFunc task = MP_Task_calcPixelHWMotivReduced;
    if (kind == Overlay::FootballMotif)
    {
        first = 420;
        last = 429;
        task = MP_Task_calcPixelMotivReduced;
    }
    else if (kind == Overlay::Flag)
    {
        first = 360;
        last = 391;
        task = MP_Task_calcPixelFlagsReduced;
    }
    // The slots hold 8-bit RGB; an empty slot or a picture of another texel size is refused.
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(params->p[0][0], first, last, MP::kTexel8, &tex))
        return -1;
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    // Every pixel is addressed as three 16-bit samples whatever the pixel sizes say.
    const uint64_t bytes = static_cast<uint64_t>(W) * static_cast<uint64_t>(H < 0 ? 0 : H) * 6;
    // Because the rows go to a separate block, dst keeps its old content until the picture is
    // complete, and src and dst may be the same buffer.
    auto* out = static_cast<unsigned short*>(MP::FilterScratch(bytes));
    if (!out)
        return -1;

    Vars v{};
    v.width = W;
    v.height = H;
    v.tw = tex.tw;
    v.th = tex.th;
    v.tex = tex.t8();
    const float k = params->p[1][0];
    // NaN counts as 0, which takes the overlay's share out of both blends and leaves the image
    // showing.
    v.k = std::isnan(k) ? 0.0f : k;
    const float a = static_cast<float>(W) / static_cast<float>(H);
    const float b = static_cast<float>(tex.tw) / static_cast<float>(tex.th);
    // An image wider in shape than the texture uses its full width and only the middle of its
    // height; otherwise it is the other way round. For 1600 x 900 and a square texture a = 1.78
    // and b = 1, so sy = 0.5625 and 56 percent of the texture's rows are seen.
    if (a >= b)
    {
        v.sx = 1.0f;
        v.sy = b / a;
    }
    else
    {
        v.sx = a / b;
        v.sy = 1.0f;
    }
    v.scale = 1.0f;
    v.src = src;
    v.out = out;
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunPacks(task, TaskParams, H, 4);
    // A cancel drops rows of the main pass: the scratch block then holds another run's data.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0 && bytes > 0)
        std::memcpy(dst, out, static_cast<size_t>(bytes));
    return 0;
}
} // namespace

// Averages cells, finds the nearest palette entry and fills the cell with it. A cell is summed
// completely before it is written and cells do not overlap, so src and dst may be the same buffer.
int MP_calcPixelC64(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                    unsigned, MP_Params* params)
{
    // Cell height in pixels: a slider of 0 gives 1, 0.5 gives 5.55 cut to 5, and 1 gives 10. The
    // extra 0.05 keeps a product just under a whole number from being cut to the one below. Both
    // cell loops step by d, so it must stay at least 1.
    const int d = static_cast<int>(9.0f * MP::SliderRow(params, 0) + 1.0f + 0.05f);
    // Palette bytes are scaled by 256, the counterpart of the shift by 8 in the lookup, so white
    // comes out near 65280 and not at 65535.
    unsigned short levels[16][3];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            levels[i][c] = static_cast<unsigned short>(
                static_cast<int>(65535.0f * (static_cast<float>(kPalette[i][c] * 256) * kInv65535)));
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    if (H < 1)
        return 0;
    const MP::FilterProgress progress = MP::CurrentProgress();
    const size_t stride = static_cast<size_t>(W) * 3;
    for (int y0 = 0; y0 < H; y0 += d)
    {
        const int y1 = y0 + d < H ? y0 + d : H;
        // Cells are twice as wide as high, and those at the right and bottom edges are clipped to
        // the image.
        for (int x0 = 0; x0 < W; x0 += 2 * d)
        {
            const int x1 = x0 + 2 * d < W ? x0 + 2 * d : W;
            // An int is wide enough: with d = 10 a cell has 200 pixels, and 200 * 65535 is about
            // 13 million.
            int sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
            {
                const unsigned short* s = src + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 3;
                for (int x = x0; x < x1; ++x, s += 3)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += s[c];
            }
            // The clipped size, so edge cells get a true mean. It cannot be zero, since each cell
            // starts inside the image.
            const int count = (x1 - x0) * (y1 - y0);
            // The mean is cut to 8 bits before the search. A mean of 40000 in all three channels
            // gives 156, whose nearest entry is the grey 149 at index 15.
            const int e = NearestEntry((sum[0] / count) >> 8, (sum[1] / count) >> 8, (sum[2] / count) >> 8);
            for (int y = y0; y < y1; ++y)
            {
                unsigned short* o = dst + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 3;
                for (int x = x0; x < x1; ++x, o += 3)
                    for (int c = 0; c < 3; ++c)
                        o[c] = levels[e][c];
            }
        }
        // Progress is reported only where a cell row ends on a multiple of 1024. With d = 10 and
        // 6000 rows that is row 5120 alone.
        if (y1 % 1024 == 0)
            C_AddMessage(progress.category,
                         static_cast<float>(y1) / static_cast<float>(H) * progress.delta + progress.start);
    }
    return 0;
}

// As in the two entries below, p[0][0] selects the picture and p[1][0] is the strength of the
// overlay.
int MP_calcPixelHWMotiv(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                        unsigned, MP_Params* params)
{
    return RunOverlay(Overlay::HalloweenMotif, width, height, src, dst, params);
}

int MP_calcPixelMotiv(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    return RunOverlay(Overlay::FootballMotif, width, height, src, dst, params);
}

int MP_calcPixelFlags(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                      unsigned, MP_Params* params)
{
    return RunOverlay(Overlay::Flag, width, height, src, dst, params);
}
