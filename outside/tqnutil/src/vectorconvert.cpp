#include "tqnutil/vectorconvert.h"

#include "tqutil/exception.h"
#include "tqutil/vnjutil.h"

#include <stdexcept>

namespace {

void copyInto(JNIEnv* env, jdoubleArray array, jsize n, double* target)
{
    if (n == 0) return;
    env->GetDoubleArrayRegion(array, 0, n, target);
    if (env->ExceptionCheck()) throw vnbase::Exception("vectorconvert", __LINE__, vnbase::JNI_exception);
}

}  // namespace

void jVDblVDbl2CppV(JNIEnv* env, jdoubleArray re, jdoubleArray im, Vector& v)
{
    const jsize n = re ? env->GetArrayLength(re) : 0;
    if (im && env->GetArrayLength(im) != n)
        throw std::invalid_argument("jVDblVDbl2CppV: real and imaginary parts of different lengths");
    Vector result(static_cast<std::size_t>(n), im != nullptr);
    copyInto(env, re, n, result.getdArr());
    if (im) copyInto(env, im, n, result.getiArr());
    v = result;
}
