// Loaded bitmaps stand upright: the EXIF orientation turns them through the editor's host services,
// JPEGs are turned once by their decoder, and PFM files open with their top row at the top.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../ui_mainwindow/mainwindow_support.h"
#include "exposure/CImageLoader.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"

#include <FreeImage.h>

namespace
{
const RGBQUAD kRed{0, 0, 255, 0};
const RGBQUAD kGreen{0, 255, 0, 0};
const RGBQUAD kBlue{255, 0, 0, 0};
const RGBQUAD kWhite{255, 255, 255, 0};

bool Same(RGBQUAD a, RGBQUAD b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

// Pixel at (x, y) counted from the top (FreeImage keeps its rows bottom-up).
RGBQUAD At(FIBITMAP* b, unsigned x, unsigned y)
{
    RGBQUAD c{};
    FreeImage_GetPixelColor(b, x, FreeImage_GetHeight(b) - 1 - y, &c);
    return c;
}

// 6 x 4 with red, green, blue and white in the top-left, top-right, bottom-left and bottom-right corners.
FIBITMAP* Corners(int orientation)
{
    FIBITMAP* b = FreeImage_Allocate(6, 4, 24);
    RGBQUAD black{0, 0, 0, 0};
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 6; ++x)
            FreeImage_SetPixelColor(b, x, y, &black);
    auto set = [b](unsigned x, unsigned yTop, RGBQUAD c) { FreeImage_SetPixelColor(b, x, 3 - yTop, &c); };
    set(0, 0, kRed);
    set(5, 0, kGreen);
    set(0, 3, kBlue);
    set(5, 3, kWhite);
    if (orientation > 0)
    {
        FITAG* tag = FreeImage_CreateTag();
        const unsigned short value = static_cast<unsigned short>(orientation);
        FreeImage_SetTagKey(tag, "Orientation");
        FreeImage_SetTagID(tag, 0x0112);
        FreeImage_SetTagType(tag, FIDT_SHORT);
        FreeImage_SetTagCount(tag, 1);
        FreeImage_SetTagLength(tag, 2);
        FreeImage_SetTagValue(tag, &value);
        FreeImage_SetMetadata(FIMD_EXIF_MAIN, b, "Orientation", tag);
        FreeImage_DeleteTag(tag);
    }
    return b;
}

// The window only has to exist (its RAW development window and host services); each test sets the
// rotation it needs and the tear-down switches it off, so the tests share one window.
class Upright : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        Rotation(false);
        FreshHome::TearDown();
    }
    // Automatic rotation as the RAW development window's orientation box says (the headless
    // record when no window exists).
    static void Rotation(bool on)
    {
        if (g_pRAWDevelopment)
        {
            g_pRAWDevelopment->m_pOrientationCheckBox->setChecked(on);
            return;
        }
        SRawDevSettings s;
        s.bAutoRotate = on;
        DocumentSettings()->SetRawDev(s);
    }
    static CSharedWindow s_window;
    QTemporaryDir m_dir;
};
CSharedWindow Upright::s_window;

TEST_F(Upright, ExifOrientationTurnsThroughTheHostServices)
{
    struct Row
    {
        int orientation;
        bool on;
        unsigned width;
        RGBQUAD topLeft;
        RGBQUAD topRight;
    };
    const Row rows[] = {
        {6, true, 4, kBlue, kRed},   {8, true, 4, kGreen, kWhite}, {3, true, 6, kWhite, kBlue},
        {1, true, 6, kRed, kGreen},  {2, true, 6, kRed, kGreen},   {4, true, 6, kRed, kGreen},
        {5, true, 6, kRed, kGreen},  {7, true, 6, kRed, kGreen},   {0, true, 6, kRed, kGreen},
        {6, false, 6, kRed, kGreen},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "orientation " << row.orientation << (row.on ? " on" : " off"));
        Rotation(row.on);
        FIBITMAP* given = Corners(row.orientation);
        FIBITMAP* b = HostServices()->RotateFreeImageByExifOrientation(given);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(b), row.width);
        EXPECT_EQ(FreeImage_GetHeight(b), 10u - row.width);
        EXPECT_TRUE(Same(At(b, 0, 0), row.topLeft));
        EXPECT_TRUE(Same(At(b, FreeImage_GetWidth(b) - 1, 0), row.topRight));
        if (Same(row.topLeft, kRed))
        {
            EXPECT_EQ(b, given) << "unchanged bitmaps are handed back as they are";
        }
        EXPECT_EQ(HostServices()->RotateFreeImageByExifOrientation(b), b) << "a second pass changes nothing";
        FreeImage_Unload(b);
    }
    Rotation(true);
    EXPECT_EQ(HostServices()->RotateFreeImageByExifOrientation(nullptr), nullptr);
}

TEST_F(Upright, AJpegTaggedSixLoadsTurnedOnce)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    // 64 x 32 with a red block at the top left and a blue one at the bottom left.
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            image.setPixel(x, y, qRgb(255, 0, 0));
            image.setPixel(x, 31 - y, qRgb(0, 0, 255));
        }
    const QString path = m_dir.filePath(QStringLiteral("tagged.jpg"));
    ASSERT_TRUE(image.save(path, "JPEG", 100));
    ASSERT_EQ(QProcess::execute(exiftool, {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                           QStringLiteral("-Orientation=6"), QStringLiteral("-n"), path}),
              0);
    for (bool on : {true, false})
    {
        SCOPED_TRACE(on);
        Rotation(on);
        CImageLoader loader;
        loader.Enqueue(path, true);
        loader.Load();
        FIBITMAP* b = loader.m_vecBitmaps.value(0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(b), 32u);
        EXPECT_EQ(FreeImage_GetHeight(b), 64u);
        // A quarter turn clockwise: the stored bottom left is now the top left.
        const RGBQUAD c = At(b, 3, 3);
        EXPECT_GT(c.rgbBlue, 200);
        EXPECT_LT(c.rgbRed, 60);
        FreeImage_Unload(b);
    }
}

TEST_F(Upright, PfmOpensWithItsTopRowAtTheTop)
{
    const QString pfsin = QStandardPaths::findExecutable(QStringLiteral("pfsin"));
    const QString pfsout = QStandardPaths::findExecutable(QStringLiteral("pfsoutpfm"));
    if (pfsin.isEmpty() || pfsout.isEmpty())
        GTEST_SKIP() << "pfstools are not installed";
    // 8 x 6 black with a red 2 x 2 mark at the top left.
    QByteArray ppm = "P6\n8 6\n255\n";
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ppm += (x < 2 && y < 2) ? QByteArray("\xff\x00\x00", 3) : QByteArray(3, '\0');
    const QString ppmPath = m_dir.filePath(QStringLiteral("x.ppm"));
    const QString pfmPath = m_dir.filePath(QStringLiteral("x.pfm"));
    QFile file(ppmPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ppm);
    file.close();
    QProcess convert;
    convert.setWorkingDirectory(m_dir.path());
    convert.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("pfsin x.ppm | pfsoutpfm x.pfm")});
    ASSERT_TRUE(convert.waitForFinished(600000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(pfmPath));

    FIBITMAP* b = LoadImageToFiBitmap(pfmPath, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGBF);
    const unsigned h = FreeImage_GetHeight(b);
    const FIRGBF* top = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(b, h - 1));
    const FIRGBF* bottom = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(b, 0));
    EXPECT_GT(top[0].red, 0.5f);
    EXPECT_LT(top[0].green, 0.01f);
    EXPECT_LT(top[7].red, 0.01f);
    EXPECT_LT(bottom[0].red, 0.01f);
    FreeImage_Unload(b);
}
} // namespace
