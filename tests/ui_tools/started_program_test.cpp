// The built editor started on the street bracket presses the preview's crop button: the open modal
// window is the series crop window over the merged bracket. The crop button is one of the preview's
// additional functions: while their toggle is off its tool-bar action is hidden, which also disables
// the button, so a press does nothing. The stored layout brings the toggle back on, as it does for a
// user who left it open.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(StartedCrop, CropButtonOpensTheSeriesCropWindowOverTheMergedBracket)
{
    QTemporaryDir home, runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    const QString grabs = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_tools-grabs");
    QDir().mkpath(grabs);
    const QString path = grabs + QStringLiteral("/started_crop.png");
    QFile::remove(path);
    {
        QSettings layout(home.path() + QStringLiteral("/Lumivex Halvero Pro/window.ini"), QSettings::IniFormat);
        layout.setValue(QStringLiteral("imagepreview/additional/checked"), true);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("1500"));
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("image_crop_button"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), path);
    env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), runtime.path());
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE),
                 {dir + QStringLiteral("DSC_0092.jpg"), dir + QStringLiteral("DSC_0096.jpg"),
                  dir + QStringLiteral("DSC_0100.jpg")});
    ASSERT_TRUE(editor.waitForFinished(600000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("CCropWindow::Show() -> 71 Aspect presets found.")));

    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << "a window was grabbed";
    // The grab is the crop window (80 % of the screen), not the main window, and its image area shows
    // the merged street scene: many colours in the middle.
    EXPECT_EQ(picture.size(), QSize(640, 640));
    QSet<QRgb> colours;
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; y += 4)
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; x += 4)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 100);
}
