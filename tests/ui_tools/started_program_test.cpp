// The built editor started on the street bracket presses the preview's crop button: the open modal
// window is the series crop window over the merged bracket. The crop button is one of the preview's
// additional functions: while their toggle is off its tool-bar action is hidden, which also disables
// the button, so a press does nothing. The stored layout brings the toggle back on, as it does for a
// user who left it open.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QSettings>

#include <gtest/gtest.h>

#include "../ui_app/editor_process.h"

using StartedCrop = EditorProcessTest;

TEST_F(StartedCrop, CropButtonOpensTheSeriesCropWindowOverTheMergedBracket)
{
    const QString grabs = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_tools-grabs");
    QDir().mkpath(grabs);
    const QString path = grabs + QStringLiteral("/started_crop.png");
    QFile::remove(path);
    {
        QSettings layout(UserFile(QStringLiteral("window.ini")), QSettings::IniFormat);
        layout.setValue(QStringLiteral("imagepreview/additional/checked"), true);
    }
    QProcessEnvironment env = Environment(1500);
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("image_crop_button"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), path);
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), m_runtime.path());
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    const SRun run = Run({dir + QStringLiteral("DSC_0092.jpg"), dir + QStringLiteral("DSC_0096.jpg"),
                          dir + QStringLiteral("DSC_0100.jpg")},
                         env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(run.out).contains(
        QStringLiteral("CCropWindow::Show() -> 71 Aspect presets found.")));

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
