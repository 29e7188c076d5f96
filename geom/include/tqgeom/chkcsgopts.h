#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/prop.h"

#include <string>

namespace vngeom {

// The check of "csgopts": accepts exactly a held std::shared_ptr<CsgOpts> (not one to a derived
// record) and keeps it; the default is a new BooleanOpts.
class TQGEOM_API ChkCsgOpts : public vnbase::Check {
public:
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    // "Decomposition options."
    void typeDescr(std::string& text) const override;
};

}  // namespace vngeom
