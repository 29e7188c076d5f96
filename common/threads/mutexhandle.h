#pragma once

#include <pthread.h>

namespace vnthread::details {

// Owns one POSIX mutex of the recursive type; whether a nested lock is accepted is decided by the
// vnthread::Mutex that owns the handle.
class MutexHandle {
public:
    MutexHandle();
    ~MutexHandle();
    MutexHandle(const MutexHandle&) = delete;
    MutexHandle& operator=(const MutexHandle&) = delete;

    pthread_mutex_t* get() { return &m_mutex; }

private:
    pthread_mutex_t m_mutex;
};

}  // namespace vnthread::details
