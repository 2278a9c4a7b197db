// The image loader: parallel decoding in waves, queue order, check mode, formats by content, the
// JPEG and RAW branches, names outside ASCII, and the real street bracket.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <tiffio.h>

#include "exposure/CExposure.h"
#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "exposure/ExposureKernels.h"
#include "exposure/ImageFileGuard.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "views/MP_stats.h"
#include "dng_fixture.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
// Drives CImageLoader from the test's thread: files are enqueued with a flag (true decodes, false
// only checks whether the file is an image), Load runs the queue, and results are read by queue
// index. Decoding fills m_vecBitmaps and m_vecLuminances, checking fills m_vecIsImage, and a file
// that fails keeps its slot as a null bitmap. Host posts, document settings, the engine's thread
// count and the peak counter are shared by the whole process, so tests set or reset them before
// Load and put changed ones back. Bitmaps taken from the loader are unloaded by the tests that do
// not hand them on to CExposure.
const QString kBracket = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
const char* kStreet[] = {"DSC_0092.jpg", "DSC_0094.jpg", "DSC_0096.jpg",
                         "DSC_0098.jpg", "DSC_0100.jpg", "DSC_0102.jpg"};

// Matches the whole text and the exact level among message posts, so neither a longer message nor
// the right words at another level count. Below, level 0 goes with normal progress and level 2
// with a file that cannot be used.
bool HasPost(const QString& text, int level)
{
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        if (p.eKind == SProgressPost::Message && p.strText == text && p.iLevel == level)
            return true;
    return false;
}
} // namespace

TEST(LoaderTest, EmptyQueue)
{
    ResetHost();
    CImageLoader loader;
    EXPECT_FALSE(loader.HasNext());
    EXPECT_TRUE(loader.AllFinished());
    // Load still opens its category and posts its two headings when nothing is queued; what must
    // be missing is a message or progress value for a file.
    loader.Load();
    EXPECT_TRUE(loader.m_vecBitmaps.isEmpty());
    EXPECT_TRUE(loader.m_vecLuminances.isEmpty());
    const QVector<SProgressPost> posts = HeadlessHostServices()->Posts();
    ASSERT_EQ(posts.size(), 3);
    EXPECT_EQ(posts[0].eKind, SProgressPost::OpenCategory);
    EXPECT_EQ(posts[1].strText, QStringLiteral("Ladevorgang"));
    EXPECT_EQ(posts[2].strText, QStringLiteral("Bilder laden"));
}

TEST(LoaderTest, RealBracketInQueueOrderAndPreparedLuminances)
{
    ResetHost();
    MP_UI_SetPreviewSize(0.1f);
    // The second pass queues the files backwards, so results sorted by name or by completion would
    // fail: with reversed set, slot 0 holds DSC_0102.jpg and must average 0.88, not 0.24.
    for (bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed);
        CImageLoader loader;
        for (int i = 0; i < 6; ++i)
            loader.Enqueue(kBracket + QString::fromLatin1(kStreet[reversed ? 5 - i : i]), true);
        EXPECT_TRUE(loader.HasNext());
        loader.Load();
        EXPECT_FALSE(loader.HasNext());
        ASSERT_EQ(loader.m_vecBitmaps.size(), 6);
        const float expected[6] = {0.24f, 0.41f, 0.65f, 0.76f, 0.76f, 0.88f};
        for (int i = 0; i < 6; ++i)
        {
            FIBITMAP* b = loader.m_vecBitmaps[i];
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(FreeImage_GetWidth(b), 1024u);
            EXPECT_EQ(FreeImage_GetHeight(b), 680u);
            // For a JPEG the loader reports -1, meaning no luminance was measured. Prepare
            // receives that value and has to find the average from the bitmap itself, as the
            // comparison below shows.
            EXPECT_EQ(loader.m_vecLuminances[i], -1.0f);
            CExposure e;
            ASSERT_TRUE(e.Load(kBracket + QString::fromLatin1(kStreet[reversed ? 5 - i : i]), b));
            ASSERT_TRUE(e.Prepare(b, loader.m_vecLuminances[i]));
            EXPECT_NEAR(e.m_fAvgLuminance, expected[reversed ? 5 - i : i], 0.02f) << i;
        }
    }
    ResetHost();
}

TEST(LoaderTest, WavesOfTheThreadLimit)
{
    ResetHost();
    QTemporaryDir dir;
    CImageLoader loader;
    // Nine files at four threads make waves of 4, 4 and 1, so both full waves and a partly filled
    // last one are covered. The limit has to be set before Load.
    loader.m_iMaxThreads = 4;
    for (int i = 0; i < 9; ++i)
    {
        const QString path = dir.filePath(QStringLiteral("w%1.jpg").arg(i));
        ASSERT_TRUE(WriteJpeg(path, 400, 300, i));
        loader.Enqueue(path, true);
    }
    // The counter is static and keeps the highest value of earlier loads in the process, so it is
    // cleared right before the load that is measured.
    CImageLoader::sm_iPeakRunning = 0;
    loader.Load();
    // The peak is bounded, not fixed at 4: a small JPEG can be finished before the next thread has
    // started, so a lower peak is still correct.
    EXPECT_LE(CImageLoader::sm_iPeakRunning.load(), 4);
    EXPECT_GE(CImageLoader::sm_iPeakRunning.load(), 1);
    ASSERT_EQ(loader.m_vecBitmaps.size(), 9);
    for (FIBITMAP* b : loader.m_vecBitmaps)
    {
        ASSERT_NE(b, nullptr);
        FreeImage_Unload(b);
    }
    // Each wave announces its files, then reports one progress value per finished thread.
    QString waves;
    // Turns the posts into one letter each, L for an announced file and p for a progress value.
    // Other posts, such as the headings, add nothing to the string.
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        if (p.eKind == SProgressPost::Message && p.strText.startsWith(QStringLiteral("Lade Bild: ")))
            waves += QLatin1Char('L');
        else if (p.eKind == SProgressPost::Progress)
            waves += QLatin1Char('p');
    // 4 + 4 + 1 files. An L of the next wave before the fourth p would mean that a wave started
    // while the previous one was still running.
    EXPECT_EQ(waves, QStringLiteral("LLLLppppLLLLppppLp"));
    EXPECT_TRUE(HasPost(QStringLiteral("Lade Bild: w8.jpg"), 0));
    float last = -1.0f;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        if (p.eKind == SProgressPost::Progress)
            last = p.fProgress;
    // Progress has to end at exactly 1 although the last wave holds a single file; the values on
    // the way there are not fixed here.
    EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST(LoaderTest, CheckModeFlagsImagesAndNamesOtherFiles)
{
    ResetHost();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    const QString t = dir.filePath(QStringLiteral("notes.txt"));
    const QString c = dir.filePath(QStringLiteral("c.jpg"));
    ASSERT_TRUE(WriteJpeg(a, 64, 48));
    ASSERT_TRUE(WriteJpeg(c, 64, 48));
    QFile f(t);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some words\n");
    // Closing flushes QFile's buffer, so the loader finds the text on disk and not an empty file.
    f.close();
    // A folder (even under an image name) and a FIFO are said as what they are; the FIFO is never
    // opened (an open for reading would wait for a writer).
    const QString folder = dir.filePath(QStringLiteral("Fotos.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // This name is never created, so it stands for a mistyped path and must be told apart from a
    // file that is no image.
    const QString misspelt = dir.filePath(QStringLiteral("a.jpgg"));
    CImageLoader loader;
    loader.Enqueue(a, false);
    loader.Enqueue(t, false);
    loader.Enqueue(c, false);
    loader.Enqueue(folder, false);
    loader.Enqueue(fifo, false);
    loader.Enqueue(misspelt, false);
    loader.Load();
    // The flags follow the queue, with failures between the images: a.jpg and c.jpg sit at 0 and 2
    // and must not move up.
    EXPECT_EQ(loader.m_vecIsImage, (QVector<bool>{true, false, true, false, false, false}));
    // Check mode still gives one bitmap slot per file, all null, so nothing has to be unloaded
    // here.
    EXPECT_EQ(loader.m_vecBitmaps, (QVector<FIBITMAP*>(6, nullptr))); // no marker pointers
    EXPECT_TRUE(HasPost(QStringLiteral("a.jpgg: die Datei fehlt"), 2));
    EXPECT_TRUE(HasPost(QStringLiteral("notes.txt: Datei ist kein Bild"), 2));
    EXPECT_TRUE(HasPost(QStringLiteral("Fotos.jpg: ein Ordner, keine Datei"), 2));
    EXPECT_TRUE(HasPost(QStringLiteral("pipe: eine Pipe (FIFO), keine gewöhnliche Datei"), 2));
    EXPECT_TRUE(HasPost(QStringLiteral("Prüfe Datei: a.jpg"), 0));
}

TEST(LoaderTest, FormatsByContentBrokenFilesAndNames)
{
    ResetHost();
    QTemporaryDir dir;
    // A PNG under a JPEG name.
    const QString png = dir.filePath(QStringLiteral("looks.jpg"));
    FIBITMAP* b = MakeRGB24(
        33, 21, [](unsigned x, unsigned y, unsigned c) { return static_cast<unsigned char>(x * 3 + y + c); });
    // Encoded as PNG on purpose while the name says JPEG; a loader that trusted the extension
    // would hand these bytes to the wrong decoder and lose the image.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, b, QFile::encodeName(png).constData(), 0));
    FreeImage_Unload(b);
    // A truncated JPEG: the header and a few bytes of data.
    const QString whole = dir.filePath(QStringLiteral("whole.jpg"));
    ASSERT_TRUE(WriteJpeg(whole, 300, 200));
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Keeps the first third of the bytes, so the file still begins like a JPEG and fails only
    // during decoding, a different path from an unknown format.
    out.write(bytes.left(bytes.size() / 3));
    out.close();
    // A name outside ASCII.
    const QString umlaut = dir.filePath(QStringLiteral("Straße_ö_日本.jpg"));
    ASSERT_TRUE(WriteJpeg(umlaut, 40, 30));
    const QString missing = dir.filePath(QStringLiteral("missing.tif"));

    CImageLoader loader;
    for (const QString& p : {png, cut, umlaut, missing})
        loader.Enqueue(p, true);
    loader.Load();
    // Two of the four files fail, yet the vector keeps four entries. The widths 33 and 40 show
    // that the good images stayed at slots 0 and 2 beside the nulls.
    ASSERT_EQ(loader.m_vecBitmaps.size(), 4);
    ASSERT_NE(loader.m_vecBitmaps[0], nullptr);
    EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[0]), 33u);
    EXPECT_EQ(loader.m_vecBitmaps[1], nullptr);
    ASSERT_NE(loader.m_vecBitmaps[2], nullptr);
    EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[2]), 40u);
    EXPECT_EQ(loader.m_vecBitmaps[3], nullptr);
    for (FIBITMAP* r : loader.m_vecBitmaps)
        if (r)
            FreeImage_Unload(r);
}

// Files whose bytes name no format are taken by their names: as FreeImage's own lookup answers, and
// from many threads at once (the frame-buffer reserve reads the names of a load's files while the
// load's threads read them too; FreeImage's lookup shares the C library's strtok position between
// threads and read another thread's freed copy of an extension list).
TEST(LoaderTest, FormatsByNameAsTheLibraryAnswersOnAnyThread)
{
    // Covers mixed case, double extensions, a dot in a folder name, a trailing dot and names
    // without any dot. The library's own answer is the expectation, so odd cases such as a bare
    // "jpeg" need no table here.
    const char* names[] = {"a.jpg", "B.JPEG", "c.Tif", "d.tiff", "e.png", "f.exr", "g.hdr", "h.pfm", "i.dng",
                           "j.nef", "k.webp", "l.jp2", "m.txt", "noextension", "dir.d/file", "trailing.",
                           ".png", "x.jpg.tif", "jpeg", "PNG"};
    for (const char* name : names)
        EXPECT_EQ(ImageGuard::FormatFromFileName(name), FreeImage_GetFIFFromFilename(name)) << name;
    // Null is checked apart from the list, without asking the library for its answer.
    EXPECT_EQ(ImageGuard::FormatFromFileName(nullptr), FIF_UNKNOWN);

    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"one.png", "two.jpg", "three.tif", "four.exr", "five.txt"})
    {
        paths << dir.filePath(QString::fromLatin1(name));
        QFile f(paths.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These bytes match no image signature, so ReadableImageFormat has to fall back to the
        // name; with real image content the name lookup would not be reached.
        f.write("no picture in here");
    }
    const FREE_IMAGE_FORMAT expected[] = {FIF_PNG, FIF_JPEG, FIF_TIFF, FIF_EXR, FIF_UNKNOWN};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < 500; ++round)
                {
                    // Staggers the threads: in its first round thread 0 asks for one.png, thread 1
                    // for two.jpg and so on, so different extensions are looked up at the same
                    // time. Eight threads with 500 rounds make 4000 lookups.
                    const int k = (t + round) % 5;
                    if (ReadableImageFormat(paths[k]) != expected[k])
                        ++wrong;
                }
            });
    // The threads hold references to paths, expected and wrong, so they must be joined before the
    // count is read and before these locals go out of scope.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(LoaderTest, JpegOrientationIsAppliedOnceWithAutomaticRotationOnOrOff)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turned.jpg"));
    ASSERT_TRUE(WriteJpeg(path, 120, 80));
    // With -n exiftool takes 6 as the raw tag value instead of a text. Orientation 6 asks for a
    // quarter turn, so the stored 120x80 must come out as 80x120.
    ASSERT_TRUE(ExifTool({QStringLiteral("-n"), QStringLiteral("-Orientation=6"), path}));
    for (bool autoRotate : {false, true})
    {
        SCOPED_TRACE(autoRotate);
        // Reset first, then set: the setting has to be in place before Load and must not carry
        // over from the previous pass.
        ResetHost();
        SRawDevSettings s;
        s.bAutoRotate = autoRotate;
        DocumentSettings()->SetRawDev(s);
        CImageLoader loader;
        loader.Enqueue(path, true);
        loader.Load();
        FIBITMAP* b = loader.m_vecBitmaps.value(0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(b), 80u);
        EXPECT_EQ(FreeImage_GetHeight(b), 120u);
        FITAG* tag = nullptr;
        ASSERT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_MAIN, b, "Orientation", &tag));
        // The tag must read 1 after the turn. If it stayed 6, a later step that honours the
        // orientation would turn the image a second time.
        EXPECT_EQ(*static_cast<const unsigned short*>(FreeImage_GetTagValue(tag)), 1);
        FreeImage_Unload(b);
    }
    ResetHost();
}

TEST(LoaderTest, OtherFormatsTurnByOrientationOnlyWithAutomaticRotation)
{
    for (bool autoRotate : {false, true})
    {
        ResetHost();
        SRawDevSettings s;
        s.bAutoRotate = autoRotate;
        DocumentSettings()->SetRawDev(s);
        FIBITMAP* b = FreeImage_Allocate(6, 4, 24);
        FITAG* tag = FreeImage_CreateTag();
        unsigned short six = 6;
        FreeImage_SetTagKey(tag, "Orientation");
        FreeImage_SetTagID(tag, 0x0112);
        FreeImage_SetTagType(tag, FIDT_SHORT);
        // One SHORT is two bytes. Type, count and length have to agree before the value is set,
        // because FreeImage refuses a value whose length does not fit the other two.
        FreeImage_SetTagCount(tag, 1);
        FreeImage_SetTagLength(tag, 2);
        FreeImage_SetTagValue(tag, &six);
        FreeImage_SetMetadata(FIMD_EXIF_MAIN, b, "Orientation", tag);
        FreeImage_DeleteTag(tag);
        // Continue with the returned pointer and not with b, since a turned image may be a new
        // bitmap. 6x4 becomes 4 wide with automatic rotation and stays 6 wide without it.
        FIBITMAP* r = HostServices()->RotateFreeImageByExifOrientation(b);
        EXPECT_EQ(FreeImage_GetWidth(r), autoRotate ? 4u : 6u);
        // Turned once: a second pass changes nothing.
        FIBITMAP* again = HostServices()->RotateFreeImageByExifOrientation(r);
        EXPECT_EQ(again, r);
        FreeImage_Unload(again);
    }
    ResetHost();
}

TEST(LoaderTest, RawBranchMeasuresThePreviewAndDevelopsTheMosaic)
{
    ResetHost();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.dng"));
    ASSERT_TRUE(WriteDng(path, 64, 48, 128));
    // Makes sure the fixture is taken for a RAW file; otherwise the checks below would exercise
    // another branch.
    ASSERT_EQ(ReadableImageFormat(path), FIF_RAW);
    CImageLoader loader;
    loader.Enqueue(path, true);
    loader.Load();
    FIBITMAP* b = loader.m_vecBitmaps.value(0);
    ASSERT_NE(b, nullptr);
    // The preview is uniform grey 128: every channel 32768, measured as the engine measures images.
    const std::vector<unsigned short> grey(16 * 12 * 3, 32768);
    // An 8-bit 128 widened to 16 bits is 128 * 256 = 32768, for 16 * 12 pixels of three channels.
    // Asking the engine for the average keeps this test free of its formula.
    const float expected = MP_UI_GetAverageLuminance(grey.data(), 16.0f, 12.0f);
    EXPECT_FLOAT_EQ(loader.m_vecLuminances[0], expected);
    // The preview is 16 pixels wide, so at least 60 proves that the bitmap comes from the 64-pixel
    // mosaic while leaving room for a trimmed border.
    EXPECT_GE(FreeImage_GetWidth(b), 60u);
    FreeImage_Unload(b);

    float lum = 0.0f;
    // The same file without the loader's threads: the luminance comes back through the pointer and
    // has to equal the queued result.
    FIBITMAP* direct = LoadImageToFiBitmap(path, &lum);
    ASSERT_NE(direct, nullptr);
    EXPECT_FLOAT_EQ(lum, expected);
    FreeImage_Unload(direct);
}

TEST(LoaderTest, AThreadThatCannotStartRunsInline)
{
    ResetHost();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    const QString b = dir.filePath(QStringLiteral("b.jpg"));
    ASSERT_TRUE(WriteJpeg(a, 50, 40));
    ASSERT_TRUE(WriteJpeg(b, 60, 40));
    CImageLoader loader;
    loader.Enqueue(a, true);
    loader.Enqueue(b, true);
    // Enqueue has already created the thread object, so its stack size can be changed here, before
    // Load starts it.
    loader.m_vecThreads[0]->setStackSize(1); // the system refuses such a thread
    loader.Load();
    ASSERT_EQ(loader.m_vecBitmaps.size(), 2);
    ASSERT_NE(loader.m_vecBitmaps[0], nullptr);
    ASSERT_NE(loader.m_vecBitmaps[1], nullptr);
    // Widths 50 and 60 tell the files apart: the one decoded inline must land in its own slot, not
    // behind the one that had a thread.
    EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[0]), 50u);
    EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[1]), 60u);
    for (FIBITMAP* r : loader.m_vecBitmaps)
        FreeImage_Unload(r);
}

TEST(LoaderTest, HostServicesAreCalledOnTheLoadingThreadOnly)
{
    ResetHost();
    // Replaces just the rotation call and inherits the other services. The counter is atomic
    // because the calls it looks for would come from several threads at once.
    struct CWatch : CHeadlessHostServices
    {
        QThread* pExpected = nullptr;
        std::atomic<int> iOther{0};
        FIBITMAP* RotateFreeImageByExifOrientation(FIBITMAP* bitmap) override
        {
            if (QThread::currentThread() != pExpected)
                ++iOther;
            return bitmap;
        }
    } watch;
    watch.pExpected = QThread::currentThread();
    SetHostServices(&watch);
    QTemporaryDir dir;
    CImageLoader loader;
    for (int i = 0; i < 3; ++i)
    {
        const QString p = dir.filePath(QStringLiteral("h%1.jpg").arg(i));
        ASSERT_TRUE(WriteJpeg(p, 30, 20, i));
        loader.Enqueue(p, true);
    }
    loader.Load();
    EXPECT_EQ(watch.iOther.load(), 0);
    for (FIBITMAP* r : loader.m_vecBitmaps)
        FreeImage_Unload(r);
    // The host pointer refers to the local watch object, so it has to be taken back before that
    // object is destroyed.
    SetHostServices(nullptr);
}

TEST(LoaderTest, WavesAreAsWideAsTheEnginesTaskPool)
{
    // The engine's count (the affinity mask and CPU quota), not the machine's processors.
    ResetHost();
    // The count belongs to the engine and not to a loader, so it is kept here and restored at the
    // end for the tests that follow.
    const int ideal = MP_UI_GetIdealThreadCount();
    QTemporaryDir dir;
    for (int threads : {1, 2})
    {
        // Must precede the loader, which takes its limit from the engine when it is constructed.
        MP_UI_SetIdealThreadCount(threads);
        CImageLoader loader;
        EXPECT_EQ(loader.m_iMaxThreads, threads);
        for (int i = 0; i < 5; ++i)
        {
            // The thread count is part of the name, so the second pass writes p2_0.jpg and so on
            // beside the files of the first.
            const QString path = dir.filePath(QStringLiteral("p%1_%2.jpg").arg(threads).arg(i));
            ASSERT_TRUE(WriteJpeg(path, 300, 200, i));
            loader.Enqueue(path, true);
        }
        CImageLoader::sm_iPeakRunning = 0;
        loader.Load();
        EXPECT_LE(CImageLoader::sm_iPeakRunning.load(), threads);
        ASSERT_EQ(loader.m_vecBitmaps.size(), 5);
        for (FIBITMAP* b : loader.m_vecBitmaps)
        {
            EXPECT_NE(b, nullptr);
            if (b)
                FreeImage_Unload(b);
        }
    }
    MP_UI_SetIdealThreadCount(ideal);
    ResetHost();
}
