#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/prop.h"

#include <cstddef>
#include <string>

namespace vnbase {

// The check of an option value that is an N-dimensional array of T: accepts exactly a held
// std::shared_ptr<Array<T, N>> (any shape, empty or null alike) and keeps it as it is; converts
// nothing and has no default.
template <typename T, std::size_t N>
class TQGEOM_API ChkArray : public Check {
public:
    bool parse(vnboost::any& value) const override;
    bool getDefault(vnboost::any& value) const override;
    // "A N-dimensional array." with N in decimal.
    void typeDescr(std::string& text) const override;
};

extern template class TQGEOM_API ChkArray<double, 2>;
extern template class TQGEOM_API ChkArray<int, 2>;

}  // namespace vnbase
