// The automatic de-ghosting search with no window: its arithmetic against scripted steps (scene kind,
// bisection, the seven-step limit, the intensity positions, log lines, progress) and the search over
// a real series on the street bracket.
#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/COptions.h"
#include "series/DeGhostOptimiser.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "series_support.h"
#include "settings/CDocumentSettings.h"

namespace deghost_optimiser_test
{
using namespace SeriesTest;

namespace
{
// Steps whose result's luminance is a function of the scene kind of the weight maps and the
// intensity; every step is recorded.
class ScriptedSteps : public IDeGhostSteps
{
public:
    ScriptedSteps(std::function<float(int scene, float intensity)> luminance, int weightsScene)
        : m_scene(weightsScene)
        , m_luminance(std::move(luminance))
    {
    }
    void Full(const SRawDevSettings& raw) override
    {
        m_scene = raw.iDeGhostLocalMethod;
        m_calls.push_back("full " + std::to_string(raw.iDeGhostLocalMethod));
        Merge(raw);
        m_calls.pop_back();
    }
    void Merge(const SRawDevSettings& raw) override
    {
        m_last = m_luminance(m_scene, raw.fDeGhostBlend);
        m_intensities.push_back(raw.fDeGhostBlend);
        m_calls.push_back("merge");
    }
    float MeanLuminance() override { return m_last; }

    int m_scene;
    float m_last = 0.0f;
    std::vector<std::string> m_calls;
    std::vector<float> m_intensities;

private:
    std::function<float(int, float)> m_luminance;
};

// Kind 0 hardly reacts (0.5 to 0.48, a span of 0.02 below a tenth), kind 1 does (0.5 to 0.4).
float Scripted(int scene, float intensity)
{
    const float strong[4] = {0.48f, 0.4f, 0.3f, 0.2f};
    return 0.5f + (strong[scene] - 0.5f) * intensity;
}

int CountLines(const std::string& out, const char* prefix)
{
    int n = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

class DeGhostOptimiser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        m_output = MP_UI_GetShowExexcuteKernelOutput();
        DocumentSettings()->SetRawDev(SRawDevSettings());
    }
    void TearDown() override
    {
        MP_UI_SetShowExexcuteKernelOutput(m_output);
        DocumentSettings()->SetRawDev(SRawDevSettings());
        ResetHost();
    }
    int m_output = 0;
};
} // namespace

TEST_F(DeGhostOptimiser, IntensityPositionsAreTheControlsSteps)
{
    const struct
    {
        float request, position;
    } cases[] = {
        {0.0f, 0.0f},          {1.0f, 1.0f},          {0.5f, 0.5f},        {0.8125f, 163.0f / 200.0f},
        {0.75f, 150.0f / 200.0f}, {-1.0f, 0.0f},      {2.0f, 1.0f},        {0.999f, 200.0f / 200.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeGhostIntensityPosition(c.request), c.position) << c.request;
}

TEST_F(DeGhostOptimiser, FindsTheSceneKindAndBisectsTheIntensity)
{
    struct Case
    {
        const char* name;
        bool local;
        int startScene;
        std::function<float(int, float)> luminance;
        int scene;
        float intensity;
        std::vector<std::string> fulls; // weight recomputations in order
        int sceneLines, iterLines;
    };
    const Case cases[] = {
        // Kind 0 passed over, kind 1 taken: T 0.42, tolerance 0.0025; three steps to x 0.8125, which
        // lands on position 163 of 200.
        {"local off, from kind 2", false, 2, Scripted, 1, 163.0f / 200.0f, {"full 2", "full 0", "full 1"}, 2, 4},
        // Kind 0 already current: no weights are recomputed for it.
        {"from kind 0", true, 0, Scripted, 1, 163.0f / 200.0f, {"full 1"}, 2, 4},
        // No result: every mean is 0, kind 0 qualifies (0 >= 0), the search ends at once.
        {"no result", true, 2, [](int, float) { return 0.0f; }, 0, 0.5f, {"full 0"}, 1, 1},
        // No kind reacts: the last stays, the search ends at once at the middle.
        {"flat", true, 2, [](int, float) { return 0.3f; }, 3, 0.5f, {"full 0", "full 1", "full 2", "full 3"}, 4, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedSteps steps(c.luminance, c.startScene);
        SRawDevSettings start;
        start.bDeGhostGroup = true;
        start.bDeGhostLocal = c.local;
        start.iDeGhostLocalMethod = c.startScene;
        start.fDeGhostSharpness = 0.25f;
        MP_UI_SetShowExexcuteKernelOutput(1);
        ::testing::internal::CaptureStdout();
        const SRawDevSettings result = OptimiseDeGhost(start, steps);
        const std::string out = ::testing::internal::GetCapturedStdout();
        MP_UI_SetShowExexcuteKernelOutput(0);

        EXPECT_TRUE(result.bDeGhostLocal);
        EXPECT_EQ(result.iDeGhostLocalMethod, c.scene);
        EXPECT_EQ(result.fDeGhostBlend, c.intensity);
        // The rest of the record as given.
        EXPECT_TRUE(result.bDeGhostGroup);
        EXPECT_EQ(result.fDeGhostSharpness, 0.25f);
        std::vector<std::string> fulls;
        for (const std::string& call : steps.m_calls)
            if (call != "merge")
                fulls.push_back(call);
        EXPECT_EQ(fulls, c.fulls);
        EXPECT_EQ(steps.m_intensities.back(), c.intensity) << "the last merge is at the result";
        EXPECT_EQ(CountLines(out, "Auto DeGhost: "), c.sceneLines) << out;
        EXPECT_EQ(CountLines(out, " Iteration: "), c.iterLines) << out;
    }
}

TEST_F(DeGhostOptimiser, LogLinesAndProgress)
{
    ScriptedSteps steps(Scripted, 0);
    SRawDevSettings start;
    start.iDeGhostLocalMethod = 0;
    MP_UI_SetShowExexcuteKernelOutput(1);
    ::testing::internal::CaptureStdout();
    OptimiseDeGhost(start, steps);
    const std::string out = ::testing::internal::GetCapturedStdout();
    MP_UI_SetShowExexcuteKernelOutput(0);
    EXPECT_NE(out.find("Auto DeGhost: 0.5/0.48 -> span: 0.02"), std::string::npos) << out;
    EXPECT_NE(out.find("Auto DeGhost: 0.5/0.4 -> span: 0.1"), std::string::npos) << out;
    EXPECT_NE(out.find(" Iteration: 0 | 0.5 - 0.4 -> 0.45/0.42"), std::string::npos) << out;

    // Progress in one category of its own, rising to 1.
    float last = -1.0f;
    int category = -1;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
    {
        if (p.eKind == SProgressPost::OpenCategory)
            category = p.iCategory;
        if (p.eKind == SProgressPost::Progress && p.iCategory == category)
        {
            EXPECT_GE(p.fProgress, last);
            last = p.fProgress;
        }
    }
    EXPECT_NE(category, -1);
    EXPECT_EQ(last, 1.0f);

    // Without the output switch nothing is written.
    ScriptedSteps quiet(Scripted, 0);
    ::testing::internal::CaptureStdout();
    OptimiseDeGhost(start, quiet);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(DeGhostOptimiser, StopsAfterSevenSteps)
{
    // A result that jumps: the target is never reached within the tolerance.
    ScriptedSteps steps([](int, float intensity) { return intensity < 0.99f ? 0.9f : 0.1f; }, 0);
    SRawDevSettings start;
    start.iDeGhostLocalMethod = 0;
    OptimiseDeGhost(start, steps);
    // Intensity 1 and 0 for kind 0, then 0.5 and seven bisection steps.
    EXPECT_EQ(steps.m_intensities.size(), 2u + 1u + 7u);
}

// The search over a real series: the street bracket loaded headless, in preview mode with real-time
// merges and the merge dock's start method. Here the de-ghosting weights change the result a little
// (spans of 0.007 to 0.009 at a mean of 0.29): no scene kind reaches a tenth, the last one stays, and
// the bisection runs all seven steps, to 21 of 200. The same bracket in the editor is pinned by the
// processing group.
TEST_F(DeGhostOptimiser, StreetBracketSeriesWithoutAWindow)
{
    const float previewSize = MP_UI_GetPreviewSize();
    const bool previewMode = COptions::getInstance()->m_bPreviewMode;
    const SMergeSettings merge = DocumentSettings()->Merge();
    MP_UI_SetPreviewSize(0.05f);
    COptions::getInstance()->m_bPreviewMode = true;
    // The merge dock's start state: integral fusion, the entropy method with its default rows.
    SMergeSettings dockStart;
    dockStart.iFusionIndex = 1;
    DocumentSettings()->SetMerge(dockStart);
    CExposureSeries series;
    series.m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    std::fill(&series.m_fParameters[0][0], &series.m_fParameters[0][0] + 10 * 256, 0.0f);
    const float rows[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
    for (int r = 0; r < 5; ++r)
        series.m_fParameters[r][0] = rows[r];
    QVector<SExposure> entries;
    for (const char* n : {"DSC_0092", "DSC_0096", "DSC_0100"})
    {
        SExposure e;
        e.strFilePath = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/") + QLatin1String(n) +
                        QStringLiteral(".jpg");
        ASSERT_TRUE(QFile::exists(e.strFilePath));
        entries << e;
    }
    series.AddSeries(entries);
    ASSERT_EQ(series.m_vecExposures.size(), 3);

    SRawDevSettings start = DocumentSettings()->RawDev();
    start.bDeGhostGroup = true;
    start.bDeGhostLocal = false;
    CSeriesDeGhostSteps steps(&series, true, true);
    const SRawDevSettings result = OptimiseDeGhost(start, steps);
    EXPECT_GT(steps.MeanLuminance(), 0.0f) << "a merged result was measured";
    EXPECT_TRUE(result.bDeGhostLocal);
    EXPECT_EQ(result.iDeGhostLocalMethod, 3);
    EXPECT_EQ(result.fDeGhostBlend, 21.0f / 200.0f);
    // Every step wrote its record where the series reads it: the last one is the result.
    const SRawDevSettings stored = DocumentSettings()->RawDev();
    EXPECT_EQ(stored.iDeGhostLocalMethod, result.iDeGhostLocalMethod);
    EXPECT_EQ(stored.fDeGhostBlend, result.fDeGhostBlend);
    EXPECT_TRUE(stored.bDeGhostLocal);

    MP_UI_SetPreviewSize(previewSize);
    COptions::getInstance()->m_bPreviewMode = previewMode;
    DocumentSettings()->SetMerge(merge);
}

TEST_F(DeGhostOptimiser, WithoutASeriesEveryMeasureIsZero)
{
    CSeriesDeGhostSteps steps(nullptr, true, true);
    const SRawDevSettings result = OptimiseDeGhost(SRawDevSettings(), steps);
    EXPECT_EQ(result.iDeGhostLocalMethod, 0);
    EXPECT_EQ(result.fDeGhostBlend, 0.5f);
    EXPECT_EQ(DocumentSettings()->RawDev().iDeGhostLocalMethod, SRawDevSettings().iDeGhostLocalMethod)
        << "nothing is written without a series";
}
} // namespace deghost_optimiser_test
