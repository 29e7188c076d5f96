/*
 * Orders a face's edges into one loop in the face's own sense and cuts that loop into
 * tangent-continuous pieces. orientedFaceLoop has to succeed first, because split reads the chain,
 * vertices and polygons it fills.
 */
#include "faceloop.h"

#include "tqgeom/geom3virtual.h"

namespace collapse_detail {

void FaceLoop::split(const Geom3Virtual& geom, int face, double cosTol)
{
    int lastCorner = -1;
    nCC = geom.getContinuousTangentEdgeCC(face, chain, vertices, polygons, comp, angles, lastCorner, cosTol);
}

std::set<int> FaceLoop::allEdges() const
{
    std::set<int> out;
    for (const auto& entry : chain) out.insert(entry.first);
    return out;
}

bool orientedFaceLoop(const Geom3Virtual& geom, const vngeom::DomAdj& adj, int face, const std::set<int>& faceEdges,
                      FaceLoop& loop)
{
    adj.getConsecutiveEdges(faceEdges, loop.chain, loop.vertices);
    if (loop.chain.empty()) return false;
    int orientation = 0;
    // The face's first entry at this edge decides, so a later entry with the other side changes
    // nothing.
    for (const auto& [f, side] : adj.getAdjForDimPair(1, 2, vngeom::MergeVoidRegions)[loop.chain.front().first])
        if (f == face && orientation == 0) orientation = side == 1 ? 1 : -1;
    if (orientation == 0) return false;
    // Turned before the polygons are fetched, so that polygons[i] belongs to chain[i].
    if (orientation != loop.chain.front().second) vngeom::DomAdj::reverseOrdering(loop.chain, loop.vertices);
    for (const auto& entry : loop.chain) loop.polygons.push_back(geom.getEdgePolygon(entry.first, false));
    return true;
}

}  // namespace collapse_detail
