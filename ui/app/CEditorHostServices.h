// The windows' answers to the series model. Members no window took yet answer as the headless
// defaults do; each window overrides its own members when it exists.
#pragma once

#include "IHostServices.h"

class CEditorHostServices : public CHeadlessHostServices
{
public:
    CEditorHostServices() = default;
    ~CEditorHostServices() override = default;

    // Progress posts go to the progress service; a negative category only moves the engine's
    // global progress.
    void AddMessage(int category, const QString& text, int level, float progress) override;
    void AddProgress(int category, float progress) override;
    void OpenCategory(int category, bool closeSet) override;
    void SetTitle(const QString& title) override;

    // The main window's members. A change from a worker thread is queued to the GUI thread; the two
    // values are read under the window's lock, so a worker never waits for the GUI thread.
    void NotifyChanged() override;
    int GetSaveMode() override;
    // Off the GUI thread these are queued to it.
    void FitToScreenOnFirstCalculation() override;
    void UpdateCompareWindow() override;
    // Read from the flag the GUI thread keeps: a merge thread touches no widget.
    bool IsPostProcessingDockVisible() override;
    // The window's pixmap hand-off: made on the GUI thread while a worker waits.
    QPixmap CreatePixmapThreadSafe(const QImage& image) override;
    QString GetImportApplication() override;
    // The merge dock's settings: from its widgets on the GUI thread, from the record it publishes
    // on any other.
    bool HasMergeDock() override;
    int GetFusionIndex() override;
    int GetFusionMetricIndex() override;
    float GetHDRDynamicValue() override;
    bool GetDepthMapInverted() override;
    // The RAW development window's record of its controls, brought into range; any thread. Without
    // the window the headless values.
    SRawDevSettings RawDevSettings() override;

    // The post-processing dock's catalogue and film type, from any thread; without the dock every
    // kernel is known and there is no film type.
    bool IsKernelInCatalogue(const QString& kernel) override;
    SFilmTypeSettings FilmTypeSettings() override;
    // A critical box (no parent, one OK button) on the GUI thread; from any other thread it is
    // queued there and the caller goes on at once.
    void ShowCriticalError(const QString& title, const QString& text) override;

    // The options window's members, answered from the copy of its values that the window publishes
    // after every change: safe from any thread, and the window's defaults while it does not exist.
    void SetLuminanceRGBBySliderValues() override;
    bool IsHDRGammaViewOn() override;
    SFileFormatOptions FileFormatOptions() override;
    // The preview's view size (the size the GUI thread last saw when asked from another thread);
    // false without a preview.
    bool GetPreviewAreaSize(int* width, int* height) override;
    // Turns the bitmap by its EXIF orientation when the RAW development settings ask for it. Runs on
    // the thread that collects the loader's results and reads no widget.
    FIBITMAP* RotateFreeImageByExifOrientation(FIBITMAP* bitmap) override;
    // The main window's usage counters from any thread (the amount truncated, NaN as 0, held within
    // int); the headless record while the window or its statistics do not exist.
    void HandleStatistic(const QString& key, double value) override;
};
