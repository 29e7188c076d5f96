// Entries of com.tolvex.nativejni.geom.Geom3 that evaluate a 3D object where Java names: edge and
// face derivatives and face normals into the caller's arrays, the largest face angles along edges,
// projections onto an edge, vertex coordinates and face senses.
#include "geom/geom3entries.h"

#include "tqgeom/geom3.h"
#include "tqgeom/geom3real.h"
#include "frame/geomframe.h"
#include "tqutil/jniarrayutil.h"
#include "geom/resultshape.h"
#include "tqarray/array.h"
#include "tqutil/vnvec.h"

#include <jni.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace tqjni::geom3eval {

using geomframe::geom3Class;

[[noreturn]] inline void misshapen(int line) { throw vnbase::Exception(geom3Class.file, line, "Illegal_number_of_rows"); }

// The entities and the parameter matrix of an evaluation, read from Java; null arrays are empty.
struct Places {
    Array<int, 1> entities;
    Array<double, 2> params;

    Places(JNIEnv* env, jintArray e, jobjectArray p)
    {
        toCpp(env, e, entities);
        toCpp(env, p, params);
    }
};

template <std::size_t N>
void requireFits(JNIEnv* env, jobject result, const std::array<std::size_t, N>& extents, int line)
{
    requireResultHolds(env, result, extents, geom3Class.file, line);
}

// Position and arc-length derivatives up to order of each (edge, parameter) entry, the parameters
// taken in column order, as block (c, i, l); the geometry is asked for at most the third
// derivative and the layers above stay 0.
inline void edgeDerivatives(const Geom3& geom, const Array<int, 1>& edges, const Array<double, 2>& params, int order,
                            Array<double, 3>& block)
{
    const int evaluated = std::min(order, 3);
    for (std::size_t i = 0; i < edges.numel(); ++i) {
        std::array<vnvec::DVec3, 4> d{};
        geom.edgeEvalArcLenPar(edges(i), params.data()[i], evaluated, &d[0], &d[1], &d[2], &d[3]);
        for (std::size_t l = 0; l <= static_cast<std::size_t>(evaluated); ++l)
            for (int c = 0; c < 3; ++c) block(c, i, l) = d[l][c];
    }
}

// The points of a Java double[n][3]; a row of fewer than three values is refused.
inline std::vector<vnvec::DVec3> pointsOf(JNIEnv* env, jobjectArray points, int line)
{
    Array<double, 2> table;
    toCpp(env, points, table);
    const std::size_t n = table.dim(0);
    if (n > 0 && table.dim(1) < 3) misshapen(line);
    std::vector<vnvec::DVec3> pts(n);
    for (std::size_t i = 0; i < n; ++i) pts[i] = vnvec::DVec3(table(i, 0), table(i, 1), table(i, 2));
    return pts;
}

}  // namespace tqjni::geom3eval

using tqjni::geom3eval::geom3Class;

GEOM3_NATIVE(void, edgeDeriv)(JNIEnv* env, jclass, jobject geom, jintArray edges, jobjectArray params, jint order,
                              jobjectArray result)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geom3Class);
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        const tqjni::geom3eval::Places at(env, edges, params);
        if (order < 0 || at.params.numel() < at.entities.numel()) tqjni::geom3eval::misshapen(__LINE__);
        const std::array<std::size_t, 3> extents{3, at.entities.numel(), static_cast<std::size_t>(order) + 1};
        tqjni::geom3eval::requireFits(env, result, extents, __LINE__);
        Array<double, 3> block(extents[0], extents[1], extents[2]);
        tqjni::geom3eval::edgeDerivatives(*g, at.entities, at.params, order, block);
        toJavaExisting(env, block, result);
    });
}

GEOM3_NATIVE(void, faceDeriv)(JNIEnv* env, jclass, jobject geom, jintArray faces, jobjectArray params, jint order,
                              jobjectArray result)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geom3Class);
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        const tqjni::geom3eval::Places at(env, faces, params);
        Array<double, 3> block;
        g->faceDeriv(at.entities, at.params, order, block);
        tqjni::geom3eval::requireFits(env, result, block.dims(), __LINE__);
        toJavaExisting(env, block, result);
    });
}

GEOM3_NATIVE(void, faceNormal)(JNIEnv* env, jclass, jobject geom, jintArray faces, jobjectArray params,
                               jobjectArray result)
{
    geom3Class.entry<void>(env, __LINE__, [&] {
        const tqjni::geomframe::Callbacks guard(env, __LINE__, geom3Class);
        const tqjni::geom3eval::Places at(env, faces, params);
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        Array<double, 2> normals;
        g->evalNormal(at.entities, at.params, normals);
        tqjni::geom3eval::requireFits(env, result, normals.dims(), __LINE__);
        toJavaExisting(env, normals, result);
    });
}

GEOM3_NATIVE(jdoubleArray, edgeMaxFaceAngle)(JNIEnv* env, jclass, jobject geom, jintArray edges,
                                             jintArray firstFaces, jintArray secondFaces, jboolean flag)
{
    return geom3Class.entry<jdoubleArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        std::vector<int> e, f1, f2;
        toCpp(env, edges, e);
        toCpp(env, firstFaces, f1);
        toCpp(env, secondFaces, f2);
        std::vector<double> angles;
        g->edgeMaxFaceAngle(e, f1, f2, angles, flag != JNI_FALSE);
        return toJavaNew(env, angles);
    });
}

// result[0][i] the edge parameter of point i's projection, result[1][i] its distance.
GEOM3_NATIVE(jobjectArray, edgeProject)(JNIEnv* env, jclass, jobject geom, jint edge, jobjectArray points)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom>& object = tqjni::geomframe::geometryOf(env, geom, geom3Class);
        if (object->isVirtualGeom())
            throw vnbase::Exception(geom3Class.file, __LINE__, "Unsupported_geometry_operation");
        const std::shared_ptr<Geom3Real> real = geom3real_cast(object);
        const std::vector<vnvec::DVec3> pts = tqjni::geom3eval::pointsOf(env, points, __LINE__);
        std::vector<double> par, dist;
        real->edgeProject(edge, pts, par, dist);
        Array<double, 2> out(std::size_t{2}, pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            out(0, i) = par[i];
            out(1, i) = dist[i];
        }
        return toJavaNew(env, out);
    });
}

GEOM3_NATIVE(jdoubleArray, getVtxCoord)(JNIEnv* env, jclass, jobject geom, jint vertex)
{
    return geom3Class.entry<jdoubleArray>(env, __LINE__, [&] {
        const std::shared_ptr<Geom3> g = tqjni::geom3entries::geom3Of(env, geom);
        Array<double, 1> x;
        g->getVtxCoord(x, vertex);
        return toJavaNew(env, x);
    });
}

GEOM3_NATIVE(jint, getFacSurfSense)(JNIEnv* env, jclass, jobject geom, jint face)
{
    return geom3Class.entry<jint>(env, __LINE__,
                                  [&] { return tqjni::geom3entries::geom3Of(env, geom)->getBndMfdSense(face); });
}
