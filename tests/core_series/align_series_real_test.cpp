// The series alignment with the real alignment jobs on a rendered bracket: a textured scene with
// sharp-edged blocks, exposed at several levels, one frame moved against the master.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "../engine_hdr/align_fixtures.h"
#include "series/CAlignmentThread.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "align/MP_calc_hdr_mtb.h"
#include "views/MP_stats.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
// The moved frame's bracket: big enough to stay above 500 x 500 after the cut.
constexpr int W = 608, H = 528;
constexpr double kPi = 3.14159265358979323846;

// Structure of the scene, 0 .. 1: value noise, and blocks of flat tone with sharp edges.
double Structure(double x, double y)
{
    const double cw = 53.0, ch = 41.0;
    const int bx = static_cast<int>(std::floor(x / cw)), by = static_cast<int>(std::floor(y / ch));
    const double fx = x - bx * cw, fy = y - by * ch;
    if (alignfix::Hash(bx, by, 13) > 0.45f && fx > 9 && fx < 38 && fy > 7 && fy < 30)
        return alignfix::Hash(bx, by, 14);
    return 0.6 * alignfix::Noise(x, y, 7.0, 11) + 0.4 * alignfix::Noise(x, y, 29.0, 12);
}

// Where a frame's content lies: the scene point q appears at Move(q).
struct SMove
{
    double dx = 0, dy = 0, degrees = 0, scale = 1;
    void Forward(double x, double y, double& u, double& v) const
    {
        const double a = degrees * kPi / 180.0, cx = W / 2.0, cy = H / 2.0;
        const double px = x - cx, py = y - cy;
        u = cx + scale * (px * std::cos(a) - py * std::sin(a)) + dx;
        v = cy + scale * (px * std::sin(a) + py * std::cos(a)) + dy;
    }
    void Inverse(double x, double y, double& u, double& v) const
    {
        const double a = -degrees * kPi / 180.0, cx = W / 2.0, cy = H / 2.0;
        const double px = (x - dx - cx) / scale, py = (y - dy - cy) / scale;
        u = cx + px * std::cos(a) - py * std::sin(a);
        v = cy + px * std::sin(a) + py * std::cos(a);
    }
};

// A frame of w x h: tone(structure) for every pixel, the scene seen through the move.
std::vector<unsigned short> Render(const SMove& move, const std::function<double(double)>& tone, int w = W,
                                   int h = H)
{
    std::vector<unsigned short> img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            double u, v;
            move.Inverse(x, y, u, v);
            const double t = std::min(1.0, std::max(0.0, tone(Structure(u, v))));
            unsigned short* p = &img[(size_t(y) * w + x) * 3];
            p[0] = p[1] = p[2] = static_cast<unsigned short>(t * 65535.0);
        }
    return img;
}

// Linear sensor data at an exposure value: scene radiance 0.02 .. 0.24, clipped at full scale.
std::function<double(double)> Exposed(double ev)
{
    return [ev](double s) { return (0.02 + 0.22 * s) * std::pow(2.0, ev); };
}

CExposure* Add(CExposureSeries& s, const std::vector<unsigned short>& image, int seed, bool master)
{
    const unsigned w = s.m_uiWidth, h = s.m_uiHeight;
    CExposure* e = MakeExposure(w, h, w / 4, h / 4, 0.5f, seed);
    std::copy(image.begin(), image.end(), e->m_pusBuffer);
    e->m_bMaster = master;
    if (master)
        s.m_pMaster = e;
    s.m_vecExposures.append(e);
    return e;
}

void SizeSeries(CExposureSeries& s, int w = W, int h = H)
{
    s.m_uiWidth = unsigned(w);
    s.m_uiHeight = unsigned(h);
    s.m_uiPreviewWidth = unsigned(w / 4);
    s.m_uiPreviewHeight = unsigned(h / 4);
}

// The cut (x1, y1) at which the series' master equals the original master; false when none does.
bool FindCut(const CExposure* master, const std::vector<unsigned short>& original, int* x1, int* y1)
{
    const int w = int(master->m_uiWidth), h = int(master->m_uiHeight);
    for (int oy = 0; oy + h <= H; ++oy)
        for (int ox = 0; ox + w <= W; ++ox)
        {
            bool same = true;
            for (int y = 0; y < h && same; ++y)
                same = std::equal(master->m_pusBuffer + size_t(y) * w * 3,
                                  master->m_pusBuffer + size_t(y + 1) * w * 3,
                                  original.begin() + (size_t(y + oy) * W + ox) * 3);
            if (same)
            {
                *x1 = ox;
                *y1 = oy;
                return true;
            }
        }
    return false;
}

// Mean absolute green difference of image (w x h) against truth (tw wide) shifted by (ox, oy), inside
// a margin of 4 pixels.
double Difference(const unsigned short* image, int w, int h, const std::vector<unsigned short>& truth, int tw,
                  int ox, int oy)
{
    const int th = int(truth.size() / 3 / size_t(tw));
    double sum = 0;
    long n = 0;
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x)
        {
            const int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= tw || ty >= th)
                continue;
            sum +=
                std::fabs(double(image[(size_t(y) * w + x) * 3 + 1]) - truth[(size_t(ty) * tw + tx) * 3 + 1]);
            ++n;
        }
    return n ? sum / n : 1e9;
}

// The offset within +-3 pixels at which the image fits the truth (tw wide) best, cut at (x1, y1).
void BestOffset(const CExposure* e, const std::vector<unsigned short>& truth, int tw, int x1, int y1, int* bx,
                int* by)
{
    double best = 1e18;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            const double d = Difference(e->m_pusBuffer, int(e->m_uiWidth), int(e->m_uiHeight), truth, tw,
                                        x1 + dx, y1 + dy);
            if (d < best)
            {
                best = d;
                *bx = dx;
                *by = dy;
            }
        }
}

class AlignSeriesReal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        DocumentSettings()->SetRawDev(SRawDevSettings::WindowDefaults());
        SizeSeries(s);
    }
    void TearDown() override
    {
        CAlignmentThread::sm_testHook = nullptr;
        ResetHost();
    }
    // With the RAW development window's defaults, as the after-load step calls it.
    void AlignWithWindowDefaults()
    {
        const SRawDevSettings d = SRawDevSettings::WindowDefaults();
        auto slider = [](float v) { return v < 0.5f ? v * 0.6f + 0.2f : v; };
        s.Align(2, d.bAlignmentDisplacement, d.bAlignmentRotate, d.bAlignmentZoom, d.bAlignmentDetail,
                d.bAlignmentMicroDetails, slider(d.fAlignmentSearchRadius), slider(d.fAlignmentAccuracy),
                d.bAlignmentAutoCrop, d.iAlignmentInterpolation, d.bAlignmentGenetic, nullptr);
    }
    CExposureSeries s;
};
} // namespace

// A bracket of -2, 0 and +2 EV whose darkest frame is shifted by (7, -4), turned by half a degree and
// zoomed by 1 %: aligned, its match with the master rises, the shift is undone within a pixel, the
// series is cut to what the moved frame covers and the master keeps every bit of what remains.
TEST_F(AlignSeriesReal, MovedFrameIsBroughtIntoRegister)
{
    const SMove moved{7, -4, 0.5, 1.01};
    const std::vector<unsigned short> dark = Render(moved, Exposed(-2));
    const std::vector<unsigned short> master = Render(SMove{}, Exposed(0));
    const std::vector<unsigned short> truth = Render(SMove{}, Exposed(-2));
    CExposure* frame = Add(s, dark, 1, false);
    Add(s, master, 2, true);
    Add(s, Render(SMove{}, Exposed(2)), 3, false);
    const float before = MP_UI_CalcImageCongruence(master.data(), dark.data(), W, H);

    AlignWithWindowDefaults();

    const int w = int(s.m_uiWidth), h = int(s.m_uiHeight);
    EXPECT_GE(w, 500);
    EXPECT_GE(h, 500);
    EXPECT_LT(w, W) << "the uncovered borders are cut";
    EXPECT_LT(h, H);
    int x1 = -1, y1 = -1;
    ASSERT_TRUE(FindCut(s.m_pMaster, master, &x1, &y1)) << "the master is the original, cut";
    const float after = MP_UI_CalcImageCongruence(s.m_pMaster->m_pusBuffer, frame->m_pusBuffer, w, h);
    EXPECT_GT(after, before + 0.05f) << before << " -> " << after;

    int dx = 99, dy = 99;
    BestOffset(frame, truth, W, x1, y1, &dx, &dy);
    EXPECT_LE(std::abs(dx), 1);
    EXPECT_LE(std::abs(dy), 1);

    // Every kept pixel was inside the moved frame (a pixel of slack for the found transform).
    for (int cy : {y1, y1 + h - 1})
        for (int cx : {x1, x1 + w - 1})
        {
            double u, v;
            moved.Forward(cx, cy, u, v);
            EXPECT_GE(u, -1.0) << cx << "," << cy;
            EXPECT_GE(v, -1.0) << cx << "," << cy;
            EXPECT_LE(u, W) << cx << "," << cy;
            EXPECT_LE(v, H) << cx << "," << cy;
        }
}

// Frames too dark or too bright for threshold bitmaps are aligned brightened or darkened to
// (1 - a)^2 and come back at their own brightness; others are aligned as they are. One bracket holds
// all three, each shifted by (3, -2).
TEST_F(AlignSeriesReal, ExtremeFramesAreAlignedReExposed)
{
    const struct
    {
        const char* name;
        std::function<double(double)> tone;
        bool reExposed;
    } cases[] = {
        {"dark", [](double t) { return 0.035 * t; }, true},
        {"bright", [](double t) { return 1.0 - 0.004 * (1.0 - t); }, true},
        {"middle", Exposed(-1), false},
    };
    const SMove moved{3, -2, 0, 1};
    const int w = 320, h = 256;
    SizeSeries(s, w, h);
    std::vector<std::vector<unsigned short>> images;
    for (int i = 0; i < 3; ++i)
    {
        images.push_back(Render(moved, cases[i].tone, w, h));
        Add(s, images.back(), i + 1, false);
    }
    Add(s, Render(SMove{}, Exposed(0), w, h), 4, true);

    std::mutex mutex;
    std::map<int, std::vector<unsigned short>> seen; // what each exposure's first shift job aligned
    CAlignmentThread::sm_testHook = [&](CAlignmentThread* job)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (job->m_eType == eSCROLL && !seen.count(job->m_iIndex))
            seen[job->m_iIndex].assign(job->m_pTarget, job->m_pTarget + size_t(w) * h * 3);
    };
    s.Align(1, true, false, false, false, false, 0.5f, 0.5f, false, 6, false, nullptr);
    CAlignmentThread::sm_testHook = nullptr;

    for (int i = 0; i < 3; ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::vector<unsigned short>& image = images[i];
        const float a = MP_UI_GetAverageLuminance(image.data(), w, h);
        ASSERT_EQ(c.reExposed, a <= 0.02f || a >= 0.98f) << a;
        ASSERT_EQ(seen[i].size(), image.size());
        if (c.reExposed)
        {
            const float v = (1.0f - a) * (1.0f - a);
            const double g = std::pow(1.5 - v, 1.3) / std::pow(1.0, 1.3);
            int worst = 0;
            for (size_t k = 0; k < image.size(); ++k)
            {
                const int expected = int(std::pow(image[k] / 65535.0, g) * 65535.0);
                worst = std::max(worst, std::abs(int(seen[i][k]) - expected));
            }
            EXPECT_LE(worst, 1) << "aligned re-exposed to " << v;
        }
        else
            EXPECT_EQ(seen[i], image);

        const CExposure* frame = s.m_vecExposures[i];
        const std::vector<unsigned short> truth = Render(SMove{}, c.tone, w, h);
        const float back = MP_UI_GetAverageLuminance(frame->m_pusBuffer, w, h);
        const float expected = MP_UI_GetAverageLuminance(truth.data(), w, h);
        EXPECT_NEAR(back, expected, 0.02f * std::min(expected, 1.0f - expected)) << a;
        int dx = 99, dy = 99;
        BestOffset(frame, truth, w, 0, 0, &dx, &dy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
    }
}
