#pragma once

// The failures of the narrow-region code, all from the source "narrowfaceregion".

namespace vngeom::narrowregion {

// "TOLVEX_assertion_failure".
[[noreturn]] void assertionFailure(int line);
void require(bool condition, int line);
// "Failed_to_determine_narrow_face_region".
[[noreturn]] void undetermined(int line);

}  // namespace vngeom::narrowregion
