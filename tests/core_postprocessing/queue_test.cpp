// The render queue (latest request wins, results as values, cancel, teardown) and the cancel token a
// job carries: a job answers to its own token only, never to the interactive flag or another token.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "postprocessing/CRenderQueue.h"
#include "runtime/MP_enginelock.h"
#include "MP_calc.h"
#include "pp_support.h"

using namespace PPTest;

namespace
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

// Holds the first kernel call of a render until it is released or the render's own cancel check
// answers yes, and tells what that check said on the way in and out.
struct SGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = true;
    bool entered = false;
    bool released = false;
    int cancelAtEntry = -1;
    bool cancelSeen = false;

    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> guard(mutex);
        released = true;
        changed.notify_all();
    }
};

SGate* g_gate = nullptr;

bool GateHook(const SPostProcessingCall&)
{
    SGate* gate = g_gate;
    std::unique_lock<std::mutex> lock(gate->mutex);
    if (!gate->armed)
        return true;
    gate->armed = false;
    gate->cancelAtEntry = MP_UI_GetIsCalculatingCancelRequest();
    gate->entered = true;
    gate->changed.notify_all();
    // Polled: the cancel is a flag another thread sets, no event this gate could wait on.
    while (!gate->released && MP_UI_GetIsCalculatingCancelRequest() == 0)
        gate->changed.wait_for(lock, std::chrono::milliseconds(1));
    gate->cancelSeen = MP_UI_GetIsCalculatingCancelRequest() != 0;
    return true;
}

class CGateScope
{
public:
    explicit CGateScope(SGate& gate)
    {
        g_gate = &gate;
        SetPostProcessingKernelHook(GateHook);
    }
    ~CGateScope()
    {
        SetPostProcessingKernelHook(nullptr);
        g_gate = nullptr;
    }
};

void Stack(CPostProcessing& pp, float value)
{
    AddOperator(pp, "MP_calcPixelColorIntensity", {value});
    AddOperator(pp, "MP_calcPixelSharpen", {0.4f});
}

float Value(int i)
{
    return 0.2f + 0.03f * static_cast<float>(i);
}

CPostProcessingRender::SRequest Request(const std::vector<unsigned short>& source, bool preview = true)
{
    CPostProcessingRender::SRequest r;
    r.pSource = source.data();
    r.sourceSize = QSize(64, 48);
    r.targetSize = QSize(64, 48);
    r.bPreview = preview;
    r.bSampleBorder = false;
    return r;
}

// What the same stack gives rendered directly on this thread.
SharedSamples Direct(float value, const std::vector<unsigned short>& source, bool preview = true)
{
    CPostProcessing pp;
    Stack(pp, value);
    const CPostProcessingRender::SResult r = CPostProcessingRender::Render(pp, Request(source, preview));
    EXPECT_TRUE(r.bOk);
    return r.samples;
}

bool SameSamples(const SharedSamples& a, const SharedSamples& b)
{
    return a && b && a->Size() == b->Size() && a->SampleCount() == b->SampleCount() &&
           std::memcmp(a->Data(), b->Data(), a->SampleCount() * sizeof(unsigned short)) == 0;
}

struct SDelivered
{
    quint64 id;
    int tag;
    CPostProcessingRender::SResult result;
};

class RenderQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        source = Gradient(64, 48);
        QObject::connect(&queue, &CRenderQueue::rendered, &queue,
                         [this](quint64 id, int tag, const CPostProcessingRender::SResult& r)
                         { delivered.push_back({id, tag, r}); });
    }
    // Waits for the worker and hands over what it posted.
    void Settle()
    {
        queue.WaitForIdle();
        QCoreApplication::sendPostedEvents(&queue, QEvent::MetaCall);
    }
    quint64 Submit(float value, int tag = 0, quint64 key = 0)
    {
        CPostProcessing pp;
        Stack(pp, value);
        return queue.Submit(pp, Request(source), tag, key);
    }

    CHostScope scope;
    std::vector<unsigned short> source;
    CRenderQueue queue;
    std::vector<SDelivered> delivered;
};
} // namespace

TEST_F(RenderQueue, BurstRendersAtMostTwiceAndEndsOnTheLastValue)
{
    SGate gate;
    quint64 last = 0;
    {
        CGateScope hook(gate);
        for (int i = 0; i < 20; ++i)
        {
            last = Submit(Value(i), i == 19 ? 2 : 1);
            if (i == 0)
                gate.WaitEntered();
        }
        gate.Release();
        Settle();
    }
    EXPECT_EQ(queue.RendersRun(), 2);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].id, 1u);
    EXPECT_EQ(delivered[1].id, last);
    EXPECT_EQ(delivered[1].tag, 2);
    ASSERT_TRUE(delivered[1].result.bOk);
    EXPECT_FALSE(delivered[1].result.bCancelled);
    EXPECT_TRUE(SameSamples(delivered[1].result.samples, Direct(Value(19), source)));
    EXPECT_TRUE(SameSamples(delivered[0].result.samples, Direct(Value(0), source)));
    EXPECT_EQ(delivered[1].result.image.size(), QSize(64, 48));

    // Results kept by the receiver stay as delivered while the queue renders on in its buffers.
    const SharedSamples kept = delivered[1].result.samples;
    Submit(Value(3));
    Settle();
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_TRUE(SameSamples(kept, Direct(Value(19), source)));
    EXPECT_TRUE(SameSamples(delivered[2].result.samples, Direct(Value(3), source)));
}

// Requests made while the first one renders: per key the last one waits, in the place the key took
// first in the line, and every key's is rendered.
TEST_F(RenderQueue, LatestRequestWinsPerKeyAndEveryKeyRenders)
{
    struct Case
    {
        const char* name;
        std::vector<quint64> keys;  // of the requests made while the first (key 1) renders
        std::vector<int> delivered; // the requests delivered after the first, in order
    };
    const Case cases[] = {
        {"a burst on one key", {2, 2, 2, 2}, {3}},
        {"one request of each key", {2, 3, 4}, {0, 1, 2}},
        {"interleaved bursts", {2, 3, 2, 4, 3}, {2, 4, 3}},
        {"the running request's key", {1, 2, 1}, {2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        delivered.clear();
        const int before = queue.RendersRun();
        SGate gate;
        std::vector<quint64> ids;
        quint64 first = 0;
        {
            CGateScope hook(gate);
            first = Submit(Value(0), 0, 1);
            gate.WaitEntered();
            for (size_t i = 0; i < c.keys.size(); ++i)
                ids.push_back(Submit(Value(static_cast<int>(i) + 1), static_cast<int>(i), c.keys[i]));
            EXPECT_EQ(queue.Pending(), 1 + static_cast<int>(c.delivered.size()));
            gate.Release();
            Settle();
        }
        EXPECT_EQ(queue.Pending(), 0);
        EXPECT_EQ(queue.RendersRun() - before, 1 + static_cast<int>(c.delivered.size()));
        ASSERT_EQ(delivered.size(), 1 + c.delivered.size());
        EXPECT_EQ(delivered[0].id, first);
        for (size_t i = 0; i < c.delivered.size(); ++i)
        {
            const int request = c.delivered[i];
            EXPECT_EQ(delivered[i + 1].id, ids[request]) << i;
            EXPECT_EQ(delivered[i + 1].tag, request);
            EXPECT_TRUE(SameSamples(delivered[i + 1].result.samples, Direct(Value(request + 1), source))) << i;
        }
    }

    // A cancel drops the waiting requests of every key.
    delivered.clear();
    SGate gate;
    {
        CGateScope hook(gate);
        Submit(Value(0), 0, 1);
        gate.WaitEntered();
        for (quint64 key : {2, 3, 4})
            Submit(Value(1), 0, key);
        queue.Cancel();
        Settle();
    }
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(queue.Pending(), 0);
}

TEST_F(RenderQueue, CancelStopsTheRenderAndDropsTheWaitingOneButNotTheNext)
{
    SGate gate;
    {
        CGateScope hook(gate);
        Submit(Value(1));
        gate.WaitEntered();
        // The interactive flag is not the queued render's: it does not stop it.
        MP_UI_SetIsCalculatingCancelRequest(1);
        Submit(Value(2));
        queue.Cancel();
        Settle();
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
    EXPECT_EQ(gate.cancelAtEntry, 0);
    EXPECT_TRUE(gate.cancelSeen);
    EXPECT_EQ(queue.RendersRun(), 1);
    EXPECT_TRUE(delivered.empty());

    const quint64 next = Submit(Value(4), 5);
    Settle();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].id, next);
    EXPECT_TRUE(SameSamples(delivered[0].result.samples, Direct(Value(4), source)));
}

TEST(RenderQueueLife, DestroyedWhileRenderingStopsTheRenderAndDeliversNothing)
{
    EnsureApplication();
    CHostScope scope;
    const std::vector<unsigned short> source = Gradient(64, 48);
    SGate gate;
    int delivered = 0;
    {
        CGateScope hook(gate);
        auto queue = std::make_unique<CRenderQueue>();
        QObject::connect(queue.get(), &CRenderQueue::rendered, [&delivered] { ++delivered; });
        CPostProcessing pp;
        Stack(pp, Value(1));
        queue->Submit(pp, Request(source));
        queue->Submit(pp, Request(source));
        gate.WaitEntered();
        queue.reset();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(gate.cancelSeen);
    EXPECT_EQ(delivered, 0);
}

// A job (a batch run) renders with its own token on its thread while an interactive render waits
// beside it: cancelling the job's token reaches the job only, and the interactive flag reaches
// neither the job nor stops its result.
TEST(CancelToken, EachJobAnswersToItsOwnToken)
{
    CHostScope scope;
    const std::vector<unsigned short> source = Gradient(64, 48);
    const SharedSamples expected = Direct(Value(2), source, false);

    for (bool cancelJob : {false, true})
    {
        SCOPED_TRACE(cancelJob);
        SGate gate;
        MP::CancelToken token;
        CPostProcessingRender::SResult job;
        {
            CGateScope hook(gate);
            std::thread worker(
                [&]
                {
                    const MP::CancelScope scope(&token);
                    CPostProcessing pp;
                    Stack(pp, Value(2));
                    job = CPostProcessingRender::Render(pp, Request(source, false));
                });
            gate.WaitEntered();
            if (cancelJob)
                token.Cancel();
            else
            {
                MP_UI_SetIsCalculatingCancelRequest(1);
                gate.Release();
            }
            worker.join();
        }
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(gate.cancelAtEntry, 0);
        EXPECT_EQ(gate.cancelSeen, cancelJob);
        ASSERT_TRUE(job.bOk);
        if (!cancelJob)
        {
            EXPECT_TRUE(SameSamples(job.samples, expected));
        }

        // The render beside it, without a token, is untouched by the job's cancel.
        EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
        EXPECT_TRUE(SameSamples(Direct(Value(2), source, false), expected));
    }
}

TEST(RenderBuffers, ComeBackWhenTheLastHolderLetsGo)
{
    CRenderBuffers buffers;
    std::unique_ptr<CSampleBuffer> a = buffers.Take(QSize(4, 2));
    const std::vector<unsigned short> pixels(4 * 2 * 3, 7);
    ASSERT_TRUE(a->Assign(pixels.data(), QSize(4, 2)));
    SharedSamples shared = buffers.Share(std::move(a));
    SharedSamples copy = shared;
    EXPECT_EQ(buffers.Waiting(), 0);
    shared.reset();
    EXPECT_EQ(buffers.Waiting(), 0);
    copy.reset();
    ASSERT_EQ(buffers.Waiting(), 1);
    // The one of the asked size comes back first, with its samples' memory.
    std::unique_ptr<CSampleBuffer> again = buffers.Take(QSize(4, 2));
    EXPECT_EQ(again->Size(), QSize(4, 2));
    EXPECT_EQ(buffers.Waiting(), 0);
    // A set keeps at most kKept; a buffer coming back after its set has gone is freed.
    std::vector<SharedSamples> many;
    auto set = std::make_unique<CRenderBuffers>();
    for (int i = 0; i < CRenderBuffers::kKept + 2; ++i)
        many.push_back(set->Share(set->Take(QSize(1, 1))));
    many.resize(1);
    EXPECT_EQ(set->Waiting(), CRenderBuffers::kKept);
    set.reset();
    many.clear();
}
