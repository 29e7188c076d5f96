/*
 * Builds GeomAssoc maps and moves them to and from flat integer arrays. A map is a grid of sparse
 * matrices, maps[o][i], with output entities of dimension o as rows and input entities of
 * dimension i as columns; the sign of an entry carries orientation. At the highest dimension, row
 * 0 and column 0 stand for the exterior, and extraDomainMap holds further domain relations in the
 * same shape. Reading goes through RecordReader, which advances the caller's iterator, and ends
 * with shape checks over the whole map; writeMatrix produces the same record layout.
 */
#include "tqgeom/geomassoc.h"

#include "assocfailures.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <vector>

namespace vngeom {

using assoc_detail::geomassocFailures;

using assoc_detail::fromTriplets;

namespace {

// A geometry has at most four dimensions.
constexpr int GEOMASSOC_MAX_DIMENSIONS = 4;
// Entities of one geometry object, all dimensions together: more than any object holds, few
// enough that the matrices of a map with that many rows can be transposed.
constexpr int MAX_ENTITIES = 1 << 24;

// Reads the integers of one record, refusing data that ends early or counts that cannot fit
// in what follows, before anything is built from them.
class RecordReader {
public:
    // it_ is a reference, so reading here moves the caller's position and records can follow one
    // another in a single array.
    RecordReader(const std::vector<int>& data, GeomAssoc::iterator& it) : it_(it), end_(data.end()) {}

    int next()
    {
        if (it_ == end_)
            damaged(__LINE__);
        return *it_++;
    }

    // A count of items each needing at least perItem integers of what is left.
    int count(std::int64_t perItem)
    {
        const int n = next();
        // perItem is 64 bits wide, so the product cannot overflow: n = 2000000000 with perItem 2
        // is compared as 4000000000.
        if (n < 0 || n * perItem > end_ - it_)
            damaged(__LINE__);
        return n;
    }

    // A count of dimensions: a geometry has at most four.
    int dimensions()
    {
        const int n = next();
        if (n < 0 || n > GEOMASSOC_MAX_DIMENSIONS)
            damaged(__LINE__);
        return n;
    }

    // M, N, the skipped entry count, then per column its entries (row, and the value when
    // withValues, else 1).
    Sparse matrix(bool withValues)
    {
        // Example without values: 3 2 2 1 0 1 2 is a 3 x 2 matrix whose column 0 has an entry in
        // row 0 and column 1 one in row 2. The third integer is passed over; the column counts
        // decide how many entries are read.
        const int m = next();
        const int n = next();
        next();
        // A column needs at least its own count, so n is bounded by what is left. Rows without
        // entries take no space in the record, so m needs a fixed limit instead.
        if (m < 0 || m > MAX_ENTITIES || n < 0 || n > end_ - it_)
            damaged(__LINE__);
        rows_.clear();
        cols_.clear();
        values_.clear();
        for (int c = 0; c < n; ++c) {
            const int k = count(withValues ? 2 : 1);
            for (int e = 0; e < k; ++e) {
                const int row = next();
                if (row < 0 || row >= m)
                    damaged(__LINE__);
                rows_.push_back(static_cast<unsigned long>(row));
                cols_.push_back(static_cast<unsigned long>(c));
                values_.push_back(withValues ? next() : 1.0);
            }
        }
        return fromTriplets(rows_, cols_, values_, m, n);
    }

    [[noreturn]] static void damaged(int line) { geomassocFailures.fail(line, "Internal_geometry_error"); }

private:

    GeomAssoc::iterator& it_;
    GeomAssoc::iterator end_;
    std::vector<unsigned long> rows_;
    std::vector<unsigned long> cols_;
    std::vector<double> values_;
};

// Whether the matrices of each output dimension share their row count and those of each input
// dimension their column count. An off-diagonal 0 x 0 matrix is one never set; a diagonal one
// counts.
bool shapesFit(const std::vector<std::vector<Sparse>>& maps)
{
    const std::size_t nOut = maps.size();
    const std::size_t nIn = maps.empty() ? 0 : maps.front().size();
    // A 0 x 0 diagonal matrix counts, so it clashes with a 4 x 2 matrix elsewhere in its grid row:
    // 0 rows against 4.
    const auto counts = [](const Sparse& m, std::size_t o, std::size_t i) {
        return o == i || m.getM() > 0 || m.getN() > 0;
    };
    for (std::size_t o = 0; o < nOut; ++o) {
        for (std::size_t i = 0; i < nIn; ++i) {
            const Sparse& m = maps[o][i];
            if (!counts(m, o, i))
                continue;
            for (std::size_t k = 0; k < nIn; ++k)
                if (counts(maps[o][k], o, k) && maps[o][k].getM() != m.getM())
                    return false;
            for (std::size_t k = 0; k < nOut; ++k)
                if (counts(maps[k][i], k, i) && maps[k][i].getN() != m.getN())
                    return false;
        }
    }
    return true;
}

// The output entities a map declares: the rows of every output dimension, once each. The
// shapes fit, so a row's matrices that count share their row count and the others have none.
std::int64_t declaredOutputEntities(const std::vector<std::vector<Sparse>>& maps)
{
    std::int64_t total = 0;
    for (const std::vector<Sparse>& row : maps) {
        // The maximum finds the shared count whichever matrix of the row is set; a sum would count
        // the same entities once per input dimension.
        std::uint64_t rows = 0;
        for (const Sparse& m : row)
            rows = std::max(rows, m.getM());
        total += static_cast<std::int64_t>(rows);
    }
    return total;
}

// The extra map is unset or shaped like the domain map.
bool extraFits(const std::vector<std::vector<Sparse>>& maps, const Sparse& extra)
{
    if (extra.getM() == 0 && extra.getN() == 0)
        return true;
    // The domain matrix sits at column maps.size() - 1, so a grid with fewer input than output
    // dimensions has none and cannot carry an extra map.
    if (maps.empty() || maps.size() > maps.front().size())
        return false;
    const Sparse& domains = maps.back()[maps.size() - 1];
    return domains.getM() == extra.getM() && domains.getN() == extra.getN();
}

int truncated(double value)
{
    // Clamping comes first because converting a double outside the int range is undefined; the
    // cast then cuts toward zero, 2.9 to 2.
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

void writeMatrix(const Sparse& matrix, bool withValues, std::vector<int>& out)
{
    // finalize runs on a copy, so the matrix passed in is left alone; the data pointers are taken
    // from that copy afterwards.
    Sparse s = matrix;
    s.finalize();
    const std::uint64_t* rows = s.rowIndexData();
    const double* values = s.realData();
    out.push_back(static_cast<int>(s.getM()));
    out.push_back(static_cast<int>(s.getN()));
    out.push_back(static_cast<int>(s.getNnz()));
    // Every column has its count; the columns without entries count 0.
    std::uint64_t written = 0;
    // c - written is the run of empty columns just passed. With 4 columns and entries only in
    // column 2, two zeros go before its count, written becomes 3, and the insert after the loop
    // adds one more zero. Columns must come in ascending order, or the unsigned difference would
    // wrap.
    s.forEachColumn([&](std::uint64_t c, std::uint64_t first, std::uint64_t last) {
        out.insert(out.end(), c - written, 0);
        out.push_back(static_cast<int>(last - first));
        for (std::uint64_t k = first; k < last; ++k) {
            out.push_back(static_cast<int>(rows[k]));
            if (withValues)
                out.push_back(truncated(values[k]));
        }
        written = c + 1;
    });
    out.insert(out.end(), s.getN() - written, 0);
}

// The n by n identity given as its compressed columns (what Sparse::identity builds, without
// sorting n triplets first).
Sparse geomassocIdentity(std::uint64_t n)
{
    // For n = 3 the offsets are 0 1 2 3 and the rows 0 1 2, one entry per column. n = 0 still
    // needs the single offset 0.
    std::vector<std::uint64_t> offsets(n + 1), rows(n);
    std::iota(offsets.begin(), offsets.end(), std::uint64_t{0});
    std::iota(rows.begin(), rows.end(), std::uint64_t{0});
    Sparse identity;
    identity.setCsc(n, n, offsets, rows, std::vector<double>(n, 1.0));
    return identity;
}

}  // namespace

// sdim = 3 gives a 4 x 4 grid of empty matrices; -1 gives no dimensions, the start for maps that
// are sized later.
GeomAssoc::GeomAssoc(int sdim) { resizeTo(sdim + 1, sdim + 1); }

GeomAssoc::GeomAssoc(const std::vector<std::vector<std::pair<int, int>>*>& pairs, const std::vector<int>& nIn,
                     const std::vector<int>& nOut)
    : GeomAssoc(static_cast<int>(pairs.size()) - 1)
{
    geomassocFailures.require(nIn.size() >= pairs.size() && nOut.size() >= pairs.size(), __LINE__);
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;
    for (std::size_t d = 0; d < pairs.size(); ++d) {
        geomassocFailures.require(pairs[d] != nullptr, __LINE__);
        rows.clear();
        cols.clear();
        values.clear();
        // Here the label gives the row and the sign, and the pair's first member the column;
        // setAssocMapFromLabels reads labels the other way round, as columns, with the list
        // position as row.
        for (const auto& [column, label] : *pairs[d]) {
            rows.push_back(static_cast<unsigned long>(GeomAssoc::decode(label)));
            cols.push_back(static_cast<unsigned long>(column));
            values.push_back(GeomAssoc::signOf(label));
        }
        maps[d][d] = fromTriplets(rows, cols, values, nOut[d], nIn[d]);
    }
}

// For an array that holds one map and nothing else; leftover integers are refused. The overload
// with an iterator leaves it behind the record instead, for callers that read on.
GeomAssoc::GeomAssoc(int version, const std::vector<int>& data) : GeomAssoc(-1)
{
    iterator it = data.begin();
    fromSerialization(version, data, it);
    if (it != data.end())
        geomassocFailures.fail(__LINE__, "Internal_geometry_error");
}

GeomAssoc::GeomAssoc(int version, const std::vector<int>& data, iterator& it) : GeomAssoc(-1)
{
    fromSerialization(version, data, it);
}

Sparse& GeomAssoc::at(int o, int i)
{
    geomassocFailures.require(has(o, i), __LINE__);
    return maps[o][i];
}

const Sparse& GeomAssoc::at(int o, int i) const
{
    geomassocFailures.require(has(o, i), __LINE__);
    return maps[o][i];
}

// Matrices inside the new bounds keep their contents; added places are empty.
void GeomAssoc::resizeTo(int nOut, int nIn)
{
    maps.resize(nOut);
    for (std::vector<Sparse>& row : maps)
        row.resize(nIn);
}

void GeomAssoc::setAssocMapFromLabels(int d, const std::vector<int>& labels, int nIn, int nOut)
{
    std::vector<unsigned long> rows(labels.size()), cols(labels.size());
    std::vector<double> values(labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
        rows[k] = k;
        cols[k] = static_cast<unsigned long>(GeomAssoc::decode(labels[k]));
        values[k] = GeomAssoc::signOf(labels[k]);
    }
    at(d, d) = fromTriplets(rows, cols, values, nOut, nIn);
}

void GeomAssoc::setAssocMapFromLabels(int d, const std::vector<int>& labels, int nIn)
{
    setAssocMapFromLabels(d, labels, nIn, static_cast<int>(labels.size()));
}

// image[k] is the output of input entity k, negative for none: {2, -1, 0} with nOut = 3 puts ones
// at (2, 0) and (0, 2) and leaves column 1 empty.
void GeomAssoc::setAssocMap(int d, const std::vector<int>& image, int nOut)
{
    std::vector<unsigned long> rows, cols;
    for (std::size_t k = 0; k < image.size(); ++k) {
        if (image[k] >= 0) {
            rows.push_back(static_cast<unsigned long>(image[k]));
            cols.push_back(k);
        }
    }
    at(d, d) = fromTriplets(rows, cols, std::vector<double>(rows.size(), 1.0), nOut, static_cast<int>(image.size()));
}

// The first offset labels are left out and the rest are numbered from column 0. A negative label
// goes to row 0: {9, 1, -1, 2} with offset 1 and nOutDom 3 gives rows 1, 0, 2. nOutDom counts row
// 0 too, so a label of 3 would fail.
void GeomAssoc::setDomainAssocMap(const std::vector<int>& labels, int nOutDom, int offset)
{
    const int s = numOut() - 1;
    geomassocFailures.require(offset >= 0 && static_cast<std::size_t>(offset) <= labels.size(), __LINE__);
    const std::size_t n = labels.size() - static_cast<std::size_t>(offset);
    std::vector<unsigned long> rows(n), cols(n);
    for (std::size_t c = 0; c < n; ++c) {
        const int label = labels[offset + c];
        if (label >= nOutDom)
            geomassocFailures.fail(__LINE__, "Internal_error_geometry_decomposition");
        rows[c] = label < 0 ? 0 : static_cast<unsigned long>(label);
        cols[c] = c;
    }
    at(s, s) = fromTriplets(rows, cols, std::vector<double>(n, 1.0), nOutDom, static_cast<int>(n));
}

void GeomAssoc::setAssocMapFromTriplet(int o, int i, const std::vector<unsigned long>& rows,
                                       const std::vector<unsigned long>& cols, const std::vector<double>& values,
                                       int m, int n)
{
    at(o, i) = fromTriplets(rows, cols, values, m, n);
}

std::shared_ptr<GeomAssoc> GeomAssoc::createIdentity(const std::vector<int>& nEnt, bool reverseBoundary)
{
    const int sdim = static_cast<int>(nEnt.size()) - 1;
    auto result = std::make_shared<GeomAssoc>(sdim);
    for (int d = 0; d <= sdim; ++d) {
        // The highest dimension has one entity more, for the exterior: nEnt {4, 4, 1} gives
        // identities of size 4, 4 and 2.
        const int n = nEnt[d] + (d == sdim ? 1 : 0);
        geomassocFailures.require(n >= 0, __LINE__);
        result->maps[d][d] = geomassocIdentity(static_cast<std::uint64_t>(n));
    }
    if (reverseBoundary && sdim >= 2)
        result->maps[sdim - 1][sdim - 1].scale(-1.0);
    return result;
}

std::shared_ptr<GeomAssoc> GeomAssoc::createGenIdentity(const std::vector<int>& nIn, const std::vector<int>& nOut)
{
    const int sdim = static_cast<int>(nIn.size()) - 1;
    geomassocFailures.require(nOut.size() >= nIn.size(), __LINE__);
    auto result = std::make_shared<GeomAssoc>(sdim);
    for (int d = 0; d <= sdim; ++d) {
        const int t = d == sdim ? 1 : 0;
        geomassocFailures.require(nOut[d] + t >= 0 && nIn[d] + t >= 0, __LINE__);
        result->maps[d][d] = Sparse::eye(static_cast<std::uint64_t>(nOut[d] + t), static_cast<std::uint64_t>(nIn[d] + t));
    }
    return result;
}

// Overwrites the object that target points to, not the pointer, so other holders of that object
// see the new contents.
void GeomAssoc::duplicate(std::shared_ptr<GeomAssoc>& target) const
{
    geomassocFailures.require(target != nullptr, __LINE__);
    target->maps = maps;
    target->extraDomainMap = extraDomainMap;
}

std::ostream& GeomAssoc::toStream(std::ostream& out) const
{
    for (int o = 0; o < numOut(); ++o) {
        for (int i = 0; i < numIn(); ++i) {
            if (o == i || maps[o][i].getNnz() > 0)
                out << "Assoc map for dimensions (" << o << "," << i << "):\n" << maps[o][i] << "\n";
        }
    }
    if (extraDomainMap.getNnz() > 0)
        out << "Extra domain map:\n" << extraDomainMap << "\n";
    return out;
}

std::ostream& GeomAssoc::sizeToStream(std::ostream& out) const
{
    for (int d = 0; d < std::min(numOut(), numIn()); ++d) {
        if (d > 0)
            out << " ";
        out << maps[d][d].getM() << "x" << maps[d][d].getN();
    }
    return out;
}

// Appends to out. From version 3 on the record holds its version, the grid sizes and the whole
// grid; below that only the diagonal is written, which needs a square grid. Values, and with them
// signs, are kept from version 1 on, extraDomainMap from version 2 on.
void GeomAssoc::getSerialization(int version, std::vector<int>& out) const
{
    if (version < 0 || version > VERSION)
        geomassocFailures.fail(__LINE__, "Incompatible_native_file_version");
    const bool withValues = version >= 1;
    if (version >= 3) {
        out.push_back(version);
        out.push_back(numOut());
        // Without output dimensions there is no row to measure, so the input count is left out;
        // fromSerialization makes the same test.
        if (numOut() >= 1)
            out.push_back(numIn());
        for (const std::vector<Sparse>& row : maps)
            for (const Sparse& m : row)
                writeMatrix(m, withValues, out);
    } else {
        geomassocFailures.require(numIn() == numOut(), __LINE__);
        out.push_back(numOut());
        for (int d = 0; d < numOut(); ++d)
            writeMatrix(maps[d][d], withValues, out);
    }
    if (version >= 2)
        writeMatrix(extraDomainMap, withValues, out);
}

void GeomAssoc::fromSerialization(int version, const std::vector<int>& data, iterator& it)
{
    if (version < 0 || version > VERSION)
        geomassocFailures.fail(__LINE__, "Incompatible_native_file_version");
    RecordReader in(data, it);
    if (version >= 3) {
        // The record states its own version, which then replaces the argument; a number below 3
        // would belong to a layout without this field.
        const int stored = in.next();
        if (stored < 3)
            geomassocFailures.fail(__LINE__, "TOLVEX_assertion_failure");
        version = stored;
    }
    // Every matrix record holds at least its three counts.
    constexpr std::int64_t matrixInts = 3;
    if (version >= 3) {
        const int nOut = in.dimensions();
        const int nIn = nOut >= 1 ? in.dimensions() : 0;
        // The reader has already moved it past the counts, so the difference is what is left for
        // the matrices: a 4 x 4 grid needs at least 48 integers.
        if (static_cast<std::int64_t>(nOut) * nIn * matrixInts > static_cast<std::int64_t>(data.end() - it))
            geomassocFailures.fail(__LINE__, "Internal_geometry_error");
        maps.assign(nOut, std::vector<Sparse>(nIn));
        for (std::vector<Sparse>& row : maps)
            for (Sparse& m : row)
                m = in.matrix(true);
    } else {
        const int nOut = in.dimensions();
        if (static_cast<std::int64_t>(nOut) * matrixInts > static_cast<std::int64_t>(data.end() - it))
            geomassocFailures.fail(__LINE__, "Internal_geometry_error");
        maps.assign(nOut, std::vector<Sparse>(nOut));
        for (int d = 0; d < nOut; ++d)
            maps[d][d] = in.matrix(version >= 1);
    }
    extraDomainMap = version >= 2 ? in.matrix(true) : Sparse();
    // These rules span several matrices, so they can be tested only once all are read.
    if (!shapesFit(maps) || !extraFits(maps, extraDomainMap) || declaredOutputEntities(maps) > MAX_ENTITIES)
        RecordReader::damaged(__LINE__);
}

}  // namespace vngeom
