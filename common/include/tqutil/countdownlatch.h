#pragma once

#include "tqutil/condvar.h"
#include "tqutil/mutex.h"
#include "tqutil/tqutil_export.h"

#include <cstdint>

namespace vnthread {

// Blocks waiters while its count is above 0.
class TQUTIL_API CountDownLatch {
public:
    explicit CountDownLatch(int count);

    void await();
    // ms taken as unsigned: -1 waits without deadline. False when the time ran out first.
    bool await(int ms);
    // Lowers the count by one (below 0 too); at 0 or below it wakes every waiter.
    void countDown();
    // Sets the count; wakes nobody.
    void reset(int count);

private:
    std::int32_t m_count;
    Mutex m_mutex;
    CondVar m_condVar;
};

}  // namespace vnthread
