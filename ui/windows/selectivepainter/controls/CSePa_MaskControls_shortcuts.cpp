// The mask panel's key: the shortcut table lives with the main window.
#include <QShortcut>

#include "kit/GUIBaseWidgets.h"
#include "kit/CShortcutHelper.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"

void CSePa_MaskControls::CreateShortcuts(CShortcutHelper* pShortcuts)
{
    if (!pShortcuts)
        return;
    // The key acts exactly like the undo button, its enabled state included.
    if (QShortcut* s = pShortcuts->CreateShortcut(this, QStringLiteral("undo"), 0))
        connect(s, &QShortcut::activated, m_pUndoButton, &QAbstractButton::click);
}
