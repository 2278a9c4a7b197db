// Image objects: size fitting, buffer creation and clearing, the shared display buffer, host defaults.
#include <gtest/gtest.h>

#include <QThread>

#include <cstring>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "exposure_support.h"

using namespace ExposureTest;

// The size passed in is a box to fit, overwritten with the result at the image's 4:3 shape. 800 x
// 100 is limited by its height: 100 * 4000 / 3000 = 133.3, cut to 133. A box with one side zero or
// larger than the image yields the full size, as 5000 x 100 does. The result is false only in the
// rows where neither side is positive.
TEST(ExposureImages, GetScaledSizeTable)
{
    struct
    {
        int w, h;
        int ew, eh;
        bool result;
    } cases[] = {{-1, -1, 4000, 3000, false}, {0, 0, 4000, 3000, false},     {0, 5, 4000, 3000, true},
                 {800, 800, 800, 600, true},  {800, 100, 133, 100, true},    {5000, 100, 4000, 3000, true},
                 {100, 0, 4000, 3000, true},  {100, 3001, 4000, 3000, true}, {4000, 3000, 4000, 3000, true},
                 {400, 600, 400, 300, true}};
    for (const auto& c : cases)
    {
        // Copies, because the call writes its answer into its arguments while the failure messages
        // still need the request.
        int w = c.w, h = c.h;
        EXPECT_EQ(IExposure::GetScaledSize(w, h, 4000, 3000), c.result) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
}

// The overload without image sizes takes them from the object: the preview's in preview mode,
// otherwise the full image's. No buffers are created, as only the size members are read.
TEST(ExposureImages, OwnSizeFollowsPreviewMode)
{
    ResetHost();
    CExposure e;
    e.m_uiWidth = 4000, e.m_uiHeight = 3000, e.m_uiPreviewWidth = 400, e.m_uiPreviewHeight = 300;
    int w = -1, h = -1;
    EXPECT_FALSE(e.GetScaledSize(w, h));
    EXPECT_EQ(w, 400);
    COptions::getInstance()->m_bPreviewMode = false;
    // The first call stored 400 x 300 here, which would otherwise be taken as a box to fit.
    w = -1, h = -1;
    EXPECT_FALSE(e.GetScaledSize(w, h));
    EXPECT_EQ(w, 4000);
    ResetHost();
}

TEST(ExposureImages, StartValues)
{
    CExposure e;
    // The largest unsigned value marks a size that is not set yet, so sizes must be assigned
    // before CreateBuffer().
    EXPECT_EQ(e.m_uiWidth, ~0u);
    EXPECT_EQ(e.m_uiPreviewHeight, ~0u);
    EXPECT_EQ(e.m_pusBuffer, nullptr);
    EXPECT_TRUE(e.m_strFilePath.isNull());
    // QString tells null from empty: the path starts as null, while the camera model starts as an
    // empty string that is not null.
    EXPECT_FALSE(e.m_strCameraModel.isNull());
    EXPECT_TRUE(e.m_strCameraModel.isEmpty());
    EXPECT_FLOAT_EQ(e.m_fGlobalWeight, 0.5f);
    EXPECT_EQ(e.m_iISOSpeedRatings, -1);
    EXPECT_EQ(e.m_iDateTime, -1);
    EXPECT_TRUE(e.m_bActive);
    EXPECT_FLOAT_EQ(e.m_fExposureValue, 0.5f);
}

TEST(ExposureImages, ReconversionKeepsManualMapsAndClearsTheRest)
{
    ResetHost();
    // Counted relative to the start; the inner block ends the object's life before the final
    // comparison.
    const unsigned before = IExposure::m_uiInstances;
    {
        CExposure e;
        EXPECT_EQ(IExposure::m_uiInstances, before + 1);
        e.m_uiWidth = 6, e.m_uiHeight = 4, e.m_uiPreviewWidth = 3, e.m_uiPreviewHeight = 2;
        ASSERT_TRUE(e.CreateBuffer());
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(e.m_psManualWeightMap[i], 0);
        e.m_psManualWeightMap[5] = -77;
        e.m_psPreviewManualWeightMap[1] = 12;
        // The address is kept to show that the conversion reuses the manual map's memory instead
        // of creating it anew.
        short* manual = e.m_psManualWeightMap;
        FIBITMAP* b =
            MakeRGB24(6, 4, [](unsigned x, unsigned, unsigned) { return static_cast<unsigned char>(x + 1); });
        e.m_pusWeightMap[0] = 99; // automatic maps are rebuilt
        // The bitmap is handed over: the call sets the caller's pointer to null, so it must not be
        // unloaded here.
        ASSERT_TRUE(e.ConvertToExposure(b, -1.0f));
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(e.m_psManualWeightMap, manual);
        EXPECT_EQ(e.m_psManualWeightMap[5], -77);
        EXPECT_EQ(e.m_psPreviewManualWeightMap[1], 12);
        EXPECT_EQ(e.m_pusWeightMap[0], 0);
        // The bitmap holds x + 1, thus 1 at x = 0, and the 8-bit value is scaled by 256 on its way
        // to 16 bits.
        EXPECT_EQ(e.m_pusBuffer[0], 256);
    }
    EXPECT_EQ(IExposure::m_uiInstances, before);
}

TEST(ExposureImages, SharedDisplayBufferFreedWithTheLastObjectAndGrows)
{
    // The buffer is shared by all image objects and goes away with the last one. An object left
    // over from elsewhere would keep it alive and spoil the checks below.
    ASSERT_EQ(IExposure::m_uiInstances, 0u);
    {
        CExposure a;
        a.m_uiWidth = 8, a.m_uiHeight = 5, a.m_uiPreviewWidth = 4, a.m_uiPreviewHeight = 2;
        ASSERT_TRUE(a.CreateBuffer());
        ASSERT_NE(IExposure::sm_pbRGBA, nullptr);
        // Four bytes for each pixel of the full image, 160 here; the smaller preview does not
        // count.
        EXPECT_EQ(IExposure::RGBABufferSize(), 8u * 5u * 4u);
        // A larger request grows it; a smaller one keeps it.
        unsigned char* grown = IExposure::RGBABuffer(100 * 100 * 4);
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(IExposure::RGBABufferSize(), 100u * 100u * 4u);
        // Writes to the whole grown range, so that a buffer shorter than its reported size can
        // show up.
        std::memset(grown, 1, 100 * 100 * 4);
        EXPECT_EQ(IExposure::RGBABuffer(16), grown);
    }
    EXPECT_EQ(IExposure::sm_pbRGBA, nullptr);
    CExposure b;
    b.m_uiWidth = 3, b.m_uiHeight = 2, b.m_uiPreviewWidth = 3, b.m_uiPreviewHeight = 2;
    ASSERT_TRUE(b.CreateBuffer());
    // 24 bytes and not the earlier 40000: after the release the size starts afresh.
    EXPECT_EQ(IExposure::RGBABufferSize(), 3u * 2u * 4u);
}

TEST(ExposureImages, FailedAllocationReportsOutOfMemory)
{
    ResetHost();
    CExposure e;
    // The product of the sides is 2^62 - 2^32 + 1, which in 32 bits would wrap to 1 and ask for
    // almost nothing. The expected failure therefore also depends on the byte count being computed
    // in a wider type.
    e.m_uiWidth = 0x7fffffffu, e.m_uiHeight = 0x7fffffffu, e.m_uiPreviewWidth = 1, e.m_uiPreviewHeight = 1;
    EXPECT_FALSE(e.CreateBuffer());
    const QVector<SProgressPost> posts = HeadlessHostServices()->Posts();
    // Exactly one post: a failure must not be reported once per buffer.
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].iCategory, 0);
    EXPECT_EQ(posts[0].iLevel, 2);
    EXPECT_EQ(posts[0].strText, QStringLiteral("Es steht nicht genügend Arbeitsspeicher zur Verfügung."));
    e.m_uiWidth = 1, e.m_uiHeight = 1; // what was allocated stays with the object and is freed by it
}

// Pins what the code sees when no user interface is installed, so a changed default shows up here
// first.
TEST(HostServices, HeadlessDefaults)
{
    ResetHost();
    IHostServices* host = HostServices();
    EXPECT_EQ(host, HeadlessHostServices());
    const SRawDevSettings raw = DocumentSettings()->RawDev();
    EXPECT_FALSE(raw.bDenoiseGroup || raw.bOptimizeGroup || raw.bWhiteBalanceGroup || raw.bColorspaceGroup ||
                 raw.bAlignmentGroup);
    EXPECT_EQ(raw.dScalePercent, 100.0);
    EXPECT_EQ(raw.iScaleFilter, 4);
    EXPECT_EQ(raw.iDenoiseQuality, 1);
    EXPECT_EQ(raw.iAlignQuality, 1);
    EXPECT_FALSE(raw.bAutoRotate);
    const SMergeSettings merge = DocumentSettings()->Merge();
    EXPECT_EQ(merge.iFusionIndex, 0);
    EXPECT_EQ(merge.iFusionMetricIndex, 0);
    EXPECT_FLOAT_EQ(merge.fHDRDynamic, 0.5f);
    EXPECT_FALSE(merge.bDepthMapInverted);
    EXPECT_FALSE(host->IsPostProcessingDockVisible());
    EXPECT_TRUE(DocumentSettings()->ImportApplication().isEmpty());
    EXPECT_EQ(host->GetSaveMode(), 8);
    int w = 5, h = 5;
    EXPECT_FALSE(host->GetPreviewAreaSize(&w, &h));
    EXPECT_EQ(HeadlessHostServices()->ChangeCount(), 0);
    host->NotifyChanged();
    host->FitToScreenOnFirstCalculation();
    host->NotifyChanged();
    host->UpdateCompareWindow();
    // Only the two NotifyChanged() calls are counted, whereas the list below holds all four
    // notifications in call order.
    EXPECT_EQ(HeadlessHostServices()->ChangeCount(), 2);
    EXPECT_EQ(HeadlessHostServices()->Notifications(),
              (QStringList{QStringLiteral("changed"), QStringLiteral("fit"), QStringLiteral("changed"),
                           QStringLiteral("compare")}));
    FIBITMAP* b = FreeImage_Allocate(2, 2, 24);
    // The default hands back the same bitmap without making a copy, so a single unload is enough.
    EXPECT_EQ(host->RotateFreeImageByExifOrientation(b), b);
    FreeImage_Unload(b);

    // Uneven weights are set first so that the check can tell whether the host call replaced them.
    // The three equal values of 0.33 are divided by their sum of 0.99, giving a third each.
    MP_UI_SetLuminanzConvRGB(0.5f, 0.3f, 0.2f);
    host->SetLuminanceRGBBySliderValues();
    float r, g, bl;
    MP_UI_GetLuminanzConvRGB(&r, &g, &bl);
    EXPECT_FLOAT_EQ(r, 0.33f / 0.99f);
    EXPECT_FLOAT_EQ(g, 0.33f / 0.99f);
    EXPECT_FLOAT_EQ(bl, 0.33f / 0.99f);
}

// Slider and quality are limited to 0..1 and 0..2, and a temperature of 500 or 20000 becomes 1000
// or 16500. A colour space index out of range falls back to 0 instead of the nearest valid one: 24
// gives 0, 23 stays.
TEST(HostServices, RawDevValuesAreClampedAtEachRead)
{
    ResetHost();
    struct
    {
        float slider, temperature;
        int colourspace, quality;
        float eSlider, eTemperature;
        int eColourspace, eQuality;
    } cases[] = {{-0.5f, 500.0f, -1, -3, 0.0f, 1000.0f, 0, 0},
                 {1.5f, 20000.0f, 24, 7, 1.0f, 16500.0f, 0, 2},
                 {0.25f, 5000.0f, 23, 1, 0.25f, 5000.0f, 23, 1},
                 {NAN, NAN, 3, 0, 0.0f, -1.0f, 3, 0},
                 {0.5f, -0.99994f, 3, 0, 0.5f, -0.99994f, 3, 0}};
    for (const auto& c : cases)
    {
        SRawDevSettings s;
        s.fDenoiseSlider = c.slider;
        s.fWhiteBalanceTemperature = c.temperature;
        s.iColorspaceIndex = c.colourspace;
        s.iDenoiseQuality = c.quality;
        DocumentSettings()->SetRawDev(s);
        const SRawDevSettings r = DocumentSettings()->RawDev();
        EXPECT_FLOAT_EQ(r.fDenoiseSlider, c.eSlider);
        EXPECT_FLOAT_EQ(r.fWhiteBalanceTemperature, c.eTemperature);
        EXPECT_EQ(r.iColorspaceIndex, c.eColourspace);
        EXPECT_EQ(r.iDenoiseQuality, c.eQuality);
    }
    ResetHost();
}

// Four threads post 200 messages each. Their posts may interleave freely, but none may be lost and
// each thread's own order must hold.
TEST(HostServices, PostsRecordedInOrderFromAnyThread)
{
    ResetHost();
    IHostServices* host = HostServices();
    host->OpenCategory(1, false);
    host->SetTitle(QStringLiteral("T"));
    QVector<QThread*> threads;
    for (int t = 0; t < 4; ++t)
        threads.append(QThread::create(
            [host, t]
            {
                for (int i = 0; i < 200; ++i)
                    host->AddMessage(t, QString::number(i), 0, static_cast<float>(i));
            }));
    // All threads are started before the first wait, so that they can overlap.
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads)
    {
        // A QThread must have finished before it is deleted, and the caller owns what
        // QThread::create returns.
        t->wait();
        delete t;
    }
    host->HandleStatistic(QStringLiteral("m_iLargestImageLoaded"), 42.0);
    const QVector<SProgressPost> posts = HeadlessHostServices()->Posts();
    // 4 * 200 messages plus the category and the title. The statistic is kept in a list of its
    // own.
    ASSERT_EQ(posts.size(), 802);
    EXPECT_EQ(posts[0].eKind, SProgressPost::OpenCategory);
    EXPECT_EQ(posts[1].strText, QStringLiteral("T"));
    int next[4] = {0, 0, 0, 0};
    for (int i = 2; i < posts.size(); ++i)
    {
        const int c = posts[i].iCategory;
        // next[c] is the number expected from thread c; a lost, doubled or swapped message breaks
        // the sequence.
        EXPECT_EQ(posts[i].strText.toInt(), next[c]++);
    }
    ASSERT_EQ(HeadlessHostServices()->Statistics().size(), 1);
    EXPECT_EQ(HeadlessHostServices()->Statistics()[0].second, 42.0);

    // An installed implementation takes over; null restores the defaults.
    struct CQuiet : CHeadlessHostServices
    {
        int iSave = 3;
        int GetSaveMode() override { return iSave; }
    } quiet;
    SetHostServices(&quiet);
    EXPECT_EQ(HostServices()->GetSaveMode(), 3);
    // Must happen before quiet goes out of scope, since the host pointer refers to this local
    // object.
    SetHostServices(nullptr);
    EXPECT_EQ(HostServices()->GetSaveMode(), 8);
}
