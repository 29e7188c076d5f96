#pragma once

namespace vngeom {

// Default tolerances of geometry objects and their operations.
struct CsgParam {
    // Geometric tolerance, relative to the object's scale.
    static constexpr double defaultGTol = 1e-10;
    static constexpr double defaultResTol = 1e-4;
    static constexpr double defaultRepairTol = 1e-4;
};

}  // namespace vngeom
