// One HTTP(S) GET in the background of the thread that creates it; downloaded() announces its end
// exactly once, whatever the outcome. Redirects are not followed, a body over kMaxBytes is dropped
// and a transfer that stalls for the transfer timeout ends the request. A consumer may hand in a
// validator that checks the body for a whole document of its format before anything counts as
// downloaded: Qt's reader takes some transfers cut short as whole (a connection closed within a chunk),
// and only the format can tell. The request is issued from
// the event loop, through one network manager per thread that all downloaders share, so creating or
// destroying a downloader never starts or joins a network thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

class FileDownloader : public QObject
{
    Q_OBJECT
public:
    // The largest body kept; a larger one is aborted and leaves the data empty.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    // Milliseconds without any transfer after which a request ends (10 s; tests set it shorter).
    static int sm_iTransferTimeoutMs;

    // Whether the received bytes are a whole document of the kind asked for.
    using Validator = std::function<bool(const QByteArray& data)>;

    // Issues the request once the event loop runs (with the transfer timeout in force now); a URL
    // that is no http or https one issues none and still ends with downloaded(), from the event loop.
    // The validator, when given, sees a body only after a clean 2xx transfer.
    FileDownloader(const QUrl& url, QObject* parent = nullptr, Validator validator = Validator());
    ~FileDownloader() override;

    // The reply's bytes; empty before downloaded(), after a failure without a body and after a
    // transfer that did not end cleanly or whose body the validator refused (an error page of the
    // server is kept).
    QByteArray downloadedData() const;
    // Whether the reply ended cleanly, without error, with a 2xx status and with a body that the
    // validator, if any, accepted.
    bool succeeded() const;

signals:
    void downloaded();

private:
    // The network manager of the calling thread, made on first use.
    static QNetworkAccessManager* SharedManager();
    void start(const QUrl& url, int transferTimeoutMs);
    void fileDownloaded(QNetworkReply* pReply);
    void readSome();
    void finish(bool success);

    QByteArray m_DownloadedData;
    Validator m_Validator;

    QPointer<QNetworkReply> m_pReply;
    QByteArray m_Received;
    bool m_bTooLarge = false;
    bool m_bFinished = false;
    bool m_bSucceeded = false;
};
