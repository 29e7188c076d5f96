#pragma once

// Whether the Java array a caller allocated for a result can take a native block, checked before
// anything is written to it.
#include "tqutil/exception.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjutil.h"

#include <jni.h>

#include <array>
#include <cstddef>

namespace tqjni {

// True when the Java array nests at least the extents: its length is at least extents[0] and,
// when more extents follow, each of its first extents[0] elements holds the rest. A null array
// has length 0.
inline bool javaArrayHolds(JNIEnv* env, jobject array, const std::size_t* extents, std::size_t levels)
{
    if (static_cast<std::size_t>(vnbase::jniarray::lengthOf(env, array)) < extents[0]) return false;
    if (levels == 1) return true;
    for (std::size_t i = 0; i < extents[0]; ++i) {
        const vnbase::LocalRefGuard element(
            env, env->GetObjectArrayElement(static_cast<jobjectArray>(array), static_cast<jsize>(i)));
        if (!javaArrayHolds(env, element.ref, extents + 1, levels - 1)) return false;
    }
    return true;
}

// Refuses a result array that cannot take a block of the extents with "Illegal_number_of_rows"
// at file and line; a block without elements fits any array, as nothing of it is written.
template <std::size_t N>
void requireResultHolds(JNIEnv* env, jobject result, const std::array<std::size_t, N>& extents, const char* file,
                        int line)
{
    for (const std::size_t e : extents)
        if (e == 0) return;
    if (!javaArrayHolds(env, result, extents.data(), N))
        throw vnbase::Exception(file, line, "Illegal_number_of_rows");
}

}  // namespace tqjni
