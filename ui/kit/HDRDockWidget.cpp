/*
 * Provides the dock frame with its scrolling content, and the information dock that displays HTML.
 * Highlighting a dock marks its title, asks the dock for its help text and passes that to the
 * global information dock, if there is one. The information dock replaces the frame's fixed width
 * by limits that depend on where it is docked, and sizes its browser by hand on each resize.
 */
#include "kit/HDRDockWidget.h"

#include <QMainWindow>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

// Null until set elsewhere; SetHighlighted() then changes the title alone.
HDRInfoDockWidget* g_pInfoDockWidget = nullptr;

namespace
{
// Qt's default maximum widget size; passing it as a maximum lifts an earlier limit.
constexpr int kFree = 16777215;
}

HDRDockWidget::HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setFixedWidth(kDockWidth);
    m_sTitle = title;
    m_pContentWidget = new QWidget();
    m_pContentWidget->setFixedWidth(kContentWidth);
    m_pScrollArea = new QScrollArea();
    m_pScrollArea->setWidget(m_pContentWidget);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pContentLayout = new QVBoxLayout(m_pContentWidget);
    setWidget(m_pScrollArea);
    // Calling this from the constructor works because the off branch returns before GetInfoText(),
    // which is pure virtual here and has no derived override yet.
    SetHighlighted(false);
}

void HDRDockWidget::SetHighlighted(bool on)
{
    if (!on)
    {
        setWindowTitle(m_sTitle);
        return;
    }
    // Built from m_sTitle and not from the current title, so highlighting twice does not add the
    // marks twice.
    setWindowTitle(QStringLiteral(">> ") + m_sTitle + QStringLiteral(" <<"));
    QString text;
    GetInfoText(text);
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(text);
}

HDRInfoDockWidget::HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    // Widens what the base constructor allowed: all four areas and a close button.
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    m_pTextBrowser = new QTextBrowser(this);
    m_pContentLayout->addWidget(m_pTextBrowser);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setOpenExternalLinks(true);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
}

void HDRInfoDockWidget::UpdateText(const QString& html)
{
    m_sText = html;
    m_pTextBrowser->setHtml(html);
}

void HDRInfoDockWidget::EnableFixedSize(bool on)
{
    m_bFixedSize = on;
    if (on)
    {
        ApplyFixedSize();
        return;
    }
    // Clears width and height limits alike, including the fixed width from the base constructor.
    setMinimumSize(1, 1);
    setMaximumSize(kFree, kFree);
}

void HDRInfoDockWidget::ApplyFixedSize()
{
    // Nothing is set while the dock is hidden; showEvent() calls this again, so a request made
    // earlier takes effect then.
    if (!m_bFixedSize || !isVisible())
        return;
    if (isFloating())
    {
        setMinimumWidth(kDockWidth);
        setMaximumWidth(kFree);
        setMinimumHeight(kMinimumHeight);
        setMaximumHeight(kFree);
        return;
    }
    // Stays NoDockWidgetArea when the parent is no main window; neither branch below matches then
    // and the limits remain as they are.
    Qt::DockWidgetArea area = Qt::NoDockWidgetArea;
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget()))
        area = window->dockWidgetArea(this);
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
    {
        // Along the top or bottom the height is fixed at 193 and the width free; at the sides the
        // width is fixed at 312 and the height may grow from 200.
        setMinimumWidth(1);
        setMaximumWidth(kFree);
        setFixedHeight(kBottomHeight);
    }
    else if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
    {
        setFixedWidth(kDockWidth);
        setMinimumHeight(kMinimumHeight);
        setMaximumHeight(kFree);
    }
}

void HDRInfoDockWidget::CentreTitleScreen()
{
    for (QScrollBar* bar : {m_pTextBrowser->horizontalScrollBar(), m_pTextBrowser->verticalScrollBar()})
    {
        // Half of the maximum shows the middle of the page: a range up to 300 scrolls to 150. The
        // bars are hidden, as the start page is not meant to show them.
        bar->setValue(bar->maximum() / 2);
        bar->hide();
    }
}

void HDRInfoDockWidget::paintEvent(QPaintEvent* event)
{
    QDockWidget::paintEvent(event);
}

void HDRInfoDockWidget::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    if (m_bIsTitleScreen)
    {
        // A 312 x 400 dock gives a content of 302 x 390 and a browser of 302 x 392. The normal
        // page below gets 302 x 370 and 292 x 370. The clamp to 0 keeps tiny docks from producing
        // negative sizes.
        m_pContentWidget->setFixedSize(std::max(0, w - 10), std::max(0, h - 10));
        m_pTextBrowser->setFixedSize(m_pContentWidget->width(), m_pContentWidget->height() + 2);
        CentreTitleScreen();
    }
    else
    {
        m_pContentWidget->setFixedSize(std::max(0, w - 10), std::max(0, h - 30));
        m_pTextBrowser->setFixedSize(std::max(0, m_pContentWidget->width() - 10), m_pContentWidget->height());
    }
    QDockWidget::resizeEvent(event);
}

void HDRInfoDockWidget::closeEvent(QCloseEvent* event)
{
    emit closeClicked();
    QDockWidget::closeEvent(event);
}

void HDRInfoDockWidget::showEvent(QShowEvent* event)
{
    // The scroll ranges may have changed while the dock was hidden, so the page is centred again.
    if (m_bIsTitleScreen)
        CentreTitleScreen();
    ApplyFixedSize();
    QDockWidget::showEvent(event);
}
