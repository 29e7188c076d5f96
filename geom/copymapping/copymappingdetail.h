#pragma once

#include "tqarray/array.h"
#include "tqgeom/copymapping.h"
#include "tqgeom/domadj.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class GeomMesh;

// The failures of the copy mapping's base, all under the source name "copymapping", and the
// helpers its sources share.
namespace vngeom::copymapping_detail {

inline constexpr const char* SOURCE = "copymapping";

[[noreturn]] inline void fail(int line, const char* key) { throw vnbase::Exception(SOURCE, line, key); }

[[noreturn]] inline void failEdge(int line, int edge)
{
    throw vnbase::Exception(SOURCE, line, "Failed_to_deduce_edge_mapping", "Edge", edge + 1);
}

// "Internal_error_accessing_mesh_fields" unless the precondition holds.
inline void require(bool holds, int line, const char* detail)
{
    if (!holds)
        throw vnbase::Exception(SOURCE, line, "Internal_error_accessing_mesh_fields", std::string(detail));
}

// The arc length of the edge's polygon; a polygon's build failure propagates.
double arcLength(const GeomMesh& g, int edge);
// The 3D point of the edge's polygon at arc length s; a polygon's build failure propagates.
vnvec::DVec3 edgePoint(const GeomMesh& g, int edge, double s);

// How often the lists of the entities (at entity + off) name each of numEnt entities; an entity
// outside the lists or the count is refused.
std::vector<int> entityCounts(const DomAdj::AdjLists& lists, const std::vector<int>& ents, int off, int numEnt);
// The entities counted at least once, ascending.
std::vector<int> countedEntities(const std::vector<int>& counts);
// The entities below both sizes counted on both sides, ascending.
std::vector<int> sharedEntities(const std::vector<int>& a, const std::vector<int>& b);

// One listed entity of an array copy with its size measures: the squared diameter of its
// vertices and the squared length of its shortest edge.
struct EntityRecord {
    int entity = 0;
    std::vector<int> vertices;
    std::vector<int> edges;
    std::vector<int> boundary;
    double diameter2 = 0;
    double length2 = 0;
};
// The largest squared distance between the listed vertices of the coordinates.
using MaxSquaredDistance = double (*)(const Array<double, 2>&, const std::vector<int>&);
// The records of the listed entities of dimension dim from mapping.collectEntityBoundaries on
// adj, the diameters measured by maxSquaredDistance.
std::vector<EntityRecord> entityRecords(const CopyMapping& mapping, const CopyMapping::AdjCache& adj,
                                        const std::vector<int>& ents, int dim, const GeomMesh& g,
                                        const Array<double, 2>& coords, MaxSquaredDistance maxSquaredDistance);
// The range of the squared scale of an array copy of the source records onto the destination
// ones: first the smaller of the squared spread ratio of all their vertices and the ratio of
// their largest diameters, then the ratio of their shortest squared edges. Empty when a source
// record has no diameter or no edge length, or the source vertices together no spread.
std::optional<std::pair<double, double>> recordScaleRange(const std::vector<EntityRecord>& src,
                                                          const std::vector<EntityRecord>& dst,
                                                          const Array<double, 2>& srcCoords,
                                                          const Array<double, 2>& dstCoords,
                                                          MaxSquaredDistance maxSquaredDistance);

}  // namespace vngeom::copymapping_detail
