/*
 * Scores the vertices of an edge chain that is to collapse and picks the one to keep, which is the
 * one with the lowest score. In 3D the sharpness of the surrounding faces sets the base value of
 * 0.1, 0.5 or 1. Smaller terms for the number of edges and for the shape of the curve through the
 * vertex are added to it. Together these add at most 0.11, less than the gap between two base
 * values, so sharpness decides first.
 */
#include "tqgeom/virtualtopo.h"

#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomvirtual.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace vngeom {

namespace {

// The unit tangent of the edge at the vertex end given by sign (+1: its start).
vnvec::DVec3 endTangent(const Geom& geom, int edge, int sign)
{
    const EdgePolygon& polygon = *geom.getEdgePolygon(edge, false);
    double s = 0.0;
    // An end vertex is evaluated at the total arc length; an empty table gives 0, the start.
    if (sign != 1) {
        polygon.checkError();
        s = polygon.getArcLengths().empty() ? 0.0 : polygon.getArcLengths().back();
    }
    vnvec::DVec3 x, d1;
    polygon.edgeChainEval(1, &s, 1, &x, &d1, nullptr, nullptr);
    const double norm = d1.norm();
    // A zero tangent is returned as it is, which avoids a division by zero and makes the dot
    // product in shapeTerm 0.
    return norm > 0 ? d1 / norm : d1;
}

// 0.01 where the two edges run straight through the vertex, down to 0.001 at a cusp; 0.01 for
// an end vertex, 0.001 for a branch.
double shapeTerm(const Geom& geom, const DomAdj::AdjList& edges)
{
    if (edges.size() != 2)
        return edges.size() < 2 ? 0.01 : 0.001;
    const auto [x0, s0] = edges[0];
    const auto [x1, s1] = edges[1];
    // t0 arrives at the vertex along x0, t1 leaves it along x1.
    const vnvec::DVec3 t0 = (s0 == 1 ? -1.0 : 1.0) * endTangent(geom, x0, s0);
    const vnvec::DVec3 t1 = (s1 == -1 ? -1.0 : 1.0) * endTangent(geom, x1, s1);
    // A right angle gives 0.01 * (0 + 1) / 2 = 0.005; a cusp gives 0, raised to 0.001.
    return std::max(0.001, 0.01 * (dot(t0, t1) + 1) / 2);
}

// 3D: 0.1 at an edge of more than two faces; 0.5 with one or two sharp edges (an angle above
// 0.2 between their two faces), 0.1 with three or more; else 1.
double sharpnessMeasure(const Geom3Virtual& geom, const DomAdj::AdjList& edges, const DomAdj& adj,
                        const DomAdj::AdjLists& realEdgFac,
                        std::vector<double>* edgeAngles)
{
    const DomAdj::AdjLists& edgFac = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    double measure = 1.0;
    int sharp = 0;
    for (const auto& [x, sign] : edges) {
        const DomAdj::AdjList& faces = edgFac.at(static_cast<std::size_t>(x));
        if (faces.size() > 2) {
            measure = 0.1;
            break;
        }
        if (faces.size() != 2) continue;
        // edgeAngles is an optional cache indexed by edge, where NaN means not computed yet. It
        // must cover the edges visited, since at() throws otherwise.
        double* kept = edgeAngles != nullptr ? &edgeAngles->at(static_cast<std::size_t>(x)) : nullptr;
        const double angle = kept != nullptr && !std::isnan(*kept)
                                 ? *kept
                                 : geom.edgeMaxFacAngleCalc(x, faces[0].first, faces[1].first, true, realEdgFac);
        if (kept != nullptr) *kept = angle;
        if (angle > 0.2) ++sharp;
    }
    // After the break above, measure is 0.1 and neither condition holds, so a branching edge
    // outweighs the count of sharp ones.
    if (sharp > 0 && measure > 0.5 && sharp < 3)
        return 0.5;
    if (sharp >= 3 && measure > 0.1)
        return 0.1;
    return measure;
}

}  // namespace

void measureEdgeChainCollapse(const GeomVirtual& geometry, const std::vector<int>& vertices, const DomAdj& adj,
                              vnvec::SmallSet<std::pair<double, int>, 4>& list, std::vector<double>* edgeAngles)
{
    list.clear();
    for (int v : vertices)
        list.push_back({0.0, v});
    const Geom& geom = geometry.geomVirtual();
    const DomAdj::AdjLists& vtxEdges = adj.getAdjForDimPair(0, 1, MergeVoidRegions);
    const auto degree = [&vtxEdges](int v) { return static_cast<int>(vtxEdges.at(static_cast<std::size_t>(v)).size()); };
    if (geom.getSDim() == 3) {
        const Geom3Virtual& geom3 = geom3virtual_cast(geometry);
        // The shared pointer is held in a local because realEdgFac refers into the adjacency it
        // owns.
        const std::shared_ptr<DomAdj> realAdj = geom3.geomRealConstRef().geomReal().getDomAdj();
        const DomAdj::AdjLists& realEdgFac = realAdj->getAdjForDimPair(1, 2, MergeVoidRegions);
        for (auto& [measure, v] : list)
            measure = sharpnessMeasure(geom3, vtxEdges.at(static_cast<std::size_t>(v)), adj, realEdgFac, edgeAngles);
    }
    int maxDeg = 0;
    for (int v : vertices)
        maxDeg = std::max(maxDeg, degree(v));
    for (auto& [measure, v] : list) {
        // Vertices with more edges score lower and are preferred. With a maximum of 4, a vertex of
        // 2 edges gets 0.1 * 2 / 4 = 0.05, and one of 4 gets 0, raised to 0.01.
        const double spread = maxDeg > 0 ? 0.1 * (maxDeg - degree(v)) / maxDeg : 0.0;
        measure += std::max(0.01, spread) + shapeTerm(geom, vtxEdges[static_cast<std::size_t>(v)]);
    }
}

int selectKeptVertex(const GeomVirtual& geometry, const std::vector<int>& vertices, const DomAdj& adj)
{
    if (vertices.empty())
        throw vnbase::Exception("virtualtopo", __LINE__, "TOLVEX_assertion_failure");
    vnvec::SmallSet<std::pair<double, int>, 4> list;
    measureEdgeChainCollapse(geometry, vertices, adj, list);
    // Pairs compare by score first and vertex index second, so the lower index wins a tie.
    return std::min_element(list.begin(), list.end())->second;
}

}  // namespace vngeom
