// The document's queued renders as the editor drives them: a slider burst on the stack on screen, the
// main picture and the tile in lanes of their own, and the series changing under a queued or running
// render (its buffers are freed; under AddressSanitizer a read of them fails the test).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "document/CDocument.h"
#include "host/COptions.h"
#include "runtime/MP_enginelock.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "pp_support.h"

using namespace PPTest;

namespace DocumentRenderTest
{
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_core_postprocessing";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// A series of w x h with a merged result (a gradient scaled by `level`) in both its full-size and its
// preview buffer, as the merge leaves them.
CExposureSeries* MakeSeries(int w, int h, unsigned level)
{
    auto* series = new CExposureSeries();
    series->m_uiWidth = series->m_uiPreviewWidth = static_cast<unsigned>(w);
    series->m_uiHeight = series->m_uiPreviewHeight = static_cast<unsigned>(h);
    const size_t samples = size_t(w) * size_t(h) * 3;
    series->m_pusBuffer = static_cast<unsigned short*>(std::malloc(samples * sizeof(unsigned short)));
    series->m_pusPreviewBuffer = static_cast<unsigned short*>(std::malloc(samples * sizeof(unsigned short)));
    const std::vector<unsigned short> gradient = Gradient(w, h);
    for (size_t i = 0; i < samples; ++i)
        series->m_pusBuffer[i] = series->m_pusPreviewBuffer[i] =
            static_cast<unsigned short>(gradient[i] * level / 4u);
    return series;
}

float Value(int i)
{
    return 0.2f + 0.03f * static_cast<float>(i);
}

bool SameSamples(const SharedSamples& a, const SharedSamples& b)
{
    return a && b && a->Size() == b->Size() && a->SampleCount() == b->SampleCount() &&
           std::memcmp(a->Data(), b->Data(), a->SampleCount() * sizeof(unsigned short)) == 0;
}

// Holds the first kernel call of a render until the render's own cancel check answers yes.
struct SHold
{
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = true;
    bool entered = false;
    bool cancelSeen = false;
};
SHold* g_hold = nullptr;

bool HoldHook(const SPostProcessingCall&)
{
    SHold* hold = g_hold;
    std::unique_lock<std::mutex> lock(hold->mutex);
    if (!hold->armed)
        return true;
    hold->armed = false;
    hold->entered = true;
    hold->changed.notify_all();
    // Polled: the cancel is a flag another thread sets, no event this hold could wait on.
    while (MP_UI_GetIsCalculatingCancelRequest() == 0)
        hold->changed.wait_for(lock, std::chrono::milliseconds(1));
    hold->cancelSeen = true;
    return true;
}

// What the document announced: the main pictures and the finished queued renders in order.
struct SRecorder
{
    struct SFinished
    {
        quint64 id;
        CDocument::ETarget target;
        CPostProcessingRender::SResult result;
    };
    explicit SRecorder(CDocument& document)
    {
        QObject::connect(&document, &CDocument::resultReady, &context,
                         [this](const QImage& image) { pictures.push_back(image); });
        QObject::connect(&document, &CDocument::renderFinished, &context,
                         [this](quint64 id, CDocument::ETarget target, const CPostProcessingRender::SResult& r)
                         { finished.push_back({id, target, r}); });
    }
    QObject context;
    std::vector<QImage> pictures;
    std::vector<SFinished> finished;
};

class DocumentRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        COptions::getInstance()->m_bPreviewMode = false;
        document.AdoptSeries(MakeSeries(64, 48, 4));
        AddOperator(stack, "MP_calcPixelColorIntensity", {Value(0)});
        AddOperator(stack, "MP_calcPixelSharpen", {0.4f});
        main.histograms.append({QSize(40, 30), true, true, true, true, false});
        tile.eTarget = CDocument::ETarget::Tile;
        tile.targetSize = QSize(32, 24);
    }
    void TearDown() override
    {
        SetPostProcessingKernelHook(nullptr);
        g_hold = nullptr;
        document.ReleaseSeries();
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
    }
    // The slider value as the post-processing dock writes it into the stack on screen.
    void Slide(float value) { stack.m_vOperators[0].vParameters[0].pfValues[0] = value; }
    // The same stack and value rendered on this thread.
    CPostProcessingRender::SResult Direct(float value, const CDocument::SRender& job)
    {
        CPostProcessing copy(stack);
        copy.m_vOperators[0].vParameters[0].pfValues[0] = value;
        return document.RenderNow(copy, job);
    }

    CHostScope scope;
    CDocument document;
    CPostProcessing stack;
    CDocument::SRender main;
    CDocument::SRender tile;
    bool m_previewMode = false;
};

TEST_F(DocumentRender, SliderBurstRendersEachLaneAtMostTwiceAndEndsOnTheLastValue)
{
    SRecorder seen(document);
    quint64 lastMain = 0, lastTile = 0;
    {
        // The engine busy (as with a render in hand): the burst gathers in the lanes.
        const MP::EngineLock busy;
        for (int i = 0; i < 20; ++i)
        {
            Slide(Value(i));
            lastTile = document.SubmitRender(stack, tile);
            lastMain = document.SubmitRender(stack, main);
            ASSERT_NE(lastMain, 0u);
        }
    }
    document.FinishRenders();
    EXPECT_LE(document.QueuedRendersRun(), 4);
    EXPECT_GE(document.QueuedRendersRun(), 2) << "each lane renders its last request";
    ASSERT_GE(seen.pictures.size(), 1u);
    ASSERT_LE(seen.pictures.size(), 2u);

    // The last delivery of each lane is the last request's, bit for bit the synchronous render's.
    quint64 mainId = 0, tileId = 0;
    CPostProcessingRender::SResult mainResult, tileResult;
    for (const SRecorder::SFinished& f : seen.finished)
    {
        if (f.target == CDocument::ETarget::Main)
            mainId = f.id, mainResult = f.result;
        else
            tileId = f.id, tileResult = f.result;
    }
    EXPECT_EQ(mainId, lastMain);
    EXPECT_EQ(tileId, lastTile);
    const QImage shown = seen.pictures.back();
    const SharedSamples kept = document.ResultSamples();
    const CPostProcessingRender::SResult direct = Direct(Value(19), main);
    ASSERT_TRUE(direct.bOk && mainResult.bOk);
    EXPECT_TRUE(SameSamples(kept, direct.samples)) << "the document keeps the last full-size result";
    EXPECT_EQ(shown, direct.image);
    EXPECT_EQ(mainResult.histograms, direct.histograms);
    const CPostProcessingRender::SResult directTile = Direct(Value(19), tile);
    ASSERT_TRUE(tileResult.bOk);
    EXPECT_EQ(tileResult.image, directTile.image);
    EXPECT_EQ(tileResult.image.size(), QSize(32, 24));
}

TEST_F(DocumentRender, AnotherStackCancelsThePictureOfTheFormer)
{
    SRecorder seen(document);
    CPostProcessing other(stack);
    other.m_vOperators[0].vParameters[0].pfValues[0] = Value(7);
    {
        const MP::EngineLock busy;
        document.SubmitRender(stack, main);
        document.SubmitRender(other, main);
    }
    document.FinishRenders();
    ASSERT_EQ(seen.finished.size(), 1u) << "the former stack's picture is not shown";
    EXPECT_TRUE(SameSamples(document.ResultSamples(), Direct(Value(7), main).samples));
}

// The series released or replaced while a render runs (held in its first kernel) and another waits:
// the running one is cancelled and ended before the series goes, the waiting one dropped; nothing of
// the old series is delivered, and the next render reads the new one.
TEST_F(DocumentRender, SeriesChangeUnderQueuedRendersDeliversNothingStale)
{
    struct Case
    {
        const char* name;
        bool replace; // a new series taken over, else the series released
    };
    for (const Case& c : {Case{"release", false}, Case{"replace", true}})
    {
        SRecorder seen(document);
        SHold hold;
        g_hold = &hold;
        SetPostProcessingKernelHook(HoldHook);
        Slide(Value(3));
        ASSERT_NE(document.SubmitRender(stack, main), 0u) << c.name;
        {
            std::unique_lock<std::mutex> lock(hold.mutex);
            hold.changed.wait(lock, [&hold] { return hold.entered; });
        }
        Slide(Value(4));
        document.SubmitRender(stack, main);
        document.SubmitRender(stack, tile);
        const SharedSamples before = document.ResultSamples();

        if (c.replace)
        {
            CExposureSeries* old = document.TakeSeries();
            delete old;
            document.AdoptSeries(MakeSeries(40, 30, 2));
        }
        else
            document.ReleaseSeries();
        EXPECT_TRUE(hold.cancelSeen) << c.name;
        SetPostProcessingKernelHook(nullptr);
        document.FinishRenders();
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen.pictures.empty()) << c.name;
        EXPECT_TRUE(seen.finished.empty()) << c.name;
        EXPECT_EQ(document.ResultSamples(), before) << c.name;

        if (!c.replace)
        {
            EXPECT_EQ(document.SubmitRender(stack, main), 0u) << "no series, nothing to render";
            document.AdoptSeries(MakeSeries(40, 30, 2));
        }
        document.SubmitRender(stack, main);
        document.FinishRenders();
        ASSERT_EQ(seen.pictures.size(), 1u) << c.name;
        ASSERT_TRUE(document.ResultSamples()) << c.name;
        EXPECT_EQ(document.ResultSamples()->Size(), QSize(40, 30)) << c.name;
        EXPECT_TRUE(SameSamples(document.ResultSamples(), Direct(Value(4), main).samples)) << c.name;
        // Back to the fixture's series for the next case.
        document.ReleaseSeries();
        document.AdoptSeries(MakeSeries(64, 48, 4));
    }
}
} // namespace DocumentRenderTest
