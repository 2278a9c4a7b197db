#include "services/CGlobalState.h"

#include <QCoreApplication>
#include <QEvent>

CGlobalState* CGlobalState::s_pInstance = nullptr;

CGlobalState::CGlobalState(IGlobalStateReceiver* receiver) : QObject(nullptr), m_pReceiver(receiver) {}

void CGlobalState::Retire()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    m_bRetired = true;
    if (m_iDepth == 0)
        delete this;
}

void CGlobalState::Activate(IGlobalStateReceiver* receiver)
{
    if (CGlobalState* previous = s_pInstance)
    {
        s_pInstance = nullptr;
        previous->Retire();
    }
    s_pInstance = new CGlobalState(receiver);
    if (receiver)
        receiver->eventActivate();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(s_pInstance);
}

void CGlobalState::Deactivate()
{
    CGlobalState* instance = s_pInstance;
    if (!instance)
        return;
    if (instance->m_pReceiver)
        instance->m_pReceiver->eventDeactivate();
    // The receiver may have armed again or released the instance from eventDeactivate.
    if (instance == s_pInstance)
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(instance);
}

void CGlobalState::DeleteInstance()
{
    if (CGlobalState* instance = s_pInstance)
    {
        s_pInstance = nullptr;
        instance->Retire();
    }
}

bool CGlobalState::eventFilter(QObject* object, QEvent* event)
{
    if (m_bRetired || !m_pReceiver)
        return false;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    // Input reaches the window object first and its widget next: only the widget's copy is handed
    // over, so that the receiver sees each event once, addressed to the widget it is meant for.
    if (!object || !object->isWidgetType())
        return false;

    ++m_iDepth;
    const bool end = m_pReceiver->eventFilter(object, event);
    --m_iDepth;
    if (m_bRetired)
    {
        // Armed again or released from inside the answer: that answer concerns only this instance,
        // which is out of service already; the event is consumed or delivered as answered.
        if (m_iDepth == 0)
            deleteLater();
        return !end;
    }
    if (!end)
        return true;
    Deactivate();
    return false;
}
