/*
 * Grows the narrow regions of one face out of pairs of nearby boundary points.
 * initNarrowFaceDetection() fills the shared context with the pair finder, the loops and the
 * edge-to-loop map, and must run before detectNarrowFaceRegions(). That takes the pairs in order:
 * a pair is shifted until its crossing meets both boundaries at similar angles, grown in both
 * directions until the strip gets too wide, closes or reaches a corner, and made into a region
 * that is merged with earlier ones. Pairs already covered are skipped, as are those between loops
 * noted in annulusLoopPairs. The run empties the pair list, so each run needs a fresh
 * initialisation.
 */
#include "tqgeom/narrowfaceregionsdetector.h"

#include "narrowfailure.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgeloop.h"
#include "tqgeom/geom3virtual.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace vngeom {

namespace narrowdetector {

void assertionFailure(int line)
{
    throw vnbase::Exception("narrowfaceregionsdetector", line, "TOLVEX_assertion_failure");
}

void require(bool condition, int line)
{
    if (!condition) assertionFailure(line);
}

}  // namespace narrowdetector

namespace {

// The face's boundary loops; none when a vertex has a topology loops cannot represent.
DomAdj::EdgeLoops detectorEdgeLoops(const Geom3Virtual& geom, int face)
{
    try {
        return geom.getDomAdj()->getEdgeLoops(face, false);
    } catch (const vnbase::Exception& e) {
        // Only this message stands for a face without usable loops, for which run() returns
        // nullptr. Any other exception becomes an assertion failure of the detector.
        if (!e.getMessages().empty() && e.getMessage(0) == "Unsupported_topology_at_vertex") return {};
        narrowdetector::assertionFailure(__LINE__);
    }
}

}  // namespace

void initNarrowFaceDetection(NarrowFaceDetection& context, const Geom3Virtual& geom,
                             const vndatacarrier::RenderDrawGeom3D& display, const std::vector<vnvec::DVec3>& coords,
                             int face, const std::vector<std::vector<double>>& arcLengths, double width)
{
    context.geom = &geom;
    context.gscale = geom.getGScale(GeomMesh::FirstBox);
    context.face = face;
    context.width = width;
    context.finder = NarrowPointPairFinder(geom, display, coords, face, arcLengths, width);
    // Emptied first so that a context can be reused for another face without keeping that face's
    // loops or pairs.
    context.loops.clear();
    context.edgeToLoop.clear();
    context.annulusLoopPairs.clear();
    const DomAdj::EdgeLoops loops = detectorEdgeLoops(geom, face);
    // The loops only read the geometry while regions are formed.
    auto* loopGeom = const_cast<Geom3Virtual*>(&geom);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        context.loops.push_back(std::make_shared<EdgeLoop>(loopGeom, face, static_cast<int>(i), loops[i]));
        for (const auto& [edge, dir] : loops[i])
            context.edgeToLoop.emplace(edge, static_cast<int>(i));
    }
}

namespace {

using vnvec::DVec3;
using DetectorRegionPtr = std::shared_ptr<NarrowFaceRegion>;
using DetectorBndPtr = std::shared_ptr<NarrowBnd>;

constexpr double detectorHalfPi = 1.5707963267948966;

// Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
// clamp turns 1.0000000002 into an angle of 0.
double detectorAngle(double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)); }

// An exact test is enough, since the zero vectors it looks for are made by DVec3() as a mark for
// "no normal" and aren't computed.
bool detectorIsZero(const DVec3& v) { return v.x() == 0 && v.y() == 0 && v.z() == 0; }

// Both boundaries must start on the first side and end on the second. The second interval is built
// in loop direction, from bnd2 to bnd1, and then reversed so that both intervals run from bnd1 to
// bnd2.
DetectorRegionPtr detectorRegularRegion(const DetectorBndPtr& bnd1, const DetectorBndPtr& bnd2)
{
    const auto first = std::make_shared<EdgeLoopInterval>(bnd1->getStart(), bnd2->getStart());
    const auto second = std::make_shared<EdgeLoopInterval>(bnd2->getEnd(), bnd1->getEnd());
    second->reverse();
    return std::make_shared<NarrowFaceRegionRegular>(first, second, bnd1, bnd2);
}

DetectorRegionPtr detectorAnnulusRegion(const DetectorBndPtr& bnd)
{
    const auto first = std::make_shared<EdgeLoopInterval>(bnd->getStart());
    const auto second = std::make_shared<EdgeLoopInterval>(bnd->getEnd());
    second->reverse();
    return std::make_shared<NarrowFaceRegionAnnulus>(first, second, bnd);
}

// Both intervals have zero length: the region is the single crossing bnd.
DetectorRegionPtr detectorEdgeRegion(const DetectorBndPtr& bnd)
{
    const auto first = std::make_shared<EdgeLoopInterval>(bnd->getStart(), bnd->getStart());
    const auto second = std::make_shared<EdgeLoopInterval>(bnd->getEnd(), bnd->getEnd());
    second->reverse();
    return std::make_shared<NarrowFaceRegionEdge>(first, second, bnd);
}

DetectorBndPtr detectorPairSide(EdgeLoop& a, const EdgePoint& p, EdgeLoop& b, const EdgePoint& q)
{
    return std::make_shared<NarrowBndPair>(makePosition(a, p), makePosition(b, q));
}

std::pair<int, int> detectorLoopPair(const NarrowFaceRegion& r)
{
    // The smaller index comes first, so loops 2 and 0 give the same key as 0 and 2. std::minmax
    // returns references, and the declared return type copies the values before any temporaries
    // die.
    return std::minmax(r.getInterval1()->getLoop()->getLoopIndex(), r.getInterval2()->getLoop()->getLoopIndex());
}

// The arriving and leaving tangents at p: those of a loop vertex p lies at, else its tangent twice.
std::pair<DVec3, DVec3> detectorTangents(const EdgeLoop& loop, const EdgePoint& p)
{
    const int v = loop.findNearVertex(p, loop.getLoopTol());
    if (v != -1) return loop.evalVertexTangents(v);
    const DVec3 t = loop.evalTangent(p);
    return {t, t};
}

// The crossing between a point a on loop A and b on loop B while a pair is balanced: its length,
// direction and angles with the two boundaries.
struct DetectorCrossing {
    DetectorCrossing(EdgeLoop& onA, EdgeLoop& onB, EdgePoint& pa, EdgePoint& pb) : loopA(onA), loopB(onB), a(pa), b(pb)
    {
        measure();
    }

    EdgeLoop& loopA;
    EdgeLoop& loopB;
    // References to the caller's points, so a move here shifts the caller's pair, even when the
    // balancing then fails.
    EdgePoint& a;
    EdgePoint& b;
    double len = 0;
    // u points from a to b, mA backwards along A and tB forwards along B. On a strip whose sides
    // run in opposite directions, mA and tB therefore point the same way, towards the end being
    // grown.
    DVec3 u, mA, tB;
    double alphaA = 0, alphaB = 0;

    void measure()
    {
        const DVec3 d = loopB.evalPoint(b) - loopA.evalPoint(a);
        len = d.norm();
        u = d / len;
        mA = -loopA.evalTangent(a);
        tB = loopB.evalTangent(b);
        alphaA = detectorAngle(dot(u, mA));
        alphaB = detectorAngle(dot(tB, -u));
    }
    // Moves a by -dist (side A) or b by +dist; whether it moved.
    bool move(bool sideA, double dist)
    {
        double step = sideA ? -dist : dist;
        return sideA ? loopA.moveAlongChain(step, a) : loopB.moveAlongChain(step, b);
    }
    // The balancing cost of moving the side: the lead of the other angle plus the mean's distance
    // from a right angle; 0 when both are right angles.
    double cost(bool sideA) const
    {
        // Moving a side forward opens its own angle and closes the other. On a straight strip of
        // width 1 with b ahead by 0.1, alphaA is 1.471 and alphaB 1.670, so moving A costs about
        // 0.2 and moving B about -0.2.
        const double lead = sideA ? alphaB - alphaA : alphaA - alphaB;
        return lead + 0.2 * std::abs(detectorHalfPi - (alphaA + alphaB) / 2);
    }
};

// Grows the narrow regions of one face from its pairs.
class RegionFormation {
public:
    explicit RegionFormation(NarrowFaceDetection& detection) : d(detection), w(detection.width) {}

    std::shared_ptr<NarrowFaceRegions> run();

private:
    DetectorRegionPtr buildRegionFromPair(const NarrowPointPair& pair);
    int balancePair(double maxStep, EdgeLoop& A, EdgeLoop& B, EdgePoint& a, EdgePoint& b, DVec3& nA, DVec3& nB);
    int balanceOneSide(DetectorCrossing& x, bool sideA, double move) const;
    int balanceBothSides(DetectorCrossing& x, double move) const;
    DetectorBndPtr growRegionEnd(EdgeLoop& A, EdgeLoop& B, const EdgePoint& pA, const EdgePoint& pB, int& kind,
                                 double& extA, double& extB);
    bool isPinchPair(const EdgeLoop& A, const EdgeLoop& B, const EdgePoint& a, const EdgePoint& b) const;
    double stepFor(const EdgeLoop& A, const EdgeLoop& B, double gap) const;
    void merge(NarrowFaceRegions& regions, DetectorRegionPtr& r) const;
    bool isSkipped(const NarrowFaceRegions& regions, const NarrowPointPair& pair) const;
    int loopIndexOf(const EdgePoint& p) const;

    NarrowFaceDetection& d;
    double w;
};

int RegionFormation::loopIndexOf(const EdgePoint& p) const
{
    const auto it = d.edgeToLoop.find(p.edge);
    narrowdetector::require(it != d.edgeToLoop.end(), __LINE__);
    return it->second;
}

// The gap is infinite for two different loops and then has no effect. With w = 1, loop lengths 20
// and 8 and a gap of 0.5, the candidates are 0.1, 4, 1.6 and 0.05, so the step is 0.05. The floor
// keeps it above zero.
double RegionFormation::stepFor(const EdgeLoop& A, const EdgeLoop& B, double gap) const
{
    return std::max(1e-6 * d.gscale,
                    std::min({0.1 * w, 0.2 * A.getLoopLength(), 0.2 * B.getLoopLength(), 0.1 * gap}));
}

std::shared_ptr<NarrowFaceRegions> RegionFormation::run()
{
    if (d.loops.empty()) return nullptr;
    auto regions = std::make_shared<NarrowFaceRegions>(d.face, d.loops);
    std::vector<NarrowPointPair>& pairs = d.finder.pairs;
    for (std::size_t next = 0; next < pairs.size();) {
        DetectorRegionPtr r = buildRegionFromPair(pairs[next++]);
        if (r) {
            r = r->normalize(w);
            narrowdetector::require(r->getType() != 1 || d.loops.size() == 2, __LINE__);
            merge(*regions, r);
            // Read after merge(), which may have put a merged region into r. Noting the loop pair
            // makes isSkipped() pass over all remaining pairs between these two loops.
            if (r->getType() == 1) d.annulusLoopPairs.insert(detectorLoopPair(*r));
        }
        while (next < pairs.size() && isSkipped(*regions, pairs[next]))
            ++next;
    }
    pairs.clear();
    bool cleared = false;
    // Short regions go only now, so that until the end they could still be merged and still cover
    // pairs. Slots are emptied first and removed together afterwards, which keeps the index valid
    // in the loop.
    for (std::size_t i = 0; i < regions->regions.size(); ++i)
        if (regions->regions[i]->isShort()) {
            regions->clearRegion(static_cast<int>(i));
            cleared = true;
        }
    if (cleared) regions->removeEmptyRegions();
    return regions->regions.empty() ? nullptr : regions;
}

bool RegionFormation::isSkipped(const NarrowFaceRegions& regions, const NarrowPointPair& pair) const
{
    if (!d.annulusLoopPairs.empty() &&
        d.annulusLoopPairs.count(std::minmax(loopIndexOf(pair.first), loopIndexOf(pair.second))) != 0)
        return true;
    return regions.containsPointPair(pair);
}

// Compares r with each stored region. Status 1 drops r; status 2 lets r take over the stored
// region's slot, and further slots with that status are emptied; otherwise a merged region
// replaces r, its partner's slot is emptied, and the search goes on with the larger r.
void RegionFormation::merge(NarrowFaceRegions& regions, DetectorRegionPtr& r) const
{
    const bool twoLoops = d.loops.size() == 2;
    bool keep = true, replaced = false, cleared = false;
    const std::size_t n = regions.regions.size();
    for (std::size_t i = 0; i < n; ++i) {
        DetectorRegionPtr merged;
        int status = 0;
        NarrowFaceRegionRegular::mergeRegions(merged, r, regions.regions[i], status, w);
        // A type 1 region is accepted only on a face with exactly two loops, so with three loops
        // such a merge is discarded and r is dropped.
        if (merged && merged->getType() == 1 && !twoLoops) {
            merged.reset();
            status = 1;
        }
        if (status == 1) {
            keep = false;
            break;
        }
        if (status == 2) {
            keep = false;
            if (!replaced) {
                // The slot is written directly, without addRegion(), so the memos have to be
                // cleared here.
                regions.clearCopy();
                regions.regions[i] = r;
                replaced = true;
                continue;
            }
        } else if (!merged) {
            continue;
        } else {
            r = merged;
        }
        regions.clearRegion(static_cast<int>(i));
        cleared = true;
    }
    if (cleared) regions.removeEmptyRegions();
    if (keep) regions.addRegion(r);
}

DetectorRegionPtr RegionFormation::buildRegionFromPair(const NarrowPointPair& pair)
{
    const int la = loopIndexOf(pair.first), lb = loopIndexOf(pair.second);
    EdgeLoop& A = *d.loops[static_cast<std::size_t>(la)];
    EdgeLoop& B = *d.loops[static_cast<std::size_t>(lb)];
    const bool sameLoop = la == lb;
    const std::size_t nLoops = d.loops.size();
    // A loop shorter than twice the width is narrow as a whole. The two stretches between the
    // points become the ends and together cover the loop, with no balancing or growing; w = 1 and
    // a length of 1.8 is such a case.
    if (sameLoop && 2 * w > A.getLoopLength()) {
        const auto bnd1 = std::make_shared<NarrowBndLoopInterval>(makeInterval(A, pair.second, pair.first));
        bnd1->reverse();
        return detectorRegularRegion(bnd1, std::make_shared<NarrowBndLoopInterval>(makeInterval(A, pair.first, pair.second)));
    }
    if (pair.type != NarrowPointPair::EdgeEdge && isPinchPair(A, B, pair.first, pair.second))
        return detectorEdgeRegion(detectorPairSide(A, pair.first, B, pair.second));
    EdgePoint a = pair.first, b = pair.second;
    const double gap = sameLoop ? A.getLoopDistance(b, a) : std::numeric_limits<double>::infinity();
    if (gap == 0) return nullptr;
    const double step = stepFor(A, B, gap);
    DVec3 nA, nB;
    // If the first try fails, the pair is restored, because the attempt may have moved it, and
    // tried with the roles swapped. Then B moves backwards and A forwards, so a corner that
    // blocked one direction may not matter.
    if (balancePair(step, A, B, a, b, nA, nB) != 0) {
        a = pair.first;
        b = pair.second;
        if (balancePair(step, B, A, b, a, nA, nB) != 0) return nullptr;
    }
    const auto loopPair = std::minmax(la, lb);
    int kind = 0;
    double ext1A = 0, ext1B = 0, ext2A = 0, ext2B = 0;
    // This call grows backwards on A and forwards on B. The one for bnd2 swaps the loops to grow
    // the other way, so its result starts on B and has to be reversed.
    const DetectorBndPtr bnd1 = growRegionEnd(A, B, a, b, kind, ext1A, ext1B);
    if (!bnd1) return nullptr;
    if (kind == 1) {
        // The growth came right round the loops. With exactly two loops that is a ring; otherwise
        // the loop pair is only noted, so that its other pairs are skipped.
        if (nLoops == 2) return detectorAnnulusRegion(bnd1);
        d.annulusLoopPairs.insert(loopPair);
        return nullptr;
    }
    const DetectorBndPtr bnd2 = growRegionEnd(B, A, b, a, kind, ext2B, ext2A);
    if (!bnd2) return nullptr;
    bnd2->reverse();
    const double extA = ext1A + ext2A, extB = ext1B + ext2B;
    if ((nLoops > 1 && bnd1->getType() == 1 && bnd2->getType() == 1) ||
        ((extA >= A.getLoopLength() || extB >= B.getLoopLength()) && nLoops > 2)) {
        d.annulusLoopPairs.insert(loopPair);
        return nullptr;
    }
    if (bnd1->getType() == 0 && bnd2->getType() == 0) {
        // Nothing grew and the boundaries diverge by more than about 45 degrees (cosine 0.7), so
        // just the crossing itself is kept.
        if (extA == 0 && extB == 0 && dot(-A.evalTangent(a), B.evalTangent(b)) < 0.7) return detectorEdgeRegion(bnd1);
        const double shorter = std::min(extA, extB);
        // The shorter side must be at least half as long as the crossing. For a crossing of 1, a
        // side of 0.4 fails (0.16 < 0.25) and one of 0.6 passes (0.36).
        if (shorter * shorter < 0.25 * (B.evalPoint(b) - A.evalPoint(a)).norm2()) return nullptr;
    }
    if ((extA == 0) != (extB == 0)) return nullptr;
    return detectorRegularRegion(bnd1, bnd2);
}

DetectorBndPtr detectorCloseTipOnLoop(EdgeLoop& loop, const EdgePoint& from, const EdgePoint& to)
{
    std::shared_ptr<EdgeLoopInterval> iv = makeEdgeInterval(loop, from, to);
    const bool oneVertex = iv && iv->getStart() && iv->getEnd() && iv->getStart()->isEqual(*iv->getEnd());
    if (!oneVertex) iv = makeInterval(loop, from, to);
    const auto side = std::make_shared<NarrowBndLoopInterval>(iv);
    // The interval runs forwards from the point on the second side to the one on the first;
    // reversed, it starts on the first side, as detectorPairSide() does.
    side->reverse();
    return side;
}

DetectorBndPtr RegionFormation::growRegionEnd(EdgeLoop& A, EdgeLoop& B, const EdgePoint& pA, const EdgePoint& pB,
                                              int& kind, double& extA, double& extB)
{
    kind = 0;
    extA = extB = 0;
    EdgePoint a = pA, b = pB;
    const bool sameLoop = A.getLoopIndex() == B.getLoopIndex();
    const double d0 = sameLoop ? A.getLoopDistance(b, a) : std::numeric_limits<double>::infinity();
    if (d0 == 0) return nullptr;
    // The step is only ever halved, so five halvings, to 0.031 of s0, take it below the limit of
    // 0.05 and end the growth.
    const double s0 = stepFor(A, B, d0), sMin = 0.05 * s0;
    double s = s0, gap = d0;
    DVec3 nA, nB;
    const auto tooWide = [&] { return (B.evalPoint(b) - A.evalPoint(a)).norm2() > w * w; };
    if (tooWide()) return nullptr;
    while (true) {
        const EdgePoint savedA = a, savedB = b;
        if ((!A.isTangentContinuousThrough(a, -1) && !B.isTangentContinuousThrough(b, 1)) || sMin > s) break;
        const double oldExtA = extA, oldExtB = extB;
        double moveA = -s, moveB = s;
        A.moveAlongChain(moveA, a);
        B.moveAlongChain(moveB, b);
        // Only 1 rejects the step. A result of 2 means that both points stand at corners; the step
        // is kept and the corner check below ends the growth there.
        if (balancePair(s0, A, B, a, b, nA, nB) == 1) {
            s *= 0.5;
            a = savedA;
            b = savedB;
            continue;
        }
        extA = A.getLoopDistance(a, pA);
        extB = B.getLoopDistance(pB, b);
        const double g = sameLoop ? A.getLoopDistance(b, a) : gap;
        // On one loop the stretch from b to a shrinks as the end advances. If it grows, the points
        // have passed each other, so the end closes to one point midway between their last
        // positions. For two loops g equals gap and this never applies.
        if (g > gap) {
            const auto middle = makeMidPosition(A, A.getLoopParameter(savedB), A.getLoopParameter(savedA));
            return std::make_shared<NarrowBndLoopInterval>(std::make_shared<EdgeLoopInterval>(middle, middle));
        }
        if (!A.isTangentContinuousThrough(a, -1) || !B.isTangentContinuousThrough(b, 1)) {
            gap = g;
            break;
        }
        // Going back with half the step closes in on the place where the crossing reaches the
        // width w. The extents are restored too, since they must match the points.
        if (tooWide()) {
            s *= 0.5;
            extA = oldExtA;
            extB = oldExtB;
            a = savedA;
            b = savedB;
        } else if (sameLoop) {
            // Extents are measured round the loop and wrap. On a loop of length 10, an extent
            // falling from 9.9 to 0.2 shows that the crossing has come full circle, so the
            // starting pair is returned with kind 1.
            gap = g;
        } else if (oldExtA > extA || oldExtB > extB) {
            kind = 1;
            return detectorPairSide(A, pA, B, pB);
        }
    }
    // When little of the loop is left between the points, that stretch itself closes the end. With
    // w = 1, a rest of 1.2 is closed this way, while a rest of 2 ends at the crossing.
    if (sameLoop && 1.5 * w > gap) return detectorCloseTipOnLoop(A, b, a);
    return detectorPairSide(A, a, B, b);
}

// Returns 0 when balanced, 1 on failure and 2 when corners block both sides. After a failure the
// points may have moved, so callers restore them. nA and nB carry the normals from one call to the
// next.
int RegionFormation::balancePair(double maxStep, EdgeLoop& A, EdgeLoop& B, EdgePoint& a, EdgePoint& b, DVec3& nA,
                                 DVec3& nB)
{
    DetectorCrossing x(A, B, a, b);
    // A crossing within about 11.5 degrees of a boundary's direction (cosine 0.98) gives no
    // dependable normal and counts as a failure.
    const DVec3 kA = std::abs(dot(x.u, x.mA)) < 0.98 ? cross(x.u, x.mA) : DVec3();
    if (detectorIsZero(kA)) return 1;
    const DVec3 kB = std::abs(dot(x.tB, -x.u)) < 0.98 ? cross(x.tB, -x.u) : DVec3();
    if (detectorIsZero(kB)) return 1;
    // Once normals are known, each new one must point to the same side as the last, or the strip
    // has flipped over.
    if (!detectorIsZero(nA) && !detectorIsZero(nB) && (dot(nA, kA) <= 0 || dot(nB, kB) <= 0)) return 1;
    const bool canA = A.isTangentContinuousThrough(a, -1), canB = B.isTangentContinuousThrough(b, 1);
    if (!canA && !canB) {
        nA = kA;
        nB = kB;
        return 2;
    }
    const double h = std::max(x.alphaA, x.alphaB), l = std::min(x.alphaA, x.alphaB);
    // The move shrinks with the difference of the angles. For a crossing of length 1 and angles of
    // 1.8 and 1.2 it is 0.2 * 0.296, about 0.059, unless maxStep is smaller.
    const double move = std::min(x.len * 0.2 * std::sin((h - l) / 2) / std::sin((h + l) / 2), maxStep);
    // Equal angles suffice even when somewhat slanted: two of 1.2 cost 0.2 * 0.37 = 0.074, which
    // passes.
    if (canA && canB && x.cost(x.alphaA < x.alphaB) <= 0.12) {
        nA = kA;
        nB = kB;
        return 0;
    }
    // With one side held at a corner, only the other moves, and its own angle is brought near a
    // right angle instead of matching the two.
    const int moved = canA && canB ? balanceBothSides(x, move) : balanceOneSide(x, canA, move);
    if (moved != 0) return moved;
    const double ua = std::abs(dot(x.u, x.mA)), ub = std::abs(dot(x.u, x.tB));
    if (ua > 0.98 || ub > 0.98) return 1;
    nA = ua < 0.98 ? cross(x.u, x.mA) : DVec3();
    nB = std::abs(dot(x.tB, -x.u)) < 0.98 ? cross(x.tB, -x.u) : DVec3();
    return 0;
}

int RegionFormation::balanceOneSide(DetectorCrossing& x, bool sideA, double move) const
{
    const auto offRight = [&x, sideA] { return std::abs((sideA ? x.alphaA : x.alphaB) - detectorHalfPi); };
    if (offRight() <= 0.1) return 0;
    for (int k = 0; k < 15; ++k) {
        const double len = x.len, old = offRight();
        x.move(sideA, move);
        x.measure();
        if (x.len > len && x.len > w) return 1;
        // Each move has to bring the angle closer to a right angle; otherwise the search gives up.
        if (old <= offRight()) return 1;
        if (offRight() <= 0.1) return 0;
    }
    return 1;
}

int RegionFormation::balanceBothSides(DetectorCrossing& x, double move) const
{
    // Starts with the side whose angle is smaller, as moving it opens that angle.
    bool sideA = x.alphaA < x.alphaB;
    // The first move: up to four tries of halving length, else the other side moves on.
    bool accepted = false;
    for (int k = 0; k < 4 && !accepted; ++k) {
        if (k > 0) move /= 2;
        const EdgePoint saved = sideA ? x.a : x.b;
        const double len = x.len, c = x.cost(sideA);
        x.move(sideA, move);
        x.measure();
        if (x.len > len && x.len > w) return 1;
        const double cNew = x.cost(sideA);
        // The cost may fall but not below 0, which would mean that this side has overtaken the
        // other.
        accepted = cNew >= 0 && cNew <= c;
        if (accepted) break;
        (sideA ? x.a : x.b) = saved;
        x.measure();
    }
    if (!accepted) sideA = !sideA;
    for (int k = 0; std::abs(x.alphaA - x.alphaB) > 0.12; ++k) {
        // Undone moves count towards this limit too, so the loop ends after 14 tries at most.
        if (k == 14) return 1;
        const EdgePoint saved = sideA ? x.a : x.b;
        const double len = x.len, c = x.cost(sideA);
        if (!x.move(sideA, move)) return 1;
        x.measure();
        if (x.len > len && x.len > w) return 1;
        const double cNew = x.cost(sideA);
        // The cost has swung past zero beyond the tolerance, so the move is undone and repeated at
        // half the length.
        if ((cNew <= -0.12 && c > 0) || (cNew > 0.12 && c < 0)) {
            move /= 2;
            (sideA ? x.a : x.b) = saved;
            x.measure();
            continue;
        }
        if (std::abs(c) < std::abs(cNew)) return 1;
        // A change under a tenth is too slow: from 0.50 to 0.47 it is 0.06, so the next move is
        // twice as long.
        if (std::abs(c - cNew) / std::abs(c) < 0.1) move *= 2;
    }
    return 0;
}

bool RegionFormation::isPinchPair(const EdgeLoop& A, const EdgeLoop& B, const EdgePoint& a, const EdgePoint& b) const
{
    const DVec3 dv = B.evalPoint(b) - A.evalPoint(a);
    if (dv.norm2() > w * w) return false;
    const auto [aIn, aOut] = detectorTangents(A, a);
    const auto [bIn, bOut] = detectorTangents(B, b);
    // A cosine above 0.998 means that the boundary doubles back on itself at the point. The
    // sidedness test is then left out for both points.
    if (dot(aOut, -aIn) <= 0.998 && dot(bOut, -bIn) <= 0.998) {
        // Products that agree in direction show that the crossing leaves each point between its
        // two boundary directions, and that the two corners open towards each other.
        const DVec3 aCut = cross(dv, -aIn), aTurn = cross(aOut, dv);
        const DVec3 bCut = cross(-dv, -bIn), bTurn = cross(bOut, -dv);
        const DVec3 across = cross(bOut, -aIn), along = cross(aOut, -bIn);
        const bool facing = dot(aCut, aTurn) > 0 && dot(bCut, bTurn) > 0 && dot(aCut, across) > 0 &&
                            dot(bTurn, across) > 0 && dot(aTurn, along) > 0 && dot(bCut, along) > 0;
        if (!facing) return false;
    }
    // Boundaries within about 45 degrees of each other on either side of the crossing form a strip
    // that can be grown, so the pair isn't a pinch.
    if (dot(-aIn, bOut) > 0.7) return false;
    return dot(aOut, -bIn) <= 0.7;
}

}  // namespace

// Returns nullptr when the face has no loops or no region remains.
std::shared_ptr<NarrowFaceRegions> detectNarrowFaceRegions(NarrowFaceDetection& detection)
{
    return RegionFormation(detection).run();
}

}  // namespace vngeom
