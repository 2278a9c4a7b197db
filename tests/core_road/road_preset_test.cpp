// halvero-road --preset: the preset runs over the merged bracket and changes the written result; an
// effect the engine does not run is skipped with the "Missing Effect" line and a warning.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include "postprocessing/CPostProcessing.h"
#include "road_support.h"

namespace
{
// Takes a frame name without its extension. The folder macro is a string literal, so the compiler
// joins it with the rest of the pattern before arg() puts the name in.
QString Street(const char* name)
{
    return QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-png/%1.png").arg(QLatin1String(name));
}

// Gives the program's exit code, or -1 when it did not start, did not end in time or was ended by
// a signal. On the time-out path *out is left as it was, so it may still hold the text of the
// previous run. Standard output comes first and standard error after it, so the order of lines
// between the two streams is lost.
int RunRoad(const QStringList& args, QString* out)
{
    QProcess p;
    p.start(QStringLiteral(HALVERO_ROAD_EXE), args);
    // The limit is 600000 ms, ten minutes. waitForFinished() also gives false when the program
    // could not be started.
    if (!p.waitForFinished(600000))
    {
        // Reaps the killed child before the QProcess goes out of scope, which would otherwise
        // destroy it with the child still running.
        p.kill();
        p.waitForFinished();
        return -1;
    }
    *out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    // exitCode() has a meaning only after a normal exit, so a crash is turned into -1 here.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The program's small sample bracket (three exposures of 160 x 106) written into the folder: a preset
// runs over any merged picture alike, and a small one merges in a fraction of a photograph's time.
QStringList PresetSampleBracket(const QTemporaryDir& dir)
{
    // The frames get a folder of their own: the listing below takes in whatever files it finds
    // there, and the presets and results are written one level up in dir.
    const QString folder = dir.filePath(QStringLiteral("bracket"));
    QDir().mkpath(folder);
    RoadTest::WriteSampleBracket(folder, 160, 106);
    QStringList files;
    // Sorting by name fixes the order of the frames on the command line, so the runs that are
    // compared get the same list.
    for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << QDir(folder).filePath(f);
    return files;
}

// Builds a preset of two active operators: the first is fixed, with the value 900, and the second
// uses the kernel the caller names, with the value 700. Passing an unknown kernel therefore leaves
// one known operator in front of it.
QString WritePreset(const QTemporaryDir& dir, const char* name, const char* kernel)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    // ASSERT_TRUE would return without a value, which a function returning QString does not allow;
    // EXPECT_TRUE records the failure and goes on.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(
                "[General]\nDisplayName=Test\nCategory=user\n"
                "[Operator_000000]\nKernel=MP_calcPixelColorIntensity\nbActive=true\n"
                "Parameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=900\nParameter_0\\pfValues\\size=1\n"
                "[Operator_000001]\nKernel=") +
            kernel +
            "\nbActive=true\nParameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=700\n"
            "Parameter_0\\pfValues\\size=1\n");
    // The destructor of f closes the file on return, so the whole text is on disk before a caller
    // starts the program that reads it.
    return path;
}
} // namespace

TEST(RoadPreset, PresetChangesTheResultAndUnknownEffectsAreSkipped)
{
    QTemporaryDir dir;
    const QStringList files = PresetSampleBracket(dir);
    // A short bracket would still merge, so the number of frames is checked before the results are
    // compared.
    ASSERT_EQ(files.size(), 3);
    const QString plain = dir.filePath(QStringLiteral("plain.tiff"));
    const QString withPreset = dir.filePath(QStringLiteral("preset.tiff"));
    QString out;
    ASSERT_EQ(RunRoad(QStringList{QStringLiteral("-o"), plain} + files, &out), 0) << out.toStdString();
    const QString good = WritePreset(dir, "good.ini", "MP_calcPixelSharpen");
    ASSERT_EQ(RunRoad(QStringList{QStringLiteral("--preset"), good, QStringLiteral("-o"), withPreset} + files,
                      &out),
              0)
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Post-processing preset")));
    QFile a(plain);
    QFile b(withPreset);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Both runs merge the same frames and differ in the preset and the output name, so differing
    // bytes are taken as the preset's effect.
    EXPECT_NE(a.readAll(), b.readAll());

    // An unknown operator among known ones is skipped with a warning: the others run as if it were
    // not there. (The reader's line naming it is one of the engine's log lines.)
    const QString mixed = WritePreset(dir, "mixed.ini", "MP_calcPixelNoSuchEffect");
    const QString mixedOut = dir.filePath(QStringLiteral("mixed.tiff"));
    ASSERT_EQ(RunRoad(QStringList{QStringLiteral("--verbose"), QStringLiteral("--preset"), mixed, QStringLiteral("-o"),
                                  mixedOut} +
                          files,
                      &out),
              0)
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Missing Effect: MP_calcPixelNoSuchEffect")))
        << out.toStdString();
    // The preset holds two operators and one is unknown, so the warning must count 2 - 1 = 1 that
    // still runs.
    EXPECT_TRUE(out.contains(QStringLiteral("warning: ")) &&
                out.contains(QStringLiteral("the other 1 run without them")))
        << out.toStdString();
    // The reference for the mixed preset: the same text cut off before its second section, which
    // leaves the known operator with identical settings.
    const QString firstOnly = dir.filePath(QStringLiteral("first.ini"));
    {
        // The inner block closes both files at its end, so the shortened preset is flushed before
        // the road reads it.
        QFile in(mixed);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray text = in.readAll();
        QFile f(firstOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.left(text.indexOf("[Operator_000001]")));
    }
    const QString firstOut = dir.filePath(QStringLiteral("first.tiff"));
    ASSERT_EQ(
        RunRoad(QStringList{QStringLiteral("--preset"), firstOnly, QStringLiteral("-o"), firstOut} + files,
                &out),
        0)
        << out.toStdString();
    QFile m(mixedOut);
    QFile fo(firstOut);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fo.open(QIODevice::ReadOnly));
    // Comparing the whole files demands that the skipped operator has no effect at all, not merely
    // a small one.
    EXPECT_EQ(m.readAll(), fo.readAll());

    // Only unknown operators: nothing to run.
    const QString bad = dir.filePath(QStringLiteral("bad.ini"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "[General]\nDisplayName=T\n[Operator_000000]\nKernel=MP_calcPixelNoSuchEffect\nbActive=true\n");
    }
    const QString badOut = dir.filePath(QStringLiteral("bad.tiff"));
    EXPECT_NE(
        RunRoad(QStringList{QStringLiteral("--preset"), bad, QStringLiteral("-o"), badOut} + files, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("no post-processing operators in ") + bad)) << out.toStdString();
    // A refused preset must not fall back to writing the plain merge.
    EXPECT_FALSE(QFile::exists(badOut));
    EXPECT_NE(
        RunRoad(QStringList{QStringLiteral("--preset"), dir.filePath(QStringLiteral("absent.ini"))} + files,
                &out),
        0);
}

// Files that hold no operator the road can run end the road before the merge, with the file named.
TEST(RoadPreset, PresetsWithoutOperatorsFail)
{
    QTemporaryDir dir;
    QByteArray garbage;
    // A fixed formula instead of random bytes, so a failure can be repeated: i = 1 gives 7919 &
    // 0xFF = 0xEF, i = 2 gives 0xDE, and i >> 5 shifts the sequence by one more every 32 bytes.
    for (int i = 0; i < 2000; ++i)
        garbage += char((i * 7919 + (i >> 5)) & 0xFF);
    // The base of three cases below, which change its encoding, its section number or its kernel
    // and keep the rest.
    const QByteArray good = "[General]\nDisplayName=T\n[Operator_000000]\nKernel=MP_calcPixelSharpen\nbActive=true\n";
    // The byte order mark FF FE followed by each character and a zero byte is little-endian
    // UTF-16: '[' becomes 5B 00.
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : good)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    struct
    {
        const char* name;
        // Texts with zero bytes are built with an explicit length. The JPEG start is 11 bytes long
        // and its fifth is zero, so read as a C string it would end after four.
        QByteArray text;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", garbage},
        {"zero bytes", QByteArray(100000, '\0')},
        {"UTF-16", utf16},
        {"JPEG", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + garbage},
        {"no key", "nur Text\nohne Schluessel\n"},
        {"options file", "[General]\nAskForSaveProjectMode=1\nLanguage=de\n"},
        {"numbered from one", QByteArray(good).replace("Operator_000000", "Operator_000001")},
        {"a merge kernel only", QByteArray(good).replace("MP_calcPixelSharpen", "MP_calcPixelHDRlumentropy")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("p.ini"));
        QFile f(path);
        // The cases share one path, so the old text must go: the 100000 zero bytes would otherwise
        // trail behind the shorter UTF-16 text.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // f stays in scope during the run, so it is closed by hand to flush the text for the
        // child.
        f.close();
        QString out;
        const QString result = dir.filePath(QStringLiteral("r.tiff"));
        EXPECT_NE(RunRoad({QStringLiteral("--preset"), path, QStringLiteral("-o"), result, Street("DSC_0094")}, &out),
                  0);
        // Either refusal is accepted: the preset holds no operators, or it names an effect that is
        // not run.
        const bool named = out.contains(QStringLiteral("no post-processing operators in ") + path) ||
                           out.contains(QStringLiteral("names an effect this build does not run"));
        EXPECT_TRUE(named) << out.toStdString();
        EXPECT_FALSE(QFile::exists(result));
    }
}

// An interrupt during a long chain stops it after the running operator: the road ends at once,
// non-zero, without a result.
TEST(RoadPreset, InterruptStopsALongChain)
{
    QTemporaryDir dir;
    QByteArray text = "[General]\nDisplayName=Lang\n";
    // As many operators as a preset may hold.
    for (int i = 0; i < CPostProcessing::kMaxOperators; ++i)
        text += QString::asprintf("[Operator_%06i]\n", i).toLatin1() +
                "Kernel=MP_calcPixelDeNoiseMedian\nbActive=true\nParameter_0\\eType=0\n"
                "Parameter_0\\pfValues\\1\\uiValue=1000\nParameter_0\\pfValues\\size=1\n";
    const QString path = dir.filePath(QStringLiteral("long.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    const QString result = dir.filePath(QStringLiteral("r.tiff"));
    QProcess p;
    // readAll() below reads the standard output channel, so standard error is merged into it to be
    // seen as well.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(HALVERO_ROAD_EXE), {QStringLiteral("--verbose"), QStringLiteral("--preset"), path,
                                               QStringLiteral("-o"), result, Street("DSC_0094"), Street("DSC_0098")});
    // Text is gathered across reads and counted as a whole, because one read may end in the middle
    // of an operator's name.
    QByteArray out;
    // Progress (--verbose) names each operator as it starts: the second one shows that the chain runs.
    while (out.count("MP_calcPixelDeNoiseMedian") < 2 && p.state() != QProcess::NotRunning)
    {
        p.waitForReadyRead(1000);
        out += p.readAll();
    }
    // The signal is meant for a running chain; if the program has already ended, its output is
    // shown instead.
    ASSERT_EQ(p.state(), QProcess::Running) << out.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    const bool ended = p.waitForFinished(120000);
    // A child that ignored the interrupt is killed here, before the assertion below leaves the
    // test.
    if (!ended)
        p.kill();
    out += p.readAll();
    ASSERT_TRUE(ended) << "no end within two minutes of the interrupt";
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by that signal.
    EXPECT_EQ(p.exitCode(), 130) << out.toStdString();
    EXPECT_TRUE(out.contains("interrupted")) << out.toStdString();
    // Progress names an operator when it starts, so this count limits how many can have begun
    // before the stop.
    EXPECT_LT(out.count("MP_calcPixelDeNoiseMedian"), 200);
    EXPECT_FALSE(QFile::exists(result));
}
