// Stand-in for the exif dock until it is built: a dock with one line in its place.
#pragma once

#include "kit/HDRDockWidget.h"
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
    // A new document: the record of the last exposure is dropped before the exposure goes, and the
    // default sections open again. Empty until the dock is built; they count their calls.
    void ForgetExposure() { ++m_iForgetExposureCalls; }
    void SetDefaultCategories() { ++m_iDefaultCategoriesCalls; }
    int m_iForgetExposureCalls = 0;
    int m_iDefaultCategoriesCalls = 0;

signals:
    void closeClicked();
};
