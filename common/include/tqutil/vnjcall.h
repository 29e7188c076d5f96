#pragma once

#include "tqutil/tqutil_export.h"

#include <jni.h>

#include <memory>

namespace vnutil {
class VMData;
}

namespace vnbase {

namespace detail {
struct VnJCallImpl {
    bool exclusive = false;  // this guard holds the process-wide exclusive mark
};
}  // namespace detail

// Scoped guard of a JNI entry: makes the entry's environment available to callbacks on its thread
// and, when exclusive, refuses a second exclusive entry anywhere in the process.
class TQUTIL_API VnJCall {
public:
    VnJCall(JNIEnv* env, bool exclusive, const char* file, int line);
    ~VnJCall();
    VnJCall(const VnJCall&) = delete;
    VnJCall& operator=(const VnJCall&) = delete;

    // The environment of the calling thread's innermost guard.
    static JNIEnv* getEnv();
    // Records the Java VM once; the first call wins.
    static void setJavaVM(JNIEnv* env);
    static std::shared_ptr<vnutil::VMData> getVM();

private:
    std::shared_ptr<detail::VnJCallImpl> impl_;
};

}  // namespace vnbase
