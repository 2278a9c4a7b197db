// The record of one geometry and its eight picker floats, with values from outside.
#include <gtest/gtest.h>

#include <limits>

#include "kit/crop/SGeometryData.h"

TEST(GeometryRecords, TypeCodesRoundAndValuesClampWhenRead)
{
    struct Case
    {
        float type;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{1.4f, 1}, {1.5f, 2}, {2.4f, 2}, {2.5f, 0}, {0.4f, 0}, {-1.0f, 0},
                          {3.0f, 0}, {1.0f, 1}, {nan, 0},  {inf, 0},  {-inf, 0}};
    for (const Case& c : cases)
    {
        const float in[8] = {c.type, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
        SGeometryData d;
        d.FromFloats(in);
        EXPECT_EQ(d.iType, c.expected) << c.type;
        // The values are read even when the slot comes out empty.
        EXPECT_EQ(float(d.sCenterY), 0.9f) << c.type;
    }
    // Values are limited to 0..1, so 1.7 becomes 1 and -0.2 becomes 0. Positive infinity is not
    // treated as a large number: like NaN it reads as 0, not as 1.
    const float wild[8] = {1.0f, 1.7f, -0.2f, nan, inf, -inf, 0.25f, 2.0f};
    SGeometryData d;
    d.FromFloats(wild);
    float out[8];
    d.ToFloats(out);
    const float expected[8] = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 1.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(GeometryRecords, DefaultsResetAndWriting)
{
    SGeometryData d;
    float out[8];
    d.ToFloats(out);
    for (float v : out)
        EXPECT_EQ(v, 0.0f) << "an empty slot writes type 0 and seven zeros";
    d.SetDefaults(false);
    d.ToFloats(out);
    const float negative[8] = {2.0f, 0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], negative[i]) << i;
    // The field is set directly, past the check in FromFloats, so ToFloats has to reject the code
    // itself.
    d.iType = 7;
    d.ToFloats(out);
    EXPECT_EQ(out[0], 0.0f) << "an unknown type writes as empty";
    d.SetDefaults(true);
    EXPECT_EQ(d.iType, SGeometryData::ePOSITIVE);
    // A null pointer empties the record. SetDefaults(true) filled it just before, so the zeros
    // cannot be left over from construction.
    d.FromFloats(nullptr);
    EXPECT_EQ(d.iType, 0);
    EXPECT_EQ(float(d.sIntensity), 0.0f);
}
