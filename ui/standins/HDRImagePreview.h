// Stand-in for the central preview until it is built: one line in its place, the signals the main
// window connects and the slots it calls.
#pragma once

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
        g_pHDRImagePreview = this;
    }

    ~HDRImagePreview() override
    {
        if (g_pHDRImagePreview == this)
            g_pHDRImagePreview = nullptr;
    }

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
};
