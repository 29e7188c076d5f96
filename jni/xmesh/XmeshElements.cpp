// Natives of com.tolvex.nativejni.xmesh.Xmesh: the element definitions, time names, multi-case
// tags, field and component names, settings, the variable and mesh extension steps, least-squares
// data and global parameters of the model. Added definitions give their indices into an int[]
// that the caller supplies; the getters build their Java arrays straight from the model's lists.
#include "frame/javaconvert.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/listchecks.h"
#include "tqutil/prop.h"
#include "tqutil/vnjstring.h"
#include "xmesh/xmeshnative.h"

#include "tqarray/array.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::xmeshelements {

using tqjni::fromJava;
using tqjni::javaOf;
using tqjni::narrowText;
using tqjni::nativeOf;
using tqjni::xmesh::CallRun;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using tqjni::xmesh::modelEntry;
using vnbase::Prop;

namespace {

using Texts = std::vector<std::string>;
using NestedTexts = std::vector<std::vector<std::string>>;

Texts textsOf(JNIEnv* env, jobjectArray texts) { return nativeOf(env, texts, vnbase::jVStr2CppVStr); }

NestedTexts nestedTextsOf(JNIEnv* env, jobjectArray texts)
{
    return nativeOf(env, texts, vnbase::jVStrStr2CppVStrStr);
}

jobjectArray javaTexts(JNIEnv* env, const Texts& texts) { return javaOf(env, texts, vnbase::cppVStr2jVStr); }

// Writes the indices into the caller's array from index 0 through an array of the array library;
// elements past them keep their values, and no indices leave the array untouched. A null array
// for at least one index fails with "Internal_error_JNI" before anything is written; a shorter
// one gets the one region write, which leaves the VM's array-bounds exception pending.
void writeIndices(const Frame& frame, const std::vector<int>& indices, jintArray result)
{
    if (indices.empty()) return;
    if (!result) throw vnbase::Exception(frame.site.file, frame.site.line, "Internal_error_JNI");
    Array<int, 1> held(indices.size());
    std::copy(indices.begin(), indices.end(), held.data());
    if (static_cast<std::size_t>(frame.env->GetArrayLength(result)) >= held.numel()) {
        toJavaExisting(frame.env, held, result);
        return;
    }
    frame.env->SetIntArrayRegion(result, 0, static_cast<jsize>(held.numel()), held.data());
    throw vnbase::Exception(frame.site.file, frame.site.line, vnbase::JNI_exception);
}

}  // namespace

XMESH_NATIVE(void, addElems)(JNIEnv* env, jclass, jobject model, jobjectArray specs, jintArray result)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const Texts specList = textsOf(env, specs);
        writeIndices(frame, xmesh.addElems(specList), result);
    });
}

XMESH_NATIVE(void, replaceElems)(JNIEnv* env, jclass, jobject model, jobjectArray specs, jintArray indices)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const Texts specList = textsOf(env, specs);
        const auto indexList = fromJava<std::vector<int>>(env, indices);
        xmesh.replaceElems(specList, indexList);
    });
}

XMESH_NATIVE(jobjectArray, getElems)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return javaTexts(env, frame.object<Xmesh>(model).getElemSpecs());
    });
}

XMESH_NATIVE(void, addElemInit)(JNIEnv* env, jclass, jobject model, jobjectArray specs, jintArray result)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Texts specList = textsOf(env, specs);
        writeIndices(frame, xmesh.addElemInit(specList), result);
    });
}

XMESH_NATIVE(void, replaceElemInit)(JNIEnv* env, jclass, jobject model, jobjectArray specs, jintArray indices)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Texts specList = textsOf(env, specs);
        const auto indexList = fromJava<std::vector<int>>(env, indices);
        xmesh.replaceElemInit(specList, indexList);
    });
}

XMESH_NATIVE(jobjectArray, getElemInit)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return javaTexts(env, frame.object<Xmesh>(model).getElemInitSpecs());
    });
}

// The result array, although the third Java parameter, is only written after the call.
XMESH_NATIVE(void, addElemReinit)(JNIEnv* env, jclass, jobject model, jobjectArray specs, jintArray result,
                                  jintArray indices, jint kind)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const Texts specList = textsOf(env, specs);
        const auto indexList = fromJava<std::vector<int>>(env, indices);
        writeIndices(frame, xmesh.addElemReinit(specList, indexList, kind), result);
    });
}

XMESH_NATIVE(void, setTimeNames)(JNIEnv* env, jclass, jobject model, jstring name, jobjectArray names)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const std::string nameText = narrowText(env, name);
        const Texts nameList = textsOf(env, names);
        xmesh.setTimeNames(nameText, nameList);
    });
}

XMESH_NATIVE(void, setMCaseTags)(JNIEnv* env, jclass, jobject model, jobjectArray tags)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setMCaseTags(textsOf(env, tags));
    });
}

XMESH_NATIVE(jobjectArray, getMCaseTags)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return javaTexts(env, frame.object<Xmesh>(model).getMCaseTags());
    });
}

XMESH_NATIVE(void, setResidMCase)(JNIEnv* env, jclass, jobject model, jint number, jint mcase)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive,
                     [&](const Frame& frame) { frame.object<Xmesh>(model).setResidMCase(number, mcase); });
}

XMESH_NATIVE(jint, getResidMCase)(JNIEnv* env, jclass, jobject model, jint number)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getResidMCase(number); });
}

XMESH_NATIVE(jint, getSolverMCase)(JNIEnv* env, jclass, jobject model, jobject props)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        return xmesh.getSolverMCase(frame.object<Prop>(props));
    });
}

XMESH_NATIVE(void, setFieldNames)(JNIEnv* env, jclass, jobject model, jobjectArray names)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setFieldNames(textsOf(env, names));
    });
}

XMESH_NATIVE(jobjectArray, getFieldNames)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return javaTexts(env, frame.object<Xmesh>(model).getFieldNames());
    });
}

XMESH_NATIVE(void, setFieldCompNames)(JNIEnv* env, jclass, jobject model, jobjectArray names)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setFieldCompNames(nestedTextsOf(env, names));
    });
}

XMESH_NATIVE(jobjectArray, getFieldCompNames)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return toJavaNew(env, frame.object<Xmesh>(model).getFieldCompNames());
    });
}

XMESH_NATIVE(void, setFieldCompNamesInternal)(JNIEnv* env, jclass, jobject model, jobjectArray names)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setFieldCompNamesInternal(nestedTextsOf(env, names));
    });
}

XMESH_NATIVE(jobjectArray, getFieldCompNamesInternal)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return toJavaNew(env, frame.object<Xmesh>(model).getFieldCompNamesInternal());
    });
}

XMESH_NATIVE(void, setSplitComplex)(JNIEnv* env, jclass, jobject model, jboolean split)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive,
                     [&](const Frame& frame) { frame.object<Xmesh>(model).setSplitComplex(split != JNI_FALSE); });
}

XMESH_NATIVE(void, setXmeshScopeDot)(JNIEnv* env, jclass, jobject model, jint number, jstring scope)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setXmeshScopeDot(number, narrowText(env, scope));
    });
}

XMESH_NATIVE(void, setReconstructions)(JNIEnv* env, jclass, jobject model, jstring reconstructions)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setReconstructions(narrowText(env, reconstructions));
    });
}

// The name is converted before the model handle is read.
XMESH_NATIVE(jboolean, isVar)(JNIEnv* env, jclass, jobject model, jint number, jstring name)
{
    return modelEntry<jboolean>(env, __LINE__, Guard::shared, [&](const Frame& frame) -> jboolean {
        const std::string nameText = narrowText(env, name);
        return frame.object<Xmesh>(model).isVar(number, nameText);
    });
}

XMESH_NATIVE(jint, varExtend)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jint>(env, __LINE__, Guard::exclusive,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).varExtend(); });
}

// Before the call the set's "blocksize" is checked with its default, and "mcase" gets a check of
// its own (an int or a vector of ints) and is checked without default; what the checks leave
// stays in the caller's set. A failed check fails before the run handle is read.
XMESH_NATIVE(void, meshExtend)(JNIEnv* env, jclass, jobject model, jobject props, jobject runnable, jobject runHandle)
{
    modelEntry<void>(env, __LINE__, Guard::none, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        Prop& options = frame.object<Prop>(props);
        options.check("blocksize", true);
        options.setCheck("mcase", new vnbase::ChkVectorInt());
        options.check("mcase", false);
        CallRun run(env, runHandle, runnable, false);
        xmesh.meshExtend(run.run(), options);
    });
}

XMESH_NATIVE(jboolean, meshExtendOK)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jboolean>(env, __LINE__, Guard::exclusive,
                                [&](const Frame& frame) -> jboolean { return frame.object<Xmesh>(model).getMeshExtendOK(); });
}

// The three least-squares and parameter entries hand the handles' own shared pointers, through
// which the model may fill or replace the sets.
XMESH_NATIVE(void, parseLSQFile)(JNIEnv* env, jclass, jobject model, jobject first, jobject second, jobjectArray names)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& firstPointer = frame.pointer<Prop>(first);
        std::shared_ptr<Prop>& secondPointer = frame.pointer<Prop>(second);
        Texts nameList = textsOf(env, names);
        xmesh.parseLSQFile(firstPointer, secondPointer, nameList);
    });
}

XMESH_NATIVE(void, getLSQtListsAndParams)(JNIEnv* env, jclass, jobject model, jobject first, jobject second)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        std::shared_ptr<Prop>& firstPointer = frame.pointer<Prop>(first);
        std::shared_ptr<Prop>& secondPointer = frame.pointer<Prop>(second);
        xmesh.getLSQtListsAndParams(firstPointer, secondPointer);
    });
}

XMESH_NATIVE(void, setGlobalPnamesAndValues)(JNIEnv* env, jclass, jobject model, jobject values)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setGlobalPnamesAndValues(frame.pointer<Prop>(values));
    });
}

}  // namespace tqjni::xmeshelements
