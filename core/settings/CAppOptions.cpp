/*
 * Holds the options as one shared record that a write replaces, while readers keep the one they
 * took alive through a shared pointer. Set, SetDisplay and Reset end in Change, which compares the
 * old and new records part by part and signals the parts to report. AppOptions ties those signals
 * to the engine. Path and Editor check a stored path against the disk at each call, so their
 * answers can change without a write.
 */
#include "settings/CAppOptions.h"

#include <QDir>
#include <QFileInfo>

#include "settings/AppOptionsEngine.h"

QString SAppOptions::Path(SProgram::EPath kind) const
{
    if (kind < 0 || kind >= SProgram::ePathCount)
        return QString();
    const QString& path = program.astrPaths[static_cast<size_t>(kind)];
    if (path.isEmpty() || QFileInfo(path).isDir())
        return path;
    // A stored folder that is no longer there falls back to the working directory; an empty path
    // has already been returned empty.
    return QDir::current().absolutePath();
}

QString SAppOptions::Editor(SExport::EEditor slot) const
{
    if (slot < 0 || slot >= SExport::eEditorCount)
        return QString();
    // The program is started directly from this path later: only an existing executable file counts.
    const QString& path = exported.astrEditors[static_cast<size_t>(slot)];
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isExecutable())
        return QString();
    return path;
}

CAppOptions::CAppOptions(QObject* parent) : QObject(parent), m_current(std::make_shared<const SAppOptions>()) {}

CAppOptions::Snapshot CAppOptions::Get() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

int CAppOptions::Differences(const SAppOptions& a, const SAppOptions& b)
{
    int parts = 0;
    if (!(a.program == b.program))
        parts |= eProgram;
    if (!(a.exported == b.exported))
        parts |= eExport;
    if (!(a.engine == b.engine))
        parts |= eEngine;
    if (!(a.automatics == b.automatics))
        parts |= eAutomatics;
    if (!(a.display == b.display))
        parts |= eDisplay;
    return parts;
}

void CAppOptions::Change(int written, const std::function<void(SAppOptions&)>& change)
{
    int parts = 0;
    {
        const std::lock_guard<std::mutex> writer(m_writeMutex);
        Snapshot stored;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            stored = m_current;
        }
        auto next = std::make_shared<SAppOptions>(*stored);
        // The callback runs with the write mutex held, so it may call Get but must not write
        // options, which would lock the same mutex again.
        change(*next);
        // A first SetDisplay that leaves the defaults differs in nothing but still gives 32 & ~0 =
        // 32; repeating it gives 0 and no signal.
        parts = Differences(*stored, *next) | (written & ~m_iWrittenParts);
        m_iWrittenParts |= written;
        if (!parts)
            return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_current = std::move(next);
    }
    // Sent after both locks are released, since the connected slot calls Get, which takes m_mutex.
    emit changed(parts);
}

void CAppOptions::Set(const SAppOptions& options)
{
    Change(eAll, [&](SAppOptions& o) { o = options; });
}

void CAppOptions::SetDisplay(const std::function<void(SAppOptions::SDisplay&)>& change)
{
    Change(eDisplay, [&](SAppOptions& o) { change(o.display); });
}

void CAppOptions::Reset()
{
    Set(SAppOptions());
}

CAppOptions* AppOptions()
{
    static CAppOptions* const s_options = []
    {
        static CAppOptions options;
        // Direct: the engine follows on the writer's thread before the write returns.
        QObject::connect(&options, &CAppOptions::changed, &options,
                         [](int parts) { ApplyAppOptionsToEngine(*AppOptions()->Get(), parts); },
                         Qt::DirectConnection);
        QObject::connect(&options, &CAppOptions::handOnRequested, &options,
                         [](int parts) { ApplyAppOptionsToEngine(*AppOptions()->Get(), parts, true); },
                         Qt::DirectConnection);
        return &options;
    }();
    return s_options;
}
