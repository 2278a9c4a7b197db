// The post-processing dock's construction: the timed steps, the mode row, the catalogue sections with
// their category buttons, the stack group and the look panels' members with their start values.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "docks/postprocessing/_QListWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRCollapsible.h"
#include "kit/HDRSlider.h"

using namespace PostProcessingDockParts;

// Builds the dock in a fixed order, because later steps use what earlier ones create.
// InitializeFilterStack hides category buttons made by InitializeTonemappingPostprocessList,
// FoldLookPanels wraps group boxes that must already exist, and the code after it works on the
// parameter stack and the filled lists. A step that moves has to stay behind the creation of every
// widget it touches.
HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                                         Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    // The cast gives null when there is no parent or the parent does not implement the host
    // interface, so the click handlers below test m_pHost before using it.
    m_pHost = dynamic_cast<IPostProcessingDockHost*>(parent);
    double stamp = MP_UI_GetActualTime();
    m_KernelList.clear();
    m_TypeList.clear();
    // The length is written out, so the buffer must keep at least 256 floats.
    std::fill(m_afGeometryBuffer, m_afGeometryBuffer + 256, 0.0f);
    // Each scene's first four values start at 1, unlike the geometry buffer's zeros.
    for (auto& scene : m_afStructureRecoverValues)
        std::fill(scene, scene + 4, 1.0f);
    m_pContentLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // SetFixedSize ties the content widget to the layout's size hint: it grows and shrinks as
    // sections are shown, hidden or folded, and cannot be resized by other means.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(19);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);
    // Set ahead of the Initialize steps, so code they run can already reach the dock through the
    // global, though most of its widgets do not exist yet.
    g_pHDRPostProcessingDockWidget = this;
    for (SOptimizeAspect& aspect : m_aOptimizeAspects)
        aspect.fOptimal = 0.5f;
    TimingLine(stamp, "ClearData");

    for (SOptimizeAspect& aspect : m_aOptimizeAspects)
        aspect.fTrend = aspect.fStoredTrend;
    TimingLine(stamp, "SetupOptimizerTrends");

    InitializeEditingMode();
    TimingLine(stamp, "InitializeEditingMode");
    InitializeExportArea();
    TimingLine(stamp, "InitializeExportArea");
    InitializeHDRAlgorithmArea();
    TimingLine(stamp, "InitializeHDRAlgorithmArea");
    TimingLine(stamp, "InitializeExpertInfoArea");
    // Has to come before InitializeFilterStack, which hides the nine category buttons created
    // here.
    InitializeTonemappingPostprocessList(parent);
    TimingLine(stamp, "InitializeTonemappingPostprocessList");
    InitializeGreyConversion();
    TimingLine(stamp, "InitializeGreyConversion");
    InitializeFilmtypes();
    TimingLine(stamp, "InitializeFilmtypes");
    InitializeMultipleTonemapping();
    TimingLine(stamp, "InitializeMultipleTonemapping");
    InitializeStructureDetection();
    TimingLine(stamp, "InitializeStructureDetection");
    InitializeOptimizerArea();
    TimingLine(stamp, "InitializeOptimizerArea");
    InitializeColorTones();
    TimingLine(stamp, "InitializeColorTones");
    InitializeStencilPainter();
    TimingLine(stamp, "InitializeStencilPainter");
    InitializeWebAnimArea();
    TimingLine(stamp, "InitializeWebAnimArea");
    InitializeFilterStack(parent);
    // Runs after the steps above because it reads the title of each look panel without a null
    // test.
    FoldLookPanels();
    TimingLine(stamp, "InitializeFilterStack");

    AddBuiltInDescription();
    TimingLine(stamp, "AddEffectsToStackedWidget");
    AddAddonDescriptions();
    TimingLine(stamp, "Addons AddEffectsToStackedWidget");
    // The release store publishes the descriptions added above: a thread that reads true with an
    // acquire load also sees everything written before this line. Anything that adds to the
    // catalogue during construction belongs above it.
    m_bCatalogueComplete.store(true, std::memory_order_release);
    // The page on top has its widgets; any other gets them when it comes on top.
    BuildParameterPage(m_pParameterStackedWidget->currentIndex());
    // Connected only after the direct call above, so page changes during construction build
    // nothing. With an empty stack that direct call passes -1 as the index.
    connect(m_pParameterStackedWidget, &QStackedWidget::currentChanged, this,
            &HDRPostProcessingDockWidget::BuildParameterPage);

    // Must precede the height calculation below, which counts the tonemapping list's rows.
    AddEffectsToListWidgets();
    TimingLine(stamp, "AddEffectsToListWidgets");
    TimingLine(stamp, "RecalcExpertInfoArea");
    updateListHeader();
    TimingLine(stamp, "updateListHeader");
    // Allows 18 pixels a row less 3, but at least 69, which is the height of four rows: 4 * 18 - 3
    // = 69. Two rows still get 69, six get 105. The height is computed once here and does not
    // follow rows added later.
    m_pTonemappingListWidget->setFixedHeight(std::max(18 * m_pTonemappingListWidget->count() - 3, 69));

    SetDynamicStyleSheets();
    TimingLine(stamp, "SetDynamicStyleSheets");
    ResetAllFilterButtons();
    TimingLine(stamp, "ResetAllFilterButtons");
    // Comes last, when the sections, panels and lists it may have to deal with have all been
    // created.
    SetupDockWidgetByMode();
    TimingLine(stamp, "SetupDockWidgetByMode");
}

// Frees only what Qt's parent-child cleanup does not reach. The dock's child widgets are still
// alive while this body runs, so items sitting in a list are valid to query and are deleted later
// by that list. m_aOperatorListItems must therefore hold no pointer to an item already deleted,
// since listWidget() is called on each one.
HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget()
{
    // Another dock built later takes over the global; in that case it has to stay untouched.
    if (g_pHDRPostProcessingDockWidget == this)
        g_pHDRPostProcessingDockWidget = nullptr;
    // The category row is in no widget: it is the dock's own.
    delete m_pFilterButtonLayout;
    // Items no list has taken are the catalogue's own.
    for (QListWidgetItem* item : m_aOperatorListItems)
        if (!item->listWidget())
            delete item;
}

// The host is looked up at click time, not when connecting, so a dock without a host can still
// wire its buttons. Passing the dock as context ends the connection when the dock is destroyed.
void HDRPostProcessingDockWidget::ConnectHighlight(QPushButton* button)
{
    connect(button, &QPushButton::clicked, this,
            [this]
            {
                if (m_pHost)
                    m_pHost->highlightPostProcessingDockWidget();
            });
}

// Creates the two mode buttons with finishing mode switched on. They are in no exclusive group, so
// Qt does not release one when the other is pressed; both clicks go to modeButtonClicked.
void HDRPostProcessingDockWidget::InitializeEditingMode()
{
    auto* row = new QHBoxLayout();
    m_pContentLayout->addLayout(row);
    m_pFinishModeButton = new QPushButton(this);
    row->addWidget(m_pFinishModeButton);
    m_pFinishModeButton->setText(Tr("Finalisieren"));
    // Has to precede setChecked, which Qt ignores on a button that is not checkable.
    m_pFinishModeButton->setCheckable(true);
    m_pFinishModeButton->setChecked(true);
    m_pFinishModeButton->setToolTip(ToolTip(Tr("tooltip Finalisieren Button")));
    // The clicked signal is not emitted by setChecked, so code can set the button state without
    // running modeButtonClicked.
    connect(m_pFinishModeButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::modeButtonClicked);
    m_pExpertModeButton = new QPushButton(this);
    m_pExpertModeButton->setObjectName(QStringLiteral("m_pExpertModeButton"));
    row->addWidget(m_pExpertModeButton);
    m_pExpertModeButton->setText(Tr("Experte"));
    m_pExpertModeButton->setCheckable(true);
    m_pExpertModeButton->setChecked(false);
    m_pExpertModeButton->setToolTip(ToolTip(Tr("tooltip Expertenmodus Button")));
    connect(m_pExpertModeButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::modeButtonClicked);
}

// Maps a section number to its panel and gives null outside 0 to kLookSections - 1. The table is
// rebuilt from the members on each call, so the answer depends on whether the panel has been
// created yet.
QGroupBox* HDRPostProcessingDockWidget::LookPanel(int section) const
{
    // The order defines the section numbers, which also index m_apLookCollapsibles. Raising
    // kLookSections needs a new entry here: unlisted slots are null, and FoldLookPanels uses the
    // panels unchecked.
    QGroupBox* const panels[kLookSections] = {m_pGreyScaleGroupBox, m_pFilmTypeGroupBox,  m_pLightEffectGroupBox,
                                              m_pStructureGroupBox, m_pOptimizerGroupBox, m_pStencilGroupBox};
    return section >= 0 && section < kLookSections ? panels[section] : nullptr;
}

// Puts each look panel inside a collapsible section that takes the panel's old place in the
// content layout, so the order of the dock stays as the Initialize steps laid it out.
void HDRPostProcessingDockWidget::FoldLookPanels()
{
    for (int section = 0; section < kLookSections; ++section)
    {
        QGroupBox* panel = LookPanel(section);
        auto* collapsible = new HDRCollapsible(this);
        collapsible->SetHeader(panel->title());
        collapsible->setMaximumWidth(285);
        // The panels' titles are longer than the catalogue sections': the header's width.
        collapsible->m_pTitleLabel->setFixedWidth(230);
        // The section's header names the panel: the box inside draws neither frame nor title.
        panel->setObjectName(QStringLiteral("lookPanel"));
        // The selector uses the object name, so group boxes nested inside the panel keep their
        // look unless they carry the same name. The title text itself remains set and is only made
        // invisible.
        panel->setStyleSheet(QStringLiteral("QGroupBox#lookPanel { border: none; margin-top: 0px; padding-top: 0px; }"
                                            " QGroupBox#lookPanel::title { color: transparent; height: 0px; }"));
        // The index must be read before the panel is removed. A panel at 4 leaves, its successor
        // slips from 5 to 4, and inserting at 4 pushes it back to 5. For a panel not directly in
        // this layout indexOf gives -1, and the insert then appends at the end.
        const int at = m_pContentLayout->indexOf(panel);
        m_pContentLayout->removeWidget(panel);
        m_pContentLayout->insertWidget(at, collapsible);
        collapsible->AddWidget(panel, true, true);
        collapsible->Collapse(false);
        collapsible->hide();
        // Stored under the same number LookPanel uses, so section and panel can be found together.
        m_apLookCollapsibles[section] = collapsible;
    }
}

// Builds the two catalogue sections, both hidden at first. In either list a double click and the
// context menu's add entry end in addNewOperator.
void HDRPostProcessingDockWidget::InitializeTonemappingPostprocessList(QWidget*)
{
    m_pTonemappingCollapsible = new HDRCollapsible(this);
    m_pTonemappingCollapsible->SetHeader(Tr("Tonemapping"));
    m_pContentLayout->addWidget(m_pTonemappingCollapsible);
    m_pTonemappingListWidget = new HDRTonemappingListWidget(m_pTonemappingCollapsible);
    m_pTonemappingCollapsible->AddWidget(m_pTonemappingListWidget, true, true);
    connect(m_pTonemappingListWidget, &QListWidget::itemDoubleClicked, this,
            &HDRPostProcessingDockWidget::addNewOperator);
    connect(m_pTonemappingListWidget, &HDRTonemappingListWidget::contextItemAdd, this,
            &HDRPostProcessingDockWidget::addNewOperator);
    m_pTonemappingCollapsible->hide();

    m_pPostProcessCollapsible = new HDRCollapsible(this);
    m_pPostProcessCollapsible->SetHeader(Tr("Post-Processing Filter"));
    m_pContentLayout->addWidget(m_pPostProcessCollapsible);
    // This layout is given no parent and joins no other layout, so it does not adopt its buttons;
    // they get the dock as parent instead, and the destructor deletes the layout itself.
    m_pFilterButtonLayout = new QHBoxLayout();
    removeFilterButtonMargins();
    // One row of the table below: where to store the button, its tooltip source text and whether
    // it stays pressed.
    struct SButton
    {
        // Address of the dock's member, so the loop can write the new button straight into it.
        QPushButton** member;
        // Untranslated text: QT_TRANSLATE_NOOP only marks the literal for the translation tools,
        // and Tr looks it up when the loop runs.
        const char* text;
        bool checkable;
    };
    // The seven categories are checkable and hold a state; the first and last entries are plain
    // commands that act on a click.
    const SButton buttons[9] = {
        {&m_pFilterAllButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle aktivieren"), false},
        {&m_pFilterEnhanceButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Kantenfilter"), true},
        {&m_pFilterGeometryButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Geometriefilter"), true},
        {&m_pFilterExposureButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Belichtungsfilter"),
         true},
        {&m_pFilterColorizeButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbfilter"), true},
        {&m_pFilterSmoothButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Glättungsfilter"), true},
        {&m_pFilterArtisticButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "künstlerische Filter"),
         true},
        {&m_pFilterPanoramaButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Panorama"), true},
        {&m_pFilterNoneButton, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "alle deaktivieren"), false}};
    for (const SButton& b : buttons)
    {
        auto* button = new QPushButton(this);
        button->setToolTip(ToolTip(Tr(b.text)));
        button->setCheckable(b.checkable);
        m_pFilterButtonLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::filterButtonClicked);
        // Connected second, so on a click the highlight follows filterButtonClicked: Qt calls
        // slots in the order they were connected.
        ConnectHighlight(button);
        *b.member = button;
    }
    m_pPostProcessListWidget = new HDRPostProcessListWidget(m_pPostProcessCollapsible, this);
    m_pPostProcessCollapsible->AddWidget(m_pPostProcessListWidget, true, true);
    connect(m_pPostProcessListWidget, &QListWidget::itemDoubleClicked, this,
            &HDRPostProcessingDockWidget::addNewOperator);
    // The signal is named through HDRTonemappingListWidget, from which the post-processing list
    // inherits it.
    connect(m_pPostProcessListWidget, &HDRTonemappingListWidget::contextItemAdd, this,
            &HDRPostProcessingDockWidget::addNewOperator);
    m_pPostProcessCollapsible->hide();
}

// Builds the stack of chosen filters and, below it, the pages for their parameters. It also hides
// the category row, so that row's buttons must exist by now.
void HDRPostProcessingDockWidget::InitializeFilterStack(QWidget*)
{
    m_pChosenFilterGroupBox = new QGroupBox(Tr("gewählte Filter"), this);
    m_pChosenFilterGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pChosenFilterGroupBox);
    auto* layout = new QVBoxLayout(m_pChosenFilterGroupBox);
    layout->setContentsMargins(11, 5, 11, 11);
    layout->setSpacing(3);
    m_pChosenFilterGroupBox->setToolTip(ToolTip(Tr("tooltip gewählte Filter groupBox")));

    // Makes a hidden button that is in no layout. It serves as the target for the list's context
    // menu signals, which trigger it through click().
    const auto stackButton = [this](const char* icon)
    {
        auto* button = new QPushButton(this);
        button->setCheckable(false);
        button->setFixedSize(18, 18);
        button->setIcon(QIcon::fromTheme(QLatin1String(icon)));
        button->hide();
        connect(button, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::choosenFilterButtonClicked);
        ConnectHighlight(button);
        return button;
    };
    m_pStackAllActiveButton = stackButton("StacklistAllActive");
    m_pStackUpToThisButton = stackButton("StacklistUptothis");
    m_pStackOnlyThisButton = stackButton("StacklistOnlythis");
    m_pStackAllInactiveButton = stackButton("StacklistAllInActive");

    m_pChosenFilterListWidget = new _QListWidget(m_pChosenFilterGroupBox);
    layout->addWidget(m_pChosenFilterListWidget);
    m_iMaxChosenFilterRows = 200;
    m_pChosenFilterListWidget->setFixedHeight(4182);
    // The box is at most 285 wide and its margins take 11 on each side, which leaves no more than
    // 263 for this 256. Widening the list means raising the box's maximum too.
    m_pChosenFilterListWidget->setFixedWidth(256);
    m_pChosenFilterListWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pChosenFilterListWidget->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // Rows cannot be dragged, so the user cannot reorder the stack with the mouse.
    m_pChosenFilterListWidget->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pChosenFilterListWidget->setDragEnabled(false);
    // Several rows can be selected for "only the selected filters on".
    m_pChosenFilterListWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);

    _QListWidget* list = m_pChosenFilterListWidget;
    // itemChanged also fires when code alters a row's text or check state, so such code must block
    // the list's signals or expect operatorItemChanged to run.
    connect(list, &QListWidget::itemChanged, this, &HDRPostProcessingDockWidget::operatorItemChanged);
    // Also fires for changes made by code, and passes -1 when no row is current.
    connect(list, &QListWidget::currentRowChanged, this, &HDRPostProcessingDockWidget::selectOperator);
    connect(list, &_QListWidget::itemContextResetClicked, this, &HDRPostProcessingDockWidget::resetOperator);
    connect(list, &QListWidget::itemDoubleClicked, this, &HDRPostProcessingDockWidget::removeOperator);
    // click() works on a hidden button but does nothing on a disabled one, so disabling a stack
    // button also switches off its menu entry.
    connect(list, &_QListWidget::contextFilterAllActivate, m_pStackAllActiveButton, &QPushButton::click);
    connect(list, &_QListWidget::contextFilterAllToggle, m_pStackUpToThisButton, &QPushButton::click);
    connect(list, &_QListWidget::contextFilterAllSingle, m_pStackOnlyThisButton, &QPushButton::click);
    connect(list, &_QListWidget::contextFilterAllDeactivate, m_pStackAllInactiveButton, &QPushButton::click);
    connect(list, &QListWidget::itemClicked, this,
            [this]
            {
                if (m_pHost)
                    m_pHost->highlightPostProcessingDockWidget();
            });
    connect(list, &QListWidget::itemEntered, this, &HDRPostProcessingDockWidget::listItemEntered);
    // Without mouse tracking itemEntered would come only while a mouse button is held, and
    // listItemEntered would miss plain hovering.
    list->setAttribute(Qt::WA_MouseTracking);
    list->setMouseTracking(true);

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pPanoramaModeCheckBox = new QCheckBox(Tr("360 Grad Panorama mode"), m_pChosenFilterGroupBox);
    m_pPanoramaModeCheckBox->setToolTip(ToolTip(Tr("tooltip 360 Grad Panorama mode")));
    row->addWidget(m_pPanoramaModeCheckBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // Reacts to the user only: setting the box from code with setChecked does not call
    // panoramaModeClicked.
    connect(m_pPanoramaModeCheckBox, &QCheckBox::clicked, this,
            &HDRPostProcessingDockWidget::panoramaModeClicked);
    m_pRadiusDisplayButton = new QPushButton(m_pChosenFilterGroupBox);
    m_pRadiusDisplayButton->setIcon(QIcon::fromTheme(QStringLiteral("RadiusDisplay")));
    m_pRadiusDisplayButton->setToolTip(ToolTip(Tr("Tooltip Radiusanzeige ein/aus")));
    m_pRadiusDisplayButton->setCheckable(true);
    m_pRadiusDisplayButton->setChecked(false);
    m_pRadiusDisplayButton->setFixedSize(18, 18);
    m_pRadiusDisplayButton->setEnabled(true);
    row->addWidget(m_pRadiusDisplayButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_pRadiusDisplayButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::radiusDisplayClicked);
    // Starts hidden though enabled and wired, so showing it is enough to make it usable.
    m_pRadiusDisplayButton->hide();

    // The catalogue's category row is never shown.
    for (QPushButton* button : {m_pFilterAllButton, m_pFilterEnhanceButton, m_pFilterGeometryButton,
                                m_pFilterExposureButton, m_pFilterColorizeButton, m_pFilterSmoothButton,
                                m_pFilterArtisticButton, m_pFilterPanoramaButton, m_pFilterNoneButton})
        button->hide();

    // The layout's spacing is 19; the negative spacer takes 14 back, leaving about 5 between the
    // box and the parameter pages.
    m_pContentLayout->addSpacing(-14);
    // Starts without pages. The constructor reads its current index and connects to it afterwards,
    // so it must be created in this step.
    m_pParameterStackedWidget = new QStackedWidget(this);
    m_pContentLayout->addWidget(m_pParameterStackedWidget);
}
