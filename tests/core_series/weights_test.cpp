// Global weight presets and the congruence of a candidate image with the series.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <FreeImage.h>

#include "MP_calc.h"
#include "align/MP_calc_hdr_mtb.h"
#include "views/MP_stats.h"
#include "sampling/MP_zoom.h"
#include "series_support.h"

namespace weights_test
{
using namespace SeriesTest;

namespace
{
// Checks the global weight presets of an exposure series and the score it gives a candidate
// picture, using generated patterns and one bracket of photographs. The base fixture holds one
// series; tests fill it through a helper, run a numbered preset, then read back weights and
// captured console text. A derived fixture builds candidates outside the series and compares their
// score with a mean recomputed here. Expected values come from engine primitives run on the same
// previews, so many comparisons demand exact float equality, and previews must be final before
// expectations are taken.
constexpr unsigned kW = 64, kH = 48, kPW = 32, kPH = 24;

// A blocky pattern (blocks of 4 x 3 pixels) whose brightness is scaled by gain; seed picks the pattern.
void Pattern(unsigned short* rgb, unsigned w, unsigned h, float gain, uint32_t seed)
{
    // The hash takes block coordinates, so all pixels of a block share one value, and unsigned
    // wraparound keeps it repeatable. With equal gain and seed, the 32 x 24 preview holds 8 x 8
    // blocks and equals the top left quarter of the 64 x 48 picture; it is not a reduced copy of
    // it.
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            uint32_t v = (x / 4) * 374761393u + (y / 3) * 668265263u + seed * 2246822519u;
            v = (v ^ (v >> 13)) * 1274126177u;
            v ^= v >> 16;
            // The low 16 bits map to 0.1 to 0.9 before the gain, so a hash of 0 at gain 0.5 gives
            // 0.05. Gains up to 1 never reach the clamp, so two exposures of one seed differ by a
            // scale factor alone, apart from truncation to 16 bits.
            const float f = std::min(1.0f, (0.1f + 0.8f * float(v & 0xffff) / 65535.0f) * gain);
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(f * 65535.0f);
        }
}

class Weights : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host is reset before the luminance factors are set, and again in TearDown, so that
        // settings made by one test do not carry over into the next.
        ResetHost();
        MP_UI_SetLuminanzConvRGB(0.33f, 0.33f, 0.33f);
    }
    void TearDown() override { ResetHost(); }

    // Appends an exposure whose full picture and preview carry the same seed and gain. Equal seeds
    // stand for one scene at different brightness, different seeds for different scenes. The
    // series receives the raw pointer, so tests that rebuild it delete the old exposures before
    // clearing the vector.
    CExposure* Add(float gain, uint32_t seed, bool master = false, bool synthetic = false)
    {
        const int i = s.m_vecExposures.size();
        CExposure* e = MakeExposure(kW, kH, kPW, kPH, 0.5f, i + 1);
        Pattern(e->m_pusBuffer, kW, kH, gain, seed);
        Pattern(e->m_pusPreviewBuffer, kPW, kPH, gain, seed);
        e->m_bMaster = master;
        e->m_bSynthetic = synthetic;
        // Gives each exposure a distinct starting weight, 0.125, 0.25, 0.375 and so on, so a
        // preset that leaves a weight untouched or mixes up two exposures shows in the comparison.
        e->m_fGlobalWeight = 0.125f * float(i + 1);
        // The jpg extension matters to the candidate tests, where a candidate with a different
        // extension scores 0.
        e->m_strFilePath = QStringLiteral("/shots/IMG_%1.jpg").arg(i);
        if (master)
            s.m_pMaster = e;
        s.m_vecExposures.append(e);
        s.m_uiWidth = kW;
        s.m_uiHeight = kH;
        s.m_uiPreviewWidth = kPW;
        s.m_uiPreviewHeight = kPH;
        return e;
    }
    // A grey preview whose sampled luminance is as close to L as 16 bits allow.
    static void Grey(CExposure* e, float L)
    {
        const size_t n = size_t(kPW) * kPH * 3;
        std::fill(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + n, 65535);
        // Measures what full white yields under the current luminance factors, then scales the
        // grey level by it. If white measures 0.99, a target of 0.4 needs 0.4 / 0.99 * 65535,
        // about 26479. A target above the white level is capped at 65535, so callers must read the
        // reached value back with Lum.
        const float unit = MP_UI_GetAverageLuminance(e->m_pusPreviewBuffer, kPW, kPH);
        const auto g = static_cast<unsigned short>(std::min(65535.0f, std::round(L / unit * 65535.0f)));
        std::fill(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + n, g);
    }
    static float Lum(const CExposure* e)
    {
        return MP_UI_GetAverageLuminance(e->m_pusPreviewBuffer, kPW, kPH);
    }
    std::vector<float> WeightsNow() const
    {
        std::vector<float> w;
        for (const CExposure* e : s.m_vecExposures)
            w.push_back(e->m_fGlobalWeight);
        return w;
    }
    // Smoothed threshold bitmap of a preview, as the congruence presets build it.
    static std::vector<unsigned char> Bitmap(const CExposure* e)
    {
        std::vector<unsigned char> b(size_t(kPW) * kPH), scratch(b.size());
        MP_convertToMTB(e->m_pusPreviewBuffer, b.data(), kPW, kPH, nullptr, nullptr, nullptr);
        // Smoothing works on the finished threshold bitmap, so it has to follow the conversion.
        // The result is read from b; scratch is only working space of the same size.
        MP_smoothMTB(2, kPW, kPH, b.data(), scratch.data());
        return b;
    }
    static float C2(const CExposure* ref, const CExposure* e)
    {
        // The weight is the squared congruence, which widens the gap between good and poor
        // matches: 0.9 becomes 0.81, 0.5 becomes 0.25.
        const float c = MP_calcMTBcongruence(Bitmap(ref).data(), Bitmap(e).data(), kPW, kPH);
        return c * c;
    }
    // Lowest at middle grey and rising towards both ends: L = 0.5 gives 0.5, L = 0.25 gives about
    // 0.92, and L = 0 or 1 gives 1.
    static float LumFactor(float L) { return 0.5f + 0.5f * std::pow(2.0f * std::fabs(0.5f - L), 0.25f); }

    CExposureSeries s;
};
} // namespace

TEST_F(Weights, ModesOutsideThePresetsChangeNothing)
{
    Add(0.5f, 1, true);
    Add(1.0f, 1);
    const std::vector<float> before = WeightsNow();
    // Presets run from 1 to 7, so 0 and 8 probe both edges. Such a mode must leave the starting
    // weights 0.125 and 0.25 as they are and print nothing.
    for (int mode : {0, 8, -1, 100})
    {
        testing::internal::CaptureStdout();
        s.CalcGlobalHDRWeights(mode);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << mode;
        EXPECT_EQ(WeightsNow(), before) << mode;
    }
}

TEST_F(Weights, LuminancePresets)
{
    // 0.4 is the peak of mode 2, and 0 and 0.8 lie equally far from it on either side.
    const float targets[] = {0.0f, 0.4f, 0.8f, 0.25f, 1.0f};
    for (float L : targets)
        Grey(Add(1.0f, 1), L);
    // Expectations use the measured luminance, not the target, because 16-bit rounding shifts it
    // slightly and the weights are compared exactly.
    std::vector<float> L;
    for (const CExposure* e : s.m_vecExposures)
        L.push_back(Lum(e));

    struct Case
    {
        int mode;
        float (*weight)(float L);
        // A null heading means the mode must print nothing at all.
        const char* heading;
    };
    // In mode 2 the offset 0.6 is the distance from 0.4 to white, so the base falls to zero at L =
    // 1. Modes 6 and 7 mirror each other: L = 0.25 gives 0.5 in the first and about 0.87 in the
    // second.
    const Case cases[] = {
        {1, [](float) { return 0.5f; }, nullptr},
        {2, [](float l) { return std::pow((0.6f - std::fabs(0.4f - l)) * 2.0f, 0.5f); },
         "Global Luminance HDR Weights"},
        {6, [](float l) { return std::sqrt(l); }, nullptr},
        {7, [](float l) { return std::sqrt(1.0f - l); }, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        testing::internal::CaptureStdout();
        s.CalcGlobalHDRWeights(c.mode);
        const std::string out = testing::internal::GetCapturedStdout();
        for (size_t i = 0; i < L.size(); ++i)
            EXPECT_EQ(s.m_vecExposures[int(i)]->m_fGlobalWeight, c.weight(L[i])) << i;
        if (c.heading)
        {
            EXPECT_NE(out.find(c.heading), std::string::npos);
            EXPECT_NE(out.find("GlobalWeight of Pic 4 is "), std::string::npos);
            EXPECT_NE(out.find(" ms CalcGlobalHDRWeightsLuminance()"), std::string::npos);
        }
        else
            EXPECT_EQ(out, "");
    }
    // Mode 2 peaks above 1 at L = 0.4 and is symmetric about it.
    s.CalcGlobalHDRWeights(2);
    // At the peak the base is 0.6 * 2 = 1.2; at 0 and 0.8 it is 0.2 * 2 = 0.4. The black picture
    // carries no rounding of its grey level, hence its tighter tolerance.
    EXPECT_NEAR(s.m_vecExposures[1]->m_fGlobalWeight, std::sqrt(1.2f), 2e-4f);
    EXPECT_NEAR(s.m_vecExposures[0]->m_fGlobalWeight, std::sqrt(0.4f), 1e-6f);
    EXPECT_NEAR(s.m_vecExposures[2]->m_fGlobalWeight, std::sqrt(0.4f), 2e-4f);
}

TEST_F(Weights, MasterDominant)
{
    struct Case
    {
        int count, master;
        float master_weight, others;
    };
    // The others get 1 / (count - 1): four exposures give 1/3, five give 0.25. A master of -1
    // flags none, so master_weight is then not compared; likewise others is not compared when the
    // only exposure is the master.
    const Case cases[] = {
        {4, 2, 1.0f, 1.0f / 3.0f}, {2, 0, 1.0f, 1.0f}, {1, 0, 1.0f, 0.0f},
        {1, -1, 0.0f, 1.0f}, // a lone exposure without the flag still gets a finite weight
        {5, -1, 0.0f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " exposures, master " << c.master);
        // Each case builds its own series, so the exposures of the previous one are deleted before
        // their pointers are dropped.
        for (CExposure* e : s.m_vecExposures)
            delete e;
        s.m_vecExposures.clear();
        for (int i = 0; i < c.count; ++i)
            Add(1.0f, 1, i == c.master);
        s.CalcGlobalHDRWeights(5);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(s.m_vecExposures[i]->m_fGlobalWeight, i == c.master ? c.master_weight : c.others) << i;
    }
}

TEST_F(Weights, CongruencePresetsAgainstTheMaster)
{
    // Series order: shifted pattern, synthetic, master, another scene, darker master scene.
    CExposure* other = Add(1.0f, 7);
    // Its pattern has nothing in common with the master, so the expected weight of 1 can only come
    // from the synthetic flag.
    CExposure* synthetic = Add(0.3f, 99, false, true);
    CExposure* master = Add(1.0f, 1, true);
    CExposure* different = Add(1.0f, 2);
    CExposure* darker = Add(0.6f, 1);
    // The other scene shares the master's top half.
    for (unsigned i = 0; i < kPW * kPH / 2 * 3; ++i)
        other->m_pusPreviewBuffer[i] = master->m_pusPreviewBuffer[i];

    // Taken after the top half was copied, since C2 reads the previews. The two fixed entries of 1
    // belong to the synthetic exposure and the master.
    const float c2[] = {C2(master, other), 1.0f, 1.0f, C2(master, different), C2(master, darker)};
    // Confirms that the pictures really rank as intended, same scene, then half shared, then
    // unrelated; otherwise the exact comparisons below would say little.
    EXPECT_GT(c2[4], c2[0]);
    EXPECT_GT(c2[0], c2[3]);

    testing::internal::CaptureStdout();
    s.CalcGlobalHDRWeights(3);
    std::string out = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.m_vecExposures[i]->m_fGlobalWeight, c2[i]) << i;
    EXPECT_NE(out.find("Global HDR Weights"), std::string::npos);
    EXPECT_NE(out.find(" ms CalcGlobalHDRWeightsCongruence()"), std::string::npos);
    EXPECT_NE(out.find("GlobalWeight of Pic 4 is "), std::string::npos);

    testing::internal::CaptureStdout();
    // Runs on the weights mode 3 has just left behind. Expecting c2 times one factor also shows
    // that mode 4 replaces those weights instead of multiplying into them.
    s.CalcGlobalHDRWeights(4);
    out = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 5; ++i)
    {
        const CExposure* e = s.m_vecExposures[i];
        // Only ordinary exposures are scaled by luminance; the master and the synthetic exposure
        // keep 1 whatever their brightness.
        const float factor = (e == master || e == synthetic) ? 1.0f : LumFactor(Lum(e));
        EXPECT_EQ(e->m_fGlobalWeight, c2[i] * factor) << i;
    }
    EXPECT_EQ(master->m_fGlobalWeight, 1.0f);
    EXPECT_EQ(synthetic->m_fGlobalWeight, 1.0f);
    EXPECT_NE(out.find(" ms CalcGlobalHDRWeights()"), std::string::npos);
    EXPECT_NE(out.find(" = "), std::string::npos);
}

TEST_F(Weights, CongruencePresetsWithoutMasterUseTheFirstRealExposure)
{
    // The synthetic exposure stands at index 0 so that the reference must be found at index 1.
    // That is the "Pic 1" in the expected message, counted from zero.
    Add(0.4f, 99, false, true);
    CExposure* first = Add(1.0f, 1);
    CExposure* second = Add(0.7f, 1);
    CExposure* third = Add(1.0f, 3);
    s.m_pMaster = nullptr;
    const float expected[] = {1.0f, 1.0f, C2(first, second), C2(first, third)};
    // With equal values, swapped weights of the last two exposures would go unnoticed.
    ASSERT_NE(expected[2], expected[3]);

    for (int mode : {3, 4})
    {
        SCOPED_TRACE(mode);
        testing::internal::CaptureStdout();
        s.CalcGlobalHDRWeights(mode);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("No master exposure: Pic 1 is the reference"), std::string::npos);
        for (int i = 0; i < 4; ++i)
        {
            // Indices 0 and 1 are the synthetic exposure and the reference, which keep 1 in both
            // modes; from index 2 on, mode 4 applies the luminance factor.
            const float factor = (mode == 4 && i >= 2) ? LumFactor(Lum(s.m_vecExposures[i])) : 1.0f;
            EXPECT_EQ(s.m_vecExposures[i]->m_fGlobalWeight, expected[i] * factor) << i;
        }
    }

    // Only synthetic exposures: nothing to compare, all get 1.
    for (CExposure* e : s.m_vecExposures)
        e->m_bSynthetic = true;
    s.CalcGlobalHDRWeights(3);
    for (const CExposure* e : s.m_vecExposures)
        EXPECT_EQ(e->m_fGlobalWeight, 1.0f);
}

namespace
{
// Adds candidates that are scored against the series without joining it. They stay alive in
// m_owned until the fixture is destroyed, so tests may hold the plain pointers.
class Congruence : public Weights
{
protected:
    // A candidate of the series' size showing the pattern of the seed.
    CExposure* Candidate(uint32_t seed, const QString& path = QStringLiteral("/cand/IMG_9.jpg"))
    {
        CExposure* e = MakeExposure(kW, kH, kPW, kPH, 0.5f, 42);
        Pattern(e->m_pusBuffer, kW, kH, 0.8f, seed);
        Pattern(e->m_pusPreviewBuffer, kPW, kPH, 0.8f, seed);
        e->m_strFilePath = path;
        m_owned.emplace_back(e);
        return e;
    }
    // The mean congruence by its definition: candidate bitmap against every exposure, divided by the count.
    float Mean(const CExposure* candidate) const
    {
        // The candidate's bitmap is built once and reused, while each exposure is passed as
        // preview pixels together with two work buffers. The series must not be empty, because the
        // sum is divided by its size.
        const std::vector<unsigned char> ref = Bitmap(candidate);
        std::vector<unsigned char> scratch(ref.size()), out(ref.size());
        float sum = 0.0f;
        for (const CExposure* e : s.m_vecExposures)
            sum += MP_UI_CalcImageCongruenceConstantSrc(ref.data(), scratch.data(), out.data(),
                                                        e->m_pusPreviewBuffer, kPW, kPH);
        return sum / float(s.m_vecExposures.size());
    }
    std::vector<std::unique_ptr<CExposure>> m_owned;
};
} // namespace

TEST_F(Congruence, RefusedCandidates)
{
    Add(1.0f, 1, true);
    Add(0.5f, 1);
    CExposureSeries empty;
    CExposure* fits = Candidate(1);
    // An unaltered candidate has to score well first, so that each 0 below can be put down to the
    // one property that was changed.
    EXPECT_GT(s.CalcCongruence(fits), 0.5f);
    EXPECT_EQ(empty.CalcCongruence(fits), 0.0f);
    EXPECT_EQ(s.CalcCongruence(nullptr), 0.0f);

    struct Case
    {
        const char* what;
        void (*change)(CExposure*);
    };
    // Each change breaks a single condition. The extension is compared with its case, so JPG does
    // not match jpg, and a name without a dot has none even when it reads "jpg".
    const Case cases[] = {
        {"wider", [](CExposure* e) { e->m_uiWidth += 1; }},
        {"lower", [](CExposure* e) { e->m_uiHeight -= 1; }},
        {"JPG against jpg", [](CExposure* e) { e->m_strFilePath = QStringLiteral("/cand/IMG_9.JPG"); }},
        {"no extension", [](CExposure* e) { e->m_strFilePath = QStringLiteral("/cand/jpg"); }},
        {"other extension", [](CExposure* e) { e->m_strFilePath = QStringLiteral("/cand/IMG_9.jpeg"); }},
        {"preview of another size", [](CExposure* e) { e->m_uiPreviewWidth -= 2; }},
    };
    for (const Case& c : cases)
    {
        // A fresh candidate per case keeps the changes from adding up.
        CExposure* e = Candidate(1);
        c.change(e);
        EXPECT_EQ(s.CalcCongruence(e), 0.0f) << c.what;
    }
}

TEST_F(Congruence, MeanOverAllThirtyThreeExposures)
{
    // Capture times inside the series' span: the mean alone decides.
    for (int i = 0; i < CExposureSeries::kMaxExposures; ++i)
        Add(0.5f + 0.015f * float(i), uint32_t(i % 3), i == 16)->m_iDateTime = 1000 + i;
    // The time 1010 lies within the series' span, which starts at 1000. Without a time, the
    // content check would turn the unrelated seed 5 into 0 and its mean could not be compared.
    const auto timed = [this](uint32_t seed)
    {
        CExposure* c = Candidate(seed);
        c->m_iDateTime = 1010;
        return c;
    };
    // The series cycles through seeds 0, 1 and 2, so candidates 0 and 1 each match about a third
    // of it and 5 matches no exposure.
    for (uint32_t seed : {0u, 1u, 5u})
    {
        CExposure* c = timed(seed);
        EXPECT_EQ(s.CalcCongruence(c), Mean(c)) << seed;
    }
    // Only one in three exposures shows the candidate's scene.
    EXPECT_LT(s.CalcCongruence(timed(5)), s.CalcCongruence(timed(0)));
}

TEST_F(Congruence, WithoutCaptureTimesTheContentMustAgree)
{
    // One scene at three exposures, without capture times.
    for (float gain : {0.6f, 0.8f, 1.0f})
        Add(gain, 1, gain == 0.8f);
    CExposure* same = Candidate(1);
    CExposure* other = Candidate(5);
    ASSERT_GT(Mean(same), 0.5f);
    EXPECT_EQ(s.CalcCongruence(same), Mean(same));
    // Another scene: its threshold bitmap may match by chance, its content does not.
    EXPECT_EQ(s.CalcCongruence(other), 0.0f);
    // With capture times the time decides, as before.
    for (int i = 0; i < 3; ++i)
        s.m_vecExposures[i]->m_iDateTime = 1000 + i;
    // Lies inside the span 1000 to 1002. The same picture that scored 0 a moment ago now gets its
    // plain mean, because the content check no longer applies.
    other->m_iDateTime = 1001;
    EXPECT_EQ(s.CalcCongruence(other), Mean(other));

    // The agreement itself: the same scene at another exposure near 1, another scene far below the
    // bar, a flat picture cannot tell and agrees.
    EXPECT_GT(CExposureSeries::ContentAgreement(*s.m_vecExposures[0], *s.m_vecExposures[2]), 0.95f);
    EXPECT_LT(CExposureSeries::ContentAgreement(*s.m_vecExposures[0], *other), CExposureSeries::kMinContentAgreement);
    // Grey overwrites only the preview; the full picture keeps the pattern of its seed.
    CExposure* flat = Candidate(1);
    Grey(flat, 0.4f);
    EXPECT_EQ(CExposureSeries::ContentAgreement(*flat, *other), 1.0f);
}

TEST_F(Congruence, CaptureTimeFactor)
{
    // Times beyond the 32-bit range: the series spans [T, T + 200].
    const qint64 T = 4102444800LL;
    // t falls linearly with the distance from the nearer end of the span and reaches 0 at 1200 s:
    // 300 s gives 1 - 300/1200 = 0.75, and 1800 s stays at 0. T is larger than 2147483647, so a
    // time squeezed into a signed 32-bit integer would break these cases.
    struct Case
    {
        const char* what;
        int count;
        bool seriesTimes;
        qint64 candidate;
        float t;
    };
    // A time of -1 means none. With only two exposures the time has no influence, even at 1800 s.
    const Case cases[] = {
        {"no candidate time", 3, true, -1, 1.0f},
        {"inside the span", 3, true, T + 50, 1.0f},
        {"at its start", 3, true, T, 1.0f},
        {"600 s after", 3, true, T + 200 + 600, 0.5f},
        {"600 s before", 3, true, T - 600, 0.5f},
        {"300 s after", 3, true, T + 200 + 300, 0.75f},
        {"1200 s after", 3, true, T + 200 + 1200, 0.0f},
        {"1800 s after", 3, true, T + 200 + 1800, 0.0f},
        {"two exposures only", 2, true, T + 200 + 1800, 1.0f},
        {"series without times, candidate at 600", 3, false, 600, 0.5f},
        {"series without times, candidate at 0", 3, false, 0, 0.0f},
        {"series without times, candidate late", 3, false, T, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (CExposure* e : s.m_vecExposures)
            delete e;
        s.m_vecExposures.clear();
        for (int i = 0; i < c.count; ++i)
            Add(1.0f - 0.2f * float(i), 1, i == 0)->m_iDateTime = c.seriesTimes ? T + 100 * i : -1;
        // The first and last exposure still span T to T + 200. If the -1 counted as a time, the
        // span would start there and the candidate at T - 600 would fall inside it, giving 1
        // instead of 0.5.
        if (c.count > 2 && c.seriesTimes)
            s.m_vecExposures[1]->m_iDateTime = -1; // an exposure without a time is left out
        CExposure* candidate = Candidate(1);
        const float mean = Mean(candidate);
        // With a mean of 0 each product would be 0 and the time factor would go untested.
        ASSERT_GT(mean, 0.5f);
        candidate->m_iDateTime = c.candidate;
        // The score takes the square root of t, so 600 s outside the span leaves about 0.71 of the
        // mean, not half.
        EXPECT_EQ(s.CalcCongruence(candidate), std::sqrt(c.t) * mean);
    }
    EXPECT_NEAR(std::sqrt(0.5f), 0.7071f, 1e-4f);
}

TEST_F(Congruence, StreetFrameFitsItsBracketBetterThanAnotherScene)
{
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    // The first five frames form the series; the sixth is held back as the candidate.
    const char* files[] = {"DSC_0092.jpg", "DSC_0094.jpg", "DSC_0096.jpg",
                           "DSC_0098.jpg", "DSC_0100.jpg", "DSC_0102.jpg"};
    unsigned w = 0, h = 0;
    const unsigned pw = 256, ph = 170;
    auto load = [&](const QString& path) -> CExposure*
    {
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), 0);
        EXPECT_NE(b, nullptr) << path.toStdString();
        if (!b)
            return nullptr;
        auto* e = new CExposure();
        e->m_uiWidth = FreeImage_GetWidth(b);
        e->m_uiHeight = FreeImage_GetHeight(b);
        e->m_uiPreviewWidth = pw;
        e->m_uiPreviewHeight = ph;
        bool hdr = false;
        // The dimensions have to be set before CreateBuffer, and the conversion runs only if the
        // buffers could be created.
        const bool ok = e->CreateBuffer() && CExposure::ConvertPixelsToRGB16(b, e->m_pusBuffer, false, &hdr);
        // The conversion reads the bitmap, so it is released only afterwards, and before the
        // result is checked so that a failure frees it too.
        FreeImage_Unload(b);
        EXPECT_TRUE(ok);
        // Scales the whole picture down to the preview, so the full buffer must already be filled.
        MP_UI_zoomPreviewPicture(e->m_pusBuffer, e->m_pusPreviewBuffer, pw, ph, pw, e->m_uiWidth,
                                 e->m_uiHeight, 0, 0, e->m_uiWidth, e->m_uiHeight);
        e->SetFilePath(path);
        return e;
    };
    for (int i = 0; i < 5; ++i)
    {
        CExposure* e = load(dir + QString::fromLatin1(files[i]));
        ASSERT_NE(e, nullptr);
        w = e->m_uiWidth;
        h = e->m_uiHeight;
        s.m_vecExposures.append(e);
    }
    s.m_vecExposures[2]->m_bMaster = true;
    // The series is filled by hand here, so its sizes have to be set as well; a candidate whose
    // size differs from them scores 0.
    s.m_uiWidth = w;
    s.m_uiHeight = h;
    s.m_uiPreviewWidth = pw;
    s.m_uiPreviewHeight = ph;

    std::unique_ptr<CExposure> frame(load(dir + QString::fromLatin1(files[5])));
    ASSERT_NE(frame, nullptr);
    // Loads the same file again and then paints over both buffers, so size and path equal those of
    // the real frame and only the pixels differ.
    std::unique_ptr<CExposure> scene(load(dir + QString::fromLatin1(files[5])));
    ASSERT_NE(scene, nullptr);
    Pattern(scene->m_pusBuffer, w, h, 0.9f, 11);
    Pattern(scene->m_pusPreviewBuffer, pw, ph, 0.9f, 11);

    const float fits = s.CalcCongruence(frame.get());
    const float other = s.CalcCongruence(scene.get());
    EXPECT_GT(fits, other) << fits << " " << other;
    // A refused candidate scores 0, so a positive value shows that the frame was really compared.
    EXPECT_GT(fits, 0.0f);
    EXPECT_LE(fits, 1.0f);
}
} // namespace weights_test
