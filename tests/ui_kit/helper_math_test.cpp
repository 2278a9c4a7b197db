// Value types and math helpers: the edge cases the widgets and image tools rely on.
#include <gtest/gtest.h>

#include <QVariant>

#include "kit/support/Helper.h"
#include "kit/support/HelperColor.h"

using namespace Helper;

TEST(HelperRangedValue, ClampsAfterEveryChangeOfValueOrRange)
{
    SRangedValue<int> v;
    v.SetRange(SRange<int>(0, 100));
    v.Set(20);
    v.SetRange(SRange<int>(0, 10));
    // Narrowing the range pulls the stored 20 down to 10 at once, without another Set.
    EXPECT_EQ(v.Get(), 10);
    v = -5;
    EXPECT_EQ(v.Get(), 0);

    // A reversed range: below min gives min, everything else max.
    v.SetRange(SRange<int>(10, 0));
    v.Set(3);
    EXPECT_EQ(v.Get(), 10);
    v.Set(50);
    // The lower limit is tested first: 50 is not below 10, so it takes the max, which is 0. The
    // same holds for 10 itself.
    EXPECT_EQ(v.Get(), 0);
    v.Set(10);
    EXPECT_EQ(v.Get(), 0);

    SRange<int> r;
    // The range keeps its ends as given and does not swap them.
    r.Set(5, 1);
    EXPECT_EQ(r.Min(), 5);
    EXPECT_EQ(r.Max(), 1);
}

TEST(HelperRangedRect, ReversedEdgesAreEmptyAndInheritTheirRange)
{
    SRangedRect<int> r;
    r.SetRange(SRange<int>(0, 100), SRange<int>(0, 100));
    r.Set(10, 0, 4, 20);
    // Right edge 4 lies left of 10, so the width is 0 and not -6. InheritRange still copies the
    // raw edges, giving the reversed range 10..4.
    EXPECT_EQ(r.Width(), 0);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_TRUE(r.IsEmpty());
    r.InheritRange();
    EXPECT_EQ(r.GetXRange().Min(), 10);
    EXPECT_EQ(r.GetXRange().Max(), 4);
    EXPECT_EQ(r.GetYRange().Min(), 0);
    EXPECT_EQ(r.GetYRange().Max(), 20);

    SRangedRect<int> m;
    m.SetRange(SRange<int>(2, 50), SRange<int>(3, 40));
    m.Maximise();
    EXPECT_EQ(QRect(m), QRect(QPoint(2, 3), QPoint(50, 40)));
}

TEST(HelperMath, RoundLerpCycleLoopQuantise)
{
    // Halves round away from zero on both sides. The second argument counts decimals: 1.25 becomes
    // 1.3 with one.
    EXPECT_EQ(MathRound(2.5f), 3);
    EXPECT_EQ(MathRound(-2.5f), -3);
    EXPECT_EQ(MathRound(2.49f), 2);
    EXPECT_FLOAT_EQ(MathRound(1.25f, 1), 1.3f);
    EXPECT_FLOAT_EQ(MathRound(-1.25f, 1), -1.3f);
    EXPECT_FLOAT_EQ(MathRound(3.14159f, 9), 3.14159f);
    EXPECT_FLOAT_EQ(MathRound(2.5f, 0), 3.0f);

    // The integer version rounds, so 7.5 becomes 8, and a factor outside 0..1 is held at the
    // nearer end.
    EXPECT_EQ(MathLerp<int>(10, 0, 0.25f), 8);
    EXPECT_EQ(MathLerp<int>(0, 10, 2.0f), 10);
    EXPECT_EQ(MathLerp<int>(0, 10, -1.0f), 0);
    EXPECT_FLOAT_EQ(MathLerp<float>(10.0f, 0.0f, 0.25f), 7.5f);

    // Goes up and back within 0..1 with its peak at 0.5, so 0.25 and 0.75 both give 50. 1.5 is
    // clamped to 1 and gives the start value, not the peak.
    struct { float t; int expected; } cycle[] = {{0.25f, 50}, {0.75f, 50}, {1.5f, 0}, {0.5f, 100}, {0.0f, 0}};
    for (const auto& c : cycle)
        EXPECT_EQ(MathCycle(0, 100, c.t), c.expected) << "t " << c.t;

    // Both ends belong to the loop, so 0..9 has ten values: 25 becomes 5 and -11 becomes 9. A
    // reversed range gives its min.
    struct { int v, min, max, expected; } loop[] = {
        {11, 0, 9, 1}, {-1, 0, 9, 9}, {25, 0, 9, 5}, {-11, 0, 9, 9}, {5, 9, 0, 9}, {4, 0, 9, 4}};
    for (const auto& c : loop)
        EXPECT_EQ(MathLoop(c.v, c.min, c.max), c.expected) << c.v << " in " << c.min << ".." << c.max;

    // A step of 0 or less leaves the value alone.
    struct { int v, step, expected; } quant[] = {{7, 5, 5}, {8, 5, 10}, {8, 0, 8}, {8, -3, 8}, {-8, 5, -10}};
    for (const auto& c : quant)
        EXPECT_EQ(MathQuantise<int>(c.v, c.step), c.expected) << c.v << " step " << c.step;

    EXPECT_FALSE(MathIsIndexValid(0, 0));
    EXPECT_TRUE(MathIsIndexValid(3, 4));
    EXPECT_FALSE(MathIsIndexValid(4, 4));
    EXPECT_FALSE(MathIsInRange(5, 10, 0));
    // The mean of -1.5 is cut towards zero.
    EXPECT_EQ(MathMean(-3, 0), -1);
    EXPECT_FLOAT_EQ(MathPos(10, 10, 10), 0.0f);
    EXPECT_FLOAT_EQ(MathPos(0, 200, 50), 0.25f);
    EXPECT_FLOAT_EQ(MathLimitToMax(3.0f, 2.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(MathLimitToMax(1.0f, 4.0f, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(MathLogB(2.0f, 8.0f), 3.0f);
    // The logarithm of base 1 is 0 and cannot be divided by, so the result is defined as 0.
    EXPECT_FLOAT_EQ(MathLogB(1.0f, 8.0f), 0.0f);
}

TEST(HelperMath, AdjustAspectFitsTheLargestSizeOfTheRatio)
{
    EXPECT_EQ(MathAdjustAspect(QSize(400, 300), QSize(1, 1)), QSize(300, 300));
    EXPECT_EQ(MathAdjustAspect(QSize(300, 400), QSize(1, 1)), QSize(300, 300));
    // A ratio with a zero side cannot be used, and the size comes back unchanged.
    EXPECT_EQ(MathAdjustAspect(QSize(400, 300), QSize(0, 1)), QSize(400, 300));
    EXPECT_EQ(MathAdjustAspect(QSize(400, 300), QSize(4, 3)), QSize(400, 300));
    // The full width stays and the height follows: 400 * 9 / 16 = 225.
    const QSizeF wide = MathAdjustAspect(QSizeF(400, 400), QSizeF(16, 9));
    EXPECT_DOUBLE_EQ(wide.width(), 400.0);
    EXPECT_NEAR(wide.height(), 225.0, 1e-4);
}

TEST(HelperGeometry, CombineRectsPlacesRelativeRectanglesOnTheFrame)
{
    SRangedRect<int> frame;
    frame.SetRange(SRange<int>(0, 200), SRange<int>(0, 100));
    frame.Set(10, 20, 110, 70);

    SRangedRectRel all;
    all.Set(0.0f, 0.0f, 1.0f, 1.0f);
    const SRangedRect<int> whole = CombineRects<int>(frame, all);
    EXPECT_EQ(QRect(whole), QRect(QPoint(10, 20), QPoint(110, 70)));
    EXPECT_EQ(whole.GetXRange(), SRange<int>(0, 200));
    EXPECT_EQ(whole.GetYRange(), SRange<int>(0, 100));

    SRangedRectRel mid;
    mid.Set(0.5f, 0.5f, 0.5f, 0.5f);
    const SRangedRect<int> point = CombineRects<int>(frame, mid);
    // The frame is 100 wide from 10 and 50 high from 20, so one half lands at 10 + 50 = 60 and 20
    // + 25 = 45. The result keeps the frame's ranges.
    EXPECT_EQ(point.Left(), 60);
    EXPECT_EQ(point.Right(), 60);
    EXPECT_EQ(point.Top(), 45);
    EXPECT_EQ(point.Bottom(), 45);

    // Relative values are clamped into 0..1 on the way in.
    SRangedPointRel p(1.5f, -0.5f);
    EXPECT_FLOAT_EQ(p.X(), 1.0f);
    EXPECT_FLOAT_EQ(p.Y(), 0.0f);
    SRangedValueRel v(2.0f);
    EXPECT_FLOAT_EQ(v.Get(), 1.0f);
}

TEST(HelperGeometry, RectSizeAndImageMetric)
{
    const CRect r(0, 0, 10, 10);
    // Both sides have to be larger; an equal width of 10 is enough to fail.
    EXPECT_FALSE(r.IsGreater(QSize(10, 9)));
    EXPECT_TRUE(r.IsGreaterOrEqual(QSize(10, 9)));
    EXPECT_TRUE(r.IsGreater(QSize(9, 9)));
    const CRect reversed(QPoint(10, 0), QPoint(0, 10));
    EXPECT_FALSE(reversed.IsGreaterOrEqual(QSize(0, 0)));

    CRect c(QPoint(-5, 3), QPoint(50, 120));
    // Each edge is clamped on its own: left -5 to 0, right 50 to 20, bottom 120 to 100, while top
    // 3 already fits.
    c.Clamp(QRect(QPoint(0, 0), QPoint(20, 100)));
    EXPECT_EQ(QRect(c), QRect(QPoint(0, 3), QPoint(20, 100)));

    // True rounds to the nearest whole number, false cuts the fraction off.
    EXPECT_EQ(CSizeF(2.5, 3.4).ToCSize(true), QSize(3, 3));
    EXPECT_EQ(CSizeF(2.5, 3.9).ToCSize(false), QSize(2, 3));

    std::uint16_t pixels[4] = {};
    // A pixel pointer is not enough: a height of 0 makes the metric invalid.
    SImageMetric m(pixels, CSize(4, 0));
    EXPECT_FALSE(m.IsValid());
    m.Set(pixels, CSize(2, 2));
    EXPECT_TRUE(m.IsValid());
    EXPECT_FALSE(SImageMetric().IsValid());
}

TEST(HelperMisc, ExceptionsFillAndMetaTypes)
{
    EXPECT_STREQ(CExceptionIOFailure().what(), "System error: Failure during IO process detected.");
    EXPECT_STREQ(CExceptionInvalidParameter().what(), "System error: Invalid parameter detected.");

    int grid[2][3];
    // One call fills both dimensions of the nested array.
    ArrFill(grid, 7);
    for (auto& row : grid)
        for (int x : row)
            EXPECT_EQ(x, 7);
    // A null target has to be accepted even with a count above 0.
    MemFill<int>(nullptr, 5, 1);

    RegisterMetaTypes();
    EXPECT_TRUE(QMetaType::fromName("Helper::CRectF").isValid());
    // Both spellings have to lead to the same type id, so a lookup by name works with or without
    // the namespace.
    EXPECT_EQ(QMetaType::fromName("CRectF").id(), QMetaType::fromName("Helper::CRectF").id());
}

TEST(HelperColor, LerpAndCyclePerChannel)
{
    const QColor a(0, 200, 100, 255);
    const QColor b(100, 0, 100, 55);
    // Alpha is blended like the colours: a quarter of the way from 255 to 55 is 205.
    EXPECT_EQ(MathLerp<QColor>(a, b, 0.25f), QColor(25, 150, 100, 205));
    EXPECT_EQ(MathLerp<QColor>(a, b, 3.0f), b);
    // A quarter of the cycle is halfway to b; at 1 it is back at a.
    EXPECT_EQ(MathCycle(a, b, 0.25f), QColor(50, 100, 100, 155));
    EXPECT_EQ(MathCycle(a, b, 1.0f), a);
}
