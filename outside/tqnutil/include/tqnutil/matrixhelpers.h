#pragma once

#include "tqnutil/export.h"
#include "tqutil/vnboost.h"

#include <jni.h>

// Dense matrices held in property values. A matrix value holds std::shared_ptr<Array<double, N>>
// when real and std::shared_ptr<Array<std::complex<double>, N>> when complex, N from 1 to 3, the
// dimensions in index order; a complex matrix stores its elements as interleaved (real, imaginary)
// doubles. A vector of matrices is a std::shared_ptr<std::vector<vnboost::any>> of matrix values,
// numbered from 0. Any other value throws std::invalid_argument("not a matrix value"), a number
// outside the vector std::out_of_range("matrix index"); dims of another length than 1 to 3, or
// with a negative entry, throw std::invalid_argument. A failed Java VM call throws
// vnbase::Exception "JNI_exception".

// Makes value a new zero-filled matrix of the dimensions, real when real is true.
TQNUTIL_API void setMatrixDim(JNIEnv* env, vnboost::any& value, jintArray dims, jboolean real);
// Makes value a vector of count real 0 by 0 matrices; the second number is not used.
TQNUTIL_API void setVMatrixLen(JNIEnv* env, vnboost::any& value, jint count, jint unused);
// Replaces matrix i of the vector by a new zero-filled matrix of the dimensions.
TQNUTIL_API void setVMatrixDim(JNIEnv* env, vnboost::any& value, jintArray dims, jboolean real, jint i);

// A new Java int[] of the dimensions.
TQNUTIL_API jintArray getMatrixDim(JNIEnv* env, vnboost::any& value);
TQNUTIL_API jintArray getVMatrixDim(JNIEnv* env, vnboost::any& value, jint i);
TQNUTIL_API jboolean isMatrixReal(JNIEnv* env, vnboost::any& value);
TQNUTIL_API jboolean isVMatrixReal(JNIEnv* env, vnboost::any& value, jint i);
TQNUTIL_API int getVMatrixLen(JNIEnv* env, vnboost::any& value);

// The first double of the storage; it stays in place while the value lives unchanged in shape.
TQNUTIL_API double* getMatrixAdr(JNIEnv* env, vnboost::any& value);
TQNUTIL_API double* getVMatrixAdr(JNIEnv* env, vnboost::any& value, jint i);
