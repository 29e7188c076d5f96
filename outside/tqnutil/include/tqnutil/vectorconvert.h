#pragma once

#include "tqarray/vector.h"
#include "tqnutil/export.h"

#include <jni.h>

// The solver vector of re's length with re's values as real parts; a null im makes it real,
// otherwise im gives the imaginary parts. A null re gives an empty vector. An im of another
// length than re throws std::invalid_argument; a failing VM call throws vnbase::Exception
// "JNI_exception".
TQNUTIL_API void jVDblVDbl2CppV(JNIEnv* env, jdoubleArray re, jdoubleArray im, Vector& v);
