#include "tqarray/numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

using namespace vnarray;

namespace {

using Rows = std::vector<std::vector<double>>;
using Cplx = std::complex<double>;

Array<double, 2> matrix(const Rows& rows)
{
    Array<double, 2> a(rows.size(), rows.empty() ? 0 : rows[0].size());
    for (std::size_t i = 0; i < a.dim(0); ++i)
        for (std::size_t j = 0; j < a.dim(1); ++j)
            a(i, j) = rows[i][j];
    return a;
}

Array<double, 1> vector(const std::vector<double>& values)
{
    Array<double, 1> v(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        v[i] = values[i];
    return v;
}

std::vector<double> elements(const Array<double, 1>& v) { return {v.data(), v.data() + v.numel()}; }

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "element " << i;
}

TEST(Numerics, SingularValuesDescend)
{
    const struct {
        Rows a;
        std::vector<double> s;
    } cases[] = {
        {{{2, 0, 0}, {0, 3, 0}, {0, 0, 1}}, {3, 2, 1}},
        {{{1, 2}, {3, 4}}, {std::sqrt(15 + std::sqrt(221.0)), std::sqrt(15 - std::sqrt(221.0))}},
        {{{3, 0}, {4, 0}, {0, 0}}, {5, 0}},
        {{{1, 1, 1}}, {std::sqrt(3.0)}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Array<double, 2> a = matrix(c.a);
        Array<double, 1> s(7);
        svd(a, s, 3);
        expectNear(elements(s), c.s);
    }
}

TEST(Numerics, DecompositionHasTheRightSingularVectorsAsColumns)
{
    const Array<double, 2> original = matrix({{1, 2}, {3, 4}, {5, 6}});
    Array<double, 2> a = original;
    Array<double, 2> u;
    Array<double, 2> v;
    Array<double, 1> s;
    ASSERT_EQ(svd('S', 'S', a, u, s, v, 0), 0);
    ASSERT_EQ(u.dims(), (std::array<std::size_t, 2>{3, 2}));
    ASSERT_EQ(v.dims(), (std::array<std::size_t, 2>{2, 2}));
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 2; ++j) {
            double sum = 0;
            for (std::size_t k = 0; k < 2; ++k)
                sum += u(i, k) * s[k] * v(j, k);
            EXPECT_NEAR(sum, original(i, j), 1e-12);
        }

    // diag(2, 3): the larger singular value belongs to the second axis.
    Array<double, 2> diagonal = matrix({{2, 0}, {0, 3}});
    ASSERT_EQ(svd('N', 'S', diagonal, u, s, v, 0), 0);
    expectNear(elements(s), {3, 2});
    EXPECT_NEAR(std::abs(v(1, 0)), 1.0, 1e-12);
    EXPECT_NEAR(std::abs(v(0, 1)), 1.0, 1e-12);
    EXPECT_TRUE(u.empty());
    EXPECT_THROW(svd('A', 'S', diagonal, u, s, v, 0), std::invalid_argument);
}

TEST(Numerics, RankCountsSingularValuesAboveTheAbsoluteTolerance)
{
    const struct {
        const char* label;
        Rows a;
        double tol;
        int rank;
        double omitted;
    } cases[] = {
        {"zero matrix", {{0, 0}, {0, 0}}, 1e-12, 0, 0},
        {"points on a line", {{1, 2, 3}, {2, 4, 6}}, 1e-10, 1, 0},
        {"full", {{2, 0}, {0, 3}}, 1e-10, 2, 0},
        {"small value omitted", {{2, 0}, {0, 1e-3}}, 1e-2, 1, 1e-3},
        {"small value counted", {{2, 0}, {0, 1e-3}}, 1e-4, 2, 0},
        {"tolerance equal to a value", {{2, 0}, {0, 1}}, 1.0, 1, 1.0},
        {"no rows", {}, 1e-10, 0, 0},
    };
    for (const auto& c : cases) {
        double omitted = -1;
        EXPECT_EQ(rank(matrix(c.a), c.tol, omitted), c.rank) << c.label;
        EXPECT_NEAR(omitted, c.omitted, 1e-12) << c.label;
        EXPECT_EQ(rank(matrix(c.a), c.tol), c.rank) << c.label;
    }
    EXPECT_EQ(rank(Array<double, 2>(3, 0), 0.0), 0);
}

TEST(Numerics, SymmetricEigenvaluesAscendWithColumnEigenvectors)
{
    Array<double, 1> a = vector({2, 1, 1, 2});
    Array<double, 1> w(2);
    Array<double, 2> v;
    Array<double, 1> work;
    Array<int, 1> iwork;
    eig(a, w, v, work, iwork);
    expectNear(elements(w), {1, 3});
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(std::abs(v(0, 0)), h, 1e-12);
    EXPECT_NEAR(v(0, 0), -v(1, 0), 1e-12);
    EXPECT_NEAR(v(0, 1), v(1, 1), 1e-12);
    EXPECT_NEAR(std::abs(v(0, 1)), h, 1e-12);
    EXPECT_EQ(elements(a), (std::vector<double>{2, 1, 1, 2}));

    Array<double, 1> w3(3);
    Array<double, 1> diagonal = vector({5, 0, 0, 0, -1, 0, 0, 0, 2});
    eig(diagonal, w3, v, work, iwork);
    expectNear(elements(w3), {-1, 2, 5});
    EXPECT_NEAR(std::abs(v(1, 0)), 1.0, 1e-12);

    Array<double, 1> tooShort = vector({1, 2, 3});
    EXPECT_THROW(eig(tooShort, w, v, work, iwork), std::invalid_argument);
}

TEST(Numerics, LinearSystemsReplaceTheRightHandSide)
{
    const Array<double, 2> a = matrix({{4, 3}, {6, 3}});
    Array<double, 2> x = matrix({{1, 0}, {0, 1}});
    linsolv(a, x, 2);
    const Rows inverse = {{-0.5, 0.5}, {1, -2.0 / 3}};
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_NEAR(x(i, j), inverse[i][j], 1e-12);
    EXPECT_EQ(a(1, 0), 6.0);

    Array<Cplx, 2> c(2, 2);
    c(0, 0) = Cplx(0, 1);
    c(1, 1) = 2;
    Array<Cplx, 2> b(2, 1);
    b.fill(1);
    linsolv(c, b, 2);
    EXPECT_NEAR(std::abs(b(0, 0) - Cplx(0, -1)), 0, 1e-12);
    EXPECT_NEAR(std::abs(b(1, 0) - Cplx(0.5, 0)), 0, 1e-12);
}

TEST(Numerics, LinearSystemFailures)
{
    Array<double, 2> b = matrix({{1}, {1}});
    try {
        linsolv(matrix({{1, 2}, {2, 4}}), b, 2);
        ADD_FAILURE() << "singular matrix accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Singular_matrix");
    }
    Array<Cplx, 2> zero(2, 2);
    Array<Cplx, 2> rhs(2, 1);
    EXPECT_THROW(linsolv(zero, rhs, 2), std::runtime_error);
    EXPECT_THROW(linsolv(matrix({{1, 0}, {0, 1}}), b, 1), std::invalid_argument);
    EXPECT_THROW(linsolv(matrix({{1, 0, 0}, {0, 1, 0}}), b, 2), std::invalid_argument);
    Array<double, 2> threeRows(3, 1);
    EXPECT_THROW(linsolv(matrix({{1, 0}, {0, 1}}), threeRows, 2), std::invalid_argument);
}

TEST(Numerics, NormsAndDotProducts)
{
    EXPECT_DOUBLE_EQ(norm(vector({3, 4})), 5.0);
    EXPECT_DOUBLE_EQ(norm(matrix({{1, 2}, {2, 4}})), 5.0);
    EXPECT_EQ(norm(Array<double, 1>()), 0.0);
    EXPECT_DOUBLE_EQ(dot(vector({1, 2, 3}), vector({4, 5, 6})), 32.0);
    EXPECT_DOUBLE_EQ(dot(matrix({{1, 2}}), matrix({{3, 4}})), 11.0);
    EXPECT_EQ(dot(Array<double, 1>(), Array<double, 1>()), 0.0);
    EXPECT_THROW(dot(vector({1, 2}), vector({1})), std::invalid_argument);
}

}  // namespace
