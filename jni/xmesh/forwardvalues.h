#pragma once

// The values of the entries that forward to one operation of an outside class: the operation's
// parameter made from its Java argument, and the Java value of its result.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tqjni::forwarded {

template <typename Expected, typename Java>
constexpr void requireJava()
{
    static_assert(std::is_same_v<Expected, Java>, "the Java parameter does not fit the operation's parameter");
}

// The operation's parameter P made from its Java argument: an int or a double as it comes, a
// String as a narrow or wide text (null as ""), a String[] as narrow texts and an int[] as ints
// (null as empty; a null String element fails with "JNI_exception").
template <typename P, typename Java>
auto nativeArg(JNIEnv* env, Java java)
{
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<T, int>) {
        requireJava<jint, Java>();
        return static_cast<int>(java);
    } else if constexpr (std::is_same_v<T, double>) {
        requireJava<jdouble, Java>();
        return static_cast<double>(java);
    } else if constexpr (std::is_same_v<T, std::string>) {
        requireJava<jstring, Java>();
        return narrowText(env, java);
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        requireJava<jstring, Java>();
        return nativeOf(env, java, vnbase::jStr2CppWStr);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        requireJava<jobjectArray, Java>();
        return nativeOf(env, java, vnbase::jVStr2CppVStr);
    } else {
        requireJava<jintArray, Java>();
        return fromJava<T>(env, java);
    }
}

inline jint javaResult(JNIEnv*, int count) { return count; }
inline jboolean javaResult(JNIEnv*, bool truth) { return truth ? JNI_TRUE : JNI_FALSE; }
inline jstring javaResult(JNIEnv* env, const std::string& text) { return javaOf(env, text, vnbase::cppStr2jStr); }
inline jstring javaResult(JNIEnv* env, const std::wstring& text) { return javaOf(env, text, vnbase::cppWStr2jStr); }

// Numbers, texts or a table of texts as a new Java array.
template <typename T>
auto javaResult(JNIEnv* env, const std::vector<T>& values)
{
    return toJavaNew(env, values);
}

// A shared list, table or numbers as a new Java array; the caller's share ends with it.
template <typename T>
auto javaResult(JNIEnv* env, const std::shared_ptr<T>& values)
{
    return toJavaNew(env, *values);
}

template <typename R>
struct JavaResultOf {
    using type = decltype(javaResult(nullptr, std::declval<R>()));
};
template <>
struct JavaResultOf<void> {
    using type = void;
};

// What Java receives for an operation's result R.
template <typename R>
using JavaResult = typename JavaResultOf<R>::type;

}  // namespace tqjni::forwarded
