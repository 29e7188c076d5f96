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
using vngeom::VirtCollapseFacTopo;
using vngeom::VirtCollapseFacTopoEdg;
using vngeom::VirtCollapseFacTopoVtx;
using Descriptions = std::vector<std::shared_ptr<VirtCollapseFacTopo>>;

const std::string fselMeshControlKey =
    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities";
const std::string fselMultipleKey =
    "This_type_of_multiple_face_collapse_is_not_supported_by_this_operation_Use_the_Collapse_Faces_operation_instead";

Descriptions fselMerge(Collapsible& c, const std::vector<int>& kept, const std::vector<int>& removed)
{
    Descriptions out;
    VirtCollapseFacTopo::checkSelection(kept, removed, *c.geom, *c.geom->virtualTopo(), *c.adj, *c.fullAdj, out);
    return out;
}

struct FselPass {
    Descriptions out;
    std::vector<int> postponed;
    double tol;
};

FselPass fselCollapse(Collapsible& c, const std::vector<int>& faces, bool force = false, double tol = 1e-3)
{
    FselPass pass{{}, {}, tol};
    VirtCollapseFacTopo::createForFaces(faces, force, *c.geom, *c.geom->virtualTopo(), *c.adj, *c.fullAdj, pass.tol,
                                        pass.out, pass.postponed);
    return pass;
}

std::vector<int> fselFaces(const Descriptions& out)
{
    std::vector<int> faces;
    for (const auto& d : out) faces.push_back(d->face);
    return faces;
}

void fselExpectKey(const vnbase::Exception& e, const std::string& key, const std::string& name = "",
                   const std::string& value = "")
{
    ASSERT_GE(e.getDepth(), 1) << key;
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "virtcollapsefactopo");
    if (name.empty()) {
        EXPECT_EQ(e.nParams(0), 0) << key;
        return;
    }
    ASSERT_EQ(e.nParams(0), 1) << key;
    EXPECT_EQ(e.getParamFirst(0, 0), name);
    EXPECT_EQ(e.getParamSecond(0, 0), value);
}

// Plate 10 x 4 x 0.1: bottom face 0 (edges 0 to 3), top face 1, side face 2 between the long
// edges 0 and 4 with the caps 8 and 9.
TEST(FaceCollSelectMerge, FacesBetweenKeptAndRemovedEdgesBecomeDescriptions)
{
    Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    const Descriptions one = fselMerge(plate, {4}, {0});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->face, 2);
    const auto* d = dynamic_cast<const VirtCollapseFacTopoEdg*>(one[0].get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sideAEdges.front().first, 4);
    EXPECT_EQ(d->sideACost, 0.0);
    // Edges 0 and 6 bound no common face.
    EXPECT_TRUE(fselMerge(plate, {0}, {6}).empty());
}

TEST(FaceCollSelectMerge, RefusalsComeInOrder)
{
    Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    fselExpectKey(thrownBy([&] { fselMerge(plate, {0}, {4, 0}); }), "Edge_selected_to_be_both_kept_and_removed");
    // Edge 0 lies on faces 0 and 2, which do not both hold edges 2 and 4.
    fselExpectKey(thrownBy([&] { fselMerge(plate, {0}, {2, 4}); }), fselMultipleKey, "Face", "1,3");

    // Mesh control is refused before the overlap, kept edges before removed ones.
    vngeom::VirtualTopo& topo = *plate.geom->virtualTopo();
    topo.geomToMeshGeom.resize(4);
    topo.geomToMeshGeom[1][4] = {4, 12};
    topo.geomToMeshGeom[1][6] = {6, 13};
    fselExpectKey(thrownBy([&] { fselMerge(plate, {0, 6}, {4, 0}); }), fselMeshControlKey, "Edge", "7");
    fselExpectKey(thrownBy([&] { fselMerge(plate, {0}, {4, 0}); }), fselMeshControlKey, "Edge", "5");
}

TEST(FaceCollSelectFaces, ToleranceDefaultAndBlockFaces)
{
    Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    const FselPass side = fselCollapse(plate, {2}, false, -1);
    EXPECT_DOUBLE_EQ(side.tol, 0.001 * plate.geom->getMaxDist(GeomMesh::SecondBox));
    EXPECT_NEAR(side.tol, 0.01, 1e-12);
    ASSERT_EQ(side.out.size(), 1u);
    EXPECT_NE(dynamic_cast<const VirtCollapseFacTopoEdg*>(side.out[0].get()), nullptr);
    EXPECT_TRUE(side.postponed.empty());

    Collapsible cube(collapsetesting::boxTables(DVec3(1, 1, 1)));
    const FselPass square = fselCollapse(cube, {1}, false, 0);
    EXPECT_EQ(square.tol, 0.0);
    ASSERT_EQ(square.out.size(), 1u);
    EXPECT_NE(dynamic_cast<const VirtCollapseFacTopoVtx*>(square.out[0].get()), nullptr);
}

TEST(FaceCollSelectFaces, FacesDisturbingEachOtherArePostponed)
{
    Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    // Side faces 2 and 3 share the cap 9 that both collapse: one pass.
    const FselPass strip = fselCollapse(plate, {2, 3});
    EXPECT_EQ(fselFaces(strip.out), (std::vector<int>{2, 3}));
    EXPECT_TRUE(strip.postponed.empty());
    // The bottom collapses the edge 1 that is a side of face 3: the later face postpones the
    // earlier; in the other order the later face waits.
    for (const auto& [faces, accepted] : std::vector<std::pair<std::vector<int>, int>>{{{0, 3}, 3}, {{3, 0}, 3}}) {
        const FselPass pass = fselCollapse(plate, faces);
        EXPECT_EQ(fselFaces(pass.out), (std::vector<int>{accepted}));
        EXPECT_EQ(pass.postponed, (std::vector<int>{0}));
    }
}

// Two C-shaped strips 0.1 wide, face 0 in z = 0 (y >= 0) and face 1 in y = 0 (z <= 0), meeting
// on the x axis: the cap of face 0 at x in [-3, -2.9] lies in the straight side of face 1 along
// the axis, and the cap of face 1 at x in [1, 1.1] in the side of face 0 along it.
tqtolvexgeom::PartTables fselHookedStrips()
{
    const double w = 0.1;
    const std::vector<DVec3> points{
        {0, 0, 0},      {1, 0, 0},          {1 + w, 0, 0},      {4, 0, 0},      {4, 3, 0},        {-3, 3, 0},
        {-3, 0, 0},     {-3 + w, 0, 0},     {-3 + w, 3 - w, 0}, {4 - w, 3 - w, 0}, {4 - w, w, 0}, {0, w, 0},
        {1 + w, 0, -3}, {-5, 0, -3},        {-5, 0, 0},         {-1, 0, 0},     {-1, 0, -w},      {-5 + w, 0, -w},
        {-5 + w, 0, -3 + w}, {1, 0, -3 + w}};
    return geom3virtualtesting::planeFacesTables(
        points, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 12, 13, 14, 6, 7, 15, 16, 17, 18, 19}}, false);
}

TEST(FaceCollSelectFaces, StripsWhoseCapsLieInEachOthersSidesBothWait)
{
    Collapsible hooks(fselHookedStrips());
    for (int f : {0, 1}) {
        const FselPass alone = fselCollapse(hooks, {f});
        ASSERT_EQ(fselFaces(alone.out), (std::vector<int>{f}));
        EXPECT_NE(dynamic_cast<const VirtCollapseFacTopoEdg*>(alone.out[0].get()), nullptr);
        EXPECT_TRUE(alone.postponed.empty());
    }
    for (const std::vector<int>& faces : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
        const FselPass pass = fselCollapse(hooks, faces);
        EXPECT_TRUE(pass.out.empty());
        EXPECT_EQ(pass.postponed, (std::vector<int>{0, 1}));
    }
}

TEST(FaceCollSelectFaces, ClosedEdgesDropTheFacesOrFailWithForce)
{
    Collapsible plate(collapsetesting::boxTables(DVec3(10, 4, 0.1)));
    // The bottom and the two long side faces together close the short top edges.
    const FselPass pass = fselCollapse(plate, {0, 2, 4});
    EXPECT_TRUE(pass.out.empty());
    EXPECT_TRUE(pass.postponed.empty());
    const vnbase::Exception e = thrownBy([&] { fselCollapse(plate, {0, 2, 4}, true); });
    EXPECT_EQ(e.getMessage(0), "Failed_to_collapse_face");
    EXPECT_EQ(e.getFile(0), "virtcollapsefactopo");
}

}  // namespace
