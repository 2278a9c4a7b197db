// The family and link information and what comes from the publisher's server: the update check, the
// news behind the logo button and the welcome page's fingerprint. Everything downloaded is outside input: it
// is used only when the download succeeded and its form checks out, and it never names a local file or a
// command.
#include "mainwindow/family/HDRFamilyLink.h"

#include <QCoreApplication>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "services/CUrlOpener.h"
#include "services/DownloadChecks.h"
#include "services/FileDownloader.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "mainwindow/family/HDRFamilyInfo.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSettings>
#include <QUrl>

#include <cstdio>

namespace
{
// Results older than this, counted from the end of the window's initialisation, are not taken.
constexpr double kFamilyLateReplyMs = 2000.0;

void FamilyLog(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString FamilyLocale()
{
    return COptions::getInstance()->m_sLocale;
}
} // namespace

HDRFamilyLink::HDRFamilyLink(QWidget* dialogParent, const QString& userDataPath)
    : QObject(dialogParent), m_pDialogParent(dialogParent), m_sUserDataPath(userDataPath)
{
    setObjectName(QStringLiteral("familyLink"));
}

// ---------------------------------------------------------------------------------------------------
// Sibling programs and the send-to selector
// ---------------------------------------------------------------------------------------------------

void HDRFamilyLink::LoadSiblings()
{
    m_slSiblingNames.clear();
    m_slSiblingIds.clear();
    const QVector<FamilyInfo::SVersionIni> siblings =
        FamilyInfo::OrderSiblings(FamilyInfo::ReadVersionInis(CAppPaths::FamilyFolder()));
    for (const FamilyInfo::SVersionIni& sibling : siblings)
    {
        m_slSiblingNames << sibling.sDisplayName;
        m_slSiblingIds << sibling.sApplication;
    }
    const QString rule(61, QLatin1Char('_'));
    FamilyLog(rule);
    FamilyLog(QStringLiteral("Looking for installed Halvero products"));
    for (const QString& name : m_slSiblingNames)
        FamilyLog(name);
    FamilyLog(rule);
}

void HDRFamilyLink::LoadSelectedSibling(QComboBox* selector) const
{
    if (!selector)
        return;
    const QString file = m_sUserDataPath + QStringLiteral("selectedexternal.ini");
    if (!QFile::exists(file))
        return;
    const QVariant selected = CSettingsFile(file, CSettingsFile::eRead)->value(QStringLiteral("Selected"));
    if (!selected.isValid())
        return;
    const QString name = selected.toString();
    // The last equal entry wins.
    for (int i = 0; i < selector->count(); ++i)
        if (selector->itemText(i) == name)
            selector->setCurrentIndex(i);
}

void HDRFamilyLink::SaveSelectedSibling(const QComboBox* selector) const
{
    if (!selector || m_slSiblingNames.isEmpty())
        return;
    const int index = selector->currentIndex();
    if (index < 0 || index >= m_slSiblingNames.size())
        return;
    if (!CAppPaths::MakeUserDataFolder())
        return;
    CSettingsFile choice(m_sUserDataPath + QStringLiteral("selectedexternal.ini"));
    QSettings& file = *choice;
    file.setValue(QStringLiteral("Selected"), m_slSiblingNames.at(index));
    choice.Save();
}

// ---------------------------------------------------------------------------------------------------
// Link settings
// ---------------------------------------------------------------------------------------------------

void HDRFamilyLink::LoadLinkSettings()
{
    m_sCaptionSuffix.clear();
    m_sUpdateServer.clear();
    const QString linkIni = CAppPaths::InstallationFolder() + QStringLiteral("/settings/link_lumivex.ini");
    if (QFile::exists(linkIni))
    {
        CSettingsFile settingsFile(linkIni, CSettingsFile::eRead);
        QSettings& settings = *settingsFile;
        const QString caption = settings.value(QStringLiteral("captiontext")).toString();
        if (!caption.isEmpty())
            m_sCaptionSuffix = QStringLiteral(" - ") + caption;
        QString server = settings.value(QStringLiteral("updateserver")).toString().trimmed();
        while (server.endsWith(QLatin1Char('/')))
            server.chop(1);
        // Only a web server is asked; anything else leaves the check off.
        if (FamilyInfo::IsWebAddress(server))
            m_sUpdateServer = server;
    }
    // The catalogues hold the addresses.
    m_sHomepageUrl = tr("HomepageURL LUMIVEX PRO");
    m_sUpdatePageUrl = tr("UpdatepageURL LUMIVEX PRO");
}

// ---------------------------------------------------------------------------------------------------
// Downloads from the publisher's server
// ---------------------------------------------------------------------------------------------------

QString HDRFamilyLink::ProductTitle()
{
    return QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX") + QLatin1Char(' ') +
           QCoreApplication::translate("Program", "EDITION_NAME_FULL");
}

void HDRFamilyLink::StartWelcomeDownload()
{
    if (m_sUpdateServer.isEmpty())
    {
        FamilyLog(QStringLiteral("Update check off: no web address in \"updateserver\""));
        return;
    }
    const QUrl url(m_sUpdateServer + QStringLiteral("/halvero/int/welcome_") + QStringLiteral("lumivex") +
                   QLatin1Char('_') + FamilyLocale() + QStringLiteral(".html"));
    m_pWelcomeDownloader = new FileDownloader(url, this, DownloadChecks::HtmlPageCheck());
    m_pWelcomeDownloader->setObjectName(QStringLiteral("m_pWelcomeDownloader"));
    // Queued: the reply is handled after the network layer has left its signal, so that a box shown
    // here cannot delete the reply under it.
    connect(m_pWelcomeDownloader, &FileDownloader::downloaded, this, &HDRFamilyLink::HandleWelcomeReply,
            Qt::QueuedConnection);
}

void HDRFamilyLink::StartVersionDownload()
{
    if (m_sUpdateServer.isEmpty())
        return;
    const QUrl url(m_sUpdateServer + QStringLiteral("/halvero/int/") + QStringLiteral("versions.ini"));
    FamilyLog(QStringLiteral("Starting Download: ") + url.toString());
    m_pVersionDownloader =
        new FileDownloader(url, this, DownloadChecks::VersionsFileCheck(ProductTitle()));
    m_pVersionDownloader->setObjectName(QStringLiteral("m_pVersionDownloader"));
    connect(m_pVersionDownloader, &FileDownloader::downloaded, this, &HDRFamilyLink::HandleVersionReply,
            Qt::QueuedConnection);
}

void HDRFamilyLink::RestartDownloads()
{
    delete m_pWelcomeDownloader;
    m_pWelcomeDownloader = nullptr;
    delete m_pVersionDownloader;
    m_pVersionDownloader = nullptr;
    LoadLinkSettings();
    StartWelcomeDownload();
    StartVersionDownload();
}

void HDRFamilyLink::HandleWelcomeReply()
{
    const auto handled = qScopeGuard([this] { emit welcomeReplyHandled(); });
    if (!m_pWelcomeDownloader)
        return;
    const bool showAlways = m_fnShowWelcomeAlways && m_fnShowWelcomeAlways();
    if (!showAlways && MP_UI_CalcTimeDifference(m_dInitDoneTime) > kFamilyLateReplyMs)
    {
        FamilyLog(QStringLiteral("Welcome Window skipped (2000ms elapsed)"));
        return;
    }
    // A failed download tells nothing about the page: the last fingerprint stays.
    if (!m_pWelcomeDownloader->succeeded())
    {
        FamilyLog(QStringLiteral("Welcome page not downloaded: fingerprint kept"));
        return;
    }
    const QString hash =
        FamilyInfo::WelcomeHash(FamilyInfo::TextBeforeZero(m_pWelcomeDownloader->downloadedData()));
    if (!CAppPaths::MakeUserDataFolder())
        return;
    CSettingsFile welcomeFile(m_sUserDataPath + QStringLiteral("welcome.ini"));
    QSettings& welcome = *welcomeFile;
    if (!showAlways && welcome.value(QStringLiteral("Hash")).toString() == hash)
    {
        FamilyLog(QStringLiteral("Welcome Window skipped (hash identical)"));
        return;
    }
    welcome.setValue(QStringLiteral("Hash"), hash);
    welcomeFile.Save();
}

void HDRFamilyLink::HandleVersionReply()
{
    const auto handled = qScopeGuard([this] { emit versionReplyHandled(); });
    if (!m_pVersionDownloader)
        return;
    const QString productTitle = ProductTitle();
    const QString copyFile = m_sUserDataPath + QStringLiteral("versiondownload.ini");
    if (MP_UI_CalcTimeDifference(m_dInitDoneTime) > kFamilyLateReplyMs)
        FamilyLog(QStringLiteral("VersionText skipped (2000ms elapsed)"));
    else if (!m_pVersionDownloader->succeeded())
        FamilyLog(QStringLiteral("VersionText not used: the download failed"));
    else
    {
        const QString text = FamilyInfo::TextBeforeZero(m_pVersionDownloader->downloadedData());
        if (!FamilyInfo::IsWellFormedVersionsText(text, productTitle))
            FamilyLog(QStringLiteral("VersionText not used: no versions file"));
        else if (CAppPaths::MakeUserDataFolder())
        {
            FamilyLog(QStringLiteral("Writing File: ") + copyFile);
            // The copy is replaced whole or not at all, never through a link out of its folder nor
            // over a FIFO or device.
            QString problem;
            if (!SafeFiles::Write(copyFile, (text + QLatin1Char('\n')).toUtf8(), &problem))
            {
                FamilyLog(QStringLiteral("Cannot write ") + copyFile);
                if (!problem.isEmpty())
                    SafeFiles::Report(SafeFiles::NotWrittenMessage(copyFile, problem));
            }
        }
    }

    m_sUpdateMessage.clear();
    m_sNewsText.clear();
    const FamilyInfo::SOffer offer = FamilyInfo::ReadOffer(copyFile, productTitle, FamilyLocale());
    const qint64 offered = offer.bValid ? offer.Number() : 0;
    FamilyLog(QLatin1Char('|') + productTitle + QStringLiteral("| act: ") +
              QString::number(FamilyInfo::kInstalledVersionNumber) + QStringLiteral(" - dwn: ") +
              QString::number(offered));
    if (offer.bValid && offered > FamilyInfo::kInstalledVersionNumber)
        m_sUpdateMessage =
            FamilyInfo::UpdateMessageHtml(productTitle, offer, tr("Eine neue Version ist verfügbar"),
                                          tr("Zum Download bitte den Link anklicken"));
    if (offer.bValid)
        m_sNewsText = offer.sNews;
    if (!m_sUpdateMessage.isEmpty())
        ShowNotice(tr("Update-Information"), m_sUpdateMessage, QStringLiteral("updateInformationBox"),
                   Qt::RichText);
    emit newsChecked(!m_sNewsText.isEmpty());
}

void HDRFamilyLink::ShowNotice(const QString& title, const QString& text, const QString& objectName,
                               Qt::TextFormat format)
{
    HDRMessageBox box(m_pDialogParent, QMessageBox::Information, title, QString(), QString(), tr("Ok"));
    box.setObjectName(objectName);
    box.setTextFormat(format);
    box.setText(text);
    box.setStyleSheet(QStringLiteral(
        "QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:90px; min-height: 25px}"));
    // Links go through the address opener, which takes web addresses only; the box itself opens none.
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    for (QLabel* label : box.findChildren<QLabel*>())
    {
        label->setOpenExternalLinks(false);
        connect(label, &QLabel::linkActivated, &box,
                [](const QString& link)
                {
                    if (!CUrlOpener::OpenWebLink(QUrl(link)))
                        FamilyLog(QStringLiteral("Link not opened (no web address): ") + link);
                });
    }
    CDialogAnswerer::ExecMessageBox(&box);
}

// ---------------------------------------------------------------------------------------------------
// Publisher logo, homepage and update page
// ---------------------------------------------------------------------------------------------------

void HDRFamilyLink::OpenLogoTarget()
{
    if (!m_sNewsText.isEmpty())
    {
        ShowNotice(tr("Neuigkeiten"), m_sNewsText, QStringLiteral("newsBox"), Qt::AutoText);
        return;
    }
    // The publisher's site is the homepage.
    if (FamilyInfo::IsWebAddress(m_sHomepageUrl))
        CUrlOpener::Open(QUrl(m_sHomepageUrl));
    else
        FamilyLog(QStringLiteral("Publisher site not opened: no web address"));
}

void HDRFamilyLink::OpenHomepage()
{
    //: The homepage's web address; "CODE_HOMEPAGEURL" stands for the homepage template. A text that is
    //: no http or https address opens nothing.
    QString address = tr("Homepage URL");
    address.replace(QStringLiteral("CODE_HOMEPAGEURL"), m_sHomepageUrl);
    if (FamilyInfo::IsWebAddress(address))
        CUrlOpener::Open(QUrl(address));
    else
        FamilyLog(QStringLiteral("Homepage not opened: no web address"));
}

void HDRFamilyLink::OpenUpdatePage()
{
    //: The update page's web address; "CODE_UPDATEPAGEURL" stands for the update page template. A text
    //: that is no http or https address opens nothing.
    QString address = tr("UpdatePage URL");
    address.replace(QStringLiteral("CODE_UPDATEPAGEURL"), m_sUpdatePageUrl);
    if (FamilyInfo::IsWebAddress(address))
        CUrlOpener::Open(QUrl(address));
    else
        FamilyLog(QStringLiteral("Update page not opened: no web address"));
}
