// The selective painter's central area: a stack of two pages, the painting view (page 0) and the
// texture selector (page 1). While the selector is shown, Escape closes it and the side panels are
// disabled at the next update.
#pragma once

#include <QPointer>

#include "kit/GUIBaseWidgets.h"

class CSelectivePainter;
class CSePa_Image;
class CSePa_Selector;
class CShortcutHelper;
class QShortcut;
class QStackedWidget;

class CSePa_CentralControls : public GUI::CSectionFrame
{
    Q_OBJECT

public:
    enum EArea
    {
        eIMAGE_AREA = 0,
        eSELECTOR_AREA = 1
    };

    explicit CSePa_CentralControls(CSelectivePainter* pSelectivePainter);
    // The painting view goes with the panel, also while it is shown on its own (without a parent).
    ~CSePa_CentralControls() override;

    // Shows the painting view, then starts it.
    void Init();
    void Exit();
    void Update(unsigned uiUpdateFlags);
    // The painting view's keys; nothing without a table.
    void CreateShortcuts(CShortcutHelper* pShortcuts);
    void ShowArea(EArea area);
    bool IsImageActive() const;

    CSelectivePainter* m_pSelectivePainter = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QWidget* m_pImageArea = nullptr;
    CSePa_Selector* m_pSelector = nullptr;
    CSePa_Image* m_pImage = nullptr;
    QShortcut* m_pEscapeShortcut = nullptr;

private:
    QPointer<CSePa_Image> m_pOwnedImage;

signals:
    void SigStopPainting();
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnOpenSelector(int iSelectedTextureIdx);
    void OnCloseSelector();
};
