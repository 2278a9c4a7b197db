// Shared fixtures of the tone-mapping tests: engine set-up, parameter blocks, a recording progress
// sink, small test images and a plain reference of the operators written straight from their formulas.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "MP_calc.h"
#include "tm/MP_calc_tm.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "engine_test_support.h"
#include "load/MP_stage.h"

namespace tmtest
{
using testsupport::Image;
using testsupport::Post;
// About 1 / 65535: turns a 16-bit sample into 0 .. 1. Several expressions below use it in single
// precision, and changing its digits could move truncated results by one step.
constexpr float kInv = 1.5259022e-05f;
// References to functions, so that tests can call the shared helpers under local names without
// wrappers.
inline constexpr auto& initEngineOnce = testsupport::InitEngineOnce;
inline constexpr auto& posts = testsupport::Posts;
inline constexpr auto& recordPost = testsupport::RecordPost;

// Engine settings every test starts from; restored after each test.
class TMTest : public ::testing::Test
{
protected:
    // The engine keeps these settings in global state, so each is set explicitly and not assumed.
    // The record of posts is emptied before the sink is installed, and a test starts with an empty
    // list.
    void SetUp() override
    {
        initEngineOnce();
        MP_UI_SetIdealThreadCount(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAdaptiveLumPerPixelMode(0);
        // A cancel request left pending would carry over into the next test's kernels.
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP::SetTMAllocFailHook(nullptr);
        posts().clear();
        MP::SetProgressSink(recordPost);
    }
    void TearDown() override
    {
        // The sink and the hook are function pointers into test code; clearing them detaches the
        // engine from a test that has ended.
        MP::SetProgressSink(nullptr);
        MP::SetTMAllocFailHook(nullptr);
        MP_UI_SetIdealThreadCount(1);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetAdaptiveLumPerPixelMode(0);
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
};

struct ParamsDeleter
{
    // The block comes from calloc, so it must go back through free; the default deleter would call
    // delete on it.
    void operator()(MP_Params* p) const { std::free(p); }
};
using ParamsPtr = std::unique_ptr<MP_Params, ParamsDeleter>;

// Loop-step divisor the dispatcher derives at the start-up sample rate 0.65.
inline float divisorFor(float specificMultiplier)
{
    // 0.9 gives 10.2375 and 1.0 gives 11.375. refGeometry truncates these to 10 and 11 before
    // dividing by them.
    return specificMultiplier * 0.65f * 17.5f;
}

// A zeroed block filled as the dispatcher and a post-processing caller would, with lx for the
// kernel's size (500 * p0, at least 1).
inline ParamsPtr makeParams(float p0, float p1, float p2, float specificMultiplier = 0.9f)
{
    // calloc leaves the fields not named below at zero, which includes the slider entries outside
    // the ones set here.
    ParamsPtr P(static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params))));
    P->loopstep = 1;
    P->lumr = 0.299f;
    P->lumg = 0.587f;
    P->lumb = 0.114f;
    P->previewscalingfactor = 1.0f;
    // Set before the table call at the end, which receives the whole block.
    P->kernel_exponent = 4.0f;
    P->cpu_loopstep_mulitplier = divisorFor(specificMultiplier);
    P->gpu_loopstep_mulitplier = P->cpu_loopstep_mulitplier;
    P->unit_kernel_multiplier = 1.0f;
    const float u = 0.3f;
    // With u = 0.3 the exponent is 1 - 0.7 * 0.618, about 0.567. The multiplier of 0.3 lies above
    // the 0.001 limit in refTonemap, so edge protection is on by default.
    P->tmedgeprotectexp = 1.0f - 0.7f * std::pow(u, 0.4f);
    P->tmedgeprotectmul = u;
    P->p[0][0] = p0;
    P->p[1][0] = p1;
    P->p[2][0] = p2;
    // a masking curve that is neither flat nor the identity
    const float curve[12] = {0.0f, 0.0f, 0.2f, 0.5f, 0.4f, 0.9f, 0.6f, 1.0f, 0.8f, 0.7f, 1.0f, 0.6f};
    for (int i = 0; i < 12; ++i)
        P->p[5][i] = curve[i];
    // p0 = 0.5 gives 250, and p0 = 0 is raised to 1 so that a table exists. The table is fixed
    // here: a test that changes p0, the scaling factor or the unit multiplier afterwards keeps row
    // widths of the old size.
    const int size = std::max(1, static_cast<int>(500.0f * p0 * P->previewscalingfactor));
    MP_setKernelSuperquadricTable(std::max(1, static_cast<int>(size * P->unit_kernel_multiplier)), P.get());
    return P;
}

// Takes the twelve numbers as x, y pairs. The array reference makes the compiler reject a curve of
// another length.
inline void setMaskingCurve(MP_Params* P, const float (&pts)[12])
{
    for (int i = 0; i < 12; ++i)
        P->p[5][i] = pts[i];
}

// Random RGB16 image with a black 6 x 6 block in the top-left corner and a few near-black pixels.
inline Image randomImage(int w, int h, unsigned seed = 7)
{
    // A fixed seed repeats the image within one build. The standard does not fix how the
    // distribution maps the generator's output, so another library may give other pixels; tests
    // should compare with a computed reference, not with stored samples.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    Image img(static_cast<size_t>(w) * h * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(d(rng));
    // The limits keep the block inside images narrower or lower than six pixels.
    for (int y = 0; y < std::min(6, h); ++y)
        for (int x = 0; x < std::min(6, w); ++x)
            for (int c = 0; c < 3; ++c)
                img[(static_cast<size_t>(y) * w + x) * 3 + c] = 0;
    // Walks back from the last pixel in steps of three and sets the red sample to 0, 3 or 6,
    // leaving green and blue as they were. At most 14 pixels are touched.
    for (int i = 0; i < std::min(w * h, 40); i += 3)
        img[static_cast<size_t>(w * h - 1 - i) * 3 + (i % 3)] = static_cast<unsigned short>(i % 9);
    return img;
}

inline constexpr auto& flatImage = testsupport::FlatImage;

// ---------------------------------------------------------------------------------------------
// Reference of the tone-mapping operators, written from their formulas with plain loops.

enum class Op
{
    Meanlog,
    Meandiff,
    Lummeangrad,
    Sigmoid,
    Intense,
    Fattal,
    Gradlum,
    Constgradlum,
    Meanexp,
    Meanlin
};

// Ties an operator to its dispatcher name, its function and its spatial weighting, so one loop
// over allOps can drive the engine by either route and the reference with matching settings.
struct OpInfo
{
    Op op;
    const char* kernel;
    MP_KernelFunction* fn;
    float specific; // specific kernel multiplier
    bool gaussian;  // spatial factor 65535 / (2 r^2)
};

inline const std::vector<OpInfo>& allOps()
{
    // Built on first use and shared from then on; callers get a reference to constant data.
    static const std::vector<OpInfo> ops = {
        {Op::Meanlog, "MP_calcPixelTMmeanlog", MP_calcPixelTMmeanlog, 0.9f, true},
        {Op::Meandiff, "MP_calcPixelTMmeandiff", MP_calcPixelTMmeandiff, 0.9f, false},
        {Op::Lummeangrad, "MP_calcPixelTMlummeangrad", MP_calcPixelTMlummeangrad, 0.9f, false},
        {Op::Sigmoid, "MP_calcPixelTMsigmoid", MP_calcPixelTMsigmoid, 1.0f, false},
        {Op::Intense, "MP_calcPixelTMintense", MP_calcPixelTMintense, 1.0f, false},
        {Op::Fattal, "MP_calcPixelTMfattal", MP_calcPixelTMfattal, 0.9f, false},
        {Op::Gradlum, "MP_calcPixelTMgradlum", MP_calcPixelTMgradlum, 0.9f, false},
        {Op::Constgradlum, "MP_calcPixelTMconstgradlum", MP_calcPixelTMconstgradlum, 0.9f, false},
        {Op::Meanexp, "MP_calcPixelTMmeanexp", MP_calcPixelTMmeanexp, 0.9f, true},
        {Op::Meanlin, "MP_calcPixelTMmeanlin", MP_calcPixelTMmeanlin, 0.9f, true},
    };
    return ops;
}

// Mirrors engine switches for the reference. The defaults agree with TMTest, which turns panorama
// and adaptive mode off, so a test that changes the engine setting has to change this one as well.
struct RefOptions
{
    bool panorama = false;
    bool adaptive = false;
    // gradient operator: masking index of the reduced worker from Y0 (true) or from Yc (false)
    bool gradMaskFromY0 = true;
};

struct Rgb
{
    float r, g, b;
};

// Pulls bright pixels towards the table. cs moves the threshold 1 - v: cs = 0 affects luminance
// above 0.99, cs = 1 anything above 0. With cs = 0.5 the threshold is 0.495, and y = 0.7475 gives
// t = 0.2525 / 0.505 = 0.5, an even mix.
inline Rgb refToneCompress(Rgb c, float y, float cs)
{
    const float v = 0.99f * cs + 0.01f;
    float t = y - (1.0f - v);
    // Written as a negation so that a NaN luminance also returns the colour unchanged.
    if (!(t > 0.0f))
        return c;
    t = t / v;
    // The product is used as a table index without a clamp, so the channels must lie in 0 .. 1.
    auto f = [&](float x) { return (1.0f - t) * x + t * MP_litemp_table[static_cast<int>(x * 65535.0f)]; };
    return {f(c.r), f(c.g), f(c.b)};
}

// Mixes the effect colour ce back towards the base cb. The two weights add up to 1 for any h and
// A, so a colour equal in both inputs is kept.
inline Rgb refDampDark(Rgb cb, Rgb ce, float lr, float lg, float lb, float k, float y)
{
    float A = ce.r * lr + ce.g * lg + ce.b * lb;
    A = A < 0.0f ? 0.0f : (A > 1.0f ? 1.0f : A);
    // h is (1 - 2y)^6: 1 at black and at white, 0 at mid grey, so both ends of the range keep the
    // base colour. At y = 0.5 with A = 1 and k = 0.7 the result is 0.7 of cb and 0.3 of ce.
    const float q = (0.5f - y) * 2.0f;
    const float h = q * q * q * q * q * q;
    auto f = [&](float b, float e) { return (h + k * A * (1.0f - h)) * b + (1.0f - k * A) * (1.0f - h) * e; };
    return {f(cb.r, ce.r), f(cb.g, ce.g), f(cb.b, ce.b)};
}

inline Rgb refEdge(Rgb cb, Rgb ce, float d, float a)
{
    // The table entry is the share of ce. Going through int to unsigned short wraps an index
    // beyond 65535, so 65600 reads entry 64.
    const float e = MP_eptemp_table[static_cast<unsigned short>(static_cast<int>(d * a * 65535.0f))];
    auto f = [&](float b, float x) { return (1.0f - e) * b + e * x; };
    return {f(cb.r, ce.r), f(cb.g, ce.g), f(cb.b, ce.b)};
}

// Clamps before converting, since effect colours can leave 0 .. 1, and truncates instead of
// rounding: 0.5 becomes 32767.
inline unsigned short refOut(float v)
{
    if (v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 65535;
    return static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
}

struct RefGeometry
{
    int r;
    int s;
    float factor;
};

// Derives window radius, sampling step and distance scale. The loop-step multiplier must be at
// least 1, because it is truncated to an integer divisor. For p0 = 0.5 and a divisor of 10, r =
// 250, s = 1 + 25 = 26 and r is then cut to 234.
inline RefGeometry refGeometry(const OpInfo& op, const MP_Params* P)
{
    int r = static_cast<int>(500.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    // The row-width table is addressed with dy + 500, so a larger radius would leave it.
    r = std::min(r, 500);
    const int s = P->loopstep + r / static_cast<int>(P->cpu_loopstep_mulitplier);
    // Makes r a multiple of s, so steps of s from -r meet the centre row and end exactly at r.
    r = r - r % s;
    float factor;
    // A vanished radius becomes the 3 x 3 window. The factors are those the general formulas give
    // for r = 1: 65535 / 2 and 1.
    if (r < 1)
    {
        r = 1;
        factor = op.gaussian ? 32767.5f : 1.0f;
    }
    else
        factor = op.gaussian ? 65535.0f / (2.0f * static_cast<float>(r) * static_cast<float>(r))
                             : 1.0f / (static_cast<float>(r) * static_cast<float>(r));
    return {r, s, factor};
}

// Tone-maps src into a new image with the reference. The engine's tables that other parts build
// (litemp, eptemp, exp, log2) are read as they stand after a run of the operator under test.
inline Image refTonemap(const OpInfo& op, const Image& src, int w, int h, const MP_Params* P,
                        RefOptions opt = RefOptions())
{
    const RefGeometry g = refGeometry(op, P);
    const int r = g.r, s = g.s;
    const float p1 = P->p[1][0];
    // The offsets keep the strength above zero at p1 = 0; later terms divide by it or raise it to
    // a power.
    const float a = (op.op == Op::Meandiff) ? 0.99f * p1 + 0.01f : p1 + 0.001f;
    const float cs = P->p[2][0];
    const bool edge = P->tmedgeprotectmul >= 0.001f;

    // colour map (adaptive mode) and luminance picture
    std::vector<unsigned short> colmap(static_cast<size_t>(w) * h * 3, 0);
    // Calls the engine's own routine, so the reference checks how the map is used, not how it is
    // made. The cast is needed for a parameter that is not const.
    if (opt.adaptive)
        MP_calcTMcalcColmap(const_cast<unsigned short*>(src.data()), colmap.data(), w, h, 6, 6, P->p[0][0]);
    std::vector<int> Y(static_cast<size_t>(w) * h);
    // Weights in 14-bit fixed point, truncated. The defaults become 4898, 9617 and 1867, together
    // 16382, so white has luminance 65527. The sum stays near 1.07e9 and fits 32 bits.
    const int wr = static_cast<int>(P->lumr * 16384.0f), wg = static_cast<int>(P->lumg * 16384.0f),
              wb = static_cast<int>(P->lumb * 16384.0f);
    for (int i = 0; i < w * h; ++i)
    {
        const unsigned short* px = &src[static_cast<size_t>(i) * 3];
        int32_t v;
        // The map carries its own weights for each pixel with 15 fractional bits, hence the
        // different shift.
        if (opt.adaptive)
            v = (colmap[3 * i] * px[0] + colmap[3 * i + 1] * px[1] + colmap[3 * i + 2] * px[2]) >> 15;
        else
            v = (wr * px[0] + wg * px[1] + wb * px[2]) >> 14;
        Y[i] = static_cast<unsigned short>(v);
    }

    // tables
    std::vector<float> range(65536), root(65536), mask(65536), own(65536);
    for (int i = 0; i < 65536; ++i)
    {
        // Range weight by luminance distance: 1000 for equal values and about 1 for black against
        // white. Neighbours across an edge hardly count.
        range[i] = 1.0f / (static_cast<float>(i) * kInv + 0.001f);
        root[i] = std::sqrt(static_cast<float>(i) * kInv);
    }
    const float* c = P->p[5];
    MP_cubicSplineTable(0, 65536, mask.data(), c[0], c[2], c[4], c[6], c[8], c[10], c[1], c[3], c[5], c[7], c[9],
                        c[11]);
    if (op.op == Op::Meanlog)
    {
        // own[i] is (table[v] / table[i])^v and so equals 1 at the entry that belongs to v. The
        // factor 0.999 keeps the index in the table for a = 1.001, where v * 65535 is just below
        // 65535.
        const float v = 0.999f * a;
        const float N = std::pow(MP_log2_table[static_cast<int>(v * 65535.0f)], v);
        for (int i = 0; i < 65536; ++i)
            own[i] = N / std::pow(MP_log2_table[i], v);
    }
    if (op.op == Op::Lummeangrad)
        for (int i = 0; i < 65536; ++i)
            own[i] = std::pow(static_cast<float>(i) * kInv, 1.0f - 0.5f * a);

    auto spatial = [&](int dy, int dx) {
        // For operators without the Gaussian the factor is 1 / r^2, so the index truncates to 0
        // inside the radius and the spatial weight there is constant.
        return MP_exp_table[std::min(65535, static_cast<int>(static_cast<float>(dx * dx + dy * dy) * g.factor))];
    };

    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y) * w + x;
            const unsigned short* px = &src[i * 3];
            const Rgb c0{px[0] * kInv, px[1] * kInv, px[2] * kInv};
            int yc = Y[i];
            float y0 = static_cast<float>(yc) * kInv;
            int maskIdx = yc;
            // This operator recomputes the luminance in floating point once the window is larger
            // than 3 x 3. The centre then follows the unrounded value, while its neighbours still
            // come from the fixed-point picture.
            if (op.op == Op::Fattal && r > 1)
            {
                float yf;
                if (opt.adaptive)
                    yf = (static_cast<float>(colmap[3 * i]) * c0.r + static_cast<float>(colmap[3 * i + 1]) * c0.g +
                          static_cast<float>(colmap[3 * i + 2]) * c0.b) /
                         32767.0f;
                else
                    yf = P->lumr * c0.r + P->lumg * c0.g + P->lumb * c0.b;
                yc = static_cast<int>(65535.0f * yf);
                y0 = yf;
                maskIdx = static_cast<unsigned short>(yc);
            }
            // Converting yc to float and back truncates, so the index need not equal yc; the
            // option selects which of the two the reference follows.
            if (op.op == Op::Gradlum && r > 1 && opt.gradMaskFromY0)
                maskIdx = static_cast<unsigned short>(static_cast<int>(y0 * 65535.0f));

            // window: list of (weight, neighbour index)
            float W = 0, S = 0, A = 0, G = 0, T = 0;
            const float cstart = (op.op == Op::Meandiff && r > 1) ? 0.01f : 0.0f;
            float SR = cstart, SG = cstart, SB = cstart;
            auto add = [&](float le, size_t q) {
                const int yq = Y[q];
                const int ad = std::abs(yq - yc);
                const float wq = le * range[ad];
                W += wq;
                S += wq * static_cast<float>(yq);
                A += wq * static_cast<float>(ad);
                G += wq * static_cast<float>(yc - yq);
                T += (yc >= yq ? 1.0f : -1.0f) * wq * root[ad];
                SR += wq * static_cast<float>(src[q * 3]);
                SG += wq * static_cast<float>(src[q * 3 + 1]);
                SB += wq * static_cast<float>(src[q * 3 + 2]);
            };
            // The smallest window clamps coordinates at the border instead of skipping them, so
            // edge pixels count repeatedly: in the top-left corner the pixel itself is added four
            // times. The weight follows the nominal offset, not the clamped one.
            if (r == 1)
            {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int qy = std::clamp(y + dy, 0, h - 1);
                        int qx = x + dx;
                        if (opt.panorama)
                            qx = (qx + w) % w;
                        else
                            qx = std::clamp(qx, 0, w - 1);
                        float le;
                        if (dy == 0 && dx == 0)
                            le = spatial(0, 0);
                        else if (dy == 0 || dx == 0)
                            le = spatial(-1, 0);
                        else
                            le = spatial(-1, -1);
                        add(le, static_cast<size_t>(qy) * w + qx);
                    }
            }
            else
            {
                std::vector<int> rows;
                // The modes place their row grids differently near the top. With y = 3, r = 6 and
                // s = 2, panorama starts at the image edge with -3, -1, 1, 3, 5, while the plain
                // mode stays on the grid of -r and skips to -2, 0, 2, 4, 6.
                if (opt.panorama)
                {
                    for (int dy = (y - r < 0) ? -y : -r; dy <= std::min(r, h - 1 - y); dy += s)
                        rows.push_back(dy);
                }
                else
                {
                    for (int k = 0;; ++k)
                    {
                        const int dy = -r + k * s;
                        if (dy > std::min(r, h - 1 - y))
                            break;
                        if (dy >= -y)
                            rows.push_back(dy);
                    }
                }
                for (int dy : rows)
                {
                    // Half the width of the window in this row; the offset of 500 makes negative
                    // dy valid indices.
                    const int L = P->lx[dy + 500];
                    for (int k = 0;; ++k)
                    {
                        const int dx = -L + k * s;
                        if (opt.panorama)
                        {
                            if (dx > L)
                                break;
                            // The second remainder handles windows wider than the image: x + dx =
                            // -23 with w = 10 gives -3, then 7.
                            const int qx = ((x + dx) % w + w) % w;
                            add(spatial(dy, dx), static_cast<size_t>(y + dy) * w + qx);
                        }
                        else
                        {
                            // Columns outside the image are left out, not repeated. Border windows
                            // hold fewer samples, which the later division by W evens out.
                            if (dx > std::min(L, w - 1 - x))
                                break;
                            if (dx >= -x)
                                add(spatial(dy, dx), static_cast<size_t>(y + dy) * w + x + dx);
                        }
                    }
                }
            }

            const Rgb cb = refToneCompress(c0, y0, cs);
            // The 0.001 keeps the norm of a black pixel at about 0.03, since some operators divide
            // by it.
            const float nb = std::sqrt(cb.r * cb.r + cb.g * cb.g + cb.b * cb.b + 0.001f);
            Rgb ce{};
            // Mean absolute luminance difference in the window; each operator sets it, and edge
            // protection uses it as a measure of local contrast.
            float D = 0.0f;
            auto mul = [&](float f) { ce = {cb.r * f, cb.g * f, cb.b * f}; };
            switch (op.op)
            {
            case Op::Meanlog:
            {
                const unsigned short M = static_cast<unsigned short>(static_cast<int>(S / W));
                D = A / W / 65535.0f;
                mul(own[M]);
                break;
            }
            case Op::Meandiff:
            {
                const float gg = 1.0f / W / 65535.0f;
                const float M = S * gg;
                D = A * gg;
                const float mr = SR * gg, mg = SG * gg, mb = SB * gg;
                const float f = 1.0f / std::sqrt(std::sqrt(mr * mg * mb + 0.001f));
                const float k = (static_cast<float>(yc) * kInv + 0.001f) / (M + 0.001f) * a;
                ce = {cb.r * (1.0f - a) + mr * f * k, cb.g * (1.0f - a) + mg * f * k, cb.b * (1.0f - a) + mb * f * k};
                break;
            }
            case Op::Lummeangrad:
            {
                const float gg = 1.0f / W / 65535.0f;
                const float M = S * gg, Gm = G * gg;
                D = A * gg;
                float t = 1.0f / (M + 0.01f);
                // The table has no negative entries, so the sign selects subtraction or addition
                // and the magnitude selects the entry.
                if (Gm < 0.0f)
                    t -= own[static_cast<unsigned short>(static_cast<int>(-Gm * 65535.0f))];
                else
                    t += own[static_cast<unsigned short>(static_cast<int>(Gm * 65535.0f))];
                mul((1.0f - a) + a * t);
                break;
            }
            default:
            {
                // The same kind of means as above, but with the multiplication and division in
                // another order. That changes the last bits, so the two forms should not be
                // merged.
                const float M = S * (1.0f / W) / 65535.0f;
                D = A * (1.0f / W) / 65535.0f;
                const float Sd = G * (1.0f / W) / 65535.0f;
                const float Tr = T * (1.0f / W);
                switch (op.op)
                {
                case Op::Sigmoid:
                {
                    const float X = std::exp(16.0f * Sd - (8.0f * MP_log2_table[yc] - 4.0f));
                    mul((1.0f - a) + a * y0 * (1.0f + X) * (1.0f / nb + 1.0f) * 0.5f);
                    break;
                }
                case Op::Intense:
                {
                    const float b = 0.4f * a + 0.1f;
                    // Black has no ratio to its own luminance; q = 0 leaves it black, as the
                    // exponent is then 1.5.
                    const float q = y0 > 0.0f ? 1.5f * b / y0 : 0.0f;
                    ce = {std::pow(q * cb.r, 1.5f - y0), std::pow(q * cb.g, 1.5f - y0), std::pow(q * cb.b, 1.5f - y0)};
                    break;
                }
                case Op::Fattal:
                {
                    const float H = M > 0.0f ? (a / M) * std::pow(M / a, 0.05f + D) : 0.0f;
                    mul((1.0f - a) + a * H);
                    break;
                }
                case Op::Gradlum:
                {
                    const float gg = 0.99f * a;
                    const float k = 1.0f / (0.01f + y0);
                    const float v = k * M * D;
                    mul(((1.0f - gg) + 0.75f * k * gg) * (1.0f - v) + v / nb);
                    break;
                }
                case Op::Constgradlum:
                {
                    // Fourth root of the contrast: D = 0.0625 gives q = 0.5. Towards D = 1 the
                    // factor approaches 1 and the colour stays.
                    const float q = std::sqrt(std::sqrt(D));
                    mul((1.0f - a) + a * (q + (1.0f - q) * 0.75f / (M + 0.01f)));
                    break;
                }
                case Op::Meanexp:
                {
                    const float b = 0.999f * a;
                    const float N = (y0 + b) * 0.75f;
                    mul(M > 0.0f ? std::pow(N / M, 1.5f * b) : 1.0f);
                    break;
                }
                case Op::Meanlin:
                {
                    // t lies between 1 and 2, which rules out a zero divisor below.
                    const float m = M - Tr;
                    const float t = m < 0.0f ? 1.0f : (m > 1.0f ? 2.0f : 1.0f + m);
                    mul((1.0f + y0) * a / (t * nb) + (1.0f - a));
                    break;
                }
                default:
                    break;
                }
            }
            }
            // The order matters: damping works on the raw effect, edge protection on the damped
            // one, and masking comes last.
            ce = refDampDark(cb, ce, P->lumr, P->lumg, P->lumb, 0.7f, y0);
            if (edge)
                ce = refEdge(cb, ce, D, a);
            // Blends with the source c0, not with cb, so a mask of 0 also removes the tone
            // compression.
            const float m = mask[maskIdx];
            out[i * 3] = refOut(c0.r * (1.0f - m) + ce.r * m);
            out[i * 3 + 1] = refOut(c0.g * (1.0f - m) + ce.g * m);
            out[i * 3 + 2] = refOut(c0.b * (1.0f - m) + ce.b * m);
        }
    return out;
}

// Index of the first differing sample, or -1.
inline long firstDifference(const Image& a, const Image& b)
{
    // Any non-negative result means a difference, so unequal sizes count as one even when the
    // shared samples agree.
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return -1;
}
// Equal images, or the first differing sample with both values.
inline ::testing::AssertionResult sameImage(const Image& expected, const Image& got)
{
    const long d = firstDifference(expected, got);
    if (d < 0)
        return ::testing::AssertionSuccess();
    // Must come before the message that prints samples: with unequal sizes d is 0 and one of the
    // images may be empty.
    if (expected.size() != got.size())
        return ::testing::AssertionFailure() << "sizes " << expected.size() << " and " << got.size();
    return ::testing::AssertionFailure() << "sample " << d << " (pixel " << d / 3 << "): expected " << expected[d]
                                         << ", got " << got[d];
}
} // namespace tmtest
