// The built editor started with a saved project as its argument: the window shows the project's
// merged bracket and its title names the project.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>

#include "editor_process.h"
#include "lib/road.h"
#include "sample_bracket.h"

namespace project_process_test
{
int DistinctColours(const QImage& picture)
{
    QSet<QRgb> colours;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    return colours.size();
}
} // namespace project_process_test

using namespace project_process_test;

TEST_F(EditorProcessTest, ASavedProjectAsArgumentOpensMergedAndNamesItsFile)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString bracket = work.filePath(QStringLiteral("bracket"));
    ASSERT_TRUE(QDir().mkpath(bracket));
    TestSupport::WriteSampleBracket(bracket, 160, 106);
    // The road's own code writes the project (as halvero-road --project does), in this process.
    QStringList roadArguments{QStringLiteral("halvero-road"), QStringLiteral("--project"),
                              work.filePath(QStringLiteral("Work.lumivexProject"))};
    for (const QString& f : QDir(bracket).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        roadArguments << bracket + QLatin1Char('/') + f;
    ASSERT_EQ(roadArguments.size(), 6);
    Road::SOptions options;
    ASSERT_EQ(Road::ParseArguments(roadArguments, &options), 0);
    ASSERT_EQ(Road::Run(options), 0);
    const QString project = work.filePath(QStringLiteral("Work.lumivexProject"));
    ASSERT_TRUE(QFileInfo(work.filePath(QStringLiteral("Work.lumivexdata"))).isDir());

    const QString grabFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_app-grabs");
    QDir().mkpath(grabFolder);
    const auto grabbed = [&](const QStringList& arguments, const QString& name)
    {
        const QString grab = grabFolder + QLatin1Char('/') + name;
        QFile::remove(grab);
        QProcessEnvironment env = Environment(300);
        env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
        const SRun run = Run(arguments, env, work.path());
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        return QImage(grab);
    };
    const QImage empty = grabbed({}, QStringLiteral("started_empty.png"));
    // Given by its name relative to the folder the program starts in.
    const QImage opened = grabbed({QStringLiteral("Work.lumivexProject")}, QStringLiteral("started_project.png"));
    ASSERT_FALSE(empty.isNull());
    ASSERT_FALSE(opened.isNull());

    EXPECT_TRUE(opened.text(QStringLiteral("Title")).endsWith(QStringLiteral(" - ") + project))
        << opened.text(QStringLiteral("Title")).toStdString();
    EXPECT_FALSE(empty.text(QStringLiteral("Title")).contains(QStringLiteral("Work")));
    // The merged scene and the bracket's thumbnails on screen: far more colours than the empty window.
    EXPECT_GT(DistinctColours(opened), DistinctColours(empty) + 500);
    // The centre of the window is the preview, which shows the merged picture; without the merge it
    // would be one flat colour, and the empty window has a text on grey there.
    const auto centre = [](const QImage& p) { return p.copy(p.width() / 2 - 80, p.height() / 2 - 40, 160, 80); };
    EXPECT_GT(DistinctColours(centre(opened)), 1000);
    EXPECT_GT(DistinctColours(centre(opened)), DistinctColours(centre(empty)) + 500);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("OpenProject: ") + project))
        << LogLines().join(QLatin1Char('\n')).toStdString();
}
