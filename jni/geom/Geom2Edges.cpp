// Entries of com.tolvex.nativejni.geom.Geom2 on an existing 2D object: edge evaluation and
// projection, the edge-to-manifold numbering, the kernel part's tangent, edit and vertex removal,
// the sketch-editor representation and sketch render data, copy mapping, circular-edge data,
// edge partitioning, partitioning curves and the virtual flag.
#include "geom/geom2entries.h"

#include "tqutil/freedemupdatedata.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geomjni.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/jniarrayutil.h"
#include "geom/resultshape.h"
#include "tqarray/array.h"
#include "tqdatacarrier/renderdrawedit2d.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/vnvec.h"

#include <jni.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace tqjni::geom2edges {

using geomframe::geom2Class;

inline std::shared_ptr<Geom2> geom2Of(JNIEnv* env, jobject handle)
{
    return geom2_cast(geomframe::geometryOf(env, handle, geom2Class));
}

inline vnbase::Prop& propsOf(JNIEnv* env, jobject handle) { return geomframe::propsOf(env, handle, geom2Class); }

[[noreturn]] inline void badShape(int line) { throw vnbase::Exception(geom2Class.file, line, "Illegal_number_of_rows"); }

// The kernel part behind the handle; virtual geometry is refused before the kernel is reached.
inline std::shared_ptr<Tolvex2Part> realPartOf(JNIEnv* env, jobject handle, int line)
{
    const std::shared_ptr<Geom>& geom = geomframe::geometryOf(env, handle, geom2Class);
    if (geom->isVirtualGeom())
        throw vnbase::Exception(geom2Class.file, line, "Unsupported_operation_on_virtual_geometry");
    return tolvex2part_cast(geom);
}

// Element i of a Java object array as a local reference the holder deletes.
struct LocalElement {
    JNIEnv* env;
    jobject ref;

    LocalElement(JNIEnv* e, jobjectArray array, jsize i) : env(e), ref(e->GetObjectArrayElement(array, i)) {}
    LocalElement(const LocalElement&) = delete;
    LocalElement& operator=(const LocalElement&) = delete;
    ~LocalElement()
    {
        if (ref) env->DeleteLocalRef(ref);
    }
};

inline jsize lengthOf(JNIEnv* env, jobject array) { return array ? env->GetArrayLength(static_cast<jarray>(array)) : 0; }

// The point and its derivatives up to order at each (edge, parameter) pair, as
// table[(c * n + i) * width + k] with width order + 1; the geometry is asked for at most the
// third derivative and entries for k above 3 stay 0.
inline std::vector<double> derivatives(const Geom2& geom, const std::vector<int>& edges,
                                       const std::vector<double>& params, int order)
{
    const std::size_t n = edges.size();
    const std::size_t width = static_cast<std::size_t>(order) + 1;
    std::vector<double> table(2 * n * width, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        vnvec::DVec2 d[4]{};
        geom.edgeEval(edges[i], params[i], std::min(order, 3), &d[0], &d[1], &d[2], &d[3]);
        for (std::size_t k = 0; k < std::min<std::size_t>(width, 4); ++k)
            for (std::size_t c = 0; c < 2; ++c) table[(c * n + i) * width + k] = d[k][c];
    }
    return table;
}

// Writes the table into out[c][i][0 .. width - 1], leaving the rest of out as it was.
inline void writeDerivatives(JNIEnv* env, jobjectArray out, const std::vector<double>& table, jsize n, jsize width)
{
    for (jsize c = 0; c < 2; ++c) {
        const LocalElement plane(env, out, c);
        for (jsize i = 0; i < n; ++i) {
            const LocalElement row(env, static_cast<jobjectArray>(plane.ref), i);
            env->SetDoubleArrayRegion(static_cast<jdoubleArray>(row.ref), 0, width,
                                      table.data() + (static_cast<std::size_t>(c) * n + i) * width);
        }
    }
}

// The first value of each of the first n rows of the plane, into coordinate c of the points; an
// empty row is refused.
inline void readCoordinates(JNIEnv* env, jobjectArray plane, std::vector<vnvec::DVec2>& points, int c, int line)
{
    for (jsize i = 0; i < static_cast<jsize>(points.size()); ++i) {
        const LocalElement row(env, plane, i);
        if (lengthOf(env, row.ref) < 1) badShape(line);
        env->GetDoubleArrayRegion(static_cast<jdoubleArray>(row.ref), 0, 1, &points[i][c]);
    }
}

// Point i of the table is (points[0][i][0], points[1][i][0]).
inline std::vector<vnvec::DVec2> pointsOf(JNIEnv* env, jobjectArray points, int line)
{
    if (lengthOf(env, points) < 2) badShape(line);
    const LocalElement xs(env, points, 0);
    const LocalElement ys(env, points, 1);
    const jsize n = lengthOf(env, xs.ref);
    if (lengthOf(env, ys.ref) < n) badShape(line);
    std::vector<vnvec::DVec2> pts(static_cast<std::size_t>(n));
    readCoordinates(env, static_cast<jobjectArray>(xs.ref), pts, 0, line);
    readCoordinates(env, static_cast<jobjectArray>(ys.ref), pts, 1, line);
    return pts;
}

// The update record's representation slot; a record of another kind, a feature without
// representations or an index outside them fails with "Internal_error_JNI".
inline vnutil::FreeDrawEditGenericRep& repSlotOf(JNIEnv* env, jobject updateData, int feature, int index, int line)
{
    const auto& record = tqjni::requiredPointer<vnutil::DrawEditManagerUpdateData>(env, updateData, geom2Class.file, line);
    const std::shared_ptr<FreeDEMUpdateData> free = std::dynamic_pointer_cast<FreeDEMUpdateData>(record);
    if (!free) throw vnbase::Exception(geom2Class.file, line, "Internal_error_JNI");
    const auto reps = free->genericReps.find(feature);
    if (reps == free->genericReps.end() || index < 0 || static_cast<std::size_t>(index) >= reps->second.size())
        throw vnbase::Exception(geom2Class.file, line, "Internal_error_JNI");
    return free->getNewRep(feature, index);
}

// The 2D objects of a CPointer[]: none for a null array, an empty pointer for a handle without
// workspace; another object fails with "Geom2 object expected".
inline std::vector<std::shared_ptr<Geom2>> geom2sOf(JNIEnv* env, jobjectArray handles)
{
    std::vector<std::shared_ptr<Geom>> geoms;
    toCpp(env, handles, geoms);
    std::vector<std::shared_ptr<Geom2>> out;
    out.reserve(geoms.size());
    for (const auto& g : geoms) out.push_back(g ? geom2_cast(g) : nullptr);
    return out;
}

// A partitioning-curve entry: the arguments converted in order, the curves make appends
// returned as a new Geom2[].
template <typename Second, typename Make>
jobjectArray partitioningCurves(JNIEnv* env, int line, jobjectArray geoms, jobjectArray selection,
                                jobjectArray geoms2, jobjectArray second, jobject options, Make&& make)
{
    return geom2Class.entry<jobjectArray>(env, line, [&] {
        std::vector<std::shared_ptr<Geom>> first;
        toCpp(env, geoms, first);
        std::vector<std::vector<int>> sel;
        toCpp(env, selection, sel);
        const std::vector<std::shared_ptr<Geom2>> others = geom2sOf(env, geoms2);
        Second table;
        toCpp(env, second, table);
        std::vector<std::shared_ptr<Geom2>> curves;
        make(first, sel, others, table, curves, propsOf(env, options));
        return vnbase::jniarray::newJava<jobjectArray>(env, curves);
    });
}

}  // namespace tqjni::geom2edges

using tqjni::geom2edges::geom2Class;

GEOM2_NATIVE(void, getEdgMfd)(JNIEnv* env, jclass, jobject, jintArray mfd)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        if (!mfd) return;
        std::vector<jint> numbers(static_cast<std::size_t>(env->GetArrayLength(mfd)));
        for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<jint>(i);
        env->SetIntArrayRegion(mfd, 0, static_cast<jsize>(numbers.size()), numbers.data());
    });
}

GEOM2_NATIVE(void, edgeDeriv)(JNIEnv* env, jclass, jobject geom, jintArray edges, jdoubleArray params, jint order,
                              jobjectArray out)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geom2Class);
        const std::shared_ptr<Geom2> g = tqjni::geom2edges::geom2Of(env, geom);
        std::vector<int> e;
        std::vector<double> t;
        toCpp(env, edges, e);
        toCpp(env, params, t);
        const auto n = static_cast<jsize>(e.size());
        if (t.size() < e.size() || order < 0) tqjni::geom2edges::badShape(__LINE__);
        if (n == 0) return;
        const std::size_t width = static_cast<std::size_t>(order) + 1;
        tqjni::requireResultHolds(env, out, std::array<std::size_t, 3>{2, std::size_t(n), width}, geom2Class.file,
                                  __LINE__);
        const std::vector<double> table = tqjni::geom2edges::derivatives(*g, e, t, order);
        tqjni::geom2edges::writeDerivatives(env, out, table, n, static_cast<jsize>(width));
    });
}

GEOM2_NATIVE(void, edgeProject)(JNIEnv* env, jclass, jobject geom, jint edge, jobjectArray points,
                                jdoubleArray params, jdoubleArray dists)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geom2Class);
        const std::shared_ptr<Geom2> g = tqjni::geom2edges::geom2Of(env, geom);
        const std::vector<vnvec::DVec2> pts = tqjni::geom2edges::pointsOf(env, points, __LINE__);
        const auto n = static_cast<jsize>(pts.size());
        if (tqjni::geom2edges::lengthOf(env, params) < n || tqjni::geom2edges::lengthOf(env, dists) < n)
            tqjni::geom2edges::badShape(__LINE__);
        std::vector<double> par(pts.size(), 0.0);
        std::vector<double> dist(pts.size(), 0.0);
        g->edgeProject(edge, n, pts.data(), par.data(), dist.data());
        env->SetDoubleArrayRegion(params, 0, n, par.data());
        env->SetDoubleArrayRegion(dists, 0, n, dist.data());
    });
}

GEOM2_NATIVE(void, embed)(JNIEnv* env, jclass, jobject geom, jobject result, jobject options)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom2> g = tqjni::geom2edges::geom2Of(env, geom);
        vnbase::Prop& opts = tqjni::geom2edges::propsOf(env, options);
        tqjni::geomframe::deliver(env, result, tolvexGeomUtil()->embed2DIn3D(g, opts));
    });
}

GEOM2_NATIVE(void, calcTangent)(JNIEnv* env, jclass, jobject geom, jobject other, jdoubleArray point, jobject options,
                                jobject output)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geom2Class);
        const std::shared_ptr<Tolvex2Part> part = tqjni::geom2edges::realPartOf(env, geom, __LINE__);
        vnbase::Prop& opts = tqjni::geom2edges::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom2edges::propsOf(env, output);
        Array<double, 1> values;
        std::shared_ptr<Tolvex2Part> otherPart;
        if (other)
            otherPart = tqjni::geom2edges::realPartOf(env, other, __LINE__);
        else
            toCpp(env, point, values);
        part->calcTangent(otherPart, values, opts, out);
    });
}

GEOM2_NATIVE(void, editObject)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Tolvex2Part> part = tqjni::geom2edges::realPartOf(env, geom, __LINE__);
        part->editObject(tqjni::geom2edges::propsOf(env, options), tqjni::geom2edges::propsOf(env, output));
    });
}

GEOM2_NATIVE(void, removeVertices)(JNIEnv* env, jclass, jobject geom, jdouble tol)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        tolvex2part_cast(tqjni::geomframe::geometryOf(env, geom, geom2Class))->removeVertices(tol);
    });
}

GEOM2_NATIVE(void, getCopyMapping)(JNIEnv* env, jclass, jobject geom, jobject options, jobject output,
                                   jboolean useMeshGeometry)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom> g = tqjni::geomframe::geometryOf(env, geom, geom2Class);
        vnbase::Prop& opts = tqjni::geom2edges::propsOf(env, options);
        vnbase::Prop& out = tqjni::geom2edges::propsOf(env, output);
        if (useMeshGeometry == JNI_FALSE) {
            geom2_cast(g)->getCopyMapping(opts, out);
            return;
        }
        std::shared_ptr<const Geom> holder;
        geom2_cast(g->getMeshGeometry({}, holder)).getCopyMapping(opts, out);
    });
}

GEOM2_NATIVE(void, generateDrawEditRep)(JNIEnv* env, jclass, jobject geom, jobject updateData, jint feature,
                                        jint index)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom2> g = tqjni::geom2edges::geom2Of(env, geom);
        g->generateDrawEditRep(tqjni::geom2edges::repSlotOf(env, updateData, feature, index, __LINE__));
    });
}

// The carrier is changed only by the kernel part, which fills it anew.
GEOM2_NATIVE(void, generateRenderDrawEdit)(JNIEnv* env, jclass, jobject geom, jobject renderData)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Tolvex2Part> part = tolvex2part_cast(tqjni::geomframe::geometryOf(env, geom, geom2Class));
        const std::shared_ptr<vndatacarrier::RenderDrawEdit2D> carrier =
            tqjni::carrierOf<vndatacarrier::RenderDrawEdit2D>(env, renderData, geom2Class.file, __LINE__);
        part->createRenderDrawEdit(*carrier);
    });
}

GEOM2_NATIVE(void, getCircularEdgeData)(JNIEnv* env, jclass, jobject geom, jint edge, jobject output)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom2> g = tqjni::geom2edges::geom2Of(env, geom);
        g->getCircularEdgeData(edge, tqjni::geom2edges::propsOf(env, output));
    });
}

GEOM2_NATIVE(void, partitionEdges)(JNIEnv* env, jclass, jobject geom, jintArray edges, jobject options)
{
    geom2Class.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<Geom2> g = tqjni::geom2edges::geom2Of(env, geom);
        std::vector<int> list;
        toCpp(env, edges, list);
        g->partitionEdges(list, tqjni::geom2edges::propsOf(env, options));
    });
}

GEOM2_NATIVE(jboolean, isVirtual)(JNIEnv* env, jclass, jobject geom)
{
    return geom2Class.entry<jboolean>(env, __LINE__, [&] {
        return tqjni::geomframe::geometryOf(env, geom, geom2Class)->isVirtualGeom() ? JNI_TRUE : JNI_FALSE;
    });
}

GEOM2_NATIVE(jobjectArray, createPartitioningCurvesFromVtx)(JNIEnv* env, jclass, jobjectArray geoms,
                                                            jobjectArray selection, jobjectArray geoms2,
                                                            jobjectArray pairs, jobject options)
{
    return tqjni::geom2edges::partitioningCurves<Array<int, 2>>(
        env, __LINE__, geoms, selection, geoms2, pairs, options, [](auto&&... args) {
            Tolvex2Part::createPartitioningCurvesFromVtx(args...);
        });
}

GEOM2_NATIVE(jobjectArray, createPartitioningCurvesFromEdg)(JNIEnv* env, jclass, jobjectArray geoms,
                                                            jobjectArray selection, jobjectArray geoms2,
                                                            jobjectArray selection2, jobject options)
{
    return tqjni::geom2edges::partitioningCurves<std::vector<std::vector<int>>>(
        env, __LINE__, geoms, selection, geoms2, selection2, options, [](auto&&... args) {
            Geom2::createPartitioningCurvesFromEdg(args...);
        });
}
