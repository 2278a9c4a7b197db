// Stroke and dab painting ("Pinselstriche", "Abstrakte Malerei"): bit for bit against layers and
// passes written from their rules over sizes, settings and thread counts; the generator's course; the
// relief run by hand; missing or malformed stroke textures, failed allocations, cancel and presets.
#include "artwork_painting_support.h"
#include "sampling/MP_blur.h"

namespace artwork_dabs_test
{
using namespace ftest;
using namespace painttest;

namespace
{
// Fixture with two stroke textures of different shape in the first two slots and a last slot that
// is kept empty. The type slider reaches them as 0, 1/31 and 1 through int(31 * type + 0.05).
class ArtworkDabs : public FilterTest
{
protected:
    void SetUp() override
    {
        // The base class has to come first, since the engine start empties the texture slots.
        FilterTest::SetUp();
        RegisterStroke(kStrokeSlot, 64, 64, 1);
        RegisterStroke(kStrokeSlot + 1, 48, 32, 2);
        MP_UI_FreeTextureData(kStrokeSlot + 31);
    }
    void TearDown() override
    {
        MP_UI_FreeTextureData(kStrokeSlot);
        MP_UI_FreeTextureData(kStrokeSlot + 1);
        MP_UI_FreeTextureData(kStrokeSlot + 31);
        FilterTest::TearDown();
    }
};

// Calls the kernel through its function pointer and hands back its return code unchecked, so that
// failure tests can look at it. Both 6s are bytes per pixel: three 16-bit samples.
int RunDirect(MP_KernelFunction* f, Image& src, Image& dst, int w, int h, MP_Params* P)
{
    return f(static_cast<unsigned>(w), static_cast<unsigned>(h), src.data(), dst.data(), 6, 6, P);
}

// A view of the texels in the slot, without ownership: fetch it again after the slot is freed or
// refilled.
StrokeTexture Slot(int slot)
{
    return {static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot)), MP_UI_GetTextureSizeX(slot),
            MP_UI_GetTextureSizeY(slot)};
}

// The relief test passes the same 0.6 and 0.4 to WaxByHand as literals, so a change here has to be
// made there too.
ParamsPtr BrushParams(float type, float layers, float size, float opacity, float random, float relief)
{
    ParamsPtr P = MakeParams(5);
    Sliders(P.get(), {type, layers, size, opacity, random, relief});
    P->p[6][0] = 0.6f;
    P->p[6][1] = 0.4f;
    return P;
}

// Passes of colour spreading written from the rule, over a key plane blurred by the single-thread blur.
Image RefPointilize(const Image& src, int w, int h, const MP_Params* P, float pinsel, float glaettung)
{
    // Pass count from 1 to 50: 0.17 gives int(9.33) = 9.
    const int n = static_cast<int>(pinsel * 49.0f + 1.0f);
    // The share of its own colour a pixel keeps per pass, out of 256. The factor 0.98 holds it to
    // 250 at most, so a stronger neighbour still gets at least 6/256.
    const int g = static_cast<int>(256.0f * (0.98f * std::pow(glaettung, 0.9f)));
    const int wr = static_cast<int>(16384.0f * P->lumr), wg = static_cast<int>(16384.0f * P->lumg),
              wb = static_cast<int>(16384.0f * P->lumb);
    std::vector<uint16_t> key(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i)
    {
        const int R = src[i * 3], G = src[i * 3 + 1], B = src[i * 3 + 2];
        // Half the luminance plus half the gap between the largest and smallest channel. With
        // weights that sum to 1 each half is at most 32767, so the key fits 16 bits. Bright and
        // saturated pixels win.
        key[i] = static_cast<uint16_t>(((G * wg + R * wr + B * wb) >> 15) +
                                       ((std::max({R, G, B}) - std::min({R, G, B})) >> 1));
    }
    // The keys are blurred once, before the passes, and stay fixed while the colours move; each
    // pass therefore picks the same neighbours.
    EXPECT_EQ(MP_BlurUnsignedShortBufferKernelSize(2, 2, w, h, key.data(), key.data(), 2, 2), 0);
    // A pass reads only cur and writes only next, so the order in which pixels are visited cannot
    // matter. After the swap cur holds the newest picture, whether the number of passes is odd or
    // even.
    Image cur = src, next(src.size());
    for (int pass = 0; pass < n; ++pass)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const int at = y * w + x;
                // Border pixels lack a full ring of neighbours and keep their colour through all
                // passes, though inner pixels may still take colour from them.
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                {
                    for (int c = 0; c < 3; ++c)
                        next[at * 3 + c] = cur[at * 3 + c];
                    continue;
                }
                // Starting from the pixel itself with a strict comparison means that equal keys
                // change nothing; among equally strong neighbours the first in this list wins.
                int best = at;
                const int cand[8] = {at - w - 1, at - w,     at - w + 1, at - 1,
                                     at + 1,     at + w - 1, at + w,     at + w + 1};
                for (int q : cand)
                    if (key[q] > key[best])
                        best = q;
                // Two equal colours come out unchanged, as the weights sum to exactly 256. With g
                // = 250, 30000 beside 60000 gives 7860000 >> 8 = 30703.
                for (int c = 0; c < 3; ++c)
                    next[at * 3 + c] = static_cast<unsigned short>(
                        (g * cur[at * 3 + c] + (256 - g) * cur[best * 3 + c]) >> 8);
            }
        std::swap(cur, next);
    }
    return cur;
}
} // namespace

// ---- "Pinselstriche" ------------------------------------------------------------------------------------

TEST_F(ArtworkDabs, StrokesEqualTheLayerRuleAndLeaveTheGeneratorWhereItShould)
{
    struct Case
    {
        int w, h;
        float type, layers, size, opacity, random;
    };
    // Size 0: half-size 1 on every layer; slot 441 is 48 x 32; opacity 1 paints the stroke colour.
    const Case cases[] = {
        {37, 23, 0.0f, 0.0f, 0.05f, 0.6f, 0.5f},          {37, 23, 0.0f, 0.05f, 0.0f, 0.6f, 0.0f},
        {23, 37, 1.0f / 31.0f, 0.0f, 0.1f, 1.0f, 0.003f}, {1, 9, 0.0f, 0.0f, 0.02f, 0.5f, 0.01f},
        {9, 1, 1.0f / 31.0f, 0.0f, 0.03f, 0.3f, 0.2f},    {50, 6, 0.0f, 0.0f, 0.3f, 0.8f, 0.7f},
    };
    for (const Case& c : cases)
        for (int threads : {1, 3, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            const Image src = Noise(c.w, c.h, static_cast<unsigned>(c.w * 5 + c.h));
            ParamsPtr P = BrushParams(c.type, c.layers, c.size, c.opacity, c.random, 0.0f);
            Image in = src, out(src.size(), 7);
            // RefStrokes is not told about this 99, so a match shows that the kernel's strokes do
            // not depend on the caller's seed.
            MP_UI_SetRandomSeed(99);
            ASSERT_EQ(RunDirect(MP_calcPixelPaintbrush, in, out, c.w, c.h, P.get()), 0);
            uint32_t state = 0;
            const int slot = kStrokeSlot + static_cast<int>(31.0f * c.type + 0.05f);
            const Image expected =
                RefStrokes(src, c.w, c.h, Slot(slot), c.layers, c.size, c.opacity, c.random, &state);
            EXPECT_EQ(out, expected) << c.w << "x" << c.h << " size " << c.size << " threads " << threads;
            // Comparing the generator's final state also catches a wrong number of draws that
            // happens to leave the picture unchanged.
            EXPECT_EQ(static_cast<uint32_t>(MP_UI_GetRandomSeed()), state) << "generator after the run";
            // Guards against a match in which neither side painted anything.
            EXPECT_NE(out, src);
        }
}

TEST_F(ArtworkDabs, StrokesAreTheSameWhateverRanBefore)
{
    const int w = 30, h = 20;
    const Image src = Noise(w, h, 3);
    Image first;
    // Three histories: seed 0 without a draw, 7919 with one draw, and 7919000 with a thousand. The
    // first result is the yardstick for the other two.
    for (int before : {0, 1, 1000})
    {
        MP_UI_SetRandomSeed(before * 7919);
        for (int i = 0; i < before; ++i)
            MP_rand();
        ParamsPtr P = BrushParams(0.0f, 0.0f, 0.05f, 0.6f, 0.4f, 0.0f);
        Image in = src, out(src.size());
        ASSERT_EQ(RunDirect(MP_calcPixelPaintbrush, in, out, w, h, P.get()), 0);
        if (first.empty())
            first = out;
        EXPECT_EQ(out, first) << before << " draws before";
    }
}

TEST_F(ArtworkDabs, OpacityZeroWithoutReliefIsTheSource)
{
    const int w = 33, h = 21;
    const Image src = Noise(w, h, 12);
    // At opacity 0 the strokes add nothing, so a difference could only come from the relief. The
    // value 0.01 sits exactly on the threshold and must still count as off.
    for (float relief : {0.0f, 0.01f})
    {
        ParamsPtr P = BrushParams(0.0f, 0.0f, 0.08f, 0.0f, 0.5f, relief);
        Image in = src, out(src.size(), 1);
        ASSERT_EQ(RunDirect(MP_calcPixelPaintbrush, in, out, w, h, P.get()), 0);
        EXPECT_EQ(out, src) << "relief " << relief;
    }
}

TEST_F(ArtworkDabs, ReliefAboveOnePercentEmbossesTheStrokes)
{
    const int w = 33, h = 21;
    const Image src = Noise(w, h, 13);
    for (int pano : {0, 1})
        for (float relief : {0.02f, 1.0f})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = BrushParams(0.0f, 0.0f, 0.06f, 0.7f, 0.1f, relief);
            // Kept for the byte comparison at the end: the kernel has to hand back the caller's
            // settings unchanged, even after running the relief.
            const ParamsPtr before = CopyParams(P.get());
            Image in = src, out(src.size());
            ASSERT_EQ(RunDirect(MP_calcPixelPaintbrush, in, out, w, h, P.get()), 0);
            uint32_t state;
            Image expected = RefStrokes(src, w, h, Slot(kStrokeSlot), 0.0f, 0.06f, 0.7f, 0.1f, &state);
            // The relief works on the finished strokes, so it follows RefStrokes and changes
            // expected in place. It runs under the same panorama mode as the kernel did.
            WaxByHand(expected, w, h, P.get(), 0.1f, 0.6f, 0.4f);
            EXPECT_EQ(out, expected) << "pano " << pano << " relief " << relief;
            EXPECT_EQ(std::memcmp(before.get(), P.get(), sizeof(MP_Params)), 0);
        }
}

TEST_F(ArtworkDabs, MissingOrMalformedStrokeTextureFailsWithDestUntouched)
{
    const int w = 12, h = 9;
    const Image src = Noise(w, h, 2);
    // Slot 471: empty; slot 441 replaced by 8-bit texels of the same size in bytes per row.
    for (int which : {0, 1})
    {
        // Type 1 gives int(31.05) = 31, the slot that the fixture leaves empty.
        float type = 1.0f;
        if (which == 1)
        {
            type = 1.0f / 31.0f;
            void* texels = std::calloc(48 * 32, 3);
            MP_UI_FreeTextureData(kStrokeSlot + 1);
            MP_UI_SetTextureData(kStrokeSlot + 1, 48, 32, texels, 3);
        }
        ParamsPtr P = BrushParams(type, 0.0f, 0.1f, 0.6f, 0.5f, 0.5f);
        Image in = src, out(src.size(), 777);
        const Image before = out;
        EXPECT_EQ(RunDirect(MP_calcPixelPaintbrush, in, out, w, h, P.get()), -1) << which;
        EXPECT_EQ(out, before) << which;
        // With source and destination in one buffer, the texture has to be checked before the
        // first write, or the failure would cost the caller the picture.
        Image inPlace = src;
        EXPECT_EQ(RunKernel("MP_calcPixelPaintbrush", inPlace, inPlace, w, h, P.get()), -1) << which;
        EXPECT_EQ(inPlace, src) << which;
    }
}

// ---- "Abstrakte Malerei" --------------------------------------------------------------------------------

TEST_F(ArtworkDabs, SpreadingEqualsThePassRule)
{
    struct Case
    {
        int w, h;
        float pinsel, glaettung;
    };
    // 1 pass, 2 passes (ends in A), 9 and 50; widths and heights 1 and 2 (all border); soft and hard.
    const Case cases[] = {{29, 19, 0.0f, 0.0f},  {29, 19, 1.0f / 49.0f + 1e-4f, 0.0f},
                          {29, 19, 0.17f, 0.4f}, {17, 23, 1.0f, 1.0f},
                          {2, 9, 0.3f, 0.0f},    {9, 2, 0.3f, 0.0f},
                          {1, 6, 0.2f, 0.5f},    {6, 1, 0.2f, 0.5f},
                          {3, 3, 0.1f, 0.0f}};
    for (const Case& c : cases)
        for (int threads : {1, 2, 8})
        {
            MP_UI_SetIdealThreadCount(threads);
            const Image src = Patchy(c.w, c.h, static_cast<unsigned>(c.w + c.h * 3));
            ParamsPtr P = MakeParams();
            Sliders(P.get(), {c.pinsel, c.glaettung});
            // Filled with 5, so samples that no thread wrote show up in the comparison.
            Image in = src, out(src.size(), 5);
            ASSERT_EQ(RunDirect(MP_calcPixelPointilize, in, out, c.w, c.h, P.get()), 0);
            EXPECT_EQ(out, RefPointilize(src, c.w, c.h, P.get(), c.pinsel, c.glaettung))
                << c.w << "x" << c.h << " pinsel " << c.pinsel << " threads " << threads;
            // No pixel here has a full ring of neighbours, so whatever the number of passes the
            // source must come back. This is checked apart from the reference, which has its own
            // border rule.
            if (c.w <= 2 || c.h <= 2)
            {
                EXPECT_EQ(out, src);
            }
        }
}

TEST_F(ArtworkDabs, SpreadingTakesTheStrongestKeyAndKeepsTies)
{
    // Swapping red and blue keeps the key when their weights are equal: a checkerboard of such pairs
    // has one key everywhere, so every pixel keeps itself (ties keep the first candidate).
    const int w = 9, h = 7;
    Image board(static_cast<size_t>(w) * h * 3);
    for (int i = 0; i < w * h; ++i)
    {
        const bool odd = ((i % w) + (i / w)) % 2 != 0;
        board[i * 3] = odd ? 40000 : 10000;
        board[i * 3 + 1] = 20000;
        board[i * 3 + 2] = odd ? 10000 : 40000;
    }
    // With these weights both colours of the board have the key 11250 + 15000 = 26250: the
    // luminance half is the same because red and blue count alike, the other half because the
    // channel gap is 30000 either way.
    ParamsPtr P = MakeParams();
    P->lumr = 0.25f;
    P->lumg = 0.5f;
    P->lumb = 0.25f;
    Image in = board, out(board.size());
    ASSERT_EQ(RunDirect(MP_calcPixelPointilize, in, out, w, h, P.get()), 0);
    EXPECT_EQ(out, board);

    // One saturated pixel in grey: one hard pass gives its 3 x 3 neighbourhood its colour outright; at
    // "Glättung" 1 every neighbour keeps 250/256 of its own.
    Image spot = Constant(w, h, 30000, 30000, 30000);
    // The spot lies at column 4 of row 3, the middle of the 9 x 7 picture, so its eight neighbours
    // are all inner pixels.
    const int c = 3 * w + 4;
    spot[c * 3] = 60000;
    spot[c * 3 + 1] = 5000;
    spot[c * 3 + 2] = 9000;
    for (float g : {0.0f, 1.0f})
    {
        // Fresh settings, which drop the equal weights of the checkerboard. Slider 0 means one
        // pass, so the spot's colour travels one pixel only.
        P = MakeParams();
        Sliders(P.get(), {0.0f, g});
        in = spot;
        ASSERT_EQ(RunDirect(MP_calcPixelPointilize, in, out, w, h, P.get()), 0);
        const int own = g == 0.0f ? 0 : 250;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int at = c + dy * w + dx;
                for (int ch = 0; ch < 3; ++ch)
                {
                    const int self = spot[at * 3 + ch], pick = spot[c * 3 + ch];
                    // At g = 1 a neighbour's red becomes (250 * 30000 + 6 * 60000) >> 8 = 30703.
                    // For the spot itself self and pick are equal, so the same formula leaves it
                    // alone.
                    EXPECT_EQ(out[at * 3 + ch], (own * self + (256 - own) * pick) >> 8) << dx << "," << dy;
                }
            }
        EXPECT_EQ(out[0], 30000);
    }
}

// ---- both ------------------------------------------------------------------------------------------------

TEST_F(ArtworkDabs, FailedAllocationReturnsMinusOneWithDestUntouched)
{
    const int w = 16, h = 11;
    const Image src = Noise(w, h, 6);
    struct Case
    {
        MP_KernelFunction* f;
        int failing; // allocations whose failure fails the filter
    };
    // Strokes: canvas, jitter table, index caches (then the relief's plane, whose failure is not
    // checked); spreading: key plane and two pictures.
    const Case cases[] = {{MP_calcPixelPaintbrush, 3}, {MP_calcPixelPointilize, 3}};
    for (const Case& c : cases)
    {
        int failures = 0;
        // Fails one allocation after the other until a run succeeds; the number of refused runs
        // before that is the number of allocations the kernel checks. For the strokes the run with
        // at = 3 already succeeds, although the relief has lost its plane.
        for (int at = 0; at < 8; ++at)
        {
            // The spreading reads only the first two of these sliders, here one hard pass.
            ParamsPtr P = BrushParams(0.0f, 0.0f, 0.05f, 0.6f, 0.5f, 0.5f);
            Image in = src, out(src.size(), 4321);
            const Image before = out;
            MP::SetFilterAllocFailure(at);
            const int rc = RunDirect(c.f, in, out, w, h, P.get());
            MP::SetFilterAllocFailure(-1);
            if (rc == 0)
            {
                EXPECT_NE(out, before);
                break;
            }
            ++failures;
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(out, before) << "allocation " << at;
        }
        EXPECT_EQ(failures, c.failing);
    }
}

TEST_F(ArtworkDabs, CancelledRunLeavesDestAsItWas)
{
    const int w = 16, h = 11;
    const Image src = Noise(w, h, 9);
    for (MP_KernelFunction* f : {MP_calcPixelPaintbrush, MP_calcPixelPointilize})
    {
        ParamsPtr P = BrushParams(0.0f, 0.0f, 0.05f, 0.6f, 0.5f, 0.5f);
        Image in = src, out(src.size(), 2468);
        const Image before = out;
        // The request is already set when the kernel starts and is cleared right after, so that it
        // cannot stop later runs. A cancelled run reports 0, not the -1 of a failure.
        MP_UI_SetIsCalculatingCancelRequest(1);
        const int rc = RunDirect(f, in, out, w, h, P.get());
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(out, before);
    }
}

TEST_F(ArtworkDabs, PresetValuesOutsideTheirRangeAreClamped)
{
    const int w = 14, h = 10;
    const Image src = Patchy(w, h, 1);
    struct Case
    {
        MP_KernelFunction* f;
        float wild[6];
        float tame[6];
        float psf;
    };
    // NaN fails every ordered comparison, so a limit built only from less-than tests might let it
    // through to an integer conversion.
    const float nan = std::nanf("");
    const Case cases[] = {
        // 50 passes at most; a NaN softness counts as 0.
        {MP_calcPixelPointilize, {1.0e9f, nan}, {1.0f, 0.0f}, 20.0f},
        // 100 layers and 1000 reseeds at most; a negative slot row picks the first slot.
        {MP_calcPixelPaintbrush,
         {-3.0f, 1.0e30f, 0.01f, 2.0f, 1.0e9f, 0.0f},
         {0.0f, 1.0f, 0.01f, 1.0f, 1.0f, 0.0f},
         1.0f},
        {MP_calcPixelPaintbrush, {nan, nan, nan, nan, nan, nan}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 1.0f},
    };
    for (const Case& c : cases)
    {
        ParamsPtr W = MakeParams(5), T = MakeParams(5);
        // Written field by field to cover all six sliders; the spreading case names two values,
        // and the language fills the rest with 0.
        for (int i = 0; i < 6; ++i)
        {
            W->p[i][0] = c.wild[i];
            T->p[i][0] = c.tame[i];
        }
        // Only the wild run gets the scale, so equality also shows that a factor of 20 does not
        // carry the passes beyond their limit.
        W->previewscalingfactor = c.psf;
        // The different fills make a sample that neither run wrote count as a difference.
        Image in = src, a(src.size(), 1), b(src.size(), 2);
        ASSERT_EQ(RunDirect(c.f, in, a, w, h, W.get()), 0);
        ASSERT_EQ(RunDirect(c.f, in, b, w, h, T.get()), 0);
        EXPECT_EQ(a, b);
    }
}

TEST_F(ArtworkDabs, SameBytesEverywhere)
{
    const Driver drivers[] = {
        {"MP_calcPixelPaintbrush",
         [](MP_Params* P) {
             Sliders(P, {0.0f, 0.0f, 0.04f, 0.6f, 0.2f, 0.5f});
         }},
        {"MP_calcPixelPointilize",
         [](MP_Params* P) {
             Sliders(P, {0.1f, 0.3f});
         }},
    };
    // From a single pixel upwards, including shapes that are all border for the spreading.
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {23, 17}};
    ExpectSameBytesEverywhere(drivers, shapes);
}

TEST_F(ArtworkDabs, ProgressFollowsLayersAndPasses)
{
    const int w = 12, h = 8;
    const Image src = Noise(w, h, 4);
    // Puts the filter's span at 0.1 to 0.9, so posts that ignored the start or the length would
    // miss the expected values.
    MP::_category = 2;
    MP::_progressstart = 0.1f;
    MP::_progressdelta = 0.8f;
    // 18 passes: posts after passes 0, 8 and 16, then the end of the span.
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {17.0f / 49.0f + 1e-4f, 0.0f});
    Image in = src, out(src.size());
    ASSERT_EQ(RunDirect(MP_calcPixelPointilize, in, out, w, h, P.get()), 0);
    std::vector<float> expected;
    // Passes share 0.9 of the span, 0.04 each: the posts are 0.14, 0.46 and 0.78, and the closing
    // one is 0.9.
    for (int i : {0, 8, 16})
        expected.push_back(0.1f + static_cast<float>(i + 1) * 0.9f / 18.0f * 0.8f);
    expected.push_back(0.1f + 0.8f);
    // An assertion, because the loop below indexes the posts by the expected count.
    ASSERT_EQ(Posts().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_FLOAT_EQ(Posts()[i].value, expected[i]) << "spreading post " << i;
        EXPECT_EQ(Posts()[i].category, 2u);
    }

    // 9 layers: posts after layers 1, 5 and 9; no relief.
    Posts().clear();
    P = BrushParams(0.0f, 4.0f / 95.0f + 1e-4f, 0.02f, 0.5f, 0.0f, 0.0f);
    ASSERT_EQ(RunDirect(MP_calcPixelPaintbrush, in, out, w, h, P.get()), 0);
    expected.clear();
    // The layers also share 0.9 of the span, giving 0.18, 0.5 and 0.82. Without relief no closing
    // post follows, unlike in the spreading.
    for (int v : {1, 5, 9})
        expected.push_back(0.1f + static_cast<float>(v) / 9.0f * 0.9f * 0.8f);
    ASSERT_EQ(Posts().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(Posts()[i].value, expected[i]) << "stroke post " << i;
}
} // namespace artwork_dabs_test
