// The themed window as a picture: grabbed in the test's process, and written by the running program.
#include <QElapsedTimer>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <sys/stat.h>

#include "theme/HDRTheme.h"
#include "mainwindow_support.h"

namespace
{
// The menu bar's own background: right of its last entry, inside its border.
QPoint MenuBarBackgroundPixel(const QImage& window, int menuBarHeight)
{
    return QPoint(window.width() - 6, menuBarHeight / 2);
}

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

QColor ResolvedMenuBarColour()
{
    return QColor(QStringLiteral("#") +
                  Theme::ReplaceStyleSheetCodes(Theme::SThemeState(), QStringLiteral("STYLE_BACKGROUND+2")));
}
} // namespace

using WindowPicture = FreshHome;

TEST_F(WindowPicture, GrabbedInProcessShowsTheThemedMenuBar)
{
    HDRMainWindow* w = Build();
    w->resize(900, 600);
    w->show();
    QCoreApplication::processEvents();
    const QString path = m_home.path() + QStringLiteral("/window.png");
    ASSERT_TRUE(w->grab().save(path));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), w->size());
    EXPECT_GT(DistinctColours(picture), 8);
    const int barHeight = w->menuBar()->height();
    ASSERT_GT(barHeight, 6);
    EXPECT_EQ(QColor(picture.pixel(MenuBarBackgroundPixel(picture, barHeight))), ResolvedMenuBarColour());
}

TEST_F(WindowPicture, RunningProgramWritesItsWindow)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    const QString path = m_home.path() + QStringLiteral("/program.png");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("200"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), path);
    env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
    env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
    env.remove(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"));
    // The picture does not depend on the calculation method: without OpenCL vendors the probe gives up
    // at once and the start is quicker.
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), runtime.path());
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE), QStringList());
    ASSERT_TRUE(editor.waitForFinished(600000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();

    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(DistinctColours(picture), 8);
    // The menu bar is the window's top row; its background is found a few pixels below the top, left of
    // the first entry (the factory size of a small screen pushes the last menu into the overflow button
    // at the right end).
    EXPECT_EQ(QColor(picture.pixel(QPoint(10, 6))), ResolvedMenuBarColour());

    // The construction's timing lines went into the start-up log, the last one the window's.
    QFile log(m_home.path() + QStringLiteral("/Lumivex Halvero Pro/startup.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const int first = text.indexOf(QStringLiteral(" ms - LoadAllHalveroSeriesIniInformation"));
    const int last = text.indexOf(QStringLiteral(" ms - MainWindow Init"));
    EXPECT_GE(first, 0);
    EXPECT_GT(last, first);
}
