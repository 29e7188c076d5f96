#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "shortedges.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/smallset.h"

#include <cmath>
#include <map>

// The step that ignores, at one end of each short edge, the edges that keep it from continuing
// its one tangential neighbour there: flat edges between two faces and free edges inside a face.

namespace vngeom {

namespace {

// One end of the short edge: its vertex, the one tangential continuation (-1 for none or an
// invalid end) and the edges to ignore there with their costs.
struct IaseEnd {
    int vertex = -1;
    int code = 0;
    int continuation = -1;
    vnvec::SmallSet<std::pair<int, double>, 3> costs;

    double totalCost() const
    {
        double sum = 0.0;
        for (const auto& [edge, cost] : costs) sum += cost;
        return sum;
    }
};

// The search of one run over the short edges in ascending order; edges chosen for one short
// edge no longer continue a later one.
class IaseSearch {
public:
    IaseSearch(const RemoveDetailsIgnoreEdgAdjShortEdg& step, const AutomaticVirtualProcess& process,
               Geom3Virtual& geometry)
        : step_(step), geometry_(geometry), adjHolder_(geometry.getDomAdj()), adj_(dom3adj_cast(*adjHolder_)),
          meshAdj_(geometry.getDomAdjMeshGeom()), topo_(geometry.virtualTopoConstRef()),
          size_(process.getDetailScale() * process.maxAbsSize),
          angle_(process.getDetailScale() * process.contAngleTol), minCosine_(std::cos(angle_)),
          edgeFaces_(adj_.getAdjForDimPair(1, 2, MergeVoidRegions)),
          edgeVertices_(adj_.getAdjForDimPair(1, 0, MergeVoidRegions)),
          vertexEdges_(adj_.getAdjForDimPair(0, 1, MergeVoidRegions)),
          meshEdgeFaces_(meshAdj_->getAdjForDimPair(1, 2, MergeVoidRegions))
    {
        geometry.getEdgePolygons(polygons_);
        marked_.assign(polygons_.size(), false);
    }

    const std::vector<std::shared_ptr<EdgePolygon>>& polygons() const { return polygons_; }
    double size() const { return size_; }

    // The short edge i: unless it lies inside a face, has a free or ignorable end or is closed,
    // the edges at its cheaper valid end are marked.
    void visit(int i)
    {
        const DomAdj::AdjList& faces = edgeFaces_.at(static_cast<std::size_t>(i));
        if (faces.empty()) return;
        for (const auto& [f, side] : faces)
            if (side == 2) return;
        const DomAdj::AdjList& ends = edgeVertices_.at(static_cast<std::size_t>(i));
        // A closed edge has no two ends.
        if (ends.size() == 1) return;
        removedetails_steps::require(ends.size() == 2, __LINE__);
        IaseEnd start, end;
        start.code = 1;
        end.code = -1;
        for (const auto& [v, sign] : ends) {
            (sign == 1 ? start : end).vertex = v;
            if (topo_.isIgnorableVtx(v, false, *meshAdj_, adj_)) return;
        }
        removedetails_steps::require(start.vertex >= 0 && end.vertex >= 0, __LINE__);
        walk(i, start);
        walk(i, end);
        const IaseEnd* chosen = nullptr;
        if (start.continuation >= 0 && end.continuation >= 0)
            chosen = end.totalCost() < start.totalCost() ? &end : &start;
        else if (start.continuation >= 0)
            chosen = &start;
        else if (end.continuation >= 0)
            chosen = &end;
        if (chosen)
            for (const auto& [edge, cost] : chosen->costs) marked_[static_cast<std::size_t>(edge)] = true;
    }

    std::vector<int> markedEdges() const { return removedetails_shortedges::markedEdges(marked_); }

private:
    // The other edges at the end, in their stored order, until the end turns out invalid.
    void walk(int i, IaseEnd& end)
    {
        const DomAdj::AdjList& atVertex = vertexEdges_.at(static_cast<std::size_t>(end.vertex));
        if (atVertex.size() <= 2) return;
        for (const auto& entry : atVertex) {
            if (entry.first == i) continue;
            if (!takes(i, entry, end)) {
                end.continuation = -1;
                return;
            }
        }
    }

    // Whether the end stays valid with the edge of entry: its one unmarked tangential
    // continuation, or an edge to ignore, appended with its cost.
    bool takes(int i, const std::pair<int, int>& entry, IaseEnd& end)
    {
        const int other = entry.first;
        DomAdj::AdjList pair;
        pair.push_back({i, end.code});
        pair.push_back(entry);
        if (Geom3::getEdgTangentDeviationAtVtx(pair, polygons_) >= minCosine_) {
            if (end.continuation >= 0 || marked_[static_cast<std::size_t>(other)]) return false;
            end.continuation = other;
            return true;
        }
        const DomAdj::AdjList& faces = edgeFaces_.at(static_cast<std::size_t>(other));
        const bool ordinary = faces.size() == 2 && faces[0].second != 2 && faces[1].second != 2;
        const bool inside = faces.size() == 1 && faces[0].second == 2;
        if ((!ordinary && !inside) ||
            !topo_.isEdgeFreeOfMeshControl(other, meshEdgeFaces_.at(static_cast<std::size_t>(other)), faces))
            return false;
        double cost = 0.0;
        if (!(inside ? insideCost(other, faces[0].first, cost) : ordinaryCost(other, faces, cost))) return false;
        end.costs.push_back({other, cost});
        return true;
    }

    // An edge inside the face: free of the face's boundary it costs nothing, attached it cannot go.
    bool insideCost(int edge, int face, double& cost)
    {
        auto [found, added] = faceTypes_.try_emplace(face);
        if (added) adj_.determineIsolEdgTypeFac(face, found->second);
        const auto type = found->second.find(edge);
        removedetails_steps::require(type != found->second.end(), __LINE__);
        cost = step_.isolatedEdgeCost;
        return type->second != IsolEdgAttached;
    }

    // An edge between two faces, not short, both planar or both curved, meeting at most at the
    // stage's angle.
    bool ordinaryCost(int edge, const DomAdj::AdjList& faces, double& cost) const
    {
        if (polygons_[static_cast<std::size_t>(edge)]->getArcLength() < size_) return false;
        const bool planar0 = geometry_.isEntityLinear(2, faces[0].first);
        const bool planar1 = geometry_.isEntityLinear(2, faces[1].first);
        if (planar0 != planar1) return false;
        if (removedetails_shortedges::faceAngleAlong(geometry_, edge, faces) > angle_) return false;
        cost = !planar0 && adj_.checkIsolEdgAfterIgnoEdg(edge) ? step_.isolatingEdgeCost : step_.edgeCost;
        return true;
    }

    const RemoveDetailsIgnoreEdgAdjShortEdg& step_;
    const Geom3Virtual& geometry_;
    std::shared_ptr<DomAdj> adjHolder_;
    const Dom3Adj& adj_;
    std::shared_ptr<DomAdj> meshAdj_;
    const VirtualTopo& topo_;
    double size_;
    double angle_;
    double minCosine_;
    const DomAdj::AdjLists& edgeFaces_;
    const DomAdj::AdjLists& edgeVertices_;
    const DomAdj::AdjLists& vertexEdges_;
    const DomAdj::AdjLists& meshEdgeFaces_;
    std::vector<std::shared_ptr<EdgePolygon>> polygons_;
    std::vector<bool> marked_;
    std::map<int, std::map<int, IsolEdgType>> faceTypes_;
};

}  // namespace

bool RemoveDetailsIgnoreEdgAdjShortEdg::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                            vnbase::Prop& output)
{
    IaseSearch search(*this, process, geometry);
    for (int e : removedetails_shortedges::shortEdges(process, search.polygons(), search.size(), false)) {
        process.anyDetailFound = true;
        search.visit(e);
    }
    const std::vector<int> edges = search.markedEdges();
    if (edges.empty()) return false;
    ignoreEdges(edges, process, geometry, output);
    return true;
}

}  // namespace vngeom
