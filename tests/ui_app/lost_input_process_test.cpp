// The started program loses nothing it was given: a cancelled open keeps the bracket, and images of a
// later start replace the open bracket only after the save question.
#include <QImage>

#include "editor_process.h"
#include "sample_bracket.h"

namespace
{
bool ReadUntil(QProcess* process, QByteArray* collected, const QByteArray& text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!collected->contains(text) && timer.elapsed() < timeoutMs && process->state() != QProcess::NotRunning)
    {
        process->waitForReadyRead(100);
        *collected += process->readAllStandardOutput();
    }
    *collected += process->readAllStandardOutput();
    return collected->contains(text);
}
} // namespace

// Two pictures of the program's small sample bracket, in a folder named "bracket".
class LostInput : public EditorProcessTest
{
protected:
    QStringList Bracket()
    {
        const QString folder = m_bracket.path() + QStringLiteral("/bracket");
        TestSupport::WriteSampleBracket(folder, 160, 106);
        return {folder + QStringLiteral("/sample_ev-2.jpg"), folder + QStringLiteral("/sample_ev+0.jpg")};
    }

    QTemporaryDir m_bracket;
};

TEST_F(LostInput, AnsweringNoAndCancellingTheOpenDialogKeepsTheBracket)
{
    // The bracket from the command line; then "Belichtungsreihe laden...", "Nein" to a save question
    // should one come, and the file dialog cancelled.
    QProcessEnvironment env = Environment(4000);
    const QString grab = m_home.path() + QStringLiteral("/after-cancel.png");
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"),
               QStringLiteral("loadExposureLatitudeAct,@Nein,@Escape"));
    const SRun run = Run(Bracket(), env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.out.contains("Test trigger @Escape\n")) << run.out.constData();
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull()) << run.out.constData();
    // The window's title names the bracket's master file as long as the bracket is open.
    EXPECT_TRUE(picture.text(QStringLiteral("Title")).contains(QStringLiteral("bracket/sample_ev")))
        << picture.text(QStringLiteral("Title")).toStdString();
}

TEST_F(LostInput, ALaterStartWithImagesAsksBeforeTheOpenBracketGoes)
{
    QProcess first;
    first.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = Environment(15000);
    const QString grab = m_home.path() + QStringLiteral("/offer.png");
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    Start(&first, Bracket(), env);
    QByteArray output;
    ASSERT_TRUE(ReadUntil(&first, &output, "Startup-Time:", 300000)) << output.constData();

    // Upright pictures of another size than the open landscape bracket.
    QTemporaryDir files;
    const QString upright = files.path() + QStringLiteral("/upright.png");
    QImage image(400, 600, QImage::Format_RGB32);
    image.fill(qRgb(120, 120, 120));
    ASSERT_TRUE(image.save(upright));
    const SRun second = Run({upright}, Environment());
    EXPECT_EQ(second.exitCode, 0) << second.err.constData();
    EXPECT_TRUE(second.out.contains("Application already running: terminating"));

    EXPECT_TRUE(ReadUntil(&first, &output, ("Message received: " + upright).toUtf8(), 120000))
        << output.constData();
    ASSERT_TRUE(first.waitForFinished(300000));
    EXPECT_EQ(first.exitCode(), 0);
    // The question was on screen when the program ended.
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.text(QStringLiteral("Title")), QStringLiteral("Projekt speichern"));
}
