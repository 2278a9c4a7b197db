// Developing a whole series, and the chain on the real kernels at several thread counts and on the
// OpenCL device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "host/COptions.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "rawadjust_support.h"
#include "runtime/MP_finalrows.h"
#include "sampling/MP_zoom.h"

using namespace RawAdjustTest;
using V = SRawModuleData;

namespace
{
// Gives a new exposure with filled buffers, or null when they can't be allocated. The caller
// receives a plain pointer and hands it to a series.
CExposure* MakeExposure(unsigned w, unsigned h, unsigned pw, unsigned ph, int seed)
{
    auto* e = new CExposure();
    // The sizes come before CreateBuffer, which takes no arguments and can learn them only from
    // the exposure.
    e->m_uiWidth = w;
    e->m_uiHeight = h;
    e->m_uiPreviewWidth = pw;
    e->m_uiPreviewHeight = ph;
    if (!e->CreateBuffer())
    {
        delete e;
        return nullptr;
    }
    const std::vector<unsigned short> p = TestPicture(w, h);
    // Seeds 0, 1 and 2 give the full, half and third brightness, so exposures mixed up by the
    // series would differ in their pixels.
    for (size_t i = 0; i < p.size(); ++i)
        e->m_pusBuffer[i] = static_cast<unsigned short>(p[i] / (seed + 1));
    // A flat fill that no rescaled picture would match, so a preview that was not rebuilt is
    // noticed.
    std::fill(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + size_t(pw) * ph * 3, 7);
    return e;
}

// The typical record of a developed photograph.
SRawModuleData Typical()
{
    // Starts from the defaults, so the stages whose values aren't set here stay neutral. The
    // series test counts on this record giving eight kernel calls; another value set here can
    // change that number.
    SRawModuleData d = Defaults();
    d.SetValue(V::eDENOISE_NOISE, 0.3f);
    d.SetValue(V::eDENOISE_COLORCLOUDS, 0.4f);
    d.SetValue(V::eDENOISE_SHARPEN, 0.3f);
    d.SetValue(V::eDETAIL_CLARITY, 0.2f);
    d.SetValue(V::eCOLOR_ABERRATION, 0.3f);
    d.SetValue(V::eWHITEBALANCE_TEMPERATURE, 0.42f);
    d.SetValue(V::eDISTORTION_LENS, 0.55f);
    return d;
}

// Runs the chain once in place, with one buffer as source and result, and returns the developed
// pixels. The input is the same for each call of a given size, so two results differ only through
// the record and the global settings.
std::vector<unsigned short> Develop(const SRawModuleData& d, unsigned w, unsigned h)
{
    CExposureSeries series;
    series.m_uiWidth = w;
    series.m_uiHeight = h;
    std::vector<unsigned short> buffer = TestPicture(w, h);
    // Keeps the chain's log out of the test output. GoogleTest allows one capture at a time, so
    // Develop must not be called while a caller is capturing.
    testing::internal::CaptureStdout();
    series.CalcRAWAdjustOnBuffer(d.sData, w, h, buffer.data(), buffer.data(), -1, 0.0f, 1.0f, 1.0f);
    testing::internal::GetCapturedStdout();
    return buffer;
}
} // namespace

TEST(RawDevelopSeries, RealExposuresInPlaceThenSynthetics)
{
    CCountingHost host;
    // The options are shared by the whole process, so the old mode is kept and put back at the
    // end.
    const bool previewMode = COptions::getInstance()->m_bPreviewMode;
    COptions::getInstance()->m_bPreviewMode = true;
    CExposureSeries series;
    series.m_uiWidth = 48;
    series.m_uiHeight = 32;
    series.m_uiPreviewWidth = 24;
    series.m_uiPreviewHeight = 16;
    CExposure* real[3];
    for (int i = 0; i < 3; ++i)
    {
        real[i] = MakeExposure(48, 32, 24, 16, i);
        series.m_vecExposures.append(real[i]);
    }
    real[1]->m_bMaster = true;
    series.m_pMaster = real[1];
    CExposure* synth[2];
    for (int i = 0; i < 2; ++i)
    {
        synth[i] = MakeExposure(48, 32, 24, 16, 5);
        synth[i]->m_bSynthetic = true;
        synth[i]->m_fExposureValue = i == 0 ? 0.3f : 0.7f;
        // The order becomes real 0, synthetic 0, real 1, synthetic 1, real 2. The first synthetic
        // exposure stands ahead of the master it is built from, so a single pass in list order
        // would build it from undeveloped pixels.
        series.m_vecExposures.insert(i == 0 ? 1 : 3, synth[i]);
    }
    // The pixels are kept now because CalcRAWAdjust overwrites the exposure's own buffer; the
    // chain is run on this copy later for comparison.
    const std::vector<unsigned short> original(real[0]->m_pusBuffer, real[0]->m_pusBuffer + 48 * 32 * 3);
    const SRawModuleData d = Typical();
    CCallRecorder recorder(true);
    testing::internal::CaptureStdout();
    series.CalcRAWAdjust(d.sData);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(series.m_iRawAdjustCalls, 1);

    QStringList titles;
    QVector<float> progress;
    // Picks the titles and the progress of category 22, the one the recorded kernel calls carry,
    // out of everything that was posted.
    for (const SProgressPost& p : host.Posts())
    {
        if (p.eKind == SProgressPost::Title)
            titles << p.strText;
        if (p.eKind == SProgressPost::Progress && p.iCategory == 22)
            progress << p.fProgress;
    }
    // The titles count to 3 although the series holds 5 exposures: the synthetic ones are not part
    // of the total.
    EXPECT_EQ(titles, (QStringList{"RAW-Entwicklung 1/3", "RAW-Entwicklung 1/3", "RAW-Entwicklung 2/3",
                                   "RAW-Entwicklung 2/3", "RAW-Entwicklung 3/3", "RAW-Entwicklung 3/3"}));
    // The size is asserted before the last entry is read by its index.
    ASSERT_EQ(progress.size(), 3);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    EXPECT_NE(out.find("RAW-Adjust 3/3: "), std::string::npos);
    // Only the real exposures ran the chain: eight stages each, on their full-size buffers.
    const std::vector<SCall> calls = recorder.Calls();
    // Eight stages for three exposures make 24 calls, so call 8 is the first one of the second
    // exposure and its progress starts at 1/3.
    ASSERT_EQ(calls.size(), 24u);
    EXPECT_EQ(calls[0].uiWidth, 48u);
    EXPECT_EQ(calls[8].iCategory, 22);
    EXPECT_NEAR(calls[8].fStart, 1.0f / 3.0f, 1e-6f);
    // The first exposure is the chain's result on its own, its preview rescaled from it.
    CExposureSeries alone;
    // A second series without exposures runs the same record on the kept pixels. Its category and
    // progress arguments differ from those of the series run, and the pixels must not depend on
    // them.
    alone.m_uiWidth = 48;
    alone.m_uiHeight = 32;
    std::vector<unsigned short> expected = original;
    testing::internal::CaptureStdout();
    alone.CalcRAWAdjustOnBuffer(d.sData, 48, 32, expected.data(), expected.data(), -1, 0, 1, 1);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), real[0]->m_pusBuffer));
    std::vector<unsigned short> preview(24 * 16 * 3);
    // Rescales the developed 48 x 32 picture to 24 x 16 the way the series should have done;
    // neither the old fill of 7 nor a preview of the undeveloped pixels would match.
    MP_MT_zoomPreviewPicture(real[0]->m_pusBuffer, preview.data(), 24, 16, 24, 48, 32, 0, 0, 48, 32);
    EXPECT_TRUE(std::equal(preview.begin(), preview.end(), real[0]->m_pusPreviewBuffer));
    // The synthetic exposures were rebuilt from the developed master.
    for (int i = 0; i < 2; ++i)
    {
        // A fresh exposure is built from the master after its development, with the same exposure
        // value. Equal previews show that the series did the same after the master was finished,
        // for the synthetic exposure before it in the list as well as the one after it.
        CExposure reference;
        ASSERT_TRUE(reference.Synthetic(real[1], synth[i]->m_fExposureValue, true));
        EXPECT_TRUE(std::equal(reference.m_pusPreviewBuffer, reference.m_pusPreviewBuffer + 24 * 16 * 3,
                               synth[i]->m_pusPreviewBuffer))
            << i;
    }
    COptions::getInstance()->m_bPreviewMode = previewMode;
}

TEST(RawDevelopSeries, EmptySeriesAndExposureWithoutBuffer)
{
    CCountingHost host;
    CExposureSeries series;
    // The kernels are skipped here, as only the number of calls matters.
    CCallRecorder recorder(false);
    series.CalcRAWAdjust(Typical().sData);
    EXPECT_TRUE(recorder.Calls().empty());
    auto* e = new CExposure(); // counted, not developed
    series.m_vecExposures.append(e);
    testing::internal::CaptureStdout();
    series.CalcRAWAdjust(Typical().sData);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(recorder.Calls().empty());
    // The host saw both runs, so this is a lower bound over the two: posts still go out although
    // no kernel was called.
    EXPECT_TRUE(host.Posts().size() >= 3);
}

TEST(RawRealKernels, OneResultAtEveryThreadCount)
{
    // The thread count is global to the process; it is put back at the end so that later tests run
    // as before.
    const int threads = MP_UI_GetIdealThreadCount();
    const SRawModuleData d = Typical();
    MP_UI_SetIdealThreadCount(1);
    const std::vector<unsigned short> one = Develop(d, 256, 256);
    // A chain that did nothing would give equal results at any thread count, so the picture must
    // have changed first.
    EXPECT_NE(one, TestPicture(256, 256));
    for (int n : {2, 8})
    {
        MP_UI_SetIdealThreadCount(n);
        // Compared exactly, without a tolerance: splitting the rows between threads must not alter
        // a single sample.
        EXPECT_EQ(Develop(d, 256, 256), one) << n << " threads";
    }
    MP_UI_SetIdealThreadCount(threads);
}

// The 8-bit picture the chain makes beside its result, inside the last kernel's last pass where that
// kernel allows it and after the chain otherwise: bit for bit the conversion of the result, every
// pixel written, the result itself unchanged; at one thread and at eight (several packs and one).
TEST(RawRealKernels, PictureIsTheConversionOfTheResult)
{
    const int threads = MP_UI_GetIdealThreadCount();
    constexpr unsigned w = 203, h = 611;
    struct SCase
    {
        const char* name;
        std::vector<std::pair<V::EValueFloat, float>> values;
    };
    // Each case makes another stage the last one, since that decides where the picture is made. In
    // the final case the record stays neutral, so result and picture have to be filled without any
    // adjustment.
    const SCase cases[] = {
        {"temperature last", {{V::eWHITEBALANCE_TEMPERATURE, 0.6f}}},
        {"basic tools last", {{V::eEXPOSE_CONTRAST, 0.7f}}},
        {"temperature, then basic tools", {{V::eWHITEBALANCE_TEMPERATURE, 0.2f}, {V::eEXPOSE_CONTRAST, 0.3f}}},
        {"basic tools, then vignette", {{V::eEXPOSE_CONTRAST, 0.7f}, {V::eDISTORTION_VIGNETTE, 0.8f}}},
        {"brilliance blend last", {{V::eEXPOSE_BRILLIANCE, 0.4f}}},
        {"nothing to run", {}},
    };
    for (const SCase& c : cases)
    {
        SRawModuleData d = Defaults();
        for (const auto& v : c.values)
            d.SetValue(v.first, v.second);
        for (int n : {1, 8})
        {
            MP_UI_SetIdealThreadCount(n);
            CExposureSeries series;
            series.m_uiWidth = w;
            series.m_uiHeight = h;
            const std::vector<unsigned short> source = TestPicture(w, h);
            std::vector<unsigned short> plain(source.size()), result(source.size());
            // Filled with a pattern so that a pixel the chain leaves out keeps it and fails the
            // comparison below.
            std::vector<uint32_t> picture(static_cast<size_t>(w) * h, 0x12345678u);
            testing::internal::CaptureStdout();
            // The first run goes without a picture and serves as the reference. Source and result
            // are separate buffers, and the chain must leave the source as it is, because the
            // second run starts from it again; the cast only fits the parameter type.
            series.CalcRAWAdjustOnBuffer(d.sData, w, h, const_cast<unsigned short*>(source.data()), plain.data(),
                                         -1, 0.0f, 1.0f, 1.0f);
            series.CalcRAWAdjustOnBuffer(d.sData, w, h, const_cast<unsigned short*>(source.data()), result.data(),
                                         -1, 0.0f, 1.0f, 1.0f, picture.data());
            testing::internal::GetCapturedStdout();
            // Asking for the picture must not change the result. This comes first because the
            // expected picture is converted from that result.
            ASSERT_EQ(result, plain) << c.name << ", " << n << " threads";
            std::vector<uint32_t> expected(picture.size());
            MP_UI_ConvertRGB48toARGB8888(static_cast<int>(w), static_cast<int>(h), result.data(), expected.data());
            ASSERT_EQ(picture, expected) << c.name << ", " << n << " threads";
        }
    }
    MP_UI_SetIdealThreadCount(threads);
}

// The last passes the chain converts in hand every row of the result on exactly once, after the row's
// last change (the picture test above relies on it; a kernel whose pass changes would fail here).
TEST(RawRealKernels, LastPassesHandEveryRowOnOnce)
{
    const int threads = MP_UI_GetIdealThreadCount();
    constexpr unsigned w = 97, h = 1301;
    for (const auto& [kernel, value] :
         {std::pair<const char*, std::pair<V::EValueFloat, float>>{"MP_calcPixelColorTemperature",
                                                                   {V::eWHITEBALANCE_TEMPERATURE, 0.6f}},
          {"MP_calcPixelBasicTools", {V::eEXPOSE_CONTRAST, 0.7f}}})
    {
        SRawModuleData d = Defaults();
        d.SetValue(value.first, value.second);
        std::vector<SCall> calls;
        {
            // Lets the chain work out the parameters without running the kernel. The recorder ends
            // with this block, because while it lives the direct kernel calls below would be
            // skipped too.
            CCallRecorder recorder(false);
            CExposureSeries series;
            std::vector<unsigned short> buffer = TestPicture(w, h);
            testing::internal::CaptureStdout();
            series.CalcRAWAdjustOnBuffer(d.sData, w, h, buffer.data(), buffer.data(), -1, 0.0f, 1.0f, 1.0f);
            testing::internal::GetCapturedStdout();
            calls = recorder.Calls();
        }
        // A single changed value must lead to a single kernel call; otherwise the recorded
        // parameters would not be those of the last pass.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].strName, kernel);
        for (int n : {1, 3, 8})
        {
            MP_UI_SetIdealThreadCount(n);
            // What the callback gathers: how often each row was handed on, and its pixels at that
            // moment. The counters are atomic because worker threads may report rows at the same
            // time.
            struct SSeen
            {
                std::vector<std::atomic<int>> rows;
                const unsigned short* result;
                std::vector<unsigned short> atHandOver;
            } seen{std::vector<std::atomic<int>>(h), nullptr, std::vector<unsigned short>(size_t(w) * h * 3)};
            // A new picture for each thread count, since the kernel works in place and would
            // otherwise start from its own result.
            std::vector<unsigned short> buffer = TestPicture(w, h);
            seen.result = buffer.data();
            MP_Params P = calls[0].sParams;
            {
                // The scope covers just the kernel call, and seen outlives it. The lambda captures
                // nothing and gets its state through the context pointer; it may still use w
                // because that is a compile-time constant.
                const MP::FinalRowsScope scope(
                    [](void* context, int y0, int y1)
                    {
                        auto* s = static_cast<SSeen*>(context);
                        const size_t row = 3 * static_cast<size_t>(w);
                        // Copies rows y0 up to but not including y1, at 291 samples a row. Ranges
                        // that don't overlap write to separate parts of the copy, so no lock is
                        // needed.
                        std::memcpy(s->atHandOver.data() + y0 * row, s->result + y0 * row,
                                    (y1 - y0) * row * sizeof(unsigned short));
                        for (int y = y0; y < y1; ++y)
                            s->rows[static_cast<size_t>(y)].fetch_add(1);
                    },
                    &seen);
                OpenCLManager::getInstance()->executeKernel(kernel, w, h, reinterpret_cast<float*>(buffer.data()),
                                                            reinterpret_cast<float*>(buffer.data()), 6, 6, &P, -1,
                                                            0.0f, 1.0f);
            }
            // A count of 0 is a row left out and 2 a row handed on twice, for instance where the
            // parts of two threads meet.
            for (unsigned y = 0; y < h; ++y)
                ASSERT_EQ(seen.rows[y].load(), 1) << kernel << ", " << n << " threads, row " << y;
            // A row changed after it was handed on would differ between the copy and the final
            // buffer.
            EXPECT_EQ(seen.atHandOver, buffer) << kernel << ", " << n << " threads";
        }
    }
    MP_UI_SetIdealThreadCount(threads);
}

TEST(RawRealKernels, DeviceTwinsAgreeWithTheProcessor)
{
    // Without an OpenCL platform the test is skipped on a developer's machine but fails in CI,
    // where a silent skip would hide that the comparison never ran.
    if (!OpenCLManager::getInstance()->setUpCpuDevice())
    {
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "no OpenCL platform in CI";
        GTEST_SKIP() << "no OpenCL platform";
    }
    const SRawModuleData d = Typical();
    // Both mode settings are global; they are saved here and put back as soon as the two pictures
    // exist, before anything is compared.
    const int mode = MP_UI_GetCalcMode();
    const int force = MP_UI_GetCalcForceMode();
    MP_UI_SetCalcMode(1);
    MP_UI_SetCalcForceMode(1);
    const std::vector<unsigned short> cpu = Develop(d, 256, 256);
    MP_UI_SetCalcMode(2);
    MP_UI_SetCalcForceMode(2);
    const std::vector<unsigned short> device = Develop(d, 256, 256);
    MP_UI_SetCalcMode(mode);
    MP_UI_SetCalcForceMode(force);
    // The device computes in its own float order and precision: every sample within 1/64 of the full
    // range, on average within 1/1024. The aberration twin differs most (worst about 900, mean about 37
    // on this picture); the other stages stay within 40.
    int worst = 0;
    double sum = 0.0;
    // Both pictures have the same size, so one index serves for the two; d is the absolute
    // difference of a sample here and hides the record of that name.
    for (size_t i = 0; i < cpu.size(); ++i)
    {
        const int d = std::abs(int(cpu[i]) - int(device[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    const double mean = sum / static_cast<double>(cpu.size());
    std::printf("device difference: worst %d, mean %.2f\n", worst, mean);
    // 1024 is 65536 / 64 and 64 is 65536 / 1024, the two bounds named above.
    EXPECT_LE(worst, 1024);
    EXPECT_LE(mean, 64.0);
    // Shows that the device run really altered the picture.
    EXPECT_NE(device, TestPicture(256, 256));
}
