#pragma once

#include "tqgeom/domadj.h"

#include <memory>
#include <set>
#include <vector>

class EdgePolygon;
class Geom3Virtual;

namespace collapse_detail {

// The boundary of a one-loop face as one loop in the face's orientation, with the polygon of
// every loop position and its tangent-continuous pieces once split.
struct FaceLoop {
    vngeom::DomAdj::EdgeChain chain;
    std::vector<int> vertices;
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    std::vector<int> comp;
    std::vector<double> angles;
    int nCC = 0;

    // The pieces at the cosine tolerance: nCC, comp from 1 per position, angles per corner.
    void split(const Geom3Virtual& geom, int face, double cosTol);
    std::set<int> allEdges() const;
};

// The face's edges ordered into one loop and turned to the face's sense of its first edge;
// false, the loop left incomplete, when they form no chain or the face is not at that edge.
bool orientedFaceLoop(const Geom3Virtual& geom, const vngeom::DomAdj& adj, int face, const std::set<int>& faceEdges,
                      FaceLoop& loop);

}  // namespace collapse_detail
