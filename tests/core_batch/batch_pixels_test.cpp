// A batch image's pixels made on a loader thread: the exposure that takes them over equals, byte for
// byte, the one Prepare makes on the GUI thread, for every bitmap type the scan meets and in both
// modes; what the loader thread cannot make is left to Prepare. And a 32-bit run row whose float
// bitmap cannot be had: an error, no file, the row counts as done and the run goes on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <thread>

#include "exposure/CBatchPixels.h"
#include "batch/CBatchRun.h"
#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "bad_image_fixtures.h"
#include "settings/CDocumentSettings.h"

namespace batch_pixels_test
{
// A w x h bitmap of the type, every sample a different mix of x, y and channel; float samples reach
// past 1 and include a negative one, so the float scaling has a range to work on.
FIBITMAP* PixelsBitmap(FREE_IMAGE_TYPE type, int bpp, unsigned w, unsigned h)
{
    FIBITMAP* b = FreeImage_AllocateT(type, static_cast<int>(w), static_cast<int>(h), bpp);
    if (!b)
        return nullptr;
    if (type == FIT_BITMAP && bpp == 8)
    {
        RGBQUAD* palette = FreeImage_GetPalette(b);
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
    }
    const unsigned channels = type == FIT_BITMAP ? static_cast<unsigned>(bpp) / 8
                              : type == FIT_UINT16 || type == FIT_FLOAT ? 1u
                              : type == FIT_RGB16 || type == FIT_RGBF   ? 3u
                                                                        : 4u;
    for (unsigned y = 0; y < h; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(b, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x)
            for (unsigned c = 0; c < channels; ++c)
            {
                const unsigned v = (x * 7 + y * 3 + c * 40) ^ (x * y);
                const size_t at = static_cast<size_t>(x) * channels + c;
                if (type == FIT_BITMAP)
                    line[at] = static_cast<BYTE>(v);
                else if (type == FIT_FLOAT || type == FIT_RGBAF || type == FIT_RGBF)
                    reinterpret_cast<float*>(line)[at] = x == 3 && y == 5 ? -1.0f : static_cast<float>(v % 4001) / 1000.0f;
                else
                    reinterpret_cast<unsigned short*>(line)[at] = static_cast<unsigned short>(v * 97);
            }
    }
    return b;
}

class BatchLoaderPixels : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init("", 2); }
    static void TearDownTestSuite()
    {
        COptions::getInstance()->m_bPreviewMode = true;
        MP_UI_Release();
    }
};

TEST_F(BatchLoaderPixels, MadeOnAnotherThreadTheyGiveTheExposurePrepareGives)
{
    struct SCase
    {
        const char* name;
        FREE_IMAGE_TYPE type;
        int bpp;
        unsigned w, h;
        bool hdr;
    };
    // 1203 x 777 shrinks by more than two (box average), 640 x 512 by less (bilinear).
    const SCase cases[] = {
        {"8-bit RGB", FIT_BITMAP, 24, 1203, 777, false}, {"8-bit RGBA", FIT_BITMAP, 32, 640, 512, false},
        {"palette", FIT_BITMAP, 8, 640, 512, false},     {"16-bit RGB", FIT_RGB16, 48, 1203, 777, false},
        {"16-bit RGBA", FIT_RGBA16, 64, 640, 512, false}, {"16-bit grey", FIT_UINT16, 16, 640, 512, false},
        {"float grey", FIT_FLOAT, 32, 640, 512, true},   {"float RGBA", FIT_RGBAF, 128, 640, 512, true},
    };
    for (const bool preview : {true, false})
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (preview ? ", preview mode" : ", full size"));
            COptions::getInstance()->m_bPreviewMode = preview;
            FIBITMAP* original = PixelsBitmap(c.type, c.bpp, c.w, c.h);
            ASSERT_NE(original, nullptr);
            // The float conversion mends samples in place: each side gets its own copy.
            FIBITMAP* mine = FreeImage_Clone(original);
            SBatchPixels pixels;
            bool made = false;
            std::thread loader([&] { made = BatchPixels::Prepare(mine, !preview, &pixels); });
            loader.join();
            ASSERT_TRUE(made);

            MP_UI_SetLoadedIsHDRMode(c.hdr ? 0 : 1);
            CExposureBatch reference;
            ASSERT_TRUE(reference.Load(QStringLiteral("/p/r.tif"), original));
            ASSERT_TRUE(reference.Prepare(original, -1.0f));
            const int referenceHDR = MP_UI_GetLoadedIsHDRMode();

            MP_UI_SetLoadedIsHDRMode(c.hdr ? 0 : 1);
            CExposureBatch adopted;
            ASSERT_TRUE(adopted.Load(QStringLiteral("/p/r.tif"), mine));
            ASSERT_TRUE(BatchPixels::Fits(adopted, pixels));
            ASSERT_TRUE(BatchPixels::Adopt(adopted, pixels));
            EXPECT_EQ(pixels.pusPreviewBuffer, nullptr); // taken over
            EXPECT_EQ(MP_UI_GetLoadedIsHDRMode(), referenceHDR);
            EXPECT_EQ(referenceHDR, c.hdr ? 1 : 0);

            ASSERT_EQ(adopted.m_uiPreviewWidth, reference.m_uiPreviewWidth);
            ASSERT_EQ(adopted.m_uiPreviewHeight, reference.m_uiPreviewHeight);
            const size_t previewBytes = static_cast<size_t>(reference.m_uiPreviewWidth) * reference.m_uiPreviewHeight * 6;
            EXPECT_EQ(0, std::memcmp(adopted.m_pusPreviewBuffer, reference.m_pusPreviewBuffer, previewBytes));
            EXPECT_EQ(adopted.m_pusBuffer == nullptr, preview);
            EXPECT_EQ(reference.m_pusBuffer == nullptr, preview);
            if (!preview)
            {
                EXPECT_EQ(0, std::memcmp(adopted.m_pusBuffer, reference.m_pusBuffer, static_cast<size_t>(c.w) * c.h * 6));
            }
            EXPECT_EQ(adopted.m_pusWeightMap == nullptr, reference.m_pusWeightMap == nullptr);
            EXPECT_EQ(adopted.m_pusPreviewWeightMap == nullptr, reference.m_pusPreviewWeightMap == nullptr);
            EXPECT_EQ(adopted.m_bManualMapZero, reference.m_bManualMapZero);
            EXPECT_EQ(adopted.m_fAvgLuminance, reference.m_fAvgLuminance);
            FreeImage_Unload(original);
            FreeImage_Unload(mine);
        }
}

TEST_F(BatchLoaderPixels, WhatTheLoaderThreadCannotMakeIsLeftToPrepare)
{
    COptions::getInstance()->m_bPreviewMode = true;
    SBatchPixels pixels;
    // Float RGB is scaled on the task pool; a side under 500 is refused as Prepare refuses it.
    FIBITMAP* rgbf = PixelsBitmap(FIT_RGBF, 96, 640, 512);
    EXPECT_FALSE(BatchPixels::Prepare(rgbf, false, &pixels));
    CExposureBatch e;
    ASSERT_TRUE(e.Load(QStringLiteral("f.hdr"), rgbf));
    EXPECT_TRUE(e.Prepare(rgbf, -1.0f));
    FreeImage_Unload(rgbf);
    FIBITMAP* narrow = PixelsBitmap(FIT_BITMAP, 24, 499, 800);
    EXPECT_FALSE(BatchPixels::Prepare(narrow, false, &pixels));
    FreeImage_Unload(narrow);
    EXPECT_EQ(pixels.pusPreviewBuffer, nullptr);

    // Pixels made for the other mode, or for a bitmap of another size, do not fit.
    FIBITMAP* b = PixelsBitmap(FIT_BITMAP, 24, 640, 512);
    ASSERT_TRUE(BatchPixels::Prepare(b, true, &pixels));
    CExposureBatch other;
    ASSERT_TRUE(other.Load(QStringLiteral("b.jpg"), b));
    EXPECT_FALSE(BatchPixels::Fits(other, pixels));
    EXPECT_FALSE(BatchPixels::Adopt(other, pixels));
    EXPECT_NE(pixels.pusPreviewBuffer, nullptr);
    COptions::getInstance()->m_bPreviewMode = false;
    EXPECT_TRUE(BatchPixels::Fits(other, pixels));
    FIBITMAP* wider = PixelsBitmap(FIT_BITMAP, 24, 642, 512);
    CExposureBatch third;
    ASSERT_TRUE(third.Load(QStringLiteral("w.jpg"), wider));
    EXPECT_FALSE(BatchPixels::Fits(third, pixels));
    FreeImage_Unload(wider);
    FreeImage_Unload(b);
}

TEST_F(BatchLoaderPixels, A32BitRowWithoutMemoryForItsBitmapIsAnErrorAndTheRunGoesOn)
{
    COptions::getInstance()->m_bPreviewMode = true;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("src"));
    const QString target = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(source);
    QDir().mkpath(target);
    BatchRun::SJob job;
    job.strTarget = target;
    job.strExtension = QStringLiteral(".exr");
    job.iHDRMode = 1;
    job.merge.strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    for (const char* title : {"first", "second"})
    {
        BatchRun::SRow row;
        row.strTitle = QString::fromLatin1(title);
        row.bChecked = true;
        for (int i = 0; i < 3; ++i)
        {
            const QString path = source + QStringLiteral("/%1_%2.jpg").arg(row.strTitle).arg(i);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(BadImages::ValidJpeg(640, 512));
            SExposure e;
            e.strFilePath = path;
            row.files << e;
        }
        job.rows << row;
    }
    job.settings = DocumentSettings()->Get();
    HeadlessHostServices()->Clear();
    // The last row runs first and finds no memory for its bitmap; the next one does.
    int rows = 0;
    BatchRun::SHooks hooks;
    hooks.stage = [&](int, BatchCalc::EStage stage)
    {
        if (stage == BatchCalc::eStageLoad)
            BatchCalc::SetFloatBitmapRefusedForTesting(rows++ == 0);
    };
    const int written = BatchRun::Run(job, hooks);
    BatchCalc::SetFloatBitmapRefusedForTesting(false);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("first.exr")});
    QStringList errors, done;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
    {
        if (p.eKind != SProgressPost::Message || p.strText.isEmpty())
            continue;
        if (p.iLevel == 2)
            errors << p.strText;
        if (QRegularExpression(QStringLiteral("^\\d+/\\d+ abgeschlossen")).match(p.strText).hasMatch())
            done << p.strText.left(4);
    }
    EXPECT_EQ(errors, QStringList{QStringLiteral("Zu wenig Arbeitsspeicher")});
    // The row without a file still counts as done.
    EXPECT_EQ(done, (QStringList{QStringLiteral("1/2 "), QStringLiteral("2/2 ")}));
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode.load());
    EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
}
} // namespace batch_pixels_test
