// The effect texture table filled as at start: every group switched on, every slot of the table
// needed, the 455 pictures drawn by the generator (8-bit rows straight at their final size) and handed
// to the engine, at one and at four threads per picture. The peer is the load the generator stands in
// for: the same table read from a texture folder holding the 455 files (raw RGB16, 1.1 GiB, written
// once into the build's bench-data folder and then read from the page cache), each file into its
// 16-bit block and reduced where the row says, as a program that ships the files loads them. Both pay
// the same slot memory; the ratio (generated / read) says what drawing costs beyond reading.
//
// Reports per thread count the median load time and the process's first one, the texture memory, the process's peak resident
// memory the generated loads added (against the slots' total plus one 16-bit slot per thread), the
// 1-minute load average and, in the peer's row, the file load's time and the ratios.
// The program restarts itself once with huge pages for the C library's large blocks, as the editor
// does at start (platform/linux/main.cpp), so its blocks are filled as the editor fills them.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "io/CTextureGenerator.h"
#include "io/CTextureLoader.h"
#include "io/CTextureTable.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "runtime/MP_system.h"

namespace
{
constexpr int kRounds = 3;

double PeakResidentMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The resident memory before the first load: the program, its libraries and the engine's tables.
double g_baseResidentMB = 0.0;

const bool kAllGroups[eTextureGroups] = {true, true, true, true, true, true};

void Prepare()
{
    static const bool ready = []
    {
        MP_UI_Init("", 4);
        g_baseResidentMB = PeakResidentMB();
        return true;
    }();
    (void)ready;
    for (int i = 1; i <= 767; ++i)
        MP_UI_SetTextureNeeded(i, 1);
    MP_UI_FreeTexturesData();
}

// The slots' total at 8 bits where the row is reduced, and the largest 16-bit slot.
void SlotSizes(double* totalMB, double* largest16MB)
{
    std::map<int, double> bySlot;
    double largest = 0.0;
    for (const STextureEntry& e : TextureTable::Rows())
    {
        const double px = static_cast<double>(e.width) * e.height;
        bySlot[e.slot] = px * (e.eightBit ? 3.0 : 6.0); // a later group's file wins the slot
        largest = std::max(largest, px * 6.0);
    }
    double total = 0.0;
    for (const auto& s : bySlot)
        total += s.second;
    *totalMB = total / 1048576.0;
    *largest16MB = largest / 1048576.0;
}

// The texture folder of the peer: every file of the table at its full size, written on first use.
QString TextureFolder()
{
    const QString folder = QStringLiteral(HALVERO_BENCH_DATA_DIR "/textures/");
    QDir().mkpath(folder);
    for (const STextureEntry& e : TextureTable::Rows())
    {
        const QString path = folder + QString::fromStdString(e.fileName);
        const qint64 size = static_cast<qint64>(e.width) * e.height * 6;
        if (QFileInfo(path).size() == size)
            continue;
        std::vector<uint16_t> samples;
        int w = 0, h = 0;
        TextureGenerator::Generate(e.fileName, &samples, &w, &h, 4);
        const std::vector<unsigned char> bytes = TextureGenerator::ToFileBytes(samples);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) != size)
        {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::abort();
        }
    }
    return folder;
}

std::map<int, double> g_generated; // median seconds per thread count

void BM_GeneratedTextureLoad(benchmark::State& state)
{
    Prepare();
    const int threads = static_cast<int>(state.range(0));
    TextureLoader::SetPictureSource(TextureLoader::DefaultPictureSource());
    TextureLoader::SetGeneratorThreads(threads);
    const TextureLoader::SFolders none{QStringLiteral("/nonexistent/"), QStringLiteral("/nonexistent/")};
    std::vector<double> times;
    for (auto _ : state)
    {
        MP_UI_FreeTexturesData();
        const double t = bench::Timed([&] { TextureLoader::LoadAll(kAllGroups, none); });
        times.push_back(t);
        state.SetIterationTime(t);
    }
    double slotsMB = 0.0, largest16MB = 0.0;
    SlotSizes(&slotsMB, &largest16MB);
    g_generated[threads] = bench::Median(times);
    state.counters["ms"] = bench::Median(times) * 1000.0;
    // The first load of the process writes memory the process never had, as the editor's start does;
    // the later ones get back pages the ones before them gave up.
    state.counters["first_ms"] = times.empty() ? 0.0 : times.front() * 1000.0;
    state.counters["texture_MB"] = MP_UI_GetTextureMemory() / 1048576.0;
    // Peak memory of the loads so far beyond the program's own, against the slots' total plus one
    // 16-bit slot per thread.
    state.counters["peak_added_MB"] = PeakResidentMB() - g_baseResidentMB;
    state.counters["peak_limit_MB"] = slotsMB + largest16MB * threads;
    state.counters["loadavg"] = bench::LoadAverage();
    MP_UI_FreeTexturesData();
}

// Runs after the generated loads (the peer's 16-bit blocks would otherwise set their peak memory).
void BM_PeerFileLoad(benchmark::State& state)
{
    Prepare();
    const TextureLoader::SFolders files{QStringLiteral("/nonexistent/"), TextureFolder()};
    // A missing file would show as a black slot, not as a generated picture.
    TextureLoader::SetPictureSource(nullptr);
    std::vector<double> times;
    for (auto _ : state)
    {
        MP_UI_FreeTexturesData();
        const double t = bench::Timed([&] { TextureLoader::LoadAll(kAllGroups, files); });
        times.push_back(t);
        state.SetIterationTime(t);
    }
    TextureLoader::SetPictureSource(TextureLoader::DefaultPictureSource());
    const double peer = bench::Median(times);
    state.counters["ms"] = peer * 1000.0;
    state.counters["texture_MB"] = MP_UI_GetTextureMemory() / 1048576.0;
    for (const auto& g : g_generated)
        state.counters["ratio_" + std::to_string(g.first) + "_threads"] = peer > 0.0 ? g.second / peer : 0.0;
    state.counters["loadavg"] = bench::LoadAverage();
    MP_UI_FreeTexturesData();
}
} // namespace

BENCHMARK(BM_GeneratedTextureLoad)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerFileLoad)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
