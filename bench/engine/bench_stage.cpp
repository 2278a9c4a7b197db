// Buffer file transform against zlib level 1 on a 24 MP RGB16 scene, and the bitmap loaders against
// FreeImage's own conversions of the same bitmaps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <QByteArray>
#include <QThread>

#include "load/MP_bitmap.h"
#include "MP_calc.h"
#include "load/MP_compress.h"

namespace
{
// Measures two parts of loading and storing on one synthetic scene: the in-place buffer transform
// in both directions beside plain qCompress, and the engine's bitmap loaders beside FreeImage's
// conversions. Scene builds the samples once and every benchmark starts from them. SceneBitmap
// repacks them as a FreeImage bitmap of the wanted type, so both sides of the loader comparison
// read equal input. The Loader value travels as the benchmark argument and selects the bitmap type
// and the call.
constexpr int kW = 6000;
constexpr int kH = 4000;

// Smooth light with edges, texture and sensor-like noise: roughly what a photograph holds.
const std::vector<uint16_t>& Scene()
{
    // The lambda runs once, on the first call, and fills 72,000,000 samples (144 MB) that all
    // benchmarks then share read-only.
    static std::vector<uint16_t> img = []
    {
        std::vector<uint16_t> v(static_cast<size_t>(kW) * kH * 3);
        std::mt19937 rng(1);
        std::normal_distribution<float> noise(0.0f, 60.0f);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
            {
                const float sky = y < kH / 3 ? 1.0f : 0.0f;
                const float base = 12000.0f + 20000.0f * std::sin(x * 0.0011f) * std::cos(y * 0.0017f) +
                                   25000.0f * sky + 3000.0f * std::sin(x * 0.05f + y * 0.031f);
                for (int c = 0; c < 3; ++c)
                {
                    // The factors are 0.8, 0.95 and 1.1. At x = 0, y = 0 the base is 12000 + 25000
                    // = 37000, so the channels hold 29600, 35150 and 40700 before noise.
                    const float s = base * (0.8f + 0.15f * c) + noise(rng);
                    // The clamp is needed at both ends: below the bright top third the base can
                    // turn negative, and the third channel can pass 65535. Converting such a float
                    // to uint16_t would be undefined.
                    v[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                        static_cast<uint16_t>(std::min(65535.0f, std::max(0.0f, s)));
                }
            }
        return v;
    }();
    return img;
}

void InitEngine()
{
    static bool done = []
    {
        MP_UI_Init("", QThread::idealThreadCount());
        return true;
    }();
    (void)done;
}

void BM_TransformForwardFlags8(benchmark::State& state)
{
    const std::vector<uint16_t>& scene = Scene();
    std::vector<uint16_t> buf(scene.size());
    for (auto _ : state)
    {
        state.PauseTiming();
        // The transform overwrites its buffer, so each iteration starts from the untouched scene,
        // with the copy kept out of the timing.
        std::memcpy(buf.data(), scene.data(), scene.size() * 2);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MP_UI_ConvertToCompress(buf.data(), kW, kH, 8));
    }
    const QByteArray raw(reinterpret_cast<const char*>(scene.data()),
                         static_cast<qsizetype>(scene.size() * 2));
    // After the loop buf still holds the last transformed result, which is packed here, untimed,
    // to compare sizes with the raw scene.
    const QByteArray transformed(reinterpret_cast<const char*>(buf.data()),
                                 static_cast<qsizetype>(buf.size() * 2));
    const qsizetype rawZ = qCompress(raw, 1).size();
    const qsizetype transformedZ = qCompress(transformed, 1).size();
    state.counters["raw_MB"] = raw.size() / 1e6;
    state.counters["zlib1_raw_MB"] = rawZ / 1e6;
    state.counters["zlib1_transformed_MB"] = transformedZ / 1e6;
    std::printf("zlib level 1: raw %.1f MB -> %.1f MB, flags-8 transformed -> %.1f MB\n", raw.size() / 1e6,
                rawZ / 1e6, transformedZ / 1e6);
}
BENCHMARK(BM_TransformForwardFlags8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TransformInverseFlags8(benchmark::State& state)
{
    std::vector<uint16_t> coded = Scene();
    // One forward pass outside the timing makes the input for the inverse; both directions are
    // given the same flags value, 8.
    MP_UI_ConvertToCompress(coded.data(), kW, kH, 8);
    std::vector<uint16_t> buf(coded.size());
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(buf.data(), coded.data(), coded.size() * 2);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MP_UI_ConvertFromCompress(buf.data(), kW, kH, 8));
    }
}
BENCHMARK(BM_TransformInverseFlags8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QCompressLevel1(benchmark::State& state)
{
    const std::vector<uint16_t>& scene = Scene();
    const QByteArray raw(reinterpret_cast<const char*>(scene.data()),
                         static_cast<qsizetype>(scene.size() * 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(qCompress(raw, 1));
}
BENCHMARK(BM_QCompressLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Bitmaps of the scene in the three source formats.
FIBITMAP* SceneBitmap(FREE_IMAGE_TYPE type)
{
    const std::vector<uint16_t>& s = Scene();
    // FreeImage_AllocateT would default to 8 bits per pixel for FIT_BITMAP, so the 24-bit case
    // needs the plain allocator. The caller owns the bitmap and must unload it.
    FIBITMAP* b = type == FIT_BITMAP ? FreeImage_Allocate(kW, kH, 24) : FreeImage_AllocateT(type, kW, kH);
    for (int i = 0; i < kH; ++i)
    {
        BYTE* line = FreeImage_GetScanLine(b, i);
        // FreeImage stores rows bottom-up: scanline 0 takes scene row 3999.
        const uint16_t* row = &s[static_cast<size_t>(kH - 1 - i) * kW * 3];
        for (int x = 0; x < kW; ++x)
        {
            if (type == FIT_BITMAP)
            {
                // The shift keeps the high byte, so 37000 becomes 144. The FI_RGBA_ constants give
                // the channel positions, which depend on the platform's byte order.
                line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(row[3 * x] >> 8);
                line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(row[3 * x + 1] >> 8);
                line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(row[3 * x + 2] >> 8);
            }
            else if (type == FIT_RGB16)
                std::memcpy(line + 6 * x, &row[3 * x], 6);
            else
            {
                float* f = reinterpret_cast<float*>(line) + 3 * x;
                // Full scale 65535 maps to 4.0, so samples above about 16384 exceed 1.0 and the
                // loader meets values outside the usual 0 to 1 range.
                for (int c = 0; c < 3; ++c)
                    f[c] = row[3 * x + c] * (4.0f / 65535.0f); // an HDR range of 0 .. 4
            }
        }
    }
    return b;
}

enum Loader
{
    L_8BIT,
    L_RGB16,
    L_RGBF
};

void BM_Loader(benchmark::State& state)
{
    InitEngine();
    const Loader which = static_cast<Loader>(state.range(0));
    const FREE_IMAGE_TYPE type = which == L_8BIT ? FIT_BITMAP : which == L_RGB16 ? FIT_RGB16 : FIT_RGBF;
    FIBITMAP* b = SceneBitmap(type);
    // Rows are addressed by pitch, the bytes from one scanline to the next, which may include
    // padding.
    const int pitch = static_cast<int>(FreeImage_GetPitch(b));
    std::vector<uint16_t> buf(static_cast<size_t>(kW) * kH * 3);
    for (auto _ : state)
    {
        if (which == L_8BIT)
            MP_own_FreeImage_frombitmap(kW, kH, b, pitch, buf.data());
        else if (which == L_RGB16)
            MP_own_FreeImage_fromrgb16(kW, kH, b, pitch, buf.data());
        else
        {
            std::fflush(stdout);
            MP_own_FreeImage_fromrgbf(kW, kH, b, pitch, buf.data());
        }
        benchmark::DoNotOptimize(buf.data());
    }
    FreeImage_Unload(b);
    state.counters["threads"] = MP_UI_GetIdealThreadCount();
}
BENCHMARK(BM_Loader)->Arg(L_8BIT)->Arg(L_RGB16)->Arg(L_RGBF)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FreeImageConvert(benchmark::State& state)
{
    const Loader which = static_cast<Loader>(state.range(0));
    const FREE_IMAGE_TYPE type = which == L_8BIT ? FIT_BITMAP : which == L_RGB16 ? FIT_RGB16 : FIT_RGBF;
    FIBITMAP* b = SceneBitmap(type);
    for (auto _ : state)
    {
        // The float bitmap is converted to float and the other two to 16-bit. Where the source
        // already has the target type, FreeImage just clones it, so that figure is the cost of a
        // copy.
        FIBITMAP* out = which == L_RGBF ? FreeImage_ConvertToRGBF(b) : FreeImage_ConvertToRGB16(b);
        benchmark::DoNotOptimize(out);
        // Each conversion returns a new bitmap; it is released inside the loop, so its allocation
        // and release count towards the time.
        FreeImage_Unload(out);
    }
    FreeImage_Unload(b);
}
BENCHMARK(BM_FreeImageConvert)
    ->Arg(L_8BIT)
    ->Arg(L_RGB16)
    ->Arg(L_RGBF)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
} // namespace
