// The merge dock's de-ghosting controls: their one home is the document settings' RAW development
// record, which the RAW development window shows as well; and the intensity optimiser.
#include "docks/HDROperatorDockWidget.h"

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
#include "CExposureSeries.h"
#include "COptions.h"
#include "HDRPostProcessingHDRArea.h"
#include "IHostServices.h"
#include "MP_calc.h"
#include "SettingsValues.h"
#include "app/CDialogAnswerer.h"
#include "app/HDRPixmapCreator.h"
#include "docks/HDRMergeMethods.h"
#include "docks/HDRMergePresets.h"
#include "docks/HDROperatorDockWidget_parts.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRMessageBox.h"
#include "kit/HDRSlider.h"
#include "kit/_QLabel.h"
#include "settings/CDocumentSettings.h"
#include "theme/HDRTheme.h"
#include "views/MP_stats.h"
#include "windows/HDROptionsWindow.h"

using namespace MergeDockParts;

// ---------------------------------------------------------------------------------------------------
// De-ghosting
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::ShowDeGhostValues()
{
    // The document settings are the values' one home; the RAW development window writes them too.
    const SRawDevSettings record = DocumentSettings()->RawDev();
    // The group box keeps its signal: its slot reacts to user clicks only.
    {
        // The slots of these controls copy all six widgets back into the record, and some ask the
        // host for a new merge. Unblocked, a change signal sent halfway through loading could
        // overwrite values not yet shown with the old widget contents. The blockers act until the
        // closing brace.
        const QSignalBlocker b0(m_pDeGhostLocalCheckBox), b1(m_pDeGhostLocalComboBox),
            b2(m_pDeGhostBlendSlider), b3(m_pDeGhostSlider), b4(m_pDeGhostPanoramaCheckBox);
        m_pDeGhostGroupBox->setChecked(record.bDeGhostGroup);
        m_pDeGhostLocalCheckBox->setChecked(record.bDeGhostLocal);
        m_pDeGhostLocalComboBox->setCurrentIndex(record.iDeGhostLocalMethod);
        m_pDeGhostBlendSlider->SetValueF(record.fDeGhostBlend);
        m_pDeGhostSlider->SetValueF(record.fDeGhostSharpness);
        m_pDeGhostPanoramaCheckBox->setChecked(record.bDeGhostPanorama);
        // Runs last because it reads the two check boxes just set.
        SetDeGhostComboBoxTypeDisabledState();
    }
}

void HDROperatorDockWidget::SetDeGhostValuesFromRAWDevelopment()
{
    // Also a record of the calls, which the RAW development window's tests count.
    NoteHook("SetDeGhostValuesFromRAWDevelopment");
    // Loads the widgets without asking the host to de-ghost.
    ShowDeGhostValues();
    PublishMergeSettings();
}

void HDROperatorDockWidget::SetDeGhostComboBoxTypeDisabledState()
{
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked() &&
                                        m_pDeGhostGroupBox->isChecked());
}

void HDROperatorDockWidget::CopyDeGhostValuesToRAWDevelopment()
{
    // Starts from a copy of the whole record, so the fields this dock has no control for survive
    // the write back. Replacing it with a fresh record would reset them.
    SRawDevSettings s = DocumentSettings()->RawDev();
    s.bDeGhostGroup = m_pDeGhostGroupBox->isChecked();
    s.bDeGhostLocal = m_pDeGhostLocalCheckBox->isChecked();
    s.iDeGhostLocalMethod = m_pDeGhostLocalComboBox->currentIndex();
    s.fDeGhostBlend = m_pDeGhostBlendSlider->GetValueF();
    s.fDeGhostSharpness = m_pDeGhostSlider->GetValueF();
    s.bDeGhostPanorama = m_pDeGhostPanoramaCheckBox->isChecked();
    DocumentSettings()->SetRawDev(s);
    SetDeGhostComboBoxTypeDisabledState();
}

void HDROperatorDockWidget::deGhostGroupBoxClicked()
{
    // The record is written before the question, so it already holds the new state while the
    // dialog is open; a refusal has to write it a second time.
    CopyDeGhostValuesToRAWDevelopment();
    // A hidden group box, which includes one inside a hidden parent, still updates the record but
    // asks nothing and starts no de-ghosting.
    if (!m_pDeGhostGroupBox->isVisible())
        return;
    // The box has already flipped when the slot runs, so this is the requested state and its
    // negation is the state to restore.
    const bool on = m_pDeGhostGroupBox->isChecked();
    if (SafetyQuestionsOn())
    {
        const bool yes =
            on ? AskYesNo(Tr("automatische Geisterbildkorrektur aktivieren?"),
                          Tr("Sollen die aktuellen Gewichte wirklich gelöscht und die automatische "
                             "Geisterbildkorrektur aktiviert werden?"))
               : AskYesNo(Tr("automatische Geisterbildkorrektur deaktivieren?"),
                          Tr("Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur "
                             "deaktiviert werden?"));
        if (!yes)
        {
            // setChecked emits toggled but not clicked, so undoing the click does not count as
            // another click and ask again.
            m_pDeGhostGroupBox->setChecked(!on);
            CopyDeGhostValuesToRAWDevelopment();
            return;
        }
    }
    if (!m_pHost)
        return;
    if (on)
        m_pHost->DeGhostFull();
    else
        m_pHost->DeGhostErase();
}

void HDROperatorDockWidget::deGhostLocalCheckBoxClicked()
{
    CopyDeGhostValuesToRAWDevelopment();
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked());
    if (m_pHost)
        m_pHost->DeGhostFull();
}

void HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged(int)
{
    CopyDeGhostValuesToRAWDevelopment();
    if (m_pHost)
        m_pHost->DeGhostFull();
}

void HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked()
{
    CopyDeGhostValuesToRAWDevelopment();
    if (m_pHost)
        m_pHost->DeGhostFull();
}

// Unlike the blend slider, a change of sharpness asks the host for the full de-ghosting.
void HDROperatorDockWidget::deGhostSliderValueChanged()
{
    CopyDeGhostValuesToRAWDevelopment();
    if (m_pHost)
        m_pHost->DeGhostFull();
}

void HDROperatorDockWidget::deGhostBlendSliderValueChanged()
{
    CopyDeGhostValuesToRAWDevelopment();
    // The weights stay; only the blend changes.
    if (m_pHost)
        m_pHost->DeGhostHDROnly();
}

// Chooses the local method and blend intensity by measurement: it tries the methods at both ends
// of the intensity range, keeps the first that reacts enough, then halves the range until the
// luminance is near the target. The dock's own controls are driven throughout, so the result ends
// up in the widgets and the record.
void HDROperatorDockWidget::deghostOptimizeButtonClicked()
{
    bool switchedPreview = false;
    if (!PreviewModeOn() &&
        AskYesNo(
            Tr("Automatische Geisterbild-Optimierung"),
            Tr("Es wird empfohlen die Optimierung der Geisterbildkorektur im Vorschau-Modus durchzuführen. "
               "Soll dieser zwischenzeitlich aktiviert werden?")) &&
        m_pHost)
    {
        // Reached only with a host, so a true switchedPreview also guarantees the pointer for
        // switching back at the end.
        m_pHost->TogglePreviewModeButton();
        switchedPreview = true;
    }
    // There is no return between this call and the matching one with 0, so the block is released
    // on each normal path.
    MP_UI_SetBlockUserMode(1);
    emit operatorUpdatedForced();

    const auto setIntensity = [this](float x)
    {
        // The slot is called directly, so the record and the blend are brought up to date even if
        // the slider already stood at x.
        m_pDeGhostBlendSlider->SetValueF(x);
        deGhostBlendSliderValueChanged();
    };
    // click() rather than setChecked(), because it emits clicked as a user's click would.
    if (!m_pDeGhostLocalCheckBox->isChecked())
        m_pDeGhostLocalCheckBox->click();

    // The first scene kind whose result reacts to the intensity by at least a tenth.
    float l0 = 0.0f;
    float l1 = 0.0f;
    float diff = 0.0f;
    for (int i = 0; i < m_pDeGhostLocalComboBox->count(); ++i)
    {
        m_pDeGhostLocalComboBox->setCurrentIndex(i);
        setIntensity(1.0f);
        l1 = MeasureResultLuminance();
        setIntensity(0.0f);
        l0 = MeasureResultLuminance();
        diff = l0 - l1;
        const float span = std::fabs(diff);
        if (KernelOutputOn())
            std::cout << "Auto DeGhost: " << l0 << "/" << l1 << " -> span: " << span << std::endl;
        // With l0 = 0.50 the limit is 0.05: l1 = 0.44 stops the search, l1 = 0.46 goes on. If no
        // method reaches the limit, the last one stays selected with its own l0 and l1.
        if (span >= 0.1f * l0)
            break;
    }

    // Bisection towards 20 % of the way from the strong end to the weak one.
    float x = 0.5f;
    setIntensity(x);
    float c = MeasureResultLuminance();
    // For l0 = 0.50 and l1 = 0.40 the target is 0.42 and the tolerance 0.0025.
    const float target = 0.8f * l1 + 0.2f * l0;
    const float tolerance = 0.025f * std::fabs(diff);
    // Throughout the search aLo and aHi are the luminances measured at lo and hi, so each bound
    // must move together with its value.
    float lo = 0.0f;
    float hi = 1.0f;
    float aLo = l0;
    float aHi = l1;
    const auto log = [&](int k)
    {
        if (KernelOutputOn())
            std::cout << " Iteration: " << k << " | " << aLo << " - " << aHi << " -> " << c << "/" << target
                      << std::endl;
    };
    int k = 0;
    // Seven halvings narrow the range to 1/128. If the tolerance is still not met, the last
    // intensity is kept.
    for (; k < 7 && std::fabs(c - target) > tolerance; ++k)
    {
        log(k);
        // Luminance may rise or fall with intensity, so the direction is read from the bounds.
        // Falling from 0.50 to 0.40 with target 0.42, c = 0.45 at x = 0.5 is too bright, so lo
        // moves to 0.5 and x becomes 0.75; c = 0.41 would move hi instead. When rising, c above
        // the target moves hi.
        const bool upperMoves = aHi > aLo ? (target >= aLo && c > target) : !(target >= aHi && c > target);
        if (upperMoves)
        {
            aHi = c;
            hi = x;
        }
        else
        {
            aLo = c;
            lo = x;
        }
        x = (lo + hi) / 2.0f;
        // Set before measuring, so c belongs to the current x and the loop ends with the slider at
        // the intensity last measured.
        setIntensity(x);
        c = MeasureResultLuminance();
    }
    log(k);

    MP_UI_SetBlockUserMode(0);
    if (switchedPreview)
        m_pHost->TogglePreviewModeButton();
    else
        emit operatorUpdatedForced();
}
