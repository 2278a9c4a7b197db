#include "postprocessing/CRenderQueue.h"

#include <QMetaObject>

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
        m_pWaiting.reset();
        if (m_pRunningToken)
            m_pRunningToken->Cancel();
    }
    m_Wake.notify_all();
    m_Worker.join();
}

quint64 CRenderQueue::Submit(const CPostProcessing& stack, const CPostProcessingRender::SRequest& request, int tag)
{
    auto job = std::make_unique<SJob>();
    job->tag = tag;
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
        // The one waiting is superseded: latest request wins.
        m_pWaiting = std::move(job);
    }
    m_Wake.notify_one();
    return id;
}

void CRenderQueue::Cancel()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_pWaiting.reset();
    if (m_pRunningToken)
        m_pRunningToken->Cancel();
    m_uiDeliverFrom = m_uiNextId;
}

void CRenderQueue::WaitForIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return !m_pWaiting && !m_bRunning; });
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
        m_Wake.wait(lock, [this] { return m_bStop || m_pWaiting; });
        if (m_bStop)
            break;
        std::unique_ptr<SJob> job = std::move(m_pWaiting);
        m_bRunning = true;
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
        if (!m_pWaiting)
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
