#pragma once

#include "tqutil/exception.h"
#include "tqutil/tqutil_export.h"

#include <memory>

namespace vnbase {

namespace detail {
class KeptException;
}

// Carries the first Exception thrown by any thread of a parallel region to the code after
// it. Make one before the region, let the region's threads store into it, and call
// throwException on it after the region. Each object (with its copies) keeps its own
// exception, so concurrent regions never see each other's failures.
class TQUTIL_API ParallelException {
public:
    ParallelException();
    ~ParallelException();

    // Keeps a copy of e unless an exception is kept already; safe from all threads at once.
    void storeException(const Exception& e);
    // Throws the kept exception, as a plain Exception, and forgets it; returns when none.
    void throwException();
    // False when nothing is kept; else throws "Parallel_exception_occurred".
    bool hasException();
    bool safeHasException() const;
    // An exception is kept and it is a cancel.
    bool safeIsCancelException() const;

private:
    std::shared_ptr<detail::KeptException> kept_;
};

}  // namespace vnbase
