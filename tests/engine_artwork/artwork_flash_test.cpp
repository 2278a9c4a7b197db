// The lightning bolt, the lens flare and the lens glow: run by name on tiny shapes, their failures,
// and their pictures against references written from the formulas.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "artwork_light_support.h"
#include "filters/artwork/MP_filter_flash.h"

namespace artwork_flash_test
{
using namespace ftest;
using lighttest::Lcg;
using lighttest::RoundTrip;
using lighttest::Store;

namespace
{
// Rows 0 to 5 are the sliders, row 6 holds the bolt line as x1, y1, x2, y2 in fractions of the
// picture, and row 7 holds the colour in columns 2 to 4. The variation 0.004 gives int(1000 *
// 0.004) = 4 reseeds. The aura in row 3 is 0.5, so a test that wants the bolt alone has to set
// that row to 0.
void FlashSetup(MP_Params* P)
{
    Sliders(P, {0.25f, 0.75f, 0.6f, 0.5f, 0.5f, 0.004f});
    const float line[4] = {0.3f, 0.1f, 0.6f, 0.9f};
    std::memcpy(P->p[6], line, sizeof(line));
    P->p[7][2] = 0.31f;
    P->p[7][3] = 0.31f;
    P->p[7][4] = 0.35f;
}

// Both lens filters read the same rows, so one setup serves both: sliders in rows 0 to 4, the
// light position as fractions of the picture in row 5, the colour in row 6 from column 2.
void LensSetup(MP_Params* P, float lx, float ly)
{
    Sliders(P, {0.6f, 0.5f, 0.5f, 0.2f, 0.3f});
    P->p[5][0] = lx;
    P->p[5][1] = ly;
    P->p[6][2] = 0.9f;
    P->p[6][3] = 0.9f;
    P->p[6][4] = 0.7f;
}

// The order matters: the slider range test picks these entries by index and pairs them with 6, 5
// and 5 slider rows.
const Driver kLightDrivers[] = {
    {"MP_calcPixelFlash", FlashSetup},
    {"MP_calcPixelLensFlare", [](MP_Params* P) { LensSetup(P, 0.75f, 0.35f); }},
    {"MP_calcPixelLensGlow", [](MP_Params* P) { LensSetup(P, 0.3f, 0.6f); }},
};

class LightFilters : public FilterTest
{
protected:
    void TearDown() override
    {
        // The aura test ends with a failing blur still installed. Dropping it here keeps it from
        // reaching the next test, even when an ASSERT left the test early.
        MP::SetFlashAuraBlur(nullptr);
        FilterTest::TearDown();
    }
};

// ---- bolt reference ---------------------------------------------------------------------------------

// The bolt drawn from the formulas on its own generator, with the aura at 0 (no blur, no aura pass).
struct RefBolt
{
    int W, H;
    // s is the square root of the preview scaling factor. The path runs in coordinates multiplied
    // by s and is divided by s again when a disc is placed. S is twice the dynamics slider and
    // scales the random sideways push.
    float s, S;
    float col[3];
    std::vector<float> plane;
    // One generator serves the main bolt and its branches, so a single extra or missing draw
    // shifts everything after it. Its state also survives a run, which is why each comparison
    // needs a fresh RefBolt.
    Lcg rng{0x12345678u};
    // Number of Draw calls currently nested, the main bolt included. It limits the recursion, so
    // both exits of Draw have to count it down.
    int active = 0;
    int bolts = 0;

    // Maps 15 random bits to the range -1 to just under 1: 0 gives -1, 16384 gives 0 and 32767
    // gives 16383/16384.
    float U() { return static_cast<float>((rng.Next() & 0x7FFF) - 16384) * (1.0f / 16384.0f); }

    // Walks one bolt from (x, y), stamping a soft disc of radius R per step, while the energy e
    // falls from E by dec. acc starts at start and grows by inc per step as the branch chance;
    // (bx, by) is the step the path is pulled back to. Branches are drawn by recursion into the
    // same plane.
    void Draw(bool main, float R, float E, float dec, float start, float inc, float x, float y, float bx,
              float by)
    {
        ++active;
        ++bolts;
        // A bolt too weak or too thin ends here without drawing a random number, but it has
        // already been counted in bolts.
        if (E < 0.001f || R <= 0.0f)
        {
            --active;
            return;
        }
        // Truncating loses no pixel: for R = 2.75 the loop reaches 2, and an offset of 3 would
        // fail the d >= 1 test anyway. At R = 1 only the centre pixel is painted.
        const int ri = static_cast<int>(R);
        float e = E, acc = start, sx = bx, sy = by;
        while (e >= 0.001f)
        {
            // The main bolt fades in over its first 5 percent of energy. At e = E the factor is 0,
            // and at e = 0.95 E it is 0.05 E * e / (0.05 E) = e, so it joins the plain brightness
            // without a jump. Branches start at full brightness.
            const float k = (main && e > 0.95f * E) ? (E - e) * e / (0.05f * E) : e;
            const int cx = static_cast<int>(x * (1.0f / s)), cy = static_cast<int>(y * (1.0f / s));
            for (int j = -ri; j <= ri; ++j)
                for (int i = -ri; i <= ri; ++i)
                {
                    const int px = cx + i, py = cy + j;
                    if (px < 0 || py < 0 || px >= W || py >= H)
                        continue;
                    // d is the squared distance over the squared radius, so it runs from 0 at the
                    // centre to 1 at the rim.
                    const float d = static_cast<float>(i * i + j * j) / (R * R);
                    if (d >= 1.0f)
                        continue;
                    // The falloff is (1 - d) to the fourth power: at d = 0.5 a disc adds 1/16 of
                    // its centre value. Overlapping discs add up in the plane, and the limit to 1
                    // comes only when the source is added.
                    const float t2 = (1.0f - d) * (1.0f - d);
                    const float w = t2 * t2 * k;
                    for (int c = 0; c < 3; ++c)
                        plane[(static_cast<size_t>(py) * W + px) * 3 + c] += w * col[c];
                }
            x += sx;
            y += sy;
            // Two separate statements fix the order of the draws. Inside one expression the
            // language would leave it open which call runs first.
            const float u1 = U();
            const float u2 = U();
            const float amp = 0.5f * e + 0.5f;
            // The position has already moved by the old step; this sets the next one. Without
            // noise the step drifts towards (bx, by) by an eighth of the difference each time, so
            // the bolt wanders but keeps its direction. The noise weakens with the energy, from
            // amp 1 at e = 1 to about 0.5 at the end.
            sx = 0.875f * (sx + 0.5f * u1 * amp * S * s) + 0.125f * bx;
            sy = 0.875f * (sy + 0.5f * u2 * amp * S * s) + 0.125f * by;
            e -= dec;
            acc += inc;
            // The depth test comes first, so at 300 nested bolts no random number is drawn here.
            // The chance follows acc: with an increment of 7e-5, after 200 steps acc is 0.014, the
            // threshold is 458 and the chance about 1.4 percent.
            if (active <= 299 && (rng.Next() & 0x7FFF) < static_cast<int>(32767.0f * acc))
            {
                // The factor lies between 0.5 and 0.75 and scales both radius and energy. Each
                // generation is therefore weaker than its parent, which ends the recursion.
                const float f = static_cast<float>(rng.Next() & 0x7FFF) / 32767.0f * 0.25f + 0.5f;
                // The branch is drawn to its end before the parent goes on, taking its random
                // numbers in between. It sets off halfway between the base step and the current
                // one, loses a fixed 0.001 energy per step and counts its own branch chance from
                // start again.
                Draw(false, R * f, e * f, 0.001f, start, inc, x, y, (bx + sx) / 2.0f, (by + sy) / 2.0f);
            }
        }
        --active;
    }
};

// Output of the bolt filter with the aura at 0 for the source img: both passes, as the formulas say.
Image ReferenceFlash(const Image& img, int W, int H, const MP_Params* P, RefBolt* bolt)
{
    // The caller passes a newly made RefBolt: the plane is cleared below, but the generator and
    // the counters carry on from where they stand. The line needs a length above 0, because L is a
    // divisor.
    const float psf = P->previewscalingfactor;
    bolt->W = W;
    bolt->H = H;
    bolt->s = sqrtf(psf);
    bolt->S = 2.0f * P->p[4][0];
    for (int c = 0; c < 3; ++c)
        bolt->col[c] = P->p[7][2 + c];
    bolt->plane.assign(static_cast<size_t>(W) * H * 3, 0.0f);
    // The variation slider counts in thousandths: 0.017 gives 17 reseeds, and 0 leaves the
    // starting seed of RefBolt in use.
    const int reseeds = static_cast<int>(1000.0f * P->p[5][0]);
    for (int i = 0; i < reseeds; ++i)
    {
        const int a = bolt->rng.Next(), b = bolt->rng.Next();
        // The new seed takes 15 bits of the first draw as bits 16 to 30 and 15 bits of the second
        // as bits 0 to 14, so swapping a and b would give another bolt.
        bolt->rng = Lcg(static_cast<uint32_t>(((a & 0x7FFF) << 16) + (b & 0x7FFF)));
    }
    const float s = bolt->s;
    // Stretches the line a little past the borders: 0 becomes -0.02, 0.5 stays 0.5 and 1 becomes
    // 1.02, each then multiplied by s.
    auto m = [s](float c) { return (1.04f * c - 0.02f) * s; };
    const float x1 = m(P->p[6][0]), y1 = m(P->p[6][1]), x2 = m(P->p[6][2]), y2 = m(P->p[6][3]);
    const float dx = (x2 - x1) * W, dy = (y2 - y1) * H;
    const float L = sqrtf(dx * dx + dy * dy);
    // One step is 0.707 s long and costs 0.5 s / L energy. An energy of 0.75 thus lasts 1.5 L / s
    // steps, about 1.06 times the line length before the wandering; an energy of 1 reaches about
    // 1.41 times.
    bolt->Draw(true, (1.0f + 15.0f * P->p[0][0]) * psf, P->p[1][0], 0.5f * s / L, 0.0f,
               7e-5f * powf(P->p[2][0], 1.5f), x1 * W, y1 * H, dx * 0.70710677f * s / L,
               dy * 0.70710677f * s / L);
    Image out(img.size());
    for (size_t i = 0; i < img.size(); ++i)
    {
        // The first pass limits to 65535 and truncates. With the aura at 0 the second pass adds
        // nothing, yet it converts the stored value once more, which can cost another level; hence
        // the RoundTrip.
        const float v = bolt->plane[i] + static_cast<float>(img[i]) * kInv;
        const unsigned short first =
            v > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
        out[i] = RoundTrip(first);
    }
    return out;
}

// ---- lens reference ---------------------------------------------------------------------------------

struct RefElement
{
    // t places the element on the line from the light source (0) through the picture centre (1)
    // and beyond; negative values lie on the far side of the light. size scales the radius, r, g
    // and b are weights, rho is the share of the brightness the rays modulate, and type selects
    // the falloff in ReferenceLens.
    float t, size, r, g, b, rho;
    int type;
};

// With the light at x = 0.75 of the width, the element with t = 0.55 sits at 0.75 + 0.55 * (0.5 -
// 0.75) = 0.6125 of it.
const RefElement kRefFlare[20] = {
    {-0.72f, 0.11f, 0.12f, 0.12f, 0.26f, 0.5f, 3}, {-0.55f, 0.04f, 0.12f, 0.28f, 0.16f, 0.2f, 2},
    {-0.3f, 0.15f, 0.16f, 0.15f, 0.1f, 0.2f, 1},   {0.0f, 2.0f, 0.8f, 0.8f, 0.8f, 1.0f, 2},
    {0.0f, 2.0f, 0.8f, 0.8f, 0.8f, 0.0f, 5},       {0.0f, 0.43f, 0.08f, 0.04f, 0.04f, 0.3f, 4},
    {0.55f, 0.1f, 0.1f, 0.1f, 0.26f, 0.5f, 3},     {0.6f, 0.2f, 0.12f, 0.12f, 0.26f, 0.5f, 3},
    {0.65f, 0.13f, 0.15f, 0.2f, 0.25f, 0.5f, 3},   {0.9f, 0.11f, 0.18f, 0.17f, 0.12f, 0.5f, 3},
    {1.05f, 0.01f, 0.1f, 0.3f, 0.1f, 0.2f, 2},     {1.2f, 0.02f, 0.1f, 0.2f, 0.1f, 0.2f, 2},
    {1.38f, 0.12f, 0.18f, 0.17f, 0.12f, 0.5f, 3},  {1.53f, 0.17f, 0.18f, 0.17f, 0.12f, 0.5f, 3},
    {1.58f, 0.08f, 0.18f, 0.17f, 0.12f, 0.5f, 3},  {1.82f, 0.09f, 0.08f, 0.14f, 0.06f, 0.5f, 3},
    {1.85f, 0.04f, 0.06f, 0.08f, 0.16f, 0.2f, 2},  {2.3f, 0.28f, 0.19f, 0.17f, 0.04f, 0.5f, 3},
    {2.7f, 0.5f, 0.1f, 0.1f, 0.1f, 0.3f, 4},       {3.3f, 0.9f, 0.09f, 0.05f, 0.03f, 0.3f, 4},
};
// Both elements sit on the light source with the same radius: one fully modulated by the rays (rho
// 1), the other free of them (rho 0).
const RefElement kRefGlow[2] = {{0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2},
                                {0.0f, 2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 5}};

struct LensCase
{
    bool flare;
    // raysSlider goes only to the filter and rays only to the reference. A wrong conversion from
    // slider to ray count therefore shows up as different pictures.
    float intensity, size, form, raysSlider, strength, lx, ly;
    float rays; // the ray count the slider must give
    float r, g, b;
};

// A rim profile: it climbs from 0 at u = 0 to 1 at u = 0.9 and drops back to 0 at u = 1. So u =
// 0.45 and u = 0.95 both give 0.5.
float RimW(float u)
{
    return u < 0.9f ? u / 0.9f : 1.0f - (u - 0.9f) * 10.0f;
}

// Every element tested at every pixel: the element lists and column bounds of the tasks only skip
// elements that cannot cover a pixel.
Image ReferenceLens(const Image& img, int W, int H, const LensCase& c)
{
    const RefElement* table = c.flare ? kRefFlare : kRefGlow;
    const int count = c.flare ? 20 : 2;
    const float I = c.flare ? 2.0f * c.intensity : c.intensity;
    const float px = c.lx * W, py = c.ly * H;
    const float cx = 0.5f * W - px, cy = 0.5f * H - py;
    const float half = 0.5f * std::min<float>(W, H);
    // The exponent of the superellipse: form 0 gives 0.4, a star with inward curves; 0.5 gives 2,
    // a circle; 1 gives 3.6, nearly a square.
    const float e = (0.5f + (c.form - 0.5f) * 0.8f) * 4.0f;
    // The small offset keeps the length above 0 for a black colour. Only the direction of the
    // colour is used, so black acts as grey and a darker tone of the same hue is hardly dimmer.
    const float n0 = c.r + 0.001f, n1 = c.g + 0.001f, n2 = c.b + 0.001f;
    const float len = sqrtf(n0 * n0 + n1 * n1 + n2 * n2);
    const float dir[3] = {n0 / len, n1 / len, n2 / len};
    Image out(img.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const size_t at = (static_cast<size_t>(y) * W + x) * 3;
            float sum[3] = {img[at] * kInv, img[at + 1] * kInv, img[at + 2] * kInv};
            for (int k = 0; k < count; ++k)
            {
                const RefElement& el = table[k];
                const float X = px + el.t * cx, Y = py + el.t * cy;
                // S is the reach along the axes in pixels. For a 45 x 34 picture half is 17, so an
                // element of size 2 reaches 34 pixels at slider 0.5.
                const float S = half * el.size * 2.0f * c.size;
                const float P = powf(S, e);
                const float Q = P > 0.0f ? 1.0f / P : 1.0f;
                // Inner limit of the type 4 rings, at 0.85 of the reach. At form 0.5 the profile
                // is already 0 there, but at form 0 it would still be bright, and this limit is
                // what cuts the ring off.
                const float Z = (c.flare && el.type == 4) ? powf(0.85f * S, e) : 0.0f;
                const float dx = X - x, dy = Y - y;
                const float D = powf(std::fabs(dx), e) + powf(std::fabs(dy), e);
                // Only the flare has the lower test. With Z = 0 it drops just the pixel exactly on
                // the element centre, where D is 0; the glow paints that pixel.
                if (!(D < P) || (c.flare && !(D > Z)))
                    continue;
                // f is 1 at the centre and 0 at the edge. For a circle it falls linearly with the
                // distance, since sqrt(D / P) is then distance / S.
                const float f = 1.0f - sqrtf(D * Q);
                const float ray = sinf(atan2f(dy, dx) * c.rays);
                // At strength 0 the ray term stays at 0.5, so an element with rho 1 gets half its
                // brightness rather than all of it. At strength 1 it swings between 0 and full.
                const float v = ((c.strength * ray * 0.5f + 0.5f) * el.rho + (1.0f - el.rho)) * f;
                float w = 0.0f;
                if (el.type == 1)
                    w = RimW(1.0f - v);
                else if (el.type == 2)
                    w = v * v;
                else if (el.type == 3)
                    w = RimW(1.0f - sqrtf(sqrtf(v * v * v)));
                else if (el.type == 4)
                {
                    const float u = 1.0f - v;
                    if (u < 0.9f)
                        continue;
                    // A narrow ring: 0 at u = 0.9, 1 at 0.95 and 0 again at 1.
                    w = u < 0.95f ? (u - 0.9f) * 20.0f : 1.0f - (u - 0.95f) * 20.0f;
                }
                else
                    w = (v * v) * (v * v);
                const float weights[3] = {el.r, el.g, el.b};
                // Elements are added in table order. Float sums depend on that order, and the test
                // compares exact bytes.
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] += w * (weights[ch] * I * dir[ch]);
            }
            for (int ch = 0; ch < 3; ++ch)
                out[at + ch] = Store(sum[ch]);
        }
    return out;
}

ParamsPtr LensParams(const LensCase& c)
{
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {c.intensity, c.size, c.form, c.raysSlider, c.strength});
    P->p[5][0] = c.lx;
    P->p[5][1] = c.ly;
    P->p[6][2] = c.r;
    P->p[6][3] = c.g;
    P->p[6][4] = c.b;
    return P;
}

const char* LensName(bool flare)
{
    return flare ? "MP_calcPixelLensFlare" : "MP_calcPixelLensGlow";
}
} // namespace

TEST_F(LightFilters, SameBytesForEveryThreadCountInPlaceAndApart)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {33, 70}};
    ExpectSameBytesEverywhere(kLightDrivers, shapes);
}

TEST_F(LightFilters, FailedAllocationGivesMinusOneAndLeavesDestUntouched)
{
    // Per driver: the result when its first, second, ... buffer is refused.
    struct Case
    {
        const char* name;
        std::vector<int> results;
    };
    // The names have to match kLightDrivers, or P would keep the plain MakeParams values. A filter
    // that gains a buffer needs one more entry in its list.
    const Case cases[] = {
        {"MP_calcPixelFlash", {-1, -1}},
        {"MP_calcPixelLensFlare", {-1}},
        {"MP_calcPixelLensGlow", {-1}},
    };
    const int w = 12, h = 9;
    for (const Case& c : cases)
    {
        // The loop goes one round past the list. For the flash, rounds 0 and 1 refuse its two
        // buffers, and round 2 has to succeed, which shows that no further buffer is requested.
        for (size_t at = 0; at <= c.results.size(); ++at)
        {
            ParamsPtr P = MakeParams();
            for (const Driver& d : kLightDrivers)
                if (std::string(d.name) == c.name)
                    d.setup(P.get());
            Image src = Noise(w, h, 3), dst(src.size(), 4321);
            MP::SetFilterAllocFailure(static_cast<int>(at));
            const int rc = RunKernel(c.name, src, dst, w, h, P.get());
            // Switched off before the checks, so the refusal does not outlast the run it is meant
            // for.
            MP::SetFilterAllocFailure(-1);
            if (at < c.results.size())
            {
                EXPECT_EQ(rc, c.results[at]) << c.name << " allocation " << at;
                EXPECT_EQ(dst, Image(src.size(), 4321)) << c.name << " allocation " << at;
            }
            else
            {
                EXPECT_EQ(rc, 0) << c.name;
            }
        }
    }
}

TEST_F(LightFilters, FlashMatchesTheBoltDrawnFromTheFormulas)
{
    // Aura 0 leaves source + bolt; the reference draws the bolt on its own generator, so the
    // reseeding and the order of the draws in every step (u1, u2, branch test, branch factor, the
    // whole branch) have to be the filter's to give the same bytes.
    struct Case
    {
        int w, h;
        float breite, energie, teilung, dynamik, variation;
        float line[4];
        float psf;
    };
    const Case cases[] = {
        {48, 40, 0.25f, 0.75f, 0.2f, 0.5f, 0.0f, {0.5f, 0.1f, 0.5f, 0.8f}, 1.0f},
        {48, 40, 0.1f, 1.0f, 1.0f, 0.9f, 0.017f, {0.05f, 0.05f, 0.95f, 0.9f}, 1.0f},
        {64, 30, 0.0f, 1.0f, 1.0f, 1.0f, 0.123f, {0.9f, 0.2f, 0.1f, 0.7f}, 1.0f},
        {40, 40, 0.3f, 0.8f, 0.7f, 0.3f, 0.5f, {0.2f, 0.9f, 0.8f, 0.1f}, 0.5f},
        // Long bolts: the branch chance grows with every step, so these branch.
        {200, 24, 0.1f, 1.0f, 1.0f, 0.7f, 0.05f, {0.0f, 0.5f, 1.0f, 0.5f}, 1.0f},
        {200, 24, 0.1f, 1.0f, 1.0f, 0.7f, 0.321f, {1.0f, 0.2f, 0.0f, 0.8f}, 1.0f},
        {160, 40, 0.2f, 0.9f, 1.0f, 1.0f, 0.777f, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
    };
    // Counts runs with at least one branch. Without it the comparison could pass while the
    // branching code was not exercised at all.
    int branched = 0;
    for (const Case& c : cases)
        for (int threads : {1, 3})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.breite, c.energie, c.teilung, 0.0f, c.dynamik, c.variation});
            std::memcpy(P->p[6], c.line, sizeof(c.line));
            P->p[7][2] = 0.31f;
            P->p[7][3] = 0.25f;
            P->p[7][4] = 0.45f;
            P->previewscalingfactor = c.psf;
            const Image src = Noise(c.w, c.h, 11);
            RefBolt bolt;
            const Image expected = ReferenceFlash(src, c.w, c.h, P.get(), &bolt);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel("MP_calcPixelFlash", in, out, c.w, c.h, P.get()), 0);
            EXPECT_EQ(out, expected) << "variation " << c.variation << " threads " << threads;
            EXPECT_NE(out, Image(src.size(), 0));
            if (bolt.bolts > 1)
                ++branched;
        }
    EXPECT_GT(branched, 0) << "no case drew a branch";
}

TEST_F(LightFilters, FlashIsRepeatableAndOneVariationStepChangesTheBolt)
{
    const int w = 40, h = 32;
    auto run = [&](float variation)
    {
        ParamsPtr P = MakeParams();
        FlashSetup(P.get());
        P->p[5][0] = variation;
        Image src = Constant(w, h, 3000, 3000, 3000), dst(src.size());
        // EXPECT instead of ASSERT, because ASSERT returns without a value and the lambda returns
        // an image.
        EXPECT_EQ(RunKernel("MP_calcPixelFlash", src, dst, w, h, P.get()), 0);
        return dst;
    };
    // 0.2 gives 200 reseeds and 0.201 gives 201, so a single extra reseed has to change the
    // picture.
    const Image a = run(0.2f);
    EXPECT_EQ(run(0.2f), a);
    EXPECT_NE(run(0.201f), a);
}

TEST_F(LightFilters, FlashWithoutBoltGivesTheSourceThroughTwoRoundTrips)
{
    // "Energie" below 0.001, a line of length 0, and a bolt of one disc: the first disc of the main
    // bolt has brightness 0, so even that draws nothing.
    struct Case
    {
        const char* what;
        float energie;
        float line[4];
    };
    const Case cases[] = {
        {"no energy", 0.0009f, {0.5f, 0.1f, 0.5f, 0.8f}},
        {"zero-length line", 0.75f, {0.4f, 0.4f, 0.4f, 0.4f}},
        {"single disc", 0.001f, {0.5f, 0.1f, 0.5f, 0.8f}},
    };
    const int w = 128, h = 171; // every level at least once
    const Image src = lighttest::Ramp(w, h);
    Image expected(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        expected[i] = RoundTrip(RoundTrip(src[i]));
    // Two fixed results check the expectation itself: the double conversion must really lose a
    // level here, or the comparison below would say nothing about the second pass.
    EXPECT_EQ(expected[257], 256);
    EXPECT_EQ(expected[261], 260);
    for (const Case& c : cases)
    {
        ParamsPtr P = MakeParams();
        FlashSetup(P.get());
        P->p[1][0] = c.energie;
        std::memcpy(P->p[6], c.line, sizeof(c.line));
        Image in = src, out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelFlash", in, out, w, h, P.get()), 0) << c.what;
        EXPECT_EQ(out, expected) << c.what;
    }
}

TEST_F(LightFilters, FlashAuraIsTheBlurredBoltThirteenTimesTheSliderAndAFailingBlurFailsTheFilter)
{
    struct Seen
    {
        int calls = 0, k = -1, passes = -1;
    };
    // Static, so that the lambda can reach it without a capture and still convert to a plain
    // function pointer. The assignment below clears what an earlier repetition of the test left
    // behind.
    static Seen seen;
    seen = Seen{};
    const int w = 40, h = 30;
    ParamsPtr P = MakeParams();
    FlashSetup(P.get());
    P->p[3][0] = 0.6f;
    P->previewscalingfactor = 0.8f;

    // A blur that keeps the plane: the aura pass then adds 13 * 0.6 times the plain bolt.
    MP::SetFlashAuraBlur(
        [](int k, int passes, int, int, float*, float*, int, int)
        {
            ++seen.calls;
            seen.k = k;
            seen.passes = passes;
            return 0;
        });
    Image src(static_cast<size_t>(w) * h * 3, 0), withAura(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelFlash", src, withAura, w, h, P.get()), 0);
    EXPECT_EQ(seen.calls, 1);
    // 30 * 0.45 * 0.6 * 0.8 = 6.48, truncated to 6; 0.6 is the aura slider and 0.8 the preview
    // scaling factor.
    EXPECT_EQ(seen.k, static_cast<int>(30.0f * 0.45f * 0.6f * 0.8f));
    EXPECT_EQ(seen.passes, 8);
    ParamsPtr Q = CopyParams(P.get());
    Q->p[3][0] = 0.0f;
    Image bolt(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelFlash", src, bolt, w, h, Q.get()), 0);
    int brighter = 0;
    for (size_t i = 0; i < src.size(); ++i)
    {
        // On black the bolt alone is b = plane (truncated); with the aura it is about 8.8 b.
        EXPECT_GE(withAura[i], bolt[i]);
        // The factor is 1 + 13 * 0.6 = 8.8. Below 5000 the product stays under 44000 and is not
        // clipped; above 100 the truncation is small against the value. For a bolt value of 1000
        // the check accepts 8800 plus or minus 186.
        if (bolt[i] > 100 && bolt[i] < 5000)
        {
            EXPECT_NEAR(withAura[i], 8.8 * bolt[i], 0.02 * 8.8 * bolt[i] + 10) << i;
            ++brighter;
        }
    }
    // Proves that the loop above compared at least one pixel.
    EXPECT_GT(brighter, 0);

    // A blur that fails: no picture with an unblurred aura, and dest as it was.
    MP::SetFlashAuraBlur([](int, int, int, int, float*, float*, int, int) { return -1; });
    Image dst(src.size(), 777);
    EXPECT_EQ(RunKernel("MP_calcPixelFlash", src, dst, w, h, P.get()), -1);
    EXPECT_EQ(dst, Image(src.size(), 777));
}

TEST_F(LightFilters, FlashReportsItsPhasesInOrder)
{
    const int w = 24, h = 20;
    ParamsPtr P = MakeParams();
    FlashSetup(P.get());
    Image src = Noise(w, h, 5), dst(src.size());
    ::testing::internal::CaptureStdout();
    const int rc =
        MP_UI_executeKernel("MP_calcPixelFlash", w, h, src.data(), dst.data(), 6, 6, P.get(), 3, 0.2f, 0.5f);
    // The capture is ended before the ASSERT, so a failing run does not leave stdout redirected.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    std::vector<std::string> phases;
    // Each line: the milliseconds as "%8.2f", " ms ", the phase, "\r".
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
    {
        const size_t ms = l.find(" ms ");
        if (ms == std::string::npos || l.empty() || l.back() != '\r')
            continue;
        const std::string number = l.substr(0, ms);
        const size_t dot = number.find('.');
        EXPECT_GE(number.size(), 8u) << l;
        EXPECT_TRUE(dot != std::string::npos && number.size() - dot == 3) << l;
        // Cuts off the four characters of " ms " and the closing "\r". With " ms " at position 8
        // and a line of 25 characters, 12 remain, the length of "Clear Buffer".
        phases.push_back(l.substr(ms + 4, l.size() - ms - 5));
    }
    const std::vector<std::string> expected = {"Clear Buffer", "Calc Streaks", "Add Streaks to Image",
                                               "gauss-soften Aura", "Add Aura to Image"};
    EXPECT_EQ(phases, expected) << out;
    // Progress runs from the start value 0.2 over a range of 0.5: the four posts stand for 0.1,
    // 0.2, 0.9 and 1.0 of the work.
    const float want[] = {0.25f, 0.3f, 0.65f, 0.7f};
    ASSERT_EQ(Posts().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Posts()[i].category, 3u);
        EXPECT_FLOAT_EQ(Posts()[i].value, want[i]);
    }
}

TEST_F(LightFilters, FlashCancelledLeavesDestAsItWas)
{
    const int w = 20, h = 16;
    ParamsPtr P = MakeParams();
    FlashSetup(P.get());
    Image src = Noise(w, h, 9), dst(src.size(), 55);
    MP_UI_SetIsCalculatingCancelRequest(1);
    // Cancelling is not an error: the result is 0, and only the untouched dest tells that nothing
    // was drawn.
    EXPECT_EQ(RunKernel("MP_calcPixelFlash", src, dst, w, h, P.get()), 0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(dst, Image(src.size(), 55));
}

TEST_F(LightFilters, LensPicturesMatchTheElementFormulas)
{
    // The ray count each "Strahlen" value must give is written out: 50 for both at 1, 26 for the
    // flare (rounded) and 26.5 for the glow at 0.5.
    const LensCase cases[] = {
        {true, 0.6f, 0.5f, 0.5f, 0.15f, 0.2f, 0.75f, 0.35f, 10.0f, 1.0f, 1.0f, 1.0f},
        {true, 0.4f, 0.3f, 0.0f, 1.0f, 0.8f, 0.2f, 0.7f, 50.0f, 0.9f, 0.6f, 0.3f},
        {true, 0.9f, 0.7f, 1.0f, 0.5f, 1.0f, 0.6f, 0.3f, 26.0f, 0.2f, 0.5f, 1.0f},
        {true, 0.7f, 0.4f, 0.3f, 0.5f, 0.5f, -0.4f, -0.3f, 26.0f, 1.0f, 0.8f, 0.6f}, // source outside
        {false, 0.6f, 0.5f, 0.5f, 0.2f, 0.3f, 0.5f, 0.5f, 0.2f * 47.0f + 3.0f, 0.9f, 0.9f, 0.7f},
        {false, 0.8f, 0.2f, 0.1f, 1.0f, 0.9f, 0.3f, 0.6f, 50.0f, 1.0f, 0.5f, 0.2f},
        {false, 0.5f, 0.3f, 0.9f, 0.5f, 1.0f, 0.8f, 0.2f, 26.5f, 0.4f, 0.7f, 1.0f},
        {false, 0.9f, 0.6f, 0.5f, 0.5f, 0.6f, 1.3f, -0.2f, 26.5f, 1.0f, 1.0f, 1.0f}, // source outside
    };
    const int w = 45, h = 34;
    for (const LensCase& c : cases)
        for (int threads : {1, 4})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = LensParams(c);
            const Image src = Noise(w, h, 21);
            Image in = src, out(src.size());
            ASSERT_EQ(RunKernel(LensName(c.flare), in, out, w, h, P.get()), 0);
            const Image expected = ReferenceLens(src, w, h, c);
            EXPECT_EQ(out, expected) << LensName(c.flare) << " rays " << c.rays << " light " << c.lx << ","
                                     << c.ly;
            // On a black source anything visible comes from the lens. This rules out a match in
            // which both pictures are merely the source.
            Image black(src.size(), 0), lit(src.size());
            ASSERT_EQ(RunKernel(LensName(c.flare), black, lit, w, h, P.get()), 0);
            EXPECT_NE(lit, black) << "nothing reached the picture";
        }
}

TEST_F(LightFilters, FlareLeavesEachElementCentreOutGlowDoesNot)
{
    // The light source at the centre pixel (20, 20): every element sits there.
    const int w = 40, h = 40;
    for (bool flare : {true, false})
    {
        // With the light at 0.5 the offset to the picture centre is 0, so the elements coincide
        // whatever their t. Strength 0 takes the rays out, which is why the ray count is left at
        // 0.
        LensCase c{flare, 0.6f, 0.3f, 0.5f, 0.2f, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f};
        ParamsPtr P = LensParams(c);
        Image src(static_cast<size_t>(w) * h * 3, 0), out(src.size());
        ASSERT_EQ(RunKernel(LensName(flare), src, out, w, h, P.get()), 0);
        auto at = [&](int x, int y) { return out[(static_cast<size_t>(y) * w + x) * 3 + 1]; };
        if (flare)
        {
            EXPECT_EQ(at(20, 20), 0);
            EXPECT_GT(at(21, 20), 0);
        }
        else
        {
            EXPECT_GT(at(20, 20), 0);
            EXPECT_GE(at(20, 20), at(21, 20));
        }
    }
}

TEST_F(LightFilters, FormHalfGivesCircles)
{
    // Without rays an element is a superellipse: at "Form" 0.5 the offsets (5, 0), (3, 4), (0, -5)
    // and (-4, -3) lie on one circle; at 0 and 1 they do not.
    const int w = 40, h = 40;
    for (float form : {0.5f, 0.0f, 1.0f})
    {
        LensCase c{false, 0.6f, 0.3f, form, 0.2f, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f};
        ParamsPtr P = LensParams(c);
        Image src(static_cast<size_t>(w) * h * 3, 0), out(src.size());
        ASSERT_EQ(RunKernel("MP_calcPixelLensGlow", src, out, w, h, P.get()), 0);
        auto at = [&](int dx, int dy) { return out[(static_cast<size_t>(20 + dy) * w + 20 + dx) * 3]; };
        if (form == 0.5f)
        {
            EXPECT_GT(at(5, 0), 0);
            // 3 * 3 + 4 * 4 = 5 * 5, so D is the same for these offsets; one level is allowed for
            // rounding in the float functions.
            EXPECT_NEAR(at(3, 4), at(5, 0), 1);
            EXPECT_NEAR(at(0, -5), at(5, 0), 1);
            EXPECT_NEAR(at(-4, -3), at(5, 0), 1);
        }
        else
        {
            // The sign depends on the form: at 0 the point (3, 4) has D of about 3.3 against 1.9
            // for (5, 0) and is darker, at 1 about 199 against 328 and is brighter.
            EXPECT_GT(std::abs(at(3, 4) - at(5, 0)), 50) << "form " << form;
        }
    }
}

TEST_F(LightFilters, SliderRowsOutsideTheRangeCountAsTheirClampedValues)
{
    // A preset may hold anything: NaN and values below 0 act as 0, values above 1 as 1.
    struct Case
    {
        const Driver* driver;
        int sliders;
    };
    // Only slider rows are listed. The light position in row 5 of the lens filters may lie outside
    // 0 to 1, as the picture cases use it.
    const Case cases[] = {{&kLightDrivers[0], 6}, {&kLightDrivers[1], 5}, {&kLightDrivers[2], 5}};
    const float wild[] = {std::nanf(""), -3.0f, 7.0f, INFINITY};
    const float tame[] = {0.0f, 0.0f, 1.0f, 1.0f};
    const int w = 24, h = 20;
    const Image src = Noise(w, h, 41);
    for (const Case& c : cases)
        for (int row = 0; row < c.sliders; ++row)
            for (int i = 0; i < 4; ++i)
            {
                ParamsPtr P = MakeParams(), Q = MakeParams();
                c.driver->setup(P.get());
                c.driver->setup(Q.get());
                P->p[row][0] = wild[i];
                Q->p[row][0] = tame[i];
                Image a = src, b = src, outA(src.size()), outB(src.size());
                ASSERT_EQ(RunKernel(c.driver->name, a, outA, w, h, P.get()), 0);
                ASSERT_EQ(RunKernel(c.driver->name, b, outB, w, h, Q.get()), 0);
                EXPECT_EQ(outA, outB) << c.driver->name << " row " << row << " value " << wild[i];
            }
}

TEST_F(LightFilters, LensReportsAfterEveryBand)
{
    // 600 rows on one thread: nine bands of 66 or 67 rows.
    const int w = 6, h = 600;
    for (bool flare : {true, false})
    {
        // Both filters run in one test, so the posts of the first have to go before the second is
        // counted.
        Posts().clear();
        LensCase c{flare, 0.6f, 0.5f, 0.5f, 0.2f, 0.3f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f};
        ParamsPtr P = LensParams(c);
        Image src = Noise(w, h, 3), dst(src.size());
        ASSERT_EQ(
            MP_UI_executeKernel(LensName(flare), w, h, src.data(), dst.data(), 6, 6, P.get(), 4, 0.1f, 0.8f),
            0);
        ASSERT_EQ(Posts().size(), 9u);
        // The first band ends at row 66, which gives 0.1 + 0.11 * 0.8 = 0.188; the last one ends
        // at start plus range.
        EXPECT_FLOAT_EQ(Posts()[0].value, 0.1f + 66.0f / 600.0f * 0.8f);
        EXPECT_FLOAT_EQ(Posts()[8].value, 0.9f);
    }
}
} // namespace artwork_flash_test
