// The merge dock's state in a project file.
#include "docks/merge/HDROperatorDockWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "settings/SettingsValues.h"
#include "services/CDialogAnswerer.h"
#include "services/HDRPixmapCreator.h"
#include "docks/merge/HDRMergeMethods.h"
#include "docks/merge/HDRMergePresets.h"
#include "docks/merge/HDROperatorDockWidget_parts.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/HDRSlider.h"
#include "kit/_QLabel.h"
#include "settings/CDocumentSettings.h"
#include "theme/HDRTheme.h"
#include "views/MP_stats.h"

using namespace MergeDockParts;

// ---------------------------------------------------------------------------------------------------
// Project state
// ---------------------------------------------------------------------------------------------------

namespace
{
// The row and position are padded to four digits, so row 2, position 1 gives
// "OperatorDock/Operator0002/Parameter0001". Saving and loading both build their keys here; a
// changed format would leave the parameters of existing projects unread, and they would load as 0.
QString ParameterKey(int row, int position)
{
    return QString::asprintf("OperatorDock/Operator%04i/Parameter%04i", row, position);
}

// An integer that is present and converts; a project file is outside input.
bool ReadInt(const QSettings& settings, const QString& key, int* out)
{
    // Tells a missing key from a stored 0. On either failure *out is left untouched, so the value
    // the caller put there beforehand acts as the default.
    if (!settings.contains(key))
        return false;
    bool ok = false;
    // toInt returns 0 for text that is no number; only ok tells that from a real 0.
    const int v = settings.value(key).toInt(&ok);
    if (!ok)
        return false;
    *out = v;
    return true;
}
} // namespace

// Reads the state from the controls, not from the document settings. LoadProject spells the same
// keys out again, so a key changed or added here needs the same change there.
QList<QPair<QString, QVariant>> HDROperatorDockWidget::ProjectValues() const
{
    QList<QPair<QString, QVariant>> values;
    const auto add = [&values](const char* key, const QVariant& value)
    { values.append(qMakePair(QLatin1String(key), value)); };
    // Combo boxes and the method list are stored by position, not by name: reordering their
    // entries changes what an existing project selects. With nothing selected the position is -1,
    // which LoadProject ignores.
    add("OperatorDock/Preset", m_pPresetsComboBox->currentIndex());
    add("OperatorDock/Operator", m_pOperatorListWidget->currentRow());
    // A method without a slider at a position yields a null pointer and writes no key; LoadProject
    // skips the same gaps.
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
        for (int j = 0; j < kParameterRows; ++j)
            if (const HDRSlider* slider = Slider(static_cast<int>(r), j))
                values.append(qMakePair(ParameterKey(static_cast<int>(r), j), QVariant(slider->GetValueF())));
    add("OperatorDock/Sigmoid", m_pSigmoidSlider->GetValueF());
    add("OperatorDock/DepthSmooth", m_pDepthmapSmoothSlider->GetValueF());
    add("OperatorDock/DepthInverted", m_pDepthmapInvertButton->isChecked());
    add("OperatorDock/IntegralFusion", m_pFusionComboBox->currentIndex());
    add("OperatorDock/IntegralMetricIndex", m_pFusionMetricComboBox->currentIndex());
    // These keys look like member names but belong to the file format: renaming a member must not
    // change its key.
    add("OperatorDock/m_pDeGhostGroupBox", m_pDeGhostGroupBox->isChecked());
    add("OperatorDock/m_pDeGhostLocalCheckBox", m_pDeGhostLocalCheckBox->isChecked());
    add("OperatorDock/m_pDeGhostLocalComboBox", m_pDeGhostLocalComboBox->currentIndex());
    add("OperatorDock/m_pDeGhostBlendSlider", m_pDeGhostBlendSlider->GetValueF());
    add("OperatorDock/m_pDeGhostSlider", m_pDeGhostSlider->GetValueF());
    add("OperatorDock/m_pDeGhostPanoramaCheckBox", m_pDeGhostPanoramaCheckBox->isChecked());
    return values;
}

// Writes just the keys ProjectValues lists; other entries already in the settings object stay as
// they are.
bool HDROperatorDockWidget::SaveProject(QSettings& settings, const QString&) const
{
    for (const QPair<QString, QVariant>& value : ProjectValues())
        settings.setValue(value.first, value.second);
    return true;
}

// Bad or missing entries never fail the load; each control falls back to a default or keeps its
// state.
bool HDROperatorDockWidget::LoadProject(QSettings& settings, const QString&)
{
    // Silences the signals the dock itself emits, not those of its child widgets. Child controls
    // whose slots must not run during loading need blockers of their own, as further down.
    const QSignalBlocker blockSelf(this);

    // A missing or non-finite parameter reads as 0, the slider's minimum.
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
        for (int j = 0; j < kParameterRows; ++j)
            if (HDRSlider* slider = Slider(static_cast<int>(r), j))
                slider->SetValueF(FiniteFloatOr(settings.value(ParameterKey(static_cast<int>(r), j)), 0.0f));

    // A method row or preset outside the list (a build with more methods wrote it) is ignored: the
    // current method stays.
    int row = 0;
    // A missing key leaves row at 0 and so selects the first method, whereas a stored row that is
    // out of range keeps the current one.
    ReadInt(settings, QStringLiteral("OperatorDock/Operator"), &row);
    if (row >= 0 && row < m_pOperatorListWidget->count())
        m_pOperatorListWidget->setCurrentRow(row);
    // Neither the method list nor this box is blocked, so slots connected to them run here, with
    // the parameter sliders already loaded.
    int preset = 0;
    ReadInt(settings, QStringLiteral("OperatorDock/Preset"), &preset);
    if (preset >= 0 && preset < m_pPresetsComboBox->count())
        m_pPresetsComboBox->setCurrentIndex(preset);

    // Unlike the method parameters, a missing or non-finite value falls back to the slider's
    // centre, not to 0.
    m_pSigmoidSlider->SetValueF(FiniteFloatOr(settings.value(QStringLiteral("OperatorDock/Sigmoid")),
                                              m_pSigmoidSlider->GetCenterValueF()));
    UpdateHDRSigmoidLabel();
    m_pDepthmapSmoothSlider->SetValueF(
        FiniteFloatOr(settings.value(QStringLiteral("OperatorDock/DepthSmooth")),
                      m_pDepthmapSmoothSlider->GetCenterValueF()));
    m_pDepthmapInvertButton->setChecked(
        settings.value(QStringLiteral("OperatorDock/DepthInverted"), false).toBool());

    {
        const QSignalBlocker block(m_pFusionMetricComboBox);
        // Resetting first means a missing or out-of-range index ends at entry 0 and not at the
        // previous project's choice. With 5 entries, 4 is accepted and 5 leaves 0.
        m_pFusionMetricComboBox->setCurrentIndex(0);
        int metric = 0;
        if (ReadInt(settings, QStringLiteral("OperatorDock/IntegralMetricIndex"), &metric) && metric >= 0 &&
            metric < m_pFusionMetricComboBox->count())
            m_pFusionMetricComboBox->setCurrentIndex(metric);
    }
    {
        const QSignalBlocker block(m_pFusionComboBox);
        m_pFusionComboBox->setCurrentIndex(0);
        int fusion = 0;
        if (ReadInt(settings, QStringLiteral("OperatorDock/IntegralFusion"), &fusion) && fusion >= 0 &&
            fusion < m_pFusionComboBox->count())
            m_pFusionComboBox->setCurrentIndex(fusion);
    }
    // Called once both fusion boxes hold their final values, since their own signals were blocked.
    SetHdrFusionButtonState();

    {
        // The blockers last to the end of this block, so no connected slot can copy half-loaded
        // values into the document settings or start a recalculation. The group box is left out
        // because setChecked does not emit clicked.
        const QSignalBlocker b0(m_pDeGhostLocalCheckBox), b1(m_pDeGhostLocalComboBox),
            b2(m_pDeGhostBlendSlider), b3(m_pDeGhostSlider), b4(m_pDeGhostPanoramaCheckBox);
        // Defaults come first, so a project without de-ghosting keys does not inherit the values
        // of the one loaded before: group off, local on, method index 2, both sliders centred.
        m_pDeGhostGroupBox->setChecked(false);
        m_pDeGhostLocalCheckBox->setChecked(true);
        m_pDeGhostLocalComboBox->setCurrentIndex(2);
        m_pDeGhostBlendSlider->SetToCenterValue();
        m_pDeGhostSlider->SetToCenterValue();
        const QString group = QStringLiteral("OperatorDock/m_pDeGhostGroupBox");
        if (settings.contains(group))
            m_pDeGhostGroupBox->setChecked(settings.value(group).toBool());
        const QString local = QStringLiteral("OperatorDock/m_pDeGhostLocalCheckBox");
        if (settings.contains(local))
            m_pDeGhostLocalCheckBox->setChecked(settings.value(local).toBool());
        int scene = 0;
        if (ReadInt(settings, QStringLiteral("OperatorDock/m_pDeGhostLocalComboBox"), &scene) && scene >= 0 &&
            scene < m_pDeGhostLocalComboBox->count())
            m_pDeGhostLocalComboBox->setCurrentIndex(scene);
        // Shared by both sliders, but used only after a successful read, so the blend value cannot
        // slip into the second slider.
        float value = 0.0f;
        if (ReadFiniteFloat(settings.value(QStringLiteral("OperatorDock/m_pDeGhostBlendSlider")), &value))
            m_pDeGhostBlendSlider->SetValueF(value);
        if (ReadFiniteFloat(settings.value(QStringLiteral("OperatorDock/m_pDeGhostSlider")), &value))
            m_pDeGhostSlider->SetValueF(value);
        const QString panorama = QStringLiteral("OperatorDock/m_pDeGhostPanoramaCheckBox");
        if (settings.contains(panorama))
            m_pDeGhostPanoramaCheckBox->setChecked(settings.value(panorama).toBool());
        // Must follow the last de-ghosting control, as it copies all six into the document
        // settings at once. Without it a later ShowDeGhostValues would put the old values back. It
        // also sets the method box's enabled state.
        CopyDeGhostValuesToRAWDevelopment();
    }
    // Every merge setting changed here reaches the record the merge reads.
    PublishMergeSettings();
    return true;
}
