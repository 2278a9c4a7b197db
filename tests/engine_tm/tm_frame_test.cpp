// The tone-mapping frame: radius and loop step, bands and progress, panorama, edge protection switch,
// cancel and missing memory.
#include <atomic>

#include "tm_support.h"

using namespace tmtest;

namespace
{
class TMFrame : public TMTest
{
};

// Searches by Op value, not by kernel name. An Op that is not listed yields the first entry, not
// an error.
const OpInfo& opByKernel(Op which)
{
    for (const OpInfo& op : allOps())
        if (op.op == which)
            return op;
    return allOps().front();
}

// Buffer kind to refuse, as the int value of a TMBuffer. The tests that use failKind share it and
// put -1 back before they end.
std::atomic<int> g_failKind{-1};
std::atomic<int> g_asked{0};
// Allocation hook: true makes the request for that buffer fail. Requests for the panorama column
// table are counted before the comparison, so a refused request counts as well.
bool failKind(MP::TMBuffer what)
{
    if (static_cast<int>(what) == static_cast<int>(MP::TMBuffer::PanoramaColumns))
        ++g_asked;
    return static_cast<int>(what) == g_failKind.load();
}
} // namespace

TEST_F(TMFrame, BandsReportProgressAndReachTheLastRow)
{
    // 385 rows on one thread: 6 bands ending at floor((j + 1) * 385 / 6)
    const int w = 3, h = 385;
    const Image src = randomImage(w, h, 2);
    const OpInfo& op = opByKernel(Op::Sigmoid);
    ParamsPtr P = makeParams(0.006f, 0.7f, 0.25f, op.specific);
    Image in = src, out(src.size(), 0xBEEF);
    ASSERT_EQ(0, MP_UI_executeKernel(op.kernel, w, h, in.data(), out.data(), 6, 6, P.get(), 3, 0.2f, 0.5f));
    ASSERT_EQ(6u, posts().size());
    for (int j = 0; j < 6; ++j)
    {
        // The band end is computed in float and truncated. Band 0 ends at 385 / 6 = 64.17, so at
        // row 64, and posts 0.2 + 64 / 385 * 0.5, about 0.283. The min keeps rounding from passing
        // the last row.
        const int end = std::min(h, static_cast<int>(static_cast<float>(j + 1) * static_cast<float>(h) / 6.0f));
        EXPECT_EQ(3u, posts()[j].category);
        EXPECT_FLOAT_EQ(0.2f + (static_cast<float>(end) / static_cast<float>(h)) * 0.5f, posts()[j].value);
    }
    EXPECT_FLOAT_EQ(0.7f, posts().back().value);
    EXPECT_TRUE(sameImage(refTonemap(op, src, w, h, P.get()), out));
}

TEST_F(TMFrame, SmallImageIsOneBand)
{
    MP_UI_SetIdealThreadCount(4);
    const int w = 5, h = 40; // below 64 x 4 rows
    const Image src = randomImage(w, h, 8);
    for (const OpInfo& op : allOps())
    {
        // Posts pile up over calls, so without this the count of one would hold for the first
        // operator only.
        posts().clear();
        ParamsPtr P = makeParams(0.0f, 0.7f, 0.25f, op.specific);
        Image in = src, out(src.size());
        ASSERT_EQ(0, MP_UI_executeKernel(op.kernel, w, h, in.data(), out.data(), 6, 6, P.get(), 1, 0.0f, 1.0f));
        ASSERT_EQ(1u, posts().size()) << op.kernel;
        EXPECT_FLOAT_EQ(1.0f, posts()[0].value);
    }
}

TEST_F(TMFrame, NegativeCategoryPostsNothing)
{
    const int w = 6, h = 6;
    Image img = randomImage(w, h);
    ParamsPtr P = makeParams(0.0f, 0.7f, 0.25f);
    ASSERT_EQ(0, MP_UI_executeKernel("MP_calcPixelTMmeanlog", w, h, img.data(), img.data(), 6, 6, P.get(), -1, 0.0f,
                                     1.0f));
    EXPECT_TRUE(posts().empty());
}

TEST_F(TMFrame, EdgeProtectionBelowThresholdIsSkipped)
{
    const int w = 14, h = 11;
    const Image src = randomImage(w, h, 13);
    for (const OpInfo& op : allOps())
    {
        SCOPED_TRACE(op.kernel);
        ParamsPtr P = makeParams(0.008f, 0.7f, 0.25f, op.specific);
        P->tmedgeprotectmul = 0.0009f;
        // The marker shows whether the operator rebuilt the table: 0.0009 lies just under the
        // 0.001 limit, so entry 4321 must survive. It is read back before the reference runs, so
        // only the operator could have changed it.
        MP_eptemp_table[4321] = -123.0f; // a table left as it was
        Image in = src, out(src.size());
        ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
        EXPECT_EQ(-123.0f, MP_eptemp_table[4321]);
        EXPECT_TRUE(sameImage(refTonemap(op, src, w, h, P.get()), out));
    }
}

TEST_F(TMFrame, PanoramaWrapsColumnsOnNarrowImages)
{
    // narrower than the window: the columns wrap more than once
    MP_UI_SetPanoramaMode(1);
    // A slider of 0.014 is a radius of 7, so the window spans 15 columns over an image of 4. From
    // column 0 it reaches column -7, which must wrap twice to arrive at 1; adding the width once
    // would still leave it negative.
    const int w = 4, h = 10;
    const Image src = randomImage(w, h, 17);
    for (Op which : {Op::Meanlog, Op::Meandiff, Op::Fattal})
    {
        const OpInfo& op = opByKernel(which);
        SCOPED_TRACE(op.kernel);
        ParamsPtr P = makeParams(0.014f, 0.7f, 0.25f, op.specific);
        Image in = src, out(src.size());
        ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
        RefOptions opt;
        opt.panorama = true;
        EXPECT_TRUE(sameImage(refTonemap(op, src, w, h, P.get(), opt), out));
    }
}

TEST_F(TMFrame, PanoramaWithoutColumnTableWrapsTheSame)
{
    MP_UI_SetPanoramaMode(1);
    MP::SetTMAllocFailHook(failKind);
    const int w = 24, h = 70;
    const Image src = randomImage(w, h, 19);
    MP_UI_SetIdealThreadCount(3);
    for (Op which : {Op::Sigmoid, Op::Meanlin})
    {
        const OpInfo& op = opByKernel(which);
        SCOPED_TRACE(op.kernel);
        ParamsPtr P = makeParams(0.01f, 0.7f, 0.25f, op.specific);
        Image in = src, withTable(src.size()), without(src.size(), 0xBEEF);
        // The previous operator in the loop leaves the refusal switched on. It has to be lifted
        // for the run with the table, and the count must speak for this operator alone.
        g_failKind = -1;
        g_asked = 0;
        ASSERT_EQ(0, op.fn(w, h, in.data(), withTable.data(), 6, 6, P.get()));
        // Proves that the operator asks for the column table at all; otherwise the refusal below
        // would change nothing and the two runs would agree trivially.
        EXPECT_GT(g_asked.load(), 0);
        g_failKind = static_cast<int>(MP::TMBuffer::PanoramaColumns);
        ASSERT_EQ(0, op.fn(w, h, in.data(), without.data(), 6, 6, P.get()));
        EXPECT_EQ(withTable, without);
        RefOptions opt;
        opt.panorama = true;
        EXPECT_TRUE(sameImage(refTonemap(op, src, w, h, P.get(), opt), without));
    }
    g_failKind = -1;
}

TEST_F(TMFrame, MissingBuffersGiveMinusOneAndLeaveTheDestination)
{
    MP::SetTMAllocFailHook(failKind);
    const int w = 8, h = 6;
    const Image src = randomImage(w, h, 23);
    const MP::TMBuffer kinds[] = {MP::TMBuffer::ColourMap, MP::TMBuffer::LuminancePicture, MP::TMBuffer::Scratch};
    for (const OpInfo& op : allOps())
        for (MP::TMBuffer kind : kinds)
        {
            // For operators without a luminance picture of their own the refusal would hit no
            // request, so that case is skipped.
            const bool ownLum = op.op == Op::Meandiff || op.op == Op::Fattal;
            if (kind == MP::TMBuffer::LuminancePicture && !ownLum)
                continue;
            if (kind == MP::TMBuffer::ColourMap && op.op == Op::Fattal)
                continue; // its colour map is the scratch buffer
            SCOPED_TRACE(std::string(op.kernel) + " kind " + std::to_string(static_cast<int>(kind)));
            g_failKind = static_cast<int>(kind);
            ParamsPtr P = makeParams(0.01f, 0.7f, 0.25f, op.specific);
            Image in = src, out(src.size(), 0xBEEF);
            EXPECT_EQ(-1, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
            // Each sample must still hold the fill value, so a missing buffer has to be noticed
            // before the first output row is written.
            EXPECT_EQ(Image(src.size(), 0xBEEF), out);
        }
    g_failKind = -1;
}

TEST_F(TMFrame, CancelLeavesAnInPlaceMeanDifferenceUntouched)
{
    const int w = 10, h = 9;
    const Image src = randomImage(w, h, 29);
    // leave stale rows in the scratch buffer first
    {
        // This run fills the scratch buffer from another image. Should a cancelled call still copy
        // that buffer out, these rows would land in the picture and the comparison with src would
        // fail.
        ParamsPtr P = makeParams(0.0f, 0.7f, 0.25f);
        Image other = randomImage(w, h, 31), out(src.size());
        ASSERT_EQ(0, MP_calcPixelTMmeandiff(w, h, other.data(), out.data(), 6, 6, P.get()));
    }
    MP_UI_SetIsCalculatingCancelRequest(1);
    for (const OpInfo& op : allOps())
    {
        SCOPED_TRACE(op.kernel);
        ParamsPtr P = makeParams(0.0f, 0.7f, 0.25f, op.specific);
        Image img = src;
        // A cancelled call returns 0, not the -1 of a missing buffer.
        EXPECT_EQ(0, op.fn(w, h, img.data(), img.data(), 6, 6, P.get()));
        EXPECT_EQ(src, img);
    }
}

TEST_F(TMFrame, RadiusBeyondTheTablesIsCappedAt500)
{
    const int w = 9, h = 7;
    const Image src = randomImage(w, h, 37);
    for (const OpInfo& op : allOps())
    {
        SCOPED_TRACE(op.kernel);
        Image capped;
        struct Setting
        {
            float p0;
            float preview;
        };
        // The first setting asks for exactly 500, the second for 1500, and the third raises the
        // radius through the preview factor instead of the slider. The first result is the
        // yardstick for the other two; the reference is not consulted.
        for (Setting st : {Setting{1.0f, 1.0f}, Setting{3.0f, 1.0f}, Setting{1.0f, 7.0f}})
        {
            ParamsPtr P = makeParams(0.0f, 0.7f, 0.25f, op.specific);
            // makeParams ran with slider 0, so the table for radius 500 has to be set separately.
            MP_setKernelSuperquadricTable(500, P.get());
            P->p[0][0] = st.p0;
            P->previewscalingfactor = st.preview;
            Image in = src, out(src.size());
            ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
            if (capped.empty())
                capped = out;
            else
                EXPECT_EQ(capped, out) << st.p0 << " " << st.preview;
        }
    }
}

TEST_F(TMFrame, BrokenRadiusSliderCountsAsZero)
{
    const int w = 9, h = 8;
    const Image src = randomImage(w, h, 41);
    for (const OpInfo& op : allOps())
    {
        SCOPED_TRACE(op.kernel);
        ParamsPtr P = makeParams(0.0f, 0.7f, 0.25f, op.specific);
        Image in = src, zero(src.size());
        ASSERT_EQ(0, op.fn(w, h, in.data(), zero.data(), 6, 6, P.get()));
        // Plus infinity counts as 0 here, while the finite 3.0 in the test above is capped at 500:
        // a value that is not finite is discarded rather than limited.
        for (float bad : {-0.3f, std::nanf(""), INFINITY, -INFINITY})
        {
            P->p[0][0] = bad;
            Image out(src.size());
            ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
            EXPECT_EQ(zero, out) << bad;
        }
    }
}

TEST_F(TMFrame, StrengthAndCompressionSlidersAreClampedBeforeTheyIndexTables)
{
    const int w = 9, h = 8;
    const Image src = randomImage(w, h, 43);
    struct Bad
    {
        float value;
        float counts;
    };
    // 7 is limited to 1, but infinity falls to 0 like NaN, so a plain clamp to the range 0 to 1
    // would fail the last entry.
    const Bad bads[] = {{std::nanf(""), 0.0f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {INFINITY, 0.0f}};
    for (const OpInfo& op : allOps())
        for (int row : {1, 2})
            for (const Bad& bad : bads)
            {
                SCOPED_TRACE(std::string(op.kernel) + " row " + std::to_string(row) + " " + std::to_string(bad.value));
                ParamsPtr P = makeParams(0.008f, 0.6f, 0.3f, op.specific);
                // Row 1 is the strength and row 2 the tone compression. Both runs use the same
                // parameter object, so this one slider is the sole difference between them.
                P->p[row][0] = bad.counts;
                Image in = src, expected(src.size()), out(src.size());
                ASSERT_EQ(0, op.fn(w, h, in.data(), expected.data(), 6, 6, P.get()));
                P->p[row][0] = bad.value;
                ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
                EXPECT_EQ(expected, out);
            }
}
