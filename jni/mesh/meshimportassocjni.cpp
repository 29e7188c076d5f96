// Natives of com.tolvex.nativejni.mesh.MeshImportAssoc: the workspace behind an import-association
// handle, its exchange with serialization proxies, and one mesh-library operation per method. The
// operations that may call back into Java run under the callback guard, opened before any handle
// is read.
#include "frame/meshentry.h"

#include "tqutil/jniarrayutil.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/vnjstring.h"

#include "tqmesh/meshimportassoc.h"

#include <memory>
#include <string>
#include <vector>

namespace tqjni::meshimportassocjni {

using tqjni::mesh::CallbackGuard;
using vnmesh::MeshImportAssoc;

namespace {

constexpr tqjni::mesh::Source assocClass{"meshimportassocjni"};

MeshImportAssoc& assocOf(JNIEnv* env, jobject handle) { return assocClass.object<MeshImportAssoc>(env, handle); }

const Mesh& assocMeshOf(JNIEnv* env, jobject handle) { return assocClass.object<Mesh>(env, handle); }

vnbase::Prop& assocPropsOf(JNIEnv* env, jobject handle) { return assocClass.object<vnbase::Prop>(env, handle); }

}  // namespace

#define ASSOC_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_mesh_MeshImportAssoc_##name

MESH_OBJECT_HANDLE_ENTRIES(ASSOC_NATIVE, MeshImportAssoc, assocClass)

// The target gets a copy of its own; a source without workspace fails before anything is made.
ASSOC_NATIVE(void, copy)(JNIEnv* env, jclass, jobject target, jobject source)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const MeshImportAssoc& original = assocOf(env, source);
        vnbase::storeNewWorkspace(env, target, std::make_shared<MeshImportAssoc>(original));
    });
}

ASSOC_NATIVE(jint, updateAssoc)(JNIEnv* env, jclass, jobject handle, jobject a, jobject b, jstring name, jint first,
                                jint second)
{
    return assocClass.entry<jint>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        MeshImportAssoc& assoc = assocOf(env, handle);
        const Mesh& meshA = assocMeshOf(env, a);
        const Mesh& meshB = assocMeshOf(env, b);
        return assoc.updateAssoc(meshA, meshB, tqjni::narrowText(env, name), first, second, true);
    });
}

ASSOC_NATIVE(void, setVersion)(JNIEnv* env, jclass, jobject handle, jint version)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        assocOf(env, handle).setVersion(version);
    });
}

ASSOC_NATIVE(void, releaseVersion)(JNIEnv* env, jclass, jobject handle, jint version)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        assocOf(env, handle).releaseVersion(version);
    });
}

ASSOC_NATIVE(void, updateFinalAssoc)(JNIEnv* env, jclass, jobject handle, jobject mesh, jlong tag, jobject input,
                                     jobject output)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        MeshImportAssoc& assoc = assocOf(env, handle);
        const Mesh& target = assocMeshOf(env, mesh);
        const vnbase::Prop& in = assocPropsOf(env, input);
        assoc.updateFinalAssoc(target, tag, in, assocPropsOf(env, output));
    });
}

ASSOC_NATIVE(void, setDeleteMap)(JNIEnv* env, jclass, jobject handle, jint first, jint second, jobject input)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        MeshImportAssoc& assoc = assocOf(env, handle);
        assoc.setDeleteMap(first, second, assocPropsOf(env, input));
    });
}

ASSOC_NATIVE(jint, duplicateFeature)(JNIEnv* env, jclass, jobject handle, jint feature, jint first, jint second)
{
    return assocClass.entry<jint>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        return assocOf(env, handle).duplicateFeature(feature, first, second);
    });
}

ASSOC_NATIVE(void, disposeFeature)(JNIEnv* env, jclass, jobject handle, jint feature, jint operation)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        assocOf(env, handle).disposeFeature(feature, operation);
    });
}

ASSOC_NATIVE(void, getGeomSelection)(JNIEnv* env, jclass, jobject handle, jint feature, jobject mesh, jlong tag,
                                     jboolean flag, jobject output)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        MeshImportAssoc& assoc = assocOf(env, handle);
        const Mesh& source = assocMeshOf(env, mesh);
        assoc.getGeomSelection(feature, source, tag, flag != JNI_FALSE, assocPropsOf(env, output));
    });
}

ASSOC_NATIVE(void, getGeomDim)(JNIEnv* env, jclass, jobject handle, jint feature, jobject output)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        MeshImportAssoc& assoc = assocOf(env, handle);
        assoc.getGeomDim(feature, assocPropsOf(env, output));
    });
}

ASSOC_NATIVE(jint, setGeomSelection)(JNIEnv* env, jclass, jobject handle, jint feature, jint operation, jobject mesh,
                                     jlong tag, jobject input)
{
    return assocClass.entry<jint>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        MeshImportAssoc& assoc = assocOf(env, handle);
        const Mesh& target = assocMeshOf(env, mesh);
        return assoc.setGeomSelection(feature, operation, target, tag, assocPropsOf(env, input));
    });
}

ASSOC_NATIVE(jint, migrator)(JNIEnv* env, jclass, jobject handle, jobject a, jobject b, jobject input)
{
    return assocClass.entry<jint>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        MeshImportAssoc& assoc = assocOf(env, handle);
        const Mesh& meshA = assocMeshOf(env, a);
        const Mesh& meshB = assocMeshOf(env, b);
        return assoc.migrator(meshA, meshB, assocPropsOf(env, input));
    });
}

ASSOC_NATIVE(jboolean, isLightMigrated)(JNIEnv* env, jclass, jobject handle)
{
    return assocClass.entry<jboolean>(env, __LINE__, [&]() -> jboolean {
        const CallbackGuard guard(env, __LINE__, assocClass);
        return assocOf(env, handle).isLightMigrated();
    });
}

ASSOC_NATIVE(jstring, getKey)(JNIEnv* env, jclass, jobject handle)
{
    return assocClass.entry<jstring>(env, __LINE__, [&] {
        const CallbackGuard guard(env, __LINE__, assocClass);
        return tqjni::javaOf(env, assocOf(env, handle).getKey(), vnbase::cppStr2jStr);
    });
}

// A null selection is an empty list; an empty result an int[0].
ASSOC_NATIVE(jintArray, mapFinalizedSelectionToCurrent)(JNIEnv* env, jclass, jobject handle, jobject a, jlong tagA,
                                                        jobject b, jlong tagB, jint shift, jintArray selection)
{
    return assocClass.entry<jintArray>(env, __LINE__, [&] {
        MeshImportAssoc& assoc = assocOf(env, handle);
        const Mesh& meshA = assocMeshOf(env, a);
        const Mesh& meshB = assocMeshOf(env, b);
        const auto list = tqjni::fromJava<std::vector<int>>(env, selection);
        std::vector<int> result;
        assoc.mapFinalizedSelectionToCurrent(meshA, tagA, meshB, tagB, shift, list, result);
        return toJavaNew(env, result);
    });
}

ASSOC_NATIVE(void, updateOriginIndices)(JNIEnv* env, jclass, jobject handle, jobject a, jlong tagA, jobject b,
                                        jlong tagB, jint option)
{
    assocClass.entry<void>(env, __LINE__, [&] {
        MeshImportAssoc& assoc = assocOf(env, handle);
        const Mesh& meshA = assocMeshOf(env, a);
        assoc.updateOriginIndices(meshA, tagA, assocMeshOf(env, b), tagB, option);
    });
}

ASSOC_NATIVE(jint, getNumAssocEntries)(JNIEnv* env, jclass, jobject handle)
{
    return assocClass.entry<jint>(env, __LINE__, [&] { return assocOf(env, handle).getNumAssocEntries(); });
}

ASSOC_NATIVE(jint, getNewAssocFeatureID)(JNIEnv* env, jclass, jobject handle)
{
    return assocClass.entry<jint>(env, __LINE__, [&] { return assocOf(env, handle).getNewAFID(); });
}

ASSOC_NATIVE(jint, getNewOperationID)(JNIEnv* env, jclass, jobject handle)
{
    return assocClass.entry<jint>(env, __LINE__, [&] { return assocOf(env, handle).getNewOperationID(); });
}

ASSOC_NATIVE(jboolean, containsOld)(JNIEnv* env, jclass, jobject handle)
{
    return assocClass.entry<jboolean>(env, __LINE__,
                                      [&]() -> jboolean { return assocOf(env, handle).containsOld(); });
}

}  // namespace tqjni::meshimportassocjni
