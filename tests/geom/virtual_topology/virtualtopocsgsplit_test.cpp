/*
 * Exercises the single steps by which a VirtualTopo is adapted to a changed real geometry:
 * classifying real entities, splitting composites, and promoting or restoring ignored entries.
 * Each test writes entity lists as text together with a physics count, calls one step directly,
 * and compares the resulting lists. The physics, mesh-control, ignored order of a list decides
 * what type an entry has, so the counts passed to setEntityLists matter as much as the texts.
 */
#include "virtualentgeomtesting.h"
#include "virtualtopocsgtesting.h"
#include "virtualtopotesting.h"

#include "thrown.h"
#include "tqgeom/geomreal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::EntityType;
using vngeom::VirtualTopo;
using Types = std::map<int, EntityType>;
using Classes = std::vector<std::vector<int>>;

// Used with a physics count of 2: entries 0 and 1 are physics, entry 2 is mesh control, entries 3
// and 4 are ignored. Real edge 0 is held twice, by the physics entry 0 and the ignored entry 4.
const Texts zonedEdges = {"Real 0 ", "Comp 2 Real 1 1 Real 2 1 ", "Mesh 1 Real 3 1 ", "Igno Real 4 ", "Igno Real 0 "};

TEST(VirtualTopoCsgSplit, RealEntitiesClassifiedByTheZoneHoldingThem)
{
    // Edge 0 counts as Physics although an ignored entry holds it as well, so the stronger type
    // wins; edges 1 and 2 take the type of their composite.
    const Types zones = {{0, EntityType::Physics},
                         {1, EntityType::Physics},
                         {2, EntityType::Physics},
                         {3, EntityType::MeshControl},
                         {4, EntityType::Ignored}};
    struct Case {
        const char* label;
        int sdim;
        Classes classes;
        Types expected;
    };
    // In 3D a class lifts its members to the strongest type among them: {0, 4} makes edge 4
    // Physics, {3, 4} makes it MeshControl. Edges 5 and 6 have no entry anywhere and come out
    // Ignored, and an empty class does no harm.
    Types physicsPair = zones, meshPair = zones, unheld = zones;
    physicsPair[4] = EntityType::Physics;
    meshPair[4] = EntityType::MeshControl;
    unheld[5] = unheld[6] = EntityType::Ignored;
    const std::vector<Case> cases = {
        {"2D ignores classes", 2, {{0, 4}}, zones},
        {"physics and ignored", 3, {{0, 4}}, physicsPair},
        {"mesh control and ignored", 3, {{3, 4}}, meshPair},
        {"members without key", 3, {{5, 6}, {}}, unheld},
    };
    for (const Case& c : cases) {
        VirtualTopo topo(c.sdim);
        setEntityLists(topo, 1, zonedEdges, 2);
        Types types;
        topo.classifyRealEntities(1, c.classes, types);
        EXPECT_EQ(types, c.expected) << c.label;
    }

    VirtualTopo vertices(3);
    // There is no geometry behind this topology, so the real count, the list and the physics count
    // are set by hand before the real-to-virtual map is rebuilt from them.
    vertices.numReal = {3, 0, 0, 0};
    // The merged-away vertex 1 (edge 2) held again by an entry of its own.
    vertices.fullEnts[0] = {merV({real(0), real(1)}), real(2), real(1)};
    vertices.numPhysics[0] = 3;
    vertices.rebuildRealToVirt(0, true, false);
    Types types;
    EXPECT_EQ(refusal(thrownBy([&] { vertices.classifyRealEntities(0, {}, types); })),
              csgRefusal("Intersection with merged (removed) vertex."));

    VirtualTopo edges(3);
    // Edge 2 is merged into edge 0 in the opposite sense and also has an entry of its own, the
    // edge counterpart of the vertex case above.
    edges.fullEnts[1] = {merE({real(0), real(2)}, {1, -1}), real(1), real(2)};
    edges.numPhysics[1] = 3;
    edges.ents[1] = edges.fullEnts[1];
    types.clear();
    EXPECT_EQ(refusal(thrownBy([&] { edges.classifyRealEntities(1, {}, types); })),
              csgRefusal("Intersection with merged (removed) edge."));
}

TEST(VirtualTopoCsgSplit, CompositeDomainsSplitAlongSeparatingEdges)
{
    const auto squares = twoSquares();
    const auto adj = squares->getDomAdj();
    struct Case {
        const char* label;
        Texts domains;
        int physics;
        std::set<int> separating;
        Texts after;
        int physicsAfter;
    };
    // Edge 1 separates the two squares. Naming it as separating cuts the composite into domains 0
    // and 1; with an empty set the composite stays joined. The pieces keep the type of their
    // composite, so the physics count goes from 1 to 2 but stays 0 for the ignored one.
    const std::vector<Case> cases = {
        {"physics composite", {"Comp 2 Real 0 1 Real 1 1 "}, 1, {1}, {"Real 0 ", "Real 1 "}, 2},
        {"joined where nothing separates", {"Comp 2 Real 0 1 Real 1 1 "}, 1, {}, {"Comp 2 Real 0 1 Real 1 1 "}, 1},
        {"ignored composite", {"Igno Comp 2 Real 0 1 Real 1 1 "}, 0, {1}, {"Igno Real 0 ", "Igno Real 1 "}, 0},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*squares);
        setEntityLists(topo, 2, c.domains, c.physics);
        topo.splitComposites(2, c.separating, *adj);
        EXPECT_EQ(fullTexts(topo, 2), c.after) << c.label;
        EXPECT_EQ(topo.numPhysics[2], c.physicsAfter) << c.label;
    }
}

TEST(VirtualTopoCsgSplit, OnlyTrailingIgnoredEntriesPromoted)
{
    VirtualTopo topo(2);
    setEntityLists(topo, 1, zonedEdges, 2);
    // Indices 0 and 1 are physics already and index 2 is mesh control: the call must leave such
    // entries alone and must not set the modified flag.
    for (int index : {0, 1, 2}) {
        topo.promoteToPhysics(1, index);
        EXPECT_EQ(fullTexts(topo, 1), zonedEdges) << index;
    }
    EXPECT_FALSE(topo.modified);
    topo.promoteToPhysics(1, 4);
    // The entry moves from index 4 to index 2, the end of the physics range, pushing the
    // mesh-control and the other ignored entry back by one. Its copy at index 0 does not prevent
    // this.
    EXPECT_EQ(fullTexts(topo, 1),
              (Texts{"Real 0 ", "Comp 2 Real 1 1 Real 2 1 ", "Real 0 ", "Mesh 1 Real 3 1 ", "Igno Real 4 "}));
    EXPECT_EQ(topo.numPhysics[1], 3);
    // Three physics entries and one mesh-control entry; ignored ones are not counted.
    EXPECT_EQ(topo.getNumMeshEnt(1), 4);
    EXPECT_TRUE(topo.modified);
}

TEST(VirtualTopoCsgSplit, IgnoredVertexRestoredWhereTheResultNeedsIt)
{
    const auto part = rectangle();
    GeomRealCopyWrapper holder(*part);
    std::vector<int> newVertices, newEdges;
    // Cutting edge 0 at its middle adds vertex 4 and edge 4, so the copy has five of each. The
    // reference taken next points into the copy held by holder, which must outlive it.
    holder.ensureCopy().partitionEdgeFromParamReal(0, {0.5}, true, newVertices, newEdges);
    const Geom& cut = holder.getCopy()->geomReal();
    const auto adj = cut.getDomAdj();
    const Texts vertices = {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "};
    Types edgeTypes;
    for (int e = 0; e < 5; ++e)
        edgeTypes[e] = EntityType::Physics;
    struct Case {
        const char* label;
        Texts edges;
        int edgePhysics;
        Texts verticesAfter;
        Texts edgesAfter;
    };
    // Vertex 4 lies between real edges 0 and 4. As two virtual edges they need it as an end point,
    // so it turns physics; joined in one composite they run through it and it stays ignored.
    const std::vector<Case> cases = {
        {"between two virtual edges", {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}, 5,
         {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}},
        {"inside one composite", {"Comp 2 Real 0 1 Real 4 1 ", "Real 1 ", "Real 2 ", "Real 3 "}, 4, vertices,
         {"Comp 2 Real 0 1 Real 4 1 ", "Real 1 ", "Real 2 ", "Real 3 "}},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(cut);
        setEntityLists(topo, 0, vertices, 4);
        setEntityLists(topo, 1, c.edges, c.edgePhysics);
        topo.restoreRemovedVertices(*adj, edgVtxOf(cut), edgeTypes, {}, {});
        EXPECT_EQ(fullTexts(topo, 0), c.verticesAfter) << c.label;
        EXPECT_EQ(fullTexts(topo, 1), c.edgesAfter) << c.label;
    }
}

TEST(VirtualTopoCsgSplit, IgnoredEdgeSplitWhereItsDomainsChange)
{
    const auto squares = twoSquares();
    const auto adj = squares->getDomAdj();
    // Edges 0 (vertex 0 to 1) and 4 (vertex 1 to 2) run along the bottoms of domains 0 and 1.
    const Texts edges = {"Real 1 ", "Real 2 ", "Real 3 ", "Real 5 ", "Real 6 ", "Igno Comp 2 Real 0 1 Real 4 1 "};
    struct Case {
        const char* label;
        Texts domains;
        Texts after;
    };
    // With two virtual domains, edges 0 and 4 border different ones and the ignored composite
    // falls into two ignored edges. With the domains joined both pieces border the same one, and
    // the list is unchanged.
    const std::vector<Case> cases = {
        {"two domains", {"Real 0 ", "Real 1 "},
         {"Real 1 ", "Real 2 ", "Real 3 ", "Real 5 ", "Real 6 ", "Igno Real 0 ", "Igno Real 4 "}},
        {"one composite domain", {"Comp 2 Real 0 1 Real 1 1 "}, edges},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*squares);
        setEntityLists(topo, 1, edges, 5);
        setEntityLists(topo, 2, c.domains, static_cast<int>(c.domains.size()));
        topo.splitIgnoredEdges(*adj, edgVtxOf(*squares), {}, {}, {});
        EXPECT_EQ(fullTexts(topo, 1), c.after) << c.label;
    }
}

TEST(VirtualTopoCsgSplit, EdgeOfThreePhysicsFacesPromoted)
{
    const auto part = finBlock();
    const auto adj = part->getDomAdj();
    std::map<int, EntityType> faceTypes;
    for (int f = 0; f < 7; ++f)
        faceTypes[f] = EntityType::Physics;
    Texts edges;
    // Edge 0 is left out here because each case appends its own entry for it after the 14 physics
    // edges.
    for (int e = 1; e < 15; ++e)
        edges.push_back("Real " + std::to_string(e) + " ");
    // Faces 0 and 2 are joined across edge 0, which is possible only as long as that edge is not
    // physics.
    const Texts faces = {"Comp 2 Real 0 1 Real 2 1 ", "Real 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 "};
    struct Case {
        const char* label;
        std::string edge0;
        int edgePhysics;
        Texts edgesAfter;
    };
    Texts promoted = edges;
    promoted.push_back("Real 0 ");
    Texts kept = edges;
    kept.push_back("Mesh 1 Real 0 1 ");
    const std::vector<Case> cases = {
        {"ignored entry", "Igno Real 0 ", 14, promoted},
        {"mesh-control entry", "Mesh 1 Real 0 1 ", 14, kept},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*part);
        Texts list = edges;
        list.push_back(c.edge0);
        setEntityLists(topo, 1, list, c.edgePhysics);
        setEntityLists(topo, 2, faces, 6);
        std::map<int, EntityType> edgeTypes;
        topo.classifyRealEntities(1, {}, edgeTypes);
        // The step needs the edge types from the classification just before and updates them: edge
        // 0 ends as Physics in both cases, even where its mesh-control entry stays in place.
        topo.promoteMeshControlEdges(*adj, faceTypes, edgeTypes);
        EXPECT_EQ(fullTexts(topo, 1), c.edgesAfter) << c.label;
        EXPECT_EQ(edgeTypes.at(0), EntityType::Physics) << c.label;
        // The face composite is split at the promoted edge: face 0 keeps slot 0 and face 2 is
        // appended.
        EXPECT_EQ(fullTexts(topo, 2), (Texts{"Real 0 ", "Real 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Real 2 "}))
            << c.label;
    }

    // Two physics faces at the edge leave it where it is.
    VirtualTopo topo = topoOf(*part);
    Texts list = edges;
    list.push_back("Igno Real 0 ");
    setEntityLists(topo, 1, list, 14);
    setEntityLists(topo, 2, faces, 6);
    std::map<int, EntityType> edgeTypes;
    // Turning face 6 to Ignored takes away the third physics face at edge 0, so neither the edge
    // list nor the face composite changes.
    faceTypes[6] = EntityType::Ignored;
    topo.promoteMeshControlEdges(*adj, faceTypes, edgeTypes);
    EXPECT_EQ(fullTexts(topo, 1), list);
    EXPECT_EQ(fullTexts(topo, 2), faces);
}

}  // namespace
