#include "host/CMachineMemory.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

// Named: the file shares a unity batch with others that have their own helpers.
namespace MachineMemoryLocal
{
QMutex g_sourcesMutex;
QString g_sourcesRoot;
qint64 g_sourcesPhysical = -1;
bool g_sourcesForTesting = false;

// The small text files of /proc and /sys; nothing else is read (they are no regular files of a
// length stat tells, so the read is bounded instead).
QByteArray ReadSmall(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(64 * 1024);
}

qint64 Number(const QByteArray& text, bool* ok)
{
    return text.trimmed().toLongLong(ok);
}

// "MemAvailable" plus "SwapFree" in bytes; -1 without "MemAvailable".
qint64 MemInfo(const QString& root, qint64* total)
{
    qint64 available = -1, swap = 0;
    *total = -1;
    for (const QByteArray& line : ReadSmall(root + QStringLiteral("/proc/meminfo")).split('\n'))
    {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon);
        bool ok = false;
        const qint64 kb = line.mid(colon + 1).trimmed().split(' ').value(0).toLongLong(&ok);
        if (!ok || kb < 0)
            continue;
        if (key == "MemAvailable")
            available = kb * 1024;
        else if (key == "SwapFree")
            swap = kb * 1024;
        else if (key == "MemTotal")
            *total = kb * 1024;
    }
    return available < 0 ? -1 : available + swap;
}

// Room under a limit read from one file, less the usage read from another; -1 without a limit.
qint64 Room(const QString& limitPath, const QString& usagePath)
{
    const QByteArray limitText = ReadSmall(limitPath).trimmed();
    bool ok = false;
    const qint64 limit = Number(limitText, &ok);
    // "max" (v2) or a value near the 64-bit top (v1) is no limit.
    if (!ok || limit <= 0 || limit >= (qint64(1) << 60))
        return -1;
    const qint64 usage = Number(ReadSmall(usagePath), &ok);
    return std::max<qint64>(0, limit - (ok && usage > 0 ? usage : 0));
}

// The tightest control-group limit on the way from the process's group up to the root.
qint64 ControlGroupRoom(const QString& root)
{
    qint64 room = -1;
    auto take = [&room](qint64 r)
    {
        if (r >= 0)
            room = room < 0 ? r : std::min(room, r);
    };
    for (const QByteArray& line : ReadSmall(root + QStringLiteral("/proc/self/cgroup")).split('\n'))
    {
        // "ID:CONTROLLERS:PATH"; v2 has the ID 0 and no controllers.
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3)
            continue;
        const QByteArray controllers = parts[1];
        QString path = QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2)).trimmed();
        if (path.contains(QStringLiteral("..")) || !path.startsWith(QLatin1Char('/')))
            continue;
        const bool v2 = parts[0] == "0" && controllers.isEmpty();
        const bool v1 = controllers.split(',').contains("memory");
        if (!v2 && !v1)
            continue;
        const QString base =
            root + (v2 ? QStringLiteral("/sys/fs/cgroup") : QStringLiteral("/sys/fs/cgroup/memory"));
        // A container sees its own group as the root of the hierarchy: its limit lies there.
        while (true)
        {
            const QString folder = base + (path == QLatin1String("/") ? QString() : path);
            if (v2)
                take(
                    Room(folder + QStringLiteral("/memory.max"), folder + QStringLiteral("/memory.current")));
            else
                take(Room(folder + QStringLiteral("/memory.limit_in_bytes"),
                          folder + QStringLiteral("/memory.usage_in_bytes")));
            if (path == QLatin1String("/") || path.isEmpty())
                break;
            path = path.left(path.lastIndexOf(QLatin1Char('/')));
            if (path.isEmpty())
                path = QStringLiteral("/");
        }
    }
    return room;
}

// A size line of /proc/self/status ("VmSize", "VmData") in bytes; -1 when missing.
qint64 StatusSize(const QString& root, const QByteArray& key)
{
    for (const QByteArray& line : ReadSmall(root + QStringLiteral("/proc/self/status")).split('\n'))
    {
        if (!line.startsWith(key + ':'))
            continue;
        bool ok = false;
        const qint64 kb = line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kb * 1024 : -1;
    }
    return -1;
}

qint64 PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<qint64>(pages) * size : -1;
}
} // namespace MachineMemoryLocal

namespace MachineMemory
{
using namespace MachineMemoryLocal;

qint64 Available()
{
    QString root;
    qint64 physical = -1;
    bool testing = false;
    {
        QMutexLocker lock(&g_sourcesMutex);
        root = g_sourcesRoot;
        physical = g_sourcesPhysical;
        testing = g_sourcesForTesting;
    }
    if (!testing)
        physical = PhysicalMemory();

    qint64 available = -1;
    auto take = [&available](qint64 r)
    {
        if (r >= 0)
            available = available < 0 ? r : std::min(available, r);
    };
    qint64 total = -1;
    take(MemInfo(root, &total));
    take(physical >= 0 ? physical : total);
    take(ControlGroupRoom(root));
    // The limits are the process's own, also in tests; its present size comes from the sources.
    for (const auto& [resource, key] :
         {std::pair<int, QByteArray>{RLIMIT_AS, "VmSize"}, {RLIMIT_DATA, "VmData"}})
    {
        struct rlimit limit;
        if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            continue;
        const qint64 used = StatusSize(root, key);
        take(used < 0 ? static_cast<qint64>(limit.rlim_cur)
                      : std::max<qint64>(0, static_cast<qint64>(limit.rlim_cur) - used));
    }
    return available;
}

void SetSourcesForTesting(const QString& root, qint64 physicalBytes)
{
    QMutexLocker lock(&g_sourcesMutex);
    g_sourcesRoot = root;
    g_sourcesPhysical = physicalBytes;
    g_sourcesForTesting = !root.isEmpty();
}
} // namespace MachineMemory
