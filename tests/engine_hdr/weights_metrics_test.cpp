// Window and table metrics against their formulas, computed here pixel by pixel without the
// operators' tables, on both paths of each window metric.
#include "weights_support.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace wtest;

namespace
{
// The natural logarithm of 2. Dividing std::log by it gives a base-2 logarithm, the unit the
// entropy, logarithm and distance formulas work in.
const float kLn2 = 0.6931472f;

// The values a window metric derives from its parameter block, together with the sampling patterns
// the references share. It keeps plain pointers to the image and the block, so both must outlive
// it, and a later change to the block reaches lumr and lx but not the derived numbers.
struct Win
{
    // r is a multiple of the loop step t, or 1 for the four-neighbour path, and s is 1 / (r * r).
    int w, h, r, t;
    float s, b, W, d, g;
    const MP_Params* P;
    const Image* img;

    // Three interleaved values per pixel, row after row. There is no bounds check, so callers clip
    // or clamp x and y first.
    const unsigned short* px(int x, int y) const { return img->data() + (static_cast<size_t>(y) * w + x) * 3; }
    int lum(int x, int y, float K) const
    {
        // Integer luminance: each weight is scaled by K and truncated on its own before the shift
        // by 14. K matters to the last digit: with weights 0.25, 0.5 and 0.25 a grey of 30000
        // stays 30000 for K = 16384, but becomes 29994 for K = 16383.
        const unsigned short* p = px(x, y);
        const uint32_t kr = static_cast<uint32_t>(P->lumr * K), kg = static_cast<uint32_t>(P->lumg * K),
                       kb = static_cast<uint32_t>(P->lumb * K);
        return static_cast<int>((p[0] * kr + p[1] * kg + p[2] * kb) >> 14);
    }
    float spatial(int dy, int dx) const
    {
        // The squared distance over r * r is cut to a whole number before the exponential. With r
        // = 4, dx = 3 gives 9 / 16, cut to 0 and weight 1, while dx = 4 gives 1 and weight exp(-1
        // / 65535).
        return std::exp(-static_cast<float>(std::min(static_cast<int>(static_cast<float>(dx * dx + dy * dy) * s),
                                                     65535)) /
                        65535.0f);
    }
    // Window samples in order: (x + dx, y + dy, dy, dx).
    void window(int x, int y, int step, const std::function<void(int, int, int, int)>& f) const
    {
        // The step counts from the clipped edge, not from the centre, so the sampled rows shift
        // near the border. With r = 4 and step 2, y = 1 gives dy = -1, 1, 3 and misses the pixel's
        // own row. The columns below behave the same way.
        for (int dy = std::max(-r, -y); dy <= std::min(r, h - 1 - y); dy += step)
        {
            // lx holds one half-width per row with its centre at index 500, so dy must stay within
            // -500..500. A half-width of 0 samples only dx = 0, and a negative one leaves the row
            // without samples.
            const int l = P->lx[500 + dy];
            for (int dx = std::max(-l, -x); dx <= std::min(l, w - 1 - x); dx += step)
                f(x + dx, y + dy, dy, dx);
        }
    }
    // Four neighbours: above, left, right, below, clamped.
    void four(int x, int y, const std::function<void(int, int)>& f) const
    {
        // At the border the clamped neighbour is the pixel itself, so it still counts as a sample,
        // with difference 0. The order matters as well: the float sums built from these calls
        // round differently in another order.
        f(x, std::max(y - 1, 0));
        f(std::max(x - 1, 0), y);
        f(std::min(x + 1, w - 1), y);
        f(x, std::min(y + 1, h - 1));
    }
};

Win makeWin(const Image& img, int w, int h, const MP_Params* P, float span = 1.99f)
{
    // Must run after the test has set loopstep and the other block values, because they are read
    // once here.
    Win S;
    S.w = w;
    S.h = h;
    S.P = P;
    S.img = &img;
    // Rounds the radius down to a multiple of the step: 0.08 with multipliers of 1 gives 4, while
    // 0.01 gives 0 and so the four-neighbour path with r = 1. Nothing limits the result here, so
    // tests must pass small finite fractions to stay inside lx.
    const int r0 = static_cast<int>(50.0f * P->p[0][0] * P->previewscalingfactor * P->unit_kernel_multiplier);
    S.t = P->loopstep; // the tests' multiplier keeps the step at the block's loopstep
    S.r = r0 - r0 % S.t;
    if (S.r <= 0)
    {
        S.r = 1;
        S.s = 1.0f;
    }
    else
        S.s = 1.0f / static_cast<float>(S.r * S.r);
    // p[1][0] = 0.3 with span 1.99 gives an exponent of 1.394. The 0.001 keeps it above 0 when the
    // parameter is 1, so a zero difference still raises to 0 and not to 1.
    S.b = (1.0f - P->p[1][0]) * span + 0.001f;
    // A slider of 0.5 gives a factor of 1, 0.55 gives 1.331 and 0 switches the weight off.
    S.W = std::pow(2.0f * P->p[2][0], 3.0f);
    S.d = P->p[3][0];
    S.g = P->p[5][0];
    return S;
}

float rho(int delta)
{
    // Similarity weight: equal values give 1000 and a full-range difference just under 1. The
    // 0.001 prevents a division by zero.
    return 1.0f / (static_cast<float>(std::abs(delta)) * kU + 0.001f);
}

unsigned short refLinear(const Win& S, int x, int y)
{
    // Both steps cut back to integers, the luminance after its exponent g and the difference after
    // its exponent b. Keeping them in float would move some results by one code.
    auto T = [&](int L) { return static_cast<int>(std::pow(static_cast<float>(L) * kU, S.g) * 65535.0f); };
    auto term = [&](int a) { return static_cast<int>(std::pow(static_cast<float>(std::abs(a)) * kU, S.b) * 65535.0f); };
    const int t0 = T(S.lum(x, y, 16383.0f));
    if (S.r == 1)
    {
        int sum = 0;
        S.four(x, y, [&](int nx, int ny) { sum += term(T(S.lum(nx, ny, 16383.0f)) - t0); });
        // The sum of four is divided by 16383, not averaged, so a sum of 16383 already counts as 1
        // times f. The general path below divides by 65535 and the sample count instead, and the
        // two paths are therefore on different scales.
        const float f = (1.0f - std::fabs(S.d - static_cast<float>(t0) * kU)) * S.W;
        return code(static_cast<float>(sum) / 16383.0f * f);
    }
    // Each term can reach 65535, so more than 32768 full terms would overflow an int.
    long long sum = 0;
    int N = 0;
    S.window(x, y, S.t, [&](int nx, int ny, int, int) {
        sum += term(T(S.lum(nx, ny, 16383.0f)) - t0);
        // Counts only the samples inside the image, so clipped windows are averaged over what they
        // hold. With half-widths of at least 0 there is always one sample, which keeps N from
        // being 0.
        ++N;
    });
    return code((1.0f - std::fabs(S.d - static_cast<float>(t0) * kU)) * (static_cast<float>(sum) * kU) /
                static_cast<float>(N) * S.W);
}

unsigned short refLumentropy(const Win& S, int x, int y)
{
    auto C = [&](int nx, int ny) {
        return static_cast<int>(std::pow(static_cast<float>(S.lum(nx, ny, 16384.0f)) * kU, S.g) * 65535.0f);
    };
    auto term = [&](int c, int n) {
        const float xn = static_cast<float>(n) * kU;
        // An entropy part that depends on the neighbour's own level plus a part for its difference
        // from the centre. The 0.001 inside the logarithm keeps it finite for a black neighbour,
        // whose product is then 0.
        const float q = -xn * std::log(0.999f * xn + 0.001f) / kLn2 +
                        std::pow(static_cast<float>(std::abs(c - n)) * kU, 0.1f);
        // Maps 0..2 onto 0..65535 and caps above it; the next line undoes the scale before
        // applying the exponent. For example q = 1 becomes 32767, read back as just under 1.
        const int j = q > 2.0f ? 65535 : static_cast<int>(q * 32767.5f);
        return std::pow(2.0f * static_cast<float>(j) * kU, S.b);
    };
    const int c = C(x, y);
    float sw = 0.0f, swt = 0.0f;
    if (S.r == 1)
    {
        // Unlike the linear metric's four-neighbour path, this one also counts the pixel itself,
        // between left and right. The five calls must keep that order for the float sums to match.
        auto add = [&](int n, float om) {
            swt += om * term(c, n);
            sw += om;
        };
        const float s1 = S.spatial(0, 1);
        add(C(x, std::max(y - 1, 0)), s1 * rho(c - C(x, std::max(y - 1, 0))));
        add(C(std::max(x - 1, 0), y), s1 * rho(c - C(std::max(x - 1, 0), y)));
        add(c, S.spatial(0, 0) * rho(0));
        add(C(std::min(x + 1, S.w - 1), y), s1 * rho(c - C(std::min(x + 1, S.w - 1), y)));
        add(C(x, std::min(y + 1, S.h - 1)), s1 * rho(c - C(x, std::min(y + 1, S.h - 1))));
        return code((1.0f - std::fabs(S.d - static_cast<float>(c) * kU)) * S.W * (swt / sw));
    }
    S.window(x, y, S.t, [&](int nx, int ny, int dy, int dx) {
        const int n = C(nx, ny);
        const float om = S.spatial(dy, dx) * rho(c - n);
        swt += om * term(c, n);
        sw += om;
    });
    // The general path cuts the target d to an integer before comparing it with c, while the
    // four-neighbour path compares in float. The factors are also multiplied in another order,
    // which can change the last bit, so the two returns cannot be merged.
    const int D = static_cast<int>(65535.0f * S.d);
    return code((1.0f - static_cast<float>(std::abs(D - c)) * kU) * (swt / sw) * S.W);
}

unsigned short refLumrgb(const Win& S, int x, int y)
{
    // L is the luminance and C a quarter of the summed distances of the three channels from it;
    // term multiplies by 4 to undo that quarter.
    auto plane = [&](int nx, int ny, int* L, float* C) {
        const unsigned short* p = S.px(nx, ny);
        *L = S.lum(nx, ny, 16384.0f);
        *C = static_cast<float>((std::abs(p[0] - *L) + std::abs(p[1] - *L) + std::abs(p[2] - *L)) >> 2);
    };
    auto term = [&](float ratio) {
        // The ratio is capped before it becomes an index. C = 1000 over a luminance of 0.1 gives
        // 1000 / 0.101, cut to 9900, and a base of about 0.604 for the power.
        const int i = ratio >= 65535.0f ? 65535 : static_cast<int>(ratio);
        return std::pow(4.0f * static_cast<float>(i) * kU, S.b);
    };
    float sw = 0.0f, swt = 0.0f;
    if (S.r == 1)
    {
        // the pixel itself is no sample
        int L0;
        float C0;
        plane(x, y, &L0, &C0);
        // Here rho serves as a reciprocal: 1 / (luminance + 0.001) makes the colour distance
        // relative to the centre's brightness.
        const float m = rho(L0);
        S.four(x, y, [&](int nx, int ny) {
            int L;
            float C;
            plane(nx, ny, &L, &C);
            const float om = rho(L0 - L);
            swt += om * term(m * C);
            sw += om;
        });
        return code((1.0f - std::fabs(S.d - static_cast<float>(L0) * kU)) * S.W * (swt / sw));
    }
    const unsigned short* p = S.px(x, y);
    // This path takes the centre luminance in float from the unscaled weights, and uses the
    // integer form i0 only for the similarity weight. The four-neighbour path uses the shifted
    // integer luminance for both.
    const float l0 = p[0] * kU * S.P->lumr + p[1] * kU * S.P->lumg + p[2] * kU * S.P->lumb;
    const int i0 = static_cast<int>(l0 * 65535.0f);
    S.window(x, y, S.t, [&](int nx, int ny, int dy, int dx) {
        int L;
        float C;
        plane(nx, ny, &L, &C);
        const float om = S.spatial(dy, dx) * rho(i0 - L);
        swt += om * term(C / (l0 + 0.001f));
        sw += om;
    });
    return code((1.0f - std::fabs(S.d - l0)) * (swt / sw) * S.W);
}

unsigned short refLoglinear(const Win& S, int x, int y)
{
    auto E = [&](int nx, int ny) { return std::pow(static_cast<float>(S.lum(nx, ny, 16383.0f)) * kU, S.g); };
    // A black pixel gives minus infinity here, which T and store below have to cope with.
    auto Lg = [&](int nx, int ny) { return std::log(E(nx, ny)) / kLn2; };
    auto T = [&](float delta) {
        int k = 0;
        // Converting an infinite or NaN difference to an integer is undefined, so such a
        // difference keeps k = 0.
        if (std::isfinite(delta))
            k = static_cast<int>(std::llabs(static_cast<long long>(delta * 524287.0f)) & 524287);
        // The mask keeps the low 19 bits, so larger differences wrap around and are not capped:
        // 1.5 becomes 786430, masked to 262142, and q is about 0.5.
        const float q = static_cast<float>(k) * (1.0f / 524287.0f);
        return std::fabs(1.0f - S.b) <= 0.001f ? q * q : std::pow(q * q, S.b);
    };
    auto store = [](float w) {
        // NaN must be caught first, because the clamp below is not meant to sort it out and its
        // conversion to an integer is undefined.
        if (std::isnan(w))
            return static_cast<unsigned short>(1);
        // The fourth root spreads out small weights: 0.0625 is stored as 0.5.
        return code(std::sqrt(std::sqrt(std::min(std::max(w, 0.0f), 1.0f))));
    };
    const float E0 = E(x, y), L0 = Lg(x, y);
    float sw = 0.0f, swt = 0.0f;
    if (S.r == 1)
    {
        S.four(x, y, [&](int nx, int ny) {
            const float delta = std::fabs(Lg(nx, ny) - L0);
            const float om = 1.0f / (delta + 0.001f);
            swt += om * T(delta);
            sw += om;
        });
        // Only a centre darker than d is marked down on this path; the general path marks down
        // both sides. With d = 0.4 and E0 = 0.9 the factor is 1 here and 0.5 there.
        return store(150.0f * S.W * (1.0f - std::max(0.0f, S.d - E0)) * (swt / sw));
    }
    S.window(x, y, S.t, [&](int nx, int ny, int dy, int dx) {
        const float delta = Lg(nx, ny) - L0;
        const float om = S.spatial(dy, dx) / (std::fabs(delta) + 0.001f);
        swt += om * T(delta);
        sw += om;
    });
    return store((1.0f - std::fabs(S.d - E0)) * (swt / sw) * S.W * 150.0f);
}

unsigned short refQuadric(const Win& S, int x, int y)
{
    auto C = [&](int nx, int ny) {
        return static_cast<int>(std::pow(static_cast<float>(S.lum(nx, ny, 16384.0f)) * kU, S.g) * 65535.0f);
    };
    auto q4 = [&](int delta) {
        const float a = static_cast<float>(std::abs(delta)) * kU;
        // The similarity weight is already folded in as the divisor, so num / den is the weighted
        // mean of the difference raised to 4b.
        return std::pow(a, 4.0f * S.b) / (a + 0.001f);
    };
    const int c = C(x, y);
    float num = 0.0f, den = 0.0f;
    if (S.r == 1)
        S.four(x, y, [&](int nx, int ny) {
            num += q4(c - C(nx, ny));
            den += rho(c - C(nx, ny));
        });
    else
        S.window(x, y, S.t, [&](int nx, int ny, int dy, int dx) {
            num += S.spatial(dy, dx) * q4(c - C(nx, ny));
            den += S.spatial(dy, dx) * rho(c - C(nx, ny));
        });
    const float w = (1.0f - std::fabs(S.d - static_cast<float>(c) * kU)) * S.W * 150.0f * (num / den);
    // Three square roots make an eighth root, so 1 / 256 is stored as 0.5. The cap at 1 comes
    // before the roots.
    return code(std::sqrt(std::sqrt(std::sqrt(std::min(w, 1.0f)))));
}

unsigned short refSatlig(const Win& S, int x, int y)
{
    auto VS = [&](int nx, int ny, int* V, int* Sat) {
        const unsigned short* p = S.px(nx, ny);
        *V = std::max({p[0], p[1], p[2]});
        // Sat is the smallest channel over the largest: a grey gives 65535, a colour with one
        // channel at 0 gives 0. Black is set to 0 to avoid dividing by zero.
        const int mn = std::min({p[0], p[1], p[2]});
        *Sat = *V > 0 ? static_cast<int>(static_cast<float>(mn) / static_cast<float>(*V) * 65535.0f) : 0;
    };
    auto pw = [&](int delta) { return std::pow(static_cast<float>(std::abs(delta)) * kU, S.b); };
    const int L0 = S.lum(x, y, 16384.0f);
    int V0, S0;
    VS(x, y, &V0, &S0);
    float sw = 0.0f, swt = 0.0f;
    auto sample = [&](int nx, int ny, float s) {
        int Vn, Sn;
        VS(nx, ny, &Vn, &Sn);
        // The similarity weight compares luminances, while the term adds the differences in V and
        // in Sat.
        const float om = s * rho(L0 - S.lum(nx, ny, 16384.0f));
        swt += om * (pw(Vn - V0) + pw(Sn - S0));
        sw += om;
    };
    if (S.r == 1)
    {
        const float s1 = S.spatial(0, 1);
        sample(x, std::max(y - 1, 0), s1);
        sample(std::max(x - 1, 0), y, s1);
        sw += S.spatial(0, 0) * rho(0); // the pixel itself, term 0
        sample(std::min(x + 1, S.w - 1), y, s1);
        sample(x, std::min(y + 1, S.h - 1), s1);
    }
    else
        S.window(x, y, S.t, [&](int nx, int ny, int dy, int dx) { sample(nx, ny, S.spatial(dy, dx)); });
    const float w = (1.0f - std::fabs(S.d - static_cast<float>(L0) * kU)) * S.W * 10.0f * (swt / sw);
    return code(std::sqrt(std::min(w, 1.0f)));
}

// Detail plane D of both detail metrics.
float detailD(const Win& S, bool rgb, int x, int y)
{
    // Coordinates are clamped, so a border pixel is compared with itself on the missing side and
    // adds nothing there.
    auto cl = [&](int nx, int ny) { return std::make_pair(std::min(std::max(nx, 0), S.w - 1), std::min(std::max(ny, 0), S.h - 1)); };
    const std::pair<int, int> nb[4] = {cl(x, y - 1), cl(x - 1, y), cl(x + 1, y), cl(x, y + 1)};
    if (!rgb)
    {
        // The luminance form uses the square root of g as exponent, stays in float and sums
        // squared differences. The colour form below uses g to the power 1.5, cuts to integers and
        // sums the largest channel difference per neighbour.
        const float e = std::sqrt(S.g);
        auto T = [&](int nx, int ny) { return std::pow(static_cast<float>(S.lum(nx, ny, 16383.0f)) * kU, e) * 65535.0f; };
        const float t = T(x, y);
        float D = 0.0f;
        for (auto& n : nb)
        {
            const float a = T(n.first, n.second) - t;
            D += a * a;
        }
        return D;
    }
    const float e = std::pow(S.g, 1.5f);
    auto I = [&](int v) { return static_cast<int>(std::pow(static_cast<float>(v) * kU, e) * 65535.0f); };
    int D = 0;
    for (auto& n : nb)
    {
        int m = 0;
        for (int c = 0; c < 3; ++c)
            m = std::max(m, std::abs(I(S.px(n.first, n.second)[c]) - I(S.px(x, y)[c])));
        D += m;
    }
    return static_cast<float>(D);
}

unsigned short refDetail(const Win& S, bool rgb, int x, int y)
{
    float Ssum = 0.0f;
    if (S.r == 1)
    {
        // Sums D over the pixel and its four neighbours. Each D reads neighbours of its own, so
        // the result depends on pixels up to two steps away.
        Ssum = detailD(S, rgb, x, std::max(y - 1, 0)) + detailD(S, rgb, std::max(x - 1, 0), y) +
               detailD(S, rgb, x, y) + detailD(S, rgb, std::min(x + 1, S.w - 1), y) +
               detailD(S, rgb, x, std::min(y + 1, S.h - 1));
    }
    else
    {
        // every row and column of the window whatever the loop step, four at a time where four fit
        for (int dy = std::max(-S.r, -y); dy <= std::min(S.r, S.h - 1 - y); ++dy)
        {
            const int l = S.P->lx[500 + dy];
            int xs = std::max(x - l, 0);
            const int xe = std::min(x + l, S.w - 1);
            // The four values are added together before they join Ssum, which rounds differently
            // from adding them one by one. Columns 2 to 7 give one group, 2 to 5, and then 6 and 7
            // singly.
            for (; xs + 3 <= xe; xs += 4)
                Ssum += detailD(S, rgb, xs, y + dy) + detailD(S, rgb, xs + 1, y + dy) +
                        detailD(S, rgb, xs + 2, y + dy) + detailD(S, rgb, xs + 3, y + dy);
            for (; xs <= xe; ++xs)
                Ssum += detailD(S, rgb, xs, y + dy);
        }
    }
    const unsigned short* p = S.px(x, y);
    // 5461 / 16384 stands in for one third: a grey of 30000 gives 29998. The largest product,
    // 196605 * 5461, still fits an int.
    const int idx = ((p[0] + p[1] + p[2]) * 5461) >> 14;
    const float f = (1.0f - std::fabs(S.d - static_cast<float>(idx) * kU)) * 0.2f * S.W;
    // The sum is not divided by the number of samples, so a larger window can only raise the
    // weight.
    return code(std::sqrt(Ssum * (kU * kU)) * f);
}

struct WindowOp
{
    const char* name;
    std::function<unsigned short(const Win&, int, int)> ref;
    float span;
};

const std::vector<WindowOp>& windowOps()
{
    static const std::vector<WindowOp> ops = {
        {"MP_calcPixelHDRlinear", refLinear, 1.99f},
        {"MP_calcPixelHDRlumentropy", refLumentropy, 1.99f},
        {"MP_calcPixelHDRlumrgb", refLumrgb, 1.99f},
        {"MP_calcPixelHDRloglinear", refLoglinear, 1.999f},
        {"MP_calcPixelHDRquadriclinear", refQuadric, 1.99f},
        {"MP_calcPixelHDRsatlig", refSatlig, 1.99f},
        {"MP_calcPixelHDRdetail", [](const Win& S, int x, int y) { return refDetail(S, false, x, y); }, 1.99f},
        {"MP_calcPixelHDRrgbdetail", [](const Win& S, int x, int y) { return refDetail(S, true, x, y); }, 1.99f},
    };
    return ops;
}

class WeightsMetrics : public WeightsTest
{
};

// Each window metric on both paths: the four-neighbour path (the default Radius 0.01) on a 5 x 5
// image, and general windows on 8 x 8 and a textured 23 x 17, with loop steps 1 and 2 and
// half-widths wider than r.
TEST_F(WeightsMetrics, WindowMetricsFollowTheirFormulas)
{
    struct Shape
    {
        int w, h;
        float radius;
        int step, halfWidth;
    } const shapes[] = {{5, 5, 0.01f, 1, 1}, {8, 8, 0.04f, 1, 2}, {23, 17, 0.06f, 1, 3},
                        {23, 17, 0.08f, 2, 4}, {23, 17, 0.06f, 1, 5}};
    for (const WindowOp& op : windowOps())
        for (const Shape& sh : shapes)
        {
            SCOPED_TRACE(op.name);
            // Packs width and radius into one number for the failure message: 23 wide with radius
            // 0.06 shows as 23006.
            SCOPED_TRACE(sh.w * 1000 + sh.radius * 100);
            Image img = texture(sh.w, sh.h, 5);
            auto P = makeParams(sh.radius, 0.3f, 0.55f, 0.4f, 1.2f, sh.halfWidth);
            P->loopstep = sh.step;
            const Map m = run(op.name, sh.w, sh.h, img, P.get());
            const Win S = makeWin(img, sh.w, sh.h, P.get(), op.span);
            // The comparison is exact, with no tolerance, so the references must keep their
            // truncations and their order of float operations.
            for (int y = 0; y < sh.h; ++y)
                for (int x = 0; x < sh.w; ++x)
                    ASSERT_EQ(op.ref(S, x, y), m[static_cast<size_t>(y) * sh.w + x]) << x << "," << y;
        }
}

TEST_F(WeightsMetrics, UniformGreyStoresOneButForTheEntropyMetric)
{
    // Without differences the other metrics have a zero sum. The colour distance in lumrgb also
    // needs the luminance to equal the grey level: 4 levels off would give 12 >> 2 = 3, hence the
    // exact weights set below.
    Image grey = flat(6, 5, 30000, 30000, 30000);
    for (const WindowOp& op : windowOps())
        for (float radius : {0.0f, 0.06f})
        {
            SCOPED_TRACE(op.name);
            auto P = makeParams(radius, 0.5f, 0.5f, 0.5f, 1.0f, 3);
            // weights whose scaled integers sum to 16384: a grey pixel's luminance is its level
            P->lumr = 0.25f;
            P->lumg = 0.5f;
            P->lumb = 0.25f;
            const Map m = run(op.name, 6, 5, grey, P.get());
            // The entropy term depends on the grey level itself, so it stays above 0 even where
            // all samples are equal.
            const bool entropy = std::string(op.name) == "MP_calcPixelHDRlumentropy";
            for (unsigned short v : m)
                if (entropy)
                    ASSERT_GT(v, 1);
                else
                    ASSERT_EQ(1, v);
        }
}

TEST_F(WeightsMetrics, AllBlackLogarithmicPixelsStoreOne)
{
    // Every sample is minus infinity in the logarithm plane: the weight is no number, stored as 1.
    Image img = flat(7, 6, 0, 0, 0);
    img[(3 * 7 + 3) * 3] = 40000; // one lit pixel: its neighbours see a non-finite difference
    for (float radius : {0.0f, 0.06f})
    {
        auto P = makeParams(radius, 0.5f, 0.5f, 0.5f, 1.0f, 3);
        const Map m = run("MP_calcPixelHDRloglinear", 7, 6, img, P.get());
        const Win S = makeWin(img, 7, 6, P.get(), 1.999f);
        // The corner is black, and minus infinity less itself is NaN. One such sample makes both
        // sums NaN, whatever the lit pixel adds.
        EXPECT_EQ(1, m[0]);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(refLoglinear(S, x, y), m[static_cast<size_t>(y) * 7 + x]);
    }
}

TEST_F(WeightsMetrics, RadiusBeyondTheFilledHalfWidthsSamplesTheCentreColumn)
{
    // lx filled for radius 3 only (outer rows 0, as in a cleared block): r = 4 samples only dx = 0
    // in rows -4 and 4.
    Image img = texture(15, 15, 9);
    auto P = makeParams(0.08f, 0.3f, 0.55f, 0.4f, 1.0f, 0);
    for (int dy = -3; dy <= 3; ++dy)
        P->lx[500 + dy] = 3;
    const Map m = run("MP_calcPixelHDRlinear", 15, 15, img, P.get());
    const Win S = makeWin(img, 15, 15, P.get());
    ASSERT_EQ(4, S.r);
    // The image is wider than the 9-pixel window, so the middle pixels see rows -4 and 4 unclipped
    // and the outer ones test the clipping.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(refLinear(S, x, y), m[static_cast<size_t>(y) * 15 + x]);
}

TEST_F(WeightsMetrics, HalfWidthsFromLxAreLimitedTo500)
{
    // A block with absurd half-widths: the spatial table is filled out to 500 at most, and the
    // maps equal those of half-widths 500 (the image border cuts the window either way).
    Image img = texture(9, 8, 13);
    for (const WindowOp& op : windowOps())
    {
        SCOPED_TRACE(op.name);
        auto wide = makeParams(0.06f, 0.3f, 0.55f, 0.4f, 1.2f, 32000);
        auto ref = makeParams(0.06f, 0.3f, 0.55f, 0.4f, 1.2f, 500);
        EXPECT_EQ(run(op.name, 9, 8, img, ref.get()), run(op.name, 9, 8, img, wide.get()));
        // Negative half-widths must act like 0. Two operator runs are compared because Win::window
        // would take no samples at all for a negative half-width.
        auto negative = makeParams(0.06f, 0.3f, 0.55f, 0.4f, 1.2f, -7);
        auto zero = makeParams(0.06f, 0.3f, 0.55f, 0.4f, 1.2f, 0);
        EXPECT_EQ(run(op.name, 9, 8, img, zero.get()), run(op.name, 9, 8, img, negative.get()));
    }
}

// Table metrics: every table entry reached through the pixel's value.
TEST_F(WeightsMetrics, TableMetricsFollowTheirFormulas)
{
    // 256 x 256 pixels: R runs through 0..65535, G and B zero; the max channel is R.
    const int w = 256, h = 256;
    Image img(static_cast<size_t>(w) * h * 3, 0);
    for (int i = 0; i < w * h; ++i)
        img[3 * i] = static_cast<unsigned short>(i);
    const float d = 0.45f, g = 1.3f, e = 0.6f, halo = 0.2f;
    const float W = std::pow(2.0f * e, 3.0f), b = (1.0f - halo) * 1.99f + 0.001f;
    // Values above 1 go on to code as they are: entropy at i = 0 gives 0.55 * 1.3 * 1.728, about
    // 1.24. maxentropy and distance use clampEnc, which limits to 0..1 first.
    auto enc = [](float v) { return v < 0.0f ? static_cast<unsigned short>(1) : code(v); };
    auto clampEnc = [&](float v) { return enc(std::min(std::max(v, 0.0f), 1.0f)); };
    auto entropy = [&](int i) {
        const float y = std::pow(i * kU, g);
        return enc((1.0f - std::fabs(d - y)) * g * W * std::fabs(1.0f - y));
    };
    auto absdist = [&](int i) {
        // c is at least 1 for d >= 0, so the distance never reaches 0 inside the range. With d =
        // 0.45, c is 1.225 and the last factor falls from 1 at black to about 0.18 at full scale.
        const float x = i * kU, c = d / 2.0f + 1.0f;
        return enc((1.0f - std::fabs(d - x)) * W * g * std::fabs(c - x) / c);
    };
    auto maxentropy = [&](int i) {
        // The offset keeps the logarithm finite at i = 0.
        const float y = std::pow((0.999f * i + 0.001f) / 65535.0f, g);
        const float t = -y * (std::log(y) / kLn2);
        return clampEnc((1.0f - std::fabs(d - t)) * t * W);
    };
    auto distance = [&](int i) {
        const float y = std::pow(i * kU, g);
        // The logarithm is 1 at y = 0.5 and falls to 0 at both ends, so mid-tones score highest
        // before the factor for d.
        const float t = std::pow(std::log(2.0f - 2.0f * std::fabs(0.5f - y)) / kLn2, b);
        return clampEnc((1.0f - std::fabs(d - t)) * t * W);
    };
    struct Case
    {
        const char* name;
        std::function<unsigned short(int)> table;
        bool byLuminance;
    } const cases[] = {{"MP_calcPixelFastHDRentropy", entropy, true},
                       {"MP_calcPixelFastHDRabsdist", absdist, true},
                       {"MP_calcPixelFastHDRdistance", distance, true},
                       {"MP_calcPixelFastHDRrgbabsdist", absdist, false},
                       {"MP_calcPixelFastHDRmaxentropy", maxentropy, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MP_UI_SetIdealThreadCount(3);
        auto P = makeParams(0.0f, halo, e, d, g);
        const Map m = run(c.name, w, h, img, P.get());
        const uint32_t kr = static_cast<uint32_t>(P->lumr * 16383.0f);
        for (int i = 0; i < w * h; ++i)
        {
            // With G and B at zero the luminance index is R scaled by lumr alone, so it ends near
            // that share of the range; a weight of 0.25 would end at 16379. The metrics on the
            // largest channel run through all 65536 values.
            const int v = c.byLuminance ? static_cast<int>((static_cast<uint32_t>(i) * kr) >> 14) : i;
            ASSERT_EQ(c.table(v), m[i]) << i;
        }
    }
}

TEST_F(WeightsMetrics, TableMetricEdgeCases)
{
    // distance at y = 0: t = 0, code 1; weight factor 0: every table metric stores 1.
    Image black = flat(3, 2, 0, 0, 0);
    auto P = makeParams(0.0f, 0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(1, run("MP_calcPixelFastHDRdistance", 3, 2, black, P.get())[0]);
    Image img = texture(9, 9);
    // A slider of 0 makes the factor W zero, so the product vanishes whatever the pixel holds.
    auto P0 = makeParams(0.0f, 0.5f, 0.0f, 0.5f, 1.0f);
    for (const char* name : {"MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRabsdist", "MP_calcPixelFastHDRdistance",
                             "MP_calcPixelFastHDRrgbabsdist", "MP_calcPixelFastHDRmaxentropy",
                             "MP_calcPixelFastHDRrgrbgb", "MP_calcPixelHDRaverage"})
        for (unsigned short v : run(name, 9, 9, img, P0.get()))
            ASSERT_EQ(1, v) << name;
}

TEST_F(WeightsMetrics, ColourMixFormulaAndGreyPixels)
{
    Image img = texture(13, 11, 21);
    for (size_t i = 0; i < 13 * 3; i += 3) // first row grey
        img[i + 1] = img[i + 2] = img[i];
    const float d = 0.4f, g = 0.8f, e = 0.7f, halo = 0.35f;
    auto P = makeParams(0.0f, halo, e, d, g);
    const Map m = run("MP_calcPixelFastHDRrgrbgb", 13, 11, img, P.get());
    const float W = std::pow(2.0f * e, 3.0f), b = (1.0f - halo) * 1.99f + 0.001f;
    const uint32_t kr = static_cast<uint32_t>(P->lumr * 16384.0f), kg = static_cast<uint32_t>(P->lumg * 16384.0f),
                   kb = static_cast<uint32_t>(P->lumb * 16384.0f);
    for (int i = 0; i < 13 * 11; ++i)
    {
        const int R = img[3 * i], G = img[3 * i + 1], B = img[3 * i + 2];
        // Each channel difference is weighted by the luminance weight of the third channel: red
        // against blue by green's, and so on.
        const uint32_t mix = (std::abs(R - B) * kg + std::abs(R - G) * kb + std::abs(G - B) * kr) >> 14;
        const uint32_t L = (R * kr + G * kg + B * kb) >> 14;
        const float w = std::pow(mix * kU, b) * ((1.0f - std::fabs(d - std::pow(L * kU, g))) * W);
        // Encodes 0 as 1, 0.5 as 32768 and 1 as 65535, so no weight becomes 0.
        const unsigned short expected = w > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(w * 65534.0f + 1.0f));
        ASSERT_EQ(expected, m[i]) << i;
        if (i < 13)
        {
            // Equal channels make the mix 0, and 0 to a positive power is 0, so the grey row must
            // hold the lowest code.
            ASSERT_EQ(1, m[i]);
        }
    }
}

TEST_F(WeightsMetrics, DayNightFactorPeaksAtTheCentre)
{
    // Absolute distance with d = 0.5, g = 1: the factor 1 - |d - x| is 0.5 at x = 0 and 1 at x = 0.5.
    Image img(2 * 3, 0);
    img[0] = 0;
    img[3] = 32767;
    auto P = makeParams(0.0f, 0.5f, 0.5f, 0.5f, 1.0f);
    const Map m = run("MP_calcPixelFastHDRrgbabsdist", 2, 1, img, P.get());
    // With d = 0.5 the constant c is 1.25. The first pixel gives 0.5 * 1.25 / 1.25 = 0.5, the
    // second about 1 * 0.75 / 1.25 = 0.6.
    const float x = 32767 * kU;
    EXPECT_EQ(code(0.5f * 1.0f * 1.0f * 1.25f / 1.25f), m[0]);
    EXPECT_EQ(code((1.0f - std::fabs(0.5f - x)) * std::fabs(1.25f - x) / 1.25f), m[1]);
}
} // namespace
