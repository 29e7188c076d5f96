#pragma once

#include "tqgeom/narrowfaceregion.h"
#include "tqgeom/param2d.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class Geom3Virtual;

namespace vndatacarrier {
class RenderDrawGeom3D;
}

namespace vngeom {

class EdgeLoop;
class NarrowFaceRegions;

// The pairs of boundary points of one face that face each other across the face closer than a
// width, found on the display polylines of the face's boundary edges and confirmed on the edge
// polygons and face normals: two boundary vertices at most the width apart, or a boundary point
// and an edge point at most 1.25 widths apart, where the boundary runs roughly opposite ways and
// each point sees the other within a cone around its in-face boundary normal. The display point
// of vertex v is pointVertexIds()[v] of the display, the display points of edge e are
// curveVertexIds()[e] from its start, coords are indexed by display point and arcLengths[e][k]
// is the arc length on edge e's polygon of its display point k + 1. Failures throw
// "TOLVEX_assertion_failure" from "narrowfaceregionsdetector", or the failure stored in an edge
// polygon. Nothing is shared with the finders of other faces.
class TQGEOM_API NarrowPointPairFinder {
public:
    // No pairs.
    NarrowPointPairFinder() = default;
    // Computes pairs; the geometry and coords must outlive the finder.
    NarrowPointPairFinder(const Geom3Virtual& geom, const vndatacarrier::RenderDrawGeom3D& display,
                          const std::vector<vnvec::DVec3>& coords, int face,
                          const std::vector<std::vector<double>>& arcLengths, double width);

    const Geom3Virtual* geom = nullptr;
    int face = -1;
    bool planar = false;
    const std::vector<vnvec::DVec3>* coords = nullptr;
    double absTol = 0;
    double width = 0;
    double maxRadiusFactor = 1.25;
    // Sorted by NarrowPointPair order, without duplicates.
    std::vector<NarrowPointPair> pairs;
    // Scratch of the cone test: face parameters and normals at the two points of a candidate.
    std::vector<Param2d> projections;
    std::vector<vnvec::DVec3> normals;
};

// The detection context of one face: its point pairs, its boundary loops (loop i with loop
// index i) and, per edge, the first loop holding it; region formation consumes the pairs and
// fills annulusLoopPairs.
struct TQGEOM_API NarrowFaceDetection {
    const Geom3Virtual* geom = nullptr;
    double gscale = 0;
    int face = -1;
    double width = 0;
    NarrowPointPairFinder finder;
    std::vector<std::shared_ptr<EdgeLoop>> loops;
    std::map<int, int> edgeToLoop;
    std::set<std::pair<int, int>> annulusLoopPairs;
};

// Builds the context of the face in place. A face whose loops cannot be built
// ("Unsupported_topology_at_vertex") keeps its pairs and has no loops; any other failure of the
// loops is "TOLVEX_assertion_failure" from "narrowfaceregionsdetector".
TQGEOM_API void initNarrowFaceDetection(NarrowFaceDetection& context, const Geom3Virtual& geom,
                                        const vndatacarrier::RenderDrawGeom3D& display,
                                        const std::vector<vnvec::DVec3>& coords, int face,
                                        const std::vector<std::vector<double>>& arcLengths, double width);

// The narrow regions grown from the context's pairs, which it consumes: each pair is balanced,
// walked along both loops while the face stays narrower than the width and closed by sides into
// a strip, a ring or a pinch, then merged with the regions found before; pairs inside a region
// found or between the loops of a ring are skipped, short strips dropped at the end. Null when
// the face has no loops or no region is left.
TQGEOM_API std::shared_ptr<NarrowFaceRegions> detectNarrowFaceRegions(NarrowFaceDetection& detection);

}  // namespace vngeom
