// A run killed at any moment: the headless runner (the window's run without the window) is killed
// with SIGKILL at seeded moments of a five-bracket run; every result name is then absent or a
// complete image, and the files that stood in the folder before are unchanged. A run killed while it
// saves leaves its hidden temporaries; the next run into that folder removes them, and no other's.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <random>

#include <unistd.h>

#include "batch_support.h"

namespace kill_test
{
using namespace BatchTest;

QStringList KillRunArguments(const QString& target)
{
    QStringList args{QStringLiteral("--target"), target, QStringLiteral("--format"), QStringLiteral(".png")};
    const char* brackets[] = {"a", "b", "c", "a", "b"};
    for (int r = 0; r < 5; ++r)
        args << QStringLiteral("--row") << QStringLiteral("r%1").arg(r) << Bracket(brackets[r]);
    return args;
}

void KillRunPrepare(const QString& target)
{
    WriteInto(target, QStringLiteral("r0.png"), "an older file of the first row's name");
    WriteInto(target, QStringLiteral("notes.txt"), "kept as it is");
}

// Every file of the folder: a file that stood there before, unchanged; a result under a result
// name, whole (its PNG ends with the IEND chunk and decodes); or a hidden temporary of the writers.
void KillRunCheck(const QString& target, int* results)
{
    *results = 0;
    for (const QString& name : QDir(target).entryList(QDir::Files | QDir::Hidden))
    {
        QFile f(target + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (name == QLatin1String("r0.png"))
            EXPECT_EQ(bytes, QByteArray("an older file of the first row's name"));
        else if (name == QLatin1String("notes.txt"))
            EXPECT_EQ(bytes, QByteArray("kept as it is"));
        else if (name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String("halvero-batch-")))
            continue; // the writers' hidden temporaries, which a kill may leave behind
        else
        {
            EXPECT_TRUE(name == QLatin1String("r0_0.png") || QRegularExpression(QStringLiteral("^r[1-4]\\.png$")).match(name).hasMatch())
                << name.toStdString();
            EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("0000000049454e44ae426082"))) << name.toStdString();
            FIBITMAP* image = FreeImage_Load(FIF_PNG, QFile::encodeName(f.fileName()).constData(), 0);
            EXPECT_NE(image, nullptr) << name.toStdString();
            if (image)
            {
                EXPECT_EQ(FreeImage_GetWidth(image), 640u);
                FreeImage_Unload(image);
            }
            ++*results;
        }
    }
}

TEST(BatchRunKilled, EveryResultNameIsAbsentOrACompleteImage)
{
    SampleFolder();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One whole run: its length spreads the kills.
    const QString whole = dir.path() + QStringLiteral("/whole");
    QDir().mkpath(whole);
    KillRunPrepare(whole);
    QElapsedTimer timer;
    timer.start();
    QProcess run;
    run.start(QStringLiteral(HALVERO_BATCH_EXE), KillRunArguments(whole));
    ASSERT_TRUE(run.waitForFinished(300000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    const qint64 length = timer.elapsed();
    int results = 0;
    KillRunCheck(whole, &results);
    EXPECT_EQ(results, 5);

    std::mt19937 random(20261215u);
    std::uniform_int_distribution<qint64> moment(0, length);
    for (int k = 0; k < 20; ++k)
    {
        const qint64 at = moment(random);
        SCOPED_TRACE(at);
        const QString target = dir.path() + QStringLiteral("/kill%1").arg(k);
        QDir().mkpath(target);
        KillRunPrepare(target);
        QProcess child;
        child.start(QStringLiteral(HALVERO_BATCH_EXE), KillRunArguments(target));
        ASSERT_TRUE(child.waitForStarted());
        child.waitForFinished(static_cast<int>(std::max<qint64>(1, at)));
        child.kill();
        child.waitForFinished(30000);
        KillRunCheck(target, &results);
    }
}

TEST(BatchRunKilled, TheNextRunRemovesTheKilledRunsTemporariesButNotALiveRunsOnes)
{
    SampleFolder();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto temporaries = [](const QString& folder)
    {
        QStringList found;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (name.contains(QLatin1String("halvero-batch-")))
                found << name;
        return found;
    };
    // Killed as soon as a save's temporary shows (again, should the save have ended in between).
    QString target;
    QStringList left;
    for (int attempt = 0; attempt < 5 && left.isEmpty(); ++attempt)
    {
        target = dir.path() + QStringLiteral("/attempt%1").arg(attempt);
        QDir().mkpath(target);
        KillRunPrepare(target);
        QProcess child;
        child.start(QStringLiteral(HALVERO_BATCH_EXE), KillRunArguments(target));
        ASSERT_TRUE(child.waitForStarted());
        while (child.state() == QProcess::Running && temporaries(target).isEmpty())
            child.waitForFinished(1);
        child.kill();
        child.waitForFinished(30000);
        left = temporaries(target);
    }
    ASSERT_FALSE(left.isEmpty()) << "no run was caught saving";
    // A live run's temporary in the same folder: this test's process, with the killed run's machine tag.
    const QRegularExpressionMatch tag = QRegularExpression(QStringLiteral("halvero-batch-([0-9a-f]{8})-")).match(left.first());
    ASSERT_TRUE(tag.hasMatch()) << left.first().toStdString();
    const QString live = QStringLiteral(".halvero-batch-%1-%2-Live01.png").arg(tag.captured(1)).arg(::getpid());
    WriteInto(target, live, "a live run's temporary");

    QProcess next;
    next.start(QStringLiteral(HALVERO_BATCH_EXE), QStringList{QStringLiteral("--target"), target, QStringLiteral("--format"),
                                                              QStringLiteral(".png"), QStringLiteral("--row"), QStringLiteral("next")} +
                                                      Bracket("a"));
    ASSERT_TRUE(next.waitForFinished(300000));
    ASSERT_EQ(next.exitCode(), 0) << next.readAllStandardError().constData();
    EXPECT_EQ(temporaries(target), QStringList{live}) << left.join(QLatin1Char(' ')).toStdString();
    QFile f(target + QLatin1Char('/') + live);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a live run's temporary"));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/next.png")));
    int results = 0;
    QFile::remove(target + QStringLiteral("/next.png"));
    QFile::remove(target + QLatin1Char('/') + live);
    KillRunCheck(target, &results);
}

// The run's file of a bracket equals the road's with the same preset, sample for sample.
TEST(BatchRunKilled, ARunsResultIsTheRoadsSampleForSample)
{
    SampleFolder();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString preset = QStringLiteral(HALVERO_FACTORY_SETTINGS_DIR "/lumivexpp_v3_01_natural_balanced.ini");
    const QStringList files = Bracket("c");
    QProcess road;
    road.start(QStringLiteral(HALVERO_ROAD_EXE),
               QStringList{QStringLiteral("--preset"), preset, QStringLiteral("-o"), dir.path() + QStringLiteral("/road.png")} + files);
    ASSERT_TRUE(road.waitForFinished(300000));
    ASSERT_EQ(road.exitCode(), 0) << road.readAllStandardError().constData();
    QProcess run;
    run.start(QStringLiteral(HALVERO_BATCH_EXE), QStringList{QStringLiteral("--target"), dir.path(), QStringLiteral("--format"),
                                                             QStringLiteral(".png"), QStringLiteral("--preset"), preset,
                                                             QStringLiteral("--row"), QStringLiteral("c")} + files);
    ASSERT_TRUE(run.waitForFinished(300000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    FIBITMAP* a = FreeImage_Load(FIF_PNG, QFile::encodeName(dir.path() + QStringLiteral("/road.png")).constData(), 0);
    FIBITMAP* b = FreeImage_Load(FIF_PNG, QFile::encodeName(dir.path() + QStringLiteral("/c.png")).constData(), 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGB16);
    ASSERT_EQ(FreeImage_GetWidth(a), FreeImage_GetWidth(b));
    ASSERT_EQ(FreeImage_GetHeight(a), FreeImage_GetHeight(b));
    size_t differing = 0;
    const unsigned w = FreeImage_GetWidth(a), h = FreeImage_GetHeight(a);
    for (unsigned y = 0; y < h; ++y)
    {
        const auto* la = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(a, static_cast<int>(y)));
        const auto* lb = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, static_cast<int>(y)));
        for (unsigned x = 0; x < w; ++x)
            differing += la[x].red != lb[x].red || la[x].green != lb[x].green || la[x].blue != lb[x].blue;
    }
    FreeImage_Unload(a);
    FreeImage_Unload(b);
    EXPECT_EQ(differing, 0u);
}
} // namespace kill_test
