// The host export module through the test host: a 6000 x 4000 document exported as 16-bit RGB into a
// PPM file and as 32-bit RGB into a PFM file (header, row loop, hand-over file and the start of a stub
// editor), each timed as the export's wall time with its MB/s. The peer, in the same run: ImageMagick's
// convert writing the same samples from a raw file into a PPM and a PFM file. Target: each export within
// 1.0 x convert's wall time. The load average is printed beside every run.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_rounds.h"

extern char** environ;

namespace
{
// Runs the command with its standard output into outputFile; false unless it exits with 0.
bool PluginBenchRun(const std::vector<std::string>& command, const std::string& outputFile, double* wall)
{
    std::vector<std::string> store = command;
    std::vector<char*> argv;
    for (std::string& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string PluginBenchRead(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof(buffer), file))
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

long long PluginBenchSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}
} // namespace

int main()
{
#if defined(HALVERO_TEST_HOST_EXE) && defined(HALVERO_PLUGIN_MODULE) && defined(HALVERO_STUB_EDITOR_DIR)
    char pattern[] = "/tmp/halvero-bench-plugin-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const std::string root = pattern;
    const std::string home = root + "/home";
    const std::string runtime = root + "/run";
    ::mkdir(home.c_str(), 0700);
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir((home + "/Lumivex Halvero Pro").c_str(), 0700);
    if (FILE* ini = std::fopen((home + "/Lumivex Halvero Pro/plugin.ini").c_str(), "wb"))
    {
        std::fprintf(ini, "[General]\nApplicationPath=%s\n", HALVERO_STUB_EDITOR_DIR);
        std::fclose(ini);
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("HALVERO_STUB_LOG", (root + "/stub.log").c_str(), 1);

    struct SCase
    {
        const char* depth;
        const char* extension;
        std::vector<std::string> convertOptions;
    } cases[] = {{"16", "ppm", {"-depth", "16", "-endian", "LSB"}},
                 {"32", "pfm", {"-depth", "32", "-define", "quantum:format=floating-point", "-endian", "LSB"}}};
    bool ok = true;
    for (const SCase& c : cases)
    {
        const std::string raw = root + "/samples.raw";
        const std::string log = root + "/host.txt";
        const double loadBefore = bench::LoadAverage();
        double processWall = 0;
        const bool exported = PluginBenchRun({HALVERO_TEST_HOST_EXE, HALVERO_PLUGIN_MODULE, "6000", "4000", "rgb", c.depth,
                                              "bench.psd", "--raw", raw},
                                             log, &processWall);
        double exportWall = 0;
        std::sscanf(PluginBenchRead(log).c_str(), "result %*d seconds %lf", &exportWall);
        const std::string image = runtime + "/lumivexhalveroimport/bench." + c.extension;
        const double megabytes = static_cast<double>(PluginBenchSize(image)) / 1e6;
        const double loadBetween = bench::LoadAverage();

        std::vector<std::string> convert{"convert", "-size", "6000x4000"};
        convert.insert(convert.end(), c.convertOptions.begin(), c.convertOptions.end());
        convert.push_back("rgb:" + raw);
        convert.push_back(root + "/peer." + c.extension);
        double peerWall = 0;
        const bool peer = PluginBenchRun(convert, "/dev/null", &peerWall);
        const double loadAfter = bench::LoadAverage();
        ::unlink(raw.c_str());

        std::printf("%s-bit RGB to %s: export %6.2f s (%7.1f MB/s, %.1f MB)  load %.1f -> %.1f\n", c.depth,
                    c.extension, exportWall, exportWall > 0 ? megabytes / exportWall : 0.0, megabytes, loadBefore,
                    loadBetween);
        std::printf("   convert from raw:  %6.2f s                         load %.1f -> %.1f\n", peerWall, loadBetween,
                    loadAfter);
        const double ratio = peerWall > 0 ? exportWall / peerWall : 0;
        std::printf("   ratio %.2f (target <= 1.00): %s\n", ratio, exported && peer && ratio <= 1.0 ? "met" : "MISSED");
        ok = ok && exported && peer;
    }
    std::string remove = "rm -rf '" + root + "'";
    if (std::system(remove.c_str()) != 0)
        std::printf("could not remove %s\n", root.c_str());
    return ok ? 0 : 1;
#else
    std::printf("bench_plugin needs the test host: configure with HALVERO_TESTS=ON.\n");
    return 1;
#endif
}
