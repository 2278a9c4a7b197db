#include "document/CDocument.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "postprocessing/CPostProcessing.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "runtime/MP_enginewrites.h"

namespace
{
bool PreviewMode()
{
    return COptions::getInstance()->m_bPreviewMode;
}
bool RealTimeMode()
{
    return COptions::getInstance()->m_bRealTimeMode;
}
} // namespace

CDocument::CDocument(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CDocument::ETarget>();
    connect(&m_MainQueue, &CRenderQueue::rendered, this,
            [this](quint64 id, int tag, const CPostProcessingRender::SResult& result)
            { QueuedRenderDone(ETarget::Main, id, tag, result); });
    connect(&m_TileQueue, &CRenderQueue::rendered, this,
            [this](quint64 id, int tag, const CPostProcessingRender::SResult& result)
            { QueuedRenderDone(ETarget::Tile, id, tag, result); });
}

CDocument::~CDocument()
{
    // The merge on the worker ends first (a waiting one does not start): it writes the series.
    {
        const std::lock_guard<std::mutex> lock(m_MergeMutex);
        m_bWorkerStop = true;
    }
    m_MergeWake.notify_all();
    if (m_MergeWorker.joinable())
        m_MergeWorker.join();
    StopRenders();
    if (m_pSeries)
    {
        GuardSeries();
        delete m_pSeries;
        m_pSeries = nullptr;
    }
}

// --- The series -----------------------------------------------------------------------------------------

bool CDocument::HasExposures() const
{
    return m_pSeries && !m_pSeries->m_vecExposures.isEmpty();
}

void CDocument::GuardSeries()
{
    StopRenders();
    if (m_fnSeriesGuard)
        m_fnSeriesGuard();
}

void CDocument::AdoptSeries(CExposureSeries* series)
{
    StopRenders();
    ++m_uiSeriesGeneration;
    ForgetMergeRequests();
    m_pSeries = series;
    emit seriesChanged(series);
}

CExposureSeries* CDocument::TakeSeries()
{
    StopRenders();
    ++m_uiSeriesGeneration;
    ForgetMergeRequests();
    CExposureSeries* series = m_pSeries;
    m_pSeries = nullptr;
    m_pCurrent = nullptr;
    if (series)
        emit seriesChanged(nullptr);
    return series;
}

CExposureSeries* CDocument::EnsureSeries()
{
    GuardSeries();
    if (!m_pSeries)
        AdoptSeries(new CExposureSeries());
    ApplyMergeMethod();
    return m_pSeries;
}

void CDocument::ApplyMergeMethod()
{
    if (m_pSeries && m_fnMergeMethod)
        m_fnMergeMethod(*m_pSeries);
}

void CDocument::ReleaseSeries()
{
    m_pCurrent = nullptr;
    if (!m_pSeries)
        return;
    GuardSeries();
    ++m_uiSeriesGeneration;
    ForgetMergeRequests();
    CExposureSeries* series = m_pSeries;
    m_pSeries = nullptr;
    delete series;
    emit seriesChanged(nullptr);
}

bool CDocument::AddImages(QVector<SExposure>& requests, quint32 categories)
{
    EnsureSeries();
    // The load develops RAW files as the document says; the engine's value is restored afterwards.
    // Neither write waits for a render holding the engine: the load reads the value as its own thread
    // sees it, the one still waiting to be written if any.
    const int rawOnLoad = MP::EngineValueSeenHere(&MP_UI_SetRawDevOnLoadMode, &MP_UI_GetRawDevOnLoadMode);
    MP::SetWhenEngineFree(&MP_UI_SetRawDevOnLoadMode, m_bRawDevelopmentOnLoad ? 1 : 0);
    {
        const std::shared_ptr<void> progress = OpenProgress(categories, 0);
        m_pSeries->RememberState();
        m_pSeries->AddSeries(requests);
    }
    MP::SetWhenEngineFree(&MP_UI_SetRawDevOnLoadMode, rawOnLoad);
    if (m_pSeries->m_vecExposures.isEmpty())
    {
        ReleaseSeries();
        return false;
    }
    // The series holds the new frames now: what follows it (the exposure dock) binds to them.
    emit seriesChanged(m_pSeries);
    return true;
}

QSize CDocument::SeriesSize() const
{
    // A merge may make the preview anew (another size) and writes the result buffers.
    WaitForMerge();
    if (!m_pSeries)
        return QSize(0, 0);
    const bool preview = PreviewMode();
    return QSize(static_cast<int>(preview ? m_pSeries->m_uiPreviewWidth : m_pSeries->m_uiWidth),
                 static_cast<int>(preview ? m_pSeries->m_uiPreviewHeight : m_pSeries->m_uiHeight));
}

unsigned short* CDocument::SeriesBuffer(QSize* size) const
{
    const QSize s = SeriesSize();
    unsigned short* src = nullptr;
    if (m_pSeries)
        src = PreviewMode() ? m_pSeries->m_pusPreviewBuffer : m_pSeries->m_pusBuffer;
    if (!src || s.width() <= 0 || s.height() <= 0)
        return nullptr;
    if (size)
        *size = s;
    return src;
}

unsigned int CDocument::ProgressDelay() const
{
    if (!m_pSeries)
        return 0;
    const QSize s = SeriesSize();
    const float megapixels = static_cast<float>(s.width()) * static_cast<float>(s.height()) / 1000000.0f;
    return megapixels <= MP_UI_GetPreviewSize() ? 500u : 0u;
}

std::shared_ptr<void> CDocument::OpenProgress(quint32 categories, unsigned int delayMs) const
{
    return m_fnProgress ? m_fnProgress(categories, delayMs) : std::shared_ptr<void>();
}

// --- Merging ----------------------------------------------------------------------------------------------

namespace
{
std::mutex g_hookMutex;
std::function<void()> g_workerHook;

// Sets an exposure's value as the exposure dock asks: a synthetic one is made anew from the master,
// a real one is exposed again (and the synthetics follow a new master value). False when the exposure
// is not in the series or already has the value.
bool ApplyExposureValue(CExposureSeries& series, CExposure* e, float value)
{
    if (!series.m_vecExposures.contains(e) || value == e->m_fExposureValue)
        return false;
    CExposure* master = series.m_pMaster;
    if (e->m_bSynthetic && master)
        e->Synthetic(master, value);
    else
    {
        e->ReExpose(value);
        if (e == master)
            series.UpdateSynthetics();
    }
    return true;
}
} // namespace

void CDocument::SetMergeWorkerHookForTesting(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> lock(g_hookMutex);
    g_workerHook = std::move(hook);
}

bool CDocument::MergeNow(bool force, quint32 categories, unsigned int delay)
{
    if (!m_pSeries)
        return false;
    StopRenders();
    const std::shared_ptr<void> progress = OpenProgress(categories, delay == ~0u ? ProgressDelay() : delay);
    m_bStateRemembered = false;
    return m_pSeries->HDR(force, true);
}

bool CDocument::IsMerging() const
{
    return m_bMergeRunning || m_uiWorkerTicket != 0;
}

void CDocument::WaitForMerge() const
{
    if (m_MergeWorker.joinable() && std::this_thread::get_id() == m_MergeWorker.get_id())
        return;
    std::unique_lock<std::mutex> lock(m_MergeMutex);
    if (!m_bWorkerBusy && !m_fnWorkerJob)
        return;
    ++m_iMergeWaiters;
    m_MergeIdle.wait(lock, [this] { return !m_bWorkerBusy && !m_fnWorkerJob; });
    --m_iMergeWaiters;
}

void CDocument::FinishMerge()
{
    // A merge that ends may start the one requested meanwhile: until none is on the worker.
    for (;;)
    {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (m_uiWorkerTicket == 0)
            return;
        WaitForMerge();
    }
}

void CDocument::RememberStateOnce()
{
    if (m_pSeries && !m_bStateRemembered)
        m_pSeries->RememberState();
    m_bStateRemembered = true;
}

void CDocument::ApplyPendingEdits(bool withValues)
{
    if (!m_pSeries)
        return;
    for (auto it = m_PendingWeights.cbegin(); it != m_PendingWeights.cend(); ++it)
        if (m_pSeries->m_vecExposures.contains(it.key()))
            it.key()->m_fGlobalWeight = it.value();
    for (auto it = m_PendingActive.cbegin(); it != m_PendingActive.cend(); ++it)
        if (m_pSeries->m_vecExposures.contains(it.key()))
            it.key()->m_bActive = it.value();
    m_PendingWeights.clear();
    m_PendingActive.clear();
    if (!withValues || m_PendingValues.isEmpty())
        return;
    StopRenders();
    const std::shared_ptr<void> progress = OpenProgress(2, ProgressDelay());
    for (auto it = m_PendingValues.cbegin(); it != m_PendingValues.cend(); ++it)
        ApplyExposureValue(*m_pSeries, it.key(), it.value());
    m_PendingValues.clear();
}

void CDocument::ForgetMergeRequests()
{
    m_bMergeRequested = false;
    m_bMergeForced = false;
    m_bRefreshRequested = false;
    m_bStateRemembered = false;
    m_PendingValues.clear();
    m_PendingWeights.clear();
    m_PendingActive.clear();
}

CDocument::EMerge CDocument::Merge(bool forced)
{
    // Reached again while a merge runs (an event handled while the progress is shown): the series'
    // values must not change under the merge, and its picture must not follow a newer one. The
    // request is merged after it.
    if (m_bMergeRunning)
    {
        m_bMergeRequested = true;
        m_bMergeForced = m_bMergeForced || forced;
        return EMerge::None;
    }
    WaitForMerge();
    m_bMergeRunning = true;
    EMerge result = EMerge::None;
    if (m_pSeries)
    {
        RememberStateOnce();
        ApplyPendingEdits(true);
        EnsureSeries();
        if (forced || m_pSeries->HasStateChanged(false))
        {
            if (RealTimeMode())
                result = MergeNow(forced) ? EMerge::Merged : EMerge::Failed;
            else
                result = EMerge::HeldBack;
        }
        m_bStateRemembered = false;
    }
    m_bMergeRunning = false;
    emit mergeFinished(result);
    if (m_bMergeRequested && !m_bMergeQueued)
    {
        m_bMergeQueued = true;
        QMetaObject::invokeMethod(this, &CDocument::RunRequestedMerge, Qt::QueuedConnection);
    }
    return result;
}

void CDocument::RequestMerge(bool forced)
{
    m_bMergeForced = m_bMergeForced || forced;
    m_bMergeRequested = true;
    emit mergeRequested();
    if (m_bMergeQueued)
        return;
    m_bMergeQueued = true;
    QMetaObject::invokeMethod(this, &CDocument::RunRequestedMerge, Qt::QueuedConnection);
}

void CDocument::RequestRefresh()
{
    m_bRefreshRequested = true;
    RequestMerge(false);
}

void CDocument::RunRequestedMerge()
{
    m_bMergeQueued = false;
    // The running merge takes the request up when it ends.
    if (!m_bMergeRequested || IsMerging())
        return;
    const bool forced = m_bMergeForced;
    const bool refresh = m_bRefreshRequested;
    m_bMergeRequested = false;
    m_bMergeForced = false;
    m_bRefreshRequested = false;
    StartWorkerMerge(forced, refresh);
}

void CDocument::StartWorkerMerge(bool forced, bool refresh)
{
    if (!m_pSeries)
    {
        ForgetMergeRequests();
        emit mergeFinished(EMerge::None);
        return;
    }
    // The renders read the result buffer the merge writes; the de-ghosting search reads the series.
    GuardSeries();
    // A refresh merges what was held back against the state remembered then.
    if (!refresh)
        RememberStateOnce();
    ApplyPendingEdits(false);
    ApplyMergeMethod();
    const bool stateChanged = m_pSeries->HasStateChanged(false);
    const bool changed = refresh || forced || !m_PendingValues.isEmpty() || stateChanged;
    if (!changed || (!refresh && !RealTimeMode()))
    {
        // Values still waiting are set here, the merge waits for the refresh button.
        if (changed)
            ApplyPendingEdits(true);
        else
            m_bStateRemembered = false;
        emit mergeFinished(changed ? EMerge::HeldBack : EMerge::None);
        return;
    }
    m_bStateRemembered = false;

    CExposureSeries* series = m_pSeries;
    const QHash<CExposure*, float> values = m_PendingValues;
    m_PendingValues.clear();
    const quint64 ticket = m_uiNextTicket++;
    m_uiWorkerTicket = ticket;
    m_uiJobGeneration = m_uiSeriesGeneration;
    const bool run = refresh || forced || stateChanged;
    const SMergePictureSource source = m_fnMergePictures ? m_fnMergePictures() : SMergePictureSource();
    auto job = [this, series, values, forced, refresh, run, ticket, source]
    {
        std::function<void()> hook;
        {
            const std::lock_guard<std::mutex> lock(g_hookMutex);
            hook = g_workerHook;
        }
        if (hook)
            hook();
        bool merge = run;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            merge = ApplyExposureValue(*series, it.key(), it.value()) || merge;
        EMerge result = EMerge::None;
        if (merge && series->HDR(forced, true))
            result = EMerge::Merged;
        else if (merge && !refresh)
            result = EMerge::Failed;
        // The merged series' pictures are drawn here too: drawn on the GUI thread when the outcome
        // arrives, they stalled it for a frame or more at every merge of a drag.
        std::shared_ptr<const SMergePictures> pictures;
        if (result == EMerge::Merged && source.bDraw)
            pictures = std::make_shared<const SMergePictures>(DrawMergePictures(*series, source));
        ++m_iWorkerMergesRun;
        QMetaObject::invokeMethod(
            this, [this, ticket, result, pictures] { WorkerMergeDone(ticket, result, pictures); },
            Qt::QueuedConnection);
    };
    {
        const std::lock_guard<std::mutex> lock(m_MergeMutex);
        m_fnWorkerJob = std::move(job);
        if (!m_MergeWorker.joinable())
            m_MergeWorker = std::thread(&CDocument::MergeWorkerLoop, this);
    }
    m_MergeWake.notify_one();
}

void CDocument::MergeWorkerLoop()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_MergeMutex);
            m_MergeWake.wait(lock, [this] { return m_bWorkerStop || m_fnWorkerJob; });
            if (m_bWorkerStop)
            {
                m_fnWorkerJob = nullptr;
                m_MergeIdle.notify_all();
                return;
            }
            job = std::move(m_fnWorkerJob);
            m_fnWorkerJob = nullptr;
            m_bWorkerBusy = true;
        }
        job();
        {
            const std::lock_guard<std::mutex> lock(m_MergeMutex);
            m_bWorkerBusy = false;
        }
        m_MergeIdle.notify_all();
    }
}

void CDocument::WorkerMergeDone(quint64 ticket, EMerge result, std::shared_ptr<const SMergePictures> pictures)
{
    if (ticket != m_uiWorkerTicket)
        return;
    m_uiWorkerTicket = 0;
    // A series replaced or released meanwhile: the outcome belongs to none that is shown.
    if (m_uiJobGeneration == m_uiSeriesGeneration)
    {
        m_pMergePictures = std::move(pictures);
        emit mergeFinished(result);
        m_pMergePictures.reset();
    }
    if (m_bMergeRequested)
        RunRequestedMerge();
}

// --- Commands on single exposures ---------------------------------------------------------------------

CDocument::EMerge CDocument::SetExposureValue(CExposure* e, float value)
{
    if (!e || !m_pSeries)
        return EMerge::None;
    // The value asked last; the exposure's own is read only while no merge writes it.
    const auto pending = m_PendingValues.constFind(e);
    if (pending != m_PendingValues.cend() ? *pending == value : (!IsMerging() && value == e->m_fExposureValue))
        return EMerge::None;
    if (!RealTimeMode())
    {
        WaitForMerge();
        m_pSeries->RememberState();
        m_PendingValues.insert(e, value);
        ApplyPendingEdits(true);
        return EMerge::HeldBack;
    }
    m_PendingValues.insert(e, value);
    RequestMerge(false);
    return EMerge::Queued;
}

CDocument::EMerge CDocument::SetGlobalWeight(CExposure* e, float weight)
{
    if (!e || !m_pSeries)
        return EMerge::None;
    if (!RealTimeMode())
    {
        WaitForMerge();
        m_pSeries->RememberState();
        e->m_fGlobalWeight = weight;
        return m_pSeries->HasStateChanged(false) ? EMerge::HeldBack : EMerge::None;
    }
    // Written at once while no merge reads it, else when the next merge starts.
    if (IsMerging())
        m_PendingWeights.insert(e, weight);
    else
    {
        RememberStateOnce();
        e->m_fGlobalWeight = weight;
    }
    RequestMerge(false);
    return EMerge::Queued;
}

CDocument::EMerge CDocument::SetExposureActive(CExposure* e, bool active)
{
    if (!e || !m_pSeries)
        return EMerge::None;
    if (!RealTimeMode())
    {
        WaitForMerge();
        m_pSeries->RememberState();
        e->m_bActive = active;
        return EMerge::HeldBack;
    }
    if (IsMerging())
        m_PendingActive.insert(e, active);
    else
    {
        RememberStateOnce();
        e->m_bActive = active;
    }
    RequestMerge(false);
    return EMerge::Queued;
}

bool CDocument::RemoveExposure(CExposure* e)
{
    if (!e || !m_pSeries)
        return false;
    StopRenders();
    m_PendingValues.remove(e);
    m_PendingWeights.remove(e);
    m_PendingActive.remove(e);
    const std::shared_ptr<void> progress = OpenProgress(1, ProgressDelay());
    m_pSeries->Remove(e, true, false);
    return true;
}

// --- Renders ------------------------------------------------------------------------------------------------

bool CDocument::MakeRequest(const SRender& job, CPostProcessingRender::SRequest* request) const
{
    WaitForMerge();
    if (!m_pSeries)
        return false;
    QSize size;
    unsigned short* src = nullptr;
    if (job.bFromPreview)
    {
        size = QSize(static_cast<int>(m_pSeries->m_uiPreviewWidth), static_cast<int>(m_pSeries->m_uiPreviewHeight));
        src = m_pSeries->m_pusPreviewBuffer;
    }
    else
        src = SeriesBuffer(&size);
    if (!src || size.width() <= 0 || size.height() <= 0)
        return false;
    request->pSource = src;
    request->sourceSize = size;
    request->pSeries = m_pSeries;
    request->pBuffers = m_pRenderBuffers;
    if (job.eTarget == ETarget::Tile)
    {
        request->targetSize = job.targetSize;
        request->bPreview = true;
        request->bSampleBorder = false;
    }
    else
    {
        request->targetSize = size;
        request->bPreview = job.bPreview;
        request->histograms = job.histograms;
        if (m_fnFinish)
            request->pFinish = m_fnFinish();
    }
    return true;
}

SharedSamples CDocument::ResultSamplesBeforeRetouch() const
{
    return m_pResultBeforeRetouch ? m_pResultBeforeRetouch : ResultSamplesBeforePaint();
}

SharedSamples CDocument::ResultSamplesBeforePaint() const
{
    return m_pResultBeforePaint ? m_pResultBeforePaint : m_pResultSamples;
}

void CDocument::ShowMainResult(const CPostProcessingRender::SResult& result, bool preview)
{
    if (!result.bOk)
        return;
    // The full-size result is the post-processed picture whoever asks afterwards reads (compare,
    // save, histogram); a preview-buffer render leaves it as it was.
    if (!preview)
    {
        m_pResultSamples = result.samples;
        m_pResultBeforeRetouch = result.beforeRetouch;
        m_pResultBeforePaint = result.beforePaint;
    }
    // The display's frame takes the shown picture's border colour (written here, on the GUI thread).
    std::memcpy(IExposure::sm_pbBackgroundColor, result.border, sizeof(result.border));
    emit resultReady(result.image);
    emit histogramsReady(result.histograms);
    if (result.optimizer.bValid)
        emit optimizerEstimated(result.optimizer);
}

CPostProcessingRender::SResult CDocument::RenderNow(CPostProcessing& stack, const SRender& job)
{
    CPostProcessingRender::SRequest request;
    if (!MakeRequest(job, &request))
        return CPostProcessingRender::SResult();
    if (job.eTarget == ETarget::Main)
    {
        // This picture replaces whatever the main lane would still deliver.
        m_MainQueue.Cancel();
        m_pQueuedMainStack = nullptr;
    }
    CPostProcessingRender::SResult result = CPostProcessingRender::Render(stack, request);
    if (job.eTarget == ETarget::Main)
        ShowMainResult(result, job.bPreview);
    return result;
}

quint64 CDocument::SubmitRender(const CPostProcessing& stack, const SRender& job)
{
    CPostProcessingRender::SRequest request;
    if (!MakeRequest(job, &request))
        return 0;
    if (job.eTarget == ETarget::Tile)
        return m_TileQueue.Submit(stack, request, 0, job.tileKey);
    // A picture of another stack: the one of the former is not shown any more.
    if (m_pQueuedMainStack != &stack)
        m_MainQueue.Cancel();
    m_pQueuedMainStack = &stack;
    // The tag tells the result whether it was the preview buffer's.
    return m_MainQueue.Submit(stack, request, job.bPreview ? 1 : 0);
}

void CDocument::QueuedRenderDone(ETarget target, quint64 id, int tag, const CPostProcessingRender::SResult& result)
{
    if (target == ETarget::Main)
        ShowMainResult(result, tag == 1);
    emit renderFinished(id, target, result);
}

void CDocument::StopRenders()
{
    // Whoever stops the renders goes on to rewrite the series or its buffers: the merge on the worker
    // ends first, and its outcome is not shown (the caller shows what it makes). A merge requested
    // meanwhile still runs when the event loop turns.
    WaitForMerge();
    if (m_uiWorkerTicket != 0)
    {
        m_uiWorkerTicket = 0;
        if (m_bMergeRequested && !m_bMergeQueued)
        {
            m_bMergeQueued = true;
            QMetaObject::invokeMethod(this, &CDocument::RunRequestedMerge, Qt::QueuedConnection);
        }
    }
    m_MainQueue.Cancel();
    m_TileQueue.Cancel();
    m_MainQueue.WaitForIdle();
    m_TileQueue.WaitForIdle();
    m_pQueuedMainStack = nullptr;
}

void CDocument::FinishRenders()
{
    m_MainQueue.WaitForIdle();
    m_TileQueue.WaitForIdle();
    // The results are posted to the queues; delivered here in the order they were posted.
    QCoreApplication::sendPostedEvents(&m_TileQueue, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(&m_MainQueue, QEvent::MetaCall);
}

void CDocument::FinishMainRenders()
{
    m_MainQueue.WaitForIdle();
    QCoreApplication::sendPostedEvents(&m_MainQueue, QEvent::MetaCall);
}

int CDocument::QueuedRendersRun() const
{
    return m_MainQueue.RendersRun() + m_TileQueue.RendersRun();
}

int CDocument::TileRendersPending() const
{
    return m_TileQueue.Pending();
}

// --- Changes, undo level and project ---------------------------------------------------------------------

void CDocument::NoteChange()
{
    ++m_iChangeCount;
    emit changed();
}

void CDocument::SetUndoLevel(int level)
{
    m_iUndoLevel = level < 0 ? -1 : level;
    emit undoLevelChanged(m_iUndoLevel);
}

bool CDocument::AsksForSave() const
{
    return MP_UI_GetAskForSaveProjectMode() != 0;
}

void CDocument::SetAskForSave(bool ask)
{
    MP_UI_SetAskForSaveProjectMode(ask ? 1 : 0);
}

bool CDocument::IsUserBlocked() const
{
    return MP_UI_GetBlockUserMode() != 0;
}

void CDocument::SetUserBlocked(bool blocked)
{
    MP_UI_SetBlockUserMode(blocked ? 1 : 0);
}

void CDocument::SetHDRStageView(bool hdrStage)
{
    m_bHDRStageView = hdrStage;
    // A render holding the engine keeps the value it started with; the next one sees the new value.
    MP::SetWhenEngineFree(&MP_UI_SetDisplayGammaHDRMode, hdrStage ? 1 : 0);
}

QVector<IProject*> CDocument::Participants() const
{
    // The series was made after every other participant of the editor and took the place after them:
    // the project file's sections keep that order.
    QVector<IProject*> list = m_participants.List();
    if (m_pSeries)
        list.append(m_pSeries);
    return list;
}

CProjectFile::ESave CDocument::SaveProject(bool postProcessingStage, QString* failedPath, bool replaceOnlyConfirmed,
                                           MP::SFileId confirmed)
{
    // Edits still waiting for their merge are part of the document: merged before it is written.
    FinishMerge();
    m_iSaveMode.store(CProjectFile::kSaveMode);
    CProjectFile::SSave request;
    request.bPostProcessing = postProcessingStage;
    request.iSaveMode = CProjectFile::kSaveMode;
    request.bSaveTimeline = MP_UI_GetSaveTimeLineMode() != 0;
    request.iUndoLevel = m_iUndoLevel;
    request.strUndoFolder = m_strUndoFolder;
    request.vecParticipants = Participants();
    request.bReplaceOnlyConfirmed = replaceOnlyConfirmed;
    request.confirmed = confirmed;
    return CProjectFile::Save(m_strProjectPath, request, failedPath);
}

bool CDocument::SaveUndoPoint(bool postProcessingStage, const CUndoPoint::SPictures& pictures, QString* problem)
{
    if (!m_pSeries)
    {
        if (problem)
            *problem = QCoreApplication::translate("CDocument", "Es ist kein Bild geladen.");
        return false;
    }
    FinishMerge();
    const int level = m_iUndoLevel + 1;
    // The point carries no copies of the other points; its buffers are compressed on the task pool.
    const int saveTimeline = MP_UI_GetSaveTimeLineMode();
    const int compression = MP_UI_GetBufferCompressionMode();
    const int multithreading = MP_UI_GetUseMultithreadingMode();
    MP_UI_SetSaveTimeLineMode(0);
    MP_UI_SetBufferCompressionMode(1);
    MP_UI_SetUseMultithreadingMode(1);
    m_iChangeCount.store(2);
    m_iSaveMode.store(CProjectFile::kSaveMode);

    CProjectFile::SSave request;
    request.bPostProcessing = postProcessingStage;
    request.iSaveMode = CProjectFile::kSaveMode;
    request.bSaveTimeline = false;
    request.iUndoLevel = level;
    request.strUndoFolder = m_strUndoFolder;
    request.vecParticipants = Participants();
    const CProjectFile::ESave result =
        CUndoPoint::Save(CUndoPoint::Folder(m_strUndoFolder, level), request, pictures, nullptr, problem);

    MP_UI_SetBufferCompressionMode(compression);
    MP_UI_SetUseMultithreadingMode(multithreading);
    MP_UI_SetSaveTimeLineMode(saveTimeline);
    // A failed point replaced nothing: the folder holds an older point (or none), which is no point of
    // this document, and the level stays.
    if (result != CProjectFile::ESave::Saved)
        return false;
    SetUndoLevel(level);
    return true;
}

bool CDocument::OpenProject(const CProjectFile::SCheck& check, bool* complete)
{
    m_iSaveMode.store(check.iSaveMode);
    std::printf("Loading with Mode: %d\n", check.iSaveMode);
    std::fflush(stdout);
    GuardSeries();
    ReleaseSeries();
    bool whole = false;
    {
        const std::shared_ptr<void> progress = OpenProgress(1, 0);
        IHostServices* host = HostServices();
        host->OpenCategory(10, false);
        host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt laden"));
        host->AddProgress(10, 0.001f);
        CExposureSeries* series = new CExposureSeries();
        AdoptSeries(series);
        whole = CProjectFile::Load(m_strProjectPath, Participants());
    }
    if (complete)
        *complete = whole;
    ApplyMergeMethod();
    if (m_pSeries->m_vecExposures.isEmpty())
        return false;
    m_pSeries->HasStateChanged(true);
    MergeNow(false);
    // The series made above holds the project's frames now.
    emit seriesChanged(m_pSeries);
    return true;
}
