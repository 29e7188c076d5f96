#pragma once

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
class BoundingBox3D {
public:
    static constexpr float emptyMin = 3.4028235e38f;
    static constexpr float emptyMax = -3.4028235e38f;

    BoundingBox3D() = default;
    BoundingBox3D(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
        : minX_(minX), maxX_(maxX), minY_(minY), maxY_(maxY), minZ_(minZ), maxZ_(maxZ)
    {
    }

    float getMinX() const { return minX_; }
    float getMaxX() const { return maxX_; }
    float getMinY() const { return minY_; }
    float getMaxY() const { return maxY_; }
    float getMinZ() const { return minZ_; }
    float getMaxZ() const { return maxZ_; }

private:
    float minX_ = emptyMin;
    float maxX_ = emptyMax;
    float minY_ = emptyMin;
    float maxY_ = emptyMax;
    float minZ_ = emptyMin;
    float maxZ_ = emptyMax;
};

}  // namespace vndatacarrier
