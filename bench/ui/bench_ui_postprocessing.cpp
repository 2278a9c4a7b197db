// The post-processing dock's interactive costs.
//
// BM_PickerRedraw: one redraw of a 262 x 262 picker display over a 1-megapixel preview (point and curve
// pickers; the curve is the costliest mode), against a peer that scales the same picture into a
// 262 x 262 image with Qt's smooth scaling. The target is under 5 ms per redraw. Reports the median ms
// of both, their ratio (ours / peer) and the 1-minute load average.
//
// BM_Catalogue: the dock's construction with one add-on description, the file named by the
// environment variable HALVERO_BENCH_DESCRIPTION or by --description=<path> on the command line
// (skipped without one), against parsing the same file into a DOM document.
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "bench_rounds.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "preview/HDRPositionPicker.h"

namespace
{
QString g_sDescription;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ui_postprocessing";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& peer)
{
    const double o = bench::Median(ours), p = bench::Median(peer);
    state.counters["ms"] = o * 1e3;
    state.counters["peer_ms"] = p * 1e3;
    state.counters["ratio"] = p > 0.0 ? o / p : 0.0;
    state.counters["load1"] = bench::LoadAverage();
}

// A 1-megapixel preview (1155 x 866) with a smooth gradient and some texture.
struct SPreview
{
    static constexpr unsigned kW = 1155, kH = 866;
    std::vector<uint16_t> pixels;
    QImage image;
    SPreview() : pixels(static_cast<size_t>(kW) * kH * 3), image(kW, kH, QImage::Format_RGB32)
    {
        for (unsigned y = 0; y < kH; ++y)
            for (unsigned x = 0; x < kW; ++x)
            {
                uint16_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 3];
                p[0] = static_cast<uint16_t>(x * 56);
                p[1] = static_cast<uint16_t>(y * 75);
                p[2] = static_cast<uint16_t>(((x ^ y) & 255) * 256);
                image.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(p[0] >> 8, p[1] >> 8, p[2] >> 8));
            }
    }
};

void BM_PickerRedraw(benchmark::State& state)
{
    App();
    static SPreview preview;
    CExposureSeries series;
    series.m_uiWidth = series.m_uiPreviewWidth = SPreview::kW;
    series.m_uiHeight = series.m_uiPreviewHeight = SPreview::kH;
    series.m_pusPreviewBuffer = preview.pixels.data();
    CDocument document;
    document.AdoptSeries(&series);

    const auto mode = state.range(0) == 0 ? HDRPositionPicker::ePoint : HDRPositionPicker::eCurve;
    HDRPositionPicker picker(mode, QStringLiteral("Bench"), nullptr, HDRPositionPicker::eGradation);
    if (mode == HDRPositionPicker::eCurve)
        picker.SetSplineMode(HDRPositionPicker::eGradation, 2);
    picker.setDocument(&document);
    picker.m_pDisplay->setFixedSize(262, 262);
    // Only a shown picker draws.
    picker.show();
    float x = 0.1f;
    const auto ours = [&]
    {
        x = x > 0.9f ? 0.1f : x + 0.01f;
        picker.SetPos(x, 0.5f, 0u);
        return bench::Timed([&] { picker.UpdateDisplay(); });
    };
    const auto peer = [&]
    {
        return bench::Timed(
            [&]
            {
                QImage out(262, 262, QImage::Format_ARGB32);
                QPainter p(&out);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRect(0, 0, 262, 262), preview.image);
            });
    };
    bench::WarmUp(peer, 0.3);
    bench::WarmUp(ours, 0.3);
    std::vector<double> oursTimes, peerTimes;
    bench::OursRoundsThenPeer(state, ours, peer, oursTimes, peerTimes);
    Report(state, oursTimes, peerTimes);
    state.counters["target_ms"] = 5.0;

    series.m_pusPreviewBuffer = nullptr;
    series.m_uiWidth = series.m_uiHeight = series.m_uiPreviewWidth = series.m_uiPreviewHeight = 0;
    document.TakeSeries();
}
BENCHMARK(BM_PickerRedraw)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

class CBenchHost : public QWidget, public IPostProcessingDockHost
{
public:
    QString AddonGetXmlName(int slot) const override
    {
        return slot == 0 ? QStringLiteral("bench.xml") : QString();
    }
    bool AddonIsValid(int slot) const override { return slot == 0; }
    QString PostProcessingUserDataFolder() const override { return folder; }
    QString folder;
};

void BM_Catalogue(benchmark::State& state)
{
    App();
    if (g_sDescription.isEmpty())
    {
        state.SkipWithError("no description: set HALVERO_BENCH_DESCRIPTION or pass --description=<path>");
        return;
    }
    QTemporaryDir home;
    CBenchHost host;
    host.folder = home.path() + QLatin1Char('/');
    QDir().mkpath(host.folder + QStringLiteral("Addons/xml"));
    if (!QFile::copy(g_sDescription, host.folder + QStringLiteral("Addons/xml/bench.xml")))
    {
        state.SkipWithError("the description cannot be read");
        return;
    }
    const auto ours = [&]
    {
        // The dock carries its catalogue's inline room (megabytes): on the heap, as the window makes it.
        return bench::Timed(
            [&] { std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"), &host); });
    };
    const auto peer = [&]
    {
        return bench::Timed(
            [&]
            {
                QFile file(g_sDescription);
                file.open(QIODevice::ReadOnly);
                QDomDocument doc;
                doc.setContent(&file);
            });
    };
    std::vector<double> oursTimes, peerTimes;
    bench::OursRoundsThenPeer(state, ours, peer, oursTimes, peerTimes);
    Report(state, oursTimes, peerTimes);
    state.counters["target_ms"] = 400.0;
}
BENCHMARK(BM_Catalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    // Our own option goes before the benchmark library sees the rest.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
    {
        const char* prefix = "--description=";
        if (i > 0 && std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            g_sDescription = QString::fromLocal8Bit(argv[i] + std::strlen(prefix));
        else
            rest.push_back(argv[i]);
    }
    if (g_sDescription.isEmpty())
        g_sDescription = qEnvironmentVariable("HALVERO_BENCH_DESCRIPTION");
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
