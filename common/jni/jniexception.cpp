#include "tqutil/vnjutil.h"

#include <deque>

namespace vnbase {

namespace {

constexpr const char* conversionSource = "vnjutil";

// A Java exception raised by a static setter ends the conversion.
void throwIfJavaFailed(JNIEnv* env, int line)
{
    if (env->ExceptionCheck()) throw Exception(conversionSource, line, JNI_exception);
}

// The staging setters of VnNativeException; a missing method or string leaves its Java error
// pending and answers false.
class StagingArea {
public:
    StagingArea(JNIEnv* env, jclass cls) : env_(env), cls_(cls) {}

    bool sendStrings(const std::deque<std::string>& texts, const char* method)
    {
        jmethodID id = env_->GetStaticMethodID(cls_, method, "(ILjava/lang/String;)V");
        if (!id) return false;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            jstring text = env_->NewStringUTF(texts[i].c_str());
            if (!text) return false;
            env_->CallStaticVoidMethod(cls_, id, static_cast<jint>(i), text);
            env_->DeleteLocalRef(text);
            throwIfJavaFailed(env_, 289);
        }
        return true;
    }

    bool sendParameters(const std::deque<Exception::Params>& levels)
    {
        jmethodID count = env_->GetStaticMethodID(cls_, "setNParameters", "(II)V");
        if (!count) return false;
        jmethodID pair = env_->GetStaticMethodID(cls_, "setParameterPair", "(IILjava/lang/String;Ljava/lang/String;)V");
        if (!pair) return false;
        for (std::size_t l = 0; l < levels.size(); ++l) {
            env_->CallStaticVoidMethod(cls_, count, static_cast<jint>(l), static_cast<jint>(levels[l].size()));
            throwIfJavaFailed(env_, 316);
            for (std::size_t j = 0; j < levels[l].size(); ++j) {
                if (!sendPair(pair, l, j, levels[l][j])) return false;
            }
        }
        return true;
    }

private:
    bool sendPair(jmethodID pair, std::size_t level, std::size_t index, const Exception::Params::value_type& param)
    {
        LocalRefGuard name(env_, env_->NewStringUTF(param.first.c_str()));
        if (!name.ref) return false;
        LocalRefGuard value(env_, env_->NewStringUTF(param.second.c_str()));
        if (!value.ref) return false;
        env_->CallStaticVoidMethod(cls_, pair, static_cast<jint>(level), static_cast<jint>(index), name.ref,
                                   value.ref);
        name.releaseLocalRef();
        value.releaseLocalRef();
        throwIfJavaFailed(env_, 328);
        return true;
    }

    JNIEnv* env_;
    jclass cls_;
};

// Sends every level and throws; false when a setter or string was missing (its error pending) and
// the staging area may hold part of the stack.
bool jniexceptionConvert(JNIEnv* env, jclass cls, const Exception& e)
{
    const detail::ExceptionImpl& levels = e.getImpl();
    jmethodID setNMessages = env->GetStaticMethodID(cls, "setNMessages", "(I)V");
    if (!setNMessages) return false;
    env->CallStaticVoidMethod(cls, setNMessages, static_cast<jint>(levels.getMessages().size()));
    throwIfJavaFailed(env, 161);
    StagingArea staging(env, cls);
    if (!staging.sendStrings(levels.getMessages(), "setMessage") || !staging.sendParameters(levels.getParams()) ||
        !staging.sendStrings(levels.getDetails(), "setDetail") || !staging.sendStrings(levels.getFiles(), "setFile") ||
        !staging.sendStrings(levels.getLines(), "setLine"))
        return false;
    env->ThrowNew(cls, levels.getMessages().front().c_str());
    return true;
}

// A core class, found without the registered loader.
void throwRuntimeException(JNIEnv* env, const char* message)
{
    jclass runtime = env->FindClass("java/lang/RuntimeException");
    if (!runtime) return;  // its error stays pending
    env->ThrowNew(runtime, message);
    env->DeleteLocalRef(runtime);
}

// After a failed conversion: reset the staging area; a Java exception raised on the way is what the
// caller sees, otherwise a RuntimeException.
void recoverFailedConversion(JNIEnv* env, jclass cls)
{
    jthrowable raised = env->ExceptionOccurred();
    if (raised) env->ExceptionClear();
    jmethodID clear = env->GetStaticMethodID(cls, "clear", "()V");
    if (clear) env->CallStaticVoidMethod(cls, clear);
    if (raised) {
        env->ExceptionClear();
        env->Throw(raised);
        env->DeleteLocalRef(raised);
        return;
    }
    if (!env->ExceptionCheck()) throwRuntimeException(env, "Fatal_error_in_native_library.");
}

}  // namespace

void throwException(JNIEnv* env, Exception e)
{
    // A pending Java exception (the usual companion of a JNI_exception stack) is passed on as it is;
    // without one, every stack is converted, JNI_exception included.
    if (env->ExceptionCheck()) return;
    if (e.empty()) e = Exception(conversionSource, 0, "Internal_error_JNI");
    jclass cls = findClass(env, "com/tolvex/nativejni/VnNativeException");
    if (!cls) {
        // Without the loader (or the class) the failure still reaches Java, by its outermost key.
        throwRuntimeException(env, e.getMessage(0).c_str());
        return;
    }
    // The staging area is one per class: the class's monitor keeps other threads out of it from
    // the first setter to the throw (re-entrant, so static synchronized setters still run).
    if (env->MonitorEnter(cls) != JNI_OK) {
        env->DeleteLocalRef(cls);
        if (!env->ExceptionCheck()) throwRuntimeException(env, e.getMessage(0).c_str());
        return;
    }
    try {
        if (!jniexceptionConvert(env, cls, e)) recoverFailedConversion(env, cls);
    } catch (const Exception&) {
        recoverFailedConversion(env, cls);
    } catch (const std::exception&) {
        recoverFailedConversion(env, cls);
    }
    env->MonitorExit(cls);
    env->DeleteLocalRef(cls);
}

}  // namespace vnbase
