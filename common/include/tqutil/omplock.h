#pragma once

#include "tqutil/tqutil_export.h"

#include <memory>

namespace vnbase {

namespace detail {
class SimpleLockImpl;
class NestedLockImpl;
}  // namespace detail

// An OpenMP lock that acts only inside a parallel region; outside one set and release do
// nothing. Copies share one lock, destroyed with the last copy.
class TQUTIL_API OmpLock {
public:
    virtual ~OmpLock();
    virtual void set() = 0;
    virtual void release() = 0;
};

class TQUTIL_API SimpleLock : public OmpLock {
public:
    SimpleLock();
    void set() override;
    void release() override;

private:
    std::shared_ptr<detail::SimpleLockImpl> impl_;
};

// May be set again by the thread that holds it; each set needs one release. A kept lock is
// never destroyed, for process-wide static locks that may be used while statics go away.
class TQUTIL_API NestedLock : public OmpLock {
public:
    NestedLock();
    explicit NestedLock(bool keep);
    void set() override;
    void release() override;

private:
    std::shared_ptr<detail::NestedLockImpl> impl_;
};

// Holds a lock for its scope.
class TQUTIL_API LockHandler {
public:
    explicit LockHandler(std::shared_ptr<OmpLock> lock);
    ~LockHandler();
    LockHandler(const LockHandler&) = delete;
    LockHandler& operator=(const LockHandler&) = delete;

private:
    std::shared_ptr<OmpLock> lock_;
};

}  // namespace vnbase
