#pragma once

// Forward declarations of the mesh library's types, for code that only names them.
class Mesh;

namespace vnmesh {
class InterpolationMatrix;
class MeshErrorLog;
class MeshImportAssoc;
}  // namespace vnmesh
