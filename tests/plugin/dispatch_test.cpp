// The entry point: selectors, results, the host's handle and what the module exports and needs.
#include "plugin_fixture.h"

#include <elf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

namespace
{
// Redirection is done on descriptor 2 and not on the stream, so text written by the loaded module
// is caught as well.
class PluginDispatch : public PluginFixture
{
protected:
    // Runs fn with standard error captured; returns what was written there.
    template <typename Fn>
    std::string DispatchStandardError(Fn fn)
    {
        // Text still buffered from before must go to the real standard error, not into the
        // capture.
        std::fflush(stderr);
        const std::string path = m_sRoot + "/stderr.txt";
        // The duplicate keeps the original standard error open while descriptor 2 points to the
        // file.
        const int saved = ::dup(2);
        FILE* capture = std::fopen(path.c_str(), "wb");
        ::dup2(::fileno(capture), 2);
        fn();
        // This flush must come before descriptor 2 is restored, or buffered output of fn would
        // miss the file.
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        std::fclose(capture);
        return PluginTest::ReadAll(path);
    }
};

// The defined dynamic symbols and the needed libraries of an ELF64 shared object.
struct SDispatchElf
{
    // Holds global and weak symbols; local ones and imports are left out.
    std::set<std::string> defined;
    std::vector<std::string> needed;
};

// Returns an empty result if the file is missing its ELF magic, is not 64-bit or is cut off before
// the end of its section table. Callers must check for emptiness, because loops over an empty list
// pass without testing anything.
SDispatchElf DispatchReadElf(const std::string& path)
{
    SDispatchElf result;
    const std::string file = PluginTest::ReadAll(path);
    if (file.size() < sizeof(Elf64_Ehdr) || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0)
        return result;
    // Structures are copied out with memcpy because the bytes of a string need not be aligned for
    // them.
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof(header));
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shoff + header.e_shnum * sizeof(Elf64_Shdr) > file.size())
        return result;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), file.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    // Looks up a name in a string table. Names end with a zero byte, so the string constructor
    // finds the end by itself; an offset beyond the table gives an empty name.
    auto text = [&](const Elf64_Shdr& strings, uint64_t offset) {
        return offset < strings.sh_size ? std::string(file.c_str() + strings.sh_offset + offset) : std::string();
    };
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_link >= sections.size() || section.sh_offset + section.sh_size > file.size())
            continue;
        // For both the dynamic symbol table and the dynamic section, sh_link is the index of the
        // string table that holds their names.
        const Elf64_Shdr& strings = sections[section.sh_link];
        if (section.sh_type == SHT_DYNSYM)
        {
            // The condition asks for a whole entry, so a partial one at the end is not read.
            for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym))
            {
                Elf64_Sym symbol;
                std::memcpy(&symbol, file.data() + section.sh_offset + at, sizeof(symbol));
                const int binding = ELF64_ST_BIND(symbol.st_info);
                // SHN_UNDEF marks a symbol the module imports, which is not one of its exports.
                if (symbol.st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK))
                    result.defined.insert(text(strings, symbol.st_name));
            }
        }
        else if (section.sh_type == SHT_DYNAMIC)
        {
            for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn))
            {
                Elf64_Dyn entry;
                std::memcpy(&entry, file.data() + section.sh_offset + at, sizeof(entry));
                // For DT_NEEDED the value is an offset into the string table, not an address.
                if (entry.d_tag == DT_NEEDED)
                    result.needed.push_back(text(strings, entry.d_un.d_val));
            }
        }
    }
    return result;
}
} // namespace

TEST_F(PluginDispatch, NullArgumentsChangeNothing)
{
    // A value that is neither success nor one of the expected errors, so any write to the result
    // would show.
    int16_t result = 0x1234;
    intptr_t slot = 0;
    // The three Start calls each leave out a different argument: the record, the data slot, then
    // the result. About is tried without its record too.
    Host().CallWith(kExportSelectorStart, nullptr, &slot, &result);
    Host().CallWith(kExportSelectorStart, &Host().Record(), nullptr, &result);
    Host().CallWith(kExportSelectorStart, &Host().Record(), &slot, nullptr);
    Host().CallWith(kExportSelectorAbout, nullptr, &slot, &result);
    EXPECT_EQ(result, 0x1234);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(Host().liveHandles, 0);
    EXPECT_FALSE(PluginTest::Exists(ImportFolder()));
}

TEST_F(PluginDispatch, AboutWritesItsTextAndNeedsPlatformData)
{
    // Starts at 1 so that the 0 expected below must have been written by the call.
    int16_t code = 1;
    const std::string text = DispatchStandardError([&] { code = Host().Call(kExportSelectorAbout); });
    EXPECT_EQ(code, 0);
    EXPECT_NE(text.find("Lumivex Halvero (64-Bit) v2.11"), std::string::npos) << text;
    Host().About().platformData = nullptr;
    // Without platform data the call must fail before it writes any text.
    const std::string none = DispatchStandardError([&] { code = Host().Call(kExportSelectorAbout); });
    EXPECT_EQ(code, kHostParamErr);
    EXPECT_EQ(none, "");
    EXPECT_EQ(Host().liveHandles, 0); // About needs no job
}

TEST_F(PluginDispatch, UnknownSelectorOnlyTakesAndReleasesTheJob)
{
    EXPECT_EQ(Host().Call(5), 0);
    // The job stays allocated between calls but must not stay locked, so one handle is live and
    // none is locked.
    EXPECT_EQ(Host().liveHandles, 1);
    EXPECT_EQ(Host().lockedHandles, 0);
    EXPECT_TRUE(Host().requests.empty());
    // The same handle serves the next call.
    const intptr_t slot = Host().DataSlot();
    EXPECT_EQ(Host().Call(kExportSelectorFinish), 0);
    // An unchanged slot together with a single live handle shows that the job was reused, not
    // freed and allocated again.
    EXPECT_EQ(Host().DataSlot(), slot);
    EXPECT_EQ(Host().liveHandles, 1);
}

TEST_F(PluginDispatch, PrepareChecksCoordinatesModeAndLimitsMaxData)
{
    Host().SetDocument(Document(10, 10, false, 16));
    Host().Record().HostSupports32BitCoordinates = 0;
    Host().Record().maxData = 1000000;
    EXPECT_EQ(Host().Call(kExportSelectorPrepare), kHostParamErr);
    // The refusal comes before maxData is limited and before the plug-in declares its use of
    // 32-bit coordinates, so both fields keep their values.
    EXPECT_EQ(Host().Record().maxData, 1000000);
    EXPECT_EQ(Host().Record().PluginUsing32BitCoordinates, 0);

    // The first two rows fail on the mode, the third on its two planes and the last on its depth
    // of 12.
    const struct
    {
        int16_t mode;
        int16_t planes;
        int16_t depth;
    } bad[] = {{kHostModeCMYKColor, 4, 8}, {kHostModeLabColor, 3, 8}, {kHostModeRGBColor, 2, 8}, {kHostModeRGBColor, 3, 12}};
    for (const auto& b : bad)
    {
        // Support was switched off above; with it still off, the call would return kHostParamErr
        // and the mode would not be tested.
        Host().Record().HostSupports32BitCoordinates = 1;
        Host().Record().imageMode = b.mode;
        Host().Record().planes = b.planes;
        Host().Record().depth = b.depth;
        EXPECT_EQ(Host().Call(kExportSelectorPrepare), kHostExportBadMode) << b.mode << " " << b.planes;
    }

    // Pairs of the host's offer and the expected result: 1000000 is cut to 524288, while 100000 is
    // already below the limit and stays.
    for (const auto& limit : {std::make_pair(1000000, 524288), std::make_pair(100000, 100000)})
    {
        // The loop above left a depth of 12 in the record, so a valid document is set again before
        // each limit.
        Host().SetDocument(Document(10, 10, false, 16));
        Host().Record().imageMode = kHostModeRGBColor; // mode and depth judged apart
        Host().Record().maxData = limit.first;
        EXPECT_EQ(Host().Call(kExportSelectorPrepare), 0);
        EXPECT_EQ(Host().Record().maxData, limit.second);
        EXPECT_EQ(Host().Record().PluginUsing32BitCoordinates, 1);
    }
}

TEST_F(PluginDispatch, CancelKeepsItsResultWhenTheCloseFailsToo)
{
    Host().SetDocument(Document(4, 4, false, 8));
    Host().abortInRow = 1;
    // Closes the module's image file behind its back, so that its own close fails.
    const std::string image = ImportFolder() + "/test.ppm";
    Host().onAbortCheck = [&] {
        // Acts only when the requested rectangle starts at row 1, by which time the module has its
        // image file open.
        if (Host().Record().theRect32.top != 1)
            return;
        // Starts at 3 to pass over the standard streams. The module's descriptor is not known
        // here, so it is found by the path its link in /proc points to.
        for (int fd = 3; fd < 1024; ++fd)
        {
            char link[64];
            char target[4096] = {};
            std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
            // readlink adds no terminating zero; the zeroed array and the size reduced by one
            // supply it.
            if (::readlink(link, target, sizeof(target) - 1) > 0 && image == target)
                ::close(fd);
        }
    };
    EXPECT_EQ(Host().Call(kExportSelectorPrepare), 0);
    // The cancel came first, so its code must not be replaced by the error from the failed close.
    EXPECT_EQ(Host().Call(kExportSelectorStart), kHostUserCanceledErr);
}

TEST_F(PluginDispatch, ContinueAndFinishEndTheTransfer)
{
    for (const int16_t selector : {kExportSelectorContinue, kExportSelectorFinish})
    {
        // Four non-zero values, so that each field has to be cleared by the call. An empty
        // rectangle tells the host that no more data is wanted.
        Host().Record().theRect32 = HostRect32{1, 2, 3, 4};
        EXPECT_EQ(Host().Call(selector), 0);
        const HostRect32& r = Host().Record().theRect32;
        EXPECT_EQ(std::make_tuple(r.top, r.left, r.bottom, r.right), std::make_tuple(0, 0, 0, 0));
    }
}

TEST_F(PluginDispatch, NoMemoryFromTheHost)
{
    Host().refuseMemory = true;
    EXPECT_EQ(Host().Call(kExportSelectorPrepare), kHostMemFullErr);
    // A failed allocation must leave the slot at 0, since a later call would take another value
    // for a live job.
    EXPECT_EQ(Host().DataSlot(), 0);
    // A host without handle procedures is reported in the same way as one that refuses the memory,
    // here through Start instead of Prepare.
    Host().Record().handleProcs = nullptr;
    EXPECT_EQ(Host().Call(kExportSelectorStart), kHostMemFullErr);
}

TEST_F(PluginDispatch, MissingAdvanceStateShowsTheHostRequirement)
{
    Host().SetDocument(Document(4, 2, false, 8));
    Host().Record().advanceState = nullptr;
    int16_t code = 0;
    const std::string text = DispatchStandardError([&] { code = Host().RunExport(); });
    EXPECT_EQ(code, kHostParamErr);
    // The two escaped bytes are the registered sign in UTF-8.
    EXPECT_NE(text.find("requires Adobe Photoshop\xC2\xAE 3.0 or later functionality."), std::string::npos) << text;
    // With no hand-over file written, there is nothing for the editor to open.
    EXPECT_FALSE(PluginTest::Exists(ImportFolder() + "/data.lif"));
}

TEST_F(PluginDispatch, ExportsOnlyTheEntryAndTheTableAndNeedsNoLibraryOfTheEditor)
{
    const SDispatchElf elf = DispatchReadElf(HALVERO_PLUGIN_MODULE);
    std::set<std::string> own;
    // Builds with sanitizers add symbols of their own, which are dropped by prefix; rfind with
    // position 0 matches only at the start of the name.
    for (const std::string& name : elf.defined)
        if (name.rfind("__asan", 0) != 0 && name.rfind("__ubsan", 0) != 0 && name.rfind("__odr_asan", 0) != 0)
            own.insert(name);
    EXPECT_EQ(own, (std::set<std::string>{"PluginMain", "PluginPropertyList"}));
    // An unreadable module would give an empty list, and the loop below would then pass without
    // checking a library.
    ASSERT_FALSE(elf.needed.empty());
    for (const std::string& library : elf.needed)
    {
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
        EXPECT_EQ(library.find("freeimage"), std::string::npos) << library;
        EXPECT_EQ(library.find("halvero"), std::string::npos) << library;
        // Only the C and C++ runtimes are allowed, plus the sanitizer libraries that an
        // instrumented build links. A new dependency of the module fails here until it is listed.
        const bool allowed = library.rfind("libc.so", 0) == 0 || library.rfind("libstdc++", 0) == 0 ||
                             library.rfind("libm.so", 0) == 0 || library.rfind("libgcc_s", 0) == 0 ||
                             library.rfind("libasan", 0) == 0 || library.rfind("libubsan", 0) == 0;
        EXPECT_TRUE(allowed) << library;
    }

    const HostPropertyList* table = Host().Table();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 6);
    // The keys are compared by index, so the order of the table is fixed as well as its content.
    const char* keys[] = {"kind", "name", "vers", "8664", "mode", "enbl"};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(table->properties[i].vendor, "8BIM");
        EXPECT_STREQ(table->properties[i].key, keys[i]);
    }
    EXPECT_STREQ(table->properties[0].text, "8BEM");
    EXPECT_STREQ(table->properties[1].text, "Lumivex Halvero...");
    EXPECT_EQ(table->properties[2].number, 0x00040000u);
    // This text names the entry point, so it must stay equal to the exported symbol PluginMain
    // checked above.
    EXPECT_STREQ(table->properties[3].text, "PluginMain");
}
