// Weight-map normalisation (sum and strongest-wins), the heat map of a bracket and the depth map,
// against their integer rules written out here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_calc_hdr_weights.h"
#include "runtime/MP_system.h"
#include "fusion_bracket.h"

namespace
{
struct Maps
{
    int w, h;
    std::vector<std::vector<uint16_t>> maps;
    MP_HDR_DATA data;

    Maps(int w_, int h_, const std::vector<std::vector<uint16_t>>& m, const std::vector<int>& slotList = {})
        : w(w_), h(h_), maps(m)
    {
        std::memset(&data, 0, sizeof(data));
        data.width = w;
        data.height = h;
        for (size_t i = 0; i < maps.size(); ++i)
            data.weightmap[slotList.empty() ? i : slotList[i]] = maps[i].data();
    }
};

class Normalize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_UI_Init("", 2);
        MP::SetFusionAllocFailHook(nullptr);
    }
    void TearDown() override
    {
        MP::SetFusionAllocFailHook(nullptr);
        MP_UI_SetHDRNormalizeMode(0);
    }
};

std::vector<std::vector<uint16_t>> SumRule(const std::vector<std::vector<uint16_t>>& in)
{
    auto out = in;
    for (size_t x = 0; x < in[0].size(); ++x)
    {
        int32_t sum = 0;
        for (const auto& m : in)
            sum += m[x];
        const int32_t r = sum > 0 ? (1 << 24) / sum : 0;
        for (size_t i = 0; i < in.size(); ++i)
            out[i][x] = static_cast<uint16_t>((in[i][x] * r) >> 8);
    }
    return out;
}
} // namespace

TEST_F(Normalize, SumModeGivesEachPixelItsShare)
{
    MP_UI_SetHDRNormalizeMode(0);
    // Seven pixels, so the last three lie past a multiple of four.
    const std::vector<std::vector<uint16_t>> in = {{1, 1, 40000, 3, 65535, 12345, 777},
                                                   {1, 65535, 20000, 3, 65535, 54321, 1}};
    Maps m(7, 1, in);
    ASSERT_EQ(MP_UI_normalizeWeightmaps(&m.data, 0, 1, 1), 0);
    EXPECT_EQ(m.maps, SumRule(in));
    EXPECT_EQ(m.maps[0][0], 32768);
    EXPECT_EQ(m.maps[1][0], 32768);
    EXPECT_EQ(m.maps[0][1], 1);
    EXPECT_EQ(m.maps[1][1], 65535);

    // Three maps in slots 0, 4 and 32 (gaps between them), three rows of which only the middle one is
    // normalised.
    std::vector<std::vector<uint16_t>> three(3, std::vector<uint16_t>(5 * 3));
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < 15; ++p)
            three[i][p] = static_cast<uint16_t>(1 + (p * 7919 + i * 104729) % 65535);
    Maps t(5, 3, three, {0, 4, 32});
    ASSERT_EQ(MP_UI_normalizeWeightmaps(&t.data, 1, 2, 0), 0);
    std::vector<std::vector<uint16_t>> mid(3);
    for (int i = 0; i < 3; ++i)
        mid[i].assign(three[i].begin() + 5, three[i].begin() + 10);
    const auto expected = SumRule(mid);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(std::vector<uint16_t>(t.maps[i].begin(), t.maps[i].begin() + 5),
                  std::vector<uint16_t>(three[i].begin(), three[i].begin() + 5));
        EXPECT_EQ(std::vector<uint16_t>(t.maps[i].begin() + 5, t.maps[i].begin() + 10), expected[i]);
        EXPECT_EQ(std::vector<uint16_t>(t.maps[i].begin() + 10, t.maps[i].end()),
                  std::vector<uint16_t>(three[i].begin() + 10, three[i].end()));
    }
}

// Frames with pictures: a pixel at the noise floor (black, or dark with noise) keeps the least share of
// its weight, one above the floor all of it, one on the ramp its part, before the sum normalisation;
// where every frame lies on the floor the weights keep their proportions; the focus mode's
// strongest-wins rule sees no floor.
TEST_F(Normalize, WeightsOfPixelsAtTheNoiseFloorAreScaledDownBeforeTheSum)
{
    MP_UI_SetHDRNormalizeMode(0);
    // Grey levels of the dark frame's pixels: black, the floor's bottom, half way up its ramp, its top,
    // mid grey; a tinted pixel whose luminance is on the floor. The bright frame is mid grey throughout.
    const uint16_t mid = (MP::kNoiseFloorBottom + MP::kNoiseFloorTop) / 2;
    const std::array<std::array<uint16_t, 3>, 6> dark = {{{0, 0, 0},
                                                          {1311, 1311, 1311},
                                                          {mid, mid, mid},
                                                          {5243, 5243, 5243},
                                                          {30000, 30000, 30000},
                                                          {3000, 0, 3000}}};
    std::vector<uint16_t> darkPicture, brightPicture(6 * 3, 30000);
    for (const auto& p : dark)
        darkPicture.insert(darkPicture.end(), p.begin(), p.end());
    const std::vector<std::vector<uint16_t>> in = {std::vector<uint16_t>(6, 40000), std::vector<uint16_t>(6, 20000)};
    Maps m(6, 1, in);
    m.data.picture[0] = darkPicture.data();
    m.data.picture[1] = brightPicture.data();
    ASSERT_EQ(MP_UI_normalizeWeightmaps(&m.data, 0, 1, 1), 0);
    std::vector<std::vector<uint16_t>> scaled = in;
    const uint32_t factors[6] = {1024, 1024, (mid - 1311u) * 65536u / (5243u - 1311u), 65536, 65536, 1024};
    for (int x = 0; x < 6; ++x)
        scaled[0][x] = static_cast<uint16_t>((40000u * factors[x]) >> 16);
    EXPECT_EQ(m.maps, SumRule(scaled));
    EXPECT_LT(m.maps[0][0], 2048);             // black: the bright frame takes 97 %
    EXPECT_EQ(m.maps[0][4], SumRule(in)[0][4]); // above the floor: as without it

    // Both frames black: the proportions stay.
    std::vector<uint16_t> black(6 * 3, 0);
    Maps b(6, 1, in);
    b.data.picture[0] = black.data();
    b.data.picture[1] = black.data();
    ASSERT_EQ(MP_UI_normalizeWeightmaps(&b.data, 0, 1, 1), 0);
    for (int x = 0; x < 6; ++x)
        EXPECT_NEAR(static_cast<double>(b.maps[0][x]) / b.maps[1][x], 2.0, 0.01) << x;

    MP_UI_SetHDRNormalizeMode(1);
    Maps f(6, 1, in);
    f.data.picture[0] = black.data();
    f.data.picture[1] = brightPicture.data();
    ASSERT_EQ(MP_UI_normalizeWeightmaps(&f.data, 0, 1, 1), 0);
    EXPECT_EQ(f.maps[0], std::vector<uint16_t>(6, 65535));
}

// The sums' reciprocals eight pixels at a time against one at a time: widths around the lane count,
// two to nine maps, zero sums, lone weights and full weights, bit for bit.
TEST_F(Normalize, SumModeEightLanesMatchOneAtATime)
{
    if (!MP::CpuHasAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    MP_UI_SetHDRNormalizeMode(0);
    struct Case
    {
        int w, h, maps;
    } cases[] = {{1, 2, 2}, {7, 1, 3}, {8, 2, 2}, {9, 3, 5}, {17, 2, 9}, {31, 2, 4}};
    for (const Case& c : cases)
    {
        std::vector<std::vector<uint16_t>> in(c.maps, std::vector<uint16_t>(static_cast<size_t>(c.w) * c.h));
        for (int i = 0; i < c.maps; ++i)
            for (int p = 0; p < c.w * c.h; ++p)
            {
                const uint16_t edge[] = {0, 1, 65535, 65534, 2};
                in[i][p] = p % 4 == 0 ? edge[(p / 4 + i) % 5]
                                      : static_cast<uint16_t>((p * 7919 + i * 104729 + p * p * 31) % 65536);
            }
        for (int p = 2; p < c.w * c.h; p += 6)
            for (int i = 0; i < c.maps; ++i)
                in[i][p] = i == 0 ? 65535 : 0; // a lone full weight
        for (int p = 3; p < c.w * c.h; p += 5)
            for (int i = 0; i < c.maps; ++i)
                in[i][p] = 0; // a zero sum
        std::vector<std::vector<uint16_t>> out[2];
        for (int eight = 0; eight < 2; ++eight)
        {
            MP::SetFusionEightLanes(eight != 0);
            Maps m(c.w, c.h, in);
            ASSERT_EQ(MP_UI_normalizeWeightmaps(&m.data, 0, c.h, 1), 0);
            out[eight] = m.maps;
        }
        MP::SetFusionEightLanes(true);
        EXPECT_EQ(out[1], out[0]) << c.w << " x " << c.maps;
        // The pixel-by-pixel form is the rule, a lone full weight clamped to 65535.
        auto rule = SumRule(in);
        for (int p = 0; p < c.w * c.h; ++p)
        {
            int32_t sum = 0;
            for (int i = 0; i < c.maps; ++i)
                sum += in[i][p];
            for (int i = 0; i < c.maps; ++i)
                if (sum > 0 && ((in[i][p] * ((1 << 24) / sum)) >> 8) > 65535)
                    rule[i][p] = 65535;
        }
        EXPECT_EQ(out[0], rule) << c.w << " x " << c.maps;
    }
}

TEST_F(Normalize, SumModeNeverWrapsALoneWeight)
{
    MP_UI_SetHDRNormalizeMode(0);
    Maps m(2, 1, {{1, 0}, {0, 0}});
    ASSERT_EQ(MP_UI_normalizeWeightmaps(&m.data, 0, 1, 1), 0);
    EXPECT_EQ(m.maps[0][0], 65535);
    EXPECT_EQ(m.maps[1][0], 0);
    EXPECT_EQ(m.maps[0][1], 0);
}

TEST_F(Normalize, StrongestWins)
{
    MP_UI_SetHDRNormalizeMode(1);
    // Pixels: tie above 254, tie at 200, preferred stronger, preferred weaker, plus three more so the
    // row is not a multiple of four.
    const std::vector<uint16_t> first = {300, 200, 200, 100, 5000, 254, 9};
    const std::vector<uint16_t> last = {300, 200, 100, 200, 4999, 254, 10};
    struct Case
    {
        int preferFirst;
        std::vector<uint16_t> first, last;
    } cases[] = {
        {1, {65535, 65535, 65535, 0, 65535, 65535, 0}, {65535, 0, 0, 0, 0, 0, 0}},
        // Preferring the last map: the roles swap; pixel 2's strongest (200, first map) is no longer
        // preferred and lies below 255, so nobody keeps it.
        {0, {65535, 0, 0, 0, 65535, 0, 0}, {65535, 65535, 0, 65535, 0, 65535, 65535}},
    };
    for (const Case& c : cases)
    {
        Maps m(7, 1, {first, last});
        ASSERT_EQ(MP_UI_normalizeWeightmaps(&m.data, 0, 1, c.preferFirst), 0);
        EXPECT_EQ(m.maps[0], c.first) << c.preferFirst;
        EXPECT_EQ(m.maps[1], c.last) << c.preferFirst;
    }
}

TEST_F(Normalize, OneMapOrNoBufferLeavesMapsAlone)
{
    for (int mode : {0, 1})
    {
        MP_UI_SetHDRNormalizeMode(mode);
        const std::vector<uint16_t> in = {5, 600, 70000 % 65536, 1};
        Maps one(4, 1, {in}, {3});
        ASSERT_EQ(MP_UI_normalizeWeightmaps(&one.data, 0, 1, 1), 0);
        EXPECT_EQ(one.maps[0], in);

        MP::SetFusionAllocFailHook([](MP::FusionBuffer w, size_t)
                                   { return w == MP::FusionBuffer::WeightRow; });
        Maps two(4, 1, {in, in});
        EXPECT_EQ(MP_UI_normalizeWeightmaps(&two.data, 0, 1, 1), -1);
        EXPECT_EQ(two.maps[0], in);
        EXPECT_EQ(two.maps[1], in);
        MP::SetFusionAllocFailHook(nullptr);
    }
}

namespace
{
struct Lum
{
    std::vector<std::vector<uint16_t>> imgs;
    std::vector<uint16_t> result;
    MP_HDR_DATA data;
    Lum(int w, int h, const std::vector<std::pair<int, uint16_t>>& slotList) : result(w * h * 3, 0xABCD)
    {
        std::memset(&data, 0, sizeof(data));
        data.width = w;
        data.height = h;
        data.hdrpicture = result.data();
        imgs.reserve(slotList.size());
        for (const auto& s : slotList)
        {
            imgs.emplace_back(w * h * 3, s.second);
            data.picture[s.first] = imgs.back().data();
        }
    }
};

std::array<uint16_t, 3> RampEntry(int i)
{
    static const float k[6][3] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const float t = (float)i * (1.0f / 256.0f) * 5.0f;
    const int j = (int)std::floor(t);
    const float f = t - (float)j;
    std::array<uint16_t, 3> e;
    for (int c = 0; c < 3; ++c)
        e[c] = (uint16_t)(((1.0f - f) * k[j][c] + f * k[j + 1][c]) * 65535.0f);
    return e;
}
} // namespace

TEST_F(Normalize, HeatMapRamp)
{
    struct Case
    {
        std::vector<std::pair<int, uint16_t>> slotList;
        int entry;
    } cases[] = {
        {{{0, 32768}}, 128},
        {{{0, 65535}, {1, 65535}, {2, 65535}}, 255},
        {{{0, 0}, {1, 65535}}, 127},     // s = 196605, trunc(s / 3) >> 8 = 255, c = 32768
        {{{2, 32768}, {7, 32768}}, 128}, // set slots after gaps
    };
    for (const Case& c : cases)
    {
        Lum l(5, 2, c.slotList);
        ASSERT_EQ(MP_UI_calcHDRLuminanceMap(&l.data, 0, 2), 0);
        const auto e = RampEntry(c.entry);
        for (int p = 0; p < 10; ++p)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(l.result[3 * p + ch], e[ch]) << c.entry;
    }
    EXPECT_EQ(RampEntry(128), (std::array<uint16_t, 3>{0, 65535, 32767}));

    Lum none(5, 2, {});
    EXPECT_EQ(MP_UI_calcHDRLuminanceMap(&none.data, 0, 2), 0);
    EXPECT_EQ(none.result, std::vector<uint16_t>(30, 0xABCD));
}

TEST_F(Normalize, DepthMapOfTheStrongestExposure)
{
    // Three exposures over four pixels; raw manual weights count twice.
    fusiontest::Bracket b = fusiontest::Render(4, 1, 3);
    b.wmap = {{100, 500, 300, 10}, {200, 500, 300, 10}, {300, 400, 300, 10}};
    b.mmap = {{0, 0, 0, 100}, {0, 0, 0, 0}, {-1, 100, 0, 0}};
    b.bind();
    std::vector<uint16_t> depth(4, 0xABCD);
    b.data.depthmap = depth.data();
    const float q = (1.0f / 2.0f) * 65535.0f;
    // Winners: exposure 2 (298 against 200 and 100), 2 (700), 0 (a tie goes to the lower index) and 0
    // (10 + 200), each recomputed from the rule.
    int expected[4];
    for (int x = 0; x < 4; ++x)
    {
        int j = 2, d = b.wmap[2][x] + 2 * b.mmap[2][x];
        for (int k = 1; k >= 0; --k)
            if (b.wmap[k][x] + 2 * b.mmap[k][x] >= d)
            {
                j = k;
                d = b.wmap[k][x] + 2 * b.mmap[k][x];
            }
        expected[x] = (int)((float)(2 - j) * q);
    }
    ASSERT_EQ(MP_UI_calcDepthMapFusion(&b.data, 0, 1, 0), 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(depth[x], expected[x]) << x;
    EXPECT_EQ(depth[2], 65535); // the darkest exposure wins the tie
    ASSERT_EQ(MP_UI_calcDepthMapFusion(&b.data, 0, 1, 1), 0);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(depth[x], 65535 - expected[x]) << x;

    fusiontest::Bracket one = fusiontest::Render(3, 2, 1);
    std::vector<uint16_t> d1(6, 0xABCD);
    one.data.depthmap = d1.data();
    ASSERT_EQ(MP_UI_calcDepthMapFusion(&one.data, 0, 2, 0), 0);
    EXPECT_EQ(d1, std::vector<uint16_t>(6, 0));
    ASSERT_EQ(MP_UI_calcDepthMapFusion(&one.data, 0, 2, 1), 0);
    EXPECT_EQ(d1, std::vector<uint16_t>(6, 65535));

    std::vector<uint16_t> d2(6, 0xABCD);
    one.data.depthmap = d2.data();
    MP::SetFusionAllocFailHook([](MP::FusionBuffer w, size_t) { return w == MP::FusionBuffer::WeightRow; });
    EXPECT_EQ(MP_UI_calcDepthMapFusion(&one.data, 0, 2, 0), -1);
    EXPECT_EQ(d2, std::vector<uint16_t>(6, 0xABCD));
    MP::SetFusionAllocFailHook(nullptr);
    one.data.depthmap = nullptr;
    EXPECT_EQ(MP_UI_calcDepthMapFusion(&one.data, 0, 2, 0), -1);
}
