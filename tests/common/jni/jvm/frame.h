#pragma once

#include "countingenv.h"

#include "tqutil/exception.h"
#include "tqutil/jnientry.h"

#include <jni.h>

#include <string>
#include <type_traits>

#define CONVERTER_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_ConverterNatives_##name

namespace converterjni {

inline constexpr vnbase::JniKeys keys{"Out_of_memory_test", "Internal_error_test"};

// The JNI calls the last converting body made.
int& lastCalls();

// Fails with its own key when the body left more than its result behind: a local reference, a
// pin, or a call made with a Java exception pending (which it clears).
void expectClean(const CountingEnv& counting, jobject result);

// Adds the level "Java_exception_pending", detailed by the exception's class, in front of e and
// clears that exception, so that Java sees where the failure came from.
void namePendingJavaException(JNIEnv* env, vnbase::Exception& e);

// Runs body with a counting environment inside the entry frame and checks what it left behind,
// on success and on failure.
template <typename R, typename Body>
R converting(JNIEnv* env, Body&& body)
{
    return vnbase::jniEntry<R>(env, {"converterjni", 0, keys}, [&]() -> R {
        CountingEnv counting(env);
        try {
            if constexpr (std::is_void_v<R>) {
                body(counting.env());
                lastCalls() = counting.calls();
                expectClean(counting, nullptr);
            } else {
                R result = body(counting.env());
                lastCalls() = counting.calls();
                if constexpr (std::is_pointer_v<R>)
                    expectClean(counting, result);
                else
                    expectClean(counting, nullptr);
                return result;
            }
        } catch (vnbase::Exception& e) {
            if (e.is("Converter_left_something_behind")) throw;
            expectClean(counting, nullptr);
            namePendingJavaException(env, e);
            throw;
        } catch (...) {
            expectClean(counting, nullptr);
            throw;
        }
    });
}

}  // namespace converterjni
