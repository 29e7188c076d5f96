#pragma once

// The bridge's two directions over the landed converters, as values: a native value read from a
// Java one, and the Java value made from a native one.
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjstring.h"

#include <jni.h>

#include <string>

namespace tqjni {

// One byte per UTF-16 unit, a unit above 255 as '_'; a null String gives "".
inline std::string narrowText(JNIEnv* env, jstring text)
{
    std::string out;
    vnbase::jStr2CppStr(env, text, out);
    return out;
}

// A new Value filled from the Java value by the toCpp overload of its type.
template <typename Value, typename Java>
Value fromJava(JNIEnv* env, Java java)
{
    Value value;
    toCpp(env, java, value);
    return value;
}

// The native value that convert(env, java, out) fills from a new Value.
template <typename Value, typename Java>
Value nativeOf(JNIEnv* env, Java java, void (*convert)(JNIEnv*, Java, Value&))
{
    Value value;
    convert(env, java, value);
    return value;
}

// The Java value that convert(env, value, out) makes.
template <typename Value, typename Java>
Java javaOf(JNIEnv* env, const Value& value, void (*convert)(JNIEnv*, const Value&, Java&))
{
    Java out = nullptr;
    convert(env, value, out);
    return out;
}

}  // namespace tqjni
