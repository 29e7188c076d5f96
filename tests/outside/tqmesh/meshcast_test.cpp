/*
 * Converts shared base pointers into shared `Mesh` pointers: the result has to be the same object
 * under the same ownership count, an empty pointer passes through, and an object outside shared
 * ownership is refused.
 */
#include "tqmesh/mesh.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(MeshCast, ABaseGivesItsMeshSharingOwnership)
{
    auto mesh = std::make_shared<Mesh>(2);
    const std::shared_ptr<vnmesh::MeshBase> base = mesh;
    const std::shared_ptr<Mesh> cast = meshCast(base);
    EXPECT_EQ(cast.get(), mesh.get());
    // mesh, base and cast hold one reference each.
    EXPECT_EQ(mesh.use_count(), 3);

    const std::shared_ptr<Mesh> fromBase = base->getMesh();
    EXPECT_EQ(fromBase.get(), mesh.get());
    EXPECT_EQ(mesh.use_count(), 4);

    const std::weak_ptr<Mesh> watch = mesh;
    mesh.reset();
    // base, cast and fromBase still own it.
    EXPECT_FALSE(watch.expired());
}

TEST(MeshCast, AnEmptyBaseGivesAnEmptyMesh) { EXPECT_EQ(meshCast(nullptr), nullptr); }

TEST(MeshCast, ABaseNoSharedPointerOwnsIsRefused)
{
    const Mesh mesh(1);
    const vnmesh::MeshBase& base = mesh;
    EXPECT_EQ(thrownBy([&] { base.getMesh(); }).getMessage(0), "Internal_mesh_error");
}

}  // namespace
