#include "tqutil/vmdata.h"

#include "tqutil/exception.h"

namespace vnutil {

namespace {
constexpr const char* vmdataSource = "vmdata";
}

VMData::VMData(JNIEnv* env)
{
    if (!env) return;
    if (env->GetJavaVM(&vm_) != 0) throw vnbase::Exception(vmdataSource, 23, "Internal_virtual_machine_error");
    version_ = env->GetVersion();
}

JNIEnv* VMData::getJNIEnv() const
{
    void* env = nullptr;
    if (!vm_ || vm_->GetEnv(&env, version_) != JNI_OK)
        throw vnbase::Exception(vmdataSource, 46, "Internal_virtual_machine_error");
    return static_cast<JNIEnv*>(env);
}

bool VMData::isAttached() const
{
    void* env = nullptr;
    const jint result = vm_ ? vm_->GetEnv(&env, version_) : JNI_ERR;
    if (result != JNI_OK && result != JNI_EDETACHED)
        throw vnbase::Exception(vmdataSource, 58, "Internal_virtual_machine_error");
    return env != nullptr;
}

}  // namespace vnutil
