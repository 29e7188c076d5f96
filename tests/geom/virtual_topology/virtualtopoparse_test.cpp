/*
 * Checks how a property list is turned into an operation selection: flag lists per entity, index
 * lists, tolerances and the errors for bad input. A fixture holds the same part twice, with and
 * without one extra mesh-control edge, and parses against both adjacencies, so that a selection
 * touching the control edge can be told from a harmless one. Refusals are compared by message and
 * by the entity number in it, which counts from 1 while the input counts from 0. The last tests
 * call the helpers that judge a single edge and that carry a selection over to new indices.
 */
#include "virtualentgeomtesting.h"

#include "thrown.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::VirtualOpSelection;
using vngeom::VirtualTopo;
using Ints = std::vector<int>;

// A topology over mesh, whose last edge is a mesh-control edge, parsed against the adjacency of
// mesh and of the part without that edge.
struct ParseFixture {
    std::shared_ptr<Geom> mesh;
    std::shared_ptr<Geom> virt;
    VirtualTopo topo;

    using Maker = std::function<std::shared_ptr<Geom>(const tqtolvexgeom::PartTables&)>;

    ParseFixture(tqtolvexgeom::PartTables tables, const Maker& make, const tqtolvexgeom::PartTables::Edge& control)
    {
        // Has to be built before the control edge is added, since this is the part without it.
        virt = make(tables);
        tables.edges.push_back(control);
        mesh = make(tables);
        topo.initFromReal(*mesh);
        // Takes the control edge out of the physics count. This works because it was appended
        // last, so the physics edges remain a leading run of the list.
        --topo.numPhysics[1];
    }

    VirtualOpSelection parse(const vnbase::Prop& prop) const
    {
        VirtualOpSelection sel;
        // The mesh adjacency comes first and the one without the control edge second; swapping
        // them would turn the control edge into a missing one.
        topo.parseOperation(prop, *mesh->getDomAdj(), *virt->getDomAdj(), sel);
        return sel;
    }

    vnbase::Exception refusal(const vnbase::Prop& prop) const
    {
        return thrownBy([&] { parse(prop); });
    }
};

// The rectangle with the diagonal from vertex 1 to vertex 3 inside its domain.
ParseFixture planar()
{
    const auto make = [](const tqtolvexgeom::PartTables& t) -> std::shared_ptr<Geom> {
        return Tolvex2Part::fromTables(t);
    };
    tqtolvexgeom::PartTables t = rectangleWithDiagonal();
    const tqtolvexgeom::PartTables::Edge diagonal = t.edges.back();
    t.edges.pop_back();
    return ParseFixture(t, make, diagonal);
}

// The unit block with an edge from vertex 0 to vertex 2 inside its bottom face.
ParseFixture solid()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const auto make = [](const tqtolvexgeom::PartTables& tables) -> std::shared_ptr<Geom> {
        tqtolvexgeom::PartTables withFace = tables;
        // The fixture calls this twice, first with the plain 12 edges and then with 13. Only in
        // the second call does edge 12 exist and may face 0 refer to it.
        if (withFace.edges.size() > 12)
            withFace.faces[0].edges.emplace_back(12, 2);
        return Tolvex3Part::fromTables(withFace);
    };
    tqtolvexgeom::PartTables::Edge diagonal;
    diagonal.start = 0;
    diagonal.end = 2;
    return ParseFixture(t, make, diagonal);
}

template <typename T>
vnbase::Prop propOf(const std::string& key, const T& value)
{
    vnbase::Prop p;
    p.set(key, value);
    return p;
}

struct Refusal {
    std::string key;
    Ints value;
    std::string message;
    // Empty when the message is expected to carry no parameter at all.
    std::string param;
    std::string paramValue;
};

void expectRefusals(const ParseFixture& f, const std::vector<Refusal>& cases)
{
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.key);
        const vnbase::Exception e = f.refusal(propOf(c.key, c.value));
        EXPECT_EQ(e.getMessage(0), c.message);
        if (c.param.empty()) {
            EXPECT_EQ(e.nParams(0), 0);
            continue;
        }
        ASSERT_EQ(e.nParams(0), 1);
        EXPECT_EQ(e.getParamFirst(0, 0), c.param);
        EXPECT_EQ(e.getParamSecond(0, 0), c.paramValue);
    }
}

const std::string meshControl =
    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities";

TEST(VirtualTopoParse, EmptySelectionIsSizedByTheMeshCounts)
{
    const ParseFixture f = planar();
    const VirtualOpSelection sel = f.parse({});
    // The lists cover the mesh entities: five edges, although the part without the control edge
    // has four. The face lists stay empty in 2D, while the block below gets six faces and 13
    // edges.
    EXPECT_EQ(sel.ignoVtx, Ints(4, 0));
    EXPECT_EQ(sel.ignoEdg, Ints(5, 0));
    EXPECT_EQ(sel.collEdg, Ints(5, 0));
    EXPECT_EQ(sel.compEdg, Ints(5, 0));
    EXPECT_EQ(sel.compDom, Ints(1, 0));
    EXPECT_TRUE(sel.compFac.empty());
    EXPECT_TRUE(sel.ignoFac.empty());
    for (bool flag : {sel.hasIgnoVtx, sel.hasIgnoEdg, sel.hasIgnoFac, sel.hasCollEdg, sel.hasCompEdg, sel.hasCompFac,
                      sel.hasCompDom, sel.hasCollFac, sel.hasCollFacRegions, sel.ignoreAdjacent, sel.ignoreMerged,
                      sel.keepForMesh})
        EXPECT_FALSE(flag);
    EXPECT_EQ(sel.keepVtx, -1);
    EXPECT_EQ(sel.removeVtx, -1);

    const VirtualOpSelection solidSel = solid().parse({});
    EXPECT_EQ(solidSel.compFac, Ints(6, 0));
    EXPECT_EQ(solidSel.ignoFac, Ints(6, 0));
    EXPECT_EQ(solidSel.ignoEdg, Ints(13, 0));
    EXPECT_EQ(solidSel.ignoVtx, Ints(8, 0));
}

TEST(VirtualTopoParse, IndexRefusals)
{
    // Ignoring is limited to the four physics edges, so index 4, the control edge, is already out
    // of range and reported as 5. Composing and collapsing count the control edge in and refuse
    // from index 5 on. Of several bad indices the first is named: {0, 7, 9} reports 8.
    expectRefusals(planar(), {
                                 {"ignoedg", {4}, "Edge_index_is_not_valid", "Edge", "5"},
                                 {"ignoedg", {-1}, "Edge_index_is_not_valid", "Edge", "0"},
                                 {"ignoedg", {0, 7, 9}, "Edge_index_is_not_valid", "Edge", "8"},
                                 {"compedg", {5}, "Edge_index_is_not_valid", "Edge", "6"},
                                 {"colledg", {5}, "Edge_index_is_not_valid", "Edge", "6"},
                                 {"ignovtx", {4}, "Vertex_index_is_not_valid", "Vertex", "5"},
                                 {"compdom", {1}, "Domain_index_not_valid", "Domain", "2"},
                                 {"compdom", {-1}, "Domain_index_not_valid", "Domain", "0"},
                             });
    // A merge needs exactly two vertices, the kept one and the removed one, and they must differ.
    // An index out of range is reported for either place.
    expectRefusals(solid(), {
                                {"compfac", {6}, "Face_index_not_valid", "Face", "7"},
                                {"ignofac", {6}, "Face_index_is_not_valid", "Face", "7"},
                                {"ignofac", {-1}, "Face_index_is_not_valid", "Face", "0"},
                                {"mergvtx", {4, 4}, "Vertex_is_selected_to_be_both_kept_and_removed", "", ""},
                                {"mergvtx", {4}, "Invalid_property_value", "Property_name", "mergvtx"},
                                {"mergvtx", {1, 2, 3}, "Invalid_property_value", "Property_name", "mergvtx"},
                                {"mergvtx", {8, 4}, "Vertex_index_is_not_valid", "Vertex", "9"},
                                {"mergvtx", {4, -1}, "Vertex_index_is_not_valid", "Vertex", "0"},
                            });
}

TEST(VirtualTopoParse, MeshControlRefusals)
{
    ParseFixture f = planar();
    f.topo.geomToMeshGeom.resize(3);
    // Makes physics edge 2 stand for two mesh edges, which is a second way, besides touching the
    // control edge, to be bound to mesh control.
    f.topo.geomToMeshGeom[1][2] = {2, 4};
    // The offenders are gathered into one message, ascending and without repeats: {3, 0, 1, 3}
    // gives "2,4" for vertices 1 and 3, the ends of the diagonal. Collapsing is judged more
    // strictly than ignoring, as edge 0 is refused for the former and passes for the latter.
    expectRefusals(f, {
                          {"ignovtx", {3, 0, 1, 3}, meshControl, "Point", "2,4"},
                          {"ignoedg", {2, 0}, meshControl, "Edge", "3"},
                          {"colledg", {2, 0}, meshControl, "Edge", "1,3"},
                          {"colledg", {4}, meshControl, "Edge", "5"},
                      });
    // Keeping for the mesh lifts the refusal for ignored vertices and edges, because the entities
    // selected here are the same that were refused above.
    vnbase::Prop lifted;
    lifted.set("keepformesh", 1);
    lifted.set("ignovtx", Ints{1, 3});
    lifted.set("ignoedg", Ints{2});
    const VirtualOpSelection sel = f.parse(lifted);
    EXPECT_TRUE(sel.keepForMesh);
    EXPECT_EQ(sel.ignoVtx, (Ints{0, 1, 0, 1}));
    EXPECT_EQ(sel.ignoEdg, (Ints{0, 0, 1, 0, 0}));
    EXPECT_TRUE(sel.hasIgnoVtx && sel.hasIgnoEdg);
    // The lift does not reach collapsing: edge 0 is still refused, even with the flag set.
    lifted.set("colledg", Ints{0});
    EXPECT_EQ(f.refusal(lifted).getParamSecond(0, 0), "1");

    ParseFixture s = solid();
    s.topo.geomToMeshGeom.resize(4);
    s.topo.geomToMeshGeom[2][1] = {1, 6};
    // Face 1 stands for mesh faces 1 and 6 and is named alone, face 3 being free. In the merge,
    // vertex 0 is the one to be removed and is an end of the control edge.
    expectRefusals(s, {
                          {"ignofac", {1, 3}, meshControl, "Face", "2"},
                          {"ignovtx", {0, 2, 5}, meshControl, "Point", "1,3"},
                          {"mergvtx", {4, 0}, meshControl, "Point", "1"},
                      });
    vnbase::Prop faces = propOf("ignofac", Ints{1});
    faces.set("keepformesh", 1);
    EXPECT_EQ(s.parse(faces).ignoFac, (Ints{0, 1, 0, 0, 0, 0}));
}

TEST(VirtualTopoParse, AcceptedKeys)
{
    ParseFixture s = solid();
    const VirtualOpSelection merge = s.parse(propOf("mergvtx", Ints{4, 7}));
    EXPECT_EQ(merge.keepVtx, 4);
    EXPECT_EQ(merge.removeVtx, 7);
    // A merge announces a collapse without naming an edge: the flag is set while the edge list
    // stays zero. Code reading the list must therefore look at the vertex pair as well.
    EXPECT_TRUE(merge.hasCollEdg);
    EXPECT_EQ(merge.collEdg, Ints(13, 0));
    // The same two vertices as in the refused merge, the other way round. Vertex 0 may touch the
    // control edge as long as it is the one that stays.
    const VirtualOpSelection kept = s.parse(propOf("mergvtx", Ints{0, 4}));
    EXPECT_EQ(kept.keepVtx, 0);

    // Each of these two keys needs its tolerance beside it and is refused when given alone.
    EXPECT_EQ(s.refusal(propOf("collfac", Ints{1})).getMessage(0), "Property_not_given");
    EXPECT_EQ(s.refusal(propOf("collfacregions", Ints{1})).getMessage(0), "Property_not_given");
    vnbase::Prop faces;
    // Face 9, edge 20 and edge -4 do not exist in the block, yet they are taken over as given.
    // These index lists get no range check here, unlike the keys that become flag lists.
    faces.set("collfac", Ints{1, 9});
    faces.set("collfactovtxtol", 0.25);
    faces.set("collfacregions", Ints{3});
    faces.set("collfacnarrowtol", 0.5);
    faces.set("mergedgkeep", Ints{20});
    faces.set("mergedgremove", Ints{-4});
    faces.set("compfac", Ints{0, 5, 5});
    faces.set("compdom", Ints{0});
    faces.set("compedg", Ints{12});
    faces.set("ignoadj", 1);
    faces.set("ignomerged", 1);
    const VirtualOpSelection sel = s.parse(faces);
    EXPECT_TRUE(sel.hasCollFac && sel.hasCollFacRegions && sel.hasCompFac && sel.hasCompDom && sel.hasCompEdg);
    EXPECT_EQ(sel.collFac, (Ints{1, 9}));
    EXPECT_EQ(sel.collFacToVtxTol, 0.25);
    EXPECT_EQ(sel.collFacRegions, Ints{3});
    EXPECT_EQ(sel.collFacNarrowTol, 0.5);
    EXPECT_EQ(sel.mergEdgKeep, Ints{20});
    EXPECT_EQ(sel.mergEdgRemove, Ints{-4});
    // Faces 0 and 5 are flagged; the repeated 5 has no further effect.
    EXPECT_EQ(sel.compFac, (Ints{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(sel.compEdg[12], 1);
    EXPECT_TRUE(sel.ignoreAdjacent && sel.ignoreMerged);
    // The switch is set by 1, as above, but not by 2.
    EXPECT_FALSE(s.parse(propOf("ignoadj", 2)).ignoreAdjacent);

    // The 3D keys are not read in 2D.
    vnbase::Prop planarKeys;
    // Index 99 would be out of range for the face flags, so a parse that read these keys would
    // throw instead of returning.
    for (const char* key : {"compfac", "ignofac", "collfac", "collfacregions", "mergedgkeep", "mergedgremove"})
        planarKeys.set(key, Ints{99});
    const VirtualOpSelection flat = planar().parse(planarKeys);
    EXPECT_FALSE(flat.hasCollFac || flat.hasCollFacRegions || flat.hasCompFac || flat.hasIgnoFac);
    EXPECT_TRUE(flat.compFac.empty() && flat.collFac.empty() && flat.mergEdgKeep.empty());
}

TEST(VirtualTopoParse, EdgeFreeOfMeshControl)
{
    VirtualTopo topo(3);
    // Builds a neighbour list of n faces; their indices and signs just need to be valid values.
    const auto faces = [](int n) {
        vngeom::DomAdj::AdjList list;
        for (int k = 0; k < n; ++k)
            list.push_back({k, 1});
        return list;
    };
    // Three faces meet at the edge in the mesh geometry but two in the virtual one, so the third
    // comes from mesh control. Equal counts leave the edge free.
    EXPECT_FALSE(topo.isEdgeFreeOfMeshControl(2, faces(3), faces(2)));
    EXPECT_TRUE(topo.isEdgeFreeOfMeshControl(2, faces(3), faces(3)));
    EXPECT_TRUE(topo.isEdgeFreeOfMeshControl(2, faces(2), faces(2)));
    topo.geomToMeshGeom[1][2] = {2, 7};
    // The counts agree again, but edge 2 now stands for mesh edges 2 and 7, which is enough to
    // bind it. Edge 1 has no such entry and stays free.
    EXPECT_FALSE(topo.isEdgeFreeOfMeshControl(2, faces(3), faces(3)));
    EXPECT_TRUE(topo.isEdgeFreeOfMeshControl(1, faces(3), faces(3)));
}

TEST(VirtualTopoParse, SelectionRemapping)
{
    VirtualOpSelection sel;
    sel.collEdg = {0, 1, 0, 0, 0, 1};
    sel.compEdg = {1, 0, 0, 1, 0, 1};
    sel.compFac = {0, 1, 1};
    // Place i of the map holds the new index of old edge i. For compEdg, old edge 0 goes to 3 and
    // old edge 3 to 2, while the flag of old edge 5 is dropped because it maps to -1. The second
    // argument is the length of the new lists.
    sel.remapSelection({3, 0, 1, 2, 4, -1}, 6);
    EXPECT_EQ(sel.collEdg, (Ints{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sel.compEdg, (Ints{0, 0, 1, 1, 0, 0}));
    sel.remapFaceSelection({-1, 1, 0}, 2);
    EXPECT_EQ(sel.compFac, (Ints{1, 1}));

    sel.ignoEdg = {0, 0, 1};
    sel.ignoVtx = {0, 0};
    sel.hasIgnoVtx = true;
    // The flags are worked out again from the lists in both directions: one is raised by the
    // single marked edge, the other, set just before, is taken back because no vertex is marked.
    sel.updateHasIgnoEdg();
    sel.updateHasIgnoVtx();
    EXPECT_TRUE(sel.hasIgnoEdg);
    EXPECT_FALSE(sel.hasIgnoVtx);
}

}  // namespace
