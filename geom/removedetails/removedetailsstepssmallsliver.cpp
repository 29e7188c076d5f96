#include "tqgeom/removedetailsoperation.h"

#include "domainsparing.h"
#include "faceloop.h"
#include "narrowruns.h"
#include "removedetailsstepsupport.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqgeom/virtualtopo.h"

#include <array>
#include <utility>

// The step that collapses the selected faces smaller than the square of the detail size or
// narrower than it, unless they are rim faces of thin domains, strips of a thin wall, faces
// whose collapse would take away a domain that is no detail or runs of neighbouring faces that
// together are not narrower than the detail size.

namespace vngeom {

namespace {

// Tangent continuity of the pieces of a strip's boundary.
constexpr double smallSliverStripCosTol = 0.998;

// The (first edge, its direction) and (last edge, its direction) of one strip side in walking
// order: the first run of the piece sets both, a later run (the side wrapping round the walk's
// start) only the first.
struct SmallSliverSide {
    int first = -1, firstDir = 0, last = -1, lastDir = 0;
    bool seen = false, ended = false;

    void step(int edge, int dir, bool onSide, bool runStarts)
    {
        if (!onSide) {
            ended = ended || seen;
            return;
        }
        if (runStarts) {
            first = edge;
            firstDir = dir;
        }
        if (!ended) {
            last = edge;
            lastDir = dir;
        }
        seen = true;
    }
};

// The vertex where the edge starts (start true) or ends in the walking direction dir; -1 when
// its list has no such entry.
int smallSliverCorner(const DomAdj::AdjLists& edgeVertices, int edge, int dir, bool start)
{
    const int sign = (dir == 1) == start ? 1 : -1;
    for (const auto& [v, code] : edgeVertices.at(static_cast<std::size_t>(edge)))
        if (code == sign) return v;
    return -1;
}

// The arc length of the corner on its edge: 0 at the edge's own start, its length at its end.
double smallSliverParam(const Geom3Virtual& geometry, int edge, int dir, bool start)
{
    const bool atOwnStart = (dir == 1) == start;
    const std::shared_ptr<EdgePolygon> polygon = geometry.getEdgePolygon(edge, false);
    polygon->checkError();
    return atOwnStart ? 0.0 : polygon->getArcLength();
}

// The strip seen from the domain entry (domain, side value) of the face, walked forwards for
// side value 1 and backwards otherwise.
ThinWallQuery smallSliverQuery(const Geom3Virtual& geometry, const DomAdj::AdjLists& edgeVertices,
                               const collapse_detail::FaceLoop& loop, int face, int domain, int sideValue)
{
    const int sense = sideValue == 1 ? 1 : -1;
    const std::size_t n = loop.chain.size();
    std::array<SmallSliverSide, 2> sides;
    int previous = -1;
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = sense == 1 ? step : n - 1 - step;
        const int edge = loop.chain[i].first, dir = loop.chain[i].second * sense, piece = loop.comp[i];
        for (int p = 1; p <= 2; ++p) sides[p - 1].step(edge, dir, piece == p, previous != p);
        previous = piece;
    }
    ThinWallQuery q;
    q.face = face;
    q.domain = domain;
    q.sense = sense;
    const std::array<std::pair<int, int>, 4> corners{{{sides[0].first, sides[0].firstDir},
                                                      {sides[0].last, sides[0].lastDir},
                                                      {sides[1].first, sides[1].firstDir},
                                                      {sides[1].last, sides[1].lastDir}}};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto [edge, dir] = corners[k];
        const bool start = k % 2 == 0;
        q.vertex[k] = smallSliverCorner(edgeVertices, edge, dir, start);
        q.edge[k] = edge;
        q.edgeSense[k] = dir;
        q.param[k] = smallSliverParam(geometry, edge, dir, start);
    }
    return q;
}

}  // namespace

bool RemoveDetailsCollapseSmallSliverFac::continuesNarrowStrip(double s, Geom3Virtual& geometry, int face,
                                                               const std::set<int>& described)
{
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    collapse_detail::FaceLoop loop;
    if (!collapse_detail::orientedFaceLoop(geometry, *adj, face, removedetails_steps::faceEdgeSet(*adj, face), loop))
        return false;
    loop.split(geometry, face, smallSliverStripCosTol);
    if (loop.nCC < 2 || !matchStripSides(loop.chain, loop.polygons, loop.angles, loop.nCC, loop.comp)) return false;
    const DomAdj::AdjLists& edgeVertices = adj->getAdjForDimPair(1, 0, MergeVoidRegions);
    const DomAdj::AdjLists& faceDomains = adj->getAdjForDimPair(2, 3, MergeVoidRegions);
    for (const auto& [domain, sideValue] : faceDomains.at(static_cast<std::size_t>(face))) {
        if (sideValue == 2) continue;
        const ThinWallQuery q = smallSliverQuery(geometry, edgeVertices, loop, face, domain, sideValue);
        if (NarrowFaceRegion::measureWidth(geometry, q, described, s)) return true;
    }
    return false;
}

bool RemoveDetailsCollapseSmallSliverFac::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                              vnbase::Prop& output)
{
    const double s = process.getDetailScale() * process.maxAbsSize;
    removedetails_steps::require(process.smallFaces || process.sliverFaces, __LINE__);
    RenderingMesh& measures = getRenderMeasures(process);
    std::vector<int> candidates;
    for (int f = 0; f < geometry.getNumFac(); ++f) {
        if (!process.selected(2, f)) continue;
        if (process.thinDomainRimFaces.contains(f)) {
            process.anyDetailFound = true;
            continue;
        }
        bool complete = false;
        const double area = measures.getFacArea(f, complete);
        if (!complete) continue;
        const bool small = area < s * s;
        if (small ? process.smallFaces
                  : process.sliverFaces && equivalentWidth(area, measures.getFacPerimeter(f)) < s)
            candidates.push_back(f);
    }
    if (candidates.empty()) return false;
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    const std::shared_ptr<DomAdj> meshAdj = geometry.getDomAdjMeshGeom();
    std::vector<std::set<int>> faceEdges;
    for (int f : candidates) faceEdges.push_back(removedetails_steps::faceEdgeSet(*adj, f));
    FaceCollData::Records records;
    FaceCollData::classifyFaces(candidates, {}, {}, faceEdges, geometry, geometry.virtualTopoConstRef(), *adj,
                                *meshAdj, true, false, records);
    std::set<int> described;
    for (const auto& record : records) described.insert(record->face);
    std::vector<int> collapsed;
    for (const auto& record : records)
        if (!continuesNarrowStrip(s, geometry, record->face, described)) collapsed.push_back(record->face);
    if (collapsed.empty()) {
        if (records.size() < candidates.size()) process.anyDetailFound = true;
        return false;
    }
    process.anyDetailFound = true;
    const std::vector<int> sparing = removedetails_steps::collapseSparingDomains(2, collapsed, geometry, measures, s);
    const std::vector<int> batch = removedetails_steps::narrowRunsOnly(sparing, sparing, geometry, measures, s);
    return !batch.empty() && collapseFaces(batch, process, geometry, output, s);
}

}  // namespace vngeom
