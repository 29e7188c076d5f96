#pragma once

#include "tqgeom_export.h"

namespace vnbase {
class Prop;
}

namespace vngeom {

// The common base of the geometry imports.
class TQGEOM_API GeomMeshImport {
public:
    // Validates the import options of prop as a whole and completes their defaults: the 2D
    // variants for sdim 2, the 3D ones otherwise; with assertAll, an option nobody validated
    // fails with "Unknown_or_unsupported_property".
    static void checkGeomImport(vnbase::Prop& prop, int sdim, bool assertAll);
};

}  // namespace vngeom
