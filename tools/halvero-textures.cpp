// Writes pictures of the effect texture table as texture files (raw RGB16, little-endian), for tests
// and for looking at them: halvero-textures [--threads N] <folder> <file name>...
// "--all" in place of the names writes every file of the table (about 1.1 GiB).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QString>

#include "io/CTextureGenerator.h"
#include "io/CTextureTable.h"

// Collects the folder and the names, makes the folder, then generates, converts and writes one
// texture after another. A texture that fails is reported and counted while the rest still run.
// The exit code is 2 for missing arguments and 1 when the folder or at least one file failed.
int main(int argc, char** argv)
{
    static const char* const usage =
        "Usage: halvero-textures [--threads N] FOLDER NAME... | FOLDER --all\n"
        "Writes the named files of the effect texture table (raw RGB16, little-endian) into FOLDER;\n"
        "--all writes every file of the table (about 1.1 GiB).\n"
        "\n"
        "  --threads N   threads that draw a texture (default 4)\n"
        "  -h, --help    this text\n";
    int threads = 4;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("%s", usage);
            return 0;
        }
        // atoi gives 0 for text that is no number, and max lifts that, like 0 or -3, to one
        // thread.
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::max(1, std::atoi(argv[++i]));
        else
            args.emplace_back(argv[i]);
    }
    if (args.size() < 2)
    {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const QString folder = QString::fromStdString(args[0]);
    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
    {
        std::fprintf(stderr, "cannot make the folder %s\n", args[0].c_str());
        return 1;
    }
    std::vector<std::string> names(args.begin() + 1, args.end());
    // Counts only as the sole name; beside others, "--all" is looked up like a file name.
    if (names.size() == 1 && names[0] == "--all")
    {
        names.clear();
        for (const STextureEntry& e : TextureTable::Rows())
            names.push_back(e.fileName);
    }
    int failures = 0;
    for (const std::string& name : names)
    {
        // Only names of the table: they carry no folder part.
        std::vector<uint16_t> samples;
        int w = 0, h = 0;
        // Runs before the file is opened, so an unknown name leaves no empty file behind.
        if (!TextureGenerator::Generate(name, &samples, &w, &h, threads))
        {
            std::fprintf(stderr, "%s: no file of the texture table\n", name.c_str());
            ++failures;
            continue;
        }
        const std::vector<unsigned char> bytes = TextureGenerator::ToFileBytes(samples);
        QFile f(QDir(folder).filePath(QString::fromStdString(name)));
        // A short write, as on a full disk, counts as a failure too.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
        {
            std::fprintf(stderr, "%s: cannot write\n", name.c_str());
            ++failures;
            continue;
        }
        std::printf("%s %d x %d\n", name.c_str(), w, h);
    }
    // The count is reduced to 1 because an exit status keeps only eight bits: 256 failures would
    // read as success.
    return failures ? 1 : 0;
}
