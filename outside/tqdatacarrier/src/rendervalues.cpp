#include "tqdatacarrier/rendervalues.h"
#include "tqdatacarrier/rendervalues2d.h"

namespace vndatacarrier {

namespace {

// Whether the closed ranges [aMin, aMax] and [bMin, bMax] share a value; an inverted range
// shares none.
bool closedRangesMeet(float aMin, float aMax, float bMin, float bMax)
{
    return aMin <= aMax && bMin <= bMax && aMin <= bMax && bMin <= aMax;
}

}  // namespace

bool BoundingBox3D::intersects(const BoundingBox3D& other) const
{
    return closedRangesMeet(minX_, maxX_, other.minX_, other.maxX_) &&
           closedRangesMeet(minY_, maxY_, other.minY_, other.maxY_) &&
           closedRangesMeet(minZ_, maxZ_, other.minZ_, other.maxZ_);
}

bool BoundingBox2D::intersects(const BoundingBox2D& other) const
{
    return closedRangesMeet(minX_, maxX_, other.minX_, other.maxX_) &&
           closedRangesMeet(minY_, maxY_, other.minY_, other.maxY_);
}

bool BoundingBox1D::intersects(const BoundingBox1D& other) const
{
    return closedRangesMeet(minX_, maxX_, other.minX_, other.maxX_);
}

}  // namespace vndatacarrier
