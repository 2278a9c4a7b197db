/*
 * Builds the overview panel and couples it to the painter's image view in both directions. A
 * slider move goes through OnZoom into the view, while Update carries the view's zoom back to the
 * slider and the 1:1 button. The constructor already connects to the view, so the painter must
 * have created it before this panel.
 */
#include "windows/selectivepainter/controls/CSePa_MainControls.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/GUISlider.h"
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/CSePa_Radar.h"
#include "windows/selectivepainter/CSelectivePainter.h"

namespace
{
QString MainControlsToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace

CSePa_MainControls::CSePa_MainControls(CSelectivePainter* pSelectivePainter)
    : CSePa_ControlBase<GUI::CSectionFrame>(pSelectivePainter)
{
    setFixedWidth(250);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);

    auto* row1 = new QHBoxLayout();
    layout->addLayout(row1);
    m_pRadar = new CSePa_Radar(this);
    m_pRadar->setFixedSize(224, 168);
    // The picture is requested through the painter on each call instead of being stored here, so
    // the provider keeps no image of its own. The painter has to outlive the radar, as the lambda
    // holds its bare pointer.
    m_pRadar->SetSourceProvider([pSelectivePainter] { return pSelectivePainter->GetSourceImage(); });
    row1->addWidget(m_pRadar, 4);

    // The fixed parts of this row take 6 + 30 + 176 + 2 = 214 pixels before layout spacing, which
    // keeps it within the 224 of the radar above.
    auto* row2 = new QHBoxLayout();
    layout->addLayout(row2);
    row2->addSpacing(6);
    m_pZoom1To1Button = new QPushButton(this);
    m_pZoom1To1Button->setFixedSize(30, 30);
    m_pZoom1To1Button->setIcon(QIcon::fromTheme(QStringLiteral("SP_1zu1"), QIcon()));
    m_pZoom1To1Button->setToolTip(MainControlsToolTip(tr("tooltip Selective Painter Window 1-Zu-1 Zoom")));
    row2->addWidget(m_pZoom1To1Button, 0, Qt::AlignLeft);
    // Connected to pressed, so the zoom changes when the mouse button goes down, not on release.
    connect(m_pZoom1To1Button, &QPushButton::pressed, pSelectivePainter->GetImageView(), &CSePa_Image::OnZoom1To1);

    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), tr("-"), tr("+"));
    m_pZoomSlider->SetStyleSheet(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    m_pZoomSlider->setFixedWidth(176);
    m_pZoomSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pZoomSlider->setToolTip(MainControlsToolTip(tr("tooltip Selective Painter Window Zoom")));
    m_pZoomSlider->SetResetValueFloat(0.0f);
    m_pZoomSlider->SetSmoothUpdate(true);
    row2->addWidget(m_pZoomSlider, 0, Qt::AlignRight);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MainControls::OnZoom);
    row2->addSpacing(2);
}

void CSePa_MainControls::Init()
{
    Exit();
    m_pRadar->Init();
}

void CSePa_MainControls::Exit()
{
    m_pRadar->Exit();
}

void CSePa_MainControls::Update(unsigned uiUpdateFlags)
{
    SePa_TraceUpdate("overview panel", static_cast<int>(uiUpdateFlags));
    m_pRadar->Update(uiUpdateFlags);
    const CSePa_Image* view = m_pSelectivePainter->GetImageView();
    // Setting the value silently matters: a reported change would run OnZoom and write the
    // slider's value back into the view that just supplied it.
    m_pZoomSlider->SetValueFloat(view->GetZoomStrengthRel(), true);
    m_pZoom1To1Button->setEnabled(!view->Is1To1Zoom());
    CSePa_ControlBase<GUI::CSectionFrame>::Update();
}

void CSePa_MainControls::OnZoom()
{
    m_pSelectivePainter->GetImageView()->SetZoomStrengthRel(m_pZoomSlider->GetValueFloat());
}
