// Compiled into every program of a ThreadSanitizer build (HALVERO_TSAN, tools/tsan-tests).
//
// Starting a program: Qt's QProcess starts its child with clone(CLONE_VM | CLONE_VFORK), sharing the
// parent's memory until the child's exec. The child then runs the sanitizer's interceptors (close,
// dup2, execve) on the parent's thread state, which the sanitizer neither sees nor undoes: from that
// start on the process reports races in code whose order is plainly given (a task read under the lock
// it was written under) and misses others. Here such a clone becomes a fork(), which the sanitizer
// handles; the child runs the same function and ends, and the parent gets the child's pid and, when
// asked for, its pidfd, as the clone would have given them. Only the sharing of memory and the
// parent's wait for the exec are lost; QProcess learns of the exec through its own pipe.
//
// A QThread's end: Qt's library is not built with the sanitizer, and a QThread tells its end through
// a futex the sanitizer does not see, so what a thread wrote before it ended looked unordered with
// what its owner reads once wait() or isFinished() says it has ended. The thread's start connects its
// started() signal, which the new thread emits before run(), to a marker in the thread's own
// QThreadStorage; Qt destroys that storage as the thread ends, after run() and after finished() has
// reached its receivers, whether or not the thread's signals are blocked by then, and before wait()
// returns. The marker's destruction releases the thread object, and a wait() or isFinished() that
// reports the end acquires it: the order Qt gives, told to the sanitizer. Qt's isFinished() says true
// already while the ending thread emits finished(); here it says so once the release is done (noted
// in a table of our own), or at once for a thread that never set its marker (its signals were
// blocked when it started).
//
// A task for Qt's thread pool (QtConcurrent::run): the pool hands it to its thread behind a lock the
// sanitizer does not see, so the task's own fields, written before the start, looked unordered with
// the pool thread's reads. The start hands the pool a runnable of our own, made and released after
// everything the task holds was written; on the pool thread it acquires itself, then runs the task
// (and deletes it where the pool would have).
//
// A wait on a QWaitCondition: Qt's headers tell the sanitizer about the QMutex locks and unlocks of
// our code, but the wait unlocks and locks the mutex again inside Qt's library, unseen; the next lock
// by another thread looked like a second lock of a held mutex, and what the woken thread reads like a
// race with the waker. The wait tells the sanitizer of both.
//
// Events and queued calls: a signal emitted or a call queued on one thread reaches another through
// Qt's event queue, again behind a futex. Every emission (from our classes' signal functions), every
// queued call and every posted event releases one order, and the delivery of every event through
// the application object acquires it before and releases it after, as Qt's queue lock does: what a
// thread wrote before it emitted is ordered before the slot that the emission queued, and what a
// blocking slot wrote before the emitting thread goes on. It orders a little more than the queue
// does (an emission nobody receives on another thread), never less.
//
// Default options and the suppressions of tools/tsan-suppressions.txt (generated into
// tsan_suppressions.inc), so that a test program started by hand reports what tools/tsan-tests does.
#include <dlfcn.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <sanitizer/tsan_interface.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QThreadStorage>
#include <QVariant>
#include <QWaitCondition>

#include <mutex>
#include <unordered_map>

#include "tsan_suppressions.inc"

namespace
{
template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The order of Qt's event queue (see above).
char g_eventQueueOrder;

// Where each started thread object is: armed once its thread has set its marker, ended once the
// marker's release is done (see above). Never freed: threads may still end while the program's
// static objects are destroyed.
enum class EThreadEnd
{
    Armed,
    Ended
};

std::mutex& EndsLock()
{
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

std::unordered_map<const QThread*, EThreadEnd>& Ends()
{
    static auto* const ends = new std::unordered_map<const QThread*, EThreadEnd>;
    return *ends;
}

void NoteStart(const QThread* thread)
{
    std::lock_guard<std::mutex> lock(EndsLock());
    Ends().erase(thread);
}

void Note(const QThread* thread, EThreadEnd state)
{
    std::lock_guard<std::mutex> lock(EndsLock());
    Ends()[thread] = state;
}

// Whether isFinished() may report the end Qt reports (see above).
bool EndReportable(const QThread* thread)
{
    std::lock_guard<std::mutex> lock(EndsLock());
    const auto at = Ends().find(thread);
    return at == Ends().end() || at->second == EThreadEnd::Ended;
}

// Destroyed on its thread as the thread ends.
class CEndMarker
{
public:
    explicit CEndMarker(QThread* thread) : m_pThread(thread) { Note(thread, EThreadEnd::Armed); }
    ~CEndMarker()
    {
        __tsan_release(m_pThread);
        __tsan_release(&g_eventQueueOrder);
        Note(m_pThread, EThreadEnd::Ended);
    }

private:
    QThread* m_pThread;
};

QThreadStorage<CEndMarker*>& EndMarkers()
{
    static auto* const markers = new QThreadStorage<CEndMarker*>;
    return *markers;
}

// A wait on a QWaitCondition (see above).
void AnnounceUnlock(QMutex* mutex)
{
    __tsan_mutex_pre_unlock(mutex, 0);
    __tsan_mutex_post_unlock(mutex, 0);
}

void AnnounceLock(QMutex* mutex)
{
    __tsan_mutex_pre_lock(mutex, 0);
    __tsan_mutex_post_lock(mutex, 0, 0);
}

// Runs a thread-pool task on the pool thread (see above).
class CAcquiringTask : public QRunnable
{
public:
    explicit CAcquiringTask(QRunnable* task) : m_pTask(task) {}

    void run() override
    {
        __tsan_acquire(this);
        // As the pool does: whether to delete is read before the task runs.
        const bool remove = m_pTask->autoDelete();
        m_pTask->run();
        if (remove)
            delete m_pTask;
    }

private:
    QRunnable* m_pTask;
};
} // namespace

void QThread::start(Priority priority)
{
    static const auto real = Next<void (*)(QThread*, Priority)>("_ZN7QThread5startENS_8PriorityE");
    // Connected once per thread object: a QThread may be started again after it ended.
    static const char* const kKey = "_halvero_tsan_end";
    NoteStart(this);
    if (!property(kKey).isValid())
    {
        setProperty(kKey, true);
        QThread* self = this;
        QObject::connect(
            this, &QThread::started, this, [self] { EndMarkers().setLocalData(new CEndMarker(self)); },
            Qt::DirectConnection);
    }
    real(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto real = Next<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

bool QThread::isFinished() const
{
    static const auto real = Next<bool (*)(const QThread*)>("_ZNK7QThread10isFinishedEv");
    if (!real(this) || !EndReportable(this))
        return false;
    __tsan_acquire(const_cast<QThread*>(this));
    return true;
}

void QThreadPool::start(QRunnable* runnable, int priority)
{
    static const auto real =
        Next<void (*)(QThreadPool*, QRunnable*, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    if (!runnable)
        return real(this, runnable, priority);
    QRunnable* const task = new CAcquiringTask(runnable);
    __tsan_release(task);
    real(this, task, priority);
}

bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline)
{
    static const auto real = Next<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    AnnounceUnlock(lockedMutex);
    const bool woken = real(this, lockedMutex, deadline);
    AnnounceLock(lockedMutex);
    return woken;
}

bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time)
{
    static const auto real =
        Next<bool (*)(QWaitCondition*, QMutex*, unsigned long)>("_ZN14QWaitCondition4waitEP6QMutexm");
    AnnounceUnlock(lockedMutex);
    const bool woken = real(this, lockedMutex, time);
    AnnounceLock(lockedMutex);
    return woken;
}

void QMetaObject::activate(QObject* sender, const QMetaObject* meta, int index, void** arguments)
{
    static const auto real = Next<void (*)(QObject*, const QMetaObject*, int, void**)>(
        "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    __tsan_release(&g_eventQueueOrder);
    real(sender, meta, index, arguments);
    __tsan_acquire(&g_eventQueueOrder);
}

void QMetaObject::activate(QObject* sender, int offset, void** arguments)
{
    static const auto real = Next<void (*)(QObject*, int, void**)>("_ZN11QMetaObject8activateEP7QObjectiPPv");
    __tsan_release(&g_eventQueueOrder);
    real(sender, offset, arguments);
    __tsan_acquire(&g_eventQueueOrder);
}

void QMetaObject::activate(QObject* sender, int offset, int index, void** arguments)
{
    static const auto real =
        Next<void (*)(QObject*, int, int, void**)>("_ZN11QMetaObject8activateEP7QObjectiiPPv");
    __tsan_release(&g_eventQueueOrder);
    real(sender, offset, index, arguments);
    __tsan_acquire(&g_eventQueueOrder);
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    static const auto real = Next<bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    __tsan_release(&g_eventQueueOrder);
    const bool done = real(object, slot, type, ret);
    __tsan_acquire(&g_eventQueueOrder);
    return done;
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    static const auto real =
        Next<void (*)(QObject*, QEvent*, int)>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(&g_eventQueueOrder);
    real(receiver, event, priority);
}

bool QApplication::notify(QObject* receiver, QEvent* event)
{
    static const auto real =
        Next<bool (*)(QApplication*, QObject*, QEvent*)>("_ZN12QApplication6notifyEP7QObjectP6QEvent");
    __tsan_acquire(&g_eventQueueOrder);
    const bool done = real(this, receiver, event);
    __tsan_release(&g_eventQueueOrder);
    return done;
}

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list ap;
    va_start(ap, arg);
    pid_t* parentTid = va_arg(ap, pid_t*);
    void* tls = va_arg(ap, void*);
    pid_t* childTid = va_arg(ap, pid_t*);
    va_end(ap);
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK) && !(flags & CLONE_THREAD))
    {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(fn(arg));
        if (pid > 0 && (flags & CLONE_PIDFD) && parentTid)
            *parentTid = static_cast<pid_t>(::syscall(SYS_pidfd_open, pid, 0));
        return pid;
    }
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const Clone real = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return real(fn, stack, flags, arg, parentTid, tls, childTid);
}

// The programs' out-of-memory paths are tested with sizes no allocator grants: the C library answers
// them with a null pointer, and so does the sanitizer with this option, instead of ending the program.
extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1";
}

extern "C" const char* __tsan_default_suppressions()
{
    return kHalveroTsanSuppressions;
}
