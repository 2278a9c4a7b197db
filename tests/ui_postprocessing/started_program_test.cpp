// The started editor with a bracket: the post-processing dock, raised by name once the window shows,
// holds the catalogue of the built-in description and shows its finishing mode: the mode row and the
// HDR methods, no stack list and no parameter page.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace started_program_test
{
struct SRun
{
    bool bFinished = false;
    int iExitCode = -1;
    QByteArray out, err;
};

SRun RunEditor(const QStringList& arguments, const QStringList& extra)
{
    QTemporaryDir home, runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("800"));
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), runtime.path());
    env.remove(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"));
    env.remove(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"));
    for (const QString& pair : extra)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE), arguments);
    SRun run;
    run.bFinished = editor.waitForFinished(600000);
    run.iExitCode = editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -1;
    run.out = editor.readAllStandardOutput();
    run.err = editor.readAllStandardError();
    // The editor writes its start-up lines into its log.
    QFile log(home.path() + QStringLiteral("/Lumivex Halvero Pro/startup.log"));
    if (log.open(QIODevice::ReadOnly))
        run.out += log.readAll();
    return run;
}

TEST(StartedProgram, TheRaisedPostProcessingDockShowsItsFinishingMode)
{
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    const QStringList bracket = {dir + QStringLiteral("DSC_0092.jpg"), dir + QStringLiteral("DSC_0096.jpg"),
                                 dir + QStringLiteral("DSC_0100.jpg")};
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    const QString plain = folder + QStringLiteral("/started_plain.png");
    const QString raised = folder + QStringLiteral("/started_postprocessing_dock.png");
    QFile::remove(plain);
    QFile::remove(raised);

    const SRun without = RunEditor(bracket, {QStringLiteral("HALVERO_TEST_GRAB_WINDOW=") + plain});
    ASSERT_TRUE(without.bFinished);
    ASSERT_EQ(without.iExitCode, 0) << without.err.constData();
    const SRun with = RunEditor(bracket, {QStringLiteral("HALVERO_TEST_GRAB_WINDOW=") + raised,
                                          QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW=m_pPostProcessingDockWidget")});
    ASSERT_TRUE(with.bFinished);
    ASSERT_EQ(with.iExitCode, 0) << with.err.constData();
    EXPECT_EQ(with.out.indexOf("Test trigger not found"), -1) << with.out.constData();
    // The catalogue was read once, from the built-in description, before the window showed.
    EXPECT_EQ(with.out.count(" ms - AddEffectsToStackedWidget\n"), 1) << with.out.constData();
    EXPECT_EQ(with.out.count(" ms - Addons AddEffectsToStackedWidget\n"), 1);
    EXPECT_EQ(with.out.indexOf("ERROR in "), -1);

    const QImage before(plain), after(raised);
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    ASSERT_EQ(before.size(), after.size());
    // The dock takes the right side: its mode row and HDR methods change part of the window, while no
    // page shows: no curve display of 262 x 262 adds a field of one grey.
    int changed = 0;
    int greysAfter[256] = {}, greysBefore[256] = {};
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
        {
            const QRgb a = after.pixel(x, y), b = before.pixel(x, y);
            changed += a != b;
            if (qRed(a) == qGreen(a) && qGreen(a) == qBlue(a))
                ++greysAfter[qRed(a)];
            if (qRed(b) == qGreen(b) && qGreen(b) == qBlue(b))
                ++greysBefore[qRed(b)];
        }
    EXPECT_GT(changed, 2000);
    int gained = 0;
    for (int g = 0; g < 256; ++g)
        gained = std::max(gained, greysAfter[g] - greysBefore[g]);
    EXPECT_LT(gained, 262 * 60);
    EXPECT_EQ(with.out.count(" ms - SetupDockWidgetByMode\n"), 1);
}
} // namespace started_program_test
