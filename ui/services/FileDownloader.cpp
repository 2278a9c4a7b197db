#include "services/FileDownloader.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <utility>

int FileDownloader::sm_iTransferTimeoutMs = 10000;

QNetworkAccessManager* FileDownloader::SharedManager()
{
    // The application's thread keeps its manager as a child of the application, so it goes before
    // the application does; any other thread owns its own until it ends.
    static thread_local QPointer<QNetworkAccessManager> manager;
    static thread_local std::unique_ptr<QNetworkAccessManager> owned;
    if (!manager)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            manager = new QNetworkAccessManager(app);
        else
        {
            owned = std::make_unique<QNetworkAccessManager>();
            manager = owned.get();
        }
    }
    return manager;
}

FileDownloader::FileDownloader(const QUrl& url, QObject* parent, Validator validator)
    : QObject(parent), m_Validator(std::move(validator))
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    {
        // Nothing is requested; the owner still hears the end once it has connected.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    const int timeoutMs = sm_iTransferTimeoutMs;
    QTimer::singleShot(0, this, [this, url, timeoutMs] { start(url, timeoutMs); });
}

void FileDownloader::start(const QUrl& url, int transferTimeoutMs)
{
    if (m_bFinished)
        return;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The shared manager carries no cookies from one download to the next.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(transferTimeoutMs);
    m_pReply = SharedManager()->get(request);
    QNetworkReply* reply = m_pReply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { fileDownloaded(reply); });
    // A body announced or arriving beyond the limit ends the request early.
    connect(reply, &QNetworkReply::metaDataChanged, this,
            [this, reply]
            {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                if (length.isValid() && length.toLongLong() > kMaxBytes && !m_bTooLarge)
                {
                    m_bTooLarge = true;
                    reply->abort();
                }
            });
    connect(reply, &QNetworkReply::readyRead, this, &FileDownloader::readSome);
}

FileDownloader::~FileDownloader()
{
    // No signal of a request that ends with this object; the reply belongs to the shared manager and
    // is let go with it.
    m_bFinished = true;
    if (m_pReply)
    {
        QNetworkReply* reply = m_pReply;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

QByteArray FileDownloader::downloadedData() const
{
    return m_DownloadedData;
}

bool FileDownloader::succeeded() const
{
    return m_bSucceeded;
}

void FileDownloader::readSome()
{
    QNetworkReply* reply = m_pReply;
    if (!reply || m_bTooLarge || !reply->isOpen())
        return;
    m_Received += reply->readAll();
    if (m_Received.size() > kMaxBytes)
    {
        m_bTooLarge = true;
        m_Received.clear();
        reply->abort();
    }
}

void FileDownloader::fileDownloaded(QNetworkReply* pReply)
{
    if (!pReply)
        return;
    pReply->deleteLater();
    if (pReply != m_pReply)
        return;
    readSome();
    m_pReply = nullptr;
    if (m_bTooLarge)
    {
        m_Received.clear();
        finish(false);
        return;
    }
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = pReply->error();
    // A transfer that did not end as its framing says (cut within or after a chunk, shorter than its
    // length, a broken answer) keeps nothing of what arrived. An error the reader derives from an
    // HTTP error status keeps the server's page.
    const bool transport = error < QNetworkReply::ProxyConnectionRefusedError ||
                           error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
    const bool whole = error == QNetworkReply::NoError || (status >= 400 && !transport);
    m_DownloadedData = whole ? m_Received : QByteArray();
    m_Received.clear();
    // Qt's reader takes a chunk size that is no number for the last chunk: such an answer ends at once
    // without an error, with no body. No document this downloader fetches is empty.
    bool success =
        error == QNetworkReply::NoError && status >= 200 && status < 300 && !m_DownloadedData.isEmpty();
    // The same reader takes a connection closed within a chunk as a whole body in some runs: what the
    // consumer's format does not take as whole is kept no more than a transfer reported as cut.
    if (success && m_Validator && !m_Validator(m_DownloadedData))
    {
        m_DownloadedData.clear();
        success = false;
    }
    finish(success);
}

void FileDownloader::finish(bool success)
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    m_bSucceeded = success;
    emit downloaded();
}
