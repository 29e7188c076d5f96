#pragma once

#include "tqutil/tqutil_export.h"

#include <cstdint>
#include <memory>

namespace vnthread {

namespace details {
class MutexHandle;
}

// A POSIX mutex. A non-recursive one refuses a nested lock by its holder with
// "Tried recursive lock of mutex"; the holder keeps the lock it had.
class TQUTIL_API Mutex {
public:
    explicit Mutex(bool recursive);
    // The first flag has no effect.
    Mutex(bool, bool recursive);
    virtual ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    // False when another thread holds the mutex.
    bool tryLock();
    void unlock();

private:
    friend class CondVar;

    [[noreturn]] void refuseNestedLock();

    bool m_recursive;
    std::int32_t m_lockCount;
    std::shared_ptr<details::MutexHandle> m_handle;
};

// Holds a mutex locked for its scope.
class LockGuard {
public:
    explicit LockGuard(Mutex& mutex) : m_mutex(&mutex), m_locked(false)
    {
        mutex.lock();
        m_locked = true;
    }
    ~LockGuard()
    {
        if (m_locked) {
            m_locked = false;
            m_mutex->unlock();
        }
    }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

    Mutex& getMutex() const { return *m_mutex; }

private:
    Mutex* m_mutex;
    bool m_locked;
};

}  // namespace vnthread
