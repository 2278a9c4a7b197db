// The RAW adjustment window's keys: they come from the shortcut registry, which lives with the main
// window.
#include <QShortcut>

#include "kit/CShortcutHelper.h"
#include "windows/raw/CRawModule.h"
#include "windows/raw/CRawModuleImage.h"

void CRawModule::CreateShortcuts(CShortcutHelper* registry)
{
    if (!registry)
        return;
    registry->SetCategory(QStringLiteral("RawModule"));
    m_pImage->CreateShortcuts(registry);
}

void CRawModuleImage::CreateShortcuts(CShortcutHelper* registry)
{
    if (!registry)
        return;
    if (QShortcut* s = registry->CreateShortcut(this, QStringLiteral("zoomIn"), 0))
        connect(s, &QShortcut::activated, this, &CRawModuleImage::OnZoomIn);
    if (QShortcut* s = registry->CreateShortcut(this, QStringLiteral("zoomOut"), 0))
        connect(s, &QShortcut::activated, this, &CRawModuleImage::OnZoomOut);
}
