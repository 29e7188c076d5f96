// Entries of com.tolvex.nativejni.geom.Geom3 that make partitioning tools (surfaces from faces, a
// rectangle in a work plane, objects between selected vertices or from selected edges of faces)
// and partition faces of a geometry, each face with its own tools.
#include "geom/geom3entries.h"

#include "frame/callrun.h"
#include "tqgeom/geom3.h"
#include "frame/geomframe.h"
#include "tqgeom/geomjni.h"
#include "geom/geomtables.h"
#include "tqutil/jniarrayutil.h"
#include "tqarray/array.h"
#include "tqutil/vnjarray.h"

#include <jni.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace tqjni::geom3partitioning {

using geomframe::geom3Class;

[[noreturn]] inline void incompatibleSizes(int line)
{
    throw vnbase::Exception(geom3Class.file, line, "Input_parameters_has_incompatible_sizes");
}

inline std::vector<int> intsOf(JNIEnv* env, jintArray array)
{
    std::vector<int> values;
    toCpp(env, array, values);
    return values;
}

// List m holds the next counts[m] tools, in order; counts must number the faces, none negative,
// and together take no more tools than there are.
inline std::vector<std::vector<std::shared_ptr<Geom>>> toolsPerFace(std::size_t faces, const std::vector<int>& counts,
                                                                    const std::vector<std::shared_ptr<Geom>>& tools)
{
    if (counts.size() != faces) incompatibleSizes(__LINE__);
    std::vector<std::vector<std::shared_ptr<Geom>>> lists(faces);
    std::size_t next = 0;
    for (std::size_t m = 0; m < faces; ++m) {
        if (counts[m] < 0 || static_cast<std::size_t>(counts[m]) > tools.size() - next) incompatibleSizes(__LINE__);
        lists[m].assign(tools.begin() + static_cast<std::ptrdiff_t>(next),
                        tools.begin() + static_cast<std::ptrdiff_t>(next + counts[m]));
        next += static_cast<std::size_t>(counts[m]);
    }
    return lists;
}

// The matrix of a Java table of exactly rows x columns; other row counts fail with
// "Illegal_number_of_rows", other column counts with "Irregular_number_of_columns".
inline Array<double, 2> matrixOfShape(JNIEnv* env, jobjectArray table, std::size_t rows, std::size_t columns,
                                      int line)
{
    Array<double, 2> m = geomtables::matrixOf<double>(env, table);
    if (m.dim(0) != rows) throw vnbase::Exception(geom3Class.file, line, "Illegal_number_of_rows");
    if (m.dim(1) != columns) throw vnbase::Exception(geom3Class.file, line, "Irregular_number_of_columns");
    return m;
}

// Writes the size of each group into the start of counts and returns the groups' objects, in
// order, as a new Geom3[]; narrow turns an object into a Geom3.
template <typename Object, typename Narrow>
jobjectArray deliverGroups(JNIEnv* env, const std::vector<std::vector<std::shared_ptr<Object>>>& groups,
                           jintArray counts, Narrow&& narrow)
{
    std::vector<int> sizes;
    std::vector<std::shared_ptr<Geom3>> flat;
    for (const auto& group : groups) {
        sizes.push_back(static_cast<int>(group.size()));
        for (const auto& object : group) flat.push_back(narrow(object));
    }
    toJavaExisting(env, sizes, counts);
    jobjectArray out = nullptr;
    toJavaNew(env, flat, out);
    return out;
}

// The 3D geometry and the selected faces of the object-making entries; a counts array too short
// for a count per face is refused before the operation runs.
struct FaceSelection {
    std::shared_ptr<Geom3> geom;
    std::vector<int> faces;
    std::vector<int> selected;

    FaceSelection(JNIEnv* env, jobject handle, jintArray faceArray, jintArray selection, jintArray counts)
        : geom(geom3entries::geom3Of(env, handle)), faces(intsOf(env, faceArray)), selected(intsOf(env, selection))
    {
        if (static_cast<std::size_t>(vnbase::jniarray::lengthOf(env, counts)) < faces.size())
            incompatibleSizes(__LINE__);
    }
};

inline jobjectArray geom3Array(JNIEnv* env, const std::vector<std::shared_ptr<Geom3>>& objects)
{
    jobjectArray out = nullptr;
    toJavaNew(env, objects, out);
    return out;
}

}  // namespace tqjni::geom3partitioning

using tqjni::geom3partitioning::geom3Class;

GEOM3_NATIVE(jobjectArray, createPartitioningSurfFromFac)(JNIEnv* env, jclass, jobjectArray geoms,
                                                          jobjectArray domains, jobjectArray faceObjects,
                                                          jobjectArray faces, jobject options)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        namespace gf = tqjni::geomframe;
        const auto objects = gf::geometriesOf(env, geoms, geom3Class);
        std::vector<std::vector<int>> domainLists, faceLists;
        toCpp(env, domains, domainLists);
        std::vector<std::shared_ptr<Geom3>> tools;
        for (const auto& object : gf::geometriesOf(env, faceObjects, geom3Class))
            tools.push_back(geom3_cast(object));
        toCpp(env, faces, faceLists);
        vnbase::Prop& opts = tqjni::geomframe::propsOf(env, options, geom3Class);
        std::vector<std::shared_ptr<Geom3>> out;
        Geom3::createPartitioningSurfFromFac(objects, domainLists, tools, faceLists, out, opts);
        return tqjni::geom3partitioning::geom3Array(env, out);
    });
}

// box: 3 x 2 (corner, extent), plane: 3 x 3 (origin, a point on the first axis, a third point).
GEOM3_NATIVE(jobjectArray, createPartitioningRect)(JNIEnv* env, jclass, jobjectArray box, jobjectArray plane)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        namespace gp = tqjni::geom3partitioning;
        const Array<double, 2> b = gp::matrixOfShape(env, box, 3, 2, __LINE__);
        const Array<double, 2> p = gp::matrixOfShape(env, plane, 3, 3, __LINE__);
        return gp::geom3Array(env, {Geom3::createPartitioningRectangle(b, p)});
    });
}

// Face faces[m] is partitioned with the next counts[m] tools.
GEOM3_NATIVE(void, partitionFaces)(JNIEnv* env, jclass, jobject result, jobject geometry, jintArray faces,
                                   jintArray counts, jobjectArray tools, jobject options, jobject output,
                                   jobject runnable, jobject runHandle)
{
    tqjni::geomframe::create(env, __LINE__, result, geom3Class, [&] {
        namespace gp = tqjni::geom3partitioning;
        std::shared_ptr<Geom> geom = tqjni::geomframe::geometryOf(env, geometry, geom3Class);
        const std::vector<int> f = gp::intsOf(env, faces);
        const std::vector<int> c = gp::intsOf(env, counts);
        const auto lists = gp::toolsPerFace(f.size(), c, tqjni::geomframe::geometriesOf(env, tools, geom3Class));
        vnbase::Prop& opts = tqjni::geomframe::propsOf(env, options, geom3Class);
        tqjni::CallRun run = tqjni::geomframe::runOf(env, runnable, runHandle);
        vnbase::Prop& out = tqjni::geomframe::propsOf(env, output, geom3Class);
        return Geom3::partitionFaces(geom, f, lists, opts, out, run.run());
    });
}

// The vertex pairs of the objects go to "partobjtovtxpair" of the output set.
GEOM3_NATIVE(jobjectArray, createPartitioningObjectsFromVtx)(JNIEnv* env, jclass, jobject geom, jintArray faces,
                                                             jintArray vertices, jintArray counts, jobject output)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        const tqjni::geom3partitioning::FaceSelection s(env, geom, faces, vertices, counts);
        vnbase::Prop& out = tqjni::geomframe::propsOf(env, output, geom3Class);
        std::vector<std::vector<std::shared_ptr<Geom>>> groups;
        std::vector<std::vector<int>> pairs;
        s.geom->createPartitioningObjectsFromVtx(s.faces, s.selected, groups, pairs);
        out.setVector2Int("partobjtovtxpair", pairs);
        return tqjni::geom3partitioning::deliverGroups(
            env, groups, counts, [](const std::shared_ptr<Geom>& g) { return std::dynamic_pointer_cast<Geom3>(g); });
    });
}

GEOM3_NATIVE(jobjectArray, createPartitioningObjectsFromEdg)(JNIEnv* env, jclass, jobject geom, jintArray faces,
                                                             jintArray edges, jintArray counts)
{
    return geom3Class.entry<jobjectArray>(env, __LINE__, [&] {
        const tqjni::geom3partitioning::FaceSelection s(env, geom, faces, edges, counts);
        std::vector<std::vector<std::shared_ptr<Geom3>>> groups;
        s.geom->createPartitioningObjectsFromEdg(s.faces, s.selected, groups);
        return tqjni::geom3partitioning::deliverGroups(env, groups, counts,
                                                       [](const std::shared_ptr<Geom3>& g) { return g; });
    });
}
