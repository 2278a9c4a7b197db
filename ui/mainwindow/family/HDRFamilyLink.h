// The main window's family and link information and what comes from the publisher's server: the
// sibling programs of the send-to selector and the remembered choice, the link settings (caption,
// server, homepage and update page), the update check, the news behind the logo button and the
// welcome page's fingerprint. Everything downloaded is outside input: it is used only when the download
// succeeded and its form checks out, and it never names a local file or a command.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class FileDownloader;
class QComboBox;
class QWidget;

class HDRFamilyLink : public QObject
{
    Q_OBJECT

public:
    // dialogParent: the window the notices show over, and the owner. userDataPath: the per-user data folder with its
    // trailing "/".
    HDRFamilyLink(QWidget* dialogParent, const QString& userDataPath);

    // The installed sibling programs (display names and application ids, in the selector's order).
    void LoadSiblings();
    const QStringList& SiblingNames() const { return m_slSiblingNames; }
    const QStringList& SiblingIds() const { return m_slSiblingIds; }
    // The selector's remembered choice ("selectedexternal.ini"): selected in the combo box, and stored.
    void LoadSelectedSibling(QComboBox* selector) const;
    void SaveSelectedSibling(const QComboBox* selector) const;

    // The link settings of the installation ("settings/link_lumivex.ini") and the catalogues' addresses.
    void LoadLinkSettings();
    const QString& CaptionSuffix() const { return m_sCaptionSuffix; }
    const QString& HomepageUrl() const { return m_sHomepageUrl; }
    const QString& UpdatePageUrl() const { return m_sUpdatePageUrl; }
    void SetHomepageUrl(const QString& url) { m_sHomepageUrl = url; }

    // Whether the welcome page is to show at every start (the welcome window's switch): its reply is
    // then taken however late, and its fingerprint written even when unchanged.
    void SetShowWelcomeAlways(std::function<bool()> showAlways)
    {
        m_fnShowWelcomeAlways = std::move(showAlways);
    }
    // Replies later than two seconds after this time (MP_UI_GetActualTime) are not taken.
    void SetInitDoneTime(double time) { m_dInitDoneTime = time; }
    // The two downloads from the publisher's server; without a server each logs and requests nothing.
    void StartWelcomeDownload();
    void StartVersionDownload();
    // Reads the link settings again and asks the server as the start does (the downloads of an earlier
    // ask are let go first).
    void RestartDownloads();
    const FileDownloader* WelcomeDownloader() const { return m_pWelcomeDownloader; }
    const FileDownloader* VersionDownloader() const { return m_pVersionDownloader; }
    // The offer of the last versions reply: the update notice (empty without a newer version) and the
    // news.
    const QString& UpdateMessage() const { return m_sUpdateMessage; }
    const QString& NewsText() const { return m_sNewsText; }
    void SetNewsText(const QString& text) { m_sNewsText = text; }

    // The logo button: the news when there are any, else the publisher's site.
    void OpenLogoTarget();
    void OpenHomepage();
    void OpenUpdatePage();

signals:
    // A reply was handled, used or not.
    void welcomeReplyHandled();
    void versionReplyHandled();
    // A versions reply was read: whether there is news behind the logo button now.
    void newsChecked(bool hasNews);

private:
    void HandleWelcomeReply();
    void HandleVersionReply();
    // The product title of the versions file: program name and edition name, as in the window title.
    static QString ProductTitle();
    // An information box with one "Ok" button whose links go to the address opener (web addresses
    // only).
    void ShowNotice(const QString& title, const QString& text, const QString& objectName,
                    Qt::TextFormat format);

    QWidget* m_pDialogParent = nullptr;
    QString m_sUserDataPath;
    QStringList m_slSiblingNames;
    QStringList m_slSiblingIds;
    QString m_sCaptionSuffix;
    QString m_sHomepageUrl;
    QString m_sUpdatePageUrl;
    // The publisher's server ("updateserver" of the link ini, an http or https address without a
    // trailing "/"); empty: no update check, news or welcome-page download.
    QString m_sUpdateServer;
    double m_dInitDoneTime = 0.0;
    std::function<bool()> m_fnShowWelcomeAlways;
    FileDownloader* m_pVersionDownloader = nullptr;
    FileDownloader* m_pWelcomeDownloader = nullptr;
    QString m_sUpdateMessage;
    QString m_sNewsText;
};
