// What the window does while open: one-of-many buttons, dependent controls, white balance by preset,
// by typing and by the bar, showing, closing, confirming and the de-ghosting copies with the dock.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QWindow>

#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "kit/HDRSlider.h"
#include "rawdev_support.h"
#include "views/MP_painters.h"
#include "settings/CDocumentSettings.h"

namespace
{
// The colour of column i of the bar's 100-column picture, optionally inverted as the marker is.
QRgb StripColour(int column, bool inverted)
{
    float c[3];
    // Column i stands for 1000 + i / 100 * 15500 kelvin: column 3 is 1465 and column 10 is 2550.
    // The last column, 99, is 16345, so the upper end of 16500 has no column of its own.
    MP_UI_GetRGBFromTemperatur(&c[0], &c[1], &c[2], 1000.0f + static_cast<float>(column) / 100.0f * 15500.0f);
    int v[3];
    // Inversion is done on the float before scaling, and the cast truncates. A component of 0.5
    // gives 127 both ways, whereas inverting the finished byte would give 128. The tests compare
    // pixels exactly, so such a difference of one would fail them.
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<int>(255.0f * (inverted ? 1.0f - c[i] : c[i]));
    return qRgba(v[0], v[1], v[2], 255);
}

QImage Strip(HDRRAWDevelopmentWindow* w)
{
    // The conversion gives pixel values that can be compared directly with qRgba. The result is a
    // copy of the present picture, so a test has to fetch it again after the temperature changes.
    return w->m_pWhiteBalanceColorLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}
} // namespace

TEST_F(RawDevTest, ImageTypeAndQualityButtons)
{
    HDRRAWDevelopmentWindow* w = BuildAlone();
    Show(w);
    // The image types are hidden; they are clicked as the program's own code would.
    w->Typ4Button->click();
    // Clicking type 6 must release type 4, since the types exclude one another.
    w->Typ6Button->click();
    EXPECT_FALSE(w->Typ4Button->isChecked());
    EXPECT_TRUE(w->Typ6Button->isChecked());
    EXPECT_EQ(w->getImageTypeIndex(), 6);
    // A click on the type already chosen releases it, and index 0 then stands for no type.
    w->Typ6Button->click();
    EXPECT_EQ(w->getImageTypeIndex(), 0);

    QTest::mouseClick(w->m_pDenoiseQualityButton2, Qt::LeftButton);
    EXPECT_TRUE(w->m_pDenoiseQualityButton2->isChecked());
    EXPECT_FALSE(w->m_pDenoiseQualityButton1->isChecked() || w->m_pDenoiseQualityButton3->isChecked());
    // Unlike the image types, a quality button stays checked when it is clicked a second time, so
    // one quality remains chosen.
    QTest::mouseClick(w->m_pAlignmentQualityButton4, Qt::LeftButton);
    QTest::mouseClick(w->m_pAlignmentQualityButton4, Qt::LeftButton);
    EXPECT_TRUE(w->m_pAlignmentQualityButton4->isChecked());
    EXPECT_FALSE(w->m_pAlignmentQualityButton2->isChecked());
    // The index is one less than the number in the button's name: button 4 gives 3. The document
    // settings take the value while the window is still open.
    EXPECT_EQ(w->GetAlignQualityByCheckdState(), 3);
    EXPECT_EQ(DocumentSettings()->RawDev().iAlignQuality, 3);
}

TEST_F(RawDevTest, GeneticBoxAndSceneComboFollowTheirControls)
{
    HDRRAWDevelopmentWindow* w = BuildAlone();
    Show(w);
    for (QCheckBox* c :
         {w->m_pAlignmentDisplacementCheckBox, w->m_pAlignmentRotateCheckBox, w->m_pAlignmentZoomCheckBox})
        ClickBox(c);
    // The click further down must switch this box on, so the test first makes sure that it is off.
    ASSERT_FALSE(w->m_pAlignmentMicroDetailsCheckBox->isChecked());
    EXPECT_FALSE(w->m_pAlignmentAlignGeneticCheckBox->isEnabled());
    // Disabling the genetic box leaves its check mark alone, so the choice is still there when the
    // box is enabled again.
    EXPECT_TRUE(w->m_pAlignmentAlignGeneticCheckBox->isChecked());
    ClickBox(w->m_pAlignmentMicroDetailsCheckBox);
    EXPECT_TRUE(w->m_pAlignmentAlignGeneticCheckBox->isEnabled());

    // The local box with the group off leaves the scene combo disabled; the group on enables it.
    ASSERT_FALSE(w->m_pDeGhostGroupBox->isChecked());
    // Off and then on leaves the box checked whatever its state was before.
    w->m_pDeGhostLocalCheckBox->setChecked(false);
    w->m_pDeGhostLocalCheckBox->setChecked(true);
    // QAbstractButton emits no clicked signal for setChecked, so the handler is called by hand.
    w->deGhostLocalClicked();
    EXPECT_FALSE(w->m_pDeGhostLocalComboBox->isEnabled());
    ToggleGroup(w->m_pDeGhostGroupBox);
    EXPECT_TRUE(w->m_pDeGhostLocalComboBox->isEnabled());
    // The combo needs both boxes on. With the group still on, switching off the local box alone
    // disables it.
    ClickBox(w->m_pDeGhostLocalCheckBox);
    EXPECT_FALSE(w->m_pDeGhostLocalComboBox->isEnabled());
}

TEST_F(RawDevTest, PresetsSetTemperatureSpinBoxAndMarker)
{
    HDRRAWDevelopmentWindow* w = BuildAlone();
    Show(w);
    ToggleGroup(w->m_pWhiteBalanceGroupBox);   // its controls are disabled while it is off
    ClickRow(w->m_pWhiteBalanceListWidget, 1); // "Kerzenschein"
    EXPECT_EQ(w->m_fWhiteBalanceTemperature, 1500.0f);
    EXPECT_EQ(w->m_pWhiteBalanceSpinBox->value(), 1500);
    EXPECT_TRUE(w->m_pWhiteBalanceSpinBox->styleSheet().startsWith(QStringLiteral("QSpinBox { color: #")));
    // The prefix test above would also accept an unreplaced placeholder, because that starts with
    // # too. This line makes sure that a real colour was put in.
    EXPECT_FALSE(w->m_pWhiteBalanceSpinBox->styleSheet().contains(QStringLiteral("#STYLE_")));
    QImage strip = Strip(w);
    ASSERT_EQ(strip.size(), QSize(100, 30));
    // The marker for 1500 is at (1500 - 1000) / 15500 * 100 = 3.2, hence column 3, and is drawn
    // there in inverted colours. Column 10 keeps its normal colour.
    EXPECT_EQ(strip.pixel(3, 15), StripColour(3, true));
    EXPECT_EQ(strip.pixel(10, 0), StripColour(10, false));
    EXPECT_EQ(DocumentSettings()->RawDev().fWhiteBalanceTemperature, 1500.0f);

    ClickRow(w->m_pWhiteBalanceListWidget, 0); // "automatisch"
    // The automatic row is held as a negative temperature. The spin box cannot show that, so it
    // stands at 1000 with transparent text.
    EXPECT_NEAR(w->m_fWhiteBalanceTemperature, -0.99994f, 1e-4f);
    EXPECT_EQ(w->m_pWhiteBalanceSpinBox->value(), 1000);
    EXPECT_TRUE(
        w->m_pWhiteBalanceSpinBox->styleSheet().startsWith(QStringLiteral("QSpinBox { color: transparent;")));
    strip = Strip(w);
    // With automatic white balance no marker is drawn, so each of the 100 columns has its plain
    // colour at the height where the marker was inverted.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(strip.pixel(x, 15), StripColour(x, false)) << x;
    EXPECT_LT(DocumentSettings()->RawDev().fWhiteBalanceTemperature, 0.0f);
}

TEST_F(RawDevTest, PressesAndDragsOnTheBar)
{
    HDRRAWDevelopmentWindow* w = BuildAlone();
    Show(w);
    ToggleGroup(w->m_pWhiteBalanceGroupBox); // its controls are disabled while it is off
    HDRWhiteBalanceLabel* bar = w->m_pWhiteBalanceColorLabel;
    // The string form of the spy needs the parameter type spelled as the signal declares it; with
    // another spelling the spy would not connect and its count would stay at 0.
    QSignalSpy spy(bar, SIGNAL(valueSelected(f32)));
    struct
    {
        // The bar is 270 pixels wide and x gives 1000 + 15500 * x / 270, so 135 is the middle at
        // 8750. The last pixel, 269, stays one step short of 16500.
        int x;
        float emitted;
    } const presses[] = {{0, 1000.0f}, {135, 8750.0f}, {269, 1000.0f + 15500.0f * 269.0f / 270.0f}};
    for (const auto& p : presses)
    {
        spy.clear();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(p.x, 15));
        // One click may report more than once, so the test asks for at least one signal and looks
        // at the first.
        ASSERT_GE(spy.count(), 1);
        EXPECT_NEAR(spy.first().first().toFloat(), p.emitted, 0.01f) << p.x;
        EXPECT_NEAR(w->m_fWhiteBalanceTemperature, p.emitted, 0.01f);
        // The spin box takes the whole part of the temperature: 16442.59 shows as 16442.
        EXPECT_EQ(w->m_pWhiteBalanceSpinBox->value(), static_cast<int>(w->m_fWhiteBalanceTemperature));
        // Row 14 is selected whenever the temperature comes from the bar or from typing and not
        // from a preset.
        EXPECT_EQ(w->m_pWhiteBalanceListWidget->currentRow(), 14);
    }
    EXPECT_NEAR(presses[2].emitted, 16442.6f, 0.05f);

    // Drags through the window: the pressed bar keeps the mouse beyond its ends.
    QWindow* win = w->windowHandle();
    // The left edge of the bar at half height, in window coordinates. The drags are sent to the
    // QWindow, so that Qt itself keeps delivering the moves to the pressed bar after the pointer
    // has left it.
    const QPoint origin = bar->mapTo(w, QPoint(0, 15));
    struct
    {
        int to;
        bool above;
        float kept;
    } const drags[] = {{270 + 20, true, 16500.0f}, {-20, false, 1000.0f}};
    // The signal carries the position unclamped: by the formula above, x = 290 gives about 17648
    // and x = -20 about -148. The window clamps what it keeps to 16500 and 1000. Without the lower
    // limit the second drag would leave a negative temperature, which is how the automatic row is
    // held.
    for (const auto& d : drags)
    {
        spy.clear();
        QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, origin + QPoint(135, 0));
        QTest::mouseMove(win, origin + QPoint(d.to, 0));
        QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, origin + QPoint(d.to, 0));
        ASSERT_GE(spy.count(), 2);
        const float last = spy.last().first().toFloat();
        EXPECT_TRUE(d.above ? last > 16500.0f : last < 1000.0f) << last;
        EXPECT_EQ(w->m_fWhiteBalanceTemperature, d.kept);
        EXPECT_EQ(w->m_pWhiteBalanceSpinBox->value(), static_cast<int>(d.kept));
    }
    // Without a button held a move over the bar picks nothing.
    spy.clear();
    // Two different positions are used, so that the pointer really travels over the bar.
    QTest::mouseMove(win, origin + QPoint(100, 0));
    QTest::mouseMove(win, origin + QPoint(60, 0));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(RawDevTest, TypedTemperatureAndFocusSignal)
{
    HDRRAWDevelopmentWindow* w = BuildAlone();
    Show(w);
    ToggleGroup(w->m_pWhiteBalanceGroupBox); // its controls are disabled while it is off
    HDRWhiteBalanceSpinBox* box = w->m_pWhiteBalanceSpinBox;
    QSignalSpy focus(box, &HDRWhiteBalanceSpinBox::gotFocus);
    ClickRow(w->m_pWhiteBalanceListWidget, 1);
    ASSERT_EQ(w->m_pWhiteBalanceListWidget->currentRow(), 1);

    // The spin box's inner line edit receives the mouse and the keys, as it does with a real user.
    QLineEdit* edit = box->findChild<QLineEdit*>();
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(focus.count(), 1);
    QTest::mouseClick(edit, Qt::LeftButton); // no new focus gain
    EXPECT_EQ(focus.count(), 1);
    // Focus changes the text from the preset's colour to black.
    EXPECT_TRUE(box->styleSheet().startsWith(QStringLiteral("QSpinBox { color: black;")));
    // Selects the old 1500 so that the typed number replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("6500"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(w->m_fWhiteBalanceTemperature, 6500.0f);
    EXPECT_EQ(w->m_pWhiteBalanceListWidget->currentRow(), 14);

    // This click also takes the focus out of the box, which the Tab below needs in order to count
    // as a new gain.
    ClickRow(w->m_pWhiteBalanceListWidget, 1); // the previous preset again
    EXPECT_EQ(w->m_fWhiteBalanceTemperature, 1500.0f);
    EXPECT_EQ(box->value(), 1500);

    // Tab from the list into the box is a focus gain as well.
    QTest::keyClick(w->m_pWhiteBalanceListWidget, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    // Two gains in the whole test, the first click and the Tab; typing and Return added none.
    EXPECT_EQ(focus.count(), 2);
}

TEST_F(RawDevTest, ClosingByTheCloseBoxKeepsChangesAndWritesTheFile)
{
    HDRRAWDevelopmentWindow* w = Build();
    // A known text is put in first, to show that the window replaces it when it opens and puts it
    // back when it closes.
    g_pInfoDockWidget->UpdateText(QStringLiteral("before"));
    Show(w);
    EXPECT_NE(g_pInfoDockWidget->m_sText, QStringLiteral("before"));
    QSignalSpy closed(w, &HDRRAWDevelopmentWindow::closed);
    QTest::mouseClick(w->m_pDenoiseQualityButton3, Qt::LeftButton);
    // Closing goes through the QWindow, the way a close request from the window system arrives.
    w->windowHandle()->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Closing this way does not count as confirmation, yet the changed quality is kept, copied on
    // and saved.
    EXPECT_FALSE(w->m_bConfirmed);
    EXPECT_EQ(w->GetDenoiseQualityByCheckdState(), 2);
    // The dock shows the de-ghosting values of the document settings, which the window wrote.
    EXPECT_EQ(Dock()->m_pDeGhostSlider->GetValueF(), w->m_pDeGhostSlider->GetValueF());
    EXPECT_EQ(Dock()->m_pDeGhostGroupBox->isChecked(), w->m_pDeGhostGroupBox->isChecked());
    EXPECT_EQ(g_pInfoDockWidget->m_sText, QStringLiteral("before"));
    // The file is opened after the window has closed, so it shows what the closing wrote. The keys
    // are the names of the buttons.
    QSettings s(IniPath(), QSettings::IniFormat);
    EXPECT_TRUE(s.value("m_pDenoiseQualityButton3").toBool());
    EXPECT_FALSE(s.value("m_pDenoiseQualityButton2").toBool());

    // Escape closes the same way.
    Show(w);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(RawDevTest, ShowingAndConfirmingHandleThePanoramaMode)
{
    struct
    {
        int engineBefore;
        bool flipBox;
        // The four rows cover both starting modes with and without a change. The result is the
        // starting mode, inverted if the box is flipped.
        int engineAfter;
    } const cases[] = {{1, false, 1}, {1, true, 0}, {0, false, 0}, {0, true, 1}};
    HDRRAWDevelopmentWindow* w = Build();
    for (const auto& c : cases)
    {
        // The window shows what the display options hold; the engine follows them.
        AppOptions()->SetDisplay([&](SAppOptions::SDisplay& d) { d.bPainterPanorama = c.engineBefore == 1; });
        // The engine has to follow the display options before the window is shown, otherwise the
        // checks after it would start from the wrong mode.
        ASSERT_EQ(MP_UI_GetPainterPanoramaMode(), c.engineBefore);
        Show(w);
        EXPECT_EQ(w->m_pDeGhostPanoramaCheckBox->isChecked(), c.engineBefore == 1);
        // The same window serves all four rows, so showing it must clear the confirmation left by
        // the row before.
        EXPECT_FALSE(w->m_bConfirmed);
        if (c.flipBox)
            w->m_pDeGhostPanoramaCheckBox->setChecked(!w->m_pDeGhostPanoramaCheckBox->isChecked());
        // A new spy for each row keeps the expected count at 1.
        QSignalSpy closed(w, &HDRRAWDevelopmentWindow::closed);
        QTest::mouseClick(w->m_pContinueButton, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(w->m_bConfirmed);
        EXPECT_EQ(closed.count(), 1);
        // After confirming, the document settings, the display options, the engine and the dock
        // must agree on the mode.
        EXPECT_EQ(DocumentSettings()->RawDev().bDeGhostPanorama, c.engineAfter == 1);
        EXPECT_EQ(AppOptions()->Get()->display.bPainterPanorama, c.engineAfter == 1);
        EXPECT_EQ(MP_UI_GetPainterPanoramaMode(), c.engineAfter);
        EXPECT_EQ(Dock()->m_pDeGhostPanoramaCheckBox->isChecked(), c.engineAfter == 1);
    }
}

TEST_F(RawDevTest, DeGhostingCopiesBothWays)
{
    HDRRAWDevelopmentWindow* w = Build();
    HDROperatorDockWidget* dock = Dock();
    // The count is taken before anything changes, so the comparison further down covers every step
    // in between.
    const int copies = DeGhostCopies(dock);
    QSignalSpy closed(w, &HDRRAWDevelopmentWindow::closed);

    // Group, local method and scene kind: the window follows, its combo enabled as both boxes say.
    dock->m_pDeGhostGroupBox->setChecked(true);
    // setChecked alone emits no clicked signal, so it is emitted here to act as the user's click.
    emit dock->m_pDeGhostGroupBox->clicked(true);
    dock->m_pDeGhostLocalCheckBox->setChecked(true);
    emit dock->m_pDeGhostLocalCheckBox->clicked(true);
    EXPECT_TRUE(dock->m_pDeGhostLocalComboBox->isEnabled());
    dock->m_pDeGhostLocalComboBox->setCurrentIndex(0);
    EXPECT_TRUE(w->m_pDeGhostGroupBox->isChecked());
    EXPECT_EQ(w->m_pDeGhostLocalComboBox->currentIndex(), 0);
    EXPECT_TRUE(w->m_pDeGhostLocalComboBox->isEnabled());
    // Besides the single controls, the stored settings as a whole must match what the window's
    // controls give after clamping.
    EXPECT_TRUE(SameSettings(DocumentSettings()->RawDev(), w->SettingsFromControls().Clamped()));

    // An intensity change in the dock moves the window's slider; nothing copies back.
    QTest::keyClick(dock->m_pDeGhostBlendSlider->Bar(), Qt::Key_Right);
    ASSERT_NE(dock->m_pDeGhostBlendSlider->GetValueInt(), 100);
    EXPECT_EQ(w->m_pDeGhostBlendSlider->GetValueF(), dock->m_pDeGhostBlendSlider->GetValueF());
    EXPECT_EQ(DocumentSettings()->RawDev().fDeGhostBlend, dock->m_pDeGhostBlendSlider->GetValueF());
    // If the window answered a change from the dock by copying its values back, this count would
    // have grown.
    EXPECT_EQ(DeGhostCopies(dock), copies);
    EXPECT_EQ(closed.count(), 0);

    // The window's values back into the dock.
    w->m_pDeGhostSlider->SetValueInt(80);
    w->m_pDeGhostLocalComboBox->setCurrentIndex(3);
    // The other direction is an explicit call: the dock fetches the values that were just set in
    // the window. The test itself does not show the window, so the copying does not depend on it
    // being open.
    dock->SetDeGhostValuesFromRAWDevelopment();
    EXPECT_EQ(dock->m_pDeGhostSlider->GetValueF(), w->m_pDeGhostSlider->GetValueF());
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 3);
}
