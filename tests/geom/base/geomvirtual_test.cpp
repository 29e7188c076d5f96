/*
 * Checks virtual geometry, where an entity of the object may stand for several entities of the
 * real part beneath it. Fake virtual objects are laid over small real parts with a topology that
 * maps entities one to one, and compose then swaps single entries for composites. On these the
 * tests query circles and domain boxes. Others check the casts, the order of steps and the
 * recovery in virtualizeVirtual, and how createAssoc links the entities of an old virtual topology
 * to those of a new one.
 */
#include "fakegeom.h"

#include "standinkernel.h"
#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/geom1part.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/virtualentity.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vngeom::DirAgainst;
using vngeom::DirAlong;
// A fake 2D virtual object presenting a stand-in part through the identity topology.
std::shared_ptr<FakeVirtual2> virtualOver(const PartTables& tables)
{
    auto v = std::make_shared<FakeVirtual2>();
    v->initVirtual(Tolvex2Part::fromTables(tables));
    return v;
}

// Edge e of the topology replaced by a composite of the real edges with their directions.
void compose(vngeom::VirtualTopo& topo, int d, int e, const std::vector<int>& reals,
             const std::vector<vngeom::Direction>& dirs)
{
    // Only slot e of dimension d is replaced; the other entities keep their meaning, and the real
    // ones are not removed. Entries are numbered from 0, for domains too, and dirs gives one
    // direction per real entity in the same order.
    std::vector<std::shared_ptr<vngeom::VirtualEnt>> children;
    for (int r : reals)
        children.push_back(std::make_shared<vngeom::RealEnt>(r));
    topo.ents[d][e] = std::make_shared<vngeom::CompositeEnt>(children, dirs);
}

// Two arcs of nearly one circle (radius 1 about the origin, and 1 + 2e-7 about (2e-7, 0)),
// then a straight edge from vertex 1 to vertex 0; no domain.
PartTables arcsAndLine()
{
    PartTables t;
    t.vertices = {{{1.0, 0.0, 0.0}}, {{-1.0, 0.0, 0.0}}, {{1 + 4e-7, 0.0, 0.0}}};
    // The second circle still passes through vertex 1: 2e-7 - (1 + 2e-7) = -1. Half a turn later
    // it ends at 2e-7 + 1 + 2e-7 = 1 + 4e-7, which is vertex 2, just beside vertex 0.
    const double r2 = 1 + 2e-7;
    const auto a = std::make_shared<TolvexArc2>(vnvec::DVec2(0, 0), 1.0, 0.0, std::numbers::pi);
    const auto b = std::make_shared<TolvexArc2>(vnvec::DVec2(2e-7, 0), r2, std::numbers::pi, std::numbers::pi);
    const auto line = std::make_shared<TolvexLine2>(vnvec::DVec2(-1, 0), vnvec::DVec2(1, 0));
    t.edges = {tqtolvexgeom::edge2(0, 1, a, 0.0, std::numbers::pi, 0, 0),
               tqtolvexgeom::edge2(1, 2, b, 0.0, std::numbers::pi * r2, 0, 0),
               tqtolvexgeom::edge2(1, 0, line, 0.0, 2.0, 0, 0)};
    return t;
}

// Domain 1 the square [0, 1]^2, domain 2 the rectangle [2, 3] x [0, 2].
PartTables twoRectangles()
{
    PartTables t;
    const auto add = [&t](double x0, double y0, double x1, double y1, int dom) {
        const PartTables r = tqtolvexgeom::rectangleTables(x0, y0, x1, y1);
        // Vertex numbers in the rectangle's edges start at 0, so they are shifted by the vertices
        // already present, 4 for the second rectangle. The base has to be taken before the new
        // vertices are inserted.
        const int base = static_cast<int>(t.vertices.size());
        t.vertices.insert(t.vertices.end(), r.vertices.begin(), r.vertices.end());
        for (PartTables::Edge e : r.edges) {
            e.start += base;
            e.end += base;
            // The rectangle's edges come with their own domain number, which is replaced by the
            // number in the combined part.
            e.down = dom;
            t.edges.push_back(e);
        }
    };
    add(0, 0, 1, 1, 1);
    add(2, 0, 3, 2, 2);
    t.numDomains = 2;
    return t;
}

std::vector<double> coordValues(const Array<double, 2>& a) { return {a.data(), a.data() + a.numel()}; }

class GeomVirtualTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

TEST_F(GeomVirtualTest, CastsAcceptOnlyVirtualObjectsOfTwoOrThreeDimensions)
{
    std::vector<std::shared_ptr<Geom>> refused{
        Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)),
        Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})), std::make_shared<Geom1Part>(),
        nullptr};
    for (auto& g : refused) {
        // The null pointer can be tried with the shared_ptr cast only, as the reference casts
        // would have to dereference it.
        std::vector<std::function<void()>> casts{[&g] { geomvirtual_cast(g); }};
        if (g) {
            casts.push_back([&g] { geomvirtual_cast(*g); });
            casts.push_back([&g] { geomvirtual_cast(static_cast<const Geom&>(*g)); });
        }
        for (const auto& cast : casts) {
            const vnbase::Exception e = thrownBy(cast);
            EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
            EXPECT_EQ(e.getDetail(0), "Virtual geometry object expected");
            EXPECT_EQ(e.getFile(0), "geomvirtual");
        }
    }

    for (std::shared_ptr<Geom> g : {std::shared_ptr<Geom>(std::make_shared<FakeVirtual2>()),
                                    std::shared_ptr<Geom>(std::make_shared<FakeVirtual3>())}) {
        // The dynamic_cast gives the address of the GeomVirtual part of the object, which need not
        // equal that of its Geom part. That is why the way back is checked through geomVirtual().
        auto* expected = dynamic_cast<GeomVirtual*>(g.get());
        // The list being looped over owns the object as well, so the count is compared with its
        // value before the cast and not with 1. One more owner shows that the result shares
        // ownership.
        const long owners = g.use_count();
        EXPECT_EQ(&geomvirtual_cast(*g), expected);
        EXPECT_EQ(&geomvirtual_cast(static_cast<const Geom&>(*g)), expected);
        const std::shared_ptr<GeomVirtual> shared = geomvirtual_cast(g);
        EXPECT_EQ(shared.get(), expected);
        EXPECT_EQ(g.use_count(), owners + 1);
        EXPECT_EQ(&shared->geomVirtual(), g.get());
    }
}

TEST_F(GeomVirtualTest, VirtualizeStoresDefaultsAndRunsTheStepsInOrder)
{
    FakeVirtual2 v;
    v.freeIsol = {0, 0, 3};
    v.domAdj = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1))->getDomAdj();
    // Type 0 differs from the -1 seen during the operation and from the 2 left at the end, so both
    // changes show.
    v.setType(0);
    bool ran = false;
    // Runs inside the virtualizeAux step and sees the properties after the defaults were added to
    // the empty op.
    v.onAux = [&](vnbase::Prop& op, vnbase::Prop&, std::shared_ptr<vngeom::DomAdj>& adjacency) {
        ran = true;
        EXPECT_EQ(op.getInt("ignoadj"), 1);
        EXPECT_EQ(op.getInt("ignomerged"), 0);
        EXPECT_EQ(op.getDouble("collfactovtxtol"), -1.0);
        EXPECT_EQ(op.getDouble("collfacnarrowtol"), -1.0);
        const std::vector<std::string> names = op.getPropNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "keepformesh"), 0);
        EXPECT_EQ(v.getType(), -1);
        EXPECT_EQ(adjacency, v.domAdj);
    };
    vnbase::Prop op, out;
    v.virtualizeVirtual(op, out);
    // Without the flag, the expectations in the callback would go unnoticed if it were never
    // called.
    EXPECT_TRUE(ran);
    // The operation runs between switching the full mesh geometry on and off, and the arc length
    // parameters come last.
    EXPECT_EQ(v.calls, (std::vector<std::string>{"useFullMeshGeometry(1)", "virtualizeAux", "useFullMeshGeometry(0)",
                                                 "setupArcLengthParameters"}));
    EXPECT_EQ(v.getType(), 2);
    EXPECT_TRUE(out.getPropNames().empty());
}

TEST_F(GeomVirtualTest, VirtualizeFailures)
{
    struct Case {
        std::function<void(vnbase::Prop&)> fill;
        std::string key;
        std::vector<std::string> calls;
        int type;
    };
    // The first two cases are refused while the properties are read: no step is recorded and the
    // type stays 1. The callback would throw a different key, so the expected ones also show that
    // it was not reached.
    const std::vector<Case> cases{
        {[](vnbase::Prop& op) { op = vnbase::Prop({"narrowfound", "1"}); }, "Unknown_or_unsupported_property", {}, 1},
        {[](vnbase::Prop& op) { op = vnbase::Prop({"ignoadj", "maybe"}); }, "Invalid_property_value", {}, 1},
        // A failing operation passes on, leaves the later steps out and puts the state back.
        {[](vnbase::Prop&) {}, "Unsupported_operation_on_virtual_geometry",
         {"useFullMeshGeometry(1)", "virtualizeAux", "restoreVirtualState"}, 1},
    };
    for (const Case& c : cases) {
        FakeVirtual2 v;
        v.setType(1);
        v.onAux = [](vnbase::Prop&, vnbase::Prop&, std::shared_ptr<vngeom::DomAdj>&) {
            throw vnbase::Exception("test", __LINE__, "Unsupported_operation_on_virtual_geometry");
        };
        vnbase::Prop op, out;
        c.fill(op);
        EXPECT_EQ(thrownBy([&] { v.virtualizeVirtual(op, out); }).getMessage(0), c.key);
        EXPECT_EQ(v.calls, c.calls) << c.key;
        EXPECT_EQ(v.getType(), c.type) << c.key;
    }
}

TEST_F(GeomVirtualTest, CircularDataCombinesTheKeptRealEdges)
{
    const auto disk = virtualOver(tqtolvexgeom::diskTables({2, 3}, 1.5));
    // The direction is set to the opposite of the expected result, so that a call which left it
    // alone would fail the test.
    vngeom::Direction dir = DirAgainst;
    auto circle = disk->getCircularDataVirtual(0, dir, 1e-4);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->center[0], 2, 1e-9);
    EXPECT_NEAR(circle->center[1], 3, 1e-9);
    EXPECT_NEAR(circle->radius, 1.5, 1e-9);
    EXPECT_EQ(dir, DirAlong);

    const auto v = virtualOver(arcsAndLine());
    // The result is the mean of the two circles: centre x (0 + 2e-7) / 2 = 1e-7 and radius (1 + 1
    // + 2e-7) / 2 = 1 + 1e-7.
    compose(*v->topo, 1, 0, {0, 1}, {DirAlong, DirAlong});
    dir = DirAgainst;
    circle = v->getCircularDataVirtual(0, dir, 1e-4);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->center[0], 1e-7, 1e-12);
    EXPECT_NEAR(circle->center[1], 0, 1e-12);
    EXPECT_NEAR(circle->radius, 1 + 1e-7, 1e-12);
    EXPECT_EQ(dir, DirAlong);

    // The first real edge used reversed reverses its own direction.
    compose(*v->topo, 1, 0, {1, 0}, {DirAgainst, DirAgainst});
    dir = DirAlong;
    ASSERT_NE(v->getCircularDataVirtual(0, dir, 1e-4), nullptr);
    EXPECT_EQ(dir, DirAgainst);

    // Below the tolerance the two circles differ; a straight edge is no circle.
    dir = DirAgainst;
    // Centres and radii differ by 2e-7, which is within 1e-4 but not within 1e-9. A null result
    // leaves dir as it was, which the last check of this test confirms for the three calls
    // together.
    compose(*v->topo, 1, 0, {0, 1}, {DirAlong, DirAlong});
    EXPECT_EQ(v->getCircularDataVirtual(0, dir, 1e-9), nullptr);
    compose(*v->topo, 1, 0, {0, 2}, {DirAlong, DirAlong});
    EXPECT_EQ(v->getCircularDataVirtual(0, dir, 1e-4), nullptr);
    EXPECT_EQ(v->getCircularDataVirtual(2, dir, 1e-4), nullptr);
    EXPECT_EQ(dir, DirAgainst);
}

TEST_F(GeomVirtualTest, DomainBoxIsTheUnionOfItsRealDomains)
{
    const auto v = virtualOver(twoRectangles());
    Array<double, 2> min, max;
    // Domains are numbered from 1 here, so 2 means the second rectangle, entry 1 of the topology.
    v->getSubMinMaxCoordVirtual(2, min, max, GeomMesh::FirstBox);
    EXPECT_EQ(coordValues(min), (std::vector<double>{2, 0}));
    EXPECT_EQ(coordValues(max), (std::vector<double>{3, 2}));

    // With two domains the valid numbers are 1 and 2. A refused number must leave the boxes of the
    // earlier call in place.
    for (int dom : {0, -1, 3}) {
        const vnbase::Exception e = thrownBy([&] { v->getSubMinMaxCoordVirtual(dom, min, max, GeomMesh::FirstBox); });
        EXPECT_EQ(e.getMessage(0), "Invalid_domain_number") << dom;
        EXPECT_EQ(e.getFile(0), "geomvirtual");
    }
    EXPECT_EQ(coordValues(min), (std::vector<double>{2, 0}));

    // One virtual domain now covers both rectangles. The smaller corner of (0, 0) and (2, 0) is
    // (0, 0), the larger of (1, 1) and (3, 2) is (3, 2), and the gap between them belongs to the
    // box.
    v->topo->ents[2].resize(1);
    compose(*v->topo, 2, 0, {1, 0}, {DirAlong, DirAlong});
    v->getSubMinMaxCoordVirtual(1, min, max, GeomMesh::FirstBox);
    EXPECT_EQ(coordValues(min), (std::vector<double>{0, 0}));
    EXPECT_EQ(coordValues(max), (std::vector<double>{3, 2}));
}

TEST_F(GeomVirtualTest, AssociationOfAnEdgeSplitInTwo)
{
    // Old: vertices 0 and 1, edge 0, one domain. New: real vertex 2 and real edge 1, cut from
    // edge 0, each its own virtual entity.
    const FakeVirtual2 v;
    // The arguments, listed by dimension, are the real entities in each new virtual entity, the
    // origin of each real entity or -1, the old virtual entity that held each old real one, and
    // the number of old virtual entities.
    const auto map = v.createAssoc({{{0}, {1}, {2}}, {{0}, {1}}, {{0}}}, {{0, 1, -1}, {0, 0}, {0}},
                                   {{{0, 0}, {1, 1}}, {{0, 0}}, {{0, 0}}}, {2, 1, 1});
    // Pairs hold the old entity first. Vertex 2 has no origin and so no pair, though it counts in
    // getM(). Old edge 0 is paired with both halves. The single domain appears as (1, 1), after a
    // pair (0, 0).
    EXPECT_EQ(entries(*map, 0), (Pairs{{0, 0}, {1, 1}}));
    EXPECT_EQ(map->maps[0][0].getM(), 3u);
    EXPECT_EQ(entries(*map, 1), (Pairs{{0, 0}, {0, 1}}));
    EXPECT_EQ(entries(*map, 2), (Pairs{{0, 0}, {1, 1}}));
}

TEST_F(GeomVirtualTest, AssociationLabelsByMajority)
{
    // Real entity k descends from real entity k, held by old virtual entity oldOf[k]; real
    // entity 3 is new and real entity 4 was held by none.
    const std::map<int, int> oldOf{{0, 3}, {1, 3}, {2, 5}, {5, 4}, {6, 4}, {7, 2}};
    const std::vector<int> origins{0, 1, 2, -1, 4, 5, 6, 7};
    struct Case {
        // A set is walked in ascending order, so it is fixed which entities come before the one
        // that stops the walk.
        std::set<int> reals;
        int label;
    };
    // The labels of the first case are 3, 3 and 5, so 3 wins. In the third, 2 gives label 5 and
    // the walk ends at 3; had it gone on, 5 and 6 would have made it two to one for label 4.
    const std::vector<Case> cases{
        {{0, 1, 2}, 3},     // majority
        {{0, 2}, 5},        // a tie goes to the larger old entity
        {{2, 3, 5, 6}, 5},  // the walk stops at the new real entity 3
        {{2, 4, 5, 6}, 5},  // and at real entity 4, held by none
        {{7}, 2},
    };
    for (const Case& c : cases) {
        const FakeVirtual2 v;
        const auto map = v.createAssoc({{c.reals}}, {origins}, {oldOf}, {6});
        EXPECT_EQ(entries(*map, 0), (Pairs{{c.label, 0}})) << c.label;
    }

    // A new entity without origin: each old entity maps to the last new entity it labels, one
    // labelling none to nothing.
    const FakeVirtual2 v;
    // New entities 1 and 2 are both labelled 3, and old entity 3 keeps the later one. New entity 0
    // gets no label, but the matrix still has 3 new and 6 old entities.
    const auto map = v.createAssoc({{{3}, {0}, {1}}}, {origins}, {oldOf}, {6});
    EXPECT_EQ(entries(*map, 0), (Pairs{{3, 2}}));
    EXPECT_EQ(map->maps[0][0].getM(), 3u);
    EXPECT_EQ(map->maps[0][0].getN(), 6u);
}

}  // namespace
