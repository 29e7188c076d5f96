#pragma once

#include "tqgeom/domadj.h"

#include <vector>

class GeomMesh;

// Arc-length measures of edge chains shared by the face-collapse steps.
namespace collapse_detail {

// The polygon length of each edge of the chain.
std::vector<double> chainEdgeLengths(const GeomMesh& geom, const vngeom::DomAdj::EdgeChain& chain);
// 0, then the running sums of lengths divided by their total (left unscaled for a total of 0);
// total gets the sum.
std::vector<double> normalisedPositions(const std::vector<double>& lengths, double& total);
// The largest distance between the points of chains a and b at the fractions 0.2717, 0.4863
// and 0.7352 of their normalised positions.
double chainGap(const GeomMesh& geom, const vngeom::DomAdj::EdgeChain& a, const std::vector<double>& positionsA,
                const vngeom::DomAdj::EdgeChain& b, const std::vector<double>& positionsB);
// min(gap, 0.32 * shortestEdge) / length, at most 0.25.
double relativeWidth(double gap, double shortestEdge, double length);

}  // namespace collapse_detail
