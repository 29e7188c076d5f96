#pragma once

// The geometry kernel's types that the bridge stores as pointees of shared pointers: the mesh base
// from the kernel's header, the others named only until the kernel defines them.
#include "geommesh.h"

namespace vngeom {
class AutomaticVirtualProcess;
}  // namespace vngeom
