/*
 * Turns a part that was combined from a cutter (history parent 0) and a solid (parent 1) into a 2D
 * part showing the solid's cross section. Adjacency matrices and history maps tell what lies on
 * the cut; the rest is deleted from this part, the remaining faces become a 2D part, and what
 * belongs to the cutter alone is dropped there. The maps are sparse matrices with a row per entity
 * after a step and a column per entity before it, so a product chains two steps. Flags in the old
 * numbering have to be taken before the deletion renumbers the part.
 */
#include "tqgeom/geom3part.h"

#include "tqarray/sparse.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom2part.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* geom3partsectionSource = "geom3part";

using Geom3partsectionFlags = std::vector<int>;

[[noreturn]] void geom3partsectionAssertionFailure(int line)
{
    throw vnbase::Exception(geom3partsectionSource, line, "TOLVEX_assertion_failure");
}

// Block d to d of a map that has it.
const Sparse& geom3partsectionBlock(const vngeom::GeomAssoc& map, int d)
{
    // The maps are indexed by dimension twice, and both sizes are checked because an absent level
    // would otherwise be read out of bounds.
    if (static_cast<int>(map.maps.size()) <= d || static_cast<int>(map.maps[d].size()) <= d)
        geom3partsectionAssertionFailure(__LINE__);
    return map.maps[d][d];
}

// Parent map k of the object's history.
std::shared_ptr<vngeom::GeomAssoc> geom3partsectionParent(const Geom& g, int k)
{
    const std::shared_ptr<AssocHistory> history = g.getAssocHistory();
    if (!history)
        geom3partsectionAssertionFailure(__LINE__);
    return history->getParentMap(k);
}

// Flags as numbers, so that multiplying a matrix by them sums the entries of the flagged columns
// in each row.
Vector geom3partsectionVector(const Geom3partsectionFlags& flags)
{
    Vector v(flags.size(), false);
    for (std::size_t k = 0; k < flags.size(); ++k)
        v.getdArr()[k] = flags[k];
    return v;
}

// 1 where the value is not 0.0 (NaN included), else 0.
Geom3partsectionFlags geom3partsectionNonzero(const Vector& values)
{
    Geom3partsectionFlags flags(values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        flags[k] = values.getdArr()[k] != 0.0;
    return flags;
}

// The indices whose flag is 0, increasing.
std::vector<int> geom3partsectionUnflagged(const Geom3partsectionFlags& flags)
{
    std::vector<int> out;
    for (std::size_t k = 0; k < flags.size(); ++k)
        if (!flags[k])
            out.push_back(static_cast<int>(k));
    return out;
}

// Per flagged column of the deletion map, the one row it holds.
std::vector<int> geom3partsectionNewIndices(const Sparse& deletion, const Geom3partsectionFlags& flags)
{
    std::vector<int> out;
    const std::uint64_t* start = deletion.colStartData();
    const std::uint64_t* rows = deletion.rowIndexData();
    for (std::size_t k = 0; k < flags.size(); ++k) {
        if (!flags[k])
            continue;
        // Column k holds the entries from start[k] up to start[k + 1]: with 4 and 5 there is one,
        // at rows[4]. No entry means that the entity did not survive, several that it has more
        // than one successor; neither gives a single new number, so both end in the assertion.
        if (k >= deletion.getN() || start[k + 1] - start[k] != 1)
            geom3partsectionAssertionFailure(__LINE__);
        out.push_back(static_cast<int>(rows[start[k]]));
    }
    return out;
}

// Deletes the edges and domains of the 2D part, keeping what is adjacent to them, and canonizes
// it; the map from the part before to the part after.
std::shared_ptr<vngeom::GeomAssoc> geom3partsectionDropped(Geom& section, const std::vector<int>& edges,
                                                          const std::vector<int>& domains)
{
    vnbase::Prop opts, out, none;
    opts.setVectorInt("edge", edges);
    opts.setVectorInt("subdomain", domains);
    opts.setInt("deladjent", 0);
    section.del(opts, out);
    // Has to be read between the two calls, because after canonize parent 0 is the map of that
    // step.
    const std::shared_ptr<vngeom::GeomAssoc> deletion = geom3partsectionParent(section, 0);
    section.canonize(none);
    auto composed = std::make_shared<vngeom::GeomAssoc>(2);
    // The later step comes first, as in a matrix product: the columns of the canonizing map are
    // the rows of the deletion map.
    composed->composeAssoc(*geom3partsectionParent(section, 0), *deletion);
    return composed;
}

}  // namespace

// The call changes this part, which is left with the cut faces and their edges and vertices. The
// history of the returned part has two parents: map 0 leads to solid entities of the same
// dimension, map 1 to those one dimension higher.
std::shared_ptr<Geom> Geom3Part::extractCrossSection(vnbase::Prop& options)
{
    const std::shared_ptr<vngeom::GeomAssoc> cutter = geom3partsectionParent(*this, 0);
    const std::shared_ptr<vngeom::GeomAssoc> solid = geom3partsectionParent(*this, 1);
    vnbase::Prop adjacency;
    // The pairs are read downwards, (0,1), (1,2), (2,3) and (0,2), and the matrices come back in
    // that order.
    adjSparse({{0, 1, 2, 0}, {1, 2, 3, 2}}, adjacency);
    const auto adj = adjacency.get<std::shared_ptr<std::vector<Sparse>>>("adj");
    Sparse a01 = adj->at(0), a12 = adj->at(1), a23 = adj->at(2), a02 = adj->at(3);

    vngeom::GeomAssoc same(2);
    for (int d = 0; d <= 2; ++d)
        same.maps[d][d] = geom3partsectionBlock(*solid, d);
    const Geom3partsectionFlags edgeFromCutter = geom3partsectionBlock(*cutter, 1).rowFlags();
    Geom3partsectionFlags faceFromCutter = geom3partsectionBlock(*cutter, 2).rowFlags();

    const Vector cutterFaces = geom3partsectionVector(faceFromCutter);
    const Vector vertexCount = a02.elabs() * cutterFaces;
    // Absolute values, since opposite signs cancel: an edge between two cutter faces with entries
    // +1 and -1 would sum to 0 and look untouched, but sums to 2 this way.
    const Geom3partsectionFlags touchesCutter = geom3partsectionNonzero(Sparse::elabs(a12) * cutterFaces);

    // A section vertex can stem from a solid edge that the cut pierces, an edge from a solid face
    // and a face from a solid domain. Edges and faces lying in the cut itself are cleared first,
    // so that they do not pass for pierced ones.
    vngeom::GeomAssoc higher(2);
    higher.maps[0][0] = a01.clearColumns(touchesCutter) * geom3partsectionBlock(*solid, 1);
    higher.maps[1][1] = a12.clearColumns(faceFromCutter) * geom3partsectionBlock(*solid, 2);
    higher.maps[2][2] = a23 * geom3partsectionBlock(*solid, 3);

    vnbase::Prop reduction, discarded;
    std::vector<int> points;
    for (std::size_t v = 0; v < vertexCount.size(); ++v)
        if (vertexCount.getdArr()[v] == 0.0)
            points.push_back(static_cast<int>(v));
    reduction.setVectorInt("point", points);
    reduction.setVectorInt("edge", geom3partsectionUnflagged(touchesCutter));
    reduction.setVectorInt("face", geom3partsectionUnflagged(faceFromCutter));

    const Geom3partsectionFlags faceFromSolid = geom3partsectionBlock(*solid, 2).rowFlags();
    const Geom3partsectionFlags inside = geom3partsectionNonzero(
        a23.elabs() * geom3partsectionVector(geom3partsectionBlock(*solid, 3).rowFlags()));
    // Must follow the uses of faceFromCutter above, which need the full set. From here on it marks
    // the cutter faces that neither coincide with a solid face nor border a solid domain.
    for (std::size_t f = 0; f < faceFromCutter.size(); ++f)
        if (faceFromSolid[f] || inside[f])
            faceFromCutter[f] = 0;

    del(reduction, discarded);
    const std::shared_ptr<vngeom::GeomAssoc> deletion = geom3partsectionParent(*this, 0);
    const std::vector<int> edgesToDrop = geom3partsectionNewIndices(geom3partsectionBlock(*deletion, 1), edgeFromCutter);
    std::vector<int> domainsToDrop = geom3partsectionNewIndices(geom3partsectionBlock(*deletion, 2), faceFromCutter);
    // Face f becomes domain f + 1 of the 2D part, so faces 0 and 2 are dropped as domains 1 and 3.
    // Edge numbers carry over unchanged.
    for (int& d : domainsToDrop)
        ++d;

    std::shared_ptr<Geom> result = tolvexGeomUtil()->createGeom2Part();
    geom2part_cast(*result).createFromPlanarFaces(*this, options);
    const std::shared_ptr<vngeom::GeomAssoc> edits = geom3partsectionDropped(*result, edgesToDrop, domainsToDrop);

    // The empty first row moves face row f to row f + 1, the same shift as for domainsToDrop.
    const std::vector<std::shared_ptr<Sparse>> stacked{std::make_shared<Sparse>(Sparse().zeros(1, 0)),
                                                       std::make_shared<Sparse>(geom3partsectionBlock(*deletion, 2))};
    vngeom::GeomAssoc section(2);
    for (int d = 0; d <= 1; ++d)
        section.maps[d][d] = edits->maps[d][d] * geom3partsectionBlock(*deletion, d);
    section.maps[2][2] = edits->maps[2][2] * Sparse::vcat(stacked);
    auto viaSame = std::make_shared<vngeom::GeomAssoc>(2);
    viaSame->composeAssoc(section, same);
    auto viaHigher = std::make_shared<vngeom::GeomAssoc>(2);
    viaHigher->composeAssoc(section, higher);
    result->setAssocHistory(
        std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{viaSame, viaHigher}));
    return result;
}
