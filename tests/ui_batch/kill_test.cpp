// A run killed at any moment: the headless runner (the window's run without the window) is killed
// with SIGKILL inside each kind of phase of a five-bracket run (its start-up, a row's load, merge and
// post-processing, every row's save, its end), at a seeded moment of that phase; every result name is
// then absent or a complete image, and the files that stood in the folder before are unchanged. A run killed while it
// saves leaves its hidden temporaries; the next run into that folder removes them, and no other's.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

#include <unistd.h>

#include "batch_support.h"

namespace kill_test
{
using namespace BatchTest;

// The killed runs use the brackets at the batch's smallest size: the runs are many, and the moments
// they are killed at do not depend on the size.
constexpr int kKillSide = 500;

QStringList KillRunArguments(const QString& target)
{
    QStringList args{QStringLiteral("--target"), target, QStringLiteral("--format"), QStringLiteral(".png")};
    const char* brackets[] = {"a", "b", "c", "a", "b"};
    for (int r = 0; r < 5; ++r)
        args << QStringLiteral("--row") << QStringLiteral("r%1").arg(r) << Bracket(brackets[r], kKillSide, kKillSide);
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
                EXPECT_EQ(FreeImage_GetWidth(image), static_cast<unsigned>(kKillSide));
                FreeImage_Unload(image);
            }
            ++*results;
        }
    }
}

// The runner's stage lines ("row I: STAGE at N ms", --stages) as they arrive, each with the time since
// the start that it arrived at; the end of the process is the last moment. False when the run failed.
struct SStageLine
{
    QString text;
    qint64 at;
};
bool RunWithStages(const QString& target, std::vector<SStageLine>* lines, qint64* end)
{
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setReadChannel(QProcess::StandardError);
    QElapsedTimer timer;
    timer.start();
    run.start(QStringLiteral(HALVERO_BATCH_EXE), QStringList{QStringLiteral("--stages")} + KillRunArguments(target));
    if (!run.waitForStarted())
        return false;
    while (run.state() == QProcess::Running || run.canReadLine())
    {
        while (run.canReadLine())
        {
            const QString line = QString::fromUtf8(run.readLine()).trimmed();
            if (line.startsWith(QLatin1String("row ")))
                lines->push_back({line.section(QLatin1String(" at "), 0, 0), timer.elapsed()});
        }
        if (run.state() == QProcess::Running)
            run.waitForReadyRead(50);
    }
    *end = timer.elapsed();
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

TEST(BatchRunKilled, EveryResultNameIsAbsentOrACompleteImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One whole run: its stage lines mark the phases, and their lengths spread the kills inside them.
    const QString whole = dir.path() + QStringLiteral("/whole");
    QDir().mkpath(whole);
    KillRunPrepare(whole);
    std::vector<SStageLine> timeline;
    qint64 end = 0;
    ASSERT_TRUE(RunWithStages(whole, &timeline, &end));
    int results = 0;
    KillRunCheck(whole, &results);
    EXPECT_EQ(results, 5);
    // Five rows of load, merge, post-processing and save, the last row first, and each row's end.
    ASSERT_EQ(timeline.size(), 25u);
    const auto lineOf = [&](const QString& text)
    {
        for (size_t i = 0; i < timeline.size(); ++i)
            if (timeline[i].text == text)
                return static_cast<int>(i);
        return -1;
    };

    // A phase begins with its stage line (the start-up with the process start) and ends with the next
    // line (the end with the process end). Killed once in each: the start-up, the first row's load, a
    // merge, a post-processing, the save of every row (the first row's under the free name r0_0.png),
    // and the end after the last row, when every result stands.
    const QString phases[] = {
        QString(),
        QStringLiteral("row 4: load"),
        QStringLiteral("row 3: merge"),
        QStringLiteral("row 2: post-processing"),
        QStringLiteral("row 4: save"),
        QStringLiteral("row 3: save"),
        QStringLiteral("row 2: save"),
        QStringLiteral("row 1: save"),
        QStringLiteral("row 0: save"),
        QStringLiteral("row 0: done"),
    };
    std::mt19937 random(20261215u);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    int k = 0;
    for (const QString& phase : phases)
    {
        const int line = phase.isEmpty() ? -1 : lineOf(phase);
        ASSERT_TRUE(phase.isEmpty() || line >= 0) << phase.toStdString();
        const qint64 begins = line < 0 ? 0 : timeline[static_cast<size_t>(line)].at;
        const qint64 ends = line + 1 < static_cast<int>(timeline.size()) ? timeline[static_cast<size_t>(line + 1)].at : end;
        const qint64 after = static_cast<qint64>(within(random) * static_cast<double>(ends - begins));
        SCOPED_TRACE(QStringLiteral("%1, %2 ms in").arg(phase.isEmpty() ? QStringLiteral("start-up") : phase).arg(after).toStdString());
        const QString target = dir.path() + QStringLiteral("/kill%1").arg(k++);
        QDir().mkpath(target);
        KillRunPrepare(target);
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        child.setReadChannel(QProcess::StandardError);
        child.start(QStringLiteral(HALVERO_BATCH_EXE), QStringList{QStringLiteral("--stages")} + KillRunArguments(target));
        ASSERT_TRUE(child.waitForStarted());
        // Up to the phase's line, then the seeded share of its length.
        bool reached = phase.isEmpty();
        while (!reached && child.state() == QProcess::Running)
        {
            if (!child.canReadLine())
                child.waitForReadyRead(20);
            while (!reached && child.canReadLine())
                reached = QString::fromUtf8(child.readLine()).trimmed().section(QLatin1String(" at "), 0, 0) == phase;
        }
        EXPECT_TRUE(reached);
        child.waitForFinished(static_cast<int>(std::max<qint64>(1, after)));
        child.kill();
        child.waitForFinished(30000);
        KillRunCheck(target, &results);
    }
}

TEST(BatchRunKilled, TheNextRunRemovesTheKilledRunsTemporariesButNotALiveRunsOnes)
{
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
                                                      Bracket("a", kKillSide, kKillSide));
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

// The run's file of a bracket equals the road's with the same preset and the editor's default
// loading, which the run loads with, sample for sample.
TEST(BatchRunKilled, ARunsResultIsTheRoadsSampleForSample)
{
    SampleFolder();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString preset = QStringLiteral(HALVERO_FACTORY_SETTINGS_DIR "/lumivexpp_v3_01_natural_balanced.ini");
    const QStringList files = Bracket("c");
    QProcess road;
    road.start(QStringLiteral(HALVERO_ROAD_EXE),
               QStringList{QStringLiteral("--editor-defaults"), QStringLiteral("--preset"), preset, QStringLiteral("-o"),
                           dir.path() + QStringLiteral("/road.png")} +
                   files);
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
