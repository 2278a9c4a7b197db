// Fire and smoke: both drivers by name (thread counts, in place and apart, allocation failures, flat
// pictures, timing lines), the fire streak walk in fixed point and in float against a reference written
// from the walk's rules, the smoke start pattern and empty one-step streaks, and the eddy frequencies.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "filter_support.h"
#include "filters/artwork/MP_filter_fire.h"
#include "filters/glow/MP_filter_glow.h"
#include "kernels/MP_kernels.h"

namespace artwork_fire_smoke_test
{
using namespace ftest;

namespace
{
// Checks the fire and smoke drivers on two levels. Whole runs by name cover equal bytes, failures,
// timing lines, progress and preset limits, with parameters from FireSetup or SmokeSetup. Below
// that, the streak tasks run directly on small hand-made frames, and their integer deposit cells
// must equal a walk written out step by step in the test. Frames are the picture turned, so
// picture width becomes frame rows. Failure switches, thread count and progress fields are global,
// so a test sets the ones it depends on itself.
class FireSmoke : public FilterTest
{
protected:
    void TearDown() override
    {
        // Also reached when a test ends early, so a blur failure left switched on cannot spill
        // into the next test.
        MP::SetGlowBlurFailure(false);
        FilterTest::TearDown();
    }
};

void FireSetup(MP_Params* P)
{
    // Seven slider rows for either effect. Row 3 is the one AuraZeroKeepsTheSharpGlow sets to 0;
    // row 6 is the smoke's variation.
    Sliders(P, {0.3f, 0.5f, 0.6f, 0.7f, 0.8f, 0.5f, 0.0f});
    P->p[7][2] = 0.7f;
    P->p[7][3] = 0.22f;
    P->p[7][4] = 0.05f;
    P->previewscalingfactor = 0.08f;
    MP_setKernelSuperquadricTable(2, P);
}

void SmokeSetup(MP_Params* P)
{
    Sliders(P, {0.3f, 0.5f, 0.9f, 0.3f, 0.4f, 0.7f, 0.2f});
    P->p[7][2] = 0.1f;
    P->p[7][3] = 0.2f;
    P->p[7][4] = 0.1f;
    P->previewscalingfactor = 0.08f;
    MP_setKernelSuperquadricTable(2, P);
}

// The order matters: the allocation test takes entry 0 as fire and entry 1 as smoke.
const Driver kDrivers[] = {{"MP_calcPixelFire", FireSetup}, {"MP_calcPixelSmoke", SmokeSetup}};

TEST_F(FireSmoke, SameBytesAtEveryThreadCountInPlaceAndApart)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {5, 5}, {64, 3}, {23, 41}};
    ExpectSameBytesEverywhere(kDrivers, shapes);
}

// Every allocation through the hook failed in turn (block, reduced image, pre-pass plane, luminance
// plane, gradient field, deposit cells, then the driver's own): -1 with dest untouched and the source
// intact. The smoke's eddy table (index 7) is the one it can do without: the same bytes come out.
TEST_F(FireSmoke, EveryAllocationFailureLeavesDestAndSource)
{
    const int w = 19, h = 13;
    const struct
    {
        const Driver& d;
        // Ten entries for nine allocations: index 9 is never reached, so its 0 proves that there
        // is no tenth. A new allocation in a driver shifts the indices after it and needs a new
        // entry here.
        std::vector<int> rc; // per failing index 0, 1, ...
    } cases[] = {
        {kDrivers[0], {-1, -1, -1, -1, -1, -1, -1, -1, -1, 0}},
        {kDrivers[1], {-1, -1, -1, -1, -1, -1, -1, 0, -1, 0}},
    };
    for (const auto& c : cases)
        for (bool inPlace : {false, true})
        {
            const char* name = c.d.name;
            const Image input = Noise(w, h, 3);
            ParamsPtr P0 = MakeParams();
            c.d.setup(P0.get());
            // Result of a run without failures, in separate buffers. The runs that survive their
            // failing index must reproduce it, both in place and apart.
            Image expect = input;
            {
                ParamsPtr P = CopyParams(P0.get());
                Image src = input;
                ASSERT_EQ(RunKernel(name, src, expect, w, h, P.get()), 0) << name;
            }
            // Without this check a driver that merely copied its source would pass the comparisons
            // below.
            ASSERT_NE(expect, input) << name << " did nothing";
            for (size_t index = 0; index < c.rc.size(); ++index)
            {
                ParamsPtr P = CopyParams(P0.get());
                Image src = input, dst(input.size(), 4242);
                // In place, out is the source itself, so the comparison with before covers source
                // and dest at once; the extra source check is needed only for separate buffers.
                Image& out = inPlace ? src : dst;
                const Image before = out;
                MP::SetFilterAllocFailure(static_cast<int>(index));
                const int rc = RunKernel(name, src, out, w, h, P.get());
                MP::SetFilterAllocFailure(-1);
                EXPECT_EQ(rc, c.rc[index]) << name << " index " << index;
                if (rc == 0)
                {
                    // A skipped eddy table must not alter the picture, so losing that memory may
                    // cost time but not a single bit.
                    EXPECT_EQ(out, expect) << name << " index " << index;
                    continue;
                }
                EXPECT_EQ(out, before) << name << " wrote dest at failure " << index;
                if (!inPlace)
                {
                    EXPECT_EQ(src, input) << name << " wrote its source at failure " << index;
                }
            }
        }
}

TEST_F(FireSmoke, GradientBlurWithoutMemoryIsAFailure)
{
    for (const Driver& d : kDrivers)
    {
        ParamsPtr P = MakeParams();
        d.setup(P.get());
        Image src = Noise(11, 9), dst(src.size(), 77);
        const Image input = src, before = dst;
        // The blur has a switch of its own, apart from the allocation index, so this failure needs
        // no position in the list of allocations.
        MP::SetGlowBlurFailure(true);
        EXPECT_EQ(RunKernel(d.name, src, dst, 11, 9, P.get()), -1) << d.name;
        MP::SetGlowBlurFailure(false);
        EXPECT_EQ(dst, before) << d.name;
        EXPECT_EQ(src, input) << d.name;
    }
}

// A flat picture starts no streak: fire merges a zero glow (s + 0), smoke a zero density (m = 1).
TEST_F(FireSmoke, FlatPictureComesBackWithinOneLevel)
{
    for (const Driver& d : kDrivers)
        for (int threads : {1, 4})
        {
            MP_UI_SetIdealThreadCount(threads);
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            // Equal pixels give no contrast and so no streaks. The one level allowed is for the
            // trip through float and back.
            const Image input = Constant(30, 20, 40000, 21000, 9000);
            Image src = input, dst(input.size());
            ASSERT_EQ(RunKernel(d.name, src, dst, 30, 20, P.get()), 0);
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_LE(std::abs(static_cast<int>(dst[i]) - static_cast<int>(input[i])), 1)
                    << d.name << " " << i;
        }
}

// Splits at line feeds only, so the carriage return stays at the end of each line, where
// TimingLine looks for it.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// "%8.2f ms <text>\r", with "%f" for a trailing '#'.
bool TimingLine(const std::string& line, const std::string& text)
{
    // A width of 8 puts the unit at position 8 or later: in "    1.25 ms soften\r" it is found at
    // exactly 8. The npos test comes first, so back() is not called on an empty line.
    const size_t ms = line.find(" ms ");
    if (ms == std::string::npos || ms < 8 || line.back() != '\r')
        return false;
    // A point third from the end means two decimals; apart from that only digits and padding
    // blanks may appear.
    const std::string time = line.substr(0, ms);
    if (time.size() < 4 || time[time.size() - 3] != '.' ||
        time.find_first_not_of(" 0123456789.") != std::string::npos)
        return false;
    // Drops the four characters of the unit and the final carriage return: a line of 19 characters
    // with the unit at 8 leaves 19 - 8 - 5 = 6, the length of "soften".
    const std::string rest = line.substr(ms + 4, line.size() - ms - 5);
    if (text.back() != '#')
        return rest == text;
    const std::string head = text.substr(0, text.size() - 1);
    if (rest.compare(0, head.size(), head) != 0)
        return false;
    const std::string value = rest.substr(head.size());
    // Six decimals plus the point make 7 characters, as in "1.250000". A sign, "nan" or "inf"
    // fails the test for digits.
    const size_t dot = value.find('.');
    return dot != std::string::npos && value.size() - dot == 7 &&
           value.find_first_not_of("0123456789.") == std::string::npos;
}

TEST_F(FireSmoke, TimingLinesInOrder)
{
    // Both effects print these four lines first; the tail of each case follows them.
    const std::vector<std::string> head = {"reduce LocalContrast", "create tables", "create gradient data",
                                           "smooth gradient data"};
    const struct
    {
        const char* name;
        int w, h;
        float psf;
        std::vector<std::string> tail;
    } cases[] = {
        {"MP_calcPixelFire",
         20,
         15,
         0.08f,
         {"create random vector field", "Rotate Buffer", "calc streaks", "rotate Back", "normalize glow - #",
          "merge base", "soften", "merge"}},
        // w + h < 5 at psf 1: B = 0, no softening and no second merge.
        {"MP_calcPixelFire",
         2,
         2,
         1.0f,
         {"create random vector field", "Rotate Buffer", "calc streaks", "rotate Back", "normalize glow - #",
          "merge base"}},
        {"MP_calcPixelSmoke",
         20,
         15,
         0.08f,
         {"create alldata vector field", "Rotate Buffer", "calc streaks", "rotate Back", "soften", "merge"}},
    };
    for (const auto& c : cases)
    {
        ParamsPtr P = MakeParams();
        (std::string(c.name) == "MP_calcPixelFire" ? FireSetup : SmokeSetup)(P.get());
        // Set after the setup function, which would otherwise put its own 0.08 back.
        P->previewscalingfactor = c.psf;
        Image src = Noise(c.w, c.h), dst(src.size());
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(RunKernel(c.name, src, dst, c.w, c.h, P.get()), 0);
        const std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStdout());
        std::vector<std::string> texts = head;
        texts.insert(texts.end(), c.tail.begin(), c.tail.end());
        // Stops the test on a differing count, because the loop below indexes texts by the
        // position in lines.
        ASSERT_EQ(lines.size(), texts.size()) << c.name << " " << c.w;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(TimingLine(lines[i], texts[i])) << c.name << ": '" << lines[i] << "'";
    }
}

// Progress only in the streak phase: end / w after every band of the w frame rows.
TEST_F(FireSmoke, ProgressAfterEveryStreakBand)
{
    const struct
    {
        MP_KernelFunction* run;
        void (*setup)(MP_Params*);
    } cases[] = {{MP_calcPixelFire, FireSetup}, {MP_calcPixelSmoke, SmokeSetup}};
    // Calls the driver functions directly, so the progress range is put into the engine's globals
    // by hand.
    for (const auto& c : cases)
    {
        MP_UI_SetIdealThreadCount(2);
        ParamsPtr P = MakeParams();
        c.setup(P.get());
        Image src = Noise(64, 6), dst(src.size());
        MP::_category = 3;
        MP::_progressstart = 0.1f;
        MP::_progressdelta = 0.5f;
        Posts().clear();
        ASSERT_EQ(c.run(64, 6, src.data(), dst.data(), 6, 6, P.get()), 0);
        // 64 / (8 * 2) = 4 bands of 16 frame rows
        ASSERT_EQ(Posts().size(), 4u);
        // The expected values are 0.225, 0.35, 0.475 and 0.6, the last being start plus span. Any
        // post from another phase would break the count above.
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(Posts()[i].category, 3u);
            EXPECT_FLOAT_EQ(Posts()[i].value, 0.1f + static_cast<float>(16 * (i + 1)) / 64.0f * 0.5f);
        }
    }
}

// ---- the fire streak walk ------------------------------------------------------------------------

// One start pixel in a frame of neutral contrast; the steps in `field` are uniform.
struct WalkCase
{
    // Frame size and the pixel where the single streak starts. A field value of 32767 means no
    // change of speed, and C scales the field only in the float walk.
    int W, H, col, row;
    unsigned short inc0, inc2; // field components 0 and 2 everywhere (pre-scaled in fixed frames)
    unsigned short g0;         // unscaled component 0 at the start pixel
    float wind, C;
};

// The walk written out from its rules: the expected glow cells.
std::vector<int64_t> ReferenceWalk(const WalkCase& c, float I0, float q, const float tint[3],
                                   const unsigned short px[3], unsigned short contrast)
{
    // Three cells per frame pixel, one for each colour channel.
    std::vector<int64_t> glow(static_cast<size_t>(c.W) * c.H * 3, 0);
    // Counts the multiplications that keep the brightness at 0.0001 or more, but no more than the
    // frame height. From 0.02 at 0.95 that would be 103 steps, so a frame 30 high stops the count
    // at 30.
    int L = 0;
    for (float I = I0; L < c.H;)
    {
        I *= q;
        if (I < 0.0001f)
            break;
        ++L;
    }
    const float Q = std::sqrt(std::sqrt(static_cast<float>(c.W) * static_cast<float>(c.H)));
    // Length from contrast: strong at either end of the range, below 1 near the neutral 32767. For
    // 65000 in a 40 x 30 frame it is about 0.979 * 5.89 * 30 = 173, so there the brightness count
    // decides.
    const float len = (std::fabs(contrast * kInv - 0.5f) * 2.0f - 0.005f) * Q * static_cast<float>(c.H);
    if (len < 1.0f)
        return glow;
    // M may be a fraction. The colour steps divide by M itself, while the number of deposits is M
    // cut to an integer.
    const float M = std::min(static_cast<float>(L), len);
    const int n = static_cast<int>(M);
    float col[3], step[3];
    for (int ch = 0; ch < 3; ++ch)
    {
        col[ch] = px[ch] * kInv;
        step[ch] = (tint[ch] - col[ch]) / M;
    }
    float I = I0;
    // Starting speed along the rows: 45000 without wind gives 0.687 - 0.5 = 0.187 rows per step,
    // and a positive wind pushes towards higher rows.
    const float b = c.g0 * kInv - 0.5f + c.wind;
    // One side above 32766 is enough to switch the whole walk to float.
    const bool fixed = c.W <= 32766 && c.H <= 32766;
    // Positions are scaled by 32767 but read back with a shift by 15, a division by 32768. Column
    // 30 becomes 983010 and is therefore read as pixel 29; scaling by 32768 here would move the
    // first deposit.
    int64_t fu = static_cast<int64_t>(c.col * 32767.0), fv = static_cast<int64_t>(c.row * 32767.0);
    // -26213 is -0.8 * 32767 cut towards zero, the same first speed as the float walk has.
    int64_t fa = -26213, fb = static_cast<int64_t>(static_cast<double>(b) * 32767.0);
    float u = static_cast<float>(c.col), v = static_cast<float>(c.row), a = -0.8f, bb = b;
    for (int k = 0; k < n; ++k)
    {
        // The shift rounds down, so a position slightly below 0 becomes -1 and is caught. The
        // float cast would turn it into 0, but the checks at the end of a step have ended the walk
        // by then.
        const int64_t pu = fixed ? fu >> 15 : static_cast<int64_t>(u);
        const int64_t pv = fixed ? fv >> 15 : static_cast<int64_t>(v);
        if (pu < 0 || pu >= c.W || pv < 0 || pv >= c.H)
            break;
        // Each deposit is cut to an integer before it is added. Integer sums do not depend on
        // their order, unlike float sums, so cells shared by several streaks can come out equal at
        // any thread count.
        for (int ch = 0; ch < 3; ++ch)
            glow[(pv * c.W + pu) * 3 + ch] +=
                static_cast<int64_t>(static_cast<double>(col[ch] * I) * MP::kDepositScale);
        // Decay and colour step come after the deposit, so the first deposit carries the full
        // starting brightness and the pixel's own colour.
        I *= q;
        for (int ch = 0; ch < 3; ++ch)
            col[ch] += step[ch];
        if (fixed)
        {
            // The field changes the speed, not the position, so a constant offset bends the streak
            // more with every step. The values already contain the scaling by C and are used as
            // they are.
            fa += static_cast<int64_t>(c.inc2) - 32767;
            fu += fa;
            if ((fu >> 15) < 0 || (fu >> 15) >= c.W)
                break;
            fb += static_cast<int64_t>(c.inc0) - 32767;
            fv += fb;
        }
        else
        {
            // Here the raw field is scaled on the way: 40000 with C = 0.11 adds 7233 * 0.11 /
            // 65535 = 0.012 to the speed.
            a += (c.inc2 - 32767.0f) * c.C * kInv;
            u += a;
            // Written as a negated range test, so a NaN position ends the walk too.
            if (!(u >= 0.0f && u < static_cast<float>(c.W)))
                break;
            bb += (c.inc0 - 32767.0f) * c.C * kInv;
            v += bb;
            if (!(v >= 0.0f && v < static_cast<float>(c.H)))
                break;
        }
    }
    return glow;
}

TEST_F(FireSmoke, FireWalkMatchesItsRules)
{
    const WalkCase cases[] = {
        // fixed point: a starts at -26213, pixel = position >> 15; wind 0, +1.5, -1.5
        {40, 30, 30, 12, 32767, 32767, 32767, 0.0f, 0.05f},
        {40, 30, 30, 12, 32767, 32767, 45000, 0.0f, 0.05f},
        {40, 30, 30, 3, 32767, 32767, 32767, 1.5f, 0.05f},
        {40, 30, 30, 25, 32767, 32767, 32767, -1.5f, 0.05f},
        // pre-scaled steps bend the flame
        {40, 30, 35, 12, 32700, 33000, 20000, 0.2f, 0.05f},
        // float walk: a frame side above 32766
        {32767, 3, 32760, 1, 32767, 32767, 40000, 0.0f, 0.05f},
        {3, 32767, 2, 100, 20000, 40000, 32767, 0.3f, 0.11f},
    };
    for (const WalkCase& c : cases)
    {
        const size_t pixels = static_cast<size_t>(c.W) * c.H;
        // The field and the start field begin neutral and the picture has one flat colour, so each
        // deposit can be traced to the single start pixel.
        std::vector<unsigned short> field(pixels * 3), image(pixels * 3, 1000), start(pixels * 3, 32767);
        for (size_t i = 0; i < pixels; ++i)
        {
            field[i * 3] = c.inc0;
            field[i * 3 + 1] = 32767; // neutral contrast: no streak
            field[i * 3 + 2] = c.inc2;
        }
        const size_t at = static_cast<size_t>(c.row) * c.W + c.col;
        // The only pixel with contrast, hence the only streak. Its three channels differ, so
        // swapped channels would show in the glow.
        field[at * 3 + 1] = 65000;
        const unsigned short px[3] = {60000, 30000, 5000};
        for (int ch = 0; ch < 3; ++ch)
            image[at * 3 + ch] = px[ch];
        // image layout: frame (col, row) is image pixel (row, col) of an image H wide
        start[(static_cast<size_t>(c.col) * c.H + c.row) * 3] = c.g0;
        std::vector<int64_t> glow(pixels * 3, 0);
        MP::FireSmokeVars v;
        v.width = c.W;
        v.height = c.H;
        v.I0 = 0.02f;
        v.q = 0.95f;
        v.cohesion = c.C;
        // The wind goes in as base; the start speed in startField and the steps in field are
        // separate inputs, so a mix-up of the two changes the path.
        v.base = c.wind;
        v.tint[0] = 0.9f;
        v.tint[1] = 0.4f;
        v.tint[2] = 0.1f;
        v.image = image.data();
        v.field = field.data();
        v.startField = start.data();
        v.glow = glow.data();
        TaskFuncParams tp{};
        // Handed over as a pointer to the base type MP::KirlianVars, here and wherever this test
        // program calls a streak task.
        tp.vars = static_cast<MP::KirlianVars*>(&v);
        // One slice covers every row on the calling thread, so the result depends on the walk
        // alone.
        tp.y_start = 0;
        tp.y_end = c.H;
        tp.slice_index = 0;
        tp.slice_count = 1;
        MP_Task_calcPixelFireStreaks(tp);
        const std::vector<int64_t> expect = ReferenceWalk(c, v.I0, v.q, v.tint, px, 65000);
        size_t touched = 0;
        for (int64_t e : expect)
            touched += e != 0;
        // Guards against two empty results comparing equal. A pixel has three cells, so more than
        // 3 means that the streak reached at least a second pixel.
        EXPECT_GT(touched, 3u) << c.W << "x" << c.H << " row " << c.row;
        EXPECT_TRUE(glow == expect) << c.W << "x" << c.H << " row " << c.row << " g0 " << c.g0;
    }
}

// ---- smoke streaks ---------------------------------------------------------------------------------

struct SmokeFrame
{
    // A frame for the smoke task: three field values, four swirl values and one density cell per
    // pixel, all neutral or zero until a test changes them.
    int W, H;
    std::vector<unsigned short> field;
    std::vector<float> swirl;
    std::vector<int64_t> density;
    SmokeFrame(int w, int h)
        : W(w), H(h), field(static_cast<size_t>(w) * h * 3, 32767),
          swirl(static_cast<size_t>(w) * h * 4, 0.0f), density(static_cast<size_t>(w) * h, 0)
    {
    }
    // Sets component 1, the contrast, to its maximum at one pixel, which makes that pixel a
    // candidate for a streak.
    void Start(int col, int row) { field[(static_cast<size_t>(row) * W + col) * 3 + 1] = 65535; }
    // True when no streak left anything. A streak whose deposits are all 0 counts as empty too,
    // which the length-one test relies on.
    bool Empty() const
    {
        for (int64_t d : density)
            if (d != 0)
                return false;
        return true;
    }
    // The vars only point into this frame's vectors, and density is not cleared first. The tests
    // therefore build a new frame for each run.
    void Run(float I0, float q, int threads)
    {
        MP::FireSmokeVars v;
        v.width = W;
        v.height = H;
        v.I0 = I0;
        v.q = q;
        v.field = field.data();
        v.swirl = swirl.data();
        v.density = density.data();
        TaskFuncParams tp{};
        tp.vars = static_cast<MP::KirlianVars*>(&v);
        MP_UI_SetIdealThreadCount(threads);
        MP::KirlianStreakPhase(MP_Task_calcPixelSmokeStreaks, tp, H, 8, threads, 2);
    }
};

TEST_F(FireSmoke, SmokeStartsOnlyOnEvenRowsAndColumns)
{
    // 28 frame rows: at 1 thread three bands (0..9, 9..18, 18..28), the second starting on an odd
    // row; at 2 threads one band (task indices 0 and 2 of 4). Rows 9 and 19 start nothing at either.
    const int starts[][2] = {{4, 6}, {5, 6}, {4, 7}, {5, 7}, {10, 0}, {6, 9}, {6, 10}, {6, 19}, {11, 18}};
    for (int threads : {1, 2})
        for (const auto& s : starts)
        {
            SmokeFrame f(12, 28);
            f.Start(s[0], s[1]);
            f.Run(0.05f, 0.95f, threads);
            // The rule counts rows from the top of the frame, not of the band. Row 10 is the
            // second row of band 9..18 and must start a streak, while row 9, the first of that
            // band, must not.
            const bool even = s[0] % 2 == 0 && s[1] % 2 == 0;
            EXPECT_EQ(!f.Empty(), even) << s[0] << "," << s[1] << " threads " << threads;
        }
}

TEST_F(FireSmoke, SmokeStreakOfLengthOneDepositsNothing)
{
    // I0 0.0002, q 0.6: one multiplication stays above 0.0001, so L = 1 and the only deposit has f = 0.
    SmokeFrame one(12, 8);
    one.Start(4, 4);
    one.Run(0.0002f, 0.6f, 1);
    EXPECT_TRUE(one.Empty());
    SmokeFrame two(12, 8);
    two.Start(4, 4);
    // The counterpart: 0.0002 * 0.8 stays at 0.0001 or more three times (0.00016, 0.000128,
    // 0.0001024), so L is 3 and the second deposit has f = 1/3.
    two.Run(0.0002f, 0.8f, 1);
    EXPECT_FALSE(two.Empty());
}

// ---- eddy frequencies --------------------------------------------------------------------------------

TEST_F(FireSmoke, EddyFrequenciesFollowTheReseededGenerator)
{
    const float c[6] = {5.71f, 3.64f, 9.43f, 9.93f, 5.37f, 21.43f};
    for (float variation : {0.0f, 0.37f, 1.0f})
    {
        // Variation sets how often the generator is reseeded: 9 times for 0, 46 for 0.37 and 109
        // for 1.
        const int reseeds = static_cast<int>(variation * 100.0f + 9.0f);
        uint32_t s = 0x12345678u;
        // A linear congruential step on 32 bits, where the unsigned product wraps by definition.
        // It returns bits 16 to 30, so 0 to 32767.
        auto next = [&s]
        {
            s = s * 214013u + 2531011u;
            return static_cast<int>((s >> 16) & 0x7FFFu);
        };
        for (int i = 0; i < reseeds; ++i)
        {
            // The first draw becomes the high half of the new seed and the second the low half, so
            // the order of the two calls matters. The result stays below 2^31 and fits the int
            // sum.
            const int a = next(), b = next();
            s = static_cast<uint32_t>(((a & 0x7fff) << 16) + (b & 0x7fff));
        }
        const int w = 37, h = 23;
        const float e = 0.8f;
        // Only the sum of the sides enters: for 37 and 23 at strength 0.8 it is 3.14159 * 0.8 /
        // 60, about 0.042.
        const float omega = 1.0f / static_cast<float>(w + h) * 3.14159265f * e;
        float got[6];
        MP::SmokeEddyFrequencies(w + h, e, reseeds, got);
        for (int k = 0; k < 6; ++k)
        {
            // The remainder maps a draw of 32767 to 0, so the first factor runs from 1.5 to just
            // under 2.5. The six draws are used in the order of k, and the comparison is exact, so
            // keep the grouping of the product.
            const float expect = (1.5f + static_cast<float>(next() % 32767) / 32767.0f) * c[k] * omega;
            EXPECT_EQ(got[k], expect) << variation << " k " << k;
        }
    }
}

// "Variation" reaches the picture (through the eddies).
TEST_F(FireSmoke, VariationChangesTheSmoke)
{
    const Image input = Noise(40, 30, 11);
    Image out[2];
    for (int i = 0; i < 2; ++i)
    {
        ParamsPtr P = MakeParams();
        SmokeSetup(P.get());
        // The one difference between the two runs; input, size and all other settings are the
        // same.
        P->p[6][0] = i == 0 ? 0.0f : 0.9f;
        Image src = input;
        out[i] = Image(input.size());
        ASSERT_EQ(RunKernel("MP_calcPixelSmoke", src, out[i], 40, 30, P.get()), 0);
    }
    EXPECT_NE(out[0], out[1]);
}

// Wild preset values are held: NaN rows read as 0, rows above 1 as 1.
TEST_F(FireSmoke, PresetRowsAreClamped)
{
    for (const Driver& d : kDrivers)
    {
        ParamsPtr A = MakeParams(), B = MakeParams();
        d.setup(A.get());
        d.setup(B.get());
        // One case of each kind: NaN and a negative value must act like 0, a value above 1 like 1.
        // Both sets went through the same setup, so only these three entries differ.
        A->p[0][0] = std::nanf("");
        A->p[2][0] = 7.0f;
        A->p[7][2] = -3.0f;
        B->p[0][0] = 0.0f;
        B->p[2][0] = 1.0f;
        B->p[7][2] = 0.0f;
        const Image input = Noise(17, 12, 5);
        Image s1 = input, s2 = input, d1(input.size()), d2(input.size());
        ASSERT_EQ(RunKernel(d.name, s1, d1, 17, 12, A.get()), 0);
        ASSERT_EQ(RunKernel(d.name, s2, d2, 17, 12, B.get()), 0);
        EXPECT_EQ(d1, d2) << d.name;
    }
}
} // namespace

namespace
{
// The softened merge lays the aura over the sharp merge in dst: "Aura" 0 keeps the sharp glow, with
// separate buffers as in place, instead of handing back the bare source.
TEST_F(FireSmoke, AuraZeroKeepsTheSharpGlow)
{
    const Image input = Noise(30, 20, 21);
    ParamsPtr P = MakeParams();
    FireSetup(P.get());
    P->p[3][0] = 0.0f;
    // Copied before the first run, so the second run starts from the same parameters whatever the
    // first does to its own.
    ParamsPtr Q = CopyParams(P.get());
    Image src = input, apart(input.size(), 1), inPlace = input;
    ASSERT_EQ(RunKernel("MP_calcPixelFire", src, apart, 30, 20, P.get()), 0);
    // Source and dest are the same image here, which makes the merge read pixels it is also about
    // to overwrite.
    ASSERT_EQ(RunKernel("MP_calcPixelFire", inPlace, inPlace, 30, 20, Q.get()), 0);
    EXPECT_EQ(apart, inPlace);
    EXPECT_EQ(src, input);
    // Counts only changes of more than one level, since the flat-picture test allows one level
    // without any glow.
    int changed = 0;
    for (size_t i = 0; i < input.size(); ++i)
        changed += std::abs(static_cast<int>(apart[i]) - static_cast<int>(input[i])) > 1;
    EXPECT_GT(changed, 0);
}

// A picture 32767 wide makes a frame 32767 rows high: the float walks, the same at 1 and 2 threads,
// the caller's source untouched.
TEST_F(FireSmoke, WidePictureTakesTheFloatWalk)
{
    // 32767 is the smallest side above the fixed-point limit of 32766, and three rows keep the
    // picture small.
    const int w = 32767, h = 3;
    for (const Driver& d : kDrivers)
    {
        // Bright dots every 997 pixels on the middle row of a flat dark picture supply the
        // contrast that starts streaks, spread over the whole width.
        Image input = Constant(w, h, 9000, 9000, 9000);
        for (int x = 100; x < w; x += 997)
            for (int c = 0; c < 3; ++c)
                input[(static_cast<size_t>(1) * w + x) * 3 + c] = 60000;
        Image out[2];
        for (int t = 0; t < 2; ++t)
        {
            MP_UI_SetIdealThreadCount(t + 1);
            ParamsPtr P = MakeParams();
            d.setup(P.get());
            Image src = input;
            out[t] = Image(input.size());
            ASSERT_EQ(RunKernel(d.name, src, out[t], w, h, P.get()), 0) << d.name;
            EXPECT_EQ(src, input) << d.name;
        }
        EXPECT_EQ(out[0], out[1]) << d.name;
        // Equal outputs prove little if no streak was drawn, so the result must also differ from
        // the input.
        EXPECT_NE(out[0], input) << d.name;
    }
}
} // namespace

namespace
{
// One smoke streak in a uniform swirl field against its rules written out: density f I from f = 0,
// speeds damped by 0.998, the eddy terms weighted by f^4 and the lift -0.008 (1 - f^2).
TEST_F(FireSmoke, SmokeWalkMatchesItsRules)
{
    // The start rows and columns are all even, because smoke starts nowhere else. The first case
    // has no wind or eddies, and the others use both signs for each.
    const struct
    {
        int W, H, col, row;
        unsigned short g0;
        float wind, F[4];
    } cases[] = {
        {40, 30, 30, 12, 32767, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {40, 30, 34, 10, 50000, 0.3f, {0.01f, -0.02f, 0.3f, -0.4f}},
        {40, 30, 20, 20, 20000, -1.5f, {-0.03f, 0.01f, -0.5f, 0.6f}},
    };
    for (const auto& c : cases)
    {
        SmokeFrame fr(c.W, c.H);
        fr.Start(c.col, c.row);
        const size_t at = static_cast<size_t>(c.row) * c.W + c.col;
        // Smoke reads its starting speed from field component 0 of the start pixel; there is no
        // separate start field as in the fire walk.
        fr.field[at * 3] = c.g0;
        // The same four swirl values at every pixel, so the eddy terms vary only through f along
        // the streak.
        for (size_t i = 0; i < fr.swirl.size(); ++i)
            fr.swirl[i] = c.F[i % 4];
        MP::FireSmokeVars v;
        v.width = c.W;
        v.height = c.H;
        v.I0 = 0.03f;
        v.q = 0.97f;
        v.base = c.wind;
        v.field = fr.field.data();
        v.swirl = fr.swirl.data();
        v.density = fr.density.data();
        TaskFuncParams tp{};
        tp.vars = static_cast<MP::KirlianVars*>(&v);
        tp.y_start = 0;
        tp.y_end = c.H;
        tp.slice_index = 0;
        // Slice 0 of 2 over the full range is the share a single thread gets from the streak
        // phase; it holds the even rows.
        tp.slice_count = 2;
        MP_Task_calcPixelSmokeStreaks(tp);

        std::vector<int64_t> expect(fr.density.size(), 0);
        // Same count as in the fire walk: 0.03 at 0.97 would last 187 steps, so the frame height
        // of 30 limits it.
        int L = 0;
        for (float I = v.I0; L < c.H;)
        {
            I *= v.q;
            if (I < 0.0001f)
                break;
            ++L;
        }
        const float Q = std::sqrt(std::sqrt(static_cast<float>(c.W) * static_cast<float>(c.H)));
        // The contrast threshold is 0.001 here against 0.005 for fire. Full contrast gives a
        // length of about 176, so M is 30 in all three cases.
        const float len = (std::fabs(65535 * kInv - 0.5f) * 2.0f - 0.001f) * Q * static_cast<float>(c.H);
        const float M = std::min(static_cast<float>(L), len);
        const int n = static_cast<int>(M);
        // Smoke starts at the pixel's centre, hence the 0.5, and its density factor f starts at 0,
        // so the first deposit adds nothing.
        float u = c.col + 0.5f, w = c.row + 0.5f, a = -0.8f, b = c.g0 * kInv - 0.5f + c.wind, f = 0.0f,
              I = v.I0;
        for (int k = 0; k < n; ++k)
        {
            expect[static_cast<size_t>(static_cast<int>(w)) * c.W + static_cast<int>(u)] +=
                static_cast<int64_t>(static_cast<double>(f * I) * MP::kDepositScale);
            I *= v.q;
            const float z = f * f;
            // Swirl values 1 and 3 act on the column speed, 0 and 2 on the row speed. Halfway,
            // with f = 0.5, z is 0.25: the second value of each pair counts with 0.0625 and the
            // lift is -0.006.
            a = 0.998f * (a + c.F[1] + c.F[3] * z * z) - 0.008f * (1.0f - z);
            u += a;
            if (!(u >= 0.0f && u < static_cast<float>(c.W)))
                break;
            b = 0.998f * (b + c.F[0] + c.F[2] * z * z);
            w += b;
            if (!(w >= 0.0f && w < static_cast<float>(c.H)))
                break;
            // Grows by an equal share per step and comes last, so the deposit at step k uses k /
            // M.
            f += 1.0f / M;
        }
        size_t touched = 0;
        for (int64_t e : expect)
            touched += e != 0;
        // Smoke has one cell per pixel, so here more than 3 means at least four different pixels,
        // enough to show a path.
        EXPECT_GT(touched, 3u) << c.col << "," << c.row;
        EXPECT_TRUE(fr.density == expect) << c.col << "," << c.row;
    }
}
} // namespace
} // namespace artwork_fire_smoke_test
