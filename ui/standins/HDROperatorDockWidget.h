// Stand-in for the hdr merge dock until it is built: a dock with one line in its place.
#pragma once

#include "HDRDockWidget.h"
#include "StandinContent.h"

class HDROperatorDockWidget;
inline HDROperatorDockWidget* g_pHDROperatorDockWidget = nullptr;

class HDROperatorDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pHDROperatorDock"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
        g_pHDROperatorDockWidget = this;
    }

    ~HDROperatorDockWidget() override
    {
        if (g_pHDROperatorDockWidget == this)
            g_pHDROperatorDockWidget = nullptr;
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }
    // Empty until the dock is built; they count their calls.
    void UpdateHDRContrastLabel() { ++m_iUpdateHDRContrastLabelCalls; }
    void ResetAllValues() { ++m_iResetAllValuesCalls; }
    int m_iUpdateHDRContrastLabelCalls = 0;
    int m_iResetAllValuesCalls = 0;
};
