/*
 * Keeps the opacity for showing the mask and offers it, with the mask colour, to the rest of the
 * window. The slider sets the user's own value, while the minimum and maximum slots lay a fixed
 * opacity over it without changing it; GetMaskOpacity picks the one in force. Changes through the
 * slider or these slots are announced with SigUpdate, and Update brings the slider back in line
 * with the stored state.
 */
#include "windows/selectivepainter/controls/CSePa_MaskDisplayControls.h"

#include <QVBoxLayout>

#include <cstdio>

#include "kit/GUISlider.h"
#include "kit/support/Helper.h"
#include "theme/HDRTheme.h"

namespace
{
const char* const kMaskDisplayToolTipHead = "<H3><p>";
const char* const kMaskDisplayToolTipTail = "</p></H3><p></p>";
} // namespace

CSePa_MaskDisplayControls::CSePa_MaskDisplayControls(CSelectivePainter* pSelectivePainter)
    : CSePa_ControlBase<GUI::CSectionFrame>(pSelectivePainter)
{
    setFixedWidth(250);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);

    m_pMaskOpacitySlider = new GUI::CSlider(this, tr("Mask opacity"), tr("-"), tr("+"));
    m_pMaskOpacitySlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pMaskOpacitySlider->setFixedWidth(224);
    m_pMaskOpacitySlider->setToolTip(QLatin1String(kMaskDisplayToolTipHead) +
                                     tr("tooltip Selective Painter Window Mask Opacity") +
                                     QLatin1String(kMaskDisplayToolTipTail));
    m_pMaskOpacitySlider->SetResetValueFloat(0.5f);
    m_pMaskOpacitySlider->SetSmoothUpdate(true);
    layout->addWidget(m_pMaskOpacitySlider, 0, Qt::AlignHCenter);
    connect(m_pMaskOpacitySlider, &GUI::CSlider::SigValueChanged, this,
            &CSePa_MaskDisplayControls::OnMaskOpacity);

    // Clear sets only the fields, without a signal or a change to the slider, which shows the 0.5
    // after the next Update.
    Clear();
    SetMaskOpacitySliderStyle();
}

void CSePa_MaskDisplayControls::Clear()
{
    m_fMaskOpacity = 0.5f;
    m_fOverwriteOpacity = 0.0f;
    m_bOverwriteOpacity = false;
}

void CSePa_MaskDisplayControls::Update(unsigned int uiUpdateFlags)
{
    SePa_TraceUpdate("mask display", static_cast<int>(uiUpdateFlags));
    // During an overwrite the slider keeps showing the user's own value but is locked, so it does
    // not show the opacity in force.
    m_pMaskOpacitySlider->SetValueFloat(m_fMaskOpacity, true);
    m_pMaskOpacitySlider->SetEnabled(!m_bOverwriteOpacity);
}

float CSePa_MaskDisplayControls::GetMaskOpacity() const
{
    return m_bOverwriteOpacity ? m_fOverwriteOpacity : m_fMaskOpacity;
}

QColor CSePa_MaskDisplayControls::GetMaskColor() const
{
    return QColor(Qt::white);
}

void CSePa_MaskDisplayControls::ToggleMaskOpacityOverwrite(float fOpacity)
{
    // Only a repeat of the same opacity ends the overwrite. With the slider at 0.3, minimum gives
    // 0.0 and minimum again returns to 0.3, but minimum followed by maximum goes straight to 1.0.
    if (m_bOverwriteOpacity && Helper::MathIsEqualFlt(m_fOverwriteOpacity, fOpacity))
    {
        m_bOverwriteOpacity = false;
    }
    else
    {
        m_bOverwriteOpacity = true;
        m_fOverwriteOpacity = fOpacity;
    }
    emit SigUpdate(0);
}

void CSePa_MaskDisplayControls::SetMaskOpacitySliderStyle()
{
    const QColor colour = GetMaskColor();
    QString stops = QStringLiteral("stop:0 #3f3f3f, stop:1 #ColorEnd");
    // The "#" belongs to the template and stays in place; only the word after it is replaced.
    stops.replace(QStringLiteral("ColorEnd"),
                  Theme::RGBToHexString(colour.red(), colour.green(), colour.blue(), 0.75f));
    m_pMaskOpacitySlider->SetStyleSheet(stops);
}

void CSePa_MaskDisplayControls::OnMaskOpacity()
{
    m_fMaskOpacity = m_pMaskOpacitySlider->GetValueFloat();
    emit SigUpdate(0);
}

void CSePa_MaskDisplayControls::OnOpacityOverwriteMin()
{
    std::printf("CSePa_MaskDisplayControls::OnOpacityOverwriteMin(): \n");
    std::fflush(stdout);
    ToggleMaskOpacityOverwrite(0.0f);
}

void CSePa_MaskDisplayControls::OnOpacityOverwriteMax()
{
    std::printf("CSePa_MaskDisplayControls::OnOpacityOverwriteMax(): \n");
    std::fflush(stdout);
    ToggleMaskOpacityOverwrite(1.0f);
}
