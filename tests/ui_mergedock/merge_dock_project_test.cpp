// The dock's project keys: what is written and in which order, what loading restores (through the
// project participants), the defaults of missing keys, and values from a project file that the dock
// cannot hold.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>

#include <thread>

#include "mainwindow/CEditorHostServices.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "project/IProject.h"
#include "mergedock_host_support.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Checks how the merge dock's state goes into a project file and comes back. Tests set or omit
// keys in an INI file in a temporary directory, load it through the dock's LoadProject, and then
// look at three places that must agree: the dock's widgets, the raw-development window that
// mirrors its de-ghosting controls, and the merge record read from another thread. Load also
// insists that loading stays silent towards signals and host. The raw window is kept while
// BuildWithTwin replaces the dock, so one test can save from one dock and load into the next.
class MergeDockProject : public MergeDockHostTest
{
protected:
    void SetUp() override
    {
        MergeDockHostTest::SetUp();
        // The services are registered before any test builds a dock or raw window.
        SetHostServices(&m_services);
        ASSERT_TRUE(m_files.isValid());
    }
    void TearDown() override
    {
        // The dock goes first, then the raw window, and the services are unregistered last, so
        // both windows still find them while being destroyed. The pointer must be cleared because
        // m_services dies with this fixture.
        MergeDockHostTest::TearDown();
        m_raw.reset();
        SetHostServices(nullptr);
    }

    void BuildWithTwin()
    {
        BuildHosted();
        // The raw window is made on the first call and reused afterwards, while the dock is new
        // each time. It may therefore still hold values of the previous dock, which is why the two
        // are brought together again below.
        if (!m_raw)
            m_raw = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
        dock->SetDeGhostValuesFromRAWDevelopment();
    }

    std::unique_ptr<QSettings> Project(const char* name)
    {
        // The name decides the file: a new name starts without keys, a repeated one would see what
        // was stored before.
        return std::make_unique<QSettings>(m_files.filePath(QLatin1String(name)), QSettings::IniFormat);
    }

    // Loads through the participants; nothing comes out of the dock meanwhile.
    void Load(QSettings& settings)
    {
        // Counts from before the load are kept because building the dock and changing its widgets
        // may already have raised them.
        const int forced = Forced(), updated = Updated();
        host->m_listCalls.clear();
        EXPECT_TRUE(dock->LoadProject(settings, m_files.path()));
        EXPECT_EQ(Forced(), forced);
        EXPECT_EQ(Updated(), updated);
        EXPECT_TRUE(host->m_listCalls.isEmpty());
    }

    // Twin and the record the series reads follow the dock.
    void ExpectTwinFollows()
    {
        // The settings are read once, after the load, so the checks against the record below
        // compare one state.
        const SRawDevSettings r = DocumentSettings()->RawDev();
        EXPECT_EQ(m_raw->m_pDeGhostGroupBox->isChecked(), dock->m_pDeGhostGroupBox->isChecked());
        EXPECT_EQ(m_raw->m_pDeGhostLocalCheckBox->isChecked(), dock->m_pDeGhostLocalCheckBox->isChecked());
        EXPECT_EQ(m_raw->m_pDeGhostLocalComboBox->currentIndex(),
                  dock->m_pDeGhostLocalComboBox->currentIndex());
        EXPECT_EQ(m_raw->m_pDeGhostBlendSlider->GetValueF(), dock->m_pDeGhostBlendSlider->GetValueF());
        EXPECT_EQ(m_raw->m_pDeGhostSlider->GetValueF(), dock->m_pDeGhostSlider->GetValueF());
        EXPECT_EQ(m_raw->m_pDeGhostPanoramaCheckBox->isChecked(),
                  dock->m_pDeGhostPanoramaCheckBox->isChecked());
        EXPECT_EQ(r.bDeGhostGroup, dock->m_pDeGhostGroupBox->isChecked());
        EXPECT_EQ(r.iDeGhostLocalMethod, dock->m_pDeGhostLocalComboBox->currentIndex());
        EXPECT_EQ(r.fDeGhostBlend, dock->m_pDeGhostBlendSlider->GetValueF());
        // The scene combo can be used only with both boxes ticked, the group and the local method;
        // a load has to restore this dependency too, not just the values.
        EXPECT_EQ(dock->m_pDeGhostLocalComboBox->isEnabled(),
                  dock->m_pDeGhostGroupBox->isChecked() && dock->m_pDeGhostLocalCheckBox->isChecked());
    }

    // The merge record as a merge thread reads it.
    HDROperatorDockWidget::SMergeSettings Record()
    {
        // Only the five fields assigned in the thread carry meaning here. They are read on another
        // thread because that path returns what was published, so a load that set the widgets but
        // forgot to publish would show up.
        HDROperatorDockWidget::SMergeSettings s;
        std::thread reader(
            [&]
            {
                s.iFusionIndex = dock->GetFusionIndex();
                s.iFusionMetricIndex = dock->GetFusionMetricIndex();
                s.fHDRDynamic = dock->GetHDRDynamicValue();
                s.bDepthMapInverted = dock->GetDepthMapInverted();
                s.strKernelName = dock->GetKernelName();
            });
        reader.join();
        return s;
    }

    void ExpectRecordMatchesWidgets()
    {
        const HDROperatorDockWidget::SMergeSettings s = Record();
        EXPECT_EQ(s.iFusionIndex, dock->m_pFusionComboBox->currentIndex());
        EXPECT_EQ(s.iFusionMetricIndex, dock->m_pFusionMetricComboBox->currentIndex());
        EXPECT_EQ(s.fHDRDynamic, dock->m_pSigmoidSlider->GetValueF());
        EXPECT_EQ(s.bDepthMapInverted, dock->m_pDepthmapInvertButton->isChecked());
        // This relies on a selected row; a load that left the list without a current item would
        // end in a null pointer here and not in a failed comparison.
        EXPECT_EQ(s.strKernelName, dock->m_pOperatorListWidget->currentItem()->data(Qt::UserRole).toString());
    }

    // Null where the method of this row has no slider at this position, so callers test the result
    // before using it.
    HDRSlider* Param(int row, int position) const { return dock->m_pppParameterSliders[row][position]; }

    CEditorHostServices m_services;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_raw;
    QTemporaryDir m_files;
};

TEST_F(MergeDockProject, KeysAreWrittenInTheTablesOrder)
{
    BuildWithTwin();
    // The list is built in the order in which the dock is expected to hand out its values, since
    // the comparison with ProjectValues depends on order as well as content.
    QStringList expected = {QStringLiteral("OperatorDock/Preset"), QStringLiteral("OperatorDock/Operator")};
    // Positions without a slider get no key, so the numbering of a row may have gaps. Both numbers
    // are padded to four digits: row 1, position 4 becomes Operator0001/Parameter0004.
    for (unsigned int r = 0; r < dock->m_uiOperatorAmount; ++r)
        for (int j = 0; j < HDROperatorDockWidget::kParameterRows; ++j)
            if (Param(int(r), j))
                expected << QString::asprintf("OperatorDock/Operator%04u/Parameter%04d", r, j);
    expected << QStringLiteral("OperatorDock/Sigmoid") << QStringLiteral("OperatorDock/DepthSmooth")
             << QStringLiteral("OperatorDock/DepthInverted") << QStringLiteral("OperatorDock/IntegralFusion")
             << QStringLiteral("OperatorDock/IntegralMetricIndex")
             << QStringLiteral("OperatorDock/m_pDeGhostGroupBox")
             << QStringLiteral("OperatorDock/m_pDeGhostLocalCheckBox")
             << QStringLiteral("OperatorDock/m_pDeGhostLocalComboBox")
             << QStringLiteral("OperatorDock/m_pDeGhostBlendSlider")
             << QStringLiteral("OperatorDock/m_pDeGhostSlider")
             << QStringLiteral("OperatorDock/m_pDeGhostPanoramaCheckBox");
    QStringList keys;
    for (const auto& value : dock->ProjectValues())
        keys << value.first;
    EXPECT_EQ(keys, expected);
    // Row 1, position 4 ("Glättung") under its patterned key.
    EXPECT_TRUE(keys.contains(QStringLiteral("OperatorDock/Operator0001/Parameter0004")));

    // SaveProject writes exactly these and nothing else.
    auto settings = Project("keys.ini");
    // A key of another owner sits in the same settings, as it would in a real project; it is taken
    // out again before the comparison.
    settings->setValue(QStringLiteral("Other/Key"), 1);
    dock->SaveProject(*settings, m_files.path());
    QStringList written = settings->allKeys();
    written.removeAll(QStringLiteral("Other/Key"));
    // The settings do not keep the order of writing, so both lists are sorted here and only the
    // set of keys is compared. The order itself was checked above on ProjectValues.
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
}

TEST_F(MergeDockProject, SavedAtStartLoadsBackUnchanged)
{
    BuildWithTwin();
    // The complete value list serves as the snapshot, so a key added to the dock later is covered
    // without changing this test.
    const auto before = dock->ProjectValues();
    auto settings = Project("start.ini");
    EXPECT_TRUE(dock->SaveProject(*settings, m_files.path()));
    settings->sync();
    // A new dock stands on preset 4 and method row 1; the fixed numbers make a changed start state
    // visible, which the before and after comparison alone would not.
    EXPECT_EQ(settings->value(QStringLiteral("OperatorDock/Preset")).toInt(), 4);
    EXPECT_EQ(settings->value(QStringLiteral("OperatorDock/Operator")).toInt(), 1);
    Load(*settings);
    EXPECT_EQ(dock->ProjectValues(), before);
    EXPECT_EQ(dock->m_pPresetsComboBox->currentIndex(), 4);
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 1);
    ExpectTwinFollows();
    ExpectRecordMatchesWidgets();
}

TEST_F(MergeDockProject, ChangedStateComesBackInANewDock)
{
    BuildWithTwin();
    // Everything below is moved through the widgets and not through the record, so saving has to
    // collect what a user would have set.
    dock->m_pOperatorListWidget->setCurrentRow(3);
    for (int r : {2, 3})
        for (int j = 0; j < HDROperatorDockWidget::kParameterRows; ++j)
            if (HDRSlider* slider = Param(r, j))
                slider->SetValueF(0.1f * float(r) + 0.05f * float(j));
    dock->m_pSigmoidSlider->SetValueF(0.8f);
    dock->m_pDepthmapSmoothSlider->SetValueF(0.1f);
    dock->m_pDepthmapInvertButton->setChecked(true);
    dock->m_pFusionMetricComboBox->setCurrentIndex(5);
    // Discrete fusion hides the metric combo, but its index 5 is still part of the state and must
    // survive the trip.
    dock->m_pFusionComboBox->setCurrentIndex(0);
    dock->m_pDeGhostGroupBox->setChecked(true);
    dock->m_pDeGhostLocalCheckBox->setChecked(true);
    dock->m_pDeGhostLocalComboBox->setCurrentIndex(3);
    dock->m_pDeGhostBlendSlider->SetValueF(0.2f);
    dock->m_pDeGhostSlider->SetValueF(0.9f);
    dock->m_pDeGhostPanoramaCheckBox->setChecked(true);
    // The list begins with the preset key, which is why first() is the preset index; 0 is the
    // custom entry.
    const auto saved = dock->ProjectValues();
    EXPECT_EQ(saved.first().second.toInt(), 0) << "the changed sliders left the preset";
    auto settings = Project("changed.ini");
    EXPECT_TRUE(dock->SaveProject(*settings, m_files.path()));
    settings->sync();

    // The second dock starts from its own defaults for method, sliders and fusion, so these can
    // only come back from the file.
    BuildWithTwin();
    Load(*settings);
    EXPECT_EQ(dock->ProjectValues(), saved);
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 3);
    EXPECT_EQ(dock->m_pOperatorStackedWidget->currentIndex(), 3);
    EXPECT_TRUE(dock->m_pHDRMode1Button->isChecked());
    EXPECT_FALSE(dock->m_pFusionMetricComboBox->isVisible());
    ExpectTwinFollows();
    ExpectRecordMatchesWidgets();
}

TEST_F(MergeDockProject, PresetIndexDecidesWhereSlidersComeFrom)
{
    struct Case
    {
        // 0 is the custom entry, for which the stored slider values count; any other valid index
        // takes the values from the preset table.
        int preset;
        int row;
        bool fromTable; // sliders 0..4 of the row from the preset table, else the stored values
    };
    // Preset 7 is the table's row 7: method 2 ("Farbmix").
    const Case cases[] = {{0, 2, false}, {7, 2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.preset);
        BuildWithTwin();
        // Each preset uses its own file, so the row 2 parameters of one case are not mixed with
        // the other's preset key.
        auto settings = Project(c.preset ? "preset7.ini" : "preset0.ini");
        settings->setValue(QStringLiteral("OperatorDock/Preset"), c.preset);
        settings->setValue(QStringLiteral("OperatorDock/Operator"), c.row);
        // 0.9 is stored in both cases. With preset 0 the sliders must show it, with preset 7 they
        // must ignore it in favour of the table.
        for (int j = 0; j < 5; ++j)
            if (Param(c.row, j))
                settings->setValue(QString::asprintf("OperatorDock/Operator%04d/Parameter%04d", c.row, j),
                                   0.9f);
        Load(*settings);
        EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), c.row);
        EXPECT_EQ(dock->m_pPresetsComboBox->currentIndex(), c.preset);
        for (int j = 0; j < 5; ++j)
        {
            HDRSlider* slider = Param(c.row, j);
            if (!slider)
                continue;
            // A second slider with the same range turns the expected value into a position by the
            // same rounding. Comparing positions avoids a tolerance that comparing floats would
            // need.
            HDRSlider reference(nullptr, QString(), QString(), QString(), QString(), slider->minimum(),
                                slider->maximum(), 5, 0, false, QString(), false);
            // The slider values of a table row begin at column 1, so position j is found at 1 + j.
            reference.SetValueF(c.fromTable ? HDROperatorDockWidget::HDRpresets[c.preset][1 + j] : 0.9f);
            EXPECT_EQ(slider->value(), reference.value()) << "position " << j;
        }
        // A missing key is the slider's minimum, not its default.
        for (unsigned int r = 0; r < dock->m_uiOperatorAmount; ++r)
        {
            for (int j = 0; j < HDROperatorDockWidget::kParameterRows; ++j)
            {
                HDRSlider* slider = Param(int(r), j);
                // Nothing was stored for the other rows, so their sliders must fall to the minimum
                // in both cases: a preset fills the row of its own method and no other.
                if (slider && int(r) != c.row)
                {
                    EXPECT_EQ(slider->value(), slider->minimum()) << r << "/" << j;
                }
            }
        }
    }
}

TEST_F(MergeDockProject, MissingKeysTakeTheirDefaults)
{
    BuildWithTwin();
    // These controls are moved away from their defaults first, otherwise a load that skipped
    // missing keys would go unnoticed.
    dock->m_pDeGhostPanoramaCheckBox->setChecked(true);
    dock->m_pDepthmapInvertButton->setChecked(true);
    dock->m_pSigmoidSlider->SetValueF(0.9f);
    dock->m_pFusionMetricComboBox->setCurrentIndex(4);
    auto settings = Project("empty.ini");
    // The file has no keys at all, so what follows is the full set of fallbacks. They are not the
    // same as the state of a new dock: the method falls to row 0, while a new dock stands on row
    // 1.
    Load(*settings);
    // Discrete fusion, although a new dock starts integral.
    EXPECT_EQ(dock->m_pFusionComboBox->currentIndex(), 0);
    EXPECT_TRUE(dock->m_pHDRMode1Button->isChecked());
    EXPECT_FALSE(dock->m_pHDRMode2Button->isChecked());
    EXPECT_EQ(dock->m_pFusionMetricComboBox->currentIndex(), 0);
    // The curve and depth sliders fall back to their centre, unlike the method parameters, which
    // fall back to their minimum.
    EXPECT_EQ(dock->m_pSigmoidSlider->GetValueF(), dock->m_pSigmoidSlider->GetCenterValueF());
    EXPECT_EQ(dock->m_pDepthmapSmoothSlider->GetValueF(), dock->m_pDepthmapSmoothSlider->GetCenterValueF());
    EXPECT_FALSE(dock->m_pDepthmapInvertButton->isChecked());
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), 0);
    // De-ghosting off, local MTB on, scene 2; the panorama box keeps its state.
    EXPECT_FALSE(dock->m_pDeGhostGroupBox->isChecked());
    EXPECT_TRUE(dock->m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_EQ(dock->m_pDeGhostBlendSlider->value(), 100);
    EXPECT_TRUE(dock->m_pDeGhostPanoramaCheckBox->isChecked());
    ExpectTwinFollows();
    ExpectRecordMatchesWidgets();
}

TEST_F(MergeDockProject, ValuesTheDockCannotHoldAreIgnored)
{
    struct Case
    {
        const char* key;
        QVariant value;
        // The check gets the dock as an argument because every case builds a new one; a captured
        // pointer would refer to the dock that was replaced.
        std::function<void(HDROperatorDockWidget*)> check;
    };
    // An unusable method or preset number leaves the dock on row 1 and preset 4. The stack is
    // checked with the list, since the page must belong to the selected method.
    const auto rowAndPresetKept = [](HDROperatorDockWidget* d)
    {
        EXPECT_EQ(d->m_pOperatorListWidget->currentRow(), 1);
        EXPECT_EQ(d->m_pOperatorStackedWidget->currentIndex(), 1);
        EXPECT_EQ(d->m_pPresetsComboBox->currentIndex(), 4);
    };
    const auto sigmoidCentre = [](HDROperatorDockWidget* d)
    { EXPECT_EQ(d->m_pSigmoidSlider->GetValueF(), d->m_pSigmoidSlider->GetCenterValueF()); };
    const auto blendCentre = [](HDROperatorDockWidget* d)
    { EXPECT_EQ(d->m_pDeGhostBlendSlider->value(), 100); };
    // The table covers three kinds of bad value: numbers below 0 or past the end of a list, text
    // that is no number, and "nan" or "inf". The last kind does convert to a float, so a failed
    // conversion alone would not catch it and the value has to be tested for being finite.
    const Case cases[] = {
        {"OperatorDock/Operator", 99, rowAndPresetKept},
        {"OperatorDock/Operator", -5, rowAndPresetKept},
        {"OperatorDock/Preset", 99, rowAndPresetKept},
        {"OperatorDock/Preset", -5, rowAndPresetKept},
        // Text that is no number reads as a missing key: the custom entry.
        {"OperatorDock/Preset", QStringLiteral("x"),
         [](HDROperatorDockWidget* d)
         {
             // The method key is valid in this case and must still be honoured although the preset
             // next to it is unreadable.
             EXPECT_EQ(d->m_pOperatorListWidget->currentRow(), 1);
             EXPECT_EQ(d->m_pPresetsComboBox->currentIndex(), 0);
         }},
        {"OperatorDock/IntegralFusion", 5,
         [](HDROperatorDockWidget* d)
         {
             // The fallback is index 0, the default of a missing key, and not the integral mode a
             // new dock starts with; the buttons have to follow it.
             EXPECT_EQ(d->m_pFusionComboBox->currentIndex(), 0);
             EXPECT_TRUE(d->m_pHDRMode1Button->isChecked());
         }},
        {"OperatorDock/IntegralFusion", -1,
         [](HDROperatorDockWidget* d) { EXPECT_EQ(d->m_pFusionComboBox->currentIndex(), 0); }},
        {"OperatorDock/IntegralMetricIndex", 7,
         [](HDROperatorDockWidget* d) { EXPECT_EQ(d->m_pFusionMetricComboBox->currentIndex(), 0); }},
        {"OperatorDock/IntegralMetricIndex", -2,
         [](HDROperatorDockWidget* d) { EXPECT_EQ(d->m_pFusionMetricComboBox->currentIndex(), 0); }},
        {"OperatorDock/m_pDeGhostLocalComboBox", 4,
         [](HDROperatorDockWidget* d) { EXPECT_EQ(d->m_pDeGhostLocalComboBox->currentIndex(), 2); }},
        {"OperatorDock/m_pDeGhostLocalComboBox", -1,
         [](HDROperatorDockWidget* d) { EXPECT_EQ(d->m_pDeGhostLocalComboBox->currentIndex(), 2); }},
        {"OperatorDock/Sigmoid", QStringLiteral("nan"), sigmoidCentre},
        {"OperatorDock/Sigmoid", QStringLiteral("inf"), sigmoidCentre},
        {"OperatorDock/Sigmoid", QStringLiteral("abc"), sigmoidCentre},
        {"OperatorDock/DepthSmooth", QStringLiteral("-inf"),
         [](HDROperatorDockWidget* d) {
             EXPECT_EQ(d->m_pDepthmapSmoothSlider->GetValueF(),
                       d->m_pDepthmapSmoothSlider->GetCenterValueF());
         }},
        {"OperatorDock/m_pDeGhostBlendSlider", QStringLiteral("nan"), blendCentre},
        {"OperatorDock/m_pDeGhostSlider", QStringLiteral("inf"),
         [](HDROperatorDockWidget* d)
         { EXPECT_EQ(d->m_pDeGhostSlider->GetValueF(), d->m_pDeGhostSlider->GetCenterValueF()); }},
        {"OperatorDock/Operator0001/Parameter0004", QStringLiteral("nan"),
         [](HDROperatorDockWidget* d)
         {
             // A method parameter that is not finite is treated like a missing one and goes to the
             // minimum, not to the centre as the curve slider does.
             HDRSlider* s = d->m_pppParameterSliders[1][4];
             EXPECT_EQ(s->value(), s->minimum());
         }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.value.toString().toStdString());
        BuildWithTwin();
        // The running number gives every case a file of its own, 1.ini, 2.ini and so on, so a bad
        // value cannot carry over into the next case.
        auto settings = Project(QByteArray::number(++n).append(".ini").constData());
        // The reset state the dock had before: row 1 and preset 4 unless the case sets them.
        if (QLatin1String(c.key) != QLatin1String("OperatorDock/Operator"))
            settings->setValue(QStringLiteral("OperatorDock/Operator"), 1);
        // The key under test is left out here and written once below. The other one gets its good
        // value, because a missing key would mean row 0 or the custom preset and hide what the bad
        // value did.
        if (QLatin1String(c.key) != QLatin1String("OperatorDock/Preset"))
            settings->setValue(QStringLiteral("OperatorDock/Preset"), 4);
        settings->setValue(QLatin1String(c.key), c.value);
        settings->sync();
        Load(*settings);
        c.check(dock);
        // A rejected value must be rejected everywhere: twin and record have to show the fallback
        // that the dock shows, not the number from the file.
        ExpectTwinFollows();
        ExpectRecordMatchesWidgets();
    }
}
} // namespace
