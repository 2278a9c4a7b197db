// The merge dock as its constructor leaves it with the shipped method description: the methods, the
// groups in their order with their spacings, the start values, and the quiet start.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>

#include "kit/GUIBaseWidgets.h"
#include "kit/_QLabel.h"
#include "mergedock_support.h"

namespace
{
using MergeDockConstruction = MergeDockTest;

TEST_F(MergeDockConstruction, ShippedDescriptionGivesTheStartState)
{
    Build();
    // The order counts: the index in both lists is the method number that list rows, pages, slider
    // table and GetOperatorName share.
    const QStringList names = {"Durchschnitt",     "Entropie",         "Farbmix", "logarithmische Luminanz",
                               "absolute Distanz", "Luminanz-Schärfe", "Dia-Scan"};
    const QStringList kernels = {"MP_calcPixelHDRaverage",       "MP_calcPixelFastHDRentropy",
                                 "MP_calcPixelFastHDRrgrbgb",    "MP_calcPixelHDRloglinear",
                                 "MP_calcPixelFastHDRabsdist",   "MP_calcPixelHDRdetail",
                                 "MP_calcPixelFastHDRrgbabsdist"};
    ASSERT_EQ(dock->m_uiOperatorAmount, 7u);
    ASSERT_EQ(dock->m_pOperatorListWidget->count(), 7);
    ASSERT_EQ(dock->m_pOperatorStackedWidget->count(), 7);
    for (int r = 0; r < 7; ++r)
    {
        EXPECT_EQ(dock->m_pOperatorListWidget->item(r)->text(), names[r]);
        // The list item shows the name to the user and carries the kernel name as its user data,
        // so both must come from the same description entry.
        EXPECT_EQ(dock->m_pOperatorListWidget->item(r)->data(Qt::UserRole).toString(), kernels[r]);
        EXPECT_EQ(dock->GetOperatorName(r), names[r]);
    }
    // The dock starts at method 1, not at the first row, and list and page stack have to agree on
    // it.
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 1);
    EXPECT_EQ(dock->m_pOperatorStackedWidget->currentIndex(), 1);
    // Seven methods and one spare row at 18 pixels each: 8 * 18 = 144.
    EXPECT_EQ(dock->m_pOperatorListWidget->height(), 144);
    EXPECT_EQ(dock->m_pOperatorGroupBox->title(), QStringLiteral("Entropie"));
    EXPECT_EQ(dock->m_pSmoothingGroupBox->title(), QStringLiteral("Entropie Glättung"));
    EXPECT_EQ(dock->m_pSmoothingComboBox->currentText(), QStringLiteral("weich"));
    EXPECT_EQ(dock->GetKernelName(), QStringLiteral("MP_calcPixelFastHDRentropy"));

    // Presets: the custom row and table rows 1..21 (methods 0..6), at "Entropie weich".
    ASSERT_EQ(dock->m_pPresetsComboBox->count(), 22);
    EXPECT_EQ(dock->m_pPresetsComboBox->itemText(0), QStringLiteral("HDR Preset custom"));
    EXPECT_EQ(dock->m_pPresetsComboBox->itemText(21), QStringLiteral("HDR Preset linLum sehr weich"));
    EXPECT_EQ(dock->m_pPresetsComboBox->currentIndex(), 4);
    // Preset 4 and the slider values belong together at the start, so the dock must not count as
    // changed from its preset.
    EXPECT_FALSE(dock->IsChangedToPreset());

    // Fusion: integral in the hidden combo, the 64-bit button down; scenario at daylight.
    EXPECT_EQ(dock->GetFusionComboBox()->currentIndex(), 1);
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for every
    // child here, because the dock has not been shown yet.
    EXPECT_TRUE(dock->m_pFusionComboBox->isHidden());
    EXPECT_TRUE(dock->GetHDRMode2Button()->isChecked());
    EXPECT_FALSE(dock->GetHDRMode1Button()->isChecked());
    EXPECT_EQ(dock->GetFusionMetricComboBox()->count(), 7);
    EXPECT_EQ(dock->GetFusionMetricComboBox()->currentIndex(), 0);
    EXPECT_EQ(dock->GetFusionMetricLabel()->text(), QStringLiteral("Szenario"));

    // Deghosting: checked group, local method off, scene combo disabled at "Menschen/Tiere".
    EXPECT_TRUE(dock->m_pDeGhostGroupBox->isChecked());
    EXPECT_FALSE(dock->m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_FALSE(dock->m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(dock->m_pDeGhostBlendSlider->GetValueInt(), 0);
    EXPECT_EQ(dock->m_pDeGhostSlider->GetValueInt(), 1);

    // Hidden parts.
    for (QWidget* hidden :
         {static_cast<QWidget*>(dock->m_pPresetsGroupBox), static_cast<QWidget*>(dock->m_pDepthmapGroupBox),
          static_cast<QWidget*>(dock->m_pDeGhostPanoramaCheckBox),
          static_cast<QWidget*>(dock->m_pHDRContrastLabel), static_cast<QWidget*>(dock->m_pExportLRButton),
          static_cast<QWidget*>(dock->m_pExportPSButton), static_cast<QWidget*>(dock->m_pExportPSEButton),
          static_cast<QWidget*>(dock->m_pExportCancelButton)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->metaObject()->className();

    // Dynamics at its centre with the curve drawn; depth map not inverted, smoothing at 50.
    EXPECT_EQ(dock->GetSigmoidSlider()->GetValueInt(), 0);
    EXPECT_EQ(dock->GetHDRDynamicValue(), 0.5f);
    // The curve has to be drawn during construction, as no slider has been moved yet that could
    // have triggered it.
    EXPECT_FALSE(dock->m_pSigmoidLabel->pixmap().isNull());
    EXPECT_EQ(dock->m_pSigmoidLabel->pixmap().size(), QSize(255, 150));
    EXPECT_FALSE(dock->GetDepthmapInvertButton()->isChecked());
    EXPECT_EQ(dock->GetDepthmapSmoothSlider()->GetValueInt(), 50);

    // A quiet start: nothing emitted, none of the initial selections ran its slot.
    EXPECT_EQ(Updated(), 0);
    EXPECT_EQ(Forced(), 0);
    EXPECT_TRUE(dock->m_listHookCalls.isEmpty()) << dock->m_listHookCalls.join(',').toStdString();
    const QString dashes(36, QLatin1Char('-'));
    // Construction prints one framed message and nothing else; an additional ResetPreset call
    // would add three more lines.
    EXPECT_EQ(m_lines, QStringList({dashes, QStringLiteral("HDROperatorDockWidget::ResetPreset()"), dashes}));
    // Code that reaches the dock through the global pointer depends on it being set as soon as the
    // dock is built.
    EXPECT_EQ(g_pHDROperatorDockWidget, dock);

    QString info;
    dock->GetInfoText(info);
    EXPECT_EQ(info, QStringLiteral("HDROperatorDockWidget lumivex"));

    // The shown dock, grabbed for a look.
    Show();
    // Comes after every check of the start state, because showing the dock could change sizes and
    // visibility.
    const QImage shot = dock->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir(m_dir.path()).filePath(QStringLiteral("mergedock.png"))));
}

TEST_F(MergeDockConstruction, GroupsAndSpacingsInOrder)
{
    Build();
    // The test reads the layout from top to bottom and turns each item into a string, so that one
    // list comparison covers both order and spacings.
    QLayout* layout = dock->m_pContentLayout;
    // Name the widgets after the members that hold them.
    const QList<QPair<QWidget*, QString>> members = {
        {dock->m_pExportLRButton, "LR"},         {dock->m_pExportPSButton, "PS"},
        {dock->m_pExportPSEButton, "PSE"},       {dock->m_pExportCancelButton, "Cancel"},
        {dock->m_pFusionGroupBox, "Fusion"},     {dock->m_pPresetsGroupBox, "Presets"},
        {dock->m_pOperatorListWidget, "List"},   {dock->m_pSmoothingGroupBox, "Smoothing"},
        {dock->m_pOperatorGroupBox, "Operator"}, {dock->m_pDeGhostGroupBox, "DeGhost"},
        {dock->m_pDepthmapGroupBox, "Depthmap"}, {dock->m_pSigmoidGroupBox, "Sigmoid"},
        {dock->m_pPostProcessingButton, "PostProcessing"}};
    QStringList order;
    for (int i = 0; i < layout->count(); ++i)
    {
        QLayoutItem* item = layout->itemAt(i);
        // An item that is neither a listed widget nor a spacer stays "?", so a group added to the
        // dock without an entry in the table above fails the comparison.
        QString name = QStringLiteral("?");
        if (item->widget())
        {
            for (const auto& m : members)
                if (m.first == item->widget())
                    name = m.second;
        }
        else if (item->spacerItem())
            name = QString::number(item->spacerItem()->sizeHint().height());
        // Widgets appear by name and spacers by their height in pixels, for example "12" between
        // the export buttons and the fusion group.
        order << name;
    }
    // "-5" and "10" are two separate spacers that add up to 5. Merging them into one would keep
    // the sum but fail here.
    EXPECT_EQ(order, QStringList({"LR", "PS", "PSE", "Cancel", "12", "Fusion", "Presets", "List", "-5", "10",
                                  "Smoothing", "7", "Operator", "DeGhost", "Depthmap", "7", "Sigmoid",
                                  "PostProcessing"}));
    // The layout's own spacing is separate from the spacer items listed above.
    EXPECT_EQ(layout->spacing(), 14);
    EXPECT_EQ(layout->contentsMargins(), QMargins(9, 11, 7, 11));

    // Export texts and heights.
    EXPECT_EQ(dock->m_pExportLRButton->text(), QStringLiteral("  Export -> Lightroom"));
    EXPECT_EQ(dock->m_pExportCancelButton->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(dock->m_pExportLRButton->height(), 46);
    EXPECT_EQ(dock->m_pExportCancelButton->height(), 36);
    // The text is compared with its markup: the tooltip sits in a heading and an empty paragraph
    // follows it.
    EXPECT_EQ(dock->m_pExportPSButton->toolTip(),
              QStringLiteral("<H3><p>tooltip Abschließen and Export to Photoshop</p></H3><p></p>"));
}

TEST_F(MergeDockConstruction, DestructionClearsTheGlobalPointer)
{
    Build();
    ASSERT_EQ(g_pHDROperatorDockWidget, dock);
    // The parent owns the dock as its child, so destroying the parent runs the dock's destructor.
    m_parent.reset();
    // The fixture's pointer now refers to a destroyed object and is cleared so that nothing uses
    // it afterwards.
    dock = nullptr;
    // The destructor has to clear the global pointer, or later code that tests it for null would
    // use a destroyed dock.
    EXPECT_EQ(g_pHDROperatorDockWidget, nullptr);
}
} // namespace
