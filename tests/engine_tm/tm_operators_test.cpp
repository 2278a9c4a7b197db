// Golden pixels of the ten tone-mapping operators against the reference written from their formulas.
#include "tm_support.h"

using namespace tmtest;

namespace
{
// One setting to run through the operators: p0 is the radius slider, p1 the strength, p2 the tone
// compression. The radius is 500 times p0, so 0.008 gives 4 and 0.014 gives 7; 0 takes the 3 x 3
// worker.
struct Case
{
    const char* what;
    float p0;
    float p1;
    float p2;
    int loopstep;
    bool panorama;
    int w;
    int h;
};

// r = 1 (3 x 3 worker), a small Gaussian/flat window, a thinned window, panorama with both, and wide rows.
const Case kCases[] = {
    {"size1", 0.0f, 0.701f, 0.25f, 1, false, 13, 11},
    {"radius4", 0.008f, 0.601f, 0.6f, 1, false, 17, 13},
    {"radius7step3", 0.014f, 0.5f, 1.0f, 3, false, 19, 16},
    {"panoramaSize1", 0.0f, 0.65f, 0.25f, 1, true, 9, 8},
    {"panoramaRadius5", 0.01f, 0.4f, 0.0f, 2, true, 15, 12},
    {"strengthZero", 0.006f, 0.0f, 0.25f, 1, false, 12, 10},
    // Rows wide enough for runs of eight pixels whose windows lie inside, then four, then one.
    {"wideRadius4", 0.008f, 0.601f, 0.6f, 1, false, 61, 9},
    {"wideRadius7step3", 0.014f, 0.5f, 1.0f, 3, false, 70, 17},
    // One run of eight whose windows reach over both the left and the right edge.
    {"narrowRadius7step3", 0.014f, 0.5f, 1.0f, 3, false, 9, 17},
};

class TMOperatorGolden : public TMTest
{
};
} // namespace

TEST_F(TMOperatorGolden, EveryOperatorBothWorkersMatchTheFormulas)
{
    for (const OpInfo& op : allOps())
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(std::string(op.kernel) + " / " + c.what);
            // The mode is global and outlives a case, so it is set for each one, off as well as
            // on.
            MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
            ParamsPtr P = makeParams(c.p0, c.p1, c.p2, op.specific);
            P->loopstep = c.loopstep;
            const Image src = randomImage(c.w, c.h, 11);
            Image dst(src.size(), 0);
            Image in = src;
            ASSERT_EQ(0, op.fn(c.w, c.h, in.data(), dst.data(), 6, 6, P.get()));
            EXPECT_EQ(src, in) << "source changed";
            RefOptions opt;
            opt.panorama = c.panorama;
            const Image ref = refTonemap(op, src, c.w, c.h, P.get(), opt);
            const long d = firstDifference(ref, dst);
            EXPECT_EQ(-1, d) << "sample " << d << " ref " << (d >= 0 ? ref[d] : 0) << " got "
                             << (d >= 0 ? dst[d] : 0);
        }
}

TEST_F(TMOperatorGolden, InPlaceGivesTheSameBytes)
{
    const int w = 16, h = 12;
    const Image src = randomImage(w, h, 3);
    for (const OpInfo& op : allOps())
        for (float p0 : {0.0f, 0.01f})
        {
            SCOPED_TRACE(std::string(op.kernel) + " p0 " + std::to_string(p0));
            ParamsPtr P = makeParams(p0, 0.7f, 0.25f, op.specific);
            Image a = src, b(src.size());
            Image in = src;
            // The run into a separate buffer is the yardstick. In place, a row written too early
            // would be read again by the windows of later rows, which at p0 0.01 reach five rows
            // up and down.
            ASSERT_EQ(0, op.fn(w, h, in.data(), b.data(), 6, 6, P.get()));
            ASSERT_EQ(0, op.fn(w, h, a.data(), a.data(), 6, 6, P.get()));
            EXPECT_EQ(b, a);
        }
}

TEST_F(TMOperatorGolden, ThreadCountDoesNotChangeTheBytes)
{
    const int w = 21, h = 150;
    const Image src = randomImage(w, h, 5);
    for (const OpInfo& op : allOps())
        for (float p0 : {0.0f, 0.012f})
        {
            SCOPED_TRACE(std::string(op.kernel) + " p0 " + std::to_string(p0));
            ParamsPtr P = makeParams(p0, 0.7f, 0.25f, op.specific);
            // Holds the result of the single-threaded run, which the other thread counts must
            // reproduce. Windows near the edge of a thread's rows also read rows outside its
            // share.
            Image first;
            for (int threads : {1, 3, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                Image in = src, out(src.size());
                ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
                if (first.empty())
                    first = out;
                else
                    EXPECT_EQ(first, out) << threads << " threads";
            }
        }
}

TEST_F(TMOperatorGolden, DetailSlidersChangeNothing)
{
    const int w = 14, h = 10;
    const Image src = randomImage(w, h, 9);
    for (const OpInfo& op : allOps())
    {
        SCOPED_TRACE(op.kernel);
        ParamsPtr P = makeParams(0.01f, 0.7f, 0.25f, op.specific);
        Image in = src, a(src.size()), b(src.size());
        ASSERT_EQ(0, op.fn(w, h, in.data(), a.data(), 6, 6, P.get()));
        P->p[3][0] = 0.93f;
        P->p[4][0] = 0.41f;
        ASSERT_EQ(0, op.fn(w, h, in.data(), b.data(), 6, 6, P.get()));
        EXPECT_EQ(a, b);
    }
}

// Flat images: the window sums collapse and each operator reduces to its closed form (within one
// step for the rounding of the weighted means).
TEST_F(TMOperatorGolden, FlatMidGreyClosedForms)
{
    const int w = 9, h = 9;
    // a grey of luminance 0.5 (weights sum to 16384 after truncation here)
    const unsigned short g = 32768;
    const Image src = flatImage(w, h, g, g, g);
    for (const OpInfo& op : allOps())
        for (float p0 : {0.0f, 0.008f})
        {
            SCOPED_TRACE(std::string(op.kernel) + " p0 " + std::to_string(p0));
            ParamsPtr P = makeParams(p0, 0.601f, 0.25f, op.specific);
            P->lumr = 0.25f;
            P->lumg = 0.5f;
            P->lumb = 0.25f;
            Image in = src, out(src.size());
            ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));

            const float y0 = static_cast<float>(g) * kInv;
            // The slider 0.601 becomes a working strength: 0.99 * 0.601 + 0.01 = 0.60499 for mean
            // difference, 0.602 for the others. The offset keeps it above 0 even with the slider
            // at 0.
            const float a = (op.op == Op::Meandiff) ? 0.99f * 0.601f + 0.01f : 0.601f + 0.001f;
            const Rgb c0{y0, y0, y0};
            const Rgb cb = refToneCompress(c0, y0, 0.25f);
            // Tone compression 0.25 starts above 1 - 0.2575 = 0.7425, so a grey of 0.5 passes
            // unchanged and cb equals c0. The length is then sqrt(0.75 + 0.001), about 0.867; the
            // 0.001 keeps it above zero for black.
            const float nb = std::sqrt(3.0f * cb.r * cb.r + 0.001f);
            float f = 1.0f;
            Rgb ce{};
            // While this is set, ce is built after the switch as cb times the gain f. The two
            // cases that compute ce directly clear it, or their result would be overwritten.
            bool scale = true;
            switch (op.op)
            {
            case Op::Meanlog:
            {
                // v serves twice, as the position in the table (0.6014 gives entry 39412) and as
                // the exponent.
                const float v = 0.999f * a;
                f = std::pow(MP_log2_table[static_cast<int>(v * 65535.0f)], v) / std::pow(MP_log2_table[g], v);
                break;
            }
            case Op::Meandiff:
            {
                // mean colour is the grey itself, k = s
                const float mf = 1.0f / std::sqrt(std::sqrt(y0 * y0 * y0 + 0.001f));
                // With y0 at 0.5, mf is 1 / (0.126 ^ 0.25), about 1.678, and each channel becomes
                // 0.5 * 0.395 + 0.5 * 1.678 * 0.605, about 0.705.
                ce = {cb.r * (1.0f - a) + y0 * mf * a, cb.g * (1.0f - a) + y0 * mf * a, cb.b * (1.0f - a) + y0 * mf * a};
                scale = false;
                break;
            }
            case Op::Lummeangrad:
                // About 0.398 + 0.602 / 0.51 = 1.578; the 0.01 keeps the divisor above zero for
                // black.
                f = (1.0f - a) + a / (y0 + 0.01f);
                break;
            case Op::Sigmoid:
                f = (1.0f - a) + a * y0 * (1.0f + std::exp(4.0f - 8.0f * MP_log2_table[g])) * (1.0f / nb + 1.0f) * 0.5f;
                break;
            case Op::Intense:
            {
                // q is about 1.022 and the exponent 1.5 - y0 about 1, so e comes out near 0.511.
                // The channels of a grey are equal, so one power serves for all three.
                const float q = 1.5f * (0.4f * a + 0.1f) / y0;
                const float e = std::pow(q * cb.r, 1.5f - y0);
                ce = {e, e, e};
                scale = false;
                break;
            }
            case Op::Fattal:
                // a / y0 is 1.204 and the power about 0.991, which gives a gain near 1.116.
                f = (1.0f - a) + a * (a / y0) * std::pow(y0 / a, 0.05f);
                break;
            case Op::Gradlum:
                // This is the constant gradient gain below with a replaced by 0.99 * a, since
                // 0.7425 = 0.75 * 0.99; it gives about 1.281 against 1.283.
                f = (1.0f - 0.99f * a) + 0.7425f * a / (y0 + 0.01f);
                break;
            case Op::Constgradlum:
                f = (1.0f - a) + 0.75f * a / (y0 + 0.01f);
                break;
            case Op::Meanexp:
            {
                const float b = 0.999f * a;
                // About (1.1014 * 0.75 / 0.5) ^ 0.902, a gain near 1.573.
                f = std::pow((y0 + b) * 0.75f / y0, 1.5f * b);
                break;
            }
            case Op::Meanlin:
                // About 0.398 + 0.602 / 0.867, a gain near 1.09.
                f = (1.0f - a) + a / nb;
                break;
            }
            if (scale)
                ce = {cb.r * f, cb.g * f, cb.b * f};
            ce = refDampDark(cb, ce, 0.25f, 0.5f, 0.25f, 0.7f, y0);
            // distance 0: the edge step passes Ce unchanged
            std::vector<float> mask(65536);
            const float* cv = P->p[5];
            // The curve is stored as six x, y pairs, while the spline takes the six x first and
            // the six y after them, hence the even indices before the odd ones.
            MP_cubicSplineTable(0, 65536, mask.data(), cv[0], cv[2], cv[4], cv[6], cv[8], cv[10], cv[1], cv[3], cv[5],
                                cv[7], cv[9], cv[11]);
            // The curve value at the centre luminance mixes the result: 0 keeps the source pixel,
            // 1 takes the operator's colour in full.
            const float m = mask[g];
            const int expected = refOut(c0.r * (1.0f - m) + ce.r * m);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR(expected, out[i], 1) << "sample " << i;
        }
}

TEST_F(TMOperatorGolden, ConstantGradientGainAtMidGrey)
{
    // default strength 0.601 gives a = 0.602 and the gain f = 0.398 + 0.4515 / 0.51
    const float a = 0.601f + 0.001f;
    const float f = (1.0f - a) + 0.75f * a / (0.5f + 0.01f);
    EXPECT_NEAR(1.2833f, f, 1e-4f);
}

TEST_F(TMOperatorGolden, GradientReducedWorkerReadsMaskingBelowTheCentre)
{
    // Grey 257 with weights 1/4, 1/2, 1/4 gives Yc = 257; Y0 * 65535 truncates to 256.
    const int w = 12, h = 12;
    const Image src = flatImage(w, h, 257, 257, 257);
    // Read as x, y pairs, the curve rises from 0 to 1 between x = 0.0035 and 0.0045, roughly
    // entries 229 to 295. Indices 256 and 257 lie on that slope, so reading the neighbouring entry
    // changes the pixel.
    const float steep[12] = {0.0f, 0.0f, 0.0035f, 0.0f, 0.0045f, 1.0f, 0.5f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    std::vector<float> mask(65536);
    MP_cubicSplineTable(0, 65536, mask.data(), steep[0], steep[2], steep[4], steep[6], steep[8], steep[10], steep[1],
                        steep[3], steep[5], steep[7], steep[9], steep[11]);
    // With equal entries the two readings could not be told apart and the rest would prove
    // nothing.
    ASSERT_NE(mask[256], mask[257]);

    const OpInfo* grad = nullptr;
    const OpInfo* cgrad = nullptr;
    for (const OpInfo& op : allOps())
    {
        if (op.op == Op::Gradlum)
            grad = &op;
        if (op.op == Op::Constgradlum)
            cgrad = &op;
    }
    for (float p0 : {0.0f, 0.01f})
        for (const OpInfo* op : {grad, cgrad})
        {
            SCOPED_TRACE(std::string(op->kernel) + " p0 " + std::to_string(p0));
            ParamsPtr P = makeParams(p0, 0.9f, 0.25f, op->specific);
            P->lumr = 0.25f;
            P->lumg = 0.5f;
            P->lumb = 0.25f;
            setMaskingCurve(P.get(), steep);
            Image in = src, out(src.size());
            ASSERT_EQ(0, op->fn(w, h, in.data(), out.data(), 6, 6, P.get()));
            RefOptions at256, at257;
            // Switches this reference to the centre entry, 257; the default options stay with the
            // truncated Y0, 256.
            at257.gradMaskFromY0 = false;
            const Image ref256 = refTonemap(*op, src, w, h, P.get(), at256);
            const Image ref257 = refTonemap(*op, src, w, h, P.get(), at257);
            // Of the four combinations only Gradlum with the larger window reads entry 256; its 3
            // x 3 worker and both Constgradlum runs read 257.
            const bool reducedGradient = (op == grad && p0 > 0.0f);
            if (reducedGradient)
            {
                ASSERT_NE(ref256, ref257);
            }
            EXPECT_TRUE(sameImage(reducedGradient ? ref256 : ref257, out));
        }
}

TEST_F(TMOperatorGolden, FattalAdaptiveModeTakesTheCentreFromTheColourMap)
{
    const int w = 15, h = 11;
    const Image src = randomImage(w, h, 21);
    MP_UI_SetAdaptiveLumPerPixelMode(0x100);
    for (const OpInfo& op : allOps())
    {
        if (op.op != Op::Fattal && op.op != Op::Meanlog)
            continue;
        for (float p0 : {0.0f, 0.01f})
        {
            SCOPED_TRACE(std::string(op.kernel) + " p0 " + std::to_string(p0));
            ParamsPtr P = makeParams(p0, 0.65f, 0.25f, op.specific);
            Image in = src, out(src.size());
            ASSERT_EQ(0, op.fn(w, h, in.data(), out.data(), 6, 6, P.get()));
            RefOptions opt;
            opt.adaptive = true;
            EXPECT_TRUE(sameImage(refTonemap(op, src, w, h, P.get(), opt), out));
        }
    }
}

TEST_F(TMOperatorGolden, IntensityIgnoresTheRadiusWithoutEdgeProtection)
{
    const int w = 16, h = 12;
    const Image src = randomImage(w, h, 4);
    Image first;
    for (float p0 : {0.0f, 0.006f, 0.02f})
    {
        ParamsPtr P = makeParams(p0, 0.5f, 0.25f, 1.0f);
        // Below the 0.001 limit edge protection is off. Switched on, it would blend by a distance
        // that may depend on the window, and the radii tried here (the 3 x 3 case, 3 and 10) need
        // not agree.
        P->tmedgeprotectmul = 0.0005f;
        Image in = src, out(src.size());
        ASSERT_EQ(0, MP_calcPixelTMintense(w, h, in.data(), out.data(), 6, 6, P.get()));
        if (first.empty())
            first = out;
        else
            EXPECT_EQ(first, out) << "p0 " << p0;
    }
}

// The mean-log operator's runs of eight pixels (window sums and output in lanes) against the formulas
// where the lanes disagree most easily: rows of black, white and saturated pixels between random ones,
// widths that leave a tail of single pixels, tone compression off, partial and full (so that some lanes
// compress and others do not), and edge protection on and off.
TEST_F(TMOperatorGolden, MeanlogEightPixelRunsWithExtremes)
{
    const OpInfo& op = allOps()[0];
    // Guards the fixed index: a changed order in allOps() stops the test here instead of running
    // another operator.
    ASSERT_EQ(op.op, Op::Meanlog);
    struct Extremes
    {
        int w, h;
        float p2;    // tone compression
        float edge;  // edge protection multiplier (off below 0.001)
    } cases[] = {{45, 9, 0.0f, 0.0f}, {45, 9, 0.5f, 0.3f}, {53, 10, 1.0f, 1.0f}, {66, 9, 0.8f, 0.0005f}};
    // The widths 45, 53 and 66 leave 5, 5 and 2 pixels over after runs of eight.
    for (const Extremes& c : cases)
    {
        SCOPED_TRACE("width " + std::to_string(c.w) + " compression " + std::to_string(c.p2));
        ParamsPtr P = makeParams(0.008f, 0.7f, c.p2, op.specific);
        P->tmedgeprotectmul = c.edge;
        Image src = randomImage(c.w, c.h, 23);
        for (size_t p = 0; p < src.size() / 3; ++p)
        {
            // Every fifth pixel, starting at pixel 1, is a grey that cycles through these levels:
            // pixel 1 is black, 6 white, 11 has 65534 and 16 has 1. Elsewhere pixel 3 saturates
            // channel 0 and pixel 10 channel 1. Where both patterns meet, as at pixel 31, the grey
            // wins.
            const unsigned short level[] = {0, 65535, 65534, 1};
            if (p % 5 == 1)
                src[3 * p] = src[3 * p + 1] = src[3 * p + 2] = level[(p / 5) % 4];
            else if (p % 7 == 3)
                src[3 * p + (p % 3)] = 65535; // one saturated channel
        }
        Image in = src, dst(src.size(), 0);
        ASSERT_EQ(0, op.fn(c.w, c.h, in.data(), dst.data(), 6, 6, P.get()));
        const Image ref = refTonemap(op, src, c.w, c.h, P.get(), RefOptions());
        EXPECT_TRUE(sameImage(ref, dst));
    }
}
