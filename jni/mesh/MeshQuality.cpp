// Natives of com.tolvex.nativejni.mesh.Mesh: volumes, quality values, statistics and
// distributions, size gradients, face angles, tangents and edge parameters of a mesh, the
// grouping of its straight edges and planar faces, the curvature of one entity, and the checks
// of the mesh alone, against a geometry, for inverted elements and of selections.
#include "frame/meshentry.h"

#include "tqgeom/geom.h"
#include "tqgeom/selectionserializable.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tqjni::meshquality {

using tqjni::fromJava;
using tqjni::mesh::entry;
using tqjni::mesh::meshOf;
using tqjni::mesh::propsOf;
using tqjni::mesh::source;
using tqjni::mesh::zeroBased;

namespace {

using vnbase::jniarray::Primitive;

// The elements of a Java int[], each passed through convert, copied while pinned; a null
// array is an empty list.
template <typename Convert>
std::vector<int> pinnedList(JNIEnv* env, jintArray array, Convert&& convert)
{
    int* elements = nullptr;
    int length = 0;
    const jintArray1RH pinned(env, array, nullptr, 0, elements, length);
    std::vector<int> list(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = convert(elements[i]);
    return list;
}

std::vector<int> pinnedList(JNIEnv* env, jintArray array)
{
    return pinnedList(env, array, [](int value) { return value; });
}

// A new Java array of the values, filled through its pinned elements in one block; null, with
// no exception of the entry's own, when the VM gives no array or no elements.
template <typename T>
typename Primitive<T>::JArray pinnedCopy(JNIEnv* env, const std::vector<T>& values)
{
    const auto array = Primitive<T>::make(env, vnbase::jniarray::javaSize(values.size()));
    if (!array) return nullptr;
    T* elements = Primitive<T>::pin(env, array, nullptr);
    if (!elements) {
        env->DeleteLocalRef(array);
        return nullptr;
    }
    std::copy(values.begin(), values.end(), elements);
    Primitive<T>::release(env, array, elements, 0);
    return array;
}

// The caller's double[] that the library writes n values into; a null one or one shorter than n
// is refused before the library is asked.
JArrayRH<double> writableValues(JNIEnv* env, jdoubleArray values, jint n)
{
    if (!values || vnbase::jniarray::lengthOf(env, values) < n)
        throw vnbase::Exception(source, __LINE__, vnbase::jniarray::targetTooSmall);
    return JArrayRH<double>(env, values);
}

// A new share of the geometry of a required handle; an empty one when the geometry has no
// entities (or the workspace holds none).
std::shared_ptr<const Geom> geometryWithEntities(JNIEnv* env, jobject handle)
{
    const std::shared_ptr<Geom>& geometry = vnbase::getWorkspace<Geom>(env, handle);
    if (!geometry || geometry->empty()) return nullptr;
    return geometry;
}

}  // namespace

MESH_NATIVE(void, checkValidMesh)(JNIEnv* env, jclass, jobject handle)
{
    entry<void>(env, __LINE__, [&] { meshOf(env, handle).checkValidMesh(); });
}

MESH_NATIVE(void, checkAgainstGeom)(JNIEnv* env, jclass, jobject handle, jobject geometry, jboolean flag)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        mesh.checkAgainstGeom(tqjni::mesh::objectOf<Geom>(env, geometry), flag != JNI_FALSE);
    });
}

MESH_NATIVE(void, checkInvertedElem)(JNIEnv* env, jclass, jobject handle, jobject first, jobject second)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& props1 = propsOf(env, first);
        mesh.checkInvertedElem(props1, propsOf(env, second));
    });
}

MESH_NATIVE(jobjectArray, getControlEntitiesToKeep)(JNIEnv* env, jclass, jobject handle, jobject geometry)
{
    return entry<jobjectArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::vector<std::vector<int>> lists;
        mesh.getControlEntitiesToKeep(tqjni::mesh::objectOf<Geom>(env, geometry), lists);
        return toJavaNew(env, lists);
    });
}

MESH_NATIVE(jobjectArray, getEdgParam)(JNIEnv* env, jclass, jobject handle)
{
    return entry<jobjectArray>(env, __LINE__, [&] {
        std::vector<std::vector<double>> lists;
        meshOf(env, handle).getEdgParam(lists);
        return toJavaNew(env, lists);
    });
}

// Null arrays are empty lists.
MESH_NATIVE(jdoubleArray, edgeMaxFaceAngle)(JNIEnv* env, jclass, jobject handle, jintArray first, jintArray second,
                                            jintArray third, jboolean flag)
{
    return entry<jdoubleArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::vector<double> values;
        mesh.edgeMaxFaceAngle(fromJava<std::vector<int>>(env, first), fromJava<std::vector<int>>(env, second),
                              fromJava<std::vector<int>>(env, third), values, flag != JNI_FALSE);
        return toJavaNew(env, values);
    });
}

// A null array, or a null row, is an empty list.
MESH_NATIVE(jdouble, getMeanElemSize)(JNIEnv* env, jclass, jobject handle, jobjectArray lists)
{
    return entry<jdouble>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        return mesh.getMeanElemSize(fromJava<std::vector<std::vector<int>>>(env, lists));
    });
}

// The library writes into the caller's array; values written before a failure stay there.
MESH_NATIVE(void, getVolume)(JNIEnv* env, jclass, jobject handle, jdoubleArray values, jint n)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        JArrayRH<double> out = writableValues(env, values, n);
        mesh.getVolume(out.view().data, n);
    });
}

MESH_NATIVE(void, calcQual)(JNIEnv* env, jclass, jobject handle, jdoubleArray values, jint n, jobject props)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& options = propsOf(env, props);
        JArrayRH<double> out = writableValues(env, values, n);
        mesh.calcQual(out.view().data, n, options);
    });
}

// A null geometry handle, or one without workspace, checks the mesh alone.
MESH_NATIVE(void, checkValid)(JNIEnv* env, jclass, jobject handle, jobject geometry)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const auto* held = vnbase::workspaceOrNull<std::shared_ptr<Geom>>(env, geometry);
        if (!held) return mesh.checkValid();
        mesh.checkValid(std::shared_ptr<const Geom>(*held));
    });
}

MESH_NATIVE(jdoubleArray, getStatistics)(JNIEnv* env, jclass, jobject handle, jint a, jintArray entities, jobject props)
{
    return entry<jdoubleArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& options = propsOf(env, props);
        std::vector<double> values;
        mesh.getStatistics(a, pinnedList(env, entities), values, options);
        return pinnedCopy(env, values);
    });
}

MESH_NATIVE(jintArray, getQualDistribution)(JNIEnv* env, jclass, jobject handle, jint a, jintArray entities, jint b,
                                            jobject props)
{
    return entry<jintArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& options = propsOf(env, props);
        std::vector<int> counts;
        mesh.getQualityDistribution(a, pinnedList(env, entities), b, counts, options);
        return pinnedCopy(env, counts);
    });
}

// A geometry without entities reaches the library as none; its handle must still hold a workspace.
MESH_NATIVE(jdoubleArray, getHGradMax)(JNIEnv* env, jclass, jobject handle, jobject geometry, jint a, jintArray entities)
{
    return entry<jdoubleArray>(env, __LINE__, [&] {
        const std::shared_ptr<const Geom> geom = geometryWithEntities(env, geometry);
        const Mesh& mesh = meshOf(env, handle);
        std::vector<double> values;
        mesh.getHGradMax(geom, a, pinnedList(env, entities), values);
        return toJavaNew(env, values);
    });
}

// One row per tangent: x and y, and z only in space dimension 3. Null arrays are empty lists.
MESH_NATIVE(jobjectArray, getEdgTangentAtVtx)(JNIEnv* env, jclass, jobject handle, jintArray first, jintArray second,
                                              jint k)
{
    return entry<jobjectArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::vector<vnvec::DVec3> tangents;
        mesh.getEdgTangentAtVtx(fromJava<std::vector<int>>(env, first), fromJava<std::vector<int>>(env, second), k,
                                tangents);
        const bool withZ = mesh.getSDim() == 3;
        std::vector<std::vector<double>> rows;
        rows.reserve(tangents.size());
        for (const vnvec::DVec3& t : tangents) {
            rows.push_back({t.x(), t.y()});
            if (withZ) rows.back().push_back(t.z());
        }
        return toJavaNew(env, rows);
    });
}

// Java entities count from 1, the mesh's from 0.
MESH_NATIVE(void, classifyLinearEntities)(JNIEnv* env, jclass, jobject handle, jint edim, jintArray entities,
                                          jobject props)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& results = propsOf(env, props);
        mesh.classifyLinearEntities(edim, pinnedList(env, entities, zeroBased), results);
    });
}

MESH_NATIVE(void, getCurvatureProperties)(JNIEnv* env, jclass, jobject handle, jint edim, jint entity,
                                          jboolean cylinder, jobject props)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        vnbase::Prop& results = propsOf(env, props);
        mesh.getCurvatureProperties(edim, zeroBased(entity), cylinder != JNI_FALSE, results);
    });
}

// Every element must be a selection handle with a workspace, checked before the mesh is asked;
// a null array is no selection.
MESH_NATIVE(jintArray, checkSelections)(JNIEnv* env, jclass, jobject handle, jobjectArray selections, jboolean flag)
{
    return entry<jintArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const jsize n = vnbase::jniarray::lengthOf(env, selections);
        std::vector<std::shared_ptr<SelectionSerializable>> list(static_cast<std::size_t>(n));
        for (jsize i = 0; i < n; ++i) {
            const vnbase::LocalRefGuard element(env, env->GetObjectArrayElement(selections, i));
            list[static_cast<std::size_t>(i)] = vnbase::getWorkspace<SelectionSerializable>(env, element.ref);
        }
        std::vector<int> result;
        mesh.checkSelections(list, result, flag != JNI_FALSE);
        return toJavaNew(env, result);
    });
}

}  // namespace tqjni::meshquality
