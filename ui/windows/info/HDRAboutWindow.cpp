/*
 * Builds a column of three framed, read-only text panes above an OK button, all of it in the
 * constructor. The texts are put together first; a table of panes then drives one loop that
 * creates each frame with its browser and stores both in the public members. After that the window
 * only reacts: a clicked link is handed on, the button goes through confirmClicked, and
 * CloseControlled rejects the dialog from outside.
 */
#include "windows/info/HDRAboutWindow.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/CUrlOpener.h"
#include "services/HDRVersion.h"

namespace
{
// The text is inserted unescaped, so markup inside a translation takes effect and a bare < or &
// would be read as markup.
QString Tooltip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace

HDRAboutWindow::HDRAboutWindow(QWidget* parent, const QString& homepageUrl) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("about_window"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("About"), QIcon()));
    setWindowTitle(tr("Über LUMIVEX Halvero"));

    QVBoxLayout* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // The version line; the heading it opens ends with the text.
    QString versionText =
        QStringLiteral("<H4>%1 %2 -%3 %4%5 - ")
            .arg(QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX"),
                 QCoreApplication::translate("Program", "EDITION_NAME_FULL"), QString(),
                 QLatin1String(kVersionText), QString());
    versionText += tr("LUMIVEX About copyright text & links");
    // Runs after the append so that a placeholder inside the translated notice is replaced as
    // well; the credits and licence texts do not pass through here.
    versionText.replace(QStringLiteral("CODE_HOMEPAGEURL"), homepageUrl, Qt::CaseInsensitive);
    const QString creditsText = tr("About credits Liste");
    const QString licenseText = tr("About License Liste");

    struct SPane
    {
        QGroupBox** ppBox;
        _QTextBrowser** ppBrowser;
        QString title;
        int height;
        const QString* pText;
    };
    // The rows hold addresses of members and of strings local to this constructor, so the table
    // must be used up before it returns. The row order is the order on screen.
    const SPane panes[] = {
        {&m_pVersionGroupBox, &m_pVersionBrowser, tr("About Groupbox Version"), 80, &versionText},
        {&m_pCreditsGroupBox, &m_pCreditsBrowser, tr("About Groupbox Credits"), 120, &creditsText},
        {&m_pLicenseGroupBox, &m_pLicenseBrowser, tr("About Groupbox License"), 80, &licenseText},
    };
    for (const SPane& pane : panes)
    {
        QGroupBox* box = new QGroupBox(pane.title, this);
        column->addWidget(box);
        box->setFixedWidth(520);
        QVBoxLayout* inner = new QVBoxLayout(box);
        _QTextBrowser* browser = new _QTextBrowser(box);
        inner->addWidget(browser);
        browser->setReadOnly(true);
        browser->setContextMenuPolicy(Qt::NoContextMenu);
        browser->setFixedHeight(pane.height);
        // A clicked link goes to the desktop's browser; the pane keeps its text.
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        connect(browser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { CUrlOpener::OpenWebLink(url); });
        browser->setHtml(*pane.pText);
        *pane.ppBox = box;
        *pane.ppBrowser = browser;
    }

    QHBoxLayout* buttons = new QHBoxLayout();
    column->insertLayout(-1, buttons);
    m_pCloseButton = new QPushButton(tr("OK"), this);
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(Tooltip(tr("About verlassen")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRAboutWindow::confirmClicked);
}

void HDRAboutWindow::CloseControlled()
{
    reject();
}

// Uses close() and not accept(), so pressing OK does not by itself report an accepted result.
void HDRAboutWindow::confirmClicked()
{
    close();
}

void HDRAboutWindow::done(int r)
{
    // The plain completion: this window has no information area to keep in step.
    QDialog::done(r);
}

// Calls QDialog directly, which passes over any show handling of HDRInfoDialog.
void HDRAboutWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}
