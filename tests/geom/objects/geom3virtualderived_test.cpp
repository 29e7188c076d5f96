/*
 * Checks the operations that derive a new virtual geometry from an existing one or change it in
 * place: extraction, scaling, transforming and boundary orientation. The tests lay a virtual
 * topology, given as entity texts, over a real part, run the operation and then check the two
 * layers separately. Pointer comparisons tell whether a layer was shared or replaced; texts,
 * counts and vertex coordinates tell whether its content is right.
 */
#include "tqgeom/geom3virtual.h"

#include "../base/standinkernel.h"
#include "../base/testassembly.h"
#include "geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/transform.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::compositeBlock;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::plainEntities;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;

DVec3 g3vdVertex(const Geom3Virtual& v, int vtx)
{
    Array<double, 1> x;
    v.getVtxCoord(x, vtx);
    return {x(0), x(1), x(2)};
}

// The full entity texts of dimension d.
std::vector<std::string> g3vdTexts(const Geom3Virtual& v, int d)
{
    std::vector<std::string> texts;
    const vngeom::VirtualTopo& topo = v.virtualTopoConstRef();
    for (int i = 0; i < static_cast<int>(topo.fullEnts[static_cast<std::size_t>(d)].size()); ++i)
        texts.push_back(topo.getEntityText(d, i));
    return texts;
}

TEST(Geom3VirtualDerived, PartOfAnAssembly)
{
    const auto single = compositeBlock();
    std::vector<std::vector<int>> maps;
    // Over a single real part the object is its only part.
    geom3virtualtesting::expectFailure(thrownBy([&] { single->extractPart(1, maps); }), "Internal_geometry_error");
    EXPECT_EQ(single->extractPart(0, maps)->getNumEnt(2), single->getNumEnt(2));

    // Two unit blocks, at the origin and at x = 5; the first one's bottom edges 0 and 1 joined.
    const auto assembly = assemblyOf<Geom3Assembly>(
        {testassembly::part(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})), testassembly::part(testassembly::unitBox(3))});
    const auto v = std::make_shared<Geom3Virtual>();
    v->initVirtual(assembly);
    EXPECT_EQ(v->getNumParts(), 2);
    // Each block brings 12 edges, so the plain list has 24 entries. The composite takes in real
    // edge 1, whose own entry must go or that edge would be listed twice. Of the 23 entries left,
    // those of the second block start at index 11.
    std::vector<std::string> edges = plainEntities(24);
    edges[0] = "Comp 2 Real 0 1 Real 1 1 ";
    edges.erase(edges.begin() + 1);
    setEntities(*v->virtualTopo(), 1, edges);
    v->setType(-1);
    for (const int part : {0, 1}) {
        SCOPED_TRACE(part);
        const auto extracted = geom3virtual_cast(v->extractPart(part, maps));
        const Geom& real = extracted->geomRealConstRef().geomReal();
        EXPECT_FALSE(real.isAssembly());
        EXPECT_EQ(real.getNumEdg(), 12);
        // The composite lies in part 0, which shows its 12 real edges as 11; part 1 keeps all 12,
        // renumbered from 0.
        EXPECT_EQ(extracted->getNumEdg(), part == 0 ? 11 : 12);
        EXPECT_EQ(extracted->isVirtual(1, 0), part == 0);
        EXPECT_EQ(extracted->getType(), 3);
        EXPECT_NEAR(g3vdVertex(*extracted, 0).x(), part == 0 ? 0.0 : 5.0, 1e-12);
    }
}

// Extraction makes its new object through the kernel's utilities.
class Geom3VirtualExtraction : public StandInKernelTest {};

TEST_F(Geom3VirtualExtraction, SubRepsAndEntitiesKeepTheTopology)
{
    const auto v = compositeBlock();
    std::shared_ptr<Geom3> sub;
    std::vector<int> faceMap, edgeMap, vtxMap;
    v->getSubReps({1}, sub, faceMap, edgeMap, vtxMap);
    const auto domain = geom3virtual_cast(std::shared_ptr<Geom>(sub));
    // Taking domain 1 drops nothing from the block, so the maps are identities and the real
    // geometry stays the very same object.
    EXPECT_EQ(faceMap, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(edgeMap.size(), 12u);
    EXPECT_EQ(vtxMap, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(domain->isVirtual(2, 2));
    EXPECT_EQ(domain->geomRealConstPtr(), v->geomRealConstPtr());

    std::vector<std::vector<int>> labels;
    const auto front = geom3virtual_cast(v->extractEntities(2, {2}, labels));
    EXPECT_EQ(front->getNumFac(), 1);
    EXPECT_TRUE(front->isVirtual(2, 0));
    EXPECT_EQ(front->getNumEdg(), 4);
    ASSERT_GE(labels.size(), 3u);
    // Face 2 has become face 0 of the extract, and labels[2] leads back: its entry 0 holds the old
    // index 2.
    EXPECT_EQ(labels[2], (std::vector<int>{2}));
    EXPECT_EQ(front->getType(), 2);
}

TEST(Geom3VirtualDerived, ScaleMakesANewObject)
{
    const auto v = compositeBlock();
    v->setType(3);
    const auto real = v->geomRealConstPtr();
    Array<double, 2> factor(3, 1), centre(3, 1);
    for (int i = 0; i < 3; ++i) {
        factor(i, 0) = 2;
        centre(i, 0) = 0;
    }
    const auto scaled = geom3virtual_cast(v->scale(factor, centre));
    EXPECT_NE(scaled, v);
    EXPECT_EQ(v->geomRealConstPtr(), real);
    // The source is read after the call to show that it did not move. Doubling about the origin
    // takes x of vertex 6 from 2 to 4.
    EXPECT_NEAR(g3vdVertex(*v, 6).x(), 2.0, 1e-12);
    EXPECT_NEAR(g3vdVertex(*scaled, 6).x(), 4.0, 1e-12);
    EXPECT_NEAR(g3vdVertex(*scaled, 6).z(), 2.0, 1e-12);
    EXPECT_EQ(scaled->getType(), 3);
    // The topology is copied, not shared: another object with equal texts in each dimension from 0
    // to 3.
    EXPECT_NE(scaled->virtualTopo(), v->virtualTopo());
    for (int d = 0; d <= 3; ++d)
        EXPECT_EQ(g3vdTexts(*scaled, d), g3vdTexts(*v, d)) << d;
    EXPECT_NEAR(scaled->getEdgePolygon(0, false)->getArcLength(), 4.0, 1e-12);
}

TEST(Geom3VirtualDerived, TransformReplacesTheRealGeometryOnly)
{
    const auto v = compositeBlock();
    // The duplicate shares v's real geometry, so it shows whether transform moves that object or
    // gives v a new one: its vertex 0 must stay at z = 0 while v's goes to 10.
    const auto shared = geom3virtual_cast(v->duplicateVirt());
    const auto real = v->geomRealConstPtr();
    const auto topology = v->virtualTopo();
    vngeom::Transform shift(3);
    shift.addTranslation(DVec3(0, 0, 10));
    vnbase::Prop opts, out;
    v->transform(shift, opts, out);
    EXPECT_NE(v->geomRealConstPtr(), real);
    EXPECT_EQ(v->virtualTopo(), topology);
    EXPECT_NEAR(g3vdVertex(*v, 0).z(), 10.0, 1e-12);
    EXPECT_EQ(shared->geomRealConstPtr(), real);
    EXPECT_NEAR(g3vdVertex(*shared, 0).z(), 0.0, 1e-12);
}

TEST(Geom3VirtualDerived, OrientBoundaryOverTheFullMeshGeometry)
{
    auto real = Tolvex3Part::fromTables(geom3virtualtesting::cutFrontBlockTables());
    // Turned before the virtual layer is laid on, so that v starts with sense -1 on face 1 and
    // orientBnd has something to correct.
    real->swapFacOrient(1);
    const auto v = virtualOver(real);
    geom3virtualtesting::presentAsBlock(*v->virtualTopo());
    EXPECT_EQ(v->getBndMfdSense(1), -1);
    vnbase::Prop opts;
    v->orientBnd(opts);
    Array<int, 2> upDown;
    v->getUpDownExt(upDown);
    for (int f = 0; f < v->getNumFac(); ++f)
        EXPECT_EQ(upDown(1, f), 1) << f;
    EXPECT_EQ(v->getNumFac(), 6);
}

}  // namespace
