// Entries of com.tolvex.nativejni.geom.Geom2 that make new 2D objects: parts, assemblies, virtual
// geometry, parts from the three table formats and the primitives.
#include "geom/geom2entries.h"

#include "tqtolvexgeom/geomprim.h"

#include <jni.h>

#include <array>
#include <utility>
#include <vector>

namespace tqjni::geom2 {

using geom2entries::PinnedInts;
using geom2entries::PinnedReals;
using geomframe::geom2Class;

template <typename Make>
void create(JNIEnv* env, int line, jobject result, Make&& make)
{
    geomframe::create(env, line, result, geom2Class, std::forward<Make>(make));
}

// A group of four tables as the factory takes it: the row lists and their column counts.
template <typename Table>
struct Group {
    std::array<Table, 4> tables;

    template <typename Element>
    void split(std::vector<std::vector<Element*>>& rows, std::vector<int>& columns) const
    {
        for (const Table& t : tables) {
            rows.push_back(t.rows);
            columns.push_back(t.columns);
        }
    }
};

// The tables of the 23 format, pinned in the order the factory expects to fail on.
struct Part23Tables {
    PinnedReals points;
    Group<PinnedInts> ints1;
    Group<PinnedReals> reals;
    Group<PinnedInts> ints2;

    Part23Tables(JNIEnv* env, jobjectArray a1, const std::array<jobjectArray, 4>& i1,
                 const std::array<jobjectArray, 4>& r, const std::array<jobjectArray, 4>& i2)
    {
        geom2entries::pin(env, a1, 2, points);
        geom2entries::pin(env, i1[0], 1, ints1.tables[0]);
        geom2entries::pin(env, i2[0], 1, ints2.tables[0]);
        for (int k = 1; k < 4; ++k) {
            geom2entries::pin(env, i1[k], k + 1, ints1.tables[k]);
            geom2entries::pin(env, r[k], k + 1, reals.tables[k]);
            geom2entries::pin(env, i2[k], 2, ints2.tables[k]);
        }
    }

    std::shared_ptr<Geom> create(int a, bool b) const
    {
        std::vector<std::vector<int*>> i1Rows, i2Rows;
        std::vector<std::vector<double*>> rRows;
        std::vector<int> i1Cols, rCols, i2Cols;
        ints1.split(i1Rows, i1Cols);
        reals.split(rRows, rCols);
        ints2.split(i2Rows, i2Cols);
        return vngeom::GeomPrim::createTolvex2Part23(a, b, points.rows, points.columns, i1Rows, i1Cols, rRows, rCols,
                                                     i2Rows, i2Cols);
    }
};

}  // namespace tqjni::geom2

using tqjni::geom2::geom2Class;

GEOM2_NATIVE(void, createGeom2)(JNIEnv* env, jclass, jobject result, jint c)
{
    tqjni::geom2::create(env, __LINE__, result, [&] { return vngeom::GeomPrim::createTolvexPart(2, c); });
}

GEOM2_NATIVE(void, createAssembly2)(JNIEnv* env, jclass, jobject result, jint c)
{
    tqjni::geom2::create(env, __LINE__, result, [&] { return vngeom::GeomPrim::createGeomAssembly(2, c); });
}

GEOM2_NATIVE(void, createVirtual)(JNIEnv* env, jclass, jobject result, jint c)
{
    tqjni::geom2::create(env, __LINE__, result, [&] { return vngeom::GeomPrim::createVirtual2D(c); });
}

GEOM2_NATIVE(void, createGeom2Part23)(JNIEnv* env, jclass, jobject result, jint a, jboolean b, jobjectArray a1,
                                      jobjectArray a2, jobjectArray a3, jobjectArray a4, jobjectArray a5, jobject,
                                      jobjectArray a7, jobjectArray a8, jobjectArray a9, jobjectArray a10,
                                      jobjectArray a11, jobjectArray a12, jobjectArray a13)
{
    tqjni::geom2::create(env, __LINE__, result, [&] {
        const tqjni::geom2::Part23Tables tables(env, a1, {a2, a3, a4, a5}, {nullptr, a7, a8, a9}, {a10, a11, a12, a13});
        return tables.create(a, b != JNI_FALSE);
    });
}

GEOM2_NATIVE(void, createGeom2Part32)(JNIEnv* env, jclass, jobject result, jint a, jboolean b, jobjectArray a1,
                                      jobjectArray a2, jobjectArray a3, jobjectArray a4, jobjectArray curves,
                                      jobject options)
{
    tqjni::geom2::create(env, __LINE__, result, [&] {
        const Array<double, 2> m1 = tqjni::geomtables::matrixOf<double>(env, a1);
        const Array<double, 2> m3 = tqjni::geomtables::matrixOf<double>(env, a3);
        const Array<int, 2> m2 = tqjni::geomtables::matrixOf<int>(env, a2);
        const Array<int, 2> m4 = tqjni::geomtables::matrixOf<int>(env, a4);
        const auto list = tqjni::geom2entries::curvesOf(env, curves);
        vnbase::Prop& opts = tqjni::geomframe::propsOf(env, options, geom2Class);
        return vngeom::GeomPrim::createTolvex2Part32(a, b != JNI_FALSE, m1, m2, m3, m4, list, opts);
    });
}

GEOM2_NATIVE(void, createGeom2Part31)(JNIEnv* env, jclass, jobject result, jint a, jboolean b, jobjectArray a1,
                                      jintArray a2, jobjectArray a3, jobjectArray a4, jintArray a5, jobjectArray a6,
                                      jobjectArray curves, jdouble t)
{
    tqjni::geom2::create(env, __LINE__, result, [&] {
        tqjni::geom2::PinnedReals t1, t4;
        tqjni::geom2::PinnedInts t3, t6;
        tqjni::geom2entries::pin(env, a1, 2, t1);
        const tqjni::geomtables::PinnedVector v2(env, a2);
        tqjni::geom2entries::pin(env, a3, 2, t3);
        tqjni::geom2entries::pin(env, a4, 2, t4);
        const tqjni::geomtables::PinnedVector v5(env, a5);
        tqjni::geom2entries::pin(env, a6, 2, t6);
        const auto list = tqjni::geom2entries::curvesOf(env, curves);
        return vngeom::GeomPrim::createTolvex2Part31(a, b != JNI_FALSE, t1.rows, t1.columns, v2.values, v2.length,
                                                     t3.rows, t3.columns, t4.rows, t4.columns, v5.values, v5.length,
                                                     t6.rows, t6.columns, list, t);
    });
}

GEOM2_NATIVE(void, createNativeRect)(JNIEnv* env, jclass, jobject result, jint c, jstring s, jdouble d1, jdouble d2,
                                     jdouble d3, jdouble d4)
{
    tqjni::geom2::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createRect(c, tqjni::geomtables::textOf(env, s), d1, d2, d3, d4);
    });
}

GEOM2_NATIVE(void, createNativeEllip)(JNIEnv* env, jclass, jobject result, jint c, jstring s, jdouble d1,
                                      jdouble d2, jdouble d3, jdouble d4, jdouble d5)
{
    tqjni::geom2::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createEllip(c, tqjni::geomtables::textOf(env, s), d1, d2, d3, d4, d5);
    });
}

GEOM2_NATIVE(void, createNativeCircularArc)(JNIEnv* env, jclass, jobject result, jboolean b1, jboolean b2,
                                            jdouble d1, jdouble d2, jdouble d3, jdouble d4, jdouble d5)
{
    tqjni::geom2::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createCircularArc(d1, d2, d3, d4, d5, b1 != JNI_FALSE, b2 != JNI_FALSE);
    });
}

GEOM2_NATIVE(void, createInterpolationCurve)(JNIEnv* env, jclass, jobject result, jobject options)
{
    tqjni::geom2::create(env, __LINE__, result, [&] {
        return vngeom::GeomPrim::createInterpolationCurve2D(tqjni::geomframe::propsOf(env, options, geom2Class));
    });
}
