#include "tqdatacarrier/curve2d.h"

#include "checkedindex.h"

#include <cstddef>

namespace vndatacarrier {

void Curve2D::reserve(int n)
{
    if (n > 0) vertices_.reserve(static_cast<std::size_t>(n));
}

void Curve2D::appendVertex(float x, float y) { vertices_.push_back({x, y}); }

int Curve2D::getDomain(int side) const
{
    return domains_[detail::checkedIndex(side, domains_.size(), "curve2d", __LINE__)];
}

}  // namespace vndatacarrier
