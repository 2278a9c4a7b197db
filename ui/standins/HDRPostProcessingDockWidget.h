// Stand-in for the post-processing dock until it is built: a dock with one line in its place.
#pragma once

#include "HDRDockWidget.h"
#include "HDRPostProcessingHDRArea.h"
#include "StandinContent.h"

class CPostProcessing;
class HDRPostProcessingDockWidget;
inline HDRPostProcessingDockWidget* g_pHDRPostProcessingDockWidget = nullptr;

class HDRPostProcessingDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pPostProcessingDockWidget"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
        // Its HDR-algorithm area, which the merge dock keeps in step; not shown until the dock is built.
        m_pHDRArea = new HDRPostProcessingHDRArea(m_pContentWidget);
        m_pHDRArea->hide();
        g_pHDRPostProcessingDockWidget = this;
    }

    ~HDRPostProcessingDockWidget() override
    {
        if (g_pHDRPostProcessingDockWidget == this)
            g_pHDRPostProcessingDockWidget = nullptr;
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }

    // Empty until the dock is built; counts its calls.
    void SetInitialUserPath(const QString& path)
    {
        m_sInitialUserPath = path;
        ++m_iSetInitialUserPathCalls;
    }

    // Empty until the dock is built; counts its calls.
    void CollapsiblesFromSettings() { ++m_iCollapsiblesFromSettingsCalls; }
    void CollapsiblesToSettings() { ++m_iCollapsiblesToSettingsCalls; }
    int m_iCollapsiblesToSettingsCalls = 0;

    // The preset the dock edits; kept and counted until the dock is built.
    void SetCurrentPostProcessing(CPostProcessing* preset)
    {
        m_pEditedPostProcessing = preset;
        ++m_iSetCurrentPostProcessingCalls;
    }
    void UpdateRadarLabel(float, float) {}
    CPostProcessing* m_pEditedPostProcessing = nullptr;
    HDRPostProcessingHDRArea* m_pHDRArea = nullptr;
    int m_iSetCurrentPostProcessingCalls = 0;

    QString m_sInitialUserPath;
    int m_iSetInitialUserPathCalls = 0;
    int m_iCollapsiblesFromSettingsCalls = 0;

signals:
    void updateCurrentPostProcessing();
};
