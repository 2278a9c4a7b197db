// Structure detection: a per-pixel analysis (luminance, detail, colour direction), classifiers that
// put every pixel into one of a few region classes of a scene kind (or rank it by sharpness,
// luminance or saturation), a blur that turns the hard class planes into soft masks, and the drivers
// that show the masks in false colour or blend a processed image back into its source class by class.
#include "views/MP_structure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_params.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_blur.h"

namespace
{
// Stride of the analysis records: the five values of a pixel lie side by side, so pixel i starts
// at i * kFields and a picture needs width * height * 5 uint16_t.
constexpr int kFields = 5; // luminance, detail, chrominance red, green, blue
// The largest int16_t. A class plane holds 0 or this value after classification; values in between
// come from the blur.
constexpr int16_t kFull = 32767;

// One parameter block serves every task here. A driver fills just the fields its task reads, so
// the others may still hold values from an earlier call. The pointers are borrowed from the caller
// or from the filter scratch.
struct TaskParamsV
{
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* target = nullptr;
    uint16_t* records = nullptr;
    int16_t* planes[4] = {};
    int32_t factor[4] = {};    // blend: 14-bit plane amounts; intensity: 13-bit amount in factor[0]
    float weight[4] = {};      // show: per-plane scale of the mask
    int32_t colour[4][3] = {}; // show: colour bytes
};
// The single shared instance. Drivers write it while holding the engine lock and pass its address
// in tp.vars; the tasks read it through a const reference, so slices running side by side need no
// further locking.
TaskParamsV TaskParams;

// ---- analysis ----------------------------------------------------------------------------------------

inline int Luma(const uint16_t* p)
{
    // Green counts double: (1000, 2000, 3000) gives 8000 >> 2 = 2000. Three full channels give
    // exactly 65535, so the result fits a record field.
    return (p[0] + 2 * p[1] + p[2]) >> 2;
}

// Writes one row of records from the row itself and its two neighbours. It reads only the source,
// so rows can be analysed in any order as long as source and records don't overlap.
void AnalyseRow(const TaskParamsV& v, int y)
{
    const int w = v.width;
    const int h = v.height;
    // The picture wraps round at its edges: row 0 takes the last row as its upper neighbour, and
    // the columns do the same below. A picture one pixel high or wide is its own neighbour there,
    // which adds no detail. The cast comes first so that the offset is computed in size_t.
    const uint16_t* up = v.source + static_cast<size_t>(y == 0 ? h - 1 : y - 1) * w * 3;
    const uint16_t* row = v.source + static_cast<size_t>(y) * w * 3;
    const uint16_t* down = v.source + static_cast<size_t>(y == h - 1 ? 0 : y + 1) * w * 3;
    uint16_t* out = v.records + static_cast<size_t>(y) * w * kFields;
    for (int x = 0; x < w; ++x, out += kFields)
    {
        const int xl = (x == 0 ? w - 1 : x - 1) * 3;
        const int xc = x * 3;
        const int xr = (x == w - 1 ? 0 : x + 1) * 3;
        const int l = Luma(row + xc);
        // The four direct neighbours weigh 2 and the four diagonal ones 1, 12 in total, so S is at
        // most 786420 and fits an int. A black pixel whose whole right column is white gives 4 x
        // 65535, a third of the maximum; the square root below turns that into 0.577 and a detail
        // of 37836. The root lifts faint texture, 1 % of the maximum becoming 10 %.
        const int S = 2 * (std::abs(Luma(up + xc) - l) + std::abs(Luma(down + xc) - l) +
                           std::abs(Luma(row + xl) - l) + std::abs(Luma(row + xr) - l)) +
                      std::abs(Luma(up + xl) - l) + std::abs(Luma(up + xr) - l) +
                      std::abs(Luma(down + xl) - l) + std::abs(Luma(down + xr) - l);
        // S / (12 x 65535) reaches 1 at the largest S. Multiplying by the float nearest 1 / 786420
        // instead gives 0.99999994 there, and the largest detail would be 65534.
        const float detail = std::sqrt(static_cast<float>(S) / 786420.0f) * 65535.0f;
        out[0] = static_cast<uint16_t>(l);
        out[1] = static_cast<uint16_t>(std::min(65535, static_cast<int>(detail)));
        // Floats, because the squares of 16-bit channels overflow an int. Dividing by the length
        // leaves a unit vector that no longer depends on brightness: (30000, 40000, 0) has length
        // 50000 and becomes about (0.6, 0.8, 0). The min guards against rounding that lands above
        // 1.
        const float R = row[xc], G = row[xc + 1], B = row[xc + 2];
        const float q = R * R + G * G + B * B;
        if (q > 0.0f)
        {
            const float k = 1.0f / std::sqrt(q);
            out[2] = static_cast<uint16_t>(std::min(65535, static_cast<int>(R * k * 65535.0f)));
            out[3] = static_cast<uint16_t>(std::min(65535, static_cast<int>(G * k * 65535.0f)));
            out[4] = static_cast<uint16_t>(std::min(65535, static_cast<int>(B * k * 65535.0f)));
        }
        else
        {
            out[2] = out[3] = out[4] = 37836; // 65535 / sqrt(3): black has no direction, call it grey
        }
    }
}

// ---- classification ---------------------------------------------------------------------------------

struct Ref
{
    // r, g and b are on a 0..255 scale, lr on 0..1. lr must stay below 1, because Px::Lm divides
    // by 1 - lr.
    float r, g, b, lr;
};

// The triples in the tables are directions, not brightnesses: their length is close to 255, so
// after division by 255 they are comparable with the unit vectors of the analysis. A new reference
// has to be scaled the same way, or its match value drops for every pixel.
constexpr Ref Rgb(int r, int g, int b, float lr = 0.5f)
{
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), lr};
}

// The reference colours, as 8-bit triples with the luminance their lm test centres on.
constexpr Ref kBlue[] = {Rgb(109, 144, 180), Rgb(10, 121, 222), Rgb(2, 58, 241)};
// The added grey has lr 0.9, so its luminance test is positive only between 0.8 and 1.0: it
// catches bright neutral pixels, not mid greys.
constexpr Ref kBlueGrey[] = {Rgb(109, 144, 180), Rgb(10, 121, 222), Rgb(2, 58, 241),
                             Rgb(147, 147, 147, 0.9f)};
constexpr Ref kGreen[] = {Rgb(144, 190, 55), Rgb(148, 174, 114), Rgb(154, 164, 122)};
constexpr Ref kGrey[] = {Rgb(147, 147, 147)};
constexpr Ref kGreys[] = {Rgb(147, 147, 147), Rgb(139, 147, 156)};
// The first two entries share a colour and differ only in lr. As the best reference counts, this
// widens the accepted luminance: lr 0.7 reaches 0 at L = 0.4, lr 0.6 only at L = 0.2.
constexpr Ref kWarm[] = {Rgb(188, 134, 107, 0.7f), Rgb(188, 134, 107, 0.6f), Rgb(245, 67, 34, 0.5f)};
constexpr Ref kSand[] = {Rgb(160, 149, 132, 0.7f), Rgb(190, 135, 105, 0.5f), Rgb(165, 160, 113, 0.8f)};
constexpr Ref kFlowers[] = {Rgb(254, 23, 14, 0.5f), Rgb(207, 150, 2, 0.6f), Rgb(151, 83, 188, 0.5f),
                            Rgb(180, 160, 86, 0.5f)};
// The second green has lr 0.2 so that dark pixels still score: at L = 0 its luminance factor is
// 0.75, where an lr of 0.5 gives 0.
constexpr Ref kForest[] = {Rgb(144, 190, 55, 0.5f), Rgb(144, 190, 55, 0.2f), Rgb(148, 174, 114, 0.5f),
                           Rgb(154, 164, 122, 0.5f), Rgb(180, 160, 86, 0.6f)};
constexpr Ref kForestFlowers[] = {Rgb(254, 23, 14, 0.5f), Rgb(207, 150, 2, 0.6f), Rgb(215, 116, 75, 0.4f)};

// One pixel of the analysis in 0..1.
struct Px
{
    // L is the luminance, c the detail, and nR, nG, nB the colour direction, in the order of the
    // record fields; ClassifyRows relies on that order when it initialises the struct.
    float L, c, nR, nG, nB;

    // 1 for the same direction, falling with the distance to the reference. The factor is 1 /
    // sqrt(2), the largest distance between two unit vectors without negative components, so pure
    // red against pure green gives 0.
    float Match(const Ref& r) const
    {
        return 1.0f - MP_length(nR - r.r / 255.0f, nG - r.g / 255.0f, nB - r.b / 255.0f) * 0.70710677f;
    }
    // Peaks at 1 where L equals lr and reaches 0 at L = 1 and at L = 2 * lr - 1. Below that it
    // turns negative: with lr 0.7, L = 0.4 gives 0 and L = 0.2 gives -0.67.
    float Lm(float lr) const { return 1.0f - std::fabs(lr - L) / (1.0f - lr); }
    // 1 at middle luminance, 0 at black and at white.
    float Mid() const { return 1.0f - 2.0f * std::fabs(0.5f - L); }
    // Compares the normalised channels, so the test means low saturation at any brightness. Black,
    // stored as three equal values, passes.
    bool NeutralBelow(float t) const
    {
        return std::fabs(nR - nG) < t && std::fabs(nR - nB) < t && std::fabs(nG - nB) < t;
    }
    // The exact opposite of NeutralBelow(0.1f); change both limits together, or pixels fall into
    // both groups or neither.
    bool NotNeutral() const
    {
        return std::fabs(nR - nG) >= 0.1f || std::fabs(nR - nB) >= 0.1f || std::fabs(nG - nB) >= 0.1f;
    }
    // Green may lie up to 20 % below red, which lets yellowish greens through: nR 0.7 with nG 0.6
    // passes, since 0.6 > 0.56. Against blue the test is strict, so greys and black fail it, as
    // they fail the blue and red gates.
    bool GreenGate() const { return nG > 0.8f * nR && nG > nB; }
    bool BlueGate() const { return nB > nR && nB > nG; }
    bool RedGate() const { return nR > nG && nR > nB; }
};

// A triangle: 1 at v = a, 0 at distance w, negative beyond. Most detail terms use w = 1 - a, so
// they fall to 0 at full detail; Tri(c, 0.15, 0.85) is 0.82 on a flat area.
inline float Tri(float v, float a, float w)
{
    return 1.0f - std::fabs(a - v) / w;
}

// The class score: 0 when the gate fails, else the best reference score and at least 0.
template <size_t N, class F> float Score(bool gate, const Ref (&refs)[N], F perRef)
{
    if (!gate)
        return 0.0f;
    float best = 0.0f;
    for (const Ref& r : refs)
        best = std::max(best, perRef(r));
    return best;
}

// Fills three scores for one pixel, each a hard gate followed by a product of colour match,
// luminance and detail factors. For kind 1, a flat mid grey (L 0.5, c 0) fails the green and blue
// gates and scores about 1 x 1 x 0.89 in s[2]. Black gets 0 from both luminance curves there, so
// no class takes it.
void SceneScores(int kind, const Px& p, float s[3])
{
    const float c = p.c;
    const float L = p.L;
    const float mid = p.Mid();
    switch (kind)
    {
    case 1:
        // 2 * (match - 0.5) stretches the upper half of the match range over 0..1, so a match of
        // 0.8 counts as 0.6. Other scenes use (match - 0.25) / 0.75 or the stricter 4 * (match -
        // 0.75), where 0.8 counts as only 0.2.
        s[0] = Score(p.GreenGate(), kGreen,
                     [&](const Ref& r)
                     { return 2.0f * (p.Match(r) - 0.5f) * p.Lm(r.lr) * Tri(c, 0.15f, 0.85f); });
        s[1] = Score(p.BlueGate(), kBlue,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.05f, 0.95f); });
        s[2] = Score(p.NeutralBelow(0.1f), kGreys,
                     [&](const Ref& r) {
                         // The larger of two luminance curves, one peaking at 0.5 and one at 0.8,
                         // keeps this factor at 0.75 or more for all L from 0.5 up, so bright
                         // greys aren't penalised as they would be by mid alone.
                         return (p.Match(r) - 0.25f) / 0.75f * std::max(mid, Tri(L, 0.8f, 0.8f)) *
                                Tri(c, 0.1f, 0.9f);
                     });
        break;
    case 2:
        s[0] = Score(p.BlueGate(), kBlue,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.05f, 0.95f); });
        s[1] = Score(p.RedGate(), kWarm,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.15f, 0.85f); });
        s[2] = Score(p.NeutralBelow(0.1f), kGrey,
                     [&](const Ref& r)
                     {
                         return (p.Match(r) - 0.25f) / 0.75f *
                                std::max(std::max(Tri(L, 0.9f, 0.9f), mid), Tri(L, 0.7f, 0.7f)) * (1.0f - c);
                     });
        break;
    case 3:
        s[0] = Score(p.nR > 0.95f * p.nG && p.nR > p.nB, kSand,
                     [&](const Ref& r)
                     { return 4.0f * (p.Match(r) - 0.75f) * p.Lm(r.lr) * Tri(c, 0.15f, 0.85f); });
        s[1] = Score(p.nR < p.nB && p.nG < p.nB, kBlue,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.05f, 0.95f); });
        // The neutral limit is wider than in kinds 1 and 2, but red must be below blue, so only
        // greys leaning to blue qualify.
        s[2] = Score(p.NeutralBelow(0.15f) && p.nR < p.nB, kGreys,
                     [&](const Ref& r)
                     {
                         // The second detail curve peaks at 0.3 and keeps textured pixels in the
                         // class: at c = 0.3 the factor is 1, where the other curve alone gives
                         // 0.78.
                         return (p.Match(r) - 0.25f) / 0.75f * std::max(mid, Tri(L, 0.8f, 0.8f)) *
                                std::max(Tri(c, 0.3f, 0.7f), Tri(c, 0.1f, 0.9f));
                     });
        break;
    case 4:
        s[0] = Score(p.BlueGate(), kBlue,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.05f, 0.95f); });
        // This gate overlaps the blue and green ones, so one pixel can score in several classes;
        // the highest score then decides, and on a tie the lower class index.
        s[1] = Score(p.NotNeutral(), kFlowers,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.1f, 0.9f); });
        s[2] = Score(p.nG > 0.8f * p.nR && p.nB < p.nG, kGreen,
                     [&](const Ref& r) { return p.Match(r) * mid * (1.0f - c); });
        break;
    case 5:
        s[0] =
            Score(p.GreenGate(), kForest, [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * (1.0f - c); });
        s[1] = Score(p.NotNeutral(), kForestFlowers,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.1f, 0.9f); });
        // No gate: every pixel is measured against these references, so this class can also take
        // pixels that the two gates above let through.
        s[2] = Score(true, kBlueGrey,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.05f, 0.95f); });
        break;
    case 6:
        s[0] = Score(p.RedGate(), kWarm,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.15f, 0.85f); });
        s[1] = Score(p.GreenGate(), kGreen,
                     [&](const Ref& r)
                     { return 2.0f * (p.Match(r) - 0.5f) * p.Lm(r.lr) * Tri(c, 0.15f, 0.85f); });
        s[2] = Score(true, kBlueGrey,
                     [&](const Ref& r) { return p.Match(r) * p.Lm(r.lr) * Tri(c, 0.05f, 0.95f); });
        break;
    default: // 7
        s[0] = Score(p.NeutralBelow(0.15f), kGreys,
                     [&](const Ref& r)
                     {
                         // The extra curve peaking at 0.3 admits dark greys. A flat black pixel
                         // scores about 0.57 x 0.89 = 0.51 and goes to plane 0, whereas kind 1
                         // leaves it to plane 3.
                         return std::max(0.0f, (p.Match(r) - 0.25f) / 0.75f) *
                                std::max(std::max(Tri(L, 0.3f, 0.7f), mid), Tri(L, 0.8f, 0.8f)) *
                                Tri(c, 0.1f, 0.9f);
                     });
        // Blue has to exceed both other channels by 20 %, so a slightly bluish grey such as
        // (0.566, 0.566, 0.6) stays with the neutral class above.
        s[1] = Score(p.nB > 1.2f * p.nR && p.nB > 1.2f * p.nG, kBlue,
                     [&](const Ref& r) { return p.Match(r) * mid * (1.0f - c); });
        s[2] = Score(p.GreenGate(), kGreen,
                     [&](const Ref& r) { return 4.0f * (p.Match(r) - 0.75f) * mid * (1.0f - c); });
        break;
    }
}

// Three overlapping triangles over one measure, without gates: whichever peak suits the pixel best
// wins, which cuts the measure into a high, a middle and a low band for planes 0, 1 and 2. Any
// kind other than 8 and 9 is ranked by saturation.
void RelativeScores(int kind, const Px& p, float s[3])
{
    if (kind == 8)
    {
        // The same factor scales all three scores, so it cannot change their order, only whether
        // they reach the limit in Wins; dark pixels reach it more easily. The 0.001 avoids a
        // division by zero at black. The bands meet at a detail of about 0.076 and 0.153.
        const float k = 1.0f / (p.L + 0.001f);
        s[0] = Tri(p.c, 0.2f, 0.8f) * k;
        s[1] = Tri(p.c, 0.1f, 0.9f) * k;
        s[2] = Tri(p.c, 0.05f, 0.95f) * k;
    }
    else if (kind == 9)
    {
        // The bands meet at luminances of about 0.30 and 0.56.
        const float l = p.L + 0.001f;
        s[0] = Tri(l, 0.75f, 0.75f);
        s[1] = Tri(l, 0.4f, 0.6f);
        s[2] = Tri(l, 0.15f, 0.85f);
    }
    else
    {
        const Ref& g = kGrey[0];
        // Saturation is the distance from the grey direction, scaled as in Px::Match, so grey and
        // black give about 0. The bands meet at about 0.09 and 0.18.
        const float sat =
            MP_length(p.nR - g.r / 255.0f, p.nG - g.g / 255.0f, p.nB - g.b / 255.0f) / 1.4142135f;
        s[0] = Tri(sat, 0.24f, 0.76f);
        s[1] = Tri(sat, 0.12f, 0.88f);
        s[2] = Tri(sat, 0.06f, 0.94f);
    }
}

// The modulo picks the other two classes. Both comparisons accept equality, so tied classes all
// win and the caller has to settle ties. Below 0.05 a class never wins, which is how a pixel can
// end up unclaimed.
inline bool Wins(const float s[3], int k)
{
    return s[k] >= 0.05f && s[k] >= s[(k + 1) % 3] && s[k] >= s[(k + 2) % 3];
}

// Writes only kFull and never 0, so the planes must be cleared beforehand. Each pixel touches only
// its own index, which keeps the row slices independent. For kinds 1 to 7 exactly one plane is set
// per pixel. For 8 to 10 plane 3 stays empty, an unclaimed pixel is in no plane, and a tie sets
// more than one.
template <int kind> void ClassifyRows(const TaskFuncParams& tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t first = static_cast<size_t>(y) * v.width;
        const uint16_t* rec = v.records + first * kFields;
        for (int x = 0; x < v.width; ++x, rec += kFields)
        {
            const Px p{rec[0] / 65535.0f, rec[1] / 65535.0f, rec[2] / 65535.0f, rec[3] / 65535.0f,
                       rec[4] / 65535.0f};
            float s[3];
            const size_t i = first + x;
            if (kind <= 7)
            {
                SceneScores(kind, p, s);
                // The first class that wins takes the pixel; a pixel no class takes goes to plane 3.
                int k = 0;
                while (k < 3 && !Wins(s, k))
                    ++k;
                v.planes[k][i] = kFull;
            }
            else
            {
                RelativeScores(kind, p, s);
                for (int k = 0; k < 3; ++k)
                    if (Wins(s, k))
                        v.planes[k][i] = kFull;
            }
        }
    }
}

// ---- display and blends ------------------------------------------------------------------------------

inline uint16_t Clamp16(int64_t v)
{
    return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

// The mask times the weight factor, limited so that the 64-bit channel sums cannot overflow.
inline int64_t MaskAmount(float f, int16_t plane)
{
    // The plane value is read as unsigned, so a full mask counts 32767. The limits come before the
    // conversion because casting an out-of-range float to an integer is undefined; NaN fails the
    // first comparison and becomes 0.
    const float a = f * static_cast<float>(static_cast<uint16_t>(plane));
    if (!(a > -1.0e9f))
        return a != a ? 0 : -1000000000;
    return a < 1.0e9f ? static_cast<int64_t>(a) : 1000000000;
}

bool ValidImage(const void* a, const void* b, int width, int height)
{
    return a && b && width >= 1 && height >= 1;
}

bool ValidPlanes(const int16_t* p0, const int16_t* p1, const int16_t* p2, const int16_t* p3)
{
    return p0 && p1 && p2 && p3;
}

void SetPlanes(TaskParamsV& v, const int16_t* p0, const int16_t* p1, const int16_t* p2, const int16_t* p3)
{
    // The show and blend tasks only read the planes.
    v.planes[0] = const_cast<int16_t*>(p0);
    v.planes[1] = const_cast<int16_t*>(p1);
    v.planes[2] = const_cast<int16_t*>(p2);
    v.planes[3] = const_cast<int16_t*>(p3);
}

// Amounts outside what 32 bits carry would make the fixed-point products meaningless.
inline int32_t Fixed(float amount, float one)
{
    // Turns an amount into fixed point, where one is the value that stands for 1.0: 0.5 with 16384
    // gives 8192. NaN becomes 0, and the 1e9 limits fit an int32_t.
    const float a = amount * one;
    if (!(a > -1.0e9f))
        return a != a ? 0 : -1000000000;
    return a < 1.0e9f ? static_cast<int32_t>(a) : 1000000000;
}

// Copies one view of each record into a three-channel pixel. It runs on the caller's thread and
// needs no lock, because it doesn't touch TaskParams.
template <void (*Field)(const uint16_t*, uint16_t*)>
void ShowField(uint16_t* target, int width, int height, const uint16_t* records)
{
    if (!ValidImage(target, records, width, height))
        return;
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i)
        Field(records + i * kFields, target + i * 3);
}

void LuminanceField(const uint16_t* rec, uint16_t* px)
{
    px[0] = px[1] = px[2] = rec[0];
}
void DetailField(const uint16_t* rec, uint16_t* px)
{
    px[0] = px[1] = px[2] = rec[1];
}
// Shows the unit direction as a colour, with brightness removed; black pixels appear as the grey
// 37836.
void ChrominanceField(const uint16_t* rec, uint16_t* px)
{
    px[0] = rec[2];
    px[1] = rec[3];
    px[2] = rec[4];
}
} // namespace

// ---- tasks ----------------------------------------------------------------------------------------------

void MP_task_calcStructureBuffer(TaskFuncParams tp)
{
    // The slice limits the rows written, not those read: the first and last row of a slice also
    // read source rows that belong to other slices.
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
        AnalyseRow(v, y);
}

// The pool takes plain functions, so each kind has its own wrapper. The template number must match
// the wrapper's place in kClassifiers, counted from 1.
void MP_task_calcStructureDetection_Landscape(TaskFuncParams tp)
{
    ClassifyRows<1>(tp);
}
void MP_task_calcStructureDetection_Altstadt(TaskFuncParams tp)
{
    ClassifyRows<2>(tp);
}
void MP_task_calcStructureDetection_Beach(TaskFuncParams tp)
{
    ClassifyRows<3>(tp);
}
void MP_task_calcStructureDetection_Blumen(TaskFuncParams tp)
{
    ClassifyRows<4>(tp);
}
void MP_task_calcStructureDetection_Wald(TaskFuncParams tp)
{
    ClassifyRows<5>(tp);
}
void MP_task_calcStructureDetection_Wuste(TaskFuncParams tp)
{
    ClassifyRows<6>(tp);
}
void MP_task_calcStructureDetection_Schneeberg(TaskFuncParams tp)
{
    ClassifyRows<7>(tp);
}
void MP_task_calcStructureDetection_Sharpness(TaskFuncParams tp)
{
    ClassifyRows<8>(tp);
}
void MP_task_calcStructureDetection_Luminance(TaskFuncParams tp)
{
    ClassifyRows<9>(tp);
}
void MP_task_calcStructureDetection_Saturation(TaskFuncParams tp)
{
    ClassifyRows<10>(tp);
}

// Handles one whole plane in place rather than a slice of rows: ptr_a is the plane, ptr_c the blur
// parameters, and the size comes from the shared block.
void MP_task_blurStructurePlane(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    int16_t* plane = static_cast<int16_t*>(tp.ptr_a);
    const MP_Params* params = static_cast<const MP_Params*>(tp.ptr_c);
    // The single-threaded blurs keep their buffers to themselves, so the four planes run at once.
    if (MP::KernelPanorama())
        MP_BlurSignedShortBufferNoClip(v.width, v.height, plane, plane, 2, 2, params);
    else
        MP_BlurSignedShortBuffer(v.width, v.height, plane, plane, 2, 2, params);
}

void MP_task_showStructureDetection(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t first = static_cast<size_t>(y) * v.width;
        for (int x = 0; x < v.width; ++x)
        {
            const size_t i = first + x;
            int64_t sum[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k)
            {
                // With weight 1 a full mask gives 257, and 257 x 255 = 65535, so a colour byte of
                // 255 reaches exactly full scale. A half mask of 16384 gives 128 and thus 32640.
                // Overlapping masks add up and saturate in Clamp16.
                const int64_t a = MaskAmount(v.weight[k], v.planes[k][i]);
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] += v.colour[k][ch] * a;
            }
            for (int ch = 0; ch < 3; ++ch)
                v.target[i * 3 + ch] = Clamp16(sum[ch]);
        }
    }
}

// The target holds the processed image on entry and the blend on return, so a second run would
// blend again. Where all masks are 0, the source pixel comes back unchanged.
void MP_task_blendStructureDetection(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t first = static_cast<size_t>(y) * v.width;
        for (int x = 0; x < v.width; ++x)
        {
            const size_t i = first + x;
            int64_t m = 0;
            for (int k = 0; k < 4; ++k)
                m += static_cast<int64_t>(v.factor[k]) * static_cast<uint16_t>(v.planes[k][i]);
            // B is the 14-bit share of the target. Amount 1 under a full mask gives 16384 x 32767
            // >> 15 = 16383, one step short of 16384, so a target of 65535 over a source of 0
            // becomes 65531. Larger amounts push past the target, up to about twice the
            // difference; negative ones push away from it.
            const int64_t B = std::min<int64_t>(32767, m >> 15);
            for (int ch = 0; ch < 3; ++ch)
            {
                const int64_t s = v.source[i * 3 + ch];
                const int64_t t = v.target[i * 3 + ch];
                v.target[i * 3 + ch] = Clamp16((s * (16384 - B) + t * B) >> 14);
            }
        }
    }
}

// One amount for the whole picture, so the channels are walked as a flat array. The target is both
// input and output: source 1000, target 3000 and amount 0.5 (4096) give 1000 + (4096 x 2000 >> 13)
// = 2000. Amount 1 keeps the target exactly.
void MP_task_blendBufferIntensity(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const int64_t a = v.factor[0];
    const size_t first = static_cast<size_t>(tp.y_start) * v.width * 3;
    const size_t end = static_cast<size_t>(tp.y_end) * v.width * 3;
    for (size_t i = first; i < end; ++i)
    {
        const int64_t s = v.source[i];
        v.target[i] = Clamp16(s + ((a * (v.target[i] - s)) >> 13));
    }
}

// ---- drivers --------------------------------------------------------------------------------------------

void MP_calcStructureBuffer(const uint16_t* source, int width, int height, uint16_t* records)
{
    if (!ValidImage(source, records, width, height))
        return;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.width = width;
    v.height = height;
    v.source = source;
    v.records = records;
    TaskFuncParams tp;
    tp.vars = &v;
    MP::RunRowSlices(MP_task_calcStructureBuffer, tp, height);
}

// Runs analysis, classification and blur in that order and leaves four soft masks in the planes.
// The unnamed image parameter is not used. A kind outside 1..10 skips classification, so the
// planes come out of the clearing step empty.
void MP_calcStructureDetection(int kind, const uint16_t* source, uint16_t*, int width, int height,
                               int16_t* plane0, int16_t* plane1, int16_t* plane2, int16_t* plane3,
                               float amount)
{
    if (!source || !ValidPlanes(plane0, plane1, plane2, plane3) || width < 1 || height < 1)
        return;
    // MP_calcStructureBuffer takes this lock again on the same thread, so it has to be re-entrant.
    // Holding it across all steps keeps other drivers from overwriting TaskParams in between.
    MP::EngineLock lock;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The size is in bytes, hence the factor 2. If the request fails, the planes keep their
    // previous contents. Both ways out after this point go through MP_ClearBuffer.
    uint16_t* records =
        static_cast<uint16_t*>(MP::FilterScratch(static_cast<uint64_t>(pixels) * kFields * 2));
    if (!records)
    {
        MP_ClearBuffer();
        return;
    }
    MP_calcStructureBuffer(source, width, height, records);

    int16_t* planes[4] = {plane0, plane1, plane2, plane3};
    for (int16_t* p : planes)
        std::memset(p, 0, pixels * sizeof(int16_t));

    static constexpr TaskFunc kClassifiers[10] = {
        MP_task_calcStructureDetection_Landscape,  MP_task_calcStructureDetection_Altstadt,
        MP_task_calcStructureDetection_Beach,      MP_task_calcStructureDetection_Blumen,
        MP_task_calcStructureDetection_Wald,       MP_task_calcStructureDetection_Wuste,
        MP_task_calcStructureDetection_Schneeberg, MP_task_calcStructureDetection_Sharpness,
        MP_task_calcStructureDetection_Luminance,  MP_task_calcStructureDetection_Saturation};
    TaskParamsV& v = TaskParams;
    v.width = width;
    v.height = height;
    v.records = records;
    for (int k = 0; k < 4; ++k)
        v.planes[k] = planes[k];
    TaskFuncParams tp;
    tp.vars = &v;
    if (kind >= 1 && kind <= 10)
        MP::RunRowSlices(kClassifiers[kind - 1], tp, height);

    // Blur radius: 0.24 x the longer side x amount^1.5 (no blur for amounts that are not positive).
    const float shaped = amount > 0.0f ? std::pow(amount, 1.5f) * 0.5f : 0.0f;
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    // For a 4000 x 3000 picture and amount 0.25: 0.25^1.5 x 0.5 = 0.0625, and 4000 x 0.48 x 0.0625
    // = 120.
    params.p[0][0] = static_cast<float>(std::max(width, height)) * 0.48f * shaped;
    params.p[1][0] = 2.0f;
    tp.ptr_c = &params;
    for (int16_t* p : planes)
    {
        tp.ptr_a = p;
        C_AddTask(MP_task_blurStructurePlane, tp);
    }
    // params lives on this stack frame and the blur tasks read it through ptr_c, so the function
    // must not return before they finish.
    C_WaitTasks();
    MP_ClearBuffer();
}

// Replaces the whole target with the false-colour picture; neither its old contents nor the
// unnamed source image has any influence.
void MP_showStructureDetection(const uint16_t*, uint16_t* target, int width, int height,
                               const int16_t* plane0, const int16_t* plane1, const int16_t* plane2,
                               const int16_t* plane3, float weight0, float weight1, float weight2,
                               float weight3, int colour0, int colour1, int colour2, int colour3)
{
    if (!target || !ValidPlanes(plane0, plane1, plane2, plane3) || width < 1 || height < 1)
        return;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.width = width;
    v.height = height;
    v.target = target;
    SetPlanes(v, plane0, plane1, plane2, plane3);
    const float weights[4] = {weight0, weight1, weight2, weight3};
    const int colours[4] = {colour0, colour1, colour2, colour3};
    for (int k = 0; k < 4; ++k)
    {
        // 1.1968044e-07 is the float nearest 1 / (255 x 32767): a full mask at weight 1 gives 257.
        v.weight[k] = weights[k] * 1.1968044e-07f * 65536.0f;
        // Colours are packed as 0xRRGGBB: 0xFF8000 becomes 255, 128, 0. The top eight bits are
        // ignored.
        v.colour[k][0] = (colours[k] >> 16) & 0xFF;
        v.colour[k][1] = (colours[k] >> 8) & 0xFF;
        v.colour[k][2] = colours[k] & 0xFF;
    }
    TaskFuncParams tp;
    tp.vars = &v;
    MP::RunRowSlices(MP_task_showStructureDetection, tp, height);
}

// Expects the processed image in target and overwrites it. An amount of 0 brings the source back
// where that class alone covers a pixel, 1 keeps the processed value to within rounding.
void MP_blendStructureDetection(const uint16_t* source, uint16_t* target, int width, int height,
                                const int16_t* plane0, const int16_t* plane1, const int16_t* plane2,
                                const int16_t* plane3, float amount0, float amount1, float amount2,
                                float amount3)
{
    if (!ValidImage(source, target, width, height) || !ValidPlanes(plane0, plane1, plane2, plane3))
        return;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.width = width;
    v.height = height;
    v.source = source;
    v.target = target;
    SetPlanes(v, plane0, plane1, plane2, plane3);
    const float amounts[4] = {amount0, amount1, amount2, amount3};
    for (int k = 0; k < 4; ++k)
        v.factor[k] = Fixed(amounts[k], 16384.0f);
    TaskFuncParams tp;
    tp.vars = &v;
    MP::RunRowSlices(MP_task_blendStructureDetection, tp, height);
}

void MP_blendBufferIntensity(const uint16_t* source, uint16_t* target, int width, int height, float amount)
{
    if (!ValidImage(source, target, width, height))
        return;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.width = width;
    v.height = height;
    v.source = source;
    v.target = target;
    // Here 8192 stands for 1.0, matching the shift by 13 in the task; change the two together.
    v.factor[0] = Fixed(amount, 8192.0f);
    TaskFuncParams tp;
    tp.vars = &v;
    MP::RunRowSlices(MP_task_blendBufferIntensity, tp, height);
}

// For this view and the two below, records must come from MP_calcStructureBuffer with the same
// width and height, since the size isn't stored in them. The unnamed image parameter is not used.
void MP_showStructureLuminance(const uint16_t*, uint16_t* target, int width, int height,
                               const uint16_t* records)
{
    ShowField<LuminanceField>(target, width, height, records);
}

void MP_showStructureDetail(const uint16_t*, uint16_t* target, int width, int height, const uint16_t* records)
{
    ShowField<DetailField>(target, width, height, records);
}

void MP_showStructureChrominance(const uint16_t*, uint16_t* target, int width, int height,
                                 const uint16_t* records)
{
    ShowField<ChrominanceField>(target, width, height, records);
}
