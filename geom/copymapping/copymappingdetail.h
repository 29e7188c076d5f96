#pragma once

#include "exception.h"
#include "vnvec.h"

#include <string>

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

}  // namespace vngeom::copymapping_detail
