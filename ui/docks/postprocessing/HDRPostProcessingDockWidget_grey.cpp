// The grey conversion panel: a colour filter (hue and intensity) for the black-and-white conversion,
// chosen by eight classic filter colours or the two sliders, handed to every gallery tile and to the
// current effect stack. Also the refresh after any look change.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "postprocessing/CPostProcessing.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "kit/HDRSlider.h"

using namespace PostProcessingDockParts;

namespace
{
// Keeps a table of filter positions and passes the hue and intensity of the two sliders on to the
// tiles and the current effect stack. A filter button copies its table row into the sliders and
// then calls GreyScaleChanged; moving a slider leads there directly. Because GreyScaleChanged
// reads the values back from the sliders, both ways deliver the same kind of pair. It ends in
// RefreshAfterLookChange, which marks the stack as changed and restarts the gallery.
// InitializeGreyConversion has to run first, since the other grey methods use its widgets
// unchecked.
struct SColorFilter
{
    const char* icon;
    const char* tooltip;
    // A fraction of the colour circle: 1/12 is 30 degrees (orange), 1/3 is 120 (green) and 2/3 is
    // 240 (blue).
    float hue;
    // A fraction of the intensity slider's scale, which runs to 300 %, so 0.333 stands at about
    // 100 %.
    float intensity;
};

// Reset first, then white, red, orange, yellow, green, cyan, blue, violet.
const SColorFilter kColorFilters[9] = {
    {"FarbfilterToDefault", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter Reset"), 0.5f,
     0.0f},
    {"Farbfilter_weiss", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter weiss"), 0.5f, 0.0f},
    {"Farbfilter_rot", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter rot"), 0.0f, 0.333f},
    {"Farbfilter_orange", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter orange"),
     1.0f / 12.0f, 0.333f},
    {"Farbfilter_gelb", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter gelb"), 1.0f / 6.0f,
     0.333f},
    {"Farbfilter_grun", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter grun"), 1.0f / 3.0f,
     0.333f},
    {"Farbfilter_cyan", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter cyan"), 0.5f, 0.333f},
    {"Farbfilter_blau", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter blau"), 2.0f / 3.0f,
     0.333f},
    {"Farbfilter_violett", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter violett"),
     5.0f / 6.0f, 0.333f}};
} // namespace

void HDRPostProcessingDockWidget::RefreshAfterLookChange()
{
    // The gallery is asked to stop before the stack is touched. Both flags are set before
    // updateCurrentPostProcessing goes out, so a directly connected receiver sees them. Without a
    // current stack the signals are still sent.
    emit galleryStopRequested();
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    emit updateCurrentPostProcessing();
    emit galleryRestartRequested(false);
}

void HDRPostProcessingDockWidget::InitializeGreyConversion()
{
    m_pGreyScaleGroupBox = new QGroupBox(Tr("Grauwandlung"), this);
    m_pGreyScaleGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pGreyScaleGroupBox);
    auto* layout = new QVBoxLayout(m_pGreyScaleGroupBox);

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    // Row 0 becomes the reset button and rows 1 to 8 fill m_apColorFilterButtons[0] to [7].
    // farbfilterButtonClicked uses the same shift by one, so the two loops and the table must
    // change together.
    for (int i = 0; i < 9; ++i)
    {
        auto* button = new QPushButton(m_pGreyScaleGroupBox);
        button->setFixedSize(18, 18);
        button->setIcon(QIcon::fromTheme(QLatin1String(kColorFilters[i].icon), QIcon()));
        button->setToolTip(ToolTip(Tr(kColorFilters[i].tooltip)));
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::farbfilterButtonClicked);
        row->addWidget(button);
        if (i == 0)
            m_pGreyScaleResetButton = button;
        else
            m_apColorFilterButtons[i - 1] = button;
    }
    m_pGreyScaleResetButton->setCheckable(false);
    m_pGreyScaleResetButton->setEnabled(false);

    m_pGreyScaleHueSlider = new HDRSlider(
        m_pGreyScaleGroupBox, Tr("Farbton"), Tr("-180°"), Tr("180°"), Tr("°"), 0, 360, 10, 1, false,
        QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, "
                       "stop:0.66 #0000ff, stop:0.83 #ff00ff, stop:1.0 #ff0000"),
        false);
    m_pGreyScaleHueSlider->setToolTip(ToolTip(Tr("tooltip Greyscale Farbton Slider")));
    // Same hue as the reset row of the table; at intensity 0 the panel starts in its reset state.
    m_pGreyScaleHueSlider->SetValueF(0.5f);
    m_pGreyScaleHueSlider->Bar()->m_dKeyDelay = 400.0;

    m_pGreyScaleIntensitySlider =
        new HDRSlider(m_pGreyScaleGroupBox, Tr("Intensität"), Tr("schwach"), Tr("stark"), Tr("%"), 0, 300, 10, 1,
                      false, QStringLiteral("stop:0 #7f7f7f, stop:1 #ffffff"), false);
    m_pGreyScaleIntensitySlider->setToolTip(ToolTip(Tr("tooltip Greyscale Intensity Slider")));
    m_pGreyScaleIntensitySlider->SetCenterValueF(0.0f);
    m_pGreyScaleIntensitySlider->SetToCenterValue();
    m_pGreyScaleIntensitySlider->Bar()->m_dKeyDelay = 400.0;

    // Connected after the start values are set, so building the panel does not trigger
    // GreyScaleChanged.
    connect(m_pGreyScaleHueSlider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::GreyScaleChanged);
    connect(m_pGreyScaleIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::GreyScaleChanged);
    layout->addWidget(m_pGreyScaleHueSlider);
    layout->addWidget(m_pGreyScaleIntensitySlider);
    m_pGreyScaleGroupBox->hide();
}

void HDRPostProcessingDockWidget::farbfilterButtonClicked()
{
    // Tells which of the nine buttons was clicked, as they share this slot. It is null when the
    // method is called directly; no row matches then, and the current slider values are simply
    // applied again.
    const QObject* source = sender();
    for (int i = 0; i < 9; ++i)
    {
        const QPushButton* button = i == 0 ? m_pGreyScaleResetButton : m_apColorFilterButtons[i - 1];
        if (source != button)
            continue;
        // Without the blockers, setting the hue could already pass on the new hue with the old
        // intensity. They end with the loop body, before the single GreyScaleChanged call below.
        const QSignalBlocker b1(m_pGreyScaleHueSlider), b2(m_pGreyScaleIntensitySlider);
        m_pGreyScaleHueSlider->SetValueF(kColorFilters[i].hue);
        m_pGreyScaleIntensitySlider->SetValueF(kColorFilters[i].intensity);
        break;
    }
    GreyScaleChanged();
}

void HDRPostProcessingDockWidget::GreyScaleChanged()
{
    SetGreyScaleResetEnabled();
    const float hue = m_pGreyScaleHueSlider->GetValueF();
    const float intensity = m_pGreyScaleIntensitySlider->GetValueF();
    // The tiles get the pair even when there is no current stack.
    emit tileGreyScaleChanged(hue, intensity);
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->SetGreyScaleColor(hue);
        m_pCurrentPostProcessing->SetGreyScaleSaturation(intensity);
    }
    // Runs after the setters, so the stack already holds the new colour when the update is
    // requested.
    RefreshAfterLookChange();
}
