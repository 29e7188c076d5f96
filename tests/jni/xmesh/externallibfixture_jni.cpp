// Natives of tqtest.bridge.ExternalLibFixture: the entries of ExternalLib called from native code,
// so that a test sees what they return after a failure.
#include "tqutil/jniarrayutil.h"

#include <jni.h>

#include <vector>

extern "C" {
jint Java_com_tolvex_nativejni_xmesh_ExternalLib_init(JNIEnv*, jclass, jdouble, jstring);
jint Java_com_tolvex_nativejni_xmesh_ExternalLib_setPath(JNIEnv*, jclass, jdouble, jstring);
jint Java_com_tolvex_nativejni_xmesh_ExternalLib_reset(JNIEnv*, jclass, jdouble, jint);
jstring Java_com_tolvex_nativejni_xmesh_ExternalLib_getLastError(JNIEnv*, jclass, jdouble);
jint Java_com_tolvex_nativejni_xmesh_ExternalLib_eval(JNIEnv*, jclass, jdouble, jdouble);
}

// Calls init, setPath, reset, getLastError and eval with the handle (null texts, 0): per call 1
// if it returned 0 or null, then 1 if it left a Java exception pending, which is cleared.
extern "C" JNIEXPORT jintArray JNICALL Java_tqtest_bridge_ExternalLibFixture_resultsOfEach(JNIEnv* env, jclass,
                                                                                          jdouble handle)
{
    std::vector<int> results;
    const auto add = [&](auto result) {
        results.push_back(result == decltype(result){} ? 1 : 0);
        results.push_back(env->ExceptionCheck() ? 1 : 0);
        env->ExceptionClear();
    };
    add(Java_com_tolvex_nativejni_xmesh_ExternalLib_init(env, nullptr, handle, nullptr));
    add(Java_com_tolvex_nativejni_xmesh_ExternalLib_setPath(env, nullptr, handle, nullptr));
    add(Java_com_tolvex_nativejni_xmesh_ExternalLib_reset(env, nullptr, handle, 0));
    add(Java_com_tolvex_nativejni_xmesh_ExternalLib_getLastError(env, nullptr, handle));
    add(Java_com_tolvex_nativejni_xmesh_ExternalLib_eval(env, nullptr, handle, 0));
    return toJavaNew(env, results);
}
