// The main window's central preview: the current picture at a chosen zoom in a scroll area that pans
// by dragging, the controls of the preview tool bar (preview mode, display quality, heat map, 1:1,
// zoom, fit and the geometry and alignment group) and a status bar under the picture.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRgb>
#include <QSize>
#include <QWidget>

#include <atomic>
#include <functional>

class CDocument;
class HDRSlider;
class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class QVBoxLayout;
class _QPreviewLabel;
class _QScrollArea;

class HDRImagePreview;
// The one preview of the program.
extern HDRImagePreview* g_pHDRImagePreview;

class HDRImagePreview : public QWidget
{
    Q_OBJECT
public:
    HDRImagePreview(QWidget* parent, QToolBar* toolBar, QToolBar* secondToolBar);
    ~HDRImagePreview() override;

    // The document whose series the status bar describes; null: the status bar stays empty. A
    // released series empties it.
    void setDocument(CDocument* document);

    void SetPixmap(const QPixmap& pixmap);
    void Clear();
    void FitToScreen();
    void SetIsHistogram(bool isHistogram);
    bool GetIsHistogram() const { return m_bIsHistogram; }
    void SetInitialButtonState();
    void SetPreviewButtonVisible(bool visible);
    void SetPreviewModeButtonVisible(bool visible) { SetPreviewButtonVisible(visible); }
    void EnableShowHeatmap();
    void DisableShowHeatmap();
    // The change notification: the document changed through the picture.
    void SetRefreshButtonEnabled(bool enable);
    bool GetRefreshButtonEnabled() const { return false; }
    void SetNextRefreshButtonEnabledIgnore(bool) {}
    void EnableShowLimits() {}
    void DisableShowLimits() {}
    void SetRadiusText(const QString& text) { m_sRadiusText = text; }
    void SetDisplayText(const QString& text) { m_sDisplayText = text; }
    void SetButtonIconsByState();
    // The view's outer size as the GUI thread last saw it; any thread may ask.
    QSize PreviewAreaSize() const;
    int ZoomValue() const;

    // Tool-bar controls.
    QPushButton* m_pPreviewModeButton = nullptr;
    QAction* m_pPreviewModeAction = nullptr;
    QPushButton* m_pDisplayQualityButton = nullptr;
    QAction* m_pDisplayQualityAction = nullptr;
    QPushButton* m_pHeatmapButton = nullptr;
    QAction* m_pHeatmapAction = nullptr;
    HDRSlider* m_pZoomSlider = nullptr;
    QPushButton* m_pActualSizeButton = nullptr;
    QPushButton* m_pFitButton = nullptr;
    QPushButton* m_pAdditionalButton = nullptr;
    QAction* m_pPlaceholderAction = nullptr;
    QPushButton* m_pMirrorButton = nullptr;
    QPushButton* m_pVerticalFlipButton = nullptr;
    QPushButton* m_pRotateLeftButton = nullptr;
    QPushButton* m_pRotateRightButton = nullptr;
    QPushButton* m_pAlignScrollButton = nullptr;
    QPushButton* m_pAlignRotateButton = nullptr;
    QPushButton* m_pAlignZoomButton = nullptr;
    QPushButton* m_pAlignMikroButton = nullptr;
    // The actions of the geometry and alignment group, shown and hidden with the toggle.
    QList<QAction*> m_listAdditionalActions;

    _QScrollArea* m_pPreviewScrollArea = nullptr;
    _QPreviewLabel* m_pPreviewLabel = nullptr;
    QSize m_ImageSize{-1, -1};
    bool m_bIsHistogram = false;
    bool m_bAmbientFrame = false;
    unsigned char m_FrameColor[3] = {46, 46, 46};

    // Status bar.
    QWidget* m_pStatusBar = nullptr;
    QLabel* m_pImageInfoLabel = nullptr;
    QLabel* m_pExifInfoLabel = nullptr;
    QLabel* m_pPositionCaptionLabel = nullptr;
    QLabel* m_pPositionLabel = nullptr;
    QLabel* m_pRedLabel = nullptr;
    QLabel* m_pGreenLabel = nullptr;
    QLabel* m_pBlueLabel = nullptr;
    QLabel* m_pColourSwatchLabel = nullptr;

    QToolBar* m_pImageToolBar = nullptr;
    QToolBar* m_pSecondToolBar = nullptr;
    QString m_sRadiusText;
    QString m_sDisplayText;

    // What the window tests read: the last picture given, the last change notification and the calls
    // of the operations the main window drives.
    QPixmap m_Pixmap;
    bool m_bRefreshEnabled = false;
    bool m_bLastFrameColor = false;
    int m_iUpdateFrameColorCalls = 0;
    int m_iZoomCalls = 0;
    int m_iSetPixmapCalls = 0;
    int m_iClearCalls = 0;
    int m_iFitCalls = 0;
    int m_iRefreshButtonCalls = 0;
    // The pictures the swap key shows (true: the source, false: the result); handed in by the
    // document's owner. Without it the view keeps what it shows.
    using SwapPictures = std::function<QPixmap(bool source)>;
    void SetSwapPictures(SwapPictures pictures) { m_swapPictures = std::move(pictures); }
    int m_iChangeNotifications = 0;

signals:
    // A new picture is in the view (after SetPixmap has placed it).
    void pictureShown();
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();
    void cropClicked();
    // The turns of the whole series.
    void mirrorClicked();
    void flipClicked();
    void rotateLeftClicked();
    void rotateRightClicked();
    // The preview-mode button changed (before the view adapts to it).
    void previewModeButtonToggled(bool enabled);
    // The refresh button was enabled: the document changed.
    void documentChanged();

public slots:
    void zoomOutClicked();
    void zoomInClicked();
    void actualSizeClicked();
    void fitToScreenClicked();
    void fitToScreenResize();
    void wheelZoom(qint32 iDelta, QPoint iPos);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void doubleClick();
    void previewModeToggled(bool bEnabled);
    void sliderValueUpdated();
    void resizeLabel(bool bKeepScrollBarPos = true);
    void updateFrameColor(bool bAmbient);
    void updateDisplayQuality();
    void updateShowHeatmap();
    void updateMirror();
    void updateFlip();
    void updateRotateLeft();
    void updateRotateRight();
    void updateAlignScroll();
    void updateAlignRotate();
    void updateAlignZoom();
    void updateAlignMikro();
    void updateStatusBar(QPoint pos, QRgb rgb);
    void clearStatusBar();
    void additionalButtonToggled(bool bChecked);
    void OnSwapImage(bool bSource);

private:
    QPushButton* MakeButton(const char* icon, const char* tipKey, bool checkable);
    void CreateStatusBar(QVBoxLayout* layout);
    void SetZoom(int value);
    void ApplyFrameColor(bool bAmbient);
    void RememberAreaSize() const;
    // The smooth drawing and the luminance map as the buttons show them, into the display options.
    void SetDisplayModes(bool smooth, bool heatmap);

    QPointer<CDocument> m_pDocument;
    QMetaObject::Connection m_seriesConnection;
    mutable std::atomic<int> m_iAreaWidth{0};
    mutable std::atomic<int> m_iAreaHeight{0};

    friend class _QScrollArea;

private:
    SwapPictures m_swapPictures;
};
