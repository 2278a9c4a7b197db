/*
 * Switches the middle of the window between painting and choosing a texture. ShowArea is the one
 * place here that changes the page, and it sets the Escape shortcut along with it. Opening and
 * closing the selector both go through it before they emit SigUpdate(0), so a receiver that asks
 * IsImageActive sees the new page.
 */
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "windows/selectivepainter/controls/CSePa_ControlBase.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/CSePa_Selector.h"
#include "windows/selectivepainter/CSelectivePainter.h"

CSePa_CentralControls::CSePa_CentralControls(CSelectivePainter* pSelectivePainter)
    : GUI::CSectionFrame(pSelectivePainter), m_pSelectivePainter(pSelectivePainter)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(this);
    m_pStack = new QStackedWidget(nullptr);
    layout->addWidget(m_pStack, 0);

    m_pImageArea = new QWidget(nullptr);
    m_pImageArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* imageLayout = new QVBoxLayout(m_pImageArea);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    m_pImage = new CSePa_Image(pSelectivePainter);
    imageLayout->addWidget(m_pImage);
    m_pOwnedImage = m_pImage;
    // Pages are added in the order of EArea, because ShowArea uses the enum value as the stack
    // index.
    m_pStack->addWidget(m_pImageArea);

    m_pSelector = new CSePa_Selector(nullptr);
    m_pStack->addWidget(m_pSelector);
    connect(m_pSelector, &CSePa_Selector::SigClose, this, &CSePa_CentralControls::OnCloseSelector);

    m_pEscapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The window context lets Escape work wherever the focus sits in the window; the shortcut
    // starts disabled so that the key keeps its usual meaning while painting.
    m_pEscapeShortcut->setContext(Qt::WindowShortcut);
    m_pEscapeShortcut->setEnabled(false);
    connect(m_pEscapeShortcut, &QShortcut::activated, this, &CSePa_CentralControls::OnCloseSelector);
}

CSePa_CentralControls::~CSePa_CentralControls()
{
    // Normally the layout has given the view a parent, which deletes it. Only a view left without
    // a parent is deleted here; the QPointer is null if the view has already gone.
    if (m_pOwnedImage && !m_pOwnedImage->parent())
        delete m_pOwnedImage.data();
}

void CSePa_CentralControls::Init()
{
    ShowArea(eIMAGE_AREA);
    m_pImage->Init();
}

void CSePa_CentralControls::Exit()
{
    m_pImage->Exit();
}

void CSePa_CentralControls::Update(unsigned uiUpdateFlags)
{
    SePa_TraceUpdate("central", static_cast<int>(uiUpdateFlags));
    m_pImage->Update(uiUpdateFlags);
}

void CSePa_CentralControls::CreateShortcuts(CShortcutHelper* pShortcuts)
{
    if (!pShortcuts)
        return;
    m_pImage->CreateShortcuts(pShortcuts);
}

void CSePa_CentralControls::ShowArea(EArea area)
{
    m_pEscapeShortcut->setEnabled(area == eSELECTOR_AREA);
    m_pStack->setCurrentIndex(static_cast<int>(area));
}

bool CSePa_CentralControls::IsImageActive() const
{
    return m_pStack->currentIndex() == eIMAGE_AREA;
}

void CSePa_CentralControls::OnOpenSelector(int iSelectedTextureIdx)
{
    ShowArea(eSELECTOR_AREA);
    m_pSelector->Init(iSelectedTextureIdx);
    emit SigStopPainting();
    emit SigUpdate(0);
}

void CSePa_CentralControls::OnCloseSelector()
{
    ShowArea(eIMAGE_AREA);
    emit SigUpdate(0);
}
