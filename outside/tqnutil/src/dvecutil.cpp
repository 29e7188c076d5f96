#include "tqnutil/dvecutil.h"

#include <stdexcept>

namespace dvecutil {

vnvec::DVec3 createDVec3(const Array<double, 2>& a)
{
    if (a.numel() != 3) throw std::invalid_argument("createDVec3 needs three values");
    return vnvec::DVec3(a[0], a[1], a[2]);
}

}  // namespace dvecutil
