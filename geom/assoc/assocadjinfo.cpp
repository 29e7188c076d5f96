/*
 * Holds the adjacency of a geometry apart from the geometry itself: entity counts, the regions on
 * both sides of each boundary, edge ends, the faces at each edge, and part numbers. The data comes
 * from a Geom, from a bare edge table or from a stream, whose counts and side numbers are checked
 * while reading. serialize and the stream constructor must keep the same field order. Boundary
 * part numbers are stored as runs closed by an end marker, and getPartIDs expands them and passes
 * them on to the regions.
 */
#include "tqgeom/assocadjinfo.h"

#include "assocfailures.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom3.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

using vngeom::assoc_detail::assocadjinfoFailures;

// Space dimensions 0 to 3.
constexpr int ASSOCADJINFO_MAX_DIMENSIONS = 4;

// Since negative counts are refused, callers can convert the result to size_t without a huge value
// appearing.
int readCount(ISerialStream& in)
{
    int n;
    in >> n;
    if (n < 0)
        assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
    return n;
}

// count items of at least intsPerItem ints each, read by readOne into a fresh element; room is
// reserved only for a count the stream vouches for, otherwise memory follows the data read.
template <typename Sequence, typename ReadOne>
void readEach(ISerialStream& in, Sequence& values, int count, int intsPerItem, ReadOne readOne)
{
    values.clear();
    if (in.checkAvailable(static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(intsPerItem), sizeof(int)))
        values.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        values.emplace_back();
        readOne(values.back());
    }
}

void readPair(ISerialStream& in, std::pair<int, int>& p) { in >> p.first >> p.second; }

// Two rows and the given column count, then the entries in storage order.
void readTable(ISerialStream& in, Array<int, 2>& table, int columns)
{
    const int rows = readCount(in);
    const int cols = readCount(in);
    // The column count must match the entity count read earlier, and the last test keeps 2 * cols
    // below from overflowing an int.
    if (rows != 2 || cols != columns || cols > INT_MAX / 2)
        assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
    std::vector<int> entries;
    readEach(in, entries, 2 * cols, 1, [&in](int& v) { in >> v; });
    // The table gets its size only after all entries have been read, so a large count alone does
    // not allocate it.
    table.resize(2, static_cast<std::size_t>(cols));
    std::copy(entries.begin(), entries.end(), table.data());
}

void writeTable(OSerialStream& out, const Array<int, 2>& table)
{
    out << static_cast<unsigned int>(table.dim(0)) << static_cast<unsigned int>(table.dim(1));
    out.writeIntArray(table.data(), table.numel());
}

}  // namespace

AssocAdjInfo::AssocAdjInfo(const Geom& g)
{
    g.getNEnt(nEnt);
    nFiniteVoids = g.getNumFiniteVoids();
    g.getUpDownExt(upDownExt);
    g.getEdgVtx(edgVtx);
    // nEnt is indexed by entity dimension from 0 to sdim, so its last element is the number of
    // domains.
    const int sdim = static_cast<int>(nEnt.size()) - 1;
    if (sdim == 3)
        geom3_cast(g).getEdgFac(edgFac);
    std::vector<int> parts;
    g.getEntityPartID(sdim - 1, parts);
    // Neighbouring boundaries of the same part share one run of first index and part: parts 1, 1,
    // 2 give {0,1}, {2,2} and the end marker {3,-1}.
    int previous = -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] != previous)
            bndPartRuns.emplace_back(static_cast<int>(i), parts[i]);
        previous = parts[i];
    }
    bndPartRuns.emplace_back(static_cast<int>(parts.size()), -1);
}

// A 2D geometry with edges but no domains, all edges in part 0. upDownExt still needs one column
// per edge, because getPartIDs takes the number of boundaries from it.
AssocAdjInfo::AssocAdjInfo(int nVtx, const Array<int, 2>& edgeVertices)
    : nEnt{nVtx, static_cast<int>(edgeVertices.dim(1)), 0}, edgVtx(edgeVertices),
      bndPartRuns{{0, 0}, {static_cast<int>(edgeVertices.dim(1)), -1}}
{
    upDownExt.resize(2, edgeVertices.dim(1));
}

AssocAdjInfo::AssocAdjInfo(ISerialStream& in, int version)
{
    const int nDims = readCount(in);
    if (nDims == 0 || nDims > ASSOCADJINFO_MAX_DIMENSIONS)
        assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
    nEnt.resize(static_cast<std::size_t>(nDims));
    for (int& n : nEnt) {
        in >> n;
        if (n < 0)
            assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
    }
    // Older streams carry no void count, so the field must not be read from them. serialize always
    // writes it, and its output therefore has to be read back with version 5 or later.
    if (version >= 5)
        nFiniteVoids = readCount(in);
    const int sdim = nDims - 1;
    const int nBnd = sdim >= 1 ? nEnt[sdim - 1] : 0;
    // In 2D both counts are nEnt[1]. In 3D the boundaries are the faces, nEnt[2], and in 1D they
    // are the points, nEnt[0].
    const int nEdg = sdim >= 1 ? nEnt[1] : 0;
    // Every domain and finite void is named by a side of a boundary entity; a point geometry
    // has at most its one point.
    const std::int64_t regions = static_cast<std::int64_t>(nEnt[sdim]) + nFiniteVoids;
    // Three boundaries have six sides and so allow at most six regions. This also limits the
    // vector getPartIDs sizes by the region count; 64-bit arithmetic keeps the sum and the product
    // from overflowing.
    if (regions > (sdim >= 1 ? 2 * static_cast<std::int64_t>(nBnd) : 1))
        assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
    readTable(in, upDownExt, nBnd);
    // A side is a domain from 1 to nEnt[sdim], 0, or a finite void from -1 down to -nFiniteVoids.
    // getPartIDs uses these numbers as indexes.
    for (std::size_t k = 0; k < upDownExt.numel(); ++k)
        if (upDownExt.data()[k] < -nFiniteVoids || upDownExt.data()[k] > nEnt[sdim])
            assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
    readTable(in, edgVtx, nEdg);

    const int nEdgFac = readCount(in);
    if (nEdgFac != 0 && nEdgFac != nEdg)
        assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
    readEach(in, edgFac, nEdgFac, 1, [&in](vnvec::SmallSet<std::pair<int, int>, 4>& faces) {
        const int n = readCount(in);
        for (int k = 0; k < n; ++k) {
            std::pair<int, int> p;
            readPair(in, p);
            faces.push_back(p);
        }
    });

    readEach(in, bndPartRuns, readCount(in), 2, [&in](std::pair<int, int>& run) { readPair(in, run); });
    // The end marker must be last, since it closes the final run. The starts of the other runs are
    // not compared with nBnd here; getPartIDs clamps them.
    if (bndPartRuns.empty() || bndPartRuns.back() != std::pair<int, int>(nBnd, -1))
        assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
}

void AssocAdjInfo::serialize(OSerialStream& out) const
{
    out.writeComment("Adjacency info");
    out << nEnt << nFiniteVoids;
    writeTable(out, upDownExt);
    writeTable(out, edgVtx);
    out << static_cast<unsigned int>(edgFac.size());
    for (const auto& faces : edgFac) {
        out << static_cast<unsigned int>(faces.size());
        for (const auto& [face, side] : faces)
            out << face << side;
    }
    out << static_cast<unsigned int>(bndPartRuns.size());
    for (const auto& [first, part] : bndPartRuns)
        out << first << part;
    out.writeComment("");
}

void AssocAdjInfo::getPartIDs(std::vector<int>& domParts, std::vector<int>& bndParts) const
{
    const int nBnd = static_cast<int>(upDownExt.dim(1));
    bndParts.resize(static_cast<std::size_t>(nBnd));
    for (std::size_t k = 1; k < bndPartRuns.size(); ++k) {
        // Clamping keeps the writes inside bndParts whatever the run starts are, and a run that
        // ends before it starts fills nothing.
        const int first = std::max(bndPartRuns[k - 1].first, 0);
        const int last = std::min(bndPartRuns[k].first, nBnd);
        for (int j = first; j < last; ++j)
            bndParts[j] = bndPartRuns[k - 1].second;
    }
    const int nDom = nEnt.empty() ? 0 : nEnt.back();
    // Region d is stored at nFiniteVoids + d. With one void and two domains there are four slots:
    // void -1 at 0, region 0 at 1, and the domains at 2 and 3.
    domParts.resize(static_cast<std::size_t>(nDom) + static_cast<std::size_t>(nFiniteVoids) + 1);
    for (int j = 0; j < nBnd; ++j) {
        for (int side = 0; side < 2; ++side) {
            const int d = upDownExt(side, j);
            if (d == 0)
                continue;
            // Checked again because only the stream constructor checks the range of the sides.
            if (d < -nFiniteVoids || d > nDom)
                assocadjinfoFailures.fail(__LINE__, "Internal_geometry_error");
            // A region with several boundaries keeps the part of the highest-numbered one. The
            // slot of region 0 is never written, so it is 0 only if domParts came in empty.
            domParts[nFiniteVoids + d] = bndParts[j];
        }
    }
}
