// Alignment builders on synthetic exposures rendered by the tests themselves: result codes of the
// common frame, the shift search with its phase order and tie rule, rotation, zoom, and running many
// builders at once.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "align/MP_align.h"
#include "MP_calc.h"
#include "align_fixtures.h"

using namespace alignfix;

namespace
{
struct Rect
{
    int l = -999, t = -999, r = -999, b = -999;
    bool operator==(const Rect& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};

struct Result
{
    int code = 1;
    float initial = -1.0f, final = -1.0f;
    Rect rect;
};

typedef std::function<int(unsigned char* work, const unsigned short* refImage, unsigned short* image, int w,
                          int h, int interp, float* c0, float* c1, Rect* r, const unsigned char* refMtb)>
    BuilderFn;

struct Builder
{
    const char* name;
    BuilderFn run;
    bool hasRect;
};

std::vector<Builder> Builders()
{
    return {
        {"shift",
         [](unsigned char* wk, const unsigned short* ri, unsigned short* im, int w, int h, int, float* c0,
            float* c1, Rect* r, const unsigned char* rm) {
             return MP_UI_buildAlignmentScroll(wk, ri, im, w, h, c0, 0.0f, 1.0f, c1, &r->l, &r->t, &r->r,
                                               &r->b, rm);
         },
         true},
        {"rotation",
         [](unsigned char* wk, const unsigned short* ri, unsigned short* im, int w, int h, int ip, float* c0,
            float* c1, Rect* r, const unsigned char* rm) {
             return MP_UI_buildAlignmentRotate(1, wk, ri, im, w, h, ip, c0, c1, &r->l, &r->t, &r->r, &r->b,
                                               rm);
         },
         true},
        {"zoom",
         [](unsigned char* wk, const unsigned short* ri, unsigned short* im, int w, int h, int ip, float* c0,
            float* c1, Rect* r, const unsigned char* rm) {
             return MP_UI_buildAlignmentZoom(1, wk, ri, im, w, h, ip, c0, c1, &r->l, &r->t, &r->r, &r->b, rm);
         },
         true},
        {"detail",
         [](unsigned char* wk, const unsigned short* ri, unsigned short* im, int w, int h, int ip, float* c0,
            float* c1, Rect*, const unsigned char* rm)
         { return MP_UI_buildAlignmentDetail(wk, ri, im, w, h, ip, 0.0f, 1.0f, 0.9f, 16, c0, c1, rm); },
         false},
        {"microdetail",
         [](unsigned char* wk, const unsigned short* ri, unsigned short* im, int w, int h, int ip, float* c0,
            float* c1, Rect*, const unsigned char* rm)
         { return MP_UI_buildAlignmentMicroDetail(wk, ri, im, w, h, ip, c0, c1, rm); },
         false},
    };
}

Result RunBuilder(const Builder& b, const Image& master, Image& image, const std::vector<unsigned char>& ref,
                  int w, int h, int interp, bool ownWork = true)
{
    Result res;
    std::vector<unsigned char> work(ownWork ? (size_t)w * h * 8 : 0);
    res.code = b.run(ownWork ? work.data() : nullptr, master.data(), image.data(), w, h, interp, &res.initial,
                     &res.final, &res.rect, ref.data());
    return res;
}

class AlignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_SetLuminanzConv(1);
        MP_UI_SetAlignQualityValues(1);
        MP_UI_SetAlignMeshSmooth(1);
    }
    void TearDown() override { MP_UI_SetAlignQualityValues(1); }
};

// Content of the exposure at (x + dx, y + dy) is the scene at (x, y).
Image Shifted(int w, int h, int dx, int dy)
{
    return Render(w, h,
                  [dx, dy](double x, double y, double& u, double& v)
                  {
                      u = x - dx;
                      v = y - dy;
                  });
}

// Adds deterministic noise of about +-amp to every sample, so that no candidate agrees perfectly.
void AddNoise(Image& img, int amp, uint32_t seed)
{
    for (size_t i = 0; i < img.size(); ++i)
    {
        const int n = (int)(Hash((int)i, 7, seed) * (2 * amp + 1)) - amp;
        img[i] = (unsigned short)std::min(65535, std::max(0, (int)img[i] + n));
    }
}
} // namespace

TEST_F(AlignTest, CommonFrameCodes)
{
    const int w = 96, h = 64;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    for (const Builder& b : Builders())
    {
        for (int interp : {0, 1})
        {
            SCOPED_TRACE(std::string(b.name) + " interpolate " + std::to_string(interp));
            {
                Image img = master;
                const Result r = RunBuilder(b, master, img, ref, w, h, interp);
                EXPECT_EQ(r.code, -4);
                EXPECT_EQ(r.initial, 1.0f);
                EXPECT_EQ(img, master);
                if (b.hasRect && std::string(b.name) != "shift")
                {
                    EXPECT_EQ(r.rect, Rect());
                }
            }
            {
                Image img = Uniform(w, h, 0);
                EXPECT_EQ(RunBuilder(b, master, img, ref, w, h, interp).code, -3);
            }
            {
                // Flat mid-grey: only the shift builder refuses it; the others search and find nothing.
                Image img = Uniform(w, h, 30000);
                const Image before = img;
                const Result r = RunBuilder(b, master, img, ref, w, h, interp);
                EXPECT_EQ(r.code, std::string(b.name) == "shift" ? -3 : -5);
                EXPECT_EQ(img, before);
                if (r.code == -5)
                {
                    EXPECT_GE(r.initial, 0.0f);
                }
            }
            {
                Image img = master;
                std::vector<unsigned char> work((size_t)w * h * 8);
                float c0 = -1, c1 = -1;
                Rect rc;
                EXPECT_EQ(b.run(work.data(), master.data(), nullptr, w, h, interp, &c0, &c1, &rc, ref.data()),
                          -2);
                EXPECT_EQ(b.run(work.data(), nullptr, img.data(), w, h, interp, &c0, &c1, &rc, ref.data()),
                          -2);
                EXPECT_EQ(b.run(work.data(), master.data(), img.data(), w, h, interp, &c0, &c1, &rc, nullptr),
                          -1);
                EXPECT_EQ(b.run(nullptr, master.data(), img.data(), w, h, interp, &c0, &c1, &rc, nullptr),
                          -1);
                EXPECT_EQ(b.run(work.data(), master.data(), img.data(), w, h, interp, nullptr, &c1, &rc,
                                ref.data()),
                          -2);
                EXPECT_EQ(
                    b.run(work.data(), master.data(), img.data(), 0, h, interp, &c0, &c1, &rc, ref.data()),
                    -7);
                EXPECT_EQ(img, master);
            }
            {
                // Without a work buffer the builder uses parts of its own, with the same outcome.
                const Image exposure = Shifted(w, h, 2, 1);
                Image a = exposure, bImg = exposure;
                const Result ra = RunBuilder(b, master, a, ref, w, h, interp, true);
                const Result rb = RunBuilder(b, master, bImg, ref, w, h, interp, false);
                EXPECT_EQ(ra.code, rb.code);
                EXPECT_EQ(ra.initial, rb.initial);
                EXPECT_EQ(ra.final, rb.final);
                EXPECT_EQ(ra.rect, rb.rect);
                EXPECT_EQ(a, bImg);
            }
        }
    }
}

TEST_F(AlignTest, ShiftRepeatsEdgesAndMovesTheRectangle)
{
    const int w = 96, h = 64;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    const Image exposure = Shifted(w, h, 7, -3);
    Image img = exposure;
    const Result r = RunBuilder(Builders()[0], master, img, ref, w, h, 0);
    ASSERT_EQ(r.code, 0);
    EXPECT_GT(r.final, r.initial);
    EXPECT_EQ(r.rect, (Rect{-7, 3, w - 7, h + 3}));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int sx = std::min(x + 7, w - 1), sy = std::max(y - 3, 0);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(img[((size_t)y * w + x) * 3 + c], exposure[((size_t)sy * w + sx) * 3 + c])
                    << x << "," << y;
        }
    // Where the exposure had content the result is the master exactly.
    EXPECT_EQ(MeanDiff(img, master, w, 0, 3, w - 7, h), 0.0);
}

TEST_F(AlignTest, ShiftOfZeroLeavesImageAndRectangle)
{
    const int w = 96, h = 64;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    Image img = master;
    AddNoise(img, 2500, 3);
    const Image before = img;
    const Result r = RunBuilder(Builders()[0], master, img, ref, w, h, 0);
    ASSERT_LT(r.initial, 0.99f);
    EXPECT_EQ(r.code, -5);
    EXPECT_EQ(img, before);
    EXPECT_EQ(r.rect, (Rect{0, 0, w, h}));
}

// Horizontal stripes of period 8 and an exposure moved by half a period, except in a band of columns
// that keeps the master's phase. The shifts dy = -4 and dy = +4 then agree on exactly the same number
// of samples (all but the band); the first in phase order, negative before positive, has to win, and
// dx = 0 before any dx of equal count. The band edges are placed where no sampled column reads them.
TEST_F(AlignTest, EqualCountsKeepTheShiftMetFirst)
{
    const int w = 592, h = 40; // column step 16, every row sampled
    // Phases 0..7: a a b c c c d a with a < c < b < d, so that the 17/50/83 % targets fall well inside
    // a, c and b, and clamped edges look like the periodic continuation.
    const unsigned short vals[8] = {8000, 8000, 40000, 25000, 25000, 25000, 55000, 8000};
    auto stripes = [&](int phase) { return vals[((phase % 8) + 8) % 8]; };
    Image master((size_t)w * h * 3), exposure((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool band = x >= 24 && x < 56;
            for (int c = 0; c < 3; ++c)
            {
                master[((size_t)y * w + x) * 3 + c] = stripes(y);
                exposure[((size_t)y * w + x) * 3 + c] = band ? stripes(y) : stripes(y + 4);
            }
        }
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    // Precondition of an exact tie in single precision: 36 rows x 35 of 37 columns agree.
    const volatile float n = 36.0f * 37.0f, m = 36.0f * 35.0f;
    const volatile float best = m / n;
    ASSERT_FALSE(m > n * best);

    Image img = exposure;
    Result r;
    // Half-range trunc((592 + 40) * 0.5 * 0.1 * 0.15) = 4: offsets -4 .. 4.
    r.code = MP_UI_buildAlignmentScroll(nullptr, master.data(), img.data(), w, h, &r.initial, 0.0f, 0.15f,
                                        &r.final, &r.rect.l, &r.rect.t, &r.rect.r, &r.rect.b, ref.data());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.rect, (Rect{0, 4, w, h + 4}));
}

// A wide, low image at quality row 3 reaches vertical offsets beyond the image height; those leave no
// overlap and must not displace the real best.
TEST_F(AlignTest, ShiftsWithoutOverlapAreSkipped)
{
    MP_UI_SetAlignQualityValues(3);
    const int w = 400, h = 20; // half-range trunc(420 * 0.5 * 0.24) = 50 > h
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    Image img = Shifted(w, h, 3, -2);
    AddNoise(img, 3000, 5);
    Result r;
    r.code = MP_UI_buildAlignmentScroll(nullptr, master.data(), img.data(), w, h, &r.initial, 0.0f, 1.0f,
                                        &r.final, &r.rect.l, &r.rect.t, &r.rect.r, &r.rect.b, ref.data());
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.rect, (Rect{-3, 2, w - 3, h + 2}));
}

namespace
{
struct Corner
{
    float x, y;
};
// Corners of the image rotated about (cx, cy), in polar form as the builders map them.
void Corners(int w, int h, float angle, float cx, float cy, Corner out[4])
{
    const float px[4] = {0.0f, (float)w, 0.0f, (float)w}, py[4] = {0.0f, 0.0f, (float)h, (float)h};
    for (int i = 0; i < 4; ++i)
    {
        const float dx = px[i] - cx, dy = py[i] - cy;
        const float d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx) + angle;
        out[i] = {cx + d * std::cos(a), cy + d * std::sin(a)};
    }
}
} // namespace

TEST_F(AlignTest, RotationByAGridAngleAboutAGridCentre)
{
    MP_UI_SetAlignQualityValues(0); // 8 angle steps up to 4 degrees, centre offsets of a half
    const int w = 320, h = 240;
    // Angle index 6: (6/8)^2 * 4 degrees; centre index +1 horizontally: cx = 1/2 * w/2 + w/2.
    const float angle = 1.0f * ((6.0f / 8.0f) * (6.0f / 8.0f)) * (4.0f / 180.0f) * 3.1415927f;
    const float cx = 1.0f / 2.0f * (float)w * 0.5f + (float)w / 2.0f, cy = (float)h / 2.0f;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    // The builder samples the exposure at C + R(angle)(p - C), so the exposure is the scene at
    // C + R(-angle)(q - C).
    const double ca = std::cos((double)angle), sa = std::sin((double)angle);
    const Image exposure = Render(w, h,
                                  [&](double x, double y, double& u, double& v)
                                  {
                                      const double dx = x - cx, dy = y - cy;
                                      u = cx + dx * ca + dy * sa;
                                      v = cy - dx * sa + dy * ca;
                                  });
    Corner k[4];
    Corners(w, h, angle, cx, cy, k);
    // The corners are where the output corners sample the exposure; the rectangle is the part of the
    // output whose samples lie inside it.
    const Rect expected{std::max(0, (int)std::ceil(-std::min(k[0].x, k[2].x))),
                        std::max(0, (int)std::ceil(-std::min(k[0].y, k[1].y))),
                        std::min(w, (int)std::floor(2.0f * w - std::max(k[1].x, k[3].x))),
                        std::min(h, (int)std::floor(2.0f * h - std::max(k[2].y, k[3].y)))};
    // Off the centre the covered part is not where the corners land: every output pixel of the
    // rectangle samples inside the exposure (a pixel of slack for the linear row mapping).
    for (int y = expected.t; y < expected.b; ++y)
        for (int x = expected.l; x < expected.r; ++x)
        {
            if (y != expected.t && y != expected.b - 1 && x != expected.l && x != expected.r - 1)
                continue;
            const float t = (float)y / (float)h;
            const float lx = k[0].x * (1 - t) + k[2].x * t, ly = k[0].y * (1 - t) + k[2].y * t;
            const float rx = k[1].x * (1 - t) + k[3].x * t, ry = k[1].y * (1 - t) + k[3].y * t;
            const float sx = lx + x * (rx - lx) / w, sy = ly + x * (ry - ly) / w;
            ASSERT_TRUE(sx >= -1 && sy >= -1 && sx <= w && sy <= h)
                << x << "," << y << " samples " << sx << "," << sy;
        }
    for (int interp : {0, 1})
    {
        SCOPED_TRACE(interp);
        Image img = exposure;
        const Result r = RunBuilder(Builders()[1], master, img, ref, w, h, interp);
        ASSERT_EQ(r.code, 0);
        EXPECT_GT(r.final, r.initial);
        EXPECT_EQ(r.rect, expected);
        const double before = MeanDiff(exposure, master, w, expected.l, expected.t, expected.r, expected.b);
        const double after = MeanDiff(img, master, w, expected.l, expected.t, expected.r, expected.b);
        EXPECT_LT(after, before * 0.5);
    }
}

TEST_F(AlignTest, ZoomAboveAndBelowOne)
{
    MP_UI_SetAlignQualityValues(0); // 10 steps of 0.8 %, centre offsets of a third
    const int w = 160, h = 120;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    for (int f : {-3, 3})
    {
        const float scale = 1.0f - (float)f * 0.08f / 10.0f;
        const float cx = (float)w / 2.0f, cy = (float)h / 2.0f;
        // Output p samples the exposure at C + scale (p - C); the exposure is the scene at C + (q - C) /
        // scale.
        const Image exposure = Render(w, h,
                                      [&](double x, double y, double& u, double& v)
                                      {
                                          u = cx + (x - cx) / scale;
                                          v = cy + (y - cy) / scale;
                                      });
        for (int interp : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " interpolate " << interp);
            Image img = exposure;
            const Result r = RunBuilder(Builders()[2], master, img, ref, w, h, interp);
            ASSERT_EQ(r.code, 0);
            EXPECT_GT(r.final, r.initial);
            const double before = MeanDiff(exposure, master, w, 4, 4, w - 4, h - 4);
            const double after = MeanDiff(img, master, w, 4, 4, w - 4, h - 4);
            EXPECT_LT(after, before * 0.75);
            if (scale > 1.0f)
            {
                const float x0 = cx - cx * scale, y0 = cy - cy * scale;
                const float x1 = cx + ((float)w - cx) * scale, y1 = cy + ((float)h - cy) * scale;
                EXPECT_NEAR(r.rect.l, (int)(-x0), 1);
                EXPECT_NEAR(r.rect.t, (int)(-y0), 1);
                EXPECT_NEAR(r.rect.r, w - (int)(x1 - (float)w), 1);
                EXPECT_NEAR(r.rect.b, h - (int)(y1 - (float)h), 1);
            }
            else
            {
                EXPECT_EQ(r.rect, Rect());
            }
        }
    }
}

TEST_F(AlignTest, QualityRows)
{
    struct Row
    {
        int maxpasses;
        float scrollRadius;
        int scrollY, detailStop;
        float zoomPercent;
        int zoomSteps, zoomCenter, rate;
        float maxAngle;
        int angleSteps, rotateCenter;
    };
    const Row rows[4] = {
        {4, 0.06f, 20, 20, 0.08f, 10, 2, 80, 4.0f, 8, 1},
        {5, 0.1f, 30, 30, 0.1f, 20, 3, 100, 5.0f, 10, 2},
        {6, 0.16f, 40, 60, 0.12f, 30, 4, 100, 6.0f, 12, 3},
        {7, 0.24f, 50, 90, 0.15f, 40, 5, 100, 7.0f, 14, 4},
    };
    const unsigned int picks[] = {0, 1, 2, 3, 7, 4, 0xffffffffu};
    for (unsigned int q : picks)
    {
        SCOPED_TRACE(q);
        const unsigned int used = q <= 3 ? q : 1;
        const Row& e = rows[used];
        testing::internal::CaptureStdout();
        MP_UI_SetAlignQualityValues(q);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Align Quality: " + std::to_string(used) + "\r\n");
        EXPECT_EQ(MP_align_skip_on_no_change, 1);
        EXPECT_EQ(MP_align_use_self_congruence, 0);
        EXPECT_EQ(MP_align_pass_reduce, 0);
        EXPECT_EQ(MP_align_zoom_predict_direction, 0);
        EXPECT_EQ(MP_def_pic_min_equality, 0.5f);
        EXPECT_EQ(MP_align_minimum_improvement, 0.001f);
        EXPECT_EQ(MP_def_pic_percentil_for_equal, 0.99f);
        EXPECT_EQ(MP_align_multipass_minimumimprove, 0.002f);
        EXPECT_EQ(MP_align_mulitpass_maxpasses, e.maxpasses);
        EXPECT_EQ(MP_align_scroll_radius, e.scrollRadius);
        EXPECT_EQ(MP_align_scroll_equallinesx_stop, INT_MAX);
        EXPECT_EQ(MP_align_scroll_equallinesy_stop, e.scrollY);
        EXPECT_EQ(MP_align_scroll_abtastrate, 37);
        EXPECT_EQ(MP_align_detail_equallines_stop, e.detailStop);
        EXPECT_EQ(MP_align_zoom_percent, e.zoomPercent);
        EXPECT_EQ(MP_align_zoom_steps, e.zoomSteps);
        EXPECT_EQ(MP_align_zoom_centersteps, e.zoomCenter);
        EXPECT_EQ(MP_align_zoom_abtastrate, e.rate);
        EXPECT_EQ(MP_align_zoom_abtastrateC, e.rate);
        EXPECT_EQ(MP_align_rotate_maxangle, e.maxAngle);
        EXPECT_EQ(MP_align_rotate_anglesteps, e.angleSteps);
        EXPECT_EQ(MP_align_rotate_centersteps, e.rotateCenter);
        EXPECT_EQ(MP_align_rotate_abtastrate, e.rate);
        EXPECT_EQ(MP_align_rotate_abtastrateC, e.rate);
    }
    MP_UI_SetAlignQualityValues(3);
    MP_UI_Init("", 1);
    EXPECT_EQ(MP_align_scroll_radius, 0.1f);
    EXPECT_EQ(MP_align_zoom_steps, 20);
    EXPECT_EQ(MP_align_rotate_anglesteps, 10);
    MP_UI_Release();
}

// Eight builders at once on eight exposures, each with its own work buffer, give what they give one
// by one.
TEST_F(AlignTest, EightBuildersOnEightThreads)
{
    MP_UI_SetAlignQualityValues(0);
    const int w = 128, h = 96;
    const Image master = Master(w, h);
    const std::vector<unsigned char> ref = ReferenceMtb(master, w, h);
    const std::vector<Builder> builders = Builders();
    struct Job
    {
        int builder, interp;
        Image exposure;
    };
    std::vector<Job> jobs;
    for (int i = 0; i < 8; ++i)
    {
        const double a = 0.01 * (i - 3.5), s = 1.0 + 0.006 * (i - 4);
        Image e =
            Render(w, h,
                   [&](double x, double y, double& u, double& v)
                   {
                       const double dx = x - w / 2.0, dy = y - h / 2.0;
                       u = w / 2.0 + (dx * std::cos(a) + dy * std::sin(a)) / s + (i % 3) - 1;
                       v = h / 2.0 + (-dx * std::sin(a) + dy * std::cos(a)) / s + 1.5 * std::sin(x / 20.0);
                   });
        jobs.push_back({i % 5, i / 5, std::move(e)});
    }
    std::vector<Result> serial(8), parallel(8);
    std::vector<Image> serialImg(8), parallelImg(8);
    for (int i = 0; i < 8; ++i)
    {
        serialImg[i] = jobs[i].exposure;
        serial[i] = RunBuilder(builders[jobs[i].builder], master, serialImg[i], ref, w, h, jobs[i].interp);
    }
    // The engine scratch buffer is none of the builders' business: its contents must survive.
    unsigned char* scratch = static_cast<unsigned char*>(MP_UpdateBuffer(4096));
    ASSERT_NE(scratch, nullptr);
    for (int i = 0; i < 4096; ++i)
        scratch[i] = (unsigned char)(i * 7);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
    {
        parallelImg[i] = jobs[i].exposure;
        threads.emplace_back(
            [&, i] {
                parallel[i] =
                    RunBuilder(builders[jobs[i].builder], master, parallelImg[i], ref, w, h, jobs[i].interp);
            });
    }
    for (std::thread& t : threads)
        t.join();
    int changed = 0;
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(builders[jobs[i].builder].name);
        EXPECT_EQ(parallel[i].code, serial[i].code);
        EXPECT_EQ(parallel[i].initial, serial[i].initial);
        EXPECT_EQ(parallel[i].final, serial[i].final);
        EXPECT_EQ(parallel[i].rect, serial[i].rect);
        EXPECT_EQ(parallelImg[i], serialImg[i]);
        changed += serial[i].code == 0;
    }
    EXPECT_GE(changed, 4); // the comparison covers real work, not only early exits
    EXPECT_EQ(MP_buffer, static_cast<void*>(scratch));
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(scratch[i], (unsigned char)(i * 7));
    MP_ClearBuffer();
}

namespace
{
std::vector<unsigned char> Levels(int w, int h, uint32_t seed)
{
    std::vector<unsigned char> m((size_t)w * h);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = (unsigned char)(Hash((int)i, 3, seed) * 4.0f);
    return m;
}
} // namespace

// The candidate measures count agreeing samples; the rotation measure divides by its expected count
// E = (W / sx) * H / sy, the zoom measure by the samples that have a source.
TEST_F(AlignTest, CandidateMeasuresAtTheIdentity)
{
    MP_UI_SetAlignQualityValues(1); // 100 x 100 samples
    struct Case
    {
        int w, h;
        float rotateExpected;
    };
    // 251 wide: column step 2, 126 sampled columns against W / sx = 125 in E.
    const Case cases[] = {{50, 40, 1.0f}, {251, 60, 126.0f / 125.0f}, {30000, 3, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.w);
        const std::vector<unsigned char> ref = Levels(c.w, c.h, 1);
        std::vector<int> zoomTable(c.w);
        std::vector<float> rotTable(2 * (size_t)c.w);
        const float cx = c.w / 2.0f, cy = c.h / 2.0f;
        EXPECT_EQ(MP_buildAlignmentZoomSingle(zoomTable.data(), ref.data(), ref.data(), c.w, c.h, 1.0f, cx,
                                              cy, 0.0f),
                  1.0f);
        // The rotation maps its corners in polar form, so even angle 0 may land a hair beside a pixel;
        // uniform bitmaps show the normalisation alone.
        const std::vector<unsigned char> flat((size_t)c.w * c.h, 2);
        EXPECT_EQ(MP_buildAlignmentRotateSingle(rotTable.data(), flat.data(), flat.data(), c.w, c.h, 0.0f, cx,
                                                cy, 0.0f),
                  c.rotateExpected);
    }

    // 50 x 40 with every sample compared: ten disagreeing pixels cost ten samples.
    const int w = 50, h = 40;
    const std::vector<unsigned char> ref = Levels(w, h, 1);
    std::vector<unsigned char> cand = ref;
    for (int i = 0; i < 10; ++i)
        cand[(size_t)i * 173] ^= 1;
    std::vector<int> zoomTable(w);
    std::vector<float> rotTable(2 * w);
    EXPECT_EQ(MP_buildAlignmentZoomSingle(zoomTable.data(), ref.data(), cand.data(), w, h, 1.0f, 25.0f, 20.0f,
                                          0.0f),
              1990.0f / 2000.0f);
    // A quarter turn about the top-left corner sends every sample but those of the top row outside the
    // image; they count as mismatches.
    const float quarter = 3.1415927f / 2.0f;
    const std::vector<unsigned char> flat((size_t)w * h, 2);
    const float turned = MP_buildAlignmentRotateSingle(rotTable.data(), flat.data(), flat.data(), w, h,
                                                       quarter, 0.0f, 0.0f, 0.0f);
    EXPECT_GT(turned, 0.0f);
    EXPECT_LE(turned, (float)w / 2000.0f);
    // With a value to beat that cannot be reached the zoom measure gives up early and stays below it.
    std::vector<unsigned char> other = Levels(w, h, 9);
    const float full = MP_buildAlignmentZoomSingle(zoomTable.data(), ref.data(), other.data(), w, h, 1.0f,
                                                   25.0f, 20.0f, 0.0f);
    const float stopped = MP_buildAlignmentZoomSingle(zoomTable.data(), ref.data(), other.data(), w, h, 1.0f,
                                                      25.0f, 20.0f, 0.9f);
    EXPECT_LT(full, 0.5f);
    EXPECT_LT(stopped, full);
}
