// The colour toning panel: eight toning presets with opacity, saturation and hue angle, the two
// toning colours from a six-corner hue wheel, and a power-law saturation of a colour.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"

using namespace PostProcessingDockParts;

namespace
{
// Each of the three values is a fraction from 0 to 1 that colortonesButtonClicked passes straight
// to a slider's SetValueF. The angle is a fraction of a full turn, so 0.5 lies opposite red, at
// cyan.
struct SToningPreset
{
    float opacity, saturation, angle;
};
// Reset first, then presets 1..8.
const SToningPreset kToningPresets[9] = {{0.0f, 0.0f, 0.0f},    {0.5f, 0.5f, 0.0556f}, {0.75f, 0.75f, 0.65f},
                                         {0.5f, 0.4f, 0.3f},    {0.5f, 0.6f, 0.5f},    {0.4f, 0.6f, 0.4f},
                                         {0.6f, 0.4f, 0.75f},   {0.5f, 0.4f, 0.16f},   {0.5f, 0.35f, 0.0f}};

// Red, yellow, green, cyan, blue, magenta; the off channels are 0.1.
const float kHueWheel[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                               {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};

// Blends linearly between the two neighbouring corners of kHueWheel. An angle of 0.65 gives x =
// 3.9, so cyan (3) and blue (4) mix at 0.1 to 0.9 and the result is 0.1, 0.19, 1.0. The angle must
// not be negative, because the remainder could then become a negative index.
void WheelColour(float angle, float rgb[3])
{
    const float x = angle * 6.0f;
    const float f = x - std::floor(x);
    const int whole = static_cast<int>(x);
    // The remainder closes the wheel: magenta (5) blends towards red (0), and an angle of exactly
    // 1.0 gives x = 6 and so lands on red again.
    const int i = whole % 6;
    const int j = (whole + 1) % 6;
    for (int c = 0; c < 3; ++c)
        rgb[c] = kHueWheel[i][c] * (1.0f - f) + kHueWheel[j][c] * f;
}

// Expects channels from 0 to 1. The casts drop the fraction, so 0.1 becomes 25 and not 26. The
// caller puts the # in front itself.
QString HexDigits(const float rgb[3])
{
    return Theme::RGBToHexString(static_cast<int>(255.0f * rgb[0]), static_cast<int>(255.0f * rgb[1]),
                                 static_cast<int>(255.0f * rgb[2]), 1.0f);
}
} // namespace

// Builds the panel in its off state: no preset checked, Reset disabled, sliders and group box
// hidden. m_pContentLayout must exist beforehand. The buttons and sliders made here must exist
// before any other toning method except SaturateColorTones runs, since those read their state from
// these widgets.
void HDRPostProcessingDockWidget::InitializeColorTones()
{
    m_pColorTonesGroupBox = new QGroupBox(Tr("Farbtonungen"), this);
    m_pColorTonesGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pColorTonesGroupBox);
    m_pColorTonesGroupBox->setToolTip(ToolTip(Tr("tooltip Farbtonungen Groupbox")));
    auto* layout = new QVBoxLayout(m_pColorTonesGroupBox);

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    // The macro only marks the texts for the translation tools; Tr looks them up in the loop. The
    // order must match the button index, with Reset at 0.
    const char* const tips[9] = {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip ColorTones Reset"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 1"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 2"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 3"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 4"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 5"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 6"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 7"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Colortones 8")};
    for (int i = 0; i < 9; ++i)
    {
        auto* button = new QPushButton(m_pColorTonesGroupBox);
        button->setToolTip(ToolTip(Tr(tips[i])));
        button->setIcon(QIcon::fromTheme(i == 0 ? QStringLiteral("FarbfilterToDefault")
                                                : QStringLiteral("Farbtonung%1").arg(i),
                                         QIcon()));
        button->setFixedSize(18, 18);
        // Reset stands for no toning at all, so it can't stay pressed; GetColorTonesMode looks
        // only at the eight checkable buttons.
        button->setCheckable(i != 0);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::colortonesButtonClicked);
        row->addWidget(button);
        if (i == 0)
            m_pColorTonesResetButton = button;
        else
            m_apColorTonesButtons[i - 1] = button;
    }
    m_pColorTonesResetButton->setEnabled(false);

    const auto slider = [this](const QString& name, const QString& left, const QString& right,
                               const QString& unit, int maximum, const QString& stops, const char* tip)
    {
        auto* s = new HDRSlider(m_pColorTonesGroupBox, name, left, right, unit, 0, maximum, 10, 1, false, stops,
                                false);
        s->setToolTip(ToolTip(Tr(tip)));
        // Set before the connect below, so that a signal from this call can't reach
        // ColorTonesChanged, which uses all three sliders while some of them are not yet built.
        s->SetValueF(0.0f);
        s->Bar()->m_dKeyDelay = 400.0;
        s->hide();
        connect(s, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::ColorTonesChanged);
        return s;
    };
    // The opacity slider keeps this gradient, while the saturation slider has it only until
    // SetColorTonesSaturationSliderStylesheet paints in the current hue.
    const QString grey = QStringLiteral("stop:0.0 #3f3f3f, stop:1.0 #bfbfbf");
    m_pColorTonesIntensitySlider =
        slider(Tr("Deckkraft"), Tr("gering"), Tr("hoch"), Tr("%"), 100, grey,
               QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorTones Deckkraft Slider"));
    m_pColorTonesSaturationSlider =
        slider(Tr("Sättigung"), Tr("gering"), Tr("hoch"), Tr("%"), 100, grey,
               QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorTones Saturation Slider"));
    // The stops up to 0.83 sit at sixths of the range and follow the corner order of kHueWheel, so
    // the bar shows roughly the hue that WheelColour returns for that position. A change to one
    // needs the same change to the other.
    m_pColorTonesAngleSlider =
        slider(Tr("Farbton"), Tr("-180°"), Tr("180°"), Tr("°"), 360,
               QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, "
                              "stop:0.66 #0000ff, stop:0.83 #ff00ff, stop:1.0 #ff00ff"),
               QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip ColorTones Angle Slider"));
    layout->addWidget(m_pColorTonesAngleSlider);
    layout->addWidget(m_pColorTonesSaturationSlider);
    layout->addWidget(m_pColorTonesIntensitySlider);
    m_pColorTonesGroupBox->hide();
}

// Finds the preset through sender(), so it has to be reached by a button's signal. Called
// directly, it would match no button, leave every preset unchecked and so switch the toning off.
void HDRPostProcessingDockWidget::colortonesButtonClicked()
{
    const QObject* source = sender();
    // A checkable button has already toggled itself when clicked arrives. Clearing all eight and
    // then checking the clicked one keeps at most one preset on, and a second click on the active
    // preset loads its values again instead of switching it off.
    for (QPushButton* button : m_apColorTonesButtons)
        button->setChecked(false);
    for (int i = 0; i < 9; ++i)
    {
        QPushButton* button = i == 0 ? m_pColorTonesResetButton : m_apColorTonesButtons[i - 1];
        if (source != button)
            continue;
        m_pColorTonesIntensitySlider->SetValueF(kToningPresets[i].opacity);
        m_pColorTonesSaturationSlider->SetValueF(kToningPresets[i].saturation);
        m_pColorTonesAngleSlider->SetValueF(kToningPresets[i].angle);
        if (i > 0)
            button->setChecked(true);
        break;
    }
    // Makes the loaded preset the centre of each slider. The value is read back from the slider,
    // so the centre matches what the slider really holds.
    for (HDRSlider* s : {m_pColorTonesIntensitySlider, m_pColorTonesSaturationSlider, m_pColorTonesAngleSlider})
        s->SetCenterValueF(s->GetValueF());
    // The mode lives in the buttons' check marks, which are final only here. The explicit call
    // makes the area and the look follow the new mode even if no slider value changed.
    ColorTonesChanged();
}

void HDRPostProcessingDockWidget::ColorTonesChanged()
{
    UpdateColorTonesArea();
    RefreshAfterLookChange();
}

// Brings the panel in line with the checked preset: without one, the sliders disappear and Reset
// is disabled. It also runs on every slider change, because a new angle changes the colours of the
// saturation bar.
void HDRPostProcessingDockWidget::UpdateColorTonesArea()
{
    const bool on = GetColorTonesMode() != 0;
    for (HDRSlider* s : {m_pColorTonesIntensitySlider, m_pColorTonesSaturationSlider, m_pColorTonesAngleSlider})
        s->setVisible(on);
    m_pColorTonesResetButton->setEnabled(on);
    SetColorTonesSaturationSliderStylesheet();
}

// Paints the saturation bar with the current main colour at both ends of the power range. For red
// (1, 0.1, 0.1), power 0 gives about 0.586, 0.573, 0.573, nearly grey, and power 1 gives about
// 0.991, 0.097, 0.097.
void HDRPostProcessingDockWidget::SetColorTonesSaturationSliderStylesheet()
{
    float main[3];
    GetColorTonesColors(&main[0], &main[1], &main[2], nullptr, nullptr, nullptr);
    float full[3], pale[3];
    SaturateColorTones(main[0], main[1], main[2], 1.0f, &full[0], &full[1], &full[2]);
    SaturateColorTones(main[0], main[1], main[2], 0.0f, &pale[0], &pale[1], &pale[2]);
    m_pColorTonesSaturationSlider->SetStyleSheet(QStringLiteral("stop:0.0 #") + HexDigits(pale) +
                                                 QStringLiteral(", stop:1.0 #") + HexDigits(full));
}

// Returns 1 to 8 for the checked preset and 0 when toning is off. The first checked button wins,
// and colortonesButtonClicked sees to it that there is at most one.
int HDRPostProcessingDockWidget::GetColorTonesMode() const
{
    for (int i = 0; i < 8; ++i)
        if (m_apColorTonesButtons[i]->isChecked())
            return i + 1;
    return 0;
}

float HDRPostProcessingDockWidget::GetColorTonesAngle() const
{
    return m_pColorTonesAngleSlider->GetValueF();
}

float HDRPostProcessingDockWidget::GetColorTonesSaturation() const
{
    return m_pColorTonesSaturationSlider->GetValueF();
}

float HDRPostProcessingDockWidget::GetColorTonesIntensity() const
{
    return m_pColorTonesIntensitySlider->GetValueF();
}

// The second colour lies half a turn away from the first. Each output pointer may be null on its
// own, which lets a caller ask for one colour only.
void HDRPostProcessingDockWidget::GetColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2,
                                                      float* b2) const
{
    const float angle = GetColorTonesAngle();
    float main[3], other[3];
    WheelColour(angle, main);
    float opposite = angle + 0.5f;
    // Angle 0.75 gives 1.25 and wraps to 0.25, halfway from yellow to green. Angle 0.5 gives
    // exactly 1.0, which stays as it is, because WheelColour maps it to red anyway.
    if (opposite > 1.0f)
        opposite -= 1.0f;
    WheelColour(opposite, other);
    float* const outputs[6] = {r1, g1, b1, r2, g2, b2};
    for (int c = 0; c < 3; ++c)
    {
        if (outputs[c])
            *outputs[c] = main[c];
        if (outputs[c + 3])
            *outputs[c + 3] = other[c];
    }
}

// Raises each channel to a power and scales the result to length 1 as a vector. A higher power
// widens the ratio between strong and weak channels, which reads as more saturation; brightness is
// not kept. Channels must not be negative, as powf has no real result for them with a fractional
// exponent.
void HDRPostProcessingDockWidget::SaturateColorTones(float r, float g, float b, float power, float* ro, float* go,
                                                     float* bo)
{
    // The small offset keeps the exponent above zero. With exponent 0 every channel would become 1
    // and no trace of the hue would be left at the low end.
    const float p = power + 0.01f;
    const float rp = powf(r, p), gp = powf(g, p), bp = powf(b, p);
    // The lower limit matters for black: all powers are 0, and dividing by 0.001 keeps the result
    // black where 0 / 0 would give NaN.
    const float n = std::max(std::sqrt(rp * rp + gp * gp + bp * bp), 0.001f);
    if (ro)
        *ro = rp / n;
    if (go)
        *go = gp / n;
    if (bo)
        *bo = bp / n;
}
