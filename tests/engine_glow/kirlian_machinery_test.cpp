// The streak machinery piece by piece: offset tables, the gradient field, fixed-point positions, the
// Kirlian streak task, the gather walks, the random field, the streak phase, the merges and the
// transposition.
#include <cstdint>
#include <mutex>
#include <tuple>
#include <vector>

#include "filters/glow/MP_kirlian.h"
#include "glow_support.h"

using namespace gtestglow;
using MP::KirlianVars;

void MP_Task_calcPixelSoftKirlian(TaskFuncParams tp);
void MP_Task_calcPixelFluidKirlian(TaskFuncParams tp);

namespace
{
class KirlianMachinery : public GlowTest
{
};

TaskFuncParams Whole(KirlianVars* v, MP_Params* P, int rows)
{
    TaskFuncParams tp;
    tp.vars = v;
    tp.ptr_c = P;
    tp.y_start = 0;
    tp.y_end = rows;
    tp.slice_index = 0;
    tp.slice_count = 1;
    return tp;
}

TEST_F(KirlianMachinery, OffsetTablesOfTheSmallestRadiusAndOneBeyond)
{
    ParamsPtr P = MakeParams(1);
    KirlianVars v;
    MP::KirlianTables(&v, P.get(), 1);
    const int c = MP::kKirlianReach;
    EXPECT_EQ(v.A[c - 1], -0.5f);
    EXPECT_EQ(v.A[c], 0.0f);
    EXPECT_EQ(v.A[c + 1], 0.5f);
    EXPECT_EQ(v.B[c - 1], 0.5f);
    EXPECT_EQ(v.B[c], 1.0f);
    EXPECT_EQ(v.B[c + 1], 0.5f);
    // An even radius has rows one wider than itself: the tables reach them by the same formula, the
    // widest rows allowed are R + 1, and the radius itself is capped at 50.
    ParamsPtr Q = MakeParams(2);
    MP::KirlianTables(&v, Q.get(), 2);
    EXPECT_EQ(v.lx[c], 3);
    EXPECT_EQ(v.A[c + 3], 0.5f);
    EXPECT_EQ(v.A[c - 3], -0.5f);
    ParamsPtr Big = MakeParams(400);
    MP::KirlianTables(&v, Big.get(), 400);
    EXPECT_EQ(v.R, 50);
    EXPECT_EQ(v.lx[c], 51);
    EXPECT_EQ(v.A[c + 51], 50.0f / 52.0f);
    EXPECT_EQ(v.B[c - 51], 50.0f / 52.0f);
}

TEST_F(KirlianMachinery, HandComputedGradientOfAThreeByThreeWindow)
{
    // Red only, with the luminance weight 1 on red: the plane and L0 agree exactly. Red rises by 1000
    // a column and 3000 a row.
    ParamsPtr P = MakeParams(1);
    P->lumr = 1.0f;
    P->lumg = 0.0f;
    P->lumb = 0.0f;
    Image img(3 * 3 * 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            img[(y * 3 + x) * 3] = static_cast<unsigned short>(10000 + 1000 * x + 3000 * y);
    std::vector<float> lum(9);
    std::vector<unsigned short> field(27);
    KirlianVars v;
    v.width = 3;
    v.height = 3;
    v.image = img.data();
    v.lum = lum.data();
    v.field = field.data();
    MP::KirlianTables(&v, P.get(), 1);
    MP_TaskPre2_calcPixelKirlian(Whole(&v, P.get(), 3));
    MP_Task_calcPixelKirlianData(Whole(&v, P.get(), 3));
    // Centre: Sx = -3000 k over B sum 6, Sy = -9000 k over 6, Sd = 0.
    EXPECT_EQ(field[4 * 3 + 0], 27767); // (0.5 - 5000 / 65535) 65535
    EXPECT_EQ(field[4 * 3 + 1], 32767);
    EXPECT_EQ(field[4 * 3 + 2], 17767); // (0.5 - 15000 / 65535) 65535
    // Top-left corner, window cut to 2 x 2: Sx = -2500 k over 3, Sy = -3500 k over 3;
    // c = -8000 k / (10000 k + 0.001) / 4 / 2 + 0.5 = 0.40065.
    EXPECT_EQ(field[0], 24434);
    EXPECT_EQ(field[1], 26256);
    EXPECT_EQ(field[2], 21100);
}

TEST_F(KirlianMachinery, FlatImageHasANeutralFieldAndStartsNoStreak)
{
    ParamsPtr P = MakeParams(2);
    P->lumr = 0.25f;
    P->lumg = 0.5f;
    P->lumb = 0.25f;
    const int w = 9, h = 6;
    Image img = Constant(w, h, 40000, 40000, 40000);
    std::vector<float> lum(w * h);
    std::vector<unsigned short> field(w * h * 3);
    std::vector<int64_t> glow(w * h * 3, 0);
    std::vector<int16_t> random(w * h * 2);
    KirlianVars v;
    v.width = w;
    v.height = h;
    v.image = img.data();
    v.lum = lum.data();
    v.field = field.data();
    v.glow = glow.data();
    v.random = random.data();
    MP::KirlianTables(&v, P.get(), 2);
    MP_TaskPre2_calcPixelKirlian(Whole(&v, P.get(), h));
    MP_Task_calcPixelKirlianData(Whole(&v, P.get(), h));
    for (unsigned short g : field)
        EXPECT_EQ(g, 32767);
    v.I0 = 0.01f;
    v.q = 0.99f;
    v.base = 1.0f;
    MP_Task_calcPixelKirlianStreaks(Whole(&v, P.get(), h));
    for (int64_t g : glow)
        EXPECT_EQ(g, 0);
    EXPECT_EQ(MP::KirlianGlowFactor(glow.data(), w * h, 0.35f, 12.0f, 1.0f), 0.0f);
}

TEST_F(KirlianMachinery, MaximumLength)
{
    EXPECT_EQ(MP::KirlianMaxLength(0.00009f, 0.99f), 0);
    EXPECT_EQ(MP::KirlianMaxLength(0.01f, 1.0f), 5000);
    EXPECT_EQ(MP::KirlianMaxLength(0.01f, 1.5f), 5000);
    EXPECT_EQ(MP::KirlianMaxLength(0.001f, 0.5f), 3); // 0.0005, 0.00025, 0.000125, then below
    EXPECT_EQ(MP::KirlianMaxLength(0.01f, 0.9999999f), 5000);
}

TEST_F(KirlianMachinery, FixedPointPositions)
{
    EXPECT_EQ(MP::KirlianFixed(1.0f), 32767);
    EXPECT_EQ(MP::KirlianFixed(-0.5f), -16383);
    EXPECT_EQ(MP::KirlianFixedPixel(0), 0);
    for (int x : {1, 2, 100, 16384, 32766, 32767})
        EXPECT_EQ(MP::KirlianFixedPixel(MP::KirlianFixed(static_cast<float>(x))), x - 1) << x;
    // A pixel centre stays on its pixel in the lower half of the range.
    for (int x : {0, 1, 7, 16383})
        EXPECT_EQ(MP::KirlianFixedPixel(MP::KirlianFixed(static_cast<float>(x) + 0.5f)), x) << x;
    EXPECT_EQ(MP::KirlianFixedPixel(MP::KirlianFixed(-0.25f)), -1);
    EXPECT_TRUE(MP::KirlianFixedFrame(32766, 32766));
    EXPECT_FALSE(MP::KirlianFixedFrame(32767, 3));
    EXPECT_FALSE(MP::KirlianFixedFrame(3, 32767));
}

// One streak from a start pixel on a neutral field: the contrast of the start pixel sets its length,
// its gradient its direction. With q = 1 and the tint equal to the colour every deposit adds the same
// amount, so the sum over the glow counts the deposits.
struct OneStreak
{
    int W, H, x, y;
    unsigned short gx, gy;
    std::vector<unsigned short> field, img;
    std::vector<int16_t> random;
    std::vector<int64_t> glow;
    KirlianVars v;
    int64_t unit = 0;

    OneStreak(int W_, int H_, int x_, int y_, unsigned short gx_, unsigned short gy_, unsigned short c)
        : W(W_), H(H_), x(x_), y(y_), gx(gx_), gy(gy_), field(static_cast<size_t>(W_) * H_ * 3, 32767),
          img(static_cast<size_t>(W_) * H_ * 3, 0), random(static_cast<size_t>(W_) * H_ * 2, 0),
          glow(static_cast<size_t>(W_) * H_ * 3, 0)
    {
        const size_t at = static_cast<size_t>(y) * W + x;
        field[at * 3 + 0] = gx;
        field[at * 3 + 1] = c;
        field[at * 3 + 2] = gy;
        img[at * 3 + 0] = 32768;
        img[at * 3 + 1] = 16384;
        img[at * 3 + 2] = 8192;
        v.width = W;
        v.height = H;
        v.image = img.data();
        v.field = field.data();
        v.random = random.data();
        v.glow = glow.data();
        v.I0 = 0.01f;
        v.q = 1.0f;
        v.base = 1.0f;
        for (int ch = 0; ch < 3; ++ch)
            v.tint[ch] = static_cast<float>(img[at * 3 + ch]) * kInv;
        unit = static_cast<int64_t>(static_cast<double>(img[at * 3] * kInv * 0.01f) * MP::kDepositScale);
    }
    // The deposit count n the contrast gives.
    int Length() const
    {
        const float Q = 0.5f * std::sqrt(std::sqrt(static_cast<float>(W) * static_cast<float>(H)));
        const float c = field[(static_cast<size_t>(y) * W + x) * 3 + 1];
        return static_cast<int>((std::fabs(c * kInv - 0.5f) * 2.0f - 0.005f) * Q * 5000.0f);
    }
    void Run(MP_Params* P)
    {
        TaskFuncParams tp = Whole(&v, P, H);
        tp.y_start = y;
        tp.y_end = y + 1;
        MP_Task_calcPixelKirlianStreaks(tp);
    }
    int64_t RedSum() const
    {
        int64_t s = 0;
        for (size_t i = 0; i < glow.size(); i += 3)
            s += glow[i];
        return s;
    }
};

TEST_F(KirlianMachinery, StraightStreaksMakeOneDepositPerStepInsideAndCutByTheBorder)
{
    ParamsPtr P = MakeParams(1);
    // gx = 45000: 0.373 px a step, to the right. Contrast 33031 gives about 30 deposits on 60 x 4 and
    // about 135 on 32767 x 3.
    const struct
    {
        int W, H, x;
        bool cut;
    } cases[] = {{60, 4, 2, false}, {60, 4, 57, true}, {32767, 3, 2, false}, {32767, 3, 32764, true}};
    for (const auto& c : cases)
    {
        OneStreak s(c.W, c.H, c.x, 1, 45000, 32767, 33031);
        const int n = s.Length();
        ASSERT_GT(n, 20) << c.W;
        s.Run(P.get());
        // Reference walk: fixed point below 32767, float above.
        int inside = 0;
        const float dx = (45000.0f * kInv - 0.5f) * 2.0f;
        if (MP::KirlianFixedFrame(c.W, c.H))
        {
            const int64_t p0 = static_cast<int64_t>((c.x + 0.5) * 32767.0);
            const int64_t d = static_cast<int64_t>(static_cast<double>(dx) * 32767.0);
            for (int i = 0; i < n && ((p0 + i * d) >> 15) < c.W; ++i)
                ++inside;
        }
        else
        {
            float fx = static_cast<float>(c.x) + 0.5f;
            for (int i = 0; i < n && fx < static_cast<float>(c.W); ++i, fx += dx)
                ++inside;
        }
        EXPECT_EQ(inside == n, !c.cut) << c.W << " " << c.x;
        EXPECT_EQ(s.RedSum(), static_cast<int64_t>(inside) * s.unit) << c.W << " " << c.x;
        // The deposits lie on the streak's row, from its start pixel to the right.
        int64_t onRow = 0;
        for (int x = c.x; x < c.W; ++x)
            onRow += s.glow[(static_cast<size_t>(1) * c.W + x) * 3];
        EXPECT_EQ(onRow, s.RedSum());
        EXPECT_GT(s.glow[(static_cast<size_t>(1) * c.W + c.x) * 3], 0);
    }
}

TEST_F(KirlianMachinery, ZeroBaseLeavesEveryDepositOnTheStartPixel)
{
    ParamsPtr P = MakeParams(1);
    OneStreak s(30, 5, 12, 1, 60000, 3000, 40000);
    s.v.base = 0.0f;
    const int n = s.Length();
    s.Run(P.get());
    const size_t start = (static_cast<size_t>(1) * 30 + 12) * 3;
    EXPECT_EQ(s.glow[start], static_cast<int64_t>(n) * s.unit);
    EXPECT_EQ(s.RedSum(), s.glow[start]);
}

TEST_F(KirlianMachinery, LengthAndStrengthLimits)
{
    ParamsPtr P = MakeParams(1);
    {
        // I0 below 0.0001: no deposit at all.
        OneStreak s(30, 5, 12, 1, 40000, 30000, 60000);
        s.v.I0 = 0.00009f;
        s.Run(P.get());
        EXPECT_EQ(s.RedSum(), 0);
    }
    {
        // A contrast too close to 0.5 starts nothing.
        OneStreak s(30, 5, 12, 1, 40000, 30000, 32767 + 150);
        ASSERT_LT(s.Length(), 1);
        s.Run(P.get());
        EXPECT_EQ(s.RedSum(), 0);
    }
    {
        // The decay caps the length: q = 0.5 from I0 = 0.001 allows three deposits.
        OneStreak s(30, 5, 12, 1, 32767, 32767, 60000);
        s.v.I0 = 0.001f;
        s.v.q = 0.5f;
        s.v.base = 0.0f;
        s.Run(P.get());
        const float c = 32768 * kInv;
        const int64_t expect = static_cast<int64_t>(static_cast<double>(c * 0.001f) * MP::kDepositScale) +
                               static_cast<int64_t>(static_cast<double>(c * 0.0005f) * MP::kDepositScale) +
                               static_cast<int64_t>(static_cast<double>(c * 0.00025f) * MP::kDepositScale);
        EXPECT_EQ(s.RedSum(), expect);
    }
}

TEST_F(KirlianMachinery, CurvedStreaksStayInsideTheImage)
{
    // Strong cohesion and unrest on a tiny image: every position is tested, ASan guards the buffer.
    ParamsPtr P = MakeParams(1);
    OneStreak s(7, 4, 3, 2, 65535, 0, 65535);
    s.v.cohesion = 0.02f;
    s.v.unrest = 0.02f;
    for (size_t i = 0; i < s.random.size(); ++i)
        s.random[i] = static_cast<int16_t>(i % 2 ? 32767 : -32767);
    s.Run(P.get());
    EXPECT_GT(s.RedSum(), 0);
}

TEST_F(KirlianMachinery, RandomFieldFollowsTheGeneratorFromItsSeed)
{
    std::vector<int16_t> field(2 * 50);
    MP::KirlianRandomField(field.data(), 50);
    uint32_t seed = 0x12345678u;
    for (size_t i = 0; i < field.size(); ++i)
    {
        seed = seed * 214013u + 2531011u;
        const int r = static_cast<int>((seed >> 16) & 0x7FFF);
        EXPECT_EQ(field[i], 2 * r - 32767) << i;
    }
}

struct PhaseCall
{
    int y0, y1, index, count;
    bool operator<(const PhaseCall& o) const { return std::tie(y0, index) < std::tie(o.y0, o.index); }
};
std::mutex g_callsLock;
std::vector<PhaseCall> g_calls;
void RecordCall(TaskFuncParams tp)
{
    std::lock_guard<std::mutex> lock(g_callsLock);
    g_calls.push_back({tp.y_start, tp.y_end, tp.slice_index, tp.slice_count});
}

TEST_F(KirlianMachinery, StreakPhaseBandsAndColumnInterleave)
{
    const struct
    {
        int H, threads, rowsPerBand, tasks, indexStep, bands;
    } cases[] = {
        {100, 2, 8, 2, 1, 6},                        // Kirlian, soft focus, fire: 8 n rows a band
        {100, 2, 32, 2, 1, 1},                       // liquify: 32 n
        {300, 2, 32, 2, 1, 4}, {100, 2, 8, 2, 2, 6}, // smoke: 2n columns, every second one taken
        {5, 8, 8, 8, 1, 1},
    };
    for (const auto& c : cases)
    {
        MP_UI_SetIdealThreadCount(c.threads);
        MP::_category = 3;
        MP::_progressstart = 0.25f;
        MP::_progressdelta = 0.5f;
        Posts().clear();
        g_calls.clear();
        TaskFuncParams tp;
        MP::KirlianStreakPhase(RecordCall, tp, c.H, c.rowsPerBand, c.tasks, c.indexStep);
        ASSERT_EQ(Posts().size(), static_cast<size_t>(c.bands)) << c.H;
        EXPECT_FLOAT_EQ(Posts().back().value, 0.75f);
        ASSERT_EQ(g_calls.size(), static_cast<size_t>(c.bands * c.tasks));
        std::sort(g_calls.begin(), g_calls.end());
        int row = 0;
        for (int b = 0; b < c.bands; ++b)
        {
            const int end =
                b == c.bands - 1 ? c.H : static_cast<int>(static_cast<float>(b + 1) / c.bands * c.H);
            for (int k = 0; k < c.tasks; ++k)
            {
                const PhaseCall& call = g_calls[b * c.tasks + k];
                EXPECT_EQ(call.y0, row);
                EXPECT_EQ(call.y1, end);
                EXPECT_EQ(call.index, k * c.indexStep);
                EXPECT_EQ(call.count, c.tasks * c.indexStep);
            }
            row = end;
        }
    }
    MP::_category = -1;
}

// Gather walks: a path that leaves the frame averages the samples it gathered before it left; the
// fixed-point walk reads pre-scaled steps, the float walk (frames above 32766) raw ones.
TEST_F(KirlianMachinery, GatherPathLeavingTheFrameAveragesWhatItGathered)
{
    // Fixed point: a pre-scaled step of one pixel a sample, samples at x and x + 1, then x + 3 >= W.
    // Float: the raw step is half a pixel, samples at x, x + 1 and x + 2, then x + 3.5 >= W.
    const struct
    {
        int W, x, samples;
    } cases[] = {{5, 2, 2}, {32767, 32764, 3}};
    for (const auto& c : cases)
    {
        const bool fixed = MP::KirlianFixedFrame(c.W, 1);
        std::vector<unsigned short> img(static_cast<size_t>(c.W) * 3), field(static_cast<size_t>(c.W) * 3);
        for (int x = 0; x < c.W; ++x)
        {
            img[x * 3] = static_cast<unsigned short>(1000 + 7 * (x % 1000));
            img[x * 3 + 1] = static_cast<unsigned short>(50000 - 3 * (x % 1000));
            img[x * 3 + 2] = 123;
            // One pixel a sample to the right (t = 1), no vertical step.
            field[x * 3] = fixed ? 65534 : 65535;
            field[x * 3 + 1] = 32767;
            field[x * 3 + 2] = 32767;
        }
        std::vector<float> gather(static_cast<size_t>(c.W) * 3, -1.0f);
        KirlianVars v;
        v.width = c.W;
        v.height = 1;
        v.len = 10;
        v.t = 1.0f;
        v.src = img.data();
        v.field = field.data();
        v.gather = gather.data();
        TaskFuncParams tp = Whole(&v, nullptr, 1);
        tp.slice_index = c.x;
        tp.slice_count = c.W; // this pixel only
        MP_Task_calcPixelSoftKirlian(tp);
        for (int ch = 0; ch < 3; ++ch)
        {
            float sum = 0.0f;
            for (int k = 0; k < c.samples; ++k)
                sum += static_cast<float>(img[(c.x + k) * 3 + ch]);
            EXPECT_FLOAT_EQ(gather[c.x * 3 + ch], sum * (1.0f / static_cast<float>(c.samples)))
                << c.W << " channel " << ch;
        }
    }
}

TEST_F(KirlianMachinery, MergesByTheirFormulas)
{
    const int w = 3, h = 2;
    Image src = Noise(w, h, 21), red = Noise(w, h, 22), dst(w * h * 3);
    std::vector<int64_t> glow(w * h * 3), density(w * h);
    std::vector<float> gather(w * h * 3);
    for (size_t i = 0; i < glow.size(); ++i)
    {
        glow[i] = static_cast<int64_t>((0.05 + 0.11 * static_cast<double>(i)) * MP::kDepositScale);
        gather[i] = static_cast<float>(i * 3011 % 65536) + 0.25f;
    }
    for (size_t i = 0; i < density.size(); ++i)
        density[i] = static_cast<int64_t>((0.02 + 0.06 * static_cast<double>(i)) * MP::kDepositScale);
    KirlianVars v;
    v.imageWidth = w;
    v.imageHeight = h;
    v.image = red.data();
    v.src = src.data();
    v.dst = dst.data();
    v.glow = glow.data();
    v.density = density.data();
    v.gather = gather.data();
    v.strength = 0.7f;
    v.glowFactor = 0.9f;
    v.smoke[0] = 0.2f;
    v.smoke[1] = 0.5f;
    v.smoke[2] = 0.9f;
    const TaskFuncParams tp = Whole(&v, nullptr, h);
    auto s = [](unsigned short c) { return static_cast<float>(c) * kInv; };
    auto g = [&](size_t i) { return MP::DepositValue(glow[i]) * 0.9f; };

    MP_Task_calcPixelKirlianMergeAdditiveReduced(tp);
    for (size_t i = 0; i < dst.size(); ++i)
    {
        const float val = s(red[i]) * 0.7f + g(i);
        EXPECT_EQ(dst[i], val > 1.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(val * 65535.0f)))
            << i;
    }
    for (TaskFunc alpha : {MP_Task_calcPixelKirlianMergeAlpha, MP_Task_calcPixelKirlianMergeAlphaReduced})
    {
        std::fill(dst.begin(), dst.end(), 1);
        alpha(tp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t at = (y * w + x) * 3, gt = (x * h + y) * 3;
                float a[3], sc[3];
                for (int c = 0; c < 3; ++c)
                {
                    sc[c] = s(src[at + c]);
                    a[c] = 0.7f * g(gt + c);
                }
                const float t = (a[0] + a[1] + a[2] + 1.0f) / (sc[0] + sc[1] + sc[2] + 1.0f);
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(dst[at + c], Sample(a[c] * t + sc[c])) << x << "," << y;
            }
    }
    MP_Task_calcPixelKirlianMergeDarkenReduced(tp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float D = MP::DepositValue(density[x * h + y]);
            const float m = std::max(0.0f, 1.0f - std::sqrt(3.0f * D));
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(dst[(y * w + x) * 3 + c],
                          Sample(s(src[(y * w + x) * 3 + c]) * m + (1.0f - m) * v.smoke[c]));
        }
    MP_Task_calcPixelSoftKirlianMergeReduced(tp);
    for (size_t i = 0; i < dst.size(); ++i)
        EXPECT_EQ(dst[i], Sample(gather[i] * kInv));
    MP_Task_calcPixelFluidKirlianMergeReduced(tp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(dst[(y * w + x) * 3 + c], Sample(gather[(x * h + y) * 3 + c] * kInv));
}

TEST_F(KirlianMachinery, TranspositionForwardAndBack)
{
    const int w = 5, h = 3;
    const Image input = Noise(w, h, 8);
    Image img = input;
    ASSERT_TRUE(MP::KirlianTranspose(img.data(), w, h, true));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(img[(x * h + y) * 3 + c], input[(y * w + x) * 3 + c]);
    ASSERT_TRUE(MP::KirlianTranspose(img.data(), w, h, false));
    EXPECT_EQ(img, input);
    MP::SetFilterAllocFailure(0);
    EXPECT_FALSE(MP::KirlianTranspose(img.data(), w, h, true));
    MP::SetFilterAllocFailure(-1);
    EXPECT_EQ(img, input);
}
} // namespace
