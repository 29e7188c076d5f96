// Natives of com.tolvex.nativejni.xmesh.Xmesh: the model handle and the model-wide state.
#include "frame/javaconvert.h"
#include "tqutil/prop.h"
#include "xmesh/xmeshnative.h"

#include "tqxmesh/nativemodelentityprovider.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace tqjni::xmeshmodel {

using tqjni::fromJava;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using tqjni::xmesh::modelEntry;

// Gives the Java handle its native object: the Xmesh is built inside the frame, so a throwing
// constructor is handled there like any other failure. The frame parameter stays unnamed because
// there is no model to look up yet; natives that call frame.object<Xmesh>(model) rely on this call
// having come first.
XMESH_NATIVE(void, createEmptyXmesh)(JNIEnv* env, jclass, jobject model)
{
    // __LINE__ is written at each call, not in a helper, so that the frame gets the line of the
    // native that was entered.
    modelEntry<void>(env, __LINE__, Guard::none,
                     [&](const Frame&) { tqjni::xmesh::create(env, model, std::make_shared<Xmesh>()); });
}

// The jint is init()'s own result, passed on without being interpreted here, so judging it is left
// to the Java caller.
XMESH_NATIVE(jint, init)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jint>(env, __LINE__, Guard::none, [&](const Frame& frame) { return frame.object<Xmesh>(model).init(); });
}

// Hands over the handle itself rather than a looked-up Xmesh, since cleanup works on what the
// handle holds. The type argument has to stay the type that createEmptyXmesh stored.
XMESH_NATIVE(void, cleanupWS)(JNIEnv* env, jclass, jobject model)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame&) { tqjni::xmesh::cleanup<Xmesh>(env, model); });
}

XMESH_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject model, jobject proxy)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame&) { tqjni::xmesh::initProxy<Xmesh>(env, model, proxy); });
}

// Takes the frame where initProxy takes env; in both the model handle comes first and the proxy
// second. As both are plain jobject, the compiler does not notice an exchange.
XMESH_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject model, jobject proxy)
{
    modelEntry<void>(env, __LINE__, Guard::none,
                     [&](const Frame& frame) { tqjni::xmesh::updateFromProxy<Xmesh>(frame, model, proxy); });
}

XMESH_NATIVE(jlong, getNativeInstanceId)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jlong>(env, __LINE__, Guard::shared,
                             [&](const Frame& frame) { return frame.object<Xmesh>(model).getInstanceId(); });
}

XMESH_NATIVE(void, setModelTag)(JNIEnv* env, jclass, jobject model, jstring tag)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        // The handle is resolved before the text is converted, so a failing handle ends the call
        // before the string is touched.
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setModelTag(fromJava<std::string>(env, tag));
    });
}

XMESH_NATIVE(void, setDofVersion)(JNIEnv* env, jclass, jobject model, jint version)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive,
                     [&](const Frame& frame) { frame.object<Xmesh>(model).setDofVersion(version); });
}

// Asks for the exclusive guard although it only returns a value, the same guard as setDofVersion,
// unlike the getters that enter with the shared one.
XMESH_NATIVE(jint, getDofVersion)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jint>(env, __LINE__, Guard::exclusive,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getDofVersion(); });
}

XMESH_NATIVE(void, restoreState)(JNIEnv* env, jclass, jobject model, jobject state)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        // The state is dereferenced as a Prop, so there is no branch for an absent one, in
        // contrast to the provider in setNativeModelEntityProvider.
        xmesh.restoreState(frame.object<vnbase::Prop>(state));
    });
}

XMESH_NATIVE(jlong, getSizeInMemory)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jlong>(env, __LINE__, Guard::shared,
                             [&](const Frame& frame) { return frame.object<Xmesh>(model).getSizeInMemory(); });
}

XMESH_NATIVE(jboolean, isLocked)(JNIEnv* env, jclass, jobject model)
{
    // The explicit return type converts the answer to jboolean inside the lambda; a C++ true
    // becomes 1, which is JNI_TRUE.
    return modelEntry<jboolean>(env, __LINE__, Guard::shared,
                                [&](const Frame& frame) -> jboolean { return frame.object<Xmesh>(model).isLocked(); });
}

XMESH_NATIVE(void, xmeshInfo)(JNIEnv* env, jclass, jobject model, jobject options, jobject info)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        // Resolved in a statement of its own, because C++ leaves the order of evaluating call
        // arguments open: this way a failing options handle is reported before info is looked at.
        vnbase::Prop& optionSet = frame.object<vnbase::Prop>(options);
        xmesh.xmeshInfoProps(optionSet, frame.object<vnbase::Prop>(info));
    });
}

XMESH_NATIVE(void, printReport)(JNIEnv* env, jclass, jobject model, jstring fileName)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.printReport(fromJava<std::string>(env, fileName));
    });
}

// Inside the frame, so that a failure reaches Java as an exception rather than leaving the VM.
XMESH_NATIVE(void, clearMATLABFunctions2)(JNIEnv* env, jclass)
{
    // A static member, hence no model handle and an empty capture list: the call is not tied to
    // one model.
    modelEntry<void>(env, __LINE__, Guard::none, [](const Frame&) { Xmesh::clearMATLABFunctions(); });
}

// A null provider handle, or one without provider, gives the model an empty pointer.
XMESH_NATIVE(void, setNativeModelEntityProvider)(JNIEnv* env, jclass, jobject model, jobject provider)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        // Gives both branches of the conditional below the same pointer type. getWorkspace is
        // reached only after getWsPtrOrNull has found something behind the handle.
        std::shared_ptr<NativeModelEntityProvider> none;
        xmesh.setNativeModelEntityProvider(vnbase::getWsPtrOrNull(env, provider)
                                               ? vnbase::getWorkspace<NativeModelEntityProvider>(env, provider)
                                               : none);
    });
}

XMESH_NATIVE(void, addFileResource)(JNIEnv* env, jclass, jobject model, jstring name, jstring path)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        // The name becomes a narrow string and the path a wide one, as the two parameters differ
        // in type. The local variable also fixes the order: name first, then path.
        const auto narrowName = fromJava<std::string>(env, name);
        xmesh.addFileResource(narrowName, fromJava<std::wstring>(env, path));
    });
}

XMESH_NATIVE(jobjectArray, getWarnings)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        // The Java array is built inside the frame, so a failure while building it is handled like
        // one from the model.
        return toJavaNew(env, frame.object<Xmesh>(model).getWarnings(false));
    });
}

XMESH_NATIVE(void, clearWarnings)(JNIEnv* env, jclass, jobject model)
{
    // Passes the same false as getWarnings; whoever changes one of the two flags should look at
    // the other, so that reading and clearing keep addressing the model alike.
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) { frame.object<Xmesh>(model).clearWarnings(false); });
}

XMESH_NATIVE(jobjectArray, getVarErrors)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        // The converter is named explicitly here, while getWarnings leaves the choice to
        // toJavaNew; this native also takes the exclusive guard instead of the shared one.
        return tqjni::javaOf(env, frame.object<Xmesh>(model).getVarErrors(), vnbase::cppVStr2jVStr);
    });
}

}  // namespace tqjni::xmeshmodel
