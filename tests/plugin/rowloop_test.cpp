// The row loop: pieces, progress, cancel, refusals and plane counts, through the test host.
#include "plugin_fixture.h"

#include <tuple>

namespace
{
// Runs whole exports against the test host and checks both sides of the row loop: the requests and
// progress calls the host recorded, and the bytes left in the import folder. Each test sets a
// document first, then any host setting that disturbs the run, and only then calls RunExport,
// whose result tells success, cancel or failure. A data.lif in the folder stands for a finished
// hand-over, so the failing runs look for its absence.
class PluginRowLoop : public PluginFixture
{
protected:
    // The default matches the fixture's default document name, test.psd, with the extension
    // replaced.
    std::string ImageFile(const std::string& name = "test.ppm") const { return ImportFolder() + "/" + name; }
};
} // namespace

TEST_F(PluginRowLoop, RowsAreRequestedInPiecesOfAtMostThousandPixels)
{
    const struct
    {
        int32_t width;
        std::vector<std::pair<int32_t, int32_t>> pieces; // left, right
    } cases[] = {{2500, {{0, 1000}, {1000, 2000}, {2000, 2500}}}, {1000, {{0, 1000}}}, {1001, {{0, 1000}, {1000, 1001}}}};
    for (const auto& c : cases)
    {
        Host().SetDocument(Document(c.width, 2, false, 8));
        ASSERT_EQ(Host().RunExport(), 0) << c.width;
        // The list must hold this run's requests only. Width 2500 over two rows gives six; request
        // 4 is then row 4 / 3 = 1, piece 4 % 3 = 1, columns 1000 to 2000.
        ASSERT_EQ(Host().requests.size(), 2 * c.pieces.size()) << c.width;
        for (size_t i = 0; i < Host().requests.size(); ++i)
        {
            const CTestHost::SRequest& r = Host().requests[i];
            EXPECT_EQ(r.rect.top, static_cast<int32_t>(i / c.pieces.size()));
            EXPECT_EQ(r.rect.bottom, r.rect.top + 1);
            EXPECT_EQ(r.rect.left, c.pieces[i % c.pieces.size()].first) << c.width << " request " << i;
            EXPECT_EQ(r.rect.right, c.pieces[i % c.pieces.size()].second) << c.width << " request " << i;
            EXPECT_EQ(r.loPlane, 0);
            // The upper plane is inclusive, so 0 to 2 asks for all three colours in one request.
            EXPECT_EQ(r.hiPlane, 2);
        }
        // Header and six bytes a pixel.
        const std::string header = "P6\n" + std::to_string(c.width) + "\n2\n65535\n";
        EXPECT_EQ(PluginTest::ReadAll(ImageFile()).size(), header.size() + 6u * c.width * 2);
    }
}

TEST_F(PluginRowLoop, ProgressIsReportedAfterEveryRowOnly)
{
    Host().SetDocument(Document(4, 3, true, 16));
    ASSERT_EQ(Host().RunExport(), 0);
    // The first number is the zero-based row just done, so three rows end at 2 and no {3, 3}
    // follows.
    EXPECT_EQ(Host().progress, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}, {2, 3}}));
}

TEST_F(PluginRowLoop, CancelInARowStopsAfterReportingIt)
{
    Host().SetDocument(Document(1500, 20, false, 16));
    Host().abortInRow = 10;
    EXPECT_EQ(Host().RunExport(), kHostUserCanceledErr);
    ASSERT_FALSE(Host().progress.empty());
    EXPECT_EQ(Host().progress.back(), std::make_pair(10, 20));
    // The first piece of row 10 was the last request.
    ASSERT_FALSE(Host().requests.empty());
    EXPECT_EQ(Host().requests.back().rect.top, 10);
    EXPECT_EQ(Host().requests.back().rect.left, 0);
    // 1500 pixels take two pieces, so rows 0 to 9 make 20 requests and row 10 adds one before the
    // cancel is seen.
    EXPECT_EQ(Host().requests.size(), 21u);
    // Nothing handed over: the partial image stays, no data.lif.
    EXPECT_TRUE(PluginTest::Exists(ImageFile()));
    EXPECT_FALSE(PluginTest::Exists(ImportFolder() + "/data.lif"));
    // Leaving early must still unlock every handle the run locked.
    EXPECT_EQ(Host().lockedHandles, 0);
}

TEST_F(PluginRowLoop, HostRefusalIsTheResult)
{
    Host().SetDocument(Document(10, 5, false, 8));
    Host().refuseRequest = 2;
    Host().refusalCode = -1;
    EXPECT_EQ(Host().RunExport(), -1);
    // refuseRequest counts from zero and the refused request is recorded too. Ten pixels are one
    // piece, so request 2 is row 2, whose progress is still reported.
    EXPECT_EQ(Host().requests.size(), 3u);
    EXPECT_EQ(Host().progress.back(), std::make_pair(2, 5));
    const HostRect32& r = Host().Record().theRect32;
    EXPECT_EQ(std::make_tuple(r.top, r.left, r.bottom, r.right), std::make_tuple(0, 0, 0, 0));
}

TEST_F(PluginRowLoop, PlaneCountOtherThanTheModesFailsBeforeTheHeader)
{
    for (const bool grey : {false, true})
    {
        STestDocument document = Document(8, 4, grey, 8);
        document.planes = grey ? 2 : 4;
        // Allocated again because the plane count changed after Document had sized the samples.
        document.Allocate();
        Host().SetDocument(document);
        EXPECT_EQ(Host().RunExport(), kHostParamErr) << grey;
        EXPECT_TRUE(Host().requests.empty());
        EXPECT_EQ(PluginTest::ReadAll(ImageFile()), "") << grey;
    }
}

TEST_F(PluginRowLoop, SixteenBitGreyRowsHoldThreeEqualSamples)
{
    STestDocument document = Document(3, 2, true, 16);
    const uint16_t values[] = {0, 1000, 32768, 16384, 7, 40000};
    for (int i = 0; i < 6; ++i)
        document.Set(i % 3, i / 3, 0, values[i]);
    Host().SetDocument(document);
    Host().extraRowBytes = 5; // a host stride wider than the row
    ASSERT_EQ(Host().RunExport(), 0);
    const std::string file = PluginTest::ReadAll(ImageFile());
    const std::string header = "P6\n3\n2\n65535\n";
    ASSERT_EQ(file.size(), header.size() + 6 * 6u);
    EXPECT_EQ(file.substr(0, header.size()), header);
    // Samples run from 0 to 32768 and are stretched to 65535, rounding down: 1000 * 65535 / 32768
    // = 1999.97 becomes 1999. Values above 32768, such as 40000, are held at 65535.
    const uint16_t expected[] = {0, 1999, 65535, 32767, 13, 65535};
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
        {
            const size_t at = header.size() + 6 * i + 2 * c;
            // Samples are stored high byte first; the casts keep a signed char from spoiling the
            // sum.
            const int value = (static_cast<uint8_t>(file[at]) << 8) | static_cast<uint8_t>(file[at + 1]);
            EXPECT_EQ(value, expected[i]) << "pixel " << i << " channel " << c;
        }
}

TEST_F(PluginRowLoop, HostStrideNarrowerThanTheRowFails)
{
    Host().SetDocument(Document(4, 2, false, 8));
    // One byte short of a full row, so the run must end before anything is handed over.
    Host().extraRowBytes = -1;
    EXPECT_EQ(Host().RunExport(), kHostParamErr);
    EXPECT_FALSE(PluginTest::Exists(ImportFolder() + "/data.lif"));
}
