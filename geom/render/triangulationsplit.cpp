#include "tqgeom/renderfaceupdate.h"

#include "rendertriedges.h"
#include "renderupdatefailure.h"

#include <algorithm>
#include <cstddef>

namespace {

using faceretri::ascendingPair;
using faceretri::edgeOf;
using faceretri::edgePointNormal;
using faceretri::TriEdge;

// The local index of each source vertex inserted into the edge (o, m) of t; the absent ones
// become local points with the normal of a point inserted into that edge.
std::vector<int> localPointsOf(const vnvec::SmallSet<int, 2>& inserted, const std::vector<vnvec::DVec3>& sourceVertices,
                               int o, int m, const RenderTriUpdate& t, RenderTriUpdate::Points& points,
                               DirectLevelMap<int>& localOf, std::vector<int>& sourceOf)
{
    std::vector<int> local;
    local.reserve(static_cast<std::size_t>(inserted.size()));
    for (int p : inserted) {
        if (!localOf.contains(p)) {
            const vnvec::DVec3 normal = edgePointNormal(points[static_cast<std::size_t>(o)].second,
                                                        points[static_cast<std::size_t>(m)].second, t, __LINE__);
            localOf.insert(p, static_cast<int>(points.size()));
            points.emplace_back(sourceVertices[static_cast<std::size_t>(p)], normal);
            sourceOf.push_back(p);
        }
        local.push_back(localOf.lookup(p));
    }
    return local;
}

// Makes (a, b) a segment to keep; one already replaced by sub-segments is a failure.
void keepFanSegment(RenderTriUpdate::Constrained& constrained, int a, int b, int line)
{
    const std::pair<bool*, bool> entry = constrained.insert(a, b, true);
    if (!entry.second && !*entry.first) renderUpdateAssertion(line);
}

// The first edge of t whose source vertices form a refined segment, or none. An entry without
// inserted points refines nothing.
std::pair<int, RenderFaceUpdate::SegmentSplits::const_iterator> refinedEdgeOf(
    const RenderTriUpdate& t, const RenderFaceUpdate::SegmentSplits& splits, const std::vector<int>& sourceOf)
{
    for (int k = 0; k < 3; ++k) {
        const TriEdge e = edgeOf(t, k);
        const auto found = splits.find(ascendingPair(sourceOf[static_cast<std::size_t>(e.first)],
                                                     sourceOf[static_cast<std::size_t>(e.second)]));
        if (found != splits.end() && !found->second.second.empty()) return {k, found};
    }
    return {-1, splits.end()};
}

// Turns triangle i (o, m, x) with edge k = (o, m) into (o, p1, x), (p1, p2, x), ..., (pn, m, x)
// for the local points p1 .. pn, the first in place, the others appended; the new segments of
// the edge become constrained segments to keep.
void splitIntoFan(std::vector<RenderTriUpdate>& tris, std::size_t i, int k, const std::vector<int>& local,
                  const RenderTriUpdate::Points& points, RenderTriUpdate::Constrained& constrained)
{
    const RenderTriUpdate whole = tris[i];
    const auto [o, m] = edgeOf(whole, k);
    const int next = (k + 1) % 3;
    tris[i].setVtx(next, local.front(), points);
    keepFanSegment(constrained, o, local.front(), __LINE__);
    for (std::size_t p = 1; p < local.size(); ++p) {
        RenderTriUpdate piece = whole;
        piece.setVtx(k, local[p - 1], points);
        piece.setVtx(next, local[p], points);
        tris.push_back(piece);
        keepFanSegment(constrained, local[p - 1], local[p], __LINE__);
    }
    RenderTriUpdate last = whole;
    last.setVtx(k, local.back(), points);
    tris.push_back(last);
    keepFanSegment(constrained, local.back(), m, __LINE__);
}

}  // namespace

void RenderFaceUpdate::partitionMergedTriEdg(const SegmentSplits& splits,
                                             const std::vector<vnvec::DVec3>& sourceVertices, Points& points,
                                             DirectLevelMap<int>& localOf, std::vector<int>& sourceOf, Tris& tris,
                                             Constrained& constrained)
{
    if (splits.empty()) return;
    for (bool changed = true; changed;) {
        changed = false;
        const std::size_t visited = tris.size();
        for (std::size_t i = 0; i < visited; ++i) {
            const auto [k, split] = refinedEdgeOf(tris[i], splits, sourceOf);
            if (k < 0) continue;
            changed = true;
            const auto [o, m] = edgeOf(tris[i], k);
            const auto& [direction, inserted] = split->second;
            std::vector<int> local = localPointsOf(inserted, sourceVertices, o, m, tris[i], points, localOf, sourceOf);
            const bool forward = sourceOf[static_cast<std::size_t>(o)] < sourceOf[static_cast<std::size_t>(m)];
            if ((forward ? direction : -direction) == vngeom::DirAgainst) std::reverse(local.begin(), local.end());
            if (bool* kept = constrained.find(o, m)) *kept = false;

            splitIntoFan(tris, i, k, local, points, constrained);
        }
    }
}
