// The built editor started twice with one home: each start is counted, the start-up's own window
// reset is not, and the statistics action of the second start shows the report, which the test has
// written to a picture.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fresh_ini.h"
#include "theme/HDRTheme.h"

#include <sys/stat.h>

namespace
{
QString EditorProgram()
{
#ifdef HALVERO_EDITOR_EXE
    return QStringLiteral(HALVERO_EDITOR_EXE);
#else
    // The editor is built into <build>/bin, the test programs into <build>/tests.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/lumivex-halvero"));
#endif
}

struct SRun
{
    bool bFinished = false;
    int iExitCode = -1;
    QByteArray err;
};

class StartedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        if (!QFileInfo(EditorProgram()).isExecutable())
            GTEST_SKIP() << "the editor is not built: " << EditorProgram().toStdString();
    }

    SRun Run(const QStringList& extra)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("1500"));
        env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
        env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
        env.remove(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"));
        env.remove(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"));
        env.remove(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"));
        for (const QString& pair : extra)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(EditorProgram(), QStringList());
        SRun run;
        run.bFinished = process.waitForFinished(180000);
        run.iExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.err = process.readAllStandardError();
        return run;
    }
    QString UserFile(const QString& name) const
    {
        return m_home.path() + QStringLiteral("/Lumivex Halvero Pro/") + name;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
};
} // namespace

TEST_F(StartedProgram, TwoStartsAreCountedAndTheStatisticsActionShowsTheReport)
{
    const SRun first = Run({});
    ASSERT_TRUE(first.bFinished);
    ASSERT_EQ(first.iExitCode, 0) << first.err.constData();
    EXPECT_EQ(QSettings(UserFile(QStringLiteral("statistic.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("m_iProgramStarted"))
                  .toInt(),
              1);

    const QString grabFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(grabFolder);
    const QString grab = grabFolder + QStringLiteral("/started_statistic.png");
    QFile::remove(grab);
    const SRun second = Run({QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW=statisticAct"),
                             QStringLiteral("HALVERO_TEST_GRAB_WINDOW=") + grab});
    ASSERT_TRUE(second.bFinished);
    ASSERT_EQ(second.iExitCode, 0) << second.err.constData();

    const CFreshIni stored(UserFile(QStringLiteral("statistic.ini")));
    EXPECT_EQ(stored->value(QStringLiteral("m_iProgramStarted")).toInt(), 2);
    EXPECT_EQ(stored->value(QStringLiteral("m_iWindowsResetted")).toInt(), 0);
    EXPECT_EQ(stored->allKeys().size(), 81);

    // The picture is the statistics window (its 600 x 600 report and the button row), not the main
    // window.
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 600);
    EXPECT_LT(picture.width(), 700);
    EXPECT_GE(picture.height(), 634);
    EXPECT_LT(picture.height(), 760);
}

// Started with the third fixed theme stored, the about command shows the about window in that theme's
// colours.
TEST_F(StartedProgram, AboutCommandShowsTheAboutWindowInTheStoredTheme)
{
    QDir().mkpath(UserFile(QString()));
    {
        QSettings theme(UserFile(QStringLiteral("stylecode.ini")), QSettings::IniFormat);
        theme.setValue(QStringLiteral("stylecode"), 2);
        theme.setValue(QStringLiteral("stylecolor"), 0x676767);
        theme.setValue(QStringLiteral("styleborder"), true);
        theme.setValue(QStringLiteral("stylefontsize"), 1);
    }
    const QString grabFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(grabFolder);
    const QString grab = grabFolder + QStringLiteral("/started_about.png");
    QFile::remove(grab);
    const SRun run = Run({QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW=aboutAct"),
                          QStringLiteral("HALVERO_TEST_GRAB_WINDOW=") + grab});
    ASSERT_TRUE(run.bFinished);
    ASSERT_EQ(run.iExitCode, 0) << run.err.constData();

    // The about window: three panes 520 wide above the OK button, not the main window.
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.text(QStringLiteral("Title")).contains(QStringLiteral("Halvero")));
    EXPECT_GE(picture.width(), 520);
    EXPECT_LT(picture.width(), 620);
    EXPECT_GE(picture.height(), 80 + 120 + 80 + 34);
    EXPECT_LT(picture.height(), 600);
    // Its ground is the third theme's background, which differs from the fresh installation's.
    const QColor third(QLatin1Char('#') +
                       Theme::ReplaceStyleSheetCodes(Theme::SThemeState{2, 0x676767, true, 1},
                                                     QStringLiteral("STYLE_BACKGROUND")));
    const QColor fresh(QLatin1Char('#') +
                       Theme::ReplaceStyleSheetCodes(Theme::SThemeState{}, QStringLiteral("STYLE_BACKGROUND")));
    ASSERT_TRUE(third.isValid());
    ASSERT_NE(third, fresh);
    EXPECT_EQ(picture.pixelColor(2, picture.height() - 3).rgb() & 0xFFFFFFu, third.rgb() & 0xFFFFFFu);
}
