// Natives of com.tolvex.nativejni.xmesh.Xmesh: the geometries and meshes registered in the model
// with their tags, the geometry map, and the meshes, geometries, dimensions, coordinate and frame
// names and particle data the model gives. Output handles keep their workspace: only the shared
// pointer inside it changes.
#include "frame/javaconvert.h"
#include "tqutil/prop.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"
#include "xmesh/xmeshnative.h"

#include "tqmesh/mesh.h"
#include "tqmesh/meshbase.h"
#include "tqxmesh/nativeobjecttag.h"
#include "tqxmesh/xmesh.h"

#include <jni.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tqjni::xmeshgeometry {

using tqjni::fromJava;
using tqjni::javaOf;
using tqjni::narrowText;
using tqjni::nativeOf;
using tqjni::xmesh::Frame;
using tqjni::xmesh::Guard;
using tqjni::xmesh::modelEntry;

namespace {

constexpr const char* source = "Xmesh";

// A new Object[] of twice the list's length: entry i's tag at 2i as a String, its number at 2i + 1
// as a Long. Holds at most the classes, the array and one element as local references.
jobjectArray tagPairArray(JNIEnv* env, const Xmesh::TagPairList& pairs)
{
    if (pairs.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max() / 2))
        throw vnbase::Exception(source, __LINE__, tqjni::xmesh::keys::xmesh.outOfMemory);
    const auto length = static_cast<jsize>(2 * pairs.size());
    vnbase::LocalRefGuard objectClass(env, vnbase::findClass(env, "java/lang/Object"));
    if (!objectClass.ref) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
    vnbase::LocalRefGuard array(env, env->NewObjectArray(length, static_cast<jclass>(objectClass.ref), nullptr));
    if (!array.ref) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
    vnbase::LocalRefGuard longClass(env, vnbase::findClass(env, "java/lang/Long"));
    if (!longClass.ref) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
    const jmethodID makeLong = env->GetMethodID(static_cast<jclass>(longClass.ref), "<init>", "(J)V");
    if (!makeLong) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
    const auto result = static_cast<jobjectArray>(array.ref);
    jsize index = 0;
    for (const auto& [number, tag] : pairs) {
        vnbase::LocalRefGuard text(env, javaOf(env, tag, vnbase::cppStr2jStr));
        env->SetObjectArrayElement(result, index++, text.ref);
        text.releaseLocalRef();
        vnbase::LocalRefGuard boxed(env, env->NewObject(static_cast<jclass>(longClass.ref), makeLong, jlong{number}));
        if (!boxed.ref) throw vnbase::Exception(source, __LINE__, vnbase::JNI_exception);
        env->SetObjectArrayElement(result, index++, boxed.ref);
    }
    return static_cast<jobjectArray>(array.take());
}

// A new String[] of the tags in list order, without their numbers.
jobjectArray tagArray(JNIEnv* env, const Xmesh::TagPairList& pairs)
{
    if (pairs.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max()))
        throw vnbase::Exception(source, __LINE__, tqjni::xmesh::keys::xmesh.outOfMemory);
    const vnbase::ObjectArraySites sites{source, __LINE__, __LINE__, vnbase::JNI_exception.c_str()};
    return vnbase::newObjectArray(env, vnbase::findClass(env, "java/lang/String"), static_cast<jsize>(pairs.size()),
                                  sites, [&](jsize i) -> jobject {
                                      return javaOf(env, pairs[static_cast<std::size_t>(i)].second, vnbase::cppStr2jStr);
                                  });
}

// The mesh handle's pointer becomes the Mesh of the base that fetch fills from empty; a failure
// of fetch or of the cast leaves the handle's mesh.
template <typename Fetch>
void fetchMesh(const Frame& frame, jobject mesh, Fetch&& fetch)
{
    std::shared_ptr<Mesh>& target = frame.pointer<Mesh>(mesh);
    std::shared_ptr<vnmesh::MeshBase> base;
    fetch(base);
    target = meshCast(base);
}

}  // namespace

XMESH_NATIVE(void, addGeometry)(JNIEnv* env, jclass, jobject model, jint geomNumber, jobject geom, jdouble scale,
                                jobject mesh, jboolean meshed, jobjectArray nested, jobjectArray names,
                                jstring geomTag, jlong geomTagNumber, jstring text, jstring meshTag,
                                jlong meshTagNumber)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const auto nestedList = nativeOf(env, nested, vnbase::jVStrStr2CppVStrStr);
        const auto nameList = nativeOf(env, names, vnbase::jVStr2CppVStr);
        const std::string geomTagText = narrowText(env, geomTag);
        const std::string meshTagText = narrowText(env, meshTag);
        const std::string plainText = narrowText(env, text);
        std::shared_ptr<Geom>& geomPointer = frame.pointer<Geom>(geom);
        const NativeObjectTag<Geom> geomTagObject{geomTagNumber, geomTagText};
        std::shared_ptr<Mesh>& meshPointer = frame.pointer<Mesh>(mesh);
        const NativeObjectTag<Mesh> meshTagObject{meshTagNumber, meshTagText};
        xmesh.addGeometry(geomNumber, geomPointer, scale, meshPointer, meshed != JNI_FALSE, nestedList, nameList,
                          geomTagObject, plainText, meshTagObject);
    });
}

XMESH_NATIVE(void, addUndefGeomTag)(JNIEnv* env, jclass, jobject model, jint geomNumber, jstring tag, jlong tagNumber)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.addUndefGeomTag(geomNumber, NativeObjectTag<Geom>{tagNumber, narrowText(env, tag)});
    });
}

XMESH_NATIVE(jobjectArray, getGeomTagPairs)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        return tagPairArray(env, frame.object<Xmesh>(model).getGeomTagPairs());
    });
}

XMESH_NATIVE(jintArray, getGeomNums)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jintArray>(env, __LINE__, Guard::shared,
                                 [&](const Frame& frame) { return toJavaNew(env, frame.object<Xmesh>(model).getGeomNums()); });
}

XMESH_NATIVE(jobjectArray, getGeomTags)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive,
                                    [&](const Frame& frame) { return tagArray(env, frame.object<Xmesh>(model).getGeomTags()); });
}

XMESH_NATIVE(jint, getGeomNum)(JNIEnv* env, jclass, jobject model, jstring tag)
{
    return modelEntry<jint>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        return xmesh.getGeomNum(narrowText(env, tag));
    });
}

XMESH_NATIVE(void, setGeomMap)(JNIEnv* env, jclass, jobject model, jintArray map)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setGeomMap(fromJava<std::vector<int>>(env, map));
    });
}

XMESH_NATIVE(jintArray, getGeomMap)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jintArray>(env, __LINE__, Guard::exclusive,
                                 [&](const Frame& frame) { return toJavaNew(env, frame.object<Xmesh>(model).getGeomMap()); });
}

XMESH_NATIVE(jobjectArray, getUsedMeshes)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        const std::shared_ptr<Xmesh::TagPairList> used = frame.object<Xmesh>(model).getUsedMeshes(geomNumber);
        return used ? tagPairArray(env, *used) : tagPairArray(env, {});
    });
}

XMESH_NATIVE(void, setUseInteriorBnd)(JNIEnv* env, jclass, jobject model, jboolean use)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive,
                     [&](const Frame& frame) { frame.object<Xmesh>(model).setUseInteriorBnd(use != JNI_FALSE); });
}

// The model gets its own share of the handle's mesh.
XMESH_NATIVE(void, setMesh)(JNIEnv* env, jclass, jobject model, jint geomNumber, jobject mesh, jstring meshTag,
                            jlong meshTagNumber, jintArray entities)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const std::shared_ptr<Mesh>& meshPointer = frame.pointer<Mesh>(mesh);
        const std::string tagText = narrowText(env, meshTag);
        const auto entityList = fromJava<std::vector<int>>(env, entities);
        const NativeObjectTag<Mesh> tag{meshTagNumber, tagText};
        xmesh.setMesh(geomNumber, meshPointer, tag, entityList);
    });
}

XMESH_NATIVE(void, getMesh)(JNIEnv* env, jclass, jobject model, jint geomNumber, jint index, jobject mesh)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        fetchMesh(frame, mesh, [&](std::shared_ptr<vnmesh::MeshBase>& base) { xmesh.getMesh(geomNumber, index, base); });
    });
}

XMESH_NATIVE(jboolean, existGeom)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jboolean>(env, __LINE__, Guard::shared,
                                [&](const Frame& frame) -> jboolean { return frame.object<Xmesh>(model).existGeom(geomNumber); });
}

XMESH_NATIVE(void, getGeom)(JNIEnv* env, jclass, jobject model, jint geomNumber, jobject geom)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.getGeom(geomNumber, frame.pointer<Geom>(geom));
    });
}

// 1.0 when the entry fails.
XMESH_NATIVE(jdouble, getGeometryScale)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    jdouble scale = 1.0;
    modelEntry<void>(env, __LINE__, Guard::shared,
                     [&](const Frame& frame) { scale = frame.object<Xmesh>(model).getGeometryScale(geomNumber); });
    return scale;
}

XMESH_NATIVE(void, getMeshGeom)(JNIEnv* env, jclass, jobject model, jint geomNumber, jobject mesh)
{
    modelEntry<void>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        fetchMesh(frame, mesh, [&](std::shared_ptr<vnmesh::MeshBase>& base) { xmesh.getMeshGeom(geomNumber, base); });
    });
}

XMESH_NATIVE(jboolean, checkSameGeometries)(JNIEnv* env, jclass, jobject model, jobject other)
{
    return modelEntry<jboolean>(env, __LINE__, Guard::shared, [&](const Frame& frame) -> jboolean {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        return xmesh.checkSameGeometries(frame.object<Xmesh>(other));
    });
}

XMESH_NATIVE(jboolean, checkSameGeometry)(JNIEnv* env, jclass, jobject model, jint geomNumber, jobject other,
                                          jint otherGeomNumber)
{
    return modelEntry<jboolean>(env, __LINE__, Guard::shared, [&](const Frame& frame) -> jboolean {
        const Xmesh& xmesh = frame.object<Xmesh>(model);
        return xmesh.checkSameGeometry(geomNumber, frame.object<Xmesh>(other), otherGeomNumber);
    });
}

XMESH_NATIVE(jint, getSdim)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getSdim(geomNumber); });
}

XMESH_NATIVE(jobjectArray, getGeomSDimNames)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        return javaOf(env, frame.object<Xmesh>(model).getGeomSDimNames(geomNumber, std::string()), vnbase::cppVStr2jVStr);
    });
}

// The frame name is converted before the model handle is read.
XMESH_NATIVE(jobjectArray, getGeomSDimNamesFrame)(JNIEnv* env, jclass, jobject model, jint geomNumber, jstring frameName)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        const std::string name = narrowText(env, frameName);
        return javaOf(env, frame.object<Xmesh>(model).getGeomSDimNames(geomNumber, name), vnbase::cppVStr2jVStr);
    });
}

XMESH_NATIVE(jstring, getSpatialFrame)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jstring>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        return javaOf(env, frame.object<Xmesh>(model).getSpatialFrame(geomNumber), vnbase::cppStr2jStr);
    });
}

XMESH_NATIVE(jstring, getReferenceFrame)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jstring>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        return javaOf(env, frame.object<Xmesh>(model).getReferenceFrame(geomNumber), vnbase::cppStr2jStr);
    });
}

XMESH_NATIVE(jobjectArray, getParticlePosNames)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        return javaOf(env, frame.object<Xmesh>(model).xFindDofNames(Xmesh::particlePositionDof), vnbase::cppVStr2jVStr);
    });
}

XMESH_NATIVE(jint, getNParticles)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jint>(env, __LINE__, Guard::shared,
                            [&](const Frame& frame) { return frame.object<Xmesh>(model).getNParticles(geomNumber); });
}

XMESH_NATIVE(jboolean, isParticleGeometry)(JNIEnv* env, jclass, jobject model, jint geomNumber)
{
    return modelEntry<jboolean>(env, __LINE__, Guard::shared, [&](const Frame& frame) -> jboolean {
        return frame.object<Xmesh>(model).isParticleGeometry(geomNumber);
    });
}

XMESH_NATIVE(void, addXDAttachment)(JNIEnv* env, jclass, jobject model, jint first, jint second, jintArray from,
                                    jintArray to)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        const auto fromList = fromJava<std::vector<int>>(env, from);
        xmesh.addXDAttachment(first, second, fromList, fromJava<std::vector<int>>(env, to));
    });
}

XMESH_NATIVE(void, setPointsToAttach)(JNIEnv* env, jclass, jobject model, jint geomNumber, jintArray points)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        xmesh.setPointsToAttach(geomNumber, fromJava<std::vector<int>>(env, points));
    });
}

XMESH_NATIVE(void, setExtraDimension)(JNIEnv* env, jclass, jobject model, jint geomNumber, jboolean on)
{
    modelEntry<void>(env, __LINE__, Guard::exclusive,
                     [&](const Frame& frame) { frame.object<Xmesh>(model).setExtraDimension(geomNumber, on != JNI_FALSE); });
}

XMESH_NATIVE(jobjectArray, getDimNames)(JNIEnv* env, jclass, jobject model, jobject props)
{
    return modelEntry<jobjectArray>(env, __LINE__, Guard::shared, [&](const Frame& frame) {
        Xmesh& xmesh = frame.object<Xmesh>(model);
        return toJavaNew(env, xmesh.getDimNames(frame.object<vnbase::Prop>(props)));
    });
}

XMESH_NATIVE(jdoubleArray, getHorder)(JNIEnv* env, jclass, jobject model)
{
    return modelEntry<jdoubleArray>(env, __LINE__, Guard::shared,
                                    [&](const Frame& frame) { return toJavaNew(env, frame.object<Xmesh>(model).getHorder()); });
}

}  // namespace tqjni::xmeshgeometry
