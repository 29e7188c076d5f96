#pragma once

// What the sparse exchange classes share: the reads of one sparse matrix into Java arrays, each
// array checked against what the library writes into it before the library runs, and the
// queries and storage addresses of a matrix.
#include "tqutil/vnjarray.h"
#include "util/exchange.h"

#include "tqarray/sparse.h"

#include <jni.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tqjni::sparse {

constexpr const char* outOfBounds = "Index_out_of_bounds_exch_processing";

// Refuses a Java array of length elements to receive needed values (a negative need too).
inline void requireRoom(const char* file, long long length, long long needed)
{
    if (needed < 0 || length < needed) throw vnbase::Exception(file, __LINE__, outOfBounds);
}

inline void requireArray(const char* file, jobject array)
{
    if (!array) throw vnbase::Exception(file, __LINE__, outOfBounds);
}

// The count stored entries from the 1-based entry first on, as the library numbers them.
struct Block {
    int first;
    int count;
};

// Every stored entry.
inline Block all(const Sparse& s) { return {1, static_cast<int>(s.getNnz())}; }

// Both rows of a Java int[2][k], pinned for the scope and copied back when it ends; a null
// table is refused.
class IndexTable {
public:
    IndexTable(JNIEnv* env, const char* file, jobjectArray idx)
    {
        requireArray(file, idx);
        jiM2viAH(env, idx, 2, holders_, 0, rows_, length_);
    }

    // The row and column indices of the block's entries, from element 0 of each row.
    void write(const char* file, const Sparse& s, Block block)
    {
        requireRoom(file, length_, block.count);
        s.getIdxBlock(rows_, block.first, block.count);
    }

private:
    std::vector<std::shared_ptr<jintArrayRH>> holders_;
    std::vector<int*> rows_;
    int length_ = 0;
};

enum class Part { real, imag };

// A Java double[], pinned for the scope and copied back when it ends; a null array is refused.
class PartsOut {
public:
    PartsOut(JNIEnv* env, const char* file, jdoubleArray out) : pin_(env, out, nullptr, 0, elements_, length_)
    {
        requireArray(file, out);
    }

    // The real or imaginary parts of the block's entries, from element 0.
    void write(const char* file, const Sparse& s, Part part, Block block)
    {
        requireRoom(file, length_, block.count);
        if (part == Part::real)
            s.getRealBlock(elements_, block.first, block.count);
        else
            s.getImagBlock(elements_, block.first, block.count);
    }

private:
    double* elements_ = nullptr;
    int length_ = 0;
    jdoubleArray1RH pin_;
};

// The vector behind a handle whose workspace shares a property's vector; an empty pointer stored
// as the value holds none ("Internal_error_JNI").
template <typename Vector>
const Vector& sharedVectorOf(JNIEnv* env, jobject handle, const char* file)
{
    const std::shared_ptr<Vector>& vector = vnbase::getWorkspace<Vector>(env, handle);
    if (!vector) throw vnbase::Exception(file, __LINE__, "Internal_error_JNI");
    return *vector;
}

// Element i of the vector, refused outside 0 to size - 1.
template <typename Vector>
const typename Vector::value_type& elementAt(const char* file, const Vector& vector, jint i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= vector.size()) throw vnbase::Exception(file, __LINE__, outOfBounds);
    return vector[static_cast<std::size_t>(i)];
}

// The queries of one matrix that the classes hand to Java unchanged.
inline jboolean isReal(const Sparse& s) { return s.isReal(); }
inline jlong rowCount(const Sparse& s) { return static_cast<jlong>(s.getM()); }
inline jlong columnCount(const Sparse& s) { return static_cast<jlong>(s.getN()); }
inline jlong storedCount(const Sparse& s) { return static_cast<jlong>(s.getNnz()); }
inline jdouble columnStarts(const Sparse& s) { return addressBits(s.colStartData()); }
inline jdouble rowIndices(const Sparse& s) { return addressBits(s.rowIndexData()); }
// The real values of a real matrix, the interleaved complex values otherwise.
inline jdouble values(const Sparse& s)
{
    return s.isReal() ? addressBits(s.realData()) : addressBits(s.complexData());
}

}  // namespace tqjni::sparse
