// Natives of com.tolvex.nativejni.data.RenderDrawGeomJNI, which every render carrier answers: its
// kind, id, label, size and boxes, its exchange with proxies, and the measures, intersections,
// picking and render arrays of the render-draw algorithm of the carrier's space dimension.
#include "data/renderframe.h"

#include "frame/javaconvert.h"
#include "tqarray/array.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqdatacarrier/renderdrawgeom1d.h"
#include "tqdatacarrier/renderdrawgeom2d.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/renderdrawproj2d.h"
#include "tqgeom/renderdrawgeom1dalgo.h"
#include "tqgeom/renderdrawgeom2dalgo.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqutil/jniarrayutil.h"

#include <jni.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace tqjni::renderdrawgeomjni {

using renderframe::renderDrawGeomClass;
using vndatacarrier::RenderDrawGeom;
using vndatacarrier::RenderDrawGeom1D;
using vndatacarrier::RenderDrawGeom2D;
using vndatacarrier::RenderDrawGeom3D;

namespace {

// The render-draw algorithm class of a carrier class and its space dimension.
template <typename Carrier>
struct AlgoOf;
// The primary template has no definition, so using AlgoOf with any other carrier class fails to
// compile. picked reads these specialisations for the entries of one class, while byDimension
// spells out the same three pairs itself; a new dimension has to be added in both places.
template <>
struct AlgoOf<RenderDrawGeom1D> {
    using type = vngeom::RenderDrawGeom1DAlgo;
    static constexpr int sdim = 1;
};
template <>
struct AlgoOf<RenderDrawGeom2D> {
    using type = vngeom::RenderDrawGeom2DAlgo;
    static constexpr int sdim = 2;
};
template <>
struct AlgoOf<RenderDrawGeom3D> {
    using type = vngeom::RenderDrawGeom3DAlgo;
    static constexpr int sdim = 3;
};

// The carrier of h; one holding no carrier fails with "Internal_error_JNI".
std::shared_ptr<RenderDrawGeom> carrierOf(JNIEnv* env, jobject h, int line)
{
    // The result shares ownership. Entries that hand out references into the carrier keep this
    // pointer in a local variable until they are done, so the carrier outlives the query even if
    // the handle lets go of it.
    return renderframe::carrierOf(env, h, renderDrawGeomClass, line);
}

// The carrier as the class of space dimension sdim, or null when its space dimension is another
// or its class does not fit it.
template <typename Carrier>
const Carrier* asDimension(const RenderDrawGeom& carrier, int sdim)
{
    // Both tests count. The cast alone would accept a carrier of the right class that reports
    // another dimension, and the dimension alone would not prove that the downcast is valid.
    return carrier.getSDim() == sdim ? dynamic_cast<const Carrier*>(&carrier) : nullptr;
}

// After the carrier's prepareForQuery: visit(algorithm tag, carrier) with the carrier as the
// class of its space dimension 1, 2 or 3, or unserved() for any other carrier.
template <typename Visit, typename Unserved>
decltype(auto) byDimension(RenderDrawGeom& carrier, Visit&& visit, Unserved&& unserved)
{
    // Preparation comes before the dimension is asked for and before any algorithm reads the
    // carrier. It is the reason the carrier arrives non-const, while visit sees it as const.
    carrier.prepareForQuery();
    // The tag carries the algorithm class as a type without creating an object; visitors take it
    // by value and call static functions through decltype(algo)::type. Since the return type is
    // deduced, visit for all three classes and unserved must return exactly the same type, or the
    // template does not compile.
    if (const auto* c1 = asDimension<RenderDrawGeom1D>(carrier, 1))
        return visit(std::type_identity<vngeom::RenderDrawGeom1DAlgo>{}, *c1);
    if (const auto* c2 = asDimension<RenderDrawGeom2D>(carrier, 2))
        return visit(std::type_identity<vngeom::RenderDrawGeom2DAlgo>{}, *c2);
    if (const auto* c3 = asDimension<RenderDrawGeom3D>(carrier, 3))
        return visit(std::type_identity<vngeom::RenderDrawGeom3DAlgo>{}, *c3);
    // Reached for a dimension outside 1 to 3, and also for a carrier whose class does not match
    // the dimension it reports.
    return unserved();
}

// After the carrier's prepareForQuery: the carrier as the one class an entry serves; any other
// carrier fails with "TOLVEX_assertion_failure" at the line.
template <typename Carrier>
const Carrier& servedAs(RenderDrawGeom& carrier, int sdim, int line)
{
    // The preparation runs before the check, so it also happens for a carrier that is then
    // refused.
    carrier.prepareForQuery();
    const Carrier* served = asDimension<Carrier>(carrier, sdim);
    if (!served) throw vnbase::Exception(renderDrawGeomClass.file, line, "TOLVEX_assertion_failure");
    // The reference points into the caller's carrier, so the caller must hold its shared pointer
    // for as long as it uses the result.
    return *served;
}

// The numbers come back in a vector of their own, so lowering them afterwards leaves the caller's
// Java array unchanged.
std::vector<int> intsOf(JNIEnv* env, jintArray java) { return fromJava<std::vector<int>>(env, java); }

std::vector<double> doublesOf(JNIEnv* env, jdoubleArray java) { return fromJava<std::vector<double>>(env, java); }

// Java entity numbers from 1 as indices from 0; the smallest int wraps to the largest, outside
// every table.
std::vector<int> lowered(std::vector<int> numbers)
{
    // Subtracting as unsigned avoids signed overflow, which would be undefined for the smallest
    // int. Number 1 becomes 0, number 0 becomes -1, and -2147483648 becomes 2147483647, so a bad
    // number stays a bad index.
    for (int& n : numbers)
        n = static_cast<int>(static_cast<unsigned>(n) - 1u);
    return numbers;
}

// The pinned Java numbers from 1 as indices from 0; a null array gives none.
std::vector<int> pinnedLowered(JNIEnv* env, jintArray java)
{
    // Null is answered here, so the pin below is made for a real array.
    if (!java) return {};
    const vnbase::jniarray::ReadPin<int> pin(env, java);
    // The elements are copied while the pin is alive and the copy is lowered, so the Java array
    // keeps its numbers from 1. The result is complete before the pin is destroyed.
    return lowered(std::vector<int>(pin.elements, pin.elements + pin.length));
}

// A jboolean is a byte, so any value but zero counts as true, not just JNI_TRUE.
bool isTrue(jboolean flag) { return flag != JNI_FALSE; }

// The listed points of a 1D or 2D carrier, whose algorithms give their elements unchecked:
// an index outside the points fails with "Invalid_function_argument" at the line.
template <typename Carrier>
void requirePoints(const Carrier& carrier, int dim, const std::vector<int>& points, int line)
{
    // For a 3D carrier the whole body is discarded at compile time, so its lists pass this
    // function untested.
    if constexpr (!std::is_same_v<Carrier, RenderDrawGeom3D>) {
        // Dimension 0 is the one whose list holds points; lists of any other dimension are not
        // looked at here.
        if (dim != 0) return;
        // The list is expected to be lowered already. With four points, indices 0 to 3 pass; Java
        // number 0 arrives as -1 and number 5 as 4, and both are refused. One bad index refuses
        // the whole list.
        for (int p : points)
            if (p < 0 || p >= carrier.getNumPoints())
                throw vnbase::Exception(renderDrawGeomClass.file, line, "Invalid_function_argument");
    }
}

// The caller's int[][] must take the index arrays: at least one row per array, each row as
// long as its array; otherwise "Illegal_number_of_rows" at the line, before anything is written.
void requireIndexRows(JNIEnv* env, jobjectArray rows, const std::vector<std::vector<int>>& indices, int line)
{
    // The line is the calling entry's, so every refusal below points to that entry.
    const auto refuse = [&] { throw vnbase::Exception(renderDrawGeomClass.file, line, "Illegal_number_of_rows"); };
    // Spare rows are accepted: two index arrays fit into an int[][] of two, three or more rows.
    if (static_cast<std::size_t>(vnbase::jniarray::lengthOf(env, rows)) < indices.size()) refuse();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // An empty index array needs no room, so its Java row is not looked at. It still counts
        // towards the number of rows demanded above.
        if (indices[i].empty()) continue;
        // The guard lives for one turn of the loop, so the local references to the rows do not
        // pile up in a long array.
        vnbase::LocalRefGuard row(env, env->GetObjectArrayElement(rows, static_cast<jsize>(i)));
        if (static_cast<std::size_t>(vnbase::jniarray::lengthOf(env, row.ref)) < indices[i].size()) refuse();
    }
}

// In the frame: the count of the carrier's algorithm, 0 for a carrier of another dimension.
template <typename Count>
jint countOf(JNIEnv* env, int line, jobject h, Count&& count)
{
    // The fallback returns a plain int 0, so the count functions must return int as well for
    // byDimension to deduce one type.
    return renderDrawGeomClass.entry<jint>(
        env, line, [&] { return byDimension(*carrierOf(env, h, line), count, [] { return 0; }); });
}

// In the frame: the rows that fill(algorithm tag, carrier, list, rows) gives for the Java
// numbers lowered to indices, as a new Java array; none for a carrier of another dimension.
template <typename Row, typename Fill>
jobjectArray entityRows(JNIEnv* env, int line, jobject h, jintArray entities, Fill&& fill)
{
    return renderDrawGeomClass.entry<jobjectArray>(env, line, [&] {
        // Held in a local variable because fill works on a reference into this carrier.
        const std::shared_ptr<RenderDrawGeom> carrier = carrierOf(env, h, line);
        // The list is converted and lowered before byDimension prepares the carrier. It is not
        // const, so fill gets it as a modifiable vector.
        std::vector<int> list = lowered(intsOf(env, entities));
        std::vector<std::vector<Row>> rows;
        // The fallback does nothing, which leaves the rows empty; they are then converted like any
        // other result.
        byDimension(
            *carrier, [&](auto algo, const auto& c) { fill(algo, c, list, rows); }, [] {});
        return toJavaNew(env, rows);
    });
}

// The served carrier classes of a picking entry: any of the three dimensions, or one.
struct AnyDimension {};

// In the frame: the carrier read, then the region arrays and the entity list converted, then
// pick(algorithm tag, carrier, regions, list, ...) on a carrier that the entry serves. A carrier
// of another dimension gives unserved(), or for an entry of one class "TOLVEX_assertion_failure".
template <typename Served, typename Result, typename Pick, typename Unserved>
Result picked(JNIEnv* env, int line, jobject h, std::initializer_list<jdoubleArray> arrays, jintArray entities,
              Pick&& pick, Unserved&& unserved)
{
    // The result type is spelled out, so it does not depend on what pick or unserved happens to
    // return.
    return renderDrawGeomClass.entry<Result>(env, line, [&]() -> Result {
        const std::shared_ptr<RenderDrawGeom> carrier = carrierOf(env, h, line);
        std::vector<std::vector<double>> regions;
        // The regions keep the order in which the entry lists its arrays, and pick addresses them
        // by position: for {point, axis, zero}, regions[1] is the axis.
        for (jdoubleArray array : arrays)
            regions.push_back(doublesOf(env, array));
        // These numbers are not lowered, unlike those in entityRows and measureOf, because picking
        // entities count from 0.
        const std::vector<int> list = intsOf(env, entities);
        // The choice has to be made at compile time. Through byDimension, pick would be
        // instantiated for all three carrier classes, and the disk and cylinder entries name an
        // algorithm of a single class.
        if constexpr (std::is_same_v<Served, AnyDimension>) {
            return byDimension(
                *carrier, [&](auto algo, const auto& c) { return pick(algo, c, regions, list); }, unserved);
        } else {
            // unserved plays no part in this branch, since a carrier of another dimension throws
            // here. The region arrays and the list have been converted by then, so a failure in
            // them comes first.
            const Served& c = servedAs<Served>(*carrier, AlgoOf<Served>::sdim, line);
            return pick(std::type_identity<typename AlgoOf<Served>::type>{}, c, regions, list);
        }
    });
}

// A find entry: the qualifying listed entities as a new int[], none on an unserved carrier of
// the entries of any dimension.
template <typename Served = AnyDimension, typename Find>
jintArray findIn(JNIEnv* env, int line, jobject h, std::initializer_list<jdoubleArray> arrays, jintArray entities,
                 Find&& find)
{
    // Served is passed on explicitly; an entry that names no class gets AnyDimension and with it
    // the empty array as fallback.
    return picked<Served, jintArray>(
        env, line, h, arrays, entities,
        [&](auto algo, const auto& c, const auto& regions, const auto& list) {
            // find writes into this list and its own return value is ignored, so an untouched list
            // means that nothing qualified.
            std::vector<int> found;
            find(algo, c, regions, list, found);
            return toJavaNew(env, found);
        },
        [&] { return toJavaNew(env, std::vector<int>()); });
}

// An is entry: the algorithm's answer, false on an unserved carrier of the entries of any
// dimension.
template <typename Served = AnyDimension, typename Is>
jboolean isIn(JNIEnv* env, int line, jobject h, std::initializer_list<jdoubleArray> arrays, jintArray entities, Is&& is)
{
    // An entry of any dimension answers false for an unserved carrier, whereas an entry of one
    // class fails instead.
    return picked<Served, jboolean>(
        env, line, h, arrays, entities,
        [&](auto algo, const auto& c, const auto& regions, const auto& list) -> jboolean {
            // JNI_TRUE and JNI_FALSE are plain int constants. Without the jboolean return type on
            // this lambda it would return int while the fallback returns jboolean, and byDimension
            // could not deduce one type.
            return is(algo, c, regions, list) ? JNI_TRUE : JNI_FALSE;
        },
        [] { return jboolean(JNI_FALSE); });
}

// In the frame: measure(algorithm tag, carrier, indices) with the pinned Java numbers lowered to
// indices; 0 for a carrier of another dimension.
template <typename Measure>
jdouble measureOf(JNIEnv* env, int line, jobject h, jintArray entities, Measure&& measure)
{
    return renderDrawGeomClass.entry<jdouble>(env, line, [&] {
        const std::shared_ptr<RenderDrawGeom> carrier = carrierOf(env, h, line);
        // Null entities arrive at the measure as an empty list, and what that stands for is up to
        // the algorithm. The list is taken before the carrier is prepared.
        const std::vector<int> list = pinnedLowered(env, entities);
        // The fallback is written 0.0 and not 0, so that it has the same type as a measure
        // returning double.
        return byDimension(
            *carrier, [&](auto algo, const auto& c) { return measure(algo, c, list); }, [] { return 0.0; });
    });
}

// The work plane and, when selected, the listed points and curves of a work-plane entry, read in
// this order; without selection the lists stay empty and are not read.
struct Selection {
    // The flag is set before the body runs, so the body can already decide by it which arrays to
    // read.
    Selection(JNIEnv* env, jobjectArray plane, jboolean useLists, jintArray points, jintArray curves)
        : selected(isTrue(useLists))
    {
        // The plane is needed with or without a selection, so it is read before the early return.
        toCpp(env, plane, workPlane);
        // Without a selection the two arrays are never touched, so a caller may pass null for
        // them.
        if (!selected) return;
        // The entity numbers are kept as given, without lowering.
        vertices = intsOf(env, points);
        edges = intsOf(env, curves);
    }

    Array<double, 2> workPlane;
    // Handed to the algorithm next to the lists, since empty lists alone would not tell "nothing
    // selected" from "no selection in use".
    bool selected;
    std::vector<int> vertices;
    std::vector<int> edges;
};

}  // namespace

}  // namespace tqjni::renderdrawgeomjni

using tqjni::renderdrawgeomjni::renderDrawGeomClass;
namespace rdg = tqjni::renderdrawgeomjni;

#define RENDERDRAWGEOMJNI_NATIVE(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_tolvex_nativejni_data_RenderDrawGeomJNI_##name

// Workspace and proxies.

RENDERDRAWGEOMJNI_NATIVE(void, initWS)(JNIEnv* env, jclass, jobject h)
{
    // The maker returns a null pointer, so the handle starts without a carrier, and entries that
    // go through carrierOf fail until it holds one. The pointer type is spelled out because a bare
    // nullptr would not name the carrier class.
    tqjni::renderframe::create(env, __LINE__, h, renderDrawGeomClass,
                               [] { return std::shared_ptr<vndatacarrier::RenderDrawGeom>(); });
}

RENDERDRAWGEOMJNI_NATIVE(void, initProxy)(JNIEnv* env, jclass, jobject h, jobject proxy)
{
    tqjni::renderframe::initProxy(env, __LINE__, h, proxy, renderDrawGeomClass);
}

RENDERDRAWGEOMJNI_NATIVE(void, updateFromProxy)(JNIEnv* env, jclass, jobject h, jobject proxy)
{
    tqjni::renderframe::updateFromProxy(env, __LINE__, h, proxy, renderDrawGeomClass);
}

// Kind, id, label, size and boxes.

RENDERDRAWGEOMJNI_NATIVE(jint, getType)(JNIEnv* env, jclass, jobject h)
{
    return renderDrawGeomClass.entry<jint>(env, __LINE__, [&] {
        const int type = rdg::carrierOf(env, h, __LINE__)->type;
        // Undoes the plus 3 applied when a carrier is made from a Java kind: stored type 10 is
        // reported as 7. Types 0 to 2 give -3 to -1, and a type outside 0 to 11 gives 0, which is
        // also the answer for type 3.
        return type >= 0 && type <= 11 ? type - 3 : 0;
    });
}

RENDERDRAWGEOMJNI_NATIVE(jint, getId)(JNIEnv* env, jclass, jobject h)
{
    return renderDrawGeomClass.entry<jint>(env, __LINE__, -1, [&] { return rdg::carrierOf(env, h, __LINE__)->id; });
}

RENDERDRAWGEOMJNI_NATIVE(void, setId)(JNIEnv* env, jclass, jobject h, jint id)
{
    // Any int is stored as it comes, negative ones included.
    renderDrawGeomClass.entry<void>(env, __LINE__, [&] { rdg::carrierOf(env, h, __LINE__)->id = id; });
}

RENDERDRAWGEOMJNI_NATIVE(jstring, getLabel)(JNIEnv* env, jclass, jobject h)
{
    // The temporary pointer from carrierOf lives until the end of the full expression, so the
    // label stays valid while it is converted.
    return renderDrawGeomClass.entry<jstring>(env, __LINE__,
                                              [&] { return toJavaNew(env, rdg::carrierOf(env, h, __LINE__)->label); });
}

RENDERDRAWGEOMJNI_NATIVE(void, setLabel)(JNIEnv* env, jclass, jobject h, jstring label)
{
    renderDrawGeomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        // The text is converted before the assignment, so a conversion that fails leaves the old
        // label in place.
        carrier->label = tqjni::narrowText(env, label);
    });
}

RENDERDRAWGEOMJNI_NATIVE(jlong, getSizeInMemory)(JNIEnv* env, jclass, jobject h)
{
    return renderDrawGeomClass.entry<jlong>(
        env, __LINE__, [&] { return static_cast<jlong>(rdg::carrierOf(env, h, __LINE__)->getSizeInMemory()); });
}

RENDERDRAWGEOMJNI_NATIVE(jfloatArray, getBoundingBox__Lcom_tolvex_nativejni_CPointer_2)(JNIEnv* env, jclass, jobject h)
{
    // This overload asks the carrier for its whole box in floats; the one below takes a dimension
    // and a list of entities and answers in doubles.
    return renderDrawGeomClass.entry<jfloatArray>(env, __LINE__, [&] {
        std::vector<float> box;
        rdg::carrierOf(env, h, __LINE__)->getBoundingBox(box);
        return toJavaNew(env, box);
    });
}

RENDERDRAWGEOMJNI_NATIVE(jdoubleArray, getBoundingBox__Lcom_tolvex_nativejni_CPointer_2I_3I)(JNIEnv* env, jclass,
                                                                                             jobject h, jint dim,
                                                                                             jintArray entities)
{
    return renderDrawGeomClass.entry<jdoubleArray>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        std::vector<double> box;
        // The carrier answers this itself, without the algorithms and without a prepareForQuery
        // here. The entity numbers are passed on as given, not lowered as for the render arrays.
        carrier->getBoundingBox(dim, rdg::intsOf(env, entities), box);
        return toJavaNew(env, box);
    });
}

// Render arrays; entity numbers from 1.

RENDERDRAWGEOMJNI_NATIVE(jint, getMLRenderVtxSize)(JNIEnv* env, jclass, jobject h)
{
    // The tag names the class whose static function is called, so one lambda serves all three
    // dimensions. The next two entries work the same way.
    return rdg::countOf(env, __LINE__, h,
                        [](auto algo, const auto& c) { return decltype(algo)::type::getMLRenderVtxSize(c); });
}

RENDERDRAWGEOMJNI_NATIVE(jint, getMLRenderEdgSize)(JNIEnv* env, jclass, jobject h)
{
    return rdg::countOf(env, __LINE__, h,
                        [](auto algo, const auto& c) { return decltype(algo)::type::getMLRenderEdgSize(c); });
}

RENDERDRAWGEOMJNI_NATIVE(jint, getMLRenderTriSize)(JNIEnv* env, jclass, jobject h)
{
    return rdg::countOf(env, __LINE__, h,
                        [](auto algo, const auto& c) { return decltype(algo)::type::getMLRenderTriSize(c); });
}

// The index arrays go into the caller's rows, which are checked to take them first; the
// coordinate arrays come back new.
RENDERDRAWGEOMJNI_NATIVE(jobjectArray, getMLRenderData)(JNIEnv* env, jclass, jobject h, jobjectArray indexRows)
{
    return renderDrawGeomClass.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        std::vector<std::vector<float>> coordinates;
        std::vector<std::vector<int>> indices;
        // A carrier of another dimension leaves both lists empty; no index rows are then demanded
        // from the caller.
        rdg::byDimension(
            *carrier, [&](auto algo, const auto& c) { decltype(algo)::type::getMLRenderData(c, coordinates, indices); },
            [] {});
        // Must stay ahead of the write below: a row found too short halfway through would leave
        // the caller's arrays partly filled.
        rdg::requireIndexRows(env, indexRows, indices, __LINE__);
        toJavaExisting(env, indices, indexRows);
        return toJavaNew(env, coordinates);
    });
}

RENDERDRAWGEOMJNI_NATIVE(jobjectArray, getRenderVertices)(JNIEnv* env, jclass, jobject h, jint dim, jintArray entities)
{
    // The lambda is generic because it is compiled once for each carrier class; the dimension is
    // left to the algorithm to interpret.
    return rdg::entityRows<float>(env, __LINE__, h, entities, [&](auto algo, const auto& c, auto& list, auto& rows) {
        decltype(algo)::type::getRenderVertices(c, dim, list, rows);
    });
}

RENDERDRAWGEOMJNI_NATIVE(jobjectArray, getRenderElements)(JNIEnv* env, jclass, jobject h, jint dim, jintArray entities)
{
    return rdg::entityRows<int>(env, __LINE__, h, entities, [&](auto algo, const auto& c, auto& list, auto& rows) {
        // Runs on the lowered list and before the algorithm, which for 1D and 2D carriers reads
        // the points without checking them.
        rdg::requirePoints(c, dim, list, __LINE__);
        decltype(algo)::type::getRenderElements(c, dim, list, rows);
    });
}

// Served by 3D carriers only; any other carrier gives no rows.
RENDERDRAWGEOMJNI_NATIVE(jobjectArray, getRenderNormals)(JNIEnv* env, jclass, jobject h, jintArray faces)
{
    return renderDrawGeomClass.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        std::vector<int> list = rdg::lowered(rdg::intsOf(env, faces));
        std::vector<std::vector<float>> rows;
        // This entry does not go through byDimension, so it has to prepare the carrier itself
        // before the algorithm reads it.
        carrier->prepareForQuery();
        // Here the class alone decides; the reported dimension is not compared as it is in
        // asDimension.
        if (const auto* c3 = dynamic_cast<const vndatacarrier::RenderDrawGeom3D*>(carrier.get()))
            vngeom::RenderDrawGeom3DAlgo::getRenderNormals(*c3, list, rows);
        return toJavaNew(env, rows);
    });
}

// Picking; entity indices from 0, passed on unchanged.

RENDERDRAWGEOMJNI_NATIVE(jintArray, findEntitiesInBox)(JNIEnv* env, jclass, jobject h, jdoubleArray box, jint dim,
                                                       jboolean inside, jintArray entities)
{
    // The single array listed here becomes regions[0] in the lambda. dim and inside are captured
    // by reference, which holds because the query finishes before the entry returns.
    return rdg::findIn(env, __LINE__, h, {box}, entities,
                       [&](auto algo, const auto& c, const auto& regions, const auto& list, auto& found) {
                           decltype(algo)::type::findEntitiesInBox(c, regions[0], dim, rdg::isTrue(inside), list,
                                                                   found);
                       });
}

RENDERDRAWGEOMJNI_NATIVE(jboolean, isInBox)(JNIEnv* env, jclass, jobject h, jdoubleArray box, jint dim, jboolean inside,
                                            jintArray entities)
{
    return rdg::isIn(env, __LINE__, h, {box}, entities,
                     [&](auto algo, const auto& c, const auto& regions, const auto& list) {
                         // Takes the same arguments as findEntitiesInBox without the output list,
                         // so the two calls should be kept in step.
                         return decltype(algo)::type::isInBox(c, regions[0], dim, rdg::isTrue(inside), list);
                     });
}

RENDERDRAWGEOMJNI_NATIVE(jintArray, findEntitiesInBall)(JNIEnv* env, jclass, jobject h, jdoubleArray centre, jint dim,
                                                        jboolean inside, jintArray entities, jdouble radius)
{
    // The radius is last in the Java signature but third in the algorithm's call, so the arguments
    // cannot be copied across in order.
    return rdg::findIn(env, __LINE__, h, {centre}, entities,
                       [&](auto algo, const auto& c, const auto& regions, const auto& list, auto& found) {
                           decltype(algo)::type::findEntitiesInBall(c, regions[0], radius, dim, rdg::isTrue(inside),
                                                                    list, found);
                       });
}

RENDERDRAWGEOMJNI_NATIVE(jboolean, isInBall)(JNIEnv* env, jclass, jobject h, jdoubleArray centre, jint dim,
                                             jboolean inside, jintArray entities, jdouble radius)
{
    return rdg::isIn(env, __LINE__, h, {centre}, entities,
                     [&](auto algo, const auto& c, const auto& regions, const auto& list) {
                         return decltype(algo)::type::isInBall(c, regions[0], radius, dim, rdg::isTrue(inside), list);
                     });
}

// 2D carriers only.
RENDERDRAWGEOMJNI_NATIVE(jintArray, findEntitiesInDisk)(JNIEnv* env, jclass, jobject h, jdoubleArray centre, jint dim,
                                                        jboolean inside, jintArray entities, jdouble outer,
                                                        jdouble inner, jdouble start, jdouble end)
{
    // Naming the 2D class makes any other carrier fail with "TOLVEX_assertion_failure", where the
    // box and ball entries would give an empty array.
    return rdg::findIn<vndatacarrier::RenderDrawGeom2D>(
        env, __LINE__, h, {centre}, entities,
        [&](auto, const auto& c, const auto& regions, const auto& list, auto& found) {
            // The four doubles outer, inner, start and end share one type, so a swapped pair would
            // still compile. Their order has to match in this call and in isInDisk.
            vngeom::RenderDrawGeom2DAlgo::findEntitiesInDisk(c, regions[0], outer, inner, start, end, dim,
                                                             rdg::isTrue(inside), list, found);
        });
}

RENDERDRAWGEOMJNI_NATIVE(jboolean, isInDisk)(JNIEnv* env, jclass, jobject h, jdoubleArray centre, jint dim,
                                             jboolean inside, jintArray entities, jdouble outer, jdouble inner,
                                             jdouble start, jdouble end)
{
    // The tag parameter is unnamed because the algorithm class is already fixed by the 2D carrier.
    return rdg::isIn<vndatacarrier::RenderDrawGeom2D>(
        env, __LINE__, h, {centre}, entities, [&](auto, const auto& c, const auto& regions, const auto& list) {
            return vngeom::RenderDrawGeom2DAlgo::isInDisk(c, regions[0], outer, inner, start, end, dim,
                                                          rdg::isTrue(inside), list);
        });
}

// 3D carriers only.
RENDERDRAWGEOMJNI_NATIVE(jintArray, findEntitiesInCylinder)(JNIEnv* env, jclass, jobject h, jdoubleArray point,
                                                            jdoubleArray axis, jdoubleArray zero, jint dim,
                                                            jboolean inside, jintArray entities, jdouble outer,
                                                            jdouble inner, jdouble upper, jdouble lower, jdouble start,
                                                            jdouble end)
{
    // The order of this list fixes the meaning of the regions: 0 is the point, 1 the axis and 2
    // the zero direction argument.
    return rdg::findIn<vndatacarrier::RenderDrawGeom3D>(
        env, __LINE__, h, {point, axis, zero}, entities,
        [&](auto, const auto& c, const auto& regions, const auto& list, auto& found) {
            // Six doubles of one type follow the three regions, in the order outer, inner, upper,
            // lower, start, end; the compiler would not notice an exchange.
            vngeom::RenderDrawGeom3DAlgo::findEntitiesInCylinder(c, regions[0], regions[1], regions[2], outer, inner,
                                                                 upper, lower, start, end, dim, rdg::isTrue(inside),
                                                                 list, found);
        });
}

RENDERDRAWGEOMJNI_NATIVE(jboolean, isInCylinder)(JNIEnv* env, jclass, jobject h, jdoubleArray point, jdoubleArray axis,
                                                 jdoubleArray zero, jint dim, jboolean inside, jintArray entities,
                                                 jdouble outer, jdouble inner, jdouble upper, jdouble lower,
                                                 jdouble start, jdouble end)
{
    return rdg::isIn<vndatacarrier::RenderDrawGeom3D>(env, __LINE__, h, {point, axis, zero}, entities,
                                                      [&](auto, const auto& c, const auto& regions, const auto& list) {
                                                          // The same argument order as in
                                                          // findEntitiesInCylinder, less the output list.
                                                          return vngeom::RenderDrawGeom3DAlgo::isInCylinder(
                                                              c, regions[0], regions[1], regions[2], outer, inner,
                                                              upper, lower, start, end, dim, rdg::isTrue(inside), list);
                                                      });
}

// Measures (entity numbers from 1) and intersections.

RENDERDRAWGEOMJNI_NATIVE(jdouble, getMeasure)(JNIEnv* env, jclass, jobject h, jint dim, jintArray entities)
{
    return rdg::measureOf(env, __LINE__, h, entities, [&](auto algo, const auto& c, const std::vector<int>& list) {
        using Algo = typename decltype(algo)::type;
        // The 3D getMeasure takes a fourth argument that the 1D and 2D ones are called without, so
        // the branch is chosen at compile time for each algorithm.
        if constexpr (std::is_same_v<Algo, vngeom::RenderDrawGeom3DAlgo>) {
            // The 3D algorithm needs a variable to bind this argument to; its value is not handed
            // on to Java, which receives just the measure.
            bool complete = true;
            return Algo::getMeasure(c, dim, list, complete);
        } else {
            return Algo::getMeasure(c, dim, list);
        }
    });
}

RENDERDRAWGEOMJNI_NATIVE(jdouble, getBndMeasure)(JNIEnv* env, jclass, jobject h, jint dim, jintArray entities)
{
    return rdg::measureOf(env, __LINE__, h, entities, [&](auto algo, const auto& c, const std::vector<int>& list) {
        // This call has the same form for all three dimensions, so no branch is needed as in
        // getMeasure.
        return decltype(algo)::type::getBndMeasure(c, dim, list);
    });
}

RENDERDRAWGEOMJNI_NATIVE(jobjectArray, findLineIntersections)(JNIEnv* env, jclass, jobject h, jdoubleArray a,
                                                              jdoubleArray b)
{
    return renderDrawGeomClass.entry<jobjectArray>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        const std::vector<double> from = rdg::doublesOf(env, a);
        const std::vector<double> to = rdg::doublesOf(env, b);
        // Both points are converted before the dimension is checked, so a failure in an array is
        // reported ahead of a carrier of the wrong dimension.
        const auto& c = rdg::servedAs<vndatacarrier::RenderDrawGeom3D>(*carrier, 3, __LINE__);
        std::vector<std::vector<double>> rows;
        vngeom::RenderDrawGeom3DAlgo::findLineIntersections(c, from, to, rows);
        return toJavaNew(env, rows);
    });
}

// closest must take the three values before the algorithm runs: "Illegal_number_of_rows".
RENDERDRAWGEOMJNI_NATIVE(jint, findClosestPoint)(JNIEnv* env, jclass, jobject h, jdoubleArray point, jintArray faces,
                                                 jdoubleArray closest)
{
    // The -1 given to entry lies outside the face indices, which count from 0 here.
    return renderDrawGeomClass.entry<jint>(env, __LINE__, -1, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        const std::vector<double> p = rdg::doublesOf(env, point);
        // Not lowered, and the face found goes back unchanged as well, so list and answer use the
        // same numbering.
        const std::vector<int> list = rdg::intsOf(env, faces);
        const auto& c = rdg::servedAs<vndatacarrier::RenderDrawGeom3D>(*carrier, 3, __LINE__);
        // A longer array is accepted. Testing before the search means that no search is done whose
        // result could not be delivered.
        if (vnbase::jniarray::lengthOf(env, closest) < 3)
            throw vnbase::Exception(renderDrawGeomClass.file, __LINE__, "Illegal_number_of_rows");
        std::vector<double> nearest;
        const int face = vngeom::RenderDrawGeom3DAlgo::findClosestPoint(c, p, list, nearest);
        // closest is written once the algorithm has returned, so a search that throws leaves the
        // caller's array as it was.
        toJavaExisting(env, nearest, closest);
        return face;
    });
}

RENDERDRAWGEOMJNI_NATIVE(void, findPlaneIntersections)(JNIEnv* env, jclass, jobject h, jobject postData,
                                                       jdoubleArray point, jdoubleArray normal)
{
    renderDrawGeomClass.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        // The second handle must hold a PostDataObject. It is resolved before the point and the
        // normal are read, and its pointer is kept because the algorithm fills that object in
        // place; nothing is returned to Java.
        const std::shared_ptr<vndatacarrier::PostDataObject> post =
            tqjni::renderframe::carrierOf<vndatacarrier::PostDataObject>(env, postData, renderDrawGeomClass, __LINE__);
        Array<double, 1> p;
        Array<double, 1> n;
        toCpp(env, point, p);
        toCpp(env, normal, n);
        const auto& c = rdg::servedAs<vndatacarrier::RenderDrawGeom3D>(*carrier, 3, __LINE__);
        vngeom::RenderDrawGeom3DAlgo::findPlaneIntersections(c, p, n, *post);
    });
}

// The dimension is checked before the other arguments are read.
RENDERDRAWGEOMJNI_NATIVE(void, getRenderPlane)(JNIEnv* env, jclass, jobject h, jobject proj, jobjectArray workPlane,
                                               jboolean coincident, jboolean intersection, jboolean projection,
                                               jboolean selected, jintArray vertices, jintArray edges)
{
    using tqjni::renderframe::renderDrawGeomGeometry;
    // The frame is the geometry source here, yet the lookup of the 3D carrier and the dimension
    // check still report with renderDrawGeomClass, which their helpers use.
    renderDrawGeomGeometry.entry<void>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        const auto& c = rdg::servedAs<vndatacarrier::RenderDrawGeom3D>(*carrier, 3, __LINE__);
        // The handle must already hold a RenderDrawProj2D, since the result is written into that
        // carrier and no new one is put in the handle.
        const std::shared_ptr<vndatacarrier::RenderDrawProj2D> out =
            tqjni::renderframe::carrierOf<vndatacarrier::RenderDrawProj2D>(env, proj, renderDrawGeomGeometry, __LINE__);
        // Built after both carriers are known to fit, so the plane and the lists are not converted
        // for a call that is refused anyway.
        const rdg::Selection chosen(env, workPlane, selected, vertices, edges);
        // The three flags coincident, intersection and projection are all bool and are told apart
        // by position alone.
        vngeom::RenderDrawGeom3DAlgo::createRenderPlane(c, chosen.workPlane, rdg::isTrue(coincident),
                                                        rdg::isTrue(intersection), rdg::isTrue(projection),
                                                        chosen.selected, chosen.vertices, chosen.edges, *out);
    });
}

RENDERDRAWGEOMJNI_NATIVE(jfloatArray, calcProjectedBox)(JNIEnv* env, jclass, jobject h, jobjectArray workPlane,
                                                        jboolean selected, jintArray vertices, jintArray edges)
{
    // Follows the order of getRenderPlane: carrier, dimension, then plane and lists. No second
    // handle is needed, because the box comes back as a new array.
    return tqjni::renderframe::renderDrawGeomGeometry.entry<jfloatArray>(env, __LINE__, [&] {
        const std::shared_ptr<vndatacarrier::RenderDrawGeom> carrier = rdg::carrierOf(env, h, __LINE__);
        const auto& c = rdg::servedAs<vndatacarrier::RenderDrawGeom3D>(*carrier, 3, __LINE__);
        const rdg::Selection chosen(env, workPlane, selected, vertices, edges);
        std::vector<float> box;
        // The carrier is passed as const and the algorithm writes into the local box, so a failure
        // leaves nothing half-written on the Java side.
        vngeom::RenderDrawGeom3DAlgo::calcProjectedBox(c, chosen.workPlane, chosen.selected, chosen.vertices,
                                                       chosen.edges, box);
        return toJavaNew(env, box);
    });
}
