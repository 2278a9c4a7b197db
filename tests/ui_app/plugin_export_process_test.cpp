// The host export module end to end: the test host exports a document through the built module, which
// writes its image and hand-over file into the import folder and starts the built editor (or hands the
// file to the one running); the editor opens the image the right way up.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <cstdlib>

#include "editor_process.h"

namespace
{
// The grab a started editor writes when its run ends.
QImage PluginWaitForGrab(const QString& path, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QImage image;
    while (image.isNull() && timer.elapsed() < timeoutMs)
    {
        QThread::msleep(100);
        if (QFileInfo::exists(path))
            image.load(path);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Mean row of the grab's pixels that pass the test, and their count.
template <typename Test>
double PluginMeanRow(const QImage& image, Test test, int* count)
{
    double sum = 0.0;
    *count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            if (test(qRed(p), qGreen(p), qBlue(p)))
            {
                sum += y;
                ++*count;
            }
        }
    return *count ? sum / *count : -1.0;
}

class PluginExportProcess : public EditorProcessTest
{
protected:
    // plugin.ini tells the module where the editor lies: written here as the editor's start writes it
    // (the start-up tests check the editor's own file), which spares an editor start per test.
    void WritePluginIni()
    {
        ASSERT_TRUE(QDir().mkpath(UserFile(QString())));
        QSettings plugin(UserFile(QStringLiteral("plugin.ini")), QSettings::IniFormat);
        plugin.setValue(QStringLiteral("ApplicationPath"), QStringLiteral(HALVERO_BUILD_DIR "/bin"));
        plugin.setValue(QStringLiteral("MaxImages"), 33);
        plugin.sync();
        ASSERT_EQ(plugin.status(), QSettings::NoError);
    }
    // Exports a document of flat bands through the module; the output of the test host and of the
    // editor it starts (which inherits it) goes into a file, so no pipe outlives its reader.
    void Export(const QProcessEnvironment& env, const QString& mode, int depth, const QString& name)
    {
        QProcess host;
        host.setProcessEnvironment(env);
        m_hostOutput = m_home.path() + QStringLiteral("/host-") + name + QStringLiteral(".out");
        host.setStandardOutputFile(m_hostOutput);
        host.setStandardErrorFile(m_hostOutput + QStringLiteral(".err"));
        host.start(QStringLiteral(HALVERO_TEST_HOST_EXE),
                   {QStringLiteral(HALVERO_PLUGIN_MODULE), QStringLiteral("240"), QStringLiteral("180"), mode,
                    QString::number(depth), name, QStringLiteral("--bands")});
        ASSERT_TRUE(host.waitForFinished(600000));
        ASSERT_EQ(host.exitCode(), 0) << HostOutput().constData();
    }
    QByteArray HostOutput() const
    {
        QFile out(m_hostOutput);
        QFile err(m_hostOutput + QStringLiteral(".err"));
        return (out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray()) +
               (err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray());
    }
    // Red above blue, each a sizeable area.
    static void ExpectRedAboveBlue(const QImage& grab)
    {
        int red = 0;
        int blue = 0;
        const double redRow = PluginMeanRow(
            grab, [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; }, &red);
        const double blueRow = PluginMeanRow(
            grab, [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; }, &blue);
        EXPECT_GT(red, 5000);
        EXPECT_GT(blue, 5000);
        EXPECT_LT(redRow, blueRow);
    }

    QString m_hostOutput;
};
} // namespace

TEST_F(PluginExportProcess, ATwoColourExportStartsTheEditorWhichOpensItUpright)
{
    const QString grab = m_home.path() + QStringLiteral("/export.png");
    QProcessEnvironment env = Environment(4000);
    WritePluginIni();
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    Export(env, QStringLiteral("rgb"), 16, QStringLiteral("Two colours.psd"));
    const QString import = m_runtime.path() + QStringLiteral("/lumivexhalveroimport");
    EXPECT_TRUE(QFileInfo::exists(import + QStringLiteral("/Two_colours.ppm")));

    const QImage picture = PluginWaitForGrab(grab, 600000);
    ASSERT_FALSE(picture.isNull()) << HostOutput().constData();
    ExpectRedAboveBlue(picture);
    // The start message is read while the start-up log is written.
    const QStringList log = LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Open .lif File: ") + import + QStringLiteral("/data.lif")))
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Path of Image 0: ") + import + QStringLiteral("/Two_colours.ppm")));
}

TEST_F(PluginExportProcess, WithAnEditorRunningTheSecondStartHandsThePathOver)
{
    const QString grab = m_home.path() + QStringLiteral("/running.png");
    QProcessEnvironment env = Environment(30000);
    WritePluginIni();
    QProcessEnvironment firstEnv = env;
    firstEnv.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    QProcess first;
    first.setProcessChannelMode(QProcess::SeparateChannels);
    Start(&first, {}, firstEnv);
    QByteArray output;
    ASSERT_TRUE(WaitForEditorOutput(&first, &output, "Startup-Time:", 600000)) << output.constData();

    Export(env, QStringLiteral("rgb"), 16, QStringLiteral("handed.psd"));
    const QString lif = m_runtime.path() + QStringLiteral("/lumivexhalveroimport/data.lif");
    EXPECT_TRUE(WaitForEditorOutput(&first, &output, "Open .lif File: " + QFile::encodeName(lif), 120000))
        << output.constData() << HostOutput().constData();
    // The editor the module started handed the path over and ended.
    const QByteArray second = HostOutput();
    EXPECT_TRUE(second.contains("Application already running: terminating")) << second.constData();

    ASSERT_TRUE(first.waitForFinished(600000));
    EXPECT_EQ(first.exitCode(), 0);
    const QImage picture = PluginWaitForGrab(grab, 10000);
    ASSERT_FALSE(picture.isNull());
    ExpectRedAboveBlue(picture);
}

TEST_F(PluginExportProcess, AFloatGreyExportKeepsItsTopRowInARuntimeFolderWithBlanksAndAmpersand)
{
    // The runtime folder's name has two blanks and "&": the hand-over file carries it whole.
    const QString runtime = m_runtime.path() + QStringLiteral("/run  a & b");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const QString grab = m_home.path() + QStringLiteral("/grey.png");
    QProcessEnvironment env = Environment(4000);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    WritePluginIni();
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    Export(env, QStringLiteral("grey"), 32, QString());
    const QString import = runtime + QStringLiteral("/lumivexhalveroimport");
    ASSERT_TRUE(QFileInfo::exists(import + QStringLiteral("/Unknown.pfm")));

    const QImage picture = PluginWaitForGrab(grab, 600000);
    ASSERT_FALSE(picture.isNull()) << HostOutput().constData();
    const QStringList log = LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Path of Image 0: ") + import + QStringLiteral("/Unknown.pfm")))
        << log.join(QLatin1Char('\n')).toStdString();
    // White, black and grey thirds from the top: the white band's mean row above the grey band's.
    int white = 0;
    int grey = 0;
    const double whiteRow = PluginMeanRow(
        picture, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; }, &white);
    const double greyRow = PluginMeanRow(
        picture,
        [](int r, int g, int b) { return r > 70 && r < 200 && std::abs(r - g) < 4 && std::abs(r - b) < 4; },
        &grey);
    EXPECT_GT(white, 5000);
    EXPECT_GT(grey, 5000);
    EXPECT_LT(whiteRow, greyRow);
}
