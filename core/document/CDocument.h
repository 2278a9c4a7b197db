// The open document: the exposure series, the post-processing stack on screen, the change counter,
// the undo level and the project it was saved as, and the participants of its project file. It runs
// the merges of the series (the interactive ones on a worker of its own), the after-load merge, the
// renders of a stack over the merged result, the project save and load and the undo point's save. It
// knows no window: what the editor shows follows its signals, and the progress of long steps goes
// through the progress scope the editor installs (without one, a step runs without a progress window).
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVector>

#include <QHash>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "document/CMergePictures.h"
#include "postprocessing/CPostProcessingRender.h"
#include "postprocessing/CRenderQueue.h"
#include "project/CProjectFile.h"
#include "project/CProjectParticipants.h"
#include "project/CUndoPoint.h"

class CExposure;
class CExposureSeries;
class CPostProcessing;
class CProjectCommit;
struct SExposure;

class CDocument : public QObject
{
    Q_OBJECT

public:
    explicit CDocument(QObject* parent = nullptr);
    ~CDocument() override;

    // --- The series -----------------------------------------------------------------------------------
    CExposureSeries* Series() const { return m_pSeries; }
    // The series once no merge writes it: waits for a merge running on the worker first. For the
    // GUI's readers of its buffers and values (and its writers in place).
    CExposureSeries* SettledSeries() const
    {
        WaitForMerge();
        return m_pSeries;
    }
    // A series with at least one exposure.
    bool HasExposures() const;
    // Makes the series when there is none; the merge method source then fills its method.
    CExposureSeries* EnsureSeries();
    // Deletes the series (after the series guard ran) and forgets the stack on screen.
    void ReleaseSeries();
    // Takes a series over (the document owns it from now on; it must have none) and hands the series
    // back without deleting it (the document forgets it and the stack on screen).
    void AdoptSeries(CExposureSeries* series);
    CExposureSeries* TakeSeries();
    // Copies the merge method (kernel name and parameters) into the series; installed by the editor
    // (the merge dock's values), called before every merge that reads them.
    using MergeMethodSource = std::function<void(CExposureSeries& series)>;
    void SetMergeMethodSource(MergeMethodSource source) { m_fnMergeMethod = std::move(source); }
    void ApplyMergeMethod();
    // Called before the series changes from here or goes (the merge dock's de-ghosting search runs
    // over it on a worker and must have ended). GuardSeries also stops the queued renders (see
    // StopRenders): whoever rewrites or frees the series or its result buffers calls it first.
    void SetSeriesGuard(std::function<void()> guard) { m_fnSeriesGuard = std::move(guard); }
    void GuardSeries();

    // Loads the requests into the series (made when there is none) under a progress of `categories`
    // steps; false when not one exposure is in the series afterwards (the series is then released).
    bool AddImages(QVector<SExposure>& requests, quint32 categories);

    // The series' size and result buffer as the current mode shows them (the preview or the full
    // size); 0 x 0 and null without a series.
    QSize SeriesSize() const;
    unsigned short* SeriesBuffer(QSize* size) const;
    // Time before a progress window shows, in ms: small images only after half a second.
    unsigned int ProgressDelay() const;

    // --- Merging --------------------------------------------------------------------------------------
    //
    // Interactive merges (RequestMerge, RequestRefresh and the commands on single exposures in
    // real-time mode) run on the document's merge worker, off the GUI thread, without a progress
    // window: one at a time, the latest request winning. A request made while a merge runs is
    // remembered; when that merge ends its outcome is signalled (mergeFinished, on the document's
    // thread) and then the newest values are applied and merged. Whoever rewrites, frees or reads the
    // series meanwhile waits for the running merge first (WaitForMerge; StopRenders and GuardSeries
    // do). Merge and MergeNow stay synchronous for the steps that show a progress window.
    enum class EMerge
    {
        None,     // nothing to do (no series, or no change of the merge's input)
        Merged,   // merged; the result changed
        HeldBack, // a change waits for the refresh button (real-time mode off)
        Failed,   // the merge ran and failed (the former result stays)
        Queued    // handed to the merge worker: mergeFinished follows with the outcome
    };
    // Merges the series with the merge method at once: only when its state changed unless forced, and
    // only in real-time mode (else the change is held back). Waits for a merge on the worker first.
    // A call during a synchronous merge is noted and merged after it; the outcome is signalled by
    // mergeFinished.
    EMerge Merge(bool forced);
    // Asks for a merge with the newest merge method on the worker: a burst of requests merges the
    // values in hand when the event loop turns and, after it, once more with the last values.
    void RequestMerge(bool forced);
    // The refresh button: merges a change held back (real-time mode off) on the worker.
    void RequestRefresh();
    // A merge runs (on the worker or synchronously) or waits to start.
    bool IsMerging() const;
    // Blocks until the merge on the worker has ended; its outcome still arrives through the event
    // loop (or is dropped when the series was replaced meanwhile). No-op when none runs.
    void WaitForMerge() const;
    // Runs the merges asked for (the one on the worker, then the newest request) and delivers their
    // outcomes now, for callers that go on with the merged result (a stage change, a save).
    void FinishMerge();
    // A merge of the series as it is, under a progress window (also outside real-time mode).
    bool MergeNow(bool force, quint32 categories = 1, unsigned int delay = ~0u);
    // What the window shows of a merged series (its picture and histograms): asked on the GUI thread
    // when a merge is handed to the worker, which draws those pictures right after the merge.
    using MergePictureSource = std::function<SMergePictureSource()>;
    void SetMergePictureSource(MergePictureSource source) { m_fnMergePictures = std::move(source); }
    // The pictures the worker drew of the merge whose outcome mergeFinished announces now; null at any
    // other time, and for merges that drew none (the synchronous ones, a source that asked for none).
    const SMergePictures* MergePictures() const { return m_pMergePictures.get(); }
    // Tests only: called on the merge worker before each merge it runs (null: none).
    static void SetMergeWorkerHookForTesting(std::function<void()> hook);
    // Tests only: a thread waits in WaitForMerge.
    bool IsWaitingForMergeForTesting() const { return m_iMergeWaiters.load() > 0; }
    // Merges run on the worker since the document was made.
    int WorkerMergesRun() const { return m_iWorkerMergesRun.load(); }

    // --- Commands on single exposures, each followed by the merge the real-time mode asks for ----------
    // In real-time mode the merge is queued on the worker (Queued); the exposure value is applied
    // there too (the newest one for each exposure), a weight or the active flag at once when no
    // merge runs, else when the next one starts.
    EMerge SetExposureValue(CExposure* exposure, float value);
    EMerge SetGlobalWeight(CExposure* exposure, float weight);
    EMerge SetExposureActive(CExposure* exposure, bool active);
    bool RemoveExposure(CExposure* exposure);

    // --- The stack on screen and its renders -----------------------------------------------------------
    CPostProcessing* CurrentPostProcessing() const { return m_pCurrent; }
    void SetCurrentPostProcessing(CPostProcessing* stack) { m_pCurrent = stack; }
    // What a render is for: the main picture (with its histograms) or a preset's tile.
    enum class ETarget
    {
        Main,
        Tile
    };
    struct SRender
    {
        ETarget eTarget = ETarget::Main;
        QSize targetSize;         // the tile's size; the main picture takes the source's own
        bool bPreview = false;    // the preview result buffer
        bool bFromPreview = false; // render over the series' preview buffer whatever the mode
        QVector<CPostProcessingRender::SHistogram> histograms;
        // Which tile a queued tile render is for: a newer request of the same key replaces a waiting
        // one, requests of other tiles all render.
        quint64 tileKey = 0;
    };
    // Renders the stack over the series' result buffer on the calling thread and returns when it is
    // done, for callers that need the picture at once. A main picture is announced by resultReady
    // and histogramsReady. bOk false (no series, no buffer or no memory): nothing changed.
    CPostProcessingRender::SResult RenderNow(CPostProcessing& stack, const SRender& job);
    // Queues the render of a copy of the stack over the series' result buffer and returns at once:
    // the id of the request in its lane (the main picture and the tiles each have their own lane, in
    // which the latest request wins; in the tiles' lane, per tile), 0 when there is nothing to
    // render (no series or no buffer).
    // The result arrives through renderFinished (and for a main picture first through resultReady
    // and histogramsReady) on the document's thread. A main picture of another stack than the last
    // one asked for cancels that one's render: no picture of a stack that is no longer current is
    // delivered.
    quint64 SubmitRender(const CPostProcessing& stack, const SRender& job);
    // Cancels every queued and running render and waits until none runs: no result of a request
    // made before is delivered afterwards. Called before the series or its buffers are rewritten or
    // freed (through GuardSeries and the merges here).
    void StopRenders();
    // Waits until the queued renders are done and delivers their results now (for callers that must
    // see the picture before they go on).
    void FinishRenders();
    // The same for the main picture's lane alone (the tiles go on).
    void FinishMainRenders();
    // Renders the queues ran since the document was made.
    int QueuedRendersRun() const;
    // Tile renders waiting or rendering.
    int TileRendersPending() const;
    // The samples of the last full-size main picture: the post-processed picture that compare, save
    // and the histogram read. Null before the first one.
    SharedSamples ResultSamples() const { return m_pResultSamples; }
    // A result made elsewhere (a picture restored from the project) becomes the one read.
    void SetResultSamples(SharedSamples samples)
    {
        m_pResultSamples = std::move(samples);
        m_pResultBeforeRetouch.reset();
        m_pResultBeforePaint.reset();
    }
    // The same picture before the retouch tools' steps (the stencils, then the painted effects): what
    // each tool opens on. The result itself where the step did not run.
    SharedSamples ResultSamplesBeforeRetouch() const;
    SharedSamples ResultSamplesBeforePaint() const;
    // What every main picture adds after its stack (asked when its render is requested; the editor
    // installs it, null: nothing).
    using FinishSource = std::function<std::shared_ptr<const CResultFinish>()>;
    void SetFinishSource(FinishSource source) { m_fnFinish = std::move(source); }

    // --- Changes, undo level and project ------------------------------------------------------------
    int ChangeCount() const { return m_iChangeCount.load(); }
    void SetChangeCount(int count) { m_iChangeCount.store(count); }
    // One more change; signals changed().
    void NoteChange();
    // Any negative level is -1 (no undo point); signals undoLevelChanged.
    int UndoLevel() const { return m_iUndoLevel; }
    void SetUndoLevel(int level);
    // The save mode of the open project (read from any thread).
    int SaveMode() const { return m_iSaveMode.load(); }
    void SetSaveMode(int mode) { m_iSaveMode.store(mode); }
    QString ProjectPath() const { return m_strProjectPath; }
    void SetProjectPath(const QString& path) { m_strProjectPath = path; }
    bool IsExample() const { return m_bExample; }
    void SetExample(bool example) { m_bExample = example; }
    // The folder under which the undo points live ("temp<n>" below it).
    QString UndoFolder() const { return m_strUndoFolder; }
    void SetUndoFolder(const QString& folder) { m_strUndoFolder = folder; }

    // Whether leaving the document asks to save it, and whether user input is blocked while a step
    // runs. Both are document state; the engine's copies are written here for the readers there.
    // The engine's copies are where the values live (its start sets them and the engine's readers read
    // them), so both read back from there.
    bool AsksForSave() const;
    void SetAskForSave(bool ask);
    bool IsUserBlocked() const;
    void SetUserBlocked(bool blocked);

    // Participants of the project file, saved and loaded in registration order, the series last.
    void RegisterParticipant(IProject* participant) { m_participants.Register(participant); }
    void UnregisterParticipant(IProject* participant) { m_participants.Unregister(participant); }
    QVector<IProject*> Participants() const;

    // Writes the document with every participant to the project path; the undo flag, level and folder
    // come from the document, the stage (bPostProcessing) from the caller.
    // replaceOnlyConfirmed: a project file at the name is replaced only when it is `confirmed`
    // (CProjectFile::SSave), else the save is Taken.
    CProjectFile::ESave SaveProject(bool postProcessingStage, QString* failedPath = nullptr,
                                    bool replaceOnlyConfirmed = false, MP::SFileId confirmed = MP::SFileId());
    // Reads the checked project at the project path into a new series and merges it; false when no
    // exposure came (the series is then released). *complete: every participant restored all it had.
    bool OpenProject(const CProjectFile::SCheck& check, bool* complete);
    // Writes the document as the next undo point below the undo folder, with its pictures, in one
    // commit, without copies of the other points; the project path stays. On success the undo level
    // is the new point's, else it is as it was. True when it was written; otherwise *problem (when
    // given) says why in the user's language.
    bool SaveUndoPoint(bool postProcessingStage, const CUndoPoint::SPictures& pictures, QString* problem = nullptr);

    // A progress window for a long step: the editor installs a factory; the returned object keeps the
    // window open while it lives.
    using ProgressFactory = std::function<std::shared_ptr<void>(quint32 categories, unsigned int delayMs)>;
    void SetProgressFactory(ProgressFactory factory) { m_fnProgress = std::move(factory); }
    std::shared_ptr<void> OpenProgress(quint32 categories, unsigned int delayMs) const;

    // The stage the series' pictures are shown for: the HDR stage shows them through the gamma view
    // (when that option is on), post-processing without it. The engine's value follows without
    // waiting for a render that holds the engine: that render keeps its value, the next one sees it.
    void SetHDRStageView(bool hdrStage);
    bool IsHDRStageView() const { return m_bHDRStageView; }
    // Whether loading RAW files develops them as on a load the user started (the RAW window's dialog
    // and its light optimisation); a start message of a later instance may load without. AddImages
    // hands the value to the engine for the load's time and restores the former, neither time waiting
    // for a render that holds the engine.
    void SetRawDevelopmentOnLoad(bool develop) { m_bRawDevelopmentOnLoad = develop; }
    bool RawDevelopmentOnLoad() const { return m_bRawDevelopmentOnLoad; }

signals:
    // The change counter went up.
    void changed();
    // A merge ended (or was held back).
    void mergeFinished(CDocument::EMerge result);
    // A merge of an edit was asked for (RequestMerge): the edit is a change of the document already,
    // before its merge has started (a save merges it first).
    void mergeRequested();
    // A main picture was rendered: the picture and the histograms asked for, in their order.
    void resultReady(const QImage& image);
    void histogramsReady(const QVector<QImage>& histograms);
    // A main picture's optimisation assistant measured its optima (only when it ran).
    void optimizerEstimated(const SOptimizerEstimate& estimate);
    // A queued render ended: the request's id in its lane (SubmitRender), what it was for and the
    // result (bOk false: no memory; the former picture stays). Not sent for cancelled requests.
    void renderFinished(quint64 id, CDocument::ETarget target, const CPostProcessingRender::SResult& result);
    void undoLevelChanged(int level);
    // The series was made, replaced or released.
    void seriesChanged(CExposureSeries* series);

private:
    void RunRequestedMerge();
    // The worker's side of the merges.
    struct SMergeJob;
    void StartWorkerMerge(bool forced, bool refresh);
    void MergeWorkerLoop();
    void WorkerMergeDone(quint64 ticket, EMerge result, std::shared_ptr<const SMergePictures> pictures);
    void RememberStateOnce();
    void ApplyPendingEdits(bool withValues);
    void ForgetMergeRequests();
    // The request of a render job; false when there is nothing to render.
    bool MakeRequest(const SRender& job, CPostProcessingRender::SRequest* request) const;
    // What every main picture does once rendered: keeps its samples and announces it.
    void ShowMainResult(const CPostProcessingRender::SResult& result, bool preview);
    void QueuedRenderDone(ETarget target, quint64 id, int tag, const CPostProcessingRender::SResult& result);

    CExposureSeries* m_pSeries = nullptr;
    // The renders' working buffers, kept between renders so a slider drag takes no fresh memory.
    std::shared_ptr<CRenderBuffers> m_pRenderBuffers = std::make_shared<CRenderBuffers>();
    SharedSamples m_pResultSamples;
    SharedSamples m_pResultBeforeRetouch;
    SharedSamples m_pResultBeforePaint;
    FinishSource m_fnFinish;
    // The lanes of the queued renders; the main lane knows the stack it rendered last.
    CRenderQueue m_MainQueue;
    CRenderQueue m_TileQueue;
    const CPostProcessing* m_pQueuedMainStack = nullptr;
    CPostProcessing* m_pCurrent = nullptr;
    std::atomic<int> m_iChangeCount{0};
    std::atomic<int> m_iSaveMode{CProjectFile::kSaveMode};
    int m_iUndoLevel = -1;
    QString m_strProjectPath;
    QString m_strUndoFolder;
    bool m_bExample = false;
    bool m_bHDRStageView = false;
    bool m_bRawDevelopmentOnLoad = true;
    CProjectParticipants m_participants;
    MergeMethodSource m_fnMergeMethod;
    MergePictureSource m_fnMergePictures;
    std::shared_ptr<const SMergePictures> m_pMergePictures;
    std::function<void()> m_fnSeriesGuard;
    ProgressFactory m_fnProgress;
    // The merge requests: running, one waiting for the next turn of the event loop, forced.
    bool m_bMergeRunning = false;
    bool m_bMergeRequested = false;
    bool m_bMergeQueued = false;
    bool m_bMergeForced = false;
    bool m_bRefreshRequested = false;
    // The series' state was remembered before an edit written at once (no merge ran): the next merge
    // compares with it instead of remembering anew.
    bool m_bStateRemembered = false;
    // Exposure edits waiting for the next merge (the newest value for each exposure).
    QHash<CExposure*, float> m_PendingValues;
    QHash<CExposure*, float> m_PendingWeights;
    QHash<CExposure*, bool> m_PendingActive;
    // The merge worker: one job at a time; the ticket of the job on it (0: none), a job's outcome is
    // dropped when the series was replaced since it started (the generation).
    mutable std::mutex m_MergeMutex;
    mutable std::condition_variable m_MergeWake;
    mutable std::condition_variable m_MergeIdle;
    std::function<void()> m_fnWorkerJob;
    bool m_bWorkerBusy = false;
    bool m_bWorkerStop = false;
    mutable std::atomic<int> m_iMergeWaiters{0};
    std::atomic<int> m_iWorkerMergesRun{0};
    quint64 m_uiWorkerTicket = 0;
    quint64 m_uiNextTicket = 1;
    quint64 m_uiSeriesGeneration = 0;
    quint64 m_uiJobGeneration = 0;
    std::thread m_MergeWorker;
};

Q_DECLARE_METATYPE(CDocument::ETarget)
