// Natives of com.tolvex.nativejni.util.NativeUtilJNI: small dense numerics on Java arrays, the
// normal quantile and a test of the locale's multibyte encoding.
#include "frame/javaconvert.h"
#include "tqutil/exception.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/multibyte.h"
#include "tqutil/vnjstring.h"

#include "tqarray/array.h"
#include "tqarray/numerics.h"
#include "tqnutil/invnormalcdf.h"

#include <jni.h>

#include <complex>
#include <stdexcept>
#include <string>

namespace tqjni::nativeutiljni {

using tqjni::fromJava;

namespace {

constexpr vnbase::JniSite site(int line)
{
    return {"NativeUtilJNI", line, {"Out_of_memory_array_processing", "Internal_error_array_processing"}};
}

// The fixed tolerance of rank: the spacing of doubles at 1.0.
constexpr double rankTolerance = 2.220446049250313e-16;

template <typename T>
Array<T, 2> identity(std::size_t n)
{
    Array<T, 2> unit(n, n);
    for (std::size_t k = 0; k < unit.numel(); ++k) unit.data()[k] = T(0);
    for (std::size_t i = 0; i < n; ++i) unit.data()[i + i * n] = T(1);
    return unit;
}

void requireSquare(const Array<double, 2>& matrix, std::size_t n, const char* what)
{
    if (matrix.dim(0) != n || matrix.dim(1) != n)
        throw std::invalid_argument(std::string(what) + " is not a " + std::to_string(n) + " by " +
                                    std::to_string(n) + " matrix");
}

}  // namespace

#define NATIVEUTIL_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_util_NativeUtilJNI_##name

NATIVEUTIL_NATIVE(void, eigSymmetric)(JNIEnv* env, jclass, jdoubleArray matrix, jdoubleArray eigenvalues,
                                      jobjectArray eigenvectors)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        Array<double, 1> input = fromJava<Array<double, 1>>(env, matrix);
        const std::size_t n = eigenvalues ? static_cast<std::size_t>(env->GetArrayLength(eigenvalues)) : 0;
        Array<double, 1> values(n);
        Array<double, 2> vectors(n, n);
        Array<double, 1> work;
        Array<int, 1> iwork;
        vnarray::eig(input, values, vectors, work, iwork);
        toJavaExisting(env, values, eigenvalues);
        toJavaExisting(env, vectors, eigenvectors);
    });
}

NATIVEUTIL_NATIVE(void, invert)(JNIEnv* env, jclass, jobjectArray matrix, jobjectArray inverse)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        Array<double, 2> a = fromJava<Array<double, 2>>(env, matrix);
        Array<double, 2> x = identity<double>(a.dim(0));
        vnarray::linsolv(a, x, 2);
        toJavaExisting(env, x, inverse);
    });
}

NATIVEUTIL_NATIVE(void, invert2)(JNIEnv* env, jclass, jobjectArray realParts, jobjectArray imaginaryParts,
                                 jobjectArray inverseReal, jobjectArray inverseImaginary)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        Array<double, 2> re = fromJava<Array<double, 2>>(env, realParts);
        Array<double, 2> im = fromJava<Array<double, 2>>(env, imaginaryParts);
        const std::size_t n = re.dim(0);
        requireSquare(re, n, "the real part");
        requireSquare(im, n, "the imaginary part");
        Array<std::complex<double>, 2> m(n, n);
        for (std::size_t k = 0; k < m.numel(); ++k) m.data()[k] = {re.data()[k], im.data()[k]};
        Array<std::complex<double>, 2> x = identity<std::complex<double>>(n);
        vnarray::linsolv(m, x, 2);
        for (std::size_t k = 0; k < x.numel(); ++k) {
            re.data()[k] = x.data()[k].real();
            im.data()[k] = x.data()[k].imag();
        }
        toJavaExisting(env, re, inverseReal);
        toJavaExisting(env, im, inverseImaginary);
    });
}

NATIVEUTIL_NATIVE(jdouble, invNormalCDF)(JNIEnv* env, jclass, jdoubleArray probability)
{
    return vnbase::jniEntry<jdouble>(env, site(__LINE__), [&] {
        Array<double, 1> p = fromJava<Array<double, 1>>(env, probability);
        if (p.numel() == 0) throw std::invalid_argument("no probability given");
        return vnmath::invNormalCDF(p.data()[0]);
    });
}

NATIVEUTIL_NATIVE(jint, rank)(JNIEnv* env, jclass, jobjectArray matrix)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] {
        return vnarray::rank(fromJava<Array<double, 2>>(env, matrix), rankTolerance);
    });
}

// A text the encoding cannot represent answers false, without a Java exception.
NATIVEUTIL_NATIVE(jboolean, hasMultiByteRepr)(JNIEnv* env, jclass, jstring text)
{
    return vnbase::jniEntry<jboolean>(env, site(__LINE__), [&]() -> jboolean {
        const auto wide = fromJava<std::wstring>(env, text);
        try {
            vn::MultiByteString converted(wide);
        } catch (const vnbase::Exception&) {
            return false;
        }
        return true;
    });
}

}  // namespace tqjni::nativeutiljni
