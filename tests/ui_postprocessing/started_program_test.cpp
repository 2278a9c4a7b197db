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
    // "NAME=VALUE" sets a variable, "!NAME" takes one away.
    for (const QString& pair : extra)
        if (pair.startsWith(QLatin1Char('!')))
            env.remove(pair.mid(1));
        else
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
// The value of a look's operator in the project's data folder: its "Kernel" section's row.
int SavedParameter(const QString& dataFolder, const QString& kernel, int row)
{
    for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("*.ini")}, QDir::Files))
    {
        QFile file(dataFolder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        const qsizetype at = text.indexOf("Kernel=" + kernel.toLatin1() + '\n');
        if (at < 0)
            continue;
        const QByteArray key = "Parameter_" + QByteArray::number(row) + "\\pfValues\\1\\uiValue=";
        const qsizetype value = text.indexOf(key, at);
        if (value < 0)
            return -1;
        return text.mid(value + key.size(), text.indexOf('\n', value) - value - key.size()).toInt();
    }
    return -1;
}

// Expert mode as a user reaches it: Post-Processing, then "Experte"; a value typed into the tone
// mapping's first slider (the factory look "Natürlich": its radius, 1 to 500 px) renders the picture
// anew and is saved with the project; opened again, the project holds it still.
TEST(StartedProgram, AnExpertValueChangesThePictureAndComesBackWithTheProject)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QStringList bracket;
    for (const QString& file : SampleBracket())
    {
        const QString copy = work.filePath(QFileInfo(file).fileName());
        ASSERT_TRUE(QFile::copy(file, copy));
        bracket << copy;
    }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    const QString grab = folder + QStringLiteral("/started_expert.png");
    for (const char* suffix : {".png", ".before.png", ".after.png"})
        QFile::remove(folder + QStringLiteral("/started_expert") + QLatin1String(suffix));
    const QString project = work.filePath(QStringLiteral("Expert"));
    const QString again = work.filePath(QStringLiteral("Again"));
    const QString kernel = QStringLiteral("MP_calcPixelTMmeanlog");
    const auto expectClean = [](const SRun& run)
    {
        ASSERT_TRUE(run.bFinished);
        EXPECT_EQ(run.iExitCode, 0) << run.err.constData();
        for (const char* complaint : {"Test trigger not found", "Test trigger not understood", "no post-processing result"})
            EXPECT_EQ(run.out.indexOf(complaint), -1) << complaint << "\n" << run.out.constData();
    };

    const SRun first = RunEditor(
        bracket, {QStringLiteral("!HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("HALVERO_TEST_GRAB_WINDOW=") + grab,
                  QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW=postProcessingAct,@WaitResult,@Grab:before,"
                                 "m_pExpertModeButton,") + kernel +
                      QStringLiteral(".value0=90,@Key:Return,@WaitResult,@Grab:after,@Key:Ctrl+S,fileNameEdit=") +
                      project + QStringLiteral(",@Key:Return,exitAct")});
    expectClean(first);
    // The picture was rendered anew: the preview's part of the window changed.
    const QImage before(folder + QStringLiteral("/started_expert.before.png"));
    const QImage after(folder + QStringLiteral("/started_expert.after.png"));
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (int y = before.height() / 4; y < before.height() * 3 / 4; ++y)
        for (int x = before.width() * 3 / 8; x < before.width() * 5 / 8; ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 1000);
    // 90 px on the slider's 1..500: (90 - 1) / 499 of the range, stored in thousandths.
    EXPECT_EQ(SavedParameter(project + QStringLiteral(".lumivexdata"), kernel, 0), 178) << first.out.constData();

    // Opened again and saved under another name: the value came back with the project.
    const SRun second = RunEditor(
        {project + QStringLiteral(".lumivexProject")},
        {QStringLiteral("!HALVERO_TEST_NO_FACTORY_ADDON"),
         QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW=@WaitResult,@Key:Ctrl+Shift+S,fileNameEdit=") + again +
             QStringLiteral(",@Key:Return,exitAct")});
    expectClean(second);
    EXPECT_EQ(SavedParameter(again + QStringLiteral(".lumivexdata"), kernel, 0), 178) << second.out.constData();
}
} // namespace started_program_test
