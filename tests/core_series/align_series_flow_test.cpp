// Control flow of the series alignment with scripted jobs: the test hook takes every alignment job
// over and hands back the status, congruences and rectangle a script gives for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CAlignmentThread.h"
#include "IHostServices.h"
#include "MP_align.h"
#include "MP_calc.h"
#include "MP_stats.h"
#include "MP_zoom.h"
#include "series_support.h"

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
        CAlignmentThread::sm_testHook = [this, script](CAlignmentThread* job) {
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
    const Script firstPassOnly = [](char st, int, int nth) {
        return Gain(nth == 1 && Order(st) <= Order('Z') ? 0.1f : 0.0f);
    };
    const SFlowCase cases[] = {
        {"main window single stage", "nMnnS", {1, "S"}, none, "S023"},
        {"every stage once", "nMnnS", {1, "RSZDM"}, none, "R023 S023 Z023 D023 M023"},
        {"only the given exposure", "nMnnS", {1, "RSZ", false, false, 2}, none, "R2 S2 Z2"},
        {"given exposure synthetic", "nMnnS", {1, "RSZ", false, false, 4}, none, ""},
        {"given exposure is the master", "nMnnS", {1, "RSZ", false, false, 1}, none, ""},
        {"no stage switch", "nMnnS", {1, ""}, none, ""},
        {"no master", "nnnS", {1, "RSZ"}, none, ""},
        {"detail from pass 2 without multi-pass", "nMnnS", {2, "RSZDM"}, none, "R023 S023 Z023"},
        {"detail from pass 2 with multi-pass", "nMnnS", {2, "RSZDM", false, true}, firstPassOnly,
         "R023 S023 Z023 | R023 S023 Z023 D023 M023"},
        {"at least two passes", "nMnnS", {1, "S", false, true}, [](char, int, int) { return Gain(0.0f); },
         "S023 | S023"},
        {"a pass at the minimum improvement is the last", "nMnnS", {1, "S", false, true},
         [](char, int, int nth) { return Gain(nth <= 2 ? 0.1f : 0.001f); }, Repeat("S023", 3)},
        {"a pass above the minimum improvement is not", "nMnnS", {1, "S", false, true},
         [](char, int, int nth) { return Gain(nth <= 2 ? 0.1f : nth == 3 ? 0.003f : 0.0f); }, Repeat("S023", 4)},
        {"too little information excludes for the rest of the call", "nMnnS", {1, "RSZ", false, true},
         [](char st, int i, int nth) { return st == 'R' && i == 2 && nth == 1 ? Status(-3) : Gain(nth == 1 ? 0.1f : 0); },
         "R023 S03 Z03 | R03 S03 Z03"},
        {"no need of alignment excludes only in detail stages", "nMnnS", {1, "SD", false, true},
         [](char st, int i, int nth) {
             if (nth == 1 && ((st == 'S' && i == 0) || (st == 'D' && i == 2)))
                 return Status(-4);
             return Gain(nth == 1 ? 0.1f : 0);
         },
         "S023 D023 | S03 D03"},
        {"micro detail -4 excludes too", "nMnnS", {1, "SM", false, true},
         [](char st, int i, int nth) { return st == 'M' && i == 3 ? Status(-4) : Gain(nth == 1 ? 0.1f : 0); },
         "S023 M023 | S02 M02"},
        {"a pass without success excludes", "nMnnS", {1, "RS", false, true},
         [](char st, int i, int nth) {
             if (nth == 1 && st == 'R' && i == 0)
                 return Status(-1);
             if (nth == 1 && st == 'R' && i == 2)
                 return Status(-2);
             if (nth == 1 && i == 3)
                 return Status(-5);
             return Gain(nth == 1 ? 0.1f : 0);
         },
         "R023 S023 | R02 S02"},
        {"a fruitless detail stage never runs again", "nMnnS", {1, "SDM", false, true},
         [](char st, int, int nth) {
             if (st == 'D')
                 return Status(-5);
             return Gain(st == 'S' && nth <= 2 ? 0.1f : 0.0f);
         },
         "S023 D023 M023 | S023 M023 | S023 M023"},
        {"one success keeps a detail stage", "nMnnS", {1, "SD", false, true},
         [](char st, int i, int nth) {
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
        HeadlessHostServices()->SetRawDevSettings(settings);
        Forget();
        Run({1, "S", false, true});
        EXPECT_EQ(Trace(), Repeat("S02", maxima[quality]));
    }
    // A quality outside the window's range is brought into it.
    SRawDevSettings settings = SRawDevSettings::WindowDefaults();
    settings.iAlignQuality = 9;
    HeadlessHostServices()->SetRawDevSettings(settings);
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
