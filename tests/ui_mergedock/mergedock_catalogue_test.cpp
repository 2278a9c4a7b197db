// The method catalogue: pages and slider table from the description, the rules that drop methods
// and sliders, and a broken or missing description.
#include <QGroupBox>
#include <QLayout>
#include <QRegularExpression>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/GUIBaseWidgets.h"
#include "mergedock_support.h"

namespace
{
using MergeDockCatalogue = MergeDockTest;

// Names of the sliders of a page from the top.
QStringList PageSliders(HDROperatorDockWidget* dock, int row)
{
    // Collects positions in layout order, not table order, by matching each widget's pointer
    // against row `row` of the slider table. "2", "4", "3" therefore means that position 4 sits
    // above position 3 on the page.
    QStringList names;
    QWidget* page = dock->m_pOperatorStackedWidget->widget(row);
    QLayout* layout = page->layout();
    for (int i = 0; i < layout->count(); ++i)
    {
        // The cast gives null for spacers and for widgets of another class. The null check below
        // matters because empty table positions are null too and would otherwise match such an
        // item.
        auto* slider = qobject_cast<HDRSlider*>(layout->itemAt(i)->widget());
        for (int j = 0; j < HDROperatorDockWidget::kParameterRows; ++j)
            if (slider && dock->m_pppParameterSliders[row][j] == slider)
                names << QString::number(j);
    }
    return names;
}

TEST_F(MergeDockCatalogue, ShippedPagesAndSliderTable)
{
    Build();
    // "Entropie": "Entrauschung" (2), "Glättung" (4), "Nacht-Tag" (3) from the top; null at 0 and 1.
    EXPECT_EQ(PageSliders(dock, 1), QStringList({"2", "4", "3"}));
    EXPECT_EQ(dock->m_pppParameterSliders[1][0], nullptr);
    EXPECT_EQ(dock->m_pppParameterSliders[1][1], nullptr);
    // "Durchschnitt": one slider, at position 2.
    EXPECT_EQ(PageSliders(dock, 0), QStringList({"2"}));
    // "Farbmix": the halo slider as well, last on the page.
    EXPECT_EQ(PageSliders(dock, 2), QStringList({"2", "4", "3", "1"}));
    // Positions 0 to 4 are the ones the shipped methods use, so the rest of each row has to stay
    // null for all seven.
    for (int r = 0; r < 7; ++r)
        for (int j = 5; j < HDROperatorDockWidget::kParameterRows; ++j)
            EXPECT_EQ(dock->m_pppParameterSliders[r][j], nullptr);

    // Zero lies in the middle of the range, so the normalised value is (0 + 360) / 720 = 0.5,
    // which is exact in a float.
    HDRSlider* night = dock->m_pppParameterSliders[1][3];
    EXPECT_EQ(night->minimum(), -360);
    EXPECT_EQ(night->maximum(), 360);
    EXPECT_EQ(night->GetValueInt(), 0);
    EXPECT_EQ(night->GetCenterValueInt(), 0);
    EXPECT_EQ(night->GetValueF(), 0.5f);
    HDRSlider* smoothing = dock->m_pppParameterSliders[1][4];
    EXPECT_EQ(smoothing->GetValueInt(), 50);
    EXPECT_EQ(smoothing->toolTip(), QStringLiteral("<H3><p>tooltip Glättung</p></H3><p></p>"));
    // "absolute Distanz" and "Dia-Scan" start their smoothing at 0.
    EXPECT_EQ(dock->m_pppParameterSliders[4][4]->GetValueInt(), 0);
    EXPECT_EQ(dock->m_pppParameterSliders[6][4]->GetValueInt(), 0);
}

TEST_F(MergeDockCatalogue, DroppedMethodsLeaveListPagesAndTableAligned)
{
    // Only the middle method B varies. A and C stay valid, so a row that fails to move up when B
    // is dropped shows at C.
    struct Case
    {
        const char* what;
        const char* version;
        const char* visible;
    };
    for (const Case& c : {Case{"version 301", "301", "1"}, Case{"invisible", "0", "0"},
                          Case{"version not a number", "x", "1"}})
    {
        SCOPED_TRACE(c.what);
        // The last argument has one digit for each of the positions 0 to 4: "00011" gives C
        // sliders at 3 and 4 only. C also carries version 300, the highest number used here that
        // is still accepted, next to the 301 that is dropped.
        UseDescription(DescriptionXml(OperatorXml("A", "kA", "0", "1", "00100") +
                                      OperatorXml("B", "kB", c.version, c.visible, "01111") +
                                      OperatorXml("C", "kC", "300", "1", "00011")));
        Build();
        // QByteArray compares the characters; == on two plain char pointers would compare
        // addresses. Only the version that isn't a number keeps B.
        const bool taken = QByteArray(c.version) == "x";
        ASSERT_EQ(dock->m_uiOperatorAmount, taken ? 3u : 2u);
        ASSERT_EQ(dock->m_pOperatorStackedWidget->count(), taken ? 3 : 2);
        // List, page stack and slider table share one row number, so C has to be found at the same
        // row in all three.
        const int c_row = taken ? 2 : 1;
        EXPECT_EQ(dock->m_pOperatorListWidget->item(c_row)->text(), QStringLiteral("C"));
        EXPECT_EQ(PageSliders(dock, c_row), QStringList({"4", "3"}));
        // One row more than there are methods, at 18 pixels each: 72 for three methods, 54 for
        // two.
        EXPECT_EQ(dock->m_pOperatorListWidget->height(), (taken ? 4 : 3) * 18);
        // Preset rows of methods 0..n-1 only.
        EXPECT_EQ(dock->m_pPresetsComboBox->count(), taken ? 10 : 6);
        // Each pass builds its own dock, so the old one is taken down here. The framework calls
        // TearDown again after the body, which means that the fixture's TearDown has to bear a
        // second call.
        TearDown();
    }
}

TEST_F(MergeDockCatalogue, OrderOutsideThePageAndPositionsBeyondTheBlockGetNoSlider)
{
    // Parameters 5..11 visible: positions 10 and 11 have no row in the block; one order is out of range
    // and one is negative.
    QByteArray extra;
    for (int j = 5; j < 12; ++j)
    {
        // The other positions use their own number as order, so 5, 8 and 9 follow the three
        // standard sliders on the page.
        const int order = j == 6 ? 99 : (j == 7 ? -1 : j);
        extra += "<parameter visible=\"1\" order=\"" + QByteArray::number(order) +
                 "\" type=\"slider\" style=\" \" tooltip=\"t\" name=\"P" + QByteArray::number(j) +
                 "\" low=\"l\" high=\"h\" unit=\"\" min=\"nan\" max=\"\" default=\"nan\" grating=\"-3\"/>\n";
    }
    UseDescription(DescriptionXml(OperatorXml("A", "kA", "0", "1", "00111", extra)));
    Build();
    ASSERT_EQ(dock->m_uiOperatorAmount, 1u);
    EXPECT_EQ(PageSliders(dock, 0), QStringList({"2", "4", "3", "5", "8", "9"}));
    for (int j : {6, 7})
        EXPECT_EQ(dock->m_pppParameterSliders[0][j], nullptr) << j;

    // Unparsable range and default: an empty range at 0, no NaN in the block.
    float block[HDROperatorDockWidget::kParameterFloats];
    // The block describes the current method, so the method is selected before the block is read.
    dock->SetOperatorByIndex(0);
    dock->GetParameterValues(block);
    for (float f : block)
        ASSERT_FALSE(std::isnan(f));
    // Position j starts at float 256 * j. Position 5 had the unparsable values and gives 0, while
    // position 3 next to it keeps its normal 0.5.
    EXPECT_EQ(block[256 * 5], 0.0f);
    EXPECT_EQ(block[256 * 3], 0.5f);
}

TEST_F(MergeDockCatalogue, BrokenDescriptionReportsOnceAndOpensEmpty)
{
    // The inner start tag is never closed, so the parser fails in the middle of the document.
    UseDescription("<?xml version=\"1.0\"?>\n<operators>\n<operator visible=\"1\"\n</operators>\n");
    Build();
    // One line more than the three that a build without any description prints, so the error is
    // reported once.
    ASSERT_EQ(m_lines.size(), 4) << m_lines.join('|').toStdString();
    EXPECT_TRUE(m_lines[0].startsWith(QStringLiteral("ERROR in HDROperators.xml: ")))
        << m_lines[0].toStdString();
    // The numbers are left open, but the position has to end the line.
    EXPECT_TRUE(m_lines[0].contains(QRegularExpression(QStringLiteral(" at line \\d+ column \\d+$"))))
        << m_lines[0].toStdString();
    EXPECT_EQ(dock->m_uiOperatorAmount, 0u);
    EXPECT_EQ(dock->m_pOperatorListWidget->count(), 0);
    EXPECT_EQ(dock->m_pOperatorStackedWidget->count(), 0);
    EXPECT_EQ(dock->m_pPresetsComboBox->count(), 1);
}

TEST_F(MergeDockCatalogue, MissingDescriptionIsSilentAndLeavesTheCustomPresetAlone)
{
    // The source is set through a static function, so this has to come before Build() creates the
    // dock.
    HDROperatorDockWidget::SetDescriptionSource(QStringLiteral("/nonexistent/HDROperators.xml"));
    Build();
    const QString dashes(36, QLatin1Char('-'));
    // The whole output is compared, so an extra error line would fail here.
    EXPECT_EQ(m_lines, QStringList({dashes, QStringLiteral("HDROperatorDockWidget::ResetPreset()"), dashes}));
    ASSERT_EQ(dock->m_pPresetsComboBox->count(), 1);
    EXPECT_EQ(dock->m_pPresetsComboBox->itemText(0), QStringLiteral("HDR Preset custom"));
    EXPECT_EQ(dock->m_pPresetsComboBox->currentIndex(), 0);
    // Without methods the height is still one row: (0 + 1) * 18.
    EXPECT_EQ(dock->m_pOperatorListWidget->height(), 18);

    // Without methods: no kernel, a zero block, and the method operations do nothing.
    EXPECT_TRUE(dock->GetKernelName().isEmpty());
    // Filled with 7 first, so a float that GetParameterValues leaves untouched is not counted as
    // zero.
    std::vector<float> block(HDROperatorDockWidget::kParameterFloats, 7.0f);
    dock->GetParameterValues(block.data());
    EXPECT_EQ(std::count(block.begin(), block.end(), 0.0f), HDROperatorDockWidget::kParameterFloats);
    // Index 0 is already out of range in an empty list, so these calls have to return without
    // touching a page or slider.
    dock->SetOperatorByIndex(0);
    dock->ResetAllValues();
    dock->ResetValues(0);
    dock->m_pPresetsComboBox->setCurrentIndex(0);
    EXPECT_EQ(dock->GetHDRAlgorithmAmount(), 0);
    EXPECT_TRUE(dock->GetHDRAlgorithmText(0).isEmpty());
    EXPECT_EQ(Updated(), 0);
}
} // namespace
