/*
 * Tests the container that holds the narrow regions of one face together with the loops their
 * intervals lie on. Small fixtures build strips, pinches and rings on a rectangle, a cut rectangle
 * and a plate with a hole, and a probe region counts the questions it is asked. The tests add and
 * clear regions, ask for point pairs and split parameters, then split, cut, collapse and copy.
 * Regions and container share the loops by pointer, so an update has to move a loop once and a
 * copy has to replace the loops along with the regions.
 */
#include "narrowfixtures.h"

#include "tqgeom/domadj.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqutil/coordhashmap.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

using narrowtest::DVec3;
using narrowtest::expectNarrowAssertion;
using narrowtest::intervalOf;
using narrowtest::loopOf;
using narrowtest::pointAt;
using narrowtest::vertexAt;
using narrowtest::virtualOver;
using vngeom::DirAlong;
using vngeom::EdgePoint;
using vngeom::NarrowBnd;
using vngeom::NarrowBndEdgeList;
using vngeom::NarrowBndPair;
using vngeom::NarrowFaceRegion;
using vngeom::NarrowFaceRegionAnnulus;
using vngeom::NarrowFaceRegionEdge;
using vngeom::NarrowFaceRegionRegular;
using vngeom::NarrowFaceRegions;
using vngeom::NarrowPointPair;

using LoopPtr = std::shared_ptr<vngeom::EdgeLoop>;
using RegionPtr = std::shared_ptr<NarrowFaceRegion>;

// A region that answers every question with a fixed value and counts the questions, keeping the
// face of a thin-wall question.
class ProbeRegion final : public NarrowFaceRegion {
public:
    // The one side built from the two interval starts serves as both boundaries; it is a member
    // because getBnd1 and getBnd2 hand out references.
    ProbeRegion(const IntervalPtr& a, const IntervalPtr& b, bool answer)
        : NarrowFaceRegion(a, b), answer(answer), side(std::make_shared<NarrowBndPair>(a->getStart(), b->getStart()))
    {
    }
    ~ProbeRegion() override = default;

    std::shared_ptr<vngeom::NarrowFaceRegionsUpdateCopy> makeCopy() override
    {
        // The copy is given this region's own intervals, not copies of them, and its counters
        // start afresh.
        return std::make_shared<ProbeRegion>(interval1, interval2, answer);
    }
    int getType() const override { return 0; }
    bool containsPointPair(const NarrowPointPair&) const override { return ask(); }
    bool isThinWallCap(int face, const Geom3Virtual&, double) const override
    {
        // Keeps the face the container passed, so a test can tell whether it was the container's
        // own.
        askedFace = face;
        return ask();
    }
    BndPtr& getBnd1() override { return side; }
    BndPtr& getBnd2() override { return side; }
    RegionPtr normalize(double) override { return shared_from_this(); }
    bool isShort() const override { return false; }
    void collectVertexPairs(VertexPairs&) const override {}
    void updateAfterSplit(const std::vector<std::vector<int>>&, const std::vector<Edges>&, const SplitPoints&) override {}
    void afterCut(const vngeom::DomAdj&, const std::set<int>&) override {}
    void markBndEdges(std::vector<int>&) const override {}
    std::shared_ptr<vngeom::VirtCollapseFacTopo> collapse(Geom3Virtual&, const vngeom::DomAdj&, const vngeom::DomAdj&,
                                                          const std::set<int>&, bool&) override
    {
        return nullptr;
    }
    void collectEdgesToIgnore(const Geom3Virtual&, std::map<int, std::shared_ptr<FaceShapeData>>&, std::set<int>&,
                              double, double, double) const override
    {
    }
    bool isAdjacentTo(const NarrowFaceRegion&) const override { return false; }
    void syncBnds() override {}
    void reverse() override {}
    RegionPtr append(NarrowFaceRegion&) override { return shared_from_this(); }

    int asked() const { return questions; }
    int getAskedFace() const { return askedFace; }

private:
    bool ask() const
    {
        ++questions;
        return answer;
    }

    bool answer;
    BndPtr side;
    // Mutable because the questions are const methods and still have to be counted.
    mutable int questions = 0;
    // Stays -1 until a thin-wall question arrives; point-pair questions leave it alone.
    mutable int askedFace = -1;
};

// The rectangle [0, 4] x [0, 1] (edges 0 bottom, 1 right, 2 top, 3 left) as one container.
struct RegionsRectangle {
    // The members initialise in this order: the loop reads the geometry and the container takes
    // the loop.
    std::shared_ptr<Geom3Virtual> geom = virtualOver(narrowtest::rectangleFace());
    LoopPtr loop = loopOf(*geom, 0, 0, 0, 4);
    // Holds the same loop object that the strips below refer to, so updating the container also
    // moves the loop under their intervals.
    std::shared_ptr<NarrowFaceRegions> regions = std::make_shared<NarrowFaceRegions>(0, NarrowFaceRegions::Loops{loop});

    // The strip between the bottom from a to b and the top from c to d, stored reversed.
    std::shared_ptr<NarrowFaceRegionRegular> strip(const std::shared_ptr<vngeom::EdgeLoopPosition>& a,
                                                   const std::shared_ptr<vngeom::EdgeLoopPosition>& b,
                                                   const std::shared_ptr<vngeom::EdgeLoopPosition>& c,
                                                   const std::shared_ptr<vngeom::EdgeLoopPosition>& d) const
    {
        // The reversal swaps the ends of the second interval, so that it starts at d. With
        // vertices 0, 1, 2, 3 both intervals run from x = 0 to x = 4 and their starts face each
        // other.
        return std::make_shared<NarrowFaceRegionRegular>(intervalOf(a, b), intervalOf(c, d, true));
    }
    std::shared_ptr<NarrowFaceRegionRegular> vertexStrip() const
    {
        return strip(vertexAt(loop, 0), vertexAt(loop, 1), vertexAt(loop, 2), vertexAt(loop, 3));
    }
    std::shared_ptr<ProbeRegion> probe(bool answer) const
    {
        // Uses the same intervals as vertexStrip, but the answer is fixed, so their position has
        // no influence on it.
        return std::make_shared<ProbeRegion>(intervalOf(vertexAt(loop, 0), vertexAt(loop, 1)),
                                             intervalOf(vertexAt(loop, 2), vertexAt(loop, 3), true), answer);
    }
};

// [0, 20] x [0, 10] with the hole [5, 15] x [4, 6]: outer loop 0 (edges 0 .. 3), hole loop 1
// (edges 4 .. 7).
struct RegionsPlate {
    // The hole's corners are listed clockwise and the outer ones counterclockwise, which keeps the
    // face on the same side of both loops.
    std::shared_ptr<Geom3Virtual> geom = virtualOver(narrowtest::polygonFace(
        {{DVec3(0, 0, 0), DVec3(20, 0, 0), DVec3(20, 10, 0), DVec3(0, 10, 0)},
         {DVec3(5, 4, 0), DVec3(5, 6, 0), DVec3(15, 6, 0), DVec3(15, 4, 0)}}));
    LoopPtr outer = loopOf(*geom, 0, 0, 0, 4);
    LoopPtr hole = loopOf(*geom, 0, 1, 4, 4);

    RegionPtr outerStrip() const
    {
        // Interval 1 passes the corner at (20, 0) and ends inside edge 1, interval 2 passes the
        // one at (0, 10) and ends inside edge 3. Both stay on the outer loop, so this region does
        // not lead to the hole.
        return std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(outer, 0), pointAt(outer, 1, 2.0)),
                                                         intervalOf(vertexAt(outer, 2), pointAt(outer, 3, 5.0), true));
    }
    RegionPtr ring() const
    {
        const auto a = vertexAt(outer, 0), b = vertexAt(hole, 0);
        // Built from one position, with no second end given. The reversal lets the inner interval
        // run the same way round as the outer one, as the two loops are listed in opposite senses.
        auto inner = std::make_shared<vngeom::EdgeLoopInterval>(b);
        inner->reverse();
        return std::make_shared<NarrowFaceRegionAnnulus>(std::make_shared<vngeom::EdgeLoopInterval>(a), inner,
                                                         std::make_shared<NarrowBndPair>(a, b));
    }
};

// Every loop a region of the copy reaches through its intervals and sides is a loop of the copy.
void expectOnLoops(const NarrowFaceRegion& region, const NarrowFaceRegions& copy, const std::string& what)
{
    // Loops are compared by pointer: a loop of the source with equal contents must not pass for
    // one of the copy.
    const auto onCopy = [&copy](const std::shared_ptr<vngeom::EdgeLoop>& loop) {
        return std::find(copy.loops.begin(), copy.loops.end(), loop) != copy.loops.end();
    };
    for (const auto* iv : {region.getInterval1().get(), region.getInterval2().get()}) {
        EXPECT_TRUE(onCopy(iv->getStart()->getLoop())) << what;
        // An interval may have no end, as expected of one made from a single position; only its
        // start is looked up then.
        EXPECT_TRUE(!iv->getEnd() || onCopy(iv->getEnd()->getLoop())) << what;
    }
}

TEST(NarrowFaceRegions, RegionsAreAddedClearedAndCompactedInOrder)
{
    RegionsRectangle r;
    EXPECT_EQ(r.regions->face, 0);
    EXPECT_TRUE(r.regions->regions.empty());
    // Three separate objects over the same vertices, so the comparisons below can only succeed by
    // identity and show which region went where.
    const RegionPtr a = r.vertexStrip(), b = r.vertexStrip(), c = r.vertexStrip();
    for (const RegionPtr& region : {a, b, c})
        r.regions->addRegion(region);
    r.regions->clearRegion(1);
    EXPECT_EQ(r.regions->regions, (NarrowFaceRegions::Regions{a, nullptr, c})) << "indices stay until compacted";
    r.regions->removeEmptyRegions();
    EXPECT_EQ(r.regions->regions, (NarrowFaceRegions::Regions{a, c}));
    r.regions->clearRegion(0);
    // Compaction moved c from index 2 to index 1, so an index taken before removeEmptyRegions must
    // not be used after it.
    r.regions->clearRegion(1);
    r.regions->removeEmptyRegions();
    EXPECT_TRUE(r.regions->regions.empty());
    // The list is empty by now, so even index 0 is out of range; clearing asserts instead of
    // ignoring the call.
    expectNarrowAssertion([&] { r.regions->clearRegion(0); }, "no region at the index");
}

TEST(NarrowFaceRegions, QuestionsStopAtTheFirstYes)
{
    RegionsRectangle r;
    // A face number other than 0, so that the probe can show that the container passes its own
    // face on.
    r.regions->face = 5;
    const NarrowPointPair pair(EdgePoint(0, 1.0), EdgePoint(2, 3.0), 1.0, NarrowPointPair::EdgeEdge);
    // A container without regions answers no to both questions.
    EXPECT_FALSE(r.regions->containsPointPair(pair));
    EXPECT_FALSE(r.regions->anyThinWallCap(*r.geom, 0.2));
    const auto no = r.probe(false), yes = r.probe(true), after = r.probe(true);
    for (const RegionPtr& region : std::vector<RegionPtr>{no, yes, after})
        r.regions->addRegion(region);
    EXPECT_TRUE(r.regions->containsPointPair(pair));
    EXPECT_TRUE(r.regions->anyThinWallCap(*r.geom, 0.2));
    // Two questions were asked. Each passed the region that says no, stopped at the one that says
    // yes and did not reach the third: counts 2, 2 and 0.
    EXPECT_EQ(no->asked(), 2);
    EXPECT_EQ(yes->asked(), 2);
    EXPECT_EQ(after->asked(), 0);
    EXPECT_EQ(yes->getAskedFace(), 5);

    // A strip over x in [0, 1] holds a pair between its intervals there, not one beyond.
    const auto strips = std::make_shared<NarrowFaceRegions>(0, NarrowFaceRegions::Loops{r.loop});
    // The top edge runs from x = 4 back to x = 0, so its parameter 3.0 lies at x = 1, across from
    // parameter 1.0 of the bottom.
    strips->addRegion(r.strip(vertexAt(r.loop, 0), pointAt(r.loop, 0, 1.0), pointAt(r.loop, 2, 3.0), vertexAt(r.loop, 3)));
    // Bottom x = 3 and top x = 3.5, both past the strip's end at x = 1; the pair after it has x =
    // 0.5 on both edges.
    const NarrowPointPair outside(EdgePoint(0, 3.0), EdgePoint(2, 0.5), 1.0, NarrowPointPair::EdgeEdge);
    const NarrowPointPair inside(EdgePoint(0, 0.5), EdgePoint(2, 3.5), 1.0, NarrowPointPair::EdgeEdge);
    EXPECT_FALSE(strips->containsPointPair(outside));
    EXPECT_TRUE(strips->containsPointPair(inside));
}

TEST(NarrowFaceRegions, EdgeSplitParametersOfEveryRegionInsideEdges)
{
    RegionsRectangle r;
    // Interval 1 between vertices adds nothing; interval 2 adds its start and its end.
    const auto vertexEnds = r.strip(vertexAt(r.loop, 0), vertexAt(r.loop, 1), pointAt(r.loop, 2, 1.0), pointAt(r.loop, 2, 3.0));
    // Interval 1 a single point inside edge 0 (two equal positions) adds its start once.
    const auto singlePoint = r.strip(pointAt(r.loop, 0, 2.5), pointAt(r.loop, 0, 2.5), vertexAt(r.loop, 2), vertexAt(r.loop, 3));
    struct Case {
        const char* name;
        NarrowFaceRegions::Regions regions;
        bool added;
        // The expected parameters, one list per edge, in the order in which the regions add them;
        // nothing is sorted or merged.
        std::vector<std::vector<double>> params;
    };
    // Unlike the yes-or-no questions, this one must not stop at the first yes: in the second case
    // the strip adds to edge 2, and the single point after it still has to add 2.5 to edge 0.
    for (const Case& c : std::vector<Case>{
             {"vertices only", {r.vertexStrip()}, false, {{}, {}, {}, {}}},
             {"every region asked after a first yes", {vertexEnds, singlePoint}, true, {{2.5}, {}, {3.0, 1.0}, {}}},
             {"a yes after a no", {r.vertexStrip(), singlePoint}, true, {{2.5}, {}, {}, {}}},
             {"duplicates kept", {singlePoint, singlePoint}, true, {{2.5, 2.5}, {}, {}, {}}}}) {
        NarrowFaceRegions regions(0, {r.loop});
        for (const RegionPtr& region : c.regions)
            regions.addRegion(region);
        // The caller sizes the list, one entry for each of the four edges; the regions only append
        // to it.
        std::vector<std::vector<double>> params(4);
        EXPECT_EQ(regions.collectEdgeSplitParameters(params), c.added) << c.name;
        EXPECT_EQ(params, c.params) << c.name;
    }
    // One entry covers edge 0 alone, while the strip wants to add its points to edge 2. The list
    // is not grown on demand.
    std::vector<std::vector<double>> tooFew(1);
    expectNarrowAssertion([&] { vertexEnds->addEdgeSplitParameters(tooFew); }, "edge 2 outside the list");
}

TEST(NarrowFaceRegions, SplitsMoveLoopsAndRegionsOnce)
{
    RegionsRectangle r;
    // Interval 1 starts inside edge 0, exactly where the split will put a new vertex; the other
    // three ends are loop vertices already.
    const auto region = r.strip(pointAt(r.loop, 0, 2.0), vertexAt(r.loop, 1), vertexAt(r.loop, 2), vertexAt(r.loop, 3));
    r.regions->addRegion(region);
    // Edge 0 splits at 2.0 into two pieces named alike.
    const std::vector<NarrowBnd::Edges> pieces = {{{0, DirAlong}, {0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}};
    // One slot per edge; an edge that is not split keeps a null map.
    NarrowFaceRegion::SplitPoints splitPoints(4);
    splitPoints[0] = std::make_shared<CoordHashMap>(1, 1.0, 8, true, 1e-6, 0.1);
    const double t = 2.0;
    splitPoints[0]->insert(&t, 0, true);
    r.regions->updateAfterSplit(*r.geom, pieces, splitPoints);
    EXPECT_EQ(r.regions->getUpdateStamp(), 1);
    EXPECT_EQ(r.loop->getNumEdges(), 5);
    // The start inside edge 0 has become the new loop vertex 1. The old vertices 1, 2 and 3 move
    // up to 2, 3 and 4.
    EXPECT_EQ(region->getInterval1()->getStart()->getLoopVertexIndex(), 1);
    EXPECT_EQ(region->getInterval2()->getStart()->getLoopVertexIndex(), 4) << "renumbered through the loop's map";
    EXPECT_EQ(region->getInterval2()->getEnd()->getLoopVertexIndex(), 3);
    // One step for the region, although both of its intervals were moved.
    EXPECT_EQ(region->getUpdateStamp(), 1);

    // The second use, after a collapse: no split points.
    const std::vector<NarrowBnd::Edges> same = {{{0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}};
    r.regions->updateAfterSplit(*r.geom, same, {});
    EXPECT_EQ(r.regions->getUpdateStamp(), 2);
    EXPECT_EQ(r.loop->getNumEdges(), 5);
    EXPECT_EQ(region->getInterval2()->getEnd()->getLoopVertexIndex(), 3);
    EXPECT_EQ(region->getUpdateStamp(), 2);
}

TEST(NarrowFaceRegions, VertexPairsAndMarksOfAllRegions)
{
    const auto geom = virtualOver(narrowtest::cutRectangle());
    const auto left = narrowtest::cutLeftLoop(*geom);
    NarrowFaceRegions regions(0, {left});
    // No regions give an empty result, not an assertion.
    EXPECT_TRUE(regions.collectVertexPairs().empty());
    // Left loop vertices 0 .. 3 lie at vertices 0, 1, 4, 5.
    regions.addRegion(std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(left, 0), vertexAt(left, 1)),
                                                                intervalOf(vertexAt(left, 2), vertexAt(left, 3), true)));
    // A pinch: each interval is a single loop vertex, 2 and 1, which lie at vertices 4 and 1.
    regions.addRegion(std::make_shared<NarrowFaceRegionEdge>(
        intervalOf(vertexAt(left, 2), vertexAt(left, 2)), intervalOf(vertexAt(left, 1), vertexAt(left, 1), true),
        std::make_shared<NarrowBndPair>(vertexAt(left, 2), vertexAt(left, 1))));
    // A pair names interval 1's vertex first, so {1, 4} from the strip and {4, 1} from the pinch
    // both stand. The strip gives two pairs, its starts {0, 5} and its ends {1, 4}.
    EXPECT_EQ(regions.collectVertexPairs(), (NarrowBnd::VertexPairs{{0, 5}, {1, 4}, {4, 1}}));

    // An interval that starts and ends at loop vertex k, as these regions are only needed for
    // their side edges.
    const auto single = [&left](int k, bool reversed) {
        return intervalOf(vertexAt(left, k), vertexAt(left, k), reversed);
    };
    const auto sides = [](int edge) { return std::make_shared<NarrowBndEdgeList>(NarrowBnd::Edges{{edge, DirAlong}}); };
    NarrowFaceRegions marked(0, {left});
    marked.addRegion(std::make_shared<NarrowFaceRegionRegular>(single(1, false), single(2, true), sides(1), sides(3)));
    marked.addRegion(std::make_shared<NarrowFaceRegionEdge>(single(2, false), single(1, true), sides(6)));
    // One mark per edge, 0 to 6. The strip marks its two sides, edges 1 and 3, and the pinch marks
    // edge 6; marks set by one region survive the next.
    std::vector<int> marks(7, 0);
    marked.markBndEdges(marks);
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 0, 1, 0, 0, 1}));
}

TEST(NarrowFaceRegions, CutRecordsTheFailedRegionsOfTheFace)
{
    const auto geom = virtualOver(narrowtest::cutRectangle());
    const auto left = narrowtest::cutLeftLoop(*geom);
    // Each of the seven edges maps to itself, so whether a region follows the cut depends on the
    // cut edges alone.
    const std::vector<NarrowBnd::Edges> pieces = {{{0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}},
                                                  {{4, DirAlong}}, {{5, DirAlong}}, {{6, DirAlong}}};
    // A pinch across loop vertices a and b follows the cut when cut edge 6 joins them (1 and 2).
    const auto pinch = [&left](int a, int b) -> RegionPtr {
        return std::make_shared<NarrowFaceRegionEdge>(intervalOf(vertexAt(left, a), vertexAt(left, a)),
                                                      intervalOf(vertexAt(left, b), vertexAt(left, b), true),
                                                      std::make_shared<NarrowBndPair>(vertexAt(left, a), vertexAt(left, b)));
    };
    // The pinches are made by calls, not shared, because afterCut changes the regions it is given.
    const auto good = [&pinch] { return pinch(2, 1); };
    // Loop vertices 0 and 2 are not joined by cut edge 6, so this pinch cannot follow the cut.
    const auto bad = [&pinch] { return pinch(0, 2); };
    using Record = NarrowFaceRegions::FailureRecord;
    // Called with an empty list it gives the empty set, which in a record means that all regions
    // of the face failed.
    const auto setOf = [](std::initializer_list<int> items) {
        vnvec::SmallSet<int, 4> s;
        for (int i : items)
            s.push_back(i);
        return s;
    };
    struct Case {
        const char* name;
        NarrowFaceRegions::Regions regions;
        // Maps a face to the indices of its failed regions. No failure adds no entry, some
        // failures list their indices, and an entry already there for the face is left as it was.
        Record before, after;
    };
    for (const Case& c : std::vector<Case>{
             {"the second of three fails", {good(), bad(), good()}, {}, {{3, setOf({1})}}},
             {"two fail", {bad(), good(), bad()}, {}, {{3, setOf({0, 2})}}},
             {"all fail", {bad(), bad(), bad()}, {}, {{3, setOf({})}}},
             {"none fails", {good(), good(), good()}, {{1, setOf({0})}}, {{1, setOf({0})}}},
             {"an entry for the face stays", {good(), bad(), good()}, {{3, setOf({7})}}, {{3, setOf({7})}}},
             {"entries of other faces stay", {bad()}, {{1, setOf({0})}}, {{1, setOf({0})}, {3, setOf({})}}}}) {
        // The container says face 3 although the loop comes from the left face 0: the record's key
        // has to be the container's face.
        NarrowFaceRegions regions(3, {left});
        for (const RegionPtr& region : c.regions)
            regions.addRegion(region);
        // A copy, since afterCut writes into the record it receives and the case is const.
        Record failed = c.before;
        regions.afterCut(*geom, pieces, {6}, failed);
        EXPECT_EQ(failed, c.after) << c.name;
        // Failed regions keep their places, which keeps the recorded indices valid; the stamp
        // advances once whether or not a region failed.
        EXPECT_EQ(regions.regions.size(), c.regions.size()) << c.name << ": failed regions stay";
        EXPECT_EQ(regions.getUpdateStamp(), 1) << c.name;
    }
}

TEST(NarrowFaceRegions, CollapseOfOneRegionOntoTheFacesOfItsFace)
{
    // The left face 0 of the cut rectangle as a strip between its bottom edge 0 and its top edge
    // 4, closed by edge 5 and the cut edge 6, and a pinch across the cut edge.
    const auto geom = virtualOver(narrowtest::cutRectangle());
    const auto left = narrowtest::cutLeftLoop(*geom);
    const auto sides = [](int edge, vngeom::Direction d) {
        return std::make_shared<NarrowBndEdgeList>(NarrowBnd::Edges{{edge, d}});
    };
    NarrowFaceRegions regions(0, {left});
    // The side lists close the strip at its two ends, edge 5 against its direction and cut edge 6
    // along it.
    regions.addRegion(std::make_shared<NarrowFaceRegionRegular>(
        intervalOf(vertexAt(left, 0), vertexAt(left, 1)), intervalOf(vertexAt(left, 2), vertexAt(left, 3), true),
        sides(5, vngeom::DirAgainst), sides(6, DirAlong)));
    regions.addRegion(std::make_shared<NarrowFaceRegionEdge>(intervalOf(vertexAt(left, 1), vertexAt(left, 1)),
                                                             intervalOf(vertexAt(left, 2), vertexAt(left, 2), true),
                                                             sides(6, DirAlong)));
    const auto adj = geom->getDomAdj();
    // The adjacency of the same part with a vertex isolated inside face 0.
    tqtolvexgeom::PartTables withIsolated = narrowtest::tablesOf(narrowtest::cutRectangle());
    // Added to the tables before the part is built, so that the isolated vertex shows up in the
    // adjacency of a second geometry while the first stays as it is.
    withIsolated.vertices.push_back({DVec3(1, 0.5, 0)});
    withIsolated.vertices.back().face = 0;
    const auto isolatedGeom = std::make_shared<Geom3Virtual>();
    isolatedGeom->initVirtual(Tolvex3Part::fromTables(withIsolated));
    const auto isolated = isolatedGeom->getDomAdj();
    // Indexed by face: face 0 stands for faces 0 and 1, and face 1 for itself.
    const std::vector<std::set<int>> facesOfFace = {{0, 1}, {1}};

    // Starts false, so the true expected below must have been set by collapseRegion.
    bool ok = false;
    const auto d = std::dynamic_pointer_cast<vngeom::VirtCollapseFacTopoEdg>(
        regions.collapseRegion(0, *geom, *adj, *adj, facesOfFace, ok));
    ASSERT_TRUE(d);
    EXPECT_TRUE(ok);
    EXPECT_EQ(d->face, 0);
    EXPECT_EQ(d->sideAEdges, (NarrowBnd::Edges{{0, DirAlong}}));
    ok = false;
    // The pinch yields no collapse data and still succeeds. A null result is therefore no sign of
    // failure; the caller has to read ok.
    EXPECT_FALSE(regions.collapseRegion(1, *geom, *adj, *adj, facesOfFace, ok));
    EXPECT_TRUE(ok) << "a kind that leaves ok alone succeeds";
    // ok is still true from the call before, so the false expected next comes from this call. Both
    // adjacencies hold the isolated vertex here, which is reported through ok and not thrown.
    EXPECT_FALSE(regions.collapseRegion(0, *geom, *isolated, *isolated, facesOfFace, ok));
    EXPECT_FALSE(ok) << "an isolated vertex";

    // Now only the second adjacency has the isolated vertex. The difference between the two is
    // blamed on mesh control entities and raised as an exception, with advice in the detail text.
    const vnbase::Exception meshControl =
        thrownBy([&] { regions.collapseRegion(0, *geom, *adj, *isolated, facesOfFace, ok); });
    ASSERT_FALSE(meshControl.getMessages().empty());
    EXPECT_EQ(meshControl.getMessage(0), "Failed_to_determine_narrow_face_region");
    EXPECT_EQ(meshControl.getDetail(0),
              "Adjacent to mesh control entities. Move the operation above the operations defining mesh control "
              "entities.");
    // The entry for face 0 names face 1 alone, while the strip's collapse lies on face 0, as
    // d->face showed above.
    narrowtest::expectNarrowFailure([&] { regions.collapseRegion(0, *geom, *adj, *adj, {{1}}, ok); },
                                    "Failed_to_determine_narrow_face_region", "the faces of another face");
    // There are two regions, so index 2 is the first one out of range.
    expectNarrowAssertion([&] { regions.collapseRegion(2, *geom, *adj, *adj, facesOfFace, ok); },
                          "no region at the index");
    // An empty list has no entry for face 0, which is a broken precondition and so an assertion,
    // unlike the failure above.
    expectNarrowAssertion([&] { regions.collapseRegion(0, *geom, *adj, *adj, {}, ok); }, "no faces for the face");
}

TEST(NarrowFaceRegions, CopiesAreDeepMemoisedAndNeverStale)
{
    RegionsPlate p;
    // Face 2 and a loop order of outer before hole, both of which the copy has to carry over.
    const auto regions = std::make_shared<NarrowFaceRegions>(2, NarrowFaceRegions::Loops{p.outer, p.hole});
    regions->addRegion(p.outerStrip());
    regions->addRegion(p.ring());
    const auto copy = std::static_pointer_cast<NarrowFaceRegions>(regions->getCopy());
    EXPECT_EQ(regions->getCopy(), copy) << "memoised";
    EXPECT_EQ(copy->face, 2);
    // The copy starts its own count at 0, whatever stamp the source has reached.
    EXPECT_EQ(copy->getUpdateStamp(), 0);
    ASSERT_EQ(copy->loops.size(), 2u);
    ASSERT_EQ(copy->regions.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->loops[i], regions->loops[i]);
        EXPECT_EQ(copy->loops[i]->getLoopIndex(), static_cast<int>(i));
        EXPECT_NE(copy->regions[i], regions->regions[i]);
        EXPECT_EQ(copy->regions[i]->getType(), regions->regions[i]->getType());
        expectOnLoops(*copy->regions[i], *copy, "region " + std::to_string(i));
    }
    // The ring's second interval must lie on the copied hole itself, the loop at index 1, and not
    // on a further copy made for the region.
    EXPECT_EQ(copy->regions[1]->getInterval2()->getLoop(), copy->loops[1]);

    // Snapshots one after the other share no loop, also not the hole that no region reaches.
    const auto stripOnly = std::make_shared<NarrowFaceRegions>(0, NarrowFaceRegions::Loops{p.outer, p.hole});
    stripOnly->addRegion(p.outerStrip());
    // Calls makeCopy directly, past the container's cache. A copy cached on the hole and cleared
    // only by way of the regions would turn up in both snapshots.
    const auto first = std::static_pointer_cast<NarrowFaceRegions>(stripOnly->makeCopy());
    const auto second = std::static_pointer_cast<NarrowFaceRegions>(stripOnly->makeCopy());
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NE(first->loops[i].get(), second->loops[i].get()) << "loop " << i;
    expectOnLoops(*second->regions[0], *second, "second snapshot");

    RegionsRectangle r;
    const std::vector<NarrowBnd::Edges> same = {{{0, DirAlong}}, {{1, DirAlong}}, {{2, DirAlong}}, {{3, DirAlong}}};
    // A named change to a container; each one has to drop the cached copy, or getCopy would return
    // an outdated state.
    struct Change {
        const char* name;
        std::function<void(NarrowFaceRegions&)> apply;
    };
    for (const Change& c : std::vector<Change>{
             {"addRegion", [&r](NarrowFaceRegions& x) { x.addRegion(r.vertexStrip()); }},
             {"clearRegion", [](NarrowFaceRegions& x) { x.clearRegion(0); }},
             {"removeEmptyRegions", [](NarrowFaceRegions& x) { x.removeEmptyRegions(); }},
             {"updateAfterSplit", [&r, &same](NarrowFaceRegions& x) { x.updateAfterSplit(*r.geom, same, {}); }},
             {"afterCut", [&r, &same](NarrowFaceRegions& x) {
                  NarrowFaceRegions::FailureRecord failed;
                  x.afterCut(*r.geom, same, {}, failed);
              }}}) {
        // A fresh loop per change, so that neither a cached copy nor a moved position carries over
        // from the case before.
        NarrowFaceRegions::Loops loops{loopOf(*r.geom, 0, 0, 0, 4)};
        const auto x = std::make_shared<NarrowFaceRegions>(0, loops);
        x->addRegion(std::make_shared<NarrowFaceRegionRegular>(intervalOf(vertexAt(loops[0], 0), vertexAt(loops[0], 1)),
                                                              intervalOf(vertexAt(loops[0], 2), vertexAt(loops[0], 3), true)));
        // Held until the comparisons are done, so a later copy cannot get the same address by
        // chance.
        const auto before = x->getCopy();
        c.apply(*x);
        const auto after = x->getCopy();
        EXPECT_NE(after, before) << c.name;
        // The loops have to be copied anew as well; a new container around the loops of the
        // earlier snapshot would tie the two together.
        EXPECT_NE(std::static_pointer_cast<NarrowFaceRegions>(after)->loops[0],
                  std::static_pointer_cast<NarrowFaceRegions>(before)->loops[0])
            << c.name;
    }
}

}  // namespace
