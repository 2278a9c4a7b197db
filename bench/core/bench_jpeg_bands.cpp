// One 24-megapixel JPEG decoded in memory: FreeImage whole against row bands side by side (1 to 8
// bands). HALVERO_BENCH_JPEG names a camera file to decode instead of the written one: a photograph
// has far more codes to read than the written gradient, and every band reads those above it.
#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdlib>

#include <FreeImage.h>

#include "exposure/JpegBandDecoder.h"

namespace
{
// Times two ways of decoding one in-memory JPEG: a whole FreeImage load, and the band decoder at
// several band counts. Both benchmarks take the same bytes from a buffer filled on first use,
// either read from the file named in the environment or encoded here from a computed picture. Both
// pass the same decode flags, so their times compare like with like.
QByteArray Written()
{
    const unsigned w = 6000, h = 4000;
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (unsigned y = 0; y < h; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(b, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x)
        {
            // The casts keep the low eight bits, so the channels wrap instead of saturating: at x
            // = 5000 this one is 5000 >> 4 = 312, stored as 56.
            line[x * 3 + 0] = static_cast<BYTE>(x >> 4);
            line[x * 3 + 1] = static_cast<BYTE>((y * 3) >> 4);
            line[x * 3 + 2] = static_cast<BYTE>((x ^ y) + ((x * y) >> 9));
        }
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_JPEG, b, memory, 90);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    // The data pointer refers to memory owned by the stream, so the bytes are copied before the
    // stream is closed.
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(b);
    return bytes;
}

const QByteArray& Jpeg()
{
    static const QByteArray bytes = []
    {
        const char* path = std::getenv("HALVERO_BENCH_JPEG");
        QFile file(QString::fromLocal8Bit(path ? path : ""));
        // An unset variable or a file that cannot be opened falls back to the written picture.
        return path && file.open(QIODevice::ReadOnly) ? file.readAll() : Written();
    }();
    return bytes;
}

void BM_FreeImageWhole(benchmark::State& state)
{
    // Fetched ahead of the loop so that reading or encoding the picture stays out of the timing.
    const QByteArray& j = Jpeg();
    for (auto _ : state)
    {
        FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(j.data())),
                                                static_cast<DWORD>(j.size()));
        FIBITMAP* b = FreeImage_LoadFromMemory(FIF_JPEG, memory, JPEG_ACCURATE | JPEG_EXIFROTATE);
        FreeImage_CloseMemory(memory);
        benchmark::DoNotOptimize(b);
        FreeImage_Unload(b);
    }
}
BENCHMARK(BM_FreeImageWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Bands(benchmark::State& state)
{
    const QByteArray& j = Jpeg();
    for (auto _ : state)
    {
        FIBITMAP* b =
            JpegBands::Decode(reinterpret_cast<const uint8_t*>(j.constData()), static_cast<size_t>(j.size()),
                              JPEG_ACCURATE | JPEG_EXIFROTATE, static_cast<int>(state.range(0)));
        if (!b)
        {
            state.SkipWithError("the bands did not take the file");
            break;
        }
        FreeImage_Unload(b);
    }
}
BENCHMARK(BM_Bands)->DenseRange(1, 4)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
