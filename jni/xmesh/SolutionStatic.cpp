// Natives of com.tolvex.nativejni.xmesh.SolutionStatic: the static part of a stored solution behind
// a handle (a heap std::shared_ptr<SolutionStatic>), new or shared with a solution or a proxy. No
// entry holds a guard, and none locks the part's mutex.
#include "frame/xmeshentry.h"

#include "tqsolver/solution.h"

#include <jni.h>

#include <memory>

namespace tqjni::solutionstatic {

using tqjni::xmesh::Frame;

namespace {

constexpr const char* source = "SolutionStatic";

constexpr tqjni::xmesh::EntryClass staticClass{source, tqjni::xmesh::Guard::none};

}  // namespace

#define SOLUTIONSTATIC_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_SolutionStatic_##name

SOLUTIONSTATIC_NATIVE(void, createSolutionStatic)(JNIEnv* env, jclass, jobject handle)
{
    staticClass.entry<void>(env, __LINE__,
                            [&](const Frame&) { tqjni::xmesh::create(env, handle, std::make_shared<SolutionStatic>()); });
}

SOLUTIONSTATIC_NATIVE(void, getSolutionStatic)(JNIEnv* env, jclass, jobject handle, jobject solution)
{
    staticClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& held = frame.object<Solution>(solution);
        tqjni::xmesh::create(env, handle, held.getSolutionStatic());
    });
}

SOLUTIONSTATIC_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    staticClass.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<SolutionStatic>(env, handle); });
}

SOLUTIONSTATIC_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    staticClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        tqjni::xmesh::updateFromProxy<SolutionStatic>(frame, handle, proxy);
    });
}

SOLUTIONSTATIC_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    staticClass.entry<void>(env, __LINE__,
                            [&](const Frame&) { tqjni::xmesh::initProxy<SolutionStatic>(env, handle, proxy); });
}

}  // namespace tqjni::solutionstatic
