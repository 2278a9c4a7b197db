// Choosing methods, presets and smoothing: which slider values, pages and combos follow, and how many
// operatorUpdated() the parent sees. Sliders move by mouse clicks on their grooves.
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QTimer>
#include <QStackedWidget>

#include <vector>

#include "kit/GUIBaseWidgets.h"
#include "kit/_QLabel.h"
#include "mergedock_support.h"

namespace
{
// Every test here starts with a dock that is already built and shown, because ClickTo works out
// its pixel from the real width of the groove. Index 0 of the preset combo is the custom preset,
// to which the dock falls when sliders no longer match.
class MergeDockSelection : public MergeDockTest
{
protected:
    // Build has to come first: Show resizes the dock and the parent that Build creates.
    void SetUp() override
    {
        Build();
        Show();
    }
    // The result is null where a method has no slider at that position, so only dereference it for
    // positions the method shows.
    HDRSlider* S(int row, int position) const { return dock->m_pppParameterSliders[row][position]; }
    int Preset() const { return dock->m_pPresetsComboBox->currentIndex(); }
    QString Smoothing() const { return dock->m_pSmoothingComboBox->currentText(); }
};

// Updated() counts from the start of the test, so the expected numbers add up: one report in the
// first half, two more in the second.
TEST_F(MergeDockSelection, PresetWithItsMethodCurrentOrAnother)
{
    // "Entropie" current: the sliders are set, one report, the combo stays.
    S(1, 4)->SetValueF(0.25f);
    // The combo is moved to 0 first so that choosing 4 is a real change of index; a combo box does
    // not signal when it is set to the index it already has.
    dock->m_pPresetsComboBox->SetCurrentIndex(0, true);
    dock->m_pPresetsComboBox->setCurrentIndex(4);
    EXPECT_EQ(Updated(), 1);
    EXPECT_EQ(S(1, 4)->GetValueF(), 0.5f);
    EXPECT_EQ(Preset(), 4);

    // Another method current: page and title switch, two reports, the combo stays.
    dock->SetOperatorByIndex(3);
    dock->m_pPresetsComboBox->SetCurrentIndex(0, true);
    dock->m_pPresetsComboBox->setCurrentIndex(4);
    EXPECT_EQ(Updated(), 3);
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 1);
    EXPECT_EQ(dock->m_pOperatorStackedWidget->currentIndex(), 1);
    EXPECT_EQ(dock->m_pOperatorGroupBox->title(), QStringLiteral("Entropie"));
    EXPECT_EQ(Preset(), 4);
    // The merge saw the new method at both reports.
    EXPECT_EQ(m_parent->m_listKernels.mid(1),
              QStringList({"MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRentropy"}));
}

TEST_F(MergeDockSelection, PresetsSelectMethodsByRow)
{
    struct Case
    {
        // The preset indices differ from one case to the next and from the preset 4 the dock
        // starts on, so each choice changes the combo and gets applied.
        int preset;
        int method;
        float values[5]; // positions 0..4; -1 where the method has no slider
    };
    const Case cases[] = {
        {6, 2, {-1, 0.5f, 0, 0.5f, 0}},
        {11, 3, {-1, 0.2f, 0, 0.5f, 0.5f}},
        {1, 0, {-1, -1, 0.2f, -1, -1}},
        {21, 6, {-1, -1, 0.1f, 0.5f, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.preset);
        dock->m_pPresetsComboBox->setCurrentIndex(c.preset);
        EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), c.method);
        EXPECT_EQ(dock->m_pOperatorStackedWidget->currentIndex(), c.method);
        EXPECT_EQ(Preset(), c.preset);
        EXPECT_FALSE(dock->IsChangedToPreset());
        for (int i = 0; i < 5; ++i)
        {
            // No real value in the table is negative, so the sign alone tells a missing slider
            // from one standing at 0.
            if (c.values[i] < 0)
                EXPECT_EQ(S(c.method, i), nullptr) << i;
            else
                EXPECT_EQ(S(c.method, i)->GetValueF(), c.values[i]) << i;
        }
    }
}

TEST_F(MergeDockSelection, SmoothingFollowsTheSliderAndTheSliderFollowsTheChoice)
{
    dock->m_pPresetsComboBox->setCurrentIndex(4);
    // The baseline is read after the preset choice, so it does not matter whether that choice
    // reported anything.
    const int before = Updated();
    // 0.5 -> 0.25 by the mouse: the preset no longer matches; smoothing "normal".
    ClickTo(S(1, 4), 25);
    EXPECT_EQ(S(1, 4)->GetValueF(), 0.25f);
    EXPECT_EQ(Preset(), 0);
    EXPECT_EQ(Smoothing(), QStringLiteral("normal"));
    EXPECT_EQ(Updated(), before + 1);
    // 0.24 is 0.01 away from "normal": individual (by way of 0.8, the handle covers 0.24).
    ClickTo(S(1, 4), 80);
    ClickTo(S(1, 4), 24);
    EXPECT_EQ(S(1, 4)->GetValueF(), 0.24f);
    EXPECT_EQ(Smoothing(), QStringLiteral("individuell"));
    // The three clicks on 25, 80 and 24 add one report each; the detour by way of 80 is counted
    // too.
    EXPECT_EQ(Updated(), before + 3);

    // A smoothing choice sets the slider silently, falls to the custom preset without running it.
    dock->m_pPresetsComboBox->setCurrentIndex(4);
    // The combo stood on 0 after the clicks, so going back to preset 4 reports by itself; the
    // baseline is taken after that.
    const int beforeChoice = Updated();
    dock->m_pSmoothingComboBox->setCurrentIndex(4); // "sehr weich": 0.75 for "Entropie"
    EXPECT_EQ(S(1, 4)->GetValueF(), 0.75f);
    EXPECT_EQ(Preset(), 0);
    // One report covers the whole choice. The slider's move to 0.75 and the combo's fall to 0 must
    // not add reports of their own.
    EXPECT_EQ(Updated(), beforeChoice + 1);
    // Staying on row 1 shows that custom preset 0 was only displayed and did not switch the
    // method.
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 1);

    // Value sets per method row.
    struct Case
    {
        int row;
        float values[4];
    };
    for (const Case& c : {Case{2, {0.1f, 0.25f, 0.5f, 1.0f}}, Case{4, {0.0f, 0.25f, 0.5f, 1.0f}},
                          Case{1, {0.0f, 0.25f, 0.5f, 0.75f}}})
    {
        SCOPED_TRACE(c.row);
        dock->SetOperatorByIndex(c.row);
        // Five entries are "individuell" at index 0 and the four values behind it, which is why
        // value i is read from item 1 + i below. The count is asserted because the item lookups
        // depend on it.
        ASSERT_EQ(dock->m_pSmoothingComboBox->count(), 5);
        EXPECT_TRUE(dock->m_pSmoothingComboBox->isEnabled());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dock->m_pSmoothingComboBox->itemData(1 + i).toFloat(), c.values[i]);
    }

    // Row 0 has no smoothing.
    dock->SetOperatorByIndex(0);
    EXPECT_FALSE(dock->m_pSmoothingComboBox->isEnabled());
    // Only "individuell" is left; the four entries of the method chosen before must be gone.
    EXPECT_EQ(dock->m_pSmoothingComboBox->count(), 1);
    EXPECT_EQ(Smoothing(), QStringLiteral("individuell"));
}

TEST_F(MergeDockSelection, SetOperatorByIndexIsQuiet)
{
    dock->SetOperatorByIndex(3);
    EXPECT_EQ(dock->m_pOperatorStackedWidget->currentIndex(), 3);
    EXPECT_EQ(dock->m_pOperatorGroupBox->title(), QStringLiteral("logarithmische Luminanz"));
    EXPECT_EQ(dock->m_pSmoothingGroupBox->title(), QStringLiteral("logarithmische Luminanz Glättung"));
    EXPECT_EQ(Smoothing(), QStringLiteral("weich"));
    // Preset 4 belongs to method row 1, yet it stays displayed while row 3 is current: the call
    // changes page, titles and smoothing but leaves the preset combo alone.
    EXPECT_EQ(Preset(), 4);
    EXPECT_EQ(Updated(), 0);
    EXPECT_EQ(dock->GetKernelName(), QStringLiteral("MP_calcPixelHDRloglinear"));
    // A click in the list does react.
    dock->m_pOperatorListWidget->setCurrentRow(2);
    EXPECT_EQ(Updated(), 1);
    // Choosing the row in the list does check the preset: row 2 is not the method of preset 4, so
    // the combo falls to 0.
    EXPECT_EQ(Preset(), 0);
}

TEST_F(MergeDockSelection, ResetOfAnotherMethodUsesTheCurrentOneForThePresetCheck)
{
    // Moves "logarithmische Luminanz"'s first slider, then comes back to "Entropie" on its preset.
    const auto dirtyRow3 = [this]
    {
        // The order matters: row 3 must be current while its slider is clicked, and row 1 must be
        // current again before the combo is put back on 4, since the click on row 3 may have moved
        // it.
        dock->SetOperatorByIndex(3);
        ClickTo(S(3, 2), 40);
        // Without this check a click that missed would leave the slider at its default, and the
        // reset tested afterwards would prove nothing.
        ASSERT_NE(S(3, 2)->GetValueF(), 0.0f);
        dock->SetOperatorByIndex(1);
        dock->m_pPresetsComboBox->SetCurrentIndex(4, true);
    };
    // By double click and by the context menu's reset.
    dirtyRow3();
    int before = Updated();
    // The signal is emitted directly, so the reset runs for item 3 without a mouse press that
    // would make row 3 current.
    emit dock->m_pOperatorListWidget->itemDoubleClicked(dock->m_pOperatorListWidget->item(3));
    EXPECT_EQ(S(3, 2)->GetValueF(), 0.0f);
    EXPECT_EQ(Preset(), 4) << "the current method still matches its preset";
    EXPECT_EQ(Updated(), before + 1);

    dirtyRow3();
    before = Updated();
    // The context item is set by hand because no menu is opened here; the reset action works on
    // this item and not on the current row.
    dock->m_pOperatorListWidget->m_pContextItem = dock->m_pOperatorListWidget->item(3);
    dock->m_pOperatorListWidget->m_pResetAction->trigger();
    EXPECT_EQ(S(3, 2)->GetValueF(), 0.0f);
    EXPECT_EQ(Preset(), 4);
    EXPECT_EQ(Updated(), before + 1);
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 1);

    // A changed current method falls to the custom preset even when another one is reset.
    ClickTo(S(1, 2), 30);
    // The combo is forced to 4 although slider 2 of row 1 was just moved to 30. If this call
    // applied the preset, the slider would go back and the 0 expected below could not come about.
    dock->m_pPresetsComboBox->SetCurrentIndex(4, true);
    emit dock->m_pOperatorListWidget->itemDoubleClicked(dock->m_pOperatorListWidget->item(3));
    EXPECT_EQ(Preset(), 0);
}

TEST_F(MergeDockSelection, SixParameterMethodsPositionFiveNeverMovesThePreset)
{
    // SetUp has already built a dock from the default description, so it is taken down before the
    // new one is built. TearDown also clears the description source, which is why UseDescription
    // must follow it and not precede it.
    TearDown();
    const QByteArray extra =
        "<parameter visible=\"1\" order=\"5\" type=\"slider\" style=\" \" tooltip=\"t\" name=\"X\" low=\"l\" "
        "high=\"h\" unit=\"%\" min=\"0\" max=\"100\" default=\"0.5\" grating=\"0.0\"/>\n";
    UseDescription(DescriptionXml(OperatorXml("A", "kA", "0", "1", "00100") +
                                  OperatorXml("B", "kB", "0", "1", "00111", extra)));
    Build();
    Show();
    // Position 5 comes from the appended element with order 5; the five standard parameters take
    // up orders 0 to 4.
    ASSERT_NE(S(1, 5), nullptr);
    EXPECT_EQ(Preset(), 4);
    ClickTo(S(1, 5), 80);
    EXPECT_EQ(S(1, 5)->GetValueF(), 0.8f);
    // The slider moved from 0.5 to 0.8 and was reported, yet the preset stays: position 5 is left
    // out of the comparison.
    EXPECT_EQ(Preset(), 4);
    EXPECT_EQ(Updated(), 1);
    std::vector<float> block(HDROperatorDockWidget::kParameterFloats);
    dock->GetParameterValues(block.data());
    // The value of position 5 is expected at float 256 * 5 = 1280 of the block, so the buffer must
    // have the full kParameterFloats length.
    EXPECT_EQ(block[256 * 5], 0.8f);
}

TEST_F(MergeDockSelection, ResetAllValuesWithSignalsBlocked)
{
    // Preset 11 selects row 3 and puts its slider 1 on 0.2, so the 0.5 expected after the reset
    // can only be the default and not a value left from the preset.
    dock->m_pPresetsComboBox->setCurrentIndex(11);
    ClickTo(S(3, 3), 100);
    ClickTo(dock->GetSigmoidSlider(), 50);
    // The curve is drawn for sigmoid 50 before the picture is kept, otherwise the comparison at
    // the end might start from an older curve.
    dock->UpdateHDRSigmoidLabel();
    const QImage curve = dock->m_pSigmoidLabel->pixmap().toImage();
    const int before = Updated();
    const int forcedBefore = Forced();
    {
        // Only the dock's own signals are blocked, so its sliders and combos can still reach it
        // while the parent hears nothing. The inner scope ends the block before the checks.
        const QSignalBlocker block(dock);
        dock->ResetAllValues();
    }
    EXPECT_EQ(Updated(), before);
    EXPECT_EQ(Forced(), forcedBefore);
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 1);
    EXPECT_EQ(S(3, 1)->GetValueF(), 0.5f);
    EXPECT_EQ(S(3, 3)->GetValueF(), 0.5f);
    EXPECT_EQ(S(2, 1)->GetValueF(), 0.5f);
    EXPECT_EQ(dock->GetSigmoidSlider()->GetValueInt(), 0);
    EXPECT_FALSE(dock->m_pSigmoidLabel->pixmap().toImage() == curve) << "the curve is drawn anew";
}

TEST_F(MergeDockSelection, HoverTextNamesTheMethodsKernel)
{
    // Emitting the signal stands in for a real hover. The text is set on the list widget itself,
    // so it has to change with each item entered.
    emit dock->m_pOperatorListWidget->itemEntered(dock->m_pOperatorListWidget->item(2));
    EXPECT_EQ(dock->m_pOperatorListWidget->toolTip(),
              QStringLiteral("<H3><p>tooltip MP_calcPixelFastHDRrgrbgb</p></H3><p></p>"));
}
} // namespace

namespace
{
TEST_F(MergeDockSelection, PresetIndicesOutsideTheTableApplyNothing)
{
    dock->SetOperatorByIndex(3);
    // The values are -1 for no selection, 0 for the custom entry, the first index past the table
    // and one far beyond it.
    for (int index : {-1, 0, HDROperatorDockWidget::kPresetRows, 1000})
    {
        SCOPED_TRACE(index);
        // The slot is called directly, because a combo box would not pass on an index beyond its
        // entries.
        dock->comboBoxIndexChanged(index);
        EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 3);
        EXPECT_EQ(Updated(), 0);
    }
    // A combo that lost its entries reports its index as -1: the sliders count as changed.
    dock->m_pPresetsComboBox->SetCurrentIndex(-1, true);
    EXPECT_TRUE(dock->IsChangedToPreset());
}
} // namespace

namespace
{
// Picks the reset entry of the list's context menu as soon as the menu is up.
void PickResetWhenTheMenuShows(int triesLeft)
{
    // Each try waits 10 ms and starts the next one only if no menu was visible, so 200 tries give
    // up after about two seconds instead of polling forever.
    QTimer::singleShot(10,
                       [triesLeft]
                       {
                           for (QWidget* w : QApplication::topLevelWidgets())
                           {
                               auto* menu = qobject_cast<QMenu*>(w);
                               if (menu && menu->isVisible())
                               {
                                   // The reset is taken to be the first action of the menu.
                                   // Triggering it does not close the menu, so that is done
                                   // separately.
                                   menu->actions().first()->trigger();
                                   menu->close();
                                   return;
                               }
                           }
                           if (triesLeft > 0)
                               PickResetWhenTheMenuShows(triesLeft - 1);
                       });
}

TEST_F(MergeDockSelection, ContextMenuResetsTheItemUnderThePointer)
{
    _QListWidgetWithContextMenu* list = dock->m_pOperatorListWidget;
    dock->SetOperatorByIndex(4);
    ClickTo(S(4, 2), 60);
    dock->SetOperatorByIndex(1);
    const int before = Updated();

    const QPoint onItem = list->visualItemRect(list->item(4)).center();
    // The pick is armed before the event is sent: sendEvent returns only after the event is
    // handled, and the reset is checked right after it, so the menu must be served in between.
    PickResetWhenTheMenuShows(200);
    // The event needs the point twice, in viewport coordinates to find the item and in global ones
    // to place the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, onItem, list->viewport()->mapToGlobal(onItem));
    QApplication::sendEvent(list->viewport(), &event);
    EXPECT_EQ(list->m_pContextItem, list->item(4));
    EXPECT_EQ(S(4, 2)->GetValueF(), 0.0f);
    EXPECT_EQ(Updated(), before + 1);

    // Below the last item: no item, no menu.
    const QPoint below(5, list->viewport()->height() - 2);
    // This makes sure the list has free space under its last item; in a shorter list the point
    // would hit an item and open a menu.
    ASSERT_EQ(list->itemAt(below), nullptr);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, below, list->viewport()->mapToGlobal(below));
    QApplication::sendEvent(list->viewport(), &empty);
    // The item from the first menu must be cleared, or a later reset would still act on row 4. No
    // pick is armed this time.
    EXPECT_EQ(list->m_pContextItem, nullptr);
    EXPECT_EQ(Updated(), before + 1);
}
} // namespace
