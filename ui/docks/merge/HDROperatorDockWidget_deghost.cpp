// The merge dock's de-ghosting controls: their one home is the document settings' RAW development
// record, which the RAW development window shows as well; and the start of the automatic search (which
// runs in core on a worker thread) and the showing of its result.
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
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "series/DeGhostOptimiser.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "settings/SettingsValues.h"
#include "services/CDialogAnswerer.h"
#include "services/HDRPixmapCreator.h"
#include "kit/HDRProgressThread.h"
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
// De-ghosting
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::ShowDeGhostValues()
{
    // The document settings are the values' one home; the RAW development window writes them too.
    const SRawDevSettings record = DocumentSettings()->RawDev();
    // The group box keeps its signal: its slot reacts to user clicks only.
    {
        const QSignalBlocker b0(m_pDeGhostLocalCheckBox), b1(m_pDeGhostLocalComboBox),
            b2(m_pDeGhostBlendSlider), b3(m_pDeGhostSlider), b4(m_pDeGhostPanoramaCheckBox);
        m_pDeGhostGroupBox->setChecked(record.bDeGhostGroup);
        m_pDeGhostLocalCheckBox->setChecked(record.bDeGhostLocal);
        m_pDeGhostLocalComboBox->setCurrentIndex(record.iDeGhostLocalMethod);
        m_pDeGhostBlendSlider->SetValueF(record.fDeGhostBlend);
        m_pDeGhostSlider->SetValueF(record.fDeGhostSharpness);
        m_pDeGhostPanoramaCheckBox->setChecked(record.bDeGhostPanorama);
        SetDeGhostComboBoxTypeDisabledState();
    }
}

void HDROperatorDockWidget::SetDeGhostValuesFromRAWDevelopment()
{
    // Also a record of the calls, which the RAW development window's tests count.
    NoteHook("SetDeGhostValuesFromRAWDevelopment");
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
    CopyDeGhostValuesToRAWDevelopment();
    if (!m_pDeGhostGroupBox->isVisible())
        return;
    const bool on = m_pDeGhostGroupBox->isChecked();
    if (SafetyQuestionsOn())
    {
        const bool yes =
            on ? AskYesNo(Tr("automatische Geisterbildkorrektur aktivieren?"),
                          Tr("Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht. Die automatische "
                             "Geisterbildkorrektur nimmt jeden Bildbereich, der von der Master-Belichtung "
                             "abweicht, aus der Master-Belichtung. Bei einer unbewegten Belichtungsreihe vom "
                             "Stativ kann das Ergebnis dadurch weitgehend der Master-Belichtung allein "
                             "entsprechen. Geisterbildkorrektur jetzt aktivieren?"))
               : AskYesNo(Tr("automatische Geisterbildkorrektur deaktivieren?"),
                          Tr("Die aktuellen Gewichte, auch von Hand gemalte, werden gelöscht und die "
                             "Belichtungsreihe wird ohne Geisterbildkorrektur neu berechnet. "
                             "Geisterbildkorrektur jetzt deaktivieren?"));
        if (!yes)
        {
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

void HDROperatorDockWidget::deghostOptimizeButtonClicked()
{
    if (IsDeGhostOptimisationRunning())
        return;
    m_bDeGhostSwitchedPreview = false;
    if (!PreviewModeOn() &&
        AskYesNo(
            Tr("Automatische Geisterbild-Optimierung"),
            Tr("Es wird empfohlen die Optimierung der Geisterbildkorektur im Vorschau-Modus durchzuführen. "
               "Soll dieser zwischenzeitlich aktiviert werden?")) &&
        m_pHost)
    {
        m_pHost->TogglePreviewModeButton();
        m_bDeGhostSwitchedPreview = true;
    }
    // The user's input waits until the search is done; the GUI thread stays free for the progress
    // window and the settings the worker writes.
    emit userBlockedChanged(true);
    emit operatorUpdatedForced();

    std::shared_ptr<IDeGhostSteps> steps;
    if (m_pHost)
        steps = m_pHost->CreateDeGhostSteps();
    if (!steps)
        steps = std::make_shared<CSeriesDeGhostSteps>(nullptr, false, false);
    const SRawDevSettings start = DocumentSettings()->RawDev();
    m_pDeGhostOptimizeButton->setEnabled(false);
    m_pDeGhostProgress = std::make_unique<HDRProgressThread>(1, 0);
    m_bDeGhostSearchRunning = true;
    m_DeGhostWatcher.setFuture(QtConcurrent::run([steps, start] { return OptimiseDeGhost(start, *steps); }));
}

void HDROperatorDockWidget::deGhostOptimisationFinished()
{
    if (!m_bDeGhostSearchRunning)
        return;
    m_bDeGhostSearchRunning = false;
    const SRawDevSettings result = m_DeGhostWatcher.result();
    m_pDeGhostProgress.reset();
    // The worker wrote every step into the document settings; the result is stored once more in case
    // anything wrote in between, and the controls show it.
    DocumentSettings()->SetRawDev(result);
    ShowDeGhostValues();
    m_pDeGhostOptimizeButton->setEnabled(true);

    emit userBlockedChanged(false);
    if (m_bDeGhostSwitchedPreview && m_pHost)
        m_pHost->TogglePreviewModeButton();
    else
        emit operatorUpdatedForced();
    m_bDeGhostSwitchedPreview = false;
    emit deGhostOptimised();
}

bool HDROperatorDockWidget::IsDeGhostOptimisationRunning() const
{
    return m_bDeGhostSearchRunning;
}

void HDROperatorDockWidget::WaitForDeGhostOptimisation()
{
    // Returns at once when no search ran or it is over.
    m_DeGhostWatcher.waitForFinished();
}
