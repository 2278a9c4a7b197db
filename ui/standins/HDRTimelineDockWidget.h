// Stand-in for the undo timeline dock until it is built: a dock with one line in its place.
#pragma once

#include <QCloseEvent>
#include <QDockWidget>
#include <QImage>

#include "StandinContent.h"

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    HDRTimelineDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : QDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("timeline_window"));
        setWidget(Standin::NotBuiltLabel(this));
    }

    // Empty until the dock is built; counts its calls.
    void SetAllUnselected() { ++m_iSetAllUnselectedCalls; }
    int m_iSetAllUnselectedCalls = 0;
    // Forgets every entry (a new document); counts its calls.
    void Reset() { ++m_iResetCalls; }
    int m_iResetCalls = 0;
    void AddItem(int, const QImage&, const QSize&, const QString&, bool) { ++m_iAddItemCalls; }
    int m_iAddItemCalls = 0;

signals:
    void SigClosed();

protected:
    void closeEvent(QCloseEvent* event) override
    {
        emit SigClosed();
        QDockWidget::closeEvent(event);
    }
};
