// The post-processing dock's catalogue lists: the tone-mapping operators, and (HDRPostProcessListWidget)
// all other operators. The dock keeps them hidden; they hold the catalogue rows from which the stack
// rows are copied. Their context menu offers to add the row under the pointer.
#pragma once

#include <QListWidget>

class QAction;
class QContextMenuEvent;
class HDRPostProcessingDockWidget;

class HDRTonemappingListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit HDRTonemappingListWidget(QWidget* parent);

    QAction* m_pAddAct = nullptr;
    QListWidgetItem* m_pContextItem = nullptr;

signals:
    void contextItemAdd(QListWidgetItem* pListWidgetItem);

public slots:
    virtual void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class HDRPostProcessListWidget : public HDRTonemappingListWidget
{
    Q_OBJECT
public:
    HDRPostProcessListWidget(QWidget* parent, HDRPostProcessingDockWidget* dock);

    HDRPostProcessingDockWidget* m_pDock = nullptr;

public slots:
    void contextClick() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
