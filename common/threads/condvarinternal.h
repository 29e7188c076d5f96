#pragma once

#include <pthread.h>

#include <ctime>
#include <memory>

namespace vnthread::details {

class MutexHandle;

struct AbsoluteTimeValue {
    timespec time;
};

// The POSIX condition variable of a CondVar, shared so that an interrupting thread can wake a waiter.
class CondVarInternal {
public:
    explicit CondVarInternal(const std::shared_ptr<MutexHandle>& mutex);
    ~CondVarInternal();
    CondVarInternal(const CondVarInternal&) = delete;
    CondVarInternal& operator=(const CondVarInternal&) = delete;

    pthread_cond_t* get() { return &m_cond; }
    // Wakes every waiter. Takes the wait's mutex around the broadcast, so that a waiter between
    // publishing its wait and entering it cannot miss the wake-up.
    void wakeAll();

private:
    std::weak_ptr<MutexHandle> m_mutex;
    pthread_cond_t m_cond;
};

}  // namespace vnthread::details
