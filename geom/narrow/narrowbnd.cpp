/*
 * Implements the forms a boundary of a narrow region takes: a pair of loop positions, a stretch of
 * an edge loop, or a plain list of edges. After a cut a pair turns into an edge list, while a
 * stretch stays the same object. Operations that change a boundary first drop its cached copy, and
 * the update steps also advance a stamp, by which a stretch shared between boundaries is changed
 * only once per step.
 */
#include "tqgeom/narrowfaceregion.h"

#include "narrowfailure.h"
#include "tqgeom/edgeloop.h"

#include <algorithm>
#include <utility>

namespace vngeom {

using narrowregion::assertionFailure;
using narrowregion::require;

NarrowBnd::~NarrowBnd() = default;

// These defaults make it an error to ask a boundary for something its form does not support. They
// have no return statement, so assertionFailure must not come back.
int NarrowBnd::locatePoint(const EdgePoint&) const { assertionFailure(__LINE__); }

NarrowBnd::PositionPtr NarrowBnd::getStart() const { assertionFailure(__LINE__); }

NarrowBnd::PositionPtr NarrowBnd::getEnd() const { assertionFailure(__LINE__); }

void NarrowBnd::setStart(const PositionPtr&) { assertionFailure(__LINE__); }

void NarrowBnd::setEnd(const PositionPtr&) { assertionFailure(__LINE__); }

bool NarrowBnd::overlapsRegion(const NarrowFaceRegion&) const { assertionFailure(__LINE__); }

void NarrowBnd::collectVertexPairs(VertexPairs&) const { assertionFailure(__LINE__); }

std::shared_ptr<NarrowBnd> NarrowBnd::afterCut(const DomAdj::AdjLists&, const std::set<int>&)
{
    assertionFailure(__LINE__);
}

void NarrowBnd::reverse() { assertionFailure(__LINE__); }

namespace {

std::shared_ptr<EdgeLoopPosition> narrowbndCopyOf(const std::shared_ptr<EdgeLoopPosition>& p)
{
    // An unset position stays null in the copy.
    return p ? std::static_pointer_cast<EdgeLoopPosition>(p->getCopy()) : nullptr;
}

// The geometry vertex of a position, refused inside an edge.
int narrowbndVertexOf(const EdgeLoopPosition& p, int line)
{
    const int v = p.getVertex();
    require(v != -1, line);
    return v;
}

const DomAdj::AdjList& narrowbndEdgesAt(const DomAdj::AdjLists& vertexEdges, int vertex, int line)
{
    require(vertex >= 0 && static_cast<std::size_t>(vertex) < vertexEdges.size(), line);
    return vertexEdges[static_cast<std::size_t>(vertex)];
}

}  // namespace

NarrowBndPair::NarrowBndPair(const PositionPtr& from, const PositionPtr& to) : first(from), second(to) {}

NarrowBndPair::~NarrowBndPair() = default;

void NarrowBndPair::clearCopy()
{
    // The positions' cached copies must go as well, or the next makeCopy would pick up their old
    // state.
    clearOwnCopy();
    if (first) first->clearCopy();
    if (second) second->clearCopy();
}

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowBndPair::makeCopy()
{
    return std::make_shared<NarrowBndPair>(narrowbndCopyOf(first), narrowbndCopyOf(second));
}

void NarrowBndPair::setStart(const PositionPtr& p)
{
    // Has to run before the assignment, while first still refers to the old position whose cached
    // copy is to be dropped.
    clearCopy();
    first = p;
}

void NarrowBndPair::setEnd(const PositionPtr& p)
{
    clearCopy();
    second = p;
}

void NarrowBndPair::collectVertexPairs(VertexPairs& pairs) const
{
    require(first && second, __LINE__);
    const int a = narrowbndVertexOf(*first, __LINE__);
    const int b = narrowbndVertexOf(*second, __LINE__);
    pairs.emplace(a, b);
}

void NarrowBndPair::updateEnds(const PositionPtr& start, const PositionPtr& end, const std::vector<Edges>&)
{
    clearCopy();
    stepUpdateStamp();
    first = start;
    second = end;
}

// Looks for the cut edge that joins the two vertices. If a has the edges 4 and 9, b has 9 and 12,
// and 9 is a cut edge, the pair becomes the list {9}. The first match wins, and finding none ends
// in an error.
std::shared_ptr<NarrowBnd> NarrowBndPair::afterCut(const DomAdj::AdjLists& vertexEdges, const std::set<int>& cutEdges)
{
    clearCopy();
    // The edge list that replaces the pair takes over this stamp, so it counts as already updated
    // in this step.
    const int stamp = stepUpdateStamp();
    require(first && second, __LINE__);
    const int a = narrowbndVertexOf(*first, __LINE__);
    const int b = narrowbndVertexOf(*second, __LINE__);
    const DomAdj::AdjList& atB = narrowbndEdgesAt(vertexEdges, b, __LINE__);
    for (const std::pair<int, int>& entry : narrowbndEdgesAt(vertexEdges, a, __LINE__)) {
        // The direction comes from the entry at a, the start of the pair.
        const int edge = entry.first, dir = entry.second;
        if (!cutEdges.contains(edge)) continue;
        const bool joins = std::any_of(atB.begin(), atB.end(), [edge](const auto& other) { return other.first == edge; });
        if (!joins) continue;
        // The cast to Direction relies on this test; an adjacency entry with any other value is
        // refused.
        require(dir == DirAlong || dir == DirAgainst, __LINE__);
        return std::make_shared<NarrowBndEdgeList>(Edges{{edge, static_cast<Direction>(dir)}}, stamp);
    }
    narrowregion::undetermined(__LINE__);
}

void NarrowBndPair::reverse()
{
    clearCopy();
    std::swap(first, second);
}

// The interval is shared and not copied, so a change made through this boundary shows for every
// other holder. It must not be null, as the methods use it without a test.
NarrowBndLoopInterval::NarrowBndLoopInterval(const std::shared_ptr<EdgeLoopInterval>& stretch) : interval(stretch) {}

NarrowBndLoopInterval::~NarrowBndLoopInterval() = default;

void NarrowBndLoopInterval::clearCopy()
{
    clearOwnCopy();
    interval->clearCopy();
}

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowBndLoopInterval::makeCopy()
{
    return std::make_shared<NarrowBndLoopInterval>(std::static_pointer_cast<EdgeLoopInterval>(interval->getCopy()));
}

int NarrowBndLoopInterval::locatePoint(const EdgePoint& p) const { return interval->locatePoint(p); }

NarrowBnd::PositionPtr NarrowBndLoopInterval::getStart() const { return interval->getStart(); }

NarrowBnd::PositionPtr NarrowBndLoopInterval::getEnd() const { return interval->getEnd(); }

void NarrowBndLoopInterval::setStart(const PositionPtr& p)
{
    clearCopy();
    interval->setStart(p);
}

void NarrowBndLoopInterval::setEnd(const PositionPtr& p)
{
    clearCopy();
    interval->setEnd(p);
}

namespace {

// The loop parameters of an interval's start and end (the start again for a whole loop).
std::pair<double, double> narrowbndEnds(const EdgeLoopInterval& iv)
{
    const double s = iv.getStart()->getLoopParameter();
    return {s, iv.getEnd() ? iv.getEnd()->getLoopParameter() : s};
}

// Whether one interval locates an end of the other, on the same loop.
bool narrowbndMeets(const EdgeLoopInterval& a, const EdgeLoopInterval& b)
{
    // Loop parameters can be compared only within one loop.
    if (a.getLoop()->getLoopIndex() != b.getLoop()->getLoopIndex()) return false;
    const auto [as, ae] = narrowbndEnds(a);
    const auto [bs, be] = narrowbndEnds(b);
    // Both directions are needed: with a from 0 to 10 and b from 3 to 5, neither end of a lies in
    // b, but both ends of b lie in a.
    return a.locate(bs) != 0 || a.locate(be) != 0 || b.locate(as) != 0 || b.locate(ae) != 0;
}

}  // namespace

bool NarrowBndLoopInterval::overlapsRegion(const NarrowFaceRegion& region) const
{
    return narrowbndMeets(*interval, *region.getInterval1()) || narrowbndMeets(*interval, *region.getInterval2());
}

void NarrowBndLoopInterval::updateEnds(const PositionPtr& start, const PositionPtr& end, const std::vector<Edges>&)
{
    clearCopy();
    const int stamp = stepUpdateStamp();
    // An equal stamp means another boundary sharing the interval has already moved it in this
    // step. If both boundaries and the interval stand at the same stamp, the first call sets the
    // ends and advances the interval, and the second finds it level with itself and returns.
    if (interval->getUpdateStamp() == stamp) return;
    interval->setStart(start);
    interval->setEnd(end);
    // The qualified name runs the base class's step directly and not through virtual dispatch.
    interval->NarrowFaceRegionsUpdateCopy::stepUpdateStamp();
}

std::shared_ptr<NarrowBnd> NarrowBndLoopInterval::afterCut(const DomAdj::AdjLists&, const std::set<int>&)
{
    clearCopy();
    // The old stamp is read before stepping: an interval still at it has not been handled in this
    // step, so the first holder touches it and later ones leave it alone.
    const int old = getUpdateStamp();
    stepUpdateStamp();
    if (interval->getUpdateStamp() == old) interval->touch();
    return shared_from_this();
}

NarrowBnd::Edges NarrowBndLoopInterval::getEdges() const { return interval->getEdges(); }

void NarrowBndLoopInterval::reverse()
{
    clearCopy();
    // Turns the interval for every holder, so doing the same through a second boundary that shares
    // it would turn it back.
    interval->reverse();
}

NarrowBndEdgeList::NarrowBndEdgeList(const Edges& list, int updateStamp) : NarrowBnd(updateStamp), edges(list) {}

NarrowBndEdgeList::~NarrowBndEdgeList() = default;

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowBndEdgeList::makeCopy()
{
    return std::make_shared<NarrowBndEdgeList>(edges);
}

// Renumbers the list from old to new edges; the positions play no part. Edges 5 and 6 with the
// single pieces 2 and 3 become 2 and 3, each keeping its own direction.
void NarrowBndEdgeList::updateEnds(const PositionPtr&, const PositionPtr&, const std::vector<Edges>& edgePieces)
{
    clearCopy();
    stepUpdateStamp();
    require(!edges.empty(), __LINE__);
    // All or nothing: either each edge has a new number or all have vanished. A mix is refused,
    // since it would leave a boundary with gaps.
    enum class State { Undecided, Mapped, Dropped } state = State::Undecided;
    Edges renumbered;
    for (const auto& [edge, dir] : edges) {
        require(edge >= 0 && static_cast<std::size_t>(edge) < edgePieces.size(), __LINE__);
        const Edges& pieces = edgePieces[static_cast<std::size_t>(edge)];
        // An edge of the list must not have been split into several pieces by this step.
        require(pieces.size() <= 1, __LINE__);
        if (pieces.empty()) {
            require(state != State::Mapped, __LINE__);
            state = State::Dropped;
            continue;
        }
        // Since the piece must run along the old edge, the stored direction stays valid unchanged.
        require(pieces[0].second == DirAlong && state != State::Dropped, __LINE__);
        state = State::Mapped;
        renumbered.emplace_back(pieces[0].first, dir);
    }
    // Replaced only after the whole loop, so a failed check leaves the old list in place. If all
    // edges were dropped the list is now empty, and a further update would be refused.
    edges = std::move(renumbered);
}

}  // namespace vngeom
