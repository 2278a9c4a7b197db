/*
 * Shows one preset as a tile: a picture label on the left, a column of small buttons on the right,
 * and the preset object behind them. SetSettingsPath loads the preset from its file and decides
 * which buttons show; until it has run, the tile has no title and no loaded preset. Button clicks
 * either change the preset and its file here (save, rename, reload) or leave as signals carrying
 * the tile, so that the gallery does the copying, deleting and moving. Pictures arrive through
 * SetLabelPixmap, from outside or from UpdatePostProcessingInternal.
 */
#include "docks/presets/HDRPresetGroupBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPostProcessingRender.h"
#include "services/CDialogAnswerer.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "services/COptionAnswers.h"

namespace
{
const char* const kDialogSheet = "QPushButton{min-width:80px; min-height: 25px}";

// The markup makes Qt treat the tooltip as rich text and show it as a heading.
QString TileRichToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// "Sicherheitsabfragen immer anzeigen": the window's check box, else the values it last stored.
bool SafetyQuestionsOn()
{
    return OptionAnswers::SafetyQuestions();
}

// The usage counters live with the main window; the gallery passes them on.
void CountUsage(const char* key)
{
    // Without a gallery the count is dropped. The pointer is set near the end of the gallery's
    // constructor and cleared in its destructor.
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->CountPresetUsage(QLatin1String(key));
}
} // namespace

// The preset is created before the widgets, so the methods can use it without a null check. It
// stays unloaded until SetSettingsPath.
HDRPresetGroupBox::HDRPresetGroupBox(QWidget* parent) : QGroupBox(parent), m_pPostProcessing(new CPostProcessing())
{
    auto* row = new QHBoxLayout(this);
    // The layout pins the tile to its size hint, so the tile cannot be stretched by the grid it is
    // placed in.
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->setSpacing(8);

    m_pLabel = new HDRExposureLabel(this);
    row->addWidget(m_pLabel);
    m_pLabel->SetFixedSize(kLabelWidth, kLabelHeight);
    m_pLabel->m_bKeepChecked = true;
    m_pLabel->m_iBorderWidth = 3;
    m_pLabel->UpdateStyle(false);
    // labelClicked names both a signal with a tile argument and a slot without one. qOverload<>
    // picks the slot, which then emits the signal with this tile.
    connect(m_pLabel, &HDRExposureLabel::clicked, this, qOverload<>(&HDRPresetGroupBox::labelClicked));

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(15);
    row->addLayout(column);

    // Builds one button of the column. Buttons appear from top to bottom in the order of the
    // calls, and the slot is a member of this class without arguments, so the checked flag of
    // clicked is dropped.
    auto add = [this, column](const char* icon, const QString& tooltip, void (HDRPresetGroupBox::*slot)())
    {
        auto* button = new QPushButton(this);
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        button->setMaximumSize(18, 18);
        button->setToolTip(TileRichToolTip(tooltip));
        connect(button, &QPushButton::clicked, this, slot);
        column->addWidget(button);
        return button;
    };
    m_pCopyButton = add("PresetCopy", tr("Duplizieren"), &HDRPresetGroupBox::copyClicked);
    m_pReloadButton = add("PresetToDefault", tr("Zurücksetzen"), &HDRPresetGroupBox::reloadButtonClicked);
    m_pSaveButton = add("PresetSave", tr("Einstellungen speichern"), &HDRPresetGroupBox::saveClicked);
    m_pRenameButton = add("PresetEdit", tr("Umbenennen"), &HDRPresetGroupBox::renameClicked);
    m_pDeleteButton = add("PresetDelete", tr("Löschen"), &HDRPresetGroupBox::deleteClicked);
    // An empty label of fixed height sets the two move buttons apart from those that manage the
    // preset.
    auto* gap = new QLabel(this);
    gap->setFixedSize(8, 25);
    column->addWidget(gap);
    m_pMoveUpButton = add("PresetUp", tr("Nach oben schieben"), &HDRPresetGroupBox::moveUpClicked);
    m_pMoveDownButton = add("PresetDown", tr("Nach unten schieben"), &HDRPresetGroupBox::moveDownClicked);

    m_pReloadButton->hide();
    m_pCopyButton->hide();
    // Comes after the two hide calls, because hidden widgets take no room in the layout. The
    // gallery copies the first tile's size to the later ones.
    adjustSize();
}

HDRPresetGroupBox::~HDRPresetGroupBox()
{
    // The preset was allocated in the constructor and ends with the tile. Its pointer also travels
    // through the gallery's updatePostProcessing signal, so a receiver must not keep it longer
    // than the tile lives.
    delete m_pPostProcessing;
    m_pPostProcessing = nullptr;
}

void HDRPresetGroupBox::SetSettingsPath(const QString& path)
{
    // The mark in the path makes a preset a user preset: lumivexpp_vu_3.ini gets the rename, save
    // and delete buttons, while a path without _vu_ hides them.
    m_bUserPreset = path.contains(QLatin1String("_vu_"));
    m_pRenameButton->setVisible(m_bUserPreset);
    // The preset is about to be read from its file, so there is nothing yet to reset or to save.
    m_pReloadButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
    m_pSaveButton->setVisible(m_bUserPreset);
    m_pDeleteButton->setVisible(m_bUserPreset);
    m_pMoveUpButton->hide();
    m_pMoveDownButton->hide();
    // The path must be set before FromSettings, which reads from it, and the title comes last
    // because the name is part of what was loaded. A failed load sets m_bInvalid, and the
    // gallery's filter then keeps the tile hidden.
    m_pPostProcessing->SetSettingsPath(path);
    m_bInvalid = !m_pPostProcessing->FromSettings();
    setTitle(m_pPostProcessing->GetDisplayNameWithCategory());
}

void HDRPresetGroupBox::SetReloadButtonEnabledState(bool enabled)
{
    m_pReloadButton->setEnabled(enabled);
}

// Changes only whether the buttons react. Their visibility is a separate matter, set in
// SetSettingsPath.
void HDRPresetGroupBox::UpdateMoveButtons(bool up, bool down)
{
    m_pMoveUpButton->setEnabled(up);
    m_pMoveDownButton->setEnabled(down);
}

// The label's checked flag is the sole record of the selection. The gallery finds its selected
// preset by asking the tiles through IsLabelHighlighted, so marking a second tile without clearing
// the first leaves two selected.
void HDRPresetGroupBox::SetLabelHighlight(bool on)
{
    m_pLabel->SetChecked(on);
}

bool HDRPresetGroupBox::IsLabelHighlighted() const
{
    return m_pLabel->m_bChecked;
}

// The tile keeps its own copy beside the one the label shows; ClearLabel has to empty both.
void HDRPresetGroupBox::SetLabelPixmap(const QPixmap& pixmap)
{
    m_LabelPixmap = pixmap;
    m_pLabel->setPixmap(m_LabelPixmap);
}

void HDRPresetGroupBox::setDocument(CDocument* document)
{
    m_pDocument = document;
}

void HDRPresetGroupBox::UpdatePostProcessingInternal()
{
    // With no document, no settled series or an empty preview image the method returns early and
    // the picture shown so far stays.
    CExposureSeries* series = m_pDocument ? m_pDocument->SettledSeries() : nullptr;
    if (!series || !series->m_pusPreviewBuffer || series->m_uiPreviewWidth == 0 || series->m_uiPreviewHeight == 0)
        return;
    // The preset is tied to the series before the render, since the request carries the same
    // series and its preview buffer.
    m_pPostProcessing->SetAccordingExposureSeries(series);
    CPostProcessingRender::SRequest request;
    request.pSource = series->m_pusPreviewBuffer;
    request.sourceSize = QSize(static_cast<int>(series->m_uiPreviewWidth), static_cast<int>(series->m_uiPreviewHeight));
    // The label was fixed to kLabelWidth by kLabelHeight in the constructor, so the render is
    // asked for 230 x 160 whatever the size of the preview image.
    request.targetSize = m_pLabel->size();
    request.bPreview = true;
    request.pSeries = series;
    request.bSampleBorder = false;
    request.pBuffers = m_pRenderBuffers;
    const CPostProcessingRender::SResult result = CPostProcessingRender::Render(*m_pPostProcessing, request);
    // A failed render leaves the old picture in place instead of blanking the tile.
    if (result.bOk)
        SetLabelPixmap(QPixmap::fromImage(result.image));
}

void HDRPresetGroupBox::ClearLabel()
{
    m_LabelPixmap = QPixmap();
    m_pLabel->clear();
}

void HDRPresetGroupBox::HideAllButtons()
{
    for (QPushButton* button : {m_pMoveDownButton, m_pMoveUpButton, m_pRenameButton, m_pDeleteButton,
                                m_pReloadButton, m_pSaveButton, m_pCopyButton})
        button->hide();
    m_pLabel->UpdateStyle(false);
}

void HDRPresetGroupBox::labelClicked()
{
    emit labelClicked(this);
}

// Once the preset is written, it and its file agree, so resetting and saving are both switched
// off.
void HDRPresetGroupBox::saveClicked()
{
    m_pPostProcessing->ToSettings(false);
    m_pReloadButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
}

void HDRPresetGroupBox::reloadButtonClicked()
{
    reloadClicked(true, true);
}

// Reads the preset back from its file, dropping unsaved changes, and selects the tile. The reset
// button asks first; the gallery calls it with askforreload false for a preset it has just added,
// where there is nothing to lose.
void HDRPresetGroupBox::reloadClicked(bool bForceUpdate, bool askforreload)
{
    if (askforreload && SafetyQuestionsOn())
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Voreinstellung zurücksetzen"),
                          tr("Soll die Voreinstellung \"%1\" wirklich zurückgesetzt werden?")
                              .arg(m_pPostProcessing->GetDisplayName()),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QLatin1String(kDialogSheet));
        CDialogAnswerer::ExecMessageBox(&box);
        // Anything but Yes, closing the box included, leaves the preset as it is.
        if (!box.YesClicked())
            return;
    }
    // The reload has to come before the emission: the gallery hands this preset on for rendering
    // while the signal runs.
    m_bInvalid = !m_pPostProcessing->FromSettings();
    m_pPostProcessing->m_bFullRunPending = bForceUpdate;
    m_pReloadButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
    emit labelClicked(this);
    // Must follow the emission, during which the gallery's resetLabelHighlights removes the mark
    // from all tiles, this one included.
    SetLabelHighlight(true);
}

void HDRPresetGroupBox::renameClicked()
{
    HDRInputDialog dialog(this, tr("Voreinstellung umbenennen"), tr("Vergeben sie einen neuen Namen:"),
                          m_pPostProcessing->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(QLatin1String(kDialogSheet));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Counted after the dialog was accepted, so a cancelled rename does not raise the counter.
    CountUsage("m_iPresetRenamed");
    m_pPostProcessing->SetDisplayName(dialog.textValue());
    m_pPostProcessing->ToSettings(false);
    // The title is a copy of the name taken at load time and has to be set again after the change.
    setTitle(m_pPostProcessing->GetDisplayNameWithCategory());
    saveClicked();
}

// Only asks for the name, proposing for a preset called Abend the name "Abend (Kopie)". The copy
// itself is left to the receiver of copyPresetClicked, and this tile's preset stays unchanged.
void HDRPresetGroupBox::copyClicked()
{
    HDRInputDialog dialog(this, tr("Voreinstellung kopieren"), tr("Vergeben sie einen Namen:"),
                          m_pPostProcessing->GetDisplayName() + QStringLiteral(" (") + tr("Kopie") +
                              QStringLiteral(")"),
                          tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(QLatin1String(kDialogSheet));
    if (dialog.exec() != QDialog::Accepted)
        return;
    CountUsage("m_iPresetCreated");
    emit copyPresetClicked(this, dialog.textValue());
}

void HDRPresetGroupBox::deleteClicked()
{
    if (SafetyQuestionsOn())
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Voreinstellung löschen"),
                          tr("Soll die Voreinstellung \"%1\" wirklich gelöscht werden?")
                              .arg(m_pPostProcessing->GetDisplayName()),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QLatin1String(kDialogSheet));
        CDialogAnswerer::ExecMessageBox(&box);
        if (!box.YesClicked())
            return;
    }
    // Has to precede the emission, after which the tile counts as gone.
    CountUsage("m_iPresetDeleted");
    // The gallery takes the tile out of its list during this emission; nothing of the tile is
    // touched afterwards.
    emit deletePresetClicked(this);
}

// The tile does not know its neighbours. It reports the wish, and the order is kept in the
// gallery's list.
void HDRPresetGroupBox::moveUpClicked()
{
    CountUsage("m_iPresetResorted");
    emit movePresetUpClicked(this);
}

void HDRPresetGroupBox::moveDownClicked()
{
    CountUsage("m_iPresetResorted");
    emit movePresetDownClicked(this);
}
