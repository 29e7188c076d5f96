// Natives of com.tolvex.nativejni.xmesh.XEvalConstNative: an evaluator of constant expressions and
// parameters made on a model, with an optional parent evaluator, behind an evaluator handle.
#include "frame/javaconvert.h"
#include "tqutil/prop.h"
#include "tqutil/vnjstring.h"
#include "frame/xmeshentry.h"

#include "tqxmesh/xevalconst.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::xevalconstnative {

using tqjni::javaOf;
using tqjni::narrowText;
using tqjni::nativeOf;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using vnbase::Prop;

namespace {

constexpr const char* source = "XEvalConstNative";

// Every entry but create and cleanupWS: shared guard, the xmesh_processing keys.
constexpr tqjni::xmesh::EntryClass evaluatorClass{source, Guard::shared};

}  // namespace

#define XEVAL_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_xmesh_XEvalConstNative_##name

// The evaluator is made from copies of the model's and the parent's pointers (none for a null
// parent) before the evaluator handle is read; a handle that holds one keeps it, the new one dies.
// A model handle holding no model fails with "TOLVEX_assertion_failure" at a line of its own.
XEVAL_NATIVE(void, create)(JNIEnv* env, jclass, jobject evaluator, jobject model, jobject parent, jstring name)
{
    tqjni::xmesh::entry<void>(env, {source, __LINE__, tqjni::xmesh::keys::file}, Guard::shared, [&](const Frame& frame) {
        std::shared_ptr<Xmesh> xmesh = frame.pointer<Xmesh>(model);
        if (!xmesh) throw vnbase::Exception(source, __LINE__, "TOLVEX_assertion_failure");
        std::shared_ptr<XEvalConst> parentPointer;
        if (parent) parentPointer = frame.pointer<XEvalConst>(parent);
        const std::string nameText = narrowText(env, name);
        tqjni::xmesh::create(env, evaluator, std::make_shared<XEvalConst>(std::move(xmesh), std::move(parentPointer),
                                                                          nameText));
    });
}

// The evaluator shares the two property sets for the call.
XEVAL_NATIVE(void, constEval)(JNIEnv* env, jclass, jobject evaluator, jstring expression, jobject first, jobject second)
{
    evaluatorClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        XEvalConst& eval = frame.object<XEvalConst>(evaluator);
        std::shared_ptr<Prop> firstSet = frame.pointer<Prop>(first);
        std::shared_ptr<Prop> secondSet = frame.pointer<Prop>(second);
        eval.constEval(narrowText(env, expression), std::move(firstSet), std::move(secondSet));
    });
}

XEVAL_NATIVE(void, removeParameter)(JNIEnv* env, jclass, jobject evaluator, jstring name)
{
    evaluatorClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        XEvalConst& eval = frame.object<XEvalConst>(evaluator);
        eval.removeParameter(narrowText(env, name));
    });
}

// Always 0, after a failure too.
XEVAL_NATIVE(jint, addFunctions)(JNIEnv* env, jclass, jobject evaluator, jobjectArray names, jobjectArray bodies)
{
    evaluatorClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        XEvalConst& eval = frame.object<XEvalConst>(evaluator);
        const auto nameList = nativeOf(env, names, vnbase::jVStr2CppVStr);
        const auto bodyList = nativeOf(env, bodies, vnbase::jVStr2CppVStr);
        eval.addFunctions(nameList, bodyList);
    });
    return 0;
}

XEVAL_NATIVE(void, removeFunctions)(JNIEnv* env, jclass, jobject evaluator, jobjectArray names)
{
    evaluatorClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        XEvalConst& eval = frame.object<XEvalConst>(evaluator);
        eval.removeFunctions(nativeOf(env, names, vnbase::jVStr2CppVStr));
    });
}

// The table the evaluator fills, one String[] per row; null on failure.
XEVAL_NATIVE(jobjectArray, addParameter)(JNIEnv* env, jclass, jobject evaluator, jstring name, jstring expression)
{
    return evaluatorClass.entry<jobjectArray>(env, __LINE__, [&](const Frame& frame) {
        XEvalConst& eval = frame.object<XEvalConst>(evaluator);
        const std::string nameText = narrowText(env, name);
        const std::string expressionText = narrowText(env, expression);
        std::vector<std::vector<std::string>> table;
        eval.addParameter(nameText, expressionText, table);
        return javaOf(env, table, vnbase::cppVStrStr2jVStrStr);
    });
}

XEVAL_NATIVE(jlong, getRevision)(JNIEnv* env, jclass, jobject evaluator)
{
    return evaluatorClass.entry<jlong>(env, __LINE__, [&](const Frame& frame) -> jlong {
        return frame.object<XEvalConst>(evaluator).getRevision();
    });
}

XEVAL_NATIVE(void, addErrorFunction)(JNIEnv* env, jclass, jobject evaluator, jstring name, jstring body)
{
    evaluatorClass.entry<void>(env, __LINE__, [&](const Frame& frame) {
        XEvalConst& eval = frame.object<XEvalConst>(evaluator);
        const std::string nameText = narrowText(env, name);
        const std::string bodyText = narrowText(env, body);
        eval.addErrorFunction(nameText, bodyText);
    });
}

XEVAL_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject evaluator)
{
    tqjni::xmesh::entry<void>(env, {source, __LINE__, tqjni::xmesh::keys::file}, Guard::none,
                              [&](const Frame&) { tqjni::xmesh::cleanup<XEvalConst>(env, evaluator); });
}

}  // namespace tqjni::xevalconstnative
