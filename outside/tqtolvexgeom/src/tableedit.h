#pragma once

#include "tqgeom/geomassoc.h"
#include "tqtolvexgeom/parttables.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vnbase {
class Prop;
}

namespace tqtolvexgeom {

// Where the entities of one part's tables go in a new part: per dimension below the space
// dimension the new index of every old entity (-1: dropped), and per old region number r, at
// index r + numVoids, the new region number (0: it becomes the exterior).
struct Renumbering {
    std::vector<std::vector<int>> entities;
    std::vector<int> regions;

    int region(const PartTables& from, int r) const { return regions[r + from.numVoids]; }
};

// Every entity and region where it is, shifted by the entity counts and region counts given.
Renumbering shifted(const PartTables& t, const std::vector<int>& entityOffsets, int domainOffset, int voidOffset);

// Writes every kept entity of from into its place in into, whose tables are sized already: ends,
// regions and face edge lists renumbered, dropped edges left out of the lists. An entity that
// loses every entity it lay on lies in the region those lay in (the exterior where they differ).
void place(const PartTables& from, const Renumbering& r, PartTables& into);

// The new tables: counts from the renumbering (new indices must fill 0 .. n - 1).
PartTables renumbered(const PartTables& t, const Renumbering& r);

// The association map from the part of t to the part of result: every kept entity onto its new
// place, orientation kept; domains onto their new domains, the exterior onto the exterior.
std::shared_ptr<vngeom::GeomAssoc> renumberingMap(const PartTables& t, const Renumbering& r, const PartTables& result);

// Splits the edge at the curve parameters cuts (ascending inside its range, one per point; not
// used for an edge without a curve) with new vertices at points: the edge keeps the first piece, the other
// pieces and the vertices are appended in order, and every face listing the edge lists the
// pieces with its code. newVertices gets the new vertices, newEdges the edge and its new pieces.
void splitTableEdge(PartTables& t, int edge, const std::vector<double>& cuts, const std::vector<vnvec::DVec3>& points,
                    std::vector<int>& newVertices, std::vector<int>& newEdges);

// The entity counts per dimension 0 .. sdim.
std::vector<int> entityCounts(const PartTables& t);

// The deletion of the entities the entity keys of opts name (see TolvexTablePart::del);
// "Unsupported_operation_on_this_type_of_object" when it would leave a kept entity without part
// of its boundary, "Invalid_property_value" for an index outside the part.
Renumbering deletion(const PartTables& t, const vnbase::Prop& opts);

// The coercion to the target dimension (see TolvexTablePart::coerce).
Renumbering coercion(const PartTables& t, int target);

// The canonical order: vertices by their coordinates rounded to tol, edges by their sorted end
// vertices and then their midpoint, faces by their sorted vertex sets and then the point at the
// centre of their parameter box, domains and voids by the smallest new index of their boundary
// entities; ties by the old order.
Renumbering canonicalOrder(const PartTables& t, double tol);

// The part's tables renumbered in place, with the map from the part before as its history.
template <class Part>
void renumberPart(Part& part, const Renumbering& r)
{
    PartTables after = renumbered(part.getTables(), r);
    const auto map = renumberingMap(part.getTables(), r, after);
    part.replaceTables(std::move(after), map);
}

}  // namespace tqtolvexgeom
