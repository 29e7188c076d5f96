// Natives of com.tolvex.nativejni.util.FileHashUtil: the native hash of a file's content.
#include "tqutil/filehash.h"
#include "tqutil/jnientry.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <string>

namespace tqjni::filehashutil {

namespace {

constexpr const char* source = "FileHashUtil";

constexpr vnbase::JniSite site(int line)
{
    return {source, line, {"Out_of_memory_in_function_evaluation", "Internal_error_in_function_evaluation"}};
}

}  // namespace

#define FILEHASHUTIL_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_FileHashUtil_##name

FILEHASHUTIL_NATIVE(jlong, getFileHash)(JNIEnv* env, jclass, jstring path)
{
    return vnbase::jniEntry<jlong>(env, site(26), [&] {
        std::wstring name;
        vnbase::jStr2CppWStr(env, path, name);
        return static_cast<jlong>(vnutil::getFileHash(name));
    });
}

}  // namespace tqjni::filehashutil
