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
    // The merge method until the dock is built: its start method with zeroed sliders.
    QString GetKernelName() const { return m_sKernelName; }
    void GetParameterValues(float* values) const
    {
        for (int i = 0; i < 10 * 256; ++i)
            values[i] = m_afParameters[i];
    }
    void SetDeGhostValuesFromRAWDevelopment() { ++m_iDeGhostValuesCalls; }
    QString m_sKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    float m_afParameters[10 * 256] = {};
    int m_iDeGhostValuesCalls = 0;
    int m_iUpdateHDRContrastLabelCalls = 0;
    int m_iResetAllValuesCalls = 0;
    // The preset and the depth-map controls a new document resets (slider to its centre, invert off).
    void ResetPreset() { ++m_iResetPresetCalls; }
    void SetDepthmapGroupboxVisible(bool) {}
    void ResetDepthmapControls() { ++m_iResetDepthmapCalls; }
    int m_iResetPresetCalls = 0;
    int m_iResetDepthmapCalls = 0;
};
