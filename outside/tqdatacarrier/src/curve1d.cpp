#include "tqdatacarrier/curve1d.h"

#include <cstddef>

namespace vndatacarrier {

void Curve1D::reserve(int n)
{
    if (n > 0) vertices_.reserve(static_cast<std::size_t>(n));
}

}  // namespace vndatacarrier
