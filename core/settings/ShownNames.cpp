#include "settings/ShownNames.h"

#include <QDir>

namespace ShownNames
{
QString Cut(const QString& text)
{
    if (text.size() <= kMaxChars)
        return text;
    int head = kHeadChars;
    int tail = kMaxChars - 1 - kHeadChars;
    // A surrogate pair stays whole on either side of the cut.
    if (text.at(head - 1).isHighSurrogate())
        --head;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

QString Path(const QString& path)
{
    return Cut(QDir::toNativeSeparators(path));
}

QByteArray Console(const QString& path)
{
    return Path(path).toLocal8Bit();
}
} // namespace ShownNames
