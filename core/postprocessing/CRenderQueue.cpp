/*
 * Passes jobs from the submitting thread through a mutex-guarded line to one worker, which renders
 * outside the lock and posts each result back to the queue object's thread. m_Wake tells the
 * worker of a new job or the stop; m_Idle tells waiters that nothing is queued or running.
 * Cancelling acts in three places: waiting jobs are dropped, the running job's token is set, and
 * Deliver() discards results already posted, by their id.
 */
#include "postprocessing/CRenderQueue.h"

#include <QMetaObject>

#include <algorithm>

#include "runtime/MP_enginelock.h"

CRenderQueue::CRenderQueue(QObject* parent) : QObject(parent), m_pBuffers(std::make_shared<CRenderBuffers>())
{
    qRegisterMetaType<CPostProcessingRender::SResult>();
    m_Worker = std::thread([this] { Work(); });
}

CRenderQueue::~CRenderQueue()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_bStop = true;
        m_Waiting.clear();
        if (m_pRunningToken)
            m_pRunningToken->Cancel();
    }
    m_Wake.notify_all();
    // Joined with the mutex released, since the worker has to take it again after its render
    // before it can see m_bStop.
    m_Worker.join();
}

quint64 CRenderQueue::Submit(const CPostProcessing& stack, const CPostProcessingRender::SRequest& request, int tag,
                             quint64 key)
{
    auto job = std::make_unique<SJob>();
    job->tag = tag;
    job->key = key;
    job->stack = std::make_unique<CPostProcessing>(stack);
    job->request = request;
    if (!job->request.pBuffers)
        job->request.pBuffers = m_pBuffers;
    job->token = std::make_shared<MP::CancelToken>();
    job->request.pCancel = job->token;
    quint64 id = 0;
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        id = m_uiNextId++;
        job->id = id;
        // The one of the same key waiting is superseded: latest request wins, in the place the
        // key had in the line.
        const auto same = std::find_if(m_Waiting.begin(), m_Waiting.end(),
                                       [key](const std::unique_ptr<SJob>& waiting) { return waiting->key == key; });
        if (same != m_Waiting.end())
            *same = std::move(job);
        else
            m_Waiting.push_back(std::move(job));
    }
    m_Wake.notify_one();
    return id;
}

void CRenderQueue::Cancel()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Waiting.clear();
    if (m_pRunningToken)
        m_pRunningToken->Cancel();
    // A result may already be posted when the token is set. If ids up to 4 were given out, this
    // becomes 5: 4 and older are discarded, the next request passes.
    m_uiDeliverFrom = m_uiNextId;
}

void CRenderQueue::WaitForIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Waiting.empty() && !m_bRunning; });
}

int CRenderQueue::Pending() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return static_cast<int>(m_Waiting.size()) + (m_bRunning ? 1 : 0);
}

int CRenderQueue::RendersRun() const
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    return m_iRendersRun;
}

void CRenderQueue::Work()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_bStop || !m_Waiting.empty(); });
        if (m_bStop)
            break;
        std::unique_ptr<SJob> job = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        m_bRunning = true;
        // Set under the same lock that took the job off the line, so Cancel() finds it either
        // waiting or running, never in between.
        m_pRunningToken = job->token;
        lock.unlock();

        const CPostProcessingRender::SResult result = CPostProcessingRender::Render(*job->stack, job->request);
        // Posted before the queue counts as idle, so a caller that waited finds it in its event queue.
        if (!job->token->IsCancelled())
        {
            const quint64 id = job->id;
            const int tag = job->tag;
            QMetaObject::invokeMethod(
                this, [this, id, tag, result] { Deliver(id, tag, result); }, Qt::QueuedConnection);
        }
        job.reset();

        lock.lock();
        m_pRunningToken.reset();
        m_bRunning = false;
        ++m_iRendersRun;
        if (m_Waiting.empty())
            m_Idle.notify_all();
    }
    m_bRunning = false;
    m_Idle.notify_all();
}

void CRenderQueue::Deliver(quint64 id, int tag, const CPostProcessingRender::SResult& result)
{
    if (id < m_uiDeliverFrom)
        return;
    emit rendered(id, tag, result);
}
