/*
 * Queries, combines and transposes GeomAssoc maps. Composing first with second relates the inputs
 * of second to the outputs of first, and a place in the resulting grid sums products over the
 * dimensions the two share. composeMaps picks between a fused product of its own and the array
 * library's sparse products; both reduce the sums to signs. extraDomainMap is carried apart from
 * the domain matrix or folded into it, depending on the call. Entity counts leave out the
 * exterior, index 0 of the highest dimension.
 */
#include "tqgeom/geomassoc.h"

#include "assocfailures.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vngeom {

using assoc_detail::geomassocFailures;


namespace {

// The domain test: an entry counts only when it maps a real domain to a real domain.
bool domainMapEmpty(const Sparse& m)
{
    const std::uint64_t* rows = m.rowIndexData();
    bool empty = true;
    m.forEachColumn([&](std::uint64_t c, std::uint64_t first, std::uint64_t last) {
        // An entry at (0, 3) or (2, 0) involves the exterior and is passed over; one at (1, 1)
        // makes the map count as not empty.
        if (c >= 1 && std::any_of(rows + first, rows + last, [](std::uint64_t r) { return r >= 1; }))
            empty = false;
    });
    return empty;
}

// The domain map without the exterior's row 0 and column 0: the kept entries move up one row
// and left one column, so the work follows the entries whatever the declared size.
Sparse withoutExterior(const Sparse& domains)
{
    const std::uint64_t* rows = domains.rowIndexData();
    std::vector<unsigned long> keptRows, keptColumns;
    std::vector<std::uint64_t> kept;
    domains.forEachColumn([&](std::uint64_t c, std::uint64_t first, std::uint64_t last) {
        if (c == 0)
            return;
        for (std::uint64_t k = first; k < last; ++k) {
            if (rows[k] >= 1) {
                // Entry (2, 3) becomes (1, 2). Its position k is kept as well, since the values
                // are fetched only once their number is known.
                keptRows.push_back(rows[k] - 1);
                keptColumns.push_back(c - 1);
                kept.push_back(k);
            }
        }
    });
    Vector values(kept.size(), !domains.isReal());
    for (std::size_t j = 0; j < kept.size(); ++j) {
        if (domains.isReal()) {
            values.getdArr()[j] = domains.realData()[kept[j]];
        } else {
            values.getdArr()[j] = domains.complexData()[kept[j]].real();
            values.getiArr()[j] = domains.complexData()[kept[j]].imag();
        }
    }
    // The sizes are unsigned, so domains must have at least one row and one column; createEmbedMap
    // checks that before calling.
    return Sparse(keptRows, keptColumns, values, domains.getM() - 1, domains.getN() - 1);
}

// Adds m into sum; the first matrix is taken as it is.
void accumulate(Sparse& sum, bool& any, const Sparse& m)
{
    sum = any ? sum + m : m;
    any = true;
}

// The rows or columns of the diagonal maps up to dimension s, the exterior not counted at s.
void diagonalCounts(const std::vector<std::vector<Sparse>>& maps, int s, std::uint64_t (Sparse::*count)() const,
                    std::vector<int>& n)
{
    // count selects rows or columns, getM or getN. Diagonal matrices with 4, 4 and 2 rows give {4,
    // 4, 1}.
    n.resize(s + 1);
    for (int d = 0; d <= s; ++d)
        n[d] = static_cast<int>((maps[d][d].*count)()) - (d == s ? 1 : 0);
}

}  // namespace

bool GeomAssoc::isPracticallyEmpty() const
{
    if (maps.empty())
        return true;
    const int s = numOut() - 1;
    const int t = numIn() - 1;
    // An entry met here settles the answer. The loop leaves out the last input dimension t and the
    // place (s, s); the latter is judged below, where the exterior is set aside only for a square
    // grid.
    for (int o = 0; o <= s; ++o)
        for (int i = 0; i < t; ++i)
            if (!(o == s && i == s) && maps[o][i].getNnz() > 0)
                return false;
    if (s == 0 || t < s)
        return true;
    if (t > s)
        return maps[s][s].getNnz() == 0;
    return domainMapEmpty(maps[s][s]);
}

bool GeomAssoc::isPracticallyEmpty(int d) const
{
    if (numOut() <= 1)
        return true;
    geomassocFailures.require(numIn() == numOut(), __LINE__);
    const int s = numOut() - 1;
    if (d < s)
        return at(d, d).getNnz() == 0;
    return domainMapEmpty(maps[s][s]);
}

bool GeomAssoc::isDimensionallyDiagonal() const
{
    if (numIn() != numOut())
        return false;
    for (int o = 0; o < numOut(); ++o)
        for (int i = 0; i < numIn(); ++i)
            if (o != i && maps[o][i].getNnz() > 0)
                return false;
    return true;
}

void GeomAssoc::getNumInputEnt(std::vector<int>& n) const
{
    // Column counts are read from the diagonal, so there must be an output dimension for each
    // input dimension; getNumOutputEnt needs the reverse.
    geomassocFailures.require(numIn() >= 1 && numOut() >= numIn(), __LINE__);
    diagonalCounts(maps, numIn() - 1, &Sparse::getN, n);
}

void GeomAssoc::getNumOutputEnt(std::vector<int>& n) const
{
    geomassocFailures.require(numOut() >= 1 && numIn() >= numOut(), __LINE__);
    diagonalCounts(maps, numOut() - 1, &Sparse::getM, n);
}

bool GeomAssoc::checkCompat(const std::vector<int>& nOut, const std::vector<int>& nIn, int upTo) const
{
    if (nOut.size() != nIn.size())
        return false;
    const int top = static_cast<int>(nOut.size()) - 1;
    // A negative upTo asks for no dimension and is met; a dimension beyond the lists or the grid
    // is not.
    if (upTo > top || !has(upTo, upTo))
        return upTo < 0;
    for (int d = 0; d <= upTo; ++d) {
        // Only the top of the lists has the exterior: nOut {4, 4, 1} asks for 4, 4 and 2 rows, and
        // with upTo = 1 the last is not looked at.
        const int t = d == top ? 1 : 0;
        if (maps[d][d].getM() != static_cast<std::uint64_t>(nOut[d] + t) ||
            maps[d][d].getN() != static_cast<std::uint64_t>(nIn[d] + t))
            return false;
    }
    return true;
}

int GeomAssoc::getInputEntity(const Sparse& m, int outEnt)
{
    const std::uint64_t* rows = m.rowIndexData();
    int found = -1;
    // The column of the first stored entry in row outEnt.
    m.forEachColumn([&](std::uint64_t c, std::uint64_t first, std::uint64_t last) {
        // The visit goes on over the remaining columns, so found < 0 is what keeps the first hit.
        if (found < 0 && std::find(rows + first, rows + last, static_cast<std::uint64_t>(outEnt)) != rows + last)
            found = static_cast<int>(c);
    });
    if (found < 0)
        geomassocFailures.fail(__LINE__, "TOLVEX_assertion_failure");
    return found;
}

Sparse GeomAssoc::getAssocMap(int o, int i, bool withExtra) const
{
    const Sparse& m = at(o, i);
    // The sum is a new matrix; the stored domain matrix and extraDomainMap stay separate.
    if (withExtra && o == numOut() - 1 && i == o && extraDomainMap.getNnz() > 0)
        return m + extraDomainMap;
    return m;
}

// Turns a 2D map into a 3D one. The domains become entities of dimension 2, which has no exterior
// there, so a 3 x 2 domain matrix shrinks to 2 x 1. The new highest dimension holds only the
// exterior's 1 x 1 matrix.
std::shared_ptr<GeomAssoc> GeomAssoc::createEmbedMap() const
{
    const Sparse& domains = at(2, 2);
    if (domains.getM() == 0 || domains.getN() == 0)
        throw std::length_error("GeomAssoc: a domain map without exterior");
    auto result = std::make_shared<GeomAssoc>(3);
    result->maps[0][0] = at(0, 0);
    result->maps[1][1] = at(1, 1);
    result->maps[2][2] = withoutExterior(domains);
    result->maps[3][3] = Sparse::eye(1, 1);
    return result;
}

// Takes the diagonal dimensions a, a + 1 and a + 2 as 0, 1 and 2; off-diagonal matrices and
// extraDomainMap are not carried over.
std::shared_ptr<GeomAssoc> GeomAssoc::create2DMap(int a) const
{
    auto result = std::make_shared<GeomAssoc>(2);
    for (int k = 0; k <= 2; ++k)
        result->maps[k][k] = at(a + k, a + k);
    return result;
}

std::shared_ptr<GeomAssoc> GeomAssoc::createSectionMap() const
{
    auto result = std::make_shared<GeomAssoc>(-1);
    result->resizeTo(numOut(), numIn());
    // Shifts by one dimension: (0, 0) goes to (1, 1). The grid keeps its size, so the highest
    // output and input dimensions drop out, and row 0 and column 0 of the new grid stay empty.
    for (int o = 0; o + 1 < numOut(); ++o)
        for (int i = 0; i + 1 < numIn(); ++i)
            result->maps[o + 1][i + 1] = maps[o][i];
    return result;
}

void GeomAssoc::transpose()
{
    // Works in place and on the diagonal only; rows and columns change roles, so inputs become
    // outputs.
    for (int d = 0; d < std::min(numOut(), numIn()); ++d)
        maps[d][d] = vnarray::transpose(maps[d][d], 2);
    extraDomainMap = vnarray::transpose(extraDomainMap, 2);
}

namespace {

// The pairs of factors of one sum of products.
using Factors = std::vector<std::pair<Sparse, Sparse>>;

// Real factors whose products all have the shape of the first, declaring few enough rows and
// columns for the dense arrays of the fused product given the entries they hold; factors of a
// map that declares far more entities than it relates go through the array library's
// products, which follow the entries.
bool fusable(const Factors& factors)
{
    const std::uint64_t m = factors.front().first.getM();
    const std::uint64_t n = factors.front().second.getN();
    std::uint64_t declared = m + n;
    std::uint64_t entries = 0;
    for (const auto& [a, b] : factors) {
        declared += a.getN();
        entries += a.getNnz() + b.getNnz();
    }
    // Three sizes of 1000 declare 3000 and pass even with few entries. Three sizes of 1000000 with
    // 1000 entries are allowed only 64 * 1000 + 65536 = 129536 and go to the library. The size
    // tests also guard addColumn, which uses b's rows as a's columns without checking them.
    return declared <= 64 * entries + 65536 && std::all_of(factors.begin(), factors.end(), [m, n](const auto& f) {
        return f.first.isReal() && f.second.isReal() && f.first.getN() == f.second.getM() && f.first.getM() == m &&
               f.second.getN() == n;
    });
}

// The sign of the sum of the products, in one pass over the result's columns: the dense
// accumulator of a column takes every path a(r, l) b(l, c) of every factor pair; sums that
// cancel leave no entry. For integer entries (sums of paths) exactly the sign of the sums of
// the separate products.
class SignedProductSum {
public:
    Sparse operator()(const Factors& factors)
    {
        const std::uint64_t m = factors.front().first.getM();
        const std::uint64_t n = factors.front().second.getN();
        if (rows_.size() < m) {
            rows_.resize(m);
            touched_.resize(m);
        }
        // Clears column marks left by an earlier product: a mark equal to one used now would let
        // its old sum be added to.
        std::fill_n(rows_.begin(), m, Row{});
        std::vector<std::uint64_t> colStart(n + 1, 0);
        std::vector<std::uint64_t> rows;
        std::vector<double> values;
        // Association maps hold about one path per entry of the right factors.
        std::uint64_t expected = 0;
        for (const auto& f : factors)
            expected += f.second.getNnz();
        rows.reserve(expected);
        values.reserve(expected);
        for (std::uint64_t c = 0; c < n; ++c) {
            std::uint64_t* touchedEnd = touched_.data();
            for (const auto& [a, b] : factors)
                touchedEnd = addColumn(a, b, c, touchedEnd);
            // Rows were noted in the order the paths met them; sorting gives setCsc ascending rows
            // within the column.
            std::sort(touched_.data(), touchedEnd);
            for (const std::uint64_t* r = touched_.data(); r != touchedEnd; ++r) {
                const double sum = rows_[*r].sum;
                // Paths 1 and 1 sum to 2 and store 1; paths 1 and -1 sum to 0 and store nothing.
                if (sum != 0) {
                    rows.push_back(*r);
                    values.push_back(sum < 0 ? -1.0 : 1.0);
                }
            }
            colStart[c + 1] = rows.size();
        }
        Sparse result;
        result.setCsc(m, n, colStart, rows, values);
        return result;
    }

private:
    // The running sum of one row in the current column; column marks count from 1.
    struct Row {
        double sum = 0;
        std::uint64_t column = 0;
    };

    // Adds the paths of a times column c of b; returns the new end of the touched rows.
    std::uint64_t* addColumn(const Sparse& a, const Sparse& b, std::uint64_t c, std::uint64_t* touched)
    {
        const std::uint64_t *as = a.colStartData(), *bs = b.colStartData();
        const std::uint64_t *ar = a.rowIndexData(), *br = b.rowIndexData();
        const double *av = a.realData(), *bv = b.realData();
        Row* rows = rows_.data();
        const std::uint64_t mark = c + 1;
        for (std::uint64_t k = bs[c]; k < bs[c + 1]; ++k) {
            const std::uint64_t l = br[k];
            const double weight = bv[k];
            for (std::uint64_t q = as[l]; q < as[l + 1]; ++q) {
                Row& row = rows[ar[q]];
                const double path = av[q] * weight;
                // The first path to a row in this column starts its sum afresh and notes the row
                // once, so touched never needs more than m places. The marks hold across factor
                // pairs, which therefore add to the same sums.
                if (row.column != mark) {
                    row.column = mark;
                    row.sum = path;
                    *touched++ = ar[q];
                } else {
                    row.sum += path;
                }
            }
        }
        return touched;
    }

    std::vector<Row> rows_;
    // Room for every row; the rows of the current column come first.
    std::vector<std::uint64_t> touched_;
};

}  // namespace

void GeomAssoc::composeMaps(const GeomAssoc& first, const GeomAssoc& second, bool withExtra)
{
    const int sA = first.numOut() - 1;
    const int sB = second.numOut() - 1;
    const int tB = second.numIn() - 1;
    // The outputs of second are the inputs of first, so first needs at least as many input
    // dimensions. This object must be neither operand, since matrices already written would be
    // read again as factors.
    geomassocFailures.require(first.numIn() >= sB + 1, __LINE__);
    resizeTo(sA + 1, tB + 1);
    Factors factors;
    SignedProductSum signedProductSum;
    for (int o = 0; o <= sA; ++o) {
        for (int i = 0; i <= tB; ++i) {
            factors.clear();
            for (int l = 0; l <= sB; ++l) {
                if (first.present(o, l) && second.present(l, i))
                    factors.emplace_back(first.getAssocMap(o, l, withExtra), second.getAssocMap(l, i, withExtra));
            }
            if (factors.empty())
                continue;
            if (fusable(factors)) {
                maps[o][i] = signedProductSum(factors);
                continue;
            }
            // Complex, mismatched or mostly empty factors: the array library's products and sums.
            Sparse sum;
            bool any = false;
            for (const auto& [a, b] : factors)
                accumulate(sum, any, a * b);
            maps[o][i] = sum.sign();
        }
    }
}

// With domain matrices A and B and extras X and Y, (A + X)(B + Y) = AB + X(B + Y) + AY.
// composeMaps has formed AB; the rest is gathered here, so a relation that passes through an extra
// map stays extra. These products are not reduced to signs.
void GeomAssoc::composeExtraMaps(const GeomAssoc& first, const GeomAssoc& second)
{
    const int s = first.numOut() - 1;
    const bool firstExtra = first.extraDomainMap.getNnz() > 0;
    const bool secondExtra = second.extraDomainMap.getNnz() > 0;
    if (firstExtra) {
        extraDomainMap = first.extraDomainMap * second.getAssocMap(s, s, true);
        if (secondExtra)
            extraDomainMap = extraDomainMap + first.maps[s][s] * second.extraDomainMap;
    } else if (secondExtra) {
        extraDomainMap = first.maps[s][s] * second.extraDomainMap;
    }
}

void GeomAssoc::composeAssoc(const GeomAssoc& first, const GeomAssoc& second)
{
    composeMaps(first, second, false);
    const int sA = first.numOut() - 1;
    const int sB = second.numOut() - 1;
    const int tB = second.numIn() - 1;
    // The extra maps belong to the domain dimension, so this form needs two square grids of the
    // same size.
    geomassocFailures.require(sB == sA && sB == tB && sA >= 0, __LINE__);
    composeExtraMaps(first, second);
}

// With withExtra the extra maps are folded into the domain factors and show up in maps.
// extraDomainMap of this object is not touched, and the grids need not be square.
void GeomAssoc::composeAssoc(const GeomAssoc& first, const GeomAssoc& second, bool withExtra)
{
    composeMaps(first, second, withExtra);
}

void GeomAssoc::sum(const GeomAssoc& a, const GeomAssoc& b)
{
    resizeTo(a.numOut(), a.numIn());
    for (int o = 0; o < a.numOut(); ++o) {
        for (int i = 0; i < a.numIn(); ++i) {
            const bool inA = a.present(o, i);
            // b may have a smaller grid, hence has before present; what b holds outside a's grid
            // is ignored.
            const bool inB = b.has(o, i) && b.present(o, i);
            if (inA && inB)
                maps[o][i] = a.maps[o][i] + b.maps[o][i];
            else if (inA || inB)
                maps[o][i] = inA ? a.maps[o][i] : b.maps[o][i];
            maps[o][i].normalize();
        }
    }
    const bool extraA = a.extraDomainMap.getNnz() > 0;
    const bool extraB = b.extraDomainMap.getNnz() > 0;
    if (extraA && extraB)
        extraDomainMap = a.extraDomainMap + b.extraDomainMap;
    else if (extraA || extraB)
        extraDomainMap = extraA ? a.extraDomainMap : b.extraDomainMap;
}

// a and b share their inputs, the common ancestor: p times q transposed has a's outputs as rows
// and b's outputs as columns. Only diagonal results are formed, summed over the input dimensions
// k.
void GeomAssoc::composeAncestorMaps(const GeomAssoc& a, const GeomAssoc& b, bool withExtra)
{
    const int sA = a.numOut() - 1;
    const int tA = a.numIn() - 1;
    resizeTo(sA + 1, sA + 1);
    for (int d = 0; d <= sA; ++d) {
        if (a.at(d, d).getN() != b.at(d, d).getN())
            continue;
        bool any = false;
        for (int k = 0; k <= tA; ++k) {
            if (!a.present(d, k) || !b.has(d, k) || !b.present(d, k))
                continue;
            const Sparse p = a.getAssocMap(d, k, withExtra);
            const Sparse q = b.getAssocMap(d, k, withExtra);
            if (d == sA && k == tA) {
                // Expected fill of the product: entries per column of p times those of q.
                const auto perColumn = [](const Sparse& m) {
                    return m.getN() == 0 ? 0.0 : static_cast<double>(m.getNnz()) / static_cast<double>(m.getN());
                };
                const double fill = perColumn(p) * perColumn(q);
                // 200 entries per column of p and 100 of q predict 20000; with at most 1000 rows
                // that is above both 10000 and 10 * 1000, so the product is skipped. If nothing
                // was summed yet, the place still gets an empty matrix of the product's shape.
                if (fill > 10000 && fill > 10.0 * static_cast<double>(std::max(p.getM(), q.getM()))) {
                    if (!any)
                        maps[d][d].zeros(p.getM(), q.getM());
                    continue;
                }
            }
            accumulate(maps[d][d], any, p * vnarray::transpose(q, 2));
        }
    }
}

void GeomAssoc::add(const GeomAssoc& other)
{
    for (int o = 0; o < numOut(); ++o) {
        for (int i = 0; i < numIn(); ++i) {
            if (!other.has(o, i) || !other.present(o, i))
                continue;
            maps[o][i] = present(o, i) ? maps[o][i] + other.maps[o][i] : other.maps[o][i];
        }
    }
    if (other.extraDomainMap.getNnz() > 0)
        extraDomainMap = extraDomainMap.getNnz() > 0 ? extraDomainMap + other.extraDomainMap : other.extraDomainMap;
}

void GeomAssoc::swapOutEntities(int d, const Vector& signs)
{
    geomassocFailures.require(d >= 0 && d < numOut(), __LINE__);
    for (int i = 0; i < numIn(); ++i)
        if (present(d, i))
            maps[d][i].scaleRows(signs);
}

void GeomAssoc::appendExtraDomainMap()
{
    if (extraDomainMap.getNnz() == 0 || maps.empty() || maps.back().empty())
        return;
    Sparse& domains = maps.back().back();
    // extraDomainMap is emptied after the addition, so a second call adds nothing twice.
    domains = domains + extraDomainMap;
    extraDomainMap.clear();
}

std::shared_ptr<GeomAssoc> GeomAssoc::addMany(const std::vector<std::shared_ptr<GeomAssoc>>& list)
{
    geomassocFailures.require(!list.empty(), __LINE__);
    // The first round tests list.front() itself for null before its sizes are read.
    for (const auto& g : list)
        geomassocFailures.require(g != nullptr && g->numOut() >= list.front()->numOut() && g->numIn() >= list.front()->numIn(),
                __LINE__);
    const GeomAssoc& first = *list.front();
    auto result = std::make_shared<GeomAssoc>(-1);
    result->resizeTo(first.numOut(), first.numIn());
    std::vector<Sparse> terms;
    // No term leaves the place empty and a single one is copied, so vnarray::addMany runs only for
    // two or more. terms is shared between the places and must be cleared before each gathering.
    const auto combine = [&terms](Sparse& into) {
        if (terms.size() == 1)
            into = terms.front();
        else if (terms.size() > 1)
            into = vnarray::addMany(terms);
    };
    for (int o = 0; o < first.numOut(); ++o) {
        for (int i = 0; i < first.numIn(); ++i) {
            terms.clear();
            for (const auto& g : list)
                if (g->present(o, i))
                    terms.push_back(g->maps[o][i]);
            combine(result->maps[o][i]);
        }
    }
    terms.clear();
    for (const auto& g : list)
        if (g->extraDomainMap.getNnz() > 0)
            terms.push_back(g->extraDomainMap);
    combine(result->extraDomainMap);
    return result;
}

}  // namespace vngeom
