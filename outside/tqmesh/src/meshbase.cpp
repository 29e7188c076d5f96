#include "tqmesh/meshbase.h"

namespace vnmesh {

MeshBase::~MeshBase() = default;

bool MeshBase::hasUpdatedHighOrderData() const { return false; }

}  // namespace vnmesh
