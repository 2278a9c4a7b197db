// The web animation area: title, author and JPEG quality. The editor writes no web animations, so the
// area is built but never shown: the dock's mode set-up keeps it hidden in both modes.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"

using namespace PostProcessingDockParts;

// Stacks two captioned text rows, the quality slider and the save button in one group box. The box
// is the parent of all of them, so hiding or deleting it takes them along. m_pContentLayout must
// exist before the call.
void HDRPostProcessingDockWidget::InitializeWebAnimArea()
{
    m_pWebAnimGroupBox = new QGroupBox(Tr("Web-Animationen"), this);
    m_pWebAnimGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pWebAnimGroupBox);
    m_pWebAnimGroupBox->setToolTip(ToolTip(Tr("tooltip Web-Animationen")));
    auto* layout = new QVBoxLayout(m_pWebAnimGroupBox);

    // Builds one caption and edit field pair and returns the edit, so that the caller can keep it
    // in a member. The fixed caption width lines up the two fields below each other.
    const auto textRow = [this, layout](const QString& caption, const QString& tip)
    {
        auto* row = new QHBoxLayout();
        layout->addLayout(row);
        auto* label = new QLabel(caption, m_pWebAnimGroupBox);
        label->setFixedWidth(70);
        row->addWidget(label);
        auto* edit = new GUI::QLineEditExt(m_pWebAnimGroupBox);
        edit->setToolTip(ToolTip(tip));
        edit->setFixedHeight(22);
        row->addWidget(edit);
        return edit;
    };
    m_pWebAnimTitleLineEdit = textRow(Tr("Titel:"), Tr("Tooltip WebAnim Title"));
    m_pWebAnimAuthorLineEdit = textRow(Tr("Autor:"), Tr("Tooltip WebAnim Autor"));

    // The paired stops hold red up to 0.25, yellow from 0.35 to 0.65 and green from 0.75, with
    // blends only in the gaps between.
    m_pWebAnimQualitySlider = new HDRSlider(
        m_pWebAnimGroupBox, Tr("Jpg-Qualität"), Tr("gering"), Tr("hoch"), Tr("%"), 10, 100, 10, 1, false,
        QStringLiteral("stop:0 #af3f3f, stop:0.25 #af3f3f, stop:0.35 #afaf3f, stop:0.65 #afaf3f, stop:0.75 #3faf3f, "
                       "stop:1 #3faf3f"),
        false);
    m_pWebAnimQualitySlider->setToolTip(ToolTip(Tr("tooltip Jpg-Qualität")));
    // Value and centre get the same number, so the slider starts out on its centre; change both
    // together.
    m_pWebAnimQualitySlider->SetValueF(0.778f);
    m_pWebAnimQualitySlider->SetCenterValueF(0.778f);
    layout->addWidget(m_pWebAnimQualitySlider);

    // If the icon theme has no such icon, the empty fallback leaves a button with text only.
    m_pWebAnimSaveButton = new QPushButton(QIcon::fromTheme(QStringLiteral("AnimWeb"), QIcon()),
                                           Tr("Web-Animation speichern"), m_pWebAnimGroupBox);
    m_pWebAnimSaveButton->setToolTip(ToolTip(Tr("tooltip Web-Animation speichern")));
    m_pWebAnimSaveButton->setCheckable(false);
    m_pWebAnimSaveButton->setFixedHeight(40);
    layout->addWidget(m_pWebAnimSaveButton);
    m_pWebAnimGroupBox->hide();
}
