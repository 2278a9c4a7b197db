// The effect texture table filled by the generator as at start: every group switched on, every slot
// of the table needed, the 455 pictures drawn (16-bit, then reduced where the row says) and handed to
// the engine, at one and at four threads per picture. Reports the texture memory, the process's peak
// resident memory, the 1-minute load average and the ratio against a peer that only writes the same
// 16-bit volume (calloc and a fill of each block, one thread), the floor any loader pays.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "CTextureLoader.h"
#include "CTextureTable.h"
#include "MP_calc.h"
#include "bench_rounds.h"

namespace
{
double LoadAverage()
{
    double avg[1] = {0.0};
    return getloadavg(avg, 1) == 1 ? avg[0] : -1.0;
}

double PeakResidentMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Prepare()
{
    static const bool ready = []
    {
        MP_UI_Init("", 4);
        return true;
    }();
    (void)ready;
    for (int i = 1; i <= 767; ++i)
        MP_UI_SetTextureNeeded(i, 1);
}

double PeerFill()
{
    return bench::Timed(
        []
        {
            for (const STextureEntry& e : TextureTable::Rows())
            {
                const size_t bytes = static_cast<size_t>(e.width) * e.height * 6;
                auto* b = static_cast<unsigned char*>(std::calloc(bytes, 1));
                std::memset(b, 0x5a, bytes);
                benchmark::DoNotOptimize(b);
                std::free(b);
            }
        });
}

void BM_GeneratedTextureLoad(benchmark::State& state)
{
    Prepare();
    const int threads = static_cast<int>(state.range(0));
    TextureLoader::SetPictureSource(TextureLoader::DefaultPictureSource());
    TextureLoader::SetGeneratorThreads(threads);
    const bool groups[eTextureGroups] = {true, true, true, true, true, true};
    const TextureLoader::SFolders none{QStringLiteral("/nonexistent/"), QStringLiteral("/nonexistent/")};
    std::vector<double> times;
    for (auto _ : state)
    {
        MP_UI_FreeTexturesData();
        const double t = bench::Timed([&] { TextureLoader::LoadAll(groups, none); });
        times.push_back(t);
        state.SetIterationTime(t);
    }
    const double peer = PeerFill();
    state.counters["texture_MB"] = MP_UI_GetTextureMemory() / 1048576.0;
    state.counters["peak_rss_MB"] = PeakResidentMB();
    state.counters["ms"] = bench::Median(times) * 1000.0;
    state.counters["peer_ms"] = peer * 1000.0;
    state.counters["ratio"] = bench::Median(times) / peer;
    state.counters["loadavg"] = LoadAverage();
    MP_UI_FreeTexturesData();
}
} // namespace

BENCHMARK(BM_GeneratedTextureLoad)->Arg(1)->Arg(4)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
