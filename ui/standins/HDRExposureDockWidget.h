// Stand-in for the exposure dock until it is built: a dock with one line in its place.
#pragma once

#include "HDRDockWidget.h"
#include "StandinContent.h"

class HDRExposureDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pExposureSeriesDock"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }
    // The weight preset a new document returns to; counts its calls.
    void ResetPresetToIndex(int index)
    {
        m_iPresetIndex = index;
        ++m_iResetPresetCalls;
    }
    int m_iPresetIndex = 1;
    int m_iResetPresetCalls = 0;
};
