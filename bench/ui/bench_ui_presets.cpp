// Filling the preset gallery: every factory preset of the installation's settings folder rendered
// into its tile by the gallery's timer steps, over the street bracket's middle exposure at preview
// size (1155 x 866) as the current image.
//
// BM_GalleryFill: one fill of the whole gallery, step after step as the timer would run them (the
// 20 ms waits between steps are not counted). Reports the total and the longest step in ms, against
// a peer that renders the same presets into pictures of the tile size directly; "tick_budget_ms" is
// the target of a step: two tile renders (the peer's longest two) + 5 ms, and "tick_ratio" the longest
// step over it (at most 1). "ratio" is the total over the peer's total. With the 1-minute load.
//
// The factory folder can be named by HALVERO_BENCH_INSTALLATION (its "settings" folder is read).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "host/CAppPaths.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPostProcessingRender.h"
#include "bench_rounds.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"

namespace
{
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_presets";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The street bracket's middle exposure at preview size as 16-bit RGB.
std::vector<uint16_t> StreetPreview(int* w, int* h)
{
    QImage image(QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/DSC_0096.jpg"));
    if (image.isNull())
        return {};
    image = image.scaled(1155, 866, Qt::KeepAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    *w = image.width();
    *h = image.height();
    std::vector<uint16_t> pixels(static_cast<size_t>(*w) * *h * 3);
    for (int y = 0; y < *h; ++y)
    {
        const uchar* row = image.constScanLine(y);
        for (int i = 0; i < *w * 3; ++i)
            pixels[static_cast<size_t>(y) * *w * 3 + i] = static_cast<uint16_t>(row[i] * 257);
    }
    return pixels;
}

void BM_GalleryFill(benchmark::State& state)
{
    App();
    const QByteArray installation = qgetenv("HALVERO_BENCH_INSTALLATION");
    if (!installation.isEmpty())
        CAppPaths::SetInstallationFolder(QString::fromLocal8Bit(installation));
    if (QDir(HDRPresetsDockWidget::FactoryPresetFolder())
            .entryList({HDRPresetsDockWidget::FactoryPresetFilter()}, QDir::Files)
            .isEmpty())
    {
        state.SkipWithError("no factory presets in the installation's settings folder");
        return;
    }
    int w = 0, h = 0;
    std::vector<uint16_t> pixels = StreetPreview(&w, &h);
    if (pixels.empty())
    {
        state.SkipWithError("the street bracket is missing");
        return;
    }
    QTemporaryDir home;
    CAppPaths::SetHomeFolder(home.path());
    CExposureSeries series;
    series.m_uiWidth = series.m_uiPreviewWidth = static_cast<unsigned>(w);
    series.m_uiHeight = series.m_uiPreviewHeight = static_cast<unsigned>(h);
    series.m_pusPreviewBuffer = pixels.data();
    CDocument document;
    document.AdoptSeries(&series);

    auto* dock = new HDRPresetsDockWidget(QStringLiteral("Voreinstellungen"), nullptr, Qt::WindowFlags());
    dock->setDocument(&document);
    dock->show();
    QApplication::processEvents();

    std::vector<double> totals, longest, peerTotals, peerLongest;
    for (auto _ : state)
    {
        for (HDRPresetGroupBox* tile : dock->m_vPresetGroupBoxes)
            tile->m_bPreviewCalculated = false;
        double total = 0.0, most = 0.0;
        bool pending = true;
        while (pending)
        {
            const double t = bench::Timed([&] { QMetaObject::invokeMethod(dock, "createOnePreview", Qt::DirectConnection); });
            dock->m_PreviewTimer.stop();
            total += t;
            most = std::max(most, t);
            pending = std::any_of(dock->m_vPresetGroupBoxes.cbegin(), dock->m_vPresetGroupBoxes.cend(),
                                  [](const HDRPresetGroupBox* tile) { return !tile->m_bPreviewCalculated; });
        }
        totals.push_back(total);
        longest.push_back(most);
        state.SetIterationTime(total);
    }
    // The peer: each preset rendered straight into a picture of the tile's size.
    for (int64_t i = 0; i < state.iterations(); ++i)
    {
        std::vector<double> each;
        for (HDRPresetGroupBox* tile : dock->m_vPresetGroupBoxes)
        {
            CPostProcessingRender::SRequest request;
            request.pSource = pixels.data();
            request.sourceSize = QSize(w, h);
            request.targetSize = tile->m_pLabel->size();
            request.bPreview = true;
            request.pSeries = &series;
            request.bSampleBorder = false;
            each.push_back(bench::Timed([&] { CPostProcessingRender::Render(*tile->m_pPostProcessing, request); }));
        }
        std::sort(each.begin(), each.end());
        double sum = 0.0;
        for (double t : each)
            sum += t;
        peerTotals.push_back(sum);
        peerLongest.push_back(each.size() >= 2 ? each[each.size() - 1] + each[each.size() - 2] : sum);
    }
    const double budget = bench::Median(peerLongest) + 0.005;
    state.counters["presets"] = dock->m_vPresetGroupBoxes.size();
    state.counters["total_ms"] = bench::Median(totals) * 1e3;
    state.counters["longest_tick_ms"] = bench::Median(longest) * 1e3;
    state.counters["peer_total_ms"] = bench::Median(peerTotals) * 1e3;
    state.counters["ratio"] = bench::Median(peerTotals) > 0 ? bench::Median(totals) / bench::Median(peerTotals) : 0.0;
    state.counters["tick_budget_ms"] = budget * 1e3;
    state.counters["tick_ratio"] = bench::Median(longest) / budget;
    state.counters["load1"] = bench::LoadAverage();

    delete dock;
    series.m_pusPreviewBuffer = nullptr;
    series.m_uiWidth = series.m_uiHeight = series.m_uiPreviewWidth = series.m_uiPreviewHeight = 0;
    document.TakeSeries();
    CAppPaths::SetHomeFolder(QString());
    CAppPaths::SetInstallationFolder(QString());
}
BENCHMARK(BM_GalleryFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
