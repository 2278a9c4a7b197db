// The document's merges on its worker: a burst of requests merges the values in hand and then the last
// ones (the result bit-equal to a merge of the last values at once), the exposure commands queue their
// edits behind a running merge, and replacing or releasing the series while a merge runs waits for it
// and drops its outcome. The worker's merge is held by a hook until the test lets it go, so what runs
// when does not depend on timing.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "document/CDocument.h"
#include "document_support.h"
#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "sample_bracket.h"
#include "series/CExposureSeries.h"
#include "series_support.h"

namespace document_merge_test
{
using DocumentTest::g_rowOne;
using DocumentTest::Method;

std::vector<unsigned short> MergedPreview(const CExposureSeries& s)
{
    if (!s.m_pusPreviewBuffer)
        return {};
    return std::vector<unsigned short>(
        s.m_pusPreviewBuffer, s.m_pusPreviewBuffer + size_t(s.m_uiPreviewWidth) * s.m_uiPreviewHeight * 3);
}

// Holds the worker's merges: each one waits at its start until the test lets it go, or (with
// `untilWaiter`) until a thread waits for it in the document.
class MergeGate
{
public:
    explicit MergeGate(const CDocument* untilWaiter = nullptr) : m_pDocument(untilWaiter)
    {
        CDocument::SetMergeWorkerHookForTesting(
            [this]
            {
                ++m_iStarted;
                while (!m_bOpen.load() && !(m_pDocument && m_pDocument->IsWaitingForMergeForTesting()))
                    std::this_thread::yield();
            });
    }
    ~MergeGate() { CDocument::SetMergeWorkerHookForTesting(nullptr); }
    void Open() { m_bOpen = true; }
    int Started() const { return m_iStarted.load(); }
    // Turns the event loop until a merge has reached the gate.
    void AwaitStart(int count = 1) const
    {
        while (Started() < count)
            QCoreApplication::processEvents();
    }

private:
    const CDocument* m_pDocument;
    std::atomic<bool> m_bOpen{false};
    std::atomic<int> m_iStarted{0};
};

class DocumentMerge : public DocumentTest::CoreAppSuite
{
protected:
    void SetUp() override
    {
        SeriesTest::ResetHost();
        COptions::getInstance()->m_bRealTimeMode = true;
        g_rowOne = 0.5f;
        Load(m_document);
        QObject::connect(&m_document, &CDocument::mergeFinished, &m_counting,
                         [this](CDocument::EMerge m) { m_finished << m; });
    }
    void TearDown() override
    {
        m_document.ReleaseSeries();
        SeriesTest::ResetHost();
    }
    static void Load(CDocument& document)
    {
        document.SetMergeMethodSource(&Method);
        QVector<SExposure> requests;
        for (const QString& file : TestSupport::SmallSampleBracket())
        {
            SExposure e;
            e.strFilePath = file;
            requests << e;
        }
        ASSERT_TRUE(document.AddImages(requests, 1));
        ASSERT_EQ(document.Merge(true), CDocument::EMerge::Merged);
    }
    // The preview merged at once, in a document of its own, with row 1 at `value` and the change.
    static std::vector<unsigned short> MergedAtOnce(float value, const std::function<void(CExposureSeries&)>& change)
    {
        g_rowOne = value;
        CDocument other;
        Load(other);
        if (change)
            change(*other.Series());
        EXPECT_EQ(other.Merge(true), CDocument::EMerge::Merged);
        std::vector<unsigned short> merged = MergedPreview(*other.Series());
        other.ReleaseSeries();
        return merged;
    }

    CDocument m_document;
    QObject m_counting; // ends before the document
    QVector<CDocument::EMerge> m_finished;
};

TEST_F(DocumentMerge, ABurstOfTwentyValuesMergesTheFirstAndTheLastOnly)
{
    const int before = m_document.WorkerMergesRun();
    {
        MergeGate gate;
        for (int i = 0; i < 20; ++i)
        {
            g_rowOne = 0.2f + 0.03f * static_cast<float>(i);
            m_document.RequestMerge(false);
            // The first request starts on the worker at the first turn of the loop; the rest arrive
            // while it runs.
            if (i == 0)
                gate.AwaitStart();
            QCoreApplication::processEvents();
            EXPECT_TRUE(m_document.IsMerging());
        }
        gate.Open();
        m_document.FinishMerge();
    }
    EXPECT_EQ(m_document.WorkerMergesRun() - before, 2);
    EXPECT_EQ(m_finished, (QVector<CDocument::EMerge>{CDocument::EMerge::Merged, CDocument::EMerge::Merged}));
    EXPECT_FALSE(m_document.IsMerging());
    const float last = 0.2f + 0.03f * 19.0f;
    EXPECT_EQ(m_document.Series()->m_fParameters[1][0], last);
    EXPECT_EQ(MergedPreview(*m_document.Series()), MergedAtOnce(last, {}));
}

TEST_F(DocumentMerge, RequestsWithoutAChangeMergeNothing)
{
    const int before = m_document.WorkerMergesRun();
    for (int i = 0; i < 3; ++i)
        m_document.RequestMerge(false);
    m_document.FinishMerge();
    EXPECT_EQ(m_document.WorkerMergesRun(), before);
    EXPECT_EQ(m_finished, QVector<CDocument::EMerge>{CDocument::EMerge::None});
}

// Exposure edits made while a merge runs wait for its end and go into the next merge, the last one
// of each kind winning.
TEST_F(DocumentMerge, ExposureEditsBehindARunningMergeEndOnTheLastValue)
{
    CExposureSeries* series = m_document.Series();
    CExposure* first = series->m_vecExposures[0];
    CExposure* second = series->m_vecExposures[1];
    const float weight = first->m_fGlobalWeight;
    const int before = m_document.WorkerMergesRun();
    {
        MergeGate gate;
        g_rowOne = 0.7f;
        m_document.RequestMerge(false);
        gate.AwaitStart();
        for (float w : {0.9f, 0.6f, 0.3f})
            EXPECT_EQ(m_document.SetGlobalWeight(first, w), CDocument::EMerge::Queued);
        EXPECT_EQ(m_document.SetExposureActive(second, false), CDocument::EMerge::Queued);
        EXPECT_EQ(m_document.SetExposureActive(second, true), CDocument::EMerge::Queued);
        EXPECT_EQ(m_document.SetExposureActive(second, false), CDocument::EMerge::Queued);
        // Not written under the running merge.
        EXPECT_EQ(first->m_fGlobalWeight, weight);
        EXPECT_TRUE(second->m_bActive);
        gate.Open();
        m_document.FinishMerge();
    }
    EXPECT_EQ(m_document.WorkerMergesRun() - before, 2);
    EXPECT_EQ(first->m_fGlobalWeight, 0.3f);
    EXPECT_FALSE(second->m_bActive);
    EXPECT_EQ(MergedPreview(*series), MergedAtOnce(0.7f,
                                                   [](CExposureSeries& s)
                                                   {
                                                       s.m_vecExposures[0]->m_fGlobalWeight = 0.3f;
                                                       s.m_vecExposures[1]->m_bActive = false;
                                                   }));

    // An exposure value is set on the worker, the last one asked.
    const float value = first->m_fExposureValue;
    {
        MergeGate gate;
        for (float v : {0.5f, 1.0f, -0.5f})
            EXPECT_EQ(m_document.SetExposureValue(first, value + v), CDocument::EMerge::Queued);
        gate.Open();
        m_document.FinishMerge();
    }
    EXPECT_EQ(first->m_fExposureValue, value - 0.5f);
    EXPECT_EQ(m_finished.last(), CDocument::EMerge::Merged);
}

// What replaces, frees or rewrites the series while a merge runs waits for it; the merge's outcome is
// not announced (its picture belongs to a series no longer shown, or the caller shows its own), and
// edits waiting for the series that went are forgotten.
TEST_F(DocumentMerge, TheSeriesChangedUnderARunningMergeWaitsAndDropsItsOutcome)
{
    struct SCase
    {
        const char* name;
        std::function<void(CDocument&)> change;
        bool seriesKept;
    };
    const SCase cases[] = {
        {"released", [](CDocument& d) { d.ReleaseSeries(); }, false},
        {"replaced",
         [](CDocument& d)
         {
             delete d.TakeSeries();
             d.AdoptSeries(new CExposureSeries());
         },
         false},
        {"rewritten in place", [](CDocument& d) { d.GuardSeries(); }, true},
        {"renders stopped", [](CDocument& d) { d.StopRenders(); }, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!m_document.HasExposures())
        {
            m_document.ReleaseSeries();
            g_rowOne = 0.5f;
            Load(m_document);
        }
        CExposureSeries* series = m_document.Series();
        const float weight = series->m_vecExposures[0]->m_fGlobalWeight * 0.5f + 0.125f;
        m_finished.clear();
        {
            // The merge goes on once the change waits for it.
            MergeGate gate(&m_document);
            g_rowOne = g_rowOne + 0.1f;
            m_document.RequestMerge(false);
            gate.AwaitStart();
            EXPECT_EQ(m_document.SetGlobalWeight(series->m_vecExposures[0], weight), CDocument::EMerge::Queued);
            c.change(m_document);
            EXPECT_FALSE(m_document.IsMerging());
            EXPECT_TRUE(m_finished.isEmpty());
            m_document.FinishMerge();
        }
        // (A new series may take the freed one's address: its frames tell them apart.)
        EXPECT_EQ(m_document.HasExposures(), c.seriesKept);
        if (c.seriesKept)
        {
            // Only the edit made during the merge is announced: merged after it.
            EXPECT_EQ(m_document.Series(), series);
            EXPECT_EQ(series->m_vecExposures[0]->m_fGlobalWeight, weight);
            EXPECT_EQ(m_finished, QVector<CDocument::EMerge>{CDocument::EMerge::Merged});
        }
        else
            EXPECT_TRUE(m_finished.isEmpty());
    }
}
} // namespace document_merge_test
