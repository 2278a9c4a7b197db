// A section whose content folds away under a one-line header (arrow icon and bold title); a press on
// the header opens or closes it. The owner picks per child how it folds: widgets of the hide list are
// hidden while closed, remembered layouts lose their margins while closed. A changed marker switches
// the arrows to their "_Changed" pictures; with collapsing disabled the section stays open and shows
// no arrow.
#pragma once

#include <QGroupBox>
#include <QMargins>
#include <QVarLengthArray>
#include <QWidget>

class QLabel;
class QLayout;
class QMouseEvent;
class QVBoxLayout;

class HDRCollapsibleHeader : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void clicked();

protected:
    // Every press of any button, without waiting for the release.
    void mousePressEvent(QMouseEvent* event) override;
};

class HDRCollapsible : public QGroupBox
{
    Q_OBJECT
public:
    explicit HDRCollapsible(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetHeader(const QString& text);
    // Appends w to the section's layout and/or to the hide list.
    void AddWidget(QWidget* w, bool addToLayout, bool hideWhenClosed);
    // A widget that lives in another layout of the section but folds with it.
    void AddWidgetToHideList(QWidget* w);
    // Appends l; with remember its margins are taken away while the section is closed.
    void InsertLayout(QLayout* l, bool remember);
    // Opens or closes; does nothing while collapsing is disabled, else runs in full and emits
    // collapse() even when the state stays.
    void Collapse(bool open);
    void EnableCollapse(bool enable);
    void SetModified(bool modified);
    bool IsOpened() const { return m_bOpened; }

    QVBoxLayout* m_pBodyLayout = nullptr;
    HDRCollapsibleHeader* m_pHeader = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pArrowLabel = nullptr;
    bool m_bOpened = true;
    bool m_bModified = false;
    bool m_bCollapseEnabled = true;
    bool m_bOpenedBeforeDisable = true;
    QVarLengthArray<QWidget*, 256> m_apHideWidgets;
    QVarLengthArray<QLayout*, 256> m_apLayouts;
    QVarLengthArray<QMargins, 256> m_aMargins;

signals:
    void collapse();

public slots:
    void collapseClicked();

private:
    void SetIcon();
    void updateContentsMargins();
    void SetTitleSheet(bool hover);
};
