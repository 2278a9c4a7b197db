// The batch window's file logic: the output formats, the folder scan's order and choice, decoding a
// file from outside for a row, result names that stay in their folder and a save that never loses the
// file it replaces.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "batch/CBatchFiles.h"
#include "batch/CBatchRun.h"
#include "runtime/MP_files.h"
#include "settings/SafeFiles.h"
#include "bad_image_fixtures.h"
#include "fifo_support.h"

namespace batch_files_test
{
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray Jpeg(unsigned w, unsigned h)
{
    return BadImages::ValidJpeg(w, h);
}

QStringList Names(const QStringList& paths)
{
    QStringList names;
    for (const QString& p : paths)
        names << p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    return names;
}

TEST(BatchFiles, OutputFormatsOfBothModes)
{
    const auto texts = [](int mode)
    {
        QStringList list;
        for (const BatchFiles::SOutputFormat& f : BatchFiles::OutputFormats(mode))
            list << QString::fromLatin1(f.pText) + QStringLiteral(" | ") + QString::fromLatin1(f.pExtension);
        return list;
    };
    EXPECT_EQ(texts(0), (QStringList{"TIF 8-Bit (*.tif) | .tif", "Jpeg 8-Bit (*.jpg) | .jpg",
                                     "TIFF 16-Bit (*.tiff) | .tiff", "PNG 16-Bit (*.png) | .png",
                                     "JPEG 2000 16-Bit (*.jp2) | .jp2", "Radiance RGBE (*.hdr) | .hdr",
                                     "Open EXR (*.exr) | .exr", "TIFF 32-Bit (*.tif32) | .tif32",
                                     "Portable Floatmap 32-Bit (*.pfm) | .pfm"}));
    const QStringList hdr{"Radiance RGBE (*.hdr) | .hdr", "Open EXR (*.exr) | .exr",
                          "TIFF 32-Bit (*.tif32) | .tif32", "Portable Floatmap 32-Bit (*.pfm) | .pfm"};
    EXPECT_EQ(texts(1), hdr);
    EXPECT_EQ(texts(-3), hdr);
    EXPECT_EQ(BatchFiles::ImageExtensions().size(), 47);
}

TEST(BatchFiles, ScanOrdersDescendingWithoutCaseAndKeepsImageFilesOnly)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"B.JPG", "a.jpg", "c.Tif", "photo.JPEG", "x.tif32", "photo.jpe", "notes.txt", "README"})
        Write(root + QLatin1Char('/') + QLatin1String(name), "x");
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("x.jpg")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("sub")));
    Write(root + QStringLiteral("/sub/d.png"), "x");
    Write(root + QStringLiteral("/x.jpg/inner.jpg"), "x");

    EXPECT_EQ(Names(BatchFiles::ScanFolder(root, false)),
              (QStringList{"x.tif32", "photo.JPEG", "c.Tif", "B.JPG", "a.jpg"}));
    // Sub-folders: their files join, sorted by the whole path; a folder with an image name is none.
    const QStringList deep = BatchFiles::ScanFolder(root, true);
    EXPECT_EQ(Names(deep), (QStringList{"x.tif32", "inner.jpg", "d.png", "photo.JPEG", "c.Tif", "B.JPG", "a.jpg"}));
    for (const QString& p : deep)
        EXPECT_TRUE(p.startsWith(QDir(root).absolutePath())) << p.toStdString();
    // The filter looks at the file name only, in any case.
    EXPECT_EQ(Names(BatchFiles::ScanFolder(root, true, QStringLiteral("PHOTO"))), (QStringList{"photo.JPEG"}));
    // Relative or missing folders give nothing.
    EXPECT_TRUE(BatchFiles::ScanFolder(QStringLiteral("relative/folder"), false).isEmpty());
    EXPECT_TRUE(BatchFiles::ScanFolder(root + QStringLiteral("/missing"), true).isEmpty());
    EXPECT_TRUE(BatchFiles::caseInsensitiveGreaterThan(QStringLiteral("b"), QStringLiteral("A")));
    EXPECT_FALSE(BatchFiles::caseInsensitiveGreaterThan(QStringLiteral("A"), QStringLiteral("a")));
}

TEST(BatchFiles, NamesThatAreNoUtf8AreNamedNotDropped)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QByteArray raw = QFile::encodeName(root);
    const auto writeRaw = [](const QByteArray& path)
    {
        FILE* f = std::fopen(path.constData(), "wb");
        ASSERT_NE(f, nullptr) << path.constData();
        std::fputs("x", f);
        std::fclose(f);
    };
    Write(root + QStringLiteral("/good.jpg"), "x");
    writeRaw(raw + "/b\xe4r.jpg");        // Latin-1
    writeRaw(raw + "/\xff\xfe.TIF");     // no text at all
    writeRaw(raw + "/n\xe4tes.txt");      // no image: not named
    writeRaw(raw + "/.h\xe4.jpg");        // hidden: only the deep scan lists it
    ASSERT_EQ(::mkdir((raw + "/s\xfc" "b").constData(), 0700), 0);
    writeRaw(raw + "/s\xfc" "b/inner.jpg");
    const QString fffd(QChar(0xFFFD));

    QStringList unreadable;
    EXPECT_EQ(Names(BatchFiles::ScanFolder(root, false, QString(), &unreadable)), QStringList{"good.jpg"});
    EXPECT_EQ(unreadable, (QStringList{root + "/" + fffd + fffd + ".TIF", root + "/b" + fffd + "r.jpg"}));
    // The deep scan names the sub-folder whose files it cannot reach, and the hidden file.
    const QString deepRoot = QDir(root).absolutePath();
    EXPECT_EQ(Names(BatchFiles::ScanFolder(root, true, QString(), &unreadable)), QStringList{"good.jpg"});
    EXPECT_EQ(unreadable, (QStringList{deepRoot + "/" + fffd + fffd + ".TIF", deepRoot + "/s" + fffd + "b/",
                                       deepRoot + "/b" + fffd + "r.jpg", deepRoot + "/.h" + fffd + ".jpg"}));
    // The filter applies to them as to every name.
    BatchFiles::ScanFolder(root, false, QStringLiteral("B"), &unreadable);
    EXPECT_EQ(unreadable, QStringList{root + "/b" + fffd + "r.jpg"});
}

TEST(BatchFiles, DecodingRefusesBadFilesWithAReasonAndLoadsGoodOnes)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    struct SCase
    {
        const char* pName;
        QByteArray bytes;
        bool bLoads;
    };
    QByteArray cut = Jpeg(640, 512);
    cut.truncate(cut.size() / 2);
    const SCase cases[] = {
        {"good.jpg", Jpeg(640, 512), true},
        {"Straße_ev+0.jpg", Jpeg(600, 500), true},
        {"cut.jpg", cut, false},
        {"text.jpg", QByteArray("this is no picture at all\n"), false},
        {"empty.tif", QByteArray(), false},
        // Ten gigapixels declared over a few bytes: refused from the header, nothing allocated.
        {"huge.tif", BadImages::TiffStrip(100000, 100000, 8, 1, QByteArray(64, '\x10'), 64), false},
        {"small.jpg", Jpeg(400, 300), false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        const QString path = root + QString::fromUtf8(c.pName);
        Write(path, c.bytes);
        QString reason;
        FIBITMAP* bitmap = BatchFiles::DecodeForBatch(path, &reason);
        EXPECT_EQ(bitmap != nullptr, c.bLoads);
        EXPECT_EQ(reason.isEmpty(), c.bLoads) << reason.toStdString();
        if (bitmap)
        {
            EXPECT_GE(FreeImage_GetWidth(bitmap), 500u);
            FreeImage_Unload(bitmap);
        }
    }
}

// A FIFO with an image's name (and a link to it) is refused at once with its reason: opening it
// would wait for a writer for ever.
TEST(BatchFiles, DecodingRefusesAFifoWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + QStringLiteral("/photo.jpg");
    const QString link = dir.path() + QStringLiteral("/link.jpg");
    ASSERT_TRUE(TestSupport::MakeFifo(fifo));
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link})
    {
        SCOPED_TRACE(path.toStdString());
        QString reason;
        FIBITMAP* bitmap = nullptr;
        EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({fifo}, [&] { bitmap = BatchFiles::DecodeForBatch(path, &reason); }));
        EXPECT_EQ(bitmap, nullptr);
        if (bitmap)
            FreeImage_Unload(bitmap);
        EXPECT_TRUE(reason.contains(QStringLiteral("FIFO"))) << reason.toStdString();
    }
    EXPECT_TRUE(TestSupport::IsFifo(fifo));
}

TEST(BatchFiles, ResultNamesStayInTheirFolder)
{
    struct SCase
    {
        const char* pTitle;
        const char* pStem;
    };
    const SCase cases[] = {{"street_jpg", "street_jpg"}, {"../../etc/passwd", "_._.._etc_passwd"},
                           {"a\\b/c", "a_b_c"},           {".hidden", "_hidden"},
                           {"..", "_."},                  {"", "_"},
                           {"tab\there", "tab_here"}};
    QTemporaryDir dir;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pTitle);
        EXPECT_EQ(BatchFiles::SafeFileStem(QString::fromUtf8(c.pTitle)), QString::fromUtf8(c.pStem));
        const QString path = BatchFiles::TargetPath(dir.path(), QString::fromUtf8(c.pTitle), QStringLiteral(".jpg"), true);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
    }
    // The written name and the first free one.
    EXPECT_EQ(BatchFiles::TargetPath(dir.path(), QStringLiteral("r"), QStringLiteral(".tif32"), false),
              dir.path() + QStringLiteral("/r.tif"));
    Write(dir.path() + QStringLiteral("/r.tif"), "x");
    Write(dir.path() + QStringLiteral("/r_0.tif"), "x");
    EXPECT_EQ(BatchFiles::TargetPath(dir.path(), QStringLiteral("r"), QStringLiteral(".tif32"), true),
              dir.path() + QStringLiteral("/r_1.tif"));
    EXPECT_EQ(BatchFiles::TargetPath(dir.path(), QStringLiteral("r"), QStringLiteral(".tif32"), false),
              dir.path() + QStringLiteral("/r.tif"));
}

TEST(BatchFiles, AFailedSaveLeavesTheFormerFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/result.exr");
    Write(path, "former");
    QString seen;
    const auto writer = [&seen](bool ok, const QByteArray& bytes)
    {
        return [&seen, ok, bytes](const QString& temporary)
        {
            seen = temporary;
            QFile f(temporary);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(bytes);
            return ok;
        };
    };
    // The writer fails half way (something written), then writes nothing but reports success.
    EXPECT_FALSE(BatchFiles::WriteReplacing(path, writer(false, "half")));
    EXPECT_TRUE(seen.endsWith(QStringLiteral(".exr"))) << seen.toStdString();
    EXPECT_EQ(QFileInfo(seen).absolutePath(), dir.path());
    EXPECT_FALSE(BatchFiles::WriteReplacing(path, writer(true, QByteArray())));
    QFile former(path);
    ASSERT_TRUE(former.open(QIODevice::ReadOnly));
    EXPECT_EQ(former.readAll(), QByteArray("former"));
    former.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"result.exr"});
    // Success replaces it.
    EXPECT_TRUE(BatchFiles::WriteReplacing(path, writer(true, "new")));
    ASSERT_TRUE(former.open(QIODevice::ReadOnly));
    EXPECT_EQ(former.readAll(), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"result.exr"});
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOther);
}
// A result whose name is a link out of its folder or a FIFO is not written: the file the link leads
// to and the FIFO stay as they are, and no temporary is left.
TEST(BatchFiles, ResultsAreNeverWrittenThroughALinkOutOfTheFolderOrOverAFifo)
{
    QTemporaryDir dir, elsewhere;
    const QString precious = elsewhere.path() + QStringLiteral("/precious.exr");
    Write(precious, "precious");
    const QString link = dir.path() + QStringLiteral("/linked.exr");
    ASSERT_TRUE(QFile::link(precious, link));
    const QString fifo = dir.path() + QStringLiteral("/fifo.exr");
    ASSERT_TRUE(TestSupport::MakeFifo(fifo));
    int written = 0;
    const auto writer = [&written](const QString& temporary)
    {
        ++written;
        QFile f(temporary);
        return f.open(QIODevice::WriteOnly) && f.write("new") == 3;
    };
    EXPECT_FALSE(BatchFiles::WriteReplacing(link, writer));
    EXPECT_FALSE(BatchFiles::WriteReplacing(fifo, writer));
    EXPECT_EQ(written, 0);
    QFile kept(precious);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("precious"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(TestSupport::IsFifo(fifo));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

// A killed run's temporaries: only those of this machine whose process has gone go (ended, or its id
// taken by a process started later), and so do writers' temporaries of any name; locked ones stay.
TEST(BatchFiles, StaleTemporariesOfEndedProcessesAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name a save's temporary gets here, with this machine's tag and this process's id.
    QString seen;
    ASSERT_TRUE(BatchFiles::WriteReplacing(dir.path() + QStringLiteral("/r.png"),
                                           [&seen](const QString& temporary)
                                           {
                                               seen = QFileInfo(temporary).fileName();
                                               QFile f(temporary);
                                               return f.open(QIODevice::WriteOnly) && f.write("png") == 3;
                                           }));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\.halvero-batch-([0-9a-f]{8})-(\\d+)-[A-Za-z0-9]{6}\\.png$")).match(seen);
    ASSERT_TRUE(m.hasMatch()) << seen.toStdString();
    EXPECT_EQ(m.captured(2).toLongLong(), static_cast<qint64>(::getpid()));
    const QString host = m.captured(1);
    QString elsewhere = host;
    elsewhere[0] = host[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');

    // The id of a process that has ended.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    const QString dead = QString::number(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    const QString own = QString::number(::getpid()), parent = QString::number(::getppid());
    const auto named = [&](const QString& tag, const QString& pid, const char* rest)
    { return QStringLiteral(".halvero-batch-%1-%2-%3").arg(tag, pid, QLatin1String(rest)); };

    // A process that runs, started after the file of its id below last changed (set back an hour).
    const pid_t alive = ::fork();
    ASSERT_GE(alive, 0);
    if (alive == 0)
        for (;;)
            ::pause();
    const auto stop = qScopeGuard(
        [alive]
        {
            MP::SetTemporaryChangedAtForTests({});
            ::kill(alive, SIGKILL);
            ::waitpid(alive, nullptr, 0);
        });
    const QString reused = named(host, QString::number(alive), "Re55Us.png");
    MP::SetTemporaryChangedAtForTests([name = reused.toLatin1()](const char* seen, long long changedAt)
                                      { return name == seen ? changedAt - 3600 : changedAt; });
    const QString writers = QStringLiteral(".notes.png.part-%1-%2-3f").arg(host, dead);

    const QStringList gone{named(host, dead, "Ab12Cd.png"),
                           QLatin1Char('.') + named(host, dead, "Ab12Cd.png") + QStringLiteral(".part3f9a0c"),
                           named(host, dead, "Zz99Yy"), reused, writers};
    const QStringList kept{
        named(host, own, "Ef34Gh.exr"),              // this run's own
        named(host, parent, "Ij56Kl.tif"),           // a running process's
        named(elsewhere, dead, "Mn78Op.png"),        // another machine's
        QStringLiteral(".halvero-batch-Qr90St.png"), // no process in the name
        named(host, dead, "Ab12Cd.png").mid(1),      // not hidden: the user's
        named(host, dead, "Ab12C.png"),
        named(host, dead, "Zz99Yy\n"),
        named(host, QString::number(alive), "Al66Iv.png"), // its file changed after it started
        named(host, dead, "Lo77Ck.png"),                   // locked below
        writers.chopped(1) + QLatin1Char('g'),
        QStringLiteral("notes.txt")};
    for (const QString& name : gone + kept)
        Write(dir.path() + QLatin1Char('/') + name, name.toUtf8());
    const int locked =
        ::open(QFile::encodeName(dir.path() + QLatin1Char('/') + named(host, dead, "Lo77Ck.png")).constData(),
               O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);
    // A link under a stale name and a folder: neither is a temporary the run wrote.
    const QString link = named(host, dead, "Li11nk.png"), folder = named(host, dead, "Fo22ld.png");
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/notes.txt"), dir.path() + QLatin1Char('/') + link));
    ASSERT_TRUE(QDir(dir.path()).mkdir(folder));

    EXPECT_EQ(BatchFiles::RemoveStaleTemporaries(dir.path()), static_cast<int>(gone.size()));
    ::close(locked);
    QStringList expected = kept + QStringList{QStringLiteral("r.png"), link, folder};
    expected.sort();
    QStringList present = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    present.sort();
    EXPECT_EQ(present, expected);
    for (const QString& name : kept)
    {
        QFile f(dir.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), name.toUtf8());
    }
    // A relative or missing folder: nothing happens.
    EXPECT_EQ(BatchFiles::RemoveStaleTemporaries(QStringLiteral("relative")), 0);
    EXPECT_EQ(BatchFiles::RemoveStaleTemporaries(dir.path() + QStringLiteral("/missing")), 0);
}
// Two runs into one folder whose rows share a name ("IMG_0001" of two cards), their saves meeting:
// every result is kept under a name of its own, none replaces another's, on every way of taking a name
// (the one-step rename, link() and the claimed name of file systems that lack them).
TEST(BatchFiles, TwoWritersOfOneNameKeepBothResults)
{
    struct SWay
    {
        int method;
        const char* what;
    };
    for (const SWay way : {SWay{0, "rename without replacing"}, SWay{1, "link"}, SWay{2, "claimed name"}})
    {
        SCOPED_TRACE(way.what);
        MP::SetFirstCommitMethodForTests(way.method);
        for (int round = 0; round < 8; ++round)
        {
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            // Both writers finish their pictures at the same moment: each waits in its write for the
            // other to be there too, as two saves of one name that overlap do.
            std::mutex mutex;
            std::condition_variable arrived;
            int waiting = 0;
            const auto writer = [&](const QByteArray& picture)
            {
                return [&, picture](const QString& temporary)
                {
                    {
                        std::unique_lock<std::mutex> lock(mutex);
                        ++waiting;
                        arrived.notify_all();
                        arrived.wait(lock, [&] { return waiting >= 2; });
                    }
                    QFile f(temporary);
                    return f.open(QIODevice::WriteOnly) && f.write(picture) == picture.size();
                };
            };
            QString first, second;
            std::thread other([&] { first = BatchFiles::WriteUnderFreeName(dir.path(), QStringLiteral("IMG_0001"), QStringLiteral(".tif"), writer("card A")); });
            second = BatchFiles::WriteUnderFreeName(dir.path(), QStringLiteral("IMG_0001"), QStringLiteral(".tif"), writer("card B"));
            other.join();
            ASSERT_FALSE(first.isEmpty());
            ASSERT_FALSE(second.isEmpty());
            EXPECT_NE(first.toStdString(), second.toStdString());
            QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            names.sort();
            ASSERT_EQ(names.join(QLatin1Char(' ')).toStdString(), "IMG_0001.tif IMG_0001_0.tif") << round;
            QFile a(first), b(second);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly));
            ASSERT_TRUE(b.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.readAll(), QByteArray("card A"));
            EXPECT_EQ(b.readAll(), QByteArray("card B"));
        }

        // A name held by a file, a folder or a link (one that leads nowhere too) is passed over and
        // left as it is; the names count on from there.
        QTemporaryDir dir;
        const QString base = dir.path() + QStringLiteral("/row");
        Write(base + QStringLiteral(".exr"), "the user's");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("row_0.exr")));
        ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/nowhere"), base + QStringLiteral("_1.exr")));
        const QString written = BatchFiles::WriteUnderFreeName(dir.path(), QStringLiteral("row"), QStringLiteral(".exr"),
                                                               [](const QString& temporary)
                                                               {
                                                                   QFile f(temporary);
                                                                   return f.open(QIODevice::WriteOnly) && f.write("new") == 3;
                                                               });
        EXPECT_EQ(written, base + QStringLiteral("_2.exr"));
        QFile kept(base + QStringLiteral(".exr"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the user's"));
        EXPECT_TRUE(QFileInfo(base + QStringLiteral("_1.exr")).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/nowhere")));
        EXPECT_TRUE(QFileInfo(written).permissions() & QFileDevice::ReadOther);
        // A failed write leaves nothing and takes no name.
        EXPECT_TRUE(BatchFiles::WriteUnderFreeName(dir.path(), QStringLiteral("row"), QStringLiteral(".exr"),
                                                   [](const QString&) { return false; })
                        .isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 4);
    }
    MP::SetFirstCommitMethodForTests(0);
}
// A copy by name mask: written whole beside the target, then given the name only while it is free. A
// file under the name stays as it was; a source that is no regular file is not copied; nothing is left.
TEST(BatchFiles, ACopyTakesItsNameOnlyWhileItIsFree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.path() + QStringLiteral("/DSC_0001.jpg"), target = dir.path() + QStringLiteral("/S1_01.jpg");
    QByteArray bytes((1 << 20) + 333, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + (i >> 13));
    Write(source, bytes);
    QString problem;
    EXPECT_EQ(SafeFiles::CopyNew(source, [&](int) { return target; }, 1, &problem), target);
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    copy.close();
    // The name is taken now: the second copy fails and the first stays.
    Write(source, "another picture");
    EXPECT_TRUE(SafeFiles::CopyNew(source, [&](int) { return target; }, 1, &problem).isEmpty());
    EXPECT_FALSE(problem.isEmpty());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    copy.close();
    // A FIFO as source is refused without waiting for a writer.
    const QString fifo = dir.path() + QStringLiteral("/pipe.jpg");
    ASSERT_TRUE(TestSupport::MakeFifo(fifo));
    EXPECT_TRUE(SafeFiles::CopyNew(fifo, [&](int) { return dir.path() + QStringLiteral("/S1_02.jpg"); }, 1, &problem).isEmpty());
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    EXPECT_EQ(names, (QStringList{"DSC_0001.jpg", "S1_01.jpg", "pipe.jpg"}));
}
} // namespace batch_files_test

TEST(BatchRunTexts, RemainingTimeAndTheOverallShare)
{
    struct SCase
    {
        double seconds;
        const char* text;
    };
    const SCase cases[] = {{61.5, "1 Minute 1 Sekunde"},
                           {125.0, "2 Minuten 5 Sekunden"},
                           {120.0, "2 Minuten "},
                           {59.0, "59 Sekunden"},
                           {0.9, ""},
                           {0.0, ""}};
    for (const SCase& c : cases)
        EXPECT_EQ(BatchRun::RemainingTimeText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    EXPECT_EQ(BatchRun::DoneText(1, 3, 125.0), QStringLiteral("1/3 abgeschlossen - geschätze Restzeit: 2 Minuten 5 Sekunden"));
    EXPECT_EQ(BatchRun::DoneText(3, 3, 0.0), QStringLiteral("3/3 abgeschlossen"));
    // Row i of n (walked downwards) meets 1 - i / n at its end and moves with its own share between.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(BatchRun::OverallProgress(i, 4, 1.0f), 1.0f - static_cast<float>(i) / 4.0f);
        EXPECT_FLOAT_EQ(BatchRun::OverallProgress(i, 4, 0.0f), 1.0f - static_cast<float>(i + 1) / 4.0f);
        EXPECT_LT(BatchRun::OverallProgress(i, 4, 0.3f), BatchRun::OverallProgress(i, 4, 0.6f));
    }
}
