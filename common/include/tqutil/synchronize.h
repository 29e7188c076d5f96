#pragma once

#include "tqutil/attachthread.h"
#include "tqutil/tqutil_export.h"
#include "tqutil/vmdata.h"
#include "tqutil/vmobj.h"

#include <jni.h>

#include <memory>

namespace vnutil {

// Holds the Java monitor of an object for its life, on the caller's thread; with a null
// environment it does nothing. The caller keeps the environment and the reference valid.
class TQUTIL_API Synchronize {
public:
    Synchronize(JNIEnv* env, jobject obj);
    ~Synchronize();
    Synchronize(const Synchronize&) = delete;
    Synchronize& operator=(const Synchronize&) = delete;

private:
    JNIEnv* env_;
    jobject obj_;
};

// Holds the Java monitor of a held object from any native thread: attaches the thread when needed
// and keeps the process-wide attach lock until it ends.
class TQUTIL_API PSynchronize {
public:
    explicit PSynchronize(const VMObj& obj);
    ~PSynchronize();
    PSynchronize(const PSynchronize&) = delete;
    PSynchronize& operator=(const PSynchronize&) = delete;

private:
    std::shared_ptr<VMData> vm_;
    AttachThread attached_;
    std::shared_ptr<JObjectLocalRef> local_;
};

}  // namespace vnutil
