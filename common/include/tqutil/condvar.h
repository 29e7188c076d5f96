#pragma once

#include "tqutil/mutex.h"
#include "tqutil/tqutil_export.h"

#include <memory>

namespace vnthread {

namespace details {
struct AbsoluteTimeValue;
class CondVarInternal;
}  // namespace details

// A deadline on the realtime clock, fixed at construction.
class TQUTIL_API AbsoluteTime {
public:
    static constexpr unsigned int noDeadline = 4294967295u;

    // Milliseconds from now; noDeadline means none.
    explicit AbsoluteTime(unsigned int ms);

    // Whole milliseconds until the deadline: noDeadline without one, 0 once it has passed.
    unsigned int timeLeft() const;
    bool hasDeadline() const { return m_hasDeadline; }
    const details::AbsoluteTimeValue& getDeadline() const { return *m_deadline; }

private:
    bool m_hasDeadline;
    std::shared_ptr<details::AbsoluteTimeValue> m_deadline;
};

// A POSIX condition variable used with one Mutex. A wait of a registered vnthread::Thread can be
// interrupted: it then throws vnthread::details::ThreadInterruptedException, holding the mutex again.
// A wake-up does not promise that the awaited condition holds: test it in a loop.
class TQUTIL_API CondVar {
public:
    explicit CondVar(Mutex& mutex);
    virtual ~CondVar();
    CondVar(const CondVar&) = delete;
    CondVar& operator=(const CondVar&) = delete;

    // guard holds the mutex given to the constructor.
    void wait(LockGuard& guard);
    // False when the deadline passed.
    bool wait(LockGuard& guard, const AbsoluteTime& deadline);
    // The step shared by both waits; returns the POSIX result.
    int waitInternal(LockGuard& guard, const AbsoluteTime* deadline);
    void notify(LockGuard& guard);
    void notifyAll(LockGuard& guard);

private:
    unsigned long long address() const;

    std::shared_ptr<details::CondVarInternal> m_internal;
};

}  // namespace vnthread
