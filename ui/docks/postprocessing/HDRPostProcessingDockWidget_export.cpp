// The export area: after a host application handed the image over, a button sends the result back
// to it, and a filter hand-over can be cancelled.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"

using namespace PostProcessingDockParts;

// Builds four hidden buttons in the dock and turns a click on one into a call to the host.
// InitializeExportArea has to run before SetExportAreaByImportApplication, which uses the four
// button pointers without a null check. The three export slots make the same host call without
// naming a target, so the choice of button affects what the user sees and not what the host is
// told.
void HDRPostProcessingDockWidget::InitializeExportArea()
{
    // The order of the make calls below is the order of the buttons in the layout. The slot comes
    // in as a member pointer, so connect checks its signature at compile time.
    const auto make = [this](const QString& text, const QString& tip, bool send, int height,
                             void (HDRPostProcessingDockWidget::*slot)())
    {
        auto* button = new QPushButton(this);
        if (send)
        {
            button->setIcon(QIcon::fromTheme(QStringLiteral("sendResultImageTo"), QIcon()));
            button->setText(QStringLiteral("  ") + text);
        }
        else
            button->setText(text);
        button->setToolTip(ToolTip(tip));
        button->setFixedHeight(height);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, slot);
        m_pContentLayout->addWidget(button);
        return button;
    };
    m_pExportLRButton = make(Tr("Export -> Lightroom"), Tr("tooltip Abschließen and Export to LR"), true, 46,
                             &HDRPostProcessingDockWidget::exportLRButtonClicked);
    m_pExportPSButton = make(Tr("Export -> Photoshop"), Tr("tooltip Abschließen and Export to Photoshop"), true, 46,
                             &HDRPostProcessingDockWidget::exportPSButtonClicked);
    m_pExportPSEButton =
        make(Tr("Export -> Photoshop Elements"), Tr("tooltip Abschließen and Export to Photoshop Elements"), true,
             46, &HDRPostProcessingDockWidget::exportPSEButtonClicked);
    m_pExportCancelButton = make(Tr("Abbrechen"), Tr("tooltip Export Abbrechen"), false, 36,
                                 &HDRPostProcessingDockWidget::exportCancelButtonClicked);
    // They stay hidden until SetExportAreaByImportApplication names an application or a plugin
    // type that matches.
    for (QPushButton* button : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton, m_pExportCancelButton})
        button->hide();
}

void HDRPostProcessingDockWidget::SetExportAreaByImportApplication(const QString& importApplication,
                                                                   const QString& pluginType)
{
    // Whole strings are compared, case included, so "Photoshop Elements" does not also show the
    // Photoshop button. An empty or unknown name hides all three.
    m_pExportLRButton->setVisible(importApplication == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(importApplication == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(importApplication == QLatin1String("Photoshop Elements"));
    // Depends on the plugin type alone, whichever export button is shown.
    m_pExportCancelButton->setVisible(pluginType == QLatin1String("FILTER"));
}

void HDRPostProcessingDockWidget::exportLRButtonClicked()
{
    if (m_pHost)
        m_pHost->SendToImportApplication();
}

void HDRPostProcessingDockWidget::exportPSButtonClicked()
{
    if (m_pHost)
        m_pHost->SendToImportApplication();
}

void HDRPostProcessingDockWidget::exportPSEButtonClicked()
{
    if (m_pHost)
        m_pHost->SendToImportApplication();
}

void HDRPostProcessingDockWidget::exportCancelButtonClicked()
{
    // Emitted before exit(), so a directly connected receiver has the false before the host is
    // asked to leave. It goes out without a host too.
    emit askForSaveChanged(false);
    if (m_pHost)
        m_pHost->exit();
}
