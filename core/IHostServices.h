// What the series model needs of the windows (progress, statistics, RAW development settings, merge
// dock, main window, options window): values and notifications only. The windows install their own
// implementation with SetHostServices; until then the headless defaults below answer.
#pragma once

#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <FreeImage.h>

// The RAW development window's settings, named after their rawdev.ini keys. Read afresh at each use.
struct SRawDevSettings
{
    bool bDenoiseGroup = false;               // m_pDenoiseGroupBox
    bool bOptimizeGroup = false;              // m_pOptimizeGroupBox
    bool bWhiteBalanceGroup = false;          // m_pWhiteBalanceGroupBox
    bool bColorspaceGroup = false;            // m_pColorspaceGroupBox
    bool bAlignmentGroup = false;             // m_pAlignmentGroupBox
    bool bDenoiseDark = false;                // m_pDenoiseDarkCheckBox
    bool bDenoiseHotPixel = false;            // m_pDenoiseHotPixelCheckBox
    bool bOptimizeDarkGrey = false;           // m_pOptimizeDarkGreyCheckBox
    bool bOptimizeLights = false;             // m_pOptimizeLightsCheckBox
    bool bAlignmentDisplacement = false;      // m_pAlignmentDisplacementCheckBox
    bool bAlignmentDetail = false;            // m_pAlignmentDetailCheckBox
    bool bAlignmentMicroDetails = false;      // m_pAlignmentMicroDetailsCheckBox
    float fDenoiseSlider = 0.0f;              // m_pDenoiseSlider, relative position 0..1
    int iColorspaceIndex = 0;                 // m_pColorspaceComboBox
    float fWhiteBalanceTemperature = 6500.0f; // Kelvin, 1000..16500; negative: automatic (picture's white)
    int iDenoiseQuality = 1;                  // GetDenoiseQualityByCheckdState, 0..2
    int iAlignQuality = 1;                    // GetAlignQualityByCheckdState, 0..3
    double dScalePercent = 100.0;             // m_pScaleSpinBox, percentage of the area
    int iScaleFilter = 4;                     // m_pScaleComboBox
    bool bAutoRotate = false;                 // automatic rotation by the EXIF orientation
    // After-load steps (alignment, exposure optimisation, de-ghosting).
    bool bAlignmentRotate = false;            // m_pAlignmentRotateCheckBox
    bool bAlignmentZoom = false;              // m_pAlignmentZoomCheckBox
    bool bAlignmentAutoCrop = true;           // m_pAlignmentAutoCropCheckBox
    int iAlignmentInterpolation = 6;          // m_pAlignmentReduceArtifactsComboBox, 0..6
    bool bAlignmentGenetic = true;            // m_pAlignmentAlignGeneticCheckBox (multi-pass)
    float fAlignmentAccuracy = 0.5f;          // m_pAlignmentAccuracySlider, position 0..1
    float fAlignmentSearchRadius = 0.5f;      // m_pAlignmentSearchRadiusSlider, position 0..1
    bool bOptimizeExposure = true;            // m_pOptimizeExposureCheckBox
    bool bDeGhostGroup = false;               // m_pDeGhostGroupBox
    bool bDeGhostLocal = true;                // m_pDeGhostLocalCheckBox ("use local MTB")
    int iDeGhostLocalMethod = 2;              // m_pDeGhostLocalComboBox, 0..3
    float fDeGhostBlend = 0.5f;               // m_pDeGhostBlendSlider, position 0..1
    float fDeGhostSharpness = 49.0f / 99.0f;  // m_pDeGhostSlider, position 0..1
    bool bDeGhostPanorama = false;            // m_pDeGhostPanoramaCheckBox

    // Values from rawdev.ini are outside input: brought into their ranges before use.
    SRawDevSettings Clamped() const;
    // What the window's reset button puts into the controls (groups included).
    static SRawDevSettings WindowDefaults();
    // The temperature the window holds for the preset "automatisch" (about -0.99994).
    static float AutomaticWhiteBalanceTemperature();
};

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

// The post-processing dock's film type: its selector, intensity and graining sliders and the film
// type's record of 17 floats ("gradation", "brightness", "contrast", "denoisesharp", "saturation",
// "temperature", "grainstrength", "grainsize", "pal_red" .. "pal_mag", "infrared"). Type 0 is none.
struct SFilmTypeSettings
{
    int iType = 0;
    float fIntensity = 0.0f;
    float fGraining = 0.0f;
    float afRecord[17] = {};
};

// The options window's save options of result images (its file-format page). The defaults are the
// page's own: the JPEG slider at 95, LZW-compressed TIFF, PNG at the default level, nothing else on.
struct SFileFormatOptions
{
    // Relative slider position; the quality is position * 90 + 10, truncated: compute it in float
    // (or round first), since in double the default gives 94.99999.
    float fJpegQualityPosition = 85.0f / 90.0f;
    bool bJpegOptimize = false;
    bool bJpegProgressive = false;
    int iTiffCompressionIndex = 3; // 0 none, 1 PackBits, 2 Deflate, 3 LZW
    int iPngCompressionIndex = 2;  // 0 none, 1 fastest, 2 default, 3 best
    bool bPngInterlaced = false;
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

    // Options window: hands its luminance sliders to the engine.
    virtual void SetLuminanceRGBBySliderValues() = 0;
    // RAW development window.
    virtual SRawDevSettings RawDevSettings() = 0;
    // Rotates by the EXIF orientation when automatic rotation is on; returns the bitmap to keep and
    // unloads the one a rotated copy replaces. Called by the loader on the thread that runs it.
    virtual FIBITMAP* RotateFreeImageByExifOrientation(FIBITMAP* bitmap) = 0;

    // Merge dock (absent: fusion 0, metric 0, dynamics 0.5, depth map not inverted).
    virtual bool HasMergeDock() = 0;
    virtual int GetFusionIndex() = 0;
    virtual int GetFusionMetricIndex() = 0;
    virtual float GetHDRDynamicValue() = 0;
    virtual bool GetDepthMapInverted() = 0;

    // Main window. NotifyChanged: the document changed (a merge started): enables saving, adds one to
    // the change counter (0 for a new project, 2 after an undo point), unselects every timeline entry
    // when the counter is then above 2, updates the title.
    virtual void NotifyChanged() = 0;
    virtual void FitToScreenOnFirstCalculation() = 0;
    virtual void UpdateCompareWindow() = 0;
    virtual bool GetPreviewAreaSize(int* width, int* height) = 0;
    virtual bool IsPostProcessingDockVisible() = 0;
    virtual QString GetImportApplication() = 0;
    virtual int GetSaveMode() = 0;

    // Post-processing dock: the current film type (once per run) and whether its operator catalogue
    // knows a kernel. Without the dock: no film type, every kernel known.
    virtual SFilmTypeSettings FilmTypeSettings() { return SFilmTypeSettings(); }
    virtual bool IsKernelInCatalogue(const QString& kernel)
    {
        Q_UNUSED(kernel);
        return true;
    }
    // Options window's "gamma/view" check box (off without the window).
    virtual bool IsHDRGammaViewOn() { return false; }
    // Options window's save options of result images (the page's defaults without the window).
    virtual SFileFormatOptions FileFormatOptions() { return SFileFormatOptions(); }
    // A critical error the user has to acknowledge. The windows show it as a box on the GUI thread,
    // queued there from any other thread (the caller does not wait); without windows it is posted
    // as an error of category 0, "title: text" at level 2.
    virtual void ShowCriticalError(const QString& title, const QString& text);
    // Main window: the image as a pixmap made on the GUI thread (the caller waits). Without windows:
    // made directly on the GUI thread, a null pixmap on any other.
    virtual QPixmap CreatePixmapThreadSafe(const QImage& image);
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
    SRawDevSettings RawDevSettings() override;
    FIBITMAP* RotateFreeImageByExifOrientation(FIBITMAP* bitmap) override;
    bool HasMergeDock() override { return false; }
    int GetFusionIndex() override { return 0; }
    int GetFusionMetricIndex() override { return 0; }
    float GetHDRDynamicValue() override { return 0.5f; }
    bool GetDepthMapInverted() override { return false; }
    void NotifyChanged() override;
    void FitToScreenOnFirstCalculation() override;
    void UpdateCompareWindow() override;
    bool GetPreviewAreaSize(int* width, int* height) override;
    bool IsPostProcessingDockVisible() override { return false; }
    QString GetImportApplication() override { return QString(); }
    int GetSaveMode() override { return 8; }

    // The RAW development values answered from now on.
    void SetRawDevSettings(const SRawDevSettings& settings);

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
    SRawDevSettings m_rawDev;
};

// The installed services; the headless defaults when none (or null) was installed.
IHostServices* HostServices();
void SetHostServices(IHostServices* services);
// The process-wide headless instance (what HostServices answers by default).
CHeadlessHostServices* HeadlessHostServices();

// Rotates a bitmap by its EXIF main "Orientation" (6: 90, 8: -90, 3: 180 degrees); returns the rotated
// copy and unloads the argument, or the argument unchanged.
FIBITMAP* RotateBitmapByExifOrientation(FIBITMAP* bitmap);
