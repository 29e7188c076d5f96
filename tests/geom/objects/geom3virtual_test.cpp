/*
 * Exercises Geom3Virtual, a 3D geometry that presents a real geometry through a topology of its
 * own. Most cases build one with virtualOver or compositeBlock, often replace an entity list
 * through setEntities, and compare the answers with the real geometry beneath. Entities are
 * strings: "Comp 2 Real 0 1 Real 12 1 " joins real edges 0 and 12, each followed by its sign. Edge
 * polygons outlive the call that made them, so several cases ask again after clearing or swapping.
 * Expected failures are caught by thrownBy and checked by message key.
 */
#include "tqgeom/geom3virtual.h"

#include "../base/fakegeom.h"
#include "geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom0.h"
#include "tqgeom/virtualfactopo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <omp.h>

namespace {

using geom3virtualtesting::compositeBlock;
using geom3virtualtesting::cutFrontBlockTables;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::plainEntities;
using geom3virtualtesting::presentAsBlock;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;

std::shared_ptr<Tolvex3Part> g3vUnitBlock() { return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})); }

// A kernel part that claims to be virtual geometry.
class G3vClaimsVirtual final : public Tolvex3Part {
public:
    using Tolvex3Part::Tolvex3Part;
    // The flag is true although the object is a real part, so a cast that went by this answer
    // alone would wrongly accept it. CastsRefuseOtherObjects relies on that.
    bool isVirtualGeom() const override { return true; }
};

// Checks the first entry of the exception: its message key, that it was raised in geom3virtual,
// and its detail. An empty detail argument means the detail is not compared.
void g3vExpectFailure(const vnbase::Exception& e, const std::string& key, const std::string& detail)
{
    // In a helper, ASSERT leaves only the helper. That is enough to keep the lines below from
    // reading entry 0 of an empty exception, while the calling test goes on.
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "geom3virtual");
    if (!detail.empty()) {
        EXPECT_EQ(e.getDetail(0), detail);
    }
}

TEST(Geom3VirtualObject, ConstructsWithTypeAndTolerance)
{
    // Only the type is passed, so the tolerance of 1e-10 is the constructor's default. No real
    // geometry is set yet, and the queries below must work without one.
    const Geom3Virtual v(7);
    EXPECT_EQ(v.getType(), 7);
    EXPECT_DOUBLE_EQ(v.getGTol(), 1e-10);
    EXPECT_EQ(v.getClassID(), "Geom3Virtual");
    EXPECT_TRUE(v.isVirtualGeom());
    EXPECT_FALSE(v.voidsAreLabeled());
    EXPECT_EQ(v.getSDim(), 3);
    EXPECT_EQ(v.getNumFiniteVoids(), 0);
}

TEST(Geom3VirtualObject, CastsRefuseOtherObjects)
{
    const auto block = g3vUnitBlock();
    FakeVirtual2 virtual2;
    const Geom0 point;
    const G3vClaimsVirtual claimsVirtual(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    // The list holds plain pointers, so the objects declared above must outlive the loop. Each one
    // fails for a different reason: not virtual, wrong dimension, or virtual by its own claim
    // only.
    const std::vector<std::pair<std::string, const Geom*>> refused{
        {"real block", block.get()}, {"2D virtual", &virtual2}, {"Geom0", &point}, {"claims virtual", &claimsVirtual}};
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.first);
        const Geom* geom = entry.second;
        g3vExpectFailure(thrownBy([&] { geom3virtual_cast(*geom); }), "Internal_geometry_error",
                      "Geom3Virtual object expected");
        // The const_cast selects the overload for non-const references. Two of the objects are
        // declared const, which is allowed as long as nothing modifies them through the reference.
        g3vExpectFailure(thrownBy([&] { geom3virtual_cast(const_cast<Geom&>(*geom)); }), "Internal_geometry_error",
                      "Geom3Virtual object expected");
    }
    g3vExpectFailure(thrownBy([&] { geom3virtual_const_ptr_cast(block); }), "Internal_geometry_error",
                  "Geom3Virtual object expected");
    // A null pointer must give the same error as a wrong object instead of being dereferenced.
    g3vExpectFailure(thrownBy([&] { geom3virtual_const_ptr_cast(nullptr); }), "Internal_geometry_error",
                  "Geom3Virtual object expected");
    // This overload starts from GeomVirtual, so being virtual is already settled and only the
    // dimension can be wrong; hence the different detail text.
    g3vExpectFailure(thrownBy([&] { geom3virtual_cast(static_cast<const GeomVirtual&>(virtual2)); }),
                  "Internal_geometry_error", "3D geometry expected");
}

TEST(Geom3VirtualObject, CastsAcceptVirtual3D)
{
    const std::shared_ptr<Geom3Virtual> v = virtualOver(g3vUnitBlock());
    const std::shared_ptr<const Geom> asGeom = v;
    const std::shared_ptr<const Geom3Virtual> shared = geom3virtual_const_ptr_cast(asGeom);
    EXPECT_EQ(shared.get(), v.get());
    // Equal counts show that the cast joined the existing ownership. A pointer with an ownership
    // record of its own would count separately and could delete the object twice.
    EXPECT_EQ(shared.use_count(), v.use_count());
    EXPECT_EQ(&geom3virtual_cast(static_cast<Geom&>(*v)), v.get());
    EXPECT_EQ(&geom3virtual_cast(static_cast<const GeomVirtual&>(*v)), v.get());
    EXPECT_EQ(&geomvirtual_cast(static_cast<Geom&>(*v)), static_cast<GeomVirtual*>(v.get()));
}

TEST(Geom3VirtualObject, InitVirtualTakesTypeAndIdentityTopology)
{
    const auto block = g3vUnitBlock();
    const auto v = virtualOver(block);
    EXPECT_EQ(v->geomRealConstPtr().get(), static_cast<const GeomReal*>(block.get()));
    EXPECT_EQ(v->getType(), block->getType());
    for (int d = 0; d <= 3; ++d)
        EXPECT_EQ(v->getNumEnt(d), block->getNumEnt(d)) << d;
    // With the identity topology each virtual entity stands for one real entity, so an edge such
    // as 3 does not count as virtual.
    EXPECT_FALSE(v->isVirtual(1, 3));
    // Setting a null geometry must fail before anything is replaced; the next check finds the old
    // block still in place.
    EXPECT_EQ(thrownBy([&] { v->setGeomReal(nullptr); }).getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(v->geomRealConstPtr().get(), static_cast<const GeomReal*>(block.get()));
}

TEST(Geom3VirtualObject, CopiesShareOrDuplicateTheRealGeometry)
{
    const auto v = compositeBlock();
    const auto shared = std::dynamic_pointer_cast<Geom3Virtual>(v->duplicateVirt());
    const auto owned = std::dynamic_pointer_cast<Geom3Virtual>(v->duplicate());
    ASSERT_TRUE(shared && owned);
    // duplicateVirt keeps the same real geometry, whereas duplicate makes a second one. Both get
    // their own virtual topology, which the loop below checks.
    EXPECT_EQ(shared->geomRealPtr(), v->geomRealPtr());
    EXPECT_NE(owned->geomRealPtr(), v->geomRealPtr());
    // Holds only if the copy is managed by the shared pointer that was returned, so that the
    // object can later hand out owning pointers to itself.
    EXPECT_EQ(owned->weak_from_this().lock(), owned);
    for (const auto& copy : {shared, owned}) {
        EXPECT_NE(copy->virtualTopo(), v->virtualTopo());
        EXPECT_EQ(copy->getNumEdg(), 12);
        EXPECT_TRUE(copy->isVirtual(2, 2));
    }
    // Changing one copy to 7 faces must leave the other two at 6, which proves that the topologies
    // are separate even where the real geometry is shared.
    setEntities(*shared->virtualTopo(), 2, plainEntities(7));
    EXPECT_EQ(shared->getNumFac(), 7);
    EXPECT_EQ(v->getNumFac(), 6);
    EXPECT_EQ(owned->getNumFac(), 6);

    const auto before = shared->geomRealPtr();
    // Gives this copy a real geometry of its own after the fact. The address changes, but the
    // content, sampled here by the number of edges, stays equal.
    shared->copyGeomReal();
    EXPECT_NE(shared->geomRealPtr(), before);
    EXPECT_EQ(shared->geomRealPtr()->geomReal().getNumEnt(1), before->geomReal().getNumEnt(1));
}

TEST(Geom3VirtualObject, ForwardsToTopologyAndRealGeometry)
{
    const auto v = compositeBlock();
    EXPECT_EQ(v->getNumVtx(), 8);
    EXPECT_EQ(v->getNumDom(), 1);
    EXPECT_TRUE(v->isVirtual(1, 0));
    EXPECT_FALSE(v->isVirtual(1, 1));
    // Index 12 is past the last of the 12 virtual edges, and the answer is plainly false, not an
    // error. As a real edge, 12 is still in use inside composite edge 0, so it is not removed
    // either.
    EXPECT_FALSE(v->isVirtual(1, 12));
    EXPECT_TRUE(v->isRemoved(1, 14));
    EXPECT_FALSE(v->isRemoved(1, 12));
    EXPECT_TRUE(v->isIgnored(0, 10));
    // An entry in the collapsed set makes a real edge count as removed without making it ignored;
    // the two questions have separate answers.
    v->virtualTopo()->collapsed[0].insert(15);
    EXPECT_TRUE(v->isRemoved(1, 15));
    EXPECT_FALSE(v->isIgnored(1, 15));
    EXPECT_FALSE(v->hasCadRep());
    EXPECT_FALSE(v->isAssembly());
    EXPECT_EQ(v->getNumParts(), 1) << "a single real part is one part";

    PartTables cad = cutFrontBlockTables();
    cad.cad = true;
    EXPECT_TRUE(virtualOver(cad)->hasCadRep());
}

TEST(Geom3VirtualObject, CountsMeshAndPhysicsEntities)
{
    const auto v = compositeBlock();
    std::vector<std::string> faces = plainEntities(6);
    faces[2] = "Comp 2 Real 2 1 Real 6 1 ";
    faces.push_back("Mesh 1 Real 6 1 ");
    // The list has 7 faces, but the last argument puts the limit at 6. The mesh count therefore
    // includes the "Mesh" face and gives 7, while the physics count stops at 6.
    setEntities(*v->virtualTopo(), 2, faces, 6);
    std::vector<int> mesh, physics;
    v->getNEntMesh(mesh);
    v->getNEntPhysics(physics);
    EXPECT_EQ(mesh, (std::vector<int>{8, 12, 7, 1}));
    EXPECT_EQ(physics, (std::vector<int>{8, 12, 6, 1}));
}

TEST(Geom3VirtualPolygons, PlainEdgeSharesTheRealPolygon)
{
    const auto v = compositeBlock();
    const Geom3Real& real = dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal());
    // Comparing addresses, not values, shows that an unchanged edge uses the real geometry's
    // polygon without a copy.
    EXPECT_EQ(v->getEdgePolygon(3, false).get(), real.getEdgePolygon(3, false).get());
    const std::shared_ptr<EdgePolygon> composite = v->getEdgePolygon(0, false);
    EXPECT_NEAR(composite->getArcLength(), 2.0, 1e-12);
    // One direction per real edge in the composite: two pieces of total length 2.
    EXPECT_EQ(composite->getDirections().size(), 2);
}

TEST(Geom3VirtualPolygons, ReversedEdgeGetsItsOwnPolygonUntilCleared)
{
    const auto v = compositeBlock();
    // setEntities replaces the whole edge list, so the composites 0 and 4 have to be written again
    // next to the reversed edge 3.
    std::vector<std::string> edges = plainEntities(12);
    edges[0] = "Comp 2 Real 0 1 Real 12 1 ";
    edges[4] = "Comp 2 Real 4 1 Real 13 1 ";
    // A composite of a single real edge with sign -1. The real polygon runs the other way, so it
    // cannot be shared and a separate one is needed.
    edges[3] = "Comp 1 Real 3 -1 ";
    setEntities(*v->virtualTopo(), 1, edges);
    const Geom3Real& real = dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal());
    const std::shared_ptr<EdgePolygon> reversed = v->getEdgePolygon(3, false);
    EXPECT_NE(reversed.get(), real.getEdgePolygon(3, false).get());
    ASSERT_EQ(reversed->getDirections().size(), 1);
    EXPECT_EQ(reversed->getDirections()[0], vngeom::DirAgainst);
    // The second request returns the stored polygon. Because the test still holds it after the
    // clearing below, a new polygon cannot land on the same address and the comparison stays
    // meaningful.
    EXPECT_EQ(v->getEdgePolygon(3, false).get(), reversed.get());
    v->clearEdgePolygons();
    const std::shared_ptr<EdgePolygon> again = v->getEdgePolygon(3, false);
    EXPECT_NE(again.get(), reversed.get());
    EXPECT_NEAR(again->getArcLength(), reversed->getArcLength(), 1e-12);
}

TEST(Geom3VirtualPolygons, RefusesMissingRealEdgeAndParallelComputation)
{
    const auto v = compositeBlock();
    std::vector<std::string> edges = plainEntities(12);
    // Real index -1 names no edge, so building the polygon has to stop with an assertion failure.
    edges[0] = "Comp 2 Real 0 1 Real -1 1 ";
    setEntities(*v->virtualTopo(), 1, edges);
    g3vExpectFailure(thrownBy([&] { v->getEdgePolygon(0, false); }), "TOLVEX_assertion_failure", "");

    std::string refused, computed;
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        {
            // Inside a parallel region the request is refused when the flag is false and carried
            // out when it is true. The two requests use different edges, so neither can profit
            // from the other's result.
            refused = thrownBy([&] { v->getEdgePolygon(5, false); }).getMessage(0);
            // OpenMP requires an exception to be caught in the region and by the thread that threw
            // it, so the outcome is stored as text and checked after the region ends.
            try {
                computed = v->getEdgePolygon(6, true) ? "computed" : "empty";
            } catch (const vnbase::Exception& e) {
                computed = e.getMessage(0);
            }
        }
    }
    EXPECT_EQ(refused, "TOLVEX_assertion_failure");
    EXPECT_EQ(computed, "computed");
}

TEST(Geom3VirtualPolygons, ComputesEveryPolygonAtRealisticSize)
{
    // A chain of 300 straight real edges along x presented as 100 composites of three.
    PartTables t;
    t.sdim = 3;
    for (int i = 0; i <= 300; ++i)
        t.vertices.push_back({{static_cast<double>(i), 0, 0}, 0});
    for (int i = 0; i < 300; ++i) {
        const DVec3 a(i, 0, 0), b(i + 1, 0, 0);
        t.edges.push_back(tqtolvexgeom::edge3(i, i + 1, std::make_shared<TolvexLine3>(a, b), 0, 1));
    }
    const auto v = virtualOver(t);
    vngeom::VirtualTopo& topo = *v->virtualTopo();
    std::vector<std::string> vertices, edges;
    // Keeps the vertices where composites meet: 0, 3, up to 300, which makes 101 vertices for 100
    // edges.
    for (int i = 0; i <= 300; ++i)
        if (i % 3 == 0)
            vertices.push_back("Real " + std::to_string(i) + " ");
    for (int i = 0; i < 300; i += 3)
        edges.push_back("Comp 3 Real " + std::to_string(i) + " 1 Real " + std::to_string(i + 1) + " 1 Real " +
                        std::to_string(i + 2) + " 1 ");
    setEntities(topo, 0, vertices);
    setEntities(topo, 1, edges);
    v->computeEdgePolygons();
    for (int e = 0; e < 100; ++e) {
        const std::shared_ptr<EdgePolygon> p = v->getEdgePolygon(e, false);
        ASSERT_TRUE(p) << e;
        EXPECT_NEAR(p->getArcLength(), 3.0, 1e-9) << e;
        DVec3 start;
        v->edgeEvalPoint(e, 0.0, start);
        // Composite e begins at real vertex 3e. Edge 33, for instance, joins real edges 99, 100
        // and 101 and must start at x = 99, so a mix-up between edges in the bulk build would
        // show.
        EXPECT_NEAR(start.x(), 3.0 * e, 1e-9) << e;
    }
}

TEST(Geom3VirtualPolygons, SwapReversesTheEdgeAndRebuildsItsPolygon)
{
    // The swap has to work whether or not a polygon exists already: with one, the stale polygon
    // must go; without one, there is nothing to drop.
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "cache filled" : "cache never filled");
        const auto v = virtualOver(g3vUnitBlock());
        std::shared_ptr<EdgePolygon> before;
        if (filled)
            before = v->getEdgePolygon(3, false);
        v->swapEdgOrient(3);
        Array<int, 2> edgVtx;
        v->getEdgVtx(edgVtx);
        // The edge ran from vertex 3 to vertex 0 and now starts at vertex 0, the origin. The
        // evaluation below must agree with this new order.
        EXPECT_EQ(edgVtx(0, 3), 0);
        EXPECT_EQ(edgVtx(1, 3), 3);
        const std::shared_ptr<EdgePolygon> after = v->getEdgePolygon(3, false);
        // If the polygon was never requested, before is null and this only shows that a polygon
        // was made.
        EXPECT_NE(after.get(), before.get());
        DVec3 start;
        v->edgeEvalPoint(3, 0.0, start);
        EXPECT_NEAR((start - DVec3(0, 0, 0)).norm(), 0.0, 1e-12);
    }
}

TEST(Geom3VirtualPolygons, RealPolygonsStandUntilOneIsMissing)
{
    const auto v = virtualOver(g3vUnitBlock());
    const Geom& real = v->geomRealConstRef().geomReal();
    v->computeEdgePolygons();
    const std::shared_ptr<EdgePolygon> kept = real.getEdgePolygon(0, false);
    v->clearEdgePolygons();
    v->computeEdgePolygons();
    // Clearing the virtual object's polygons must leave those of the real geometry alone, and a
    // second bulk build must not replace them while they are all present.
    EXPECT_EQ(real.getEdgePolygon(0, false), kept);

    // The swap drops the real polygon of edge 3: the bulk build makes it anew, reversed.
    v->swapEdgOrient(3);
    v->computeEdgePolygons();
    DVec3 start;
    v->edgeEvalPoint(3, 0.0, start);
    EXPECT_NEAR((start - DVec3(0, 0, 0)).norm(), 0.0, 1e-12);
}

TEST(Geom3VirtualFaceTopology, CountsAndCoordinates)
{
    const auto v = compositeBlock();
    EXPECT_EQ(v->getNumFac(), 6);
    EXPECT_EQ(v->getNumEdg(), 12);
    std::vector<std::string> vertices = plainEntities(8);
    // An ignored vertex has no real counterpart, so its real index is -1. It still keeps its
    // column in the coordinate table, filled with NaN, and the later vertices do not shift: vertex
    // 6 stays in column 6.
    vertices[5] = "Igno - ";
    setEntities(*v->virtualTopo(), 0, vertices);
    ASSERT_EQ(v->getRealVtxIx(5), -1);
    Array<double, 2> x;
    v->getVtxCoord(x);
    ASSERT_EQ(x.dim(1), 8u);
    EXPECT_EQ(x(0, 6), 2.0);
    EXPECT_EQ(x(2, 6), 1.0);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(std::isnan(x(j, 5))) << j;
}

TEST(Geom3VirtualFaceTopology, EdgeAdjacentFaces)
{
    using Faces = std::vector<std::pair<int, int>>;
    // Copies the adjacent faces into a vector of (face, sign) pairs, so that the comparison also
    // covers their order.
    const auto faces = [](const Geom3Virtual& v, int e) {
        vnvec::SmallSet<std::pair<int, int>, 4> out;
        v.getEdgAdjFac(e, out);
        return Faces(out.begin(), out.end());
    };
    const auto v = compositeBlock();
    EXPECT_EQ(faces(*v, 0), (Faces{{0, -1}, {2, 1}}));
    EXPECT_EQ(faces(*v, 9), (Faces{{3, -1}, {2, 1}}));
    // Asking for the domain adjacency first must not change the answers given per edge.
    v->getDomAdj();
    EXPECT_EQ(faces(*v, 0), (Faces{{0, -1}, {2, 1}}));
    EXPECT_EQ(faces(*v, 5), (Faces{{1, 1}, {3, -1}}));
    v->swapFacOrient(1);
    // Only the sign of the swapped face turns; face 3 on the other side of edge 5 keeps its own.
    EXPECT_EQ(faces(*v, 5), (Faces{{1, -1}, {3, -1}}));
    v->swapFacOrient(1);
    v->resetAdjCache();

    // Real face 6 reversed in the real geometry and lying reversed in the composite front.
    auto real = Tolvex3Part::fromTables(cutFrontBlockTables());
    real->swapFacOrient(6);
    const auto reversed = virtualOver(real);
    presentAsBlock(*reversed->virtualTopo());
    std::vector<std::string> list = plainEntities(6);
    // Real face 6 is reversed twice, once in the real geometry and once by the sign -1. The two
    // cancel, so edge 9 must still report face 2 with sign 1.
    list[2] = "Comp 2 Real 2 1 Real 6 -1 ";
    setEntities(*reversed->virtualTopo(), 2, list);
    EXPECT_EQ(faces(*reversed, 0), (Faces{{0, -1}, {2, 1}}));
    EXPECT_EQ(faces(*reversed, 9), (Faces{{3, -1}, {2, 1}}));
}

TEST(Geom3VirtualFaceTopology, FillsParameterDataOfAFace)
{
    const auto v = compositeBlock();
    // The record is filled by hand with real face 0 and its four corners; fillParRepData then adds
    // parameters, singularity marks and the parameter box, which are compared with the real face's
    // own values.
    VirtualFacFac rec;
    rec.realFac = 0;
    rec.vertices = {0, 1, 2, 3};
    v->fillParRepData(rec, {0, 1, 2, 3});
    const Geom3Real& real = dynamic_cast<const Geom3Real&>(v->geomRealConstRef().geomReal());
    ASSERT_EQ(rec.vertexParams.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        vnvec::DVec2 expected;
        real.getVtxParFac(0, i, expected);
        EXPECT_NEAR(rec.vertexParams[static_cast<std::size_t>(i)][0], expected[0], 1e-12) << i;
        EXPECT_NEAR(rec.vertexParams[static_cast<std::size_t>(i)][1], expected[1], 1e-12) << i;
    }
    // One mark per vertex is required even on a face without singular points, so the list has four
    // entries and is not empty.
    EXPECT_EQ(rec.singular, std::vector<vngeom::SingularVertexType>(4, vngeom::SingularNone));
    Array<double, 2> box;
    real.getFacParBox(box, 0);
    ASSERT_EQ(rec.parBox.dim(0), 2u);
    ASSERT_EQ(rec.parBox.dim(1), 2u);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(rec.parBox(i, j), box(i, j));
}

}  // namespace
