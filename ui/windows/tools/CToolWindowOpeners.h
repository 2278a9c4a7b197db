// Opens the tool windows of the menus: the information windows, the viewers, the RAW module, the
// selective painter, the options, the preset combiner and the batch window in its three modes. The
// live preset tiles pause while a window that needs the processor is open. It is handed the windows
// and the presets dock; what it needs of the document goes through IToolWindowHost.
#pragma once

#include <QObject>

#include <functional>

class CRawModule;
class CSelectivePainter;
class HDRBatchWindow;
class HDROptionsWindow;
class HDRPresetCombineWindow;
class HDRPresetsDockWidget;
class IToolWindowHost;
class QDialog;

class CToolWindowOpeners : public QObject
{
    Q_OBJECT
public:
    struct SWindows
    {
        QDialog* pAbout = nullptr;
        QDialog* pPanorama = nullptr;
        // A kit dialog: run through its own Show().
        QDialog* pSequencePlayer = nullptr;
        QDialog* pBenchmark = nullptr;
        QDialog* pStatistic = nullptr;
        QDialog* pShortcut = nullptr;
        QDialog* pRawformat = nullptr;
        CRawModule* pRawModule = nullptr;
        CSelectivePainter* pSelectivePainter = nullptr;
        HDROptionsWindow* pOptions = nullptr;
        HDRPresetCombineWindow* pPresetCombine = nullptr;
        HDRBatchWindow* pBatch = nullptr;
        HDRPresetsDockWidget* pPresetsDock = nullptr;
    };

    CToolWindowOpeners(IToolWindowHost& host, QObject* parent = nullptr);
    void SetWindows(const SWindows& windows) { m_windows = windows; }

    // Runs a tool window modally; tests install one that records the window instead.
    using ModalRunner = std::function<void(QDialog* window)>;
    static void SetModalRunner(ModalRunner runner);
    // viaShow: the window's own Show() runs it (the kit's dialogs), else exec().
    static void RunModal(QDialog* window, bool viaShow = false);

public slots:
    void About();
    void PanoramaView();
    void SequencePlayer();
    void Benchmark();
    void Statistic();
    void Shortcut();
    void Rawformat();
    void RawModule();
    // Opens the selective painter over the post-processing result (none: a box says so).
    void SelectivePainter();
    void Properties();
    void PresetCombine();
    void ExposureSeriesBrowse();
    void BatchProcessing();
    void BatchProcessingHDR32();

private:
    void PausePresetPreviews();
    void ResumePresetPreviews();
    // Runs the batch window in a window and HDR mode, after the RAW development dialog when asked, and
    // hands what it returns to the host.
    void RunBatchWindow(int windowMode, int hdrMode, const char* usageKey, bool rawDevelopmentFirst);

    IToolWindowHost& m_host;
    SWindows m_windows;
    // The painter's own textures (slots 800 to 863) are loaded when it first opens.
    bool m_bSelectivePainterTexturesLoaded = false;
};
