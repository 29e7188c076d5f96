#pragma once

#include "tqutil/exception.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <type_traits>
#include <new>
#include <stdexcept>
#include <string>

namespace vnbase {

// The keys a source file of JNI entries reports for failures that are not a vnbase::Exception.
struct JniKeys {
    const char* outOfMemory;
    const char* internalError;
};

// Where an entry is: its source file name and line, and its file's keys.
struct JniSite {
    const char* file;
    int line;
    JniKeys keys;
};

// The frame of every JNI entry: runs body and turns whatever escapes into one Java exception,
// then returns the default value of Result. Guards made inside body end before the handlers run.
template <typename Result, typename Body>
Result jniEntry(JNIEnv* env, const JniSite& site, Body&& body) noexcept
{
    try {
        return body();
    } catch (const Exception& e) {
        throwException(env, e);
    } catch (const std::bad_alloc&) {
        throwException(env, Exception(site.file, site.line, site.keys.outOfMemory));
    } catch (const std::exception& e) {
        throwException(env, Exception(site.file, site.line, site.keys.internalError, std::string(e.what())));
    } catch (...) {
        throwException(env, Exception(site.file, site.line, site.keys.internalError));
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
}

}  // namespace vnbase
