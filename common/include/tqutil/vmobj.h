#pragma once

#include "tqutil/tqutil_export.h"
#include "tqutil/vmdata.h"

#include <jni.h>

#include <memory>

namespace vnutil {

// One local reference of the thread that made it.
class TQUTIL_API JObjectLocalRef {
public:
    JObjectLocalRef(JNIEnv* env, jobject obj);
    ~JObjectLocalRef();
    JObjectLocalRef(const JObjectLocalRef&) = delete;
    JObjectLocalRef& operator=(const JObjectLocalRef&) = delete;

    jobject ref = nullptr;
    JNIEnv* env = nullptr;
};

// A Java object held as a global reference that any thread may use. An owning holder makes a global
// reference of its own and deletes it; one that does not own adopts obj, a global reference the
// caller keeps and deletes.
class TQUTIL_API VMObj {
public:
    VMObj(jobject obj, bool own);
    ~VMObj();
    VMObj(const VMObj&) = delete;
    VMObj& operator=(const VMObj&) = delete;

    // A local reference for the calling thread; empty when the thread is not attached.
    std::shared_ptr<JObjectLocalRef> getJObj() const;

private:
    std::shared_ptr<VMData> vm_;
    jobject ref_ = nullptr;
    bool own_;
};

}  // namespace vnutil

// A copyable global or weak global reference; making and deleting it attaches the calling
// thread to the VM when needed. An owning holder makes its reference and deletes it; one that does
// not own adopts the (global or weak global) reference it is given, as does a copy of it.
class TQUTIL_API JGlobalRef {
public:
    JGlobalRef() = default;
    JGlobalRef(jobject obj, bool weak, bool own = true);
    JGlobalRef(const JGlobalRef& other);
    // Takes other's reference with its kind and ownership.
    JGlobalRef& operator=(JGlobalRef other);
    ~JGlobalRef();

    void setObj(jobject obj);
    jobject getObj() const { return ref_; }

private:
    jobject ref_ = nullptr;
    bool weak_ = false;
    bool own_ = true;
};
