// The post-processing dock's state in a project file: the keys it writes, and what a load restores,
// resets and switches.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>

#include "MP_calc.h"
#include "dock_fixture.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRCollapsible.h"
#include "modes_support.h"

using namespace modes_support;

namespace dock_project_test
{
using namespace dock_fixture;

// Saves and loads the dock's project keys. K() builds a prefixed key with its value, Open() runs
// the reset and the load in the order of a project open, and FilterStates() turns the filter
// buttons into a list that can be compared in one step. The dock is already built when a test body
// starts.
class DockProject : public DockTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the fixture's own preparation has to be
        // called explicitly, and before the dock is built.
        DockTest::SetUp();
        Build();
    }
    // The order is part of the tests: the expected bool lists are read by position as enhance,
    // geometry, exposure, colorize, smooth, artistic, panorama. The project keys of these buttons
    // follow the same order.
    QList<QPushButton*> Filters() const
    {
        return {m_dock->m_pFilterEnhanceButton,  m_dock->m_pFilterGeometryButton,
                m_dock->m_pFilterExposureButton, m_dock->m_pFilterColorizeButton,
                m_dock->m_pFilterSmoothButton,   m_dock->m_pFilterArtisticButton,
                m_dock->m_pFilterPanoramaButton};
    }
    QList<bool> FilterStates() const
    {
        QList<bool> states;
        for (QPushButton* b : Filters())
            states << b->isChecked();
        return states;
    }
    // A project open resets the dock first, then loads.
    void Open(const QList<QPair<QString, QVariant>>& keys)
    {
        m_dock->ResetAllFilterButtons();
        LoadKeys(keys);
    }
    // The name goes through QLatin1String, so it should stay plain ASCII.
    static QPair<QString, QVariant> K(const char* name, const QVariant& value)
    {
        return {QStringLiteral("PostProcessingDock/") + QLatin1String(name), value};
    }
};

TEST_F(DockProject, WritesTheEightyKeysInOrderWithTheirTypes)
{
    const QList<QPair<QString, QVariant>> values = m_dock->ProjectValues();
    // 25 single keys, 11 scenes with 4 values each, the opacity key and 5 aspects with 2 keys
    // each: 25 + 44 + 1 + 10 = 80. It is an ASSERT because entry 25 is read by index further down.
    ASSERT_EQ(values.size(), 80);
    QStringList names;
    for (const auto& v : values)
        names << v.first.mid(QStringLiteral("PostProcessingDock/").size());
    // The spellings are compared literally, the unusual ones included, since a load finds a value
    // by its exact key.
    QStringList expected = {"ToneMapping",
                            "PostProcess",
                            "EnhanceButton",
                            "GeometryButton",
                            "ExposureButton",
                            "ColorizeButton",
                            "SmoothButton",
                            "ArtisticButton",
                            "PanoramaButton",
                            "ParnoramaMode",
                            "RadiusDisplay",
                            "GreyScaleColor",
                            "GreyScaleSaturation",
                            "FilmTyp",
                            "FilmTypPrePost",
                            "FilmTypIntensitySlider",
                            "FilmTypGrainingSlider",
                            "TonemappingMultipleMode",
                            "TonemappingEdgeProtectExponent",
                            "StructureDetectionTyp",
                            "StructureDetectionValueSmooth",
                            "StructureDetectionValue1",
                            "StructureDetectionValue2",
                            "StructureDetectionValue3",
                            "StructureDetectionValue4"};
    for (int scene = 0; scene <= 10; ++scene)
        for (int v = 1; v <= 4; ++v)
            expected << QStringLiteral("StructureDetectionRecoverTyp%1/Value%2").arg(scene).arg(v);
    expected << "m_pOptimizeOpacitySlider";
    // The kind is the outer loop, so the five Checked keys come first and the five Trend keys
    // after them.
    for (const char* what : {"Checked", "Trend"})
        for (const char* aspect : {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"})
            expected << QStringLiteral("Optimizer%1%2").arg(QLatin1String(aspect), QLatin1String(what));
    EXPECT_EQ(names, expected);
    for (const auto& v : values)
    {
        const QString name = v.first;
        // Matching the end of the name keeps FilmTypIntensitySlider and FilmTypGrainingSlider out
        // of the integers. Four keys are left as Int.
        const bool isInt = name.endsWith("/FilmTyp") || name.endsWith("PrePost") ||
                           name.endsWith("MultipleMode") || name.endsWith("DetectionTyp");
        // 19 is the length of "PostProcessingDock/". Positions 0 to 10 run from ToneMapping to
        // RadiusDisplay; with the five Checked keys that makes 16 Bool values, and the remaining
        // 60 are Float. indexOf() finds each name because the list was built from these same
        // values; a miss would give -1 and pass as Bool.
        const bool isBool = names.indexOf(name.mid(19)) <= 10 || name.endsWith("Checked");
        const QMetaType::Type type = isInt ? QMetaType::Int : isBool ? QMetaType::Bool : QMetaType::Float;
        EXPECT_EQ(v.second.typeId(), type) << name.toStdString();
    }
    // Entry 25 is the first after the 25 single keys: scene 0, Value1.
    EXPECT_EQ(values[25].second.toFloat(), 1.0f);

    // SaveProject writes the same list.
    QSettings settings(m_home.path() + QStringLiteral("/save.ini"), QSettings::IniFormat);
    m_dock->SaveProject(settings, QString());
    // QSettings keeps one value per key, so a count of 80 also shows that no two entries share a
    // key.
    EXPECT_EQ(settings.allKeys().size(), 80);
}

TEST_F(DockProject, ARoundTripRestoresTheListStateAndTheFilmAndResetsTheOtherLooks)
{
    m_dock->m_pTonemappingCollapsible->Collapse(false);
    m_dock->m_pPostProcessCollapsible->Collapse(true);
    m_dock->m_pFilterGeometryButton->click();
    m_dock->m_pFilterArtisticButton->click();
    m_dock->m_pFilterPanoramaButton->click();
    m_dock->m_pPanoramaModeCheckBox->setChecked(true);
    m_dock->m_pRadiusDisplayButton->setChecked(true);
    m_dock->m_pGreyScaleHueSlider->SetValueF(0.25f);
    m_dock->m_pGreyScaleIntensitySlider->SetValueF(0.75f);
    SetModes([](SPostProcessingModes& m) { m.bFilmTypeAfter = false; });
    const QList<bool> filters = FilterStates();
    // Three clicks from the starting state: geometry and artistic go off, panorama goes on. An
    // ASSERT, because the comparison after the load means little if the saved state is not this
    // mixed one.
    ASSERT_EQ(filters, QList<bool>({true, false, true, true, true, false, true}));
    m_dock->m_pFilmTypeGrainSlider->SetValueF(0.6f);
    // Read back from the slider, so the later exact comparison uses the value the slider really
    // holds and not the 0.6 that was asked for.
    const float grain = m_dock->m_pFilmTypeGrainSlider->GetValueF();
    // Looks a load does not restore.
    m_dock->m_pEdgeProtectSlider->SetValueF(0.9f);
    SetModes([](SPostProcessingModes& m) { m.iToneMappingMultiple = 2; });
    m_dock->setStructureType(4);
    m_dock->setStructureSliderValues(0.8f, 0.1f, 0.2f, 0.3f, 0.4f);

    QSettings settings(m_home.path() + QStringLiteral("/trip.ini"), QSettings::IniFormat);
    m_dock->SaveProject(settings, QString());
    // Writes the pending values to trip.ini before a second QSettings object opens the same path.
    settings.sync();

    // Everything changed before the reopen.
    m_dock->m_pTonemappingCollapsible->Collapse(true);
    m_dock->m_pPostProcessCollapsible->Collapse(false);
    m_dock->m_pFilterPanoramaButton->click();
    m_dock->m_pPanoramaModeCheckBox->setChecked(false);
    m_dock->m_pRadiusDisplayButton->setChecked(false);
    m_dock->m_pGreyScaleHueSlider->SetValueF(0.9f);
    SetModes([](SPostProcessingModes& m) { m.bFilmTypeAfter = true; });
    m_dock->ResetAllFilterButtons();

    QSettings reopened(m_home.path() + QStringLiteral("/trip.ini"), QSettings::IniFormat);
    m_dock->LoadProject(reopened, QString());
    // IsOpened() gives back what was passed to Collapse() before the save: false for tone mapping,
    // true for post-processing.
    EXPECT_FALSE(m_dock->m_pTonemappingCollapsible->IsOpened());
    EXPECT_TRUE(m_dock->m_pPostProcessCollapsible->IsOpened());
    EXPECT_EQ(FilterStates(), filters);
    EXPECT_TRUE(m_dock->m_pPanoramaModeCheckBox->isChecked());
    EXPECT_TRUE(Modes().bPanorama);
    EXPECT_TRUE(m_dock->m_pRadiusDisplayButton->isChecked());
    EXPECT_TRUE(Modes().bRadiusDisplay);
    EXPECT_EQ(m_dock->m_pGreyScaleHueSlider->GetValueF(), 0.25f);
    EXPECT_EQ(m_dock->m_pGreyScaleIntensitySlider->GetValueF(), 0.75f);
    // Enabled because 0.25 and 0.75 differ from the neutral pair of 0.5 and 0.0.
    EXPECT_TRUE(m_dock->m_pGreyScaleResetButton->isEnabled());
    EXPECT_FALSE(Modes().bFilmTypeAfter);
    EXPECT_TRUE(m_dock->m_pFilmTypePreButton->isChecked());
    EXPECT_FALSE(m_dock->m_pFilmTypePostButton->isChecked());
    // The film (none chosen here) keeps its grain.
    EXPECT_EQ(m_dock->m_pFilmTypeComboBox->currentIndex(), 0);
    EXPECT_FALSE(m_dock->m_pFilmTypeResetButton->isEnabled());
    EXPECT_EQ(m_dock->m_pFilmTypeGrainSlider->GetValueF(), grain);
    // Reset whatever was saved.
    EXPECT_EQ(Modes().iToneMappingMultiple, 0);
    EXPECT_TRUE(m_dock->m_apLightEffectButtons[0]->isChecked());
    // Compared with the slider's own centre value, so the test does not depend on a particular
    // number.
    EXPECT_EQ(m_dock->m_pEdgeProtectSlider->GetValueF(), m_dock->m_pEdgeProtectSlider->GetCenterValueF());
    EXPECT_EQ(m_dock->getStructureType(), 0);
    EXPECT_EQ(m_dock->m_pStructureSmoothSlider->GetValueF(), 0.25f);
    for (HDRSlider* s : m_dock->m_apStructureValueSliders)
        EXPECT_EQ(s->GetValueF(), 1.0f);
    // A file written by the dock carries no mode keys: the mode stays.
    EXPECT_TRUE(m_dock->m_pFinishModeButton->isChecked());
    // Modes are engine settings and not part of the dock, so values left here could reach later
    // tests. They go back to what a load without keys gives.
    SetModes([](SPostProcessingModes& m) { m.bPanorama = false; });
    SetModes([](SPostProcessingModes& m) { m.bRadiusDisplay = false; });
    SetModes([](SPostProcessingModes& m) { m.bFilmTypeAfter = true; });
}

TEST_F(DockProject, MissingKeysGiveTheNeutralState)
{
    // No key at all.
    SetModes([](SPostProcessingModes& m) { m.bFilmTypeAfter = false; });
    Open({});
    EXPECT_FALSE(m_dock->m_pTonemappingCollapsible->IsOpened());
    EXPECT_FALSE(m_dock->m_pPostProcessCollapsible->IsOpened());
    // Open() resets the filter buttons first, which switches the categories on. They end up off
    // because a missing key is read as false.
    EXPECT_EQ(FilterStates(), QList<bool>({false, false, false, false, false, false, false}));
    EXPECT_FALSE(m_dock->m_pPanoramaModeCheckBox->isChecked());
    EXPECT_FALSE(m_dock->m_pRadiusDisplayButton->isChecked());
    EXPECT_EQ(m_dock->m_pGreyScaleHueSlider->GetValueF(), 0.5f);
    EXPECT_EQ(m_dock->m_pGreyScaleIntensitySlider->GetValueF(), 0.0f);
    EXPECT_FALSE(m_dock->m_pGreyScaleResetButton->isEnabled());
    EXPECT_TRUE(Modes().bFilmTypeAfter);

    // One grey key alone: the neutral pair, not the stored hue.
    Open({K("GreyScaleColor", 0.25f)});
    EXPECT_EQ(m_dock->m_pGreyScaleHueSlider->GetValueF(), 0.5f);
    EXPECT_EQ(m_dock->m_pGreyScaleIntensitySlider->GetValueF(), 0.0f);
    // With both keys present the stored pair is taken over.
    Open({K("GreyScaleColor", 0.25f), K("GreyScaleSaturation", 0.25f)});
    EXPECT_EQ(m_dock->m_pGreyScaleHueSlider->GetValueF(), 0.25f);
    EXPECT_EQ(m_dock->m_pGreyScaleIntensitySlider->GetValueF(), 0.25f);
}

TEST_F(DockProject, FilmOrderChecksTheBeforeButtonOnlyForZero)
{
    // Any value other than 0 means "after", so 2 and -1 behave like 1. The two buttons must always
    // show opposite states.
    const struct
    {
        int stored;
        bool before;
    } cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const auto& c : cases)
    {
        Open({K("FilmTypPrePost", c.stored)});
        EXPECT_EQ(Modes().bFilmTypeAfter, c.stored != 0);
        EXPECT_EQ(m_dock->m_pFilmTypePreButton->isChecked(), c.before) << c.stored;
        EXPECT_EQ(m_dock->m_pFilmTypePostButton->isChecked(), !c.before) << c.stored;
    }
    SetModes([](SPostProcessingModes& m) { m.bFilmTypeAfter = true; });
}

TEST_F(DockProject, ModeKeysChooseTheLayout)
{
    // isVisible() is true only when the parents are shown too, so without this the layout checks
    // would all see false.
    Show();
    CPostProcessing stack;
    // The parameter pages show only for a stack that has operators, so an empty one would hide
    // them in expert mode as well.
    MakeStack(stack, {{0, true}, {1, true}});
    m_dock->SetCurrentPostProcessing(&stack);
    // When both keys are true the finishing layout wins. Starting with the expert case makes the
    // second load really switch the layout.
    const struct
    {
        bool expert, finish;
        bool expertLayout;
    } cases[] = {{true, false, true}, {true, true, false}, {false, true, false}};
    for (const auto& c : cases)
    {
        Open({K("SplittedModeExpertChecked", c.expert), K("SplittedModeFinishChecked", c.finish)});
        EXPECT_EQ(m_dock->m_pChosenFilterGroupBox->isVisible(), c.expertLayout);
        EXPECT_EQ(m_dock->m_pParameterStackedWidget->isVisible(), c.expertLayout);
        EXPECT_TRUE(m_dock->m_pHDRAlgorithmGroupBox->isVisible());
        // The look panels' sections show in expert mode, folded.
        EXPECT_EQ(m_dock->m_apLookCollapsibles[0]->isVisible(), c.expertLayout);
        EXPECT_FALSE(m_dock->m_pGreyScaleGroupBox->isVisible());
        EXPECT_FALSE(m_dock->m_pPostProcessCollapsible->isVisible());
    }
    m_dock->m_pCurrentPostProcessing = nullptr;
}

TEST_F(DockProject, InfoTextJoinsItsTwoKeys)
{
    QString text;
    m_dock->GetInfoText(text);
    EXPECT_EQ(text, QStringLiteral(
                        "HDRPostProcessingDockWidget lumivexHDRPostProcessingDockWidget PanoramaMode</br>"));
    // The text is returned through the argument and also kept in the dock; both must be the same.
    EXPECT_EQ(m_dock->m_sInfoText, text);
}
} // namespace dock_project_test
