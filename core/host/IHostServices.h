// What the series model needs of the host: progress, statistics, notifications of the main window,
// critical errors and the preview area's size. Settings are no business of the host: the model reads
// them from the document settings (settings/CDocumentSettings.h). The windows install their own
// implementation with SetHostServices; until then the headless defaults below answer.
#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QVector>

#include <FreeImage.h>

// One progress post, as the progress service receives it.
struct SProgressPost
{
    enum EKind
    {
        Message,
        Progress,
        OpenCategory,
        Title
    };
    EKind eKind = Message;
    int iCategory = 0;
    QString strText;
    int iLevel = 0;
    float fProgress = -1.0f;
};

class IHostServices
{
public:
    virtual ~IHostServices() = default;

    // Progress service (any thread).
    virtual void AddMessage(int category, const QString& text, int level, float progress) = 0;
    virtual void AddProgress(int category, float progress) = 0;
    virtual void OpenCategory(int category, bool closeSet) = 0;
    virtual void SetTitle(const QString& title) = 0;
    // Usage statistics (any thread).
    virtual void HandleStatistic(const QString& key, double value) = 0;

    // Hands the document settings' luminance weights (the options window's sliders) to the engine.
    virtual void SetLuminanceRGBBySliderValues() = 0;
    // Rotates by the EXIF orientation when the document settings' automatic rotation is on; returns the
    // bitmap to keep and unloads the one a rotated copy replaces. Called by the loader on the thread
    // that runs it.
    virtual FIBITMAP* RotateFreeImageByExifOrientation(FIBITMAP* bitmap);

    // Main window. NotifyChanged: the document changed (a merge started): enables saving, adds one to
    // the change counter (0 for a new project, 2 after an undo point), unselects every timeline entry
    // when the counter is then above 2, updates the title.
    virtual void NotifyChanged() = 0;
    virtual void FitToScreenOnFirstCalculation() = 0;
    virtual void UpdateCompareWindow() = 0;
    virtual bool GetPreviewAreaSize(int* width, int* height) = 0;
    virtual bool IsPostProcessingDockVisible() = 0;
    virtual int GetSaveMode() = 0;

    // Post-processing dock: whether its operator catalogue knows a kernel (without the dock: the
    // engine's post-processing operators, never a merge or development kernel).
    virtual bool IsKernelInCatalogue(const QString& kernel);
    // A critical error the user has to acknowledge. The windows show it as a box on the GUI thread,
    // queued there from any other thread (the caller does not wait); without windows it is posted
    // as an error of category 0, "title: text" at level 2.
    virtual void ShowCriticalError(const QString& title, const QString& text);
};

// The defaults without windows: posts and statistics are recorded in order, safe from any thread.
class CHeadlessHostServices : public IHostServices
{
public:
    void AddMessage(int category, const QString& text, int level, float progress) override;
    void AddProgress(int category, float progress) override;
    void OpenCategory(int category, bool closeSet) override;
    void SetTitle(const QString& title) override;
    void HandleStatistic(const QString& key, double value) override;
    void SetLuminanceRGBBySliderValues() override;
    void NotifyChanged() override;
    void FitToScreenOnFirstCalculation() override;
    void UpdateCompareWindow() override;
    bool GetPreviewAreaSize(int* width, int* height) override;
    bool IsPostProcessingDockVisible() override { return false; }
    int GetSaveMode() override { return 8; }

    QVector<SProgressPost> Posts() const;
    QVector<QPair<QString, double>> Statistics() const;
    // "changed", "unselect" (timeline), "fit", "compare" in order.
    QStringList Notifications() const;
    int ChangeCount() const;
    void Clear();

private:
    mutable QMutex m_mutex;
    QVector<SProgressPost> m_vecPosts;
    QVector<QPair<QString, double>> m_vecStatistics;
    QStringList m_listNotifications;
    int m_iChangeCount = 0;
};

// The installed services; the headless defaults when none (or null) was installed.
IHostServices* HostServices();
void SetHostServices(IHostServices* services);
// The process-wide headless instance (what HostServices answers by default).
CHeadlessHostServices* HeadlessHostServices();

