// Natives of tqtest.bridge.PropFixture: registers the tests' own property checks and puts into
// property sets, or reads out of them, the values that the bridge's entries neither make nor show.
#include "tqutil/initializeutil.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/jnientry.h"
#include "tqutil/listchecks.h"
#include "tqutil/numericchecks.h"
#include "tqutil/prop.h"
#include "tqutil/stringchecks.h"
#include "tqutil/vnjstring.h"
#include "tqutil/vnjutil.h"

#include "util/geomfwd.h"
#include "tqarray/array.h"
#include "tqdatacarrier/fwd.h"
#include "tqpost/fwd.h"
#include "tqxmesh/fwd.h"
#include "tqarray/sparse.h"
#include "tqarray/vector.h"
#include "tqmesh/fwd.h"
#include "tqmesh/interpolationmatrix.h"
#include "tqmesh/mesh.h"
#include "tqsolver/fwd.h"

#include <jni.h>

#include <bit>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr vnbase::JniSite site(int line) { return {"propfixture", line, {"Out_of_memory_test", "Internal_error_test"}}; }

std::string narrow(JNIEnv* env, jstring text)
{
    std::string out;
    vnbase::jStr2CppStr(env, text, out);
    return out;
}

vnbase::Prop& propOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<vnbase::Prop>(env, handle); }

// Registry checks by kind.
vnbase::Check* newCheck(const std::string& kind)
{
    if (kind == "int") return new vnbase::ChkInt();
    if (kind == "intdefault") return new vnbase::ChkInt(7);
    if (kind == "double") return new vnbase::ChkDouble();
    if (kind == "range") return new vnbase::ChkIntInterval(0, 10);
    if (kind == "string") return new vnbase::ChkString();
    if (kind == "choice")
        return new vnbase::ChkString("linear", {"lagrange", "linear"}, {"Lagrange elements", "Linear elements"});
    if (kind == "vectordouble") return new vnbase::ChkVectorDouble();
    if (kind == "vectorint") return new vnbase::ChkVectorInt();
    if (kind == "any") return new vnbase::ChkAny();
    throw std::invalid_argument("unknown check kind " + kind);
}

template <typename T, std::size_t N>
std::shared_ptr<Array<T, N>> filled(std::shared_ptr<Array<T, N>> array)
{
    for (std::size_t k = 0; k < array->numel(); ++k) array->data()[k] = static_cast<T>(k + 1);
    return array;
}

// A 2 by 2 array of 1 to 4 and a 1 by 3 array of 5 to 7.
std::shared_ptr<std::vector<Array<double, 2>>> twoArrays()
{
    auto arrays = std::make_shared<std::vector<Array<double, 2>>>();
    arrays->push_back(*filled(std::make_shared<Array<double, 2>>(2, 2)));
    arrays->push_back(*filled(std::make_shared<Array<double, 2>>(1, 3)));
    for (double& value : std::span(arrays->back().data(), 3)) value += 4;
    return arrays;
}

// [1 0 2; 0 -3 0] (real) and [0 1+2i; 0 0] (complex).
Sparse realSparse() { return Sparse().vectorTripletToSparse({0, 1, 0}, {0, 1, 2}, {1, -3, 2}, 2, 3); }

Sparse complexSparse()
{
    Vector value(1, true);
    value.getdArr()[0] = 1;
    value.getiArr()[0] = 2;
    return Sparse({0}, {1}, value, 2, 2);
}

// Values stored checked under the name, by kind.
const std::map<std::string, std::function<vnboost::any()>>& fixtures()
{
    static const std::map<std::string, std::function<vnboost::any()>> table{
        {"wide_astral", [] { return vnboost::any(std::wstring(1, static_cast<wchar_t>(0x1F600))); }},
        {"vector_wstring", [] { return vnboost::any(std::vector<std::wstring>{L"\u00e9", L"\u20ac"}); }},
        {"vector2_double", [] { return vnboost::any(std::vector<std::vector<double>>{{1.5}, {}, {2, 3}}); }},
        {"array_int1", [] { return vnboost::any(filled(std::make_shared<Array<int, 1>>(3))); }},
        {"array_int2", [] { return vnboost::any(filled(std::make_shared<Array<int, 2>>(2, 3))); }},
        {"array_double2", [] { return vnboost::any(filled(std::make_shared<Array<double, 2>>(2, 3))); }},
        {"array_double2_0rows", [] { return vnboost::any(std::make_shared<Array<double, 2>>(0, 3)); }},
        {"array_double2_2x0", [] { return vnboost::any(std::make_shared<Array<double, 2>>(2, 0)); }},
        {"array_double1", [] { return vnboost::any(filled(std::make_shared<Array<double, 1>>(3))); }},
        {"array_double1_empty", [] { return vnboost::any(std::make_shared<Array<double, 1>>(0)); }},
        {"array_double3", [] { return vnboost::any(filled(std::make_shared<Array<double, 3>>(2, 3, 4))); }},
        {"vector_array", [] { return vnboost::any(twoArrays()); }},
        {"vector_array_empty", [] { return vnboost::any(std::make_shared<std::vector<Array<double, 2>>>()); }},
        {"empty_array_int", [] { return vnboost::any(std::shared_ptr<Array<int, 1>>()); }},
        {"empty_array2d_int", [] { return vnboost::any(std::shared_ptr<Array<int, 2>>()); }},
        {"empty_array2d_double", [] { return vnboost::any(std::shared_ptr<Array<double, 2>>()); }},
        {"empty_mesh", [] { return vnboost::any(std::shared_ptr<Mesh>()); }},
        {"empty_interpolation", [] { return vnboost::any(std::shared_ptr<vnmesh::InterpolationMatrix>()); }},
        {"empty_solution", [] { return vnboost::any(std::shared_ptr<Solution>()); }},
        {"sparse", [] { return vnboost::any(realSparse()); }},
        {"sparse_vector",
         [] { return vnboost::any(std::make_shared<std::vector<Sparse>>(std::vector{realSparse(), complexSparse()})); }},
        {"sparse_vector_empty", [] { return vnboost::any(std::make_shared<std::vector<Sparse>>()); }},
        {"sparse_vectors",
         [] {
             using Inner = std::vector<Sparse>;
             return vnboost::any(std::make_shared<std::vector<Inner>>(
                 std::vector<Inner>{{complexSparse(), realSparse()}, {}}));
         }},
        {"vector3_int",
         [] { return vnboost::any(std::vector<std::vector<std::vector<int>>>{{{1, 2}, {3}}, {}, {{}}}); }},
        {"vector2_int", [] { return vnboost::any(std::vector<std::vector<int>>{{1, 2}}); }},
        {"prop", [] { return vnboost::any(std::make_shared<vnbase::Prop>()); }},
        {"empty", [] { return vnboost::any(); }},
    };
    return table;
}

template <typename T>
void appendAll(std::ostream& out, const T* values, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k) out << (k ? " " : "") << values[k];
}

template <typename T, std::size_t N>
bool describeArray(std::ostream& out, const vnboost::any& value, const char* name)
{
    const auto* held = vnboost::any_cast<std::shared_ptr<Array<T, N>>>(&value);
    if (!held) return false;
    out << name;
    for (std::size_t k = 0; k < N; ++k) out << (k ? "x" : " ") << (*held)->dims()[k];
    out << ":";
    if ((*held)->numel() > 0) out << " ";
    appendAll(out, (*held)->data(), (*held)->numel());
    return true;
}

template <typename T>
bool describeRows(std::ostream& out, const vnboost::any& value, const char* name)
{
    const auto* rows = vnboost::any_cast<std::vector<std::vector<T>>>(&value);
    if (!rows) return false;
    out << name;
    for (const auto& row : *rows) {
        out << " [";
        appendAll(out, row.data(), row.size());
        out << "]";
    }
    return true;
}

template <typename Char>
void appendCodes(std::ostream& out, const std::basic_string<Char>& text)
{
    char code[16];
    for (std::size_t k = 0; k < text.size(); ++k) {
        std::snprintf(code, sizeof code, "%s%X", k ? " " : "",
                      static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(text[k])));
        out << code;
    }
}

// A text of the stored value, checked or not: its type and its numbers or character codes (hex).
std::string describe(const vnboost::any& value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (const auto* text = vnboost::any_cast<std::string>(&value)) {
        out << "string ";
        appendCodes(out, *text);
    } else if (const auto* wide = vnboost::any_cast<std::wstring>(&value)) {
        out << "wstring ";
        appendCodes(out, *wide);
    } else if (const auto* texts = vnboost::any_cast<std::vector<std::string>>(&value)) {
        out << "vector<string>";
        for (const auto& element : *texts) out << " [" << element << "]";
    } else if (const auto* vector = vnboost::any_cast<Vector>(&value)) {
        out << (vector->isComplex() ? "Vector complex: " : "Vector real: ");
        appendAll(out, vector->getdArr(), vector->size());
        if (vector->isComplex()) {
            out << " | ";
            appendAll(out, vector->getiArr(), vector->size());
        }
    } else if (const auto* number = vnboost::any_cast<std::complex<double>>(&value)) {
        out << "complex " << number->real() << " " << number->imag();
    } else if (!describeRows<int>(out, value, "vector<vector<int>>") &&
               !describeRows<double>(out, value, "vector<vector<double>>") &&
               !describeArray<double, 2>(out, value, "Array<double,2>") &&
               !describeArray<double, 3>(out, value, "Array<double,3>") &&
               !describeArray<int, 2>(out, value, "Array<int,2>") &&
               !describeArray<std::complex<double>, 1>(out, value, "Array<complex,1>")) {
        out << "other";
    }
    return out.str();
}

// A 2D mesh of a quadrilateral split into two triangles: four vertices, five edges, one face.
std::shared_ptr<Mesh> quadMesh()
{
    auto mesh = std::make_shared<Mesh>(2);
    mesh->getMeshVtxRef() = {{0, 2, 2, -1}, {0, 0, 3, 1}};
    mesh->getAllGeomDomRef() = {{0, 1, 2, 3}, {0, 0, 1, 2, 2}, {0, 0}};
    mesh->getElementBlocksRef() = {{"tri", {0, 1, 2, 0, 2, 3}}};
    return mesh;
}

std::shared_ptr<vnmesh::InterpolationMatrix> weights()
{
    auto matrix = std::make_shared<vnmesh::InterpolationMatrix>();
    matrix->doubleRows = {{0.5, 0.5}, {1}};
    matrix->intRows = {{0, 1}, {2}};
    return matrix;
}

// The object of a tracked handle: a real mesh or interpolation matrix; for the kinds that are
// only declared here, an alias of an owner that is never read through it.
template <typename T>
std::shared_ptr<T> trackedObject()
{
    if constexpr (std::is_same_v<T, Mesh>) {
        return quadMesh();
    } else if constexpr (std::is_same_v<T, vnmesh::InterpolationMatrix>) {
        return weights();
    } else {
        auto owner = std::make_shared<int>(0);
        return std::shared_ptr<T>(owner, reinterpret_cast<T*>(owner.get()));
    }
}

// Handles of the object kinds, each a heap std::shared_ptr<T>: empty, or tracked, that is pointing
// at an object whose end a watch sees.
struct HandleKind {
    void (*make)(JNIEnv*, jobject, bool tracked);
    void (*free)(JNIEnv*, jobject);
    std::weak_ptr<void> (*watch)(JNIEnv*, jobject);
};

template <typename T>
HandleKind kindOf()
{
    return {[](JNIEnv* env, jobject handle, bool tracked) {
                vnbase::storeNewWorkspace(env, handle, tracked ? trackedObject<T>() : std::shared_ptr<T>());
            },
            [](JNIEnv* env, jobject handle) { vnbase::cleanupWorkspace<T>(env, handle); },
            [](JNIEnv* env, jobject handle) { return std::weak_ptr<void>(vnbase::getWorkspace<T>(env, handle)); }};
}

const HandleKind& handleKind(const std::string& kind)
{
    static const std::map<std::string, HandleKind> kinds{
        {"prop", kindOf<vnbase::Prop>()},
        {"solution", kindOf<Solution>()},
        {"xmesh", kindOf<Xmesh>()},
        {"mesh", kindOf<Mesh>()},
        {"interpolation", kindOf<vnmesh::InterpolationMatrix>()},
        {"process", kindOf<vngeom::AutomaticVirtualProcess>()},
        {"meshlog", kindOf<vnmesh::MeshErrorLog>()},
        {"postdata", kindOf<PostData>()},
        {"render", kindOf<vndatacarrier::RenderDrawGeom>()},
        {"geommesh", kindOf<GeomMesh>()},
    };
    return kinds.at(kind);
}

std::vector<std::weak_ptr<void>> watches;

Mesh& meshOf(JNIEnv* env, jobject handle) { return *vnbase::getWorkspace<Mesh>(env, handle); }

}  // namespace

#define FIXTURE_NATIVE(type, name) extern "C" JNIEXPORT type JNICALL Java_tqtest_bridge_PropFixture_##name

FIXTURE_NATIVE(void, initializeUtil)(JNIEnv* env, jclass)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [] { vnutil::initializeUtil(); });
}

// Registers the name with checks of the given kinds, in order; no kind registers it without checks.
FIXTURE_NATIVE(void, register)(JNIEnv* env, jclass, jstring name, jobjectArray kinds)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        const std::string key = narrow(env, name);
        std::vector<std::string> kindList;
        vnbase::jVStr2CppVStr(env, kinds, kindList);
        if (kindList.empty()) vnbase::Prop::setNoCheckGlobal(key);
        for (const auto& kind : kindList) vnbase::Prop::appendCheckGlobal(key, newCheck(kind));
    });
}

FIXTURE_NATIVE(void, store)(JNIEnv* env, jclass, jobject handle, jstring name, jstring kind)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] {
        vnbase::Prop& prop = propOf(env, handle);
        prop.setany(narrow(env, name), fixtures().at(narrow(env, kind))());
    });
}

FIXTURE_NATIVE(jstring, stored)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return vnbase::jniEntry<jstring>(env, site(__LINE__), [&] {
        vnbase::Prop& prop = propOf(env, handle);
        return toJavaNew(env, describe(prop.getAnyUnchecked(narrow(env, name))));
    });
}

// The address of the first element of a stored dense double array, or 0.
FIXTURE_NATIVE(jlong, address)(JNIEnv* env, jclass, jobject handle, jstring name)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&]() -> jlong {
        const vnboost::any& value = propOf(env, handle).getAnyUnchecked(narrow(env, name));
        if (const auto* one = vnboost::any_cast<std::shared_ptr<Array<double, 1>>>(&value))
            return reinterpret_cast<jlong>((*one)->data());
        if (const auto* two = vnboost::any_cast<std::shared_ptr<Array<double, 2>>>(&value))
            return reinterpret_cast<jlong>((*two)->data());
        return 0;
    });
}

FIXTURE_NATIVE(void, newHandle)(JNIEnv* env, jclass, jobject handle, jstring kind, jboolean tracked)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { handleKind(narrow(env, kind)).make(env, handle, tracked); });
}

FIXTURE_NATIVE(void, freeHandle)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { handleKind(narrow(env, kind)).free(env, handle); });
}

// A number under which alive tells whether the handle's object still lives.
FIXTURE_NATIVE(jint, watch)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    return vnbase::jniEntry<jint>(env, site(__LINE__), [&] {
        watches.push_back(handleKind(narrow(env, kind)).watch(env, handle));
        return static_cast<jint>(watches.size() - 1);
    });
}

FIXTURE_NATIVE(jboolean, alive)(JNIEnv*, jclass, jint watched) { return !watches.at(watched).expired(); }

// n values of type T at the address whose bits the double carries.
template <typename T, typename JavaArray>
JavaArray valuesAt(JNIEnv* env, jdouble address, jint n, JavaArray (JNIEnv::*make)(jsize),
                   void (JNIEnv::*fill)(JavaArray, jsize, jsize, const T*))
{
    const auto* first = reinterpret_cast<const T*>(static_cast<std::uintptr_t>(std::bit_cast<std::uint64_t>(address)));
    JavaArray out = (env->*make)(n);
    if (out) (env->*fill)(out, 0, n, first);
    return out;
}

// Storage reached through an address handed to Java: n unsigned 64-bit counts or n doubles.
FIXTURE_NATIVE(jlongArray, countsAt)(JNIEnv* env, jclass, jdouble address, jint n)
{
    return valuesAt<jlong, jlongArray>(env, address, n, &JNIEnv::NewLongArray, &JNIEnv::SetLongArrayRegion);
}

FIXTURE_NATIVE(jdoubleArray, doublesAt)(JNIEnv* env, jclass, jdouble address, jint n)
{
    return valuesAt<jdouble, jdoubleArray>(env, address, n, &JNIEnv::NewDoubleArray, &JNIEnv::SetDoubleArrayRegion);
}

// Gives the handle a new mesh or interpolation matrix with known tables.
FIXTURE_NATIVE(void, newMesh)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::storeNewWorkspace(env, handle, quadMesh()); });
}

FIXTURE_NATIVE(void, newInterpolationMatrix)(JNIEnv* env, jclass, jobject handle)
{
    vnbase::jniEntry<void>(env, site(__LINE__), [&] { vnbase::storeNewWorkspace(env, handle, weights()); });
}

// The object's own checksum: kind "mesh" or "interpolation".
FIXTURE_NATIVE(jlong, checkSum)(JNIEnv* env, jclass, jobject handle, jstring kind)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] {
        if (narrow(env, kind) == "mesh") return static_cast<jlong>(meshOf(env, handle).calculateCheckSum());
        return static_cast<jlong>(vnbase::getWorkspace<vnmesh::InterpolationMatrix>(env, handle)->calculateCheckSum());
    });
}

// Row i of the mesh's own vertex or geometric domain table, and the address of its first element.
FIXTURE_NATIVE(jdoubleArray, meshVertices)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jdoubleArray>(env, site(__LINE__),
                                          [&] { return toJavaNew(env, meshOf(env, handle).getMeshVtxRef().at(i)); });
}

FIXTURE_NATIVE(jintArray, meshDomains)(JNIEnv* env, jclass, jobject handle, jint i)
{
    return vnbase::jniEntry<jintArray>(env, site(__LINE__),
                                       [&] { return toJavaNew(env, meshOf(env, handle).getAllGeomDomRef().at(i)); });
}

FIXTURE_NATIVE(jlong, meshRowAddress)(JNIEnv* env, jclass, jobject handle, jstring table, jint i)
{
    return vnbase::jniEntry<jlong>(env, site(__LINE__), [&] {
        Mesh& mesh = meshOf(env, handle);
        if (narrow(env, table) == "p") return reinterpret_cast<jlong>(mesh.getMeshVtxRef().at(i).data());
        return reinterpret_cast<jlong>(mesh.getAllGeomDomRef().at(i).data());
    });
}
