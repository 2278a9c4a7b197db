// Control flow of the series alignment with scripted jobs: the test hook takes every alignment job
// over and hands back the status, congruences and rectangle a script gives for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "series/CAlignmentThread.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "align/MP_align.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_stats.h"
#include "sampling/MP_zoom.h"
#include "series_support.h"

namespace align_series_flow_test
{
using namespace SeriesTest;

namespace
{
// What a scripted job hands back. A rectangle side of -1 stands for the image's own extent.
struct SResult
{
    int status = 0;
    float before = 0.5f;
    float after = 0.6f;
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};
// stage letter (R S Z D M), exposure index, how many jobs of this stage the exposure has had (from 1)
using Script = std::function<SResult(char, int, int)>;

SResult Gain(float gain)
{
    SResult r;
    r.after = r.before + gain;
    return r;
}
SResult Status(int status)
{
    SResult r;
    r.status = status;
    return r;
}

// The inputs of a job as the hook saw them.
struct SInputs
{
    CExposure* m_pExposure = nullptr;
    unsigned short* m_pSource = nullptr;
    unsigned short* m_pTarget = nullptr;
    int m_iWidth = 0, m_iHeight = 0;
    float m_fQuality = 0, m_fRadius = 0;
    int m_iSteps = 0;
    float m_fFactor = 0;
    unsigned char* m_pReferenceBitmap = nullptr;
    int m_iInterpolation = 0, m_iPass = 0;
    unsigned char* m_pWorkBuffer = nullptr;
};

struct SJob
{
    char stage = '?';
    int index = -1;
    size_t posts = 0; // progress posts seen when the job started: equal within a stage
    SInputs fields;
};

char Letter(EAlignmentType t)
{
    switch (t)
    {
    case eROTATE:
        return 'R';
    case eSCROLL:
        return 'S';
    case eZOOM:
        return 'Z';
    case eDETAIL:
        return 'D';
    case eMICRO_DETAIL:
        return 'M';
    default:
        return 0;
    }
}

int Order(char c)
{
    return static_cast<int>(std::string("RSZDM").find(c));
}

SInputs Inputs(const CAlignmentThread* job)
{
    SInputs in;
    in.m_pExposure = job->m_pExposure;
    in.m_pSource = job->m_pSource;
    in.m_pTarget = job->m_pTarget;
    in.m_iWidth = job->m_iWidth;
    in.m_iHeight = job->m_iHeight;
    in.m_fQuality = job->m_fQuality;
    in.m_fRadius = job->m_fRadius;
    in.m_iSteps = job->m_iSteps;
    in.m_fFactor = job->m_fFactor;
    in.m_pReferenceBitmap = job->m_pReferenceBitmap;
    in.m_iInterpolation = job->m_iInterpolation;
    in.m_iPass = job->m_iPass;
    in.m_pWorkBuffer = job->m_pWorkBuffer;
    return in;
}

struct SArgs
{
    int detailFrom = 1;
    const char* stages = "S"; // letters of the stage switches set
    bool crop = false;
    bool multi = false;
    int only = -1; // index of pExposure, -1 for null
    float radius = 0.5f, quality = 0.5f;
    int interpolation = 6;
};

class AlignSeriesFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        Reset();
    }
    void TearDown() override
    {
        CAlignmentThread::sm_testHook = nullptr;
        ResetHost();
    }

    // A new empty series; the records of earlier runs forgotten.
    void Reset()
    {
        m_series.reset(new CExposureSeries());
        Forget();
    }
    void Forget()
    {
        m_jobs.clear();
        m_count.clear();
        m_previewed.clear();
        m_crops = 0;
    }

    // One letter per exposure: n normal, M master, S synthetic (exposure value 0.3).
    void Build(const char* layout, unsigned w = 64, unsigned h = 48)
    {
        CExposureSeries& s = *m_series;
        s.m_uiWidth = w;
        s.m_uiHeight = h;
        s.m_uiPreviewWidth = w / 4;
        s.m_uiPreviewHeight = h / 4;
        for (int i = 0; layout[i]; ++i)
        {
            CExposure* e = MakeExposure(w, h, w / 4, h / 4, 0.5f, i + 1);
            ASSERT_NE(e, nullptr);
            if (layout[i] == 'M')
            {
                e->m_bMaster = true;
                s.m_pMaster = e;
            }
            if (layout[i] == 'S')
            {
                e->m_bSynthetic = true;
                e->m_fExposureValue = 0.3f;
            }
            s.m_vecExposures.append(e);
        }
    }

    void Run(const SArgs& a, Script script = nullptr)
    {
        if (!script)
            script = [](char, int, int) { return Gain(0.1f); };
        CExposureSeries& s = *m_series;
        CAlignmentThread::sm_testHook = [this, script](CAlignmentThread* job)
        {
            const char letter = Letter(job->m_eType);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!letter)
            {
                if (job->m_eType == ePREVIEW)
                    m_previewed.push_back(m_series->m_vecExposures.indexOf(job->m_pExposure));
                if (job->m_eType == eCROP)
                    ++m_crops;
                return;
            }
            SJob rec;
            rec.stage = letter;
            rec.index = job->m_iIndex;
            rec.posts = HeadlessHostServices()->Posts().size();
            rec.fields = Inputs(job);
            const int nth = ++m_count[std::make_pair(letter, job->m_iIndex)];
            const SResult r = script(letter, job->m_iIndex, nth);
            job->m_iResult = r.status;
            job->m_fCongruenceBefore = r.before;
            job->m_fCongruenceAfter = r.after;
            job->m_iX1 = r.x1;
            job->m_iY1 = r.y1;
            job->m_iX2 = r.x2 < 0 ? job->m_iWidth : r.x2;
            job->m_iY2 = r.y2 < 0 ? job->m_iHeight : r.y2;
            if (m_onJob)
                m_onJob(job);
            m_jobs.push_back(rec);
            job->m_eType = eNONE; // taken over
        };
        auto on = [&](char c) { return std::strchr(a.stages, c) != nullptr; };
        CExposure* only = a.only < 0 ? nullptr : s.m_vecExposures[a.only];
        s.Align(a.detailFrom, on('S'), on('R'), on('Z'), on('D'), on('M'), a.radius, a.quality, a.crop,
                a.interpolation, a.multi, only);
        CAlignmentThread::sm_testHook = nullptr;
    }

    // The stages in the order they ran, each with the indices of its jobs; passes separated by " | ".
    std::string Trace() const
    {
        std::map<size_t, std::map<int, char>> stages;
        for (const SJob& j : m_jobs)
            stages[j.posts][j.index] = j.stage;
        std::string out;
        int last = 99;
        for (const auto& st : stages)
        {
            const char letter = st.second.begin()->second;
            if (!out.empty())
                out += Order(letter) <= last ? " | " : " ";
            last = Order(letter);
            out += letter;
            for (const auto& j : st.second)
                out += std::to_string(j.first);
        }
        return out;
    }

    std::vector<const SJob*> JobsOf(char stage) const
    {
        std::vector<const SJob*> out;
        for (const SJob& j : m_jobs)
        {
            if (j.stage == stage)
                out.push_back(&j);
        }
        return out;
    }

    std::unique_ptr<CExposureSeries> m_series;
    std::mutex m_mutex;
    std::vector<SJob> m_jobs;
    std::map<std::pair<char, int>, int> m_count;
    std::vector<int> m_previewed;
    int m_crops = 0;
    std::function<void(CAlignmentThread*)> m_onJob;
};

std::string Repeat(const std::string& pass, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += (i ? " | " : "") + pass;
    return out;
}

struct SFlowCase
{
    const char* name;
    const char* layout;
    SArgs args;
    Script script;
    std::string trace;
};
} // namespace

// Exposures 0, 2 and 3 can be aligned: 1 is the master, 4 a synthetic exposure.
TEST_F(AlignSeriesFlow, StagesAndPassesFollowSwitchesResultsAndImprovement)
{
    const Script none = nullptr;
    // Rotation, shift and zoom gain 0.1 in the first pass; nothing else gains anything.
    const Script firstPassOnly = [](char st, int, int nth)
    { return Gain(nth == 1 && Order(st) <= Order('Z') ? 0.1f : 0.0f); };
    const SFlowCase cases[] = {
        {"main window single stage", "nMnnS", {1, "S"}, none, "S023"},
        {"every stage once", "nMnnS", {1, "RSZDM"}, none, "R023 S023 Z023 D023 M023"},
        {"only the given exposure", "nMnnS", {1, "RSZ", false, false, 2}, none, "R2 S2 Z2"},
        {"given exposure synthetic", "nMnnS", {1, "RSZ", false, false, 4}, none, ""},
        {"given exposure is the master", "nMnnS", {1, "RSZ", false, false, 1}, none, ""},
        {"no stage switch", "nMnnS", {1, ""}, none, ""},
        {"no master", "nnnS", {1, "RSZ"}, none, ""},
        {"detail from pass 2 without multi-pass", "nMnnS", {2, "RSZDM"}, none, "R023 S023 Z023"},
        {"detail from pass 2 with multi-pass",
         "nMnnS",
         {2, "RSZDM", false, true},
         firstPassOnly,
         "R023 S023 Z023 | R023 S023 Z023 D023 M023"},
        {"at least two passes",
         "nMnnS",
         {1, "S", false, true},
         [](char, int, int) { return Gain(0.0f); },
         "S023 | S023"},
        {"a pass at the minimum improvement is the last",
         "nMnnS",
         {1, "S", false, true},
         [](char, int, int nth) { return Gain(nth <= 2 ? 0.1f : 0.001f); },
         Repeat("S023", 3)},
        {"a pass above the minimum improvement is not",
         "nMnnS",
         {1, "S", false, true},
         [](char, int, int nth) {
             return Gain(nth <= 2 ? 0.1f : nth == 3 ? 0.003f : 0.0f);
         },
         Repeat("S023", 4)},
        {"too little information excludes for the rest of the call",
         "nMnnS",
         {1, "RSZ", false, true},
         [](char st, int i, int nth)
         { return st == 'R' && i == 2 && nth == 1 ? Status(-3) : Gain(nth == 1 ? 0.1f : 0); },
         "R023 S03 Z03 | R03 S03 Z03"},
        {"no need of alignment excludes only in detail stages",
         "nMnnS",
         {1, "SD", false, true},
         [](char st, int i, int nth)
         {
             if (nth == 1 && ((st == 'S' && i == 0) || (st == 'D' && i == 2)))
                 return Status(-4);
             return Gain(nth == 1 ? 0.1f : 0);
         },
         "S023 D023 | S03 D03"},
        {"micro detail -4 excludes too",
         "nMnnS",
         {1, "SM", false, true},
         [](char st, int i, int nth) { return st == 'M' && i == 3 ? Status(-4) : Gain(nth == 1 ? 0.1f : 0); },
         "S023 M023 | S02 M02"},
        {"a pass without success excludes",
         "nMnnS",
         {1, "RS", false, true},
         [](char st, int i, int nth)
         {
             if (nth == 1 && st == 'R' && i == 0)
                 return Status(-1);
             if (nth == 1 && st == 'R' && i == 2)
                 return Status(-2);
             if (nth == 1 && i == 3)
                 return Status(-5);
             return Gain(nth == 1 ? 0.1f : 0);
         },
         "R023 S023 | R02 S02"},
        {"a fruitless detail stage never runs again",
         "nMnnS",
         {1, "SDM", false, true},
         [](char st, int, int nth)
         {
             if (st == 'D')
                 return Status(-5);
             return Gain(st == 'S' && nth <= 2 ? 0.1f : 0.0f);
         },
         "S023 D023 M023 | S023 M023 | S023 M023"},
        {"one success keeps a detail stage",
         "nMnnS",
         {1, "SD", false, true},
         [](char st, int i, int nth)
         {
             if (st == 'D' && i != 3)
                 return Status(-5);
             return Gain(nth == 1 ? 0.1f : 0.0f);
         },
         "S023 D023 | S023 D023"},
    };
    for (const SFlowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Build(c.layout);
        Run(c.args, c.script);
        EXPECT_EQ(Trace(), c.trace);
    }
}

// The longest run of passes is the quality row's maximum.
TEST_F(AlignSeriesFlow, MultiPassStopsAtTheQualityRowsMaximum)
{
    const int maxima[4] = {4, 5, 6, 7};
    Build("nMn");
    for (int quality = 0; quality < 4; ++quality)
    {
        SCOPED_TRACE(quality);
        SRawDevSettings settings = SRawDevSettings::WindowDefaults();
        settings.iAlignQuality = quality;
        DocumentSettings()->SetRawDev(settings);
        Forget();
        Run({1, "S", false, true});
        EXPECT_EQ(Trace(), Repeat("S02", maxima[quality]));
    }
    // A quality outside the window's range is brought into it.
    SRawDevSettings settings = SRawDevSettings::WindowDefaults();
    settings.iAlignQuality = 9;
    DocumentSettings()->SetRawDev(settings);
    Forget();
    Run({1, "S", false, true});
    EXPECT_EQ(Trace(), Repeat("S02", 7));
}

// Every job of every stage gets the fields its type reads; work buffers are distinct within a stage
// and the same blocks serve every stage and pass.
TEST_F(AlignSeriesFlow, JobsCarryTheirStagesFields)
{
    Build("nMnnS");
    SArgs a{1, "RSZDM", false, true};
    a.radius = 0.7f;
    a.quality = 0.3f;
    a.interpolation = 4;
    Run(a, [](char, int, int nth) { return Gain(nth == 1 ? 0.1f : 0.0f); });
    ASSERT_EQ(Trace(), Repeat("R023 S023 Z023 D023 M023", 2));

    const CExposureSeries& s = *m_series;
    std::map<size_t, std::map<int, unsigned char*>> buffers; // per stage: exposure -> block
    for (const SJob& j : m_jobs)
    {
        SCOPED_TRACE(std::string(1, j.stage) + std::to_string(j.index));
        const SInputs& f = j.fields;
        const CExposure* e = s.m_vecExposures[j.index];
        EXPECT_EQ(f.m_pExposure, e);
        EXPECT_EQ(f.m_pTarget, e->m_pusBuffer);
        ASSERT_NE(f.m_pSource, nullptr);
        EXPECT_NE(f.m_pSource, s.m_pMaster->m_pusBuffer) << "the master itself is never handed out";
        EXPECT_NE(f.m_pReferenceBitmap, nullptr);
        EXPECT_EQ(f.m_iWidth, 64);
        EXPECT_EQ(f.m_iHeight, 48);
        switch (j.stage)
        {
        case 'R':
        case 'Z':
            EXPECT_FLOAT_EQ(f.m_fQuality, 0.3f);
            EXPECT_FLOAT_EQ(f.m_fFactor, 0.9f);
            EXPECT_EQ(f.m_iInterpolation, 4);
            break;
        case 'S':
            EXPECT_FLOAT_EQ(f.m_fQuality, 0.3f);
            EXPECT_FLOAT_EQ(f.m_fRadius, 0.7f);
            break;
        case 'D':
            EXPECT_FLOAT_EQ(f.m_fQuality, 0.3f);
            EXPECT_FLOAT_EQ(f.m_fRadius, 0.7f);
            EXPECT_EQ(f.m_iSteps, 64);
            EXPECT_FLOAT_EQ(f.m_fFactor, 0.9f);
            EXPECT_EQ(f.m_iInterpolation, 4);
            break;
        case 'M':
            EXPECT_EQ(f.m_iInterpolation, 4);
            break;
        }
        buffers[j.posts][j.index] = f.m_pWorkBuffer;
    }
    // Rotation and zoom jobs are told their pass.
    for (char stage : {'R', 'Z'})
    {
        std::vector<int> passes;
        for (const SJob* j : JobsOf(stage))
            if (j->index == 0)
                passes.push_back(j->fields.m_iPass);
        EXPECT_EQ(passes, (std::vector<int>{1, 2})) << stage;
    }

    // Job j of a stage gets block j: three distinct blocks, the same exposure getting the same block
    // in every stage of every pass.
    ASSERT_EQ(buffers.size(), 10u);
    const std::map<int, unsigned char*> first = buffers.begin()->second;
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first.at(0), nullptr);
    EXPECT_NE(first.at(0), first.at(2));
    EXPECT_NE(first.at(2), first.at(3));
    EXPECT_NE(first.at(0), first.at(3));
    for (const auto& stage : buffers)
        EXPECT_EQ(stage.second, first);
}

namespace
{
// The re-exposure curve from one exposure level to another, as double-precision reference.
unsigned short ReExposed(unsigned short s, float from, float to)
{
    const double g = std::pow(1.5 - to, 1.3) / std::pow(1.5 - from, 1.3);
    return static_cast<unsigned short>(std::pow(s / 65535.0, g) * 65535.0);
}

// Largest difference between an image and the re-exposure of another.
int ReExposureError(const unsigned short* image, const unsigned short* source, size_t samples, float from,
                    float to)
{
    int worst = 0;
    for (size_t k = 0; k < samples; ++k)
        worst = std::max(worst, std::abs(int(image[k]) - int(ReExposed(source[k], from, to))));
    return worst;
}

std::vector<unsigned short> Cut(const std::vector<unsigned short>& image, unsigned w, int x1, int y1, int x2,
                                int y2)
{
    std::vector<unsigned short> out;
    for (int y = y1; y < y2; ++y)
        out.insert(out.end(), image.begin() + (size_t(y) * w + x1) * 3,
                   image.begin() + (size_t(y) * w + x2) * 3);
    return out;
}

std::vector<unsigned short> Full(const CExposure* e)
{
    return std::vector<unsigned short>(e->m_pusBuffer,
                                       e->m_pusBuffer + size_t(e->m_uiWidth) * e->m_uiHeight * 3);
}
} // namespace

// Every status gets its text and level, after the exposure's file name; other values get none.
TEST_F(AlignSeriesFlow, StatusMessages)
{
    Build("Mnnnnnnn");
    const int statuses[7] = {0, -1, -2, -3, -4, -5, -6};
    Run({1, "S"}, [&](char, int i, int) { return Status(statuses[i - 1]); });
    const struct
    {
        const char* text;
        int level;
    } expected[6] = {
        {"img2.tif wurde erfolgreich ausgerichtet", 0}, {"img3.tif nicht genug freier Speicher verfügbar", 2},
        {"img4.tif enthält einen Leerzeiger", 2},       {"img5.tif enthält zu wenig Information", 1},
        {"img6.tif benötigt keine Ausrichtung", 1},     {"img7.tif erreichte keine Verbesserung", 1}};
    const QStringList messages = Messages(6);
    for (const auto& e : expected)
    {
        EXPECT_TRUE(messages.contains(QString::fromUtf8(e.text))) << e.text;
        EXPECT_EQ(LevelOf(QString::fromUtf8(e.text)), e.level) << e.text;
    }
    EXPECT_TRUE(messages.filter(QStringLiteral("img8.tif")).isEmpty());
    EXPECT_EQ(messages.first(), QStringLiteral("Berechne Bildausrichtung"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Berechne Verschiebungs-Bildausrichtung")));
}

TEST_F(AlignSeriesFlow, WithoutMasterNothingChanges)
{
    Build("nnnS");
    std::vector<SPixels> before;
    for (const CExposure* e : m_series->m_vecExposures)
        before.push_back(Pixels(e));
    Run({1, "RSZDM", true, true});
    EXPECT_TRUE(m_jobs.empty());
    EXPECT_TRUE(m_previewed.empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Pixels(m_series->m_vecExposures[i]) == before[i]) << i;
    EXPECT_EQ(Messages(6), QStringList{QStringLiteral("Berechne Bildausrichtung")});
}

// Whatever ran, the master stays as it was, the synthetic exposure is made again from it and every
// preview is rebuilt from its full-size image.
TEST_F(AlignSeriesFlow, SyntheticsAndPreviewsFollowWhateverRan)
{
    const struct
    {
        const char* name;
        SArgs args;
    } cases[] = {
        {"one exposure", {1, "RSZ", false, false, 2}}, {"synthetic given", {1, "RSZ", false, false, 4}},
        {"master given", {1, "RSZ", false, false, 1}}, {"no stage switch", {1, ""}},
        {"everything", {1, "RSZDM", false, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Build("nMnnS", 64, 48);
        CExposureSeries& s = *m_series;
        const std::vector<unsigned short> master = Full(s.m_pMaster);
        CExposure* synthetic = s.m_vecExposures[4];
        std::fill(synthetic->m_pusBuffer, synthetic->m_pusBuffer + 64 * 48 * 3, 0);
        Run(c.args);
        EXPECT_EQ(Full(s.m_pMaster), master);
        EXPECT_LE(ReExposureError(synthetic->m_pusBuffer, s.m_pMaster->m_pusBuffer, 64 * 48 * 3, 0.5f, 0.3f),
                  1);
        std::sort(m_previewed.begin(), m_previewed.end());
        EXPECT_EQ(m_previewed, (std::vector<int>{0, 1, 2, 3, 4}));
        for (const CExposure* e : s.m_vecExposures)
        {
            std::vector<unsigned short> preview(size_t(e->m_uiPreviewWidth) * e->m_uiPreviewHeight * 3);
            const float pw = float(e->m_uiPreviewWidth), ph = float(e->m_uiPreviewHeight);
            const float w = float(e->m_uiWidth), h = float(e->m_uiHeight);
            MP_UI_zoomPreviewPicture(e->m_pusBuffer, preview.data(), pw, ph, pw, w, h, 0, 0, w, h);
            EXPECT_TRUE(std::equal(preview.begin(), preview.end(), e->m_pusPreviewBuffer))
                << e->m_strFileName.toStdString();
        }
    }
}

// The jobs compare against a re-exposed copy of the master; the master itself keeps every bit.
TEST_F(AlignSeriesFlow, MasterKeepsEveryBit)
{
    Build("nMn", 64, 48);
    CExposureSeries& s = *m_series;
    for (size_t k = 0; k < 64 * 48 * 3; ++k)
        s.m_pMaster->m_pusBuffer[k] >>= 2; // a dark master: far from the middle level
    const std::vector<unsigned short> master = Full(s.m_pMaster);
    const float level = 1.0f - MP_UI_GetAverageLuminance(master.data(), 64, 48);
    ASSERT_GT(level, 0.8f);
    std::vector<unsigned short> seen;
    m_onJob = [&](CAlignmentThread* job)
    {
        if (seen.empty())
            seen.assign(job->m_pSource, job->m_pSource + 64 * 48 * 3);
    };
    Run({1, "RSZ", false, true});
    ASSERT_FALSE(seen.empty());
    EXPECT_LE(ReExposureError(seen.data(), master.data(), seen.size(), 0.5f, level), 1);
    EXPECT_EQ(Full(s.m_pMaster), master);
    const QStringList messages = Messages(6);
    EXPECT_TRUE(messages.contains(QStringLiteral("Masterbild wird temporär umbelichtet")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Masterbild wird wieder hergestellt")));
}

// Progress: a share of 0.85 (with the shift stage) or 0.95 spread over the stages and the most passes.
TEST_F(AlignSeriesFlow, ProgressRunsToOne)
{
    const struct
    {
        SArgs args;
        std::vector<float> posts;
    } cases[] = {
        {{1, "RS"}, {0.425f, 0.85f, 1.0f}},
        {{1, "Z"}, {0.95f, 1.0f}},
        {{1, "S", false, true}, {0.17f, 0.34f, 1.0f}}, // quality 1: at most 5 passes, 2 run
    };
    for (const auto& c : cases)
    {
        Reset();
        ResetHost();
        Build("nMn");
        Run(c.args, [](char, int, int) { return Gain(0.0f); });
        std::vector<float> posts;
        for (const SProgressPost& p : HeadlessHostServices()->Posts())
            if (p.eKind == SProgressPost::Progress && p.iCategory == 6)
                posts.push_back(p.fProgress);
        ASSERT_EQ(posts.size(), c.posts.size());
        for (size_t i = 0; i < posts.size(); ++i)
            EXPECT_FLOAT_EQ(posts[i], c.posts[i]) << i;
    }
}

// The rectangle every rotation, shift and zoom result leaves, widened to 500 x 500, is cut from every
// exposure after each pass.
TEST_F(AlignSeriesFlow, CropToTheCommonRectangle)
{
    struct SRect
    {
        int x1, y1, x2, y2;
    };
    auto rect = [](int status, int x1, int y1, int x2, int y2)
    {
        SResult r = Status(status);
        r.x1 = x1;
        r.y1 = y1;
        r.x2 = x2;
        r.y2 = y2;
        return r;
    };
    const struct
    {
        const char* name;
        unsigned w, h;
        SArgs args;
        Script script;
        SRect cut; // x2 = 0: nothing cut
        int cuts;  // eCROP jobs (one per exposure and cut)
    } cases[] = {
        // Pass 1 cuts (3, 1, 509, 503), a 506 x 502 image. Pass 2 plans (100, 100, 300, 150) on it:
        // x1 reaches 0 after 100 steps, then x2 alone grows to 500 (200 steps); y2 reaches 500 after
        // 350 steps. Both cuts together: (3, 1, 503, 501) of the original.
        {"narrowed by each stage's results whatever their status (not by detail results), widened to "
         "500 x 500 inside the image, after every pass",
         512,
         504,
         {1, "RSZD", true, true},
         [&](char st, int i, int nth)
         {
             SResult r = rect(0, 0, 0, -1, -1);
             if (nth == 1 && st == 'R' && i == 0)
                 r = rect(-5, 3, 0, -1, -1);
             if (nth == 1 && st == 'S' && i == 2)
                 r = rect(0, 0, 1, 509, -1);
             if (nth == 1 && st == 'Z' && i == 0)
                 r = rect(-4, 0, 0, -1, 503);
             if (st == 'D')
                 r = rect(0, 100, 100, 200, 200);
             if (nth == 2 && st == 'S' && i == 2)
                 r = rect(0, 100, 100, 300, 150);
             r.after = nth == 1 ? 0.6f : 0.5f;
             return r;
         },
         {3, 1, 503, 501},
         8},
        {"the whole image cuts nothing", 64, 48, {1, "RSZ", true}, nullptr, {0, 0, 0, 0}, 0},
        {"no cut without the switch",
         64,
         48,
         {1, "RSZ", false},
         [&](char, int, int) { return rect(0, 10, 10, 50, 40); },
         {0, 0, 0, 0},
         0},
        {"an image below 500 x 500 widens back to its whole",
         64,
         48,
         {1, "S", true},
         [&](char, int, int) { return rect(0, 2, 2, 60, 40); },
         {0, 0, 64, 48},
         4},
        {"results without a common area cut nothing",
         64,
         48,
         {1, "S", true},
         [&](char, int i, int) { return i == 0 ? rect(0, 5000, 0, 6000, -1) : rect(0, 0, 0, -1, -1); },
         {0, 0, 0, 0},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Build("nMnS", c.w, c.h);
        CExposureSeries& s = *m_series;
        const std::vector<unsigned short> master = Full(s.m_pMaster);
        Run(c.args, c.script);
        const SRect cut = c.cut.x2 ? c.cut : SRect{0, 0, int(c.w), int(c.h)};
        const unsigned w = unsigned(cut.x2 - cut.x1), h = unsigned(cut.y2 - cut.y1);
        EXPECT_EQ(m_crops, c.cuts);
        EXPECT_EQ(s.m_uiWidth, w);
        EXPECT_EQ(s.m_uiHeight, h);
        for (const CExposure* e : s.m_vecExposures)
        {
            EXPECT_EQ(e->m_uiWidth, w);
            EXPECT_EQ(e->m_uiHeight, h);
        }
        EXPECT_EQ(Full(s.m_pMaster), Cut(master, c.w, cut.x1, cut.y1, cut.x2, cut.y2));
        EXPECT_LE(ReExposureError(s.m_vecExposures[3]->m_pusBuffer, s.m_pMaster->m_pusBuffer,
                                  size_t(w) * h * 3, 0.5f, 0.3f),
                  1);
        if (c.args.multi)
        {
            // The second pass works on the images the first one cut.
            std::vector<int> widths;
            for (const SJob* j : JobsOf('S'))
                widths.push_back(j->fields.m_iWidth);
            std::sort(widths.begin(), widths.end());
            EXPECT_EQ(widths, (std::vector<int>{506, 506, 512, 512}));
        }
    }
}
// Another thread rebuilding the zoom table and switching the log back on, as other engine operations
// do, never reaches the jobs of a running alignment: they always see the table and the quiet log
// switch the alignment set for them.
TEST_F(AlignSeriesFlow, JobsKeepTheirZoomTableAndLogSwitchAgainstAnotherThread)
{
    // A round is one alignment job; an alignment of four frames over three stages and several passes
    // runs dozens of them, which keeps the thousand rounds cheap.
    Build("nMnnn", 16, 12);
    std::atomic<int> rounds{0}, wrongTable{0}, wrongSwitch{0};
    m_onJob = [&](CAlignmentThread*)
    {
        ++rounds;
        if (MP_izoomtable[MP_ZOOMTABLE_SIZE - 1] != 0)
            ++wrongTable;
        if (MP_UI_GetShowExexcuteKernelOutput() != 0)
            ++wrongSwitch;
    };
    std::atomic<bool> done{false};
    std::thread other(
        [&]
        {
            while (!done.load())
            {
                MP_UI_CalcZoomTable(1);
                {
                    MP::EngineLock lock;
                    MP_UI_SetShowExexcuteKernelOutput(1);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    SArgs a;
    a.stages = "RSZ";
    a.multi = true;
    a.interpolation = 0; // a table of zeros: the last weight is 0 instead of 16384
    int runs = 0;
    while (rounds.load() < 1000)
    {
        Forget();
        Run(a);
        ASSERT_FALSE(m_jobs.empty());
        ++runs;
    }
    done = true;
    other.join();
    m_onJob = nullptr;
    EXPECT_EQ(wrongTable.load(), 0) << "of " << rounds.load() << " jobs in " << runs << " alignments";
    EXPECT_EQ(wrongSwitch.load(), 0) << "of " << rounds.load() << " jobs in " << runs << " alignments";
    MP_UI_CalcZoomTable(1);
}
} // namespace align_series_flow_test
