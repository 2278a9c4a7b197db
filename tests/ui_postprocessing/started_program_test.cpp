// The started editor with a bracket: the post-processing dock, raised by name once the window shows,
// holds the catalogue of the built-in description and shows its finishing mode: the mode row and the
// HDR methods, no stack list and no parameter page.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include "../ui_mainwindow/mainwindow_support.h"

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
    env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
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

// The program's small sample bracket: the dock, the timing lines and the painter behave alike for any
// bracket, and a photograph costs each started editor several times as much to load, merge and render.
TEST(StartedProgram, TheRaisedPostProcessingDockShowsItsFinishingMode)
{
    const QStringList bracket = SampleBracket();
    ASSERT_EQ(bracket.size(), 3);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    const QString raised = folder + QStringLiteral("/started_postprocessing_dock.png");
    const QString plain = folder + QStringLiteral("/started_postprocessing_dock.plain.png");
    QFile::remove(plain);
    QFile::remove(raised);

    // One start: the plain window is written where the run's end used to write it, 800 ms after the
    // window shows, then the dock is raised and the window written again once 800 ms more have passed.
    const SRun run = RunEditor(bracket, {QStringLiteral("HALVERO_TEST_GRAB_WINDOW=") + raised,
                                         QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW=@Wait800,@Grab:plain,"
                                                        "m_pPostProcessingDockWidget,@Wait800")});
    ASSERT_TRUE(run.bFinished);
    ASSERT_EQ(run.iExitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out.indexOf("Test trigger not found"), -1) << run.out.constData();
    // The catalogue was read once, from the built-in description, before the window showed.
    EXPECT_EQ(run.out.count(" ms - AddEffectsToStackedWidget\n"), 1) << run.out.constData();
    EXPECT_EQ(run.out.count(" ms - Addons AddEffectsToStackedWidget\n"), 1);
    EXPECT_EQ(run.out.indexOf("ERROR in "), -1);
    // The start's last timing lines: the window on show after the splash, then the merged picture's
    // first paint, each counted from the process start.
    const auto lineMs = [](const QByteArray& out, const char* step)
    {
        const qsizetype at = out.indexOf(QByteArray(" ms - ") + step + '\n');
        if (at < 0)
            return -1;
        const qsizetype begin = out.lastIndexOf('\n', at) + 1;
        return out.mid(begin, at - begin).toInt();
    };
    const int shownMs = lineMs(run.out, "Window shown");
    const int pictureMs = lineMs(run.out, "Picture shown");
    EXPECT_GE(shownMs, 2500) << run.out.constData();
    EXPECT_GE(pictureMs, shownMs) << run.out.constData();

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
    EXPECT_EQ(run.out.count(" ms - SetupDockWidgetByMode\n"), 1);
}

TEST(StartedProgram, TheRetouchAreasButtonOpensTheStencilPainterOnTheResult)
{
    const QStringList bracket = SampleBracket();
    ASSERT_EQ(bracket.size(), 3);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    const QString grab = folder + QStringLiteral("/started_stencil_painter.png");
    const QString beneath = folder + QStringLiteral("/started_stencil_painter.main.png");
    QFile::remove(grab);
    QFile::remove(beneath);
    // The gallery leaves the HDR stage; once its result has been rendered the post-processing dock is
    // raised and the open button pressed although its box is hidden, as a trigger does.
    const SRun run = RunEditor(bracket, {QStringLiteral("HALVERO_TEST_GRAB_WINDOW=") + grab,
                                         QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW=m_pPresetsDockWidget,"
                                                        "@WaitResult,m_pPostProcessingDockWidget,"
                                                        "m_pStencilOpenButton")});
    ASSERT_TRUE(run.bFinished);
    ASSERT_EQ(run.iExitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out.indexOf("Test trigger not found"), -1) << run.out.constData();
    EXPECT_EQ(run.out.indexOf("no post-processing result"), -1) << run.out.constData();
    // The painter ran on the result (it returns once the test run quits) and was the window grabbed: the
    // main window beneath it is written beside it.
    EXPECT_NE(run.out.indexOf("CStencilPainter::Show() -> Return value: "), -1) << run.out.constData();
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(picture.text(QStringLiteral("Title")).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(beneath));
    // The large view shows the merged scene: many different colours on its left part.
    QSet<QRgb> colours;
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; y += 3)
        for (int x = picture.width() / 8; x < picture.width() / 2; x += 3)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 500);
}
} // namespace started_program_test
