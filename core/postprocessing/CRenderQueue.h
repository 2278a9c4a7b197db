// Renders off the caller's thread, the latest request first: a request carries its own copy of the
// stack and everything the render reads by value; one worker thread renders them one after the
// other (the engine lock still puts it in line with merges and other renders). Requests have a key
// (what they are for: one tile, the main picture): a request that is still waiting when a newer one
// of the same key comes is replaced by it in its place in the line, so a burst of slider values
// renders the one in hand and then the last, while requests of other keys wait their turn in the
// order they were made. Each render has a cancel token of its own. Results come back as values
// through rendered(), queued to the thread the queue lives in, with the request's id and tag.
//
// Contract for the source: a request names the source samples and the series by pointer (pSource,
// pSeries); the owner keeps both alive and unchanged until the render of every request that names
// them is over: it calls WaitForIdle() (after Cancel() when it does not want the result) before it
// frees or rewrites them. The destructor cancels and waits for the worker.
#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPostProcessingRender.h"

namespace MP
{
class CancelToken;
}

class CRenderQueue : public QObject
{
    Q_OBJECT

public:
    explicit CRenderQueue(QObject* parent = nullptr);
    ~CRenderQueue() override;

    // Queues a render of a copy of the stack; the tag travels with the result. Returns the request's
    // id (rising from 1). A waiting request of the same key is dropped and this one takes its place;
    // the one rendering finishes and is delivered. The request's pBuffers is the queue's own when
    // unset; its pCancel is replaced by the render's token.
    quint64 Submit(const CPostProcessing& stack, const CPostProcessingRender::SRequest& request, int tag = 0,
                   quint64 key = 0);
    // Drops the waiting requests and stops the running render: no result of a request submitted
    // before the call is delivered after it.
    void Cancel();
    // Requests waiting or rendering (results already posted are not counted).
    int Pending() const;
    // Blocks until no request waits and none renders. Results rendered so far are posted to the
    // queue's thread, not yet delivered.
    void WaitForIdle();
    // Renders run since the queue was made (each run once, delivered or not).
    int RendersRun() const;

signals:
    void rendered(quint64 id, int tag, const CPostProcessingRender::SResult& result);

private:
    struct SJob
    {
        quint64 id = 0;
        int tag = 0;
        quint64 key = 0;
        std::unique_ptr<CPostProcessing> stack;
        CPostProcessingRender::SRequest request;
        std::shared_ptr<MP::CancelToken> token;
    };

    void Work();
    void Deliver(quint64 id, int tag, const CPostProcessingRender::SResult& result);

    std::shared_ptr<CRenderBuffers> m_pBuffers;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    // In the order they render; at most one per key.
    std::deque<std::unique_ptr<SJob>> m_Waiting;
    std::shared_ptr<MP::CancelToken> m_pRunningToken;
    bool m_bRunning = false;
    bool m_bStop = false;
    quint64 m_uiNextId = 1;
    // Results of requests below this id are not delivered (Cancel); read and written on the queue's
    // thread only.
    quint64 m_uiDeliverFrom = 1;
    int m_iRendersRun = 0;
    std::thread m_Worker;
};
