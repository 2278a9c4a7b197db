// Stand-in for the compare dock until it is built: a dock with one line in its place.
#pragma once

#include <QCloseEvent>
#include <QDockWidget>

#include "StandinContent.h"

class CCompareDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    CCompareDockWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : QDockWidget(parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("compare_window"));
        setWindowTitle(tr("Compare Window"));
        setWidget(Standin::NotBuiltLabel(this));
    }

    // Empty until the dock is built; counts its calls.
    void SetDefaultSizing(bool) { ++m_iSetDefaultSizingCalls; }
    int m_iSetDefaultSizingCalls = 0;
    // Redraws only while shown: true then.
    bool Refresh()
    {
        ++m_iRefreshCalls;
        return isVisible();
    }
    int m_iRefreshCalls = 0;

signals:
    void SigClosed();

protected:
    void closeEvent(QCloseEvent* event) override
    {
        emit SigClosed();
        QDockWidget::closeEvent(event);
    }
};
