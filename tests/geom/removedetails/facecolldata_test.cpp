#include "tqgeom/virtcollapsefactopo.h"

#include "collapsetesting.h"
#include "thrown.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using collapsetesting::Collapsible;
using collapsetesting::DVec3;
using collapsetesting::SheetFace;
using vngeom::FaceCollData;
using vngeom::FaceCollDataAnnulus;
using vngeom::FaceCollDataOneEdgeComp;

struct FcdRun {
    std::set<int> kept = {};
    std::set<int> removed = {};
    bool oneLoopOnly = false;
    bool report = true;
};

FaceCollData::Records fcdClassify(const Collapsible& c, const std::vector<int>& faces, const FcdRun& run = {})
{
    std::vector<std::set<int>> faceEdges;
    for (int f : faces) faceEdges.push_back(c.faceEdges(f));
    FaceCollData::Records out;
    FaceCollData::classifyFaces(faces, run.kept, run.removed, faceEdges, *c.geom, c.geom->virtualTopoConstRef(),
                                *c.adj, *c.fullAdj, run.oneLoopOnly, run.report, out);
    return out;
}

void fcdExpectRefusal(const vnbase::Exception& e, const std::string& key, const std::string& faces)
{
    ASSERT_EQ(e.getDepth(), 1) << key;
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "virtcollapsefactopo");
    ASSERT_EQ(e.nParams(0), 1) << key;
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    EXPECT_EQ(e.getParamSecond(0, 0), faces);
}

// Outer square 0 .. 3 of side 4 and, inside, the points 4 .. 7 of a square hole from (1, dy)
// to (3, 2 + dy); the square is centred for dy = 1.
std::vector<std::pair<double, double>> fcdRingPoints(double dy)
{
    return {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, dy}, {1, 2 + dy}, {3, 2 + dy}, {3, dy}};
}

const std::vector<std::vector<int>> fcdRingLoops = {{0, 1, 2, 3}, {4, 5, 6, 7}};
const std::set<int> fcdOuterEdges = {0, 1, 2, 3};
const std::set<int> fcdInnerEdges = {4, 5, 6, 7};

// A copy of the one record, which must be a ring.
FaceCollDataAnnulus fcdAnnulus(const FaceCollData::Records& out)
{
    EXPECT_EQ(out.size(), 1u);
    const auto* ring = out.empty() ? nullptr : dynamic_cast<const FaceCollDataAnnulus*>(out[0].get());
    EXPECT_NE(ring, nullptr);
    return ring != nullptr ? *ring : FaceCollDataAnnulus(-1, false, {}, {}, {}, -1, -1);
}

TEST(FaceCollDataClassify, OneLoopFacesGiveOneRecordEachInListOrder)
{
    for (const DVec3& size : {DVec3(1, 1, 1), DVec3(10, 4, 0.1)}) {
        const Collapsible block(collapsetesting::boxTables(size));
        const std::vector<int> faces = {5, 0, 3, 1, 2, 4};
        const FaceCollData::Records out = fcdClassify(block, faces);
        ASSERT_EQ(out.size(), faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            ASSERT_NE(dynamic_cast<const FaceCollDataOneEdgeComp*>(out[i].get()), nullptr);
            EXPECT_EQ(out[i]->face, faces[i]);
            EXPECT_FALSE(out[i]->sidesGiven);
            EXPECT_TRUE(out[i]->side1.empty() && out[i]->side2.empty() && out[i]->collapsedEdges.empty());
        }
    }
    const Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    EXPECT_TRUE(fcdClassify(plate, {}).empty());
}

TEST(FaceCollDataClassify, KeptEdgesAreStoredWholeWithTheRestCollapsed)
{
    const Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    // Front face 2: edges 0 and 4 long, 8 and 9 short; edge 5 lies on another face.
    const FaceCollData::Records out = fcdClassify(plate, {2}, {{0, 5}, {4}});
    ASSERT_EQ(out.size(), 1u);
    ASSERT_NE(dynamic_cast<const FaceCollDataOneEdgeComp*>(out[0].get()), nullptr);
    EXPECT_TRUE(out[0]->sidesGiven);
    EXPECT_EQ(out[0]->side1, (std::set<int>{0, 5}));
    EXPECT_EQ(out[0]->side2, (std::set<int>{4}));
    EXPECT_EQ(out[0]->collapsedEdges, (std::set<int>{8, 9}));
}

TEST(FaceCollDataClassify, RingsAreCutAtTheirTouchingVertexOrClosestPair)
{
    // Loops touching at vertex 0: the square and the triangle 0, 4, 5.
    const Collapsible touching(
        collapsetesting::sheetTables({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 1}, {1, 2}}, {{{{0, 1, 2, 3}, {0, 4, 5}}}}));
    const FaceCollDataAnnulus t = fcdAnnulus(fcdClassify(touching, {0}));
    EXPECT_EQ(t.side1, fcdOuterEdges);
    EXPECT_EQ(t.side2, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(t.loop1Vertex, 0);
    EXPECT_EQ(t.loop2Vertex, 0);
    EXPECT_EQ(t.getSide2EndVertices(*touching.adj), std::make_pair(0, 0));

    const Collapsible centred(collapsetesting::sheetTables(fcdRingPoints(1), {{fcdRingLoops}}));
    FaceCollDataAnnulus c = fcdAnnulus(fcdClassify(centred, {0}));
    EXPECT_FALSE(c.sidesGiven);
    EXPECT_EQ(c.side1, fcdOuterEdges);
    EXPECT_EQ(c.side2, fcdInnerEdges);
    EXPECT_TRUE(c.collapsedEdges.empty());
    // Four pairs at equal distance: the first found.
    EXPECT_EQ(c.loop1Vertex, 0);
    EXPECT_EQ(c.loop2Vertex, 4);
    std::vector<int> vertices;
    EXPECT_TRUE(c.determineSides(*centred.geom, *centred.adj, {}, false, vertices, 0));

    // Kept edges on the inner loop make it side 1 with its cut vertex first.
    const FaceCollDataAnnulus k = fcdAnnulus(fcdClassify(centred, {0}, {fcdInnerEdges, fcdOuterEdges}));
    EXPECT_TRUE(k.sidesGiven);
    EXPECT_EQ(k.side1, fcdInnerEdges);
    EXPECT_EQ(k.side2, fcdOuterEdges);
    EXPECT_EQ(k.loop1Vertex, 4);
    EXPECT_EQ(k.loop2Vertex, 0);
    EXPECT_TRUE(fcdClassify(centred, {0}, {fcdInnerEdges, {0, 1}, false, false}).empty());

    // A hole shifted towards the bottom: the join from (0, 0) to (1, 0.2) runs along neither
    // loop's bisector.
    const Collapsible tilted(collapsetesting::sheetTables(fcdRingPoints(0.2), {{fcdRingLoops}}));
    fcdExpectRefusal(thrownBy([&] { fcdClassify(tilted, {0}); }), "Unsupported_face_topology", "1");
    EXPECT_TRUE(fcdClassify(centred, {0}, {.oneLoopOnly = true, .report = false}).empty());
    fcdExpectRefusal(thrownBy([&] { fcdClassify(centred, {0}, {.oneLoopOnly = true}); }), "Unsupported_face_topology",
                     "1");
}

TEST(FaceCollDataClassify, SlitRingsAreCutAtTheSlitEnds)
{
    const Collapsible slit(collapsetesting::sheetTables(fcdRingPoints(1), {{fcdRingLoops, {{0, 4}}}}));
    const FaceCollDataAnnulus s = fcdAnnulus(fcdClassify(slit, {0}));
    EXPECT_EQ(s.side1, fcdOuterEdges);
    EXPECT_EQ(s.side2, fcdInnerEdges);
    EXPECT_EQ(s.collapsedEdges, (std::set<int>{8}));
    EXPECT_EQ(s.loop1Vertex, 0);
    EXPECT_EQ(s.loop2Vertex, 4);

    // A slit from the hole to the free point 8 hangs loose: not of the attached kind.
    std::vector<std::pair<double, double>> points = fcdRingPoints(1);
    points.emplace_back(0.5, 0.5);
    const Collapsible dangling(collapsetesting::sheetTables(points, {{fcdRingLoops, {{4, 8}}}}));
    fcdExpectRefusal(thrownBy([&] { fcdClassify(dangling, {0}); }), "Unsupported_face_topology", "1");
}

TEST(FaceCollDataClassify, RefusalsComeInOrderMeshControlUnsupportedIsolated)
{
    // Face 0 a plain square, face 1 a ring of two loops not sharing a vertex with an unacceptable
    // cut, face 2 a square holding the isolated point 16.
    std::vector<std::pair<double, double>> points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& [x, y] : fcdRingPoints(0.2)) points.emplace_back(x + 10, y);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{20, 0}, {21, 0}, {21, 1}, {20, 1}, {20.5, 0.5}})
        points.emplace_back(x, y);
    const std::vector<SheetFace> faces = {
        {{{0, 1, 2, 3}}}, {{{4, 5, 6, 7}, {8, 9, 10, 11}}}, {{{12, 13, 14, 15}}, {}, {16}}};
    Collapsible sheet(collapsetesting::sheetTables(points, faces));
    fcdExpectRefusal(thrownBy([&] { fcdClassify(sheet, {0, 1, 2}); }), "Unsupported_face_topology", "2");
    fcdExpectRefusal(thrownBy([&] { fcdClassify(sheet, {2, 0}); }), "Isolated_vertices_are_not_allowed", "3");
    // With kept edges and a record the other faces are dropped; without a record they are not.
    EXPECT_EQ(fcdClassify(sheet, {0, 1, 2}, {{0}, {2}}).size(), 1u);
    fcdExpectRefusal(thrownBy([&] { fcdClassify(sheet, {1, 2}, {{0}, {2}}); }), "Unsupported_face_topology", "2");
    EXPECT_EQ(fcdClassify(sheet, {0, 1, 2}, {.report = false}).size(), 1u);

    // A face that stands for two mesh-geometry faces is refused before everything else.
    vngeom::VirtualTopo& topo = *sheet.geom->virtualTopo();
    topo.geomToMeshGeom.resize(4);
    topo.geomToMeshGeom[2][2] = {2, 3};
    const std::string key =
        "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities";
    fcdExpectRefusal(thrownBy([&] { fcdClassify(sheet, {1, 2, 0}); }), key, "3");
    EXPECT_EQ(fcdClassify(sheet, {1, 2, 0}, {.report = false}).size(), 1u);
}

}  // namespace
