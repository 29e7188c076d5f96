#include "tqgeom/removedetailsoperation.h"

#include "domainsparing.h"
#include "removedetailsstepsupport.h"
#include "shortedges.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualtopo.h"

#include <cmath>
#include <limits>
#include <map>

// The step that collapses the short edges that cannot be absorbed into longer ones, unless the
// collapse would take away a domain that is no detail.

namespace vngeom {

namespace {

constexpr double cseTangentTolerance = 0.985;

// The candidates of a run, one flag per edge (1 while the edge is a candidate), with what the
// edge and face tests read.
class CseCandidates {
public:
    CseCandidates(Geom3Virtual& geometry, AutomaticVirtualProcess& process, double size)
        : geometry_(geometry), adj_(geometry.getDomAdj()), meshAdj_(geometry.getDomAdjMeshGeom()), size_(size)
    {
        geometry.getEdgePolygons(polygons_);
        flags_.assign(polygons_.size(), 0);
        for (int e : removedetails_shortedges::shortEdges(process, polygons_, size, false)) {
            flags_[static_cast<std::size_t>(e)] = 1;
            process.anyDetailFound = true;
        }
    }

    // Drops the candidates with mesh control, without another path between their vertices, or
    // with a vertex through which they continue smoothly.
    void testEdges(double angle)
    {
        const DomAdj::AdjLists& edgeVertices = adj_->getAdjForDimPair(1, 0, MergeVoidRegions);
        const DomAdj::AdjLists& vertexEdges = adj_->getAdjForDimPair(0, 1, MergeVoidRegions);
        const VirtualTopo& topo = geometry_.virtualTopoConstRef();
        const double minCosine = std::cos(angle);
        const auto continuesAt = [&](int v) {
            return topo.isIgnorableVtx(v, false, *meshAdj_, *adj_) &&
                   Geom3::getEdgTangentDeviationAtVtx(vertexEdges.at(static_cast<std::size_t>(v)), polygons_) >=
                       minCosine;
        };
        for (std::size_t e = 0; e < flags_.size(); ++e) {
            if (flags_[e] != 1) continue;
            const int edge = static_cast<int>(e);
            if (!topo.checkMeshControlForCollapse(edge, flags_, *adj_, *meshAdj_, false)) {
                flags_[e] = 0;
                continue;
            }
            const DomAdj::AdjList& ends = edgeVertices[e];
            removedetails_steps::require(ends.size() == 2, __LINE__);
            if (continuesAt(ends[0].first) || continuesAt(ends[1].first)) flags_[e] = 0;
        }
    }

    // Drops the candidates of every face's all-short loops but its shortest loop, and the short
    // ends of a narrow face of three or four tangent pieces.
    void testFaces(RenderingMesh& measures)
    {
        const DomAdj::AdjLists& faceEdges = adj_->getAdjForDimPair(2, 1, MergeVoidRegions);
        for (std::size_t f = 0; f < faceEdges.size(); ++f)
            if (!faceEdges[f].empty()) testFace(static_cast<int>(f), faceEdges[f], measures);
    }

    void appendTo(std::vector<int>& edges) const
    {
        for (std::size_t e = 0; e < flags_.size(); ++e)
            if (flags_[e] == 1) edges.push_back(static_cast<int>(e));
    }

private:
    bool allCandidates(const std::vector<int>& edges) const
    {
        for (int e : edges)
            if (flags_[static_cast<std::size_t>(e)] != 1) return false;
        return true;
    }
    void drop(const std::vector<int>& edges)
    {
        for (int e : edges) flags_[static_cast<std::size_t>(e)] = 0;
    }
    // The members of each group, ascending, by group number from 0; numbers of the map from
    // first.
    static std::vector<std::vector<int>> groups(const std::map<int, int>& groupOf, int count, int first)
    {
        std::vector<std::vector<int>> out(static_cast<std::size_t>(count));
        for (const auto& [e, g] : groupOf) out.at(static_cast<std::size_t>(g - first)).push_back(e);
        return out;
    }

    void testFace(int face, const DomAdj::AdjList& entries, RenderingMesh& measures)
    {
        int candidates = 0;
        for (const auto& [e, side] : entries) candidates += flags_[static_cast<std::size_t>(e)] == 1 ? 1 : 0;
        const bool isolatedVertex = adj_->checkIsolVtxInEnt2(face);
        if (candidates == 0 || (candidates == entries.size() && !isolatedVertex)) return;
        const bool isolatedEdge = adj_->checkIsolEdgInEnt2(face);
        const std::set<int> edges = removedetails_steps::faceEdgeSet(*adj_, face);
        std::map<int, int> loopOf;
        const int count = adj_->getMfdConComp(1, edges, loopOf);
        const std::vector<std::vector<int>> loops = groups(loopOf, count, 1);
        keepShortestShortLoop(loops, isolatedVertex || isolatedEdge);
        if (loops.size() != 1) return;
        bool complete = false;
        const double area = measures.getFacArea(face, complete);
        if (!complete || equivalentWidth(area, measures.getFacPerimeter(face)) > 2 * size_) return;
        std::map<int, int> pieceOf;
        const int pieces = geometry_.getContinuousTangentEdgeCC(face, edges, polygons_, pieceOf, cseTangentTolerance);
        if (pieces != 3 && pieces != 4) return;
        for (const std::vector<int>& piece : groups(pieceOf, pieces, 0))
            if (!piece.empty() && allCandidates(piece)) drop(piece);
    }

    // Of the loops made only of candidates, the one that is the face's shortest loop keeps them
    // unless the face holds isolated entities.
    void keepShortestShortLoop(const std::vector<std::vector<int>>& loops, bool isolated)
    {
        std::size_t shortest = loops.size();
        double shortestLength = std::numeric_limits<double>::infinity();
        std::vector<std::size_t> remembered;
        for (std::size_t k = 0; k < loops.size(); ++k) {
            double length = 0.0;
            for (int e : loops[k]) length += polygons_[static_cast<std::size_t>(e)]->getArcLength();
            if (length < shortestLength) {
                shortest = k;
                shortestLength = length;
            }
            if (!allCandidates(loops[k])) continue;
            if (isolated)
                drop(loops[k]);
            else
                remembered.push_back(k);
        }
        for (std::size_t k : remembered)
            if (k != shortest) drop(loops[k]);
    }

    Geom3Virtual& geometry_;
    std::shared_ptr<DomAdj> adj_;
    std::shared_ptr<DomAdj> meshAdj_;
    double size_;
    std::vector<std::shared_ptr<EdgePolygon>> polygons_;
    std::vector<int> flags_;
};

}  // namespace

void RemoveDetailsCollapseShortEdg::findEdgesToCollapse(Geom3Virtual& geometry, AutomaticVirtualProcess& process,
                                                        double size, double angle, std::vector<int>& edges)
{
    CseCandidates candidates(geometry, process, size);
    candidates.testEdges(angle);
    candidates.testFaces(RemoveDetailsCollapseShortEdg().getRenderMeasures(process));
    candidates.appendTo(edges);
}

bool RemoveDetailsCollapseShortEdg::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry, vnbase::Prop& output)
{
    const double s = process.getDetailScale() * process.maxAbsSize;
    std::vector<int> edges;
    findEdgesToCollapse(geometry, process, s, removedetails_shortedges::continuationAngle(process), edges);
    if (edges.empty()) return false;
    edges = removedetails_steps::collapseSparingDomains(1, edges, geometry, getRenderMeasures(process), s);
    if (edges.empty()) return false;
    collapseEdges(edges, process, geometry, output);
    return true;
}

}  // namespace vngeom
