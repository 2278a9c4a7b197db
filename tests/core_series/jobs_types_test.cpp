// The smoothing, merge-band and exposure-optimisation jobs: each hands its fields to its engine function
// and leaves the results where its callers read them. The two blurs are checked against their integer
// rules written out here, the other jobs against direct engine calls on identical inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "../engine_hdr/fusion_bracket.h"
#include "series/CAlignmentThread.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_frame.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_calc_hdr_weights.h"
#include "series_support.h"

namespace
{
// The modes and both allocation hooks are process-wide. They are reset before and after each test,
// so a body left early by a failed assert passes nothing on.
class JobTypes : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        SeriesTest::ResetHost();
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetPainterPanoramaMode(0);
        MP_UI_SetHDRNormalizeMode(0);
        MP::SetHDRAllocFailHook(nullptr);
        MP::SetFusionAllocFailHook(nullptr);
    }
};

// Both blurs take their radius as int(k / n) and their number of passes as int(n). For example, 4
// and 2 give radius 2 in two passes, while 1 and 2 give radius 0 and so no blur.
std::unique_ptr<MP_Params> Block(float k, float n)
{
    std::unique_ptr<MP_Params> p(new MP_Params());
    p->p[0][0] = k;
    p->p[1][0] = n;
    return p;
}

// Floor division by 256: the arithmetic shift of the fixed-point rule, also for negative sums.
int32_t Floor256(int32_t v)
{
    // Plain division rounds towards zero: -1 / 256 is 0, where the shift gives -1. Adding 255
    // first corrects that: -1 gives -1, -256 gives -1 and -257 gives -2.
    return v >= 0 ? v / 256 : -((-v + 255) / 256);
}

int Clamp(int i, int n)
{
    return std::min(std::max(i, 0), n - 1);
}

int Wrap(int i, int n)
{
    // The % operator keeps the sign of i, so n is added and the remainder taken again. With n = 9,
    // index -1 becomes 8. Indices several widths outside work too: -9 with n = 4 gives 3.
    return ((i % n) + n) % n;
}

// ---------------------------------------------------------------------------------------------------
// Weight smoothing: one pass over 2R samples x - R + 1 .. x + R (columns clamped, or wrapped in panorama
// mode), then 2R rows y - R + 1 .. y + R (always clamped); each stage (h * (sum >> 8)) >> 8, h = 65536 / 2R.
std::vector<uint16_t> SmoothPass(const std::vector<uint16_t>& in, int w, int h, int R, bool wrap)
{
    // The width limits the radius for the rows as well. Width 3 turns radius 8 into 2. The width
    // must be at least 2 and R at least 1, or the next line divides by zero.
    R = std::min(R, w - 1);
    const int32_t div = 65536 / (2 * R);
    std::vector<uint16_t> mid(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int32_t s = 0;
            for (int k = x - R + 1; k <= x + R; ++k)
                s += in[size_t(y) * w + (wrap ? Wrap(k, w) : Clamp(k, w))];
            // Shifting before multiplying keeps the product within 32 bits, at the price of lost
            // low bits. Flat 65535 with radius 2: the sum 262140 shifts to 1023, times 16384 and
            // shifted again is 65472. Unshifted, 262140 * 16384 would overflow.
            mid[size_t(y) * w + x] = uint16_t((div * (s >> 8)) >> 8);
        }
    // The second stage starts only when mid is complete, since row y also needs the rows up to y +
    // R below it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int32_t s = 0;
            for (int k = y - R + 1; k <= y + R; ++k)
                s += mid[size_t(Clamp(k, h)) * w + x];
            out[size_t(y) * w + x] = uint16_t((div * (s >> 8)) >> 8);
        }
    return out;
}

// One smoothing run: map size, parameters, where the result goes, and the two separate ways to ask
// for joined rows.
struct SmoothCase
{
    const char* name;
    int w, h;
    float k, n;
    // True makes source and target the same buffer, which changes what a second pass reads.
    bool inPlace;
    int panorama;
    int constant;     // fill value, -1: a pattern with a bright first column
    int expectedFlat; // the flat value a constant map becomes, -1: not flat
    int jobFlag = 0;  // the job's own request for joined rows
};

TEST_F(JobTypes, WeightSmoothJobFollowsTheSmoothingRule)
{
    const SmoothCase cases[] = {
        {"in place, the second pass smooths the first", 9, 7, 4.0f, 2.0f, true, 0, -1, -1},
        {"separate target, every pass starts from the source", 9, 7, 4.0f, 2.0f, false, 0, -1, -1},
        {"panorama mode wraps the rows", 9, 7, 4.0f, 2.0f, true, 1, -1, -1},
        {"three passes of radius 3, wrapped", 12, 5, 9.0f, 3.0f, true, 1, -1, -1},
        {"the job's flag wraps the rows with the setting off", 9, 7, 4.0f, 2.0f, true, 0, -1, -1, 1},
        {"separate target, wrapped by the job's flag", 9, 7, 4.0f, 2.0f, false, 0, -1, -1, 1},
        {"radius reduced to width - 1", 3, 6, 8.0f, 1.0f, true, 0, -1, -1},
        {"radius 0 leaves the target", 9, 7, 1.0f, 2.0f, false, 0, -1, -1},
        {"flat 65535, radius 2", 6, 5, 2.0f, 1.0f, true, 0, 65535, 65472},
        {"flat 1000, radius 2", 6, 5, 2.0f, 1.0f, true, 0, 1000, 960},
        {"flat 65535, radius 1", 6, 5, 1.0f, 1.0f, true, 0, 65535, 65408},
    };
    for (const SmoothCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MP_UI_SetPanoramaMode(c.panorama);
        const size_t n = size_t(c.w) * c.h;
        std::vector<uint16_t> source(n);
        // In the patterned map the bright first column sets the borders apart: wrapped, the last
        // columns pull in 65535 from column 0, while clamped they repeat their own edge.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                source[size_t(y) * c.w + x] =
                    c.constant >= 0 ? uint16_t(c.constant)
                                    : (x == 0 ? 65535 : uint16_t((x * 7919 + y * 104729) % 50000));
        const std::vector<uint16_t> original = source;
        // The fill value shows whether the target was written at all. With radius 0 it has to
        // survive.
        std::vector<uint16_t> target(n, 0x5A5A);
        auto params = Block(c.k, c.n);

        CAlignmentScheduler scheduler(1);
        CAlignmentThread* job = scheduler.Enqueue(eWEIGHT_SMOOTH);
        job->m_iWidth = c.w;
        job->m_iHeight = c.h;
        job->m_pSource = source.data();
        job->m_pTarget = c.inPlace ? source.data() : target.data();
        job->m_pParams = params.get();
        job->m_iFlag = c.jobFlag;
        // A fresh job already holds 0, so a different start value proves that the job stored its
        // status.
        job->m_iResult = 77;
        scheduler.Process();
        EXPECT_EQ(job->m_iResult, 0);

        const int R = int(c.k / c.n);
        const int passes = int(c.n);
        // Either the global mode or the job's own flag is enough to join the rows.
        const bool wrap = c.panorama != 0 || c.jobFlag != 0;
        std::vector<uint16_t> expected;
        if (R <= 0)
            expected = c.inPlace ? original : std::vector<uint16_t>(n, 0x5A5A);
        else if (c.inPlace)
        {
            // In place, each pass reads what the pass before it wrote. With a separate target
            // every pass starts again from the source, so two passes give the same as one, and the
            // source must stay unchanged.
            expected = original;
            for (int p = 0; p < passes; ++p)
                expected = SmoothPass(expected, c.w, c.h, R, wrap);
        }
        else
            expected = SmoothPass(original, c.w, c.h, R, wrap);

        if (c.inPlace)
            EXPECT_EQ(source, expected);
        else
        {
            EXPECT_EQ(target, expected);
            EXPECT_EQ(source, original);
        }
        // These literals check SmoothPass itself, so that a mistake shared by the rule and the
        // engine cannot pass. Flat 1000 with radius 2: 4000 >> 8 is 15, times 16384 and shifted is
        // 960, and the second stage keeps 960.
        if (c.expectedFlat >= 0)
        {
            EXPECT_EQ(expected, std::vector<uint16_t>(n, uint16_t(c.expectedFlat)));
        }
    }
}

TEST_F(JobTypes, WeightSmoothJobReportsMissingScratch)
{
    // The hook refuses every buffer it is asked about. The job must then report -1 and leave the
    // target as it was, not half smoothed.
    MP::SetHDRAllocFailHook([](MP::HDRBuffer) { return true; });
    std::vector<uint16_t> source(8 * 6, 1234), target(8 * 6, 7);
    auto params = Block(4.0f, 2.0f);
    CAlignmentScheduler scheduler(1);
    CAlignmentThread* job = scheduler.Enqueue(eWEIGHT_SMOOTH);
    job->m_iWidth = 8;
    job->m_iHeight = 6;
    job->m_pSource = source.data();
    job->m_pTarget = target.data();
    job->m_pParams = params.get();
    scheduler.Process();
    EXPECT_EQ(job->m_iResult, -1);
    EXPECT_EQ(target, std::vector<uint16_t>(8 * 6, 7));
}

// ---------------------------------------------------------------------------------------------------
// De-ghosting blur of a signed map, in place: per pass a window of 2r + 1 columns then 2r + 1 rows, indices
// clamped (or wrapped in both directions), each stage ((S >> 8) * c) >> 8 with c = 65536 / (2r + 1).
std::vector<int16_t> SignedBlur(std::vector<int16_t> map, int w, int h, int r, int passes, bool wrap)
{
    // The map is taken by value, so callers can run the rule with both borders on the same
    // original.
    if (r <= 0 || passes <= 0)
        return map;
    // As in SmoothPass, the width limits the rows too. On the 6 x 4 map, radius 9 becomes 5, and
    // the window of 11 rows then passes over the four rows more than once.
    r = std::min(r, w - 1);
    const int32_t c = 65536 / (2 * r + 1);
    std::vector<int16_t> mid(map.size());
    for (int p = 0; p < passes; ++p)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                int32_t s = 0;
                for (int k = x - r; k <= x + r; ++k)
                    s += map[size_t(y) * w + (wrap ? Wrap(k, w) : Clamp(k, w))];
                // The result stays within int16. With radius 2, five times -32768 sums to -163840,
                // which floors to -640; times 13107 and floored again it is -32768. Five times
                // 32767 gives 32716, as the lost low bits always pull downwards.
                mid[size_t(y) * w + x] = int16_t(Floor256(Floor256(s) * c));
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                int32_t s = 0;
                for (int k = y - r; k <= y + r; ++k)
                    s += mid[size_t(wrap ? Wrap(k, h) : Clamp(k, h)) * w + x];
                // Writing back into map makes the next pass start from this one's result.
                map[size_t(y) * w + x] = int16_t(Floor256(Floor256(s) * c));
            }
    }
    return map;
}

struct DeGhostBlurCase
{
    const char* name;
    int painterPanorama, panorama;
    int w, h;
    float k, n;
    // The border expected from the two modes. It is true only where painterPanorama is 1; the
    // other switch has no say.
    bool wraps;
};

TEST_F(JobTypes, DeGhostBlurJobPicksTheBorderByPainterPanoramaMode)
{
    const DeGhostBlurCase cases[] = {
        {"painter panorama 1 wraps", 1, 0, 10, 7, 4.0f, 2.0f, true},
        {"the image panorama switch alone clamps", 0, 1, 10, 7, 4.0f, 2.0f, false},
        {"painter panorama 2 clamps", 2, 0, 10, 7, 4.0f, 2.0f, false},
        {"wrapped window taller than the map", 1, 0, 6, 4, 9.0f, 1.0f, true},
        {"clamped window wider than the map", 0, 0, 6, 4, 9.0f, 1.0f, false},
        {"radius 0 leaves the map", 0, 0, 10, 7, 1.0f, 2.0f, false},
    };
    for (const DeGhostBlurCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MP_UI_SetPainterPanoramaMode(c.painterPanorama);
        MP_UI_SetPanoramaMode(c.panorama);
        std::vector<int16_t> map(size_t(c.w) * c.h);
        // Column 0 holds the largest value and the rest of row 0 the smallest, with -20000 to
        // 20000 elsewhere. Wrapping therefore brings an extreme into the last columns and the last
        // rows, and both ends of the signed range are summed.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                map[size_t(y) * c.w + x] =
                    x == 0 ? 32767 : (y == 0 ? -32768 : int16_t((x * 7919 + y * 3571) % 40001 - 20000));
        const std::vector<int16_t> original = map;
        auto params = Block(c.k, c.n);

        CAlignmentScheduler scheduler(1);
        CAlignmentThread* job = scheduler.Enqueue(eDEGHOST_BLUR);
        job->m_iWidth = c.w;
        job->m_iHeight = c.h;
        // The field is unsigned, but the map is signed and is read back through the vector as
        // int16_t.
        job->m_pWeightMap = reinterpret_cast<unsigned short*>(map.data());
        job->m_pParams = params.get();
        scheduler.Process();

        const int r = int(c.k / c.n);
        const int passes = int(c.n);
        // For radius 0 the rule returns its input, so the same check shows that the job left the
        // map alone.
        EXPECT_EQ(map, SignedBlur(original, c.w, c.h, r, passes, c.wraps));
        if (r > 0) // the fixture tells the two borders apart
        {
            EXPECT_NE(SignedBlur(original, c.w, c.h, r, passes, true),
                      SignedBlur(original, c.w, c.h, r, passes, false));
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Band jobs over a merge record: several bands in one batch against the same engine calls made directly.
int DirectBandCall(EAlignmentType type, MP_HDR_DATA* d, int y0, int y1, int flag)
{
    // Only normalising takes the flag. A type not listed returns -99, which fails the caller's
    // assert on 0 instead of comparing two untouched brackets.
    switch (type)
    {
    case eFUSION:
        return MP_UI_calcHDRfusionIntegral(d, y0, y1);
    case eNORMALIZE:
        return MP_UI_normalizeWeightmaps(d, y0, y1, flag);
    case eLUMINANCE_MAP:
        return MP_UI_calcHDRLuminanceMap(d, y0, y1);
    default:
        return -99;
    }
}

const int BW = 11, BH = 7, BV = 3;

// A rendered bracket whose weight maps also hold low ties, so that strongest-wins depends on the flag.
fusiontest::Bracket BandBracket()
{
    fusiontest::Bracket b = fusiontest::Render(BW, BH, BV);
    // Two of every four pixels get low weights, 200, 150, 100 on the first and 100, 150, 200 on
    // its neighbour, so the largest lies once in the first map and once in the last. The check on
    // p + 1 matters at the end: of 77 pixels, p = 76 is the last and has no neighbour.
    for (int p = 0; p < BW * BH; p += 4)
        for (int i = 0; i < BV; ++i)
        {
            b.wmap[size_t(i)][size_t(p)] = uint16_t(200 - 50 * i);
            if (p + 1 < BW * BH)
                b.wmap[size_t(i)][size_t(p) + 1] = uint16_t(100 + 50 * i);
        }
    b.bind();
    return b;
}

struct BandCase
{
    const char* name;
    EAlignmentType type;
    int normalizeMode;
    int flag;
    // Each pair is a first row and an end row that is not included: {0, 3} and {3, BH} cover rows
    // 0 to 2 and 3 to 6. The bands of a case must not overlap, as their jobs may write to the same
    // record at the same time.
    std::vector<std::pair<int, int>> bands;
};

TEST_F(JobTypes, BandJobsWriteTheirRowsAsTheEngineCalls)
{
    const BandCase cases[] = {
        {"fusion over two bands", eFUSION, 0, 0, {{0, 3}, {3, BH}}},
        {"fusion of one inner band", eFUSION, 0, 0, {{2, 5}}},
        {"normalise to sums over three bands", eNORMALIZE, 0, 0, {{0, 2}, {2, 4}, {4, BH}}},
        {"strongest wins, ties to the first", eNORMALIZE, 1, 1, {{0, 4}, {4, BH}}},
        {"strongest wins, ties to the last", eNORMALIZE, 1, 0, {{0, 4}, {4, BH}}},
        {"strongest wins in one inner band", eNORMALIZE, 1, 1, {{1, 3}}},
        {"luminance map over two bands", eLUMINANCE_MAP, 0, 0, {{0, 4}, {4, BH}}},
        {"luminance map of one row", eLUMINANCE_MAP, 0, 0, {{3, 4}}},
    };
    for (const BandCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MP_UI_SetHDRNormalizeMode(c.normalizeMode);
        // Three brackets with equal content: one for the jobs, one for the direct calls, and one
        // kept as the state before.
        fusiontest::Bracket viaJobs = BandBracket();
        fusiontest::Bracket direct = BandBracket();
        const fusiontest::Bracket untouched = BandBracket();

        {
            CAlignmentScheduler scheduler(4);
            for (const auto& band : c.bands)
            {
                CAlignmentThread* job = scheduler.Enqueue(c.type);
                job->m_pHDRData = &viaJobs.data;
                job->m_iFirstRow = band.first;
                job->m_iLastRow = band.second;
                job->m_iFlag = c.flag;
            }
            scheduler.Process();
        }
        for (const auto& band : c.bands)
            ASSERT_EQ(DirectBandCall(c.type, &direct.data, band.first, band.second, c.flag), 0);

        // Both outputs are compared whatever the type, so a job that writes into the wrong one is
        // noticed. The input images must not change at all.
        EXPECT_EQ(viaJobs.result, direct.result);
        EXPECT_EQ(viaJobs.wmap, direct.wmap);
        EXPECT_EQ(viaJobs.img, untouched.img);

        // The bands' rows changed, every other row kept its content.
        const bool writesResult = c.type != eNORMALIZE;
        bool changedInside = false;
        for (int y = 0; y < BH; ++y)
        {
            const bool inside =
                std::any_of(c.bands.begin(), c.bands.end(),
                            [y](const std::pair<int, int>& b) { return y >= b.first && y < b.second; });
            const size_t row = size_t(y) * BW;
            bool rowChanged = false;
            // The result has three values per pixel, so offsets are tripled: row 2 starts at pixel
            // 22 and spans values 66 to 98. The weight maps have one value per pixel, and a change
            // in any of them counts.
            if (writesResult)
                rowChanged = !std::equal(viaJobs.result.begin() + long(row * 3),
                                         viaJobs.result.begin() + long((row + BW) * 3),
                                         untouched.result.begin() + long(row * 3));
            else
                for (int i = 0; i < BV; ++i)
                    rowChanged |= !std::equal(viaJobs.wmap[size_t(i)].begin() + long(row),
                                              viaJobs.wmap[size_t(i)].begin() + long(row + BW),
                                              untouched.wmap[size_t(i)].begin() + long(row));
            if (!inside)
            {
                EXPECT_FALSE(rowChanged) << "row " << y;
            }
            // A row inside a band may happen to come out as it was, so one changed row in all
            // bands together is enough. Rows outside must each stay equal.
            changedInside |= inside && rowChanged;
        }
        EXPECT_TRUE(changedInside);

        if (c.type == eNORMALIZE && c.normalizeMode == 1)
        {
            // The fixture tells the two tie rules apart, so the job's flag is what decided.
            fusiontest::Bracket other = BandBracket();
            for (const auto& band : c.bands)
                DirectBandCall(c.type, &other.data, band.first, band.second, c.flag ? 0 : 1);
            EXPECT_NE(other.wmap, direct.wmap);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Exposure optimisation: the full image and the preview re-exposed in place, the engine's status kept.
struct OptimizeCase
{
    const char* name;
    float current, target;
    bool failAlloc;
    int expectedResult;
    // Whether the full image should differ afterwards. The preview is only held against the direct
    // call.
    bool changes;
};

TEST_F(JobTypes, OptimizeExposureJobReExposesFullImageAndPreview)
{
    const int W = 20, H = 14, PW = 10, PH = 7;
    // In the third case the values differ by 0.0005, which the engine treats as already reached:
    // status 0 and no pixel changed. The last case also leaves the image alone but must report -1.
    const OptimizeCase cases[] = {
        {"brighter", 0.3f, 0.6f, false, 0, true},
        {"darker", 0.7f, 0.4f, false, 0, true},
        {"already at the target", 0.5f, 0.5005f, false, 0, false},
        {"work buffer missing", 0.3f, 0.6f, true, -1, false},
    };
    for (const OptimizeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MP::FusionAllocFailHook refuse = [](MP::FusionBuffer, size_t) { return true; };
        // Set anew for every case, with nullptr clearing it, because the hook outlives a turn of
        // the loop. It stays in place for the direct call below, so both runs meet the same
        // refusal.
        MP::SetFusionAllocFailHook(c.failAlloc ? refuse : nullptr);
        std::vector<uint16_t> full(size_t(W) * H * 3), preview(size_t(PW) * PH * 3);
        // The values run from 1000 to 60999, which fits 16 bits and keeps clear of pure black and
        // full white.
        for (size_t i = 0; i < full.size(); ++i)
            full[i] = uint16_t((i * 2531u) % 60000u + 1000u);
        for (size_t i = 0; i < preview.size(); ++i)
            preview[i] = uint16_t((i * 911u) % 60000u + 1000u);
        std::vector<uint16_t> fullAgain(full.size(), 0x1234);
        // The copies are taken before the job runs, since the images are re-exposed in place.
        std::vector<uint16_t> callFull = full, callPreview = preview, callAgain = fullAgain;
        const std::vector<uint16_t> originalFull = full;

        CAlignmentScheduler scheduler(1);
        CAlignmentThread* job = scheduler.Enqueue(eOPTIMIZE_EXPOSURE);
        job->m_iWidth = W;
        job->m_iHeight = H;
        job->m_iWidth2 = PW;
        job->m_iHeight2 = PH;
        job->m_pSource = full.data();
        job->m_pTarget = fullAgain.data();
        job->m_pSourcePreview = preview.data();
        job->m_fLuminance = c.current;
        job->m_fTargetLuminance = c.target;
        scheduler.Process();

        const int direct = MP_UI_OptimizeSingleExpose(W, H, PW, PH, callFull.data(), callAgain.data(),
                                                      c.current, c.target, callPreview.data());
        EXPECT_EQ(direct, c.expectedResult);
        EXPECT_EQ(job->m_iResult, direct);
        EXPECT_EQ(full, callFull);
        EXPECT_EQ(preview, callPreview);
        // The buffer passed as target must keep its fill value: the new exposure lands in the
        // source buffer.
        EXPECT_EQ(fullAgain, std::vector<uint16_t>(full.size(), 0x1234));
        EXPECT_EQ(full != originalFull, c.changes);
    }
}
} // namespace
