/*
 * Judges what a converting body left behind and turns leftovers or a pending Java exception into
 * details of a C++ exception. Both work on the real environment, so their own JNI calls do not
 * alter the counts.
 */
#include "frame.h"

#include "tqutil/vnjstring.h"

namespace converterjni {

int& lastCalls()
{
    static int calls = 0;
    return calls;
}

void expectClean(const CountingEnv& counting, jobject result)
{
    const auto& refs = counting.liveRefs();
    // The result may stay alive because the caller gets it: with two live references, one of them
    // the result, leftRefs is 1.
    const std::size_t leftRefs = refs.size() - (result && refs.count(result) ? 1 : 0);
    if (leftRefs == 0 && counting.livePins() == 0 && counting.callsWhilePending() == 0) return;
    counting.real()->ExceptionClear();
    throw vnbase::Exception("converterjni", 24, "Converter_left_something_behind",
                            vnbase::Exception::IntParams{{"References", static_cast<int>(leftRefs)},
                                                         {"Pins", counting.livePins()},
                                                         {"CallsWhilePending", counting.callsWhilePending()}});
}

void namePendingJavaException(JNIEnv* env, vnbase::Exception& e)
{
    jthrowable pending = env->ExceptionOccurred();
    if (!pending) return;
    // Must come before the class lookups, since JNI forbids such calls while an exception is
    // pending; the local reference keeps the throwable usable.
    env->ExceptionClear();
    jclass type = env->GetObjectClass(pending);
    jclass classClass = env->FindClass("java/lang/Class");
    auto name = static_cast<jstring>(
        env->CallObjectMethod(type, env->GetMethodID(classClass, "getName", "()Ljava/lang/String;")));
    e.add("converterjni", 40, "Java_exception_pending", vnbase::jStr2CppUTF8Str(env, name));
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(pending);
}

}  // namespace converterjni
