#include "tqarray/sparse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Indices = std::vector<unsigned long>;
using Pairs = std::vector<std::pair<int, int>>;
using U64 = std::vector<std::uint64_t>;

U64 colStarts(const Sparse& s) { return {s.colStartData(), s.colStartData() + s.getN() + 1}; }
U64 rowIndices(const Sparse& s) { return {s.rowIndexData(), s.rowIndexData() + s.getNnz()}; }

std::vector<double> reals(const Sparse& s)
{
    std::vector<double> out(s.getNnz());
    s.getReal(out.data());
    return out;
}

std::vector<double> imags(const Sparse& s)
{
    std::vector<double> out(s.getNnz());
    s.getImag(out.data());
    return out;
}

std::string text(const Sparse& s)
{
    std::ostringstream out;
    out << s;
    return out.str();
}

TEST(Sparse, TripletsAreSortedSummedAndFreedOfZeros)
{
    Sparse s;
    s.vectorTripletToSparse({2, 0, 0, 1, 0, 2}, {0, 1, 0, 0, 1, 2}, {1, 2, 3, 0, -2, -4}, 3, 3);
    EXPECT_EQ(s.getM(), 3u);
    EXPECT_EQ(s.getN(), 3u);
    EXPECT_TRUE(s.isReal());
    EXPECT_EQ(s.getNnz(), 3u);
    EXPECT_EQ(colStarts(s), (U64{0, 2, 2, 3}));
    EXPECT_EQ(rowIndices(s), (U64{0, 2, 2}));
    EXPECT_EQ(reals(s), (std::vector<double>{3, 1, -4}));
    EXPECT_EQ(imags(s), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(s.complexData(), nullptr);
    EXPECT_EQ(text(s), "Sparse 3 x 3 nnz=3\n(0,0) 3\n(2,0) 1\n(2,2) -4\n");

    Pairs entries{{9, 9}};
    s.getEntries(entries);
    EXPECT_EQ(entries, (Pairs{{0, 0}, {2, 0}, {2, 2}}));
    s.getSignedEntries(entries);
    EXPECT_EQ(entries, (Pairs{{0, 0}, {0, 2}, {2, ~2}}));
}

TEST(Sparse, ComplexValuesFromAVector)
{
    Vector vals(3, true);
    const double re[] = {1, 0, 2};
    const double im[] = {-1, 0, 0.5};
    for (int k = 0; k < 3; ++k) {
        vals.getdArr()[k] = re[k];
        vals.getiArr()[k] = im[k];
    }
    const Sparse s({1, 0, 1}, {0, 0, 1}, vals, 2, 2);
    EXPECT_FALSE(s.isReal());
    EXPECT_EQ(s.getNnz(), 2u);
    EXPECT_EQ(s.realData(), nullptr);
    EXPECT_EQ(s.complexData()[0], std::complex<double>(1, -1));
    EXPECT_EQ(s.complexData()[1], std::complex<double>(2, 0.5));
    EXPECT_EQ(imags(s), (std::vector<double>{-1, 0.5}));
    EXPECT_EQ(text(s), "Sparse 2 x 2 nnz=2\n(1,0) (1,-1)\n(1,1) (2,0.5)\n");
}

TEST(Sparse, IndexBlocksAreOneBased)
{
    Sparse s;
    s.vectorTripletToSparse({0, 1, 2}, {0, 1, 1}, {1, 2, 3}, 3, 2);
    std::vector<int> rows(3, -1);
    std::vector<int> cols(3, -1);
    s.getIdx({rows.data(), cols.data()});
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cols, (std::vector<int>{0, 1, 1}));

    rows.assign(3, -1);
    cols.assign(3, -1);
    s.getIdxBlock({rows.data(), cols.data()}, 2, 2);
    EXPECT_EQ(rows, (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(cols, (std::vector<int>{1, 1, -1}));
    double values[2] = {0, 0};
    s.getRealBlock(values, 3, 1);
    EXPECT_EQ(values[0], 3.0);
    s.getImagBlock(values, 1, 2);
    EXPECT_EQ(values[1], 0.0);

    EXPECT_THROW(s.getIdxBlock({rows.data(), cols.data()}, 0, 1), std::invalid_argument);
    EXPECT_THROW(s.getRealBlock(values, 3, 2), std::invalid_argument);
    EXPECT_THROW(s.getIdx({rows.data()}), std::invalid_argument);
}

TEST(Sparse, ShapesWithoutEntriesAndIdentities)
{
    Sparse s;
    EXPECT_EQ(s.getM(), 0u);
    EXPECT_EQ(s.getNnz(), 0u);
    EXPECT_EQ(text(s), "Sparse 0 x 0 nnz=0\n");

    s.zeros(3, 4, 5, true);
    EXPECT_EQ(s.getNnz(), 0u);
    EXPECT_FALSE(s.isReal());
    EXPECT_EQ(colStarts(s), (U64{0, 0, 0, 0, 0}));
    s.finalize();
    EXPECT_EQ(s.getNnz(), 0u);

    const Sparse wide = Sparse::eye(2, 3);
    EXPECT_EQ(wide.getN(), 3u);
    EXPECT_EQ(colStarts(wide), (U64{0, 1, 2, 2}));
    EXPECT_EQ(reals(wide), (std::vector<double>{1, 1}));
    s.identity(3);
    EXPECT_EQ(s.getM(), 3u);
    EXPECT_EQ(rowIndices(s), (U64{0, 1, 2}));
    s.resize(2, 5);
    EXPECT_EQ(s.getN(), 5u);
    EXPECT_EQ(s.getNnz(), 0u);
    EXPECT_TRUE(s.isReal());
}

TEST(Sparse, CopiesShareTheStorageUntilOneChanges)
{
    Sparse a = Sparse::eye(2, 2);
    const Sparse b = a;
    const Sparse c = a.convertToCol();
    EXPECT_EQ(b.colStartData(), a.colStartData());
    EXPECT_EQ(c.rowIndexData(), a.rowIndexData());
    a.zeros(4, 4);
    EXPECT_EQ(a.getNnz(), 0u);
    EXPECT_EQ(b.getNnz(), 2u);
    EXPECT_EQ(b.getM(), 2u);
}

TEST(Sparse, CompressedColumnsAreCheckedAndNormalised)
{
    Sparse s;
    s.setCsc(3, 2, {0, 3, 4}, {2, 0, 2, 1}, {5, 6, 1, 0});
    EXPECT_EQ(s.getNnz(), 4u);
    const Sparse shared = s;
    s.normalize();
    EXPECT_EQ(colStarts(s), (U64{0, 2, 2}));
    EXPECT_EQ(rowIndices(s), (U64{0, 2}));
    EXPECT_EQ(reals(s), (std::vector<double>{6, 6}));
    EXPECT_EQ(shared.getNnz(), 4u);
    s.finish(1, 1);
    EXPECT_EQ(s.getNnz(), 2u);

    const struct {
        const char* label;
        U64 colStart;
        U64 rows;
        std::vector<double> vals;
    } bad[] = {
        {"offsets too short", {0, 1}, {0}, {1}},
        {"offsets not from 0", {1, 1, 1}, {}, {}},
        {"offsets descending", {0, 1, 0}, {0}, {1}},
        {"count differs", {0, 1, 1}, {0, 1}, {1, 1}},
        {"values differ", {0, 1, 1}, {0}, {}},
        {"row outside", {0, 1, 1}, {3}, {1}},
    };
    for (const auto& c : bad)
        EXPECT_THROW(s.setCsc(3, 2, c.colStart, c.rows, c.vals), std::invalid_argument) << c.label;
    EXPECT_EQ(s.getNnz(), 2u);
}

TEST(Sparse, TripletFailures)
{
    Sparse s;
    EXPECT_THROW(s.vectorTripletToSparse({0, 1}, {0}, {1, 2}, 2, 2), std::invalid_argument);
    EXPECT_THROW(s.vectorTripletToSparse({0}, {0}, {1, 2}, 2, 2), std::invalid_argument);
    EXPECT_THROW(s.vectorTripletToSparse({2}, {0}, {1}, 2, 2), std::invalid_argument);
    EXPECT_THROW(s.vectorTripletToSparse({0}, {2}, {1}, 2, 2), std::invalid_argument);
    EXPECT_THROW(Sparse({0}, {0}, Vector(2, false), 1, 1), std::invalid_argument);
}

// Dense picture of a real matrix, column by column.
std::vector<std::vector<double>> dense(const Sparse& s)
{
    std::vector<std::vector<double>> out(s.getN(), std::vector<double>(s.getM(), 0.0));
    const std::vector<double> v = reals(s);
    for (std::uint64_t c = 0; c < s.getN(); ++c)
        for (std::uint64_t k = s.colStartData()[c]; k < s.colStartData()[c + 1]; ++k)
            out[c][s.rowIndexData()[k]] = v[k];
    return out;
}

bool canonical(const Sparse& s)
{
    const std::vector<double> v = reals(s);
    for (std::uint64_t c = 0; c < s.getN(); ++c)
        for (std::uint64_t k = s.colStartData()[c]; k < s.colStartData()[c + 1]; ++k)
            if (v[k] == 0 || (k > s.colStartData()[c] && s.rowIndexData()[k - 1] >= s.rowIndexData()[k]))
                return false;
    return true;
}

Sparse triplets(const Indices& rows, const Indices& cols, const std::vector<double>& vals, unsigned long m,
                unsigned long n)
{
    Sparse s;
    return s.vectorTripletToSparse(rows, cols, vals, m, n);
}

// target += f * other.
Sparse added(Sparse target, std::complex<double> f, const Sparse& other)
{
    target.addScaled(f, other, 1);
    return target;
}

TEST(Sparse, Algebra)
{
    using Dense = std::vector<std::vector<double>>;
    // a = [1 0 2; 0 -1 0], b = [-1 0 0; 0 1 3]
    const Sparse a = triplets({0, 1, 0}, {0, 1, 2}, {1, -1, 2}, 2, 3);
    const Sparse b = triplets({0, 1, 1}, {0, 1, 2}, {-1, 1, 3}, 2, 3);
    // c = [0 1; 1 0; 2 0] (3 x 2)
    const Sparse c = triplets({1, 0, 2}, {0, 1, 0}, {1, 1, 2}, 3, 2);
    Vector rowFactors(2, false);
    rowFactors.getdArr()[0] = 3;
    rowFactors.getdArr()[1] = -2;

    const struct {
        const char* label;
        Sparse result;
        Dense expected;
    } cases[] = {
        {"sum cancels to an absent entry", a + b, {{0, 0}, {0, 0}, {2, 3}}},
        {"product", a * c, {{4, -1}, {1, 0}}},
        {"product of transposes", vnarray::transpose(c, 2) * vnarray::transpose(a, 2), {{4, 1}, {-1, 0}}},
        {"scalar times", -2.0 * a, {{-2, 0}, {0, 2}, {-4, 0}}},
        {"scaled by zero", 0.0 * a, {{0, 0}, {0, 0}, {0, 0}}},
        {"scaled rows", Sparse(a).scaleRows(rowFactors), {{3, 0}, {0, 2}, {6, 0}}},
        {"sign", (3.0 * b).sign(), {{-1, 0}, {0, 1}, {0, 1}}},
        {"transpose", vnarray::transpose(a, 2), {{1, 0, 2}, {0, -1, 0}}},
        {"sub-matrix, unordered and repeated", vnarray::subMatrix(a, {1, 0, 0}, {2, 0}), {{0, 2, 2}, {0, 1, 1}}},
        {"addMany of one", vnarray::addMany({a}), dense(a)},
        {"addMany of three", Sparse::addMany({a, b, a}), {{1, 0}, {0, -1}, {4, 3}}},
        {"cleared", Sparse(a).clear(), {{0, 0}, {0, 0}, {0, 0}}},
        {"scaled add", added(a, 2.0, b), {{-1, 0}, {0, 1}, {2, 6}}},
        {"scaled add cancelling", added(a, -1.0, a), {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(dense(t.result), t.expected) << t.label;
        EXPECT_TRUE(canonical(t.result)) << t.label;
        EXPECT_TRUE(t.result.isReal()) << t.label;
    }

    const Sparse wrong = Sparse::eye(3, 3);
    EXPECT_THROW(a + wrong, std::invalid_argument);
    EXPECT_THROW(a * b, std::invalid_argument);
    EXPECT_THROW(Sparse::addMany({a, wrong}), std::invalid_argument);
    EXPECT_THROW(added(a, 1.0, wrong), std::invalid_argument);
    EXPECT_THROW(vnarray::addMany({}), std::invalid_argument);
    EXPECT_THROW(Sparse(a).scaleRows(Vector(3, false)), std::invalid_argument);
    EXPECT_THROW(vnarray::transpose(a, 0), std::invalid_argument);
    EXPECT_THROW(vnarray::subMatrix(a, {2}, {0}), std::invalid_argument);
    EXPECT_THROW(vnarray::subMatrix(a, {0}, {-1}), std::invalid_argument);
    EXPECT_EQ(dense(a), (Dense{{1, 0}, {0, -1}, {2, 0}})) << "operands unchanged";
}

TEST(Sparse, ProductsConcatenationsAndClearedColumns)
{
    using Dense = std::vector<std::vector<double>>;
    const Sparse a = triplets({0, 1, 0}, {0, 1, 2}, {1, -1, 2}, 2, 3);  // [1 0 2; 0 -1 0]
    const Sparse c = triplets({1, 0, 2}, {0, 1, 0}, {1, 1, 2}, 3, 2);   // [0 1; 1 0; 2 0]
    const auto block = [](const Sparse& s) { return std::make_shared<Sparse>(s); };
    const Sparse two = triplets({0, 1}, {1, 0}, {5, 6}, 2, 2);
    const Sparse one = triplets({1}, {0}, {7}, 2, 1);

    const struct {
        const char* label;
        Sparse result;
        std::uint64_t columns;
        Dense expected;
    } cases[] = {
        {"product", vnarray::mul(a, c, 0), 2, {{4, -1}, {1, 0}}},
        {"product with the identity", vnarray::mul(Sparse::eye(2, 2), a, 0), 3, dense(a)},
        {"blocks of 2, 0 and 1 columns", Sparse::hcat({block(two), block(Sparse().resize(2, 0)), block(one)}, 2), 3,
         {{0, 6}, {5, 0}, {0, 7}}},
        {"no blocks", Sparse::hcat({}, 4), 0, {}},
        {"masked columns", Sparse(a).clearColumns({1, 0, 3}), 3, {{0, 0}, {0, -1}, {0, 0}}},
        {"no column masked", Sparse(a).clearColumns({0, 0, 0}), 3, dense(a)},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(t.result.getN(), t.columns) << t.label;
        EXPECT_EQ(dense(t.result), t.expected) << t.label;
        EXPECT_TRUE(canonical(t.result)) << t.label;
    }
    EXPECT_EQ(Sparse::hcat({}, 4).getM(), 4u);
    EXPECT_EQ(Sparse(a).clearColumns({1, 1, 1}).getM(), 2u) << "size kept";

    EXPECT_THROW(vnarray::mul(a, c, 1), std::invalid_argument);
    EXPECT_THROW(vnarray::mul(a, a, 0), std::invalid_argument);
    EXPECT_THROW(Sparse::hcat({block(two), block(c)}, 2), std::invalid_argument);
    EXPECT_THROW(Sparse::hcat({block(two), nullptr}, 2), std::invalid_argument);
    EXPECT_THROW(Sparse(a).clearColumns({0, 1}), std::invalid_argument);
}

TEST(Sparse, StackingAbsoluteValuesRowFlagsAndVectorProducts)
{
    const Sparse a = triplets({0, 1, 0}, {0, 1, 2}, {1, -1, 2}, 2, 3);  // [1 0 2; 0 -1 0]
    const auto block = [](const Sparse& s) { return std::make_shared<Sparse>(s); };

    const Sparse stacked = Sparse::vcat({block(Sparse().zeros(1, 0)), block(a), block(triplets({0}, {0}, {4}, 1, 1))});
    EXPECT_EQ(stacked.getM(), 4u);
    EXPECT_EQ(dense(stacked), (std::vector<std::vector<double>>{{0, 1, 0, 4}, {0, 0, -1, 0}, {0, 2, 0, 0}}))
        << "narrower blocks leave their further columns empty";
    EXPECT_TRUE(canonical(stacked));
    EXPECT_EQ(Sparse::vcat({}).getM(), 0u);
    EXPECT_THROW(Sparse::vcat({nullptr}), std::invalid_argument);

    EXPECT_EQ(dense(Sparse::elabs(a)), (std::vector<std::vector<double>>{{1, 0}, {0, 1}, {2, 0}}));
    EXPECT_EQ(dense(a), (std::vector<std::vector<double>>{{1, 0}, {0, -1}, {2, 0}})) << "the copy form keeps a";
    Vector vals(1, true);
    vals.getdArr()[0] = 3;
    vals.getiArr()[0] = -4;
    Sparse z({1}, {0}, vals, 2, 1);
    EXPECT_EQ(text(z.elabs()), "Sparse 2 x 1 nnz=1\n(1,0) 5\n");
    EXPECT_TRUE(z.isReal());

    EXPECT_EQ(a.rowFlags(), (std::vector<int>{1, 1}));
    EXPECT_EQ(triplets({2}, {1}, {1}, 4, 2).rowFlags(), (std::vector<int>{0, 0, 1, 0}));

    Vector x(3, false);
    x.getdArr()[0] = 1;
    x.getdArr()[1] = 2;
    x.getdArr()[2] = 0.5;
    const Vector ax = a * x;
    ASSERT_EQ(ax.size(), 2u);
    EXPECT_FALSE(ax.isComplex());
    EXPECT_EQ(ax.get(0), 2.0);
    EXPECT_EQ(ax.get(1), -2.0);
    Vector y(1, true);
    y.getdArr()[0] = 1;
    y.getiArr()[0] = 1;
    EXPECT_EQ((Sparse({1}, {0}, vals, 2, 1) * y).get(1), std::complex<double>(7, -1));
    EXPECT_THROW(a * y, std::invalid_argument);
}

TEST(Sparse, ComplexAlgebra)
{
    Vector vals(2, true);
    vals.getdArr()[0] = 1;
    vals.getiArr()[0] = 2;
    vals.getdArr()[1] = 0;
    vals.getiArr()[1] = -1;
    const Sparse z({0, 1}, {1, 0}, vals, 2, 2);  // [0 1+2i; -i 0]
    const Sparse sum = z + Sparse::eye(2, 2);
    EXPECT_FALSE(sum.isReal());
    EXPECT_EQ(text(sum), "Sparse 2 x 2 nnz=4\n(0,0) (1,0)\n(1,0) (0,-1)\n(0,1) (1,2)\n(1,1) (1,0)\n");
    EXPECT_EQ(text(vnarray::transpose(z, 1)), "Sparse 2 x 2 nnz=2\n(1,0) (1,-2)\n(0,1) (0,1)\n");
    EXPECT_EQ(text(vnarray::transpose(z, 2)), "Sparse 2 x 2 nnz=2\n(1,0) (1,2)\n(0,1) (0,-1)\n");
    EXPECT_EQ(text(z * z), "Sparse 2 x 2 nnz=2\n(0,0) (2,-1)\n(1,1) (2,-1)\n");
    EXPECT_EQ(text(Sparse::hcat({std::make_shared<Sparse>(Sparse::eye(2, 1)), std::make_shared<Sparse>(z)}, 2)),
              "Sparse 2 x 3 nnz=3\n(0,0) (1,0)\n(1,1) (0,-1)\n(0,2) (1,2)\n")
        << "real block beside a complex one";
    EXPECT_EQ(text(Sparse(z).clearColumns({0, 1})), "Sparse 2 x 2 nnz=1\n(1,0) (0,-1)\n");

    const std::complex<double> i(0, 1);
    const Sparse eye = Sparse::eye(2, 2);
    EXPECT_EQ(text(added(eye, i, eye)), "Sparse 2 x 2 nnz=2\n(0,0) (1,1)\n(1,1) (1,1)\n") << "imaginary factor";
    EXPECT_EQ(text(added(eye, 1.0, z)), text(sum)) << "complex operand";
    EXPECT_EQ(text(added(z, 1.0, eye)), text(sum)) << "complex target";
}

using Triplets = std::vector<std::tuple<std::uint64_t, std::uint64_t, double>>;

// Shape and (row, column, value) of every stored entry, in storage order.
std::pair<std::pair<std::uint64_t, std::uint64_t>, Triplets> contents(const Sparse& s)
{
    std::vector<int> rows(s.getNnz()), cols(s.getNnz());
    s.getIdx({rows.data(), cols.data()});
    const std::vector<double> values = reals(s);
    Triplets out;
    for (std::size_t k = 0; k < values.size(); ++k)
        out.emplace_back(rows[k], cols[k], values[k]);
    return {{s.getM(), s.getN()}, out};
}

// The same matrix held with all its column offsets.
Sparse withAllOffsets(const Sparse& s)
{
    Sparse dense;
    dense.setCsc(s.getM(), s.getN(), colStarts(s), rowIndices(s), reals(s));
    return dense;
}

// a b summed path by path over the triplets, without zeros.
Triplets naiveProduct(const Sparse& a, const Sparse& b)
{
    std::map<std::pair<std::uint64_t, std::uint64_t>, double> sums;
    for (const auto& [r, l, x] : contents(a).second)
        for (const auto& [k, c, y] : contents(b).second)
            if (k == l)
                sums[{c, r}] += x * y;
    Triplets out;
    for (const auto& [at, value] : sums)
        if (value != 0)
            out.emplace_back(at.second, at.first, value);
    return out;
}

// Far more columns than entries: the matrix lists the columns it uses; every operation gives
// what the same matrix with all its offsets gives, and products what the paths sum to.
TEST(Sparse, MostlyEmptyColumnsAndRowsFollowTheEntries)
{
    constexpr unsigned long wide = 1UL << 18;
    Sparse listed;
    listed.vectorTripletToSparse({0, 5, 2, 5, 1}, {7, 7, wide - 1, 200000, 7}, {1, -2, 3, 4, 5}, 6, wide);
    const Sparse dense = withAllOffsets(listed);
    EXPECT_EQ(contents(listed), contents(dense));
    std::vector<int> mask(wide, 0);
    mask[7] = 1;
    const Vector rowFactors(6, false);
    std::fill_n(rowFactors.getdArr(), 6, -3.0);
    const std::vector<std::pair<const char*, std::function<Sparse(const Sparse&)>>> operations = {
        {"transpose", [](const Sparse& s) { return vnarray::transpose(s, 2); }},
        {"transpose twice", [](const Sparse& s) { return vnarray::transpose(vnarray::transpose(s, 2), 1); }},
        {"sign", [](const Sparse& s) { return s.sign(); }},
        {"scale", [](const Sparse& s) { return 2.0 * s; }},
        {"scale rows", [&](const Sparse& s) { return Sparse(s).scaleRows(rowFactors); }},
        {"sum", [&](const Sparse& s) { return s + dense + s; }},
        {"many-term sum", [&](const Sparse& s) { return vnarray::addMany({s, dense, s}); }},
        {"difference", [&](const Sparse& s) { Sparse d = s; d.addScaled(-1.0, s, 0); return d; }},
        {"cleared columns", [&](const Sparse& s) { return Sparse(s).clearColumns(mask); }},
        {"side by side", [](const Sparse& s) {
             return Sparse::hcat({std::make_shared<Sparse>(s), std::make_shared<Sparse>(s)}, s.getM()); }},
        {"stacked", [](const Sparse& s) {
             Sparse narrow;
             narrow.vectorTripletToSparse({0}, {3}, {9}, 1, 4);
             return Sparse::vcat({std::make_shared<Sparse>(s), std::make_shared<Sparse>(narrow)}); }},
        {"sub-matrix", [](const Sparse& s) {
             return vnarray::subMatrix(s, {5, 0, 2}, {static_cast<int>(wide - 1), 7, 200000, 7}); }},
        {"cleared", [](const Sparse& s) { return Sparse(s).clear(); }},
        {"normalised", [](const Sparse& s) { Sparse n = s; n.normalize(); return n; }},
    };
    for (const auto& [name, operation] : operations) {
        const Sparse fromListed = operation(listed);
        EXPECT_EQ(contents(fromListed), contents(operation(dense))) << name;
        EXPECT_EQ(colStarts(fromListed), colStarts(withAllOffsets(fromListed))) << name;
    }
    // Rows far beyond the entries: the products accumulate only the rows that are reached.
    const Sparse tall = vnarray::transpose(listed, 2);
    const std::vector<std::pair<Sparse, Sparse>> products = {
        {tall, listed}, {listed, tall}, {tall, dense}, {dense, tall}};
    for (const auto& [a, b] : products)
        EXPECT_EQ(contents(a * b).second, naiveProduct(a, b));
    EXPECT_EQ(contents(tall * listed).first, std::make_pair(std::uint64_t{wide}, std::uint64_t{wide}));
    EXPECT_EQ(text(listed), text(dense));
}

}  // namespace
