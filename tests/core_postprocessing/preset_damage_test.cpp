// Damaged preset files: what the reader takes from them, the one warning line that names the file and
// what was left out, the catalogue of kernels a preset may run and the values held to their ranges.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pp_support.h"

using namespace PPTest;

namespace preset_damage_test
{
// Replaces a file of the same name. The QFile closes on return, so the text is on disk before a
// reader opens the path.
QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// One operator section with a single parameter of kind 0. Values are stored in thousandths, so 500
// reads as 0.5. Lines in extra end up in the same section.
QByteArray Op(const char* group, const char* kernel, const QByteArray& extra = QByteArray())
{
    return QByteArray("[") + group + "]\nKernel=" + kernel +
           "\nbActive=true\nParameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=500\n"
           "Parameter_0\\pfValues\\size=1\n" +
           extra;
}

// Warnings (level 1) the reader posted.
QStringList Warnings(const CTestHost& host)
{
    // Reads the posts the host has gathered, in their order, so a test needs a fresh host to count
    // the warnings of one file.
    QStringList out;
    for (const SProgressPost& p : host.Posts())
        if (p.eKind == SProgressPost::Message && p.iLevel == 1)
            out << p.strText;
    return out;
}
} // namespace preset_damage_test

using namespace preset_damage_test;

TEST(PresetDamage, ReaderFaultsAreMendedOrNamedInOneWarning)
{
    QTemporaryDir dir;
    const QByteArray head = "[General]\nDisplayName=T\n";
    // The length is given because the bytes are no text; FF FE is the little-endian byte order
    // mark.
    QByteArray utf16("\xFF\xFE", 2);
    // A zero byte after each ASCII character makes it one little-endian UTF-16 unit.
    for (char c : head + Op("Operator_000000", "MP_calcPixelSharpen"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    struct
    {
        const char* name;
        QByteArray text;
        // The kernels left in the stack, in order.
        std::vector<const char*> kernels;
        // What FromSettings returns. A gap or wrong numbering still counts as read; a kernel name
        // with a NUL gives false, though the other operators are kept.
        bool result;
        // Words of the one warning, or none.
        std::vector<const char*> warning;
    } cases[] = {
        {"a line ending in a backslash takes the next header",
         head + "[Operator_000000]\nKernel=MP_calcPixelSharpen\nbActive=true\nNote=a\\\n" +
             Op("Operator_000001", "MP_calcPixelDeNoiseMedian"),
         // The second section's keys land in the first: one operator is left.
         {"MP_calcPixelDeNoiseMedian"},
         true,
         {"Backslash", "[Operator_000001]", "Zeile 6"}},
        {"a section sorting before the operators", head + "[Info]\nAuthor=x\n" +
                                                       Op("Operator_000000", "MP_calcPixelSharpen") +
                                                       Op("Operator_000001", "MP_calcPixelDeNoiseMedian"),
         {"MP_calcPixelSharpen", "MP_calcPixelDeNoiseMedian"},
         true,
         {}},
        {"a gap", head + Op("Operator_000000", "MP_calcPixelSharpen") + Op("Operator_000002", "MP_calcPixelDeNoiseMedian") +
                      Op("Operator_000003", "MP_calcPixelSharpen"),
         {"MP_calcPixelSharpen"},
         true,
         {"Operator_000002, Operator_000003"}},
        {"numbering from one", head + Op("Operator_000001", "MP_calcPixelSharpen"), {}, true, {"Operator_000001"}},
        {"unpadded names", head + Op("Operator_0", "MP_calcPixelSharpen") + Op("Operator_1", "MP_calcPixelSharpen"),
         {},
         true,
         {"Operator_0, Operator_1"}},
        {"a kernel name with an escaped NUL",
         head + Op("Operator_000000", "MP_calcPixelSharpen\\0MP_calcPixelTMfattal") +
             Op("Operator_000001", "MP_calcPixelDeNoiseMedian"),
         {"MP_calcPixelDeNoiseMedian"},
         false,
         {"Operator_000000", "NUL"}},
        {"a kernel name with a NUL byte",
         head + Op("Operator_000000", "MP_calcPixelSharpen") +
             Op("Operator_000001", "MP_calcPixelSharpen@xyz").replace('@', QByteArray(1, '\0')),
         {"MP_calcPixelSharpen"},
         false,
         {"Operator_000001", "NUL"}},
        {"UTF-16", utf16, {}, true, {"UTF-16"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new host per case, so the warnings counted below come from this file alone.
        CHostScope scope;
        CPostProcessing pp;
        const QString path = Write(dir, "case.ini", c.text);
        pp.SetSettingsPath(path);
        // Captured to keep the reader's output out of the test log; the text itself is checked
        // through the host's posts.
        testing::internal::CaptureStdout();
        EXPECT_EQ(pp.FromSettings(), c.result);
        testing::internal::GetCapturedStdout();
        std::vector<std::string> kernels;
        for (const SOperator& op : pp.m_vOperators)
            kernels.push_back(op.sKernel.toStdString());
        EXPECT_EQ(kernels, std::vector<std::string>(c.kernels.begin(), c.kernels.end()));
        const QStringList warnings = Warnings(scope.host);
        // No expected words means that the file must read without a warning.
        if (c.warning.empty())
        {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << warnings.join("\n").toStdString();
        // The path comes first, so a user with many presets sees which file is meant.
        EXPECT_TRUE(warnings[0].startsWith(path)) << warnings[0].toStdString();
        for (const char* word : c.warning)
            EXPECT_TRUE(warnings[0].contains(QString::fromUtf8(word))) << word << ": " << warnings[0].toStdString();
    }
}

// Files that are no preset at all read as an empty stack; the ones the reader cannot take as text
// are named.
TEST(PresetDamage, FilesThatAreNoPresetReadAsAnEmptyStack)
{
    QTemporaryDir dir;
    // A fixed formula instead of random bytes, so a failure repeats with the same 3000 bytes.
    QByteArray garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += char((i * 7919 + (i >> 5)) & 0xFF);
    // The literal holds NUL bytes, at which a plain char pointer would end; the length of 20 takes
    // in the whole header.
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
                            garbage + QByteArray("\xFF\xD9", 2);
    struct
    {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty", QByteArray()},
        {"binary garbage", garbage},
        {"zero bytes", QByteArray(65536, '\0')},
        {"a JPEG", jpeg},
        {"text without keys", "Dies ist kein Preset.\nNur Text.\n"},
        {"an options file", "[General]\nAskForSaveProjectMode=1\nLanguage=de\n[MainWindow]\nGeometry=@ByteArray(x)\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CHostScope scope;
        CPostProcessing pp;
        pp.SetSettingsPath(Write(dir, "none.ini", c.text));
        testing::internal::CaptureStdout();
        // Such a file is no error: the call returns true and leaves no operators.
        EXPECT_TRUE(pp.FromSettings());
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(pp.m_vOperators.isEmpty());
    }
    EXPECT_EQ(CPostProcessing::NoOperatorsText("/a/b.ini"), QStringLiteral("Keine Nachbearbeitungsoperatoren in /a/b.ini"));

    // A FIFO, a folder and an oversized file are not opened; a FIFO would block the reader. The child
    // runs under a 10 s guard.
    const QString fifo = dir.filePath("fifo.ini");
    // Opening a FIFO for reading waits until someone opens it for writing, and here nobody does.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString big = dir.filePath("big.ini");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize gives the file its 17 MiB without writing any content.
        ASSERT_TRUE(f.resize(qint64(17) << 20));
    }
    // Empties the buffer before the fork, or the child would inherit the pending output and could
    // print it a second time.
    std::fflush(stdout);
    // A blocked read cannot be ended from within its own thread, so it runs in a child process
    // that the parent can kill.
    const pid_t pid = fork();
    if (pid == 0)
    {
        // Counts the failed files and becomes the exit status: 0 when all three were turned away
        // as expected, 3 at most.
        int failed = 0;
        for (const auto& [path, word] : {std::pair<QString, const char*>{fifo, "keine gewöhnliche Datei"},
                                         std::pair<QString, const char*>{folder, "Ordner"},
                                         std::pair<QString, const char*>{big, "zu groß"}})
        {
            CHostScope scope;
            CPostProcessing pp;
            pp.SetSettingsPath(path);
            const bool ok = pp.FromSettings();
            const QStringList w = Warnings(scope.host);
            // Each path must return true, leave an empty stack and post one warning that gives its
            // own reason.
            if (!ok || !pp.m_vOperators.isEmpty() || w.size() != 1 || !w[0].contains(QString::fromUtf8(word)))
                ++failed;
        }
        // _exit skips the exit handlers and static destructors, which belong to the parent's test
        // run.
        _exit(failed);
    }
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    // WNOHANG returns 0 while the child still runs, so the loop can look at the clock every 10 ms
    // instead of waiting without end.
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10))
        {
            kill(pid, SIGKILL);
            // After the kill the child is waited for once more, so that it does not stay behind as
            // a zombie.
            waitpid(pid, &status, 0);
            FAIL() << "the reader blocked";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The exit status has a meaning only for a normal exit; a child ended by a signal fails here
    // as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Without the operator descriptions a preset runs post-processing kernels only; a merge kernel
// (one takes its pass count from the file) or an unknown name is skipped.
TEST(PresetDamage, OnlyPostProcessingKernelsAreInTheCatalogue)
{
    for (const char* name : {"MP_calcPixelSharpen", "MP_calcPixelTMfattal", "MP_calcPixelDeNoiseMedian"})
        EXPECT_TRUE(CPostProcessing::IsPostProcessingKernel(QString::fromLatin1(name))) << name;
    // The empty name stands for a section without a kernel and must be refused like an unknown
    // one.
    for (const char* name : {"MP_calcPixelHDRlumentropy", "MP_calcPixelHDRlinear", "MP_calcPixelCombinedPrePass",
                             "MP_calcPixelRAWGeometry", "MP_calcPixelNoSuchEffect", ""})
        EXPECT_FALSE(CPostProcessing::IsPostProcessingKernel(QString::fromLatin1(name))) << name;
    // The host without operator descriptions has to give the same answers, as the reader asks it
    // for each kernel.
    CHeadlessHostServices headless;
    EXPECT_FALSE(headless.IsKernelInCatalogue(QStringLiteral("MP_calcPixelHDRlumentropy")));
    EXPECT_TRUE(headless.IsKernelInCatalogue(QStringLiteral("MP_calcPixelSharpen")));
}

// The largest value the format stores (4294967.295) and everything between is held to the kind's
// range as it is read.
TEST(PresetDamage, ValuesAreHeldToTheirKindsRanges)
{
    QTemporaryDir dir;
    CHostScope scope;
    // Seven parameters, one of each kind from 0 to 6. Each stores the largest value twice and then
    // 700, which reads as 0.7 where the kind takes a third value.
    QByteArray params;
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6};
    for (int k = 0; k < 7; ++k)
    {
        const QByteArray p = "Parameter_" + QByteArray::number(k);
        params += p + "\\eType=" + QByteArray::number(kinds[k]) + "\n";
        for (int j = 1; j <= 3; ++j)
            params += p + "\\pfValues\\" + QByteArray::number(j) + "\\uiValue=" +
                      (j == 3 ? QByteArray("700") : QByteArray("4294967295")) + "\n";
        params += p + "\\pfValues\\size=3\n";
    }
    CPostProcessing pp;
    // The operator's own numbers are out of range too: eType 99 must come back as 6 and
    // iprecalcSmooth as 1.
    pp.SetSettingsPath(Write(dir, "huge.ini",
                             "[Operator_000000]\nKernel=MP_calcPixelColorIntensity\nbActive=true\neType=99\n"
                             "iprecalcSmooth=2147483647\n" +
                                 params));
    ASSERT_TRUE(pp.FromSettings());
    ASSERT_EQ(pp.m_vOperators.size(), 1);
    const SOperator& op = pp.m_vOperators[0];
    EXPECT_EQ(op.eType, 6);
    EXPECT_EQ(op.iprecalcSmooth, 1);
    ASSERT_EQ(op.vParameters.size(), 7);
    // Indexed by kind. Kind 0 takes one value and kinds 1 and 5 take two, so their 0.7 is not
    // carried over. Kind 5 has limits of its own, 31 and 100; the others stop at 1.
    struct
    {
        float v0, v1, v2;
    } expected[] = {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.7f}, {1.0f, 1.0f, 0.7f},
                    {1.0f, 1.0f, 0.7f}, {31.0f, 100.0f, 0.0f}, {1.0f, 1.0f, 0.7f}};
    for (int k = 0; k < 7; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(op.vParameters[k].pfValues[0], expected[k].v0);
        EXPECT_FLOAT_EQ(op.vParameters[k].pfValues[1], expected[k].v1);
        EXPECT_FLOAT_EQ(op.vParameters[k].pfValues[2], expected[k].v2);
    }
    // The clamped stack runs through a real kernel under the sanitizers without overflow.
    InitGradientBuffer(32, 24, false);
    // No hook is set, so the kernel really runs with the clamped values.
    pp.Process(Samples(), 32, 24, false);
}

// Escape (the engine's key-pressed flag) during a long chain ends it after the running operator,
// like a cancel request; a flag left from before the run does not end it.
namespace preset_damage_test
{
// Counted by the hooks; reset before each run that is measured.
int g_escapeCalls = 0;
// Sets the flag from inside the run, as a key press would, during the second operator. Returning
// false skips the kernels, so the chain costs no time.
bool PressEscapeAtSecondCall(const SPostProcessingCall&)
{
    if (++g_escapeCalls == 2)
        MP_UI_SetKeyPressedMode(1);
    return false;
}
} // namespace preset_damage_test

TEST(PresetDamage, EscapeEndsALongChain)
{
    CHostScope scope;
    CPostProcessing pp;
    // Added directly to the stack, because the file reader refuses more than 32 operators.
    for (int i = 0; i < 50; ++i)
        AddOperator(pp, "MP_calcPixelSharpen", {0.6f});
    // First a flag raised during the run, then one already set before it.
    for (bool stale : {false, true})
    {
        SCOPED_TRACE(stale);
        InitGradientBuffer(32, 24, false);
        g_escapeCalls = 0;
        MP_UI_SetKeyPressedMode(stale ? 1 : 0);
        // The stale case goes without a hook, so its 50 kernels run for real; the count follows in
        // the run after the loop.
        SetPostProcessingKernelHook(stale ? nullptr : &PressEscapeAtSecondCall);
        pp.Process(Samples(), 32, 24, false);
        SetPostProcessingKernelHook(nullptr);
        // Escape must not leave a cancel request behind, which would reach into the next run.
        EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
        if (!stale)
        {
            // The second call raised the flag, so the third operator must not start.
            EXPECT_EQ(g_escapeCalls, 2);
        }
        MP_UI_SetKeyPressedMode(0);
    }
    // The stale flag was cleared at the start: every operator ran (one hook call each).
    g_escapeCalls = 0;
    // Set again before the counted run, as the loop cleared it.
    MP_UI_SetKeyPressedMode(1);
    SetPostProcessingKernelHook([](const SPostProcessingCall&) {
        ++g_escapeCalls;
        return false;
    });
    InitGradientBuffer(32, 24, false);
    pp.Process(Samples(), 32, 24, false);
    SetPostProcessingKernelHook(nullptr);
    // A flag that survived the start would have cut the count short of 50.
    EXPECT_EQ(g_escapeCalls, 50);
    // CHostScope does not reset this flag, so the test clears it for those that follow.
    MP_UI_SetKeyPressedMode(0);
}
