// The start-up's files and steps in process: start page counting, installer language, the start
// message, the log with FreeImage's messages kept on the console, and the failing OpenCL probe.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <FreeImage.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "exposure/CImageLoader.h"
#include "services/CStartMessage.h"
#include "services/CUrlOpener.h"
#include "mainwindow/HDRMainWindow.h"
#include "app/HDRStartup.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "ui_startup_support.h"

namespace
{
// Swaps the process-wide opener for a recorder, so a test starts no browser and can compare the
// opened addresses, in order, through m_opened. The page comes from the installation folder while
// the count lives in the user's oem.ini, so the two are set up separately.
class StartPageTest : public FreshFolders
{
protected:
    void SetUp() override
    {
        FreshFolders::SetUp();
        CUrlOpener::SetOpener(
            [this](const QUrl& url)
            {
                m_opened.append(url.toString());
                return true;
            });
    }
    void TearDown() override
    {
        // The recorder captures this, and the opener outlives the fixture; left installed, a later
        // call would write into a destroyed m_opened.
        CUrlOpener::SetOpener(nullptr);
        FreshFolders::TearDown();
    }
    void SetPage(const QString& page)
    {
        WriteIni(InstallPath(QStringLiteral("settings/link_lumivex.ini")), QStringLiteral("openbrowserpage"),
                 page);
    }
    QStringList m_opened;
};

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened gives an empty array, so a missing log shows up as a failed
    // content comparison.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST_F(StartPageTest, OpensAtTheFirstTwoStartsAndKeepsCounting)
{
    SetPage(QStringLiteral("https://example.org/welcome"));
    // Nothing has been written to the user folder yet, unlike in the next test, where WriteIni
    // creates it.
    CAppPaths::MakeUserDataFolder();
    // The first two starts open the page and the others do not, but the count goes on to 4.
    const bool expectedOpen[] = {true, true, false, false};
    for (int start = 0; start < 4; ++start)
    {
        EXPECT_EQ(OpenStartPage(), expectedOpen[start]) << start;
        // Read back from the file after each start, so the count must reach the disk even when the
        // page stays closed.
        EXPECT_EQ(IniValue(UserFile(QStringLiteral("oem.ini")), QStringLiteral("loaded")).toUInt(),
                  static_cast<uint>(start + 1));
    }
    EXPECT_EQ(m_opened, QStringList({QStringLiteral("https://example.org/welcome"),
                                     QStringLiteral("https://example.org/welcome")}));
}

TEST_F(StartPageTest, UnreadableCountCountsAsZero)
{
    SetPage(QStringLiteral("https://example.org/welcome"));
    // "abc" converts to 0, so this start counts as the first: the page opens and the text is
    // replaced by 1.
    WriteIni(UserFile(QStringLiteral("oem.ini")), QStringLiteral("loaded"), QStringLiteral("abc"));
    EXPECT_TRUE(OpenStartPage());
    EXPECT_EQ(IniValue(UserFile(QStringLiteral("oem.ini")), QStringLiteral("loaded")).toUInt(), 1u);
}

TEST_F(StartPageTest, NoPageOpensNothingAndWritesNoCount)
{
    EXPECT_FALSE(OpenStartPage()); // no link ini at all
    // Now the link file exists but its page is empty, which must behave like the missing file
    // above.
    SetPage(QString());
    EXPECT_FALSE(OpenStartPage());
    EXPECT_TRUE(m_opened.isEmpty());
    // With no count file written, starts without a page do not use up the two openings.
    EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("oem.ini"))));
}

TEST_F(FreshFolders, InstallerLanguageSwitchesAreExact)
{
    struct Case
    {
        const char* argument;
        const char* locale;
    };
    // The comparison is case-sensitive: "-lang_FR" is refused just like the unknown "-Lang_IT" and
    // the empty argument. An empty locale marks a refusal.
    const Case cases[] = {{"-Lang_DE", "de_DE"}, {"-Lang_EN", "en_GB"}, {"-Lang_FR", "fr_FR"},
                          {"-lang_FR", ""},      {"-Lang_IT", ""},      {"", ""}};
    for (const Case& c : cases)
    {
        // Without this, the file left by "-Lang_FR" would still be there for "-lang_FR" and fail
        // its check that nothing was written.
        QFile::remove(UserFile(QStringLiteral("language.ini")));
        EXPECT_EQ(WriteInstallerLanguage(QLatin1String(c.argument)), QLatin1String(c.locale)) << c.argument;
        if (*c.locale)
        {
            EXPECT_EQ(IniValue(UserFile(QStringLiteral("language.ini")), QStringLiteral("locale")).toString(),
                      QLatin1String(c.locale));
        }
        else
        {
            EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("language.ini")))) << c.argument;
        }
    }
}

TEST(StartMessage, OnePathPerArgumentMadeAbsolute)
{
    const QString cwd = QStringLiteral("/home/anna/Bilder");
    // Paths are separated by a NUL character, which no path can contain, so blanks inside file
    // names survive the trip.
    const QChar nul(0);
    EXPECT_EQ(BuildStartMessage({}, cwd), QString());
    EXPECT_EQ(BuildStartMessage({QStringLiteral("/tmp/a b/ä.jpg")}, cwd), QStringLiteral("/tmp/a b/ä.jpg"));
    // Relative names are joined to the working folder and cleaned: "../y z.tif" drops the Bilder
    // folder instead of keeping the dots.
    EXPECT_EQ(BuildStartMessage({QStringLiteral("x.jpg"), QStringLiteral("../y z.tif")}, cwd),
              QStringLiteral("/home/anna/Bilder/x.jpg") + nul + QStringLiteral("/home/anna/y z.tif"));
    // The switch is joined to the first path by a blank, not a NUL, so it does not become an entry
    // of its own.
    EXPECT_EQ(
        BuildStartMessage(
            {QStringLiteral("-rawdevelopment"), QStringLiteral("/a.cr2"), QStringLiteral("b.cr2")}, cwd),
        QStringLiteral("-rawdevelopment /a.cr2") + nul + QStringLiteral("/home/anna/Bilder/b.cr2"));

    bool raw = false;
    // The way back: the switch is cut off and reported through raw, and "/b c.cr2" stays whole
    // because its blank is no separator.
    EXPECT_EQ(StartMessage::Split(
                  QStringLiteral("-rawdevelopment /a.cr2") + nul + QStringLiteral("/b c.cr2"), &raw),
              QStringList({QStringLiteral("/a.cr2"), QStringLiteral("/b c.cr2")}));
    EXPECT_TRUE(raw);
    // The printable form puts a blank in place of the NUL, so it can no longer be split reliably.
    EXPECT_EQ(PrintableMessage(QStringLiteral("/a") + nul + QStringLiteral("/b")), QStringLiteral("/a /b"));
}

TEST_F(FreshFolders, LogTakesBothStreamsAndFreeImageStaysOnTheConsole)
{
    // A small JPEG whose compressed data is cut in half (its headers whole, so that the file gets past
    // the header check to the decoder): the decoder complains and the loader must refuse it.
    const QString jpeg = m_home.path() + QStringLiteral("/cut.jpg");
    {
        FIBITMAP* bitmap = FreeImage_Allocate(64, 48, 24);
        ASSERT_NE(bitmap, nullptr);
        FIMEMORY* memory = FreeImage_OpenMemory();
        ASSERT_TRUE(FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory, JPEG_QUALITYNORMAL));
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        // The acquired pointer belongs to the memory stream, so the bytes are copied before the
        // stream is closed.
        const QByteArray whole(reinterpret_cast<const char*>(data), int(size));
        // FF DA is the JPEG start-of-scan marker; the compressed data follows its header.
        const int scan = whole.indexOf("\xFF\xDA");
        ASSERT_GT(scan, 0);
        // The two bytes after the marker hold the header's length, high byte first and counting
        // themselves. With the marker at 600 and a length of 12, the data starts at 600 + 2 + 12 =
        // 614.
        const int data0 = scan + 2 + (uchar(whole[scan + 2]) << 8 | uchar(whole[scan + 3]));
        // At least three data bytes must follow, so that halving keeps some and cuts some.
        ASSERT_LT(data0 + 2, whole.size());
        QFile file(jpeg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(data0 + (whole.size() - data0) / 2));
        FreeImage_CloseMemory(memory);
        FreeImage_Unload(bitmap);
    }

    // The test's standard output stands in for the console.
    QTemporaryFile console;
    ASSERT_TRUE(console.open());
    // Text still buffered from earlier would otherwise land in the temporary file once the
    // descriptor is switched.
    std::fflush(stdout);
    const int savedStdout = ::dup(STDOUT_FILENO);
    ::dup2(console.handle(), STDOUT_FILENO);

    // Standard output already is the temporary file here and the log has not started, so the
    // decoder's message can be told apart from logged text.
    InstallFreeImageErrorHandler();
    CAppPaths::MakeUserDataFolder();
    StartLogging();
    // One line through C stdio and one through the program's own output: both must reach the log,
    // in this order.
    std::printf("C line\n");
    PrintLine(QStringLiteral("Qt line"));
    FIBITMAP* loaded = LoadImageToFiBitmap(jpeg, nullptr);
    StopLogging();
    std::printf("after the log\n");
    // Flushed while the descriptor still points to the temporary file; later, the line would go to
    // the real output and the last check would fail.
    std::fflush(stdout);
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);

    EXPECT_EQ(loaded, nullptr);
    if (loaded)
        FreeImage_Unload(loaded);
    const QByteArray log = ReadAll(UserFile(QStringLiteral("startup.log")));
    const QByteArray out = ReadAll(console.fileName());
    // An exact match, so a decoder message that slipped into the log fails here as well.
    EXPECT_EQ(log, QByteArray("C line\nQt line\n"));
    EXPECT_TRUE(out.contains("\n*** JPEG Format\n")) << out.constData();
    EXPECT_TRUE(out.contains("Premature end")) << out.constData();
    EXPECT_TRUE(out.contains("\n ***\n")) << out.constData();
    EXPECT_TRUE(out.endsWith("after the log\n")) << out.constData();
}

TEST(CalculationMethod, FailingProbeLeavesTheProcessorOnly)
{
    // Runs before anything in this process binds OpenCL.
    ASSERT_FALSE(OpenCLManager::isLibraryLoaded());
    MP_UI_Init("", 1);
    QTemporaryDir dir;
    const QString probe = dir.path() + QStringLiteral("/probe");
    {
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This probe starts but exits with 1, whereas the missing one cannot start at all. It
        // needs the execute permission set below.
        file.write("#!/bin/sh\nexit 1\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("HALVERO_TEST_CPU_AS_GPU", "1");
    const int missing = ChooseCalculationMethod(dir.path() + QStringLiteral("/no-such-probe"));
    const int failing = ChooseCalculationMethod(probe);
    // The environment belongs to the whole process, so the variable is removed before later tests
    // can see it.
    qunsetenv("HALVERO_TEST_CPU_AS_GPU");
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(failing, -1);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(2), 0.0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(3), 0.0);
    EXPECT_FALSE(OpenCLManager::isLibraryLoaded());
    // The device type is shared by the process, so it is set to GPU for the tests that follow.
    OpenCLManager::setGpuDeviceType(CL_DEVICE_TYPE_GPU);
}

TEST(CalculationMethod, HangingProbeIsKilled)
{
    QTemporaryDir dir;
    const QString probe = dir.path() + QStringLiteral("/probe");
    {
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // exec replaces the shell with sleep, so killing the probe's process ends the sleep itself
        // and leaves no child behind.
        file.write("#!/bin/sh\nexec sleep 30\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QElapsedTimer timer;
    timer.start();
    // The second argument limits the wait to 300 milliseconds; the bound below fails if the call
    // waits for the sleep to end.
    EXPECT_EQ(ChooseCalculationMethod(probe, 300), -1);
    // Killed long before its 30 s of sleep end, however loaded the machine is.
    EXPECT_LT(timer.elapsed(), 25000);
    EXPECT_FALSE(OpenCLManager::isLibraryLoaded());
}
