/*
 * Runs image jobs, one CAlignmentThread object each, on threads of their own or on the engine's
 * task pool. The caller gets a job from Enqueue(), fills in its fields and calls Process(), which
 * returns once the jobs are done. Work() is the single body of a job whichever way it is run: it
 * picks the operation by m_eType and leaves results in the job's members. Those must be read
 * before DestroyThreads(), which deletes the jobs. The static counters of running jobs are shared
 * by all schedulers.
 */
#include "series/CAlignmentThread.h"

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "exposure/CImageLoader.h"
#include "align/MP_align.h"
#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_deghost.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_calc_hdr_weights.h"
#include "load/MP_compress.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "kernels/MP_kernels.h"
#include "sampling/MP_zoom.h"

// Counted inside Work(), so jobs on the task pool or run in the calling thread count like those
// with their own thread.
std::atomic<int> CAlignmentThread::sm_iRunning{0};
std::atomic<int> CAlignmentThread::sm_iPeakRunning{0};
std::function<void(CAlignmentThread*)> CAlignmentThread::sm_testHook;
std::atomic<int> CAlignmentScheduler::sm_iFailStartsForTesting{0};

CAlignmentThread::CAlignmentThread() = default;

void CAlignmentThread::run()
{
    Work();
}

void CAlignmentThread::Work()
{
    const int running = ++sm_iRunning;
    int peak = sm_iPeakRunning.load();
    // A failed exchange reloads peak, so the loop ends when another thread has stored a higher
    // value. With 3 running and a peak of 2, a peak of 4 stored meanwhile stops the loop and
    // stays.
    while (running > peak && !sm_iPeakRunning.compare_exchange_weak(peak, running))
    {
    }
    if (sm_testHook)
        sm_testHook(this);

    // A type without a case does nothing, and so do the exposure jobs without an exposure; such a
    // job still counts as done, or Process() would wait for it forever.
    switch (m_eType)
    {
    case eSCROLL:
        AlignScroll();
        break;
    case eDETAIL:
        m_iResult = MP_UI_buildAlignmentDetail(m_pWorkBuffer, m_pSource, m_pTarget, m_iWidth, m_iHeight,
                                               m_iInterpolation, m_fQuality, m_fRadius, m_fFactor, m_iSteps,
                                               &m_fCongruenceBefore, &m_fCongruenceAfter, m_pReferenceBitmap);
        break;
    case eMICRO_DETAIL:
        m_iResult = MP_UI_buildAlignmentMicroDetail(m_pWorkBuffer, m_pSource, m_pTarget, m_iWidth, m_iHeight,
                                                    m_iInterpolation, &m_fCongruenceBefore, &m_fCongruenceAfter,
                                                    m_pReferenceBitmap);
        break;
    case eCROP:
        if (m_pExposure)
            m_pExposure->Resize(m_iX1, m_iY1, m_iX2, m_iY2, false);
        break;
    case eCROP_AND_PREVIEW:
        if (m_pExposure)
            m_pExposure->Resize(m_iX1, m_iY1, m_iX2, m_iY2, true);
        break;
    case ePREVIEW:
    case ePREVIEW_AFTER_LOAD:
        RebuildPreview();
        break;
    case eWEIGHT_SMOOTH:
        // m_iFlag 1 asks for joined rows whatever the engine's panorama setting says.
        m_iResult = MP_smoothWeightMapHorVer(static_cast<unsigned>(m_iWidth), static_cast<unsigned>(m_iHeight),
                                             m_pSource, m_pTarget, 2, m_pParams,
                                             m_iFlag != 0 || MP_UI_GetPanoramaMode() != 0);
        break;
    case eFUSION:
        MP_UI_calcHDRfusionIntegral(m_pHDRData, m_iFirstRow, m_iLastRow);
        break;
    case eNORMALIZE:
        MP_UI_normalizeWeightmaps(m_pHDRData, m_iFirstRow, m_iLastRow, m_iFlag);
        break;
    case eLUMINANCE_MAP:
        MP_UI_calcHDRLuminanceMap(m_pHDRData, m_iFirstRow, m_iLastRow);
        break;
    case eDEGHOST_BLUR:
    {
        // The two 2s are the byte counts of a sample in and out; size and passes come from the block.
        int16_t* map = reinterpret_cast<int16_t*>(m_pWeightMap);
        // The map is both source and target, so it is blurred in place. The choice follows the
        // painter's panorama setting, not the engine's one that eWEIGHT_SMOOTH reads.
        if (MP_UI_GetPainterPanoramaMode() == 1)
            MP_BlurSignedShortBufferNoClip(m_iWidth, m_iHeight, map, map, 2, 2, m_pParams);
        else
            MP_BlurSignedShortBuffer(m_iWidth, m_iHeight, map, map, 2, 2, m_pParams);
        break;
    }
    case eDEGHOST:
        m_iResult = MP_CalcDeGhost(m_iWidth2, m_iHeight2, m_iWidth, m_iHeight, m_pTarget, m_pReferenceBitmap,
                                   m_fIntensity, reinterpret_cast<int16_t*>(m_pWeightMapPreview),
                                   reinterpret_cast<int16_t*>(m_pWeightMap));
        break;
    case eOPTIMIZE_EXPOSURE:
        m_iResult = MP_UI_OptimizeSingleExpose(m_iWidth, m_iHeight, m_iWidth2, m_iHeight2, m_pSource, m_pTarget,
                                               m_fLuminance, m_fTargetLuminance, m_pSourcePreview);
        break;
    case eSAVE_BUFFERS:
        SaveBuffers();
        break;
    case eLOAD_BUFFERS:
        LoadBuffers();
        break;
    case eROTATE_LEFT:
        if (m_pExposure)
            m_pExposure->RotateLeft();
        break;
    case eROTATE_RIGHT:
        if (m_pExposure)
            m_pExposure->RotateRight();
        break;
    case eMIRROR:
        if (m_pExposure)
            m_pExposure->Mirror();
        break;
    case eFLIP:
        if (m_pExposure)
            m_pExposure->Flip();
        break;
    case eROTATE:
        AlignRotateOrZoom(false);
        break;
    case eZOOM:
        AlignRotateOrZoom(true);
        break;
    case eLOAD_IMAGE:
        m_pBitmap = LoadImageToFiBitmap(m_strFile, &m_fPreviewLuminance);
        break;
    case eALIGN_ALL:
        m_iX1 = 0;
        m_iY1 = 0;
        m_iX2 = m_iWidth;
        m_iY2 = m_iHeight;
        // Scrolls twice, then rotates, then zooms. Each step sets m_iResult anew, so the job ends
        // with the zoom's.
        AlignScroll();
        AlignScroll();
        AlignRotateOrZoom(false);
        AlignRotateOrZoom(true);
        break;
    case eSAVE_DATA:
    case eLOAD_DATA:
        DataBuffer(m_eType == eSAVE_DATA);
        break;
    default:
        break;
    }
    // Runs in the thread that did the work and before m_bDone is set, so a job is not reported
    // done while its callback is still at work.
    if (m_fnAfterWork)
        m_fnAfterWork();
    --sm_iRunning;
    m_bDone = true;
}

void CAlignmentThread::AlignScroll()
{
    // The rectangle is passed by address and starts as the whole picture on each call, so nothing
    // is carried over from an earlier step.
    m_iX1 = 0;
    m_iY1 = 0;
    m_iX2 = m_iWidth;
    m_iY2 = m_iHeight;
    m_iResult = MP_UI_buildAlignmentScroll(m_pWorkBuffer, m_pSource, m_pTarget, m_iWidth, m_iHeight,
                                           &m_fCongruenceBefore, m_fQuality, m_fRadius, &m_fCongruenceAfter, &m_iX1,
                                           &m_iY1, &m_iX2, &m_iY2, m_pReferenceBitmap);
}

void CAlignmentThread::AlignRotateOrZoom(bool zoom)
{
    m_iX1 = 0;
    m_iY1 = 0;
    m_iX2 = m_iWidth;
    m_iY2 = m_iHeight;
    if (zoom)
        m_iResult = MP_UI_buildAlignmentZoom(m_iPass, m_pWorkBuffer, m_pSource, m_pTarget, m_iWidth, m_iHeight,
                                             m_iInterpolation, &m_fCongruenceBefore, &m_fCongruenceAfter, &m_iX1,
                                             &m_iY1, &m_iX2, &m_iY2, m_pReferenceBitmap);
    else
        m_iResult = MP_UI_buildAlignmentRotate(m_iPass, m_pWorkBuffer, m_pSource, m_pTarget, m_iWidth, m_iHeight,
                                               m_iInterpolation, &m_fCongruenceBefore, &m_fCongruenceAfter, &m_iX1,
                                               &m_iY1, &m_iX2, &m_iY2, m_pReferenceBitmap);
}

void CAlignmentThread::RebuildPreview()
{
    CExposure* e = m_pExposure;
    if (!e)
        return;
    const float w = static_cast<float>(e->m_uiWidth);
    const float h = static_cast<float>(e->m_uiHeight);
    const float pw = static_cast<float>(e->m_uiPreviewWidth);
    const float ph = static_cast<float>(e->m_uiPreviewHeight);
    // The picture and the manual weight map are scaled independently; either is skipped when its
    // full-size or its preview buffer is absent.
    if (e->m_pusBuffer && e->m_pusPreviewBuffer)
        MP_UI_zoomPreviewPicture(e->m_pusBuffer, e->m_pusPreviewBuffer, pw, ph, pw, w, h, 0.0f, 0.0f, w, h);
    if (e->m_psManualWeightMap && e->m_psPreviewManualWeightMap)
        MP_UI_zoomPreviewWeightmapInterpolateLowQuantize(e->m_psManualWeightMap, e->m_psPreviewManualWeightMap, pw,
                                                         ph, pw, w, h, 0.0f, 0.0f, w, h);
}

void CAlignmentThread::SaveBuffers()
{
    CExposure* e = m_pExposure;
    if (!e)
        return;
    // Widened before multiplying: 70000 x 70000 pixels are 4.9 billion, beyond 32 bits. A pixel
    // takes 6 bytes in the image and 2 in the weight map, so 6000 x 4000 gives files of
    // 144,000,000 and 48,000,000 bytes before packing.
    const qint64 pixels = static_cast<qint64>(e->m_uiWidth) * e->m_uiHeight;
    const bool compress = MP_UI_GetBufferCompressionMode() != 0;
    // A file that cannot be written fails the job; the first one is kept with its reason.
    const auto write = [this](const void* data, qint64 length, const QString& file, bool packed)
    {
        QString problem;
        if (!CExposureSeries::WriteDataBuffer(static_cast<const char*>(data), length, file, packed, &problem))
            return;
        m_iResult |= 1;
        if (m_strFailedFile.isEmpty())
        {
            m_strFailedFile = file;
            m_strFailure = problem;
        }
    };
    // A synthetic exposure's image is not stored, and LoadBuffers() skips it in the same way; its
    // weight map is stored like any other.
    if (!e->m_bSynthetic)
    {
        const int w = static_cast<int>(e->m_uiWidth);
        const int h = static_cast<int>(e->m_uiHeight);
        // A transform that fails leaves the image as it was: it is then stored raw, which loading tells
        // from the file.
        const bool transformed =
            compress && MP_UI_ConvertToCompress(reinterpret_cast<uint16_t*>(e->m_pusBuffer), w, h, m_iSaveMode) == 0;
        write(e->m_pusBuffer, pixels * 6, m_strImageFile, transformed);
        // The transform changed the live image in place, so it is undone after the write, even
        // when the write failed. Without this the exposure would go on holding transformed
        // samples.
        if (transformed)
            MP_UI_ConvertFromCompress(reinterpret_cast<uint16_t*>(e->m_pusBuffer), w, h, m_iSaveMode);
    }
    // The weight map is packed without the sample transform, so loading it needs no conversion
    // afterwards.
    write(e->m_psManualWeightMap, pixels * 2, m_strWeightFile, compress);
}

void CAlignmentThread::LoadBuffers()
{
    CExposure* e = m_pExposure;
    if (!e)
        return;
    const qint64 pixels = static_cast<qint64>(e->m_uiWidth) * e->m_uiHeight;
    if (!e->m_bSynthetic)
    {
        const int how =
            CExposureSeries::LoadDataBuffer(reinterpret_cast<char*>(e->m_pusBuffer), pixels * 6, m_strImageFile);
        // Only an image found compressed was transformed before it was written. Undoing that takes
        // the same m_iSaveMode as the save used.
        if (how == CExposureSeries::eDataCompressed)
            MP_UI_ConvertFromCompress(reinterpret_cast<uint16_t*>(e->m_pusBuffer), static_cast<int>(e->m_uiWidth),
                                      static_cast<int>(e->m_uiHeight), m_iSaveMode);
        else if (how == CExposureSeries::eDataMissing)
            m_iResult |= 1;
    }
    // Cleared before the map is read, because the file may bring weights that are not zero.
    e->m_bManualMapZero = false;
    if (CExposureSeries::LoadDataBuffer(reinterpret_cast<char*>(e->m_psManualWeightMap), pixels * 2,
                                        m_strWeightFile) == CExposureSeries::eDataMissing)
        m_iResult |= 1;
}

// Moves one plain buffer to or from m_strFile. A missing buffer or a negative size fails the job
// by setting bit 0 of m_iResult, as a failed transfer does; a width or height of 0 passes as
// length 0.
void CAlignmentThread::DataBuffer(bool save)
{
    // Sizes in 64 bits; a negative factor cannot describe a buffer.
    if (!m_pWorkBuffer || m_iWidth < 0 || m_iHeight < 0 || m_iBytesPerPixel < 0)
    {
        m_iResult |= 1;
        return;
    }
    const qint64 length = static_cast<qint64>(m_iWidth) * m_iHeight * m_iBytesPerPixel;
    if (save)
    {
        if (CExposureSeries::SaveDataBuffer(reinterpret_cast<const char*>(m_pWorkBuffer), length, m_strFile))
            m_iResult |= 1;
    }
    else if (CExposureSeries::LoadDataBuffer(reinterpret_cast<char*>(m_pWorkBuffer), length, m_strFile) ==
             CExposureSeries::eDataMissing)
        m_iResult |= 1;
}

// ---------------------------------------------------------------------------------------------------

CAlignmentScheduler::CAlignmentScheduler(int)
    : m_iThreadLimit(MP_UI_GetUseMultithreadingMode() ? 32 : 1)
{
}

CAlignmentScheduler::~CAlignmentScheduler()
{
    DestroyThreads();
}

// The scheduler owns the job; the pointer is for filling in its fields before Process() and
// reading results after it, and ends with DestroyThreads().
CAlignmentThread* CAlignmentScheduler::Enqueue(EAlignmentType type)
{
    CAlignmentThread* job = new CAlignmentThread();
    job->m_eType = type;
    m_vecThreads.append(job);
    return job;
}

// True for an empty list, so Process() returns at once when nothing was queued.
bool CAlignmentScheduler::AllFinished() const
{
    for (const CAlignmentThread* job : m_vecThreads)
    {
        if (!job->Done())
            return false;
    }
    return true;
}

namespace
{
// The merge's row bands: engine work that takes no lock, submits no tasks and shares nothing between
// bands but what it merges under its own mutex. These run on the engine's task pool.
bool RunsOnTaskPool(EAlignmentType type)
{
    return type == eFUSION || type == eNORMALIZE || type == eLUMINANCE_MAP;
}

// Calls Work() directly on a pool thread. The job's own QThread is never started, so only Done()
// tells that it has finished.
void RunJobTask(TaskFuncParams p)
{
    static_cast<CAlignmentThread*>(p.ptr_a)->Work();
}
} // namespace

// Runs the jobs that are not done yet and returns when all are. The caller is blocked meanwhile,
// and further jobs can be queued for a later call.
void CAlignmentScheduler::Process()
{
    bool pool = m_iThreadLimit > 1 && !m_vecThreads.isEmpty();
    // One job of another kind sends the whole batch to separate threads, because the pool path
    // holds the engine lock until its tasks have ended, and a job needing that lock would never
    // get it.
    for (const CAlignmentThread* job : m_vecThreads)
        pool = pool && RunsOnTaskPool(job->m_eType);
    if (pool)
    {
        MP::EngineLock lock;
        for (CAlignmentThread* job : m_vecThreads)
        {
            if (job->Done())
                continue;
            TaskFuncParams tp;
            tp.ptr_a = job;
            CKernelThreads::AddTask(RunJobTask, tp);
        }
        CKernelThreads::WaitTasks();
        return;
    }
    // Each pass starts one wave up to the limit and waits for it. With a limit of 32, 70 jobs run
    // as 32, 32 and 6; with a limit of 1 they run one after another in queue order.
    while (!AllFinished())
    {
        int started = 0;
        for (CAlignmentThread* job : m_vecThreads)
        {
            if (m_iThreadLimit > 0 && started >= m_iThreadLimit)
                break;
            if (job->Done() || job->isRunning())
                continue;
            bool failed = false;
            int pending = sm_iFailStartsForTesting.load();
            // The exchange uses up one forced failure at most; if another scheduler changed the
            // count in between, this job starts normally.
            if (pending > 0 && sm_iFailStartsForTesting.compare_exchange_strong(pending, pending - 1))
                failed = true;
            else
            {
                job->start(QThread::InheritPriority);
                // A short job may have ended before this check, so a thread that is not running
                // counts as failed only if it has neither finished nor done its work. Otherwise
                // the job would be run twice.
                failed = !job->isRunning() && !job->isFinished() && !job->Done();
            }
            // A thread that cannot start does its job here, so the wave still ends.
            if (failed)
                job->Work();
            ++started;
        }
        for (CAlignmentThread* job : m_vecThreads)
        {
            if (job->isRunning())
                job->wait();
        }
    }
}

void CAlignmentScheduler::DestroyThreads()
{
    for (CAlignmentThread* job : m_vecThreads)
    {
        // Destroying a QThread that still runs is fatal, so each is waited for first; for a job
        // whose thread was never started, wait() returns at once.
        job->wait();
        delete job;
    }
    m_vecThreads.clear();
}
