// The started editor with the street bracket opens the RAW adjustment window from its action: the
// count lines, the camera's new profile file and the window with the photograph in its preview.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
TEST(RawWindowStarted, OpensFromItsActionWithThePhotoInThePreview)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    ASSERT_TRUE(home.isValid());
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    const QString grab = home.path() + QStringLiteral("/raw.png");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // A 1280 x 800 screen: the smallest common laptop screen, on which the whole window must show.
    const QString screens = home.path() + QStringLiteral("/screens.json");
    {
        QFile file(screens);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), runtime.path());
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("6000"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("rawModuleAct"));
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE),
                 {dir + QStringLiteral("DSC_0092.jpg"), dir + QStringLiteral("DSC_0096.jpg"),
                  dir + QStringLiteral("DSC_0100.jpg")});
    ASSERT_TRUE(editor.waitForFinished(300000));
    const QString out = QString::fromLocal8Bit(editor.readAllStandardOutput());
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("CRawModule::Show() -> Float values: 62/71\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("CRawModule::Show() -> Bool values: 2/2\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("CRawModule::Show() -> Groups: 9/10\n")));
    // The camera had no profile: it got one with the neutral record.
    const QStringList profiles = QDir(home.path() + QStringLiteral("/Halvero Series/Camera Profiles"))
                                     .entryList({QStringLiteral("*.prf")});
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_TRUE(profiles[0].startsWith(QStringLiteral("Testcam"))) << profiles[0].toStdString();
    // The grab is the RAW window (the open modal one) with a photograph in it.
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.text(QStringLiteral("Title")).isEmpty(), false);
    EXPECT_EQ(picture.size(), QSize(1152, 720));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 2000);
    picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/raw_window_started.png"));
}
} // namespace
