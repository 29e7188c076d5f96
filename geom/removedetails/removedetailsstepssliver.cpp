/*
 * Finds faces whose equivalent width is below the detail size, picks one side of each and passes
 * the picked edges to ignoreEdges in one batch. A first pass collects and sorts the narrow faces,
 * and a second splits each boundary into sides and flags edges, so the first must be complete
 * before the second starts. Both read the adjacency and edge polygons taken at construction. The
 * geometry is changed only after the search, so later faces see earlier choices through the shared
 * edge flags alone.
 */
#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "shortedges.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualtopo.h"

#include <algorithm>
#include <map>

// The step that ignores one long side of each sliver face, so that the sliver merges with the
// face beyond it.

namespace vngeom {

namespace {

constexpr double ssfTangentTolerance = 0.985;

using SsfSideOf = std::map<int, int>;

// One side of a sliver: its edges ascending, their length and its number.
struct SsfSide {
    // Ascending because sidesOf fills it by walking a map keyed by edge.
    std::vector<int> edges;
    double length = 0.0;
    int number = 0;
};

// The search of one run. It keeps references to the process, geometry and measures, so it must not
// outlive them.
class SsfSearch {
public:
    SsfSearch(AutomaticVirtualProcess& process, Geom3Virtual& geometry, RenderingMesh& measures)
        : process_(process), geometry_(geometry), measures_(measures), adj_(geometry.getDomAdj()),
          meshAdj_(geometry.getDomAdjMeshGeom()), size_(process.getDetailScale() * process.maxAbsSize),
          angle_(process.getDetailScale() * process.contAngleTol),
          faceEdges_(adj_->getAdjForDimPair(2, 1, MergeVoidRegions)),
          edgeFaces_(adj_->getAdjForDimPair(1, 2, MergeVoidRegions)),
          vertexEdges_(adj_->getAdjForDimPair(0, 1, MergeVoidRegions)),
          meshEdgeFaces_(meshAdj_->getAdjForDimPair(1, 2, MergeVoidRegions))
    {
        geometry.getEdgePolygons(polygons_);
        marked_.assign(polygons_.size(), false);
    }

    // The selected faces of area at least the squared size narrower than the size, thinnest
    // first (equal widths by face number).
    void findSlivers()
    {
        for (std::size_t f = 0; f < faceEdges_.size(); ++f) {
            const int face = static_cast<int>(f);
            if (process_.selected(2, face) && !faceEdges_[f].empty()) considerFace(face);
        }
        // Pairs compare by width and then face number, which makes the result repeatable. The
        // order matters because an edge marked for one sliver counts as ignorable for the next.
        std::sort(slivers_.begin(), slivers_.end());
        // Set as soon as a sliver exists, even if none of its sides can be marked and the run ends
        // up returning false.
        if (!slivers_.empty()) process_.anyDetailFound = true;
    }

    // Marks, sliver by sliver, the edges of its longest side or else of its second longest.
    void markSides()
    {
        for (const auto& [width, face] : slivers_) markSide(face);
    }

    std::vector<int> markedEdges() const { return removedetails_shortedges::markedEdges(marked_); }

private:
    // Accepts a face whose edges form one component, or three that make a ring.
    void considerFace(int face)
    {
        const std::set<int> edges = removedetails_steps::faceEdgeSet(*adj_, face);
        SsfSideOf componentOf;
        const int count = adj_->getMfdConComp(1, edges, componentOf);
        if (count == 2 || count > 3) return;
        if (count == 3) {
            // getMfdConComp numbers components from 1, while isRing and sidesOf index arrays from
            // 0.
            for (auto& [e, component] : componentOf) --component;
            if (!isRing(face, componentOf)) return;
        }
        bool complete = false;
        const double area = measures_.getFacArea(face, complete);
        // The area must be measured completely and reach the squared size, so a face small in both
        // directions is left out. With a size of 2, an area of 5 and a width of 1.5 qualify, but
        // an area of 3 does not.
        if (!complete || area < size_ * size_) return;
        const double width = equivalentWidth(area, measures_.getFacPerimeter(face));
        if (width >= size_) return;
        // Stored only for an accepted ring. sidesOf takes a missing entry to mean that the
        // boundary must be split by tangency.
        if (count == 3) ringSides_.emplace(face, std::move(componentOf));
        slivers_.emplace_back(width, face);
    }

    // Whether the three components (0, 1, 2) are two boundary loops and one chain of inner
    // edges that runs from one loop to the other.
    bool isRing(int face, const SsfSideOf& componentOf) const
    {
        // Per component 1 for boundary edges, 2 for inner ones, 0 while empty.
        int kinds[3] = {0, 0, 0};
        std::map<int, int> boundaryComponent;
        std::set<int> inner;
        for (const auto& [e, component] : componentOf) {
            const int kind = sideKind(face, e);
            int& seen = kinds[component];
            // Boundary and inner edges must not share a component, or its kind would be ambiguous.
            removedetails_steps::require(seen == 0 || seen == kind, __LINE__);
            seen = kind;
            if (kind == 2)
                inner.insert(e);
            else
                boundaryComponent.emplace(e, component);
        }
        removedetails_steps::require(kinds[0] != 0 && kinds[1] != 0 && kinds[2] != 0, __LINE__);
        // Exactly one component may be inner: kinds 1, 2, 1 go on, while 1, 1, 1, a face with
        // three boundary loops, is refused.
        if (std::count(kinds, kinds + 3, 2) != 1) return false;
        DomAdj::EdgeChain chain;
        std::vector<int> vertices;
        // getConsecutiveEdges returns true for a closed chain. Only an open one has the two
        // distinct ends that the next lines look up.
        removedetails_steps::require(!adj_->getConsecutiveEdges(inner, chain, vertices), __LINE__);
        const int first = loopAt(vertices.front(), boundaryComponent);
        const int last = loopAt(vertices.back(), boundaryComponent);
        // An end that touches no boundary edge leaves the chain hanging inside the face, so it
        // does not link the loops.
        if (first < 0 || last < 0) return false;
        removedetails_steps::require(first != last, __LINE__);
        return true;
    }

    // 1 for an edge bounding the face, 2 for one inside it.
    int sideKind(int face, int edge) const
    {
        int kind = 0;
        for (const auto& [f, side] : edgeFaces_.at(static_cast<std::size_t>(edge))) {
            if (f != face) continue;
            removedetails_steps::require(side == 1 || side == -1 || side == 2, __LINE__);
            // Sides 1 and -1 both mean boundary, so a face listed twice for one edge with opposite
            // signs still gives a single kind.
            const int k = side == 2 ? 2 : 1;
            removedetails_steps::require(kind == 0 || kind == k, __LINE__);
            kind = k;
        }
        removedetails_steps::require(kind != 0, __LINE__);
        return kind;
    }

    // The one boundary loop the vertex touches, -1 for none.
    int loopAt(int vertex, const std::map<int, int>& boundaryComponent) const
    {
        int loop = -1;
        for (const auto& [e, end] : vertexEdges_.at(static_cast<std::size_t>(vertex))) {
            const auto found = boundaryComponent.find(e);
            if (found == boundaryComponent.end()) continue;
            removedetails_steps::require(loop < 0 || loop == found->second, __LINE__);
            loop = found->second;
        }
        return loop;
    }

    // The sides, ascending by (length, number): the ring's components or the tangent pieces.
    std::vector<SsfSide> sidesOf(int face) const
    {
        SsfSideOf pieceOf;
        // Matches the ring case, whose stored components are numbered 0 to 2. The other branch
        // replaces it with the number of tangent pieces.
        int count = 3;
        if (const auto ring = ringSides_.find(face); ring != ringSides_.end())
            pieceOf = ring->second;
        else
            count = geometry_.getContinuousTangentEdgeCC(face, removedetails_steps::faceEdgeSet(*adj_, face),
                                                         polygons_, pieceOf, ssfTangentTolerance);
        std::vector<SsfSide> sides(static_cast<std::size_t>(std::max(count, 0)));
        for (std::size_t k = 0; k < sides.size(); ++k) sides[k].number = static_cast<int>(k);
        for (const auto& [e, piece] : pieceOf) {
            SsfSide& side = sides.at(static_cast<std::size_t>(piece));
            side.edges.push_back(e);
            side.length += polygons_[static_cast<std::size_t>(e)]->getArcLength();
        }
        // The number breaks ties, so of two equally long sides the one with the higher number
        // comes last and is tried first as the longest.
        std::sort(sides.begin(), sides.end(), [](const SsfSide& a, const SsfSide& b) {
            return a.length != b.length ? a.length < b.length : a.number < b.number;
        });
        return sides;
    }

    // Handles two to four sides; with other counts the face stays unmarked.
    void markSide(int face)
    {
        const std::vector<SsfSide> sides = sidesOf(face);
        if (sides.size() < 2 || sides.size() > 4) return;
        const SsfSide& longest = sides.back();
        if (markIfIgnorable(longest)) return;
        // With three sides the second longest is tried only if the shortest is at most half the
        // longest. Lengths 4, 9, 10 allow the side of 9, since 4 is not above 5; lengths 6, 9, 10
        // do not. With two or four sides there is no such condition.
        if (sides.size() != 3 || sides.front().length <= 0.5 * longest.length) markIfIgnorable(sides[sides.size() - 2]);
    }

    // All or nothing: every edge is tested before the first is marked, so a refused side leaves no
    // flags behind for the fallback or for later slivers.
    bool markIfIgnorable(const SsfSide& side)
    {
        for (int e : side.edges)
            if (!ignorable(e)) return false;
        for (int e : side.edges) marked_[static_cast<std::size_t>(e)] = true;
        return true;
    }

    // Marked already, or between two faces, free of mesh control and flat within the angle.
    bool ignorable(int edge) const
    {
        const auto e = static_cast<std::size_t>(edge);
        // A side shared with an earlier sliver passes here without new tests, so both slivers can
        // rely on the same ignored edges.
        if (marked_[e]) return true;
        const DomAdj::AdjList& faces = edgeFaces_.at(e);
        // An edge with a single face entry has no face beyond it to merge with.
        if (faces.size() != 2 ||
            !geometry_.virtualTopoConstRef().isEdgeFreeOfMeshControl(edge, meshEdgeFaces_.at(e), faces))
            return false;
        return removedetails_shortedges::faceAngleAlong(geometry_, edge, faces) <= angle_;
    }

    AutomaticVirtualProcess& process_;
    const Geom3Virtual& geometry_;
    RenderingMesh& measures_;
    // Members are initialised in declaration order, so both adjacency holders must stay above the
    // list references obtained through them.
    std::shared_ptr<DomAdj> adj_;
    std::shared_ptr<DomAdj> meshAdj_;
    double size_;
    double angle_;
    const DomAdj::AdjLists& faceEdges_;
    const DomAdj::AdjLists& edgeFaces_;
    const DomAdj::AdjLists& vertexEdges_;
    const DomAdj::AdjLists& meshEdgeFaces_;
    std::vector<std::shared_ptr<EdgePolygon>> polygons_;
    // One flag per edge, indexed like polygons_ and shared by all slivers of the run.
    std::vector<bool> marked_;
    std::vector<std::pair<double, int>> slivers_;
    // Zero-based component of each edge, by face, for the accepted rings.
    std::map<int, SsfSideOf> ringSides_;
};

}  // namespace

bool RemoveDetailsIgnoreEdgSliverFac::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                          vnbase::Prop& output)
{
    SsfSearch search(process, geometry, getRenderMeasures(process));
    search.findSlivers();
    search.markSides();
    const std::vector<int> edges = search.markedEdges();
    if (edges.empty()) return false;
    ignoreEdges(edges, process, geometry, output);
    return true;
}

}  // namespace vngeom
