/*
 * Creates and destroys a recursive POSIX mutex; a failed creation throws, while a failed
 * destruction is logged because a destructor must not throw.
 */
#include "mutexhandle.h"

#include "tqutil/errorlog.h"
#include "tqutil/exception.h"

namespace vnthread::details {

namespace {

const vnutil::ModuleErrorLogger mutexhandleLogger(vnutil::getUtilModuleId(), 0);

}  // namespace

MutexHandle::MutexHandle()
{
    pthread_mutexattr_t attributes;
    int rc = pthread_mutexattr_init(&attributes);
    if (rc == 0) {
        // Mutex::unlock relies on this type: its trylock must succeed for the thread that already
        // holds the mutex.
        rc = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        if (rc == 0) rc = pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    if (rc != 0) throw vnbase::Exception(__FILE__, __LINE__, "Error creating mutex", "Error", rc);
}

MutexHandle::~MutexHandle()
{
    const int rc = pthread_mutex_destroy(&m_mutex);
    if (rc != 0) VN_LOG(error, mutexhandleLogger, "Error destroying mutex with error code %d", rc);
}

}  // namespace vnthread::details
