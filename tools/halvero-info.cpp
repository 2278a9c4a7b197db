// Starts the image engine the way the editor does, prints its start settings and this machine's
// estimates, times one task-pool pass over a 24-megapixel image and releases the engine.
//
// Usage: halvero-info [--verbose] [textures-folder] [thread-count]
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QThread>

#include "MP_calc.h"
#include "lib/tool_console.h"
#include "runtime/kernelthreads.h"

namespace
{
// One RGB16 image of 6000 x 4000 holds 72,000,000 samples, or 144,000,000 bytes. InvertRows takes
// its row stride from these sizes, and the memory estimate and the timing buffer use them too; the
// title in TimePoolPass spells the numbers out and has to change with them.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Works on rows y0 up to but not including y1, so neighbouring slices such as 0..1000 and
// 1000..2000 never write the same sample. Running it twice restores the image: 1234 becomes 64301,
// then 1234 again.
void InvertRows(uint16_t* pixels, int y0, int y1)
{
    uint16_t* p = pixels + static_cast<size_t>(y0) * kWidth * 3;
    uint16_t* end = pixels + static_cast<size_t>(y1) * kWidth * 3;
    for (; p < end; ++p)
        *p = static_cast<uint16_t>(65535 - *p);
}

// Adapter between the pool's parameter struct and InvertRows. ptr_a is the start of the whole
// image, not of the slice, because InvertRows adds the row offset itself.
void InvertTask(TaskFuncParams p)
{
    InvertRows(static_cast<uint16_t*>(p.ptr_a), p.y_start, p.y_end);
}

void Section(const char* title)
{
    ToolConsole::Print("\n%s\n", title);
}

// Names are padded to 28 characters so that the values line up; a longer name would not be cut but
// would push its value to the right.
void Int(const char* name, int v)
{
    ToolConsole::Print("  %-28s %d\n", name, v);
}

void Float(const char* name, float v)
{
    ToolConsole::Print("  %-28s %g\n", name, static_cast<double>(v));
}

// Six hex digits with leading zeros, so 255 prints as 0x0000FF; the cast is there because %X
// expects an unsigned value.
void Colour(const char* name, int v)
{
    ToolConsole::Print("  %-28s 0x%06X\n", name, static_cast<unsigned>(v));
}

// Only reads getters, so it shows the start values as long as it runs after MP_UI_Init and before
// anything changes a setting. Labels keep the getters' own spelling, so a printed line can be
// searched back to its source.
void PrintSettings()
{
    Section("Calculation and threads");
    Int("CalcMode", MP_UI_GetCalcMode());
    Int("CalcForceMode", MP_UI_GetCalcForceMode());
    Int("IdealThreadCount", MP_UI_GetIdealThreadCount());
    Int("PixelPerKernelPack", MP_UI_GetPixelPerKernelPack());
    Int("Loopstep", MP_UI_GetLoopstep());
    Float("KernelExponent", MP_UI_GetKernelExponent());
    Float("KernelSampleRate", MP_UI_GetKernelSampleRate());
    Float("CalculationQuality", MP_UI_GetCalculationQuality());
    Int("ShowExexcuteKernelOutput", MP_UI_GetShowExexcuteKernelOutput());
    Int("BlurMode", MP_UI_GetBlurMode());
    Int("UseMultithreadingMode", MP_UI_GetUseMultithreadingMode());

    Section("Preview and display");
    Float("PreviewSize", MP_UI_GetPreviewSize());
    Int("PreviewScaleMode", MP_UI_GetPreviewScaleMode());
    Float("PreviewScalingFactor", MP_UI_GetPreviewScalingFactor());
    Int("DisplayQualityMode", MP_UI_GetDisplayQualityMode());
    Int("LimitPixelMode", MP_UI_GetLimitPixelMode());
    Int("HeatmapMode", MP_UI_GetHeatmapMode());
    Int("ImageSizeMode", MP_UI_GetImageSizeMode());
    Int("DisplayGammaHDRMode", MP_UI_GetDisplayGammaHDRMode());
    Int("BlockUserMode", MP_UI_GetBlockUserMode());

    Section("Merge, alignment and brushes");
    Int("AlignMeshSmooth", MP_UI_GetAlignMeshSmooth());
    Float("LatitudeOptimizeExponent", MP_UI_GetLatitudeOptimizeExponent());
    Int("DeGhostLocalMode", MP_UI_GetDeGhostLocalMode());
    Int("HDRNormalizeMode", MP_UI_GetHDRNormalizeMode());
    Float("HDRGammaValue", MP_UI_GetHDRGammaValue());
    Int("LoadedIsHDRMode", MP_UI_GetLoadedIsHDRMode());
    Float("IntegralHDRMultiplier", MP_UI_GetIntegralHDRMultiplier());
    Int("BrushTypeMode", MP_UI_GetBrushTypeMode());
    Int("PainterPanoramaMode", MP_UI_GetPainterPanoramaMode());

    Section("Tone mapping and post-processing");
    Int("TM3dIterations", MP_UI_GetTM3dIterations());
    Float("TMEdgeProtectExponent", MP_UI_GetTMEdgeProtectExponent());
    Int("AdaptiveLumPerPixelMode", MP_UI_GetAdaptiveLumPerPixelMode());
    Int("PanoramaMode", MP_UI_GetPanoramaMode());
    Int("FilmTypeAfterPPMode", MP_UI_GetFilmTypeAfterPPMode());
    Int("PPStencilCopyMode", MP_UI_GetPPStencilCopyMode());

    Section("Workflow and state");
    Int("CompressionLevel", MP_UI_GetCompressionLevel());
    Int("RawDevOnLoadMode", MP_UI_GetRawDevOnLoadMode());
    Int("AskForSaveProjectMode", MP_UI_GetAskForSaveProjectMode());
    Int("BufferCompressionMode", MP_UI_GetBufferCompressionMode());
    Int("CreateHistoryMode", MP_UI_GetCreateHistoryMode());
    Int("IsCalculatingMode", MP_UI_GetIsCalculatingMode());
    Int("IsCalculatingCancelRequest", MP_UI_GetIsCalculatingCancelRequest());

    Section("Colours and luminance");
    Colour("BackgroundColor", MP_UI_GetBackgroundColor());
    Colour("HighlightColor", MP_UI_GetHighlightColor());
    Colour("LineColor", MP_UI_GetLineColor(1));
    Colour("SliderIsChangedColor", MP_UI_GetSliderIsChangedColor());
    // This getter fills three values through pointers, so they share one row instead of going
    // through Float.
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    ToolConsole::Print("  %-28s %g %g %g\n", "LuminanzConv", static_cast<double>(r), static_cast<double>(g),
                       static_cast<double>(b));
}

void PrintEstimates(const char* folder)
{
    Section("This machine");
    float totalMB = 0, availableMB = 0;
    MP_UI_GetMemoryInformation(&totalMB, &availableMB);
    ToolConsole::Print("  %-28s %.0f MB total, %.0f MB for brackets\n", "Memory",
                       static_cast<double>(totalMB), static_cast<double>(availableMB));
    double totalGB = 0, freeGB = 0;
    // An empty path means the current directory. The test reads the first character, so folder
    // must not be null.
    const char* diskPath = folder[0] ? folder : ".";
    MP_UI_GetDiskSpaceInformationInGB(diskPath, &totalGB, &freeGB);
    // A negative total is taken as no answer for that path, and the current directory is asked
    // instead. This matters for the default textures/, which main does not check for existence.
    if (totalGB < 0)
        MP_UI_GetDiskSpaceInformationInGB(".", &totalGB, &freeGB);
    ToolConsole::Print("  %-28s %.1f GiB total, %.1f GiB free\n", "Disk", totalGB, freeGB);
    // The 6 is the size of one RGB16 pixel in bytes, three channels of two bytes each.
    ToolConsole::Print("  %-28s %d\n", "Parallel 24 MP RGB16 jobs",
                       MP_UI_getPossibleThreadsFromMemorySize(kWidth, kHeight, 6));
    // The count Qt reports for the machine, which differs from the thread count given when the
    // user passed one.
    ToolConsole::Print("  %-28s %d\n", "Processor threads", QThread::idealThreadCount());
}

// Times the same inversion twice per round, once as a plain loop and once through the pool, so the
// two medians differ only by how the rows are handed out.
void TimePoolPass()
{
    Section("One pass over a 24-megapixel RGB16 image (6000 x 4000), median of 5");
    std::vector<uint16_t> image(static_cast<size_t>(kWidth) * kHeight * 3, 1234);

    // Takes its list by value, so sorting leaves the caller's order alone. Five times 9, 3, 5, 4,
    // 30 sort to 3, 4, 5, 9, 30 and index 5 / 2 = 2 gives 5, so one slow round does not count. The
    // list must not be empty.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> plain, pooled;
    InvertRows(image.data(), 0, kHeight); // touch the pages once
    // Both variants run in every round, so a machine that slows down or speeds up meanwhile
    // affects both lists alike.
    for (int i = 0; i < 5; ++i)
    {
        const double t0 = MP_UI_GetActualTime();
        InvertRows(image.data(), 0, kHeight);
        plain.push_back(MP_UI_CalcTimeDifference(t0));

        TaskFuncParams tp;
        // Only the image pointer is set here; the row bounds that InvertTask reads are left to
        // RunRowSlices, which gets the height. The clock starts after this, so the setup is not
        // timed.
        tp.ptr_a = image.data();
        const double t1 = MP_UI_GetActualTime();
        MP::RunRowSlices(InvertTask, tp, kHeight);
        pooled.push_back(MP_UI_CalcTimeDifference(t1));
    }
    ToolConsole::Print("  %-28s %11.4f ms\n", "Single loop", median(plain));
    ToolConsole::Print("  %-28s %11.4f ms (%d row slices)\n", "Task pool fan-out", median(pooled),
                       MP_UI_GetIdealThreadCount());
}

// The most row slices a pass may be cut into.
constexpr int kMaxThreads = 4096;

// Returns the exit code 1, so that main can refuse and leave in one statement; the message goes to
// standard error.
int Refuse(const std::string& why)
{
    std::fprintf(stderr, "halvero-info: %s (see --help)\n", why.c_str());
    return 1;
}

// Why the given textures folder cannot be used (the system's reason); empty for a folder this user
// may read.
std::string FolderProblem(const char* path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a folder is accepted.
    if (::stat(path, &st) != 0)
        return std::strerror(errno);
    // stat succeeded here and left no error in errno, so the reason is named directly.
    if (!S_ISDIR(st.st_mode))
        return std::strerror(ENOTDIR);
    // Reading lists the folder, while the execute bit is needed to open files inside it.
    if (::access(path, R_OK | X_OK) != 0)
        return std::strerror(errno);
    return std::string();
}

// A whole number of 1 .. kMaxThreads, nothing else.
bool ParseThreads(const char* text, int* threads)
{
    // strtol sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // strtol alone would accept " 8" and "+8", which the digit test refuses. "8x" stops before the
    // end, "" converts nothing, and 0 and 4097 fall outside the range. On refusal *threads keeps
    // its old value.
    if (errno != 0 || end == text || *end != '\0' || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        v < 1 || v > kMaxThreads)
        return false;
    *threads = static_cast<int>(v);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Help is looked for across all arguments first, so it wins over a wrong option and appears
    // without starting the engine.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("Usage: halvero-info [--verbose] [TEXTURES-FOLDER] [THREAD-COUNT]\n"
                        "Starts the image engine as the editor does, prints its start settings and this\n"
                        "machine's estimates, times one task-pool pass over a 24-megapixel image and\n"
                        "releases the engine. TEXTURES-FOLDER (an existing folder) defaults to textures/,\n"
                        "THREAD-COUNT (1..%d) to the processor threads.\n"
                        "\n"
                        "  --verbose    print the engine's log lines as well\n"
                        "  -h, --help   this text\n",
                        kMaxThreads);
            return 0;
        }
    std::vector<const char*> positional;
    bool verbose = false;
    for (int i = 1; i < argc; ++i)
    {
        const char* a = argv[i];
        if (std::strcmp(a, "--verbose") == 0)
            verbose = true;
        // "-5" is a thread count the check below refuses, not an option.
        else if (a[0] == '-' && a[1] != '\0' && !std::isdigit(static_cast<unsigned char>(a[1])))
            return Refuse(std::string("unknown option ") + a);
        else if (positional.size() == 2)
            return Refuse(std::string("one textures folder and one thread count only, not also ") + a);
        else
            positional.push_back(a);
    }
    // Only a folder the user named is checked, and before the engine starts; the default is passed
    // on unchecked.
    if (!positional.empty())
    {
        const std::string problem = FolderProblem(positional[0]);
        if (!problem.empty())
            return Refuse(std::string("the textures folder ") + positional[0] + ": " + problem);
    }
    int threads = QThread::idealThreadCount();
    if (positional.size() > 1 && !ParseThreads(positional[1], &threads))
        return Refuse(std::string("THREAD-COUNT takes a whole number 1..") + std::to_string(kMaxThreads) +
                      ", not " + positional[1]);
    // The report is this tool's own; the engine's log lines only when asked for.
    ToolConsole::Begin(verbose);
    // "/data/tex" becomes "/data/tex/". The empty test protects back() and keeps an empty path
    // from turning into the root folder.
    std::string folder = !positional.empty() ? positional[0] : "textures/";
    if (!folder.empty() && folder.back() != '/')
        folder += '/';

    ToolConsole::Print("Lumivex Halvero image engine\n");
    ToolConsole::Print("  %-28s %s\n", "Textures folder", folder.c_str());
    ToolConsole::Print("  %-28s %d\n", "Thread count given", threads);
    // Everything below reads engine state or uses its pool, so this has to come first.
    MP_UI_Init(folder.c_str(), threads);
    // Shows the path the engine holds, next to the one it was given above; the disk estimate uses
    // this one.
    ToolConsole::Print("  %-28s %s\n", "Textures folder kept", MP_texturePath);

    PrintSettings();
    PrintEstimates(MP_texturePath);
    TimePoolPass();

    // Switched off only now, so that PrintSettings could still report the start value.
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_Release();
    ToolConsole::Print("\nEngine released.\n");
    return 0;
}
