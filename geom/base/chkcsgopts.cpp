#include "tqgeom/chkcsgopts.h"

#include "tqgeom/csgopts.h"

#include <memory>
#include <typeinfo>

namespace vngeom {

bool ChkCsgOpts::parse(vnboost::any& value) const { return value.type() == typeid(std::shared_ptr<CsgOpts>); }

bool ChkCsgOpts::getDefault(vnboost::any& value) const
{
    value = std::shared_ptr<CsgOpts>(std::make_shared<BooleanOpts>());
    return true;
}

void ChkCsgOpts::typeDescr(std::string& text) const { text = "Decomposition options."; }

}  // namespace vngeom
