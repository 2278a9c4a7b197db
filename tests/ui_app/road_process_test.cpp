// The photographer's road through the started editor, driven as a user drives it: the bracket opens
// in the HDR stage, "Post-Processing" leads to the gallery, the picture is saved through the dialog's
// JPEG entry, the project is saved with Ctrl+S; the next start opens it with "Projekt öffnen..." (Ctrl+O)
// and shows the same picture, and an undo point brings back a weight changed after it was set.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <cmath>

#include "editor_process.h"
#include "sample_bracket.h"

namespace road_process_test
{
// The sample precision of a JPEG file's frame header (8 for an 8-bit JPEG), -1 when there is none.
int JpegPrecision(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xD8"))
        return -1;
    for (qsizetype at = 2; at + 4 < bytes.size();)
    {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return -1;
        const unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        const int length = (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        // Baseline, extended and progressive frames; the precision follows the segment length.
        if (marker >= 0xC0 && marker <= 0xC2)
            return at + 4 < bytes.size() ? static_cast<unsigned char>(bytes[at + 4]) : -1;
        at += 2 + length;
    }
    return -1;
}

int DistinctColours(const QImage& picture)
{
    QSet<QRgb> colours;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    return colours.size();
}

// The mean difference of two pictures of one size, in 8-bit steps over all channels; -1 when the sizes
// differ.
double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return -1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
        {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// The global weights of a project's exposures, in exposure order.
QList<double> Weights(const QString& project)
{
    const CFreshIni settings(project);
    QList<double> weights;
    for (int i = 0; settings->contains(QString::asprintf("Exposure%04d/GlobalWeight", i)); ++i)
        weights << settings->value(QString::asprintf("Exposure%04d/GlobalWeight", i)).toDouble();
    return weights;
}
} // namespace road_process_test

TEST_F(EditorProcessTest, ThePostProcessingActionAProjectAndAnUndoPointAlongTheRoad)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The bracket lies in the folder the user works in: the dialogs open there once it was chosen.
    TestSupport::WriteSampleBracket(work.path(), 160, 106);
    QStringList bracket;
    for (const QString& f : QDir(work.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        bracket << work.filePath(f);
    ASSERT_EQ(bracket.size(), 3);

    const QString grabs = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_app-grabs");
    QDir().mkpath(grabs);
    for (const char* name : {"road_first.gallery.png", "road_second.opened.png", "road_second.changed.png",
                             "road_second.back.png"})
        QFile::remove(grabs + QLatin1Char('/') + QLatin1String(name));
    // The factory presets use the factory add-on's effects: it is installed, as on a user's machine.
    const auto environment = [&](const QString& grab, const QString& steps)
    {
        QProcessEnvironment env = Environment(300);
        env.remove(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grabs + QLatin1Char('/') + grab);
        env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), steps);
        return env;
    };
    const auto expectCleanRun = [](const SRun& run)
    {
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        for (const char* complaint : {"Test trigger not found", "Test trigger not understood", "no modal window",
                                      "no post-processing result"})
            EXPECT_EQ(run.out.indexOf(complaint), -1) << complaint << "\n" << run.out.constData();
    };

    // First start with the bracket: the stage action, the gallery once its tiles are drawn, the save
    // dialog's JPEG entry with a name typed, Ctrl+S (a first save asks for the project's name), quit.
    const SRun first =
        Run(bracket,
            environment(QStringLiteral("road_first.png"),
                        QStringLiteral("postProcessingAct,@WaitResult,@Grab:gallery:m_pPresetsDockWidget,"
                                       "saveResultImageAct,fileTypeCombo=Jpeg 8-Bit (*.jpg),fileNameEdit=first.jpg,"
                                       "@Key:Return,@Key:Ctrl+S,fileNameEdit=Work,@Key:Return,exitAct")),
            work.path());
    expectCleanRun(first);
    const QString project = work.filePath(QStringLiteral("Work.lumivexProject"));
    ASSERT_TRUE(QFileInfo(project).isFile()) << first.out.constData();
    EXPECT_TRUE(QFileInfo(work.filePath(QStringLiteral("Work.lumivexdata"))).isDir());
    EXPECT_TRUE(QSettings(project, QSettings::IniFormat).value(QStringLiteral("PostProcessing")).toBool())
        << "saved in the post-processing stage";
    // The gallery shows its tiles drawn from the picture: far more colours than buttons on grey.
    const QImage gallery(grabs + QStringLiteral("/road_first.gallery.png"));
    ASSERT_FALSE(gallery.isNull());
    EXPECT_GT(road_process_test::DistinctColours(gallery), 1000);
    // The tone-mapped picture as an 8-bit JPEG of the series' size (a small bracket is scaled up to 500
    // pixels a side as it loads).
    const QImage firstPicture(work.filePath(QStringLiteral("first.jpg")));
    ASSERT_FALSE(firstPicture.isNull());
    EXPECT_EQ(firstPicture.height(), 500);
    EXPECT_NEAR(double(firstPicture.width()) / firstPicture.height(), 160.0 / 106.0, 0.01);
    EXPECT_EQ(road_process_test::JpegPrecision(work.filePath(QStringLiteral("first.jpg"))), 8);
    EXPECT_EQ(Value(UserFile(QStringLiteral("lastsaveformat.ini")), QStringLiteral("lastSavedFormat")).toInt(), 1);
    const QList<double> saved = road_process_test::Weights(project);
    ASSERT_EQ(saved.size(), 3);

    // Second start without files: Ctrl+O opens the project, whose picture is saved under a name without
    // an extension (the remembered JPEG entry is preselected); back in the HDR stage an undo point is
    // set, the first exposure's weight typed as 20 %, the project saved with Ctrl+S, the point fetched
    // and the project saved under another name.
    const SRun second = Run(
        {},
        environment(QStringLiteral("road_second.png"),
                    QStringLiteral("@Key:Ctrl+O,fileNameEdit=") + project +
                        QStringLiteral(",@Key:Return,@WaitResult,@Grab:opened,saveResultImageAct,fileNameEdit=second,"
                                       "@Key:Return,@Key:Ctrl+B,setUndoAct,exposureWeight0=20,@Key:Return,"
                                       "@Grab:changed,@Key:Ctrl+S,getUndoAct,@Grab:back,saveProjectAsAct,"
                                       "fileNameEdit=Back,@Key:Return,exitAct")),
        work.path());
    expectCleanRun(second);
    const QImage secondPicture(work.filePath(QStringLiteral("second.jpg")));
    ASSERT_FALSE(secondPicture.isNull()) << second.out.constData();
    EXPECT_EQ(road_process_test::JpegPrecision(work.filePath(QStringLiteral("second.jpg"))), 8);
    // The same picture: the project's buffers come back through the lossy buffer files, a fraction of
    // an 8-bit step on average.
    EXPECT_LT(road_process_test::MeanDifference(firstPicture, secondPicture), 1.0);
    EXPECT_GE(road_process_test::MeanDifference(firstPicture, secondPicture), 0.0);

    // Ctrl+S wrote the changed weight; the fetched point's project has the saved ones again.
    const QList<double> changed = road_process_test::Weights(project);
    ASSERT_EQ(changed.size(), 3) << second.out.constData();
    int differing = 0;
    for (int i = 0; i < 3; ++i)
        differing += std::fabs(changed[i] - saved[i]) > 1e-6;
    EXPECT_EQ(differing, 1);
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(), [](double w) { return std::fabs(w - 0.2) < 1e-6; }));
    EXPECT_EQ(road_process_test::Weights(work.filePath(QStringLiteral("Back.lumivexProject"))), saved)
        << second.out.constData();
}
