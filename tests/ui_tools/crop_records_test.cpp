// The crop records, the 71 aspect presets and the caption renderer.
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/crop/CAspectRatio.h"
#include "kit/crop/CCropCaption.h"
#include "kit/crop/SCropData.h"
#include "tools_support.h"
#include "windows/crop/CCropWindow.h"

namespace crop_records_test
{
using namespace tools_support;

Helper::SRangedRect<int> CaptionRect(int l, int t, int r, int b)
{
    // The range is set to the rectangle's own edges before the edges themselves, so the rectangle
    // fills its range exactly.
    Helper::SRangedRect<int> rect;
    rect.SetRange(Helper::SRange<int>(l, r), Helper::SRange<int>(t, b));
    rect.Set(l, t, r, b);
    return rect;
}

// Pixels that differ between two images of the same size.
int Changed(const QImage& a, const QImage& b)
{
    // The loops take their bounds from a, so b must be at least as large. Each differing pixel
    // adds 1, whatever the size of the difference.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
} // namespace crop_records_test

using namespace crop_records_test;

TEST(CropRecords, DefaultsAndResultReset)
{
    SCropData d;
    EXPECT_FALSE(d.bCrop);
    EXPECT_TRUE(d.bTextBottom);
    EXPECT_FALSE(d.bTextBackground);
    EXPECT_TRUE(d.bHelperSegments);
    // -1 stands for no fixed ratio, the same value the free preset returns from Ratio().
    EXPECT_EQ(d.fAspect, -1.0f);
    EXPECT_EQ(d.fHelperRatio, -1.0f);
    EXPECT_EQ(d.iHelper, 0);
    EXPECT_EQ(d.uiTextSize, 1u);
    EXPECT_TRUE(d.strText.isEmpty());
    EXPECT_EQ(d.strFont, QStringLiteral("Arial"));
    EXPECT_EQ(d.rcSelection.Right(), 1.0f);
    EXPECT_EQ(d.rcSelection.Bottom(), 1.0f);

    SCropResult r;
    EXPECT_TRUE(r.bInvalid);
    // Flag and text are both changed first, so a Reset that restored only the flag would fail.
    r.bInvalid = false;
    r.sData.strText = QStringLiteral("x");
    r.Reset();
    EXPECT_TRUE(r.bInvalid);
    EXPECT_TRUE(r.sData.strText.isEmpty());
}

TEST(AspectPresets, ValuesRatiosAndBounds)
{
    struct Case
    {
        int id;
        float a, b, ratio;
    };
    // The ratio is the first value divided by the second: 10 / 7 is about 1.43 and 7 / 10 is 0.7.
    // Ids 27 and 28 both give 1 from different values, so a ratio alone does not identify a
    // preset.
    const Case cases[] = {
        {1, 1.0f, 1.0f, 1.0f},         {2, 10.0f, 7.0f, 10.0f / 7.0f}, {3, 7.0f, 10.0f, 0.7f},
        {27, 28.0f, 28.0f, 1.0f},      {28, 24.0f, 24.0f, 1.0f},       {45, 16.18f, 10.0f, 1.618f},
        {46, 10.0f, 16.18f, 10.0f / 16.18f}, {38, 21.0f, 29.7f, 21.0f / 29.7f}, {70, 16.0f, 25.0f, 0.64f},
    };
    for (const Case& c : cases)
    {
        CAspectRatio r;
        r.Set(static_cast<CAspectRatio::ERatios>(c.id));
        EXPECT_EQ(r.GetId(), c.id);
        EXPECT_EQ(r.GetValue(0), c.a) << c.id;
        EXPECT_EQ(r.GetValue(1), c.b) << c.id;
        EXPECT_FLOAT_EQ(r.Ratio(), c.ratio) << c.id;
        EXPECT_TRUE(r.InputAvailable());
    }
    // 0 is the free preset, 71 is one past the last id and 500 is far outside; all three must end
    // as id 0.
    for (int id : {0, 71, 500})
    {
        CAspectRatio r;
        // Starts from a real preset, so the call after it has to clear the old values to -1 and
        // not merely leave a fresh object alone.
        r.Set(CAspectRatio::ERatios(4));
        r.Set(static_cast<CAspectRatio::ERatios>(id));
        EXPECT_EQ(r.GetId(), 0) << id;
        EXPECT_EQ(r.GetValue(0), -1.0f);
        EXPECT_EQ(r.GetValue(1), -1.0f);
        EXPECT_EQ(r.Ratio(), -1.0f);
        EXPECT_FALSE(r.InputAvailable());
    }
    CAspectRatio r;
    // This preset takes entered values and holds them between 1 and 999.99: 0.5 becomes 1 and 5000
    // becomes 999.99.
    r.Set(CAspectRatio::eRATIO_FREE_AB);
    r.SetValue(0, 0.5f);
    EXPECT_EQ(r.GetValue(0), 1.0f);
    r.SetValue(1, 5000.0f);
    EXPECT_EQ(r.GetValue(1), 999.99f);
    // The bound is the float constant; widened to double it differs slightly from the double
    // 999.99.
    EXPECT_EQ(static_cast<double>(r.GetValue(1)), static_cast<double>(999.99f));
    // Only indices 0 and 1 exist: writing to 2 changes neither value, and reading it gives -1.
    r.SetValue(2, 7.0f);
    EXPECT_EQ(r.GetValue(0), 1.0f);
    EXPECT_EQ(r.GetValue(1), 999.99f);
    EXPECT_EQ(r.GetValue(2), -1.0f);
    // A value that is not a number is held at the smallest value.
    r.SetValue(0, std::numeric_limits<float>::quiet_NaN());
    // Comparisons with a NaN are false, so a plain check against both bounds would let it through.
    EXPECT_EQ(r.GetValue(0), 1.0f);
}

TEST(AspectPresets, TextsSeparatorsAndItemDataInTheCombo)
{
    const QStringList texts = CAspectRatio::Texts();
    ASSERT_EQ(texts.size(), 71);
    // Without a catalogue the keys show as they are.
    EXPECT_EQ(texts[0], QStringLiteral("ItemDesc_Aspect_Free"));
    EXPECT_EQ(texts[2], QStringLiteral("ItemDesc_Aspect_Foto (10 x 7)"));
    EXPECT_EQ(texts[3], QStringLiteral("ItemDesc_Aspect_Foto (7 x 10)"));
    EXPECT_EQ(texts[19], QStringLiteral("ItemDesc_Aspect_Mittelformat_Kleinst (hoch)"));
    EXPECT_EQ(texts[20], QStringLiteral("ItemDesc_Aspect_Mittelformat_Klassisch"));
    EXPECT_EQ(texts[32], QStringLiteral("ItemDesc_Aspect_Portraet 1:2"));
    EXPECT_EQ(texts[56], QStringLiteral("ItemDesc_Aspect_Monitor 2:3 (hoch)"));
    EXPECT_EQ(texts[70], QStringLiteral("ItemDesc_Aspect_Monitor 16:25 (hoch)"));

    CProgramIcons icons;
    CCropWindow window(nullptr, CCropWindow::eMODE_SERIES);
    QComboBox* combo = window.m_pAspectCombo;
    // Separators take up rows of their own in a combo box, hence 71 presets plus 8.
    ASSERT_EQ(combo->count(), 71 + 8);
    const int type = QMetaType::fromName("CAspectRatio::ERatios").id();
    // 0 would mean that the enum is not registered under this name, and the type checks below
    // would prove nothing.
    ASSERT_NE(type, 0);
    // index counts combo rows and id counts presets; they drift apart by one at each separator. Id
    // 2 sits in row 3, behind the separator in row 2, and id 70 in row 78.
    int index = 0;
    for (int id = 0; id < 71; ++id)
    {
        if (CAspectRatio::SeparatorBefore(id))
        {
            // Qt marks the separator rows of a combo box with this text under this role.
            EXPECT_TRUE(combo->itemData(index, Qt::AccessibleDescriptionRole).toString() ==
                        QLatin1String("separator"))
                << "separator before id " << id;
            ++index;
        }
        const QVariant data = combo->itemData(index);
        // The type is checked as well as the value, because a plain int could also convert to the
        // enum.
        EXPECT_EQ(data.userType(), type) << id;
        EXPECT_EQ(static_cast<int>(data.value<CAspectRatio::ERatios>()), id);
        EXPECT_EQ(combo->itemText(index), texts[id]);
        ++index;
    }
    const int separators[] = {2, 18, 25, 31, 37, 45, 47, 55};
    int count = 0;
    // Runs on to 79 so that ids past the last preset are covered too. Exactly 8 hits, together
    // with the eight ids checked below, leave no room for another separator.
    for (int id = 0; id < 80; ++id)
        count += CAspectRatio::SeparatorBefore(id);
    EXPECT_EQ(count, 8);
    for (int id : separators)
        EXPECT_TRUE(CAspectRatio::SeparatorBefore(id));
}

TEST(CropCaption, LayoutArithmetic)
{
    // Larger than the rectangles in the table, so the device does not limit them.
    const QSize big(5000, 5000);
    struct Case
    {
        int w, h;
        unsigned size;
        bool valid;
        float point;
        int margin;
    };
    // At 4000 x 3000 the point size is 3000 / 40 = 75, 3000 / 30 = 100 or 3000 / 20 = 150 for
    // sizes 0, 1 and 2. The margin is 3000 / 20 = 150 but at least 1, as for 10 x 10. Size 3 and a
    // width of 0 are invalid.
    const Case cases[] = {
        {4000, 3000, 1, true, 100.0f, 150}, {4000, 3000, 0, true, 75.0f, 150}, {4000, 3000, 2, true, 150.0f, 150},
        {10, 10, 1, true, 10.0f / 30.0f, 1}, {100, 1, 1, false, 0.0f, 1},      {4000, 3000, 3, false, 0.0f, 0},
        {0, 300, 1, false, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        const GUI::SCropCaptionLayout l = GUI::CalcCropCaptionLayout(CaptionRect(0, 0, c.w, c.h), c.size, true, big);
        EXPECT_EQ(l.bValid, c.valid) << c.w << "x" << c.h << " size " << c.size;
        // Rows with 0 points are checked for validity only; their margin entry is not compared.
        if (c.point > 0.0f)
        {
            EXPECT_EQ(l.fPointSize, c.point) << c.w << "x" << c.h;
            EXPECT_EQ(l.iMargin, c.margin) << c.w << "x" << c.h;
        }
    }
    // 10 x 10: 0.33 points; one pixel high: a text rectangle of height -1.
    EXPECT_NEAR(GUI::CalcCropCaptionLayout(CaptionRect(0, 0, 10, 10), 1, true, big).fPointSize, 0.33f, 0.004f);
    const GUI::SCropCaptionLayout flat = GUI::CalcCropCaptionLayout(CaptionRect(0, 0, 100, 1), 1, true, big);
    EXPECT_EQ(flat.iMargin, 1);
    // One pixel less a margin of 1 at the top and at the bottom: 1 - 2 = -1, which makes the
    // layout invalid.
    EXPECT_EQ(flat.rcText.height(), -1);
    // The text rectangle and its alignment; the device bounds its size.
    const GUI::SCropCaptionLayout top =
        GUI::CalcCropCaptionLayout(CaptionRect(20, 40, 420, 240), 1, false, QSize(300, 100));
    // The margin is 200 / 20 = 10, so the text starts at 40 + 10 = 50. The width of 400 is cut to
    // the device's 300 and the remaining height to 100.
    EXPECT_EQ(top.rcText, QRect(20, 50, 300, 100));
    EXPECT_EQ(top.iAlignment, int(Qt::AlignHCenter | Qt::AlignTop));
    EXPECT_EQ(GUI::CalcCropCaptionLayout(CaptionRect(20, 40, 420, 240), 1, true, big).iAlignment,
              int(Qt::AlignHCenter | Qt::AlignBottom));
}

TEST(CropCaption, BackgroundBoxNeedsAllThreeAndTheSavePathGetsWhiteTextOnly)
{
    // A grey that differs from both the dark box and the white text, so either one shows up as
    // changed pixels.
    const QImage grey = [] {
        QImage i(400, 200, QImage::Format_ARGB32);
        i.fill(QColor(200, 200, 200));
        return i;
    }();
    const auto render = [&](bool bBackground, bool bTextBackground, const QString& text, unsigned size) {
        // QImage shares its data until written to, so painting on out leaves grey untouched for
        // the next comparison.
        QImage out = grey;
        SCropData d;
        d.strText = text;
        d.bTextBackground = bTextBackground;
        d.uiTextSize = size;
        QPainter p(&out);
        GUI::DrawCropCaption(p, CaptionRect(0, 0, 400, 200), d, bBackground);
        return out;
    };
    const QString text = QStringLiteral("Halvero");
    const QImage boxed = render(true, true, text, 2);
    const QImage plain = render(true, false, text, 2);
    // The box darkens pixels the text leaves alone.
    EXPECT_GT(Changed(boxed, plain), 0);
    // Equal to plain, not to grey: the text is still drawn and only the box is dropped. Together
    // with plain itself, this shows that both flags are needed.
    EXPECT_EQ(Changed(render(false, true, text, 2), plain), 0) << "the save path draws no box";
    EXPECT_EQ(Changed(render(true, true, QString(), 2), grey), 0) << "no text, no box";
    EXPECT_EQ(Changed(render(true, true, text, 3), grey), 0) << "size 3 draws nothing";
    EXPECT_GT(Changed(plain, grey), 0);

    // The save path: the caption painted over a black image of the output size leaves only pure white.
    CProgramIcons icons;
    CCropWindow window(nullptr, CCropWindow::eMODE_IMAGE);
    // The three valid sizes; size 3 would draw nothing and fail the check for white pixels.
    for (unsigned size : {0u, 1u, 2u})
    {
        QImage black(640, 360, QImage::Format_ARGB32);
        black.fill(Qt::black);
        SCropData d;
        d.strText = QStringLiteral("Über den Dächern Ålesunds 2026");
        d.bTextBackground = true;
        d.uiTextSize = size;
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter p(&black);
            window.DrawText(p, d);
        }
        int white = 0, other = 0;
        for (int y = 0; y < black.height(); ++y)
            for (int x = 0; x < black.width(); ++x)
            {
                // Smoothed glyph edges would be grey and count as other, so a count of 0 means
                // hard edges with no in-between shades.
                const QRgb c = black.pixel(x, y);
                if (c == qRgba(255, 255, 255, 255))
                    ++white;
                else if (c != qRgba(0, 0, 0, 255))
                    ++other;
            }
        EXPECT_GT(white, 0) << size;
        EXPECT_EQ(other, 0) << size;
    }
    // This painter was never begun on a device; the test is that the call returns without needing
    // one.
    QPainter none;
    window.DrawText(none, SCropData()); // no device: nothing
}
