#pragma once

#include "tqmesh/export.h"

#include <memory>

class Mesh;

namespace vnmesh {

// The mesh library's own view of a mesh, beside its geometric one.
class TQMESH_API MeshBase {
public:
    virtual ~MeshBase();

    virtual int getNumMeshVtx() const = 0;
    // Whether higher-order element data changed since the mesh was made; false here.
    virtual bool hasUpdatedHighOrderData() const;

    // The Mesh this base belongs to, sharing ownership with the shared pointer that owns it;
    // a base that no shared pointer owns, or of another class, fails with "Internal_mesh_error".
    std::shared_ptr<Mesh> getMesh() const;
};

}  // namespace vnmesh
