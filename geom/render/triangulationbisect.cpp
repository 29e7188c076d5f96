#include "tqgeom/renderfaceupdate.h"

#include "rendertriedges.h"
#include "renderupdatefailure.h"
#include "tqutil/concomp.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace {

using faceretri::ascendingPair;
using faceretri::edgeOf;
using faceretri::isKeptSegment;
using faceretri::edgePointNormal;
using faceretri::TriEdge;

// Appends the midpoint of the local points a and b of an edge of t, without a source vertex; its
// index.
int appendMidpoint(RenderTriUpdate::Points& points, std::vector<int>& sourceOf, int a, int b, const RenderTriUpdate& t,
                   int line)
{
    const auto& [pa, na] = points[static_cast<std::size_t>(a)];
    const auto& [pb, nb] = points[static_cast<std::size_t>(b)];
    const std::pair<vnvec::DVec3, vnvec::DVec3> midpoint((pa + pb) / 2.0, edgePointNormal(na, nb, t, line));
    points.push_back(midpoint);
    sourceOf.push_back(-1);
    return static_cast<int>(points.size()) - 1;
}

// Splits triangle j at the point q of its edge k: (a, b, c) with edge (a, b) becomes (a, q, c)
// here and (q, b, c) appended; normals and flags stay, the halves being coplanar with the whole.
void splitTriAt(std::vector<RenderTriUpdate>& tris, std::size_t j, int k, int q)
{
    RenderTriUpdate copy = tris[j];
    tris[j].setVtx((k + 1) % 3, q);
    copy.setVtx(k, q);
    tris.push_back(copy);
}

// Repeats passes that split every triangle at the first of its edges with a midpoint
// (midpointOf(j, a, b), -1 for none) until a pass splits nothing; onSplit(j) follows each split
// of triangle j. A pass starts at the first triangle the previous one split: those before it
// have no edge with a midpoint. Returns the number of triangles added.
template <typename MidpointOf, typename OnSplit>
std::size_t splitAtMidpoints(std::vector<RenderTriUpdate>& tris, MidpointOf midpointOf, OnSplit onSplit)
{
    const std::size_t before = tris.size();
    std::size_t restart = 0;
    for (bool split = true; split;) {
        split = false;
        std::size_t first = tris.size();
        for (std::size_t j = restart; j < tris.size(); ++j) {
            for (int k = 0; k < 3; ++k) {
                const TriEdge e = edgeOf(tris[j], k);
                const int q = midpointOf(j, e.first, e.second);
                if (q < 0) continue;
                splitTriAt(tris, j, k, q);
                onSplit(j);
                first = std::min(first, j);
                split = true;
                break;
            }
        }
        restart = first;
    }
    return tris.size() - before;
}

}  // namespace

void RenderFaceUpdate::bisectNonMfdTriEdg(const Collapsed& collapsed, const Constrained& constrained,
                                          Points& points, DirectLevelMap<int>&, std::vector<int>& sourceOf,
                                          Tris& tris, std::vector<int>& triFace)
{
    SortedIntPairHashMap<vnvec::SmallSet<int, 2>> facesOfEdge(static_cast<unsigned>(tris.size()), true);
    // (real face, larger end, smaller end) -> the face's midpoint on that edge.
    std::map<std::tuple<int, int, int>, int> midpoints;
    const auto faceEdgeKey = [&](std::size_t j, int a, int b) {
        return std::make_tuple(triFace[j], std::max(a, b), std::min(a, b));
    };
    for (std::size_t i = 0; i < tris.size(); ++i) {
        const int f = triFace[i];
        for (int k = 0; k < 3; ++k) {
            const auto [l, m] = edgeOf(tris[i], k);
            if (isKeptSegment(constrained, l, m) || collapsed.contains(l, m)) continue;
            vnvec::SmallSet<int, 2> first;
            first.push_back(f);
            const auto [faceList, isNew] = facesOfEdge.insert(l, m, first);
            if (isNew) continue;
            const int c = faceList->size();
            if (c < 1) renderUpdateAssertion(__LINE__);
            if (c > 1 && (*faceList)[c - 1] == f && (*faceList)[c - 2] == f)
                renderUpdateFailure(__LINE__, "Internal_geometry_error");
            faceList->push_back(f);
            if (c > 1 && midpoints.try_emplace(faceEdgeKey(i, l, m), static_cast<int>(points.size())).second)
                appendMidpoint(points, sourceOf, l, m, tris[i], __LINE__);
        }
    }
    if (midpoints.empty()) return;
    const std::size_t added = splitAtMidpoints(
        tris,
        [&](std::size_t j, int a, int b) {
            const auto found = midpoints.find(faceEdgeKey(j, a, b));
            return found == midpoints.end() ? -1 : found->second;
        },
        [&](std::size_t j) { triFace.push_back(triFace[j]); });
    if (2 * midpoints.size() != added) renderUpdateAssertion(__LINE__);
}

void RenderFaceUpdate::bisectSpanningTriEdg(const Collapsed& collapsed, const Constrained& constrained,
                                            Points& points, DirectLevelMap<int>&, std::vector<int>& sourceOf,
                                            Tris& tris)
{
    if (tris.empty()) return;
    std::vector<TriEdge> segments(constrained.begin(), constrained.end());
    vnvec::TqBoolVector onCollapsed(static_cast<int>(points.size()));
    for (const TriEdge& s : collapsed) {
        segments.push_back(s);
        onCollapsed.set(s.first);
        onCollapsed.set(s.second);
    }
    std::vector<int> component;
    conComp(component, static_cast<int>(points.size()), segments, true);

    std::map<TriEdge, int> midpoints;
    for (const RenderTriUpdate& t : tris) {
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(t, k);
            const bool spans = component[static_cast<std::size_t>(a)] == component[static_cast<std::size_t>(b)] &&
                               onCollapsed.test(a) && onCollapsed.test(b) && !constrained.contains(a, b) &&
                               !collapsed.contains(a, b);
            if (spans && midpoints.try_emplace(ascendingPair(a, b), static_cast<int>(points.size())).second)
                appendMidpoint(points, sourceOf, a, b, t, __LINE__);
        }
    }
    if (midpoints.empty()) return;
    splitAtMidpoints(
        tris,
        [&](std::size_t, int a, int b) {
            const auto found = midpoints.find(ascendingPair(a, b));
            return found == midpoints.end() ? -1 : found->second;
        },
        [](std::size_t) {});
}
