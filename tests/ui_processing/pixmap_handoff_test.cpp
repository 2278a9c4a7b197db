// The pixmap hand-off: on the GUI thread made at once, from workers made on the GUI thread while the
// worker waits, and requests of several workers kept apart.
#include <QAtomicInt>
#include <QCoreApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "services/HDRPixmapCreator.h"
#include "host/IHostServices.h"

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

// Counts the calls queued to the application object, which the GUI thread delivers: a worker's
// request is one of them.
class QueuedCallCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
        {
            ++calls;
            thread = QThread::currentThread();
        }
        return false;
    }
    std::atomic<int> calls{0};
    QThread* thread = nullptr;
};

// The hand-off needs the application's GUI thread only, no main window.
class PixmapHandOff : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        QCoreApplication::instance()->installEventFilter(&m_counter);
    }
    void TearDown() override
    {
        QCoreApplication::instance()->removeEventFilter(&m_counter);
        FreshHome::TearDown();
    }
    QueuedCallCounter m_counter;
};

TEST_F(PixmapHandOff, OnTheGuiThreadNoRequestAndNoWait)
{
    QImage image = Pattern(17, 9, 1);
    HDRPixmapCreator creator(&image);
    // A worker's request waits for a queued call; on the GUI thread there is none. (Not timed: a
    // loaded machine can take 5 ms for the pixmap alone.)
    EXPECT_EQ(m_counter.calls.load(), 0) << "no request, so no wait";
    EXPECT_EQ(creator.m_Pixmap.toImage().convertToFormat(QImage::Format_RGB32), image);
    QImage other = Pattern(5, 4, 2);
    creator.Create(&other);
    EXPECT_EQ(creator.m_Pixmap.size(), QSize(5, 4));
}

TEST_F(PixmapHandOff, FromAWorkerThePixmapIsMadeOnTheGuiThread)
{
    QThread* gui = QThread::currentThread();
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
    EXPECT_GE(m_counter.calls.load(), 1);
    EXPECT_EQ(m_counter.thread, gui);
    EXPECT_EQ(made, image);
}

TEST_F(PixmapHandOff, EightWorkersEachGetTheirOwnPictures)
{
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
