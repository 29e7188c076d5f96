#pragma once

// The failures of the narrow-region objects, from the source "narrowfaceregion".

namespace vngeom::narrowregion {

// "TOLVEX_assertion_failure".
[[noreturn]] void assertionFailure(int line);
void require(bool condition, int line);
// "Failed_to_determine_narrow_face_region".
[[noreturn]] void undetermined(int line);

}  // namespace vngeom::narrowregion

// The failures of narrow-region detection, from the source "narrowfaceregionsdetector".
namespace vngeom::narrowdetector {

// "TOLVEX_assertion_failure".
[[noreturn]] void assertionFailure(int line);
void require(bool condition, int line);

}  // namespace vngeom::narrowdetector
