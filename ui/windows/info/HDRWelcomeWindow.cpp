/*
 * Shows a given HTML text with a check box that decides whether the window is to appear again. The
 * constructor stores the ini path, builds the view and sets the box from the settings file. A
 * click on the box writes its state back at once, so closing the window has nothing left to save.
 */
#include "windows/info/HDRWelcomeWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cstdio>

#include "services/CUrlOpener.h"
#include "settings/CSettingsFile.h"

namespace
{
const char kShowAlwaysKey[] = "ShowAlways";

QString WelcomeTooltip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace

HDRWelcomeWindow::HDRWelcomeWindow(const QString& text, const QString& iniPath, bool showCheckBox, QWidget* parent)
    : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("m_pWelcomeWindow"));
    setWindowTitle(tr("Willkommen"));
    // Must be set before ShowAlwaysFromSettings is called below, which builds the file name from
    // it.
    m_sIniPath = iniPath;
    m_bShowCheckBox = showCheckBox;

    QVBoxLayout* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_sText = text;
    m_pBrowser = new _QTextBrowser(this);
    column->addWidget(m_pBrowser);
    m_pBrowser->setReadOnly(true);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pBrowser->setFixedSize(640, 670);
    // The page comes from the network: its links reach the desktop's browser only as web addresses.
    m_pBrowser->setOpenLinks(false);
    m_pBrowser->setOpenExternalLinks(false);
    // With link opening switched off, the view still reports the clicked link, and this handler
    // alone decides what happens to it.
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { CUrlOpener::OpenWebLink(url); });
    m_pBrowser->setHtml(m_sText);

    QHBoxLayout* row = new QHBoxLayout();
    column->insertLayout(-1, row);
    m_pShowAlwaysCheckBox = new QCheckBox(tr("Fenster immer anzeigen"), this);
    row->addWidget(m_pShowAlwaysCheckBox);
    m_pShowAlwaysCheckBox->setToolTip(WelcomeTooltip(tr("tooltip Checkbox immer anzeigen")));
    // Setting the box from code does not emit clicked, so reading the file does not lead to
    // writing it.
    ShowAlwaysFromSettings();
    connect(m_pShowAlwaysCheckBox, &QCheckBox::clicked, this, &HDRWelcomeWindow::showAlwaysClicked);
    // The hidden box still carries the stored state, so code that reads it gets the right answer.
    if (!m_bShowCheckBox)
        m_pShowAlwaysCheckBox->hide();

    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(WelcomeTooltip(tr("Welcome verlassen")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRWelcomeWindow::confirmClicked);
}

QString HDRWelcomeWindow::IniFile() const
{
    return m_sIniPath + QStringLiteral("welcome.ini");
}

// Changes the path for later reads and writes; the box keeps its state until
// ShowAlwaysFromSettings runs again.
void HDRWelcomeWindow::SetIniPath(const QString& iniPath)
{
    m_sIniPath = iniPath;
}

void HDRWelcomeWindow::ShowAlwaysFromSettings()
{
    CSettingsFile settingsFile(IniFile(), CSettingsFile::eRead);
    QSettings& settings = *settingsFile;
    if (settings.contains(QLatin1String(kShowAlwaysKey)))
    {
        const bool showAlways = settings.value(QLatin1String(kShowAlwaysKey)).toBool();
        std::printf("WelcomeShowAlways %d\n", showAlways ? 1 : 0);
        // Flushed so that the line appears at once even when the output goes to a pipe or a file,
        // where it would be buffered.
        std::fflush(stdout);
        m_pShowAlwaysCheckBox->setChecked(showAlways);
    }
    else
        m_pShowAlwaysCheckBox->setChecked(true);
}

void HDRWelcomeWindow::ShowAlwaysToSettings()
{
    CSettingsFile settingsFile(IniFile());
    QSettings& settings = *settingsFile;
    settings.setValue(QLatin1String(kShowAlwaysKey), m_pShowAlwaysCheckBox->isChecked());
}

void HDRWelcomeWindow::showAlwaysClicked()
{
    ShowAlwaysToSettings();
}

void HDRWelcomeWindow::Reset()
{
    // setChecked does not trigger showAlwaysClicked, so the state has to be written explicitly.
    m_pShowAlwaysCheckBox->setChecked(true);
    ShowAlwaysToSettings();
}

void HDRWelcomeWindow::confirmClicked()
{
    close();
}

void HDRWelcomeWindow::done(int r)
{
    QDialog::done(r);
}

void HDRWelcomeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}
