/*
 * Keeps narrow regions of a face, each held as two facing loop intervals plus the boundaries that
 * join their ends, in step with changes to the topology. A regular region has a boundary at each
 * end, while the annulus and edge regions have one, tied to the interval starts. Intervals are
 * changed first and the boundaries are then refreshed from their ends, and cached copies are
 * dropped before a change. Appending or normalizing may produce a region of another class, so
 * callers must go on with the returned pointer.
 */
#include "tqgeom/narrowfaceregion.h"

#include "narrowfailure.h"
#include "tqgeom/edgeloop.h"
#include "tqutil/exception.h"

#include <cmath>
#include <utility>

namespace vngeom {

namespace narrowregion {

// The line is the caller's, so a failure raised through these helpers points at the failed check
// and not at the helper.
void assertionFailure(int line) { throw vnbase::Exception("narrowfaceregion", line, "TOLVEX_assertion_failure"); }

void require(bool condition, int line)
{
    if (!condition) assertionFailure(line);
}

void undetermined(int line)
{
    throw vnbase::Exception("narrowfaceregion", line, "Failed_to_determine_narrow_face_region");
}

}  // namespace narrowregion

// Orders by edge, then by exact parameter; the equality below instead accepts parameters less than
// 1e-14 apart on one edge.
bool operator<(const EdgePoint& a, const EdgePoint& b)
{
    return a.edge < b.edge || (a.edge == b.edge && a.param < b.param);
}

bool operator==(const EdgePoint& a, const EdgePoint& b)
{
    return a.edge == b.edge && std::abs(a.param - b.param) < 1e-14;
}

NarrowPointPair::NarrowPointPair(EdgePoint a, EdgePoint b, double distance2, Type kind)
    : first(a), second(b), squaredDistance(distance2), type(kind)
{
    // Stores the smaller point first, so a pair built from (a, b) and one built from (b, a)
    // compare alike.
    if (second < first) std::swap(first, second);
}

// Type outranks distance, and distance outranks the points: a pair of lower type sorts first even
// when its points are farther apart.
bool operator<(const NarrowPointPair& a, const NarrowPointPair& b)
{
    if (a.type != b.type) return a.type < b.type;
    if (a.squaredDistance != b.squaredDistance) return a.squaredDistance < b.squaredDistance;
    if (a.first < b.first) return true;
    if (b.first < a.first) return false;
    return a.second < b.second;
}

// Derived from the ordering, so it needs exactly equal distances and parameters and doesn't use
// the 1e-14 tolerance of single points.
bool operator==(const NarrowPointPair& a, const NarrowPointPair& b) { return !(a < b) && !(b < a); }

int NarrowFaceRegionsUpdateCopy::stepUpdateStamp() { return ++updateStamp; }

// Builds the copy on first request and hands out the same one while it stays cached. Regions that
// share a boundary therefore get copies that share its copy too.
std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowFaceRegionsUpdateCopy::getCopy()
{
    if (!copyCache) copyCache = makeCopy();
    return copyCache;
}

using narrowregion::require;

namespace {

// The cast is unchecked: it relies on an object's makeCopy returning an object of its own type.
template <class T>
std::shared_ptr<T> narrowregionCopyOf(const std::shared_ptr<T>& p)
{
    return std::static_pointer_cast<T>(p->getCopy());
}

// The vertex map of the interval's loop among the maps by loop index.
const std::vector<int>& narrowregionVertexMap(const std::vector<std::vector<int>>& maps, const EdgeLoopInterval& iv)
{
    const int k = iv.getLoop()->getLoopIndex();
    require(k >= 0 && static_cast<std::size_t>(k) < maps.size(), __LINE__);
    return maps[static_cast<std::size_t>(k)];
}

// Sets the marks of the side's edges.
void narrowregionMark(const NarrowBnd& side, std::vector<int>& marks)
{
    for (const auto& [edge, dir] : side.getEdges()) {
        require(edge >= 0 && static_cast<std::size_t>(edge) < marks.size(), __LINE__);
        marks[static_cast<std::size_t>(edge)] = 1;
    }
}

// The code of interval a, else of b, for the point.
int narrowregionLocate(const EdgeLoopInterval& a, const EdgeLoopInterval& b, const EdgePoint& p)
{
    // Code 0 means the first interval doesn't hold the point, and only then is the second asked.
    const int code = a.locatePoint(p);
    return code != 0 ? code : b.locatePoint(p);
}

bool narrowregionSameLoop(const EdgeLoopInterval& a, const EdgeLoopInterval& b)
{
    return a.getLoop()->getLoopIndex() == b.getLoop()->getLoopIndex();
}

}  // namespace

NarrowFaceRegion::NarrowFaceRegion(const IntervalPtr& first, const IntervalPtr& second, int updateStamp)
    : NarrowFaceRegionsUpdateCopy(updateStamp), interval1(first), interval2(second)
{
}

NarrowFaceRegion::~NarrowFaceRegion() = default;

// Must reach the intervals as well, since a fresh region copy is assembled from their cached
// copies and would otherwise carry old ends.
void NarrowFaceRegion::clearCopy()
{
    clearOwnCopy();
    interval1->clearCopy();
    interval2->clearCopy();
}

// Shared first half of a split update. Callers refresh their boundaries afterwards, because those
// take the new interval ends.
void NarrowFaceRegion::splitIntervals(const std::vector<std::vector<int>>& loopVertexMaps,
                                      const std::vector<Edges>& edgePieces, const SplitPoints& splitPoints)
{
    clearCopy();
    stepOwnStamp();
    interval1->updateAfterSplit(narrowregionVertexMap(loopVertexMaps, *interval1), edgePieces, splitPoints);
    interval2->updateAfterSplit(narrowregionVertexMap(loopVertexMaps, *interval2), edgePieces, splitPoints);
}

// The starting boundary runs from the first interval's start to the second's, a direction that
// reversing and collapsing depend on.
void NarrowFaceRegion::joinStarts(NarrowBnd& side) const
{
    side.setStart(interval1->getStart());
    side.setEnd(interval2->getStart());
}

// Each loop needs at least one of the two points on its edges. When both intervals lie on one
// loop, a single point there satisfies both tests.
bool NarrowFaceRegion::touchesBothLoops(const NarrowPointPair& pair) const
{
    const auto onLoop = [&pair](const EdgeLoopInterval& iv) {
        const EdgeLoop& loop = *iv.getLoop();
        return loop.findLoopEdgeOfEdge(pair.first.edge) != -1 || loop.findLoopEdgeOfEdge(pair.second.edge) != -1;
    };
    return onLoop(*interval1) && onLoop(*interval2);
}

NarrowFaceRegionRegular::NarrowFaceRegionRegular(const IntervalPtr& first, const IntervalPtr& second,
                                                 const BndPtr& side1, const BndPtr& side2, int updateStamp)
    : NarrowFaceRegion(first, second, updateStamp), bnd1(side1), bnd2(side2)
{
}

// Without given boundaries, both ends are closed by plain point pairs that run from the first
// interval to the second.
NarrowFaceRegionRegular::NarrowFaceRegionRegular(const IntervalPtr& first, const IntervalPtr& second)
    : NarrowFaceRegion(first, second),
      bnd1(std::make_shared<NarrowBndPair>(first->getStart(), second->getStart())),
      bnd2(std::make_shared<NarrowBndPair>(first->getEnd(), second->getEnd()))
{
}

NarrowFaceRegionRegular::~NarrowFaceRegionRegular() = default;

void NarrowFaceRegionRegular::clearCopy()
{
    NarrowFaceRegion::clearCopy();
    bnd1->clearCopy();
    bnd2->clearCopy();
}

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowFaceRegionRegular::makeCopy()
{
    return std::make_shared<NarrowFaceRegionRegular>(narrowregionCopyOf(interval1), narrowregionCopyOf(interval2),
                                                     narrowregionCopyOf(bnd1), narrowregionCopyOf(bnd2));
}

// Both points must end with a nonzero code. The intervals are asked first, then the boundaries may
// raise a code to 3, which is final.
bool NarrowFaceRegionRegular::containsPointPair(const NarrowPointPair& pair) const
{
    if (!touchesBothLoops(pair)) return false;
    int codes[2] = {narrowregionLocate(*interval1, *interval2, pair.first),
                    narrowregionLocate(*interval1, *interval2, pair.second)};
    const EdgePoint* points[2] = {&pair.first, &pair.second};
    for (int k = 0; k < 2; ++k) {
        int& c = codes[k];
        if (c == 3) continue;
        const int a = bnd1->locatePoint(*points[k]);
        // A boundary code of 3 counts even for a point both intervals miss. A weaker code such as
        // 1 only raises a point already coded 1 here, or 2 for the other boundary, so a point
        // coded 0 stays outside.
        if (a == 3 || (a != 0 && c == 1)) c = 3;
        if (c == 3) continue;
        const int b = bnd2->locatePoint(*points[k]);
        if (b == 3 || (b != 0 && c == 2)) c = 3;
    }
    return codes[0] != 0 && codes[1] != 0;
}

void NarrowFaceRegionRegular::collectVertexPairs(VertexPairs& pairs) const
{
    bnd1->collectVertexPairs(pairs);
    bnd2->collectVertexPairs(pairs);
}

void NarrowFaceRegionRegular::updateAfterSplit(const std::vector<std::vector<int>>& loopVertexMaps,
                                               const std::vector<Edges>& edgePieces, const SplitPoints& splitPoints)
{
    splitIntervals(loopVertexMaps, edgePieces, splitPoints);
    // Reads the interval ends after they were updated, so this can't move ahead of splitIntervals.
    bnd1->updateEnds(interval1->getStart(), interval2->getStart(), edgePieces);
    bnd2->updateEnds(interval1->getEnd(), interval2->getEnd(), edgePieces);
}

// The intervals keep their extent and are only marked as changed. A boundary may be replaced by
// another object, so the pointers are reassigned.
void NarrowFaceRegionRegular::afterCut(const DomAdj& adjacency, const std::set<int>& cutEdges)
{
    clearCopy();
    stepOwnStamp();
    interval1->touch();
    interval2->touch();
    const DomAdj::AdjLists& vertexEdges = adjacency.getAdjForDimPair(0, 1, MergeVoidRegions);
    bnd1 = bnd1->afterCut(vertexEdges, cutEdges);
    bnd2 = bnd2->afterCut(vertexEdges, cutEdges);
}

void NarrowFaceRegionRegular::markBndEdges(std::vector<int>& marks) const
{
    // Marks edges only when both intervals are single points; if either still has extent, the
    // marks are left as they are.
    if (!interval1->isSinglePoint() || !interval2->isSinglePoint()) return;
    narrowregionMark(*bnd1, marks);
    narrowregionMark(*bnd2, marks);
}

bool NarrowFaceRegionRegular::isAdjacentTo(const NarrowFaceRegion& other) const
{
    return other.getType() == 0 && (bnd1->overlapsRegion(other) || bnd2->overlapsRegion(other));
}

// Copies the interval ends into the boundaries. It must follow a change of an interval end, or the
// boundaries would keep the old positions.
void NarrowFaceRegionRegular::syncBnds()
{
    clearCopy();
    joinStarts(*bnd1);
    bnd2->setStart(interval1->getEnd());
    bnd2->setEnd(interval2->getEnd());
}

// The boundaries trade places as well as direction. The old bnd2 ran from interval1's end to
// interval2's end; reversed, it runs from the new interval1's start to the new interval2's start,
// which is the place of bnd1.
void NarrowFaceRegionRegular::reverse()
{
    clearCopy();
    interval1->reverse();
    interval2->reverse();
    std::swap(interval1, interval2);
    bnd1->reverse();
    bnd2->reverse();
    std::swap(bnd1, bnd2);
}

// Extends this region by one that continues it at bnd2. The other's far boundary is shared, not
// copied, and the result is this region or, once the strip meets its own beginning, a new annulus.
std::shared_ptr<NarrowFaceRegion> NarrowFaceRegionRegular::append(NarrowFaceRegion& other)
{
    clearCopy();
    interval1->extendTo(*other.getInterval1());
    interval2->extendTo(*other.getInterval2());
    bnd2 = other.getBnd2();
    // bnd2 is already the other's boundary here, so this compares the far end of the joined strip
    // with its start. Both positions must match and all types must be 0.
    const bool closed = bnd1->getType() == 0 && bnd2->getType() == 0 && other.getType() == 0 &&
                        bnd1->getStart()->isEqual(*bnd2->getStart()) && bnd1->getEnd()->isEqual(*bnd2->getEnd());
    if (!closed) return shared_from_this();
    // A null end turns the interval into a closed run around its loop, with the start kept as the
    // opening position.
    interval1->setEnd(nullptr);
    interval2->setEnd(nullptr);
    return std::make_shared<NarrowFaceRegionAnnulus>(interval1, interval2, bnd1);
}

// Closes a strip between two different loops into an annulus when one interval starts and ends at
// a single vertex and the other leaves only a small gap. Otherwise the region is returned
// unchanged.
std::shared_ptr<NarrowFaceRegion> NarrowFaceRegionRegular::normalize(double width)
{
    if (narrowregionSameLoop(*interval1, *interval2)) return shared_from_this();
    clearCopy();
    const PositionPtr s1 = interval1->getStart(), e1 = interval1->getEnd();
    const PositionPtr s2 = interval2->getStart(), e2 = interval2->getEnd();
    require(e1 && e2, __LINE__);
    // Closes the ring at p, the one position for both ends of the open interval.
    const auto closeAt = [this](EdgeLoopInterval& open, EdgeLoopInterval& closed, const PositionPtr& p) {
        // Both starts are valid when the boundaries are refreshed. The later null ends reach only
        // bnd2, which the annulus doesn't take; bnd1 depends on the starts alone.
        open.setStart(p);
        syncBnds();
        open.setEnd(nullptr);
        syncBnds();
        closed.setEnd(nullptr);
        syncBnds();
        return std::make_shared<NarrowFaceRegionAnnulus>(interval1, interval2, bnd1);
    };
    const int v1 = s1->getVertex();
    // Vertex -1 means the position isn't at a vertex, so two such ends must not pass as equal.
    if (v1 != -1 && v1 == e1->getVertex()) {
        EdgeLoop& loop2 = *interval2->getLoop();
        // The second interval runs against its loop, so the uncovered part lies forward from its
        // start to its end. For the first interval, below, it lies forward from end to start.
        const double gap = loop2.getForwardDistance(s2->getLoopParameter(), e2->getLoopParameter());
        // With width 0.5 a gap of 1.2 is closed, while a gap of exactly 1.5 is not.
        if (3.0 * width > gap) return closeAt(*interval2, *interval1, choosePosition(loop2, s2, e2));
    } else if (v1 == -1 && s2->getVertex() != -1 && s2->getVertex() == e2->getVertex()) {
        EdgeLoop& loop1 = *interval1->getLoop();
        const double gap = loop1.getForwardDistance(e1->getLoopParameter(), s1->getLoopParameter());
        if (3.0 * width > gap) return closeAt(*interval1, *interval2, choosePosition(loop1, e1, s1));
    }
    return shared_from_this();
}

std::pair<int, int> NarrowFaceRegionRegular::getLoopPair() const
{
    const int k1 = interval1->getLoop()->getLoopIndex(), k2 = interval2->getLoop()->getLoopIndex();
    // Sorted, so loops 3 and 1 give (1, 3) whichever interval comes first.
    return k1 <= k2 ? std::pair(k1, k2) : std::pair(k2, k1);
}

// The part of a single loop taken up by the region, or null when the intervals lie on different
// loops or neither boundary has type 1.
NarrowFaceRegion::IntervalPtr NarrowFaceRegionRegular::getCoveredInterval() const
{
    if (!narrowregionSameLoop(*interval1, *interval2)) return nullptr;
    const bool loop1 = bnd1->getType() == 1, loop2 = bnd2->getType() == 1;
    // With both boundaries of type 1 the whole loop is covered, starting at interval1's start.
    if (loop1 && loop2) return std::make_shared<EdgeLoopInterval>(interval1->getStart());
    // The second interval runs backwards, so going forward along the loop passes its end, its
    // start, then interval1's start and end. The outer two are the limits.
    if (loop1) return std::make_shared<EdgeLoopInterval>(interval2->getEnd(), interval1->getEnd());
    // The mirrored case: forward from interval1's start, over both ends, to interval2's start.
    if (loop2) return std::make_shared<EdgeLoopInterval>(interval1->getStart(), interval2->getStart());
    return nullptr;
}

// Applies only to a region open at exactly one end, meaning one boundary of type 0 and one of type
// 1. The length along the loop is compared with the straight distance across the type 0 end.
bool NarrowFaceRegionRegular::isShort() const
{
    const int t1 = bnd1->getType(), t2 = bnd2->getType();
    if (!((t1 == 1 && t2 == 0) || (t1 == 0 && t2 == 1))) return false;
    const NarrowBnd& pair = t1 == 0 ? *bnd1 : *bnd2;
    const double across = (evalPosition(*pair.getStart()) - evalPosition(*pair.getEnd())).norm();
    const IntervalPtr covered = getCoveredInterval();
    require(covered != nullptr, __LINE__);
    // For a distance across of 0.5, two tangent chains count as short below a length of 5, any
    // other number of chains below 0.9.
    const double factor = covered->countTangentChains() == 2 ? 10.0 : 1.8;
    return covered->getLength() < factor * across;
}

// The four move methods change one interval end and then refresh the boundaries. A start moves an
// end of bnd1, an interval end moves one of bnd2.
void NarrowFaceRegionRegular::moveInterval1Start(const PositionPtr& p)
{
    clearCopy();
    interval1->setStart(p);
    syncBnds();
}

void NarrowFaceRegionRegular::moveInterval1End(const PositionPtr& p)
{
    clearCopy();
    interval1->setEnd(p);
    syncBnds();
}

void NarrowFaceRegionRegular::moveInterval2Start(const PositionPtr& p)
{
    clearCopy();
    interval2->setStart(p);
    syncBnds();
}

void NarrowFaceRegionRegular::moveInterval2End(const PositionPtr& p)
{
    clearCopy();
    interval2->setEnd(p);
    syncBnds();
}

// The single boundary is the cut where the ring is opened and joins the two interval starts.
NarrowFaceRegionAnnulus::NarrowFaceRegionAnnulus(const IntervalPtr& first, const IntervalPtr& second,
                                                 const BndPtr& side)
    : NarrowFaceRegion(first, second), bnd(side)
{
}

NarrowFaceRegionAnnulus::~NarrowFaceRegionAnnulus() = default;

void NarrowFaceRegionAnnulus::clearCopy()
{
    NarrowFaceRegion::clearCopy();
    bnd->clearCopy();
}

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowFaceRegionAnnulus::makeCopy()
{
    return std::make_shared<NarrowFaceRegionAnnulus>(narrowregionCopyOf(interval1), narrowregionCopyOf(interval2),
                                                     narrowregionCopyOf(bnd));
}

void NarrowFaceRegionAnnulus::updateAfterSplit(const std::vector<std::vector<int>>& loopVertexMaps,
                                               const std::vector<Edges>& edgePieces, const SplitPoints& splitPoints)
{
    splitIntervals(loopVertexMaps, edgePieces, splitPoints);
    bnd->updateEnds(interval1->getStart(), interval2->getStart(), edgePieces);
}

// The cut edges are ignored and the boundary object is kept; only the stamps advance, so that
// users of the region see a change.
void NarrowFaceRegionAnnulus::afterCut(const DomAdj&, const std::set<int>&)
{
    clearCopy();
    stepOwnStamp();
    interval1->stepUpdateStamp();
    interval2->stepUpdateStamp();
    bnd->stepUpdateStamp();
}

void NarrowFaceRegionAnnulus::syncBnds()
{
    clearCopy();
    joinStarts(*bnd);
}

// Unlike a strip there is one boundary, so reversing it is enough to make it run from the new
// first interval to the new second.
void NarrowFaceRegionAnnulus::reverse()
{
    clearCopy();
    interval1->reverse();
    interval2->reverse();
    std::swap(interval1, interval2);
    bnd->reverse();
}

// A ring has no free end to extend, so a call is an error. The helper throws, which is why nothing
// is returned.
std::shared_ptr<NarrowFaceRegion> NarrowFaceRegionAnnulus::append(NarrowFaceRegion&)
{
    narrowregion::assertionFailure(__LINE__);
}

NarrowFaceRegionEdge::NarrowFaceRegionEdge(const IntervalPtr& first, const IntervalPtr& second, const BndPtr& side)
    : NarrowFaceRegion(first, second), bnd(side)
{
}

NarrowFaceRegionEdge::~NarrowFaceRegionEdge() = default;

void NarrowFaceRegionEdge::clearCopy()
{
    NarrowFaceRegion::clearCopy();
    bnd->clearCopy();
}

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowFaceRegionEdge::makeCopy()
{
    return std::make_shared<NarrowFaceRegionEdge>(narrowregionCopyOf(interval1), narrowregionCopyOf(interval2),
                                                  narrowregionCopyOf(bnd));
}

// More lenient than the regular region: one point coded 3 is enough. Codes 3 and 0 are accepted, 1
// and 2 as well, but 1 and 0 are not.
bool NarrowFaceRegionEdge::containsPointPair(const NarrowPointPair& pair) const
{
    if (!touchesBothLoops(pair)) return false;
    const int a = narrowregionLocate(*interval1, *interval2, pair.first);
    const int b = narrowregionLocate(*interval1, *interval2, pair.second);
    return a == 3 || b == 3 || (a != 0 && b != 0);
}

void NarrowFaceRegionEdge::collectVertexPairs(VertexPairs& pairs) const { bnd->collectVertexPairs(pairs); }

void NarrowFaceRegionEdge::updateAfterSplit(const std::vector<std::vector<int>>& loopVertexMaps,
                                            const std::vector<Edges>& edgePieces, const SplitPoints& splitPoints)
{
    splitIntervals(loopVertexMaps, edgePieces, splitPoints);
    bnd->updateEnds(interval1->getStart(), interval2->getStart(), edgePieces);
}

// The boundary may come back as a different object, so a pointer fetched before the cut must not
// be taken for the current one.
void NarrowFaceRegionEdge::afterCut(const DomAdj& adjacency, const std::set<int>& cutEdges)
{
    clearCopy();
    stepOwnStamp();
    interval1->stepUpdateStamp();
    interval2->stepUpdateStamp();
    bnd = bnd->afterCut(adjacency.getAdjForDimPair(0, 1, MergeVoidRegions), cutEdges);
}

// Marks without condition, whereas a regular region first requires both intervals to be single
// points.
void NarrowFaceRegionEdge::markBndEdges(std::vector<int>& marks) const { narrowregionMark(*bnd, marks); }

void NarrowFaceRegionEdge::syncBnds()
{
    clearCopy();
    joinStarts(*bnd);
}

// A region of type 2 adds nothing and this one is kept. Otherwise the result is a new regular
// region built from the other's intervals, boundaries and stamp. Those parts are shared with the
// other region, so a later change to them shows in both.
std::shared_ptr<NarrowFaceRegion> NarrowFaceRegionEdge::append(NarrowFaceRegion& other)
{
    if (other.getType() == 2) return shared_from_this();
    return std::make_shared<NarrowFaceRegionRegular>(other.getInterval1(), other.getInterval2(), other.getBnd1(),
                                                     other.getBnd2(), other.getUpdateStamp());
}

}  // namespace vngeom
