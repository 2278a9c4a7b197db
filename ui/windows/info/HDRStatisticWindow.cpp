/*
 * Shows a statistics report as HTML in a fixed-size text view. The constructor keeps a function
 * that supplies the statistics object; each showing calls it, asks the object for its text and
 * fills the view before the base class handles the event.
 */
#include "windows/info/HDRStatisticWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/HDRStatistic.h"

HDRStatisticWindow::HDRStatisticWindow(QWidget* parent, StatisticSource source)
    : HDRInfoDialog(parent), m_source(std::move(source))
{
    setWindowTitle(tr("Statistic Window Title"));

    QVBoxLayout* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_pTextBrowser = new _QTextBrowser(this);
    column->addWidget(m_pTextBrowser);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(600, 600);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // Lets links to external addresses in the report open outside the view instead of being loaded
    // into it.
    m_pTextBrowser->setOpenExternalLinks(true);

    QHBoxLayout* buttons = new QHBoxLayout();
    column->insertLayout(-1, buttons);

    m_pExitButton = new QPushButton(tr("Statistic Exit"), this);
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pExitButton->setFixedSize(106, 34);
    m_pExitButton->setToolTip(QStringLiteral("<H3><p>") + tr("tooltip StatistikWindow verlassen") +
                              QStringLiteral("</p></H3><p></p>"));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRStatisticWindow::exitClicked);
}

void HDRStatisticWindow::exitClicked()
{
    close();
}

void HDRStatisticWindow::done(int r)
{
    // The plain completion: this window has no information area to keep in step.
    QDialog::done(r);
}

void HDRStatisticWindow::showEvent(QShowEvent* event)
{
    // The object is asked for at each showing and not kept, so it may be created or replaced
    // between two showings. Without a source or an object the view is emptied.
    HDRStatistic* statistic = m_source ? m_source() : nullptr;
    m_pTextBrowser->setHtml(statistic ? statistic->CreateText() : QString());
    QDialog::showEvent(event);
}
