// The batch window: a source folder is scanned, its images load on threads of their own in waves,
// each loaded image joins a series row (thumbnails, a preview of the row's merge and look), and the
// rows' results are computed at full size. The same window is the exposure-series browser, from which
// one found series opens as the document.
#pragma once

#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

#include <FreeImage.h>

#include "batch/CBatchCalculation.h"
#include "batch/CBatchRun.h"
#include "series/CExposureSeries.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/dialogs/HDRInfoDialog.h"
#include "settings/CDocumentSettings.h"
#include "settings/SMergeSettings.h"

class CExposureBatch;
class CPostProcessing;
struct SBatchPixels;
class HDRBatchExposureWidget;
class HDRExposureLabel;
class HDRProgressThread;
class HDRBatchWindow;
class HDRPresetsDockWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace GUI
{
class CComboBox;
class QLineEditExt;
} // namespace GUI

// Decodes one file of a scan at idle priority and makes the exposure's pixels from it (the 16-bit
// conversion and the preview); the window takes both over in its GUI thread.
class HDRBatchLoadThread : public QThread
{
    Q_OBJECT
public:
    explicit HDRBatchLoadThread(const QString& path, bool fullSize = false);
    ~HDRBatchLoadThread() override;
    // Unloads a bitmap not taken over, and its pixels.
    void UnloadBitmap();

    QString m_strFilePath;
    FIBITMAP* m_pBitmap = nullptr;
    // The exposure's pixels, made beside the decoding; null when the take-over makes them itself.
    std::unique_ptr<SBatchPixels> m_pPixels;
    // The options' preview mode was off when the scan began: the pixels keep the 16-bit image.
    bool m_bFullSize = false;
    // Why the file was refused, in the user's words; empty when it loaded.
    QString m_strRefusal;
    float m_fReExposeTarget = -1.0f;

protected:
    void run() override;
};

// Paces the previews: posts one request per row to the GUI thread, which computes them in order.
class HDRBatchPreviewsThread : public QThread
{
    Q_OBJECT
public:
    explicit HDRBatchPreviewsThread(unsigned int uiNumPreviews) : m_uiNumPreviews(uiNumPreviews) {}

    unsigned int m_uiNumPreviews;
    std::atomic<bool> m_bStop{false};

signals:
    void calculatePreview(quint32 uiPreviewIdx);

protected:
    void run() override;
};

// The run: works from the job the window filled before it started (never from its widgets), and
// reports by queued signals and the progress service.
class HDRBatchProcessThread : public QThread
{
    Q_OBJECT
public:
    explicit HDRBatchProcessThread(HDRBatchWindow* window) : m_pBatchWindow(window) {}

    HDRBatchWindow* m_pBatchWindow;

signals:
    void removeBatchExposure(quint32 exp);

protected:
    void run() override;
};

// What a row's preview is calculated with: the merge settings taken from the merge dock once per
// round of previews, and the preset of the chosen tile (null: the merge is the row's look).
struct SBatchPreviewInputs
{
    SMergeSettings merge;
    CPostProcessing* pPreset = nullptr;
    // What the previews' merges and renders read instead of the document settings (null: those).
    CDocumentSettings::Snapshot settings;
    // Left and right image edges joined (the window's panorama box).
    bool bPanorama = false;
};


class HDRBatchWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock);
    ~HDRBatchWindow() override;

    void setWindowMode(int mode);
    void setHDRMode(int mode);
    int GetHDRMode() const { return m_iHDRMode; }
    void setDragDropFolder(const QString& folder) { m_strDragDropFolder = folder; }
    void clearPreviewLabel();
    void FillFormatComboBox();
    // Shows the resort rows when the resort box is checked, else the format row.
    void SetResortOptionsVisible();

    // The rows.
    HDRBatchExposureWidget* addBatchExposureSeries(CExposureBatch* exposure);
    bool appendToBatchExposureSeries(int index, CExposureBatch* exposure);
    void clearBatchExposures();
    void refreshBatchExposures();
    int getNumVisibleBatchExposures() const;
    // The title of the series group for a count of rows.
    void UpdateSeriesTitle(int count);

    // Scan and load.
    void startImageLoading();
    bool startLoadThreads();
    void stopImageLoading();
    // Places one prepared exposure into a row (automatic: a row of its own until the grouping is
    // built; fixed groups of N: the newest row of its size with room, else a new one).
    void GroupExposure(CExposureBatch* exposure, FIBITMAP* bitmap);
    // The automatic placement of a frame of average luminance L among the rows (0 .. rows - 1, by
    // creation): the row chosen, kSeriesRowNew or kSeriesRowDropped. match(i) is the row's congruence
    // with the frame, negative for a row that is not asked (no series, full).
    static constexpr int kSeriesRowNew = -1;
    static constexpr int kSeriesRowDropped = -2;
    static int ChooseSeriesRow(float luminance, int rows, const std::function<float(int row)>& match);

    // Previews of the rows; both indexes -1 = every row.
    void startPreviewCalculation(int index1, int index2, bool recalcHDR);
    void stopPreviewCalculation();

    // The run: its job (filled on the GUI thread from the rows and controls), the progress service
    // and the worker.
    void startBatchProcess();
    // The copy run of the resort mode, in the GUI thread.
    void ResortFiles();
    // The run's job from the window as it stands (rows' remembered files, titles, checks).
    std::unique_ptr<BatchRun::SJob> MakeRunJob();
    std::unique_ptr<BatchRun::SJob> m_pRunJob;
    // What the last run did with its rows (written by the worker, read when it has finished).
    BatchRun::SSummary m_RunSummary;
    HDRBatchProcessThread* m_pProcessThread = nullptr;
    HDRProgressThread* m_pProgressThread = nullptr;
    // Tests: told on the worker when a row's stage begins.
    std::function<void(int row, BatchCalc::EStage stage)> m_fnRunStageForTesting;
    // Counts rounds of previews; requests of an earlier round are ignored.
    unsigned m_uiPreviewRound = 0;
    HDRBatchPreviewsThread* m_pPreviewsThread = nullptr;
    // Preview requests handled (observed by tests).
    int m_iPreviewRequests = 0;
    // Tests: told on the GUI thread when a preview request has been handled.
    std::function<void(quint32 index)> m_fnPreviewHandledForTesting;
    // Exposures made from pixels their load thread made (observed by tests).
    int m_iPixelsTakenOver = 0;

    // The resort mask as names: runs of n "#" print the series number, then the image number, then 0,
    // with at least n digits; without runs "_###_##" is added, with one run "_##". The source's
    // extension (its whole name when it has none) follows.
    static QString ResortName(const QString& mask, int series, int image, const QString& sourceFileName);
    // The mask with every character outside the allowed set replaced by "_".
    static QString CleanResortMask(const QString& text);
    // The inputs of the next previews, taken from the docks (merge settings, the chosen preset tile
    // when its index is valid and its preset loaded).
    void TakePreviewInputs();

    static bool caseInsensitiveGreaterThan(const QString& a, const QString& b);

    // Files a scan refused, with their reasons ("name: reason").
    QStringList m_listRefused;

    QList<QString> m_SelectedPaths;
    QGroupBox* m_pSourceGroupBox = nullptr;
    QGroupBox* m_pProcessingGroupBox = nullptr;
    QGroupBox* m_pOutputGroupBox = nullptr;
    HDROperatorDockWidget* m_pOperatorDock = nullptr;
    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    QCheckBox* m_pRecursiveCheckBox = nullptr;
    GUI::QLineEditExt* m_pSourceLineEdit = nullptr;
    QPushButton* m_pSourceButton = nullptr;
    QString m_strSavedInfoText;
    GUI::CComboBox* m_pMatchModeComboBox = nullptr;
    QLabel* m_pFormatLabel = nullptr;
    GUI::CComboBox* m_pFormatComboBox = nullptr;
    GUI::QLineEditExt* m_pFilterLineEdit = nullptr;
    GUI::QLineEditExt* m_pTargetLineEdit = nullptr;
    QPushButton* m_pTargetButton = nullptr;
    GUI::CComboBox* m_pHDRPresetComboBox = nullptr;
    QLabel* m_pPPPresetLabel = nullptr;
    GUI::CComboBox* m_pPPPresetComboBox = nullptr;
    QCheckBox* m_pPanoramaCheckBox = nullptr;
    QCheckBox* m_pOptimizerCheckBox = nullptr;
    int m_iSavedStructureType = 0;
    // The merge dock's preset choice when the window showed, put back when it closes.
    HDROperatorDockWidget::SPresetChoice m_SavedPresetChoice;
    QString m_strSeriesTitle;
    QPushButton* m_pAllActiveButton = nullptr;
    QPushButton* m_pAllInactiveButton = nullptr;
    QPushButton* m_pRemoveOnePicButton = nullptr;
    QGroupBox* m_pSeriesGroupBox = nullptr;
    QScrollArea* m_pSeriesScrollArea = nullptr;
    QWidget* m_pSeriesContainer = nullptr;
    QVBoxLayout* m_pSeriesLayout = nullptr;
    QVarLengthArray<HDRBatchExposureWidget*, 256> m_BatchExposures;
    QLabel* m_pStatusLabel = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    std::atomic<bool> m_bCancelRequested{false};
    QPushButton* m_pDefaultButton = nullptr;
    QCheckBox* m_pResortOnlyCheckBox = nullptr;
    QLabel* m_pResortMaskLabel = nullptr;
    GUI::QLineEditExt* m_pResortMaskLineEdit = nullptr;
    QPushButton* m_pResortMaskResetButton = nullptr;
    QPushButton* m_pResortMaskDefaultButton = nullptr;
    QCheckBox* m_pDeleteOriginalsCheckBox = nullptr;
    QCheckBox* m_pSubfolderPerSeriesCheckBox = nullptr;
    QWidget* m_pResortRows = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pCloseBrowserButton = nullptr;
    QPushButton* m_pStartButton = nullptr;
    bool m_bStartRequested = false;
    QString m_strDragDropFolder;
    bool m_bLoading = false;
    QString m_strSourcePath;
    QVector<HDRBatchLoadThread*> m_LoadThreads;
    // The next load thread whose result is taken over (they are taken over in file order).
    int m_iNextTakeOver = 0;
    unsigned m_uiNumLoaded = 0;
    unsigned m_uiNumRunningLoads = 0;
    // Counts the scans started; a scan started while another waits for its status to show replaces it.
    unsigned m_uiScan = 0;
    // The sizes of the waves started by the current scan, in order (observed by tests).
    QVector<int> m_vecWaves;
    bool m_bPreviewsDone = false;
    int m_iPreviewIndex1 = -1;
    int m_iPreviewIndex2 = -1;
    QRecursiveMutex m_Mutex;
    QString m_strFilter;
    QVector<SExposure> m_SeriesToOpen;
    bool m_bPreviewRecalcHDR = true;
    int m_iWindowMode = 0;
    int m_iHDRMode = 0;
    SBatchPreviewInputs m_PreviewInputs;
    // The information dock's text when the window showed, shown again when it is done.
    QString m_strInfoDockText;
    // The settings changed at show are put back once per showing, whichever way out was taken.
    bool m_bShowStateSaved = false;

    static QLabel* s_pPreviewLabel;
    static HDRExposureLabel* s_pCurrentExposureLabel;
    static unsigned s_uiCurrentPPPresetIdx;
    static unsigned s_uiNumExposuresPerSeries;
    static unsigned s_uiNumExposureSeries;
    static bool s_bContextMenuOpen;
    static HDRBatchExposureWidget* s_pCurrentlyCutBatchExposure;
    static HDRExposureLabel* s_pCurrentlyCutExposureLabel;

public slots:
    void selectSource();
    void selectTarget();
    void pathChanged(const QString& text);
    void recursiveClicked();
    void resetFilterClicked();
    void filterTextChanged();
    void extensionSelected(int index);
    void reloadClicked();
    void stopClicked();
    void matchModeSelected(int index);
    void operatorSelected(int index);
    void presetSelected(int index);
    void allActiveClicked();
    void allInactiveClicked();
    void onepicSeriesClicked();
    void loadSelectedClicked() {}
    void defaultClicked();
    void cancelClicked();
    void startClicked();
    void removeBatchExposure(quint32 index);
    void disableBatchExposure(quint32 index);
    void loadThreadFinished();
    void rawDevelopmentClosed();
    void panoramaModeClicked();
    void optimizerModeClicked();
    void resortOnlyClicked();
    void contextMenuOpenSeriesAsProject();
    void contextMenuRemoveSeries();
    void contextCreateNewSeries(HDRExposureLabel* label);
    void contextMenuCutExposure(HDRExposureLabel* label);
    void contextMenuPasteExposure();
    void contextMenuRemoveExposure(HDRExposureLabel* label);
    void calculatePreview(quint32 index);
    void previewsThreadFinished();
    void progressCancelRequested();
    void batchProcessFinished();
    void resortMaskLineEditTextChanged();
    void resortMaskResetButtonClicked();
    void resortMaskDefaultButtonClicked();
    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts back what show changed (engine settings, structure type, batch flag), once per showing.
    void RestoreShowState();
    void SetStatus(const QString& text);
    // What the status line asks for while no folder is chosen: the browser has no target folder.
    QString FolderPrompt() const;
    // The folder dialog behind a path field: it starts at the field's folder, else at the options'
    // folder of that kind (HDROptionsWindow::EPaths) or the last dialog's; the choice replaces the text.
    void ChooseFolderInto(GUI::QLineEditExt* edit, const QString& caption, int optionsPathKind);
    int RowIndexOf(QObject* row) const;
    // Takes one load's result over into a row, or notes why the file was refused.
    void TakeOver(HDRBatchLoadThread* thread);
    // The files the scan left out or that did not load, in the status line's tool tip; their count
    // for the status line (" (nicht geladen: N)", empty when none).
    void ShowRefused();
    QString RefusedCount() const;
};
