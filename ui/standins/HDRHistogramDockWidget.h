// Stand-in for the histogram dock until it is built: a dock with one line in its place.
#pragma once

#include "HDRDockWidget.h"
#include "StandinContent.h"

class HDRHistogramDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pHistogramDock"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();
};
