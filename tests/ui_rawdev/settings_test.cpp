// rawdev.ini: the defaults without a file, the 47 keys written at every close, single keys over the
// defaults, the getters over files that check several buttons, slider round trips in both notations,
// values from a hand-edited file that the controls must not take, and the remembered group states.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <cmath>

#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "rawdev_support.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Checks how the window and rawdev.ini work together: what is loaded, what is refused and what is
// written back. The window reads the file in its constructor, so a test writes its lines before
// building, and closing the window writes the file again. The first test builds the whole main
// window, the others the RAW development window alone. A home folder lasts for one test, so a
// second window in the same test reads whatever file is there by then. The key list is sorted
// before it is compared, so its order here does not matter.
const QStringList kKeys = {"Typ1Button",
                           "Typ2Button",
                           "Typ3Button",
                           "Typ4Button",
                           "Typ5Button",
                           "Typ6Button",
                           "Typ7Button",
                           "Typ8Button",
                           "Typ9Button",
                           "m_pColorspaceGroupBox",
                           "m_pColorspaceComboBox",
                           "m_pOrientationCheckBox",
                           "m_pScaleSpinBox",
                           "m_pScaleComboBox",
                           "m_pWhiteBalanceGroupBox",
                           "m_pDenoiseGroupBox",
                           "m_pDenoiseQualityButton1",
                           "m_pDenoiseQualityButton2",
                           "m_pDenoiseQualityButton3",
                           "m_pDenoiseSlider",
                           "m_pDenoiseDarkCheckBox",
                           "m_pDenoiseHotPixelCheckBox",
                           "m_pOptimizeGroupBox",
                           "m_pOptimizeExposureCheckBox",
                           "m_pOptimizeDarkGreyCheckBox",
                           "m_pOptimizeLightsCheckBox",
                           "m_pOptimizeUseSensorDataCheckBox",
                           "m_pAlignmentGroupBox",
                           "m_pAlignmentQualityButton1",
                           "m_pAlignmentQualityButton2",
                           "m_pAlignmentQualityButton3",
                           "m_pAlignmentQualityButton4",
                           "m_pAlignmentAutoCropCheckBox",
                           "m_pAlignmentReduceArtifactsComboBox",
                           "m_pAlignmentDisplacementCheckBox",
                           "m_pAlignmentRotateCheckBox",
                           "m_pAlignmentZoomCheckBox",
                           "m_pAlignmentDetailCheckBox",
                           "m_pAlignmentMicroDetailsCheckBox",
                           "m_pAlignmentAlignGeneticCheckBox",
                           "m_pDeGhostGroupBox",
                           "m_pDeGhostLocalCheckBox",
                           "m_pDeGhostLocalComboBox",
                           "m_pDeGhostBlendSlider",
                           "m_pDeGhostSlider",
                           "m_pDeGhostPanoramaCheckBox",
                           "m_pShowAgainCheckBox"};
} // namespace

TEST_F(RawDevTest, NoFileGivesTheDefaultsAndClosingWritesAllKeys)
{
    HDRRAWDevelopmentWindow* w = Build();
    EXPECT_TRUE(SameSettings(w->SettingsFromControls(), SRawDevSettings::WindowDefaults()));
    // A negative value cannot be a temperature in kelvin; it goes with the automatic row 0. The
    // tolerance is wide enough to accept -1.0 as well.
    EXPECT_NEAR(w->m_fWhiteBalanceTemperature, -0.99994f, 1e-4f);
    EXPECT_EQ(w->m_pWhiteBalanceListWidget->currentRow(), 0);
    EXPECT_EQ(w->getImageTypeIndex(), 0);
    EXPECT_FALSE(w->m_pShowAgainCheckBox->isChecked());
    EXPECT_TRUE(w->m_pOptimizeUseSensorDataCheckBox->isChecked());
    EXPECT_FALSE(w->m_pDeGhostPanoramaCheckBox->isChecked());
    EXPECT_FALSE(w->m_pDeGhostLocalComboBox->isEnabled()); // the de-ghosting group is off
    // Building the window must not create the file; it appears only after the close below.
    EXPECT_FALSE(QFile::exists(IniPath()));

    Show(w);
    w->close();
    ASSERT_TRUE(QFile::exists(IniPath()));
    // Opened after the close, so it reads what the window wrote. The format has to be named, or
    // QSettings would use the platform's native one.
    QSettings s(IniPath(), QSettings::IniFormat);
    QStringList keys = s.allKeys();
    QStringList want = kKeys;
    keys.sort();
    want.sort();
    EXPECT_EQ(keys.size(), 47);
    EXPECT_EQ(keys, want);
    EXPECT_EQ(s.value("m_pColorspaceComboBox").toInt(), 1);
    // The scale is stored as a percentage, not as a factor, while the combo box above is stored as
    // its index.
    EXPECT_EQ(s.value("m_pScaleSpinBox").toDouble(), 100.0);
    EXPECT_EQ(s.value("m_pDenoiseGroupBox").toString(), QStringLiteral("true"));
    // Sliders are stored as a fraction: the blend slider's default position 100 in the range 0 to
    // 200 becomes 0.5.
    EXPECT_FLOAT_EQ(s.value("m_pDeGhostBlendSlider").toFloat(), 0.5f);
}

TEST_F(RawDevTest, OneKeyChangesOnlyItsControl)
{
    WriteIni({"m_pDenoiseGroupBox=false"});
    HDRRAWDevelopmentWindow* w = BuildAlone();
    SRawDevSettings want = SRawDevSettings::WindowDefaults();
    // The group is on by default, so "false" in the file is a real change, and the comparison of
    // the whole record shows that nothing else moved.
    want.bDenoiseGroup = false;
    EXPECT_TRUE(SameSettings(w->SettingsFromControls(), want));
}

TEST_F(RawDevTest, GettersOverFilesThatCheckSeveralOrNoButtons)
{
    struct
    {
        QStringList lines;
        // Qualities count from 0 and the highest checked button wins: buttons 1 and 4 are set in
        // the first case, button 2 stays checked by default, and the result is 3. With no button
        // checked both getters fall back to 1. The image type goes the other way: Typ3Button and
        // Typ7Button together give 3, the lower one, and 0 is the result when the file names
        // neither.
        int align, denoise, type;
    } const cases[] = {
        {{"m_pAlignmentQualityButton1=true", "m_pAlignmentQualityButton4=true"}, 3, 1, 0},
        {{"m_pAlignmentQualityButton1=false", "m_pAlignmentQualityButton2=false",
          "m_pAlignmentQualityButton3=false", "m_pAlignmentQualityButton4=false"},
         1,
         1,
         0},
        {{"m_pAlignmentQualityButton1=true", "m_pAlignmentQualityButton2=false"}, 0, 1, 0},
        {{"m_pDenoiseQualityButton1=false", "m_pDenoiseQualityButton2=false",
          "m_pDenoiseQualityButton3=false"},
         1,
         1,
         0},
        {{"m_pDenoiseQualityButton1=true", "m_pDenoiseQualityButton2=false"}, 1, 0, 0},
        {{"m_pDenoiseQualityButton3=true"}, 1, 2, 0},
        {{"Typ3Button=true", "Typ7Button=true"}, 1, 1, 3},
    };
    for (const auto& c : cases)
    {
        // WriteIni truncates the file, so a case sees the defaults plus its own lines and nothing
        // from the case before.
        WriteIni(c.lines);
        // The previous window is destroyed in here, after the new file was written. Destroying a
        // window must therefore not write rawdev.ini, or the case would load the old values.
        HDRRAWDevelopmentWindow* w = BuildAlone();
        EXPECT_EQ(w->GetAlignQualityByCheckdState(), c.align) << c.lines.join(' ').toStdString();
        EXPECT_EQ(w->GetDenoiseQualityByCheckdState(), c.denoise) << c.lines.join(' ').toStdString();
        EXPECT_EQ(w->getImageTypeIndex(), c.type) << c.lines.join(' ').toStdString();
        if (c.type == 3) // loading clicks nothing: both stay checked
        {
            EXPECT_TRUE(w->Typ3Button->isChecked() && w->Typ7Button->isChecked());
        }
    }
}

TEST_F(RawDevTest, SliderKeysRoundTripInBothNotations)
{
    {
        HDRRAWDevelopmentWindow* w = BuildAlone();
        // Positions away from the defaults and the round fractions. A value that loses a step when
        // the stored fraction is turned back into an integer shows up here as one too low.
        w->m_pDenoiseSlider->SetValueInt(73);
        w->m_pDeGhostBlendSlider->SetValueInt(37);
        w->m_pDeGhostSlider->SetValueInt(2);
        Show(w);
        // The close does the saving. The window object itself lives on in the fixture until the
        // next BuildAlone replaces it.
        w->close();
    }
    HDRRAWDevelopmentWindow* w = BuildAlone();
    EXPECT_EQ(w->m_pDenoiseSlider->GetValueInt(), 73);
    EXPECT_EQ(w->m_pDeGhostBlendSlider->GetValueInt(), 37);
    EXPECT_EQ(w->m_pDeGhostSlider->GetValueInt(), 2);

    // The serialised single-precision notation of older files: 0.75f is 3f 40 00 00.
    WriteIni({"m_pDeGhostBlendSlider=@Variant(\\0\\0\\0\\x87?@\\0\\0)", "m_pDeGhostSlider=0.25"});
    // A second file for the same test: the blend slider uses the serialised notation and the other
    // slider plain text, and both must load.
    w = BuildAlone();
    EXPECT_FLOAT_EQ(w->m_pDeGhostBlendSlider->GetValueF(), 0.75f);
    // This slider starts at 1, so the minimum is added to the scaled fraction: 100 * 0.25 is 25,
    // which gives position 26.
    EXPECT_EQ(w->m_pDeGhostSlider->GetValueInt(), 1 + static_cast<int>(100 * 0.25f));
}

TEST_F(RawDevTest, OutOfRangeAndNonFiniteValuesAreNotTaken)
{
    const SRawDevSettings d = SRawDevSettings::WindowDefaults();
    // For the combo boxes an index outside the list leaves the default selected instead of moving
    // to the nearest entry. The colour space list has 16 entries, so 15 is the last index taken
    // and 16 the first refused. Text that is no number keeps the default too.
    struct
    {
        // Numeric controls treat bad values in two ways. Finite ones are pulled to the nearest
        // limit: a scale of 5 becomes 10, 1000 becomes 400, a blend of 7 becomes position 200 and
        // a denoise value of -3 becomes 1. Infinite values and nan give the default instead, 100
        // for both the scale and the blend position.
        const char* line;
        // A plain function pointer, which the lambdas can turn into only because they capture
        // nothing; the window and the defaults are therefore passed in.
        void (*expect)(HDRRAWDevelopmentWindow*, const SRawDevSettings&);
    } const cases[] = {
        {"m_pColorspaceComboBox=99",
         [](auto* w, auto& d) { EXPECT_EQ(w->m_pColorspaceComboBox->currentIndex(), d.iColorspaceIndex); }},
        {"m_pColorspaceComboBox=-1",
         [](auto* w, auto& d) { EXPECT_EQ(w->m_pColorspaceComboBox->currentIndex(), d.iColorspaceIndex); }},
        {"m_pColorspaceComboBox=16",
         [](auto* w, auto& d) { EXPECT_EQ(w->m_pColorspaceComboBox->currentIndex(), d.iColorspaceIndex); }},
        {"m_pColorspaceComboBox=15",
         [](auto* w, auto&) { EXPECT_EQ(w->m_pColorspaceComboBox->currentIndex(), 15); }},
        {"m_pScaleComboBox=99",
         [](auto* w, auto& d) { EXPECT_EQ(w->m_pScaleComboBox->currentIndex(), d.iScaleFilter); }},
        {"m_pScaleComboBox=-1",
         [](auto* w, auto& d) { EXPECT_EQ(w->m_pScaleComboBox->currentIndex(), d.iScaleFilter); }},
        {"m_pAlignmentReduceArtifactsComboBox=99", [](auto* w, auto& d)
         { EXPECT_EQ(w->m_pAlignmentReduceArtifactsComboBox->currentIndex(), d.iAlignmentInterpolation); }},
        {"m_pAlignmentReduceArtifactsComboBox=-1", [](auto* w, auto& d)
         { EXPECT_EQ(w->m_pAlignmentReduceArtifactsComboBox->currentIndex(), d.iAlignmentInterpolation); }},
        {"m_pDeGhostLocalComboBox=99", [](auto* w, auto& d)
         { EXPECT_EQ(w->m_pDeGhostLocalComboBox->currentIndex(), d.iDeGhostLocalMethod); }},
        {"m_pDeGhostLocalComboBox=-1", [](auto* w, auto& d)
         { EXPECT_EQ(w->m_pDeGhostLocalComboBox->currentIndex(), d.iDeGhostLocalMethod); }},
        {"m_pDeGhostLocalComboBox=abc", [](auto* w, auto& d)
         { EXPECT_EQ(w->m_pDeGhostLocalComboBox->currentIndex(), d.iDeGhostLocalMethod); }},
        {"m_pScaleSpinBox=nan", [](auto* w, auto&) { EXPECT_EQ(w->m_pScaleSpinBox->value(), 100.0); }},
        {"m_pScaleSpinBox=inf", [](auto* w, auto&) { EXPECT_EQ(w->m_pScaleSpinBox->value(), 100.0); }},
        {"m_pScaleSpinBox=5", [](auto* w, auto&) { EXPECT_EQ(w->m_pScaleSpinBox->value(), 10.0); }},
        {"m_pScaleSpinBox=1000", [](auto* w, auto&) { EXPECT_EQ(w->m_pScaleSpinBox->value(), 400.0); }},
        {"m_pDeGhostBlendSlider=nan",
         [](auto* w, auto&) { EXPECT_EQ(w->m_pDeGhostBlendSlider->GetValueInt(), 100); }},
        {"m_pDeGhostBlendSlider=-inf",
         [](auto* w, auto&) { EXPECT_EQ(w->m_pDeGhostBlendSlider->GetValueInt(), 100); }},
        {"m_pDeGhostBlendSlider=7",
         [](auto* w, auto&) { EXPECT_EQ(w->m_pDeGhostBlendSlider->GetValueInt(), 200); }},
        {"m_pDenoiseSlider=-3", [](auto* w, auto&) { EXPECT_EQ(w->m_pDenoiseSlider->GetValueInt(), 1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        WriteIni({QString::fromLatin1(c.line)});
        HDRRAWDevelopmentWindow* w = BuildAlone();
        c.expect(w, d);
        // Whatever the file held, the record the loader reads stays within its tables.
        SRawDevSettings r;
        // Stops the test when no record has been published, as r would then hold nothing worth
        // comparing.
        ASSERT_TRUE(HDRRAWDevelopmentWindow::PublishedSettings(&r));
        // Compared without Clamped(), unlike in the other tests: the controls themselves must
        // already hold permitted values, not just the record made from them.
        EXPECT_TRUE(SameSettings(r, w->SettingsFromControls()));
    }
}

TEST_F(RawDevTest, RecoverBringsBackTheSixGroupStatesOnly)
{
    HDRRAWDevelopmentWindow* w = BuildAlone();
    Show(w);
    // The array before uses the same index, so the order here decides what the checks by number
    // below refer to.
    QGroupBox* const groups[6] = {w->m_pColorspaceGroupBox, w->m_pWhiteBalanceGroupBox,
                                  w->m_pDenoiseGroupBox,    w->m_pOptimizeGroupBox,
                                  w->m_pAlignmentGroupBox,  w->m_pDeGhostGroupBox};
    ToggleGroup(w->m_pColorspaceGroupBox); // on, so both states appear among the six
    bool before[6];
    for (int i = 0; i < 6; ++i)
        before[i] = groups[i]->isChecked();
    // Denoise and alignment are on by default and the colour space was just switched on, so on and
    // off alternate. A recovery that mixed up two neighbouring groups would be noticed.
    EXPECT_TRUE(before[0] && before[2] && before[4] && !before[1] && !before[3] && !before[5]);

    // The states have to be remembered before the groups are switched off, because the disabling
    // changes the very check marks that are saved.
    w->rememberGroupboxStates();
    w->disableAllGroupboxStates();
    for (QGroupBox* g : groups)
        EXPECT_FALSE(g->isChecked());
    // The shared record must follow a change made by code as well, without a click from the user.
    EXPECT_FALSE(DocumentSettings()->RawDev().bAlignmentGroup);

    // The user meanwhile switches the optimisation on and changes controls inside and outside groups.
    ToggleGroup(w->m_pOptimizeGroupBox);
    // A checkable group box disables its children while it is unchecked, so the group had to be
    // switched on before this click could reach the box.
    ClickBox(w->m_pOptimizeDarkGreyCheckBox);
    ClickBox(w->m_pOrientationCheckBox);
    // If a click had missed its box, the checks after the recovery would say nothing about it, so
    // the test stops here.
    ASSERT_TRUE(w->m_pOptimizeDarkGreyCheckBox->isChecked());
    ASSERT_TRUE(w->m_pOrientationCheckBox->isChecked());

    // QGroupBox emits clicked for user input but not for setChecked(), so a count of zero shows
    // that the recovery does not act through clicks on this group.
    QSignalSpy groupClicks(w->m_pDeGhostGroupBox, &QGroupBox::clicked);
    w->recoverGroupboxStates();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(groups[i]->isChecked(), before[i]) << i;
    // Recovering switches the optimisation group off again, since it was off when remembered. Its
    // children are then disabled but keep their check marks.
    EXPECT_TRUE(w->m_pOptimizeDarkGreyCheckBox->isChecked());
    EXPECT_TRUE(w->m_pOrientationCheckBox->isChecked());
    EXPECT_EQ(groupClicks.count(), 0);
    EXPECT_TRUE(SameSettings(DocumentSettings()->RawDev(), w->SettingsFromControls().Clamped()));
}

TEST_F(RawDevTest, DefaultButtonResetsTheTemperatureWhileAutomaticIsCurrent)
{
    HDRRAWDevelopmentWindow* w = BuildAlone();
    Show(w);
    ASSERT_EQ(w->m_pWhiteBalanceListWidget->currentRow(), 0);
    // Changes the temperature without moving the list selection. Selecting row 0 again would not
    // be a change of row and would emit no signal, so the button has to reset the temperature by
    // itself.
    w->updateWhiteBalanceColorLabel(5000.0f); // the row stays "automatisch"
    ASSERT_EQ(w->m_fWhiteBalanceTemperature, 5000.0f);
    // Gives the button a second thing to undo, a group that is off by default.
    ToggleGroup(w->m_pDeGhostGroupBox);
    QTest::mouseClick(w->m_pDefaultButton, Qt::LeftButton);
    // Compared exactly, without a tolerance: the reset must store the very value this function
    // returns.
    EXPECT_EQ(w->m_fWhiteBalanceTemperature, SRawDevSettings::AutomaticWhiteBalanceTemperature());
    EXPECT_TRUE(SameSettings(w->SettingsFromControls(), SRawDevSettings::WindowDefaults()));
    // The controls equal the plain defaults, while the shared record equals their clamped form.
    EXPECT_TRUE(SameSettings(DocumentSettings()->RawDev(), SRawDevSettings::WindowDefaults().Clamped()));
}
