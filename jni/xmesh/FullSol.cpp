// Natives of com.tolvex.nativejni.xmesh.FullSol: a full solution of the solver library, its
// values as pairs of solution vectors, behind a handle (a heap std::shared_ptr<FullSol>). No
// entry holds a guard.
#include "tqutil/prop.h"
#include "frame/xmeshentry.h"

#include "tqsolver/fullsol.h"

#include <jni.h>

#include <complex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::fullsol {

using tqjni::xmesh::Frame;

namespace {

constexpr const char* source = "FullSol";

constexpr tqjni::xmesh::EntryClass fullSolClass{source, tqjni::xmesh::Guard::none};

}  // namespace

#define FULLSOL_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_FullSol_##name

FULLSOL_NATIVE(void, createFullSol)(JNIEnv* env, jclass, jobject handle)
{
    fullSolClass.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::create(env, handle, std::make_shared<FullSol>()); });
}

// The values are named "lambda" and start at 0; the two trailing flags are false.
FULLSOL_NATIVE(void, init)(JNIEnv* env, jclass, jobject handle, jint first, jint second, jboolean flag)
{
    fullSolClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const std::string name = "lambda";
        const std::complex<double> zero;
        frame.object<FullSol>(handle).init(first, second, flag != JNI_FALSE, name, zero, false, false);
    });
}

// The length of the first vector pair, 0 without one.
FULLSOL_NATIVE(jlong, size)(JNIEnv* env, jclass, jobject handle)
{
    return fullSolClass.entry<jlong>(env, __LINE__, [&](const Frame& frame) -> jlong {
        const std::vector<VectorPair>& pairs = frame.object<FullSol>(handle).getVectorPairs();
        return pairs.empty() ? 0 : static_cast<jlong>(pairs.front().size());
    });
}

// Hands the property handle's own pointer, which the operation may replace.
FULLSOL_NATIVE(void, getExch)(JNIEnv* env, jclass, jobject handle, jobject props)
{
    fullSolClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        const FullSol& full = frame.object<FullSol>(handle);
        full.getExch(frame.pointer<vnbase::Prop>(props));
    });
}

FULLSOL_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject handle)
{
    fullSolClass.entry<void>(env, __LINE__, [&](const Frame&) { tqjni::xmesh::cleanup<FullSol>(env, handle); });
}

}  // namespace tqjni::fullsol
