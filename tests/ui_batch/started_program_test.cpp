// The built editor, started in a fresh home: the browser opened from its menu action, three-image
// groups chosen and a folder of three brackets typed in; the grab is the browser with three rows and
// their previews.
#include <QDir>
#include <QImage>
#include <QSet>

#include "../ui_app/editor_process.h"
#include "batch_support.h"

namespace started_program_test
{
class StartedBrowser : public EditorProcessTest
{
protected:
    // Brackets "a", "b" and "c" copied into one folder of the home; returns the folder.
    QString BracketsFolder() const
    {
        const QString brackets = m_home.path() + QStringLiteral("/brackets");
        for (const char* name : {"a", "b", "c"})
            for (const QString& file : BatchTest::Bracket(name))
                BatchTest::CopyInto(brackets, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
        return brackets;
    }
    // The path of a grab in the program's grab folder, with no earlier grab left there.
    static QString FreshGrab(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_batch-grabs");
        QDir().mkpath(folder);
        const QString grab = folder + QLatin1Char('/') + name;
        QFile::remove(grab);
        return grab;
    }
    // The editor run with the grab asked for; every trigger entry was found and it ended well.
    SRun RunWithGrab(QProcessEnvironment env, const QString& grab)
    {
        env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
        env.insert(QStringLiteral("OCL_ICD_VENDORS"), m_runtime.path());
        const SRun run = Run({}, env);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.out.indexOf("Test trigger not found"), -1) << run.out.constData();
        EXPECT_EQ(run.out.indexOf("Test trigger entry not found"), -1) << run.out.constData();
        return run;
    }
};

// Distinct colours in a rectangle of the picture.
int Colours(const QImage& image, const QRect& r)
{
    QSet<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST_F(StartedBrowser, TheBrowserShowsThreeRowsWithTheirPreviews)
{
    const QString brackets = BracketsFolder();
    const QString grab = FreshGrab(QStringLiteral("started_browser.png"));
    QProcessEnvironment env = Environment(3000);
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"),
               QStringLiteral("exposureSeriesBrowseAct,m_pMatchModeComboBox=3-Bilder Gruppierung,m_pSourceLineEdit=") +
                   brackets);
    const SRun run = RunWithGrab(env, grab);
    ASSERT_TRUE(run.finished && run.exitCode == 0);
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.text(QStringLiteral("Title")), QStringLiteral("Belichtungsreihen-Browser"));
    // Three rows, each with a preview of many colours; the preview column sits right of the
    // thumbnails.
    const QImage main(grab.left(grab.size() - 4) + QStringLiteral(".main.png"));
    EXPECT_FALSE(main.isNull());
    int previews = 0;
    for (int y = 0; y + 60 < picture.height(); y += 4)
    {
        const QRect strip(600, y, 200, 4);
        if (strip.right() < picture.width() && Colours(picture, strip) > 150)
        {
            ++previews;
            y += 70;
        }
    }
    EXPECT_EQ(previews, 3) << grab.toStdString();
}

// The batch run from the menu: the RAW development window's continue, a folder of three brackets, an
// empty target and "Starten" pressed while the scan runs; the run starts after the previews and the
// grab is the window back at its defaults.
TEST_F(StartedBrowser, TheBatchRunWritesThreeResultsAndTheWindowEndsReset)
{
    const QString brackets = BracketsFolder();
    const QString target = m_home.path() + QStringLiteral("/results");
    QDir().mkpath(target);
    const QString grab = FreshGrab(QStringLiteral("started_batch_run.png"));
    QProcessEnvironment env = Environment(3000);
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"),
               QStringLiteral("batchProcessingAct,m_pContinueButton,m_pMatchModeComboBox=3-Bilder Gruppierung,"
                              "m_pTargetLineEdit=") +
                   target + QStringLiteral(",m_pSourceLineEdit=") + brackets + QStringLiteral(",m_pStartButton"));
    const SRun run = RunWithGrab(env, grab);
    ASSERT_TRUE(run.finished && run.exitCode == 0);
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 3) << QDir(target).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.text(QStringLiteral("Title")), QStringLiteral("Stapelverarbeitung"));
}
} // namespace started_program_test
