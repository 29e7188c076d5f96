#pragma once

#include <pthread.h>

// For a function that catches abi::__forced_unwind to let a cancellation unwind on: the run time
// binds that handler's reference to no object, which the undefined-behaviour checks report.
#define TQ_LETS_CANCELLATION_THROUGH __attribute__((no_sanitize("undefined")))

namespace vnthread::details {

// Disables cancellation of the calling thread for its scope: code that may run in a destructor
// must not reach a cancellation point.
class NoCancellation {
public:
    NoCancellation() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &m_previous); }
    ~NoCancellation() { pthread_setcancelstate(m_previous, nullptr); }
    NoCancellation(const NoCancellation&) = delete;
    NoCancellation& operator=(const NoCancellation&) = delete;

private:
    int m_previous = PTHREAD_CANCEL_ENABLE;
};

}  // namespace vnthread::details
