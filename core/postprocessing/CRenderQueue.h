// Renders off the caller's thread, the latest request first: a request carries its own copy of the
// stack and everything the render reads by value; one worker thread renders them one after the
// other (the engine lock still puts it in line with merges and other renders). A request that is
// still waiting when a newer one comes is dropped, so a burst of slider values renders the one in
// hand and then the last. Each render has a cancel token of its own. Results come back as values
// through rendered(), queued to the thread the queue lives in, with the request's id and tag.
//
// Contract for the source: a request names the source samples and the series by pointer (pSource,
// pSeries); the owner keeps both alive and unchanged until the render of every request that names
// them is over: it calls WaitForIdle() (after Cancel() when it does not want the result) before it
// frees or rewrites them. The destructor cancels and waits for the worker.
#pragma once

#include <QObject>

#include <condition_variable>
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

    // Queues a render of a copy of the stack; the tag travels with the result (which target it was
    // for: a tile, the main picture). Returns the request's id (rising from 1). A request still
    // waiting is dropped; the one rendering finishes and is delivered. The request's pBuffers is
    // the queue's own when unset; its pCancel is replaced by the render's token.
    quint64 Submit(const CPostProcessing& stack, const CPostProcessingRender::SRequest& request, int tag = 0);
    // Drops the waiting request and stops the running render: no result of a request submitted before
    // the call is delivered after it.
    void Cancel();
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
    std::unique_ptr<SJob> m_pWaiting;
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
