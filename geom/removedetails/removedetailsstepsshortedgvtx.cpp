#include "tqgeom/removedetailsoperation.h"

#include "removedetailsstepsupport.h"
#include "shortedges.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3virtual.h"

#include <cstddef>

// The step that ignores the vertices inside chains of short edges: a chain shorter than the
// detail size, or of one edge, keeps only its sharpest vertex and merges with its neighbours; a
// longer chain merges its pieces until each is at least the detail size long.

namespace vngeom {

namespace {

constexpr double ivseTieTolerance = 1e-6;

double ivseLength(const std::vector<std::shared_ptr<EdgePolygon>>& polygons, int edge)
{
    return polygons[static_cast<std::size_t>(edge)]->getArcLength();
}

// A chain shorter than the detail size, or of one edge: when all its vertices are flagged, the
// one of the smallest tangent cosine (the lowest within the tolerance) is kept.
void ivseKeepSharpestVertex(const DomAdj::EdgeChain& chain, const DomAdj::AdjLists& edgeVertices,
                            const std::vector<double>& tangentValues, std::vector<bool>& flags)
{
    std::set<int> vertices;
    for (const auto& [e, direction] : chain) {
        const DomAdj::AdjList& ends = edgeVertices.at(static_cast<std::size_t>(e));
        removedetails_steps::require(ends.size() == 2, __LINE__);
        for (const auto& [v, sign] : ends) vertices.insert(v);
    }
    for (int v : vertices)
        if (!flags[static_cast<std::size_t>(v)]) return;
    double best = unmeasuredTangentValue;
    int kept = -1;
    for (int v : vertices)
        if (const double t = tangentValues[static_cast<std::size_t>(v)]; t < best - ivseTieTolerance) {
            best = t;
            kept = v;
        }
    if (kept >= 0) flags[static_cast<std::size_t>(kept)] = false;
}

// The segments of one ordered chain at least the detail size long, merged from one per edge
// until each is at least that long.
class IvseChainMerge {
public:
    IvseChainMerge(const DomAdj::EdgeChain& chain, double total, const DomAdj& adj,
                   const std::vector<std::shared_ptr<EdgePolygon>>& polygons)
        : total_(total), vertexEdges_(adj.getAdjForDimPair(0, 1, MergeVoidRegions)), polygons_(polygons)
    {
        std::set<int> edges;
        for (const auto& [e, direction] : chain) edges.insert(e);
        DomAdj::EdgeChain ordered;
        closed_ = adj.getConsecutiveEdges(edges, ordered, vertices_);
        for (std::size_t k = 0; k < ordered.size(); ++k)
            segments_.push_back({static_cast<int>(k), static_cast<int>(k), ivseLength(polygons, ordered[k].first)});
    }

    // Merges the shortest segment while it is shorter than size, then clears the flags of the
    // ends of the segments left (and of an open chain's ends).
    void merge(double size, std::vector<bool>& flags)
    {
        if (!closed_) {
            flags[static_cast<std::size_t>(vertices_.front())] = false;
            flags[static_cast<std::size_t>(vertices_.back())] = false;
        }
        std::size_t i = shortest();
        while (segments_[i].length < size && mergeOnce(i) && segments_.size() > 1) i = shortest();
        for (const EdgeChainSegment& segment : segments_) {
            flags[static_cast<std::size_t>(startVertex(segment))] = false;
            flags[static_cast<std::size_t>(endVertex(segment))] = false;
        }
    }

private:
    // The first segment shorter than every earlier one, from the chain's length on.
    std::size_t shortest() const
    {
        std::size_t found = segments_.size();
        double length = total_;
        for (std::size_t k = 0; k < segments_.size(); ++k)
            if (segments_[k].length < length) {
                found = k;
                length = segments_[k].length;
            }
        removedetails_steps::require(found < segments_.size(), __LINE__);
        return found;
    }

    int startVertex(const EdgeChainSegment& segment) const
    {
        return vertices_[static_cast<std::size_t>(segment.first)];
    }
    int endVertex(const EdgeChainSegment& segment) const
    {
        return vertices_[static_cast<std::size_t>(segment.last + 1) % vertices_.size()];
    }
    // Whether the segment may grow across the vertex: not an open chain's end, two edges there.
    bool mayCross(int vertex, int openEnd) const
    {
        return (closed_ || vertex != openEnd) && vertexEdges_.at(static_cast<std::size_t>(vertex)).size() == 2;
    }
    double score(const EdgeChainSegment& neighbour, int vertex) const
    {
        return total_ / (neighbour.length + total_) +
               Geom3::getEdgTangentDeviationAtVtx(vertexEdges_[static_cast<std::size_t>(vertex)], polygons_);
    }

    // Segment i absorbs the neighbour across the smoother vertex toward the shorter one, the next
    // one on equal scores; false, nothing merged, when it can grow to neither side.
    bool mergeOnce(std::size_t i)
    {
        const int start = startVertex(segments_[i]), end = endVertex(segments_[i]);
        removedetails_steps::require(closed_ || (start != vertices_.back() && end != vertices_.front()), __LINE__);
        const bool toPrevious = mayCross(start, vertices_.front()), toNext = mayCross(end, vertices_.back());
        if (!toPrevious && !toNext) return false;
        const std::size_t n = segments_.size();
        const std::size_t previous = i == 0 ? n - 1 : i - 1, next = i + 1 == n ? 0 : i + 1;
        const double previousScore = toPrevious ? score(segments_[previous], start) : -1.0;
        const double nextScore = toNext ? score(segments_[next], end) : -1.0;
        const std::size_t absorbed = previousScore <= nextScore ? next : previous;
        if (absorbed == next)
            segments_[i].mergeNext(segments_[next]);
        else
            segments_[i].mergePrevious(segments_[previous]);
        segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(absorbed));
        return true;
    }

    double total_;
    const DomAdj::AdjLists& vertexEdges_;
    const std::vector<std::shared_ptr<EdgePolygon>>& polygons_;
    bool closed_ = false;
    std::vector<int> vertices_;
    std::vector<EdgeChainSegment> segments_;
};

}  // namespace

bool RemoveDetailsIgnoreVtxShortEdg::run(AutomaticVirtualProcess& process, Geom3Virtual& geometry,
                                         vnbase::Prop& output)
{
    const double size = process.getDetailScale() * process.maxAbsSize;
    const std::shared_ptr<DomAdj> adj = geometry.getDomAdj();
    const DomAdj::AdjLists& edgeVertices = adj->getAdjForDimPair(1, 0, MergeVoidRegions);
    std::vector<std::shared_ptr<EdgePolygon>> polygons;
    geometry.getEdgePolygons(polygons);
    // A closed edge has no vertex to ignore.
    std::set<int> shortEdges;
    for (int e : removedetails_shortedges::shortEdges(process, polygons, size, true))
        if (edgeVertices.at(static_cast<std::size_t>(e)).size() == 2) shortEdges.insert(e);
    if (shortEdges.empty()) return false;
    process.anyDetailFound = true;

    std::vector<bool> flags;
    std::vector<double> tangentValues;
    std::vector<DomAdj::EdgeChain> chains;
    getShortEdgeChains(shortEdges, polygons, *adj, *geometry.getDomAdjMeshGeom(), geometry.virtualTopoConstRef(),
                       removedetails_shortedges::continuationAngle(process), flags, tangentValues, chains);
    for (const DomAdj::EdgeChain& chain : chains) {
        double total = 0.0;
        for (const auto& [e, direction] : chain) total += ivseLength(polygons, e);
        if (total < size || chain.size() == 1)
            ivseKeepSharpestVertex(chain, edgeVertices, tangentValues, flags);
        else
            IvseChainMerge(chain, total, *adj, polygons).merge(size, flags);
    }
    std::vector<int> vertices;
    for (std::size_t v = 0; v < flags.size(); ++v)
        if (flags[v]) vertices.push_back(static_cast<int>(v));
    if (vertices.empty()) return false;
    ignoreVertices(vertices, process, geometry, output);
    return true;
}

}  // namespace vngeom
