// Stands in for the editor: writes its arguments and the descriptors it was started with into the file
// named by HALVERO_STUB_LOG (through a temporary name, so that a reader sees all of it or nothing).
//   line 1: the number of arguments; then per argument its length, a blank and its bytes; then one line
//   "fd N" per open descriptor.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The descriptors first, before anything here opens one of its own.
    std::string descriptors;
    if (DIR* dir = ::opendir("/proc/self/fd"))
    {
        const int own = ::dirfd(dir);
        while (const struct dirent* entry = ::readdir(dir))
        {
            if (entry->d_name[0] == '.')
                continue;
            const int fd = std::atoi(entry->d_name);
            if (fd != own)
                descriptors += "fd " + std::to_string(fd) + "\n";
        }
        ::closedir(dir);
    }
    const char* log = std::getenv("HALVERO_STUB_LOG");
    if (!log || !*log)
        return 1;
    std::string text = std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i)
        text += std::to_string(std::strlen(argv[i])) + " " + argv[i] + "\n";
    text += descriptors;
    const std::string temporary = std::string(log) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return 1;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return std::rename(temporary.c_str(), log) == 0 ? 0 : 1;
}
