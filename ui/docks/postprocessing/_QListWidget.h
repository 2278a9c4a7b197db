// The post-processing dock's stack list: one checkable row per operator of the bound effect stack.
// Its context menu switches the row under the pointer, all rows, the rows up to the selected one or
// only the selected one, and resets the row under the pointer.
#pragma once

#include <QListWidget>

class QAction;
class QContextMenuEvent;

class _QListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit _QListWidget(QWidget* parent);

    QAction* m_pActivateAct = nullptr;
    QAction* m_pDeactivateAct = nullptr;
    QAction* m_pFilterAllActivateAct = nullptr;
    QAction* m_pFilterAllToggleAct = nullptr;
    QAction* m_pFilterAllSingleAct = nullptr;
    QAction* m_pFilterAllDeactivateAct = nullptr;
    QAction* m_pResetAct = nullptr;
    // The row under the pointer when the last context menu opened; null when there was none.
    QListWidgetItem* m_pContextItem = nullptr;

signals:
    void contextFilterAllActivate();
    void contextFilterAllToggle();
    void contextFilterAllSingle();
    void contextFilterAllDeactivate();
    void itemContextResetClicked(QListWidgetItem* pListWidgetItem);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void contextClick();
};
