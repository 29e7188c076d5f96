#include "../base/standinkernel.h"
#include "../narrow/narrowfixtures.h"

#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/box.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using narrowtest::DVec3;
using narrowtest::intervalOf;
using narrowtest::pointAt;
using narrowtest::vertexAt;
using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::EdgeLoop;
using vngeom::NarrowBndLoopInterval;
using vngeom::NarrowBndPair;
using vngeom::NarrowFaceRegionRegular;
using vngeom::NarrowFaceRegions;
using Failures = NarrowFaceRegions::FailureRecord;

// The stack of narrowtest::stackTables presented through virtual geometry, with its loops and
// regions.
struct NarrowStack {
    explicit NarrowStack(const std::vector<double>& levels, const std::vector<DVec3>& isolated = {})
        : n(static_cast<int>(levels.size()) - 1)
    {
        geom->initVirtual(Tolvex3Part::fromTables(narrowtest::stackTables(levels, isolated)));
    }

    int right(int k) const { return n + 1 + 2 * k; }
    int left(int k) const { return n + 2 + 2 * k; }

    // The loop of face k: loop vertices 0 .. 3 at its corners from the bottom left, anticlockwise.
    std::shared_ptr<EdgeLoop> loop(int k) const
    {
        return std::make_shared<EdgeLoop>(
            geom.get(), k, 0,
            EdgeLoop::LoopEdges{{k, DirAlong}, {right(k), DirAlong}, {k + 1, DirAgainst}, {left(k), DirAlong}});
    }

    // The whole face k as a strip along its bottom and top, closed by its vertical edges as
    // stretches of the loop.
    std::shared_ptr<NarrowFaceRegions> wholeStrip(int k) const
    {
        const auto l = loop(k);
        const auto i1 = intervalOf(vertexAt(l, 0), vertexAt(l, 1));
        const auto i2 = intervalOf(vertexAt(l, 2), vertexAt(l, 3), true);
        auto set = std::make_shared<NarrowFaceRegions>(k, NarrowFaceRegions::Loops{l});
        set->addRegion(std::make_shared<NarrowFaceRegionRegular>(
            i1, i2, std::make_shared<NarrowBndLoopInterval>(intervalOf(i2->getStart(), i1->getStart())),
            std::make_shared<NarrowBndLoopInterval>(intervalOf(i1->getEnd(), i2->getEnd()))));
        return set;
    }

    // Face k with strips between straight cuts at the given x ranges of its bottom and top.
    std::shared_ptr<NarrowFaceRegions> cutStrips(int k, const std::vector<std::pair<double, double>>& ranges) const
    {
        const auto l = loop(k);
        auto set = std::make_shared<NarrowFaceRegions>(k, NarrowFaceRegions::Loops{l});
        for (const auto& [from, to] : ranges) {
            const auto i1 = intervalOf(pointAt(l, k, from), pointAt(l, k, to));
            const auto i2 = intervalOf(pointAt(l, k + 1, to), pointAt(l, k + 1, from), true);
            set->addRegion(std::make_shared<NarrowFaceRegionRegular>(
                i1, i2, std::make_shared<NarrowBndPair>(i1->getStart(), i2->getStart()),
                std::make_shared<NarrowBndPair>(i1->getEnd(), i2->getEnd())));
        }
        return set;
    }

    // Face k pinched across at x: a region of two single points joined by the cut between them.
    std::shared_ptr<NarrowFaceRegions> pinch(int k, double x) const
    {
        const auto l = loop(k);
        auto set = std::make_shared<NarrowFaceRegions>(k, NarrowFaceRegions::Loops{l});
        const auto bottom = pointAt(l, k, x), top = pointAt(l, k + 1, x);
        const auto i1 = intervalOf(bottom, bottom), i2 = intervalOf(top, top);
        set->addRegion(std::make_shared<vngeom::NarrowFaceRegionEdge>(
            i1, i2, std::make_shared<NarrowBndPair>(i1->getStart(), i2->getStart())));
        return set;
    }

    // The entity counts the history maps onto.
    std::vector<int> historyCounts() const
    {
        std::vector<int> counts;
        geom->getAssocHistory()->getParentMap(0)->getNumOutputEnt(counts);
        return counts;
    }

    // One attempt over the sets, with the object's counts and adjacency at the call.
    std::shared_ptr<vngeom::GeomAssoc> attempt(std::vector<std::shared_ptr<NarrowFaceRegions>> sets,
                                               bool force = false)
    {
        std::vector<int> counts;
        geom->getNEnt(counts);
        const std::shared_ptr<vngeom::DomAdj> adj = geom->getDomAdj();
        GeomRealCopyWrapper holder(geom->geomRealRef());
        failed.clear();
        work.clear();
        return geom->cutOutAndCollapseNarrowFaceRegions(counts, *adj, sets, holder, force, failed, work);
    }

    int n;
    std::shared_ptr<Geom3Virtual> geom = std::make_shared<Geom3Virtual>();
    Failures failed;
    std::vector<int> work;
};

std::vector<int> narrowCounts(const Geom& g)
{
    std::vector<int> counts;
    g.getNEnt(counts);
    return counts;
}

std::map<int, std::vector<int>> failureLists(const Failures& failed)
{
    std::map<int, std::vector<int>> lists;
    for (const auto& [face, positions] : failed) {
        auto& list = lists[face];
        for (int i = 0; i < positions.size(); ++i)
            list.push_back(positions[i]);
    }
    return lists;
}

using Geom3VirtualNarrowCollapse = StandInKernelTest;

TEST_F(Geom3VirtualNarrowCollapse, StripBetweenWideFacesCollapsesWithoutSplitCutOrEdgeCollapse)
{
    // Face 1 is the strip [0, 10] x [4, 4.2] between two wide faces.
    NarrowStack s({0, 4, 4.2, 8});
    const std::shared_ptr<AssocHistory> history = s.geom->getAssocHistory();
    const auto map = s.attempt({s.wholeStrip(1)});
    ASSERT_TRUE(map);
    EXPECT_TRUE(s.failed.empty());
    EXPECT_TRUE(s.work.empty()) << "nothing was cut off";
    // The strip's long edges merge into one, its short edges and their ends' pairs collapse.
    EXPECT_EQ(narrowCounts(*s.geom), (std::vector<int>{6, 7, 2, 1}));
    EXPECT_EQ(s.geom->getAssocHistory(), history) << "neither a partition nor an edge collapse ran";
    // The wide faces go onto faces of their own, the strip into one of them; every new vertex
    // comes from one old vertex.
    std::map<int, int> faces;
    for (const auto& [in, label] : entries(*map, 2))
        faces.emplace(in, label);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_NE(faces[0], faces[2]);
    EXPECT_TRUE(faces[1] == faces[0] || faces[1] == faces[2]);
    EXPECT_EQ(entries(*map, 0).size(), 6u);
}

TEST_F(Geom3VirtualNarrowCollapse, FailingRegionIsRecordedBeforeAnyFaceCollapses)
{
    // Strips 1 and 3; an isolated vertex inside strip 3 keeps it from collapsing.
    NarrowStack s({0, 4, 4.2, 8, 8.2, 12}, {DVec3(5, 8.1, 0)});
    const std::vector<int> before = narrowCounts(*s.geom);
    EXPECT_FALSE(s.attempt({s.wholeStrip(1), s.wholeStrip(3)}));
    EXPECT_EQ(failureLists(s.failed), (std::map<int, std::vector<int>>{{3, {0}}}));
    EXPECT_EQ(narrowCounts(*s.geom), before) << "strip 1 was not collapsed either";
    EXPECT_TRUE(s.work.empty());
}

TEST_F(Geom3VirtualNarrowCollapse, RestoreFromABackupKeepsTheRealGeometrysBox)
{
    // The backup's real geometry is a copy whose box is already computed; taking it over drops
    // the object's boxes, not the box of the real geometry it now shares.
    NarrowStack s({0, 4, 8});
    const double scale = s.geom->getGScale(GeomMesh::FirstBox);
    Geom3Virtual backup;
    s.geom->duplicateTo(backup, false);
    *s.geom = backup;
    EXPECT_EQ(&s.geom->geomRealConstRef(), &backup.geomRealConstRef());
    EXPECT_DOUBLE_EQ(s.geom->getGScale(GeomMesh::FirstBox), scale);
    EXPECT_DOUBLE_EQ(backup.getGScale(GeomMesh::SecondBox), scale);
}

TEST_F(Geom3VirtualNarrowCollapse, CutRegionsCollapseAndLeaveTheirEndsToWorkOn)
{
    // Regions ending inside the long edges: edges 1 and 2 are split at 2, 5 and 8 (5 and 5 + 1e-10
    // giving one split), edges 3 and 4 at 3 and 7; the strips are cut there and the three regions
    // collapse: ten vertices and edges more, five cut edges and five pieces, then per region one
    // face, its cut edges and one long edge less and its cut edges' ends merged.
    NarrowStack s({0, 4, 4.2, 8, 8.2, 12});
    const std::shared_ptr<AssocHistory> before = s.geom->getAssocHistory();
    const auto map = s.attempt({s.cutStrips(1, {{2, 5}, {5 + 1e-10, 8}}), s.cutStrips(3, {{3, 7}})});
    ASSERT_TRUE(map);
    EXPECT_TRUE(s.failed.empty());
    EXPECT_EQ(narrowCounts(*s.geom), (std::vector<int>{17, 23, 7, 1}));
    EXPECT_EQ(s.historyCounts(), (std::vector<int>{22, 31, 10, 1})) << "the partition's, no edge collapse after it";
    // The work list: the pieces cut off at the strips' ends, in the numbering after the attempt.
    std::multiset<std::pair<double, double>> spans;
    for (int f : s.work) {
        ASSERT_LT(f, s.geom->getNumFac());
        const std::shared_ptr<vngeom::Box> box = s.geom->getFacBox(f);
        spans.emplace(std::round(box->getMinCoord()[0] * 1e6) / 1e6, std::round(box->getMaxCoord()[0] * 1e6) / 1e6);
    }
    EXPECT_EQ(spans, (std::multiset<std::pair<double, double>>{{0, 2}, {0, 3}, {7, 10}, {8, 10}}));
    // Every old face goes somewhere, a cut strip onto its two end pieces and the wide face its
    // regions joined.
    std::map<int, std::set<int>> images;
    for (const auto& [in, label] : entries(*map, 2))
        images[in].insert(label);
    ASSERT_EQ(images.size(), 5u);
    for (const int strip : {1, 3}) {
        EXPECT_EQ(images[strip].size(), 3u) << strip;
        EXPECT_TRUE(images[strip].count(*images[strip - 1].begin()) || images[strip].count(*images[strip + 1].begin()))
            << strip;
    }
}

TEST_F(Geom3VirtualNarrowCollapse, PinchCollapsesItsCutEdge)
{
    // The strip pinched at x = 5: its long edges split there, the cut between the split points
    // marked and collapsed; both pieces are left to work on, touching at the merged vertex.
    NarrowStack s({0, 4, 4.2, 8});
    const auto map = s.attempt({s.pinch(1, 5)});
    ASSERT_TRUE(map);
    EXPECT_TRUE(s.failed.empty());
    EXPECT_EQ(narrowCounts(*s.geom), (std::vector<int>{9, 12, 4, 1}));
    EXPECT_EQ(s.historyCounts(), (std::vector<int>{9, 12, 4, 1})) << "the edge collapse after the partition";
    std::set<int> work(s.work.begin(), s.work.end());
    ASSERT_EQ(work.size(), 2u);
    const auto& faceVertices = s.geom->getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
    std::vector<std::set<int>> vertices;
    for (int f : work) {
        ASSERT_LT(f, s.geom->getNumFac());
        std::set<int>& ends = vertices.emplace_back();
        for (const auto& [v, sign] : faceVertices.at(static_cast<std::size_t>(f)))
            ends.insert(v);
    }
    std::vector<int> shared;
    std::set_intersection(vertices[0].begin(), vertices[0].end(), vertices[1].begin(), vertices[1].end(),
                          std::back_inserter(shared));
    EXPECT_EQ(shared.size(), 1u) << "the pieces meet at one vertex";
    std::map<int, std::set<int>> images;
    for (const auto& [in, label] : entries(*map, 2))
        images[in].insert(label);
    EXPECT_EQ(images[1], work);
}

TEST_F(Geom3VirtualNarrowCollapse, FaceThatCannotBeCutFailsItsWholePartition)
{
    // As above, but a vertex inside strip 3 keeps the kernel from cutting it: without force both
    // strips fail as a whole, with force the partition's refusal comes through.
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        NarrowStack s({0, 4, 4.2, 8, 8.2, 12}, {DVec3(5, 8.1, 0)});
        const auto sets = std::vector<std::shared_ptr<NarrowFaceRegions>>{
            s.cutStrips(1, {{2, 5}, {5 + 1e-10, 8}}), s.cutStrips(3, {{3, 7}})};
        if (!force) {
            EXPECT_FALSE(s.attempt(sets));
            EXPECT_EQ(failureLists(s.failed), (std::map<int, std::vector<int>>{{1, {}}, {3, {}}}));
        } else {
            const vnbase::Exception e = thrownBy([&] { s.attempt(sets, true); });
            ASSERT_FALSE(e.getMessages().empty());
            EXPECT_EQ(e.getMessage(0), "Failed_to_determine_narrow_face_region");
            EXPECT_EQ(e.getFile(0), "geom3virtual");
            EXPECT_GT(e.getMessages().size(), 1u) << "the partition's own levels are kept";
        }
        // The edges stay split: ten edges and vertices more.
        EXPECT_EQ(narrowCounts(*s.geom), (std::vector<int>{23, 26, 5, 1}));
        EXPECT_TRUE(s.work.empty());
    }
}

TEST_F(Geom3VirtualNarrowCollapse, FacesNextToMeshControlAreLeftOutOrRefused)
{
    // The edge between strip 1 and face 2 ignored but kept for meshing: strip 1 of the full mesh
    // geometry touches it.
    NarrowStack s({0, 4, 4.2, 8});
    vnbase::Prop op, out;
    op.setVectorInt("ignoedg", {2});
    op.setInt("keepformesh", 1);
    s.geom->virtualize(op, out);
    s.geom->useFullMeshGeometry(true);
    const std::shared_ptr<AssocHistory> history = s.geom->getAssocHistory();
    const std::vector<int> before = narrowCounts(*s.geom);
    const vndatacarrier::RenderGeom3D render;
    const auto source = std::make_shared<Geom3Virtual>();
    double width = -1;
    int found = 7, collapsed = 7;
    std::vector<int> processed;
    s.geom->collapseFacNarrowRegions({1}, render, false, source, width, found, collapsed, processed);
    EXPECT_EQ(width, -1) << "nothing left to detect on";
    EXPECT_EQ(found, 0);
    EXPECT_EQ(collapsed, 0);
    EXPECT_TRUE(processed.empty());
    EXPECT_EQ(narrowCounts(*s.geom), before);
    EXPECT_EQ(s.geom->getAssocHistory(), history);

    const vnbase::Exception e =
        thrownBy([&] { s.geom->collapseFacNarrowRegions({1}, render, true, source, width, found, collapsed, processed); });
    ASSERT_FALSE(e.getMessages().empty());
    EXPECT_EQ(e.getMessage(0), "Failed_to_determine_narrow_face_region");
    EXPECT_EQ(e.getDetail(0),
              "Adjacent to mesh control entities. Move the operation above the operations defining mesh control "
              "entities.");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    EXPECT_EQ(e.getParamSecond(0, 0), "2");
    EXPECT_EQ(width, -1);
}

TEST_F(Geom3VirtualNarrowCollapse, FaceWithoutRegionsLeavesTheObjectAndItsHistory)
{
    // The 4 x 1 rectangle holds no strip narrower than the width; -1 stands for 0.001 x the scale.
    struct Case {
        double width;
        double expected;
    };
    const auto part = Tolvex3Part::fromTables(narrowtest::tablesOf(narrowtest::rectangleFace()));
    const auto render = tqtolvexgeom::tessellate(*part);
    for (const bool force : {false, true}) {
        const auto geom = std::make_shared<Geom3Virtual>();
        geom->initVirtual(part);
        const double scaled = 0.001 * geom->getGScale(GeomMesh::FirstBox);
        for (const Case& c : {Case{-1, scaled}, Case{0.5, 0.5}}) {
            SCOPED_TRACE(testing::Message() << "force " << force << ", width " << c.width);
            const std::shared_ptr<AssocHistory> history = geom->getAssocHistory();
            const std::vector<int> before = narrowCounts(*geom);
            double width = c.width;
            int found = 0, collapsed = 0;
            std::vector<int> processed;
            geom->collapseFacNarrowRegions({0}, *render, force, std::make_shared<Geom3Virtual>(), width, found,
                                           collapsed, processed);
            EXPECT_DOUBLE_EQ(width, c.expected);
            EXPECT_EQ(found, 0);
            EXPECT_EQ(collapsed, 0);
            EXPECT_TRUE(processed.empty());
            EXPECT_EQ(narrowCounts(*geom), before);
            EXPECT_EQ(geom->getAssocHistory(), history);
        }
    }
}

}  // namespace
