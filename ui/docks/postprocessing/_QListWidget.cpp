/*
 * Runs the context menu of the stack list. The constructor makes the actions once,
 * contextMenuEvent picks those that fit the row under the pointer, and contextClick carries out
 * the chosen one. Switching a single row is done here through its check state; the other actions
 * only emit signals, and the receiver does the work.
 */
#include "docks/postprocessing/_QListWidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>

_QListWidget::_QListWidget(QWidget* parent) : QListWidget(parent)
{
    // All actions share one slot, which tells them apart by sender(). The list owns them, so they
    // outlive each temporary menu.
    const auto make = [this](const QString& text, const char* icon)
    {
        auto* action = new QAction(QIcon::fromTheme(QLatin1String(icon), QIcon()), text, this);
        connect(action, &QAction::triggered, this, &_QListWidget::contextClick);
        return action;
    };
    m_pActivateAct = make(tr("aktivieren"), "KontextMenuInactive");
    m_pDeactivateAct = make(tr("deaktivieren"), "KontextMenuActive");
    m_pFilterAllActivateAct = make(tr("m_pFilterAllActivateAct"), "StacklistAllActive");
    m_pFilterAllToggleAct = make(tr("m_pFilterAllToggleAct"), "StacklistUptothis");
    m_pFilterAllSingleAct = make(tr("m_pFilterAllSingleAct"), "StacklistOnlythis");
    m_pFilterAllDeactivateAct = make(tr("m_pFilterAllDeactivateAct"), "StacklistAllInActive");
    m_pResetAct = make(tr("zurücksetzen"), "KontextMenuToDefault");
}

void _QListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Set anew each time, and null over empty space; entries that need a row are then left out.
    m_pContextItem = itemAt(event->pos());
    QMenu menu(this);
    if (m_pContextItem)
    {
        const int state = m_pContextItem->data(Qt::CheckStateRole).toInt();
        // Only the opposite of the present state is offered; anything other than fully checked
        // counts as inactive.
        menu.addAction(state == Qt::Checked ? m_pDeactivateAct : m_pActivateAct);
        menu.addSeparator();
    }
    menu.addAction(m_pFilterAllActivateAct);
    if (m_pContextItem)
    {
        menu.addAction(m_pFilterAllToggleAct);
        menu.addAction(m_pFilterAllSingleAct);
    }
    menu.addAction(m_pFilterAllDeactivateAct);
    menu.addSeparator();
    if (m_pContextItem)
        menu.addAction(m_pResetAct);
    // Blocks until the menu closes. A chosen action runs contextClick before this returns, while
    // m_pContextItem still names the row.
    menu.exec(event->globalPos());
    QListWidget::contextMenuEvent(event);
}

void _QListWidget::contextClick()
{
    const QObject* action = sender();
    // Writing the check state makes the list emit itemChanged, through which listeners learn of
    // the switch.
    if (action == m_pActivateAct && m_pContextItem)
        m_pContextItem->setData(Qt::CheckStateRole, Qt::Checked);
    else if (action == m_pDeactivateAct && m_pContextItem)
        m_pContextItem->setData(Qt::CheckStateRole, Qt::Unchecked);
    else if (action == m_pFilterAllActivateAct)
        emit contextFilterAllActivate();
    else if (action == m_pFilterAllToggleAct)
        emit contextFilterAllToggle();
    else if (action == m_pFilterAllSingleAct)
        emit contextFilterAllSingle();
    else if (action == m_pFilterAllDeactivateAct)
        emit contextFilterAllDeactivate();
    else if (action == m_pResetAct && m_pContextItem)
        emit itemContextResetClicked(m_pContextItem);
}
