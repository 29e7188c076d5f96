#pragma once

#include "tqutil/condvar.h"
#include "tqutil/mutex.h"
#include "tqutil/tqutil_export.h"

#include <cstdint>

namespace vnthread {

// A counting semaphore (named apart from the POSIX <semaphore.h>).
class TQUTIL_API Semaphore {
public:
    explicit Semaphore(unsigned int count);
    virtual ~Semaphore();

    // Blocks until the count is above 0, then takes one.
    void wait();
    // False when the time ran out without taking one.
    bool wait(unsigned int ms);
    // Adds one and wakes one waiter.
    void post();

private:
    Mutex m_mutex;
    CondVar m_condVar;
    std::uint32_t m_count;
};

}  // namespace vnthread
