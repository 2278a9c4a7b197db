// Tone, double-exposure and dust structures: colouring the image with a turned toning texture at its
// own brightness, blending a second picture (or the image's own middle half) over it, and scattering
// seeded dust particles cut from a dust texture.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "filters/structures/MP_filter_structure.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"
#include "sampling/MP_zoom.h"

namespace
{
using MP::kInv65535;
using MP::ToSample;

// Shared by the three filters here: each one sets ptr_c and vars, then hands it to the task
// runners. The tasks get their own copy of the struct, but its vars pointer leads to the single
// TaskParamsV, so two of these filters must not run at the same time.
TaskFuncParams TaskParams;

constexpr int kDustTile = 128;
constexpr int kDustTiles = 16;
// Also the length of the cols and rows arrays on the dust filter's stack, so the particle count is
// clamped to it.
constexpr int kMaxParticles = 128;

// The tasks only read this block. It owns nothing: its pointers borrow buffers of the calling
// filter, which have to stay alive until RunPacks has returned. A filter sets just the fields its
// own task uses, the others stay zero.
struct Vars
{
    int W, H;
    int tw, th;
    float a;          // intensity
    float phi, sigma; // hue and saturation shifts
    float e, h;       // tone: shadows and highlights
    float zoom;       // tone: the used middle part of the turned texture
    float contrast;   // double exposure
    float x, y;       // double exposure: position
    float lumr, lumg, lumb;
    const float* maskRow;
    const unsigned short* src;
    unsigned short* out;
    const unsigned short* tex16;
    const unsigned char* tex8;
    // dust
    int particles;
    int size;
    // The sign picks the mode: zero or more darkens with the dust, below zero lightens. The
    // magnitude is the strength.
    float f;
    // Particle centres in output pixels, one column and one row per particle.
    const int* cols;
    const int* rows;
    const unsigned char* flags; // kDustTiles x kDustTile
};
Vars TaskParamsV;

inline float Lum(const Vars& v, float r, float g, float b)
{
    return v.lumr * r + v.lumg * g + v.lumb * b;
}

// The slice bounds count entries of the mask table, not image rows. The table is global and
// indexed by 16-bit luminance, so it has to be complete before a pixel task looks anything up.
void MaskRows(const TaskFuncParams& tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    MP::MaskTableSlice(tp.y_start, tp.y_end, MP_temp2_table, v.maskRow);
}

void MP_TaskPre1_calcPixelStructureTone(TaskFuncParams tp)
{
    MaskRows(tp);
}

// Reads all three source channels of a pixel before writing it, and needs no neighbours from the
// image, so the packs depend only on the mask table and the turned texture.
void MP_Task_calcPixelStructureToneReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float fW = static_cast<float>(v.W), fH = static_cast<float>(v.H);
    // Centres the used part of the texture. A zoom of 0.95 gives a margin of 0.025, so the image
    // spans 0.025 to 0.975 of the texture in each direction.
    const float margin = 0.5f * (1.0f - v.zoom);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const size_t row = static_cast<size_t>(i) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + row;
        unsigned short* o = v.out + row;
        const float ty = (static_cast<float>(i) / fH * v.zoom + margin) * static_cast<float>(v.th);
        for (int j = 0; j < v.W; ++j, s += 3, o += 3)
        {
            const float tx = (static_cast<float>(j) / fW * v.zoom + margin) * static_cast<float>(v.tw);
            MP_float3 t = MP_tex2D16intBilinear(v.tw, v.th, v.tex16, MP::ClampedTexel(tx, v.tw),
                                                MP::ClampedTexel(ty, v.th));
            MP::HsvRecolour(&t.x, &t.y, &t.z, v.phi, v.sigma, false);
            const float in[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            const float Y = Lum(v, in[0], in[1], in[2]);
            const float u[3] = {t.x * Y, t.y * Y, t.z * Y};
            const float X = Lum(v, u[0], u[1], u[2]);
            // Scales the toned colour back to the luminance of the pixel, times the intensity.
            // With Y = 0.5 and a grey texel of 0.4, u is 0.2, X is 0.2 for weights that sum to 1,
            // and Y / X = 2.5 restores 0.5. A black product would divide by zero, so it takes the
            // plain intensity.
            const float sc = X <= 0.0f ? v.a : Y / X * v.a;
            float q[3];
            for (int c = 0; c < 3; ++c)
                q[c] = in[c] * (1.0f - v.a) + u[c] * sc;
            // The 0.001 keeps the divisions below away from zero on black pixels. The same amount
            // is added to each channel when the pixel is written.
            const float Lq = Lum(v, q[0], q[1], q[2]) + 0.001f;
            // Pulls luminance towards 0.5, with e below the middle and h above it. For Lq = 0.25
            // and e = 0.5 the factor is 0.375 * 0.999 / 0.25, about 1.5, which lifts 0.25 to about
            // 0.375. At Lq = 0.5 both branches give 0.999 whatever the sliders say, so there is no
            // step between them.
            const float m = Lq < 0.5f ? ((1.0f - v.e) * Lq + 0.5f * v.e) * 0.999f / Lq
                                      : ((1.0f - v.h) * Lq + 0.5f * v.h) * 0.999f / Lq;
            // The mask is looked up by the luminance of the untouched pixel, not of the toned one.
            // The weights must keep Y within 0 to 1, as the cast to 16 bits would wrap a larger
            // index.
            const float M = MP_temp2_table[static_cast<unsigned short>(static_cast<int>(Y * 65535.0f))];
            for (int c = 0; c < 3; ++c)
                o[c] = ToSample(in[c] * (1.0f - M) + (0.001f + q[c]) * m * M);
        }
    }
}

void MP_TaskPre1_calcPixelStructureDouble(TaskFuncParams tp)
{
    MaskRows(tp);
}

void MP_Task_calcPixelStructureDoubleReduced(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const float fW = static_cast<float>(v.W), fH = static_cast<float>(v.H);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const size_t row = static_cast<size_t>(i) * static_cast<size_t>(v.W) * 3;
        const unsigned short* s = v.src + row;
        unsigned short* o = v.out + row;
        // The image covers half the texture height, and the position slides that window: y = 0.5
        // uses 0.25 to 0.75, y = 0 the lower half, y = 1 the upper half. Columns work the same way
        // with x.
        const float ty = (static_cast<float>(i) / fH * 0.5f + (1.0f - v.y) * 0.5f) * static_cast<float>(v.th);
        for (int j = 0; j < v.W; ++j, s += 3, o += 3)
        {
            const float tx =
                ((1.0f / fW) * 0.5f * static_cast<float>(j) + (1.0f - v.x) * 0.5f) * static_cast<float>(v.tw);
            MP_float3 c = MP_tex2D8intBilinear(v.tw, v.th, v.tex8, MP::ClampedTexel(tx, v.tw),
                                               MP::ClampedTexel(ty, v.th));
            // The hue shift is fixed at 0 here; only the saturation of the second picture can
            // change.
            MP::HsvRecolour(&c.x, &c.y, &c.z, 0.0f, v.sigma, false);
            const float in[3] = {s[0] * kInv65535, s[1] * kInv65535, s[2] * kInv65535};
            const float K = MP_temp2_table[static_cast<unsigned short>(
                static_cast<int>(Lum(v, in[0], in[1], in[2]) * 65535.0f))];
            const float pic[3] = {c.x, c.y, c.z};
            for (int ch = 0; ch < 3; ++ch)
            {
                // Contrast turns around mid grey: 0 makes the picture flat 0.5, 1 leaves it as it
                // is, and 2 moves 0.75 to 1.0. High contrast can leave the range, so the mix is
                // clamped before the mask blends it with the original.
                const float b = std::clamp(
                    in[ch] * (1.0f - v.a) + ((pic[ch] - 0.5f) * v.contrast + 0.5f) * v.a, 0.0f, 1.0f);
                o[ch] = ToSample(in[ch] * (1.0f - K) + b * K);
            }
        }
    }
}

// Draws in place on the output. Each pack goes through the whole particle list in the same order
// but touches only its own rows, so overlapping particles build up the same way however the rows
// are split.
void MP_Task_calcPixelDust(TaskFuncParams tp)
{
    const Vars& v = *static_cast<const Vars*>(tp.vars);
    const int n = v.size;
    // A size of 0 has nothing to draw and would divide by zero in the next step.
    if (n <= 0)
        return;
    // Texels per output pixel: a particle 64 pixels wide steps 2 texels at a time through its
    // 128-texel tile.
    const float D = static_cast<float>(kDustTile) / static_cast<float>(n);
    const bool dark = v.f >= 0.0f;
    // Strength as fixed point with 1024 for full, so the pixel loop needs only integers: f = -0.5
    // gives 512.
    const int C = dark ? static_cast<int>(v.f * 1024.0f) : static_cast<int>(v.f * -1024.0f);
    for (int p = 0; p < v.particles; ++p)
    {
        // Tiles are handed out in turn. Particle 17 gets tile 1, which starts at texel column 128,
        // row 0.
        const int t = p % kDustTiles;
        const float tileX = static_cast<float>(kDustTile * (t % 4));
        const float tileY = static_cast<float>(kDustTile * (t / 4));
        const int left = v.cols[p] - (n >> 1);
        const int top = v.rows[p] - (n >> 1);
        // Clips the particle to the rows of this pack and to the image columns. Centres close to
        // or beyond the border are therefore allowed; a particle fully outside leaves an empty
        // range.
        const int k0 = std::max(0, tp.y_start - top);
        const int k1 = std::min(n, tp.y_end - top);
        const int m0 = std::max(0, -left);
        const int m1 = std::min(n, v.W - left);
        for (int k = k0; k < k1; ++k)
        {
            if (!v.flags[t * kDustTile + static_cast<int>(static_cast<float>(k) * D)])
                continue;
            unsigned short* o = v.out + (static_cast<size_t>(top + k) * static_cast<size_t>(v.W)) * 3;
            const float ty = tileY + static_cast<float>(k) / static_cast<float>(n) * 128.0f;
            for (int m = m0; m < m1; ++m)
            {
                const int T = MP_tex2D16intBilinearGreenToInt(v.tw, v.th, v.tex16,
                                                              tileX + static_cast<float>(m) * D, ty);
                // Bright texels count as no dust. The limit must match the one in DustFlags, or
                // rows with visible dust could be skipped.
                if (T > 64999)
                    continue;
                unsigned short* px = o + static_cast<size_t>(left + m) * 3;
                for (int c = 0; c < 3; ++c)
                {
                    const int s = px[c];
                    if (dark)
                    {
                        // Builds a multiplier out of 1024. With C = 512 and T = 32768 it is 256 +
                        // 512 = 768, so the sample keeps three quarters; at full strength a black
                        // texel gives 0.
                        const int I = ((T * C) >> 16) + 1024 - C;
                        px[c] = static_cast<unsigned short>((s * I) >> 10);
                    }
                    else
                    {
                        // Darker dust adds more light. At full strength T = 35000 raises a sample
                        // of 10000 by 30000 to 40000. The sum can pass the 16-bit range, hence the
                        // limit on the next line.
                        const int r = (((s + 65000 - T) * C) >> 10) + ((s * (1024 - C)) >> 10);
                        px[c] = static_cast<unsigned short>(std::min(65535, r));
                    }
                }
            }
        }
    }
}

// Flags the tile rows that hold any dust texel (green 64999 or less, also in the right or lower
// neighbour), so particle rows without dust are skipped.
void DustFlags(const MP::StructureTexture& tex, unsigned char* flags)
{
    const unsigned short* t = tex.t16();
    auto green = [&](int x, int y) { return t[(static_cast<size_t>(y) * tex.tw + x) * 3 + 1]; };
    for (int tile = 0; tile < kDustTiles; ++tile)
    {
        const int bx = kDustTile * (tile % 4), by = kDustTile * (tile / 4);
        for (int r = 0; r < kDustTile; ++r)
        {
            unsigned char f = 0;
            for (int c = 0; c < kDustTile && !f; ++c)
            {
                // The neighbours matter because a bilinear read between two texels can pick up
                // dust from the next one. Both tests stop at the tile edge, so dust in an adjacent
                // tile does not flag this row.
                if (green(bx + c, by + r) <= 64999 ||
                    (c < kDustTile - 1 && green(bx + c + 1, by + r) <= 64999) ||
                    (r < kDustTile - 1 && green(bx + c, by + r + 1) <= 64999))
                    f = 1;
            }
            flags[tile * kDustTile + r] = f;
        }
    }
}

// A particle coordinate: uniform over the size, moved by the position and wrapped once.
int ParticleCoordinate(int size, float offset)
{
    const float fs = static_cast<float>(size);
    // With size 1000, a random part of 0.8 and an offset of 0.5 the sum is 1300, which wraps to
    // 300. The random part can reach exactly 1, so the result may equal the size; the drawing task
    // clips that.
    int c = static_cast<int>(static_cast<float>(MP_rand() & 0x7fff) / 32767.0f * fs + offset * fs);
    if (c >= size)
        c -= size;
    return c;
}
} // namespace

// Turns the texture, fills the mask table, then tones the pixels straight into dst. Returns 0, or
// -1 with dst untouched if the texture, the memory or the turn is not available.
int MP_calcPixelStructureTone(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 140, 171, MP::kTexel16, &tex))
        return -1;
    unsigned short* turned = static_cast<unsigned short*>(
        MP::FilterMalloc(static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 6));
    if (!turned)
        return -1;
    const float w = MP::SliderRow(params, 2);
    // Without memory for the turn the turned copy would be undefined: refuse like any other failure.
    if (MP_UI_RotateBuffer(tex.tw, tex.th, tex.t16(), turned, 0, 1.0f - w, 0.5f, 0.0f, 0.5f, 0.5f) != 0)
    {
        std::free(turned);
        return -1;
    }
    Vars v{};
    v.W = static_cast<int>(width);
    v.H = static_cast<int>(height);
    v.tw = tex.tw;
    v.th = tex.th;
    v.a = MP::SliderRow(params, 1);
    // Hue in degrees: the slider's middle means no shift, its ends -180 and 180.
    v.phi = 360.0f * (MP::SliderRow(params, 3) - 0.5f);
    v.sigma = 2.0f * MP::SliderRow(params, 4) - 1.0f;
    v.e = MP::SliderRow(params, 5);
    v.h = MP::SliderRow(params, 6);
    v.maskRow = params->p[7];
    // A triangle wave that repeats every 0.25 of the rotation slider, starting from its middle. At
    // w = 0.5 or 0.75 the used part is 0.95; halfway, at w = 0.625, it falls to 0.525. A picture
    // turned to a skew angle no longer fills the corners of its frame, so less of it is used
    // there.
    v.zoom = (0.5f - std::fabs(0.5f - 4.0f * std::fmod(std::fabs(0.5f - w), 0.25f))) * (-0.85f) + 0.95f;
    v.lumr = params->lumr;
    v.lumg = params->lumg;
    v.lumb = params->lumb;
    v.src = src;
    v.out = dst;
    v.tex16 = turned;
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // The mask table has to be filled before the pixel pass, which reads it for each pixel.
    MP::RunLutSlices(MP_TaskPre1_calcPixelStructureTone, TaskParams);
    MP::RunPacks(MP_Task_calcPixelStructureToneReduced, TaskParams, v.H, 4);
    std::free(turned);
    return 0;
}

// Renders into scratch memory and copies to dst at the end, so a cancelled run leaves dst as it
// was and still returns 0.
int MP_calcPixelStructureDouble(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                unsigned, unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 280, 291, MP::kTexel8, &tex))
        return -1;
    const size_t texSamples = static_cast<size_t>(tex.tw) * static_cast<size_t>(tex.th) * 3;
    unsigned short* picture = static_cast<unsigned short*>(MP::FilterMalloc(texSamples * 2));
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    unsigned short* out = picture ? static_cast<unsigned short*>(MP::FilterScratch(bytes)) : nullptr;
    // Covers both allocations, since out stays null when picture failed; freeing a null pointer
    // does nothing. Only picture is freed by this function, not the scratch buffer.
    if (!out)
    {
        std::free(picture);
        return -1;
    }
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    if (tex.id == 280)
    {
        // The first type is the image itself, shrunk into the slot (which keeps it until reloaded).
        MP_MT_zoomPreviewPicture(src, picture, static_cast<float>(tex.tw), static_cast<float>(tex.th),
                                 static_cast<float>(tex.tw), static_cast<float>(W), static_cast<float>(H),
                                 0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H));
        unsigned char* slot = static_cast<unsigned char*>(MP_UI_GetTexturePointer(280));
        // Keeps the high byte of each 16-bit sample, so 65535 becomes 255.
        for (size_t i = 0; i < texSamples; ++i)
            slot[i] = static_cast<unsigned char>(picture[i] >> 8);
    }
    Vars v{};
    v.W = W;
    v.H = H;
    v.tw = tex.tw;
    v.th = tex.th;
    // Even a slider at 1 leaves a quarter of the original in the mix.
    v.a = 0.75f * MP::SliderRow(params, 1);
    v.contrast = 2.0f * MP::SliderRow(params, 2);
    v.sigma = 2.0f * MP::SliderRow(params, 3) - 1.0f;
    v.x = MP::PresetPosition(params->p[4][0]);
    v.y = MP::PresetPosition(params->p[4][1]);
    v.maskRow = params->p[5];
    v.lumr = params->lumr;
    v.lumg = params->lumg;
    v.lumb = params->lumb;
    v.src = src;
    v.out = out;
    v.tex8 = tex.t8();
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunLutSlices(MP_TaskPre1_calcPixelStructureDouble, TaskParams);
    MP::RunPacks(MP_Task_calcPixelStructureDoubleReduced, TaskParams, H, 4);
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, out, bytes);
    std::free(picture);
    return 0;
}

int MP_calcPixelStructureDust(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    MP::StructureTexture tex;
    // The tile table reads a 4 x 4 grid of 128-texel tiles directly: smaller pictures are refused.
    if (!MP::TakeStructureTexture(MP::SliderRow(params, 0), 61, 67, MP::kTexel16, &tex) ||
        tex.tw < 4 * kDustTile || tex.th < 4 * kDustTile)
        return -1;
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    // The task modifies dst in place, so the image has to be there first.
    if (src != dst)
        std::memcpy(dst, src, static_cast<size_t>(W) * static_cast<size_t>(H) * 6);

    Vars v{};
    v.W = W;
    v.H = H;
    v.tw = tex.tw;
    v.th = tex.th;
    v.particles = static_cast<int>(1.0f + 127.0f * MP::SliderRow(params, 1));
    v.particles = std::clamp(v.particles, 1, kMaxParticles);
    // The particle size follows the longer image side: 1280 pixels with the slider at 0.5 give
    // 128.
    v.size =
        static_cast<int>(static_cast<float>(std::max(W, H)) * MP::SliderRow(params, 2) / 640.0f * 128.0f);
    v.f = 2.0f * MP::SliderRow(params, 3) - 1.0f;
    const int z = static_cast<int>(MP::SliderRow(params, 4) * 1000.0f);
    const float px = MP::PresetPosition(params->p[5][0]);
    const float py = MP::PresetPosition(params->p[5][1]);

    // Seeded: equal parameters give equal dust.
    MP_UI_SetRandomSeed(305419896);
    // Each step of the slider reseeds the generator from its own output, so 0.25 runs 250 rounds
    // and leads to another, repeatable pattern. The seed joins two 15-bit values and stays within
    // a positive int.
    for (int i = 0; i < z; ++i)
    {
        const int r1 = MP_rand();
        const int r2 = MP_rand();
        MP_UI_SetRandomSeed(((r1 & 0x7fff) << 16) + (r2 & 0x7fff));
    }
    unsigned char flags[kDustTiles * kDustTile];
    DustFlags(tex, flags);
    int cols[kMaxParticles], rows[kMaxParticles];
    // Column and row draw from the same random sequence in turn, so changing the order of these
    // calls changes every pattern.
    for (int p = 0; p < v.particles; ++p)
    {
        cols[p] = ParticleCoordinate(W, px);
        rows[p] = ParticleCoordinate(H, py);
    }
    v.cols = cols;
    v.rows = rows;
    v.flags = flags;
    v.out = dst;
    v.tex16 = tex.t16();
    TaskParamsV = v;
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    // The flags and coordinates live on this function's stack, so the packs must be finished
    // before it returns.
    MP::RunPacks(MP_Task_calcPixelDust, TaskParams, H, 0);
    return 0;
}
