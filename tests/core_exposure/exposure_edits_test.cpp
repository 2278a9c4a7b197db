// In-place edits: re-exposure, synthetic exposures, quarter turns and flips, cuts, rebuilt previews,
// reloading from the file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <vector>

#include "exposure/CExposure.h"
#include "exposure/CImageLoader.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
// An exposure of w x h (preview pw x ph) whose samples and manual maps all differ.
void Fill(CExposure& e, unsigned w, unsigned h, unsigned pw, unsigned ph)
{
    // The four sizes have to be set first, because CreateBuffer() takes no arguments and sizes its
    // buffers from these members. A failed ASSERT here returns from Fill only, so the calling test
    // would carry on.
    e.m_uiWidth = w, e.m_uiHeight = h, e.m_uiPreviewWidth = pw, e.m_uiPreviewHeight = ph;
    ASSERT_TRUE(e.CreateBuffer());
    // The cast keeps the low 16 bits: sample 261 is 65514, and sample 262 is 65765, which wraps to
    // 229. As 251 is odd, no value repeats within the first 65536 samples, so a misplaced sample
    // shows up in small images.
    for (unsigned i = 0; i < w * h * 3; ++i)
        e.m_pusBuffer[i] = static_cast<unsigned short>(i * 251 + 3);
    // The unsigned arithmetic wraps below zero and the cast to short turns it back into a negative
    // value: entry 0 is -500, entry 13 is -19 and entry 14 is 18. Both signs therefore occur in
    // the map.
    for (unsigned i = 0; i < w * h; ++i)
        e.m_psManualWeightMap[i] = static_cast<short>(i * 37 - 500);
    // Uses another formula than the full image, so that a preview left alone can be told from one
    // rebuilt out of the image, even when both have the same size.
    for (unsigned i = 0; i < pw * ph * 3; ++i)
        e.m_pusPreviewBuffer[i] = static_cast<unsigned short>(i * 17 + 9);
    // The index is made signed before it is negated. The entries run 0, -5, -10 and so on, so only
    // the first one is zero and a cleared map can be recognised.
    for (unsigned i = 0; i < pw * ph; ++i)
        e.m_psPreviewManualWeightMap[i] = static_cast<short>(-static_cast<int>(i) * 5);
}

// Deep copy of the sizes, both images and both manual maps. The vectors own their data, so a
// snapshot stays valid when an edit moves samples in place or replaces a buffer. Automatic weight
// maps, the exposure value and the flags are not part of it, and tests that care about those check
// them separately.
struct SSnapshot
{
    unsigned w, h, pw, ph;
    std::vector<unsigned short> image, preview;
    std::vector<short> manual, previewManual;
    // The sizes are compared as well because the vectors alone cannot tell a 6 x 4 image from a 4
    // x 6 one: both hold 72 samples.
    bool operator==(const SSnapshot& o) const
    {
        return w == o.w && h == o.h && pw == o.pw && ph == o.ph && image == o.image && preview == o.preview &&
               manual == o.manual && previewManual == o.previewManual;
    }
};

// Needs created buffers whose lengths match the current size members, since the copy ranges are
// computed from those members.
SSnapshot Snap(const CExposure& e)
{
    SSnapshot s{e.m_uiWidth, e.m_uiHeight, e.m_uiPreviewWidth, e.m_uiPreviewHeight, {}, {}, {}, {}};
    s.image.assign(e.m_pusBuffer, e.m_pusBuffer + e.m_uiWidth * e.m_uiHeight * 3);
    s.preview.assign(e.m_pusPreviewBuffer,
                     e.m_pusPreviewBuffer + e.m_uiPreviewWidth * e.m_uiPreviewHeight * 3);
    s.manual.assign(e.m_psManualWeightMap, e.m_psManualWeightMap + e.m_uiWidth * e.m_uiHeight);
    s.previewManual.assign(e.m_psPreviewManualWeightMap,
                           e.m_psPreviewManualWeightMap + e.m_uiPreviewWidth * e.m_uiPreviewHeight);
    return s;
}
} // namespace

// Sends each old pixel through the coordinate formula of the operation and looks it up in the new
// buffer. Image, preview and both manual maps are covered, and the sides differ in length so that
// swapped width and height cannot go unnoticed.
TEST(ExposureEdits, TurnsAndFlipsMoveEveryPixelAsStated)
{
    ResetHost();
    enum EOp
    {
        Right,
        Left,
        Flip,
        Mirror
    };
    for (EOp op : {Right, Left, Flip, Mirror})
    {
        SCOPED_TRACE(op);
        CExposure e;
        Fill(e, 5, 3, 3, 2);
        // Taken before the edit, because the operations overwrite the exposure's own buffers.
        const SSnapshot old = Snap(e);
        switch (op)
        {
        case Right:
            e.RotateRight();
            break;
        case Left:
            e.RotateLeft();
            break;
        case Flip:
            e.Flip();
            break;
        case Mirror:
            e.Mirror();
            break;
        }
        const bool turned = op == Right || op == Left;
        EXPECT_EQ(e.m_uiWidth, turned ? 3u : 5u);
        EXPECT_EQ(e.m_uiPreviewWidth, turned ? 2u : 3u);
        // Takes old sizes and the number of values per pixel: 3 for images, 1 for weight maps. The
        // auto parameters let one body serve a vector on the old side and a raw pointer on the new
        // side, for both element types.
        auto check = [&](unsigned w, unsigned h, unsigned samples, auto oldBuf, auto newBuf)
        {
            // Row length after the edit. A quarter turn makes the old height the new width, so 5 x
            // 3 is addressed with rows of 3.
            const unsigned nw = turned ? h : w;
            for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x)
                {
                    // Target position of old pixel (x, y). In the 5 x 3 image the corner (0, 0)
                    // goes to (2, 0) when turned right, to (0, 4) when turned left, to (0, 2) when
                    // flipped and to (4, 0) when mirrored.
                    unsigned nx = x, ny = y;
                    if (op == Right)
                        nx = h - 1 - y, ny = x;
                    else if (op == Left)
                        nx = y, ny = w - 1 - x;
                    else if (op == Flip)
                        ny = h - 1 - y;
                    else
                        nx = w - 1 - x;
                    for (unsigned c = 0; c < samples; ++c)
                        ASSERT_EQ(newBuf[(ny * nw + nx) * samples + c], oldBuf[(y * w + x) * samples + c]);
                }
        };
        check(5, 3, 3, old.image, e.m_pusBuffer);
        check(5, 3, 1, old.manual, e.m_psManualWeightMap);
        check(3, 2, 3, old.preview, e.m_pusPreviewBuffer);
        check(3, 2, 1, old.previewManual, e.m_psPreviewManualWeightMap);
    }
}

// A hand-checked case that does not depend on the formulas of the test above. The old top-left
// pixel must land at x = 1, y = 0 of the 2 x 4 result, which is sample offset 3.
TEST(ExposureEdits, FourByTwoRotatedRightBecomesTwoByFour)
{
    CExposure e;
    Fill(e, 4, 2, 2, 1);
    const unsigned short topLeft[3] = {e.m_pusBuffer[0], e.m_pusBuffer[1], e.m_pusBuffer[2]};
    e.RotateRight();
    EXPECT_EQ(e.m_uiWidth, 2u);
    EXPECT_EQ(e.m_uiHeight, 4u);
    EXPECT_EQ(0, std::memcmp(e.m_pusBuffer + 3 * 1, topLeft, sizeof(topLeft))); // new top-right
}

// Each sequence must add up to the identity. Two right turns are a half turn, and so are a flip
// and a mirror together, hence the last case also ends at the start. The 7 x 4 image and 4 x 3
// preview give odd and even side lengths, so middle rows and columns that stay in place are
// covered too.
TEST(ExposureEdits, EditsAreReversible)
{
    struct
    {
        const char* name;
        // The lambdas capture nothing, which is what allows them to be stored as plain function
        // pointers.
        void (*edit)(CExposure&);
    } cases[] = {{"right then left", [](CExposure& e) { e.RotateRight(), e.RotateLeft(); }},
                 {"left then right", [](CExposure& e) { e.RotateLeft(), e.RotateRight(); }},
                 {"four rights",
                  [](CExposure& e) { e.RotateRight(), e.RotateRight(), e.RotateRight(), e.RotateRight(); }},
                 {"flip twice", [](CExposure& e) { e.Flip(), e.Flip(); }},
                 {"mirror twice", [](CExposure& e) { e.Mirror(), e.Mirror(); }},
                 {"two rights are flip and mirror",
                  [](CExposure& e) { e.RotateRight(), e.RotateRight(), e.Flip(), e.Mirror(); }}};
    for (const auto& c : cases)
    {
        CExposure e;
        Fill(e, 7, 4, 4, 3);
        const SSnapshot before = Snap(e);
        c.edit(e);
        EXPECT_TRUE(Snap(e) == before) << c.name;
    }
}

TEST(ExposureEdits, ResizeCutsImageAndManualMap)
{
    ResetHost();
    MP_UI_SetPreviewSize(0.1f);
    CExposure e;
    Fill(e, 9, 7, 9, 7);
    const SSnapshot old = Snap(e);
    unsigned short* preview = e.m_pusPreviewBuffer;
    // The arguments are left, top, right and bottom, with right and bottom exclusive: 7 - 2 gives
    // width 5 and 5 - 1 gives height 4.
    ASSERT_TRUE(e.Resize(2, 1, 7, 5, false));
    EXPECT_EQ(e.m_uiWidth, 5u);
    EXPECT_EQ(e.m_uiHeight, 4u);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 5; ++x)
        {
            // New pixel (0, 0) is old pixel (2, 1), index 1 * 9 + 2 = 11 in rows of 9. The manual
            // map moves by the same offset, so painted weights stay on their pixels.
            for (unsigned c = 0; c < 3; ++c)
                ASSERT_EQ(e.m_pusBuffer[(y * 5 + x) * 3 + c], old.image[((y + 1) * 9 + x + 2) * 3 + c]);
            ASSERT_EQ(e.m_psManualWeightMap[y * 5 + x], old.manual[(y + 1) * 9 + x + 2]);
        }
    EXPECT_EQ(e.m_uiPreviewWidth, 5u);        // under the preview budget the preview is the full size
    EXPECT_EQ(e.m_pusPreviewBuffer, preview); // not larger: memory kept
    // With the last argument false the preview's manual map is zeroed rather than cut. 20 is the
    // new preview size, 5 x 4.
    for (unsigned i = 0; i < 20; ++i)
        EXPECT_EQ(e.m_psPreviewManualWeightMap[i], 0);
}

// A rectangle equal to the image must leave the full-size data alone; the last argument decides
// what happens to the preview. False keeps the preview image and zeroes its manual map, true
// derives both again from the full-size data.
TEST(ExposureEdits, ResizeToTheWholeImageOnlyClearsOrRebuildsThePreviewMap)
{
    for (bool rebuild : {false, true})
    {
        SCOPED_TRACE(rebuild);
        MP_UI_SetPreviewSize(0.1f);
        CExposure e;
        Fill(e, 6, 4, 6, 4);
        const SSnapshot before = Snap(e);
        ASSERT_TRUE(e.Resize(0, 0, 6, 4, rebuild));
        SSnapshot after = Snap(e);
        EXPECT_EQ(after.image, before.image);
        EXPECT_EQ(after.manual, before.manual);
        if (rebuild)
        {
            // Same size: the scalers copy.
            EXPECT_EQ(after.preview, before.image);
            EXPECT_EQ(after.previewManual, before.manual);
        }
        else
        {
            EXPECT_EQ(after.preview, before.preview);
            EXPECT_EQ(after.previewManual, std::vector<short>(24, 0));
        }
    }
}

TEST(ExposureEdits, ResizeRefusesRectanglesOutsideTheImage)
{
    ResetHost();
    // On a 6 x 4 image: negative left, negative top, right beyond 6, bottom beyond 4, zero width,
    // bottom above top, both axes reversed, and a left edge already at the image width.
    const int rects[][4] = {{-1, 0, 4, 4}, {0, -1, 4, 4}, {0, 0, 7, 4}, {0, 0, 6, 5},
                            {3, 0, 3, 4},  {0, 2, 6, 1},  {5, 3, 2, 1}, {6, 0, 7, 4}};
    for (const auto& r : rects)
    {
        CExposure e;
        Fill(e, 6, 4, 3, 2);
        const SSnapshot before = Snap(e);
        // Rebuilding is requested, so a refusal that came only after the preview had been touched
        // would alter the snapshot.
        EXPECT_FALSE(e.Resize(r[0], r[1], r[2], r[3], true))
            << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
        EXPECT_TRUE(Snap(e) == before);
    }
}

// Starts from a 40 x 30 preview and expects the size that MP_UI_calcPreviewResolution gives for
// 800 x 600 at the same 0.1 setting, fractions cut off. The manual map was filled with non-zero
// values, so the zeros show that it is cleared.
TEST(ExposureEdits, RecalcPreviewGivesFreshPreviewBuffers)
{
    MP_UI_SetPreviewSize(0.1f);
    CExposure e;
    Fill(e, 800, 600, 40, 30);
    ASSERT_TRUE(e.RecalcPreview());
    float pw, ph, f;
    MP_UI_calcPreviewResolution(&pw, &ph, &f, 800.0f, 600.0f, 0.1f);
    EXPECT_EQ(e.m_uiPreviewWidth, static_cast<unsigned>(pw));
    EXPECT_EQ(e.m_uiPreviewHeight, static_cast<unsigned>(ph));
    for (unsigned i = 0; i < e.m_uiPreviewWidth * e.m_uiPreviewHeight; ++i)
        ASSERT_EQ(e.m_psPreviewManualWeightMap[i], 0);
}

TEST(ExposureEdits, ReExposeHalfIsBitIdenticalAndThereAndBackIsClose)
{
    ResetHost();
    CExposure e;
    Fill(e, 16, 8, 8, 4);
    const SSnapshot before = Snap(e);
    {
        // The recorded runs are checked inside this scope, before the later ReExpose calls start
        // the same kernel again.
        CKernelRecorder rec;
        e.ReExpose(0.5f);
        EXPECT_EQ(rec.names(),
                  (std::vector<std::string>{"MP_calcPixelReExposePicture", "MP_calcPixelReExposePicture"}));
        EXPECT_EQ(rec.runs()[0].width, 8u); // preview first
        EXPECT_EQ(rec.runs()[1].width, 16u);
    }
    EXPECT_TRUE(Snap(e) == before);
    e.ReExpose(0.3f);
    EXPECT_FLOAT_EQ(e.m_fExposureValue, 0.3f);
    // Makes sure 0.3 really changed the image; otherwise the comparison after going back to 0.5
    // would prove nothing.
    EXPECT_NE(Snap(e).image, before.image);
    e.ReExpose(0.5f);
    const SSnapshot back = Snap(e);
    // Up to 16-bit rounding: dark samples lose their last bits in the steeper curve.
    for (size_t i = 0; i < back.image.size(); ++i)
        if (before.image[i] >= 2048)
        {
            ASSERT_NEAR(back.image[i], before.image[i], 4) << i;
        }
}

// Runs once per preview mode, because the mode decides which of the two images Synthetic() fills.
// The flag m_bSyntheticPreviewOnly has to record that choice.
TEST(ExposureEdits, SyntheticFromTheMaster)
{
    for (bool preview : {true, false})
    {
        SCOPED_TRACE(preview);
        ResetHost();
        COptions::getInstance()->m_bPreviewMode = preview;
        CExposure master;
        Fill(master, 12, 6, 6, 3);
        CExposure s;
        // A negative exposure value stands for neutral: the frame ends up with 0.5 and its active
        // image equals the master's.
        ASSERT_TRUE(s.Synthetic(&master, -1.0f));
        EXPECT_TRUE(s.m_bSynthetic);
        EXPECT_FLOAT_EQ(s.m_fExposureValue, 0.5f);
        EXPECT_EQ(s.m_bSyntheticPreviewOnly, preview);
        EXPECT_EQ(s.m_uiWidth, 12u);
        const SSnapshot m = Snap(master);
        const SSnapshot r = Snap(s);
        // Exponent 1: the mode's image is the master's; the other stays as created (black).
        EXPECT_EQ(preview ? r.preview : r.image, preview ? m.preview : m.image);
        const std::vector<unsigned short>& other = preview ? r.image : r.preview;
        EXPECT_EQ(other, std::vector<unsigned short>(other.size(), 0));
        EXPECT_TRUE(s.m_strFilePath.isEmpty());

        // Without a source and a file it cannot go back.
        EXPECT_FALSE(s.Synthetic(nullptr, 0.7f));
        EXPECT_TRUE(s.m_bSynthetic);
    }
    ResetHost();
}

// The exposure dock's exposure value slider of a synthetic frame reads "dunkel" at its low end and
// "hell" at its high end.
TEST(ExposureEdits, ASyntheticFrameIsDarkAtTheExposureValuesLowEndAndLightAtItsHighEnd)
{
    ResetHost();
    // With preview mode off the full-size image is the one that is computed from the master.
    COptions::getInstance()->m_bPreviewMode = false;
    CExposure master;
    Fill(master, 12, 6, 6, 3);
    CExposure dark, neutral, light;
    ASSERT_TRUE(dark.Synthetic(&master, 0.0f));
    ASSERT_TRUE(neutral.Synthetic(&master, 0.5f));
    ASSERT_TRUE(light.Synthetic(&master, 1.0f));
    // The margin of 0.01 on both comparisons demands a visible difference and not just rounding
    // noise.
    EXPECT_LT(dark.m_fAvgLuminance + 0.01f, neutral.m_fAvgLuminance);
    EXPECT_GT(light.m_fAvgLuminance, neutral.m_fAvgLuminance + 0.01f);
    ResetHost();
}

TEST(ExposureEdits, ReloadKeepsTheImageWhenTheFileChangedSize)
{
    ResetHost();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.jpg"));
    ASSERT_TRUE(WriteJpeg(path, 640, 520, 0));
    float lum = 0.0f;
    FIBITMAP* b = LoadImageToFiBitmap(path, &lum);
    ASSERT_NE(b, nullptr);
    CExposure e;
    ASSERT_TRUE(e.Load(path, b));
    ASSERT_TRUE(e.Prepare(b, lum));
    // These three values differ from what a fresh load would give, so the checks after Reload()
    // show which are reset and which survive.
    e.m_bExifLoaded = true;
    e.m_fExposureValue = 0.8f;
    e.m_psManualWeightMap[3] = 11;
    const SSnapshot before = Snap(e);

    // Same size: converted again, value neutral, metadata to be read again, manual maps kept.
    ASSERT_TRUE(WriteJpeg(path, 640, 520, 40));
    ASSERT_TRUE(e.Reload());
    EXPECT_FLOAT_EQ(e.m_fExposureValue, 0.5f);
    EXPECT_FALSE(e.m_bExifLoaded);
    EXPECT_EQ(e.m_psManualWeightMap[3], 11);
    EXPECT_NE(Snap(e).image, before.image);
    // Baseline for the two failing reloads below: both must leave sizes, images and manual maps
    // exactly like this.
    const SSnapshot second = Snap(e);

    // Empties the recorded posts so that the search below finds only messages of the next reload.
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    // Only the width changes, 640 to 800. The manual maps would no longer fit, so Reload() has to
    // refuse.
    ASSERT_TRUE(WriteJpeg(path, 800, 520, 0));
    EXPECT_FALSE(e.Reload());
    EXPECT_TRUE(Snap(e) == second);
    bool found = false;
    // Other posts may be recorded as well, so the list is searched; the text must match exactly.
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        found |= p.strText ==
                     QStringLiteral("r.jpg: Die neu geladene Bilddatei hat nicht die passene Auflösung") &&
                 p.iLevel == 2 && p.iCategory == 1;
    EXPECT_TRUE(found);

    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    // A missing file is reported with its own text, distinct from the one for a size mismatch.
    QFile::remove(path);
    EXPECT_FALSE(e.Reload());
    EXPECT_TRUE(Snap(e) == second);
    found = false;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
        found |= p.strText == QStringLiteral("r.jpg: Die Bilddatei konnte nicht neu geladen werden");
    EXPECT_TRUE(found);
}
