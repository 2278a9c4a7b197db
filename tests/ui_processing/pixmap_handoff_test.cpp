// The pixmap hand-off: on the GUI thread made at once, from workers made on the GUI thread while the
// worker waits, and requests of several workers kept apart.
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "app/HDRPixmapCreator.h"
#include "IHostServices.h"

namespace
{
QImage Pattern(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 13 + seed * 3) & 255, (x + y + seed) & 255));
    return image;
}

// The hand-off reads nothing of the window but its signal: one window serves the suite, and each
// test's connections end with the test (their context object is the test's own).
class PixmapHandOff : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    static HDRMainWindow* Window() { return s_window.Get(); }
    QObject m_scope;
    static CSharedWindow s_window;
};
CSharedWindow PixmapHandOff::s_window;

TEST_F(PixmapHandOff, OnTheGuiThreadNoSignalAndNoWait)
{
    HDRMainWindow* w = Window();
    int emitted = 0;
    QObject::connect(w, &HDRMainWindow::CreatePixmapThreadSafeSignal, &m_scope, [&] { ++emitted; });
    QImage image = Pattern(17, 9, 1);
    HDRPixmapCreator creator(&image);
    // A worker's request waits only after the signal; on the GUI thread there is neither. (Not
    // timed: a loaded machine can take 5 ms for the pixmap alone.)
    EXPECT_EQ(emitted, 0) << "no request, so no wait";
    EXPECT_EQ(creator.m_Pixmap.toImage().convertToFormat(QImage::Format_RGB32), image);
    QImage other = Pattern(5, 4, 2);
    creator.Create(&other);
    EXPECT_EQ(creator.m_Pixmap.size(), QSize(5, 4));
}

TEST_F(PixmapHandOff, FromAWorkerThePixmapIsMadeOnTheGuiThread)
{
    HDRMainWindow* w = Window();
    QThread* gui = QThread::currentThread();
    QThread* madeOn = nullptr;
    QObject::connect(w, &HDRMainWindow::CreatePixmapThreadSafeSignal, &m_scope, [&] { madeOn = QThread::currentThread(); },
                     Qt::QueuedConnection);
    QImage image = Pattern(31, 12, 5);
    QImage made;
    std::atomic<bool> done{false};
    QThread* worker = QThread::create(
        [&]
        {
            HDRPixmapCreator creator(&image);
            made = creator.m_Pixmap.toImage().convertToFormat(QImage::Format_RGB32);
            done = true;
        });
    worker->start();
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker->wait();
    delete worker;
    ASSERT_TRUE(done);
    EXPECT_EQ(madeOn, gui);
    EXPECT_EQ(made, image);
}

TEST_F(PixmapHandOff, EightWorkersEachGetTheirOwnPictures)
{
    ASSERT_TRUE(Window());
    constexpr int kWorkers = 8;
    constexpr int kRequests = 50;
    QAtomicInt wrong = 0;
    QAtomicInt finished = 0;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    std::vector<QThread*> workers;
    for (int k = 0; k < kWorkers; ++k)
    {
        workers.push_back(QThread::create(
            [&, k]
            {
                for (int r = 0; r < kRequests; ++r)
                {
                    QImage image = Pattern(3 + k, 2 + (r % 5), k * 100 + r);
                    HDRPixmapCreator creator(&image);
                    if (creator.m_Pixmap.toImage().convertToFormat(QImage::Format_RGB32) != image)
                        wrong.fetchAndAddRelaxed(1);
                }
                finished.fetchAndAddRelaxed(1);
            }));
        workers.back()->start();
    }
    QElapsedTimer t;
    t.start();
    while (finished.loadRelaxed() < kWorkers && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (QThread* worker : workers)
    {
        worker->wait();
        delete worker;
    }
    EXPECT_EQ(finished.loadRelaxed(), kWorkers);
    EXPECT_EQ(wrong.loadRelaxed(), 0);
    EXPECT_GT(ticks, 0) << "the GUI timer kept running";
}
} // namespace
