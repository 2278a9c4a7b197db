// The windows' services to the series model (progress, notifications, critical errors, the preview
// area). Members no window took yet answer as the headless defaults do. Settings are not asked here:
// the windows write them into the document settings, which the model reads.
#pragma once

#include "host/IHostServices.h"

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

    // The post-processing dock's catalogue, from any thread; without the dock every kernel is known.
    bool IsKernelInCatalogue(const QString& kernel) override;
    // A critical box (no parent, one OK button) on the GUI thread; from any other thread it is
    // queued there and the caller goes on at once.
    void ShowCriticalError(const QString& title, const QString& text) override;

    // The options window's luminance weights, from the copy of its values that the window publishes
    // after every change: safe from any thread, and the window's defaults while it does not exist.
    void SetLuminanceRGBBySliderValues() override;
    // The preview's view size (the size the GUI thread last saw when asked from another thread);
    // false without a preview.
    bool GetPreviewAreaSize(int* width, int* height) override;
    // The main window's usage counters from any thread (the amount truncated, NaN as 0, held within
    // int); the headless record while the window or its statistics do not exist.
    void HandleStatistic(const QString& key, double value) override;
};
