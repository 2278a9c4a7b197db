/*
 * Joins two presets of the gallery into a new one by way of preset files. Showing the window fills
 * both lists from the gallery's tiles and reserves a path for the result; a change in either list
 * then runs presetSelected, which saves the two live presets to the temp files, points the picture
 * tiles at them and writes the joined preset to the reserved path. confirmClicked renames that
 * result and hands its file to the gallery, while done cleans up on closing. m_bResultWritten and
 * m_bConfirmed carry the file's state between these steps and decide whether it may be deleted.
 */
#include "windows/browser/HDRPresetCombineWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "host/CAppPaths.h"
#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "theme/HDRTheme.h"

namespace
{
// The heading tags make Qt show the tip as rich text. The text goes in unescaped, so markup within
// a translation takes effect.
QString CombineToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace

QString HDRPresetCombineWindow::TempPathA()
{
    return CAppPaths::UserDataFolder() + QStringLiteral("/_tempA.ini");
}

QString HDRPresetCombineWindow::TempPathB()
{
    return CAppPaths::UserDataFolder() + QStringLiteral("/_tempB.ini");
}

// Builds the widgets and connections and leaves the lists empty; their content comes from
// showEvent, so that a later showing picks up the gallery as it is then.
HDRPresetCombineWindow::HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent), m_pPresetsDock(presetsDock)
{
    setObjectName(QStringLiteral("preset_combine_window"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("PresetCombine"), QIcon()));
    setWindowTitle(tr("Voreinstellungen kombinieren"));

    QVBoxLayout* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, column);

    QWidget* page = new QWidget(this);
    page->setObjectName(QStringLiteral("combine_addition"));
    page->setStyleSheet(Theme::ResolveCurrent(QStringLiteral(".QWidget { background: #STYLE_BACKGROUND+1; }")));
    QVBoxLayout* pageLayout = new QVBoxLayout(page);
    // The page follows its layout's size hint, so it resizes by itself when the result tile and
    // the limit message change places.
    pageLayout->setSizeConstraint(QLayout::SetFixedSize);
    pageLayout->setSpacing(20);

    // Row 1: list and tile A, the plus sign, list and tile B.
    QHBoxLayout* row = new QHBoxLayout();
    pageLayout->addLayout(row);
    QVBoxLayout* columnA = new QVBoxLayout();
    QVBoxLayout* columnB = new QVBoxLayout();

    m_pPresetComboBoxA = new GUI::CComboBox(page);
    m_pPresetComboBoxB = new GUI::CComboBox(page);
    m_pPresetGroupBoxA = new HDRPresetGroupBox(page);
    m_pPresetGroupBoxB = new HDRPresetGroupBox(page);
    m_pResultGroupBox = new HDRPresetGroupBox(page);

    QHBoxLayout* boxA = new QHBoxLayout();
    boxA->setContentsMargins(0, 0, 0, 0);
    boxA->addWidget(m_pPresetComboBoxA);
    columnA->addLayout(boxA);
    columnA->addWidget(m_pPresetGroupBoxA);
    columnB->addWidget(m_pPresetComboBoxB);
    columnB->addWidget(m_pPresetGroupBoxB);

    QLabel* plus = new QLabel(page);
    plus->setPixmap(QIcon::fromTheme(QStringLiteral("PresetCombineAdd"), QIcon()).pixmap(32, 32));
    plus->setAlignment(Qt::AlignCenter);
    plus->setScaledContents(false);

    row->addLayout(columnA);
    row->addSpacing(10);
    row->addWidget(plus);
    row->addSpacing(10);
    row->addLayout(columnB);

    // Row 2: the combination, larger.
    QHBoxLayout* resultRow = new QHBoxLayout();
    resultRow->setAlignment(Qt::AlignCenter);
    pageLayout->addLayout(resultRow);
    resultRow->addWidget(m_pResultGroupBox);
    m_pResultGroupBox->m_pLabel->SetFixedSize(596, 320);
    m_pLimitLabel = new QLabel(page);
    m_pLimitLabel->setObjectName(QStringLiteral("combine_limit"));
    m_pLimitLabel->setAlignment(Qt::AlignCenter);
    m_pLimitLabel->setWordWrap(true);
    // As wide as the result picture, so that swapping one for the other keeps the row's width; the
    // text wraps within it.
    m_pLimitLabel->setFixedWidth(596);
    m_pLimitLabel->hide();
    resultRow->addWidget(m_pLimitLabel);

    // Both lists share one slot. It ignores the index it is given and reads both lists anew, since
    // a change on either side changes the combination.
    for (GUI::CComboBox* list : {m_pPresetComboBoxA, m_pPresetComboBoxB})
    {
        list->setMaxVisibleItems(15);
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &HDRPresetCombineWindow::presetSelected);
    }
    m_pPresetComboBoxA->setToolTip(CombineToolTip(tr("PostProcessing Preset A")));
    m_pPresetComboBoxB->setToolTip(CombineToolTip(tr("PostProcessing Preset B")));

    m_pPresetGroupBoxA->setToolTip(CombineToolTip(tr("tooltip Preset Groupbox A")));
    m_pPresetGroupBoxB->setToolTip(CombineToolTip(tr("tooltip Preset Groupbox B")));
    m_pResultGroupBox->setToolTip(CombineToolTip(tr("tooltip Preset Groupbox Result")));
    for (HDRPresetGroupBox* tile : {m_pPresetGroupBoxA, m_pPresetGroupBoxB, m_pResultGroupBox})
    {
        // Plain pictures: never marked, no buttons, no signal taken.
        tile->m_pLabel->m_bCheckable = false;
        tile->HideAllButtons();
    }

    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("combine_presets_tab"));
    m_pTabWidget->addTab(page, tr("Addieren"));
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDRPresetCombineWindow::tabChanged);
    column->addWidget(m_pTabWidget);

    QHBoxLayout* buttons = new QHBoxLayout();
    column->addLayout(buttons);
    QWidget* space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    buttons->addWidget(space);
    m_pConfirmButton = new QPushButton(tr("Kombinieren"), this);
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    for (QPushButton* button : {m_pConfirmButton, m_pCancelButton})
    {
        button->setFixedSize(106, 34);
        buttons->addWidget(button);
    }
    m_pConfirmButton->setToolTip(CombineToolTip(tr("Kombinieren ausführen")));
    m_pCancelButton->setToolTip(CombineToolTip(tr("Kombinieren abbrechen")));
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRPresetCombineWindow::cancelClicked);
    m_pConfirmButton->setFocus();

    CreateInfoArea();
}

// Prepares a fresh showing. The info dock's text has to be saved first, because the tab change
// below replaces it and done puts the saved text back.
void HDRPresetCombineWindow::showEvent(QShowEvent* event)
{
    m_sSavedInfoText = g_pInfoDockWidget ? g_pInfoDockWidget->m_sText : QString();
    // setCurrentIndex signals a change only when the index differs, so with the first tab already
    // in front tabChanged is called by hand to load the help text.
    if (m_pTabWidget->currentIndex() != 0)
        m_pTabWidget->setCurrentIndex(0);
    else
        tabChanged(0);

    // Without a gallery dock the path stays empty, and presetSelected then stops before it writes
    // a result.
    m_sResultPath = m_pPresetsDock ? m_pPresetsDock->createNewPresetFilePath() : QString();
    m_bConfirmed = false;
    m_bResultWritten = false;

    {
        // Clearing and filling would signal index changes, and each would run presetSelected on
        // half-filled lists, writing files and rendering pictures. The blockers end with this
        // scope, and one explicit call follows it.
        const QSignalBlocker blockA(m_pPresetComboBoxA);
        const QSignalBlocker blockB(m_pPresetComboBoxB);
        m_pPresetComboBoxA->clear();
        m_pPresetComboBoxB->clear();
        int selected = 0;
        if (m_pPresetsDock)
        {
            const auto& tiles = m_pPresetsDock->m_vPresetGroupBoxes;
            for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
            {
                HDRPresetGroupBox* tile = tiles[i];
                if (!tile || tile->m_bInvalid)
                    continue;
                // The tile's index travels as item data because skipped tiles make row and index
                // differ: with tile 1 of three invalid, row 1 of the list carries index 2.
                m_pPresetComboBoxA->addItem(tile->title(), i);
                m_pPresetComboBoxB->addItem(tile->title(), i);
                // The highlighted tile becomes A's choice, the last one if several are
                // highlighted, and row 0 if none is. B stays on the first row, which a combo box
                // selects itself when its first item arrives.
                if (tile->IsLabelHighlighted())
                    selected = m_pPresetComboBoxA->count() - 1;
            }
        }
        m_pPresetComboBoxA->setCurrentIndex(selected);
    }
    presetSelected(0);

    m_pPresetComboBoxA->setFixedWidth(m_pPresetGroupBoxA->width());
    m_pPresetComboBoxB->setFixedWidth(m_pPresetGroupBoxB->width());
    HDRInfoDialog::showEvent(event);
}

// The help text takes a detour through the info dock: the dock is given the text, and its finished
// document is copied as HTML into this window's own info area. For a tab other than the first, the
// dock's present content is copied.
void HDRPresetCombineWindow::tabChanged(int index)
{
    if (!g_pInfoDockWidget)
        return;
    if (index == 0)
        g_pInfoDockWidget->UpdateText(tr("HDRPresetCombineWindow Addition"));
    if (m_pInfoBrowser)
        m_pInfoBrowser->setHtml(g_pInfoDockWidget->m_pTextBrowser->document()->toHtml());
}

// Rebuilds both source pictures and the combination from the current choice. It runs in full for
// each change, and the early returns leave what is shown as it was.
void HDRPresetCombineWindow::presetSelected(int)
{
    if (!m_pPresetsDock || m_pPresetsDock->m_vPresetGroupBoxes.isEmpty())
        return;
    const auto& tiles = m_pPresetsDock->m_vPresetGroupBoxes;
    // The pictures show the gallery's image.
    for (HDRPresetGroupBox* tile : {m_pPresetGroupBoxA, m_pPresetGroupBoxB, m_pResultGroupBox})
        tile->setDocument(m_pPresetsDock->Document());
    // Empty lists have no data: both sides are then the gallery's first tile.
    const int a = std::clamp(m_pPresetComboBoxA->currentData().toInt(), 0, static_cast<int>(tiles.size()) - 1);
    // The clamp keeps an index within the tile list even if the gallery has shrunk since the lists
    // were filled: index 7 among five tiles becomes 4.
    const int b = std::clamp(m_pPresetComboBoxB->currentData().toInt(), 0, static_cast<int>(tiles.size()) - 1);
    CPostProcessing* presetA = tiles[a] ? tiles[a]->m_pPostProcessing : nullptr;
    CPostProcessing* presetB = tiles[b] ? tiles[b]->m_pPostProcessing : nullptr;
    if (!presetA || !presetB)
        return;

    // The live presets, unsaved edits included; their own paths stay.
    presetA->ToSettings(TempPathA(), false);
    presetB->ToSettings(TempPathB(), false);

    // The tiles read the temp files just written, so both saves must come before this.
    // SetSettingsPath precedes the update that renders from it.
    m_pPresetGroupBoxA->SetSettingsPath(TempPathA());
    m_pPresetGroupBoxA->HideAllButtons();
    m_pPresetGroupBoxA->UpdatePostProcessingInternal();
    m_pPresetGroupBoxB->SetSettingsPath(TempPathB());
    m_pPresetGroupBoxB->HideAllButtons();
    m_pPresetGroupBoxB->UpdatePostProcessingInternal();

    // The two source pictures are up to date by now; without a reserved path just the combination
    // is left out.
    if (m_sResultPath.isEmpty())
        return;
    // Only a file of this showing is replaced; a file found at the reserved path stays untouched.
    if (m_bResultWritten)
        QFile::remove(m_sResultPath);
    else if (QFile::exists(m_sResultPath))
        return;

    // A preset file holds at most kMaxOperators operators and its reader refuses a longer one whole:
    // a combination beyond that could neither be appended nor loaded again, so none is made and the
    // window says why instead of storing A alone under both names.
    const int operators = presetA->m_vOperators.size() + presetB->m_vOperators.size();
    const bool fits = operators <= CPostProcessing::kMaxOperators;
    m_pResultGroupBox->setVisible(fits);
    m_pLimitLabel->setVisible(!fits);
    m_pConfirmButton->setEnabled(fits);
    if (!fits)
    {
        m_pLimitLabel->setText(
            tr("Zusammen hätten die beiden Voreinstellungen %1 Operatoren; eine Voreinstellung hat "
               "höchstens %2. Bitte eine kürzere Kombination wählen.")
                .arg(operators)
                .arg(CPostProcessing::kMaxOperators));
        // The earlier result file was removed above, so the flag has to drop with it.
        // confirmClicked then does nothing, and done has no result file to delete.
        m_bResultWritten = false;
        return;
    }

    // With m_bAppendOnLoad set, the second load adds to the first instead of replacing it, so the
    // order of the two calls puts A's operators before B's. The flag is cleared once both are in.
    auto combined = std::make_unique<CPostProcessing>();
    combined->m_bAppendOnLoad = true;
    combined->FromSettings(TempPathA());
    combined->FromSettings(TempPathB());
    combined->m_bAppendOnLoad = false;
    combined->SetDisplayName(presetA->GetDisplayName() + QStringLiteral(" + ") + presetB->GetDisplayName());
    combined->SetCategory(QStringLiteral("user"));
    // A stamp of its own: projects tell user presets apart by stamp alone.
    combined->m_uiTimeStamp = m_pPresetsDock->NewUniqueTimeStamp();
    combined->ToSettings(m_sResultPath, false);
    m_bResultWritten = true;

    // The result tile loads the file back, and it is this loaded preset that confirmClicked later
    // renames and saves, not the temporary one built here.
    m_pResultGroupBox->SetSettingsPath(m_sResultPath);
    m_pResultGroupBox->HideAllButtons();
    m_pResultGroupBox->UpdatePostProcessingInternal();
}

// Stores the shown combination under a name the user may edit. Cancelling the name dialog returns
// to the open window with the result file still in place.
void HDRPresetCombineWindow::confirmClicked()
{
    if (!m_bResultWritten)
        return;
    CPostProcessing* result = m_pResultGroupBox->m_pPostProcessing;
    HDRInputDialog input(this, tr("Voreinstellungen kombinieren"), tr("Vergeben sie einen Namen:"),
                         result->GetDisplayName(), tr("OK"), tr("Abbrechen"));
    input.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    if (input.exec() != QDialog::Accepted)
        return;

    result->SetDisplayName(input.textValue());
    result->ToSettings(false);
    // The flag must be set before close, since closing a dialog ends in done, which deletes an
    // unconfirmed result. done leaves m_sResultPath alone, so the gallery can still be given the
    // path afterwards.
    m_bConfirmed = true;
    close();
    HostServices()->HandleStatistic(QStringLiteral("m_iPresetCreated"), 1);
    if (m_pPresetsDock)
        m_pPresetsDock->createNewPresetFromFilePath(m_sResultPath);
}

void HDRPresetCombineWindow::cancelClicked()
{
    close();
}

// Confirming, cancelling and closing the window meet here, so the cleanup sits in this one place.
// The temp files go in each case, the result file only when this showing wrote it and it was not
// confirmed.
void HDRPresetCombineWindow::done(int r)
{
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(m_sSavedInfoText);
    QFile::remove(TempPathA());
    QFile::remove(TempPathB());
    if (!m_bConfirmed && m_bResultWritten)
        QFile::remove(m_sResultPath);
    // Cleared after the test above, so that a repeated call finds nothing left to delete.
    m_bResultWritten = false;
    HDRInfoDialog::done(r);
}
