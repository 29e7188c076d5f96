#pragma once

// Test controls of the solver stand-in.
#include "tqsolver/export.h"

#include <jni.h>

#include <string>

namespace tqsolver {

// The next call of the driver op (its recorded name) calls run() of callback through the
// environment of the calling entry's guard; the callback is held by a global reference until then.
TQSOLVER_API void callBackOnNext(JNIEnv* env, const std::string& op, jobject callback);

// Drops the databases that drivers kept.
TQSOLVER_API void releaseKeptDatabases();

}  // namespace tqsolver
