#pragma once

#include "tqutil/tqutil_export.h"

#include <jni.h>

namespace vnutil {

// The Java VM and the JNI version to use with it, for threads other than the entry's.
class TQUTIL_API VMData {
public:
    // A null env gives a handle without VM.
    explicit VMData(JNIEnv* env);

    JavaVM* getJavaVM() const { return vm_; }
    jint getVersion() const { return version_; }
    // The calling thread's environment; throws when the thread is not attached.
    JNIEnv* getJNIEnv() const;
    bool isAttached() const;

private:
    JavaVM* vm_ = nullptr;
    jint version_ = 0;
};

}  // namespace vnutil
