// The post-processing run against the bare kernel calls it makes: three stacks (tone mapper with
// local contrast, the two-pass luminance denoiser, film type with grain) at 230 x 160, 1 MP and 24 MP,
// on 1 and 8 threads. "overhead" is chain time / bare time - 1; the load average stands beside it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CPostProcessing.h"
#include "IHostServices.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"

namespace
{
// Times a post-processing chain and then the same kernel calls without the chain around them.
// BM_Chain builds a CPostProcessing stack, lets Record capture the calls of one untimed run
// through the kernel hook, and in each iteration times Process first and the replay of the
// captured list second. The list reaches the hook through the global g_recorded, which must point
// to a live vector while recording and is cleared before timing starts. Host services are global
// too, so they are set before the chain is built and reset before the host objects go out of
// scope.
struct Size
{
    const char* name;
    int w, h;
};
const Size kSizes[] = {{"230x160", 230, 160}, {"1MP", 1224, 816}, {"24MP", 6000, 4000}};

class CFilmHost : public CHeadlessHostServices
{
public:
    SFilmTypeSettings FilmTypeSettings() override
    {
        SFilmTypeSettings s;
        s.iType = 1;
        s.fIntensity = 1.0f;
        s.fGraining = 0.3f;
        const float record[17] = {0.1f, 0.5f, 0.6f, 0.2f, 0.6f, 0.36f, 0.3f, 0.5f, 0.5f,
                                  0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,  0.5f, 0.0f};
        // Copies the whole local table, 17 floats, so afRecord must have room for at least that
        // many.
        std::memcpy(s.afRecord, record, sizeof(record));
        return s;
    }
};

// Appends one active operator. Each value becomes its own parameter and fills only pfValues[0], so
// {0.5f, 0.701f} gives two parameters, not one with two values. The reference op stays valid
// because only its parameter list grows after it is taken.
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

// Stack 2 adds no operators; its work comes from the film settings that CFilmHost returns.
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
    // Held by value, because the hook only receives a pointer and the replay runs after Process
    // has returned.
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
        // A ramp from left to right plus 10 bits of noise. At width 230 the last column gives 229
        // * 50000 / 230 = 49782 plus 0 to 1023, and the sum stays below 65536 at any width.
        image[i] = static_cast<unsigned short>((i / 3 % static_cast<size_t>(w)) * 50000 / w + (seed >> 22));
    }
    return image;
}

void BM_Chain(benchmark::State& state)
{
    static bool init = false;
    // The benchmark body is entered once for each argument set, but the engine is started only
    // once; the thread count is then set per case.
    if (!init)
    {
        MP_UI_Init("", 8);
        init = true;
    }
    const int stack = static_cast<int>(state.range(0));
    const Size size = kSizes[state.range(1)];
    MP_UI_SetIdealThreadCount(static_cast<int>(state.range(2)));
    CFilmHost film;
    CHeadlessHostServices plain;
    SetHostServices(stack == 2 ? static_cast<IHostServices*>(&film) : &plain);
    CPostProcessing pp;
    BuildStack(stack, pp);
    std::vector<unsigned short> source = Image(size.w, size.h);
    const QSize qsize(size.w, size.h);

    // The calls of one run, replayed bare for the comparison.
    std::vector<SRecorded> recorded;
    g_recorded = &recorded;
    SetPostProcessingKernelHook(Record);
    CPostProcessing::InitBuffer(source.data(), qsize, qsize, false);
    pp.Process(size.w, size.h, false);
    // Unhooked before the loop, so that copying parameters does not count as chain time.
    SetPostProcessingKernelHook(nullptr);
    g_recorded = nullptr;

    double chain = 0.0;
    double bare = 0.0;
    std::vector<unsigned short> work(source.size());
    for (auto _ : state)
    {
        // The buffer is refilled before the clock starts, as is the work copy below, so neither
        // side pays for restoring its input.
        CPostProcessing::InitBuffer(source.data(), qsize, qsize, false);
        double t = MP_UI_GetActualTime();
        pp.Process(size.w, size.h, false);
        chain += MP_UI_CalcTimeDifference(t);

        std::memcpy(work.data(), source.data(), source.size() * sizeof(unsigned short));
        t = MP_UI_GetActualTime();
        // Replayed in recorded order, since in-place calls build on what earlier ones left in
        // work. A call that had separate buffers reads from source instead.
        for (SRecorded& r : recorded)
            OpenCLManager::getInstance()->executeKernel(
                r.name.c_str(), size.w, size.h,
                reinterpret_cast<float*>(r.blend ? source.data() : work.data()),
                reinterpret_cast<float*>(work.data()), 6, 6, &r.params, -1, 0.0f, 0.0f, r.upload, r.readBack);
        bare += MP_UI_CalcTimeDifference(t);
    }
    SetHostServices(nullptr);
    const double n = static_cast<double>(state.iterations());
    double load[1] = {0.0};
    getloadavg(load, 1);
    state.counters["chain_ms"] = chain / n;
    state.counters["bare_ms"] = bare / n;
    // With 105 for the chain and 100 for the bare calls this gives 0.05, or 5 %; it is 0 when no
    // bare time was measured.
    state.counters["overhead"] = bare > 0.0 ? chain / bare - 1.0 : 0.0;
    state.counters["calls"] = static_cast<double>(recorded.size());
    state.counters["load1"] = load[0];
    state.SetLabel(std::string(stack == 0 ? "tm+lc" : stack == 1 ? "lumhd" : "film+grain") + " " + size.name);
}

void Args(benchmark::internal::Benchmark* b)
{
    for (int stack = 0; stack < 3; ++stack)
        for (int size = 0; size < 3; ++size)
            for (int threads : {1, 8})
                b->Args({stack, size, threads});
}
} // namespace

// The framework's own time covers the whole loop body, chain, replay and copies together, so the
// separate figures are in the counters.
BENCHMARK(BM_Chain)->Apply(Args)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
