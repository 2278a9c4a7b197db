/*
 * Builds the frame of the tool dialogs and keeps the optional information area in step with a
 * switch that the host owns. A subclass fills the main layout, then calls CreateInfoArea. On show
 * the area takes over the switch state and the dock's text and the dock is hidden; on closing,
 * done hands the button's state back to the host. All dialogs share one host pointer, so SetHost
 * must run before a dialog is shown for this exchange to happen.
 */
#include "kit/dialogs/HDRInfoDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "kit/HDRDockWidget.h"

namespace
{
// Not owned: nothing here deletes it, so it has to be reset through SetHost before the host is
// destroyed.
IInfoDialogHost* g_pInfoDialogHost = nullptr;
} // namespace

void HDRInfoDialog::SetHost(IInfoDialogHost* host)
{
    g_pInfoDialogHost = host;
}

bool HDRInfoDialog::HostInfoSwitch(bool* checked)
{
    // Without a host, checked is left untouched, so callers must go by the return value.
    return g_pInfoDialogHost && g_pInfoDialogHost->InfoSwitch(checked);
}

HDRInfoDialog::HDRInfoDialog(QWidget* parent) : QDialog(parent, Qt::WindowFlags())
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowOpacity(1.0);
    m_pMainLayout = new QHBoxLayout(this);
    m_pMainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // This constraint holds the dialog at its layout's size hint, so it follows when the browser
    // is shown or hidden.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

void HDRInfoDialog::CreateInfoArea()
{
    QWidget* separator = new QWidget(this);
    m_pMainLayout->addWidget(separator);
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("border: 2px solid black;"));

    m_pInfoLayout = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, m_pInfoLayout);
    m_pInfoLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_pInfoButton = new QPushButton(this);
    m_pInfoLayout->addWidget(m_pInfoButton);
    m_pInfoButton->setIcon(QIcon::fromTheme(QStringLiteral("help"), QIcon()));
    m_pInfoButton->setFixedSize(34, 34);
    m_pInfoButton->setCheckable(true);
    m_pInfoButton->setToolTip(QStringLiteral("<H3><p>") + tr("Informationen") +
                              QStringLiteral("</p></H3><p></p>"));
    connect(m_pInfoButton, &QPushButton::clicked, this, &HDRInfoDialog::infoButtonClicked);
    // The area works without the button: its state follows the main window's action.
    m_pInfoButton->hide();

    m_pInfoBrowser = new _QTextBrowser(this);
    m_pInfoLayout->addWidget(m_pInfoBrowser);
    m_pInfoBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pInfoBrowser->setFixedWidth(300);
    m_pInfoBrowser->setOpenExternalLinks(true);
}

void HDRInfoDialog::Resize(bool centre)
{
    adjustSize();
    if (!centre)
        return;
    adjustSize();
    if (g_pInfoDialogHost)
    {
        // The frame includes the title bar, and move() places the frame's corner too, so the
        // window is centred as a whole.
        QRect frame = frameGeometry();
        frame.moveCenter(g_pInfoDialogHost->InfoDialogCentreArea().center());
        move(frame.topLeft());
    }
}

void HDRInfoDialog::showEvent(QShowEvent* event)
{
    // Only dialogs with the information area take part; the others keep the plain show.
    bool checked = false;
    if (m_pInfoBrowser && g_pInfoDialogHost && g_pInfoDialogHost->InfoSwitch(&checked))
    {
        m_pInfoButton->setChecked(checked);
        if (g_pInfoDockWidget)
            m_pInfoBrowser->setHtml(g_pInfoDockWidget->m_pTextBrowser->document()->toHtml());
        m_pInfoBrowser->setVisible(checked);
        if (g_pInfoDockWidget)
            g_pInfoDockWidget->hide();
        // Comes after setVisible, because the size to be centred depends on whether the browser
        // shows.
        Resize(true);
    }
    QDialog::showEvent(event);
}

void HDRInfoDialog::done(int r)
{
    // QDialog's accept and reject both end in done, so the switch is handed over whichever way the
    // dialog closes.
    if (m_pInfoButton && g_pInfoDialogHost)
        g_pInfoDialogHost->SetInfoSwitch(m_pInfoButton->isChecked());
    QDialog::done(r);
}

void HDRInfoDialog::infoButtonClicked()
{
    // A checkable button has already toggled when clicked arrives, so this is the new state.
    const bool checked = m_pInfoButton->isChecked();
    m_pInfoBrowser->setVisible(checked);
    // The host's switch follows at once; what it shows follows when the dialog closes.
    if (g_pInfoDialogHost)
        g_pInfoDialogHost->CheckInfoSwitch(checked);
    emit showInfo(checked);
    // Refits without centring, so the dialog stays where the user moved it.
    Resize(false);
}
