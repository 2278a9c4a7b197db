/*
 * Offers an add entry for the catalogue row under the pointer. contextMenuEvent remembers the row
 * and runs the menu; contextClick then passes that row on through contextItemAdd, and whoever
 * receives the signal does the adding. The derived list forwards both steps to its base unchanged.
 */
#include "docks/postprocessing/HDRTonemappingListWidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>

HDRTonemappingListWidget::HDRTonemappingListWidget(QWidget* parent) : QListWidget(parent)
{
    m_pAddAct =
        new QAction(QIcon::fromTheme(QStringLiteral("KontextMenuAdd"), QIcon()), tr("hinzufügen"), this);
    // contextClick is virtual, so this connection also reaches the override of a derived list.
    connect(m_pAddAct, &QAction::triggered, this, &HDRTonemappingListWidget::contextClick);
}

void HDRTonemappingListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    m_pContextItem = itemAt(event->pos());
    if (m_pContextItem)
    {
        QMenu menu(this);
        menu.addAction(m_pAddAct);
        menu.exec(event->globalPos());
    }
    QListWidget::contextMenuEvent(event);
}

void HDRTonemappingListWidget::contextClick()
{
    if (sender() == m_pAddAct && m_pContextItem)
        emit contextItemAdd(m_pContextItem);
}

HDRPostProcessListWidget::HDRPostProcessListWidget(QWidget* parent, HDRPostProcessingDockWidget* dock)
    : HDRTonemappingListWidget(parent), m_pDock(dock)
{
}

void HDRPostProcessListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    HDRTonemappingListWidget::contextMenuEvent(event);
}

void HDRPostProcessListWidget::contextClick()
{
    HDRTonemappingListWidget::contextClick();
}
