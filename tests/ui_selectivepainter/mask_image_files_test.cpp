// Masks as image files: 16-bit round trips, 8-bit files keeping the high byte, pictures of another
// size refused by their header, the dialogs' start folders, a cancelled dialog, an unwritable target
// and a save killed at any moment.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../ui_mainwindow/mainwindow_support.h"
#include "host/IHostServices.h"
#include "services/CDialogAnswerer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/masks/ISePa_MaskFileHost.h"
#include "windows/selectivepainter/masks/SePa_MaskImageFiles.h"
#include "windows/save/CResultSaveCommands.h"

namespace mask_image_files_test
{
using D = CSePa_MaskDescription;

// The same seed gives the same mask in every process. The kill test depends on this: the parent
// and the saver it starts build their masks separately from the seeds 1 and 2.
std::vector<unsigned short> Noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned short> v(static_cast<size_t>(w) * h);
    for (auto& s : v)
        s = static_cast<unsigned short>(rng() & 0xFFFF);
    return v;
}

// Flat 16 x 16 blocks, so that a JPEG holds each block's 8-bit value exactly.
std::vector<unsigned short> Blocks(int w, int h)
{
    std::vector<unsigned short> v(static_cast<size_t>(w) * h);
    // The sum modulo 256 becomes the high byte and 200 the low byte. Block (1, 0) gives 37 * 256 +
    // 200 = 9672. The largest possible value, 255 * 256 + 200 = 65480, still fits 16 bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[static_cast<size_t>(y) * w + x] =
                static_cast<unsigned short>(((x / 16) * 37 + (y / 16) * 91) % 256 * 256 + 200);
    return v;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit. The hand-made file below needs correct
// checksums, or a reader could reject it for those instead of for its size.
unsigned PngCrc(const QByteArray& data)
{
    unsigned c = 0xFFFFFFFFu;
    for (unsigned char b : data)
    {
        c ^= b;
        // 0 - (c & 1) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
        // applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first: 100000 is 0x000186A0 and becomes the bytes
// 00 01 86 A0.
QByteArray Be32(unsigned v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

class SePaMaskImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Message boxes are answered with 0 and their text is kept, so tests can count and read
        // them without a user. The lambda captures the fixture, so TearDown has to remove it
        // before the fixture is destroyed.
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_boxes << box->text();
                return 0;
            });
    }
    void TearDown() override
    {
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CDialogAnswerer::SetFileAnswerer(nullptr);
    }
    // Paths lie in the fixture's temporary folder, which is removed together with the fixture.
    QString File(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
    QStringList m_boxes;
};

TEST_F(SePaMaskImages, SixteenBitFilesRoundTripExactly)
{
    // An odd width gives rows of 122 bytes, not a multiple of four, so a mix-up between packed and
    // padded rows would shift the samples and show in the comparison.
    const int w = 61, h = 37;
    const std::vector<unsigned short> mask = Noise(w, h, 3);
    for (const char* name : {"m.png", "m.tiff"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SePaMaskImage::SaveGrey16(File(name), w, h, mask.data(), nullptr));
        // Prefilled with 1, so a loader that reports success without writing cannot pass.
        std::vector<unsigned short> back(mask.size(), 1);
        ASSERT_EQ(SePaMaskImage::LoadGrey16(nullptr, File(name), w, h, back.data()), 0);
        EXPECT_EQ(back, mask);
    }
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(SePaMaskImages, EightBitFilesKeepTheHighByte)
{
    // 64 x 48 is exactly 4 x 3 of the flat blocks, so no block is cut at an edge.
    const int w = 64, h = 48;
    const std::vector<unsigned short> mask = Blocks(w, h);
    for (const char* name : {"m.tif", "m.jpg"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SePaMaskImage::SaveGrey16(File(name), w, h, mask.data(), nullptr));
        std::vector<unsigned short> back(mask.size(), 0);
        ASSERT_EQ(SePaMaskImage::LoadGrey16(nullptr, File(name), w, h, back.data()), 0);
        // Only the high byte is compared. The low byte, 200 in each sample of the source, need not
        // survive in these formats.
        for (size_t i = 0; i < mask.size(); ++i)
            ASSERT_EQ(back[i] >> 8, mask[i] >> 8) << i;
    }
}

TEST_F(SePaMaskImages, PicturesOfAnotherSizeAreRefusedAndTheMaskStays)
{
    const std::vector<unsigned short> picture = Noise(20, 10, 4);
    ASSERT_TRUE(SePaMaskImage::SaveGrey16(File("p.png"), 20, 10, picture.data(), nullptr));
    // One column wider than the 20 x 10 picture, so even the smallest mismatch must be refused.
    // The value 77 shows whether the loader wrote anything before giving up.
    std::vector<unsigned short> mask(21 * 10, 77);
    EXPECT_EQ(SePaMaskImage::LoadGrey16(nullptr, File("p.png"), 21, 10, mask.data()), -1);
    ASSERT_EQ(m_boxes.size(), 1);
    // The message has to name both sizes, the picture's and the mask's.
    EXPECT_TRUE(m_boxes[0].contains("20 x 10")) << m_boxes[0].toStdString();
    EXPECT_TRUE(m_boxes[0].contains("21 x 10")) << m_boxes[0].toStdString();
    EXPECT_EQ(mask, std::vector<unsigned short>(21 * 10, 77));

    // A header declaring 100000 x 100000 is refused from the header alone.
    QByteArray ihdr = QByteArray("IHDR") + Be32(100000) + Be32(100000) + QByteArray::fromHex("1002000000");
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A") + Be32(13) + ihdr + Be32(PngCrc(ihdr));
    QByteArray idat = QByteArray("IDAT") + QByteArray::fromHex("789C030000000001");
    // Each chunk is its length, type with data, then checksum. The closing IEND chunk has no data,
    // so its length is 0 and its checksum covers the type alone.
    png += Be32(8) + idat + Be32(PngCrc(idat)) + Be32(0) + "IEND" + Be32(PngCrc("IEND"));
    QFile f(File("huge.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    // Closing flushes the bytes to disk before the loader opens the file by its path.
    f.close();
    EXPECT_EQ(SePaMaskImage::LoadGrey16(nullptr, File("huge.png"), 21, 10, mask.data()), -1);
    ASSERT_EQ(m_boxes.size(), 2);
    EXPECT_TRUE(m_boxes[1].contains("100000 x 100000")) << m_boxes[1].toStdString();
    // The mask still holds its 77s after the second refusal as well.
    EXPECT_EQ(mask, std::vector<unsigned short>(21 * 10, 77));

    // Not a picture at all; and the argument checks.
    QFile t(File("text.png"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no picture");
    t.close();
    // The name ends in .png but the content is plain text, so the extension alone must not get the
    // file accepted.
    EXPECT_EQ(SePaMaskImage::LoadGrey16(nullptr, File("text.png"), 21, 10, mask.data()), -1);
    EXPECT_EQ(mask, std::vector<unsigned short>(21 * 10, 77));
    // Each of these calls has one bad argument and its own code: -2 for a missing buffer, -7 for a
    // width of 0, -8 for an empty path.
    EXPECT_EQ(SePaMaskImage::LoadGrey16(nullptr, File("p.png"), 21, 10, nullptr), -2);
    EXPECT_EQ(SePaMaskImage::LoadGrey16(nullptr, File("p.png"), 0, 10, mask.data()), -7);
    EXPECT_EQ(SePaMaskImage::LoadGrey16(nullptr, QString(), 21, 10, mask.data()), -8);
}

TEST(SePaMaskImageFolders, StartFoldersInTheirOrder)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QTemporaryDir source;
    // This file is never created, so its folder has to come from the path alone. The second case
    // passes the existing folder itself, which is used as it is.
    const QString file = source.filePath("handover.ppm");
    // Each row leaves out one more candidate: the source wins over the option, the option over the
    // remembered folder, and the pictures folder is the last resort.
    struct
    {
        QString source, option, remembered, open;
    } cases[] = {{file, "/opt/single", "/r", source.path()},
                 {source.path(), "/opt/single", "/r", source.path()},
                 {"", "/opt/single", "/r", "/opt/single"},
                 {"", "", "/r", "/r"},
                 {"", "", "", pictures}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(SePaMaskImage::OpenDialogFolder(c.source, c.option, c.remembered), c.open);
        EXPECT_EQ(SePaMaskImage::SaveDialogFolder(c.source, c.option, c.remembered), c.open);
    }
}

// A host answering like the main window, recording what it was asked.
class CFakeMaskFileHost : public ISePa_MaskFileHost
{
public:
    // The path is empty until a test sets it, which stands for a cancelled dialog.
    QString ImageFileDialog() override { return m_strPath; }
    int LoadImageToGrey16Buffer(const QString& path, int width, int height, unsigned short* buffer) override
    {
        ++m_iLoads;
        return SePaMaskImage::LoadGrey16(nullptr, path, width, height, buffer);
    }
    // Copies the samples, so the test can compare them after the call whatever happens to the
    // container's buffer.
    void SaveGrey16BufferToImage(int width, int height, unsigned short* mask) override
    {
        m_saved.assign(mask, mask + static_cast<size_t>(width) * height);
    }
    QString m_strPath;
    int m_iLoads = 0;
    std::vector<unsigned short> m_saved;
};

TEST_F(SePaMaskImages, ContainerLoadsAndSavesTheSelectedMask)
{
    CSePa_MaskContainer masks(nullptr);
    CFakeMaskFileHost host;
    masks.SetMaskFileHost(&host);
    masks.tCreateMasks(Helper::CSize(16, 8));
    masks.tInit();
    const D kind(D::eTEXTURE, 2u);
    // With no mask selected the load fails before any path matters.
    EXPECT_FALSE(masks.LoadToSelectedMask());
    masks.OnSelectMask(kind);
    // Cancelled: nothing asked of the loader, nothing changed.
    EXPECT_FALSE(masks.LoadToSelectedMask());
    EXPECT_EQ(host.m_iLoads, 0);
    EXPECT_FALSE(masks.AccessSelectedMask()->IsOccupied());
    const std::vector<unsigned short> picture = Noise(16, 8, 5);
    ASSERT_TRUE(SePaMaskImage::SaveGrey16(File("in.png"), 16, 8, picture.data(), nullptr));
    // From here on the dialog answers with a file of the mask's own size, 16 x 8 = 128 samples.
    host.m_strPath = File("in.png");
    ASSERT_TRUE(masks.LoadToSelectedMask());
    const CSePa_MaskBuffer& m = *masks.AccessSelectedMask();
    EXPECT_EQ(std::vector<unsigned short>(m.Data(), m.Data() + 128), picture);
    EXPECT_TRUE(m.IsOccupied());
    // A successful load switches the kind's active flag on, as well as marking the mask as
    // occupied.
    EXPECT_TRUE(masks.GetParam(kind)->bActive);
    masks.SaveSelectedMask();
    EXPECT_EQ(host.m_saved, picture);
}

// A save into a file that cannot be written in full: the writer's message, the old file as it was.
TEST_F(SePaMaskImages, FailedSaveKeepsTheOldFile)
{
    // 64 x 64 samples of noise are 8192 bytes that hardly compress, so either format needs well
    // over the 2048 bytes allowed below.
    const int w = 64, h = 64;
    for (const char* name : {"keep.png", "keep.tiff"})
    {
        SCOPED_TRACE(name);
        // A folder of its own for each format, so that the listing at the end can prove that
        // nothing but the old file is left.
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(name));
        const std::vector<unsigned short> old = Noise(w, h, 6);
        ASSERT_TRUE(SePaMaskImage::SaveGrey16(path, w, h, old.data(), nullptr));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        // Drops earlier posts, so a message found below belongs to the failing save.
        HeadlessHostServices()->Clear();
        // Writes beyond 2 KiB fail (as on a full disk), whoever runs the test.
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored, the write fails with an error that the writer can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        small.rlim_cur = 2048;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::vector<unsigned short> next = Noise(w, h, 7);
        const bool ok = SePaMaskImage::SaveGrey16(path, w, h, next.data(), nullptr);
        // The limit and the signal handler are restored before the checks, so a failing check
        // cannot leave the test program with the small limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(ok);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == before);
        f.close();
        // Hidden files are listed too, because the writer's temporaries have names that begin with
        // a dot.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QLatin1String(name)}));
        // The posts can be read only when the headless services are the ones in use; otherwise
        // this part is left out.
        if (HostServices() == HeadlessHostServices())
        {
            bool reported = false;
            for (const SProgressPost& p : HeadlessHostServices()->Posts())
                reported = reported || (p.eKind == SProgressPost::Message && p.iLevel == 2);
            EXPECT_TRUE(reported);
        }
    }
}

// ---- a save killed at any moment --------------------------------------------------------------------

constexpr int kKillSide = 256;
// The saver writes this to its standard error, and the parent waits for it on a pipe before it
// starts the delay to the kill.
const char* const kKillMarker = "@@mask-saving@@";

// Started by the kill test: saves two masks in turn over the file until it is killed.
TEST(SePaMaskSaveKill, DISABLED_Saver)
{
    const QString target = qEnvironmentVariable("HALVERO_SEPA_SAVE_TARGET");
    // Without a target the endless loop below must not start, for example when someone runs all
    // disabled tests by hand.
    if (target.isEmpty())
        GTEST_SKIP();
    const std::vector<unsigned short> a = Noise(kKillSide, kKillSide, 1);
    const std::vector<unsigned short> b = Noise(kKillSide, kKillSide, 2);
    // Printed only after both masks are built, so program start and mask building do not eat into
    // the parent's delay. The flush makes sure the marker leaves the process at once.
    std::fprintf(stderr, "%s\n", kKillMarker);
    std::fflush(stderr);
    // Starts with b because the parent has put a in the target; saving a first would not change
    // the content. The loop has no exit and ends only with the process.
    for (int i = 0;; ++i)
        SePaMaskImage::SaveGrey16(target, kKillSide, kKillSide, (i % 2 == 0 ? b : a).data(), nullptr);
}

TEST_F(SePaMaskImages, SaveKilledAtAnyMomentLeavesAWholeFile)
{
    const std::vector<unsigned short> a = Noise(kKillSide, kKillSide, 1);
    const std::vector<unsigned short> b = Noise(kKillSide, kKillSide, 2);
    const QString target = File("killed.png");
    // The saver repeats one save: kills spread over three of its cycles meet every phase of a save
    // (the picture converted, the temporary written, renamed over the target) as often as a longer
    // span would. A cycle is timed here, on the same machine at the same load.
    const auto before = std::chrono::steady_clock::now();
    // Besides the timing, this leaves a complete file in place, so a saver killed before its first
    // save is done still leaves something to load.
    ASSERT_TRUE(SePaMaskImage::SaveGrey16(target, kKillSide, kKillSide, a.data(), nullptr));
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
    // In microseconds and never below 30000: a cycle of 4000 gives 12000 and is raised to 30000,
    // while a cycle of 20000 gives 60000.
    const unsigned span = static_cast<unsigned>(std::max<long long>(3 * cycle.count(), 30000));
    const QByteArray self = QFile::symLinkTarget("/proc/self/exe").toLocal8Bit();
    std::mt19937 rng(20261215);
    int sawOld = 0, sawNew = 0;
    for (int run = 0; run < 20; ++run)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // putenv keeps the pointer instead of copying the text, so this array has to live until
        // execv has run in the child.
        const QByteArray env = "HALVERO_SEPA_SAVE_TARGET=" + target.toLocal8Bit();
        const pid_t pid = fork();
        if (pid == 0)
        {
            // The saver's standard error becomes the pipe and its standard output goes to
            // /dev/null, so its test report does not mix with the parent's.
            dup2(fds[1], 2);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            close(fds[0]);
            close(fds[1]);
            putenv(const_cast<char*>(env.constData()));
            // The saver runs alone, whichever shard of this program started it.
            unsetenv("GTEST_TOTAL_SHARDS");
            unsetenv("GTEST_SHARD_INDEX");
            QByteArray a0 = self, a1("--gtest_filter=SePaMaskSaveKill.DISABLED_Saver"),
                       a2("--gtest_also_run_disabled_tests");
            char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
            execv(argv[0], argv);
            // Reached only if execv fails. _exit skips the exit handlers and buffered output
            // inherited from the parent, which would otherwise run or appear twice.
            _exit(127);
        }
        // The parent must give up its copy of the write end. With it open, read would never report
        // the end of the pipe, and a saver that died early would leave the loop below waiting for
        // ever.
        close(fds[1]);
        std::string seen;
        char buffer[4096];
        // The marker may arrive in pieces or after other output, so the text is gathered over
        // several reads and searched as a whole.
        while (seen.find(kKillMarker) == std::string::npos)
        {
            const ssize_t n = read(fds[0], buffer, sizeof(buffer));
            ASSERT_GT(n, 0) << "the saver ended early";
            seen.append(buffer, static_cast<size_t>(n));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % span));
        // SIGKILL cannot be caught, so the saver gets no chance to finish or tidy up.
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the process is really gone, so nothing can still write to the target while
        // it is loaded.
        waitpid(pid, &status, 0);
        close(fds[0]);
        std::vector<unsigned short> back(a.size(), 0);
        ASSERT_EQ(SePaMaskImage::LoadGrey16(nullptr, target, kKillSide, kKillSide, back.data()), 0) << run;
        // Old means mask a and new means mask b, not the content before this run: the target is
        // not reset between runs, so a later run may start from either.
        if (back == a)
            ++sawOld;
        else if (back == b)
            ++sawNew;
        else
            ADD_FAILURE() << "run " << run << ": the file is neither mask";
    }
    EXPECT_EQ(sawOld + sawNew, 20);
    // Temporaries of saves killed while writing stay beside the target, never in its place.
    const int interrupted = static_cast<int>(
        QDir(m_dir.path()).entryList({".killed.png.part*"}, QDir::Files | QDir::Hidden).size());
    // For information only, no check depends on these numbers. The temporaries pile up over all
    // runs in the shared folder, so the last figure is a total.
    std::printf("killed saves: %d old, %d new, %d killed while writing\n", sawOld, sawNew, interrupted);
}

// The main window's functions: the open dialog's folders and its memory, a cancelled save dialog.
class SePaMainWindowMasks : public FreshHome
{
};

TEST_F(SePaMainWindowMasks, DialogsThroughTheMainWindow)
{
    HDRMainWindow* window = Build();
    QStringList folders, captions;
    QString answer;
    // An empty answer stands for a cancelled dialog. The lambda holds references to the local
    // variables, so it is removed at the end of the test before they go out of scope.
    CDialogAnswerer::SetFileAnswerer(
        [&](const CDialogAnswerer::SFileDialogRequest& r)
        {
            folders << r.sFolder;
            captions << r.sCaption;
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        });
    EXPECT_TRUE(window->ResultSaving().ImageFileDialog().isEmpty());
    // A fresh home has no remembered folder, so the dialog starts in the pictures folder even
    // though this first one was cancelled.
    EXPECT_EQ(folders.last(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QTemporaryDir chosen;
    answer = chosen.filePath("mask.png");
    EXPECT_EQ(window->ResultSaving().ImageFileDialog(), answer);
    // Asked a second time because the folder is remembered only after the first answer. The check
    // below looks at where this later dialog started.
    EXPECT_EQ(window->ResultSaving().ImageFileDialog(), answer);
    EXPECT_EQ(QDir(folders.last()).absolutePath(), QDir(chosen.path()).absolutePath());

    std::vector<unsigned short> mask(8 * 4, 1000);
    answer.clear();
    window->ResultSaving().SaveGrey16BufferToImage(8, 4, mask.data());
    EXPECT_TRUE(captions.last().contains("Maske"));
    // The save dialog is offered a proposed file name ending in _mask, handed over as part of the
    // folder.
    EXPECT_TRUE(folders.last().endsWith("_mask")) << folders.last().toStdString();
    // The cancelled save must not have written anything.
    EXPECT_TRUE(QDir(chosen.path()).entryList(QDir::Files).isEmpty());
    // The name has no extension, so the save has to add .tiff by itself.
    answer = chosen.filePath("saved");
    window->ResultSaving().SaveGrey16BufferToImage(8, 4, mask.data());
    EXPECT_TRUE(QFile::exists(chosen.filePath("saved.tiff")));
    std::vector<unsigned short> back(mask.size(), 0);
    EXPECT_EQ(window->ResultSaving().LoadImageToGrey16Buffer(chosen.filePath("saved.tiff"), 8, 4, back.data()), 0);
    // 1000 is 3 * 256 + 232, so the samples match only if the low byte was saved too, that is,
    // with 16 bits.
    EXPECT_EQ(back, mask);
    // The window passes on the loader's code for an empty path, the same -8 as in the direct call.
    EXPECT_EQ(window->ResultSaving().LoadImageToGrey16Buffer(QString(), 8, 4, back.data()), -8);
    CDialogAnswerer::SetFileAnswerer(nullptr);
}
} // namespace mask_image_files_test
