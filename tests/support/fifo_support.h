// FIFOs as test fixtures: made in the test's own folder, and a watch that tells whether code under
// test waited on one (a reader that opens a FIFO without O_NONBLOCK waits for a writer for ever).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport
{
inline bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool IsFifo(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Runs fn on a thread of its own. When it has not returned after waitMs, each FIFO is opened for
// writing and closed again, which lets a reader waiting in open() go on to an end of file, until fn
// returns; the test thus ends either way. True when fn returned without that help.
template <typename Fn>
bool ReturnsWithoutAWriter(const QStringList& fifos, Fn fn, int waitMs = 20000)
{
    std::packaged_task<void()> task(fn);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    bool alone = done.wait_for(std::chrono::milliseconds(waitMs)) == std::future_status::ready;
    for (int round = 0; !alone && round < 2000 && done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready;
         ++round)
    {
        for (const QString& fifo : fifos)
        {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }
    runner.join();
    done.get();
    return alone;
}
} // namespace TestSupport
