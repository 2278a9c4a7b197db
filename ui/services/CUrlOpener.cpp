/*
 * Passes addresses to one process-wide handler or, while none is set, to the desktop, with a
 * scheme check in front for web links.
 */
#include "services/CUrlOpener.h"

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

bool CUrlOpener::OpenWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return Open(url);
}

void CUrlOpener::SetOpener(Opener opener)
{
    g_opener = std::move(opener);
}
