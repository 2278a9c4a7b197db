/*
 * Hands a URL to the opener set by SetOpener, or to the desktop while none is set.
 */
#include "app/CUrlOpener.h"

#include <QDesktopServices>

namespace
{
CUrlOpener::Opener g_opener;
} // namespace

bool CUrlOpener::Open(const QUrl& url)
{
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(url);
}

void CUrlOpener::SetOpener(Opener opener)
{
    g_opener = std::move(opener);
}
