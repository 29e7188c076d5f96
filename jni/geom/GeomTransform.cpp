// Entries of com.tolvex.nativejni.geom.Geom: the adjacency of the entities per pair of dimensions,
// as rows or through a property set, and the placements of an object in place.
#include "geom/geomentries.h"

#include "frame/adjacencyrows.h"
#include "tqgeom/domadj.h"
#include "tqutil/jniarrayutil.h"
#include "tqarray/array.h"
#include "tqutil/vnjarray.h"

#include <jni.h>

#include <memory>
#include <vector>

namespace tqjni::geomtransform {

using geom::geometryOf;
using geom::propsOf;
using geomframe::geomClass;

// A placement entry (guarded): place changes the object in place with the options and the output
// set; it converts its arrays itself, after the handles.
template <typename Place>
void placement(JNIEnv* env, int line, jobject geom, jobject options, jobject output, Place&& place)
{
    geomClass.entry<void>(env, line, [&] {
        const geomframe::Callbacks guard(env, line, geomClass);
        Geom& g = *geometryOf(env, geom);
        vnbase::Prop& opts = propsOf(env, options);
        vnbase::Prop& out = propsOf(env, output);
        place(g, opts, out);
    });
}

// A double[] as a column (0 by 0 for null).
inline Array<double, 2> column(JNIEnv* env, jdoubleArray values)
{
    Array<double, 2> c;
    jdA1cppdA2(env, values, c);
    return c;
}

// A double[][] as a matrix with the Java rows as rows.
inline Array<double, 2> matrix(JNIEnv* env, jobjectArray rows)
{
    Array<double, 2> m;
    toCpp(env, rows, m);
    return m;
}

inline const std::vector<AdjacencyGraph<int>::Entry>& sortedEntries(AdjacencyGraph<int>& graph)
{
    return vngeom::DomAdj::sortedEntries(graph);
}

}  // namespace tqjni::geomtransform

using tqjni::geomframe::geomClass;
using tqjni::geomtransform::column;
using tqjni::geomtransform::matrix;
using tqjni::geomtransform::placement;

GEOM_NATIVE(jobjectArray, adj)(JNIEnv* env, jclass, jobject geom, jobjectArray pairs, jboolean meshGeom)
{
    return geomClass.entry<jobjectArray>(env, __LINE__, [&] {
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        const tqjni::DimensionPairs dims = tqjni::dimensionPairs(env, pairs);
        const std::shared_ptr<vngeom::DomAdj> adjacency = meshGeom ? g.getDomAdjMeshGeom() : g.getDomAdj();
        tqjni::AdjacencyGraphs graphs;
        adjacency->getAdjGraphs(dims, graphs);
        return toJavaNew(env, tqjni::adjacencyRows(dims, graphs, tqjni::geomtransform::sortedEntries,
                                                   {geomClass.file, "Internal_geometry_error"}));
    });
}

GEOM_NATIVE(void, adjSparse)(JNIEnv* env, jclass, jobject geom, jobjectArray pairs, jobject output)
{
    geomClass.entry<void>(env, __LINE__, [&] {
        const Geom& g = *tqjni::geom::geometryOf(env, geom);
        vnbase::Prop& out = tqjni::geom::propsOf(env, output);
        g.adjSparse(tqjni::dimensionPairs(env, pairs), out);
    });
}

GEOM_NATIVE(void, move)(JNIEnv* env, jclass, jobject geom, jdoubleArray displacement, jobject options, jobject output)
{
    placement(env, __LINE__, geom, options, output, [&](Geom& g, vnbase::Prop& opts, vnbase::Prop& out) {
        Array<double, 2> d = column(env, displacement);
        g.move(d, opts, out);
    });
}

GEOM_NATIVE(void, scale)(JNIEnv* env, jclass, jobject geom, jdoubleArray factors, jdoubleArray center,
                         jobject options, jobject output)
{
    placement(env, __LINE__, geom, options, output, [&](Geom& g, vnbase::Prop& opts, vnbase::Prop& out) {
        Array<double, 2> f = column(env, factors);
        Array<double, 2> c = column(env, center);
        g.scale(f, c, opts, out);
    });
}

GEOM_NATIVE(void, transform__Lcom_tolvex_nativejni_CPointer_2_3_3DLcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2)(
    JNIEnv* env, jclass, jobject geom, jobjectArray homogeneous, jobject options, jobject output)
{
    placement(env, __LINE__, geom, options, output, [&](Geom& g, vnbase::Prop& opts, vnbase::Prop& out) {
        g.transform(matrix(env, homogeneous), opts, out);
    });
}

GEOM_NATIVE(
    void,
    transform__Lcom_tolvex_nativejni_CPointer_2_3_3D_3_3DLcom_tolvex_nativejni_CPointer_2Lcom_tolvex_nativejni_CPointer_2)(
    JNIEnv* env, jclass, jobject geom, jobjectArray from, jobjectArray to, jobject options, jobject output)
{
    placement(env, __LINE__, geom, options, output, [&](Geom& g, vnbase::Prop& opts, vnbase::Prop& out) {
        const Array<double, 2> a = matrix(env, from);
        g.transform(a, matrix(env, to), opts, out);
    });
}

GEOM_NATIVE(void, mirror)(JNIEnv* env, jclass, jobject geom, jdoubleArray point, jdoubleArray normal, jobject options,
                          jobject output)
{
    placement(env, __LINE__, geom, options, output, [&](Geom& g, vnbase::Prop& opts, vnbase::Prop& out) {
        Array<double, 2> p = column(env, point);
        Array<double, 2> n = column(env, normal);
        g.mirror(p, n, opts, out);
    });
}

GEOM_NATIVE(void, rotate)(JNIEnv* env, jclass, jobject geom, jdoubleArray center, jdoubleArray axis, jobject options,
                          jobject output, jdouble angle)
{
    placement(env, __LINE__, geom, options, output, [&](Geom& g, vnbase::Prop& opts, vnbase::Prop& out) {
        Array<double, 2> c = column(env, center);
        Array<double, 2> a = column(env, axis);
        g.rotate(angle, c, a, opts, out);
    });
}
