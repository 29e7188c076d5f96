#pragma once

#include "tqdatacarrier/export.h"

namespace vndatacarrier {

// A curve vertex in single precision.
struct Vertex3D {
    float x = 0;
    float y = 0;
    float z = 0;
};

// A sheet vertex: position and normal in single precision.
struct VertexN3D {
    float x = 0;
    float y = 0;
    float z = 0;
    float nx = 0;
    float ny = 0;
    float nz = 0;
};

// A point record in double precision.
struct Point3D {
    double x = 0;
    double y = 0;
    double z = 0;
};

// An axis-aligned box in single precision; the default box is the empty one, from the largest
// finite float down to its negative on every axis.
class TQDATACARRIER_API BoundingBox3D {
public:
    static constexpr float emptyMin = 3.4028235e38f;
    static constexpr float emptyMax = -3.4028235e38f;

    BoundingBox3D() = default;
    // Minimum and maximum per axis in axis order; floats widen exactly, doubles are rounded to float.
    BoundingBox3D(double minX, double maxX, double minY, double maxY, double minZ, double maxZ)
        : minX_(static_cast<float>(minX)), maxX_(static_cast<float>(maxX)), minY_(static_cast<float>(minY)),
          maxY_(static_cast<float>(maxY)), minZ_(static_cast<float>(minZ)), maxZ_(static_cast<float>(maxZ))
    {
    }

    float getMinX() const { return minX_; }
    float getMaxX() const { return maxX_; }
    float getMinY() const { return minY_; }
    float getMaxY() const { return maxY_; }
    float getMinZ() const { return minZ_; }
    float getMaxZ() const { return maxZ_; }

    // Whether the two closed boxes share a point; a box whose minimum exceeds its maximum on
    // some axis shares none, and infinite bounds compare as numbers.
    bool intersects(const BoundingBox3D& other) const;

private:
    float minX_ = emptyMin;
    float maxX_ = emptyMax;
    float minY_ = emptyMin;
    float maxY_ = emptyMax;
    float minZ_ = emptyMin;
    float maxZ_ = emptyMax;
};

}  // namespace vndatacarrier
