#include "tqmesh/mesh.h"
#include "tqmesh/meshbase.h"

#include "tqutil/exception.h"

#include <memory>
#include <type_traits>

namespace {

constexpr const char* meshcastSource = "mesh";

template <typename Base>
auto& meshOf(Base& base, int line)
{
    auto* mesh = dynamic_cast<std::conditional_t<std::is_const_v<Base>, const Mesh, Mesh>*>(&base);
    if (!mesh) throw vnbase::Exception(meshcastSource, line, "Internal_mesh_error", "The mesh base is no Mesh");
    return *mesh;
}

}  // namespace

std::shared_ptr<Mesh> meshCast(const std::shared_ptr<vnmesh::MeshBase>& base)
{
    if (!base) return {};
    return std::shared_ptr<Mesh>(base, &meshOf(*base, __LINE__));
}

namespace vnmesh {

// The mesh library hands out its meshes for change, as the caller owns them.
std::shared_ptr<Mesh> MeshBase::getMesh() const
{
    std::shared_ptr<Mesh> owned = std::const_pointer_cast<Mesh>(meshOf(*this, __LINE__).weak_from_this().lock());
    if (!owned)
        throw vnbase::Exception(meshcastSource, __LINE__, "Internal_mesh_error", "The mesh is owned by no shared pointer");
    return owned;
}

}  // namespace vnmesh
