// Loading a bracket: nine 24-megapixel JPEGs decoded by the loader in parallel against one thread at a
// time, and the conversion of a 24-megapixel bitmap with the multithreaded switch on and off.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

#include <FreeImage.h>

#include "exposure/CExposure.h"
#include "exposure/CImageLoader.h"
#include "MP_calc.h"

namespace
{
// Times the image loader on a set of JPEGs at two thread limits, and the 16-bit RGB conversion on
// a bitmap built in memory. The first benchmark to run creates a shared fixture, which starts the
// engine and writes the pictures to a temporary folder; later ones reuse it. The two loading
// benchmarks differ only in the limit they pass to a common routine.
const unsigned kWidth = 6000;
const unsigned kHeight = 4000;

FIBITMAP* Picture(int seed)
{
    FIBITMAP* b = FreeImage_Allocate(kWidth, kHeight, 24);
    for (unsigned y = 0; y < kHeight; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(b, static_cast<int>(y));
        for (unsigned x = 0; x < kWidth; ++x)
        {
            line[x * 3 + 0] = static_cast<BYTE>((x + seed) >> 4);
            line[x * 3 + 1] = static_cast<BYTE>((y * 3 + seed) >> 4);
            line[x * 3 + 2] = static_cast<BYTE>((x ^ y) + seed);
        }
    }
    return b;
}

struct SFiles
{
    QTemporaryDir dir;
    QStringList paths;
    SFiles()
    {
        MP_UI_Init("", QThread::idealThreadCount());
        for (int i = 0; i < 9; ++i)
        {
            // Seeds run 0, 11, ... 88, so the files differ in content but not in size in pixels.
            FIBITMAP* b = Picture(i * 11);
            const QString path = dir.filePath(QStringLiteral("bench%1.jpg").arg(i));
            FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
            FreeImage_Unload(b);
            paths << path;
        }
    }
};

SFiles& Files()
{
    // Built on the first call and destroyed at program exit, when QTemporaryDir removes the folder
    // with the JPEGs.
    static SFiles files;
    return files;
}

void Load(benchmark::State& state, int threads)
{
    SFiles& files = Files();
    for (auto _ : state)
    {
        CImageLoader loader;
        loader.m_iMaxThreads = threads;
        for (const QString& p : files.paths)
            loader.Enqueue(p, true);
        loader.Load();
        // The bitmaps are released here, inside the timed loop, so that one round's pictures do
        // not pile up on the next; null entries are skipped.
        for (FIBITMAP* b : loader.m_vecBitmaps)
            if (b)
                FreeImage_Unload(b);
    }
}

void BM_LoadNineJpegsParallel(benchmark::State& state)
{
    Load(state, QThread::idealThreadCount());
}

void BM_LoadNineJpegsOneThread(benchmark::State& state)
{
    Load(state, 1);
}

void BM_Convert24MP(benchmark::State& state)
{
    // Called for the engine start in the fixture's constructor, which a run filtered to this
    // benchmark would otherwise miss; the files themselves are not used.
    Files();
    FIBITMAP* b = Picture(5);
    // Three samples per pixel: 6000 * 4000 * 3 = 72,000,000 values, or 144 MB, allocated once
    // outside the timing.
    std::vector<unsigned short> buffer(static_cast<size_t>(kWidth) * kHeight * 3);
    for (auto _ : state)
        CExposure::ConvertPixelsToRGB16(b, buffer.data(), state.range(0) != 0, nullptr);
    FreeImage_Unload(b);
}
} // namespace

BENCHMARK(BM_LoadNineJpegsParallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadNineJpegsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert24MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
