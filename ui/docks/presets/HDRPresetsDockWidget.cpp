/*
 * Runs the preset gallery: it finds the preset files, makes a tile for each, filters the tiles by
 * category, lays them out and schedules their preview pictures. The tile list is the shared state;
 * its order is the order on screen, and each tile carries its own flags for visible, invalid and
 * picture requested. A filter click sets the visible flags, and ReLayout then places the tiles.
 * Selecting a tile goes out as updatePostProcessing to the parent window. Previews start in
 * CreateAllPreviews, which handles the selected tile at once and can leave the rest to a timer
 * that calls createOnePreview.
 */
#include "docks/presets/HDRPresetsDockWidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/CAppPaths.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "services/CDialogAnswerer.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "postprocessing/CPostProcessingRender.h"
#include "runtime/MP_enginelock.h"
#include "docks/presets/IPresetsDockHost.h"
#include "kit/CKitClock.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "theme/HDRTheme.h"

// The tiles reach the gallery through this pointer to count usage. It is null until the
// constructor has built the gallery and again after the destructor.
HDRPresetsDockWidget* g_pHDRPresetsDockWidget = nullptr;

namespace
{
// Milliseconds between two ticks of the preview timer.
constexpr int kPreviewInterval = 20;
constexpr int kStopWaitMs = 2000;
constexpr int kCategoryButtonWidth = 140;
const char* const kUserFilter = "lumivexpp_vu_*.ini";
// The colour is a placeholder that Theme::ResolveCurrent replaces, so the sheet must pass through
// it each time it is set.
const char* const kFrameSheet = "QScrollArea { background-color: transparent; border: 0px solid #STYLE_MAINCOLOR-2; }";

QString RichToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// Returns bare file names sorted by name, so callers put the folder in front. A folder that does
// not exist gives an empty list.
QStringList PresetFiles(const QString& folder, const QString& filter)
{
    return QDir(folder).entryList(QStringList() << filter, QDir::Files, QDir::Name);
}

} // namespace

// --- Category button ---------------------------------------------------------------------------------

_QPushButton::_QPushButton(QWidget* parent, const QString& caption, const QString& category)
    : QPushButton(caption, parent), m_sCategory(category), m_sCaption(caption)
{
}

_QPushButton::~_QPushButton() = default;

// --- Construction --------------------------------------------------------------------------------------

HDRPresetsDockWidget::HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), IProject()
{
    // Null when the parent does not implement the interface or there is no parent. The gallery
    // then works without add-on presets, usage counts and a start folder for dialogs.
    m_pHost = dynamic_cast<IPresetsDockHost*>(parent);
    // The timer has to repeat: a tick that finds the engine busy returns without asking for
    // anything and relies on the next one.
    m_PreviewTimer.setSingleShot(false);

    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setContentsMargins(5, 11, 5, 11);
    // The base class has a member of the same name. This is the outer frame, while m_pScrollArea
    // below is the gallery's own area that scrolls the tiles.
    QScrollArea* frame = HDRDockWidget::m_pScrollArea;
    frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kFrameSheet)));
    setMinimumHeight(300);

    CreateTitleWidget();
    m_pContentLayout->addWidget(m_pTitleWidget);
    CreateCommandWidget();
    m_pContentLayout->addWidget(m_pCommandWidget);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* tiles = new QWidget();
    m_pGridLayout = new QGridLayout(tiles);
    m_pGridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pGridLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pGridLayout->setContentsMargins(2, 2, 2, 2);
    m_pGridLayout->setSpacing(5);
    // QScrollArea needs the layout to be in place before the widget is handed over, and it owns
    // the widget from here on.
    m_pScrollArea->setWidget(tiles);
    m_pContentLayout->addWidget(m_pScrollArea);

    // Needs the scroll area, which becomes the parent of the tiles, and the host, which names the
    // add-on presets.
    FindPresets();

    if (parent)
    {
        // The parent is known here only as a QWidget, so its slots are looked up by name at run
        // time. Their signatures must match these strings exactly, as the compiler does not check
        // them.
        connect(this, SIGNAL(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*)), parent,
                SLOT(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*)));
        connect(this, SIGNAL(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*, bool)), parent,
                SLOT(updatePostProcessing(CPostProcessing*, HDRPresetGroupBox*, bool)));
    }
    connect(&m_PreviewTimer, &QTimer::timeout, this, &HDRPresetsDockWidget::createOnePreview);

    g_pHDRPresetsDockWidget = this;
    resetLabelHighlights();
    // The buttons get their state and counts from the loaded tiles, so this follows FindPresets.
    // The direct call after it has no sender and therefore lays out the tiles without selecting
    // one.
    EnableFilterButtons();
    filterButtonClicked();
}

HDRPresetsDockWidget::~HDRPresetsDockWidget()
{
    m_PreviewTimer.stop();
    // The check keeps a second gallery that has taken over the pointer from losing it when this
    // one ends.
    if (g_pHDRPresetsDockWidget == this)
        g_pHDRPresetsDockWidget = nullptr;
}

QString HDRPresetsDockWidget::FactoryPresetFolder()
{
    return CAppPaths::FactoryPresetFolder();
}

// Ends in a slash because callers append file names and subfolders directly.
QString HDRPresetsDockWidget::UserPresetFolder()
{
    return CAppPaths::UserDataFolder() + QLatin1Char('/');
}

QString HDRPresetsDockWidget::FactoryPresetFilter()
{
    return CAppPaths::FactoryPresetFilter();
}

// Loads factory presets first, then those of add-ons, then the user's. This order decides where
// the tiles stand in the gallery.
void HDRPresetsDockWidget::FindPresets()
{
    const QString factory = FactoryPresetFolder();
    const QStringList factoryFiles = CAppPaths::FactoryPresetFiles();
    if (factoryFiles.isEmpty())
    {
        QMessageBox box(QMessageBox::Critical, tr("Critical error"),
                        tr("No post-processing presets found! Please reinstall..."), QMessageBox::Ok);
        CDialogAnswerer::ExecMessageBox(&box);
        // std::_Exit runs no destructors or exit handlers and need not flush the streams, so
        // pending output is written here.
        std::fflush(stdout);
        std::fflush(stderr);
        // The program cannot run without its presets; nothing is held that needs tidying up.
        std::_Exit(-1);
    }
    for (const QString& name : factoryFiles)
        CreateHDRPresetGroupBox(factory + name);

    if (m_pHost)
    {
        // Add-on presets share one folder and are told apart by the prefix of their file names.
        const QString addons = UserPresetFolder() + QStringLiteral("Addons/settings/");
        for (int slot = 0; slot < IPresetsDockHost::kAddonSlots; ++slot)
        {
            if (!m_pHost->AddonIsValid(slot))
                continue;
            const QString prefix = m_pHost->AddonGetPresetPrefix(slot);
            // An empty prefix would turn the filter into *.ini and load every preset file in the
            // folder for this slot.
            if (prefix.isEmpty())
                continue;
            for (const QString& name : PresetFiles(addons, prefix + QStringLiteral("*.ini")))
                CreateHDRPresetGroupBox(addons + name);
        }
    }

    const QString user = UserPresetFolder();
    // The sorting is by characters, not by number: lumivexpp_vu_10.ini comes before
    // lumivexpp_vu_2.ini.
    for (const QString& name : PresetFiles(user, QLatin1String(kUserFilter)))
        CreateHDRPresetGroupBox(user + name);
}

void HDRPresetsDockWidget::CreateTitleWidget()
{
    m_pTitleWidget = new QWidget(this);
    auto* column = new QVBoxLayout(m_pTitleWidget);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(2);
    column->setSizeConstraint(QLayout::SetFixedSize);
    struct SButton
    {
        QString caption;
        const char* key;
        int height;
    };
    // The position in this table is the button's index in m_vFilterButtons, so the order must
    // match the eFilter values. The key is compared with the category of a preset and is not
    // translated; the caption is. A height of 0 leaves the button its natural height.
    const SButton buttons[eFilterCount] = {
        {tr("Alle"), "", 20},
        {tr("Benutzer"), "user", 20},
        {tr("Natürlich"), "natural", 0},
        {tr("Surreal"), "surreal", 0},
        {tr("Landschaft"), "landscape", 0},
        {tr("Architektur"), "architecture", 0},
        {tr("Monochrom"), "monochrome", 0},
        {tr("Künstlerisch"), "artistic", 0},
        {tr("Farbtreue"), "retinex", 0},
        {tr("Leuchten"), "glow", 0},
    };
    // Two buttons go in a row: row 1 takes entries 2 and 3, the natural and surreal filters. An
    // odd eFilterCount would leave the last entry without a button.
    for (int row = 0; row < eFilterCount / 2; ++row)
    {
        auto* line = new QHBoxLayout();
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        column->addLayout(line);
        for (int i = row * 2; i < row * 2 + 2; ++i)
            line->addWidget(CreateCategoryButton(m_pTitleWidget, buttons[i].caption,
                                                 QLatin1String(buttons[i].key), buttons[i].height));
    }
}

_QPushButton* HDRPresetsDockWidget::CreateCategoryButton(QWidget* parent, const QString& caption,
                                                         const QString& category, int height)
{
    auto* button = new _QPushButton(parent, caption, category);
    button->setFixedWidth(kCategoryButtonWidth);
    button->setCheckable(true);
    // The list is still empty for the first button, so the filter for all presets starts out
    // checked and the others do not.
    button->setChecked(m_vFilterButtons.isEmpty());
    if (height > 0)
        button->setFixedHeight(height);
    std::printf("CreateButton: %s\n", caption.toUtf8().constData());
    std::fflush(stdout);
    connect(button, &QPushButton::clicked, this, &HDRPresetsDockWidget::filterButtonClicked);
    m_lFilterButtonTexts.append(caption);
    // Appended after the check above, and in the order of the calls, which makes the list index
    // equal to the table index.
    m_vFilterButtons.append(button);
    return button;
}

void HDRPresetsDockWidget::CreateCommandWidget()
{
    m_pCommandWidget = new QWidget(this);
    auto* line = new QHBoxLayout(m_pCommandWidget);
    line->setContentsMargins(2, 0, 2, 2);
    line->setSpacing(6);
    // Builds one command button and returns it, so that the caller can keep it in a member. The
    // object name allows the button to be found by name.
    auto add = [this, line](const char* icon, const QString& tooltip, void (HDRPresetsDockWidget::*slot)(),
                            const char* name)
    {
        auto* button = new QPushButton(m_pCommandWidget);
        button->setObjectName(QLatin1String(name));
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        button->setFixedSize(kCommandButtonSize, kCommandButtonSize);
        button->setToolTip(RichToolTip(tooltip));
        connect(button, &QPushButton::clicked, this, slot);
        line->addWidget(button);
        return button;
    };
    m_pImportButton = add("PresetImport", tr("Presets importieren"), &HDRPresetsDockWidget::importButtonClicked,
                          "presets_import");
    m_pExportButton = add("PresetExport", tr("Preset exportieren"), &HDRPresetsDockWidget::exportButtonClicked,
                          "presets_export");
    m_pGalleryButton = add("PresetGallery", tr("HTML-Galerie erstellen"),
                           &HDRPresetsDockWidget::galleryButtonClicked, "presets_gallery");
    m_pCombineButton = add("PresetCombine", tr("Voreinstellungen kombinieren"),
                           &HDRPresetsDockWidget::combineButtonClicked, "presets_combine");
    m_pBrowserButton = add("PresetBrowser", tr("Varianten durchsuchen"),
                           &HDRPresetsDockWidget::presetBrowserButtonClicked, "presets_browser");
    line->addStretch(1);
}

void HDRPresetsDockWidget::GetInfoText(QString& text)
{
    m_sInfoText = tr("HDRPresetsDockWidget lumivex") + QStringLiteral("</br>");
    text = m_sInfoText;
}

// Passes the counts of the tiles on to the host; without a host they are dropped.
void HDRPresetsDockWidget::CountPresetUsage(const QString& key)
{
    if (m_pHost)
        m_pHost->CountPresetUsage(key);
}

QString HDRPresetsDockWidget::DialogStartFolder() const
{
    return m_pHost ? m_pHost->PresetDialogFolder() : QString();
}

void HDRPresetsDockWidget::setDocument(CDocument* document)
{
    // Kept for tiles made later, which receive it in CreateHDRPresetGroupBox; the present ones are
    // told here.
    m_pDocument = document;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile)
            tile->setDocument(document);
}

CDocument* HDRPresetsDockWidget::Document() const
{
    return m_pDocument;
}

CExposureSeries* HDRPresetsDockWidget::Series() const
{
    // Null without a document, and the preview ticks take that as a reason to ask for nothing.
    return m_pDocument ? m_pDocument->SettledSeries() : nullptr;
}

// --- Tiles ---------------------------------------------------------------------------------------------

HDRPresetGroupBox* HDRPresetsDockWidget::CreateHDRPresetGroupBox(const QString& path)
{
    auto* tile = new HDRPresetGroupBox(m_pScrollArea);
    // Made with the first tile and then shared, so the tiles do not hold a set of working buffers
    // each.
    if (!m_pTileBuffers)
        m_pTileBuffers = std::make_shared<CRenderBuffers>();
    tile->SetRenderBuffers(m_pTileBuffers);
    tile->setDocument(m_pDocument);
    tile->setToolTip(RichToolTip(tr("tooltip Preset Groupbox")));
    tile->SetSettingsPath(path);
    // Qt calls slots in the order they were connected. A click first sends the preset out for
    // rendering and then clears the marks, which is why a tile that wants to be marked sets its
    // mark after the emission.
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::labelClicked);
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::resetLabelHighlights);
    connect(tile, &HDRPresetGroupBox::copyPresetClicked, this, &HDRPresetsDockWidget::copyPresetClicked);
    connect(tile, &HDRPresetGroupBox::deletePresetClicked, this, &HDRPresetsDockWidget::deletePresetClicked);
    connect(tile, &HDRPresetGroupBox::movePresetUpClicked, this, &HDRPresetsDockWidget::movePresetUpClicked);
    connect(tile, &HDRPresetGroupBox::movePresetDownClicked, this,
            &HDRPresetsDockWidget::movePresetDownClicked);
    // Tiles differ in their visible buttons and would differ in size. Taking the first tile's size
    // keeps the grid even, and ReLayout computes its columns from that same tile.
    if (!m_vPresetGroupBoxes.isEmpty())
        tile->setFixedSize(m_vPresetGroupBoxes.first()->size());
    // A new tile stays hidden until ReLayout gives it a cell and shows it.
    tile->hide();
    m_vPresetGroupBoxes.append(tile);
    return tile;
}

// The index counts all tiles, hidden and invalid ones included, and must be below their number.
HDRPresetGroupBox* HDRPresetsDockWidget::GetPresetGroupBox(unsigned int index) const
{
    return m_vPresetGroupBoxes[int(index)];
}

// Gives the first marked tile in gallery order, or null when none is marked. A marked tile can be
// hidden by the filter, so callers that need it on screen check m_bVisibleState as well.
HDRPresetGroupBox* HDRPresetsDockWidget::GetSelectedPresetGroupBox() const
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->IsLabelHighlighted())
            return tile;
    return nullptr;
}

// Gives the same values to every preset in memory. No file is written and no render requested, so
// the pictures stay as they are until previews are asked for again.
void HDRPresetsDockWidget::SetAllStructureData(int type, float v0, float v1, float v2, float v3, float v4,
                                               bool flag, int r0, int r1, int r2, int r3)
{
    ++m_iSetAllStructureDataCalls;
    m_LastStructureData = {type, {v0, v1, v2, v3, v4}, flag, {r0, r1, r2, r3}};
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->m_pPostProcessing->SetStructureData(type, v0, v1, v2, v3, v4, flag, r0, r1, r2, r3);
}

void HDRPresetsDockWidget::SetAllFilmTypes(int type)
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->m_pPostProcessing->SetFilmTyp(type);
}

// Sets both values in every preset, again without a render or a write to the files.
void HDRPresetsDockWidget::SetAllGreyScale(float color, float saturation)
{
    ++m_iSetAllGreyScaleCalls;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        tile->m_pPostProcessing->SetGreyScaleColor(color);
        tile->m_pPostProcessing->SetGreyScaleSaturation(saturation);
    }
}

// Reads every preset from its file again, which drops unsaved changes without a question.
void HDRPresetsDockWidget::ResetAllPresets()
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        tile->m_pPostProcessing->FromSettings();
        tile->SetReloadButtonEnabledState(false);
    }
}

void HDRPresetsDockWidget::SetDynamicStyleSheets()
{
    // The frames are resolved for a theme when they are set, and a selection restyles only the marked
    // labels: after a theme change every tile takes the new colours, marked or not.
    HDRDockWidget::m_pScrollArea->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kFrameSheet)));
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->SetLabelHighlight(tile->IsLabelHighlighted());
}

// --- Filter --------------------------------------------------------------------------------------------

void HDRPresetsDockWidget::setAllVisibleStates()
{
    const bool all = m_vFilterButtons[eFilterAll]->isChecked();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        // Hides every tile first; ReLayout shows just those whose visible flag is set.
        tile->hide();
        if (all)
        {
            // Presets that failed to load stay out of sight even when the filter shows all.
            tile->m_bVisibleState = !tile->m_bInvalid;
            continue;
        }
        bool visible = false;
        if (!tile->m_bInvalid)
            for (int i = eFilterUser; i < m_vFilterButtons.size() && !visible; ++i)
                visible = m_vFilterButtons[i]->isChecked() &&
                          m_vFilterButtons[i]->m_sCategory == tile->m_pPostProcessing->m_sCategory;
        tile->m_bVisibleState = visible;
    }
    ReLayout();
}

// Serves as the slot of the filter buttons and as a plain call from the constructor. In the second
// case there is no sender, and neither the checked buttons nor the selection change.
void HDRPresetsDockWidget::filterButtonClicked()
{
    QObject* origin = sender();
    if (origin)
        for (_QPushButton* button : m_vFilterButtons)
            button->setChecked(button == origin);
    setAllVisibleStates();
    if (!origin)
        return;
    // A selection that survives the new filter is kept and scrolled into view; otherwise the first
    // visible tile takes over.
    HDRPresetGroupBox* highlighted = GetSelectedPresetGroupBox();
    if (highlighted && highlighted->m_bVisibleState)
        ScrollToActivePreset();
    else
        SelectFirstVisiblePreset();
}

// Switches off categories without a valid preset. The button for all presets is left out of the
// loop and keeps its state.
void HDRPresetsDockWidget::EnableFilterButtons()
{
    for (int i = eFilterUser; i < m_vFilterButtons.size(); ++i)
    {
        bool any = false;
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (!tile->m_bInvalid && tile->m_pPostProcessing->m_sCategory == m_vFilterButtons[i]->m_sCategory)
            {
                any = true;
                break;
            }
        m_vFilterButtons[i]->setEnabled(any);
    }
    UpdateFilterButtonsTexts();
}

// Writes the number of valid presets behind the caption: three surreal presets give "Surreal: 3",
// none gives "Surreal". The text is built from the stored caption, because building on the shown
// text would add a number at each update.
void HDRPresetsDockWidget::UpdateFilterButtonsTexts()
{
    for (int i = 0; i < m_vFilterButtons.size(); ++i)
    {
        int count = 0;
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (!tile->m_bInvalid &&
                (i == eFilterAll || tile->m_pPostProcessing->m_sCategory == m_vFilterButtons[i]->m_sCategory))
                ++count;
        const QString& caption = m_vFilterButtons[i]->m_sCaption;
        m_vFilterButtons[i]->setText(count > 0 ? caption + QStringLiteral(": %1").arg(count) : caption);
    }
}

void HDRPresetsDockWidget::favouritePresetClicked(HDRPresetGroupBox*)
{
    EnableFilterButtons();
}

// Returns the caption without its count, or an empty string when no button is checked.
QString HDRPresetsDockWidget::GetActiveCategoryName() const
{
    QString name;
    for (const _QPushButton* button : m_vFilterButtons)
        if (button->isChecked())
            name = button->m_sCaption;
    return name;
}

// --- Layout --------------------------------------------------------------------------------------------

void HDRPresetsDockWidget::ReLayout()
{
    if (m_vPresetGroupBoxes.isEmpty())
        return;
    // The tiles are taken out of the grid first, because the number of columns and the visible
    // tiles may have changed. This neither deletes nor hides them.
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        m_pGridLayout->removeWidget(tile);
    const bool floating = isFloating();
    int columns = 1;
    // Docked, the gallery has one column. Floating, it has as many as fit: a width of 500 and
    // tiles 240 wide give 500 / 248 = 2 columns. The lower bound of 1 also keeps the division
    // below from dividing by zero.
    if (floating)
        columns = std::max(1, width() / (m_vPresetGroupBoxes.first()->width() + 8));
    int index = 0;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        if (!tile->m_bVisibleState)
            continue;
        tile->show();
        // The index counts visible tiles only, so hidden ones leave no gaps. With 2 columns, index
        // 3 lands in row 1, column 1.
        m_pGridLayout->addWidget(tile, index / columns, index % columns);
        ++index;
    }
    m_pGridLayout->setVerticalSpacing(20);
    if (width() - 12 > 0)
        m_pScrollArea->setFixedWidth(width() - 12);
    // What is left below the title and command rows. For a dock 800 high with rows of 150 and 40
    // this gives 800 - 150 - 40 - 55 = 555, or 580 when floating.
    const int height = this->height() - m_pTitleWidget->height() - m_pCommandWidget->height() - 55 +
                       (floating ? 25 : 0);
    // A dock too small for the rows keeps the last height instead of taking a negative one.
    if (height > 0)
        m_pScrollArea->setFixedHeight(height);
    m_pGridLayout->activate();
    // The new order may have changed which tiles have a neighbour of their category.
    UpdateAllMoveButtons();
}

void HDRPresetsDockWidget::resizeEvent(QResizeEvent* event)
{
    HDRDockWidget::resizeEvent(event);
    ReLayout();
}

void HDRPresetsDockWidget::showEvent(QShowEvent* event)
{
    if (isVisible())
    {
        if (isFloating())
        {
            // A floating gallery may grow to hold more columns. The large value is Qt's own upper
            // limit and lifts the maximum that setFixedWidth set while docked.
            setMinimumWidth(kDockWidth);
            setMaximumWidth(16777215);
        }
        else
        {
            setFixedWidth(kDockWidth);
        }
        m_pContentWidget->resize(m_pContentWidget->sizeHint());
    }
    HDRDockWidget::showEvent(event);
}

// A tile can move up if an earlier tile has its category, and down if a later one has. For the
// categories user, glow, user the first can go down, the second cannot move, and the third can go
// up. Hidden tiles count too.
void HDRPresetsDockWidget::UpdateAllMoveButtons()
{
    const int count = m_vPresetGroupBoxes.size();
    for (int i = 0; i < count; ++i)
    {
        const QString& category = m_vPresetGroupBoxes[i]->m_pPostProcessing->m_sCategory;
        bool up = false;
        bool down = false;
        for (int j = 0; j < i && !up; ++j)
            up = m_vPresetGroupBoxes[j]->m_pPostProcessing->m_sCategory == category;
        for (int j = i + 1; j < count && !down; ++j)
            down = m_vPresetGroupBoxes[j]->m_pPostProcessing->m_sCategory == category;
        m_vPresetGroupBoxes[i]->UpdateMoveButtons(up, down);
    }
}

// --- Selection -----------------------------------------------------------------------------------------

void HDRPresetsDockWidget::labelClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    emit updatePostProcessing(pPresetGroupBox->m_pPostProcessing, pPresetGroupBox);
}

// Selects a tile from code. Unlike the slot for a tile's click, it clears the old marks before the
// request goes out and sets the new one afterwards.
void HDRPresetsDockWidget::LabelClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    resetLabelHighlights();
    emit updatePostProcessing(pPresetGroupBox->m_pPostProcessing, pPresetGroupBox);
    pPresetGroupBox->SetLabelHighlight(true);
}

void HDRPresetsDockWidget::resetLabelHighlights()
{
    // Only marked labels change: restyling every label on every selection made runs over many
    // presets (the variants browser selects each in turn) quadratic in the gallery's size.
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->IsLabelHighlighted())
            tile->SetLabelHighlight(false);
}

// CreateAllPreviews marks the tiles that have this flag, so it has to be cleared before another
// tile is selected.
void HDRPresetsDockWidget::resetCalculatedStates()
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->m_bCalculated = false;
}

void HDRPresetsDockWidget::SelectFirstVisiblePreset()
{
    // Switched off while createNewPresetFromFilePath changes the filter, because the new preset is
    // to be selected instead.
    if (!m_bSelectFirstVisible)
        return;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        if (!tile->m_bVisibleState)
            continue;
        resetCalculatedStates();
        resetLabelHighlights();
        tile->SetLabelHighlight(true);
        // A direct call reaches only this slot. The clearing of marks that follows a tile's own
        // signal does not run, so the mark set above stays.
        labelClicked(tile);
        ScrollToActivePreset();
        return;
    }
}

// Brings the first visible marked tile into view, or the first tile of the gallery when there is
// none, with a margin of 50 pixels.
void HDRPresetsDockWidget::ScrollToActivePreset()
{
    if (m_vPresetGroupBoxes.isEmpty())
        return;
    HDRPresetGroupBox* target = m_vPresetGroupBoxes.first();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->m_bVisibleState && tile->IsLabelHighlighted())
        {
            target = tile;
            break;
        }
    m_pScrollArea->ensureWidgetVisible(target, 50, 50);
}

void HDRPresetsDockWidget::ScrollToEnd()
{
    m_pScrollArea->horizontalScrollBar()->setValue(m_pScrollArea->horizontalScrollBar()->maximum());
    m_pScrollArea->verticalScrollBar()->setValue(m_pScrollArea->verticalScrollBar()->maximum());
}

void HDRPresetsDockWidget::createNewPresetFromFilePath(QString FilePath)
{
    HDRPresetGroupBox* tile = CreateHDRPresetGroupBox(FilePath);
    // Must precede the click below: the user filter may have been disabled for lack of presets,
    // and Qt ignores click() on a disabled button.
    EnableFilterButtons();
    if (m_vFilterButtons[eFilterAll]->isChecked() || m_vFilterButtons[eFilterUser]->isChecked())
    {
        // The filter already covers user presets, and a new tile starts with its visible flag set,
        // so placing it is enough.
        ReLayout();
    }
    else
    {
        // The click runs filterButtonClicked at once, which would otherwise select and render the
        // first user preset. The flag is set back directly after it.
        m_bSelectFirstVisible = false;
        m_vFilterButtons[eFilterUser]->click();
        m_bSelectFirstVisible = true;
    }
    // Selects the new preset through the tile, without the safety question. The tile was appended
    // last, so scrolling to the end brings it into view.
    tile->reloadClicked(true, false);
    ScrollToEnd();
}

// --- Preview schedule ----------------------------------------------------------------------------------

void HDRPresetsDockWidget::RestartPreviews(bool onlyWhenShown)
{
    // A caller can skip the work for a gallery that is not on screen.
    if (!onlyWhenShown || isVisible())
        CreateAllPreviews(true);
}

// Starts a new round of pictures. With bDelayed the selected preset gets its picture and the main
// view at once and the timer serves the rest; without it all pictures are requested before the
// method returns.
void HDRPresetsDockWidget::CreateAllPreviews(bool bDelayed)
{
    ++m_iCreateAllPreviewsCalls;
    // The old round must be stopped before the flags are reset, so that no tick works on a mix of
    // both.
    StopAllPreviews();
    if (m_vPresetGroupBoxes.isEmpty())
        return;
    bool any = false;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->m_bCalculated)
        {
            tile->SetLabelHighlight(true);
            any = true;
        }
    // No tile is marked as calculated, so the first visible one takes the mark.
    if (!any)
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (tile->m_bVisibleState)
            {
                tile->SetLabelHighlight(true);
                break;
            }
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->m_bPreviewCalculated = false;
    // The last marked tile wins, and without a mark the first tile is used, so selected is never
    // null here.
    HDRPresetGroupBox* selected = m_vPresetGroupBoxes.first();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->IsLabelHighlighted())
            selected = tile;

    if (!bDelayed)
    {
        // Every picture at once, the selected one first, then the main view; no timer.
        emit updatePostProcessing(selected->m_pPostProcessing, selected, true);
        selected->m_bPreviewCalculated = true;
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (!tile->m_bPreviewCalculated)
            {
                emit updatePostProcessing(tile->m_pPostProcessing, tile, true);
                tile->m_bPreviewCalculated = true;
            }
        emit updatePostProcessing(selected->m_pPostProcessing, selected, false);
    }
    else
    {
        emit updatePostProcessing(selected->m_pPostProcessing, selected, true);
        selected->m_bPreviewCalculated = true;
        // The main view follows the small picture, so the tile is up to date before the larger
        // request goes out.
        emit updatePostProcessing(selected->m_pPostProcessing, selected, false);
        m_PreviewTimer.start(kPreviewInterval);
    }

    // A stored scroll position is applied once. The value -1 means that none is waiting.
    if (m_iScrollVerPos >= 0)
    {
        m_pScrollArea->verticalScrollBar()->setValue(m_iScrollVerPos);
        m_iScrollVerPos = -1;
    }
    if (m_iScrollHorPos >= 0)
    {
        m_pScrollArea->horizontalScrollBar()->setValue(m_iScrollHorPos);
        m_iScrollHorPos = -1;
    }
}

void HDRPresetsDockWidget::createOnePreview()
{
    ++m_iPreviewsInProgress;
    // Lowers the counter on every way out, the early returns included. StopAllPreviews waits for
    // it to reach zero.
    struct SLeave
    {
        int& count;
        ~SLeave() { --count; }
    } leave{m_iPreviewsInProgress};

    // A hidden gallery or a missing series stops nothing: the timer goes on, and the previews
    // continue when both are back.
    if (!isVisible() || !Series())
        return;
    // The engine is held (a merge rewriting the buffers the tiles read, a batch render) or the tiles
    // asked last are still rendering: the tick asks for nothing and the next one carries on.
    if (MP::EngineLockedHere() || (m_pDocument && m_pDocument->TileRendersPending() > 0))
        return;
    {
        // The lock is a probe. It is released at the end of the block, before a tile is requested.
        const MP::EngineTryLock free;
        if (!free.ownsLock())
            return;
    }
    // The key stays empty when the filter shows all presets, and the first pass then takes tiles
    // of every category.
    QString key;
    for (int i = eFilterUser; i < m_vFilterButtons.size(); ++i)
        if (m_vFilterButtons[i]->isChecked())
        {
            key = m_vFilterButtons[i]->m_sCategory;
            break;
        }
    auto renderFirst = [this](const QString& category, bool anyCategory)
    {
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        {
            if (tile->m_bPreviewCalculated)
                continue;
            if (!anyCategory && tile->m_pPostProcessing->m_sCategory != category)
                continue;
            // Set before the signal, so that the second pass of the same tick does not pick this
            // tile again.
            tile->m_bPreviewCalculated = true;
            emit previewRequested(tile);
            // Starting a running timer begins its interval anew, so the next tick counts from this
            // request.
            m_PreviewTimer.start(kPreviewInterval);
            return;
        }
    };
    // The first pass prefers the category on screen, the second takes the next open tile of any
    // category. A tick can thus request two pictures, and tiles hidden by the filter are served as
    // well.
    renderFirst(key, key.isEmpty());
    renderFirst(QString(), true);
}

// The timer runs on after the last picture was requested, so its state alone does not tell.
// Pending means that a tile is still to be requested; pictures requested but not yet rendered do
// not count.
bool HDRPresetsDockWidget::PreviewsPending() const
{
    if (!isVisible() || !Series() || !m_PreviewTimer.isActive())
        return false;
    for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (!tile->m_bPreviewCalculated)
            return true;
    return false;
}

void HDRPresetsDockWidget::StopAllPreviews()
{
    ++m_iStopAllPreviewsCalls;
    const double start = GUI::CKitClock::Now();
    // Stopped before the wait, so that no new tick is due while the counter runs down.
    m_PreviewTimer.stop();
    while (m_iPreviewsInProgress > 0 && GUI::CKitClock::Now() - start < kStopWaitMs)
    {
    }
}

// Empties the pictures but leaves the tiles' flags alone. A tile already served is not requested
// again until CreateAllPreviews resets its flag.
void HDRPresetsDockWidget::ClearAllPreviews()
{
    m_PreviewTimer.stop();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->ClearLabel();
}
