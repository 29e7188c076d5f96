#include "tqdatacarrier/curve3d.h"

#include <cstddef>

namespace vndatacarrier {

void Curve3D::reserve(int n)
{
    if (n > 0) vertices_.reserve(static_cast<std::size_t>(n));
}

void Curve3D::appendVertex(float x, float y, float z) { vertices_.push_back({x, y, z}); }

}  // namespace vndatacarrier
