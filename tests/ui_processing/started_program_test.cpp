// The program started with a bracket opens it merged in the HDR stage.
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../ui_mainwindow/mainwindow_support.h"

namespace
{
int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

QImage RunEditor(const QStringList& arguments, const QTemporaryDir& home)
{
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    const QString path = home.path() + QStringLiteral("/program.png");
    QFile::remove(path);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("300"));
    env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), path);
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), runtime.path());
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE), arguments);
    EXPECT_TRUE(editor.waitForFinished(600000));
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    return QImage(path);
}

TEST(StartedProgram, OpensTheBracketOfItsStartMessageMerged)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The program's small sample bracket: any bracket opens the same way, and a photograph would cost
    // the started editor several times as much to load and merge.
    const QImage empty = RunEditor({}, home);
    const QImage merged = RunEditor(SampleBracket(), home);
    ASSERT_FALSE(empty.isNull());
    ASSERT_FALSE(merged.isNull());
    // A photograph on screen brings far more colours than the themed window alone.
    EXPECT_GT(DistinctColours(merged), DistinctColours(empty) + 500);
}
} // namespace
