// Loading brackets into a series: the real street bracket end to end, and small written brackets for
// the size rules, the synthetic exposures, the exposure limit and the release of refused bitmaps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <dlfcn.h>

#include <FreeImage.h>

#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "views/MP_stats.h"
#include "sampling/MP_zoom.h"
#include "series_support.h"

using namespace SeriesTest;

// Every decoded bitmap must be released by the time the load returns. The leak checker cannot prove
// that on its own: a stale copy of a lost pointer on a reused thread stack keeps it "reachable". So
// this program's FreeImage_Load and FreeImage_Unload note the bitmaps in between (forwarding to the
// library's own functions).
namespace
{
std::mutex g_liveMutex;
std::set<const FIBITMAP*> g_live;
bool g_tracking = false;

void Track(const FIBITMAP* b)
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    if (b && g_tracking)
        g_live.insert(b);
}

size_t LiveBitmaps()
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live.size();
}

void StartTracking(bool on)
{
    std::lock_guard<std::mutex> lock(g_liveMutex);
    g_live.clear();
    g_tracking = on;
}
} // namespace

extern "C" FIBITMAP* DLL_CALLCONV FreeImage_Load(FREE_IMAGE_FORMAT fif, const char* filename, int flags)
{
    using Fn = FIBITMAP* (*)(FREE_IMAGE_FORMAT, const char*, int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "FreeImage_Load"));
    FIBITMAP* b = real(fif, filename, flags);
    Track(b);
    return b;
}

extern "C" void DLL_CALLCONV FreeImage_Unload(FIBITMAP* dib)
{
    using Fn = void (*)(FIBITMAP*);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "FreeImage_Unload"));
    {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_live.erase(dib);
    }
    real(dib);
}

namespace
{
const char* const kFull = "Die maximale Anzahl ladbarer Bilddateien ist erreicht.";
const char* const kNotAll = "Es konnten nicht alle Bilder geladen werden.";
const char* const kWrongSize = "Die geladene Bilddatei hat nicht die passene Auflösung.";
const char* const kTooSmall = "Die geladene Bilddatei hat eine zu geringe Auflösung.";

// A 24-bit bitmap of w x h: a horizontal ramp around the grey value, so that it is not flat.
FIBITMAP* MakeBitmap(unsigned w, unsigned h, int grey)
{
    FIBITMAP* b = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 24);
    for (unsigned y = 0; y < h; ++y)
    {
        BYTE* row = FreeImage_GetScanLine(b, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x)
        {
            const int v = std::clamp(grey + static_cast<int>(x * 16 / w) - 8, 0, 255);
            row[x * 3 + 0] = row[x * 3 + 1] = row[x * 3 + 2] = static_cast<BYTE>(v);
        }
    }
    return b;
}

// Writes a w x h image of the format (by the name's extension) into the folder; returns its path.
QString WriteImage(const QTemporaryDir& dir, const QString& name, unsigned w, unsigned h, int grey)
{
    const QString path = dir.filePath(name);
    FIBITMAP* b = MakeBitmap(w, h, grey);
    const QByteArray file = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(file.constData());
    const bool ok = FreeImage_Save(fif, b, file.constData(), fif == FIF_JPEG ? 90 : 0);
    FreeImage_Unload(b);
    EXPECT_TRUE(ok) << path.toStdString();
    return path;
}

QVector<SExposure> Entries(const QStringList& paths)
{
    QVector<SExposure> entries;
    for (const QString& p : paths)
    {
        SExposure e;
        e.strFilePath = p;
        entries << e;
    }
    return entries;
}

QStringList Names(const CExposureSeries& s)
{
    QStringList names;
    for (const CExposure* e : s.m_vecExposures)
        names << (e->m_bSynthetic ? QStringLiteral("synthetic") : QFileInfo(e->m_strFileName).baseName());
    return names;
}

int LevelOfExactly(int category, const QString& text)
{
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        if (p.eKind == SProgressPost::Message && p.iCategory == category && p.strText == text)
            return p.iLevel;
    return -1;
}

void UseMergeStart(CExposureSeries& s)
{
    s.m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    const float start[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
    for (int r = 0; r < 5; ++r)
        s.m_fParameters[r][0] = start[r];
}

class Load : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        StartTracking(true);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        EXPECT_EQ(LiveBitmaps(), 0u) << "decoded bitmaps left unreleased";
        StartTracking(false);
        MP_UI_SetLoadedIsHDRMode(0);
        ResetHost();
    }

    std::unique_ptr<CExposureSeries> NewSeries()
    {
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        UseMergeStart(*s);
        return s;
    }

    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------------------------------------------
// The real bracket

struct SRoadResult
{
    std::vector<unsigned short> full, preview;
    std::vector<float> luminances;
    bool operator==(const SRoadResult& o) const
    {
        return full == o.full && preview == o.preview && luminances == o.luminances;
    }
};

// Loads the street bracket (in a shuffled order) with the preview mode off and checks the series.
SRoadResult LoadStreet(const char* folder, const char* ext)
{
    SRoadResult r;
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/") + QLatin1String(folder);
    // A missing bracket is a broken checkout, not a reason to pass.
    EXPECT_TRUE(QDir(dir).exists()) << dir.toStdString();
    QStringList paths;
    for (const char* n : {"DSC_0100", "DSC_0092", "DSC_0102", "DSC_0094", "DSC_0098", "DSC_0096"})
        paths << dir + QLatin1Char('/') + QLatin1String(n) + QLatin1String(ext);
    for (const QString& p : paths)
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();

    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    CExposureSeries s;
    UseMergeStart(s);
    COptions::getInstance()->m_bPreviewMode = false;
    QVector<SExposure> entries = Entries(paths);
    s.AddSeries(entries);

    EXPECT_EQ(s.m_vecExposures.size(), 6);
    if (s.m_vecExposures.size() != 6)
        return r;
    EXPECT_EQ(s.m_uiWidth, 1024u);
    EXPECT_EQ(s.m_uiHeight, 680u);
    for (const CExposure* e : s.m_vecExposures)
    {
        EXPECT_FALSE(e->m_bSynthetic);
        EXPECT_EQ(e->m_uiWidth, 1024u);
        EXPECT_EQ(e->m_uiHeight, 680u);
        r.luminances.push_back(e->m_fAvgLuminance);
    }
    EXPECT_TRUE(std::is_sorted(r.luminances.begin(), r.luminances.end()));
    EXPECT_NEAR(r.luminances.front(), 0.24f, 0.01f);
    EXPECT_NEAR(r.luminances.back(), 0.88f, 0.01f);
    // DSC_0098 and DSC_0100 are 0.0002 apart: either order is right.
    const QStringList names = Names(s);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"DSC_0092", "DSC_0094", "DSC_0096"}));
    EXPECT_TRUE(names.mid(3, 2) == (QStringList{"DSC_0098", "DSC_0100"}) ||
                names.mid(3, 2) == (QStringList{"DSC_0100", "DSC_0098"}))
        << names.join(' ').toStdString();
    EXPECT_EQ(names.value(5), "DSC_0102");
    EXPECT_TRUE(s.m_pMaster && s.m_pMaster->m_bMaster);
    EXPECT_EQ(s.m_pMaster, s.m_vecExposures[1]);
    EXPECT_NEAR(s.m_pMaster->m_fAvgLuminance, 0.41f, 0.01f);
    EXPECT_FALSE(s.m_bFirstLoad);
    EXPECT_EQ(s.m_pDummyBuffer, nullptr);
    EXPECT_EQ(s.m_iDummyBufferRefs, 0);
    EXPECT_EQ(COptions::getInstance()->m_bPreviewMode, false);

    // Both results, the full-size one stretched over nearly the whole range.
    EXPECT_NE(s.m_pusPreviewBuffer, nullptr);
    EXPECT_NE(s.m_pusBuffer, nullptr);
    if (!s.m_pusBuffer || !s.m_pusPreviewBuffer)
        return r;
    r.full.assign(s.m_pusBuffer, s.m_pusBuffer + size_t(1024) * 680 * 3);
    r.preview.assign(s.m_pusPreviewBuffer,
                     s.m_pusPreviewBuffer + size_t(s.m_uiPreviewWidth) * s.m_uiPreviewHeight * 3);
    EXPECT_NE(*std::max_element(r.preview.begin(), r.preview.end()), 0);
    float lo = 0.0f, hi = 0.0f;
    MP_UI_GetMinMaxLuminance(s.m_pusBuffer, &lo, &hi, 1024.0f, 680.0f);
    EXPECT_LT(lo, 0.1f);
    EXPECT_GT(hi, 0.9f);

    // The merge reports once, from its full-size pass.
    const QStringList merge = {"Berechne HDR-Bild",           "Erzeuge Gewichtungsmaps",
                               "Normalisiere Gewichtungsmaps", "Glätte Gewichtungsmaps",
                               "Fusioniere Belichtungsreihe", "Entrausche HDR-Bild",
                               "Automatischer Schwarz/Weißpunkt", "HDR-Berechnung abgeschlossen"};
    // With the engine's timing output on, the closing message carries the throughput.
    QStringList got = Messages(3);
    if (!got.isEmpty() && got.last().startsWith(merge.last()))
        got.last() = merge.last();
    EXPECT_EQ(got, merge);
    // Preparation messages: one per file, in the order given.
    QStringList prepared;
    for (const QString& p : paths)
        prepared << QFileInfo(p).fileName() + QStringLiteral(": Bild wird vorbereitet");
    EXPECT_EQ(Messages(2), prepared);
    QStringList titles;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        if (p.eKind == SProgressPost::Title)
            titles << p.strText;
    EXPECT_EQ(titles.mid(0, 1), QStringList{"Ladevorgang"});
    EXPECT_TRUE(titles.contains("Bildvorbereitung"));
    EXPECT_LT(titles.indexOf("Bildvorbereitung"), titles.indexOf("HDR Erzeugung"));
    const auto stats = HeadlessHostServices()->Statistics();
    EXPECT_TRUE(stats.contains(qMakePair(QStringLiteral("m_iLargestImageLoaded"), 1024.0 * 680.0)));
    return r;
}

TEST_F(Load, StreetBracketAsPngAlikeForAnyThreading)
{
    const int ideal = MP_UI_GetIdealThreadCount();
    const int pool = QThreadPool::globalInstance()->maxThreadCount();
    std::vector<SRoadResult> results;
    for (int threads : {1, 2, 8})
    {
        MP_UI_SetIdealThreadCount(threads);
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        results.push_back(LoadStreet("street-png", ".png"));
    }
    MP_UI_SetIdealThreadCount(ideal);
    QThreadPool::globalInstance()->setMaxThreadCount(pool);
    MP_UI_SetUseMultithreadingMode(0);
    results.push_back(LoadStreet("street-png", ".png"));
    MP_UI_SetUseMultithreadingMode(1);
    ASSERT_FALSE(results[0].full.empty());
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_TRUE(results[i] == results[0]) << "run " << i;
}

TEST_F(Load, StreetBracketAsJpeg)
{
    EXPECT_FALSE(LoadStreet("street-jpg", ".jpg").full.empty());
}

// ---------------------------------------------------------------------------------------------------
// Frames prepared side by side

// Writes a 600 x 500 picture of the FreeImage type (bpp for standard bitmaps) into `name`; each type
// gets its own ramps so that the frames differ.
QString WriteTyped(const QTemporaryDir& dir, const QString& name, FREE_IMAGE_TYPE type, int bpp, int seed)
{
    const unsigned w = 600, h = 500;
    FIBITMAP* b = nullptr;
    if (type == FIT_BITMAP && bpp == 8)
    {
        FIBITMAP* colour = MakeBitmap(w, h, 40 + seed);
        b = FreeImage_ConvertToGreyscale(colour);
        FreeImage_Unload(colour);
    }
    else if (type == FIT_BITMAP)
    {
        b = FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), bpp);
        const unsigned step = static_cast<unsigned>(bpp) / 8;
        for (unsigned y = 0; y < h; ++y)
        {
            BYTE* row = FreeImage_GetScanLine(b, static_cast<int>(y));
            for (unsigned x = 0; x < w; ++x)
                for (unsigned c = 0; c < step; ++c)
                    row[x * step + c] =
                        static_cast<BYTE>((x * (c + 1) + y * 3 + static_cast<unsigned>(seed) * 17) & 0xFF);
        }
    }
    else
    {
        b = FreeImage_AllocateT(type, static_cast<int>(w), static_cast<int>(h));
        for (unsigned y = 0; y < h; ++y)
        {
            BYTE* row = FreeImage_GetScanLine(b, static_cast<int>(y));
            for (unsigned x = 0; x < w; ++x)
            {
                const unsigned v = (x * 97 + y * 31 + static_cast<unsigned>(seed) * 1000) & 0xFFFF;
                if (type == FIT_UINT16)
                    reinterpret_cast<WORD*>(row)[x] = static_cast<WORD>(v);
                else if (type == FIT_UINT32)
                    reinterpret_cast<DWORD*>(row)[x] = v;
                else if (type == FIT_RGB16)
                    reinterpret_cast<FIRGB16*>(row)[x] = {static_cast<WORD>(v), static_cast<WORD>(v / 2),
                                                          static_cast<WORD>(65535 - v)};
                else if (type == FIT_RGBA16)
                    reinterpret_cast<FIRGBA16*>(row)[x] = {static_cast<WORD>(65535 - v), static_cast<WORD>(v),
                                                           static_cast<WORD>(v / 3), static_cast<WORD>(x)};
                else if (type == FIT_RGBF)
                    reinterpret_cast<FIRGBF*>(row)[x] = {static_cast<float>(v) / 9000.0f,
                                                         static_cast<float>(x) / 600.0f, 0.25f};
            }
        }
    }
    const QString path = dir.filePath(name);
    const QByteArray file = QFile::encodeName(path);
    EXPECT_TRUE(FreeImage_Save(FreeImage_GetFIFFromFilename(file.constData()), b, file.constData(), 0))
        << name.toStdString();
    FreeImage_Unload(b);
    return path;
}

// One frame prepared alone, as a series prepared it before its frames went side by side: decoded as the
// loader decodes it, then CExposure::Load and Prepare.
struct SAlone
{
    SPixels pixels;
    float luminance = 0.0f;
};

SAlone PreparedAlone(const QString& path)
{
    SAlone r;
    float previewLuminance = -1.0f;
    FIBITMAP* b = LoadImageToFiBitmap(path, &previewLuminance, nullptr, nullptr);
    if (b)
        b = HostServices()->RotateFreeImageByExifOrientation(b);
    CExposure e;
    EXPECT_TRUE(e.Load(path, b)) << path.toStdString();
    EXPECT_TRUE(e.Prepare(b, previewLuminance)) << path.toStdString();
    r.pixels = Pixels(&e);
    r.luminance = e.m_fAvgLuminance;
    return r;
}

TEST_F(Load, FramesPreparedSideBySideAreThoseOfEachFramePreparedAlone)
{
    // Every bitmap type the conversion knows, at any thread count, without and with development on
    // load: the same samples, previews and average luminances as each frame prepared on its own. A
    // first frame of a type nothing converts is refused, and the next one becomes the first.
    struct SFile
    {
        const char* name;
        FREE_IMAGE_TYPE type;
        int bpp;
    };
    const SFile files[] = {
        {"uint32.tif", FIT_UINT32, 0}, {"colour24.png", FIT_BITMAP, 24}, {"colour32.png", FIT_BITMAP, 32},
        {"grey8.png", FIT_BITMAP, 8},  {"grey16.png", FIT_UINT16, 0},    {"rgb16.tif", FIT_RGB16, 0},
        {"rgba16.png", FIT_RGBA16, 0}, {"float.tif", FIT_RGBF, 0},
    };
    QStringList paths;
    for (size_t k = 0; k < sizeof files / sizeof files[0]; ++k)
        paths << WriteTyped(m_dir, QString::fromLatin1(files[k].name), files[k].type, files[k].bpp,
                            static_cast<int>(k));
    SRawDevSettings developed;
    developed.bDenoiseGroup = true;
    developed.iDenoiseQuality = 1;
    developed.bWhiteBalanceGroup = true;
    const int ideal = MP_UI_GetIdealThreadCount();
    for (const SRawDevSettings& raw : {SRawDevSettings(), developed})
        for (int threads : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << "threads " << threads << ", denoise " << raw.bDenoiseGroup);
            MP_UI_SetIdealThreadCount(threads);
            HeadlessHostServices()->Clear();
            DocumentSettings()->SetRawDev(raw);
            std::map<QString, SAlone> alone;
            for (const QString& p : paths.mid(1))
                alone[QFileInfo(p).fileName()] = PreparedAlone(p);

            HeadlessHostServices()->Clear();
            auto s = NewSeries();
            QVector<SExposure> entries = Entries(paths);
            s->AddSeries(entries);
            EXPECT_EQ(LevelOfExactly(1, "uint32.tif: Datei konnte nicht geladen werden."), 2);
            ASSERT_EQ(s->m_vecExposures.size(), static_cast<int>(alone.size()));
            // The float frame came last: its loaded-is-HDR mode is the series'.
            EXPECT_EQ(MP_UI_GetLoadedIsHDRMode(), 1);
            for (const CExposure* e : s->m_vecExposures)
            {
                SCOPED_TRACE(e->m_strFileName.toStdString());
                ASSERT_EQ(alone.count(e->m_strFileName), 1u);
                const SAlone& a = alone[e->m_strFileName];
                // The merge changed none of the exposures' own pixels.
                EXPECT_TRUE(Pixels(e) == a.pixels);
                EXPECT_EQ(e->m_fAvgLuminance, a.luminance);
            }
            MP_UI_SetLoadedIsHDRMode(0);
        }
    MP_UI_SetIdealThreadCount(ideal);
    DocumentSettings()->SetRawDev(SRawDevSettings());
}

// ---------------------------------------------------------------------------------------------------
// Synthetic exposures on the first load

TEST_F(Load, SingleJpegGetsTwoSyntheticsAndASecondBracketNone)
{
    auto s = NewSeries();
    QVector<SExposure> first = Entries({WriteImage(m_dir, "single.jpg", 800, 600, 110)});
    s->AddSeries(first);
    ASSERT_EQ(s->m_vecExposures.size(), 3);
    const CExposure* const* e = s->m_vecExposures.constData();
    EXPECT_TRUE(e[0]->m_bSynthetic);
    EXPECT_EQ(e[0]->m_fExposureValue, 0.0f);
    EXPECT_FALSE(e[1]->m_bSynthetic);
    EXPECT_TRUE(e[1]->m_bMaster);
    EXPECT_EQ(s->m_pMaster, e[1]);
    EXPECT_EQ(e[1]->m_strFileName, "single.jpg");
    EXPECT_TRUE(e[2]->m_bSynthetic);
    EXPECT_EQ(e[2]->m_fExposureValue, 0.75f);
    EXPECT_EQ(s->m_uiWidth, 800u);
    EXPECT_EQ(s->m_uiHeight, 600u);
    EXPECT_FALSE(s->m_bFirstLoad);
    EXPECT_NE(s->m_pusPreviewBuffer, nullptr); // merged
    EXPECT_EQ(HeadlessHostServices()->Statistics().value(0),
              qMakePair(QStringLiteral("m_iLargestImageLoaded"), 800.0 * 600.0));

    QVector<SExposure> second = Entries({WriteImage(m_dir, "second.jpg", 800, 600, 200)});
    s->AddSeries(second);
    ASSERT_EQ(s->m_vecExposures.size(), 4);
    int synthetics = 0;
    for (const CExposure* x : s->m_vecExposures)
        synthetics += x->m_bSynthetic ? 1 : 0;
    EXPECT_EQ(synthetics, 2);
    EXPECT_EQ(s->m_iDummyBufferRefs, 0);
}

TEST_F(Load, PairGetsOneSyntheticBesideTheMaster)
{
    // Of two images the master is the one nearest 0.7 x min + 0.3 x max of those in 0.07..0.9; an
    // almost black first image is outside that range and leaves the master to the second.
    struct Case
    {
        int darkGrey, brightGrey;
        QStringList want;
    } cases[] = {
        {90, 170, {"synthetic", "dark", "bright"}},
        {4, 170, {"dark", "bright", "synthetic"}},
    };
    for (const Case& c : cases)
    {
        QTemporaryDir dir;
        auto s = NewSeries();
        QVector<SExposure> entries = Entries({WriteImage(dir, "bright.png", 600, 500, c.brightGrey),
                                              WriteImage(dir, "dark.png", 600, 500, c.darkGrey)});
        s->AddSeries(entries);
        EXPECT_EQ(Names(*s), c.want) << c.darkGrey;
        const int masterIndex = c.want.indexOf(c.darkGrey == 4 ? "bright" : "dark");
        ASSERT_GE(masterIndex, 0);
        EXPECT_EQ(s->m_pMaster, s->m_vecExposures.value(masterIndex));
        const CExposure* synthetic = s->m_vecExposures.value(c.want.indexOf("synthetic"));
        ASSERT_NE(synthetic, nullptr);
        EXPECT_EQ(synthetic->m_fExposureValue, c.darkGrey == 4 ? 0.75f : 0.0f);
    }
}

TEST_F(Load, AnHdrImageGetsNoSynthetics)
{
    const QString path = m_dir.filePath("float.tif");
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGBF, 600, 500);
    for (unsigned y = 0; y < 500; ++y)
    {
        FIRGBF* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b, static_cast<int>(y)));
        for (unsigned x = 0; x < 600; ++x)
            row[x].red = row[x].green = row[x].blue = 0.001f + 4.0f * static_cast<float>(x) / 600.0f;
    }
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, b, QFile::encodeName(path).constData(), 0));
    FreeImage_Unload(b);
    auto s = NewSeries();
    QVector<SExposure> entries = Entries({path});
    s->AddSeries(entries);
    ASSERT_EQ(s->m_vecExposures.size(), 1);
    EXPECT_EQ(MP_UI_GetLoadedIsHDRMode(), 1);
    EXPECT_FALSE(s->m_bFirstLoad);
}

// ---------------------------------------------------------------------------------------------------
// Sizes

TEST_F(Load, SmallFirstImageIsEnlargedAndAddStillRefusesSmallBitmaps)
{
    auto s = NewSeries();
    QVector<SExposure> entries = Entries({WriteImage(m_dir, "small1.png", 400, 300, 90),
                                          WriteImage(m_dir, "small2.png", 400, 300, 150)});
    s->AddSeries(entries);
    // 400 x 300 is enlarged until its short side is 500.25: 400 x 500.25 / 300 = 667.0 wide.
    EXPECT_EQ(s->m_uiWidth, static_cast<unsigned>(400.0 * (500.25 / 300.0)));
    EXPECT_EQ(s->m_uiHeight, 500u);
    EXPECT_EQ(Names(*s), (QStringList{"synthetic", "small1", "small2"}));
    for (const SExposure& e : entries)
        EXPECT_EQ(e.pBitmap, nullptr); // nothing left dangling in the request

    // Add itself refuses an image below 500 pixels as the first of a series, and releases it.
    CExposureSeries empty;
    SExposure tiny;
    tiny.strFilePath = QStringLiteral("/somewhere/tiny.png");
    tiny.pBitmap = MakeBitmap(400, 300, 100);
    Track(tiny.pBitmap);
    const unsigned widthBefore = empty.m_uiWidth;
    EXPECT_FALSE(empty.Add(tiny));
    EXPECT_TRUE(empty.m_vecExposures.isEmpty());
    EXPECT_EQ(empty.m_uiWidth, widthBefore); // the series does not take the refused size
    EXPECT_EQ(LevelOfExactly(1, QStringLiteral("tiny.png: ") + kTooSmall), 2);
}

TEST_F(Load, AreaPercentageOfTheRawSettingsScalesTheImages)
{
    // 25 % of the area halves both sides, 600 x 400; the short side is then raised to 500.25.
    SRawDevSettings raw;
    raw.dScalePercent = 25.0;
    DocumentSettings()->SetRawDev(raw);
    auto s = NewSeries();
    QVector<SExposure> entries = Entries({WriteImage(m_dir, "wide.png", 1200, 800, 100)});
    s->AddSeries(entries);
    ASSERT_EQ(s->m_vecExposures.size(), 3);
    EXPECT_EQ(s->m_uiWidth, static_cast<unsigned>(600.0 * (500.25 / 400.0)));
    EXPECT_EQ(s->m_uiHeight, 500u);
    EXPECT_EQ(s->m_uiWidth, 750u);
}

TEST_F(Load, ImagesNearTheFirstSizeAreFittedOthersRefused)
{
    // The first image fixes 1000 x 700 (aspect 1.4286). Others are fitted to it when their area is
    // within half to twice its area and their aspect within 0.25 of it; the rest keep the ordinary
    // size rule and are refused for their size.
    struct Case
    {
        const char* name;
        unsigned w, h;
        bool fitted;
    } cases[] = {
        {"a.png", 1000, 700, true},
        {"b.png", 1020, 714, true},  // 2 % larger
        {"c.png", 750, 525, true},   // area quotient 1.78
        {"d.png", 700, 490, false},  // area quotient 2.04
        {"e.png", 1000, 620, true},  // aspect 1.61
        {"f.png", 1000, 560, false}, // aspect 1.79
        {"g.png", 700, 1000, false}, // portrait
    };
    QStringList paths, fitted;
    int grey = 40;
    for (const Case& c : cases)
    {
        paths << WriteImage(m_dir, c.name, c.w, c.h, grey);
        grey += 25;
        if (c.fitted)
            fitted << QFileInfo(c.name).baseName();
    }
    auto s = NewSeries();
    QVector<SExposure> entries = Entries(paths);
    s->AddSeries(entries);
    EXPECT_EQ(Names(*s), fitted); // sorted by luminance, which rises with the grey value here
    EXPECT_EQ(s->m_uiWidth, 1000u);
    EXPECT_EQ(s->m_uiHeight, 700u);
    for (const Case& c : cases)
        EXPECT_EQ(LevelOfExactly(1, QLatin1String(c.name) + QStringLiteral(": ") + kWrongSize), c.fitted ? -1 : 2)
            << c.name;

    // Add refuses a bitmap of another size than the series' and releases it.
    SExposure other;
    other.strFilePath = QStringLiteral("other.png");
    other.pBitmap = MakeBitmap(1000, 701, 100);
    Track(other.pBitmap);
    const int before = s->m_vecExposures.size();
    EXPECT_FALSE(s->Add(other));
    EXPECT_EQ(s->m_vecExposures.size(), before);
    EXPECT_EQ(LevelOfExactly(1, QStringLiteral("other.png: ") + kWrongSize), 2);
}

// ---------------------------------------------------------------------------------------------------
// Limits and failures

TEST_F(Load, ThirtyFiveImagesLeaveThirtyThreeAndReleaseTheRest)
{
    const QString first = WriteImage(m_dir, "img00.png", 500, 500, 128);
    QStringList paths{first};
    for (int i = 1; i < 35; ++i)
    {
        const QString p = m_dir.filePath(QStringLiteral("img%1.png").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(first, p));
        paths << p;
    }
    auto s = NewSeries();
    QVector<SExposure> entries = Entries(paths);
    s->AddSeries(entries);
    EXPECT_EQ(s->m_vecExposures.size(), 33);
    EXPECT_EQ(LevelOfExactly(2, kFull), 1);
    EXPECT_EQ(LevelOfExactly(2, kNotAll), 2);
    EXPECT_EQ(Messages(2).filter("Bild wird vorbereitet").size(), 33);
    for (const SExposure& e : entries)
        EXPECT_EQ(e.pBitmap, nullptr);

    // A full series refuses the next entry and releases its bitmap.
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    SExposure extra;
    extra.strFilePath = first;
    extra.pBitmap = MakeBitmap(500, 500, 10);
    Track(extra.pBitmap);
    EXPECT_TRUE(s->Add(extra));
    EXPECT_EQ(s->m_vecExposures.size(), 33);
    EXPECT_EQ(LevelOfExactly(0, kFull), 1);
}

TEST_F(Load, BadFilesAndEmptyPathsArePassedOver)
{
    const QString junk = m_dir.filePath("junk.jpg");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }
    QVector<SExposure> entries = Entries({QString(), WriteImage(m_dir, "one.png", 600, 500, 60), junk,
                                          m_dir.filePath("missing.png"), WriteImage(m_dir, "two.png", 600, 500, 140)});
    auto s = NewSeries();
    s->AddSeries(entries);
    QStringList real = Names(*s);
    real.removeAll("synthetic");
    EXPECT_EQ(real, (QStringList{"one", "two"}));
    EXPECT_EQ(Messages(2).filter("Bild wird vorbereitet").size(), 4);
    EXPECT_EQ(s->m_iDummyBufferRefs, 0);
    EXPECT_EQ(s->m_pDummyBuffer, nullptr);

    // Nothing decodable: the series stays empty and nothing is merged.
    auto none = NewSeries();
    QVector<SExposure> bad = Entries({junk});
    none->AddSeries(bad);
    EXPECT_TRUE(none->m_vecExposures.isEmpty());
    EXPECT_TRUE(none->m_bFirstLoad);
    EXPECT_EQ(none->m_pusPreviewBuffer, nullptr);
    EXPECT_EQ(none->m_iDummyBufferRefs, 0);
}

TEST_F(Load, NoReserveLoadsNothing)
{
    CExposureSeries::sm_bFailReserveForTesting = true;
    auto s = NewSeries();
    QVector<SExposure> entries = Entries({WriteImage(m_dir, "one.png", 600, 500, 60)});
    s->AddSeries(entries);
    EXPECT_TRUE(s->m_vecExposures.isEmpty());
    EXPECT_EQ(LevelOfExactly(2, "Es steht nicht genug Arbeitsspeicher zur Verfügung."), 2);
    EXPECT_EQ(s->m_iDummyBufferRefs, 0);
    EXPECT_TRUE(Messages(1).filter("Lade Bild").isEmpty()); // no file was read
}

// ---------------------------------------------------------------------------------------------------
// The series' preview result buffer

TEST_F(Load, PreviewResultWithoutMemoryKeepsTheOldBuffer)
{
    CExposureSeries s;
    // 2^46 pixels of 6 bytes: more than any address space holds, whatever the overcommit setting.
    s.m_uiWidth = 1u << 23;
    s.m_uiHeight = 1u << 23;
    s.m_uiPreviewWidth = 4;
    s.m_uiPreviewHeight = 3;
    s.m_pusPreviewBuffer = static_cast<unsigned short*>(std::malloc(4 * 3 * 6));
    unsigned short* const old = s.m_pusPreviewBuffer;
    const float size = MP_UI_GetPreviewSize();
    MP_UI_SetPreviewSize(1.0e8f); // a preview of the full size
    s.RecalcPreview();
    MP_UI_SetPreviewSize(size);
    EXPECT_EQ(s.m_pusPreviewBuffer, old);
    EXPECT_EQ(s.m_uiPreviewWidth, 4u);
    EXPECT_EQ(s.m_uiPreviewHeight, 3u);
    EXPECT_EQ(LevelOf("Arbeitsspeicher"), 2);

    // With memory the buffer follows the new preview size.
    s.m_uiWidth = 1200;
    s.m_uiHeight = 800;
    s.RecalcPreview();
    float pw = 0, ph = 0, f = 0;
    MP_UI_calcPreviewResolution(&pw, &ph, &f, 1200.0f, 800.0f, MP_UI_GetPreviewSize());
    EXPECT_EQ(s.m_uiPreviewWidth, static_cast<unsigned>(pw));
    EXPECT_EQ(s.m_uiPreviewHeight, static_cast<unsigned>(ph));
    ASSERT_NE(s.m_pusPreviewBuffer, nullptr);
    s.m_pusPreviewBuffer[size_t(pw) * size_t(ph) * 3 - 1] = 1; // the whole new size is writable
}

TEST_F(Load, PreviewSizeKeptForAllWhenOneExposureHasNoMemory)
{
    // The second exposure's new preview cannot be had: the first, already renewed, goes back to the old
    // size with it, and the series keeps its size and result buffer.
    CExposureSeries s;
    s.m_uiWidth = 1200;
    s.m_uiHeight = 800;
    s.m_uiPreviewWidth = 4;
    s.m_uiPreviewHeight = 3;
    s.m_pusPreviewBuffer = static_cast<unsigned short*>(std::malloc(4 * 3 * 6));
    unsigned short* const old = s.m_pusPreviewBuffer;
    for (unsigned side : {1200u, 1u << 23})
    {
        auto* e = new CExposure();
        e->m_uiWidth = side;
        e->m_uiHeight = side == 1200u ? 800u : side;
        ASSERT_TRUE(e->AllocatePreview(4, 3));
        s.m_vecExposures.append(e);
    }
    const float size = MP_UI_GetPreviewSize();
    MP_UI_SetPreviewSize(1.0e8f); // previews of the full size
    s.RecalcPreview();
    MP_UI_SetPreviewSize(size);
    EXPECT_EQ(s.m_pusPreviewBuffer, old);
    EXPECT_EQ(s.m_uiPreviewWidth, 4u);
    EXPECT_EQ(s.m_uiPreviewHeight, 3u);
    for (const CExposure* e : s.m_vecExposures)
    {
        EXPECT_EQ(e->m_uiPreviewWidth, 4u);
        EXPECT_EQ(e->m_uiPreviewHeight, 3u);
    }
    EXPECT_EQ(LevelOf("Arbeitsspeicher"), 2);
}
} // namespace
