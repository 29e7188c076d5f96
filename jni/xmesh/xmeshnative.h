#pragma once

// The frame of the natives of com.tolvex.nativejni.xmesh.Xmesh: source "Xmesh", the area keys.
#include "frame/xmeshentry.h"

#include <jni.h>

#include <utility>

namespace tqjni::xmesh {

constexpr vnbase::JniSite modelSite(int line) { return {"Xmesh", line, keys::xmesh}; }

template <typename Result, typename Body>
Result modelEntry(JNIEnv* env, int line, Guard guard, Body&& body)
{
    return entry<Result>(env, modelSite(line), guard, std::forward<Body>(body));
}

}  // namespace tqjni::xmesh

#define XMESH_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_Xmesh_##name
