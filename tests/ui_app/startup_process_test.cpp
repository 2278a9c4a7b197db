// The real program as a child process: its files, its start-up log in order, the console lines, the
// shutdown order, installer mode, the OpenCL branches and the start arguments.
#include <QDir>
#include <QFileInfo>

#include "editor_process.h"
#include "sample_bracket.h"

namespace
{
// The log check for the plain start expects this line three times: before the calculation methods
// are checked, after the error flag and just before "Starting...".
const QString kSeparator(61, QLatin1Char('_'));
// HALVERO_BUILD_DIR is a string literal from the build, joined with "/bin" at compile time. The
// start writes the folder it runs from into its ini files, so this holds only for the built
// program, not for a copy run from elsewhere.
const QString kBin = QStringLiteral(HALVERO_BUILD_DIR "/bin");

// The engine's own release lines may share a line with the trace.
const QStringList kShutdownTrace = {
    QStringLiteral("*Shutdown: MP_UI_Release"),
    QStringLiteral("*Shutdown: COptions::destroy"),
    QStringLiteral("*Shutdown: OpenCLManager::destroy"),
    QStringLiteral("*Shutdown: CGlobalState::DeleteInstance"),
    QStringLiteral("*Shutdown: main window"),
    QStringLiteral("*Shutdown: splash screen"),
    QStringLiteral("*Shutdown: application object"),
};
} // namespace

// Follows one start without arguments through its three traces: the ini files in a fresh home, the
// log file and the console output. Log and console are kept apart: "Starting..." belongs to the
// log alone, "Startup-Time" and the shutdown trace to the console.
TEST_F(EditorProcessTest, PlainStartWritesItsFilesLogsInOrderAndShutsDown)
{
    // The splash screen's own time, which the program's other tests shorten.
    QProcessEnvironment env = WithProbe(Environment());
    // With a shortened splash time the run could end before the 2600 ms that are checked below.
    env.remove(QStringLiteral("HALVERO_TEST_SPLASH_MS"));
    const SRun run = Run({}, env);
    // Asserted, because the files and the log of a start that did not end say nothing reliable to
    // the checks below.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // The window shows 2.5 s after the start-up, and the loop ends 100 ms later.
    EXPECT_GE(run.elapsedMs, 2600);

    EXPECT_EQ(Value(VersionIni(), QStringLiteral("Path")).toString(), kBin);
    EXPECT_EQ(Value(VersionIni(), QStringLiteral("Display_Name")).toString(),
              QStringLiteral("lumivex-halvero"));
    EXPECT_EQ(Value(VersionIni(), QStringLiteral("Application")).toString(),
              kBin + QStringLiteral("/lumivex-halvero"));
    // Names and numbers are paired by index. Major 1, minor 15 and build 2593 appear again as
    // "1.15.2593" in the log lines below, so a new version changes both places.
    const char* keys[] = {"Version_Family", "Version_Version", "Version_Major", "Version_Minor",
                          "Version_Build"};
    const int values[] = {12, 3, 1, 15, 2593};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Value(VersionIni(), QLatin1String(keys[i])).toInt(), values[i]) << keys[i];
    EXPECT_EQ(Value(UserFile(QStringLiteral("plugin.ini")), QStringLiteral("ApplicationPath")).toString(),
              kBin);
    EXPECT_EQ(Value(UserFile(QStringLiteral("plugin.ini")), QStringLiteral("MaxImages")).toInt(), 33);
    // The locale depends on the machine the test runs on, so only its presence is checked.
    EXPECT_FALSE(
        Value(UserFile(QStringLiteral("language.ini")), QStringLiteral("locale")).toString().isEmpty());

    const QStringList log = LogLines();
    // The empty string stands for the blank line in front of the system line. The values of
    // halvero-clcheck and siErrorFlag stay open here, since they differ with the OpenCL found; the
    // block at the end of the test pins them for a failing probe.
    EXPECT_TRUE(
        InOrder(log, {QStringLiteral("Programm-ID: LUMIVEX_HALVERO_1_3_CD679EE8"),
                      QStringLiteral("Programm-Version: 1.15.2593"), QStringLiteral("Selected Locale: *"),
                      QString(), QStringLiteral("*"), QStringLiteral("QSysInfo::productVersion: *"),
                      QStringLiteral("Setting IdealThreadCount: *"), kSeparator,
                      QStringLiteral("Checking availability of calculation methods"),
                      QStringLiteral("CPU -> possible maximum picture size: 89.4785 Megapixel"),
                      QStringLiteral("halvero-clcheck = *"), QStringLiteral("siErrorFlag: *"), kSeparator,
                      QStringLiteral("OpenCL initialisation finished"), QStringLiteral("Argc: 1 Argv: "),
                      kSeparator, QStringLiteral("Starting...")}));
    // The system line follows the first blank line. Without a blank line indexOf gives -1 and the
    // sum is 0, which the assertion catches; a blank line at index 3 gives 4. value() returns an
    // empty string past the end, so a log that stops at the blank line fails the check without a
    // crash.
    const int systemLine = log.indexOf(QString()) + 1;
    ASSERT_GT(systemLine, 0);
    EXPECT_TRUE(log.value(systemLine).endsWith(QStringLiteral(" (x64 Client)")))
        << log.value(systemLine).toStdString();
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("Startup-Time")));

    const QStringList console = Lines(run.out);
    // The trace is appended to the Startup-Time entry to make one list, so the shutdown lines have
    // to come after the start-up time as well as in their own order.
    EXPECT_TRUE(InOrder(console, QStringList({QStringLiteral("Startup-Time: *")}) + kShutdownTrace));
    EXPECT_FALSE(console.contains(QStringLiteral("Starting...")));

    // This test's OpenCL sees PoCL only, which has no GPU: the processor alone, no library bound.
    if (ProbeCode(false) != 0)
    {
        EXPECT_TRUE(InOrder(log, {QStringLiteral("halvero-clcheck = 1"), QStringLiteral("siErrorFlag: -1"),
                                  QStringLiteral("OpenCL init failed"),
                                  QStringLiteral("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)")}));
        EXPECT_FALSE(log.contains(QStringLiteral("libOpenCL.so.1 loaded")));
    }
}

TEST_F(EditorProcessTest, GpuBranchRunsOnPoclWithTheTestVariable)
{
    // On the CI machine a missing device is a failure, so that this branch cannot drop out of the
    // tests unnoticed; elsewhere the test is skipped. FAIL() returns from the test, so the skip is
    // not reached after it.
    if (ProbeCode(true) != 0)
    {
        if (qgetenv("CI") == "true")
            FAIL() << "no OpenCL device for the GPU branch (PoCL missing?)";
        GTEST_SKIP() << "no OpenCL CPU device on this machine";
    }
    // A stored kernel speed table that is not yet due for measuring again: the start loads it instead
    // of timing every kernel on PoCL (seconds of processor time under the sanitizers; the measuring
    // and storing are the engine's OpenCL tests' own).
    QDir().mkpath(UserFile(QString()));
    {
        // The block ends the life of the QSettings object, whose destructor writes the file; the
        // editor must find it on disk when it starts. The stored 0 is read back as 1 after the
        // run, which shows that the start used this table.
        QSettings table(UserFile(QStringLiteral("kernel.ini")), QSettings::IniFormat);
        table.setValue(QStringLiteral("forceCPU_MP_loaded"), 0);
    }
    QProcessEnvironment env = WithProbe(Environment());
    env.insert(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"), QStringLiteral("1"));
    const SRun run = Run({}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(Value(UserFile(QStringLiteral("kernel.ini")), QStringLiteral("forceCPU_MP_loaded")).toInt(), 1);
    EXPECT_FALSE(LogLines().contains(QStringLiteral("Checking kernel specific execution speeds")));
    // The counterpart of the processor branch: the probe's 0 leads through memory size, mode and
    // init to error flag 0, and the forced mode ends as NONE instead of CPU.
    EXPECT_TRUE(InOrder(LogLines(),
                        {QStringLiteral("CPU -> possible maximum picture size: 89.4785 Megapixel"),
                         QStringLiteral("halvero-clcheck = 0"),
                         QStringLiteral("g_OpenCLManager.setMaxMemAllocSize finished, error: 0"),
                         QStringLiteral("call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU)"),
                         QStringLiteral("OpenCL GPU -> possible maximum picture size: *"),
                         QStringLiteral("call g_OpenCLManager.init(MP_CALCMODE_OPENCL_GPU)"),
                         QStringLiteral("siErrorFlag: 0"), QStringLiteral("OpenCL init successful"),
                         QStringLiteral("call MP_UI_SetCalcForceMode(MP_CALCMODE_NONE)"),
                         QStringLiteral("OpenCL initialisation finished"), QStringLiteral("Starting...")}));
}

TEST_F(EditorProcessTest, FailingProbeKeepsTheProcessor)
{
    // An installation of its own whose probe always fails, while the variable would let PoCL pass.
    QTemporaryDir install;
    ASSERT_TRUE(QDir().mkpath(install.path() + QStringLiteral("/bin")));
    // The editor is copied into a bin folder of its own so that it finds the script written below
    // as its probe and not the build's real one. QFile::copy takes the permissions along, so the
    // copy can be executed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(HALVERO_EDITOR_EXE),
                            install.path() + QStringLiteral("/bin/lumivex-halvero")));
    {
        // The file has to be closed before the editor starts: until then its text may still be
        // buffered, and Linux refuses to execute a file that is open for writing.
        QFile probe(install.path() + QStringLiteral("/bin/halvero-clcheck"));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
        probe.write("#!/bin/sh\nexit 1\n");
        // A newly created file has no execute permission; without it the script could not run and
        // its exit code 1 would not be what is tested.
        probe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The data folders lie beside bin, as in the build folder; links spare copying them.
    for (const char* folder : {"settings", "images", "textures", "translations"})
        QFile::link(QStringLiteral(HALVERO_BUILD_DIR "/") + QLatin1String(folder),
                    install.path() + QLatin1Char('/') + QLatin1String(folder));
    QProcessEnvironment env = WithProbe(Environment());
    env.insert(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"), QStringLiteral("1"));
    // The empty string fills the place of the working folder, so that the program's path can be
    // given after it.
    const SRun run = Run({}, env, QString(), install.path() + QStringLiteral("/bin/lumivex-halvero"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QStringList log = LogLines();
    // The logged 1 is the script's exit code.
    EXPECT_TRUE(InOrder(log, {QStringLiteral("halvero-clcheck = 1"), QStringLiteral("siErrorFlag: -1"),
                              QStringLiteral("OpenCL init failed"),
                              QStringLiteral("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)")}));
    EXPECT_FALSE(log.contains(QStringLiteral("libOpenCL.so.1 loaded")));
    // The path follows the copy's own folder, not the build's.
    EXPECT_EQ(Value(VersionIni(), QStringLiteral("Path")).toString(),
              install.path() + QStringLiteral("/bin"));
}

TEST_F(EditorProcessTest, InstallerModeWritesTheFilesAndEnds)
{
    // An empty locale means that the case must leave no language.ini behind.
    struct Case
    {
        QStringList arguments;
        const char* locale;
    };
    // The switch is case-sensitive ("-lang_FR" sets nothing), a language the program does not take
    // ("-Lang_IT") is passed over without an error, and a further argument after the language does
    // no harm.
    const Case cases[] = {
        {{QStringLiteral("-InitializeAndExit")}, ""},
        {{QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_FR")}, "fr_FR"},
        {{QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_DE"), QStringLiteral("ignored")},
         "de_DE"},
        {{QStringLiteral("-InitializeAndExit"), QStringLiteral("-lang_FR")}, ""},
        {{QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_IT")}, ""},
    };
    for (const Case& c : cases)
    {
        const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
        // Each case needs an empty home: the language.ini left by the "de_DE" case would otherwise
        // fail the next one, which expects none. removeRecursively deletes the folder itself too,
        // so it is made again.
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
        const SRun run = Run(c.arguments, Environment());
        ASSERT_TRUE(run.finished) << label;
        EXPECT_EQ(run.exitCode, 0) << label << run.err.constData();
        EXPECT_TRUE(QFile::exists(VersionIni())) << label;
        EXPECT_EQ(Value(UserFile(QStringLiteral("plugin.ini")), QStringLiteral("MaxImages")).toInt(), 33)
            << label;
        EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("startup.log")))) << label;
        EXPECT_FALSE(run.out.contains("Shutdown:")) << label;
        // Tests the first character, which for "" is the terminating zero.
        if (*c.locale)
        {
            EXPECT_EQ(Value(UserFile(QStringLiteral("language.ini")), QStringLiteral("locale")).toString(),
                      QLatin1String(c.locale))
                << label;
        }
        else
        {
            EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("language.ini")))) << label;
        }
    }
}

TEST_F(EditorProcessTest, ImageArgumentsReachTheWindowWholeAndInOrder)
{
    QTemporaryDir work;
    const QString folder = work.path() + QString::fromUtf8("/Bilder mit Ümläuten äöü");
    ASSERT_TRUE(QDir().mkpath(folder));
    TestSupport::WriteSampleBracket(folder, 64, 48);
    const QStringList images = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    // Guards the indices 0 to 2 used below; the listing is sorted by name, so the expected order
    // is fixed.
    ASSERT_EQ(images.size(), 3);

    // A plug-in file the start must leave as it is.
    QDir().mkpath(UserFile(QString()));
    {
        // Deliberately without MaxImages and with a foreign path: a start in a fresh home writes
        // both values itself, so any such write here would show in the byte comparison after the
        // run.
        QFile plugin(UserFile(QStringLiteral("plugin.ini")));
        ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
        plugin.write("[General]\nApplicationPath=/elsewhere\n");
    }
    // Relative to the working folder given to Run. The log must name this image with its full
    // path, like its two neighbours.
    const QString relative = QString::fromUtf8("Bilder mit Ümläuten äöü/") + images[1];
    const SRun run =
        Run({folder + QLatin1Char('/') + images[0], relative, folder + QLatin1Char('/') + images[2]},
            Environment(), work.path());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    QFile plugin(UserFile(QStringLiteral("plugin.ini")));
    ASSERT_TRUE(plugin.open(QIODevice::ReadOnly));
    EXPECT_EQ(plugin.readAll(), QByteArray("[General]\nApplicationPath=/elsewhere\n"));

    const QStringList log = LogLines();
    // Argc counts the program and three images, so the spaces in the folder's name have split none
    // of them.
    EXPECT_TRUE(
        InOrder(log, {QStringLiteral("Argc: 4 Argv: *"),
                      QStringLiteral("Command Line Load:") + folder + QLatin1Char('/') + images[0] + QLatin1Char(' ') +
                          folder + QLatin1Char('/') + images[1] + QLatin1Char(' ') + folder + QLatin1Char('/') +
                          images[2],
                      QStringLiteral("InterpretReceivedMessage: *"),
                      QStringLiteral("Starting...")}));
    int interpreted = 0;
    for (const QString& line : log)
        interpreted += line.startsWith(QStringLiteral("InterpretReceivedMessage: ")) ? 1 : 0;
    // One message carries all three images; a message for each would give 3.
    EXPECT_EQ(interpreted, 1);
}
