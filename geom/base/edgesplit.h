#pragma once

#include <functional>
#include <memory>
#include <vector>

class Geom;
class GeomPart;
namespace vnbase {
class Prop;
}
namespace vngeom {
class GeomAssoc;
}

// The pieces that the edge splitting of parts and of assemblies shares.
namespace edgesplit {

// One split of a listed edge at the values: parameters when byParam, else the coordinates of
// points projected onto it.
using Split = std::function<void(int edge, const std::vector<double>& values, bool byParam)>;

// Checks "arclenparam" without default. When it is got, every listed edge is split at its
// parameters; else at the points of "vtxcoordproj" (sdim coordinates each): a single edge at
// all of them, several edges at one common point or edge i at point i. Any other number of
// points is refused with "Invalid_property_value" ("Property_name" = "vtxcoordproj") under
// source before the first split.
void splitListedEdges(const std::vector<int>& edges, vnbase::Prop& opts, int sdim, const char* source,
                      const Split& split);

// The part's split of one of its edges as splitListedEdges hands it on (flag true); then
// parents[q] = edge for every edge q the split lists, parents grown with -1 entries where needed.
void splitEdge(GeomPart& part, int edge, const std::vector<double>& values, bool byParam, std::vector<int>& parents);

// The map of a split of g, which had nV vertices and nE edges before it: existing vertices onto
// themselves, every edge onto the edge it came from (parents[e], none for -1), over the entity
// counts of g after the split.
std::shared_ptr<vngeom::GeomAssoc> splitMap(const Geom& g, int nV, int nE, std::vector<int> parents);

// Canonizes g in place with an empty option set and returns the split map followed by the
// canonization; "TOLVEX_assertion_failure" under source when g is left without a history.
std::shared_ptr<vngeom::GeomAssoc> canonizedAfter(Geom& g, const vngeom::GeomAssoc& split, const char* source);

}  // namespace edgesplit
