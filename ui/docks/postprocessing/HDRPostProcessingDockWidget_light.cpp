// The light effect panel: the engine's multiple tone-mapping mode (daylight, dusk, night) and the
// tone mapping's detail protection.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "kit/HDRSlider.h"

using namespace PostProcessingDockParts;

// Lets the user set two fields of the document's post-processing modes: one of three light effects
// and a detail protection strength. Every write goes through WriteModes(), which changes one field
// and keeps the others. The buttons' checked states are the source of the light effect: a click
// first makes them exclusive, then setTonemappingMultipleModeByButtonState() reads them back.
// Building the panel ends by writing its starting values into the modes, so the widgets and the
// modes agree from the start; the panel itself stays hidden.
void HDRPostProcessingDockWidget::InitializeMultipleTonemapping()
{
    m_pLightEffectGroupBox = new QGroupBox(Tr("Lichtwirkung"), this);
    m_pLightEffectGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pLightEffectGroupBox);
    m_pLightEffectGroupBox->setToolTip(ToolTip(Tr("tooltip Lichtwirkung im Tonemapping")));
    auto* layout = new QVBoxLayout(m_pLightEffectGroupBox);

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    const char* const names[3] = {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tageslicht"),
                                  QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Dämmerung"),
                                  QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Nacht")};
    const char* const tips[3] = {
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Tageslicht"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Dämmerung"),
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Lichtwirkung Nacht")};
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new QPushButton(Tr(names[i]), m_pLightEffectGroupBox);
        button->setToolTip(ToolTip(Tr(tips[i])));
        button->setFixedHeight(20);
        button->setCheckable(true);
        // The first button starts checked, which gives mode 0 when the states are read below.
        button->setChecked(i == 0);
        connect(button, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked);
        row->addWidget(button);
        m_apLightEffectButtons[i] = button;
    }

    m_pEdgeProtectSlider =
        new HDRSlider(m_pLightEffectGroupBox, Tr("Detailschutz"), Tr("-"), Tr("+"), Tr("%"), 0, 100, 10, 1, false,
                      QStringLiteral("stop:0 #7f7f7f, stop:1 #2f2f2f"), false);
    m_pEdgeProtectSlider->setToolTip(ToolTip(Tr("tooltip TM Detailschutz Slider")));
    // The centre has to be set first, since the next call moves the slider to it. The signal is
    // connected only afterwards, so this starts no update.
    m_pEdgeProtectSlider->SetCenterValueF(0.0f);
    m_pEdgeProtectSlider->SetToCenterValue();
    m_pEdgeProtectSlider->Bar()->m_dKeyDelay = 400.0;
    connect(m_pEdgeProtectSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked);
    layout->addWidget(m_pEdgeProtectSlider);

    setTonemappingMultipleModeByButtonState();
    WriteModes([this](SPostProcessingModes& m) { m.fEdgeProtect = m_pEdgeProtectSlider->GetValueF(); });
    m_pLightEffectGroupBox->hide();
}

// Reads, changes and writes back a copy of the whole set, so a callback that sets one field leaves
// the rest as they were.
void HDRPostProcessingDockWidget::WriteModes(const std::function<void(SPostProcessingModes&)>& change)
{
    SPostProcessingModes modes = Modes();
    change(modes);
    DocumentSettings()->SetPostProcessingModes(modes);
}

void HDRPostProcessingDockWidget::setTonemappingMultipleModeByButtonState()
{
    // The highest checked button wins; none checked leaves the mode.
    WriteModes(
        [this](SPostProcessingModes& m)
        {
            // The loop does not stop at the first hit: with buttons 0 and 2 checked it writes 0,
            // then 2, and 2 remains.
            for (int i = 0; i < 3; ++i)
                if (m_apLightEffectButtons[i]->isChecked())
                    m.iToneMappingMultiple = i;
        });
}

// Makes the clicked button the only checked one and refreshes only if that changed the mode.
void HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked()
{
    const int old = Modes().iToneMappingMultiple;
    const QObject* source = sender();
    // Qt has already toggled the clicked button. Clicking the active one unchecked it, and this
    // checks it again, so the mode stays equal to old and no refresh follows.
    for (QPushButton* button : m_apLightEffectButtons)
        button->setChecked(button == source);
    setTonemappingMultipleModeByButtonState();
    if (Modes().iToneMappingMultiple != old)
        RefreshAfterLookChange();
}

// Writes the new strength before the signal goes out, so the update already works with it, and
// marks the current post-processing as changed if there is one.
void HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked()
{
    WriteModes([this](SPostProcessingModes& m) { m.fEdgeProtect = m_pEdgeProtectSlider->GetValueF(); });
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    emit updateCurrentPostProcessing();
}
