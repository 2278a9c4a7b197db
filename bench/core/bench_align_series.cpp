// Series alignment on a synthetic 3 x 24 MP bracket (-2, 0, +2 EV) whose outer frames are shifted by
// known amounts: the default alignment (shift, rotation, zoom, multi-pass, crop), the shift stage
// alone, and OpenCV's median threshold bitmap alignment on the same frames (8-bit, conversion not
// timed). Counters: the residual shift in pixels and the series size afterwards.
// align_image_stack (hugin-tools) runs on the same frames written as 16-bit TIFF, when installed.
#include "bench_scene.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <FreeImage.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

namespace
{
using bench::Hash;
using bench::Noise;
constexpr int kW = 6000, kH = 4000;

struct SFrame
{
    double ev;
    int dx, dy; // where the frame's content lies relative to the master
};
const SFrame kFrames[3] = {{-2.0, 9, -5}, {0.0, 0, 0}, {2.0, -6, 4}};

// Linear radiance 0.02 .. 0.24 at a scene point; blocks with sharp edges over value noise.
float Radiance(int x, int y)
{
    const int bx = (int)std::floor(x / 97.0f), by = (int)std::floor(y / 71.0f);
    const int fx = x - bx * 97, fy = y - by * 71;
    float s;
    if (Hash(bx, by, 13) > 0.5f && fx > 15 && fx < 70 && fy > 12 && fy < 50)
        s = Hash(bx, by, 14);
    else
        s = 0.5f * Noise((float)x, (float)y, 14.0f, 1) + 0.3f * Noise((float)x, (float)y, 61.0f, 2) +
            0.2f * Noise((float)x, (float)y, 300.0f, 3);
    return 0.02f + 0.22f * s;
}

unsigned short Sample(int x, int y, double ev)
{
    const double v = std::min(1.0, Radiance(x, y) * std::pow(2.0, ev));
    return (unsigned short)(v * 65535.0);
}

// The frames, rendered once: content of frame i at (x, y) is the scene at (x - dx, y - dy).
const std::vector<std::vector<unsigned short>>& Frames()
{
    static std::vector<std::vector<unsigned short>>* frames = []
    {
        MP_UI_Init("", (int)std::thread::hardware_concurrency());
        auto* f = new std::vector<std::vector<unsigned short>>(3);
        for (int i = 0; i < 3; ++i)
        {
            (*f)[i].resize((size_t)kW * kH * 3);
            std::vector<std::thread> threads;
            const int n = std::max(1u, std::thread::hardware_concurrency());
            for (int t = 0; t < n; ++t)
                threads.emplace_back(
                    [=]
                    {
                        for (int y = t; y < kH; y += n)
                            for (int x = 0; x < kW; ++x)
                            {
                                unsigned short* p = &(*f)[i][((size_t)y * kW + x) * 3];
                                p[0] = p[1] = p[2] =
                                    Sample(x - kFrames[i].dx, y - kFrames[i].dy, kFrames[i].ev);
                            }
                    });
            for (auto& th : threads)
                th.join();
        }
        return f;
    }();
    return *frames;
}

CExposureSeries* MakeSeries()
{
    const auto& frames = Frames();
    auto* s = new CExposureSeries();
    s->m_uiWidth = kW;
    s->m_uiHeight = kH;
    s->m_uiPreviewWidth = kW / 4;
    s->m_uiPreviewHeight = kH / 4;
    for (int i = 0; i < 3; ++i)
    {
        auto* e = new CExposure();
        e->m_uiWidth = kW;
        e->m_uiHeight = kH;
        e->m_uiPreviewWidth = kW / 4;
        e->m_uiPreviewHeight = kH / 4;
        if (!e->CreateBuffer())
            std::abort();
        std::copy(frames[i].begin(), frames[i].end(), e->m_pusBuffer);
        e->m_strFileName = QStringLiteral("frame%1.tif").arg(i);
        if (i == 1)
        {
            e->m_bMaster = true;
            s->m_pMaster = e;
        }
        s->m_vecExposures.append(e);
    }
    return s;
}

// Where the cut series' master sits in the original: the master is never changed, only cut.
bool FindCut(const CExposureSeries* s, int* ox, int* oy)
{
    const auto& master = Frames()[1];
    const CExposure* m = s->m_pMaster;
    const int w = (int)m->m_uiWidth, h = (int)m->m_uiHeight;
    for (int y0 = 0; y0 + h <= kH && y0 < 200; ++y0)
        for (int x0 = 0; x0 + w <= kW && x0 < 200; ++x0)
        {
            bool same = true;
            for (int y : {0, h / 2, h - 1})
                same = same && std::equal(m->m_pusBuffer + (size_t)y * w * 3,
                                          m->m_pusBuffer + (size_t)(y + 1) * w * 3,
                                          master.begin() + ((size_t)(y + y0) * kW + x0) * 3);
            if (same)
            {
                *ox = x0;
                *oy = y0;
                return true;
            }
        }
    return false;
}

// Largest distance, over the outer frames, from the offset at which a central 512 x 512 patch
// fits the unshifted scene best (searched within +-4 px) to no offset.
double Residual(const CExposureSeries* s)
{
    int ox = 0, oy = 0;
    if (!FindCut(s, &ox, &oy))
        return 99.0;
    double worst = 0;
    for (int i : {0, 2})
    {
        const CExposure* e = s->m_vecExposures[i];
        const int w = (int)e->m_uiWidth, h = (int)e->m_uiHeight;
        const int px = w / 2 - 256, py = h / 2 - 256;
        double best = 1e30;
        int bx = 0, by = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
            {
                double sum = 0;
                for (int y = py; y < py + 512; y += 2)
                    for (int x = px; x < px + 512; x += 2)
                        sum += std::fabs((double)e->m_pusBuffer[((size_t)y * w + x) * 3 + 1] -
                                         Sample(x + ox + dx, y + oy + dy, kFrames[i].ev));
                if (sum < best)
                {
                    best = sum;
                    bx = dx;
                    by = dy;
                }
            }
        worst = std::max(worst, std::sqrt((double)(bx * bx + by * by)));
    }
    return worst;
}

void RunAlign(benchmark::State& state, bool defaults)
{
    DocumentSettings()->SetRawDev(SRawDevSettings::WindowDefaults());
    Frames();
    double residual = 0;
    int w = 0, h = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        CExposureSeries* s = MakeSeries();
        state.ResumeTiming();
        if (defaults)
            s->Align(2, true, true, true, false, false, 0.5f, 0.5f, true, 6, true, nullptr);
        else
            s->Align(1, true, false, false, false, false, 0.5f, 0.5f, false, 6, false, nullptr);
        state.PauseTiming();
        residual = Residual(s);
        w = (int)s->m_uiWidth;
        h = (int)s->m_uiHeight;
        delete s;
        HeadlessHostServices()->Clear();
        state.ResumeTiming();
    }
    state.counters["residual_px"] = residual;
    state.counters["width"] = w;
    state.counters["height"] = h;
}

void BM_SeriesDefaultAlignment(benchmark::State& state)
{
    RunAlign(state, true);
}
BENCHMARK(BM_SeriesDefaultAlignment)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SeriesShiftStage(benchmark::State& state)
{
    RunAlign(state, false);
}
BENCHMARK(BM_SeriesShiftStage)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// OpenCV aligns all three frames to the middle one (shift search and shift applied), 8-bit colour.
void BM_OpenCV_AlignMTB(benchmark::State& state)
{
    const auto& frames = Frames();
    std::vector<cv::Mat> src;
    for (const auto& f : frames)
    {
        cv::Mat m(kH, kW, CV_8UC3);
        for (size_t i = 0; i < (size_t)kW * kH * 3; ++i)
            m.data[i] = (unsigned char)(f[i] >> 8);
        src.push_back(m);
    }
    cv::Ptr<cv::AlignMTB> mtb = cv::createAlignMTB();
    std::vector<cv::Mat> dst;
    for (auto _ : state)
        mtb->process(src, dst);
    // The shift that brings each outer frame onto the master, against the known one.
    cv::Mat g0, g1;
    cv::cvtColor(src[1], g0, cv::COLOR_RGB2GRAY);
    double worst = 0;
    for (int i : {0, 2})
    {
        cv::cvtColor(src[i], g1, cv::COLOR_RGB2GRAY);
        const cv::Point p = mtb->calculateShift(g0, g1);
        worst = std::max(worst, std::hypot(p.x + kFrames[i].dx, p.y + kFrames[i].dy));
    }
    state.counters["residual_px"] = worst;
}
BENCHMARK(BM_OpenCV_AlignMTB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The frames as 16-bit TIFF files in a temporary folder, written once (not timed).
const QTemporaryDir& TiffFolder()
{
    static QTemporaryDir* dir = []
    {
        auto* d = new QTemporaryDir();
        const auto& frames = Frames();
        for (int i = 0; i < 3; ++i)
        {
            FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, kW, kH);
            if (!b)
                std::abort();
            for (int y = 0; y < kH; ++y) // FreeImage stores the bottom row first
                std::copy_n(&frames[i][(size_t)y * kW * 3], (size_t)kW * 3,
                            reinterpret_cast<unsigned short*>(FreeImage_GetScanLine(b, kH - 1 - y)));
            const QByteArray path = d->filePath(QStringLiteral("frame%1.tif").arg(i)).toLocal8Bit();
            if (!FreeImage_Save(FIF_TIFF, b, path.constData(), TIFF_NONE))
                std::abort();
            FreeImage_Unload(b);
        }
        return d;
    }();
    return *dir;
}

// align_image_stack with its defaults on the same frames as TIFF, writing the remapped frames;
// its reference is the first file, so the master goes first.
void BM_AlignImageStack(benchmark::State& state)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("align_image_stack"));
    if (exe.isEmpty())
    {
        state.SkipWithError("align_image_stack (hugin-tools) is not installed: not compared");
        return;
    }
    const QTemporaryDir& dir = TiffFolder();
    const QStringList args = {QStringLiteral("-a"), dir.filePath(QStringLiteral("aligned_")),
                              dir.filePath(QStringLiteral("frame1.tif")), dir.filePath(QStringLiteral("frame0.tif")),
                              dir.filePath(QStringLiteral("frame2.tif"))};
    for (auto _ : state)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(exe, args);
        p.waitForStarted(30000);
        p.waitForFinished(-1);
        const QByteArray log = p.readAll();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        {
            std::printf("%s\n", log.constData());
            state.SkipWithError("align_image_stack failed");
            return;
        }
    }
}
BENCHMARK(BM_AlignImageStack)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
} // namespace
