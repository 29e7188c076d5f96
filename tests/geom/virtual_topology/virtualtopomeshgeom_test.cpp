/*
 * Checks how a topology moves between its full entity lists and the shorter physics lists when a
 * vertex is kept for meshing alone. The tests take a topology over a small part, alter its lists
 * or flags by hand, run a build, update or conversion step and compare lists, maps and counts with
 * literal values. A fake geometry supplies the adjacency that an update asks for and counts the
 * requests. Later steps of a test start from the state the earlier ones left, so their order
 * matters.
 */
#include "virtualtopotesting.h"

#include "../base/fakegeom.h"
#include "thrown.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/initializegeom.h"
#include "virtualentgeomtesting.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Ints = std::vector<int>;
using Map = std::map<int, std::vector<int>>;

// A virtual geometry whose adjacency is a given one: the full mesh geometry of the topology.
class FullMeshFake : public FakeVirtual2 {
public:
    // Handed out whatever the request's argument is. It stays null in the test that expects no
    // request.
    std::shared_ptr<vngeom::DomAdj> fullAdj;
    // Mutable because the counting happens inside a const override.
    mutable int adjRequests = 0;

    std::shared_ptr<vngeom::DomAdj> getDomAdjPartial(const std::vector<std::vector<int>>&) const override
    {
        ++adjRequests;
        return fullAdj;
    }
};

// The rectangle with its vertex 3 kept for the mesh only: edges 2 and 3 joined through it. The
// full lists keep the real order, so the rectangle's adjacency is the full mesh geometry's.
VirtualTopo rectangleWithMeshVertex(const Geom& rect)
{
    VirtualTopo topo = topoOf(rect);
    Ints vtxFlags(4, 0), edgeMap, vtxMap;
    VirtualTopo::Groups chains;
    // The ones at places 2 and 3 select the edges to join, while no vertex is flagged. The three
    // output arguments are needed for the call but not looked at.
    topo.compositeEdg(*rect.getDomAdj(), *rect.getDomAdj(), {0, 0, 1, 1}, vtxFlags, edgeMap, vtxMap, chains, true);
    return topo;
}

Map geomToMeshOf(const VirtualTopo& topo, int d)
{
    // The seeded entry must vanish: the tests compare with exact maps, so a query that merely
    // added its pairs would leave 99 behind and fail.
    Map out{{99, {99}}};
    topo.getGeomToMeshGeom(d, out);
    return out;
}

TEST(VirtualTopoMeshGeometry, WithoutMeshControlOnlyTheFullListsAreCopied)
{
    const auto rect = rectangle();
    VirtualTopo topo = topoOf(*rect);
    FullMeshFake geom;
    // Shortens the current edge list to three, which gives the update something to restore from
    // the full list of four.
    topo.ents[1].pop_back();
    topo.updateMeshGeometry(geom);
    EXPECT_EQ(geom.adjRequests, 0);
    EXPECT_EQ(textsOf(topo.ents[1]), fullTexts(topo, 1));
    EXPECT_EQ(topo.realToVirt[1].at(3), 3);
    EXPECT_FALSE(topo.meshGeometryDiffers());
    EXPECT_FALSE(topo.isMeshGeometryOutdated());
    // A topology that never built a mesh geometry has no maps, whatever the dimension.
    EXPECT_TRUE(geomToMeshOf(topo, 1).empty());
    EXPECT_TRUE(geomToMeshOf(topo, 5).empty());

    // Asking consumes the flag: the first question answers yes and clears it, so the second one
    // answers no.
    topo.modified = true;
    EXPECT_TRUE(topo.isMeshGeometryOutdated());
    EXPECT_FALSE(topo.modified);
    EXPECT_FALSE(topo.isMeshGeometryOutdated());
}

TEST(VirtualTopoMeshGeometry, MeshControlVertexJoinsItsEdgesInThePhysicsGeometry)
{
    const auto rect = rectangle();
    VirtualTopo topo = rectangleWithMeshVertex(*rect);
    // At this point the join shows in the counts alone: the full edge list still has four entries,
    // while numPhysics already says three edges.
    ASSERT_EQ(fullTexts(topo, 0), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Mesh 1 Real 3 1 "}));
    ASSERT_EQ(fullTexts(topo, 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));
    ASSERT_EQ(topo.numPhysics, (Ints{3, 3, 1}));
    FullMeshFake geom;
    geom.fullAdj = rect->getDomAdj();

    topo.updateMeshGeometry(geom);
    EXPECT_EQ(textsOf(topo.ents[0]), (Texts{"Real 0 ", "Real 1 ", "Real 2 "}));
    EXPECT_EQ(textsOf(topo.ents[1]), (Texts{"Real 0 ", "Real 1 ", "Comp 2 Real 2 1 Real 3 1 "}));
    EXPECT_EQ(topo.getNumEnt(2), 1);
    // Physics edge 2 stands for mesh edges 2 and 3. Edges 0 and 1 correspond one to one and
    // therefore get no entry.
    EXPECT_EQ(geomToMeshOf(topo, 1), (Map{{2, {2, 3}}}));
    EXPECT_TRUE(geomToMeshOf(topo, 2).empty());
    Map full;
    topo.getMapToFullMesh(1, full);
    EXPECT_EQ(full, (Map{{2, {2, 3}}}));
    // Both joined real edges lead to current edge 2, whereas vertex 3 has no place in the physics
    // list and gives -1.
    EXPECT_EQ(topo.realToVirt[1], (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}, {3, 2}}));
    EXPECT_EQ(topo.getVirtualEntIx(0, 3), -1);
    EXPECT_TRUE(topo.meshGeometryDiffers());
    // Outdated while the mesh-control vertex exists, modified or not.
    EXPECT_TRUE(topo.isMeshGeometryOutdated());
    EXPECT_TRUE(topo.isMeshGeometryOutdated());

    // Once maps exist a dimension outside 0 to 2 is refused, unlike before the first build, when 5
    // simply gave an empty map.
    for (int d : {-1, 3, 5}) {
        const vnbase::Exception e = thrownBy([&] { geomToMeshOf(topo, d); });
        EXPECT_EQ(e.getMessage(0), "Unsupported_dimension") << d;
    }

    // Keeping the vertex keeps both edge pieces; the maps stay those of the physics build.
    topo.buildMeshGeometry({{3}, {}}, false, geom);
    EXPECT_EQ(textsOf(topo.ents[0]), fullTexts(topo, 0));
    EXPECT_EQ(textsOf(topo.ents[1]), fullTexts(topo, 1));
    EXPECT_EQ(geomToMeshOf(topo, 1), (Map{{2, {2, 3}}}));
    EXPECT_FALSE(topo.meshGeometryDiffers());

    // The update joins the edges again, so that the reset has a joined state to undo.
    topo.updateMeshGeometry(geom);
    topo.resetMeshGeometry();
    EXPECT_EQ(textsOf(topo.ents[0]), fullTexts(topo, 0));
    EXPECT_EQ(topo.realToVirt[0].at(3), 3);
    EXPECT_EQ(topo.realToVirt[1].at(3), 3);
}

TEST(VirtualTopoMeshGeometry, FullMeshMapJoinsTheEntitiesAcrossIgnoredLowerOnes)
{
    const auto rect = rectangle();
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    struct Case {
        std::string name;
        const Geom* geom;
        int ignoredVertex;
        int currentEdges;
        Map expected;  // empty: refused
    };
    // With vertex 3 ignored, edges 2 and 3 fall into one component, giving {0}, {1} and {2,3}.
    // Three components fit three current edges but not one, and a vertex where three edges meet
    // cannot be passed through at all.
    const std::vector<Case> cases{
        {"two edges at the vertex", rect.get(), 3, 3, Map{{0, {0}}, {1, {1}}, {2, {2, 3}}}},
        {"components not the current edges", rect.get(), 3, 1, {}},
        {"three edges at the vertex", diagonal.get(), 1, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTopo topo = topoOf(*c.geom);
        topo.ents[0][static_cast<std::size_t>(c.ignoredVertex)] = std::make_shared<vngeom::IgnoEnt>();
        topo.ents[1].resize(static_cast<std::size_t>(c.currentEdges));
        // Agrees with none of the cases on purpose: the accepted one has three components and
        // three current edges, so this count is not what they are measured against.
        topo.numPhysics[1] = 2;
        if (c.expected.empty()) {
            const vnbase::Exception e = thrownBy([&] { topo.buildFullMeshMap(1, *c.geom->getDomAdj()); });
            EXPECT_EQ(e.getMessage(0), "Internal_geometry_error"); 
            continue;
        }
        topo.buildFullMeshMap(1, *c.geom->getDomAdj());
        Map out;
        topo.getMapToFullMesh(1, out);
        EXPECT_EQ(out, c.expected); 
        // One slot for each dimension from 0 to 2, although a map was asked for edges alone.
        EXPECT_EQ(topo.fullMeshMap.size(), 3u); 
    }
}

TEST(VirtualTopoMeshGeometry, RealEntityCountsFollowTheRealGeometry)
{
    const auto rect = rectangle();
    VirtualTopo topo = topoOf(*rect);
    topo.setRealEntityCounts(*Tolvex2Part::fromTables(rectangleWithDiagonal()));
    EXPECT_EQ(topo.numReal, (Ints{4, 5, 1}));
}

TEST(VirtualTopoMeshGeometry, OldSolidRecordsRebuildTheirCollapsedSets)
{
    vngeom::initializeGeom();
    Geom3Virtual geom;
    geom.initVirtual(block());
    VirtualTopo& topo = *geom.virtualTopo();
    // Face 5 of the block left no entry behind, as a face collapsed in a record of version 0.
    topo.fullEnts[2].pop_back();
    topo.numPhysics[2] = 5;
    // A stale value that the conversion has to replace, not extend.
    topo.collapsed[0] = {99};
    topo.version = 0;
    topo.convertLegacyFaces(geom);
    EXPECT_EQ(topo.getNumEnt(2), 5);
    EXPECT_EQ(topo.collapsed[1], (std::set<int>{5}));
    EXPECT_TRUE(topo.collapsed[2].empty());
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgeFaces;
    geom3_cast(geom.geomRealConstRef().geomReal()).getEdgFac(edgeFaces);
    std::set<int> edgesOfFace5;
    for (std::size_t e = 0; e < edgeFaces.size(); ++e)
        for (const auto& [face, sign] : edgeFaces[e])
            if (face == 5)
                edgesOfFace5.insert(static_cast<int>(e));
    // Guards the next comparison, which would prove little if both sets were empty.
    EXPECT_EQ(edgesOfFace5.size(), 4u);
    EXPECT_EQ(topo.collapsed[0], edgesOfFace5);

    // A newer record keeps its sets.
    topo.version = 5;
    // Face 5 still has no entry, so a rebuild would put 5 back; the set staying empty shows that
    // version 5 skips it.
    topo.collapsed[1].clear();
    topo.convertLegacyFaces(geom);
    EXPECT_TRUE(topo.collapsed[1].empty());
}

}  // namespace
