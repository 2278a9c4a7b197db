// A picture tall enough that the writer fills and turns its rows on several threads: every sample of
// the lossless rows comes back in its place, and the fill still posts its twenty progress steps.
#include <cmath>

#include "io/CResultWriter.h"
#include "writer_support.h"
#include "settings/CDocumentSettings.h"

using namespace WriterTest;

namespace
{
constexpr int kW = 37, kH = 2001; // odd sizes: no part boundary falls on a neat row

std::vector<uint16_t> Unique()
{
    std::vector<uint16_t> img(static_cast<size_t>(kW) * kH * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<uint16_t>((i * 2654435761u) >> 8);
    return img;
}
} // namespace

TEST_F(CWriterTest, TallPicturesComeBackSampleForSample)
{
    std::vector<uint16_t> img = Unique();
    struct SCase
    {
        const char* target;
        const char* disk;
        int shift; // bits the row drops
    };
    // The 8- and 16-bit fills (TIFFs are encoded straight from the buffer).
    for (const SCase& c : {SCase{"t.pn8", "t.png", 8}, SCase{"t.png", "t.png", 0}})
    {
        SCOPED_TRACE(c.target);
        m_host.Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        ASSERT_TRUE(CResultWriter::SaveImageFile(Path(c.target), img.data(), 100, false, kW, kH, QString()));
        const SPixels px = ReadWithMagick(Path(c.disk));
        ASSERT_EQ(px.width, kW);
        ASSERT_EQ(px.height, kH);
        size_t wrong = 0;
        for (size_t i = 0; i < img.size(); ++i)
        {
            // ImageMagick scales 8-bit samples to 16 bits by 257.
            const unsigned want = c.shift ? (img[i] >> 8) * 257u : img[i];
            wrong += px.samples[i] != want;
        }
        EXPECT_EQ(wrong, 0u);
        int progress = 0;
        for (const SProgressPost& p : m_host.Posts())
            progress += p.eKind == SProgressPost::Progress;
        // One post per twentieth of the rows.
        EXPECT_GE(progress, 20);
    }
}

TEST_F(CWriterTest, TallPfmRunsBottomToTop)
{
    std::vector<uint16_t> img = Unique();
    ASSERT_TRUE(CResultWriter::SaveImageFile(Path("t.pfm"), img.data(), 100, false, kW, kH, QString()));
    const SFloatPixels px = ReadWithPfs(Path("t.pfm"));
    ASSERT_EQ(px.width, kW);
    ASSERT_EQ(px.height, kH);
    size_t wrong = 0;
    for (size_t i = 0; i < img.size(); ++i)
        wrong += std::fabs(px.samples[i] - std::pow(img[i] / 65535.0f, 2.2f)) > 1e-5f;
    EXPECT_EQ(wrong, 0u);
}
