/*
 * Exercises assembleRenderingMeshCache, which fills the renderingMeshes of a target part from a
 * list of earlier geometries, a GeomManager and the association IDs in the options. A test builds
 * a unit block as target, hands it earlier parts with or without a cached tessellation, and then
 * looks at the target's cache. The outcomes told apart are a refusal from the mesh assembly, a
 * refusal before it, a cache left as it was and a mesh installed in slot 0. The cache vector is
 * open to the tests, which fill or clear it directly to set up a case.
 */
#include "tqgeom/assochistory.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geommanager.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Earlier = std::vector<std::shared_ptr<const Geom>>;
using vngeom::RenderingMesh3D;

std::shared_ptr<Tolvex3Part> unitBlock()
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1)));
}

// A unit block whose cache holds its tessellation in slot 0.
std::shared_ptr<Tolvex3Part> cachedUnitBlock()
{
    auto block = unitBlock();
    // Numbers of vertices, edges and faces of a block, in order of dimension. The 12 comes back
    // below as the size of the edge list of an assembled mesh.
    const int counts[3] = {8, 12, 6};
    block->renderingMeshes = {std::make_shared<RenderingMesh3D>(*tqtolvexgeom::tessellate(*block), counts, false)};
    return block;
}

// A block that reports itself virtual.
class VirtualLookingBlock : public Tolvex3Part {
public:
    // Built from the same tables as unitBlock, so a different outcome can only come from the
    // override below.
    VirtualLookingBlock() : Tolvex3Part(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1))) {}
    bool isVirtualGeom() const override { return true; }
};

// thisAssocID {9} and one inAssocIDs entry per given ID.
vnbase::Prop assemblyOptions(const std::vector<std::vector<int>>& in)
{
    vnbase::Prop options;
    // The same 9 is registered for the target in the last test. The other tests leave their
    // manager empty, so these IDs are unknown to it there.
    options.setVectorInt("thisAssocID", {9});
    options.setVector2Int("inAssocIDs", in);
    return options;
}

// The source name tells who refused: "renderingmesh3d" means that the list got as far as the
// assembly, "geom3real" that it was stopped earlier. The ASSERT on the depth leaves this helper
// before entry 0 is read from an exception that has none.
void expectAssemblyFailure(const vnbase::Exception& e, const std::string& key, const std::string& source,
                   const std::string& what)
{
    EXPECT_TRUE(e.is(key)) << what << ": " << e.toString();
    ASSERT_GT(e.getDepth(), 0) << what;
    EXPECT_EQ(e.getFile(0), source) << what;
}

// A refusal by the assembly serves as proof that the list was passed on. Two lists against one ID
// and no list against one ID both disagree in number, and the target's cache has to stay empty
// after the throw.
TEST(Geom3RealRenderAssembly, PassesQualifyingListsToTheAssembly)
{
    const GeomManager manager;
    struct Case {
        std::string what;
        Earlier earlier;
        std::vector<std::vector<int>> ids;
    };
    for (const Case& c : {Case{"two blocks, one ID", {cachedUnitBlock(), cachedUnitBlock()}, {{1}}},
                          Case{"an empty list, one ID", {}, {{1}}}}) {
        const auto target = unitBlock();
        vnbase::Prop options = assemblyOptions(c.ids);
        expectAssemblyFailure(thrownBy([&] { target->assembleRenderingMeshCache(c.earlier, manager, options); }),
                      "TOLVEX_assertion_failure", "renderingmesh3d", c.what);
        EXPECT_TRUE(target->renderingMeshes.empty()) << c.what;
    }

    // Geometries the manager does not know: nothing carried over, one empty mesh per filled slot.
    const auto target = unitBlock();
    // Two IDs for two geometries, so the numbers agree and the call goes through. Only the first
    // geometry has a slot, hence one mesh.
    vnbase::Prop options = assemblyOptions({{1}, {2}});
    target->assembleRenderingMeshCache({cachedUnitBlock(), unitBlock()}, manager, options);
    ASSERT_EQ(target->renderingMeshes.size(), 1u);
    const RenderingMesh3D& mesh = *target->renderingMeshes[0];
    ASSERT_EQ(mesh.edges.size(), 12u);
    for (const auto& edge : mesh.edges) EXPECT_EQ(edge, nullptr);
    for (const auto& face : mesh.faces) EXPECT_EQ(face, nullptr);
}

TEST(Geom3RealRenderAssembly, LeavesTheCacheAloneForUnqualifiedListsAndAFilledCache)
{
    const GeomManager manager;
    const auto square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // Compared by pointer below: a rebuilt mesh with the same content would fail the test.
    const auto kept = std::make_shared<RenderingMesh3D>(false);
    struct Case {
        std::string what;
        Earlier earlier;
        std::vector<std::shared_ptr<RenderingMesh3D>> cache;
    };
    // The options name one ID for every list: the assembly would refuse them.
    for (const Case& c : {Case{"a 2D third element", {unitBlock(), unitBlock(), square}, {}},
                          Case{"a 3D part that reports itself virtual",
                               {unitBlock(), std::make_shared<VirtualLookingBlock>()}, {}},
                          Case{"a 2D element before an empty one", {square, nullptr}, {}},
                          Case{"a cache with a slot", {unitBlock(), unitBlock()}, {kept}},
                          Case{"a cache with an empty slot", {unitBlock(), unitBlock()}, {nullptr}}}) {
        const auto target = unitBlock();
        // A vector holding one null pointer has size 1 and counts as filled, just like one holding
        // a mesh.
        target->renderingMeshes = c.cache;
        vnbase::Prop options = assemblyOptions({{1}});
        EXPECT_NO_THROW(target->assembleRenderingMeshCache(c.earlier, manager, options)) << c.what;
        EXPECT_EQ(target->renderingMeshes, c.cache) << c.what;
    }
}

// The two IDs match the two list entries, so the null pointer alone is at fault. It is tried in
// last and in first place, next to a 3D block.
TEST(Geom3RealRenderAssembly, RefusesAnEmptyPointerBeforeAnythingChanges)
{
    const GeomManager manager;
    for (const Earlier& earlier : {Earlier{unitBlock(), nullptr}, Earlier{nullptr, unitBlock()}}) {
        const auto target = unitBlock();
        vnbase::Prop options = assemblyOptions({{1}, {2}});
        const vnbase::Exception e = thrownBy([&] { target->assembleRenderingMeshCache(earlier, manager, options); });
        expectAssemblyFailure(e, "Internal_geometry_error", "geom3real", "an empty pointer");
        EXPECT_NE(e.toString().find("Geom3Real object expected"), std::string::npos) << e.toString();
        EXPECT_TRUE(target->renderingMeshes.empty());
    }
}

TEST(Geom3RealRenderAssembly, InstallsTheMeshesAssembledFromTheParentOnce)
{
    const auto part = cachedUnitBlock();
    const auto target = unitBlock();
    // The identity over 8 vertices, 12 edges, 6 faces and 1 region maps each entity to the one of
    // the same index, so face 3 of the target stems from face 3 of the part.
    target->setAssocHistory(std::make_shared<AssocHistory>(
        std::vector<AssocHistory::Entry>{{0, vngeom::GeomAssoc::createIdentity({8, 12, 6, 1}, false)}}));
    GeomManager manager;
    manager.addAssoc({part}, {{1}}, {}, 0);
    // Names ID 1, the part's, as the parent of ID 9. These are the IDs that the options below
    // carry as inAssocIDs and thisAssocID.
    manager.addAssoc({target}, {{9}}, {{1}}, 0);
    vnbase::Prop options = assemblyOptions({{1}});
    target->assembleRenderingMeshCache({part}, manager, options);
    ASSERT_EQ(target->renderingMeshes.size(), 1u);
    const std::shared_ptr<RenderingMesh3D> first = target->renderingMeshes[0];
    ASSERT_TRUE(first->isComplete(*target));
    EXPECT_EQ(first->faces[3]->mesh, part->renderingMeshes[0]->faces[3]->mesh) << "the part's face mesh";

    // With the parent's cache gone, a second assembly could not find the face meshes again.
    // Getting the same pointer back shows that the filled cache ended the call early.
    part->renderingMeshes.clear();
    target->assembleRenderingMeshCache({part}, manager, options);
    EXPECT_EQ(target->renderingMeshes, std::vector<std::shared_ptr<RenderingMesh3D>>{first}) << "filled once";
}

}  // namespace
