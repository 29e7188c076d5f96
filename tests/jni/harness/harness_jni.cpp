#include "stringutil.h"

#include <jni.h>

extern "C" JNIEXPORT jstring JNICALL Java_tqtest_HarnessNatives_formatDouble(JNIEnv* env, jclass, jdouble value)
{
    return env->NewStringUTF(vnutil::toString(static_cast<double>(value)).c_str());
}
