// A post-processing slider dragged by a real mouse in the main window (offscreen, small bracket): the
// renders run on the document's queue, no progress window opens during the drag, and once the last
// picture has arrived the preview shows the picture of the slider's last value.
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "../ui_mainwindow/mainwindow_support.h"
#include "document/CDocument.h"
#include "kit/HDRProgressThread.h"
#include "kit/HDRSlider.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/_QListWidget.h"
#include "preview/HDRImagePreview.h"
#include "series/CExposureSeries.h"

namespace slider_drag_render_test
{
// The handle's centre where the bar shows `value`, in the bar's coordinates.
QPoint HandleCentre(QSlider* bar, int value)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar).center();
}

class SliderDragRender : public LiveRenderHome
{
protected:
    void SetUp() override
    {
        LiveRenderHome::SetUp();
    }
    void TearDown() override
    {
        HDRProgressThread::sm_startedForTesting = nullptr;
        LiveRenderHome::TearDown();
    }

    CPostProcessing m_stack;
};

TEST_F(SliderDragRender, DraggedSliderEndsOnThePictureOfTheLastValue)
{
    AnswerBoxesWith(QStringLiteral("Nein"));
    HDRMainWindow* w = Build();
    w->resize(1200, 900);
    w->show();
    w->loadExposureLatitude(SampleBracket(), true);
    ASSERT_TRUE(w->Document()->Series());
    w->postProcessing();
    w->Document()->FinishRenders();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_TRUE(dock);
    dock->show();
    dock->raise();
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);

    // The catalogue's tone mapper (five sliders, the masking curve, the layer blend) as the stack's
    // only operator.
    int index = -1;
    for (int i = 0; i < dock->m_vOperators.size() && index < 0; ++i)
        if (dock->m_vOperators.at(i).sKernel == QLatin1String("MP_calcPixelTMfattal"))
            index = i;
    ASSERT_GE(index, 0);
    m_stack.m_vOperators.append(dock->m_vOperators.at(index));
    SOperator& op = m_stack.m_vOperators.last();
    op.bActive = true;
    const auto add = [&op](int kind, std::initializer_list<float> values)
    {
        op.vParameters.resize(op.vParameters.size() + 1);
        SParameter& p = op.vParameters.last();
        p.eType = kind;
        std::fill(std::begin(p.pfValues), std::end(p.pfValues), 0.0f);
        std::copy(values.begin(), values.end(), p.pfValues);
    };
    for (float v : {0.0f, 0.501f, 0.25f, 0.0f, 0.0f})
        add(0, {v});
    add(2, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f});
    add(5, {0.0f, 100.0f});
    w->updatePostProcessing(&m_stack, nullptr);
    ASSERT_EQ(w->Document()->CurrentPostProcessing(), &m_stack);
    ASSERT_EQ(dock->m_pChosenFilterListWidget->currentRow(), 0);
    const auto& page = dock->m_aParameterSets[index];
    ASSERT_GE(page.m_aSliders.size(), 2);
    HDRSlider* slider = page.m_aSliders[1];
    QSlider* bar = slider->Bar();
    ASSERT_TRUE(bar->isVisible());
    QWindow* window = bar->window()->windowHandle();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Both counters end with the test (the window and the progress service outlive it).
    int progressWindows = 0;
    HDRProgressThread::sm_startedForTesting = [&](quint32, quint32) { ++progressWindows; };
    struct SCountingEnds
    {
        ~SCountingEnds() { HDRProgressThread::sm_startedForTesting = nullptr; }
    } countingEnds;
    int pictures = 0;
    QObject counting;
    QObject::connect(w->Document(), &CDocument::resultReady, &counting, [&](const QImage&) { ++pictures; });

    // Pressed on the handle, moved in 20 steps towards the bar's end, let go.
    const int from = bar->value();
    const int span = bar->maximum() - bar->minimum();
    const auto toWindow = [&](const QPoint& p) { return bar->mapTo(bar->window(), p); };
    QPoint at = HandleCentre(bar, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, toWindow(at));
    const int length = bar->orientation() == Qt::Horizontal ? bar->width() : bar->height();
    const int step = std::max(1, length / 2 / 20) * (from - bar->minimum() > span / 2 ? -1 : 1);
    for (int i = 0; i < 20; ++i)
    {
        at += bar->orientation() == Qt::Horizontal ? QPoint(step, 0) : QPoint(0, step);
        QTest::mouseMove(window, toWindow(at));
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, toWindow(at));
    const float last = slider->GetValueF();
    ASSERT_NE(bar->value(), from) << "the drag moved the slider";
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[0].vParameters[1].pfValues[0], last);
    EXPECT_EQ(progressWindows, 0) << "a slider render opens no progress window";

    // The picture of the last value by hand: the stack at that value over the merged result.
    int sw = 0, sh = 0;
    const unsigned short* src = w->GetActualHDRBuffer(&sw, &sh);
    ASSERT_TRUE(src);
    CSampleBuffer samples;
    ASSERT_TRUE(samples.Scale(src, QSize(sw, sh), QSize(sw, sh)));
    CPostProcessing copy(m_stack);
    copy.Process(samples, w->Document()->Series()->m_uiWidth, w->Document()->Series()->m_uiHeight, false);
    const QImage expected = CPostProcessing::CreatePixmap(samples, true);

    HDRImagePreview* preview = w->m_pImagePreview;
    QTRY_VERIFY_WITH_TIMEOUT(preview->m_Pixmap.toImage().convertToFormat(QImage::Format_ARGB32) == expected, 600000);
    EXPECT_GE(pictures, 1);
    ASSERT_TRUE(w->Document()->ResultSamples());
    EXPECT_EQ(w->Document()->ResultSamples()->Size(), samples.Size());
    EXPECT_EQ(std::memcmp(w->Document()->ResultSamples()->Data(), samples.Data(),
                          samples.SampleCount() * sizeof(unsigned short)),
              0);
    EXPECT_EQ(progressWindows, 0);
}
} // namespace slider_drag_render_test
