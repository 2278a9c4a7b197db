// The window as built: presets and their colours, option lists, the two columns, hidden controls,
// tooltips, slider centres, sizes, focus and the process-wide pointer.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>

#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "rawdev_support.h"
#include "views/MP_painters.h"

// Each test builds the main window through the fixture and inspects the RAW development window it
// owns. No rawdev.ini is written first, so the checked values are what construction gives when
// that file is missing. The preset test compares row colours with the shared temperature function,
// the column test shows the window because visibility and layout need that, and the last test
// reads ranges, texts and focus without showing it.
TEST_F(RawDevTest, WhiteBalancePresetsAndTheirColours)
{
    HDRRAWDevelopmentWindow* w = Build();
    QListWidget* list = w->m_pWhiteBalanceListWidget;
    ASSERT_EQ(list->count(), 15);
    int visible = 0;
    // isHidden() reads the row's own flag, so the count works although the window has not been
    // shown.
    for (int r = 0; r < list->count(); ++r)
        visible += list->item(r)->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, 14);
    EXPECT_TRUE(list->item(14)->isHidden());
    // Row 0 carries -1 instead of a temperature and the hidden row 14 carries 0, which leaves rows
    // 1 to 13 for the presets up to 15000 K.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), -1);
    EXPECT_EQ(list->item(14)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(list->item(0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("automatisch"));
    EXPECT_EQ(list->item(13)->data(Qt::UserRole).toInt(), 15000);

    // Two rows worked out from the temperature formula: 1500 K and 15000 K.
    struct
    {
        int row;
        float kelvin;
    } const rows[] = {{1, 1500.0f}, {13, 15000.0f}};
    for (const auto& c : rows)
    {
        float r = 0, g = 0, b = 0;
        // The expected colour comes from the same function, so this checks the row's temperature
        // and the conversion to a brush, not the formula itself.
        MP_UI_GetRGBFromTemperatur(&r, &g, &b, c.kelvin);
        // The casts truncate: a channel of 0.5 gives 127.5 and becomes 127. Rounding on either
        // side alone could make the colours differ by one.
        const QColor want(static_cast<int>(r * 255.0f), static_cast<int>(g * 255.0f),
                          static_cast<int>(b * 255.0f), 64);
        EXPECT_EQ(list->item(c.row)->background().color(), want) << c.row;
    }
    // Row 0 has no brush and row 14 is hidden, so the loop leaves both out.
    for (int r = 1; r < 14; ++r)
        EXPECT_EQ(list->item(r)->background().color().alpha(), 64) << r;
}

TEST_F(RawDevTest, OptionListsColumnsAndHiddenControls)
{
    HDRRAWDevelopmentWindow* w = Build();
    EXPECT_EQ(w->m_pColorspaceComboBox->count(), 16);
    EXPECT_GE(w->m_pColorspaceComboBox->maxVisibleItems(), 16);
    EXPECT_EQ(w->m_pColorspaceComboBox->itemText(15), QStringLiteral("Colorspace SMPTE-C RGB"));
    EXPECT_EQ(w->m_pScaleComboBox->count(), 6);
    EXPECT_EQ(w->m_pAlignmentReduceArtifactsComboBox->count(), 7);
    EXPECT_EQ(w->m_pDeGhostLocalComboBox->count(), 4);

    // Child widgets report isVisible() as false until their window is shown, and the layout has to
    // run before positions and widths mean anything.
    Show(w);
    QWidget* const left[] = {w->m_pColorspaceGroupBox, w->m_pWhiteBalanceGroupBox, w->m_pOrientationGroupBox};
    QWidget* const right[] = {w->m_pDenoiseGroupBox, w->m_pOptimizeGroupBox, w->m_pAlignmentGroupBox,
                              w->m_pDeGhostGroupBox};
    for (QWidget* l : left)
    {
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->width(), 320);
        // With the added 1 the columns may touch but not overlap: a left box at x 0 and 320 wide
        // allows a right box at x 320. x() is relative to the parent, so the boxes need a common
        // origin.
        for (QWidget* r : right)
            EXPECT_LT(l->x() + l->width(), r->x() + 1);
    }
    for (QWidget* r : right)
        EXPECT_TRUE(r->isVisible());
    // The bound is one less than the number of boxes, as each step also reads i + 1; a box added
    // to a column needs the bound raised as well.
    for (int i = 0; i < 2; ++i) // top to bottom within each column
        EXPECT_LT(left[i]->y(), left[i + 1]->y());
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(right[i]->y(), right[i + 1]->y());

    QWidget* const hidden[] = {w->m_pImageTypeGroupBox,
                               w->Typ1Button,
                               w->m_pScaleGroupBox,
                               w->m_pScaleSpinBox,
                               w->m_pOptimizeUseSensorDataCheckBox,
                               w->m_pAlignmentDetailCheckBox,
                               w->m_pAlignmentAccuracySlider,
                               w->m_pAlignmentSearchRadiusSlider,
                               w->m_pAlignmentAlignGeneticCheckBox,
                               w->m_pDeGhostPanoramaCheckBox};
    // The window is on screen by now, so a false here comes from the control or a parent inside
    // the window being hidden.
    for (QWidget* h : hidden)
        EXPECT_FALSE(h->isVisible()) << h->metaObject()->className();
    QWidget* const shown[] = {w->m_pAlignmentDisplacementCheckBox,
                              w->m_pAlignmentRotateCheckBox,
                              w->m_pAlignmentZoomCheckBox,
                              w->m_pAlignmentMicroDetailsCheckBox,
                              w->m_pOptimizeExposureCheckBox,
                              w->m_pOptimizeDarkGreyCheckBox,
                              w->m_pOptimizeLightsCheckBox,
                              w->m_pDenoiseSlider,
                              w->m_pDeGhostBlendSlider,
                              w->m_pDeGhostSlider,
                              w->m_pShowAgainCheckBox};
    for (QWidget* s : shown)
        EXPECT_TRUE(s->isVisible());

    EXPECT_EQ(w->m_pWhiteBalanceColorLabel->size(), QSize(270, 30));
    EXPECT_EQ(w->Typ1Button->size(), QSize(70, 34));
    EXPECT_EQ(w->m_pWhiteBalanceSpinBox->width(), 45);

    // The picture of the window, for looking at.
    const QString png = QCoreApplication::applicationDirPath() + QStringLiteral("/rawdev_window.png");
    // save() returns false when the file cannot be written, so the test needs a writable
    // application folder.
    EXPECT_TRUE(w->grab().save(png));
}

TEST_F(RawDevTest, TooltipsCentresScaleBoxFocusAndPointer)
{
    HDRRAWDevelopmentWindow* w = Build();
    EXPECT_EQ(w->m_pAlignmentZoomCheckBox->toolTip(), w->m_pAlignmentRotateCheckBox->toolTip());
    EXPECT_EQ(w->m_pAlignmentRotateCheckBox->toolTip(),
              QStringLiteral("<H3><p>RAW Align Rotate</p></H3><p></p>"));
    EXPECT_EQ(w->m_pContinueButton->toolTip(), QStringLiteral("<H3><p>RAW Bestätigen</p></H3><p></p>"));

    struct
    {
        HDRSlider* slider;
        // These are integer slider positions, and the ranges differ: two sliders start at 0 and
        // the blend slider runs to 200, so its centre is 100.
        int centre, minimum, maximum;
    } const sliders[] = {{w->m_pDenoiseSlider, 25, 1, 100},
                         {w->m_pAlignmentAccuracySlider, 50, 1, 100},
                         {w->m_pAlignmentSearchRadiusSlider, 50, 0, 100},
                         {w->m_pDeGhostBlendSlider, 100, 0, 200},
                         {w->m_pDeGhostSlider, 50, 1, 100}};
    for (const auto& s : sliders)
    {
        EXPECT_EQ(s.slider->GetCenterValueInt(), s.centre);
        EXPECT_EQ(s.slider->GetValueInt(), s.centre); // the defaults put each at its centre
        EXPECT_EQ(s.slider->minimum(), s.minimum);
        EXPECT_EQ(s.slider->maximum(), s.maximum);
    }
    // text() includes prefix and suffix, so this also pins the leading space, the percent sign and
    // the absence of decimals.
    EXPECT_EQ(w->m_pScaleSpinBox->text(), QStringLiteral(" 100 %"));

    // For a window that is not active, focusWidget() names the child that would get the focus, so
    // no Show() is needed.
    EXPECT_EQ(w->focusWidget(), w->m_pContinueButton);
    EXPECT_EQ(g_pRAWDevelopment, w);
    EXPECT_EQ(w->m_iDefaultsBeforePointer, 1); // the defaults ran once, before the pointer was set
    // The constructor's own marks, where the defaults put others over them.
    EXPECT_FALSE(w->m_pDenoiseQualityButton1->isChecked());
    EXPECT_TRUE(w->m_pAlignmentQualityButton2->isChecked());
}
