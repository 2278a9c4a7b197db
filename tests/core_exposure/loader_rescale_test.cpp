// The series' size rule for decoded bitmaps: scale by area percentage or factor, at least about 500
// pixels on the short side, below 4 GiB of 16-bit RGB, or exactly a target size.
#include <gtest/gtest.h>

#include "exposure/CExposure.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "exposure_support.h"

using namespace ExposureTest;

TEST(LoaderRescale, SizeRule)
{
    struct
    {
        int w, h;
        float factor;
        int tw, th;
        double percent;
        int ew, eh;
    } cases[] = {
        {6000, 4000, -1.0f, -1, -1, 25.0, 3000, 2000},
        {1200, 800, -1.0f, -1, -1, 25.0, 750, 500}, // enlarged so that the short side is 500.25
        {4000, 3000, -1.0f, -1, -1, 100.0, 4000, 3000},
        {400, 300, -1.0f, -1, -1, 100.0, 667, 500},      // small images are enlarged
        {4000, 3000, 0.5f, -1, -1, 100.0, 2000, 1500},   // a factor wins over the percentage
        {1024, 680, -1.0f, 1000, 700, 100.0, 1000, 700}, // a target replaces the size
        {1, 1, -1.0f, -1, -1, 100.0, 500, 500},
        // Above 715.8 megapixels both sides shrink by 0.995 steps.
        {40000, 20000, -1.0f, -1, -1, 100.0, -1, -1},
    };
    for (const auto& c : cases)
    {
        int nw = 0, nh = 0;
        RescaleSize(c.w, c.h, c.factor, c.tw, c.th, c.percent, &nw, &nh);
        if (c.ew < 0)
        {
            double w = 40000, h = 20000;
            while (w * h / 1000000.0 > 715.827882)
                w *= 0.995, h *= 0.995;
            EXPECT_EQ(nw, static_cast<int>(w));
            EXPECT_EQ(nh, static_cast<int>(h));
            EXPECT_LT(static_cast<double>(nw) * nh * 6.0, 4294967296.0);
            continue;
        }
        EXPECT_EQ(nw, c.ew) << c.w << "x" << c.h << " " << c.percent;
        EXPECT_EQ(nh, c.eh) << c.w << "x" << c.h << " " << c.percent;
    }
}

TEST(LoaderRescale, BitmapsAreRescaledWithTheirMetadataOrKept)
{
    ResetHost();
    EXPECT_EQ(RescaleFreeImage(nullptr, -1.0f, -1, -1), nullptr);
    FIBITMAP* b =
        MakeRGB24(600, 520, [](unsigned x, unsigned, unsigned) { return static_cast<unsigned char>(x); });
    FreeImage_SetDotsPerMeterX(b, 3780);
    EXPECT_EQ(RescaleFreeImage(b, -1.0f, -1, -1), b); // already within the rule
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "Make");
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagCount(tag, 4);
    FreeImage_SetTagLength(tag, 4);
    FreeImage_SetTagValue(tag, "abc");
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, b, "Make", tag);
    FreeImage_DeleteTag(tag);
    FIBITMAP* r = RescaleFreeImage(b, -1.0f, 612, 530);
    ASSERT_NE(r, b);
    EXPECT_EQ(FreeImage_GetWidth(r), 612u);
    EXPECT_EQ(FreeImage_GetHeight(r), 530u);
    FITAG* make = nullptr;
    EXPECT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_MAIN, r, "Make", &make));
    FreeImage_Unload(r);

    SRawDevSettings s;
    s.dScalePercent = 25.0;
    s.iScaleFilter = 99; // unknown filters scale bilinear
    DocumentSettings()->SetRawDev(s);
    FIBITMAP* big =
        MakeRGB24(2400, 1600, [](unsigned, unsigned, unsigned) { return static_cast<unsigned char>(9); });
    FIBITMAP* half = RescaleFreeImage(big, -1.0f, -1, -1);
    EXPECT_EQ(FreeImage_GetWidth(half), 1200u);
    EXPECT_EQ(FreeImage_GetHeight(half), 800u);
    FreeImage_Unload(half);
    ResetHost();
}
