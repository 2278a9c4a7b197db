// The theme colour dialog: the field's variant from the colour handed in, the colour under the marker
// as the result of confirming, the round-design choice, presses and drags in the field kept inside
// it, the swatch that only shows, and the field and swatch painted at their sizes.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "views/MP_painters.h"
#include "windows/info/HDRStyleSelectWindow.h"

namespace style_select_window_test
{
// The field's colour under the marker where the dialog places a colour: the nearest position on the
// 400 x 100 grid, painted at 350 x 150.
int FieldColourFor(int colour, bool bright, float* x = nullptr, float* y = nullptr)
{
    float fx = 0, fy = 0;
    MP_UI_getStyleColorSelectPos(400, 100, colour, bright ? 1 : 0, &fx, &fy);
    std::vector<uint32_t> field(350 * 150);
    const int found = MP_UI_paintStyleColorSelect(field.data(), 350, 150, 350, bright ? 1 : 0, fx, fy);
    if (x)
        *x = fx;
    if (y)
        *y = fy;
    return found;
}

class StyleSelectWindow : public ::testing::Test
{
protected:
    void Open(int colour, bool round)
    {
        m_window.SetData(colour, round);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    static QRgb Pixel(QWidget* label, QPoint at) { return label->grab().toImage().pixel(at) & 0xFFFFFFu; }

    HDRStyleSelectWindow m_window{nullptr};
};

TEST_F(StyleSelectWindow, VariantFollowsTheColourHandedIn)
{
    EXPECT_EQ(m_window.objectName(), QStringLiteral("styleseelect_window"));
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Interface Stil anpassen"));
    const struct
    {
        int iColour;
        bool bBright;
    } cases[] = {{0x808080, true}, {0x7F8080, false}, {0xFFFFFF, true}, {0x000000, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.iColour);
        Open(c.iColour, true);
        EXPECT_EQ(m_window.m_pBrightCheckBox->isChecked(), c.bBright);
        float x = 0, y = 0;
        EXPECT_EQ(m_window.m_iColorCurrent, FieldColourFor(c.iColour, c.bBright, &x, &y));
        EXPECT_EQ(m_window.m_fSelectX, x);
        EXPECT_EQ(m_window.m_fSelectY, y);
        // Nothing is taken before confirming.
        EXPECT_EQ(m_window.m_iColor, c.iColour);
        QTest::mouseClick(m_window.m_pDiscardButton, Qt::LeftButton);
        EXPECT_FALSE(m_window.isVisible());
        EXPECT_EQ(m_window.m_iColor, c.iColour);
    }
}

TEST_F(StyleSelectWindow, ConfirmingReturnsTheFieldColourAndTheRoundChoice)
{
    // Pure green is not in the field: the nearest field colour comes back, not the input.
    const int green = 0x00FF00;
    Open(green, true);
    const int expected = FieldColourFor(green, false);
    ASSERT_NE(expected, green);
    EXPECT_TRUE(m_window.m_pBorderCheckBox->isChecked());
    QTest::mouseClick(m_window.m_pConfirmButton, Qt::LeftButton);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(m_window.m_iColor, expected);
    EXPECT_TRUE(m_window.m_bBorder);

    // Unticking round design and confirming at once: false, with the same nearest colour.
    Open(green, true);
    QTest::mouseClick(m_window.m_pBorderCheckBox, Qt::LeftButton);
    EXPECT_FALSE(m_window.m_pBorderCheckBox->isChecked());
    QTest::mouseClick(m_window.m_pConfirmButton, Qt::LeftButton);
    EXPECT_EQ(m_window.m_iColor, expected);
    EXPECT_FALSE(m_window.m_bBorder);

    // Clicks in the field followed by "Verwerfen" keep what was handed in.
    Open(0x445566, false);
    QTest::mouseClick(m_window.m_pColorSelectLabel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    QTest::mouseClick(m_window.m_pBorderCheckBox, Qt::LeftButton);
    EXPECT_NE(m_window.m_iColorCurrent, FieldColourFor(0x445566, false));
    QTest::mouseClick(m_window.m_pDiscardButton, Qt::LeftButton);
    EXPECT_EQ(m_window.m_iColor, 0x445566);
    EXPECT_FALSE(m_window.m_bBorder);
    // SetData sets the round box for the next run.
    Open(0x445566, true);
    EXPECT_TRUE(m_window.m_pBorderCheckBox->isChecked());
    m_window.close();
}

TEST_F(StyleSelectWindow, PressesAndDragsStayInsideTheField)
{
    // The fresh installation's colour: the dark field.
    Open(0x5B5F63, true);
    EXPECT_FALSE(m_window.m_pBrightCheckBox->isChecked());
    QSignalSpy reported(m_window.m_pColorSelectLabel, &HDRStyleColorLabel::valueSelected);
    QWidget* field = m_window.m_pColorSelectLabel;
    QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(0, 75));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_FLOAT_EQ(reported.at(0).at(0).toFloat(), 0.001f);
    EXPECT_FLOAT_EQ(reported.at(0).at(1).toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(m_window.m_fSelectX, 0.001f);
    // Dragging past the right and bottom edges with the button held.
    QTest::mouseMove(field, QPoint(420, 200));
    ASSERT_EQ(reported.size(), 2);
    EXPECT_FLOAT_EQ(reported.at(1).at(0).toFloat(), 0.999f);
    EXPECT_FLOAT_EQ(reported.at(1).at(1).toFloat(), 0.999f);
    QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(420, 200));
    EXPECT_FLOAT_EQ(m_window.m_fSelectX, 0.999f);
    EXPECT_FLOAT_EQ(m_window.m_fSelectY, 0.999f);
    std::vector<uint32_t> buffer(350 * 150);
    EXPECT_EQ(m_window.m_iColorCurrent,
              MP_UI_paintStyleColorSelect(buffer.data(), 350, 150, 350, 0, 0.999f, 0.999f));
    // Moves without a button are not reported (no mouse tracking).
    QTest::mouseMove(field, QPoint(100, 50));
    EXPECT_EQ(reported.size(), 2);
    m_window.close();
}

TEST_F(StyleSelectWindow, FieldAndSwatchAtTheirSizesTheSwatchOnlyShows)
{
    Open(0x676767, true);
    QWidget* field = m_window.m_pColorSelectLabel;
    QWidget* swatch = m_window.m_pColorLabel;
    EXPECT_EQ(field->size(), QSize(350, 150));
    EXPECT_EQ(swatch->size(), QSize(150, 150));
    EXPECT_EQ(m_window.m_pConfirmButton->size(), QSize(106, 34));
    EXPECT_EQ(m_window.m_pDiscardButton->size(), QSize(106, 34));
    EXPECT_EQ(m_window.m_pConfirmButton->text(), QStringLiteral("Übernehmen"));
    EXPECT_EQ(m_window.m_pDiscardButton->text(), QStringLiteral("Verwerfen"));
    EXPECT_LT(m_window.m_pConfirmButton->x(), m_window.m_pDiscardButton->x());
    EXPECT_EQ(m_window.m_pBrightCheckBox->toolTip(), QStringLiteral("<H3><p>Tooltip helles Design</p></H3><p></p>"));

    // The painted field, pixel for pixel inside its black frame, and the marker's middle.
    std::vector<uint32_t> buffer(350 * 150);
    MP_UI_paintStyleColorSelect(buffer.data(), 350, 150, 350, 0, m_window.m_fSelectX, m_window.m_fSelectY);
    const QImage shown = field->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(350, 150));
    // The picture fills the field inside its 1-pixel frame, so it is shown scaled by 348 / 350: the
    // smooth field differs by a few steps at most.
    const auto near = [](QRgb a, QRgb b)
    { return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3; };
    for (const QPoint at : {QPoint(5, 5), QPoint(175, 75), QPoint(340, 140), QPoint(100, 120)})
        EXPECT_TRUE(near(shown.pixel(at), buffer[at.y() * 350 + at.x()])) << at.x() << "," << at.y();
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFFu, 0u);
    const QPoint marker(static_cast<int>(m_window.m_fSelectX * 350), static_cast<int>(m_window.m_fSelectY * 150));
    EXPECT_EQ(shown.pixel(marker) & 0xFFFFFFu, 0xE5E5E5u);
    EXPECT_EQ(Pixel(swatch, QPoint(75, 75)), static_cast<QRgb>(m_window.m_iColorCurrent));

    // A click on the swatch changes nothing.
    const int colour = m_window.m_iColorCurrent;
    const float x = m_window.m_fSelectX, y = m_window.m_fSelectY;
    QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(m_window.m_iColorCurrent, colour);
    EXPECT_EQ(m_window.m_fSelectX, x);
    EXPECT_EQ(m_window.m_fSelectY, y);
    EXPECT_EQ(Pixel(swatch, QPoint(75, 75)), static_cast<QRgb>(colour));

    // The bright variant changes the swatch at once; the marker stays.
    QTest::mouseClick(m_window.m_pBrightCheckBox, Qt::LeftButton);
    EXPECT_TRUE(m_window.m_pBrightCheckBox->isChecked());
    EXPECT_EQ(m_window.m_fSelectX, x);
    EXPECT_EQ(m_window.m_fSelectY, y);
    EXPECT_NE(m_window.m_iColorCurrent, colour);
    EXPECT_EQ(m_window.m_iColorCurrent, MP_UI_paintStyleColorSelect(buffer.data(), 350, 150, 350, 1, x, y));
    EXPECT_EQ(Pixel(swatch, QPoint(75, 75)), static_cast<QRgb>(m_window.m_iColorCurrent));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(folder);
    ASSERT_TRUE(m_window.grab().save(folder + QStringLiteral("/style_select_window.png")));
    m_window.close();
}
} // namespace style_select_window_test
