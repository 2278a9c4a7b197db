/*
 * Builds the bottom strip of the window, whose single button sends its click straight to the
 * selective painter's OnClose, so the panel itself holds no closing logic.
 */
#include "windows/selectivepainter/controls/CSePa_PageControls.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "windows/selectivepainter/CSelectivePainter.h"

CSePa_PageControls::CSePa_PageControls(CSelectivePainter* pSelectivePainter)
    : CSePa_ControlBase<GUI::CSectionFrame>(pSelectivePainter)
{
    setFixedWidth(250);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 14, 12, 18);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(230, 34);
    m_pCloseButton->setToolTip(QStringLiteral("<H3><p>") + tr("tooltip Selective Painter Window Close") +
                               QStringLiteral("</p></H3><p></p>"));
    layout->addWidget(m_pCloseButton, 0, Qt::AlignHCenter);
    connect(m_pCloseButton, &QPushButton::clicked, pSelectivePainter, &CSelectivePainter::OnClose);
}

void CSePa_PageControls::Update()
{
    SePa_TraceUpdate("page", -1);
    // The call names the base class because an unqualified Update() would resolve to this method
    // and recurse without end.
    CSePa_ControlBase<GUI::CSectionFrame>::Update();
}
