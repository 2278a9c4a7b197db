// The merge dock's groups of controls as the constructor builds them.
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
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "settings/SettingsValues.h"
#include "services/CDialogAnswerer.h"
#include "services/HDRPixmapCreator.h"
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

// Creates the merge dock's controls with captions, tooltips, sizes and start values, and ties
// their signals to the dock's slots. Start values are set before the matching signal is connected,
// so building neither writes the merge record nor asks for a merge. Where PublishMergeSettings is
// connected here, it comes before the slot that acts on the change, because Qt calls slots in
// connection order. The group builders only parent their box to the dock and leave its placing to
// the caller; the post-processing and export buttons append themselves to m_pContentLayout, so
// their call order is their order on screen.
void HDROperatorDockWidget::BuildFusionGroup()
{
    m_pFusionGroupBox = new QGroupBox(Tr("HDR Methode"), this);
    m_pFusionGroupBox->setToolTip(ToolTip(Tr("tooltip HDRFusion Groupbox")));
    auto* layout = new QVBoxLayout(m_pFusionGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* modeRow = new QHBoxLayout();
    // No icon of the set shows a bit depth: the two modes say theirs in words.
    m_pHDRMode1Button = new QPushButton(tr("32-Bit HDR"), m_pFusionGroupBox);
    m_pHDRMode1Button->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode1")));
    m_pHDRMode1Button->setToolTip(ToolTip(Tr("tooltip 32-Bit HDR")));
    m_pHDRMode1Button->setFixedSize(125, 32);
    m_pHDRMode1Button->setCheckable(true);
    m_pHDRMode1Button->setChecked(false);
    connect(m_pHDRMode1Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);
    m_pHDRMode2Button = new QPushButton(tr("64-Bit ultra HDR"), m_pFusionGroupBox);
    m_pHDRMode2Button->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode2")));
    m_pHDRMode2Button->setToolTip(ToolTip(Tr("tooltip 64-Bit ultra HDR")));
    m_pHDRMode2Button->setFixedSize(125, 32);
    m_pHDRMode2Button->setCheckable(true);
    // Starts checked to agree with index 1 of the fusion combo below; change both together. The
    // two mode buttons are checkable but not auto-exclusive, so a click toggles only the button
    // clicked, and keeping the pair in step with the combo is left to the dock's own methods.
    m_pHDRMode2Button->setChecked(true);
    connect(m_pHDRMode2Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);
    modeRow->addWidget(m_pHDRMode1Button);
    modeRow->addWidget(m_pHDRMode2Button);
    layout->addLayout(modeRow);

    // The caption above its list: the scenarios take the row's whole width in every language.
    auto* metricRow = new QVBoxLayout();
    metricRow->setSpacing(2);
    m_pFusionMetricLabel = new _QLabel(Tr("Szenario"), m_pFusionGroupBox);
    m_pFusionMetricComboBox = new GUI::CComboBox(m_pFusionGroupBox);
    m_pFusionMetricComboBox->setFixedWidth(262);
    m_pFusionMetricComboBox->addItems(FusionMetricNames());
    m_pFusionMetricComboBox->setToolTip(ToolTip(Tr("tooltip HDRFusion Metric Combobox")));
    m_pFusionMetricComboBox->setMaxVisibleItems(10);
    m_pFusionMetricComboBox->setCurrentIndex(0);
    // The record first, so that the merge the slot asks for sees the new value.
    connect(m_pFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            [this] { PublishMergeSettings(); });
    connect(m_pFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionMetricComboBoxIndexChanged);
    metricRow->addWidget(m_pFusionMetricLabel);
    metricRow->addWidget(m_pFusionMetricComboBox);
    layout->addLayout(metricRow);

    m_pFusionComboBox = new GUI::CComboBox(m_pFusionGroupBox);
    m_pFusionComboBox->addItem(Tr("Diskrete Fusion (standard)"));
    m_pFusionComboBox->addItem(Tr("Integrale Fusion (Ultra HDR)"));
    m_pFusionComboBox->setFixedWidth(262);
    m_pFusionComboBox->setCurrentIndex(1);
    m_pFusionComboBox->setToolTip(ToolTip(Tr("tooltip HDRFusion Combobox")));
    m_pFusionComboBox->setMaxVisibleItems(10);
    // The user sees the two mode buttons instead, but the combo still carries the mode. A hidden
    // combo emits currentIndexChanged like a visible one, so setting its index in code reaches
    // both connections below; setting the index it already has emits nothing.
    m_pFusionComboBox->hide();
    connect(m_pFusionComboBox, &QComboBox::currentIndexChanged, this, [this] { PublishMergeSettings(); });
    connect(m_pFusionComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionComboBoxIndexChanged);
    layout->addWidget(m_pFusionComboBox);
}

// Needs m_pOperatorListWidget to exist and to be filled already, since its count decides which
// presets are offered. Methods added to the list later do not bring their presets in.
void HDROperatorDockWidget::BuildPresetsGroup()
{
    m_pPresetsGroupBox = new QGroupBox(Tr("HDR Presets"), this);
    m_pPresetsGroupBox->setToolTip(ToolTip(Tr("tooltip HDRPreset Groupbox")));
    m_pPresetsGroupBox->setFixedHeight(50);
    auto* layout = new QVBoxLayout(m_pPresetsGroupBox);
    layout->setContentsMargins(4, 1, 4, 5);
    m_pPresetsComboBox = new GUI::CComboBox(m_pPresetsGroupBox);
    m_pPresetsComboBox->setFixedWidth(282);
    layout->addWidget(m_pPresetsComboBox);
    // A preset names its method by row: only the leading rows whose method is listed are offered.
    m_pPresetsComboBox->addItem(Tr(MergePresets::kTexts[0]));
    // Row 0 is added above without a test, so the combo is never empty. The loop skips a row
    // rather than stopping, so an entry's index equals its preset row only while the skipped rows
    // are the last ones: were row 5 left out and row 6 kept, row 6 would sit at index 5. Keep
    // presets for methods at the end of the list at the end of the table.
    for (int row = 1; row < kPresetRows; ++row)
    {
        if (MergePresets::Method(row) < m_pOperatorListWidget->count())
            m_pPresetsComboBox->addItem(Tr(MergePresets::kTexts[row]));
    }
    m_pPresetsComboBox->setMaxVisibleItems(41);
}

// Builds the box with an empty combo; the entries have to be added afterwards.
void HDROperatorDockWidget::BuildSmoothingGroup()
{
    m_pSmoothingGroupBox = new QGroupBox(QString(), this);
    m_pSmoothingGroupBox->setToolTip(ToolTip(Tr("tooltip HDRSmoothing Groupbox")));
    m_pSmoothingGroupBox->setFixedHeight(50);
    auto* layout = new QVBoxLayout(m_pSmoothingGroupBox);
    layout->setContentsMargins(4, 1, 4, 5);
    m_pSmoothingComboBox = new GUI::CComboBox(m_pSmoothingGroupBox);
    layout->addWidget(m_pSmoothingComboBox);
    // Connected while the combo is still empty. The first item added later moves the index from -1
    // to 0 and so calls smoothingSelected, and clearing the list calls it with -1, unless the
    // combo's signals are blocked meanwhile.
    connect(m_pSmoothingComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::smoothingSelected);
}

// Builds the de-ghosting controls in the order they appear. Check boxes and the group's own check
// are connected through clicked, which only a user's click or click() emits, so setChecked() can
// show stored values without calling a slot. The scene combo and the sliders report through their
// change signals, so silent setting there needs a signal blocker or its equivalent.
void HDROperatorDockWidget::BuildDeGhostGroup()
{
    m_pDeGhostGroupBox = new QGroupBox(Tr("Geisterbildkorrektur"), this);
    m_pDeGhostGroupBox->setToolTip(ToolTip(Tr("RAW DeGhost Groupbox")));
    auto* layout = new QVBoxLayout(m_pDeGhostGroupBox);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // A checkable group box starts checked and disables its children whenever it is unchecked. The
    // stored on/off state has to be applied afterwards.
    m_pDeGhostGroupBox->setCheckable(true);
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDROperatorDockWidget::deGhostGroupBoxClicked);

    auto* optimizeRow = new QHBoxLayout();
    m_pDeGhostOptimizeButton =
        new QPushButton(QStringLiteral("  ") + Tr("Automatisch optimieren"), m_pDeGhostGroupBox);
    m_pDeGhostOptimizeButton->setIcon(QIcon::fromTheme(QStringLiteral("DeGhostAutoPlay")));
    m_pDeGhostOptimizeButton->setFixedSize(256, 24);
    m_pDeGhostOptimizeButton->setToolTip(ToolTip(Tr("Tooltip DeGhost Optmize Button")));
    m_pDeGhostOptimizeButton->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kGreenButtonSheet)));
    connect(m_pDeGhostOptimizeButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::deghostOptimizeButtonClicked);
    // Connected once, while no search can have started yet: a watcher connected only after it got
    // its future could miss the end of a short run. The signal is delivered through the event loop
    // of the watcher's thread, so the slot may touch widgets although the search runs on a worker.
    connect(&m_DeGhostWatcher, &QFutureWatcherBase::finished, this,
            &HDROperatorDockWidget::deGhostOptimisationFinished);
    optimizeRow->addWidget(m_pDeGhostOptimizeButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(optimizeRow);

    auto* localRow = new QHBoxLayout();
    m_pDeGhostLocalCheckBox = new QCheckBox(Tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setToolTip(ToolTip(Tr("tooltip use local MTB")));
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this,
            &HDROperatorDockWidget::deGhostLocalCheckBoxClicked);
    m_pDeGhostLocalComboBox = new GUI::CComboBox(m_pDeGhostGroupBox);
    // Below its check box, as wide as the optimise button: the box's text and the scenes both fit.
    m_pDeGhostLocalComboBox->setFixedSize(256, 24);
    m_pDeGhostLocalComboBox->setToolTip(ToolTip(tr("LocalMTB Method")));
    // QT_TR_NOOP only marks the texts for the translation tools; Tr() looks them up at run time.
    // The position in this list is the scene index the combo reports, 0 for the first and 3 for
    // the last, so reordering the texts changes what an index means.
    for (const char* text : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"),
                             QT_TR_NOOP("Menschen/Tiere"), QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(Tr(text));
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    // Index 2 is the third scene, "Menschen/Tiere". It is chosen before the connection below, so
    // the slot does not take it for a user's change.
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    // Matches the unchecked "use local MTB" box above; SetDeGhostComboBoxTypeDisabledState decides
    // it from then on.
    m_pDeGhostLocalComboBox->setEnabled(false);
    connect(m_pDeGhostLocalComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged);
    localRow->addWidget(m_pDeGhostLocalCheckBox);
    layout->addLayout(localRow);
    layout->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignLeft);

    m_pDeGhostBlendSlider =
        new HDRSlider(m_pDeGhostGroupBox, Tr("Intensität"), Tr("schwach"), Tr("stark"), QStringLiteral("%"),
                      0, 200, 5, 1, false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    // Only the centre is given, no start value: what both de-ghosting sliders show comes from the
    // document settings through ShowDeGhostValues.
    m_pDeGhostBlendSlider->SetCenterValueF(0.5f);
    m_pDeGhostBlendSlider->setToolTip(ToolTip(Tr("RAW DeGhost Slider Intensität")));
    connect(m_pDeGhostBlendSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostBlendSliderValueChanged);
    layout->addWidget(m_pDeGhostBlendSlider);

    // The gradient paints stripes that narrow towards the end: the gaps between its stops shrink
    // from 0.17 to 0.15, 0.12 and so on down to 0.05, and add up to 1. The track thus pictures the
    // step from soft to sharp. A changed stop must keep the values rising from 0 to 1.
    m_pDeGhostSlider = new HDRSlider(
        m_pDeGhostGroupBox, Tr("Schärfe"), Tr("weich"), Tr("scharf"), QStringLiteral("%"), 1, 100, 5, 1,
        false,
        QStringLiteral(
            "stop:0 #3f3f3f, stop:0.17 #ffffff, stop:0.32 #3f3f3f, stop:0.44 #ffffff, stop:0.55 #3f3f3f, "
            "stop:0.65 #ffffff, stop:0.74 #3f3f3f, stop:0.82 #ffffff, stop:0.89 #3f3f3f, stop:0.95 #ffffff, "
            "stop:1.00 #3f3f3f"),
        false);
    m_pDeGhostSlider->SetCenterValueF(0.5f);
    m_pDeGhostSlider->setToolTip(ToolTip(Tr("RAW DeGhost Slider Schärfe")));
    connect(m_pDeGhostSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostSliderValueChanged);
    layout->addWidget(m_pDeGhostSlider);

    m_pDeGhostPanoramaCheckBox = new QCheckBox(Tr("panorama checkbox"), m_pDeGhostGroupBox);
    m_pDeGhostPanoramaCheckBox->setToolTip(ToolTip(Tr("tooltip panorama checkbox")));
    // A hidden widget takes no room in the layout. The check box is still built and connected, so
    // code that reads or sets it finds a valid pointer.
    m_pDeGhostPanoramaCheckBox->hide();
    connect(m_pDeGhostPanoramaCheckBox, &QCheckBox::clicked, this,
            &HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked);
    layout->addWidget(m_pDeGhostPanoramaCheckBox);
}

// Two kinds of signal are used on the invert button on purpose: toggled follows every change of
// state, clicked only the user's.
void HDROperatorDockWidget::BuildDepthmapGroup()
{
    m_pDepthmapGroupBox = new QGroupBox(Tr("Tiefenkarte"), this);
    auto* layout = new QVBoxLayout(m_pDepthmapGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pDepthmapInvertButton = new QPushButton(Tr("Tiefenkarte invertieren"), m_pDepthmapGroupBox);
    m_pDepthmapInvertButton->setToolTip(ToolTip(Tr("tooltip Tiefenkarte invertieren checkbox")));
    m_pDepthmapInvertButton->setFixedHeight(24);
    m_pDepthmapInvertButton->setCheckable(true);
    m_pDepthmapInvertButton->setChecked(false);
    // Any change of the checked state, clicked or set by the main window, reaches the record.
    connect(m_pDepthmapInvertButton, &QPushButton::toggled, this, [this] { PublishMergeSettings(); });
    // On a click Qt emits toggled before clicked, so the record already holds the new inversion
    // when this slot runs. A setChecked() from code writes the record but does not come here.
    connect(m_pDepthmapInvertButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::depthmapInvertButtonClicked);
    layout->addWidget(m_pDepthmapInvertButton);

    m_pDepthmapSmoothSlider =
        new HDRSlider(m_pDepthmapGroupBox, Tr("Depthmap Glättung"), QStringLiteral("-"), QStringLiteral("+"),
                      QStringLiteral("%"), 0, 100, 10, 1, false, QStringLiteral(" "), false);
    // Value and centre are both 0.5, so the slider starts at its centre, the state
    // ResetDepthmapControls returns to for a new document.
    m_pDepthmapSmoothSlider->SetValueF(0.5f);
    m_pDepthmapSmoothSlider->SetCenterValueF(0.5f);
    m_pDepthmapSmoothSlider->setToolTip(ToolTip(Tr("Tooltip Depthmap Smooth Slider")));
    connect(m_pDepthmapSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::depthmapSmoothSliderValueChanged);
    layout->addWidget(m_pDepthmapSmoothSlider);

    m_pDepthmapSaveButton = new QPushButton(Tr("Tiefenkarte speichern"), m_pDepthmapGroupBox);
    m_pDepthmapSaveButton->setIcon(QIcon::fromTheme(QStringLiteral("TiefenkarteSpeichern")));
    m_pDepthmapSaveButton->setToolTip(ToolTip(Tr("tooltip Tiefenkarte speichern button")));
    m_pDepthmapSaveButton->setFixedHeight(30);
    connect(m_pDepthmapSaveButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::depthmapSaveButtonClicked);
    layout->addWidget(m_pDepthmapSaveButton);
}

// Builds the compression slider, its three shortcut buttons, the curve picture and the
// dynamic-range text, from top to bottom. The slider exists and is connected before the curve
// label is created, which is why UpdateHDRSigmoidLabel tests both pointers.
void HDROperatorDockWidget::BuildSigmoidGroup()
{
    m_pSigmoidGroupBox = new QGroupBox(Tr("HDR-Dynamik"), this);
    auto* layout = new QVBoxLayout(m_pSigmoidGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pSigmoidSlider =
        new HDRSlider(m_pSigmoidGroupBox, Tr("Kompression"), QStringLiteral("-"), QStringLiteral("+"),
                      QStringLiteral("%"), -100, 100, 10, 1, false, QStringLiteral(" "), false);
    m_pSigmoidSlider->SetValueF(0.5f);
    m_pSigmoidSlider->SetCenterValueF(0.5f);
    m_pSigmoidSlider->setToolTip(ToolTip(Tr("HDR Dynamik Slider Tooltip")));
    // Writes the record first, so that sigmoidSliderValueChanged and whatever it sets off find the
    // new value there.
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this, [this] { PublishMergeSettings(); });
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::sigmoidSliderValueChanged);
    layout->addWidget(m_pSigmoidSlider);

    auto* buttonRow = new QHBoxLayout();
    m_pSigmoidDarkButton = new QPushButton(Tr("Hochkontrast"), m_pSigmoidGroupBox);
    m_pSigmoidDarkButton->setFixedSize(83, 20);
    m_pSigmoidDarkButton->setToolTip(ToolTip(Tr("Tooltip Sigmoid Hochkontrast Button")));
    connect(m_pSigmoidDarkButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::sigmoidDarkButtonClicked);
    m_pSigmoidOptimalButton = new QPushButton(Tr("Optimal"), m_pSigmoidGroupBox);
    m_pSigmoidOptimalButton->setFixedSize(75, 20);
    m_pSigmoidOptimalButton->setToolTip(ToolTip(Tr("Tooltip Sigmoid Optimal Button")));
    connect(m_pSigmoidOptimalButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::sigmoidOptimalButtonClicked);
    m_pSigmoidBrightButton = new QPushButton(Tr("Komprimiert"), m_pSigmoidGroupBox);
    m_pSigmoidBrightButton->setFixedSize(83, 20);
    m_pSigmoidBrightButton->setToolTip(ToolTip(Tr("Tooltip Sigmoid Komprimiert Button")));
    connect(m_pSigmoidBrightButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::sigmoidBrightButtonClicked);
    buttonRow->addWidget(m_pSigmoidDarkButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    buttonRow->addWidget(m_pSigmoidOptimalButton, 0, Qt::AlignCenter);
    buttonRow->addWidget(m_pSigmoidBrightButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Places the row directly under the slider wherever that stands. The slider is the only entry
    // so far, at index 0, so the row goes to index 1. The buttons are 83 + 75 + 83 = 241 pixels
    // wide, which leaves 14 for the gaps within the 255 of the labels below.
    layout->insertLayout(layout->indexOf(m_pSigmoidSlider) + 1, buttonRow);

    m_pSigmoidLabel = new _QLabel(m_pSigmoidGroupBox);
    // The same 255 by 150 pixels as kWidth and kHeight in UpdateHDRSigmoidLabel; change them
    // together, or the curve is cut off or leaves a gap.
    m_pSigmoidLabel->setFixedSize(255, 150);
    m_pSigmoidLabel->setToolTip(ToolTip(Tr("tooltip HDR Dynamik Label Tooltip")));
    layout->addWidget(m_pSigmoidLabel);

    m_pHDRContrastLabel = new QLabel(m_pSigmoidGroupBox);
    m_pHDRContrastLabel->setFixedSize(255, 20);
    m_pHDRContrastLabel->setToolTip(ToolTip(Tr("tooltip HDR Dynamik anzeige")));
    layout->addWidget(m_pHDRContrastLabel);
}

// Has to be called after everything else that goes into m_pContentLayout, because it appends the
// button and the button belongs at the end of the dock.
void HDROperatorDockWidget::BuildPostProcessingButton()
{
    m_pPostProcessingButton = new QPushButton(QStringLiteral("  ") + Tr("Post-Processing"), this);
    m_pPostProcessingButton->setObjectName(QStringLiteral("m_pPostProcessingButton"));
    m_pPostProcessingButton->setIcon(QIcon::fromTheme(QStringLiteral("postProcessing"), QIcon()));
    m_pPostProcessingButton->setToolTip(ToolTip(Tr("tooltip Post-Processing Button")));
    m_pPostProcessingButton->setFixedHeight(36);
    // The sheet is set as finished text for the theme in force now. The button keeps it until
    // another sheet is set, so a change of theme has to set it again.
    m_pPostProcessingButton->setStyleSheet(Theme::ResolveCurrent(ExportButtonSheet(true)));
    // The dock only tells; the main window switches the stage.
    connect(m_pPostProcessingButton, &QPushButton::clicked, this, &HDROperatorDockWidget::postProcessingRequested);
    m_pContentLayout->addWidget(m_pPostProcessingButton);
}

// Builds the export buttons from one table, so that they differ only in their rows. Meant to be
// called once: a second call would append another set and point the members at it, while the first
// set stayed in the layout.
void HDROperatorDockWidget::InitializeExportArea()
{
    struct SButton
    {
        // Address of the dock's own pointer, so the loop can store the new button in the right
        // member.
        QPushButton** member;
        const char* text;
        // Puts two spaces before the text to keep it off the icon; in the table it goes together
        // with the icon flag. The cancel button has neither, and is lower and not green.
        bool prefixed;
        bool icon;
        const char* tooltip;
        int height;
        bool green;
        void (HDROperatorDockWidget::*slot)();
    };
    const SButton buttons[] = {
        {&m_pExportLRButton, QT_TR_NOOP("Export -> Lightroom"), true, true,
         QT_TR_NOOP("tooltip Abschließen and Export to LR"), 46, true,
         &HDROperatorDockWidget::exportLRButtonClicked},
        {&m_pExportPSButton, QT_TR_NOOP("Export -> Photoshop"), true, true,
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop"), 46, true,
         &HDROperatorDockWidget::exportPSButtonClicked},
        {&m_pExportPSEButton, QT_TR_NOOP("Export -> Photoshop Elements"), true, true,
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop Elements"), 46, true,
         &HDROperatorDockWidget::exportPSEButtonClicked},
        {&m_pExportCancelButton, QT_TR_NOOP("Abbrechen"), false, false,
         QT_TR_NOOP("tooltip Export Abbrechen"), 36, false,
         &HDROperatorDockWidget::exportCancelButtonClicked},
    };
    for (const SButton& b : buttons)
    {
        // The dock is the parent and deletes the button; the members only point to it.
        auto* button = new QPushButton(this);
        *b.member = button;
        m_pContentLayout->addWidget(button);
        if (b.icon)
            button->setIcon(QIcon::fromTheme(QStringLiteral("sendResultImageTo"), QIcon()));
        button->setText(b.prefixed ? QStringLiteral("  ") + Tr(b.text) : Tr(b.text));
        button->setToolTip(ToolTip(Tr(b.tooltip)));
        button->setFlat(true);
        button->setFixedHeight(b.height);
        button->setStyleSheet(Theme::ResolveCurrent(ExportButtonSheet(b.green)));
        // The slots take no argument, so the checked flag that clicked carries is dropped.
        connect(button, &QPushButton::clicked, this, b.slot);
    }
    // An explicit hide() also keeps the buttons hidden when the dock itself is shown later.
    // Whoever offers an export has to show the ones wanted.
    for (const SButton& b : buttons)
        (*b.member)->hide();
    // Named for the started program's test steps, which press a button by its object name.
    m_pExportLRButton->setObjectName(QStringLiteral("m_pExportLRButton"));
    m_pExportPSButton->setObjectName(QStringLiteral("m_pExportPSButton"));
    m_pExportPSEButton->setObjectName(QStringLiteral("m_pExportPSEButton"));
    m_pExportCancelButton->setObjectName(QStringLiteral("m_pExportCancelButton"));
}

// Repaints the curve picture from the slider's present value: the curve is drawn into a local
// buffer, wrapped as an image, turned into a pixmap and handed to the label. Nothing is cached, so
// it can be called after any change of the slider.
void HDROperatorDockWidget::UpdateHDRSigmoidLabel()
{
    // A call before both widgets exist does nothing.
    if (!m_pSigmoidSlider || !m_pSigmoidLabel)
        return;
    constexpr int kWidth = 255;
    constexpr int kHeight = 150;
    // One 32-bit pixel per element, 255 * 150 = 38250 in all. QImage does not copy a buffer it is
    // given, so the vector must outlive the image; declared first, it is destroyed last.
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    MP_UI_argb_paintHDRsigmoidCurve(pixels.data(), kWidth, kHeight, kWidth, m_pSigmoidSlider->GetValueF());
    // The line length is in bytes here, 255 * 4 = 1020, not in pixels. Given explicitly, it tells
    // QImage that the rows follow each other without padding.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), kWidth, kHeight, kWidth * 4,
                 QImage::Format_ARGB32);
    HDRPixmapCreator creator(&image);
    // The label keeps its own pixmap, so the buffer, the image and the creator may all go when the
    // method returns.
    m_pSigmoidLabel->setPixmap(creator.m_Pixmap);
}

void HDROperatorDockWidget::GetInfoText(QString& text)
{
    // Replaces what the caller's string held; nothing is appended.
    text = Tr("HDROperatorDockWidget lumivex");
}
