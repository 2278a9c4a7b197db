// Steps after loading: which of alignment, exposure optimisation, synthetic recomputation and
// de-ghosting run for which RAW development settings, what they are handed, and the exposure
// optimisation's targets.
#include <gtest/gtest.h>

#include <QMutex>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "series/CAlignmentThread.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_stats.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
// The full image is 32 by 24 and the preview 16 by 12. All four numbers differ, so a job given
// swapped sides, or the preview's size in place of the full one, fails the size checks.
constexpr unsigned kW = 32, kH = 24, kPW = 16, kPH = 12;

// What one optimisation job was handed, copied inside the job hook. The two pointers serve only as
// identities to compare with an exposure's buffers; pixels are not read through them.
struct SJob
{
    const unsigned short* preview;
    const unsigned short* full;
    int w, h, w2, h2;
    float luminance, target;
};

// Each test fills the series s through Add, runs a step and then reads m_jobs, the posts of the
// headless host or the pixels. The hooks are static members that outlive a fixture object, so
// SetUp and TearDown have to pair up around each test.
class AfterLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        CAlignmentThread::sm_testHook = [this](CAlignmentThread* t)
        {
            // Other job types pass through the same hook, and m_jobs has to hold optimisation jobs
            // only, because tests compare its size with the number of real exposures.
            if (t->m_eType != eOPTIMIZE_EXPOSURE)
                return;
            // Jobs may call the hook from several threads at once, and push_back on a shared
            // vector needs the lock.
            QMutexLocker lock(&m_mutex);
            m_jobs.push_back({t->m_pSourcePreview, t->m_pSource, t->m_iWidth, t->m_iHeight, t->m_iWidth2,
                              t->m_iHeight2, t->m_fLuminance, t->m_fTargetLuminance});
            EXPECT_EQ(t->m_pSource, t->m_pTarget) << "the full-size image is changed in place";
        };
    }
    void TearDown() override
    {
        // The hook from SetUp captures this, and the tests' own hooks capture their locals by
        // reference. Left in place, they would refer to destroyed objects when a later test runs a
        // step.
        CAlignmentThread::sm_testHook = nullptr;
        CExposureSeries::sm_alignForTesting = nullptr;
        CExposureSeries::sm_deGhostForTesting = nullptr;
        ResetHost();
    }

    // An exposure whose preview is one grey value, chosen so its measured luminance is close to L.
    CExposure* Add(float L, bool synthetic = false)
    {
        CExposure* e = MakeExposure(kW, kH, kPW, kPH, L, static_cast<int>(s.m_vecExposures.size()) + 1);
        SetGrey(e, L);
        e->m_bSynthetic = synthetic;
        // The number is the series size before the append, so the first exposure gets img0.tif.
        e->m_strFilePath = QStringLiteral("/brackets/img%1.tif").arg(s.m_vecExposures.size());
        s.m_vecExposures.append(e);
        s.m_uiWidth = kW;
        s.m_uiHeight = kH;
        s.m_uiPreviewWidth = kPW;
        s.m_uiPreviewHeight = kPH;
        return e;
    }
    // Fills the preview with white first to learn what full scale measures, then scales the grey
    // value by L over that measurement. If white measured 1.0, L = 0.5 would give 32767.5, rounded
    // to 32768.
    static void SetGrey(CExposure* e, float L)
    {
        const size_t n = size_t(kPW) * kPH * 3;
        float unit = 0.0f;
        std::fill(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + n, 65535);
        unit = MP_UI_GetAverageLuminanceFull(e->m_pusPreviewBuffer, kPW, kPH);
        // The limit of 65535 keeps the conversion to unsigned short in range when L is above what
        // white measures.
        const auto grey = static_cast<unsigned short>(std::min(65535.0f, std::round(L / unit * 65535.0f)));
        std::fill(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + n, grey);
        // The full-size image gets the same grey as the preview, so both describe one brightness.
        std::fill(e->m_pusBuffer, e->m_pusBuffer + size_t(kW) * kH * 3, grey);
    }
    static float Measure(const CExposure* e)
    {
        return MP_UI_GetAverageLuminanceFull(e->m_pusPreviewBuffer, kPW, kPH);
    }
    // Finds a job by the address of the exposure's preview buffer, so the order in which jobs ran
    // does not matter. Returns null when no job took that preview. The pointer leads into m_jobs
    // and is valid only until that vector grows or is cleared.
    const SJob* JobOf(const CExposure* e) const
    {
        for (const SJob& j : m_jobs)
            if (j.preview == e->m_pusPreviewBuffer)
                return &j;
        return nullptr;
    }

    CExposureSeries s;
    QMutex m_mutex;
    std::vector<SJob> m_jobs;
};

// The targets by the optimisation's rule, from the measured luminances (series order = k order).
std::vector<float> ExpectedTargets(const std::vector<float>& L)
{
    float lo = *std::min_element(L.begin(), L.end());
    float hi = *std::max_element(L.begin(), L.end());
    // A range under 0.1 is widened by powers. For luminances between 0 and 1, an exponent above 1
    // lowers the bottom and one below 1 raises the top: 0.40 to 0.45 becomes about 0.217 to 0.619.
    if (hi - lo < 0.1f)
    {
        lo = static_cast<float>(std::pow(double(lo), double(1.6666666f)));
        hi = static_cast<float>(std::pow(double(hi), double(0.6f)));
    }
    const double e = MP_UI_GetLatitudeOptimizeExponent();
    std::vector<float> out;
    const int n = static_cast<int>(L.size());
    for (int k = 0; k < n; ++k)
    {
        // The share depends on the position k, not on the exposure's own luminance. With 0.2, 0.45
        // and 0.7 the middle share is 0.5, 0.5 to the power 1.7 is about 0.308, and the target is
        // 0.2 + 0.5 * 0.308 = 0.354. At least two luminances are needed, since one would divide
        // zero by zero.
        const float share = float(k) / float(n - 1);
        // The mix of float and double matters: the test compares these targets with the jobs'
        // targets for exact equality.
        out.push_back(static_cast<float>(double(lo) + (hi - lo) * std::pow(double(share), e)));
    }
    return out;
}
} // namespace

TEST_F(AfterLoad, OptimisationSpreadsTargetsAlongTheCurve)
{
    // The rough targets in the table below were worked out with this exponent, so with another
    // value the comparison would mean nothing.
    ASSERT_FLOAT_EQ(MP_UI_GetLatitudeOptimizeExponent(), 1.7f);
    struct Case
    {
        const char* what;
        std::vector<float> L;     // series order; negative: a synthetic exposure of that luminance
        // An entry of 0 means that this target has no rough check; the exact comparison with
        // ExpectedTargets still applies.
        std::vector<float> about; // the targets of the real exposures, roughly
        float aboutLo, aboutHi;   // range after widening
        bool widened;
    };
    // The third case has the same real exposures as the first with a synthetic one between them.
    // Its targets must be the same, which shows that k counts real exposures only.
    const Case cases[] = {
        {"wide range", {0.2f, 0.45f, 0.7f}, {0.2f, 0.354f, 0.7f}, 0.2f, 0.7f, false},
        {"narrow range widened", {0.40f, 0.42f, 0.45f}, {0.217f, 0.0f, 0.619f}, 0.217f, 0.619f, true},
        {"synthetic in the middle is skipped",
         {0.2f, -0.3f, 0.45f, 0.7f},
         {0.2f, 0.354f, 0.7f},
         0.2f,
         0.7f,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The series holds plain pointers, so the exposures of the previous case are deleted
        // before the list is cleared. The jobs go too: JobOf matches by address, and a new buffer
        // may land where an old one was.
        for (CExposure* e : s.m_vecExposures)
            delete e;
        s.m_vecExposures.clear();
        m_jobs.clear();
        std::vector<CExposure*> real;
        std::vector<float> measured;
        CExposure* synthetic = nullptr;
        for (float L : c.L)
        {
            CExposure* e = Add(std::fabs(L), L < 0);
            if (L < 0)
                synthetic = e;
            else
            {
                real.push_back(e);
                // The measured value is kept instead of L, because the grey was rounded to a whole
                // number and the later comparisons are exact.
                measured.push_back(Measure(e));
            }
        }
        const SPixels syntheticBefore = synthetic ? Pixels(synthetic) : SPixels();

        testing::internal::CaptureStdout();
        s.OptimizeLatitudeExpose();
        const std::string out = testing::internal::GetCapturedStdout();

        const std::vector<float> expected = ExpectedTargets(measured);
        ASSERT_EQ(m_jobs.size(), real.size());
        for (size_t k = 0; k < real.size(); ++k)
        {
            const SJob* job = JobOf(real[k]);
            ASSERT_NE(job, nullptr) << k;
            EXPECT_EQ(job->luminance, measured[k]) << k;
            EXPECT_EQ(job->target, expected[k]) << k;
            if (c.about[k] > 0.0f)
            {
                EXPECT_NEAR(job->target, c.about[k], 0.003f) << k;
            }
            EXPECT_EQ(job->full, real[k]->m_pusBuffer);
            EXPECT_EQ(job->w, int(kW));
            EXPECT_EQ(job->h, int(kH));
            EXPECT_EQ(job->w2, int(kPW));
            EXPECT_EQ(job->h2, int(kPH));
        }
        // The first share is 0 and the last is 1, so the outer targets are the ends of the range
        // after any widening.
        EXPECT_NEAR(expected.front(), c.aboutLo, 0.003f);
        EXPECT_NEAR(expected.back(), c.aboutHi, 0.003f);
        EXPECT_EQ(out.find("Belichtungsdistanz vergr") != std::string::npos, c.widened);
        EXPECT_NE(out.find("Bilder:" + std::to_string(real.size())), std::string::npos);
        // The images move to their targets; the synthetic one is left alone.
        for (size_t k = 0; k < real.size(); ++k)
        {
            const float after = Measure(real[k]);
            // Images that hardly have to move are left out, as rounding could outweigh the change.
            // The others must end with less than half their distance left: the middle one of the
            // wide case goes from 0.45 towards 0.354, about 0.096 away, and must land within about
            // 0.048.
            if (std::fabs(measured[k] - expected[k]) > 0.01f)
            {
                EXPECT_LT(std::fabs(after - expected[k]), std::fabs(measured[k] - expected[k]) * 0.5f) << k;
            }
        }
        if (synthetic)
        {
            EXPECT_TRUE(Pixels(synthetic) == syntheticBefore);
        }
    }
}

// The series has three entries but only two real ones. The synthetic exposure does not count, so
// no job is started and the pixels stay as they were.
TEST_F(AfterLoad, OptimisationOfTwoExposuresOnlyMeasures)
{
    CExposure* a = Add(0.2f);
    CExposure* b = Add(0.7f);
    Add(0.5f, true);
    const SPixels pa = Pixels(a), pb = Pixels(b);
    // Switched off beforehand, so that the value 1 checked at the end must come from the run
    // itself.
    MP_UI_SetShowExexcuteKernelOutput(0);

    testing::internal::CaptureStdout();
    s.OptimizeLatitudeExpose();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(m_jobs.empty());
    EXPECT_TRUE(Pixels(a) == pa);
    EXPECT_TRUE(Pixels(b) == pb);
    EXPECT_NE(out.find("Bilder:2 Min: "), std::string::npos);
    EXPECT_NE(out.find("ms OptimizeLatitude Full"), std::string::npos);
    EXPECT_EQ(Messages(7),
              QStringList({"Berechne Belichtungsreihen Optimierung", "Belichtungen werden ermittelt",
                           "Belichtungsreihen Optimierung abgeschlossen"}));
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1) << "timing output is left on";
}

TEST_F(AfterLoad, OptimisationProgress)
{
    Add(0.2f);
    Add(0.3f, true);
    Add(0.45f);
    Add(0.7f);
    s.OptimizeLatitudeExpose();

    std::vector<SProgressPost> posts;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        posts.push_back(p);
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts[0].eKind, SProgressPost::OpenCategory);
    EXPECT_EQ(posts[0].iCategory, 7);
    EXPECT_EQ(posts[1].eKind, SProgressPost::Title);
    EXPECT_EQ(posts[1].strText, QStringLiteral("Belichtungsoptimierung"));

    // Each message becomes one string of category, level and progress, so a single comparison
    // covers number, order and values. The middle message carries a progress of -1.
    QStringList messages;
    for (const SProgressPost& p : posts)
    {
        if (p.eKind == SProgressPost::Message)
            messages << QStringLiteral("%1 %2 %3").arg(p.iCategory).arg(p.iLevel).arg(double(p.fProgress));
    }
    EXPECT_EQ(messages, QStringList({"7 0 0", "7 0 -1", "7 0 1"})) << "levels and progress of the messages";

    std::vector<float> progress, expected;
    for (const SProgressPost& p : posts)
    {
        if (p.eKind == SProgressPost::Progress)
        {
            EXPECT_EQ(p.iCategory, 7);
            progress.push_back(p.fProgress);
        }
    }
    // Progress counts all four exposures, the synthetic one included, although only three jobs
    // run. The first pass climbs to 0.1 in steps of 0.025, the second goes on through 0.275, 0.45
    // and 0.625 to 0.8.
    const int c = 4;
    for (int i = 0; i < c; ++i)
        expected.push_back(float(i + 1) * 0.1f / float(c));
    // The sums are formed in float, because the lists are compared exactly and another order of
    // operations could differ in the last bit.
    for (int i = 0; i < c; ++i)
        expected.push_back(float(i + 1) * 0.7f / float(c) + 0.1f);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(posts.back().strText, QStringLiteral("Belichtungsreihen Optimierung abgeschlossen"));
    EXPECT_EQ(posts.back().fProgress, 1.0f);
    EXPECT_EQ(m_jobs.size(), 3u);
}

TEST_F(AfterLoad, StepsRunAsTheSettingsChoose)
{
    // Master, one real exposure and one synthetic: optimisation measures but changes nothing, so the
    // synthetic exposure only changes when the synthetic exposures are recomputed.
    CExposure* master = Add(0.5f);
    master->m_bMaster = true;
    s.m_pMaster = master;
    Add(0.2f);
    CExposure* synthetic = Add(0.9f, true);
    synthetic->m_fExposureValue = 0.7f;
    // Never added to the series. The test only checks that its address reaches the alignment call.
    CExposure added; // stands for an exposure handed in by the caller

    struct Case
    {
        const char* what;
        void (*set)(SRawDevSettings&);
        bool withExposure;
        // The expected outcome of each step. In the table, synthetics are recomputed when the
        // alignment runs or the optimisation group is on, even with its box unticked; de-ghosting
        // needs its group and no exposure handed in.
        bool align, optimise, synthetics, deghost;
    };
    const Case cases[] = {
        {"all groups off", [](SRawDevSettings&) {}, false, false, false, false, false},
        {"alignment group without a stage box", [](SRawDevSettings& r) { r.bAlignmentGroup = true; }, false,
         false, false, false, false},
        {"stage box without the alignment group", [](SRawDevSettings& r) { r.bAlignmentDisplacement = true; },
         false, false, false, false, false},
        {"shift only",
         [](SRawDevSettings& r)
         {
             r.bAlignmentGroup = true;
             r.bAlignmentDisplacement = true;
         },
         false, true, false, true, false},
        {"micro detail only",
         [](SRawDevSettings& r)
         {
             r.bAlignmentGroup = true;
             r.bAlignmentMicroDetails = true;
         },
         false, true, false, true, false},
        {"optimisation group, box unticked",
         [](SRawDevSettings& r)
         {
             r.bOptimizeGroup = true;
             r.bOptimizeExposure = false;
         },
         false, false, false, true, false},
        {"optimisation group, box ticked",
         [](SRawDevSettings& r)
         {
             r.bOptimizeGroup = true;
             r.bOptimizeExposure = true;
         },
         false, false, true, true, false},
        {"box ticked without the optimisation group",
         [](SRawDevSettings& r)
         {
             r.bOptimizeGroup = false;
             r.bOptimizeExposure = true;
         },
         false, false, false, false, false},
        {"de-ghosting after a load", [](SRawDevSettings& r) { r.bDeGhostGroup = true; }, false, false, false,
         false, true},
        {"de-ghosting after adding an exposure", [](SRawDevSettings& r) { r.bDeGhostGroup = true; }, true,
         false, false, false, false},
        {"everything after adding an exposure",
         [](SRawDevSettings& r)
         {
             r.bAlignmentGroup = r.bAlignmentRotate = true;
             r.bOptimizeGroup = r.bOptimizeExposure = true;
             r.bDeGhostGroup = true;
         },
         true, true, true, true, false},
        {"everything after a load",
         [](SRawDevSettings& r)
         {
             r.bAlignmentGroup = r.bAlignmentZoom = true;
             r.bOptimizeGroup = r.bOptimizeExposure = true;
             r.bDeGhostGroup = true;
         },
         false, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The checks on category 7 need an empty list of posts, or messages from an earlier case
        // would count as this one's optimisation.
        ResetHost();
        SRawDevSettings raw;
        // Cleared so that a case gets the optimisation box only by ticking it itself, whatever the
        // default of the record is.
        raw.bOptimizeExposure = false;
        c.set(raw);
        DocumentSettings()->SetRawDev(raw);
        // Back to a flat value for each case. Otherwise a later recomputation could write the same
        // pixels over those of an earlier case and look as if nothing had run.
        std::fill(synthetic->m_pusBuffer, synthetic->m_pusBuffer + size_t(kW) * kH * 3, 12345);
        std::fill(synthetic->m_pusPreviewBuffer, synthetic->m_pusPreviewBuffer + size_t(kPW) * kPH * 3,
                  12345);
        const SPixels syntheticBefore = Pixels(synthetic);

        // Order: alignment first, then optimisation and synthetics, de-ghosting last.
        std::vector<CExposureSeries::SAlignCall> aligns;
        std::vector<float> deghosts;
        // The order is proved inside the hooks. When the alignment is called, no optimisation
        // message may have been posted and the synthetic pixels must be untouched.
        CExposureSeries::sm_alignForTesting = [&](const CExposureSeries::SAlignCall& call)
        {
            aligns.push_back(call);
            EXPECT_TRUE(Messages(7).isEmpty());
            EXPECT_TRUE(Pixels(synthetic) == syntheticBefore);
        };
        // When de-ghosting is called, the optimisation and the recomputation must already have
        // left their traces if the case expects them.
        CExposureSeries::sm_deGhostForTesting = [&](float strength)
        {
            deghosts.push_back(strength);
            EXPECT_EQ(!Messages(7).isEmpty(), c.optimise);
            EXPECT_EQ(!(Pixels(synthetic) == syntheticBefore), c.synthetics);
        };

        s.AlignAndOptimizeFromDialog(c.withExposure ? &added : nullptr, true);

        ASSERT_EQ(aligns.size(), c.align ? 1u : 0u);
        if (c.align)
        {
            EXPECT_EQ(aligns[0].pExposure, c.withExposure ? &added : nullptr);
        }
        // The same checks again after the run, since the de-ghosting hook is not called in most of
        // the cases.
        EXPECT_EQ(!Messages(7).isEmpty(), c.optimise);
        EXPECT_EQ(!(Pixels(synthetic) == syntheticBefore), c.synthetics);
        ASSERT_EQ(deghosts.size(), c.deghost ? 1u : 0u);
        if (c.deghost)
        {
            EXPECT_EQ(deghosts[0], raw.fDeGhostSharpness);
        }
    }
}

TEST_F(AfterLoad, AlignmentGetsTheSettingsMappedAndClamped)
{
    Add(0.5f)->m_bMaster = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        float radius, accuracy; // slider positions as stored
        float expRadius, expQuality;
        int interpolation, expInterpolation;
        float sharpness, expStrength;
        bool scroll, rotate, zoom, detail, micro, crop, multi;
    };
    // Radius and accuracy are limited to 0 to 1, then values below 0.5 are mapped to x * 0.6 +
    // 0.2: 0 gives 0.2, 0.25 gives 0.35, and from 0.5 upwards the value stays. Interpolation is
    // limited to 0 to 6 and sharpness to 0 to 1. A NaN ends as 0.5 for radius and accuracy and as
    // 49/99 for sharpness.
    const Case cases[] = {
        {0.25f, 0.0f, 0.25f * 0.6f + 0.2f, 0.2f, 6, 6, 1.0f, 1.0f, true, false, false, false, false, true,
         true},
        {0.5f, 0.75f, 0.5f, 0.75f, 0, 0, 0.0f, 0.0f, false, true, false, true, false, false, true},
        {1.0f, 0.49f, 1.0f, 0.49f * 0.6f + 0.2f, 3, 3, 0.3f, 0.3f, false, false, true, false, true, true,
         false},
        // Outside input from rawdev.ini
        {7.0f, -3.0f, 1.0f, 0.2f, 99, 6, 5.0f, 1.0f, true, true, true, true, true, false, false},
        {-0.5f, 2.0f, 0.2f, 1.0f, -4, 0, -2.0f, 0.0f, true, false, true, false, true, true, true},
        {nan, nan, 0.5f, 0.5f, std::numeric_limits<int>::min(), 0, nan, 49.0f / 99.0f, false, false, false,
         false, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " accuracy " << c.accuracy);
        // As stored in rawdev.ini, out of range or not: the record brings the values into range.
        SRawDevSettings r;
        r.bAlignmentGroup = true;
        r.bDeGhostGroup = true;
        r.fAlignmentSearchRadius = c.radius;
        r.fAlignmentAccuracy = c.accuracy;
        r.iAlignmentInterpolation = c.interpolation;
        r.fDeGhostSharpness = c.sharpness;
        r.bAlignmentDisplacement = c.scroll;
        r.bAlignmentRotate = c.rotate;
        r.bAlignmentZoom = c.zoom;
        r.bAlignmentDetail = c.detail;
        r.bAlignmentMicroDetails = c.micro;
        r.bAlignmentAutoCrop = c.crop;
        // The names differ between record and call: this flag arrives as bMultiPass, and
        // bAlignmentDisplacement arrives as bScroll.
        r.bAlignmentGenetic = c.multi;
        DocumentSettings()->SetRawDev(r);

        std::vector<CExposureSeries::SAlignCall> calls;
        std::vector<float> strengths;
        CExposureSeries::sm_alignForTesting = [&](const CExposureSeries::SAlignCall& a)
        { calls.push_back(a); };
        CExposureSeries::sm_deGhostForTesting = [&](float f) { strengths.push_back(f); };
        s.AlignAndOptimizeFromDialog(nullptr, true);

        ASSERT_EQ(calls.size(), 1u);
        const CExposureSeries::SAlignCall& a = calls[0];
        // The same in each row, so it does not follow from the settings varied here.
        EXPECT_EQ(a.iDetailFromPass, 2);
        EXPECT_EQ(a.fRadius, c.expRadius);
        EXPECT_EQ(a.fQuality, c.expQuality);
        EXPECT_EQ(a.iInterpolation, c.expInterpolation);
        EXPECT_EQ(a.bScroll, c.scroll);
        EXPECT_EQ(a.bRotate, c.rotate);
        EXPECT_EQ(a.bZoom, c.zoom);
        EXPECT_EQ(a.bDetail, c.detail);
        EXPECT_EQ(a.bMicroDetail, c.micro);
        EXPECT_EQ(a.bCrop, c.crop);
        EXPECT_EQ(a.bMultiPass, c.multi);
        EXPECT_EQ(a.pExposure, nullptr);
        ASSERT_EQ(strengths.size(), 1u);
        EXPECT_EQ(strengths[0], c.expStrength);
    }
    // The document settings are shared beyond this fixture, so the defaults are put back for the
    // tests that follow.
    DocumentSettings()->SetRawDev(SRawDevSettings());
}

TEST_F(AfterLoad, LuminanceWeightsHandedToTheEngineFirst)
{
    float er = 0, eg = 0, eb = 0;
    // The host's slider weights go to the engine first and are read back as the expected values.
    // Then the engine gets different weights, which the run has to replace, even though the series
    // is empty.
    HeadlessHostServices()->SetLuminanceRGBBySliderValues();
    MP_UI_GetLuminanzConvRGB(&er, &eg, &eb);
    MP_UI_SetLuminanzConvRGB(0.2f, 0.7f, 0.1f);
    s.AlignAndOptimizeFromDialog(nullptr, true);
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, er);
    EXPECT_EQ(g, eg);
    EXPECT_EQ(b, eb);
    // Without this check the test would also pass if the slider weights happened to equal the ones
    // set in between.
    EXPECT_NE(g, 0.7f);
}

TEST_F(AfterLoad, WithoutTestHooksTheRealStepsRunInOrder)
{
    // No master: the alignment has nothing to align against and only announces itself.
    Add(0.2f);
    Add(0.5f);
    SRawDevSettings raw;
    raw.bAlignmentGroup = raw.bAlignmentDisplacement = true;
    raw.bOptimizeGroup = raw.bOptimizeExposure = true;
    raw.bDeGhostGroup = true;
    DocumentSettings()->SetRawDev(raw);

    s.AlignAndOptimizeFromDialog(nullptr, true);

    // Each step posts its own title when it starts, so the list of titles shows both which steps
    // ran and in what order.
    QStringList titles;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
    {
        if (p.eKind == SProgressPost::Title)
            titles << p.strText;
    }
    EXPECT_EQ(titles, QStringList({"Bildausrichtung", "Belichtungsoptimierung", "Geisterbildkorrektur"}));
}

// The optimisation is quiet for its own jobs only: in a thousand runs another thread reading the log
// switch never finds it off (it used to be switched off and on around the run), the jobs never find
// it on, and it is on after the run, as before. The other thread reads the switch every tenth of a
// millisecond, and at once when a job asks, which waits for that read: each run is checked while its
// job runs, not by chance, and the reader no longer spins a core for the whole test.
TEST_F(AfterLoad, OptimisationIsQuietWithoutSwitchingTheLogOffForOtherThreads)
{
    Add(0.2f);
    Add(0.45f);
    Add(0.7f);
    // Guards done and the plain counters, which jobs and reader share. The two job counters are
    // atomic because jobs raise them before taking the lock.
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    long asked = 0, answered = 0;
    long reads = 0, answeredReads = 0, switchedOff = 0;
    std::atomic<int> jobs{0}, loudJobs{0};
    // Replaces the fixture's hook, so m_jobs stays empty over the thousand runs.
    CAlignmentThread::sm_testHook = [&](CAlignmentThread* t)
    {
        if (t->m_eType != eOPTIMIZE_EXPOSURE)
            return;
        ++jobs;
        if (MP::KernelOutput() != 0)
            ++loudJobs;
        std::unique_lock<std::mutex> lock(mutex);
        // Each job waits for its own ticket. With asked at 3 and answered at 1, one read sets
        // answered to 3 and releases tickets 2 and 3 together. The wait gives up the mutex,
        // without which the reader could not answer.
        const long ticket = ++asked;
        changed.notify_all();
        changed.wait(lock, [&] { return answered >= ticket; });
    };
    // Set before the reader starts, or its first reads could count the switch as off.
    MP_UI_SetShowExexcuteKernelOutput(1);
    std::thread reader(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (!done)
            {
                // Every tenth of a millisecond, and at once when a job asks.
                changed.wait_for(lock, std::chrono::microseconds(100), [&] { return done || asked > answered; });
                // Runs after a timeout as well as after a request, so the switch is also read
                // between jobs.
                if (MP_UI_GetShowExexcuteKernelOutput() != 1)
                    ++switchedOff;
                ++reads;
                if (asked > answered)
                {
                    answered = asked;
                    ++answeredReads;
                    changed.notify_all();
                }
            }
        });
    testing::internal::CaptureStdout();
    for (int round = 0; round < 1000; ++round)
        s.OptimizeLatitudeExpose();
    testing::internal::GetCapturedStdout();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Changed under the lock, so the reader cannot miss it between testing its condition and
        // going to sleep.
        done = true;
    }
    changed.notify_all();
    // The join comes before the checks, because they read the reader's counters without the lock.
    reader.join();
    EXPECT_GE(jobs.load(), 1000);
    // A job does not return before a read has answered it, and the runs follow one another, so
    // each run adds at least one answered read. Jobs waiting at the same time may share one, hence
    // at least 1000 and not the number of jobs.
    EXPECT_GE(answeredReads, 1000);
    EXPECT_EQ(loudJobs.load(), 0);
    EXPECT_EQ(switchedOff, 0) << "of " << reads << " reads";
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
}
