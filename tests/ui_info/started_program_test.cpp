// The started editor opens the benchmark from its menu action and writes the open window.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <sys/stat.h>

#include "info_support.h"

using StartedBenchmark = InfoHome;

TEST_F(StartedBenchmark, MenuActionShowsTheProcessedPanelUnderTheGauge)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    const QString path = InfoGrabFolder() + QStringLiteral("/benchmark_program.png");
    QFile::remove(path);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("3000"));
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("benchmarkAct"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), path);
    env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
    env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
    env.remove(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"));
    // The processor runs the kernels: without OpenCL vendors the probe gives up at once.
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), runtime.path());
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE), QStringList());
    ASSERT_TRUE(editor.waitForFinished(600000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();

    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // The open modal window is the benchmark (its title is translated).
    EXPECT_FALSE(picture.text(QStringLiteral("Title")).isEmpty());
    // Panel (512 x 512) beside the page (400 wide): the window is wider than both.
    EXPECT_GT(picture.width(), 912);
    EXPECT_GT(picture.height(), 512);
    // The processed panel is a picture, not a blank: many colours under the gauge.
    QSet<QRgb> colours;
    for (int y = 100; y < 500; y += 4)
        for (int x = 100; x < 500; x += 4)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
}
