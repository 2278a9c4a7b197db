#include "windows/tools/CToolWindowOpeners.h"
#include "windows/tools/IToolWindowHost.h"

#include "docks/presets/HDRPresetsDockWidget.h"
#include "series/CExposureSeries.h"
#include "io/CTextureLoader.h"
#include "io/CTextureTable.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "MP_calc.h"
#include "runtime/MP_enginewrites.h"
#include "services/CDialogAnswerer.h"
#include "windows/batch/HDRBatchWindow.h"
#include "windows/browser/HDRPresetCombineWindow.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/raw/CRawModule.h"
#include "windows/selectivepainter/CSelectivePainter.h"

#include <QCheckBox>

namespace
{
CToolWindowOpeners::ModalRunner& ModalRunnerSlot()
{
    static CToolWindowOpeners::ModalRunner runner;
    return runner;
}

// The scratch buffer is shared: never freed beneath another thread's running operation. While a render
// holds the engine, the render frees it as it ends, so opening a window never waits for it.
void ClearScratchBuffer()
{
    MP::RunWhenEngineFree(&MP_ClearBuffer);
}
} // namespace

CToolWindowOpeners::CToolWindowOpeners(IToolWindowHost& host, QObject* parent) : QObject(parent), m_host(host)
{
}

void CToolWindowOpeners::SetModalRunner(ModalRunner runner)
{
    ModalRunnerSlot() = std::move(runner);
}

void CToolWindowOpeners::RunModal(QDialog* window, bool viaShow)
{
    if (!window)
        return;
    if (const ModalRunner& runner = ModalRunnerSlot())
    {
        runner(window);
        return;
    }
    if (viaShow)
        static_cast<GUI::CDialog*>(window)->Show();
    else
        window->exec();
}

void CToolWindowOpeners::PausePresetPreviews()
{
    if (m_windows.pPresetsDock && m_windows.pPresetsDock->isVisible())
        m_windows.pPresetsDock->StopAllPreviews();
}

void CToolWindowOpeners::ResumePresetPreviews()
{
    if (m_windows.pPresetsDock && m_windows.pPresetsDock->isVisible())
        m_windows.pPresetsDock->CreateAllPreviews(true);
}

void CToolWindowOpeners::About()
{
    m_host.CountToolUsage("m_iAboutOpened");
    RunModal(m_windows.pAbout);
}

void CToolWindowOpeners::PanoramaView()
{
    m_host.CountToolUsage("m_iPanoramaViewerOpened");
    PausePresetPreviews();
    RunModal(m_windows.pPanorama);
    ResumePresetPreviews();
}

void CToolWindowOpeners::SequencePlayer()
{
    m_host.CountToolUsage("m_iSequencePlayerOpened");
    PausePresetPreviews();
    RunModal(m_windows.pSequencePlayer, true);
    ResumePresetPreviews();
}

void CToolWindowOpeners::Benchmark()
{
    m_host.CountToolUsage("m_iBenchmarkOpened");
    RunModal(m_windows.pBenchmark);
}

void CToolWindowOpeners::Statistic()
{
    RunModal(m_windows.pStatistic);
}

void CToolWindowOpeners::Shortcut()
{
    RunModal(m_windows.pShortcut);
}

void CToolWindowOpeners::Rawformat()
{
    RunModal(m_windows.pRawformat);
}

void CToolWindowOpeners::RawModule()
{
    // The undo point comes first, so that a cancelled window still leaves it.
    const HDROptionsWindow* options = m_windows.pOptions;
    if (options && options->m_pAutoUndoBeforeRawCheckBox &&
        options->m_pAutoUndoBeforeRawCheckBox->isChecked())
        m_host.SetUndo();
    m_host.CountToolUsage("m_iRawWindowOpened");
    ClearScratchBuffer();
    PausePresetPreviews();
    // The window's own Show prepares its parts and hands an applied record to the host's RAW update.
    if (ModalRunnerSlot() || !m_windows.pRawModule)
        RunModal(m_windows.pRawModule, true);
    else
        m_windows.pRawModule->Show();
    ResumePresetPreviews();
}

void CToolWindowOpeners::SelectivePainter()
{
    CSelectivePainter* painter = m_windows.pSelectivePainter;
    if (!painter)
        return;
    if (!m_host.HasPostProcessedResult())
    {
        HDRMessageBox box(painter->parentWidget(), QMessageBox::Information, tr("Selective Painter Window"),
                          tr("Der Selective Painter malt Masken über das Ergebnis der Nachbearbeitung. "
                             "Bitte zuerst ein Bild nachbearbeiten."),
                          QString(), tr("Ok"));
        CDialogAnswerer::ExecMessageBox(&box);
        return;
    }
    if (!m_bSelectivePainterTexturesLoaded)
    {
        // The painter's own textures, after the start-up load of the table.
        TextureLoader::WaitForLoad();
        for (const STextureEntry& row : TextureTable::PainterRows())
        {
            TextureLoader::MarkNeeded(row.slot, row.slot);
            m_host.LoadPainterTexture(row);
        }
        m_bSelectivePainterTexturesLoaded = true;
    }
    const unsigned before = painter->Generation();
    if (ModalRunnerSlot())
        RunModal(painter, true);
    else
        painter->Show();
    // A run that ended (not under control) is taken up by the result.
    if (painter->Generation() != before)
        m_host.ToolResultChanged();
}

void CToolWindowOpeners::Properties()
{
    m_host.CountToolUsage("m_iOptionsOpened");
    RunModal(m_windows.pOptions);
    // Closed without applying, the options are only stored.
    if (m_windows.pOptions && m_windows.pOptions->m_bApplied)
        m_host.OptionsApplied();
}

void CToolWindowOpeners::PresetCombine()
{
    // The preset tiles' timer stays stopped while the combiner renders its own previews.
    RunModal(m_windows.pPresetCombine);
}

void CToolWindowOpeners::ExposureSeriesBrowse()
{
    RunBatchWindow(1, 0, "m_iImageBrowserOpened", false);
}

void CToolWindowOpeners::BatchProcessing()
{
    RunBatchWindow(0, 0, "m_iBatchProcessingOpened", true);
}

void CToolWindowOpeners::BatchProcessingHDR32()
{
    RunBatchWindow(0, 1, "m_iBatchProcessingOpened", true);
}

void CToolWindowOpeners::RunBatchWindow(int windowMode, int hdrMode, const char* usageKey,
                                        bool rawDevelopmentFirst)
{
    // The open document stays open beside the batch window: it goes only when the user opens another
    // bracket from there, and is asked then whether to save it.
    m_host.CountToolUsage(usageKey);
    m_host.SettleDocument();
    HDRBatchWindow* batch = m_windows.pBatch;
    if (!batch)
        return;
    // The batch loads its RAW files with the development settings chosen first.
    if (rawDevelopmentFirst)
        m_host.RunRawDevelopment();
    batch->setWindowMode(windowMode);
    batch->setHDRMode(hdrMode);
    RunModal(batch);
    ClearScratchBuffer();
    QVector<SExposure> bracket = batch->m_SeriesToOpen;
    if (bracket.isEmpty())
    {
        for (const QString& path : batch->m_SelectedPaths)
        {
            SExposure entry;
            entry.strFilePath = path;
            bracket << entry;
        }
    }
    m_host.OpenBatchBracket(bracket);
}
