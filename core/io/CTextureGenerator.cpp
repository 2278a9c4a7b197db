#include "io/CTextureGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
constexpr float kPi = 3.14159265358979f;

// ---- seeded values ----------------------------------------------------------------------------------

inline uint32_t Mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

inline uint32_t Hash(uint32_t a, uint32_t b, uint32_t c)
{
    return Mix(a * 0x9e3779b9u + b * 0x85ebca6bu + c * 0xc2b2ae35u + 0x27d4eb2fu);
}

// A value in [0, 1) for a lattice point.
inline float Unit(uint32_t a, uint32_t b, uint32_t c)
{
    return static_cast<float>(Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

uint32_t NameSeed(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char ch : name)
        h = (h ^ ch) * 16777619u;
    return Mix(h);
}

inline float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

inline float SmoothStep(float a, float b, float x)
{
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return Smooth(t);
}

// floor() without the library call; exact for every value the generator feeds it (well inside the
// int range), so pictures stay the same bytes.
inline float Floor(float x)
{
    const float t = static_cast<float>(static_cast<int>(x));
    return t > x ? t - 1.0f : t;
}

inline float Fract(float x)
{
    return x - Floor(x);
}

// The corner values of the lattice cell a thread last sampled with a seed (nx 0: empty).
struct LatticeCell
{
    uint32_t seed = 0;
    int nx = 0, ny = 0, ix = 0, iy = 0;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};
thread_local LatticeCell t_cells[16];

// Value noise over the unit square, periodic with nx x ny cells, so a texture of it tiles seamlessly.
inline __attribute__((always_inline)) float Noise(float u, float v, int nx, int ny, uint32_t seed)
{
    const float x = Fract(u) * static_cast<float>(nx), y = Fract(v) * static_cast<float>(ny);
    const int ix = std::min(static_cast<int>(x), nx - 1), iy = std::min(static_cast<int>(y), ny - 1);
    const float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
    // ix and iy lie in [0, n - 1]: the wrap needs no division.
    const uint32_t x0 = static_cast<uint32_t>(ix), x1 = ix + 1 == nx ? 0u : static_cast<uint32_t>(ix + 1);
    const uint32_t y0 = static_cast<uint32_t>(iy), y1 = iy + 1 == ny ? 0u : static_cast<uint32_t>(iy + 1);
    // Neighbouring samples mostly fall in the same lattice cell: its four corner values are kept per
    // thread, in a slot chosen by the seed, and hashed anew only when the cell changes.
    LatticeCell& m = t_cells[(seed * 0x9e3779b9u) >> 28];
    if (m.seed != seed || m.ix != ix || m.iy != iy || m.nx != nx || m.ny != ny)
    {
        m.seed = seed;
        m.nx = nx;
        m.ny = ny;
        m.ix = ix;
        m.iy = iy;
        m.a = Unit(x0, y0, seed);
        m.b = Unit(x1, y0, seed);
        m.c = Unit(x0, y1, seed);
        m.d = Unit(x1, y1, seed);
    }
    const float a = m.a, b = m.b, c = m.c, d = m.d;
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of periodic noise, doubling the cells each time, in [0, 1].
float Fbm(float u, float v, int nx, int ny, int octaves, uint32_t seed, float gain = 0.5f)
{
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amp * Noise(u, v, nx << o, ny << o, seed + static_cast<uint32_t>(o) * 7919u);
        norm += amp;
        amp *= gain;
    }
    return sum / norm;
}

// ---- noise a whole row at a time ------------------------------------------------------------------
// The same values as Noise and Fbm at the picture's own columns (u = (x + 0.5) / w), a row at a time.
// Along a row only the column part changes: each column's lattice cell and fraction is worked out once
// per width and cell count, and the two lattice rows around the row are interpolated along it once per
// lattice row (kept per thread, so the rows of a band in the same lattice row reuse them). A sample then
// costs one interpolation between the two, in the order Noise does it, so the values are the same bits.

// Where each column falls among nx cells: the cell, the next one (wrapped) and the smoothed fraction.
struct ColumnAxis
{
    int w = 0, nx = 0;
    std::vector<int> i0, i1;
    std::vector<float> f;
};

// The lattice rows iy and iy + 1 of one noise field, interpolated along the picture's columns.
struct LatticeSpan
{
    uint32_t seed = 0;
    int w = 0, nx = 0, ny = 0, iy = -1;
    std::vector<float> top, bottom;
};

struct RowNoiseCache
{
    ColumnAxis axes[8];
    unsigned nextAxis = 0;
    LatticeSpan spans[32];
    unsigned nextSpan = 0;
    std::vector<float> lattice;  // two lattice rows while a span is built
    std::vector<float> octave;   // one octave of a field
    std::vector<float> fields[6]; // the per-row fields of the family functions
};
thread_local RowNoiseCache t_rows;

// A row buffer of at least w values for the family functions (0 .. 5).
float* Field(int i, int w)
{
    std::vector<float>& f = t_rows.fields[i];
    if (f.size() < static_cast<size_t>(w))
        f.resize(static_cast<size_t>(w));
    return f.data();
}

const ColumnAxis& Columns(int w, int nx)
{
    for (const ColumnAxis& a : t_rows.axes)
        if (a.w == w && a.nx == nx)
            return a;
    ColumnAxis& a = t_rows.axes[t_rows.nextAxis++ % 8u];
    a.w = w;
    a.nx = nx;
    a.i0.resize(static_cast<size_t>(w));
    a.i1.resize(static_cast<size_t>(w));
    a.f.resize(static_cast<size_t>(w));
    for (int c = 0; c < w; ++c)
    {
        // As Noise does it for u.
        const float u = (static_cast<float>(c) + 0.5f) / static_cast<float>(w);
        const float x = Fract(u) * static_cast<float>(nx);
        const int ix = std::min(static_cast<int>(x), nx - 1);
        a.f[c] = Smooth(x - static_cast<float>(ix));
        a.i0[c] = ix;
        a.i1[c] = ix + 1 == nx ? 0 : ix + 1;
    }
    return a;
}

const LatticeSpan& Span(uint32_t seed, int w, int nx, int ny, int iy, uint32_t y0, uint32_t y1)
{
    LatticeSpan* s = nullptr;
    for (LatticeSpan& c : t_rows.spans)
        if (c.seed == seed && c.w == w && c.nx == nx && c.ny == ny)
        {
            if (c.iy == iy)
                return c;
            s = &c;
            break;
        }
    if (!s)
        s = &t_rows.spans[t_rows.nextSpan++ % 32u];
    s->seed = seed;
    s->w = w;
    s->nx = nx;
    s->ny = ny;
    s->iy = iy;
    s->top.resize(static_cast<size_t>(w));
    s->bottom.resize(static_cast<size_t>(w));
    t_rows.lattice.resize(static_cast<size_t>(nx) * 2);
    float* const l0 = t_rows.lattice.data();
    float* const l1 = l0 + nx;
    for (int i = 0; i < nx; ++i)
    {
        l0[i] = Unit(static_cast<uint32_t>(i), y0, seed);
        l1[i] = Unit(static_cast<uint32_t>(i), y1, seed);
    }
    const ColumnAxis& a = Columns(w, nx);
    const int* const i0 = a.i0.data();
    const int* const i1 = a.i1.data();
    const float* const f = a.f.data();
    float* const top = s->top.data();
    float* const bottom = s->bottom.data();
    for (int c = 0; c < w; ++c)
    {
        const float ta = l0[i0[c]], tb = l0[i1[c]], ba = l1[i0[c]], bb = l1[i1[c]];
        top[c] = ta + (tb - ta) * f[c];
        bottom[c] = ba + (bb - ba) * f[c];
    }
    return *s;
}

// Noise(U(x), v, nx, ny, seed) for every column x of a picture w wide.
void NoiseRow(int w, float v, int nx, int ny, uint32_t seed, float* out)
{
    const float y = Fract(v) * static_cast<float>(ny);
    const int iy = std::min(static_cast<int>(y), ny - 1);
    const float fy = Smooth(y - static_cast<float>(iy));
    const uint32_t y0 = static_cast<uint32_t>(iy), y1 = iy + 1 == ny ? 0u : static_cast<uint32_t>(iy + 1);
    const LatticeSpan& s = Span(seed, w, nx, ny, iy, y0, y1);
    const float* const top = s.top.data();
    const float* const bottom = s.bottom.data();
    for (int c = 0; c < w; ++c)
        out[c] = top[c] + (bottom[c] - top[c]) * fy;
}

// Fbm(U(x), v, ...) for every column x of a picture w wide.
void FbmRow(int w, float v, int nx, int ny, int octaves, uint32_t seed, float* out, float gain = 0.5f)
{
    if (t_rows.octave.size() < static_cast<size_t>(w))
        t_rows.octave.resize(static_cast<size_t>(w));
    float* const n = t_rows.octave.data();
    std::fill(out, out + w, 0.0f);
    float amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        NoiseRow(w, v, nx << o, ny << o, seed + static_cast<uint32_t>(o) * 7919u, n);
        for (int c = 0; c < w; ++c)
            out[c] += amp * n[c];
        norm += amp;
        amp *= gain;
    }
    for (int c = 0; c < w; ++c)
        out[c] = out[c] / norm;
}

inline uint16_t Q(float v)
{
    return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

inline void Put(uint16_t* p, float r, float g, float b)
{
    p[0] = Q(r);
    p[1] = Q(g);
    p[2] = Q(b);
}

inline void Grey(uint16_t* p, float v)
{
    Put(p, v, v, v);
}

struct Colour
{
    float r, g, b;
};

Colour Hue(float h, float s = 1.0f, float l = 1.0f)
{
    h = Fract(h) * 6.0f;
    const float c[3] = {std::clamp(std::fabs(h - 3.0f) - 1.0f, 0.0f, 1.0f),
                        std::clamp(2.0f - std::fabs(h - 2.0f), 0.0f, 1.0f),
                        std::clamp(2.0f - std::fabs(h - 4.0f), 0.0f, 1.0f)};
    return {l * (1.0f - s + s * c[0]), l * (1.0f - s + s * c[1]), l * (1.0f - s + s * c[2])};
}

Colour Lerp(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// ---- the families -----------------------------------------------------------------------------------

enum class Family
{
    Moon, Glass, Cubes, Fabric, Crack, Paper, Metal, Snow, Puzzle, Bubble, Linen, Dust, Bokeh, Light,
    Tone, Stone, Vignette, Double, Frame, Obscura, Flag, Wave, Motif, Brush, Chalk, Fog, Theme, Glow,
    Border, Fault, Firework, Spot, Painter
};

Family FamilyOf(const STextureEntry& e)
{
    struct Prefix
    {
        const char* stem;
        Family family;
    };
    static const Prefix prefixes[] = {
        {"nat_moon", Family::Moon},       {"2d_structure", Family::Glass}, {"2d_cubes", Family::Cubes},
        {"2d_Fabric", Family::Fabric},    {"2d_crack", Family::Crack},     {"2d_paper", Family::Paper},
        {"an_paper", Family::Paper},      {"2d_metal", Family::Metal},     {"nat_snow", Family::Snow},
        {"2d_puzzle", Family::Puzzle},    {"2d_bubble", Family::Bubble},   {"2d_linen", Family::Linen},
        {"an_Staub", Family::Dust},       {"an_Bokeh", Family::Bokeh},     {"li_bokeh", Family::Bokeh},
        {"an_light", Family::Light},      {"an_tone", Family::Tone},       {"an_stone", Family::Stone},
        {"an_vignette", Family::Vignette}, {"an_double", Family::Double},  {"an_frame", Family::Frame},
        {"an_obscura", Family::Obscura},  {"cd0_flag", Family::Flag},      {"2d_wave", Family::Wave},
        {"cd0_motiv_", Family::Motif},    {"cd2_hwmotiv", Family::Motif},  {"2d_pbrush", Family::Brush},
        {"2d_chalk", Family::Chalk},      {"nat_fog", Family::Fog},        {"2d_theme", Family::Theme},
        {"li_glow", Family::Glow},        {"li_border", Family::Border},   {"an_lierr", Family::Fault},
        {"li_lierr", Family::Fault},      {"li_firework", Family::Firework}, {"li_spot", Family::Spot},
        {"sp_texture", Family::Painter},
    };
    for (const Prefix& p : prefixes)
        if (e.fileName.compare(0, std::strlen(p.stem), p.stem) == 0)
            return p.family;
    return Family::Paper;
}

struct Ctx
{
    const STextureEntry* e;
    Family family;
    uint32_t seed;
    int w, h, index;
    // Per-picture choices drawn once from the seed.
    float a, b, c, d;
    Colour c0, c1, c2;
};

inline float U(const Ctx& k, int x)
{
    return (static_cast<float>(x) + 0.5f) / static_cast<float>(k.w);
}
inline float V(const Ctx& k, int y)
{
    return (static_cast<float>(y) + 0.5f) / static_cast<float>(k.h);
}

// Height fields behind the relief and normal-map families, periodic over the picture.
float Height(const Ctx& k, int x, int y)
{
    x = (x % k.w + k.w) % k.w;
    y = (y % k.h + k.h) % k.h;
    const float u = U(k, x), v = V(k, y);
    switch (k.family)
    {
    case Family::Metal:
    {
        // Brushed metal: long streaks along x, a few scratches, dents.
        const float streak = Fbm(u, v, 2, 96, 3, k.seed);
        const float dent = Fbm(u, v, 3, 3, 2, k.seed + 11u);
        return 0.55f * streak + 0.45f * dent;
    }
    case Family::Wave:
    {
        const int fx = 2 + k.index, fy = 3 + (k.index * 2) % 5;
        const float wobble = Fbm(u, v, 2, 2, 2, k.seed);
        return 0.5f + 0.25f * std::sin(2.0f * kPi * (fx * u + 2.0f * wobble)) +
               0.25f * std::sin(2.0f * kPi * (fy * v + static_cast<float>(fx) * 0.0f + wobble));
    }
    case Family::Puzzle:
    {
        // Pieces of about 128 texels: a groove along every piece edge, a round knob on every edge.
        const int nx = std::max(2, k.w / 128), ny = std::max(2, k.h / 128);
        const float px = u * nx, py = v * ny;
        const float fx = Fract(px), fy = Fract(py);
        const int cx = static_cast<int>(px), cy = static_cast<int>(py);
        const float cell = static_cast<float>(k.w) / static_cast<float>(nx);
        // Distance to the cell's edges in texels.
        float dist = std::min(std::min(fx, 1.0f - fx), std::min(fy, 1.0f - fy)) * cell;
        // Knobs: a disc centred on each edge, pushed into one neighbour by the seed.
        for (int side = 0; side < 4; ++side)
        {
            const int ex = side == 1 ? (cx + 1) % nx : cx, ey = side == 3 ? (cy + 1) % ny : cy;
            const float out = (Hash(static_cast<uint32_t>(ex), static_cast<uint32_t>(ey), k.seed + side % 2) & 1u) ? 1.0f : -1.0f;
            float kx = 0.5f, ky = 0.5f;
            if (side == 0)
                kx = 0.0f + 0.14f * out;
            else if (side == 1)
                kx = 1.0f + 0.14f * out;
            else if (side == 2)
                ky = 0.0f + 0.14f * out;
            else
                ky = 1.0f + 0.14f * out;
            const float r = std::sqrt((fx - kx) * (fx - kx) + (fy - ky) * (fy - ky)) * cell;
            dist = std::min(dist, std::fabs(r - 0.12f * cell));
        }
        return SmoothStep(0.0f, 6.0f, dist) * (0.9f + 0.1f * Noise(u, v, 16, 16, k.seed));
    }
    default:
        return Fbm(u, v, 4, 4, 4, k.seed);
    }
}

// Height(k, x, y) for every column x of row y.
void HeightRow(const Ctx& k, int y, float* out)
{
    const int w = k.w;
    const float v = V(k, (y % k.h + k.h) % k.h);
    switch (k.family)
    {
    case Family::Metal:
    {
        float* const streak = Field(4, w);
        float* const dent = Field(5, w);
        FbmRow(w, v, 2, 96, 3, k.seed, streak);
        FbmRow(w, v, 3, 3, 2, k.seed + 11u, dent);
        for (int x = 0; x < w; ++x)
            out[x] = 0.55f * streak[x] + 0.45f * dent[x];
        return;
    }
    case Family::Wave:
    {
        const int fx = 2 + k.index, fy = 3 + (k.index * 2) % 5;
        float* const wobbles = Field(4, w);
        FbmRow(w, v, 2, 2, 2, k.seed, wobbles);
        for (int x = 0; x < w; ++x)
        {
            const float u = U(k, x), wobble = wobbles[x];
            out[x] = 0.5f + 0.25f * std::sin(2.0f * kPi * (fx * u + 2.0f * wobble)) +
                     0.25f * std::sin(2.0f * kPi * (fy * v + static_cast<float>(fx) * 0.0f + wobble));
        }
        return;
    }
    case Family::Puzzle:
        for (int x = 0; x < w; ++x)
            out[x] = Height(k, x, y);
        return;
    default:
        FbmRow(w, v, 4, 4, 4, k.seed, out);
        return;
    }
}

// A normal map of the height field: slopes in red (x) and blue (y) around the middle, height in green.
// Draws rows [first, last) into `p` (row `first`'s start); `heights` holds three rows of the field, the
// window sliding down so each height is computed once per band.
void NormalMapRows(const Ctx& k, int first, int last, uint16_t* p, std::vector<float>& heights)
{
    const float scale = k.family == Family::Puzzle ? 3.0f : 12.0f;
    heights.resize(static_cast<size_t>(k.w) * 3);
    float* above = heights.data();
    float* here = above + k.w;
    float* below = here + k.w;
    HeightRow(k, first - 1, above);
    HeightRow(k, first, here);
    for (int y = first; y < last; ++y)
    {
        HeightRow(k, y + 1, below);
        for (int x = 0; x < k.w; ++x, p += 3)
        {
            const float dx = here[x + 1 == k.w ? 0 : x + 1] - here[x == 0 ? k.w - 1 : x - 1];
            const float dy = below[x] - above[x];
            Put(p, 0.5f + scale * dx, here[x], 0.5f + scale * dy);
        }
        float* const spare = above;
        above = here;
        here = below;
        below = spare;
    }
}

void ReliefRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    const int w = k.w;
    float* const f0 = Field(0, w);
    float* const f1 = Field(1, w);
    switch (k.family)
    {
    case Family::Glass:
        FbmRow(w, v, 6, 6, 3, k.seed, f0, 0.4f);
        for (int x = 0; x < w; ++x, p += 3)
            Grey(p, 0.2f + 0.6f * f0[x]);
        return;
    case Family::Fabric:
    case Family::Linen:
    {
        // Woven threads: over and under by checker, each thread rounded, with fibre noise.
        const int threads = (k.family == Family::Fabric ? 24 : 48) + 8 * k.index;
        const bool linen = k.family == Family::Linen;
        NoiseRow(w, v, threads * 4, threads / 2, k.seed, f0);
        if (linen)
            FbmRow(w, v, threads / 4, 2, 2, k.seed + 3u, f1);
        for (int x = 0; x < w; ++x, p += 3)
        {
            const float u = U(k, x);
            const float tu = u * threads, tv = v * threads;
            const bool over = ((static_cast<int>(tu) + static_cast<int>(tv)) & 1) != 0;
            const float profile = std::sin(kPi * Fract(over ? tv : tu));
            const float fibre = f0[x];
            const float thick = linen ? f1[x] : 0.5f;
            Grey(p, 0.25f + 0.45f * profile * (0.7f + 0.6f * thick) + 0.2f * fibre);
        }
        return;
    }
    case Family::Crack:
        FbmRow(w, v, 3 + k.index % 3, 3 + k.index % 3, 4, k.seed, f0);
        NoiseRow(w, v, 64, 64, k.seed + 5u, f1);
        for (int x = 0; x < w; ++x, p += 3)
        {
            const float crack = 1.0f - SmoothStep(0.0f, 0.035f, std::fabs(f0[x] - 0.5f));
            Grey(p, 0.62f + 0.18f * f1[x] - 0.55f * crack);
        }
        return;
    case Family::Paper:
        FbmRow(w, v, 16, 16, 4, k.seed, f0, 0.6f);
        NoiseRow(w, v, 128, 128, k.seed + 9u, f1);
        for (int x = 0; x < w; ++x, p += 3)
            Grey(p, 0.3f + 0.45f * f0[x] + 0.1f * f1[x]);
        return;
    case Family::Stone:
        FbmRow(w, v, 4, 4, 5, k.seed, f0, 0.55f);
        FbmRow(w, v, 3, 3, 3, k.seed + 1u, f1);
        for (int x = 0; x < w; ++x, p += 3)
        {
            const float ridge = 1.0f - std::fabs(2.0f * f1[x] - 1.0f);
            Grey(p, 0.15f + 0.6f * f0[x] + 0.25f * ridge * ridge);
        }
        return;
    default:
        FbmRow(w, v, 4, 4, 4, k.seed, f0);
        for (int x = 0; x < w; ++x, p += 3)
            Grey(p, f0[x]);
        return;
    }
}

void MoonRow(const Ctx& k, int y, uint16_t* p)
{
    const float cy = 2.0f * V(k, y) - 1.0f;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float cx = 2.0f * U(k, x) - 1.0f;
        const float r = std::sqrt(cx * cx + cy * cy) / 0.92f;
        if (r >= 1.0f)
        {
            Grey(p, 0.0f);
            continue;
        }
        const float u = 0.5f + 0.5f * cx, v = 0.5f + 0.5f * cy;
        const float maria = SmoothStep(0.45f, 0.65f, Fbm(u, v, 3, 3, 3, k.seed));
        const float craters = Fbm(u, v, 24, 24, 3, k.seed + 2u);
        const float limb = std::sqrt(1.0f - r * r);
        const float g = (0.82f - 0.3f * maria - 0.25f * SmoothStep(0.6f, 0.8f, craters)) * (0.35f + 0.65f * limb);
        Grey(p, g * SmoothStep(1.0f, 0.985f, r));
    }
}

// The cube sheet: eight 64-row bands, band s - 1 holding the cube of size class s at its top left;
// red 0 marks the transparent texels around it.
void CubesRow(const Ctx& k, int y, uint16_t* p)
{
    const int band = y / 64, ly = y % 64;
    const int s = band + 1;
    const float r = static_cast<float>(2 * s + 1) + 0.5f * static_cast<float>(s); // hexagon radius
    const float c = r;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(ly) + 0.5f - c;
        const float ax = std::fabs(dx);
        const bool inside = ax <= r * 0.866f && std::fabs(dy) <= r - ax * 0.57735f;
        if (!inside || band >= 8)
        {
            Put(p, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const bool top = dy < -ax * 0.57735f;
        const float grain = 0.05f * Noise(U(k, x), V(k, y), 128, 128, k.seed);
        const float shade = top ? 0.8f : (dx < 0.0f ? 0.66f : 0.48f);
        Grey(p, std::max(shade + grain, 1.0f / 65535.0f));
    }
}

// A six-armed flake of the given radius (texels) around the cell centre, shape varied by `form`.
float Flake(float dx, float dy, float radius, int form, uint32_t seed)
{
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r >= radius)
        return 0.0f;
    const float ang = std::atan2(dy, dx);
    const float arms = std::fabs(std::cos(3.0f * ang));
    const float width = 0.08f + 0.03f * static_cast<float>(form % 4);
    float v = SmoothStep(width + 0.05f, width, 1.0f - std::pow(arms, 6.0f + static_cast<float>(form)));
    // Side branches at a third and two thirds of the arm.
    const float t = r / radius;
    if ((form & 1) && (std::fabs(t - 0.4f) < 0.06f || std::fabs(t - 0.7f) < 0.05f))
        v = std::max(v, SmoothStep(0.7f, 0.95f, std::fabs(std::cos(6.0f * ang))));
    const float core = SmoothStep(0.25f, 0.1f, t);
    (void)seed;
    return std::max(v * SmoothStep(1.0f, 0.8f, t), core);
}

// The snow sheet: nine columns of 64 x 64 cells in ten rows; columns 0..7 hold eight flake shapes, row
// K the size class whose cell the filter reads from 3K to 63 - 3K; column 8 the modulation cells.
void SnowRow(const Ctx& k, int y, uint16_t* p)
{
    const int row = y / 64, ly = y % 64;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const int col = x / 64, lx = x % 64;
        float g = 0.0f;
        if (col == 8)
            g = 0.25f + 0.75f * Fbm(static_cast<float>(lx) / 64.0f, static_cast<float>(ly) / 64.0f, 4, 4, 2,
                                    k.seed + static_cast<uint32_t>(row));
        else if (col < 8)
        {
            const float radius = 32.0f - 3.0f * static_cast<float>(row);
            g = Flake(static_cast<float>(lx) - 31.5f, static_cast<float>(ly) - 31.5f, radius, col, k.seed);
        }
        Grey(p, g);
    }
}

void BubbleRow(const Ctx& k, int y, uint16_t* p)
{
    const float cy = 2.0f * V(k, y) - 1.0f;
    const float tint = 0.08f * static_cast<float>(k.index);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float cx = 2.0f * U(k, x) - 1.0f;
        const float r = std::sqrt(cx * cx + cy * cy) / 0.95f;
        if (r >= 1.0f)
        {
            Grey(p, 0.0f);
            continue;
        }
        const float rim = std::pow(r, 6.0f) * SmoothStep(1.0f, 0.96f, r);
        const float hx = cx + 0.4f, hy = cy + 0.4f;
        const float spot = std::exp(-(hx * hx + hy * hy) / 0.02f);
        const float v = 0.06f + 0.7f * rim + 0.8f * spot;
        const Colour c = Hue(tint + 0.6f * r, 0.35f, v);
        Put(p, c.r, c.g, c.b);
    }
}

// Aperture and stroke shapes: intensity on black, the same in every channel (the filters read green's
// high byte).
float ApertureShape(const Ctx& k, float cx, float cy)
{
    const float r = std::sqrt(cx * cx + cy * cy);
    const float ang = std::atan2(cy, cx) + k.a * kPi;
    const int form = k.index % 8;
    const float edge = 2.0f / static_cast<float>(k.w);
    switch (form)
    {
    case 0: // round
        return SmoothStep(0.9f, 0.9f - edge, r);
    case 1: // ring, bright rim
        return SmoothStep(0.9f, 0.9f - edge, r) * (0.45f + 0.55f * SmoothStep(0.5f, 0.85f, r));
    case 2: // star of five points
    {
        const float s = 0.55f + 0.35f * std::pow(std::fabs(std::cos(2.5f * ang)), 3.0f);
        return SmoothStep(s, s - edge, r);
    }
    case 3: // heart
    {
        const float x = cx * 1.1f, yy = -cy * 1.1f + 0.25f;
        const float q = x * x + yy * yy - 0.5f;
        return q * q * q - x * x * yy * yy * yy < 0.0f ? 1.0f : 0.0f;
    }
    default: // polygon of 5 to 8 blades
    {
        const int n = form + 1;
        const float sector = 2.0f * kPi / static_cast<float>(n);
        const float a = std::fmod(ang + 8.0f * kPi, sector) - 0.5f * sector;
        const float apothem = 0.85f * std::cos(0.5f * sector);
        const float d = r * std::cos(a);
        return SmoothStep(apothem, apothem - edge, d);
    }
    }
}

void BokehRow(const Ctx& k, int y, uint16_t* p)
{
    const float cy = 2.0f * V(k, y) - 1.0f;
    for (int x = 0; x < k.w; ++x, p += 3)
        Grey(p, ApertureShape(k, 2.0f * U(k, x) - 1.0f, cy));
}

void BrushRow(const Ctx& k, int y, uint16_t* p)
{
    const float ca = std::cos(k.a * kPi), sa = std::sin(k.a * kPi);
    const float len = 0.7f + 0.25f * k.b, wid = 0.18f + 0.2f * k.c;
    const float cy = 2.0f * V(k, y) - 1.0f;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float cx = 2.0f * U(k, x) - 1.0f;
        const float s = cx * ca + cy * sa, t = -cx * sa + cy * ca;
        const float e = (s * s) / (len * len) + (t * t) / (wid * wid);
        float v = SmoothStep(1.0f, 0.8f, e);
        // Bristles: streaks along the stroke, fading towards its end.
        const float bristle = Noise(0.5f + 0.5f * s * 0.1f, 0.5f + 0.5f * t, 1, 24, k.seed);
        v *= 0.55f + 0.45f * bristle;
        v *= SmoothStep(-len, -len * 0.6f, s) * (1.0f - 0.3f * SmoothStep(0.0f, len, s));
        Grey(p, v);
    }
}

// Dust: white, with dark specks and hairs (green below 65000) in seeded cells.
void DustRow(const Ctx& k, int y, uint16_t* p)
{
    constexpr int cell = 16;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const int cx = x / cell, cy = y / cell;
        const uint32_t h = Hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), k.seed);
        float g = 1.0f;
        if ((h & 0xffu) < 40u)
        {
            const float sx = 4.0f + static_cast<float>((h >> 8) & 7u), sy = 4.0f + static_cast<float>((h >> 11) & 7u);
            const float rad = 0.8f + static_cast<float>((h >> 14) & 3u) * 0.6f;
            const float dx = static_cast<float>(x % cell) + 0.5f - sx, dy = static_cast<float>(y % cell) + 0.5f - sy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if ((h >> 16) & 1u)
                g = d < rad ? 0.25f + 0.4f * static_cast<float>((h >> 17) & 7u) / 7.0f : 1.0f;
            else
            {
                // A short curved hair.
                const float along = dx * 0.8f + dy * 0.6f, across = -dx * 0.6f + dy * 0.8f + 0.04f * along * along;
                g = (std::fabs(across) < 0.6f && std::fabs(along) < 3.5f) ? 0.4f : 1.0f;
            }
        }
        Grey(p, g);
    }
}

void LightRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    float* const ns = Field(0, k.w);
    float* const ms = Field(1, k.w);
    FbmRow(k.w, v, 2, 2, 3, k.seed, ns);
    FbmRow(k.w, v, 2, 2, 3, k.seed + 1u, ms);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float n = ns[x];
        const float m = ms[x];
        const Colour c = Lerp(k.c0, k.c1, m);
        const float i = 0.15f + 0.85f * SmoothStep(0.3f, 0.75f, n);
        Put(p, c.r * i, c.g * i, c.b * i);
    }
}

void ToneRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    float* const ts = Field(0, k.w);
    float* const ls = Field(1, k.w);
    FbmRow(k.w, v, 2, 2, 2, k.seed, ts);
    NoiseRow(k.w, v, 8, 8, k.seed + 4u, ls);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float t = ts[x];
        const Colour c = Lerp(k.c0, k.c1, t);
        const float l = 0.6f + 0.4f * ls[x];
        Put(p, c.r * l, c.g * l, c.b * l);
    }
}

void VignetteRow(const Ctx& k, int y, uint16_t* p)
{
    const float cy = 2.0f * V(k, y) - 1.0f;
    const int form = k.index % 4;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float cx = 2.0f * U(k, x) - 1.0f;
        float d;
        if (form == 0)
            d = std::sqrt(cx * cx + cy * cy);
        else if (form == 1)
            d = std::sqrt(cx * cx * 0.7f + cy * cy * 1.4f);
        else if (form == 2)
            d = std::pow(std::pow(std::fabs(cx), 4.0f) + std::pow(std::fabs(cy), 4.0f), 0.25f);
        else
            d = std::max(std::fabs(cx), std::fabs(cy));
        const float rough = 0.15f * Fbm(0.5f + 0.5f * cx, 0.5f + 0.5f * cy, 4, 4, 3, k.seed);
        const float inner = 0.45f + 0.25f * k.a;
        const float v = SmoothStep(1.05f + rough, inner + rough, d);
        Put(p, v * k.c0.r, v * k.c0.g, v * k.c0.b);
    }
}

// A landscape of our own: sky, sun, two lines of hills, a lake.
void DoubleRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    const int w = k.w;
    float* const fars = Field(0, w);
    float* const nears = Field(1, w);
    float* const clouds = Field(2, w);
    float* const hills = Field(3, w);
    float* const fields = Field(4, w);
    float* const ripples = Field(5, w);
    FbmRow(w, 0.5f, 4, 1, 4, k.seed, fars);
    FbmRow(w, 0.5f, 3, 1, 4, k.seed + 1u, nears);
    FbmRow(w, v, 4, 4, 4, k.seed + 2u, clouds);
    FbmRow(w, v, 16, 16, 3, k.seed + 3u, hills);
    FbmRow(w, v, 24, 24, 3, k.seed + 4u, fields);
    NoiseRow(w, v, 4, 64, k.seed + 5u, ripples);
    for (int x = 0; x < w; ++x, p += 3)
    {
        const float u = U(k, x);
        const float far = 0.5f + 0.12f * (fars[x] - 0.5f) * 2.0f - 0.06f * k.a;
        const float near = 0.68f + 0.1f * (nears[x] - 0.5f) * 2.0f;
        Colour c;
        if (v < far)
        {
            c = Lerp(k.c0, k.c1, v / far);
            const float dx = u - (0.3f + 0.4f * k.b), dy = v - 0.3f;
            const float sun = std::exp(-(dx * dx + dy * dy) / 0.004f);
            c = Lerp(c, Colour{1.0f, 0.95f, 0.8f}, std::min(1.0f, sun));
            const float cloud = SmoothStep(0.55f, 0.8f, clouds[x]);
            c = Lerp(c, Colour{0.95f, 0.95f, 0.97f}, cloud * 0.7f);
        }
        else if (v < near)
        {
            const float shade = 0.5f + 0.5f * hills[x];
            c = {k.c2.r * 0.6f * shade, k.c2.g * 0.6f * shade, k.c2.b * 0.6f * shade};
        }
        else if (v < 0.8f)
        {
            const float shade = 0.4f + 0.6f * fields[x];
            c = {k.c2.r * 0.35f * shade, k.c2.g * 0.45f * shade, k.c2.b * 0.3f * shade};
        }
        else
        {
            const float ripple = 0.8f + 0.2f * ripples[x];
            c = Lerp(k.c1, k.c0, (v - 0.8f) / 0.2f);
            c = {c.r * 0.7f * ripple, c.g * 0.75f * ripple, c.b * 0.85f * ripple};
        }
        Put(p, c.r, c.g, c.b);
    }
}

// A film frame: white window (the picture shows through the multiplication), dark rebate with rough
// inner edge and sprocket holes.
void FrameRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    const bool sideways = (k.index & 1) != 0;
    float* const roughs = Field(0, k.w);
    float* const grains = Field(1, k.w);
    FbmRow(k.w, v, 32, 32, 3, k.seed, roughs);
    NoiseRow(k.w, v, 64, 64, k.seed + 1u, grains);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float u = U(k, x);
        const float a = sideways ? v : u, b = sideways ? u : v; // a along the film
        const float margin = 0.1f + 0.03f * k.b;
        const float rough = 0.012f * roughs[x];
        const float inX = SmoothStep(0.03f + rough, 0.035f + rough, a) * SmoothStep(0.97f - rough, 0.965f - rough, a);
        const float inY = SmoothStep(margin + rough, margin + 0.005f + rough, b) *
                          SmoothStep(1.0f - margin - rough, 1.0f - margin - 0.005f - rough, b);
        float g = inX * inY;
        // Sprocket holes along both edges of the film.
        const float hb = std::min(b, 1.0f - b);
        if (hb > 0.02f && hb < 0.065f)
        {
            const float f = Fract(a * 16.0f);
            if (f > 0.3f && f < 0.7f)
                g = 0.92f;
        }
        const float base = 0.04f + 0.05f * grains[x];
        const float w = std::max(g, base);
        Put(p, w * (sideways ? 1.0f : 0.98f), w, w * (0.95f + 0.05f * k.c));
    }
}

// Light through a window onto a dark room: panes, bars, a soft edge and leaves for some.
void ObscuraRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    const int cols = 2 + k.index % 3, rows = 2 + (k.index / 2) % 3;
    float* const leaves = Field(0, k.w);
    if (k.index >= 3)
        FbmRow(k.w, v, 6, 6, 4, k.seed, leaves);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float u = U(k, x);
        const float wx = (u - 0.15f) / 0.7f, wy = (v - 0.12f) / 0.76f;
        float g = 0.03f;
        if (wx > 0.0f && wx < 1.0f && wy > 0.0f && wy < 1.0f)
        {
            const float fx = Fract(wx * cols), fy = Fract(wy * rows);
            const float bar = std::min(std::min(fx, 1.0f - fx) * cols, std::min(fy, 1.0f - fy) * rows);
            g = SmoothStep(0.015f, 0.03f, bar * 0.7f);
            if (k.index >= 3)
                g *= 0.35f + 0.65f * SmoothStep(0.35f, 0.6f, leaves[x]);
            g = 0.03f + 0.97f * g;
        }
        Put(p, g, g * 0.97f, g * 0.9f);
    }
}

// Flags of our own designs: stripes, crosses, discs, diagonals and cantons in seeded colours.
void FlagRow(const Ctx& k, int y, uint16_t* p)
{
    static const Colour palette[] = {{0.80f, 0.10f, 0.15f}, {0.05f, 0.25f, 0.60f}, {1.00f, 1.00f, 1.00f},
                                     {0.00f, 0.55f, 0.30f}, {1.00f, 0.80f, 0.00f}, {0.05f, 0.05f, 0.05f},
                                     {0.40f, 0.70f, 0.95f}, {0.95f, 0.45f, 0.05f}};
    const uint32_t h = Hash(k.seed, 1u, 2u);
    const uint32_t i0 = h % 8u, i1 = (i0 + 1u + (h / 8u) % 7u) % 8u;
    uint32_t i2 = (i1 + 1u + (h / 64u) % 6u) % 8u;
    if (i2 == i0)
        i2 = (i2 + 1u) % 8u == i1 ? (i2 + 2u) % 8u : (i2 + 1u) % 8u;
    const Colour c0 = palette[i0], c1 = palette[i1], c2 = palette[i2];
    const int form = k.index % 8;
    const float v = V(k, y);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float u = U(k, x);
        Colour c;
        switch (form)
        {
        case 0:
            c = v < 1.0f / 3.0f ? c0 : (v < 2.0f / 3.0f ? c1 : c2);
            break;
        case 1:
            c = u < 1.0f / 3.0f ? c0 : (u < 2.0f / 3.0f ? c1 : c2);
            break;
        case 2:
            c = v < 0.5f ? c0 : c1;
            break;
        case 3: // cross shifted to the hoist
        {
            const bool cross = std::fabs(u - 0.375f) < 0.07f || std::fabs(v - 0.5f) < 0.09f;
            c = cross ? c1 : c0;
            break;
        }
        case 4: // disc
        {
            const float dx = (u - 0.5f) * 1.333f, dy = v - 0.5f;
            c = dx * dx + dy * dy < 0.09f ? c1 : c0;
            break;
        }
        case 5: // diagonal
            c = v < u * 0.75f ? c0 : c1;
            if (std::fabs(v - u * 0.75f) < 0.05f)
                c = c2;
            break;
        case 6: // canton and stripes
            c = (u < 0.4f && v < 0.5f) ? c2 : ((static_cast<int>(v * 7.0f) & 1) ? c1 : c0);
            break;
        default: // saltire
        {
            const bool on = std::fabs(v - u) < 0.08f || std::fabs(v - (1.0f - u)) < 0.08f;
            c = on ? c1 : c0;
            break;
        }
        }
        // The cloth's light folds.
        const float fold = 0.92f + 0.08f * std::sin(2.0f * kPi * (2.0f * u + 0.5f * v + k.a));
        Put(p, c.r * fold, c.g * fold, c.b * fold);
    }
}

// Motifs of our own: sunbursts, rings, star fields, hills under a sun, waves.
void MotifRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    const float aspect = static_cast<float>(k.w) / static_cast<float>(k.h);
    const int form = k.index % 5;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float u = U(k, x);
        const float dx = (u - 0.5f) * aspect, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        Colour c;
        switch (form)
        {
        case 0:
            c = (static_cast<int>((std::atan2(dy, dx) / kPi + 1.0f) * 8.0f) & 1) ? k.c0 : k.c1;
            if (r < 0.15f)
                c = k.c2;
            break;
        case 1:
            c = Lerp(k.c0, k.c1, 0.5f + 0.5f * std::sin(r * 40.0f + k.a * 6.0f));
            break;
        case 2:
        {
            c = Lerp(k.c0, {0.02f, 0.02f, 0.08f}, 0.8f);
            const uint32_t h = Hash(static_cast<uint32_t>(x / 8), static_cast<uint32_t>(y / 8), k.seed);
            if ((h & 63u) == 0u)
            {
                const float sx = static_cast<float>(x % 8) - 3.5f, sy = static_cast<float>(y % 8) - 3.5f;
                c = Lerp(c, k.c2, SmoothStep(3.0f, 0.5f, std::sqrt(sx * sx + sy * sy)));
            }
            break;
        }
        case 3:
        {
            const float hill = 0.6f + 0.1f * std::sin(u * 9.0f + k.a * 6.0f);
            const float sdx = (u - 0.6f) * aspect, sdy = v - 0.35f;
            c = v > hill ? k.c2 : Lerp(k.c0, k.c1, v / hill);
            if (v <= hill && sdx * sdx + sdy * sdy < 0.02f)
                c = {1.0f, 0.9f, 0.4f};
            break;
        }
        default:
            c = Lerp(k.c0, k.c1, 0.5f + 0.5f * std::sin(v * 30.0f + 3.0f * std::sin(u * 8.0f + k.a * 6.0f)));
            break;
        }
        Put(p, c.r, c.g, c.b);
    }
}

void ChalkRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    float* const fine = Field(0, k.w);
    float* const coarse = Field(1, k.w);
    FbmRow(k.w, v, 64, 64, 2, k.seed, fine);
    NoiseRow(k.w, v, 8, 8, k.seed + 1u, coarse);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float g = 0.35f + 0.45f * fine[x] + 0.2f * coarse[x];
        Put(p, g, g * 0.98f, g * 0.95f);
    }
}

void FogRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    float* const fog = Field(0, k.w);
    FbmRow(k.w, v, 2 + k.index % 3, 2 + k.index % 3, 5, k.seed, fog);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float g = SmoothStep(0.2f, 0.85f, fog[x]);
        Put(p, g * 0.96f, g * 0.98f, g);
    }
}

// The theme sheet: a 6 x 6 grid of 64-texel tiles, each a small picture of its own colour.
void ThemeRow(const Ctx& k, int y, uint16_t* p)
{
    const int row = y / 64;
    const float ly = (static_cast<float>(y % 64) + 0.5f) / 64.0f;
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const int col = x / 64;
        if (col >= 6 || row >= 6)
        {
            Grey(p, 0.0f);
            continue;
        }
        const float lx = (static_cast<float>(x % 64) + 0.5f) / 64.0f;
        const int t = row * 6 + col;
        const Colour base = Hue(k.a + static_cast<float>(t) / 36.0f, 0.3f + 0.5f * static_cast<float>(t % 3) / 2.0f,
                                0.35f + 0.6f * static_cast<float>((t * 7) % 6) / 5.0f);
        const float dx = lx - 0.5f, dy = ly - 0.5f;
        float l;
        switch ((t + k.index) % 3)
        {
        case 0:
            l = 1.0f - 0.6f * (dx * dx + dy * dy);
            break;
        case 1:
            l = 0.85f + 0.15f * std::sin(lx * 12.0f * kPi);
            break;
        default:
            l = 0.8f + 0.2f * Noise(lx, ly, 4, 4, k.seed + static_cast<uint32_t>(t));
            break;
        }
        Put(p, base.r * l, base.g * l, base.b * l);
    }
}

// Light pictures on black: a glow, a light frame, an exposure fault, fireworks, a spot.
void LightPictureRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    float* const field = Field(0, k.w);
    if (k.family == Family::Border)
        FbmRow(k.w, v, 12, 12, 3, k.seed, field);
    else if (k.family == Family::Fault)
        FbmRow(k.w, v, 3, 3, 4, k.seed, field);
    for (int x = 0; x < k.w; ++x, p += 3)
    {
        const float u = U(k, x);
        const float dx = u - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (k.family == Family::Glow && r >= 0.5f)
        {
            // Outside the glow's fade: black whatever the rays.
            Put(p, 0.0f, 0.0f, 0.0f);
            continue;
        }
        float i = 0.0f;
        Colour c = k.c0;
        switch (k.family)
        {
        case Family::Glow:
        {
            const float ang = std::atan2(dy, dx);
            const float rays = Noise(ang / (2.0f * kPi) + 0.5f, 0.5f, 48, 1, k.seed);
            i = std::exp(-r * r / 0.012f) + 0.45f * std::exp(-r / 0.09f) * (0.6f + 0.4f * rays);
            i *= SmoothStep(0.5f, 0.4f, r);
            c = Lerp(Colour{1.0f, 1.0f, 1.0f}, k.c0, SmoothStep(0.0f, 0.25f, r));
            break;
        }
        case Family::Border:
        {
            const float d = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
            const float along = field[x];
            i = std::exp(-d / (0.03f + 0.03f * k.a)) * (0.5f + 0.5f * along);
            c = Lerp(k.c0, k.c1, along);
            break;
        }
        case Family::Fault:
        {
            // A leak from one side and a flare.
            const int side = k.index % 4;
            const float d = side == 0 ? u : side == 1 ? 1.0f - u : side == 2 ? v : 1.0f - v;
            const float blob = field[x];
            i = std::exp(-d / (0.12f + 0.15f * k.a)) * (0.4f + 0.9f * blob);
            c = Lerp(k.c0, Colour{1.0f, 0.85f, 0.3f}, SmoothStep(0.3f, 0.0f, d));
            break;
        }
        case Family::Firework:
        {
            const int bursts = 1 + k.index % 3;
            c = {0.0f, 0.0f, 0.0f};
            for (int b = 0; b < bursts; ++b)
            {
                const float bx = 0.5f + (b == 0 ? 0.0f : 0.25f * (Unit(k.seed, b, 1u) - 0.5f) * 2.0f);
                const float by = 0.5f + (b == 0 ? 0.0f : 0.25f * (Unit(k.seed, b, 2u) - 0.5f) * 2.0f);
                const float radius = b == 0 ? 0.42f : 0.15f + 0.1f * Unit(k.seed, b, 3u);
                const float ex = u - bx, ey = v - by;
                const float br = std::sqrt(ex * ex + ey * ey) / radius;
                if (br >= 1.0f)
                    continue;
                const int n = 24 + 8 * b;
                const float a = std::atan2(ey, ex) / (2.0f * kPi) * static_cast<float>(n);
                const float off = std::fabs(Fract(a) - 0.5f) * 2.0f; // 1 on the ray
                const float ray = std::pow(off, 40.0f * br + 4.0f);
                const float tip = std::exp(-(1.0f - br) * (1.0f - br) / 0.01f);
                const float li = ray * (0.25f + 0.75f * tip) * (1.0f - br * 0.3f);
                const Colour bc = Hue(k.a + 0.33f * static_cast<float>(b), 0.7f, 1.0f);
                c = {c.r + bc.r * li, c.g + bc.g * li, c.b + bc.b * li};
            }
            i = 1.0f;
            break;
        }
        default: // Spot
        {
            const float sx = dx * (1.0f + 0.4f * k.a), sy = dy;
            const float sr = std::sqrt(sx * sx + sy * sy);
            i = SmoothStep(0.45f, 0.3f - 0.15f * k.b, sr) * (0.85f + 0.15f * std::cos(sr * 40.0f));
            if (k.index % 3 == 2) // a pattern in the gobo
                i *= 0.5f + 0.5f * SmoothStep(-0.2f, 0.2f, std::sin(u * 24.0f));
            c = Lerp(Colour{1.0f, 1.0f, 1.0f}, k.c0, 0.4f);
            break;
        }
        }
        Put(p, c.r * i, c.g * i, c.b * i);
    }
}

// The selective painter's own textures: coloured surfaces the painter lays into painted areas, wrapped
// around at every edge, so every pattern is periodic over the picture (lattice noise with whole cell
// counts, waves with whole frequencies). Four patterns by the file's seed: clouds, ripples, woven
// threads and blotches, each in two colours of the seed. Every channel stays inside 3 % .. 97 %, so no
// texel is pure magenta (the preview's mark for "no texture").
void PainterTextureRow(const Ctx& k, int y, uint16_t* p)
{
    const float v = V(k, y);
    const int w = k.w;
    float* const f0 = Field(0, w);
    float* const f1 = Field(1, w);
    const int pattern = static_cast<int>(k.seed % 4u);
    const int cells = 2 + static_cast<int>(k.a * 6.0f);
    FbmRow(w, v, cells, cells, 4, k.seed, f0, 0.55f);
    NoiseRow(w, v, 64, 64, k.seed + 17u, f1);
    const int fx = 2 + static_cast<int>(k.b * 10.0f), fy = 1 + static_cast<int>(k.c * 10.0f);
    const int threads = 16 + 8 * static_cast<int>(k.d * 6.0f);
    for (int x = 0; x < w; ++x, p += 3)
    {
        const float u = U(k, x);
        float t = f0[x];
        switch (pattern)
        {
        case 1: // ripples bent by the noise
            t = 0.5f + 0.5f * std::sin(2.0f * kPi * (fx * u + fy * v + 1.5f * f0[x]));
            break;
        case 2: // threads over and under
        {
            const float tu = u * threads, tv = v * threads;
            const bool over = ((static_cast<int>(tu) + static_cast<int>(tv)) & 1) != 0;
            t = 0.3f + 0.5f * std::sin(kPi * Fract(over ? tv : tu)) + 0.2f * f0[x];
            break;
        }
        case 3: // blotches
            t = SmoothStep(0.42f, 0.58f, f0[x]);
            break;
        default:
            break;
        }
        t = std::clamp(t, 0.0f, 1.0f);
        const Colour c = Lerp(k.c0, k.c1, t);
        const float shade = 0.75f + 0.25f * f1[x];
        Put(p, std::clamp(c.r * shade, 0.03f, 0.97f), std::clamp(c.g * shade, 0.03f, 0.97f),
            std::clamp(c.b * shade, 0.03f, 0.97f));
    }
}

void DrawRow(const Ctx& k, int y, uint16_t* row)
{
    switch (k.family)
    {
    case Family::Moon:
        return MoonRow(k, y, row);
    case Family::Cubes:
        return CubesRow(k, y, row);
    case Family::Snow:
        return SnowRow(k, y, row);
    case Family::Bubble:
        return BubbleRow(k, y, row);
    case Family::Bokeh:
        return BokehRow(k, y, row);
    case Family::Brush:
        return BrushRow(k, y, row);
    case Family::Dust:
        return DustRow(k, y, row);
    case Family::Light:
        return LightRow(k, y, row);
    case Family::Tone:
        return ToneRow(k, y, row);
    case Family::Vignette:
        return VignetteRow(k, y, row);
    case Family::Double:
        return DoubleRow(k, y, row);
    case Family::Frame:
        return FrameRow(k, y, row);
    case Family::Obscura:
        return ObscuraRow(k, y, row);
    case Family::Flag:
        return FlagRow(k, y, row);
    case Family::Motif:
        return MotifRow(k, y, row);
    case Family::Chalk:
        return ChalkRow(k, y, row);
    case Family::Fog:
        return FogRow(k, y, row);
    case Family::Theme:
        return ThemeRow(k, y, row);
    case Family::Glow:
    case Family::Border:
    case Family::Fault:
    case Family::Firework:
    case Family::Spot:
        return LightPictureRow(k, y, row);
    case Family::Painter:
        return PainterTextureRow(k, y, row);
    default:
        return ReliefRow(k, y, row);
    }
}
// Draws the picture into `samples` (16-bit) or, when `reduced` is set, into its 8-bit form: each band
// is then drawn into a band buffer of the drawing thread and reduced from there, so the picture's
// memory is written once, at its final size.
void DrawInto(const STextureEntry& row, uint16_t* samples, unsigned char* reduced, int threads)
{
    Ctx k;
    k.e = &row;
    k.family = FamilyOf(row);
    k.seed = NameSeed(row.fileName);
    k.w = row.width;
    k.h = row.height;
    k.index = row.index;
    k.a = Unit(k.seed, 1u, 0u);
    k.b = Unit(k.seed, 2u, 0u);
    k.c = Unit(k.seed, 3u, 0u);
    k.d = Unit(k.seed, 4u, 0u);
    k.c0 = Hue(Unit(k.seed, 5u, 0u), 0.3f + 0.6f * Unit(k.seed, 6u, 0u), 1.0f);
    k.c1 = Hue(Unit(k.seed, 7u, 0u), 0.3f + 0.6f * Unit(k.seed, 8u, 0u), 0.9f);
    k.c2 = Hue(Unit(k.seed, 9u, 0u), 0.5f, 0.8f);
    if (k.w <= 0 || k.h <= 0 || (!samples && !reduced))
        return;
    const size_t stride = static_cast<size_t>(k.w) * 3;
    const bool normalMap = k.family == Family::Metal || k.family == Family::Wave || k.family == Family::Puzzle;
    // Rows are handed out in bands from a shared counter, so busy threads and costly rows even out;
    // every row is drawn alone from its own inputs, so the bytes do not depend on who draws it.
    const int band = normalMap ? 32 : 8;
    const int bands = (k.h + band - 1) / band;
    std::atomic<int> next{0};
    auto work = [&]
    {
        std::vector<float> heights;
        std::vector<uint16_t> bandSamples(reduced ? stride * static_cast<size_t>(band) : 0);
        for (int b = next.fetch_add(1); b < bands; b = next.fetch_add(1))
        {
            const int first = b * band, last = std::min(k.h, first + band);
            uint16_t* const start = reduced ? bandSamples.data() : samples + static_cast<size_t>(first) * stride;
            uint16_t* out = start;
            if (normalMap)
                NormalMapRows(k, first, last, out, heights);
            else
                for (int y = first; y < last; ++y, out += stride)
                    DrawRow(k, y, out);
            if (reduced)
                TextureGenerator::ReduceTo8(start, stride * static_cast<size_t>(last - first),
                                            reduced + static_cast<size_t>(first) * stride);
        }
    };
    const int n = std::clamp(threads, 1, bands);
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(n - 1));
    for (int t = 1; t < n; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& th : pool)
        th.join();
}
} // namespace

namespace TextureGenerator
{
void Draw(const STextureEntry& row, uint16_t* samples, int threads)
{
    DrawInto(row, samples, nullptr, threads);
}

void DrawReduced(const STextureEntry& row, unsigned char* samples, int threads)
{
    DrawInto(row, nullptr, samples, threads);
}

bool Generate(const std::string& fileName, std::vector<uint16_t>* samples, int* width, int* height, int threads)
{
    const STextureEntry* row = TextureTable::Find(fileName);
    if (!row || !samples)
        return false;
    samples->assign(static_cast<size_t>(row->width) * row->height * 3, 0);
    Draw(*row, samples->data(), threads);
    if (width)
        *width = row->width;
    if (height)
        *height = row->height;
    return true;
}

void ReduceTo8(const uint16_t* samples, size_t count, unsigned char* out)
{
    size_t i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Four samples a step: the high bytes of a word's four 16-bit lanes.
    for (; i + 4 <= count; i += 4)
    {
        uint64_t v;
        std::memcpy(&v, samples + i, 8);
        const uint32_t o = static_cast<uint32_t>(((v >> 8) & 0xffu) | ((v >> 16) & 0xff00u) | ((v >> 24) & 0xff0000u) |
                                                 ((v >> 32) & 0xff000000u));
        std::memcpy(out + i, &o, 4);
    }
#endif
    for (; i < count; ++i)
        out[i] = static_cast<unsigned char>(samples[i] >> 8);
}

std::vector<unsigned char> ToFileBytes(const std::vector<uint16_t>& samples)
{
    std::vector<unsigned char> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        bytes[2 * i] = static_cast<unsigned char>(samples[i] & 0xffu);
        bytes[2 * i + 1] = static_cast<unsigned char>(samples[i] >> 8);
    }
    return bytes;
}
} // namespace TextureGenerator
