#include "tqnutil/matrixhelpers.h"

#include "tqutil/exception.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjutil.h"

#include "tqarray/array.h"

#include <array>
#include <climits>
#include <complex>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

template <typename T, std::size_t N>
using Held = std::shared_ptr<Array<T, N>>;
using Matrices = std::shared_ptr<std::vector<vnboost::any>>;

[[noreturn]] void notAMatrix() { throw std::invalid_argument("not a matrix value"); }

template <typename T, std::size_t N, typename Visit>
bool visitAs(vnboost::any& value, Visit& visit)
{
    auto* held = vnboost::any_cast<Held<T, N>>(&value);
    if (!held || !*held) return false;
    visit(**held);
    return true;
}

// Calls visit with the array a matrix value holds.
template <typename Visit>
void visitMatrix(vnboost::any& value, Visit&& visit)
{
    if (visitAs<double, 1>(value, visit) || visitAs<double, 2>(value, visit) || visitAs<double, 3>(value, visit) ||
        visitAs<std::complex<double>, 1>(value, visit) || visitAs<std::complex<double>, 2>(value, visit) ||
        visitAs<std::complex<double>, 3>(value, visit))
        return;
    notAMatrix();
}

vnboost::any& matrixAt(vnboost::any& value, jint i)
{
    auto* held = vnboost::any_cast<Matrices>(&value);
    if (!held || !*held) notAMatrix();
    if (i < 0 || static_cast<std::size_t>(i) >= (*held)->size()) throw std::out_of_range("matrix index");
    return (**held)[static_cast<std::size_t>(i)];
}

template <typename T, std::size_t N>
vnboost::any newMatrix(const std::vector<int>& dims)
{
    std::array<std::size_t, N> extents{};
    for (std::size_t k = 0; k < N; ++k) extents[k] = static_cast<std::size_t>(dims[k]);
    auto array = std::apply([](auto... d) { return std::make_shared<Array<T, N>>(d...); }, extents);
    return vnboost::any(array);
}

template <typename T>
vnboost::any newMatrixOf(const std::vector<int>& dims)
{
    switch (dims.size()) {
    case 1: return newMatrix<T, 1>(dims);
    case 2: return newMatrix<T, 2>(dims);
    default: return newMatrix<T, 3>(dims);
    }
}

vnboost::any matrixFrom(JNIEnv* env, jintArray javaDims, jboolean real)
{
    std::vector<int> dims;
    toCpp(env, javaDims, dims);
    if (dims.empty() || dims.size() > 3) throw std::invalid_argument("a matrix has 1 to 3 dimensions");
    for (int d : dims)
        if (d < 0) throw std::invalid_argument("negative matrix dimension");
    return real ? newMatrixOf<double>(dims) : newMatrixOf<std::complex<double>>(dims);
}

template <typename T, std::size_t N>
constexpr bool isReal(const Array<T, N>&)
{
    return std::is_same_v<T, double>;
}

jintArray dimsToJava(JNIEnv* env, vnboost::any& value)
{
    std::vector<int> dims;
    visitMatrix(value, [&](const auto& array) {
        for (std::size_t d : array.dims()) {
            if (d > static_cast<std::size_t>(INT_MAX)) throw std::invalid_argument("matrix dimension beyond Java");
            dims.push_back(static_cast<int>(d));
        }
    });
    return toJavaNew(env, dims);
}

jboolean realFlag(vnboost::any& value)
{
    bool real = false;
    visitMatrix(value, [&](const auto& array) { real = isReal(array); });
    return real ? JNI_TRUE : JNI_FALSE;
}

double* storage(vnboost::any& value)
{
    double* first = nullptr;
    visitMatrix(value, [&](auto& array) { first = reinterpret_cast<double*>(array.data()); });
    return first;
}

}  // namespace

void setMatrixDim(JNIEnv* env, vnboost::any& value, jintArray dims, jboolean real)
{
    value = matrixFrom(env, dims, real);
}

void setVMatrixLen(JNIEnv*, vnboost::any& value, jint count, jint)
{
    if (count < 0) throw std::invalid_argument("negative number of matrices");
    auto matrices = std::make_shared<std::vector<vnboost::any>>();
    matrices->reserve(static_cast<std::size_t>(count));
    for (jint k = 0; k < count; ++k) matrices->emplace_back(std::make_shared<Array<double, 2>>());
    value = matrices;
}

void setVMatrixDim(JNIEnv* env, vnboost::any& value, jintArray dims, jboolean real, jint i)
{
    vnboost::any& matrix = matrixAt(value, i);
    matrix = matrixFrom(env, dims, real);
}

jintArray getMatrixDim(JNIEnv* env, vnboost::any& value) { return dimsToJava(env, value); }

jintArray getVMatrixDim(JNIEnv* env, vnboost::any& value, jint i) { return dimsToJava(env, matrixAt(value, i)); }

jboolean isMatrixReal(JNIEnv*, vnboost::any& value) { return realFlag(value); }

jboolean isVMatrixReal(JNIEnv*, vnboost::any& value, jint i) { return realFlag(matrixAt(value, i)); }

int getVMatrixLen(JNIEnv*, vnboost::any& value)
{
    auto* held = vnboost::any_cast<Matrices>(&value);
    if (!held || !*held) notAMatrix();
    return static_cast<int>((*held)->size());
}

double* getMatrixAdr(JNIEnv*, vnboost::any& value) { return storage(value); }

double* getVMatrixAdr(JNIEnv*, vnboost::any& value, jint i) { return storage(matrixAt(value, i)); }
