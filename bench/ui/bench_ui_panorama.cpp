// The panorama viewer's frame on a 24-megapixel all-round map (7000 x 3500): calcView projects it into
// the 1728 x 864 view a 1920 x 1080 screen gives and hands the picture to the view label. The peer is
// OpenCV's cv::remap of the same map into a view of that size through a map computed beforehand for
// the same camera (fixed-point, nearest sample, wrapped at the seam, 16-bit RGB out): it neither
// projects nor packs the pixels, so it is the lower bound of a frame. Argument: threads (the engine's
// pool and OpenCV's). Reports ms per view megapixel of both, their ratio (viewer / remap) and the
// 1-minute load average.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "bench_ui_app.h"
#include "kit/support/HDRCursor.h"
#include "windows/viewers/HDRPanoramaView.h"

namespace
{
constexpr int kPanoMapW = 7000, kPanoMapH = 3500, kPanoViewW = 1728, kPanoViewH = 864;

struct SPanoVec
{
    float x, y, z;
};

SPanoVec PanoRotate(const SPanoVec& c, float yaw, float pitch)
{
    const float ca = std::cos(yaw), sa = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    return SPanoVec{ca * c.x + sp * sa * c.y - cp * sa * c.z, -cp * c.y - sp * c.z,
                    sa * c.x - sp * ca * c.y + cp * ca * c.z};
}

// The source position of every view pixel for the camera (yaw, pitch, zoom): the viewer's projection.
void PanoMap(float yaw, float pitch, float zoom, cv::Mat* mapX, cv::Mat* mapY)
{
    mapX->create(kPanoViewH, kPanoViewW, CV_32FC1);
    mapY->create(kPanoViewH, kPanoViewW, CV_32FC1);
    const float hx = 1.0f / zoom, hy = 0.5f / zoom;
    const SPanoVec tl = PanoRotate({-hx, -hy, 0.7f}, yaw, pitch), tr = PanoRotate({hx, -hy, 0.7f}, yaw, pitch);
    const SPanoVec bl = PanoRotate({-hx, hy, 0.7f}, yaw, pitch), br = PanoRotate({hx, hy, 0.7f}, yaw, pitch);
    const auto lerp = [](const SPanoVec& a, const SPanoVec& b, float t)
    { return SPanoVec{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; };
    for (int r = 0; r < kPanoViewH; ++r)
        for (int c = 0; c < kPanoViewW; ++c)
        {
            const float tv = static_cast<float>(r) / kPanoViewH, tu = static_cast<float>(c) / kPanoViewW;
            const SPanoVec d = lerp(lerp(tl, bl, tv), lerp(tr, br, tv), tu);
            const float lon = std::atan2(d.z, d.x);
            const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            const float lat = std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.y / len)));
            mapX->at<float>(r, c) = kPanoMapW * (0.5f - lon / (2.0f * 3.1415927f));
            mapY->at<float>(r, c) = kPanoMapH * (0.5f - lat / 3.1415927f);
        }
}

void BM_PanoramaFrame(benchmark::State& state)
{
    bench::UiApp("bench_ui_panorama");
    // The program's application object makes the shared cursors; the viewer sets one of them.
    HDRCursor::SetAllToArrow();
    const int threads = static_cast<int>(state.range(0));
    MP_UI_SetIdealThreadCount(threads);
    cv::setNumThreads(threads);
    static std::vector<unsigned short> image = bench::NoiseImage(kPanoMapW, kPanoMapH, 9);
    bench::CBenchResultHost host(&image, kPanoMapW, kPanoMapH);

    HDRPanoramaView window(nullptr);
    window.SetHost(&host);
    window.m_iViewWidth = kPanoViewW;
    window.m_iViewHeight = kPanoViewH;
    window.m_pScrollArea->setFixedSize(kPanoViewW, kPanoViewH);
    window.m_pViewLabel->setFixedSize(kPanoViewW, kPanoViewH);
    // At its zoom target, so that the peer's map stays the viewer's camera but for the turn.
    window.m_fZoom = window.m_fZoomTarget;
    // A slow turn, as after a drag: every frame renders.
    const auto ours = [&]
    {
        window.m_fYawSpeed = 0.02f;
        const int before = window.m_iRenderCount;
        const double t = bench::Timed([&] { window.calcView(); });
        if (window.m_iRenderCount != before + 1)
            state.SkipWithError("the viewer did not render a frame");
        return t;
    };

    cv::Mat mapX, mapY, fixedXY, fixedFrac;
    PanoMap(window.m_fYaw, window.m_fPitch, window.m_fZoom, &mapX, &mapY);
    cv::convertMaps(mapX, mapY, fixedXY, fixedFrac, CV_16SC2, true);
    const cv::Mat src(kPanoMapH, kPanoMapW, CV_16UC3, image.data());
    cv::Mat dst(kPanoViewH, kPanoViewW, CV_16UC3);
    const auto peer = [&]
    {
        return bench::Timed([&] { cv::remap(src, dst, fixedXY, cv::noArray(), cv::INTER_NEAREST, cv::BORDER_WRAP); });
    };

    bench::OursThenPeer(state, static_cast<double>(kPanoViewW) * kPanoViewH / 1e6, ours, peer);
    cv::setNumThreads(-1);
}
} // namespace

BENCHMARK(BM_PanoramaFrame)->Arg(1)->Arg(8)->Iterations(30)->Unit(benchmark::kMillisecond)->UseManualTime();
