// The variants browser's keys, made while the main window's shortcut registry exists (the registry
// lives with the main window).
#include "windows/browser/HDRAlgorithmBrowser.h"

#include <QShortcut>

#include "kit/CShortcutHelper.h"

// The table and m_apShortcuts share one index, so shortcut i is the one named in row i. Its size
// is fixed by kShortcuts: a row too many does not compile, and a row too few leaves a null name
// and a null slot for the loop to use.
void HDRAlgorithmBrowser::CreateShortcuts(CShortcutHelper* registry)
{
    if (!registry)
        return;
    using Slot = void (HDRAlgorithmBrowser::*)();
    static const struct
    {
        const char* name;
        Slot slot;
    } kTable[kShortcuts] = {
        {"zoomIn", &HDRAlgorithmBrowser::shortcutZoomIn},       {"zoomOut", &HDRAlgorithmBrowser::shortcutZoomOut},
        {"moveLeft", &HDRAlgorithmBrowser::shortcutMoveLeft},   {"moveRight", &HDRAlgorithmBrowser::shortcutMoveRight},
        {"moveUp", &HDRAlgorithmBrowser::shortcutMoveUp},       {"moveDown", &HDRAlgorithmBrowser::shortcutMoveDown},
        {"toStart", &HDRAlgorithmBrowser::shortcutToStart},     {"toCenter", &HDRAlgorithmBrowser::shortcutToCenter},
        {"select", &HDRAlgorithmBrowser::shortcutSelect},
    };
    registry->SetCategory(QStringLiteral("HDRAlgorithmBrowser"));
    for (int i = 0; i < kShortcuts; ++i)
    {
        // A null return leaves its array entry null and unconnected, and the loop goes on with the
        // remaining keys.
        m_apShortcuts[i] = registry->CreateShortcut(this, QLatin1String(kTable[i].name), 0);
        if (m_apShortcuts[i])
            connect(m_apShortcuts[i], &QShortcut::activated, this, kTable[i].slot);
    }
}
