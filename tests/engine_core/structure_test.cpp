// Structure detection: the analysis against a direct evaluation with wrapped neighbours, every
// classifier against a second reading of the class tables (plane by plane, bit for bit, at 1, 2 and 8
// pool threads), hand-checked pixels with their gates, the mask blur's panorama wrap, the false-colour
// view and the two blends in their fixed-point arithmetic, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "MP_calc.h"
#include "engine_test_support.h"
#include "scheme/MP_filter_scheme.h"

namespace structure_test
{
namespace
{
using testsupport::FlatImage;
using testsupport::Image;
using Plane = std::vector<int16_t>;

// Scoped override of the pool's thread count. The member initialiser reads the old count before
// the constructor body sets the new one, and the destructor puts it back, so a loop body can
// declare one and leave no setting behind for the next pass or test.
class ThreadCount
{
public:
    explicit ThreadCount(int n) : m_saved(MP_UI_GetIdealThreadCount()) { MP_UI_SetIdealThreadCount(n); }
    ~ThreadCount() { MP_UI_SetIdealThreadCount(m_saved); }

private:
    int m_saved;
};

// The same save, set and restore pattern for the global panorama flag. It has to be a named local,
// because a temporary would restore the old mode at the end of its own statement, before the call
// under test.
struct Panorama
{
    explicit Panorama(int on) : saved(MP_UI_GetPanoramaMode()) { MP_UI_SetPanoramaMode(on); }
    ~Panorama() { MP_UI_SetPanoramaMode(saved); }
    int saved;
};

// Fills interleaved RGB from a 32-bit linear congruential generator, where unsigned overflow is
// the intended modulus. The upper 16 bits are taken because the low bits of such a generator
// repeat after short periods. The same seed gives the same image, so a failure can be reproduced.
Image RandomImage(int w, int h, uint32_t seed)
{
    Image img(static_cast<size_t>(w) * h * 3);
    for (auto& v : img)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(seed >> 16);
    }
    return img;
}

// Patches of colours near the reference colours (with some noise) so every class gets pixels.
Image SceneImage(int w, int h, uint32_t seed)
{
    // Byte values, brought to 16 bits with a factor of 257, since 255 * 257 = 65535. Black, white,
    // near-white and dark grey are there besides the strong colours, so the luminance terms meet
    // both ends of their range.
    static const int colours[][3] = {{109, 144, 180}, {10, 121, 222},  {144, 190, 55},  {148, 174, 114},
                                     {147, 147, 147}, {139, 147, 156}, {188, 134, 107}, {245, 67, 34},
                                     {254, 23, 14},   {207, 150, 2},   {160, 149, 132}, {240, 240, 245},
                                     {30, 30, 30},    {151, 83, 188},  {0, 0, 0},       {255, 255, 255}};
    Image img(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Patches are 4x4 pixels, and each patch row starts five entries further on in the
            // table. At 40x28 the first three patch rows cover entries 0-9, 5-14 and 10-15, so all
            // 16 colours occur. A much smaller image does not reach them all.
            const int* c = colours[((y / 4) * 5 + x / 4) % 16];
            for (int ch = 0; ch < 3; ++ch)
            {
                seed = seed * 1664525u + 1013904223u;
                // The noise lies in -1024..1024. The factor (x + y) % 3 below leaves a third of
                // the pixels at the exact colour and moves the others by up to 1024 or 2048. The
                // remainder is cast to int first, because subtracting from an unsigned value would
                // wrap.
                const int noise = static_cast<int>((seed >> 16) % 2049) - 1024;
                // Without the clamp, noise on the black and white patches would wrap to the
                // opposite end of the 16-bit range.
                img[(static_cast<size_t>(y) * w + x) * 3 + ch] =
                    static_cast<unsigned short>(std::clamp(c[ch] * 257 + noise * ((x + y) % 3), 0, 65535));
            }
        }
    return img;
}

// ---- the analysis, evaluated directly ------------------------------------------------------------------

std::vector<uint16_t> ReferenceRecords(const Image& img, int w, int h)
{
    // Luminance with wrapped coordinates. Adding w before the remainder turns x = -1 into w - 1,
    // which is enough for the one-pixel reach used here. In a 1x1 image all neighbours are the
    // pixel itself. The integer division truncates, and the weights 1, 2, 1 over 4 keep the result
    // within 65535.
    auto lum = [&](int x, int y)
    {
        x = (x + w) % w;
        y = (y + h) % h;
        const unsigned short* p = &img[(static_cast<size_t>(y) * w + x) * 3];
        return (p[0] + 2 * p[1] + p[2]) / 4;
    };
    // Five values per pixel: luminance, detail and the three components of the colour direction.
    // The tests below index the records with this stride of 5.
    std::vector<uint16_t> rec(static_cast<size_t>(w) * h * 5);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int l = lum(x, y);
            // Sum of absolute luminance differences to the neighbours, those sharing an edge
            // counted twice and diagonal ones once. The centre adds nothing. The largest sum is (4
            // * 2 + 4 * 1) * 65535 = 786420, which is the divisor in the detail value.
            int S = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    S += (dx == 0 || dy == 0 ? 2 : 1) * std::abs(lum(x + dx, y + dy) - l);
            uint16_t* r = &rec[(static_cast<size_t>(y) * w + x) * 5];
            r[0] = static_cast<uint16_t>(l);
            r[1] = static_cast<uint16_t>(std::min(65535.0f, std::sqrt(S / 786420.0f) * 65535.0f));
            const unsigned short* p = &img[(static_cast<size_t>(y) * w + x) * 3];
            // Each factor is converted to float before multiplying, because 65535 squared does not
            // fit in a 32-bit int.
            const float q = float(p[0]) * p[0] + float(p[1]) * p[1] + float(p[2]) * p[2];
            // Dividing by the vector length removes brightness, so a dark and a bright pixel of
            // one hue get nearly the same direction. Black has no length to divide by and takes
            // the grey value 37836 instead. The order of the float operations matters, since the
            // results are truncated and compared exactly.
            for (int c = 0; c < 3; ++c)
                r[2 + c] = q > 0.0f ? static_cast<uint16_t>(p[c] * (1.0f / std::sqrt(q)) * 65535.0f) : 37836;
        }
    return rec;
}

// ---- the classes, read a second time from their tables ------------------------------------------

struct RefColour
{
    // The colour is in bytes but is compared as a direction, its length over 255 being close to 1.
    // lr is the luminance at which Lm peaks, and it must stay below 1 because Lm divides by 1 -
    // lr.
    int r, g, b;
    float lr;
};
using Refs = std::vector<RefColour>;

// One analysis record scaled to 0..1: luminance L, detail c and colour direction n.
struct P
{
    float L, c, n[3];
};

// Tent function: 1 at v = a, falling in a straight line to 0 at distance w and negative beyond.
// The tables mostly pair a with the larger of a and 1 - a as width, so the score reaches 0 at the
// far end of the range: Tri(v, 0.15, 0.85) is 0 at v = 1 and about 0.82 at v = 0.
float Tri(float v, float a, float w)
{
    return 1.0f - std::fabs(a - v) / w;
}
// Colour match: 1 for the same direction, less by the distance over the square root of 2, which is
// the distance between two perpendicular unit vectors.
float M(const P& p, const RefColour& r)
{
    const float d[3] = {p.n[0] - r.r / 255.0f, p.n[1] - r.g / 255.0f, p.n[2] - r.b / 255.0f};
    return 1.0f - std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * 0.70710677f;
}
// Tent around the reference luminance that reaches 0 at L = 1. With lr = 0.5 it is also 0 at
// black. With a higher lr it turns negative in the dark: for lr = 0.7 it is 0 at L = 0.4 and about
// -1.33 at L = 0.
float Lm(const P& p, float lr)
{
    return 1.0f - std::fabs(lr - p.L) / (1.0f - lr);
}
float Mid(const P& p)
{
    return 1.0f - 2.0f * std::fabs(0.5f - p.L);
}
// All three pairs are compared, so no two components may differ by t or more. The limit applies to
// the normalised direction and therefore does not depend on brightness.
bool Neutral(const P& p, float t)
{
    return std::fabs(p.n[0] - p.n[1]) < t && std::fabs(p.n[0] - p.n[2]) < t && std::fabs(p.n[1] - p.n[2]) < t;
}

const Refs kBlue = {{109, 144, 180, 0.5f}, {10, 121, 222, 0.5f}, {2, 58, 241, 0.5f}};
const Refs kGreen = {{144, 190, 55, 0.5f}, {148, 174, 114, 0.5f}, {154, 164, 122, 0.5f}};
const Refs kGrey = {{147, 147, 147, 0.5f}};
const Refs kGreys = {{147, 147, 147, 0.5f}, {139, 147, 156, 0.5f}};
// The first colour is listed twice with luminance peaks 0.7 and 0.6. Since the best score over the
// references counts, this widens the accepted brightness range rather than counting the colour
// double.
const Refs kWarm = {{188, 134, 107, 0.7f}, {188, 134, 107, 0.6f}, {245, 67, 34, 0.5f}};
const Refs kBlossom = {{254, 23, 14, 0.5f}, {207, 150, 2, 0.6f}};

// The first list is taken by value, so appending to it leaves the shared constant tables
// unchanged.
Refs Join(Refs a, const Refs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One class of one scene kind. The gate is asked once per pixel, and the score is then evaluated
// for each reference colour with the largest result kept.
struct ClassRule
{
    std::function<bool(const P&)> gate;
    Refs refs;
    std::function<float(const P&, const RefColour&)> score;
};

// The outer index is kind - 1 and the inner index is the plane number. The order of the three
// rules therefore decides which plane a class is written to and, on equal scores, which class
// wins.
std::vector<std::vector<ClassRule>> SceneRules()
{
    auto greenGate = [](const P& p) { return p.n[1] > 0.8f * p.n[0] && p.n[1] > p.n[2]; };
    auto blueGate = [](const P& p) { return p.n[2] > p.n[0] && p.n[2] > p.n[1]; };
    auto none = [](const P&) { return true; };
    auto notNeutral = [](const P& p) { return !Neutral(p, 0.1f); };
    // Builds the common score of colour match times luminance tent times detail tent. The
    // parameters are captured by value because the returned function outlives this call.
    auto mlt = [](float a, float w)
    { return [a, w](const P& p, const RefColour& r) { return M(p, r) * Lm(p, r.lr) * Tri(p.c, a, w); }; };
    // The added grey peaks at luminance 0.9, where Lm has a half-width of only 0.1. It scores
    // above 0 only for luminance above 0.8, so mid and dark greys gain nothing from it.
    const Refs blueGrey = Join(kBlue, {{147, 147, 147, 0.9f}});
    return {
        {{greenGate, kGreen,
          [](const P& p, const RefColour& r)
          { return 2.0f * (M(p, r) - 0.5f) * Lm(p, r.lr) * Tri(p.c, 0.15f, 0.85f); }},
         {blueGate, kBlue, mlt(0.05f, 0.95f)},
         {[](const P& p) { return Neutral(p, 0.1f); }, kGreys,
          [](const P& p, const RefColour& r) {
              // The match is stretched so that 0.25 becomes 0 and 1 stays 1. The larger of the two
              // luminance tents keeps bright greys in play: at L = 1 Mid gives 0, while the tent
              // around 0.8 still gives 0.75.
              return (M(p, r) - 0.25f) / 0.75f * std::max(Mid(p), Tri(p.L, 0.8f, 0.8f)) *
                     Tri(p.c, 0.1f, 0.9f);
          }}},
        {{blueGate, kBlue, mlt(0.05f, 0.95f)},
         {[](const P& p) { return p.n[0] > p.n[1] && p.n[0] > p.n[2]; }, kWarm, mlt(0.15f, 0.85f)},
         {[](const P& p) { return Neutral(p, 0.1f); }, kGrey,
          [](const P& p, const RefColour& r)
          {
              return (M(p, r) - 0.25f) / 0.75f *
                     std::max({Tri(p.L, 0.9f, 0.9f), Mid(p), Tri(p.L, 0.7f, 0.7f)}) * (1.0f - p.c);
          }}},
        {{[](const P& p) { return p.n[0] > 0.95f * p.n[1] && p.n[0] > p.n[2]; },
          {{160, 149, 132, 0.7f}, {190, 135, 105, 0.5f}, {165, 160, 113, 0.8f}},
          [](const P& p, const RefColour& r)
          { return 4.0f * (M(p, r) - 0.75f) * Lm(p, r.lr) * Tri(p.c, 0.15f, 0.85f); }},
         {[](const P& p) { return p.n[0] < p.n[2] && p.n[1] < p.n[2]; }, kBlue, mlt(0.05f, 0.95f)},
         {[](const P& p) { return Neutral(p, 0.15f) && p.n[0] < p.n[2]; }, kGreys,
          [](const P& p, const RefColour& r)
          {
              // Two detail tents are combined by their maximum, so both smooth areas near 0.1 and
              // rougher ones near 0.3 can score fully.
              return (M(p, r) - 0.25f) / 0.75f * std::max(Mid(p), Tri(p.L, 0.8f, 0.8f)) *
                     std::max(Tri(p.c, 0.3f, 0.7f), Tri(p.c, 0.1f, 0.9f));
          }}},
        {{blueGate, kBlue, mlt(0.05f, 0.95f)},
         {notNeutral, Join(kBlossom, {{151, 83, 188, 0.5f}, {180, 160, 86, 0.5f}}), mlt(0.1f, 0.9f)},
         {[](const P& p) { return p.n[1] > 0.8f * p.n[0] && p.n[2] < p.n[1]; }, kGreen,
          [](const P& p, const RefColour& r) { return M(p, r) * Mid(p) * (1.0f - p.c); }}},
        {{greenGate,
          {{144, 190, 55, 0.5f},
           {144, 190, 55, 0.2f},
           {148, 174, 114, 0.5f},
           {154, 164, 122, 0.5f},
           {180, 160, 86, 0.6f}},
          [](const P& p, const RefColour& r) { return M(p, r) * Lm(p, r.lr) * (1.0f - p.c); }},
         {notNeutral, Join(kBlossom, {{215, 116, 75, 0.4f}}), mlt(0.1f, 0.9f)},
         {none, blueGrey, mlt(0.05f, 0.95f)}},
        {{[](const P& p) { return p.n[0] > p.n[1] && p.n[0] > p.n[2]; }, kWarm, mlt(0.15f, 0.85f)},
         {greenGate, kGreen,
          [](const P& p, const RefColour& r)
          { return 2.0f * (M(p, r) - 0.5f) * Lm(p, r.lr) * Tri(p.c, 0.15f, 0.85f); }},
         {none, blueGrey, mlt(0.05f, 0.95f)}},
        {{[](const P& p) { return Neutral(p, 0.15f); }, kGreys,
          [](const P& p, const RefColour& r)
          {
              return std::max(0.0f, (M(p, r) - 0.25f) / 0.75f) *
                     std::max({Tri(p.L, 0.3f, 0.7f), Mid(p), Tri(p.L, 0.8f, 0.8f)}) * Tri(p.c, 0.1f, 0.9f);
          }},
         {[](const P& p) { return p.n[2] > 1.2f * p.n[0] && p.n[2] > 1.2f * p.n[1]; }, kBlue,
          [](const P& p, const RefColour& r) { return M(p, r) * Mid(p) * (1.0f - p.c); }},
         {greenGate, kGreen,
          [](const P& p, const RefColour& r) { return 4.0f * (M(p, r) - 0.75f) * Mid(p) * (1.0f - p.c); }}},
    };
}

// The planes a pixel goes to (bit k = plane k), before the blur.
int ReferenceClass(int kind, const uint16_t* rec)
{
    // Member order matters in this aggregate: luminance, detail, then the three direction
    // components, in the order of the record.
    const P p{
        rec[0] / 65535.0f, rec[1] / 65535.0f, {rec[2] / 65535.0f, rec[3] / 65535.0f, rec[4] / 65535.0f}};
    // Starting from 0 means a negative score cannot win, and a class whose gate is closed stays at
    // 0, below the 0.05 threshold.
    float s[3] = {0, 0, 0};
    if (kind >= 1 && kind <= 7)
    {
        // Built on first use and kept, since this function runs once per pixel.
        static const std::vector<std::vector<ClassRule>> rules = SceneRules();
        for (int k = 0; k < 3; ++k)
        {
            const ClassRule& rule = rules[kind - 1][k];
            if (!rule.gate(p))
                continue;
            for (const RefColour& r : rule.refs)
                s[k] = std::max(s[k], rule.score(p, r));
        }
        // A class needs at least 0.05 and must not be beaten by either of the others. On a tie the
        // lowest plane number is returned, so the scene kinds yield exactly one bit. When no class
        // qualifies, bit 3 marks the no-class plane.
        for (int k = 0; k < 3; ++k)
            if (s[k] >= 0.05f && s[k] >= s[(k + 1) % 3] && s[k] >= s[(k + 2) % 3])
                return 1 << k;
        return 8;
    }
    if (kind == 8)
    {
        // The common factor does not change which of the three tents is largest, only how easily
        // they pass the 0.05 threshold. The 0.001 keeps the division defined for black, where the
        // factor becomes 1000.
        const float k = 1.0f / (p.L + 0.001f);
        s[0] = Tri(p.c, 0.2f, 0.8f) * k;
        s[1] = Tri(p.c, 0.1f, 0.9f) * k;
        s[2] = Tri(p.c, 0.05f, 0.95f) * k;
    }
    else if (kind == 9)
    {
        const float l = p.L + 0.001f;
        s[0] = Tri(l, 0.75f, 0.75f);
        s[1] = Tri(l, 0.4f, 0.6f);
        s[2] = Tri(l, 0.15f, 0.85f);
    }
    else if (kind == 10)
    {
        // Distance of the direction from grey over the square root of 2, used as a saturation
        // measure. It is close to 0 for neutral pixels, black included, because black is recorded
        // with the grey direction.
        const float g = 147 / 255.0f;
        const float d[3] = {p.n[0] - g, p.n[1] - g, p.n[2] - g};
        const float sat = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / 1.4142135f;
        s[0] = Tri(sat, 0.24f, 0.76f);
        s[1] = Tri(sat, 0.12f, 0.88f);
        s[2] = Tri(sat, 0.06f, 0.94f);
    }
    else
        return 0;
    // Unlike the scene kinds, these three collect all planes that share the top score, so a pixel
    // can set several bits. It can also set none, as there is no fallback to plane 3 here.
    int bits = 0;
    for (int k = 0; k < 3; ++k)
        if (s[k] >= 0.05f && s[k] >= s[(k + 1) % 3] && s[k] >= s[(k + 2) % 3])
            bits |= 1 << k;
    return bits;
}

struct Planes
{
    // The fill value lets a test tell a plane that was written with zeros from one that was not
    // touched at all.
    explicit Planes(int w, int h, int16_t fill = 0) : p(4, Plane(static_cast<size_t>(w) * h, fill)) {}
    std::vector<Plane> p;
    // Plane bits of pixel i.
    int Bits(size_t i) const
    {
        // Only meaningful for masks that were not blurred: a sample must be 0 or 32767. Anything
        // else fails the test and leaves its bit clear.
        int b = 0;
        for (int k = 0; k < 4; ++k)
            if (p[k][i] == 32767)
                b |= 1 << k;
            else
                EXPECT_EQ(p[k][i], 0) << "plane " << k << " pixel " << i;
        return b;
    }
};

// Runs the detection with the planes prefilled with 1234, so a sample the engine skips shows up in
// Bits. The default amount of 0 keeps the masks hard. The target gets a marker colour to check
// that detection writes only to the planes.
Planes Detect(int kind, const Image& img, int w, int h, float amount = 0.0f)
{
    Planes planes(w, h, 1234);
    Image target = FlatImage(w, h, 1, 2, 3);
    MP_calcStructureDetection(kind, img.data(), target.data(), w, h, planes.p[0].data(), planes.p[1].data(),
                              planes.p[2].data(), planes.p[3].data(), amount);
    EXPECT_EQ(target, FlatImage(w, h, 1, 2, 3)) << "the target is not touched";
    return planes;
}

struct StructureTest : ::testing::Test
{
    void SetUp() override { testsupport::InitEngineOnce(); }
};

// ---- analysis -------------------------------------------------------------------------------------------

TEST_F(StructureTest, AnalysisMatchesTheDirectEvaluationWithWrappedNeighbours)
{
    // The small sizes stress the wrapping: at 1x1 a pixel is its own neighbour on all sides, and
    // at width 2 the left and right neighbours are the same pixel. Eight threads also exceed the
    // number of rows there.
    const int sizes[][2] = {{1, 1}, {2, 3}, {17, 9}, {64, 33}};
    for (const auto& s : sizes)
        for (int threads : {1, 2, 8})
        {
            ThreadCount tc(threads);
            const int w = s[0], h = s[1];
            SCOPED_TRACE(::testing::Message() << w << "x" << h << " threads " << threads);
            const Image img = RandomImage(w, h, static_cast<uint32_t>(w * 31 + h));
            std::vector<uint16_t> rec(static_cast<size_t>(w) * h * 5, 7);
            MP_calcStructureBuffer(img.data(), w, h, rec.data());
            EXPECT_EQ(rec, ReferenceRecords(img, w, h));
        }
}

TEST_F(StructureTest, AnalysisEdgeValues)
{
    // Black: no direction, recorded as grey (65535 / sqrt 3), and grey is its nearest reference colour.
    {
        const Image black = FlatImage(3, 2, 0, 0, 0);
        std::vector<uint16_t> rec(3 * 2 * 5);
        MP_calcStructureBuffer(black.data(), 3, 2, rec.data());
        for (size_t i = 0; i < rec.size(); i += 5)
            EXPECT_EQ(std::vector<uint16_t>(rec.begin() + i, rec.begin() + i + 5),
                      (std::vector<uint16_t>{0, 0, 37836, 37836, 37836}));
        // The same grey direction written by hand, to show that the replacement for black lies
        // nearer to the neutral reference than to the listed colours, including the bluish grey.
        const P p{0, 0, {37836 / 65535.0f, 37836 / 65535.0f, 37836 / 65535.0f}};
        const float grey = M(p, kGrey[0]);
        for (const Refs& set : {kBlue, kGreen, kWarm, kBlossom, Refs{{139, 147, 156, 0.5f}}})
            for (const RefColour& r : set)
                EXPECT_GT(grey, M(p, r));
    }
    // One flat colour: detail 0 everywhere, the border pixels included.
    {
        const Image flat = FlatImage(7, 5, 40000, 1000, 22222);
        std::vector<uint16_t> rec(7 * 5 * 5);
        MP_calcStructureBuffer(flat.data(), 7, 5, rec.data());
        for (size_t i = 0; i < rec.size(); i += 5)
            EXPECT_EQ(rec[i + 1], 0);
    }
    // White among black with wrapping: the largest S gives 65535, and a pixel in the opposite corner
    // sees the white one as its diagonal neighbour across both borders.
    {
        Image img = FlatImage(5, 4, 0, 0, 0);
        for (int c = 0; c < 3; ++c)
            img[(3 * 5 + 4) * 3 + c] = 65535; // last row, last column
        std::vector<uint16_t> rec(5 * 4 * 5);
        MP_calcStructureBuffer(img.data(), 5, 4, rec.data());
        // All eight neighbours are black, so S is 12 * 65535 = 786420 and the ratio under the root
        // is 1.
        EXPECT_EQ(rec[(3 * 5 + 4) * 5 + 1], 65535);
        // A single diagonal white neighbour gives S = 65535, one twelfth of the maximum, so the
        // detail is 65535 / sqrt(12), truncated to 18918. A neighbour sharing an edge counts twice
        // and gives 26754.
        const uint16_t corner = static_cast<uint16_t>(std::sqrt(65535 / 786420.0f) * 65535.0f);
        EXPECT_EQ(rec[1], corner);                          // (0, 0): north-west neighbour
        EXPECT_EQ(rec[(3 * 5 + 0) * 5 + 1] > corner, true); // (0, 3): west neighbour counts twice
        EXPECT_EQ(rec[(1 * 5 + 2) * 5 + 1], 0);             // (2, 1) has no white neighbour
    }
}

// ---- classification ----------------------------------------------------------------------------------

TEST_F(StructureTest, EveryKindMatchesTheClassTables)
{
    const int w = 40, h = 28;
    const Image scene = SceneImage(w, h, 99);
    const Image noise = RandomImage(w, h, 5);
    for (const Image* img : {&scene, &noise})
    {
        const std::vector<uint16_t> rec = ReferenceRecords(*img, w, h);
        for (int kind = 1; kind <= 10; ++kind)
        {
            std::vector<int> want(static_cast<size_t>(w) * h);
            int seen = 0;
            for (size_t i = 0; i < want.size(); ++i)
            {
                // The expected classes come from the reference records, not from the engine's
                // analysis, so this comparison covers both stages together.
                want[i] = ReferenceClass(kind, &rec[i * 5]);
                seen |= want[i];
            }
            // Only the scene image is required to fill all four planes. This guards the test
            // itself, since a class without pixels would match trivially.
            if (img == &scene && kind <= 7)
            {
                EXPECT_EQ(seen, 15) << "the scene image has pixels of every class of kind " << kind;
            }
            for (int threads : {1, 2, 8})
            {
                ThreadCount tc(threads);
                SCOPED_TRACE(::testing::Message() << "kind " << kind << " threads " << threads);
                const Planes planes = Detect(kind, *img, w, h);
                int mismatches = 0;
                for (size_t i = 0; i < want.size(); ++i)
                {
                    const int bits = planes.Bits(i);
                    // The scene kinds must put each pixel in exactly one plane. Kinds 8 to 10 are
                    // exempt, because ties and empty results are allowed there.
                    if (kind <= 7)
                    {
                        EXPECT_TRUE(bits == 1 || bits == 2 || bits == 4 || bits == 8) << "pixel " << i;
                    }
                    // Differences are counted and checked once per run, so a broken rule gives one
                    // number instead of a message per pixel.
                    mismatches += bits != want[i];
                }
                EXPECT_EQ(mismatches, 0);
            }
        }
    }
}

// One hand-checked flat colour per class: the reference colours at their luminance land in their
// class; colours that fail a gate fall through.
TEST_F(StructureTest, HandCheckedPixelsAndGates)
{
    struct Case
    {
        int kind;
        int r, g, b;
        int plane;
        const char* why;
    };
    // Several gates can be open at once, and then the score decides. For {228, 232, 242} in kind 3
    // the blue gate opens as well, but at L = 0.92 its luminance factor is only about 0.17, while
    // the grey class scores about 0.74 and wins plane 2.
    const Case cases[] = {
        {1, 144, 190, 55, 0, "vegetation"},
        {1, 10, 121, 222, 1, "sky"},
        {1, 147, 147, 147, 2, "neutral grey"},
        {1, 255, 0, 0, 3, "red passes no gate"},
        {2, 109, 144, 180, 0, "sky"},
        {2, 188, 134, 107, 1, "warm stone"},
        {2, 150, 150, 150, 2, "grey"},
        {2, 40, 200, 40, 3, "green passes no gate"},
        {3, 190, 135, 105, 0, "sand"},
        {3, 10, 121, 222, 1, "sea and sky"},
        {3, 228, 232, 242, 2, "surf and clouds: neutral below 0.15 and bluish"},
        {3, 150, 150, 150, 3, "plain grey fails the bluish gate"},
        {4, 10, 121, 222, 0, "sky"},
        {4, 254, 23, 14, 1, "blossom"},
        {4, 144, 190, 55, 2, "foliage"},
        {4, 128, 128, 128, 3, "neutral: no blossom, no foliage"},
        {5, 144, 190, 55, 0, "forest"},
        {5, 254, 23, 14, 1, "blossom"},
        {5, 10, 121, 222, 2, "sky (no gate)"},
        {6, 188, 134, 107, 0, "sand and rock"},
        {6, 144, 190, 55, 1, "vegetation"},
        {6, 10, 121, 222, 2, "sky (no gate)"},
        {7, 230, 230, 230, 0, "snow"},
        {7, 109, 144, 180, 1, "sky: blue 1.25 times green"},
        {7, 144, 190, 55, 2, "vegetation"},
        {7, 130, 150, 170, 3, "blue only 1.13 times green, not neutral below 0.15"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ": " << c.why);
        // On a flat image the detail is 0, so the outcome rests on colour and luminance alone and
        // is the same for all 12 pixels.
        const Image img = FlatImage(4, 3, c.r * 257, c.g * 257, c.b * 257);
        const Planes planes = Detect(c.kind, img, 4, 3);
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(planes.Bits(i), 1 << c.plane);
        // The reference is held to the same hand-made expectations. Otherwise an error shared by
        // the class tables here and the engine would go unnoticed.
        const std::vector<uint16_t> rec = ReferenceRecords(img, 4, 3);
        EXPECT_EQ(ReferenceClass(c.kind, rec.data()), 1 << c.plane);
    }
}

TEST_F(StructureTest, RelativeKindsTieOrTakeNoPlane)
{
    // A black pixel whose only brighter neighbour is diagonal has S = that neighbour's luminance;
    // detail 10023 scores planes 0 and 1 of the sharpness kind equally.
    int v = 0;
    // The tents Tri(c, 0.2, 0.8) and Tri(c, 0.1, 0.9) cross at c = 0.26 / 1.7 = 0.15294, which is
    // 10023 of 65535, with both at about 0.941. The loop finds the first luminance whose truncated
    // detail is that value, and the assertion after it stops the test if there is none.
    while (v < 65536 && static_cast<int>(std::sqrt(v / 786420.0f) * 65535.0f) != 10023)
        ++v;
    ASSERT_LT(v, 65536);
    Image img = FlatImage(5, 5, 0, 0, 0);
    for (int c = 0; c < 3; ++c)
        img[(2 * 5 + 2) * 3 + c] = static_cast<unsigned short>(v);
    const Planes tie = Detect(8, img, 5, 5);
    // Pixel (3, 3) is black and touches the bright centre only diagonally. The third tent gives
    // about 0.89 there, so just planes 0 and 1 are set.
    EXPECT_EQ(tie.Bits(3 * 5 + 3), 1 | 2);
    EXPECT_EQ(tie.Bits(2 * 5 + 2), ReferenceClass(8, &ReferenceRecords(img, 5, 5)[(2 * 5 + 2) * 5]));

    // Full detail: every sharpness score is 0, so no plane.
    Image spike = FlatImage(3, 3, 0, 0, 0);
    for (int c = 0; c < 3; ++c)
        spike[4 * 3 + c] = 65535;
    // Index 4 is the centre of the 3x3 image. Its detail is 1, where all three sharpness tents
    // end, so none reaches the threshold.
    EXPECT_EQ(Detect(8, spike, 3, 3).Bits(4), 0);
}

TEST_F(StructureTest, UnknownKindLeavesFourZeroPlanes)
{
    const Image img = SceneImage(12, 8, 3);
    // Values on both sides of the valid range 1..10. The planes come in filled with 1234, so the
    // zeros must really be written, and the nonzero amount checks that the blur leaves them at
    // zero.
    for (int kind : {0, 11, -3})
    {
        const Planes planes = Detect(kind, img, 12, 8, 0.5f);
        for (const Plane& p : planes.p)
            EXPECT_EQ(p, Plane(12 * 8, 0));
    }
}

// ---- mask blur ------------------------------------------------------------------------------------------

TEST_F(StructureTest, MaskBlurWrapsOnlyInPanoramaMode)
{
    // Vegetation in the first four columns, red (no class) elsewhere, kind 1: plane 0 is the stripe.
    const int w = 48, h = 10;
    Image img = FlatImage(w, h, 255 * 257, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 4; ++x)
        {
            unsigned short* p = &img[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = 144 * 257;
            p[1] = 190 * 257;
            p[2] = 55 * 257;
        }
    // Radius 48 x 0.48 x 0.5 = 11.52 at amount 1: two passes of radius 5 reach ten columns.
    for (int mode : {0, 1})
        for (int threads : {1, 8})
        {
            Panorama pano(mode);
            ThreadCount tc(threads);
            Planes planes(w, h);
            Image target = img;
            MP_calcStructureDetection(1, img.data(), target.data(), w, h, planes.p[0].data(),
                                      planes.p[1].data(), planes.p[2].data(), planes.p[3].data(), 1.0f);
            // Sampled in a middle row at column 47. That is 44 columns from the stripe inside the
            // image, far beyond the blur's reach, but directly next to column 0 once the edges
            // wrap.
            const int16_t lastColumn = planes.p[0][5 * w + w - 1];
            if (mode)
                EXPECT_GT(lastColumn, 0);
            else
                EXPECT_EQ(lastColumn, 0);
            // Columns 3 and 4 lie on either side of the stripe's edge. These checks hold in both
            // modes and show that the blur ran at all, without which the zero in the last column
            // would prove nothing.
            EXPECT_GT(planes.p[0][5 * w + 4], 0);     // softened beyond the stripe
            EXPECT_LT(planes.p[0][5 * w + 3], 32767); // and inside it
            EXPECT_GT(planes.p[3][5 * w + 3], 0);     // the no-class plane creeps in
        }
}

TEST_F(StructureTest, WholeDriverGivesTheSameMasksAtEveryThreadCount)
{
    const int w = 37, h = 23;
    const Image img = SceneImage(w, h, 17);
    for (int mode : {0, 1})
        for (int kind : {1, 5, 9})
        {
            Panorama pano(mode);
            std::vector<Plane> first;
            for (int threads : {1, 2, 8})
            {
                ThreadCount tc(threads);
                const Planes planes = Detect(kind, img, w, h, 0.6f);
                // The single-thread run comes first and sets the standard for the others. The
                // masks are compared sample by sample, blurred values included, so a seam between
                // bands of work would show.
                if (first.empty())
                    first = planes.p;
                else
                    EXPECT_EQ(planes.p, first)
                        << "kind " << kind << " panorama " << mode << " threads " << threads;
            }
        }
}

TEST_F(StructureTest, MissingScratchBufferChangesNothing)
{
    const Image img = SceneImage(10, 6, 1);
    Planes planes(10, 6, 77);
    Image target = FlatImage(10, 6, 5, 6, 7);
    // The failure setting is global and has no guard object here, so it is switched on right
    // before the one call and reset right after it, ahead of the checks. The fill value 77 then
    // shows that the planes were neither cleared nor partly written.
    MP::SetFilterAllocFailure(0);
    MP_calcStructureDetection(1, img.data(), target.data(), 10, 6, planes.p[0].data(), planes.p[1].data(),
                              planes.p[2].data(), planes.p[3].data(), 0.5f);
    MP::SetFilterAllocFailure(-1);
    for (const Plane& p : planes.p)
        EXPECT_EQ(p, Plane(60, 77));
    EXPECT_EQ(target, FlatImage(10, 6, 5, 6, 7));
}

// ---- show and blends -------------------------------------------------------------------------------------

std::vector<Plane> RandomPlanes(int w, int h, uint32_t seed)
{
    std::vector<Plane> p(4, Plane(static_cast<size_t>(w) * h));
    for (Plane& plane : p)
        for (auto& v : plane)
        {
            seed = seed * 1664525u + 1013904223u;
            // The remainder keeps the samples in 0..32767, the non-negative half of int16_t. This
            // is the range of masks, and the reads through uint16_t below depend on it.
            v = static_cast<int16_t>((seed >> 16) % 32768);
        }
    return p;
}

TEST_F(StructureTest, FalseColourView)
{
    // A full mask at weight 1 and byte 255 is 65535.
    {
        Planes full(3, 2);
        full.p[0].assign(6, 32767);
        Image target = FlatImage(3, 2, 9, 9, 9);
        // The first argument is null, as the view is built from masks, weights and colours alone.
        // A full mask at weight 1 becomes the factor 257, so byte 255 gives 65535 and byte 128
        // gives 32896. The other planes are zero, so the green passed for plane 1 adds nothing.
        MP_showStructureDetection(nullptr, target.data(), 3, 2, full.p[0].data(), full.p[1].data(),
                                  full.p[2].data(), full.p[3].data(), 1.0f, 1.0f, 1.0f, 1.0f, 0xFF8000,
                                  0x00FF00, 0, 0);
        EXPECT_EQ(target, FlatImage(3, 2, 65535, 128 * 257, 0));
    }
    const int w = 23, h = 17;
    const std::vector<Plane> p = RandomPlanes(w, h, 8);
    // The weight 2.5 pushes the sum past 65535 where the masks are strong, which exercises the
    // saturation.
    const float weights[4] = {1.0f, 0.5f, 2.5f, 0.25f};
    const int colours[4] = {0xFF0000, 0x20C040, 0x0000FF, 0x808080};
    Image want(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p[0].size(); ++i)
        for (int ch = 0; ch < 3; ++ch)
        {
            long long sum = 0;
            for (int k = 0; k < 4; ++k)
            {
                // The factor is truncated to an integer for each plane before the colour byte is
                // applied. Truncating the finished sum instead would give different low bits and
                // fail the exact comparison.
                const int a =
                    static_cast<int>(weights[k] * 1.1968044e-07f * 65536.0f * static_cast<uint16_t>(p[k][i]));
                // Colours are packed as 0xRRGGBB, so the shift is 16, 8 and 0 for channels 0, 1
                // and 2.
                sum += ((colours[k] >> (16 - 8 * ch)) & 0xFF) * static_cast<long long>(a);
            }
            want[i * 3 + ch] = static_cast<unsigned short>(std::min(65535LL, sum));
        }
    for (int threads : {1, 2, 8})
    {
        ThreadCount tc(threads);
        Image target(want.size(), 0);
        MP_showStructureDetection(nullptr, target.data(), w, h, p[0].data(), p[1].data(), p[2].data(),
                                  p[3].data(), weights[0], weights[1], weights[2], weights[3], colours[0],
                                  colours[1], colours[2], colours[3]);
        EXPECT_EQ(target, want) << threads << " threads";
    }
}

TEST_F(StructureTest, ClassBlendInFourteenBits)
{
    const int w = 19, h = 13;
    const std::vector<Plane> p = RandomPlanes(w, h, 4);
    const Image source = RandomImage(w, h, 1);
    const Image target0 = RandomImage(w, h, 2);
    struct Case
    {
        float a[4];
    };
    const Case cases[] = {{{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{0.3f, 0.7f, 0.25f, 1.5f}}, {{1, 1, 1, 1}}};
    for (const Case& c : cases)
    {
        Image want = target0;
        for (size_t i = 0; i < p[0].size(); ++i)
        {
            long long m = 0;
            // The weights become 14-bit integers by truncation, 0.3 turning into 4915, and each
            // multiplies its 15-bit mask. The sum is kept in 64 bits.
            for (int k = 0; k < 4; ++k)
                m += static_cast<long long>(static_cast<int>(c.a[k] * 16384.0f)) *
                     static_cast<uint16_t>(p[k][i]);
            // Shifting by 15 removes the mask scale and leaves a blend factor where 16384 means
            // fully target. One full mask at weight 1 gives 16383, a hair short of that. Several
            // planes together can go higher, up to the cap of 32767.
            const long long B = std::min(32767LL, m >> 15);
            for (int ch = 0; ch < 3; ++ch)
            {
                // Above 16384 the source weight is negative and the result extrapolates past the
                // target, so it can leave the 16-bit range on either side. The clamp has to follow
                // the shift.
                const long long v = (source[i * 3 + ch] * (16384 - B) + target0[i * 3 + ch] * B) >> 14;
                want[i * 3 + ch] = static_cast<unsigned short>(std::clamp(v, 0LL, 65535LL));
            }
        }
        if (c.a[0] == 0 && c.a[1] == 0 && c.a[2] == 0 && c.a[3] == 0)
        {
            ASSERT_EQ(want, source);
        }
        for (int threads : {1, 2, 8})
        {
            ThreadCount tc(threads);
            // The blend works in place, with the target as both input and output, so each run
            // needs a fresh copy.
            Image target = target0;
            MP_blendStructureDetection(source.data(), target.data(), w, h, p[0].data(), p[1].data(),
                                       p[2].data(), p[3].data(), c.a[0], c.a[1], c.a[2], c.a[3]);
            EXPECT_EQ(target, want) << threads << " threads";
        }
    }
}

TEST_F(StructureTest, BlendIntensityInThirteenBits)
{
    const int w = 21, h = 11;
    const Image source = RandomImage(w, h, 6);
    const Image target0 = RandomImage(w, h, 7);
    for (float amount : {0.0f, 1.0f, 0.3f, 1.7f, -0.4f})
    {
        Image want(target0.size());
        // Truncation is toward zero: 0.3 gives 2457 and -0.4 gives -3276. Amounts outside 0..1
        // extrapolate, which the clamp below brings back into range.
        const long long a = static_cast<int>(8192.0f * amount);
        for (size_t i = 0; i < want.size(); ++i)
        {
            const long long s = source[i];
            // The shift rounds down, also for negative products, where a division would round
            // toward zero. With a = 2457 a difference of -1 gives -1, while a difference of +1
            // gives 0.
            want[i] =
                static_cast<unsigned short>(std::clamp(s + ((a * (target0[i] - s)) >> 13), 0LL, 65535LL));
        }
        if (amount == 0.0f)
        {
            // The two end points check the formula itself: amount 0 must return the source and
            // amount 1 the untouched target, without rounding loss.
            ASSERT_EQ(want, source);
        }
        if (amount == 1.0f)
        {
            ASSERT_EQ(want, target0);
        }
        for (int threads : {1, 2, 8})
        {
            ThreadCount tc(threads);
            Image target = target0;
            MP_blendBufferIntensity(source.data(), target.data(), w, h, amount);
            EXPECT_EQ(target, want) << "amount " << amount << ", " << threads << " threads";
        }
    }
}

TEST_F(StructureTest, AnalysisPreviews)
{
    const int w = 6, h = 4;
    const Image img = RandomImage(w, h, 12);
    const std::vector<uint16_t> rec = ReferenceRecords(img, w, h);
    Image lum(w * h * 3), det(w * h * 3), chr(w * h * 3);
    // The previews read only the records, so the image argument is null. Luminance and detail are
    // copied to all three channels as grey, while the direction components go to red, green and
    // blue unscaled.
    MP_showStructureLuminance(nullptr, lum.data(), w, h, rec.data());
    MP_showStructureDetail(nullptr, det.data(), w, h, rec.data());
    MP_showStructureChrominance(nullptr, chr.data(), w, h, rec.data());
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(lum[i * 3 + c], rec[i * 5 + 0]);
            EXPECT_EQ(det[i * 3 + c], rec[i * 5 + 1]);
            EXPECT_EQ(chr[i * 3 + c], rec[i * 5 + 2 + c]);
        }
}
} // namespace
} // namespace structure_test
