#pragma once

// The exchange workspace of the dense exchange classes: a heap vnboost::any behind the handle,
// filled from a property or from a value the class builds, stored back with toProp; and the
// transfers of raw doubles between its storage and Java arrays.
#include "tqutil/jnientry.h"
#include "frame/propaccess.h"
#include "tqutil/vnboost.h"
#include "tqutil/vnjarray.h"
#include "tqutil/vnjutil.h"

#include "tqnutil/matrixhelpers.h"

#include <jni.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tqjni {

constexpr vnbase::JniSite exchSite(const char* file, int line)
{
    return {file, line, {"Out_of_memory_when_transferring_data", "Internal_error_exch_processing"}};
}

// The dense exchange classes, whose workspaces are typed by their class, so that a handle of one
// is refused by the others.
struct ArrayExchClass;
struct MatrixExchClass;
struct VArrayExchClass;
struct VMatrixExchClass;

template <typename Class>
struct ExchValue {
    vnboost::any value;
};

template <typename Class>
vnboost::any& exchValue(JNIEnv* env, jobject handle)
{
    return vnbase::workspaceOf<ExchValue<Class>>(env, handle).value;
}

// A heap copy of value becomes the handle's workspace; a holding handle keeps its own.
template <typename Class>
void storeExchValue(JNIEnv* env, jobject handle, const vnboost::any& value)
{
    vnbase::storeWorkspace(env, handle, std::make_unique<ExchValue<Class>>(ExchValue<Class>{value}));
}

// The checked value stored under exactly the name, whatever its type, is read before the handle
// is written.
template <typename Class>
void initExchFromProp(JNIEnv* env, jobject handle, jobject propHandle, jstring name)
{
    vnbase::Prop& prop = propOf(env, propHandle);
    const std::string key = narrowText(env, name);
    storeExchValue<Class>(env, handle, prop.getAny(key));
}

template <typename Class>
void exchToProp(JNIEnv* env, jobject handle, jobject propHandle, jstring name)
{
    vnboost::any& value = exchValue<Class>(env, handle);
    vnbase::Prop& prop = propOf(env, propHandle);
    prop.setany(narrowText(env, name), value);
}

template <typename Class>
void cleanupExch(JNIEnv* env, jobject handle)
{
    vnbase::freeWorkspace<ExchValue<Class>>(env, handle);
}

// The storage's address with its 64 bits in a Java double.
inline jdouble addressBits(const void* first)
{
    return std::bit_cast<jdouble>(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(first)));
}

// A run of a storage of `doubles` doubles starting at `first`.
struct Storage {
    double* first;
    std::size_t doubles;
};

// The storage of a matrix value, sized by the helpers' dimensions and real flag: the element
// count in doubles, twice that when complex.
inline Storage storageOf(JNIEnv* env, double* first, jintArray dims, jboolean real)
{
    vnbase::LocalRefGuard dimsRef(env, dims);
    std::vector<int> extents;
    toCpp(env, dims, extents);
    std::size_t doubles = real ? 1 : 2;
    for (int d : extents) doubles *= static_cast<std::size_t>(d);
    return {first, doubles};
}

inline Storage matrixStorage(JNIEnv* env, vnboost::any& value)
{
    double* first = getMatrixAdr(env, value);
    return storageOf(env, first, getMatrixDim(env, value), isMatrixReal(env, value));
}

inline Storage vmatrixStorage(JNIEnv* env, vnboost::any& value, jint i)
{
    double* first = getVMatrixAdr(env, value, i);
    return storageOf(env, first, getVMatrixDim(env, value, i), isVMatrixReal(env, value, i));
}

// Refuses count doubles from the 1-based position start that do not lie inside the storage.
inline void requireInside(const char* file, const Storage& storage, long long start, long long count)
{
    if (start < 1 || start - 1 + count > static_cast<long long>(storage.doubles))
        throw vnbase::Exception(file, __LINE__, "Index_out_of_bounds_exch_processing");
}

// Moves the doubles of vals to or from the storage at the 1-based position start. A null or
// empty array moves nothing; a run outside the storage is refused before anything is pinned.
enum class Direction { toJava, fromJava };

inline void transfer(JNIEnv* env, const char* file, const Storage& storage, jdoubleArray vals, jint start,
                     Direction direction)
{
    const jsize length = vals ? env->GetArrayLength(vals) : 0;
    if (length == 0) return;
    requireInside(file, storage, start, length);
    double* elements = nullptr;
    int pinned = 0;
    jdoubleArray1RH pin(env, vals, nullptr, direction == Direction::toJava ? 0 : JNI_ABORT, elements, pinned);
    double* at = storage.first + (start - 1);
    if (direction == Direction::toJava)
        std::memmove(elements, at, static_cast<std::size_t>(pinned) * sizeof(double));
    else
        std::memmove(at, elements, static_cast<std::size_t>(pinned) * sizeof(double));
}

// Copies the first n doubles of from over the first n of to; both must hold them.
inline void copyDoubles(const char* file, const Storage& to, const Storage& from, jint n)
{
    if (n == 0) return;
    if (n < 0) throw vnbase::Exception(file, __LINE__, "Index_out_of_bounds_exch_processing");
    requireInside(file, to, 1, n);
    requireInside(file, from, 1, n);
    std::memmove(to.first, from.first, static_cast<std::size_t>(n) * sizeof(double));
}

}  // namespace tqjni
