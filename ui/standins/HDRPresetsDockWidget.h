// Stand-in for the presets dock until it is built: a dock with one line in its place.
#pragma once

#include "HDRDockWidget.h"
#include "StandinContent.h"

class HDRPresetsDockWidget;
inline HDRPresetsDockWidget* g_pHDRPresetsDockWidget = nullptr;

class HDRPresetsDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pPresetsDockWidget"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
        g_pHDRPresetsDockWidget = this;
    }

    ~HDRPresetsDockWidget() override
    {
        if (g_pHDRPresetsDockWidget == this)
            g_pHDRPresetsDockWidget = nullptr;
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }
    // Empty until the dock is built; they count their calls.
    void StopAllPreviews() { ++m_iStopAllPreviewsCalls; }
    void CreateAllPreviews(bool) { ++m_iCreateAllPreviewsCalls; }
    int m_iStopAllPreviewsCalls = 0;
    int m_iCreateAllPreviewsCalls = 0;

signals:
    void combineClicked();
};
