#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

#include "series/CAlignmentThread.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_deghost.h"
#include "series_support.h"

namespace deghost_test
{
using namespace SeriesTest;

namespace
{
// What the worker jobs were handed, recorded from the job hook (worker threads).
struct SBlurJob
{
    short* map;
    int width, height;
    float size, passes;
};

struct SRecorder
{
    std::mutex mutex;
    std::vector<int> detected;      // m_iIndex of every detection job
    std::vector<float> intensities; // m_fIntensity of every detection job
    std::vector<uint8_t> reference; // the reference bitmap, copied from the first detection job
    std::vector<SBlurJob> blurs;
    // Detection results to report instead of running the detection (by exposure index); empty: run it.
    std::vector<int> scriptedResults;
    bool skipBlurs = false;
    int jobs = 0;

    void operator()(CAlignmentThread* job, int refBytes)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++jobs;
        if (job->m_eType == eDEGHOST)
        {
            detected.push_back(job->m_iIndex);
            intensities.push_back(job->m_fIntensity);
            if (reference.empty() && job->m_pReferenceBitmap)
                reference.assign(job->m_pReferenceBitmap, job->m_pReferenceBitmap + refBytes);
            if (!scriptedResults.empty())
            {
                job->m_iResult = scriptedResults[static_cast<size_t>(job->m_iIndex)];
                job->m_eType = eNONE;
            }
        }
        else if (job->m_eType == eDEGHOST_BLUR)
        {
            blurs.push_back({reinterpret_cast<short*>(job->m_pWeightMap), job->m_iWidth, job->m_iHeight,
                             job->m_pParams->p[0][0], job->m_pParams->p[1][0]});
            if (skipBlurs)
                job->m_eType = eNONE;
        }
    }
};

// Scene radiance: fixed noise in 0.1 .. 0.3, and a square of other noise in 0.3 .. 0.45 whose top left
// corner is at (sx, sy) in preview pixels (scale: pixels per preview pixel).
float Scene(int x, int y, int sx, int sy, int square, float scale)
{
    const int px = static_cast<int>(static_cast<float>(x) / scale),
              py = static_cast<int>(static_cast<float>(y) / scale);
    const bool inside = px >= sx && px < sx + square && py >= sy && py < sy + square;
    uint32_t h = static_cast<uint32_t>(px) * 73856093u ^ static_cast<uint32_t>(py) * 19349663u ^
                 (inside ? 0x9E3779B9u : 0u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const float n = static_cast<float>(h & 0xFFFFu) / 65535.0f;
    return inside ? 0.3f + 0.15f * n : 0.1f + 0.2f * n;
}

void Render(CExposure* e, int sx, int sy, int square, float gain)
{
    auto fill = [&](unsigned short* buf, unsigned w, unsigned h, float scale)
    {
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                const float v = Scene(static_cast<int>(x), static_cast<int>(y), sx, sy, square, scale) * gain;
                for (int c = 0; c < 3; ++c)
                    buf[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(v * 65535.0f + 0.5f);
            }
    };
    fill(e->m_pusBuffer, e->m_uiWidth, e->m_uiHeight, static_cast<float>(e->m_uiWidth) / e->m_uiPreviewWidth);
    fill(e->m_pusPreviewBuffer, e->m_uiPreviewWidth, e->m_uiPreviewHeight, 1.0f);
}

void FillMaps(CExposure* e, short value)
{
    std::fill(e->m_psManualWeightMap, e->m_psManualWeightMap + size_t(e->m_uiWidth) * e->m_uiHeight, value);
    e->m_bManualMapZero = value == 0;
    std::fill(e->m_psPreviewManualWeightMap,
              e->m_psPreviewManualWeightMap + size_t(e->m_uiPreviewWidth) * e->m_uiPreviewHeight, value);
}

class DeGhost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        m_iMode = MP_UI_GetDeGhostLocalMode();
        m_iMethod = MP_UI_GetDeGhostLocalMethod();
        m_fFactor = MP_UI_GetPreviewScalingFactor();
    }
    void TearDown() override
    {
        CAlignmentThread::sm_testHook = nullptr;
        MP_UI_SetDeGhostLocalMode(m_iMode);
        MP_UI_SetDeGhostLocalMethod(m_iMethod);
        MP_UI_SetPreviewScalingFactor(m_fFactor);
        ResetHost();
    }

    CExposure* Add(unsigned w, unsigned h, unsigned pw, unsigned ph, int seed, bool master = false,
                   bool synthetic = false)
    {
        CExposure* e = MakeExposure(w, h, pw, ph, 0.4f, seed);
        e->m_bMaster = master;
        e->m_bSynthetic = synthetic;
        if (master)
            s.m_pMaster = e;
        s.m_vecExposures.append(e);
        s.m_uiWidth = w;
        s.m_uiHeight = h;
        s.m_uiPreviewWidth = pw;
        s.m_uiPreviewHeight = ph;
        return e;
    }

    void Record()
    {
        const int bytes = static_cast<int>(s.m_uiPreviewWidth * s.m_uiPreviewHeight);
        CAlignmentThread::sm_testHook = [this, bytes](CAlignmentThread* job) { rec(job, bytes); };
    }

    static void Settings(bool local, int method)
    {
        SRawDevSettings settings;
        settings.bDeGhostLocal = local;
        settings.iDeGhostLocalMethod = method;
        DocumentSettings()->SetRawDev(settings);
    }

    CExposureSeries s;
    SRecorder rec;
    int m_iMode = 0, m_iMethod = 0;
    float m_fFactor = 1.0f;
};

float Sum(const short* map, unsigned w, int x0, int y0, int x1, int y1)
{
    float sum = 0.0f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += map[size_t(y) * w + x];
    return sum;
}
} // namespace

// A square that moves between the frames of a -1/0/+1 EV bracket is found in the two frames around the
// master, at the master's position and at its own, in the full-size and the preview map alike; the
// master and a synthetic exposure get no job and keep their maps, and far from the squares nothing is
// painted.
TEST_F(DeGhost, MovingSquareIsWrittenIntoTheNonMasterMapsOnly)
{
    const struct
    {
        bool local;
        int method;
    } cases[] = {{true, 2}, {false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.local ? "local bitmap" : "global bitmap");
        for (CExposure* e : s.m_vecExposures)
            delete e;
        s.m_vecExposures.clear();
        rec.detected.clear();
        Settings(c.local, c.method);
        const unsigned W = 320, H = 240, PW = 160, PH = 120;
        const int Q = 24;
        const int pos[4][2] = {{100, 10}, {10, 10}, {10, 80}, {100, 10}};
        const float gains[4] = {0.5f, 1.0f, 2.0f, 0.5f};
        CExposure* e[4];
        for (int i = 0; i < 4; ++i)
        {
            e[i] = Add(W, H, PW, PH, i, i == 1, i == 3);
            Render(e[i], pos[i][0], pos[i][1], Q, gains[i]);
            FillMaps(e[i], i == 1 || i == 3 ? 1234 : 0);
        }
        MP_UI_SetPreviewScalingFactor(0.5f);
        const SPixels master = Pixels(e[1]), synthetic = Pixels(e[3]);
        Record();

        s.CalcDeGhostWeights(1.0f);

        EXPECT_EQ(std::set<int>(rec.detected.begin(), rec.detected.end()), (std::set<int>{0, 2}));
        EXPECT_EQ(rec.detected.size(), 2u);
        EXPECT_TRUE(Pixels(e[1]) == master);
        EXPECT_TRUE(Pixels(e[3]) == synthetic);
        for (int i : {0, 2})
        {
            SCOPED_TRACE(i);
            for (int at : {i, 1})
            {
                const int x = pos[at][0], y = pos[at][1];
                EXPECT_LT(Sum(e[i]->m_psPreviewManualWeightMap, PW, x, y, x + Q, y + Q), -1000.0f * Q * Q);
                EXPECT_LT(Sum(e[i]->m_psManualWeightMap, W, 2 * x, 2 * y, 2 * (x + Q), 2 * (y + Q)),
                          -4000.0f * Q * Q);
            }
            EXPECT_FALSE(e[i]->m_bManualMapZero) << "written maps are merged as written";
            const short* pv = e[i]->m_psPreviewManualWeightMap;
            EXPECT_EQ(Sum(pv, PW, PW - 8, PH - 8, PW, PH), 0.0f) << "far corner of the preview map";
            EXPECT_EQ(Sum(e[i]->m_psManualWeightMap, W, W - 16, H - 16, W, H), 0.0f) << "far corner";
            for (size_t k = 0; k < size_t(PW) * PH; ++k)
                ASSERT_LE(pv[k], 0) << "ghosts are negative weights";
        }
    }
}

// The blur's size is max(width, height) x f x 0.48 - 1 with f = strength x -0.48 + 0.5, two passes,
// for the full-size maps at full size and the preview maps at preview size. A strength outside 0..1
// is held to it; a non-finite one is the slider's default. The 4000-pixel side is 3 pixels deep (the
// size depends on the longer side only) so the memory probe for the job count stays cheap.
TEST_F(DeGhost, BlurSizeFollowsTheStrength)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float def = 49.0f / 99.0f;
    const struct
    {
        float strength, used;
    } cases[] = {{1.0f, 1.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {nan, def}};
    const int shapes[2][2] = {{4000, 3}, {3, 4000}};
    for (const auto& c : cases)
        for (const auto& shape : shapes)
        {
            SCOPED_TRACE(::testing::Message() << c.strength << " at " << shape[0] << " x " << shape[1]);
            for (CExposure* x : s.m_vecExposures)
                delete x;
            s.m_vecExposures.clear();
            rec.blurs.clear();
            rec.intensities.clear();
            // The full-size maps are never touched: detection and blurs are only observed.
            CExposure* a = Add(4, 3, 40, 30, 1);
            Add(4, 3, 40, 30, 2, true);
            CExposure* b = Add(4, 3, 40, 30, 3);
            s.m_uiWidth = static_cast<unsigned>(shape[0]);
            s.m_uiHeight = static_cast<unsigned>(shape[1]);
            rec.scriptedResults = {1, 1, 1};
            rec.skipBlurs = true;
            Record();

            s.CalcDeGhostWeights(c.strength);

            const float f = c.used * -0.48f + 0.5f;
            const float full = 4000.0f * f * 0.48f - 1.0f;
            const float preview = 40.0f * f * 0.48f - 1.0f;
            ASSERT_EQ(rec.intensities.size(), 2u);
            EXPECT_EQ(rec.intensities[0], c.used);
            EXPECT_EQ(rec.intensities[1], c.used);
            ASSERT_EQ(rec.blurs.size(), 4u);
            const std::set<short*> fullMaps{a->m_psManualWeightMap, b->m_psManualWeightMap};
            const std::set<short*> previewMaps{a->m_psPreviewManualWeightMap, b->m_psPreviewManualWeightMap};
            std::set<short*> seen;
            for (const SBlurJob& j : rec.blurs)
            {
                seen.insert(j.map);
                EXPECT_EQ(j.passes, 2.0f);
                if (fullMaps.count(j.map))
                {
                    EXPECT_EQ(j.width, shape[0]);
                    EXPECT_EQ(j.height, shape[1]);
                    EXPECT_EQ(j.size, full);
                }
                else
                {
                    EXPECT_TRUE(previewMaps.count(j.map));
                    EXPECT_EQ(j.width, 40);
                    EXPECT_EQ(j.height, 30);
                    EXPECT_EQ(j.size, preview);
                }
            }
            EXPECT_EQ(seen.size(), 4u);
            if (c.used == 1.0f)
            {
                EXPECT_NEAR(full, 37.4f, 1e-3f);
            }
            if (c.used == 0.0f)
            {
                EXPECT_NEAR(full, 959.0f, 1e-3f);
            }
            EXPECT_GT(full, 0.0f);
        }
}

// Only exposures whose detection reported 1 are blurred; 0 (nothing found) and -1 (no memory) keep
// their maps bit for bit.
TEST_F(DeGhost, OnlyExposuresWithGhostsFoundAreBlurred)
{
    Add(64, 48, 32, 24, 1, true);
    CExposure* found = Add(64, 48, 32, 24, 2);
    CExposure* none = Add(64, 48, 32, 24, 3);
    CExposure* failed = Add(64, 48, 32, 24, 4);
    const SPixels before[3] = {Pixels(found), Pixels(none), Pixels(failed)};
    rec.scriptedResults = {0, 1, 0, -1};
    Record();

    s.CalcDeGhostWeights(0.0f);

    std::set<short*> blurred;
    for (const SBlurJob& j : rec.blurs)
        blurred.insert(j.map);
    EXPECT_EQ(blurred, (std::set<short*>{found->m_psManualWeightMap, found->m_psPreviewManualWeightMap}));
    const SPixels after = Pixels(found);
    EXPECT_NE(after.manual, before[0].manual);
    EXPECT_NE(after.previewManual, before[0].previewManual);
    EXPECT_EQ(after.image, before[0].image);
    EXPECT_TRUE(Pixels(none) == before[1]);
    EXPECT_TRUE(Pixels(failed) == before[2]);
}

// The reference bitmap handed to the detection is the master preview's local bitmap under the chosen
// method when "use local MTB" is ticked, else the global one whatever the method; the settings stay
// with the engine afterwards. A method out of 0..3 from rawdev.ini is held to that range.
TEST_F(DeGhost, ReferenceBitmapFollowsTheLocalSetting)
{
    Add(48, 40, 48, 40, 1);
    CExposure* master = Add(48, 40, 48, 40, 2, true);
    Render(master, 12, 8, 16, 1.0f);
    std::vector<uint8_t> global(48 * 40);
    MP_convertToDeGhostMTB(master->m_pusPreviewBuffer, global.data(), 48, 40, nullptr, nullptr);
    rec.scriptedResults = {0, 0};
    Record();

    const struct
    {
        bool local;
        int method;
        int engineMethod;
    } cases[] = {{false, 0, 0}, {false, 1, 1}, {false, 2, 2}, {false, 3, 3}, {true, 0, 0},
                 {true, 1, 1},  {true, 2, 2},  {true, 3, 3},  {true, 7, 3},  {true, -3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.local << " " << c.method);
        Settings(c.local, c.method);
        rec.reference.clear();

        s.CalcDeGhostWeights(0.5f);

        EXPECT_EQ(MP_UI_GetDeGhostLocalMode(), c.local ? 1 : 0);
        EXPECT_EQ(MP_UI_GetDeGhostLocalMethod(), c.engineMethod);
        std::vector<uint8_t> expected = global;
        if (c.local)
            MP_convertToDeGhostMTBlocal(master->m_pusPreviewBuffer, expected.data(), 48, 40, nullptr,
                                        nullptr);
        EXPECT_EQ(rec.reference, expected);
        if (c.local)
        {
            EXPECT_NE(rec.reference, global) << "the fixture tells the two bitmaps apart";
        }
    }
}

// The progress posts of category 8, in order; without exposures no reference is built (no 0.2) and no
// job runs; without memory for the reference nothing but the closing 1.0 follows the first message;
// a master without a preview image leaves nothing to compare against, so no exposure is searched.
TEST_F(DeGhost, ProgressPostsAndJobs)
{
    using K = SProgressPost;
    const QString title = QStringLiteral("Geisterbildkorrektur");
    const QString find = QStringLiteral("Ermittle Geisterbilder");
    const QString smooth = QStringLiteral("Glätte Geisterbildbereiche");
    struct SPost
    {
        K::EKind kind;
        QString text;
        float progress;
    };
    const std::vector<SPost> head = {
        {K::OpenCategory, {}, -1.0f}, {K::Title, title, -1.0f}, {K::Message, find, 0.0f}};
    const struct
    {
        const char* name;
        int exposures;
        int fault; // 1: no memory for the reference, 2: the master has no preview image
        std::vector<SPost> tail;
        int jobs;
    } cases[] = {
        {"two exposures",
         2,
         0,
         {{K::Progress, {}, 0.2f}, {K::Message, smooth, 0.7f}, {K::Progress, {}, 1.0f}},
         1},
        {"empty series", 0, 0, {{K::Message, smooth, 0.7f}, {K::Progress, {}, 1.0f}}, 0},
        {"no memory for the reference", 2, 1, {{K::Progress, {}, 1.0f}}, 0},
        {"master without a preview image",
         2,
         2,
         {{K::Progress, {}, 0.2f}, {K::Message, smooth, 0.7f}, {K::Progress, {}, 1.0f}},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeadlessHostServices()->Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        for (CExposure* x : s.m_vecExposures)
            delete x;
        s.m_vecExposures.clear();
        s.m_uiWidth = s.m_uiHeight = s.m_uiPreviewWidth = s.m_uiPreviewHeight = 0;
        for (int i = 0; i < c.exposures; ++i)
            Add(16, 12, 8, 6, i, i == 1);
        if (c.fault == 1)
            s.m_uiPreviewWidth = s.m_uiPreviewHeight = 0xF0000000u;
        if (c.fault == 2)
        {
            std::free(s.m_pMaster->m_pusPreviewBuffer);
            s.m_pMaster->m_pusPreviewBuffer = nullptr;
        }
        rec.jobs = 0;
        rec.scriptedResults = {0, 0};
        Record();

        s.CalcDeGhostWeights(0.5f);

        std::vector<SPost> expected = head;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        const QVector<SProgressPost> posts = HeadlessHostServices()->Posts();
        ASSERT_EQ(static_cast<size_t>(posts.size()), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
        {
            const SProgressPost& p = posts[static_cast<int>(k)];
            SCOPED_TRACE(k);
            EXPECT_EQ(p.eKind, expected[k].kind);
            EXPECT_EQ(p.strText, expected[k].text);
            if (p.eKind != K::Title)
            {
                EXPECT_EQ(p.iCategory, 8);
            }
            if (p.eKind == K::Message || p.eKind == K::Progress)
            {
                EXPECT_EQ(p.fProgress, expected[k].progress);
            }
            EXPECT_EQ(p.iLevel, 0);
        }
        EXPECT_EQ(rec.jobs, c.jobs);
    }
}
} // namespace deghost_test
