// Natives of tqtest.ConverterNatives for the numeric property values: each builds a value of one
// kind and asks one question of it.
#include "frame.h"

#include "tqutil/jniarrayutil.h"
#include "tqutil/vnboost.h"
#include "tqutil/vnjarray.h"

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using converterjni::converting;

namespace {

template <std::size_t N>
Array<double, N> counting(const std::vector<long long>& extents, std::size_t grow, double start)
{
    std::array<std::size_t, N> dims{};
    for (std::size_t k = 0; k < N; ++k) dims[k] = static_cast<std::size_t>(extents.at(k)) + grow;
    Array<double, N> a;
    std::apply([&](auto... d) { a.resize(d...); }, dims);
    for (std::size_t n = 0; n < a.numel(); ++n) a[n] = start + n;
    return a;
}

template <std::size_t N>
vnboost::any arrays(const std::vector<long long>& extents, int count)
{
    auto held = std::make_shared<std::vector<Array<double, N>>>();
    for (int i = 0; i < count; ++i) held->push_back(counting<N>(extents, i, 100.0 * i));
    return held;
}

// Kinds: 1-3 an Array<double, N> of the extents; 11-13 `count` of them, array i with every extent
// grown by i and values from 100 i; 0 an empty value; 20 a string; 21 an Array<int, 1>; 22 an
// empty pointer to an Array<double, 1>. Values count up from 0 in storage order.
vnboost::any valueOf(JNIEnv* env, jint kind, jlongArray javaExtents, jint count)
{
    std::vector<long long> extents;
    toCpp(env, javaExtents, extents);
    switch (kind) {
    case 1: return std::make_shared<Array<double, 1>>(counting<1>(extents, 0, 0));
    case 2: return std::make_shared<Array<double, 2>>(counting<2>(extents, 0, 0));
    case 3: return std::make_shared<Array<double, 3>>(counting<3>(extents, 0, 0));
    case 11: return arrays<1>(extents, count);
    case 12: return arrays<2>(extents, count);
    case 13: return arrays<3>(extents, count);
    case 20: return std::string("text");
    case 21: return std::make_shared<Array<int, 1>>(2);
    case 22: return std::shared_ptr<Array<double, 1>>();
    default: return vnboost::any();
    }
}

// The data address of the array the value holds, or of its array at index.
const double* dataOf(vnboost::any& value, jint index)
{
    if (auto* a = vnboost::any_cast<std::shared_ptr<Array<double, 1>>>(&value)) return (*a)->data();
    if (auto* a = vnboost::any_cast<std::shared_ptr<Array<double, 2>>>(&value)) return (*a)->data();
    if (auto* a = vnboost::any_cast<std::shared_ptr<Array<double, 3>>>(&value)) return (*a)->data();
    if (auto* v = vnboost::any_cast<std::shared_ptr<std::vector<Array<double, 1>>>>(&value)) return (**v)[index].data();
    if (auto* v = vnboost::any_cast<std::shared_ptr<std::vector<Array<double, 2>>>>(&value)) return (**v)[index].data();
    return vnboost::any_cast<std::shared_ptr<std::vector<Array<double, 3>>>>(value)->at(index).data();
}

}  // namespace

CONVERTER_NATIVE(jintArray, heldDims)
(JNIEnv* env, jclass, jint kind, jlongArray extents, jint count, jboolean indexed, jint index)
{
    return converting<jintArray>(env, [&](JNIEnv* env) {
        vnboost::any value = valueOf(env, kind, extents, count);
        return indexed ? getDoubleArrayDim(env, value, index) : getDoubleArrayDim(env, value);
    });
}

CONVERTER_NATIVE(jdoubleArray, heldValues)
(JNIEnv* env, jclass, jint kind, jlongArray extents, jint count, jboolean indexed, jint index)
{
    return converting<jdoubleArray>(env, [&](JNIEnv* env) {
        vnboost::any value = valueOf(env, kind, extents, count);
        return indexed ? getDoubleArrayVal(env, value, index) : getDoubleArrayVal(env, value);
    });
}

// True when the address handed out is that of the held values.
CONVERTER_NATIVE(jboolean, heldAddressIsData)
(JNIEnv* env, jclass, jint kind, jlongArray extents, jint count, jboolean indexed, jint index)
{
    return converting<jboolean>(env, [&](JNIEnv* env) -> jboolean {
        vnboost::any value = valueOf(env, kind, extents, count);
        const jdouble address = indexed ? getDoubleArrayAdr(env, value, index) : getDoubleArrayAdr(env, value);
        return std::bit_cast<const double*>(address) == dataOf(value, index);
    });
}

CONVERTER_NATIVE(jint, heldCount)(JNIEnv* env, jclass, jint kind, jlongArray extents, jint count)
{
    return converting<jint>(env, [&](JNIEnv* env) {
        vnboost::any value = valueOf(env, kind, extents, count);
        return getDoubleArrayLen(env, value);
    });
}
