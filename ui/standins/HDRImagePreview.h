// Stand-in for the central preview until it is built: one line in its place, the signals the main
// window connects and the slots it calls.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include "StandinContent.h"

class HDRImagePreview;
inline HDRImagePreview* g_pHDRImagePreview = nullptr;

class HDRImagePreview : public QWidget
{
    Q_OBJECT
public:
    HDRImagePreview(QWidget* parent, QToolBar* imageToolBar, QToolBar* second)
        : QWidget(parent), m_pImageToolBar(imageToolBar), m_pSecondToolBar(second)
    {
        Standin::RequireMainWindow();
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Standin::NotBuiltLabel(this));
        m_pPictureLabel = new QLabel(this);
        m_pPictureLabel->setAlignment(Qt::AlignCenter);
        m_pPictureLabel->setMinimumSize(1, 1);
        m_pPictureLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(m_pPictureLabel, 1);
        // The three buttons the main window's layout code touches.
        m_pActualSizeButton = new QPushButton(QStringLiteral("1:1"), this);
        m_pFitButton = new QPushButton(tr("Einpassen"), this);
        m_pFitButton->setCheckable(true);
        m_pAdditionalButton = new QPushButton(tr("Zusatzfunktionen ein-/ausblenden"), this);
        m_pAdditionalButton->setCheckable(true);
        connect(m_pActualSizeButton, &QPushButton::clicked, this, &HDRImagePreview::actualSizeClicked);
        for (QPushButton* button : {m_pActualSizeButton, m_pFitButton, m_pAdditionalButton})
            layout->addWidget(button);
        g_pHDRImagePreview = this;
    }

    ~HDRImagePreview() override
    {
        if (g_pHDRImagePreview == this)
            g_pHDRImagePreview = nullptr;
    }

    QPushButton* m_pActualSizeButton = nullptr;
    QPushButton* m_pFitButton = nullptr;
    QPushButton* m_pAdditionalButton = nullptr;
    QToolBar* m_pImageToolBar;
    QToolBar* m_pSecondToolBar;
    int m_iUpdateFrameColorCalls = 0;
    bool m_bLastFrameColor = false;

signals:
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();

public slots:
    // Empty until the preview is built; they count their calls.
    void updateFrameColor(bool on)
    {
        m_bLastFrameColor = on;
        ++m_iUpdateFrameColorCalls;
    }
    void zoomInClicked() { ++m_iZoomCalls; }
    void zoomOutClicked() { ++m_iZoomCalls; }
    void actualSizeClicked() { ++m_iZoomCalls; }

public:
    int m_iZoomCalls = 0;

    // Until the preview is built it keeps the last picture it was given and the states the main
    // window sets; the calls are counted.
    void SetPixmap(const QPixmap& pixmap)
    {
        m_Pixmap = pixmap;
        m_bIsHistogram = false;
        ShowFitted();
        ++m_iSetPixmapCalls;
    }
    void Clear()
    {
        m_Pixmap = QPixmap();
        m_pPictureLabel->clear();
        ++m_iClearCalls;
    }
    void FitToScreen()
    {
        m_pFitButton->setChecked(true);
        ++m_iFitCalls;
    }
    void SetRefreshButtonEnabled(bool on)
    {
        m_bRefreshEnabled = on;
        ++m_iRefreshButtonCalls;
    }
    // The preview reports no pending refresh until it is built.
    bool GetRefreshButtonEnabled() const { return false; }
    void SetNextRefreshButtonEnabledIgnore(bool) {}
    void SetIsHistogram(bool on) { m_bIsHistogram = on; }
    bool GetIsHistogram() const { return m_bIsHistogram; }
    void EnableShowLimits() { m_bShowLimits = true; }
    void DisableShowLimits() { m_bShowLimits = false; }
    void EnableShowHeatmap() { m_bShowHeatmap = true; }
    void DisableShowHeatmap() { m_bShowHeatmap = false; }
    void SetPreviewModeButtonVisible(bool on) { m_bPreviewModeButtonVisible = on; }

    // The last picture, fitted into the space the preview has.
    void ShowFitted()
    {
        if (m_Pixmap.isNull())
        {
            m_pPictureLabel->clear();
            return;
        }
        const QSize room = m_pPictureLabel->size().expandedTo(QSize(1, 1));
        m_pPictureLabel->setPixmap(m_Pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        ShowFitted();
    }

    QLabel* m_pPictureLabel = nullptr;
    QPixmap m_Pixmap;
    bool m_bIsHistogram = false;
    bool m_bRefreshEnabled = false;
    bool m_bShowLimits = false;
    bool m_bShowHeatmap = true;
    bool m_bPreviewModeButtonVisible = false;
    int m_iSetPixmapCalls = 0;
    int m_iClearCalls = 0;
    int m_iFitCalls = 0;
    int m_iRefreshButtonCalls = 0;
};
