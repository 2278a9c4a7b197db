// The variants browser of the gallery: every shown preset rendered at preview size, handed to the main
// window's variants browser as 8-bit pictures, and the one the user picks applied.
#include "docks/presets/HDRPresetsDockWidget.h"

#include <QPointer>

#include <cstdlib>
#include <iostream>

#include "host/COptions.h"
#include "document/CDocument.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPreviewRunProgress.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/IPresetsDockHost.h"
#include "docks/presets/IPresetsRunHost.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "docks/presets/IVariantsBrowser.h"
#include "services/COptionAnswers.h"

namespace
{
const char* const kVariantBoxSheet = "QPushButton{min-width:50px; min-height: 20px}";

bool VariantSafetyQuestionsOn()
{
    return OptionAnswers::SafetyQuestions();
}

// The picture of a result: the high byte of every sample. Null when there is no result or no memory.
unsigned char* EightBitCopy(const unsigned short* result, int width, int height)
{
    if (!result || width <= 0 || height <= 0)
        return nullptr;
    const size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    auto* copy = static_cast<unsigned char*>(std::malloc(samples));
    if (!copy)
        return nullptr;
    for (size_t i = 0; i < samples; ++i)
        copy[i] = static_cast<unsigned char>(result[i] >> 8);
    return copy;
}
} // namespace

void HDRPresetsDockWidget::presetBrowserButtonClicked()
{
    auto* run = dynamic_cast<IPresetsRunHost*>(m_pHost);
    IVariantsBrowser* browser = run ? run->VariantsBrowser() : nullptr;
    if (!browser)
        return;

    // The shown tiles in gallery order, at most as many as the browser holds.
    QVector<QPointer<HDRPresetGroupBox>> taken;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        if (taken.size() >= IVariantsBrowser::kSlots)
            break;
        if (tile && tile->m_bVisibleState && !tile->m_bInvalid && tile->isVisible())
            taken << tile;
    }
    const int n = static_cast<int>(taken.size());

    if (n == 0)
    {
        HDRMessageBox box(this, QMessageBox::Information, tr("Leere Auswahl"),
                          tr("Aktuell sind keine Voreinstellungen ausgewählt"), QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(kVariantBoxSheet));
        CDialogAnswerer::ExecMessageBox(&box);
        return;
    }
    if (VariantSafetyQuestionsOn() && n > 100)
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Viele Bilder zur Berechnung"),
                          tr("Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese "
                             "wirklich berechnen lassen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QLatin1String(kVariantBoxSheet));
        CDialogAnswerer::ExecMessageBox(&box);
        if (!box.YesClicked())
            return;
    }

    // Every variant at preview size.
    COptions* options = COptions::getInstance();
    const bool previewModeBefore = options->m_bPreviewMode;
    StopAllPreviews();
    if (!options->m_bPreviewMode)
        run->TogglePreviewModeButton();

    QPointer<HDRPresetGroupBox> previous;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile && tile->IsLabelHighlighted())
            previous = tile;

    CPreviewRunProgress progress(CPreviewRunProgress::ePlain);

    QVector<unsigned char*> pictures(n, nullptr);
    QStringList names;
    for (int k = 0; k < n; ++k)
    {
        HDRPresetGroupBox* tile = taken[k];
        if (tile)
        {
            LabelClicked(tile);
            ScrollToActivePreset();
            // The variant's picture renders on the document's queue: it is read once it is there.
            if (m_pDocument)
                m_pDocument->FinishRenders();
        }
        progress.SetShare(static_cast<float>(k + 1) / static_cast<float>(n));
        progress.UpdateTime();
        int width = 0, height = 0;
        const unsigned short* result = tile && m_pHost ? m_pHost->GetActualResultBuffer(&width, &height) : nullptr;
        pictures[k] = EightBitCopy(result, width, height);
        // A variant without a picture shows as an empty cell, never as a picture of an earlier run.
        browser->m_apBuffers[k] = nullptr;
        browser->SetImageBufferPointer(pictures[k], k, width, height);
        names << (tile ? tile->m_pPostProcessing->GetDisplayNameWithCategory() : QString());
    }

    progress.End();
    StopAllPreviews();
    std::cout << "Create Images: " << progress.Elapsed() << " ms" << std::endl;

    browser->m_iCount = n;
    browser->m_iCurrentIndex = -1;
    browser->m_slLabels = names;
    browser->exec();

    // The pictures were lent for the run only.
    for (int k = 0; k < n; ++k)
    {
        browser->m_apBuffers[k] = nullptr;
        browser->m_aiWidth[k] = browser->m_aiHeight[k] = 0;
        std::free(pictures[k]);
    }

    const int chosenIndex = browser->m_iResultIndex;
    if (chosenIndex == -2)
        return;
    // A choice applies its preset; no choice applies the one selected before (none: the last rendered
    // stays).
    HDRPresetGroupBox* chosen = chosenIndex >= 0 && chosenIndex < n ? taken[chosenIndex].data() : previous.data();
    if (chosen && m_vPresetGroupBoxes.contains(chosen))
    {
        LabelClicked(chosen);
        ScrollToActivePreset();
    }
    if (options->m_bPreviewMode != previewModeBefore)
        run->TogglePreviewModeButton();
    if (isVisible())
        CreateAllPreviews(true);
}
