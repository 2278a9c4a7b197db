// The batch window's scan and rows: the folder scan, the load threads in waves, the take-over of
// each loaded image into a row, the list of rows and the rows' previews.
#include "windows/batch/HDRBatchWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTimer>
#include <QVBoxLayout>

#include <QEventLoop>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "batch/CBatchFiles.h"
#include "exposure/CBatchPixels.h"
#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "kit/GUIBaseWidgets.h"
#include "views/MP_stats.h"
#include "windows/batch/HDRBatchExposureWidget.h"
#include "settings/ShownNames.h"

namespace
{
// Load threads making pixels at the same time: each holds a full-size 16-bit image meanwhile (144 MB at
// 24 megapixels), so at most three are made at once whatever the wave's size.
QSemaphore g_BatchScanPixelSlots(3);
} // namespace

HDRBatchLoadThread::HDRBatchLoadThread(const QString& path, bool fullSize) : m_strFilePath(path), m_bFullSize(fullSize)
{
}

HDRBatchLoadThread::~HDRBatchLoadThread()
{
    // run() writes m_pBitmap and m_pPixels, so they are freed only after the thread has ended.
    wait();
    UnloadBitmap();
}

void HDRBatchLoadThread::UnloadBitmap()
{
    // Both members end up null, so a second call, from the destructor after stopImageLoading() or
    // TakeOver(), frees nothing twice.
    if (m_pBitmap)
        FreeImage_Unload(m_pBitmap);
    m_pBitmap = nullptr;
    m_pPixels.reset();
}

void HDRBatchLoadThread::run()
{
    // Decoding takes no slot, so a whole wave may decode side by side; the limit of three applies
    // from the acquire below. On failure m_pBitmap is null and TakeOver() lists the file with
    // m_strRefusal, or with a general text if that is empty.
    m_pBitmap = BatchFiles::DecodeForBatch(m_strFilePath, &m_strRefusal);
    // The conversion and the preview are made here, off the GUI thread; a re-exposure target needs
    // the exposure itself, and that is left to the take-over.
    if (!m_pBitmap || m_fReExposeTarget >= 0.0f)
        return;
    g_BatchScanPixelSlots.acquire();
    const QSemaphoreReleaser slot(g_BatchScanPixelSlots);
    auto pixels = std::make_unique<SBatchPixels>();
    // Without pixels TakeOver() converts the bitmap itself, in the GUI thread.
    if (BatchPixels::Prepare(m_pBitmap, m_bFullSize, pixels.get()))
        m_pPixels = std::move(pixels);
}

// ---------------------------------------------------------------------------------------------------
// Scan and load

void HDRBatchWindow::pathChanged(const QString&)
{
    const QString text = m_pSourceLineEdit->text();
    const QFileInfo info(text);
    if (!text.isEmpty() && !info.isRelative() && info.isDir())
    {
        // An edit that ends in the folder already scanned starts nothing. An invalid path clears
        // m_strSourcePath below, so entering the same folder again after that does start a new
        // scan.
        if (text != m_strSourcePath)
        {
            m_strSourcePath = text;
            startImageLoading();
        }
        return;
    }
    stopImageLoading();
    stopPreviewCalculation();
    m_strSourcePath.clear();
    clearBatchExposures();
    m_listRefused.clear();
    m_pStatusLabel->setToolTip(QString());
    SetStatus(FolderPrompt());
}

void HDRBatchWindow::recursiveClicked()
{
    // The order counts: with the loads and the preview round stopped, neither can fill or read the
    // rows while they are deleted. The slots for extension, reload and filter come through here as
    // well.
    stopImageLoading();
    stopPreviewCalculation();
    clearBatchExposures();
    startImageLoading();
}

void HDRBatchWindow::matchModeSelected(int)
{
    // 0 groups the images by how well they match, a number n above 0 makes fixed groups of n.
    // GroupExposure() reads this static, so it is set before the new scan starts.
    s_uiNumExposuresPerSeries = m_pMatchModeComboBox->currentData().toUInt();
    stopImageLoading();
    stopPreviewCalculation();
    clearBatchExposures();
    startImageLoading();
}

void HDRBatchWindow::extensionSelected(int)
{
    recursiveClicked();
}

void HDRBatchWindow::reloadClicked()
{
    recursiveClicked();
}

void HDRBatchWindow::filterTextChanged()
{
    // The window has no filter field: the filter stays empty.
    const QString text = m_pFilterLineEdit ? m_pFilterLineEdit->text() : QString();
    if (text == m_strFilter)
        return;
    m_strFilter = text;
    recursiveClicked();
}

void HDRBatchWindow::resetFilterClicked()
{
    if (m_pFilterLineEdit)
        m_pFilterLineEdit->clear();
    filterTextChanged();
}

void HDRBatchWindow::stopClicked()
{
    // Loads not yet taken over are dropped, while the rows filled so far stay. The call also
    // clears m_bLoading; while that is set, startPreviewCalculation() returns at once.
    stopImageLoading();
    for (HDRBatchExposureWidget* row : m_BatchExposures)
        if (row)
            row->m_bReady = true;
    startPreviewCalculation(-1, -1, true);
}

void HDRBatchWindow::startImageLoading()
{
    stopImageLoading();
    m_listRefused.clear();
    m_pStatusLabel->setToolTip(QString());
    SetStatus(tr("Der Quellordner wird nach Dateien durchsucht."));
    repaint();
    // The status shows before the scan blocks. Events handled meanwhile may start a scan of their own
    // (a changed folder or grouping): that one is the scan, this one ends here.
    const unsigned scan = ++m_uiScan;
    // The scan counts as running from here: a start pressed meanwhile waits for it.
    m_bLoading = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (scan != m_uiScan)
        return;
    std::printf("LoadPath: %s\n", ShownNames::Path(m_strSourcePath).toUtf8().constData());
    std::fflush(stdout);
    // These entries are shown by their last part, and a path that ends in a slash keeps it: /a/b/
    // is listed as b/, because the search for the slash before it starts one character from the
    // end.
    QStringList undecodable;
    const QStringList paths =
        m_strSourcePath.isEmpty()
            ? QStringList()
            : BatchFiles::ScanFolder(m_strSourcePath, m_pRecursiveCheckBox->isChecked(), m_strFilter, &undecodable);
    // Files the scan cannot hand on by name are told with the files that did not load.
    for (const QString& path : undecodable)
        m_listRefused.append(
            (path.endsWith(QLatin1Char('/')) ? path.mid(path.lastIndexOf(QLatin1Char('/'), -2) + 1)
                                             : CExposure::ExtractFileName(path)) +
            QStringLiteral(": ") + tr("Der Name ist kein gültiges UTF-8; die Datei wird nicht geladen."));
    if (paths.isEmpty())
    {
        // Cleared first, because startPreviewCalculation() does nothing while a scan counts as
        // running.
        m_bLoading = false;
        SetStatus(tr("Der Quellordner enthält keine Bilddateien.") + RefusedCount());
        ShowRefused();
        // A start that waited for this scan goes on with the rows there are, or ends.
        if (m_bStartRequested)
            startPreviewCalculation(-1, -1, true);
        return;
    }
    s_uiNumExposureSeries = 0;
    // The rows merge as they fill: with the merge dock's settings of this moment.
    TakePreviewInputs();
    for (const QString& path : paths)
    {
        // The threads are only created here and started later in waves. Their place in
        // m_LoadThreads, which follows the order of the paths, is also the order of the take-over.
        auto* thread = new HDRBatchLoadThread(path, !COptions::getInstance()->m_bPreviewMode);
        connect(thread, &QThread::finished, this, &HDRBatchWindow::loadThreadFinished);
        m_LoadThreads.append(thread);
    }
    SetStatus(tr("Order wird nach Belichtungsreihen durchsucht..."));
    m_bLoading = startLoadThreads();
    if (m_bLoading)
    {
        m_pProgressBar->setValue(0);
        m_pProgressBar->setEnabled(true);
    }
}

bool HDRBatchWindow::startLoadThreads()
{
    QMutexLocker lock(&m_Mutex);
    const unsigned perSeries = m_pMatchModeComboBox->currentData().toUInt();
    // A wave is one group in fixed grouping, otherwise as many threads as the machine runs well at
    // once. Ten files in groups of 3 load in waves of 3, 3, 3 and 1.
    const int limit = perSeries != 0 ? static_cast<int>(perSeries) : std::max(1, QThread::idealThreadCount());
    int started = 0;
    for (HDRBatchLoadThread* thread : m_LoadThreads)
    {
        if (started >= limit)
            break;
        // A thread once started is either running or finished, so what is left are the files that
        // no wave has reached yet.
        if (thread->isRunning() || thread->isFinished())
            continue;
        thread->start(QThread::IdlePriority);
        ++started;
    }
    m_uiNumRunningLoads += static_cast<unsigned>(started);
    if (started > 0)
        m_vecWaves.append(started);
    return started > 0;
}

void HDRBatchWindow::stopImageLoading()
{
    {
        QMutexLocker lock(&m_Mutex);
        for (HDRBatchLoadThread* thread : m_LoadThreads)
        {
            // No finished() of a stopped scan reaches the window; a running load is waited for, never
            // killed, and what it decoded is unloaded.
            thread->blockSignals(true);
            // A load thread must not take m_Mutex in run(): this wait holds the mutex, and both
            // threads would then stand still.
            thread->wait();
            thread->UnloadBitmap();
            delete thread;
        }
        m_LoadThreads.clear();
        m_vecWaves.clear();
        m_iNextTakeOver = 0;
        m_uiNumLoaded = 0;
        m_uiNumRunningLoads = 0;
        m_bLoading = false;
    }
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
}

void HDRBatchWindow::loadThreadFinished()
{
    // startLoadThreads() locks m_Mutex again further down in the same thread, so the mutex has to
    // be a recursive one.
    QMutexLocker lock(&m_Mutex);
    if (!m_bLoading)
        return;
    // Results are taken over in file order, whichever thread of a wave ends first, so that the rows
    // come out the same on every run.
    while (m_iNextTakeOver < m_LoadThreads.size() && m_LoadThreads[m_iNextTakeOver]->isFinished())
    {
        // If the third thread of a wave ends first, the loop stops at the first, which still runs.
        // Once the first and the second are done, the third is taken over with them.
        // m_uiNumRunningLoads thus counts loads not yet taken over, not threads still at work.
        HDRBatchLoadThread* thread = m_LoadThreads[m_iNextTakeOver++];
        TakeOver(thread);
        if (m_uiNumRunningLoads > 0)
            --m_uiNumRunningLoads;
    }
    // The next wave starts when the one before it is taken over completely, so the decoded bitmaps
    // of at most one wave are held at a time.
    if (m_uiNumRunningLoads > 0)
        return;
    if (startLoadThreads())
        return;
    // The scan is done.
    if (s_uiNumExposuresPerSeries == 0)
        refreshBatchExposures();
    // Loading fills 80 percent of the bar; calculatePreview() fills the rest.
    m_pProgressBar->setValue(static_cast<int>(static_cast<float>(m_pProgressBar->maximum()) * 0.8f));
    m_bLoading = false;
    for (HDRBatchExposureWidget* row : m_BatchExposures)
        if (row)
            row->m_bReady = true;
    ShowRefused();
    startPreviewCalculation(-1, -1, true);
}

void HDRBatchWindow::ShowRefused()
{
    if (m_listRefused.isEmpty())
        return;
    QString tip = QStringLiteral("<H3><p>") + tr("Nicht geladene Dateien:") + QStringLiteral("</p></H3>");
    // The tip is rich text, and an ampersand or an angle bracket in a file name would be read as
    // markup.
    for (const QString& line : m_listRefused)
        tip += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    m_pStatusLabel->setToolTip(tip);
}

QString HDRBatchWindow::RefusedCount() const
{
    return m_listRefused.isEmpty() ? QString()
                                   : QStringLiteral(" ") + tr("(nicht geladen: %1)").arg(m_listRefused.size());
}

void HDRBatchWindow::TakeOver(HDRBatchLoadThread* thread)
{
    FIBITMAP* bitmap = thread->m_pBitmap;
    // The exposure belongs to this method until GroupExposure() takes it. If loading or conversion
    // fails, it is deleted and the file goes to the refused list.
    CExposureBatch* exposure = new CExposureBatch;
    // The load thread has made the pixels; only when it could not (or the mode changed since) is the
    // conversion made here.
    const auto prepare = [&]
    {
        if (thread->m_pPixels && BatchPixels::Fits(*exposure, *thread->m_pPixels))
        {
            ++m_iPixelsTakenOver;
            return BatchPixels::Adopt(*exposure, *thread->m_pPixels);
        }
        return exposure->Prepare(bitmap, thread->m_fReExposeTarget);
    };
    // The order matters: prepare() compares the ready pixels with an exposure that Load() has
    // already been called on, and a null bitmap reaches neither of them.
    if (!bitmap || !exposure->Load(thread->m_strFilePath, bitmap) || !prepare())
    {
        delete exposure;
        QString reason = thread->m_strRefusal;
        if (reason.isEmpty())
            reason = bitmap ? tr("Das Bild konnte nicht vorbereitet werden.") : tr("Datei konnte nicht geladen werden.");
        m_listRefused.append(CExposure::ExtractFileName(thread->m_strFilePath) + QStringLiteral(": ") + reason);
        // A refused file keeps its place in fixed groups, so that the groups after it stay whole.
        if (s_uiNumExposuresPerSeries != 0)
            GroupExposure(nullptr, nullptr);
    }
    else
        GroupExposure(exposure, bitmap);
    // The image may have joined an older row, so the full-size buffers are dropped over the whole
    // list after each file; otherwise they would add up during the scan.
    for (int i = m_BatchExposures.size() - 1; i >= 0; --i)
        if (m_BatchExposures[i] && m_BatchExposures[i]->m_pExposureSeries)
            m_BatchExposures[i]->m_pExposureSeries->RemoveFullSizeBuffer();
    // Not earlier, because GroupExposure() still reads the date and the size from the bitmap.
    thread->UnloadBitmap();
    ++m_uiNumLoaded;
    // With 5 of 10 files taken over and a maximum of 100 the bar stands at 40.
    const float part = static_cast<float>(m_uiNumLoaded) / static_cast<float>(m_LoadThreads.size());
    m_pProgressBar->setValue(static_cast<int>(static_cast<float>(m_pProgressBar->maximum()) * 0.8f * part));
}

// Takes ownership of the exposure: it ends up in a row or is deleted. A null exposure stands for a
// refused file, which has a meaning in fixed groups but is passed over when images are grouped by
// match.
void HDRBatchWindow::GroupExposure(CExposureBatch* exposure, FIBITMAP* bitmap)
{
    const unsigned n = s_uiNumExposuresPerSeries;
    if (n == 0)
    {
        if (!exposure)
            return;
        exposure->SetDateTime(bitmap);
        // Without a preview buffer the luminance is NaN, and ChooseSeriesRow() then drops the
        // exposure.
        const float luminance = exposure->m_pusPreviewBuffer
                                    ? MP_UI_GetAverageLuminanceFull(exposure->m_pusPreviewBuffer,
                                                                    static_cast<float>(exposure->m_uiPreviewWidth),
                                                                    static_cast<float>(exposure->m_uiPreviewHeight))
                                    : std::nanf("");
        const int chosen = ChooseSeriesRow(luminance, m_BatchExposures.size(),
                                           [this, exposure](int i)
                                           {
                                               HDRBatchExposureWidget* row = m_BatchExposures[i];
                                               // -1 tells ChooseSeriesRow() to pass the row over:
                                               // it was removed, has lost its series or already
                                               // holds kMaxExposures images.
                                               if (!row || !row->m_pExposureSeries ||
                                                   row->NumImages() > CExposureSeries::kMaxExposures - 1)
                                                   return -1.0f;
                                               return row->CalculateMatch(exposure);
                                           });
        if (chosen == kSeriesRowDropped)
            delete exposure;
        else if (chosen == kSeriesRowNew)
            addBatchExposureSeries(exposure);
        else if (!appendToBatchExposureSeries(chosen, exposure))
            delete exposure;
        return;
    }
    // Fixed groups of n: the newest row of the bitmap's size that holds fewer than n. A refused file
    // (no exposure) still takes its place, so that the groups after it stay whole.
    const unsigned w = exposure ? FreeImage_GetWidth(bitmap) : 0, h = exposure ? FreeImage_GetHeight(bitmap) : 0;
    for (int i = m_BatchExposures.size() - 1; i >= 0; --i)
    {
        HDRBatchExposureWidget* row = m_BatchExposures[i];
        if (!row || !row->m_pExposureSeries)
            continue;
        // Refused files count as taken places. With n = 3, one image and one refused file leave
        // room for one more, and the file after that has to look for another row.
        const int taken = row->NumImages() + row->m_iRefusedPlaces;
        if (taken >= static_cast<int>(n))
            continue;
        // A refused file has no size to compare, so the newest row with room takes it. The row is
        // unticked, since its series is incomplete.
        if (!exposure)
        {
            ++row->m_iRefusedPlaces;
            row->setChecked(false);
            return;
        }
        // A row without images, such as one opened by a refused first file, sets no size yet, so
        // an image of whatever size may be its first.
        if (row->NumImages() == 0 || (row->m_pExposureSeries->m_uiWidth == w && row->m_pExposureSeries->m_uiHeight == h))
        {
            if (!appendToBatchExposureSeries(i, exposure))
                delete exposure;
            return;
        }
    }
    if (!exposure)
    {
        // The first file of a group was refused: a row waits for the group's other images.
        HDRBatchExposureWidget* row = addBatchExposureSeries(nullptr);
        // The row is created without an image, and this place leaves room for n - 1 images in it.
        row->m_iRefusedPlaces = 1;
        row->setChecked(false);
        return;
    }
    addBatchExposureSeries(exposure);
}

int HDRBatchWindow::ChooseSeriesRow(float luminance, int rows, const std::function<float(int row)>& match)
{
    // Nearly black and nearly white frames join no series.
    if (std::isnan(luminance) || luminance < 0.01f || luminance >= 0.95f)
        return kSeriesRowDropped;
    // Frames near the ends of the range need less congruence to join.
    float best = 0.5f;
    // The match to beat starts at 0.5 and sinks as the luminance nears either end: luminance 0.9
    // gives 0.4, luminance 0.05 gives 0.35.
    if (luminance >= 0.8f)
        best = 0.5f - (luminance - 0.8f);
    else if (luminance <= 0.2f)
        best = 0.5f - (0.2f - luminance);
    int chosen = kSeriesRowNew;
    // The newest row is asked first. A match of 0.99 or more ends the search even if an older row
    // would fit better; otherwise the highest match wins, and at a tie the newer row. With best at
    // 0.5 and matches of 0.7, 0.7 and 0.6 for rows 0, 1 and 2, row 2 leads at first and row 1 is
    // chosen.
    for (int i = rows - 1; i >= 0; --i)
    {
        const float m = match(i);
        if (m < 0.0f || std::isnan(m))
            continue;
        if (m >= 0.99f)
            return i;
        if (m > best)
        {
            best = m;
            chosen = i;
        }
    }
    return chosen;
}

// ---------------------------------------------------------------------------------------------------
// The rows

void HDRBatchWindow::UpdateSeriesTitle(int count)
{
    m_pSeriesGroupBox->setTitle(m_strSeriesTitle + QStringLiteral(": %1").arg(count));
}

HDRBatchExposureWidget* HDRBatchWindow::addBatchExposureSeries(CExposureBatch* exposure)
{
    auto* row = new HDRBatchExposureWidget(m_iWindowMode, &m_PreviewInputs, m_pSeriesContainer);
    m_pSeriesLayout->addWidget(row);
    m_BatchExposures.append(row);
    ++s_uiNumExposureSeries;
    // The row must already be in the list, as appending goes by index. If it turns the exposure
    // away, the exposure is deleted but the empty row stays.
    if (exposure && !appendToBatchExposureSeries(m_BatchExposures.size() - 1, exposure))
        delete exposure;
    // Shown at once: several rows may come in one take-over, before the event loop would show them.
    row->show();
    m_pSeriesContainer->adjustSize();
    UpdateSeriesTitle(getNumVisibleBatchExposures());
    // The slots behind these signals find their row through sender(), so they work only when the
    // signal of a row calls them.
    connect(row, &HDRBatchExposureWidget::openSeriesAsProject, this, &HDRBatchWindow::contextMenuOpenSeriesAsProject);
    connect(row, &HDRBatchExposureWidget::removeSeries, this, &HDRBatchWindow::contextMenuRemoveSeries);
    connect(row, &HDRBatchExposureWidget::createNewSeries, this, &HDRBatchWindow::contextCreateNewSeries);
    connect(row, &HDRBatchExposureWidget::cutExposure, this, &HDRBatchWindow::contextMenuCutExposure);
    connect(row, &HDRBatchExposureWidget::pasteExposure, this, &HDRBatchWindow::contextMenuPasteExposure);
    connect(row, &HDRBatchExposureWidget::removeExposure, this, &HDRBatchWindow::contextMenuRemoveExposure);
    clearPreviewLabel();
    return row;
}

bool HDRBatchWindow::appendToBatchExposureSeries(int index, CExposureBatch* exposure)
{
    // A return of false leaves the exposure with the caller, who has to delete it.
    if (index < 0 || index >= m_BatchExposures.size() || !m_BatchExposures[index])
        return false;
    return m_BatchExposures[index]->AddExposureBatch(exposure);
}

void HDRBatchWindow::clearBatchExposures()
{
    m_bCancelRequested = false;
    for (int i = m_BatchExposures.size() - 1; i >= 0; --i)
    {
        if (HDRBatchExposureWidget* row = m_BatchExposures[i])
        {
            m_pSeriesLayout->removeWidget(row);
            delete row;
        }
    }
    m_BatchExposures.clear();
    m_pSeriesGroupBox->setTitle(m_strSeriesTitle);
    // These statics may still point to a row, and to a label within it, that has just been
    // deleted.
    s_pCurrentlyCutBatchExposure = nullptr;
    s_pCurrentlyCutExposureLabel = nullptr;
    clearPreviewLabel();
    m_pAllActiveButton->setEnabled(false);
    m_pAllInactiveButton->setEnabled(false);
    m_pRemoveOnePicButton->setEnabled(false);
}

void HDRBatchWindow::refreshBatchExposures()
{
    for (HDRBatchExposureWidget* row : m_BatchExposures)
        if (row && row->m_pExposureSeries)
            row->RefreshExposureSeries(true);
}

int HDRBatchWindow::getNumVisibleBatchExposures() const
{
    int n = 0;
    // isVisibleTo() asks whether the row is hidden within its container, so rows count even while
    // the window itself is not shown.
    for (HDRBatchExposureWidget* row : m_BatchExposures)
        n += row && row->isVisibleTo(m_pSeriesContainer) ? 1 : 0;
    return n;
}

int HDRBatchWindow::RowIndexOf(QObject* row) const
{
    // Null slots are skipped, so a null argument gives -1 rather than the place of a removed row.
    // The pointer is compared but not followed.
    for (int i = 0; i < m_BatchExposures.size(); ++i)
        if (m_BatchExposures[i] && m_BatchExposures[i] == row)
            return i;
    return -1;
}

// The widget is hidden and emptied but not deleted: the call may come from a signal of that same
// row, and the indices of the other rows have to stay as they are for a running worker.
void HDRBatchWindow::disableBatchExposure(quint32 index)
{
    if (index >= static_cast<quint32>(m_BatchExposures.size()) || !m_BatchExposures[static_cast<int>(index)])
        return;
    HDRBatchExposureWidget* row = m_BatchExposures[static_cast<int>(index)];
    if (row == s_pCurrentlyCutBatchExposure)
    {
        s_pCurrentlyCutBatchExposure = nullptr;
        s_pCurrentlyCutExposureLabel = nullptr;
    }
    clearPreviewLabel();
    row->setChecked(false);
    row->hide();
    row->DeleteExposureSeries();
    UpdateSeriesTitle(getNumVisibleBatchExposures());
}

// Unlike disableBatchExposure() this deletes the widget, so it must not be called from a signal of
// the row itself. The slot in the list becomes null instead of being taken out, which keeps the
// other indices valid.
void HDRBatchWindow::removeBatchExposure(quint32 index)
{
    if (index >= static_cast<quint32>(m_BatchExposures.size()) || !m_BatchExposures[static_cast<int>(index)])
        return;
    HDRBatchExposureWidget* row = m_BatchExposures[static_cast<int>(index)];
    if (row == s_pCurrentlyCutBatchExposure)
    {
        s_pCurrentlyCutBatchExposure = nullptr;
        s_pCurrentlyCutExposureLabel = nullptr;
    }
    if (s_pCurrentExposureLabel && row->isAncestorOf(s_pCurrentExposureLabel))
        clearPreviewLabel();
    m_pSeriesLayout->removeWidget(row);
    delete row;
    m_BatchExposures[static_cast<int>(index)] = nullptr;
    UpdateSeriesTitle(getNumVisibleBatchExposures());
}

void HDRBatchWindow::contextMenuOpenSeriesAsProject()
{
    const int at = RowIndexOf(sender());
    if (at >= 0)
    {
        m_BatchExposures[at]->RememberFilePaths();
        m_SeriesToOpen = m_BatchExposures[at]->m_FilePaths;
    }
    // The delay lets this slot and the row that sent the signal return before the window closes.
    QTimer::singleShot(5, this, [this] { close(); });
}

void HDRBatchWindow::contextMenuRemoveSeries()
{
    const int at = RowIndexOf(sender());
    if (at >= 0)
        disableBatchExposure(static_cast<quint32>(at));
}

void HDRBatchWindow::contextMenuCutExposure(HDRExposureLabel* label)
{
    const int at = RowIndexOf(sender());
    if (at < 0 || !label)
        return;
    // One image at a time can be marked as cut, so an earlier one is enabled again. The image
    // stays in its row until it is pasted.
    if (s_pCurrentlyCutExposureLabel)
        s_pCurrentlyCutExposureLabel->setEnabled(true);
    label->setEnabled(false);
    s_pCurrentlyCutBatchExposure = m_BatchExposures[at];
    s_pCurrentlyCutExposureLabel = label;
}

void HDRBatchWindow::contextMenuPasteExposure()
{
    const int at = RowIndexOf(sender());
    if (at < 0)
        return;
    HDRBatchExposureWidget* target = m_BatchExposures[at];
    HDRBatchExposureWidget* cutRow = s_pCurrentlyCutBatchExposure;
    HDRExposureLabel* cutLabel = s_pCurrentlyCutExposureLabel;
    // A row that is no longer in the list, or no cut at all, gives -1, and the pointer is then not
    // followed. The cut is used up here, whether the paste succeeds or not.
    const int from = RowIndexOf(cutRow);
    s_pCurrentlyCutBatchExposure = nullptr;
    s_pCurrentlyCutExposureLabel = nullptr;
    if (from < 0 || !cutLabel || cutRow == target)
        return;
    cutLabel->setEnabled(true);
    // The same rules as the menu's: a row of the same size with room.
    if (!target->m_pExposureSeries || !cutRow->m_pExposureSeries ||
        target->NumImages() >= CExposureSeries::kMaxExposures ||
        target->m_pExposureSeries->m_uiWidth != cutRow->m_pExposureSeries->m_uiWidth ||
        target->m_pExposureSeries->m_uiHeight != cutRow->m_pExposureSeries->m_uiHeight)
        return;
    CExposure* exposure = cutRow->RemoveExposureBatch(cutLabel, false);
    // The exposure has left the cut row and belongs to this method for the moment; if the target
    // turns it away, it has to be deleted here.
    if (exposure)
    {
        if (!target->AddExposureBatch(static_cast<CExposureBatch*>(exposure)))
            delete exposure;
        target->RefreshExposureSeries(true);
    }
    // A row that has lost its last image is hidden, not deleted, so from and at still name the
    // right rows for the preview round below.
    if (cutRow->NumImages() > 0)
        cutRow->RefreshExposureSeries(true);
    else
        disableBatchExposure(static_cast<quint32>(from));
    startPreviewCalculation(from, at, true);
}

void HDRBatchWindow::contextCreateNewSeries(HDRExposureLabel* label)
{
    const int at = RowIndexOf(sender());
    if (at < 0 || !label)
        return;
    HDRBatchExposureWidget* row = m_BatchExposures[at];
    label->setEnabled(true);
    // The label is about to leave its row, so a pending cut must not go on pointing to it.
    if (label == s_pCurrentlyCutExposureLabel)
    {
        s_pCurrentlyCutBatchExposure = nullptr;
        s_pCurrentlyCutExposureLabel = nullptr;
    }
    CExposure* exposure = row->RemoveExposureBatch(label, false);
    if (!exposure)
        return;
    row->RefreshExposureSeries(true);
    HDRBatchExposureWidget* added = addBatchExposureSeries(static_cast<CExposureBatch*>(exposure));
    added->m_bReady = true;
    m_pSeriesScrollArea->verticalScrollBar()->setValue(0);
    startPreviewCalculation(m_BatchExposures.size() - 1, -1, true);
}

void HDRBatchWindow::contextMenuRemoveExposure(HDRExposureLabel* label)
{
    const int at = RowIndexOf(sender());
    if (at < 0 || !label)
        return;
    HDRBatchExposureWidget* row = m_BatchExposures[at];
    if (row == s_pCurrentlyCutBatchExposure && label == s_pCurrentlyCutExposureLabel)
    {
        s_pCurrentlyCutBatchExposure = nullptr;
        s_pCurrentlyCutExposureLabel = nullptr;
        label->setEnabled(true);
    }
    row->RemoveExposureBatch(label, true);
    if (row->NumImages() == 0)
    {
        disableBatchExposure(static_cast<quint32>(at));
        return;
    }
    row->RefreshExposureSeries(true);
    startPreviewCalculation(at, -1, true);
}

// ---------------------------------------------------------------------------------------------------
// Previews

void HDRBatchWindow::startPreviewCalculation(int index1, int index2, bool recalcHDR)
{
    // During a scan the rows are still filling; loadThreadFinished() calls this again once the
    // last wave is taken over.
    if (m_bLoading)
        return;
    m_bPreviewRecalcHDR = recalcHDR;
    // Without rows no thread is started and previewsThreadFinished() does not come, so a waiting
    // start has to be settled here.
    if (m_BatchExposures.isEmpty())
    {
        SetStatus(tr("Der Quellordner enthält keine Bilddateien.") + RefusedCount());
        m_pProgressBar->setValue(0);
        QMutexLocker lock(&m_Mutex);
        m_bPreviewsDone = true;
        // A start that waited for a scan which found nothing is over.
        m_bStartRequested = false;
        m_pStartButton->setText(tr("Starten"));
        m_pStartButton->setEnabled(true);
        return;
    }
    m_pAllActiveButton->setEnabled(true);
    m_pAllInactiveButton->setEnabled(true);
    m_pRemoveOnePicButton->setEnabled(true);
    // This resets both indices to -1 and m_bPreviewsDone to false, so the indices of the new round
    // can be set only after it.
    stopPreviewCalculation();
    m_iPreviewIndex1 = index1;
    m_iPreviewIndex2 = index2;
    SetStatus(tr("Previews der gefundenen Belichtungsreihen werden erzeugt..."));
    // The merge settings and the preset of this round, taken once.
    TakePreviewInputs();
    const unsigned round = ++m_uiPreviewRound;
    m_pPreviewsThread = new HDRBatchPreviewsThread(static_cast<unsigned>(m_BatchExposures.size()));
    // Requests of a stopped round may still be queued: only the current round's are handled.
    connect(m_pPreviewsThread, &HDRBatchPreviewsThread::calculatePreview, this,
            [this, round](quint32 i)
            {
                if (round == m_uiPreviewRound)
                    calculatePreview(i);
            });
    // finished() is posted after the row requests of the same thread, so previewsThreadFinished()
    // runs when this round's previews are done.
    connect(m_pPreviewsThread, &QThread::finished, this,
            [this, round]
            {
                if (round == m_uiPreviewRound)
                    previewsThreadFinished();
            });
    m_pPreviewsThread->start(QThread::IdlePriority);
}

void HDRBatchWindow::calculatePreview(quint32 index)
{
    const int rows = m_BatchExposures.size();
    if (index >= static_cast<quint32>(rows))
        return;
    const int i = static_cast<int>(index);
    HDRBatchExposureWidget* row = m_BatchExposures[i];
    if (!row)
        return;
    ++m_iPreviewRequests;
    // Two negative indices mean the whole list. In a partial round the other rows are just counted
    // for the progress bar.
    if ((m_iPreviewIndex1 < 0 && m_iPreviewIndex2 < 0) || i == m_iPreviewIndex1 || i == m_iPreviewIndex2)
        row->CalculatePreview(m_bPreviewRecalcHDR);
    const float max = static_cast<float>(m_pProgressBar->maximum());
    // The last fifth of the bar: with a maximum of 100 and 4 rows, i = 1 gives about 80 + 20 * 2 /
    // 4 = 90.
    m_pProgressBar->setValue(static_cast<int>(max * 0.8f + max * (1.0f - 0.8f) * static_cast<float>(i + 1) /
                                                                static_cast<float>(rows)));
    if (m_fnPreviewHandledForTesting)
        m_fnPreviewHandledForTesting(index);
}

void HDRBatchWindow::previewsThreadFinished()
{
    m_pProgressBar->setValue(m_pProgressBar->maximum());
    m_iPreviewIndex1 = m_iPreviewIndex2 = -1;
    SetStatus(m_iWindowMode == 0 ? tr("Belichtungsreihen anpassen oder Berechnung starten")
                                 : tr("Bildersuche abgeschlossen"));
    if (!m_listRefused.isEmpty())
        SetStatus(m_pStatusLabel->text() + RefusedCount());
    QMutexLocker lock(&m_Mutex);
    m_bPreviewsDone = true;
    // A start pressed during the scan or the preview round goes on here. Both pointers are checked
    // because a run in resort mode has a progress thread but no process thread.
    if (m_bStartRequested && !m_pProcessThread && !m_pProgressThread)
        startBatchProcess();
}

void HDRBatchWindow::stopPreviewCalculation()
{
    m_bPreviewsDone = false;
    if (m_pPreviewsThread)
    {
        // The flag comes before wait(), so that run() leaves its loop early. The thread posts its
        // requests without waiting for the GUI thread, so the two cannot block each other here.
        m_pPreviewsThread->m_bStop = true;
        m_pPreviewsThread->wait();
        delete m_pPreviewsThread;
        m_pPreviewsThread = nullptr;
    }
    // Whatever the stopped round still had queued is ignored.
    ++m_uiPreviewRound;
    m_iPreviewIndex1 = -1;
    m_iPreviewIndex2 = -1;
}
