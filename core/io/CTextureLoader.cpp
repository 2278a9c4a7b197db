#include "io/CTextureLoader.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "io/CTextureGenerator.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_files.h"
#include "runtime/MP_system.h"
#include "settings/SafeFiles.h"

namespace
{
std::atomic<int> g_generatorThreads{1};
// Threads for one picture on this thread; 0: g_generatorThreads. The workers of a load that draws
// several pictures at once draw each on its own.
thread_local int t_pictureThreads = 0;

int PictureThreads()
{
    return t_pictureThreads > 0 ? t_pictureThreads : g_generatorThreads.load();
}

void GeneratorSource(const STextureEntry& row, uint16_t* samples)
{
    TextureGenerator::Draw(row, samples, PictureThreads());
}

std::atomic<TextureLoader::PictureSource> g_source{&GeneratorSource};

std::mutex g_gateMutex;
std::condition_variable g_gateChanged;
int g_loads = 0;

// Reads at most `bytes` bytes of the file into `block` (a shorter file leaves the rest as it was);
// false when the file is not there or is no regular file (a FIFO, a device: told once, not opened).
bool ReadFile(const QString& path, unsigned char* block, uint64_t bytes)
{
    uint64_t got = 0;
    const MP::SFileCheck check = MP::ReadRegularFileInto(SafeFiles::Name(path).constData(), block, bytes, &got);
    if (check.eResult != MP::EFileCheck::Ok && check.eResult != MP::EFileCheck::Missing)
        SafeFiles::Report(SafeFiles::NotReadMessage(path, SafeFiles::Reason(check)));
    return check.Ok();
}
} // namespace

namespace TextureLoader
{
void SetPictureSource(PictureSource source)
{
    g_source.store(source);
}

PictureSource DefaultPictureSource()
{
    return &GeneratorSource;
}

void SetGeneratorThreads(int threads)
{
    g_generatorThreads.store(threads < 1 ? 1 : threads);
}

void LoadOne(const STextureEntry& row, const SFolders& folders)
{
    const int slot = row.slot;
    if (MP_UI_GetTextureNeeded(slot) == 0)
        return;
    const uint64_t pixels = static_cast<uint64_t>(row.width) * static_cast<uint64_t>(row.height);
    const uint64_t bytes = pixels * 6u;
    const QString name = QString::fromStdString(row.fileName);
    const QString paths[2] = {folders.addonTextures + name, folders.programTextures + name};
    const bool haveFile = QFile::exists(paths[0]) || QFile::exists(paths[1]);
    const PictureSource source = g_source.load();
    // Without a file the generator draws an 8-bit picture straight into a block of its final size: no
    // 16-bit block to write and give back. Without a file and a source the 8-bit slot stays black,
    // as its zeroed block of the final size is.
    const bool drawReduced = !haveFile && row.eightBit && source == &GeneratorSource;
    const bool blackReduced = !haveFile && row.eightBit && !source;
    void* block = nullptr;
    if (row.width > 0 && row.height > 0)
    {
        // Huge pages for a large block (advised before its pages are first written): far fewer faults
        // while it is filled.
        const size_t size = static_cast<size_t>(pixels) * (drawReduced || blackReduced ? 3u : 6u);
        block = MP::AdviseHugePages(std::calloc(size, 1u), size);
    }
    if (!block)
    {
        // No memory: the slot stays empty.
        MP_UI_FreeTextureData(slot);
        return;
    }
    int itemSize = 6;
    if (drawReduced || blackReduced)
    {
        if (drawReduced)
            TextureGenerator::DrawReduced(row, static_cast<unsigned char*>(block), PictureThreads());
        itemSize = 3;
    }
    else
    {
        auto* samples = static_cast<uint16_t*>(block);
        const bool read = ReadFile(paths[0], static_cast<unsigned char*>(block), bytes) ||
                          ReadFile(paths[1], static_cast<unsigned char*>(block), bytes);
        if (!read && source)
            source(row, samples);
        if (row.eightBit)
        {
            // Reduced in place (each output byte lands at or before the samples still to be read), then
            // the block shrinks to the 8-bit size: no second block to fault in and fill.
            TextureGenerator::ReduceTo8(samples, pixels * 3u, static_cast<unsigned char*>(block));
            if (void* shrunk = std::realloc(block, pixels * 3u))
                block = shrunk;
            itemSize = 3;
        }
    }
    MP::EngineLock lock;
    MP_UI_FreeTextureData(slot);
    MP_UI_SetTextureData(slot, row.width, row.height, block, itemSize);
    MP_textureTyp[slot] = row.kind;
}

bool LoadAll(const bool groups[eTextureGroups], const SFolders& folders, const std::atomic<bool>* cancel)
{
    // The rows in group order, each group's own slots marked before its rows are looked at; a row
    // counts when its slot is needed at its turn, and of the rows of one slot only the last counts
    // (a later group's file wins the slot).
    std::vector<const STextureEntry*> rows;
    std::vector<int> lastOfSlot(MP_TEXTURE_SLOTS, -1);
    for (int g = 0; g < eTextureGroups; ++g)
    {
        if (!groups[g])
            continue;
        for (int slot : TextureTable::FixedSlots(static_cast<ETextureGroup>(g)))
            MP_UI_SetTextureNeeded(slot, 1);
        for (const STextureEntry& row : TextureTable::Rows())
            if (row.group == g && row.slot >= 0 && row.slot < MP_TEXTURE_SLOTS && MP_UI_GetTextureNeeded(row.slot))
            {
                lastOfSlot[row.slot] = static_cast<int>(rows.size());
                rows.push_back(&row);
            }
    }
    std::vector<const STextureEntry*> load;
    for (size_t i = 0; i < rows.size(); ++i)
        if (lastOfSlot[rows[i]->slot] == static_cast<int>(i))
            load.push_back(rows[i]);
    const int workers = std::min<int>(g_generatorThreads.load(), static_cast<int>(load.size()));
    if (g_source.load() != &GeneratorSource || workers <= 1)
    {
        // One picture after the other (a source of its own may not be drawn from several threads).
        for (const STextureEntry* row : load)
        {
            if (cancel && cancel->load())
                return false;
            LoadOne(*row, folders);
        }
        return true;
    }
    // The generator draws several pictures at once, each on one thread, the largest first: a load of
    // many pictures waits for its threads once, not once per picture.
    std::stable_sort(load.begin(), load.end(),
                     [](const STextureEntry* a, const STextureEntry* b)
                     { return static_cast<int64_t>(a->width) * a->height > static_cast<int64_t>(b->width) * b->height; });
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&]
    {
        t_pictureThreads = 1;
        for (size_t i = next.fetch_add(1); i < load.size(); i = next.fetch_add(1))
        {
            if (cancel && cancel->load())
            {
                stopped = true;
                break;
            }
            LoadOne(*load[i], folders);
        }
        t_pictureThreads = 0;
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(workers - 1));
    for (int t = 1; t < workers; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& th : pool)
        th.join();
    return !stopped.load();
}

void MarkNeeded(int first, int last)
{
    for (int slot = std::max(first, 0); slot <= std::min(last, MP_TEXTURE_SLOTS - 1); ++slot)
        MP_UI_SetTextureNeeded(slot, 1);
}

void FreeAll()
{
    MP_UI_FreeTexturesData();
}

void BeginLoad()
{
    std::lock_guard<std::mutex> lock(g_gateMutex);
    ++g_loads;
}

void EndLoad()
{
    {
        std::lock_guard<std::mutex> lock(g_gateMutex);
        if (g_loads > 0)
            --g_loads;
    }
    g_gateChanged.notify_all();
}

void WaitForLoad()
{
    std::unique_lock<std::mutex> lock(g_gateMutex);
    g_gateChanged.wait(lock, [] { return g_loads == 0; });
}

bool IsLoading()
{
    std::lock_guard<std::mutex> lock(g_gateMutex);
    return g_loads > 0;
}
} // namespace TextureLoader
