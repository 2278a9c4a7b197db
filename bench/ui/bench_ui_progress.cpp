// Progress reports: without a service (what every kernel stripe pays), with a service while four
// workers and the GUI thread report, against a bare processEvents call; and resolving the full sheet.
#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kit/HDRProgressThread.h"
#include "theme/HDRTheme.h"
#include "runtime/kernelthreads.h"

namespace
{
// Builds the application on the first call and returns that same object afterwards. QApplication
// keeps references to argc and argv for its whole life, so both are static, and the object is
// never deleted.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_progress";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []
    {
        // Qt reads the platform name in the constructor, so the variable has to be set before it
        // runs.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_BareProcessEvents(benchmark::State& state)
{
    App();
    for (auto _ : state)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
BENCHMARK(BM_BareProcessEvents);

void BM_KernelReportWithoutService(benchmark::State& state)
{
    App();
    // Routes the kernel's reports into the progress code for this run only; the sink is taken out
    // again after the loop so that later benchmarks start without it.
    MP::SetProgressSink(HDRProgressSink);
    float p = 0.0f;
    for (auto _ : state)
    {
        C_AddMessage(3, p);
        // Tested before adding, so p may end up to one step above 1 before it restarts at 0.
        p = p < 1.0f ? p + 0.001f : 0.0f;
    }
    MP::SetProgressSink(nullptr);
}
BENCHMARK(BM_KernelReportWithoutService);

void BM_ReportsWithServiceAndFourWorkers(benchmark::State& state)
{
    App();
    // Declared before the workers and so destroyed after them; they are joined below while it
    // still exists.
    HDRProgressThread service(2, 100000);
    HDRProgressThread::OpenCategory(1, false);
    HDRProgressThread::OpenCategory(2, true);
    std::atomic<bool> stop{false};
    std::atomic<long> workerReports{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back(
            [&]
            {
                float p = 0.0f;
                while (!stop.load(std::memory_order_relaxed))
                {
                    HDRProgressThread::AddMessage(2, p);
                    p = p < 1.0f ? p + 0.0001f : 0.0f;
                    workerReports.fetch_add(1, std::memory_order_relaxed);
                }
            });
    float p = 0.0f;
    for (auto _ : state)
    {
        HDRProgressThread::AddMessage(1, p);
        p = p < 1.0f ? p + 0.0001f : 0.0f;
    }
    // The flag only ends the loops. The joins make the count read below final, and destroying a
    // thread still joinable would terminate the program.
    stop = true;
    for (std::thread& t : workers)
        t.join();
    state.counters["worker_reports"] = benchmark::Counter(static_cast<double>(workerReports.load()),
                                                          benchmark::Counter::kIsRate);
}
// Wall time also counts what the reporting thread spends waiting, and it is the divisor of the
// worker rate.
BENCHMARK(BM_ReportsWithServiceAndFourWorkers)->UseRealTime();

void BM_ResolveFullSheet(benchmark::State& state)
{
    App();
    QFile file(QStringLiteral(":/styles/style_flat.css"));
    const QString sheet = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    Theme::SThemeState theme;
    for (auto _ : state)
        benchmark::DoNotOptimize(Theme::ReplaceStyleSheetCodes(theme, sheet));
    // An unopened resource leaves the sheet empty and the loop still runs, so the label marks that
    // timing as meaningless.
    state.SetLabel(sheet.isEmpty() ? "sheet missing" : "");
}
BENCHMARK(BM_ResolveFullSheet);
} // namespace
