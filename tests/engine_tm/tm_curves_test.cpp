// The curves around every operator: tone compression, damping with dark compression, edge protection.
#include "tm_support.h"

using namespace tmtest;

namespace
{
class TMCurves : public TMTest
{
protected:
    void SetUp() override
    {
        TMTest::SetUp();
        MP_Pre_calcPixelLItable(1.0f); // exponent 2
    }
};

const MP_TMrgb kColours[] = {{0.1f, 0.5f, 0.9f}, {0.0f, 1.0f, 0.25f}, {0.7f, 0.7f, 0.7f}};

bool same(const MP_TMrgb& a, const MP_TMrgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
} // namespace

TEST_F(TMCurves, ToneCompressionThresholdAndFullStrength)
{
    for (const MP_TMrgb& c : kColours)
    {
        for (float cs : {0.0f, 0.25f, 1.0f})
        {
            // at or below 1 - v nothing is compressed
            const float v = 0.99f * cs + 0.01f;
            EXPECT_TRUE(same(c, MP_calcTMtonecompressionfromtable(c, 1.0f - v, cs)));
            EXPECT_TRUE(same(c, MP_calcTMtonecompressionfromtable(c, 0.0f, cs)));
            EXPECT_TRUE(same(c, MP_calcTMtonecompressionfromtable(c, std::nanf(""), cs)));
        }
        // Y = 1 with c = 1: every channel is its table value
        const MP_TMrgb o = MP_calcTMtonecompressionfromtable(c, 1.0f, 1.0f);
        auto tab = [](float x) { return MP_litemp_table[static_cast<int>(x * 65535.0f)]; };
        EXPECT_EQ(tab(c.r), o.r);
        EXPECT_EQ(tab(c.g), o.g);
        EXPECT_EQ(tab(c.b), o.b);
        EXPECT_NEAR(c.g * c.g, o.g, 1e-4f); // the table is x^2 here
    }
}

TEST_F(TMCurves, ToneCompressionHalfway)
{
    // c = 0.5: v = 0.505, Y = 0.7475 gives t = 0.5, the mean of x and its table value
    const MP_TMrgb c{0.2f, 0.6f, 0.8f};
    const float cs = 0.5f;
    const float y = 0.7475f;
    const float v = 0.99f * cs + 0.01f;
    const float t = (y - (1.0f - v)) / v;
    const MP_TMrgb o = MP_calcTMtonecompressionfromtable(c, y, cs);
    EXPECT_FLOAT_EQ((1.0f - t) * c.g + t * MP_litemp_table[static_cast<int>(c.g * 65535.0f)], o.g);
    EXPECT_NEAR(0.5f, t, 1e-3f);
}

TEST_F(TMCurves, DampingAndDarkCompression)
{
    const MP_TMrgb cb{0.2f, 0.4f, 0.6f};
    const MP_TMrgb ce{0.9f, 0.5f, 0.1f};
    const float lr = 0.3f, lg = 0.6f, lb = 0.1f, k = 0.7f;
    // Y = 0.5: h = 0, the result is k A Cb + (1 - k A) Ce
    const float A = ce.r * lr + ce.g * lg + ce.b * lb;
    MP_TMrgb o = MP_calcTMdampdark(cb, ce, lr, lg, lb, k, 0.5f);
    EXPECT_FLOAT_EQ(k * A * cb.r + (1.0f - k * A) * ce.r, o.r);
    EXPECT_FLOAT_EQ(k * A * cb.b + (1.0f - k * A) * ce.b, o.b);
    // black and white: h = 1, Cb comes back
    for (float y : {0.0f, 1.0f})
        EXPECT_TRUE(same(cb, MP_calcTMdampdark(cb, ce, lr, lg, lb, k, y))) << y;
    // a negative weighted luminance counts as 0: Ce undamped at middle grey
    const MP_TMrgb neg{-0.5f, 0.1f, 0.1f};
    EXPECT_TRUE(same(neg, MP_calcTMdampdark(cb, neg, lr, lg, lb, k, 0.5f)));
    // above 1 counts as 1
    const MP_TMrgb big{3.0f, 3.0f, 3.0f};
    o = MP_calcTMdampdark(cb, big, lr, lg, lb, k, 0.5f);
    EXPECT_FLOAT_EQ(k * cb.g + (1.0f - k) * big.g, o.g);
}

TEST_F(TMCurves, EdgeProtection)
{
    const MP_TMrgb cb{0.2f, 0.4f, 0.6f};
    const MP_TMrgb ce{0.9f, 0.5f, 0.1f};
    MP_Pre_calcPixelEPtable(0.6f, 0.5f);
    // distance 0: e = 1, Ce passes
    EXPECT_TRUE(same(ce, MP_calcTMedgeprotect_table(cb, ce, 0.0f, 0.7f)));
    // otherwise the table entry at d * a
    const float e = MP_eptemp_table[static_cast<int>(0.25f * 0.8f * 65535.0f)];
    const MP_TMrgb o = MP_calcTMedgeprotect_table(cb, ce, 0.25f, 0.8f);
    EXPECT_FLOAT_EQ((1.0f - e) * cb.r + e * ce.r, o.r);
    EXPECT_LT(e, 1.0f);
    // a multiplier above 1 gives negative entries: the result goes beyond Cb, away from Ce
    MP_Pre_calcPixelEPtable(1.0f, 3.0f);
    const MP_TMrgb far = MP_calcTMedgeprotect_table(cb, ce, 1.0f, 1.0f);
    EXPECT_LT(far.r, cb.r);
    EXPECT_GT(far.b, cb.b);
}

TEST_F(TMCurves, PointerFormsMatchByValueForms)
{
    MP_Pre_calcPixelLItable(0.37f);
    for (const MP_TMrgb& c : kColours)
        for (float y : {0.0f, 0.3f, 0.5f, 0.93f, 1.0f})
            for (float cs : {0.0f, 0.25f, 0.8f})
            {
                const float in[3] = {c.r, c.g, c.b};
                float out[3];
                MP_calcTMtonecompressionfromtable_Pointer(in, out, y, cs);
                const MP_TMrgb v = MP_calcTMtonecompressionfromtable(c, y, cs);
                EXPECT_TRUE(same(v, MP_TMrgb{out[0], out[1], out[2]}));

                const MP_TMrgb ce{0.8f * c.b, 0.3f, c.r};
                float ceio[3] = {ce.r, ce.g, ce.b};
                MP_calcTMdampdark_Pointer(in, ceio, 0.3f, 0.6f, 0.1f, 0.7f, y);
                const MP_TMrgb d = MP_calcTMdampdark(c, ce, 0.3f, 0.6f, 0.1f, 0.7f, y);
                EXPECT_TRUE(same(d, MP_TMrgb{ceio[0], ceio[1], ceio[2]}));
            }
}
