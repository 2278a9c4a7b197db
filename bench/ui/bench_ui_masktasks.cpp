// The selective painter's geometric tasks at 24 megapixels: a turn to the right of a mask container
// as the painter holds it (35 masks, 4 of them occupied) and of its image container (one composite
// picture occupied). The per-buffer turn of an occupied mask runs against OpenCV's cv::rotate
// (CV_16UC1, 90 degrees clockwise) on the same mask in the same run ("ratio", ours / OpenCV's, to be
// within 2); a blank mask's re-creation against allocating its block ("ratio", ours / allocation, to
// be at most about 1). "load1" is the one-minute load average when the figures were taken.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <new>

#include <opencv2/core.hpp>

#include "MP_calc.h"
#include "bench_rounds.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"

namespace
{
constexpr int kW = 6000, kH = 4000;
constexpr double kMP = static_cast<double>(kW) * kH / 1e6;
using D = CSePa_MaskDescription;

void StartEngine()
{
    static const bool started = []
    {
        MP_UI_Init("", 1);
        return true;
    }();
    (void)started;
}

void FillMask(CSePa_MaskBuffer& m, unsigned seed)
{
    unsigned short* p = m.Data();
    for (std::uint64_t i = 0; i < m.SampleCount(); ++i)
        p[i] = static_cast<unsigned short>((i * 2654435761u + seed) >> 7);
    m.SetOccupied(true);
}

// Exposes the per-buffer task of the container for a single mask.
class CBenchMasks : public CSePa_MaskContainer
{
public:
    CBenchMasks() : CSePa_MaskContainer(nullptr) {}
    void Task(ETask task, CSePa_MaskBuffer& work, CSePa_MaskBuffer& buffer)
    {
        CSePa_BufferContainer<CSePa_MaskBuffer>::tPerformTask(task, Helper::CRect(), work, buffer);
    }
};

void BM_OccupiedMaskRotateRight(benchmark::State& state)
{
    StartEngine();
    CBenchMasks masks;
    CSePa_MaskBuffer mask(SSePa_ParamBase::eNONE, 0), work(SSePa_ParamBase::eNONE, 1);
    mask.Create(Helper::CSize(kW, kH));
    FillMask(mask, 1);
    work.Create(Helper::CSize(kH, kW));
    cv::Mat src(kH, kW, CV_16UC1), dst;
    std::memcpy(src.data, mask.Data(), static_cast<size_t>(kW) * kH * 2);
    // Each round turns the mask once; its size alternates, and so does the work buffer's.
    auto ours = [&]
    {
        work.Create(Helper::CSize(mask.Height(), mask.Width()));
        return bench::Timed([&] { masks.Task(CSePa_MaskContainer::eROTATE_RIGHT, work, mask); });
    };
    auto peer = [&] { return bench::Timed([&] { cv::rotate(src, dst, cv::ROTATE_90_CLOCKWISE); }); };
    bench::OursThenPeer(state, kMP, ours, peer);
}

void BM_BlankMaskRecreation(benchmark::State& state)
{
    StartEngine();
    CBenchMasks masks;
    CSePa_MaskBuffer mask(SSePa_ParamBase::eNONE, 0), work(SSePa_ParamBase::eNONE, 1);
    mask.Create(Helper::CSize(kW, kH));
    work.Create(Helper::CSize(kH, kW));
    auto ours = [&]
    {
        work.Create(Helper::CSize(mask.Height(), mask.Width()));
        return bench::Timed([&] { masks.Task(CSePa_MaskContainer::eROTATE_RIGHT, work, mask); });
    };
    // The peer: what any re-creation costs at least, a fresh zero-filled block of the mask's size.
    auto peer = [&]
    {
        return bench::Timed(
            [&]
            {
                std::unique_ptr<unsigned short[]> block(new unsigned short[static_cast<size_t>(kW) * kH]);
                std::memset(block.get(), 0, static_cast<size_t>(kW) * kH * 2);
                benchmark::DoNotOptimize(block.get());
            });
    };
    bench::OursThenPeer(state, kMP, ours, peer);
}

// The whole painter: both containers turned as the window turns them, masks first.
void BM_ContainersRotateRight(benchmark::State& state)
{
    StartEngine();
    CSePa_MaskContainer masks(nullptr);
    CSePa_ImageContainer images(nullptr);
    masks.tCreateMasks(Helper::CSize(kW, kH));
    images.tCreateImages(Helper::CSize(kW, kH));
    for (unsigned i : {0u, 5u, 11u})
        FillMask(*masks.AccessMask(D(D::eSTANDARD, i)), i);
    FillMask(*masks.AccessMask(D(D::eTEXTURE, 7u)), 7);
    images.AccessCompositeImage(1)->SetOccupied(true);
    cv::Mat src(kH, kW, CV_16UC1, masks.AccessMask(D(D::eSTANDARD, 0u))->Data()), dst;
    cv::Mat copy = src.clone();
    auto ours = [&]
    {
        return bench::Timed(
            [&]
            {
                masks.tRotateRight();
                images.tRotateRight();
            });
    };
    // Four mask turns and one picture turn of OpenCV: what the occupied buffers need at the least.
    cv::Mat rgb(kH, kW, CV_16UC3, cv::Scalar(1, 2, 3)), rgbOut;
    auto peer = [&]
    {
        return bench::Timed(
            [&]
            {
                for (int i = 0; i < 4; ++i)
                    cv::rotate(copy, dst, cv::ROTATE_90_CLOCKWISE);
                cv::rotate(rgb, rgbOut, cv::ROTATE_90_CLOCKWISE);
            });
    };
    bench::OursThenPeer(state, kMP, ours, peer);
    state.counters["masks"] = 35;
    state.counters["occupied"] = 4;
}
} // namespace

BENCHMARK(BM_OccupiedMaskRotateRight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BlankMaskRecreation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ContainersRotateRight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
