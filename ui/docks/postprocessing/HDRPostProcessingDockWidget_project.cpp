// The post-processing dock's state in a project file, its information text, the collapsibles' settings
// file, the export buttons' style sheets, and the operations of the look panels that the project state
// uses.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>

#include <cmath>
#include <utility>

#include "MP_calc.h"
#include "docks/merge/HDROperatorDockWidget_parts.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRCollapsible.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"
#include "settings/CSettingsFile.h"

namespace
{
// The order matches CategoryButton(k), which counts from 1, so entry k - 1 belongs to button k.
// Saving and loading both index this table. Reordering it would attach stored states to the wrong
// categories.
const char* const kCategoryKeys[6] = {"EnhanceButton",  "GeometryButton", "ExposureButton",
                                      "ColorizeButton", "SmoothButton",   "ArtisticButton"};
// Entry a names aspect a of m_aOptimizeAspects. The names become part of the stored keys, as in
// "OptimizerDeNoiseChecked".
const char* const kOptimizerNames[5] = {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"};

// Places a name in the dock's group, so "FilmTyp" becomes "PostProcessingDock/FilmTyp". The names
// are part of the project format and must keep their spelling, even where it is unusual.
QString Key(const char* name)
{
    return QStringLiteral("PostProcessingDock/") + QLatin1String(name);
}
} // namespace

// Gathers the state as an ordered list of key and value without touching the file, so
// SaveProject() has nothing left to do but write it. Values come partly from the widgets and
// partly from Modes(), so both must be in step when this is called.
QList<QPair<QString, QVariant>> HDRPostProcessingDockWidget::ProjectValues() const
{
    QList<QPair<QString, QVariant>> values;
    const auto add = [&values](const QString& key, const QVariant& value)
    { values.append(qMakePair(key, value)); };
    add(Key("ToneMapping"), m_pTonemappingCollapsible->IsOpened());
    add(Key("PostProcess"), m_pPostProcessCollapsible->IsOpened());
    for (int k = 1; k <= 6; ++k)
        add(Key(kCategoryKeys[k - 1]), CategoryButton(k)->isChecked());
    add(Key("PanoramaButton"), m_pFilterPanoramaButton->isChecked());
    add(Key("ParnoramaMode"), m_pPanoramaModeCheckBox->isChecked());
    add(Key("RadiusDisplay"), m_pRadiusDisplayButton->isChecked());
    add(Key("GreyScaleColor"), m_pGreyScaleHueSlider->GetValueF());
    add(Key("GreyScaleSaturation"), m_pGreyScaleIntensitySlider->GetValueF());
    add(Key("FilmTyp"), m_pFilmTypeComboBox->currentIndex());
    // Stored as 1 or 0, not as a bool. LoadProject() reads it as an integer and takes a missing
    // key as 1.
    add(Key("FilmTypPrePost"), Modes().bFilmTypeAfter ? 1 : 0);
    add(Key("FilmTypIntensitySlider"), m_pFilmTypeIntensitySlider->GetValueF());
    add(Key("FilmTypGrainingSlider"), m_pFilmTypeGrainSlider->GetValueF());
    add(Key("TonemappingMultipleMode"), Modes().iToneMappingMultiple);
    add(Key("TonemappingEdgeProtectExponent"), m_pEdgeProtectSlider->GetValueF());
    add(Key("StructureDetectionTyp"), getStructureType());
    add(Key("StructureDetectionValueSmooth"), m_pStructureSmoothSlider->GetValueF());
    for (int v = 0; v < 4; ++v)
        add(Key("StructureDetectionValue") + QString::number(v + 1),
            m_apStructureValueSliders[v]->GetValueF());
    // Writes 11 * 4 = 44 entries. The scene counts from 0 and the value from 1, so scene 3 with v
    // = 0 is stored under "PostProcessingDock/StructureDetectionRecoverTyp3/Value1".
    for (int scene = 0; scene < 11; ++scene)
        for (int v = 0; v < 4; ++v)
            add(Key("StructureDetectionRecoverTyp") + QString::number(scene) + QStringLiteral("/Value") +
                    QString::number(v + 1),
                m_afStructureRecoverValues[scene][v]);
    // The key is a plain string that happens to equal the member's name. Renaming the member must
    // leave the string as it is, or stored values are no longer found under it.
    add(Key("m_pOptimizeOpacitySlider"), m_pOptimizeOpacitySlider->GetValueF());
    for (int a = 0; a < 5; ++a)
        add(Key("Optimizer") + QLatin1String(kOptimizerNames[a]) + QStringLiteral("Checked"),
            m_aOptimizeAspects[a].pButton->isChecked());
    // A second loop keeps the five Checked entries together, ahead of the five Trend entries.
    for (int a = 0; a < 5; ++a)
        add(Key("Optimizer") + QLatin1String(kOptimizerNames[a]) + QStringLiteral("Trend"),
            m_aOptimizeAspects[a].fTrend);
    return values;
}

bool HDRPostProcessingDockWidget::SaveProject(QSettings& settings, const QString&) const
{
    // Existing keys are overwritten and others in the file stay. The path argument is unused and
    // the result is true in every case.
    for (const QPair<QString, QVariant>& value : ProjectValues())
        settings.setValue(value.first, value.second);
    return true;
}

// Expects the dock to have been reset, because the category step below clicks buttons and so
// toggles from a known state. Missing keys fall back to fixed values or leave the widget alone, so
// a project without this dock's entries still loads.
bool HDRPostProcessingDockWidget::LoadProject(QSettings& settings, const QString&)
{
    // The stored value is what IsOpened() returned, and it goes to Collapse() unchanged. A missing
    // key yields an invalid QVariant, which toBool() turns into false.
    m_pTonemappingCollapsible->Collapse(settings.value(Key("ToneMapping")).toBool());
    m_pPostProcessCollapsible->Collapse(settings.value(Key("PostProcess")).toBool());

    // The reset before a load leaves the six categories on: a category stored off is clicked off.
    for (int k = 1; k <= 6; ++k)
        if (!settings.value(Key(kCategoryKeys[k - 1])).toBool())
            CategoryButton(k)->click();
    // Unchecking first makes the click below end in the checked state. click() is used for
    // switching on because it also emits clicked, which setChecked() does not.
    m_pFilterPanoramaButton->setChecked(false);
    if (settings.contains(Key("PanoramaButton")) && settings.value(Key("PanoramaButton")).toBool())
        m_pFilterPanoramaButton->click();

    m_pPanoramaModeCheckBox->setChecked(false);
    if (settings.contains(Key("ParnoramaMode")) && settings.value(Key("ParnoramaMode")).toBool())
        m_pPanoramaModeCheckBox->setChecked(true);
    m_pRadiusDisplayButton->setChecked(false);
    if (settings.contains(Key("RadiusDisplay")) && settings.value(Key("RadiusDisplay")).toBool())
        m_pRadiusDisplayButton->setChecked(true);
    // The modes are copied from the two widgets once both have their final state, so widgets and
    // modes agree whichever keys were present.
    WriteModes(
        [this](SPostProcessingModes& m)
        {
            m.bPanorama = m_pPanoramaModeCheckBox->isChecked();
            m.bRadiusDisplay = m_pRadiusDisplayButton->isChecked();
        });

    {
        // Both sliders change silently and one signal further down reports the pair. Without the
        // blockers a listener could see the new hue together with the old intensity.
        const QSignalBlocker b1(m_pGreyScaleHueSlider), b2(m_pGreyScaleIntensitySlider);
        // The two values are taken as a pair: if either key is missing, both go to neutral, which
        // is hue 0.5 and intensity 0.
        if (settings.contains(Key("GreyScaleColor")) && settings.contains(Key("GreyScaleSaturation")))
        {
            m_pGreyScaleHueSlider->SetValueF(settings.value(Key("GreyScaleColor")).toFloat());
            m_pGreyScaleIntensitySlider->SetValueF(settings.value(Key("GreyScaleSaturation")).toFloat());
        }
        else
        {
            m_pGreyScaleHueSlider->SetValueF(0.5f);
            m_pGreyScaleIntensitySlider->SetValueF(0.0f);
        }
        // Must follow the slider changes, since it derives the button's state from their current
        // values. The signal after it is emitted by the dock, which the blockers do not cover.
        SetGreyScaleResetEnabled();
        emit tileGreyScaleChanged(m_pGreyScaleHueSlider->GetValueF(), m_pGreyScaleIntensitySlider->GetValueF());
    }

    FilmTypeFromProject(settings);

    // Centred before the modes are written, because the lambda below copies the slider's value
    // into fEdgeProtect.
    m_pEdgeProtectSlider->SetToCenterValue();
    WriteModes(
        [this, &settings](SPostProcessingModes& m)
        {
            m.iToneMappingMultiple = 0;
            m.fEdgeProtect = m_pEdgeProtectSlider->GetValueF();
            m.bFilmTypeAfter = !settings.contains(Key("FilmTypPrePost")) ||
                               settings.value(Key("FilmTypPrePost")).toInt() != 0;
        });
    // Reads iToneMappingMultiple back from the modes, so it has to run after WriteModes(). With
    // mode 0 the first of the three buttons ends up checked.
    setTonemappingMultipleButtonStateByMode();
    {
        // The two buttons mirror one flag and are set to opposite states, with signals blocked so
        // that showing the flag does not write it again.
        const QSignalBlocker b1(m_pFilmTypePreButton), b2(m_pFilmTypePostButton);
        const bool before = !Modes().bFilmTypeAfter;
        m_pFilmTypePreButton->setChecked(before);
        m_pFilmTypePostButton->setChecked(!before);
    }

    setStructureType(0);
    setStructureSliderValues(0.25f, 1.0f, 1.0f, 1.0f, 1.0f);

    // The two mode buttons change only when their key exists; otherwise the current mode stays.
    // SetupDockWidgetByMode() runs last, when both have their final state.
    if (settings.contains(Key("SplittedModeExpertChecked")))
        m_pExpertModeButton->setChecked(settings.value(Key("SplittedModeExpertChecked")).toBool());
    if (settings.contains(Key("SplittedModeFinishChecked")))
        m_pFinishModeButton->setChecked(settings.value(Key("SplittedModeFinishChecked")).toBool());
    SetupDockWidgetByMode();
    return true;
}

void HDRPostProcessingDockWidget::GetInfoText(QString& text)
{
    // The text is kept in the member and also handed out through the reference, replacing whatever
    // the caller had in it.
    m_sInfoText = tr("HDRPostProcessingDockWidget lumivex") + tr("HDRPostProcessingDockWidget PanoramaMode") +
                  QStringLiteral("</br>");
    text = m_sInfoText;
}

namespace
{
// Keys of the look panels' sections in "collapsibles.ini", in section order.
const char* const kLookSectionKeys[HDRPostProcessingDockWidget::kLookSections] = {
    "GreyScale", "FilmType", "LightEffect", "StructureAssistant", "Optimizer", "Retouch"};

// The section must lie in 0 to kLookSections - 1, as it indexes the table unchecked. Section 1
// gives "PostProcessingDock/FilmTypeOpened".
QString LookSectionKey(int section)
{
    return QStringLiteral("PostProcessingDock/") + QLatin1String(kLookSectionKeys[section]) +
           QStringLiteral("Opened");
}
} // namespace

void HDRPostProcessingDockWidget::CollapsiblesFromSettings()
{
    ++m_iCollapsiblesFromSettingsCalls;
    CSettingsFile settingsFile(m_sUserPath + QStringLiteral("collapsibles.ini"), CSettingsFile::eRead);
    for (int section = 0; section < kLookSections; ++section)
    {
        HDRCollapsible* collapsible = m_apLookCollapsibles[section];
        // An invalid value means the file has no entry for this section, and the panel then keeps
        // its present state. This differs from a stored false, which is applied.
        const QVariant opened = settingsFile->value(LookSectionKey(section));
        if (!collapsible || !opened.isValid())
            continue;
        // Taken before Collapse(), which may change the visibility. isVisibleTo(this) answers for
        // the section within the dock, so it also works while the dock itself is not on screen.
        const bool shown = collapsible->isVisibleTo(this);
        collapsible->Collapse(opened.toBool());
        // A section of the other mode keeps its panel hidden.
        if (!shown)
            LookPanel(section)->hide();
    }
}

void HDRPostProcessingDockWidget::CollapsiblesToSettings()
{
    ++m_iCollapsiblesToSettingsCalls;
    CSettingsFile settingsFile(m_sUserPath + QStringLiteral("collapsibles.ini"));
    // Sections without a collapsible are skipped and their entry is not written. Save() follows
    // once, after all the values are set.
    for (int section = 0; section < kLookSections; ++section)
        if (m_apLookCollapsibles[section])
            settingsFile->setValue(LookSectionKey(section), m_apLookCollapsibles[section]->IsOpened());
    settingsFile.Save();
}

void HDRPostProcessingDockWidget::SetDynamicStyleSheets()
{
    // The sheet is resolved to plain text at the moment of the call and shared by the three export
    // buttons. After a change of theme this has to run again.
    const QString green = Theme::ResolveCurrent(MergeDockParts::ExportButtonSheet(true));
    m_pExportLRButton->setStyleSheet(green);
    m_pExportPSButton->setStyleSheet(green);
    m_pExportPSEButton->setStyleSheet(green);
    m_pExportCancelButton->setStyleSheet(Theme::ResolveCurrent(MergeDockParts::ExportButtonSheet(false)));
}

// ---------------------------------------------------------------------------------------------------
// Look panel operations the project state uses
// ---------------------------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::setStructureSliderValues(float smooth, float v1, float v2, float v3,
                                                           float v4)
{
    // The sliders are set one by one with signals blocked, so a caller that needs the rest of the
    // program to know has to announce the change itself.
    const float values[4] = {v1, v2, v3, v4};
    {
        const QSignalBlocker block(m_pStructureSmoothSlider);
        m_pStructureSmoothSlider->SetValueF(smooth);
    }
    for (int i = 0; i < 4; ++i)
    {
        const QSignalBlocker block(m_apStructureValueSliders[i]);
        m_apStructureValueSliders[i]->SetValueF(values[i]);
    }
}

void HDRPostProcessingDockWidget::setTonemappingMultipleButtonStateByMode()
{
    const int mode = Modes().iToneMappingMultiple;
    // Modes 1 and 2 select the button of the same index, and every other value falls back to
    // button 0. A mode of 5 therefore checks the first button.
    const int checked = mode == 1 ? 1 : mode == 2 ? 2 : 0;
    for (int i = 0; i < 3; ++i)
        m_apLightEffectButtons[i]->setChecked(i == checked);
}

void HDRPostProcessingDockWidget::SetGreyScaleResetEnabled()
{
    // Neutral needs both conditions: hue within 0.001 of 0.5 and intensity below 0.001. Hue 0.5
    // with intensity 0.2 enables the reset button, and so does hue 0.6 with intensity 0. The
    // tolerance absorbs slider rounding.
    const bool neutral = std::fabs(m_pGreyScaleHueSlider->GetValueF() - 0.5f) < 0.001f &&
                         m_pGreyScaleIntensitySlider->GetValueF() < 0.001f;
    m_pGreyScaleResetButton->setEnabled(!neutral);
}

