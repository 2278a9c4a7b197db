// One frame of the variants browser with its full wall: 512 landscape pictures of 400 x 266 in a view of
// 1728 x 864 (the view of a 1920-pixel-wide screen), thumbnails grown and labelled, the mouse over one.
// The peer is the bare drawing of the same 512 pictures into a frame of the same size with one painter
// (no labels, no hover, no pixmap), the least any such wall costs. The frame must stay below 16 ms, the
// browser's fastest refresh interval. Reports the median ms per frame of both, their ratio (ours /
// peer), whether the frame fits (1) and the 1-minute load average.
#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench_rounds.h"
#include "kit/support/HDRCursor.h"
#include "windows/browser/HDRAlgorithmBrowser.h"

namespace
{
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_browser";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication* made = new QApplication(argc, argv);
        // The program's cursors exist once an application object does.
        HDRCursor::Init();
        return made;
    }();
    return *app;
}

constexpr int kCount = 512;
constexpr int kWidth = 400;
constexpr int kHeight = 266;

void BM_BrowserFrame(benchmark::State& state)
{
    App();
    std::vector<std::vector<unsigned char>> pictures(kCount, std::vector<unsigned char>(size_t(kWidth) * kHeight * 3));
    for (int i = 0; i < kCount; ++i)
        for (size_t p = 0; p < pictures[i].size(); ++p)
            pictures[i][p] = static_cast<unsigned char>((p * 7 + size_t(i) * 13) & 0xFF);

    HDRAlgorithmBrowser browser(nullptr);
    browser.SetViewSize(1728, 864);
    browser.m_fFrameTime = 16.66f;
    QStringList labels;
    for (int i = 0; i < kCount; ++i)
    {
        browser.SetImageBufferPointer(pictures[i].data(), i, kWidth, kHeight);
        labels << QStringLiteral("Voreinstellung %1 (Natürlich)").arg(i + 1);
    }
    browser.m_slLabels = labels;
    browser.m_iCount = kCount;
    browser.m_pScrollArea->m_CurrentPos = QPoint(864, 432);
    // Grown in: every thumbnail at its full size.
    for (int i = 0; i < 60; ++i)
        browser.calcView();

    QImage peerFrame(1728, 864, QImage::Format_RGB32);
    const int cellWidth = 1728 / 32, cellHeight = 864 / 16;
    const auto peer = [&]
    {
        return bench::Timed(
            [&]
            {
                peerFrame.fill(Qt::darkGray);
                QPainter painter(&peerFrame);
                for (int k = 0; k < kCount; ++k)
                {
                    const QImage picture(pictures[k].data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888);
                    painter.drawImage(QRect((k % 32) * cellWidth + 2, (k / 32) * cellHeight + 6, cellWidth - 4,
                                            cellHeight - 12),
                                      picture);
                }
            });
    };
    const auto ours = [&] { return bench::Timed([&] { browser.calcView(); }); };

    bench::WarmUp(peer, 0.3);
    bench::WarmUp(ours, 0.3);
    std::vector<double> oursTimes, peerTimes;
    bench::AlternateRounds(state, ours, peer, oursTimes, peerTimes);
    const double oursMedian = bench::Median(oursTimes), peerMedian = bench::Median(peerTimes);
    state.counters["ms_per_frame"] = oursMedian * 1e3;
    state.counters["peer_ms_per_frame"] = peerMedian * 1e3;
    state.counters["ratio"] = peerMedian > 0.0 ? oursMedian / peerMedian : 0.0;
    state.counters["under_16ms"] = oursMedian * 1e3 < 16.0 ? 1.0 : 0.0;
    state.counters["load1"] = bench::LoadAverage();
}
BENCHMARK(BM_BrowserFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
} // namespace
