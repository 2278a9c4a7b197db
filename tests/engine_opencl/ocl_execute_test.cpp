// Kernel execution on PoCL's CPU device: where a run goes, whole runs, stripes, chains kept on the
// device, launches and the fallbacks to the processor. A device run is proven by "OCL_CPU" in the log
// line and by the launch counter, never by matching pixels alone.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_params.h"
#include "runtime/kernelthreads.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

using ocltest::Captured;

namespace
{
const char* const kReExpose = "MP_calcPixelReExposePicture";
const char* const kColorSpace = "MP_calcPixelColorSpaceConversion";

typedef std::vector<unsigned short> Image;

Image Noise(unsigned width, unsigned height, uint32_t seed)
{
    Image image((size_t)width * height * 3);
    for (unsigned short& s : image)
    {
        seed = seed * 1664525u + 1013904223u;
        s = (unsigned short)(seed >> 16);
    }
    return image;
}

MP_Params ReExposeParams(float from, float to)
{
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.loopstep = 1;
    params.previewscalingfactor = 1.0f;
    params.kernel_exponent = 1.0f;
    params.p[0][0] = from;
    params.p[1][0] = to;
    return params;
}

// sRGB (D50) to XYZ and back, three decimals: enough for a conversion that moves every channel.
MP_Params ColorSpaceParams()
{
    MP_Params params = ReExposeParams(0.0f, 0.0f);
    const float toXyz[9] = {0.436f, 0.385f, 0.143f, 0.222f, 0.717f, 0.061f, 0.014f, 0.097f, 0.714f};
    const float toRgb[9] = {3.134f, -1.617f, -0.491f, -0.979f, 1.916f, 0.033f, 0.072f, -0.229f, 1.405f};
    for (int k = 0; k < 9; ++k)
    {
        params.p[3][k] = toXyz[k];
        params.p[4][k] = toRgb[k];
    }
    return params;
}

float* F(Image& image)
{
    return reinterpret_cast<float*>(image.data());
}

struct RunResult
{
    int result = 0;
    std::string log;
    uint64_t launches = 0;
};

RunResult Execute(const char* name, unsigned width, unsigned height, Image& src, Image& dst, MP_Params params,
                  bool upload = true, bool readBack = true, int category = -1, MP_Params* used = nullptr)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    RunResult run;
    const uint64_t before = m->getLaunchCount();
    run.log = Captured(
        [&]
        {
            run.result = m->executeKernel(name, width, height, F(src), F(dst), 6, 6, &params, category, 0.0f,
                                          1.0f, upload, readBack);
        });
    run.launches = m->getLaunchCount() - before;
    if (used)
        *used = params;
    return run;
}

// The processor's result, straight from the dispatcher with the block the execution layer prepares.
Image OnCpu(const char* name, unsigned width, unsigned height, const Image& src, MP_Params params)
{
    Image in = src, out = src;
    MP_UI_SetCalcForceMode(1);
    OpenCLManager* m = OpenCLManager::getInstance();
    Captured([&] { m->executeKernel(name, width, height, F(in), F(out), 6, 6, &params, -1, 0.0f, 0.0f); });
    MP_UI_SetCalcForceMode(0);
    return out;
}

class OclExecute : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ocltest::DeviceReady());
        m_size2 = MP_UI_GetMaxMemAllocSize(2);
        MP_UI_SetCalcForceMode(0);
        MP_UI_SetIsCalculatingCancelRequest(0);
    }
    void TearDown() override
    {
        MP_UI_SetMaxMemAllocSize(2, m_size2);
        MP_UI_SetMaxMemAllocSize(3, 0.0);
        MP_UI_SetCalcForceMode(0);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP_UI_SetPixelPerKernelPack(8192);
        MP::SetProgressSink(nullptr);
    }
    double m_size2 = 0.0;
};

// The whole output is one log line "%11.4f ms " + tail.
bool HasLine(const std::string& log, const std::string& tail)
{
    const std::string end = " ms " + tail + "\r\n";
    if (log.size() < end.size() + 11 || log.compare(log.size() - end.size(), end.size(), end) != 0)
        return false;
    const std::string number = log.substr(0, log.size() - end.size());
    const size_t first = number.find_first_not_of(' ');
    if (first == std::string::npos || number.size() - number.find('.') != 5)
        return false;
    return number.find_first_not_of("0123456789.", first) == std::string::npos;
}
} // namespace

TEST_F(OclExecute, WholeRunOnTheDeviceLogsItsModeAndLaunches)
{
    Image src = Noise(64, 48, 1), dst(src.size(), 7);
    const RunResult run = Execute(kReExpose, 64, 48, src, dst, ReExposeParams(0.5f, 0.75f));
    EXPECT_EQ(0, run.result);
    EXPECT_TRUE(HasLine(run.log, "MP_calcPixelReExposePicture/OCL_CPU/komplett(1,500),Err:0")) << run.log;
    EXPECT_EQ(1u, run.launches);
    EXPECT_NE(Image(src.size(), 7), dst);
    EXPECT_FALSE(OpenCLManager::getInstance()->hasKeptResult());
}

TEST_F(OclExecute, CancelAtEntryReturnsAtOnceWithoutALine)
{
    Image src = Noise(16, 16, 2), dst(src.size(), 7);
    MP_UI_SetIsCalculatingCancelRequest(1);
    const RunResult run = Execute(kReExpose, 16, 16, src, dst, ReExposeParams(0.5f, 0.75f));
    EXPECT_EQ(0, run.result);
    EXPECT_EQ("", run.log);
    EXPECT_EQ(Image(src.size(), 7), dst);
}

TEST_F(OclExecute, NullBufferGoesToTheDispatcher)
{
    Image src = Noise(16, 16, 3);
    MP_Params params = ReExposeParams(0.5f, 0.75f);
    OpenCLManager* m = OpenCLManager::getInstance();
    int result = 0;
    const std::string log = Captured(
        [&]
        { result = m->executeKernel(kReExpose, 16, 16, F(src), nullptr, 6, 6, &params, -1, 0.0f, 0.0f); });
    EXPECT_EQ(-2, result);
    EXPECT_TRUE(HasLine(log, "MP_calcPixelReExposePicture/CPU/komplett(1,500),Err:-2")) << log;
}

// The mode choice: the device whose size exceeds the bytes, the GPU when both fit, nothing above the
// pixel limit unless forced, never for a CPU-only kernel.
TEST_F(OclExecute, ModeChoiceTable)
{
    struct Case
    {
        double size2, size3;
        unsigned width, height;
        int force;
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {0.0, 0.0, 100, 100, 0, kReExpose, 1},
        {1e6, 0.0, 100, 100, 0, kReExpose, 2},
        {1e6, 1e6, 100, 100, 0, kReExpose, 3},
        {1e6, 5e5, 100, 100, 0, kReExpose, 2},
        {5e5, 1e6, 100, 100, 0, kReExpose, 3},
        {1e6, 1e6, 100, 100, 1, kReExpose, 1},
        {1e6, 1e6, 100, 100, 0, "MP_calcPixelSharpen", 1},
        {1e6, 1e6, 100, 100, 2, "MP_calcPixelSharpen", 1},
        {1e18, 1e18, 715827882u, 1, 0, kReExpose, 3},
        {1e18, 1e18, 715827883u, 1, 0, kReExpose, 1},
        {1e18, 1e18, 715827883u, 1, 2, kReExpose, 2},
    };
    for (const Case& c : cases)
    {
        MP_UI_SetMaxMemAllocSize(2, c.size2);
        MP_UI_SetMaxMemAllocSize(3, c.size3);
        MP_UI_SetCalcForceMode(c.force);
        EXPECT_EQ(c.expected, OpenCLManager::chooseCalcMode(c.name, c.width, c.height, 999999.0))
            << c.name << " " << c.size2 << " " << c.size3 << " " << c.width << " force " << c.force;
    }
}

// 1200 rows with room for a stripe but not for the image: three stripes, identical to the whole run.
TEST_F(OclExecute, StripeRunMatchesTheWholeRun)
{
    const unsigned w = 40, h = 1200;
    Image src = Noise(w, h, 4);
    Image whole = src;
    const RunResult wholeRun = Execute(kReExpose, w, h, whole, whole, ReExposeParams(0.3f, 0.8f));
    ASSERT_NE(std::string::npos, wholeRun.log.find("/OCL_CPU/komplett")) << wholeRun.log;

    MP_UI_SetMaxMemAllocSize(2, 12.0 * w * 600); // a stripe of 502 rows fits, 1200 rows do not
    Image striped = src;
    MP_Params used;
    const RunResult run =
        Execute(kReExpose, w, h, striped, striped, ReExposeParams(0.3f, 0.8f), true, true, -1, &used);
    EXPECT_EQ(0, run.result);
    EXPECT_TRUE(HasLine(run.log, "MP_calcPixelReExposePicture/OCL_CPU/zerlegt(1,500),Err:0")) << run.log;
    EXPECT_EQ(3u, run.launches);
    EXPECT_EQ(1000 - 1, used.y_offset); // the last stripe's upload starts r rows above row 1000
    EXPECT_EQ(whole, striped);
}

// height r + 499 runs whole (here on the processor: the image does not fit), r + 500 in stripes. With
// the quality factor 4 the radius is 4 while the memory estimate uses the unscaled size 1, so a stripe
// of 502 rows fits where 503 rows do not.
TEST_F(OclExecute, StripesStartAtRadiusPlus500Rows)
{
    const unsigned w = 16;
    const float quality = MP_UI_GetCalculationQuality();
    MP_UI_SetCalculationQuality(4.0f);
    MP_UI_SetMaxMemAllocSize(2, 12.0 * w * 503);
    for (unsigned h : {503u, 504u})
    {
        Image src = Noise(w, h, 5), dst = src;
        const RunResult run = Execute(kReExpose, w, h, src, dst, ReExposeParams(0.5f, 0.6f));
        EXPECT_EQ(0, run.result);
        const char* expected = h == 503 ? "MP_calcPixelReExposePicture/CPU/komplett(4,500),Err:0"
                                        : "MP_calcPixelReExposePicture/OCL_CPU/zerlegt(4,500),Err:0";
        EXPECT_TRUE(HasLine(run.log, expected)) << h << ": " << run.log;
    }
    MP_UI_SetCalculationQuality(quality);
}

// Cancelled from the progress report after the first stripe: the scratch buffer holds only finished
// stripes, so dst stays as it was.
TEST_F(OclExecute, CancelDuringStripesLeavesDestinationUntouched)
{
    const unsigned w = 16, h = 1200;
    MP_UI_SetMaxMemAllocSize(2, 12.0 * w * 600);
    MP::SetProgressSink([](unsigned, float) { MP_UI_SetIsCalculatingCancelRequest(1); });
    Image src = Noise(w, h, 6), dst(src.size(), 7);
    const RunResult run = Execute(kReExpose, w, h, src, dst, ReExposeParams(0.5f, 0.9f), true, true, 0);
    EXPECT_EQ(0, run.result);
    EXPECT_EQ(1u, run.launches);
    EXPECT_EQ(Image(src.size(), 7), dst);
    EXPECT_NE(std::string::npos, run.log.find("/OCL_CPU/zerlegt(1,500),Err:0")) << run.log;
}

// A chain: the first call leaves its result on the device, the second reads it there and delivers
// the result of both kernels.
TEST_F(OclExecute, ChainKeptOnTheDeviceDeliversBothKernels)
{
    const unsigned w = 48, h = 32;
    const Image src = Noise(w, h, 7);
    Image expected = src;
    Execute(kReExpose, w, h, expected, expected, ReExposeParams(0.5f, 0.8f));
    Execute(kColorSpace, w, h, expected, expected, ColorSpaceParams());

    Image a = src, firstDst(src.size(), 7);
    const RunResult first = Execute(kReExpose, w, h, a, firstDst, ReExposeParams(0.5f, 0.8f), true, false);
    EXPECT_EQ(0, first.result);
    EXPECT_NE(std::string::npos, first.log.find("/OCL_CPU/komplett")) << first.log;
    EXPECT_EQ(Image(src.size(), 7), firstDst); // nothing read back yet
    EXPECT_TRUE(OpenCLManager::getInstance()->hasKeptResult());

    Image out(src.size(), 7);
    const RunResult second = Execute(kColorSpace, w, h, a, out, ColorSpaceParams(), false, true);
    EXPECT_EQ(0, second.result);
    EXPECT_NE(std::string::npos, second.log.find("/OCL_CPU/komplett")) << second.log;
    EXPECT_EQ(1u, second.launches);
    EXPECT_EQ(expected, out);
    EXPECT_FALSE(OpenCLManager::getInstance()->hasKeptResult());
}

// The second call of a chain falls back to the processor (forced here): it must start from the
// device's result, which is read back into the host source first.
TEST_F(OclExecute, FallbackInMidChainStartsFromTheKeptResult)
{
    const unsigned w = 48, h = 32;
    const Image src = Noise(w, h, 8);
    Image afterFirst = src;
    Execute(kReExpose, w, h, afterFirst, afterFirst, ReExposeParams(0.5f, 0.8f));
    const Image expected = OnCpu(kColorSpace, w, h, afterFirst, ColorSpaceParams());

    Image a = src;
    Execute(kReExpose, w, h, a, a, ReExposeParams(0.5f, 0.8f), true, false);
    ASSERT_TRUE(OpenCLManager::getInstance()->hasKeptResult());
    MP_UI_SetCalcForceMode(1);
    Image out(src.size(), 7);
    const RunResult second = Execute(kColorSpace, w, h, a, out, ColorSpaceParams(), false, true);
    EXPECT_EQ(0, second.result);
    EXPECT_NE(std::string::npos, second.log.find("/CPU/komplett")) << second.log;
    EXPECT_EQ(expected, out);
    EXPECT_FALSE(OpenCLManager::getInstance()->hasKeptResult());
}

// A call told not to upload, with nothing kept, uploads the host source after all.
TEST_F(OclExecute, NoUploadWithoutAKeptResultUploads)
{
    const unsigned w = 24, h = 24;
    Image src = Noise(w, h, 9);
    Image expected = src;
    Execute(kReExpose, w, h, expected, expected, ReExposeParams(0.4f, 0.7f));
    Image out(src.size(), 7);
    const RunResult run = Execute(kReExpose, w, h, src, out, ReExposeParams(0.4f, 0.7f), false, true);
    EXPECT_NE(std::string::npos, run.log.find("/OCL_CPU/komplett")) << run.log;
    EXPECT_EQ(expected, out);
}

// A kept 64 x 64 pair must not serve a 128 x 128 run: the slots are re-created at the new size.
TEST_F(OclExecute, KeptSlotOfAnotherSizeIsRecreated)
{
    Image small = Noise(64, 64, 10);
    Execute(kReExpose, 64, 64, small, small, ReExposeParams(0.5f, 0.8f), true, false);
    ASSERT_TRUE(OpenCLManager::getInstance()->hasKeptResult());

    Image big = Noise(128, 128, 11);
    Image expected = big;
    Image out(big.size(), 7);
    const RunResult run = Execute(kReExpose, 128, 128, big, out, ReExposeParams(0.5f, 0.7f), true, true);
    EXPECT_EQ(0, run.result);
    EXPECT_NE(std::string::npos, run.log.find("/OCL_CPU/komplett")) << run.log;
    EXPECT_EQ(1u, run.launches);
    Execute(kReExpose, 128, 128, expected, expected, ReExposeParams(0.5f, 0.7f));
    EXPECT_EQ(expected, out);
    EXPECT_FALSE(OpenCLManager::getInstance()->hasKeptResult());
}

// Fewer pixels per launch than one row of the launch width: no launch can run, the processor does.
TEST_F(OclExecute, LaunchWidthAboveMaxPixelFallsBackToTheProcessor)
{
    const unsigned w = 300, h = 4;
    MP_UI_SetPixelPerKernelPack(1); // 128 pixels per launch
    Image src = Noise(w, h, 12);
    const Image expected = OnCpu(kColorSpace, w, h, src, ColorSpaceParams());
    Image out(src.size(), 7);
    const RunResult run = Execute(kColorSpace, w, h, src, out, ColorSpaceParams());
    EXPECT_EQ(0, run.result);
    EXPECT_TRUE(HasLine(run.log, "MP_calcPixelColorSpaceConversion/CPU/komplett(1,500),Err:0")) << run.log;
    EXPECT_EQ(0u, run.launches);
    EXPECT_EQ(expected, out);
}

// A width that is no multiple of the local width gets a second set of launches for the remainder.
TEST_F(OclExecute, RemainderColumnsGetTheirOwnLaunches)
{
    const unsigned w = 300, h = 5; // local width 256, 44 columns left over
    Image src = Noise(w, h, 13);
    const Image expected = OnCpu(kColorSpace, w, h, src, ColorSpaceParams());
    Image out(src.size(), 7);
    const RunResult run = Execute(kColorSpace, w, h, src, out, ColorSpaceParams());
    EXPECT_NE(std::string::npos, run.log.find("/OCL_CPU/komplett")) << run.log;
    EXPECT_EQ(2u, run.launches);
    EXPECT_EQ(expected, out);
}

// Packs of rows: maxPixel / width rows a launch, then the rest.
TEST_F(OclExecute, RowsAreLaunchedInPacksOfMaxPixel)
{
    const unsigned w = 256, h = 9;
    MP_UI_SetPixelPerKernelPack(8); // 1024 pixels: 4 rows a launch -> 4 + 4 + 1
    Image src = Noise(w, h, 14);
    const Image expected = OnCpu(kColorSpace, w, h, src, ColorSpaceParams());
    Image out(src.size(), 7);
    const RunResult run = Execute(kColorSpace, w, h, src, out, ColorSpaceParams());
    EXPECT_NE(std::string::npos, run.log.find("/OCL_CPU/komplett")) << run.log;
    EXPECT_EQ(3u, run.launches);
    EXPECT_EQ(expected, out);
}

TEST_F(OclExecute, LocalSizeIsTheLargestDividingPair)
{
    OpenCLManager* m = OpenCLManager::getInstance();
    MP_UI_SetCalcMode(2);
    size_t lx = 0, ly = 0;
    // PoCL allows groups of 4096 items: 64 x 64 divides 64 x 64 exactly.
    m->generateKernelLocalSize(64, 64, &lx, &ly);
    EXPECT_EQ(4096u, lx * ly);
    m->generateKernelLocalSize(7, 13, &lx, &ly);
    EXPECT_EQ(7u, lx);
    EXPECT_EQ(13u, ly);
    m->generateKernelLocalSize(1, 1, &lx, &ly);
    EXPECT_EQ(1u, lx);
    EXPECT_EQ(1u, ly);
}

// A kernel the device program lacks (tone mapping has no compiled twin) fails at kernel creation in
// mid-chain: the kept result goes back into the host source, the pair is released even though the
// call asked to keep its result, and the processor computes from the device's result.
TEST_F(OclExecute, DeviceFailureInMidChainReleasesThePairAndUsesTheKeptResult)
{
    const unsigned w = 32, h = 24;
    const char* const missing = "MP_calcPixelTMsigmoid";
    const Image src = Noise(w, h, 15);
    Image afterFirst = src;
    Execute(kReExpose, w, h, afterFirst, afterFirst, ReExposeParams(0.5f, 0.8f));
    const Image expected = OnCpu(missing, w, h, afterFirst, ReExposeParams(0.0f, 0.0f));

    Image a = src;
    Execute(kReExpose, w, h, a, a, ReExposeParams(0.5f, 0.8f), true, false);
    ASSERT_TRUE(OpenCLManager::getInstance()->hasKeptResult());
    Image out(src.size(), 7);
    const RunResult second = Execute(missing, w, h, a, out, ReExposeParams(0.0f, 0.0f), false, false);
    EXPECT_EQ(0, second.result);
    EXPECT_NE(std::string::npos, second.log.find("ERROR checkErr: clCreateKernel (")) << second.log;
    EXPECT_NE(std::string::npos, second.log.find(" ms MP_calcPixelTMsigmoid/CPU/komplett(")) << second.log;
    EXPECT_FALSE(OpenCLManager::getInstance()->hasKeptResult());
    EXPECT_EQ(afterFirst, a);
    EXPECT_EQ(expected, out);
}
