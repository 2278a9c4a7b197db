// The optimisation assistant: five aspects of the result (noise reduction, tonal value, clarity, colour
// dynamics, sharpness) whose optimum the effect stack's optimiser hands in. Each aspect's slider sits
// at the optimum plus the user's trend, marks the optimum and paints the band between both into its
// groove; an "optimal" switch per aspect, an opacity and one of eight optimisation types complete what
// the optimiser reads. The trends last for the program's run; the reset deletes them, and with them
// an old "optimizer.ini".
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"

using namespace PostProcessingDockParts;

namespace
{
// Lets the user bias an automatic optimisation by a trend per aspect. An estimate comes in through
// ShowOptimizerEstimate(), which places each slider at optimum plus trend with its signal blocked;
// a user's move turns the slider's position back into a trend. OptimizerSettings() collects
// switches, trends, opacity and type, and OptimizerChanged() hands them to the current
// post-processing before it asks for an update. All tables and arrays are indexed by the same
// aspect number, so their orders have to agree.
struct SAspectText
{
    // Translation keys, not finished texts: Tr() is applied when the widgets are built.
    const char* button;
    // A name in the icon theme, the one field that is not translated.
    const char* icon;
    const char* buttonTip;
    // The labels at the low and the high end of the aspect's slider.
    const char* left;
    const char* right;
    const char* sliderTip;
};

// One row per aspect in the order of the eOptimize constants. A row moved here alone would put its
// texts on another aspect's button and slider.
const SAspectText kAspects[HDRPostProcessingDockWidget::kOptimizeAspects] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Entrauschung"), "OptimizerEntrauschen",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Entrauschen Optimal"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwächer"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stärker"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Entrauschen Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimaler Tonwert"), "OptimizerTonwert",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Gamma Optimal"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "dunkel"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hell"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Gamma Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Klarheit"), "OptimizerKlarheity",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Klarheit Optimal"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "schwach"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "stark"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Klarheit Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Dynamik"), "OptimizerColor",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Farbdynamik Optimal"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gering"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hoch"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Farbdynamik Slider")},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "optimale Schärfe"), "OptimizerScharf",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Schärfen Optimal"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gering"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hoch"),
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Schärfen Slider")}};

// The position in this table is the combobox row, and that row goes to the optimiser as iType. A
// changed order would therefore change what a type does, not just where it is listed.
const char* const kOptimizeTypes[8] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: natürlich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: brillant"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: fein"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: weich"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: intensiv"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: gedeckte Farben"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: High Key"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Optimierungstyp: Low Key")};
} // namespace

// Builds the assistant, hidden, with all aspects switched off. The values of the widgets are set
// before their signals are connected, so building it triggers no render.
void HDRPostProcessingDockWidget::InitializeOptimizerArea()
{
    m_pOptimizerGroupBox = new QGroupBox(Tr("Optimierungs-Assistent"), this);
    m_pOptimizerGroupBox->setMinimumWidth(280);
    m_pOptimizerGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pOptimizerGroupBox);
    m_pOptimizerGroupBox->setToolTip(ToolTip(Tr("tooltip Optimierungs-Assistent")));
    auto* layout = new QVBoxLayout(m_pOptimizerGroupBox);

    auto* typeRow = new QHBoxLayout();
    layout->addLayout(typeRow);
    m_pOptimizeTypeBrowserButton = new QPushButton(m_pOptimizerGroupBox);
    m_pOptimizeTypeBrowserButton->setIcon(QIcon::fromTheme(QStringLiteral("HDRBrowser"), QIcon()));
    m_pOptimizeTypeBrowserButton->setToolTip(ToolTip(Tr("Tooltip OptimizerVarianten Browser Button")));
    m_pOptimizeTypeBrowserButton->setFixedSize(32, 26);
    m_pOptimizeTypeBrowserButton->setCheckable(false);
    m_pOptimizeTypeBrowserButton->setFlat(false);
    connect(m_pOptimizeTypeBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked);
    m_pOptimizeTypeBrowserButton->hide();
    typeRow->addWidget(m_pOptimizeTypeBrowserButton);
    m_pOptimizeTypeComboBox = new GUI::CComboBox(m_pOptimizerGroupBox);
    m_pOptimizeTypeComboBox->setToolTip(ToolTip(Tr("Tooltip OptimizeType Combobox")));
    for (const char* type : kOptimizeTypes)
        m_pOptimizeTypeComboBox->addItem(Tr(type));
    m_pOptimizeTypeComboBox->setFixedHeight(26);
    m_pOptimizeTypeComboBox->setCurrentIndex(0);
    m_pOptimizeTypeComboBox->setMaxVisibleItems(20);
    connect(m_pOptimizeTypeComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::optimizeTypComboBoxChanged);
    m_pOptimizeTypeComboBox->hide();
    typeRow->addWidget(m_pOptimizeTypeComboBox);

    auto* switchRow = new QHBoxLayout();
    layout->addLayout(switchRow);
    m_pOptimizeResetButton = new QPushButton(m_pOptimizerGroupBox);
    m_pOptimizeResetButton->setToolTip(ToolTip(Tr("Tooltip Optimizer Reset")));
    m_pOptimizeResetButton->setIcon(QIcon::fromTheme(QStringLiteral("ResetOptimizer"), QIcon()));
    m_pOptimizeResetButton->setFixedSize(18, 18);
    m_pOptimizeResetButton->setCheckable(false);
    m_pOptimizeResetButton->setEnabled(false);
    m_pOptimizeResetButton->setFlat(true);
    connect(m_pOptimizeResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeResetButtonClicked);
    switchRow->addWidget(m_pOptimizeResetButton);
    // These two are checkable like switches, but SwitchAllOptimizeAspects() unchecks them again
    // after each click.
    const auto allButton = [this, switchRow](const QString& text, const char* tip)
    {
        auto* button = new QPushButton(text, m_pOptimizerGroupBox);
        button->setToolTip(ToolTip(Tr(tip)));
        button->setFixedHeight(20);
        button->setCheckable(true);
        button->setFlat(true);
        switchRow->addWidget(button);
        return button;
    };
    m_pOptimizeAllActiveButton =
        allButton(Tr("Alle aktivieren"),
                  QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Optimize Alle aktivieren"));
    connect(m_pOptimizeAllActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked);
    m_pOptimizeAllInActiveButton =
        allButton(Tr("Alle abschalten"),
                  QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Optimize Alles abschalten"));
    connect(m_pOptimizeAllInActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked);

    // Starts at full opacity, the same 1.0 that OptimizerSettings() reports when there is no
    // slider.
    m_pOptimizeOpacitySlider =
        new HDRSlider(m_pOptimizerGroupBox, Tr("Deckkraft"), Tr("-"), Tr("+"), QStringLiteral("%"), 0, 100, 10,
                      1, false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pOptimizeOpacitySlider->setToolTip(ToolTip(Tr("tooltip OptimizerOpacity Slider")));
    m_pOptimizeOpacitySlider->hide();
    m_pOptimizeOpacitySlider->SetValueF(1.0f);
    m_pOptimizeOpacitySlider->SetCenterValueF(1.0f);
    layout->addWidget(m_pOptimizeOpacitySlider);
    connect(m_pOptimizeOpacitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::optimizeOpacitySliderChanged);

    using Slot = void (HDRPostProcessingDockWidget::*)();
    // Neither signal tells which aspect it comes from, so each aspect has slots of its own. Both
    // tables follow the order of kAspects, because the loop below uses one index for all three.
    const Slot buttonSlots[kOptimizeAspects] = {
        &HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked,
        &HDRPostProcessingDockWidget::optimizeGammaButtonClicked,
        &HDRPostProcessingDockWidget::optimizeContrastButtonClicked,
        &HDRPostProcessingDockWidget::optimizeColorButtonClicked,
        &HDRPostProcessingDockWidget::optimizeSharpenButtonClicked};
    const Slot sliderSlots[kOptimizeAspects] = {
        &HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged,
        &HDRPostProcessingDockWidget::optimizeGammaSliderChanged,
        &HDRPostProcessingDockWidget::optimizeContrastSliderChanged,
        &HDRPostProcessingDockWidget::optimizeColorSliderChanged,
        &HDRPostProcessingDockWidget::optimizeSharpenSliderChanged};
    for (int a = 0; a < kOptimizeAspects; ++a)
    {
        SOptimizeAspect& aspect = m_aOptimizeAspects[a];
        const SAspectText& text = kAspects[a];
        aspect.pButton = new QPushButton(Tr(text.button), m_pOptimizerGroupBox);
        aspect.pButton->setIcon(QIcon::fromTheme(QLatin1String(text.icon), QIcon()));
        aspect.pButton->setToolTip(ToolTip(Tr(text.buttonTip)));
        aspect.pButton->setFixedHeight(32);
        aspect.pButton->setCheckable(true);
        aspect.pButton->setChecked(false);
        connect(aspect.pButton, &QPushButton::clicked, this, buttonSlots[a]);
        layout->addWidget(aspect.pButton);

        aspect.pSlider = new HDRSlider(m_pOptimizerGroupBox, Tr(text.left), Tr(text.right));
        aspect.pSlider->setRange(0, 100);
        aspect.pSlider->SetStyleSheet(QStringLiteral("stop:0 #5f5f5f, stop:1 #5f5f5f"));
        aspect.pSlider->setToolTip(ToolTip(Tr(text.sliderTip)));
        aspect.pSlider->hide();
        // The middle is only a place to start from; the first valid estimate replaces both the
        // value and the centre.
        aspect.pSlider->SetValueF(0.5f);
        aspect.pSlider->SetCenterValueF(0.5f);
        layout->addWidget(aspect.pSlider);
        connect(aspect.pSlider, &HDRSlider::valueUpdated, this, sliderSlots[a]);
    }
    m_pOptimizerGroupBox->hide();
}

QString HDRPostProcessingDockWidget::CalcOptimizeSliderStylesheet(float optimal, float value)
{
    const float m = optimal;
    const float v = value;
    // Two stops 0.001 apart with different colours look like a hard edge instead of a gradient.
    const auto stop = [](double at, const char* colour)
    { return QString::asprintf(", stop:%f #%s", at, colour); };
    QString stops = QStringLiteral("stop:0 #5f5f5f");
    // Without a trend only a thin light mark remains: for 0.5 the stops are 0.499, 0.5 and 0.501.
    if (m == v)
        stops += stop(m - 0.001, "5f5f5f") + stop(m, "bfbfbf") + stop(v + 0.001, "5f5f5f");
    else if (v > m)
        stops += stop(m - 0.001, "5f5f5f") + stop(m, "bfbfbf") + stop(v, "bfbfbf") + stop(v + 0.001, "5f5f5f");
    else
        stops += stop(v - 0.001, "5f5f5f") + stop(v, "9f9f9f") + stop(m, "9f9f9f") + stop(m + 0.001, "5f5f5f");
    return stops + QStringLiteral(", stop:1 #5f5f5f");
}

// Takes a new optimum and moves the slider along, keeping the user's trend: optimum 0.6 and trend
// 0.2 give 0.8. For optimum 0.9 the slider stops at 1.0, but fTrend stays 0.2, so a later optimum
// of 0.5 gives 0.7 again.
void HDRPostProcessingDockWidget::SetOptimizeSliderValueF(int a, float optimal)
{
    SOptimizeAspect& aspect = m_aOptimizeAspects[a];
    if (!aspect.pSlider)
        return;
    aspect.fOptimal = optimal;
    {
        // If the slider reported this move, OptimizeSliderChanged() would take it for the user's,
        // compute a trend of 0.1 from the clamped 1.0 in the case above and start another render.
        const QSignalBlocker block(aspect.pSlider);
        aspect.pSlider->SetValueF(std::clamp(optimal + aspect.fTrend, 0.0f, 1.0f));
        aspect.pSlider->SetCenterValueF(optimal);
    }
    // The values are narrowed for drawing only; the slider and fOptimal keep the full range.
    const float v = std::clamp(aspect.pSlider->GetValueF(), 0.01f, 0.99f);
    const float m = std::clamp(optimal, 0.01f, 0.99f);
    aspect.pSlider->SetStyleSheet(CalcOptimizeSliderStylesheet(m, v));
}

// This and the next four setters only name the aspect; the work is done in
// SetOptimizeSliderValueF().
void HDRPostProcessingDockWidget::SetOptimizeDenoiseSliderValueF(float optimal)
{
    SetOptimizeSliderValueF(eOptimizeDenoise, optimal);
}

void HDRPostProcessingDockWidget::SetOptimizeGammaSliderValueF(float optimal)
{
    SetOptimizeSliderValueF(eOptimizeGamma, optimal);
}

void HDRPostProcessingDockWidget::SetOptimizeContrastSliderValueF(float optimal)
{
    SetOptimizeSliderValueF(eOptimizeContrast, optimal);
}

void HDRPostProcessingDockWidget::SetOptimizeColorSliderValueF(float optimal)
{
    SetOptimizeSliderValueF(eOptimizeColor, optimal);
}

void HDRPostProcessingDockWidget::SetOptimizeSharpenSliderValueF(float optimal)
{
    SetOptimizeSliderValueF(eOptimizeSharpen, optimal);
}

// Takes a snapshot of what the optimiser reads. Widgets that do not exist yet count as switched
// off, full opacity and type 0.
SOptimizerSettings HDRPostProcessingDockWidget::OptimizerSettings() const
{
    SOptimizerSettings settings;
    for (int a = 0; a < kOptimizeAspects; ++a)
    {
        const SOptimizeAspect& aspect = m_aOptimizeAspects[a];
        // The aspect number indexes the settings directly, so the eOptimize constants and those of
        // SOptimizerSettings have to share one order.
        settings.abOn[a] = aspect.pButton && aspect.pButton->isChecked();
        // The trend is passed on for switched-off aspects as well; abOn tells whether the aspect
        // counts.
        settings.afTrend[a] = aspect.fTrend;
    }
    settings.fOpacity = m_pOptimizeOpacitySlider ? m_pOptimizeOpacitySlider->GetValueF() : 1.0f;
    settings.iType = m_pOptimizeTypeComboBox ? m_pOptimizeTypeComboBox->currentIndex() : 0;
    return settings;
}

// The common end of every change in the assistant. The settings are handed over before the notice,
// because the update it asks for has to find them in place.
void HDRPostProcessingDockWidget::OptimizerChanged()
{
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->SetOptimizerSettings(OptimizerSettings());
    ChangeNotice();
}

// Shows the optima of an estimate. It starts no update of its own, since the sliders are moved
// with their signals blocked; a render that reports its estimate therefore does not cause the next
// one. An invalid estimate leaves the sliders as they are.
void HDRPostProcessingDockWidget::ShowOptimizerEstimate(const SOptimizerEstimate& estimate)
{
    if (!estimate.bValid)
        return;
    SetOptimizeDenoiseSliderValueF(estimate.afOptimal[SOptimizerSettings::eDenoise]);
    SetOptimizeGammaSliderValueF(estimate.afOptimal[SOptimizerSettings::eGamma]);
    SetOptimizeContrastSliderValueF(estimate.afOptimal[SOptimizerSettings::eContrast]);
    SetOptimizeColorSliderValueF(estimate.afOptimal[SOptimizerSettings::eColor]);
    SetOptimizeSharpenSliderValueF(estimate.afOptimal[SOptimizerSettings::eSharpen]);
}

// Turns the user's position into a distance from the optimum: 0.8 with an optimum of 0.6 is a
// trend of 0.2, and 0.5 is one of -0.1. The optimum itself does not change.
void HDRPostProcessingDockWidget::OptimizeSliderChanged(int a)
{
    SOptimizeAspect& aspect = m_aOptimizeAspects[a];
    aspect.fTrend = aspect.pSlider->GetValueF() - aspect.fOptimal;
    OptimizerChanged();
}

// Runs after Qt has toggled the button, so isChecked() is already the new state. Switching on
// takes over fStoredTrend; switching off leaves the trend alone and only hides the slider.
void HDRPostProcessingDockWidget::OptimizeButtonClicked(int a)
{
    SOptimizeAspect& aspect = m_aOptimizeAspects[a];
    if (aspect.pButton->isChecked())
        aspect.fTrend = aspect.fStoredTrend;
    // An optimised aspect shows its slider: the measured optimum and the user's trend from it.
    aspect.pSlider->setVisible(aspect.pButton->isChecked());
    OptimizerChanged();
}

// The five button slots pass on their aspect number. They read the button's state and not the
// sender, so they can also be called directly after setChecked(), as the type browser does.
void HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked()
{
    OptimizeButtonClicked(eOptimizeDenoise);
}

void HDRPostProcessingDockWidget::optimizeGammaButtonClicked()
{
    OptimizeButtonClicked(eOptimizeGamma);
}

void HDRPostProcessingDockWidget::optimizeContrastButtonClicked()
{
    OptimizeButtonClicked(eOptimizeContrast);
}

void HDRPostProcessingDockWidget::optimizeColorButtonClicked()
{
    OptimizeButtonClicked(eOptimizeColor);
}

void HDRPostProcessingDockWidget::optimizeSharpenButtonClicked()
{
    OptimizeButtonClicked(eOptimizeSharpen);
}

// The slider slots do the same for a moved slider, which changes the trend and not the switch.
void HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged()
{
    OptimizeSliderChanged(eOptimizeDenoise);
}

void HDRPostProcessingDockWidget::optimizeGammaSliderChanged()
{
    OptimizeSliderChanged(eOptimizeGamma);
}

void HDRPostProcessingDockWidget::optimizeContrastSliderChanged()
{
    OptimizeSliderChanged(eOptimizeContrast);
}

void HDRPostProcessingDockWidget::optimizeColorSliderChanged()
{
    OptimizeSliderChanged(eOptimizeColor);
}

void HDRPostProcessingDockWidget::optimizeSharpenSliderChanged()
{
    OptimizeSliderChanged(eOptimizeSharpen);
}

// Nothing is stored here: OptimizerSettings() reads the opacity from the slider itself.
void HDRPostProcessingDockWidget::optimizeOpacitySliderChanged()
{
    OptimizerChanged();
}

// The index passed in is not needed, as OptimizerSettings() asks the combobox for it.
void HDRPostProcessingDockWidget::optimizeTypComboBoxChanged(int)
{
    std::cout << "HDRPostProcessingDockWidget::optimizeTypComboBoxChanged()" << std::endl;
    OptimizerChanged();
}

// "Alle aktivieren" and "Alle abschalten" switch every aspect as its own button would, with one
// render for all; they act as commands and do not stay pressed.
void HDRPostProcessingDockWidget::SwitchAllOptimizeAspects(bool on)
{
    for (SOptimizeAspect& aspect : m_aOptimizeAspects)
    {
        if (!aspect.pButton || !aspect.pSlider)
            continue;
        // Only an aspect that is being switched on takes over its stored trend; one already on
        // keeps the trend it has.
        if (on && !aspect.pButton->isChecked())
            aspect.fTrend = aspect.fStoredTrend;
        // setChecked() emits no clicked, so the slots of the aspects do not run and the single
        // OptimizerChanged() below is the only update.
        aspect.pButton->setChecked(on);
        aspect.pSlider->setVisible(on);
    }
    m_pOptimizeAllActiveButton->setChecked(false);
    m_pOptimizeAllInActiveButton->setChecked(false);
    if (m_pOptimizerGroupBox->isVisible())
        m_pOptimizerGroupBox->adjustSize();
    OptimizerChanged();
}

void HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked()
{
    SwitchAllOptimizeAspects(true);
}

void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked()
{
    SwitchAllOptimizeAspects(false);
}

// Sets all trends to zero and moves the sliders back to their optima; the switches, opacity and
// type stay. If the user declines the question, nothing is changed.
void HDRPostProcessingDockWidget::optimizeResetButtonClicked()
{
    if (SafetyQuestionsOn() && !AskYesNo(Tr("Alle Trends löschen?"), Tr("Sollen alle Trends gelöscht werden?")))
        return;
    // The file name is appended without a separator, so either folder has to end with one.
    const QString folder = m_pHost ? m_pHost->PostProcessingUserDataFolder() : m_sUserPath;
    const QString path = folder + QStringLiteral("optimizer.ini");
    if (QFile::exists(path))
        QFile::remove(path);
    // Both values have to go: with fStoredTrend left, switching an aspect off and on would bring
    // its old trend back.
    for (SOptimizeAspect& aspect : m_aOptimizeAspects)
        aspect.fTrend = aspect.fStoredTrend = 0.0f;
    // Passing in the known optimum again redraws everything with trend 0: a slider at 0.8 over an
    // optimum of 0.6 returns to 0.6, and its band shrinks to the mark.
    for (int a = 0; a < kOptimizeAspects; ++a)
        SetOptimizeSliderValueF(a, m_aOptimizeAspects[a].fOptimal);
    // Handed over before the refresh, which would otherwise still work with the old trends.
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->SetOptimizerSettings(OptimizerSettings());
    RefreshAfterLookChange();
}

// Renders every optimisation type for comparison. If the tonal value or the clarity aspect is off,
// the user is asked first; a no ends it before anything was switched or rendered.
void HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked()
{
    QPushButton* gamma = m_aOptimizeAspects[eOptimizeGamma].pButton;
    QPushButton* contrast = m_aOptimizeAspects[eOptimizeContrast].pButton;
    const bool asked = !gamma->isChecked() || !contrast->isChecked();
    if (asked && !AskYesNo(Tr("Optimierungen einschalten?"),
                           Tr("Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten "
                              "sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie "
                              "diese Optimierungen aktivieren?")))
        return;

    SVariantBrowser run;
    run.n = m_pOptimizeTypeComboBox->count();
    run.s = m_pOptimizeTypeComboBox->currentIndex();
    run.name = [this](int k) { return m_pOptimizeTypeComboBox->itemText(k); };
    // Done through the callback and not at once, so that the renders these switches cause happen
    // after RunVariantBrowser() has turned the preview mode on.
    if (asked)
        run.afterPreviewOn = [this, gamma, contrast]
        {
            if (!gamma->isChecked())
            {
                // setChecked() alone emits no clicked, so the slot is called by hand to set the
                // trend, show the slider and hand the settings over.
                gamma->setChecked(true);
                optimizeGammaButtonClicked();
            }
            if (!contrast->isChecked())
            {
                contrast->setChecked(true);
                optimizeContrastButtonClicked();
            }
            emit galleryStopRequested();
        };
    // Changes the row without running optimizeTypComboBoxChanged(); otherwise applyEntry, which
    // calls OptimizerChanged() itself, would render each type twice.
    const auto select = [this](int k)
    {
        const QSignalBlocker block(m_pOptimizeTypeComboBox);
        m_pOptimizeTypeComboBox->setCurrentIndex(k);
    };
    // The explicit call also renders the type that is already current, for which the combobox
    // would emit no signal.
    run.applyEntry = [this, select](int k)
    {
        select(k);
        OptimizerChanged();
    };
    run.applyChoice = select;
    run.render = [this] { OptimizerChanged(); };
    RunVariantBrowser(run);
}
