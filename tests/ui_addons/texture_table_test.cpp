// The main window's effect texture table: which rows load for which add-on groups and needed marks,
// where their pictures come from, their layout in the slots, the memory lines, and the load at start
// beside the running window.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "io/CTextureGenerator.h"
#include "io/CTextureTable.h"
#include "../ui_mainwindow/mainwindow_support.h"
#include "addons_support.h"
#include "fifo_support.h"

namespace texture_table_test
{
using namespace addons_support;

std::set<int> FilledSlots()
{
    std::set<int> s;
    for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
        if (MP_UI_GetTexturePointer(i))
            s.insert(i);
    return s;
}

std::set<int> Range(int first, int last)
{
    std::set<int> s;
    for (int i = first; i <= last; ++i)
        s.insert(i);
    return s;
}

std::set<int> Join(std::set<int> a, const std::set<int>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

void Mark(int first, int last)
{
    for (int i = first; i <= last; ++i)
        MP_UI_SetTextureNeeded(i, 1);
}

// RGB16 samples of one value, as a texture file holds them.
QByteArray Samples(int count, uint16_t value)
{
    QByteArray b(count * 2, 0);
    for (int i = 0; i < count; ++i)
    {
        b[2 * i] = static_cast<char>(value & 0xff);
        b[2 * i + 1] = static_cast<char>(value >> 8);
    }
    return b;
}

// One window for the suite, in a home of its own (a construction costs seconds under the sanitizers);
// each test sets the add-on groups it needs, and its texture files, slots and groups go after it.
class WindowTextures : public AddonFixture
{
protected:
    static void SetUpTestSuite() { s_shared.Build(); }
    static void TearDownTestSuite() { s_shared.Release(); }
    void SetUp() override
    {
        AddonFixture::SetUp();
        ASSERT_NE(s_shared.Get(), nullptr);
        m_program = QCoreApplication::applicationDirPath();
        m_program = m_program.left(m_program.lastIndexOf('/')) + "/textures/";
    }
    void TearDown() override
    {
        QDir(m_program).removeRecursively();
        QDir(Addons()).removeRecursively();
        for (int i = 0; i < CAddOnManager::kMaxAddons; ++i)
            Window()->AddOns().SetAddon(i, sAddon());
        AddonFixture::TearDown();
    }
    static HDRMainWindow* Window() { return s_shared.Get(); }
    // The shared window's add-on folder.
    static QString Addons() { return Window()->m_sUserDataPath + "Addons/"; }
    // Switches the groups of one accepted add-on (none when empty).
    void Groups(std::initializer_list<bool sAddon::*> flags, bool valid = true)
    {
        for (int i = 0; i < CAddOnManager::kMaxAddons; ++i)
            Window()->AddOns().SetAddon(i, sAddon());
        sAddon a;
        a.bValid = valid;
        for (bool sAddon::*f : flags)
            a.*f = true;
        Window()->AddOns().SetAddon(0, a);
    }
    // LoadAllTextures with its output; returns the memory line.
    QString Load()
    {
        ::testing::internal::CaptureStdout();
        Window()->AddOns().LoadAllTextures();
        return QString::fromStdString(::testing::internal::GetCapturedStdout()).trimmed();
    }
    void Reset()
    {
        MP_UI_FreeTexturesData();
        for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
            MP_UI_SetTextureNeeded(i, 0);
    }
    QString m_program;
    static CSharedWindow s_shared;
};
CSharedWindow WindowTextures::s_shared;

TEST_F(WindowTextures, GroupsAndMarksDecideTheSlots)
{
    using A = sAddon;
    struct Case
    {
        const char* what;
        std::vector<bool A::*> flags;
        bool valid;
        std::vector<std::pair<int, int>> marks;
        std::set<int> filled;
    };
    const std::set<int> fixed2d = Join({2, 3}, Range(40, 45));
    const Case cases[] = {
        {"no add-on", {}, true, {{4, 10}}, {}},
        {"a rejected add-on", {&A::bTextures2d}, false, {}, {}},
        {"2d without texture sliders", {&A::bTextures2d}, true, {}, fixed2d},
        {"nat", {&A::bTexturesNat}, true, {}, {1, 32}},
        {"nat with fog marked", {&A::bTexturesNat}, true, {{520, 527}}, Join({1, 32}, Range(520, 527))},
        {"only 3d", {&A::bTextures3d}, true, {{1, 767}}, {}},
        {"theme tiles without 543", {&A::bTextures2d}, true, {{540, 542}}, Join(fixed2d, Range(540, 542))},
        {"theme tiles with 543", {&A::bTextures2d}, true, {{540, 543}}, Join(fixed2d, Range(540, 543))},
        {"cd0 marked for flags only", {&A::bTexturesCd0}, true, {{360, 391}}, Range(360, 391)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reset();
        Groups({}, c.valid);
        sAddon a = Window()->AddOns().Addon(0);
        for (auto f : c.flags)
            a.*f = true;
        Window()->AddOns().SetAddon(0, a);
        for (const auto& m : c.marks)
            Mark(m.first, m.second);
        const QString line = Load();
        EXPECT_EQ(FilledSlots(), c.filled);
        if (c.filled.empty())
        {
            EXPECT_EQ(line, "LoadAllTextures - Texture Memory: 0 MB");
        }
    }
}

TEST_F(WindowTextures, LaterGroupsWinAndFoldersComeBeforeTheGenerator)
{
    // 2d and an both on: the paper slots end with the an files; reduced to the high bytes.
    WriteFile(Addons() + "textures/2d_paper01.dat", Samples(512 * 512 * 3, 0x34CD));
    WriteFile(Addons() + "textures/an_paper01.dat", Samples(512 * 512 * 3, 0x12AB));
    Groups({&sAddon::bTextures2d, &sAddon::bTexturesAn});
    Mark(18, 24);
    Load();
    auto* paper = static_cast<const unsigned char*>(MP_UI_GetTexturePointer(18));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(MP_UI_GetTextureItemsize(18), 3);
    EXPECT_EQ(paper[0], 0x12);
    EXPECT_EQ(paper[512 * 512 * 3 - 1], 0x12);

    // an and li: the exposure fault slots end with the li files.
    Reset();
    WriteFile(Addons() + "textures/an_lierr01.dat", Samples(16, 0x1111));
    WriteFile(Addons() + "textures/li_lierr01.dat", Samples(16, 0x2222));
    Groups({&sAddon::bTexturesAn, &sAddon::bTexturesLi});
    Mark(680, 689);
    Load();
    ASSERT_NE(MP_UI_GetTexturePointer(680), nullptr);
    EXPECT_EQ(static_cast<const unsigned char*>(MP_UI_GetTexturePointer(680))[0], 0x22);

    // The cube sheet: the add-on folder over the program's folder over the generator.
    Reset();
    Groups({&sAddon::bTextures2d});
    WriteFile(m_program + "2d_cubes.dat", Samples(512 * 512 * 3, 0x0505));
    WriteFile(Addons() + "textures/2d_cubes.dat", Samples(512 * 512 * 3, 0x0909));
    auto cube = [] { return static_cast<const uint16_t*>(MP_UI_GetTexturePointer(3)); };
    Load();
    ASSERT_NE(cube(), nullptr);
    EXPECT_EQ(cube()[0], 0x0909);
    QFile::remove(Addons() + "textures/2d_cubes.dat");
    Load();
    EXPECT_EQ(cube()[0], 0x0505);
    QFile::remove(m_program + "2d_cubes.dat");
    TextureLoader::SetPictureSource(TextureLoader::DefaultPictureSource());
    Load();
    std::vector<uint16_t> drawn;
    int w = 0, h = 0;
    ASSERT_TRUE(TextureGenerator::Generate("2d_cubes.dat", &drawn, &w, &h, 1));
    EXPECT_EQ(std::memcmp(cube(), drawn.data(), drawn.size() * 2), 0);
}

TEST_F(WindowTextures, SlotsTakeTheRowsLayout)
{
    Groups({&sAddon::bTextures2d, &sAddon::bTexturesNat, &sAddon::bTexturesLi});
    Mark(760, 760);
    Load();
    struct Case
    {
        int slot, w, h, item, kind;
    };
    for (const Case& c : {Case{2, 993, 993, 6, 0}, Case{1, 1000, 1000, 3, 0}, Case{760, 600, 600, 3, 1},
                          Case{32, 576, 640, 6, 1}, Case{40, 128, 128, 6, 0}})
    {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(MP_UI_GetTextureSizeX(c.slot), c.w);
        EXPECT_EQ(MP_UI_GetTextureSizeY(c.slot), c.h);
        EXPECT_EQ(MP_UI_GetTextureItemsize(c.slot), c.item);
        EXPECT_EQ(MP_UI_GetTextureTyp(c.slot), c.kind);
    }
    // Without a file or a picture source an 8-bit slot is black to its last byte.
    const auto* moon = static_cast<const unsigned char*>(MP_UI_GetTexturePointer(1));
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(std::count(moon, moon + 1000 * 1000 * 3, 0), 1000 * 1000 * 3);
}

TEST_F(WindowTextures, ShortAndLongFilesNeverLeaveStrayBytes)
{
    Groups({&sAddon::bTextures2d});
    // Short: the bytes it has, zeros after them (the generator is off).
    WriteFile(Addons() + "textures/2d_cubes.dat", QByteArray(10, '\xff'));
    // Long: only the picture's bytes.
    WriteFile(Addons() + "textures/2d_bubble1.dat", Samples(128 * 128 * 3 + 999, 0x7777));
    Load();
    auto* cube = static_cast<const unsigned char*>(MP_UI_GetTexturePointer(3));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube[9], 0xff);
    for (size_t i = 10; i < size_t(512) * 512 * 6; ++i)
        if (cube[i] != 0)
        {
            ADD_FAILURE() << "byte " << i << " is " << int(cube[i]);
            break;
        }
    auto* bubble = static_cast<const uint16_t*>(MP_UI_GetTexturePointer(40));
    EXPECT_EQ(bubble[128 * 128 * 3 - 1], 0x7777);
    // Missing file, generator off: a black slot of the row's size.
    auto* structure = static_cast<const uint16_t*>(MP_UI_GetTexturePointer(2));
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure[993 * 993 * 3 - 1], 0);
}

// A texture file that is a FIFO is passed over at once: the program's own file takes its place.
TEST_F(WindowTextures, AFifoInPlaceOfATextureFileIsPassedOver)
{
    Groups({&sAddon::bTextures2d});
    WriteFile(m_program + "2d_cubes.dat", Samples(16, 0x1234));
    ASSERT_TRUE(QDir().mkpath(Addons() + "textures"));
    const QString fifo = Addons() + "textures/2d_cubes.dat";
    ASSERT_TRUE(TestSupport::MakeFifo(fifo));
    EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({fifo}, [&] { Load(); }));
    auto* cube = static_cast<const uint16_t*>(MP_UI_GetTexturePointer(3));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube[0], 0x1234);
    EXPECT_TRUE(TestSupport::IsFifo(fifo));
}

TEST_F(WindowTextures, FreeAndReloadAndTheFullTable)
{
    Groups({&sAddon::bTextures2d});
    const QString first = Load();
    EXPECT_TRUE(first.startsWith("LoadAllTextures - Texture Memory: "));
    EXPECT_NE(first, "LoadAllTextures - Texture Memory: 0 MB");
    ::testing::internal::CaptureStdout();
    Window()->AddOns().FreeAllTextures();
    EXPECT_EQ(QString::fromStdString(::testing::internal::GetCapturedStdout()).trimmed(),
              "FreeAllTextures - Texture Memory: 0 MB");
    EXPECT_TRUE(FilledSlots().empty());
    EXPECT_EQ(Load(), first);
    EXPECT_EQ(Load(), first);

    // Every group, every slot of the table needed.
    Groups({&sAddon::bTextures2d, &sAddon::bTexturesCd0, &sAddon::bTexturesCd2, &sAddon::bTexturesAn,
            &sAddon::bTexturesNat, &sAddon::bTexturesLi});
    Mark(1, 767);
    EXPECT_EQ(Load(), "LoadAllTextures - Texture Memory: 563.846 MB");
    EXPECT_EQ(FilledSlots().size(), 438u);
}

// ---- the load at start -----------------------------------------------------------------------------

std::atomic<int> g_drawn{0};
// How long a test waits for the loader's thread: on a loaded two-core machine it may not run for
// seconds; a load that never starts or never ends still fails.
constexpr int kLoaderWaitMs = 60000;
void SlowSource(const STextureEntry& row, uint16_t* samples)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    samples[0] = static_cast<uint16_t>(row.slot);
    ++g_drawn;
}

class StartupLoad : public AddonFixture
{
protected:
    void InstallTexturePackage()
    {
        Keys keys = OwnKeys("Textures");
        keys["textures_2d"] = "1";
        WriteFile(Source() + "/xml/effects.xml", "<operators/>");
        Build();
        Import(MakePackage(Source(), "tex.hvaddon", keys));
        m_window.reset();
        g_drawn = 0;
        TextureLoader::SetPictureSource(&SlowSource);
    }
};

TEST_F(StartupLoad, RunsBesideTheWindowAndRunsWaitForIt)
{
    InstallTexturePackage();
    HDRMainWindow* w = Build();
    ASSERT_TRUE(w->AddonIsValid(0));
    EXPECT_TRUE(w->AddOns().IsTextureLoadPending());
    EXPECT_TRUE(TextureLoader::IsLoading());
    EXPECT_EQ(g_drawn.load(), 0); // nothing before the event loop runs
    // The window answers events while the slots are made.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    // A run started meanwhile waits at the gate, then sees every slot filled.
    std::set<int> seen;
    std::thread run(
        [&]
        {
            TextureLoader::WaitForLoad();
            seen = FilledSlots();
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return g_drawn.load() >= 1; }, kLoaderWaitMs));
    ticks = 0;
    QTest::qWait(200);
    EXPECT_GT(ticks, 5);
    EXPECT_TRUE(w->AddOns().IsTextureLoadPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->AddOns().IsTextureLoadPending(); }, kLoaderWaitMs));
    run.join();
    EXPECT_EQ(seen, Join({2, 3}, Range(40, 45)));
    EXPECT_EQ(g_drawn.load(), 8);
    EXPECT_EQ(static_cast<const uint16_t*>(MP_UI_GetTexturePointer(45))[0], 45);
}

TEST_F(StartupLoad, ClosingMidLoadIsClean)
{
    InstallTexturePackage();
    Build();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g_drawn.load() >= 1; }, kLoaderWaitMs)); // the load has started
    const int before = g_drawn.load();
    m_window.reset();
    EXPECT_LT(g_drawn.load(), 8);
    EXPECT_GE(g_drawn.load(), before);
    EXPECT_FALSE(TextureLoader::IsLoading());
    // Built and gone before the event loop ran: the announced load is withdrawn.
    Build();
    EXPECT_TRUE(TextureLoader::IsLoading());
    m_window.reset();
    EXPECT_FALSE(TextureLoader::IsLoading());
}
} // namespace texture_table_test
