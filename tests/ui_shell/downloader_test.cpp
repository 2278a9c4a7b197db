// The downloader against a small HTTP server of the test's own on 127.0.0.1: every outcome ends in
// exactly one downloaded(), and only a complete 2xx reply counts as success.
#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "services/DownloadChecks.h"
#include "services/FileDownloader.h"

namespace
{
enum class EAnswer
{
    Document,
    NotFound,
    Redirect,
    TooLargeDeclared,
    TooLargeStreamed,
    Silent,
    ChunkedWhole,
    ChunkedCutInAChunk,
    ChunkedWithoutLastChunk,
    ChunkedBadSize,
    LengthCut,
};

const QByteArray kDocument = QByteArray("first line\n\0second\xff line", 24);
const QByteArray kMissingPage = QByteArrayLiteral("<html><body>404 not here</body></html>");

// Answers each request in the way it is told; counts the requests and keeps their first lines.
class CTestServer : public QObject
{
public:
    explicit CTestServer(EAnswer answer) : m_answer(answer)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &CTestServer::Accept);
    }
    QString Url(const QString& path = QStringLiteral("/file.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    QList<QByteArray> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;

private:
    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
        {
            m_sockets << socket;
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket,
                    [this, socket, request]
                    {
                        *request += socket->readAll();
                        if (!request->contains("\r\n\r\n"))
                            return;
                        m_requests << request->left(request->indexOf("\r\n"));
                        request->clear();
                        Answer(socket);
                    });
        }
    }
    void Answer(QTcpSocket* socket)
    {
        const QByteArray big(static_cast<int>(FileDownloader::kMaxBytes) + 4096, 'x');
        switch (m_answer)
        {
        case EAnswer::Document:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          QByteArray::number(kDocument.size()) + "\r\nConnection: close\r\n\r\n" + kDocument);
            socket->disconnectFromHost();
            break;
        case EAnswer::NotFound:
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                          QByteArray::number(kMissingPage.size()) + "\r\nConnection: close\r\n\r\n" +
                          kMissingPage);
            socket->disconnectFromHost();
            break;
        case EAnswer::Redirect:
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + Url(QStringLiteral("/moved.txt")).toLatin1() +
                          "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved");
            socket->disconnectFromHost();
            break;
        case EAnswer::TooLargeDeclared:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(big.size()) +
                          "\r\nConnection: close\r\n\r\n" + big);
            socket->disconnectFromHost();
            break;
        case EAnswer::TooLargeStreamed:
            // No length: the body ends when the connection does.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big);
            socket->disconnectFromHost();
            break;
        case EAnswer::Silent:
            break;
        case EAnswer::ChunkedWhole:
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                          "6\r\n[Lumi]\r\n4\r\nvex\n\r\n0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case EAnswer::ChunkedCutInAChunk:
            // The connection ends within a chunk that announced more bytes.
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                          "40\r\n[Lumi]");
            socket->disconnectFromHost();
            break;
        case EAnswer::ChunkedWithoutLastChunk:
            // Whole chunks, but the closing zero-length chunk never comes.
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                          "6\r\n[Lumi]\r\n");
            socket->disconnectFromHost();
            break;
        case EAnswer::ChunkedBadSize:
            // A chunk size that is no hexadecimal number.
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                          "zz\r\n[Lumi]\r\n0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case EAnswer::LengthCut:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n[Lumi]");
            socket->disconnectFromHost();
            break;
        }
    }

    EAnswer m_answer;
    QTcpServer m_server;
};

class Downloader : public ::testing::Test
{
protected:
    void TearDown() override { FileDownloader::sm_iTransferTimeoutMs = 10000; }

    // Waits for the first downloaded() and then a little longer for a second one that must not come.
    static void WaitForEnd(QSignalSpy& spy, int ms = 20000)
    {
        if (spy.count() == 0)
            spy.wait(ms);
        QTest::qWait(150);
    }
};
} // namespace

TEST_F(Downloader, EachReplyEndsOnceAndOnlyA2xxDocumentSucceeds)
{
    struct SCase
    {
        const char* pName;
        EAnswer answer;
        QByteArray data;
        bool bSucceeded;
    };
    const SCase cases[] = {
        {"document with a zero byte", EAnswer::Document, kDocument, true},
        {"404 page", EAnswer::NotFound, kMissingPage, false},
        {"302 not followed", EAnswer::Redirect, QByteArrayLiteral("moved"), false},
        {"declared body over the cap", EAnswer::TooLargeDeclared, QByteArray(), false},
        {"streamed body over the cap", EAnswer::TooLargeStreamed, QByteArray(), false},
        {"whole chunked body", EAnswer::ChunkedWhole, QByteArrayLiteral("[Lumi]vex\n"), true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CTestServer server(c.answer);
        FileDownloader downloader{QUrl(server.Url())};
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        EXPECT_TRUE(downloader.downloadedData().isEmpty());
        WaitForEnd(spy);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(downloader.downloadedData(), c.data);
        EXPECT_EQ(downloader.succeeded(), c.bSucceeded);
        ASSERT_EQ(server.m_requests.size(), 1);
        EXPECT_EQ(server.m_requests.first(), QByteArrayLiteral("GET /file.txt HTTP/1.1"));
    }
}

// A body that does not end as its framing says (a chunk size that is no number, fewer bytes than
// announced) is a failed transfer, whatever arrived. A connection closed within a chunk is not in the
// table: Qt's reader takes it as a whole body in some runs, depending on when it sees the close.
TEST_F(Downloader, TransfersThatDoNotEndCleanlyFail)
{
    const struct
    {
        const char* pName;
        EAnswer answer;
    } cases[] = {
        {"chunk size no number", EAnswer::ChunkedBadSize},
        {"shorter than its length", EAnswer::LengthCut},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CTestServer server(c.answer);
        FileDownloader downloader{QUrl(server.Url())};
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        WaitForEnd(spy);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_FALSE(downloader.succeeded()) << downloader.downloadedData().toStdString();
        EXPECT_TRUE(downloader.downloadedData().isEmpty());
    }
}

// With a check of the format, a body cut short fails whatever the network layer reports: a connection
// closed within a chunk or before the last one, which Qt's reader takes as a whole body in some runs,
// keeps nothing, just as a cut it reports. The check sees a body only after a clean 2xx transfer.
TEST_F(Downloader, AValidatorRefusesWhatIsNoWholeDocument)
{
    constexpr int kEither = -1; // the check runs or not, as the reader saw the close
    struct SCase
    {
        const char* pName;
        EAnswer answer;
        QByteArray data;
        bool bSucceeded;
        int iChecks;
    };
    const SCase cases[] = {
        {"whole chunked body", EAnswer::ChunkedWhole, QByteArrayLiteral("[Lumi]vex\n"), true, 1},
        {"cut within a chunk", EAnswer::ChunkedCutInAChunk, QByteArray(), false, kEither},
        {"without the last chunk", EAnswer::ChunkedWithoutLastChunk, QByteArray(), false, kEither},
        {"chunk size no number", EAnswer::ChunkedBadSize, QByteArray(), false, kEither},
        {"shorter than its length", EAnswer::LengthCut, QByteArray(), false, 0},
        {"404 page", EAnswer::NotFound, kMissingPage, false, 0},
        {"whole body of another format", EAnswer::Document, QByteArray(), false, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CTestServer server(c.answer);
        int checks = 0;
        // The test's format: text that ends with a line end.
        FileDownloader downloader{QUrl(server.Url()), nullptr,
                                  [&checks](const QByteArray& data)
                                  {
                                      ++checks;
                                      return data.endsWith('\n');
                                  }};
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        WaitForEnd(spy);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(downloader.succeeded(), c.bSucceeded);
        EXPECT_EQ(downloader.downloadedData(), c.data);
        if (c.iChecks == kEither)
            EXPECT_LE(checks, 1);
        else
            EXPECT_EQ(checks, c.iChecks);
    }
}

// The formats' checks: a versions file needs its last line end and the product's three version keys
// (or none of them) as the settings class reads them; a page needs its closing html tag. Text after a zero
// byte is not part of the document.
TEST(DownloadChecks, WholeFilesByTheirFormat)
{
    const QString title = QStringLiteral("Lumivex Halvero Pro");
    const QByteArray whole = "[General]\nLumivex Halvero Pro_major=1\nLumivex Halvero Pro_minor=16\n"
                             "Lumivex Halvero Pro_build=0\nLumivex Halvero Pro_de_DE=Neu\n";
    const struct
    {
        const char* pName;
        QByteArray data;
        bool bWhole;
    } versions[] = {
        {"whole", whole, true},
        {"without a group, CR LF",
         "Lumivex Halvero Pro_major=1\r\nLumivex Halvero Pro_minor=0\r\n"
         "Lumivex Halvero Pro_build=7\r\n",
         true},
        {"zeros after the end", whole + QByteArray(16, '\0'), true},
        {"values not judged here",
         "Lumivex Halvero Pro_major=abc\nLumivex Halvero Pro_minor=-1\n"
         "Lumivex Halvero Pro_build=100000\n",
         true},
        {"cut within the last line", whole.chopped(3), false},
        {"cut before the build", whole.left(whole.indexOf("Lumivex Halvero Pro_build")), false},
        {"cut within the first line", whole.left(5), false},
        {"zero before the end", whole.left(20) + '\0' + whole.mid(20), false},
        {"another product only",
         "Lumivex Halvero_major=1\nLumivex Halvero_minor=0\nLumivex Halvero_build=0\n", true},
        {"keys in another group",
         "[Other]\nLumivex Halvero Pro_major=1\nLumivex Halvero Pro_minor=0\n"
         "Lumivex Halvero Pro_build=0\n",
         true},
        {"only the major", "[General]\nLumivex Halvero Pro_major=2\nLumivex Halvero Pro_de_DE=Neu\n", false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : versions)
        EXPECT_EQ(DownloadChecks::IsWholeVersionsFile(c.data, title), c.bWhole) << c.pName;

    const struct
    {
        const char* pName;
        QByteArray data;
        bool bWhole;
    } pages[] = {
        {"whole", "<html><body>Willkommen</body></html>", true},
        {"line end and blanks after", "<HTML>\n<body>x</body>\n</HTML>\r\n  \n", true},
        {"text after a zero byte", QByteArray("<html>w</html>\0trailing", 23), true},
        {"cut within the body", "<html><body>Willk", false},
        {"cut within the closing tag", "<html><body>x</body></ht", false},
        {"zero before the end", QByteArray("<html>\0</html>", 14), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : pages)
        EXPECT_EQ(DownloadChecks::IsWholeHtmlPage(c.data), c.bWhole) << c.pName;
}

TEST_F(Downloader, RefusedPortEndsOnceEmpty)
{
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    FileDownloader downloader{QUrl(QStringLiteral("http://127.0.0.1:%1/file.txt").arg(port))};
    QSignalSpy spy(&downloader, &FileDownloader::downloaded);
    WaitForEnd(spy);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(downloader.downloadedData().isEmpty());
    EXPECT_FALSE(downloader.succeeded());
}

TEST_F(Downloader, SilentServerEndsOnceAfterTheTransferTimeout)
{
    FileDownloader::sm_iTransferTimeoutMs = 300;
    CTestServer server(EAnswer::Silent);
    QElapsedTimer timer;
    timer.start();
    FileDownloader downloader{QUrl(server.Url())};
    QSignalSpy spy(&downloader, &FileDownloader::downloaded);
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_GE(timer.elapsed(), 250);
    QTest::qWait(150);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(downloader.downloadedData().isEmpty());
    EXPECT_FALSE(downloader.succeeded());
    EXPECT_EQ(server.m_requests.size(), 1);
}

TEST_F(Downloader, OtherSchemesRequestNothingAndEndOnce)
{
    // A server that would see any request that went out.
    CTestServer server(EAnswer::Document);
    const QString port = QString::number(QUrl(server.Url()).port());
    for (const QString& url : {QStringLiteral("file:///etc/hostname"),
                               QStringLiteral("ftp://127.0.0.1:") + port + QStringLiteral("/file.txt"),
                               QStringLiteral("not a url at all")})
    {
        SCOPED_TRACE(url.toStdString());
        FileDownloader downloader{QUrl(url)};
        QSignalSpy spy(&downloader, &FileDownloader::downloaded);
        WaitForEnd(spy, 2000);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_TRUE(downloader.downloadedData().isEmpty());
        EXPECT_FALSE(downloader.succeeded());
    }
    EXPECT_TRUE(server.m_requests.isEmpty());
}

TEST_F(Downloader, DeletedBeforeTheReplyAnnouncesNothing)
{
    CTestServer server(EAnswer::Silent);
    int ends = 0;
    auto* downloader = new FileDownloader(QUrl(server.Url()));
    QObject::connect(downloader, &FileDownloader::downloaded, [&ends] { ++ends; });
    // Once the request has arrived, the object goes; the server then answers late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.m_requests.isEmpty(); }, 600000));
    delete downloader;
    for (const QPointer<QTcpSocket>& socket : server.m_sockets)
        if (socket)
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    QTest::qWait(200);
    EXPECT_EQ(ends, 0);

    auto* refused = new FileDownloader(QUrl(QStringLiteral("ftp://127.0.0.1/x")));
    QObject::connect(refused, &FileDownloader::downloaded, [&ends] { ++ends; });
    delete refused;
    QTest::qWait(50);
    EXPECT_EQ(ends, 0);
}
