// Stand-in for the exif dock until it is built: a dock with one line in its place.
#pragma once

#include "HDRDockWidget.h"
#include "StandinContent.h"

class HDRExifDockwidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pExifDock"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }

signals:
    void closeClicked();
};
