// The never-shown calculation and file-format pages: previews, luminance weights and presets, and the
// values the host services hand to the series and the result writer, from worker threads too.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <thread>

#include "mainwindow/CEditorHostServices.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "options_support.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Imitates a user's move: the signal is emitted by hand so that the connected page code runs.
// Tests that only want to place a slider call SetValueInt alone.
void Move(HDRSlider* slider, int position)
{
    slider->SetValueInt(position);
    emit slider->valueUpdated();
}

// The three slider positions in whole percent, not the engine's weights, which are fractions of 1.
struct SWeights
{
    int r, g, b;
};

SWeights Positions(HDROptionsWindow* w)
{
    return {w->m_pLuminanceRSlider->GetValueInt(), w->m_pLuminanceGSlider->GetValueInt(),
            w->m_pLuminanceBSlider->GetValueInt()};
}

// Reads the weights back from the engine's global state, so it shows what was really handed over
// and not what the sliders display.
void ExpectEngineWeights(float r, float g, float b)
{
    float er = 0.0f;
    float eg = 0.0f;
    float eb = 0.0f;
    MP_UI_GetLuminanzConvRGB(&er, &eg, &eb);
    EXPECT_NEAR(er, r, 1e-6f);
    EXPECT_NEAR(eg, g, 1e-6f);
    EXPECT_NEAR(eb, b, 1e-6f);
}

// The JPEG quality the result writer computes from the slider position.
int JpegQuality(const SFileFormatOptions& o)
{
    // Maps position 0..1 to quality 10..100, so 0.5 gives 55. The cast cuts off the fraction
    // instead of rounding.
    return static_cast<int>(o.fJpegQualityPosition * 90.0f + 10.0f);
}
} // namespace

using OptionsCalculationPage = OptionsWindowTest;
using OptionsHostServices = OptionsWindowTest;

TEST_F(OptionsCalculationPage, LuminancePresetsSetTheWeightSliders)
{
    HDROptionsWindow* w = Build();
    EXPECT_EQ(w->m_pLuminancePresetsComboBox->currentIndex(), 1);
    const SWeights linear = Positions(w);
    EXPECT_EQ(linear.r, 33);
    EXPECT_EQ(linear.g, 33);
    EXPECT_EQ(linear.b, 33);
    // Puts a clearly different value into the engine first, so the check after the next call
    // cannot pass on weights that were there already.
    MP_UI_SetLuminanzConvRGB(1.0f, 0.0f, 0.0f);
    w->SetLuminanceRGBBySliderValues();
    // The expected weight is the position divided by the sum of all three, 33 / 99, and not 0.33.
    ExpectEngineWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);

    // The order matters: entry 0 changes no slider, so it has to follow entry 2, whose 30, 59, 11
    // it is expected to keep.
    const struct
    {
        int entry;
        SWeights expected;
        float r, g, b;
    } cases[] = {
        {3, {21, 72, 7}, 0.21f, 0.72f, 0.07f},
        {2, {30, 59, 11}, 0.30f, 0.59f, 0.11f},
        {0, {30, 59, 11}, 0.30f, 0.59f, 0.11f}, // "Benutzer" keeps what the sliders hold
        {1, {33, 33, 33}, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        // The copy shares its data with the label's pixmap and keeps the same cache key, so an
        // equal key later proves that the grey preview was not replaced.
        const QPixmap grey = w->m_pLuminanceGrayLabel->pixmap();
        w->m_pLuminancePresetsComboBox->setCurrentIndex(c.entry);
        const SWeights p = Positions(w);
        EXPECT_EQ(p.r, c.expected.r);
        EXPECT_EQ(p.g, c.expected.g);
        EXPECT_EQ(p.b, c.expected.b);
        w->SetLuminanceRGBBySliderValues();
        ExpectEngineWeights(c.r, c.g, c.b);
        if (c.entry == 0)
        {
            EXPECT_EQ(w->m_pLuminanceGrayLabel->pixmap().cacheKey(), grey.cacheKey());
        }
    }
    // The wheel itself was painted once, however often the grey one changed.
    EXPECT_EQ(w->m_iColorCirclePaints, 1);
    EXPECT_EQ(w->m_pLuminanceColorLabel->pixmap().size(), QSize(101, 101));
}

TEST_F(OptionsCalculationPage, MovingAWeightSharesTheRestAndSelectsUser)
{
    HDROptionsWindow* w = Build();
    // The moved slider keeps its position and the other two share the rest in their old
    // proportion. Blue to 60 from 20, 60, 20 leaves 40, split 1:3 into 10 and 30. When both others
    // are 0, the rest is halved: red to 40 leaves 30 and 30.
    const struct
    {
        SWeights start;
        int slider; // 0 red, 1 green, 2 blue
        int position;
        SWeights expected;
    } cases[] = {
        {{33, 33, 33}, 0, 50, {50, 25, 25}}, {{100, 0, 0}, 0, 40, {40, 30, 30}},
        {{33, 33, 33}, 0, 100, {100, 0, 0}}, {{20, 60, 20}, 2, 60, {10, 30, 60}},
        {{50, 25, 25}, 1, 0, {67, 0, 33}},
    };
    HDRSlider* const sliders[3] = {w->m_pLuminanceRSlider, w->m_pLuminanceGSlider, w->m_pLuminanceBSlider};
    for (const auto& c : cases)
    {
        // Selecting the preset first makes the final check for entry 0 meaningful. It has to
        // precede the start positions, because the preset writes the sliders itself.
        w->m_pLuminancePresetsComboBox->setCurrentIndex(1);
        w->m_pLuminanceRSlider->SetValueInt(c.start.r);
        w->m_pLuminanceGSlider->SetValueInt(c.start.g);
        w->m_pLuminanceBSlider->SetValueInt(c.start.b);
        Move(sliders[c.slider], c.position);
        const SWeights p = Positions(w);
        EXPECT_EQ(p.r, c.expected.r) << c.slider << " " << c.position;
        EXPECT_EQ(p.g, c.expected.g) << c.slider << " " << c.position;
        EXPECT_EQ(p.b, c.expected.b) << c.slider << " " << c.position;
        // Holds even for starts that add up to 99, as 33, 33, 33 does.
        EXPECT_EQ(p.r + p.g + p.b, 100);
        EXPECT_EQ(w->m_pLuminancePresetsComboBox->currentIndex(), 0);
    }
}

TEST_F(OptionsCalculationPage, PreviewsIterationsAndSampleRates)
{
    HDROptionsWindow* w = Build();
    // After construction: quality 100 and superquadric 50.
    EXPECT_EQ(w->m_pQualityLabel->pixmap().size(), QSize(68, 68));
    EXPECT_NEAR(w->m_fQualityKernelExponent, 3.535f, 1e-3f);
    // The exponents fit a straight line, 7 * (100 - superquadric) / 99: position 1 gives 7,
    // position 50 gives 3.5354 and position 100 gives 0.
    const struct
    {
        int quality, superquadric, side;
        float exponent;
    } kernels[] = {{1, 50, 40, 3.5354f}, {200, 1, 95, 7.0f}, {100, 100, 68, 0.0f}};
    for (const auto& k : kernels)
    {
        // Set without a signal; the quality move that follows has to pick up both sliders.
        w->m_pSuperquadricSlider->SetValueInt(k.superquadric);
        Move(w->m_pQualitySlider, k.quality);
        EXPECT_EQ(w->m_pQualityLabel->pixmap().size(), QSize(k.side, k.side)) << k.quality;
        EXPECT_NEAR(w->m_fQualityKernelExponent, k.exponent, 1e-3f) << k.superquadric;
    }
    // Again linear, 2.125 - 0.01875 * position, so the left end gives 4 and the right end 0.25.
    const struct
    {
        int position;
        float exponent;
    } curves[] = {{-100, 4.0f}, {0, 2.125f}, {100, 0.25f}};
    for (const auto& c : curves)
    {
        Move(w->m_pOptimizeSlider, c.position);
        EXPECT_FLOAT_EQ(w->m_fOptimizeExponent, c.exponent) << c.position;
        EXPECT_EQ(w->m_pOptimizeLabel->pixmap().size(), QSize(101, 51));
    }
    for (int i = 0; i <= 20; ++i)
    {
        Move(w->m_pTM3dRSlider, i);
        EXPECT_EQ(MP_UI_GetTM3dIterations(), i);
    }

    // Nothing done so far may have raised a notice; the loop below clears the list before each
    // click and compares it whole.
    ASSERT_TRUE(m_notices.isEmpty());
    for (int i = 0; i < 6; ++i)
    {
        m_notices.clear();
        w->m_pSampleRateButtons[i]->click();
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(w->m_pSampleRateButtons[k]->isChecked(), k == i);
        // Only the two highest rates warn, and the text counts from 1, so index 4 reports level 5.
        const QStringList expected = i == 4   ? QStringList{QStringLiteral("Achtung: Abtastdichte Stufe 5")}
                                     : i == 5 ? QStringList{QStringLiteral("Achtung: Abtastdichte Stufe 6")}
                                              : QStringList();
        EXPECT_EQ(m_notices, expected) << i;
    }
    // Clicking the checked button keeps it checked.
    w->m_pSampleRateButtons[5]->click();
    EXPECT_TRUE(w->m_pSampleRateButtons[5]->isChecked());
}

TEST_F(OptionsHostServices, FileFormatWeightsAndGammaViewFromAWorkerThread)
{
    CEditorHostServices host;
    // Registers the address of a local object, so it has to be cleared again before the test
    // returns.
    SetHostServices(&host);
    HDROptionsWindow* w = Build();
    w->m_pHDRGammaViewCheckBox->setChecked(true);
    MP_UI_SetLuminanzConvRGB(1.0f, 0.0f, 0.0f);
    SFileFormatOptions seen;
    bool gammaView = false;
    std::thread worker(
        [&]
        {
            seen = DocumentSettings()->FileFormat();
            gammaView = DocumentSettings()->HDRGammaView();
            HostServices()->SetLuminanceRGBBySliderValues();
        });
    // The worker writes seen and gammaView through references; only after the join may this thread
    // read them.
    worker.join();
    EXPECT_EQ(JpegQuality(seen), 95);
    EXPECT_FALSE(seen.bJpegOptimize);
    EXPECT_FALSE(seen.bJpegProgressive);
    EXPECT_EQ(seen.iTiffCompressionIndex, 3);
    EXPECT_EQ(seen.iPngCompressionIndex, 2);
    EXPECT_FALSE(seen.bPngInterlaced);
    EXPECT_TRUE(gammaView);
    ExpectEngineWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);

    // The values stay in the document settings when the window goes.
    m_window.reset();
    EXPECT_TRUE(DocumentSettings()->HDRGammaView());
    EXPECT_EQ(JpegQuality(DocumentSettings()->FileFormat()), 95);
    SetHostServices(nullptr);
}

TEST_F(OptionsHostServices, WorkersReadWholeValueSetsWhileTheGuiThreadChangesThem)
{
    CEditorHostServices host;
    SetHostServices(&host);
    HDROptionsWindow* w = Build();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread worker(
        [&]
        {
            while (!stop.load())
            {
                // One copy is taken and its fields are compared with each other; separate calls
                // could straddle a change and report a mix that was never published.
                const SFileFormatOptions o = DocumentSettings()->FileFormat();
                // The GUI thread switches all three together: a mixed set would be a torn read.
                const bool a = o.bPngInterlaced;
                // The three fields agree when all are on, with TIFF index 0, or all off, with
                // index 3. The initial settings are the off state, so reads before the first
                // change count as whole.
                if (o.bJpegOptimize != a || (o.iTiffCompressionIndex == 0) != a)
                    ++torn;
                HostServices()->SetLuminanceRGBBySliderValues();
                (void)DocumentSettings()->HDRGammaView();
                ++reads;
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        const bool on = (i % 2) == 0;
        // Changed as one step: the copy is published after the last change.
        {
            // With signals blocked, neither check box publishes a half-changed set. The blockers
            // end with the scope, and the TIFF combo box then changes with its signal on; its
            // index alternates between 0 and 3, so each round really changes it.
            const QSignalBlocker b1(w->m_pPngInterlacedCheckBox);
            const QSignalBlocker b2(w->m_pJpegOptimizeCheckBox);
            w->m_pPngInterlacedCheckBox->setChecked(on);
            w->m_pJpegOptimizeCheckBox->setChecked(on);
        }
        w->m_pTiffCompressionComboBox->setCurrentIndex(on ? 0 : 3);
        Move(w->m_pLuminanceRSlider, on ? 80 : 20);
        w->m_pHDRGammaViewCheckBox->setChecked(on);
    }
    // The 200 rounds may be over before the worker has got going; waiting for 50 reads keeps a
    // torn count of 0 from meaning that nothing was read.
    while (reads.load() < 50)
        QThread::msleep(1);
    // Has to be set before the join, since the worker loops until it sees it. The host is
    // unregistered only after the join, because the worker calls it in each round.
    stop = true;
    worker.join();
    EXPECT_EQ(torn.load(), 0);
    SetHostServices(nullptr);
}
