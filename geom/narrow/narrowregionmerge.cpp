/*
 * Works out how two narrow regions of a face relate and, where they fit together, builds one
 * region from both. mergeRegions compares their intervals by overlap codes and then sets a status,
 * builds a region straight from the intervals, or calls joinRegions. joinRegions lets snapEnds
 * pull nearby ends together, then looks for a side that both regions share and appends one region
 * to the other. The inputs are changed in place along the way, so their sides must be synced with
 * their intervals before sides are compared.
 */
#include "narrowfailure.h"
#include "tqgeom/edgeloop.h"
#include "tqgeom/narrowfaceregion.h"

#include <array>
#include <memory>

namespace vngeom {

namespace {

using narrowregion::require;
using RegionPtr = std::shared_ptr<NarrowFaceRegion>;
using MergePositionPtr = std::shared_ptr<EdgeLoopPosition>;

int mergeLoopOf(const EdgeLoopInterval& iv) { return iv.getLoop()->getLoopIndex(); }

// The code of resolveOverlap, refused outside 0 to 4.
int mergeOverlap(EdgeLoopInterval& a, EdgeLoopInterval& b)
{
    const int code = a.resolveOverlap(b);
    require(code >= 0 && code <= 4, __LINE__);
    return code;
}

// compareAdjacent where the merge needs a direction.
int mergeAdjacency(const EdgeLoopInterval& a, const EdgeLoopInterval& b)
{
    // A 0 must not get through: the callers read 1 as one order and anything else as the other, so
    // it would silently pick an interval to extend.
    const int k = a.compareAdjacent(b);
    require(k != 0, __LINE__);
    return k;
}

// End slot 2 (interval - 1) + (1 at the end) of a region.
EdgeLoopInterval& mergeIntervalOf(const NarrowFaceRegion& r, int slot)
{
    return slot < 2 ? *r.getInterval1() : *r.getInterval2();
}

MergePositionPtr mergeEndOf(const NarrowFaceRegion& r, int slot)
{
    const EdgeLoopInterval& iv = mergeIntervalOf(r, slot);
    // Even slots are starts, odd ones ends: slot 3 is the end of interval 2.
    return slot % 2 == 0 ? iv.getStart() : iv.getEnd();
}

// Sets one interval end of the region, then its sides.
void mergeMoveEnd(NarrowFaceRegion& r, int slot, const MergePositionPtr& p)
{
    r.clearCopy();
    EdgeLoopInterval& iv = mergeIntervalOf(r, slot);
    if (slot % 2 == 0)
        iv.setStart(p);
    else
        iv.setEnd(p);
    r.syncBnds();
}

// A case of snapEnds: when end eqA of a and end eqB of b coincide and the ends aSnap of a and
// bSnap of b lie on one loop, less than three widths apart from x to y (x the end of a when
// aFirst), both move to one position.
struct SnapCase {
    int eqA, eqB, aSnap, bSnap;
    bool aFirst;
};

// Each snapped slot is its coinciding slot plus or minus 2, the same kind of end on the other
// interval. The first row reads: if the start of a's interval 1 equals the end of b's interval 1,
// the start of a's interval 2 and the end of b's interval 2 may be snapped.
constexpr std::array<SnapCase, 8> snapCases{{{0, 1, 2, 3, true},
                                             {0, 2, 2, 0, true},
                                             {1, 0, 3, 2, false},
                                             {1, 3, 3, 1, false},
                                             {2, 0, 0, 2, false},
                                             {2, 3, 0, 1, false},
                                             {3, 1, 1, 3, true},
                                             {3, 2, 1, 0, true}}};

}  // namespace

int NarrowFaceRegionRegular::pairRelation(const NarrowBnd& p, const NarrowBnd& q)
{
    // A side whose two ends coincide can pass both tests; the same direction, 0, then wins.
    if (p.getStart()->isEqual(*q.getStart()) && p.getEnd()->isEqual(*q.getEnd())) return 0;
    if (p.getStart()->isEqual(*q.getEnd()) && p.getEnd()->isEqual(*q.getStart())) return 1;
    return 2;
}

void NarrowFaceRegionRegular::snapEnds(NarrowFaceRegion& a, NarrowFaceRegion& b, double width)
{
    a.clearCopy();
    const int ta = a.getType(), tb = b.getType();
    require((ta == 0 || tb == 0) && ta != 1 && tb != 1, __LINE__);
    std::array<MergePositionPtr, 4> endsA, endsB;
    std::array<int, 4> loopsA, loopsB;
    for (int slot = 0; slot < 4; ++slot) {
        // The ends are fetched once, before any move, so later cases do not refetch an end that an
        // earlier case has set.
        endsA[slot] = mergeEndOf(a, slot);
        endsB[slot] = mergeEndOf(b, slot);
        loopsA[slot] = mergeLoopOf(mergeIntervalOf(a, slot));
        loopsB[slot] = mergeLoopOf(mergeIntervalOf(b, slot));
    }
    for (const SnapCase& c : snapCases) {
        if (!endsA[c.eqA]->isEqual(*endsB[c.eqB]) || loopsA[c.aSnap] != loopsB[c.bSnap]) continue;
        const MergePositionPtr &pa = endsA[c.aSnap], &pb = endsB[c.bSnap];
        const MergePositionPtr &x = c.aFirst ? pa : pb, &y = c.aFirst ? pb : pa;
        EdgeLoop& loop = *mergeIntervalOf(a, c.aSnap).getLoop();
        // With width 0.5 a distance of 1.4 snaps and 1.5 does not. The negated form also skips a
        // NaN distance.
        if (!(loop.getForwardDistance(x->getLoopParameter(), y->getLoopParameter()) < 3 * width)) continue;
        // A region of type 2 keeps its own end and the other region follows; at most one of them
        // has that type here.
        const MergePositionPtr p = ta == 2 ? pa : tb == 2 ? pb : choosePosition(loop, x, y);
        mergeMoveEnd(a, c.aSnap, p);
        mergeMoveEnd(b, c.bSnap, p);
    }
}

std::shared_ptr<NarrowFaceRegion> NarrowFaceRegionRegular::joinRegions(double width, NarrowFaceRegion& a,
                                                                       NarrowFaceRegion& b)
{
    // These exits also establish what snapEnds requires of the two types.
    if (a.getType() == 1 || b.getType() == 1 || (a.getType() == 2 && b.getType() == 2)) return nullptr;
    snapEnds(a, b, width);
    // Read only after snapEnds, which may renew the sides. These pointers also keep the sides
    // alive for the raw pointers in meetings.
    const BndPtr a1 = a.getBnd1(), a2 = a.getBnd2(), b1 = b.getBnd1(), b2 = b.getBnd2();
    // The relation of two sides, 2 unless both are pair sides.
    const auto relation = [](const NarrowBnd& p, const NarrowBnd& q) {
        return p.getType() == 0 && q.getType() == 0 ? pairRelation(p, q) : 2;
    };
    // a's second side against b's first and second, then a's first against b's second and
    // first: the sides of one end meet crosswise, b reversed first; a refused relation is the
    // other one.
    const std::array<std::pair<const NarrowBnd*, const NarrowBnd*>, 4> meetings{
        {{a2.get(), b1.get()}, {a2.get(), b2.get()}, {a1.get(), b2.get()}, {a1.get(), b1.get()}}};
    for (std::size_t i = 0; i < meetings.size(); ++i) {
        const int accepted = static_cast<int>(i % 2);
        const int rel = relation(*meetings[i].first, *meetings[i].second);
        // Even entries accept relation 0 and odd ones 1. For i = 1, relation 1 reverses b and
        // appends it to a, relation 0 throws, and 2 moves on to the next entry.
        require(rel != 1 - accepted, __LINE__);
        if (rel != accepted) continue;
        if (accepted == 1) b.reverse();
        return (i < 2 ? a.append(b) : b.append(a))->normalize(width);
    }
    return nullptr;
}

// A merge is reported as status 0 with a result; status 0 with an empty result means none was
// made. With status 1 or 2 the result stays empty. Both a and b may come back modified, and b may
// point to another object.
void NarrowFaceRegionRegular::mergeRegions(std::shared_ptr<NarrowFaceRegion>& result,
                                           const std::shared_ptr<NarrowFaceRegion>& a,
                                           std::shared_ptr<NarrowFaceRegion>& b, int& status, double width)
{
    result.reset();
    status = 0;
    const int la1 = mergeLoopOf(*a->getInterval1()), la2 = mergeLoopOf(*a->getInterval2());
    const int lb1 = mergeLoopOf(*b->getInterval1()), lb2 = mergeLoopOf(*b->getInterval2());
    if (la1 != lb1 && la1 != lb2 && la2 != lb1 && la2 != lb2) return;
    const bool sameLoops = (la1 == lb1 && la2 == lb2) || (la1 == lb2 && la2 == lb1);
    if (sameLoops && la1 == la2 && a->getType() == 0 && b->getType() == 0) {
        const IntervalPtr ia = static_cast<const NarrowFaceRegionRegular&>(*a).getCoveredInterval();
        const IntervalPtr ib = static_cast<const NarrowFaceRegionRegular&>(*b).getCoveredInterval();
        if (ia && ib) {
            require(!ib->isWholeLoop(), __LINE__);
            // Codes 0 and 2 settle nothing here and fall through to the comparison interval by
            // interval.
            const int r = ia->isWholeLoop() ? 4 : mergeOverlap(*ia, *ib);
            if (r == 4) status = 2;
            if (r == 1 || r == 3) status = 1;
            if (status != 0) return;
        }
    }
    if (a->isAdjacentTo(*b) || b->isAdjacentTo(*a)) {
        status = 1;
        return;
    }
    // Taken before anything below changes b, so that restore can hand back the earlier state; a
    // has no such copy and stays as changed.
    const RegionPtr bCopy = std::static_pointer_cast<NarrowFaceRegion>(b->getCopy());
    a->clearCopy();
    const int x = mergeOverlap(*a->getInterval1(), *b->getInterval2());
    const int y = mergeOverlap(*a->getInterval2(), *b->getInterval1());
    // A crosswise contact means the regions are numbered in opposite senses. Reversing a lets
    // interval 1 be compared with interval 1 below, so the intervals are fetched only afterwards.
    if (x != 0 || y != 0) a->reverse();
    const IntervalPtr a1 = a->getInterval1(), a2 = a->getInterval2(), b1 = b->getInterval1(), b2 = b->getInterval2();
    const int u1 = mergeOverlap(*a1, *b1), u2 = mergeOverlap(*a2, *b2);
    if (u1 == 0 && u2 == 0) return;
    // If snapEnds moves nothing, joinRegions compares the sides as synced here.
    a->syncBnds();
    b->syncBnds();
    const auto touchOrApart = [](int u) { return u == 0 || u == 2; };
    if (!sameLoops) {
        status = touchOrApart(u1) && touchOrApart(u2) ? 0 : 1;
        return;
    }
    const auto made = [&result](const IntervalPtr& first, const IntervalPtr& second) {
        result = std::make_shared<NarrowFaceRegionRegular>(first, second);
    };
    const auto restore = [&b, &bCopy, &status] {
        b = bCopy;
        status = 1;
    };
    const auto join = [&] { result = joinRegions(width, *a, *b); };
    const auto extended = [](const IntervalPtr& p, const IntervalPtr& q) {
        // The chosen interval is lengthened in place and returned, so it still belongs to a or b.
        const IntervalPtr& into = mergeAdjacency(*p, *q) == 1 ? p : q;
        into->extendTo(into == p ? *q : *p);
        return into;
    };
    // In the branches that build a region, code 4 keeps a's interval, 3 takes b's and 2 extends
    // one to the other. So u1 = 4 with u2 = 3 gives (a1, b2), and u1 = 3 with u2 = 4 gives (b1,
    // a2).
    switch (u1) {
    case 1:
        if (u2 == 4) status = 2;
        else restore();
        break;
    case 3:
        if (u2 == 4) made(b1, a2);
        else restore();
        break;
    case 4:
        if (u2 == 1 || u2 == 4) status = 2;
        else if (u2 == 3) made(a1, b2);
        else if (u2 == 2) made(a1, extended(a2, b2));
        else restore();
        break;
    case 2:
        if (u2 == 2) {
            const int k1 = mergeAdjacency(*a1, *b1), k2 = mergeAdjacency(*a2, *b2);
            // Opposite directions, such as 1 and -1, mean b follows a on one interval but precedes
            // it on the other, so there is no common end to join.
            if (k1 * k2 == -1) restore();
            else join();
        } else if (u2 == 0) {
            join();
        } else {
            made(extended(a1, b1), u2 == 3 ? b2 : a2);
        }
        break;
    default:
        // u1 is 0 here, and u2 is not, since the case of both being 0 has already returned.
        if (u2 == 2) join();
        else status = 1;
        break;
    }
}

}  // namespace vngeom
