// The periphery filters on a 12-megapixel image: Floyd-Steinberg dithering and the halftone (both on
// the caller's thread) in ms per megapixel, dithering against ImageMagick's
// "convert -dither FloydSteinberg -posterize 33" on the same 16-bit TIFF (its wall time less a plain
// load-and-save run), and the motion-blur reduction at its default line and the texture structures at
// 1 and 8 pool threads. Every figure is printed with the one-minute load average taken beside it.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "MP_calc.h"
#include "bench_engine.h"
#include "bench_rounds.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"

namespace
{
// Times each filter kernel on one generated picture and prints a closing table. The BM_ functions
// for kernels give Kernel a label, a kernel name and a callback that fills the parameter block;
// Kernel starts the engine, sets the thread count, times the calls and hands the mean to
// bench::Record. BM_ImageMagickDither reads the TIFF that Picture writes as it builds the image.
// The destructor of g_report prints last and pairs figures by their label text, so labels and the
// strings it looks up must change together.
constexpr int kW = 4000, kH = 3000;
constexpr double kMP = kW * static_cast<double>(kH) / 1e6;
const char* const kTiff = "/tmp/halvero_bench_periphery.tif";
const char* const kTiffOut = "/tmp/halvero_bench_periphery_out.tif";

void InitEngine()
{
    // Kernel calls this for every benchmark, so the flag keeps the engine start and the texture
    // filling to one run. The 8 threads given here equal the largest count registered below.
    static bool done = false;
    if (done)
        return;
    MP_UI_Init("", 8);
    // 512 x 512 8-bit pictures at the first id of each texture structure.
    for (int id : {4, 25, 33, 200, 240, 340, 400})
    {
        MP_UI_AllocTextureData(id, 512, 512, 3, 1);
        auto* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(id));
        // Seeding with the id gives each structure its own noise that is the same in every run, so
        // timings compare between runs.
        std::mt19937 rng(static_cast<unsigned>(id));
        for (size_t i = 0; i < 512u * 512u * 3u; ++i)
            t[i] = static_cast<unsigned char>(rng() & 255);
    }
    done = true;
}

const std::vector<unsigned short>& Picture()
{
    // Built on the first call and then shared by reference, so callers that write must copy it
    // first. The TIFF is saved in the same branch, which makes the file exist once this has
    // returned.
    static std::vector<unsigned short> img;
    if (img.empty())
    {
        img.resize(static_cast<size_t>(kW) * kH * 3);
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> noise(-900, 900);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    // The last pixel's third channel gives 49987 + 11996 + 1600 = 63583, so the
                    // noise of at most 900 stays below 65535. At the first pixel the base is 0 and
                    // noise can make it negative, which is where the clamp matters.
                    const int base = x * 50000 / kW + y * 12000 / kH + c * 800;
                    img[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                        static_cast<unsigned short>(std::clamp(base + noise(rng), 0, 65535));
                }
        // The same image as a 16-bit TIFF for ImageMagick.
        FIBITMAP* bm = FreeImage_AllocateT(FIT_RGB16, kW, kH);
        for (int y = 0; y < kH; ++y)
        {
            // FreeImage keeps the bottom row as scanline 0, so picture row 0 goes to scanline
            // 2999. Fetching a pointer for each row also respects any padding between rows.
            auto* row = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bm, kH - 1 - y));
            std::copy(img.begin() + static_cast<size_t>(y) * kW * 3,
                      img.begin() + static_cast<size_t>(y + 1) * kW * 3, row);
        }
        // TIFF_NONE turns compression off, which keeps packing and unpacking out of the
        // ImageMagick times.
        FreeImage_Save(FIF_TIFF, bm, kTiff, TIFF_NONE);
        FreeImage_Unload(bm);
    }
    return img;
}

// Runs one kernel in place on a fresh copy per iteration; the copy is outside the timing.
void Kernel(benchmark::State& state, const std::string& label, const char* name, void (*setup)(MP_Params*))
{
    InitEngine();
    const int threads = static_cast<int>(state.range(0));
    // Set on each run, because the engine keeps the count that the previous benchmark chose.
    MP_UI_SetIdealThreadCount(threads);
    const std::vector<unsigned short>& picture = Picture();
    std::vector<unsigned short> work;
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The kernel gets the same buffer as source and destination, so without this copy the
        // second iteration would filter an already filtered picture.
        work = picture;
        MP_Params* P = bench::NewParams();
        setup(P);
        state.ResumeTiming();
        // The framework's own timing is not readable from here, so a second clock brackets just
        // the kernel call and supplies the mean for the counter and the report.
        const auto t0 = std::chrono::steady_clock::now();
        MP_UI_executeKernel(name, kW, kH, work.data(), work.data(), 6, 6, P, -1, 0.0f, 1.0f);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        benchmark::ClobberMemory();
        // The block is made anew for each iteration and released here, so bench::NewParams has to
        // return memory that std::free accepts.
        std::free(P);
    }
    state.counters["ms/MP"] = total / runs / kMP;
    state.counters["load1"] = bench::LoadAverage();
    // The label becomes for example "DirSharpen x8", the exact key the report searches for.
    bench::Record(label + " x" + std::to_string(threads), total / runs);
}

void BM_DitherFS(benchmark::State& state)
{
    Kernel(state, "DitherFS", "MP_calcPixelDitherFS", [](MP_Params* P) { P->p[0][0] = 0.5f; });
}
// Kernel reads the thread count from state.range(0), so an Arg is needed even for a filter
// measured at one count only.
BENCHMARK(BM_DitherFS)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Halftone(benchmark::State& state)
{
    Kernel(state, "Halftone", "MP_calcPixelHalftone",
           [](MP_Params* P)
           {
               P->p[0][0] = 0.49f;
               P->p[1][0] = 0.5f;
               P->p[2][0] = 0.5f;
           });
}
BENCHMARK(BM_Halftone)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DirSharpen(benchmark::State& state)
{
    Kernel(state, "DirSharpen", "MP_calcPixelDirSharpen",
           [](MP_Params* P)
           {
               const float line[4] = {0.4f, 0.55f, 0.6f, 0.45f};
               P->p[0][0] = 0.5f;
               std::memcpy(P->p[1], line, sizeof(line));
               // Six pairs: the first number climbs from 0 to 1 in steps of 0.2 and the second
               // stays at 1.
               const float ones[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
               std::memcpy(P->p[2], ones, sizeof(ones));
           });
}
// Both counts are needed, since the report prints the speed-up only when the x1 and the x8 figure
// exist.
BENCHMARK(BM_DirSharpen)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The ten texture structures share one shape of work; these four cover the relief, the lit normal
// map, the stone's turned picture and the table-driven vignette.
void BM_StructureCloth(benchmark::State& state)
{
    Kernel(state, "StructureCloth", "MP_calcPixelStructureCloth",
           [](MP_Params* P)
           {
               P->p[1][0] = 0.1f;
               P->p[2][0] = 0.5f;
               P->p[3][0] = 0.25f;
           });
}
BENCHMARK(BM_StructureCloth)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_StructureMetal(benchmark::State& state)
{
    Kernel(state, "StructureMetal", "MP_calcPixelStructureMetal",
           [](MP_Params* P)
           {
               P->p[1][0] = 0.1f;
               P->p[2][0] = 0.5f;
               P->p[3][0] = 0.25f;
               P->p[4][0] = 0.75f;
               P->p[4][1] = 0.25f;
           });
}
BENCHMARK(BM_StructureMetal)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_StructureStone(benchmark::State& state)
{
    Kernel(state, "StructureStone", "MP_calcPixelStructureStone",
           [](MP_Params* P)
           {
               P->p[1][0] = 0.25f;
               P->p[2][0] = 0.5f;
               P->p[3][0] = 0.25f;
               P->p[5][0] = 0.5f;
               P->p[5][1] = 0.5f;
           });
}
BENCHMARK(BM_StructureStone)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_StructureVignette(benchmark::State& state)
{
    Kernel(state, "StructureVignette", "MP_calcPixelStructureVignette",
           [](MP_Params* P)
           {
               P->p[1][0] = 0.75f;
               P->p[3][0] = 0.5f;
               P->p[3][1] = 0.5f;
           });
}
BENCHMARK(BM_StructureVignette)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

double RunConvert(const std::string& args)
{
    const std::string cmd =
        std::string("convert ") + kTiff + " " + args + " " + kTiffOut + " > /dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // A measured time cannot be negative, so -1 marks a command that did not exit with 0.
    return rc == 0 ? ms : -1.0;
}

void BM_ImageMagickDither(benchmark::State& state)
{
    // Called for its side effect, the TIFF on disk; the returned pixels are not used.
    Picture();
    if (std::system("command -v convert > /dev/null 2>&1") != 0)
    {
        state.SkipWithError("ImageMagick not installed");
        // After SkipWithError the loop body is not entered, so this ends at once.
        for (auto _ : state)
        {
        }
        return;
    }
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        const double io = RunConvert("-depth 16");
        // Both commands write 16-bit output, so loading and saving cancel in the difference: 900
        // ms less 500 ms leaves 400 ms for the dithering.
        const double dither = RunConvert("-dither FloydSteinberg -posterize 33 -depth 16");
        if (io < 0 || dither < 0)
        {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("convert failed");
            break;
        }
        total += dither - io;
        ++runs;
    }
    // If the first conversion fails, runs is still 0; the test avoids a division by zero and
    // leaves the figure out of the report.
    if (runs > 0)
        bench::Record("ImageMagick dither x1", total / runs);
}
BENCHMARK(BM_ImageMagickDither)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Printed after the run: every figure with its load average, ms per megapixel, and the ratios the
// targets are stated in.
struct Report
{
    // The figures must outlive this report, so they are made first.
    Report() { bench::Figures(); }
    // Runs at static destruction, after main has returned and the framework has printed its own
    // results.
    ~Report()
    {
        const auto& f = bench::Figures();
        std::printf("\n%-28s %10s %8s %7s\n", "filter", "ms", "ms/MP", "load1");
        for (const auto& [name, fig] : f)
            std::printf("%-28s %10.1f %8.2f %7.2f\n", name.c_str(), fig.ms, fig.ms / kMP, fig.load);
        // A benchmark filter on the command line can leave figures out, so each ratio is printed
        // only when both of its entries are found.
        const auto im = f.find("ImageMagick dither x1"), ours = f.find("DitherFS x1");
        if (im != f.end() && ours != f.end())
            std::printf("DitherFS: ImageMagick / this = %.2f (target >= 1)\n",
                        im->second.ms / ours->second.ms);
        for (const char* name :
             {"DirSharpen", "StructureCloth", "StructureMetal", "StructureStone", "StructureVignette"})
        {
            const auto one = f.find(std::string(name) + " x1"), eight = f.find(std::string(name) + " x8");
            // The ratio is the speed-up: 800 ms on one thread and 160 ms on eight print as 5.00.
            // DirSharpen is held to 5, the structures to 4.
            if (one != f.end() && eight != f.end())
                std::printf("%s: 1 thread / 8 threads = %.2f (target >= %d)\n", name,
                            one->second.ms / eight->second.ms, std::string(name) == "DirSharpen" ? 5 : 4);
        }
    }
} g_report;
} // namespace
