#pragma once

#include "tqgeom/assochistory.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqgeom/tolvexcurve3.h"
#include "tqgeom/tolvexsurf.h"
#include "tqutil/vnvec.h"

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#define TQTOLVEXGEOM_API __attribute__((visibility("default")))

namespace tqtolvexgeom {

// The explicit entity tables from which the stand-in builds its parts, for either space
// dimension (the 2D part reads the 2D fields, z = 0). Region numbers: 0 the exterior,
// 1 .. numDomains the domains, -1 .. -numVoids the finite voids. Entities are numbered by
// their position in the tables.
struct PartTables {
    struct Vertex {
        vnvec::DVec3 coord;
        // For a vertex on no edge: the region it lies isolated in, or in 3D the face (>= 0)
        // it lies inside.
        int region = 0;
        int face = -1;
        // 3D: the vertex's own tolerances, NaN when it has none.
        double relTol = std::numeric_limits<double>::quiet_NaN();
        double absTol = std::numeric_limits<double>::quiet_NaN();
    };
    // Runs along its curve (curve2 in 2D, curve3 in 3D) from t0 to t1 (t0 > t1: against it). A 3D
    // edge may have no curve: then it runs straight from its start vertex through the points of
    // polyline to its end vertex, and t0, t1 are not used.
    struct Edge {
        int start = 0;
        int end = 0;
        std::shared_ptr<TolvexCurve2> curve2;
        std::shared_ptr<TolvexCurve3> curve3;
        double t0 = 0;
        double t1 = 0;
        // 2D: the regions on the up and down side.
        int up = 0;
        int down = 0;
        // 3D: the region an edge on no face lies in.
        int region = 0;
        std::vector<vnvec::DVec3> polyline;
    };
    // 3D. Codes of the (edge, code) pairs: +1 the boundary runs along the edge, -1 against it,
    // 2 the edge lies inside the face.
    struct Face {
        int up = 0;
        int down = 0;
        std::shared_ptr<TolvexSurf> surface;
        // +1 when the surface normal points to the up side.
        int sense = 1;
        double umin = 0, umax = 0, vmin = 0, vmax = 0;
        std::vector<std::pair<int, int>> edges;
    };

    int sdim = 2;
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::vector<Face> faces;
    int numDomains = 0;
    int numVoids = 0;
    // 3D: the part stands for an object with a CAD representation.
    bool cad = false;
    // 3D with the CAD flag: the body ID and the link history the part answers (none: refused).
    std::string bodyId;
    std::shared_ptr<AssocHistory> cadLink;
};

// A 2D edge.
TQTOLVEXGEOM_API PartTables::Edge edge2(int start, int end, std::shared_ptr<TolvexCurve2> curve, double t0, double t1,
                                        int up, int down);

// A 3D edge.
TQTOLVEXGEOM_API PartTables::Edge edge3(int start, int end, std::shared_ptr<TolvexCurve3> curve, double t0, double t1);

// Fixtures. The rectangle: vertices counter-clockwise from (xmin, ymin), edges bottom, right,
// top, left (each from vertex k to k + 1), domain 1 on the down side of every edge, the
// exterior up.
TQTOLVEXGEOM_API PartTables rectangleTables(double xmin, double ymin, double xmax, double ymax);
// The disk of two arc edges on one circle parametrised by arc length: vertex 0 at angle 0,
// vertex 1 at pi, edge 0 on [0, pi r], edge 1 on [pi r, 2 pi r]; domain 1 down, the exterior up.
TQTOLVEXGEOM_API PartTables diskTables(const vnvec::DVec2& centre, double radius);
// One edge from a to b with the exterior on both sides, no domain.
TQTOLVEXGEOM_API PartTables segmentTables(const vnvec::DVec2& a, const vnvec::DVec2& b);
// The box [lo, hi] as one domain. Vertices: 0 .. 3 counter-clockwise (seen from +z) around the
// bottom z = lo.z from (lo.x, lo.y), 4 .. 7 the same on the top. Edges: 0 .. 3 the bottom from
// vertex k to k + 1, 4 .. 7 the top from 4 + k to 4 + (k + 1) mod 4, 8 .. 11 the verticals from
// k up to k + 4. Faces (planes with outward normals, sense +1, the exterior up, domain 1 down):
// 0 bottom, 1 top, 2 front (y = lo.y), 3 right (x = hi.x), 4 back (y = hi.y), 5 left
// (x = lo.x).
TQTOLVEXGEOM_API PartTables blockTables(const vnvec::DVec3& lo, const vnvec::DVec3& hi);

}  // namespace tqtolvexgeom
