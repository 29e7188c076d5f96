/*
 * Carries an exception out of an OpenMP parallel region, whose border no exception may cross.
 * Threads inside hand theirs to storeException, where the first one wins; after the region
 * throwException throws it and empties the slot for reuse.
 */
#include "tqutil/parallelexception.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace vnbase {

namespace detail {

// The flag is read without the lock; the exception is only touched under it.
class KeptException {
public:
    void store(const Exception& e)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (kept_) return;
        kept_.emplace(e);
        // Set after the exception is in place, so a copy that throws leaves the flag false.
        has_.store(true, std::memory_order_release);
    }

    std::optional<Exception> take()
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        std::optional<Exception> taken;
        taken.swap(kept_);
        has_.store(false, std::memory_order_release);
        return taken;
    }

    bool has() const { return has_.load(std::memory_order_acquire); }

    bool isCancel() const
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        return kept_ && kept_->isCancel();
    }

private:
    mutable std::mutex mutex_;
    std::atomic<bool> has_{false};
    std::optional<Exception> kept_;
};

}  // namespace detail

ParallelException::ParallelException() : kept_(std::make_shared<detail::KeptException>()) {}

ParallelException::~ParallelException() = default;

void ParallelException::storeException(const Exception& e) { kept_->store(e); }

void ParallelException::throwException()
{
    if (!kept_->has()) return;
    // If several threads saw the flag, one takes the exception and the others return normally.
    if (std::optional<Exception> taken = kept_->take()) throw Exception(*taken);
}

// Never returns true: a stored exception is reported by throwing a general one, and the stored one
// stays. safeHasException asks without throwing.
bool ParallelException::hasException()
{
    if (kept_->has()) throw Exception(__FILE__, __LINE__, "Parallel_exception_occurred");
    return false;
}

bool ParallelException::safeHasException() const { return kept_->has(); }

bool ParallelException::safeIsCancelException() const { return kept_->isCancel(); }

}  // namespace vnbase
