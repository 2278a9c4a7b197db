// A merge-dock slider dragged by real mouse events in the offscreen main window. The merges run on the
// document's worker: each one is held until the GUI thread has turned its event loop twice (a timer
// ticks), so the drag goes on only if the loop is free while a merge runs. The merges follow the drag
// forwards only (no value merged after a later one), the last one is the last value's, and the
// picture shown at the end is the one a merge of that value at once gives. The wheel on the focused
// slider merges at every notch; the pictures its merges bring leave the preview's frame as it was.
#include <QApplication>
#include <QWheelEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/HDRSlider.h"
#include "preview/HDRImagePreview.h"
#include "preview/HDRPreviewScrollArea.h"
#include "sample_bracket.h"
#include "series/CExposureSeries.h"

namespace merge_dock_drag_test
{
// The handle's rectangle where the bar shows `value`, in the bar's coordinates.
QRect HandleAt(const QSlider* bar, int value)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar);
}

// The first of the method's parameter sliders the dock shows, and its row in *row.
HDRSlider* FirstShownSlider(HDROperatorDockWidget* dock, int method, int* row)
{
    for (int p = 0; p < 5; ++p)
        if (HDRSlider* s = dock->m_pppParameterSliders[method][p]; s && s->isVisible())
        {
            *row = p;
            return s;
        }
    return nullptr;
}

class MergeDockDrag : public LiveRenderHome
{
protected:
    void SetUp() override
    {
        LiveRenderHome::SetUp();
        w = Build();
        w->resize(1200, 900);
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void TearDown() override
    {
        CDocument::SetMergeWorkerHookForTesting(nullptr);
        LiveRenderHome::TearDown();
    }

    HDRMainWindow* w = nullptr;
};

TEST_F(MergeDockDrag, TheLoopTurnsDuringTheMergesAndTheLastValueIsShown)
{
    ::testing::internal::CaptureStdout();
    w->loadExposureLatitude(TestSupport::SmallSampleBracket());
    ::testing::internal::GetCapturedStdout();
    CDocument* document = w->Document();
    ASSERT_TRUE(document->HasExposures());
    QCoreApplication::processEvents();

    HDROperatorDockWidget* dock = w->m_pHDROperatorDock;
    ASSERT_TRUE(dock->isVisible());
    const int method = dock->GetCurrentHDRAlgorithmIndex();
    int row = -1;
    HDRSlider* slider = FirstShownSlider(dock, method, &row);
    ASSERT_TRUE(slider);
    QSlider* bar = slider->Bar();
    QWindow* window = w->windowHandle();
    ASSERT_TRUE(window);

    // The GUI thread's loop turns: a timer ticks at each turn.
    std::atomic<int> ticks{0};
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(0);
    // Each merge on the worker waits for two turns of the loop (or for the window to wait for it), and
    // notes the value it merges.
    std::mutex mutex;
    std::vector<float> merged;
    CExposureSeries* series = document->Series();
    CDocument::SetMergeWorkerHookForTesting(
        [&]
        {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                merged.push_back(series->m_fParameters[row][0]);
            }
            const int at = ticks.load();
            while (ticks.load() < at + 2 && !document->IsWaitingForMergeForTesting())
                std::this_thread::yield();
        });

    // Pressed on the handle, moved by 12 steps of at least a pixel, let go.
    const int start = bar->minimum() + (bar->maximum() - bar->minimum()) / 4;
    bar->setValue(start);
    document->FinishMerge();
    merged.clear();
    int step = 1;
    while (HandleAt(bar, start + step).center() == HandleAt(bar, start).center())
        ++step;
    const QPoint press = bar->mapTo(w, HandleAt(bar, start).center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
    for (int i = 1; i <= 12; ++i)
    {
        const QPoint shift = HandleAt(bar, start + i * step).center() - HandleAt(bar, start).center();
        QTest::mouseMove(window, press + shift);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                        press + HandleAt(bar, start + 12 * step).center() - HandleAt(bar, start).center());
    const float last = slider->GetValueF();
    ASSERT_EQ(bar->value(), start + 12 * step);
    document->FinishMerge();
    ticker.stop();
    CDocument::SetMergeWorkerHookForTesting(nullptr);

    // Forwards only, ending on the last value.
    ASSERT_FALSE(merged.empty());
    EXPECT_EQ(merged.back(), last);
    for (size_t i = 1; i < merged.size(); ++i)
        EXPECT_LT(merged[i - 1], merged[i]) << "merge " << i;
    EXPECT_EQ(series->m_fParameters[row][0], last);

    // The picture on screen is the one of the last value merged at once.
    const QImage shown = w->m_pImagePreview->m_Pixmap.toImage();
    ASSERT_EQ(document->Merge(true), CDocument::EMerge::Merged);
    EXPECT_EQ(shown, series->CreatePixmap(-1, -1).convertToFormat(shown.format()));
}
// Counts the style changes of a widget (each set style sheet polishes it anew).
class StyleChanges : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count;
        return false;
    }
};

TEST_F(MergeDockDrag, WheelNotchesOnTheFocusedSliderMergeAndLeaveTheFrameAlone)
{
    ::testing::internal::CaptureStdout();
    w->loadExposureLatitude(TestSupport::SmallSampleBracket());
    ::testing::internal::GetCapturedStdout();
    CDocument* document = w->Document();
    ASSERT_TRUE(document->HasExposures());
    document->FinishMerge();
    QCoreApplication::processEvents();

    HDROperatorDockWidget* dock = w->m_pHDROperatorDock;
    const int method = dock->GetCurrentHDRAlgorithmIndex();
    int row = -1;
    HDRSlider* slider = FirstShownSlider(dock, method, &row);
    ASSERT_TRUE(slider);
    QSlider* bar = slider->Bar();
    bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 4);
    document->FinishMerge();
    QCoreApplication::processEvents();
    const int start = bar->value();
    QApplication::setActiveWindow(w);
    bar->setFocus();
    ASSERT_TRUE(bar->hasFocus());

    // The frame's look is set (the theme is there) and stays while the pictures come.
    QScrollArea* area = w->m_pImagePreview->m_pPreviewScrollArea;
    ASSERT_FALSE(area->styleSheet().isEmpty());
    ASSERT_FALSE(w->m_pImagePreview->m_bAmbientFrame);
    StyleChanges changes;
    area->installEventFilter(&changes);

    // Each merge notes its value; the loop turns between the notches.
    std::mutex mutex;
    std::vector<float> merged;
    CExposureSeries* series = document->Series();
    CDocument::SetMergeWorkerHookForTesting(
        [&]
        {
            const std::lock_guard<std::mutex> lock(mutex);
            merged.push_back(series->m_fParameters[row][0]);
        });
    const int pictures = w->m_pImagePreview->m_iSetPixmapCalls;
    QWindow* window = w->windowHandle();
    const QPoint local = bar->mapTo(w, bar->rect().center());
    const int notches = 6;
    for (int i = 0; i < notches; ++i)
    {
        QCoreApplication::postEvent(window, new QWheelEvent(QPointF(local), QPointF(bar->mapToGlobal(bar->rect().center())),
                                                            QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                            Qt::NoScrollPhase, false));
        QCoreApplication::processEvents();
        document->WaitForMerge();
        QCoreApplication::processEvents();
    }
    document->FinishMerge();
    QCoreApplication::processEvents();
    CDocument::SetMergeWorkerHookForTesting(nullptr);
    area->removeEventFilter(&changes);

    ASSERT_EQ(bar->value(), start + notches * bar->singleStep());
    const float last = slider->GetValueF();
    // A merge and a picture at every notch, the last one of the last value.
    EXPECT_EQ(merged.size(), static_cast<size_t>(notches));
    ASSERT_FALSE(merged.empty());
    EXPECT_EQ(merged.back(), last);
    EXPECT_EQ(w->m_pImagePreview->m_iSetPixmapCalls - pictures, notches);
    EXPECT_EQ(changes.count, 0);
    const QImage shown = w->m_pImagePreview->m_Pixmap.toImage();
    ASSERT_EQ(document->Merge(true), CDocument::EMerge::Merged);
    EXPECT_EQ(shown, series->CreatePixmap(-1, -1).convertToFormat(shown.format()));
}
} // namespace merge_dock_drag_test
