// The post-processing run against the bare kernel calls it makes: three stacks (tone mapper with
// local contrast, the two-pass luminance denoiser, film type with grain) at 230 x 160, 1 MP and 24 MP,
// on 1 and 8 threads of the processor and on PoCL's CPU device (calculation mode 2; skipped without an
// OpenCL platform). "overhead" is chain time / bare time - 1; the load average stands beside it. The
// peer: luminance-hdr-cli tone mapping a float EXR of the same picture with its default operator and
// writing a 16-bit TIFF (a whole process: load, tone mapping, save), when it is installed.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "load/MP_bitmap.h"
#include "opencl/openclmanager.h"

namespace
{
struct Size
{
    const char* name;
    int w, h;
};
const Size kSizes[] = {{"230x160", 230, 160}, {"1MP", 1224, 816}, {"24MP", 6000, 4000}};

SFilmTypeSettings FilmRecord()
{
    {
        SFilmTypeSettings s;
        s.iType = 1;
        s.fIntensity = 1.0f;
        s.fGraining = 0.3f;
        const float record[17] = {0.1f, 0.5f, 0.6f, 0.2f, 0.6f, 0.36f, 0.3f, 0.5f, 0.5f,
                                  0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,  0.5f, 0.0f};
        std::memcpy(s.afRecord, record, sizeof(record));
        return s;
    }
}

void Add(CPostProcessing& pp, const char* kernel, std::initializer_list<float> values)
{
    pp.m_vOperators.resize(pp.m_vOperators.size() + 1);
    SOperator& op = pp.m_vOperators.last();
    op.sKernel = QString::fromLatin1(kernel);
    op.bActive = true;
    for (float v : values)
    {
        op.vParameters.resize(op.vParameters.size() + 1);
        op.vParameters.last().pfValues[0] = v;
    }
}

void BuildStack(int which, CPostProcessing& pp)
{
    if (which == 0)
    {
        Add(pp, "MP_calcPixelTMmeanlog", {0.5f, 0.701f, 0.25f, 0.5f, 0.0f});
        Add(pp, "MP_calcPixelLocalContrast", {0.5f, 0.5f});
    }
    else if (which == 1)
    {
        Add(pp, "MP_calcPixelDeNoiseLumHD", {0.5f, 0.5f});
    }
}

struct SRecorded
{
    std::string name;
    MP_Params params;
    bool upload, readBack, blend;
};
std::vector<SRecorded>* g_recorded = nullptr;

bool Record(const SPostProcessingCall& call)
{
    if (g_recorded)
    {
        g_recorded->push_back(
            SRecorded{call.name, *call.params, call.upload, call.readBack, call.src != call.dst});
    }
    return true;
}

std::vector<unsigned short> Image(int w, int h)
{
    std::vector<unsigned short> image(static_cast<size_t>(w) * h * 3);
    unsigned seed = 12345u;
    for (size_t i = 0; i < image.size(); ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        image[i] = static_cast<unsigned short>((i / 3 % static_cast<size_t>(w)) * 50000 / w + (seed >> 22));
    }
    return image;
}

// PoCL's CPU device in calculation mode 2, set up once; false without an OpenCL platform.
bool PoclDevice()
{
    static const bool ready = OpenCLManager::getInstance()->setUpCpuDevice();
    return ready;
}

// Threads argument 0: the PoCL device (with 8 threads for what stays on the processor).
constexpr int kPocl = 0;

void BM_Chain(benchmark::State& state)
{
    bench::StartEngine();
    const int stack = static_cast<int>(state.range(0));
    const Size size = kSizes[state.range(1)];
    const bool pocl = state.range(2) == kPocl;
    MP_UI_SetIdealThreadCount(pocl ? 8 : static_cast<int>(state.range(2)));
    if (pocl && !PoclDevice())
    {
        state.SkipWithError("no OpenCL platform");
        return;
    }
    MP_UI_SetCalcMode(pocl ? 2 : 0);
    MP_UI_SetCalcForceMode(pocl ? 2 : 0);
    DocumentSettings()->SetFilmType(stack == 2 ? FilmRecord() : SFilmTypeSettings());
    CPostProcessing pp;
    BuildStack(stack, pp);
    std::vector<unsigned short> source = Image(size.w, size.h);
    const QSize qsize(size.w, size.h);

    // The calls of one run, replayed bare for the comparison.
    std::vector<SRecorded> recorded;
    g_recorded = &recorded;
    SetPostProcessingKernelHook(Record);
    CSampleBuffer result;
    result.Scale(source.data(), qsize, qsize);
    pp.Process(result, size.w, size.h, false);
    SetPostProcessingKernelHook(nullptr);
    g_recorded = nullptr;

    double chain = 0.0;
    double bare = 0.0;
    std::vector<unsigned short> work(source.size());
    for (auto _ : state)
    {
        result.Scale(source.data(), qsize, qsize);
        double t = MP_UI_GetActualTime();
        pp.Process(result, size.w, size.h, false);
        chain += MP_UI_CalcTimeDifference(t);

        std::memcpy(work.data(), source.data(), source.size() * sizeof(unsigned short));
        t = MP_UI_GetActualTime();
        for (SRecorded& r : recorded)
            OpenCLManager::getInstance()->executeKernel(
                r.name.c_str(), size.w, size.h,
                reinterpret_cast<float*>(r.blend ? source.data() : work.data()),
                reinterpret_cast<float*>(work.data()), 6, 6, &r.params, -1, 0.0f, 0.0f, r.upload, r.readBack);
        bare += MP_UI_CalcTimeDifference(t);
    }
    DocumentSettings()->SetFilmType(SFilmTypeSettings());
    MP_UI_SetCalcMode(0);
    MP_UI_SetCalcForceMode(0);
    const double n = static_cast<double>(state.iterations());
    state.counters["chain_ms"] = chain / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["overhead"] = bare > 0.0 ? chain / bare - 1.0 : 0.0;
    state.counters["calls"] = static_cast<double>(recorded.size());
    state.counters["load1"] = bench::LoadAverage();
    state.SetLabel(std::string(stack == 0   ? "tm+lc"
                               : stack == 1 ? "lumhd"
                                            : "film+grain") +
                   " " + size.name + (pocl ? " PoCL" : ""));
}

// luminance-hdr-cli on a float EXR of the picture (gamma 2.2 decoded, as the run's input), written
// once per size; one whole process per size.
void BM_LuminanceHdrCli(benchmark::State& state)
{
    bench::StartEngine();
    const Size size = kSizes[state.range(0)];
    const QString program = QStandardPaths::findExecutable(QStringLiteral("luminance-hdr-cli"));
    if (program.isEmpty())
    {
        state.SkipWithError("luminance-hdr-cli is not installed");
        return;
    }
    const std::string folder = "/tmp/halvero_bench_postprocessing";
    std::system(("mkdir -p " + folder).c_str());
    const std::string exr = folder + "/" + size.name + ".exr";
    {
        std::vector<unsigned short> source = Image(size.w, size.h);
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGBF, size.w, size.h);
        MP_own_FreeImage_torgbf(size.w, size.h, bitmap, source.data());
        const bool saved = FreeImage_Save(FIF_EXR, bitmap, exr.c_str(), EXR_FLOAT | EXR_NONE);
        FreeImage_Unload(bitmap);
        if (!saved)
        {
            state.SkipWithError("the EXR could not be written");
            return;
        }
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double best = 1e30;
    for (auto _ : state)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer t;
        t.start();
        p.start(program, {QStringLiteral("-l"), QString::fromStdString(exr), QStringLiteral("--ldrTiff"),
                          QStringLiteral("16b"), QStringLiteral("-o"),
                          QString::fromStdString(folder + "/" + size.name + "_luminance.tif")});
        const bool ok = p.waitForStarted(30000) && p.waitForFinished(-1) &&
                        p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const double ms = static_cast<double>(t.nsecsElapsed()) * 1e-6;
        if (!ok)
        {
            state.SkipWithError("luminance-hdr-cli failed");
            return;
        }
        best = std::min(best, ms);
    }
    state.counters["best_ms"] = best;
    state.counters["load1"] = bench::LoadAverage();
    state.SetLabel(std::string("luminance-hdr-cli ") + size.name);
}

// 230 x 160 and 1 MP three times each; 24 MP once (a minute and more per stack on a busy machine).
void SmallArgs(benchmark::internal::Benchmark* b)
{
    for (int stack = 0; stack < 3; ++stack)
        for (int size = 0; size < 2; ++size)
            for (int threads : {1, 8, kPocl})
                b->Args({stack, size, threads});
}
void LargeArgs(benchmark::internal::Benchmark* b)
{
    for (int stack = 0; stack < 3; ++stack)
        for (int threads : {1, 8, kPocl})
            b->Args({stack, 2, threads});
}
} // namespace

BENCHMARK(BM_Chain)->Apply(SmallArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Chain)->Apply(LargeArgs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LuminanceHdrCli)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
