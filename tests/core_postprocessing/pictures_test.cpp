// Pictures of the result buffers and of image objects: which buffer a request renders from, the
// background colour each picture leaves, histogram sizes and the HDR display gamma switch.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "pp_support.h"

using namespace PPTest;

namespace
{
// Creates the process's one QGuiApplication on first use; Qt allows a single instance, so later
// tests return at the check below.
void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // The platform name has to be in the environment before the constructor runs, as Qt picks its
    // plugin there. "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "test_core_postprocessing";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// Builds interleaved RGB with three 16-bit values per pixel: 60 x 40 gives 7200 values, and the
// loop steps by 3 to write one pixel at a time.
std::vector<unsigned short> Flat(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    std::vector<unsigned short> image(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < image.size(); i += 3)
    {
        image[i] = r;
        image[i + 1] = g;
        image[i + 2] = b;
    }
    return image;
}

// Copies as many values as src holds; the caller must have allocated dst for at least that many.
void Fill(unsigned short* dst, const std::vector<unsigned short>& src)
{
    std::memcpy(dst, src.data(), src.size() * sizeof(unsigned short));
}
} // namespace

// Checks what each picture call leaves in the shared background colour, on and off the main
// thread. The values run on from step to step, so the order of the calls matters.
TEST(PostProcessingPictures, BorderColourOrGrey)
{
    EnsureGuiApplication();
    CHostScope scope;
    std::vector<unsigned short> image = Flat(60, 40, 65535, 0, 0);
    CSampleBuffer samples;
    // Source and target size are equal, so the samples stay pure red and 65535 must come out as
    // 255 in the display image.
    ASSERT_TRUE(samples.Scale(image.data(), QSize(60, 40), QSize(60, 40)));
    const QImage sampled = CPostProcessing::CreatePixmap(samples, true);
    ASSERT_FALSE(sampled.isNull());
    EXPECT_EQ(sampled.size(), QSize(60, 40));
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 255);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[1], 0);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[2], 0);
    // With false the shared colour becomes the grey 46 in all three channels, whatever the image
    // shows.
    const QImage grey = CPostProcessing::CreatePixmap(samples, false);
    ASSERT_FALSE(grey.isNull());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(IExposure::sm_pbBackgroundColor[c], 46);
    // The flag touches the border colour alone; the pixels of both pictures agree.
    EXPECT_EQ(grey.pixel(10, 10), sampled.pixel(10, 10));
    EXPECT_EQ(qRed(grey.pixel(10, 10)), 255);

    // Off the GUI thread the same picture: the model makes images, which any thread may hold. (A
    // joined std::thread: a QThread's wait() orders through Qt's futexes, which a thread checker
    // does not see.)
    // A caller that takes the border colour itself leaves the display's shared one alone.
    QImage fromThread;
    unsigned char border[3] = {0, 0, 0};
    // The lambda writes fromThread and border by reference, so neither may be read before the
    // join.
    std::thread thread([&] { fromThread = CPostProcessing::CreatePixmap(samples, true, border); });
    // Written while the thread may still be rendering. Had the call used the shared colour, its
    // red of 255 could replace this 1, which is checked after the join.
    IExposure::sm_pbBackgroundColor[0] = 1;
    thread.join();
    EXPECT_EQ(fromThread, sampled);
    EXPECT_EQ(border[0], 255);
    EXPECT_EQ(border[1], 0);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 1);

    // Histogram of the samples, cut to their size; it has no border colour to give.
    const QImage histogram = CPostProcessing::CreateHistogram(samples, 1000, 1000, true, true, true, true, false);
    EXPECT_EQ(histogram.size(), QSize(60, 40));
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 1);
    // A size of -1 x -1 asks for the samples' own size.
    EXPECT_EQ(CPostProcessing::CreateHistogram(samples, -1, -1, true, false, false, false, false).size(),
              QSize(60, 40));
    // A buffer without samples gives a null image instead of a failure.
    EXPECT_TRUE(CPostProcessing::CreatePixmap(CSampleBuffer(), true).isNull());
}

// The two buffers hold different colours, so the centre pixel of a picture tells which one it was
// rendered from.
TEST(ExposurePictures, BufferChoiceAndBackground)
{
    EnsureGuiApplication();
    CHostScope scope;
    // The option belongs to a shared instance, so its value is kept here and put back at the end.
    const bool previewMode = COptions::getInstance()->m_bPreviewMode;
    IExposure exposure;
    // The sizes have to be set before CreateBuffer. The preview is a quarter of the full image
    // each way: 1000 / 4 = 250 and 800 / 4 = 200.
    exposure.m_uiWidth = 1000;
    exposure.m_uiHeight = 800;
    exposure.m_uiPreviewWidth = 250;
    exposure.m_uiPreviewHeight = 200;
    ASSERT_TRUE(exposure.CreateBuffer());
    Fill(exposure.m_pusBuffer, Flat(1000, 800, 65535, 0, 0));       // full size red
    Fill(exposure.m_pusPreviewBuffer, Flat(250, 200, 0, 0, 65535)); // preview blue

    struct Case
    {
        bool previewMode;
        int W;
        int H;
        QSize size;
        bool red;
        // True where the border colour is taken from the picture, which here happens for the
        // requests without a size.
        bool sampled;
    };
    // Sizes keep the 5:4 shape: 1000 x 800 in 400 x 300 scales by min(0.4, 0.375), giving 375 x
    // 300, still from the preview. 800 x 600 gives 750 x 600 from the full buffer, while in
    // preview mode it stays at the preview's 250 x 200.
    const Case cases[] = {
        {false, 400, 300, QSize(375, 300), false, false}, {false, 800, 600, QSize(750, 600), true, false},
        {true, 800, 600, QSize(250, 200), false, false},  {false, -1, -1, QSize(1000, 800), true, true},
        {true, -1, -1, QSize(250, 200), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.W) + (c.previewMode ? " preview mode" : ""));
        COptions::getInstance()->m_bPreviewMode = c.previewMode;
        // 7 is neither a grey of 46 nor a channel of red or blue, so a 7 found afterwards shows
        // that the call left the colour alone.
        IExposure::sm_pbBackgroundColor[0] = IExposure::sm_pbBackgroundColor[1] =
            IExposure::sm_pbBackgroundColor[2] = 7;
        const QImage pixmap = exposure.CreatePixmap(c.W, c.H);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), c.size);
        const QRgb centre = pixmap.pixel(pixmap.width() / 2, pixmap.height() / 2);
        // The threshold of 200 separates the two pure colours without asking for an exact value
        // after scaling.
        EXPECT_EQ(qRed(centre) > 200, c.red);
        EXPECT_EQ(qBlue(centre) > 200, !c.red);
        if (c.sampled)
        {
            EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], c.red ? 255 : 0);
            EXPECT_EQ(IExposure::sm_pbBackgroundColor[2], c.red ? 0 : 255);
        }
        else
        {
            EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 7);
        }
    }
    // Switched off so that the preview size of the histogram below does not come from the option.
    COptions::getInstance()->m_bPreviewMode = false;
    const QImage histogram = exposure.CreateHistogram(400, 300, true, true, true, true, true);
    EXPECT_EQ(histogram.size(), QSize(250, 200)); // the preview buffer, cut to its size
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 46);
    COptions::getInstance()->m_bPreviewMode = previewMode;
}

TEST(ExposurePictures, HDRGammaNeedsBothSwitches)
{
    EnsureGuiApplication();
    std::vector<unsigned short> image = Gradient(64, 8);
    // Sets both switches anew for each picture, so no render depends on the one before it.
    auto render = [&](bool view, int engine)
    {
        DocumentSettings()->SetHDRGammaView(view);
        MP_UI_SetDisplayGammaHDRMode(engine);
        return IExposure::CreatePixmap(image.data(), 64, 8, 64, 8);
    };
    // Read before the first render, which already changes the engine's mode.
    const int mode = MP_UI_GetDisplayGammaHDRMode();
    const QImage plain = render(false, 0);
    // One switch alone must leave the picture equal to the plain one; the two together must change
    // it.
    EXPECT_EQ(render(true, 0), plain);
    EXPECT_EQ(render(false, 1), plain);
    EXPECT_NE(render(true, 1), plain);
    MP_UI_SetDisplayGammaHDRMode(mode);
    DocumentSettings()->SetHDRGammaView(false);
}
