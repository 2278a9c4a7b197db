// Holds the engine lock on a thread of its own until Release(), as a render running on the queue
// does. A check given runs on that thread last, while it still holds the lock.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/MP_enginelock.h"

class CEngineHeldElsewhere
{
public:
    explicit CEngineHeldElsewhere(std::function<void()> beforeLettingGo = {})
        : m_thread(
              [this, check = std::move(beforeLettingGo)]
              {
                  const MP::EngineLock lock;
                  {
                      std::unique_lock<std::mutex> l(m_mutex);
                      m_bHeld = true;
                      m_cv.notify_all();
                      m_cv.wait(l, [this] { return m_bRelease; });
                  }
                  if (check)
                      check();
              })
    {
        std::unique_lock<std::mutex> l(m_mutex);
        m_cv.wait(l, [this] { return m_bHeld; });
    }
    ~CEngineHeldElsewhere() { Release(); }
    CEngineHeldElsewhere(const CEngineHeldElsewhere&) = delete;
    CEngineHeldElsewhere& operator=(const CEngineHeldElsewhere&) = delete;

    // Lets the lock go and waits until the thread has ended.
    void Release()
    {
        {
            const std::lock_guard<std::mutex> l(m_mutex);
            m_bRelease = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bHeld = false;
    bool m_bRelease = false;
    std::thread m_thread; // last: started once the members it uses are made
};
