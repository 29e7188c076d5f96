#pragma once

#include <pthread.h>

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
