#pragma once

#include "tqdatacarrier/export.h"
#include "tqdatacarrier/rendervalues.h"

namespace vndatacarrier {

// A 2D curve or face vertex in single precision.
struct Vertex2D {
    float x = 0;
    float y = 0;
};

// A 2D point record in single precision.
struct Point2D {
    float x = 0;
    float y = 0;
};

// An axis-aligned rectangle in single precision, empty by default as BoundingBox3D.
class TQDATACARRIER_API BoundingBox2D {
public:
    BoundingBox2D() = default;
    // Minimum and maximum per axis; floats widen exactly, doubles are rounded to float.
    BoundingBox2D(double minX, double maxX, double minY, double maxY)
        : minX_(static_cast<float>(minX)), maxX_(static_cast<float>(maxX)), minY_(static_cast<float>(minY)),
          maxY_(static_cast<float>(maxY))
    {
    }

    float getMinX() const { return minX_; }
    float getMaxX() const { return maxX_; }
    float getMinY() const { return minY_; }
    float getMaxY() const { return maxY_; }

    // Closed, as BoundingBox3D::intersects.
    bool intersects(const BoundingBox2D& other) const;

private:
    float minX_ = BoundingBox3D::emptyMin;
    float maxX_ = BoundingBox3D::emptyMax;
    float minY_ = BoundingBox3D::emptyMin;
    float maxY_ = BoundingBox3D::emptyMax;
};

// An interval in single precision, empty by default as BoundingBox3D.
class TQDATACARRIER_API BoundingBox1D {
public:
    BoundingBox1D() = default;
    BoundingBox1D(double minX, double maxX) : minX_(static_cast<float>(minX)), maxX_(static_cast<float>(maxX)) {}

    float getMinX() const { return minX_; }
    float getMaxX() const { return maxX_; }

    // Closed, as BoundingBox3D::intersects.
    bool intersects(const BoundingBox1D& other) const;

private:
    float minX_ = BoundingBox3D::emptyMin;
    float maxX_ = BoundingBox3D::emptyMax;
};

}  // namespace vndatacarrier
