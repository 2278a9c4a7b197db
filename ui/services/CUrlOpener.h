// Hands addresses to the desktop's browser; tests put a recorder in its place.
#pragma once

#include <QUrl>

#include <functional>

class CUrlOpener
{
public:
    using Opener = std::function<bool(const QUrl& url)>;

    static bool Open(const QUrl& url);
    // A link clicked in a shown text: only web addresses (http, https) are handed on; false for any
    // other scheme, which is not opened.
    static bool OpenWebLink(const QUrl& url);
    // Null restores the desktop's services.
    static void SetOpener(Opener opener);
};
