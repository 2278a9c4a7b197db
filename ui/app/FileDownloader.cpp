/*
 * Fetches one http or https URL into memory and reports its end at most once through downloaded().
 * The constructor starts the request, readSome gathers the body in m_Received, and fileDownloaded
 * moves it to m_DownloadedData and has finish() record the result. m_bTooLarge tells
 * fileDownloaded that the size limit ended the request.
 */
#include "app/FileDownloader.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

int FileDownloader::sm_iTransferTimeoutMs = 10000;

FileDownloader::FileDownloader(const QUrl& url, QObject* parent) : QObject(parent)
{
    connect(&m_WebCtrl, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    {
        // Nothing is requested; the owner still hears the end once it has connected.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    QNetworkRequest request(url);
    // A redirect is not followed: its 3xx status lies outside 200 to 299, so the download ends as
    // failed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(sm_iTransferTimeoutMs);
    m_pReply = m_WebCtrl.get(request);
    QNetworkReply* reply = m_pReply;
    // A body announced or arriving beyond the limit ends the request early.
    connect(reply, &QNetworkReply::metaDataChanged, this,
            [this, reply]
            {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                // Without an announced length the request goes on, and readSome counts the bytes
                // instead.
                if (length.isValid() && length.toLongLong() > kMaxBytes && !m_bTooLarge)
                {
                    // Set before abort(), which can run fileDownloaded within the call.
                    m_bTooLarge = true;
                    reply->abort();
                }
            });
    connect(reply, &QNetworkReply::readyRead, this, &FileDownloader::readSome);
}

FileDownloader::~FileDownloader()
{
    // No signal of a request that ends with this object.
    m_bFinished = true;
    disconnect(&m_WebCtrl, nullptr, this, nullptr);
    if (m_pReply)
    {
        disconnect(m_pReply, nullptr, this, nullptr);
        m_pReply->abort();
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
    // Takes what is still buffered since the last readyRead.
    readSome();
    m_pReply = nullptr;
    if (m_bTooLarge)
    {
        m_Received.clear();
        finish(false);
        return;
    }
    // The body of an error answer is kept too: after a 404 downloadedData() returns its page while
    // succeeded() is false.
    m_DownloadedData = m_Received;
    m_Received.clear();
    // Without an HTTP answer the attribute is empty and gives 0, which counts as failed.
    const int status = pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    finish(pReply->error() == QNetworkReply::NoError && status >= 200 && status < 300);
}

void FileDownloader::finish(bool success)
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    // Stored before the signal, so that a connected slot can already ask succeeded().
    m_bSucceeded = success;
    emit downloaded();
}
