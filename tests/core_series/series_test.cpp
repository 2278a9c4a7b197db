/*
 * Pins down how a series keeps its exposure list, master, change snapshot, memory reserve and
 * merge requests. Most tests put small seeded exposures straight into the list, call one operation
 * and check the list order, the pointers and the counters. Ownership matters throughout: a test
 * deletes an exposure itself when it takes it out of the list or when the series refuses it.
 * Preview mode, real-time mode and the forced reserve failure are global, so the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/COptions.h"
#include "host/IHostServices.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
class Series : public ::testing::Test
{
protected:
    void SetUp() override { ResetHost(); }
    void TearDown() override { ResetHost(); }

    // Appends directly and so bypasses the sorting and the limit of AddExposure: the list keeps
    // the order of the calls. The series sizes are set by hand for the same reason.
    CExposure* Add(float luminance, int seed = 0)
    {
        CExposure* e = MakeExposure(8, 6, 4, 3, luminance, seed);
        s.m_vecExposures.append(e);
        s.m_uiWidth = 8;
        s.m_uiHeight = 6;
        s.m_uiPreviewWidth = 4;
        s.m_uiPreviewHeight = 3;
        return e;
    }
    CExposureSeries s;
};
} // namespace

TEST_F(Series, ANewSeriesIsAnEmptyFirstLoad)
{
    EXPECT_TRUE(s.m_bFirstLoad);
    EXPECT_EQ(s.m_fDynamicRange, 1.0f);
    EXPECT_EQ(s.m_pMaster, nullptr);
}

// The snapshot holds what a merge depends on. A change missing from the comparison would leave an
// outdated result looking current.
TEST_F(Series, SnapshotDetectsEveryMergeInput)
{
    CExposure* e = Add(0.4f);
    EXPECT_TRUE(s.HasStateChanged(false)) << "a new series with one exposure";
    s.RememberState();
    EXPECT_FALSE(s.HasStateChanged(false));
    // With true the call still reports the comparison, here unchanged, and then empties the
    // snapshot. The next call therefore sees a change although nothing was edited.
    EXPECT_TRUE(s.HasStateChanged(true) == false);
    EXPECT_TRUE(s.HasStateChanged(false)) << "the snapshot was emptied";

    struct Case
    {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; the series and
        // the exposure come in as arguments.
        void (*change)(CExposureSeries&, CExposure*);
    };
    const Case cases[] = {
        {"luminance", [](CExposureSeries&, CExposure* x) { x->m_fAvgLuminance = 0.41f; }},
        {"global weight", [](CExposureSeries&, CExposure* x) { x->m_fGlobalWeight = 0.6f; }},
        {"active", [](CExposureSeries&, CExposure* x) { x->m_bActive = !x->m_bActive; }},
        {"master", [](CExposureSeries&, CExposure* x) { x->m_bMaster = !x->m_bMaster; }},
        {"synthetic", [](CExposureSeries&, CExposure* x) { x->m_bSynthetic = !x->m_bSynthetic; }},
        {"exposure value", [](CExposureSeries&, CExposure* x) { x->m_fExposureValue = 0.7f; }},
        {"NaN exposure value",
         [](CExposureSeries&, CExposure* x) { x->m_fExposureValue = std::numeric_limits<float>::quiet_NaN(); }},
        {"kernel name", [](CExposureSeries& t, CExposure*) { t.m_strKernelName = QStringLiteral("MP_x"); }},
        {"last parameter", [](CExposureSeries& t, CExposure*) { t.m_fParameters[9][255] = 1.0f; }},
        {"NaN parameter",
         [](CExposureSeries& t, CExposure*) { t.m_fParameters[0][0] = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases)
    {
        // Changes stay in place from row to row, so each row needs a new snapshot before its own
        // change.
        s.RememberState();
        c.change(s, e);
        EXPECT_TRUE(s.HasStateChanged(false)) << c.what;
    }
    // NaN never equals itself: a snapshot taken with NaN still reports a change.
    s.RememberState();
    EXPECT_TRUE(s.HasStateChanged(false));
}

// A shorter list alone is not a change: the snapshot holds two entries, but only the exposure
// still in the list is compared with its own.
TEST_F(Series, SnapshotComparesOnlyRemainingExposures)
{
    Add(0.2f, 1);
    CExposure* last = Add(0.6f, 2);
    s.RememberState();
    s.m_vecExposures.removeLast();
    // The list holds plain pointers, so removeLast frees nothing and the test must delete the
    // exposure.
    delete last;
    EXPECT_FALSE(s.HasStateChanged(false));
}

// The base is built from the luminances inside the range, but the nearest exposure is then picked
// for it.
TEST_F(Series, UpdateMasterChoosesNearestToBase)
{
    struct Case
    {
        std::vector<float> lum;
        int master; // index into lum
    };
    // base = 0.7 min + 0.3 max over 0.07 .. 0.9, else 0.25
    const Case cases[] = {
        {{0.95f, 0.3f, 0.05f, 0.5f}, 1}, // base 0.36
        {{0.01f, 0.02f, 0.95f}, 1},      // base 0.25
        {{0.07f, 0.9f}, 0},              // both ends inclusive: base 0.319
        {{0.5f}, 0},
    };
    for (const Case& c : cases)
    {
        CExposureSeries t;
        std::vector<CExposure*> made;
        for (size_t i = 0; i < c.lum.size(); ++i)
        {
            made.push_back(MakeExposure(4, 4, 2, 2, c.lum[i], int(i)));
            t.m_vecExposures.append(made.back());
        }
        t.UpdateMaster();
        ASSERT_NE(t.m_pMaster, nullptr);
        EXPECT_EQ(t.m_pMaster, made[c.master]) << c.lum.size();
        // The pointer and the flags must agree: exactly one exposure may carry the master flag.
        int flags = 0;
        for (CExposure* e : made)
            flags += e->m_bMaster ? 1 : 0;
        EXPECT_EQ(flags, 1);
        EXPECT_EQ(t.m_vecExposures[0], made[0]) << "the list order is kept";
    }
}

// Synthetic exposures are no candidates, so with nothing to choose from the earlier master and its
// flag must survive.
TEST_F(Series, UpdateMasterOverSyntheticsOnlyKeepsMaster)
{
    CExposure* a = Add(0.3f, 1);
    CExposure* b = Add(0.5f, 2);
    a->m_bSynthetic = true;
    b->m_bSynthetic = true;
    s.m_pMaster = b;
    b->m_bMaster = true;
    s.UpdateMaster();
    EXPECT_EQ(s.m_pMaster, b);
    EXPECT_TRUE(b->m_bMaster);
}

TEST_F(Series, SortIsStableAscending)
{
    CExposure* a = Add(0.5f, 1);
    CExposure* b = Add(0.2f, 2);
    CExposure* c = Add(0.5f, 3);
    CExposure* d = Add(0.1f, 4);
    s.Sort();
    // Exposures a and c both have 0.5, and a was added first, so it must stay ahead of c.
    EXPECT_EQ(s.m_vecExposures, (QVector<CExposure*>{d, b, a, c}));
    // Exchanges two positions without sorting again, so the list may be out of luminance order
    // afterwards.
    s.ExchangeExposures(0, 3);
    EXPECT_EQ(s.m_vecExposures, (QVector<CExposure*>{c, b, a, d}));
}

TEST_F(Series, AddExposureTakesSizeAndSortsUpTo33)
{
    CExposure* first = MakeExposure(8, 6, 4, 3, 0.6f, 1);
    s.AddExposure(first);
    EXPECT_EQ(s.m_uiWidth, 8u);
    EXPECT_EQ(s.m_uiPreviewHeight, 3u);
    CExposure* second = MakeExposure(8, 6, 4, 3, 0.2f, 2);
    s.AddExposure(second);
    EXPECT_EQ(s.m_vecExposures, (QVector<CExposure*>{second, first}));
    // Fills up to the limit of 33. The loop ends only because each of these adds is accepted, even
    // though 2 x 2 differs from the series size.
    while (s.m_vecExposures.size() < 33)
        s.AddExposure(MakeExposure(2, 2, 1, 1, 0.5f, 3));
    CExposure* extra = MakeExposure(2, 2, 1, 1, 0.5f, 4);
    s.AddExposure(extra);
    EXPECT_EQ(s.m_vecExposures.size(), 33);
    EXPECT_FALSE(s.Exists(extra));
    // A refused exposure still belongs to the caller.
    delete extra;
}

TEST_F(Series, AddSyntheticNewOnFullSeriesAddsNothing)
{
    for (int i = 0; i < 33; ++i)
        Add(0.5f, i);
    s.SetMaster(s.m_vecExposures[0]);
    // A full series answers true although nothing was added, while the successful adds in the next
    // test answer false. The result must not be read as success.
    EXPECT_TRUE(s.AddSynthetic(nullptr, 0.75f, true, false));
    EXPECT_EQ(s.m_vecExposures.size(), 33);
}

// The third argument picks the end: false puts the new exposure first, true puts it last. After
// two calls the exposure values around the master are 0.75 in front and 0.25 behind.
TEST_F(Series, AddSyntheticNewGoesToFrontOrEnd)
{
    CExposure* m = Add(0.4f, 1);
    s.SetMaster(m);
    EXPECT_FALSE(s.AddSynthetic(nullptr, 0.75f, false, false));
    ASSERT_EQ(s.m_vecExposures.size(), 2);
    EXPECT_TRUE(s.m_vecExposures[0]->m_bSynthetic);
    EXPECT_EQ(s.m_vecExposures[0]->m_fExposureValue, 0.75f);
    EXPECT_EQ(s.m_vecExposures[1], m);
    EXPECT_FALSE(s.AddSynthetic(nullptr, 0.25f, true, false));
    EXPECT_TRUE(s.m_vecExposures[2]->m_bSynthetic);
    EXPECT_EQ(s.m_vecExposures[2]->m_fExposureValue, 0.25f);
    // The reserve is held only during the call. A count left above zero would keep the block
    // allocated.
    EXPECT_EQ(s.m_iDummyBufferRefs, 0);
    EXPECT_EQ(s.m_pDummyBuffer, nullptr);
    EXPECT_EQ(s.m_iMergeRequests, 0);
    COptions::getInstance()->m_bRealTimeMode = true;
    // The fourth argument asks for a merge, which is counted only in real-time mode: the first
    // call raises the count to 1 and the second leaves it there.
    s.AddSynthetic(nullptr, 0.6f, true, true);
    EXPECT_EQ(s.m_iMergeRequests, 1);
    COptions::getInstance()->m_bRealTimeMode = false;
    s.AddSynthetic(nullptr, 0.6f, true, true);
    EXPECT_EQ(s.m_iMergeRequests, 1);
}

TEST_F(Series, AddSyntheticToggles)
{
    CExposure* m = Add(0.4f, 1);
    CExposure* other = Add(0.6f, 2);
    s.SetMaster(m);
    s.AddSynthetic(m, 0.0f, false, false); // the master: nothing
    EXPECT_FALSE(m->m_bSynthetic);
    // Lives on the stack and is not in the list. The series must ignore it, as it must not keep or
    // free such an address.
    CExposure stranger;
    s.AddSynthetic(&stranger, 0.0f, false, false);
    EXPECT_EQ(s.m_vecExposures.size(), 2);

    // Passing an exposure from the list toggles it instead of adding one. The 0.0f given here is
    // not taken over, as the value becomes 0.5.
    s.AddSynthetic(other, 0.0f, false, false);
    EXPECT_TRUE(other->m_bSynthetic);
    EXPECT_EQ(other->m_fExposureValue, 0.5f) << "the default exposure value";
    // Back to a loaded exposure: no file to reload from, so it is removed.
    s.AddSynthetic(other, 0.0f, false, false);
    EXPECT_EQ(s.m_vecExposures, (QVector<CExposure*>{m}));
}

TEST_F(Series, ReserveFailurePostsMessageAndCreatesNothing)
{
    CExposure* m = Add(0.4f, 1);
    s.SetMaster(m);
    // Set after the exposure is in place, so that only the reserve within AddSynthetic fails. The
    // reset in TearDown switches it off again.
    CExposureSeries::sm_bFailReserveForTesting = true;
    EXPECT_FALSE(s.AddSynthetic(nullptr, 0.75f, true, false));
    EXPECT_EQ(s.m_vecExposures.size(), 1);
    EXPECT_EQ(s.m_iDummyBufferRefs, 0);
    // The category and level checks run only for a matching post, so this flag makes the test fail
    // when there is no such message at all.
    bool seen = false;
    for (const SProgressPost& p : HeadlessHostServices()->Posts())
    {
        if (p.strText == QString::fromUtf8("Es steht nicht genug Arbeitsspeicher zur Verfügung."))
        {
            seen = true;
            EXPECT_EQ(p.iCategory, 2);
            EXPECT_EQ(p.iLevel, 2);
        }
    }
    EXPECT_TRUE(seen);
}

// The reserve is one block with a count of holders. A second request returns the same block, and
// only the last release frees it.
TEST_F(Series, ReserveCountsHolders)
{
    EXPECT_TRUE(s.CreateDummyBuffer());
    void* block = s.m_pDummyBuffer;
    EXPECT_TRUE(s.CreateDummyBuffer());
    EXPECT_EQ(s.m_pDummyBuffer, block);
    EXPECT_EQ(s.m_iDummyBufferRefs, 2);
    s.ClearDummyBuffer();
    EXPECT_EQ(s.m_pDummyBuffer, block);
    s.ClearDummyBuffer();
    EXPECT_EQ(s.m_pDummyBuffer, nullptr);
    // One release too many must leave the count at 0; a negative count would upset the next
    // request.
    s.ClearDummyBuffer();
    EXPECT_EQ(s.m_iDummyBufferRefs, 0);
}

TEST_F(Series, RemoveRules)
{
    CExposure* a = Add(0.2f, 1);
    CExposure* b = Add(0.4f, 2);
    CExposure* c = Add(0.6f, 3);
    s.SetMaster(b);
    s.Remove(b, true, false); // the master without force
    EXPECT_EQ(s.m_vecExposures.size(), 3);
    CExposure stranger;
    s.Remove(&stranger, false, true);
    EXPECT_EQ(s.m_vecExposures.size(), 3);

    // With false as the second argument the exposure leaves the list but stays alive, so the test
    // deletes it below. After a call with true the test no longer touches the exposure.
    s.Remove(c, false, false);
    EXPECT_EQ(s.m_vecExposures, (QVector<CExposure*>{a, b}));
    EXPECT_EQ(s.m_iMergeRequests, 1);
    delete c;
    // Force lets the master go. The pointer must then move to a remaining exposure, or it would
    // refer to one no longer in the list.
    s.Remove(b, true, true);
    EXPECT_EQ(s.m_vecExposures, (QVector<CExposure*>{a}));
    EXPECT_EQ(s.m_pMaster, a) << "chosen again";
    EXPECT_EQ(s.m_iMergeRequests, 2);
    s.Remove(a, true, true);
    EXPECT_TRUE(s.m_vecExposures.isEmpty());
    EXPECT_EQ(s.m_pMaster, nullptr);
    EXPECT_EQ(s.m_iMergeRequests, 2) << "an empty series is not merged";
}

// An index below 0 means the first exposure and one past the end means the last: of two, -5 gives
// a and 99 gives b. Preview mode decides which size of buffer is returned.
TEST_F(Series, IndexQueriesClampAndEmptySeriesAnswersNull)
{
    EXPECT_EQ(s.GetExposureBuffer(0), nullptr);
    EXPECT_EQ(s.GetAWeightBuffer(3), nullptr);
    EXPECT_EQ(s.GetMWeightBuffer(-1), nullptr);
    EXPECT_TRUE(s.GetFileName(0).isEmpty());
    CExposure* a = Add(0.2f, 1);
    CExposure* b = Add(0.4f, 2);
    // An inactive exposure keeps its place in the index queries and only drops out of
    // GetNumActive.
    b->m_bActive = false;
    COptions::getInstance()->m_bPreviewMode = true;
    EXPECT_EQ(s.GetExposureBuffer(-5), a->m_pusPreviewBuffer);
    EXPECT_EQ(s.GetExposureBuffer(99), b->m_pusPreviewBuffer);
    EXPECT_EQ(s.GetAWeightBuffer(1), b->m_pusPreviewWeightMap);
    EXPECT_EQ(s.GetMWeightBuffer(0), a->m_psPreviewManualWeightMap);
    COptions::getInstance()->m_bPreviewMode = false;
    EXPECT_EQ(s.GetExposureBuffer(-5), a->m_pusBuffer);
    EXPECT_EQ(s.GetExposureBuffer(99), b->m_pusBuffer);
    EXPECT_EQ(s.GetAWeightBuffer(1), b->m_pusWeightMap);
    EXPECT_EQ(s.GetMWeightBuffer(7), b->m_psManualWeightMap);
    EXPECT_EQ(s.GetFileName(99), QStringLiteral("img2.tif"));
    EXPECT_EQ(s.GetNumActive(), 1);
}

TEST_F(Series, ClearManualWeightmapsZeroesBothSizes)
{
    CExposure* a = Add(0.2f, 1);
    // Both maps start with seeded values, so the zeros found below come from this call.
    s.ClearManualWeightmaps();
    for (int i = 0; i < 8 * 6; ++i)
        ASSERT_EQ(a->m_psManualWeightMap[i], 0);
    for (int i = 0; i < 4 * 3; ++i)
        ASSERT_EQ(a->m_psPreviewManualWeightMap[i], 0);
}

TEST_F(Series, RemoveFullSizeBufferOnlyInPreviewMode)
{
    s.m_uiWidth = 4;
    s.m_uiHeight = 4;
    s.m_uiPreviewWidth = 2;
    s.m_uiPreviewHeight = 2;
    ASSERT_TRUE(s.CreateBuffer());
    // The reset leaves preview mode on, so it must be switched off first to see the buffer kept.
    // In full-size mode the buffer is still needed.
    COptions::getInstance()->m_bPreviewMode = false;
    s.RemoveFullSizeBuffer();
    EXPECT_NE(s.m_pusBuffer, nullptr);
    COptions::getInstance()->m_bPreviewMode = true;
    s.RemoveFullSizeBuffer();
    EXPECT_EQ(s.m_pusBuffer, nullptr);
}

TEST_F(Series, RecalcPreviewAgreesWithExposuresAndRenewsOnlyAHeldBuffer)
{
    CExposure* a = Add(0.2f, 1);
    s.m_uiWidth = 8;
    s.m_uiHeight = 6;
    // No series buffer exists yet, so only the sizes are recalculated. They must equal those of
    // the exposures, whose preview buffers are read with the same dimensions.
    s.RecalcPreview();
    EXPECT_EQ(s.m_uiPreviewWidth, a->m_uiPreviewWidth);
    EXPECT_EQ(s.m_uiPreviewHeight, a->m_uiPreviewHeight);
    EXPECT_EQ(s.m_pusPreviewBuffer, nullptr);
    ASSERT_TRUE(s.CreateBuffer());
    // Now a preview buffer is held, so it must still be there after the call and not merely be
    // released.
    s.RecalcPreview();
    EXPECT_NE(s.m_pusPreviewBuffer, nullptr);
}
