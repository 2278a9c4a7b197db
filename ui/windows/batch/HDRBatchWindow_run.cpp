// The batch window's run: the start request, the job the worker runs from, the worker, cancel and the
// end of a run; the resort mode's copy run and its name mask.
#include "windows/batch/HDRBatchWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalBlocker>

#include "batch/CBatchFiles.h"
#include "batch/CBatchRun.h"
#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "services/CDialogAnswerer.h"
#include "kit/HDRProgressThread.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "settings/CDocumentSettings.h"
#include "settings/SafeFiles.h"
#include "windows/batch/HDRBatchExposureWidget.h"

namespace
{
// A dot, a slash and a backslash are not in this set, so a cleaned mask can neither bring its own
// extension nor lead into another folder.
const char kBatchRunMaskCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #&$";
const char kBatchRunDefaultMask[] = "Name_###_##";

// QFileInfo would resolve a relative path against the process's working directory, so such text is
// turned down even when a folder of that name exists there.
bool BatchRunValidTarget(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && !info.isRelative() && info.isDir();
}
} // namespace

void HDRBatchPreviewsThread::run()
{
    // The thread computes nothing itself: it emits row numbers, which arrive queued in the
    // window's thread, where calculatePreview() may touch the widgets. m_bStop is read before each
    // emit, so a stop takes effect within one step.
    for (unsigned int i = 0; i < m_uiNumPreviews && !m_bStop.load(); ++i)
        emit calculatePreview(i);
}

void HDRBatchProcessThread::run()
{
    // The raw pointer holds for the whole run because batchProcessFinished() waits for this thread
    // before it resets m_pRunJob.
    const BatchRun::SJob* job = m_pBatchWindow->m_pRunJob.get();
    if (!job)
        return;
    HDRBatchWindow* window = m_pBatchWindow;
    BatchRun::SHooks hooks;
    hooks.cancelled = [window] { return window->m_bCancelRequested.load(); };
    // Emitted from the worker, so disableBatchExposure() runs later in the GUI thread. It takes i
    // as an index into m_BatchExposures, which MakeRunJob() keeps aligned with the job's rows.
    hooks.rowDone = [this](int i) { emit removeBatchExposure(static_cast<quint32>(i)); };
    if (window->m_fnRunStageForTesting)
        hooks.stage = window->m_fnRunStageForTesting;
    BatchRun::Run(*job, hooks, &window->m_RunSummary);
}

void HDRBatchWindow::startClicked()
{
    if (m_pProcessThread)
        return;
    // A scan under way may still bring rows: the start then waits for it instead of asking again.
    if (m_strSourcePath.isEmpty() || (getNumVisibleBatchExposures() == 0 && !m_bLoading))
    {
        selectSource();
        if (m_strSourcePath.isEmpty())
            return;
    }
    if (!BatchRunValidTarget(m_pTargetLineEdit->text()))
    {
        selectTarget();
        if (!BatchRunValidTarget(m_pTargetLineEdit->text()))
            return;
    }
    QMutexLocker lock(&m_Mutex);
    // The request outlives this call: while a scan or a preview round is under way, the run is
    // started later by previewsThreadFinished(), or the request is dropped by
    // startPreviewCalculation() when there are no rows. In the direct case m_Mutex stays locked
    // through startBatchProcess().
    m_bStartRequested = true;
    if (m_bLoading || !m_bPreviewsDone)
    {
        m_pStartButton->setEnabled(false);
        m_pStartButton->setText(tr("starte..."));
        return;
    }
    startBatchProcess();
}

std::unique_ptr<BatchRun::SJob> HDRBatchWindow::MakeRunJob()
{
    auto job = std::make_unique<BatchRun::SJob>();
    // A removed row is a null pointer and still yields an empty entry. With rows A, null and B the
    // job has three entries and B keeps index 2, so an index taken from the job meets the right
    // widget.
    for (HDRBatchExposureWidget* row : m_BatchExposures)
    {
        BatchRun::SRow entry;
        if (row)
        {
            // This has to happen while the series exists: startBatchProcess() deletes it right
            // after the job is made.
            if (row->m_pExposureSeries)
                row->RememberFilePaths();
            entry.files = row->m_FilePaths;
            entry.strTitle = row->title();
            entry.bChecked = row->isChecked() && row->m_pExposureSeries && !entry.files.isEmpty();
        }
        job->rows.append(entry);
    }
    job->strTarget = m_pTargetLineEdit->text();
    job->strExtension = m_pFormatComboBox->currentData().toString();
    job->iHDRMode = m_iHDRMode;
    job->merge = m_pOperatorDock ? m_pOperatorDock->TakeMergeSettings() : DocumentSettings()->Merge();
    BatchRun::TakeDocumentSettings(job.get(), m_pPanoramaCheckBox->isChecked());
    // A new token for each job, so a cancel of an earlier run cannot stop this one.
    job->pCancel = std::make_shared<MP::CancelToken>();
    if (m_iHDRMode == 0 && m_pPPPresetComboBox->currentIndex() >= 0 && m_pPresetsDock)
    {
        job->iPresetIndex = static_cast<int>(s_uiCurrentPPPresetIdx);
        if (s_uiCurrentPPPresetIdx < static_cast<unsigned>(m_pPresetsDock->m_vPresetGroupBoxes.size()))
        {
            HDRPresetGroupBox* tile = m_pPresetsDock->GetPresetGroupBox(s_uiCurrentPPPresetIdx);
            if (tile && !tile->m_bInvalid && tile->m_pPostProcessing)
            {
                // The run's own copy: the gallery may change or reload its tile meanwhile.
                job->pPreset = std::make_shared<CPostProcessing>(*tile->m_pPostProcessing);
                job->pPreset->SetAccordingExposureSeries(nullptr);
            }
        }
    }
    return job;
}

void HDRBatchWindow::startBatchProcess()
{
    if (m_pProcessThread)
        return;
    // m_pProgressThread exists from here to batchProcessFinished(), in resort mode too, and
    // previewsThreadFinished() takes it as a sign that a run is under way.
    m_pProgressThread = new HDRProgressThread(1, 0);
    m_bCancelRequested = false;
    HDRProgressThread::OpenCategory(BatchCalc::kRunCategory, true);
    HDRProgressThread::AddMessage(BatchCalc::kRunCategory, tr("Progress Stapelverarbeitung starten"), 1);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Stapelverarbeitung"));
    // The rows hand over their files and drop their preview-size series.
    m_pRunJob = MakeRunJob();
    m_RunSummary = BatchRun::SSummary();
    for (HDRBatchExposureWidget* row : m_BatchExposures)
        if (row)
            row->DeleteExposureSeries();
    // Resort mode copies in the GUI thread and ends the run itself through batchProcessFinished(),
    // so no worker is created and the cancel button is not connected.
    if (m_pResortOnlyCheckBox->isChecked())
    {
        ResortFiles();
        return;
    }
    if (m_pProgressThread->m_pWindow)
    {
        QPushButton* cancel = m_pProgressThread->m_pWindow->EnableCancelButton(true);
        if (cancel)
            connect(cancel, &QPushButton::clicked, this, &HDRBatchWindow::progressCancelRequested);
    }
    m_pProcessThread = new HDRBatchProcessThread(this);
    // Both slots run in the GUI thread, in the order the worker posted them: the last finished
    // rows are hidden before batchProcessFinished() clears up.
    connect(m_pProcessThread, &HDRBatchProcessThread::removeBatchExposure, this, &HDRBatchWindow::disableBatchExposure);
    connect(m_pProcessThread, &QThread::finished, this, &HDRBatchWindow::batchProcessFinished);
    m_pProcessThread->start(QThread::InheritPriority);
}

void HDRBatchWindow::progressCancelRequested()
{
    // The flag answers the worker's cancelled hook, the token reaches the operation in hand. A
    // second click finds the flag set and adds no second message.
    if (m_bCancelRequested.load() || !m_pProcessThread)
        return;
    HDRProgressThread::AddMessage(BatchCalc::kRunCategory, tr("Wird abgebrochen"), 1);
    m_bCancelRequested = true;
    // The engine stops the run's operation in hand (and no other work); the run writes nothing for
    // that row.
    if (m_pRunJob && m_pRunJob->pCancel)
        m_pRunJob->pCancel->Cancel();
}

void HDRBatchWindow::batchProcessFinished()
{
    if (m_pProcessThread)
    {
        // finished() is emitted just before the thread really ends, and deleting a QThread that
        // still runs aborts the program. In resort mode there is no worker and this block is
        // passed over.
        m_pProcessThread->wait();
        delete m_pProcessThread;
        m_pProcessThread = nullptr;
    }
    delete m_pProgressThread;
    m_pProgressThread = nullptr;
    m_pRunJob.reset();
    m_bCancelRequested = false;
    // The window starts afresh for the next folder, but the format the user chose stays, and the
    // status line tells what the run did.
    const int format = m_pFormatComboBox->currentIndex();
    defaultClicked();
    m_pFormatComboBox->setCurrentIndex(format);
    SetStatus(BatchRun::SummaryText(m_RunSummary));
}

// ---------------------------------------------------------------------------------------------------
// Resort mode

QString HDRBatchWindow::CleanResortMask(const QString& text)
{
    QString cleaned = text;
    const QString allowed = QString::fromLatin1(kBatchRunMaskCharacters);
    for (QChar& c : cleaned)
        if (!allowed.contains(c))
            c = QLatin1Char('_');
    return cleaned;
}

QString HDRBatchWindow::ResortName(const QString& mask, int series, int image, const QString& sourceFileName)
{
    // The user's text is never a format: each run of "#" is replaced by its number directly.
    QString name;
    int runs = 0;
    // The first run of # takes the series number, the second the image number, later runs take 0.
    // The width pads with zeros but cuts nothing: 7 in ### gives 007, 1234 in ### gives 1234.
    const auto number = [&](int run, int width)
    {
        const int value = run == 0 ? series : run == 1 ? image : 0;
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < mask.size();)
    {
        if (mask[i] != QLatin1Char('#'))
        {
            name += mask[i++];
            continue;
        }
        int width = 0;
        while (i < mask.size() && mask[i] == QLatin1Char('#'))
        {
            ++width;
            ++i;
        }
        name += number(runs++, width);
    }
    // A mask that lacks a number gets it appended, so that the images of a series do not share one
    // name. For series 2, image 5, Trip becomes Trip_002_05 and Trip_# becomes Trip_2_05.
    if (runs == 0)
        name += QLatin1Char('_') + number(0, 3) + QLatin1Char('_') + number(1, 2);
    else if (runs == 1)
        name += QLatin1Char('_') + number(1, 2);
    const int dot = sourceFileName.lastIndexOf(QLatin1Char('.'));
    return name + (dot >= 0 ? sourceFileName.mid(dot) : sourceFileName);
}

void HDRBatchWindow::resortMaskLineEditTextChanged()
{
    // setText() would otherwise report a change again and lead back into this slot.
    const QSignalBlocker block(m_pResortMaskLineEdit);
    m_pResortMaskLineEdit->setText(CleanResortMask(m_pResortMaskLineEdit->text()));
}

void HDRBatchWindow::resortMaskResetButtonClicked()
{
    m_pResortMaskLineEdit->setText(QString());
}

void HDRBatchWindow::resortMaskDefaultButtonClicked()
{
    m_pResortMaskLineEdit->setText(QString::fromLatin1(kBatchRunDefaultMask));
}

void HDRBatchWindow::ResortFiles()
{
    // The reference ends with batchProcessFinished(), which resets m_pRunJob; nothing may read the
    // job after that call.
    const BatchRun::SJob& job = *m_pRunJob;
    const int n = job.rows.size();
    const QString mask = m_pResortMaskLineEdit->text();
    const bool subfolders = m_pSubfolderPerSeriesCheckBox->isChecked();
    const bool deleteOriginals = m_pDeleteOriginalsCheckBox->isChecked();
    for (int i = n - 1; i >= 0; --i)
    {
        const BatchRun::SRow& row = job.rows[i];
        if (!row.bChecked)
            ++m_RunSummary.iSkipped;
        if (row.bChecked)
        {
            bool complete = true;
            // The last row gets series number 1: with n = 4, i = 3 gives 1 and i = 0 gives 4.
            // Unchecked rows use up a number too, so the numbers in the names may have gaps.
            const int series = n - i;
            QString folder = job.strTarget + QLatin1Char('/');
            if (subfolders)
                folder += BatchFiles::SafeFileStem(row.strTitle) + QLatin1Char('/');
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // mkdir() makes one level, so the target folder has to exist already. It also returns
            // false for a subfolder that is there from before, which is no obstacle to the copies.
            if (subfolders)
                QDir().mkdir(folder);
            for (int j = 0; j < row.files.size(); ++j)
            {
                const QString source = row.files[j].strFilePath;
                const QString fileName = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
                const QString target = folder + ResortName(mask, series, j + 1, fileName);
                // The copy is written whole under a temporary name and takes the target's name only while
                // nothing holds it (a file there, whenever it came, is never replaced): a source is
                // deleted only once its copy stands complete.
                QString problem;
                if (QFileInfo::exists(target) || SafeFiles::CopyNew(source, [&](int) { return target; }, 1, &problem).isEmpty())
                {
                    if (!problem.isEmpty())
                        SafeFiles::Report(SafeFiles::NotWrittenMessage(target, problem));
                    // The other files of the row are still tried, but one miss makes the whole row
                    // count as failed. A target that already exists leaves problem empty and so
                    // shows no message.
                    complete = false;
                    continue;
                }
                // Equal canonical paths would mean that the source and its copy are the same file,
                // and removing it would lose the image.
                if (deleteOriginals && QFileInfo(target).canonicalFilePath() != QFileInfo(source).canonicalFilePath() &&
                    QFileInfo(target).size() == QFileInfo(source).size())
                    QFile::remove(source);
            }
            ++(complete ? m_RunSummary.iWritten : m_RunSummary.iFailed);
        }
        // Removal leaves a null slot, so the indices of the rows still to come stay valid.
        removeBatchExposure(static_cast<quint32>(i));
        HDRProgressThread::AddMessage(BatchCalc::kRunCategory, 1.0f - static_cast<float>(i) / static_cast<float>(n));
    }
    HDRProgressThread::AddMessage(BatchCalc::kRunCategory, 1.0f);
    batchProcessFinished();
}
