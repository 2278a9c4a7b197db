// The factory presets as the gallery finds them (name order, "lumivexpp_v3_*.ini" in the factory
// settings folder): each file is complete and loads against the whole operator catalogue (the
// program's own descriptions and the factory add-on's), each renders on the street bracket unlike
// the merged image and every other preset, and the first one, which a new user sees selected after a
// merge, is a natural tone mapping about as bright as enfuse's fusion of the same files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVector>
#include <QXmlStreamReader>

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_support.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "settings/CDocumentSettings.h"

namespace factory_presets_test
{
class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override
    {
        COptions::destroy();
        MP_UI_Release();
    }
};

const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment);

const char* const kThemes[] = {"natural",  "surreal",    "landscape", "architecture",
                               "monochrome", "artistic", "retinex",   "glow"};

// One operator description: its family and the kinds of its parameters in order.
struct SDescription
{
    int family = -1;
    QVector<int> kinds;
};

int FamilyIndex(const QString& type)
{
    static const char* const names[] = {"tonemapping", "enhance", "geometry", "exposure",
                                        "color",       "smooth",  "artwork"};
    for (int i = 0; i < 7; ++i)
        if (type == QLatin1String(names[i]))
            return i;
    return -1;
}

int KindIndex(const QStringView tag)
{
    static const char* const names[] = {"slider", "position", "spline", "color", "line", "combo", "geometry"};
    for (int i = 0; i < 7; ++i)
        if (tag == QLatin1String(names[i]))
            return i;
    return -1;
}

// Reads the operators of one description file into the catalogue; false when it cannot be read.
bool ReadDescriptions(const QString& path, QHash<QString, SDescription>* catalogue)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QString kernel;
    while (!xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("operator"))
        {
            kernel = xml.attributes().value(QLatin1String("kernel")).toString();
            SDescription& d = (*catalogue)[kernel];
            d.family = FamilyIndex(xml.attributes().value(QLatin1String("type")).toString());
            d.kinds.clear();
        }
        else if (xml.isStartElement() && !kernel.isEmpty())
        {
            (*catalogue)[kernel].kinds.append(KindIndex(xml.name()));
        }
        else if (xml.isEndElement() && xml.name() == QLatin1String("operator"))
        {
            kernel.clear();
        }
    }
    return !xml.hasError();
}

// The editor's catalogue: what the post-processing dock knows from both description files.
class CCatalogueHost : public CHeadlessHostServices
{
public:
    bool IsKernelInCatalogue(const QString& kernel) override { return catalogue.contains(kernel); }
    QHash<QString, SDescription> catalogue;
};

QStringList FactoryFiles(const QString& folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral("lumivexpp_v3_*.ini")}, QDir::Files, QDir::Name);
}

QString FactoryFolder()
{
    return QStringLiteral(HALVERO_FACTORY_SETTINGS_DIR);
}

// Mean brightness (Rec. 601 luma of the stored values, 0..1) and the share of clipped pixels (a
// channel at the top of an 8-bit picture) of an interleaved 16-bit RGB picture.
struct SStats
{
    double mean = 0.0;
    double clipped = 0.0;
};

SStats Measure(const std::vector<unsigned short>& rgb)
{
    SStats s;
    const size_t pixels = rgb.size() / 3;
    if (pixels == 0)
        return s;
    double sum = 0.0;
    size_t clipped = 0;
    for (size_t i = 0; i < pixels; ++i)
    {
        const unsigned short* p = &rgb[i * 3];
        sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        if (std::max({p[0], p[1], p[2]}) >= 65407)
            ++clipped;
    }
    s.mean = sum / 65535.0 / static_cast<double>(pixels);
    s.clipped = static_cast<double>(clipped) / static_cast<double>(pixels);
    return s;
}

// Mean absolute difference of two pictures of one size, 0..1.
double Difference(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b)
{
    if (a.size() != b.size() || a.empty())
        return 1.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / 65535.0 / static_cast<double>(a.size());
}

// Any picture file FreeImage reads as interleaved 16-bit RGB.
std::vector<unsigned short> LoadRgb16(const QString& path)
{
    std::vector<unsigned short> rgb;
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, name.constData(), 0);
    if (!bitmap)
        return rgb;
    FIBITMAP* wide = FreeImage_ConvertToRGB16(bitmap);
    FreeImage_Unload(bitmap);
    if (!wide)
        return rgb;
    const unsigned w = FreeImage_GetWidth(wide), h = FreeImage_GetHeight(wide);
    rgb.reserve(static_cast<size_t>(w) * h * 3);
    for (unsigned y = 0; y < h; ++y)
    {
        const FIRGB16* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(wide, static_cast<int>(y)));
        for (unsigned x = 0; x < w; ++x)
        {
            rgb.push_back(row[x].red);
            rgb.push_back(row[x].green);
            rgb.push_back(row[x].blue);
        }
    }
    FreeImage_Unload(wide);
    return rgb;
}

// The brackets are loaded at 759 x 504: the loader scales a picture up to at least 500 pixels a side,
// which this size keeps as it is (the street bracket's 1024 x 680 shape).
const int kSmallWidth = 759;
const int kSmallHeight = 504;

// The street bracket at that size, written as JPEG files with the originals' EXIF records.
bool WriteHalfStreetBracket(const QString& folder, QStringList* files)
{
    const QString source = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    const QStringList names = QDir(source).entryList(QStringList{QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString& n : names)
    {
        const QByteArray in = QFile::encodeName(source + n);
        FIBITMAP* full = FreeImage_Load(FIF_JPEG, in.constData(), JPEG_ACCURATE);
        if (!full)
            return false;
        FIBITMAP* half = FreeImage_Rescale(full, kSmallWidth, kSmallHeight, FILTER_BILINEAR);
        if (half)
            FreeImage_CloneMetadata(half, full);
        FreeImage_Unload(full);
        if (!half)
            return false;
        const QString out = folder + QLatin1Char('/') + n;
        const bool saved = FreeImage_Save(FIF_JPEG, half, QFile::encodeName(out).constData(), JPEG_QUALITYSUPERB);
        FreeImage_Unload(half);
        if (!saved)
            return false;
        files->append(out);
    }
    // FreeImage's JPEG writer drops the EXIF record; exiftool copies it over from the originals.
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (files->isEmpty() || exiftool.isEmpty())
        return false;
    QProcess p;
    p.start(exiftool, QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                  QStringLiteral("-tagsFromFile"), source + QStringLiteral("%f.%e"),
                                  QStringLiteral("-exif:all"), folder});
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The project's sample bracket at that size, from halvero-sample.
bool WriteSampleBracket(const QString& folder, QStringList* files)
{
    QProcess p;
    p.start(QStringLiteral(HALVERO_SAMPLE_EXE), QStringList{QStringLiteral("--size"), QStringLiteral("%1x%2").arg(kSmallWidth).arg(kSmallHeight), folder});
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    for (const QString& n : QDir(folder).entryList(QStringList{QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files->append(folder + QLatin1Char('/') + n);
    return files->size() == 3;
}

// enfuse with its defaults over the files; an empty picture when it fails.
std::vector<unsigned short> Enfuse(const QStringList& files, const QString& out, QString* log)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("enfuse"));
    if (program.isEmpty())
    {
        *log = QStringLiteral("enfuse is not installed (tools/debian-packages.txt lists it)");
        return {};
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, QStringList{QStringLiteral("-o"), out} + files);
    const bool finished = p.waitForFinished(600000);
    *log = QString::fromLocal8Bit(p.readAll());
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return LoadRgb16(out);
}

// A bracket merged as the editor merges after loading: the merge dock's start state (integral
// fusion, the entropy method with its default rows), both passes.
std::unique_ptr<CExposureSeries> MergeBracket(const QStringList& files)
{
    SMergeSettings merge;
    merge.iFusionIndex = 1;
    DocumentSettings()->SetMerge(merge);
    COptions::getInstance()->m_bPreviewMode = false;
    auto series = std::make_unique<CExposureSeries>();
    series->m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    std::memset(series->m_fParameters, 0, sizeof series->m_fParameters);
    const float rows[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
    for (int r = 0; r < 5; ++r)
        series->m_fParameters[r][0] = rows[r];
    QVector<SExposure> entries;
    for (const QString& f : files)
    {
        SExposure e;
        e.strFilePath = f;
        entries.append(e);
    }
    series->AddSeries(entries);
    return series;
}

// The preset over the series' result: at full size as the main view shows it, or from the series'
// preview image into a tile-sized preview buffer as the gallery draws it. An empty stack gives the
// merged image itself.
std::vector<unsigned short> Render(CPostProcessing& preset, CExposureSeries& series, bool tile)
{
    MP::EngineLock lock;
    const bool fromPreview = tile && series.m_pusPreviewBuffer && series.m_uiPreviewWidth > 0;
    unsigned short* source = fromPreview ? series.m_pusPreviewBuffer : series.m_pusBuffer;
    const QSize sourceSize = fromPreview ? QSize(static_cast<int>(series.m_uiPreviewWidth),
                                                 static_cast<int>(series.m_uiPreviewHeight))
                                         : QSize(static_cast<int>(series.m_uiWidth), static_cast<int>(series.m_uiHeight));
    const QSize target = tile ? QSize(230, 160) : sourceSize;
    preset.SetAccordingExposureSeries(&series);
    CSampleBuffer samples;
    if (!samples.Scale(source, sourceSize, target))
        return {};
    preset.Process(samples, series.m_uiWidth, series.m_uiHeight, tile);
    return std::vector<unsigned short>(samples.Data(), samples.Data() + samples.SampleCount());
}

// Every test of this file: the catalogue host installed, the factory files and the two brackets
// (written once, merged on first use).
class FactoryPresets : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_host = new CCatalogueHost;
        s_catalogueRead = ReadDescriptions(QStringLiteral(HALVERO_PP_OPERATORS_XML), &s_host->catalogue) &&
                          ReadDescriptions(QStringLiteral(HALVERO_EFFECTS_XML), &s_host->catalogue);
        s_dir = new QTemporaryDir;
    }
    static void TearDownTestSuite()
    {
        s_street.reset();
        s_sample.reset();
        delete s_dir;
        s_dir = nullptr;
        delete s_host;
        s_host = nullptr;
        DocumentSettings()->SetMerge(SMergeSettings());
    }
    void SetUp() override
    {
        SetHostServices(s_host);
        ASSERT_TRUE(s_catalogueRead);
        ASSERT_GT(s_host->catalogue.size(), 100);
    }
    void TearDown() override { SetHostServices(nullptr); }

    static CExposureSeries* Street()
    {
        if (!s_street)
        {
            const QString folder = s_dir->filePath(QStringLiteral("street"));
            QDir().mkpath(folder);
            if (WriteHalfStreetBracket(folder, &s_streetFiles))
                s_street = MergeBracket(s_streetFiles);
        }
        return s_street.get();
    }
    static CExposureSeries* Sample()
    {
        if (!s_sample)
        {
            const QString folder = s_dir->filePath(QStringLiteral("sample"));
            QDir().mkpath(folder);
            if (WriteSampleBracket(folder, &s_sampleFiles))
                s_sample = MergeBracket(s_sampleFiles);
        }
        return s_sample.get();
    }

    // Loads a factory preset; the text the reader printed lands in `printed`.
    static bool Load(const QString& name, CPostProcessing* preset, std::string* printed)
    {
        preset->SetSettingsPath(FactoryFolder() + QLatin1Char('/') + name);
        testing::internal::CaptureStdout();
        const bool ok = preset->FromSettings();
        *printed = testing::internal::GetCapturedStdout();
        return ok;
    }

    static CCatalogueHost* s_host;
    static bool s_catalogueRead;
    static QTemporaryDir* s_dir;
    static QStringList s_streetFiles;
    static QStringList s_sampleFiles;
    static std::unique_ptr<CExposureSeries> s_street;
    static std::unique_ptr<CExposureSeries> s_sample;
};

CCatalogueHost* FactoryPresets::s_host = nullptr;
bool FactoryPresets::s_catalogueRead = false;
QTemporaryDir* FactoryPresets::s_dir = nullptr;
QStringList FactoryPresets::s_streetFiles;
QStringList FactoryPresets::s_sampleFiles;
std::unique_ptr<CExposureSeries> FactoryPresets::s_street;
std::unique_ptr<CExposureSeries> FactoryPresets::s_sample;

// A gallery tile's title is the name with its category in front, unless the name holds the
// category's word already: in no language does a title say the word twice, in any form ("Surreal
// Dramatic surreal", "Farbtreue Farbtreu hell"). Told here without the title rule's endings: a word
// of the title that begins like a word of the category (all but its last three letters, at least
// four) counts as that word.
TEST_F(FactoryPresets, EveryTitleSaysItsCategoryOnceInEveryLanguage)
{
    const QStringList files = FactoryFiles(FactoryFolder());
    ASSERT_FALSE(files.isEmpty());
    // Catalogues are installed in an application (this program has none of its own).
    static int argc = 1;
    static char name[] = "test_core_presets";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);
    const QRegularExpression word(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    auto words = [&word](const QString& text)
    {
        QStringList found;
        for (auto match = word.globalMatch(text); match.hasNext();)
            found << match.next().captured(0).toCaseFolded();
        return found;
    };
    for (const char* locale : {"de_DE", "en_GB", "fr_FR"})
    {
        SCOPED_TRACE(locale);
        CInstalledCatalogue catalogue(locale);
        ASSERT_TRUE(catalogue.IsLoaded());
        if (QLatin1String(locale) == QLatin1String("en_GB"))
        {
            ASSERT_EQ(QCoreApplication::translate("PPPresetCategory", "surreal"), QStringLiteral("Surreal"));
        }
        for (const QString& name : files)
        {
            CPostProcessing preset;
            std::string printed;
            ASSERT_TRUE(Load(name, &preset, &printed)) << name.toStdString();
            const QByteArray source = preset.m_sCategory.toUtf8();
            const QString category = QCoreApplication::translate("PPPresetCategory", source.constData());
            const QString title = preset.GetDisplayNameWithCategory();
            const QStringList titleWords = words(title);
            for (const QString& categoryWord : words(category))
            {
                const QString root = categoryWord.left(std::max<int>(4, categoryWord.size() - 3));
                const auto times = std::count_if(titleWords.begin(), titleWords.end(),
                                                 [&root](const QString& w) { return w.startsWith(root); });
                EXPECT_EQ(times, 1) << name.toStdString() << ": \"" << title.toStdString() << "\"";
            }
        }
    }
}

// Header, categories and stacks: each file as the writer would have written it, each operator as
// its description lays it out, and the files lie beside the program where the gallery looks.
TEST_F(FactoryPresets, EveryFileLoadsWholeAgainstTheCatalogue)
{
    const QStringList files = FactoryFiles(FactoryFolder());
    ASSERT_FALSE(files.isEmpty());
    QHash<QString, int> perCategory;
    QSet<uint> stamps;
    QSet<QString> names;
    for (const QString& name : files)
    {
        SCOPED_TRACE(name.toStdString());
        QSettings raw(FactoryFolder() + QLatin1Char('/') + name, QSettings::IniFormat);
        EXPECT_EQ(raw.value(QStringLiteral("VersionMajor")).toInt(), 1);
        EXPECT_EQ(raw.value(QStringLiteral("VersionMinor")).toInt(), 15);
        EXPECT_EQ(raw.value(QStringLiteral("VersionBuild")).toInt(), 2593);
        EXPECT_EQ(raw.value(QStringLiteral("VersionFamily")).toInt(), 12);

        CPostProcessing preset;
        std::string printed;
        EXPECT_TRUE(Load(name, &preset, &printed));
        EXPECT_EQ(printed.find("Missing Effect"), std::string::npos) << printed;
        EXPECT_GT(preset.m_uiTimeStamp, 1600000000u);
        EXPECT_FALSE(stamps.contains(preset.m_uiTimeStamp)) << "time stamps tell the presets apart";
        stamps.insert(preset.m_uiTimeStamp);
        EXPECT_FALSE(preset.m_sDisplayName.trimmed().isEmpty());
        EXPECT_FALSE(preset.m_sDisplayName.contains(QChar::ReplacementCharacter)) << "names are UTF-8";
        EXPECT_FALSE(names.contains(preset.m_sDisplayName)) << preset.m_sDisplayName.toStdString();
        names.insert(preset.m_sDisplayName);
        perCategory[preset.m_sCategory] += 1;

        ASSERT_FALSE(preset.m_vOperators.isEmpty());
        EXPECT_EQ(preset.m_vOperators[0].eType, 0) << "every factory preset starts with a tone mapping";
        for (const SOperator& op : preset.m_vOperators)
        {
            SCOPED_TRACE(op.sKernel.toStdString());
            const SDescription d = s_host->catalogue.value(op.sKernel);
            EXPECT_TRUE(op.bActive);
            EXPECT_EQ(op.eType, d.family);
            ASSERT_EQ(op.vParameters.size(), d.kinds.size());
            for (int k = 0; k < d.kinds.size(); ++k)
            {
                SCOPED_TRACE(k);
                const SParameter& p = op.vParameters[k];
                EXPECT_EQ(p.eType, d.kinds[k]);
                if (p.eType == 5)
                {
                    EXPECT_NEAR(p.pfValues[1], 100.0f, 0.01f) << "blend at full opacity";
                }
                if (p.eType == 2)
                {
                    EXPECT_FLOAT_EQ(p.pfValues[10], 1.0f) << "a curve reaching across the whole range";
                }
            }
        }
    }
    for (const char* theme : kThemes)
        EXPECT_GE(perCategory.value(QLatin1String(theme)), 2) << theme;
    int themed = 0;
    for (const char* theme : kThemes)
        themed += perCategory.value(QLatin1String(theme));
    EXPECT_EQ(themed, files.size()) << "every factory preset belongs to a theme";

    // The first tile in gallery order is the natural one.
    CPostProcessing first;
    std::string printed;
    ASSERT_TRUE(Load(files.first(), &first, &printed));
    EXPECT_EQ(first.m_sCategory, QStringLiteral("natural"));

    // The build copies them into the factory folder beside bin/, unchanged.
    const QString installed = QStringLiteral(HALVERO_INSTALLED_SETTINGS_DIR);
    EXPECT_EQ(FactoryFiles(installed), files);
    for (const QString& name : files)
    {
        QFile a(FactoryFolder() + QLatin1Char('/') + name), b(installed + QLatin1Char('/') + name);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << name.toStdString();
    }
}

// The tiles as the gallery draws them from the merged street bracket: each picture differs from the
// merged image and from every other preset's by more than a trace.
TEST_F(FactoryPresets, EachRendersUnlikeTheMergedImageAndEveryOther)
{
    CExposureSeries* street = Street();
    ASSERT_NE(street, nullptr);
    ASSERT_GE(street->m_vecExposures.size(), 6);
    EXPECT_EQ(street->m_uiWidth, unsigned(kSmallWidth));
    EXPECT_EQ(street->m_uiHeight, unsigned(kSmallHeight));
    ASSERT_NE(street->m_pMaster, nullptr);
    EXPECT_GT(street->m_pMaster->m_fExposureTime, 0.0f) << "the small files keep their EXIF records";
    CPostProcessing empty;
    const std::vector<unsigned short> merged = Render(empty, *street, true);
    ASSERT_FALSE(merged.empty());

    const QStringList files = FactoryFiles(FactoryFolder());
    std::vector<std::vector<unsigned short>> tiles;
    for (const QString& name : files)
    {
        SCOPED_TRACE(name.toStdString());
        CPostProcessing preset;
        std::string printed;
        ASSERT_TRUE(Load(name, &preset, &printed));
        tiles.push_back(Render(preset, *street, true));
        ASSERT_EQ(tiles.back().size(), merged.size());
        EXPECT_GT(Difference(tiles.back(), merged), 0.02);
    }
    double closest = 1.0;
    QString pair;
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
        {
            const double d = Difference(tiles[i], tiles[j]);
            EXPECT_GT(d, 0.01) << files[int(i)].toStdString() << " and " << files[int(j)].toStdString();
            if (d < closest)
            {
                closest = d;
                pair = files[int(i)] + QStringLiteral(" / ") + files[int(j)];
            }
        }
    std::printf("closest pair of tiles: %s, %.4f\n", pair.toUtf8().constData(), closest);
}

// The first tile at full size against enfuse with its defaults on the same files: mean brightness
// within 0.75 .. 1.33 times enfuse's, clipped pixels at most one percent point above enfuse's.
TEST_F(FactoryPresets, FirstTileIsANaturalToneMappingAsBrightAsEnfuse)
{
    const QStringList files = FactoryFiles(FactoryFolder());
    ASSERT_FALSE(files.isEmpty());
    struct Case
    {
        const char* bracket;
        CExposureSeries* (*merge)();
        const QStringList* files;
    };
    const Case cases[] = {{"street", &FactoryPresets::Street, &s_streetFiles},
                          {"sample", &FactoryPresets::Sample, &s_sampleFiles}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bracket);
        CExposureSeries* series = c.merge();
        ASSERT_NE(series, nullptr);
        QString log;
        const std::vector<unsigned short> fused =
            Enfuse(*c.files, s_dir->filePath(QString::fromLatin1(c.bracket) + QStringLiteral("-enfuse.tif")), &log);
        ASSERT_FALSE(fused.empty()) << log.toStdString();

        CPostProcessing first;
        std::string printed;
        ASSERT_TRUE(Load(files.first(), &first, &printed));
        const std::vector<unsigned short> picture = Render(first, *series, false);
        CPostProcessing empty;
        const std::vector<unsigned short> merged = Render(empty, *series, false);
        ASSERT_EQ(picture.size(), fused.size()) << "the same files at the same size";

        const SStats e = Measure(fused), p = Measure(picture), m = Measure(merged);
        std::printf("%s: enfuse mean %.4f clipped %.4f; first tile mean %.4f (x%.3f) clipped %.4f; "
                    "merged mean %.4f (x%.3f)\n",
                    c.bracket, e.mean, e.clipped, p.mean, p.mean / e.mean, p.clipped, m.mean, m.mean / e.mean);
        EXPECT_GE(p.mean, 0.75 * e.mean);
        EXPECT_LE(p.mean, 1.33 * e.mean);
        EXPECT_LE(p.clipped, e.clipped + 0.01);
    }
}
} // namespace factory_presets_test
