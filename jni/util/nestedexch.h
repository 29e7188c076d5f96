#pragma once

// What the nested-vector exchange classes share: the workspace, a table owned by the handle or
// borrowed from the object that owns it, and the row transfers of the two-level tables.
#include "util/exchange.h"
#include "tqutil/jniarrayutil.h"
#include "frame/propaccess.h"

#include "tqmesh/mesh.h"

#include <jni.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tqjni::nested {

constexpr const char* outOfBounds = "Index_out_of_bounds_exch_processing";

// A handle's table and whether the handle owns it: freeing the workspace frees an owned table and
// leaves a borrowed one to its owner.
template <typename Table>
class Workspace {
public:
    explicit Workspace(std::unique_ptr<Table> owned) : owned_(std::move(owned)), table_(owned_.get()) {}
    explicit Workspace(Table& borrowed) : table_(&borrowed) {}

    Table& table() const { return *table_; }

private:
    std::unique_ptr<Table> owned_;
    Table* table_;
};

template <typename Table>
Table& tableOf(JNIEnv* env, jobject handle)
{
    return vnbase::workspaceOf<Workspace<Table>>(env, handle).table();
}

// The workspace becomes the handle's; a holding handle keeps its own and the new one is freed.
template <typename Table>
void storeTable(JNIEnv* env, jobject handle, std::unique_ptr<Workspace<Table>> workspace)
{
    vnbase::storeWorkspace(env, handle, std::move(workspace));
}

template <typename Table>
void storeOwnedTable(JNIEnv* env, jobject handle, std::unique_ptr<Table> table)
{
    storeTable(env, handle, std::make_unique<Workspace<Table>>(std::move(table)));
}

template <typename Table>
void cleanupTable(JNIEnv* env, jobject handle)
{
    vnbase::freeWorkspace<Workspace<Table>>(env, handle);
}

// Binds the handle to the table that the mesh behind meshHandle owns, without copying it, when the
// name is exactly the accepted one (else "Index_out_of_bounds_exch_processing", nothing stored).
// The mesh handle is resolved first; one holding no mesh fails with "Internal_error_JNI".
template <typename Table>
void bindMeshTable(JNIEnv* env, const char* file, jobject handle, jobject meshHandle, jstring name,
                   const char* accepted, Table& (Mesh::*table)())
{
    const std::shared_ptr<Mesh>& mesh = vnbase::getWorkspace<Mesh>(env, meshHandle);
    if (!mesh) throw vnbase::Exception(file, __LINE__, "Internal_error_JNI");
    if (narrowText(env, name) != accepted) throw vnbase::Exception(file, __LINE__, outOfBounds);
    storeTable(env, handle, std::make_unique<Workspace<Table>>(((*mesh).*table)()));
}

// Gives each row its length, filled with zeros; a negative length is one no vector can have
// ("Internal_error_exch_processing" with the length error's text).
template <typename Row>
void sizeRows(std::vector<Row>& rows, const std::vector<int>& lengths)
{
    rows.resize(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        rows[i].resize(static_cast<std::size_t>(static_cast<long long>(lengths[i])));
}

// A deep copy of the table stored under the name: exactly that name and checked, or (when
// exact is false) under the registered name it completes to, not yet checked.
template <typename Table>
void tableToProp(JNIEnv* env, jobject handle, jobject prop, jstring name, bool exact = true)
{
    const Table& table = tableOf<Table>(env, handle);
    vnbase::Prop& set = propOf(env, prop);
    const std::string key = narrowText(env, name);
    if (exact)
        set.setany(key, vnboost::any(table));
    else
        set.initany(key, vnboost::any(table));
}

// Element i of rows, refused outside 0 to size - 1.
template <typename Row>
Row& rowAt(const char* file, std::vector<Row>& rows, jint i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= rows.size()) throw vnbase::Exception(file, __LINE__, outOfBounds);
    return rows[static_cast<std::size_t>(i)];
}

// The Java array of one row's element type and its region copies.
template <typename T>
struct JavaRow;

template <>
struct JavaRow<int> {
    using Array = jintArray;
    static void read(JNIEnv* env, Array a, jsize n, int* to) { env->GetIntArrayRegion(a, 0, n, to); }
};

template <>
struct JavaRow<double> {
    using Array = jdoubleArray;
    static void read(JNIEnv* env, Array a, jsize n, double* to) { env->GetDoubleArrayRegion(a, 0, n, to); }
};

// The entries of the two-level classes on a table of rows of T.
template <typename T>
struct TwoLevel {
    using Table = std::vector<std::vector<T>>;
    using Array = typename JavaRow<T>::Array;

    static void initDims(JNIEnv* env, jobject handle, jintArray lengths)
    {
        auto table = std::make_unique<Table>();
        sizeRows(*table, fromJava<std::vector<int>>(env, lengths));
        storeOwnedTable(env, handle, std::move(table));
    }

    // Copies a Java array of the row's own length into the row's storage, which stays in place;
    // every check comes before the copy. A null array has length 0.
    static void setRow(JNIEnv* env, const char* file, jobject handle, jint i, Array values)
    {
        std::vector<T>& row = rowAt(file, tableOf<Table>(env, handle), i);
        const jsize length = values ? env->GetArrayLength(values) : 0;
        if (static_cast<std::size_t>(length) != row.size()) throw vnbase::Exception(file, __LINE__, outOfBounds);
        if (length > 0) JavaRow<T>::read(env, values, length, row.data());
    }

    static Array row(JNIEnv* env, const char* file, jobject handle, jint i)
    {
        return toJavaNew(env, rowAt(file, tableOf<Table>(env, handle), i));
    }

    static jint size(JNIEnv* env, const char* file, jobject handle, jint i)
    {
        return static_cast<jint>(rowAt(file, tableOf<Table>(env, handle), i).size());
    }

    // The address of the row's first element; an empty row has none.
    static jdouble address(JNIEnv* env, const char* file, jobject handle, jint i)
    {
        const std::vector<T>& row = rowAt(file, tableOf<Table>(env, handle), i);
        if (row.empty()) throw vnbase::Exception(file, __LINE__, outOfBounds);
        return addressBits(row.data());
    }
};

}  // namespace tqjni::nested

// The entries that the two-level classes share, for the class's NATIVE macro, its source and site
// and its Rows (a TwoLevel); toProp differs and each class defines its own.
#define NESTEDEXCH_TWO_LEVEL_ENTRIES(NATIVE)                                                                         \
    NATIVE(void, initWSDims)(JNIEnv * env, jclass, jobject handle, jintArray lengths)                                \
    {                                                                                                                \
        vnbase::jniEntry<void>(env, site(__LINE__), [&] { Rows::initDims(env, handle, lengths); });                 \
    }                                                                                                                \
    NATIVE(void, setArr)(JNIEnv * env, jclass, jobject handle, jint i, Rows::Array values)                           \
    {                                                                                                                \
        vnbase::jniEntry<void>(env, site(__LINE__), [&] { Rows::setRow(env, source, handle, i, values); });         \
    }                                                                                                                \
    NATIVE(Rows::Array, getArr)(JNIEnv * env, jclass, jobject handle, jint i)                                        \
    {                                                                                                                \
        return vnbase::jniEntry<Rows::Array>(env, site(__LINE__), [&] { return Rows::row(env, source, handle, i); }); \
    }                                                                                                                \
    NATIVE(jint, getSize)(JNIEnv * env, jclass, jobject handle, jint i)                                              \
    {                                                                                                                \
        return vnbase::jniEntry<jint>(env, site(__LINE__), [&] { return Rows::size(env, source, handle, i); });     \
    }                                                                                                                \
    NATIVE(jdouble, getAdr)(JNIEnv * env, jclass, jobject handle, jint i)                                            \
    {                                                                                                                \
        return vnbase::jniEntry<jdouble>(env, site(__LINE__),                                                        \
                                         [&] { return Rows::address(env, source, handle, i); });                     \
    }                                                                                                                \
    NATIVE(void, cleanupWS)(JNIEnv * env, jclass, jobject handle)                                                    \
    {                                                                                                                \
        vnbase::jniEntry<void>(env, site(__LINE__),                                                                  \
                               [&] { tqjni::nested::cleanupTable<Rows::Table>(env, handle); });                     \
    }
