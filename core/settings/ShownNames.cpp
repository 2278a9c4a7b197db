/*
 * Path replaces an aliased folder, converts the separators and cuts last, so the limit applies to
 * the text as shown. CAlias objects enter and remove their folder in a mutex-guarded table that
 * Unaliased searches.
 */
#include "settings/ShownNames.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace ShownNames
{
QString Cut(const QString& text)
{
    if (text.size() <= kMaxChars)
        return text;
    int head = kHeadChars;
    // One unit goes to the ellipsis: 200 - 1 - 60 = 139 from the end.
    int tail = kMaxChars - 1 - kHeadChars;
    // A surrogate pair stays whole on either side of the cut.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

namespace
{
QMutex g_aliasMutex;
QHash<QString, QString> g_aliases;

QString Unaliased(const QString& path)
{
    QMutexLocker lock(&g_aliasMutex);
    for (auto it = g_aliases.cbegin(); it != g_aliases.cend(); ++it)
    {
        if (path == it.key())
            return it.value();
        // The slash keeps an alias for "/a/b" from matching "/a/bc". Equality was handled above,
        // so a path with this prefix is longer and the index is in range.
        if (path.startsWith(it.key()) && path.at(it.key().size()) == QLatin1Char('/'))
            return it.value() + path.mid(it.key().size());
    }
    return path;
}
} // namespace

CAlias::CAlias(const QString& path, const QString& shown) : m_strPath(path)
{
    QMutexLocker lock(&g_aliasMutex);
    g_aliases.insert(path, shown);
}

CAlias::~CAlias()
{
    QMutexLocker lock(&g_aliasMutex);
    g_aliases.remove(m_strPath);
}

QString Path(const QString& path)
{
    return Cut(QDir::toNativeSeparators(Unaliased(path)));
}

QByteArray Console(const QString& path)
{
    return Path(path).toLocal8Bit();
}
} // namespace ShownNames
