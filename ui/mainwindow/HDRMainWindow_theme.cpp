// The window's side of a theme change: every style sheet of the program applied anew; and the
// frame-colour entry's text.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"

#include <QAction>

#include "series/CExposureSeries.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/HDRDockWidget.h"
#include "preview/HDRImagePreview.h"

// Returns the names of the steps that ran, in order. A dock that does not exist leaves out both
// its calls and its name, so the list differs with the docks present. The document must exist,
// since the tile branch asks it for its post-processing.
QStringList HDRMainWindow::RefreshStyleSheets()
{
    // Every style sheet anew, in this order; the steps are kept for the diagnostics.
    QStringList steps;
    auto step = [&steps](const char* name) { steps.append(QLatin1String(name)); };
    step("setStyleSheetFromCSS");
    setStyleSheetFromCSS();
    if (m_pImagePreview)
    {
        step("updateFrameColor");
        // The preview gets back the flag it already holds, so the refresh asks for no change of
        // the frame mode.
        m_pImagePreview->updateFrameColor(m_pImagePreview->m_bAmbientFrame);
    }
    step("SetStylesheetSendResultImageToMenu");
    SetStylesheetSendResultImageToMenu();
    if (m_pHDROperatorDock)
    {
        step("HDROperatorDock");
        m_pHDROperatorDock->UpdateHDRSigmoidLabel();
        m_pHDROperatorDock->SetOperatorStackedWidgetStylesheet();
        m_pHDROperatorDock->SetDynamicStylesheets();
    }
    if (m_pPresetsDockWidget)
    {
        step("PresetsDock");
        // In Qt isHidden and isVisible are not opposites: a dock inside a window that is not
        // visible can be neither. It then gets its style sheets below, but neither this display
        // update nor the tile's highlight.
        if (m_pPresetsDockWidget->isHidden())
        {
            updateExposureDisplay(false, true, false);
            if (m_pExposureSeriesDock && Series())
                m_pExposureSeriesDock->ClearAllWeightColors();
        }
        m_pPresetsDockWidget->SetDynamicStyleSheets();
        HDRPresetGroupBox* selected = m_pPresetsDockWidget->GetSelectedPresetGroupBox();
        if (m_pPresetsDockWidget->isVisible() && selected && m_pDocument->CurrentPostProcessing())
        {
            step("PresetTile");
            selected->labelClicked();
            selected->SetLabelHighlight(true);
            selected->repaint();
        }
    }
    if (m_pPostProcessingDockWidget)
    {
        step("PostProcessingDock");
        m_pPostProcessingDockWidget->SetDynamicStyleSheets();
        // repaint draws at once instead of queuing as update would, which only pays for a dock on
        // screen.
        if (m_pPostProcessingDockWidget->isVisible())
            m_pPostProcessingDockWidget->repaint();
    }
    step("UpdateCompareWindow");
    UpdateCompareWindow();
    step("setDefaultWelcomeTextWithBackground");
    setDefaultWelcomeTextWithBackground();
    if (m_pInfoDockWidgetStart)
    {
        step("InfoDockStart");
        m_pInfoDockWidgetStart->UpdateText(m_sStartText);
    }
    return steps;
}

void HDRMainWindow::frameColorClicked(bool checked)
{
    // The text names the state just chosen, so checked gives the ambient wording. Nothing but the
    // text changes here.
    if (frameColorAct)
        frameColorAct->setText(checked ? tr("Rahmenfarbe: Ambient") : tr("Rahmenfarbe: Graukarte"));
}
