// The retouch area: opens the stencil painter on the current post-processing result and switches the
// stencils in the result on and off. Expert mode shows it in its section.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "services/COptionAnswers.h"

using namespace PostProcessingDockParts;

namespace
{
bool RetouchAutoUndoOn()
{
    return OptionAnswers::AutoUndoStencil();
}
} // namespace

// Needs m_pContentLayout to exist already. The widgets are created with a parent, so Qt deletes
// them together with the dock.
void HDRPostProcessingDockWidget::InitializeStencilPainter()
{
    m_pStencilGroupBox = new QGroupBox(Tr("Kratzer/Sensorverunreinigungen"), this);
    m_pStencilGroupBox->setMaximumWidth(285);
    m_pStencilGroupBox->setToolTip(ToolTip(Tr("tooltip Kratzer & Sensorfehler")));
    m_pContentLayout->addWidget(m_pStencilGroupBox);
    auto* layout = new QVBoxLayout(m_pStencilGroupBox);
    auto* row = new QHBoxLayout();
    layout->addLayout(row);

    m_pStencilOpenButton = new QPushButton(Tr("Korrekturfenster Öffnen"), m_pStencilGroupBox);
    m_pStencilOpenButton->setObjectName(QStringLiteral("m_pStencilOpenButton"));
    m_pStencilOpenButton->setToolTip(ToolTip(Tr("tooltip Korrekturfenster Öffnen")));
    m_pStencilOpenButton->setFixedHeight(22);
    connect(m_pStencilOpenButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::stencilOpenButtonClicked);
    row->addWidget(m_pStencilOpenButton);

    m_pStencilViewButton = new QPushButton(m_pStencilGroupBox);
    m_pStencilViewButton->setIcon(QIcon::fromTheme(QStringLiteral("StencilView"), QIcon()));
    m_pStencilViewButton->setToolTip(ToolTip(Tr("tooltip Stencil an/aus")));
    m_pStencilViewButton->setFixedSize(22, 22);
    m_pStencilViewButton->setCheckable(true);
    // Starts checked, in line with stencilOpenButtonClicked(), which also puts the button on. It
    // is set before the connection is made, so the handler does not run here.
    m_pStencilViewButton->setChecked(true);
    connect(m_pStencilViewButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::stencilActiveButtonClicked);
    row->addWidget(m_pStencilViewButton);

    m_pStencilGroupBox->hide();
}

void HDRPostProcessingDockWidget::stencilActiveButtonClicked()
{
    // clicked arrives after the button has toggled, so isChecked() is already the new state.
    emit stencilSwitchChanged(m_pStencilViewButton->isChecked());
    ChangeNotice();
}

void HDRPostProcessingDockWidget::stencilOpenButtonClicked()
{
    if (!m_pHost)
        return;
    // The undo step is taken before anything is rendered or painted, so it holds the state from
    // before the painter opened.
    if (RetouchAutoUndoOn())
        m_pHost->SetUndo();
    m_pHost->CountToolUsage("m_iStencilWindowOpened");

    // The result is rendered in preview mode before the painter takes it.
    const bool previewMode = PreviewModeOn();
    if (previewMode)
        ChangeNotice();
    else
        m_pHost->TogglePreviewModeButton();
    // Lets pending events run, so that work queued by the request above can happen before the
    // buffer is fetched. Other handlers may run here too.
    QCoreApplication::processEvents();

    // The sizes start at 0 in case the host does not fill them in. Negative sizes become 0 before
    // the cast, which would otherwise turn them into huge unsigned numbers.
    int width = 0, height = 0;
    const unsigned short* buffer = m_pHost->GetActualPPBuffer(&width, &height);
    const bool shown = m_pHost->ShowStencilPainter(buffer, width > 0 ? static_cast<unsigned>(width) : 0u,
                                                   height > 0 ? static_cast<unsigned>(height) : 0u);
    // The stencils are switched on even when the painter was not shown. setChecked() emits no
    // clicked signal, so the switch is announced by hand.
    m_pStencilViewButton->setChecked(true);
    emit stencilSwitchChanged(true);
    if (!shown)
        return;

    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    // Compares the mode with the one found on entry. If it was off and is now on, it is toggled
    // back; if it is unchanged, a plain update is requested instead.
    if (PreviewModeOn() == previewMode)
        emit updateCurrentPostProcessing();
    else
        m_pHost->TogglePreviewModeButton();
}
