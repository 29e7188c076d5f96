#pragma once

#include "tqgeom/tqgeom_export.h"

#include <cstdint>

namespace vngeom {

// How the outside kernel analyses pairs of objects in a CSG run; it reads the values, of which
// this library names the two it sets.
enum class PairAnalysis : std::int32_t {
    BoundingBox = 0,
    Standard = 2,
};

// The switches of one CSG run, read by the outside kernel and carried under "csgopts" as a
// std::shared_ptr<CsgOpts> made from one of the derived records, which set every field.
struct TQGEOM_API CsgOpts {
    bool flag1;
    bool flag2;
    bool flag3;
    bool flag4;
    bool flag5;
    bool flag6;
    bool flag7;
    bool flag8;
    PairAnalysis pairAnalysis;
    bool flag9;
    bool flag10;
    bool flag11;
    bool flag12;

    // True when one of flags 2 to 7 is set or the pair analysis is BoundingBox.
    bool createBoundingBox() const;
};

// The switches of canonization and solidification.
struct TQGEOM_API CanonizationOpts : CsgOpts {
    CanonizationOpts();
};

// The switches of a Boolean operation and of a self union; the default of "csgopts".
struct TQGEOM_API BooleanOpts : CsgOpts {
    BooleanOpts();
};

// Imprinting: flags 3 and 4 for n >= 2, flags 5 and 6 as well for n == 3.
struct TQGEOM_API ImprintOpts : CsgOpts {
    explicit ImprintOpts(int n);
};

struct TQGEOM_API NoImprintOpts : CsgOpts {
    explicit NoImprintOpts(PairAnalysis pairAnalysis);
};

}  // namespace vngeom
