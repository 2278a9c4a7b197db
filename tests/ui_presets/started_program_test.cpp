// The built editor in a fresh home, its shipped add-on on, started with the sample writer's small
// bracket: the gallery brought to the front draws its tiles, each with a picture of its own. The tiles
// render at their own size from the series' preview, so a photograph adds only its load and merge.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "../ui_app/editor_process.h"
#include "../ui_mainwindow/mainwindow_support.h"

namespace started_program_test
{
// A horizontal strip of the picture whose rows are busy as a photograph is.
struct SBand
{
    int iTop = 0;
    int iHeight = 0;
};

// Colours in one row of the gallery's column: a panel, a caption or a blank label has a few, a
// photograph many, also in its sky.
int Colours(const QImage& image, int y, int x0, int x1)
{
    QSet<QRgb> colours;
    for (int x = x0; x < x1; ++x)
        colours.insert(image.pixel(x, y));
    return colours.size();
}

// The tile pictures in the gallery's column: runs of rows of many colours, at least a whole
// picture high (a tile cut off by the scroll area's edge is left out).
std::vector<SBand> PictureBands(const QImage& image, int x0, int x1, int minHeight)
{
    std::vector<SBand> bands;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y)
    {
        const bool photo = y < image.height() && Colours(image, y, x0, x1) > 60;
        if (photo && start < 0)
            start = y;
        if (!photo && start >= 0)
        {
            if (y - start >= minHeight)
                bands.push_back({start, y - start});
            start = -1;
        }
    }
    return bands;
}

// Mean difference per channel of two strips over their common height.
double MeanDifference(const QImage& image, const SBand& a, const SBand& b, int x0, int x1)
{
    const int height = std::min(a.iHeight, b.iHeight);
    double sum = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const QRgb p = image.pixel(x, a.iTop + y), q = image.pixel(x, b.iTop + y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * height * (x1 - x0));
}

class StartedGallery : public EditorProcessTest
{
};

TEST_F(StartedGallery, TheRaisedGalleryDrawsEveryShownTileDifferently)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_presets-grabs");
    QDir().mkpath(folder);
    const QString grab = folder + QStringLiteral("/started_presets_dock.png");
    QFile::remove(grab);
    // A screen large enough for a few tiles in the docked gallery's column.
    const QString screens = m_home.path() + QStringLiteral("/screens.json");
    {
        QFile file(screens);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "tall", "x": 0, "y": 0, "width": 1600, "height": 1200,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }

    // The window closes once the gallery has drawn its tiles (the editor waits for them), and not
    // before the gallery raised at once has started them, whatever the machine's speed.
    QProcessEnvironment env = Environment(5000);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
    env.remove(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"));
    env.remove(QStringLiteral("HALVERO_TEST_QUIT_AFTER_TEXTURES"));
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("m_pPresetsDockWidget"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    // The CPU path: no OpenCL device is found.
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), m_runtime.path());
    const QStringList bracket = SampleBracket();
    ASSERT_EQ(bracket.size(), 3);
    const SRun run = Run(bracket, env);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out.indexOf("Test trigger not found"), -1) << run.out.constData();
    EXPECT_TRUE(LogLines().contains(QStringLiteral(" Addon 'Halvero Effekte' accepted")));

    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    // The gallery is docked at the left, 312 wide; the main view begins right of it.
    const int x0 = 12, x1 = 290;
    const std::vector<SBand> bands = PictureBands(picture, x0, x1, 140);
    ASSERT_GE(bands.size(), 3u) << "tiles drawn in " << grab.toStdString();
    for (size_t i = 0; i < bands.size(); ++i)
        for (size_t j = i + 1; j < bands.size(); ++j)
            EXPECT_GT(MeanDifference(picture, bands[i], bands[j], x0, x1), 4.0)
                << "tiles at " << bands[i].iTop << " and " << bands[j].iTop;
}
} // namespace started_program_test
