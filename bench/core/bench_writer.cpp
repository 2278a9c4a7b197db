// The result writer on a 6000 x 4000 16-bit picture, every row of its extension table, best of 3,
// against a bare FreeImage_Save of an already filled bitmap of the same type and flags (target: at most
// 1.5 x), with ImageMagick's convert writing the same format from a 16-bit TIFF of the same picture and
// pfstools' pfsout writing EXR and HDR from a float EXR of it, in the same run. The programs of one row
// run one after the other, so that they see about the same load on a shared machine; every figure is
// printed with the one-minute load average taken beside it.
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "io/CResultWriter.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "bench_rounds.h"
#include "load/MP_bitmap.h"

namespace
{
constexpr int kW = 6000, kH = 4000;
const char* const kFolder = "/tmp/halvero_bench_writer";

struct SRow
{
    const char* extension; // the writer's target
    const char* disk;      // the file name on disk
    FREE_IMAGE_FORMAT format;
    FREE_IMAGE_TYPE type;
    int bpp;
    int flags; // the writer's flags with the options' defaults
};

const SRow kRows[] = {
    {".tif", ".tif", FIF_TIFF, FIT_BITMAP, 24, TIFF_LZW},
    {".pn8", ".png", FIF_PNG, FIT_BITMAP, 24, PNG_Z_DEFAULT_COMPRESSION},
    {".jpg", ".jpg", FIF_JPEG, FIT_BITMAP, 24, 95},
    {".tiff", ".tiff", FIF_TIFF, FIT_RGB16, 48, TIFF_LZW},
    {".png", ".png", FIF_PNG, FIT_RGB16, 48, PNG_Z_DEFAULT_COMPRESSION},
    {".jp2", ".jp2", FIF_JP2, FIT_RGB16, 48, 0},
    {".ppm", ".ppm", FIF_PPMRAW, FIT_RGB16, 48, 0},
    {".hdr", ".hdr", FIF_HDR, FIT_RGBF, 96, 0},
    {".exr", ".exr", FIF_EXR, FIT_RGBF, 96, EXR_NONE},
    {".tif32", ".tif", FIF_TIFF, FIT_RGBF, 96, TIFF_LZW},
    {".pfm", ".pfm", FIF_PFM, FIT_RGBF, 96, 0},
};

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<unsigned short>& Picture()
{
    static std::vector<unsigned short> img;
    if (img.empty())
    {
        MP_UI_Init("", 8);
        std::system((std::string("mkdir -p ") + kFolder).c_str());
        img.resize(static_cast<size_t>(kW) * kH * 3);
        std::mt19937 rng(9);
        std::uniform_int_distribution<int> noise(-700, 700);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const int v = (x * 9 + y * 5 + c * 7000) % 60000 + 2000 + noise(rng);
                    img[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                        static_cast<unsigned short>(std::clamp(v, 0, 65535));
                }
    }
    return img;
}

// The peers' sources, written once: an uncompressed 16-bit TIFF and an uncompressed float EXR.
std::string Source16()
{
    return std::string(kFolder) + "/source16.tiff";
}
std::string SourceFloat()
{
    return std::string(kFolder) + "/source.exr";
}

FIBITMAP* FilledBitmap(const SRow& row);

bool EnsureSources()
{
    static const bool ready = []
    {
        FIBITMAP* b16 = FilledBitmap(kRows[3]);
        FIBITMAP* bf = FilledBitmap(kRows[8]);
        const bool ok = b16 && bf && FreeImage_Save(FIF_TIFF, b16, Source16().c_str(), TIFF_NONE) &&
                        FreeImage_Save(FIF_EXR, bf, SourceFloat().c_str(), EXR_FLOAT | EXR_NONE);
        FreeImage_Unload(b16);
        FreeImage_Unload(bf);
        return ok;
    }();
    return ready;
}

std::string Target(const SRow& row, const char* who)
{
    return std::string(kFolder) + "/" + who + row.extension;
}

void BM_Writer(benchmark::State& state)
{
    const SRow& row = kRows[state.range(0)];
    std::vector<unsigned short>& img = Picture();
    double best = 1e30;
    for (auto _ : state)
    {
        const double t = Now();
        if (!CResultWriter::SaveImageFile(QString::fromStdString(Target(row, "writer")), img.data(), 100,
                                          false, kW, kH, QString()))
            state.SkipWithError("the writer failed");
        best = std::min(best, Now() - t);
    }
    bench::Record(std::string("writer ") + row.extension, best);
}

// The picture in a bitmap of the row's type, as the writer fills it.
FIBITMAP* FilledBitmap(const SRow& row)
{
    std::vector<unsigned short>& img = Picture();
    FIBITMAP* bm =
        row.type == FIT_BITMAP ? FreeImage_Allocate(kW, kH, 24) : FreeImage_AllocateT(row.type, kW, kH);
    if (!bm)
        return nullptr;
    if (row.type == FIT_RGBF)
        MP_own_FreeImage_torgbf(kW, kH, bm, img.data());
    else
        for (int y = 0; y < kH; ++y)
        {
            BYTE* line = FreeImage_GetScanLine(bm, kH - 1 - y);
            const unsigned short* s = &img[static_cast<size_t>(y) * kW * 3];
            for (int x = 0; x < kW; ++x, s += 3)
                if (row.type == FIT_BITMAP)
                {
                    line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(s[0] >> 8);
                    line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(s[1] >> 8);
                    line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(s[2] >> 8);
                }
                else
                {
                    FIRGB16* p = reinterpret_cast<FIRGB16*>(line) + x;
                    p->red = s[0];
                    p->green = s[1];
                    p->blue = s[2];
                }
        }
    return bm;
}

// The library's own save of a bitmap that is already filled: the floor the writer is held to.
void BM_BareSave(benchmark::State& state)
{
    const SRow& row = kRows[state.range(0)];
    FIBITMAP* bm = FilledBitmap(row);
    const std::string path = std::string(kFolder) + "/bare" + row.disk;
    double best = 1e30;
    for (auto _ : state)
    {
        const double t = Now();
        if (!bm || !FreeImage_Save(row.format, bm, path.c_str(), row.flags))
            state.SkipWithError("FreeImage_Save failed");
        best = std::min(best, Now() - t);
    }
    FreeImage_Unload(bm);
    bench::Record(std::string("bare ") + row.extension, best);
}

double TimeCommand(const std::string& command, benchmark::State& state)
{
    const double t = Now();
    if (std::system(command.c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
    return Now() - t;
}

// ImageMagick from the 16-bit TIFF of the picture (the float formats from the same data).
void BM_ImageMagick(benchmark::State& state)
{
    const SRow& row = kRows[state.range(0)];
    if (std::system("test -x /usr/bin/convert") != 0 || !EnsureSources())
    {
        state.SkipWithError("needs /usr/bin/convert and the source TIFF");
        return;
    }
    std::string options = row.bpp == 24
                              ? " -depth 8"
                              : (row.bpp == 96 ? " -define quantum:format=floating-point -depth 32" : "");
    if (row.format == FIF_JPEG)
        options += " -quality 95";
    if (row.format == FIF_TIFF)
        options += " -compress LZW";
    const std::string command =
        "/usr/bin/convert " + Source16() + options + " " + kFolder + "/magick" + row.disk;
    double best = 1e30;
    for (auto _ : state)
        best = std::min(best, TimeCommand(command, state));
    bench::Record(std::string("ImageMagick ") + row.extension, best);
}

// pfstools writing EXR or HDR from the float EXR of the picture.
void BM_Pfstools(benchmark::State& state)
{
    const char* out = kRows[state.range(0)].extension + 1;
    if (std::system("command -v pfsin > /dev/null 2>&1") != 0 || !EnsureSources())
    {
        state.SkipWithError("needs pfstools and the source EXR");
        return;
    }
    const std::string command = "pfsin " + SourceFloat() + " | pfsout " + kFolder + "/pfs." + out;
    double best = 1e30;
    for (auto _ : state)
        best = std::min(best, TimeCommand(command, state));
    bench::Record(std::string("pfsout .") + out, best);
}

// Row by row: the writer, the bare save and the peers of that row.
const bool g_registered = []
{
    for (int i = 0; i < static_cast<int>(sizeof kRows / sizeof kRows[0]); ++i)
    {
        const std::string ext = kRows[i].extension;
        benchmark::RegisterBenchmark(("writer" + ext).c_str(), BM_Writer)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("bare" + ext).c_str(), BM_BareSave)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("ImageMagick" + ext).c_str(), BM_ImageMagick)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        if (kRows[i].format == FIF_EXR || kRows[i].format == FIF_HDR)
            benchmark::RegisterBenchmark(("pfsout" + ext).c_str(), BM_Pfstools)
                ->Arg(i)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->UseRealTime();
    }
    return true;
}();

struct Report
{
    Report() { bench::Figures(); }
    ~Report()
    {
        const auto& f = bench::Figures();
        std::printf("\n%-20s %10s %7s\n", "save", "best ms", "load1");
        for (const auto& [name, fig] : f)
            std::printf("%-20s %10.1f %7.2f\n", name.c_str(), fig.ms, fig.load);
        for (const SRow& row : kRows)
        {
            const auto w = f.find(std::string("writer ") + row.extension);
            const auto b = f.find(std::string("bare ") + row.extension);
            if (w != f.end() && b != f.end())
                std::printf("%-6s writer / bare FreeImage_Save = %.2f (target <= 1.5; load %.2f / %.2f)\n",
                            row.extension, w->second.ms / b->second.ms, w->second.load, b->second.load);
        }
    }
} g_report;
} // namespace
