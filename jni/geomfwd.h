#pragma once

// Types of the geometry kernel that the bridge only names as pointees of stored shared pointers;
// the kernel's own headers replace these once it defines them.
class GeomMesh;

namespace vngeom {
class AutomaticVirtualProcess;
}  // namespace vngeom
