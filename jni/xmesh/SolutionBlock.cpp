// Natives of com.tolvex.nativejni.xmesh.SolutionBlock: one block of a stored solution behind a
// handle (a heap std::shared_ptr<SolutionBlockData>), new or shared with a solution, another
// handle or a proxy. No entry holds a guard.
#include "frame/xmeshentry.h"

#include "tqsolver/solution.h"

#include <jni.h>

#include <cstdint>
#include <memory>
#include <typeinfo>

namespace tqjni::solutionblock {

using tqjni::xmesh::Frame;

namespace {

constexpr const char* source = "SolutionBlock";

constexpr tqjni::xmesh::EntryClass blockClass{source, tqjni::xmesh::Guard::none};

// The block of the workspace at address, the peer of a live SolutionBlock handle; zero, or the
// workspace of a handle of another class, fails with "Internal_error_JNI" at the site.
const std::shared_ptr<SolutionBlockData>& blockAt(const Frame& frame, jlong address)
{
    using Workspace = std::shared_ptr<SolutionBlockData>;
    auto* workspace = reinterpret_cast<vnbase::HandleWorkspace*>(static_cast<std::uintptr_t>(address));
    if (!workspace || workspace->type() != typeid(Workspace))
        throw vnbase::Exception(frame.site.file, frame.site.line, "Internal_error_JNI");
    return *static_cast<const Workspace*>(workspace->object());
}

}  // namespace

#define SOLUTIONBLOCK_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_SolutionBlock_##name

SOLUTIONBLOCK_NATIVE(void, createSolutionBlock)(JNIEnv* env, jclass, jobject handle)
{
    blockClass.entry<void>(env, __LINE__, [&](const Frame&) {
        tqjni::xmesh::create(env, handle, std::make_shared<SolutionBlockData>(false));
    });
}

// The handle shares the block that the solution keeps under the index.
SOLUTIONBLOCK_NATIVE(void, getSolutionBlock)(JNIEnv* env, jclass, jobject handle, jobject solution, jint index)
{
    blockClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        Solution& held = frame.object<Solution>(solution);
        tqjni::xmesh::create(env, handle, held.getBlock(index));
    });
}

SOLUTIONBLOCK_NATIVE(void, getEmptySolutionBlock)(JNIEnv* env, jclass, jobject handle, jobject solution, jint index)
{
    blockClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const Solution& held = frame.object<Solution>(solution);
        tqjni::xmesh::create(env, handle, held.getEmptyBlock(index));
    });
}

// The other handle must stay alive until the entry returns.
SOLUTIONBLOCK_NATIVE(void, getSolutionBlock2)(JNIEnv* env, jclass, jobject handle, jlong workspace)
{
    blockClass.entry<void>(env, __LINE__,
                           [&](const Frame& frame) { tqjni::xmesh::create(env, handle, blockAt(frame, workspace)); });
}

SOLUTIONBLOCK_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    blockClass.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<SolutionBlockData>(env, handle); });
}

SOLUTIONBLOCK_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    blockClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        tqjni::xmesh::updateFromProxy<SolutionBlockData>(frame, handle, proxy);
    });
}

SOLUTIONBLOCK_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject handle, jobject proxy)
{
    blockClass.entry<void>(env, __LINE__,
                           [&](const Frame&) { tqjni::xmesh::initProxy<SolutionBlockData>(env, handle, proxy); });
}

}  // namespace tqjni::solutionblock
