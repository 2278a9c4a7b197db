// The painting view's keys: they come from the shortcut registry, which lives with the main window.
#include <QShortcut>

#include "kit/CShortcutHelper.h"
#include "windows/selectivepainter/CSePa_Image.h"

void CSePa_Image::CreateShortcuts(CShortcutHelper* shortcuts)
{
    if (!shortcuts)
        return;
    if (QShortcut* s = shortcuts->CreateShortcut(this, QStringLiteral("zoomIn"), 0))
        connect(s, &QShortcut::activated, this, &CSePa_Image::OnZoomIn);
    if (QShortcut* s = shortcuts->CreateShortcut(this, QStringLiteral("zoomOut"), 0))
        connect(s, &QShortcut::activated, this, &CSePa_Image::OnZoomOut);
    if (QShortcut* s = shortcuts->CreateShortcut(this, QStringLiteral("zoom1To1"), 0))
        connect(s, &QShortcut::activated, this, &CSePa_Image::OnZoom1To1);
}
