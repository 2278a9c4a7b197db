// FIFOs as test fixtures: made in the test's own folder, and a watch that tells whether code under
// test waited on one (a reader that opens a FIFO without O_NONBLOCK waits for a writer for ever).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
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

// Runs fn on the calling thread while a watcher waits. When fn has not returned after waitMs, the
// watcher opens each FIFO for writing and closes it again, over and over, which lets a reader waiting
// in open() go on to an end of file, until fn returns; the test thus ends either way. True when fn
// returned without that help.
template <typename Fn>
bool ReturnsWithoutAWriter(const QStringList& fifos, Fn fn, int waitMs = 20000)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false, helped = false;
    std::thread watcher(
        [&]
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return done; }))
                return;
            helped = true;
            while (!done)
            {
                lock.unlock();
                for (const QString& fifo : fifos)
                {
                    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
                lock.lock();
                changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; });
            }
        });
    fn();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    changed.notify_all();
    watcher.join();
    return !helped;
}
} // namespace TestSupport
