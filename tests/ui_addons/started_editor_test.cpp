// The built editor in a fresh home installs its shipped add-on once, accepts it, loads its textures and
// lists it in the information box. It opens the sample writer's small bracket: the start is about the
// add-on and its textures, which a photograph's merge only makes dearer.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "sample_bracket.h"

namespace started_editor_test
{
struct SOutput
{
    bool finished = false;
    int exitCode = -1;
    QStringList lines;
    QString err;
};

// With a grab, the information box is opened once the window shows and written there when the run
// ends, 2.5 s later at the earliest; without, the run ends as the window shows.
SOutput RunEditor(const QTemporaryDir& home, const QStringList& arguments, const QString& grab,
                  bool waitForTextures = false)
{
    QTemporaryDir runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HALVERO_TEST_QUIT_AFTER_SHOW_MS", grab.isEmpty() ? "0" : "2500");
    env.insert("HALVERO_TEST_NO_PROBE", "1"); // no OpenCL probe: taken as no GPU
    env.remove("HALVERO_TEST_TRIGGER_AFTER_SHOW");
    env.remove("HALVERO_TEST_GRAB_WINDOW");
    if (!grab.isEmpty())
    {
        env.insert("HALVERO_TEST_TRIGGER_AFTER_SHOW", "infoAddonAct");
        env.insert("HALVERO_TEST_GRAB_WINDOW", grab);
    }
    env.insert("OCL_ICD_VENDORS", runtime.path());
    env.remove("HALVERO_TEST_NO_FACTORY_ADDON");
    env.remove("HALVERO_TEST_QUIT_AFTER_TEXTURES");
    if (waitForTextures)
        env.insert("HALVERO_TEST_QUIT_AFTER_TEXTURES", "1");
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE), arguments);
    SOutput out;
    out.finished = editor.waitForFinished(600000);
    out.exitCode = editor.exitCode();
    // The start's lines go to the start-up log until the window is made, then to standard output.
    QFile log(home.path() + "/Lumivex Halvero Pro/startup.log");
    if (log.open(QIODevice::ReadOnly))
        out.lines = QString::fromLocal8Bit(log.readAll()).split('\n');
    out.lines += QString::fromLocal8Bit(editor.readAllStandardOutput()).split('\n');
    out.err = QString::fromLocal8Bit(editor.readAllStandardError());
    return out;
}

TEST(StartedEditor, InstallsAcceptsAndListsTheShippedAddon)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QStringList bracket = TestSupport::SmallSampleBracket();
    ASSERT_EQ(bracket.size(), 3);
    const QString grab = home.path() + "/addon_information.png";
    const SOutput first = RunEditor(home, bracket, grab, true);
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.lines.contains("Installing factory Addon 'Halvero Effekte'"));
    EXPECT_TRUE(first.lines.contains(" Addon 'Halvero Effekte' accepted"));
    // Every slot our description's texture sliders reach, with the fixed ones.
    EXPECT_TRUE(first.lines.contains("LoadAllTextures - Texture Memory: 563.002 MB")) << first.lines.join('\n').toStdString();
    EXPECT_LT(first.lines.indexOf("Installing factory Addon 'Halvero Effekte'"),
              first.lines.indexOf("Removing unused Addon files..."));
    const QString data = home.path() + "/Lumivex Halvero Pro/Addons/";
    EXPECT_TRUE(QFile::exists(data + "halvero.hvaddon"));
    EXPECT_TRUE(QFile::exists(data + "xml/halvero_effects.xml"));
    // The information box: its picture, with the add-on's green line.
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    const QString copy = QDir::tempPath() + "/halvero_started_addon_information.png";
    QFile::remove(copy);
    QFile::copy(grab, copy);
    bool green = false;
    for (int y = 0; y < picture.height() && !green; ++y)
        for (int x = 0; x < picture.width() && !green; ++x)
        {
            const QColor c = picture.pixelColor(x, y);
            green = c.green() > 150 && c.red() < 130 && c.blue() < 130;
        }
    EXPECT_TRUE(green);
    EXPECT_LT(picture.width(), 800);

    // The next start: its construction's lines tell; the texture load it begins is not waited for.
    const SOutput second = RunEditor(home, {}, QString());
    ASSERT_TRUE(second.finished);
    EXPECT_TRUE(second.lines.filter("Installing factory Addon").isEmpty());
    EXPECT_TRUE(second.lines.contains(" Addon 'Halvero Effekte' accepted"));
}
} // namespace started_editor_test
