#pragma once

#include "tqmesh/export.h"

namespace vnmesh {

// The mesh library's own view of a mesh, beside its geometric one.
class TQMESH_API MeshBase {
public:
    virtual ~MeshBase();

    virtual int getNumMeshVtx() const = 0;
    // Whether higher-order element data changed since the mesh was made; false here.
    virtual bool hasUpdatedHighOrderData() const;
};

}  // namespace vnmesh
