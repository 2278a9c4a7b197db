/*
 * Returns true to swallow an event before its target sees it; whatever no case stops goes on to
 * QObject's filter, which lets it through.
 */
#include "kit/CInputFilter.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

#include <cstdio>

#include "kit/GUIBaseWidgets.h"
#include "settings/CAppOptions.h"

CInputFilter::CInputFilter(QObject* parent) : QObject(parent) {}

bool CInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::ToolTip:
        if (!AppOptions()->Get()->program.bToolTips)
            return true;
        break;
    case QEvent::Wheel:
        // A GUI::CComboBox passes the second cast too, so it keeps its wheel events.
        if (qobject_cast<QComboBox*>(watched) && !qobject_cast<GUI::CComboBox*>(watched))
        {
            std::printf("HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught.\n");
            std::fflush(stdout);
            return true;
        }
        break;
    case QEvent::KeyPress:
        // The query is optional: calling an empty std::function would throw, so it is tested
        // first.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_fnFullscreen && m_fnFullscreen())
        {
            emit leaveFullscreen();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
