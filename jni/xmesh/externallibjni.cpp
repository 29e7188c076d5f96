// Natives of com.tolvex.nativejni.xmesh.ExternalLib: functions of user libraries, named by a double
// handle that each entry passes unchanged as the first argument of one operation of ExternalLib.
#include "xmesh/forwardvalues.h"
#include "frame/xmeshentry.h"

#include "tqextlib/externallib.h"

#include <jni.h>

#include <tuple>
#include <type_traits>

namespace tqjni::externallibjni {

using tqjni::forwarded::JavaResult;
using tqjni::forwarded::javaResult;
using tqjni::forwarded::nativeArg;
using tqjni::xmesh::Frame;

namespace {

constexpr tqjni::xmesh::EntryClass externalLib{"externallibjni", tqjni::xmesh::Guard::none};

// Runs the operation, in the entry frame at line, with the handle and the Java arguments converted
// in their order to its parameters, and returns its result for Java; a failure returns 0 or null.
template <typename R, typename... P, typename... Java>
auto forward(JNIEnv* env, int line, R (*operation)(double, P...), jdouble handle, Java... java)
{
    static_assert(sizeof...(P) == sizeof...(Java), "one Java argument per parameter of the operation");
    using Result = JavaResult<R>;
    return externalLib.entry<Result>(env, line, [&](const Frame&) -> Result {
        const std::tuple<std::remove_cvref_t<P>...> args{nativeArg<P>(env, java)...};
        return std::apply([&](const auto&... arg) { return javaResult(env, operation(handle, arg...)); }, args);
    });
}

}  // namespace

#define EXTERNALLIB_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_ExternalLib_##name

EXTERNALLIB_NATIVE(jint, init)(JNIEnv* env, jclass, jdouble h, jstring text)
{
    return forward(env, __LINE__, &ExternalLib::init, h, text);
}

EXTERNALLIB_NATIVE(jint, setPath)(JNIEnv* env, jclass, jdouble h, jstring path)
{
    return forward(env, __LINE__, &ExternalLib::setPath, h, path);
}

EXTERNALLIB_NATIVE(jint, reset)(JNIEnv* env, jclass, jdouble h, jint mode)
{
    return forward(env, __LINE__, &ExternalLib::reset, h, mode);
}

EXTERNALLIB_NATIVE(jstring, getLastError)(JNIEnv* env, jclass, jdouble h)
{
    return forward(env, __LINE__, &ExternalLib::getLastError, h);
}

EXTERNALLIB_NATIVE(jint, eval)(JNIEnv* env, jclass, jdouble h, jdouble x)
{
    return forward(env, __LINE__, &ExternalLib::eval, h, x);
}

#undef EXTERNALLIB_NATIVE

}  // namespace tqjni::externallibjni
