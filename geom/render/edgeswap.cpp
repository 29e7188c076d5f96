/*
 * Repairs triangles turned over against their reference normals by flipping the edge they share
 * with a neighbour. swapTriEdg collects the edges at flipped corners and hands them to
 * EdgeSwapper, which examines them pass by pass until a pass changes nothing, updating the
 * triangle list and the edge-to-triangle map together. Strict passes want both new triangles to
 * agree with the mean reference normal; when a strict pass flips none but leaves some, a relaxed
 * pass may accept one. Edges held fixed stay out of the map, so looking them up finds nothing.
 */
#include "tqgeom/renderfaceupdate.h"

#include "rendertriedges.h"
#include "renderupdatefailure.h"

#include <cstddef>

namespace {

using faceretri::ascendingPair;
using faceretri::edgeOf;
using faceretri::isKeptSegment;
using faceretri::normalisedSum;
using faceretri::TriEdge;

using SwapEdgeSet = std::set<TriEdge>;
// TriEdge -> (first triangle, second triangle or -1).
using EdgeTriangles = std::map<TriEdge, std::pair<int, int>>;

// The corner of t that is neither end of e, -1 when e is not an edge of t.
int cornerOpposite(const RenderTriUpdate& t, const TriEdge& e)
{
    for (int k = 0; k < 3; ++k) {
        const TriEdge side = edgeOf(t, (k + 1) % 3);
        if (ascendingPair(side.first, side.second) == e) return k;
    }
    return -1;
}

// The flippable edges with their triangles; fixed gets the others: kept segments and edges of
// three or more triangles, where the face folds onto itself. Those are never flipped, and no
// flip creates one of them again.
EdgeTriangles edgeTrianglesOf(const std::vector<RenderTriUpdate>& tris, const RenderTriUpdate::Constrained& constrained,
                              SwapEdgeSet& fixed)
{
    EdgeTriangles edges;
    for (std::size_t t = 0; t < tris.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = edgeOf(tris[t], k);
            const TriEdge e = ascendingPair(a, b);
            if (isKeptSegment(constrained, a, b) || fixed.count(e) != 0) {
                fixed.insert(e);
                continue;
            }
            const auto [entry, isNew] = edges.try_emplace(e, static_cast<int>(t), -1);
            if (isNew) continue;
            if (entry->second.second == -1) {
                entry->second.second = static_cast<int>(t);
                continue;
            }
            // A third triangle on e: the entry goes and e becomes fixed, so a fourth triangle
            // stops at the test above instead of starting a new entry.
            edges.erase(entry);
            fixed.insert(e);
        }
    }
    return edges;
}

// The edge (a, b) now belongs to triangle to instead of from.
void moveSwapEdge(EdgeTriangles& edges, int a, int b, int from, int to, int line)
{
    const auto entry = edges.find(ascendingPair(a, b));
    if (entry == edges.end()) return;
    if (entry->second.first == from)
        entry->second.first = to;
    else if (entry->second.second == from)
        entry->second.second = to;
    else
        renderUpdateFailure(line, "Internal_geometry_error");
}

// The passes of the swap, over the triangle list and its edge triangles.
class EdgeSwapper {
public:
    EdgeSwapper(const std::set<int>& mergeVertices, const RenderTriUpdate::Constrained& constrained,
                const RenderTriUpdate::Points& points, const std::vector<int>& sourceOf,
                std::vector<RenderTriUpdate>& tris)
        : mergeVertices_(mergeVertices),
          constrained_(constrained),
          points_(points),
          sourceOf_(sourceOf),
          tris_(tris),
          edges_(edgeTrianglesOf(tris, constrained, fixed_))
    {
    }

    void run(SwapEdgeSet candidates)
    {
        bool strict = true;
        for (bool changed = true; changed;) {
            goodSwap_ = !strict;
            next_.clear();
            changed = false;
            for (const TriEdge& e : candidates) changed |= examine(e, strict);
            // next_ is in an unspecified state after the move; the clear at the top of the loop
            // makes it usable again.
            candidates = std::move(next_);
            strict = !strict || goodSwap_;
        }
    }

private:
    // One candidate: true when it flipped or, in strict mode, was left for a relaxed pass.
    bool examine(const TriEdge& e, bool strict)
    {
        const auto entry = edges_.find(e);
        // Skips edges that an earlier flip removed, border edges with one triangle, and diagonals
        // made by a flip. The last rule bounds the work: an edge of the initial map is flipped at
        // most once.
        if (entry == edges_.end() || entry->second.second == -1 || swapped_.count(e) != 0) return false;
        const int ia = entry->second.first, ib = entry->second.second;
        const RenderTriUpdate& a = tris_[static_cast<std::size_t>(ia)];
        const RenderTriUpdate& b = tris_[static_cast<std::size_t>(ib)];
        if (dot(a.refNormal, b.refNormal) <= 0) return false;
        const vnvec::DVec3 n = normalisedSum(a.refNormal, b.refNormal, __LINE__);
        const bool aGood = dot(a.normal, n) > 0, bGood = dot(b.normal, n) > 0;
        if (aGood && bGood) return false;
        next_.insert(e);
        if (!aGood && !bGood) return false;
        const int j = cornerOpposite(a, e);
        if (j < 0) renderUpdateAssertion(__LINE__);
        const int k = cornerOpposite(b, e);
        if (k < 0) renderUpdateAssertion(__LINE__);
        const int aj = a.vtx[static_cast<std::size_t>(j)], bk = b.vtx[static_cast<std::size_t>(k)];
        // With a = (0, 1, 2), b = (3, 2, 1) and e = (1, 2), aj is 0 and bk is 3, giving newA = (0,
        // 1, 3) and newB = (3, 2, 0), which keep the orientation of a and b.
        const RenderTriUpdate newA(aj, a.vtx[static_cast<std::size_t>((j + 1) % 3)], bk, n, points_);
        const RenderTriUpdate newB(bk, b.vtx[static_cast<std::size_t>((k + 1) % 3)], aj, n, points_);
        const bool okA = dot(newA.normal, n) > 0, okB = dot(newB.normal, n) > 0;
        if (!okA && !okB) return false;
        const TriEdge diagonal = ascendingPair(aj, bk);
        // Flipping onto an edge that exists already would give that edge two more triangles.
        if (edges_.count(diagonal) != 0 || fixed_.count(diagonal) != 0) return false;
        if (strict) {
            if (!(okA && okB)) return true;
            goodSwap_ = true;
        } else if (!okA || !okB) {
            // A half-good flip is worth taking only when the bad triangle brings edges at its
            // merge vertices that next_ lacks; the following pass then has something new to try.
            if (!(okA ? newB : newA).addSwapEdges(mergeVertices_, sourceOf_, constrained_, next_)) return false;
            goodSwap_ = false;
        }
        flip(e, ia, ib, newA, newB, diagonal);
        return true;
    }

    void flip(const TriEdge& e, int ia, int ib, const RenderTriUpdate& newA, const RenderTriUpdate& newB,
              const TriEdge& diagonal)
    {
        next_.erase(e);
        tris_[static_cast<std::size_t>(ia)] = newA;
        tris_[static_cast<std::size_t>(ib)] = newB;
        edges_.erase(e);
        edges_.emplace(diagonal, std::pair(ia, ib));
        swapped_.insert(diagonal);
        // newA takes the edge from its second to its third corner over from b, and newB likewise
        // from a; the other outer edges stay with their triangles.
        moveSwapEdge(edges_, newA.vtx[1], newA.vtx[2], ib, ia, __LINE__);
        moveSwapEdge(edges_, newB.vtx[1], newB.vtx[2], ia, ib, __LINE__);
    }

    const std::set<int>& mergeVertices_;
    const RenderTriUpdate::Constrained& constrained_;
    const RenderTriUpdate::Points& points_;
    const std::vector<int>& sourceOf_;
    std::vector<RenderTriUpdate>& tris_;
    // Must stay declared before edges_, whose initialiser fills this set: members are initialised
    // in declaration order.
    SwapEdgeSet fixed_;
    EdgeTriangles edges_;
    SwapEdgeSet swapped_;
    SwapEdgeSet next_;
    bool goodSwap_ = false;
};

}  // namespace

void RenderFaceUpdate::swapTriEdg(const std::set<int>& mergeVertices, const Constrained& constrained,
                                  const Points& points, const std::vector<int>& sourceOf, Tris& tris)
{
    SwapEdgeSet candidates;
    for (const RenderTriUpdate& t : tris) t.addSwapEdges(constrained, candidates);
    if (candidates.empty()) return;
    EdgeSwapper(mergeVertices, constrained, points, sourceOf, tris).run(std::move(candidates));
}
