/*
 * Builds the batch dialog, which also serves as a bracket browser, and manages it from showing to
 * closing. showEvent stores the state of the docks it borrows, resets the controls and sets up the
 * preview inputs; closeEvent and done put that state back. A merge preset chosen here goes into
 * the merge dock, and TakePreviewInputs reads the dock's settings back into m_PreviewInputs.
 * Folder edits and lists react to changes made by code as well as by the user, check boxes only to
 * clicks, so code that sets a check box has to do the follow-up itself. Static members carry the
 * hover picture and the cut image between rows.
 */
#include "windows/batch/HDRBatchWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <algorithm>

#include "batch/CBatchFiles.h"
#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "services/CDialogAnswerer.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "settings/CDocumentSettings.h"
#include "theme/HDRTheme.h"
#include "theme/HDRThemeSettings.h"
#include "windows/batch/HDRBatchExposureWidget.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "batch/CBatchRun.h"
#include "kit/HDRProgressThread.h"

// Static, so the rows reach these without a pointer to the window. They serve one window at a
// time: the constructor of a second one would take over the hover label.
QLabel* HDRBatchWindow::s_pPreviewLabel = nullptr;
HDRExposureLabel* HDRBatchWindow::s_pCurrentExposureLabel = nullptr;
unsigned HDRBatchWindow::s_uiCurrentPPPresetIdx = 0;
// While this is 0, the rows add the file extension to their titles.
unsigned HDRBatchWindow::s_uiNumExposuresPerSeries = 0;
unsigned HDRBatchWindow::s_uiNumExposureSeries = 0;
bool HDRBatchWindow::s_bContextMenuOpen = false;
// The row and the thumbnail of a cut image; a row offers paste only while both are set and the cut
// came from a different row.
HDRBatchExposureWidget* HDRBatchWindow::s_pCurrentlyCutBatchExposure = nullptr;
HDRExposureLabel* HDRBatchWindow::s_pCurrentlyCutExposureLabel = nullptr;

namespace HDRBatchWindowParts
{
QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// A row of a source or output group: a label of 125 pixels (" " when none), then the controls.
QHBoxLayout* Row(QVBoxLayout* group, QWidget* parent, const QString& label, QLabel** labelOut = nullptr)
{
    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft);
    auto* l = new QLabel(label.isEmpty() ? QStringLiteral(" ") : label, parent);
    l->setFixedWidth(125);
    row->addWidget(l);
    group->addLayout(row);
    if (labelOut)
        *labelOut = l;
    return row;
}

// The series list's height at construction: by the primary screen.
int InitialListHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A primary screen at least 900 high gives 405; a lower one, or none at all, gives 315.
    return screen && screen->geometry().height() >= 900 ? 405 : 315;
}
} // namespace HDRBatchWindowParts

using namespace HDRBatchWindowParts;

// Creates the widgets from top to bottom. Both docks may be null, which leaves the merge preset
// list empty here and makes the later methods skip or replace what they would take from them.
HDRBatchWindow::HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock, HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent), m_pOperatorDock(operatorDock), m_pPresetsDock(presetsDock)
{
    setObjectName(QStringLiteral("batch_window"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("batch"), QIcon()));
    setWindowTitle(tr("Stapelverarbeitung"));
    setMouseTracking(true);
    m_strSeriesTitle = tr("Belichtungsreihen");

    auto* main = new QVBoxLayout();
    main->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    main->setSpacing(8);
    m_pMainLayout->addLayout(main);

    auto* top = new QHBoxLayout();
    main->addLayout(top);
    m_pSourceGroupBox = new QGroupBox(tr("Quelldaten"), this);
    m_pOutputGroupBox = new QGroupBox(tr("Ausgabedaten"), this);
    top->addWidget(m_pSourceGroupBox);
    top->addWidget(m_pOutputGroupBox);
    auto* source = new QVBoxLayout(m_pSourceGroupBox);
    source->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    source->setSpacing(0);
    auto* output = new QVBoxLayout(m_pOutputGroupBox);
    output->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    output->setSpacing(0);

    // Both folder rows report to pathChanged. textChanged also fires for setText, so a folder
    // entered by code is handled like a typed one.
    const auto folderRow = [this](QVBoxLayout* group, const QString& label, GUI::QLineEditExt** edit, QPushButton** button,
                                  const char* editName, const char* buttonName, const QString& tip)
    {
        QHBoxLayout* row = Row(group, this, label);
        *edit = new GUI::QLineEditExt(this);
        (*edit)->setObjectName(QLatin1String(editName));
        (*edit)->setFixedWidth(200);
        row->addWidget(*edit);
        row->addSpacing(8);
        *button = new QPushButton(QStringLiteral("..."), this);
        (*button)->setObjectName(QLatin1String(buttonName));
        (*button)->setFixedSize(64, 24);
        (*button)->setToolTip(ToolTip(tip));
        row->addWidget(*button);
        connect(*edit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
    };
    folderRow(source, tr("Quellordner:"), &m_pSourceLineEdit, &m_pSourceButton, "m_pSourceLineEdit",
              "m_pSourceButton", tr("Tooltip Quellpfad auswählen"));
    connect(m_pSourceButton, &QPushButton::clicked, this, &HDRBatchWindow::selectSource);

    QHBoxLayout* row = Row(source, this, tr("Zuordnung:"));
    m_pMatchModeComboBox = new GUI::CComboBox(this);
    m_pMatchModeComboBox->setObjectName(QStringLiteral("m_pMatchModeComboBox"));
    m_pMatchModeComboBox->setFixedWidth(200);
    m_pMatchModeComboBox->setToolTip(ToolTip(tr("Zuordnungsverfahren wählen")));
    m_pMatchModeComboBox->addItem(tr("Automatische Zuordnung"), 0);
    m_pMatchModeComboBox->addItem(tr("Einzelbilder"), 1);
    // The item data is the number of images per group, with 0 for automatic and 1 for single
    // images. As those two come first, index and data agree: 5 images sit at index 5.
    for (int n = 2; n <= 9; ++n)
        m_pMatchModeComboBox->addItem(tr("%1-Bilder Gruppierung").arg(n), n);
    row->addWidget(m_pMatchModeComboBox);
    connect(m_pMatchModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDRBatchWindow::matchModeSelected);

    row = Row(source, this, QString());
    m_pRecursiveCheckBox = new QCheckBox(tr("Unterverzeichnisse einbeziehen"), this);
    m_pRecursiveCheckBox->setObjectName(QStringLiteral("m_pRecursiveCheckBox"));
    m_pRecursiveCheckBox->setToolTip(ToolTip(tr("Checkbox rekursiv")));
    row->addWidget(m_pRecursiveCheckBox);
    // clicked is not emitted by setChecked, so defaultClicked can clear this box without running
    // the slot.
    connect(m_pRecursiveCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::recursiveClicked);

    folderRow(output, tr("Zielordner:"), &m_pTargetLineEdit, &m_pTargetButton, "m_pTargetLineEdit", "m_pTargetButton",
              tr("Tooltip Ausgabepfad auswählen"));
    connect(m_pTargetButton, &QPushButton::clicked, this, &HDRBatchWindow::selectTarget);

    row = Row(output, this, tr("Zielformat:"), &m_pFormatLabel);
    m_pFormatComboBox = new GUI::CComboBox(this);
    m_pFormatComboBox->setObjectName(QStringLiteral("m_pFormatComboBox"));
    // Up to the end of the "..." buttons above: the longest format name fits in every language.
    m_pFormatComboBox->setFixedWidth(200 + 8 + 64);
    m_pFormatComboBox->setToolTip(ToolTip(tr("Speicherformat wählen")));
    row->addWidget(m_pFormatComboBox);
    FillFormatComboBox();

    // The resort rows: the check box (never shown) and the mask rows it would show.
    row = Row(output, this, QString());
    m_pResortOnlyCheckBox = new QCheckBox(tr("Dateien auf Festplatte umsortieren"), this);
    m_pResortOnlyCheckBox->setToolTip(ToolTip(tr("tooltip Dateien auf Festplatte umsortieren")));
    m_pResortOnlyCheckBox->setObjectName(QStringLiteral("m_pResortOnlyCheckBox"));
    row->addWidget(m_pResortOnlyCheckBox);
    connect(m_pResortOnlyCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::resortOnlyClicked);
    // One container for the mask edit and its options, so SetResortOptionsVisible can show or hide
    // them with a single call.
    m_pResortRows = new QWidget(this);
    m_pResortRows->setObjectName(QStringLiteral("m_pResortRows"));
    // The selector names this one widget, so the transparent background is not passed on to the
    // controls inside it.
    m_pResortRows->setStyleSheet(QStringLiteral("#m_pResortRows { background: transparent; }"));
    auto* resort = new QVBoxLayout(m_pResortRows);
    resort->setContentsMargins(0, 0, 0, 0);
    resort->setSpacing(0);
    row = Row(resort, m_pResortRows, tr("Namensmaske:"), &m_pResortMaskLabel);
    m_pResortMaskLineEdit = new GUI::QLineEditExt(m_pResortRows);
    m_pResortMaskLineEdit->setObjectName(QStringLiteral("m_pResortMaskLineEdit"));
    m_pResortMaskLineEdit->setFixedWidth(200);
    m_pResortMaskLineEdit->setToolTip(ToolTip(tr("tooltip Namensmaske LineEdit")));
    row->addWidget(m_pResortMaskLineEdit);
    m_pResortMaskResetButton = new QPushButton(QIcon::fromTheme(QStringLiteral("BatchMaskReset"), QIcon()), QString(), m_pResortRows);
    m_pResortMaskResetButton->setFlat(true);
    m_pResortMaskResetButton->setFixedSize(18, 18);
    m_pResortMaskResetButton->setToolTip(ToolTip(tr("Tooltip RenameMask Reset Button")));
    row->addWidget(m_pResortMaskResetButton);
    m_pResortMaskDefaultButton =
        new QPushButton(QIcon::fromTheme(QStringLiteral("BatchMaskDefault"), QIcon()), QString(), m_pResortRows);
    m_pResortMaskDefaultButton->setFlat(true);
    m_pResortMaskDefaultButton->setFixedSize(18, 18);
    m_pResortMaskDefaultButton->setToolTip(ToolTip(tr("Tooltip RenameMask Default Button")));
    row->addWidget(m_pResortMaskDefaultButton);
    m_pResortMaskResetButton->setObjectName(QStringLiteral("m_pResortMaskResetButton"));
    m_pResortMaskDefaultButton->setObjectName(QStringLiteral("m_pResortMaskDefaultButton"));
    connect(m_pResortMaskLineEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::resortMaskLineEditTextChanged);
    connect(m_pResortMaskResetButton, &QPushButton::clicked, this, &HDRBatchWindow::resortMaskResetButtonClicked);
    connect(m_pResortMaskDefaultButton, &QPushButton::clicked, this, &HDRBatchWindow::resortMaskDefaultButtonClicked);
    row = Row(resort, m_pResortRows, QString());
    m_pDeleteOriginalsCheckBox = new QCheckBox(tr("Originaldateien löschen"), m_pResortRows);
    m_pDeleteOriginalsCheckBox->setObjectName(QStringLiteral("m_pDeleteOriginalsCheckBox"));
    m_pDeleteOriginalsCheckBox->setToolTip(ToolTip(tr("tooltip Originaldateien löschen")));
    row->addWidget(m_pDeleteOriginalsCheckBox);
    row = Row(resort, m_pResortRows, QString());
    m_pSubfolderPerSeriesCheckBox = new QCheckBox(tr("Unterverzeichnis pro Sequenz anlegen"), m_pResortRows);
    m_pSubfolderPerSeriesCheckBox->setObjectName(QStringLiteral("m_pSubfolderPerSeriesCheckBox"));
    m_pSubfolderPerSeriesCheckBox->setToolTip(ToolTip(tr("tooltip Unterverzeichnis anlegen")));
    m_pSubfolderPerSeriesCheckBox->setChecked(true);
    row->addWidget(m_pSubfolderPerSeriesCheckBox);
    output->addWidget(m_pResortRows);

    main->addSpacing(10);
    m_pProcessingGroupBox = new QGroupBox(tr("Verarbeitung"), this);
    main->addWidget(m_pProcessingGroupBox);
    auto* processing = new QVBoxLayout(m_pProcessingGroupBox);
    row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft);
    processing->addLayout(row);
    auto* hdrLabel = new QLabel(tr("HDR Voreinstellung:"), this);
    hdrLabel->setFixedWidth(125);
    row->addWidget(hdrLabel);
    m_pHDRPresetComboBox = new GUI::CComboBox(this);
    m_pHDRPresetComboBox->setObjectName(QStringLiteral("m_pHDRPresetComboBox"));
    // As wide as the format list: the merge presets' names run long in French.
    m_pHDRPresetComboBox->setFixedWidth(200 + 8 + 64);
    m_pHDRPresetComboBox->setMaxVisibleItems(15);
    m_pHDRPresetComboBox->setToolTip(ToolTip(tr("Batch HDR Preset")));
    // Copying starts at the dock's index 1, so positions differ by one: entry 3 of the dock is
    // entry 2 here. Later code therefore matches the two lists by text and never by index.
    if (m_pOperatorDock && m_pOperatorDock->m_pPresetsComboBox)
        for (int i = 1; i < m_pOperatorDock->m_pPresetsComboBox->count(); ++i)
            m_pHDRPresetComboBox->addItem(m_pOperatorDock->m_pPresetsComboBox->itemText(i));
    row->addWidget(m_pHDRPresetComboBox);
    m_pPPPresetLabel = new QLabel(tr("PP Voreinstellung:"), this);
    m_pPPPresetLabel->setFixedWidth(125);
    m_pPPPresetLabel->hide();
    row->addWidget(m_pPPPresetLabel);
    m_pPPPresetComboBox = new GUI::CComboBox(this);
    m_pPPPresetComboBox->setFixedWidth(200);
    m_pPPPresetComboBox->setMaxVisibleItems(15);
    m_pPPPresetComboBox->setToolTip(ToolTip(tr("Batch PostProcessing Preset")));
    // Hidden, yet its current entry still decides which preset index presetSelected stores for the
    // previews.
    m_pPPPresetComboBox->hide();
    row->addWidget(m_pPPPresetComboBox);
    // Connected after the list is filled: the first addItem makes index 0 current, and
    // operatorSelected would otherwise run in the middle of the constructor.
    connect(m_pHDRPresetComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDRBatchWindow::operatorSelected);
    connect(m_pPPPresetComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDRBatchWindow::presetSelected);
    row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft);
    processing->addLayout(row);
    m_pPanoramaCheckBox = new QCheckBox(tr("360 Grad Panorama mode"), this);
    m_pPanoramaCheckBox->setObjectName(QStringLiteral("m_pPanoramaCheckBox"));
    m_pPanoramaCheckBox->setToolTip(ToolTip(tr("tooltip 360 Grad Panorama mode")));
    row->addWidget(m_pPanoramaCheckBox);
    m_pOptimizerCheckBox = new QCheckBox(tr("automatische Bildoptimierung"), this);
    m_pOptimizerCheckBox->setToolTip(ToolTip(tr("tooltip automatische Bildoptimierung")));
    m_pOptimizerCheckBox->hide();
    row->addWidget(m_pOptimizerCheckBox);
    processing->addSpacing(8);
    connect(m_pPanoramaCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::panoramaModeClicked);
    connect(m_pOptimizerCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::optimizerModeClicked);

    main->addSpacing(10);
    m_pSeriesGroupBox = new QGroupBox(m_strSeriesTitle, this);
    m_pSeriesGroupBox->setObjectName(QStringLiteral("m_pSeriesGroupBox"));
    m_pSeriesGroupBox->setToolTip(ToolTip(tr("Batch Belichtungsreihenbereich")));
    main->addWidget(m_pSeriesGroupBox);
    auto* series = new QVBoxLayout(m_pSeriesGroupBox);
    row = new QHBoxLayout();
    row->setAlignment(Qt::AlignHCenter);
    row->setSpacing(40);
    series->addLayout(row);
    const auto seriesButton = [this, row](QPushButton** button, const QString& text, const QString& tip, const char* name)
    {
        *button = new QPushButton(text, this);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setFixedSize(250, 18);
        (*button)->setToolTip(ToolTip(tip));
        row->addWidget(*button);
    };
    seriesButton(&m_pAllActiveButton, tr("Button alle Reihen aktivieren"), tr("alle Reihen aktivieren"), "m_pAllActiveButton");
    seriesButton(&m_pAllInactiveButton, tr("Button alle Reihen deaktivieren"), tr("alle Reihen deaktivieren"),
                 "m_pAllInactiveButton");
    seriesButton(&m_pRemoveOnePicButton, tr("Button 1-Bild Reihen entfernen"), tr("1-Bild Reihen entfernen"),
                 "m_pRemoveOnePicButton");
    connect(m_pAllActiveButton, &QPushButton::clicked, this, &HDRBatchWindow::allActiveClicked);
    connect(m_pAllInactiveButton, &QPushButton::clicked, this, &HDRBatchWindow::allInactiveClicked);
    connect(m_pRemoveOnePicButton, &QPushButton::clicked, this, &HDRBatchWindow::onepicSeriesClicked);
    m_pSeriesScrollArea = new QScrollArea(this);
    m_pSeriesScrollArea->setObjectName(QStringLiteral("m_pSeriesScrollArea"));
    m_pSeriesScrollArea->setAlignment(Qt::AlignTop);
    m_pSeriesScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSeriesScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pSeriesScrollArea->setMinimumWidth(802);
    m_pSeriesScrollArea->setFixedHeight(InitialListHeight());
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    m_pSeriesContainer = new QWidget();
    m_pSeriesContainer->setContentsMargins(-6, 5, 11, 5);
    m_pSeriesLayout = new QVBoxLayout(m_pSeriesContainer);
    m_pSeriesLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // SetFixedSize keeps the container at the size its layout asks for as rows come and go, and
    // the scroll range follows from that.
    m_pSeriesLayout->setSizeConstraint(QLayout::SetFixedSize);
    // A row appended to the layout appears above the earlier ones, so the order in the layout and
    // the order on the screen run opposite ways.
    m_pSeriesLayout->setDirection(QBoxLayout::BottomToTop);
    m_pSeriesScrollArea->setWidget(m_pSeriesContainer);
    series->addWidget(m_pSeriesScrollArea);

    main->addSpacing(8);
    m_pStatusLabel = new QLabel(this);
    m_pStatusLabel->setObjectName(QStringLiteral("m_pStatusLabel"));
    main->addWidget(m_pStatusLabel);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
    main->addWidget(m_pProgressBar);

    auto* buttons = new QHBoxLayout();
    main->addLayout(buttons);
    m_pDefaultButton = new QPushButton(QIcon::fromTheme(QStringLiteral("SetDefault"), QIcon()), QString(), this);
    m_pDefaultButton->setObjectName(QStringLiteral("m_pDefaultButton"));
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setToolTip(ToolTip(tr("Stapelverarbeitung auf Standardwerte zurücksetzen")));
    buttons->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    buttons->addStretch();
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setObjectName(QStringLiteral("m_pCancelButton"));
    m_pCancelButton->setFixedSize(106, 34);
    m_pCancelButton->setToolTip(ToolTip(tr("Stapelverarbeitung Abbrechen")));
    buttons->addWidget(m_pCancelButton);
    buttons->addSpacing(12);
    // Still without text: defaultClicked, which showEvent runs, sets the caption and enables the
    // button.
    m_pStartButton = new QPushButton(this);
    m_pStartButton->setObjectName(QStringLiteral("m_pStartButton"));
    m_pStartButton->setFixedSize(106, 34);
    m_pStartButton->setToolTip(ToolTip(tr("Stapelverarbeitung starten")));
    buttons->addWidget(m_pStartButton);
    m_pCloseBrowserButton = new QPushButton(tr("Batchbutton Beenden"), this);
    m_pCloseBrowserButton->setObjectName(QStringLiteral("m_pCloseBrowserButton"));
    m_pCloseBrowserButton->setFixedSize(106, 34);
    m_pCloseBrowserButton->setToolTip(ToolTip(tr("Browser beenden")));
    m_pCloseBrowserButton->hide();
    buttons->addWidget(m_pCloseBrowserButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRBatchWindow::defaultClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    connect(m_pStartButton, &QPushButton::clicked, this, &HDRBatchWindow::startClicked);
    connect(m_pCloseBrowserButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);

    // Looked up once, so the RAW window has to exist before this dialog is built for the
    // connection to be made.
    if (g_pRAWDevelopment)
        connect(g_pRAWDevelopment, &HDRRAWDevelopmentWindow::closed, this, &HDRBatchWindow::rawDevelopmentClosed);

    // A size of 1 x 1 is the label's empty state; clearPreviewLabel and the rows' labelLeft return
    // to it instead of hiding the label.
    s_pPreviewLabel = new QLabel(this);
    s_pPreviewLabel->setFixedSize(1, 1);
    CreateInfoArea();
    m_pInfoLayout->addWidget(s_pPreviewLabel);
    SetResortOptionsVisible();
    // Comes last because it touches widgets from nearly every part above. It also replaces the
    // list height set there with one derived from the parent.
    setWindowMode(0);
}

// Stops the workers before the members they may use are destroyed. The rows are child widgets and
// go only after this body, so the static pointers are cleared while their targets still exist.
HDRBatchWindow::~HDRBatchWindow()
{
    if (m_pProcessThread)
    {
        // Cancellation has to be requested before wait, which blocks until the thread has ended;
        // without it, closing would last as long as the rest of the run.
        m_bCancelRequested = true;
        if (m_pRunJob && m_pRunJob->pCancel)
            m_pRunJob->pCancel->Cancel();
        m_pProcessThread->wait();
        delete m_pProcessThread;
        m_pProcessThread = nullptr;
    }
    delete m_pProgressThread;
    m_pProgressThread = nullptr;
    stopImageLoading();
    stopPreviewCalculation();
    // Another window may have put its own label here in the meantime, so only a label belonging to
    // this window is forgotten.
    if (s_pPreviewLabel && s_pPreviewLabel->parent() == this)
        s_pPreviewLabel = nullptr;
    s_pCurrentExposureLabel = nullptr;
    s_pCurrentlyCutBatchExposure = nullptr;
    s_pCurrentlyCutExposureLabel = nullptr;
}

bool HDRBatchWindow::caseInsensitiveGreaterThan(const QString& a, const QString& b)
{
    return BatchFiles::caseInsensitiveGreaterThan(a, b);
}

// Mode 0 is the batch, any other value the browser. The mode is stored first because FolderPrompt
// reads it to choose between the two prompts.
void HDRBatchWindow::setWindowMode(int mode)
{
    m_iWindowMode = mode;
    const bool batch = mode == 0;
    // The browser only opens a bracket: it has neither target folder nor processing.
    setWindowTitle(batch ? tr("Stapelverarbeitung") : tr("Belichtungsreihen-Browser"));
    m_pSourceLineEdit->setFixedWidth(batch ? 200 : 627);
    m_pProcessingGroupBox->setVisible(batch);
    m_pOutputGroupBox->setVisible(batch);
    m_pAllActiveButton->setVisible(batch);
    m_pAllInactiveButton->setVisible(batch);
    m_pRemoveOnePicButton->setVisible(batch);
    m_pStatusLabel->setVisible(true);
    // Once a source folder is in use, the status text it led to is kept.
    if (m_strSourcePath.isEmpty())
        SetStatus(FolderPrompt());
    m_pDefaultButton->setVisible(batch);
    m_pCancelButton->setVisible(batch);
    m_pStartButton->setVisible(batch);
    m_pCloseBrowserButton->setVisible(!batch);
    const int h = parentWidget() ? parentWidget()->height() : 0;
    // With a parent 1000 high the batch list gets 1000 - 540 = 460 and the browser list 580.
    // Without a parent the height counts as 0, and the minimums of 315 and 415 apply.
    m_pSeriesScrollArea->setFixedHeight(batch ? std::max(h - 540, 315) : std::max(h - 420, 415));
    m_pSeriesLayout->setSpacing(batch ? 12 : 19);
}

// Panorama and resorting are offered only in mode 0. The format list depends on the mode too but
// is not refilled here; showEvent does that, so set the mode before showing the window.
void HDRBatchWindow::setHDRMode(int mode)
{
    m_iHDRMode = mode;
    m_pPanoramaCheckBox->setVisible(mode == 0);
    m_pResortOnlyCheckBox->setVisible(mode == 0);
    // A box left checked while hidden would keep the mask rows open and the format list out of
    // sight, with no way for the user to undo it.
    if (mode != 0)
        m_pResortOnlyCheckBox->setChecked(false);
    SetResortOptionsVisible();
}

// The item data carries the file extension, the text its translated name. A refill drops the
// user's choice and goes back to the first format.
void HDRBatchWindow::FillFormatComboBox()
{
    m_pFormatComboBox->clear();
    for (const BatchFiles::SOutputFormat& f : BatchFiles::OutputFormats(m_iHDRMode))
        m_pFormatComboBox->addItem(tr(f.pText), QString::fromLatin1(f.pExtension));
    m_pFormatComboBox->setCurrentIndex(0);
}

// The format row and the mask rows exclude each other. Called after every change of the check box
// made in code, since setChecked does not run resortOnlyClicked.
void HDRBatchWindow::SetResortOptionsVisible()
{
    const bool resort = m_pResortOnlyCheckBox->isChecked();
    m_pResortRows->setVisible(resort);
    m_pFormatLabel->setVisible(!resort);
    m_pFormatComboBox->setVisible(!resort);
}

// Forgetting the current label matters as much as emptying the picture: labelEntered ignores the
// label that is still current, so hovering over it again would show nothing.
void HDRBatchWindow::clearPreviewLabel()
{
    if (s_pPreviewLabel)
    {
        s_pPreviewLabel->clear();
        s_pPreviewLabel->setFixedSize(1, 1);
    }
    s_pCurrentExposureLabel = nullptr;
}

QString HDRBatchWindow::FolderPrompt() const
{
    return m_iWindowMode == 0 ? tr("Bitte gültigen Quell & Zielordner wählen...")
                              : tr("Bitte gültigen Quellordner wählen...");
}

void HDRBatchWindow::SetStatus(const QString& text)
{
    m_pStatusLabel->setText(text);
}

// Prepares the window in a fixed order: store the docks' state, fill the preset list, reset the
// controls, then apply a dropped folder and the preview inputs. The base class gets the event
// last, when the contents are settled.
void HDRBatchWindow::showEvent(QShowEvent* event)
{
    // A show event can come again without a close in between. Storing a second time would take the
    // batch's own values, such as structure type 0, for the user's and later restore those.
    if (!m_bShowStateSaved)
    {
        m_bShowStateSaved = true;
        m_iSavedStructureType = g_pHDRPostProcessingDockWidget ? g_pHDRPostProcessingDockWidget->getStructureType() : 0;
        if (g_pHDRPostProcessingDockWidget)
            g_pHDRPostProcessingDockWidget->setStructureType(0);
        if (g_pHDRPostProcessingDockWidget)
        {
            // Remembered before the buttons are switched below, so that
            // RecoverOptimizerForBatchProcessing can bring back the user's choice.
            g_pHDRPostProcessingDockWidget->RememberOptimizerForBatchProcessing();
            if (m_pOptimizerCheckBox->isChecked())
                g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsActive();
            else
                g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsInActive();
        }
        // Has to precede defaultClicked and operatorSelected, both of which change the selection
        // in the dock's list.
        if (m_pOperatorDock)
            m_SavedPresetChoice = m_pOperatorDock->RememberPresetChoice();
    }
    // Resolved at each show, so a theme changed while the window was closed takes effect.
    setStyleSheet(Theme::ResolveCurrent(QStringLiteral(".QScrollArea { background-color: #STYLE_BACKGROUND; }")));
    s_pPreviewLabel->setStyleSheet(Theme::ResolveCurrent(
        QStringLiteral(".QLabel { border: 2px outset; border-color: #STYLE_MAINCOLOR-2; border-radius: 0px; }")));
    if (g_pInfoDockWidget)
    {
        m_strInfoDockText = g_pInfoDockWidget->m_sText;
        g_pInfoDockWidget->UpdateText(m_iWindowMode != 0 ? tr("HDRBatchWindowBrowser Infotext lumivex")
                                                         : tr("HDRBatchWindow Infotext lumivex"));
    }
    {
        // The post-processing list: the tiles whose preset loaded, by their index in the gallery.
        m_pPPPresetComboBox->clear();
        if (m_pPresetsDock)
            for (int i = 0; i < m_pPresetsDock->m_vPresetGroupBoxes.size(); ++i)
            {
                // Skipped tiles make list position and gallery index differ. If tile 1 of three is
                // invalid, the entries carry 0 and 2, and choosing the second entry stores preset
                // index 2.
                HDRPresetGroupBox* tile = m_pPresetsDock->m_vPresetGroupBoxes[i];
                if (tile && !tile->m_bInvalid && tile->m_pPostProcessing)
                    m_pPPPresetComboBox->addItem(tile->title(), i);
            }
        // A list that was empty and stays empty emits no change, so the stored index is reset to 0
        // by hand.
        if (m_pPPPresetComboBox->count() == 0)
            presetSelected(-1);
    }
    defaultClicked();
    if (!m_strDragDropFolder.isEmpty())
    {
        // Applied after defaultClicked, which empties the source edit. The member is cleared
        // before setText, as that starts pathChanged at once and the folder is meant for one
        // showing only.
        const QString folder = m_strDragDropFolder;
        m_strDragDropFolder.clear();
        m_pSourceLineEdit->setText(folder);
    }
    m_SeriesToOpen.clear();
    m_SelectedPaths.clear();
    m_pPanoramaCheckBox->setChecked(false);
    // setChecked above does not run panoramaModeClicked, so the inputs the rows read are brought
    // in line here.
    m_PreviewInputs.bPanorama = false;
    m_PreviewInputs.settings = BatchDocumentSettings(false);
    FillFormatComboBox();
    SetResortOptionsVisible();
    HDRInfoDialog::showEvent(event);
}

// Undoes what showEvent changed in the docks. Both closeEvent and done call it, and the flag turns
// the second call, or one without a preceding show, into a no-op.
void HDRBatchWindow::RestoreShowState()
{
    if (!m_bShowStateSaved)
        return;
    m_bShowStateSaved = false;
    if (g_pHDRPostProcessingDockWidget)
    {
        g_pHDRPostProcessingDockWidget->setStructureType(m_iSavedStructureType);
        g_pHDRPostProcessingDockWidget->RecoverOptimizerForBatchProcessing();
    }
    // The batch's merge preset was the batch's: the merge dock goes back to the open document's.
    if (m_pOperatorDock)
        m_pOperatorDock->RestorePresetChoice(m_SavedPresetChoice);
}

void HDRBatchWindow::closeEvent(QCloseEvent* event)
{
    RestoreShowState();
    HDRInfoDialog::closeEvent(event);
}

void HDRBatchWindow::done(int r)
{
    // Escape rejects the dialog without a close event: every way out puts the settings back here.
    RestoreShowState();
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(m_strInfoDockText);
    // Runs after the restore, so the batch list takes its entry from the preset the dock has gone
    // back to and not from the batch's last one.
    defaultClicked();
    HDRInfoDialog::done(r);
}

// Puts the controls at their defaults. It serves the button, showEvent and done alike. Emptying
// the folder edits fires pathChanged if they held text, while the check boxes change without
// running their slots.
void HDRBatchWindow::defaultClicked()
{
    m_pSourceLineEdit->setText(QString());
    m_pRecursiveCheckBox->setChecked(false);
    m_pMatchModeComboBox->setCurrentIndex(0);
    m_pTargetLineEdit->setText(QString());
    m_pFormatComboBox->setCurrentIndex(1);
    QComboBox* dockList = m_pOperatorDock ? m_pOperatorDock->m_pPresetsComboBox : nullptr;
    {
        // Only the batch's own list: its change must not restart previews of rows about to go.
        const QSignalBlocker block(m_pHDRPresetComboBox);
        // The dock's preset is looked up by its exact text, because the positions in the two lists
        // differ. A name this list lacks gives -1 and so no selection.
        m_pHDRPresetComboBox->setCurrentIndex(dockList ? m_pHDRPresetComboBox->findText(dockList->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    }
    if (dockList)
    {
        // Blocks the signals of the dock itself, not those of its list: the dock can still react
        // to the new index, but passes nothing on to its own listeners.
        const QSignalBlocker block(m_pOperatorDock);
        dockList->setCurrentIndex(m_pHDRPresetComboBox->currentIndex() < 0
                                      ? -1
                                      : dockList->findText(m_pHDRPresetComboBox->currentText(),
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // An empty list takes -1. presetSelected runs only if this really changes the index.
    m_pPPPresetComboBox->setCurrentIndex(m_pPPPresetComboBox->count() > 0 ? 0 : -1);
    m_pPanoramaCheckBox->setChecked(false);
    SetStatus(FolderPrompt());
    m_pResortOnlyCheckBox->setChecked(false);
    m_pStartButton->setText(tr("Starten"));
    m_pStartButton->setEnabled(true);
    clearPreviewLabel();
    m_pAllActiveButton->setEnabled(false);
    m_pAllInactiveButton->setEnabled(false);
    m_pRemoveOnePicButton->setEnabled(false);
    SetResortOptionsVisible();
    m_bStartRequested = false;
}

// Ignores its argument and reads the list, so showEvent can call it with any value. The lock
// covers both the new index and the start of the previews that use it.
void HDRBatchWindow::presetSelected(int)
{
    QMutexLocker lock(&m_Mutex);
    const int current = m_pPPPresetComboBox->currentIndex();
    // The item data is the tile's gallery index. Without a selection 0 is stored, and
    // TakePreviewInputs still checks that tile before using it.
    s_uiCurrentPPPresetIdx = current >= 0 ? m_pPPPresetComboBox->itemData(current).toUInt() : 0;
    // The last argument is false here and true in operatorSelected: a look is applied to a
    // finished merge, whereas another merge preset needs a new one.
    startPreviewCalculation(-1, -1, false);
}

// The choice is written into the merge dock because TakePreviewInputs takes the merge settings
// from there and not from this list. RestoreShowState later gives the dock its former preset back.
void HDRBatchWindow::operatorSelected(int)
{
    QMutexLocker lock(&m_Mutex);
    if (m_pOperatorDock && m_pOperatorDock->m_pPresetsComboBox)
    {
        QComboBox* dockList = m_pOperatorDock->m_pPresetsComboBox;
        // Holds back the dock's own signals for the rest of the function; the dock's list still
        // emits, so the dock can load the preset's values.
        const QSignalBlocker block(m_pOperatorDock);
        dockList->setCurrentIndex(dockList->findText(m_pHDRPresetComboBox->currentText(),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    startPreviewCalculation(-1, -1, true);
}

// Collects what the rows use for merging and rendering. They read this one structure through a
// pointer, so a change reaches every row at once. Without a merge dock the document's merge
// settings are used.
void HDRBatchWindow::TakePreviewInputs()
{
    m_PreviewInputs.settings = BatchDocumentSettings(m_pPanoramaCheckBox->isChecked());
    m_PreviewInputs.merge = m_pOperatorDock ? m_pOperatorDock->TakeMergeSettings() : DocumentSettings()->Merge();
    // Cleared first, so a failed lookup below cannot leave the preset of an earlier round in
    // place.
    m_PreviewInputs.pPreset = nullptr;
    // The gallery's tile list has no range check of its own: an index it does not hold, or a preset
    // that did not load, leaves the merge as the rows' look.
    if (m_pPresetsDock && s_uiCurrentPPPresetIdx < static_cast<unsigned>(m_pPresetsDock->m_vPresetGroupBoxes.size()))
    {
        HDRPresetGroupBox* tile = m_pPresetsDock->GetPresetGroupBox(s_uiCurrentPPPresetIdx);
        // The pointer is borrowed from the tile, so it is good only as long as the gallery keeps
        // that tile.
        if (tile && !tile->m_bInvalid)
            m_PreviewInputs.pPreset = tile->m_pPostProcessing;
    }
}

void HDRBatchWindow::selectSource()
{
    ChooseFolderInto(m_pSourceLineEdit, tr("Quellpfad auswählen"), HDROptionsWindow::ePathSeries);
}

void HDRBatchWindow::selectTarget()
{
    ChooseFolderInto(m_pTargetLineEdit, tr("Zielpfad auswählen"), HDROptionsWindow::ePathResults);
}

// Both folder buttons use this. The dialog starts in the folder already entered, else in the one
// from the options, else in the last one used. Cancelling leaves the edit as it was.
void HDRBatchWindow::ChooseFolderInto(GUI::QLineEditExt* edit, const QString& caption, int optionsPathKind)
{
    QString folder = edit->text();
    const QString fromOptions =
        g_pOptionsWindow ? g_pOptionsWindow->GetPath(static_cast<HDROptionsWindow::EPaths>(optionsPathKind))
                         : QString();
    if (folder.isEmpty())
    {
        folder = ThemeSettings::pathfromFolderSettings(QStringLiteral("lastDialogPath"));
        // The options' path takes precedence over the last dialog path, which is only the
        // fallback.
        if (!fromOptions.isEmpty())
            folder = fromOptions;
    }
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eFolder;
    request.sCaption = caption;
    request.sFolder = folder;
    const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    // The last dialog path is remembered only if the options name no folder of this kind;
    // otherwise it would never be used for it anyway.
    if (fromOptions.isEmpty())
        ThemeSettings::pathToFolderSettings(chosen.first(), QStringLiteral("lastDialogPath"), false);
    // Emptied first, because setText with an unchanged text emits nothing: choosing the same
    // folder again still has to reach pathChanged.
    edit->setText(QString());
    edit->setText(chosen.first());
}

void HDRBatchWindow::rawDevelopmentClosed()
{
    // The RAW window can be closed while this dialog is not on the screen; then there is nothing
    // here to put right.
    if (!isVisible())
        return;
    // The RAW window showed its remembered text (this window's) again: what shows after this window is
    // the text from before it.
    m_strInfoDockText = m_strSavedInfoText.isEmpty() ? m_strInfoDockText : m_strSavedInfoText;
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->hide();
    bool checked = false;
    // Follows the host's info switch only if there is one and it differs from the button, so the
    // window is not resized without need.
    if (m_pInfoButton && HostInfoSwitch(&checked) && m_pInfoButton->isChecked() != checked)
    {
        m_pInfoButton->setChecked(checked);
        m_pInfoBrowser->setVisible(checked);
        Resize(false);
    }
}

// Acts on enabled rows only; null entries and disabled rows are passed over, here as in
// allInactiveClicked.
void HDRBatchWindow::allActiveClicked()
{
    for (HDRBatchExposureWidget* row : m_BatchExposures)
        if (row && row->isEnabled())
            row->setChecked(true);
}

void HDRBatchWindow::allInactiveClicked()
{
    for (HDRBatchExposureWidget* row : m_BatchExposures)
        if (row && row->isEnabled())
            row->setChecked(false);
}

// Takes rows with exactly one image out of the batch by their index in m_BatchExposures. Rows
// without any image, or without a series, are left alone.
void HDRBatchWindow::onepicSeriesClicked()
{
    for (int i = 0; i < m_BatchExposures.size(); ++i)
    {
        HDRBatchExposureWidget* row = m_BatchExposures[i];
        if (row && row->isEnabled() && row->m_pExposureSeries && row->NumImages() == 1)
            disableBatchExposure(static_cast<quint32>(i));
    }
}

// Only the inputs change; no preview is restarted. The rows pick up the new mode the next time
// they merge or render.
void HDRBatchWindow::panoramaModeClicked()
{
    m_PreviewInputs.settings = BatchDocumentSettings(m_pPanoramaCheckBox->isChecked());
    m_PreviewInputs.bPanorama = m_pPanoramaCheckBox->isChecked();
}

// Switches the buttons of the post-processing dock itself, not a copy; RestoreShowState brings
// back the state remembered in showEvent.
void HDRBatchWindow::optimizerModeClicked()
{
    if (!g_pHDRPostProcessingDockWidget)
        return;
    if (m_pOptimizerCheckBox->isChecked())
        g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsActive();
    else
        g_pHDRPostProcessingDockWidget->SetAllOptimizerButtonsInActive();
}

// The warning is for information only: its answer is not read and the box stays checked. As only
// clicks lead here, resets made by code show no message.
void HDRBatchWindow::resortOnlyClicked()
{
    if (m_pResortOnlyCheckBox->isChecked())
    {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Batch Dateisortierung wurde aktiviert."),
                          QString(), tr("Ok"));
        CDialogAnswerer::ExecMessageBox(&box);
    }
    SetResortOptionsVisible();
}

// Serves both the cancel button and the browser's close button. close() leads through closeEvent,
// so the borrowed dock state is put back on this way too.
void HDRBatchWindow::cancelClicked()
{
    close();
}
