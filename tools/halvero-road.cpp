// Runs the bracket road without a window: image files -> series (load, after-load steps, merge at
// preview and full size) -> optional tone mapping -> the result and optional float image through the
// editor's result writer, timing every step.
//
// Usage: halvero-road [options] FILE...
#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

#include "host/COptions.h"
#include "exposure/ImageFileGuard.h"
#include "MP_calc.h"
#include "lib/road.h"
#include "lib/tool_console.h"
#include "opencl/openclmanager.h"
#include "runtime/MP_system.h"
#include "sanitizer/leak_check.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The help before the engine starts (its start-up lines would come first).
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("%s", Road::UsageText());
            return 0;
        }
    Road::SOptions options;
    // The arguments as the system gave them: file names that are no UTF-8 keep their bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ImageGuard::DecodeFileName(QByteArray(argv[i]));
    // The engine's start-up lines only when asked for: the console is set before the engine starts.
    ToolConsole::Begin(ToolConsole::AsksVerbose(arguments));
    MP_UI_Init("", MP::UsableProcessorCount());
    int result = Road::ParseArguments(arguments, &options);
    if (result == 0)
        result = Road::Run(options);
    OpenCLManager::destroy();
    COptions::destroy();
    MP_UI_Release();
    CheckLeaksNow();
    return result == 2 ? 0 : result;
}
