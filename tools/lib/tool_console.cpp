#include "lib/tool_console.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdarg>

#include <fcntl.h>
#include <unistd.h>

#include <tiffio.h>

#include "host/COptions.h"

namespace ToolConsole
{
namespace
{
FILE* g_out = nullptr;
} // namespace

bool AsksVerbose(const QStringList& args)
{
    for (int i = 1; i < args.size() && args[i] != QLatin1String("--"); ++i)
        if (args[i] == QLatin1String("--verbose"))
            return true;
    return false;
}

void QuietImageLibraries()
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
}

void Begin(bool verbose)
{
    // The editor's source texts are German; the tools speak English. (A tool without an application
    // object passes on none.)
    static QTranslator english;
    if (QCoreApplication::instance() && COptions::LoadTranslation(&english, QStringLiteral("en_GB")))
        QCoreApplication::installTranslator(&english);
    if (!verbose)
        QuietImageLibraries();
    if (verbose || g_out)
        return;
    std::fflush(stdout);
    const int user = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    FILE* out = user >= 0 && nowhere >= 0 ? ::fdopen(user, "w") : nullptr;
    if (!out || ::dup2(nowhere, STDOUT_FILENO) < 0)
    {
        // Without a second descriptor the engine's lines stay: nothing of the tool's own is lost.
        if (out)
            std::fclose(out);
        else if (user >= 0)
            ::close(user);
        if (nowhere >= 0)
            ::close(nowhere);
        return;
    }
    ::close(nowhere);
    std::setvbuf(out, nullptr, _IOLBF, 0);
    g_out = out;
}

FILE* Out()
{
    return g_out ? g_out : stdout;
}

void Print(const char* format, ...)
{
    FILE* out = Out();
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fflush(out);
}
} // namespace ToolConsole
