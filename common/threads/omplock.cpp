/*
 * Wraps OpenMP's simple and nested locks, with LockHandler holding one for a scope. Locking
 * happens just inside an active parallel region and is skipped elsewhere, so a set and its release
 * must run on the same side of a region's border.
 */
#include "tqutil/omplock.h"

#include <omp.h>

namespace vnbase {

namespace detail {

class SimpleLockImpl {
public:
    SimpleLockImpl() { omp_init_lock(&lock); }
    ~SimpleLockImpl() { omp_destroy_lock(&lock); }
    SimpleLockImpl(const SimpleLockImpl&) = delete;
    SimpleLockImpl& operator=(const SimpleLockImpl&) = delete;

    omp_lock_t lock;
};

// With keep set, the OpenMP lock is not destroyed together with this object.
class NestedLockImpl {
public:
    explicit NestedLockImpl(bool keepLock) : keep(keepLock) { omp_init_nest_lock(&lock); }
    ~NestedLockImpl()
    {
        if (!keep) omp_destroy_nest_lock(&lock);
    }
    NestedLockImpl(const NestedLockImpl&) = delete;
    NestedLockImpl& operator=(const NestedLockImpl&) = delete;

    omp_nest_lock_t lock;
    bool keep;
};

}  // namespace detail

OmpLock::~OmpLock() = default;

SimpleLock::SimpleLock() : impl_(std::make_shared<detail::SimpleLockImpl>()) {}

// A thread that sets this lock again before releasing it deadlocks; NestedLock counts repeated
// sets instead and needs as many releases.
void SimpleLock::set()
{
    if (omp_in_parallel()) omp_set_lock(&impl_->lock);
}

void SimpleLock::release()
{
    if (omp_in_parallel()) omp_unset_lock(&impl_->lock);
}

NestedLock::NestedLock() : NestedLock(false) {}

NestedLock::NestedLock(bool keep) : impl_(std::make_shared<detail::NestedLockImpl>(keep)) {}

void NestedLock::set()
{
    if (omp_in_parallel()) omp_set_nest_lock(&impl_->lock);
}

void NestedLock::release()
{
    if (omp_in_parallel()) omp_unset_nest_lock(&impl_->lock);
}

LockHandler::LockHandler(std::shared_ptr<OmpLock> lock) : lock_(std::move(lock)) { lock_->set(); }

LockHandler::~LockHandler()
{
#pragma omp flush
    lock_->release();
}

}  // namespace vnbase
